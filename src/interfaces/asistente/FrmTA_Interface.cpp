// The import-mask wizard's frame: the pages, toolbar and buttons put together, and the
// load, resets, toolbar actions, page turning and lookups that span every page.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/ui/EventoPantalla.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

constexpr int kEnter = 13;

// The load and the reset pass over a statement that fails with error 5 without a word.
int SinError5(const VbError& error, const QString& rutina) {
  if (error.Number() == 5) return vb::Ignore;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

}  // namespace

FrmTA_Interface::FrmTA_Interface(QWidget* parent)
    : PantallaEdicion(parent),
      Estructura({{"NOMBRE", 100}, {"TIPO", 20}, {"LONGITUD", 4}, {"FORMATO", 20}}, 6, 600, 4),
      EquivTC({{"codigo_leido", 100}, {"equivalencia", 4}}, 5, 600, 2),
      EquivCta({{"codigo_leido", 100}, {"equivalencia", 15}}, 5, 600, 2),
      Condiciones({{"VALOR_CAMPO", 100},
                   {"ASIGNADO_A_CUENTA", 15},
                   {"AL_DEBE_O_HABER", 1},
                   {"CAMPO_ORIGEN", 100},
                   {"OPERADOR", 10},
                   {"VALOR_CAMPO_ORIGEN", 100}},
                  8, 600, 6) {
  setObjectName(QStringLiteral("FrmTA_Interface"));
  CrearControles();
  Form_Load();
}

FrmTA_Interface::~FrmTA_Interface() = default;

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
  SSTab1->addTab(CrearPagina1(), QStringLiteral("1"));
  SSTab1->addTab(CrearPagina2(), QStringLiteral("2"));
  SSTab1->addTab(CrearPagina3(), QStringLiteral("3"));
  SSTab1->addTab(CrearPagina4(), QStringLiteral("4"));
  SSTab1->addTab(CrearPagina5(), QStringLiteral("5"));
  auto* medio = new QHBoxLayout;
  medio->setContentsMargins(6, 0, 6, 0);
  medio->addWidget(SSTab1);
  principal->addLayout(medio, 1);
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });

  auto* abajo = new QHBoxLayout;
  abajo->setContentsMargins(6, 0, 6, 0);
  CmdAnterior = Boton(QStringLiteral("<< Anterior   "), QStringLiteral("CmdAnterior"), this);
  CmdSiguiente = Boton(QStringLiteral("  Siguiente >>"), QStringLiteral("CmdSiguiente"), this);
  CmdTerminar = Boton(QStringLiteral("Terminar"), QStringLiteral("CmdTerminar"), this);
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

  // Tab order: header boxes, then the grids, as the arrays are numbered.
  int contador = 0;
  for (Controles::ControlArray* a : {&txtFields, &brwtxt, &EquivTxt, &EquivTxtCta, &brwtxtCond}) {
    Controles::OrdenTabulacion(*a, contador);
    // Past the array's last number: a shared number would put the next array's first
    // box before this one's last, and Enter would leave the grid a box early.
    contador += static_cast<int>(a->size());
  }

  Estructura.Cajas = brwtxt;
  EquivTC.Cajas = EquivTxt;
  EquivCta.Cajas = EquivTxtCta;
  Condiciones.Cajas = brwtxtCond;
  Estructura.Mostrar = [this](GrillaPaginada& g, int fila, int b) { MostrarFilaEstructura(g, fila, b); };
  auto equivalencia = [](GrillaPaginada& g, int fila, int b) { g.Cajas[b + 1]->setEnabled(!g.Buffer.Vacio(fila, 0)); };
  EquivTC.Mostrar = equivalencia;
  EquivCta.Mostrar = equivalencia;
  for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta})
    for (int b = 0; b < g->Cajas.size(); b += g->CajasPorFila)
      connect(g->Cajas[b], &QLineEdit::textEdited, this,
              [this, g, b](const QString& texto) { ClaveEscrita(*g, b, texto); });
  OrdenarTabulacion();

  // The screen sees every key before its controls (the toolbar's shortcuts).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The function keys whatever has the focus, a list's drop-down or a control made
  // later included; Enter presses a focused button; a filled box is taken whole.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
  SeleccionAlEnfocar::Instalar(this);
}


