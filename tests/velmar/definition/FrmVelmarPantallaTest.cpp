// Test kind: screen
// The definition editor's screen: start-up state, header checks, modes, toolbar,
// tree editing and principal accounts.
#include "velmar/definition/FrmVelmarFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace {

class EditorPantalla : public FrmVelmarFixture {};

TEST_F(EditorPantalla, ArrancaEnConsultaConTodasLasCuentasDisponibles) {
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(frm_->windowTitle(), QStringLiteral("Velmar-Armado Previo"));
  // Browse mode: nothing to save, delete or cancel, while New and Close are on. Entering a code
  // turns this round, as the next test shows.
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaBorrar());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaCancelar());
  EXPECT_TRUE(frm_->UtilTav1->HabilitaNuevo());
  EXPECT_TRUE(frm_->UtilTav1->HabilitaCerrar());
  EXPECT_FALSE(frm_->frmTree->isEnabled());
  EXPECT_EQ(frm_->TreeView1->topLevelItemCount(), 0);
  const int postables = Contar("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO=0 AND DADA_DE_BAJA=0");
  // Keeps the comparison below from passing with an empty chart and an empty list.
  ASSERT_GT(postables, 0);
  EXPECT_EQ(frm_->lstCuentas->count(), postables);
  EXPECT_FALSE(EnLista(frm_->lstCuentas, "1101"));  // title accounts are never offered
  EXPECT_EQ(finales_, 0);
}

TEST_F(EditorPantalla, CodigoNuevoEntraEnEdicionVacioYConservaElCodigo) {
  // Loads an existing definition first, so that the boxes and the tree hold something the new code
  // has to clear.
  Escribir(0, "FF2025");
  ASSERT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  Escribir(0, "NUEVO");
  EXPECT_EQ(Caja(0)->text(), QStringLiteral("NUEVO"));
  // Box 0 is the code, box 1 the name and boxes 2 to 13 the twelve periods.
  for (int i = 1; i <= 13; ++i) EXPECT_TRUE(Caja(i)->text().isEmpty()) << i;
  EXPECT_EQ(frm_->TreeView1->topLevelItemCount(), 0);
  EXPECT_EQ(frm_->LstCuentasPrincipales->count(), 0);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaCerrar());
  EXPECT_TRUE(frm_->frmTree->isEnabled());
  // A new code alone sets neither mode flag, although the form already counts as loaded and can be
  // saved.
  EXPECT_FALSE(frm_->EsAlta());
  EXPECT_FALSE(frm_->EsModificacion());
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  // The name of a new definition gives a tree holding only its root, every time.
  Escribir(1, "Prueba");
  EXPECT_EQ(Arbol(), QStringList{"Velmar - Prueba"});
  // Queues the answers to the group name prompts; an empty answer ends the questions. Root, A and
  // B make the three lines expected below.
  Entradas({"A", "B", ""});
  frm_->CmdAddGrupo_Click();
  ASSERT_EQ(Arbol().size(), 3);
  // Typing the name again, even unchanged, rebuilds the tree of a new definition from its root, so
  // the groups A and B are lost.
  Escribir(1, "Prueba");
  EXPECT_EQ(Arbol(), QStringList{"Velmar - Prueba"});
}

TEST_F(EditorPantalla, CodigoVacioSeRechaza) {
  Escribir(0, "");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("Debe ingresar un código"));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al Operador"));
  EXPECT_EQ(mensajes_.shown[0].style, 48);
  EXPECT_TRUE(frm_->HayError);
  // The form stays in browse mode after the refusal.
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
}

// Fiscal year of the demo company: 01/01/2025 to 31/12/2025.
struct CasoPeriodo {
  const char* nombre;
  QStringList antes;  // periods typed first, from Periodo 1 on
  int caja;           // header box index of the checked period
  const char* texto;
  const char* mensaje;  // "" when accepted
  // Whether the refused box is emptied: so for a period out of sequence or repeated, while a bad
  // format, month or range leaves the text to be corrected. Not read for accepted periods.
  bool blanqueada;
};

