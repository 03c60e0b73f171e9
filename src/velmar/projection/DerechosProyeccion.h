#pragma once
// What a projection's figures were built under, and by whom. A grid carries it from
// its build (the builder's rights at that moment) or its load (the record's where a
// cell shows as saved, the reader's own elsewhere) to every save; a save records the
// widest of that and of what the saver may read when saving, for every account, with
// who saved it. Whoever opens it later is shown a saved cell only when he may now read,
// of every account that reached it, all that went into it: its figures are never
// compared with his to guess whose they are. Nothing recorded names an account, a
// line or the saver: accounts and lines are salted digests.
//
// The record's layout (the text the save splits over cells of MA_VELM_PROYECTADO):
//
//   "3" sal(8 hex) owner(12 hex) set(10 hex) bits(base64url, no padding) "." check(8 hex)
//
// - sal: the grid's own salt, taken when it was built (kept by a load), so the same
//   account has another digest in every projection built.
// - owner: the salted digest of the saver's user key as the suite's user table
//   compares it (case and trailing blanks ignored, a leading blank kept).
// - set: the salted digest of the recorded accounts' codes (capitals, sorted), which
//   tells whether the definition's accounts now are exactly those recorded.
// - bits, read in this order, most significant bit first:
//   - n, 16 bits: how many accounts;
//   - the accounts' places, a sorted set coded by differences (Golomb-Rice, 9 low
//     bits): each account's place is a salted digest of its code modulo n * 512, so a
//     code not recorded lands on a recorded place once in 512;
//   - per account, in the order of its place, 2 bits: 0 read whole, 1 hidden by the
//     chart, 2 some journal lines left out;
//   - the principal accounts: a count of 16 bits, then each one's index, 16 bits;
//   - the rows that hold only what was typed (subgroups added on the screen): a
//     count of 16 bits, then each grid row, 16 bits;
//   - per account with lines left out, in order, the 32-bit salted digest of their keys.
// - check: a digest of everything before it: a record that lost or gained a piece, or
//   one piece of which changed, is no record.
//
// Each piece of it begins with "#P3:" and is cut to its cell's column width as the
// recordset reports it. Cells are taken in this order: past "Total" in every row,
// the heading's label cell, then the blank layout rows (under the heading, under the
// opening balance, before the closing one), skipping the cells that hold anything of
// the grid. The pieces fill the cells that can take one without a gap.
//
// Projections saved by earlier versions hold pieces beginning "#PROY2:", with a text
// "S<sal>;U<owner>;<account>;...;." (each account: a 10-hex digest, its state F, N or P
// with an 8-hex digest of the lines left out, "*" for a principal account and "-<row>"
// for each subgroup row holding it), or the short "S<sal>;U<owner>;*." of a record
// that did not fit (built under full rights). They are read, never written.
#include "data/CuentasOcultas.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QTableWidget;

