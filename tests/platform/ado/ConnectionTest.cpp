// Test kind: database
// The connection on both paths: open and close errors, statements, batches,
// transactions by call and by text, error numbers and a lost connection.
#include "AdoPaths.h"

#include <map>

using namespace ado;
using adotest::AdoPathTest;
using adotest::ErrorOf;
using adotest::Path;

namespace {

class ConnectionTest : public AdoPathTest {
 protected:
  void SetUp() override {
    AdoPathTest::SetUp();
    if (IsSkipped()) return;
    cn_.Execute(QStringLiteral("CREATE TABLE CUENTAS (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, DESCRIPCION VARCHAR(20), SALDO MONEY)"));
  }
  long Count() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTAS")); }
};

TEST_P(ConnectionTest, AbrirUnaConexionAbiertaDa3705YCerrarUnaCerradaDa3704) {
  EXPECT_EQ(cn_.State(), adStateOpen);
  EXPECT_EQ(ErrorOf([&] { cn_.Open(OtherConnectionString()); }), err::ObjectOpen);
  EXPECT_EQ(cn_.State(), adStateOpen);
  cn_.Close();
  EXPECT_EQ(cn_.State(), adStateClosed);
  EXPECT_EQ(ErrorOf([&] { cn_.Close(); }), err::ObjectClosed);
  // The stored string opens it again.
  cn_.Open();
  EXPECT_EQ(Count(), 0);
}

TEST_P(ConnectionTest, ExecuteDaFilasAfectadasOUnRecordsetAbierto) {
  long affected = -1;
  Recordset none = cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES ('1', 'Caja')"), &affected);
  EXPECT_EQ(affected, 1);
  EXPECT_EQ(none.State(), adStateClosed);
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES ('2', 'Banco')"));
  cn_.Execute(QStringLiteral("UPDATE CUENTAS SET DESCRIPCION = 'X'"), &affected);
  EXPECT_EQ(affected, 2);

  Recordset rs = cn_.Execute(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CUENTAS ORDER BY CODIGO"));
  ASSERT_EQ(rs.State(), adStateOpen);
  QStringList codes;
  while (!rs.Eof()) {
    codes << rs.Fields()["codigo"].Value().ToString();
    rs.MoveNext();
  }
  EXPECT_EQ(codes, (QStringList{"1", "2"}));
}

TEST_P(ConnectionTest, UnLoteEjecutaCadaSentencia) {
  long affected = 0;
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO) VALUES ('1');\nINSERT INTO CUENTAS (CODIGO) VALUES ('2');\n"
                             "DELETE FROM CUENTAS WHERE CODIGO = '1'"),
              &affected);
  EXPECT_EQ(affected, 3);
  EXPECT_EQ(Count(), 1);
}

TEST_P(ConnectionTest, TransaccionesPorTextoYPorLlamadaCompartenUnEstado) {
  // Begun by text, rolled back by call.
  cn_.Execute(QStringLiteral("BEGIN TRANSACTION"));
  EXPECT_EQ(cn_.TransactionLevel(), 1);
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO) VALUES ('1')"));
  cn_.RollbackTrans();
  EXPECT_EQ(cn_.TransactionLevel(), 0);
  EXPECT_EQ(Count(), 0);

  // Begun by call, committed by text.
  EXPECT_EQ(cn_.BeginTrans(), 1);
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO) VALUES ('2')"));
  cn_.Execute(QStringLiteral("COMMIT TRANSACTION"));
  EXPECT_EQ(cn_.TransactionLevel(), 0);

  // Begun by call, rolled back by text inside a batch.
  cn_.BeginTrans();
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO) VALUES ('3'); ROLLBACK TRANSACTION"));
  EXPECT_EQ(cn_.TransactionLevel(), 0);

  Connection other;
  other.Open(OtherConnectionString());
  Recordset rs = other.Execute(QStringLiteral("SELECT CODIGO FROM CUENTAS"));
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Fields()[0].Value().ToString(), "2");

  // A commit with nothing begun is an error, not a silent success.
  EXPECT_NE(ErrorOf([&] { cn_.CommitTrans(); }), 0);
  EXPECT_EQ(ErrorOf([&] { cn_.Execute(QStringLiteral("COMMIT TRANSACTION")); }), err::ErrorsInCommand);
}

