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

class FrmTA_InterfaceTest : public AsistenteFixture {
 protected:
  void Boton(const QString& clave) { f->UtilTav1->Boton(clave)->click(); }
  void Pulsar(const char* nombre) { Control<QPushButton>(QLatin1String(nombre))->click(); }
  // The structure rows, by name (and type), from row 1.
  void Estructura(const QList<QStringList>& filas) { Filas(f->PagEstructura->Estructura, filas); }
  QStringList Nombres() { return Claves(f->PagEstructura->Estructura); }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  QString Contar(const QString& tabla) {
    ado::Recordset rs = gDB().gCnn.Execute("SELECT COUNT(*) FROM " + tabla);
    return rs(0).Value().ToString();
  }
  // A name, a known subledger and a file field for every basic-data box: pages 1 and 3
  // pass their checks.
  void PaginasValidas() {
    Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
    Caja("txtFields", 0)->setText("MASCARA");
    Caja("txtFields", 1)->setText("SV");
    for (int i = 4; i <= 12; ++i) Caja("txtFields", i)->setText(QStringLiteral("F%1").arg(i));
  }

};

TEST_F(FrmTA_InterfaceTest, AbreEnLaPrimeraPaginaSinDefinicion) {
  EXPECT_EQ(f->windowTitle(), "Interface de Subdiarios");
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  EXPECT_FALSE(f->CmdAnterior->isEnabled());
  EXPECT_TRUE(f->CmdSiguiente->isEnabled());
  EXPECT_FALSE(f->CmdTerminar->isEnabled());
  EXPECT_EQ(f->CmdSiguiente->text(), "  Siguiente >>");
  EXPECT_EQ(f->CmdAnterior->text(), "<< Anterior   ");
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
  EXPECT_EQ(QApplication::focusWidget(), Caja("txtFields", 1));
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

TEST_F(FrmTA_InterfaceTest, LaConsultaLlenaLaCajaYLaConfirma) {
  // Without a lookup no box has been current: CONSULTAR does nothing.
  f->CampoActual = -2;
  Boton("CONSULTAR");
  EXPECT_EQ(Caja("txtFields", 0)->text(), "");
  // A right click on a structure box chooses an account for it.
  QString tabla;
  KTStuffContable::SetBuscadorConsultas([&](const QString& t, const QString&, const QString&) {
    tabla = t;
    return QStringLiteral("1101");
  });
  f->SSTab1->setCurrentIndex(1);
  QTest::mouseClick(Caja("brwtxt", 0), Qt::RightButton);
  EXPECT_EQ(tabla, "MA_CUENTAS");
  EXPECT_EQ(Caja("brwtxt", 0)->text(), "1101");
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 0), "1101");
  // A lookup that fails is reported, and the screen stays.
  KTStuffContable::SetBuscadorConsultas(nullptr);
  QTest::mouseClick(Caja("brwtxt", 4), Qt::RightButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(Caja("brwtxt", 4)->text(), "");
}

