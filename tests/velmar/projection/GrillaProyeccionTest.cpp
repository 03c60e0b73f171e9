// Test kind: screen
// Typing amounts into the projection grid and the totals that follow; the grid's
// layout helpers.
#include "PantallaProyeccionFixture.h"

using namespace GrillaProyeccion;

namespace {

// Three months and the Total column; one group of two subgroups:
//   0 header | 1 blank | 2 Saldo Inicial | 3 blank | 4 group | 5, 6 subgroups | 7 blank | 8 Saldo Final
class PantallaProyeccionGrilla : public PantallaProyeccionFixture {
 protected:
  // The base set-up must run first, because the grid pointer is taken from the screen it prepares.
  // The grid is then resized and filled by hand, so each test starts from the same nine rows and
  // five columns, whatever an earlier test typed.
  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    Escribir(0, "NUEVA");
    g_ = Grilla();
    g_->setColumnCount(5);
    g_->setRowCount(9);
    const QStringList encabezados = {"", "01/2026", "02/2026", "03/2026", "Total"};
    for (int c = 0; c < 5; ++c) SetTextMatrix(g_, 0, c, encabezados[c]);
    SetTextMatrix(g_, 2, 0, "Saldo Inicial");
    SetTextMatrix(g_, 4, 0, "01 - Ingresos (+)");
    SetTextMatrix(g_, 5, 0, "01 - Ventas");
    SetTextMatrix(g_, 6, 0, "02 - Cobranzas");
    SetTextMatrix(g_, 8, 0, "Saldo Final ");
    // Marking is what later closes these cells to typing. The opening balance row is marked too,
    // yet its first month (2, 1) still accepts an amount, the one exception among the marked
    // cells.
    for (int r : {2, 4, 8}) Marcar_Fila(g_, r, ColorMarca());
    Marcar_Columna(g_, 4, ColorMarca());
    // The amounts go in as plain text without grouping. That lets the tests tell a copied text
    // ("1000") from one the screen has formatted ("1.150").
    SetTextMatrix(g_, 2, 1, "1000");
    SetTextMatrix(g_, 5, 1, "100");
    SetTextMatrix(g_, 5, 2, "200");
    SetTextMatrix(g_, 6, 1, "50");
    SetTextMatrix(g_, 6, 3, "30");
    // Nothing has been totalled so far; this call fills the Total column, the later opening
    // balances and the closing row that the tests compare against.
    frm_->Calcular_Totales(1);
  }

  QString T(int r, int c) { return TextMatrix(g_, r, c); }

  // Types a character on the grid's cell (opening the editor), then the rest into the
  // editor, then the final key.
  void Teclear(int r, int c, const QString& texto, Qt::Key fin = Qt::Key_Return) {
    // The first character must go to the grid and the others to the editor, since it is the grid's
    // key press that opens the editor. The ASSERT leaves only this helper when it fails; the
    // calling test carries on.
    g_->setCurrentCell(r, c);
    QTest::keyClicks(g_, texto.left(1));
    ASSERT_FALSE(frm_->TxtEdit->isHidden()) << r << "," << c;
    QTest::keyClicks(frm_->TxtEdit, texto.mid(1));
    QTest::keyClick(frm_->TxtEdit, fin);
  }

  // Borrowed from the screen and set again in each SetUp; nothing here deletes it.
  QTableWidget* g_ = nullptr;
};

}  // namespace

// Each closing balance is the opening one plus the column's amounts, and becomes the next month's
// opening: 1000 + 100 + 50 = 1150, then + 200 = 1350, then + 30 = 1380. The Total column takes the
// first opening balance, not a sum of the three: 1000 + 300 + 80 = 1380.
TEST_F(PantallaProyeccionGrilla, TotalesYSaldosSiguenALasCeldas) {
  EXPECT_EQ(T(5, 4), "300");
  EXPECT_EQ(T(6, 4), "80");
  EXPECT_EQ(T(8, 1), "1.150");
  EXPECT_EQ(T(2, 2), "1.150");
  EXPECT_EQ(T(8, 2), "1.350");
  EXPECT_EQ(T(2, 3), "1.350");
  EXPECT_EQ(T(8, 3), "1.380");
  // The first opening balance is copied to the Total column as it stands, so it shows no thousands
  // point, unlike the computed cells.
  EXPECT_EQ(T(2, 4), "1000");
  EXPECT_EQ(T(8, 4), "1.380");
  EXPECT_EQ(T(2, 1), "1000");
}

