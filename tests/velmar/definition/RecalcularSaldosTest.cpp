// Test kind: screen
// The balance rebuild: journal entries that move a principal account, allocated to
// the definition's account rows and summed into their monthly balances.
#include "RecalcularSaldosFixture.h"
#include "data/Transaccion.h"

#include "platform/ui/Progreso.h"
#include "support/OtroPuesto.h"
#include "velmar/definition/KtVelmRp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <numeric>

using fixtures::AgregarAsiento;
using fixtures::Linea;

namespace {

const QString kCod = QStringLiteral("VT");
const QString kIngresos = QStringLiteral("01 - Ingresos (+)");
// The "(-)" is what makes a group outgoing: its rows take debit lines and their balances come out
// negative. A name without it counts as incoming.
const QString kEgresos = QStringLiteral("02 - Egresos (-)");

// Amounts with cents go in as text, because a binary double cannot hold 82.65 exactly.
Currency C(const char* t) { return Currency::FromText(QString::fromLatin1(t)); }

// Base of the cases: one definition, VT, with the twelve months of 2025. The principal accounts
// 1101 and 1102 are not rows of the definition, so a transfer between them has nowhere to land;
// 4901, used below, is in neither list and creates differences.
class Rebuild : public RecalcularSaldosFixture {
 protected:
  void SetUp() override {
    RecalcularSaldosFixture::SetUp();
    Definicion(kCod, Meses2025(),
               {{kIngresos, QStringLiteral("01 - Ventas"), {QStringLiteral("4101"), QStringLiteral("2101")}},
                {kIngresos, QStringLiteral("02 - Cobranzas"), {QStringLiteral("1301")}},
                {kEgresos, QStringLiteral("01 - Proveedores"), {QStringLiteral("5101")}},
                {kEgresos, QStringLiteral("02 - Sueldos"), {QStringLiteral("5201")}}},
               {QStringLiteral("1101"), QStringLiteral("1102")});
  }

  Currency Total() {
    const auto s = Saldos(kCod);
    return std::accumulate(s.begin(), s.end(), Currency());
  }
  // Adds absolute values, so that a positive and a negative balance on the subgroup rows cannot
  // cancel out to zero. The subgroup rows are those with a blank account.
  Currency SubgrupoTotal() {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = ? AND LTRIM(RTRIM(CUENTA)) = ''"),
            &Cn(), {Variant(kCod)});
    Currency t;
    for (; !rs.Eof(); rs.MoveNext())
      for (int n = 1; n <= 12; ++n) {
        const Currency v = rs.Value(QStringLiteral("SALDOPERIODO%1").arg(n)).ToCurrency();
        t += v < Currency() ? -v : v;
      }
    return t;
  }
};

struct Esperado {
  const char* cuenta;
  const char* importe;
};

struct CasoAsiento {
  const char* nombre;
  std::vector<Linea> lineas;
  std::vector<Esperado> esperado;  // balances of March; every other balance is 0
};

void PrintTo(const CasoAsiento& c, std::ostream* os) { *os << c.nombre; }

class RebuildAsiento : public Rebuild, public ::testing::WithParamInterface<CasoAsiento> {};

// Each case is one entry dated 10 March 2025. The listed balances are checked in column 3, then
// the total over all rows and months must equal their sum, so an amount that lands elsewhere fails
// too.
TEST_P(RebuildAsiento, CaeEnLasFilasDeCuentaDeSuMes) {
  const CasoAsiento& caso = GetParam();
  // Write the entry line by line through the fixture's one-entry builder.
  switch (caso.lineas.size()) {
    case 2: AgregarAsiento(Cn(), QDate(2025, 3, 10), {caso.lineas[0], caso.lineas[1]}); break;
    case 3: AgregarAsiento(Cn(), QDate(2025, 3, 10), {caso.lineas[0], caso.lineas[1], caso.lineas[2]}); break;
    case 4:
      AgregarAsiento(Cn(), QDate(2025, 3, 10), {caso.lineas[0], caso.lineas[1], caso.lineas[2], caso.lineas[3]});
      break;
    // A case with another number of lines needs its own branch above; until then it fails here
    // instead of running with an entry cut short.
    default: FAIL();
  }
  // The blanks around the code are deliberate: the stored code is VT, so the rebuild must trim
  // what it is given.
  KtVelmRp::ArmarSaldosVelm(QStringLiteral("  VT "));
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();

  Currency esperadoTotal;
  for (const Esperado& e : caso.esperado) {
    EXPECT_EQ(Saldo(kCod, QString::fromLatin1(e.cuenta), 3).ToString(), C(e.importe).ToString()) << e.cuenta;
    esperadoTotal += C(e.importe);
  }
  EXPECT_EQ(Total().ToString(), esperadoTotal.ToString());
  EXPECT_EQ(SubgrupoTotal(), Currency());
}