namespace DerechosProyeccion {

// What a user read of one account: 'F' whole, 'N' hidden by his chart, 'P' all but
// some journal lines, with the salted digest of those lines and of those he read;
// built from the lines he read ('S'), with their digest, which left out none or some
// is told when it is saved. A record holds no 'S'.
struct Vista {
  char estado = 'F';
  QString huella;
  QString suyas;
};
// The wider of two: what either read. Two different sets of lines left out: whole.
Vista LaMasAmplia(const Vista& a, const Vista& b);

// What a grid's figures were built under, carried with the grid.
struct Construccion {
  QString sal;
  QHash<QString, Vista> cuentas;  // by code, trimmed, in capitals
  QSet<QString> principales;      // codes of the principal accounts, trimmed, in capitals
  QSet<QString> subgrupos;        // ClaveSubgrupo of the rows that hold the definition's figures
};

// One account of the definition as the saved figures saw it.
struct Cuenta {
  QString id;            // how a code is found: see IdDe
  char estado = 'F';
  QString huella;        // for 'P'
  bool principal = false;
  QList<int> filas;      // earlier records: the grid rows of the subgroups that hold it
};

struct Registro {
  int version = 3;
  QString sal;
  QString dueno;         // the saver's digest; empty when not known
  bool lista = true;     // false: an earlier short record, built under full rights
  QString conjunto;      // the digest of the recorded codes
  QList<Cuenta> cuentas;
  // The rows that hold only what was typed; unset in an earlier record, which
  // tells them by the rows its accounts name.
  std::optional<QSet<int>> tecleadas;
};

// A fresh build's rights, for every account of the definition: what gDB()'s user's
// chart hides now, and, when his journal is read through his synonym, the lines of each
// account the build read (`suyas`, KtVelmRp::SaldosCalculados::Suyas, an account not in
// it read none). A database failure raises.
Construccion AlConstruir(const QString& codigo, const QTableWidget* grilla,
                         const QHash<QString, CuentasOcultas::SumaDeLineas>& suyas);

// The lines a build reads that count for the record of each account of the definition
// (its months, and its first month's fiscal year's opening entries); nothing when the
// definition names no month (a database failure raises).
std::optional<CuentasOcultas::LineasQueCuentan> LineasQueCuentan(const QString& codigo);

// The record a save writes: what the grid's figures were built under (nullptr: taken
// as built under full rights) widened by what the saver reads now, account by
// account; who saves it; the rows that hold only what was typed. Reads his chart and
// journal: run before the save's transaction (a database failure raises).
Registro AlGrabar(const QString& codigo, const QTableWidget* grilla, const Construccion* construccion);

// The record of a saved projection from the text its cells hold. Rows saved before
// owners were recorded (no text, or one that is no whole record) count as built under
// full rights, or, when their older mark says their saver's chart hid what this
// reader's chart hides, hidden exactly those accounts from; their owner is unknown. A
// database failure raises.
Registro Guardado(const QString& codigo, const QTableWidget* grilla, const QString& texto,
                  const QString& marcaAnterior);

// Whether gDB()'s user is the one who saved it: the same user of the suite's user
// table (an earlier record, which kept his name trimmed on both sides, cannot tell a
// name with a leading blank: it is never his).
bool EsDelUsuario(const Registro& r);

// What gDB()'s user may be shown of a saved projection: each recorded account read
// now, by him, as its saver read it (a database failure raises). Every account reaches
// every real and every projected month of the definition's subgroups (the balance
// rebuild may lay an entry's difference on any subgroup, and a projected month was
// typed over them); the principal accounts the opening balance.
struct Lectura {
  bool todo = true;        // every account: nothing to rebuild
  bool inicial = true;     // every principal account: the opening balance
  QHash<QString, Vista> guardadas;  // the recorded accounts found, by code in capitals: as saved
  QHash<QString, Vista> propias;    // as he reads them now, when that was read
  QSet<QString> principales;        // the recorded principal accounts found
};
// `suyas`: how many lines of the definition's accounts a read of his journal counted
// (KtVelmRp::SaldosCalculados::Suyas), so that of them only the journal's lines are
// counted, and both sides are read only where a digest is needed.
Lectura Leer(const QString& codigo, const Registro& r,
             const QHash<QString, CuentasOcultas::SumaDeLineas>* suyas = nullptr);

// What the grid of a loaded projection was built under: where it shows as saved, the
// record's; where it shows his own, his.
Construccion AlCargar(const QTableWidget* grilla, const Registro& r, const Lectura& l);

// The record as text (empty when it holds more than it can count), and back; nothing
// when a text is no whole record.
QString Texto(const Registro& r);
std::optional<Registro> DeTexto(const QString& texto);

// Pieces: each opens with its version's prefix, so a cell that holds one is known from
// a heading or a label.
bool EsTrozo(const QString& texto);
// The shortest width a cell must have to take a piece of the text's kind.
int AnchoMinimo(const QString& trozo);
// The text cut into pieces for cells of the given widths, in order (an empty piece for
// a cell too narrow); nothing when it does not fit them.
std::optional<QStringList> Trozos(const QString& texto, const QList<int>& anchos);
// Pieces read back, in order, joined; empty when they are of different kinds.
QString Unir(const QStringList& trozos);

// The mark older saves recorded in the heading row.
bool EsMarcaAnterior(const QString& texto);

}  // namespace DerechosProyeccion
