// Test kind: screen
// The import-mask wizard on the demo company: its load, page moves, toolbar and
// resets, the four grids paged over their row buffers, the file layout page, the
// basic-data boxes with their field list, and the VAT-book boxes.
#include "AsistenteFixture.h"

#include "support/AppFixture.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using FrmTA_InterfaceTest = AsistenteFixture;

TEST_F(FrmTA_InterfaceTest, AbreEnLaPrimeraPaginaSinDefinicion) {
  EXPECT_EQ(f->windowTitle(), "Interface de Subdiarios");
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  EXPECT_FALSE(f->CmdAnterior->isEnabled());
  EXPECT_TRUE(f->CmdSiguiente->isEnabled());
  EXPECT_FALSE(f->CmdTerminar->isEnabled());
  // The captions read as always; the marked letter is only the Alt key.
  EXPECT_EQ(f->CmdSiguiente->text().remove('&'), "  Siguiente >>");
  EXPECT_EQ(f->CmdAnterior->text().remove('&'), "<< Anterior   ");
  EXPECT_EQ(f->CmdTerminar->text().remove('&'), "Terminar");
  EXPECT_TRUE(f->UtilTav1->HabilitaNuevo());
  EXPECT_TRUE(f->UtilTav1->HabilitaCerrar());
  EXPECT_FALSE(f->UtilTav1->HabilitaGrabar());
  EXPECT_FALSE(f->UtilTav1->HabilitaReporte());
  EXPECT_EQ(QApplication::focusWidget(), Caja("txtFields", 0));
  EXPECT_FALSE(f->PagBasicos->CmbLibrosTipo->isEnabled());
  EXPECT_EQ(Items(f->PagBasicos->CmbLibrosTipo), QStringList({"Compras", "Ventas"}));
  EXPECT_EQ(f->PagBasicos->chkNroComprobante->text(), "Uno");
  EXPECT_EQ(f->PagEstructura->lblPagina->text(), "Página: 1");
  EXPECT_EQ(f->PagCondiciones->lblPaginaCond->text(), "Página: 1");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 0);
  // The name box takes no more than its column holds.
  EXPECT_EQ(Caja("txtFields", 0)->maxLength(), 50);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// Each page as "  Siguiente >>" reaches it: the buttons and where the focus goes.
TEST_F(FrmTA_InterfaceTest, SiguienteYAnteriorRecorrenLasCincoPaginas) {
  struct Caso {
    bool siguiente, anterior, terminar;
    const char* foco;
  };
  const Caso casos[] = {{true, true, false, "brwtxt_0"},
                        {true, true, false, "txtFields_4"},
                        {true, true, false, nullptr},
                        {false, true, true, "CmbCampos"}};
  PaginasValidas();
  for (int p = 1; p <= 4; ++p) {
    Pulsar("CmdSiguiente");
    const Caso& c = casos[p - 1];
    EXPECT_EQ(f->SSTab1->currentIndex(), p);
    EXPECT_EQ(f->CmdSiguiente->isEnabled(), c.siguiente) << p;
    EXPECT_EQ(f->CmdAnterior->isEnabled(), c.anterior) << p;
    EXPECT_EQ(f->CmdTerminar->isEnabled(), c.terminar) << p;
    if (c.foco && QString(c.foco) != "txtFields_4") {
      EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco) << p;
    }
  }
  // Picking page 1 by its tab checks nothing, and "Terminar" stays as page 5 left it.
  f->SSTab1->setCurrentIndex(0);
  EXPECT_TRUE(f->CmdTerminar->isEnabled());
  EXPECT_FALSE(f->CmdAnterior->isEnabled());
  f->SSTab1->setCurrentIndex(4);
  for (int p = 3; p >= 0; --p) {
    Pulsar("CmdAnterior");
    EXPECT_EQ(f->SSTab1->currentIndex(), p);
  }
  EXPECT_FALSE(f->CmdTerminar->isEnabled());
}

