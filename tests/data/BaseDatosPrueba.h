// Fixture kind: database
#pragma once
// The fixture of the data-access tests: a fresh embedded database built from the
// program's schema, the shared gDB() connected to it, scripted message boxes and
// the program's folder (where TVERR.LOG goes) in a temporary folder.
#include "support/TempDatabase.h"
#include "data/DB_Dll.h"
#include "platform/util/Mensajes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class BaseDatosPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageService(&mensajes);
    DB_Dll::CarpetaPrograma = [this] { return carpeta.path(); };
    DB_Dll::TerminarPrograma = [this] { ++finesPedidos; };
    base = std::make_unique<TempDatabase>();
    Conectar();
  }

  void TearDown() override {
    base.reset();
  }

  void Conectar() {
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    ASSERT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  }

  // Runs a statement on the program's connection (for setting data up).
  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }

  // A value read straight from the file, past the code under test.
  QVariant Leer(const QString& sql) {
    QSqlQuery q(base->Db());
    if (!q.exec(sql) || !q.next()) return QVariant();
    return q.value(0);
  }

  QString LogTexto() const {
    QFile f(carpeta.filePath(QStringLiteral("TVERR.LOG")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  ScriptedMessageService mensajes;
  QTemporaryDir carpeta;
  std::unique_ptr<TempDatabase> base;
  int finesPedidos = 0;
};
