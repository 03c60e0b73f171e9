/*
 * Opens files and URLs through the desktop, keeps a window inside its screen's work area and
 * searches a list box. Opening sorts the text into URL or local path, then calls one replaceable
 * opener whose yes or no becomes a shell-style number.
 */
#include "platform/ui/EntornoUi.h"
#include "platform/util/EstadoPrograma.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace Entorno {
namespace {

std::function<bool(const QUrl&)> gAbridor;
// Declared after gAbridor so that the function it registers cannot run before gAbridor is
// constructed.
const bool gAbridorUnido = EstadoPrograma::Unir([] { gAbridor = nullptr; });

// The shell's answers.
constexpr int kAbierto = 42;
constexpr int kNoEncontrado = 2;
constexpr int kSinAsociacion = 31;

}  // namespace

int AbrirConPrograma(QWidget* /*ventana*/, const QString& /*operacion*/, const QString& archivo,
                     const QString& /*parametros*/, const QString& carpeta, int /*modo*/) {
  QUrl url;
  const QUrl asUrl(archivo);
  if (asUrl.isValid() && asUrl.scheme().size() > 1 && !asUrl.isLocalFile()) {
    url = asUrl;  // http:, mailto:, ... (a one-letter scheme is a drive letter)
  } else {
    QString path = asUrl.isLocalFile() ? asUrl.toLocalFile() : archivo;
    if (QFileInfo(path).isRelative() && !carpeta.isEmpty()) path = QDir(carpeta).filePath(path);
    // Checked first, because the opener's plain yes or no could not tell a missing file apart.
    if (!QFileInfo::exists(path)) return kNoEncontrado;
    url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  }
  const bool ok = gAbridor ? gAbridor(url) : QDesktopServices::openUrl(url);
  return ok ? kAbierto : kSinAsociacion;
}

void SetAbridor(std::function<bool(const QUrl&)> abridor) { gAbridor = std::move(abridor); }

void AjustarFormulario(QWidget* ventana) {
  if (!ventana) return;
  QScreen* screen = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = ventana->frameGeometry();
  // resize() sets the size without the frame: a 1024-wide area and a 10-wide frame leave 1014.
  const QSize extra = frame.size() - ventana->size();
  if (frame.width() > area.width() || frame.height() > area.height()) {
    ventana->resize(qMin(ventana->width(), area.width() - extra.width()),
                    qMin(ventana->height(), area.height() - extra.height()));
    frame = ventana->frameGeometry();
  }
  QPoint topLeft = frame.topLeft();
  // In an area from 0 to 1919 an 800-wide frame starts at 1120 at most. If the frame is still too
  // wide, qMax keeps the bounds in order and the left edge wins.
  topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - frame.width() + 1)));
  topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - frame.height() + 1)));
  if (topLeft != frame.topLeft()) ventana->move(topLeft);
}

// Compares whole texts, case included; a null list holds nothing, so the answer is true.
bool NoEstaEnLista(const QString& text, const QListWidget* lista) {
  if (!lista) return true;
  for (int i = 0; i < lista->count(); ++i) {
    if (lista->item(i)->text() == text) return false;
  }
  return true;
}

}  // namespace Entorno
