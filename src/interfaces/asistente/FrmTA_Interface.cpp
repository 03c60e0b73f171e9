// The import-mask wizard's frame: the pages, toolbar and buttons put together; the load,
// resets, toolbar actions, page turning and lookups that span every page; each event
// handed to the page of its control; the save's one transaction around every page.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "data/FilaLeida.h"
#include "data/Transaccion.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaCondiciones.h"
#include "interfaces/asistente/PaginaDefinicion.h"
#include "interfaces/asistente/PaginaEquivalencias.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/ado/Connection.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/EventoPantalla.h"
#include "platform/ui/Listados.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using namespace ArmadoAsistente;

namespace {

// The load and the reset pass over a statement that fails with error 5 without a word.
int SinError5(const VbError& error, const QString& rutina) {
  if (error.Number() == 5) return vb::Ignore;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

int SinFilaActual(const VbError& error, const QString& rutina) {
  if (error.Number() == 3021) return vb::Abort;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

}  // namespace

FrmTA_Interface::FrmTA_Interface(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("FrmTA_Interface"));
  CrearControles();
  Form_Load();
}

FrmTA_Interface::~FrmTA_Interface() = default;

QList<PaginaAsistente*> FrmTA_Interface::Paginas() const {
  return {PagDefinicion, PagEstructura, PagBasicos, PagEquivalencias, PagCondiciones};
}

QLineEdit* FrmTA_Interface::CajaEncabezado(int i) const {
  if (i >= 0 && i < PagDefinicion->txtFields.size()) return PagDefinicion->txtFields[i];
  if (i >= PaginaBasicos::kPrimeraCaja && i <= PaginaBasicos::kUltimaCaja) return PagBasicos->Txt(i);
  return nullptr;
}

PaginaAsistente* FrmTA_Interface::PaginaDe(const QWidget* w) const {
  for (PaginaAsistente* p : Paginas())
    if (p == w || p->isAncestorOf(w)) return p;
  return nullptr;
}

// --- Controls ------------------------------------------------------------------------------

void FrmTA_Interface::CrearControles() {
  setWindowTitle(QStringLiteral("Interface de Subdiarios"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 6);

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  // What escapes an action (a listing or a lookup that fails) is reported under the
  // action's name, and the screen stays as it was.
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) {
    Evento(QStringLiteral("UtilTav1_AccionBarra"), [&] { UtilTav1_AccionBarra(clave); });
  });
  principal->addWidget(UtilTav1);

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // The boxes are filled before their page is first shown; the pages are built first.
  PagDefinicion = new PaginaDefinicion(*this);
  PagEstructura = new PaginaEstructura(*this);
  PagBasicos = new PaginaBasicos(*this);
  PagEquivalencias = new PaginaEquivalencias(*this);
  PagCondiciones = new PaginaCondiciones(*this);
  for (PaginaAsistente* p : Paginas()) SSTab1->addTab(p, QString::number(SSTab1->count() + 1));
  auto* medio = new QHBoxLayout;
  medio->setContentsMargins(6, 0, 6, 0);
  medio->addWidget(SSTab1);
  principal->addLayout(medio, 1);
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });

  auto* abajo = new QHBoxLayout;
  abajo->setContentsMargins(6, 0, 6, 0);
  CmdAnterior = Boton(QStringLiteral("<< An&terior   "), QStringLiteral("CmdAnterior"), this);
  CmdSiguiente = Boton(QStringLiteral("  &Siguiente >>"), QStringLiteral("CmdSiguiente"), this);
  CmdTerminar = Boton(QStringLiteral("Ter&minar"), QStringLiteral("CmdTerminar"), this);
  CmdAnterior->setEnabled(false);
  CmdTerminar->setEnabled(false);
  abajo->addStretch();
  abajo->addWidget(CmdAnterior);
  abajo->addWidget(CmdSiguiente);
  abajo->addWidget(CmdTerminar);
  principal->addLayout(abajo);
  connect(CmdAnterior, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdAnterior_Click"), [this] { CmdAnterior_Click(); }); });
  connect(CmdSiguiente, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdSiguiente_Click"), [this] { CmdSiguiente_Click(); }); });
  connect(CmdTerminar, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdTerminar_Click"), [this] { CmdTerminar_Click(); }); });

  OrdenarTabulacion();

  // The screen sees every key before its controls (the toolbar's shortcuts).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The function keys whatever has the focus, a list's drop-down or a control made
  // later included; Enter presses a focused button; a filled box is taken whole.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
  SeleccionAlEnfocar::Instalar(this);
}

void FrmTA_Interface::OrdenarTabulacion() {
  // The boxes are numbered as their arrays are, header boxes first: Enter follows the
  // numbers. Each array starts past the last number of the one before: a shared number
  // would put the next array's first box before this one's last, and Enter would leave
  // the grid a box early.
  Controles::ControlArray txtFields = PagDefinicion->txtFields + PagBasicos->Cajas();
  int contador = 0;
  for (const Controles::ControlArray* a : {&txtFields, &PagEstructura->brwtxt, &PagEquivalencias->EquivTxt,
                                           &PagEquivalencias->EquivTxtCta, &PagCondiciones->brwtxtCond}) {
    Controles::OrdenTabulacion(*a, contador);
    contador += static_cast<int>(a->size());
  }
  // A list laid over a box stands in for the box and is reached through it: Tab never
  // lands on one by itself.
  for (PaginaAsistente* p : Paginas())
    for (QComboBox* l : p->ListasSuperpuestas()) l->setFocusPolicy(Qt::ClickFocus);
  // Each page's other controls come after its boxes, and the wizard's buttons after
  // every page, so that Tab from the last control of any page reaches "  Siguiente >>"
  // and "Terminar".
  QList<QWidget*> orden;
  // The header boxes' pages first, as the boxes are numbered.
  for (PaginaAsistente* p :
       QList<PaginaAsistente*>{PagDefinicion, PagBasicos, PagEstructura, PagEquivalencias, PagCondiciones})
    orden << p->OrdenTabulacion();
  orden << CmdAnterior << CmdSiguiente << CmdTerminar;
  for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

// --- Load and unload --------------------------------------------------------------------------

void FrmTA_Interface::Form_Load() {
  Procedimiento p(QStringLiteral("load"), SinError5);
  p.Paso([this] {
    Utilidades::CentrarFormulario(this, false);
    KTStuffContable::PrepararFormulario(this);
  });
  p.Paso([this] { PagBasicos->chkNroComprobante_Click(); });
  p.Paso([this] {
    for (PaginaAsistente* pagina : Paginas())
      for (GrillaPaginada* g : pagina->Grillas()) g->CmdRetPag->setEnabled(false);
  });
  p.Paso([this] { NombreTabla = QStringLiteral("TA_INTERFACES"); });
  p.Paso([this] {
    Controles::PrepararCampos(PagDefinicion->txtFields + PagBasicos->Cajas(), NombreTabla, gDB().gCnn);
  });
  p.Paso([this] { Inicializa(); });
  p.Paso([this] {
    for (PaginaAsistente* pagina : Paginas())
      for (GrillaPaginada* g : pagina->Grillas()) g->MostrarPagina();
  });
  p.Paso([this] { Enfocar(CajaEncabezado(0)); });
}

void FrmTA_Interface::Form_Unload(bool& /*Cancel*/) {
  hide();
  KTStuffContable::TerminarPrograma(0);
}

void FrmTA_Interface::closeEvent(QCloseEvent* event) {
  // The close box drops the typed interface just as Cerrar does: asked the same.
  if (!AbandonarDefinicion()) {
    event->ignore();
    return;
  }
  bool cancel = false;
  Form_Unload(cancel);
  event->accept();
}

bool FrmTA_Interface::AbandonarDefinicion() {
  return Abandonar(QStringLiteral("Esta seguro de Cancelar el proceso???"), QStringLiteral("Atención!"),
                   vb::YesNo + vb::Exclamation + vb::Destructiva);
}

// --- Resets ----------------------------------------------------------------------------------

void FrmTA_Interface::Inicializa() {
  cargaIncompleta_ = false;
  Procedimiento p(QString(), SinError5);
  p.Paso([this] { Modo = ModoEdicion::Ninguno; });
  p.Paso([this] {
    DetalleOn(false);
    CampoActual = CampoActualBrw = -2;
  });
  for (PaginaAsistente* pagina : Paginas()) p.Paso([pagina] { pagina->Reiniciar(); });
  p.Paso([this] {
    Controles::LimpiarCampos(this, 0, QStringLiteral("txtfields"));
    InicializaDetalle();
  });
  p.Paso([this] { SSTab1->setCurrentIndex(0); });
  p.Paso([this] { DetalleOn(false); });
  p.Paso([this] { Enfocar(CajaEncabezado(0)); });
}

void FrmTA_Interface::InicializaDetalle() {
  for (PaginaAsistente* pagina : Paginas()) Seguir([pagina] { pagina->LimpiarDetalle(); });
  Seguir([this] { Enfocar(CajaEncabezado(0)); });
}

void FrmTA_Interface::DetalleOn(bool Enabled) {
  UtilTav1->SetHabilitaReporte(false);
  for (int i = 0; i <= kUltimaCajaEncabezado; ++i) CajaEncabezado(i)->setEnabled(true);
  UtilTav1->SetHabilitaNuevo(!Enabled);
  UtilTav1->SetHabilitaGrabar(Enabled);
  UtilTav1->SetHabilitaBorrar(Enabled);
  UtilTav1->SetHabilitaCancelar(Enabled);
  UtilTav1->SetHabilitaCerrar(!Enabled);
}

// --- Toolbar -------------------------------------------------------------------------------

void FrmTA_Interface::UtilTav1_AccionBarra(const QString& Clave) {
  const QString clave = Clave.toUpper();
  auto guardar = [this] {
    Actualizar_Datos();
    return !HayError;
  };
  if (clave == QLatin1String("NUEVO")) {
    Inicializa();
    Modo = ModoEdicion::Alta;
    DetalleOn(false);
  } else if ((clave == QLatin1String("BORRAR") || clave == QLatin1String("GRABAR")) && cargaIncompleta_) {
    // A definition whose load was left unfinished would be written as the part it got.
    MsgBox(QStringLiteral("La definición no se cargó completa: no se graba ni se borra. Cancele y ábrala de nuevo."),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
  } else if (clave == QLatin1String("BORRAR")) {
    // A removal that did not stand leaves the definition on the screen.
    if (!Borrar(guardar, true)) return;
    DatosCargados = false;
    Inicializa();
    Modo = ModoEdicion::Alta;
    DetalleOn(false);
    // The screen is empty again: the next key is a definition's name.
    Enfocar(CajaEncabezado(0));
  } else if (clave == QLatin1String("GRABAR")) {
    // A grid value that its own box refuses is never saved. A failed save keeps the
    // definition's mode with what was typed, and only what reached the database may be
    // left without asking: a refused or failed save leaves the work still to be saved.
    if (Grabar([this] { return DefinicionValida(); }, guardar)) Modo = ModoEdicion::Alta;
  } else if (clave == QLatin1String("PLANILLA")) {
    Listados::MostrarPlanilla(AlmacenInterfaz::PlanillaDefiniciones(), QStringLiteral("INTERFACES"));
  } else if (clave == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (clave == QLatin1String("CERRAR")) {
    if (!AbandonarDefinicion()) return;
    close();
  } else if (clave == QLatin1String("CANCELAR")) {
    if (!AbandonarDefinicion()) return;
    Inicializa();
    Enfocar(CajaEncabezado(0));
  }
}

// --- Pages ----------------------------------------------------------------------------------

void FrmTA_Interface::CmdSiguiente_Click() {
  const int actual = SSTab1->currentIndex();
  if (ValidaTab(actual)) SSTab1->setCurrentIndex(actual + 1);
}

void FrmTA_Interface::CmdAnterior_Click() {
  if (SSTab1->tabText(SSTab1->currentIndex()) != QLatin1String("1"))
    SSTab1->setCurrentIndex(SSTab1->currentIndex() - 1);
}

void FrmTA_Interface::CmdTerminar_Click() { UtilTav1_AccionBarra(QStringLiteral("GRABAR")); }

void FrmTA_Interface::SSTab1_Click() {
  const int tab = SSTab1->currentIndex();
  Seguir([&] { CmdSiguiente->setEnabled(tab != 4); });
  Seguir([&] { CmdAnterior->setEnabled(tab != 0); });
  Seguir([&] {
    if (tab >= 1 && tab <= 3) CmdTerminar->setEnabled(false);
    if (tab == 4) CmdTerminar->setEnabled(true);
  });
  Seguir([&] {
    if (tab >= 0 && tab < Paginas().size()) Paginas()[tab]->AlMostrar();
  });
}

bool FrmTA_Interface::ValidaTab(int QueTab) {
  if (QueTab < 0 || QueTab >= Paginas().size()) return !HayError;
  Grabando = true;
  const bool dejar = Paginas()[QueTab]->PuedeDejarse();
  Grabando = false;
  return dejar;
}

// --- Lookups --------------------------------------------------------------------------------

void FrmTA_Interface::ConsultaCampo() {
  if (CampoActual != -2) {
    if (PaginaAsistente* p = PaginaDe(CajaEncabezado(CampoActual))) p->Consultar();
  } else if (CampoActualBrw != -2) {
    PagEstructura->Consultar();
  } else if (CampoActualEquiv != -2 || CampoActualEquivCta != -2) {
    PagEquivalencias->Consultar();
  } else if (CampoActualCond != -2) {
    PagCondiciones->Consultar();
  }
}

void FrmTA_Interface::MarcarActual(const GrillaPaginada* grilla, int Index) {
  auto indice = [&](const GrillaPaginada& g) { return grilla == &g ? std::int16_t(Index) : std::int16_t(-2); };
  CampoActual = -2;
  CampoActualBrw = indice(PagEstructura->Estructura);
  CampoActualEquiv = indice(PagEquivalencias->EquivTC);
  CampoActualEquivCta = indice(PagEquivalencias->EquivCta);
  CampoActualCond = indice(PagCondiciones->Condiciones);
}

// --- Events ---------------------------------------------------------------------------------

bool FrmTA_Interface::Form_KeyDown(int KeyCode, int /*Shift*/) { return UtilTav1->ProcesarTecla(KeyCode); }

void FrmTA_Interface::Enfocar(QWidget* w) {
  if (w && w->isEnabled()) w->setFocus();
}

bool FrmTA_Interface::EsListaSuperpuesta(const QObject* w) const {
  for (PaginaAsistente* p : Paginas())
    for (QComboBox* l : p->ListasSuperpuestas())
      if (l == w) return true;
  return false;
}

bool FrmTA_Interface::eventFilter(QObject* watched, QEvent* event) {
  // A handler's failure is reported under the control's name; the event then goes on
  // to the control as if unhandled.
  bool tomado = false;
  Evento(watched->objectName(), [&] {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return;
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      if ((tomado = Form_KeyDown(ke->key(), int(ke->modifiers())))) return;
    }
    if (PaginaAsistente* p = PaginaDe(w)) tomado = p->Filtrar(w, event);
  });
  return tomado || QWidget::eventFilter(watched, event);
}

// --- Checks ----------------------------------------------------------------------------------

void FrmTA_Interface::Campo_Valida(QLineEdit* Control, int Index, bool ConMensaje) {
  HayError = false;
  if (!Control) return;
  if (PaginaAsistente* p = PaginaDe(Control)) p->Validar(Control, Index, ConMensaje);
}

bool FrmTA_Interface::Datos_Validos() {
  HayError = false;
  return PagDefinicion->ValidaParaGrabar() && PagBasicos->ValidaParaGrabar();
}

bool FrmTA_Interface::DefinicionValida() {
  return Datos_Validos() && PagEstructura->ValidaParaGrabar() && PagEquivalencias->ValidaParaGrabar() &&
         PagCondiciones->ValidaParaGrabar();
}

// --- Load ------------------------------------------------------------------------------------

QString FrmTA_Interface::NombreDefinicion() const { return CajaEncabezado(0)->text().trimmed(); }

void FrmTA_Interface::NombreConfirmado(bool hallada) {
  cargaIncompleta_ = false;
  CargarClave(
      hallada,
      [this] {
        InicializaDetalle();
        Asignar_Datos();
        return true;
      },
      [this] {
        InicializaDetalle();
        return true;
      });
}

void FrmTA_Interface::Asignar_Datos() {
  Procedimiento p(QStringLiteral("Asignar_Datos"), SinFilaActual);
  p.Paso([this] {
    Modo = ModoEdicion::Modificacion;
    Cargar_Interface();
  });
  cargaIncompleta_ = cargaIncompleta_ || p.HuboError();
}

void FrmTA_Interface::Cargar_Interface() {
  Procedimiento p(QStringLiteral("Cargar_Interface"));
  const QString nombre = NombreDefinicion();
  std::optional<FilaLeida> definicion;
  p.Paso([&] { definicion = AlmacenInterfaz::LeerDefinicion(NombreTabla, nombre); });
  cargaIncompleta_ = p.Abandonado() || p.HuboError();
  if (p.Abandonado()) return;
  if (definicion) {
    for (PaginaAsistente* pagina : Paginas()) pagina->Cargar(p, *definicion, nombre);
    for (PaginaAsistente* pagina : Paginas()) pagina->TrasCargar(p);
  }
  if (!p.Abandonado()) DetalleOn(false);
  cargaIncompleta_ = p.Abandonado() || p.HuboError();
}

// --- Save ------------------------------------------------------------------------------------

bool FrmTA_Interface::DefinicionConOcultas(const QString& nombre) const {
  for (const PaginaAsistente* pagina : Paginas())
    if (pagina->FilasOcultas(nombre) > 0) return true;
  return false;
}

void FrmTA_Interface::Actualizar_Datos() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  HayError = false;
  Utilidades::RelojDeArena(true);
  const QString nombre = NombreDefinicion();
  bool grabado = false;
  bool ocultas = false;
  // Every page writes inside the one transaction: a definition is stored whole, or
  // nothing of it is.
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    // A definition that holds accounts the user's chart hides is not his to delete:
    // it is refused whole, naming nothing hidden. A save keeps those rows.
    if (EsBaja()) t->Paso(p, [&] { ocultas = DefinicionConOcultas(nombre); });
    if (ocultas) t->Fallar();
    if (EsModificacion() || EsBaja()) {
      // A definition is replaced whole: its stored rows go first, the header last.
      QList<PaginaAsistente*> paginas = Paginas();
      std::reverse(paginas.begin(), paginas.end());
      for (PaginaAsistente* pagina : paginas) pagina->BorrarDetalle(*t, p, nombre);
      t->Paso(p, [&] { AlmacenInterfaz::BorrarDefinicion(NombreTabla, nombre); });
    }
    if (!EsBaja()) {
      FilaEncabezado encabezado;
      for (PaginaAsistente* pagina : Paginas()) pagina->PonerEncabezado(encabezado);
      t->Paso(p, [&] { encabezado.Agregar(NombreTabla); });
      for (PaginaAsistente* pagina : Paginas()) pagina->GrabarDetalle(*t, p, nombre);
    }
    grabado = t->Confirmar();
  }
  Utilidades::RelojDeArena(false);
  if (!grabado) {
    // Nothing was written; the boxes and the grids keep what the user typed.
    HayError = true;
    // A deletion that did not happen leaves the stored definition on the screen, to be
    // saved or deleted again.
    if (EsBaja()) Modo = ModoEdicion::Modificacion;
    if (ocultas)
      MsgBox(QStringLiteral("La interface contiene cuentas que su usuario no puede ver y no puede eliminarse."),
             vb::Exclamation, QStringLiteral("Atención!"));
    else
      Transaccion::AvisarNadaGrabado(windowTitle());
    return;
  }
  if (EsBaja()) return;
  Inicializa();
  DetalleOn(false);
}
