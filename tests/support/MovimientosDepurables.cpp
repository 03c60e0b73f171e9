/*
 * Fills a database with dated rows for tests of a purge, through single-row INSERTs on the
 * caller's connection. Movimientos is the full scenario: it adds journal lines, hands the vouchers
 * to ComprobantesAmbosLados and ends with stock movements, while TipoSI adds a voucher type
 * separately. Rows in different tables are tied only by matching literals, so a number or
 * identifier changed in one place must change in its partners.
 */
#include "MovimientosDepurables.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace depurables {

// Each detail table precedes its header, V_MV_CPTE or C_MV_CPTE: the detail rows inserted below
// have no date, and only the header tells their year.
const QStringList kTablas{"MV_APLICACION",    "MV_ASIENTOS",      "V_MV_STOCK",      "V_MV_CPTEINSUMOS",
                          "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS",  "V_MV_CPTEDOC",    "V_MV_CPTE",
                          "C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS", "C_MV_CPTE"};

void Linea(ado::Connection& cn, const QString& fecha, int asiento, int secuencia, const QString& numero,
           int transmision, int contabilizado) {
  // PERIODO and MES_OPERATIVO stay fixed even for lines dated in 2025, so FECHA alone puts a line
  // on one side of the cut-off.
  cn.Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, "
                            "CUENTA, FECHA, \"DEBE-HABER\", IMPORTE, TC, SUCURSAL, NUMERO, LETRA, NRO_TRANSMISION, "
                            "CONTABILIZADO) VALUES ('2024', 1, ?, 'TEST', ?, '1110101', ?, 'D', 10, 'FC', '0001', ?, "
                            "'A', ?, ?)"),
             {asiento, secuencia, fecha, numero, transmision, contabilizado});
}

void Stock(ado::Connection& cn, const QString& fecha, const QString& articulo, const QString& deposito,
           double cantidad, int anulado, const QString& tc, const QString& id) {
  cn.Execute(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDARTICULO, DESCRIPCION, "
                            "IDUNIDAD, CANTIDAD, IDDEPOSITO, ANULADO) VALUES (?, ?, 1, ?, ?, ?, 'UN', ?, ?, ?)"),
             {tc, id, fecha, articulo, QStringLiteral("Artículo ") + articulo, cantidad, deposito, anulado});
}

void ComprobantesAmbosLados(ado::Connection& cn, const QString& fechaDel2024) {
  const auto sql = [&cn](const QString& s) { cn.Execute(s); };
  // Matches the journal line numbered 00000001, dated June 2024; the next row matches 00000991,
  // dated January 2025.
  sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000001','A')");
  sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000991','A')");
  cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000001A', ?)"),
             {fechaDel2024});
  sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000002A','10/01/2025')");
  for (const char* t : {"V_MV_CPTEINSUMOS", "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS", "V_MV_CPTEDOC"}) {
    sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000001A')").arg(QLatin1String(t)));
    sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000002A')").arg(QLatin1String(t)));
  }
  // The supplier's copy keeps its own 2024 date and does not follow fechaDel2024.
  sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000001A','10/10/2024')");
  sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000002A','10/01/2025')");
  for (const char* t : {"C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS"}) {
    sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000001A')")
            .arg(QLatin1String(t)));
    sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000002A')")
            .arg(QLatin1String(t)));
  }
}

void Movimientos(ado::Connection& cn) {
  // Entries run from 901 to 925, with numbers padded to eight digits: i = 7 gives entry 907 and
  // number 00000007.
  for (int i = 1; i <= 25; ++i) Linea(cn, "15/06/2024", 900 + i, 1, QStringLiteral("%1").arg(i, 8, 10, QChar('0')));
  Linea(cn, "31/12/2024 18:30:00", 990, 1, "00000990");
  Linea(cn, "02/01/2025", 991, 1, "00000991");
  // The same entry, sequence, month, period and type as the first line of June.
  Linea(cn, "03/01/2025", 901, 1, "00009999");
  ComprobantesAmbosLados(cn, QStringLiteral("31/12/2024 23:59:59"));
  Stock(cn, "10/05/2024", "A1", "1", 10);
  Stock(cn, "11/05/2024", "A1", "1", -3);
  Stock(cn, "31/12/2024 10:00:00", "A1", "2", 4);
  // Annulled: for 2024, deposit 1 nets 10 - 3 = 7, and counting this row would give 107.
  Stock(cn, "13/05/2024", "A1", "1", 100, 1);
  Stock(cn, "05/01/2025", "A1", "1", 7);
}

void TipoSI(ado::Connection& cn) {
  // The code is stored with two leading spaces, so an exact comparison needs the padded form.
  cn.Execute(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES ('  SI', "
                            "'Saldo inicial', 'CONTABLE')"));
}

}  // namespace depurables
