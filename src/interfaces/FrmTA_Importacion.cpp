// The account-import mask screen: layout, wizard, toolbar, header boxes, lookups and
// the grids' events. The rules are in ChequeosMascara, storage in MascaraImportacion.
#include "interfaces/FrmTA_Importacion.h"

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

using namespace MascaraImportacion;

namespace {
constexpr auto Px = EnTwips::APixeles;
constexpr int kUltimaCabecera = 6;
const QString kTitulo = QStringLiteral("Interfaz de Cuentas");
const int kCodigosSeparador[3] = {9, 59, 44};

// Why a failed step of a handler may be skipped while the handler goes on.
// The screen's look (a button's state, the focus, a box emptied by a reset): the save
// reads the boxes and options themselves, so nothing typed is lost or stored wrong.
constexpr const char* kSoloPantalla =
    "FrmTA_Importacion: a button's state, the focus or a box emptied by a reset; the save reads the controls "
    "themselves, so nothing is lost or stored wrong";
// Paging only draws rows of the buffers; the rows themselves are not touched.
constexpr const char* kPaginado =
    "FrmTA_Importacion: a page of a grid not drawn; its buffer keeps every row and the save writes them all";

// A step of a handler that has no trap of its own: a failure is skipped and logged
// with the reason it may be.
void Intentar(const char* porque, const std::function<void()>& paso) {
  try {
    paso();
  } catch (...) {
    ErrorIgnorado(porque);
  }
}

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
  const QList<QWidget*> hijos = contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : hijos)
    if (qobject_cast<QGroupBox*>(w)) AjustarAlTexto(w);
  for (QWidget* w : hijos) {
    const int falta = AjusteTexto::AnchoNecesario(w) - w->width();
    if (qobject_cast<QLineEdit*>(w) || falta <= 0) continue;
    const QRect r = w->geometry();
    for (QWidget* o : hijos) {
      const QRect g = o->geometry();
      if (o != w && g.left() >= r.left() + r.width() / 2 && g.top() < r.bottom() && g.bottom() > r.top())
        o->move(g.left() + falta, g.top());
    }
    w->resize(w->width() + falta, w->height());
  }
  int derecha = 0;
  for (QWidget* w : hijos) derecha = qMax(derecha, w->geometry().right() + 8);
  if (derecha > contenedor->width()) contenedor->resize(derecha, contenedor->height());
}

bool EsCampoArchivo(const QString& dataField) {
  for (const char* c : {"CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT", "CAMPO_CONDIVA"})
    if (vbrt::TextoIgual(dataField, QString::fromLatin1(c))) return true;
  return false;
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

  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 7);
  brwtxt = Controles::CrearArreglo(this, QStringLiteral("brwtxt"), 12);
  EquivTxt = Controles::CrearArreglo(this, QStringLiteral("EquivTxt"), 9);

  ArmarPaginas();

  CmdAnterior = Boton(this, QStringLiteral("CmdAnterior"), QStringLiteral("<< Anterior   "), 3660, 5730, 1500);
  CmdSiguiente = Boton(this, QStringLiteral("CmdSiguiente"), QStringLiteral("  Siguiente >>"), 5220, 5730, 1500);
  CmdTerminar = Boton(this, QStringLiteral("CmdTerminar"), QStringLiteral("Terminar"), 6780, 5730, 1500);
  CmdAnterior->setEnabled(false);
  CmdTerminar->setEnabled(false);
  connect(CmdSiguiente, &QPushButton::clicked, this, [this] { CmdSiguiente_Click(); });
  connect(CmdAnterior, &QPushButton::clicked, this, [this] { CmdAnterior_Click(); });
  connect(CmdTerminar, &QPushButton::clicked, this, [this] { UtilTav1_AccionBarra(QStringLiteral("GRABAR")); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });

  for (QLineEdit* caja : txtFields + brwtxt + EquivTxt) {
    caja->installEventFilter(this);
    FiltroMayusculas::Instalar(caja);
  }
  CmbFields->installEventFilter(this);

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
    Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn);
    // Each array numbered past the one before: shared numbers would weave the header
    // boxes of the third step in among the equivalence boxes beside them.
    int orden = 0;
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

FrmTA_Importacion::~FrmTA_Importacion() {
  // The boxes' own focus changes while the window goes must not reach the checks.
  for (QLineEdit* caja : txtFields + brwtxt + EquivTxt) caja->removeEventFilter(this);
  CmbFields->removeEventFilter(this);
}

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
    pagina->resize(SSTab1->width() - 8, SSTab1->height() - 40);
    AjustarAlTexto(pagina);
    ancho = qMax(ancho, pagina->width() + 8);
  }
  // The first page's boxes stand in one column, after its widest caption.
  const QList<QWidget*> columna{txtFields[0], txtFields[1], FrmSeparadores, CmbCalificador};
  int x = 0;
  for (QWidget* w : columna) x = qMax(x, w->x());
  const int corrimiento = x - txtFields[1]->x();
  for (QWidget* w : columna) w->move(x, w->y());
  lblDescCuentas->move(lblDescCuentas->x() + corrimiento, lblDescCuentas->y());
  AjustarAlTexto(tab1);
  ancho = qMax(ancho, tab1->width() + 8);
  if (ancho > SSTab1->width()) {
    SSTab1->resize(ancho, SSTab1->height());
    setFixedSize(qMax(width(), SSTab1->geometry().right() + 8), height());
  }
}

