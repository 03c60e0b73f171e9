#pragma once
// Writes whole journal entries into MV_ASIENTOS through one prepared statement:
// the shared piece of the demo company and the journal generator.
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <cstdint>

class QSqlDatabase;

struct LineaAsiento {
  QString cuenta;
  std::int64_t centavos = 0;   // amount in hundredths
  QChar debeHaber;             // 'D' or 'H'
};

struct AsientoDiario {
  QDate fecha;
  QString tc;                  // voucher type, right-aligned to 4
  QString letra;
  int sucursal = 1;
  int numero = 0;              // voucher number
  QString detalle;
  bool aperturaDeSaldos = false;
  QVector<LineaAsiento> lineas;
};

class EscritorDiario {
 public:
  explicit EscritorDiario(QSqlDatabase& db);
  // The number the next general-journal entry of that month takes.
  int ProximoNumero(int anio, int mes);
  // Writes the entry with the next number of its month; returns that number.
  // Raises VbError when the database refuses a line.
  int Escribir(const AsientoDiario& asiento);

 private:
  QSqlDatabase& db_;
  QSqlQuery insertar_;
  QSqlQuery maximo_;
  int anioCache_ = -1;
  int mesCache_ = -1;
  int proximo_ = 0;
};
