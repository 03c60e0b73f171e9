#pragma once
// The accounting services on a real embedded database: the demo company, or an
// empty schema that a case fills with the rows it needs. gDB() is connected to it,
// gContable() is created afresh per case, and message boxes are scripted.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/util/Mensajes.h"
#include "support/BaseConectadaFixture.h"
#include "support/Fixtures.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class ContableFixture : public BaseConectadaFixture {
 protected:
  explicit ContableFixture(TempDatabase::Contenido contenido = TempDatabase::ConDemo)
      : BaseConectadaFixture(contenido) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AbrirBase());
    if (contenido_ != TempDatabase::SoloEsquema) fixtures::SoloEjercicioActual(Cn());
    KTStuffContable::gPeriodo = QStringLiteral("2025");
  }

  void TearDown() override {
    CerrarBase();
  }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }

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
};

class ContableVacio : public ContableFixture {
 protected:
  ContableVacio() : ContableFixture(TempDatabase::SoloEsquema) {}
};
