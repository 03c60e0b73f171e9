// The screen of ranges of additional account data: controls, load, field checks,
// navigation, lookups and toolbar. The save is in frmTA_RANGOS_DATOS_ADICGrabar.cpp.
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"

#include "accounting/KTDLL.h"
#include "accounting/RangosCuentas.h"
#include "accounting/AlmacenContable.h"
#include "chartside/AlmacenTablasPlan.h"
#include "chartside/AvisoConOcultas.h"
#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Connection.h"
#include "platform/toolbar/Util001.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kAviso = QStringLiteral("Aviso al operador...");
const QString kNinguna = QStringLiteral("(Ninguna)");
// What an account's name label shows beside an empty account box.
const QString kSinCuenta = QStringLiteral("....");

// A box wide enough for `caracteres` characters of its own font.
void AnchoPara(QWidget* w, int caracteres, QChar muestra) {
  const int margen = 4 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
  w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QString(caracteres, muestra)) + margen);
}

}  // namespace

frmTA_RANGOS_DATOS_ADIC::frmTA_RANGOS_DATOS_ADIC(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("frmTA_RANGOS_DATOS_ADIC"));
  CrearControles();
  Form_Load();
}

frmTA_RANGOS_DATOS_ADIC::~frmTA_RANGOS_DATOS_ADIC() = default;

