#pragma once
// One-line builders of test data, so that a case reads as the data it needs:
//
//   AgregarCuenta(cn, "1101", "Caja y Bancos", true);
//   AgregarCuenta(cn, "110101", "Caja");
//   AgregarAsiento(cn, QDate(2025, 3, 10), {{"110101", "100.50", 'D'}, {"4101", "100.50", 'H'}});
//
// Rows go in through the connection's own handle, inside whatever transaction it
// has open, with bound values.
#include "platform/util/Currency.h"

#include <QDate>
#include <QString>
#include <initializer_list>

namespace ado {
class Connection;
}

namespace fixtures {

void AgregarCuenta(ado::Connection& cn, const QString& codigo, const QString& descripcion, bool titulo = false);

void AgregarConfiguracion(ado::Connection& cn, const QString& clave, const QString& valor);

void AgregarEjercicio(ado::Connection& cn, int periodo, const QDate& desde, const QDate& hasta, bool cerrado = false);

// The demo company with its current fiscal year alone and an empty asset register,
// for cases that lay out fiscal years or assets of their own.
void SoloEjercicioActual(ado::Connection& cn);

// A database file with no tables: SQLite leaves a new file empty until something is
// written, and an empty file is refused as a damaged company.
void ArchivoSinTablas(const QString& path);

struct Linea {
  Linea(const QString& c, Currency i, char dh) : cuenta(c), importe(i), debeHaber(QLatin1Char(dh)) {}
  Linea(const char* c, Currency i, char dh) : Linea(QString::fromUtf8(c), i, dh) {}
  // The amount as invariant text ("100.50").
  Linea(const char* c, const char* i, char dh) : Linea(QString::fromUtf8(c), Currency::FromText(QString::fromLatin1(i)), dh) {}
  Linea(const char* c, int i, char dh) : Linea(QString::fromUtf8(c), Currency::FromInt(i), dh) {}
  QString cuenta;
  Currency importe;
  QChar debeHaber;   // 'D' or 'H', or anything else a case needs
};

struct OpcionesAsiento {
  QString periodo = QString();  // fiscal year; empty: the year of the date
  int mesOperativo = 0;         // 0: the month of the date
  int numero = 0;               // 0: the next number of its month and journal
  QString tipoReg = QStringLiteral("    ");  // the general journal
  bool apertura = false;        // ES_SALDO_APERTURA = 1
  int esResumen = 0;
  QString detalle = QString();
};

// Writes one journal entry, a line per element with SECUENCIA 1, 2, ...; returns
// its "NUMERO ASIENTO".
int AgregarAsiento(ado::Connection& cn, const QDate& fecha, std::initializer_list<Linea> lineas,
                   const OpcionesAsiento& opciones = {});

}  // namespace fixtures