// In CajaABanco 1000 moves between two principal accounts and no defined row is touched. In
// NiDebeNiHaber the 50 debited to 1101 finds no credit on 4101, whose mark is X, so no row can
// carry the difference and 4101 stays at 0. In DentroYFueraALaVez the two sides are settled apart,
// 300 in and 120 out, not netted. The case name becomes part of the test name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, RebuildAsiento,
    ::testing::Values(
        CasoAsiento{"VentaAlContado", {{"1101", "121.00", 'D'}, {"4101", "100.00", 'H'}, {"2101", "21.00", 'H'}},
                    {{"4101", "100"}, {"2101", "21"}}},
        CasoAsiento{"CentavosExactos", {{"1101", "100.01", 'D'}, {"4101", "82.65", 'H'}, {"2101", "17.36", 'H'}},
                    {{"4101", "82.65"}, {"2101", "17.36"}}},
        CasoAsiento{"PagoAProveedor", {{"5101", "500.00", 'D'}, {"1102", "500.00", 'H'}}, {{"5101", "-500"}}},
        CasoAsiento{"DebitoEnMinuscula", {{"1101", "40", 'd'}, {"1301", "40", 'H'}}, {{"1301", "40"}}},
        // Counterpart partly outside the definition: the difference goes on the first row.
        CasoAsiento{"DiferenciaDeEntrada", {{"1102", "100", 'D'}, {"4101", "80", 'H'}, {"4901", "20", 'H'}},
                    {{"4101", "100"}}},
        // The first element is on the other side; the difference still lands on the
        // row that receives the money.
        CasoAsiento{"DiferenciaConOtroLadoPrimero",
                    {{"5101", "30", 'D'}, {"1102", "70", 'D'}, {"4101", "80", 'H'}, {"4901", "20", 'H'}},
                    {{"4101", "70"}, {"5101", "0"}}},
        CasoAsiento{"DentroYFueraALaVez",
                    {{"1101", "300", 'D'}, {"4101", "300", 'H'}, {"5201", "120", 'D'}, {"1102", "120", 'H'}},
                    {{"4101", "300"}, {"5201", "-120"}}},
        CasoAsiento{"CajaABanco", {{"1102", "1000", 'D'}, {"1101", "1000", 'H'}}, {}},
        CasoAsiento{"SinCuentaPrincipal", {{"1301", "250", 'D'}, {"4101", "250", 'H'}}, {}},
        CasoAsiento{"PrincipalQueSoloEmpiezaIgual", {{"11011", "250", 'D'}, {"4101", "250", 'H'}}, {}},
        CasoAsiento{"NiDebeNiHaber", {{"1101", "50", 'D'}, {"4101", "50", 'X'}}, {{"4101", "0"}}},
        // A line without an account never lands on the subgroup rows.
        CasoAsiento{"LineaSinCuenta", {{"1101", "60", 'D'}, {"", "60", 'H'}}, {}}),
    [](const ::testing::TestParamInfo<CasoAsiento>& i) { return std::string(i.param.nombre); });

