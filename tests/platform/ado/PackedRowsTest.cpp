// Test kind: unit
// Rows kept packed read back exactly the values the engine returned: same type,
// same value, a date-like text as the very text it was.
#include "platform/ado/PackedRows.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// One value of a row built from a seed: its kind and what it holds.
struct Valor {
  int tipo = 0;  // 0 null, 1 integer, 2 real, 3 text, 4 blob
  qint64 entero = 0;
  double real = 0;
  std::string bytes;
};

// Values of every width the packing tells apart: small and large whole numbers of
// both signs, texts around the short text's limit and past a block, date-like
// texts and near misses, UTF-8, bytes of any value.
Valor ValorAlAzar(std::mt19937_64& azar) {
  Valor v;
  v.tipo = static_cast<int>(azar() % 5);
  switch (v.tipo) {
    case 1: v.entero = static_cast<qint64>(azar()) >> (azar() % 64); break;
    case 2: v.real = static_cast<double>(static_cast<qint64>(azar() % 2000001) - 1000000) / 64; break;
    case 3: {
      const int largos[] = {0, 1, 19, 127, 128, 300, 70000};
      const int largo = largos[azar() % 7];
      if (largo == 19 && azar() % 2) {
        v.bytes = azar() % 3 ? "2025-03-10 00:00:00" : "2025-03-10 00:00:0x";
        break;
      }
      for (int i = 0; i < largo; ++i) v.bytes += azar() % 9 ? static_cast<char>('a' + azar() % 26) : '\xc3';
      break;
    }
    case 4:
      for (int i = static_cast<int>(azar() % 200); i > 0; --i) v.bytes += static_cast<char>(azar());
      break;
    default: break;
  }
  return v;
}

}  // namespace

TEST(PackedRowsTest, LaFilaEscritaEnSuLugarEsLaMismaQueLaArmadaAparteYSeLeeIgual) {
  for (unsigned semilla = 1; semilla <= 40; ++semilla) {
    SCOPED_TRACE(semilla);
    std::mt19937_64 azar(semilla);
    PackedRows escritas, guardadas;
    std::vector<std::pair<const char*, const char*>> filas;  // the row written in place, and kept
    std::vector<std::size_t> tamanos;
    std::vector<int> columnas;
    for (int f = 0; f < 60; ++f) {
      const int n = 1 + static_cast<int>(azar() % 16);
      std::vector<Valor> valores;
      std::size_t most = 0;
      for (int c = 0; c < n; ++c) {
        valores.push_back(ValorAlAzar(azar));
        const Valor& v = valores.back();
        const auto size = static_cast<qsizetype>(v.bytes.size());
        most += v.tipo == 1   ? PackedRows::Writer::MostForInteger(v.entero)
                : v.tipo == 3 ? PackedRows::Writer::MostForText(size)
                : v.tipo == 4 ? PackedRows::Writer::MostForBytes(size)
                              : PackedRows::Writer::kMostScalar;
      }
      std::string armada;
      PackedRows::Writer fila(escritas, most);
      for (const Valor& v : valores) {
        const auto size = static_cast<qsizetype>(v.bytes.size());
        switch (v.tipo) {
          case 1:
            fila.Integer(v.entero);
            ado::packed::PutInteger(armada, v.entero);
            break;
          case 2:
            fila.Real(v.real);
            ado::packed::PutReal(armada, v.real);
            break;
          case 3:
            fila.Text(v.bytes.data(), size);
            ado::packed::PutText(armada, v.bytes.data(), size);
            break;
          case 4:
            fila.Blob(v.bytes.data(), size);
            ado::packed::PutBlob(armada, v.bytes.data(), size);
            break;
          default:
            fila.Null();
            ado::packed::PutNull(armada);
            break;
        }
      }
      const char* escrita = fila.Done();
      ASSERT_EQ(fila.Size(), armada.size());
      EXPECT_EQ(std::string(escrita, fila.Size()), armada);
      // Read at once, through where its columns were noted as written.
      const int c = static_cast<int>(azar() % static_cast<unsigned>(n));
      EXPECT_EQ(escritas.At(escrita, c), guardadas.At(guardadas.Keep(armada), c)) << c;
      filas.emplace_back(escrita, guardadas.Keep(armada));
      tamanos.push_back(armada.size());
      columnas.push_back(n);
    }
    // Every row whole and in place, once all are written: no row took another's room.
    for (std::size_t i = 0; i < filas.size(); ++i) {
      EXPECT_EQ(std::string(filas[i].first, tamanos[i]), std::string(filas[i].second, tamanos[i])) << i;
      for (int c = columnas[i] - 1; c >= 0; --c) {
        qint64 a = 0, b = 0;
        double x = 0, y = 0;
        EXPECT_EQ(escritas.ReadScalar(filas[i].first, c, a, x), guardadas.ReadScalar(filas[i].second, c, b, y));
        EXPECT_EQ(a, b);
        EXPECT_EQ(x, y);
        EXPECT_EQ(escritas.At(filas[i].first, c), guardadas.At(filas[i].second, c)) << i << ' ' << c;
      }
    }
  }
}
