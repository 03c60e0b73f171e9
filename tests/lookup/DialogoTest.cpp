// Test kind: screen
#include "LookupFixture.h"
#include "support/SentenciaRehusada.h"

#include "platform/ado/Engine.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTextStream>

namespace {

using Dialogo = LookupFixture;

// Stock above a positive pp gives 2 and below it gives 3 (10 against 12 and 3). A pp of 0 with
// stock in hand gives 1. The remaining cases fall to 4: the two equal (10 and 10, 0 and 0) and a
// negative pp, even though a stock of 5 is above -1.
TEST(NivelStock, Niveles) {
  struct Caso {
    double pp, stock;
    int nivel;
  } casos[] = {{0, 5, 1}, {10, 12, 2}, {10, 3, 3}, {10, 10, 4}, {0, 0, 4}, {-1, 5, 4}};
  for (const auto& c : casos) EXPECT_EQ(Lib_FrmCons3::NivelStock(c.pp, c.stock), c.nivel) << c.pp << " " << c.stock;
}

TEST_F(Dialogo, F5FiltraConApostrofeYAcumulaCondiciones) {
  // The doubled apostrophes are SQL escaping, so the stored texts hold a single one, as the user
  // will type it.
  Ejecutar("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('Q1','O''Brien uno'),('Q2','Otro'),('Q3','O''Brien dos')");
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO";
  f.Cargar();
  QTest::keyClicks(f.CmbSearch[1], "O'Brien");
  QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
  // What is typed is bound, never written into the statement.
  EXPECT_EQ(f.SQL.trimmed(), "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where DESCRIPCION like ? ESCAPE '\\' ORDER BY CODIGO");
  EXPECT_EQ(Textos(f.ListView1), (QStringList{"Q1", "Q3"}));
  // The second filter is typed in lower case against a code stored as Q3, so the match has to
  // ignore case. Both conditions hold together: the description leaves Q1 and Q3, the code then
  // leaves Q3.
  QTest::keyClicks(f.CmbSearch[0], "q3");
  QTest::keyClick(f.CmbSearch[0], Qt::Key_F5);
  EXPECT_TRUE(f.SQL.contains("DESCRIPCION like ? ESCAPE '\\' and CODIGO like ? ESCAPE '\\'")) << f.SQL.toStdString();
  EXPECT_EQ(Textos(f.ListView1), QStringList{"Q3"});
  // "Nueva Busqueda" goes back to the first statement.
  f.CmdNueva_Click();
  EXPECT_EQ(f.SQL.trimmed(), f.SQLOriginal().trimmed());
  // The table may hold rows besides the three inserted here, so this is a lower bound and not an
  // exact count.
  EXPECT_GE(f.ListView1->topLevelItemCount(), 3);
}

// With CfgUsaConsultaLIKE on, the statement's text shows a placeholder and not the pattern built
// from the typed words, so the pattern is judged by the rows that come back.
TEST_F(Dialogo, F5ConLikeBuscaPalabrasEnOrden) {
  Lib_FrmCons3 f;
  f.CfgUsaConsultaLIKE = true;
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS";
  f.Cargar();
  QTest::keyClicks(f.CmbSearch[1], "ban pro");
  QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
  EXPECT_TRUE(f.SQL.contains("where DESCRIPCION like ? ESCAPE '\\'")) << f.SQL.toStdString();
  // The words in the order typed, anything between them.
  const QStringList descripciones = Textos(f.ListView1, 1);
  // Without this check an empty result would let the loop below pass with nothing compared.
  EXPECT_FALSE(descripciones.isEmpty());
  for (const QString& d : descripciones)
    EXPECT_TRUE(d.contains(QRegularExpression("ban.*pro", QRegularExpression::CaseInsensitiveOption))) << d.toStdString();
}

TEST_F(Dialogo, BusquedaIncrementalYTeclasDeLaLista) {
  Ejecutar("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('Z1','Alfa'),('Z2','Beta'),('Z3','Bravo')");
  Lib_FrmCons3 f;
  // The Z% condition keeps other rows of the table out, so the row positions and whole-list
  // comparisons below depend on the three inserted rows alone.
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE 'Z%' ORDER BY CODIGO";
  f.Cargar();
  EXPECT_EQ(f.TablaConsulta(), "TA_CCOSTO");
  // The search follows the typing: "b" alone would also fit Beta, and the "r" settles it on Bravo,
  // row Z3.
  QTest::keyClicks(f.CmbSearch[1], "br");
  ASSERT_TRUE(f.ListView1->currentItem());
  EXPECT_EQ(f.ListView1->currentItem()->text(0), "Z3");
  f.CmbSearch[1]->setEditText("zz");  // no match: the selection stays
  EXPECT_EQ(f.ListView1->currentItem()->text(0), "Z3");
  // Busqueda answers with a row position counted from 1: "be" finds Beta in the second row, and an
  // empty text gives the first.
  EXPECT_EQ(f.Busqueda(1, "be"), 2);
  EXPECT_EQ(f.Busqueda(0, ""), 1);
  // Letters typed in the list go to the current search box.
  f.CmbSearch[1]->setFocus();
  // The focus given to box 1 makes it the current search box. It is emptied so that the letter
  // typed in the list is its whole text, which arrives as a capital B.
  f.CmbSearch[1]->setEditText("");
  f.ListView1->setFocus();
  QTest::keyClicks(f.ListView1, "b");
  EXPECT_EQ(f.CmbSearch[f.IndiceBusqueda()]->currentText(), "B");
  // Header clicks flip one direction for the whole list.
  f.ListView1->header()->sectionClicked(0);
  // The rows were loaded ascending, so the first click turns them to descending. The next click is
  // on another column and yields ascending, because the direction belongs to the list and not to
  // each column.
  EXPECT_EQ(Textos(f.ListView1), (QStringList{"Z3", "Z2", "Z1"}));
  f.ListView1->header()->sectionClicked(1);
  EXPECT_EQ(Textos(f.ListView1, 1), (QStringList{"Alfa", "Beta", "Bravo"}));
}

TEST_F(Dialogo, AnchosGuardadosSeLeenYSeGraban) {
  {
    // The table has two lines that differ in letter case and in widths. The load has to end with
    // those of the second, 1800 and 2400.
    QFile w(carpeta_ + "consultaslen.tvr");
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write("\"OTRA\",\"100|\"\r\n\"ta_ccosto\",\"1500|2000|\"\r\n\"TA_CCOSTO\",\"1800|2400|\"\r\n\"MAS\",\"1|\"\r\n");
  }
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO";
  f.Cargar();
  EXPECT_EQ(f.AnchosTwips(), (QList<int>{1800, 2400}));
  // Widths are kept in twips at 15 to the pixel, so 100 pixels is written as 1500. The second
  // column is left alone and keeps its 2400.
  f.ListView1->setColumnWidth(0, 100);
  f.GrabarCfg = true;
  f.Descargar();
  QFile r(carpeta_ + "consultaslen.tvr");
  ASSERT_TRUE(r.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(r.readAll());
  // Saving drops both earlier lines of the table, whatever their case, and adds a single new one
  // at the end. The lines of other tables stay in their order.
  EXPECT_EQ(texto, "\"OTRA\",\"100|\"\r\n\"MAS\",\"1|\"\r\n\"TA_CCOSTO\",\"1500|2400|\"\r\n");
  EXPECT_FALSE(QFile::exists(carpeta_ + "CONSULTASLEN.AUX"));
  r.close();
  // A line with fewer widths than columns sets the first ones and ends the reading.
  {
    QFile w(carpeta_ + "consultaslen.tvr");
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write("\"TA_CCOSTO\",\"900|\"\r\n\"TA_CCOSTO\",\"3000|3000|\"\r\n");
  }
  Lib_FrmCons3 g;
  g.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO";
  g.Cargar();
  EXPECT_EQ(g.AnchosTwips()[0], 900);
  // The short line stopped the reading, so the 3000 of the following line is not applied and the
  // second column keeps its default, the width of 60 letters X turned into twips.
  EXPECT_EQ(g.AnchosTwips()[1], g.fontMetrics().horizontalAdvance(QString(60, 'X')) * 15);
}

TEST_F(Dialogo, AnchosDeColumnaPorTipo) {
  Ejecutar("CREATE TABLE T_ANCHOS (TEXTO VARCHAR(200), MONTO MONEY)");
  Lib_FrmCons3 f;
  f.SQL = "SELECT TEXTO, MONTO FROM T_ANCHOS";
  f.Cargar();
  const QFontMetrics fm = f.fontMetrics();
  // A text column of 200 characters is given the width of 60 letters X, not of its declared
  // length, and a MONEY column that of 12.
  EXPECT_EQ(f.ListView1->columnWidth(0), fm.horizontalAdvance(QString(60, 'X')));
  EXPECT_EQ(f.ListView1->columnWidth(1), fm.horizontalAdvance(QString(12, 'X')));
  Lib_FrmCons3 g;
  // A default value of "@10" widens the text column by 10 letters, from 60 to 70.
  g.ValoresDefault = "@10";
  g.SQL = "SELECT TEXTO, MONTO FROM T_ANCHOS";
  g.Cargar();
  EXPECT_EQ(g.ListView1->columnWidth(0), fm.horizontalAdvance(QString(70, 'X')));
}

TEST_F(Dialogo, NuevoLanzaElMantenimientoDeLaTabla) {
  QStringList lanzado;
  // The launcher is replaced by one that records its two arguments, so the click on the button
  // starts no program.
  Lib_FrmCons3::SetLanzador([&](const QString& o, const QString& p) { lanzado << o << p; });
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO FROM TA_CCOSTO";
  f.Cargar();
  QTest::mouseClick(f.CmdNuevo, Qt::LeftButton);
  // The second argument is the table's name taken from the SELECT, with no need for the caller to
  // set it.
  EXPECT_EQ(lanzado, (QStringList{"SHELL:V_TA_TABLAS", "TA_CCOSTO"}));
}

TEST_F(Dialogo, FaltanteDeStockConApostrofe) {
  Ejecutar("CREATE TABLE MA_ARTICULOS (idarticulo VARCHAR(10), Descripcion VARCHAR(40), PUNTOPEDIDO MONEY, Stock MONEY)");
  Ejecutar("INSERT INTO MA_ARTICULOS VALUES ('A1','Llave 1/2''', 10, 3)");
  Lib_FrmCons3 f;
  f.MuestraStock = "si";
  // A stock of 3 against a reorder point of 10 is level 3, so this colour is the one used. The
  // number keeps red in its low byte, which makes 255 pure red.
  f.StkNivel3 = Variant(QString("255"));
  f.SQL = "SELECT idarticulo, Descripcion, PUNTOPEDIDO, Stock FROM MA_ARTICULOS";
  f.Cargar();
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 1);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
  f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
  // The answer has to be queued before the call, because the question is asked and answered inside
  // it.
  mensajes_.answers.enqueue(vb::Yes);
  f.InformarFaltante();
  EXPECT_EQ(mensajes_.shown.last().title, "Atención!");
  EXPECT_EQ(mensajes_.LastText(), "Desea informar el articulo A1 Llave 1/2'\r\ncomo un faltante de stock?");
  const auto filas = AppFixture::Filas(carpeta_ + "VELMAR.db", "SELECT IdArticulo, Descripcion FROM V_MV_FALTANTES");
  ASSERT_EQ(filas.size(), 1);
  // The code is stored right-aligned in 25 characters: 23 blanks and the two of "A1".
  EXPECT_EQ(filas[0][0], QString(23, ' ') + "A1");
  EXPECT_EQ(filas[0][1], "Llave 1/2'");

  // A report the database refuses is said, not passed over as made.
  Ejecutar("CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_FALTANTES BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  const auto mostrados = mensajes_.shown.size();
  mensajes_.answers.enqueue(vb::Yes);
  f.InformarFaltante();
  // Two messages are added: the question, answered Yes, and then the database's refusal.
  ASSERT_EQ(mensajes_.shown.size(), mostrados + 2);
  EXPECT_TRUE(mensajes_.LastText().contains("rechazado")) << mensajes_.LastText().toStdString();
  // The one row is that of the first report; the refused one left nothing behind.
  EXPECT_EQ(AppFixture::Filas(carpeta_ + "VELMAR.db", "SELECT IdArticulo FROM V_MV_FALTANTES").size(), 1);
}

TEST_F(Dialogo, MenuYCheckOpciones) {
  // The presenter stands in for the user: it gets the loaded dialog, picks the second row and
  // accepts, and the menu call then returns that row's text.
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& f) {
    EXPECT_TRUE(f.CmdNueva->isHidden());
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
    f.CmdAceptar_Click();
  });
  auto& c = gConsulta();
  EXPECT_EQ(c.MenuOpciones("Elija", {"Uno", "Dos", "Tres"}), "Dos");
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& f) {
    QStringList filas;
    for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i)
      filas << f.ListView1->topLevelItem(i)->text(0) + (f.ListView1->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
    // The first character of each option is its initial mark, 1 checked and 0 unchecked, and is
    // taken off the text shown.
    EXPECT_EQ(filas, (QStringList{"Efectivo+", "Cheques-", "Tarjetas+"}));
    f.CmdAceptar_Click();
  });
  c.CheckOpciones("Medios", {"1Efectivo", "0Cheques", "1Tarjetas"});
  ASSERT_TRUE(c.Valores.has_value());
  EXPECT_EQ(*c.Valores, (QStringList{"Efectivo", "Tarjetas"}));
  EXPECT_EQ(c.ConsultaDesdeArchivo("Archivo", carpeta_ + "no.txt"), "");
  EXPECT_EQ(mensajes_.LastText(), "No existe el archivo " + carpeta_ + "no.txt que desea consultar consulta ");
}