TEST_F(PantallaProyeccionGrilla, ConfirmarUnImporteRecalculaDesdeSuColumna) {
  Teclear(5, 2, "1234,6");
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  // 1234.6 is shown as 1235, and the totals count the rounded figure: 100 + 1235 = 1335 for the
  // row, 1150 + 1235 = 2385 for the month, then + 30 = 2415.
  EXPECT_EQ(T(5, 2), "1.235");
  EXPECT_EQ(T(5, 4), "1.335");
  EXPECT_EQ(T(8, 1), "1.150");  // earlier columns keep their figures
  EXPECT_EQ(T(2, 2), "1.150");
  EXPECT_EQ(T(8, 2), "2.385");
  EXPECT_EQ(T(2, 3), "2.385");
  EXPECT_EQ(T(8, 3), "2.415");
  EXPECT_EQ(T(2, 4), "1000");
  EXPECT_EQ(T(8, 4), "2.415");
  // Enter moves one cell right.
  EXPECT_EQ(g_->currentRow(), 5);
  EXPECT_EQ(g_->currentColumn(), 3);
}

// Raising the first opening balance by 1000 carries through each later month: 2000 + 150 = 2150,
// and the last closing balance goes from 1380 to 2380. A committed amount is formatted, hence
// "2.000" where the set-up text was "1000".
TEST_F(PantallaProyeccionGrilla, ElPrimerSaldoInicialEsEditable) {
  Teclear(2, 1, "2000");
  EXPECT_EQ(T(2, 1), "2.000");
  EXPECT_EQ(T(2, 4), "2.000");
  EXPECT_EQ(T(8, 1), "2.150");
  EXPECT_EQ(T(2, 2), "2.150");
  EXPECT_EQ(T(8, 3), "2.380");
  EXPECT_EQ(T(8, 4), "2.380");
}

// Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4, and -2.5 gives -2. A
// zero is shown as an empty cell.
TEST_F(PantallaProyeccionGrilla, ConfirmarRedondeaAlPar) {
  const struct {
    const char* tecleado;
    const char* celda;
  } casos[] = {{"2,5", "2"}, {"3,5", "4"}, {"-2,5", "-2"}, {"0", ""}, {"1234567", "1.234.567"}};
  for (const auto& c : casos) {
    Teclear(6, 2, c.tecleado);
    EXPECT_EQ(T(6, 2), QString::fromUtf8(c.celda)) << c.tecleado;
  }
}

TEST_F(PantallaProyeccionGrilla, UnEditorVacioConfirmaUnaCeldaVacia) {
  g_->setCurrentCell(5, 1);
  QTest::keyClick(g_, Qt::Key_Space);
  ASSERT_FALSE(frm_->TxtEdit->isHidden());
  // Clearing the editor and pressing Enter is a valid commit, not a refusal: the cell counts as
  // zero, leaving 200 in the row and 1000 + 50 = 1050 in the month.
  frm_->TxtEdit->clear();
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  EXPECT_EQ(T(5, 1), "");
  EXPECT_EQ(T(5, 4), "200");
  EXPECT_EQ(T(8, 1), "1.050");
}

