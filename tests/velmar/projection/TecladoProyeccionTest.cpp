// Test kind: screen
// The projection screen by keys alone: the structure and export buttons by their keys,
// the end month typed over the one proposed, the toolbar's keys from every control.
#include "PantallaProyeccionFixture.h"

#include "support/TeclasEnCadaControl.h"
#include "support/TeclasMostradas.h"
#include "support/VentanaDelante.h"
#include "platform/ui/EntornoUi.h"
#include "velmar/projection/ExportacionHTML.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QUrl>
#include <functional>

// The six buttons of the detail's two bars, each by its key from the grid, with the key
// in its tip.
TEST_F(PantallaProyeccionFixture, LosBotonesDelDetalleSeAlcanzanConSuTecla) {
  QList<std::pair<int, int>> pulsados;
  frm_VelmarP::Modulos().Toolbar1_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << std::pair{1, i}; };
  frm_VelmarP::Modulos().Toolbar2_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << std::pair{2, i}; };
  Escribir(0, "NUEVA");
  ASSERT_TRUE(frm_->FrmDetalle->isEnabled());
  const struct {
    QToolBar* barra;
    const char* accion;
    Qt::Key tecla;
    int indice;
  } casos[] = {{frm_->Toolbar1, "AgregarGrupo", Qt::Key_1, 1},   {frm_->Toolbar1, "AgregarSubGrupo", Qt::Key_2, 2},
               {frm_->Toolbar1, "QuitarGrupo", Qt::Key_3, 3},    {frm_->Toolbar1, "QuitarSubGrupo", Qt::Key_4, 4},
               {frm_->Toolbar2, "GenerarExcel", Qt::Key_E, 1},   {frm_->Toolbar2, "GenerarHTML", Qt::Key_H, 2}};
  for (const auto& c : casos) {
    auto* a = c.barra->findChild<QAction*>(QString::fromLatin1(c.accion));
    ASSERT_NE(a, nullptr) << c.accion;
    const QString tecla = QKeySequence(Qt::CTRL | c.tecla).toString(QKeySequence::NativeText);
    EXPECT_EQ(a->toolTip(), QStringLiteral("%1 (%2)").arg(a->text(), tecla)) << c.accion;
    pulsados.clear();
    Grilla()->setFocus();
    QTest::keyClick(Grilla(), c.tecla, Qt::ControlModifier);
    EXPECT_EQ(pulsados, (QList<std::pair<int, int>>{{c.barra == frm_->Toolbar1 ? 1 : 2, c.indice}})) << c.accion;
  }
}

// The Enter that accepts the code moves to the end month, which holds the proposed
// month selected: its key coming up there keeps it so, and what is typed replaces it.
TEST_F(PantallaProyeccionFixture, ElMesFinalPropuestoSeReemplazaAlEscribir) {
  Escribir(0, "NUEVA");
  Caja(1)->setFocus();
  QTest::keyClicks(Caja(1), "FF2025");
  QTest::keyPress(Caja(1), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), Caja(2));
  QTest::keyRelease(Caja(2), Qt::Key_Return);
  EXPECT_EQ(Caja(2)->text(), "12/2026");
  EXPECT_EQ(Caja(2)->selectedText(), "12/2026");
  QTest::keyClicks(Caja(2), "03/2026");
  EXPECT_EQ(Caja(2)->text(), "03/2026");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// The calculation menu of a cell opens from the menu key as from the right button.