void FrmTA_Importacion::ArmarGrillas() {
  GrillaEstructura = std::make_unique<GrillaCajas>(brwtxt, 6, 2, 600, &Estructura, CmdAvPag, CmdRetPag, lblPagina);
  GrillaEstructura->dibujarFila = [this](int fila, int b) {
    brwtxt[b]->setText(vbrt::Trim(Estructura.Campo(fila, NOMBRE)));
    brwtxt[b + 1]->setText(vbrt::Trim(Estructura.Campo(fila, LONGITUD)));
    brwtxt[b + 1]->setEnabled(!Estructura.Vacio(fila, NOMBRE));
  };
  GrillaEquivalencia =
      std::make_unique<GrillaCajas>(EquivTxt, 3, 3, 600, &EquivCondIva, CmdAvPagina, CmdRetPagina, lblpagina2);
  GrillaEquivalencia->dibujarFila = [this](int fila, int b) {
    EquivTxt[b]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Codigo_Leido)));
    EquivTxt[b + 1]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Equivalencia)));
    EquivTxt[b + 2]->setText(ChequeosMascara::DescripcionCondIva(EquivTxt[b + 1]->text()));
    EquivTxt[b + 2]->setEnabled(false);
  };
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
  EnTwips::Ubicar(txtFields[0], 2700, 570, 3000, 300);
  Etiqueta(pagina, QStringLiteral("Cuenta título que Actualiza:"), 240, 1020, 2400);
  txtFields[1]->setParent(pagina);
  EnTwips::Ubicar(txtFields[1], 2700, 990, 1800, 300);
  lblDescCuentas = Etiqueta(pagina, QStringLiteral("..."), 4620, 1020, 3400);
  lblDescCuentas->setObjectName(QStringLiteral("lblDescCuentas"));

  auto* tipos = new QButtonGroup(this);
  OptTipoDatos[1] = new QRadioButton(QStringLiteral("De &Ancho fijo"), pagina);
  OptTipoDatos[0] = new QRadioButton(QStringLiteral("&Delimitado :"), pagina);
  EnTwips::Ubicar(OptTipoDatos[1], 240, 1560, 2400, 285);
  EnTwips::Ubicar(OptTipoDatos[0], 240, 1920, 2400, 285);
  for (int i : {0, 1}) {
    OptTipoDatos[i]->setObjectName(QStringLiteral("OptTipoDatos_%1").arg(i));
    Controles::SetTag(OptTipoDatos[i], i == 1 ? QStringLiteral("F") : QStringLiteral("D"));
    tipos->addButton(OptTipoDatos[i], i);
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
    Controles::SetTag(OptSeparadores[i], QString::number(kCodigosSeparador[i]));
    EnTwips::Ubicar(OptSeparadores[i], 120, 120 + i * 360, 2400, 285);
    connect(OptSeparadores[i], &QRadioButton::clicked, this, [this, i] { OptSeparadores_Click(i); });
  }
  OptSeparadores[0]->setChecked(true);
  ChkOtroSeparador = new QCheckBox(QStringLiteral("Otro"), FrmSeparadores);
  ChkOtroSeparador->setObjectName(QStringLiteral("ChkOtroSeparador"));
  EnTwips::Ubicar(ChkOtroSeparador, 2760, 120, 1200, 285);
  connect(ChkOtroSeparador, &QCheckBox::clicked, this, [this] { ChkOtroSeparador_Click(); });
  txtFields[2]->setParent(FrmSeparadores);
  EnTwips::Ubicar(txtFields[2], 2760, 480, 600, 300);
  txtFields[2]->setEnabled(false);
  FrmSeparadores->hide();

  Etiqueta(pagina, QStringLiteral("Calificador de Texto"), 240, 3060, 2400);
  CmbCalificador = new QComboBox(pagina);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  CmbCalificador->setEditable(true);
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
  for (int k = 0; k < 4; ++k) {
    const int left = k % 2 == 0 ? 120 : 4080;
    const int top = k < 2 ? 300 : 930;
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
  CmbFields->lineEdit()->setReadOnly(true);
  CmbFields->lineEdit()->installEventFilter(this);
  CmbFields->hide();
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
    if (largos[c]) EquivTxt[i]->setMaxLength(largos[c]);
    if (c == 1) Controles::SetTag(EquivTxt[i], QStringLiteral("TA_CONDIVA"));
  }
  CmdRetPagina = Boton(equiv, QStringLiteral("CmdRetPagina"), QStringLiteral("Rt. Página"), 120, 1620, 1300);
  CmdAvPagina = Boton(equiv, QStringLiteral("CmdAvPagina"), QStringLiteral("Av Página"), 1500, 1620, 1300);
  lblpagina2 = Etiqueta(equiv, QString(), 2940, 1665, 1800);
  lblpagina2->setObjectName(QStringLiteral("lblpagina2"));
}

