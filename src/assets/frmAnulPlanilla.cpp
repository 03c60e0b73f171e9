/*
 * Turns the controls of the active period into a tree, shows the rows of the chosen one, and
 * reverses it on request. Cargar_Controles fills the tree, a change of current node goes through
 * TreeView1_NodeClick to Cargar_Control, and CmdAnular_Click acts on what that left on show, then
 * loads the tree again. mostrado_ and mostradoAnulado_ tie these together: they describe the rows
 * in ListView1, not the current node, and must change along with them. The reads run as steps of a
 * Procedimiento, and a method stops when that reports itself abandoned.
 */
#include "assets/frmAnulPlanilla.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/EventoPantalla.h"
#include "assets/AnularControl.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace {

constexpr auto Px = EnTwips::APixeles;
const QString kAviso = QStringLiteral("Aviso al operador");
// Joined straight to the id, so control 4 reads "4- Anulado". TreeView1_NodeClick gets the id back
// by cutting two characters before "Anulado", so the dash and the blank must stay.
const QString kMarca = QStringLiteral("- Anulado");

QString Formato(const Variant& v, const char* patron) {
  return vbrt::Format(double(Utilidades::NoNuloNum(v).ToLong()), QString::fromLatin1(patron));
}

bool Marcado(const QString& texto) { return texto.contains(QLatin1String("Anulado"), Qt::CaseInsensitive); }


}  // namespace

frmAnulPlanilla::frmAnulPlanilla(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmAnulPlanilla"));
  setWindowFlags(Qt::Window);
  setWindowTitle(QStringLiteral("Consulta - Anulación de Asientos y Cálculos Generados"));

  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EnTwips::Ubicar(TreeView1, 0, 120, 1815, 4335);
  // The list follows the current node, whether the mouse or the keyboard moved it.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* nodo) {
    // The signal can also come with a null node, when no current item is left, and there is
    // nothing to load then.
    if (nodo) Evento(QStringLiteral("TreeView1_NodeClick"), [&] { TreeView1_NodeClick(nodo); });
  });

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EnTwips::Ubicar(ListView1, 1920, 120, 7215, 4335);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::NoFrame);
  EnTwips::Ubicar(Frame1, 1800, 4800, 5775, 375);
  CmdAnular = new QPushButton(QStringLiteral("&Anular"), Frame1);
  CmdAnular->setObjectName(QStringLiteral("CmdAnular"));
  EnTwips::Ubicar(CmdAnular, 0, 120, 2415, 255);
  connect(CmdAnular, &QPushButton::clicked, this, [this] { CmdAnular_Click(); });
  CmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), Frame1);
  CmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
  EnTwips::Ubicar(CmdCerrar, 3360, 120, 2415, 255);
  connect(CmdCerrar, &QPushButton::clicked, this, [this] { close(); });

  resize(Px(9165), Px(5250));
  KTStuffContable::PrepararFormulario(this);
  Utilidades::CentrarFormulario(this, false);
  Cargar_Controles();
  // Enter on a focused button presses it; Esc closes, as Cerrar does.
  TeclasPantalla::Instalar(this, [this] { CmdCerrar->click(); });
}

// Defaulted here and not in the header, where Lbc_Asiento is only declared: the unique_ptr needs
// the whole type to delete it.
frmAnulPlanilla::~frmAnulPlanilla() = default;

// Creates the object at the first confirmed annulment and keeps it for later ones, so a user who
// only consults never builds it.
Lbc_Asiento& frmAnulPlanilla::Asiento() {
  if (!asiento_) asiento_ = std::make_unique<Lbc_Asiento>();
  return *asiento_;
}

