// The inflation index of an account and the monthly balances work table, on a small
// chart: rows are read back as text, one per row written, in order.
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "platform/ado/Connection.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/ProgresoConstructor.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class SaldosMensualesTest : public ContableVacio {
 protected:
  void SetUp() override {
    ContableVacio::SetUp();
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31));
    fixtures::AgregarEjercicio(Cn(), 2025, QDate(2025, 1, 1), QDate(2025, 12, 31));
    // 1101 opening line; 1102 lines in range only; 1201 fixed asset with 1202 its
    // depreciation; 1103 no lines; 4101 not adjustable.
    Cuenta("1101", 1, 0, "1");
    Cuenta("1102", 1, 0, "2");
    Cuenta("1201", 1, 1, "1", "1202");
    Cuenta("1202", 1, 0, "1");
    Cuenta("1103", 1, 0, "1");
    Cuenta("4101", 0, 0, "1");
    for (int mes = 1; mes <= 12; ++mes) Indice(2025, mes, 100.0 + mes, 50);
    Indice(2024, 12, 200, 50);
    gContable().gUsuarioLogeado = QStringLiteral("ana");
  }
  void Cuenta(const char* c, int ajuste, int bienes, const char* indice, const char* deprec = "") {
    fixtures::AgregarCuenta(Cn(), QString::fromLatin1(c), QStringLiteral("Cuenta"));
    Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = ?, BIENES = ?, INDICE = ?, CODIGO_DEPREC_ACUMULADA = ? "
                                "WHERE CODIGO = ?"),
                 {ajuste, bienes, QString::fromLatin1(indice), QString::fromLatin1(deprec), QString::fromLatin1(c)});
  }
  void Indice(int anio, int mes, double serie1, double serie2) {
    Cn().Execute(QStringLiteral("INSERT OR REPLACE INTO MA_INDAJUSTE ([AÑO], MES, INDICE1, INDICE2) VALUES (?, ?, ?, ?)"),
                 {anio, mes, serie1, serie2});
  }
  void Linea(const QDate& f, const char* cta, const char* imp, char dh, bool apertura = false, const char* extra = nullptr) {
    fixtures::OpcionesAsiento o;
    o.apertura = apertura;
    o.periodo = QStringLiteral("2025");
    fixtures::AgregarAsiento(Cn(), f, {fixtures::Linea(cta, imp, dh)}, o);
    if (extra) Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET %1 = 1 WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)").arg(QString::fromLatin1(extra)));
  }
  QStringList Filas() {
    QStringList r;
    QSqlQuery q(base->Db());
    q.exec(QStringLiteral("SELECT Usuario, Cuenta, Anio, Mes, Saldo, SaldoAjustado, Diferencia FROM AUX_SALDOSMENSUALES ORDER BY ID"));
    while (q.next()) {
      QStringList c;
      for (int i = 1; i < 7; ++i) c << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
      r << c.join(QLatin1Char(' '));
    }
    return r;
  }
  void Fijar() {
    Linea(QDate(2025, 1, 1), "1101", "100", 'd', true);
    Linea(QDate(2025, 1, 1), "1101", "999", 'H', true);  // a second opening line is not read
    Linea(QDate(2025, 11, 5), "1101", "30", 'D');
    Linea(QDate(2025, 11, 9), "1101", "10", 'H');
    Linea(QDate(2025, 11, 9), "1101", "7", 'D', false, "ESRESUMEN");
    Linea(QDate(2026, 1, 3), "1101", "5", 'H');
    Linea(QDate(2025, 12, 3), "1102", "8", 'D', false, "ESAJUSTE");
    Linea(QDate(2025, 11, 3), "1202", "8", 'D');
    Linea(QDate(2025, 11, 3), "1201", "8", 'D', true);
    Linea(QDate(2025, 11, 3), "4101", "8", 'D');
  }
};

