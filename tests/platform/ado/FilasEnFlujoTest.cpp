// Test kind: database
// A forward-only recordset of the embedded engine packs each row as it is walked:
// every reading of every value is the one of the same rows read whole by Execute,
// whatever the row holds, when the engine finishes the walk early (a transaction
// begun half way), and a failure of the statement surfaces at the row it stopped at.
#include "AdoPaths.h"

#include <QDateTime>
#include <random>

using namespace ado;
using adotest::ErrorOf;

namespace {

class FilasEnFlujoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetEmbeddedFolder(dir_.path());
    cn_.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=FLUJO"));
  }

  // A table of rows drawn from the seed, each column holding values of every
  // storage class its affinity lets through: nulls, whole numbers of every width,
  // reals, short and long texts, dates and near misses, UTF-8, and bytes.
  void Llenar(unsigned semilla, int filas) {
    cn_.Execute(QStringLiteral("DROP TABLE IF EXISTS R"));
    cn_.Execute(QStringLiteral("CREATE TABLE R (K INTEGER PRIMARY KEY, I INTEGER, F FLOAT, T VARCHAR(400), "
                               "D DATETIME, M MONEY, X)"));
    std::mt19937_64 azar(semilla);
    const auto valor = [&](bool largo) -> Variant {
      switch (azar() % 9) {
        case 0: return Variant::Null();
        case 1: return Variant(static_cast<long long>(azar() % 64));
        case 2: return Variant(static_cast<long long>(static_cast<qint64>(azar()) >> (azar() % 64)));
        case 3: return Variant(static_cast<double>(static_cast<qint64>(azar() % 2000001) - 1000000) / 64);
        case 4: return Variant(QStringLiteral("2025-%1-10 00:00:00").arg(1 + azar() % 12, 2, 10, QLatin1Char('0')));
        case 5: return Variant(QStringLiteral("2025-03-10T00:00:0%1").arg(azar() % 10));
        case 6: return Variant(QStringLiteral("Año Nº %1 ").arg(azar() % 1000));
        case 7: return Variant(QString(largo ? 127 + static_cast<int>(azar() % 3) * 200 : 127, QLatin1Char('x')));
        default: return Variant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
      }
    };
    for (int k = 1; k <= filas; ++k) {
      QList<Variant> fila{Variant(k)};
      for (int c = 0; c < 6; ++c) fila << valor(c == 5);
      cn_.Execute(QStringLiteral("INSERT INTO R (K, I, F, T, D, M, X) VALUES (?, ?, ?, ?, ?, ?, ?)"), fila);
    }
    // Bytes, and texts past a block of the store.
    cn_.Execute(QStringLiteral("UPDATE R SET X = zeroblob(K % 50) WHERE K % 7 = 3"));
    cn_.Execute(QStringLiteral("UPDATE R SET X = substr(hex(zeroblob(40000)), 1, 70000 + K) WHERE K % 11 = 5"));
  }

  // Every reading of every value of the current row, as text.
  static QStringList Lecturas(Recordset& rs) {
    QStringList out;
    const int n = rs.Fields().Count();
    // The columns read in an order of their own, as the readers do.
    for (int i = 0; i < n; ++i) {
      const Field f = rs.Fields()[(i * 5 + 3) % n];
      try {
        const Variant v = f.Value();
        QString texto;
        if (v.Type() == VarType::Date) texto = v.ToDate().toString(Qt::ISODateWithMs);
        else if (v.Type() == VarType::Double) texto = QString::number(v.ToDouble(), 'g', 17);
        else if (!v.IsNull()) texto = v.ToString();
        out << QStringLiteral("%1 %2").arg(static_cast<int>(v.Type())).arg(texto);
      } catch (const VbError& e) {
        out << QStringLiteral("error %1").arg(e.Number());
      }
      const Field::Plain p = f.PlainValue();
      out << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(static_cast<int>(p.form))
                 .arg(p.integer)
                 .arg(p.real, 0, 'g', 17)
                 .arg(p.money.Raw())
                 .arg(QString::fromUtf8(p.text.data(), p.text.size()));
      try {
        QString texto(QStringLiteral("<"));
        f.AppendText(texto);
        out << texto;
      } catch (const VbError& e) {
        out << QStringLiteral("error %1").arg(e.Number());
      }
    }
    return out;
  }

  QTemporaryDir dir_;
  Connection cn_;
};

