// Test kind: database
// Voucher data of a type and letter, the letter by tax condition, the duplicate-voucher
// check with its proposal of the next number, and incoming voucher types.
#include "AsientoFixture.h"

namespace {

// Loads books whose series and counters all differ, so each expected value points to the row it
// came from. The type is stored padded to four characters, "  RX", while the tests ask for "RX".
class Comprobantes : public AsientoFixture {
 protected:
  void SetUp() override {
    AsientoFixture::SetUp();
    // Two receipt books of unit 2 and one of unit 1 for the type "  RX". The books
    // share the type's counter of each letter, which a book added with a lower
    // number never lowers: B stays at 900 and A at 90.
    Sql("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, B_SUC_DEFAULT, B_ULTIMO_NRO, A_SUC_DEFAULT, A_ULTIMO_NRO) "
        "VALUES ('  RX', '   2', 7, 3, 900, 3, 90)");
    Sql("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, B_SUC_DEFAULT, B_ULTIMO_NRO, A_SUC_DEFAULT, A_ULTIMO_NRO) "
        "VALUES ('  RX', '   2', 5, 1, 57, 2, 12)");
    Sql("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, B_SUC_DEFAULT, B_ULTIMO_NRO) "
        "VALUES ('  RX', '   1', 2, 4, 8)");
  }
};

// DatosComprobante picks a book by unit, then takes the series from that book and the number from
// the counter the type shares. For unit 2 the books are 7 and 5: 5 wins, its B series 1 becomes
// "0001", and the number is 900 rather than the 57 it was inserted with, padded to "00000900". The
// number returned is the last one used, not the next.
TEST_F(Comprobantes, DatosDelTalonarioMasBajo) {
  struct Caso {
    const char* uneg;
    const char* letra;
    const char* suc;
    const char* nro;
    const char* l;
    int talonario;
  } casos[] = {
      {"2", "B", "0001", "00000900", "B", 5},      // the unit's lowest book, the type's one counter
      {"   2", "a", "0002", "00000090", "a", 5},   // letter case kept as given
      {"9", "B", "0004", "00000900", "B", 2},      // a unit without books: any unit's lowest
      {"", "B", "0004", "00000900", "B", 2},       // no unit
  };
  for (const Caso& c : casos) {
    // Starting values that no case expects, so an output left unwritten shows up as a failure.
    QString suc = "x", nro = "y", l = c.letra;
    KTStuffContable::gTalonario = -1;
    asiento->DatosComprobante("RX", suc, nro, l, c.uneg);
    EXPECT_EQ(suc, c.suc) << c.uneg;
    EXPECT_EQ(nro, c.nro) << c.uneg;
    EXPECT_EQ(l, c.l) << c.uneg;
    EXPECT_EQ(KTStuffContable::gTalonario, c.talonario) << c.uneg;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// Two refusals that must stay distinct. A letter that is not valid leaves series, number, letter
// and gTalonario as they were, and a blank beside the letter is enough for that. A valid letter
// for a type without a row clears the three strings and sets gTalonario to 0.
TEST_F(Comprobantes, LetraInvalidaNoCambiaNadaYTipoSinFilaVacia) {
  for (const char* letra : {"", "Q", " B", "B "}) {
    QString suc = "s", nro = "n", l = letra;
    KTStuffContable::gTalonario = 33;
    asiento->DatosComprobante("RX", suc, nro, l);
    EXPECT_EQ(suc, "s") << letra;
    EXPECT_EQ(nro, "n") << letra;
    EXPECT_EQ(l, letra);
    EXPECT_EQ(KTStuffContable::gTalonario, 33);
  }
  QString suc = "s", nro = "n", l = "B";
  KTStuffContable::gTalonario = 33;
  asiento->DatosComprobante("ZZ", suc, nro, l, "   1");
  EXPECT_EQ(suc, "");
  EXPECT_EQ(nro, "");
  EXPECT_EQ(l, "");
  EXPECT_EQ(KTStuffContable::gTalonario, 0);
}

// The letter depends on the pair of CONDIVA and the customer's condition: with "1", customers 1
// and 2 get A and customer 3 gets B; with "2", customer 1 gets C. A missing key and an empty value
// both give Z.
TEST_F(Comprobantes, LetraPorCondicionDeIva) {
  struct Caso {
    const char* condiva;  // nullptr: the key is missing
    const char* cliente;
    const char* letra;
  } casos[] = {
      {"1", "1", "A"}, {"1", "2", "A"}, {"1", "3", "B"}, {"2", "1", "C"}, {nullptr, "1", "Z"}, {"", "3", "Z"},
  };
  for (const Caso& c : casos) {
    // Removing the key first keeps one row at most per case, and leaves none when condiva is
    // nullptr.
    Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVA'");
    if (c.condiva)
      gDB().gCnn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONDIVA', ?)", {Variant(c.condiva)});
    EXPECT_EQ(asiento->DeterminaLetra(c.cliente), c.letra) << (c.condiva ? c.condiva : "-") << " " << c.cliente;
  }
}

// Starts with one voucher already in the journal, so the tests vary either the data asked for or
// the type's ModificaNumeracion, which decides between a plain refusal and the proposal of another
// number.
class Duplicados : public AsientoFixture {
 protected:
  void SetUp() override {
    AsientoFixture::SetUp();
    Sql("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('VTAS', 'FC')");
    // FC 0001-00001234A is registered in entry 3-77 of the sales subledger.
    Linea({.mes = 3, .numero = 77, .tipoReg = "VTAS", .fecha = "2025-03-10 00:00:00"});
  }
  // Needs the demo company's "  FC" row: the UPDATE creates nothing if the type is absent.
  void Modifica(const char* valor) {
    gDB().gCnn.Execute("UPDATE TA_COMPROBANTES SET ModificaNumeracion = ? WHERE CODIGO = '  FC'", {Variant(valor)});
  }
};

TEST_F(Duplicados, ComprobanteLibreSeAceptaSinTocarNada) {
  // The message starts as "previo" to prove that an accepted voucher leaves it alone instead of
  // clearing it.
  QString numero = "00009999", mensaje = "previo";
  EXPECT_TRUE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje));
  EXPECT_EQ(numero, "00009999");
  EXPECT_EQ(mensaje, "previo");
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Duplicados, RegistradoSeRechazaNombrandoAsientoYSubdiario) {
  // An empty value behaves like "SI" and "-1": the duplicate is refused without asking anything.
  for (const char* valor : {"SI", "", "-1"}) {
    Modifica(valor);
    QString numero = "00001234", mensaje, mes, nro, periodo;
    // The blanks around type and letter must not hide the stored "  FC" and "A". The optional
    // pointers receive month, entry number and year of the entry found.
    EXPECT_FALSE(asiento->ValidaComprobante(" FC ", "0001", numero, " A", mensaje, &mes, &nro, QString(), QString(),
                                            &periodo));
    EXPECT_EQ(mensaje, "Comprobante registrado en el Asiento 3-77\r\n Para el subdiario: VTAS") << valor;
    EXPECT_EQ(mes, "3");
    EXPECT_EQ(nro, "77");
    EXPECT_EQ(periodo, "2025");
    EXPECT_EQ(numero, "00001234");
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Duplicados, EnElDiarioGeneralSinLineaDeSubdiarioYHalladoPorLaTerceraBusqueda) {
  // tipoReg keeps its default of four blanks, so the message must end after "4-12", without the
  // subledger part.
  Linea({.mes = 4, .numero = 12, .tc = "  FC", .nro = "00000500"});
  QString numero = "00000500", mensaje;
  EXPECT_FALSE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje));
  EXPECT_EQ(mensaje, "Comprobante registrado en el Asiento 4-12");
}