void FrmTA_Importacion::closeEvent(QCloseEvent* event) {
  // A mask open for editing (Cerrar is off then) is not dropped by the close box unasked.
  KTStuffContable::CerrarConElPrograma(*this, event, UtilTav1->Boton(QStringLiteral("GRABAR"))->isEnabled(),
                                       QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                       QStringLiteral("Atención!!!"));
}

// --- States --------------------------------------------------------------------------------

void FrmTA_Importacion::Inicializa() {
  GrillaEstructura->SetPaginaActual(1);
  GrillaEquivalencia->SetPaginaActual(1);
  Modo = ModoEdicion::Ninguno;
  lblDescCuentas->setText(QStringLiteral("..."));
  DetalleOn(false);
  CampoActualEstructura = -2;
  CampoActual = -2;
  Estructura.Vaciar();
  EquivCondIva.Vaciar();
  Controles::LimpiarCampos(this, 0, QStringLiteral("txtfields"));
  InicializaDetalle();
  // The grids show their first page again, so labels and buttons match the pages.
  for (GrillaCajas* g : {GrillaEstructura.get(), GrillaEquivalencia.get()}) {
    g->MostrarPagina();
    g->PuedeRetroceder();
    g->PuedeAvanzar();
  }
  if (SSTab1->currentIndex() == 0) SSTab1_Click(0);
  else SSTab1->setCurrentIndex(0);
  DetalleOn(false);
}

