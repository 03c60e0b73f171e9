// The account-import mask screen: its pages in the tab control, its states, toolbar,
// wizard steps, and the load and save of a mask through its pages. Each page's
// controls, events and checks are the page's own (PaginaImportacion and its kinds); the
// rules are in ChequeosMascara, storage in MascaraImportacion.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "interfaces/MascaraImportacion.h"
#include "interfaces/PaginaImportacionDatos.h"
#include "interfaces/PaginaImportacionDefinicion.h"
#include "interfaces/PaginaImportacionEstructura.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ImportacionCuentas;
using namespace MascaraImportacion;

FrmTA_Importacion::FrmTA_Importacion(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("FrmTA_Importacion"));
  setWindowTitle(kTitulo);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setFixedSize(EnTwips::APixeles(8400), EnTwips::APixeles(6300));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, 0, 0, 8400, 975);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  ArmarPaginas();

  CmdAnterior = PaginaImportacion::Boton(this, QStringLiteral("CmdAnterior"), QStringLiteral("<< An&terior   "), 3660,
                                         5730, 1500);
  CmdSiguiente = PaginaImportacion::Boton(this, QStringLiteral("CmdSiguiente"), QStringLiteral("  &Siguiente >>"),
                                          5220, 5730, 1500);
  CmdTerminar =
      PaginaImportacion::Boton(this, QStringLiteral("CmdTerminar"), QStringLiteral("Ter&minar"), 6780, 5730, 1500);
  CmdAnterior->setEnabled(false);
  CmdTerminar->setEnabled(false);
  connect(CmdSiguiente, &QPushButton::clicked, this, [this] { CmdSiguiente_Click(); });
  connect(CmdAnterior, &QPushButton::clicked, this, [this] { CmdAnterior_Click(); });
  connect(CmdTerminar, &QPushButton::clicked, this, [this] { UtilTav1_AccionBarra(QStringLiteral("GRABAR")); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });

  // Key preview: every key reaches the toolbar first, for its shortcuts.
  TeclasPantalla::Instalar(this, {}, [this](int k) { return UtilTav1->ProcesarTecla(k); });
  SeleccionAlEnfocar::Instalar(this);
  Form_Load();
}

FrmTA_Importacion::~FrmTA_Importacion() {
  // The boxes' own focus changes while the window goes must not reach the checks.
  for (PaginaImportacion* pagina : Paginas()) pagina->DejarDeVigilar();
}

QList<PaginaImportacion*> FrmTA_Importacion::Paginas() const { return {PagDefinicion, PagEstructura, PagDatos}; }

void FrmTA_Importacion::ArmarPaginas() {
  // Every box is made here, in the order of the tab numbering, before the pages take
  // theirs: the window's focus chain then follows that order.
  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 7);
  const Controles::ControlArray brwtxt = Controles::CrearArreglo(this, QStringLiteral("brwtxt"), 12);
  const Controles::ControlArray equivTxt = Controles::CrearArreglo(this, QStringLiteral("EquivTxt"), 9);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  EnTwips::Ubicar(SSTab1, 60, 1020, 8280, 4560);
  PagDefinicion = new PaginaImportacionDefinicion(*this);
  PagEstructura = new PaginaImportacionEstructura(*this, brwtxt);
  PagDatos = new PaginaImportacionDatos(*this, equivTxt);
  int numero = 0;
  for (PaginaImportacion* pagina : Paginas()) SSTab1->addTab(pagina, QString::number(++numero));
  for (PaginaImportacion* pagina : Paginas()) pagina->Armar();
  int ancho = SSTab1->width();
  for (PaginaImportacion* pagina : Paginas()) {
    pagina->resize(SSTab1->width() - 8, SSTab1->height() - 40);
    PaginaImportacion::AjustarAlTexto(pagina);
    ancho = qMax(ancho, pagina->width() + 8);
  }
  PagDefinicion->AlinearColumna();
  ancho = qMax(ancho, PagDefinicion->width() + 8);
  if (ancho > SSTab1->width()) {
    SSTab1->resize(ancho, SSTab1->height());
    setFixedSize(qMax(width(), SSTab1->geometry().right() + 8), height());
  }
}

void FrmTA_Importacion::Form_Load() {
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
    for (const Controles::ControlArray* a : {&txtFields, &PagEstructura->brwtxt, &PagDatos->EquivTxt}) {
      Controles::OrdenTabulacion(*a, orden);
      orden += static_cast<int>(a->size());
    }
  });
  p.Paso([this] {
    Inicializa();
    for (PaginaImportacion* pagina : Paginas())
      if (pagina->Grilla()) pagina->Grilla()->MostrarPagina();
  });
}

void FrmTA_Importacion::closeEvent(QCloseEvent* event) {
  // A mask open for editing (Cerrar is off then) is not dropped by the close box unasked.
  KTStuffContable::CerrarConElPrograma(*this, event, UtilTav1->Boton(QStringLiteral("GRABAR"))->isEnabled(),
                                       PreguntaAbandonar(), QStringLiteral("Atención!!!"));
}

