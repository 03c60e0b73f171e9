#pragma once
// Appends a journal of balanced entries to a database that holds the demo chart of
// accounts: sales, collections, purchases, payments, wages, bank charges and
// deposits, through the demo's cash and bank accounts and their counterparts. The
// same seed gives the same journal. For the demo company, volume tests and
// benchmarks.
class QSqlDatabase;

namespace ado {
class Connection;
}

namespace GeneradorDiario {

// Writes exactly `lineas` lines (at least 2) dated in the year `anio`, spread over
// its twelve months, numbered after the entries already in each month of the
// general journal. Returns the number of lines written. Runs in one transaction
// of its own unless the caller has one open.
int Generar(QSqlDatabase& db, int lineas, int anio, unsigned seed);
// The same in one transaction of the connection.
int Generar(ado::Connection& cn, int lineas, int anio, unsigned seed);

}  // namespace GeneradorDiario
