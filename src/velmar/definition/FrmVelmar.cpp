// The definition editor: life cycle, header boxes and their checks, modes, toolbar
// (its controls are laid out in FrmVelmarControles.cpp).
#include "velmar/definition/FrmVelmar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Rechazo.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QKeySequence>
#include <QTreeWidget>

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

// "01/" + period read as day/month/year, as the runtime reads a date text: day, month
// and year separated by "/" or "-"; a two-digit year is read in the 1930-2029 window.
bool LeerPeriodo(const QString& periodo, QDate& fecha) {
  const QStringList partes =
      (QStringLiteral("01/") + periodo.trimmed()).split(QRegularExpression(QStringLiteral("[/-]")));
  if (partes.size() != 3) return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int dia = partes[0].trimmed().toInt(&ok1);
  const int mes = partes[1].trimmed().toInt(&ok2);
  int anio = partes[2].trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3 || partes[2].trimmed().isEmpty()) return false;
  if (partes[2].trimmed().size() <= 2) anio += anio < 30 ? 2000 : 1900;
  fecha = QDate(anio, mes, dia);
  return fecha.isValid();
}

// A fiscal-year bound held by the configuration as a date text; invalid when the key
// is missing or holds no date.
QDate FechaConfiguracion(const QString& clave) {
  const QString texto = gContable().Cfg(clave).trimmed();
  for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "dd-MM-yyyy"}) {
    QDate d = QDate::fromString(texto, QLatin1String(formato));
    if (d.isValid()) {
      if (QLatin1String(formato) == QLatin1String("dd/MM/yy") && d.year() < 1930) d = d.addYears(100);
      return d;
    }
  }
  return QDate();
}

int Meses(const QDate& d) { return d.year() * 12 + d.month() - 1; }

bool EsTeclaSinFormato(int key) {
  switch (key) {
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Home:
    case Qt::Key_Shift: case Qt::Key_Control:
      return true;
    default:
      return false;
  }
}

}  // namespace

FrmVelmar::FrmVelmar(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("frm_Velmar"));
  CrearControles();
  Form_Load();
}

FrmVelmar::~FrmVelmar() = default;

void FrmVelmar::Form_Load() {
  TreeView1->clear();
  KTStuffContable::IniciarSesion();
  if (KTStuffContable::ProgramaTerminado()) return;
  try {
    LimitarCajas();
  } catch (...) {
    // Without the widths the boxes stay open; the save still refuses what does not fit.
    ErrorIgnorado(Q_FUNC_INFO);
  }
  try {
    KTStuffContable::AplicarSkin(this);
  } catch (...) {
    // A missing skin leaves the plain look; the program goes on.
    ErrorIgnorado(Q_FUNC_INFO);
  }
  CargarCuentasDisponibles(QString());
  Utilidades::CentrarFormulario(this, false);
  KTStuffContable::PrepararFormulario(this);
  OfrecerActualizacion();
  Inicializa();
}

void FrmVelmar::LimitarCajas() {
  Controles::PrepararCampos(txtfields, QStringLiteral("[MA_VELMAR]"), gDB().gCnn);
  const AlmacenVelmar::Largos largos = AlmacenVelmar::LargosColumnas();
  QLineEdit* codigo = txtfields[Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields)];
  codigo->setMaxLength(qMin(codigo->maxLength(), largos.codigo));
  largoGrupo_ = largos.grupo;
  largoSubgrupo_ = largos.subgrupo;
}

int FrmVelmar::LargoNombreNodo(const QTreeWidgetItem* nodo) const {
  return Clave(nodo).startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? largoSubgrupo_ : largoGrupo_;
}

void FrmVelmar::Form_Unload(bool& /*Cancel*/) {
  Procedimiento p(QStringLiteral("Unload"));
  p.Paso([] { KTStuffContable::TerminarPrograma(0); });
}

void FrmVelmar::closeEvent(QCloseEvent* event) {
  // The close box drops the typed definition just as Cancelar does: asked the same.
  if (!PuedeAbandonar(QStringLiteral("¿Está seguro de abandonar la carga de datos?"), QStringLiteral("Atención!!!"))) {
    event->ignore();
    return;
  }
  bool cancel = false;
  Form_Unload(cancel);
  event->accept();
}

