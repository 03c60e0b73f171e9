// Test kind: database
// The receipt book's last number bounds the vouchers a posting or an annulment takes:
// numbers that would pass it are refused before anything is written, a later book
// of the type takes them when it can, and every book used up refuses with the
// proposal's own words. The bound is read inside the save, on the numbers it takes.
#include "assets/AnularControl.h"

#include "AsientosFixture.h"
#include "assets/ContabilizacionPlanilla.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Recordset.h"

#include <functional>
#include <vector>

namespace {

const QString kAgotados = QStringLiteral(
    "Todos los talonarios del comprobante AS se encuentran utilizados, debe dar de alta un nuevo talonario para el "
    "comprobante AS");

// No book of the vouchers' branch serves them on their date.
QString NingunoVigente(const QString& fecha) {
  return QStringLiteral("Ningún talonario del comprobante AS de la sucursal y letra de los comprobantes AS 0001 A está "
                        "vigente al %1: debe dar de alta un nuevo talonario para el comprobante AS")
      .arg(fecha);
}

QString Pasan(const QString& desde, const QString& hasta, const QString& talonario, const QString& ultimo) {
  return QStringLiteral("Los comprobantes AS 0001 A %1 al %2 pasan el último número del talonario %3, el %4: debe dar "
                        "de alta un nuevo talonario para el comprobante AS")
      .arg(desde, hasta, talonario, ultimo);
}

class LimiteTalonarioTest : public AsientosFixture {
 protected:
  void SetUp() override {
    AsientosFixture::SetUp();
    Ejecutar("UPDATE TA_COMPROBANTES SET A_SUC_DEFAULT = 1 WHERE CODIGO = '  AS'");
  }

 public:
  void Sql(const QString& sql) { Ejecutar(sql); }
  // A book of type AS for letter A with its last number, of branch 1 and business
  // unit 1 unless told; the type's counter is not lowered by it.
  void Talonario(int talonario, const QString& ultimo, const QString& letras = "'A'", int sucursal = 1,
                 const QString& vence = "NULL", const QString& unidad = "   1") {
    Ejecutar(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Letras, A_SUC_DEFAULT, A_NRO_HASTA, "
                            "VenceA) VALUES ('  AS', '%1', %2, %3, %4, %5, %6)")
                 .arg(unidad)
                 .arg(talonario)
                 .arg(letras)
                 .arg(sucursal)
                 .arg(ultimo, vence));
  }
  void Contar(int contador) {
    Ejecutar(QStringLiteral("UPDATE TA_COMPROBANTES SET A_ULTIMO_NRO = %1 WHERE CODIGO = '  AS'").arg(contador));
  }

 protected:

  QStringList Lineas() {
    return Filas("SELECT [NUMERO ASIENTO], SECUENCIA, CUENTA, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS "
                 "ORDER BY [NUMERO ASIENTO], SECUENCIA");
  }
  QStringList Numeros() { return Filas("SELECT DISTINCT NUMERO FROM MV_ASIENTOS ORDER BY NUMERO"); }
  // Everything a posting or an annulment writes: journal, controls and their marks,
  // the stored sheets, the counter.
  QStringList Estado() {
    return Lineas() + Filas("SELECT ID, [NUMERO ASIENTO], ANULADO * 1 FROM CONTROL_MV_CALCULO ORDER BY 1, 2") +
           Filas("SELECT CODIGO, PERIODO, IDCONTROL FROM MV_CALCULO_BIENES ORDER BY 1, 2") + QStringList{Contador()};
  }

  struct Caso {
    const char* nombre;
    std::function<void(LimiteTalonarioTest&)> libros;
    QStringList numeros;  // the vouchers written; none when refused
    QString contador;     // the counter afterwards
    QString rechazo;      // the refusal's first line; empty when it stands
  };