// The ignored entries carry 10, 20, 30 and 40, all different from each other and from the valid 5,
// so a wrong total hints at which one got in: before the year, after it, opening or summary.
TEST_F(Rebuild, AsientosFueraDeLosMesesOMarcadosSeIgnoran) {
  AgregarAsiento(Cn(), QDate(2024, 12, 31), {{"1101", 10, 'D'}, {"4101", 10, 'H'}});
  AgregarAsiento(Cn(), QDate(2026, 1, 2), {{"1101", 20, 'D'}, {"4101", 20, 'H'}});
  fixtures::OpcionesAsiento apertura;
  apertura.apertura = true;
  AgregarAsiento(Cn(), QDate(2025, 1, 1), {{"1101", 30, 'D'}, {"4101", 30, 'H'}}, apertura);
  fixtures::OpcionesAsiento resumen;
  resumen.esResumen = 1;
  AgregarAsiento(Cn(), QDate(2025, 2, 1), {{"1101", 40, 'D'}, {"4101", 40, 'H'}}, resumen);
  AgregarAsiento(Cn(), QDate(2025, 6, 15), {{"1101", 5, 'D'}, {"4101", 5, 'H'}});

  KtVelmRp::ArmarSaldosVelm(kCod);

  EXPECT_EQ(Saldo(kCod, "4101", 6), Currency::FromInt(5));
  EXPECT_EQ(Total(), Currency::FromInt(5));
}

TEST_F(Rebuild, CadaMesVaASuSaldoYLosPeriodosVaciosSeSaltan) {
  // With period 5 empty the 20 of May belongs to no column, and June must still go to balance 6
  // rather than move up into the gap.
  Cn().Execute(QStringLiteral("UPDATE [MA_VELMAR] SET [Periodo 5] = NULL WHERE CODIGO = 'VT'"));
  AgregarAsiento(Cn(), QDate(2025, 4, 3), {{"1101", 10, 'D'}, {"4101", 10, 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 5, 3), {{"1101", 20, 'D'}, {"4101", 20, 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 6, 3), {{"1101", 30, 'D'}, {"4101", 30, 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 6, 9), {{"5101", 7, 'D'}, {"1101", 7, 'H'}});

  KtVelmRp::ArmarSaldosVelm(kCod);

  EXPECT_EQ(Saldo(kCod, "4101", 4), Currency::FromInt(10));
  EXPECT_EQ(Saldo(kCod, "4101", 5), Currency());
  EXPECT_EQ(Saldo(kCod, "4101", 6), Currency::FromInt(30));
  EXPECT_EQ(Saldo(kCod, "5101", 6), Currency::FromInt(-7));
}

// The first entry leaves two control rows, 4101 and 2101, and the second leaves one, 5101, hence
// 3. A second run that added to the old rows would show 6 rows and doubled balances.
TEST_F(Rebuild, VolverACorrerDaLosMismosSaldosYFilasDeControl) {
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", "121.37", 'D'}, {"4101", "100.30", 'H'}, {"2101", "21.07", 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 8, 1), {{"5101", "99.99", 'D'}, {"1102", "99.99", 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  const auto primera = Saldos(kCod);
  const long filas = Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL"));
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Saldos(kCod), primera);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL")), filas);
  EXPECT_EQ(filas, 3);
  EXPECT_EQ(Saldo(kCod, "5101", 8).ToString(), C("-99.99").ToString());
}

TEST_F(Rebuild, LosSaldosViejosSeReemplazan) {
  // No WHERE: the subgroup rows get stale values too, and the rebuild has to clear them along with
  // the account rows.
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO2 = 55, SALDOPERIODO9 = 1"));
  AgregarAsiento(Cn(), QDate(2025, 2, 10), {{"1101", 8, 'D'}, {"4101", 8, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Total(), Currency::FromInt(8));
  EXPECT_EQ(SubgrupoTotal(), Currency());
}

// Entry 1 has its 1101 line in March and its 4101 line in May. It is met first in March and counts
// there as a whole, 100 + 1 = 101; May keeps just the 10 of its own entry, not 110.
TEST_F(Rebuild, UnAsientoConLineasEnDosMesesSeImputaUnaVez) {
  fixtures::OpcionesAsiento op;
  op.numero = 1;
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}}, op);
  op.numero = 2;
  AgregarAsiento(Cn(), QDate(2025, 3, 11), {{"1101", 1, 'D'}, {"4101", 1, 'H'}}, op);
  // The sales line of entry 1 was dated in May.
  Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = '10/05/2025' WHERE [NUMERO ASIENTO] = 1 AND CUENTA = '4101'"));
  AgregarAsiento(Cn(), QDate(2025, 5, 20), {{"1101", 10, 'D'}, {"4101", 10, 'H'}});

  KtVelmRp::ArmarSaldosVelm(kCod);

  EXPECT_EQ(Saldo(kCod, "4101", 3), Currency::FromInt(101));
  EXPECT_EQ(Saldo(kCod, "4101", 5), Currency::FromInt(10));
}

// Both entries have month 3 and number 7, so lines gathered by those two alone would mix the 999
// of 2024 into the 100 of 2025.
TEST_F(Rebuild, AsientosDeOtroEjercicioConElMismoNumeroQuedanAparte) {
  fixtures::OpcionesAsiento op;
  op.numero = 7;
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}}, op);
  AgregarAsiento(Cn(), QDate(2024, 3, 10), {{"1101", 999, 'D'}, {"4101", 999, 'H'}}, op);
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Saldo(kCod, "4101", 3), Currency::FromInt(100));
}

