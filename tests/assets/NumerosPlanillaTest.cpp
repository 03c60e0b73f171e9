// Test kind: unit
#include "assets/NumerosPlanilla.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Variant.h"

#include <limits>
#include <optional>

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
    // The grouping mark is set to the opposite of the decimal one, so each pass also shows that a
    // point under a comma setting is read as decimals: "1.234" gives 1.234, not 1234.
    vbrt::SetRegionalSeparators(decimal, decimal == u',' ? QLatin1Char('.') : QLatin1Char(','));
    for (const Caso& c : casos) {
      const QString t = QString::fromLatin1(c.texto);
      // A comma setting reads "1234,56"; a point one has no such text to read.
      if (decimal == u'.' && t.contains(u',')) continue;
      SCOPED_TRACE(c.texto);
      // The two readers part ways on trailing letters: "12abc" has a leading number of 12, but as
      // a whole text it is not a number and gives 0.
      EXPECT_DOUBLE_EQ(NumeroInicial(t), c.inicial);
      EXPECT_DOUBLE_EQ(Doble(t), c.valor);
      EXPECT_EQ(Importe(t), Currency::FromDouble(c.valor));
    }
  }
}

}  // namespace

namespace {

// What the sheet's numbers were before they were read digit by digit: the
// platform's regional reader and picture over the text with its point made the
// regional separator.
QString AlRegional(const QString& texto) {
  // The blanks go first, and then each point is replaced, not just the first: under a comma
  // setting "1.2.3" reaches the platform's reader as "1,2,3". Under a point setting a comma stays
  // where it is.
  QString t = vbrt::Trim(texto);
  if (vbrt::DecimalSeparator() != u'.') t.replace(u'.', vbrt::DecimalSeparator());
  return t;
}

// The failure is kept as data, so a text on which one reader throws can be compared with what the
// other does. A failed reading carries a default amount, which makes the amounts of two failures
// equal as well.
struct Lectura {
  bool fallo = false;
  Currency importe;
};

Lectura ImporteGeneral(const QString& t) {
  try {
    return {false, Utilidades::TextoAImporte(AlRegional(t))};
  } catch (...) {
    return {true, Currency()};
  }
}

Lectura ImporteRapido(const QString& t) {
  try {
    return {false, Importe(t)};
  } catch (...) {
    return {true, Currency()};
  }
}

// Measures the longest numeric prefix by hand and gives just that piece to the platform's reader:
// an optional sign, digits 0 to 9, then a mark with its decimals. For "12.5abc" the prefix is
// "12.5". Digits of other scripts end it, although isDigit accepts them.
double InicialGeneral(const QString& texto) {
  const QString t = vbrt::LTrim(texto);
  qsizetype fin = 0;
  if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+')) ++fin;
  const qsizetype digitos = fin;
  while (fin < t.size() && t[fin].isDigit() && t[fin] <= u'9') ++fin;
  bool hay = fin > digitos;
  if (fin < t.size() && (t[fin] == u'.' || t[fin] == vbrt::DecimalSeparator())) {
    qsizetype d = fin + 1;
    while (d < t.size() && t[d] >= u'0' && t[d] <= u'9') ++d;
    // A mark counts when a digit follows it, so "5." is cut to "5", while ".5" is a number without
    // an integer part.
    if (d > fin + 1) {
      hay = true;
      fin = d;
    }
  }
  // With no digit found, as in "-" or "abc", the answer is 0 without asking the platform's reader.
  return hay ? Utilidades::TextoADoble(AlRegional(t.left(fin))) : 0.0;
}

// Texts as the file and the cells hold them, and odd ones around them.
QStringList Textos() {
  QStringList t{"",          " ",           "0",          "-0",          "+0",           "0.0",        "-0.00",
                "1.00",      "1",           "0.8333",     "0,8333",      "1234,56",      "1.234",      "12abc",
                "abc",       "7,5x",        "5.",         ".5",          "-.5",          ".",          "-",
                "+",         "- 5",         "5-",         " 12.5 ",      "1.2.3",        "1,234,567",  "1.234,5",
                "12.34565",  "12.34575",    "12.345650",  "12.3456500001", "-12.34565",  "0.00005",    "0.00015",
                "0.000050001", "99999999999999.9999", "999999999999999", "9999999999999999", "123456789012345.6",
                "12345678901234567890", "1e5",  "1E-2",       "\t5",        "5\r\n",       "0001.5000",  "-0.004",
                "-0.005",    "0.125",       "0.135",      "2.675",       "1.005",        "1.015",      "123456789012.345",
                "0.1234567890123456789",    "-1234567.891", "1 000",     "١٢"};
  // Amounts of every size with up to six decimals, from a fixed sequence.
  quint64 x = 88172645463325252ull;
  for (int i = 0; i < 3000; ++i) {
    // A shift-register generator with a fixed, nonzero start gives the same texts on each run. The
    // three steps depend on their order, and a state of zero would stay zero for good.
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // Separate bits of the state choose the shape: 0 to 15 integer digits, 0 to 6 decimals, and
    // further up the sign, the mark and the blanks.
    const int enteros = static_cast<int>(x % 16);
    const int decimales = static_cast<int>((x >> 8) % 7);
    QString s = (x >> 20) % 3 == 0 ? QStringLiteral("-") : QString();
    quint64 y = x;
    for (int k = 0; k < enteros; ++k, y /= 10) s += QChar(u'0' + static_cast<int>(y % 10));
    // A text without integer digits gets a mark and at least one decimal, so the loop does not
    // produce an empty text or a lone sign. The mark is drawn regardless of the setting in force.
    if (decimales > 0 || enteros == 0) {
      s += (x >> 30) % 2 ? u'.' : u',';
      for (int k = 0; k < std::max(decimales, 1); ++k, y /= 7) s += QChar(u'0' + static_cast<int>(y % 10));
    }
    if ((x >> 40) % 5 == 0) s = QStringLiteral("  ") + s + QStringLiteral(" ");
    t << s;
  }
  return t;
}

}  // namespace