void frmTA_RANGOS_DATOS_ADIC::CrearControles() {
  setWindowTitle(QStringLiteral("Plan General de Cuentas : Rangos de Datos Adicionales"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  auto* raiz = new QVBoxLayout(this);
  raiz->setSizeConstraint(QLayout::SetFixedSize);

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  connect(UtilTav1, &UtilTav::AccionBarra, this, &frmTA_RANGOS_DATOS_ADIC::UtilTav1_AccionBarra);
  raiz->addWidget(UtilTav1);

  Frame1 = new QGroupBox(QStringLiteral("Rangos de Datos Adicionales"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  raiz->addWidget(Frame1);
  auto* g = new QGridLayout(Frame1);

  const char* rotulos[] = {"Nombre:", "Cuenta Desde:", "Cuenta Hasta:", "Atributos Operativos:"};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(QString::fromUtf8(rotulos[i]), Frame1);
    l->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
    g->addWidget(l, i, 0);
    lblLabels << l;
  }

  txtFields = Controles::CrearArreglo(Frame1, QStringLiteral("txtFields"), 3);
  const char* campos[] = {"DESCRIPCION", "CUENTA-DESDE", "CUENTA-HASTA"};
  const char* tablas[] = {"TA_RANGOS_DATOS_ADIC", "MA_CUENTAS", "MA_CUENTAS"};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* caja = txtFields[i];
    Controles::SetDataField(caja, QLatin1String(campos[i]));
    Controles::SetTag(caja, QLatin1String(tablas[i]));
    caja->setMaxLength(i == 0 ? 50 : 15);
    caja->setContextMenuPolicy(Qt::PreventContextMenu);
    caja->installEventFilter(this);
    // Installed after the screen's filter, so it runs first: the screen sees the key
    // once, already in upper case when the configuration asks for it.
    FiltroMayusculas::Instalar(caja);
    lblLabels[i]->setBuddy(caja);
  }
  AnchoPara(txtFields[0], 40, QLatin1Char('n'));
  g->addWidget(txtFields[0], 0, 1, 1, 2);

  QFont pequena = font();
  pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
  for (int i = 0; i < 2; ++i) {
    QLineEdit* caja = txtFields[i + 1];
    AnchoPara(caja, 20, QLatin1Char('0'));
    g->addWidget(caja, i + 1, 1);
    auto* d = new QLabel(kSinCuenta, Frame1);
    d->setObjectName(QStringLiteral("lblDesc_%1").arg(i));
    d->setFont(pequena);
    // An account's description may be long: it wraps rather than being cut.
    d->setWordWrap(true);
    AnchoPara(d, 30, QLatin1Char('n'));
    Controles::SetDataField(d, Controles::DataField(caja));
    Controles::SetTag(d, QStringLiteral("DESCRIPCION"));
    g->addWidget(d, i + 1, 2);
    lblDesc << d;
  }

  CmbVistas = new QComboBox(Frame1);
  CmbVistas->setObjectName(QStringLiteral("CmbVistas"));
  CmbVistas->setEditable(true);
  // The view is chosen from the list; its text shows a stored name that is no longer
  // one of the views, but nothing can be typed into it.
  CmbVistas->lineEdit()->setReadOnly(true);
  CmbVistas->setInsertPolicy(QComboBox::NoInsert);
  CmbVistas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  AnchoPara(CmbVistas, 20, QLatin1Char('n'));
  lblLabels[3]->setBuddy(CmbVistas);
  g->addWidget(CmbVistas, 3, 1);
  ChkVencimiento = new QCheckBox(QStringLiteral("Pide Fecha de Vencimiento "), Frame1);
  ChkVencimiento->setObjectName(QStringLiteral("ChkVencimiento"));
  g->addWidget(ChkVencimiento, 3, 2);
  g->setColumnStretch(2, 1);

  Util0011 = new Util001(this);
  Util0011->setObjectName(QStringLiteral("Util0011"));
  // Hidden while a range is edited, without the window changing its size.
  QSizePolicy politica = Util0011->sizePolicy();
  politica.setRetainSizeWhenHidden(true);
  Util0011->setSizePolicy(politica);
  connect(Util0011, &Util001::AccionBarra, this, &frmTA_RANGOS_DATOS_ADIC::Util0011_AccionBarra);
  raiz->addWidget(Util0011, 0, Qt::AlignLeft);

  QWidget::setTabOrder(txtFields[0], txtFields[1]);
  QWidget::setTabOrder(txtFields[1], txtFields[2]);
  QWidget::setTabOrder(txtFields[2], CmbVistas);
  QWidget::setTabOrder(CmbVistas, ChkVencimiento);

  // The screen sees every key first: the toolbar's shortcuts.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

// --- Life cycle --------------------------------------------------------------------------

void frmTA_RANGOS_DATOS_ADIC::Form_Load() {
  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([this] {
    adjustSize();
    Utilidades::CentrarFormulario(this, false);
  });
  p.Paso([this] { KTStuffContable::PrepararFormulario(this); });
  NombreTabla = QStringLiteral("TA_RANGOS_DATOS_ADIC");
  AbrirTabla();
  Inicializa();
  UtilTav1->SetHabilitaReporte(false);
}

void frmTA_RANGOS_DATOS_ADIC::closeEvent(QCloseEvent* event) {
  gDB().CierraRecordset(rs_);
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}

void frmTA_RANGOS_DATOS_ADIC::AbrirTabla() { AbrirRecordset(NombreTabla); }

void frmTA_RANGOS_DATOS_ADIC::AbrirRecordset(const QString& TablaActiva) {
  AlmacenTablasPlan::RecordsetEditableDeRangos::Abrir(rs_, TablaActiva);
}

bool frmTA_RANGOS_DATOS_ADIC::BuscarRango(const QString& nombre, bool* fallo) {
  return AlmacenTablasPlan::RecordsetEditableDeRangos::PosicionarEn(rs_, NombreTabla, nombre, fallo);
}

void frmTA_RANGOS_DATOS_ADIC::Inicializa() {
  Modo = ModoEdicion::Ninguno;
  Procedimiento p(QStringLiteral("Inicializa"));
  p.Paso([this] { Controles::LimpiarCampos(this); });
  p.Paso([this] { Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn); });
  InicializaDetalle();
  DetalleOn(false);
}

void frmTA_RANGOS_DATOS_ADIC::InicializaDetalle() {
  Procedimiento p(QStringLiteral("InicializaDetalle"));
  p.Paso([this] { Controles::LimpiarCampos(this, 1); });
  // The accounts' names go with the emptied account boxes (after a save, a removal, a
  // new range): beside an empty box they would name an account no longer there.
  for (QLabel* etiqueta : lblDesc) etiqueta->setText(kSinCuenta);
  QStringList vistas;
  p.Paso([&] {
    vistas = AlmacenTablasPlan::Vistas();
  });
  p.Paso([&] {
    CmbVistas->clear();
    CmbVistas->addItem(kNinguna);
    CmbVistas->addItems(vistas);
    CmbVistas->setCurrentIndex(0);
  });
  // A new range starts without the due date, whatever the range shown before asked.
  ChkVencimiento->setChecked(false);
}

void frmTA_RANGOS_DATOS_ADIC::DetalleOn(bool Off) {
  for (QLineEdit* caja : txtFields) caja->setEnabled(Off);
  if (!Off) txtFields[0]->setEnabled(true);
  Util0011->SetHabilitaNavegacion(!Off);
  Util0011->setVisible(!Off);
  UtilTav1->SetHabilitaNuevo(!Off);
  UtilTav1->SetHabilitaCancelar(Off);
  UtilTav1->SetHabilitaBorrar(Off);
  UtilTav1->SetHabilitaGrabar(Off);
  UtilTav1->SetHabilitaCerrar(!Off);
}

void frmTA_RANGOS_DATOS_ADIC::EnfocarNombre() {
  QLineEdit* nombre = txtFields[0];
  nombre->setFocus(Qt::OtherFocusReason);
  // The box may already hold the focus, and then takes no focus event: what it holds
  // is selected here, so that a name typed replaces it.
  nombre->selectAll();
}

// --- Field checks -------------------------------------------------------------------------

void frmTA_RANGOS_DATOS_ADIC::Rechazar(int Index, const QString& mensaje) {
  HayError = true;
  Rechazo::Rechazar(txtFields[Index], mensaje, vb::Information, kAviso);
}

void frmTA_RANGOS_DATOS_ADIC::CampoValida(int Index) {
  HayError = false;
  if (Index < 0 || Index >= txtFields.size()) return;
  const QString valor = txtFields[Index]->text().trimmed();
  const QString campo = Controles::DataField(txtFields[Index]).trimmed();
  if (vbrt::TextoIgual(campo, QStringLiteral("DESCRIPCION"))) {
    if (valor.isEmpty()) return Rechazar(Index, QStringLiteral(" Debe informar el nombre!"));
    Procedimiento p(QStringLiteral("CampoValida"));
    bool leido = false, hallado = false, fallo = false;
    p.Paso([&] {
      hallado = BuscarRango(valor, &fallo);
      leido = true;
    });
    // A lookup that could not be made decides nothing: adding or changing on a guess
    // could store a second range under one name. Whether its bounds are his to see,
    // and the range itself, are part of the load: unread, nothing is shown, and the row
    // set no longer stands on any range he may see, so the screen goes back to the
    // ranges he sees, the name kept.
    const auto noLeida = [&] {
      ClaveNoLeida(txtFields[Index], [this] {
        AbrirTabla();
        Inicializa();
      });
    };
    bool oculto = false, comprobado = leido && !fallo && !hallado;
    if (leido && !fallo && hallado) p.Paso([&] {
      oculto = RangoConOcultas();
      comprobado = true;
    });
    if (!comprobado) return noLeida();
    if (oculto) {
      // Not his to see, change or take over under a new range: the screen goes back to
      // idle over the ranges he sees, and nothing of this one is shown.
      AbrirTabla();
      Inicializa();
      return Rechazar(Index, AvisoConOcultas::Texto(kRango) + QStringLiteral("."));
    }
    CargarClave(
        hallado,
        [&] {
          bool mostrado = false;
          p.Paso([&] {
            Asignar_Datos();
            mostrado = true;
          });
          if (!mostrado) noLeida();
          return mostrado;
        },
        [this] {
          InicializaDetalle();
          return true;
        });
  } else if (vbrt::TextoIgual(campo, QStringLiteral("CUENTA-DESDE")) ||
             vbrt::TextoIgual(campo, QStringLiteral("CUENTA-HASTA"))) {
    ValidarCuenta(Index, valor);
    if (HayError) return;
  }
  VerRelacion();
}

void frmTA_RANGOS_DATOS_ADIC::ValidarCuenta(int Index, const QString& valor) {
  if (valor.isEmpty()) return Rechazar(Index, QStringLiteral("El campo es obligatorio"));
  Variant titulo;
  if (!gContable().ExisteCuentas(valor, &titulo)) return Rechazar(Index, QStringLiteral("La cuenta Ingresada no existe"));
  if (Utilidades::NoNuloNum(titulo).ToBool()) return Rechazar(Index, QStringLiteral("La cuenta ingresada no es imputable"));
  if (!vbrt::TextoIgual(Controles::DataField(txtFields[Index]).trimmed(), QStringLiteral("CUENTA-HASTA"))) return;
  const int desde = Controles::IndiceCampo(QStringLiteral("CUENTA-DESDE"), txtFields);
  // The bounds in the order the save marks accounts by and the accounting services
  // check them in: a range that order cannot hold is refused here, never saved empty.
  if (RangosCuentas::CompararCodigos(valor, txtFields[desde]->text()) < 0)
    Rechazar(Index, QStringLiteral("Desde mayor que hasta"));
}

bool frmTA_RANGOS_DATOS_ADIC::Datosvalidos() {
  return ValidarEnOrden(txtFields.size(), [this](int i) { CampoValida(i); });
}

void frmTA_RANGOS_DATOS_ADIC::Asignar_Datos() {
  Modo = ModoEdicion::Modificacion;
  Controles::MostrarRegistro(txtFields, rs_);
  const Variant vista = rs_.Value(QStringLiteral("Vista"));
  const QString texto = vista.IsNull() ? kNinguna : Utilidades::NoNuloTexto(vista);
  const int i = CmbVistas->findText(texto.trimmed(), Qt::MatchFixedString);
  if (i >= 0) CmbVistas->setCurrentIndex(i);
  else CmbVistas->setEditText(texto);
  ChkVencimiento->setChecked(Utilidades::NoNuloNum(rs_.Value(QStringLiteral("PideVencimiento"))).ToBool());
}

void frmTA_RANGOS_DATOS_ADIC::VerRelacion() {
  for (QLabel* etiqueta : lblDesc) {
    for (QLineEdit* caja : txtFields) {
      const QString campo = Controles::DataField(caja).trimmed();
      const QString tabla = Controles::Tag(caja).trimmed();
      if (campo.isEmpty() || tabla.isEmpty() || vbrt::TextoIgual(tabla, QStringLiteral("FECHA"))) continue;
      if (Controles::DataField(etiqueta).trimmed().compare(campo, Qt::CaseInsensitive) != 0) continue;
      const QString valor = caja->text().trimmed();
      QString descripcion;
      if (!valor.isEmpty())
        descripcion = AlmacenTablasPlan::DatoDe(tabla, valor, Controles::Tag(etiqueta)).trimmed();
      etiqueta->setText(descripcion.isEmpty() ? QStringLiteral("...") : descripcion);
    }
  }
}

// --- Lookups -------------------------------------------------------------------------------

void frmTA_RANGOS_DATOS_ADIC::ConsultaCampo() {
  if (CampoActual < 0 || CampoActual >= txtFields.size()) return;
  QLineEdit* caja = txtFields[CampoActual];
  // A box the screen has switched off takes no value from a lookup either.
  if (!caja->isEnabled()) return;
  const QString tag = Controles::Tag(caja).trimmed();
  Lib_ClsCons3& consulta = gConsulta();
  QString respuesta;
  if (vbrt::TextoIgual(tag, QStringLiteral("TA_RANGOS_DATOS_ADIC"))) {
    consulta.CampoDevuelto = QStringLiteral("DESCRIPCION");
    // The lookup's statement reads the user's chart: a refusal there opens nothing.
    Procedimiento p(QStringLiteral("ConsultaCampo"));
    if (!p.Paso([&] { consulta.ConsultaSearch(AlmacenTablasPlan::ConsultaRangos(NombreTabla)); })) return;
    respuesta = Utilidades::NoNuloTexto(consulta.ValorDevuelto).trimmed();
  } else if (vbrt::TextoIgual(tag, QStringLiteral("MA_CUENTAS"))) {
    // Only the accounts the check accepts are offered: postable and not disabled.
    consulta.CampoDevuelto = QStringLiteral("CODIGO");
    consulta.ConsultaSearch(AlmacenContable::ConsultaCuentasImputables());
    KTStuffContable::gCuentaConsultada = Utilidades::NoNuloTexto(consulta.ValorDevuelto).trimmed();
    respuesta = KTStuffContable::gCuentaConsultada;
  } else {
    return;
  }
  if (respuesta.isEmpty()) return;
  caja->setText(respuesta);
  caja->setFocus();
  txtFields_KeyDown(CampoActual, 13, 0);
}

// --- Toolbar and navigation bar ----------------------------------------------------------------

QString frmTA_RANGOS_DATOS_ADIC::SentenciaPlanilla() const {
  return AlmacenTablasPlan::PlanillaRangos(NombreTabla);
}

QString frmTA_RANGOS_DATOS_ADIC::TituloPlanilla() { return QStringLiteral("Rangos de cuentas de datos Adicionales"); }

void frmTA_RANGOS_DATOS_ADIC::UtilTav1_AccionBarra(const QString& Clave) {
  const QString k = Clave.toUpper();
  if (k == QLatin1String("NUEVO")) {
    Inicializa();
    Modo = ModoEdicion::Alta;
    EnfocarNombre();
  } else if (k == QLatin1String("BORRAR")) {
    if (!Borrar([this] { return Actualizar_Datos(); }, true)) return;
    DatosCargados = false;
    AbrirRecordset(NombreTabla);
    Inicializa();
    EnfocarNombre();
  } else if (k == QLatin1String("GRABAR")) {
    if (Grabar([this] { return Datosvalidos(); }, [this] { return Actualizar_Datos(); })) {
      Inicializa();
      EnfocarNombre();
    }
  } else if (k == QLatin1String("PLANILLA")) {
    Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
    p.Paso([this] { Listados::MostrarPlanilla(SentenciaPlanilla(), gDB().gConnString, TituloPlanilla()); });
  } else if (k == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (k == QLatin1String("CERRAR")) {
    close();
  } else if (k == QLatin1String("CANCELAR")) {
    if (!Abandonar(QStringLiteral("Cancela los Datos Ingresados"), QStringLiteral("ATENCIÓN!!!"))) return;
    Inicializa();
    AbrirRecordset(NombreTabla);
    EnfocarNombre();
  }
}

void frmTA_RANGOS_DATOS_ADIC::Util0011_AccionBarra(const QString& Clave) {
  const QString k = Clave.toUpper();
  try {
    if (!rs_.IsOpen() || (rs_.Bof() && rs_.Eof())) return;
    // A step past either end rests on that end, and the controls keep what they show.
    if (k == QLatin1String("PRIMERO")) {
      rs_.MoveFirst();
    } else if (k == QLatin1String("ANTERIOR") || k == QLatin1String("SIGUIENTE")) {
      const bool atras = k == QLatin1String("ANTERIOR");
      auto fuera = [&] { return atras ? rs_.Bof() : rs_.Eof(); };
      if (fuera()) return;
      rs_.Move(atras ? -1 : 1);
      if (fuera()) {
        if (atras) rs_.MoveFirst();
        else rs_.MoveLast();
        return;
      }
    } else if (k == QLatin1String("ULTIMO")) {
      rs_.MoveLast();
    }
    Asignar_Datos();
    // The name box keeps the focus while the bar steps: the name it now shows is
    // selected, so that a name typed replaces it.
    if (focusWidget() == txtFields[0]) txtFields[0]->selectAll();
  } catch (...) {
    // A step of the bar only shows a stored range: one that fails (the row set lost
    // its connection, a row another user deleted) changes nothing stored, and the
    // next key or a name typed reads the table again.
    ErrorIgnorado("frmTA_RANGOS_DATOS_ADIC::Util0011_AccionBarra: paso de la barra sin efecto, nada grabado");
  }
}

// --- Boxes ------------------------------------------------------------------------------------------

void frmTA_RANGOS_DATOS_ADIC::txtFields_GotFocus(int Index) {
  CampoActual = Index;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtFields[Index]).trimmed().isEmpty());
}

void frmTA_RANGOS_DATOS_ADIC::txtFields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    CampoValida(Index);
    if (!HayError) Controles::SiguienteCampo(KeyCode, txtFields[Index]);
  }
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtFields[Index]).trimmed().isEmpty());
}

void frmTA_RANGOS_DATOS_ADIC::txtFields_MouseDown(int Index, int Button) {
  CampoActual = Index;
  if (Button == 2) ConsultaCampo();
}

bool frmTA_RANGOS_DATOS_ADIC::eventFilter(QObject* watched, QEvent* event) {
  const int i = Controles::IndiceDe(watched);
  if (i < 0 || i >= txtFields.size() || txtFields[i] != watched) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      txtFields_GotFocus(i);
      break;
    case QEvent::MouseButtonPress: {
      const bool derecho = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
      txtFields_MouseDown(i, derecho ? 2 : 1);
      if (derecho) return true;
      break;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      txtFields_KeyDown(i, ke->key(), int(ke->modifiers()));
      if (Controles::EsTeclaConfirmar(ke->key())) return true;
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
