// The projection screen: its modules, construction, header boxes, load, resize and
// close, modes and toolbar. Its controls are built in frm_VelmarPArmado.cpp, its keys
// and mouse answered in frm_VelmarPTeclado.cpp, the header boxes checked in
// frm_VelmarPChequeos.cpp and the grid and its cell editor kept in frm_VelmarPGrilla.cpp.
#include "velmar/projection/frm_VelmarP.h"
#include "platform/util/EstadoPrograma.h"

#include "velmar/projection/ModulosProyeccion.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>

using namespace GrillaProyeccion;

frm_VelmarP::Operaciones& frm_VelmarP::Modulos() {
  static Operaciones ops;
  static const bool unido = EstadoPrograma::Unir([] { ops = Operaciones{}; });
  (void)unido;
  return ops;
}

frm_VelmarP::frm_VelmarP(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("frm_VelmarP"));
  setWindowTitle(QStringLiteral("Velmar Proyectado"));
  resize(Twips(8200), Twips(5400));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  UtilTav1->setGeometry(0, 0, Twips(8055), Twips(855));
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  CrearDatosPrincipales();
  CrearBarrasDetalle();
  CrearGrilla();
  CrearMenusCalculo();

  setWindowState(windowState() | Qt::WindowMaximized);
  // The build, the structure operations, the saved projections and the export.
  InstalarModulosProyeccion();
  Form_Load();
  // The toolbar's function keys whatever control holds the focus; a box the screen
  // moves the focus to has its text selected, so typing replaces it.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

// Qt hides a window's children from its own destructor, once this part of the screen is
// gone; the grid scrolls as it hides and its scroll bars call back into the screen. Hidden
// here, while the screen is whole, the window is already hidden by then.
frm_VelmarP::~frm_VelmarP() { hide(); }

// --- Header boxes -------------------------------------------------------------------------

int frm_VelmarP::IndiceNombre() const { return Controles::IndiceCampo(QStringLiteral("VelmProyectado"), txtfields); }
int frm_VelmarP::IndiceCodigo() const { return Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields); }
int frm_VelmarP::IndicePeriodoFin() const { return Controles::IndiceCampo(QStringLiteral("PERIODO_FIN"), txtfields); }
QLineEdit* frm_VelmarP::CajaNombre() const { return txtfields.value(IndiceNombre()); }
QLineEdit* frm_VelmarP::CajaCodigo() const { return txtfields.value(IndiceCodigo()); }
QLineEdit* frm_VelmarP::CajaPeriodoFin() const { return txtfields.value(IndicePeriodoFin()); }

// --- Load, resize, unload -------------------------------------------------------------------

void frm_VelmarP::Form_Load() {
  // The screen may be the program's main window: its load opens the session.
  KTStuffContable::IniciarSesion();
  try {
    // The code box holds what a definition code may hold.
    CajaCodigo()->setMaxLength(AlmacenVelmar::LargosColumnas().codigo);
  } catch (...) {
    // Without the width the box keeps its own.
    ErrorIgnorado(Q_FUNC_INFO);
  }
  Utilidades::CentrarFormulario(this);
  KTStuffContable::PrepararFormulario(this);
  Inicializa();
  MSFlexGrid1->horizontalHeader()->setSectionsMovable(false);
}

void frm_VelmarP::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frm_VelmarP::Form_Resize() {
  const int W = width();
  const int H = height();
  const int margen = Twips(120);
  // Each step on its own: a size that comes out negative in a small window is skipped.
  auto paso = [](int valor, const std::function<void(int)>& aplicar) {
    if (valor >= 0) aplicar(valor);
  };
  paso(W - margen, [this](int v) { UtilTav1->resize(v, UtilTav1->height()); });
  paso(W - margen, [this](int v) { FrmPrincipal->resize(v, FrmPrincipal->height()); });
  paso(W - margen, [this](int v) { FrmDetalle->resize(v, FrmDetalle->height()); });
  paso(H - (UtilTav1->height() + FrmPrincipal->height() + Twips(240)),
       [this](int v) { FrmDetalle->resize(FrmDetalle->width(), v); });
  paso(FrmDetalle->height() - Twips(960), [this](int v) { MSFlexGrid1->resize(MSFlexGrid1->width(), v); });
  paso(FrmDetalle->width() - Twips(240), [this](int v) { MSFlexGrid1->resize(v, MSFlexGrid1->height()); });
  paso(W - Toolbar2->width() - Twips(240), [this](int v) { Toolbar2->move(v, Toolbar2->y()); });
}