TEST_F(PantallaProyeccionFixture, LaTeclaDeMenuAbreElCalculoDeLaCelda) {
  QList<int> botones;
  frm_VelmarP::Modulos().MSFlexGrid1_MouseDown = [&](frm_VelmarP&, int b, int, int, int) { botones << b; };
  Escribir(0, "NUEVA");
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Menu);
  QTest::keyClick(Grilla(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(botones, (QList<int>{2, 2}));
  EXPECT_TRUE(frm_->isVisible());
}

// The built grid reached by Tab shows its current cell, the arrows move between its
// cells and Tab leaves it, both ways; its tip names the key of the calculation menu.
TEST_F(PantallaProyeccionFixture, LaGrillaSeRecorreConFlechasYSeDejaConTab) {
  QTableWidget* g = Construida();
  ASSERT_GT(g->rowCount(), 5);
  EXPECT_TRUE(g->toolTip().contains(QStringLiteral("Mayús+F10")));
  const struct {
    Qt::Key tecla;
    Qt::FocusReason motivo;
  } casos[] = {{Qt::Key_Tab, Qt::TabFocusReason}, {Qt::Key_Backtab, Qt::BacktabFocusReason}};
  for (const auto& c : casos) {
    g->setCurrentCell(g->rowCount() - 1, g->columnCount() - 1);
    g->scrollToTop();
    g->horizontalScrollBar()->setValue(0);
    Caja(0)->setFocus();
    g->setFocus(c.motivo);
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(g->currentIndex()))) << c.tecla;
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), g->rowCount() - 2) << c.tecla;
    const QModelIndex actual = g->currentIndex();
    QTest::keyClick(g, c.tecla, c.tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_NE(QApplication::focusWidget(), g) << c.tecla;
    EXPECT_EQ(g->currentIndex(), actual) << c.tecla;
  }
}

TEST_F(PantallaProyeccionFixture, LasTeclasDeLaBarraLleganDesdeCadaControl) {
  Escribir(0, "NUEVA");
  EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, QStringLiteral("REPORTE")), QStringList());
}

