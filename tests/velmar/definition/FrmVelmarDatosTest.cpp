// Test kind: screen
// The definition editor: loading, saving, re-saving and deleting definitions, with
// the rows checked in the database on a separate handle.
#include "velmar/definition/FrmVelmarFixture.h"
#include "support/SentenciaRehusada.h"
#include "support/SinDerechos.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Engine.h"
#include "platform/ui/Progreso.h"
#include "velmar/definition/KtVelmRp.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

namespace cu = DemoEmpresa::cuentas;

// Drives the definition editor through its header boxes, tree and toolbar, then compares the
// stored rows. Box 0 is the code, 1 the name and 2 to 13 the twelve periods. Entering a code loads
// its definition or starts a new one; GRABAR and BORRAR act on what is loaded and, when they
// succeed, return the screen to browse, so a test must enter the code again before its next
// action. EditorSaldos and EditorSinDerecho build on this class.
class EditorDatos : public FrmVelmarFixture {
 protected:
  // A new definition typed through the screen: two groups (the second negative), the
  // first with a subgroup holding two accounts and an empty subgroup.
  void CrearNueva(const QString& codigo) {
    // The code goes first, because it decides whether the screen edits an existing definition or
    // starts a new one.
    Escribir(0, codigo);
    Escribir(1, "Prueba de Flujo");
    // Typed without the slash; the box completes it, and the row is later saved as 03/2025.
    Escribir(2, "032025");
    Escribir(3, "04/2025");
    Escribir(4, "05/2025");
    // The header must be accepted in silence before the tree is built on it.
    ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
    for (const char* cuenta : {cu::CajaCentral, cu::BancoNacion}) {
      ElegirCuenta(frm_->lstCuentas, cuenta);
      frm_->CmdAgregarCuentaP->click();
    }
    // The names are queued before the button is pressed, because the handler asks for them while
    // it runs. One press creates both groups.
    Entradas({"Ingresos", "Egresos", ""});
    frm_->Toolbar1_ButtonClick(1);
    // The toolbar and CambiarSigno act on the selected node, so each step below selects its target
    // first.
    Seleccionar("02 - Egresos");
    frm_->CambiarSigno("(-)");
    Seleccionar("01 - Ingresos");
    Entradas({"Cobros", "Vacio", ""});
    // Button 2 adds subgroups under the selected group, as button 1 added groups; button 3 places
    // the account chosen in the list under the selected subgroup.
    frm_->Toolbar1_ButtonClick(2);
    Seleccionar("01 - Cobros");
    // Ventas is placed before Deudores, the reverse of their code order; the save test relies on
    // this to tell placing order from sorted order.
    for (const char* cuenta : {cu::Ventas, cu::Deudores}) {
      ElegirCuenta(frm_->lstCuentas, cuenta);
      frm_->Toolbar1_ButtonClick(3);
    }
  }
};

