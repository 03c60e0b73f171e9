// The calculation-sheet screen: frame, states, toolbar, settings, page buttons, grid
// and cell editor. The parameter boxes' checks and lookups are in
// FrmCalculo_BienesCampos.cpp.
#include "assets/FrmCalculo_Bienes.h"

#include "assets/AlmacenBienes.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace {

constexpr auto Px = EnTwips::APixeles;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;
constexpr int kAltoCaja = 300;

// Designed size and the fixed heights the resize works from, in twips.
constexpr int kAncho = 10260;
constexpr int kAlto = 5460;
constexpr int kAltoBarra = 735;
constexpr int kAltoParam = 1335;
constexpr int kAltoCab = 735;
constexpr int kArribaGrilla = 660;

const QString kSi = QStringLiteral("SI");

// Error 5 goes on with the next step; any other goes to the error box.
int PasarPorAlto5(const VbError& error, const QString& rutina) {
  if (error.Number() == VbErr::InvalidProcedureCall) return vb::Ignore;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, int x, int y, int ancho,
                 int alto = kAltoCaja) {
  auto* l = new QLabel(texto, padre);
  if (!nombre.isEmpty()) l->setObjectName(nombre);
  EnTwips::Ubicar(l, x, y, ancho, alto);
  return l;
}

struct Titulo {
  const char* texto;
  const char* ayuda;
};
// Column titles of the grid, columns 0 to 11, with their tooltips.
const Titulo kTitulos[] = {
    {"Ejercicio Nº", "Ejercicio"},
    {"Periodos Transcurridos", "Períodos Transcurridos a partir de la compra del bien"},
    {"F. Oper. de Cierre", "Fecha Operativa de Cierre del Ejercicio"},
    {"Periodo de Cálculo", nullptr},
    {"Costo del Bien al Inicio", nullptr},
    {"Coef.", "Coeficiente de Ajuste"},
    {"CA ó VC", "Costo Ajustado o Valor Corriente"},
    {"Valor de Recupero", "Valor de Recupero"},
    {"%", "Porcentaje de Depreciacion"},
    {"Del Ejercicio", nullptr},
    {"Ajustadas", nullptr},
    {"Acumuladas", nullptr},
};

}  // namespace

const std::array<int, PlanillaCalculo::Columnas>& FrmCalculo_Bienes::AnchosColumnas() {
  static const std::array<int, PlanillaCalculo::Columnas> anchos = {
      675, 960, 840, 705, 960, 615, 900, 830, 400, 960, 900, 900, 0, 0, 0, 0, 0, 0};
  return anchos;
}

FrmCalculo_Bienes::FrmCalculo_Bienes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCalculo_Bienes"));
  // The window may grow, the grid with it: a sheet of many years or large amounts
  // is read whole.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setWindowTitle(QStringLiteral("Planilla Cálculos: Ajustes y Depreciaciones"));
  setMinimumSize(Px(kAncho), Px(kAlto));
  resize(Px(kAncho), Px(kAlto));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, 0, 0, kAncho, kAltoBarra);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  ConstruirParametros();
  ConstruirCabecera();
  ConstruirDetalle();
  Form_Resize();

  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([this] { KTStuffContable::PrepararFormulario(this); });
  p.Paso([this] { Utilidades::CentrarFormulario(this, false); });
  p.Paso([] { KTStuffContable::IniContable(); });
  // The listing reads through the program's one connection.
  p.Paso([] { Listados::SetConexionActiva(&gDB().gCnn); });
  p.Paso([this] { Inicializa(); });
  // The toolbar's keys whatever control holds the focus: after a generation the focus
  // stays on a header button, and F5 still saves.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

FrmCalculo_Bienes::~FrmCalculo_Bienes() {
  if (Listados::ConexionActiva() == &gDB().gCnn) Listados::SetConexionActiva(nullptr);
}

