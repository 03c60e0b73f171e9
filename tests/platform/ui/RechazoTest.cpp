// Test kind: screen
// The caption a refusal names its box by, on real widgets offscreen.
#include "platform/ui/Rechazo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// A caption the screen gave reads as a label beside the box would: without its mark
// letter, its final colon and the blanks around them.
TEST(Rechazo, ElRotuloDadoSeLeeComoElDeUnaEtiqueta) {
  const struct {
    const char* dado;
    const char* leido;
  } casos[] = {{"Nombre:", "Nombre"},
               {"Actualiza Subdiario :", "Actualiza Subdiario"},
               {"&Cuenta", "Cuenta"},
               {"Valor Leido 2", "Valor Leido 2"}};
  QWidget pantalla;
  auto* caja = new QLineEdit(&pantalla);
  for (const auto& c : casos) {
    Rechazo::SetRotulo(caja, QString::fromUtf8(c.dado));
    EXPECT_EQ(Rechazo::Rotulo(caja).toStdString(), c.leido);
  }
  // Without one, the label whose buddy it is names it, read the same way.
  Rechazo::SetRotulo(caja, QString());
  auto* etiqueta = new QLabel(QStringLiteral("Cuenta &Desde:"), &pantalla);
  etiqueta->setBuddy(caja);
  EXPECT_EQ(Rechazo::Rotulo(caja).toStdString(), "Cuenta Desde");
}

}  // namespace