// The stored line is on account 1101. Asking with 9999 finds nothing and accepts the voucher;
// asking with 1101 finds it again.
TEST_F(Duplicados, LaCuentaRestringeLaBusqueda) {
  QString numero = "00001234", mensaje;
  EXPECT_TRUE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje, nullptr, nullptr, QString(), "9999"));
  EXPECT_FALSE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje, nullptr, nullptr, QString(), "1101"));
}

TEST_F(Duplicados, SinModificarNumeracionSeProponeElSiguiente) {
  for (const char* valor : {"FALSO", "false", "0"}) {
    Modifica(valor);
    mensajes.shown.clear();
    // The answer has to be queued before the call, because the question is asked inside
    // ValidaComprobante.
    mensajes.answers.enqueue(vb::Yes);
    QString numero = "00001234", mensaje;
    EXPECT_TRUE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje)) << valor;
    // Accepting gives 1234 + 1 = 1235. The number comes back without leading zeros, although the
    // question shows it padded to eight digits.
    EXPECT_EQ(numero, "1235");
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, "El Comprobante Duplicado, el nuevo numero es: 0001-00001235A");
    EXPECT_EQ(mensajes.shown[0].title, "Atencion");
    EXPECT_EQ(mensajes.shown[0].style, vb::YesNo + vb::Exclamation);
  }
}

