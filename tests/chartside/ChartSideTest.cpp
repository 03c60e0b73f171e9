// Test kind: screen
// The three dialogs the accounting services' launchers show beside the chart of
// accounts, on the demo company.
#include "accounting/KTDLL.h"
#include "ChartSideFixture.h"
#include "chartside/FrmTreeCuentas.h"
#include "chartside/Frm_LibrosIva.h"
#include "chartside/Frm_SubdiariosTC.h"
#include "data/Transaccion.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/EstadoPrograma.h"
#include "schema/DemoEmpresa.h"
#include "support/Fixtures.h"
#include "support/TodoONada.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {

// --- Voucher types of a subledger -----------------------------------------------------------

class Subdiarios : public ChartSide {
 protected:
  void SetUp() override {
    ChartSide::SetUp();
    // The type led by character 0xFF must stay out of the dialog's list, and the type with a NULL
    // description must still appear there, as its code followed by a bare "--".
    Ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES (?, 'Resumen')", {Variant(QString(QChar(0xFF)) + "RS")});
    Ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES (' N-X', NULL)");
    Ejecutar("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   1', 'Subdiario de Ventas')");
    // Each row serves one check: 'fc' is lower case against the listed FC, 'ZZ' has no type behind
    // it, and the row of '   2' belongs to another subledger, so a save for '   1' must leave it
    // alone.
    Ejecutar("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('   1', 'fc'), ('   1', 'ZZ'), ('   2', 'RC')");
  }
  // Reads the rows of all subledgers, not just the one being edited, so a save that reaches into a
  // neighbour's rows shows up in the comparison.
  QStringList Guardados() {
    return Columna("SELECT SUBDIARIO || '/' || TC FROM MA_SUBDIARIOSCOMPROBANTES ORDER BY SUBDIARIO, TC");
  }
};

TEST_F(Subdiarios, ListaLosTiposSinLosInternosYTildaLosAsignados) {
  for (const QString& codigo : {QString("1"), QString("   1")}) {
    Frm_SubdiariosTC d(codigo);
    // Order follows the padded codes as text: " N-X" has one leading blank where the others have
    // two, and a blank sorts before a letter, so it comes last, at index 8.
    EXPECT_EQ(Lineas(d.Lista()), (QStringList{"  AS--Asiento Manual", "  DP--Boleta de Depósito", "  FC--Factura de Venta",
                                            "  FP--Factura de Proveedor", "  NC--Nota de Crédito", "  ND--Nota de Débito",
                                            "  OP--Orden de Pago", "  RC--Recibo", " N-X--"}));
    // A stored "fc" ticks FC; a code given with blanks still finds its rows.
    EXPECT_EQ(Lineas(d.Lista(), true), QStringList{"  FC--Factura de Venta"}) << codigo.toStdString();
    EXPECT_EQ(d.lblDescSubdiario()->text(), "Subdiario de Ventas");
    EXPECT_FALSE(d.lblDescSubdiario()->isHidden());
    EXPECT_EQ(d.windowTitle(), "Asignación de Comprobantes a Subdiarios Subdiario de Ventas");
  }
  // A subledger without a description shows no empty band over the list.
  Frm_SubdiariosTC otro("9");
  // Subledger 9 has no row in MA_SUBDIARIOS, so the title ends in the blank that would precede the
  // description.
  EXPECT_EQ(otro.windowTitle(), "Asignación de Comprobantes a Subdiarios ");
  EXPECT_TRUE(otro.lblDescSubdiario()->text().isEmpty());
  EXPECT_TRUE(otro.lblDescSubdiario()->isHidden());
  EXPECT_TRUE(Lineas(otro.Lista(), true).isEmpty());
}

