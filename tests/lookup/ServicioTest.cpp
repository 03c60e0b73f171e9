// Test kind: screen
#include "LookupFixture.h"

#include "lookup/Def_QConsulta.h"

namespace {

// Only a leading number counts: "12abc" gives 12, while blank, unreadable and zero values fall
// back to 1000 rows. Fractions round with halves going to the even neighbour, so "2.5" gives 2 but
// "3.5" gives 4.
TEST(LimiteFilas, DeTopConsArt) {
  struct Caso {
    const char* valor;
    int esperado;
  } casos[] = {{" ", 1000}, {"", 1000}, {"0", 1000}, {"abc", 1000}, {"250", 250},
               {"12abc", 12},  {" 7", 7},  {"2.5", 2},  {"3.5", 4}};
  for (const auto& c : casos) EXPECT_EQ(Lib_ClsCons3::LimiteFilas(c.valor), c.esperado) << c.valor;
}

using Servicio = LookupFixture;

// A full select gets no TOP limit. Both spellings of V_MA_ARTICULOS are replaced whatever their
// case, and the caller's condition is joined at the end as a WHERE clause.
TEST_F(Servicio, SentenciaDadaAgregaCondicionNormalizadaSinLimite) {
  QString where = "ACTIVO = 1";
  EXPECT_EQ(Sentencia("select * from V_MA_ARTICULOS a join v_ma_articulos b", nullptr, &where),
            "select * from VT_MA_ARTICULOS a join VT_MA_ARTICULOS b WHERE  (ACTIVO = 1) ");
  // The condition is passed by reference and comes back as the finished clause, leading blank
  // included, so a caller that reuses the variable no longer holds the bare condition.
  EXPECT_EQ(where, " WHERE  (ACTIVO = 1) ");
  // These two come back without added parentheses: the single letter as it stands, and the
  // condition that already carries its own pair.
  QString uno = "X", paren = "(A=1)";
  Sentencia("SELECT 1", nullptr, &uno);
  Sentencia("SELECT 1", nullptr, &paren);
  EXPECT_EQ(uno, " WHERE X");
  EXPECT_EQ(paren, " WHERE (A=1)");
  // A table name holding the letters counts as a statement.
  EXPECT_EQ(Sentencia("MA_SELECTOS"), "MA_SELECTOS");
}

// With no mask the statement is built from the table's columns in reverse order. ID, CODIGO,
// DESCRIPCION, IMPORTE becomes IMPORTE, DESCRIPCION, CODIGO with the leading ID dropped, while the
// three columns of v_mv_mutuales all stay.
TEST_F(Servicio, AutomaticaInvierteColumnasYEligeDescripcion) {
  Ejecutar("CREATE TABLE T_PRUEBA (ID INT, CODIGO VARCHAR(10), DESCRIPCION VARCHAR(40), IMPORTE MONEY)");
  // OTRO is no column of the table, so the search column is replaced by DESCRIPCION, which also
  // becomes the ORDER BY.
  QString campo = "OTRO";
  EXPECT_EQ(Sentencia("T_PRUEBA", &campo), "SELECT TOP 1000 IMPORTE,DESCRIPCION,CODIGO FROM T_PRUEBA  ORDER BY DESCRIPCION");
  EXPECT_EQ(campo, "DESCRIPCION");
  Ejecutar("CREATE TABLE v_mv_mutuales (ID INT, NOMBRE VARCHAR(10), SALDO MONEY)");
  // Sentencia writes the chosen column back into campo, so it is emptied before the next table;
  // otherwise the previous choice would go in as the caller's search column.
  campo.clear();
  EXPECT_EQ(Sentencia("v_mv_mutuales", &campo), "SELECT TOP 1000 SALDO,NOMBRE,ID FROM v_mv_mutuales  ORDER BY NOMBRE");
  campo.clear();
  EXPECT_EQ(Sentencia("V_TA_DEPOSITO", &campo),
            "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY IDDEPOSITO");
  // The row limit is read from the TopConsArt setting when the statement is built, so a value
  // added now already turns the next TOP 1000 into TOP 25.
  fixtures::AgregarConfiguracion(gDB().gCnn, "TopConsArt", "25");
  QString where = "TITULO = 0";
  campo.clear();
  EXPECT_EQ(Sentencia("MA_CUENTASADIC", &campo, &where),
            "SELECT TOP 25 DESCRIPCION,CODIGO FROM MA_CUENTASADIC WHERE   (TITULO = 0)  ORDER BY DESCRIPCION");
  // A statement given as the optional fourth argument wins over the table name and is returned
  // untouched, without limit or order.
  EXPECT_EQ(Sentencia("MA_CUENTAS", nullptr, nullptr, "select 1"), "select 1");
}

// The mask file is found although its name is written in another case than the expected path, and
// tables are matched the same way. The first matching record wins: ma_cuentas with CODIGO and
// DESCRIPCION is used, not the later MA_CUENTAS with X and Y. That first record is padded with
// null bytes in its table and condition fields, which must be dropped as blanks are.
TEST_F(Servicio, MascaraDelArchivoEnCualquierLetra) {
  EscribirMascaras("Consultas.TVR", {Registro("OTRA", "A|B|", ""),
                                     Registro("ma_cuentas", "CODIGO|DESCRIPCION|", "", '\0'),
                                     Registro("MA_CUENTAS", "X|Y|", ""),
                                     Registro("VT_CLIENTES", "CODIGO|RAZON|", ""),
                                     Registro("V_MA_ARTICULOS", "IDARTICULO|DESCRIPCION|", ""),
                                     Registro("MA_CCOSTO", "CODIGO", "")});
  auto& c = gConsulta();
  ASSERT_TRUE(c.gUsarMascarasConsultas);
  EXPECT_EQ(c.gRutaMascaraConsultas, carpeta_ + "consultas.tvr");
  QString campo;
  // The table name is copied as the record spells it, in lower case, and the first mask column
  // supplies both the search column and the order.
  EXPECT_EQ(Sentencia("MA_CUENTAS", &campo),
            "SELECT TOP 1000 CODIGO,DESCRIPCION FROM ma_cuentas  with(nolock)  ORDER BY CODIGO");
  EXPECT_EQ(campo, "CODIGO");
  QString where = "TITULO = 0";
  campo.clear();
  EXPECT_EQ(Sentencia("MA_CUENTAS", &campo, &where),
            "SELECT TOP 1000 CODIGO,DESCRIPCION FROM ma_cuentas  with(nolock)  WHERE  (TITULO = 0)  ORDER BY CODIGO");
  campo.clear();
  // The record's condition is empty, so the Dada_De_Baja filter is added by the service;
  // V_MA_ARTICULOS below likewise gains SUSPENDIDO = 0 as well as its replaced table name.
  EXPECT_EQ(Sentencia("VT_CLIENTES", &campo),
            "SELECT TOP 1000 CODIGO,RAZON FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY CODIGO");
  campo.clear();
  EXPECT_EQ(Sentencia("V_MA_ARTICULOS", &campo),
            "SELECT TOP 1000 IDARTICULO,DESCRIPCION FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY IDARTICULO");
  // A single column without a caller's search column: a message, no dialog.
  bool mostrado = false;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3&) { mostrado = true; });
  // An old value is planted so that the empty result checked below proves the refused lookup
  // cleared it.
  c.ValorDevuelto = QString("viejo");
  c.ConsultaSearch("MA_CCOSTO");
  EXPECT_FALSE(mostrado);
  EXPECT_EQ(mensajes_.LastText(), "Debe configurar la consulta para esta tabla");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador");
  EXPECT_EQ(c.ValorDevuelto.ToString(), "");
  // A table the file does not name is built from its columns.
  campo.clear();
  EXPECT_EQ(Sentencia("TA_CCOSTO", &campo), "SELECT TOP 1000 DESCRIPCION,CODIGO FROM TA_CCOSTO  ORDER BY DESCRIPCION");
}

