// The account-import mask screen's construction: its three pages laid out in the tab
// control under the suite's toolbar, and its two paged grids with their buttons.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "interfaces/ChequeosMascara.h"
#include "interfaces/MascaraImportacion.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ImportacionCuentas;
using namespace MascaraImportacion;

namespace {

constexpr auto Px = EnTwips::APixeles;

QLabel* Etiqueta(QWidget* padre, const QString& texto, int left, int top, int width, int height = 255) {
  auto* l = new QLabel(texto, padre);
  EnTwips::Ubicar(l, left, top, width, height);
  return l;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height = 345) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  EnTwips::Ubicar(b, left, top, width, height);
  return b;
}

// The pages' captions were measured for another font: each one is widened to its
// text, what stands to its right on its line moves along, and the container grows to
// hold it. Inner containers first, so their own growth moves their neighbours.
void AjustarAlTexto(QWidget* contenedor) {
  // Direct children only, as positions are relative to the parent; the contents of a group box are
  // handled by the recursive call in their own coordinates.
  const QList<QWidget*> hijos = contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : hijos)
    if (qobject_cast<QGroupBox*>(w)) AjustarAlTexto(w);
  for (QWidget* w : hijos) {
    const int falta = AjusteTexto::AnchoNecesario(w) - w->width();
    // Input boxes keep their width, since their text scrolls, but they are still pushed along by a
    // caption that grows beside them.
    if (qobject_cast<QLineEdit*>(w) || falta <= 0) continue;
    // Taken on the widget's own turn, so it already includes the shifts caused by captions widened
    // earlier in the loop.
    const QRect r = w->geometry();
    for (QWidget* o : hijos) {
      const QRect g = o->geometry();
      // A neighbour moves when it starts at or past the middle of this widget and their heights
      // overlap. With a caption at 10, 100 wide and 20 short, whatever starts at 60 or beyond on
      // that line moves 20 to the right. Measuring from the middle also catches a box that already
      // overlaps the caption's end.
      if (o != w && g.left() >= r.left() + r.width() / 2 && g.top() < r.bottom() && g.bottom() > r.top())
        o->move(g.left() + falta, g.top());
    }
    w->resize(w->width() + falta, w->height());
  }
  // The container only grows: the rightmost edge plus a margin of 8 is compared with its present
  // width, and a smaller need leaves it alone.
  int derecha = 0;
  for (QWidget* w : hijos) derecha = qMax(derecha, w->geometry().right() + 8);
  if (derecha > contenedor->width()) contenedor->resize(derecha, contenedor->height());
}

}  // namespace

FrmTA_Importacion::FrmTA_Importacion(QWidget* parent)
    : PantallaEdicion(parent), Estructura(NuevaEstructura()), EquivCondIva(NuevaEquivalencia()) {
  setObjectName(QStringLiteral("FrmTA_Importacion"));
  setWindowTitle(kTitulo);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setFixedSize(Px(8400), Px(6300));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, 0, 0, 8400, 975);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  // The arrays must exist before ArmarPaginas, which does not create these boxes but moves them
  // into their pages, places them and gives them their fields.
  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 7);
  brwtxt = Controles::CrearArreglo(this, QStringLiteral("brwtxt"), 12);
  EquivTxt = Controles::CrearArreglo(this, QStringLiteral("EquivTxt"), 9);

  ArmarPaginas();

  CmdAnterior = Boton(this, QStringLiteral("CmdAnterior"), QStringLiteral("<< Anterior   "), 3660, 5730, 1500);
  CmdSiguiente = Boton(this, QStringLiteral("CmdSiguiente"), QStringLiteral("  Siguiente >>"), 5220, 5730, 1500);
  CmdTerminar = Boton(this, QStringLiteral("CmdTerminar"), QStringLiteral("Terminar"), 6780, 5730, 1500);
  // The first page has nothing before it and the mask is finished on the third; SSTab1_Click
  // changes these states as pages turn.
  CmdAnterior->setEnabled(false);
  CmdTerminar->setEnabled(false);
  connect(CmdSiguiente, &QPushButton::clicked, this, [this] { CmdSiguiente_Click(); });
  connect(CmdAnterior, &QPushButton::clicked, this, [this] { CmdAnterior_Click(); });
  // Finishing goes through the toolbar's save action, so both ways of saving pass the same checks.
  connect(CmdTerminar, &QPushButton::clicked, this, [this] { UtilTav1_AccionBarra(QStringLiteral("GRABAR")); });
  // Connected only now because adding the first tab already emits currentChanged, which would run
  // SSTab1_Click before the wizard buttons exist.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });

  for (QLineEdit* caja : txtFields + brwtxt + EquivTxt) {
    caja->installEventFilter(this);
    FiltroMayusculas::Instalar(caja);
  }
  CmbFields->installEventFilter(this);

  // Has to follow ArmarPaginas: the grids receive the page buttons and labels as pointers, which
  // are still null before the pages are built.
  ArmarGrillas();

  // Key preview: every key reaches the toolbar first, for its shortcuts.
  TeclasPantalla::Instalar(this, {}, [this](int k) { return UtilTav1->ProcesarTecla(k); });
  SeleccionAlEnfocar::Instalar(this);

  // The load.
  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([this] {
    Utilidades::CentrarFormulario(this, false);
    KTStuffContable::PrepararFormulario(this);
  });
  p.Paso([this] {
    NombreTabla = QStringLiteral("TA_IMPORTACUENTAS");
    // By this point ArmarPaginas has given each header box its DataField, the column it stands
    // for.
    Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn);
    // Each array numbered past the one before: shared numbers would weave the header
    // boxes of the third step in among the equivalence boxes beside them.
    int orden = 0;
    // With 7, 12 and 9 boxes, the arrays start at 0, 7 and 19.
    for (const Controles::ControlArray* a : {&txtFields, &brwtxt, &EquivTxt}) {
      Controles::OrdenTabulacion(*a, orden);
      orden += static_cast<int>(a->size());
    }
  });
  p.Paso([this] {
    Inicializa();
    GrillaEstructura->MostrarPagina();
    GrillaEquivalencia->MostrarPagina();
  });
}