void FrmCalculo_Bienes::ConstruirParametros() {
  FrmParam = new QGroupBox(this);
  FrmParam->setObjectName(QStringLiteral("FrmParam"));
  EnTwips::Ubicar(FrmParam, 60, kAltoBarra, kAncho - 120, kAltoParam);

  txtFields = Controles::CrearArreglo(FrmParam, QStringLiteral("txtFields"), 11);
  struct Caja {
    const char* campo;
    int largo;
    const char* tag;
    bool activa;
    int x, y, ancho;
  };
  const Caja cajas[] = {
      {"CuentaDesde", 15, "MA_CUENTAS", true, 1140, 200, 1500},
      // An Id box holds the widest Id the generation takes ("9999999") whole.
      {"IdDesde", 15, "", true, 2800, 200, 1000},
      {"CuentaHasta", 15, "MA_CUENTAS", true, 4920, 200, 1500},
      {"IdHasta", 15, "MA_CUENTAS", true, 6580, 200, 1000},
      {"CuentaREI", 15, "MA_CUENTAS", true, 1140, 560, 1500},
      {"tc", 4, "TA_COMPROBANTES", true, 6820, 560, 600},
      {"SUCURSAL", 4, "", true, 560, 920, 600},
      {"NUMERO", 8, "", true, 1200, 920, 1000},
      {"LETRA", 1, "", true, 2240, 920, 300},
      {"Cant_Meses", 4, "", false, 7040, 920, 450},
      {"FECHA", 10, "FECHA", false, 8180, 920, 1200},
  };
  for (int i = 0; i < txtFields.size(); ++i) {
    QLineEdit* caja = txtFields[i];
    const Caja& c = cajas[i];
    Controles::SetDataField(caja, QString::fromLatin1(c.campo));
    Controles::SetTag(caja, QString::fromLatin1(c.tag));
    caja->setMaxLength(c.largo);
    caja->setEnabled(c.activa);
    EnTwips::Ubicar(caja, c.x, c.y, c.ancho, kAltoCaja);
    caja->installEventFilter(this);
  }
  txtFields[6]->setToolTip(QStringLiteral("Sucursal"));
  txtFields[7]->setToolTip(QStringLiteral("Número"));
  txtFields[8]->setToolTip(QStringLiteral("Letra"));
  // Boxes whose label alone does not tell them apart: a refusal names them in full.
  Rechazo::SetRotulo(txtFields[1], QStringLiteral("Cuenta Desde / Id"));
  Rechazo::SetRotulo(txtFields[3], QStringLiteral("Cuenta Hasta / Id"));
  for (int i : {6, 7, 8}) Rechazo::SetRotulo(txtFields[i], QStringLiteral("Nro: ") + txtFields[i]->toolTip());
  int orden = 0;
  Controles::OrdenTabulacion(txtFields, orden);

  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta Desde"), 120, 200, 1000);
  Etiqueta(FrmParam, QString(), QStringLiteral("/"), 2680, 200, 100);
  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta Hasta"), 3900, 200, 1000);
  Etiqueta(FrmParam, QString(), QStringLiteral("/"), 6460, 200, 100);
  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta R.E.I."), 120, 560, 1000);
  LblDescCta = Etiqueta(FrmParam, QStringLiteral("LblDescCta"), QString(), 2700, 560, 3500);
  Etiqueta(FrmParam, QString(), QStringLiteral("T. C.:"), 6300, 560, 500);
  lbldescTC = Etiqueta(FrmParam, QStringLiteral("lbldescTC"), QString(), 7480, 560, 2600);
  Etiqueta(FrmParam, QString(), QStringLiteral("Nro:"), 120, 920, 420)->setToolTip(QStringLiteral("Sucursal"));
  Etiqueta(FrmParam, QString(), QStringLiteral("Período de Cálculo:"), 2640, 920, 1400);
  Etiqueta(FrmParam, QString(), QStringLiteral("Fecha:"), 7600, 920, 560);
  const char* opciones[] = {"Anual", "Trimestral", "Mensual"};
  const int xs[] = {4060, 4900, 6040};
  const int anchos[] = {820, 1120, 980};
  for (int i = 0; i < 3; ++i) {
    OptPeriodo[i] = new QRadioButton(QString::fromLatin1(opciones[i]), FrmParam);
    OptPeriodo[i]->setObjectName(QStringLiteral("OptPeriodo_%1").arg(i));
    OptPeriodo[i]->setEnabled(false);
    EnTwips::Ubicar(OptPeriodo[i], xs[i], 920, anchos[i], kAltoCaja);
  }
  OptPeriodo[0]->setChecked(true);
}

