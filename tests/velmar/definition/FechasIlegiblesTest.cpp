// Test kind: database
// Journal lines whose date is no date (an empty text, a word: a hand edit, an import
// that wrote one): an entry outside the definition's months changes nothing whatever
// its lines hold, on the read of the fiscal years and on the read of the whole journal;
// one the months take stops the update and the worked-out balances, naming the entry,
// with nothing written.
#include "RecalcularSaldosFixture.h"

#include "velmar/definition/KtVelmRp.h"

#include <algorithm>
#include <array>

using fixtures::AgregarAsiento;

namespace {

const QString kCod = QStringLiteral("FI");

enum class Lectura {
  Ejercicios,     // the fiscal years of the months
  OtroEjercicio,  // a line of 2024 dated in the months: the years of those lines
  SinEjercicio,   // a line of no year dated in the months: the whole journal
};

struct CasoFecha {
  const char* nombre;
  const char* fecha;  // what the line's FECHA holds
  bool enLosMeses;    // the line is of the March entry (else of an August one)
  bool otroAnio;      // the August entry is of fiscal year 2024
  bool sinAnio;       // the August entry has no fiscal year
  Lectura lectura;
};

void PrintTo(const CasoFecha& c, std::ostream* os) { *os << c.nombre; }

class DefinicionDeSeisMeses : public RecalcularSaldosFixture {
 protected:
  // The fiscal years 2024 and 2025 and a definition of January to June 2025 with one
  // income row (4101), one expense row (5101) and 1101 as principal account.
  void EjerciciosYDefinicion() {
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31));
    fixtures::AgregarEjercicio(Cn(), 2025, QDate(2025, 1, 1), QDate(2025, 12, 31));
    QStringList meses;
    for (int n = 1; n <= 6; ++n) meses << QStringLiteral("%1/2025").arg(n, 2, 10, QLatin1Char('0'));
    Definicion(kCod, meses,
               {{QStringLiteral("01 - Ingresos (+)"), QStringLiteral("01 - Ventas"), {QStringLiteral("4101")}},
                {QStringLiteral("02 - Egresos (-)"), QStringLiteral("01 - Compras"), {QStringLiteral("5101")}}},
               {QStringLiteral("1101")});
  }
};

class FechasIlegibles : public DefinicionDeSeisMeses, public ::testing::WithParamInterface<CasoFecha> {
 protected:
  // A definition of January to June 2025; March holds 1101 D 100 / 4101 H 100, August
  // 1101 D 7 / 5101 H 7. The line given its FECHA is March's 4101 or August's 5101.
  void Preparar(const CasoFecha& c) {
    EjerciciosYDefinicion();
    const int marzo = AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
    fixtures::OpcionesAsiento agosto;
    agosto.numero = 40;
    if (c.otroAnio) agosto.periodo = QStringLiteral("2024");
    AgregarAsiento(Cn(), QDate(c.otroAnio ? 2024 : 2025, 8, 10), {{"1101", 7, 'D'}, {"5101", 7, 'H'}}, agosto);
    if (c.sinAnio)
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET PERIODO = NULL WHERE [NUMERO ASIENTO] = 40"));
    if (c.lectura == Lectura::OtroEjercicio) {
      // An entry of 2024 whose sales line was dated in February.
      fixtures::OpcionesAsiento op;
      op.periodo = QStringLiteral("2024");
      op.numero = 50;
      AgregarAsiento(Cn(), QDate(2024, 12, 30), {{"1101", 5, 'D'}, {"4101", 5, 'H'}}, op);
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE [NUMERO ASIENTO] = 50 AND CUENTA = '4101'"),
                   {Variant(QDate(2025, 2, 3))});
    } else if (c.lectura == Lectura::SinEjercicio) {
      fixtures::OpcionesAsiento op;
      op.numero = 60;
      AgregarAsiento(Cn(), QDate(2025, 4, 8), {{"1101", 11, 'D'}, {"4101", 11, 'H'}}, op);
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET PERIODO = NULL WHERE [NUMERO ASIENTO] = 60"));
    }
    if (c.enLosMeses)
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE [NUMERO ASIENTO] = ? AND CUENTA = '4101'"),
                   {Variant(QString::fromLatin1(c.fecha)), Variant(marzo)});
    else
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE [NUMERO ASIENTO] = 40 AND CUENTA = '5101'"),
                   {Variant(QString::fromLatin1(c.fecha))});
    // Balances of an earlier update, which a refused one keeps.
    Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1, SALDOPERIODO12 = 3"));
  }

  std::array<int, 12> Esperados(const CasoFecha& c) const {
    std::array<int, 12> e{0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (c.lectura == Lectura::OtroEjercicio) e[1] = 5;
    if (c.lectura == Lectura::SinEjercicio) e[3] = 11;
    return e;
  }
};

