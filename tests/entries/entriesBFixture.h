/*
 * Gives each test the demo database behind gDB() and a clean set of process-wide globals. SetUp
 * resets the globals before installing the scripted messages and the environment hooks, and opens
 * the connection last. TearDown resets the global connection before destroying the temporary
 * database it was opened on.
 */
#pragma once
// The journal-entry services on the demo company: gDB() connected to a fresh
// embedded database per case, message boxes scripted.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "support/Fixtures.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class EntriesBFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    KTStuffContable::ReiniciarEstado();
    ResetGlobalContable();
    ResetGlobalDB();
    DB_Dll::RestablecerEntorno();
    SetMessageService(&mensajes);
    DB_Dll::CarpetaPrograma = [this] { return carpeta.path(); };
    // An empty hook, so a request to end the program does nothing to the test run.
    DB_Dll::TerminarPrograma = [] {};
    base = std::make_unique<TempDatabase>(TempDatabase::ConDemo);
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
    // connection.
    ASSERT_TRUE(gDB().gOpenFlag);
  }

  void TearDown() override {
    Progreso::Terminar();
    ResetGlobalContable();
    ResetGlobalDB();
    base.reset();
    SetMessageService(nullptr);
    DB_Dll::RestablecerEntorno();
    KTStuffContable::ReiniciarEstado();
  }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  ado::Connection& Cn() { return gDB().gCnn; }
  QVariant Leer(const QString& sql) { return prueba::Valor(base->Db(), sql); }

  ScriptedMessageService mensajes;
  QTemporaryDir carpeta;
  std::unique_ptr<TempDatabase> base;
};
