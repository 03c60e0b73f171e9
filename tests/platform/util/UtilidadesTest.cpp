// Test kind: unit
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "RuntimeTestSupport.h"
#include "RegionalFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the helpers between screens, database and runtime: replacing Null, reading typed amounts,
// encoding text, writing SQL dates and shaping strings. Reading amounts depends on the
// process-wide regional marks, which tests set through a fixture, through UnderBothRegions or by
// hand. The date engine and the log path are settings of the same kind, so a test that changes one
// sets it again before it ends. The grid test follows an amount along its whole path, from typed
// text through rounding to the text shown.
TEST(Utilidades, NoNuloDaTextoVacioOCeroParaNull) {
  const Variant t = Utilidades::NoNulo(Variant::Null());
  // Null becomes text, not an empty Variant, so its type is fixed as well as its value.
  EXPECT_EQ(t.Type(), VarType::String);
  EXPECT_EQ(t.ToString(), QString());
  EXPECT_EQ(Utilidades::NoNulo(Variant(5)).Type(), VarType::Long);
  EXPECT_EQ(Utilidades::NoNulo(Variant(5)).ToLong(), 5);
  // Only Null is replaced; an empty Variant passes through as it is.
  EXPECT_TRUE(Utilidades::NoNulo(Variant()).IsEmpty());
  EXPECT_EQ(Utilidades::NoNuloNum(Variant::Null()).ToLong(), 0);
  EXPECT_DOUBLE_EQ(Utilidades::NoNuloNum(Variant(2.5)).ToDouble(), 2.5);
  EXPECT_EQ(Utilidades::NoNuloTexto(Variant::Null()), QString());
  EXPECT_EQ(Utilidades::NoNuloTexto(Variant("x")), U("x"));
  EXPECT_EQ(Utilidades::NoNuloImporte(Variant::Null()), Currency());
  EXPECT_EQ(Utilidades::NoNuloImporte(Variant("12.5")).ToString(), U("12.5"));
}

TEST(Utilidades, TextoAImporteLeeLoQueFormatEscribe) {
  // None has more than two decimals, so the pictures below lose nothing and the amount read back
  // can be compared exactly.
  const double values[] = {0, 1234567.89, -1234.5, 0.01, -0.99, 999999999.99, 12.3};
  // Writing and reading happen inside the same call of the body, under the same marks; text
  // written in one region and read in the other could change value.
  UnderBothRegions([&] {
    for (double v : values) {
      for (const char* picture : {"#,##0.00", "########0.00", "###,###,###,##0.00"}) {
        const QString text = vbrt::Format(v, U(picture));
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Utilidades::TextoAImporte(text), Currency::FromDouble(v));
      }
    }
  });
}