TEST_F(PantallaProyeccionGrilla, EspacioYDobleClicAbrenElEditorConElTextoDeLaCelda) {
  g_->setCurrentCell(5, 1);
  QTest::keyClick(g_, Qt::Key_Space);
  ASSERT_FALSE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(frm_->TxtEdit->text(), "100");
  EXPECT_EQ(frm_->TxtEdit->selectedText(), "100");  // typing replaces the old text
  // Escape closes the first edit without a commit, so the double click below starts with no editor
  // open.
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Escape);

  const QRect celda = g_->visualRect(g_->model()->index(6, 1));
  QTest::mouseClick(g_->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
  EXPECT_EQ(g_->currentRow(), 6);
  QTest::mouseDClick(g_->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
  ASSERT_FALSE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(frm_->TxtEdit->text(), "50");
  EXPECT_EQ(frm_->TxtEdit->selectedText(), "50");
  QTest::keyClicks(frm_->TxtEdit, "75");
  EXPECT_EQ(frm_->TxtEdit->text(), "75");
  EXPECT_EQ(frm_->ColumnaEditada(), 1);
}

TEST_F(PantallaProyeccionGrilla, EscribirAbreElEditorConEseCaracter) {
  g_->setCurrentCell(5, 1);
  QTest::keyClicks(g_, "7");
  ASSERT_FALSE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(frm_->TxtEdit->text(), "7");
  // The cursor must sit after the opening character; at position 0 the next keys would land in
  // front of it.
  EXPECT_EQ(frm_->TxtEdit->cursorPosition(), 1);
  // The editor lies over the cell.
  const QRect celda = g_->visualRect(g_->model()->index(5, 1));
  EXPECT_EQ(frm_->TxtEdit->geometry().size(), celda.size());
  // The editor and the grid's viewport have different parents, so both corners are mapped to the
  // form before they are compared.
  EXPECT_EQ(frm_->TxtEdit->mapTo(frm_.get(), QPoint(0, 0)), g_->viewport()->mapTo(frm_.get(), celda.topLeft()));
}

TEST_F(PantallaProyeccionGrilla, CeldasMarcadasDeRotuloYDeFilaVaciaNoAbrenElEditor) {
  // In order: group row, closing row, Total column, a later opening balance and its total, the two
  // blank rows, the header, and two labels. A blank row is refused though it carries no mark.
  const struct {
    int r, c;
  } celdas[] = {{4, 1}, {8, 1}, {5, 4}, {2, 2}, {2, 4}, {1, 1}, {3, 2}, {0, 1}, {5, 0}, {4, 0}};
  for (const auto& x : celdas) {
    g_->setCurrentCell(x.r, x.c);
    QTest::keyClicks(g_, "7");
    EXPECT_TRUE(frm_->TxtEdit->isHidden()) << x.r << "," << x.c;
  }
}

TEST_F(PantallaProyeccionGrilla, LosSeparadoresDeMilesPasanUnSeparadorDecimalYLasLetrasSeDescartan) {
  g_->setCurrentCell(5, 1);
  QTest::keyClicks(g_, "1");
  // The point passes as grouping, the first comma as the decimal mark; the second comma, the x and
  // the plus are dropped as they are typed. What remains is 1.234,56.
  QTest::keyClicks(frm_->TxtEdit, ".234,5,6x+");
  EXPECT_EQ(frm_->TxtEdit->text(), "1.234,56");
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Backspace);
  EXPECT_EQ(frm_->TxtEdit->text(), "1.234,5");
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  // After the backspace the amount is 1234.5, a half, which goes to the even 1234.
  EXPECT_EQ(T(5, 1), "1.234");
}