// The pick lists of the name, the subledger and a voucher type: closed without a choice
// they leave the box as it was and confirm nothing; a chosen row's code is written and
// confirmed.
TEST_F(FrmTA_InterfaceTest, UnaListaCerradaSinElegirDejaLaCajaComoEstaba) {
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('  SV', 'Ventas')");
  bool elige = false;
  QString respuesta;
  DB_Dll::SelectorGrilla = [&](const QString&, QString& campo, const QString&, QString*, QString*) {
    if (elige) campo = respuesta;
    return elige;
  };
  struct Caso {
    const char* arreglo;
    int indice;
    int pagina;
    const char* antes;
    const char* elegido;  // the chosen row's value
    const char* despues;
  };
  const Caso casos[] = {{"txtFields", 1, 0, "", "  SV", "SV"},
                        {"txtFields", 1, 0, "SV", "  SV", "SV"},
                        {"EquivTxt", 1, 3, "", "  FC", "FC"},
                        {"txtFields", 0, 0, "", "NUEVA", "NUEVA"}};
  // A voucher type is looked up for a value read from the file.
  Filas(f->PagEquivalencias->EquivTC, {{"01"}});
  for (const Caso& c : casos) {
    f->SSTab1->setCurrentIndex(c.pagina);
    QLineEdit* caja = Caja(c.arreglo, c.indice);
    caja->setText(c.antes);
    QTest::mouseClick(caja, Qt::LeftButton);
    elige = false;
    mensajes_.shown.clear();
    Boton("CONSULTAR");
    EXPECT_EQ(caja->text(), c.antes) << c.arreglo << c.indice;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << c.arreglo << c.indice;
    EXPECT_FALSE(f->DatosCargados) << c.arreglo << c.indice;
    elige = true;
    respuesta = c.elegido;
    Boton("CONSULTAR");
    EXPECT_EQ(caja->text(), c.despues) << c.arreglo << c.indice;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << c.arreglo << c.indice;
  }
  EXPECT_EQ(f->PagDefinicion->lblDescSubdiario->text(), "Ventas");
  EXPECT_EQ(f->PagEquivalencias->EquivTC.Buffer.Texto(1, 1).trimmed(), "FC");
  // The chosen name starts a definition of that name.
  EXPECT_TRUE(f->DatosCargados);
  EXPECT_TRUE(f->EsAlta());
  DB_Dll::SelectorGrilla = nullptr;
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

TEST_F(FrmTA_InterfaceTest, VaciarElNombreQuitaLaFilaEInsertarAbreUna) {
  Estructura({{"A"}, {"B"}, {"C"}});
  QLineEdit* nombre1 = Caja("brwtxt", 0);
  nombre1->setFocus();
  nombre1->clear();
  QTest::keyClick(nombre1, Qt::Key_Return);
  EXPECT_EQ(Nombres(), QStringList({"B", "C", ""}));
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 3);

  Estructura({{"A"}, {"B"}, {"C"}});
  QTest::keyClick(Caja("brwtxt", 5), Qt::Key_Insert);  // a type box: nothing
  EXPECT_EQ(Nombres(), QStringList({"A", "B", "C"}));
  Caja("brwtxt", 4)->setFocus();
  QTest::keyClick(Caja("brwtxt", 4), Qt::Key_Insert);
  EXPECT_EQ(Nombres(), QStringList({"A", "", "B", "C"}));
  EXPECT_EQ(Caja("brwtxt", 8)->text(), "B");
  EXPECT_EQ(f->PagEstructura->lblPagina->text(), "Página: 1");
}

TEST_F(FrmTA_InterfaceTest, EscribirEnLaQuintaFilaDejaLasAnterioresSinAsignar) {
  QLineEdit* nombre5 = Caja("brwtxt", 16);
  nombre5->setEnabled(true);
  nombre5->setFocus();
  QTest::keyClicks(nombre5, "IMPORTE");
  QTest::keyClick(nombre5, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.UltimaFila(), 5);
  EXPECT_TRUE(f->PagEstructura->Estructura.Buffer.Valor(1, 0).isNull());
  EXPECT_TRUE(f->PagEstructura->Estructura.Buffer.Vacio(4, 0));
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Valor(5, 0), QStringLiteral("IMPORTE").leftJustified(100));
  // Its type, width and format boxes open once the row has a name.
  EXPECT_TRUE(Caja("brwtxt", 17)->isEnabled());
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

TEST_F(FrmTA_InterfaceTest, LaFilaDeTextoNoMuestraFormatoYElBufferLoConserva) {
  Estructura({{"A", "Texto", "10", "DDMMAA"}, {"", "", "", ""}, {"B", "Fecha", "8", "DDMMAAAA"}});
  EXPECT_EQ(Caja("brwtxt", 3)->text(), "");
  EXPECT_FALSE(Caja("brwtxt", 3)->isEnabled());
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 3), "DDMMAA");
  for (int i = 5; i <= 7; ++i) EXPECT_FALSE(Caja("brwtxt", i)->isEnabled()) << i;
  EXPECT_TRUE(Caja("brwtxt", 11)->isEnabled());
  EXPECT_EQ(Caja("brwtxt", 11)->text(), "DDMMAAAA");
}