TEST_F(EditorDatos, CargaLaDefinicionDeDemostracion) {
  Escribir(0, "FF2025");
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  // Period n is in box n + 1, with the month padded to two digits: box 2 shows 01/2025 and box 13
  // shows 12/2025.
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(Caja(n + 1)->text(), QStringLiteral("%1/2025").arg(n, 2, 10, QLatin1Char('0')));
  const QStringList arbol = Arbol();
  // Fatal, since the lines below index the list. Each level of the tree is indented by two more
  // blanks.
  ASSERT_GE(arbol.size(), 8);
  EXPECT_EQ(arbol[0], QStringLiteral("Velmar - Flujo de Fondos 2025"));
  EXPECT_EQ(arbol[1], QStringLiteral("  01 - Ingresos (+)"));
  EXPECT_EQ(arbol[2], QStringLiteral("    01 - Ventas al Contado"));
  EXPECT_EQ(arbol[3], QStringLiteral("      ") + cu::IvaDebito);  // accounts in code order
  EXPECT_EQ(arbol[4], QStringLiteral("      ") + cu::Ventas);
  EXPECT_EQ(arbol[5], QStringLiteral("    02 - Cobranzas"));
  EXPECT_TRUE(arbol.contains(QStringLiteral("  02 - Egresos Operativos (-)")));
  EXPECT_TRUE(arbol.contains(QStringLiteral("  03 - Impuestos y Gastos Financieros (-)")));
  // One root, 3 groups, 8 subgroups and 14 accounts: 26 lines.
  EXPECT_EQ(arbol.size(), 1 + 3 + 8 + 14);
  ASSERT_EQ(frm_->LstCuentasPrincipales->count(), 4);
  EXPECT_TRUE(EnLista(frm_->LstCuentasPrincipales, cu::CajaChica));
  // Placed and principal accounts are not offered; others are.
  EXPECT_FALSE(EnLista(frm_->lstCuentas, cu::Ventas));
  EXPECT_FALSE(EnLista(frm_->lstCuentas, cu::CajaCentral));
  EXPECT_TRUE(EnLista(frm_->lstCuentas, cu::Rodados));
  EXPECT_TRUE(frm_->UtilTav1->HabilitaBorrar());
}

TEST_F(EditorDatos, GrabaUnaDefinicionNuevaYLaVuelveACargarIgual) {
  CrearNueva("NV01");
  EXPECT_EQ(Arbol().value(6), QStringLiteral("  02 - Egresos (-) "));
  mensajes_.shown.clear();
  Boton("GRABAR");
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  // Back to browse, code kept.
  EXPECT_EQ(Caja(0)->text(), QStringLiteral("NV01"));
  EXPECT_TRUE(Caja(1)->text().isEmpty());
  // Saving ends the edit: the button is off and no data counts as loaded, although the code stays
  // for a quick reload.
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_FALSE(frm_->DatosCargados);

  const auto cabecera = Filas(
      "SELECT CODIGO, NOMBRE, [Periodo 1], [Periodo 3], [Periodo 4], [Periodo 12], MODIFICADO FROM MA_VELMAR "
      "WHERE CODIGO='NV01'");
  ASSERT_EQ(cabecera.size(), 1);
  // Three periods were typed, so the fourth and the twelfth are empty strings. MODIFICADO is 0 on
  // the first save.
  EXPECT_EQ(cabecera[0], (QStringList{"NV01", "Prueba de Flujo", "03/2025", "05/2025", "", "", "0"}));
  EXPECT_EQ(Filas("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='NV01' ORDER BY rowid"),
            (QList<QStringList>{{"01 - Ingresos"}, {"02 - Egresos (-)"}}));
  // The CUENTA value of a row that stands for the subgroup itself and not for an account.
  const QString blancos(14, ' ');
  // Each subgroup writes such a blank row ahead of its accounts. That row alone keeps "02 - Vacio"
  // alive, and a group without subgroups, like Egresos, has no detail row at all. Accounts are
  // stored in the order they were placed.
  EXPECT_EQ(Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='NV01' "
                  "ORDER BY ID"),
            (QList<QStringList>{{"01 - Ingresos", "01 - Cobros", blancos},
                                {"01 - Ingresos", "01 - Cobros", cu::Ventas},
                                {"01 - Ingresos", "01 - Cobros", cu::Deudores},
                                {"01 - Ingresos", "02 - Vacio", blancos}}));
  EXPECT_EQ(Filas("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM='NV01' ORDER BY rowid"),
            (QList<QStringList>{{cu::CajaCentral}, {cu::BancoNacion}}));
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // Reload: the same definition comes back (accounts in code order).
  Escribir(0, "NV01");
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Prueba de Flujo"));
  EXPECT_EQ(Caja(2)->text(), QStringLiteral("03/2025"));
  EXPECT_EQ(Caja(4)->text(), QStringLiteral("05/2025"));
  EXPECT_TRUE(Caja(5)->text().isEmpty());
  // The subgroups' blank rows rebuild the subgroups and do not appear as accounts. Deudores now
  // comes before Ventas, since loading sorts by code.
  EXPECT_EQ(Arbol(), (QStringList{"Velmar - Prueba de Flujo", "  01 - Ingresos", "    01 - Cobros",
                                  QStringLiteral("      ") + cu::Deudores, QStringLiteral("      ") + cu::Ventas,
                                  "    02 - Vacio", "  02 - Egresos (-)"}));
  EXPECT_EQ(frm_->LstCuentasPrincipales->count(), 2);
  EXPECT_FALSE(EnLista(frm_->lstCuentas, cu::Deudores));

  // Saved again: MODIFICADO set, rows replaced, not doubled.
  Boton("GRABAR");
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='NV01'").value(0).value(0), QStringLiteral("1"));
  // Two subgroup rows and two account rows; a save that added without deleting first would give 8.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='NV01'"), 4);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='NV01'"), 2);
}