TEST_P(ConnectionTest, LasFallasLlevanLosNumerosQueMiranLosLlamadores) {
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO) VALUES ('1')"));
  struct Case {
    const char* sql;
    long number;
    long native;
  };
  const Case cases[] = {
      {"INSERT INTO CUENTAS (CODIGO) VALUES ('1')", err::IntegrityViolation, native::DuplicateKey},
      {"SELECT * FROM NO_EXISTE", err::NoTable, native::InvalidObject},
      {"SELEC CODIGO FROM CUENTAS", err::ErrorsInCommand, 0},
      {"SELECT NO_HAY FROM CUENTAS", err::ErrorsInCommand, native::InvalidColumn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(ErrorOf([&] { cn_.Execute(QString::fromUtf8(c.sql)); }), c.number);
    ASSERT_GE(cn_.Errors().Count(), 1);
    EXPECT_EQ(cn_.Errors()[0].Number, c.number);
    if (c.native) { EXPECT_EQ(cn_.Errors()[0].NativeError, c.native); }
    EXPECT_FALSE(cn_.Errors()[0].Description.isEmpty());
  }
  // The next good statement starts with an empty list.
  cn_.Execute(QStringLiteral("SELECT * FROM CUENTAS"));
  EXPECT_EQ(cn_.Errors().Count(), 0);
}

TEST_P(ConnectionTest, UnaConexionPerdidaDaEFailConSusErrores) {
  cn_.SimularPerdida();
  EXPECT_EQ(ErrorOf([&] { cn_.Execute(QStringLiteral("SELECT * FROM CUENTAS")); }), err::E_FAIL_);
  ASSERT_GE(cn_.Errors().Count(), 1);
  EXPECT_TRUE(cn_.Errors()[0].Number == err::E_FAIL_ || cn_.Errors()[0].Number == err::InvalidConnection);

  Recordset rs;
  EXPECT_EQ(ErrorOf([&] { rs.Open(QStringLiteral("CUENTAS"), &cn_); }), err::E_FAIL_);
  EXPECT_GE(cn_.Errors().Count(), 1);
  EXPECT_EQ(rs.State(), adStateClosed);

  // Reconnecting as the data layer does: close, open with the same string.
  cn_.Close();
  cn_.Open();
  EXPECT_EQ(Count(), 0);
}

TEST_P(ConnectionTest, LosParametrosSeVinculanNoSeEmpalman) {
  const QString nasty = QStringLiteral("O'Brien'); DROP TABLE CUENTAS; --");
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES (?, ?)"), {Variant("9"), Variant(nasty.left(20))});
  Recordset rs;
  rs.Open(QStringLiteral("SELECT DESCRIPCION FROM CUENTAS WHERE CODIGO = ?"), &cn_, {Variant("9")});
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Value("DESCRIPCION").ToString(), nasty.left(20));
}

