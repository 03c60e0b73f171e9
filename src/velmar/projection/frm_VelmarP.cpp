#include "velmar/projection/frm_VelmarP.h"
#include "platform/util/EstadoPrograma.h"

#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/ModulosProyeccion.h"
#include "velmar/projection/VelmProyectado.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>

using namespace GrillaProyeccion;

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al Operador");

// The runtime's mouse button numbers.
int BotonVb(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int ShiftVb(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

// The runtime's key codes for the keys the screen tells apart; others keep Qt's.
int CodigoTecla(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Home: return 36;
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    default: return qtKey;
  }
}

}  // namespace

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

// Name, code and last period of the projection.
void frm_VelmarP::CrearDatosPrincipales() {
  FrmPrincipal = new QGroupBox(QStringLiteral("Datos Principales"), this);
  FrmPrincipal->setObjectName(QStringLiteral("FrmPrincipal"));
  FrmPrincipal->setGeometry(Twips(60), Twips(855), Twips(7695), Twips(975));
  lblNombre = new QLabel(QStringLiteral("Nombre Proyectado:"), FrmPrincipal);
  lblNombre->setObjectName(QStringLiteral("lblNombre"));
  lblCodigo = new QLabel(QStringLiteral("Codigo de Velm : "), FrmPrincipal);
  lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
  lblPeriodoFin = new QLabel(QStringLiteral("Periodo Fin"), FrmPrincipal);
  lblPeriodoFin->setObjectName(QStringLiteral("lblPeriodoFin"));
  txtfields = Controles::CrearArreglo(FrmPrincipal, QStringLiteral("txtfields"), 3);
  struct Caja {
    int largo;
    const char* campo;
    const char* tag;
  };
  const Caja cajas[3] = {{50, "VelmProyectado", "MA_VELM_PROYECTADO"}, {6, "CODIGO", "MA_VELMAR"},
                         {7, "Periodo_Fin", ""}};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = txtfields[i];
    box->setMaxLength(cajas[i].largo);
    Controles::SetDataField(box, QString::fromLatin1(cajas[i].campo));
    Controles::SetTag(box, QString::fromLatin1(cajas[i].tag));
    FiltroMayusculas::Instalar(box);
    box->installEventFilter(this);  // after the upper-case filter, so it runs first
  }
  lblNombre->setGeometry(Twips(120), Twips(300), Twips(1500), Twips(285));
  txtfields[0]->setGeometry(Twips(1680), Twips(270), Twips(3600), Twips(315));
  lblCodigo->setGeometry(Twips(120), Twips(630), Twips(1500), Twips(285));
  txtfields[1]->setGeometry(Twips(1680), Twips(600), Twips(1000), Twips(315));
  lblPeriodoFin->setGeometry(Twips(3000), Twips(630), Twips(1000), Twips(285));
  txtfields[2]->setGeometry(Twips(4080), Twips(600), Twips(1000), Twips(315));
}

// The toolbar's buttons: text, name and key (shown in the tip), numbered from 1 for the
// handler. The bar's buttons take no focus, so the key is how the keyboard reaches them.
void frm_VelmarP::AgregarAcciones(QToolBar* barra, const QList<Accion>& botones, const std::function<void(int)>& alPulsar) {
  for (int i = 0; i < botones.size(); ++i) {
    QAction* a = barra->addAction(botones[i].texto);
    a->setObjectName(botones[i].nombre);
    TeclasPantalla::Atajo(a, botones[i].tecla);
    connect(a, &QAction::triggered, this, [alPulsar, i] { alPulsar(i + 1); });
  }
}

