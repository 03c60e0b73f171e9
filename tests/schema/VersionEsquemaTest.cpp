// Test kind: database
// The embedded schema's version: a company file is stamped when made, an older file
// gains the later steps' tables on opening with its data kept, and a file stamped
// newer than the program is refused untouched.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

class VersionEsquemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("EMPRESA.db"));
    EsquemaEmbebido::CrearArchivo(path, true);
    EsquemaEmbebido::Registrar();
  }

  // Runs statements on the file past the program's connection.
  void Directo(const QStringList& sentencias) {
    const QString nombre = QUuid::createUuid().toString();
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);  // dropping a column reparses the schema and its collations
      QSqlQuery q(db);
      for (const QString& s : sentencias) ASSERT_TRUE(q.exec(s)) << s.toStdString() << " " << q.lastError().text().toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
  }

  long Valor(ado::Connection& cn, const QString& sql) {
    ado::Recordset rs = cn.Execute(sql);
    return static_cast<long>(rs(0).Value().ToLong());
  }

  QString Cadena() const { return QStringLiteral("Provider=SQLOLEDB;Data Source=") + path; }

  QTemporaryDir dir;
  QString path;
};

// The steps name their files, the resource file lists them and the folder holds them:
// a file added to one list and not the other would be left out of new company files or
// fail only where it is read, so the three must name the same files, each step's once.
TEST(PasosEsquema, LosPasosElRecursoYLaCarpetaNombranLosMismosArchivos) {
  QStringList deLosPasos;
  for (int v = 1; v <= EsquemaEmbebido::VersionActual(); ++v) {
    ASSERT_FALSE(EsquemaEmbebido::SentenciasDelPaso(v).isEmpty()) << v;
    deLosPasos << EsquemaEmbebido::NombrePaso(v).split(QStringLiteral(", "));
  }
  const qsizetype nombrados = deLosPasos.size();
  deLosPasos.removeDuplicates();
  EXPECT_EQ(deLosPasos.size(), nombrados) << "a file is named by two steps";
  deLosPasos.sort();
  QStringList delRecurso = QDir(QStringLiteral(":/schema/sql")).entryList(QDir::Files, QDir::Name);
  QStringList deLaCarpeta =
      QDir(QStringLiteral(VELMAR_SOURCE_DIR "/schema/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  EXPECT_EQ(delRecurso, deLosPasos);
  EXPECT_EQ(deLaCarpeta, deLosPasos);
}

TEST_F(VersionEsquemaTest, UnArchivoNuevoLlevaLaVersionActual) {
  ado::Connection cn;
  cn.Open(Cadena());
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
}

TEST_F(VersionEsquemaTest, UnArchivoAnteriorSeActualizaConservandoSusDatos) {
  // Every earlier version in turn, the unstamped file of the first releases (0)
  // included: the tables of the later steps are taken away, as that file lacks them.
  for (int v = 0; v < EsquemaEmbebido::VersionActual(); ++v) {
    SCOPED_TRACE(v);
    QFile::remove(path);
    EsquemaEmbebido::CrearArchivo(path, true);
    QStringList quitar;
    static const QRegularExpression crear(
        QStringLiteral(R"(^\s*CREATE\s+(TABLE|VIEW)\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Columns a later step adds to an older table, and its indexes, go as well.
    static const QRegularExpression agregar(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+ADD\s+COLUMN\s+(\S+))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+(\S+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A table rebuilt under a new name and renamed back is no new table.
    static const QRegularExpression renombrar(QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+RENAME\s+TO\s+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A table a later step drops to put a view of the same name in its place.
    static const QRegularExpression soltar(QStringLiteral(R"(^\s*DROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?(\S+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList reconstruidas;
    QStringList soltadas;
    QStringList nuevas;
    QSet<QString> alteradas;
    for (QString s : EsquemaEmbebido::SentenciasDesde(v < 1 ? 1 : v)) {
      // A statement keeps the comment lines above it.
      QStringList lineas = s.split(QLatin1Char('\n'));
      while (!lineas.isEmpty() && (lineas.first().trimmed().startsWith(QLatin1String("--")) || lineas.first().trimmed().isEmpty()))
        lineas.removeFirst();
      s = lineas.join(QLatin1Char('\n'));
      if (const auto m = crear.match(s); m.hasMatch()) {
        quitar.prepend(QStringLiteral("DROP %1 %2").arg(m.captured(1), m.captured(2)));
        nuevas << m.captured(2);
      } else if (const auto a = agregar.match(s); a.hasMatch()) {
        quitar.prepend(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(a.captured(1), a.captured(2)));
        nuevas << a.captured(1);
        alteradas.insert(a.captured(1));
      } else if (const auto i = indice.match(s); i.hasMatch()) {
        // A rebuilt table's index is made again by the rebuild.
        quitar.prepend(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.captured(1)));
      } else if (const auto r = renombrar.match(s); r.hasMatch()) {
        reconstruidas << r.captured(1);
      } else if (const auto d = soltar.match(s); d.hasMatch()) {
        soltadas << d.captured(1);
      }
    }
    for (const QString& t : reconstruidas) {
      quitar.removeAll(QStringLiteral("DROP TABLE ") + t);
      nuevas.removeAll(t);
    }
    // A table turned into a view: the older file has the table, as its own step made it.
    for (const QString& t : soltadas) {
      if (!quitar.contains(QStringLiteral("DROP VIEW ") + t)) continue;
      if (quitar.removeAll(QStringLiteral("DROP TABLE ") + t) > 0) continue;
      for (const QString& s : EsquemaEmbebido::SentenciasDesde(0))
        if (s.contains(QRegularExpression(QStringLiteral(R"(CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?)") + t + QStringLiteral(R"(\s*\()")))) {
          quitar << s;
          break;
        }
    }
    // The length checks name every column; the upgrade writes them again.
    for (const QString& t : alteradas)
      for (const char* cuando : {"insert", "update"})
        quitar.prepend(QStringLiteral("DROP TRIGGER IF EXISTS velmar_largo_%1_%2").arg(t, QLatin1String(cuando)));
    quitar << QStringLiteral("PRAGMA user_version = %1").arg(v);
    Directo(quitar);

    ado::Connection cn;
    cn.Open(Cadena());
    EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
    for (const QString& t : nuevas) EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT * FROM ") + t)) << t.toStdString();
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), 0);
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")), 0);
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_BIENES")), 0);
    cn.Close();
  }
}

// A file whose receipt books were a table of their own: every book is kept, and
// each type's counter takes the highest number its books had used, so that no number
// is handed out again; a type only the books knew becomes a voucher type.
TEST_F(VersionEsquemaTest, LosTalonariosDeUnArchivoAnteriorConservanCadaFilaYNingunNumeroSeRepite) {
  QString tabla;
  for (const QString& s : EsquemaEmbebido::SentenciasDesde(0))
    if (s.contains(QRegularExpression(QStringLiteral(R"(CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+V_TA_CPTE\b)")))) tabla = s;
  ASSERT_FALSE(tabla.isEmpty());
  Directo({QStringLiteral("DROP TABLE AUX_CORRIDAS"), QStringLiteral("DROP VIEW V_TA_CPTE"),
           QStringLiteral("DROP TABLE TA_TALONARIOS"),
           QStringLiteral("ALTER TABLE TA_COMPROBANTES DROP COLUMN R_SUC_DEFAULT"),
           QStringLiteral("ALTER TABLE TA_COMPROBANTES DROP COLUMN R_ULTIMO_NRO"),
           QStringLiteral("ALTER TABLE TA_COMPROBANTES DROP COLUMN R_NRO_DESDE"),
           QStringLiteral("ALTER TABLE TA_COMPROBANTES DROP COLUMN R_NRO_HASTA"),
           QStringLiteral("DROP TRIGGER IF EXISTS velmar_largo_TA_COMPROBANTES_insert"),
           QStringLiteral("DROP TRIGGER IF EXISTS velmar_largo_TA_COMPROBANTES_update"), tabla,
           QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA) "
                          "VALUES ('  FC', '   1', 1, 3, 5000, 9000), ('  FC', '   2', 4, 7, 20, 100)"),
           QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Letras, R_SUC_DEFAULT, R_ULTIMO_NRO, "
                          "R_NRO_HASTA) VALUES ('  RT', '   1', 1, 'R', 2, 77, 500)"),
           QStringLiteral("PRAGMA user_version = 10")});
  ado::Connection cn;
  cn.Open(Cadena());
  auto filas = [&](const QString& sql) {
    QStringList t;
    ado::Recordset rs = cn.Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields().Item(i).Value().ToString();
      t << f.join(QLatin1Char('|'));
    }
    return t;
  };
  EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO, UNEGOCIO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA FROM "
                                 "V_TA_CPTE WHERE CODIGO = '  FC' ORDER BY UNEGOCIO")),
            (QStringList{"  FC|   1|1|3|5000|9000", "  FC|   2|4|7|5000|100"}));
  EXPECT_EQ(filas(QStringLiteral("SELECT R_SUC_DEFAULT, R_ULTIMO_NRO, R_NRO_HASTA, Letras FROM V_TA_CPTE WHERE CODIGO = '  RT'")),
            QStringList{"2|77|500|R"});
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TA_TALONARIOS")), QStringList{"3"});
  // A type without books shows as one book of unit 1 with its own counter.
  EXPECT_EQ(filas(QStringLiteral("SELECT V.UNEGOCIO, V.TALONARIO, V.B_ULTIMO_NRO = C.B_ULTIMO_NRO FROM V_TA_CPTE V "
                                 "JOIN TA_COMPROBANTES C ON C.CODIGO = V.CODIGO WHERE V.CODIGO = '  NC'")),
            QStringList{"   1|1|1"});
  cn.Close();
}

