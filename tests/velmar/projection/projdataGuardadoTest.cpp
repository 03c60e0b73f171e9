// Saved projections: save, reload, replace and delete under a name.
#include "projdataFixture.h"

#include "data/Transaccion.h"
#include "support/TodoONada.h"
#include "velmar/projection/VelmProyectado.h"

using namespace GrillaProyeccion;

namespace {
// What a reload must give back for one cell. It has no equality operator, so the test compares
// field by field and can allow for the few texts that change.
struct Celda {
  QString texto;
  bool marcada;
  bool negrita;
};
// The result is a copy by row and column, so it still holds the old grid after the grid itself is
// reset.
QList<QList<Celda>> Foto(QTableWidget* g) {
  QList<QList<Celda>> f;
  for (int r = 0; r < g->rowCount(); ++r) {
    QList<Celda> fila;
    for (int c = 0; c < g->columnCount(); ++c)
      fila << Celda{TextMatrix(g, r, c), Marcada(g, r, c), CellFontBold(g, r, c)};
    f << fila;
  }
  return f;
}
}  // namespace

class ProjdataGuardado : public ProjdataFixture {
 protected:
  // Saves the grid as it stands under the given name, always as an addition. HayError is cleared
  // first, so its value afterwards belongs to this save alone.
  void Grabar(const QString& nombre) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(QStringLiteral("FF2025"));
    frm_->EsAlta = true;
    frm_->EsModificacion = false;
    frm_->EsBaja = false;
    frm_->HayError = false;
    Actualizar_Datos(*frm_);
  }
  // Counts stored grid rows, not projections: one saved 17-row grid gives 17. The name goes into
  // the SQL text as it is, so a quote in it must be doubled by the caller.
  int Guardadas(const QString& nombre) {
    return Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE NOMBRE = '" + nombre + "'")
        .value(0)
        .value(0)
        .toInt();
  }
};

TEST_F(ProjdataGuardado, SaveAndLoadGiveBackTheGridAsShown) {
  Construir();
  // A figure with decimals, as a percentage variation leaves it.
  SetTextMatrix(Grilla(), 7, 1, QStringLiteral("1357,4"));
  const auto antes = Foto(Grilla());
  Grabar(QStringLiteral("  Proyeccion 2026 "));
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  const auto filas = Filas(archivo_,
                           "SELECT NOMBRE, Codigo_Velm, Periodo_Fin, COLUMNA1, COLUMNA2, COLUMNA17, Grupo "
                           "FROM MA_VELM_PROYECTADO ORDER BY ID");
  // The heading row is stored too. COLUMNA1 is grid column 0, so COLUMNA17 is column 16, the Total
  // after the label and the fifteen months from 01/2026 to 03/2027.
  ASSERT_EQ(filas.size(), 17);
  EXPECT_EQ(filas[0][0], "Proyeccion 2026");
  EXPECT_EQ(filas[0][1], "FF2025");
  EXPECT_EQ(filas[0][2], "03/2027");
  EXPECT_EQ(filas[0][5], "Total");
  EXPECT_EQ(filas[2][3], "Saldo Inicial");
  EXPECT_EQ(filas[2][4], "3455000");
  EXPECT_EQ(filas[16][3], "Saldo Final");
  EXPECT_EQ(filas[5][4], "2.000");
  EXPECT_EQ(filas[7][4], "1357,4");
  // Grupo is 1 on the balance and group rows and 0 on the heading, blank and subgroup rows checked
  // next.
  for (int r : {2, 4, 8, 12, 16}) EXPECT_EQ(filas[r][6].toInt(), 1) << r;
  for (int r : {0, 1, 3, 5, 15}) EXPECT_EQ(filas[r][6].toInt(), 0) << r;

  // The grid and both boxes are emptied so that what is compared below can only have come from the
  // database.
  MsFlex_Inicializa(Grilla());
  Caja(1)->clear();
  Caja(2)->clear();
  AsignaVelmProyectado(*frm_, QStringLiteral("Proyeccion 2026  "));
  EXPECT_EQ(Caja(1)->text(), "FF2025");
  EXPECT_EQ(Caja(2)->text(), "03/2027");
  const auto despues = Foto(Grilla());
  // The sizes must match before the loop, which indexes both snapshots with the bounds of the
  // first.
  ASSERT_EQ(despues.size(), antes.size());
  ASSERT_EQ(despues[0].size(), antes[0].size());
  for (int r = 0; r < antes.size(); ++r)
    for (int c = 0; c < antes[r].size(); ++c) {
      // The stored text is exact, as 1357,4 showed above; the differences allowed here arise when
      // it is loaded.
      QString esperado = antes[r][c].texto;
      if (r == 16 && c == 0) esperado = "Saldo Final";                // labels lose trailing blanks
      if (r == 2 && (c == 1 || c == 16)) esperado = "3.455.000";      // figures come back grouped
      if (r == 7 && c == 1) esperado = "1.357";                        // and whole
      EXPECT_EQ(despues[r][c].texto, esperado) << r << "," << c;
      EXPECT_EQ(despues[r][c].marcada, antes[r][c].marcada) << r << "," << c;
      EXPECT_EQ(despues[r][c].negrita, antes[r][c].negrita) << r << "," << c;
    }
}

