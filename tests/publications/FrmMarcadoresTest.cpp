// Test kind: screen
#include "publications/FrmMarcadores.h"
#include "support/SentenciaRehusada.h"

#include "support/AppFixture.h"
#include "schema/DemoEmpresa.h"
#include "support/Fixtures.h"
#include "support/UsuarioSinDerechos.h"

#include "platform/ado/Engine.h"
#include "platform/util/Runtime.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Fixture for the account grouping window over a connected demo company. The checks read the
// tables through archivo_, by file path, so what they compare is what was stored and not what the
// window shows.
class MarcadoresTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo_ = carpeta_ + "VELMAR.db";
  }

  // Selects a node by key and the list item that starts with the code.
  void Mover(FrmMarcadores& f, const QString& grupo, const QString& codigo) {
    // The double-click handler takes no arguments: it works from the tree's current node and the
    // list's current item, so both are set before it is called.
    f.TreeView1()->setCurrentItem(f.Nodo(grupo));
    // The search includes the " - " after the code, so a short code does not also match longer
    // ones that begin with the same digits.
    const auto items = f.lstCuentas()->findItems(codigo + " - ", Qt::MatchStartsWith);
    // A failed ASSERT here leaves this helper, not the test that called it, so the test goes on
    // with the account not moved.
    ASSERT_EQ(items.size(), 1) << codigo.toStdString();
    f.lstCuentas()->setCurrentItem(items.first());
    f.lstCuentas_DblClick();
  }

  // The balance the journal gives, summed here line by line.
  Currency SaldoEsperado(const QString& cuenta) {
    // Debits add and credits subtract, so a negative result is a credit balance; an account with
    // no lines stays at zero. Summary lines are left out, and so are periods after the active one,
    // which are compared as text and therefore sort correctly as four-digit years.
    Currency saldo;
    for (const QStringList& fila :
         Filas(archivo_, "SELECT CAST(IMPORTE AS TEXT), \"DEBE-HABER\" FROM MV_ASIENTOS WHERE TRIM(CUENTA) = '" +
                             cuenta + "' AND ESRESUMEN = 0 AND TRIM(PERIODO) <= '" +
                             KTStuffContable::gPeriodo.trimmed() + "'")) {
      // The amount arrives as text and is parsed straight into Currency, so the expected balance
      // picks up no binary rounding on the way.
      const Currency importe = Currency::FromText(fila[0]);
      if (fila[1] == "D") saldo += importe;
      if (fila[1] == "H") saldo -= importe;
    }
    return saldo;
  }

  QString archivo_;
};

TEST_F(MarcadoresTest, UnAgrupamientoVacioMuestraLaRaizYCadaCuentaImputable) {
  FrmMarcadores f;
  EXPECT_EQ(f.TreeView1()->topLevelItemCount(), 1);
  EXPECT_EQ(f.TreeView1()->topLevelItem(0)->text(0), "AGRUPACIÓN DE CUENTAS");
  // With nothing assigned the string is a lone bar. Each assigned code then adds itself and a
  // closing bar, so a single account gives "|11010101001|".
  EXPECT_EQ(f.CuentasAsignadas(), "|");
  const auto filas = Filas(archivo_, "SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0");
  EXPECT_EQ(f.lstCuentas()->count(), filas[0][0].toInt());
  // Without this check, a demo company with no such accounts would let the comparison above pass
  // as zero against zero.
  EXPECT_GT(f.lstCuentas()->count(), 0);
}

// The account descriptions do not fit the designed window: made larger, the list of
// accounts and the structure share the room, and the buttons stay in view.
TEST_F(MarcadoresTest, LaVentanaCreceYSusListasConElla) {
  FrmMarcadores f;
  f.show();
  EXPECT_NE(f.minimumSize(), f.maximumSize());
  // The sizes are taken after show(), when the window has been laid out, so that the growth
  // measured below comes from the resize alone.
  const int lista = f.lstCuentas()->width(), arbol = f.TreeView1()->width();
  const int alto = f.lstCuentas()->height();
  f.resize(f.width() + 300, f.height() + 100);
  // The extra 300 of width is split evenly, 150 to the list and 150 to the tree, while the extra
  // 100 of height goes whole to the list.
  EXPECT_EQ(f.lstCuentas()->width(), lista + 150);
  EXPECT_EQ(f.TreeView1()->width(), arbol + 150);
  EXPECT_EQ(f.lstCuentas()->height(), alto + 100);
  for (auto* b : f.findChildren<QPushButton*>())
    if (b->isVisible()) {
      EXPECT_LE(b->geometry().bottom(), f.height()) << b->objectName().toStdString();
    }
}

