// The definition editor's controls: header, accounts, tree and the sign menu, placed as
// the screen was designed (twips turned into pixels).
#include "velmar/definition/FrmVelmar.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Positions and sizes here are given in twips; Tw turns a single measure into pixels, and Ubicar
// places a control from twip values.
constexpr auto Tw = EnTwips::APixeles;
using EnTwips::Ubicar;

// The tree's in-place editor takes no more than the edited node's name may hold.
class EditorNombre : public QStyledItemDelegate {
 public:
  // `largo` is asked each time an editor opens, not once at the start, so the limit follows the
  // kind of node being edited.
  EditorNombre(QObject* padre, std::function<int(const QModelIndex&)> largo)
      : QStyledItemDelegate(padre), largo_(std::move(largo)) {}
  // Caps the typing at the node's full length, number and sign included. TreeView1_AfterLabelEdit
  // still has to measure the result, because it puts back a number or sign that the user left out.
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    if (auto* caja = qobject_cast<QLineEdit*>(editor)) caja->setMaxLength(largo_(indice));
    return editor;
  }

 private:
  std::function<int(const QModelIndex&)> largo_;
};

}  // namespace

// Builds the whole window in a fixed order: the sign menu needs the tree to exist, and the event
// filter and key handling come last so that they reach every control made before them.
void FrmVelmar::CrearControles() {
  setWindowTitle(QStringLiteral("Velmar-Armado Previo"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The client area holds every control down to the account caption at 5640 + 255.
  setFixedSize(Tw(9675), Tw(5925));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  Ubicar(UtilTav1, -120, 0, 9975, 855);
  connect(UtilTav1, &UtilTav::AccionBarra, this, &FrmVelmar::UtilTav1_AccionBarra);

  CrearCabecera();
  QFont pequena(QStringLiteral("Small Fonts"));
  pequena.setPointSizeF(6.75);

  CrearCuentasPrincipales(pequena);
  CrearCuentas(pequena);
  CrearArbol();
  CrearMenuSigno();

  lbldescCuenta = new QLabel(QStringLiteral("..."), this);
  lbldescCuenta->setObjectName(QStringLiteral("lbldescCuenta"));
  lbldescCuenta->setFont(pequena);
  // A label does not paint its own background by default; without this the tooltip colour set in
  // the palette would not show.
  lbldescCuenta->setAutoFillBackground(true);
  QPalette pal = lbldescCuenta->palette();
  pal.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
  lbldescCuenta->setPalette(pal);
  Ubicar(lbldescCuenta, 5040, 5640, 4575, 255);

  lblSinActualizacion = new QLabel(this);
  lblSinActualizacion->setObjectName(QStringLiteral("lblSinActualizacion"));
  lblSinActualizacion->setWordWrap(true);
  // Hidden explicitly, so showing the window does not bring it up. It gets its text, place and
  // size in MostrarSinActualizacion.
  lblSinActualizacion->hide();

  // The screen sees every key before its controls (the toolbar's shortcuts).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Function keys from any control, Enter on a focused button, Shift+F10 for the tree's
  // menu; a box reached by the keyboard has its text selected, a list its line picked.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

// Code, name, the twelve periods and the balance update check.
void FrmVelmar::CrearCabecera() {
  FrmCabecera = new QFrame(this);
  FrmCabecera->setObjectName(QStringLiteral("FrmCabecera"));
  Ubicar(FrmCabecera, 0, 840, 9615, 1215);

  // Fourteen boxes: index 0 is the code, 1 the name, and 2 to 13 the twelve periods. Other methods
  // address them by these numbers, so the order must not change.
  txtfields = Controles::CrearArreglo(FrmCabecera, QStringLiteral("txtfields"), 14);
  Ubicar(txtfields[0], 840, 240, 855, 285);
  Controles::SetDataField(txtfields[0], QStringLiteral("Codigo"));
  Controles::SetTag(txtfields[0], QStringLiteral("ma_velmar"));
  Ubicar(txtfields[1], 2520, 240, 6855, 285);
  Controles::SetDataField(txtfields[1], QStringLiteral("Nombre"));
  auto* l1 = new QLabel(QStringLiteral("Código"), FrmCabecera);
  l1->setObjectName(QStringLiteral("Label1"));
  Ubicar(l1, 120, 240, 700, 285);
  auto* l2 = new QLabel(QStringLiteral("Nombre"), FrmCabecera);
  l2->setObjectName(QStringLiteral("Label2"));
  Ubicar(l2, 1800, 240, 700, 285);
  auto* l3 = new QLabel(QStringLiteral("Periodos que Intervienen"), FrmCabecera);
  l3->setObjectName(QStringLiteral("Label3"));
  Ubicar(l3, 120, 600, 2055, 255);
  const int izquierdas[] = {2520, 3720, 4920, 6120, 7320, 8520};
  // `n` is the period's number, one less than the box's index. Box 9 is period 8: second row, top
  // 900, column (8 - 1) % 6 = 1, so left 3720, with its label "08" at 3480.
  for (int i = 2; i <= 13; ++i) {
    const int n = i - 1;
    // The second row of periods starts below the first one's boxes.
    const int top = n <= 6 ? 600 : 900;
    const int left = izquierdas[(n - 1) % 6];
    Ubicar(txtfields[i], left, top, 855, 285);
    // Seven characters are exactly a period written as "MM/AAAA".
    txtfields[i]->setMaxLength(7);
    Controles::SetDataField(txtfields[i], QStringLiteral("Periodo %1").arg(n));
    auto* l4 = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), FrmCabecera);
    l4->setObjectName(QStringLiteral("Label4_%1").arg(n - 1));
    Ubicar(l4, left - 240, top, 240, 285);
    // The number alone does not say which box it is: the heading of the row goes with it.
    Rechazo::SetRotulo(txtfields[i], l3->text() + QLatin1Char(' ') + l4->text());
  }
  for (int i = 0; i < txtfields.size(); ++i) txtfields[i]->setProperty("TabIndex", i);
  // Chains each box to the next one, so Tab goes from the code through the name and the periods in
  // index order. The bound i + 1 keeps the last step from reading past the array.
  for (int i = 0; i + 1 < txtfields.size(); ++i) QWidget::setTabOrder(txtfields[i], txtfields[i + 1]);

  ChkCalcula = new QCheckBox(QStringLiteral("Actualizar Saldos"), FrmCabecera);
  ChkCalcula->setObjectName(QStringLiteral("ChkCalcula"));
  ChkCalcula->setToolTip(QStringLiteral("Este proceso Actualiza el Saldo de los Subgrupos"));
  Ubicar(ChkCalcula, 240, 840, 1935, 255);
}

// The window grows by the lines the reason takes, under every other control: the
// screen's own places stay where they were.
void FrmVelmar::MostrarSinActualizacion(const QString& motivo) {
  // The text goes in first because the height is computed from it: heightForWidth tells how tall
  // the wrapped reason is at the given width.
  lblSinActualizacion->setText(motivo);
  // The width leaves a margin of 120 twips on each side: 9675 - 240 = 9435.
  const int ancho = Tw(9675 - 240);
  const int alto = lblSinActualizacion->heightForWidth(ancho);
  lblSinActualizacion->setGeometry(Tw(120), Tw(5925), ancho, alto);
  lblSinActualizacion->show();
  // The height starts from the designed 5925, not from the window's present size, so a second call
  // with another reason does not make the window grow twice. The last 60 twips are the margin
  // below the text.
  setFixedSize(Tw(9675), Tw(5925) + alto + Tw(60));
}

void FrmVelmar::CrearCuentasPrincipales(const QFont& pequena) {
  frmCtasPrincipales = new QGroupBox(QStringLiteral("Cuentas Principales del Flujo de Fondos"), this);
  frmCtasPrincipales->setObjectName(QStringLiteral("frmCtasPrincipales"));
  frmCtasPrincipales->setFont(pequena);
  Ubicar(frmCtasPrincipales, 0, 2040, 4935, 1575);
  LstCuentasPrincipales = new QListWidget(frmCtasPrincipales);
  LstCuentasPrincipales->setObjectName(QStringLiteral("LstCuentasPrincipales"));
  // With sorting on, an added line goes to its sorted place and not to the end. Code that needs a
  // line's position has to ask the list for its row.
  LstCuentasPrincipales->setSortingEnabled(true);
  Ubicar(LstCuentasPrincipales, 120, 240, 3400, 1215);
  CmdAgregarCuentaP = new QPushButton(QStringLiteral("&Agregar Cuenta"), frmCtasPrincipales);
  CmdAgregarCuentaP->setObjectName(QStringLiteral("CmdAgregarCuentaP"));
  Ubicar(CmdAgregarCuentaP, 3600, 240, 1215, 375);
  CmdQuitarCuentaP = new QPushButton(QStringLiteral("&Quitar Cuenta"), frmCtasPrincipales);
  CmdQuitarCuentaP->setObjectName(QStringLiteral("CmdQuitarCuentaP"));
  Ubicar(CmdQuitarCuentaP, 3600, 720, 1215, 375);
  connect(CmdAgregarCuentaP, &QPushButton::clicked, this, &FrmVelmar::CmdAgregarCuentaP_Click);
  connect(CmdQuitarCuentaP, &QPushButton::clicked, this, &FrmVelmar::CmdQuitarCuentaP_Click);
}

// The accounts that can be placed, with the toolbar that places them in the tree.
void FrmVelmar::CrearCuentas(const QFont& pequena) {
  FrmCuenta = new QFrame(this);
  FrmCuenta->setObjectName(QStringLiteral("FrmCuenta"));
  Ubicar(FrmCuenta, 0, 3600, 4935, 2055);
  Toolbar1 = new QToolBar(FrmCuenta);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Ubicar(Toolbar1, 0, 0, 4935, 400);
  const char* botones[] = {"Agregar Grupo", "Agregar Sub - Grupo", "Agregar Cuenta",
                           "Quitar Grupo",  "Quitar Sub - Grupo",  "Quitar Cuenta"};
  // `b` is the number that Toolbar1_ButtonClick switches on, so the order of the captions and the
  // cases there must change together. The third caption, "Agregar Cuenta", is button 3 and answers
  // to Ctrl+3.
  for (int b = 1; b <= 6; ++b) {
    QAction* a = Toolbar1->addAction(QString::fromUtf8(botones[b - 1]));
    a->setObjectName(QStringLiteral("Toolbar1_%1").arg(b));
    // The bar's buttons take no focus: Ctrl and the button's number reach them.
    TeclasPantalla::Atajo(a, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + b)));
    // `b` is captured by value, so each action keeps its own number after the loop has moved on.
    connect(a, &QAction::triggered, this, [this, b] { Toolbar1_ButtonClick(b); });
  }
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(8.25);
  OptTCuenta[0] = new QRadioButton(QStringLiteral("Cuentas &Disponibles"), FrmCuenta);
  OptTCuenta[1] = new QRadioButton(QStringLiteral("Cuentas &Compartidas"), FrmCuenta);
  for (int i = 0; i < 2; ++i) {
    OptTCuenta[i]->setObjectName(QStringLiteral("OptTCuenta_%1").arg(i));
    OptTCuenta[i]->setFont(courier);
    // The first option runs from 120 to 2420 and the second starts at 2520, so they do not
    // overlap.
    Ubicar(OptTCuenta[i], 120 + i * 2400, 420, 2300, 285);
    // `clicked` comes from the user's action and not from setChecked. With `toggled`, checking the
    // first option below would run OptTCuenta_Click while lstCuentas is still null.
    connect(OptTCuenta[i], &QRadioButton::clicked, this, [this, i] { OptTCuenta_Click(i); });
  }
  OptTCuenta[0]->setChecked(true);
  lstCuentas = new QListWidget(FrmCuenta);
  lstCuentas->setObjectName(QStringLiteral("lstCuentas"));
  // Lines that come back from the tree or from the principal list therefore return to their sorted
  // place.
  lstCuentas->setSortingEnabled(true);
  lstCuentas->setFont(pequena);
  Ubicar(lstCuentas, 0, 720, 4935, 1335);
  // A double click and the toolbar's third button share one method, so both follow the same
  // checks.
  connect(lstCuentas, &QListWidget::itemDoubleClicked, this, [this] { lstCuentas_DblClick(); });
  lstCuentas->setToolTip(QStringLiteral("Doble clic o Enter: agrega la cuenta al subgrupo elegido en el árbol"));
}