void FrmCalculo_Bienes::ConstruirCabecera() {
  FrmCab = new QGroupBox(this);
  FrmCab->setObjectName(QStringLiteral("FrmCab"));
  EnTwips::Ubicar(FrmCab, 60, kAltoBarra + kAltoParam, kAncho - 120, kAltoCab);
  Etiqueta(FrmCab, QString(), QStringLiteral("Cta. Bien de Uso"), 120, 140, 1260);
  lblCta_Identificacion = Etiqueta(FrmCab, QStringLiteral("lblCta_Identificacion"), QString(), 1400, 140, 1400);
  Etiqueta(FrmCab, QString(), QStringLiteral("Cod. Int."), 2880, 140, 720);
  lblCodigo = Etiqueta(FrmCab, QStringLiteral("lblCodigo"), QString(), 3620, 140, 800);
  Etiqueta(FrmCab, QString(), QStringLiteral("Id M."), 4480, 140, 460);
  lblID = Etiqueta(FrmCab, QStringLiteral("lblID"), QString(), 4960, 140, 500);
  lblDepreciacionAcumulada = Etiqueta(FrmCab, QStringLiteral("lblDepreciacionAcumulada"), QString(), 5520, 140, 1500);
  lblDepreciacion = Etiqueta(FrmCab, QStringLiteral("lblDepreciacion"), QString(), 7080, 140, 1500);
  lblDadoDeBaja = Etiqueta(FrmCab, QStringLiteral("lblDadoDeBaja"), QString(), 120, 420, 1800);
  lblDescripcion = Etiqueta(FrmCab, QStringLiteral("lblDescripcion"), QString(), 1960, 420, 2900);
  lblPlanilla = Etiqueta(FrmCab, QStringLiteral("lblPlanilla"), QString(), 4900, 420, 1650);
  lblPagina = Etiqueta(FrmCab, QStringLiteral("lblPagina"), QString(), 5040, 420, 400);
  lblPagina->hide();
  CmdAnterior = new QPushButton(QStringLiteral("<< &Anterior"), FrmCab);
  CmdAnterior->setObjectName(QStringLiteral("CmdAnterior"));
  EnTwips::Ubicar(CmdAnterior, 6600, 390, 1500, 300);
  CmdSiguiente = new QPushButton(QStringLiteral("&Siguiente >>"), FrmCab);
  CmdSiguiente->setObjectName(QStringLiteral("CmdSiguiente"));
  EnTwips::Ubicar(CmdSiguiente, 8160, 390, 1500, 300);
  connect(CmdAnterior, &QPushButton::clicked, this, [this] {
    Procedimiento(QStringLiteral("CmdAnterior_Click")).Paso([this] { CmdAnterior_Click(); });
  });
  connect(CmdSiguiente, &QPushButton::clicked, this, [this] {
    Procedimiento(QStringLiteral("CmdSiguiente_Click")).Paso([this] { CmdSiguiente_Click(); });
  });
}

void FrmCalculo_Bienes::ConstruirDetalle() {
  FrmDetalle = new QGroupBox(this);
  FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
  FrmDetalle->move(Px(60), Px(kAltoBarra + kAltoParam + kAltoCab));

  const auto& anchos = AnchosColumnas();
  int x = 60;
  auto* grupo = Etiqueta(FrmDetalle, QStringLiteral("lblDepreciaciones"), QStringLiteral("Depreciaciones"), 0, 100,
                         anchos[9] + anchos[10] + anchos[11], 200);
  for (int c = 0; c < static_cast<int>(lblTitulo.size()); ++c) {
    if (c == 9) grupo->move(Px(x), Px(100));
    const bool bajo = c >= 9;  // under the group title
    QLabel* l = Etiqueta(FrmDetalle, QStringLiteral("lblTitulo_%1").arg(c), QString::fromUtf8(kTitulos[c].texto), x,
                         bajo ? 320 : 120, anchos[c], bajo ? 320 : 520);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    if (kTitulos[c].ayuda) l->setToolTip(QString::fromUtf8(kTitulos[c].ayuda));
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    l->setFont(f);
    lblTitulo[c] = l;
    x += anchos[c];
  }
  grupo->setAlignment(Qt::AlignCenter);

  MSFlexGrid1 = new QTableWidget(FrmDetalle);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->move(Px(60), Px(kArribaGrilla));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  MSFlexGrid1->horizontalHeader()->hide();
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 4);
  MSFlexGrid1->installEventFilter(this);
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int filaAnterior, int colAnterior) {
    if (moviendo_ || filaAnterior < 0 || colAnterior < 0) return;
    Procedimiento(QStringLiteral("MSFlexGrid1_LeaveCell")).Paso([&] { MSFlexGrid1_LeaveCell(filaAnterior, colAnterior); });
  });

  TxtEdit = new QLineEdit(FrmDetalle);
  TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
  TxtEdit->setFrame(false);
  TxtEdit->setContextMenuPolicy(Qt::PreventContextMenu);
  TxtEdit->hide();
  TxtEdit->installEventFilter(this);
}