TEST(NumerosPlanillaTest, LosNumerosSeLeenYEscribenComoLosLeiaElLectorRegional) {
  const QStringList textos = Textos();
  for (QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
    vbrt::SetRegionalSeparators(decimal, decimal == u',' ? QLatin1Char('.') : QLatin1Char(','));
    for (int fijo = 0; fijo < 2; ++fijo) {
      // The optional bounds the object's life to one pass: it is built after the separators are
      // set and destroyed before they change again. The same comparisons therefore run once
      // without it and once with it.
      std::optional<SeparadorFijo> separador;
      if (fijo) separador.emplace();
      for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString() + " / " + QString(decimal).toStdString());
        const Lectura general = ImporteGeneral(t), rapido = ImporteRapido(t);
        EXPECT_EQ(rapido.fallo, general.fallo);
        // This holds for failures too, as both sides then carry the default amount.
        EXPECT_EQ(rapido.importe, general.importe);
        const double doble = Utilidades::TextoADoble(AlRegional(t));
        // Compared exactly, bit pattern differences of the last digit included, unlike the
        // tolerance of the first test.
        EXPECT_EQ(Doble(t), doble);
        EXPECT_EQ(NumeroInicial(t), InicialGeneral(t));
        const QString r = AlRegional(t);
        EXPECT_EQ(EsNumero(t), !r.isEmpty() && vbrt::IsNumeric(r));
        // A number too large for an amount can still be numeric, so the optional reading is
        // compared where the general reader gave an amount. There it must have a value exactly
        // when the text is a number.
        if (!general.fallo) {
          const std::optional<Currency> numero = ImporteDeNumero(t);
          EXPECT_EQ(numero.has_value(), EsNumero(t));
          if (numero) {
            EXPECT_EQ(*numero, general.importe);
          }
        }
        // The expected text comes from the double, not from the amount, and so is checked even
        // where reading the amount fails.
        EXPECT_EQ(FormatoDeTexto(t), vbrt::Format(doble, QStringLiteral("########0.00")));
        if (!general.fallo) {
          EXPECT_EQ(Formato(general.importe), vbrt::Format(general.importe, QStringLiteral("########0.00")));
          EXPECT_EQ(Texto(general.importe), vbrt::CStr(general.importe));
        }
      }
      // Neighbours such as 49, 50 and 51, with both signs, show which way the rounding goes. The
      // lowest value is left out because its negation does not fit in 64 bits.
      const std::int64_t raws[] = {0, 1, 10, 100, 1000, 10000, 10010, -5000, 49, 50, 51, 150, 250, -49, -50, -51, -150, 99999999,
                                   std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min() + 1};
      for (std::int64_t raw : raws) {
        const Currency c = Currency::FromRaw(raw);
        EXPECT_EQ(Formato(c), vbrt::Format(c, QStringLiteral("########0.00"))) << raw;
        EXPECT_EQ(Texto(c), vbrt::CStr(c)) << raw;
      }
    }
  }
  // The last pass leaves a point setting behind; without this, later tests in the same process
  // would start from it.
  vbrt::ResetRegionalSeparators();
}

TEST(NumerosPlanillaTest, UnaFechaSeCopiaComoLaEscribeElRuntime) {
  // Midnight, a full time of day and one millisecond past midnight are each present, because the
  // time part can change the text. Years 1000 and 9999 and a leap day cover the ends of the
  // calendar.
  const QDateTime fechas[] = {
      QDate(2025, 12, 31).startOfDay(), QDate(1999, 1, 2).startOfDay(),
      QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 1)),
      QDateTime(QDate(1000, 10, 10), QTime(23, 59, 59)), QDate(9999, 12, 31).startOfDay()};
  for (const QDateTime& f : fechas) EXPECT_EQ(TextoDeFecha(f), Variant(f).ToString()) << f.toString().toStdString();
}