// The tree of groups, subgroups and accounts; a node's name is edited in place.
void FrmVelmar::CrearArbol() {
  frmTree = new QFrame(this);
  frmTree->setObjectName(QStringLiteral("frmTree"));
  Ubicar(frmTree, 5040, 2040, 4575, 3615);
  TreeView1 = new QTreeWidget(frmTree);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  // The nodes keep the order in which they were added. Their numbers come from counting, so
  // sorting by text could separate the position from the number after a rename.
  TreeView1->setSortingEnabled(false);
  // The view opens no editor on its own; a rename has to pass TreeView1_BeforeLabelEdit first.
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The view does not take ownership of a delegate, so the tree is given as its parent and deletes
  // it.
  TreeView1->setItemDelegate(new EditorNombre(TreeView1, [this](const QModelIndex& i) {
    return LargoNombreNodo(TreeView1->itemFromIndex(i));
  }));
  Ubicar(TreeView1, 0, 0, 4575, 3615);
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { TreeView1_NodeClick(item); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Both rename methods work on the selected node, not on the item received here, so the two
    // must be the same before anything starts.
    if (item != NodoSeleccionado() || !TreeView1_BeforeLabelEdit()) return;
    textoAntesDeEditar_ = item->text(0);
    editandoNodo_ = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    TreeView1->editItem(item);
  });
  connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    // This signal also comes when a node is added, gets a sign or has its flags changed. Outside a
    // rename those changes are left alone.
    if (!editandoNodo_) return;
    // Cleared before the flags are changed, because setFlags raises this same signal again and the
    // nested call must return at once.
    editandoNodo_ = false;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString nuevo = item->text(0);
    // Blocks the tree's signals until the end of this function, so neither restoring the text nor
    // the writes in TreeView1_AfterLabelEdit come back here.
    const QSignalBlocker bloqueo(TreeView1);
    // The editor has already written the typed text into the node. The old text is put back first
    // because TreeView1_AfterLabelEdit takes the number and sign from it: with "01 - Ventas"
    // restored and "Cobros" typed, the node becomes "01 - Cobros". After a refusal the old text is
    // simply left in place, so `cancel` needs no further handling.
    item->setText(0, textoAntesDeEditar_);
    bool cancel = false;
    TreeView1_AfterLabelEdit(cancel, nuevo);
  });
}