Lbc_Asiento& FrmCalculo_Bienes::Asiento() {
  if (!asiento_) asiento_ = std::make_unique<Lbc_Asiento>();
  return *asiento_;
}

QLineEdit* FrmCalculo_Bienes::Caja(const QString& campo) const {
  const int i = Controles::IndiceCampo(campo, txtFields);
  return i >= 0 ? txtFields[i] : nullptr;
}

QString FrmCalculo_Bienes::Texto(const QString& campo) const {
  QLineEdit* caja = Caja(campo);
  return caja ? caja->text() : QString();
}

void FrmCalculo_Bienes::SetTexto(const QString& campo, const QString& texto) {
  if (QLineEdit* caja = Caja(campo)) caja->setText(texto);
}

void FrmCalculo_Bienes::Habilitar(const QString& campo, bool activo) {
  if (QLineEdit* caja = Caja(campo)) caja->setEnabled(activo);
}

// --- Frame ----------------------------------------------------------------------------------

void FrmCalculo_Bienes::Inicializa() {
  Procedimiento p(QStringLiteral("Inicializa"), PasarPorAlto5);
  p.Paso([this] { Grabando = false; });
  p.Paso([this] { Controles::LimpiarCampos(this, 0, QStringLiteral("TXTFIELDS")); });
  p.Paso([this] {
    for (QLabel* l : {lblCodigo, lblCta_Identificacion, lblDepreciacion, lblDepreciacionAcumulada, lblPlanilla,
                      lbldescTC, LblDescCta, lblDadoDeBaja, lblDescripcion})
      l->clear();
  });
  QString seccion, limpia;
  p.Paso([&] { seccion = gContable().Cfg(QStringLiteral("NOMBRE")); });
  p.Paso([&] {
    limpia = ArchivosIni::LeerValor(ArchivoIni(), seccion, QStringLiteral("LIMPIA TEMPORALES"), QStringLiteral("NO"));
  });
  p.Paso([&] { ArchivosIni::GrabarValor(ArchivoIni(), seccion, QStringLiteral("LIMPIA TEMPORALES"), limpia); });
  p.Paso([&] {
    if (limpia.compare(kSi, Qt::CaseInsensitive) == 0) LimpiaTemporales();
  });
  p.Paso([this] {
    SetTexto(QStringLiteral("tc"), ArchivosIni::LeerValor(ArchivoIni(), KTStuffContable::gSeccionUsuario,
                                                          QStringLiteral("B.U.(TC)"), QString()));
  });
  p.Paso([this] {
    for (const char* campo : {"CUENTADESDE", "CUENTAHASTA", "IdDesde", "IdHasta"})
      Habilitar(QString::fromLatin1(campo), true);
  });
  p.Paso([this] { DetalleOn(false); });
  p.Paso([this] { MsFlex_Inicializa(); });
  p.Paso([this] { DeterminaPeriodo(); });
  p.Paso([this] {
    if (QLineEdit* caja = Caja(QStringLiteral("CUENTADESDE"))) caja->setFocus();
  });
}

void FrmCalculo_Bienes::DetalleOn(bool& activo) {
  UtilTav1->SetHabilitaNuevo(!activo);
  UtilTav1->SetHabilitaGrabar(activo);
  UtilTav1->SetHabilitaCerrar(!activo);
  UtilTav1->SetHabilitaCancelar(true);
  UtilTav1->SetHabilitaReporte(false);
  UtilTav1->SetHabilitaBorrar(false);
  for (QGroupBox* marco : {FrmParam, FrmDetalle, FrmCab}) marco->setEnabled(true);
}

void FrmCalculo_Bienes::LimpiaTemporales() {
  Procedimiento p(QStringLiteral("Limpia_Temporales"));
  QString limpiar;
  p.Paso([&] {
    limpiar = vbrt::Trim(ArchivosIni::LeerValor(ArchivoIni(), KTStuffContable::gSeccionUsuario,
                                                QStringLiteral("LimpiarInis"), QStringLiteral("NO")));
  });
  if (p.Abandonado()) return;
  if (limpiar.compare(kSi, Qt::CaseInsensitive) == 0) {
    // This program's own sheet file goes with the others.
    reserva_.Soltar();
    const QString temp = vbrt::Trim(qEnvironmentVariable("TEMP"));
    const QString programa = KTStuffContable::CarpetaPrograma();
    for (const QString& carpeta : {temp.isEmpty() ? programa : temp, programa}) {
      p.Paso([&] { TemporalesPlanilla::BorrarLibres(carpeta); });
      if (p.Abandonado()) return;
    }
  }
  p.Paso([&] {
    ArchivosIni::GrabarValor(ArchivoIni(), KTStuffContable::gSeccionUsuario, QStringLiteral("LimpiarInis"), limpiar);
  });
}