TEST_F(FrmTA_InterfaceTest, EnterEnElLargoDeLaUltimaFilaPasaDePagina) {
  QList<QStringList> filas;
  for (int r = 1; r <= 6; ++r) filas << QStringList{QStringLiteral("C%1").arg(r), "Texto", "4"};
  Estructura(filas);
  QLineEdit* largo = Caja("brwtxt", 22);
  largo->setFocus();
  QTest::keyClick(largo, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Pagina, 2);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(6, 2), "4");
  EXPECT_EQ(Caja("brwtxt", 2)->text(), "");
}

// --- File layout ---------------------------------------------------------------------------

TEST_F(FrmTA_InterfaceTest, DelimitadoEsconceLasLongitudesYMuestraLosSeparadores) {
  f->SSTab1->setCurrentIndex(1);
  QApplication::processEvents();
  const int ancho = Caja("brwtxt", 1)->width();
  f->SSTab1->setCurrentIndex(0);
  auto* delimitado = Control<QRadioButton>("OptTipoDatos_0");
  QTest::mouseClick(delimitado, Qt::LeftButton, {}, QPoint(6, delimitado->height() / 2));
  EXPECT_EQ(delimitado->text(), "&Delimitado por:");
  EXPECT_TRUE(f->PagDefinicion->FrmSeparadores->isVisible());
  EXPECT_FALSE(f->PagEstructura->lblLongitud->isVisibleTo(f.get()));
  f->SSTab1->setCurrentIndex(1);
  QApplication::processEvents();
  for (int r = 0; r < 6; ++r) EXPECT_FALSE(Caja("brwtxt", 4 * r + 2)->isVisible()) << r;
  EXPECT_GT(Caja("brwtxt", 1)->width(), ancho);
  f->PagDefinicion->OptTipoDatos_Click(0);  // the same kind again changes nothing
  EXPECT_FALSE(Caja("brwtxt", 2)->isVisible());
  Control<QRadioButton>("OptTipoDatos_1")->click();
  QApplication::processEvents();
  EXPECT_EQ(delimitado->text(), "&Delimitado");
  EXPECT_TRUE(Caja("brwtxt", 2)->isVisible());
  EXPECT_TRUE(f->PagEstructura->lblLongitud->isVisible());
  EXPECT_FALSE(f->PagDefinicion->FrmSeparadores->isVisibleTo(f.get()));
}

TEST_F(FrmTA_InterfaceTest, OtroSeparadorYLasOpcionesSeExcluyen) {
  Control<QRadioButton>("OptTipoDatos_0")->click();
  QLineEdit* otro = Caja("txtFields", 3);
  f->PagDefinicion->ChkOtroSeparador->click();
  for (QRadioButton* o : f->PagDefinicion->OptSeparadores) EXPECT_FALSE(o->isChecked());
  EXPECT_TRUE(otro->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), otro);
  QTest::keyClicks(otro, "|");
  f->PagDefinicion->OptSeparadores[1]->click();
  EXPECT_FALSE(f->PagDefinicion->ChkOtroSeparador->isChecked());
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[1]->isChecked());
  EXPECT_FALSE(f->PagDefinicion->OptSeparadores[0]->isChecked());
  EXPECT_EQ(otro->text(), "");
  f->PagDefinicion->OptSeparadores[1]->click();  // the chosen one stays chosen
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[1]->isChecked());
  f->PagDefinicion->ChkOtroSeparador->click();
  f->PagDefinicion->ChkOtroSeparador->click();
  EXPECT_TRUE(f->PagDefinicion->OptSeparadores[0]->isChecked());
  EXPECT_FALSE(otro->isEnabled());
}

