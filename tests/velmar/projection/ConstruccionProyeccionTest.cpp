// Test kind: screen
// The build of a projection from the demo definition FF2025.
#include "ModulosProyeccionFixture.h"
#include "support/OtroPuesto.h"

#include <memory>

#include "velmar/projection/Asignar_Datos.h"

using namespace GrillaProyeccion;

namespace {
// Opening entry of the demo: the four principal accounts are debited
// 150.000 + 5.000 + 2.500.000 + 800.000.
constexpr const char* kApertura = "3.455.000";
}  // namespace

TEST_F(ModulosProyeccionFixture, ElArmadoPoneSaldosRealesSobreElAnoSiguienteYSigueHastaElMesFinal) {
  Construir();
  QTableWidget* g = Grilla();
  // 12 moved months, then 01/2027..03/2027, then Total.
  ASSERT_EQ(g->columnCount(), 17);
  EXPECT_EQ(T(0, 0), "");
  EXPECT_EQ(T(0, 1), "01/2026");
  EXPECT_EQ(T(0, 12), "12/2026");
  EXPECT_EQ(T(0, 13), "01/2027");
  EXPECT_EQ(T(0, 15), "03/2027");
  EXPECT_EQ(T(0, 16), "Total");
  const QStringList esperadas = {"",
                                 "",
                                 "Saldo Inicial",
                                 "",
                                 "01 - Ingresos (+)",
                                 "01 - Ventas al Contado",
                                 "02 - Cobranzas",
                                 "03 - Otros Ingresos",
                                 "02 - Egresos Operativos (-)",
                                 "01 - Proveedores",
                                 "02 - Sueldos",
                                 "03 - Gastos Generales",
                                 "03 - Impuestos y Gastos Financieros (-)",
                                 "01 - Impuestos",
                                 "02 - Gastos Bancarios",
                                 "",
                                 "Saldo Final "};
  ASSERT_EQ(Columna0(), esperadas);
  // Real balances, rounded half to even, in the amount format; zero is empty.
  EXPECT_EQ(T(5, 1), "2.000");
  EXPECT_EQ(T(5, 2), "");
  EXPECT_EQ(T(10, 3), "-1.500");
  EXPECT_EQ(T(6, 12), "2");
  for (int c = 13; c <= 15; ++c) EXPECT_EQ(T(5, c), "") << c;
  // Opening balance in the grid's one amount format, in column 1 and in the Total column.
  EXPECT_EQ(T(2, 1), kApertura);
  EXPECT_EQ(T(2, 16), kApertura);
  // Running balances: each closing is the opening plus the month's rows.
  EXPECT_EQ(T(16, 1), "3.457.000");
  EXPECT_EQ(T(2, 2), "3.457.000");
  EXPECT_EQ(T(16, 3), "3.455.500");
  EXPECT_EQ(T(16, 12), "3.455.502");
  EXPECT_EQ(T(16, 15), "3.455.502");
  EXPECT_EQ(T(5, 16), "2.000");
  EXPECT_EQ(T(10, 16), "-1.500");
  EXPECT_EQ(T(16, 16), "3.455.502");
  // Marking and bold labels.
  for (int r : {2, 4, 8, 12, 16})
    for (int c = 0; c < 17; ++c) EXPECT_TRUE(M(r, c)) << r << "," << c;
  for (int r = 2; r < 17; ++r) EXPECT_TRUE(M(r, 16)) << r;
  EXPECT_FALSE(M(5, 0));
  EXPECT_FALSE(M(5, 1));
  EXPECT_FALSE(M(0, 16));
  EXPECT_FALSE(M(15, 3));
  EXPECT_TRUE(CellFontBold(g, 2, 0));
  EXPECT_TRUE(CellFontBold(g, 16, 0));
  EXPECT_FALSE(CellFontBold(g, 4, 0));
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

TEST_F(ModulosProyeccionFixture, UnMesFinalNoPosteriorAlUltimoMovidoNoAgregaColumna) {
  Construir(QStringLiteral("12/2026"));
  EXPECT_EQ(Grilla()->columnCount(), 14);
  EXPECT_EQ(T(0, 13), "Total");
}

TEST_F(ModulosProyeccionFixture, UnaDefinicionMasCortaSigueTrasSuUltimoMes) {
  Sql("UPDATE [MA_VELMAR] SET \"Periodo 8\" = '' WHERE CODIGO = 'FF2025'");
  Construir(QStringLiteral("09/2026"));
  ASSERT_EQ(Grilla()->columnCount(), 11);
  EXPECT_EQ(T(0, 7), "07/2026");
  EXPECT_EQ(T(0, 8), "08/2026");
  EXPECT_EQ(T(0, 9), "09/2026");
}

TEST_F(ModulosProyeccionFixture, UnCodigoDesconocidoDejaLaGrillaVacia) {
  MsFlex_Inicializa(Grilla());
  Asignar_Datos(*frm_, QStringLiteral("NOEXISTE"));
  EXPECT_EQ(Grilla()->rowCount(), 1);
  EXPECT_EQ(Grilla()->columnCount(), 14);
  EXPECT_EQ(T(0, 13), "Periodo 13");
  EXPECT_TRUE(frm_->EsModificacion());
}

TEST_F(ModulosProyeccionFixture, UnaDefinicionSinGruposDaEncabezadoBlancoYFilasDeCierre) {
  Sql("DELETE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = 'FF2025'");
  Construir(QString());
  EXPECT_EQ(Columna0(), (QStringList{"", "", "Saldo Final "}));
  EXPECT_EQ(Grilla()->columnCount(), 14);
}

TEST_F(ModulosProyeccionFixture, UnCodigoConComillaEsUnValorNoTextoDeSentencia) {
  MsFlex_Inicializa(Grilla());
  Asignar_Datos(*frm_, QStringLiteral("X' OR '1'='1"));
  EXPECT_EQ(Grilla()->rowCount(), 1);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(ModulosProyeccionFixture, ElSaldoInicialDeUnMesSinEjercicioEsCero) {
  EXPECT_EQ(Periodo_Fecha(QStringLiteral("06/2025")), "2025");
  EXPECT_EQ(Periodo_Fecha(QStringLiteral("06/2031")), "");
  EXPECT_EQ(ObtieneSaldoInicial(QStringLiteral("FF2025"), QStringLiteral("06/2031")).ToCurrency(), Currency());
  EXPECT_EQ(ObtieneSaldoInicial(QStringLiteral("FF2025"), QStringLiteral("01/2025")).ToCurrency(),
            Currency::FromInt(3455000));
}

// The opening balance over a table of journals: each case changes the demo inside a
// transaction of the program's connection, asks for one month's fiscal year, and is
// rolled back.
TEST_F(ModulosProyeccionFixture, SaldoInicialDeLasCuentasPrincipalesEnElEjercicioDelMes) {
  namespace c = DemoEmpresa::cuentas;
  // One journal line, opening or not, of a fiscal year.
  auto linea = [](const char* periodo, const char* cuenta, const char* dh, int importe, bool apertura = true) {
    return QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, FECHA, "
                          "[DEBE-HABER], IMPORTE, ES_SALDO_APERTURA) VALUES ('%1', 1, 900, '%2', '%1-01-01', '%3', %4, %5)")
        .arg(QLatin1String(periodo), QLatin1String(cuenta), QLatin1String(dh))
        .arg(importe)
        .arg(apertura ? 1 : 0);
  };
  const struct Caso {
    const char* nombre;
    QStringList sentencias;
    const char* periodo;
    qint64 esperado;
  } casos[] = {
      {"the demo", {}, "01/2025", 3455000},
      {"blanks around the listed account and the definition code",
       {"UPDATE MA_VELM_CTAS_PRINCIPALES SET CUENTA = '  ' || CUENTA || ' ', CODIGO_VELM = ' ' || CODIGO_VELM"},
       "01/2025", 3455000},
      {"journal accounts with trailing blanks, a lower-case debit mark",
       {"UPDATE MV_ASIENTOS SET CUENTA = CUENTA || '   ' WHERE ES_SALDO_APERTURA = 1",
        QStringLiteral("UPDATE MV_ASIENTOS SET [DEBE-HABER] = 'd' WHERE CUENTA = '%1'").arg(c::BancoNacion)},
       "01/2025", 3455000},
      {"another fiscal year's opening counts in that year only",
       {linea("2024", c::BancoNacion, "D", 1000), linea("2024", c::CajaChica, "H", 250)}, "01/2025", 3455000},
      {"an earlier fiscal year", {linea("2024", c::BancoNacion, "D", 1000), linea("2024", c::CajaChica, "H", 250)},
       "06/2024", 750},
      {"credits subtract; other lines and other accounts do not count",
       {linea("2025", c::CajaCentral, "H", 500), linea("2025", c::BancoNacion, "D", 999, false),
        linea("2025", c::Deudores, "D", 777)},
       "01/2025", 3454500},
      {"an account listed twice counts twice",
       {QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES ('FF2025', '%1')")
            .arg(c::BancoNacion)},
       "01/2025", 5955000},
      {"a definition without principal accounts", {"DELETE FROM MA_VELM_CTAS_PRINCIPALES"}, "01/2025", 0},
  };
  ado::Connection& cn = gDB().gCnn;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    cn.BeginTrans();
    for (const QString& s : caso.sentencias) cn.Execute(s);
    const Variant saldo = ObtieneSaldoInicial(QStringLiteral("FF2025"), QLatin1String(caso.periodo));
    cn.RollbackTrans();
    EXPECT_EQ(saldo.ToCurrency(), Currency::FromInt(caso.esperado));
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// The build holds no lock while it reads: it reads the journal and the definition
// while another workstation holds the write lock with its own write under way, and it
// ends with no transaction left open.
TEST_F(ModulosProyeccionFixture, OtroPuestoEscribeMientrasSeArmaLaProyeccion) {
  std::unique_ptr<OtroPuesto> otro;
  bool escritos = false;
  antesDeCalcular_ = [&] {
    otro = std::make_unique<OtroPuesto>(gDB().gConnString);
    otro->Cn().SetCommandTimeout(1);  // a wait on a lock of this build would fail it
    otro->Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 777777"));
    escritos = true;
    return true;
  };
  Construir();
  ASSERT_TRUE(escritos);
  // The build read past the other workstation's lock, and saw none of its uncommitted write.
  EXPECT_EQ(T(5, 1), "2.000");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  otro->Terminar();
}

// A rebuild that does not stand shows no figure, and leaves no transaction open.
TEST_F(ModulosProyeccionFixture, UnaReconstruccionFallidaNoMuestraSaldos) {
  antesDeCalcular_ = [] { return false; };
  Construir();
  EXPECT_EQ(Fila(QStringLiteral("01 - Ventas al Contado")), -1);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}
