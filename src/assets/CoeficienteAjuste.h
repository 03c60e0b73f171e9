#pragma once
// The inflation-adjustment coefficient of the current fiscal year for one asset: the
// index of the month the current year closes in, divided by the index of the
// reference month (the previous year's closing month for an asset bought in an
// earlier year, the month of purchase for one bought this year). The account's
// INDICE names the series; MA_INDAJUSTE holds the monthly values.
//
//   Currency coef = Obtiene_Coeficiente(QStringLiteral("15/03/2023"), QStringLiteral("12010101001"));
//
// Any piece that is missing (no fiscal years, no year holding the purchase date, an
// account without series, no index row or a value of 0) gives 1. Errors go to the
// error box under "Obtiene_Coeficientes": Retry repeats the step, Ignore goes on with
// the next, anything else returns the coefficient reached so far.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Reads once what a run of coefficients shares: the fiscal years, each year's range,
// each account's series and each month's index row stay with the object. A sheet
// generation asks for thousands of coefficients over the same few rows, which
// nothing writes meanwhile; a year that does not exist is reported once.
class CoeficienteAjuste {
 public:
  Currency Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable);

 private:
  struct Ejercicio {
    Variant desde, hasta, periodo;
    // Their days, each once first compared: a value made into a date asks the
    // system's time zone, and every new purchase day is compared with every year.
    mutable std::optional<QDate> diaDesde, diaHasta;
    // The year its PERIODO reads as, once a coefficient found the year.
    mutable std::optional<double> anio;
  };
  // What a coefficient depends on once the purchase day's fiscal year and the
  // account's series are known: which year (its place among the years), the series,
  // and the month of purchase when bought in the current year (0 otherwise). Assets
  // bought in earlier years share the previous year's closing month, so a run meets
  // a few of these over and over.
  struct Clase {
    qsizetype ejercicio = -1;
    int serie = 0;
    int mes = 0;
    friend bool operator==(const Clase&, const Clase&) = default;
    friend size_t qHash(const Clase& c, size_t seed = 0) { return qHashMulti(seed, c.ejercicio, c.serie, c.mes); }
  };
  struct Rango {
    QString desde, hasta;
  };
  struct FilaIndice {
    bool existe = false;
    QList<Variant> valores;  // in the order of the columns below
  };
  const QList<Ejercicio>& Ejercicios();
  Rango RangoDe(long long periodo);
  QString IndiceDe(const QString& cuenta);
  const FilaIndice& FilaDe(int mes, int anio);
  void LeerIndice();
  Currency Calcular(const QString& FechaCompra, const QString& CuentaContable, bool& huboError, Clase& clase);
  // The coefficient from what earlier ones read and worked out, when every step to it
  // is one that cannot fail any more; nothing when a step is still to be run (a
  // read, a date read by the runtime, a step that failed before).
  std::optional<Currency> Conocido(const QString& FechaCompra, const QString& CuentaContable) const;
  // The day of a date's text. Reading the text is most of what a coefficient costs,
  // and a run meets the same few closing dates and purchase days over and over.
  QDate Dia(const QString& texto);
  // The month of a class: the purchase's, when bought in the current year; 0 else.
  int MesDeCompra(const QDate& compra, double anioDeCompra) const {
    return anioDeCompra == anioActual_ ? compra.year() * 100 + compra.month() : 0;
  }
  // The day of a text written "dd/mm/yyyy", read without the runtime; invalid else.
  static QDate DiaLlano(const QString& texto);

  std::optional<QList<Ejercicio>> ejercicios_;
  QHash<long long, Rango> rangos_;
  QHash<QString, QString> indices_;
  QHash<int, FilaIndice> filas_;
  bool indiceLeido_ = false;  // every row of the index in filas_
  // Where each column (by its upper-case name) is in a row of the index: every row
  // comes from the same statement, so the names are read once.
  QHash<QString, qsizetype> columnas_;
  // Each class's coefficient, once it was worked out without an error.
  QHash<Clase, Currency> clases_;
  QString periodoHechos_;  // the fiscal year they are of
  double anioActual_ = 0;  // that year's text as a number
  // Each account's series number (by the account's text as given), once read.
  QHash<QString, int> series_;
  QHash<QString, QDate> dias_;
};

// One coefficient with everything read afresh.
Currency Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable);