TEST_F(EditorDatos, AlGrabarRenumeraGruposPorSuPosicion) {
  Escribir(0, "FF2025");
  Seleccionar("01 - Ingresos (+)");
  // Queued ahead of button 4, which asks before removing the selected group.
  Respuestas({vb::Yes});
  frm_->Toolbar1_ButtonClick(4);
  // The first remaining group renamed by hand keeps its text but gets its position.
  Seleccionar("02 - Egresos Operativos (-)");
  Boton("GRABAR");
  // With the first group gone, 02 becomes 01 and 03 becomes 02, while text and sign stay.
  EXPECT_EQ(Filas("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='FF2025' ORDER BY rowid"),
            (QList<QStringList>{{"01 - Egresos Operativos (-)"}, {"02 - Impuestos y Gastos Financieros (-)"}}));
  // Detail rows refer to their group by its full name, number included. Renumbering one table and
  // not the other would leave rows without a group, which this counts.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='FF2025' AND "
                   "NOMBRE_GRUPO NOT IN (SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='FF2025')"),
            0);
  // The removed group took 3 of the 8 subgroups and 4 of the 14 accounts with it.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='FF2025'"), 5 + 10);
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0), QStringLiteral("1"));
}

TEST_F(EditorDatos, BorrarPideConfirmacion) {
  Escribir(0, "FF2025");
  // Counts the definition's rows over its tables: header, groups, detail and principal accounts,
  // 30 for the demo.
  const int antes = DefinicionFilas("FF2025");
  ASSERT_GT(antes, 20);
  Respuestas({vb::No});
  Boton("BORRAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("¿Realmente desea eliminar este Velmar?"));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Confirmación"));
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Question | vb::Destructiva);
  // A plain Enter on the question must not delete.
  EXPECT_EQ(RespuestaPorDefecto(mensajes_.shown[0].style), vb::No);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_EQ(DefinicionFilas("FF2025"), antes);
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());  // back to browse either way

  // Refusing also sent the screen back to browse, so the definition has to be loaded again before
  // it can be deleted.
  Escribir(0, "FF2025");
  Respuestas({vb::Yes});
  Boton("BORRAR");
  EXPECT_EQ(DefinicionFilas("FF2025"), 0);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  // The code remains in its box even though nothing is stored under it any more.
  EXPECT_EQ(Caja(0)->text(), QStringLiteral("FF2025"));
}