// Follows a grouping through the whole cycle: built on screen, saved, compared with the journal,
// loaded by a second window and saved again.
TEST_F(MarcadoresTest, GrabarYVolverALeerDaLosSaldosExactos) {
  {
    FrmMarcadores f;
    // The queue answers the name box once per group and the empty answer ends the loop. The
    // apostrophe in the second name must come through the save, the reload and the lookups by key
    // unharmed.
    mensajes_.inputs << "Caja y Bancos" << "Socio's" << "";
    f.CmdAddGrupo_Click();
    ASSERT_NE(f.Nodo("G|01-Caja y Bancos|"), nullptr);
    ASSERT_NE(f.Nodo("G|02-Socio's|"), nullptr);
    Mover(f, "G|01-Caja y Bancos|", DemoEmpresa::cuentas::CajaCentral);
    Mover(f, "G|01-Caja y Bancos|", DemoEmpresa::cuentas::BancoNacion);
    Mover(f, "G|02-Socio's|", DemoEmpresa::cuentas::Capital);
    ASSERT_NE(f.Nodo(QString("CG|01-Caja y Bancos|") + DemoEmpresa::cuentas::CajaCentral + "|"), nullptr);
    mensajes_.shown.clear();
    f.CmdAceptar_Click();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("\n").toStdString();

    // Saved with the labels as typed; rebuilt in upper case.
    ASSERT_NE(f.Nodo("G|01-CAJA Y BANCOS|"), nullptr);
    // The codes come in tree order, group by group, which is why Capital, moved into the second
    // group, is last.
    EXPECT_EQ(f.CuentasAsignadas(),
              QString("|") + DemoEmpresa::cuentas::CajaCentral + "|" + DemoEmpresa::cuentas::BancoNacion + "|" +
                  DemoEmpresa::cuentas::Capital + "|");
    // An account belongs either to the tree or to the list: once grouped, it must not be offered
    // again after the rebuild.
    EXPECT_TRUE(f.lstCuentas()->findItems(QString(DemoEmpresa::cuentas::CajaCentral) + " - ", Qt::MatchStartsWith).isEmpty());
  }
  const auto det = Filas(archivo_, "SELECT NOMBRE_GRUPO, CUENTA, CAST(SALDO AS TEXT) FROM AUX_TOTALES_DET ORDER BY CUENTA");
  ASSERT_EQ(det.size(), 3);
  Currency total;
  for (const QStringList& fila : det) {
    EXPECT_EQ(Currency::FromText(fila[2]), SaldoEsperado(fila[1])) << fila[1].toStdString();
    // Only the first group's two accounts are added up here; the sum is needed further down for
    // the heading the second window shows.
    if (fila[0] == "01-Caja y Bancos") total += Currency::FromText(fila[2]);
  }
  // Guards the comparisons above: if the demo account had no balance, a save that stored zeros
  // would pass them.
  EXPECT_NE(SaldoEsperado(DemoEmpresa::cuentas::CajaCentral), Currency());
  EXPECT_EQ(Filas(archivo_, "SELECT DESCRIPCION FROM AUX_TOTALES ORDER BY DESCRIPCION"),
            (QList<QStringList>{{"01-Caja y Bancos"}, {"02-Socio's"}}));

  // A fresh screen loads the saved grouping with its balances.
  FrmMarcadores g;
  QTreeWidgetItem* grupo = g.Nodo("G|01-CAJA Y BANCOS|");
  ASSERT_NE(grupo, nullptr);
  // A group's line is its label padded to 40 characters, then the side letters, then the amount.
  // "01-CAJA Y BANCOS" has 16 characters, so 24 blanks follow it.
  EXPECT_EQ(grupo->text(0), QString("01-CAJA Y BANCOS").leftJustified(40) + FrmMarcadores::LetrasSaldo(total) +
                                FrmMarcadores::TextoImporte(total));
  EXPECT_EQ(grupo->childCount(), 2);
  ASSERT_NE(g.Nodo(QString("CG|02-SOCIO'S|") + DemoEmpresa::cuentas::Capital + "|"), nullptr);
  EXPECT_EQ(g.lObtieneSumatoriaGrupo("02-SOCIO'S"), SaldoEsperado(DemoEmpresa::cuentas::Capital));

  // Saving again unchanged gives the same tables, never duplicates.
  g.CmdAceptar_Click();
  // The second save starts from labels in upper case while the stored ones are in mixed case, so
  // the old rows must go whatever their case: three accounts and two groups remain.
  EXPECT_EQ(Filas(archivo_, "SELECT NOMBRE_GRUPO, CUENTA, CAST(SALDO AS TEXT) FROM AUX_TOTALES_DET ORDER BY CUENTA").size(), 3);
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM AUX_TOTALES")[0][0], "2");
}