// A company file holding the site's own views over the work tables that the last
// step rebuilds (and a view over one of them): opened by the program, it is brought
// up to date with every view as the site wrote it, reading the kept rows.
TEST_F(VersionEsquemaTest, LasVistasDelSitioSobreLasTablasReconstruidasSeConservan) {
  const int anterior = EsquemaEmbebido::VersionActual() - 1;
  ASSERT_TRUE(EsquemaEmbebido::NombrePaso(EsquemaEmbebido::VersionActual()).contains(QStringLiteral("largos")));
  const QStringList vistas = {
      QStringLiteral("CREATE VIEW V_SITIO_MAYORES AS SELECT Usuario, COUNT(*) AS N FROM AUX_MAYORES GROUP BY Usuario"),
      QStringLiteral("CREATE VIEW V_SITIO_ANA AS SELECT N FROM V_SITIO_MAYORES WHERE Usuario = 'ana'"),
      QStringLiteral("CREATE VIEW V_SITIO_SUBDIARIOS AS SELECT * FROM AUX_SUBDIARIOS")};
  QStringList preparar = {QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1101')"),
                          QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1102')")};
  preparar << vistas << QStringLiteral("PRAGMA user_version = %1").arg(anterior);
  Directo(preparar);

  ado::Connection cn;
  cn.Open(Cadena());
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
  EXPECT_EQ(Valor(cn, QStringLiteral("SELECT N FROM V_SITIO_ANA")), 2);
  EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT * FROM V_SITIO_SUBDIARIOS")));
  for (const QString& v : vistas) {
    const QString nombre = v.section(QLatin1Char(' '), 2, 2);
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(nombre));
    ASSERT_FALSE(rs.Eof()) << nombre.toStdString();
    EXPECT_EQ(rs(0).Value().ToString(), v);
  }
  // The rebuilt table holds the engine's own length check, and the engine reads its
  // renames again as it does on any file.
  ado::Recordset tabla = cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'AUX_MAYORES'"));
  EXPECT_TRUE(tabla(0).Value().ToString().contains(QStringLiteral("velmar_largo")));
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA legacy_alter_table")), 0);
  cn.Close();
}

