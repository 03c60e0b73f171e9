// Test kind: database
// Voucher-number proposals from the receipt books, the journal and the other modules.
#include "AsientosDemoFixture.h"

#include <functional>

namespace {

class Numeracion : public AsientosDemoFixture {
 public:
  // A receipt book; null columns are passed as "NULL".
  void Talonario(const QString& codigo, const QString& unidad, int talonario, const QString& externo,
                 const QString& letras, const QString& letra, const QString& suc, const QString& ultimo,
                 const QString& hasta, const QString& vence = "NULL", const QString& modifica = "'0'") {
    Sql(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Externo, Letras, ModificaNumeracion, "
                       "%1_SUC_DEFAULT, %1_ULTIMO_NRO, %1_NRO_HASTA, Vence%1) VALUES ('%2', '%3', %4, %5, %6, %7, "
                       "%8, %9, %10, %11)")
            .arg(letra, codigo, unidad)
            .arg(talonario)
            .arg(externo, letras, modifica, suc, ultimo, hasta, vence));
  }
  void Linea(const QString& tc, const QString& suc, const QString& nro, const QString& letra, int mes = 7,
             int asiento = 45) {
    Sql(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, CUENTA, "
                       "\"DEBE-HABER\", IMPORTE, TC, SUCURSAL, NUMERO, LETRA) VALUES ('2025', %1, %2, '    ', "
                       "'1', 'D', 10, '%3', '%4', '%5', '%6')")
            .arg(mes)
            .arg(asiento)
            .arg(tc, suc, nro, letra));
  }
  struct Propuesta {
    QString suc, nro, letra;
    bool modifica = false;
    bool agotados = false;  // every book found used up
  };
  Propuesta Proponer(const QString& tc, const QString& letra, const QString& unidad, bool verificar,
                     const QString& sucIn = "S", const QString& nroIn = "N") {
    Propuesta r{sucIn, nroIn, letra};
    QString t = tc, u = unidad;
    r.agotados = true;  // the proposal itself says so, whatever it held before
    Obtener_Nro_Comprobante(t, r.suc, r.nro, r.letra, r.modifica, verificar, u, &r.agotados);
    return r;
  }
};

TEST_F(Numeracion, EleccionDelTalonario) {
  struct Caso {
    const char* nombre;
    std::function<void(Numeracion&)> datos;
    const char* letra;
    const char* unidad;
    const char* suc;
    const char* nro;
    const char* letraFinal;
    bool modifica;
  } casos[] = {
      {"sin talonarios", [](Numeracion&) {}, "A", "   1", "1", "1", "X", false},
      {"contador en cero",
       [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "0", "'AB'", "A", "7", "0", "100"); }, "A", "   1", "0007",
       "00000001", "A", false},
      {"contador 15, modifica",
       [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "NULL", "'A'", "A", "2", "15", "100", "NULL", "'SI'"); }, "A",
       "   1", "0002", "00000015", "A", true},
      {"otra unidad cae a todas",
       [](Numeracion& f) { f.Talonario("  FC", "   2", 1, "0", "'A'", "A", "3", "5", "100"); }, "A", "   1", "0003",
       "00000005", "A", false},
      {"la unidad propia primero",
       [](Numeracion& f) {
         f.Talonario("  FC", "   1", 2, "0", "'A'", "A", "4", "9", "100");
         f.Talonario("  FC", "   2", 1, "0", "'A'", "A", "3", "5", "100");
       },
       "A", "   1", "0004", "00000009", "A", false},  // the type's one counter, never lowered by a new book
      {"letra no servida", [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "0", "'B'", "B", "1", "3", "100"); },
       "A", "   1", "0001", "00000003", "B", false},
      {"letra en minuscula servida",
       [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "0", "'AB'", "B", "1", "3", "100"); }, "b", "   1", "0001",
       "00000003", "b", false},
      {"letras vacias", [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "0", "''", "X", "1", "8", "100"); }, "A",
       "   1", "0001", "00000008", "X", false},
      {"externo", [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "1", "'A'", "A", "1", "8", "100"); }, " ", "   1",
       "S", "N", "X", false},
      // The counter holds the next number to use: a book's last number is its own.
      {"contador en el ultimo numero",
       [](Numeracion& f) { f.Talonario("  FC", "   1", 1, "0", "'A'", "A", "4", "100", "100"); }, "A", "   1", "0004",
       "00000100", "A", false},
      {"primer talonario agotado",
       [](Numeracion& f) {
         // The type's one counter (100) is past the first book's last number; the
         // second book's lower number does not take it back.
         f.Talonario("  FC", "   1", 1, "0", "'A'", "A", "1", "100", "10");
         f.Talonario("  FC", "   1", 2, "0", "'A'", "A", "5", "20", "1000");
       },
       "A", "   1", "0005", "00000100", "A", false},
  };
  for (auto& c : casos) {
    // Without its books and its type: a type alone shows as one book.
    Sql("DELETE FROM V_TA_CPTE");
    Sql("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '  FC'");
    c.datos(*this);
    mensajes.shown.clear();
    const Propuesta r = Proponer("FC", c.letra, c.unidad, false);
    EXPECT_EQ(r.suc, c.suc) << c.nombre;
    EXPECT_EQ(r.nro, c.nro) << c.nombre;
    EXPECT_EQ(r.letra, c.letraFinal) << c.nombre;
    EXPECT_EQ(r.modifica, c.modifica) << c.nombre;
    EXPECT_FALSE(r.agotados) << c.nombre;
    EXPECT_TRUE(mensajes.shown.isEmpty()) << c.nombre;
  }
}

