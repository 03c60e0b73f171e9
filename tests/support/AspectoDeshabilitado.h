// Fixture kind: screen
#pragma once
// A disabled button must look disabled. A button that is only a picture has no text to
// grey: drawn disabled it must differ from its enabled self clearly, as a whole (its face
// and frame), not only in its picture's greys, which a small picture hardly shows.
//
//   EXPECT_EQ(BotonesQueNoParecenDeshabilitados(ventana), QStringList());
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdlib>

namespace aspecto_deshabilitado {

// How far a disabled picture button must be drawn from its enabled self: the mean
// difference of their pixels' lightness, as a share of the whole scale.
inline constexpr double kMinimo = 0.06;

inline bool EsBotonDeImagen(const QAbstractButton* b) { return !b->icon().isNull() && b->text().trimmed().isEmpty(); }

}  // namespace aspecto_deshabilitado

// How much the button's drawing changes when it is disabled: the mean difference of its
// pixels' lightness, as a share of the whole scale (0 the same, 1 black for white). The
// button is left as it was, and so is the window's focus.
inline double DiferenciaAlDeshabilitar(QAbstractButton* boton) {
  const bool antes = boton->isEnabled();
  QPointer<QWidget> foco = QApplication::focusWidget();
  // Drawn within its window, as the user sees it: what shows through a face left
  // transparent is the window's.
  QWidget* ventana = boton->window();
  const QRect zona(boton->mapTo(ventana, QPoint(0, 0)), boton->size());
  boton->setEnabled(true);
  // Its focus frame is not its enabled look: disabled, it would lose it anyway.
  if (boton->hasFocus()) boton->clearFocus();
  const QImage habilitado = ventana->grab(zona).toImage();
  boton->setEnabled(false);
  const QImage deshabilitado = ventana->grab(zona).toImage();
  boton->setEnabled(antes);
  if (foco && QApplication::focusWidget() != foco) foco->setFocus();
  if (habilitado.size() != deshabilitado.size() || habilitado.isNull()) return 1.0;
  qint64 suma = 0;
  for (int y = 0; y < habilitado.height(); ++y)
    for (int x = 0; x < habilitado.width(); ++x)
      suma += std::abs(qGray(habilitado.pixel(x, y)) - qGray(deshabilitado.pixel(x, y)));
  return double(suma) / (255.0 * habilitado.width() * habilitado.height());
}

// The picture buttons of the window that, disabled, look nearly as they do enabled
// ("CmdMarcadores: 4% distinto deshabilitado"). A button whose parent is disabled cannot be drawn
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