TEST_F(EditorDatos, UnFalloAlGrabarDejaLaDefinicionComoEstaba) {
  Escribir(0, "FF2025");
  // Snapshots of what a rollback has to restore, in stored order. The IDs are used for sorting but
  // not compared.
  const auto detalleAntes = Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] ORDER BY ID");
  const auto gruposAntes = Filas("SELECT NOMBRE FROM [MA_VELM-GRUPO] ORDER BY rowid");
  // Only the row of one account is refused, so other detail rows can already have been written
  // when the save fails.
  Ejecutar("CREATE TRIGGER falla BEFORE INSERT ON [MA_VELM-DETALLE] WHEN NEW.CUENTA = '" +
           QString(cu::Deudores) + "' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  Boton("GRABAR");
  // The error box, then once the word that nothing was saved.
  ASSERT_EQ(mensajes_.shown.size(), 2);
  EXPECT_TRUE(mensajes_.shown[0].text.contains("Actualizar_Datos")) << mensajes_.shown[0].text.toStdString();
  EXPECT_EQ(mensajes_.LastText(), Transaccion::TextoNadaGrabado());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  // The progress window may be gone or merely hidden, but it must not stay in front of the error.
  EXPECT_TRUE(Progreso::Ventana() == nullptr || !Progreso::Ventana()->isVisible());
  EXPECT_EQ(Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] ORDER BY ID"), detalleAntes);
  EXPECT_EQ(Filas("SELECT NOMBRE FROM [MA_VELM-GRUPO] ORDER BY rowid"), gruposAntes);
  // The mark is part of the same transaction and goes back to 0 with the rest.
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0), QStringLiteral("0"));
  // The definition stays on the screen, in the edit state, to be saved again.
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  EXPECT_EQ(Arbol().size(), 1 + 3 + 8 + 14);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());
  EXPECT_TRUE(frm_->DatosCargados);
  // With the cause removed, the data still on the screen must be enough to save; the code is not
  // entered again.
  Ejecutar("DROP TRIGGER falla");
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0), QStringLiteral("1"));
  EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
}

// The code's lookup refused by the database, its box answered Anular or Omitir: the
// screen holds no definition and keeps the code; nothing can be saved or deleted, and
// the user reads why. Read whole, the definition is his: a save whose re-check is
// refused writes nothing (no second definition under the code) and keeps the screen;
// the next save goes through.
TEST_F(EditorDatos, UnaLecturaRehusadaDelCodigoNiGrabaNiBorra) {
  // Headers and detail of every definition in one list, so a change under any code breaks the
  // comparison.
  const auto todo = [&] {
    return Filas("SELECT CODIGO, NOMBRE, MODIFICADO FROM MA_VELMAR ORDER BY CODIGO") +
           Filas("SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] ORDER BY ID");
  };
  const auto antes = todo();
  // Switches the refusal on and off while the observer stays installed. The observer holds it by
  // reference, so it is taken out at the end of the test, before this variable goes.
  bool rehusar = false;
  gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
    // The match is case sensitive and includes the brackets. The checks in this test write
    // MA_VELMAR in capitals without brackets and are therefore not caught.
    if (!rehusar || !sentencia.contains(QLatin1String("[ma_velmar]"))) return;
    RehusarSentencia(QStringLiteral("lectura rehusada"));
  });
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    mensajes_.shown.clear();
    rehusar = true;
    // Enough answers for several boxes; what is left over is cleared below so the next round does
    // not receive it.
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(respuesta);
    Escribir(0, "FF2025");
    rehusar = false;
    mensajes_.answers.clear();
    ASSERT_FALSE(mensajes_.shown.isEmpty());
    EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("lectura rehusada"));
    // After the database's own message, the last box says that the load is incomplete.
    EXPECT_EQ(mensajes_.LastText(), PantallaEdicion::TextoCargaIncompleta());
    EXPECT_EQ(Caja(0)->text(), QStringLiteral("FF2025"));
    EXPECT_TRUE(Caja(1)->text().isEmpty());
    // Neither new nor existing: treating the code as new would let a save write a second header
    // under it.
    EXPECT_FALSE(frm_->EsAlta());
    EXPECT_FALSE(frm_->EsModificacion());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaBorrar());
    EXPECT_EQ(todo(), antes);
  }

  mensajes_.shown.clear();
  Escribir(0, "FF2025");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  // The definition is fully loaded now; this time the refusal hits the lookup that the save makes
  // again before writing.
  rehusar = true;
  mensajes_.answers.enqueue(vb::Abort);
  Boton("GRABAR");
  rehusar = false;
  EXPECT_EQ(mensajes_.LastText(), PantallaEdicion::TextoCargaIncompleta());
  EXPECT_EQ(todo(), antes);
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());
  mensajes_.shown.clear();
  // The database answers again at this point, but the failed check still bars the deletion: the
  // same notice appears and no row is lost.
  Boton("BORRAR");
  EXPECT_EQ(mensajes_.LastText(), PantallaEdicion::TextoCargaIncompleta());
  EXPECT_EQ(todo(), antes);
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0), QStringLiteral("1"));
  // TRIM also catches a header stored under the code with blanks around it.
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM MA_VELMAR WHERE TRIM(CODIGO)='FF2025'").value(0).value(0), QStringLiteral("1"));
  gDB().gCnn.SetStatementObserver({});
}

