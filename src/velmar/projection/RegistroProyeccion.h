#pragma once
// The record a saved projection keeps of who saved it and what its figures were built
// under: its rules, its text, and the pieces its cells hold. Where the pieces go in the
// table's cells is CeldasRegistro.h, beside it; what is recorded of each account and how
// a reader is judged by it is DerechosProyeccion.h.
//
// Rules of the record:
// - It names no account, no line and no user: accounts, lines and the saver are salted
//   digests, the salt being the grid's own (taken when it was built, kept by a load).
// - It tells each account of the saved set exactly. The accounts are kept in the order
//   of their places (a salted digest of the code modulo n * 512), accounts of equal
//   place in the order of their codes (capitals); a reader who finds, among the
//   definition's accounts now, as many codes at every place as recorded there, and
//   whose codes give the recorded set's digest, knows which state is whose by that
//   order, whatever two codes share. Only when the set differs (the definition changed
//   since) is an account found by its place alone, in the whole chart.
// - It is read whole or not at all: a check over everything; a record whose pieces are
//   there but do not make one is unreadable, told apart from rows saved before records
//   were kept (no piece). An unreadable record still tells its saver when its head (the
//   version, the salt and the saver, with a check of their own) is whole.
// - The version written is 4; versions 3 and 2, stored by earlier builds, are read and
//   never written.
//
// Version 4, the text the save splits over cells:
//
//   "4" sal(8 hex) owner(12 hex) head-check(4 hex) set(10 hex) bits(base64url, no
//   padding) ["~" counters] "." check(8 hex)
//
// - owner: the salted digest of the saver's user key as the suite's user table compares
//   it (case and trailing blanks ignored, a leading blank kept).
// - set: the salted digest of the recorded accounts' codes (capitals, sorted).
// - bits, most significant bit first:
//   - n, 16 bits: how many accounts;
//   - the places, a sorted list coded by differences (Golomb-Rice, 9 low bits);
//   - per account, in that order, 2 bits: 0 read whole, 1 hidden by the chart, 2 some
//     journal lines left out;
//   - the principal accounts: a count of 16 bits, then each one's index, 16 bits;
//   - the rows that hold only what was typed: a count of 16 bits, then each grid row;
//   - per account with lines left out, in order, the 32-bit salted digest of their keys.
// - counters, when recorded: "~" and, base64url: the register types, a count of 8
//   bits, each its length (3 bits) and its Latin-1 characters (8 bits each); then a
//   count of 16 bits, and per fiscal year, operating month and type its year (16 bits),
//   its month (8), its type's index (8) and its highest entry number (32).
// - check: a digest of everything before it.
//
// Version 3 is the same without the head-check and the counters, beginning "3", with accounts of equal
// place in no known order. Version 2 is a text "S<sal>;U<owner>;<account>;...;." (each
// account: a 10-hex digest, its state F, N or P with an 8-hex digest of the lines left
// out, "*" for a principal account and "-<row>" for each subgroup row holding it), or
// the short "S<sal>;U<owner>;*." of a record that did not fit (built under full rights).
//
// Each piece begins with "#P3:" ("#PROY2:" for version 2) and is cut to its cell's width.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace DerechosProyeccion {

// One account of the saved set as the saved figures saw it.
struct Cuenta {
  QString id;            // version 3 and 4: its place, in decimal; version 2: its digest
  char estado = 'F';     // 'F' read whole, 'N' hidden by the chart, 'P' lines left out
  QString huella;        // for 'P': the salted digest of the lines left out
  bool principal = false;
  QList<int> filas;      // version 2: the grid rows of the subgroups that hold it
};

// The journal's counter of one fiscal year, operating month and register type (entries
// are numbered apart in each) when a projection was saved: the highest entry number of
// the lines that count.
struct Contador {
  int periodo = 0;
  int mes = 0;
  QString tipo;  // as stored, blanks kept; at most 4 Latin-1 characters
  qint64 maximo = 0;
  bool operator==(const Contador&) const = default;
};

struct Registro {
  int version = 4;
  QString sal;
  QString dueno;         // the saver's digest; empty when not known
  bool lista = true;     // false: a version 2 short record, built under full rights
  // Pieces were there that make no record: nothing in it is taken but its saver, when
  // its head was whole.
  bool ilegible = false;
  QString conjunto;      // the digest of the recorded codes
  QList<Cuenta> cuentas; // versions 3 and 4: in the order of their places
  // The rows that hold only what was typed; unset in a version 2 record, which tells
  // them by the rows its accounts name.
  std::optional<QSet<int>> tecleadas;
  // The journal's counters at the save, of every fiscal year and operating month the
  // lines that count held: a line of an entry numbered past its month's counter, or of
  // a month not among them, was posted later and went into no saved figure. Unset in
  // earlier records: every line counts.
  std::optional<QList<Contador>> contadores;
};

// A salted digest as the record keeps them: `largo` hex digits of what, of which kind.
QString Digerir(const QString& sal, const QString& que, const QString& texto, int largo);
// An account's place in a record of n accounts (versions 3 and 4).
quint64 Lugar(const QString& sal, const QString& codigo, int n);

// The digest of a set of codes (taken trimmed, in capitals, each once).
QString Conjunto(const QString& sal, QStringList claves);

// The record as text, always in the current version (empty when it holds more than it
// can count), and back; nothing when a text is no whole record of any version.
QString Texto(const Registro& r);
std::optional<Registro> DeTexto(const QString& texto);
// The salt and the saver of a text that is no whole record, when its head is whole.
std::optional<Registro> CabezaDeTexto(const QString& texto);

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
QString PrefijoMarcaAnterior();

}  // namespace DerechosProyeccion