TEST_F(Dialogo, ArbolCuelgaCadaCodigoDeSuPrefijoMasLargo) {
  Ejecutar("INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('1','a'),('11','b'),('111','c'),('12','d'),('2','e')");
  Lib_FrmCons3Tree t;
  t.SQL = "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION";
  t.CheckBoxes = true;
  t.CampoDevuelto = "IDPOSICION";
  t.Cargar();
  // A node's key is the letter A followed by its code, and the root's key is A alone, so a parent
  // of "A" means the code hangs from the root.
  auto padre = [&](const char* c) { return Lib_FrmCons3Tree::ClaveNodo(t.Nodo(QString("A") + c)->parent()); };
  EXPECT_EQ(padre("1"), "A");
  EXPECT_EQ(padre("11"), "A1");
  EXPECT_EQ(padre("111"), "A11");
  EXPECT_EQ(padre("12"), "A1");
  EXPECT_EQ(padre("2"), "A");
  t.Nodo("A1")->setCheckState(0, Qt::Checked);  // the subtree follows
  EXPECT_EQ(t.Nodo("A111")->checkState(0), Qt::Checked);
  t.CmdAceptar_Click();
  ASSERT_TRUE(t.Valores.has_value());
  // Checking 1 marks its whole branch, so the node itself and its three descendants are returned
  // in tree order, without the A of their keys. Code 2 is on another branch and stays out.
  EXPECT_EQ(*t.Valores, (QStringList{"1", "11", "111", "12"}));
  // F5 narrows the statement with a contains-condition, what is typed bound to it.
  Lib_FrmCons3Tree u;
  u.SQL = "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION";
  u.Cargar();
  QTest::keyClicks(u.CmbSearch_0, "d'");
  QTest::keyClick(u.CmbSearch_0, Qt::Key_F5);
  EXPECT_EQ(u.SQL, "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES where Descripcion like ? ESCAPE '\\' ORDER BY IDPOSICION");
  // No description contains d followed by an apostrophe, so the root is the one node left. The
  // apostrophe also shows that the typed text does not break the statement.
  EXPECT_EQ(u.Nodos().size(), 1);
}