  // Runs a save on each case's books from a fresh start, and checks what it wrote or
  // that it wrote nothing and said why.
  void Recorrer(const std::vector<Caso>& casos, const std::function<void()>& preparar,
                const std::function<bool()>& grabar, const QString& nadaGrabado) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      Ejecutar("DELETE FROM MV_ASIENTOS");
      Ejecutar("DELETE FROM CONTROL_MV_CALCULO");
      Ejecutar("DELETE FROM MV_CALCULO_BIENES");
      Ejecutar("DELETE FROM V_TA_CPTE WHERE CODIGO = '  AS'");
      Ejecutar("UPDATE TA_COMPROBANTES SET A_NRO_HASTA = 0 WHERE CODIGO = '  AS'");
      KTStuffContable::gUNegocio = QStringLiteral("   1");
      preparar();
      c.libros(*this);
      const QStringList antes = Estado();
      mensajes.shown.clear();
      const bool ok = grabar();
      EXPECT_EQ(Cn().TransactionLevel(), 0);
      if (c.rechazo.isEmpty()) {
        EXPECT_TRUE(ok) << mensajes.LastText().toStdString();
        EXPECT_EQ(Numeros(), c.numeros);
      } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(Estado(), antes);
        ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.LastText().toStdString();
        EXPECT_EQ(mensajes.shown[0].text, c.rechazo + QStringLiteral("\r\n") + nadaGrabado);
        EXPECT_EQ(mensajes.shown[0].style, vb::Critical | vb::OKOnly);
      }
      EXPECT_EQ(Contador(), c.contador);
    }
  }
};

// One asset: three entries from the proposal 100, the counter at 100.
TEST_F(LimiteTalonarioTest, UnaContabilizacionNoPasaElUltimoNumeroDelTalonario) {
  const std::vector<Caso> casos = {
      {"al limite", [](LimiteTalonarioTest& f) { f.Talonario(1, "102"); }, {"00000100", "00000101", "00000102"}, "103",
       ""},
      {"uno mas alla", [](LimiteTalonarioTest& f) { f.Talonario(1, "101"); }, {}, "100",
       Pasan("00000100", "00000102", "1", "00000101")},
      {"el talonario del tipo sin libros propios, uno mas alla",
       [](LimiteTalonarioTest& f) { f.Sql("UPDATE TA_COMPROBANTES SET A_NRO_HASTA = 101 WHERE CODIGO = '  AS'"); },
       {}, "100", Pasan("00000100", "00000102", "1", "00000101")},
      {"todos agotados",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "90");
         f.Talonario(2, "99");
       },
       {}, "100", kAgotados},
      {"el ultimo numero es del talonario",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "90");
         f.Talonario(2, "100");
       },
       {}, "100", Pasan("00000100", "00000102", "2", "00000100")},
      {"un talonario sin ultimo numero esta agotado", [](LimiteTalonarioTest& f) { f.Talonario(1, "NULL"); }, {}, "100",
       kAgotados},
      {"el siguiente talonario los toma",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "101");
         f.Talonario(2, "500");
       },
       {"00000100", "00000101", "00000102"}, "103", ""},
      {"un talonario de otra letra no limita",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "101", "'B'");
         f.Talonario(2, "102");
       },
       {"00000100", "00000101", "00000102"}, "103", ""},
      // A book of another branch never numbers this branch's vouchers.
      {"el siguiente talonario de otra sucursal no los toma",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "101");
         f.Talonario(2, "500", "'A'", 2);
       },
       {}, "100", Pasan("00000100", "00000102", "1", "00000101")},
      {"solo talonarios de otra sucursal", [](LimiteTalonarioTest& f) { f.Talonario(1, "500", "'A'", 2); }, {}, "100",
       NingunoVigente("31/12/2025")},
      {"un talonario vencido no los toma",
       [](LimiteTalonarioTest& f) { f.Talonario(1, "500", "'A'", 1, "'30/12/2025'"); }, {}, "100",
       NingunoVigente("31/12/2025")},
      {"un talonario que vence ese dia los toma",
       [](LimiteTalonarioTest& f) { f.Talonario(1, "102", "'A'", 1, "'31/12/2025'"); },
       {"00000100", "00000101", "00000102"}, "103", ""},
      {"tras uno vencido el siguiente los toma",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "500", "'A'", 1, "'01/06/2025'");
         f.Talonario(2, "102", "'A'", 1, "'2026-01-31'");
       },
       {"00000100", "00000101", "00000102"}, "103", ""},
      {"el diario corre los numeros mas alla del limite",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "102");
         f.Sql("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA, CUENTA, "
                    "TC, SUCURSAL, NUMERO, LETRA) VALUES ('2024', 5, 1, '    ', 1, '9.9.99', 'AS', '0001', "
                    "'00000100', 'A')");
       },
       {}, "100", Pasan("00000101", "00000103", "1", "00000102")},
  };
  Recorrer(
      casos,
      [&] {
        Contar(100);
        Escribir(UnBien());
      },
      [&] {
        CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
        return ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento);
      },
      QStringLiteral("No se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado());
}