// The years before and after the definition's stay out of its balances, except an
// entry of theirs with a line dated in one of its months, which counts as any other;
// so does an entry without a year. The stored and the worked-out balances agree,
// whether or not the fiscal years are on record.
struct CasoEjercicios {
  const char* nombre;
  bool registrados;   // the three fiscal years in the fiscal years table
  bool raros;         // entries of the other years with a line in the definition's months
  bool sinEjercicio;  // an entry of the months without a year
};

void PrintTo(const CasoEjercicios& c, std::ostream* os) { *os << c.nombre; }

class RebuildOtrosEjercicios : public Rebuild, public ::testing::WithParamInterface<CasoEjercicios> {};

// The rebuild runs first and its stored balances are checked, then those CalcularSaldos works out;
// last, the calculation is repeated for a reader with a narrower view of the journal. All follow
// one table of expected months, with April emptied for that reader.
TEST_P(RebuildOtrosEjercicios, SoloCuentanLosAsientosConLineasEnLosMeses) {
  const CasoEjercicios& c = GetParam();
  if (c.registrados)
    for (int anio = 2024; anio <= 2026; ++anio) fixtures::AgregarEjercicio(Cn(), anio, QDate(anio, 1, 1), QDate(anio, 12, 31));
  fixtures::OpcionesAsiento op;
  op.periodo = QStringLiteral("2024");
  AgregarAsiento(Cn(), QDate(2024, 3, 10), {{"1101", 900, 'D'}, {"4101", 900, 'H'}}, op);
  // 31 December 2024 and 1 January 2026 touch the ends of the definition's range, so a bound that
  // is off by one day would bring in 90 or 800.
  AgregarAsiento(Cn(), QDate(2024, 12, 31), {{"1101", 90, 'D'}, {"4101", 90, 'H'}}, op);
  op.periodo = QStringLiteral("2026");
  AgregarAsiento(Cn(), QDate(2026, 1, 1), {{"1101", 800, 'D'}, {"4101", 800, 'H'}}, op);
  if (c.raros) {
    // Its sales line was dated in February of the definition's year.
    op.periodo = QStringLiteral("2024");
    // The number is fixed so that the UPDATE can find this entry. Its 1101 line stays in December
    // 2024; the 4101 line moves to 3 February 2025 and brings the whole entry, 7, into that month.
    op.numero = 7;
    AgregarAsiento(Cn(), QDate(2024, 12, 30), {{"1101", 7, 'D'}, {"4101", 7, 'H'}}, op);
    Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE PERIODO = '2024' AND [NUMERO ASIENTO] = 7 "
                                "AND CUENTA = '4101'"),
                 {Variant(QDate(2025, 2, 3))});
    op = {};
    op.periodo = QStringLiteral("2026");
    AgregarAsiento(Cn(), QDate(2025, 11, 5), {{"1101", 3, 'D'}, {"4101", 3, 'H'}}, op);
  }
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  // The number is kept to strip this entry's year below and later to leave it out of the
  // restricted view.
  const int numero = AgregarAsiento(Cn(), QDate(2025, 4, 8), {{"1101", 11, 'D'}, {"4101", 11, 'H'}});
  if (c.sinEjercicio)
    Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET PERIODO = NULL WHERE MES_OPERATIVO = 4 AND [NUMERO ASIENTO] = ?"),
                 {Variant(numero)});

  ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
  const std::optional<KtVelmRp::SaldosCalculados> calculados = KtVelmRp::CalcularSaldos(kCod, QStringLiteral("Prueba"));
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  ASSERT_TRUE(calculados.has_value());
  // March 100 and April 11 hold in every variant: taking the year off the April entry must not
  // change its balance.
  std::array<int, 12> esperados{0, 0, 100, 11, 0, 0, 0, 0, 0, 0, 0, 0};
  if (c.raros) {
    esperados[1] = 7;
    esperados[10] = 3;
  }
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(Saldo(kCod, "4101", n), Currency::FromInt(esperados[n - 1])) << n;
  EXPECT_EQ(Total(), Currency::FromInt(std::accumulate(esperados.begin(), esperados.end(), 0)));
  // Saldos runs parallel to Definicion.Filas, so the index found in one is used in the other. If
  // 4101 were missing, fila would equal the number of rows and the assertion stops before it is
  // used as an index.
  int fila = 0;
  while (fila < calculados->Definicion.Filas.size() && calculados->Definicion.Filas[fila].Cuenta.trimmed() != "4101") ++fila;
  ASSERT_LT(fila, calculados->Saldos.size());
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(calculados->Saldos[fila][n - 1], Currency::FromInt(esperados[n - 1])) << n;

  // A reader whose journal synonym leaves out April's entry: the lines of other years he
  // reads in the months are his too, found through his synonym while the years are
  // looked up in the whole journal.
  Cn().Execute(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
  Cn().Execute(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE NOT (MES_OPERATIVO = 4 "
                              "AND [NUMERO ASIENTO] = %1)")
                   .arg(numero));
  // The hook and the administrator flag are global state. Both are put back right after the call,
  // before the assertions, because a failing ASSERT returns from the test and would leave them
  // changed for the next one.
  const auto confidencialidad = DB_Dll::Confidencialidad;
  DB_Dll::Confidencialidad = [] { return true; };
  gDB().gEsAdmin = false;
  const std::optional<KtVelmRp::SaldosCalculados> suyos = KtVelmRp::CalcularSaldos(kCod, QStringLiteral("Prueba"));
  gDB().gEsAdmin = true;
  DB_Dll::Confidencialidad = confidencialidad;
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  ASSERT_TRUE(suyos.has_value());
  esperados[3] = 0;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(suyos->Saldos[fila][n - 1], Currency::FromInt(esperados[n - 1])) << n;
}

