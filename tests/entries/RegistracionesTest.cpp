// Test kind: database
// Whether a date, a voucher type or a voucher may be registered: summary-entry spans of
// the subledgers, voucher types per subledger, reversed summaries and journal presence.
#include "AsientoFixture.h"

namespace {

class Registraciones : public AsientoFixture {
 protected:
  void SetUp() override {
    AsientoFixture::SetUp();
    // Summary entries of the sales subledger in 2025: March current, April reversed;
    // a May summary of another year.
    Sql("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, Fecha_Desde, Fecha_Hasta, Anulado) VALUES "
        "('VTAS', '2025', 4, '2025-03-01 00:00:00', '2025-03-31 00:00:00', 0), "
        "('VTAS', '2025', 5, '2025-04-01 00:00:00', '2025-04-30 00:00:00', 1), "
        "('VTAS', '2024', 6, '2024-05-01 00:00:00', '2024-05-31 00:00:00', 0)");
    Sql("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('VTAS', 'FC'), ('VTAS', '  NC')");
  }
};

TEST_F(Registraciones, FechaDeSubdiario) {
  struct Caso {
    const char* fecha;
    const char* subdiario;
    bool esperado;
  } casos[] = {
      {"01/03/2025", "VTAS", false},   // first day of a current summary
      {"31/03/2025", " VTAS ", false}, // last day, the code trimmed
      {"15/04/2025", "VTAS", true},    // only a reversed summary covers it
      {"15/05/2024", "VTAS", true},    // another year's summary
      {"15/03/2025", "CPRA", true},    // a subledger without summaries
      {"01/05/2025", "VTAS", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(asiento->ValidaFechaSubdiario(c.fecha, c.subdiario), c.esperado) << c.fecha << " " << c.subdiario;
  try {
    asiento->ValidaFechaSubdiario("no es fecha", "VTAS");
    ADD_FAILURE() << "a text that is no date";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

TEST_F(Registraciones, TiposDeComprobantePorSubdiario) {
  struct Caso {
    const char* subdiario;
    const char* tc;
    bool esperado;
  } casos[] = {
      {"VTAS", "fc", true}, {" VTAS", "nc ", true}, {"VTAS", "ND", false}, {"CPRA", "FC", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(asiento->ValidaSubdiarioTC(c.subdiario, c.tc), c.esperado) << c.tc;
  EXPECT_TRUE(asiento->ValidaTCRegistraciones(" FC "));
  EXPECT_FALSE(asiento->ValidaTCRegistraciones("ND"));
  EXPECT_FALSE(asiento->ValidaTCRegistraciones("NC"));  // the column is compared as stored
  EXPECT_TRUE(asiento->ValidaTCRegistraciones("' OR 1=1 OR TC='") == false);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Registraciones, ResumenContrasentado) {
  EXPECT_TRUE(asiento->AsientoResumenAnulado("VTAS", "04-5"));
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, "Este Asiento Resumen ya fue Contrasentado!!!");
  EXPECT_EQ(mensajes.shown[0].style, vb::Critical + vb::OKOnly);
  mensajes.shown.clear();
  EXPECT_FALSE(asiento->AsientoResumenAnulado("VTAS", "03-4"));
  EXPECT_FALSE(asiento->AsientoResumenAnulado("VTAS", "03-5"));  // month and number do not match
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // A number without its separator is an error of the routine.
  mensajes.answers.enqueue(vb::Abort);
  EXPECT_FALSE(asiento->AsientoResumenAnulado("VTAS", "45"));
  EXPECT_EQ(mensajes.shown.size(), 1);
}

TEST_F(Registraciones, ComprobanteEnElDiario) {
  Linea({.periodo = "2024", .mes = 3, .numero = 7, .tc = "FC", .cabCuenta = "2101"});
  Linea({.periodo = "2025", .mes = 3, .numero = 7, .tc = "FC", .cabCuenta = "2102"});
  Linea({.periodo = "2025", .mes = 3, .numero = 8, .tc = "FC", .nro = "00000002", .esResumen = 1});
  EXPECT_TRUE(asiento->ExisteEnMVAsientos(" FC", "0001", "00001234", "A "));
  EXPECT_FALSE(asiento->ExisteEnMVAsientos("FC", "1", "00001234", "A"));  // branch compared untrimmed
  EXPECT_TRUE(asiento->ExisteEnMVAsientos("FC", "0001", "00001234", "A", Variant(" 2101 ")));
  EXPECT_FALSE(asiento->ExisteEnMVAsientos("FC", "0001", "00001234", "A", Variant("2999")));

  ado::Recordset rs;
  EXPECT_TRUE(asiento->ExisteEnMVAsientos("FC", "0001", "00001234", "A", Variant("2102"), &rs));
  ASSERT_TRUE(rs.IsOpen());
  EXPECT_EQ(rs.Value("PERIODO").ToString(), "2025");
  rs.Close();

  const Variant sinUso;
  // Without a supplier any year; with one only the given year and supplier.
  EXPECT_TRUE(asiento->ExisteEnMVAsientos2("FC", "0001", "00001234", "A", sinUso, " 7", "3 ", "2030"));
  EXPECT_TRUE(asiento->ExisteEnMVAsientos2("FC", "0001", "00001234", "A", sinUso, "7", "3", "2024", Variant("2101")));
  EXPECT_FALSE(asiento->ExisteEnMVAsientos2("FC", "0001", "00001234", "A", sinUso, "7", "3", "2025", Variant("2101")));
  EXPECT_FALSE(asiento->ExisteEnMVAsientos2("FC", "0001", "00001234", "A", sinUso, "7", "4", "2025"));
  // Summary lines do not count.
  EXPECT_FALSE(asiento->ExisteEnMVAsientos2("FC", "0001", "00000002", "A", sinUso, "8", "3", "2025"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
