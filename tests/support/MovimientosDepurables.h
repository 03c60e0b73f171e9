#pragma once
// Movements the purge of old movements acts on, laid out on both sides of
// 31/12/2024 in every table it touches, with the rows going in through the
// connection (bound values):
//
//   depurables::Movimientos(cn);
//   depurables::TipoSI(cn);   // the opening-balance voucher type the stock step needs
#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace depurables {

// The tables of the purge, in the order it purges them.
extern const QStringList kTablas;

// A journal line of subledger 'TEST', period 2024, month 1, account 1110101.
void Linea(ado::Connection& cn, const QString& fecha, int asiento, int secuencia, const QString& numero,
           int transmision = 0, int contabilizado = 0);
void Stock(ado::Connection& cn, const QString& fecha, const QString& articulo, const QString& deposito,
           double cantidad, int anulado = 0, const QString& tc = QStringLiteral("RE"),
           const QString& id = QStringLiteral("000100000001R"));
// One voucher of 2024 (dated `fechaDel2024`) and one of 2025 in every voucher table
// of the purge, with their applications, the supplier's copy of both included.
void ComprobantesAmbosLados(ado::Connection& cn, const QString& fechaDel2024);
// Journal lines, vouchers and stock movements; rows of the cut-off day carry a time of day; one January line shares the entry,
// sequence, month, period and type of the first line of June.
void Movimientos(ado::Connection& cn);
// The voucher type "SI" as the suite's databases hold it: a row of TA_COMPROBANTES,
// which V_TA_CPTE shows on every engine.
void TipoSI(ado::Connection& cn);

}  // namespace depurables
