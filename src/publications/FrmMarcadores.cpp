#include "publications/FrmMarcadores.h"
#include "accounting/AlmacenContable.h"
#include "platform/ui/Twips.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "publications/AlmacenPublicaciones.h"
#include "platform/reports/MotorReportes.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace {

constexpr int kRolClave = Qt::UserRole;
constexpr int kRolImagen = Qt::UserRole + 1;
const QString kRaiz = QStringLiteral("D");

constexpr auto Px = EnTwips::APixeles;

QPointer<FrmMarcadores>& VentanaAbierta() {
  static QPointer<FrmMarcadores> ventana;
  return ventana;
}

QFont FuenteFija() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(8.25);
  return f;
}

QChar Tipo(const QString& clave) { return clave.isEmpty() ? QChar() : clave.at(0).toUpper(); }

// The parts of an account key "CG|label|code|": label and code, trimmed.
void PartirClaveCuenta(const QString& clave, QString& grupo, QString& codigo) {
  QString resto = clave.trimmed();
  const int primero = resto.indexOf(QLatin1Char('|'));
  resto = primero >= 0 ? resto.mid(primero + 1) : QString();
  const int segundo = resto.indexOf(QLatin1Char('|'));
  grupo = (segundo >= 0 ? resto.left(segundo) : resto).trimmed();
  resto = segundo >= 0 ? resto.mid(segundo + 1) : QString();
  const int tercero = resto.indexOf(QLatin1Char('|'));
  codigo = (tercero >= 0 ? resto.left(tercero) : resto).trimmed();
}

}  // namespace