// Fills the three pages first and measures afterwards, since a caption can only push neighbours
// that are already in place. The widest need found is carried in ancho to the tab control and then
// to the window.
void FrmTA_Importacion::ArmarPaginas() {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  EnTwips::Ubicar(SSTab1, 60, 1020, 8280, 4560);
  auto* tab1 = new QWidget;
  auto* tab2 = new QWidget;
  auto* tab3 = new QWidget;
  SSTab1->addTab(tab1, QStringLiteral("1"));
  SSTab1->addTab(tab2, QStringLiteral("2"));
  SSTab1->addTab(tab3, QStringLiteral("3"));
  ArmarPaginaDefinicion(tab1);
  ArmarPaginaEstructura(tab2);
  ArmarPaginaDatos(tab3);
  int ancho = SSTab1->width();
  for (QWidget* pagina : {tab1, tab2, tab3}) {
    // Each page starts at roughly the room inside the tab control, so fitting enlarges it only
    // when its contents ask for more. The 8 taken off here is added back in the comparison: a page
    // grown to 600 asks for a control of 608.
    pagina->resize(SSTab1->width() - 8, SSTab1->height() - 40);
    AjustarAlTexto(pagina);
    ancho = qMax(ancho, pagina->width() + 8);
  }
  // The first page's boxes stand in one column, after its widest caption.
  const QList<QWidget*> columna{txtFields[0], txtFields[1], FrmSeparadores, CmbCalificador};
  int x = 0;
  // The rightmost box sets the column, so boxes move only to the right and none slides back over
  // its caption.
  for (QWidget* w : columna) x = qMax(x, w->x());
  // Measured before the loop below moves txtFields[1]; afterwards it would be 0. With the account
  // box at 180 and the column at 196, the description beside it also moves 16 and keeps its
  // distance.
  const int corrimiento = x - txtFields[1]->x();
  for (QWidget* w : columna) w->move(x, w->y());
  lblDescCuentas->move(lblDescCuentas->x() + corrimiento, lblDescCuentas->y());
  // Moving the column may have carried something past the page's edge, so the page is fitted again
  // and its width compared once more.
  AjustarAlTexto(tab1);
  ancho = qMax(ancho, tab1->width() + 8);
  if (ancho > SSTab1->width()) {
    SSTab1->resize(ancho, SSTab1->height());
    // The window has a fixed size, so a new fixed size is what lets it widen; its height stays.
    setFixedSize(qMax(width(), SSTab1->geometry().right() + 8), height());
  }
}