TEST_F(FrmTA_InterfaceTest, CerrarSinNombreConfirmadoNoPregunta) {
  Boton("CERRAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(finales_, 1);
}

TEST_F(FrmTA_InterfaceTest, CerrarYCancelarPreguntanAntesDeAbandonarUnaDefinicion) {
  f->DatosCargados = true;
  f->DetalleOn(true);
  Estructura({{"FECHA"}});
  mensajes_.answers.enqueue(vb::No);
  Boton("CANCELAR");
  EXPECT_EQ(mensajes_.LastText(), "Esta seguro de Cancelar el proceso???");
  EXPECT_EQ(mensajes_.shown.last().title, "Atención!");
  EXPECT_EQ(Nombres(), QStringList({"FECHA"}));
  mensajes_.answers.enqueue(vb::Yes);
  Boton("CANCELAR");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 0);
  EXPECT_FALSE(f->DatosCargados);
  EXPECT_EQ(finales_, 0);
  // A GRABAR that its checks refuse saved nothing: the work is still asked about.
  f->DatosCargados = true;
  Boton("NUEVO");
  f->UtilTav1_AccionBarra("grabar");
  EXPECT_EQ(mensajes_.LastText(), "Debe informar un Nombre");
  EXPECT_TRUE(f->DatosCargados);
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  Boton("CERRAR");
  EXPECT_EQ(mensajes_.LastText(), "Esta seguro de Cancelar el proceso???");
  EXPECT_EQ(finales_, 0);
  // The window's close box asks the same: No keeps the work, Yes ends, asked once.
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  f->close();
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.LastText(), "Esta seguro de Cancelar el proceso???");
  EXPECT_FALSE(f->isHidden());
  EXPECT_TRUE(f->DatosCargados);
  EXPECT_EQ(finales_, 0);
  mensajes_.answers.enqueue(vb::Yes);
  f->close();
  EXPECT_EQ(mensajes_.shown.size(), 2);
  EXPECT_EQ(finales_, 1);
}

// Only a save that reached the database lets CERRAR go without a question: one whose
// statement the database refuses keeps the definition as unsaved work.
TEST_F(FrmTA_InterfaceTest, SoloUnaGrabacionHechaDejaCerrarSinPreguntar) {
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  QLineEdit* nombre = Caja("txtFields", 0);
  nombre->setText("MASCARA");
  nombre->setFocus();
  QTest::keyClick(nombre, Qt::Key_Return);
  ASSERT_TRUE(f->DatosCargados);
  Caja("txtFields", 1)->setText("SV");
  for (int i = 4; i <= 12; ++i) Caja("txtFields", i)->setText(QStringLiteral("F%1").arg(i));
  QSqlQuery q(gDB().gCnn.Database());
  ASSERT_TRUE(q.exec("CREATE TRIGGER T_NO_GRABA BEFORE INSERT ON TA_INTERFACES BEGIN "
                     "SELECT RAISE(ABORT, 'rechazado'); END"));
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::Abort);
  Boton("GRABAR");
  EXPECT_GE(mensajes_.shown.size(), 2);
  EXPECT_TRUE(f->DatosCargados);
  EXPECT_EQ(Caja("txtFields", 0)->text(), "MASCARA");
  mensajes_.answers.enqueue(vb::No);
  Boton("CANCELAR");
  EXPECT_EQ(mensajes_.LastText(), "Esta seguro de Cancelar el proceso???");
  EXPECT_EQ(Caja("txtFields", 0)->text(), "MASCARA");

  ASSERT_TRUE(q.exec("DROP TRIGGER T_NO_GRABA"));
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_FALSE(f->DatosCargados);
  Boton("CERRAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(finales_, 1);
}

TEST_F(FrmTA_InterfaceTest, BorrarPreguntaYAlConfirmarDejaLaPantallaVacia) {
  f->DetalleOn(true);
  Caja("txtFields", 0)->setText("MASCARA");
  mensajes_.answers.enqueue(vb::No);
  Boton("BORRAR");
  EXPECT_EQ(mensajes_.LastText(), "Confirma la baja de este registro?");
  EXPECT_EQ(mensajes_.shown.last().style, vb::YesNo + vb::DefaultButton2 + vb::Exclamation);
  EXPECT_EQ(Caja("txtFields", 0)->text(), "MASCARA");
  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Caja("txtFields", 0)->text(), "");
  EXPECT_TRUE(f->EsAlta());
  // The screen is empty: the next key is a definition's name.
  EXPECT_EQ(QApplication::focusWidget(), Caja("txtFields", 0));
}