// The same file with a step that cannot run: nothing of the upgrade stays, the views
// included, and the message names the step.
TEST_F(VersionEsquemaTest, UnaActualizacionConVistasDelSitioQueFallaNoDejaNada) {
  const int anterior = EsquemaEmbebido::VersionActual() - 1;
  Directo({QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1101')"),
           QStringLiteral("CREATE VIEW V_SITIO_MAYORES AS SELECT Usuario, CUENTA FROM AUX_MAYORES"),
           // The step's own work table, left by someone: its CREATE fails.
           QStringLiteral("CREATE TABLE AUX_SUBDIARIOS_NUEVA (X INT)"),
           QStringLiteral("PRAGMA user_version = %1").arg(anterior)});
  ado::Connection cn;
  try {
    cn.Open(Cadena());
    FAIL() << "upgraded a file whose step fails";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("falló el paso %1").arg(EsquemaEmbebido::VersionActual())))
        << e.Description().toStdString();
    EXPECT_TRUE(e.Description().contains(QStringLiteral("quedó como estaba"))) << e.Description().toStdString();
  }
  ado::SetEmbeddedUpgrader(nullptr);
  ado::Connection otra;
  otra.Open(Cadena());
  EXPECT_EQ(Valor(otra, QStringLiteral("PRAGMA user_version")), anterior);
  EXPECT_EQ(Valor(otra, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'AUX_MAYORES_NUEVA'")), 0);
  EXPECT_EQ(Valor(otra, QStringLiteral("SELECT COUNT(*) FROM V_SITIO_MAYORES WHERE CUENTA = '1101'")), 1);
}

TEST_F(VersionEsquemaTest, UnArchivoDeUnaVersionPosteriorSeRechazaSinTocarlo) {
  const int nueva = EsquemaEmbebido::VersionActual() + 1;
  Directo({QStringLiteral("PRAGMA user_version = %1").arg(nueva)});
  ado::Connection cn;
  try {
    cn.Open(Cadena());
    FAIL() << "opened a newer file";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("versión más nueva"))) << e.Description().toStdString();
  }
  EXPECT_NE(cn.State(), ado::adStateOpen);
  ado::SetEmbeddedUpgrader(nullptr);
  ado::Connection otra;
  otra.Open(Cadena());
  EXPECT_EQ(Valor(otra, QStringLiteral("PRAGMA user_version")), nueva);
}

}  // namespace