// Ties each array of boxes to its buffer, page buttons and page label. A grid's dibujarFila
// receives a buffer row and the index b of the first box of the line that shows it, and fills the
// boxes from b on.
void FrmTA_Importacion::ArmarGrillas() {
  // Six lines of two boxes cover the 12 of brwtxt, as three lines of three cover the 9 of EquivTxt
  // below; these figures must change together with the array sizes and the page layouts.
  GrillaEstructura = std::make_unique<GrillaCajas>(brwtxt, 6, 2, 600, &Estructura, CmdAvPag, CmdRetPag, lblPagina);
  GrillaEstructura->dibujarFila = [this](int fila, int b) {
    // The buffer keeps texts blank-filled to the column width, so they are trimmed before they are
    // shown.
    brwtxt[b]->setText(vbrt::Trim(Estructura.Campo(fila, NOMBRE)));
    brwtxt[b + 1]->setText(vbrt::Trim(Estructura.Campo(fila, LONGITUD)));
    // A length can be typed only in a row that has a name.
    brwtxt[b + 1]->setEnabled(!Estructura.Vacio(fila, NOMBRE));
  };
  GrillaEquivalencia =
      std::make_unique<GrillaCajas>(EquivTxt, 3, 3, 600, &EquivCondIva, CmdAvPagina, CmdRetPagina, lblpagina2);
  GrillaEquivalencia->dibujarFila = [this](int fila, int b) {
    EquivTxt[b]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Codigo_Leido)));
    EquivTxt[b + 1]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Equivalencia)));
    // The description is not read from the buffer but looked up from the code box, which must
    // therefore be filled first. Its box is disabled because it only shows the result.
    EquivTxt[b + 2]->setText(ChequeosMascara::DescripcionCondIva(EquivTxt[b + 1]->text()));
    EquivTxt[b + 2]->setEnabled(false);
  };
  // The click handlers keep plain pointers to grids that the members own, so putting another grid
  // in a member later would leave its buttons calling a destroyed one.
  for (auto [grilla, av, rt] : {std::tuple{GrillaEstructura.get(), CmdAvPag, CmdRetPag},
                                std::tuple{GrillaEquivalencia.get(), CmdAvPagina, CmdRetPagina}}) {
    // The grid's own keys, where the mouse user sees the buttons.
    av->setToolTip(QStringLiteral("Página siguiente (Av Pág)"));
    rt->setToolTip(QStringLiteral("Página anterior (Re Pág)"));
    connect(av, &QPushButton::clicked, this, [grilla] { Intentar(kPaginado, [grilla] { grilla->Avanzar(); }); });
    connect(rt, &QPushButton::clicked, this, [grilla] { Intentar(kPaginado, [grilla] { grilla->Retroceder(); }); });
    rt->setEnabled(false);
  }
}

