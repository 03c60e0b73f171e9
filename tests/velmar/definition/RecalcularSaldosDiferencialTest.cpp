// Test kind: database
// The set-based rebuild against the statement-by-statement one it replaced: on seeded
// random journals both must leave the same control rows and the same balances.
#include "RecalcularSaldosFixture.h"
#include "RecalcularSaldosReferencia.h"

#include "velmar/definition/KtVelmRp.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <random>

namespace {

struct CasoDiferencial {
  const char* nombre;
  unsigned semilla;
  int asientos;
  bool dosEjercicios;  // the same entry numbers in the fiscal year before
  bool periodosRaros;  // an empty period, a month listed twice, a text that is no month
  bool ejercicioSiguiente;  // the fiscal year after too, some of its lines dated in the definition's months
  bool fechasRaras = false;  // now and then a line whose date is no date: an empty text or a word
  // now and then a date written as a bare number of days, a text the database reads
  // as no date
  bool numerosComoFecha = false;
};

void PrintTo(const CasoDiferencial& c, std::ostream* os) { *os << c.nombre; }

const QString kCodigo = QStringLiteral("DIF");

// The account codes a journal line may carry: principal accounts, accounts of the
// definition spelt as the definition does or with other blanks and capitals, accounts
// outside it, and none.
const char* const kCuentas[] = {"1101", "1102", " 1101", "1102 ", "4101", "4101  ", "a201", "A201 ", "2101",
                                "5101", "5201", "5201", "6101", "9999", "", "  ", "11011", "x1101"};

class RebuildDiferencial : public RecalcularSaldosFixture, public ::testing::WithParamInterface<CasoDiferencial> {
 protected:
  void Preparar(const CasoDiferencial& c) {
    QStringList periodos = Meses2025();
    if (c.periodosRaros) {
      periodos[4] = QString();
      periodos[7] = QStringLiteral("03/2025");
      periodos[9] = QStringLiteral("xx/2025");
      periodos[10] = QStringLiteral("1/2025 ");
    }
    Definicion(kCodigo, periodos,
               {{QStringLiteral("01 - Ingresos (+)"), QStringLiteral("01 - Ventas"), {QStringLiteral("4101"), QStringLiteral("A201")}},
                {QStringLiteral("01 - Ingresos (+)"), QStringLiteral("02 - Cobros"), {QStringLiteral("4101 "), QStringLiteral("2101")}},
                {QStringLiteral("02 - Egresos (-)"), QStringLiteral("01 - Compras"), {QStringLiteral("5101"), QStringLiteral(" 1101")}},
                {QStringLiteral("02 - Egresos (-)"), QStringLiteral("02 - Sueldos"), {QStringLiteral("5201"), QStringLiteral("5201")}},
                {QStringLiteral("03 - Otros (+)"), QStringLiteral("01 - Varios"), {QStringLiteral("6101"), QStringLiteral("a201")}}},
               {QStringLiteral("1101"), QStringLiteral(" 1102 ")});

    std::mt19937 azar(c.semilla);
    const auto entre = [&](int a, int b) { return a + static_cast<int>(azar() % static_cast<unsigned>(b - a + 1)); };
    const char* const tipos[] = {"    ", "FC", "fc  ", "OP"};
    std::vector<QList<Variant>> filas;
    QList<int> anios{2025};
    if (c.dosEjercicios) anios << 2024;
    if (c.ejercicioSiguiente) anios << 2026;
    for (const int anio : anios) {
      fixtures::AgregarEjercicio(Cn(), anio, QDate(anio, 1, 1), QDate(anio, 12, 31));
      for (int n = 1; n <= c.asientos; ++n) {
        const int mes = entre(1, 12);
        const QString tipo = QString::fromLatin1(tipos[entre(0, 3)]);
        const int numero = entre(1, c.asientos / 2 + 1);  // numbers repeat within a month too
        const int lineas = entre(1, 5);
        const int marca = entre(0, 19);  // a summary or opening-balance entry now and then
        for (int l = 1; l <= lineas; ++l) {
          QDate fecha(anio, mes, entre(1, 28));
          if (entre(0, 9) == 0) fecha = fecha.addMonths(entre(-2, 2));  // a line dated in another month
          Variant dia(fecha);
          if (c.fechasRaras && entre(0, 39) == 0)
            dia = Variant(entre(0, 1) ? QStringLiteral("") : QStringLiteral("x"));
          else if (c.numerosComoFecha && entre(0, 19) == 0)
            dia = Variant(QString::number(QDate(1899, 12, 30).daysTo(fecha)));
          const QString cuenta = QString::fromLatin1(kCuentas[entre(0, static_cast<int>(std::size(kCuentas)) - 1)]);
          const char* dh = entre(0, 30) == 0 ? "X" : (entre(0, 1) ? "D" : (entre(0, 5) ? "H" : "h"));
          const Currency importe = Currency::FromText(QStringLiteral("%1.%2").arg(entre(0, 900)).arg(entre(0, 99), 2, 10, QLatin1Char('0')));
          filas.push_back({Variant(QString::number(anio)), Variant(tipo), Variant(mes), Variant(numero), Variant(l),
                           Variant(cuenta), dia, Variant(QString::fromLatin1(dh)), Variant(importe),
                           Variant(marca == 0 ? 1 : 0), Variant(marca == 1 ? 1 : 0)});
        }
      }
    }
    Cn().ExecuteBatch(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, "
                                     "CUENTA, FECHA, [DEBE-HABER], IMPORTE, ESRESUMEN, ES_SALDO_APERTURA) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      filas);
  }

  // Every control row as text, in one order.
  QStringList Control() {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, "
                           "[NUMERO ASIENTO], FECHA, TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER] FROM MA_VELM_CONTROL"),
            &Cn());
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int i = 0; i < rs.Fields().Count(); ++i) {
        const Variant v = rs.Fields()[i].Value();
        if (v.IsNull()) f << QStringLiteral("<nulo>");
        else if (i == 7) f << v.ToDate().toString(Qt::ISODate);
        else if (i == 9 || i == 10) f << v.ToCurrency().ToString();
        else f << v.ToString();
      }
      filas << f.join(QLatin1Char('|'));
    }
    filas.sort();
    return filas;
  }
};

