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

TEST(FiltroConsulta, CortaSoloEnLasClausulasDeLaSentencia) {
  struct Caso {
    const char* sentencia;
    const char* esperada;
  } casos[] = {
      {"SELECT A FROM T", "SELECT A FROM T where A like 'x%' "},
      {"SELECT A FROM T WHERE B = 'order by' ORDER BY A", "SELECT A FROM T WHERE B = 'order by' and A like 'x%' ORDER BY A"},
      {"SELECT A FROM T WHERE A IN (SELECT A FROM U WHERE C = 1 ORDER BY C) GROUP BY A ORDER BY A",
       "SELECT A FROM T WHERE A IN (SELECT A FROM U WHERE C = 1 ORDER BY C) and A like 'x%' GROUP BY A ORDER BY A"},
      {"SELECT [ORDER BY] FROM T", "SELECT [ORDER BY] FROM T where A like 'x%' "},
  };
  for (const auto& c : casos) {
    FiltroConsulta f;
    f.Partir(c.sentencia, {"GROUP BY", "ORDER BY"});
    EXPECT_EQ(f.Agregar("A", "x%"), c.esperada) << c.sentencia;
  }
}

}  // namespace