// The suite's other programs read a flag as 1: a true is stored as 1 into a column
// of any kind, bound to a statement or written back through a recordset, where the
// runtime's own true is -1.
TEST_P(ConnectionTest, UnVerdaderoSeGuardaComoUnoPorCualquierCamino) {
  cn_.Execute(QStringLiteral("CREATE TABLE MARCAS (CAMINO INT NOT NULL PRIMARY KEY, B BIT, I INT, F FLOAT, M MONEY, "
                             "T VARCHAR(5), N)"));
  const QStringList columnas{"B", "I", "F", "M", "T", "N"};
  const QList<Variant> verdaderos(columnas.size(), Variant(true));
  cn_.Execute(QStringLiteral("INSERT INTO MARCAS (CAMINO, B, I, F, M, T, N) VALUES (1, ?, ?, ?, ?, ?, ?)"), verdaderos);
  cn_.Execute(QStringLiteral("INSERT INTO MARCAS (CAMINO) VALUES (2)"));
  cn_.Execute(QStringLiteral("UPDATE MARCAS SET B = ?, I = ?, F = ?, M = ?, T = ?, N = ? WHERE CAMINO = 2"), verdaderos);
  cn_.ExecuteBatch(QStringLiteral("INSERT INTO MARCAS (CAMINO, B, I, F, M, T, N) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QList<Variant>{Variant(3)} + verdaderos});
  {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM MARCAS"), &cn_, adOpenDynamic, adLockOptimistic, -1);
    rs.AddNew();
    rs.Fields()["CAMINO"] = Variant(4);
    for (const QString& c : columnas) rs.Fields()[c] = Variant(true);
    rs.Update();
    rs.Close();
  }
  for (int camino = 1; camino <= 4; ++camino)
    for (const QString& c : columnas)
      EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS WHERE CAMINO = %1 AND %2 = 1").arg(camino).arg(c)), 1)
          << "camino " << camino << ", " << c.toStdString();
  // And a false as 0.
  cn_.Execute(QStringLiteral("UPDATE MARCAS SET B = ?, I = ?, T = ? WHERE CAMINO = 1"),
              {Variant(false), Variant(false), Variant(false)});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS WHERE CAMINO = 1 AND B = 0 AND I = 0 AND T = 0")), 1);
}

// Rows reach the caller one by one, nulls as nulls; a caller that stops the read by
// raising (a cancel) gets its own exception back and a connection that still works.
TEST_P(ConnectionTest, ForEachRowEntregaLasFilasEnOrdenYParaSiElLlamadorLanza) {
  cn_.ExecuteBatch(QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES (?, ?)"),
                   {{Variant("1"), Variant("Caja")}, {Variant("2"), Variant::Null()}, {Variant("3"), Variant("Banco")}});
  QStringList vistas;
  cn_.ForEachRow(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CUENTAS WHERE CODIGO > ? ORDER BY CODIGO"), {Variant("0")},
                 [&](const QList<Variant>& f) { vistas << f[0].ToString() + (f[1].IsNull() ? "-" : f[1].ToString()); });
  EXPECT_EQ(vistas, (QStringList{"1Caja", "2-", "3Banco"}));

  struct Basta {};
  int leidas = 0;
  EXPECT_THROW(cn_.ForEachRow(QStringLiteral("SELECT CODIGO FROM CUENTAS ORDER BY CODIGO"), {},
                              [&](const QList<Variant>&) {
                                if (++leidas == 2) throw Basta{};
                              }),
               Basta);
  EXPECT_EQ(leidas, 2);
  cn_.Execute(QStringLiteral("DELETE FROM CUENTAS WHERE CODIGO = '1'"));
  EXPECT_EQ(Count(), 2);

  // A server keeps one result open per connection: a statement sent while a read is
  // under way is refused on every engine, so code that would fail there fails here too.
  EXPECT_THROW(cn_.ForEachRow(QStringLiteral("SELECT CODIGO FROM CUENTAS"), {},
                              [&](const QList<Variant>&) { cn_.Execute(QStringLiteral("DELETE FROM CUENTAS")); }),
               AdoError);
  EXPECT_EQ(Count(), 2);
  cn_.Execute(QStringLiteral("DELETE FROM CUENTAS WHERE CODIGO = '2'"));
  EXPECT_EQ(Count(), 1);
}

// A row read as a view gives every column as ForEachRow gives it, whatever the
// engine holds there (a number in a text column, a text in a number column, a
// repeated text, a Null), and its text and whole number as the Variant's own; the
// read stays a read: the connection refuses a statement until it ends.
TEST_P(ConnectionTest, ForEachRowViewLeeCadaColumnaComoForEachRow) {
  cn_.Execute(QStringLiteral("CREATE TABLE MEZCLA (N INT, T VARCHAR(10), I INT, M MONEY, F DATETIME, D FLOAT)"));
  cn_.ExecuteBatch(QStringLiteral("INSERT INTO MEZCLA (N, T, I, M, F, D) VALUES (?, ?, ?, ?, ?, ?)"),
                   {{Variant(1), Variant("Caja"), Variant(12), Variant(Currency::FromDouble(2.5)),
                     Variant(QDateTime(QDate(2025, 3, 1), QTime(0, 0))), Variant(1.5)},
                    {Variant(2), Variant("Caja"), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()},
                    {Variant(3), Variant(""), Variant(-7), Variant(Currency::FromDouble(-0.1234)),
                     Variant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))), Variant(3.0)},
                    {Variant(4), Variant("Banco"), Variant(0), Variant(Currency::FromInt(100)), Variant::Null(), Variant(-2.5)}});
  const QString sql = QStringLiteral(
      "SELECT N, T, I, M, F, D, T AS T2, I * 2 AS E, 'x' AS S, NULL AS Z, 2.5 AS R FROM MEZCLA WHERE N >= ? ORDER BY N");
  std::vector<QList<Variant>> filas;
  cn_.ForEachRow(sql, {Variant(1)}, [&](const QList<Variant>& f) { filas.push_back(f); });
  ASSERT_EQ(filas.size(), 4u);

  const auto texto = [](const Variant& v) { return v.IsNull() ? QStringLiteral("<null>") : v.ToString(); };
  std::size_t fila = 0;
  cn_.ForEachRowView(sql, {Variant(1)}, [&](const RowView& f) {
    ASSERT_LT(fila, filas.size());
    const QList<Variant>& esperada = filas[fila++];
    ASSERT_EQ(f.Count(), esperada.size());
    for (int c = 0; c < f.Count(); ++c) {
      SCOPED_TRACE(QStringLiteral("fila %1, columna %2").arg(fila).arg(c).toStdString());
      const Variant v = f.Value(c);
      EXPECT_EQ(v.Type(), esperada[c].Type());
      EXPECT_EQ(texto(v), texto(esperada[c]));
      const QString t = f.Text(c);
      EXPECT_EQ(t.isNull(), esperada[c].IsNull());
      if (!esperada[c].IsNull()) {
        EXPECT_EQ(t, esperada[c].ToString());
      }
      qint64 entero = 0;
      bool lanza = false;
      try {
        entero = esperada[c].IsNull() ? 0 : esperada[c].ToLong();
      } catch (const VbError&) {
        lanza = true;
      }
      if (lanza) {
        EXPECT_THROW(f.Integer(c), VbError);
      } else {
        EXPECT_EQ(f.Integer(c), entero);
      }
    }
  });
  EXPECT_EQ(fila, filas.size());

  EXPECT_THROW(cn_.ForEachRowView(QStringLiteral("SELECT N FROM MEZCLA"), {},
                                  [&](const RowView&) { cn_.Execute(QStringLiteral("DELETE FROM MEZCLA")); }),
               AdoError);
  struct Basta {};
  EXPECT_THROW(cn_.ForEachRowView(QStringLiteral("SELECT N FROM MEZCLA"), {}, [&](const RowView&) { throw Basta{}; }),
               Basta);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MEZCLA")), 4);
}