TEST_F(Subdiarios, AceptarReemplazaLasFilasDelSubdiario) {
  // The dialog is on the heap because WA_DeleteOnClose makes Qt delete it once accepted; a local
  // object would be destroyed twice. The QPointer turns null when that deletion happens.
  auto* d = new Frm_SubdiariosTC("1");
  QPointer<Frm_SubdiariosTC> abierta(d);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  d->Lista()->item(0)->setCheckState(Qt::Checked);  // AS
  d->Lista()->item(8)->setCheckState(Qt::Checked);  // N-X, stored without its hyphen
  d->CmdAceptar()->click();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  // The unlisted ZZ is gone; the other subledger keeps its row.
  EXPECT_EQ(Guardados(), (QStringList{"   1/AS", "   1/FC", "   1/NX", "   2/RC"}));
  // Closing only posts the deletion, so the deferred events have to be delivered by hand before
  // the pointer can be checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(abierta.isNull());
  EXPECT_EQ(finales_, 0);

  // Accepting with nothing ticked is a valid save: it leaves subledger 1 without rows instead of
  // being refused or ignored.
  Frm_SubdiariosTC vacio("1");
  vacio.CmdDeSeleccionar_Click();
  vacio.CmdAceptar_Click();
  EXPECT_EQ(Guardados(), QStringList{"   2/RC"});
  Frm_SubdiariosTC todos("1");
  EXPECT_EQ(todos.Lista()->currentRow(), 0);  // the keyboard starts on the first line
  todos.CmdseleccionarTodo_Click();
  EXPECT_EQ(Lineas(todos.Lista(), true).size(), 9);
}

TEST_F(Subdiarios, CodigosQueSoloDifierenEnGuionesSeGuardanUnaVez) {
  // "  NX" and the fixture's " N-X" are two lines in the list, but both are stored as NX once
  // blanks and hyphen are dropped. Ticking everything therefore yields the same pair twice, and a
  // single row must result, with no message.
  Ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('  NX', 'Otra')");
  Frm_SubdiariosTC d("1");
  d.CmdseleccionarTodo_Click();
  d.CmdAceptar_Click();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Columna("SELECT COUNT(*) FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC = 'NX'"), QStringList{"1"});
}

TEST_F(Subdiarios, GrabacionTodoONada) {
  std::unique_ptr<Frm_SubdiariosTC> d;
  TodoONada::Grabacion g;
  // Puts back the same starting rows and builds a new dialog, so it can run before any attempt
  // whatever the previous one left. The FC tick comes from the stored row; Tildar adds the other
  // three to it.
  g.preparar = [&] {
    Ejecutar("DELETE FROM MA_SUBDIARIOSCOMPROBANTES");
    Ejecutar("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('   1', 'FC')");
    d = std::make_unique<Frm_SubdiariosTC>("1");
    d->show();
    d->Tildar({"AS", "DP", "RC"});
  };
  g.grabar = [&] {
    d->CmdAceptar_Click();
    // The same step serves refused and successful saves. AS is not among the starting rows, so its
    // absence tells that the save was undone.
    if (!Guardados().contains("   1/AS")) {
      // Nothing saved: the dialog stays open with the user's ticks.
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d->Tildadas(), (QStringList{"AS", "DP", "FC", "RC"}));
    }
  };
  g.filas = [&] { return Guardados(); };
  g.anteriores = {"   1/FC"};
  g.completas = {"   1/AS", "   1/DP", "   1/FC", "   1/RC"};
  // A complete save writes four rows, so a refusal counted at 3 falls part-way, when there is
  // already earlier work to undo.
  TodoONada::Comprobar(gDB().gCnn, "MA_SUBDIARIOSCOMPROBANTES", 3, g, mensajes_);
}

// --- VAT-book accounts -----------------------------------------------------------------------

class LibrosIva : public ChartSide {
 protected:
  QStringList EnLibro(const char* columna) {
    // A column name cannot be bound as a parameter, so it is spliced into the text; pass only
    // fixed column names here. TRIM lets the codes be compared directly with the demo constants.
    return Columna(QString("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE %1 = 1 ORDER BY CODIGO").arg(columna));
  }
  QStringList Postables() { return Columna("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY CODIGO"); }
};

