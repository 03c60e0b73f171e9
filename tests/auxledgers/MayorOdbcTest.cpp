// The same ledger run on the same file, once through the embedded engine and once
// through ODBC (SQLite's own ODBC driver standing in for the server's): the rows
// must not differ.
#include "MayorFixture.h"
#include "platform/ado/AdoPaths.h"

using mayor::Llamada;

class MayorOdbcTest : public MayorFixture {};

TEST_F(MayorOdbcTest, ALedgerRunThroughOdbcWritesTheSameRows) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  const QDate marzo(2025, 3, 10);
  Agregar({QDate(2025, 2, 15), "1101", "1000", 'D', {{"ID_Cotiz", 1}}});
  Agregar({marzo, "1101", "150.25", 'D', {{"Detalle", "Cobro d'Ana"}, {"Vencimiento", QDate(2025, 4, 30)}}});
  Agregar({marzo.addDays(2), "1101", "0.0001", 'd', {{"ID_Cotiz", 1}}});
  Agregar({marzo.addDays(3), "4101", "150", 'H', {}});
  Cn().Execute(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA2) VALUES (1, 3)"));
  Cn().Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESDE, HASTA) VALUES ('C1', '1', '2')"));
  Llamada enMoneda2;
  enMoneda2.moneda = QStringLiteral("2");
  for (const Llamada& l : {Llamada(), enMoneda2}) {
    SCOPED_TRACE(l.moneda.toStdString());
    Correr(l);
    const QList<mayor::Fila> embebido = Filas();
    ASSERT_EQ(embebido.size(), 5);

    ResetGlobalContable();
    ResetGlobalDB();
    gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, base->Path()), false, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
    Correr(l);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    // The driver writes a date with its milliseconds: the same date.
    QList<mayor::Fila> odbc = Filas();
    for (mayor::Fila& f : odbc)
      for (const char* c : {"Fecha", "vencimiento"})
        if (f.contains(QLatin1String(c))) f[QLatin1String(c)] = f[QLatin1String(c)].left(19);
    EXPECT_EQ(odbc, embebido);

    ResetGlobalContable();
    ResetGlobalDB();
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
  }
}
