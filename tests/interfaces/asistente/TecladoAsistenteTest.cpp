// Test kind: screen
// The import-mask wizard worked by keys alone: a new structure row's type, Tab through
// a row laid over by lists, Tab out of a conditions list, the toolbar's keys wherever
// the focus is, a filled box taken whole, and the save telling which conditions it
// leaves out.
#include "AsistenteFixture.h"

#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "support/MnemonicosRepetidos.h"

#include <QApplication>
#include <QKeySequence>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

class TecladoAsistente : public AsistenteFixture {
 protected:
  QString Foco() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }
  void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, mod);
    QApplication::processEvents();
  }
  void Enfocar(QWidget* w) {
    w->setFocus();
    QApplication::processEvents();
  }
  static QString Contar(const QString& tabla) {
    ado::Recordset rs = gDB().gCnn.Execute("SELECT COUNT(*) FROM " + tabla);
    return rs(0).Value().ToString();
  }
};

TEST_F(TecladoAsistente, UnaFilaNuevaEmpiezaComoTextoAunqueLaAnteriorSeaFecha) {
  f->SSTab1->setCurrentIndex(1);
  Filas(f->PagEstructura->Estructura, {{"FECHA", "Fecha", "8", "DDMMAAAA"}});
  Enfocar(Caja("brwtxt", 1));
  ASSERT_EQ(QApplication::focusWidget(), f->PagEstructura->CmbTipoDato);
  EXPECT_EQ(f->PagEstructura->CmbTipoDato->currentText(), "Fecha");
  Enfocar(Caja("brwtxt", 4));
  QTest::keyClicks(Caja("brwtxt", 4), "IMPORTE");
  Tecla(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), f->PagEstructura->CmbTipoDato);
  EXPECT_EQ(f->PagEstructura->CmbTipoDato->currentText(), "Texto");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(2, 0), "IMPORTE");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(2, 1), "Texto");
}

// Tab from a stored date row's name walks its lists (and width, for a fixed-width file)
// to the next row's name, where what is typed next is kept.
TEST_F(TecladoAsistente, TabPorUnaFilaDeFechaLlegaALaFilaSiguiente) {
  struct Caso {
    bool delimitado;
    QStringList recorrido;
  };
  const Caso casos[] = {{false, {"CmbTipoDato", "brwtxt_2", "CmbFormato", "brwtxt_4"}},
                        {true, {"CmbTipoDato", "CmbFormato", "brwtxt_4"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.delimitado ? "delimitado" : "ancho fijo");
    f->SSTab1->setCurrentIndex(0);
    f->PagDefinicion->OptTipoDatos[c.delimitado ? 0 : 1]->click();
    f->PagEstructura->Estructura.Buffer.Reiniciar();
    f->SSTab1->setCurrentIndex(1);
    Filas(f->PagEstructura->Estructura, {{"FECHA", "Fecha", "8", "DD/MM/AAAA"}});
    Enfocar(Caja("brwtxt", 0));
    QStringList recorrido;
    for (int i = 0; i < c.recorrido.size(); ++i) {
      Tecla(Qt::Key_Tab);
      recorrido << Foco();
    }
    EXPECT_EQ(recorrido, c.recorrido);
    QTest::keyClicks(QApplication::focusWidget(), "IMPORTE");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(2, 0), "IMPORTE");
    // The date row is as it was.
    EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 1), "Fecha");
    EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 3), "DD/MM/AAAA");
  }
}