void frmAnulPlanilla::Cargar_Controles() {
  Procedimiento p(QStringLiteral("Cargar Controles"));
  p.Paso([&] {
    TreeView1->clear();
    ListView1->clear();
    // The rows are gone, so the control they belonged to is forgotten too; otherwise Anular would
    // still act on it.
    mostrado_.clear();
    mostradoAnulado_ = false;
    ListView1->setHeaderLabels({QStringLiteral("FECHA"), QStringLiteral("RESPONSABLE"), QStringLiteral("PERIODO"),
                                QStringLiteral("CUENTA"), QStringLiteral("NÚMERO ASIENTO")});
    // Each column as wide as its heading, "NÚMERO ASIENTO" whole.
    for (int c = 0; c < ListView1->columnCount(); ++c) ListView1->resizeColumnToContents(c);
  });
  QList<AnularControl::ControlDelPeriodo> controles;
  p.Paso([&] { controles = AnularControl::ControlesDelPeriodo(std::llround(vbrt::Val(KTStuffContable::gPeriodo))); });
  if (p.Abandonado()) return;
  p.Paso([&] {
    if (controles.isEmpty()) return;
    auto* raiz = new QTreeWidgetItem(TreeView1, {QStringLiteral("Nº de Control")});
    // Only the root carries a key; the control nodes have none, and TreeView1_NodeClick tells them
    // apart by that.
    raiz->setData(0, kClave, QStringLiteral("D"));
    raiz->setExpanded(true);
    for (const AnularControl::ControlDelPeriodo& c : controles)
      new QTreeWidgetItem(raiz, {c.anulado ? c.id + kMarca : c.id});
  });
  if (p.Abandonado()) return;
  CmdAnular->setEnabled(false);
}

void frmAnulPlanilla::Cargar_Control(QString& IdControl) {
  Procedimiento p(QStringLiteral("Cargar_Control"));
  QList<AnularControl::FilaControl> filas;
  p.Paso([&] { filas = AnularControl::FilasDelControl(std::llround(vbrt::Val(IdControl))); });
  if (p.Abandonado()) return;
  p.Paso([&] {
    // A control without rows leaves the list and mostrado_ as they were, so the two still agree.
    if (filas.isEmpty()) return;
    ListView1->clear();
    mostrado_ = IdControl.trimmed();
    for (const AnularControl::FilaControl& fila : filas) {
      const Variant& f = fila.fecha;
      const QDateTime fecha = f.IsNull() || f.IsEmpty() ? QDateTime() : f.ToDate();
      // The cells follow the order of the headings, and LoMostrado reads the account from column 3
      // and the entry from column 4. Month 3 and number 125 give "03-0000125".
      new QTreeWidgetItem(ListView1, {fecha.isValid() ? fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                      fila.responsable, fila.periodo, fila.cuenta,
                                      Formato(fila.mesOperativo, "00") + QLatin1Char('-') +
                                          Formato(fila.numeroAsiento, "0000000")});
    }
    for (int c = 0; c < ListView1->columnCount(); ++c) ListView1->resizeColumnToContents(c);
  });
}

void frmAnulPlanilla::TreeView1_NodeClick(QTreeWidgetItem* nodo) {
  if (!nodo || nodo->data(0, kClave).toString().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) return;
  QString id = nodo->text(0).trimmed();
  const qsizetype p = id.indexOf(QLatin1String("Anulado"), 0, Qt::CaseInsensitive);
  // In "4- Anulado" the word starts at 3, so left(1) gives "4".
  if (p >= 0) id = id.left(p - 2);
  Cargar_Control(id);
  // The button goes with the control whose rows are on show.
  if (mostrado_ == id.trimmed()) mostradoAnulado_ = Marcado(nodo->text(0));
  // When the load failed or found no rows, mostrado_ and its flag still describe the earlier
  // control, and the button follows that one.
  CmdAnular->setEnabled(!mostrado_.isEmpty() && !mostradoAnulado_);
}

