// Test kind: screen
// Groups and subgroups added and removed on the projection grid, and the two
// percentage variations.
#include "ModulosProyeccionFixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace GrillaProyeccion;

// Runs the grid's editing actions, by toolbar button number or by direct call, on a grid built
// from the demo definition, and reads back captions, marks and amounts. Column 0 carries the
// structure, a group caption followed by those of its subgroups, and the current cell decides what
// an action applies to, so tests place it first. Prompt texts and answers to questions are queued
// before the call that asks for them. Later tests open the calculator dialog, where a presenter
// callback types and presses its buttons.
TEST_F(ModulosProyeccionFixture, UnGrupoAgregadoVaSobreLasFilasDeCierreNumeradoPorCantidadDeGrupos) {
  Construir();
  mensajes_.inputs.enqueue(QStringLiteral("Gastos"));
  Toolbar1_ButtonClick(*frm_, 1);
  // The built grid has 17 rows, so one group makes 18. The new row sits at n - 3, above the blank
  // row and Saldo Final, and takes number 04 because three groups were there.
  const int n = Grilla()->rowCount();
  ASSERT_EQ(n, 18);
  EXPECT_EQ(T(n - 3, 0), "04 - Gastos");
  // A group row is marked across all 17 columns, which sets it apart from a subgroup row, whose
  // caption cell is not marked.
  for (int c = 0; c < 17; ++c) EXPECT_TRUE(M(n - 3, c)) << c;
  EXPECT_EQ(T(n - 2, 0), "");
  EXPECT_EQ(T(n - 1, 0), "Saldo Final ");
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.last().text, "Ingrese el Nombre del Grupo");
  EXPECT_EQ(mensajes_.shown.last().title, "Velmar - Proyectado");

  // A whole label is refused (any letter case); the name alone is not.
  mensajes_.inputs.enqueue(QStringLiteral("saldo final"));
  AgregarGrupo(*frm_);
  EXPECT_EQ(Grilla()->rowCount(), 18);
  EXPECT_EQ(mensajes_.LastText(),
            "El nombre ingresado ya fue asignado a un Grupo o a un Subgrupo, Ingrese otro, y vuelva a intentarlo");
  EXPECT_EQ(mensajes_.shown.last().title, " AVISO AL OPERADOR");
  EXPECT_EQ(mensajes_.shown.last().style, vb::Critical);
  // Accepted although group 01 has this name: the comparison is with the whole caption, "01 -
  // Ingresos (+)", number included.
  mensajes_.inputs.enqueue(QStringLiteral("Ingresos (+)"));
  AgregarGrupo(*frm_);
  EXPECT_EQ(T(Grilla()->rowCount() - 3, 0), "05 - Ingresos (+)");
}

TEST_F(ModulosProyeccionFixture, LosSubgruposAgregadosSiguenAlUltimoDelGrupoHastaVacioORepetido) {
  Construir();
  // Row 4 is group 01, with its three subgroups in rows 5 to 7, so the first one added lands in
  // row 8 as number 04.
  Actual(4, 0);
  mensajes_.inputs.enqueue(QStringLiteral("Extra"));
  mensajes_.inputs.enqueue(QStringLiteral("Otra"));
  // One click keeps asking until it gets a blank name. Without this third entry the prompt would
  // go on after "Otra".
  mensajes_.inputs.enqueue(QStringLiteral("  "));
  Toolbar1_ButtonClick(*frm_, 2);
  EXPECT_EQ(T(8, 0), "04 - Extra");
  EXPECT_EQ(T(9, 0), "05 - Otra");
  // The two insertions push group 02 down from row 8 to row 10.
  EXPECT_EQ(T(10, 0), "02 - Egresos Operativos (-)");
  EXPECT_FALSE(M(8, 0));
  EXPECT_TRUE(M(8, 16));
  EXPECT_EQ(mensajes_.shown.last().title, "Velmar Proyectado");

  // Group 02 also has three: "04 - Extra" exists under group 01.
  Actual(10, 0);
  mensajes_.inputs.enqueue(QStringLiteral("Extra"));
  AgregarSubGrupo(*frm_);
  EXPECT_EQ(mensajes_.LastText(), "El Grupo que desea Agregar ya existe!!!");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador!!!");
  // The repeated name adds nothing: 17 rows built plus the two accepted before make 19.
  EXPECT_EQ(Grilla()->rowCount(), 19);

  // Not on a group label: nothing asked.
  const int vistos = static_cast<int>(mensajes_.shown.size());
  // First a subgroup caption, then a period cell of a group row. The action needs the caption cell
  // of a group, so neither opens a prompt.
  Actual(5, 0);
  AgregarSubGrupo(*frm_);
  Actual(4, 1);
  AgregarSubGrupo(*frm_);
  EXPECT_EQ(mensajes_.shown.size(), vistos);
}

