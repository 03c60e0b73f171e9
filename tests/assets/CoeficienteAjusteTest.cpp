// Test kind: database
#include "BienesFixture.h"

#include "assets/CoeficienteAjuste.h"

#include <QCryptographicHash>
#include <random>

namespace {

// The coefficient of an asset is tested in two ways. The table of cases calls Obtiene_Coeficiente
// on a small set of index values with known ratios, and checks the result and the box shown, if
// one is expected. The random runs then put many calls through one CoeficienteAjuste object and
// compare values, boxes and answers used with stored digests. Both depend on the fiscal years, the
// index table, the asset accounts and the current fiscal year, so these must be in place before a
// call.
struct CasoCoeficiente {
  const char* nombre;
  const char* compra;
  const char* indice;  // INDICE of the asset account; nullptr: the account does not exist
  std::vector<const char*> cambios;  // statements run on the base data first
  const char* esperado;
  const char* mensaje;  // part of the one box expected; nullptr: no box at all
};

// GoogleTest finds this by argument type and prints the name of the case in its messages instead
// of the raw bytes of the struct.
void PrintTo(const CasoCoeficiente& c, std::ostream* os) { *os << c.nombre; }

class CoeficienteAjusteTest : public BienesFixture, public ::testing::WithParamInterface<CasoCoeficiente> {
 protected:
  void SetUp() override {
    BienesFixture::SetUp();
    Ejercicios(2022, 2025);
    // Closing months of 2024 and 2025 for four series, and some months of 2025.
    const int cierre2024[] = {120, 300, 20000, 20000};
    // Divided by the 2024 values above, series 1 gives 150 / 120 = 1.25 and series 2 gives 100 /
    // 300 = 0.3333. Series 3 and 4 give 1.00005 and 3.00015, exact halves at the fifth decimal,
    // which round to the even digit: 1 and 3.0002.
    const int cierre2025[] = {150, 100, 20001, 60003};
    for (int s = 1; s <= 4; ++s) {
      Indice(2024, 12, cierre2024[s - 1], s);
      Indice(2025, 12, cierre2025[s - 1], s);
    }
    // References for purchases within 2025, in series 1 only: January gives 150 / 100 = 1.5 and
    // March 150 / 125 = 1.2. The 0 of June makes a division impossible, and August is left without
    // a row on purpose.
    Indice(2025, 1, 100);
    Indice(2025, 3, 125);
    Indice(2025, 6, 0);
  }
};

TEST_P(CoeficienteAjusteTest, DaElCoeficienteDeLasReglas) {
  const CasoCoeficiente& c = GetParam();
  if (c.indice) CuentaDeBienes(QStringLiteral("1.5.01"), QString::fromUtf8(c.indice));
  // Runs after the base data and the account are in, so a case can delete or alter them.
  for (const char* sql : c.cambios) Ejecutar(QString::fromUtf8(sql));

  // Compared as text, so the rounding to four decimals is checked exactly and a whole coefficient
  // must read "1", not "1.0000".
  EXPECT_EQ(vbrt::CStr(Obtiene_Coeficiente(QString::fromLatin1(c.compra), QStringLiteral("1.5.01"))),
            QString::fromLatin1(c.esperado));
  if (!c.mensaje) {
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  } else {
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.LastText().contains(QString::fromUtf8(c.mensaje))) << mensajes.LastText().toStdString();
  }
}

const char* const kSinEjercicioPrevio = "No se han creado Ejercicios!!!";
// Expected where the calculation itself fails: a reference of 0 in the year of purchase, a series
// with no column, or a purchase date that is not a date. The coefficient is still 1.
const char* const kErrorCoeficiente = "Rutina: Obtiene_Coeficientes";