TEST_F(FrmTA_InterfaceTest, NuevoVaciaLosBuffersYVuelveALaPrimeraPagina) {
  Estructura({{"A"}, {"B"}});
  f->PagEquivalencias->EquivTC.Buffer.Escribir(1, 0, "FA");
  f->PagCondiciones->Condiciones.Pagina = 3;
  f->SSTab1->setCurrentIndex(2);
  Boton("NUEVO");
  EXPECT_TRUE(f->EsAlta());
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  for (GrillaPaginada* g : {&f->PagEstructura->Estructura, &f->PagEquivalencias->EquivTC, &f->PagEquivalencias->EquivCta, &f->PagCondiciones->Condiciones}) {
    EXPECT_EQ(g->Buffer.UltimaFila(), 0);
    EXPECT_EQ(g->Pagina, 1);
  }
  EXPECT_EQ(f->PagDefinicion->lblDescSubdiario->text(), "...");
}

// GRABAR checks every grid row that the save would store: a value that its own box
// refuses stops the save, told on its page, row and box, and nothing is stored.
TEST_F(FrmTA_InterfaceTest, GrabarNoGuardaUnValorQueSuCajaRechaza) {
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  QLineEdit* nombre = Caja("txtFields", 0);
  nombre->setText("MASCARA");
  nombre->setFocus();
  QTest::keyClick(nombre, Qt::Key_Return);
  Caja("txtFields", 1)->setText("SV");
  for (int i = 4; i <= 12; ++i) Caja("txtFields", i)->setText(QStringLiteral("F%1").arg(i));
  QList<QStringList> estructura;
  for (int r = 1; r <= 6; ++r) estructura << QStringList{QStringLiteral("C%1").arg(r), "Texto", "4"};
  estructura << QStringList{"C7", "", "4"};
  struct Caso {
    GrillaDe grilla;
    QList<QStringList> filas;
    int pagina;
    int paginaGrilla;
    const char* caja;
    const char* mensaje;
  };
  const Caso casos[] = {
      // The type's box is worked through the list laid over it.
      {&grillas::Estructura, estructura, 1, 2, "CmbTipoDato", "Debe informar la longitud"},
      {&grillas::EquivTC, {{"01", "ZZ"}}, 3, 1, "EquivTxt_1", "El codigo de comprobante ingresado no existe"},
      {&grillas::EquivCta, {{"V1", "999"}}, 3, 1, "EquivTxtCta_1", "La cuenta ingresada no existe"},
      {&grillas::Condiciones, {{"NETO", "", "H", "SUC", "=", "0002"}}, 4, 1, "brwtxtCond_1",
       "Debe informar una cuenta"},
  };
  for (const Caso& c : casos) {
    for (GrillaPaginada* g : {&f->PagEstructura->Estructura, &f->PagEquivalencias->EquivTC, &f->PagEquivalencias->EquivCta, &f->PagCondiciones->Condiciones}) {
      g->Buffer.Reiniciar();
      g->Pagina = 1;
      g->MostrarPagina();
    }
    f->SSTab1->setCurrentIndex(0);
    GrillaPaginada& g = c.grilla(*f);
    Filas(g, c.filas);
    mensajes_.shown.clear();
    Boton("GRABAR");
    ASSERT_EQ(mensajes_.shown.size(), 1) << c.caja;
    EXPECT_EQ(mensajes_.LastText(), c.mensaje);
    EXPECT_EQ(f->SSTab1->currentIndex(), c.pagina) << c.caja;
    EXPECT_EQ(g.Pagina, c.paginaGrilla) << c.caja;
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(c.caja));
    EXPECT_EQ(Contar("TA_INTERFACES"), "0") << c.caja;
    EXPECT_TRUE(f->DatosCargados);
  }
  // Every value accepted: the definition is saved.
  f->PagCondiciones->Condiciones.Buffer.Reiniciar();
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Contar("TA_INTERFACES"), "1");
}

// --- Grids --------------------------------------------------------------------------------

