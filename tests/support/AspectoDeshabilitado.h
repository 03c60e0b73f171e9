// Fixture kind: screen
#pragma once
// A disabled button must look disabled. A button that is only a picture has no text to
// grey: drawn disabled it must differ from its enabled self as a whole (its face and
// frame), not only in its picture's colours, which a small or grey picture hardly shows.
//
//   EXPECT_EQ(BotonesQueNoParecenDeshabilitados(ventana), QStringList());
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace aspecto_deshabilitado {

// The share of a disabled picture button's pixels that must differ from its enabled self.
inline constexpr double kMinimo = 0.25;

inline bool EsBotonDeImagen(const QAbstractButton* b) { return !b->icon().isNull() && b->text().trimmed().isEmpty(); }

}  // namespace aspecto_deshabilitado

// The share of the button's pixels that differ when it is drawn disabled rather than
// enabled; the button is left as it was, and so is the window's focus.
inline double DiferenciaAlDeshabilitar(QAbstractButton* boton) {
  const bool antes = boton->isEnabled();
  QPointer<QWidget> foco = QApplication::focusWidget();
  boton->setEnabled(true);
  const QImage habilitado = boton->grab().toImage();
  boton->setEnabled(false);
  const QImage deshabilitado = boton->grab().toImage();
  boton->setEnabled(antes);
  if (foco && QApplication::focusWidget() != foco) foco->setFocus();
  if (habilitado.size() != deshabilitado.size() || habilitado.isNull()) return 1.0;
  qint64 distintos = 0;
  for (int y = 0; y < habilitado.height(); ++y)
    for (int x = 0; x < habilitado.width(); ++x)
      if (habilitado.pixel(x, y) != deshabilitado.pixel(x, y)) ++distintos;
  return double(distintos) / (double(habilitado.width()) * habilitado.height());
}

// The picture buttons of the window that, disabled, look nearly as they do enabled
// ("CmdMarcadores: 6% distinto"). A button whose parent is disabled cannot be drawn
// enabled and is left out.
inline QStringList BotonesQueNoParecenDeshabilitados(QWidget* ventana) {
  using namespace aspecto_deshabilitado;
  QStringList faltas;
  for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
    if (b->window() != ventana || !b->isVisibleTo(ventana) || !EsBotonDeImagen(b)) continue;
    if (b->parentWidget() && !b->parentWidget()->isEnabledTo(ventana)) continue;
    if (!ventana->isEnabled()) continue;
    const double diferencia = DiferenciaAlDeshabilitar(b);
    if (diferencia < kMinimo)
      faltas << QStringLiteral("%1: %2% distinto deshabilitado")
                    .arg(b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName())
                    .arg(qRound(diferencia * 100));
  }
  return faltas;
}