FrmMarcadores::FrmMarcadores(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMarcadores"));
  setWindowTitle(QStringLiteral("Agrupación de Cuentas"));
  // It opens at its designed size and may be made larger: the structure and the list
  // of accounts, whose long descriptions do not fit that size, grow with the window.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setMinimumSize(Px(10410), Px(3975));
  resize(Px(10410), Px(3975));

  frmTree_ = new QGroupBox(QStringLiteral("Estructura de Asignación"), this);
  frmTree_->setObjectName(QStringLiteral("frmTree"));
  frmTree_->setGeometry(0, 0, Px(5895), Px(3615));
  tree_ = new QTreeWidget(frmTree_);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setGeometry(0, Px(240), Px(5895), Px(3375));
  tree_->setHeaderHidden(true);
  tree_->setFont(FuenteFija());
  tree_->setRootIsDecorated(true);
  tree_->setSortingEnabled(false);
  // Long lines scroll sideways rather than lose their amounts to an ellipsis.
  tree_->setTextElideMode(Qt::ElideNone);
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // No node text can be edited.
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  frmCuenta_ = new QGroupBox(this);
  frmCuenta_->setObjectName(QStringLiteral("FrmCuenta"));
  frmCuenta_->setGeometry(Px(5880), 0, Px(4455), Px(3615));
  toolbar_ = new QToolBar(frmCuenta_);
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  // Wide enough for the four captions: none hides behind an overflow mark.
  toolbar_->setGeometry(Px(120), Px(240), Px(4215), Px(390));
  // Picture buttons, named by their tool tips: four captions would not fit the frame.
  const QStringList botones = {QStringLiteral("Agregar Grupo"), QStringLiteral("Agregar Cuenta"),
                               QStringLiteral("Eliminar Grupo"), QStringLiteral("Eliminar Cuenta")};
  const QStyle::StandardPixmap imagenes[] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_ArrowLeft,
                                             QStyle::SP_TrashIcon, QStyle::SP_ArrowRight};
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int i = 0; i < botones.size(); ++i) {
    QAction* a = toolbar_->addAction(style()->standardIcon(imagenes[i]), botones[i]);
    // The bar's buttons take no focus: Ctrl and the button's number reach them.
    TeclasPantalla::Atajo(a, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
    connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i + 1); });
  }
  lista_ = new QListWidget(frmCuenta_);
  lista_->setObjectName(QStringLiteral("lstCuentas"));
  lista_->setGeometry(Px(120), Px(600), Px(4215), Px(3000));
  lista_->setFont(FuenteFija());
  lista_->setSortingEnabled(true);
  // A long description scrolls sideways whole rather than end in an ellipsis.
  lista_->setTextElideMode(Qt::ElideNone);
  lista_->installEventFilter(this);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { lstCuentas_DblClick(); });

  cmdAceptar_ = new QPushButton(QStringLiteral("Aceptar Agrupación "), this);
  cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
  cmdAceptar_->setGeometry(Px(1920), Px(3720), Px(2295), Px(255));
  connect(cmdAceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  command1_ = new QPushButton(QStringLiteral("Imprimir Reporte"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(Px(4200), Px(3720), Px(2295), Px(255));
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
  cmdCancelar_->setGeometry(Px(6480), Px(3720), Px(2295), Px(255));
  connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

  mnuRep_ = new QMenu(QStringLiteral("MNU_REP"), this);
  mnuRep_->setObjectName(QStringLiteral("MNU_REP"));
  QAction* resumido = mnuRep_->addAction(QStringLiteral("Resumido"));
  resumido->setObjectName(QStringLiteral("MNU_Resumido"));
  connect(resumido, &QAction::triggered, this, [this] { MNU_Resumido_Click(); });
  QAction* detallado = mnuRep_->addAction(QStringLiteral("Detallado"));
  detallado->setObjectName(QStringLiteral("MNU_Detallado"));
  connect(detallado, &QAction::triggered, this, [this] { MNU_Detallado_Click(); });
  mnuRep_->addSeparator()->setObjectName(QStringLiteral("Separador"));
  mnuRep_->addAction(QStringLiteral("Cancelar Menú"))->setObjectName(QStringLiteral("MNU_Cancelar"));

  // Loading.
  KTStuffContable::PrepararFormulario(this);
  Utilidades::CentrarFormulario(this);
  tree_->clear();
  nodos_.clear();
  Inicializa();
  ArmarArbol();
  Asignar_Cuentas(cuentasAsignadas_);
  frmTree_->setEnabled(true);
  frmCuenta_->setEnabled(true);
  TeclasPantalla::Instalar(this, [this] { cmdCancelar_->click(); });
}

FrmMarcadores::~FrmMarcadores() = default;

FrmMarcadores* FrmMarcadores::Abierta() { return VentanaAbierta().data(); }

FrmMarcadores* FrmMarcadores::Abrir() {
  QPointer<FrmMarcadores>& abierta = VentanaAbierta();
  if (!abierta) {
    abierta = new FrmMarcadores;
    abierta->setAttribute(Qt::WA_DeleteOnClose);
  }
  abierta->show();
  abierta->raise();
  abierta->activateWindow();
  return abierta;
}

void FrmMarcadores::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!lugarDisenio_.isEmpty()) return;
  // The controls still stand as designed (and fitted to the font) for the smallest
  // size the window may take, whatever size it opens at.
  for (QWidget* w : std::initializer_list<QWidget*>{frmTree_, tree_, frmCuenta_, lista_, cmdAceptar_, command1_,
                                                    cmdCancelar_})
    lugarDisenio_.insert(w, w->geometry());
  tamDisenio_ = minimumSize().expandedTo(
      QSize(frmCuenta_->geometry().right() + 1 + Px(75), cmdCancelar_->geometry().bottom() + 1));
  Redisponer();
  AnchoParaLasLineas();
}

