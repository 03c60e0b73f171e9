// Fixture kind: database
#pragma once
// A work table's rows in the order they were written, every column but the identity as
// stored (quote() tells a text from a number and a NULL from a blank): "rows digest".
// Held against the digest the code before a rewrite gave, it shows a byte changed.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

inline QString HuellaDeTabla(const QSqlDatabase& db, const QString& tabla) {
  QStringList columnas;
  QSqlQuery info(db);
  EXPECT_TRUE(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabla)));
  while (info.next())
    if (info.value(1).toString() != QLatin1String("ID"))
      columnas << QStringLiteral("quote([%1])").arg(info.value(1).toString());
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(" || '|' || ")) +
                     QStringLiteral(" FROM %1 ORDER BY ID").arg(tabla)));
  QCryptographicHash h(QCryptographicHash::Sha1);
  int filas = 0;
  while (q.next()) {
    h.addData(q.value(0).toString().toUtf8());
    h.addData("\n");
    ++filas;
  }
  return QString::number(filas) + QLatin1Char(' ') + QString::fromLatin1(h.result().toHex().left(16));
}