TEST_F(SpanishRegion, TextoAImporteConComaDecimal) {
  struct Case {
    // Text that is no number reads as 0 without an error. A point followed by three digits groups,
    // so "-1.234" is -1234, but in "1.00" it cannot group and is taken as the decimal mark. The
    // fifth decimal is rounded to even: 0,00005 gives 0 and 0,00015 gives 0.0002.
    const char *in, *out;
  } cases[] = {
      {"1.234,56", "1234.56"}, {"-1.234", "-1234"},  {"", "0"},          {"   ", "0"},
      {"1.00", "1"},           {"1", "1"},           {"0,00005", "0"},   {"0,00015", "0.0002"},
      {"abc", "0"},            {"1.234.567", "1234567"}, {" 12,5 ", "12.5"}, {"12,5-", "-12.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Utilidades::TextoAImporte(U(c.in)).ToString(), U(c.out));
  }
  // Ties go to even, so 2,5 gives 2 while 3,5 gives 4.
  EXPECT_EQ(Utilidades::TextoAEntero(U("2,5")), 2);
  EXPECT_EQ(Utilidades::TextoAEntero(U("3,5")), 4);
  EXPECT_EQ(Utilidades::TextoAEntero(U("")), 0);
  EXPECT_EQ(Utilidades::TextoAEntero(U("-7")), -7);
  EXPECT_DOUBLE_EQ(Utilidades::TextoADoble(U("1.234,5")), 1234.5);
  EXPECT_DOUBLE_EQ(Utilidades::TextoADoble(U("")), 0.0);
  // Too large a number raises, unlike unreadable text, which gives 0: three thousand million is
  // beyond a 32-bit integer.
  EXPECT_EQ(ErrorOf([] { Utilidades::TextoAEntero(U("3.000.000.000")); }), VbErr::Overflow);
}

TEST(Utilidades, CodificarRoundTrip) {
  // Covers line breaks, quotes, outer blanks, accents and an emoji, which takes two UTF-16 units
  // and would break if they were handled apart.
  const char* texts[] = {"", "a,b", "línea1\nlínea2\r\n", "Ñandú ¿qué?", "  blancos  ", "\"entre comillas\"",
                         "🙂 emoji", ",,,", "clave=valor;otra", "tab\there"};
  for (const char* t : texts) {
    const QString text = U(t);
    const QString coded = Utilidades::Codificar(text);
    SCOPED_TRACE(t);
    // Coded text must fit as one field in a line split by commas, with no need for quoting.
    EXPECT_FALSE(coded.contains(u',') || coded.contains(u'\n') || coded.contains(u'\r') || coded.contains(u'"'));
    EXPECT_EQ(Utilidades::Decodificar(coded), text);
    // Empty text is left out because it has nothing to change when coded.
    if (!text.isEmpty()) {
      EXPECT_NE(coded, text);
    }
  }
  // Text that cannot be decoded gives empty text, so a caller cannot tell it from a coded empty
  // value.
  EXPECT_EQ(Utilidades::Decodificar(U("xyz")), QString());
  EXPECT_EQ(Utilidades::Decodificar(U("ZZ")), QString());
}

TEST(Utilidades, EstaVacio) {
  struct Case {
    QString in;
    // Spaces and null characters count as blank, alone or mixed, but a tab does not.
    bool empty;
  } cases[] = {
      {U(""), true},       {U("   "), true}, {QString(5, QChar(0)), true}, {QString(u' ') + QChar(0) + u' ', true},
      {U(" a "), false},   {U("0"), false},  {U("\t"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utilidades::EstaVacio(c.in), c.empty) << c.in.toStdString();
  }
}

TEST(Utilidades, TextShaping) {
  using namespace Utilidades;
  EXPECT_EQ(AlinearDerecha(U("FA"), 4), U("  FA"));
  // Outer blanks are trimmed before padding, so text that already carries spaces still ends at the
  // right edge.
  EXPECT_EQ(AlinearDerecha(U(" FA "), 4), U("  FA"));
  EXPECT_EQ(AlinearDerecha(U("123"), 15), U("            123"));
  // Text wider than the column is kept whole; AjustarAncho, by contrast, both pads and cuts to the
  // exact width.
  EXPECT_EQ(AlinearDerecha(U("12345"), 4), U("12345"));
  EXPECT_EQ(AlinearDerecha(U(""), 3), U("   "));
  EXPECT_EQ(AjustarAncho(U("S"), 1), U("S"));
  EXPECT_EQ(AjustarAncho(U(""), 1), U(" "));
  EXPECT_EQ(AjustarAncho(U("AB"), 1), U("A"));
  EXPECT_EQ(RecortarTexto(U("abcdef"), 3), U("abc"));
  EXPECT_EQ(RecortarTexto(U("ab"), 3), U("ab"));
  EXPECT_EQ(QuitarCaracteres(U("03/2024"), U("/"), U("-")), U("032024"));
  EXPECT_EQ(QuitarCaracteres(U("03-2024"), U("/"), U("-")), U("032024"));
  EXPECT_EQ(QuitarCaracteres(U("a,b.c"), U(","), U("."), U("a")), U("bc"));
  // Reemplazar respects letter case and leaves "Año"; ReemplazarTexto ignores it, accented letters
  // and Ñ included.
  EXPECT_EQ(Reemplazar(U("Año año"), U("año"), U("X")), U("Año X"));
  EXPECT_EQ(ReemplazarTexto(U("Año año"), U("AÑO"), U("X")), U("X X"));
  // An empty search text must leave the input alone, whereas a plain QString::replace would insert
  // the new text between characters.
  EXPECT_EQ(Reemplazar(U("abc"), QString(), U("X")), U("abc"));
  EXPECT_EQ(CantidadPalabras(U("")), 0);
  // A run of blanks separates once, and outer blanks add no words.
  EXPECT_EQ(CantidadPalabras(U("  uno  dos   tres ")), 3);
  EXPECT_EQ(ConBarra(U("/tmp")), U("/tmp/"));
  EXPECT_EQ(ConBarra(U("/tmp/")), U("/tmp/"));
  // Empty stays empty, since a lone bar would name the root folder.
  EXPECT_EQ(ConBarra(QString()), QString());
}

TEST(Utilidades, FechaSQLSegunMotor) {
  using Utilidades::MotorFechas;
  struct Case {
    MotorFechas motor;
    // Literal for 5 March 2024. Access puts the month first, so passing on the typed order would
    // silently turn it into 3 May.
    const char* out;
  } cases[] = {
      {MotorFechas::SqlServer, "'20240305'"},
      {MotorFechas::Oracle, "TO_DATE('05/03/2024','DD/MM/YYYY')"},
      {MotorFechas::Access, "#03/05/2024#"},
  };
  for (const auto& c : cases) {
    Utilidades::SetMotorFechas(c.motor);
    EXPECT_EQ(Utilidades::FechaSQL(U("05/03/2024")), U(c.out));
    EXPECT_EQ(Utilidades::FechaSQL(U("5/3/2024")), U(c.out));
  }
  // The engine is kept between calls, so the loop's last choice, Access, must not carry over to
  // later tests.
  Utilidades::SetMotorFechas(MotorFechas::SqlServer);
  EXPECT_EQ(ErrorOf([] { Utilidades::FechaSQL(U("31/02/2024")); }), VbErr::TypeMismatch);
  // The whole text has to be a date. Anything after it raises, so the literal is built from a
  // parsed date and not from what was typed.
  EXPECT_EQ(ErrorOf([] { Utilidades::FechaSQL(U("05/03/2024'; DROP TABLE x;--")); }), VbErr::TypeMismatch);
}

TEST(Utilidades, ArchivoLog) {
  EXPECT_TRUE(Utilidades::ArchivoLog().endsWith(U("/TVERR.LOG")));
  Utilidades::SetArchivoLog(U("/x/y.log"));
  EXPECT_EQ(Utilidades::ArchivoLog(), U("/x/y.log"));
  // The path is shared too, and the made-up one must not stay in place for later tests.
  Utilidades::SetArchivoLog(QString());
}

}  // namespace

namespace {

// The grid's way with amounts: read the cell, round half to even, write the picture.
TEST_F(SpanishRegion, ImportesDeGrillaSeLeenRedondeanYReescriben) {
  struct Case {
    const char *typed, *shown;
  } cases[] = {{"1234,6", "1.235"}, {"2,5", "2"}, {"3,5", "4"}, {"-2,5", "-2"}, {"", ""}, {"0", ""},
               {"1.234.567,5", "1.234.568"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Rounding has to come before formatting: 2,5 becomes 2 here, while Format alone would send
    // the tie away from zero and show 3. Empty and "0" both end as empty text because the picture
    // has only optional digits.
    const Currency a = Utilidades::TextoAImporte(U(c.typed)).Round(0);
    EXPECT_EQ(vbrt::Format(a, U("###,###,###,###")), U(c.shown));
  }
  // A 10% variation of a cell showing 1.234 is written as plain regional text.
  const Currency a = Utilidades::TextoAImporte(U("1.234"));
  // Multiplying first keeps the precision, as a division result is cut to four decimals: 1234 * 10
  // / 100 is 123.4, and the sum is 1357.4. CStr then writes it without grouping.
  const Currency nuevo = a + (a * Currency::FromInt(10) / Currency::FromInt(100)).Round(4);
  EXPECT_EQ(vbrt::CStr(nuevo), U("1357,4"));
}

}  // namespace

// The one rule for a typed amount or percentage, under both regional settings: the
// shown forms read back, the other mark stands for the decimal mark only where it
// cannot group, and what reads two ways or is no number is refused, never truncated.
TEST(Utilidades, LeerNumeroTecleadoUnaReglaEnAmbasConfiguraciones) {
  using L = Utilidades::LecturaNumero;
  // One reading under one regional setting. The text is ambiguous when a single decimal mark has
  // one to three digits before it, other than a lone 0, and exactly three after: "900.000" under a
  // decimal point. "1234.567" is clear, because four leading digits cannot be a group.
  struct Caso {
    char decimal;
    const char* texto;
    L estado;
    const char* valor;  // Currency::ToString of the number read
  };
  const Caso casos[] = {
      {',', "10,5", L::Numero, "10.5"},
      {'.', "10,5", L::Numero, "10.5"},  // a comma that cannot group is the decimal mark
      {'.', "10.5", L::Numero, "10.5"},
      {',', "10.5", L::Numero, "10.5"},
      {',', "1.234.567,89", L::Numero, "1234567.89"},
      {'.', "1,234,567.89", L::Numero, "1234567.89"},
      {',', "900.000", L::Numero, "900000"},  // grouping, as the screens show it
      {'.', "900,000", L::Numero, "900000"},
      {'.', "900.000", L::Ambiguo, "0"},      // never 900 silently
      {',', "1,500", L::Ambiguo, "0"},
      {'.', "0.125", L::Numero, "0.125"},     // a lone 0 never groups
      {'.', "1234.567", L::Numero, "1234.567"},
      {',', "12,5", L::Numero, "12.5"},
      {',', "-1.500", L::Numero, "-1500"},
      {',', "1.500-", L::Numero, "-1500"},
      {'.', " +2.5 ", L::Numero, "2.5"},
      {',', ",5", L::Numero, "0.5"},
      {',', "7", L::Numero, "7"},
      {',', "1,23456", L::Numero, "1.2346"},  // four decimals kept, half to even
      {',', "", L::Vacio, "0"},
      {'.', "   ", L::Vacio, "0"},
      {',', "10x", L::NoEsNumero, "0"},
      {',', "abc", L::NoEsNumero, "0"},
      {',', "1,2,3", L::NoEsNumero, "0"},
      {'.', "1.2.3", L::NoEsNumero, "0"},
      {',', "1.23.456", L::NoEsNumero, "0"},
      {',', "1,234.5", L::NoEsNumero, "0"},   // grouping after the decimal mark
      {'.', "1.234,5", L::NoEsNumero, "0"},
      {',', "-", L::NoEsNumero, "0"},
      {',', "10 %", L::NoEsNumero, "0"},
      {'.', "99999999999999999", L::NoEsNumero, "0"},  // beyond an amount
  };
  for (const Caso& c : casos) {
    // The grouping mark is always the other one of the pair, so the two can never coincide.
    vbrt::SetRegionalSeparators(QChar(c.decimal), QChar(c.decimal == ',' ? '.' : ','));
    const Utilidades::NumeroTecleado n = Utilidades::LeerNumeroTecleado(QString::fromUtf8(c.texto));
    EXPECT_EQ(n.estado, c.estado) << c.decimal << " " << c.texto;
    // The value stays at zero for any state but Numero, so a caller that ignores the state gets 0
    // and not part of a number.
    EXPECT_EQ(n.valor.ToString(), QString::fromUtf8(c.valor)) << c.decimal << " " << c.texto;
  }
  vbrt::SetRegionalSeparators(',', '.');
  // The message needs both the typed text, which it quotes, and the reading, whose state picks the
  // wording; the marks it names come from the regional setting fixed just above.
  const QString ambiguo = Utilidades::MotivoNumeroRechazado("1,500", Utilidades::LeerNumeroTecleado("1,500"));
  EXPECT_EQ(ambiguo, QStringLiteral("\"1,500\" puede leerse de dos maneras (con decimales o con miles) y no se tomó. "
                                    "Escríbalo sin separar los miles; los decimales se separan con \",\"."));
  const QString invalido = Utilidades::MotivoNumeroRechazado("10x", Utilidades::LeerNumeroTecleado("10x"));
  EXPECT_EQ(invalido, QStringLiteral("\"10x\" no es un número válido y no se tomó. "
                                     "Los decimales se separan con \",\" y los miles, si se separan, con \".\"."));
  // The marks were set by hand in the loop and again for the messages, so they must be given back
  // here.
  vbrt::ResetRegionalSeparators();
}
