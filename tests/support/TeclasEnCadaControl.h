// Fixture kind: screen
#pragma once
// A toolbar key pressed with the focus on each control of a screen in turn: the key
// must reach the toolbar whatever control holds the focus.
//
//   EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, "REPORTE"), QStringList());
//
// The screen's own handler of the toolbar is cut off first, so the action runs
// nowhere: only whether it was raised is counted.
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

// The controls (object name and class) where the key did not reach the toolbar.
inline QStringList ControlesSinTecla(QWidget* ventana, UtilTav* barra, const QString& clave) {
  QObject::disconnect(barra, &UtilTav::AccionBarra, nullptr, nullptr);
  barra->Boton(clave)->setEnabled(true);
  QSignalSpy spy(barra, &UtilTav::AccionBarra);
  QStringList sinTecla;
  int probados = 0;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(ventana) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    w->setFocus(Qt::TabFocusReason);
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() != ventana) continue;
    const qsizetype antes = spy.size();
    QTest::keyClick(foco, Qt::Key(UtilTav::TeclaDe(clave)));
    ++probados;
    if (spy.size() != antes + 1 || spy.last().value(0).toString() != clave)
      sinTecla << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
  }
  if (probados == 0) sinTecla << QStringLiteral("ningún control tomó el foco");
  return sinTecla;
}