TEST_F(FrmTA_InterfaceTest, CadaGrillaAvanzaHastaSuPenultimaPagina) {
  struct Caso {
    GrillaPaginada* grilla;
    const char *av, *ret;
    int ultima;
  };
  const Caso casos[] = {{&f->PagEstructura->Estructura, "CmdAvPag", "CmdRetPag", 99},
                        {&f->PagEquivalencias->EquivTC, "CmdAvPagina", "CmdRetPagina", 119},
                        {&f->PagEquivalencias->EquivCta, "CmdAvPaginaCta", "CmdRetPaginaCta", 119},
                        {&f->PagCondiciones->Condiciones, "CmdAvPagCond", "CmdRetPagCond", 74}};
  for (const Caso& c : casos) {
    // On page 1 the back button disables itself and nothing else happens.
    c.grilla->CmdRetPag->setEnabled(true);
    c.grilla->RetPag();
    EXPECT_FALSE(c.grilla->CmdRetPag->isEnabled());
    EXPECT_EQ(c.grilla->Pagina, 1);
    c.grilla->Pagina = c.ultima - 1;
    c.grilla->AvPag();
    EXPECT_EQ(c.grilla->Pagina, c.ultima) << c.av;
    EXPECT_EQ(c.grilla->LblPagina->text(), QStringLiteral("PAGINA: %1").arg(c.ultima));
    EXPECT_TRUE(c.grilla->CmdRetPag->isEnabled());
    c.grilla->AvPag();
    EXPECT_EQ(c.grilla->Pagina, c.ultima) << c.av;
    EXPECT_FALSE(c.grilla->CmdAvPag->isEnabled());
  }
}

TEST_F(FrmTA_InterfaceTest, LasPaginasMuestranSusFilasDelBuffer) {
  QList<QStringList> filas;
  for (int r = 1; r <= 8; ++r) filas << QStringList{QStringLiteral("C%1").arg(r), "Texto"};
  Estructura(filas);
  EXPECT_EQ(Caja("brwtxt", 20)->text(), "C6");
  Pulsar("CmdAvPag");
  EXPECT_EQ(Caja("brwtxt", 0)->text(), "C7");
  EXPECT_EQ(Caja("brwtxt", 4)->text(), "C8");
  EXPECT_EQ(Caja("brwtxt", 8)->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), Caja("brwtxt", 0));
  QTest::keyClick(Caja("brwtxt", 0), Qt::Key_PageUp);
  EXPECT_EQ(f->PagEstructura->Estructura.Pagina, 1);
  EXPECT_EQ(QApplication::focusWidget(), Caja("brwtxt", 20));
  EXPECT_EQ(f->PagEstructura->lblPagina->text(), "PAGINA: 1");
}

// An empty row of a keyed grid shows nothing and keeps nothing: its other boxes stay
// shut until its key is typed, close again when the typed key is erased, and a value
// forced into one of them is dropped, not stored.
TEST_F(FrmTA_InterfaceTest, UnaFilaVaciaNoMuestraNiGuardaNada) {
  struct Caso {
    const char* arreglo;
    int pagina;
    GrillaDe grilla;
    int cajasPorFila;
    QList<int> otras;  // the boxes of the row that need its key
  };
  const Caso casos[] = {{"brwtxt", 1, &grillas::Estructura, 4, {1, 2, 3}},
                        {"EquivTxt", 3, &grillas::EquivTC, 2, {1}},
                        {"EquivTxtCta", 3, &grillas::EquivCta, 2, {1}}};
  for (const Caso& c : casos) {
    f->SSTab1->setCurrentIndex(c.pagina);
    GrillaPaginada& g = c.grilla(*f);
    const int b = c.cajasPorFila;  // the second row, past the buffer's end
    for (int o : c.otras) {
      EXPECT_FALSE(Caja(c.arreglo, b + o)->isEnabled()) << c.arreglo << o;
      EXPECT_EQ(Caja(c.arreglo, b + o)->text(), "") << c.arreglo << o;
    }
    QLineEdit* clave = Caja(c.arreglo, b);
    clave->setFocus();
    QTest::keyClicks(clave, "X");
    for (int o : c.otras) EXPECT_TRUE(Caja(c.arreglo, b + o)->isEnabled()) << c.arreglo << o;
    QTest::keyClick(clave, Qt::Key_Backspace);
    for (int o : c.otras) EXPECT_FALSE(Caja(c.arreglo, b + o)->isEnabled()) << c.arreglo << o;
    // Nothing typed into the row's other boxes reaches the buffer.
    QLineEdit* otra = Caja(c.arreglo, b + 1);
    otra->setText(c.pagina == 1 ? "Texto" : "FC");
    f->Campo_Valida(otra, b + 1, false);
    for (int r = 1; r <= g.Buffer.UltimaFila(); ++r)
      for (int k = 0; k < c.cajasPorFila; ++k) EXPECT_TRUE(g.Buffer.Vacio(r, k)) << c.arreglo << r << ',' << k;
    if (c.pagina == 1) {
      EXPECT_EQ(otra->text(), "");
    }
  }
}