void FrmTA_Importacion::InicializaDetalle() {
  Intentar(kSoloPantalla, [this] { Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields")); });
  Intentar(kSoloPantalla, [this] { Controles::LimpiarCampos(this, 0, QStringLiteral("brwtxt")); });
  Intentar(kSoloPantalla, [this] { Controles::LimpiarCampos(this, 0, QStringLiteral("equivtxt")); });
  Intentar(kSoloPantalla, [this] {
    if (txtFields[0]->isVisible()) txtFields[0]->setFocus();
  });
}

void FrmTA_Importacion::DetalleOn(bool On) {
  UtilTav1->SetHabilitaReporte(false);
  // The separator box is the "Otro" choice's own: it stays off while an option holds
  // the separator, so nothing is typed there that the save would not store.
  for (QLineEdit* caja : txtFields) caja->setEnabled(caja != txtFields[2] || ChkOtroSeparador->isChecked());
  UtilTav1->SetHabilitaNuevo(!On);
  UtilTav1->SetHabilitaGrabar(On);
  UtilTav1->SetHabilitaBorrar(On);
  UtilTav1->SetHabilitaCancelar(On);
  UtilTav1->SetHabilitaCerrar(!On);
}

// --- Toolbar -------------------------------------------------------------------------------

void FrmTA_Importacion::UtilTav1_AccionBarra(const QString& Clave) {
  const QString clave = Clave.toUpper();
  Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
  p.Paso([&] {
    if (clave == QLatin1String("NUEVO")) {
      Inicializa();
      Modo = ModoEdicion::Alta;
      DetalleOn(false);
    } else if (clave == QLatin1String("BORRAR")) {
      // A removal that did not stand leaves the mask on the screen.
      if (!Borrar([this] { return Grabado(); }, true)) return;
      Inicializa();
      Modo = ModoEdicion::Alta;
      DetalleOn(false);
      txtFields[1]->setFocus();
    } else if (clave == QLatin1String("GRABAR")) {
      // A grid value that its own box refuses is never saved.
      if (Grabar([this] { return Datos_Validos() && Grillas_Validas(); }, [this] { return Grabado(); }))
        Modo = ModoEdicion::Alta;
    } else if (clave == QLatin1String("PLANILLA")) {
      Listados::MostrarPlanilla(MascaraImportacion::PlanillaMascaras(),
                                QStringLiteral("MASCARAS DE IMPORTACION DE CUENTAS"));
    } else if (clave == QLatin1String("CONSULTAR")) {
      ConsultaCampo();
    } else if (clave == QLatin1String("CERRAR")) {
      close();
    } else if (clave == QLatin1String("CANCELAR")) {
      Inicializa();
      txtFields[0]->setFocus();
    }
  });
  Grabando = false;
}

// --- Wizard --------------------------------------------------------------------------------

void FrmTA_Importacion::SSTab1_Click(int tab) {
  if (tab == 0) {
    Intentar(kSoloPantalla, [this] { CmdSiguiente->setEnabled(true); });
    Intentar(kSoloPantalla, [this] { CmdAnterior->setEnabled(false); });
    Intentar(kSoloPantalla, [this] { txtFields[0]->setFocus(); });
  } else if (tab == 1) {
    Intentar(kSoloPantalla, [this] { CmdSiguiente->setEnabled(true); });
    Intentar(kSoloPantalla, [this] { CmdAnterior->setEnabled(true); });
    Intentar(kSoloPantalla, [this] { CmdTerminar->setEnabled(false); });
    Intentar(kSoloPantalla, [this] { brwtxt[0]->setFocus(); });
  } else {
    Intentar(kSoloPantalla, [this] { CmdSiguiente->setEnabled(false); });
    Intentar(kSoloPantalla, [this] { CmdAnterior->setEnabled(true); });
    Intentar(kSoloPantalla, [this] { CmdTerminar->setEnabled(true); });
    Intentar(kSoloPantalla,
             [this] { txtFields[Controles::IndiceCampo(QStringLiteral("CAMPO_CODIGO"), txtFields)]->setFocus(); });
  }
}

void FrmTA_Importacion::CmdSiguiente_Click() {
  const int tab = SSTab1->currentIndex();
  if (SSTab1->tabText(tab) == QLatin1String("3")) return;
  if (ValidaTab(tab)) SSTab1->setCurrentIndex(tab + 1);
}

void FrmTA_Importacion::CmdAnterior_Click() {
  const int tab = SSTab1->currentIndex();
  if (SSTab1->tabText(tab) != QLatin1String("1")) SSTab1->setCurrentIndex(tab - 1);
}

bool FrmTA_Importacion::ValidaTab(int Tab) {
  Grabando = true;
  if (Tab == 0) {
    for (int i : {0, 1, 2}) {
      Campo_Valida(txtFields[i], i, true);
      if (HayError) break;
    }
  }
  Grabando = false;
  return !HayError;
}

// --- File kind and separators ---------------------------------------------------------

bool FrmTA_Importacion::AnchoFijo() const { return OptTipoDatos[1]->isChecked(); }

void FrmTA_Importacion::OptTipoDatos_Click() {
  const bool delimitado = OptTipoDatos[0]->isChecked();
  FrmSeparadores->setVisible(delimitado);
  OptTipoDatos[0]->setText(delimitado ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  lblLongitud->setVisible(!delimitado);
  if (delimitado == longitudOculta_) return;
  longitudOculta_ = delimitado;
  for (int i = 0; i < brwtxt.size(); i += 2) {
    QLineEdit* nombre = brwtxt[i];
    QLineEdit* largo = brwtxt[i + 1];
    const int ancho = largo->width();
    nombre->resize(nombre->width() + (delimitado ? ancho : -ancho), nombre->height());
    largo->setVisible(!delimitado);
  }
}

void FrmTA_Importacion::ChkOtroSeparador_Click() {
  QLineEdit* caja = txtFields[Controles::IndiceCampo(QStringLiteral("separador"), txtFields)];
  const bool otro = ChkOtroSeparador->isChecked();
  Intentar(kSoloPantalla, [&] { caja->setEnabled(otro); });
  if (otro) {
    Intentar(kSoloPantalla, [this] { ElegirSeparador(0); });
    Intentar(kSoloPantalla, [&] { caja->setFocus(); });
  } else {
    Intentar(kSoloPantalla, [this] { OptSeparadores[0]->setChecked(true); });
    Intentar(kSoloPantalla, [&] { caja->clear(); });
  }
}

void FrmTA_Importacion::OptSeparadores_Click(int index) {
  txtFields[Controles::IndiceCampo(QStringLiteral("separador"), txtFields)]->clear();
  if (ChkOtroSeparador->isChecked()) {
    ChkOtroSeparador->setChecked(false);
    txtFields[2]->setEnabled(false);
  }
  OptSeparadores[index]->setChecked(true);
}

// Chooses the option of that character code; 0 chooses none.
void FrmTA_Importacion::ElegirSeparador(int codigo) {
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i]->setAutoExclusive(false);
    OptSeparadores[i]->setChecked(kCodigosSeparador[i] == codigo);
    OptSeparadores[i]->setAutoExclusive(true);
  }
}

// --- Header boxes and the field-name combo ------------------------------------------

void FrmTA_Importacion::txtFields_GotFocus(int Index) {
  CampoActual = Index;
  CampoActualEstructura = CampoActualEquivalencia = -2;
  QLineEdit* caja = txtFields[Index];
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).isEmpty());
  if (!EsCampoArchivo(Controles::DataField(caja))) {
    CmbFields->hide();
    return;
  }
  CargarCmbFields();
  CmbFields->setGeometry(caja->geometry());
  CmbFields->show();
  CmbFields->raise();
  CmbFields->setProperty("Indice", Index);
  setTabOrder(caja, CmbFields);
  const QString texto = vbrt::Trim(caja->text());
  // The combo stands for the box: it shows what the box holds, which is what a save
  // stores. An empty box (a stored blank too) stands on the blank choice, highlighted
  // when the list drops down; the first arrow down picks the first name.
  const int elegido = texto.isEmpty() ? CmbFields->count() - 1 : CmbFields->findText(texto);
  CmbFields->setCurrentIndex(elegido);
  if (elegido < 0) CmbFields->setEditText(texto);
  CmbFields->setFocus();
}

