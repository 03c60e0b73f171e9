// Test kind: database
// Entry numbers: the next number of a series and the text forms of entry and voucher numbers.
#include "AsientoFixture.h"

#include <QDate>

namespace {

using NumerosAsiento = AsientoFixture;

// A series is the entries of one year and month, and its next number is the highest one plus one.
// With no entry yet the result is 1, and a single entry numbered 7 gives 8, so gaps below the
// highest are not filled.
TEST_F(NumerosAsiento, ElPrimeroDelMesEsUnoYLuegoElMayorMasUno) {
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(7), Variant(), Variant("2030")), 1);
  Linea({.periodo = "2030", .mes = 7, .numero = 7});
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(7), Variant(), Variant("2030")), 8);
  // Another month and another year keep their own series.
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(8), Variant(), Variant("2030")), 1);
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(7), Variant(), Variant("2031")), 1);
}

TEST_F(NumerosAsiento, DiarioGeneralYResumenesCompartenSerieLosSubdiariosNo) {
  // The type code starts with character 255, built by its number because it is not plain ASCII.
  const QString resumen = QString(QChar(255)) + QStringLiteral("RS");
  // The expected 10 comes from the summary's 9, not from this 4. Counting the subledger lines too
  // would give 21 or 31.
  Linea({.periodo = "2030", .mes = 5, .numero = 4});
  Linea({.periodo = "2030", .mes = 5, .numero = 9, .tipoReg = resumen});
  Linea({.periodo = "2030", .mes = 5, .numero = 20, .tipoReg = "VTAS"});
  // The argument is trimmed but the stored column is not, so this line is not found even when
  // asked for with the same blanks, and that series starts at 1.
  Linea({.periodo = "2030", .mes = 5, .numero = 30, .tipoReg = "   1"});
  struct Caso {
    Variant tipoReg;
    std::int32_t esperado;
  } casos[] = {
      {Variant(), 10},                    // omitted
      {Variant(""), 10},                  // empty
      {Variant("    "), 10},              // blanks only
      {Variant(" VTAS "), 21},            // trimmed
      {Variant("   1"), 1},               // trimmed to "1", not the stored "   1"
  };
  for (const Caso& c : casos)
    EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(5), c.tipoReg, Variant("2030")), c.esperado)
        << c.tipoReg.ToString().toStdString();
}

TEST_F(NumerosAsiento, ElAnioDadoComoTextoONumeroYElAnioActual) {
  Linea({.periodo = "2025", .mes = 2, .numero = 5041});  // above the demo entries
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(2)), 5042);  // the configured year, 2025
  // Month and year may come as text, and blanks before the year do not matter.
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant("2"), Variant(), Variant("  2025")), 5042);
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(2), Variant(), Variant(2025)), 5042);
  // A year changed through the period check is used from then on.
  Sql("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\", CERRADO) "
      "VALUES (2026, '2026-01-01 00:00:00', '2026-12-31 00:00:00', 0)");
  Sql("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2025");
  Linea({.periodo = "2026", .mes = 2, .numero = 3});
  QString mensaje;
  // The call matters for its effect as well as its result: afterwards an omitted year means 2026,
  // where February's highest number is 3, so the next is 4 and no longer 5042.
  EXPECT_TRUE(asiento->ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "2026"));
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(2)), 4);
}

TEST_F(NumerosAsiento, UnMesQueNoEsNumeroSeInformaYDaCero) {
  // The answer must be queued before the call, which shows the error message while it runs.
  mensajes.answers.enqueue(vb::Abort);
  // Zero marks the failure, as an empty month gives 1.
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant("marzo")), 0);
  ASSERT_EQ(mensajes.shown.size(), 1);
  // The low four bits of a message style hold its button set; the mask drops the icon bits.
  EXPECT_EQ(mensajes.shown[0].style & 0xF, vb::AbortRetryIgnore);
}