// What the grid shows can be typed back and means the same, under a decimal comma and
// under a decimal point.
TEST_F(PantallaProyeccionGrilla, LosImportesEscritosVanYVuelvenEnAmbasConfiguracionesRegionales) {
  const struct {
    QChar decimal, miles;
    const char* tecleado;
    const char* celda;
  } casos[] = {
      {',', '.', "900.000", "900.000"},     {',', '.', "1.500,50", "1.500"},  {',', '.', "1234,6", "1.235"},
      {',', '.', "-1.728.562", "-1.728.562"}, {',', '.', "2,5", "2"},         {'.', ',', "900,000", "900,000"},
      {'.', ',', "1,500.50", "1,500"},      {'.', ',', "1234.6", "1,235"},    {'.', ',', "-1,728,562", "-1,728,562"},
      {'.', ',', "3.5", "4"},
  };
  for (const auto& c : casos) {
    vbrt::SetRegionalSeparators(c.decimal, c.miles);
    // Totals are kept as display text, so they are written again under the new separators before
    // the case reads them.
    frm_->Calcular_Totales(1);
    Teclear(6, 2, c.tecleado);
    EXPECT_EQ(T(6, 2), c.celda) << c.tecleado;
    // The shown text, opened and committed unchanged, keeps its value.
    g_->setCurrentCell(6, 2);
    // Space opens the editor on the shown text, so Enter commits that text rather than the amount
    // first typed. "1.500,50" has become "1.500" by then and must read as 1500, not as one and a
    // half.
    QTest::keyClick(g_, Qt::Key_Space);
    QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
    EXPECT_EQ(T(6, 2), c.celda) << c.tecleado;
    // Typed again over the selection, it is the same amount.
    g_->setCurrentCell(6, 2);
    QTest::keyClick(g_, Qt::Key_Space);
    QTest::keyClicks(frm_->TxtEdit, c.celda);
    QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
    EXPECT_EQ(T(6, 2), c.celda) << c.tecleado;
    // Row 6 also holds 50 and 30, so its total is always the typed cell plus 80, for instance
    // 900.000 giving 900.080.
    EXPECT_EQ(LeerImporte(T(6, 4)), LeerImporte(c.celda) + Currency::FromInt(80)) << c.tecleado;
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// An opening letter does reach the editor, unlike letters typed into an open one, so "a" is
// refused at the commit. "1,500" under a decimal comma could be 1.5 or a grouped 1500, and is
// refused with its own reason instead of being guessed.
TEST_F(PantallaProyeccionGrilla, UnTextoQueNoEsImporteSeRechazaYLaCeldaConservaSuValor) {
  const struct {
    const char* tecleado;
    const char* motivo;
  } casos[] = {{"a", "no es un número válido"},     {"-", "no es un número válido"},
               {"1.5.0", "no es un número válido"}, {"1,2.5", "no es un número válido"},
               {"1,500", "puede leerse de dos maneras"}};  // never one and a half silently
  for (const auto& c : casos) {
    const char* tecleado = c.tecleado;
    // Emptied for each case, so that the count of one below belongs to this refusal alone.
    mensajes_.shown.clear();
    Teclear(6, 1, tecleado);
    EXPECT_TRUE(frm_->TxtEdit->isHidden());
    EXPECT_EQ(T(6, 1), "50") << tecleado;
    EXPECT_EQ(T(6, 4), "80") << tecleado;
    ASSERT_EQ(mensajes_.shown.size(), 1) << tecleado;
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
    EXPECT_TRUE(mensajes_.shown[0].text.contains(QString::fromUtf8(c.motivo))) << mensajes_.shown[0].text.toStdString();
    // The refusal names the cell by its row and its month.
    EXPECT_EQ(mensajes_.shown[0].campo, TextMatrix(g_, 6, 0).trimmed() + ", " + TextMatrix(g_, 0, 1).trimmed());
    // The cursor stays on the refused cell, to be typed again.
    EXPECT_EQ(g_->currentRow(), 6) << tecleado;
    EXPECT_EQ(g_->currentColumn(), 1) << tecleado;
  }
  // Whichever key asked for the commit.
  for (const Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up}) {
    // On a good amount Down and Up would leave for row 7 or 5; a refusal has to cancel that move
    // as well.
    Teclear(6, 2, "1-2", tecla);
    EXPECT_EQ(g_->currentRow(), 6);
    EXPECT_EQ(g_->currentColumn(), 2);
  }
}

TEST_F(PantallaProyeccionGrilla, LosTotalesSumanLasUnidadesEnterasQueMuestranLasCeldas) {
  // Varied amounts keep their fractions, shown and counted in whole units: the totals
  // then add up to what the eye adds up, never a unit apart.
  auto importe = [](const char* texto) {
    bool ok = false;
    const Currency c = Currency::Parse(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return c;
  };
  // SetImporte writes the amount directly, without the editor, so the cells hold fractions while
  // showing whole units.
  SetImporte(g_, 2, 1, importe("1000.6"));
  SetImporte(g_, 5, 1, importe("0.6"));
  SetImporte(g_, 5, 2, importe("0.6"));
  SetImporte(g_, 5, 3, importe("0.6"));
  SetImporte(g_, 6, 1, importe("2160701.6"));
  SetImporte(g_, 6, 2, importe("-2.5"));
  SetImporte(g_, 6, 3, importe("1.4"));
  frm_->Calcular_Totales(1);
  auto visto = [&](int r, int c) { return LeerImporte(T(r, c)); };
  EXPECT_EQ(T(5, 1), "1");
  // Three cells of 0.6 each show 1, so the row total is 3. Adding first and rounding afterwards
  // would give 1.8 and show 2.
  EXPECT_EQ(T(5, 4), "3");
  // Blank and group rows take part in the loops too; their empty text reads as zero and leaves the
  // sums unchanged.
  for (int r = 3; r <= 7; ++r) {
    Currency suma;
    for (int c = 1; c <= 3; ++c) suma += visto(r, c);
    EXPECT_EQ(visto(r, 4), suma) << "fila " << r;
  }
  for (int c = 1; c <= 4; ++c) {
    Currency saldo = visto(2, c);
    for (int r = 3; r <= 7; ++r) saldo += visto(r, c);
    EXPECT_EQ(visto(8, c), saldo) << "columna " << c;
    if (c <= 2) {
      EXPECT_EQ(T(2, c + 1), T(8, c)) << "columna " << c;
    }
  }
  // The last month's closing balance and the Total column's agree.
  EXPECT_EQ(T(8, 3), T(8, 4));
}

TEST_F(PantallaProyeccionGrilla, EscapeNoTocaLaCeldaNiLosTotales) {
  Teclear(5, 1, "999", Qt::Key_Escape);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(T(5, 1), "100");
  EXPECT_EQ(T(5, 4), "300");
  EXPECT_EQ(T(8, 4), "1.380");
  // A later move of the current cell commits nothing.
  g_->setCurrentCell(6, 2);
  // The closed editor must not remember its pending 999, or this move would commit it to the cell
  // left behind.
  EXPECT_EQ(T(5, 1), "100");
}

// Enter steps onto the Total column even though that cell cannot be edited. The month closes at
// 1350 + 10 + 30 = 1390.
TEST_F(PantallaProyeccionGrilla, EnterEnElUltimoPeriodoPasaALaColumnaTotal) {
  Teclear(5, 3, "10");
  EXPECT_EQ(T(5, 3), "10");
  EXPECT_EQ(g_->currentColumn(), 4);
  EXPECT_EQ(g_->currentRow(), 5);
  EXPECT_EQ(T(8, 3), "1.390");
}

// The move ignores whether the target can be edited: Down from row 6 lands on the blank row 7, and
// Up from row 5 on the marked group row 4.
TEST_F(PantallaProyeccionGrilla, ArribaYAbajoConfirmanYMuevenUnaFila) {
  Teclear(6, 2, "40", Qt::Key_Down);
  EXPECT_EQ(T(6, 2), "40");
  EXPECT_EQ(g_->currentRow(), 7);
  EXPECT_EQ(T(8, 2), "1.390");
  Teclear(5, 2, "5", Qt::Key_Up);
  EXPECT_EQ(T(5, 2), "5");
  EXPECT_EQ(g_->currentRow(), 4);
}

// The commit has to go to the cell where the edit began, not to the new current one: 4 lands in
// (5, 1), (6, 3) keeps its 30, and the month closes at 1000 + 4 + 50 = 1054.
TEST_F(PantallaProyeccionGrilla, MoverLaCeldaActualConfirmaEnLaCeldaEditada) {
  g_->setCurrentCell(5, 1);
  QTest::keyClicks(g_, "4");
  g_->setCurrentCell(6, 3);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(T(5, 1), "4");
  EXPECT_EQ(T(6, 3), "30");
  EXPECT_EQ(T(8, 1), "1.054");
}

// Starting from column 0 refreshes only the Total column's opening balance. The closing 1150 and
// the row total 300 are left over from the set-up, despite the new 500 and 7.
TEST_F(PantallaProyeccionGrilla, TotalesDesdeLaColumnaCeroSoloCopianElPrimerSaldoInicial) {
  SetTextMatrix(g_, 2, 1, "500");
  SetTextMatrix(g_, 5, 1, "7");
  frm_->Calcular_Totales(0);
  EXPECT_EQ(T(2, 4), "500");
  EXPECT_EQ(T(8, 1), "1.150");
  EXPECT_EQ(T(5, 4), "300");
}

TEST_F(PantallaProyeccionGrilla, ImportesTodosVaciosDanTotalesVacios) {
  // Row 8 is left out of the clearing on purpose of the check: its old balances are still there,
  // and the recalculation itself must blank them instead of writing "0".
  for (int r = 1; r < 8; ++r)
    for (int c = 1; c < 5; ++c) SetTextMatrix(g_, r, c, "");
  frm_->Calcular_Totales(1);
  for (int c = 1; c < 5; ++c) {
    EXPECT_EQ(T(8, c), "") << c;
    EXPECT_EQ(T(5, c == 4 ? 4 : 4), "");
    if (c >= 2) { EXPECT_EQ(T(2, c), "") << c; }
  }
}

// The comparison ignores case and outer blanks on both sides, as the stored "Saldo Final " ends in
// one. The opening balance sits in row 2, above the first row searched, so its name is not found.
TEST_F(PantallaProyeccionGrilla, ExisteNombreBuscaDesdeLaFilaTres) {
  EXPECT_TRUE(frm_->Existe_Nombre("saldo final"));
  EXPECT_TRUE(frm_->Existe_Nombre(" 01 - VENTAS "));
  EXPECT_FALSE(frm_->Existe_Nombre("Saldo Inicial"));
  EXPECT_FALSE(frm_->Existe_Nombre("03 - Otro"));
}

// A reset drops the open edit and shrinks the grid to its header row, so the edited cell no longer
// exists when the editor closes.
TEST_F(PantallaProyeccionGrilla, UnReinicioDescartaUnaEdicionAbierta) {
  g_->setCurrentCell(5, 1);
  QTest::keyClicks(g_, "4");
  frm_->MsFlex_Inicializa();
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(g_->rowCount(), 1);
  EXPECT_EQ(TextMatrix(g_, 0, 1), "Periodo 1");
}

// --- Layout helpers ---------------------------------------------------------------------------

TEST(PantallaProyeccionLayout, AmountFormat) {
  // These tests run without the screen fixture, so the separators are set here rather than
  // inherited.
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  const struct {
    const char* importe;
    // Rounding comes before the test for zero and before grouping: 0.4 becomes 0 and shows
    // nothing, and 999.5 becomes 1000 and gains its point.
    const char* texto;
  } casos[] = {{"1234567", "1.234.567"}, {"-1234", "-1.234"}, {"0", ""}, {"0.4", ""}, {"2.5", "2"},
               {"3.5", "4"}, {"-2.5", "-2"}, {"999.5", "1.000"}};
  for (const auto& c : casos)
    EXPECT_EQ(FormatoImporte(Currency::FromText(c.importe)), QString::fromUtf8(c.texto)) << c.importe;
  EXPECT_EQ(LeerImporte("1.235"), Currency::FromInt(1235));
  EXPECT_EQ(LeerImporte(""), Currency());
  EXPECT_EQ(LeerImporte("-1.234.567"), Currency::FromInt(-1234567));
}

TEST(PantallaProyeccionLayout, MarcarPintaLaFilaOLaColumnaBajoElEncabezado) {
  QTableWidget g;
  MsFlex_Inicializa(&g);
  EXPECT_EQ(g.columnCount(), 14);
  EXPECT_EQ(g.rowCount(), 1);
  // With only the header row there is nothing below to paint, and the header itself must stay
  // unmarked.
  Marcar_Columna(&g, 13, ColorMarca());
  for (int c = 0; c < 14; ++c) EXPECT_FALSE(Marcada(&g, 0, c));

  g.setRowCount(3);
  Marcar_Columna(&g, 13, ColorMarca());
  // Column marking begins at row 2, so the blank row under the header stays plain.
  EXPECT_FALSE(Marcada(&g, 1, 13));
  EXPECT_TRUE(Marcada(&g, 2, 13));
  // Marking also moves the current cell, to the last one painted. Code that marks while the user
  // is on a cell has to put the position back itself.
  EXPECT_EQ(g.currentRow(), 2);
  EXPECT_EQ(g.currentColumn(), 13);

  Marcar_Fila(&g, 1, ColorMarca());
  for (int c = 0; c < 14; ++c) EXPECT_TRUE(Marcada(&g, 1, c)) << c;
  EXPECT_EQ(g.currentRow(), 1);
  EXPECT_EQ(g.currentColumn(), 13);
  EXPECT_FALSE(Marcada(&g, 0, 5));
}

TEST_F(PantallaProyeccionGrilla, DesplazarMientrasSeEditaConfirmaYMueveALaDerecha) {
  // Such wide columns force a horizontal scroll range. Starting at 0 then makes the jump to the
  // maximum a real change, since a scroll bar reports nothing when its value stays the same.
  for (int c = 0; c < 5; ++c) g_->setColumnWidth(c, 2000);
  QApplication::processEvents();  // the scroll range follows the layout
  g_->horizontalScrollBar()->setValue(0);
  g_->setCurrentCell(5, 1);
  QTest::keyClicks(g_, "8");
  ASSERT_FALSE(frm_->TxtEdit->isHidden());
  ASSERT_GT(g_->horizontalScrollBar()->maximum(), 0);
  g_->horizontalScrollBar()->setValue(g_->horizontalScrollBar()->maximum());
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(T(5, 1), "8");
  EXPECT_EQ(g_->currentColumn(), 2);
  // The scroll commits like Enter: 8 replaces 100, so the total is 1000 + 208 + 80 = 1288, and the
  // current cell moves one to the right.
  EXPECT_EQ(T(8, 4), "1.288");
}

TEST(ImportesAlmacenados, CadaAgrupamientoQueEscribeUnaConfiguracionRegionalSeRelee) {
  // Older saves wrote the grid's display text, grouped as the workstation's regional
  // setting grouped it: a point, a comma, an apostrophe or right single quote
  // (Switzerland), a blank, a no-break or narrow no-break space (France, Scandinavia),
  // or pairs after the thousands (India).
  const struct {
    const char* guardado;
    const char* importe;
  } casos[] = {
      {"2’160’702", "2160702"},           {"2'160'702", "2160702"},         {"2 160 702", "2160702"},
      {"2\u00a0160\u00a0702", "2160702"}, {"2\u202f160\u202f702", "2160702"}, {"21,60,702", "2160702"},
      {"-2 500", "-2500"},                {"\u22122’500", "-2500"},         {"2 160 702,5", "2160702.5"},
      {"1’234.5", "1234.5"},              {"2.160.702", "2160702"},         {"2,160,702", "2160702"},
      {"1357,4", "1357.4"},               {"845660", "845660"},
  };
  // The separators are told apart by the digits around them: "2,160,702" has whole groups and is
  // 2160702, while "1357,4" has a single digit after its comma and is 1357.4. The typographic
  // minus counts as a sign.
  for (const auto& c : casos) {
    const std::optional<Currency> leido = LeerImporteAlmacenado(QString::fromUtf8(c.guardado));
    ASSERT_TRUE(leido.has_value()) << c.guardado;
    EXPECT_EQ(leido->ToString(), QString::fromLatin1(c.importe)) << c.guardado;
  }
  // What no setting writes is no amount: never a number read from part of it.
  for (const char* texto : {"2 16 702", "2’160 702", "2x160", "2’1607’02", "1 234 5", "Total", ""})
    EXPECT_FALSE(LeerImporteAlmacenado(QString::fromUtf8(texto)).has_value()) << texto;
}