bool FrmVelmar::Form_KeyDown(int KeyCode, int /*Shift*/) { return UtilTav1->ProcesarTecla(KeyCode); }

bool FrmVelmar::eventFilter(QObject* watched, QEvent* event) {
  const int indice = Controles::IndiceDe(watched);
  const bool esCaja = indice >= 0 && indice < txtfields.size() && txtfields[indice] == watched;
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // The screen sees every key before its controls: the toolbar's shortcuts.
    if (Form_KeyDown(ke->key(), int(ke->modifiers()))) return true;
    if (esCaja) {
      // A code typed and left by Tab is taken as Enter takes it, loading the definition
      // before the focus moves on; an untouched code (one already loaded) is passed by.
      if (ke->key() == Qt::Key_Tab && ke->modifiers() == Qt::NoModifier && indice == IndiceCodigo() &&
          txtfields[indice]->isModified()) {
        txtfields_KeyDown(indice, Qt::Key_Return, 0);
        return true;
      }
      if (Controles::EsTeclaConfirmar(ke->key())) {
        txtfields_KeyDown(indice, ke->key(), int(ke->modifiers()));
        return true;
      }
      txtfields_KeyDown(indice, ke->key(), int(ke->modifiers()));
      // Upper case input when the configuration asks for it.
      const QString t = ke->text();
      if (t.size() == 1) {
        const auto codigo = KTStuffContable::MayusculaTecla(std::int16_t(t.at(0).unicode()));
        if (codigo != t.at(0).unicode()) {
          txtfields[indice]->insert(QString(QChar(char16_t(codigo))));
          return true;
        }
      }
    } else if (watched == lstCuentas &&
               (ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
      lstCuentas_DblClick();
      return true;
    } else if (watched == TreeView1 && !editandoNodo_ && TreeView1->currentItem() &&
               (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
      // Enter renames the selected node, as a double click does.
      emit TreeView1->itemDoubleClicked(TreeView1->currentItem(), 0);
      return true;
    }
  } else if (esCaja && event->type() == QEvent::KeyRelease) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!ke->isAutoRepeat()) txtfields_KeyUp(indice, ke->key(), int(ke->modifiers()));
  } else if (esCaja && event->type() == QEvent::FocusIn) {
    txtfields_GotFocus(indice);
  } else if (esCaja && event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      txtfields_MouseDown(indice, 2);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Header boxes -----------------------------------------------------------------------

void FrmVelmar::txtfields_GotFocus(int Index) {
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtfields[Index]).trimmed().isEmpty());
  Controles::MarcarFoco(txtfields[Index], QString());
  CampoActual = Index;
}

void FrmVelmar::txtfields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    Campo_Valida(Index, txtfields[Index]);
    if (!HayError) txtfields[Index]->setModified(false);
    if (!HayError) Controles::SiguienteCampo(KeyCode, txtfields[Index]);
  }
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtfields[Index]).trimmed().isEmpty());
}

void FrmVelmar::txtfields_KeyUp(int Index, int KeyCode, int /*Shift*/) {
  QLineEdit* caja = txtfields[Index];
  if (!Controles::DataField(caja).contains(QStringLiteral("Periodo"), Qt::CaseInsensitive)) return;
  if (EsTeclaSinFormato(KeyCode)) return;
  // The release of the key that brought the focus here finds the period as it was:
  // rewriting it would drop the selection that lets typing replace it.
  const QString formateado = FormatoPeriodo(caja->text());
  if (formateado == caja->text()) return;
  caja->setText(formateado);
  caja->setCursorPosition(caja->text().trimmed().size());
}

void FrmVelmar::txtfields_MouseDown(int /*Index*/, int Button) {
  if (Button != 2) return;
  ConsultaCampo();
  update();
}

QString FrmVelmar::FormatoPeriodo(const QString& Texto) {
  const QString s = Utilidades::QuitarCaracteres(Texto, QStringLiteral("-"), QStringLiteral("/")).trimmed();
  if (s.size() < 2) return Texto;
  return s.left(2).trimmed() + QLatin1Char('/') + s.mid(2).trimmed();
}

void FrmVelmar::Rechazar(QLineEdit* caja, const QString& mensaje) {
  HayError = true;
  Rechazo::Rechazar(caja, mensaje, vb::Exclamation, kAviso);
}