TEST_F(EditorDatos, ActualizarSaldosCorreTrasElCommit) {
  QStringList llamadas;
  // -1 is no real nesting level, so the 0 expected later proves that the callback ran and
  // overwrote it.
  int nivel = -1;
  int filas = 0;
  // Stands in for the rebuild of the balances and notes, at the moment it is called, the code, the
  // transaction level and the groups that can be read.
  FrmVelmar::SetRecalculo([&](const QString& codigo) {
    llamadas << codigo;
    nivel = gDB().gCnn.TransactionLevel();
    filas = Contar("SELECT COUNT(*) FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='FF2025'");
  });
  Caja(0)->setFocus();
  // Leading blanks in the code must not keep the definition from being found.
  QTest::keyClicks(Caja(0), "  FF2025");
  QTest::keyClick(Caja(0), Qt::Key_Return);
  ASSERT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
  Boton("GRABAR");
  EXPECT_TRUE(llamadas.isEmpty());  // unticked: no rebuild

  Escribir(0, "FF2025");
  frm_->ChkCalcula->setChecked(true);
  Boton("GRABAR");
  EXPECT_EQ(llamadas, QStringList{"FF2025"});
  // Level 0 together with the 3 groups counted below shows that the rebuild starts once the save
  // is committed, not inside its transaction.
  EXPECT_EQ(nivel, 0);
  EXPECT_EQ(filas, 3);
}

TEST_F(EditorDatos, UnApostrofoEnElCodigoNoRompeNada) {
  Escribir(0, "O'X");
  Escribir(1, "Comilla");
  // A principal account gives the code with the apostrophe a row in a second table besides the
  // header.
  ElegirCuenta(frm_->lstCuentas, cu::CajaCentral);
  frm_->CmdAgregarCuentaP->click();
  Boton("GRABAR");
  // In SQL the apostrophe is doubled inside the literal, so 'O''X' stands for O'X.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MA_VELMAR WHERE CODIGO='O''X'"), 1);
  // The demo definition keeps its 30 rows: one header, 3 groups, 8 subgroups, 14 accounts and 4
  // principal accounts. A statement cut short by the apostrophe could have touched them.
  EXPECT_EQ(DefinicionFilas("FF2025"), 1 + 3 + 8 + 14 + 4);
  Escribir(0, "O'X");
  EXPECT_EQ(Caja(1)->text(), QStringLiteral("Comilla"));
  EXPECT_EQ(frm_->LstCuentasPrincipales->count(), 1);
}