// Rows in any order: a code hangs under the longest code already shown that begins
// it, letter case ignored; a missing level is skipped, a later shorter code does not
// move the codes already hung.
TEST_F(Dialogo, ArbolEnCualquierOrdenYConNivelesFaltantes) {
  // Each row gives a code and the key of its expected parent. 1101 arrives before 11, so it hangs
  // under 1 and stays there, while 1102 arrives after 11 and hangs under it. x12 goes under X1,
  // longer than x. X comes after x and, being equal but for case, hangs under it.
  const struct {
    const char* codigo;
    const char* padre;
  } filas[] = {
      {"111", "A"},     {"1", "A"},      {"1101", "A1"}, {"11", "A1"},  {"1102", "A11"}, {"X1", "A"},
      {"x", "A"},       {"x12", "AX1"},  {"X", "Ax"},    {"X15", "AX1"}, {"xa", "Ax"},    {"2", "A"},
  };
  QStringList selects;
  // One SELECT per code, joined without an ORDER BY, lets the rows reach the tree in the order
  // written above.
  for (const auto& f : filas) selects << QStringLiteral("SELECT '%1', 'd%1'").arg(QLatin1String(f.codigo));
  Lib_FrmCons3Tree t;
  t.SQL = selects.join(" UNION ALL ");
  t.Cargar();
  // The extra node is the root.
  ASSERT_EQ(t.Nodos().size(), std::size(filas) + 1);
  for (const auto& f : filas) {
    QTreeWidgetItem* nodo = t.Nodo(QString("A") + f.codigo);
    ASSERT_TRUE(nodo) << f.codigo;
    EXPECT_EQ(Lib_FrmCons3Tree::ClaveNodo(nodo->parent()), f.padre) << f.codigo;
    EXPECT_EQ(nodo->text(0), QString("%1 - d%1").arg(f.codigo));
  }
  EXPECT_FALSE(t.Nodo("A3"));
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(Dialogo, ArbolDeFamilias) {
  Ejecutar("INSERT INTO TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('01','Uno'),('0101','Uno uno'),('02','Dos')");
  Lib_FrmCons3Tree t;
  t.SQL = "select * from V_TA_FAMILIAS";
  t.Cargar();
  ASSERT_TRUE(t.Nodo("A0101"));
  EXPECT_EQ(Lib_FrmCons3Tree::ClaveNodo(t.Nodo("A0101")->parent()), "A01");
  t.CampoDevuelto = "IDFAMILIA";
  // The node's key is A0101, but accepting hands back the IDFAMILIA value without the leading A.
  t.TreeV->setCurrentItem(t.Nodo("A0101"));
  t.CmdAceptar_Click();
  EXPECT_EQ(t.ValorDevuelto.ToString(), "0101");
}

// The chosen family's row refused by the database, the box answered Anular or Omitir:
// no value is handed back and the tree stays open (its result still not given); the
// user accepts again once the read goes through.
TEST_F(Dialogo, UnaLecturaRehusadaAlAceptarNoDevuelveNada) {
  Ejecutar("INSERT INTO TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('01','Uno'),('0101','Uno uno')");
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    Lib_FrmCons3Tree t;
    t.SQL = "select * from V_TA_FAMILIAS";
    t.Cargar();
    t.CampoDevuelto = "IDFAMILIA";
    // A value set beforehand tells a result left untouched from one that was cleared.
    t.ValorDevuelto = QString("antes");
    t.TreeV->setCurrentItem(t.Nodo("A0101"));
    bool rehusar = true;
    // The observer is set after the load, so the refusal meets the read made on accepting and not
    // the one that fills the tree.
    gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
      if (!rehusar || !sentencia.contains(QLatin1String("IDFAMILIA"), Qt::CaseInsensitive)) return;
      RehusarSentencia(QStringLiteral("lectura rehusada"));
    });
    mensajes_.shown.clear();
    // Several equal answers are queued in case the refusal is asked about more than once. Those
    // left over are cleared before the second accept.
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(respuesta);
    t.CmdAceptar_Click();
    rehusar = false;
    mensajes_.answers.clear();
    ASSERT_FALSE(mensajes_.shown.isEmpty());
    EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("lectura rehusada"));
    EXPECT_EQ(t.ValorDevuelto.ToString(), "antes");
    EXPECT_EQ(t.result(), 0);
    t.CmdAceptar_Click();
    // The observer holds a reference to a variable of this pass of the loop, so it has to be
    // removed before the pass ends.
    gDB().gCnn.SetStatementObserver({});
    EXPECT_EQ(t.ValorDevuelto.ToString(), "0101");
    EXPECT_EQ(t.result(), static_cast<int>(QDialog::Accepted));
  }
}