class EditorPeriodos : public FrmVelmarFixture, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(EditorPeriodos, CompruebaCadaPeriodo) {
  const CasoPeriodo& caso = GetParam();
  Escribir(0, "NUEVO");
  Escribir(1, "Prueba");
  // The first earlier period goes to box 2, the second to box 3, in the order a user would type
  // them.
  for (int i = 0; i < caso.antes.size(); ++i) Escribir(2 + i, caso.antes[i]);
  // The preparation must raise no message, otherwise the single message counted below might not
  // belong to the checked box.
  ASSERT_TRUE(mensajes_.shown.isEmpty());
  Escribir(caso.caja, QString::fromUtf8(caso.texto));
  if (QByteArray(caso.mensaje).isEmpty()) {
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
    EXPECT_FALSE(frm_->HayError);
    return;
  }
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QString::fromUtf8(caso.mensaje));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al Operador"));
  EXPECT_EQ(mensajes_.shown[0].style, 48);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Caja(caso.caja)->text().isEmpty(), caso.blanqueada) << Caja(caso.caja)->text().toStdString();
}

const char* kValido = "Los datos ingresados no representan un periodo válido";
const char* kRango = "El periodo debe estar del rango de fechas del ejercicio";

// Each case is set up to break one rule. In "despues_del_ejercicio", boxes 2 and 3 hold 11/2025
// and 12/2025, so 01/2026 in box 4 is consecutive and the fiscal year alone can refuse it. In
// "repetido", box 2 is typed again with the 02/2025 that box 3 already holds. In "sin_barra",
// 012025 passes because the slash is put in for the user.
INSTANTIATE_TEST_SUITE_P(
    Casos, EditorPeriodos,
    ::testing::Values(
        CasoPeriodo{"aceptado", {}, 2, "01/2025", "", false},
        CasoPeriodo{"sin_barra", {}, 2, "012025", "", false},
        CasoPeriodo{"mes_13", {}, 2, "13/2025", kValido, false},
        CasoPeriodo{"mes_00", {}, 2, "00/2025", kValido, false},
        CasoPeriodo{"corto", {}, 2, "01/25", "Debe informar los periodos en formato MM/AAAA", false},
        CasoPeriodo{"antes_del_ejercicio", {}, 2, "12/2024", kRango, false},
        CasoPeriodo{"despues_del_ejercicio", {"11/2025", "12/2025"}, 4, "01/2026", kRango, false},
        CasoPeriodo{"primero_despues", {}, 2, "01/2026", kRango, false},
        CasoPeriodo{"correlativo", {"01/2025"}, 3, "02/2025", "", false},
        CasoPeriodo{"no_correlativo", {"01/2025"}, 3, "03/2025", "El Periodo debe ser Correlativo", true},
        CasoPeriodo{"repetido", {"01/2025", "02/2025"}, 2, "02/2025", "El Periodo ya fue informado anteriormente",
                    true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(EditorPantalla, ElPeriodoSeEscribeConSuBarra) {
  EXPECT_EQ(FrmVelmar::FormatoPeriodo("012020"), QStringLiteral("01/2020"));
  // Characters that are not digits are dropped and the slash goes after the second digit: 1-2020
  // becomes 12020, then 12/020. A one-digit month is not padded, so it has to be typed as 01.
  EXPECT_EQ(FrmVelmar::FormatoPeriodo("1-2020"), QStringLiteral("12/020"));
  EXPECT_EQ(FrmVelmar::FormatoPeriodo("0"), QStringLiteral("0"));
  Escribir(0, "NUEVO");
  // Sends one key at a time, so the text is formatted through each partial state and the cursor
  // has to stay behind the slash that was put in.
  QTest::keyClicks(Caja(2), "032025");
  EXPECT_EQ(Caja(2)->text(), QStringLiteral("03/2025"));
}

TEST_F(EditorPantalla, UnPeriodoVacioBloqueaLosSiguientes) {
  Escribir(0, "NUEVO");
  Escribir(1, "Prueba");
  Escribir(2, "01/2025");
  Escribir(3, "02/2025");
  Escribir(4, "03/2025");
  // Leaving a period empty is no error: it ends the list, and the later boxes are locked so that
  // no gap can arise.
  Escribir(5, "");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  for (int i = 6; i <= 13; ++i) EXPECT_FALSE(Caja(i)->isEnabled()) << i;
  // Filling the gap with the month after 03/2025 opens the later boxes again.
  Escribir(5, "04/2025");
  for (int i = 6; i <= 13; ++i) EXPECT_TRUE(Caja(i)->isEnabled()) << i;
}

TEST_F(EditorPantalla, CancelarPreguntaSoloConDatos) {
  Boton("CANCELAR");  // disabled in browse: nothing
  // Calls the handler past the disabled button: with nothing loaded, it must stay quiet by itself.
  frm_->UtilTav1_AccionBarra("CANCELAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  Escribir(0, "FF2025");
  // No keeps the loaded data and the edit mode; Yes, further down, empties the form and returns it
  // to browse.
  Respuestas({vb::No});
  Boton("CANCELAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("¿Está seguro de abandonar la carga de datos?"));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Atención!!!"));
  EXPECT_EQ(mensajes_.shown[0].style, 308);
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());

  Respuestas({vb::Yes});
  Boton("CANCELAR");
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_TRUE(Caja(1)->text().isEmpty());
  EXPECT_EQ(frm_->TreeView1->topLevelItemCount(), 0);
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
}

TEST_F(EditorPantalla, LasTeclasDeLaBarraFuncionanDesdeCualquierControl) {
  Escribir(0, "FF2025");
  // One answer for each F9. The key is sent to a text box and then to the tree, and both must
  // reach the same cancel question, whichever control has the focus.
  Respuestas({vb::No, vb::No});
  QTest::keyClick(Caja(1), Qt::Key_F9);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Atención!!!"));
  QTest::keyClick(frm_->TreeView1, Qt::Key_F9);
  EXPECT_EQ(mensajes_.shown.size(), 2);
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
}

TEST_F(EditorPantalla, CerrarTerminaElPrograma) {
  Boton("CERRAR");
  // finales_ counts the requests to end the program. Closing from browse mode asks nothing.
  EXPECT_EQ(finales_, 1);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(EditorPantalla, ConsultarSigueALaCajaConFoco) {
  Caja(0)->setFocus();
  // The handler is called with the box index, and CampoActual follows that index. Lookup is on for
  // the code box and off for the name box.
  frm_->txtfields_GotFocus(0);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaConsultar());
  frm_->txtfields_GotFocus(1);
  EXPECT_FALSE(frm_->UtilTav1->HabilitaConsultar());
  EXPECT_EQ(frm_->CampoActual, 1);
}

TEST_F(EditorPantalla, SinCuentasPrincipalesElArbolNoSeEdita) {
  Escribir(0, "NUEVO");
  Escribir(1, "Prueba");
  frm_->Toolbar1_ButtonClick(1);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text,
            QStringLiteral("Aún no ha definido Cuentas Principales,Defínalas y Vuelva a Intentarlo"));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al operador"));
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
  // Double-clicking an account is the second way into the tree and is refused as well, under a
  // title with a different capital.
  frm_->lstCuentas_DblClick();
  EXPECT_EQ(mensajes_.shown.last().title, QStringLiteral("Aviso al Operador"));
  EXPECT_EQ(Arbol().size(), 1);
}

TEST_F(EditorPantalla, GruposSubgruposSignoYCuentas) {
  Escribir(0, "NUEVO");
  Escribir(1, "Prueba");
  // A principal account has to come first: without one, the toolbar refuses to edit the tree, as
  // the test above shows.
  ElegirCuenta(frm_->lstCuentas, DemoEmpresa::cuentas::CajaCentral);
  frm_->CmdAgregarCuentaP->click();
  ASSERT_EQ(frm_->LstCuentasPrincipales->count(), 1);
  // An account chosen as principal leaves the list of accounts that can be placed in the tree.
  EXPECT_FALSE(EnLista(frm_->lstCuentas, DemoEmpresa::cuentas::CajaCentral));

  // Numbers follow the count of groups; a repeated key ends the questions silently.
  Entradas({"A", "B", "C", ""});
  frm_->Toolbar1_ButtonClick(1);
  Seleccionar("02 - B");
  frm_->Toolbar1_ButtonClick(4);  // no subgroups: no question
  // With B gone two groups are left, so the next number is 2 + 1 = 03. "03 - C" is already in the
  // tree, so the prompt loop stops there and "E" is not used.
  Entradas({"C", "E"});
  frm_->Toolbar1_ButtonClick(1);
  EXPECT_EQ(Arbol(), (QStringList{"Velmar - Prueba", "  01 - A", "  03 - C"}));
  EXPECT_TRUE(mensajes_.shown.last().input);
  EXPECT_EQ(mensajes_.inputs.size(), 1);  // "E" was never asked for

  // A name is kept whole up to what its column holds (besides the number, and a
  // group's room for a sign); a longer one is refused by name and asked again.
  Entradas({QString(52, 'x'), QString(51, 'x'), ""});
  frm_->Toolbar1_ButtonClick(1);
  EXPECT_EQ(Arbol().last(), "  03 - " + QString(51, 'x'));
  EXPECT_TRUE(MostradoTexto("El nombre del grupo no puede tener más de 51 caracteres."));

  Seleccionar("01 - A");
  // A subgroup has no sign, so its limit is 60 - 5 = 55: 56 letters are refused and asked again,
  // 55 are accepted.
  Entradas({QString(48, 'y'), QString(56, 'z'), QString(55, 'z'), ""});
  frm_->Toolbar1_ButtonClick(2);
  EXPECT_EQ(mensajes_.shown.last().title, QStringLiteral("Nuevo SubGrupo"));
  EXPECT_EQ(Arbol()[2], "    01 - " + QString(48, 'y'));
  EXPECT_EQ(Arbol()[3], "    02 - " + QString(55, 'z'));
  EXPECT_TRUE(MostradoTexto("El nombre del subgrupo no puede tener más de 55 caracteres."));

  // Sign: the first leaves one trailing blank, the key stays.
  Seleccionar("01 - A");
  frm_->CambiarSigno("(+)");
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), QStringLiteral("01 - A (+) "));
  frm_->CambiarSigno("(-)");
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), QStringLiteral("01 - A (-)"));
  // The key still holds the name without its sign, so a node's text and its key may differ after a
  // change of sign.
  EXPECT_EQ(FrmVelmar::Clave(frm_->NodoSeleccionado()), QStringLiteral("G|01 - A|"));

  // Placing an account: its line leaves the list and the next line is selected.
  Seleccionar("01 - " + QString(48, 'y'));
  ElegirCuenta(frm_->lstCuentas, DemoEmpresa::cuentas::Ventas);
  // Row and following text are read before the placing, because the removal shifts the lines.
  // Ventas must not be the last line here, or there would be no item to read.
  const int fila = frm_->lstCuentas->currentRow();
  const QString siguiente = frm_->lstCuentas->item(fila + 1)->text();
  frm_->Toolbar1_ButtonClick(3);
  EXPECT_FALSE(EnLista(frm_->lstCuentas, DemoEmpresa::cuentas::Ventas));
  EXPECT_EQ(frm_->lstCuentas->currentItem()->text(), siguiente);
  // The account now stands at index 3, between its own subgroup and the next one, because the tree
  // is listed depth first.
  EXPECT_EQ(Arbol()[3], QStringLiteral("      ") + DemoEmpresa::cuentas::Ventas);

  // The last principal account stays while the tree holds more than its root.
  frm_->LstCuentasPrincipales->setCurrentRow(0);
  // Taking the last principal account away would leave a tree that can no longer be edited, so it
  // is refused.
  frm_->CmdQuitarCuentaP->click();
  EXPECT_EQ(mensajes_.LastText(), QStringLiteral("Al menos debe haber definida una cuenta Principal"));
  EXPECT_EQ(frm_->LstCuentasPrincipales->count(), 1);

  // Removing the account gives its line back.
  Seleccionar(DemoEmpresa::cuentas::Ventas);
  frm_->Toolbar1_ButtonClick(6);
  EXPECT_TRUE(EnLista(frm_->lstCuentas, DemoEmpresa::cuentas::Ventas));

  // Removing a group with subgroups asks first.
  Seleccionar("01 - A (-)");
  Respuestas({vb::No});
  frm_->Toolbar1_ButtonClick(4);
  EXPECT_EQ(mensajes_.LastText(), QStringLiteral("Si elimina un Grupo tambien se eliminarán todos los subgrupos "));
  EXPECT_EQ(mensajes_.shown.last().title, QStringLiteral(" Confirmación "));
  EXPECT_EQ(mensajes_.shown.last().style, vb::YesNo | vb::Question | vb::Destructiva);
  EXPECT_EQ(Arbol()[1], QStringLiteral("  01 - A (-)"));
}