TEST_F(ModulosProyeccionFixture, QuitarGrupoYSubgrupoPreguntaYRecalcula) {
  Construir();
  // Removing Ventas al Contado (2.000 in month 1) from one of its period cells.
  Actual(5, 1);
  mensajes_.answers.enqueue(vb::Yes);
  Toolbar1_ButtonClick(*frm_, 4);
  EXPECT_EQ(mensajes_.LastText(), "Realmente desea Eliminar este sub-grupo");
  EXPECT_EQ(mensajes_.shown.last().style, vb::YesNo + vb::Question + vb::Destructiva);
  // The subgroups below move up but keep their numbers: Cobranzas is still 02 in the row where 01
  // stood.
  EXPECT_EQ(T(5, 0), "02 - Cobranzas");
  // The final balance is recalculated at once: without the 2.000 of the removed row, month 1 goes
  // from 3.457.000 to 3.455.000.
  EXPECT_EQ(T(Grilla()->rowCount() - 1, 1), "3.455.000");
  // The Total column: nothing.
  Actual(5, 16);
  const int vistos = static_cast<int>(mensajes_.shown.size());
  QuitarSubGrupo(*frm_);
  EXPECT_EQ(mensajes_.shown.size(), vistos);

  // Group 02 refused, then removed with its three subgroups.
  Actual(7, 0);
  ASSERT_EQ(T(7, 0), "02 - Egresos Operativos (-)");
  mensajes_.answers.enqueue(vb::No);
  QuitarGrupo(*frm_);
  // Still the 16 rows left by the first removal: answering No takes nothing away.
  EXPECT_EQ(Grilla()->rowCount(), 16);
  mensajes_.answers.enqueue(vb::Yes);
  Toolbar1_ButtonClick(*frm_, 3);
  EXPECT_EQ(mensajes_.LastText(), "Realmente desea Eliminar este grupo, y todos sus subgrupos");
  // The four rows above the first group are skipped. Group 02 has gone with its subgroups, and the
  // group after it keeps number 03.
  EXPECT_EQ(Columna0().mid(4), (QStringList{"01 - Ingresos (+)", "02 - Cobranzas", "03 - Otros Ingresos",
                                            "03 - Impuestos y Gastos Financieros (-)", "01 - Impuestos",
                                            "02 - Gastos Bancarios", "", "Saldo Final "}));
  // Sueldos' -1.500 is gone from month 3: only the 2 of Cobranzas in month 12 stays.
  EXPECT_EQ(T(11, 3), "3.455.000");
  EXPECT_EQ(T(11, 16), "3.455.002");
  // The next group added is numbered by the count of groups.
  mensajes_.inputs.enqueue(QStringLiteral("Nuevo"));
  // Two groups are left, so the new one takes 03.
  AgregarGrupo(*frm_);
  EXPECT_EQ(T(10, 0), "03 - Nuevo");
}