// A group's accounts whose read the database refuses as the window opens: answered
// Anular or Omitir, the tree lacks them, and Aceptar writes nothing and says the
// grouping was not loaded whole; answered Reintentar (the refusal lifted), the tree is
// whole and saves as before.
TEST_F(MarcadoresTest, UnaCargaIncompletaNoSeGraba) {
  {
    FrmMarcadores f;
    mensajes_.inputs << "Caja y Bancos" << "";
    f.CmdAddGrupo_Click();
    Mover(f, "G|01-Caja y Bancos|", DemoEmpresa::cuentas::CajaCentral);
    f.CmdAceptar_Click();
  }
  // A whole tree saves its labels as it shows them, in upper case.
  const QString detalle = "SELECT UPPER(NOMBRE_GRUPO), CUENTA, CAST(SALDO AS TEXT) FROM AUX_TOTALES_DET ORDER BY CUENTA";
  // The reference for all three answers. After Anular or Omitir it must match because nothing was
  // written, and after Reintentar because the whole tree was written again.
  const auto guardado = Filas(archivo_, detalle);
  ASSERT_EQ(guardado.size(), 1);
  struct Caso {
    int respuesta;
    bool entera;
  };
  for (const Caso& c : {Caso{vb::Abort, false}, Caso{vb::Ignore, false}, Caso{vb::Retry, true}}) {
    SCOPED_TRACE(c.respuesta);
    int rehusadas = 0;
    // Refuses the statements that name both the detail table and its group column. Under
    // Reintentar the counter lets just the first one fail, so the repeated read succeeds; under
    // the other answers each such read fails.
    gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
      if (!sentencia.contains("AUX_TOTALES_DET", Qt::CaseInsensitive) ||
          !sentencia.contains("Nombre_Grupo", Qt::CaseInsensitive) || (c.respuesta == vb::Retry && rehusadas > 0))
        return;
      ++rehusadas;
      RehusarSentencia(QStringLiteral("lectura rehusada"));
    });
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    // Several answers are queued because more than one read may be refused during a load; those
    // left over are cleared afterwards so that they cannot answer a later box.
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(c.respuesta);
    FrmMarcadores f;
    // Lifted before Aceptar, so that a save which writes nothing is the window's own decision and
    // not another refusal. The observer also holds references to locals of this loop turn and must
    // not outlive them.
    gDB().gCnn.SetStatementObserver({});
    mensajes_.answers.clear();
    EXPECT_GE(rehusadas, 1);
    EXPECT_EQ(f.CargaIncompleta(), !c.entera);
    mensajes_.shown.clear();
    f.CmdAceptar_Click();
    EXPECT_EQ(Filas(archivo_, detalle), guardado);
    if (c.entera) {
      EXPECT_TRUE(Textos().isEmpty()) << Textos().join("\n").toStdString();
      EXPECT_NE(f.Nodo(QString("CG|01-CAJA Y BANCOS|") + DemoEmpresa::cuentas::CajaCentral + "|"), nullptr);
    } else {
      EXPECT_EQ(Textos(), QStringList{FrmMarcadores::TextoCargaIncompleta()});
    }
  }
}