void FrmTA_Importacion::CargarCmbFields() {
  CmbFields->clear();
  for (int fila = 1; fila <= Estructura.Fin(); ++fila)
    if (!Estructura.Vacio(fila, NOMBRE)) CmbFields->addItem(vbrt::Trim(Estructura.Campo(fila, NOMBRE)));
  CmbFields->addItem(QStringLiteral(" "));
}

void FrmTA_Importacion::CmbFields_Escribir() {
  // The blank choice leaves the box empty: the save then stores what it stores for any
  // box left empty.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice >= 0 && indice < txtFields.size()) txtFields[indice]->setText(vbrt::Trim(CmbFields->currentText()));
}

void FrmTA_Importacion::CmbFields_Elegir(int item) {
  if (item < 0 || item >= CmbFields->count()) return;
  CmbFields->setCurrentIndex(item);
  CmbFields_Escribir();
}

bool FrmTA_Importacion::CmbFields_KeyDown(const QKeyEvent* ke) {
  const int k = ke->key();
  const int n = CmbFields->count();
  const int actual = CmbFields->currentIndex();
  const bool alt = ke->modifiers() & Qt::AltModifier;
  if (Controles::EsTeclaConfirmar(k)) {
    txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
  } else if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    CmbFields_Tabular(k == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
  } else if (k == Qt::Key_F4 || (alt && (k == Qt::Key_Down || k == Qt::Key_Up))) {
    return false;  // the combo drops its list down
  } else if (k == Qt::Key_Down || k == Qt::Key_Up) {
    // From the blank at the end (or nothing chosen) down is the first name again.
    if (k == Qt::Key_Down) CmbFields_Elegir(actual < 0 || actual == n - 1 ? 0 : actual + 1);
    else CmbFields_Elegir(actual < 0 ? n - 1 : qMax(0, actual - 1));
  } else if (k == Qt::Key_Home || k == Qt::Key_PageUp) {
    CmbFields_Elegir(0);
  } else if (k == Qt::Key_End || k == Qt::Key_PageDown || k == Qt::Key_Delete || k == Qt::Key_Backspace) {
    CmbFields_Elegir(n - 1);
  }
  // Nothing is typed into it.
  return true;
}

void FrmTA_Importacion::CmbFields_Tabular(bool atras) {
  // The combo stands in for its box: Tab goes on from the box's place in the order.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice < 0 || indice >= txtFields.size()) return;
  QWidget* caja = txtFields[indice];
  QWidget* w = caja;
  for (int paso = 0; paso < 1000; ++paso) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    if (w == CmbFields || CmbFields->isAncestorOf(w) || w->window() != this || !w->isEnabled() || !w->isVisible() ||
        !(w->focusPolicy() & Qt::TabFocus))
      continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

void FrmTA_Importacion::Chequear(QLineEdit* caja, int indice, bool confirmar) {
  // A check that fails for an error rather than for the value is shown, and the box
  // counts as refused: the focus must not move on as if it had passed.
  Procedimiento p(QStringLiteral("Campo_Valida"));
  p.Paso([&] { Campo_Valida(caja, indice, confirmar); });
  if (p.HuboError()) HayError = true;
}

void FrmTA_Importacion::txtFields_KeyDown(int Index, int KeyCode, bool desdeCombo) {
  if (!Controles::EsTeclaConfirmar(KeyCode)) return;
  Chequear(txtFields[Index], Index, true);
  // A refused box keeps the focus, so its message and its box go together; after the
  // last box the equivalences, on the same page, come next.
  if (HayError) return;
  // The combo stands outside the boxes' order: from it the next box is the next index.
  if (Index != kUltimaCabecera && desdeCombo)
    Intentar(kSoloPantalla, [&] { txtFields[Index + 1]->setFocus(Qt::TabFocusReason); });
  else if (Index != kUltimaCabecera) Intentar(kSoloPantalla, [&] { Controles::SiguienteCampo(KeyCode, txtFields[Index]); });
  else Intentar(kSoloPantalla, [this] { EquivTxt[0]->setFocus(); });
}

// --- Grids ---------------------------------------------------------------------------------

GrillaCajas* FrmTA_Importacion::GrillaDe(const QObject* caja) {
  const QString arreglo = Controles::NombreArreglo(caja);
  if (vbrt::TextoIgual(arreglo, QStringLiteral("brwtxt"))) return GrillaEstructura.get();
  if (vbrt::TextoIgual(arreglo, QStringLiteral("EquivTxt"))) return GrillaEquivalencia.get();
  return nullptr;
}

void FrmTA_Importacion::Grilla_GotFocus(GrillaCajas& g, int Index) {
  CampoActual = -2;
  CampoActualEstructura = &g == GrillaEstructura.get() ? Index : -2;
  CampoActualEquivalencia = &g == GrillaEquivalencia.get() ? Index : -2;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(g.Cajas()[Index]).isEmpty());
  CmbFields->hide();
  Controles::MarcarFoco(g.Cajas()[Index], QStringLiteral(" "));
}

