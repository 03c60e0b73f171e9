// Fixture kind: database
#pragma once
// gDB() connected to a fresh embedded database (the demo company or the bare schema)
// in a temporary folder, with scripted message boxes. A fixture calls AbrirBase from
// its SetUp and CerrarBase from its TearDown, around the state of its own.
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class BaseConectadaFixture : public ::testing::Test {
 protected:
  explicit BaseConectadaFixture(TempDatabase::Contenido contenido) : contenido_(contenido) {}

  void AbrirBase() {
    SetMessageService(&mensajes);
    DB_Dll::CarpetaPrograma = [this] { return carpeta.path(); };
    DB_Dll::TerminarPrograma = [] {};
    base = std::make_unique<TempDatabase>(contenido_);
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
  }

  void CerrarBase() {
    base.reset();
  }

  ado::Connection& Cn() { return gDB().gCnn; }

  TempDatabase::Contenido contenido_;
  ScriptedMessageService mensajes;
  QTemporaryDir carpeta;
  std::unique_ptr<TempDatabase> base;
};
