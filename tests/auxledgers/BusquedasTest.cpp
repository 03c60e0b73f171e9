// Test kind: database
// The builder's two lookups: the copy-book title of an account and the exchange
// rate of a line.
#include "MayorFixture.h"

class BusquedasTest : public MayorFixture {};

TEST_F(BusquedasTest, ElTituloCopiadorEsElPrimeroPorCodigoCuyoRangoDeTextoTieneLaCuenta) {
  const char* titulos[][3] = {{"B", "1000", "1999"}, {"A", "1100", "1199"}, {"C", "10", "19"}, {"D", "1", "2"},
                              {"E", "x", "y"}};
  for (const auto& t : titulos)
    Cn().Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES (?, 'T', ?, ?)"),
                 {Variant(t[0]), Variant(t[1]), Variant(t[2])});
  Cn().Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESDE, HASTA) VALUES ('0', NULL, '9')"));
  const struct {
    const char* cuenta;
    QString titulo;
  } casos[] = {
      {"1105", "A"},                // inside A and B: A comes first by code
      {"1100", "A"},                // equal to DESDE
      {"1199", "A"},                // equal to HASTA
      {"1200", "B"},
      {"15", "B"},                  // as text "15" lies inside B, C and D: B comes first
      {"2", "D"},                   // as text, 2 is outside 10-19 and 1000-1999
      {"X", "E"},                   // letter case ignored
      {"3", mayor::kSinTitulo},     // no range holds it (and a Null bound never matches)
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuenta);
    EXPECT_EQ(PruebasAuxiliares::Obtiene_Copiador(QString::fromUtf8(c.cuenta)), c.titulo);
  }
  Cn().Execute(QStringLiteral("DELETE FROM TA_TITCOPIADORES"));
  EXPECT_EQ(PruebasAuxiliares::Obtiene_Copiador(QStringLiteral("1105")), mayor::kSinTitulo);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(BusquedasTest, LaCotizacionDeUnaLineaParaUnaMoneda) {
  Cn().Execute(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA1, MONEDA2, MONEDA3) VALUES (7, 1.5, 3.14159, 0)"));
  Cn().Execute(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA1, MONEDA2, MONEDA3) VALUES (8, 1, NULL, 0.03125)"));
  const struct {
    Variant id;
    const char* moneda;
    const char* tasa;
    bool error;
  } casos[] = {
      {Variant(""), "2", "1", false},         {Variant("0"), "9", "1", false},
      {Variant::Null(), "2", "1", false},     {Variant(99), "2", "1", false},     // no row
      {Variant(7), "1", "1.5", false},        {Variant(7), "2", "3.1416", false},  // four decimals
      {Variant(7), " 2", "3.1416", false},    {Variant(7), "3", "0", false},       // a rate of 0 comes back as any other
      {Variant(8), "3", "0.0312", false},  // an exact half to even     {Variant("7"), "2", "3.1416", false},
      {Variant(7), "9", "0", true},           // no column MONEDA9
      {Variant(8), "2", "0", true},           // a Null rate
      {Variant("7 OR 1=1"), "2", "0", true},  // not a number: refused before any statement
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id.IsNull() ? std::string("Null") : c.id.ToString().toStdString() + " " + c.moneda);
    mensajes.shown.clear();
    EXPECT_EQ(PruebasAuxiliares::ObtieneCotizacion(c.id, QString::fromUtf8(c.moneda)),
              Currency::FromText(QString::fromLatin1(c.tasa)));
    EXPECT_EQ(ErrorEn(QStringLiteral("ObtieneCotizacion")), c.error);
  }
}
