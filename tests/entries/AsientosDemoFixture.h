#pragma once
// The journal-entry services on the demo company: gDB() connected to a fresh
// embedded database per case, message boxes scripted.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Progreso.h"
#include "support/Fixtures.h"
#include "support/BaseConectadaFixture.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class AsientosDemoFixture : public BaseConectadaFixture {
 protected:
  AsientosDemoFixture() : BaseConectadaFixture(TempDatabase::ConDemo) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AbrirBase());
  }

  void TearDown() override {
    CerrarBase();
  }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  QVariant Leer(const QString& sql) { return prueba::Valor(base->Db(), sql); }

};