void FrmCalculo_Bienes::UtilTav1_AccionBarra(const QString& clave) {
  Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
  p.Paso([&] {
    const QString accion = clave.toUpper();
    if (accion == QLatin1String("CERRAR")) {
      close();
    } else if (accion == QLatin1String("CANCELAR") || accion == QLatin1String("NUEVO")) {
      Inicializa();
    } else if (accion == QLatin1String("GRABAR")) {
      GrabarPlanilla();
    } else if (accion == QLatin1String("CONSULTAR")) {
      ConsultaCampo();
    } else if (accion == QLatin1String("PLANILLA")) {
      Listados::MostrarPlanilla(AlmacenBienes::PlanillaCalculos(),
                                QStringLiteral("Planilla de datos de Depreciación de Bienes de Uso"));
    }
  });
}

void FrmCalculo_Bienes::GrabarPlanilla() {
  // One box checked as its confirm key checks it; false when refused.
  auto valida = [this](int i) {
    std::int16_t indice = static_cast<std::int16_t>(i);
    Campo_Valida(indice, txtFields[i]);
    return !HayError;
  };
  PantallaGrabar pantalla;
  pantalla.ValidarCampos = [this, valida, &pantalla] {
    for (int i = 0; i < txtFields.size(); ++i)
      if (!valida(i)) return false;
    pantalla.CantidadPlanillas = Planilla.CantidadPlanillas;
    // The voucher-type check built no sheet: the generation has said that the range
    // holds no asset, and that is the one message.
    return Planilla.CantidadPlanillas > 0 && !Planilla.ArchivoPlanillas.isEmpty();
  };
  pantalla.ValidarCuentaREI = [this, valida] {
    const int i = Controles::IndiceCampo(QStringLiteral("CUENTAREI"), txtFields);
    return i < 0 || valida(i);
  };
  pantalla.LeerCajas = [this] {
    return CajasAsiento{Texto(QStringLiteral("CUENTAREI")), Texto(QStringLiteral("TC")),
                        Texto(QStringLiteral("SUCURSAL")),  Texto(QStringLiteral("NUMERO")),
                        Texto(QStringLiteral("LETRA")),     Texto(QStringLiteral("FECHA"))};
  };
  pantalla.PonerNumero = [this](const QString& numero) { SetTexto(QStringLiteral("NUMERO"), numero); };
  pantalla.CantidadPlanillas = Planilla.CantidadPlanillas;
  // The voucher-type check may build the sheets on the way (GRABAR from Idle): the
  // posting reads the file name as it stands after the checks.
  if (ContabilizacionPlanilla::Grabar(Planilla.ArchivoPlanillas, pantalla, Asiento(), Grabando, HayError))
    Inicializa();
}

void FrmCalculo_Bienes::CmdAnterior_Click() {
  const int pagina = static_cast<int>(vbrt::Val(lblPagina->text()));
  if (pagina - 1 > 0) Cargar_Pagina(QString::number(pagina - 1));
}

void FrmCalculo_Bienes::CmdSiguiente_Click() {
  const int pagina = static_cast<int>(vbrt::Val(lblPagina->text()));
  if (pagina + 1 <= Planilla.CantidadPlanillas) Cargar_Pagina(QString::number(pagina + 1));
}

void FrmCalculo_Bienes::Form_Resize() {
  const int ancho = width() * EnTwips::kPorPixel;
  const int alto = height() * EnTwips::kPorPixel;
  UtilTav1->resize(width(), UtilTav1->height());
  for (QGroupBox* marco : {FrmParam, FrmCab, FrmDetalle}) marco->resize(Px(ancho - 120), marco->height());
  const int altoDetalle = alto - kAltoParam - kAltoCab - kAltoBarra - 400;
  FrmDetalle->resize(FrmDetalle->width(), Px(altoDetalle));
  MSFlexGrid1->resize(Px(ancho - 120 - 50), Px(altoDetalle - 650));
}

void FrmCalculo_Bienes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FrmDetalle) Procedimiento(QStringLiteral("Form_Resize")).Paso([this] { Form_Resize(); });
}

void FrmCalculo_Bienes::closeEvent(QCloseEvent* event) {
  // Sheets built and not posted (perhaps with costs typed) go with the window: the
  // close box asks first, as the other screens' close boxes do.
  QLineEdit* hasta = Caja(QStringLiteral("IdHasta"));
  KTStuffContable::CerrarConElPrograma(*this, event, hasta && !hasta->isEnabled(),
                                       QStringLiteral("¿Está seguro de abandonar la planilla sin realizar los asientos?"),
                                       QStringLiteral("Atención!!!"));
}