void frm_VelmarP::closeEvent(QCloseEvent* event) {
  // The close box drops the typed projection just as Cancelar does: asked the same.
  if (!PuedeAbandonar(QStringLiteral("¿Está seguro de abandonar la carga de datos?"), QStringLiteral("Atención!!!"))) {
    event->ignore();
    return;
  }
  Procedimiento p(QStringLiteral("unload"));
  p.Paso([] { KTStuffContable::TerminarPrograma(); });
  event->accept();
}

// --- Modes ------------------------------------------------------------------------------------------

void frm_VelmarP::Inicializa() {
  Procedimiento p(QStringLiteral("Inicializa"));
  p.Paso([&] {
    Modo = ModoEdicion::Ninguno;
    Grabando = false;
  });
  p.Paso([&] { Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields")); });
  p.Paso([&] { DetalleOn(false); });
  p.Paso([&] {
    MSFlexGrid1->setColumnCount(kColumnasIniciales);
    MSFlexGrid1->setRowCount(kFilasIniciales);
    MsFlex_Inicializa();
  });
  p.Paso([&] {
    if (QLineEdit* nombre = CajaNombre()) nombre->setFocus();
  });
}

void frm_VelmarP::DetalleOn(bool on) {
  for (QLineEdit* box : txtfields) box->setEnabled(on);
  if (on) {
    UtilTav1->SetHabilitaNuevo(false);
    UtilTav1->SetHabilitaBorrar(EsModificacion());
    UtilTav1->SetHabilitaGrabar(true);
    UtilTav1->SetHabilitaCerrar(false);
    UtilTav1->SetHabilitaCancelar(true);
  } else {
    if (QLineEdit* nombre = CajaNombre()) nombre->setEnabled(true);
    UtilTav1->SetHabilitaNuevo(true);
    UtilTav1->SetHabilitaBorrar(false);
    UtilTav1->SetHabilitaGrabar(false);
    UtilTav1->SetHabilitaCerrar(true);
    UtilTav1->SetHabilitaCancelar(false);
  }
  UtilTav1->SetHabilitaPlanilla(false);
  UtilTav1->SetHabilitaReporte(false);
  if (QLineEdit* codigo = CajaCodigo()) codigo->setEnabled(EsAlta());
  if (QLineEdit* fin = CajaPeriodoFin()) fin->setEnabled(EsAlta());
  if (EsAlta()) {
    if (QLineEdit* codigo = CajaCodigo()) codigo->setFocus();
  }
  FrmDetalle->setEnabled(on);
}

// --- Toolbar ------------------------------------------------------------------------------------------

bool frm_VelmarP::Grabado() {
  if (Modulos().Actualizar_Datos) Modulos().Actualizar_Datos(*this);
  return !HayError;
}

void frm_VelmarP::UtilTav1_AccionBarra(const QString& clave) {
  const QString k = vbrt::UCase(clave);
  if (k == QLatin1String("CERRAR")) {
    close();
  } else if (k == QLatin1String("GRABAR") && !EdicionConfirmada()) {
    // The amount typed in the open cell is saved with the rest, or refused before.
  } else if (BotonDeEdicion(k, [this] { return Datos_Validos(); }, [this] { return Grabado(); },
                            [this] { Inicializa(); })) {
  } else if (k == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (k == QLatin1String("BORRAR")) {
    // The projection stays counted as loaded: only a save or a cancel drops that.
    if (Borrar([this] { return Grabado(); }, false)) Inicializa();
  } else if (k == QLatin1String("PLANILLA")) {
    Listados::MostrarPlanilla(QStringLiteral("MA_VELMAR"), QStringLiteral("VELMAR"));
  }
  // "REPORTE" and any other key: nothing.
}
