// The account-import mask screen: its states, toolbar, wizard steps, load and save. Its
// layout, controls and checks have files of their own (FrmTA_ImportacionArmado,
// FrmTA_ImportacionCajas, FrmTA_ImportacionChequeos); the rules are in ChequeosMascara,
// storage in MascaraImportacion.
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

FrmTA_Importacion::~FrmTA_Importacion() {
  // The boxes' own focus changes while the window goes must not reach the checks.
  for (QLineEdit* caja : txtFields + brwtxt + EquivTxt) caja->removeEventFilter(this);
  CmbFields->removeEventFilter(this);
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