// The sign menu of a group; it acts on the selected node.
void FrmVelmar::CrearMenuSigno() {
  MNU_Oculto = new QMenu(QStringLiteral("Oculto"), this);
  MNU_Oculto->setObjectName(QStringLiteral("MNU_Oculto"));
  QMenu* signo = MNU_Oculto->addMenu(QStringLiteral("Establecer Signo"));
  signo->setObjectName(QStringLiteral("MNU_Signo"));
  connect(signo->addAction(QStringLiteral("Positivo (+)")), &QAction::triggered, this,
          [this] { CambiarSigno(QStringLiteral("(+)")); });
  connect(signo->addAction(QStringLiteral("Negativo (-)")), &QAction::triggered, this,
          [this] { CambiarSigno(QStringLiteral("(-)")); });
  signo->addSeparator();
  // Nothing is connected to the two cancel entries: choosing one just closes the menu.
  signo->addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("MNU_Cancelar2"));
  MNU_Oculto->addSeparator();
  MNU_Oculto->addAction(QStringLiteral("Cancelar"))->setObjectName(QStringLiteral("MNU_Cancelar1"));
  TreeView1->setToolTip(
      QStringLiteral("Doble clic o Enter: cambia el nombre.\nClic derecho o Mayús+F10 sobre un grupo: establece su signo."));
  connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // CambiarSigno does not look at the kind of node, so this test is what keeps the menu to
    // groups. With nothing selected the key is empty and no menu opens. The point arrives in the
    // viewport's coordinates, which is why the viewport converts it to the screen's.
    if (Clave(NodoSeleccionado()).startsWith(QLatin1Char('G'), Qt::CaseInsensitive))
      MNU_Oculto->popup(TreeView1->viewport()->mapToGlobal(p));
  });
}

// --- Life cycle ----------------------------------------------------------------------

