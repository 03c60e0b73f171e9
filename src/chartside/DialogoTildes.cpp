/*
 * Builds a dialog around a list of tickable lines, each carrying a code apart from its text, and
 * leaves what accepting does to the subclass. The constructor stacks an empty body layout, the
 * list and the row of buttons; the subclass then fills the body, adds its lines and reads the
 * ticked codes back when it saves. Open windows are tracked in a map the caller owns, whose
 * guarded pointers turn null once a closed window is destroyed.
 */
#include "chartside/DialogoTildes.h"

#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The first role Qt leaves to applications, so the code cannot collide with the line's text or
// check state.
constexpr int kRolCodigo = Qt::UserRole;
}

DialogoTildes::DialogoTildes(const QString& nombreLista, int ancho, int alto, QWidget* parent) : QDialog(parent) {
  // A fixed border without minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);

  auto* todo = new QVBoxLayout(this);
  // The window follows its layout's size hint, so whatever a subclass later puts in the body
  // enlarges it.
  todo->setSizeConstraint(QLayout::SetFixedSize);
  todo->setContentsMargins(6, 6, 6, 6);
  cuerpo_ = new QVBoxLayout;
  cuerpo_->setContentsMargins(0, 0, 0, 0);
  todo->addLayout(cuerpo_);

  lista_ = new QListWidget(this);
  lista_->setObjectName(nombreLista);
  lista_->setMinimumSize(EnTwips::APixeles(ancho), EnTwips::APixeles(alto));
  lista_->setUniformItemSizes(true);
  todo->addWidget(lista_);

  auto boton = [this](const QString& nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // An auto-default button would take over Enter when focused; without it, Enter stays with the
    // default button, CmdAceptar.
    b->setAutoDefault(false);
    return b;
  };
  seleccionar_ = boton(QStringLiteral("CmdseleccionarTodo"), QStringLiteral("Seleccionar Todo"));
  deseleccionar_ = boton(QStringLiteral("CmdDeSeleccionar"), QStringLiteral("Deseleccionar Todo"));
  // The two list buttons in the design's small type.
  QFont chica = seleccionar_->font();
  chica.setPointSizeF(chica.pointSizeF() * 0.8);
  seleccionar_->setFont(chica);
  deseleccionar_->setFont(chica);
  aceptar_ = boton(QStringLiteral("CmdAceptar"), QStringLiteral("&Aceptar"));
  aceptar_->setDefault(true);
  cancelar_ = boton(QStringLiteral("CmdCancelar"), QStringLiteral("&Cancelar"));
  auto* pie = new QHBoxLayout;
  pie->addWidget(seleccionar_);
  pie->addWidget(deseleccionar_);
  pie->addStretch(1);
  pie->addWidget(aceptar_);
  pie->addWidget(cancelar_);
  todo->addLayout(pie);

  connect(seleccionar_, &QPushButton::clicked, this, [this] { CmdseleccionarTodo_Click(); });
  connect(deseleccionar_, &QPushButton::clicked, this, [this] { CmdDeSeleccionar_Click(); });
  // The virtual call is resolved at the click, when the subclass is fully built, so it reaches the
  // subclass's override.
  connect(aceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
  TeclasPantalla::Instalar(this, [this] { cancelar_->click(); });
}

QListWidgetItem* DialogoTildes::AgregarLinea(const QString& texto, const QString& codigo, bool tildada) {
  // Passing the list as parent appends the line and hands over its ownership, so count() below
  // already includes it.
  auto* linea = new QListWidgetItem(texto, lista_);
  linea->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  linea->setData(kRolCodigo, codigo);
  linea->setCheckState(tildada ? Qt::Checked : Qt::Unchecked);
  // The first line is current from the start: Space ticks it, the arrows move on.
  if (lista_->count() == 1) lista_->setCurrentItem(linea);
  return linea;
}

QString DialogoTildes::CodigoDe(const QListWidgetItem* linea) {
  return linea ? linea->data(kRolCodigo).toString() : QString();
}

QStringList DialogoTildes::Tildadas() const {
  QStringList codigos;
  for (int i = 0; i < lista_->count(); ++i)
    if (lista_->item(i)->checkState() == Qt::Checked) codigos << CodigoDe(lista_->item(i));
  return codigos;
}

// Only adds ticks: a line whose code is not given keeps its state, and a code without a line is
// ignored.
void DialogoTildes::Tildar(const QStringList& codigos) {
  for (int i = 0; i < lista_->count(); ++i)
    if (codigos.contains(CodigoDe(lista_->item(i)), Qt::CaseInsensitive)) lista_->item(i)->setCheckState(Qt::Checked);
}

void DialogoTildes::CmdseleccionarTodo_Click() {
  for (int i = lista_->count() - 1; i >= 0; --i) lista_->item(i)->setCheckState(Qt::Checked);
  lista_->viewport()->update();
}

void DialogoTildes::CmdDeSeleccionar_Click() {
  for (int i = 0; i < lista_->count(); ++i) lista_->item(i)->setCheckState(Qt::Unchecked);
  lista_->viewport()->update();
}

void DialogoTildes::cmdCancelar_Click() { close(); }

QWidget* DialogoTildes::MostrarUnica(QHash<QString, QPointer<QWidget>>& abiertas, const QString& clave,
                                     const std::function<QWidget*()>& crear) {
  // A new key gets a null entry here. The reference is held while `crear` runs, so `crear` must
  // not insert into the same map.
  QPointer<QWidget>& abierta = abiertas[clave];
  if (!abierta) {
    abierta = crear();
    // Closing destroys the window, the entry turns null, and the next call with that key builds a
    // fresh one.
    abierta->setAttribute(Qt::WA_DeleteOnClose);
  }
  abierta->show();
  abierta->raise();
  abierta->activateWindow();
  return abierta;
}