void FrmTA_Importacion::ArmarPaginaDefinicion(QWidget* pagina) {
  Etiqueta(pagina, QStringLiteral("Definición de Importación"), 240, 120, 4000)->setStyleSheet(
      QStringLiteral("font-weight: bold"));
  Etiqueta(pagina, QStringLiteral("Nombre:"), 240, 600, 2400);
  txtFields[0]->setParent(pagina);
  // Placed after setParent, because changing the parent moves a widget to the corner of the new
  // one; the other boxes follow the same order.
  EnTwips::Ubicar(txtFields[0], 2700, 570, 3000, 300);
  Etiqueta(pagina, QStringLiteral("Cuenta título que Actualiza:"), 240, 1020, 2400);
  txtFields[1]->setParent(pagina);
  EnTwips::Ubicar(txtFields[1], 2700, 990, 1800, 300);
  lblDescCuentas = Etiqueta(pagina, QStringLiteral("..."), 4620, 1020, 3400);
  lblDescCuentas->setObjectName(QStringLiteral("lblDescCuentas"));

  // The group makes the two file kinds exclusive, with ids equal to the array indexes: 1 for fixed
  // width, 0 for delimited.
  auto* tipos = new QButtonGroup(this);
  OptTipoDatos[1] = new QRadioButton(QStringLiteral("De &Ancho fijo"), pagina);
  OptTipoDatos[0] = new QRadioButton(QStringLiteral("&Delimitado :"), pagina);
  EnTwips::Ubicar(OptTipoDatos[1], 240, 1560, 2400, 285);
  EnTwips::Ubicar(OptTipoDatos[0], 240, 1920, 2400, 285);
  for (int i : {0, 1}) {
    OptTipoDatos[i]->setObjectName(QStringLiteral("OptTipoDatos_%1").arg(i));
    Controles::SetTag(OptTipoDatos[i], i == 1 ? QStringLiteral("F") : QStringLiteral("D"));
    tipos->addButton(OptTipoDatos[i], i);
    // The clicked signal comes from the user and not from setChecked, so choosing the default
    // below does not run the handler. The matching state, separators hidden and their text box
    // disabled, is therefore set by hand further down.
    connect(OptTipoDatos[i], &QRadioButton::clicked, this, [this] { OptTipoDatos_Click(); });
  }
  OptTipoDatos[1]->setChecked(true);

  FrmSeparadores = new QGroupBox(pagina);
  FrmSeparadores->setObjectName(QStringLiteral("FrmSeparadores"));
  EnTwips::Ubicar(FrmSeparadores, 2700, 1500, 5300, 1320);
  const char* titulos[3] = {"Tabuladores", "Punto y coma (;)", "Coma (,)"};
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i] = new QRadioButton(QString::fromLatin1(titulos[i]), FrmSeparadores);
    OptSeparadores[i]->setObjectName(QStringLiteral("OptSeparadores_%1").arg(i));
    // The tag carries the separator's code as decimal text, so kCodigosSeparador has to keep the
    // order of the captions above.
    Controles::SetTag(OptSeparadores[i], QString::number(kCodigosSeparador[i]));
    EnTwips::Ubicar(OptSeparadores[i], 120, 120 + i * 360, 2400, 285);
    connect(OptSeparadores[i], &QRadioButton::clicked, this, [this, i] { OptSeparadores_Click(i); });
  }
  OptSeparadores[0]->setChecked(true);
  // Being a check box, it is outside the exclusion Qt applies to the radio buttons: checking it
  // does not by itself clear the chosen separator.
  ChkOtroSeparador = new QCheckBox(QStringLiteral("Otro"), FrmSeparadores);
  ChkOtroSeparador->setObjectName(QStringLiteral("ChkOtroSeparador"));
  EnTwips::Ubicar(ChkOtroSeparador, 2760, 120, 1200, 285);
  connect(ChkOtroSeparador, &QCheckBox::clicked, this, [this] { ChkOtroSeparador_Click(); });
  txtFields[2]->setParent(FrmSeparadores);
  EnTwips::Ubicar(txtFields[2], 2760, 480, 600, 300);
  txtFields[2]->setEnabled(false);
  // Fixed width is the initial choice, and such a file has no separators to pick.
  FrmSeparadores->hide();

  Etiqueta(pagina, QStringLiteral("Calificador de Texto"), 240, 3060, 2400);
  CmbCalificador = new QComboBox(pagina);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  CmbCalificador->setEditable(true);
  // A qualifier outside the list can be typed, but it is not added to the choices.
  CmbCalificador->setInsertPolicy(QComboBox::NoInsert);
  CmbCalificador->addItems({QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("     ")});
  Controles::SetDataField(CmbCalificador, QStringLiteral("Calificador"));
  EnTwips::Ubicar(CmbCalificador, 2700, 3030, 900, 315);

  const char* campos[3] = {"nombre", "CUENTA", "SEPARADOR"};
  for (int i = 0; i < 3; ++i) Controles::SetDataField(txtFields[i], QString::fromLatin1(campos[i]));
  Controles::SetTag(txtFields[0], QStringLiteral("TA_IMPORTACUENTAS"));
  Controles::SetTag(txtFields[1], QStringLiteral("MA_CUENTAS"));
  txtFields[1]->setMaxLength(15);
}

void FrmTA_Importacion::ArmarPaginaEstructura(QWidget* pagina) {
  Etiqueta(pagina, QStringLiteral("Definición de la estructura del Archivo"), 240, 120, 5000)
      ->setStyleSheet(QStringLiteral("font-weight: bold"));
  Etiqueta(pagina, QStringLiteral("Nombre del Campo"), 240, 540, 3000);
  lblLongitud = Etiqueta(pagina, QStringLiteral("Longitud"), 5400, 540, 1000);
  lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
  for (int i = 0; i < 12; ++i) {
    brwtxt[i]->setParent(pagina);
    const int fila = i / 2;
    if (i % 2 == 0) {
      EnTwips::Ubicar(brwtxt[i], 240, 840 + fila * 330, 5100, 315);
      Controles::SetDataField(brwtxt[i], QStringLiteral("NOMBRE"));
      brwtxt[i]->setMaxLength(100);
    } else {
      EnTwips::Ubicar(brwtxt[i], 5400, 840 + fila * 330, 1000, 315);
      Controles::SetDataField(brwtxt[i], QStringLiteral("lONGITUD"));
      // Eight characters stay within the nine digits that ChequeosMascara reads from a length.
      brwtxt[i]->setMaxLength(8);
      brwtxt[i]->setAlignment(Qt::AlignRight);
    }
  }
  CmdRetPag = Boton(pagina, QStringLiteral("CmdRetPag"), QStringLiteral("Rt. Página"), 240, 2940, 1300);
  CmdAvPag = Boton(pagina, QStringLiteral("CmdAvPag"), QStringLiteral("Av Página"), 1620, 2940, 1300);
  lblPagina = Etiqueta(pagina, QString(), 3060, 2985, 1800);
  lblPagina->setObjectName(QStringLiteral("lblPagina"));
}