TEST_F(EditorDatos, GrabarCompruebaLaCabeceraAntesDeEscribir) {
  Escribir(0, "NV02");
  Escribir(1, "Sin periodos");
  Escribir(2, "01/2025");
  Escribir(3, "02/2025");
  // The first period emptied afterwards: the check at save time blanks the later ones.
  Caja(2)->clear();
  // A name of blanks only counts as missing, and the refusal must come before any row is written.
  Caja(1)->setText("   ");
  Boton("GRABAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("Debe ingresar un nombre al Velmar"));
  EXPECT_EQ(DefinicionFilas("NV02"), 0);
  EXPECT_TRUE(frm_->UtilTav1->HabilitaGrabar());

  Caja(1)->setText("Sin periodos");
  Boton("GRABAR");
  // The list was not cleared, so 1 is still the earlier box: the second save raised none.
  EXPECT_EQ(mensajes_.shown.size(), 1);
  // Period 2 was typed as 02/2025 but is saved empty, because no period may follow an empty first
  // one.
  EXPECT_EQ(Filas("SELECT NOMBRE, [Periodo 1], [Periodo 2] FROM MA_VELMAR WHERE CODIGO='NV02'"),
            (QList<QStringList>{{"Sin periodos", "", ""}}));
}

TEST_F(EditorDatos, CuentasCompartidasListaCadaCuentaUbicadaUnaVez) {
  Escribir(0, "FF2025");
  // Option 1 lists the accounts already placed in the tree so that they can be shared; option 0
  // offers those not yet used.
  frm_->OptTCuenta[1]->click();
  EXPECT_EQ(frm_->lstCuentas->count(), 14);
  EXPECT_TRUE(EnLista(frm_->lstCuentas, cu::Ventas));
  // Placing a shared account under a second subgroup works; under its own it is refused.
  Seleccionar("02 - Sueldos");
  ElegirCuenta(frm_->lstCuentas, cu::Ventas);
  frm_->Toolbar1_ButtonClick(3);
  // The node's key is CSG, group, subgroup and account, each closed by a bar, so the same account
  // can hang under several subgroups without its keys clashing.
  EXPECT_EQ(frm_->Nodo(QStringLiteral("CSG|02 - Egresos Operativos (-)|02 - Sueldos|") + cu::Ventas + "|") != nullptr,
            true);
  // A second press under the same subgroup has no effect and raises no box.
  frm_->Toolbar1_ButtonClick(3);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  // Ventas now hangs in two places but is still listed once.
  EXPECT_EQ(frm_->lstCuentas->count(), 14);
  // Back to the unused accounts: neither a placed account nor a principal one is offered.
  frm_->OptTCuenta[0]->click();
  EXPECT_FALSE(EnLista(frm_->lstCuentas, cu::Ventas));
  EXPECT_FALSE(EnLista(frm_->lstCuentas, cu::CajaChica));
  EXPECT_TRUE(EnLista(frm_->lstCuentas, cu::Muebles));
}

}  // namespace