TEST_F(SaldosMensualesTest, PorcentajeIndiceCasos) {
  Cuenta("1104", 1, 0, "0");
  Cuenta("1105", 1, 0, "5");
  Cuenta("1106", 1, 0, "");
  Indice(2023, 3, 0, 0);
  struct Caso { const char* cuenta; const char* anio; const char* mes; double valor; bool existe; };
  const Caso casos[] = {
      {"  1101 ", "2025", "01", 101, true}, {"1102", "2025", "3", 50, true},
      {"4101", "2025", "1", 0, false},      {"9999", "2025", "1", 0, false},
      {"1104", "2025", "1", 0, false},      {"1105", "2025", "1", 0, false},
      {"1106", "2025", "1", 0, false},      {"1101", "2022", "1", 0, false},
      {"1101", "2023", "3", 0, true},       {"1'1", "2025", "1", 0, false},
  };
  for (const auto& c : casos) {
    bool existe = !c.existe;
    EXPECT_EQ(gContable().PorcentajeIndice(QString::fromLatin1(c.cuenta), QString::fromLatin1(c.anio),
                                           QString::fromLatin1(c.mes), &existe), c.valor) << c.cuenta;
    EXPECT_EQ(existe, c.existe) << c.cuenta << " " << c.anio;
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(SaldosMensualesTest, PlanoFilaPorFila) {
  Fijar();
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("01/2026"), false);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 0 100", "1101 2025 11 30 10 20", "1101 2025 12 0 0 0",
                                  "1101 2026 1 0 5 -5", "1102 2025 - 0 0 0", "1102 2025 11 0 0 0",
                                  "1102 2025 12 0 0 0", "1102 2026 1 0 0 0"}));
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("12/2025"), QStringLiteral("11/2025"), false);
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 0 100"}));
}

TEST_F(SaldosMensualesTest, AjustadoReexpresaAlCierre) {
  Fijar();
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
  // Opening: 100 × 200/112 = 178.5714; November: 20 × 111/112 = 19.8214.
  EXPECT_EQ(Filas(), QStringList({"1101 2025 - 100 178.5714 78.5714", "1101 2025 11 20 19.8214 -0.1786",
                                  "1101 2025 12 0 0 0", "1102 2025 - 0 0 0", "1102 2025 11 0 0 0",
                                  "1102 2025 12 0 0 0"}));
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

TEST_F(SaldosMensualesTest, IndiceFaltanteDetieneSinFilas) {
  struct Caso { int anio, mes; const char* texto; };
  const Caso casos[] = {
      {2024, 12, "No Existe el Indice para el Período 12/2024  - mes de Cierre del Ejercicio: 12/2025"},
      {2025, 12, "No Existe el Indice para el Período 12/2025  - mes de Cierre del Ejercicio: 31/12/2025"},
      {2025, 11, "No Existe el Indice para el Periodo: 11/2025  - mes de Cierre del Ejercicio: 31/12/2025"},
  };
  Fijar();
  for (const auto& c : casos) {
    for (int mes = 1; mes <= 12; ++mes) Indice(2025, mes, 100.0 + mes, 50);
    Indice(2024, 12, 200, 50);
    Indice(c.anio, c.mes, 0, 50);  // stored as 0: as missing
    Cn().Execute(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')"));
    mensajes.shown.clear();
    gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("12/2025"), true);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(c.texto));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(mensajes.shown[0].style, vb::Critical | vb::OKOnly);
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(Cn().TransactionLevel(), 0);
  }
}

TEST_F(SaldosMensualesTest, CierreSinIndiceEnFilaDelMes) {
  Linea(QDate(2025, 11, 5), "1102", "30", 'D');
  Cn().Execute(QStringLiteral("UPDATE MA_INDAJUSTE SET INDICE2 = NULL WHERE [AÑO] = 2025 AND MES = 12"));
  Cn().Execute(QStringLiteral("DELETE FROM MA_INDAJUSTE WHERE [AÑO] = 2025 AND MES = 12"));
  gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("11/2025"), QStringLiteral("11/2025"), true);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            QStringLiteral("No Existe el Indice el Periodo 12/2025  - mes de Cierre del Ejercicio: 12/2025"));
  EXPECT_TRUE(Filas().isEmpty());
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

TEST_F(SaldosMensualesTest, PeriodoInvalidoNoBorraNada) {
  Cn().Execute(QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')"));
  for (const char* p : {"13/2025", "1/2025", "11-2025", "11/25"}) {
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({vb::Ignore});
    gContable().GeneraAuxiliarSaldosMensuales(QString::fromLatin1(p), QStringLiteral("12/2025"), false);
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarSaldosMensuales"))) << p;
    EXPECT_EQ(Filas(), QStringList({"vieja - - - - -"})) << p;
  }
}

}  // namespace
