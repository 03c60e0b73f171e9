#pragma once

// What the cost-centre ledger's run and its balances share: how a value becomes a
// column, how codes meet, and the conditions both write into their statements.

#include "auxledgers/MayoresAuxiliares.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/CuentasOcultas.h"
#include "data/EnBloques.h"
#include "data/ValoresDistintos.h"
#include "platform/ado/Connection.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QSet>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace centros_costo {

// A text value for a column.
inline Variant Texto(const Variant& v) { return ValoresLeidos::TextoColumna(Utilidades::NoNuloTexto(v)); }
inline Variant Columna(const QString& texto) { return ValoresLeidos::TextoColumna(texto); }

// Accounts and codes meet as the database compares them: trimmed, case ignored.
inline QString Clave(const QString& texto) { return vbrt::Trim(texto).toUpper(); }

// The visible accounts of the cost-centre lines. An account the user's chart shows
// as stored passes at once; any other is judged trimmed: an account of the chart
// that the user's chart hides leaves its lines out, lines of accounts outside the
// chart stay, as for an administrator.
inline QString CuentaVisibleCentros() {
  return QStringLiteral(" AND ") + CuentasOcultas::CuentaVisible(QStringLiteral("c.CUENTA"));
}

// The fiscal year before `ejercicio` as a number in text, or none (Null, which
// matches no line) for fiscal year 1 and below.
inline Variant EjercicioAnterior(const QString& ejercicio) {
  const double n = vbrt::Val(vbrt::Trim(ejercicio));
  if (n <= 1) return Variant::Null();
  return Variant(QString::number(n - 1, 'g', 15));
}

// A trimmed comparison of a text column with one value, or with each of a list of
// values ("c.PERIODO", 2): the stored text is trimmed only when it does not match
// as it stands, which most lines do. Written as a CASE so that no engine reads the
// lines through an index by it: most of the table is read, and in its own order
// that costs no lookup of each line.
inline QString RecortadoEn(const QString& columna, int valores) {
  QString lista;
  for (int i = 0; i < valores; ++i) lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return QStringLiteral("CASE WHEN %1 IN (%2) THEN 1 WHEN LTRIM(RTRIM(%1)) IN (%2) THEN 1 ELSE 0 END = 1")
      .arg(columna, lista);
}

// Texts met many times over (a journal's details, its voucher numbers), each kept
// once and named by a number; the null text is number 0.
class Textos {
 public:
  std::uint32_t Id(const QString& texto);
  const QString& operator[](std::uint32_t id) const { return textos_[id]; }
  void clear();

 private:
  QList<QString> textos_{QString()};
  QHash<QString, std::uint32_t> ids_;
};

// A journal line as the cost-centre rows take it: its account (trailing blanks
// off, as the engine compares it), its order in the entry and the texts a row
// takes from it.
struct LineaDiario {
  std::uint32_t cuenta = 0, detalle = 0, tc = 0, sucursal = 0, numero = 0, letra = 0;
  // Its sequence as an ascending SQL order ranks it: 0 null, 1 a number, 2 a text.
  std::uint8_t rangoSecuencia = 0;
  std::uint32_t secuenciaTexto = 0;
  double secuencia = 0;
};

// The journal lines of the fiscal year of each register type the cost-centre lines
// name, each type read once for the run, in one pass: the lines of every centre
// find their entries here, where a read per centre took each entry's lines again
// for every centre its lines were spread over.
class DiarioDelEjercicio {
 public:
  // An entry's lines, in the order of their rows.
  struct Asiento {
    const EnBloques<LineaDiario>* lineas = nullptr;
    std::uint32_t primera = 0, cuantas = 0;
    const LineaDiario& operator[](std::uint32_t n) const { return (*lineas)[primera + n]; }
  };
  // The entry of the type (trimmed, as the lines give it), month and number, read
  // with the rest of its type's lines the first time the type is asked for; none
  // when the journal holds no line of it.
  Asiento Buscar(ado::Connection& cn, const QString& ejercicio, const QString& tipo, double mes, double numero);
  const Textos& textos() const { return textos_; }
  void clear();

 private:
  struct Hash {
    std::size_t operator()(const std::pair<double, double>& c) const {
      const std::hash<double> h;
      return h(c.second) * 31u + h(c.first);
    }
  };
  struct DeTipo {
    EnBloques<LineaDiario> lineas;
    std::unordered_map<std::pair<double, double>, std::pair<std::uint32_t, std::uint32_t>, Hash> asientos;
  };
  void Leer(ado::Connection& cn, const QString& ejercicio, const QString& tipo, DeTipo& suyo);
  std::unordered_map<QString, std::unique_ptr<DeTipo>> tipos_;
  Textos textos_;
};

// A cost-centre line to write, by the numbers of its values, and the entry it names.
struct LineaLeida {
  enum Columna : int { kCcosto, kCuenta, kFecha, kAsiento, kSecuencia, kTipo, kMes, kLado, kImporte, kPeriodo, kColumnas };
  std::uint32_t valor[kColumnas];
  std::uint32_t entrada = 0;  // 0: none; else one past its place among the entries
};

// The lines of a part of the list, read in one pass over the table, and put in the
// order the ledger writes them: by code, account, date, entry number, sequence,
// month and register type, each compared as the engine's ORDER BY compares the
// column; lines equal in all of those by fiscal year, then in the order read (the
// order the engine's index of codes and years gives them).
class LineasCentros {
 public:
  LineasCentros();
  ValoresDistintos& Columna(int c) { return columnas_[static_cast<std::size_t>(c)]; }
  const ValoresDistintos& Columna(int c) const { return columnas_[static_cast<std::size_t>(c)]; }
  // Takes the line the row holds, its values in the columns of LineaLeida::Columna.
  const LineaLeida& Agregar(const ado::RowView& f);
  void Ordenar();
  // The lines in the order written.
  const std::vector<std::uint32_t>& Orden() const { return orden_; }
  LineaLeida& operator[](std::uint32_t n) { return lineas_[n]; }
  const LineaLeida& operator[](std::uint32_t n) const { return lineas_[n]; }
  std::size_t size() const { return lineas_.size(); }
  void clear();

 private:
  std::vector<ValoresDistintos> columnas_;
  EnBloques<LineaLeida> lineas_;
  std::vector<std::uint32_t> orden_;
};

}  // namespace centros_costo

struct MayoresAuxiliares::SaldosCcosto {
  // The fiscal year and dates the sums below belong to, and the cost centres they
  // cover (trimmed, in capitals).
  QString ejercicio, desde, hasta;
  QSet<QString> centros;
  struct Cuenta {
    Currency arrastre;  // the previous fiscal year, whatever the dates
    Currency previo;    // this fiscal year before FechaDesde
    Currency periodo;   // this fiscal year from FechaDesde to FechaHasta
  };
  // By centre and account, both trimmed and in capitals.
  QHash<QString, Cuenta> cuentas;
  std::optional<QDate> inicio;  // first day of the fiscal year, once read

  static QString Llave(const QString& centro, const QString& cuenta) {
    return centros_costo::Clave(centro) + QLatin1Char('\n') + centros_costo::Clave(cuenta);
  }
};