// With 2010 active, the account has 100 debit from 2009 and 150 credit from 2010, giving -50.
// Counting the 7 of 2011 would give -43, and counting the summary line of 1000 would give 950.
TEST_F(MarcadoresTest, ElSaldoCuentaHastaElEjercicioActivoSinLineasDeResumen) {
  ado::Connection& cn = gDB().gCnn;
  fixtures::AgregarCuenta(cn, "99900000001", "Prueba saldo");
  fixtures::OpcionesAsiento o2009;
  o2009.periodo = "2009";
  fixtures::AgregarAsiento(cn, QDate(2009, 5, 1), {{"99900000001", 100, 'D'}, {DemoEmpresa::cuentas::Capital, 100, 'H'}}, o2009);
  fixtures::OpcionesAsiento o2010;
  o2010.periodo = "2010";
  fixtures::AgregarAsiento(cn, QDate(2010, 5, 1), {{"99900000001", 150, 'H'}, {DemoEmpresa::cuentas::Capital, 150, 'D'}}, o2010);
  fixtures::OpcionesAsiento o2011;
  o2011.periodo = "2011";
  fixtures::AgregarAsiento(cn, QDate(2011, 5, 1), {{"99900000001", 7, 'D'}, {DemoEmpresa::cuentas::Capital, 7, 'H'}}, o2011);
  // Copied from the 2010 options so that the entry falls inside the active period: the summary
  // mark is then the one thing that can leave it out.
  fixtures::OpcionesAsiento resumen = o2010;
  resumen.esResumen = 1;
  fixtures::AgregarAsiento(cn, QDate(2010, 6, 1), {{"99900000001", 1000, 'D'}, {DemoEmpresa::cuentas::Capital, 1000, 'H'}}, resumen);
  KTStuffContable::gPeriodo = "2010";
  FrmMarcadores f;
  const Currency saldo = f.lObtieneSaldoPeriodo("99900000001");
  EXPECT_EQ(saldo, Currency::FromInt(-50));
  EXPECT_EQ(FrmMarcadores::LetrasSaldo(saldo), "H)");
  // The separators are stripped so that the check holds under any regional setting: 50 with two
  // decimals becomes "5000". The minus sign is absent because the letters carry the side.
  EXPECT_EQ(FrmMarcadores::TextoImporte(saldo).remove(vbrt::DecimalSeparator()).remove(vbrt::ThousandsSeparator()),
            "5000");
  // An account without journal lines has a zero balance; it is not an error.
  EXPECT_EQ(f.lObtieneSaldoPeriodo("NOEXISTE"), Currency());
  EXPECT_EQ(f.lObtieneSaldoPeriodo("x' OR '1'='1"), Currency());
}

// Needs no window or database, so it runs without the fixture, and it fixes the separators itself
// because the expected texts depend on them.
TEST(MarcadoresTexto, TextoDelImporteYLetrasDelLadoComoSeMuestraElDinero) {
  vbrt::SetRegionalSeparators(',', '.');
  struct Caso { const char* importe; const char* letras; const char* texto; };
  // The text never carries a sign: -1234.25 gives "H)" and "1.234,25". The letters follow the
  // value before rounding, so -0.0001 still reads "H)" beside "0,00", while an exact zero gets two
  // blanks that keep the width.
  for (const Caso& c : {Caso{"0.5", "D)", "0,50"}, Caso{"-1234.25", "H)", "1.234,25"}, Caso{"0", "  ", "0,00"},
                        Caso{"2449228.35", "D)", "2.449.228,35"}, Caso{"-0.0001", "H)", "0,00"}}) {
    const Currency v = Currency::FromText(c.importe);
    EXPECT_EQ(FrmMarcadores::LetrasSaldo(v), c.letras) << c.importe;
    EXPECT_EQ(FrmMarcadores::TextoImporte(v), c.texto) << c.importe;
  }
}