TEST_F(LibrosIva, ListaLasImputablesTildadasSegunSuLibro) {
  using namespace DemoEmpresa::cuentas;
  // One account is marked in each book, so a dialog that read the other book's column would tick
  // the wrong line.
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 1 WHERE CODIGO = ?", {Variant(IvaCredito)});
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 1 WHERE CODIGO = ?", {Variant(IvaDebito)});
  struct Caso {
    bool compras;
    const char* titulo;
    const char* tildada;
  };
  for (const Caso c : {Caso{true, "Asignación de Cuentas al Libro de I.V.A. Compras", IvaCredito},
                       Caso{false, "Asignación de Cuentas al Libro de I.V.A. Ventas", IvaDebito}}) {
    Frm_LibrosIva d(c.compras);
    EXPECT_EQ(d.windowTitle(), c.titulo);
    QStringList codigos;
    for (int i = 0; i < d.Lista()->count(); ++i) codigos << DialogoTildes::CodigoDe(d.Lista()->item(i));
    EXPECT_EQ(codigos, Postables());
    ASSERT_EQ(Lineas(d.Lista(), true).size(), 1);
    EXPECT_TRUE(Lineas(d.Lista(), true).first().startsWith(QString(c.tildada) + "--"));
    EXPECT_EQ(d.Lista()->currentRow(), 0);
    // Only the listing and the close are offered.
    for (const QString& clave : UtilTav::Claves())
      EXPECT_EQ(d.UtilTav1()->Boton(clave)->isEnabled(), clave == "PLANILLA" || clave == "CERRAR") << clave.toStdString();
  }
}

TEST_F(LibrosIva, AceptarReescribeSoloLaColumnaDeSuLibro) {
  using namespace DemoEmpresa::cuentas;
  // A title account marked by some earlier program is cleared too.
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 1 WHERE CODIGO = '1' OR CODIGO = ?", {Variant(Compras)});
  // A mark in the sales book acts as a control: saving the purchases dialog must leave it as it
  // is.
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 1 WHERE CODIGO = ?", {Variant(Ventas)});
  auto* d = new Frm_LibrosIva(true);
  QPointer<Frm_LibrosIva> abierta(d);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  // Compras opens ticked because of its stored mark. Clearing first makes the two accounts ticked
  // next the whole selection, so Compras has to lose its mark on saving.
  d->CmdDeSeleccionar_Click();
  d->Tildar({IvaCredito, Proveedores});
  d->CmdAceptar()->click();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(EnLibro("LIBRO_IVA_COMPRAS"), (QStringList{IvaCredito, Proveedores}));
  EXPECT_EQ(EnLibro("LIBRO_IVA_VENTAS"), QStringList{Ventas});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(abierta.isNull());
  EXPECT_EQ(finales_, 0);

  Frm_LibrosIva nada(true);
  nada.CmdDeSeleccionar_Click();
  nada.CmdAceptar_Click();
  EXPECT_TRUE(EnLibro("LIBRO_IVA_COMPRAS").isEmpty());
}

