/*
 * Keeps one window, two colours and a direction in a single record shared by the whole program,
 * which Pintar turns into a palette brush. The setters paint nothing, so a change shows only after
 * the next Pintar. Another caller's values stay in force until they are set again.
 */
#include "platform/ui/Degradado.h"
#include "platform/util/EstadoPrograma.h"

#include <QLinearGradient>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {
struct Estado {
  QPointer<QWidget> formulario;
  QColor desde = QColor(0, 0, 128);
  QColor hasta = QColor(0, 0, 0);
  int direccion = 0;
};
Estado& S() {
  static Estado estado;
  // Registered once, at first use: the reset puts back no window, dark blue to black, and
  // direction 0.
  static const bool unido = EstadoPrograma::Unir([] { estado = Estado{}; });
  (void)unido;
  return estado;
}
}  // namespace

namespace Degradado {

QColor ColorDeBgr(long bgr) {
  // The mask drops the top byte. For example, 0x00FF8000 gives red 0, green 128 and blue 255.
  const auto v = static_cast<unsigned long>(bgr) & 0xFFFFFFu;
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

void SetFormulario(QWidget* formulario) { S().formulario = formulario; }
void SetColorDesde(const QColor& color) { S().desde = color; }
void SetColorDesde(long bgr) { S().desde = ColorDeBgr(bgr); }
void SetColorHasta(const QColor& color) { S().hasta = color; }
void SetColorHasta(long bgr) { S().hasta = ColorDeBgr(bgr); }
void SetDireccion(int direccion) { S().direccion = direccion; }
QColor ColorDesde() { return S().desde; }
QColor ColorHasta() { return S().hasta; }
int Direccion() { return S().direccion; }

void Pintar() {
  Estado& s = S();
  if (!s.formulario) return;
  // Bounding-box coordinates: (0,0) is the top-left corner and (1,1) the bottom-right
  // one whatever the window's size.
  QPointF inicio(0, 0), fin(0, 1);
  switch (s.direccion) {
    case 1: fin = QPointF(1, 0); break;
    case 2: inicio = QPointF(0, 1); fin = QPointF(0, 0); break;
    case 3: inicio = QPointF(1, 0); fin = QPointF(0, 0); break;
    case 4: fin = QPointF(1, 1); break;
    default: break;
  }
  QLinearGradient gradiente(inicio, fin);
  gradiente.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradiente.setColorAt(0, s.desde);
  gradiente.setColorAt(1, s.hasta);
  QPalette paleta = s.formulario->palette();
  paleta.setBrush(QPalette::Window, QBrush(gradiente));
  s.formulario->setPalette(paleta);
  // A child widget does not fill its background from the palette unless this is on.
  s.formulario->setAutoFillBackground(true);
  s.formulario->update();
}

}  // namespace Degradado