void FrmTA_Importacion::ArmarPaginaDatos(QWidget* pagina) {
  auto* datos = new QGroupBox(QStringLiteral("Datos Obligatorios"), pagina);
  datos->setObjectName(QStringLiteral("FrmDatosObligatorios"));
  EnTwips::Ubicar(datos, 120, 60, 8000, 1620);
  const char* campos[4] = {"CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT", "CAMPO_CONDIVA"};
  // Two lines of two: k = 2, the CUIT, goes on the left of the second line, with its caption at
  // 120, 930 and txtFields[5] at 2070, 900.
  for (int k = 0; k < 4; ++k) {
    const int left = k % 2 == 0 ? 120 : 4080;
    const int top = k < 2 ? 300 : 930;
    // The caption comes from the table the refusals use, so a message names the box as the screen
    // does. A column missing from that table would get an empty label.
    Etiqueta(datos, ChequeosMascara::RotuloCampoArchivo(QString::fromLatin1(campos[k])), left, top, 1900);
    QLineEdit* caja = txtFields[3 + k];
    caja->setParent(datos);
    EnTwips::Ubicar(caja, left + 1950, top - 30, 1800, 315);
    Controles::SetDataField(caja, QString::fromLatin1(campos[k]));
  }
  CmbFields = new QComboBox(datos);
  CmbFields->setObjectName(QStringLiteral("CmbFields"));
  CmbFields->setEditable(true);
  CmbFields->setInsertPolicy(QComboBox::NoInsert);
  // Editable only to have an inner text box; making that read-only leaves the list as the way to
  // choose a value.
  CmbFields->lineEdit()->setReadOnly(true);
  // The inner text box receives its own events, which a filter on the combo alone would not see.
  CmbFields->lineEdit()->installEventFilter(this);
  CmbFields->hide();
  // Emitted when the user picks an entry, even the current one, and not when code changes the
  // selection.
  connect(CmbFields, &QComboBox::activated, this, [this] { CmbFields_Escribir(); });

  auto* equiv = new QGroupBox(QStringLiteral("Equivalencias de Condiciones de IVA"), pagina);
  equiv->setObjectName(QStringLiteral("FrmEquivalencias"));
  EnTwips::Ubicar(equiv, 120, 1740, 8000, 2340);
  Etiqueta(equiv, QStringLiteral("Valor Leido"), 120, 300, 2500);
  Etiqueta(equiv, QStringLiteral("Equiv."), 2700, 300, 800);
  Etiqueta(equiv, QStringLiteral("Descripcion"), 3600, 300, 3000);
  const char* columnas[3] = {"Codigo_Leido", "equivalencia", "Descripcion"};
  const int lefts[3] = {120, 2700, 3600}, anchos[3] = {2520, 840, 4200}, largos[3] = {100, 4, 0};
  for (int i = 0; i < 9; ++i) {
    const int c = i % 3;
    EquivTxt[i]->setParent(equiv);
    EnTwips::Ubicar(EquivTxt[i], lefts[c], 570 + (i / 3) * 330, anchos[c], 315);
    Controles::SetDataField(EquivTxt[i], QString::fromLatin1(columnas[c]));
    // A 0 in largos means no limit is set; passing it on would leave the description box unable to
    // hold any text.
    if (largos[c]) EquivTxt[i]->setMaxLength(largos[c]);
    if (c == 1) Controles::SetTag(EquivTxt[i], QStringLiteral("TA_CONDIVA"));
  }
  CmdRetPagina = Boton(equiv, QStringLiteral("CmdRetPagina"), QStringLiteral("Rt. Página"), 120, 1620, 1300);
  CmdAvPagina = Boton(equiv, QStringLiteral("CmdAvPagina"), QStringLiteral("Av Página"), 1500, 1620, 1300);
  lblpagina2 = Etiqueta(equiv, QString(), 2940, 1665, 1800);
  lblpagina2->setObjectName(QStringLiteral("lblpagina2"));
}