TEST_F(ProjdataGuardado, SavingAgainReplacesAndDeleteAsksFirst) {
  Construir();
  Grabar(QStringLiteral("P1"));
  Grabar(QStringLiteral("P2"));
  mensajes_.inputs.enqueue(QStringLiteral("Gastos"));
  // The group takes its name from the queued answer and adds one row, so the next save has 18 rows
  // where the first had 17.
  AgregarGrupo(*frm_);
  frm_->EsAlta = false;
  // The trailing blank must not make a new name. Had the rows been added to the old ones, the
  // count would be 17 + 18 = 35.
  Grabar(QStringLiteral("P1 "));
  EXPECT_EQ(Guardadas("P1"), 18);
  EXPECT_EQ(Guardadas("P2"), 17);

  // No: nothing deleted, the refusal reported through HayError.
  frm_->EsAlta = frm_->EsModificacion = false;
  // The flags are set by hand because Grabar would turn this into an addition. The name box still
  // holds P1 from the last save.
  frm_->EsBaja = true;
  frm_->HayError = false;
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  Actualizar_Datos(*frm_);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¿Realmente desea eliminar este Velmar Proyectado?");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador");
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo + vb::Critical);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Guardadas("P1"), 18);

  frm_->HayError = false;
  mensajes_.answers.enqueue(vb::Yes);
  Actualizar_Datos(*frm_);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_EQ(Guardadas("P1"), 0);
  EXPECT_EQ(Guardadas("P2"), 17);
  // The connection is left outside any transaction on every path.
  EXPECT_NO_THROW(gDB().gCnn.BeginTrans());
  // Closes the transaction that was begun only to prove that none was open.
  gDB().gCnn.RollbackTrans();
}

TEST_F(ProjdataGuardado, NameWithQuoteIsSavedAndFoundAsAValue) {
  Construir();
  Grabar(QStringLiteral("O'Brien"));
  // The quote is doubled only for this query's literal; saving and loading are given the name as
  // typed.
  EXPECT_EQ(Guardadas("O''Brien"), 17);
  MsFlex_Inicializa(Grilla());
  AsignaVelmProyectado(*frm_, QStringLiteral("O'Brien"));
  EXPECT_EQ(Grilla()->rowCount(), 17);
}

TEST_F(ProjdataGuardado, AbandonedSaveOfAGridWiderThanTheTableStoresNothing) {
  Construir(QStringLiteral("12/2030"));  // 60 periods: more columns than the table holds
  // Five years of months, 01/2026 to 12/2030, plus the label and Total columns.
  ASSERT_EQ(Grilla()->columnCount(), 62);
  Grabar(QStringLiteral("ANCHA"));  // the error box's default answer leaves
  // One error box, then the one word that nothing was saved.
  ASSERT_EQ(mensajes_.shown.size(), 2);
  EXPECT_TRUE(mensajes_.shown[0].text.contains("Actualizar_Datos")) << mensajes_.LastText().toStdString();
  EXPECT_EQ(mensajes_.LastText(), Transaccion::TextoNadaGrabado());
  EXPECT_TRUE(frm_->HayError);  // the screen keeps the grid
  EXPECT_EQ(Guardadas("ANCHA"), 0);
  EXPECT_NO_THROW(gDB().gCnn.BeginTrans());
  gDB().gCnn.RollbackTrans();
}

TEST_F(ProjdataGuardado, SavingAgainUnderTheNameIsWholeOrNothingWhateverTheAnswer) {
  // The two columns hold the label and the first month, enough to show the one figure changed in
  // preparar.
  auto filas = [&] {
    QStringList t;
    for (const QStringList& f : Filas(archivo_, "SELECT COLUMNA1, COLUMNA2 FROM MA_VELM_PROYECTADO ORDER BY ID"))
      t << f.join(QLatin1Char('/'));
    return t;
  };
  TodoONada::Grabacion g;
  // Leaves P1 stored with its old figures and the grid holding 999, not yet saved. Emptying the
  // table first lets it run again after any outcome.
  g.preparar = [&] {
    Sql("DELETE FROM MA_VELM_PROYECTADO");
    Construir();
    Grabar(QStringLiteral("P1"));
    SetTextMatrix(Grilla(), 7, 1, QStringLiteral("999"));
  };
  g.grabar = [&] { Grabar(QStringLiteral("P1")); };
  g.filas = filas;
  // The order matters: the old rows are read before the save replaces them, and the new ones
  // after, giving the only two states the table may be left in.
  g.preparar();
  g.anteriores = filas();
  g.grabar();
  g.completas = filas();
  ASSERT_EQ(g.completas.size(), 17);
  // If both states were equal, a save that did nothing could not be told from a complete one.
  ASSERT_NE(g.completas, g.anteriores);
  TodoONada::Comprobar(gDB().gCnn, QStringLiteral("MA_VELM_PROYECTADO"), 5, g, mensajes_);
}
