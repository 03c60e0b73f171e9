#pragma once
// The limits the benchmarks measure the program against: statements run straight
// through SQLite's C API on the program's own handle (same file, same engine, the
// same collations and functions registered), no program code around them.
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"

#include <QCryptographicHash>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <stdexcept>

namespace medicion {

inline sqlite3* Manejador(ado::Connection& cn = gDB().gCnn) {
  return *static_cast<sqlite3* const*>(cn.Database().driver()->handle().constData());
}

// The file the connection's main database lives in.
inline QString ArchivoDe(ado::Connection& cn = gDB().gCnn) {
  const char* nombre = sqlite3_db_filename(Manejador(cn), "main");
  return nombre ? QString::fromUtf8(nombre) : QString();
}

// A digest of every row a statement reads (each column as SQLite gives it as text,
// a null told apart from a blank), with the count of rows: the same figure before and
// after a change says the rows are the same, byte for byte.
inline QString Huella(const QString& sql, ado::Connection& cn = gDB().gCnn) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  sqlite3* db = Manejador(cn);
  const QByteArray texto = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, texto.constData(), static_cast<int>(texto.size()), &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + texto.toStdString());
  long filas = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++filas;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      if (t) h.addData(QByteArrayView(t, sqlite3_column_bytes(st, c)));
      else h.addData(QByteArrayView("\x01", 1));
      h.addData(QByteArrayView("\x1f", 1));
    }
    h.addData(QByteArrayView("\x1e", 1));
  }
  sqlite3_finalize(st);
  return QString::fromLatin1(h.result().toHex().left(16)) + QStringLiteral(" (%1 filas)").arg(filas);
}

// The digest of a table's rows, every column but the row identity (which another
// run numbers anew), in the order `resto` gives (its WHERE and ORDER BY).
inline QString HuellaDeTabla(const QString& tabla, const QString& resto = QStringLiteral("ORDER BY rowid"),
                             ado::Connection& cn = gDB().gCnn) {
  sqlite3* db = Manejador(cn);
  const QString nombre = tabla.section(QLatin1Char('.'), -1);
  const QString esquema = tabla.contains(QLatin1Char('.')) ? tabla.section(QLatin1Char('.'), 0, 0) : QStringLiteral("main");
  const QByteArray consulta = QStringLiteral("SELECT name FROM pragma_table_info('%1', '%2')").arg(nombre, esquema).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, consulta.constData(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  QStringList columnas;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (c.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0) columnas << QStringLiteral("quote(\"%1\")").arg(c);
  }
  sqlite3_finalize(st);
  return Huella(QStringLiteral("SELECT %1 FROM %2 %3").arg(columnas.join(QStringLiteral(", ")), tabla, resto), cn);
}

// Runs the statement (in the program's dialect: it is rewritten as the engine
// rewrites it) with the values bound in order, stepping every row and reading
// every column; returns the rows read, or the rows changed when it returns none.
inline long CorrerC(const QString& sql, const QList<QVariant>& valores = {}, ado::Connection& cn = gDB().gCnn) {
  sqlite3* h = Manejador(cn);
  const QByteArray texto = cn.GetEngine().Translate(sql).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, texto.constData(), static_cast<int>(texto.size()), &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(h)) + ": " + texto.toStdString());
  for (int i = 0; i < valores.size(); ++i) {
    const QVariant& v = valores[i];
    if (v.isNull()) {
      sqlite3_bind_null(st, i + 1);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
      sqlite3_bind_int64(st, i + 1, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      sqlite3_bind_double(st, i + 1, v.toDouble());
    } else {
      const QByteArray t = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8()
                                                          : v.toString().toUtf8();
      sqlite3_bind_text(st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
  }
  long filas = 0;
  long long bytes = 0;
  const int columnas = sqlite3_column_count(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++filas;
    for (int c = 0; c < columnas; ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_TEXT) bytes += sqlite3_column_bytes(st, c);
      else bytes += sqlite3_column_int64(st, c) & 1;
    }
  }
  if (rc != SQLITE_DONE) {
    const std::string error = sqlite3_errmsg(h);
    sqlite3_finalize(st);
    throw std::runtime_error(error + ": " + texto.toStdString());
  }
  if (columnas == 0) filas = sqlite3_changes(h);
  sqlite3_finalize(st);
  if (bytes < 0) throw std::runtime_error("impossible");
  return filas;
}

// How the engine runs a statement (in the program's dialect, rewritten as CorrerC
// rewrites it): the details of its query plan, joined. Printed beside a limit's
// pieces, it shows each is a table scan and at most one sort, no index walk.
inline QString Plan(const QString& sql, ado::Connection& cn = gDB().gCnn) {
  sqlite3* h = Manejador(cn);
  const QByteArray texto = ("EXPLAIN QUERY PLAN " + cn.GetEngine().Translate(sql)).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, texto.constData(), static_cast<int>(texto.size()), &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(h)) + ": " + texto.toStdString());
  QStringList pasos;
  while (sqlite3_step(st) == SQLITE_ROW)
    pasos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  return pasos.join(QStringLiteral("; "));
}

}  // namespace medicion