TEST_F(Servicio, EligeCuentaTecleandoYEnter) {
  QString escrito;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    EXPECT_EQ(f.windowTitle(), "Consulta...");
    // IndiceColumna counts from one, while the search boxes and the item texts count from zero,
    // hence col - 1 in both uses below.
    const int col = f.IndiceColumna("DESCRIPCION");
    ASSERT_GT(col, 1);
    auto* caja = f.findChild<QComboBox*>(QString("CmbSearch_%1").arg(col - 1));
    ASSERT_TRUE(caja);
    caja->setFocus();
    // Typing alone moves the current row to a match, without F5. The row's text is kept here
    // because the dialog is gone when the result is checked.
    QTest::keyClicks(caja, "caja");
    auto* lista = f.findChild<ListaConsulta*>("ListView1");
    ASSERT_TRUE(lista->currentItem());
    escrito = lista->currentItem()->text(col - 1);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_TRUE(f.isHidden());
  });
  QString cuenta;
  // The presenter above runs inside this call, in place of a shown dialog, so everything it
  // captures is ready once the call returns.
  KTStuffContable::ConsultarCuentas(cuenta, false, false);
  EXPECT_TRUE(escrito.startsWith("Caja", Qt::CaseInsensitive)) << escrito.toStdString();
  EXPECT_FALSE(cuenta.isEmpty());
  auto& c = gConsulta();
  // The lookup options live in the shared service, so they must be back at their defaults
  // afterwards or they would leak into the next lookup.
  EXPECT_TRUE(c.CampoDevuelto.isEmpty());
  EXPECT_FALSE(c.Checks);
  // The row is read back from the database file by the returned code, which ties that code to the
  // description seen in the list and confirms that TITULO is 0.
  QList<QStringList> fila = AppFixture::Filas(carpeta_ + "VELMAR.db", "SELECT DESCRIPCION, TITULO FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
  ASSERT_EQ(fila.size(), 1);
  EXPECT_EQ(fila[0][0], escrito);
  EXPECT_EQ(fila[0][1], "0");
}