INSTANTIATE_TEST_SUITE_P(Diarios, RebuildOtrosEjercicios,
                         ::testing::Values(CasoEjercicios{"Registrados", true, false, false},
                                           CasoEjercicios{"RegistradosConAsientosRaros", true, true, false},
                                           CasoEjercicios{"RegistradosConUnAsientoSinEjercicio", true, true, true},
                                           CasoEjercicios{"SinRegistrar", false, true, false}),
                         [](const ::testing::TestParamInfo<CasoEjercicios>& i) { return std::string(i.param.nombre); });

// The line is not shared out: both rows get the full 100. Its credit must still be counted once
// against the 100 debited to 1101; counted twice it would make a difference of -100 and bring one
// of the rows to 0.
TEST_F(Rebuild, UnaCuentaEnDosSubgruposRecibeLaLineaEnAmbos) {
  Cn().Execute(QStringLiteral("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) "
                              "VALUES ('VT', '01 - Ingresos (+)', '02 - Cobranzas', '4101')"));
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), Currency::FromInt(100));
  EXPECT_EQ(Saldo(kCod, "4101", 3, "02 - Cobranzas"), Currency::FromInt(100));
}

TEST_F(Rebuild, NombresDeGrupoMasLargosQueLaColumnaDeControlHallanIgualSuFila) {
  const QString largo = QStringLiteral("03 - Otros ingresos extraordinarios por venta de bienes de uso (+)");
  ASSERT_GT(largo.size(), 50);
  // Cutting the name to 60 characters also drops its "(+)". The balance is still expected as +250,
  // because a group is outgoing by "(-)" and incoming without it.
  Definicion(QStringLiteral("LARGO"), Meses2025(), {{largo.left(60), QStringLiteral("01 - Bienes"), {QStringLiteral("4201")}}},
             {QStringLiteral("1101")});
  AgregarAsiento(Cn(), QDate(2025, 9, 1), {{"1101", 250, 'D'}, {"4201", 250, 'H'}});
  KtVelmRp::ArmarSaldosVelm(QStringLiteral("LARGO"));
  EXPECT_EQ(Saldo(QStringLiteral("LARGO"), "4201", 9), Currency::FromInt(250));
}

