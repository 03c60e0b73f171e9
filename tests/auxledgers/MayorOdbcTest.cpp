// Test kind: database
// The same ledger run on the same file, once through the embedded engine and once
// through ODBC (SQLite's own ODBC driver standing in for the server's): the rows
// must not differ.
#include "CentrosCostoFixture.h"
#include "Mayores.h"
#include "platform/ado/AdoPaths.h"

#include <QSqlQuery>
#include <QSqlRecord>

using mayor::Llamada;

// Each test here takes a baseline on the embedded connection, reopens the same file through ODBC,
// repeats the run and compares. Filas reads through the fixture's own handle both times, so a
// difference comes from what was written, not from how it was read.
class MayorOdbcTest : public MayorFixture {};

TEST_F(MayorOdbcTest, UnMayorPorOdbcEscribeLasMismasFilas) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  const QDate marzo(2025, 3, 10);
  // Dated before the March period, so it gets no movement row of its own.
  Agregar({QDate(2025, 2, 15), "1101", "1000", 'D', {{"ID_Cotiz", 1}}});
  // The apostrophe would end the literal early in a statement that pasted the text in unescaped.
  Agregar({marzo, "1101", "150.25", 'D', {{"Detalle", "Cobro d'Ana"}, {"Vencimiento", QDate(2025, 4, 30)}}});
  // One unit of the fourth decimal, the last that Currency keeps, with the side in lower case.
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
    // Two header rows, for 1101 and 4101, plus three March movements.
    ASSERT_EQ(embebido.size(), 5);

    ResetGlobalContable();
    ResetGlobalDB();
    gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, base->Path()), false, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    // Without this check, a connection opened on the embedded engine would be compared with itself
    // and pass.
    ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
    Correr(l);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    // The driver writes a date with its milliseconds: the same date.
    QList<mayor::Fila> odbc = Filas();
    // Nineteen characters hold "2025-03-10 00:00:00"; anything after the seconds is cut.
    for (mayor::Fila& f : odbc)
      for (const char* c : {"Fecha", "vencimiento"})
        if (f.contains(QLatin1String(c))) f[QLatin1String(c)] = f[QLatin1String(c)].left(19);
    EXPECT_EQ(odbc, embebido);

    // The next turn of the loop needs the embedded engine again for its baseline; otherwise ODBC
    // would be compared with ODBC.
    ResetGlobalContable();
    ResetGlobalDB();
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
  }
}

class CentrosYSubdiariosOdbcTest : public CentrosCostoFixture {
 protected:
  // The user's rows of AUX_SUBDIARIOS, every column as text.
  QList<mayor::Fila> Subdiarios() {
    QSqlQuery q(base->Db());
    q.prepare(QStringLiteral("SELECT * FROM AUX_SUBDIARIOS WHERE Usuario = 'ana' ORDER BY ID"));
    EXPECT_TRUE(q.exec());
    QList<mayor::Fila> filas;
    while (q.next()) {
      mayor::Fila f;
      // NULL columns are skipped, so a NULL and an empty string still compare as different. ID is
      // left out because rows written again may get other identities.
      for (int i = 0; i < q.record().count(); ++i)
        if (q.record().fieldName(i) != QLatin1String("ID") && !q.isNull(i))
          f.insert(q.record().fieldName(i), q.value(i).toString());
      filas << f;
    }
    return filas;
  }

  // Called once per engine, so both runs get identical arguments. The second centre is asked for
  // as " 2", while its lines are stored as "2 " and "2".
  void Ambos() {
    Correr(centros::Llamada{QStringLiteral("2025"), "01/03/2025", "31/03/2025", {"1", " 2"}, {}, {}});
    QString desde = QStringLiteral("01/03/2025");
    QString hasta = QStringLiteral("31/03/2025");
    Mayores().GeneraAuxiliarSubdiarios(desde, hasta, QStringLiteral("VT"));
  }
};

TEST_F(CentrosYSubdiariosOdbcTest, ElMayorDeCentrosDeCostoYElSubdiarioPorOdbcEscribenLasMismasFilas) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  Agregar({"1", QDate(2024, 5, 1), "1101", "100", 'D', "2024"});
  Agregar({"1", QDate(2025, 2, 10), "1101", "30.5", 'D'});
  Agregar({"1", QDate(2025, 3, 5), "1101", "10", 'D'});
  Agregar({"1", QDate(2025, 3, 20), "1101", "4.25", 'H'});
  Agregar({"2 ", QDate(2025, 3, 6), "1101", "20", 'D'});
  Agregar({"2", QDate(2025, 3, 7), "4101", "0.0001", 'H'});
  // An entry of four lines for the subledger journal.
  fixtures::OpcionesAsiento o;
  // Matches the type Ambos asks for. The entry balances: 10 + 5 debit against 12 + 3 credit.
  o.tipoReg = QStringLiteral("VT");
  o.detalle = QStringLiteral("Venta d'Ana");
  fixtures::AgregarAsiento(Cn(), QDate(2025, 3, 12),
                           {{"1101", "10", 'D'}, {"2", "5", 'D'}, {"4101", "12", 'H'}, {"110", "3", 'H'}}, o);
  Ambos();
  const QList<mayor::Fila> mayores = Filas();
  const QList<mayor::Fila> subdiarios = Subdiarios();
  // Fixed sizes keep two empty tables from passing as equal.
  ASSERT_EQ(mayores.size(), 4);
  ASSERT_EQ(subdiarios.size(), 6);

  ResetGlobalContable();
  ResetGlobalDB();
  gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, base->Path()), false, true);
  ASSERT_TRUE(gDB().gOpenFlag);
  ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
  Ambos();
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  // The driver writes a date with its milliseconds: the same date.
  auto sinMilisegundos = [](QList<mayor::Fila> filas) {
    for (mayor::Fila& f : filas)
      for (const char* c : {"Fecha", "fecha"})
        if (f.contains(QLatin1String(c))) f[QLatin1String(c)] = f[QLatin1String(c)].left(19);
    return filas;
  };
  // Both sides are trimmed, on copies, so the saved baselines stay as read.
  EXPECT_EQ(sinMilisegundos(Filas()), sinMilisegundos(mayores));
  EXPECT_EQ(sinMilisegundos(Subdiarios()), sinMilisegundos(subdiarios));

  // Leaves the globals on the embedded connection again once the comparison is done.
  ResetGlobalContable();
  ResetGlobalDB();
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
  ASSERT_TRUE(gDB().gOpenFlag);
}