bool FrmTA_Importacion::Grilla_KeyDown(GrillaCajas& g, int Index, int KeyCode) {
  QLineEdit* caja = g.Cajas()[Index];
  bool tomada = false;
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    tomada = true;
    Campo_Valida(caja, Index, true);
    if (!HayError) {
      const bool enter = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == 13;
      if (!caja->text().isEmpty() && Index == g.Cajas().size() - 1 && enter && caja->isVisible())
        g.Avanzar();
      else
        Controles::SiguienteCampo(KeyCode, caja);
    }
  }
  if (KeyCode == Qt::Key_PageUp || KeyCode == Qt::Key_PageDown) {
    // What was typed in the box is kept before the page it stands on goes away.
    if (caja->isModified()) Campo_Valida(caja, Index, false);
    KeyCode == Qt::Key_PageUp ? g.Retroceder() : g.Avanzar();
    tomada = true;
  } else if (KeyCode == Qt::Key_Insert && g.ColumnaDeCaja(Index) == 0) {
    g.Insertar(g.FilaDeCaja(Index));
    tomada = true;
  }
  return tomada;
}

// --- Events --------------------------------------------------------------------------------

bool FrmTA_Importacion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CmbFields || watched == CmbFields->lineEdit()) {
    if (event->type() == QEvent::KeyPress) return CmbFields_KeyDown(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonDblClick) {
      txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
      return true;
    }
    return false;
  }
  auto* caja = qobject_cast<QLineEdit*>(watched);
  if (!caja) return QWidget::eventFilter(watched, event);
  const int indice = Controles::IndiceDe(caja);
  GrillaCajas* grilla = GrillaDe(caja);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (grilla) Grilla_GotFocus(*grilla, indice);
      else txtFields_GotFocus(indice);
      break;
    case QEvent::FocusOut: {
      const auto razon = static_cast<QFocusEvent*>(event)->reason();
      // Only what the user typed is checked on leaving: a page drawn under the box
      // since it got the focus is not the user's, and an untouched blank row would be
      // taken for an emptied one and deleted.
      if (grilla && caja->isModified() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
        Chequear(caja, indice, false);
      break;
    }
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (grilla) return Grilla_KeyDown(*grilla, indice, k);
      if (Controles::EsTeclaConfirmar(k)) {
        txtFields_KeyDown(indice, k);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      if (grilla) {
        Grilla_GotFocus(*grilla, indice);
      } else {
        CampoActual = indice;
        CampoActualEstructura = -2;
      }
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ConsultaCampo();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}

// --- Lookups -------------------------------------------------------------------------------

void FrmTA_Importacion::ConsultaCampo() {
  Procedimiento p(QStringLiteral("ConsultaCampo"));
  p.Paso([this] {
    if (CampoActual >= 0 && !Controles::Tag(txtFields[CampoActual]).isEmpty()) {
      QLineEdit* caja = txtFields[CampoActual];
      const int indice = CampoActual;
      const QString campo = Controles::DataField(caja);
      if (vbrt::TextoIgual(campo, QStringLiteral("Nombre"))) {
        QString respuesta = QStringLiteral("NOMBRE");
        // Closed without a choice, the lookup leaves the box as it was.
        if (!gDB().QGridConsulta(MascaraImportacion::ConsultaNombres(), respuesta,
                                 gDB().gConnString))
          return;
        caja->setText(respuesta);
        txtFields_KeyDown(indice, Qt::Key_Return);
      } else if (vbrt::TextoIgual(campo, QStringLiteral("Cuenta"))) {
        QString respuesta;
        KTStuffContable::ConsultarCuentas(respuesta, false, true);
        if (respuesta.isEmpty()) return;
        caja->setText(respuesta);
        txtFields_KeyDown(indice, Qt::Key_Return);
      }
    } else if (CampoActualEquivalencia >= 0 &&
               vbrt::TextoIgual(Controles::DataField(EquivTxt[CampoActualEquivalencia]), QStringLiteral("Equivalencia"))) {
      const int indice = CampoActualEquivalencia;
      QString respuesta = QStringLiteral("CODIGO");
      if (!gDB().QGridConsulta(MascaraImportacion::ConsultaCondicionesIva(), respuesta,
                               gDB().gConnString))
        return;
      EquivTxt[indice]->setText(vbrt::Trim(respuesta));
      Grilla_KeyDown(*GrillaEquivalencia, indice, Qt::Key_Return);
    }
  });
}

// --- Checks --------------------------------------------------------------------------------

void FrmTA_Importacion::Campo_Valida(QLineEdit* Control, int Index, bool Confirmar) {
  const QString valor = vbrt::Trim(Control->text());
  HayError = false;
  QString mensaje;
  const QString arreglo = Controles::NombreArreglo(Control);
  const QString campo = Controles::DataField(Control);
  if (vbrt::TextoIgual(arreglo, QStringLiteral("txtFields"))) {
    if (vbrt::TextoIgual(campo, QStringLiteral("nombre"))) {
      CargarClave(
          MascaraImportacion::Existe(gDB().gCnn, valor),
          [this] {
            Cargar_MascaraImportacion();
            return true;
          },
          [this] {
            InicializaDetalle();
            return true;
          });
    } else if (vbrt::TextoIgual(campo, QStringLiteral("CUENTA"))) {
      QString descripcion;
      mensaje = ChequeosMascara::Cuenta(valor, descripcion);
      lblDescCuentas->setText(descripcion);
    } else if (EsCampoArchivo(campo)) {
      if (!valor.isEmpty() && Campo_Repetido(Index)) mensaje = QStringLiteral("Campo ya Informado");
      else mensaje = ChequeosMascara::CampoArchivo(campo, valor, {});
    }
  } else if (vbrt::TextoIgual(arreglo, QStringLiteral("brwtxt"))) {
    Control->setModified(false);
    ValidaEstructura(Control, Index, mensaje);
  } else if (vbrt::TextoIgual(arreglo, QStringLiteral("EquivTxt"))) {
    Control->setModified(false);
    ValidaEquivalencia(Control, Index, mensaje);
  }
  if (mensaje.isEmpty()) return;
  HayError = true;
  if (Confirmar) MsgBox(mensaje, vb::Exclamation + vb::OKOnly, QStringLiteral("Aviso al Operador"));
}

void FrmTA_Importacion::ValidaEstructura(QLineEdit* caja, int Index, QString& mensaje) {
  GrillaCajas& g = *GrillaEstructura;
  const QString valor = vbrt::Trim(caja->text());
  const int fila = g.FilaDeCaja(Index);
  Estructura.ExtenderHasta(fila);
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("NOMBRE"))) {
    Estructura.SetCampo(fila, NOMBRE, valor);
    if (!valor.isEmpty()) {
      mensaje = ChequeosMascara::NombreEstructura(Estructura, valor);
      if (mensaje.isEmpty()) g.MostrarFila(fila);
    } else {
      g.ClaveVaciada(fila, Grabando);
    }
  } else if (vbrt::TextoIgual(campo, QStringLiteral("LONGITUD"))) {
    mensaje = ChequeosMascara::Longitud(valor);
    if (mensaje.isEmpty()) {
      Estructura.SetCampo(fila, LONGITUD, valor);
      g.MostrarFila(fila);
    }
  } else {
    g.MostrarFila(fila);
  }
}