// A balance step that looked rows up by a shortened copy of the code would miss them and leave
// 4101 at 0.
TEST_F(Rebuild, UnCodigoMasLargoQueLaColumnaDeControlRecibeIgualSusSaldos) {
  const QString codigo = QStringLiteral("FLUJO2025");
  Definicion(codigo, Meses2025(), {{kIngresos, QStringLiteral("01 - Ventas"), {QStringLiteral("4101")}}},
             {QStringLiteral("1101")});
  AgregarAsiento(Cn(), QDate(2025, 2, 1), {{"1101", 75, 'D'}, {"4101", 75, 'H'}});
  KtVelmRp::ArmarSaldosVelm(codigo);
  EXPECT_EQ(Saldo(codigo, "4101", 2), Currency::FromInt(75));
}

// Both definitions share account 4101 and the same entry. The second run has to zero and fill rows
// of its own code alone, so the balances OTRA got in the first run must survive.
TEST_F(Rebuild, LasOtrasDefinicionesConservanSusSaldos) {
  Definicion(QStringLiteral("OTRA"), Meses2025(), {{kIngresos, QStringLiteral("01 - Ventas"), {QStringLiteral("4101")}}},
             {QStringLiteral("1101")});
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(QStringLiteral("OTRA"));
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Saldo(QStringLiteral("OTRA"), "4101", 3), Currency::FromInt(100));
  EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), Currency::FromInt(100));
}

TEST_F(Rebuild, SinEncabezadoSeVaciaElControlYLasFilasQuedanEnCero) {
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  ASSERT_GT(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL")), 0);
  // Just the header goes. The detail rows stay, so the total of 0 below comes from balances that
  // were reset, not from rows that vanished.
  Cn().Execute(QStringLiteral("DELETE FROM [MA_VELMAR] WHERE CODIGO = 'VT'"));
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL")), 0);
  EXPECT_EQ(Total(), Currency());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Rebuild, SinCuentasPrincipalesCadaSaldoQuedaEnCero) {
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO3 = 12"));
  Cn().Execute(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Total(), Currency());
}

// The progress window is up with its title and Cancel; a cancel leaves every balance
// and the control table as they were before the run.
TEST_F(Rebuild, CancelarDejaLosSaldosAnteriores) {
  // The first run gives non-zero balances to return to. The two entries added after it would
  // change March and April if the cancelled run left anything behind.
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  const auto antes = Saldos(kCod);
  const long controlAntes = Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL"));
  AgregarAsiento(Cn(), QDate(2025, 3, 12), {{"1101", 50, 'D'}, {"4101", 50, 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 4, 12), {{"1101", 70, 'D'}, {"4101", 70, 'H'}});

  QString titulo;
  QString linea2;
  bool cancelado = false;
  bool ocupado = false;
  // Declared before it is assigned because the lambda queues itself again by name, through a
  // reference to this variable.
  std::function<void()> pulsar;
  pulsar = [&] {
    QDialog* w = Progreso::Ventana();
    auto* boton = w ? w->findChild<QAbstractButton*>(QStringLiteral("cmdCancelar")) : nullptr;
    auto* etiqueta = w ? w->findChild<QLabel*>(QStringLiteral("lblLinea2")) : nullptr;
    // The timer can fire before the window, its button or the entry text exists; then it tries
    // again on a later pass of the event loop.
    if (!boton || !etiqueta || etiqueta->text().isEmpty()) {
      QTimer::singleShot(0, pulsar);
      return;
    }
    // Everything is read before the click, since the window is gone once the run has ended.
    titulo = w->windowTitle();
    ocupado = QApplication::overrideCursor() != nullptr;
    linea2 = etiqueta->text();
    boton->click();
    cancelado = true;
  };
  QTimer::singleShot(0, pulsar);
  KtVelmRp::ArmarSaldosVelm(kCod);

  ASSERT_TRUE(cancelado);
  EXPECT_EQ(titulo, QStringLiteral("Actualizando Saldos"));
  EXPECT_TRUE(ocupado);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(linea2, QStringLiteral("Asiento:      3 1"));
  EXPECT_EQ(Progreso::Ventana(), nullptr);
  EXPECT_EQ(Saldos(kCod), antes);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL")), controlAntes);
  EXPECT_EQ(Cn().TransactionLevel(), 0);

  // A cancelled run must not hinder the next: 100 + 50 gives 150 in March, and April gets its 70.
  KtVelmRp::ArmarSaldosVelm(kCod);
  EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), Currency::FromInt(150));
  EXPECT_EQ(Saldo(kCod, "4101", 4, "01 - Ventas"), Currency::FromInt(70));
}