// A prepared command binds each kind of value as a statement run with the same
// values does, a value repeated from the run before (a text, a date) included, and
// whichever way the same statement was last run.
TEST_P(ConnectionTest, UnComandoLigaCadaValorComoExecute) {
  cn_.Execute(QStringLiteral("CREATE TABLE VALORES (N INT, V, W)"));
  const QString insertar = QStringLiteral("INSERT INTO VALORES (N, V, W) VALUES (?, ?, ?)");
  const QDateTime dia(QDate(2025, 3, 1), QTime(10, 20, 30));
  const QString caja = QStringLiteral("Caja");
  const QList<Variant> valores{Variant::Null(), Variant(),       Variant(caja),        Variant(caja),
                               Variant(QStringLiteral("")), Variant(QString()), Variant(7),  Variant(true),
                               Variant(false),  Variant(2.5),    Variant(Currency::FromDouble(-1.2345)),
                               Variant(dia),    Variant(dia),    Variant(dia.addSecs(1)), Variant(dia.addDays(1)),
                               Variant(QDateTime()), Variant(dia)};
  Command comando(cn_, insertar);
  int n = 0;
  for (const Variant& v : valores) {
    ++n;
    comando.Execute({Variant(n), v, v});
    cn_.Execute(insertar, {Variant(-n), v, v});
  }
  std::map<int, QString> leidas;
  cn_.ForEachRow(QStringLiteral("SELECT N, V, W FROM VALORES"), {}, [&](const QList<Variant>& f) {
    QString t;
    for (int c = 1; c < 3; ++c)
      t += QStringLiteral("%1:%2;").arg(static_cast<int>(f[c].Type())).arg(f[c].IsNull() ? QStringLiteral("<null>") : f[c].ToString());
    leidas[static_cast<int>(f[0].ToLong())] = t;
  });
  ASSERT_EQ(leidas.size(), static_cast<std::size_t>(2 * valores.size()));
  for (int i = 1; i <= n; ++i) EXPECT_EQ(leidas[i], leidas[-i]) << "valor " << i;
  EXPECT_EQ(leidas[12], leidas[13]);
  EXPECT_NE(leidas[13], leidas[14]);
}