// Right after a projection is built the focus rests in a header box, which keeps Ctrl+E
// and Ctrl+H for its own editing on X11 (end of line, backspace): the export keys reach
// their buttons from there and from every other control all the same, and the box's
// text is left alone.
TEST_F(PantallaProyeccionFixture, LasTeclasDeExportarLleganDesdeLasCajasDelEncabezado) {
  QList<int> pulsados;
  frm_VelmarP::Modulos().Toolbar2_ButtonClick = [&](frm_VelmarP&, int i) { pulsados << i; };
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  Escribir(2, "12/2025");
  QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
  teclas_mostradas::Reclamo reclamo;
  for (int c = 0; c < 3; ++c) Caja(c)->installEventFilter(&reclamo);
  for (QLineEdit* caja : {Caja(0), Caja(1), Caja(2)}) {
    caja->setEnabled(true);
    caja->setFocus();
    const QString antes = caja->text();
    pulsados.clear();
    QTest::keyClick(caja, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(pulsados, (QList<int>{1, 2})) << caja->objectName().toStdString();
    EXPECT_EQ(caja->text(), antes);
  }
  EXPECT_EQ(TeclasSinEfecto(frm_.get()), QStringList());
}

// A key of the detail's bars pressed while an amount is being typed into a cell: the
// amount is committed first, the key's dialogs come up over the screen as real windows
// and go, and the keyboard is back in the grid, so the next digit goes to the grid and
// never over the projection's name.
TEST_F(PantallaProyeccionFixture, UnaTeclaDeLaBarraConLaCeldaAbiertaDevuelveElFocoALaGrilla) {
  CajasEnVentana cajas;
  Entorno::SetAbridor([](const QUrl&) { return false; });  // "...no se pudo abrir", answered with Enter
  const QString archivo = carpeta_ + QStringLiteral("proyeccion");
  SetDialogoGuardar([&](const QString&) { return DelanteDeLaVentana([&] { return archivo; }); });
  const struct {
    Qt::Key tecla;
    std::function<void()> responder;
  } casos[] = {
      {Qt::Key_H, [] {}},
      {Qt::Key_E, [] {}},
      {Qt::Key_1, [&] { cajas.inputs.enqueue(QStringLiteral("OTRO GRUPO")); }},
      {Qt::Key_4, [&] { cajas.answers.enqueue(vb::Yes); }},
  };
  auto pulsar = [](Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, mods);
  };
  for (const auto& c : casos) {
    const QString caso = QKeySequence(Qt::CTRL | c.tecla).toString();
    frm_->Inicializa();
    QApplication::setActiveWindow(frm_.get());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NUEVA"));
    pulsar(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FF2025"));
    pulsar(Qt::Key_Return);
    pulsar(Qt::Key_Return);
    QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
    // The projection built, the keyboard is in its grid.
    ASSERT_EQ(QApplication::focusWidget(), Grilla()) << caso.toStdString();
    pulsar(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) pulsar(Qt::Key_Down);
    pulsar(Qt::Key_Right);
    const int fila = Grilla()->currentRow();
    const QString etiqueta = Grilla()->item(fila, 0)->text();
    for (int i = 0; i < 3; ++i) pulsar(Qt::Key_7);
    ASSERT_EQ(QApplication::focusWidget(), frm_->TxtEdit) << caso.toStdString();
    c.responder();
    pulsar(c.tecla, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(Caja(0)->text(), QStringLiteral("NUEVA")) << caso.toStdString();
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(foco == Grilla() || foco == frm_->TxtEdit) << caso.toStdString() << " "
                                                          << (foco ? foco->objectName().toStdString() : "");
    // The amount typed was committed into its own row before the command ran: a removed
    // subgroup took it away, every other command left it in its cell.
    int con777 = -1;
    for (int r = 1; r < Grilla()->rowCount(); ++r)
      if (Grilla()->item(r, 0) && Grilla()->item(r, 0)->text() == etiqueta && Grilla()->item(r, 1) &&
          Grilla()->item(r, 1)->text() == QStringLiteral("777"))
        con777 = r;
    EXPECT_EQ(con777 >= 0, c.tecla != Qt::Key_4) << caso.toStdString();
    frm_->TxtEdit->hide();
    cajas.answers.enqueue(vb::Yes);
    Boton(QStringLiteral("CANCELAR"));
  }
  Entorno::SetAbridor(nullptr);
}

// An amount being typed when the user exports to Excel and then to HTML: both pages
// hold what he typed, and he is still on his cell, his block still selected, so the
// digits he types next go into that cell and not into the closing balance's label.
TEST_F(PantallaProyeccionFixture, TrasExportarLoQueSeEscribeSigueEnLaCeldaDelUsuario) {
  CajasEnVentana cajas;
  Entorno::SetAbridor([](const QUrl&) { return true; });
  QStringList escritos;
  SetDialogoGuardar([&](const QString&) {
    return DelanteDeLaVentana([&] {
      escritos << carpeta_ + QStringLiteral("exportada%1").arg(escritos.size());
      return escritos.last();
    });
  });
  auto pulsar = [](Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, mods);
  };
  // Each key to the control that holds the keyboard then, as the user's keys go.
  auto escribir = [](const QString& digitos) {
    for (const QChar d : digitos) QTest::keyClicks(QApplication::focusWidget(), QString(d));
  };
  QTableWidget* g = Construida();
  g->setFocus();
  pulsar(Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 6; ++i) pulsar(Qt::Key_Down);
  pulsar(Qt::Key_Right);
  pulsar(Qt::Key_Right, Qt::ShiftModifier);
  const int fila = g->currentRow();
  const int columna = g->currentColumn();
  auto bloque = [g] {
    QStringList rangos;
    for (const QTableWidgetSelectionRange& r : g->selectedRanges())
      rangos << QStringLiteral("%1,%2-%3,%4").arg(r.topRow()).arg(r.leftColumn()).arg(r.bottomRow()).arg(r.rightColumn());
    return rangos;
  };
  const QStringList suyo = bloque();
  ASSERT_EQ(suyo, QStringList{QStringLiteral("%1,%2-%1,%3").arg(fila).arg(columna - 1).arg(columna)});
  escribir(QStringLiteral("12"));
  ASSERT_EQ(QApplication::focusWidget(), frm_->TxtEdit);
  pulsar(Qt::Key_E, Qt::ControlModifier);
  pulsar(Qt::Key_H, Qt::ControlModifier);
  ASSERT_EQ(escritos.size(), 2);
  for (const QString& archivo : escritos) {
    QFile f(archivo + (archivo == escritos.first() ? QStringLiteral(".xls") : QStringLiteral(".htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_TRUE(f.readAll().contains(">12</td>")) << f.fileName().toStdString();
  }
  EXPECT_EQ(g->currentRow(), fila);
  EXPECT_EQ(g->currentColumn(), columna);
  EXPECT_EQ(bloque(), suyo);
  escribir(QStringLiteral("34"));
  pulsar(Qt::Key_Return);
  EXPECT_EQ(g->item(fila, columna)->text(), QStringLiteral("34"));
  EXPECT_EQ(g->item(g->rowCount() - 1, 0)->text().trimmed(), QStringLiteral("Saldo Final"));
  SetDialogoGuardar(nullptr);
  Entorno::SetAbridor(nullptr);
}

// At 1366 by 768 the months and "Total" are the grid's one fixed row: in view after the
// build, which leaves the grid on the closing balance, and after Ctrl+Home, with the
// closing balance's row whole in view as well. The row is still row 0 of the grid.
TEST_F(PantallaProyeccionFixture, LosMesesSonLaFilaFijaDeLaGrilla) {
  frm_->setWindowState(Qt::WindowNoState);
  frm_->resize(1366, 768);
  QApplication::processEvents();
  QTableWidget* g = Construida();
  ASSERT_GT(g->rowCount(), 5);
  QHeaderView* fija = g->horizontalHeader();
  auto mesesALaVista = [&](const char* cuando) {
    EXPECT_TRUE(fija->isVisible() && fija->height() >= fija->fontMetrics().height()) << cuando;
    EXPECT_TRUE(g->isRowHidden(0)) << cuando;
    for (int c = 1; c < g->columnCount(); ++c)
      EXPECT_EQ(fija->model()->headerData(c, Qt::Horizontal).toString(), g->item(0, c)->text()) << cuando;
    const int x = fija->sectionViewportPosition(1);
    EXPECT_TRUE(x >= 0 && x < fija->viewport()->width()) << cuando;
  };
  mesesALaVista("tras construir");
  EXPECT_EQ(g->item(0, 1)->text(), "01/2026");
  EXPECT_EQ(g->item(0, g->columnCount() - 1)->text(), "Total");
  g->setFocus(Qt::TabFocusReason);
  QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(g->currentRow(), 1);
  QTest::keyClick(g, Qt::Key_Up);
  EXPECT_EQ(g->currentRow(), 1) << "the fixed row is never current";
  mesesALaVista("tras Ctrl+Inicio");
  const QRect ultima = g->visualRect(g->model()->index(g->rowCount() - 1, 0));
  EXPECT_TRUE(g->viewport()->rect().contains(ultima)) << "\"Saldo Final\" cut: " << ultima.bottom() << " > "
                                                     << g->viewport()->height();
}

namespace {

// Each key to the control that holds the keyboard then, as the user's keys go.
void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), tecla, mods);
}
void Teclear(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
void PulsarBoton(const char* clave) {
  Pulsar(Qt::Key(UtilTav::TeclaDe(QString::fromLatin1(clave))));
}

}  // namespace

// A saved projection opened again, its definition saved since or not: the notice that
// the definition changed comes up as a window of its own and goes with Enter, and then,
// as after a plain reopening, the keyboard is in the grid: the arrows move along its
// rows and a digit opens the current cell.
// Under a window manager the window comes back active only after the box has gone,
// whatever the program did meanwhile: the notice is given over the screen as the
// reopening leaves it, so what the box hands the keyboard back to is the grid.
class CajasQueMiranLaGrilla : public CajasEnVentana {
 public:
  explicit CajasQueMiranLaGrilla(frm_VelmarP& f) : f_(f) {}
  QStringList debajo;  // for each box, the state of the screen under it
  int Mostrar(const CajaMensaje& caja) override {
    QTableWidget* g = f_.MSFlexGrid1;
    debajo << QStringLiteral("%1 %2 %3")
                  .arg(g->isEnabled() ? "abierta" : "cerrada",
                       f_.focusWidget() == g ? "con el teclado" : "sin el teclado",
                       g->currentIndex().isValid() && g->viewport()->rect().contains(g->visualRect(g->currentIndex()))
                           ? "celda a la vista"
                           : "celda fuera de la vista");
    return CajasEnVentana::Mostrar(caja);
  }

 private:
  frm_VelmarP& f_;
};

TEST_F(PantallaProyeccionFixture, ReabiertaConOSinAvisoElTecladoQuedaEnLaGrilla) {
  CajasQueMiranLaGrilla cajas(*frm_);
  frm_->Inicializa();
  QApplication::setActiveWindow(frm_.get());
  Teclear(QStringLiteral("GUARDADA"));
  Pulsar(Qt::Key_Return);
  Teclear(QStringLiteral("FF2025"));
  Pulsar(Qt::Key_Return);
  Pulsar(Qt::Key_Return);
  QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
  ASSERT_EQ(QApplication::focusWidget(), Grilla());
  PulsarBoton("GRABAR");
  ASSERT_EQ(cajas.shown.size(), 0) << cajas.LastText().toStdString();
  ASSERT_FALSE(Filas(archivo_, "SELECT NOMBRE FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'GUARDADA'").isEmpty());
  ASSERT_EQ(QApplication::focusWidget(), Caja(0));

  for (const bool avisada : {true, false}) {
    SCOPED_TRACE(avisada ? "definition saved since" : "plain reopening");
    if (avisada) Sql("UPDATE [MA_VELMAR] SET MODIFICADO = 1 WHERE CODIGO = 'FF2025'");
    cajas.shown.clear();
    Teclear(QStringLiteral("GUARDADA"));
    Pulsar(Qt::Key_Return);
    ASSERT_EQ(cajas.shown.size(), avisada ? 1 : 0);
    if (avisada) {
      EXPECT_EQ(cajas.shown[0].text, QStringLiteral("El Velmar seleccionado ha sido actualizado"));
      EXPECT_EQ(cajas.debajo.value(0), QStringLiteral("abierta con el teclado celda a la vista"));
    }
    cajas.debajo.clear();
    QTableWidget* g = Grilla();
    ASSERT_GT(g->rowCount(), 3);
    ASSERT_EQ(QApplication::focusWidget(), g);
    // Where he stands is in view and marked, as a build leaves it: the closing balance.
    const auto aLaVista = [g] {
      const QRect celda = g->visualRect(g->currentIndex());
      return g->currentIndex().isValid() && g->viewport()->rect().contains(celda) &&
             g->selectionModel()->isSelected(g->currentIndex());
    };
    EXPECT_EQ(g->item(g->currentRow(), 0)->text().trimmed(), QStringLiteral("Saldo Final"));
    EXPECT_TRUE(aLaVista());
    const int fila = g->currentRow();
    Pulsar(Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), fila - 1);
    EXPECT_TRUE(aLaVista());
    Pulsar(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) Pulsar(Qt::Key_Down);
    Pulsar(Qt::Key_Right);
    EXPECT_TRUE(aLaVista());
    Teclear(QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), frm_->TxtEdit);
    Pulsar(Qt::Key_Escape);
    EXPECT_EQ(Caja(0)->text(), QStringLiteral("GUARDADA"));
    cajas.answers.enqueue(vb::Yes);
    PulsarBoton("CANCELAR");
    ASSERT_EQ(QApplication::focusWidget(), Caja(0));
  }
}

