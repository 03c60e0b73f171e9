// Test kind: screen
// The writes that stand alone, outside any save (a stock-shortage report, a voucher
// counter, a configuration value, a proposed voucher's control row): with another
// workstation holding the database each says it is busy, never shows the engine's
// words, and writes nothing on Cancel; Retry, once the other workstation is done,
// writes it. (A definition's modified mark is no such write: it gives up without a
// box, as the projection screen's tests show.)
#include "accounting/KTDLL.h"
#include "entries/Lbc_Asiento.h"
#include "lookup/LookupFixture.h"
#include "support/OtroPuesto.h"

#include <functional>

namespace {

class EscriturasOcupada : public LookupFixture {
 protected:
  QString Uno(const QString& sql) {
    const auto filas = Filas(carpeta_ + "VELMAR.db", sql);
    return filas.isEmpty() || filas[0].isEmpty() ? QString() : filas[0][0];
  }
};

TEST_F(EscriturasOcupada, CadaEscrituraSueltaDaLaCajaDeOcupadaYNoPierdeNada) {
  Ejecutar("CREATE TABLE MA_ARTICULOS (idarticulo VARCHAR(10), Descripcion VARCHAR(40), PUNTOPEDIDO MONEY, Stock MONEY)");
  Ejecutar("INSERT INTO MA_ARTICULOS VALUES ('A1', 'Llave', 10, 3)");
  const QString tc = Uno("SELECT TRIM(CODIGO) FROM TA_COMPROBANTES WHERE SISTEMA = 'CONTABLE' ORDER BY CODIGO LIMIT 1");
  ASSERT_FALSE(tc.isEmpty());
  Lib_FrmCons3 articulos;
  articulos.MuestraStock = "si";
  articulos.SQL = "SELECT idarticulo, Descripcion, PUNTOPEDIDO, Stock FROM MA_ARTICULOS";
  articulos.Cargar();
  ASSERT_EQ(articulos.ListView1->topLevelItemCount(), 1);
  articulos.ListView1->setCurrentItem(articulos.ListView1->topLevelItem(0));

  const struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    std::function<void()> escribir;
    QList<int> respuestas;  // the boxes before the write (a question)
    std::function<bool()> escrito;
  } casos[] = {
      {"el faltante de stock", [] {}, [&] { articulos.InformarFaltante(); }, {vb::Yes},
       [&] { return Uno("SELECT COUNT(*) FROM V_MV_FALTANTES") == "1"; }},
      {"el último comprobante", [] {},
       [&] { gContable().GrabaUltimoCpte(tc, QStringLiteral("CONTABLE"), "0001", "00000777", "A"); }, {},
       [&] { return Uno("SELECT CAST(A_ULTIMO_NRO AS INTEGER) FROM TA_COMPROBANTES WHERE TRIM(CODIGO) = '" + tc + "'") == "777"; }},
      {"un valor de configuración", [] {}, [] { gContable().GrabaCfg("CLAVE_OCUPADA", Variant(5)); }, {},
       [&] { return Uno("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CLAVE_OCUPADA'") == "5"; }},
      {"el control del comprobante propuesto",
       [&] {
         Ejecutar("DELETE FROM V_TA_CPTE");
         Ejecutar("DELETE FROM V_MV_CTROL_CPTE");
         Ejecutar("DELETE FROM TA_COMPROBANTES WHERE CODIGO = '  CB'");
         Ejecutar("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Externo, Letras, ModificaNumeracion, "
                  "A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA, VenceA) VALUES ('  CB', '   1', 1, 0, 'A', '0', 3, 7, "
                  "100, NULL)");
         Ejecutar("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('CB', '0003', '00000007', 'A')");
       },
       [] {
         QString tc = "CB", suc = "S", nro = "N", letra = "A", unidad = "   1";
         bool modifica = false, verificar = true;
         Obtener_Nro_Comprobante(tc, suc, nro, letra, modifica, verificar, unidad);
       },
       {},
       [&] { return Uno("SELECT COUNT(*) FROM V_MV_CTROL_CPTE") == "0"; }},
  };
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    ASSERT_FALSE(c.escrito());
    OtroPuesto otro(gDB().gConnString);
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    for (const int r : c.respuestas) mensajes_.answers.enqueue(r);
    mensajes_.answers.enqueue(vb::Cancel);
    c.escribir();
    ASSERT_EQ(mensajes_.shown.size(), c.respuestas.size() + 1) << mensajes_.LastText().toStdString();
    EXPECT_EQ(mensajes_.shown.last().text, BaseOcupada::Texto());
    EXPECT_EQ(mensajes_.shown.last().title, QStringLiteral("Base de datos ocupada"));
    EXPECT_FALSE(c.escrito());
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

    // The user tries again once the other workstation is done.
    OcupadaHastaQueTermine m;
    for (const int r : c.respuestas) m.answers.enqueue(r);
    m.antes = [&] { otro.Terminar(); };
    SetMessageService(&m);
    c.escribir();
    SetMessageService(&mensajes_);
    EXPECT_EQ(m.CajasOcupada(), 1);
    EXPECT_EQ(m.shown.size(), c.respuestas.size() + 1) << m.LastText().toStdString();
    EXPECT_TRUE(c.escrito());
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  }
}

}  // namespace