void frmAnulPlanilla::CmdAnular_Click() {
  // The control annulled is the one whose rows the user sees, whichever node the
  // tree's current row has moved to since; with none on show there is no choice.
  if (mostrado_.isEmpty()) {
    MsgBox(QStringLiteral("Debe seleccionar una planilla para anular!!!"), vb::Critical | vb::OKOnly, kAviso);
    return;
  }
  if (mostradoAnulado_) {
    MsgBox(QStringLiteral("El control de la planilla seleccionado ya fue anulado "), vb::Information | vb::OKOnly, kAviso);
    return;
  }
  QString id = mostrado_;
  Procedimiento p(QStringLiteral("CmdAnular_Click "));
  bool cerrado = false;
  p.Paso([&] {
    // Without a period for the control, or a fiscal year for the period, cerrado stays false and
    // the method goes on to the question.
    const std::optional<QString> periodo = AnularControl::PeriodoDelControl(std::llround(vbrt::Val(id)));
    if (!periodo) return;
    const std::optional<AlmacenContable::FilaEjercicio> ej =
        AlmacenContable::LeerEjercicio(Variant(std::llround(vbrt::Val(*periodo))));
    if (!ej) return;
    const Variant c = ej->cerrado;
    // The flag may come as a number, where anything but 0 means closed, or as text, which
    // TextoABooleano reads; Null and Empty count as open.
    cerrado = !c.IsNull() && !c.IsEmpty() && (c.IsNumber() ? c.ToLong() != 0 : KTStuffContable::TextoABooleano(c.ToString()));
  });
  if (p.Abandonado()) return;
  if (cerrado) {
    MsgBox(QStringLiteral("No pueden modificarse estos datos puesto que el Ejercicio de estos datos está cerrado"),
           vb::Critical | vb::OKOnly, QStringLiteral("Aviso al Operador!!!"));
    return;
  }
  // The question's "cuenta seleccionada" is the control's own account: the user chose a
  // control number, so the control, its account and its entries are named under it.
  const Mostrado m = LoMostrado(id);
  if (MsgBox(QStringLiteral("Este proceso contrasentará los asiento generados por la planilla de calculo de la cuenta "
                            "seleccionada") +
                 QStringLiteral("\n\n") + m.control + m.cuenta + m.asientos + QLatin1Char('.'),
             vb::Question | vb::YesNo | vb::Destructiva, kAviso) != vb::Yes)
    return;
  const bool anulado = AnularControl::Anular_Control(id, Asiento());
  // Runs whether or not the annulment succeeded, so the tree is read afresh either way. It empties
  // ListView1, which is why m was built before it.
  Cargar_Controles();
  // The tree's mark alone is easy to miss: what was reversed is told. A failure has
  // told its own story.
  if (anulado)
    MsgBox(QStringLiteral("El ") + m.control + m.cuenta + QStringLiteral(" quedó anulado") + m.contrasentados +
               QLatin1Char('.'),
           vb::Information, kAviso);
}

frmAnulPlanilla::Mostrado frmAnulPlanilla::LoMostrado(const QString& id) const {
  QStringList cuentas, asientos;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* fila = ListView1->topLevelItem(i);
    const QString cuenta = fila->text(3).trimmed();
    if (!cuenta.isEmpty() && !cuentas.contains(cuenta)) cuentas << cuenta;
    if (!fila->text(4).trimmed().isEmpty()) asientos << fila->text(4).trimmed();
  }
  // Joins "a", "b", "c" as "a, b y c"; one item stays as it is and an empty list gives an empty
  // text. The list comes by value because takeLast shortens it.
  auto enumerar = [](QStringList l) {
    if (l.size() < 2) return l.join(QString());
    const QString ultimo = l.takeLast();
    return l.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
  };
  Mostrado m;
  m.control = QStringLiteral("Nº de Control ") + id.trimmed();
  if (!cuentas.isEmpty())
    m.cuenta = (cuentas.size() == 1 ? QStringLiteral(" (cuenta ") : QStringLiteral(" (cuentas ")) + enumerar(cuentas) +
               QLatin1Char(')');
  if (!asientos.isEmpty()) {
    const bool uno = asientos.size() == 1;
    m.asientos = (uno ? QStringLiteral(": asiento ") : QStringLiteral(": asientos ")) + enumerar(asientos);
    m.contrasentados = (uno ? QStringLiteral(": se contrasentó el asiento ") : QStringLiteral(": se contrasentaron los asientos ")) +
                       enumerar(asientos);
  }
  return m;
}

void frmAnulPlanilla::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Each rule on its own, in twips as the design gives them.
  const int ancho = width() * EnTwips::kPorPixel, alto = height() * EnTwips::kPorPixel;
  const int arbol = int(ancho * 0.1954);
  // The 1000 twips kept back hold the 120 above the lists and, from where they end, the buttons'
  // frame.
  const int lista = alto - 1000;
  EnTwips::Ubicar(TreeView1, 0, 120, arbol, lista);
  // At a width of 9000 twips the tree takes 1758; the list starts at 1838 and is 6822 wide, which
  // leaves 340 free at the right.
  EnTwips::Ubicar(ListView1, arbol + 80, 120, ancho - arbol - 300 - 120, lista);
  Frame1->move(Px(ancho / 2) - Frame1->width() / 2, Px(lista + 120));
}

// CmdCerrar, Esc and the window's own close button all end here. The window is hidden first, so it
// is off the screen while TerminarPrograma runs.
void frmAnulPlanilla::closeEvent(QCloseEvent* event) {
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}