namespace {

// Ending of the boxes shown when the balances fail to update after a save that stands.
const QString kSinSaldos = QStringLiteral(
    "La definición quedó grabada, pero sus saldos no se actualizaron: siguen como estaban antes de grabarla.");

// Starts from a demo definition whose balances are already worked out, so a test can tell kept
// balances from lost ones.
class EditorSaldos : public EditorDatos {
 protected:
  // Every row of the demo definition with its twelve balances, in a stable order.
  QList<QStringList> Saldos() {
    QString sql = QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA");
    for (int n = 1; n <= 12; ++n) sql += QStringLiteral(", SALDOPERIODO%1").arg(n);
    // Sorted by names and account, not by ID: a save replaces the rows, and their numbering must
    // not affect the comparison.
    return Filas(sql + QStringLiteral(" FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='FF2025' "
                                      "ORDER BY NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA"));
  }
  void SetUp() override {
    EditorDatos::SetUp();
    ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(QStringLiteral("FF2025")));
    // With every balance at zero, tests that expect them unchanged would pass even if a save wiped
    // them.
    ASSERT_NE(Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='FF2025' AND SALDOPERIODO1 <> 0"), 0);
    // Forgets any box from the preparation, so tests count only their own.
    mensajes_.shown.clear();
  }
};

TEST_F(EditorSaldos, GrabarSinActualizarSaldosLosConserva) {
  const auto antes = Saldos();
  Escribir(0, "FF2025");
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  // Saving deletes and rewrites the detail rows, so the balances have to be carried over to the
  // new ones.
  EXPECT_EQ(Saldos(), antes);
}

// "Cancelar" in the rebuild's window: the definition stays saved, every balance as
// before the save, and the user is told once.
TEST_F(EditorSaldos, CancelarLaActualizacionDejaLosSaldosComoEstaban) {
  const auto antes = Saldos();
  Escribir(0, "FF2025");
  frm_->ChkCalcula->setChecked(true);
  bool cancelado = false;
  // GRABAR does not return until the rebuild ends, so the click has to come from inside its event
  // handling. This function queues itself again with a zero timer until the right window and its
  // button exist.
  std::function<void()> pulsar = [&] {
    QDialog* w = Progreso::Ventana();
    auto* boton = w ? w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")) : nullptr;
    // The title is checked because the same progress window can serve other work; cancelling that
    // would test something else.
    if (!boton || w->windowTitle() != QStringLiteral("Actualizando Saldos")) {
      QTimer::singleShot(0, pulsar);
      return;
    }
    boton->click();
    cancelado = true;
  };
  // Queued before GRABAR is pressed, since nothing after that line runs until the rebuild is over.
  QTimer::singleShot(0, pulsar);
  Boton("GRABAR");
  // Proves that the button was really pressed; a rebuild that finished first would make the checks
  // below meaningless.
  ASSERT_TRUE(cancelado);
  EXPECT_EQ(Saldos(), antes);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  // The save stands: the box says what did not happen, not that nothing was saved.
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("Se canceló la actualización de los saldos.\n\n") + kSinSaldos);
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Actualizando Saldos"));
  // Cancelling is the user's choice and not a lack of rights, so the box stays available for
  // another try.
  EXPECT_TRUE(frm_->ChkCalcula->isEnabled());
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0), QStringLiteral("1"));
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

// A user whose chart hides an account may not update the balances. Narrowed while the
// screen is open, with "Actualizar Saldos" ticked, he hears it before anything is
// saved and chooses: No saves nothing; Yes saves the definition alone. Either way the
// box ends unticked and disabled, its tip saying why, and no box says that nothing
// was saved of a save that stands. A screen opened by him offers no update at all.
struct CasoSinDerecho {
  const char* nombre;
  int respuesta;
};

// Found by the test library when it prints a parameter, so a failure shows the case's name instead
// of raw bytes.
void PrintTo(const CasoSinDerecho& c, std::ostream* os) { *os << c.nombre; }

class EditorSinDerecho : public EditorSaldos, public ::testing::WithParamInterface<CasoSinDerecho> {};

TEST_P(EditorSinDerecho, SeLeDiceAntesDeGrabarYLaCasillaQuedaComoEs) {
  const auto antes = Saldos();
  Escribir(0, "FF2025");
  // Comes after the load: the screen was opened with full rights, and its tick box is therefore
  // still enabled for the click below.
  SinDerechos sinDerechos({QString::fromLatin1(cu::Muebles)});
  // A changed name tells a save from none, since the balances must be the same in both cases.
  Caja(1)->setText(QStringLiteral("Nombre Cambiado"));
  frm_->ChkCalcula->setChecked(true);
  Respuestas({GetParam().respuesta});
  Boton("GRABAR");
  ASSERT_EQ(mensajes_.shown.size(), 1) << mensajes_.LastText().toStdString();
  EXPECT_EQ(mensajes_.shown[0].text,
            KtVelmRp::TextoSinDerecho() + QStringLiteral("\n\n¿Graba la definición sin actualizar sus saldos?"));
  const bool grabada = GetParam().respuesta == vb::Yes;
  EXPECT_EQ(Filas("SELECT NOMBRE FROM MA_VELMAR WHERE CODIGO='FF2025'").value(0).value(0),
            grabada ? QStringLiteral("Nombre Cambiado") : QStringLiteral("Flujo de Fondos 2025"));
  EXPECT_EQ(Saldos(), antes);
  EXPECT_FALSE(frm_->ChkCalcula->isChecked());
  EXPECT_FALSE(frm_->ChkCalcula->isEnabled());
  EXPECT_EQ(frm_->ChkCalcula->toolTip(), KtVelmRp::TextoSinDerecho());
  // Yes ends the edit like any save; No leaves the definition open with its changes still to be
  // saved.
  EXPECT_EQ(frm_->UtilTav1->HabilitaGrabar(), !grabada);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // The old screen goes before the new one is built. The new one finds the rights already
  // narrowed, so its box starts disabled.
  frm_.reset();
  frm_ = std::make_unique<FrmVelmar>();
  frm_->show();
  EXPECT_FALSE(frm_->ChkCalcula->isChecked());
  EXPECT_FALSE(frm_->ChkCalcula->isEnabled());
}