TEST_F(EditorPantalla, RenombrarSoloGruposYSubgruposSinHijos) {
  Escribir(0, "FF2025");
  Seleccionar("Velmar - Flujo de Fondos 2025");
  // The root, a group with subgroups and an account all refuse the edit.
  EXPECT_FALSE(frm_->TreeView1_BeforeLabelEdit());
  Seleccionar("01 - Ingresos (+)");
  EXPECT_FALSE(frm_->TreeView1_BeforeLabelEdit());
  Seleccionar(DemoEmpresa::cuentas::Deudores);
  EXPECT_FALSE(frm_->TreeView1_BeforeLabelEdit());
  Seleccionar(DemoEmpresa::cuentas::Deudores);
  // Removing its account leaves "02 - Cobranzas" without children, which is what makes it open to
  // renaming.
  frm_->Toolbar1_ButtonClick(6);
  Seleccionar("02 - Cobranzas");
  ASSERT_TRUE(frm_->TreeView1_BeforeLabelEdit());
  bool cancel = false;
  // The typed text brings its own number, which must not be doubled: the result has a single "02 -
  // ".
  frm_->TreeView1_AfterLabelEdit(cancel, "02 - " + QString(50, 'k'));
  EXPECT_FALSE(cancel);
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), "02 - " + QString(50, 'k'));
  // Unlike a change of sign, a rename rewrites the key as well: SG, the parent group and the new
  // text, parted by bars.
  EXPECT_EQ(FrmVelmar::Clave(frm_->NodoSeleccionado()),
            "SG|01 - Ingresos (+)|02 - " + QString(50, 'k') + "|");
  // Past the column the rename is refused by name and the text stays.
  frm_->TreeView1_AfterLabelEdit(cancel, QString(56, 'k'));
  EXPECT_TRUE(cancel);
  EXPECT_EQ(mensajes_.LastText(), QStringLiteral("El nombre del subgrupo no puede tener más de 60 caracteres."));
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), "02 - " + QString(50, 'k'));
}