TEST_F(Numeracion, TalonariosAgotadosAvisanYNoCambianSucursalNiNumero) {
  Talonario("  FC", "   1", 1, "0", "'A'", "A", "1", "100", "99");
  Talonario("  FC", "   1", 2, "0", "'A'", "A", "1", "NULL", "99");
  const Propuesta r = Proponer("FC", "A", "   1", false);
  EXPECT_EQ(r.suc, "S");
  EXPECT_EQ(r.nro, "N");
  EXPECT_TRUE(r.agotados);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            "Todos los talonarios del comprobante FC se encuentran utilizados, debe dar de alta un nuevo talonario "
            "para el comprobante FC");
  EXPECT_EQ(mensajes.shown[0].style, vb::OKOnly);
}

// The books of a type share its counter: a book added with a lower number does not
// lower it, so the numbers already used are not proposed again; the next proposal
// skips the used-up book and takes the new book's branch.
TEST_F(Numeracion, UnTalonarioNuevoNoBajaElContadorDelTipo) {
  Sql("DELETE FROM V_TA_CPTE WHERE CODIGO = '  FC'");
  Sql("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '  FC'");
  Talonario("  FC", "   1", 1, "0", "'A'", "A", "1", "100", "100");
  // The counter past the second book's last number: it is used up.
  Talonario("  FC", "   2", 2, "0", "'A'", "A", "2", "500", "499");
  Talonario("  FC", "   3", 3, "0", "'A'", "A", "3", "57", "1000");
  EXPECT_EQ(Leer("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  FC'").toInt(), 500);
  const Propuesta r = Proponer("FC", "A", "", false);
  EXPECT_EQ(r.suc + "/" + r.nro, "0003/00000500");
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // Each book keeps its own branch and upper bound.
  EXPECT_EQ(Leer("SELECT GROUP_CONCAT(A_SUC_DEFAULT || ':' || A_NRO_HASTA, ',') FROM (SELECT * FROM V_TA_CPTE "
                 "WHERE CODIGO = '  FC' ORDER BY TALONARIO)").toString(),
            "1:100,2:499,3:1000");
  // A higher number given with a new book does move the counter on.
  Talonario("  FC", "   3", 4, "0", "'A'", "A", "4", "700", "1000");
  EXPECT_EQ(Leer("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  FC'").toInt(), 700);
}

// Updating through the view: a counter is set to what the update gives, and a type
// without books of its own keeps the branch and upper bound it is given.
TEST_F(Numeracion, UnCambioPorLaVistaGuardaLoQueDa) {
  Sql("DELETE FROM V_TA_CPTE WHERE CODIGO = '  FC'");
  Sql("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '  FC'");
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO) "
      "VALUES ('  FC', 'Factura', 'CONTABLE', 'A', 1, 40)");
  Sql("UPDATE V_TA_CPTE SET A_SUC_DEFAULT = 6, A_NRO_HASTA = 90 WHERE CODIGO = '  FC'");
  EXPECT_EQ(Leer("SELECT A_SUC_DEFAULT || ':' || A_ULTIMO_NRO || ':' || A_NRO_HASTA || ':' || Letras || ':' || "
                 "DESCRIPCION FROM V_TA_CPTE WHERE CODIGO = '  FC'").toString(),
            "6:40:90:A:Factura");
  EXPECT_EQ(Proponer("FC", "A", "", false).suc, "0006");
  Sql("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 30 WHERE CODIGO = '  FC'");
  EXPECT_EQ(Leer("SELECT A_SUC_DEFAULT || ':' || A_ULTIMO_NRO || ':' || A_NRO_HASTA FROM V_TA_CPTE "
                 "WHERE CODIGO = '  FC'").toString(),
            "6:30:90");
  // Letters and description changed on the type still show through its book.
  Sql("UPDATE TA_COMPROBANTES SET LETRAS = 'AB', DESCRIPCION = 'Facturas' WHERE CODIGO = '  FC'");
  EXPECT_EQ(Leer("SELECT Letras || ':' || DESCRIPCION FROM V_TA_CPTE WHERE CODIGO = '  FC'").toString(), "AB:Facturas");
}

