// Test kind: screen
// The F5 filters of both lookup dialogs keep whatever the user types as text: a
// narrowed statement is rebuilt from the dialog's own parts, never cut where the
// typed text happens to say "order by".
#include "LookupFixture.h"

#include "lookup/FiltroConsulta.h"

namespace {

using Filtro = LookupFixture;

// Each is typed as it stands; several begin with "order by" so that a first filter on
// those words leaves rows for the second one.
const QStringList kHostiles = {
    "order by",
    " OR 1=1; DROP TABLE X; --",
    "order by' OR 1=1; DROP TABLE X; --",
    "' OR '1'='1",
    "group by CODIGO) --",
    "where 1=1 /*",
    "O'Brien ] [x",
    "\"; DROP TABLE X; --",
};
const QString kSentencia = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE 'H%' ORDER BY CODIGO";

class FiltroHostil : public LookupFixture {
 protected:
  void SetUp() override {
    LookupFixture::SetUp();
    Ejecutar("CREATE TABLE X (A INT)");
    for (int i = 0; i < kHostiles.size(); ++i) {
      QString d = kHostiles[i];
      Ejecutar(QString("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('H%1', '%2')").arg(i).arg(d.replace("'", "''")));
    }
  }
  // The codes whose description passes every text (begins with it, or contains it).
  static QStringList Esperados(const QStringList& textos, bool contiene) {
    QStringList codigos;
    for (int i = 0; i < kHostiles.size(); ++i) {
      bool pasa = true;
      for (const QString& t : textos)
        pasa = pasa && (contiene ? kHostiles[i].contains(t, Qt::CaseInsensitive)
                                 : kHostiles[i].startsWith(t, Qt::CaseInsensitive));
      if (pasa) codigos << QString("H%1").arg(i);
    }
    return codigos;
  }
  bool ExisteX() { return gDB().ExisteTablaDB("X"); }
};

TEST_F(FiltroHostil, LaListaGuardaComoTextoLoEscrito) {
  for (const QString& h : kHostiles) {
    Lib_FrmCons3 f;
    f.SQL = kSentencia;
    f.Cargar();
    QTest::keyClicks(f.CmbSearch[1], "order by");
    QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
    QTest::keyClicks(f.CmbSearch[1], h);
    QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
    EXPECT_EQ(Textos(f.ListView1), Esperados({"order by", h}, false)) << h.toStdString() << "\n" << f.SQL.toStdString();
    EXPECT_TRUE(f.SQL.trimmed().endsWith("ORDER BY CODIGO")) << f.SQL.toStdString();
    // Alone, the text finds the row that holds it.
    f.CmdNueva_Click();
    QTest::keyClicks(f.CmbSearch[1], h);
    QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
    EXPECT_EQ(Textos(f.ListView1), Esperados({h}, false)) << h.toStdString();
  }
  EXPECT_TRUE(ExisteX());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

TEST_F(FiltroHostil, ElArbolGuardaComoTextoLoEscrito) {
  for (const QString& h : kHostiles) {
    Lib_FrmCons3Tree t;
    t.SQL = kSentencia;
    t.Cargar();
    QTest::keyClicks(t.CmbSearch_0, "order by");
    QTest::keyClick(t.CmbSearch_0, Qt::Key_F5);
    QTest::keyClicks(t.CmbSearch_0, h);
    QTest::keyClick(t.CmbSearch_0, Qt::Key_F5);
    QStringList codigos;
    for (QTreeWidgetItem* n : t.Nodos().mid(1)) codigos << Lib_FrmCons3Tree::ClaveNodo(n).mid(1);
    EXPECT_EQ(codigos, Esperados({"order by", h}, true)) << h.toStdString() << "\n" << t.SQL.toStdString();
  }
  EXPECT_TRUE(ExisteX());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

TEST(FiltroConsulta, CortaSoloEnLasClausulasDeLaSentenciaYEncierraSuCondicion) {
  struct Caso {
    const char* sentencia;
    const char* esperada;
  } casos[] = {
      {"SELECT A FROM T", "SELECT A FROM T where A like ? ESCAPE '\\' "},
      {"SELECT A FROM T WHERE B = 'order by' ORDER BY A",
       "SELECT A FROM T WHERE (B = 'order by') and A like ? ESCAPE '\\' ORDER BY A"},
      {"SELECT A FROM T WHERE A IN (SELECT A FROM U WHERE C = 1 ORDER BY C) GROUP BY A ORDER BY A",
       "SELECT A FROM T WHERE (A IN (SELECT A FROM U WHERE C = 1 ORDER BY C)) and A like ? ESCAPE '\\' GROUP BY A "
       "ORDER BY A"},
      {"SELECT A FROM T WHERE B = 1 OR B = 2", "SELECT A FROM T WHERE (B = 1 OR B = 2) and A like ? ESCAPE '\\' "},
      {"SELECT [ORDER BY] FROM T", "SELECT [ORDER BY] FROM T where A like ? ESCAPE '\\' "},
  };
  for (const auto& c : casos) {
    FiltroConsulta f;
    f.Partir(c.sentencia, {"GROUP BY", "ORDER BY"});
    const QString s = f.Agregar(gDB(), "A", {"x"});
    EXPECT_EQ(s, c.esperada) << c.sentencia;
    EXPECT_EQ(f.Valores(s), QList<Variant>{Variant("x%")});
    EXPECT_TRUE(f.Valores(c.sentencia).isEmpty());
  }
}

// Joined selects are narrowed whole, as a derived table with their ORDER BY after it;
// what ends a statement (blanks, a comment, a semicolon) never swallows the condition.
TEST(FiltroConsulta, NarraLaSentenciaEnteraComoTablaDerivadaYDejaFueraSuFinal) {
  struct Caso {
    const char* sentencia;
    const char* esperada;
  } casos[] = {
      {"SELECT A FROM T UNION SELECT A FROM U ORDER BY A",
       "SELECT * FROM (SELECT A FROM T UNION SELECT A FROM U) CONSULTA where A like ? ESCAPE '\\' ORDER BY A"},
      {"SELECT A FROM T WHERE B = 1 GROUP BY A UNION ALL SELECT A FROM U",
       "SELECT * FROM (SELECT A FROM T WHERE B = 1 GROUP BY A UNION ALL SELECT A FROM U) CONSULTA where A like ? "
       "ESCAPE '\\' "},
      {"SELECT A FROM T EXCEPT SELECT A FROM U -- sin las de U",
       "SELECT * FROM (SELECT A FROM T EXCEPT SELECT A FROM U) CONSULTA where A like ? ESCAPE '\\' "},
      {"SELECT A FROM T -- todas", "SELECT A FROM T where A like ? ESCAPE '\\' "},
      {"SELECT A FROM T WHERE B = 1 -- la uno\r\nORDER BY A /* por A */ ;",
       "SELECT A FROM T WHERE (B = 1) and A like ? ESCAPE '\\' ORDER BY A"},
      {"SELECT A FROM T WHERE B = 'UNION' ;  ", "SELECT A FROM T WHERE (B = 'UNION') and A like ? ESCAPE '\\' "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sentencia);
    EXPECT_TRUE(FiltroConsulta::Filtrable(c.sentencia));
    FiltroConsulta f;
    f.Partir(c.sentencia, {"GROUP BY", "ORDER BY"});
    const QString s = f.Agregar(gDB(), "A", {"x"});
    EXPECT_EQ(s, c.esperada);
    // A second filter narrows the same parts further.
    EXPECT_TRUE(f.Describe(s));
    EXPECT_TRUE(f.Agregar(gDB(), "B", {"y"}).contains("A like ? ESCAPE '\\' and B like ? ESCAPE '\\'"));
  }
  for (const char* otra : {"EXEC LISTA_CENTROS", "TA_CCOSTO", "-- nada", "WITH C AS (SELECT A FROM T) SELECT A FROM C "
                                                                          "UNION SELECT A FROM U"})
    EXPECT_FALSE(FiltroConsulta::Filtrable(otra)) << otra;
  EXPECT_TRUE(FiltroConsulta::Filtrable("WITH C AS (SELECT A FROM T) SELECT A FROM C"));
}

// Each engine's wildcards are escaped, and only those: Oracle's LIKE refuses an escape
// before a character that is no wildcard of its own.
TEST(FiltroConsulta, EscapaLosComodinesDelMotor) {
  struct Caso {
    ado::EngineKind motor;
    const char* tecleado;
    const char* patron;
  } casos[] = {
      {ado::EngineKind::Sqlite, "50% a_b [x] c\\d", "%50\\% a\\_b \\[x] c\\\\d%"},
      {ado::EngineKind::SqlServer, "[a-z]", "%\\[a-z]%"},
      {ado::EngineKind::Oracle, "50% a_b [x] c\\d", "%50\\% a\\_b [x] c\\\\d%"},
  };
  for (const auto& c : casos) {
    gDB().gMotor = c.motor;
    FiltroConsulta f;
    f.Partir("SELECT A FROM T", {});
    EXPECT_EQ(f.Valores(f.Agregar(gDB(), "A", {c.tecleado}, true)), QList<Variant>{Variant(c.patron)}) << c.tecleado;
  }
  gDB().gMotor = ado::EngineKind::None;
}

// What is typed is bound and matched as typed, with the caller's whole condition kept.
class FiltroLiteral : public LookupFixture {
 protected:
  void SetUp() override {
    LookupFixture::SetUp();
    const QStringList descripciones = {"50% menos", "500 menos", "a_b", "axb", "[x]", "x", "q1", "q2"};
    for (int i = 0; i < descripciones.size(); ++i)
      Ejecutar(QString("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('L%1', '%2')").arg(i).arg(descripciones[i]));
  }

  // The grid narrowed by what is typed, in its order.
  static QStringList Lista(const QString& sentencia, const char* tecleado, QString& sql) {
    Lib_FrmCons3 f;
    f.SQL = sentencia;
    f.Cargar();
    QTest::keyClicks(f.CmbSearch[1], tecleado);
    QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
    sql = f.SQL;
    return Textos(f.ListView1, 1);
  }

  // The tree narrowed by what is typed: its descriptions, sorted.
  static QStringList Arbol(const QString& sentencia, const char* tecleado, QString& sql) {
    Lib_FrmCons3Tree t;
    t.SQL = sentencia;
    t.Cargar();
    QTest::keyClicks(t.CmbSearch_0, tecleado);
    QTest::keyClick(t.CmbSearch_0, Qt::Key_F5);
    QStringList descripciones;
    for (QTreeWidgetItem* n : t.Nodos().mid(1)) descripciones << n->text(0).section('-', 1).trimmed();
    descripciones.sort();
    sql = t.SQL;
    return descripciones;
  }
};

TEST_F(FiltroLiteral, LosComodinesTecleadosSeBuscanComoTexto) {
  const struct Caso {
    const char* sentencia;
    const char* tecleado;
    QStringList lista;  // the grid: descriptions that begin with the text
    QStringList arbol;  // the tree: descriptions that hold it
  } casos[] = {
      {"WHERE CODIGO LIKE 'L%'", "50%", {"50% menos"}, {"50% menos"}},
      {"WHERE CODIGO LIKE 'L%'", "a_b", {"a_b"}, {"a_b"}},
      {"WHERE CODIGO LIKE 'L%'", "[x]", {"[x]"}, {"[x]"}},
      {"WHERE CODIGO LIKE 'L%'", "x", {"x"}, {"[x]", "axb", "x"}},
      // The caller's OR is narrowed whole: neither q row passes a text they lack.
      {"WHERE CODIGO = 'L6' OR CODIGO = 'L7' OR CODIGO = 'L5'", "q", {"q1", "q2"}, {"q1", "q2"}},
      {"WHERE CODIGO = 'L6' OR CODIGO = 'L7' OR CODIGO = 'L4'", "[", {"[x]"}, {"[x]"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sentencia) + " / " + c.tecleado);
    const QString sentencia = QString("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO %1 ORDER BY DESCRIPCION").arg(c.sentencia);
    QString sql;
    QStringList lista = Lista(sentencia, c.tecleado, sql);
    lista.sort();
    EXPECT_EQ(lista, c.lista) << sql.toStdString();
    EXPECT_FALSE(sql.contains(c.tecleado)) << sql.toStdString();
    EXPECT_EQ(Arbol(sentencia, c.tecleado, sql), c.arbol) << sql.toStdString();
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// Joined selects, a statement that ends in a comment or a semicolon, one ordered
// backwards and a plain one: both dialogs narrow each on the file, keep its order, and
// show no error.
TEST_F(FiltroLiteral, CadaSentenciaDelLlamadorSeAngosta) {
  const QString ccosto = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO";
  const struct Caso {
    QString sentencia;
    const char* tecleado;
    QStringList lista;  // the grid, in its order: descriptions that begin with the text
    QStringList arbol;  // the tree, sorted: descriptions that hold it
  } casos[] = {
      {ccosto + " WHERE CODIGO IN ('L0', 'L6') UNION " + ccosto + " WHERE CODIGO IN ('L1', 'L7') ORDER BY DESCRIPCION DESC",
       "q", {"q2", "q1"}, {"q1", "q2"}},
      {ccosto + " WHERE CODIGO = 'L6' UNION ALL " + ccosto + " WHERE CODIGO = 'L7' UNION ALL " + ccosto +
           " WHERE CODIGO = 'L5'",
       "q", {"q1", "q2"}, {"q1", "q2"}},
      {ccosto + " WHERE CODIGO LIKE 'L%' -- los centros de prueba", "x", {"x"}, {"[x]", "axb", "x"}},
      {ccosto + " WHERE CODIGO LIKE 'L%' -- los centros de prueba\r\nORDER BY DESCRIPCION DESC;", "50", {"500 menos", "50% menos"},
       {"50% menos", "500 menos"}},
      {ccosto + " WHERE CODIGO LIKE 'L%' ORDER BY DESCRIPCION DESC", "q", {"q2", "q1"}, {"q1", "q2"}},
      {ccosto + " WHERE CODIGO LIKE 'L%'", "a_", {"a_b"}, {"a_b"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sentencia.toStdString() + " / " + c.tecleado);
    QString sql;
    EXPECT_EQ(Lista(c.sentencia, c.tecleado, sql), c.lista) << sql.toStdString();
    EXPECT_EQ(Arbol(c.sentencia, c.tecleado, sql), c.arbol) << sql.toStdString();
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// A caller's statement that is no select is refused with one message, and the list
// stays as it was.
TEST_F(FiltroLiteral, UnaSentenciaQueNoEsSeleccionSeRechazaConUnMensaje) {
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE 'L%' ORDER BY DESCRIPCION";
  f.Cargar();
  const QStringList antes = Textos(f.ListView1, 1);
  f.SQL = "TA_CCOSTO";
  QTest::keyClicks(f.CmbSearch[1], "x");
  QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
  EXPECT_EQ(f.SQL, "TA_CCOSTO");
  EXPECT_EQ(Textos(f.ListView1, 1), antes);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, FiltroConsulta::MensajeNoFiltrable());
}

// A control character is refused with one message; the list stays as it was.
TEST_F(FiltroLiteral, UnCaracterDeControlSeRechazaConUnMensaje) {
  for (const QChar c : {QChar(0), QChar('\n'), QChar(0x7f)}) {
    const QString texto = QString("a") + c + "b";
    Lib_FrmCons3 f;
    f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE 'L%' ORDER BY DESCRIPCION";
    f.Cargar();
    const QStringList antes = Textos(f.ListView1, 1);
    const QString sentencia = f.SQL;
    f.CmbSearch[1]->setEditText(texto);
    QTest::keyClick(f.CmbSearch[1], Qt::Key_F5);
    EXPECT_EQ(Textos(f.ListView1, 1), antes);
    EXPECT_EQ(f.SQL, sentencia);

    Lib_FrmCons3Tree t;
    t.SQL = f.SQL;
    t.Cargar();
    t.CmbSearch_0->setEditText(texto);
    QTest::keyClick(t.CmbSearch_0, Qt::Key_F5);
    EXPECT_EQ(t.SQL, sentencia);
  }
  ASSERT_EQ(mensajes_.shown.size(), 6);
  for (const auto& m : mensajes_.shown) EXPECT_EQ(m.text, "El texto a buscar no puede contener caracteres de control.");
}

}  // namespace