// Control 1 (entries 1 to 3, vouchers 100 to 102) and control 2 posted without bounds,
// the counter at 106; annulling control 1 takes three vouchers from 106.
TEST_F(LimiteTalonarioTest, UnaAnulacionNoPasaElUltimoNumeroDelTalonario) {
  const QStringList contabilizados{"00000100", "00000101", "00000102", "00000103", "00000104", "00000105"};
  auto con = [&](QStringList mas) { return contabilizados + mas; };
  const std::vector<Caso> casos = {
      {"al limite", [](LimiteTalonarioTest& f) { f.Talonario(1, "108"); }, con({"00000106", "00000107", "00000108"}),
       "109", ""},
      {"uno mas alla", [](LimiteTalonarioTest& f) { f.Talonario(1, "107"); }, contabilizados, "106",
       Pasan("00000106", "00000108", "1", "00000107")},
      {"todos agotados", [](LimiteTalonarioTest& f) { f.Talonario(1, "105"); }, contabilizados, "106", kAgotados},
      {"el ultimo numero es del talonario", [](LimiteTalonarioTest& f) { f.Talonario(1, "106"); }, contabilizados,
       "106", Pasan("00000106", "00000108", "1", "00000106")},
      {"el siguiente talonario los toma",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "107");
         f.Talonario(2, "200");
       },
       con({"00000106", "00000107", "00000108"}), "109", ""},
      {"el siguiente talonario de otra sucursal no los toma",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "107");
         f.Talonario(2, "200", "'A'", 2);
       },
       contabilizados, "106", Pasan("00000106", "00000108", "1", "00000107")},
      {"un talonario vencido no los toma",
       [](LimiteTalonarioTest& f) { f.Talonario(1, "200", "'A'", 1, "'30/12/2025'"); }, contabilizados, "106",
       NingunoVigente("31/12/2025")},
      // The books of the user's business unit, as the posting reads them: another
      // unit's book that would hold them does not.
      {"los talonarios de la unidad de negocio del usuario",
       [](LimiteTalonarioTest& f) {
         f.Talonario(1, "107", "'A'", 1, "NULL", "   2");
         f.Talonario(2, "200");
         KTStuffContable::gUNegocio = QStringLiteral("   2");
       },
       contabilizados, "106", Pasan("00000106", "00000108", "1", "00000107")},
  };
  Recorrer(
      casos,
      [&] {
        Contar(99);
        DosGruposContabilizados();
        ASSERT_EQ(Contador(), "106");
      },
      [&] {
        QString control = QStringLiteral("1");
        return AnularControl::Anular_Control(control, *asiento);
      },
      QStringLiteral("No se anuló el control: ") + Transaccion::TextoNadaGrabado());
}

// A sheet whose asset only depreciates in the year: one entry, one voucher.
std::vector<Renglon> UnAsiento() {
  std::vector<Renglon> filas = AsientosFixture::UnBien();
  Renglon& nueva = filas.back();
  nueva.coef = "1";
  nueva.caVc = "1000.00";
  nueva.depEjercicio = "200.00";
  nueva.depAjustada = "200.00";
  nueva.depAcumulada = "400.00";
  nueva.difDepAjustada = "0.00";
  return filas;
}

