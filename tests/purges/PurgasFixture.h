#pragma once
// What the purge tests and their sweep share: the builders of the rows a purge reads
// (journal lines, and vouchers on both sides of the end of 2024), on the program's
// connection.
#include "support/AppFixture.h"
#include "data/DB_Dll.h"
#include "support/Fixtures.h"
#include "support/MovimientosDepurables.h"

class PurgasFixture : public AppFixture {
 public:
  void Sql(const QString& sql, const QList<Variant>& p = {}) { gDB().gCnn.Execute(sql, p); }
  void Linea(const QString& fecha, int asiento, int secuencia, const QString& numero, int transmision = 0,
             int contabilizado = 0) {
    depurables::Linea(gDB().gCnn, fecha, asiento, secuencia, numero, transmision, contabilizado);
  }
  void ComprobantesAmbosLados(const QString& fechaDel2024) {
    depurables::ComprobantesAmbosLados(gDB().gCnn, fechaDel2024);
  }
};