TEST_F(LibrosIva, UnaCuentaEstaEnUnSoloLibro) {
  using namespace DemoEmpresa::cuentas;
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 1 WHERE CODIGO IN (?, ?)", {Variant(Ventas), Variant(IvaDebito)});
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 1 WHERE CODIGO = ?", {Variant(Compras)});
  Frm_LibrosIva d(true);
  d.show();
  // Compras is already ticked from its stored mark, so four lines are ticked, two of them accounts
  // that belong to the sales book.
  d.Tildar({IvaCredito, IvaDebito, Ventas});
  const QStringList ticks = d.Tildadas();
  d.CmdAceptar_Click();
  // Only the first conflict in list order is named; the reset is undone too.
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QString("La Cuenta %1 fue asignada al Libro I.V.A. Ventas").arg(IvaDebito));
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador..");
  // Compras still being marked shows that the clearing of the column was rolled back, and the
  // transaction level of 0 below shows that the refusal left no transaction open.
  EXPECT_EQ(EnLibro("LIBRO_IVA_COMPRAS"), QStringList{Compras});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Tildadas(), ticks);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  mensajes_.shown.clear();
  // Only the two conflicting ticks are removed, and the same dialog is accepted again: after a
  // refusal it must be able to save without being reopened.
  for (int i = 0; i < d.Lista()->count(); ++i)
    if (QStringList{IvaDebito, Ventas}.contains(DialogoTildes::CodigoDe(d.Lista()->item(i))))
      d.Lista()->item(i)->setCheckState(Qt::Unchecked);
  d.CmdAceptar_Click();
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_EQ(EnLibro("LIBRO_IVA_COMPRAS"), (QStringList{IvaCredito, Compras}));

  // The rule holds the other way round too: Compras was just saved in the purchases book, so the
  // sales dialog refuses it.
  Frm_LibrosIva ventas(false);
  ventas.Tildar({Compras});
  ventas.CmdAceptar_Click();
  EXPECT_EQ(Textos(), QStringList{QString("La Cuenta %1 fue asignada al Libro I.V.A. Compras").arg(Compras)});
}

TEST_F(LibrosIva, GrabacionTodoONada) {
  using namespace DemoEmpresa::cuentas;
  std::unique_ptr<Frm_LibrosIva> d;
  // The clearing updates one row per account, so this count is needed to place the refusal after
  // it. With 30 accounts, for example, the refused update would be the 32nd.
  const int cuentas = Columna("SELECT COUNT(*) FROM MA_CUENTAS").first().toInt();
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = CASE WHEN CODIGO = ? THEN 1 ELSE 0 END", {Variant(Compras)});
    d = std::make_unique<Frm_LibrosIva>(true);
    d->show();
    d->Tildar({IvaCredito, Proveedores, Servicios});
  };
  g.grabar = [&] { d->CmdAceptar_Click(); };
  g.filas = [&] { return EnLibro("LIBRO_IVA_COMPRAS"); };
  g.anteriores = {Compras};
  g.completas = {IvaCredito, Proveedores, Compras, Servicios};
  // EnLibro returns the codes in code order, while the list above is written by name, so it is
  // sorted before being compared.
  std::sort(g.completas.begin(), g.completas.end());
  // The reset touches every account; the second account marked is refused.
  TodoONada::Comprobar(gDB().gCnn, "MA_CUENTAS", cuentas + 2, g, mensajes_, "UPDATE");
}

TEST_F(LibrosIva, PlanillaListaLasCuentasDelLibro) {
  using namespace DemoEmpresa::cuentas;
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 1 WHERE CODIGO IN (?, ?)", {Variant(Ventas), Variant(IvaDebito)});
  Frm_LibrosIva d(false);
  d.UtilTav1()->Boton("PLANILLA")->click();
  QWidget* planilla = nullptr;
  // The listing is a separate top-level window, so it is found by its object name among the
  // visible ones rather than as a child of the dialog.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmPlanilla" && w->isVisible()) planilla = w;
  ASSERT_NE(planilla, nullptr);
  auto* grilla = planilla->findChild<QTableWidget*>("grdPlanilla");
  ASSERT_NE(grilla, nullptr);
  EXPECT_EQ(grilla->horizontalHeaderItem(0)->text(), "Código");
  EXPECT_EQ(grilla->horizontalHeaderItem(1)->text(), "Descripción");
  ASSERT_EQ(grilla->rowCount(), 2);
  EXPECT_EQ(grilla->item(0, 0)->text().trimmed(), IvaDebito);
  EXPECT_EQ(grilla->item(1, 0)->text().trimmed(), Ventas);
  planilla->close();
}