// The window opens wide enough for its longest lines, structure and accounts, as far
// as the screen allows; room the structure does not use goes to the accounts, so their
// names are read whole, without scrolling sideways.
void FrmMarcadores::AnchoParaLasLineas() {
  auto necesario = [](QAbstractItemView* vista) {
    const int barra = vista->verticalScrollBar() ? vista->verticalScrollBar()->sizeHint().width() : 0;
    return vista->sizeHintForColumn(0) + 2 * vista->frameWidth() + barra + 4;
  };
  int faltaLista = std::max(0, necesario(lista_) - lista_->width());
  // The structure keeps two thirds of its width whatever it holds now: groups added
  // later bring longer lines.
  const int sobraArbol = std::min(std::max(0, tree_->width() - necesario(tree_)), tree_->width() / 3);
  const int cedido = std::min(faltaLista, sobraArbol);
  if (cedido > 0) {
    for (QWidget* w : {static_cast<QWidget*>(frmTree_), static_cast<QWidget*>(tree_)})
      lugarDisenio_[w].setWidth(lugarDisenio_[w].width() - cedido);
    lugarDisenio_[frmCuenta_].setLeft(lugarDisenio_[frmCuenta_].left() - cedido);
    lugarDisenio_[lista_].setWidth(lugarDisenio_[lista_].width() + cedido);
    faltaLista -= cedido;
    Redisponer();
  }
  int extra = 2 * std::max(std::max(0, necesario(tree_) - tree_->width()), faltaLista);
  if (extra <= 0) return;
  if (const QScreen* pantalla = screen()) extra = std::min(extra, pantalla->availableGeometry().width() - width());
  if (extra > 0) resize(width() + extra, height());
}

void FrmMarcadores::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redisponer();
}

void FrmMarcadores::Redisponer() {
  if (lugarDisenio_.isEmpty()) return;
  // Half the extra width goes to the structure, half to the accounts; the extra
  // height to both; the buttons keep to the bottom, centred as designed.
  const int dw = std::max(0, width() - tamDisenio_.width());
  const int dh = std::max(0, height() - tamDisenio_.height());
  const int mitad = dw / 2;
  auto poner = [&](QWidget* w, int dx, int dy, int mas_ancho, int mas_alto) {
    const QRect r = lugarDisenio_.value(w);
    w->setGeometry(r.x() + dx, r.y() + dy, r.width() + mas_ancho, r.height() + mas_alto);
  };
  poner(frmTree_, 0, 0, mitad, dh);
  poner(tree_, 0, 0, mitad, dh);
  poner(frmCuenta_, mitad, 0, dw - mitad, dh);
  poner(lista_, 0, 0, dw - mitad, dh);
  for (QWidget* b : {static_cast<QWidget*>(cmdAceptar_), static_cast<QWidget*>(command1_),
                     static_cast<QWidget*>(cmdCancelar_)})
    poner(b, mitad, dh, 0, 0);
}

void FrmMarcadores::closeEvent(QCloseEvent* event) {
  // A close in the middle of a save would drop the screen under the running save.
  if (guardando_) {
    event->ignore();
    return;
  }
  setAttribute(Qt::WA_DeleteOnClose);
  event->accept();
}

bool FrmMarcadores::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lista_ && event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) lstCuentas_DblClick();
  }
  return QWidget::eventFilter(watched, event);
}

QString FrmMarcadores::Clave(const QTreeWidgetItem* nodo) {
  return nodo ? nodo->data(0, kRolClave).toString() : QString();
}

void FrmMarcadores::Inicializa() {
  frmTree_->setEnabled(false);
  frmCuenta_->setEnabled(false);
  tree_->clear();
  nodos_.clear();
  tree_->setSortingEnabled(false);
}

QTreeWidgetItem* FrmMarcadores::AgregarNodo(QTreeWidgetItem* padre, const QString& clave,
                                            const QString& texto, int imagen) {
  if (nodos_.contains(clave))
    throw VbError(35602, QStringLiteral("La clave no es única en la colección"), QStringLiteral("TreeView1"));
  auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(tree_);
  nodo->setText(0, texto);
  nodo->setData(0, kRolClave, clave);
  nodo->setData(0, kRolImagen, imagen);
  if (imagen == 1) nodo->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  if (imagen == 2) nodo->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
  nodos_.insert(clave, nodo);
  return nodo;
}

void FrmMarcadores::QuitarNodo(QTreeWidgetItem* nodo) {
  for (int i = nodo->childCount() - 1; i >= 0; --i) QuitarNodo(nodo->child(i));
  nodos_.remove(Clave(nodo));
  delete nodo;
}

QList<QTreeWidgetItem*> FrmMarcadores::NodosEnOrden() const {
  QList<QTreeWidgetItem*> nodos;
  QTreeWidgetItemIterator it(tree_);
  while (*it) {
    nodos << *it;
    ++it;
  }
  return nodos;
}