// The detail frame with its two toolbars: the structure and the export.
void frm_VelmarP::CrearBarrasDetalle() {
  FrmDetalle = new QGroupBox(QStringLiteral("Velmar  Proyectado"), this);
  FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
  FrmDetalle->setGeometry(Twips(60), Twips(1830), Twips(7695), Twips(3015));

  Toolbar1 = new QToolBar(FrmDetalle);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setGeometry(Twips(120), Twips(240), Twips(4000), Twips(420));
  AgregarAcciones(Toolbar1,
                  {{QStringLiteral("Agregar Grupo"), QStringLiteral("AgregarGrupo"), QKeySequence(Qt::CTRL | Qt::Key_1)},
                   {QStringLiteral("Agregar Sub - Grupo"), QStringLiteral("AgregarSubGrupo"),
                    QKeySequence(Qt::CTRL | Qt::Key_2)},
                   {QStringLiteral("Quitar Grupo"), QStringLiteral("QuitarGrupo"), QKeySequence(Qt::CTRL | Qt::Key_3)},
                   {QStringLiteral("Quitar Sub - Grupo"), QStringLiteral("QuitarSubGrupo"),
                    QKeySequence(Qt::CTRL | Qt::Key_4)}},
                  [this](int boton) {
                    if (Modulos().Toolbar1_ButtonClick) Modulos().Toolbar1_ButtonClick(*this, boton);
                  });
  Toolbar2 = new QToolBar(FrmDetalle);
  Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  Toolbar2->setGeometry(Twips(4200), Twips(240), Twips(3255), Twips(420));
  AgregarAcciones(Toolbar2,
                  {{QStringLiteral("Generar Archivo Excel"), QStringLiteral("GenerarExcel"),
                    QKeySequence(Qt::CTRL | Qt::Key_E)},
                   {QStringLiteral("Generar Archivo HTML"), QStringLiteral("GenerarHTML"),
                    QKeySequence(Qt::CTRL | Qt::Key_H)}},
                  [this](int boton) {
                    if (Modulos().Toolbar2_ButtonClick) Modulos().Toolbar2_ButtonClick(*this, boton);
                  });
}

// The projection grid and the box that edits one of its cells.
void frm_VelmarP::CrearGrilla() {
  MSFlexGrid1 = new QTableWidget(FrmDetalle);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(Twips(120), Twips(720), Twips(7455), Twips(2055));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSFlexGrid1->verticalHeader()->hide();
  // Row 0 of the grid carries the headers; the widget's own header row only lets the
  // user drag the column widths, so it shows no text of its own.
  AjusteTexto::EncabezadoSinTexto(MSFlexGrid1);
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The row captions stay in view however far the periods scroll.
  AjusteTexto::FijarPrimeraColumna(MSFlexGrid1);
  // Tab leaves the grid for the next control; the arrows move between its cells.
  MSFlexGrid1->setTabKeyNavigation(false);
  MSFlexGrid1->setToolTip(QStringLiteral(
      "Clic derecho, tecla Menú o Mayús+F10 sobre una celda: cálculo del porcentaje de variación"));
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { EditarCelda(MSFlexGrid1, TxtEdit, 32); });
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
    if (!TxtEdit->isHidden()) ConfirmarEdicion();
  });
  auto alDesplazar = [this](int) {
    if (!TxtEdit->isHidden()) EditKeyCode(MSFlexGrid1, TxtEdit, 13, 0);
  };
  connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, alDesplazar);
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, alDesplazar);

  TxtEdit = new QLineEdit(FrmDetalle);
  TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
  TxtEdit->setFrame(false);
  TxtEdit->hide();
  TxtEdit->installEventFilter(this);
}

// The percentage-of-variation menus of a group and of a subgroup.
void frm_VelmarP::CrearMenusCalculo() {
  MNU_Calculo = new QMenu(QStringLiteral("Calculo"), this);
  MNU_Calculo->setObjectName(QStringLiteral("MNU_Calculo"));
  MNU_Calculo_Variacion = MNU_Calculo->addAction(QStringLiteral("Calculo de Porcentaje de variación"));
  MNU_Calculo_Variacion->setObjectName(QStringLiteral("MNU_Calculo_Variacion"));
  MNU_Calculo->addSeparator();
  MNU_Calculo->addAction(QStringLiteral("Cancelar"));
  connect(MNU_Calculo_Variacion, &QAction::triggered, this, [this] {
    if (Modulos().MNU_Calculo_Variacion_Click) Modulos().MNU_Calculo_Variacion_Click(*this);
  });
  MNU_Calculo_SG = new QMenu(QStringLiteral("Cálculo"), this);
  MNU_Calculo_SG->setObjectName(QStringLiteral("MNU_Calculo_SG"));
  MNU_Calculo_SubGrupo = MNU_Calculo_SG->addAction(QStringLiteral("Porcentaje de variación Sub-Grupo"));
  MNU_Calculo_SubGrupo->setObjectName(QStringLiteral("MNU_Calculo_SubGrupo"));
  MNU_Calculo_SG->addSeparator();
  MNU_Calculo_SG->addAction(QStringLiteral("Cancelar"));
  connect(MNU_Calculo_SubGrupo, &QAction::triggered, this, [this] {
    if (Modulos().MNU_Calculo_SubGrupo_Click) Modulos().MNU_Calculo_SubGrupo_Click(*this);
  });
}