// --- Layout ------------------------------------------------------------------------------------

// Every page shows its captions whole at the program's font.
TEST_F(FrmTA_InterfaceTest, NingunaPaginaCortaSusTextos) {
  f->PagBasicos->chkNroComprobante->click();
  f->PagBasicos->Armar_LibrosIva("Ventas");
  Control<QRadioButton>("OptTipoDatos_0")->click();
  QStringList cortados;
  for (int p = 0; p < 5; ++p) {
    f->SSTab1->setCurrentIndex(p);
    QApplication::processEvents();
    for (QWidget* w : f->SSTab1->currentWidget()->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      QString texto;
      int ancho = w->width();
      if (auto* l = qobject_cast<QLabel*>(w)) {
        texto = l->text();
        ancho = l->contentsRect().width();
      } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        texto = b->text().remove('&');
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) ancho -= 20;
        else ancho -= 4;
      }
      if (!texto.isEmpty() && ancho < w->fontMetrics().horizontalAdvance(texto))
        cortados << QStringLiteral("%1 \"%2\"").arg(p + 1).arg(texto);
    }
  }
  EXPECT_TRUE(cortados.isEmpty()) << cortados.join('\n').toStdString();
}

// --- Field and page checks ------------------------------------------------------------------

// Each box's rule on a fixed-width file whose structure gives the voucher-type field 4
// characters and the account field 6. A refusal names its box, in the operator's box;
// an empty message is a refusal without a word, a null one an accepted value.
TEST_F(FrmTA_InterfaceTest, CadaCajaRechazaSuValorConSuMensaje) {
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BIENES, AJUSTE) "
      "VALUES ('9.9', 'Título', 1, 0, 0, 0), ('9.9.01', 'Imputable', 0, 0, 0, 0), ('9.9.02', 'Baja', 0, 1, 0, 0)");
  Estructura({{"FECHA", "Fecha", "8"}, {"TC", "Texto", "4"}, {"CTA", "Texto", "6"}});
  Caja("txtFields", 5)->setText("TC");
  Caja("txtFields", 11)->setText("CTA");
  Caja("txtFields", 4)->setText("FECHA");
  f->PagEquivalencias->EquivTC.Buffer.Escribir(1, 0, "FC");
  f->PagEquivalencias->EquivCta.Buffer.Escribir(1, 0, "100");
  f->PagCondiciones->Condiciones.Buffer.Escribir(1, 0, "IMPORTE");
  for (GrillaPaginada* g : {&f->PagEquivalencias->EquivTC, &f->PagEquivalencias->EquivCta, &f->PagCondiciones->Condiciones}) g->MostrarPagina();
  struct Caso {
    const char* arreglo;
    int indice;
    const char* valor;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"txtFields", 0, " ", "Debe informar un Nombre"},
      {"txtFields", 1, "", "Debe informar un subdiario"},
      {"txtFields", 1, "ZZ", "El subdiario informado es incorrecto"},
      {"txtFields", 1, " sv ", nullptr},
      {"txtFields", 8, "", "Debe informar a que campo se relacionará la letra del comprobante"},
      {"txtFields", 9, "tc", "Campo ya Informado"},
      {"txtFields", 9, "IMPORTE", nullptr},
      {"txtFields", 7, "fecha", "Campo Informado"},
      {"txtFields", 12, "", "Debe informar a que campo se relacionará el numero de comprobante"},
      {"txtFields", 4, "", ""},
      {"txtFields", 10, "", nullptr},
      {"txtFields", 10, "FECHA", nullptr},
      {"txtFields", 2, "", nullptr},
      {"brwtxt", 12, "fecha", "El nombre de este campo ya fue informado"},
      {"brwtxt", 2, "", "Debe informar la longitud"},
      {"EquivTxt", 0, "ABCDE", "El largo del codigo no puede ser mayor al informado en la estructura de Archivo"},
      {"EquivTxt", 0, "ABCD", nullptr},
      {"EquivTxt", 1, "ZZ", "El codigo de comprobante ingresado no existe"},
      {"EquivTxt", 1, "", "El codigo de comprobante ingresado no existe"},
      {"EquivTxt", 1, "as", nullptr},
      {"EquivTxtCta", 0, "1234567", "El largo del codigo no puede ser mayor al informado en la estructura de Archivo"},
      {"EquivTxtCta", 1, "NOEXISTE", "La cuenta ingresada no existe"},
      {"EquivTxtCta", 1, "9.9.02", "La cuenta ingresada no existe"},
      {"EquivTxtCta", 1, "9.9", "Debe informar una cuenta imputable"},
      {"EquivTxtCta", 1, "9.9.01", nullptr},
      {"brwtxtCond", 1, "", "Debe informar una cuenta"},
      {"brwtxtCond", 1, "9.9", "La cuenta Ingresada no es Imputable"},
      {"brwtxtCond", 2, "X", "Debe ingresar D o H"},
      {"brwtxtCond", 2, "d", nullptr},
      {"brwtxtCond", 3, "importe", "Un campo no puede condicionarse a si mismo!!!"},
      {"brwtxtCond", 4, "=>", " Debe informar el operador "},
      {"brwtxtCond", 4, "<>", nullptr},
  };
  for (const Caso& c : casos) {
    const QString donde = QStringLiteral("%1_%2 \"%3\"").arg(c.arreglo).arg(c.indice).arg(c.valor);
    QLineEdit* caja = Caja(c.arreglo, c.indice);
    caja->setText(c.valor);
    mensajes_.shown.clear();
    f->Campo_Valida(caja, c.indice, true);
    EXPECT_EQ(f->HayError, c.mensaje != nullptr) << donde.toStdString();
    if (!c.mensaje || !*c.mensaje) {
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << donde.toStdString();
      continue;
    }
    ASSERT_EQ(mensajes_.shown.size(), 1) << donde.toStdString();
    EXPECT_EQ(mensajes_.shown[0].text, QString::fromUtf8(c.mensaje)) << donde.toStdString();
    EXPECT_FALSE(mensajes_.shown[0].campo.isEmpty()) << donde.toStdString();
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
    EXPECT_EQ(mensajes_.shown[0].style, vb::Exclamation);
    // A box in view gets the focus, or the list laid over it (a basic-data box, or a
    // condition's field or operator).
    if (caja->isHidden()) continue;
    QWidget* foco = QApplication::focusWidget();
    const bool listaDeLaCaja = (foco == f->PagBasicos->CmbFields || foco == f->PagCondiciones->CmbCampos || foco == f->PagCondiciones->CmbOperador) &&
                               Controles::Tag(foco).toInt() == c.indice;
    EXPECT_TRUE(foco == caja || listaDeLaCaja) << donde.toStdString();
  }
  // Silent: the same refusal without a word.
  mensajes_.shown.clear();
  Caja("txtFields", 0)->clear();
  f->Campo_Valida(Caja("txtFields", 0), 0, false);
  EXPECT_TRUE(f->HayError);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  // Values are stored into their rows, refused ones too; a blank width keeps the last.
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(4, 0), "fecha");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 2), "8");
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Valor(1, 4), QStringLiteral("<>").leftJustified(10));
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, 2), "d");
  EXPECT_EQ(f->PagDefinicion->lblDescSubdiario->text(), "Ventas");
  // A delimited file sets no length.
  f->PagDefinicion->OptTipoDatos[0]->click();
  Caja("EquivTxt", 0)->setText("ABCDE");
  f->Campo_Valida(Caja("EquivTxt", 0), 0, true);
  EXPECT_FALSE(f->HayError);
}

