/*
 * Keeps a row of buttons and their keys in two parallel lists, where the index of a button is its
 * identity. A click or an assigned shortcut goes through Pulsar, which asks the virtual Pulsable
 * before raising the signal. Subclasses add their buttons first and close the row last.
 */
#include "platform/toolbar/BarraBotones.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

BarraBotones::BarraBotones(const QString& nombre, QWidget* parent) : QWidget(parent) {
  setObjectName(nombre);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
}

QToolButton* BarraBotones::AgregarBoton(const QString& clave, const QString& titulo) {
  auto* boton = new QToolButton(this);
  boton->setObjectName(QStringLiteral("btn") + clave);
  boton->setText(titulo);
  boton->setFocusPolicy(Qt::NoFocus);
  boton->setAutoRaise(flat_);
  // Taken before the append, so it is the index this button is about to get. The lambda holds it
  // by value; it stays right because buttons are only ever appended.
  const int i = static_cast<int>(botones_.size());
  connect(boton, &QToolButton::clicked, this, [this, i] { Pulsar(i); });
  layout()->addWidget(boton);
  botones_.append(boton);
  claves_.append(clave);
  return boton;
}

void BarraBotones::TerminarFila() { static_cast<QHBoxLayout*>(layout())->addStretch(); }

QToolButton* BarraBotones::Boton(const QString& clave) const {
  // Only the argument is put in capitals, so keys must be stored in capitals to be found.
  const int i = static_cast<int>(claves_.indexOf(clave.trimmed().toUpper()));
  return i < 0 ? nullptr : botones_[i];
}

void BarraBotones::SetStyleBar(bool flat) {
  flat_ = flat;
  for (QToolButton* b : botones_) b->setAutoRaise(flat);
}

bool BarraBotones::Pulsable(int i) const { return botones_[i]->isEnabled(); }

bool BarraBotones::Pulsar(int i) {
  // A button disabled meanwhile (or the whole bar) raises nothing.
  if (i < 0 || i >= botones_.size() || !Pulsable(i)) return false;
  // The copy keeps the key valid while slots run.
  const QString clave = claves_[i];
  emit AccionBarra(clave);
  return true;
}

void BarraBotones::AsignarTecla(int i, const QKeySequence& tecla) {
  auto* atajo = new QShortcut(tecla, this);
  atajo->setContext(Qt::WindowShortcut);
  connect(atajo, &QShortcut::activated, this, [this, i] { Pulsar(i); });
  QToolButton* boton = botones_[i];
  // Extends the tip the button has now, so set the tip before calling this.
  boton->setToolTip(QStringLiteral("%1 (%2)").arg(boton->toolTip(), tecla.toString(QKeySequence::NativeText)));
}
