// Fixture kind: screen
#pragma once
// Two controls of one window that mark the same letter (Alt+letter) make the key only
// move the focus between them: neither is pressed. Gives each such pair, naming both
// controls, for a window:
//
//   EXPECT_EQ(MnemonicosRepetidos(ventana), QStringList());
//
// A control counts while it is shown and enabled; a toolbar's button counts while it is
// shown, enabled or not, since the screen enables it as its mode changes and the letters
// must not meet then either. A label's letter counts when it has a buddy (without one
// it takes no key). Each window is its own: a dialog's letters are not its owner's.
#include "platform/toolbar/BarraBotones.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace mnemonicos {

inline QString Nombre(const QWidget* w, const QString& texto) {
  const QString clase = QString::fromLatin1(w->metaObject()->className());
  const QString nombre = w->objectName().isEmpty() ? clase : w->objectName() + QLatin1Char('(') + clase + QLatin1Char(')');
  return nombre + QStringLiteral(" \"") + texto + QLatin1Char('"');
}

inline bool EnBarra(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const BarraBotones*>(p)) return true;
  return false;
}

}  // namespace mnemonicos

inline QStringList MnemonicosRepetidos(QWidget* ventana) {
  using namespace mnemonicos;
  QMap<int, QString> porTecla;  // the key (Alt+letter) and the first control marking it
  QStringList faltas;
  auto anotar = [&](QWidget* w, const QString& texto) {
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    if (tecla.isEmpty()) return;
    const int k = tecla[0].toCombined();
    const QString este = Nombre(w, texto);
    if (porTecla.contains(k))
      faltas << tecla.toString() + QStringLiteral(": ") + porTecla.value(k) + QStringLiteral(" y ") + este;
    else
      porTecla.insert(k, este);
  };
  QList<QWidget*> controles = ventana->findChildren<QWidget*>();
  controles.prepend(ventana);
  for (QWidget* w : controles) {
    if (w != ventana && w->window() != ventana) continue;  // another window's own
    if (!w->isVisibleTo(ventana) && w != ventana) continue;
    const bool cuenta = w->isEnabledTo(ventana) || EnBarra(w);
    if (!cuenta) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      anotar(b, b->text());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->buddy()) anotar(l, l->text());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      anotar(g, g->title());
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabEnabled(i) && t->isTabVisible(i)) anotar(t, t->tabText(i));
    }
  }
  return faltas;
}