// --- Grid ------------------------------------------------------------------------------------

void FrmCalculo_Bienes::MsFlex_Inicializa() {
  TxtEdit->hide();
  moviendo_ = true;
  MSFlexGrid1->clear();
  MSFlexGrid1->setRowCount(0);
  MSFlexGrid1->setColumnCount(PlanillaCalculo::Columnas);
  moviendo_ = false;
  const auto& anchos = AnchosColumnas();
  for (int c = 0; c < PlanillaCalculo::Columnas; ++c) {
    MSFlexGrid1->setColumnWidth(c, Px(anchos[c]));
    MSFlexGrid1->setColumnHidden(c, c >= PlanillaCalculo::ColGrabado);
  }
  AjustarColumnas();
}

void FrmCalculo_Bienes::AjustarColumnas() {
  // The designed widths were measured for another system's fonts: a column is as
  // wide as its longest text at the font in use needs, never narrower than designed.
  const auto& anchos = AnchosColumnas();
  const QFontMetrics medida = MSFlexGrid1->fontMetrics();
  const int margen = 2 * (MSFlexGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid1) + 1) +
                     medida.horizontalAdvance(QLatin1Char('0'));
  int x = MSFlexGrid1->x() + MSFlexGrid1->frameWidth();
  int total = 0;
  for (int c = 0; c < static_cast<int>(lblTitulo.size()); ++c) {
    int ancho = Px(anchos[c]);
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
      if (const QTableWidgetItem* item = MSFlexGrid1->item(r, c))
        ancho = std::max(ancho, medida.horizontalAdvance(item->text()) + margen);
    MSFlexGrid1->setColumnWidth(c, ancho);
    // The titles stand over their columns.
    lblTitulo[c]->setGeometry(x, lblTitulo[c]->y(), ancho, lblTitulo[c]->height());
    x += ancho;
    total += ancho;
  }
  if (QLabel* grupo = FrmDetalle->findChild<QLabel*>(QStringLiteral("lblDepreciaciones"))) {
    const QLabel* primera = lblTitulo[PlanillaCalculo::ColDepEjercicio];
    const QLabel* ultima = lblTitulo[PlanillaCalculo::ColDepAcumulada];
    grupo->setGeometry(primera->x(), grupo->y(), ultima->x() + ultima->width() - primera->x(), grupo->height());
  }
  // The window widens by what the columns need beyond the grid.
  const int necesario = total + 2 * MSFlexGrid1->frameWidth() + MSFlexGrid1->verticalScrollBar()->sizeHint().width();
  const int falta = necesario - MSFlexGrid1->width();
  if (falta > 0) resize(width() + falta, height());
}