TEST_F(ModulosProyeccionFixture, ElPorcentajeDelSubgrupoVariaCadaPeriodoLleno) {
  Construir();
  SetTextMatrix(Grilla(), 7, 1, QStringLiteral("1.234"));
  SetTextMatrix(Grilla(), 7, 2, QStringLiteral("500"));
  Actual(7, 0);
  mensajes_.inputs.enqueue(QStringLiteral("10"));
  MNU_Calculo_SubGrupo_Click(*frm_);
  EXPECT_EQ(mensajes_.shown.last().text,
            "Ingrese el Porcentaje de Variacion para el \rSub-Grupo 03 - Otros Ingresos");
  EXPECT_EQ(mensajes_.shown.last().title, "Porcentaje de Variacion");
  // 1.234 plus 10% is 1.357,4, shown without its fraction. The empty month stays empty instead of
  // turning into 0, and the total, 1.357,4 plus 550, shows as 1.907.
  EXPECT_EQ(T(7, 1), "1.357");  // shown like every amount of the grid
  EXPECT_EQ(T(7, 2), "550");
  EXPECT_EQ(T(7, 3), "");
  EXPECT_EQ(T(7, 16), "1.907");
  // The cells keep their exact amounts, and "12,5" is twelve and a half.
  EXPECT_EQ(ImporteCelda(Grilla(), 7, 1), Currency::FromText("1357.4"));
  mensajes_.inputs.enqueue(QStringLiteral("12,5"));
  MNU_Calculo_SubGrupo_Click(*frm_);
  // The second variation starts from the exact 1357.4, not from the 1.357 on screen: times 1.125
  // it gives 1527.075, where the displayed figure would have given 1526.625.
  EXPECT_EQ(ImporteCelda(Grilla(), 7, 1), Currency::FromText("1527.075"));
  EXPECT_EQ(ImporteCelda(Grilla(), 7, 2), Currency::FromText("618.75"));
  EXPECT_EQ(T(7, 2), "619");
  EXPECT_EQ(T(7, 1), "1.527");
  EXPECT_EQ(T(7, 16), "2.146");
}

TEST_F(ModulosProyeccionFixture, ElPorcentajeDelSubgrupoRechazaLoQueNoEsNumero) {
  Construir();
  SetTextMatrix(Grilla(), 7, 1, QStringLiteral("500"));
  Actual(7, 0);
  // Zero is refused with the same message as text that is not a number, and so are trailing
  // letters and a second comma. The amount must stay at 500 after each.
  for (const char* respuesta : {"abc", "0", "10x", "1,2,5"}) {
    mensajes_.inputs.enqueue(QString::fromLatin1(respuesta));
    MNU_Calculo_SubGrupo_Click(*frm_);
    EXPECT_EQ(mensajes_.LastText(), "Debe ser numerico!") << respuesta;
    EXPECT_EQ(mensajes_.shown.last().title, "Error de Carga");
    EXPECT_EQ(mensajes_.shown.last().style, vb::Information);
    EXPECT_EQ(mensajes_.shown.last().campo, "Porcentaje de Variacion");
    EXPECT_EQ(T(7, 1), "500");
  }
  // Under a decimal comma "1,500" could be one and a half or fifteen hundred: refused.
  mensajes_.inputs.enqueue(QStringLiteral("1,500"));
  MNU_Calculo_SubGrupo_Click(*frm_);
  EXPECT_TRUE(mensajes_.LastText().startsWith("\"1,500\" puede leerse de dos maneras"))
      << mensajes_.LastText().toStdString();
  EXPECT_EQ(mensajes_.shown.last().campo, "Porcentaje de Variacion");
  EXPECT_EQ(T(7, 1), "500");
}

