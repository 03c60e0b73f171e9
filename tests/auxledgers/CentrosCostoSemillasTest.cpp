// Test kind: database
// The cost-centre ledger over seeded random journals full of odd rows (codes,
// types and accounts with blanks or in small letters, lines of no
// entry, entries of no line, null and text sequences, repeated sequences, sides
// neither debit nor credit), each run's rows, every column as stored, against the
// digest the ledger has always written for them.
#include "CentrosCostoFixture.h"
#include "support/HuellaTabla.h"

#include <QSqlQuery>
#include <random>

namespace {

template <typename T, std::size_t N>
const T& Uno(std::mt19937& g, const T (&opciones)[N]) {
  return opciones[std::uniform_int_distribution<std::size_t>(0, N - 1)(g)];
}

Variant Valor(const char* t) { return t ? Variant(QString::fromUtf8(t)) : Variant::Null(); }

}  // namespace

class CentrosCostoSemillasTest : public CentrosCostoFixture {
 protected:
  // A year's journal of `asientos` entries and its cost-centre lines, from `semilla`.
  void Llenar(unsigned semilla, int asientos) {
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    static const char* const periodos[] = {"2025", "2025", "2025", "2024"};
    static const char* const tipos[] = {"VT", "VT", "VT", "vt", "VT  ", "CO"};
    static const char* const cuentas[] = {"1101", "1101", "1101 ", " 1101", "2", "2 ", "4101", "abc", "ABC", "10",
                                          nullptr};
    static const char* const textos[] = {"Venta", "Cobro ", "", nullptr, "Ñandú"};
    static const char* const comprobantes[] = {"FA", "fa ", "", nullptr, "Ñ"};
    static const char* const lados[] = {"D", "D", "H", "H", "d", "X", nullptr};
    static const char* const centros[] = {"1", "1", "2", " 1", "02", "3 ", "  3", nullptr};
    struct Diario {
      Variant periodo, tipo, mes, numero, cuenta, secuencia;
    };
    std::vector<Diario> lineas;
    for (int a = 0; a < asientos; ++a) {
      const Variant periodo = Valor(Uno(g, periodos)), tipo = Valor(Uno(g, tipos));
      const Variant mes(n(1, 12)), numero(n(1, asientos / 3 + 1));
      const QString fecha = QStringLiteral("%1-%2-%3 00:00:00")
                                .arg(periodo.IsNull() ? 2025 : periodo.ToString().trimmed().toInt())
                                .arg(n(1, 12), 2, 10, QLatin1Char('0'))
                                .arg(n(1, 28), 2, 10, QLatin1Char('0'));
      for (int s = 1, lineasAsiento = n(1, 5); s <= lineasAsiento; ++s) {
        const int q = n(0, 19);
        const Variant secuencia = q == 0 ? Variant(QStringLiteral("x")) : q == 1 ? Variant(s + 1) : Variant(n(1, 3));
        const Diario d{periodo, tipo, mes, numero, Valor(Uno(g, cuentas)), secuencia};
        Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                    "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Detalle, TC, SUCURSAL, NUMERO, "
                                    "LETRA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {d.periodo, d.mes, d.numero, d.tipo, d.secuencia, d.cuenta, Variant(fecha), Valor(Uno(g, lados)),
                      Variant(n(0, 99999) / 100.0), Valor(Uno(g, textos)), Valor(Uno(g, comprobantes)),
                      Variant(QStringLiteral("%1").arg(n(1, 3), 4, 10, QLatin1Char('0'))),
                      Variant(QStringLiteral("%1").arg(n(1, 999), 8, 10, QLatin1Char('0'))), Valor(Uno(g, lados))});
        lineas.push_back(d);
      }
    }
    // Most cost-centre lines name a journal line's entry; some another account of it,
    // a type written otherwise, or no entry at all.
    for (std::size_t i = 0; i < lineas.size() * 3 / 2; ++i) {
      const Diario& d = lineas[std::uniform_int_distribution<std::size_t>(0, lineas.size() - 1)(g)];
      const int q = n(0, 29);
      const Variant cuenta = q < 3 ? Valor(Uno(g, cuentas)) : d.cuenta;
      const Variant tipo = q == 3 ? Variant(QStringLiteral(" vt ")) : q == 4 ? Variant::Null() : d.tipo;
      const Variant mes = q == 5 ? Variant::Null() : d.mes;
      const Variant numero = q == 6 ? Variant(9999) : d.numero;
      const Variant periodo = q == 7 ? Valor(Uno(g, periodos)) : d.periodo;
      const QString fecha = QStringLiteral("%1-%2-%3%4")
                                .arg(n(0, 5) == 0 ? 2024 : 2025)
                                .arg(n(1, 12), 2, 10, QLatin1Char('0'))
                                .arg(n(1, 28), 2, 10, QLatin1Char('0'))
                                .arg(n(0, 9) == 0 ? QString() : QStringLiteral(" 00:00:00"));
      Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], "
                                  "Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                   {Valor(Uno(g, centros)), periodo, cuenta, Variant(fecha), numero, Variant(n(1, 4)), tipo, mes,
                    Valor(Uno(g, lados)), Variant(n(-999, 99999) / 100.0)});
    }
  }

  // A journal of `asientos` entries whose cost-centre lines tie on everything the
  // ledger orders them by (a few days, numbers and sequences), with codes and
  // accounts written with blanks; with `numeroGrande`, one entry's number is past a
  // double's exact whole numbers.
  void LlenarEmpates(unsigned semilla, int asientos, bool numeroGrande) {
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    static const char* const periodos[] = {"2025", "2025", "2025", "2024"};
    static const char* const cuentas[] = {"1101", "1101 ", "abc", "ABC", "2"};
    static const char* const centros[] = {"1", "1 ", " 1", "2", "02"};
    static const char* const lados[] = {"D", "H", "d", nullptr};
    for (int a = 0; a < asientos; ++a) {
      const Variant periodo = Valor(Uno(g, periodos));
      const Variant numero = numeroGrande && a == asientos / 2 ? Variant(9007199254740993LL) : Variant(n(1, 4));
      const Variant mes(n(3, 4));
      const QString fecha = QStringLiteral("2025-0%1-0%2 00:00:00").arg(n(3, 4)).arg(n(1, 2));
      for (int s = 1, lineasAsiento = n(1, 4); s <= lineasAsiento; ++s) {
        const Variant cuenta = Valor(Uno(g, cuentas)), secuencia(n(1, 2));
        Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                    "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Detalle, TC) "
                                    "VALUES (?,?,?,'VT',?,?,?,'D',1,?,?)"),
                     {periodo, mes, numero, secuencia, cuenta, Variant(fecha),
                      Variant(QStringLiteral("D%1").arg(n(1, 9))), Variant(QStringLiteral("T%1").arg(n(1, 9)))});
        for (int c = 0, copias = n(1, 3); c < copias; ++c)
          Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, "
                                      "[NUMERO ASIENTO], Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) "
                                      "VALUES (?,?,?,?,?,?,'VT',?,?,?)"),
                       {Valor(Uno(g, centros)), n(0, 4) == 0 ? Valor(Uno(g, periodos)) : periodo, cuenta,
                        Variant(fecha), numero, secuencia, mes, Valor(Uno(g, lados)), Variant(n(-99, 999))});
      }
    }
  }

  // Every row written, every column but the identity, as stored.
  QString Huella() { return HuellaDeTabla(base->Db(), QStringLiteral("AUX_MAYORES")); }
};