TEST_F(FrmTA_InterfaceTest, VaciarLaClaveDeUnaFilaLaQuitaSegunLaGrilla) {
  Estructura({{"A"}, {"B"}, {"C"}, {"D"}});
  for (int r = 1; r <= 2; ++r) {
    f->PagEquivalencias->EquivTC.Buffer.Escribir(r, 0, r == 1 ? "FC" : "ND");
    f->PagEquivalencias->EquivCta.Buffer.Escribir(r, 0, r == 1 ? "100" : "200");
    f->PagCondiciones->Condiciones.Buffer.Escribir(r, 0, r == 1 ? "IMPORTE" : "IVA");
  }
  for (GrillaPaginada* g : {&f->PagEquivalencias->EquivTC, &f->PagEquivalencias->EquivCta, &f->PagCondiciones->Condiciones}) g->MostrarPagina();
  auto vaciar = [&](const char* arreglo, int i, bool mensaje) {
    Caja(arreglo, i)->clear();
    f->Campo_Valida(Caja(arreglo, i), i, mensaje);
  };
  vaciar("brwtxt", 4, true);
  EXPECT_EQ(Nombres(), QStringList({"A", "C", "D", ""}));
  // A voucher type read as "FC" comes back; an account row goes.
  vaciar("EquivTxt", 0, true);
  EXPECT_EQ(Caja("EquivTxt", 0)->text(), "FC");
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(1, 0), "FC");
  vaciar("EquivTxtCta", 0, true);
  EXPECT_EQ(f->PagEquivalencias->EquivCta.Buffer.Texto(1, 0), "200");
  EXPECT_EQ(f->PagEquivalencias->EquivCta.Buffer.UltimaFila(), 2);
  // A condition left empty stays until its empty box is confirmed.
  vaciar("brwtxtCond", 0, false);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, 0), "");
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(2, 0), "IVA");
  vaciar("brwtxtCond", 0, true);
  EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, 0), "IVA");
  // During a save no row goes.
  f->Grabando = true;
  vaciar("brwtxt", 0, true);
  f->Grabando = false;
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 4);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(2, 0), "C");
}