TEST_P(ConnectionTest, OpenSchemaListaTablasYColumnas) {
  cn_.Execute(QStringLiteral("CREATE VIEW V_CUENTAS AS SELECT CODIGO FROM CUENTAS"));
  Recordset t = cn_.OpenSchema(adSchemaTables);
  QMap<QString, QString> types;
  for (; !t.Eof(); t.MoveNext()) types[t.Value("TABLE_NAME").ToString().toUpper()] = t.Value("TABLE_TYPE").ToString();
  EXPECT_EQ(types.value("CUENTAS"), "TABLE");
  EXPECT_EQ(types.value("V_CUENTAS"), "VIEW");

  Recordset c = cn_.OpenSchema(adSchemaColumns, {QString(), QString(), QStringLiteral("cuentas ")});
  QStringList names;
  for (; !c.Eof(); c.MoveNext()) {
    names << c.Value("COLUMN_NAME").ToString();
    if (c.Value("COLUMN_NAME").ToString() == "DESCRIPCION") {
      EXPECT_EQ(c.Value("CHARACTER_MAXIMUM_LENGTH").ToLong(), 20);
      EXPECT_EQ(c.Value("ORDINAL_POSITION").ToLong(), 2);
      EXPECT_TRUE(c.Value("IS_NULLABLE").ToBool());
    }
  }
  EXPECT_EQ(names, (QStringList{"CODIGO", "DESCRIPCION", "SALDO"}));
}

// A statement whose values are not as many as its placeholders is refused before
// anything is sent, on every entry point that binds, with the count said in the error:
// a value missing was bound as Null on the embedded file and failed with no native
// number over ODBC; one too many was dropped unseen. A "?" in a literal or a comment
// is no placeholder.
TEST_P(ConnectionTest, UnaSentenciaConMasOMenosValoresQueMarcadoresSeRechazaSinEscribir) {
  const QString inserta = QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES (?, ?)");
  const QList<Variant> uno{Variant(QStringLiteral("X1"))};
  const QList<Variant> tres{Variant(QStringLiteral("X1")), Variant(QStringLiteral("d")), Variant(QStringLiteral("z"))};
  const struct {
    const char* via;
    std::function<void()> llamada;
    long nativo;
  } casos[] = {
      {"Execute, one missing", [&] { cn_.Execute(inserta, uno); }, 8178},
      {"Execute, one too many", [&] { cn_.Execute(inserta, tres); }, 8144},
      {"Execute, none given", [&] { cn_.Execute(inserta); }, 8178},
      {"Command", [&] { Command(cn_, inserta).Execute(uno); }, 8178},
      {"ExecuteBatch", [&] { cn_.ExecuteBatch(inserta, {{Variant(QStringLiteral("X2")), Variant(QStringLiteral("d"))}, tres}); },
       8144},
      {"Recordset Open", [&] { Recordset rs; rs.Open(QStringLiteral("SELECT * FROM CUENTAS WHERE CODIGO = ?"), &cn_, tres); },
       8144},
      {"ForEachRow", [&] { cn_.ForEachRow(QStringLiteral("SELECT * FROM CUENTAS WHERE CODIGO = ? AND SALDO = ?"), uno,
                                          [](const QList<Variant>&) {}); },
       8178},
      {"ForEachRowView", [&] { cn_.ForEachRowView(QStringLiteral("SELECT * FROM CUENTAS WHERE CODIGO = ?"), {},
                                                  [](const RowView&) {}); },
       8178},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.via);
    EXPECT_EQ(ErrorOf(c.llamada), static_cast<long>(static_cast<int>(0x80040E10u)));
    ASSERT_GT(cn_.Errors().Count(), 0);
    EXPECT_EQ(cn_.Errors().Item(0).NativeError, c.nativo);
    EXPECT_TRUE(cn_.Errors().Item(0).Description.contains(QStringLiteral("marcadores de valor (?)")))
        << cn_.Errors().Item(0).Description.toStdString();
  }
  // Nothing was sent: not even the batch's first row, whose count was right.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTAS WHERE CODIGO LIKE 'X%'")), 0);
  // A "?" inside a text, a bracketed name or a comment takes no value.
  cn_.Execute(QStringLiteral("INSERT INTO CUENTAS (CODIGO, DESCRIPCION) VALUES (?, '¿?') -- ¿y?"), {Variant(QStringLiteral("X3"))});
  cn_.Execute(QStringLiteral("UPDATE CUENTAS SET DESCRIPCION = '?' /* ? */ WHERE CODIGO = 'X3'"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CUENTAS WHERE CODIGO = 'X3' AND DESCRIPCION = '?'")), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConnectionTest, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

}  // namespace
