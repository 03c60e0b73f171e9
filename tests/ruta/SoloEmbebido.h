// Fixture kind: database
#pragma once
// What the embedded file holds that a server's database of the suite does not: each
// table, view, trigger and column the schema's steps make is either the suite's
// (kept by TempDatabase::ServidorDemo) or the embedded file's alone (dropped there and
// named by ARCHITECTURE.md's "What only the embedded file has", with what the program
// does without it). The two files are compared, not a list of what should differ.
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

namespace soloembebido {

// A file's tables, views and triggers (by name, upper-cased: their kind) and the
// columns of each table and view. The engine's own objects and the length checks,
// which the page names as one row, are left out. `fuentes`: the tables each view
// reads (its text names them), whose columns it may show.
struct Esquema {
  QMap<QString, QString> objetos;
  QMap<QString, QSet<QString>> columnas;
  QMap<QString, QSet<QString>> fuentes;
};

inline Esquema Leer(QSqlDatabase& db) {
  Esquema e;
  QSqlQuery q(db);
  q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'velmar\\_largo%' ESCAPE '\\'"));
  QMap<QString, QString> vistas;
  while (q.next()) {
    e.objetos.insert(q.value(1).toString().toUpper(), q.value(0).toString());
    if (q.value(0).toString() == QLatin1String("view")) vistas.insert(q.value(1).toString().toUpper(), q.value(2).toString());
  }
  for (auto v = vistas.cbegin(); v != vistas.cend(); ++v)
    for (auto t = e.objetos.cbegin(); t != e.objetos.cend(); ++t)
      if (t.value() == QLatin1String("table") &&
          v.value().contains(QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(t.key())),
                                                QRegularExpression::CaseInsensitiveOption)))
        e.fuentes[v.key()].insert(t.key());
  for (auto it = e.objetos.cbegin(); it != e.objetos.cend(); ++it) {
    if (it.value() == QLatin1String("trigger")) continue;
    QSqlQuery c(db);
    c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    c.addBindValue(it.key());
    c.exec();
    while (c.next()) e.columnas[it.key()].insert(c.value(0).toString().toUpper());
  }
  return e;
}

// The names the first cell of each row of ARCHITECTURE.md's tables of what only the
// embedded file has writes in backticks, upper-cased: an object as "NAME", a column as
// "TABLE.COLUMN" (a bare column after "TABLE.COLUMN" in the same cell belongs to that
// table).
inline QSet<QString> NombresDeLaPagina(const QString& pagina) {
  const qsizetype desde = pagina.indexOf(QStringLiteral("**What only the embedded file has.**"));
  const qsizetype hasta = pagina.indexOf(QStringLiteral("\n## "), desde < 0 ? 0 : desde);
  QSet<QString> nombres;
  if (desde < 0) return nombres;
  static const QRegularExpression nombre(QStringLiteral("`([A-Za-z_][A-Za-z_0-9.-]*)`"));
  for (const QString& fila : pagina.mid(desde, hasta < 0 ? -1 : hasta - desde).split(QLatin1Char('\n'))) {
    if (!fila.trimmed().startsWith(QLatin1Char('|'))) continue;
    const QString celda = fila.trimmed().section(QLatin1Char('|'), 1, 1);
    QString tabla;
    for (auto m = nombre.globalMatch(celda); m.hasNext();) {
      const QString n = m.next().captured(1).toUpper();
      if (n.contains(QLatin1Char('.'))) {
        tabla = n.section(QLatin1Char('.'), 0, 0);
        nombres.insert(n);
      } else {
        nombres.insert(n);
        if (!tabla.isEmpty()) nombres.insert(tabla + QLatin1Char('.') + n);
      }
    }
  }
  return nombres;
}

// What to do about each difference the page and the server fixture do not account
// for, one line each, naming the object and the schema step that makes it (`paso`).
// `suite`: the suite's own tables and views (TempDatabase::TablasDeLaSuite).
inline QStringList LoQueNoCuadra(const Esquema& archivo, const Esquema& servidor, const QSet<QString>& pagina,
                                 const QStringList& suite, const std::function<QString(const QString&)>& paso) {
  QSet<QString> deLaSuite;
  for (const QString& t : suite) deLaSuite.insert(t.toUpper());
  static const QString kPagina = QStringLiteral("ARCHITECTURE.md's \"What only the embedded file has\"");
  static const QString kFixture = QStringLiteral("kSoloEmbebido (tests/support/TempDatabase.cpp)");
  QStringList fuera;
  for (auto it = archivo.objetos.cbegin(); it != archivo.objetos.cend(); ++it) {
    const QString& n = it.key();
    const QString quien = QStringLiteral("%1 %2 (made by %3)").arg(it.value(), n, paso(n));
    const bool enServidor = servidor.objetos.contains(n);
    const bool tabla = it.value() != QLatin1String("trigger");
    if (enServidor && !deLaSuite.contains(n) && pagina.contains(n))
      fuera << quien + QStringLiteral(": named by %1, yet the server fixture keeps it: drop it in %2").arg(kPagina, kFixture);
    else if (enServidor && tabla && !deLaSuite.contains(n))
      fuera << quien + QStringLiteral(": kept in the server fixture, yet not one of the suite's tables. If the suite's "
                                      "databases have it, add it to TablasDeLaSuite (tests/support/TempDatabase.cpp); "
                                      "otherwise drop it in %1 and name it in %2 with what the program does without it")
                           .arg(kFixture, kPagina);
    else if (!enServidor && tabla && deLaSuite.contains(n))
      fuera << quien + QStringLiteral(": one of the suite's tables, yet the server fixture drops it: take it out of %1")
                           .arg(kFixture);
    else if (!enServidor && !deLaSuite.contains(n) && !pagina.contains(n))
      fuera << quien + QStringLiteral(": only the embedded file has it, and %1 does not name it: add its row there, with "
                                      "what the program does on a server's database without it")
                           .arg(kPagina);
    if (!enServidor || !tabla) continue;
    for (const QString& c : archivo.columnas.value(n)) {
      const QString columna = n + QLatin1Char('.') + c;
      const bool enElServidor = servidor.columnas.value(n).contains(c);
      // A view shows the column of a table it reads that the page names already.
      bool deSuTabla = false;
      for (const QString& t : archivo.fuentes.value(n)) deSuTabla = deSuTabla || pagina.contains(t + QLatin1Char('.') + c);
      if (!enElServidor && !pagina.contains(columna) && !deSuTabla)
        fuera << QStringLiteral("column %1 (made by %2): only the embedded file has it, and %3 or its table of columns "
                                "does not name it: add it there with what the program uses instead")
                     .arg(columna, paso(columna), kPagina);
      else if (enElServidor && pagina.contains(columna))
        fuera << QStringLiteral("column %1 (made by %2): named by %3, yet the server fixture keeps it: drop it in "
                                "kColumnasSoloEmbebido (tests/support/TempDatabase.cpp)")
                     .arg(columna, paso(columna), kPagina);
    }
  }
  // The suite's tables are all in the file the program makes.
  for (const QString& t : deLaSuite)
    if (!archivo.objetos.contains(t))
      fuera << QStringLiteral("%1: listed in TablasDeLaSuite, yet no schema step makes it: take it out").arg(t);
  fuera.sort();
  return fuera;
}

}  // namespace soloembebido