TEST_F(CentrosCostoSemillasTest, LasFilasDeSiempre) {
  struct Caso {
    unsigned semilla;
    int asientos;
    centros::Llamada llamada;
    const char* huella;
  };
  centros::Llamada varios;
  varios.desde = QStringLiteral("01/03/2025");
  varios.hasta = QStringLiteral("31/12/2025");
  varios.lista = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(" 3"), QStringLiteral("02"),
                  QStringLiteral("1")};
  centros::Llamada cuentas = varios;
  cuentas.cuentaDesde = Variant(QStringLiteral(" 1101"));
  cuentas.cuentaHasta = Variant(QStringLiteral("4101 "));
  const Caso casos[] = {
      {1, 40, varios, "88 2cbb03999240ebfe"},
      {2, 150, varios, "388 c899767201d44c4f"},
      {3, 150, cuentas, "279 ecf99088c2c86cb0"},
      {4, 400, varios, "1061 7cb9eba6b1ec9ab5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    Vaciar();
    Sql(QStringLiteral("DELETE FROM AUX_MAYORES"));
    Llenar(c.semilla, c.asientos);
    Correr(c.llamada);
    EXPECT_EQ(Huella().toStdString(), std::string(c.huella));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(CentrosCostoSemillasTest, LasFilasDeSiempreEnLineasEmpatadas) {
  struct Caso {
    unsigned semilla;
    int asientos;
    bool numeroGrande;
    const char* huella;
  };
  centros::Llamada llamada;
  llamada.desde = QStringLiteral("01/03/2025");
  llamada.hasta = QStringLiteral("30/04/2025");
  llamada.lista = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("02"), QStringLiteral(" 1")};
  const Caso casos[] = {
      {11, 60, false, "389 beda64b333196947"},
      {12, 200, false, "1185 30ed3ec6e5eb02c4"},
      {13, 200, true, "1042 4eeab65ce8381f56"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    Vaciar();
    Sql(QStringLiteral("DELETE FROM AUX_MAYORES"));
    LlenarEmpates(c.semilla, c.asientos, c.numeroGrande);
    Correr(llamada);
    EXPECT_EQ(Huella().toStdString(), std::string(c.huella));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}
