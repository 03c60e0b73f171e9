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

TEST_F(VersionEsquemaTest, ANewFileCarriesTheCurrentVersion) {
  ado::Connection cn;
  cn.Open(Cadena());
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
}

TEST_F(VersionEsquemaTest, AnOlderFileIsBroughtUpToDateWithItsDataKept) {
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
    QStringList reconstruidas;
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
      }
    }
    for (const QString& t : reconstruidas) {
      quitar.removeAll(QStringLiteral("DROP TABLE ") + t);
      nuevas.removeAll(t);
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

TEST_F(VersionEsquemaTest, AFileOfANewerVersionIsRefusedUntouched) {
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