QString FrmMarcadores::NumeroGrupo() const {
  int grupos = 0;
  for (auto it = nodos_.cbegin(); it != nodos_.cend(); ++it)
    if (Tipo(it.key()) == QLatin1Char('G')) ++grupos;
  return QStringLiteral("%1-").arg(grupos + 1, 2, 10, QLatin1Char('0'));
}

// --- Editing the tree ------------------------------------------------------------

void FrmMarcadores::CmdAddGrupo_Click() {
  QTreeWidgetItem* raiz = Nodo(kRaiz);
  for (;;) {
    // The box takes the 45 characters a name may have, so the label fits its column.
    QString nombre = InputBoxLimitado(QStringLiteral("Ingrese el nombre del nuevo grupo (Máximo 45 Caracteres) "),
                                      QString(), 45);
    if (nombre.trimmed().isEmpty()) return;
    if (nombre.trimmed().size() > 45) nombre = nombre.left(45);
    // "|" separates the parts of a node key; inside a name it would split the label.
    nombre.replace(QLatin1Char('|'), QLatin1Char('/'));
    const QString etiqueta = NumeroGrupo() + nombre;
    bool salir = false;
    Procedimiento p(QStringLiteral("CmdAddGrupo_Click"), [&](const VbError& e, const QString& r) {
      if (e.Number() == 35602) {
        salir = true;
        return 0;
      }
      return Utilidades::InformarError(e, vb::CajaError, r);
    });
    p.Paso([&] {
      if (!raiz) raiz = AgregarNodo(nullptr, kRaiz, QStringLiteral("AGRUPACIÓN DE CUENTAS"), 0);
      AgregarNodo(raiz, QStringLiteral("G|") + etiqueta + QStringLiteral("|"), etiqueta, 1);
      raiz->setExpanded(true);
    });
    if (salir || p.Abandonado()) return;
  }
}

void FrmMarcadores::lstCuentas_DblClick() {
  if (guardando_) return;
  QTreeWidgetItem* grupo = tree_->currentItem();
  if (!grupo) return;
  if (Tipo(Clave(grupo)) != QLatin1Char('G')) {
    tree_->viewport()->update();
    return;
  }
  QListWidgetItem* item = lista_->currentItem();
  const QString texto = item ? item->text() : QString();
  if (texto.trimmed().isEmpty()) return;
  const int guion = texto.indexOf(QLatin1Char('-'));
  const QString codigo = (guion >= 0 ? texto.left(guion) : texto).trimmed();
  Procedimiento p(QStringLiteral("LstCuentas_DblClick"), [](const VbError& e, const QString& r) {
    if (e.Number() == 35602 || e.Number() == 380) return 0;
    return Utilidades::InformarError(e, vb::CajaError, r);
  });
  p.Paso([&] {
    grupo->setExpanded(true);
    AgregarNodo(grupo, QStringLiteral("C") + Clave(grupo) + codigo + QStringLiteral("|"), texto.trimmed(), 2);
    tree_->setCurrentItem(grupo);
    const int fila = lista_->row(item);
    delete lista_->takeItem(fila);
    if (fila < lista_->count()) {
      lista_->setCurrentRow(fila);
    } else {
      lista_->setCurrentItem(nullptr);
      lista_->clearSelection();
    }
  });
}

void FrmMarcadores::EliminarGrupo() {
  if (guardando_) return;
  QTreeWidgetItem* grupo = tree_->currentItem();
  if (!grupo || Tipo(Clave(grupo)) != QLatin1Char('G')) return;
  if (grupo->childCount() > 0 &&
      MsgBox(QStringLiteral("Si elimina un Grupo tambien se eliminarán todos las cuentas"),
             vb::YesNo | vb::Question | vb::Destructiva, QStringLiteral(" Confirmación ")) != vb::Yes)
    return;
  QuitarNodo(grupo);
}