// A journal where the row-by-row rebuild stops (a line of an entry it allocates holds
// a date that is no date) makes the set-based one stop too: both store nothing.
TEST_P(RebuildDiferencial, DaLasFilasDeControlYLosSaldosDelRearmadoFilaPorFila) {
  Preparar(GetParam());
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1, SALDOPERIODO12 = 3"));
  const auto antes = Saldos(kCodigo);
  const bool referencia = ReferenciaSaldos::ArmarSaldosVelm(kCodigo);
  const QStringList control = Control();
  const auto saldos = Saldos(kCodigo);
  if (referencia) ASSERT_GT(control.size(), 10);
  else EXPECT_EQ(saldos, antes);
  mensajes.shown.clear();

  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1, SALDOPERIODO12 = 3"));
  const auto previos = Saldos(kCodigo);
  const bool actualizado = KtVelmRp::ArmarSaldosVelm(kCodigo);
  // Better than the reference, the one way allowed: a line whose date is a bare number
  // of days, which the reference took for a day and the database's month filter for
  // none, stops the update naming its entry and what the line holds, storing nothing.
  if (referencia && !actualizado && GetParam().numerosComoFecha) {
    static const QRegularExpression kNumero(QStringLiteral("tiene una línea cuya fecha no puede leerse \\(\"\\d+\"\\)"));
    EXPECT_TRUE(mensajes.LastText().contains(kNumero)) << mensajes.LastText().toStdString();
    EXPECT_EQ(Saldos(kCodigo), previos);
    return;
  }
  EXPECT_EQ(actualizado, referencia);
  if (referencia) EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  else EXPECT_TRUE(mensajes.LastText().startsWith(QStringLiteral("No se actualizaron los saldos: el asiento")));
  EXPECT_EQ(Control(), control);
  EXPECT_EQ(Saldos(kCodigo), saldos);
}

INSTANTIATE_TEST_SUITE_P(Diarios, RebuildDiferencial,
                         ::testing::Values(CasoDiferencial{"UnEjercicio", 11u, 300, false, false, false},
                                           CasoDiferencial{"DosEjerciciosConLosMismosNumeros", 22u, 250, true, false, false},
                                           CasoDiferencial{"PeriodosVaciosRepetidosYRaros", 33u, 300, true, true, false},
                                           CasoDiferencial{"PocosAsientosMuchasRepeticiones", 44u, 40, true, true, false},
                                           CasoDiferencial{"EjerciciosAntesYDespues", 55u, 200, true, false, true},
                                           CasoDiferencial{"FechasQueNoSonFechas", 66u, 200, true, true, true, true},
                                           CasoDiferencial{"FechasQueNoSonFechasEnPocosAsientos", 77u, 30, false, false, false, true},
                                           // Unreadable dates on sides no pass writes, and dates as bare numbers.
                                           CasoDiferencial{"FechasIlegiblesYNumeros1", 101u, 300, true, false, false, true, true},
                                           CasoDiferencial{"FechasIlegiblesYNumeros2", 202u, 300, true, true, true, true, true},
                                           CasoDiferencial{"FechasIlegiblesYNumeros3", 303u, 300, false, false, true, true, true},
                                           CasoDiferencial{"FechasIlegiblesYNumeros4", 404u, 300, true, false, false, true, true},
                                           CasoDiferencial{"FechasIlegiblesYNumeros5", 505u, 300, true, true, false, true, true},
                                           CasoDiferencial{"FechasIlegiblesYNumeros6", 606u, 300, false, true, true, true, true}),
                         [](const ::testing::TestParamInfo<CasoDiferencial>& i) { return std::string(i.param.nombre); });

}  // namespace