// Cancelling leaves an empty value and no Valores at all, rather than an empty list, and the
// caller's list of extra columns is emptied too.
TEST_F(Servicio, CancelarDevuelveVacioYSinValores) {
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& f) { QTest::mouseClick(f.CmdCancelar, Qt::LeftButton); });
  auto& c = gConsulta();
  c.CampoDevuelto = "CODIGO";
  QStringList extra{"DESCRIPCION"};
  c.ConsultaSearch("MA_CUENTAS", &extra);
  EXPECT_EQ(c.ValorDevuelto.ToString(), "");
  EXPECT_FALSE(c.Valores.has_value());
  EXPECT_TRUE(extra.isEmpty());
}

TEST_F(Servicio, DevuelveColumnasExtraDeLaFilaElegida) {
  Ejecutar("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('C1','Uno'),('C2','Dos'),('C3','Tres')");
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& f) {
    // Lower case "c2" selects the row C2, so the match ignores case; accepting then returns the
    // CampoDevuelto column of that row.
    QTest::keyClicks(f.CmbSearch[0], "c2");
    QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  });
  auto& c = gConsulta();
  c.CampoDevuelto = "CODIGO";
  c.CmpsDevueltos << "DESCRIPCION";
  // CmpsDevueltos carries the extra column names in and is emptied by the call, so their values
  // have to be read from Valores, in this case just "Dos".
  c.ConsultaSearch("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO", &c.CmpsDevueltos);
  EXPECT_EQ(c.ValorDevuelto.ToString(), "C2");
  ASSERT_TRUE(c.Valores.has_value());
  EXPECT_EQ(*c.Valores, QStringList{"Dos"});
  EXPECT_TRUE(c.CmpsDevueltos.isEmpty());
}

TEST_F(Servicio, ChecksEmpiezanSinMarcaYDevuelvenLasMarcadas) {
  Ejecutar("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('C1','Uno'),('C2','Dos'),('C3','Tres')");
  // Starting at -1 makes the later comparison with 0 fail if the presenter never ran.
  int marcadasAlMostrar = -1;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    marcadasAlMostrar = 0;
    for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i)
      marcadasAlMostrar += f.ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
    f.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  });
  auto& c = gConsulta();
  c.Checks = true;
  // The last argument names C1 and C2, yet no row starts checked. Rows 0 and 2 are then ticked, so
  // Valores holds C1 and C3 while ValorDevuelto stays empty.
  c.ConsultaSearch("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE 'C_' ORDER BY CODIGO", nullptr, "", nullptr, nullptr, "",
                   false, "C1,C2");
  EXPECT_EQ(marcadasAlMostrar, 0);
  ASSERT_TRUE(c.Valores.has_value());
  EXPECT_EQ(*c.Valores, (QStringList{"C1", "C3"}));
  EXPECT_EQ(c.ValorDevuelto.ToString(), "");
  EXPECT_FALSE(c.Checks);
}

TEST_F(Servicio, ArbolDeCodigosDevuelveCuenta) {
  Lib_FrmCons3Tree::SetPresentador([](Lib_FrmCons3Tree& t) {
    QTest::keyClicks(t.CmbSearch_0, "1101");
    ASSERT_TRUE(t.TreeV->currentItem());
    QTest::mouseClick(t.CmdAceptar, Qt::LeftButton);
  });
  auto& c = gConsulta();
  c.CampoDevuelto = "CODIGO";
  // The final true selects the tree dialog instead of the grid, which is why the presenter is
  // installed on Lib_FrmCons3Tree.
  c.ConsultaSearch("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", nullptr, "", nullptr, nullptr, "", true);
  EXPECT_TRUE(c.ValorDevuelto.ToString().startsWith("1101")) << c.ValorDevuelto.ToString().toStdString();
}