void FrmTA_Importacion::ValidaEquivalencia(QLineEdit* caja, int Index, QString& mensaje) {
  GrillaCajas& g = *GrillaEquivalencia;
  const QString valor = vbrt::Trim(caja->text());
  const int fila = g.FilaDeCaja(Index);
  EquivCondIva.ExtenderHasta(fila);
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("Codigo_Leido"))) {
    EquivCondIva.SetCampo(fila, Codigo_Leido, valor);
    if (valor.isEmpty()) return g.ClaveVaciada(fila, Grabando);
    const QLineEdit* condIva = txtFields[Controles::IndiceCampo(QStringLiteral("CAMPO_CONDIVA"), txtFields)];
    mensaje = ChequeosMascara::CodigoLeido(valor, AnchoFijo(), condIva->text(), Estructura);
    if (mensaje.isEmpty()) g.MostrarFila(fila);
  } else if (vbrt::TextoIgual(campo, QStringLiteral("Equivalencia"))) {
    EquivCondIva.SetCampo(fila, Equivalencia, valor);
    mensaje = ChequeosMascara::Equivalencia(valor);
    if (mensaje.isEmpty()) g.MostrarFila(fila);
  } else {
    g.MostrarFila(fila);
  }
}

bool FrmTA_Importacion::Datos_Validos() {
  return ValidarEnOrden(txtFields.size(), [this](int i) {
    if (!txtFields[i]->isHidden()) Campo_Valida(txtFields[i], i, true);
  });
}