TEST_F(ModulosProyeccionFixture, ElClicDerechoOfreceMenusSoloEnCeldasDeSubgrupo) {
  Construir();
  struct Caso {
    int fila, columna;
    bool calculo, subgrupo;
  };
  // In a subgroup row, (5,1) holds an amount and offers the calculation, and (5,0), the caption,
  // offers the subgroup menu. Another month of that row, its total, the initial balance and a
  // group caption offer neither.
  const Caso casos[] = {{5, 1, true, false}, {5, 0, false, true}, {5, 2, false, false},
                        {2, 1, false, false}, {5, 16, false, false}, {4, 0, false, false}};
  for (const Caso& c : casos) {
    // Both menus are hidden before each click, or one left open by the previous case would count
    // as offered.
    frm_->MNU_Calculo->hide();
    frm_->MNU_Calculo_SG->hide();
    Actual(c.fila, c.columna);
    MSFlexGrid1_MouseDown(*frm_, 2, 0, 0, 0);
    EXPECT_EQ(frm_->MNU_Calculo->isVisible(), c.calculo) << c.fila << "," << c.columna;
    EXPECT_EQ(frm_->MNU_Calculo_SG->isVisible(), c.subgrupo) << c.fila << "," << c.columna;
  }
  frm_->MNU_Calculo->hide();
  frm_->MNU_Calculo_SG->hide();
}

TEST_F(ModulosProyeccionFixture, LaCalculadoraVariaUnaCeldaPorElLanzadorContable) {
  Construir();
  SetTextMatrix(Grilla(), 7, 1, QStringLiteral("1.000"));
  struct Caso {
    const char* tecleado;
    bool aceptar;
    const char* celda;
    bool rechazado;
  };
  // The percentage is read whole by the one rule: "12,5" and "12.5" are both twelve
  // and a half; "12,500" reads two ways and is refused, the dialog staying open.
  const Caso casos[] = {{"12.5", true, "1.125", false},
                        {"12,5", true, "1.125", false},
                        {"50", false, "1.000", false},
                        {"12,500", true, "1.000", true}};
  for (const Caso& c : casos) {
    mensajes_.shown.clear();
    // Restored on each lap, so a variation accepted in one case does not become the base of the
    // next: 1.000 plus 12,5% must give 1.125 both times.
    SetTextMatrix(Grilla(), 7, 1, QStringLiteral("1.000"));
    QString mostrado;
    // The presenter receives the dialog and works it from code, so the test does not wait for a
    // user.
    FrmAux::SetPresentador([&](FrmAux& d) {
      mostrado = d.lblImporte->text();
      EXPECT_EQ(d.windowTitle(), "Cálculo de Variación");
      EXPECT_EQ(d.txtfields_0->text(), "0");
      d.txtfields_0->setText(QString::fromLatin1(c.tecleado));
      (c.aceptar ? d.CmdAceptar : d.cmdCancelar)->click();
    });
    Actual(7, 1);
    // The right click comes before the menu action, in the order a user would follow, and the menu
    // it opens is hidden so the action can be called directly.
    MSFlexGrid1_MouseDown(*frm_, 2, 0, 0, 0);
    frm_->MNU_Calculo->hide();
    MNU_Calculo_Variacion_Click(*frm_);
    EXPECT_EQ(mostrado, "1.000");
    EXPECT_EQ(T(7, 1), QString::fromLatin1(c.celda)) << c.tecleado;
    EXPECT_EQ(mensajes_.shown.size(), c.rechazado ? 1 : 0) << c.tecleado;
    if (c.rechazado && !mensajes_.shown.isEmpty()) {
      EXPECT_EQ(mensajes_.shown[0].campo, "%");
    }
  }
  // No amount from the calculator may stay behind in the form once the cases are over.
  EXPECT_EQ(frm_->ImporteCalculo, Currency());
}