// --- States --------------------------------------------------------------------------------

void FrmTA_Importacion::Inicializa() {
  Modo = ModoEdicion::Ninguno;
  for (PaginaImportacion* pagina : Paginas()) pagina->Reiniciar();
  DetalleOn(false);
  CampoActualEstructura = -2;
  CampoActual = -2;
  Controles::LimpiarCampos(this, 0, QStringLiteral("txtfields"));
  InicializaDetalle();
  // The grids show their first page again, so labels and buttons match the pages.
  for (PaginaImportacion* pagina : Paginas()) pagina->RedibujarGrilla();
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
  for (QLineEdit* caja : txtFields) caja->setEnabled(caja != txtFields[2] || PagDefinicion->OtroSeparador());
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
      DatosCargados = false;
      Inicializa();
      Modo = ModoEdicion::Alta;
      DetalleOn(false);
      // The screen is empty again: the next key is a mask's name.
      txtFields[0]->setFocus();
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
      // A mask open for editing is not dropped unasked, as the close box asks.
      if (!Abandonar(PreguntaAbandonar(), QStringLiteral("Atención!!!"))) return;
      Inicializa();
      txtFields[0]->setFocus();
    }
  });
  Grabando = false;
}

void FrmTA_Importacion::ConsultaCampo() {
  Procedimiento p(QStringLiteral("ConsultaCampo"));
  p.Paso([this] {
    for (PaginaImportacion* pagina : Paginas())
      if (pagina->Consultar()) return;
  });
}

// --- Wizard --------------------------------------------------------------------------------

void FrmTA_Importacion::SSTab1_Click(int tab) {
  Intentar(kSoloPantalla, [&] { CmdSiguiente->setEnabled(tab < 2); });
  Intentar(kSoloPantalla, [&] { CmdAnterior->setEnabled(tab > 0); });
  if (tab > 0) Intentar(kSoloPantalla, [&] { CmdTerminar->setEnabled(tab == 2); });
  Intentar(kSoloPantalla, [&] { Paginas()[qBound(0, tab, 2)]->AlMostrar(); });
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
  const bool puede = Tab >= 0 && Tab < 3 ? Paginas()[Tab]->PuedeDejarse() : !HayError;
  Grabando = false;
  return puede;
}

// --- Checks --------------------------------------------------------------------------------

void FrmTA_Importacion::Campo_Valida(QLineEdit* Control, int Index, bool Confirmar) {
  HayError = false;
  QString mensaje;
  PaginaImportacion* suya = nullptr;
  for (PaginaImportacion* pagina : Paginas())
    if (pagina->isAncestorOf(Control)) {
      suya = pagina;
      mensaje = pagina->Validar(Control, Index);
    }
  if (mensaje.isEmpty()) return;
  HayError = true;
  if (!Confirmar) return;
  // The save checks every page's boxes wherever the user stands: the refused box is
  // shown on its own page, named under the message, and takes the focus there.
  if (suya && SSTab1->currentWidget() != suya) SSTab1->setCurrentWidget(suya);
  Rechazo::Rechazar(Control, mensaje, vb::Exclamation + vb::OKOnly, QStringLiteral("Aviso al Operador"));
  // Turning the page may have checked the box left behind; this refusal stands.
  HayError = true;
}

bool FrmTA_Importacion::Datos_Validos() {
  return ValidarEnOrden(txtFields.size(), [this](int i) {
    if (!txtFields[i]->isHidden()) Campo_Valida(txtFields[i], i, true);
  });
}

bool FrmTA_Importacion::Grillas_Validas() {
  for (PaginaImportacion* pagina : Paginas())
    if (pagina->Grilla() && !pagina->FilasValidas()) return false;
  return true;
}

// --- Load and save -------------------------------------------------------------------------

void FrmTA_Importacion::ConfirmarNombre(const QString& nombre) {
  // A name whose lookup failed is taken neither as new nor as stored.
  bool fallo = false;
  const bool existe = MascaraImportacion::Existe(gDB().gCnn, nombre, &fallo);
  if (fallo) return ClaveNoLeida(txtFields[0], [this] { Inicializa(); });
  CargarClave(
      existe,
      [this] {
        Cargar_MascaraImportacion();
        return true;
      },
      [this] {
        InicializaDetalle();
        return true;
      });
}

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
    // A removal that did not happen leaves the stored mask on the screen, to be saved
    // or removed again.
    if (!hecho) Modo = ModoEdicion::Modificacion;
  } else {
    // One save of what every page puts in: the mask is written whole or not at all.
    Cabecera c;
    for (const PaginaImportacion* pagina : Paginas()) pagina->Poner(c);
    hecho = MascaraImportacion::Grabar(gDB().gCnn, c, PagEstructura->Estructura, PagDatos->EquivCondIva, kTitulo);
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
  if (MascaraImportacion::Cargar(gDB().gCnn, txtFields[0]->text(), c, PagEstructura->Estructura,
                                 PagDatos->EquivCondIva))
    for (PaginaImportacion* pagina : Paginas()) pagina->Cargar(c);
  DetalleOn(false);
}