const char* const kConsulta = "SELECT K, I, F, T, D, M, X, K * 2 AS DOBLE FROM R ORDER BY K";

TEST_F(FilasEnFlujoTest, CadaLecturaDeCadaFilaEsLaDeLasMismasFilasLeidasEnteras) {
  for (unsigned semilla = 1; semilla <= 12; ++semilla) {
    SCOPED_TRACE(semilla);
    const int filas = 1 + static_cast<int>(semilla * 37 % 90);
    Llenar(semilla, filas);
    // Every storage class is there to be read.
    Recordset tipos = cn_.Execute(QStringLiteral(
        "SELECT COUNT(DISTINCT typeof(I)) + COUNT(DISTINCT typeof(T)) + COUNT(DISTINCT typeof(X)) AS N FROM R"));
    if (filas > 40) {
      EXPECT_GE(tipos.Value("N").ToLong(), 10);
    }

    std::vector<QStringList> enteras;
    for (Recordset rs = cn_.Execute(QString::fromLatin1(kConsulta)); !rs.Eof(); rs.MoveNext()) {
      enteras.push_back(Lecturas(rs));
    }
    ASSERT_EQ(static_cast<int>(enteras.size()), filas);

    // Walked alone, with a transaction begun at a row drawn from the seed (the rest is
    // then read at once), and read whole by a static cursor.
    const int corte = static_cast<int>(semilla * 13 % static_cast<unsigned>(filas));
    for (int forma = 0; forma < 3; ++forma) {
      SCOPED_TRACE(forma);
      Recordset rs;
      if (forma == 2) {
        rs.Open(QString::fromLatin1(kConsulta), &cn_, adOpenStatic, adLockReadOnly);
      } else {
        rs.Open(QString::fromLatin1(kConsulta), &cn_);
      }
      int fila = 0;
      for (; !rs.Eof(); rs.MoveNext(), ++fila) {
        if (forma == 1 && fila == corte) cn_.BeginTrans();
        ASSERT_LT(fila, filas);
        EXPECT_EQ(Lecturas(rs), enteras[static_cast<std::size_t>(fila)]) << fila;
      }
      if (forma == 1) cn_.CommitTrans();
      EXPECT_EQ(fila, filas);
      EXPECT_EQ(rs.RecordCount(), filas);
    }
  }
}

TEST_F(FilasEnFlujoTest, UnaFallaDelRecorridoSaleEnLaFilaEnQueSeDetuvo) {
  Llenar(1, 6);
  // The fourth row cannot be computed: the statement fails when it steps to it.
  const QString consulta = QStringLiteral(
      "SELECT K, CASE WHEN K = 4 THEN abs(-9223372036854775807 - 1) ELSE K * 10 END AS V FROM R ORDER BY K");
  for (const bool transaccion : {false, true}) {
    SCOPED_TRACE(transaccion);
    Recordset rs;
    rs.Open(consulta, &cn_);
    EXPECT_EQ(rs.Value("V").ToLong(), 10);
    rs.MoveNext();
    // A transaction begun here reads the rest at once: the failure still waits.
    if (transaccion) cn_.BeginTrans();
    EXPECT_EQ(rs.Value("V").ToLong(), 20);
    rs.MoveNext();
    EXPECT_EQ(rs.Value("V").ToLong(), 30);
    EXPECT_NE(ErrorOf([&] { rs.MoveNext(); }), 0);
    if (transaccion) cn_.RollbackTrans();
  }
}

TEST_F(FilasEnFlujoTest, UnaFilaPosteriorQuePasaElTiempoLimiteSeDetieneConSuError) {
  // The first row comes at once; the second, stepped while the first is handed out,
  // never would: the walk stops at it with the time-out's error.
  Connection cn;
  cn.SetCommandTimeout(1);
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=;Initial Catalog=LENTA"));
  Recordset rs;
  rs.Open(QStringLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000000000) "
                         "SELECT 7 AS C UNION ALL SELECT COUNT(*) FROM N"),
          &cn);
  EXPECT_EQ(rs.Value("C").ToLong(), 7);
  EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), err::QueryTimeout);
  ASSERT_EQ(cn.Errors().Count(), 1);
  EXPECT_EQ(cn.Errors()[0].Description, "Query timeout expired");
}

}  // namespace