TEST_F(LibrosIva, PlanVacio) {
  // Every account is marked and then turned into a title, which leaves the list empty. Accepting
  // must still clear the column, even for accounts the dialog cannot show.
  Ejecutar("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 1");
  Ejecutar("UPDATE MA_CUENTAS SET TITULO = 1");
  Frm_LibrosIva d(true);
  EXPECT_EQ(d.Lista()->count(), 0);
  EXPECT_EQ(d.Lista()->currentRow(), -1);
  d.CmdAceptar_Click();
  EXPECT_TRUE(EnLibro("LIBRO_IVA_COMPRAS").isEmpty());
}

// --- Account tree viewer -------------------------------------------------------------------

class ArbolCuentas : public ChartSide {
 protected:
  // A chart of `n` accounts: a chapter and its postable accounts below it.
  void Plan(int n) {
    Ejecutar("DELETE FROM MA_CUENTAS");
    fixtures::AgregarCuenta(gDB().gCnn, "1", "ACTIVO", true);
    // The number is padded to three digits, so codes run 1001, 1002 and so on, all beginning with
    // the chapter's "1". The chapter counts towards n: Plan(60) adds 59 of these, the last being
    // 1059.
    for (int i = 1; i < n; ++i) fixtures::AgregarCuenta(gDB().gCnn, QString("1%1").arg(i, 3, 10, QChar('0')), "Cuenta");
  }
  static QList<QTreeWidgetItem*> Nodos(QTreeWidget* t) {
    QList<QTreeWidgetItem*> nodos;
    for (QTreeWidgetItemIterator it(t); *it; ++it) nodos << *it;
    return nodos;
  }
  static int Expandidos(QTreeWidget* t) {
    int n = 0;
    // Leaves count as well, since the expanded flag is kept per node whether or not it has
    // children; a full expansion therefore equals the number of nodes.
    for (QTreeWidgetItem* i : Nodos(t)) n += i->isExpanded();
    return n;
  }
  // Opens the tree through the accounting service, as a launcher would, and returns the visible
  // window, or null if none appeared. It can be called again while the window is open.
  FrmTreeCuentas* Lanzar() {
    FrmTreeCuentas::Instalar();
    gContable().TreeCuentas();
    return Abierta<FrmTreeCuentas>();
  }
};

TEST_F(ArbolCuentas, ExpandirRedibujaCadaVeinticincoNodosYContraerLosCierra) {
  Plan(60);
  FrmTreeCuentas* f = Lanzar();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Plan General de Cuentas");
  // The tree holds one node more than the chart has accounts: 60 accounts and a root above them.
  ASSERT_EQ(Nodos(f->TreeV()).size(), 61);
  EXPECT_TRUE(f->ChkRama()->isChecked());
  f->ChkRama()->click();  // untick: collapse
  EXPECT_EQ(Expandidos(f->TreeV()), 0);
  f->ChkRama()->click();  // tick: expand
  EXPECT_EQ(Expandidos(f->TreeV()), 61);
  // 61 nodes contain two full groups of twenty-five, reached at nodes 25 and 50; the remaining 11
  // cause no further redraw.
  EXPECT_EQ(f->Redibujos(), 2);
  EXPECT_FALSE(KTStuffContable::gCancelarProceso);
}

TEST_F(ArbolCuentas, ActualizarDetieneLaExpansionEnCurso) {
  Plan(10);
  FrmTreeCuentas* f = Lanzar();
  ASSERT_NE(f, nullptr);
  f->ChkRama()->click();
  ASSERT_EQ(Expandidos(f->TreeV()), 0);
  // Pressed while the expansion lets events through, after the first node.
  QMetaObject::invokeMethod(f->CmdActualizar(), &QToolButton::click, Qt::QueuedConnection);
  f->ChkRama()->click();
  // The click arrives after the first node and the run stops once the next one is done, hence 2 of
  // 11. The flag is cleared on stopping, or the following run would be cut short too.
  EXPECT_EQ(Expandidos(f->TreeV()), 2);
  EXPECT_FALSE(KTStuffContable::gCancelarProceso);
  // Calling the handler directly leaves the box ticked, so this expands again; a click would
  // untick it and collapse.
  f->ChkRama_Click();
  EXPECT_EQ(Expandidos(f->TreeV()), 11);
}