// Both answers run through the same test, which works out what to expect from the answer itself.
INSTANTIATE_TEST_SUITE_P(Respuestas, EditorSinDerecho,
                         ::testing::Values(CasoSinDerecho{"NoGrabaNada", vb::No},
                                           CasoSinDerecho{"SiGrabaLaDefinicionSola", vb::Yes}),
                         [](const ::testing::TestParamInfo<CasoSinDerecho>& i) { return std::string(i.param.nombre); });

// The update run right after a save that stands, refused or given up: its box speaks
// of the balances, never of the save.
TEST_F(EditorSaldos, LaActualizacionTrasGrabarRechazadaHablaSoloDeLosSaldos) {
  const auto antes = Saldos();
  {
    SinDerechos sinDerechos({QString::fromLatin1(cu::Muebles)});
    // Tras::Grabacion tells the rebuild that it follows a save, which adds the sentence about the
    // definition being saved to its refusal.
    EXPECT_FALSE(KtVelmRp::ArmarSaldosVelm(QStringLiteral("FF2025"), KtVelmRp::Tras::Grabacion));
  }
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, KtVelmRp::TextoSinDerecho() + QStringLiteral("\n\n") + kSinSaldos);
  EXPECT_EQ(Saldos(), antes);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(EditorDatos, UnaCuentaPrincipalQueNoEstaEnElPlanSeMuestraMarcadaYSeConserva) {
  // An account missing from the chart, as happens when it is removed there while a definition
  // still names it.
  Ejecutar("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES ('FF2025', '99999999')");
  Escribir(0, "FF2025");
  ASSERT_EQ(frm_->LstCuentasPrincipales->count(), 5);
  // The list shows the code with a marker in place of a name, so the user can see why it is odd.
  EXPECT_FALSE(frm_->LstCuentasPrincipales->findItems(QStringLiteral("99999999 - ") + FrmVelmar::kFueraDelPlan,
                                                      Qt::MatchExactly)
                   .isEmpty());
  Boton("GRABAR");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM='FF2025' AND CUENTA='99999999'"), 1);
  // The save rewrites the principal accounts from the list, so an account left out for being
  // unknown would be lost; the 4 of the demo and this one must remain.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM='FF2025'"), 5);
}

// Each header box takes no more than its column holds.
TEST_F(EditorDatos, LasCajasNoAceptanMasQueSuColumna) {
  // Box number and limit: code 10, name 50, and 7 for the first and last period, the length of
  // 03/2025.
  const std::pair<int, int> largos[] = {{0, 10}, {1, 50}, {2, 7}, {13, 7}};
  for (const auto& [caja, largo] : largos) {
    EXPECT_EQ(Caja(caja)->maxLength(), largo) << caja;
    Caja(caja)->clear();
    // Types five characters more than fit, digits because the period boxes take them too: box 2 is
    // sent 12 and keeps 7.
    QTest::keyClicks(Caja(caja), QString(largo + 5, QLatin1Char('1')));
    EXPECT_EQ(Caja(caja)->text().size(), largo) << caja;
  }
}

}  // namespace