TEST_F(MarcadoresTest, LasFilasDeCuentasMuestranCodigoYNombreSinCortarLineasLargas) {
  gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-CAJA Y BANCOS DE LA EMPRESA PRINCIPAL')");
  // The balance written here is not the one the journal gives, so finding it in the tree below
  // shows that loading displays the stored balance and does not work it out again.
  gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES "
                     "('01-CAJA Y BANCOS DE LA EMPRESA PRINCIPAL', ?, 1896612345.5)",
                     {Variant(QString(DemoEmpresa::cuentas::CajaCentral))});
  const QString nombre =
      Filas(archivo_, QString("SELECT TRIM(Descripcion) FROM MA_CUENTAS WHERE TRIM(Codigo) = '") +
                          DemoEmpresa::cuentas::CajaCentral + "'")[0][0];
  FrmMarcadores f;
  f.show();
  QTreeWidgetItem* cuenta = f.Nodo(QString("CG|01-CAJA Y BANCOS DE LA EMPRESA PRINCIPAL|") +
                                   DemoEmpresa::cuentas::CajaCentral + "|");
  ASSERT_NE(cuenta, nullptr);
  // An account's line starts with the code padded to 15 characters and two blanks, and then the
  // name.
  EXPECT_TRUE(cuenta->text(0).startsWith(QString(DemoEmpresa::cuentas::CajaCentral).leftJustified(15) + "  " + nombre));
  EXPECT_TRUE(cuenta->text(0).endsWith("D)" + FrmMarcadores::TextoImporte(Currency::FromText("1896612345.5"))));
  // The whole line fits its column: the amount is never elided.
  QTreeWidget* arbol = f.TreeView1();
  // The account sits under its group, so the tree is expanded and pending events are run before
  // measuring; the column width then takes this line into account.
  arbol->expandAll();
  QApplication::processEvents();
  EXPECT_GE(arbol->columnWidth(0), arbol->fontMetrics().horizontalAdvance(cuenta->text(0)));
  EXPECT_EQ(arbol->textElideMode(), Qt::ElideNone);
  // Deleting it takes the code from the node, whatever its name holds.
  arbol->setCurrentItem(cuenta);
  f.EliminarCuenta();
  const auto vuelta = f.lstCuentas()->findItems(QString(DemoEmpresa::cuentas::CajaCentral) + " - ", Qt::MatchStartsWith);
  ASSERT_EQ(vuelta.size(), 1);
  // The row that returns to the list must bring the full name from the chart of accounts, not just
  // the code.
  EXPECT_TRUE(vuelta.first()->text().contains(nombre));
}