// A coefficient that cannot be worked out is 1, which leaves an amount as it is. Most such cases
// are silent, and the nullptr at the end checks that. Note the two zeros: a previous closing value
// of 0 gives 1 without a box, while a 0 in the month of purchase gives 1 with the error box.
INSTANTIATE_TEST_SUITE_P(
    Casos, CoeficienteAjusteTest,
    ::testing::Values(
        CasoCoeficiente{"bought years before: from the previous closing month", "15/06/2022", "1", {}, "1.25", nullptr},
        CasoCoeficiente{"bought this year: from the month of purchase", "15/03/2025", "1", {}, "1.2", nullptr},
        CasoCoeficiente{"first day of the year belongs to it", "01/01/2025", "1", {}, "1.5", nullptr},
        CasoCoeficiente{"last day of the previous year belongs to it", "31/12/2024", "1", {}, "1.25", nullptr},
        CasoCoeficiente{"bought in the closing month", "31/12/2025", "1", {}, "1", nullptr},
        CasoCoeficiente{"no fiscal year holds the date", "15/06/2019", "1", {}, "1", nullptr},
        CasoCoeficiente{"no fiscal years at all", "15/06/2022", "1", {"DELETE FROM MV_EJERCICIOS"}, "1", nullptr},
        CasoCoeficiente{"bought after the current year", "15/06/2026", "1",
                        {"INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\") "
                         "VALUES (2026, '2026-01-01', '2026-12-31')"},
                        "1", nullptr},
        CasoCoeficiente{"series blank", "15/06/2022", "", {}, "1", nullptr},
        CasoCoeficiente{"series 0", "15/06/2022", "0", {}, "1", nullptr},
        CasoCoeficiente{"account missing", "15/06/2022", nullptr, {}, "1", nullptr},
        CasoCoeficiente{"series read from its leading digits", "15/06/2022", " 2 (may)", {}, "0.3333", nullptr},
        CasoCoeficiente{"an exact half at the fifth decimal goes to the even digit", "15/06/2022", "3", {}, "1",
                        nullptr},
        CasoCoeficiente{"an exact half rounds up to the even digit", "15/06/2022", "4", {}, "3.0002", nullptr},
        CasoCoeficiente{"no closing row", "15/06/2022", "1", {"DELETE FROM MA_INDAJUSTE WHERE MES = 12 AND [AÑO] = 2025"},
                        "1", nullptr},
        CasoCoeficiente{"closing value 0", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = 0 WHERE MES = 12 AND [AÑO] = 2025"}, "1", nullptr},
        CasoCoeficiente{"closing value Null", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = NULL WHERE MES = 12 AND [AÑO] = 2025"}, "1", nullptr},
        CasoCoeficiente{"previous closing value 0", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = 0 WHERE MES = 12 AND [AÑO] = 2024"}, "1", nullptr},
        CasoCoeficiente{"no row for the month of purchase", "15/08/2025", "1", {}, "1", nullptr},
        CasoCoeficiente{"previous fiscal year missing", "15/06/2022", "1", {"DELETE FROM MV_EJERCICIOS WHERE PERIODO = 2024"},
                        "1", kSinEjercicioPrevio},
        CasoCoeficiente{"reference 0 in the same year", "15/06/2025", "1", {}, "1", kErrorCoeficiente},
        CasoCoeficiente{"a series without a column", "15/06/2022", "7", {}, "1", kErrorCoeficiente},
        CasoCoeficiente{"a purchase date that is not a date", "no es fecha", "1", {}, "1", kErrorCoeficiente}));

// A run of coefficients on one object (what a sheet generation does) over seeded
// random years, index tables (missing months, values 0 and Null), series, purchase
// days in every form, a change of the current year half way and scripted answers to
// the error boxes: its values, boxes and the answers it took are held to digests
// of a plain computation of each.
class CoeficienteEnCorrida : public BienesFixture {
 protected:
  struct Llamada {
    QString compra, cuenta, periodo;
  };
  // The answers left over show how many the boxes took, which the values and the texts alone would
  // not tell.
  struct Resultado {
    QStringList valores, cajas;
    qsizetype respuestasSobrantes = 0;
    bool operator==(const Resultado&) const = default;
  };

  // Fills the three tables again from the generator. The digests depend on the order of the draws,
  // so adding, removing or moving one changes everything drawn after it.
  void Sortear(std::mt19937& azar) {
    for (const char* tabla : {"MV_EJERCICIOS", "MA_INDAJUSTE", "MA_CUENTAS"})
      Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    // True about porCiento times in a hundred: with 85, the remainders 0 to 84 pass. Each call
    // uses up one draw.
    const auto p = [&](int porCiento) { return static_cast<int>(azar() % 100) < porCiento; };
    for (int y = 2019; y <= 2025; ++y)
      if (p(85)) fixtures::AgregarEjercicio(Cn(), y, QDate(y, 1, 1), QDate(y, 12, 31), y < 2025);
    // One value in ten is Null and one in ten is 0; the others run from 50.00 to 549.99.
    const auto valor = [&]() -> Variant {
      const int caso = static_cast<int>(azar() % 10);
      if (caso == 0) return Variant();
      if (caso == 1) return Variant(0);
      return Variant(static_cast<double>(5000 + azar() % 50000) / 100);
    };
    // December has a row in every year, but p(75) is asked first, so it uses up a draw there too.
    // The four values are drawn inside braces, which C++ evaluates from left to right; as plain
    // function arguments their order would be up to the compiler.
    for (int y = 2018; y <= 2026; ++y)
      for (int m = 1; m <= 12; ++m)
        if (p(75) || m == 12)
          Ejecutar(QStringLiteral("INSERT INTO MA_INDAJUSTE (MES, [AÑO], INDICE1, INDICE2, INDICE3, INDICE4) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {Variant(m), Variant(y), valor(), valor(), valor(), valor()});
    // Besides the four real series there are blank, 0, 7, which has no column, and texts to be
    // read by their leading digits. Series 1 is listed twice and so comes up twice as often.
    const char* const series[] = {"1", "2", "3", "4", " 2 (b)", "", "0", "7", "x1", "1"};
    for (int k = 1; k <= 6; ++k)
      CuentaDeBienes(QStringLiteral("1.5.0%1").arg(k), QString::fromLatin1(series[azar() % std::size(series)]));
    ResetGlobalContable();
  }

  std::vector<Llamada> Llamadas(std::mt19937& azar) {
    QStringList fechas{QStringLiteral("no es fecha"), QStringLiteral("2023-05-04"), QStringLiteral("31/02/2024"),
                       QStringLiteral("1/2/2024"), QString()};
    // Adds 35 random dates to the five fixed ones. Days stop at 28 so that each is valid in its
    // month, and the years 2017 to 2026 reach beyond the fiscal years on both sides.
    while (fechas.size() < 40)
      fechas << QStringLiteral("%1/%2/%3")
                    .arg(1 + azar() % 28, 2, 10, QLatin1Char('0'))
                    .arg(1 + azar() % 12, 2, 10, QLatin1Char('0'))
                    .arg(2017 + azar() % 10);
    std::vector<Llamada> llamadas;
    // 160 calls share 40 dates and seven accounts, so dates and accounts come back. Calls 80 to
    // 119 run with 2024 as the current year and the rest with 2025, so the same object sees the
    // year change and change back.
    for (int i = 0; i < 160; ++i) {
      const QString cuenta = QStringLiteral("1.5.0%1").arg(1 + azar() % 7);  // 1.5.07 does not exist
      llamadas.push_back({fechas[static_cast<qsizetype>(azar() % fechas.size())], cuenta,
                          i >= 80 && i < 120 ? QStringLiteral("2024") : QStringLiteral("2025")});
    }
    return llamadas;
  }

  template <class Coeficiente>
  Resultado Correr(const std::vector<Llamada>& llamadas, const QList<int>& respuestas, Coeficiente coeficiente) {
    mensajes.shown.clear();
    mensajes.answers.clear();
    for (int r : respuestas) mensajes.answers.enqueue(r);
    Resultado resultado;
    for (const Llamada& l : llamadas) {
      // Set before each call, because the current year is a global and not an argument of the
      // coefficient.
      KTStuffContable::gPeriodo = l.periodo;
      resultado.valores << vbrt::CStr(coeficiente(l.compra, l.cuenta));
    }
    for (const auto& caja : mensajes.shown) resultado.cajas << caja.text;
    resultado.respuestasSobrantes = mensajes.answers.size();
    // Puts the fixture's year back, so the next seed does not start from the year of the last
    // call.
    KTStuffContable::gPeriodo = QStringLiteral("2025");
    return resultado;
  }
};

TEST_F(CoeficienteEnCorrida, DaLoDeSiempre) {
  // One digest for each seed, in order: seed 1 is checked against the first. The size of this list
  // also sets the number of runs.
  const char* const esperadas[] = {"13ea1cb1cf70a656", "db5e2dcc7055922c", "46540efc91ca4617", "f7b18a8f23d6491c",
                                   "e8d9a6fcb2589e56", "d3638d38055d9768", "e0cbed5314e197ee", "471449c44f76cdd1",
                                   "477502945c574d89", "566c28607103243e", "0494f27b96e0b2a7", "48a7fb5c4aec5c19"};
  qsizetype otrosQueUno = 0, cajas = 0;
  for (unsigned semilla = 1; semilla <= std::size(esperadas); ++semilla) {
    SCOPED_TRACE(semilla);
    // The standard fixes the output of mt19937, and the draws are cut down with a plain remainder
    // because the library's distributions may differ between compilers; the digests hold only if
    // the numbers are the same everywhere.
    std::mt19937 azar(semilla);
    Sortear(azar);
    const std::vector<Llamada> llamadas = Llamadas(azar);
    QList<int> respuestas;
    // Ignore stands twice, so it is drawn two times in five.
    const int opciones[] = {vb::Ignore, vb::Ignore, vb::Abort, vb::OK, vb::Retry};
    for (int i = 0; i < 600; ++i) respuestas << opciones[azar() % std::size(opciones)];

    // One object serves all the calls of a seed, and a new one is made for the next, whose tables
    // are different.
    CoeficienteAjuste corrida;
    const Resultado r = Correr(llamadas, respuestas, [&](const QString& f, const QString& c) {
      return corrida.Obtiene_Coeficiente(f, c);
    });
    // Joins values, box texts and the count of unused answers into one text, with # between the
    // parts, so a change in any of them changes the digest.
    const QByteArray todo = (r.valores.join(u'|') + u'#' + r.cajas.join(u'|') + u'#' +
                             QString::number(r.respuestasSobrantes)).toUtf8();
    EXPECT_EQ(QCryptographicHash::hash(todo, QCryptographicHash::Md5).toHex().left(16).toStdString(),
              esperadas[semilla - 1]);
    // Counts the coefficients other than 1, since 1 is also what a failed calculation gives.
    otrosQueUno += r.valores.size() - r.valores.count(QStringLiteral("1"));
    cajas += r.cajas.size();
  }
  // The runs met values other than 1 and boxes, or they proved little.
  EXPECT_GT(otrosQueUno, 100);
  EXPECT_GT(cajas, 100);
}

}  // namespace
