#pragma once
// Screens are laid out in twips, as their designs give them; on screen a pixel is
// 15 twips (96 dots per inch).
#include <QWidget>

namespace EnTwips {
constexpr int kPorPixel = 15;
constexpr int APixeles(int twips) { return twips / kPorPixel; }
// Places a control inside its container from left, top, width and height in twips.
inline void Ubicar(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(APixeles(left), APixeles(top), APixeles(width), APixeles(height));
}
}  // namespace EnTwips