frm_VelmarP::~frm_VelmarP() = default;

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

// --- Keyboard and mouse ------------------------------------------------------------------------

void frm_VelmarP::keyPressEvent(QKeyEvent* event) {
  if (UtilTav1->ProcesarTecla(event->key())) return;
  QWidget::keyPressEvent(event);
}

bool frm_VelmarP::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type tipo = event->type();
  const int indice = txtfields.indexOf(qobject_cast<QLineEdit*>(watched));

  // The screen sees every key first, so the toolbar's shortcut keys work anywhere.
  if (tipo == QEvent::KeyPress && (indice >= 0 || watched == MSFlexGrid1 || watched == TxtEdit)) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Shift+F10 is the grid's menu, not Cerrar.
    if (k->modifiers() == Qt::NoModifier && UtilTav1->ProcesarTecla(k->key())) return true;
  }

  if (indice >= 0) {
    switch (tipo) {
      case QEvent::FocusIn:
        txtfields_GotFocus(indice);
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const int codigo = CodigoTecla(k->key());
        txtfields_KeyDown(indice, codigo, ShiftVb(k->modifiers()));
        if (codigo == 13) return true;
        break;
      }
      case QEvent::KeyRelease:
        txtfields_KeyUp(indice, CodigoTecla(static_cast<QKeyEvent*>(event)->key()));
        break;
      case QEvent::MouseButtonPress:
        txtfields_MouseDown(indice, BotonVb(static_cast<QMouseEvent*>(event)->button()));
        break;
      default:
        break;
    }
    return false;
  }

  if (watched == MSFlexGrid1) {
    if (tipo == QEvent::FocusIn && !TxtEdit->isHidden()) ConfirmarEdicion();
    if (tipo == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // The menu key (or Shift+F10) opens the current cell's calculation menu, as the
      // right button does over it.
      if (k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier)) {
        if (Modulos().MSFlexGrid1_MouseDown) {
          const QPoint centro = MSFlexGrid1->visualRect(MSFlexGrid1->currentIndex()).center();
          Modulos().MSFlexGrid1_MouseDown(*this, 2, 0, centro.x(), centro.y());
        }
        return true;
      }
      // Tab and Shift+Tab leave the grid: they type nothing into a cell.
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      const QString texto = k->text();
      if (!texto.isEmpty()) {
        EditarCelda(MSFlexGrid1, TxtEdit, static_cast<std::int16_t>(texto.at(0).unicode()));
        return true;
      }
    }
    return false;
  }

  if (watched == MSFlexGrid1->viewport() && tipo == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (Modulos().MSFlexGrid1_MouseDown) {
      const QPoint p = m->position().toPoint();
      // The click first makes its cell current, as the flexible grid does.
      const QModelIndex idx = MSFlexGrid1->indexAt(p);
      if (idx.isValid() && m->button() == Qt::RightButton) MSFlexGrid1->setCurrentCell(idx.row(), idx.column());
      Modulos().MSFlexGrid1_MouseDown(*this, BotonVb(m->button()), ShiftVb(m->modifiers()), p.x(), p.y());
    }
    return false;
  }

  if (watched == TxtEdit && tipo == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int codigo = CodigoTecla(k->key());
    if (codigo == 13 || codigo == 27 || codigo == 38 || codigo == 40) {
      EditKeyCode(MSFlexGrid1, TxtEdit, static_cast<std::int16_t>(codigo),
                  static_cast<std::int16_t>(ShiftVb(k->modifiers())));
      return true;
    }
    return FiltrarTeclaEditor(k);
  }
  return QWidget::eventFilter(watched, event);
}

void frm_VelmarP::txtfields_GotFocus(int indice) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(box).trimmed().isEmpty());
  Controles::MarcarFoco(box, QString());
  CampoActual = static_cast<std::int16_t>(indice);
}