// Tab out of a list over a conditions box keeps what it shows in a row being filled,
// as Enter does; passing through an untouched empty row leaves it empty.
TEST_F(TecladoAsistente, TabDesdeUnaListaDeCondicionesGuardaLoQueMuestra) {
  struct Caso {
    int caja;
    QList<Qt::Key> antes;  // keys in the list before Tab
    QStringList fila;      // the row already stored
    const char* queda;     // what the box holds afterwards
  };
  const Caso casos[] = {
      {0, {Qt::Key_Down}, {}, "IMPORTE"},               // moved to a name: kept
      {6, {}, {}, ""},                                  // column 0 of an untouched empty row: not kept
      {9, {}, {"CTA", "1101", "D"}, "FECHA"},           // the tested field of a row begun
      {10, {Qt::Key_Down}, {"CTA", "1101", "D", "FECHA"}, "<>"},
  };
  for (int r = 0; r < 3; ++r) f->PagEstructura->Estructura.Buffer.Escribir(r + 1, 0, QStringList{"FECHA", "CTA", "IMPORTE"}[r]);
  f->CajaEncabezado(4)->setText("FECHA");
  f->SSTab1->setCurrentIndex(4);
  QApplication::processEvents();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caja);
    const int fila = c.caja / 6 + 1;
    f->PagCondiciones->Condiciones.Buffer.AmpliarHasta(fila);
    for (int i = 0; i < c.fila.size(); ++i) f->PagCondiciones->Condiciones.Buffer.Escribir(fila, i, c.fila[i]);
    f->PagCondiciones->Condiciones.MostrarPagina();
    Enfocar(Caja("brwtxtCond", c.caja));
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << Foco().toStdString();
    for (Qt::Key k : c.antes) Tecla(k);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Caja("brwtxtCond", c.caja)->text(), QString::fromLatin1(c.queda));
    EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(fila, c.caja % 6), QString::fromLatin1(c.queda));
    // The next box, or the list laid over it.
    QWidget* foco = QApplication::focusWidget();
    const QString caja = qobject_cast<QComboBox*>(foco) ? QStringLiteral("brwtxtCond_%1").arg(Controles::Tag(foco))
                                                         : foco->objectName();
    EXPECT_EQ(caja, QStringLiteral("brwtxtCond_%1").arg(c.caja + 1));
  }
}

// A condition without a comparison value is left out by the save, as ever; the user is
// told which, and may go back to it instead.
TEST_F(TecladoAsistente, GrabarAvisaLasCondicionesSinValorQueNoGuarda) {
  gDB().gCnn.Execute("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  Caja("txtFields", 0)->setText("MASCARA");
  Caja("txtFields", 1)->setText("SV");
  for (int i = 4; i <= 12; ++i) Caja("txtFields", i)->setText(QStringLiteral("F%1").arg(i));
  f->Modo = ModoEdicion::Alta;
  f->DetalleOn(true);
  Llenar(f->PagCondiciones->Condiciones, {{}, {"F4", "", "D", "F5", "="}, {}, {"", "", "H"}});
  struct Caso {
    int respuesta;
    const char* interfaces;
  };
  for (const Caso& c : {Caso{vb::No, "0"}, Caso{vb::Yes, "1"}}) {
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(c.respuesta);
    f->UtilTav1->Boton("GRABAR")->click();
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.LastText(),
              "Las condiciones de las filas 2 y 4 no tienen Valor Destino y no se grabarán.\n\n"
              "¿Graba de todos modos?");
    EXPECT_EQ(Contar("TA_INTERFACES"), c.interfaces);
    EXPECT_EQ(Contar("EQ_COND_INTERFACES"), "0");
    if (c.respuesta == vb::No) {
      EXPECT_EQ(f->SSTab1->currentIndex(), 4);
      EXPECT_EQ(Foco(), "brwtxtCond_11");  // row 2's comparison value
    }
  }
}

// The toolbar's keys act whatever holds the focus: a list's drop-down, a page button.
TEST_F(TecladoAsistente, LasTeclasDeFuncionSirvenDesdeCualquierControl) {
  Caja("txtFields", 0)->setText("MASCARA");
  f->DatosCargados = true;
  f->DetalleOn(true);
  struct Caso {
    const char* control;
    int pagina;
  };
  const Caso casos[] = {{"CmdAvPag", 1}, {"CmbCalificador", 0}, {"CmdSiguiente", 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.control);
    f->SSTab1->setCurrentIndex(c.pagina);
    auto* w = f->findChild<QWidget*>(c.control);
    ASSERT_NE(w, nullptr);
    w->setEnabled(true);
    Enfocar(w);
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(vb::No);
    Tecla(Qt::Key_F9);  // Cancelar asks before dropping the definition
    EXPECT_EQ(mensajes_.LastText(), "Esta seguro de Cancelar el proceso???");
  }
}

