#pragma once
// The journal's lines digested by their keys, on every engine alike: what a user read of
// an account and what his journal synonym leaves out of it are told by sums of those
// digests, read past his synonym and through it, so no line is ever kept or named. What
// a user may read is ruled in CuentasOcultas.h; this only counts and sums.
#include "platform/util/Variant.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace ado {
class Connection;
class RowView;
}

namespace CuentasOcultas {

// Some journal lines of one account: how many, and their keys (HuellaDeLinea) summed,
// in whatever order they are read.
struct SumaDeLineas {
  long long lineas = 0;
  std::array<quint64, 2> suma{};
  void Agregar(const std::array<quint64, 2>& huella);
  void Sumar(const SumaDeLineas& otra);
  // The digest of those lines preceded by `sal`: two readings of the same lines get
  // the same one, whatever salt they share.
  QByteArray Huella(const QByteArray& sal) const;
};

// What his journal synonym leaves out of the lines of one account that a condition
// picks: how many, and, for the accounts whose keys were asked for (sumada), their
// keys' sum, and the same of the lines he reads.
struct LineasFuera : SumaDeLineas {
  bool sumada = false;
  SumaDeLineas suyas;
  // What two parts of the lines leave out, together.
  void Sumar(const LineasFuera& otra);
};

// The journal lines that count for the accounts of a statement of months: those
// dated in [desde, hasta), and the opening entries (ES_SALDO_APERTURA 1) of fiscal year
// `ejercicio` dated outside them or not at all.
struct LineasQueCuentan {
  QDate desde;
  QDate hasta;
  QString ejercicio;
  // The lines are only counted, their keys not summed: a reader who needs no digest.
  bool soloContar = false;
};

// For each of `cuentas` (codes, trimmed, compared as the rebuild compares them: blanks
// around them and letter case aside) whose journal lines `condicion` selects (" AND
// ...", the program's own text on the alias TODAS, its values bound) and his journal
// synonym leaves out, how many, and for those of `sumadas` (upper case) the sum of
// their keys. Accounts none of whose lines are left out are absent; nothing when his
// journal is not narrowed (an administrator, the confidentiality off). The lines are
// read past his synonym and through it, once each side, and nothing is kept of a line:
// the keys are digested and summed as they come, so memory follows the accounts, not
// the journal. `porCuenta`: the condition is served on the account index, a few
// hundred codes a statement (a few lines of many accounts); otherwise it is served by
// itself (a range of dates) and the accounts are told apart as the lines come.
QHash<QString, LineasFuera> LineasFueraPorCuenta(ado::Connection& cn, const QStringList& cuentas,
                                                 const QString& condicion, const QList<Variant>& valores,
                                                 const QSet<QString>& sumadas, bool porCuenta = true);

// How many of the same lines there are, read past his journal synonym only, by account
// (code trimmed, in capitals; accounts with none are absent). They are counted on the
// account index, grouped by the database, so an index that holds the condition's
// columns serves them without a row of the journal. For a reader who counted his own
// lines in another read (SumasPorCuenta): whether his synonym leaves any out.
QHash<QString, long long> LineasDeTodos(ado::Connection& cn, const QStringList& cuentas, const QString& condicion,
                                        const QList<Variant>& valores);

// The lines that count (a LineasQueCuentan) of each of a set of accounts, their keys
// summed as a read of the journal hands them: a reader who goes through the lines
// anyway tells what he read without a second read. Accounts by code, trimmed, in
// capitals; lines of other accounts are passed over.
class SumasPorCuenta {
 public:
  SumasPorCuenta(const LineasQueCuentan& regla, const QStringList& cuentas);
  // One line of an account asked for: its row, the columns of its key (as
  // HuellaDeLinea takes them), of its fiscal year and of its opening mark, its
  // account's sums and its day (invalid: no date).
  struct Columnas {
    std::array<int, 5> clave;
    int periodo;
    int apertura;
  };
  // The sums of the line's account as stored, looked up once per spelling; nullptr for
  // an account not asked for, whose lines are passed over.
  SumaDeLineas* De(const QString& cuenta);
  void Linea(const ado::RowView& fila, const Columnas& columnas, SumaDeLineas& suma, const QDate& dia) const;
  // Nothing read yet.
  void Vaciar();
  const QHash<QString, SumaDeLineas>& Sumas() const { return sumas_; }

 private:
  LineasQueCuentan regla_;
  QHash<QString, SumaDeLineas> sumas_;
  QHash<QString, SumaDeLineas*> porTexto_;  // each stored spelling met, to its account's sums
};

// A journal line's key (fiscal year, voucher type, month, number, sequence: the row's
// columns in `columnas`, columns 1 to 5 unless told) digested into two numbers, the
// same on every engine and every build, whether the row hands its texts as ASCII or
// only as Text.
using ColumnasClave = std::array<int, 5>;
std::array<quint64, 2> HuellaDeLinea(const ado::RowView& fila, const ColumnasClave& columnas = {1, 2, 3, 4, 5});

}  // namespace CuentasOcultas