// A rename types the name: the number stays in front, a group keeps its sign, and
// the save stores exactly that.
TEST_F(EditorPantalla, RenombrarGuardaElNombreEscritoConSuNumero) {
  Escribir(0, "FF2025");
  // The definition has three groups, so the new one becomes number 04.
  Entradas({"Nuevo", ""});
  frm_->Toolbar1_ButtonClick(1);
  Seleccionar("04 - Nuevo");
  bool cancel = false;
  frm_->TreeView1_AfterLabelEdit(cancel, "Ventas");
  EXPECT_FALSE(cancel);
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), QStringLiteral("04 - Ventas"));
  Seleccionar("03 - Impuestos y Gastos Financieros (-)");
  // Each of the three old groups has subgroups, so every removal needs its own Yes.
  Respuestas({vb::Yes});
  frm_->Toolbar1_ButtonClick(4);
  Seleccionar("02 - Egresos Operativos (-)");
  Respuestas({vb::Yes});
  frm_->Toolbar1_ButtonClick(4);
  Seleccionar("01 - Ingresos (+)");
  Respuestas({vb::Yes});
  frm_->Toolbar1_ButtonClick(4);
  Seleccionar("04 - Ventas");
  frm_->CambiarSigno("(-)");
  frm_->TreeView1_AfterLabelEdit(cancel, "Gastos");
  // The sign set just before survives, although the new name was typed without it.
  EXPECT_EQ(frm_->NodoSeleccionado()->text(0), QStringLiteral("04 - Gastos (-)"));
  Boton("GRABAR");
  // On the screen the last group keeps its 04; the save numbers the groups from 01 again, so the
  // stored name starts with 01 while name and sign stay.
  EXPECT_EQ(Filas("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='FF2025'"),
            (QList<QStringList>{{"01 - Gastos (-)"}}));
}

}  // namespace
