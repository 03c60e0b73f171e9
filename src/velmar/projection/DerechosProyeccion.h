#pragma once
// What a saved projection's figures were built under, and by whom. The save records,
// with the grid, who saved it and, for every account of the definition at that
// moment, what the saver could read of it (all of it, nothing, or all but some journal
// lines) and which cells it reached. Whoever opens it later is then shown a saved cell
// only when he may now read, of every account that reached it, all the saver read:
// its figures are never compared with his to guess whose they are. Nothing recorded
// names an account, a line or the saver: accounts and lines are salted digests.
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

// One account of the definition as the saved figures saw it.
struct Cuenta {
  QString id;            // a salted digest of its code
  char estado = 'F';     // 'F' read whole, 'N' hidden by the chart, 'P' some lines left out
  QString huella;        // for 'P': the digest of the lines left out
  bool principal = false;
  QList<int> filas;      // the grid rows of the subgroups that hold it
};

struct Registro {
  QString sal;
  QString dueno;         // the saver's digest; empty when not known
  bool lista = true;     // false: too long for the table's cells, built under full rights
  QList<Cuenta> cuentas;
};

// What gDB()'s user reads now of a definition's accounts: those his chart hides and,
// with his journal narrowed, what it leaves out of each one's lines in the definition's
// months (counted by account, with their keys summed, never kept). Read once: a save
// reads it before its transaction and checks and records with it, so nothing reads
// the journal while the write lock is held. A database failure raises.
struct LecturaActual {
  QString codigo;
  QSet<QString> ocultas;                                  // upper case
  QHash<QString, CuentasOcultas::LineasFuera> fuera;      // by upper-case code
};
LecturaActual LeerActual(const QString& codigo);

// The record of a grid gDB()'s user is saving, built from the definition's accounts as
// his chart and journal read them now (a database failure raises).
Registro DelUsuario(const QString& codigo, const QTableWidget* grilla);
Registro DelUsuario(const QString& codigo, const QTableWidget* grilla, const LecturaActual& actual);

// The record of a saved projection from the text its cells hold. Rows saved before
// owners were recorded (no text, or one cut short) count as built under full rights,
// or, when their older mark says their saver's chart hid what this reader's chart
// hides, hidden exactly those accounts from; their owner is unknown. A database
// failure raises.
Registro Guardado(const QString& codigo, const QTableWidget* grilla, const QString& texto,
                  const QString& marcaAnterior);

// Whether gDB()'s user is the one who saved it.
bool EsDelUsuario(const Registro& r);

// What gDB()'s user may be shown of a saved projection: each recorded account read
// now, by him, as its saver read it (a database failure raises).
struct Lectura {
  bool todo = true;        // every account: nothing to rebuild
  bool inicial = true;     // every principal account: the opening balance
  QSet<int> proyectadas;   // rows whose projected months an account he reads otherwise reached
};
Lectura Leer(const QString& codigo, const Registro& r);
// The same with what he reads already read (of the same definition).
Lectura Leer(const QString& codigo, const Registro& r, const LecturaActual& actual);

// The record as text, and back; nothing when a text is no record or is cut short.
QString Texto(const Registro& r);
std::optional<Registro> DeTexto(const QString& texto);
// The short record when the whole does not fit: the owner alone, built under full rights.
QString TextoBreve(const Registro& r);

// Cells a record is split over: each opens with this prefix, so a cell that holds a
// piece is known from a heading or a label.
const QString& Prefijo();
bool EsTrozo(const QString& texto);
// The text cut into pieces for cells of the given widths, in order; nothing when it does
// not fit them.
std::optional<QStringList> Trozos(const QString& texto, const QList<int>& anchos);
// Pieces read back, in order, joined.
QString Unir(const QStringList& trozos);

// The mark older saves recorded in the heading row.
bool EsMarcaAnterior(const QString& texto);

}  // namespace DerechosProyeccion