void FrmCalculo_Bienes::MostrarPagina() {
  const int cantidad = Planilla.CantidadFilas();
  const int fila = MSFlexGrid1->currentRow(), columna = MSFlexGrid1->currentColumn();
  moviendo_ = true;
  if (MSFlexGrid1->rowCount() != cantidad) {
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setRowCount(cantidad);
  }
  for (int r = 0; r < cantidad; ++r) {
    for (int c = 0; c < PlanillaCalculo::Columnas; ++c) {
      QTableWidgetItem* item = MSFlexGrid1->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        const bool centrada = c == PlanillaCalculo::ColFechaCierre || c == PlanillaCalculo::ColPeriodoCalculo;
        item->setTextAlignment((centrada ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        MSFlexGrid1->setItem(r, c, item);
      }
      item->setText(Planilla.Celda(r, c));
    }
    MSFlexGrid1->setRowHidden(r, Planilla.FilaOculta(r));
  }
  if (fila >= 0 && fila < cantidad) MSFlexGrid1->setCurrentCell(fila, columna);
  moviendo_ = false;
  AjustarColumnas();
  MSFlexGrid1->verticalScrollBar()->setValue(Planilla.FilaSuperior());

  const PlanillaCalculo::Cabecera& cab = Planilla.Encabezado();
  lblCodigo->setText(cab.lblCodigo);
  lblID->setText(cab.lblID);
  lblCta_Identificacion->setText(cab.lblCta_Identificacion);
  lblDepreciacion->setText(cab.lblDepreciacion);
  lblDepreciacionAcumulada->setText(cab.lblDepreciacionAcumulada);
  lblPagina->setText(cab.lblPagina);
  lblPlanilla->setText(cab.lblPlanilla);
  lblDadoDeBaja->setText(cab.lblDadoDeBaja);
  // The sheet file holds codes only; the name comes from the asset register.
  QString nombre;
  Procedimiento(QStringLiteral("Cargar_Pagina")).Paso([&] {
    nombre = GeneracionPlanillas::NombreDelBien(cab.lblCodigo, cab.lblID);
  });
  lblDescripcion->setText(nombre);
  lblDescripcion->setToolTip(nombre);
}

void FrmCalculo_Bienes::Cargar_Pagina(const QString& nroPlanilla) {
  // A clean-up of this program's files may have taken the file away since.
  if (!QFile::exists(Planilla.ArchivoPlanillas)) return;
  Planilla.Cargar_Pagina(nroPlanilla);
  MostrarPagina();
}

// --- Cell editor --------------------------------------------------------------------------------

void FrmCalculo_Bienes::MSFlexGrid1_KeyPress(int& tecla) {
  const int fila = MSFlexGrid1->currentRow();
  if (fila < 0) return;
  const QTableWidgetItem* grabado = MSFlexGrid1->item(fila, PlanillaCalculo::ColGrabado);
  if (grabado && vbrt::Trim(grabado->text()) == QStringLiteral("-1")) return;
  EditarCelda(MSFlexGrid1, TxtEdit, tecla);
}

void FrmCalculo_Bienes::EditarCelda(QTableWidget* grilla, QLineEdit* caja, int tecla) {
  const int fila = grilla->currentRow();
  if (grilla->currentColumn() != PlanillaCalculo::ColCaVc || fila < 0 || grilla->rowCount() != fila + 1) return;
  if (tecla >= 0 && tecla <= 32) {
    const QTableWidgetItem* item = grilla->item(fila, PlanillaCalculo::ColCaVc);
    caja->setText(item ? item->text() : QString());
    caja->setCursorPosition(static_cast<int>(caja->text().size()));
  } else {
    caja->setText(QString(QChar(static_cast<char16_t>(tecla))));
    caja->setCursorPosition(1);
  }
  const QRect celda = grilla->visualRect(grilla->model()->index(fila, PlanillaCalculo::ColCaVc));
  caja->setGeometry(QRect(grilla->viewport()->mapTo(caja->parentWidget(), celda.topLeft()), celda.size()));
  caja->setFont(grilla->font());
  caja->show();
  caja->raise();
  caja->setFocus();
}

void FrmCalculo_Bienes::EnfocarGrilla() {
  MSFlexGrid1->setFocus();
  // Without an active window Qt delivers no focus event: its handling runs here.
  if (!MSFlexGrid1->hasFocus()) MSFlexGrid1_GotFocus();
}

void FrmCalculo_Bienes::EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int /*shift*/) {
  Procedimiento p(QStringLiteral("EditKeyCode"), PasarPorAlto5);
  auto volver = [&] {
    p.Paso([&] { EnfocarGrilla(); });
    p.Paso([] { QCoreApplication::processEvents(); });
  };
  switch (tecla) {
    case kEnter:
      volver();
      p.Paso([&] {
        const int fila = grilla->currentRow(), columna = grilla->currentColumn();
        if (columna == PlanillaCalculo::Columnas - 1) {
          if (fila + 1 < grilla->rowCount()) grilla->setCurrentCell(fila + 1, 1);
        } else {
          grilla->setCurrentCell(fila, columna + 1);
        }
      });
      break;
    case kEscape:
      p.Paso([&] { caja->hide(); });
      p.Paso([&] { EnfocarGrilla(); });
      break;
    case kArriba:
      volver();
      p.Paso([&] {
        if (grilla->currentRow() > 0) grilla->setCurrentCell(grilla->currentRow() - 1, grilla->currentColumn());
      });
      break;
    case kAbajo:
      volver();
      p.Paso([&] {
        if (grilla->currentRow() < grilla->rowCount() - 1)
          grilla->setCurrentCell(grilla->currentRow() + 1, grilla->currentColumn());
      });
      break;
    default:
      break;
  }
}

void FrmCalculo_Bienes::TxtEdit_KeyPress(int& tecla) {
  const QChar c(static_cast<char16_t>(tecla));
  if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
    const QString separador = Controles::SeparadorDecimal();
    tecla = vbrt::Trim(TxtEdit->text()).contains(separador) ? 0 : separador.at(0).unicode();
  } else if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && tecla != 8) {
    tecla = 0;
  }
}