void FrmMarcadores::EliminarCuenta() {
  if (guardando_) return;
  QTreeWidgetItem* cuenta = tree_->currentItem();
  if (!cuenta || Tipo(Clave(cuenta)) != QLatin1Char('C')) return;
  // The code comes from the node's key: its text also carries the account's name,
  // which may hold a "-" of its own.
  QString grupo, codigo;
  PartirClaveCuenta(Clave(cuenta), grupo, codigo);
  const QString descripcion = AlmacenContable::DescripcionCuenta(codigo).ToString();
  lista_->addItem(codigo + QStringLiteral(" - ") + descripcion);
  QuitarNodo(cuenta);
}

void FrmMarcadores::Toolbar1_ButtonClick(int boton) {
  switch (boton) {
    case 1: CmdAddGrupo_Click(); break;
    case 2: lstCuentas_DblClick(); break;
    case 3: EliminarGrupo(); break;
    case 4: EliminarCuenta(); break;
    default: break;
  }
}

void FrmMarcadores::Asignar_Cuentas(const QString& asignadas) {
  Procedimiento p(QStringLiteral("Asignar_Cuentas"));
  QList<AlmacenContable::CuentaNombrada> cuentas;
  p.Paso([&] { cuentas = AlmacenContable::LeerCuentasImputables(AlmacenContable::Fallo::Caja); });
  p.Paso([&] { lista_->clear(); });
  if (p.Abandonado()) return;
  // A code is looked for with its separators, so "1.1" is not hidden by an assigned "1.1.01".
  const QString texto = asignadas.toUpper();
  for (const AlmacenContable::CuentaNombrada& cuenta : cuentas)
    if (!texto.contains(QLatin1Char('|') + cuenta.codigo.toUpper() + QLatin1Char('|')))
      lista_->addItem(cuenta.codigo + QStringLiteral(" - ") + cuenta.descripcion);
}

// --- Save and rebuild -------------------------------------------------------------