// GRABAR before the end month was confirmed: nothing is built, nothing saved, and the
// box that says so sends the keyboard to "Periodo Fin", its month selected, whichever
// header box the key was pressed in; Enter there builds the projection.
TEST_F(PantallaProyeccionFixture, SinProyeccionArmadaGrabarLlevaAlPeriodoFin) {
  CajasEnVentana cajas;
  for (const int desde : {1, 2}) {
    SCOPED_TRACE(desde);
    frm_->Inicializa();
    QApplication::setActiveWindow(frm_.get());
    Teclear(QStringLiteral("NUEVA"));
    Pulsar(Qt::Key_Return);
    Teclear(QStringLiteral("FF2025"));
    Pulsar(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), Caja(2));
    if (desde == 1) Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Caja(desde));
    cajas.shown.clear();
    PulsarBoton("GRABAR");
    ASSERT_EQ(cajas.shown.size(), 1);
    EXPECT_EQ(cajas.shown[0].text,
              QStringLiteral("No hay ninguna proyección armada para grabar: confirme el Periodo Fin para armarla."));
    EXPECT_EQ(cajas.shown[0].campo, QStringLiteral("Periodo Fin"));
    EXPECT_TRUE(Filas(archivo_, "SELECT NOMBRE FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'NUEVA'").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Caja(2));
    EXPECT_EQ(Caja(2)->selectedText(), Caja(2)->text());
    Pulsar(Qt::Key_Return);
    QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
    EXPECT_GT(Grilla()->rowCount(), 3);
    EXPECT_EQ(QApplication::focusWidget(), Grilla());
    cajas.answers.enqueue(vb::Yes);
    PulsarBoton("CANCELAR");
  }
}