TEST_F(FrmTA_InterfaceTest, LaListaDeFormatosSigueAlTipoDeLaFila) {
  struct Caso {
    const char* tipo;
    const char* formato;
    int items;
    const char* mostrado;
  };
  const Caso casos[] = {{"Fecha", "", 14, "DDMMAAAA"},
                        {"Fecha", "MM/DD/AA", 14, "MM/DD/AA"},
                        {"Numérico", "MM/DD/AA", 2, "S.Dec(Punto)"}};
  f->SSTab1->setCurrentIndex(1);
  for (const Caso& c : casos) {
    // From another row: leaving a box of the same row would show the row again.
    Caja("brwtxt", 4)->setFocus();
    Estructura({{"CAMPO", QString::fromUtf8(c.tipo), "8", QString::fromUtf8(c.formato)}});
    Caja("brwtxt", 3)->setFocus();
    EXPECT_TRUE(f->PagEstructura->CmbFormato->isVisible()) << c.tipo;
    EXPECT_EQ(f->PagEstructura->CmbFormato->count(), c.items) << c.tipo;
    EXPECT_EQ(f->PagEstructura->CmbFormato->currentText(), QString::fromUtf8(c.mostrado)) << c.tipo;
    Caja("brwtxt", 4)->setFocus();
    EXPECT_FALSE(f->PagEstructura->CmbFormato->isVisible());
  }
  // A type box that shows "Texto" empties its format box and leaves the list empty.
  Caja("brwtxt", 1)->setText("Texto");
  Caja("brwtxt", 3)->setText("DDMMAA");
  f->PagEstructura->CmbFormato->setProperty("Tag", "3");
  f->PagEstructura->CmbFormato_GotFocus();
  EXPECT_EQ(f->PagEstructura->CmbFormato->count(), 0);
  EXPECT_EQ(Caja("brwtxt", 3)->text(), "");
}

TEST_F(FrmTA_InterfaceTest, LaListaDeTiposNoAceptaEscrituraYEscribeLaCaja) {
  f->SSTab1->setCurrentIndex(1);
  Estructura({{"CAMPO"}});
  Caja("brwtxt", 1)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f->PagEstructura->CmbTipoDato);
  EXPECT_EQ(Caja("brwtxt", 1)->text(), "Texto");  // the type the list showed last
  QTest::keyClicks(f->PagEstructura->CmbTipoDato, "N");
  EXPECT_EQ(f->PagEstructura->CmbTipoDato->currentText(), "Texto");
  QTest::keyClick(f->PagEstructura->CmbTipoDato, Qt::Key_Down);
  EXPECT_EQ(Caja("brwtxt", 1)->text(), "Fecha");
  QTest::keyClick(f->PagEstructura->CmbTipoDato, Qt::Key_Return);
  EXPECT_EQ(f->PagEstructura->Estructura.Buffer.Texto(1, 1), "Fecha");
}

// --- Basic data and VAT books ---------------------------------------------------------------

TEST_F(FrmTA_InterfaceTest, LaListaDeCamposOfreceLosNombresDeLaEstructura) {
  Estructura({{"FECHA"}, {""}, {"IMPORTE"}});
  f->SSTab1->setCurrentIndex(2);
  Caja("txtFields", 4)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(Items(f->PagBasicos->CmbFields), QStringList({"FECHA", "IMPORTE", " "}));
  // Showing the list chooses nothing: it stands on the blank choice, as empty as the box.
  EXPECT_EQ(Caja("txtFields", 4)->text(), "");
  QTest::keyClicks(f->PagBasicos->CmbFields, "I");
  EXPECT_EQ(f->PagBasicos->CmbFields->currentIndex(), 2);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "FECHA");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Down);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "IMPORTE");
  Caja("txtFields", 10)->setFocus();
  EXPECT_EQ(Items(f->PagBasicos->CmbFields), QStringList({"FECHA", "IMPORTE", " ", QString(18, ' ')}));
  // A box that names a field shows it in the list; Enter keeps it and goes on to the
  // next box, under the list again.
  Caja("txtFields", 4)->setFocus();
  EXPECT_EQ(f->PagBasicos->CmbFields->currentText(), "IMPORTE");
  QTest::keyClick(f->PagBasicos->CmbFields, Qt::Key_Return);
  EXPECT_EQ(Caja("txtFields", 4)->text(), "IMPORTE");
  EXPECT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "5");
  // The header boxes are typed into: no list, and only the name and subledger look up.
  Caja("txtFields", 2)->setFocus();
  EXPECT_FALSE(f->PagBasicos->CmbFields->isVisibleTo(f.get()));
  EXPECT_FALSE(f->UtilTav1->HabilitaConsultar());
  Caja("txtFields", 1)->setFocus();
  EXPECT_TRUE(f->UtilTav1->HabilitaConsultar());
}

