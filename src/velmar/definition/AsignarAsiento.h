#pragma once
// Allocation of one journal entry that moves a principal account over the account
// rows of a Velmar definition: the control rows it gives, worked out in memory.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QHash>
#include <QList>
#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// One journal line as the rebuild reads it.
struct LineaDiario {
  QString Cuenta;     // null read as empty
  QString DebeHaber;  // trimmed, in capitals
  Variant Importe;
  Variant Fecha;
  long long MesOperativo = 0;
  long long NumeroAsiento = 0;
  QString TipoReg;
  bool Excluida = false;  // a summary or opening-balance line: it opens no entry in its month
  QDate Dia;              // the day of Fecha, worked out once; invalid when it has none or cannot be read
};

// One matched account row (Fila, in the definition's ID order) of one line (Linea,
// in the entry's order).
struct RegAsignacion {
  int Fila = -1;
  int Linea = -1;
  Currency Debe;
  Currency Haber;
  bool Positivo = false;
};

// One control row: the amount allocated to a definition row from a line.
struct Asignado {
  int Fila = -1;
  int Linea = -1;
  Currency Importe;
  std::optional<Currency> Diferencia;  // only on the rows of a difference pass
  bool Debe = false;                   // "D": money coming in; otherwise "H"
};

// The definition's account rows found by account, as the database compares codes:
// blanks around them and letter case do not count.
class CuentasDefinicion {
 public:
  // `principales`: the definition's principal accounts, in capitals.
  CuentasDefinicion(const QList<AlmacenVelmar::FilaSaldos>& filas, QSet<QString> principales);
  // The rows holding the account, in ID order.
  const QList<int>& Filas(const QString& cuenta) const { return DeLaGrafia(cuenta).filas; }
  // Whether the account is one of the definition's principal ones.
  bool Principal(const QString& cuenta) const { return DeLaGrafia(cuenta).principal; }
  // The row that receives what is allocated to row i: the first one with the same
  // group, subgroup and account (a definition may hold a row twice).
  int Destino(int fila) const { return destino_.at(fila); }
  // Whether row i adds what comes in: its group is not marked "(-)".
  bool Positiva(int fila) const { return positiva_.at(fila); }

 private:
  // What is known of an account as a line stores it.
  struct Grafia {
    const QList<int>& filas;
    bool principal;
  };
  Grafia DeLaGrafia(const QString& cuenta) const;

  QHash<QString, QList<int>> porCuenta_;
  QSet<QString> principales_;
  QList<int> destino_;
  QList<bool> positiva_;
  QList<int> ninguna_;
  // Each stored spelling looked up, to its rows and principal mark: a journal names the
  // same few accounts line after line, so the code is trimmed and put in capitals once
  // per spelling.
  struct Conocida {
    const QList<int>* filas;
    bool principal;
  };
  mutable QHash<QString, Conocida> porGrafia_;
};

// A matched line whose date is no date (a hand edit, an import that wrote an empty
// text): its control row cannot be written. Linea is the line's place in the entry.
struct FechaIlegible {
  int Linea = -1;
};

// Whether a journal date reads as a date: a date, a text in one of the forms the
// runtime reads, or a number of days.
bool FechaLegible(const Variant& fecha);

namespace KtVelmRp {

// Matches the entry's lines against the definition's account rows and hands the
// control rows of the four passes, in order, to `escribir`. Raises VbError as the
// row-by-row allocation did (a null date or amount on a matched line, an operating
// month outside 0 to 255, more than 32,767 elements); a line whose date cannot be
// read raises FechaIlegible when a pass writes it, before anything is handed over.
void AsignarAsiento(const CuentasDefinicion& cuentas, const QList<AlmacenVelmar::FilaSaldos>& filas,
                    const std::vector<LineaDiario>& lineas, Currency DebePrincipal, Currency HaberPrincipal,
                    const std::function<void(const Asignado&)>& escribir);

}  // namespace KtVelmRp