TEST_F(NumerosAsiento, UnValorMaliciosoEnElDiarioNoAlteraLaConsulta) {
  Linea({.periodo = "2030", .mes = 5, .numero = 4});
  // The quotes are part of an ordinary type code that no line has, so the result is 1. Matching
  // entry 4 would give 5.
  EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(5), Variant("' OR '1'='1"), Variant("2030")), 1);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(NumerosAsiento, FormasDeTextoDelNumeroDeAsiento) {
  EXPECT_EQ(asiento->FormatDisplayNroAsiento(Variant(125), QDateTime(QDate(2025, 3, 9), QTime())), "03-0000125");
  // Seven digits is a minimum width: an eight-digit number is kept whole.
  EXPECT_EQ(asiento->FormatDisplayNroAsiento(Variant("12345678"), QDateTime(QDate(2025, 11, 1), QTime())),
            "11-12345678");

  struct Caso {
    const char* entrada;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"03-0000125", "125"}, Caso{"125", "125"}, Caso{"3-0", "0"}})
    EXPECT_EQ(asiento->FormatNroAsiento(c.entrada), c.esperado) << c.entrada;
  // The split goes by position, not by the dash: the first two digits are the month and the rest
  // is padded to seven. So "3-125" is read as 3125 and becomes month 31, number 25. With only two
  // digits nothing is left for the number, and the text comes back unchanged.
  for (const Caso& c : {Caso{"03-125", "03-0000125"}, Caso{"03-0000125", "03-0000125"}, Caso{"03", "03"},
                        Caso{"3-5", "3-5"}, Caso{"3-125", "31-0000025"}, Caso{"0312", "03-0000012"}})
    EXPECT_EQ(asiento->FMTNroAsiento(c.entrada), c.esperado) << c.entrada;
}

TEST_F(NumerosAsiento, SinSeparadorComoTextoOComoNumero) {
  // Both halves lose their leading zeros before they are joined: 03 and 0000125 give 3 and 125,
  // hence "3125".
  EXPECT_EQ(asiento->EliminaCarNroAsiento("03-0000125"), Variant("3125"));
  EXPECT_EQ(asiento->EliminaCarNroAsiento("03-0000125", Variant(8)), Variant("3125"));
  EXPECT_EQ(asiento->EliminaCarNroAsiento("03-0000125", Variant("8")), Variant("3125"));
  // The second argument is a VB type code, 8 for a string and 3 for a Long, and may itself be
  // given as text.
  const Variant largo = asiento->EliminaCarNroAsiento("03-0000125", Variant(3));
  EXPECT_EQ(largo.Type(), VarType::Long);
  EXPECT_EQ(largo.ToLong(), 3125);
  EXPECT_EQ(asiento->EliminaCarNroAsiento("03-0000125", Variant("2")).ToLong(), 3125);
  EXPECT_EQ(asiento->EliminaCarNroAsiento("03/0000125", Variant(), Variant("/")), Variant("3125"));
  // Without a separator the text is returned as it is, leading zero included.
  EXPECT_EQ(asiento->EliminaCarNroAsiento("030000125"), Variant("030000125"));
  EXPECT_EQ(asiento->EliminaCarNroAsiento(""), Variant(""));
  try {
    asiento->EliminaCarNroAsiento("abc", Variant(3));
    ADD_FAILURE() << "a text that is no number cannot become a long";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

TEST_F(NumerosAsiento, FormaDeTextoDelComprobante) {
  struct Caso {
    const char* suc;
    const char* nro;
    const char* letra;
    const char* esperado;
  } casos[] = {
      {"1", "1234", "A", "0001-00001234A"},
      {"", "", "A", "0000-00000000A"},
      {"12345", "123456789", "B", "12345-123456789B"},
      {"x", "y", "C", "0000-00000000C"},
  };
  // Branch and number are padded to four and eight digits, longer ones are not cut, and empty or
  // non-numeric text counts as zero.
  for (const Caso& c : casos) EXPECT_EQ(FormatoNroComprobante(c.suc, c.nro, c.letra), c.esperado) << c.esperado;
  EXPECT_EQ(FormatoNroComprobante("1", "1234", "").length(), 14);  // the letter is always one character
  EXPECT_TRUE(FormatoNroComprobante("1", "1234", "a").startsWith("0001-00001234"));
}

TEST_F(NumerosAsiento, SinAnioEnLaConfiguracionNoSeCrea) {
  // The constructor needs the configured year; without the row it throws error 13, type mismatch.
  Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'");
  try {
    Lbc_Asiento otro;
    ADD_FAILURE() << "created without a fiscal year";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  // 99999 is a valid number but does not fit a 16-bit Integer, whose limit is 32767, so the error
  // is now 6, overflow.
  Sql("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', '99999')");
  try {
    Lbc_Asiento otro;
    ADD_FAILURE() << "created with a year that overflows";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 6);
  }
}

}  // namespace