// Each page's buttons and the wizard's are reached by Tab from the page's first box,
// and walking through the empty grids leaves them empty.
TEST_F(TecladoAsistente, TabAlcanzaLosBotonesDeCadaPagina) {
  for (int r = 0; r < 2; ++r) f->PagEstructura->Estructura.Buffer.Escribir(r + 1, 0, QStringList{"FECHA", "CTA"}[r]);
  struct Caso {
    int pagina;
    const char* desde;
    QStringList botones;
  };
  const Caso casos[] = {{1, "brwtxt_0", {"CmdAvPag", "CmdAnterior", "CmdSiguiente"}},
                        {3, "EquivTxt_0", {"CmdAvPagina", "CmdAvPaginaCta", "CmdSiguiente"}},
                        {4, "brwtxtCond_0", {"CmdAvPagCond", "CmdAnterior", "CmdTerminar"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pagina);
    f->SSTab1->setCurrentIndex(c.pagina);
    Enfocar(f->findChild<QWidget*>(QString::fromLatin1(c.desde)));
    QStringList vistos;
    for (int i = 0; i < 120; ++i) {
      Tecla(Qt::Key_Tab);
      vistos << Foco();
    }
    for (const QString& b : c.botones) EXPECT_TRUE(vistos.contains(b)) << b.toStdString();
    EXPECT_EQ(f->SSTab1->currentIndex(), c.pagina);
  }
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.UltimaFila() > 0 ? f->PagCondiciones->CondicionesSinValor().size() : 0, 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// A box that takes the focus holding text has it all selected: typing replaces it.
TEST_F(TecladoAsistente, UnaCajaConTextoSeSeleccionaEntera) {
  QLineEdit* archivo = Caja("txtFields", 2);
  archivo->setText("ventas.txt");
  archivo->setCursorPosition(archivo->text().size());
  Enfocar(archivo);
  EXPECT_EQ(archivo->selectedText(), "ventas.txt");
  QTest::keyClicks(archivo, "compras.txt");
  EXPECT_EQ(archivo->text(), "compras.txt");
}


// Every page is reached by Ctrl+Tab and Ctrl+PgDn (and back by Ctrl+PgUp and
// Ctrl+Shift+Tab) wherever the focus is, page 3's lists included, which would take
// those keys for their own lines; the wizard's buttons answer their Alt letters, and no
// page marks a letter twice.
TEST_F(TecladoAsistente, CadaPaginaSeAlcanzaPorTecladoYLosBotonesTienenSuLetra) {
  PaginasValidas();
  PaginaBasicos* p = f->PagBasicos;
  struct Caso {
    const char* donde;
    std::function<QWidget*()> enfocar;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    int hasta;
  };
  const Caso casos[] = {
      {"lista sobre la caja, Ctrl+Tab", [&] { return static_cast<QWidget*>(p->CmbFields); }, Qt::Key_Tab,
       Qt::ControlModifier, 3},
      {"lista sobre la caja, Ctrl+PgDn", [&] { return static_cast<QWidget*>(p->CmbFields); }, Qt::Key_PageDown,
       Qt::ControlModifier, 3},
      {"formato, Ctrl+PgDn", [&] { return static_cast<QWidget*>(p->CmbFormatoComprobante); }, Qt::Key_PageDown,
       Qt::ControlModifier, 3},
      {"libros, Ctrl+Tab", [&] { return static_cast<QWidget*>(p->CmbLibrosTipo); }, Qt::Key_Tab, Qt::ControlModifier,
       3},
      {"formato, Ctrl+PgUp", [&] { return static_cast<QWidget*>(p->CmbFormatoComprobante); }, Qt::Key_PageUp,
       Qt::ControlModifier, 1},
      {"libros, Ctrl+Shift+Tab", [&] { return static_cast<QWidget*>(p->CmbLibrosTipo); }, Qt::Key_Backtab,
       Qt::ControlModifier | Qt::ShiftModifier, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.donde);
    f->SSTab1->setCurrentIndex(2);
    // The list laid over a box is reached through its box.
    if (c.enfocar() == p->CmbFields) Enfocar(p->Txt(PaginaBasicos::kPrimeraCaja));
    else {
      c.enfocar()->setEnabled(true);
      Enfocar(c.enfocar());
    }
    ASSERT_EQ(QApplication::focusWidget(), c.enfocar());
    const int elegido = qobject_cast<QComboBox*>(c.enfocar())->currentIndex();
    Tecla(c.tecla, c.mod);
    EXPECT_EQ(f->SSTab1->currentIndex(), c.hasta);
    // The list kept its choice.
    EXPECT_EQ(qobject_cast<QComboBox*>(c.enfocar())->currentIndex(), elegido);
  }
  // From page 4 on to page 5 and round to page 1, by keys alone.
  f->SSTab1->setCurrentIndex(3);
  Tecla(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(f->SSTab1->currentIndex(), 4);
  EXPECT_TRUE(f->CmdTerminar->isEnabled());
  Tecla(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);

  // The buttons' letters, each page's letters told apart.
  for (QPushButton* b : {f->CmdAnterior, f->CmdSiguiente, f->CmdTerminar})
    EXPECT_FALSE(QKeySequence::mnemonic(b->text()).isEmpty()) << b->objectName().toStdString();
  for (int pagina = 0; pagina < 5; ++pagina) {
    f->SSTab1->setCurrentIndex(pagina);
    EXPECT_EQ(MnemonicosRepetidos(f.get()), QStringList()) << pagina;
  }
  // Alt+S goes on from a checked page, Alt+T goes back, Alt+M saves from the last page.
  // A button pressed by its letter is seen pressing down first, then clicks.
  auto esperar = [](const std::function<bool()>& hecho) { (void)QTest::qWaitFor(hecho, 5000); };
  f->SSTab1->setCurrentIndex(0);
  Enfocar(Caja("txtFields", 1));
  Tecla(Qt::Key_S, Qt::AltModifier);
  esperar([&] { return f->SSTab1->currentIndex() == 1; });
  EXPECT_EQ(f->SSTab1->currentIndex(), 1);
  Tecla(Qt::Key_T, Qt::AltModifier);
  esperar([&] { return f->SSTab1->currentIndex() == 0; });
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  f->SSTab1->setCurrentIndex(4);
  mensajes_.shown.clear();
  Tecla(Qt::Key_M, Qt::AltModifier);
  // The save ran: it checked the definition and spoke, or wrote it.
  esperar([&] { return !mensajes_.shown.isEmpty() || Contar("TA_INTERFACES") != "0"; });
  EXPECT_TRUE(!mensajes_.shown.isEmpty() || Contar("TA_INTERFACES") != "0");
}


// A blank date field is refused without a word: the save from the last page still
// shows where it stopped, the box's page in view and the box (its list) in focus, and
// writes nothing.
TEST_F(TecladoAsistente, UnaFechaEnBlancoSinMensajeMuestraDondeSeDetuvo) {
  // The name confirmed by Enter opens the definition for saving.
  Enfocar(Caja("txtFields", 0));
  QTest::keyClicks(Caja("txtFields", 0), "MASCARA");
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(f->UtilTav1->HabilitaGrabar());
  PaginasValidas();
  Caja("txtFields", 4)->clear();
  f->SSTab1->setCurrentIndex(4);
  mensajes_.shown.clear();
  Tecla(Qt::Key_F5);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(f->SSTab1->currentIndex(), 2);
  QWidget* foco = QApplication::focusWidget();
  EXPECT_TRUE(foco == Caja("txtFields", 4) || foco == f->PagBasicos->CmbFields) << Foco().toStdString();
  EXPECT_EQ(Contar("TA_INTERFACES"), "0");
}

}  // namespace