bool FrmMarcadores::Actualizar_Datos() {
  if (guardando_) return false;
  // A tree whose load was left unfinished would be written as the part it got.
  if (cargaIncompleta_) {
    MsgBox(TextoCargaIncompleta(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  guardando_ = true;
  // No edits and no second save while the balances are computed.
  frmTree_->setEnabled(false);
  frmCuenta_->setEnabled(false);
  cmdAceptar_->setEnabled(false);
  command1_->setEnabled(false);
  cmdCancelar_->setEnabled(false);

  ado::Connection& cn = gDB().gCnn;
  bool reloj = false;
  Procedimiento p(QStringLiteral("Actualizar_Datos"), [&](const VbError& e, const QString& r) {
    if (reloj) {
      Utilidades::RelojDeArena(false);
      reloj = false;
    }
    return Utilidades::InformarError(e, vb::CajaError, r);
  });
  bool ok = false;
  bool rehusado = false, cambiaron = false;
  const QList<QTreeWidgetItem*> nodos = NodosEnOrden();
  const auto etiqueta = [](const QString& clave) {
    return Utilidades::QuitarCaracteres(clave.mid(1).trimmed(), QStringLiteral("|"));
  };
  QStringList enArbol;
  for (QTreeWidgetItem* nodo : nodos)
    if (Tipo(Clave(nodo)) == QLatin1Char('G')) enArbol << etiqueta(Clave(nodo)).trimmed();
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    QStringList conservados;  // groups kept for the accounts the user does not see
    t->Paso(p, [&] { conservados = AlmacenPublicaciones::GruposConOcultas(cn); });
    // Such a group is saved whole or not at all: taken out of the tree it would come
    // back with what he cannot see, so its removal is refused before anything is written.
    rehusado = std::any_of(conservados.cbegin(), conservados.cend(),
                           [&](const QString& g) { return !enArbol.contains(g, Qt::CaseInsensitive); });
    // Rights changed since the tree was built: what the save would keep unseen is not
    // what the tree left out, so nothing is written.
    t->Paso(p, [&] { cambiaron = !rehusado && AlmacenPublicaciones::FilasOcultas(cn) != ocultasAlCargar_; });
    if (rehusado || cambiaron) t->Fallar();
    t->Paso(p, [&] { AlmacenPublicaciones::VaciarAgrupacion(cn); });
    std::optional<AlmacenPublicaciones::AltasAgrupacion> altas;
    t->Paso(p, [&] { altas.emplace(); });
    if (!t->Fallida()) {
      Utilidades::RelojDeArena(true);
      reloj = true;
    }
    for (QTreeWidgetItem* nodo : nodos) {
      if (t->Fallida()) break;
      const QString clave = Clave(nodo);
      if (Tipo(clave) != QLatin1Char('G')) continue;
      if (conservados.contains(etiqueta(clave).trimmed(), Qt::CaseInsensitive)) continue;
      t->Paso(p, [&] { altas->Grupo(etiqueta(clave)); });
    }
    for (QTreeWidgetItem* nodo : nodos) {
      if (t->Fallida()) break;
      QApplication::processEvents();
      const QString clave = Clave(nodo);
      if (Tipo(clave) != QLatin1Char('C')) continue;
      QString grupo, codigo;
      PartirClaveCuenta(clave, grupo, codigo);
      t->Paso(p, [&] { altas->Cuenta(grupo, codigo, lObtieneSaldoPeriodo(codigo)); });
    }
    if (reloj) Utilidades::RelojDeArena(false);
    reloj = false;
    altas.reset();
    ok = t->Confirmar();
    if (!ok && !rehusado && !cambiaron) Transaccion::AvisarNadaGrabado(windowTitle());
  }
  frmTree_->setEnabled(true);
  frmCuenta_->setEnabled(true);
  cmdAceptar_->setEnabled(true);
  command1_->setEnabled(true);
  cmdCancelar_->setEnabled(true);
  guardando_ = false;
  if (cambiaron)
    MsgBox(QStringLiteral("Sus permisos cambiaron mientras la agrupación estaba abierta. No se grabó ningún cambio: "
                          "ciérrela y ábrala de nuevo."),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
  if (rehusado)
    MsgBox(QStringLiteral("Un grupo que quitó contiene cuentas que su usuario no puede ver. No se grabó ningún cambio."),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
  return ok;
}

void FrmMarcadores::CmdAceptar_Click() {
  if (guardando_) return;
  // A save that was undone keeps the tree as the user left it.
  if (!Actualizar_Datos()) return;
  ArmarArbol();
  Asignar_Cuentas(cuentasAsignadas_);
}

// --- Reports -----------------------------------------------------------------------

void FrmMarcadores::Command1_Click() {
  // Under the button, whether it was clicked or pressed from the keyboard.
  mnuRep_->popup(command1_->mapToGlobal(QPoint(0, command1_->height())));
}

void FrmMarcadores::MNU_Detallado_Click() {
  nombreReporte_ = QStringLiteral("RP_KT059");
  Reporte_Aceptar();
}

void FrmMarcadores::MNU_Resumido_Click() {
  nombreReporte_ = QStringLiteral("RP_KT060");
  Reporte_Aceptar();
}

QStringList FrmMarcadores::FormulasReporte() {
  KTDLL& contable = gContable();
  const QString empresa = contable.Cfg(QStringLiteral("NOMBRE"));
  const QString periodo = contable.Cfg(QStringLiteral("PERIODO")).trimmed();
  const QString fecha = contable.Cfg(QStringLiteral("[FECHA Desde]")).trimmed();
  return {QStringLiteral("EMPRESA = '") + empresa + QStringLiteral("'"),
          (QStringLiteral("Parametros = ' Periodo: ") + periodo + QStringLiteral(", Fecha de Cierre: ") + fecha +
           QStringLiteral("'"))
              .trimmed()};
}

void FrmMarcadores::Reporte_Aceptar() {
  Procedimiento p(QStringLiteral("Reporte_Aceptar"));
  p.Paso([&] { MotorReportes::SetOpcion(MotorReportes::ElegirOpcion()); });
  p.Paso([&] {
    const QStringList f = FormulasReporte();
    MotorReportes::ImprimirReporte(nombreReporte_, {}, QString(), gDB().gConnString, f.value(0), f.value(1));
  });
}

void FrmMarcadores::cmdCancelar_Click() { close(); }
