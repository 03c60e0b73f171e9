// Test kind: process
// A date-time on its way to SQL Server through FreeTDS, as the wire carries it. A
// stand-in listener (tds/faketds.py) lets the driver log in and records what it
// sends: each statement's text and each value with its declared type. It runs
// nothing, so what is checked is what reaches the server.
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class FechasSqlServer : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile ini(QStringLiteral("/etc/odbcinst.ini"));
    if (!ini.open(QIODevice::ReadOnly) || !QString::fromUtf8(ini.readAll()).contains(QLatin1String("[FreeTDS]")))
      GTEST_SKIP() << "FreeTDS ODBC driver not installed";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) GTEST_SKIP() << "python3 not found";
    log_ = dir_.filePath(QStringLiteral("wire.jsonl"));
    listener_.start(python, {QStringLiteral(VELMAR_SOURCE_DIR "/tests/platform/ado/tds/faketds.py"), QStringLiteral("0"), log_});
    ASSERT_TRUE(listener_.waitForStarted());
    // Its first line is the port it listens on.
    while (!listener_.canReadLine()) ASSERT_TRUE(listener_.waitForReadyRead()) << listener_.readAllStandardError().toStdString();
    port_ = QString::fromLatin1(listener_.readLine()).trimmed();
    ASSERT_FALSE(port_.isEmpty());
  }
  void TearDown() override {
    if (listener_.state() != QProcess::NotRunning) {
      listener_.kill();
      listener_.waitForFinished();
    }
  }

  // The values the driver sent with each statement, as "TEXT|type value|...".
  QStringList Enviado() const {
    QFile f(log_);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& linea : f.readAll().split('\n')) {
      const QJsonObject r = QJsonDocument::fromJson(linea).object();
      if (r.value(QStringLiteral("kind")).toString() != QLatin1String("rpc")) continue;
      for (const QJsonValue& llamada : r.value(QStringLiteral("calls")).toArray()) {
        const QJsonArray p = llamada.toObject().value(QStringLiteral("params")).toArray();
        // sp_prepexec: handle, declarations, statement, then the values.
        if (p.size() < 4) continue;
        QStringList partes{p.at(2).toObject().value(QStringLiteral("value")).toString()};
        for (qsizetype i = 3; i < p.size(); ++i)
          partes << p.at(i).toObject().value(QStringLiteral("type")).toString() + QLatin1Char(' ') +
                        p.at(i).toObject().value(QStringLiteral("value")).toVariant().toString();
        out << partes.join(QLatin1Char('|'));
      }
    }
    return out;
  }

  QString ConnectionString() const {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =VELMAR;UId=u;Pwd=p;").arg(port_);
  }

  QTemporaryDir dir_;
  QString log_;
  QProcess listener_;
  QString port_;
};

const QDateTime kConFraccion(QDate(2025, 3, 4), QTime(5, 6, 7, 123));

// A bound date-time keeps its milliseconds on the wire, through the program's
// connection, though FreeTDS does not answer the question of its size.
TEST_F(FechasSqlServer, UnaFechaLlegaConSuFraccionDeSegundo) {
  {
    ado::Connection cn;
    cn.Open(ConnectionString());
    cn.Execute(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {Variant(kConFraccion)});
    cn.Close();
  }
  EXPECT_EQ(Enviado(), QStringList{"INSERT INTO T (A) VALUES (@P1)|datetime2 2025-03-04 05:06:07.123000"});
}

// A row found again by a time read from its column: a DATETIME (steps of 1/300 s)
// and a SMALLDATETIME column compare the value made their own type first, as the
// column rounded it when it was stored; DATETIME2 and other engines' columns compare
// it as sent.
TEST_F(FechasSqlServer, UnaFechaLeidaSeComparaComoLaGuardaSuColumna) {
  const QString nombre = QStringLiteral("fechas_sqlserver");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre);
    db.setDatabaseName(QStringLiteral("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=%1;UID=u;PWD=p;TDS_Version=7.4").arg(port_));
    ASSERT_TRUE(db.open());
    const std::unique_ptr<ado::Engine> sqlServer = ado::MakeOdbcEngine(db, ado::EngineKind::SqlServer);
    const std::unique_ptr<ado::Engine> oracle = ado::MakeOdbcEngine(db, ado::EngineKind::Oracle);
    struct Caso {
      int largo, decimales;
      const char* condicion;
    };
    const Caso casos[] = {{23, 3, "F = CAST(? AS DATETIME)"},
                          {16, 0, "F = CAST(? AS SMALLDATETIME)"},
                          {27, 7, "F = ?"},
                          {23, 3, nullptr}};
    for (const Caso& c : casos) {
      const ado::ColumnType tipo{ado::adDBTimeStamp, 16, c.largo, c.decimales, ado::ValueKind::Date};
      const QString condicion = (c.condicion ? sqlServer : oracle)->Matches(QStringLiteral("F"), tipo);
      EXPECT_EQ(condicion, QLatin1String(c.condicion ? c.condicion : "F = ?")) << c.largo;
    }
    const ado::ColumnType datetime{ado::adDBTimeStamp, 16, 23, 3, ado::ValueKind::Date};
    sqlServer->Run(QStringLiteral("UPDATE T SET N = 1 WHERE ") + sqlServer->Matches(QStringLiteral("F"), datetime),
                   {QVariant(kConFraccion)});
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre);
  EXPECT_EQ(Enviado(),
            QStringList{"UPDATE T SET N = 1 WHERE F = CAST(@P1 AS DATETIME)|datetime2 2025-03-04 05:06:07.123000"});
}

}  // namespace