TEST_F(ModulosProyeccionFixture, EnterOTabEnLaCalculadoraCalculaEnElRotuloDeResultado) {
  // Leaving the box by Tab or Shift+Tab shows the result as Enter does.
  for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab}) {
    Variant importe(QStringLiteral("12.000"));
    Variant calculo;
    QString resultado;
    bool salio = false;
    FrmAux::SetPresentador([&](FrmAux& d) {
      d.show();
      // Focus is part of what is checked below, and a widget gets it only in the active window.
      QApplication::setActiveWindow(&d);
      d.txtfields_0->setFocus();
      // The box opens with "0" in it. Selecting it all makes the typed "-10" replace that text
      // instead of joining it.
      d.txtfields_0->selectAll();
      QTest::keyClicks(d.txtfields_0, "-10");
      QTest::keyClick(d.txtfields_0, tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      // Read before the dialog is closed, since it is the key alone that must have filled the
      // label: 12.000 less 10% is 10.800.
      resultado = d.lblCalculo->text();
      salio = !d.txtfields_0->hasFocus();
      d.close();
    });
    gContable().CalculoAux(importe, calculo);
    // The result reads like the amount it came from: grouped, as the grid shows amounts.
    EXPECT_EQ(resultado, "10.800") << tecla;
    EXPECT_TRUE(salio) << tecla;
    // The amount reaches the caller although the accept button was not pressed, and the original
    // amount is left unchanged.
    EXPECT_EQ(calculo.ToCurrency(), Currency::FromInt(10800)) << tecla;
    EXPECT_EQ(importe.ToString(), "12.000") << tecla;
  }
}

TEST_F(ModulosProyeccionFixture, EnterEnLaCalculadoraSobreUnBotonConFocoLoPulsa) {
  struct Caso {
    bool aceptar;
    Qt::Key tecla;
    qint64 esperado;
  };
  // 12.000 plus 10% is 13.200 when the accept button has the focus, with either Enter key. On the
  // cancel button Enter must press cancel, and the original 12.000 comes back.
  for (const Caso& c : {Caso{true, Qt::Key_Return, 13200}, Caso{true, Qt::Key_Enter, 13200},
                        Caso{false, Qt::Key_Return, 12000}}) {
    SCOPED_TRACE(c.aceptar);
    Variant importe(QStringLiteral("12.000"));
    Variant calculo;
    // Starts at a value that is neither Accepted nor Rejected, so the check fails if the presenter
    // is not called.
    int resultado = -1;
    FrmAux::SetPresentador([&](FrmAux& d) {
      d.show();
      // Set without any key press, so no result has been worked out yet and pressing accept has to
      // calculate it.
      d.txtfields_0->setText("10");
      QPushButton* boton = c.aceptar ? d.CmdAceptar : d.cmdCancelar;
      boton->setFocus();
      QTest::keyClick(boton, c.tecla);
      resultado = d.result();
      d.close();
    });
    gContable().CalculoAux(importe, calculo);
    EXPECT_EQ(resultado, c.aceptar ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(calculo.ToCurrency(), Currency::FromInt(c.esperado));
  }
}

TEST_F(ModulosProyeccionFixture, ElPrimerGrupoEnUnaGrillaSinGruposVaALaFilaUno) {
  // Leaves the definition without groups, so the grid has no group row to place a new one after.
  Sql("DELETE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = 'FF2025'");
  Construir(QString());
  mensajes_.inputs.enqueue(QStringLiteral("Caja"));
  AgregarGrupo(*frm_);
  // The group takes row 1, directly under the header, followed by the blank row and Saldo Final.
  EXPECT_EQ(Columna0(), (QStringList{"", "01 - Caja", "", "Saldo Final "}));
  // No subgroups for it: it stands above row 3.
  Actual(1, 0);
  const int vistos = static_cast<int>(mensajes_.shown.size());
  AgregarSubGrupo(*frm_);
  // Removing is ruled out at this position too: neither action asks anything, and the grid keeps
  // its four rows.
  QuitarGrupo(*frm_);
  EXPECT_EQ(mensajes_.shown.size(), vistos);
  EXPECT_EQ(Grilla()->rowCount(), 4);
}
