/*
 * Window that copies one stored Velmar definition under a code the user types. The constructor
 * lays out the controls, limits the code box to the width of its column and fills the list;
 * accepting runs the field checks and, if they pass, the copy. HayError carries the result of the
 * latest field check to its caller, and largoCodigo_ is the limit that check measures against. The
 * copy settles every question to the user before it opens the progress window, then hands the
 * writing to AlmacenVelmar. Success reloads the list, while a refusal or an error leaves the typed
 * code in place.
 */
#include "velmar/definition/FrmUtlVelm.h"
#include "platform/ui/Twips.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "accounting/AlmacenContable.h"
#include "data/Transaccion.h"
#include "platform/ui/Controles.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Currency.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/ui/TeclasPantalla.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <optional>

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");
const QString kTitulo = QStringLiteral("Copia de Estructura de Velmar");

// Positions and sizes in the constructor are written in twips; a figure handed straight to Qt,
// which counts in pixels, has to go through Px first.
constexpr auto Px = EnTwips::APixeles;
constexpr auto Colocar = EnTwips::Ubicar;

// Day comes before month in both patterns. "05/03/2024" matches the first, "5/3/2024" only the
// second, and both give 5 March. Text that is empty or fits neither raises a type mismatch instead
// of returning an invalid date, so PeriodosEjercicio is not reached with one.
QDate ComoFecha(const QString& texto) {
  const QString t = texto.trimmed();
  QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
  if (!d.isValid()) throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
  return d;
}

}  // namespace

FrmUtlVelm::FrmUtlVelm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmUtlVelm"));
  setWindowTitle(kTitulo);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(Px(9270), Px(3210));

  LstVelm = new QListWidget(this);
  LstVelm->setObjectName(QStringLiteral("LstVelm"));
  // Rows stay in the order in which AlmacenVelmar::Cabeceras delivers them.
  LstVelm->setSortingEnabled(false);
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(8.25);
  LstVelm->setFont(courier);
  Colocar(LstVelm, 0, 120, 4935, 3000);

  lblLeyenda = new QLabel(
      QStringLiteral("Este Proceso copiará la estructura de la definición de Velmar seleccionada, con el "
                     "código ingresado, y el nombre asignado será COPIA DE... (Nombre de Velmar)"),
      this);
  lblLeyenda->setObjectName(QStringLiteral("lblLeyenda"));
  lblLeyenda->setAlignment(Qt::AlignCenter);
  lblLeyenda->setWordWrap(true);
  Colocar(lblLeyenda, 5160, 720, 3855, 855);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  Colocar(Image1, 7080, 240, 480, 480);

  Label1 = new QLabel(QStringLiteral("Nuevo Código"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Colocar(Label1, 5520, 1680, 1200, 195);

  txtfields[0] = new QLineEdit(this);
  txtfields[0]->setObjectName(QStringLiteral("txtfields"));
  txtfields[0]->setProperty("Index", 0);
  txtfields[0]->installEventFilter(this);
  Colocar(txtfields[0], 6720, 1680, 855, 285);

  Label2 = new QLabel(QStringLiteral("Tomar los rangos de Fecha del Ejercicio actual"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Colocar(Label2, 5040, 2240, 3495, 255);

  ChkOpcion = new QCheckBox(QStringLiteral("No"), this);
  ChkOpcion->setObjectName(QStringLiteral("ChkOpcion"));
  Colocar(ChkOpcion, 8520, 2160, 615, 375);

  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setAutoDefault(false);
  Colocar(CmdAceptar, 5400, 2760, 1455, 255);

  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setAutoDefault(false);
  TeclasPantalla::Instalar(this, {});  // Enter on a focused button presses it
  Colocar(CmdCancelar, 7080, 2760, 1455, 255);

  // The caption follows clicks only: a setChecked from code would leave the old text beside the
  // new state.
  connect(ChkOpcion, &QCheckBox::clicked, this, [this] { MostrarOpcion(ChkOpcion); });
  connect(CmdAceptar, &QPushButton::clicked, this, [this] {
    if (Datos_Validos()) Actualizar_Datos();
  });
  // close() passes through closeEvent, so cancelling ends the program and not just this window.
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { close(); });

  KTStuffContable::PrepararFormulario(this);
  try {
    // If this read throws, largoCodigo_ keeps its initial 10 and the box keeps Qt's own limit;
    // Campo_Valida then measures the code against 10.
    largoCodigo_ = AlmacenVelmar::LargosColumnas().codigo;
    txtfields[0]->setMaxLength(largoCodigo_);
  } catch (...) {
    // Without the width the box stays open; the copy still refuses a code too long.
    ErrorIgnorado(Q_FUNC_INFO);
  }
  // The list is read at load; a failure there has no contract of its own, so it is
  // reported like any other error of the screen.
  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([&] { Inicializa(); });
}

FrmUtlVelm::~FrmUtlVelm() = default;

// Centres on the first show only, so a window the user has moved stays put when shown again. The
// screen's origin is added for secondary monitors: with a screen starting at x = 1920 and 1920
// wide, a window 600 wide goes to 1920 + 1320 / 2 = 2580.
void FrmUtlVelm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centrado_) return;
  centrado_ = true;
  if (QScreen* s = screen()) {
    const QRect r = s->geometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
  }
}