void FrmVelmar::Campo_Valida(int Index, QLineEdit* Control) {
  HayError = false;
  const QString v = Control->text().trimmed();
  const QString f = Controles::DataField(Control).trimmed();

  if (f.compare(QStringLiteral("CODIGO"), Qt::CaseInsensitive) == 0) {
    if (v.isEmpty()) {
      Rechazar(Control, QStringLiteral("Debe ingresar un código"));
      return;
    }
    // A code whose lookup failed is taken neither as new nor as stored.
    bool fallo = false;
    const bool existe = gDB().ExisteEnTabla(QStringLiteral("[ma_velmar]"), v, QStringLiteral("codigo"), nullptr,
                                            Variant(ado::adBSTR), QString(), true, &fallo);
    if (fallo) return ClaveNoLeida(Control, [this] { Inicializa(); });
    // A new code starts over from an empty definition: the reset clears the mode it set.
    CargarClave(
        existe,
        [&] {
          QString codigo = v;
          Asignar_Datos(codigo);
          return true;
        },
        [this] {
          Inicializa();
          return true;
        });
    return;
  }

  if (f.compare(QStringLiteral("NOMBRE"), Qt::CaseInsensitive) == 0) {
    NombreDefinicion = v;
    if (v.isEmpty()) {
      Rechazar(Control, QStringLiteral("Debe ingresar un nombre al Velmar"));
      return;
    }
    if (!Grabando && !EsModificacion()) ArmarRaiz();
    return;
  }

  if (f.size() > 7 && f.startsWith(QStringLiteral("PERIODO"), Qt::CaseInsensitive)) {
    ValidarPeriodo(Index, Control, v, f);
  }
}

void FrmVelmar::ValidarPeriodo(int Index, QLineEdit* Control, const QString& v, const QString& f) {
  const int n = f.mid(7).trimmed().toInt();
  if (!v.isEmpty()) {
    if (Utilidades::QuitarCaracteres(v, QStringLiteral("/"), QStringLiteral("-")).size() < 6) {
      Rechazar(Control, QStringLiteral("Debe informar los periodos en formato MM/AAAA"));
      return;
    }
    QDate p;
    const int mes = v.left(2).trimmed().toInt();
    if (!LeerPeriodo(v, p) || mes < 1 || mes > 12) {
      Rechazar(Control, QStringLiteral("Los datos ingresados no representan un periodo válido"));
      return;
    }
    // Within the fiscal year. A bound missing from the configuration, or holding no
    // date, is not checked.
    const QString fueraDeRango = QStringLiteral("El periodo debe estar del rango de fechas del ejercicio");
    if (n == 1) {
      const QDate s = FechaConfiguracion(QStringLiteral("[FECHA DESDE]"));
      if (s.isValid() && Meses(p) < Meses(s)) {
        Rechazar(Control, fueraDeRango);
        return;
      }
    }
    const QDate e = FechaConfiguracion(QStringLiteral("[FECHA HASTA]"));
    if (e.isValid() && Meses(p) > Meses(e)) {
      Rechazar(Control, fueraDeRango);
      return;
    }
    // Each period is the month right after the one before it. A period typed after
    // an empty one (reached with the mouse) has no month before it: not consecutive.
    if (Index > 2) {
      QDate anterior;
      if (!LeerPeriodo(txtfields[Index - 1]->text().trimmed(), anterior) ||
          txtfields[Index - 1]->text().trimmed().isEmpty() || Meses(p) - Meses(anterior) != 1) {
        Control->clear();
        Rechazar(Control, QStringLiteral("El Periodo debe ser Correlativo"));
        return;
      }
    }
  }
  for (int i = Index + 1; i < txtfields.size(); ++i) {
    txtfields[i]->setEnabled(!v.isEmpty());
    if (v.isEmpty()) txtfields[i]->clear();
  }
  if (!v.isEmpty()) {
    for (int i = 0; i < txtfields.size(); ++i) {
      if (i == Index) continue;
      if (txtfields[i]->text().trimmed().compare(v, Qt::CaseInsensitive) == 0) {
        Control->clear();
        Rechazar(Control, QStringLiteral("El Periodo ya fue informado anteriormente"));
        return;
      }
    }
  }
}

bool FrmVelmar::Datos_Validos() {
  return ValidarEnOrden(txtfields.size(), [this](int i) { Campo_Valida(i, txtfields[i]); });
}