TEST_P(FechasIlegibles, FueraDeLosMesesNoCambiaNadaYDentroDetieneNombrandoElAsiento) {
  const CasoFecha& c = GetParam();
  Preparar(c);
  const std::vector<Currency> antes = Saldos(kCod);

  const bool actualizado = KtVelmRp::ArmarSaldosVelm(kCod);
  const QList<ScriptedMessageService::Shown> cajas = mensajes.shown;
  mensajes.shown.clear();
  const std::optional<KtVelmRp::SaldosCalculados> calculados = KtVelmRp::CalcularSaldos(kCod, QStringLiteral("Prueba"));

  if (!c.enLosMeses) {
    EXPECT_TRUE(actualizado);
    EXPECT_TRUE(cajas.isEmpty()) << cajas.value(0).text.toStdString();
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    const std::array<int, 12> e = Esperados(c);
    ASSERT_TRUE(calculados.has_value());
    const int ventas = static_cast<int>(std::find_if(calculados->Definicion.Filas.cbegin(), calculados->Definicion.Filas.cend(),
                                                     [](const auto& f) { return f.Cuenta.trimmed() == "4101"; }) -
                                        calculados->Definicion.Filas.cbegin());
    ASSERT_LT(ventas, calculados->Saldos.size());
    for (int n = 1; n <= 12; ++n) {
      EXPECT_EQ(Saldo(kCod, "4101", n), Currency::FromInt(e[n - 1])) << n;
      EXPECT_EQ(Saldo(kCod, "5101", n), Currency()) << n;
      EXPECT_EQ(calculados->Saldos[ventas][n - 1], Currency::FromInt(e[n - 1])) << n;
    }
    return;
  }
  // The entry is named by its voucher type, number, fiscal year and month, with what
  // the line holds; nothing is written and no figure is given.
  const QString asiento = QStringLiteral("el asiento sin tipo número 1 del ejercicio 2025 (mes operativo 3) tiene una "
                                         "línea cuya fecha no puede leerse");
  EXPECT_FALSE(actualizado);
  EXPECT_EQ(Saldos(kCod), antes);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_VELM_CONTROL")), 0);
  ASSERT_EQ(cajas.size(), 1);
  EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("No se actualizaron los saldos: ") + asiento)) << cajas[0].text.toStdString();
  EXPECT_TRUE(cajas[0].text.endsWith(QStringLiteral("No se grabó ningún cambio: la operación se deshizo por completo y "
                                                    "los datos quedaron como estaban.")));
  EXPECT_FALSE(cajas[0].text.contains(QStringLiteral("Error"))) << cajas[0].text.toStdString();
  EXPECT_FALSE(calculados.has_value());
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("No se pudieron calcular los saldos: ") + asiento))
      << mensajes.shown[0].text.toStdString();
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lineas, FechasIlegibles,
    ::testing::Values(CasoFecha{"FueraTextoVacio", "", false, false, false, Lectura::Ejercicios},
                      CasoFecha{"FueraUnaPalabra", "x", false, false, false, Lectura::Ejercicios},
                      CasoFecha{"FueraDeOtroEjercicioLeyendoSusAnios", "x", false, true, false, Lectura::OtroEjercicio},
                      CasoFecha{"FueraLeyendoTodoElDiario", "", false, false, false, Lectura::SinEjercicio},
                      CasoFecha{"FueraSinEjercicioLeyendoTodoElDiario", "sin fecha", false, false, true, Lectura::SinEjercicio},
                      CasoFecha{"DentroTextoVacio", "", true, false, false, Lectura::Ejercicios},
                      CasoFecha{"DentroUnaPalabraLeyendoTodoElDiario", "x", true, false, false, Lectura::SinEjercicio}),
    [](const ::testing::TestParamInfo<CasoFecha>& i) { return std::string(i.param.nombre); });

