#include "chartside/FrmTreeCuentas.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "chartside/DialogoTildes.h"
#include "platform/ui/NodosArbolQt.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
constexpr auto Px = EnTwips::APixeles;
constexpr int kCadaRedibujo = 25;
}  // namespace

FrmTreeCuentas::FrmTreeCuentas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmTreeCuentas"));
  setWindowTitle(QStringLiteral("Plan General de Cuentas"));
  setWindowFlags(Qt::Window);

  auto boton = [this](const QString& nombre, const QString& ayuda, QStyle::StandardPixmap imagen) {
    auto* b = new QToolButton(this);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setIcon(style()->standardIcon(imagen));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(false);
    b->setIconSize(QSize(20, 20));
    b->adjustSize();
    return b;
  };
  rama_ = boton(QStringLiteral("ChkRama"), QStringLiteral("Contraer/Expander"), QStyle::SP_ToolBarVerticalExtensionButton);
  rama_->setCheckable(true);
  rama_->setChecked(true);
  actualizar_ = boton(QStringLiteral("CmdActualizar"), QStringLiteral("Actualizar"), QStyle::SP_BrowserStop);
  cerrar_ = boton(QStringLiteral("cmdClose"), QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton);
  const int lado = rama_->sizeHint().height();
  for (QToolButton* b : {rama_, actualizar_, cerrar_}) b->resize(lado, lado);
  rama_->move(0, 0);
  actualizar_->move(lado, 0);
  cerrar_->move(2 * lado, 0);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeV"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  // A refill in the middle of an expansion takes the nodes it walks away.
  connect(tree_->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { vaciado_ = true; });

  connect(rama_, &QToolButton::clicked, this, [this] { ChkRama_Click(); });
  connect(actualizar_, &QToolButton::clicked, this, [this] { CmdActualizar_Click(); });
  connect(cerrar_, &QToolButton::clicked, this, &QWidget::close);
  TeclasPantalla::Instalar(this, [this] { close(); });

  resize(Px(6500), Px(6000));
  Utilidades::CentrarFormulario(this);
}

// The tree empties its model as the window's children are destroyed, after this
// object has stopped being a FrmTreeCuentas: nothing of it may hear that.
FrmTreeCuentas::~FrmTreeCuentas() { tree_->model()->disconnect(this); }

void FrmTreeCuentas::Instalar() {
  KTDLL::PantallasInstaladas().TreeCuentas = [](const std::function<void(NodosArbol&)>& llenar) {
    static QHash<QString, QPointer<QWidget>> abiertas;
    auto* pantalla =
        qobject_cast<FrmTreeCuentas*>(DialogoTildes::MostrarUnica(abiertas, QString(), [] { return new FrmTreeCuentas; }));
    if (!pantalla) return;
    NodosArbolQt nodos(pantalla->TreeV());
    llenar(nodos);
    pantalla->repaint();
  };
}

void FrmTreeCuentas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The tree fills what the buttons leave, with a narrow margin; a window too small
  // for it leaves the tree at nothing.
  const int arriba = rama_->height() + 2;
  tree_->setGeometry(Px(50), arriba, qMax(0, width() - Px(100)), qMax(0, height() - arriba - Px(50)));
}

void FrmTreeCuentas::CmdActualizar_Click() { KTStuffContable::gCancelarProceso = true; }

void FrmTreeCuentas::ChkRama_Click() {
  // The expansion lets events through: a click while it runs must not start another
  // walk over the same nodes.
  if (recorriendo_) {
    rama_->setChecked(!rama_->isChecked());
    return;
  }
  recorriendo_ = true;
  vaciado_ = false;
  redibujos_ = 0;
  const bool expandir = rama_->isChecked();
  QList<QTreeWidgetItem*> nodos;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) nodos << *it;
  bool detenido = false;
  for (int i = 0; i < nodos.size() && !vaciado_; ++i) {
    nodos[i]->setExpanded(expandir);
    if (expandir && (i + 1) % kCadaRedibujo == 0) {
      tree_->viewport()->repaint();
      ++redibujos_;
    }
    if (KTStuffContable::gCancelarProceso) {
      detenido = true;
      break;
    }
    if (expandir) QApplication::processEvents();
  }
  if (detenido) KTStuffContable::gCancelarProceso = false;
  recorriendo_ = false;
  if (cerrarAlTerminar_) close();
}

void FrmTreeCuentas::closeEvent(QCloseEvent* event) {
  // Closed while the expansion runs: the window goes away once the walk has stopped.
  if (recorriendo_) {
    KTStuffContable::gCancelarProceso = true;
    cerrarAlTerminar_ = true;
    hide();
    event->ignore();
    return;
  }
  event->accept();
}
