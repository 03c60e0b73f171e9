#pragma once
// What a projection's figures were built under, and by whom. A grid carries it from
// its build (the builder's rights at that moment) or its load (the record's where a
// cell shows as saved, the reader's own elsewhere) to every save; a save records the
// widest of that and of what the saver may read when saving, for every account, with
// who saved it. Whoever opens it later is shown a saved cell only when he may now read,
// of every account that reached it, all that went into it: its figures are never
// compared with his to guess whose they are. Nothing recorded names an account, a
// line or the saver: accounts and lines are salted digests.
// The record's text and rules are RegistroProyeccion.h; where it lies in the table's
// cells, CeldasRegistro.h.
#include "data/CuentasOcultas.h"
#include "velmar/projection/RegistroProyeccion.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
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
// `conTrozos`: pieces of a record were found; when they make none, the record is
// unreadable (`ilegible`), taken as built under full rights, its saver known only by
// its head.
Registro Guardado(const QString& codigo, const QTableWidget* grilla, const QString& texto,
                  const QString& marcaAnterior, bool conTrozos = false);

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

// Which codes each recorded account answers to (by code in capitals, as written in
// `escritas`), found among the definition's accounts now, and, when those are not
// exactly the recorded set, among the whole chart (`delPlan`, read only then). A
// current record found whole tells each account exactly, equal places included;
// otherwise every code at an account's place answers to it, and the reader is judged
// on all of them (an account no code answers to is not known to be his to read).
struct Correspondencia {
  QList<QStringList> codigosDe;       // per recorded account, in the record's order
  QHash<QString, QString> escritas;   // each code found, as written
};
Correspondencia Hallar(const Registro& r, const QStringList& deLaDefinicion,
                       const std::function<QStringList()>& delPlan);

// What the grid of a loaded projection was built under: where it shows as saved, the
// record's; where it shows his own, his.
Construccion AlCargar(const QTableWidget* grilla, const Registro& r, const Lectura& l);

}  // namespace DerechosProyeccion
