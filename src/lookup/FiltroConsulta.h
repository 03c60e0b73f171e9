#pragma once
// The F5 filter of the lookup dialogs, kept as parts: the caller's statement cut once
// at its own top-level tail clause (ORDER BY, and for the grid GROUP BY too), its WHERE
// condition in parentheses, the conditions the user has added, and that tail. The
// statement is always rebuilt from these parts, and what the user types is bound as a
// value, never written into the text: a typed "order by", a quote or a semicolon stays
// text, and a typed %, _ or [ matches itself.
//
// The blanks, comments and semicolons that end the caller's statement (or the part
// before its tail) are left out, so nothing added lands inside a "-- comment". A
// statement of several selects joined by UNION, INTERSECT, EXCEPT or MINUS is narrowed
// whole, as a derived table ("SELECT * FROM (...) CONSULTA where ..."), its ORDER BY
// after the condition: a condition added to its last select would narrow that one
// alone. A statement that is no select is not narrowed (`Filtrable`).
//
//   FiltroConsulta f;
//   f.Partir(SQL, {"GROUP BY", "ORDER BY"});           // the statement as loaded
//   SQL = f.Agregar(gDB(), "NOMBRE", {texto});         // "... where NOMBRE like ? ESCAPE '\' ORDER BY ..."
//   gDB().AbrirRecordset(SQL, f.Valores(SQL), rs);
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class DB_Dll;

class FiltroConsulta {
 public:
  // Starts over from a statement the program wrote: it is cut where the first of
  // `cortes` stands at its top level (outside literals and parentheses); with none,
  // the whole statement is the base.
  void Partir(const QString& sentencia, const QStringList& cortes);
  // True while `sentencia` is the statement last built here (blanks around ignored):
  // the parts still describe it and a further filter narrows it.
  bool Describe(const QString& sentencia) const;
  // Adds the condition `campo like ?`, bound to a pattern that matches the pieces as
  // typed, in order, with anything between them and after the last one (and before the
  // first when `alPrincipio`), and returns the whole statement: base, " where " or
  // " and ", the conditions, the tail. The pieces are escaped for db's engine.
  QString Agregar(const DB_Dll& db, const QString& campo, const QStringList& trozos, bool alPrincipio = false);
  // The values the statement's placeholders take: the patterns added, when the
  // statement is the one last built here; none for any other statement.
  QList<Variant> Valores(const QString& sentencia) const;

  // Whether F5 can narrow the statement: a select (a WITH of one select included).
  // The one message that refuses the others.
  static bool Filtrable(const QString& sentencia);
  static QString MensajeNoFiltrable();
  // True while the parts narrow the caller's statement as a derived table: the
  // fields are its columns, named without any table before them.
  bool Derivada() const { return derivada_; }

  QString Base() const { return base_; }
  QString Cola() const { return cola_; }
  QString Sentencia() const { return ultima_; }

  // What a user may not search for: a control character (a NUL, a line break) is no
  // part of any text the lookups show. The one message that refuses it.
  static bool Rechaza(const QString& texto);
  static QString MensajeRechazo();
  // Whether F5 may narrow `sentencia` by `texto`: a text it rejects or a statement it
  // cannot narrow (unless it is the one last built here) is refused, and the user told.
  bool Admite(const QString& texto, const QString& sentencia) const;

 private:
  QString base_;
  QString cola_;
  QStringList condiciones_;
  QList<Variant> valores_;
  bool baseConWhere_ = false;
  bool derivada_ = false;
  QString ultima_;
};