void FrmVelmar::Inicializa() {
  Procedimiento p(QStringLiteral("Inicializa"));
  p.Paso([this] {
    Modo = ModoEdicion::Ninguno;
    Grabando = false;
    cargaIncompleta_ = false;
    cargaEntera_ = false;
    ocultasCargadas_.reset();
  });
  p.Paso([this] { Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields")); });
  p.Paso([this] { DetalleOn(false); });
  p.Paso([this] {
    TreeView1->clear();
    TreeView1->setSortingEnabled(false);
  });
  p.Paso([this] { LstCuentasPrincipales->clear(); });
  if (p.Abandonado()) return;
  // While the screen is still hidden (at load) the focus cannot be given: the reset
  // stops here, silently, and keeps the account list the load filled.
  if (!isVisible()) return;
  p.Paso([this] { txtfields[Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields)]->setFocus(); });
  p.Paso([this] {
    if (!OptTCuenta[0]->isChecked()) {
      OptTCuenta[0]->setChecked(true);
      OptTCuenta_Click(0);
    }
  });
  p.Paso([this] { CargarCuentasDisponibles(QString()); });
}

void FrmVelmar::DetalleOn(bool Enabled) {
  frmTree->setEnabled(Enabled);
  FrmCuenta->setEnabled(Enabled);
  frmCtasPrincipales->setEnabled(Enabled);
  UtilTav1->SetHabilitaNuevo(!Enabled);
  UtilTav1->SetHabilitaBorrar(Enabled);
  UtilTav1->SetHabilitaGrabar(Enabled);
  UtilTav1->SetHabilitaCerrar(!Enabled);
  UtilTav1->SetHabilitaCancelar(Enabled);
  UtilTav1->SetHabilitaReporte(true);
  // What a load left unfinished may be looked at and cancelled, never written.
  if (Enabled && cargaIncompleta_) {
    UtilTav1->SetHabilitaBorrar(false);
    UtilTav1->SetHabilitaGrabar(false);
  }
}

void FrmVelmar::ArmarRaiz() {
  TreeView1->clear();
  QTreeWidgetItem* raiz = AgregarNodo(nullptr, QStringLiteral("D"), QStringLiteral("Velmar - ") + NombreDefinicion, 0);
  raiz->setExpanded(true);
}

void FrmVelmar::ConsultaCampo() {
  if (CampoActual < 0 || CampoActual >= txtfields.size()) return;
  const QString t = Controles::Tag(txtfields[CampoActual]).trimmed();
  if (t.isEmpty() || t.compare(QStringLiteral("MA_VELMAR"), Qt::CaseInsensitive) != 0) return;
  QString c = QStringLiteral("CODIGO");
  QString descripcion = QStringLiteral("DESCRIPCION");
  // Nothing chosen: the box and the screen stay as they were (the column name is no
  // code to confirm).
  if (!gDB().QGridConsulta(AlmacenVelmar::ConsultaCabeceras(false), c, gDB().gConnString,
                           &descripcion))
    return;
  txtfields[CampoActual]->setText(c.trimmed());
  txtfields_KeyDown(CampoActual, 13, 0);
}

// --- Toolbar ---------------------------------------------------------------------------------

void FrmVelmar::UtilTav1_AccionBarra(const QString& Clave) {
  const QString k = Clave.toUpper();
  if (k == QLatin1String("CERRAR")) {
    bool cancel = false;
    Form_Unload(cancel);
  } else if (BotonDeEdicion(k, [this] { return Datos_Validos(); }, [this] { return Grabado(); },
                            [this] { Inicializa(); })) {
  } else if (k == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (k == QLatin1String("BORRAR")) {
    if (Borrar([this] { return Grabado(); }, false)) {
      DatosCargados = false;
      Inicializa();
    }
  } else if (k == QLatin1String("PLANILLA")) {
    try {
      Listados::MostrarPlanilla(AlmacenVelmar::PlanillaCabeceras(), gDB().gConnString,
                                QStringLiteral("VELMAR"));
    } catch (...) {
      Utilidades::InformarError(Procedimiento::ErrorActual(), 0, QStringLiteral("UtilTav1_AccionBarra"));
    }
  } else if (k == QLatin1String("REPORTE")) {
    KTStuffContable::EjecutarReporte(QStringLiteral("RP_Velmar"));
  }
}
