#include "assets/NumerosPlanilla.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace NumerosPlanilla;

// Cells and file texts hold the regional separator next to the fixed texts written
// with a point, and never digit grouping: both marks read as the decimal mark.
TEST(NumerosPlanillaTest, ElPuntoYElSeparadorRegionalSonLaMarcaDecimal) {
  struct Caso {
    const char* texto;
    double inicial;  // leading number
    double valor;    // whole text
  };
  const Caso casos[] = {
      {"1234,56", 1234.56, 1234.56}, {"1.234", 1.234, 1.234}, {"1.00", 1, 1},     {"0.0", 0, 0},
      {" -1", -1, -1},               {"0,8333", 0.8333, 0.8333}, {"12abc", 12, 0}, {"", 0, 0},
      {"abc", 0, 0},                 {"7,5x", 7.5, 0},         {"5.", 5, 5},
  };
  for (QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
    vbrt::SetRegionalSeparators(decimal, decimal == u',' ? QLatin1Char('.') : QLatin1Char(','));
    for (const Caso& c : casos) {
      const QString t = QString::fromLatin1(c.texto);
      // A comma setting reads "1234,56"; a point one has no such text to read.
      if (decimal == u'.' && t.contains(u',')) continue;
      SCOPED_TRACE(c.texto);
      EXPECT_DOUBLE_EQ(NumeroInicial(t), c.inicial);
      EXPECT_DOUBLE_EQ(Doble(t), c.valor);
      EXPECT_EQ(Importe(t), Currency::FromDouble(c.valor));
    }
  }
}

}  // namespace