void frm_VelmarP::txtfields_KeyDown(int indice, int keyCode, int /*shift*/) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  if (keyCode == 13) {
    Campo_Valida(indice, box);
    // From this window's focused box: after a lookup the keyboard may not be back in
    // the window yet, and the application then has no focused widget to start from.
    if (indice != IndiceNombre() && !HayError) Controles::SiguienteCampo(13, focusWidget());
    if (EsModificacion()) Controles::SiguienteCampo(13, focusWidget());
  }
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(box).trimmed().isEmpty());
}

void frm_VelmarP::txtfields_KeyUp(int indice, int keyCode) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  if (!Controles::DataField(box).contains(QStringLiteral("Periodo"), Qt::CaseInsensitive)) return;
  switch (keyCode) {
    case 39: case 37: case 46: case 8: case 36: case 17: case 40: case 38: case 16:
      return;
    default:
      break;
  }
  // The release of the key that brought the focus here (Enter in the box before) finds
  // the period as it was: rewriting it would drop the selection that lets typing
  // replace it.
  const QString formateado = FormatoPeriodo(box->text());
  if (formateado == box->text()) return;
  box->setText(formateado);
  box->setCursorPosition(vbrt::Trim(box->text()).size());
}

void frm_VelmarP::txtfields_MouseDown(int indice, int button) {
  if (button != 2) return;
  CampoActual = static_cast<std::int16_t>(indice);
  ConsultaCampo();
}

