/*
 * Gives each test an open demo database and a new Lbc_Asiento, and drops both afterwards. SetUp
 * opens the base before it creates the services object, and TearDown releases the object before
 * closing the base. Sql and Linea write through the connection of gDB(), so their rows join the
 * demo data. Linea takes a LineaDiario whose defaults already form a complete row, so a test names
 * just the fields that matter to it.
 */
#pragma once
// The journal-entry services object on the demo company (fiscal year 2025): gDB()
// connected to a fresh embedded database per case, message boxes scripted.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/util/Mensajes.h"
#include "support/Fixtures.h"
#include "support/BaseConectadaFixture.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class AsientoFixture : public BaseConectadaFixture {
 protected:
  AsientoFixture() : BaseConectadaFixture(TempDatabase::ConDemo) {}

  void SetUp() override {
    // A fatal failure while opening leaves SetUp here, before asiento is created.
    ASSERT_NO_FATAL_FAILURE(AbrirBase());
    fixtures::SoloEjercicioActual(Cn());
    asiento = std::make_unique<Lbc_Asiento>();
  }

  void TearDown() override {
    asiento.reset();
    CerrarBase();
  }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }

  struct LineaDiario {
    QString periodo = QStringLiteral("2025");
    int mes = 3;
    int numero = 1;
    QString tipoReg = QStringLiteral("    ");
    QString fecha = QStringLiteral("2025-03-10 00:00:00");
    QString tc = QStringLiteral("  FC");
    QString sucursal = QStringLiteral("0001");
    QString nro = QStringLiteral("00001234");
    QString letra = QStringLiteral("A");
    QString cuenta = QStringLiteral("1101");
    int esResumen = 0;
    QString cabCuenta = QString();
  };
  // One journal line written as the suite's posting programs write it.
  void Linea(const LineaDiario& l) {
    // Side and amount are fixed: one call writes a debit of 10 with no matching credit.
    gDB().gCnn.Execute(
        QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, FECHA, TC, "
                       "SUCURSAL, NUMERO, LETRA, CUENTA, ESRESUMEN, CABCUENTA, \"DEBE-HABER\", IMPORTE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', 10)"),
        {Variant(l.periodo), Variant(l.mes), Variant(l.numero), Variant(l.tipoReg), Variant(l.fecha),
         Variant(l.tc), Variant(l.sucursal), Variant(l.nro), Variant(l.letra), Variant(l.cuenta),
         Variant(l.esResumen), Variant(l.cabCuenta)});
  }

  std::unique_ptr<Lbc_Asiento> asiento;
};
