/*
 * Maximizes a window, or moves it without resizing so that its frame is centred on the screen's
 * available area.
 */
#include "platform/ui/UtilidadesUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Utilidades {

void CentrarFormulario(QWidget* window, bool maximizar) {
  if (!window) return;
  if (maximizar) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return;
  }
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame includes the title bar, and move() places the frame's corner, so both agree.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace Utilidades