QString frm_VelmarP::FormatoPeriodo(const QString& texto) {
  const QString s = vbrt::Trim(Utilidades::QuitarCaracteres(texto, QStringLiteral("-"), QStringLiteral("/")));
  if (s.size() < 2) return texto;
  return vbrt::Trim(s.left(2)) + QLatin1Char('/') + vbrt::Trim(s.mid(2));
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

// --- Header checks --------------------------------------------------------------------------------

namespace {

// "Periodo 1".."Periodo 12" of a definition, trimmed, up to the first empty one.
QStringList PeriodosDefinicion(const QString& codigo) {
  QStringList periodos;
  for (const QString& periodo : AlmacenVelmar::Periodos(codigo).value_or(QStringList())) {
    if (vbrt::Trim(periodo).isEmpty()) break;
    periodos << vbrt::Trim(periodo);
  }
  return periodos;
}

}  // namespace

void frm_VelmarP::Campo_Valida(int /*indice*/, QLineEdit* caja) {
  HayError = false;
  if (!caja) return;
  const QString v = vbrt::Trim(caja->text());
  const QString campo = vbrt::Trim(Controles::DataField(caja));
  if (vbrt::TextoIgual(campo, QStringLiteral("VelmProyectado"))) ValidarNombre(caja, v);
  else if (vbrt::TextoIgual(campo, QStringLiteral("CODIGO"))) ValidarCodigo(caja, v);
  else if (vbrt::TextoIgual(campo, QStringLiteral("Periodo_Fin"))) ValidarPeriodoFin(caja, v);
}

void frm_VelmarP::Rehusar(QLineEdit* caja, const QString& texto) {
  HayError = true;
  Rechazo::Rechazar(caja, texto, vb::OKOnly + vb::Exclamation, kTituloAviso);
}

void frm_VelmarP::ValidarNombre(QLineEdit* caja, const QString& v) {
  if (v.isEmpty()) return Rehusar(caja, QStringLiteral("Debe informar un Nombre"));
  Procedimiento p(QStringLiteral("Campo_Valida"));
  const bool existe = p.Valor<bool>([&] {
    return gDB().ExisteEnTabla(QStringLiteral("MA_VELM_PROYECTADO"), v, QStringLiteral("NOMBRE"), nullptr,
                               Variant(ado::adBSTR), QString(), true);
  });
  if (p.Abandonado()) return;
  // A stored projection's definition code is its own: the box is off before anything shows.
  if (existe)
    if (QLineEdit* c = CajaCodigo()) c->setEnabled(false);
  CargarClave(
      existe,
      [&] {
        p.Paso([&] { MsFlex_Inicializa(); });
        p.Paso([&] {
          if (Modulos().AsignaVelmProyectado) Modulos().AsignaVelmProyectado(*this, v);
        });
        p.Paso([&] {
          CajaCodigo()->setEnabled(false);
          CajaPeriodoFin()->setEnabled(false);
        });
        p.Paso([&] { AvisarDefinicionModificada(); });
        return !p.Abandonado();
      },
      [&] {
        p.Paso([&] { MsFlex_Inicializa(); });
        p.Paso([&] {
          CajaCodigo()->setEnabled(true);
          CajaPeriodoFin()->setEnabled(true);
        });
        return !p.Abandonado();
      });
}

void frm_VelmarP::ValidarCodigo(QLineEdit* caja, const QString& v) {
  if (v.isEmpty()) return Rehusar(caja, QStringLiteral("Debe ingresar un código"));
  Procedimiento p(QStringLiteral("Campo_Valida"));
  const bool existe = p.Valor<bool>([&] {
    return AlmacenVelmar::Existe(v);
  });
  if (p.Abandonado()) return;
  if (!existe) {
    if (!Grabando) Rehusar(caja, QStringLiteral("El Codigo de Velmar Ingresado no Existe"));
    return;
  }
  if (Grabando) return;
  p.Paso([&] {
    const QStringList periodos = PeriodosDefinicion(v);
    const QString ultimo = periodos.isEmpty() ? QString() : periodos.last();
    if (ultimo.isEmpty()) {
      CajaPeriodoFin()->setText(QString());
      return;
    }
    const QDate fecha = vbrt::CDate(QStringLiteral("01/") + ultimo).date().addYears(1);
    CajaPeriodoFin()->setText(vbrt::Format(fecha, QStringLiteral("mm/yyyy")));
  });
}

void frm_VelmarP::ValidarPeriodoFin(QLineEdit* caja, const QString& v) {
  if (Utilidades::QuitarCaracteres(v, QStringLiteral("/"), QStringLiteral("-")).size() < 6)
    return Rehusar(caja, QStringLiteral("Debe informar los periodos en formato MM/AAAA"));
  const QString fecha = QStringLiteral("01/") + v;
  const double mes = vbrt::Val(v.left(2));
  if (!vbrt::IsDate(fecha) || mes > 12 || mes < 1)
    return Rehusar(caja, QStringLiteral("Los datos ingresados no representan un periodo válido"));
  if (Grabando) return;
  Procedimiento p(QStringLiteral("Campo_Valida"));
  // A saved projection keeps each grid column in a column of its table: an end month
  // that would need more is refused before anything is built.
  const QStringList encabezados =
      p.Valor<QStringList>([&] { return EncabezadosProyeccion(PeriodosDefinicion(CajaCodigo()->text()), v); });
  if (p.Abandonado()) return;
  const int meses = ColumnasGuardables() - 2;  // the label and the Total columns
  if (meses > 0 && encabezados.size() > meses) {
    Rehusar(caja, QStringLiteral("El Periodo Fin no puede ser posterior a %1: una proyección guarda hasta %2 meses.")
                      .arg(encabezados.at(meses - 1))
                      .arg(meses));
    return;
  }
  p.Paso([&] { MsFlex_Inicializa(); });
  p.Paso([&] {
    Asignar_Datos(*this, CajaCodigo()->text());
  });
}

// The definition behind a loaded projection was saved again since the user last heard
// of it: say so once and clear the flag.
void frm_VelmarP::AvisarDefinicionModificada() {
  const QString codigo = vbrt::Trim(CajaCodigo()->text());
  // A missing header row or a null flag: nothing to tell.
  if (!AlmacenVelmar::Modificado(codigo)) return;
  MsgBox(QStringLiteral("El Velmar seleccionado ha sido actualizado"), vb::OKOnly + vb::Information,
         QStringLiteral("Aviso al operador"));
  // A mark that could not be cleared (the database busy and the user gave up) stays,
  // and the next load says it again.
  Procedimiento p(QStringLiteral("Campo_Valida"));
  AlmacenVelmar::QuitarModificado(codigo, p);
}

bool frm_VelmarP::Datos_Validos() {
  return ValidarEnOrden(txtfields.size(), [this](int i) { Campo_Valida(i, txtfields[i]); });
}

void frm_VelmarP::ConsultaCampo() {
  QLineEdit* box = txtfields.value(CampoActual);
  if (!box) return;
  const QString t = vbrt::Trim(Controles::Tag(box));
  if (t.isEmpty()) return;
  QString sql;
  QString columna;
  if (vbrt::TextoIgual(t, QStringLiteral("MA_VELMAR"))) {
    sql = AlmacenVelmar::ConsultaCabeceras(true);
    columna = QStringLiteral("CODIGO");
  } else if (vbrt::TextoIgual(t, QStringLiteral("MA_VELM_PROYECTADO"))) {
    sql = ConsultaProyecciones();
    columna = QStringLiteral("NOMBRE");
  } else {
    return;
  }
  // Nothing chosen: the box and the screen stay as they were.
  if (!gDB().QGridConsulta(sql, columna, gDB().gConnString)) return;
  box->setText(vbrt::Trim(columna));
  txtfields_KeyDown(CampoActual, 13, 0);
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

// --- Grid ---------------------------------------------------------------------------------------------

void frm_VelmarP::MsFlex_Inicializa() {
  // A reset drops any edit in progress: its cell is about to disappear.
  TxtEdit->hide();
  columnaEditada_ = -1;
  filaEditada_ = -1;
  GrillaProyeccion::MsFlex_Inicializa(MSFlexGrid1);
}

void frm_VelmarP::Calcular_Totales(std::int32_t k) {
  QTableWidget* g = MSFlexGrid1;
  const int n = g->rowCount();
  const int m = g->columnCount();
  if (n > kFilaSaldoInicial && m > 1) CopiarCelda(g, kFilaSaldoInicial, 1, kFilaSaldoInicial, m - 1);
  if (k <= 0) return;
  // Each amount counts as the grid shows it, in whole units: every total and balance is
  // then the sum of the figures in view, though a varied cell keeps its fraction.
  auto Mostrado = [g](int r, int c) { return RedondearImporte(ImporteCelda(g, r, c)); };
  // The row totals read only the period columns, which no pass below writes outside
  // row 2, so one computation serves every pass.
  for (int r = 3; r <= n - 2; ++r) {
    Currency total;
    for (int c = 1; c <= m - 2; ++c) total += Mostrado(r, c);
    SetImporte(g, r, m - 1, total);
  }
  for (int c = k; c <= m - 1; ++c) {
    Currency suma;
    for (int r = 1; r <= n - 2; ++r) suma += Mostrado(r, c);
    const Currency saldo = RedondearImporte(suma);
    if (n >= 1) SetImporte(g, n - 1, c, saldo);
    if (c <= m - 3 && n > kFilaSaldoInicial) SetImporte(g, kFilaSaldoInicial, c + 1, saldo);
  }
}

bool frm_VelmarP::Existe_Nombre(const QString& nombre) const {
  const QTableWidget* g = MSFlexGrid1;
  for (int r = 3; r < g->rowCount(); ++r) {
    if (vbrt::TextoIgual(vbrt::Trim(nombre), vbrt::Trim(TextMatrix(g, r, 0)))) return true;
  }
  return false;
}

void frm_VelmarP::EditarCelda(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyAscii) {
  const int r = grilla->currentRow();
  const int c = grilla->currentColumn();
  if (r < 0 || c < 0) return;
  if (Marcada(grilla, r, c) && !(r == kFilaSaldoInicial && c == 1)) return;
  if (TextMatrix(grilla, r, 0).isEmpty()) return;
  // Labels are kept out of the amount editor: a commit stores an amount, which would
  // wipe out the group and subgroup names the other operations go by.
  if (c == kColumnaEtiqueta) return;
  if (keyAscii >= 0 && keyAscii <= 32) {
    // The cell's text, selected: typing replaces it, the arrows keep it.
    editor->setText(TextMatrix(grilla, r, c));
    editor->selectAll();
  } else {
    editor->setText(QString(QChar(static_cast<char16_t>(keyAscii))));
    editor->setCursorPosition(editor->text().size());
  }
  const QRect celda = grilla->visualRect(grilla->model()->index(r, c));
  const QPoint origen = grilla->viewport()->mapTo(editor->parentWidget(), celda.topLeft());
  editor->setGeometry(QRect(origen, celda.size()));
  columnaEditada_ = c;
  filaEditada_ = r;
  editor->show();
  editor->raise();
  editor->setFocus();
}

bool frm_VelmarP::FiltrarTeclaEditor(QKeyEvent* event) {
  if (MSFlexGrid1->currentColumn() < 1) return false;
  const QString texto = event->text();
  if (texto.isEmpty()) return false;  // keys without a character (arrows, Home...)
  const QChar ch = texto.at(0);
  // The grid writes amounts with the regional grouping mark, so that mark is typed
  // as itself (what the grid shows can be typed back); the regional decimal
  // separator passes once. Both marks are read by the one rule of the commit.
  if (ch == vbrt::ThousandsSeparator()) return false;
  if (ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == vbrt::DecimalSeparator()) {
    const QString sep = Controles::SeparadorDecimal();
    QString queda = TxtEdit->text();
    if (TxtEdit->hasSelectedText()) queda.remove(TxtEdit->selectionStart(), TxtEdit->selectedText().size());
    if (!vbrt::Trim(queda).contains(sep)) TxtEdit->insert(sep);
    return true;
  }
  if (ch.isDigit() && ch.unicode() < 128) return false;
  if (ch == QLatin1Char('-') || ch.unicode() == 8) return false;
  return true;
}

void frm_VelmarP::ConfirmarEdicion() {
  if (TxtEdit->isHidden() || confirmando_ || columnaEditada_ < 0) return;
  confirmando_ = true;
  const int fila = filaEditada_;
  const int columna = columnaEditada_;
  const QString texto = TxtEdit->text();
  // Hidden first: the refusal's box takes the focus, which would commit again.
  TxtEdit->hide();
  columnaEditada_ = -1;
  filaEditada_ = -1;
  if (fila >= 0 && fila < MSFlexGrid1->rowCount() && columna < MSFlexGrid1->columnCount()) {
    // Read by the program's one rule for typed numbers; what it cannot read, or reads
    // two ways, is refused naming the cell, which keeps its value.
    const QString rotulo = vbrt::Trim(TextMatrix(MSFlexGrid1, fila, 0)) + QStringLiteral(", ") +
                           vbrt::Trim(TextMatrix(MSFlexGrid1, 0, columna));
    const std::optional<Currency> importe =
        Rechazo::LeerNumero(MSFlexGrid1, rotulo, texto, QStringLiteral("Aviso al Operador"));
    if (importe) {
      SetImporte(MSFlexGrid1, fila, columna, RedondearImporte(*importe));
      Calcular_Totales(columna);
    } else {
      // The refused cell stays the current one, whatever move asked for the commit.
      rechazada_ = true;
      MSFlexGrid1->setCurrentCell(fila, columna);
    }
  }
  confirmando_ = false;
}

void frm_VelmarP::EditKeyCode(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyCode, std::int16_t) {
  // Error 5 (the focus cannot be given right now) is passed over.
  Procedimiento p(QStringLiteral("EditKeyCode"), [](const VbError& e, const QString& rutina) {
    if (e.Number() == 5) return vb::Ignore;
    return Utilidades::InformarError(e, vb::CajaError, rutina);
  });
  rechazada_ = false;
  auto darFocoYConfirmar = [&] {
    p.Paso([&] { grilla->setFocus(); });
    // The grid's focus event commits when the window is active; commit here too, so
    // the value lands in its cell before the current cell moves.
    p.Paso([&] { ConfirmarEdicion(); });
    p.Paso([] { QCoreApplication::processEvents(); });
  };
  switch (keyCode) {
    case 13: {
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        const int c = grilla->currentColumn();
        const int m = grilla->columnCount();
        if (c < m - 1) {
          grilla->setCurrentCell(r, c + 1);
        } else if (r < grilla->rowCount() - 1) {
          grilla->setCurrentCell(r + 1, 1);
        }
      });
      break;
    }
    case 27:
      p.Paso([&] {
        editor->hide();
        columnaEditada_ = -1;
        filaEditada_ = -1;
      });
      p.Paso([&] { grilla->setFocus(); });
      break;
    case 38:
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        if (r > 1) grilla->setCurrentCell(r - 1, grilla->currentColumn());
      });
      break;
    case 40:
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        if (r < grilla->rowCount() - 1) grilla->setCurrentCell(r + 1, grilla->currentColumn());
      });
      break;
    default:
      break;
  }
}
