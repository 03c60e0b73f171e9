#pragma once
// What the purge tests and their sweep share: the builders of the rows a purge reads
// (journal lines, and vouchers on both sides of the end of 2024).
#include "support/AppFixture.h"
#include "data/DB_Dll.h"
#include "support/Fixtures.h"

class PurgasFixture : public AppFixture {
 public:
  void Sql(const QString& sql, const QList<Variant>& p = {}) { gDB().gCnn.Execute(sql, p); }
  void Linea(const QString& fecha, int asiento, int secuencia, const QString& numero, int transmision = 0,
             int contabilizado = 0) {
    Sql("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, CUENTA, FECHA, "
        "\"DEBE-HABER\", IMPORTE, TC, SUCURSAL, NUMERO, LETRA, NRO_TRANSMISION, CONTABILIZADO) "
        "VALUES ('2024', 1, ?, 'TEST', ?, '1110101', ?, 'D', 10, 'FC', '0001', ?, 'A', ?, ?)",
        {asiento, secuencia, fecha, numero, transmision, contabilizado});
  }
  // One voucher of 2024 (dated `fechaDel2024`) and one of 2025 in every voucher table
  // of the purge, with their applications, the supplier's copy of both included.
  void ComprobantesAmbosLados(const QString& fechaDel2024) {
    Sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000001','A')");
    Sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000991','A')");
    Sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000001A','%1')").arg(fechaDel2024));
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000002A','10/01/2025')");
    for (const char* t : {"V_MV_CPTEINSUMOS", "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS", "V_MV_CPTEDOC"}) {
      Sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000001A')").arg(t));
      Sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000002A')").arg(t));
    }
    Sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000001A','10/10/2024')");
    Sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000002A','10/01/2025')");
    for (const char* t : {"C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS"}) {
      Sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000001A')").arg(t));
      Sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000002A')").arg(t));
    }
  }
};