bool FrmTA_Importacion::Grillas_Validas() {
  // Each grid with its wizard tab and the field by which the save keeps a row.
  struct Lista {
    GrillaCajas* grilla;
    int tab;
    int clave;
  };
  const Lista listas[] = {{GrillaEstructura.get(), 1, NOMBRE}, {GrillaEquivalencia.get(), 2, Codigo_Leido}};
  for (const Lista& l : listas) {
    GrillaCajas& g = *l.grilla;
    for (int fila = 1; fila <= g.Buffer().Fin(); ++fila) {
      if (g.Buffer().Vacio(fila, l.clave)) continue;
      // The row's page is shown so that its boxes hold what the buffer holds.
      const int pagina = (fila - 1) / g.FilasPorPagina() + 1;
      auto verPagina = [&] {
        if (g.PaginaActual() == pagina) return;
        g.SetPaginaActual(pagina);
        g.MostrarPagina();
        g.PuedeAvanzar();
        g.PuedeRetroceder();
      };
      verPagina();
      const int primera = g.PrimeraCaja(fila);
      for (int c = 0; c < g.CajasPorFila(); ++c) {
        QLineEdit* caja = g.Cajas()[primera + c];
        // A box the row does not use (the width of a delimited file, the description
        // shown beside a code) has nothing to check.
        if (caja->isHidden() || !caja->isEnabled()) continue;
        Campo_Valida(caja, primera + c, false);
        if (!HayError) continue;
        // Checked again in view, so that the refusal is told with its box in focus.
        if (SSTab1->currentIndex() != l.tab) SSTab1->setCurrentIndex(l.tab);
        verPagina();
        caja->setFocus();
        Campo_Valida(caja, primera + c, true);
        HayError = true;
        return false;
      }
    }
  }
  return true;
}

bool FrmTA_Importacion::Campo_Repetido(int Index) {
  const QString propio = vbrt::Trim(txtFields[Index]->text());
  for (int i = Controles::IndiceCampo(QStringLiteral("CAMPO_CODIGO"), txtFields); i >= 0 && i < txtFields.size(); ++i)
    if (i != Index && vbrt::TextoIgual(vbrt::Trim(txtFields[i]->text()), propio)) return true;
  return false;
}

// --- Load and save -------------------------------------------------------------------------

bool FrmTA_Importacion::Grabado() {
  ActualizarDatos();
  return !HayError;
}

void FrmTA_Importacion::ActualizarDatos() {
  HayError = false;
  Utilidades::RelojDeArena(true);
  bool hecho = false;
  if (EsBaja()) {
    hecho = MascaraImportacion::Borrar(gDB().gCnn, txtFields[0]->text(), kTitulo);
  } else {
    Cabecera c;
    for (QLineEdit* caja : txtFields) c.SetCaja(Controles::DataField(caja), caja->isHidden() ? QString() : caja->text());
    c.Calificador = CmbCalificador->currentText();
    c.Tipo_Archivo = vbrt::Trim(Controles::Tag(AnchoFijo() ? OptTipoDatos[1] : OptTipoDatos[0]));
    c.separadorCodigo = 0;
    for (QRadioButton* o : OptSeparadores)
      if (o->isChecked()) c.separadorCodigo = vbrt::Trim(Controles::Tag(o)).toInt();
    hecho = MascaraImportacion::Grabar(gDB().gCnn, c, Estructura, EquivCondIva, kTitulo);
    if (hecho) {
      Inicializa();
      DetalleOn(false);
    }
  }
  Utilidades::RelojDeArena(false);
  HayError = !hecho;
}

void FrmTA_Importacion::Cargar_MascaraImportacion() {
  Cabecera c;
  if (MascaraImportacion::Cargar(gDB().gCnn, txtFields[0]->text(), c, Estructura, EquivCondIva)) {
    OptTipoDatos[c.Tipo_Archivo == QLatin1String("F") ? 1 : 0]->setChecked(true);
    OptTipoDatos_Click();
    for (QLineEdit* caja : txtFields) {
      const QString campo = Controles::DataField(caja);
      if (!vbrt::TextoIgual(campo, QStringLiteral("SEPARADOR")) && !vbrt::TextoIgual(campo, QStringLiteral("nombre")))
        caja->setText(c.Caja(campo));
    }
    CmbCalificador->setEditText(c.Calificador);
    ChkOtroSeparador->setChecked(c.separadorCodigo == 0);
    txtFields[2]->setEnabled(c.separadorCodigo == 0);
    ElegirSeparador(c.separadorCodigo);
    txtFields[2]->setText(c.Caja(QStringLiteral("SEPARADOR")));
    for (GrillaCajas* g : {GrillaEstructura.get(), GrillaEquivalencia.get()}) {
      g->SetPaginaActual(1);
      g->MostrarPagina();
    }
  }
  DetalleOn(false);
}