void FrmUtlVelm::closeEvent(QCloseEvent* event) {
  // This screen is a main window of the program: closing it ends the program.
  hide();
  event->accept();
  QCoreApplication::quit();
}

// A confirming key in the code box checks the code at once but does not start the copy. The event
// is passed on either way, so the box still handles the key.
bool FrmUtlVelm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtfields[0] && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (Controles::EsTeclaConfirmar(k->key())) Campo_Valida(txtfields[0]);
  }
  return QWidget::eventFilter(watched, event);
}

// Runs at load and again after a successful copy, which brings the new definition into the list.
// The list is emptied before the read, so a failed read leaves it empty rather than outdated.
void FrmUtlVelm::Inicializa() {
  txtfields[0]->clear();
  HayError = false;
  LstVelm->clear();
  for (const auto& [codigo, nombre] : AlmacenVelmar::Cabeceras()) {
    // The whole code: cut to four characters, two definitions of one year would read
    // alike ("FF20-") and the user could not tell which one is copied.
    auto* item = new QListWidgetItem(codigo.trimmed() + QLatin1Char('-') + nombre);
    // Actualizar_Datos takes the code from here, not from the visible text: a code may itself
    // contain a hyphen, so the text cannot be split reliably.
    item->setData(Qt::UserRole, codigo);
    LstVelm->addItem(item);
  }
  // No row starts out chosen, which obliges the user to pick the source before copying.
  LstVelm->setCurrentRow(-1);
  LstVelm->clearSelection();
}

// Length is measured on the trimmed text and the limit itself is allowed: with a limit of 10, ten
// characters pass and eleven are refused.
void FrmUtlVelm::Campo_Valida(QLineEdit* caja) {
  HayError = false;
  if (caja == txtfields[0] && caja->text().trimmed().isEmpty()) {
    Rechazo::Rechazar(caja, QStringLiteral("Debe Informar el Nuevo código al que copiará la Estructura de Velmar"),
                      vb::Critical, kAviso);
    HayError = true;
  } else if (caja == txtfields[0] && caja->text().trimmed().size() > largoCodigo_) {
    // A code set from elsewhere than the keyboard, past what the box takes.
    Rechazo::Rechazar(caja, AlmacenVelmar::TextoExcedido(QStringLiteral("El código"), largoCodigo_), vb::Critical,
                      kAviso);
    HayError = true;
  }
}

bool FrmUtlVelm::Datos_Validos() {
  for (QLineEdit* caja : txtfields) {
    Campo_Valida(caja);
    // Must be tested after each box, because the next Campo_Valida call resets HayError.
    if (HayError) return false;
  }
  return true;
}