// Traces two rounds: 1234 is taken, so 1235 is proposed and accepted; 1235 is taken too, so 1236
// is proposed and declined. The call then fails, and numero holds the 1235 of the first round,
// neither the original number nor the declined one.
TEST_F(Duplicados, SiYLuegoNoVuelveALaPrimeraPropuesta) {
  Modifica("FALSO");
  // The proposal 1235 is taken as well (stored as the caller would next ask for it).
  Linea({.mes = 3, .numero = 78, .nro = "1235"});
  mensajes.answers.enqueue(vb::Yes);
  mensajes.answers.enqueue(vb::No);
  QString numero = "00001234", mensaje;
  EXPECT_FALSE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje));
  EXPECT_EQ(mensaje, "Comprobante duplicado");
  EXPECT_EQ(numero, "1235");
  ASSERT_EQ(mensajes.shown.size(), 2);
  EXPECT_EQ(mensajes.shown[1].text, "El Comprobante Duplicado, el nuevo numero es: 0001-00001236A");
}

// Quotes must be compared as plain data. Pasted into the statement, the first value would make its
// condition true and report a duplicate, and "F'C" would break the syntax and bring up an error
// box; hence both the results and the empty message list are checked.
TEST_F(Duplicados, NoEncuentraNadaConComillasEnLosDatos) {
  QString numero = "1' OR '1'='1", mensaje;
  EXPECT_TRUE(asiento->ValidaComprobante("FC", "0001", numero, "A", mensaje));
  // Back to the registered number, so that just the type, and then the series, keeps the voucher
  // from being found.
  numero = "00001234";
  EXPECT_TRUE(asiento->ValidaComprobante("F'C", "0001", numero, "A", mensaje));
  EXPECT_TRUE(asiento->ValidaComprobante("FC", "0001' OR ''='", numero, "A", mensaje));
  EXPECT_FALSE(asiento->ComprobanteEntrada("Z'Z"));
  QString suc, nro, l = "A";
  asiento->DatosComprobante("R'X", suc, nro, l, "' OR ''='");
  EXPECT_EQ(suc, "");
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A type counts as incoming when its row carries no B numbering. ZA has a counter for A alone and
// still passes, while the B limit of 9 rules out ZB. ZC has no numbers but no letters either, and
// QQ has no row, so both give false. Case is ignored: "fcc" equals "FCC".
TEST_F(Comprobantes, ComprobantesDeEntrada) {
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS, A_ULTIMO_NRO) VALUES ('  ZA', 'AB', 5)");  // B decides
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS, B_NRO_HASTA) VALUES ('  ZB', 'AB', 9)");
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS) VALUES ('  ZC', '')");
  struct Caso {
    const char* tc;
    bool esperado;
  } casos[] = {
      {"FCC", true}, {"fcc", true}, {"nccp", true}, {"FC", false}, {"pgfp", false},
      {"ZA", true},  {"ZB", false}, {"ZC", false},  {"QQ", false}, {"DP", true},  {"RC", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(asiento->ComprobanteEntrada(c.tc), c.esperado) << c.tc;
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
