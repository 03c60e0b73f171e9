#include "platform/ui/UtilidadesUi.h"

#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Utilidades {

int InformarError(const VbError& error, int buttons, const QString& rutina) {
  QString text = QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
  if (!rutina.isEmpty()) text = QStringLiteral("Rutina: %1\n\n%2").arg(rutina, text);
  return MsgBox(text, buttons, QStringLiteral("Aviso al Operador"));
}

void RelojDeArena(bool on) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (QApplication::overrideCursor()) {
    QApplication::restoreOverrideCursor();
  }
}

void CentrarFormulario(QWidget* window, bool maximizar) {
  if (!window) return;
  if (maximizar) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return;
  }
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace Utilidades
