#include "platform/toolbar/Util001.h"

#include <QToolButton>

namespace {
struct DefBoton {
  const char* clave;
  const char* titulo;
  const char* ayuda;
};
const DefBoton kBotones[] = {
    {"PRIMERO", "|<", "Primero"},  {"ANTERIOR", "<", "Anterior"}, {"SIGUIENTE", ">", "Siguiente"},
    {"ULTIMO", ">|", "Último"},    {"FILTRAR", "Filtrar", "Filtrar"},
};
}  // namespace

Util001::Util001(QWidget* parent) : BarraBotones(QStringLiteral("Util0011"), parent) {
  for (const DefBoton& b : kBotones) {
    QToolButton* boton = AgregarBoton(QLatin1String(b.clave), QString::fromUtf8(b.titulo));
    boton->setToolTip(QString::fromUtf8(b.ayuda));
  }
  TerminarFila();
}

const QStringList& Util001::Claves() {
  static const QStringList claves = ClavesDe(kBotones);
  return claves;
}

void Util001::SetHabilitaNavegacion(bool on) {
  habilitada_ = on;
  for (QToolButton* b : Botones()) b->setEnabled(on);
}

bool Util001::Pulsable(int i) const { return habilitada_ && BarraBotones::Pulsable(i); }