// A book's numbers run from its first to its last number, both included: the first
// book ends at 99 (used up) and the second holds 100 to 102 for the posting (106 to
// 108 for the annulment, past the vouchers posted before it), with the type's counter
// at the second book's first number, inside it, at its last number and past it.
TEST_F(LimiteTalonarioTest, LosNumerosDeUnTalonarioVanDelPrimeroAlUltimoInclusive) {
  struct Grabacion {
    const char* nombre;
    std::function<void()> preparar;
    std::function<bool()> grabar;
    int primero, ultimo;         // the second book's numbers
    int cantidad;                // vouchers the save takes
    QStringList antes;           // vouchers already in the journal
    QString nadaGrabado;
  };
  const QStringList contabilizados{"00000100", "00000101", "00000102", "00000103", "00000104", "00000105"};
  const auto contabilizar = [this] {
    CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
    return ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento);
  };
  const QString sinAsiento = QStringLiteral("No se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado();
  const Grabacion grabaciones[] = {
      {"una contabilizacion de un asiento", [this] { Escribir(UnAsiento()); }, contabilizar, 100, 102, 1, {},
       sinAsiento},
      {"una contabilizacion de tres asientos", [this] { Escribir(UnBien()); }, contabilizar, 100, 102, 3, {},
       sinAsiento},
      {"una anulacion de tres asientos",
       [this] {
         Contar(99);
         DosGruposContabilizados();
       },
       [this] {
         QString control = QStringLiteral("1");
         return AnularControl::Anular_Control(control, *asiento);
       },
       106, 108, 3, contabilizados, QStringLiteral("No se anuló el control: ") + Transaccion::TextoNadaGrabado()},
  };
  const auto numeros = [](int desde, int cantidad) {
    QStringList n;
    for (int i = 0; i < cantidad; ++i) n << QStringLiteral("%1").arg(desde + i, 8, 10, QLatin1Char('0'));
    return n;
  };
  for (const Grabacion& g : grabaciones) {
    SCOPED_TRACE(g.nombre);
    const QString ultimo = QString::number(g.ultimo);
    std::vector<Caso> casos;
    for (const auto& [nombre, contador] : {std::pair{"el primero", g.primero}, std::pair{"uno de adentro", g.primero + 1},
                                           std::pair{"el ultimo", g.ultimo}, std::pair{"uno mas alla", g.ultimo + 1}}) {
      const int hasta = contador + g.cantidad - 1;
      Caso c{nombre,
             [=](LimiteTalonarioTest& f) {
               f.Talonario(1, QString::number(g.primero - 1));
               f.Talonario(2, ultimo);
               f.Contar(contador);
             },
             {}, QString::number(contador), QString()};
      if (contador > g.ultimo) {
        c.rechazo = kAgotados;
        c.numeros = g.antes;
      } else if (hasta > g.ultimo) {
        c.rechazo = Pasan(numeros(contador, 1)[0], numeros(hasta, 1)[0], "2", numeros(g.ultimo, 1)[0]);
        c.numeros = g.antes;
      } else {
        c.numeros = g.antes + numeros(contador, g.cantidad);
        c.contador = QString::number(hasta + 1);
      }
      casos.push_back(c);
    }
    Recorrer(casos, g.preparar, g.grabar, g.nadaGrabado);
  }
}

// On the suite's server only its own tables and views exist: the books come from its
// V_TA_CPTE, read through the ODBC engine inside the posting's transaction.
TEST_F(LimiteTalonarioTest, EnElServidorLosTalonariosSonLosDeLaVistaDeLaSuite) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  AbrirPorOdbc("MV_ASIENTOS|MV_CALCULO_BIENES|CONTROL_MV_CALCULO|TA_COMPROBANTES|TA_CONFIGURACION|AUX_ERR",
               {"INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', '2025')",
                "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) VALUES ('  AS', "
                "'Asiento', 'CONTABLE', 'A', 100)",
                "CREATE TABLE LIBROS (CODIGO CHAR(4), UNEGOCIO CHAR(4), TALONARIO INT, Externo BIT, Letras VARCHAR(10), "
                "A_SUC_DEFAULT INT, A_NRO_HASTA INT)",
                "INSERT INTO LIBROS VALUES ('  AS', '   1', 1, 0, 'A', 1, 101)",
                "CREATE VIEW V_TA_CPTE AS SELECT L.CODIGO, L.UNEGOCIO, L.TALONARIO, L.Externo, L.Letras, "
                "L.A_SUC_DEFAULT, C.A_ULTIMO_NRO, L.A_NRO_HASTA FROM LIBROS L JOIN TA_COMPROBANTES C ON C.CODIGO = "
                "L.CODIGO"});
  ASSERT_FALSE(HasFatalFailure());
  Escribir(UnBien());
  CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
  mensajes.shown.clear();
  EXPECT_FALSE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento));
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, Pasan("00000100", "00000102", "1", "00000101") +
                                        QStringLiteral("\r\nNo se realizó ningún asiento: ") +
                                        Transaccion::TextoNadaGrabado());
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM MV_ASIENTOS"), QStringList{"0"});
  EXPECT_EQ(Contador(), "100");

  Cn().Execute(QStringLiteral("UPDATE LIBROS SET A_NRO_HASTA = 102"));
  EXPECT_TRUE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento)) << mensajes.LastText().toStdString();
  EXPECT_EQ(Filas("SELECT DISTINCT NUMERO FROM MV_ASIENTOS ORDER BY NUMERO"),
            (QStringList{"00000100", "00000101", "00000102"}));
  EXPECT_EQ(Contador(), "103");
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

}  // namespace