// A line whose date cannot be read stops the update only where a pass writes it: on a
// side no pass writes (a debit on an income row, a side that is neither D nor H) the
// figures are worked out and stored. And a date written as a bare number of days
// ('45731' is 15/03/2025) is no date to the update, as it is none to the database's
// month filter: an August entry whose lines hold it stays out of the months, in a
// fiscal year that is read or not.
struct CasoLado {
  const char* nombre;
  const char* cuenta;
  int importe;
  char lado;
  const char* fecha;
  const char* periodo;  // the August entry's fiscal year; nullptr: the line joins March's entry
};

TEST_F(DefinicionDeSeisMeses, UnaFechaIlegibleQueNingunPaseEscribeNoDetieneNada) {
  const CasoLado casos[] = {
      {"debe en una fila de ingresos", "4101", 5, 'D', "x", nullptr},
      {"lado que no es D ni H", "4101", 5, 'X', "", nullptr},
      {"numero como fecha, ejercicio leido", "5101", 7, 'H', "45731", "2025"},
      {"numero como fecha, ejercicio no leido", "5101", 7, 'H', "45731", "2024"},
  };
  int numero = 100;
  for (const CasoLado& c : casos) {
    SCOPED_TRACE(c.nombre);
    Cn().Execute(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    Cn().Execute(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    Cn().Execute(QStringLiteral("DELETE FROM [MA_VELMAR]"));
    Cn().Execute(QStringLiteral("DELETE FROM [MA_VELM-GRUPO]"));
    Cn().Execute(QStringLiteral("DELETE FROM [MA_VELM-DETALLE]"));
    Cn().Execute(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
    EjerciciosYDefinicion();
    fixtures::OpcionesAsiento marzo;
    marzo.numero = ++numero;
    AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}}, marzo);
    fixtures::OpcionesAsiento otro;
    otro.numero = c.periodo ? ++numero : marzo.numero;
    if (c.periodo) otro.periodo = QString::fromLatin1(c.periodo);
    const int anio = c.periodo ? QString::fromLatin1(c.periodo).toInt() : 2025;
    if (c.periodo)
      AgregarAsiento(Cn(), QDate(anio, 8, 10), {{"1101", c.importe, 'D'}, {c.cuenta, c.importe, c.lado}}, otro);
    else
      AgregarAsiento(Cn(), QDate(2025, 3, 10), {{c.cuenta, c.importe, c.lado}}, otro);
    Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE [NUMERO ASIENTO] = ? AND TRIM(CUENTA) = ? "
                                "AND [DEBE-HABER] = ?"),
                 {Variant(QString::fromLatin1(c.fecha)), Variant(otro.numero), Variant(QString::fromLatin1(c.cuenta)),
                  Variant(QString(QLatin1Char(c.lado)))});
    if (c.periodo)
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = ? WHERE [NUMERO ASIENTO] = ?"),
                   {Variant(QString::fromLatin1(c.fecha)), Variant(otro.numero)});
    mensajes.shown.clear();
    EXPECT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    for (int n = 1; n <= 12; ++n) {
      EXPECT_EQ(Saldo(kCod, "4101", n), Currency::FromInt(n == 3 ? 100 : 0)) << n;
      EXPECT_EQ(Saldo(kCod, "5101", n), Currency()) << n;
    }
  }
}

}  // namespace