// --- Per-table definitions ---------------------------------------------------------------

TEST(DefQConsulta, Reglas) {
  struct Caso {
    const char* tabla;
    const char* visibles;
    const char* devuelto;
    const char* descripcion;
    const char* tablaFinal;
  } casos[] = {
      {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
      {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", "MA_CUENTAS"},
      {"TA_TITCOPIADORES", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_TITCOPIADORES"},
      {"ma_proveedores", "Razon_Social", "Codigo", "Razon_Social", "ma_proveedores"},
      {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", "MA_CLIENTES"},
      {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", "V_TA_Bancos"},
      {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", "V_TA_Cajas"},
      {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", "V_TA_Tecnicos"},
      {"P_TA_Areas", "Descripcion", "IDAreas", "", "P_TA_Areas"},
      {"P_TA_Grupos", "Descripcion", "IDGrupo", "", "P_TA_Grupos"},
      {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", "P_TA_Funciones"},
      {"TA_Rubros", "DESCRIPCION", "IDRubro", "", "TA_Rubros"},
      {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "TA_TipoArticulo"},
      {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "V_MA_ARTICULOS"},
      {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES", "MA_CHOFERES"},
      {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", "MV_PROYECTOS"},
      {"OTRA", "a", "b", "c", "OTRA"},
  };
  for (const auto& c : casos) {
    // The placeholders a, b and c show what each definition touches: OTRA has none and keeps all
    // three, while an expected empty description means the definition cleared it.
    QString tabla = c.tabla, vis = "a", dev = "b", des = "c";
    Def_QConsulta::AplicarDefinicion(tabla, vis, dev, des);
    EXPECT_EQ(vis, c.visibles) << c.tabla;
    EXPECT_EQ(dev, c.devuelto) << c.tabla;
    EXPECT_EQ(des, c.descripcion) << c.tabla;
    EXPECT_EQ(tabla, c.tablaFinal) << c.tabla;
  }
}

TEST_F(Servicio, QConsultaComprobantesSinMascara) {
  // The code is stored with two leading blanks, and the lookup must hand it back trimmed as "FA".
  Ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES ('  FA','Factura','V')");
  QString sql;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    sql = f.SQL;
    QTest::keyClicks(f.CmbSearch[0], "fac");
    QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
  });
  QString tabla = "TA_COMPROBANTES", vis, dev, des;
  // The table name is passed by reference and comes back as VT_TA_Cpte, so tabla has to be set
  // again before each further call.
  QConsulta(tabla, vis, dev, des, true, "");
  EXPECT_EQ(sql.trimmed(), "select Descripcion,Codigo from VT_TA_Cpte");
  EXPECT_EQ(tabla, "VT_TA_Cpte");
  EXPECT_EQ(dev, "FA");
  // Without a dialog the column name comes back.
  tabla = "MA_CHOFERES";
  // The false argument skips the dialog, and dev, still "FA" from the previous lookup, is
  // overwritten with the name of the code column.
  QConsulta(tabla, vis, dev, des, false, "");
  EXPECT_EQ(dev, "CODIGO");
  // A cancelled lookup gives the empty text, never the column name.
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
  tabla = "TA_CCOSTO";
  QConsulta(tabla, vis, dev, des, true, "");
  EXPECT_EQ(dev, "");
}

TEST_F(Servicio, QConsultaConMascaraSalvoProgramasHermanos) {
  EscribirMascaras("consultas.tvr", {Registro("OTRA", "A|B|", "")});
  EXPECT_TRUE(Def_QConsulta::UsaMascaras());
  // The program name alone switches masks off, even with the file present. It stays set between
  // calls, so it is put back before the lookup below.
  KTStuffContable::SetNombrePrograma("ZRL");
  EXPECT_FALSE(Def_QConsulta::UsaMascaras());
  KTStuffContable::SetNombrePrograma("velmar");
  QString sql;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    sql = f.SQL;
    f.CmdCancelar_Click();
  });
  QString tabla = "TA_CCOSTO", vis, dev, des;
  QConsulta(tabla, vis, dev, des, true, "");
  // Masks are on here, but the file only names OTRA, so TA_CCOSTO still gets a plain select of its
  // two columns, with no TOP limit.
  EXPECT_EQ(sql.trimmed(), "select DESCRIPCION,CODIGO from TA_CCOSTO");
}

}  // namespace
