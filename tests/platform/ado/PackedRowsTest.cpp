// Test kind: unit
// Rows kept packed read back exactly the values the engine returned: same type,
// same value, a date-like text as the very text it was.
#include "platform/ado/PackedRows.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

using ado::PackedRows;

namespace {

QString Largo(int n) { return QString(n, QLatin1Char('x')); }

const QVector<QVariant>& Valores() {
  static const QVector<QVariant> v = {
      QVariant(),
      QVariant(QMetaType::fromType<QString>()),  // a typed null, as ODBC returns one
      QVariant(qlonglong(0)), QVariant(qlonglong(63)), QVariant(qlonglong(64)), QVariant(qlonglong(-1)),
      QVariant(qlonglong(127)), QVariant(qlonglong(128)), QVariant(qlonglong(-129)), QVariant(qlonglong(32768)),
      QVariant(qlonglong(std::numeric_limits<qint32>::max()) + 1), QVariant(std::numeric_limits<qlonglong>::min()),
      QVariant(12345.6789), QVariant(-0.5),
      QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral("    ")),
      QVariant(QStringLiteral("Cálculo de depreciaciones Nº 2025")),
      QVariant(QStringLiteral("2025-03-10 00:00:00")), QVariant(QStringLiteral("0099-00-99 23:59:60")),
      QVariant(QStringLiteral("2025-03-10T00:00:00")), QVariant(QStringLiteral("2025-03-10 00:00:0")),
      QVariant(QStringLiteral("2025-03-10 00:00:000")), QVariant(QStringLiteral("2025-3-10 00:00:00 ")),
      QVariant(Largo(127)), QVariant(Largo(128)), QVariant(Largo(70000)),
      QVariant(QString(QChar(0xD800)) + QStringLiteral("a")),  // a lone surrogate
      QVariant(QByteArray("\x00\x01\xff", 3)), QVariant(QByteArray()),
      QVariant(int(7)), QVariant(true), QVariant(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))),
  };
  return v;
}

TEST(PackedRowsTest, CadaValorSeReleeComoEraYDelMismoTipo) {
  PackedRows store;
  const QVector<QVariant>& valores = Valores();
  // Many rows, so that they spread over several blocks.
  std::vector<const char*> filas;
  for (int i = 0; i < 200; ++i) filas.push_back(store.Add(valores));
  for (const char* fila : filas) {
    for (int c = 0; c < valores.size(); ++c) {
      const QVariant v = store.At(fila, c);
      EXPECT_EQ(v.typeId(), valores[c].typeId()) << c;
      EXPECT_EQ(v.isNull(), valores[c].isNull()) << c;
      EXPECT_EQ(v, valores[c]) << c;
      if (valores[c].typeId() == QMetaType::QString) {
        EXPECT_EQ(v.toString().isNull(), valores[c].toString().isNull()) << c;
      }
    }
    EXPECT_EQ(store.All(fila, static_cast<int>(valores.size())), valores);
  }
}

TEST(PackedRowsTest, ValoresEmpaquetadosComoLosLeeElMotorIgualanALosEmpaquetadosDesdeVariants) {
  // What the embedded engine packs straight from its rows reads as the variants it
  // used to hand out: integers as 64-bit numbers, texts as texts.
  std::string fila;
  ado::packed::PutNull(fila);
  ado::packed::PutInteger(fila, 5);
  ado::packed::PutInteger(fila, -70000);
  ado::packed::PutReal(fila, 0.25);
  const QByteArray fecha("2025-12-31 23:59:59"), texto("Año"), nada;
  ado::packed::PutText(fila, fecha.constData(), fecha.size());
  ado::packed::PutText(fila, texto.constData(), texto.size());
  ado::packed::PutText(fila, "", 0);
  ado::packed::PutBlob(fila, "ab", 2);
  PackedRows store;
  const char* p = store.Keep(fila);
  const QVector<QVariant> esperado{QVariant(), QVariant(qlonglong(5)), QVariant(qlonglong(-70000)), QVariant(0.25),
                                   QVariant(QStringLiteral("2025-12-31 23:59:59")), QVariant(QStringLiteral("Año")),
                                   QVariant(QStringLiteral("")), QVariant(QByteArray("ab"))};
  const QVector<QVariant> leido = store.All(p, static_cast<int>(esperado.size()));
  ASSERT_EQ(leido.size(), esperado.size());
  for (int c = 0; c < esperado.size(); ++c) {
    EXPECT_EQ(leido[c].typeId(), esperado[c].typeId()) << c;
    EXPECT_EQ(leido[c], esperado[c]) << c;
  }
  EXPECT_FALSE(leido[6].toString().isNull());
  store.Clear();
  EXPECT_EQ(store.At(store.Keep(fila), 4), esperado[4]);
}

}  // namespace

namespace {

// The row of `n` made of values of different widths, so that each row's columns
// begin at places of their own.
QVector<QVariant> FilaNumero(int n) {
  return {QVariant(qlonglong(n)), QVariant(Largo(n % 300)), QVariant(n % 2 ? QVariant() : QVariant(qlonglong(n) << 40)),
          QVariant(QStringLiteral("fila %1").arg(n)), QVariant(n * 0.5), QVariant(qlonglong(-n))};
}

}  // namespace

TEST(PackedRowsTest, LasColumnasSeLeenEnCualquierOrdenYDeFilasAlternadasAunTrasVaciar) {
  PackedRows store;
  // Two rounds: the second after Clear, whose rows take again the room of the first's,
  // with other values at the same places.
  for (int ronda = 0; ronda < 2; ++ronda) {
    if (ronda == 1) store.Clear();
    std::vector<const char*> filas;
    // Read first: the round before ended on the row kept at the same place.
    if (ronda == 1) {
      EXPECT_EQ(store.At(store.Add(FilaNumero(3)), 5), QVariant(qlonglong(-3)));
    }
    for (int i = 0; i < 300; ++i) filas.push_back(store.Add(FilaNumero(i * 7 + ronda * 3)));
    const int orden[] = {5, 0, 3, 3, 1, 4, 2, 0, 5};
    for (size_t i = 0; i < filas.size(); ++i) {
      const QVector<QVariant> esperada = FilaNumero(static_cast<int>(i) * 7 + ronda * 3);
      const size_t otra = (i * 37) % filas.size();
      const QVector<QVariant> esperadaOtra = FilaNumero(static_cast<int>(otra) * 7 + ronda * 3);
      for (int c : orden) {
        EXPECT_EQ(store.At(filas[i], c), esperada[c]) << ronda << ' ' << i << ' ' << c;
        // A read of another row between two reads of the same one.
        EXPECT_EQ(store.At(filas[otra], 5 - c), esperadaOtra[5 - c]) << ronda << ' ' << otra << ' ' << c;
        qint64 entero = 0;
        double real = 0;
        const PackedRows::Scalar s = store.ReadScalar(filas[i], c, entero, real);
        if (esperada[c].typeId() == QMetaType::LongLong) {
          EXPECT_EQ(s, PackedRows::Scalar::Integer);
          EXPECT_EQ(entero, esperada[c].toLongLong());
        }
        QString texto;
        if (store.AppendText(filas[i], c, texto) && esperada[c].typeId() == QMetaType::QString) {
          EXPECT_EQ(texto, esperada[c].toString());
        }
      }
    }
    // The round ends on its first row, whose room the next round's first row takes.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(store.At(filas[0], c), FilaNumero(ronda * 3)[c]) << ronda << ' ' << c;
  }
}