// --- Load and unload --------------------------------------------------------------------------

void FrmTA_Interface::Form_Load() {
  Procedimiento p(QStringLiteral("load"), SinError5);
  p.Paso([this] {
    Utilidades::CentrarFormulario(this, false);
    KTStuffContable::PrepararFormulario(this);
  });
  p.Paso([this] { chkNroComprobante_Click(); });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->CmdRetPag->setEnabled(false);
  });
  p.Paso([this] { NombreTabla = QStringLiteral("TA_INTERFACES"); });
  p.Paso([this] { Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn); });
  p.Paso([this] { Inicializa(); });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->MostrarPagina();
  });
  p.Paso([this] {
    CmbLibrosTipo->clear();
    CmbLibrosTipo->addItems({QStringLiteral("Compras"), QStringLiteral("Ventas")});
    CmbLibrosTipo->setCurrentIndex(0);
    CmbLibrosTipo->setEnabled(false);
  });
  p.Paso([this] { Enfocar(txtFields[0]); });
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
  Procedimiento p(QString(), SinError5);
  p.Paso([this] {
    Modo = ModoEdicion::Ninguno;
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->Pagina = 1;
  });
  p.Paso([this] { lblDescSubdiario->setText(QStringLiteral("...")); });
  p.Paso([this] {
    DetalleOn(false);
    CampoActual = CampoActualBrw = -2;
  });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->Buffer.Reiniciar();
    CamposValor = QStringList{QString()};
    CamposOrigen = QStringList{QString()};
  });
  p.Paso([this] {
    Controles::LimpiarCampos(this, 0, QStringLiteral("txtfields"));
    InicializaDetalle();
  });
  p.Paso([this] { SSTab1->setCurrentIndex(0); });
  p.Paso([this] {
    DetalleOn(false);
    for (int i = 13; i <= 22; ++i) txtFields[i]->hide();
    for (QLabel* l : lblIva) l->hide();
    ChkAfectaLibros->setChecked(false);
    CmbLibrosTipo->setEnabled(false);
  });
  p.Paso([this] { Enfocar(txtFields[0]); });
}

void FrmTA_Interface::InicializaDetalle() {
  Seguir([this] {
    Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields"));
    for (const char* a : {"brwtxt", "equivtxt", "equivtxtCTA", "BrwTXTCond"})
      Controles::LimpiarCampos(this, 0, QLatin1String(a));
  });
  Seguir([this] { Enfocar(txtFields[0]); });
  Seguir([this] {
    colocandoLista_ = true;
    CmbFormatoComprobante->clear();
    CmbFormatoComprobante->addItems({QStringLiteral("SSSS-NNNNNNNN-L"), QStringLiteral("SSSS-L-NNNNNNNN"),
                                     QStringLiteral("L-SSSS-NNNNNNNN"), QStringLiteral("L-NNNNNNNN-SSSS"),
                                     QStringLiteral("NNNNNNNN-L-SSSS"), QStringLiteral("NNNNNNNN-SSSS-L")});
    CmbFormatoComprobante->setCurrentIndex(0);
    colocandoLista_ = false;
  });
}

