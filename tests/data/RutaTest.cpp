// Test kind: database
// The one route to the database: what it makes of each kind of statement, that it is
// on every connection the data object opens, that every way of sending a statement
// passes through it exactly once, and that nothing outside the data layer reaches the
// database another way.
#include "BaseDatosPrueba.h"

#include "platform/ado/Recordset.h"
#include "support/PiezasCodigo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

struct CasoRuta {
  const char* entrada;
  const char* salida;  // for a user without rights, confidentiality on
};

class Ruta : public BaseDatosPrueba, public ::testing::WithParamInterface<CasoRuta> {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    gDB().gEsAdmin = false;
    DB_Dll::Confidencialidad = [] { return true; };
  }
};

TEST_P(Ruta, LeeLosSinonimosYEscribeLasTablas) {
  const QString entrada = QString::fromUtf8(GetParam().entrada);
  EXPECT_EQ(gDB().Ruta(entrada), QString::fromUtf8(GetParam().salida));
  gDB().gEsAdmin = true;
  QString sinMarcas = entrada;
  EXPECT_EQ(gDB().Ruta(entrada), sinMarcas.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ruta,
    ::testing::Values(
        CasoRuta{"SELECT * FROM MA_CUENTAS WHERE TITULO = 0", "SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 0"},
        CasoRuta{"SELECT COUNT(*) FROM @Admin_MV_ASIENTOS WHERE X = 1", "SELECT COUNT(*) FROM MV_ASIENTOS WHERE X = 1"},
        CasoRuta{"INSERT INTO AUX_MAYORES (CUENTA) SELECT CUENTA FROM MV_ASIENTOS WHERE X = 1",
                 "INSERT INTO AUX_MAYORES (CUENTA) SELECT CUENTA FROM SS_MV_ASIENTOS WHERE X = 1"},
        CasoRuta{"INSERT INTO MA_CUENTAS (CODIGO) SELECT CUENTA FROM MV_ASIENTOS WHERE X = 1",
                 "INSERT INTO MA_CUENTAS (CODIGO) SELECT CUENTA FROM SS_MV_ASIENTOS WHERE X = 1"},
        CasoRuta{"UPDATE MA_CUENTAS SET TITULO = 1 WHERE CODIGO IN (SELECT CUENTA FROM MV_ASIENTOS )",
                 "UPDATE MA_CUENTAS SET TITULO = 1 WHERE CODIGO IN (SELECT CUENTA FROM SS_MV_ASIENTOS )"},
        CasoRuta{"DELETE MV_ASIENTOS WHERE FECHA < '01/01/2020'", "DELETE MV_ASIENTOS WHERE FECHA < '01/01/2020'"},
        CasoRuta{"DELETE FROM dbo.MV_ASIENTOS WHERE CUENTA IN (SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 1)",
                 "DELETE FROM dbo.MV_ASIENTOS WHERE CUENTA IN (SELECT CODIGO FROM SS_MA_CUENTAS WHERE TITULO = 1)"},
        CasoRuta{"DELETE MV_ASIENTOS FROM (SELECT TOP 5 PERCENT MV_ASIENTOS.* FROM MV_ASIENTOS WHERE X = 1) AS T1",
                 "DELETE MV_ASIENTOS FROM (SELECT TOP 5 PERCENT SS_MV_ASIENTOS.* FROM SS_MV_ASIENTOS WHERE X = 1) AS T1"},
        CasoRuta{"DELETE FROM MV_ASIENTOS WHERE ID IN (SELECT TOP 5 MV_ASIENTOS.ID FROM MV_ASIENTOS WHERE X = 1)",
                 "DELETE FROM MV_ASIENTOS WHERE ID IN (SELECT TOP 5 SS_MV_ASIENTOS.ID FROM SS_MV_ASIENTOS WHERE X = 1)"},
        CasoRuta{"ALTER TABLE MA_CUENTAS ADD X INT", "ALTER TABLE MA_CUENTAS ADD X INT"},
        CasoRuta{"CREATE INDEX IX ON MA_CUENTAS (CODIGO)", "CREATE INDEX IX ON MA_CUENTAS (CODIGO)"},
        CasoRuta{"CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TITULO = 0",
                 "CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TITULO = 0"},
        CasoRuta{"CREATE VIEW V AS SELECT * FROM MA_CUENTAS WHERE TITULO = 0",
                 "CREATE VIEW V AS SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 0"},
        CasoRuta{"SELECT CODIGO INTO MA_CUENTAS FROM MA_CUENTAS WHERE 1 = 0",
                 "SELECT CODIGO INTO MA_CUENTAS FROM SS_MA_CUENTAS WHERE 1 = 0"}));

class RutaConexion : public BaseDatosPrueba {};

// Every way the data object connects leaves the route on its connection; a listing's
// own connection on the same text takes it too, and lets it go when it closes.
TEST_F(RutaConexion, CadaConexionDelObjetoLlevaLaRuta) {
  EXPECT_TRUE(gDB().gCnn.HasStatementHook());
  gDB().ReintentaConectar();
  EXPECT_TRUE(gDB().gCnn.HasStatementHook());
  DB_Dll otro;
  EXPECT_TRUE(otro.gCnn.HasStatementHook());
  otro.OpenServerADODB(false, 3, base->ConnectionString(), false, false);
  ASSERT_TRUE(otro.gOpenFlag);
  EXPECT_TRUE(otro.gCnn.HasStatementHook());
  EXPECT_TRUE(gDBConsulta().gCnn.HasStatementHook());

  ado::Connection propia;
  propia.Open(gDB().gConnString);
  EXPECT_TRUE(propia.HasStatementHook());
  propia.Close();
  EXPECT_FALSE(propia.HasStatementHook());
}

// Each statement reaches the route once, as its caller wrote it: the data object's
// methods leave the rewriting to it instead of doing it first.
TEST_F(RutaConexion, CadaSentenciaPasaUnaVezTalComoSeEscribio) {
  gDB().gEsAdmin = false;
  DB_Dll::Confidencialidad = [] { return true; };
  QStringList vistas;
  gDB().gCnn.SetStatementHook([&](const QString& s) {
    vistas << s;
    return gDB().Ruta(s);
  });
  struct Caso {
    const char* nombre;
    std::function<void()> enviar;
    int veces;
  };
  ado::Recordset rs;
  const Caso casos[] = {
      {"AbrirRecordset", [&] { gDB().AbrirRecordset(QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS "), rs); }, 1},
      {"EjecutaConsultaSQL",
       [&] { gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET TITULO = 0 WHERE CODIGO = 'X'")); }, 1},
      {"lote", [&] { gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_MAYORES; DELETE FROM AUX_MAYORES")); }, 2},
      {"ExisteEnTabla", [&] { gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101")); }, 1},
      {"DatosTabla",
       [&] { gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101"), QStringLiteral("CODIGO")); }, 1},
      {"BuscaMaximo", [&] { gDB().BuscaMaximo(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO")); }, 1},
      {"Execute", [&] { gDB().gCnn.Execute(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 0")); }, 1},
      {"Recordset", [&] { rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = ?"), &gDB().gCnn, {Variant(0)}); }, 1},
      {"ForEachRow",
       [&] { gDB().gCnn.ForEachRow(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = ?"), {Variant(0)}, [](const QList<Variant>&) {}); }, 1},
      {"ForEachRowView",
       [&] {
         gDB().gCnn.ForEachRowView(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = ?"), {Variant(0)},
                                   [](const ado::RowView&) {});
       },
       1},
      {"ExecuteBatch",
       [&] { gDB().gCnn.ExecuteBatch(QStringLiteral("DELETE FROM AUX_MAYORES WHERE CUENTA = ?"), {{Variant(1)}, {Variant(2)}}); }, 1},
      {"Command",
       [&] {
         ado::Command c(gDB().gCnn, QStringLiteral("DELETE FROM AUX_MAYORES WHERE CUENTA = ?"));
         for (int i = 0; i < 3; ++i) c.Execute({Variant(i)});
       },
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    vistas.clear();
    if (rs.IsOpen()) rs.Close();
    c.enviar();
    EXPECT_EQ(vistas.size(), c.veces) << vistas.join('\n').toStdString();
    for (const QString& v : vistas) EXPECT_FALSE(v.contains(QStringLiteral("SS_"))) << v.toStdString();
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// On Oracle a bound empty text is compared as Null whichever way the statement is
// sent; rows of a batch whose values want another text run as their own batch.
TEST_F(RutaConexion, EnOracleUnVacioLigadoSeComparaComoNullPorCadaCamino) {
  gDB().gMotor = ado::EngineKind::Oracle;  // the embedded engine stands in for Oracle
  QStringList vistas;
  gDB().gCnn.SetStatementObserver([&](const QString& s) { vistas << s; });
  const QString donde = QStringLiteral("DELETE FROM AUX_MAYORES WHERE CUENTA = ?");
  const QString conNull = QStringLiteral("DELETE FROM AUX_MAYORES WHERE CUENTA IS NULL AND ? IS NULL");
  const QString leer = QStringLiteral("SELECT * FROM AUX_MAYORES WHERE CUENTA = ?");
  const QString leerNull = QStringLiteral("SELECT * FROM AUX_MAYORES WHERE CUENTA IS NULL AND ? IS NULL");
  const Variant vacio{QString()};
  const Variant lleno{QStringLiteral("1101")};
  struct Caso {
    const char* nombre;
    std::function<void()> enviar;
    QStringList vistas;
  };
  ado::Recordset rs;
  const Caso casos[] = {
      {"Execute", [&] { gDB().gCnn.Execute(donde, {vacio}); }, {conNull}},
      {"Recordset", [&] { rs.Open(leer, &gDB().gCnn, {vacio}); }, {leerNull}},
      {"ForEachRow", [&] { gDB().gCnn.ForEachRow(leer, {vacio}, [](const QList<Variant>&) {}); }, {leerNull}},
      {"ForEachRowView", [&] { gDB().gCnn.ForEachRowView(leer, {vacio}, [](const ado::RowView&) {}); }, {leerNull}},
      {"ExecuteBatch", [&] { gDB().gCnn.ExecuteBatch(donde, {{lleno}, {lleno}, {vacio}, {lleno}}); },
       {donde, conNull, donde}},
      {"Command",
       [&] {
         ado::Command c(gDB().gCnn, donde);
         c.Execute({lleno});
         c.Execute({vacio});
       },
       {donde, conNull}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    vistas.clear();
    if (rs.IsOpen()) rs.Close();
    c.enviar();
    EXPECT_EQ(vistas, c.vistas);
  }
  gDB().gCnn.SetStatementObserver(nullptr);
  gDB().gMotor = ado::EngineKind::Sqlite;
}

// A prepared statement keeps its routed text: the route changed, it is routed again.
TEST_F(RutaConexion, UnComandoPreparadoSigueALaRuta) {
  Sql(QStringLiteral("CREATE TABLE DESTINO (C VARCHAR(10))"));
  Sql(QStringLiteral("CREATE TABLE DESVIO (C VARCHAR(10))"));
  ado::Command c(gDB().gCnn, QStringLiteral("INSERT INTO DESTINO VALUES (?)"));
  c.Execute({Variant(QStringLiteral("a"))});
  gDB().gCnn.SetStatementHook(
      [](const QString& s) { return QString(s).replace(QStringLiteral("INTO DESTINO"), QStringLiteral("INTO DESVIO")); });
  c.Execute({Variant(QStringLiteral("b"))});
  EXPECT_EQ(Leer(QStringLiteral("SELECT GROUP_CONCAT(C, '') FROM DESTINO")).toString(), QStringLiteral("a"));
  EXPECT_EQ(Leer(QStringLiteral("SELECT GROUP_CONCAT(C, '') FROM DESVIO")).toString(), QStringLiteral("b"));
}

// Nothing outside the connection layer and the data object talks to the database by
// another way than the connection, which carries the route: in the program (src/) and
// in the schema (schema/). The one exception is named here with its reason, and must
// still need it.
TEST(RutaUnica, NingunArchivoFueraDeLosDatosLlegaALaBaseSinLaRuta) {
  static const QRegularExpression crudo(
      QStringLiteral("\\b(QSqlQuery|QSqlDatabase|QSqlDriver|sqlite3_(exec|prepare\\w*|step)|SQLExecDirect|SQLPrepare)\\b|"
                     "\\.Database\\(\\)"));
  // The demo company and the journal generator fill an embedded file's base tables
  // (inserts, and a read of the last entry number of a month) through prepared Qt
  // statements on the connection's own handle, inside a transaction of the
  // connection. The demo company is written while the connection creates the file,
  // where no route applies yet (the schema Open builds does not take it); the
  // generator makes the benchmarks' files, millions of journal lines through one
  // prepared statement; the entry numbers they give count every line of the file,
  // confidential or not. Neither ever runs on a server.
  const QSet<QString> excepciones = {
      QStringLiteral("schema/DemoEmpresa.h"),     QStringLiteral("schema/DemoEmpresa.cpp"),
      QStringLiteral("schema/EscritorDiario.h"),  QStringLiteral("schema/EscritorDiario.cpp"),
      QStringLiteral("schema/GeneradorDiario.h"), QStringLiteral("schema/GeneradorDiario.cpp"),
      QStringLiteral("schema/EsquemaEmbebidoAdo.cpp"),
  };
  const QDir raiz(QStringLiteral(VELMAR_SOURCE_DIR));
  QStringList fuera;
  QSet<QString> usadas;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    ASSERT_TRUE(raiz.exists(base));
    QDirIterator it(raiz.filePath(base), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = raiz.relativeFilePath(it.next());
      if (ruta.startsWith(QLatin1String("src/platform/ado/")) || ruta.startsWith(QLatin1String("src/data/"))) continue;
      QFile f(it.filePath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // The code as the compiler reads it: a comment that names an interface uses none.
      const QString texto = SinComentarios(QString::fromUtf8(f.readAll()));
      if (!crudo.match(texto).hasMatch()) continue;
      if (excepciones.contains(ruta))
        usadas.insert(ruta);
      else
        fuera << ruta;
    }
  }
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(' ').toStdString();
  for (const QString& e : excepciones)
    EXPECT_TRUE(usadas.contains(e)) << e.toStdString() << " no longer needs its exception";
}

}  // namespace