// Due dates are read as dates, as the save's check reads them: a book past its due
// date on the voucher's date is passed over, whatever the texts compare as. A blank
// date asks no due date; a due date that reads as no date passes the book over.
TEST_F(Numeracion, VencimientoDelTalonarioSeComparaComoFecha) {
  struct Caso {
    const char* vence1;
    const char* vence2;
    const char* fecha;
    const char* suc;
  } casos[] = {{"'2025-03-31'", "'2025-12-31'", "", "0001"},
               {"'2025-03-31'", "'2025-12-31'", "2025-03-31", "0001"},
               {"'2025-03-31'", "'2025-12-31'", "2025-04-01", "0002"},
               {"'31/01/2025'", "'01/12/2025'", "15/06/2025", "0002"},
               {"'31/01/2025'", "'01/12/2025'", "31/01/2025", "0001"},
               {"'no vence'", "'01/12/2025'", "15/06/2025", "0002"}};
  for (const auto& c : casos) {
    // The demo's type starts afresh: its counter would pass the books' bounds.
    Sql("DELETE FROM V_TA_CPTE WHERE CODIGO = '  FC'");
    Sql("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '  FC'");
    Talonario("  FC", "   1", 1, "0", "'A'", "A", "1", "10", "100", c.vence1);
    Talonario("  FC", "   1", 2, "0", "'A'", "A", "2", "20", "100", c.vence2);
    QString tc = "FC", suc, nro, letra = "A", unidad = "   1", fecha = c.fecha;
    bool modifica = false;
    Obtener_Nro_Comprobante_Contable(tc, suc, nro, letra, modifica, fecha, unidad);
    EXPECT_EQ(suc, c.suc) << c.vence1 << " " << c.fecha;
    // The proposal with its check against the journal passes the voucher's date on.
    QString tc2 = "FC", suc2, nro2, letra2 = "A";
    bool modifica2 = false, verificar = true;
    Obtener_Nro_Comprobante(tc2, suc2, nro2, letra2, modifica2, verificar, unidad, nullptr, c.fecha);
    EXPECT_EQ(suc2, c.suc) << c.vence1 << " " << c.fecha;
  }
}

TEST_F(Numeracion, NumeroYaEnElDiarioSigueAlMayorDelDiario) {
  Talonario("  CB", "   1", 1, "0", "'A'", "A", "9", "5", "100");
  Linea("  CB", "0009", "00000005", "A");
  Linea("  CB", "0009", "00000012", "A");
  Linea("  CB", "0009", "00000090", "B");
  const Propuesta r = Proponer("CB", "A", "   1", true);
  EXPECT_EQ(r.nro, "00000013");
  EXPECT_EQ(r.suc, "0009");
}

TEST_F(Numeracion, CbfpTomaElMayorDeVentasSoloSiEsEstrictamenteMayor) {
  struct Caso {
    const char* idVentas;
    const char* esperado;
  } casos[] = {{"000900000030A", "00000031"}, {"000900000006A", "00000006"}, {"000900000005A", "00000006"},
               {"000900000099B", "00000006"}};
  for (const auto& c : casos) {
    Sql("DELETE FROM V_TA_CPTE");
    Sql("DELETE FROM V_MV_CPTE");
    Sql("DELETE FROM MV_ASIENTOS WHERE TC = 'CBFP'");
    Talonario("CBFP", "   1", 1, "0", "'A'", "A", "9", "5", "100");
    Linea("CBFP", "0009", "00000005", "A");
    Sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('CBFP', '%1')").arg(c.idVentas));
    EXPECT_EQ(Proponer("CBFP", "A", "   1", true).nro, c.esperado) << c.idVentas;
  }
}