// Showing a step costs more than allocating an entry: a long run shows the window
// at its first entry and then ten times a second at most.
TEST_F(Rebuild, LaVentanaDeProgresoMuestraDiezPasosPorSegundoComoMucho) {
  // n % 28 keeps the days within 1 to 28, so the 150 entries all fall in March and add up to 150 x
  // 10 = 1500.
  for (int n = 0; n < 150; ++n)
    AgregarAsiento(Cn(), QDate(2025, 3, 1 + n % 28), {{"1101", 10, 'D'}, {"4101", 10, 'H'}});
  QElapsedTimer reloj;
  reloj.start();
  ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
  const qint64 ms = reloj.elapsed();

  EXPECT_GE(Progreso::PasosMostrados(), 1);
  // The first step is shown at once, hence the + 1; a run of 950 ms may show at most 9 + 1 = 10.
  EXPECT_LE(Progreso::PasosMostrados(), ms / 100 + 1);
  EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), Currency::FromInt(1500));
}

// While another workstation holds the write lock, the rebuild says the database
// is busy, never shows an error box: Cancel changes nothing, and Retry, once the
// other workstation is done, runs the rebuild to its end.
TEST_F(Rebuild, OtroPuestoConElBloqueoDaElAvisoDeOcupada) {
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
  KtVelmRp::ArmarSaldosVelm(kCod);
  const auto antes = Saldos(kCod);
  AgregarAsiento(Cn(), QDate(2025, 3, 12), {{"1101", 50, 'D'}, {"4101", 50, 'H'}});
  Cn().SetCommandTimeout(1);  // the wait on the other writer, kept short here

  OtroPuesto otro(base->ConnectionString());
  otro.Cn().Execute(QStringLiteral("DELETE FROM MA_VELM_CONTROL"));
  mensajes.shown.clear();
  // Queued ahead because the box is answered while the call is still running.
  mensajes.answers.enqueue(vb::Cancel);
  EXPECT_FALSE(KtVelmRp::ArmarSaldosVelm(kCod));
  ASSERT_FALSE(mensajes.shown.isEmpty());
  EXPECT_EQ(mensajes.shown[0].text, BaseOcupada::Texto());
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Base de datos ocupada"));
  EXPECT_EQ(mensajes.shown[0].style, vb::RetryCancel | vb::Exclamation);
  EXPECT_FALSE(ErrorEn(QStringLiteral("Rutina:")));
  EXPECT_EQ(Progreso::Ventana(), nullptr);
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Saldos(kCod), antes);

  OcupadaHastaQueTermine m;
  m.antes = [&] { otro.Terminar(); };
  // m is a local object, so the service is switched back to the fixture's as soon as the run
  // returns.
  SetMessageService(&m);
  EXPECT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
  SetMessageService(&mensajes);
  EXPECT_EQ(m.CajasOcupada(), 1);
  EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), Currency::FromInt(150));
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// Answers the error box as the case says; Retry after lifting the refusal, as the
// user who fixed its cause.
class RespuestaALaNegativa : public ScriptedMessageService {
 public:
  RespuestaALaNegativa(ado::Connection& cn, int respuesta) : cn_(cn), respuesta_(respuesta) {}
  // Counts error boxes; the notice that nothing was written is left out, so one refusal gives 1
  // whichever way it is answered.
  int cajas = 0;
  int Mostrar(const CajaMensaje& caja) override {
    if (caja.prompt != Transaccion::TextoNadaGrabado()) {
      ++cajas;
      // On the rebuild's own connection: it holds the write lock.
      if (respuesta_ == vb::Retry) cn_.Execute(QStringLiteral("UPDATE T_NEGATIVA SET ACTIVA = 0"));
      // Queued per box, just before the base class shows it, so a repeated box would get the same
      // answer and show up in cajas instead of running out of answers.
      answers.enqueue(respuesta_);
    }
    return ScriptedMessageService::Mostrar(caja);
  }