TEST_F(FrmTA_InterfaceTest, SiguienteNoDejaUnaPaginaConUnaCajaRechazada) {
  PaginasValidas();
  Caja("txtFields", 0)->clear();
  Pulsar("CmdSiguiente");
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(mensajes_.LastText().startsWith("Debe informar un Nombre"));
  EXPECT_EQ(QApplication::focusWidget(), Caja("txtFields", 0));
  Caja("txtFields", 0)->setText("MASCARA");
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f->SSTab1->currentIndex(), 1);
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f->SSTab1->currentIndex(), 2);
  // A blank date field keeps page 3 without a word.
  Caja("txtFields", 4)->clear();
  mensajes_.shown.clear();
  Pulsar("CmdSiguiente");
  EXPECT_EQ(f->SSTab1->currentIndex(), 2);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  // The one-field voucher number is left to the save.
  Caja("txtFields", 4)->setText("F4");
  Caja("txtFields", 12)->clear();
  Pulsar("CmdSiguiente");
  EXPECT_EQ(f->SSTab1->currentIndex(), 3);
  // A grid box refused as it was left keeps its page.
  f->PagEquivalencias->EquivCta.Buffer.Escribir(1, 0, "100");
  f->PagEquivalencias->EquivCta.MostrarPagina();
  Caja("EquivTxtCta", 1)->setText("NOEXISTE");
  f->Campo_Valida(Caja("EquivTxtCta", 1), 1, false);
  Pulsar("CmdSiguiente");
  EXPECT_EQ(f->SSTab1->currentIndex(), 3);
  // The save checks every visible box, from the last page too, and shows the refused one.
  f->SSTab1->setCurrentIndex(4);
  mensajes_.shown.clear();
  f->Grabando = true;
  EXPECT_FALSE(f->Datos_Validos());
  f->Grabando = false;
  EXPECT_TRUE(mensajes_.LastText().startsWith("Debe informar a que campo se relacionará el numero de comprobante"))
      << mensajes_.LastText().toStdString();
  EXPECT_EQ(f->SSTab1->currentIndex(), 2);
}

}  // namespace