TEST_F(ArbolCuentas, CerrarDuranteLaExpansionLaDetieneYCierraDespues) {
  Plan(10);
  QPointer<FrmTreeCuentas> f = Lanzar();
  ASSERT_FALSE(f.isNull());
  f->ChkRama()->click();
  QMetaObject::invokeMethod(f.data(), &QWidget::close, Qt::QueuedConnection);
  f->ChkRama()->click();
  // The close arrives in the middle of the loop, which still uses the window. It must be hidden
  // but not yet destroyed; the deletion waits for the deferred events delivered below.
  ASSERT_FALSE(f.isNull());
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(KTStuffContable::gCancelarProceso);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

TEST_F(ArbolCuentas, ActualizarSinExpansionDetieneLaSiguienteTrasSuPrimerNodo) {
  Plan(10);
  FrmTreeCuentas* f = Lanzar();
  ASSERT_NE(f, nullptr);
  f->ChkRama_Click();  // ticked: expand all
  ASSERT_EQ(Expandidos(f->TreeV()), 11);
  // With no run in progress nothing consumes the flag, so it stays set and stops the next run
  // after its first node: only the root collapses, leaving 10 of 11 expanded.
  f->CmdActualizar()->click();
  EXPECT_TRUE(KTStuffContable::gCancelarProceso);
  f->ChkRama()->click();  // collapse, stopped after the root
  EXPECT_EQ(Expandidos(f->TreeV()), 10);
  EXPECT_FALSE(KTStuffContable::gCancelarProceso);
}

TEST_F(ArbolCuentas, PlanVacioDejaElArbolVacioYCerrarNoTerminaElPrograma) {
  // With every account deactivated not even the root node is created, so both clicks on the box
  // below work on an empty tree.
  Ejecutar("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1");
  QPointer<FrmTreeCuentas> f = Lanzar();
  ASSERT_FALSE(f.isNull());
  EXPECT_EQ(f->TreeV()->topLevelItemCount(), 0);
  f->ChkRama()->click();
  f->ChkRama()->click();
  EXPECT_EQ(f->TreeV()->topLevelItemCount(), 0);
  // A second launch brings the same window forward.
  EXPECT_EQ(Lanzar(), f.data());
  f->findChild<QToolButton*>("cmdClose")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(finales_, 0);
}

// --- The launchers ------------------------------------------------------------------------

TEST_F(ChartSide, LosLanzadoresMuestranUnaVentanaPorLibroYPorSubdiario) {
  Frm_LibrosIva::Instalar();
  Frm_SubdiariosTC::Instalar();
  KTDLL& c = gContable();
  // Six launches must give four windows: the repeated purchases book and the padded "   1" reuse
  // the ones already open.
  c.LibrosIva(true);
  c.LibrosIva(true);
  c.LibrosIva(false);
  c.SubdiariosTC("1");
  c.SubdiariosTC("   1");
  c.SubdiariosTC("2");
  QStringList titulos;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (qobject_cast<Frm_LibrosIva*>(w) || qobject_cast<Frm_SubdiariosTC*>(w))) titulos << w->windowTitle();
  // Qt promises no order for its top-level widgets, so the titles are sorted. The two subledger
  // titles are equal because this fixture stores no descriptions for them.
  titulos.sort();
  EXPECT_EQ(titulos, (QStringList{"Asignación de Comprobantes a Subdiarios ", "Asignación de Comprobantes a Subdiarios ",
                                  "Asignación de Cuentas al Libro de I.V.A. Compras",
                                  "Asignación de Cuentas al Libro de I.V.A. Ventas"}));
  Frm_LibrosIva* libro = Abierta<Frm_LibrosIva>();
  ASSERT_NE(libro, nullptr);
  libro->UtilTav1()->Boton("CERRAR")->click();
  EXPECT_FALSE(libro->isVisible());
  EXPECT_EQ(finales_, 0);
}

}  // namespace