 private:
  ado::Connection& cn_;
  int respuesta_;
};

// A control row refused after another went in, answered each way at its error box:
// Abort and Ignore leave the balances and the control rows as they were and say that
// nothing was written; Retry, the refusal lifted, writes every control row once.
TEST_F(Rebuild, UnaFilaDeControlRechazadaEntreOtrasNoDejaNadaAMedias) {
  AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", "121.37", 'D'}, {"4101", "100.30", 'H'}, {"2101", "21.07", 'H'}});
  AgregarAsiento(Cn(), QDate(2025, 8, 1), {{"5101", "99.99", 'D'}, {"1102", "99.99", 'H'}});
  Cn().Execute(QStringLiteral("CREATE TABLE T_NEGATIVA (ACTIVA INT)"));
  Cn().Execute(QStringLiteral("INSERT INTO T_NEGATIVA VALUES (0)"));
  // The condition lets the first control row in and refuses the next, so the box opens with the
  // work half done. In SQLite RAISE(ABORT) undoes just the refused statement and leaves the
  // transaction open, so undoing what earlier statements wrote is up to the rebuild.
  Cn().Execute(QStringLiteral("CREATE TRIGGER T_NEGATIVA_CONTROL BEFORE INSERT ON MA_VELM_CONTROL "
                              "WHEN (SELECT ACTIVA FROM T_NEGATIVA) = 1 AND (SELECT COUNT(*) FROM MA_VELM_CONTROL) >= 1 "
                              "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
  ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
  const auto antes = Saldos(kCod);
  const QString control = QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL");
  ASSERT_EQ(Contar(control), 3);
  AgregarAsiento(Cn(), QDate(2025, 3, 12), {{"1101", 50, 'D'}, {"4101", 50, 'H'}});

  // Retry comes last because it succeeds and changes the balances; after it, the comparisons with
  // antes would no longer hold.
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Retry}) {
    SCOPED_TRACE(respuesta);
    Cn().Execute(QStringLiteral("UPDATE T_NEGATIVA SET ACTIVA = 1"));
    RespuestaALaNegativa cajas(Cn(), respuesta);
    SetMessageService(&cajas);
    const bool hecho = KtVelmRp::ArmarSaldosVelm(kCod);
    SetMessageService(&mensajes);
    EXPECT_EQ(cajas.cajas, 1);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    EXPECT_EQ(hecho, respuesta == vb::Retry);
    const bool avisado = !cajas.shown.isEmpty() && cajas.shown.last().text == Transaccion::TextoNadaGrabado();
    EXPECT_EQ(avisado, respuesta != vb::Retry);
    if (respuesta == vb::Retry) {
      EXPECT_EQ(Contar(control), 4);
      // Four distinct rows out of four show that the retry wrote no row twice. The fourth is the
      // 50 of 12 March, which also takes 4101 to 100.30 + 50 = 150.30.
      EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT DISTINCT NOMBRE_SUBGRUPO, CUENTA, FECHA, "
                                      "[NUMERO ASIENTO], IMPORTE FROM MA_VELM_CONTROL) x")),
                4);
      EXPECT_EQ(Saldo(kCod, "4101", 3, "01 - Ventas"), C("150.30"));
      EXPECT_EQ(Saldo(kCod, "5101", 8), C("-99.99"));
    } else {
      EXPECT_EQ(Contar(control), 3);
      EXPECT_EQ(Saldos(kCod), antes);
    }
  }
}

}  // namespace
