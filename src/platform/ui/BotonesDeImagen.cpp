#include "platform/ui/BotonesDeImagen.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace BotonesDeImagen {

namespace {
constexpr const char* kPreparado = "velmarImagenDeshabilitada";
// How much of the picture shows through when the button is disabled.
constexpr double kOpacidad = 0.3;
}  // namespace

bool EsDeImagen(const QAbstractButton* boton) {
  return boton && !boton->icon().isNull() && boton->text().trimmed().isEmpty();
}

void Preparar(QAbstractButton* boton) {
  if (!EsDeImagen(boton) || boton->property(kPreparado).toBool()) return;
  const char* clase = qobject_cast<QPushButton*>(boton)   ? "QPushButton"
                      : qobject_cast<QToolButton*>(boton) ? "QToolButton"
                                                          : nullptr;
  if (!clase) return;
  boton->setProperty(kPreparado, true);
  // Only the disabled state is given a rule: enabled, the button keeps the window's look.
  boton->setStyleSheet(boton->styleSheet() + QStringLiteral("\n%1:disabled { background: transparent; border: none; }")
                                                 .arg(QLatin1String(clase)));
  const QSize tamano = boton->iconSize();
  const QPixmap normal = boton->icon().pixmap(tamano, boton->devicePixelRatioF(), QIcon::Normal);
  if (normal.isNull()) return;
  QPixmap tenue(normal.size());
  tenue.setDevicePixelRatio(normal.devicePixelRatio());
  tenue.fill(Qt::transparent);
  {
    QPainter p(&tenue);
    p.setOpacity(kOpacidad);
    p.drawPixmap(0, 0, normal);
  }
  // The picture as the button shows it, with its faded form: whatever disabled form the
  // icon carried is not kept.
  QIcon icono(normal);
  icono.addPixmap(tenue, QIcon::Disabled);
  boton->setIcon(icono);
}

void PrepararEn(QWidget* ventana) {
  if (!ventana) return;
  for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
    if (b->window() == ventana) Preparar(b);
}

}  // namespace BotonesDeImagen
