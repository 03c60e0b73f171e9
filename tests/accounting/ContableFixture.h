#pragma once
// The accounting services on a real embedded database: the demo company, or an
// empty schema that a case fills with the rows it needs. gDB() is connected to it,
// gContable() is created afresh per case, and message boxes are scripted.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ui/Mensajes.h"
#include "support/Fixtures.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class ContableFixture : public ::testing::Test {
 protected:
  explicit ContableFixture(TempDatabase::Contenido contenido = TempDatabase::ConDemo) : contenido_(contenido) {}

  void SetUp() override {
    KTStuffContable::ReiniciarEstado();
    ResetGlobalContable();
    ResetGlobalDB();
    DB_Dll::RestablecerEntorno();
    KTDLL::RestablecerPantallas();
    SetMessageService(&mensajes);
    DB_Dll::CarpetaPrograma = [this] { return carpeta.path(); };
    DB_Dll::TerminarPrograma = [] {};
    base = std::make_unique<TempDatabase>(contenido_);
    gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    KTStuffContable::gPeriodo = QStringLiteral("2025");
  }

  void TearDown() override {
    ResetGlobalContable();
    ResetGlobalDB();
    base.reset();
    SetMessageService(nullptr);
    DB_Dll::RestablecerEntorno();
    KTDLL::RestablecerPantallas();
    KTStuffContable::ReiniciarEstado();
  }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  ado::Connection& Cn() { return gDB().gCnn; }

  // Levels of 1, 1, 1, 1, 2 and 2 digits (lengths 1, 2, 3, 4, 6 and 8), read afresh.
  void NivelesCortos() {
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    const char* valores[] = {"1", "1", "1", "1", "2", "2"};
    for (int i = 0; i < 6; ++i) fixtures::AgregarConfiguracion(Cn(), claves[i], valores[i]);
    fixtures::AgregarConfiguracion(Cn(), "NIVEL_1", "Capítulo");
    fixtures::AgregarConfiguracion(Cn(), "NIVEL_2", "  Sub-Capítulo ");
    fixtures::AgregarConfiguracion(Cn(), "NIVEL_3", "Rubro");
    ResetGlobalContable();
  }

  QVariant Leer(const QString& sql) { return prueba::Valor(base->Db(), sql); }

  // True when an error box named the routine.
  bool ErrorEn(const QString& rutina) const {
    for (const auto& s : mensajes.shown)
      if (s.text.contains(QStringLiteral("Rutina: ") + rutina + QLatin1Char('\n'))) return true;
    return false;
  }

  TempDatabase::Contenido contenido_;
  ScriptedMessageService mensajes;
  QTemporaryDir carpeta;
  std::unique_ptr<TempDatabase> base;
};

class ContableVacio : public ContableFixture {
 protected:
  ContableVacio() : ContableFixture(TempDatabase::SoloEsquema) {}
};
