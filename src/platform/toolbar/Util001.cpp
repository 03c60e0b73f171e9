#include "platform/toolbar/Util001.h"

#include <QHBoxLayout>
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

Util001::Util001(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Util0011"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  for (const DefBoton& b : kBotones) {
    auto* boton = new QToolButton(this);
    const QString clave = QLatin1String(b.clave);
    boton->setObjectName(QStringLiteral("btn") + clave);
    boton->setText(QString::fromUtf8(b.titulo));
    boton->setToolTip(QString::fromUtf8(b.ayuda));
    boton->setFocusPolicy(Qt::NoFocus);
    connect(boton, &QToolButton::clicked, this, [this, boton, clave] {
      if (habilitada_ && boton->isEnabled()) emit AccionBarra(clave);
    });
    layout->addWidget(boton);
    botones_.append(boton);
  }
  layout->addStretch();
}

const QStringList& Util001::Claves() {
  static const QStringList claves = [] {
    QStringList l;
    for (const DefBoton& b : kBotones) l << QLatin1String(b.clave);
    return l;
  }();
  return claves;
}

QToolButton* Util001::Boton(const QString& clave) const {
  const int i = Claves().indexOf(clave.trimmed().toUpper());
  return i < 0 ? nullptr : botones_[i];
}

void Util001::SetHabilitaNavegacion(bool on) {
  habilitada_ = on;
  for (QToolButton* b : botones_) b->setEnabled(on);
}

void Util001::SetStyleBar(bool flat) {
  flat_ = flat;
  for (QToolButton* b : botones_) b->setAutoRaise(flat);
}