void FrmCalculo_Bienes::MSFlexGrid1_GotFocus() {
  if (TxtEdit->isHidden()) return;
  const int fila = MSFlexGrid1->currentRow();
  const QString texto = TxtEdit->text();
  TxtEdit->hide();
  if (fila < 0 || fila >= Planilla.CantidadFilas()) return;
  const std::optional<QString> importe = CostoTecleado(texto);
  if (!importe) return;
  Planilla.CambiarCostoAjustado(fila, *importe);
  MostrarPagina();
}

std::optional<QString> FrmCalculo_Bienes::CostoTecleado(const QString& texto) {
  // The program's one rule for typed numbers: what it cannot read, or reads two ways,
  // is refused naming the column, and the cell keeps its value.
  if (vbrt::Trim(texto).isEmpty()) return texto;
  const QString rotulo = QString::fromUtf8(kTitulos[PlanillaCalculo::ColCaVc].ayuda);
  const std::optional<Currency> importe =
      Rechazo::LeerNumero(MSFlexGrid1, rotulo, texto, QStringLiteral("Aviso al Operador"));
  if (!importe) return std::nullopt;
  return vbrt::CStr(*importe);
}

void FrmCalculo_Bienes::MSFlexGrid1_LeaveCell(int fila, int columna) {
  if (TxtEdit->isHidden()) return;
  const QString texto = TxtEdit->text();
  TxtEdit->hide();
  if (fila < Planilla.CantidadFilas()) {
    const std::optional<QString> importe = CostoTecleado(texto);
    if (!importe) return;
    Planilla.SetCelda(fila, columna, *importe);
    if (QTableWidgetItem* item = MSFlexGrid1->item(fila, columna)) item->setText(*importe);
  }
}

// --- Keys --------------------------------------------------------------------------------------

bool FrmCalculo_Bienes::eventFilter(QObject* watched, QEvent* event) {
  const int indice = Controles::IndiceDe(watched);
  const bool esCaja = indice >= 0 && indice < txtFields.size() && txtFields[indice] == watched;
  if (event->type() == QEvent::FocusIn) {
    if (esCaja)
      Procedimiento(QStringLiteral("txtfields_GotFocus")).Paso([&] { txtfields_GotFocus(indice); });
    else if (watched == MSFlexGrid1)
      Procedimiento(QStringLiteral("MSFlexGrid1_GotFocus")).Paso([this] { MSFlexGrid1_GotFocus(); });
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* ke = static_cast<QKeyEvent*>(event);
  const QString texto = ke->text();
  const int caracter = texto.size() == 1 ? texto.at(0).unicode() : -1;
  const bool enter = Controles::EsTeclaConfirmar(ke->key());

  if (esCaja) {
    bool consumida = enter;
    Procedimiento(QStringLiteral("txtfields_KeyDown")).Paso([&] {
      txtfields_KeyDown(indice, ke->key(), int(ke->modifiers()));
    });
    if (consumida || caracter < 32 || caracter == 127) return consumida;
    int tecla = caracter;
    Procedimiento(QStringLiteral("txtfields_KeyPress")).Paso([&] { txtfields_KeyPress(indice, tecla); });
    if (tecla == caracter) return false;
    if (tecla > 0) txtFields[indice]->insert(QString(QChar(static_cast<char16_t>(tecla))));
    return true;
  }
  if (watched == TxtEdit) {
    int codigo = enter ? kEnter : 0;
    if (ke->key() == Qt::Key_Escape) codigo = kEscape;
    if (ke->key() == Qt::Key_Up) codigo = kArriba;
    if (ke->key() == Qt::Key_Down) codigo = kAbajo;
    if (codigo) {
      EditKeyCode(MSFlexGrid1, TxtEdit, codigo, int(ke->modifiers()));
      return true;
    }
    if (caracter < 32 && caracter != 8) return false;
    int tecla = caracter;
    Procedimiento(QStringLiteral("TxtEdit_KeyPress")).Paso([&] { TxtEdit_KeyPress(tecla); });
    if (tecla == caracter) return false;
    if (tecla > 0) TxtEdit->insert(QString(QChar(static_cast<char16_t>(tecla))));
    return true;
  }
  if (watched == MSFlexGrid1) {
    if (UtilTav1->ProcesarTecla(ke->key())) return true;
    if (!enter && (caracter < 32 || caracter == 127)) return false;
    int tecla = enter ? kEnter : caracter;
    Procedimiento(QStringLiteral("MSFlexGrid1_KeyPress")).Paso([&] { MSFlexGrid1_KeyPress(tecla); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