TEST_F(FrmTA_InterfaceTest, ElNumeroDeComprobanteEsUnCampoOTres) {
  f->SSTab1->setCurrentIndex(2);
  Caja("txtFields", 12)->setText("NRO");
  f->PagBasicos->chkNroComprobante->click();
  EXPECT_EQ(f->PagBasicos->chkNroComprobante->text(), "Varios");
  EXPECT_EQ(Caja("txtFields", 12)->text(), "");
  EXPECT_FALSE(Caja("txtFields", 12)->isVisible());
  for (int i : {6, 7, 8}) EXPECT_TRUE(Caja("txtFields", i)->isVisible()) << i;
  EXPECT_EQ(f->PagBasicos->lblTitulo13->text(), "Sucursal");
  EXPECT_FALSE(f->PagBasicos->CmbFormatoComprobante->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f->PagBasicos->CmbFields);
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "6");
  for (int i : {6, 7, 8}) Caja("txtFields", i)->setText("X");
  f->PagBasicos->chkNroComprobante->click();
  EXPECT_EQ(f->PagBasicos->chkNroComprobante->text(), "Uno");
  for (int i : {6, 7, 8}) EXPECT_EQ(Caja("txtFields", i)->text(), "") << i;
  EXPECT_EQ(f->PagBasicos->lblTitulo13->text(), "Comprobante");
  EXPECT_TRUE(f->PagBasicos->CmbFormatoComprobante->isVisible());
  EXPECT_EQ(f->PagBasicos->CmbFormatoComprobante->currentText(), "SSSS-NNNNNNNN-L");
  EXPECT_EQ(f->PagBasicos->CmbFields->property("Tag").toString(), "12");
}

TEST_F(FrmTA_InterfaceTest, LasCajasDeIvaSiguenAlLibro) {
  struct Caso {
    const char* tipo;
    QStringList campos;  // of boxes 13.. that show
  };
  const QStringList compras = {"LIVA_NETO", "LIVA_NETON", "LIVA_CFRI", "LIVA_RET_PERC", "LIVA_RET_GANANCIAS",
                               "LIVA_RET_IBtoS", "LIVA_EXENTO"};
  const QStringList ventas = {"LIVA_NETO", "LIVA_NETON", "LIVA_DFRI", "LIVA_DFRNI", "LIVA_IMPIVAREC",
                              "LIVA_RET_PERC", "LIVA_RET_IBtoS", "LIVA_EXENTO", "LIVA_RM", "LIVA_CF"};
  const Caso casos[] = {{"Ventas", ventas}, {"Compras", compras}, {"  ventas ", ventas}, {"", {}}, {"Otro", {}}};
  f->SSTab1->setCurrentIndex(2);
  for (const Caso& c : casos) {
    for (int i = 13; i <= 22; ++i) Caja("txtFields", i)->setText("F");
    f->PagBasicos->Armar_LibrosIva(QString::fromUtf8(c.tipo));
    for (int i = 0; i < 10; ++i) {
      QLineEdit* caja = Caja("txtFields", 13 + i);
      const bool muestra = i < c.campos.size();
      EXPECT_EQ(caja->isVisible(), muestra) << c.tipo << i;
      EXPECT_EQ(f->PagBasicos->lblIva[i]->isVisible(), muestra) << c.tipo << i;
      EXPECT_EQ(Controles::DataField(caja), muestra ? c.campos[i] : QString()) << c.tipo << i;
      EXPECT_EQ(caja->text(), "") << c.tipo << i;
    }
  }
  f->PagBasicos->Armar_LibrosIva("Compras");
  EXPECT_EQ(f->PagBasicos->lblIva[2]->text(), "I.V.A. Crédito F. R.I.");
  f->PagBasicos->Armar_LibrosIva("Ventas");
  EXPECT_EQ(f->PagBasicos->lblIva[4]->text(), "I.V.A. Débito F. R.N.I. Acrec.");
}

