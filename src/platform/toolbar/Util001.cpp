/*
 * Fills the shared button bar from a table of navigation actions, giving each button its caption,
 * tip and Alt shortcut. Clicks and shortcuts both end in the base class, which consults the
 * Pulsable given here.
 */
#include "platform/toolbar/Util001.h"

#include <QKeySequence>
#include <QToolButton>

namespace {
struct DefBoton {
  const char* clave;
  const char* titulo;
  const char* ayuda;
  int tecla;  // with Alt: the boxes keep Ctrl+Home and Ctrl+End for their text
};
const DefBoton kBotones[] = {
    {"PRIMERO", "|<", "Primero", Qt::Key_Home},       {"ANTERIOR", "<", "Anterior", Qt::Key_PageUp},
    {"SIGUIENTE", ">", "Siguiente", Qt::Key_PageDown}, {"ULTIMO", ">|", "Último", Qt::Key_End},
    {"FILTRAR", "Filtrar", "Filtrar", Qt::Key_F},
};
}  // namespace

Util001::Util001(QWidget* parent) : BarraBotones(QStringLiteral("Util0011"), parent) {
  for (const DefBoton& b : kBotones) {
    QToolButton* boton = AgregarBoton(QLatin1String(b.clave), QString::fromUtf8(b.titulo));
    boton->setToolTip(QString::fromUtf8(b.ayuda));
    // The button just added is the last one, hence size minus one. Its tip must already be set,
    // since the key is appended to it: "Primero" first, then the key in brackets.
    AsignarTecla(static_cast<int>(Botones().size()) - 1, QKeySequence(Qt::ALT | Qt::Key(b.tecla)));
  }
  TerminarFila();
}

const QStringList& Util001::Claves() {
  static const QStringList claves = ClavesDe(kBotones);
  return claves;
}

// The flag makes Pulsable refuse at once, and disabling the buttons shows it on screen.
void Util001::SetHabilitaNavegacion(bool on) {
  habilitada_ = on;
  for (QToolButton* b : Botones()) b->setEnabled(on);
}

bool Util001::Pulsable(int i) const { return habilitada_ && BarraBotones::Pulsable(i); }
