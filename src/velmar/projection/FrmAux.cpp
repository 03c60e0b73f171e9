/*
 * Varies an amount by a typed percentage in a dialog and hands the result back. Instalar places
 * Mostrar in KTDLL's table of screens; Mostrar copies the caller's values into a new dialog, fills
 * it with Form_Load, runs it and copies them out again. Calcular works out each new result,
 * reached from Enter or Tab in the percentage box and from Aceptar, while Cancelar puts the
 * original amount back in Calculo.
 */
#include "velmar/projection/FrmAux.h"
#include "platform/util/EstadoPrograma.h"

#include "accounting/KTDLL.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/ModulosProyeccion.h"

#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Empty until SetPresentador fills it; when filled, Mostrar calls it in place of exec, so the
// dialog can be driven without a user.
FrmAux::Presentador& PresentadorActual() {
  static FrmAux::Presentador p;
  static const bool unido = EstadoPrograma::Unir([] { p = nullptr; });
  (void)unido;
  return p;
}
// 15 twips a pixel.
QRect T(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto, bool negrita) {
  auto* l = new QLabel(texto, parent);
  l->setObjectName(nombre);
  if (negrita) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}
}  // namespace

FrmAux::FrmAux(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Cálculo de Variación"));
  setObjectName(QStringLiteral("FrmAux"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // 312 by 112 pixels, from twips at 15 a pixel.
  setFixedSize(4680 / 15, 1680 / 15);
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(T(0, 0, 4695, 1215));
  Label1_1 = Etiqueta(Frame1, QStringLiteral("Label1_1"), QStringLiteral("Importe"), true);
  Label1_1->setGeometry(T(240, 240, 855, 255));
  lblImporte = Etiqueta(Frame1, QStringLiteral("lblImporte"), QString(), false);
  lblImporte->setGeometry(T(1080, 240, 1335, 285));
  Label1_0 = Etiqueta(Frame1, QStringLiteral("Label1_0"), QStringLiteral("%"), true);
  Label1_0->setGeometry(T(2760, 240, 255, 255));
  txtfields_0 = new QLineEdit(Frame1);
  txtfields_0->setObjectName(QStringLiteral("txtfields_0"));
  txtfields_0->setGeometry(T(3000, 240, 1455, 285));
  Label1_2 = Etiqueta(Frame1, QStringLiteral("Label1_2"), QStringLiteral("Cálculo"), true);
  Label1_2->setGeometry(T(480, 840, 855, 255));
  lblCalculo = Etiqueta(Frame1, QStringLiteral("lblCalculo"), QString(), false);
  lblCalculo->setGeometry(T(1680, 840, 1335, 285));
  for (QLabel* l : {lblImporte, lblCalculo}) {
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
  }
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(T(840, 1320, 1335, 255));
  // Push buttons in a QDialog are auto-default, so Enter pressed in another field could click one;
  // this keeps Enter to the button that has the focus.
  CmdAceptar->setAutoDefault(false);
  cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  cmdCancelar->setGeometry(T(2520, 1320, 1335, 255));
  cmdCancelar->setAutoDefault(false);
  // Enter on a focused button presses it; Esc cancels as Cancelar does, dropping any calculation.
  TeclasPantalla::Instalar(this, [this] { cmdCancelar->click(); });
  txtfields_0->installEventFilter(this);
  // Calculates again, so a percentage typed since the last Enter counts; one that is refused
  // leaves the dialog open.
  connect(CmdAceptar, &QPushButton::clicked, this, [this] {
    if (!Calcular()) return;
    hide();
    done(QDialog::Accepted);
  });
  connect(cmdCancelar, &QPushButton::clicked, this, [this] {
    // Mostrar copies Calculo out without asking which button closed the dialog, so an earlier
    // result must be undone here.
    Calculo = importe;
    hide();
    done(QDialog::Rejected);
  });
}

// Needs `importe` set beforehand. Calculo starts as the amount itself, replacing what the caller
// passed in it.
void FrmAux::Form_Load() {
  Utilidades::CentrarFormulario(this);
  const QString texto = importe.ToString();
  lblImporte->setText(texto);
  lblCalculo->setText(texto);
  txtfields_0->setText(QStringLiteral("0"));
  txtfields_0->selectAll();
  Calculo = importe;
}

bool FrmAux::Calcular() {
  // The amount as the grid hands it (a plain regional number).
  const Currency a = vbrt::ParseRegionalCurrency(importe.ToString()).value_or(Currency());
  const std::optional<Currency> p =
      Rechazo::LeerNumero(txtfields_0, txtfields_0->text(), QStringLiteral("Cálculo de Variación"));
  if (!p) return false;
  // The variation is rounded to two decimals before it is added: 1500.50 at 10.5 gives 157.5525,
  // taken as 157.55, and 1658.05 in all. The whole-row variation in EstructuraProyeccion.cpp keeps
  // four.
  const Currency variacion = (a * *p / Currency::FromInt(100)).Round(2);
  Calculo = Variant(a + variacion);
  // Shown as the amount above it is, digits grouped, so the two read alike.
  lblCalculo->setText(GrillaProyeccion::FormatoImporteExacto(a + variacion));
  return true;
}

// Returning true swallows the key. Enter is swallowed either way, so QDialog does not act on it,
// and the focus moves only after a good reading; Tab is let through when the calculation succeeds,
// and Qt then moves the focus itself.
bool FrmAux::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtfields_0 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (Calcular()) focusNextChild();
      return true;
    }
    // Leaving the box by Tab shows the result as Enter does; a percentage refused keeps
    // the focus in the box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return !Calcular();
  }
  return QDialog::eventFilter(watched, event);
}

void FrmAux::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }

void FrmAux::Mostrar(Variant& importe, Variant& Calculo) {
  auto* dlg = new FrmAux;
  dlg->importe = importe;
  dlg->Calculo = Calculo;
  dlg->Form_Load();
  if (PresentadorActual())
    PresentadorActual()(*dlg);
  else
    dlg->exec();
  // Read back before the delete below; the dialog has no parent that would free it.
  importe = dlg->importe;
  Calculo = dlg->Calculo;
  delete dlg;
}

void FrmAux::Instalar() {
  KTDLL::PantallasInstaladas().CalculoAux = &FrmAux::Mostrar;
  // The calculator's one caller is the projection screen: its modules join it here.
  InstalarModulosProyeccion();
}