void FrmTA_Interface::DetalleOn(bool Enabled) {
  UtilTav1->SetHabilitaReporte(false);
  for (QLineEdit* c : txtFields) c->setEnabled(true);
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
  } else if (clave == QLatin1String("BORRAR")) {
    // A removal that did not stand leaves the definition on the screen.
    if (!Borrar(guardar, true)) return;
    Inicializa();
    Modo = ModoEdicion::Alta;
    DetalleOn(false);
    Enfocar(txtFields[1]);
  } else if (clave == QLatin1String("GRABAR")) {
    // A grid value that its own box refuses is never saved. A failed save keeps the
    // definition's mode with what was typed, and only what reached the database may be
    // left without asking: a refused or failed save leaves the work still to be saved.
    if (Grabar([this] { return Datos_Validos() && Grillas_Validas() && CondicionesSinValorAceptadas(); }, guardar))
      Modo = ModoEdicion::Alta;
  } else if (clave == QLatin1String("PLANILLA")) {
    Listados::MostrarPlanilla(AlmacenInterfaz::PlanillaDefiniciones(),
                              QStringLiteral("INTERFACES"));
  } else if (clave == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (clave == QLatin1String("CERRAR")) {
    if (!AbandonarDefinicion()) return;
    close();
  } else if (clave == QLatin1String("CANCELAR")) {
    if (!AbandonarDefinicion()) return;
    Inicializa();
    Enfocar(txtFields[0]);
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
    switch (tab) {
      case 0: Enfocar(txtFields[0]); break;
      case 1: Enfocar(brwtxt[0]); break;
      case 2: Enfocar(txtFields[4]); break;
      case 4:
        // The first box's focus handling fills its list from these.
        ArmarCamposCondicion();
        Enfocar(brwtxtCond[0]);
        break;
      default: break;
    }
  });
}

// --- Lookups --------------------------------------------------------------------------------

void FrmTA_Interface::ConsultaCampo() {
  auto cuenta = [](QLineEdit* caja) {
    KTStuffContable::ConsultarCuentas(KTStuffContable::gCuentaConsultada, false, false);
    if (KTStuffContable::gCuentaConsultada.trimmed().isEmpty()) return false;
    caja->setText(KTStuffContable::gCuentaConsultada);
    return true;
  };
  auto grilla = [&](Controles::ControlArray& cajas, int i, GrillaPaginada& g, bool (*acepta)(const QString&)) {
    if (!acepta(Controles::DataField(cajas[i]))) return;
    if (cuenta(cajas[i])) Grilla_KeyDown(g, i, kEnter, 0);
  };
  if (CampoActual != -2) {
    QLineEdit* caja = txtFields[CampoActual];
    if (Controles::Tag(caja).trimmed().isEmpty()) return;
    const QString campo = Controles::DataField(caja);
    QString sql, columna;
    if (campo.compare(QLatin1String("subdiario"), Qt::CaseInsensitive) == 0) {
      sql = AlmacenInterfaz::ConsultaSubdiarios();
      columna = QStringLiteral("CODIGO");
    } else if (campo.compare(QLatin1String("Nombre"), Qt::CaseInsensitive) == 0) {
      sql = AlmacenInterfaz::ConsultaNombres();
      columna = QStringLiteral("NOMBRE");
    } else {
      return;
    }
    // Closed without a choice, the pick list leaves the box as it was and confirms
    // nothing: the column's name is no answer.
    const int indice = CampoActual;
    if (!gDB().QGridConsulta(sql, columna, gDB().gConnString)) return;
    caja->setText(columna.trimmed());
    txtFields_KeyDown(indice, kEnter, 0);
  } else if (CampoActualBrw != -2) {
    if (cuenta(brwtxt[CampoActualBrw])) brwtxt_KeyDown(CampoActualBrw, kEnter, 0);
  } else if (CampoActualEquiv != -2) {
    QLineEdit* caja = EquivTxt[CampoActualEquiv];
    if (Controles::DataField(caja).compare(QLatin1String("Equivalencia"), Qt::CaseInsensitive) != 0) return;
    QString columna = QStringLiteral("CODIGO");
    const int indice = CampoActualEquiv;
    if (!gDB().QGridConsulta(AlmacenContable::ConsultaComprobantes(), columna,
                             gDB().gConnString))
      return;
    caja->setText(columna.trimmed());
    Grilla_KeyDown(EquivTC, indice, kEnter, 0);
  } else if (CampoActualEquivCta != -2) {
    grilla(EquivTxtCta, CampoActualEquivCta, EquivCta, [](const QString& f) {
      return f.compare(QLatin1String("Equivalencia"), Qt::CaseInsensitive) == 0;
    });
  } else if (CampoActualCond != -2) {
    grilla(brwtxtCond, CampoActualCond, Condiciones, [](const QString& f) {
      return f.trimmed().compare(QLatin1String("ASIGNADO_A_CUENTA"), Qt::CaseInsensitive) == 0;
    });
  }
}