TEST_F(FrmTA_InterfaceTest, AfectaLibrosHabilitaElLibroYAlDestildarOlvidaLasCajas) {
  f->SSTab1->setCurrentIndex(2);
  f->PagBasicos->ChkAfectaLibros->click();
  EXPECT_TRUE(f->PagBasicos->CmbLibrosTipo->isEnabled());
  EXPECT_FALSE(Caja("txtFields", 13)->isVisible());  // not before a book is picked
  f->PagBasicos->CmbLibrosTipo->setCurrentIndex(1);
  emit f->PagBasicos->CmbLibrosTipo->activated(1);
  EXPECT_TRUE(Caja("txtFields", 22)->isVisible());
  Caja("txtFields", 22)->setText("CF");
  f->PagBasicos->ChkAfectaLibros->click();
  EXPECT_FALSE(f->PagBasicos->CmbLibrosTipo->isEnabled());
  for (int i = 13; i <= 22; ++i) {
    EXPECT_FALSE(Caja("txtFields", i)->isVisible()) << i;
    EXPECT_EQ(Controles::DataField(Caja("txtFields", i)), "") << i;
  }
  EXPECT_EQ(Caja("txtFields", 22)->text(), "");
}

TEST_F(FrmTA_InterfaceTest, LasListasDeCamposDeLasCondiciones) {
  Estructura({{"FECHA"}, {"TIPO"}, {""}, {"IMPORTE"}});
  Caja("txtFields", 4)->setText("fecha");
  Caja("txtFields", 9)->setText("IMPORTE");
  f->SSTab1->setCurrentIndex(4);
  auto recortar = [](QStringList l) {
    for (QString& s : l) s = s.trimmed();
    return l;
  };
  EXPECT_EQ(recortar(f->PagCondiciones->CamposValor), QStringList({"TIPO", ""}));
  EXPECT_EQ(recortar(f->PagCondiciones->CamposOrigen), QStringList({"FECHA", "TIPO", "IMPORTE", ""}));
  Estructura({});
  f->PagEstructura->Estructura.Buffer.Reiniciar();
  f->PagCondiciones->ArmarCamposCondicion();
  EXPECT_EQ(f->PagCondiciones->CamposValor, QStringList({QString()}));
  EXPECT_EQ(f->PagCondiciones->CamposOrigen, QStringList({QString()}));
}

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

TEST_F(FrmTA_InterfaceTest, ElNombreConfirmadoEligeAltaOModificacion) {
  Sql("INSERT INTO TA_INTERFACES (nombre, subdiario) VALUES ('MASCARA', 'SV')");
  Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
  QLineEdit* nombre = Caja("txtFields", 0);
  struct Caso {
    const char* nombre;
    bool existe;
  };
  const Caso casos[] = {{"nueva", false}, {"mascara ", true}, {"x' OR '1'='1", false}};
  for (const Caso& c : casos) {
    f->Modo = ModoEdicion::Ninguno;
    f->DatosCargados = false;
    Caja("txtFields", 2)->setText("ORIGEN.TXT");
    nombre->setText(c.nombre);
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_FALSE(f->HayError) << c.nombre;
    EXPECT_EQ(f->EsModificacion(), c.existe) << c.nombre;
    EXPECT_EQ(f->EsAlta(), !c.existe) << c.nombre;
    EXPECT_TRUE(f->DatosCargados);
    EXPECT_TRUE(f->UtilTav1->HabilitaGrabar());
    // Confirmed by hand the detail starts again; met by a page check it is kept.
    EXPECT_EQ(Caja("txtFields", 2)->text(), "") << c.nombre;
    Caja("txtFields", 2)->setText("ORIGEN.TXT");
    f->Modo = ModoEdicion::Ninguno;
    Caja("txtFields", 1)->setText("SV");
    EXPECT_TRUE(f->ValidaTab(0)) << c.nombre;
    EXPECT_EQ(f->EsModificacion(), c.existe) << c.nombre;
    EXPECT_EQ(Caja("txtFields", 2)->text(), "ORIGEN.TXT");
  }
  // A lookup that fails neither takes the name for new nor for known.
  Sql("DROP TABLE TA_INTERFACES");
  f->Modo = ModoEdicion::Ninguno;
  mensajes_.answers.enqueue(vb::Abort);
  mensajes_.shown.clear();
  f->Campo_Valida(nombre, 0, true);
  EXPECT_TRUE(f->HayError);
  EXPECT_FALSE(f->EsAlta());
  EXPECT_FALSE(f->EsModificacion());
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
}

}  // namespace