void FrmUtlVelm::MostrarOpcion(QWidget* control) {
  if (auto* chk = qobject_cast<QCheckBox*>(control))
    chk->setText(chk->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"));
}

// Does not let a failure out: it shows the message and returns an empty text. For a date key, both
// that and the blank of a missing key end as a type mismatch in ComoFecha.
QString FrmUtlVelm::Cfg(const QString& clave) {
  try {
    const std::optional<Variant> valor = AlmacenContable::LeerConfiguracion(clave);
    return valor ? Utilidades::NoNuloTexto(*valor) : QStringLiteral(" ");
  } catch (...) {
    MsgBox(Procedimiento::ErrorActual().Description(), vb::OKOnly);
    return QString();
  }
}

// Only month and year count. From 01/07/2023 to 30/06/2024 it gives 07/2023 to 12/2023, wraps to
// 01/2024 and stops at 06/2024, twelve in all. If the end lies before the start, the month never
// matches and the limit of twelve ends the loop.
QStringList FrmUtlVelm::PeriodosEjercicio(const QDate& desde, const QDate& hasta) {
  QStringList periodos;
  int m = desde.month(), y = desde.year();
  for (int n = 1;; ++n) {
    periodos << QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
    // Tested after the append, so the closing month is included and a year within a single month
    // still yields one period.
    if (n == 12 || (m == hasta.month() && y == hasta.year())) break;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return periodos;
}

// Expects a code that has already passed Datos_Validos; emptiness and length are not checked again
// here.
void FrmUtlVelm::Actualizar_Datos() {
  const QString nuevo = txtfields[0]->text().trimmed();
  QListWidgetItem* linea = LstVelm->currentItem();
  // Qt keeps the current row and the selection apart, so a row can be current without being
  // highlighted; both are required.
  if (!linea || !linea->isSelected()) {
    MsgBox(QStringLiteral("Debe seleccionar una estructura!!!"), vb::Critical, kAviso);
    return;
  }
  const QString origen = linea->data(Qt::UserRole).toString().trimmed();
  // Case is ignored, so "ff20" counts as "FF20"; otherwise the replacement could fall on the very
  // definition being copied.
  if (origen.compare(nuevo, Qt::CaseInsensitive) == 0) {
    Rechazo::Rechazar(txtfields[0], QStringLiteral("No puede copiar una estructura sobre sí misma"), vb::Critical,
                      kAviso);
    return;
  }

  // When a step fails, the progress window is hidden before the error box appears, and the user's
  // answer goes back to the procedure.
  Procedimiento p(QStringLiteral("Actualizar_Datos"), [](const VbError& e, const QString& rutina) {
    Progreso::SetVisible(false);
    return Utilidades::InformarError(e, vb::CajaError, rutina);
  });
  // A read given up or skipped at its box decides nothing: a code taken for new on a
  // failed read would be replaced without the question, one taken for his own without
  // its hidden accounts checked.
  bool leido = false;
  const bool existe = p.Valor<bool>([&] {
    const bool hay = AlmacenVelmar::Existe(nuevo);
    leido = true;
    return hay;
  });
  if (!leido) return;
  // The flag is reused for the second read. A new code needs none, so it is already true; for an
  // existing one it drops to false until TieneOcultas has answered.
  leido = !existe;
  const bool ocultas = existe && p.Valor<bool>([&] {
    const bool hay = AlmacenVelmar::TieneOcultas(nuevo);
    leido = true;
    return hay;
  });
  if (!leido) return;
  if (ocultas) {
    Rechazo::Rechazar(txtfields[0],
                      QStringLiteral("La estructura informada contiene cuentas que su usuario no puede ver y no puede "
                                     "reemplazarse"),
                      vb::Critical, kAviso);
    return;
  }
  if (existe &&
      MsgBox(QStringLiteral("El código informado ya existe, ¿Desea reemplazar la estructura del Velmar informado? "),
             vb::YesNo + vb::Question + vb::Destructiva, kAviso) != vb::Yes)
    return;

  p.Paso([&] { Progreso::Abrir(kTitulo, false); });
  // Stays without a value when the box is unticked, which Copiar receives as distinct from a list
  // of periods.
  std::optional<QStringList> periodos;
  if (ChkOpcion->isChecked())
    p.Paso([&] {
      periodos = PeriodosEjercicio(ComoFecha(Cfg(QStringLiteral("[FECHA DESDE]"))),
                                   ComoFecha(Cfg(QStringLiteral("[FECHA HASTA]"))));
    });
  // Covers both steps above, opening the progress window and reading the fiscal year; nothing has
  // been written yet, so closing the window is enough.
  if (p.Abandonado()) {
    Progreso::Terminar();
    return;
  }
  bool cancelado = false;
  // Copiar works through the same procedure object, so errors inside it reach the handler set
  // above.
  const bool copiado = AlmacenVelmar::Copiar(origen, nuevo, periodos, p, [&](const QString& texto) {
    Progreso::Avanzar(cancelado, texto);
  });
  Progreso::Terminar();
  if (!copiado) {
    // Nothing of the copy (nor of the replacement) stands; the code stays in its box.
    Transaccion::AvisarNadaGrabado(kTitulo);
    return;
  }

  MsgBox(QStringLiteral("La copia de estructura se realizó con éxito!!!"), vb::Information, kAviso);
  p.Paso([&] { Inicializa(); });
}