TEST_F(MarcadoresTest, CadaComandoDeLaBarraSeVe) {
  FrmMarcadores f;
  f.show();
  QApplication::processEvents();
  const auto acciones = f.Toolbar1()->actions();
  ASSERT_EQ(acciones.size(), 4);
  // A tool bar that is too narrow hides the actions that do not fit behind an extension button, so
  // each button is checked both for being visible and for lying inside the bar.
  for (QAction* a : acciones) {
    QWidget* boton = f.Toolbar1()->widgetForAction(a);
    ASSERT_NE(boton, nullptr) << a->text().toStdString();
    EXPECT_TRUE(boton->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(f.Toolbar1()->rect().contains(boton->geometry())) << a->text().toStdString();
  }
}

// The bar's buttons take no focus: each answers Ctrl and its number from any control,
// as its tip says.
TEST_F(MarcadoresTest, CadaComandoDeLaBarraTieneSuTecla) {
  FrmMarcadores f;
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const auto acciones = f.Toolbar1()->actions();
  ASSERT_EQ(acciones.size(), 4);
  QList<int> pulsadas;
  for (int i = 0; i < 4; ++i) {
    // The window's own handlers are taken off so that the keys are merely recorded: the real
    // commands would ask for names or change the tree in the middle of the test.
    QObject::disconnect(acciones[i], &QAction::triggered, &f, nullptr);
    QObject::connect(acciones[i], &QAction::triggered, [&pulsadas, i] { pulsadas << i + 1; });
    const QKeySequence tecla(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
    EXPECT_TRUE(acciones[i]->toolTip().endsWith(" (" + tecla.toString(QKeySequence::NativeText) + ")"))
        << acciones[i]->toolTip().toStdString();
  }
  // The four keys are sent from the tree and then from the list, hence the sequence 1 to 4 twice
  // in the final check.
  for (QWidget* w : {static_cast<QWidget*>(f.TreeView1()), static_cast<QWidget*>(f.lstCuentas())}) {
    w->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(w, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
  }
  EXPECT_EQ(pulsadas, (QList<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

// An account's name is never cut to an ellipsis: the window opens as wide as the
// screen lets it, and what still does not fit scrolls into view.
TEST_F(MarcadoresTest, LosNombresDeLasCuentasNoSeCortan) {
  FrmMarcadores f;
  f.show();
  QApplication::processEvents();
  QListWidget* lista = f.lstCuentas();
  ASSERT_GT(lista->count(), 0);
  EXPECT_EQ(lista->textElideMode(), Qt::ElideNone);
  // The farthest point a row can show is the visible width plus how far the bar scrolls: with 400
  // visible and 120 of scroll, a text 500 wide can still be read to its end.
  const int alcance = lista->viewport()->width() + lista->horizontalScrollBar()->maximum();
  for (int i = 0; i < lista->count(); ++i)
    EXPECT_LE(lista->fontMetrics().horizontalAdvance(lista->item(i)->text()), alcance)
        << lista->item(i)->text().toStdString();
}

TEST_F(MarcadoresTest, UnaSegundaAperturaTraeAlFrenteLaVentanaAbierta) {
  FrmMarcadores* primera = FrmMarcadores::Abrir();
  FrmMarcadores* segunda = FrmMarcadores::Abrir();
  EXPECT_EQ(primera, segunda);
  int ventanas = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmMarcadores" && w->isVisible()) ++ventanas;
  EXPECT_EQ(ventanas, 1);
  primera->close();
  // Closing leaves the deletion posted as an event, and no event loop runs here to deliver it.
  // Without this call Abierta() could still return the closed window.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FrmMarcadores::Abierta(), nullptr);
  // Once closed, the next opening loads the grouping afresh.
  FrmMarcadores* otra = FrmMarcadores::Abrir();
  EXPECT_NE(otra, nullptr);
  otra->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MarcadoresTest, EscapeYEnterEnCancelarCierranLaVentana) {
  for (int modo = 0; modo < 2; ++modo) {
    // QPointer turns null when the window is destroyed, so the check below proves that it was
    // deleted and not just hidden.
    QPointer<FrmMarcadores> f = FrmMarcadores::Abrir();
    if (modo == 0) {
      f->TreeView1()->setFocus();
      QTest::keyClick(f->TreeView1(), Qt::Key_Escape);
    } else {
      auto* cancelar = f->findChild<QPushButton*>("CmdCancelar");
      cancelar->setFocus();
      QTest::keyClick(cancelar, Qt::Key_Enter);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << modo;
    EXPECT_EQ(finales_, 0);  // closing the groupings never ends the program
  }
}

TEST_F(MarcadoresTest, PrefijoDeGrupoNombresLargosYRepetidos) {
  FrmMarcadores f;
  mensajes_.inputs << "A" << "B" << "C" << "";
  // The three names become 01-A, 02-B and 03-C; the empty answer ends the loop.
  f.CmdAddGrupo_Click();
  f.TreeView1()->setCurrentItem(f.Nodo("G|02-B|"));
  f.EliminarGrupo();  // no accounts: no question
  // The last box shown is still the one asking for a name, which proves that removing the empty
  // group asked nothing.
  EXPECT_TRUE(mensajes_.shown.last().input);
  EXPECT_EQ(f.Nodo("G|02-B|"), nullptr);
  const QString largo(50, QChar('x'));
  mensajes_.inputs << "D" << largo << "";
  f.CmdAddGrupo_Click();
  // The prefix is the number of groups present plus one, not the highest prefix plus one: with
  // 01-A and 03-C left, D becomes 03-D and the next name gets 04.
  EXPECT_NE(f.Nodo("G|03-D|"), nullptr);
  EXPECT_NE(f.Nodo("G|04-" + largo.left(45) + "|"), nullptr);
  EXPECT_EQ(mensajes_.shown.last().maxLength, 45);
  // The same prefix and name again ends the loop without a message.
  f.TreeView1()->setCurrentItem(f.Nodo("G|01-A|"));
  f.EliminarGrupo();
  // With 01-A removed three groups remain, so the next prefix is 04 again and the 45 letters
  // repeat an existing key. The loop stops there, and the second answer stays in the queue.
  mensajes_.inputs << largo.left(45) << "never asked";
  f.CmdAddGrupo_Click();
  EXPECT_EQ(mensajes_.inputs.size(), 1);
  EXPECT_EQ(mensajes_.shown.last().text, "Ingrese el nombre del nuevo grupo (Máximo 45 Caracteres) ");
}

TEST_F(MarcadoresTest, BorrarUnGrupoPreguntaYBorrarUnaCuentaLaDevuelveALaLista) {
  FrmMarcadores f;
  mensajes_.inputs << "Caja" << "";
  f.CmdAddGrupo_Click();
  Mover(f, "G|01-Caja|", DemoEmpresa::cuentas::CajaChica);
  // Counted after the account has left the list, so its return must give exactly one more.
  const int antes = f.lstCuentas()->count();
  f.TreeView1()->setCurrentItem(f.Nodo("G|01-Caja|"));
  mensajes_.answers << vb::No;
  f.EliminarGrupo();
  EXPECT_EQ(mensajes_.shown.last().text, "Si elimina un Grupo tambien se eliminarán todos las cuentas");
  EXPECT_EQ(mensajes_.shown.last().title, " Confirmación ");
  EXPECT_EQ(mensajes_.shown.last().style, vb::YesNo | vb::Question | vb::Destructiva);
  ASSERT_NE(f.Nodo("G|01-Caja|"), nullptr);

  f.TreeView1()->setCurrentItem(f.Nodo(QString("CG|01-Caja|") + DemoEmpresa::cuentas::CajaChica + "|"));
  f.EliminarCuenta();
  EXPECT_EQ(f.lstCuentas()->count(), antes + 1);
  const auto items = f.lstCuentas()->findItems(QString(DemoEmpresa::cuentas::CajaChica) + " - ", Qt::MatchStartsWith);
  ASSERT_EQ(items.size(), 1);
  // Longer than the code and the three characters of " - ", so a name follows them.
  EXPECT_GT(items.first()->text().size(), QString(DemoEmpresa::cuentas::CajaChica).size() + 3);
  EXPECT_EQ(f.Nodo("G|01-Caja|")->childCount(), 0);
}

TEST_F(MarcadoresTest, SinNombreDeEmpresaQuedaUnBlanco) {
  gDB().gCnn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'");
  EXPECT_EQ(FrmMarcadores::FormulasReporte().value(0), "EMPRESA = ' '");
}

// A tree with nothing but its root is a valid grouping to save: it must empty both tables, not be
// taken as nothing to do.
TEST_F(MarcadoresTest, GrabarSoloLaRaizVaciaLasTablas) {
  gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-VIEJO')");
  gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-VIEJO', '11010101001', 5)");
  FrmMarcadores f;
  EXPECT_EQ(f.CuentasAsignadas(), "|11010101001|");
  f.TreeView1()->setCurrentItem(f.Nodo("G|01-VIEJO|"));
  // The group holds an account, so removing it asks first; this is the answer.
  mensajes_.answers << vb::Yes;
  f.EliminarGrupo();
  f.CmdAceptar_Click();
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM AUX_TOTALES")[0][0], "0");
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM AUX_TOTALES_DET")[0][0], "0");
  EXPECT_EQ(f.CuentasAsignadas(), "|");
}

TEST_F(MarcadoresTest, LasFormulasDelReporteRecortanEjercicioYFechaPeroNoEmpresa) {
  for (const auto& [clave, valor] : {std::pair<QString, QString>{"NOMBRE", " Mi Empresa "},
                                     {"PERIODO", " 2025 "}, {"[FECHA Desde]", " 01/01/2025 "}}) {
    // Each setting is deleted before it is inserted, so the padded value is the only one the
    // formulas can find.
    gDB().gCnn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?", {Variant(clave)});
    gDB().gCnn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)", {Variant(clave), Variant(valor)});
  }
  EXPECT_EQ(FrmMarcadores::FormulasReporte(),
            (QStringList{"EMPRESA = ' Mi Empresa '", "Parametros = ' Periodo: 2025, Fecha de Cierre: 01/01/2025'"}));
}

// The grouping is one for every user. A group that holds an account the user's
// rights hide is saved whole or not at all: removing it is refused to him, naming
// nothing hidden and writing nothing, while a group of accounts he all sees goes.
struct QuitarGrupo {
  // grupo is the label to remove, administrador tells whether the user sees all the accounts, and
  // rehusado is the outcome expected from Aceptar.
  const char* grupo;
  bool administrador;
  bool rehusado;
};

class MarcadoresOcultasTest : public AppFixture, public ::testing::WithParamInterface<QuitarGrupo> {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    archivo_ = CopiarDemo();
    // The groups go in through a separate connection before any session exists. 01-MIXTO gets the
    // hidden account and a visible one, 02-VISIBLE just a visible one.
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      for (const QString& sql :
           {QStringLiteral("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-MIXTO'), ('02-VISIBLE')"),
            QStringLiteral("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-MIXTO', '%1', 990), "
                           "('01-MIXTO', '%2', 10), ('02-VISIBLE', '%3', 7)")
                .arg(kOculta, DemoEmpresa::cuentas::CajaChica, DemoEmpresa::cuentas::Rodados)})
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    });
    // The rights are written before the session starts, so the session opens with them already in
    // place.
    prueba::UsuarioSinDerechos(archivo_, {kOculta}, GetParam().administrador);
    ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
    mensajes_.shown.clear();
  }

  // Both tables as one list of rows, tagged G for groups and C for accounts and sorted, so that
  // two snapshots can be compared directly to prove that nothing changed.
  QList<QStringList> Agrupacion() {
    return Filas(archivo_, "SELECT 'G', DESCRIPCION, '', '' FROM AUX_TOTALES UNION ALL "
                           "SELECT 'C', NOMBRE_GRUPO, CUENTA, SALDO FROM AUX_TOTALES_DET ORDER BY 1, 2, 3");
  }

  static inline const QString kOculta = QString::fromLatin1(DemoEmpresa::cuentas::Ventas);
  QString archivo_;
};

TEST_P(MarcadoresOcultasTest, QuitarUnGrupoConCuentasOcultasSeRechazaSinGrabarNada) {
  const QuitarGrupo c = GetParam();
  const QList<QStringList> antes = Agrupacion();
  FrmMarcadores f;
  // The window leaves the hidden account out of the tree for the user without rights, so he cannot
  // tell from the screen that the group holds more than he sees.
  EXPECT_EQ(f.Nodo(QStringLiteral("CG|01-MIXTO|") + kOculta + "|") != nullptr, c.administrador);
  f.TreeView1()->setCurrentItem(f.Nodo(QStringLiteral("G|%1|").arg(QLatin1String(c.grupo))));
  mensajes_.answers << vb::Yes;
  f.EliminarGrupo();
  // Removal on screen works in all the cases, for the user without rights too; the refusal comes
  // later, when Aceptar saves.
  ASSERT_EQ(f.Nodo(QStringLiteral("G|%1|").arg(QLatin1String(c.grupo))), nullptr);
  mensajes_.shown.clear();
  f.CmdAceptar_Click();

  const QString aviso =
      QStringLiteral("Un grupo que quitó contiene cuentas que su usuario no puede ver. No se grabó ningún cambio.");
  EXPECT_EQ(Textos(), c.rehusado ? QStringList{aviso} : QStringList{});
  for (const auto& m : mensajes_.shown) EXPECT_FALSE(m.text.contains(kOculta)) << m.text.toStdString();
  if (c.rehusado) {
    EXPECT_EQ(Agrupacion(), antes);
    return;
  }
  // The group is gone whole: none of its rows stays to bring it back.
  EXPECT_TRUE(Filas(archivo_, QStringLiteral("SELECT DESCRIPCION FROM AUX_TOTALES WHERE DESCRIPCION = '%1' UNION ALL SELECT "
                                             "NOMBRE_GRUPO FROM AUX_TOTALES_DET WHERE NOMBRE_GRUPO = '%1'")
                                  .arg(QLatin1String(c.grupo)))
                  .isEmpty());
  // When the user without rights removes 02-VISIBLE, the hidden account of the other group must
  // keep its row and its 990, although his tree never showed it. When the administrator removes
  // 01-MIXTO, that row goes with the group.
  EXPECT_EQ(Filas(archivo_, QStringLiteral("SELECT SALDO FROM AUX_TOTALES_DET WHERE TRIM(CUENTA) = '%1'").arg(kOculta)),
            c.administrador ? QList<QStringList>{} : QList<QStringList>{{"990"}});
  FrmMarcadores otra;
  EXPECT_EQ(otra.Nodo(QStringLiteral("G|%1|").arg(QLatin1String(c.grupo))), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcadoresOcultasTest,
                         ::testing::Values(QuitarGrupo{"01-MIXTO", false, true}, QuitarGrupo{"01-MIXTO", true, false},
                                           QuitarGrupo{"02-VISIBLE", false, false}),
                         [](const auto& i) {
                           // Test names must be unique and free of punctuation, so they join the
                           // user, the outcome and the index, as in SinDerechosRehusado0.
                           return std::string(i.param.administrador ? "Administrador" : "SinDerechos") +
                                  (i.param.rehusado ? "Rehusado" : "Quitado") + std::to_string(i.index);
                         });

}  // namespace