// The tree hangs each family under its relative whatever order the engine gives the
// rows in: here the families come children first.
TEST_F(Dialogo, ArbolDeFamiliasEnCualquierOrden) {
  Ejecutar("INSERT INTO TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('01','Uno'),('0101','Uno uno'),"
           "('010101','Uno uno uno'),('02','Dos'),('0201','Dos uno')");
  // The hook takes the place of the usual one, so it still has to pass each statement through
  // Ruta. It then reverses the family order, and 0201 arrives before 02, and 010101 before 0101
  // and 01.
  gDB().gCnn.SetStatementHook([](const QString& s) {
    QString r = gDB().Ruta(s);
    if (r.endsWith(QLatin1String("ORDER BY IdFamilia"))) r += QLatin1String(" DESC");
    return r;
  });
  Lib_FrmCons3Tree t;
  t.SQL = "select * from V_TA_FAMILIAS";
  t.Cargar();
  // The usual hook is put back once the tree is loaded, so later statements run in their own
  // order.
  gDB().gCnn.SetStatementHook([](const QString& s) { return gDB().Ruta(s); });
  const struct {
    const char* codigo;
    const char* padre;
  } casos[] = {{"01", "A"}, {"0101", "A01"}, {"010101", "A0101"}, {"02", "A"}, {"0201", "A02"}};
  for (const auto& c : casos) {
    QTreeWidgetItem* nodo = t.Nodo(QString("A") + c.codigo);
    ASSERT_TRUE(nodo) << c.codigo;
    EXPECT_EQ(Lib_FrmCons3Tree::ClaveNodo(nodo->parent()), c.padre) << c.codigo;
  }
  // The parents arriving after their children must not raise any message to the user either.
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

}  // namespace
