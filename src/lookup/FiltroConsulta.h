#pragma once
// The F5 filter of the lookup dialogs, kept as parts: the caller's statement cut once
// at its own top-level tail clause (ORDER BY, and for the grid GROUP BY too), the
// conditions the user has added, and that tail. The statement is always rebuilt from
// these parts, so the text of a condition (a typed "order by", a quote, a semicolon)
// is never searched for keywords again: what the user types stays a text literal.
//
//   FiltroConsulta f;
//   f.Partir(SQL, {"GROUP BY", "ORDER BY"});           // the statement as loaded
//   SQL = f.Agregar("NOMBRE", texto + "%");            // "... where NOMBRE like '...%' ORDER BY ..."
#include <QString>
#include <QStringList>

class FiltroConsulta {
 public:
  // Starts over from a statement the program wrote: it is cut where the first of
  // `cortes` stands at its top level (outside literals and parentheses); with none,
  // the whole statement is the base.
  void Partir(const QString& sentencia, const QStringList& cortes);
  // True while `sentencia` is the statement last built here (blanks around ignored):
  // the parts still describe it and a further filter narrows it.
  bool Describe(const QString& sentencia) const;
  // Adds the condition `campo like '<patron>'` (quotes in the pattern doubled) and
  // returns the whole statement: base, " where " or " and ", the conditions, the tail.
  QString Agregar(const QString& campo, const QString& patron);

  QString Base() const { return base_; }
  QString Cola() const { return cola_; }
  QString Sentencia() const { return ultima_; }

  // A quoted SQL text literal.
  static QString Literal(const QString& texto);

 private:
  QString base_;
  QString cola_;
  QStringList condiciones_;
  bool baseConWhere_ = false;
  QString ultima_;
};