TEST_F(Numeracion, NumeroLibreSegunElTipo) {
  // The control row of the proposed number goes only for types outside the list.
  struct Caso {
    const char* tc;
    bool borrado;
  } casos[] = {{"FC", false}, {"tk", false}, {"CB", true}, {"OC", true}};
  for (const auto& c : casos) {
    Sql("DELETE FROM V_TA_CPTE");
    Sql("DELETE FROM V_MV_CTROL_CPTE");
    // A new book never lowers its type's counter: the demo's types start afresh.
    Sql(QStringLiteral("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '%1'").arg(c.tc, 4));
    Talonario(QStringLiteral("%1").arg(c.tc, 4), "   1", 1, "0", "'A'", "A", "3", "7", "100");
    Sql(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('%1', '0003', '00000007', "
                       "'A'), ('%1', '0003', '00000008', 'A')")
            .arg(c.tc));
    const Propuesta r = Proponer(c.tc, "A", "   1", true);
    EXPECT_EQ(r.nro, "00000007") << c.tc;
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM V_MV_CTROL_CPTE").toInt(), c.borrado ? 1 : 2) << c.tc;
  }
}

TEST_F(Numeracion, UnControlQueNoSePuedeBorrarSeInforma) {
  // The control row of the proposed number cannot go: the user hears it under the
  // routine's name, where the row used to stay without a word.
  Talonario("  CB", "   1", 1, "0", "'A'", "A", "3", "7", "100");
  Sql("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('CB', '0003', '00000007', 'A')");
  Sql("CREATE TRIGGER rechazo BEFORE DELETE ON V_MV_CTROL_CPTE BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  mensajes.answers.enqueue(vb::Abort);
  Proponer("CB", "A", "   1", true);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_TRUE(mensajes.shown.first().text.contains("Obtener_Nro_Comprobante")) << mensajes.shown.first().text.toStdString();
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM V_MV_CTROL_CPTE").toInt(), 1);
}

TEST_F(Numeracion, OrdenDeCompraRegistradaSigueAlMayorDeCompras) {
  Talonario("  OC", "   1", 1, "0", "'A'", "A", "3", "7", "100");
  Sql("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, NUMERO) VALUES ('OC', '000300000007A', '000300000007A'), "
      "('OC', '000300000041A', '000300000041A')");
  Sql("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('OC', '0003', '00000007', 'A')");
  EXPECT_EQ(Proponer("OC", "A", "   1", true).nro, "00000042");
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM V_MV_CTROL_CPTE").toInt(), 1);
}

TEST_F(Numeracion, ExisteAsientoNombraElAsiento) {
  Linea("  FC", "0001", "00000002", "A", 7, 45);
  Linea("  FC", "0001", "00000003", "A", 11, 1234);
  struct Caso {
    const char* nro;
    const char* cuenta;
    bool existe;
    const char* asiento;
  } casos[] = {{"00000002", "", true, "07 - 000045"},
               {"00000003", "1", true, "11 - 001234"},
               {"00000003", "2", false, "previo"},
               {"00000004", "", false, "previo"}};
  for (const auto& c : casos) {
    QString tc = "FC", suc = "0001", nro = c.nro, letra = "A", asiento = "previo", cuenta = c.cuenta;
    EXPECT_EQ(ExisteAsiento(tc, suc, nro, letra, asiento, cuenta), c.existe) << c.nro;
    EXPECT_EQ(asiento, c.asiento) << c.nro;
  }
}

TEST_F(Numeracion, TCEquivalente) {
  fixtures::AgregarConfiguracion(Cn(), "EQU_NC", " NCX ");
  struct Caso {
    const char* tc;
    const char* esperado;
  } casos[] = {{"FC", ""}, {"nc", "NCX"}, {" GF ", "GF"}, {"cbfp", "cbfp"}, {"OC", ""}};
  for (const auto& c : casos) {
    QString tc = c.tc;
    EXPECT_EQ(TCEquivalente(tc), c.esperado) << c.tc;
  }
}

}  // namespace

namespace {

TEST_F(Numeracion, LetraSinColumnasSeInformaConElNombreDelProcedimiento) {
  Sql("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Externo, Letras) VALUES ('  FC', '   1', 1, 0, 'Q')");
  mensajes.answers.enqueue(vb::Abort);
  const Propuesta r = Proponer("FC", "A", "   1", false);
  ASSERT_FALSE(mensajes.shown.isEmpty());
  EXPECT_TRUE(mensajes.shown.first().text.contains("Obtener_Nro_Comprobante_Contable"));
  EXPECT_EQ(r.suc, "S");
  EXPECT_EQ(r.nro, "N");
}

}  // namespace
