// Test kind: screen
// The calculation-sheet screen: load and settings, the clean-up of old sheet files,
// the period from the fiscal year, toolbar states, paging, the cell editor, the
// listing, errors in events, and the program opening the screen.
#include "CalculoFixture.h"

#include "app/pantallas/PantallaPrincipal.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/PlanillaCalculo.h"
#include "assets/TemporalesPlanilla.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using P = PlanillaCalculo;

QString Anio() { return QString::number(DemoEmpresa::kAnio); }

// Creates or empties the file and leaves one byte in it. A failed ASSERT here returns from this
// helper alone; the calling test records the failure and carries on.
void Tocar(const QString& ruta) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

class FrmCalculo_BienesTest : public CalculoFixture {};

TEST_F(FrmCalculo_BienesTest, LaPrimeraCargaSinConfiguracionEscribeNoBajoLaEmpresaYNoBorraNada) {
  Tocar(temporales.filePath("~1200001.TVM"));
  // The fixture has already loaded a screen, so that one is dropped and the settings file removed
  // before a new screen is made. The load in Crear is then the one that finds no settings.
  frm_.reset();
  QFile::remove(RutaIni());
  frm_ = Crear();
  EXPECT_EQ(frm_->windowTitle(), "Planilla Cálculos: Ajustes y Depreciaciones");
  // The whole file is compared, so the load may write this one key and nothing else.
  EXPECT_EQ(LeerIni(), ("[" + Empresa() + "]\nLIMPIA TEMPORALES=NO\n").toUtf8());
  EXPECT_TRUE(QFile::exists(temporales.filePath("~1200001.TVM")));
  EXPECT_EQ(Campo(5)->text(), "");
  for (int i = 0; i <= 3; ++i) EXPECT_TRUE(Campo(i)->isEnabled()) << i;
  // The month count and the date come from the fiscal year, so they are not open for typing.
  EXPECT_FALSE(Campo(9)->isEnabled());
  EXPECT_FALSE(Campo(10)->isEnabled());
  EXPECT_EQ(Grilla()->rowCount(), 0);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_TRUE(frm_->lblPagina->isHidden());
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
}

TEST_F(FrmCalculo_BienesTest, LosControlesLlevanSusCamposTamanosYTitulos) {
  // The position in this list is the box index used throughout the tests. Names are looked up in
  // upper case, so "tc" is searched as "TC" and must give 5.
  const char* campos[] = {"CuentaDesde", "IdDesde", "CuentaHasta", "IdHasta", "CuentaREI", "tc",
                          "SUCURSAL",    "NUMERO",  "LETRA",       "Cant_Meses", "FECHA"};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(frm_->findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(i)), Campo(i));
    EXPECT_EQ(Controles::IndiceCampo(QString::fromLatin1(campos[i]).toUpper(), frm_->txtFields), i);
  }
  // Sizes are written in twips, 15 to a pixel: 10260 by 5460 twips is a window of 684 by 364
  // pixels.
  EXPECT_EQ(frm_->width() * 15, 10260);
  EXPECT_EQ(frm_->height() * 15, 5460);
  EXPECT_EQ(frm_->CmdAnterior->text(), "<< &Anterior");
  EXPECT_EQ(frm_->CmdSiguiente->text(), "&Siguiente >>");
  EXPECT_EQ(Grilla()->columnCount(), 18);
  for (int c = 0; c < 18; ++c) {
    // Columns 0 to 11 are shown; 12 to 17 carry data for the program and stay hidden.
    EXPECT_EQ(Grilla()->isColumnHidden(c), c >= 12) << c;
    if (c < 12) { EXPECT_EQ(Grilla()->columnWidth(c), FrmCalculo_Bienes::AnchosColumnas()[c] / 15) << c; }
  }
  EXPECT_EQ(frm_->lblTitulo[6]->text(), "CA ó VC");
  EXPECT_EQ(frm_->lblTitulo[6]->toolTip(), "Costo Ajustado o Valor Corriente");
  EXPECT_EQ(frm_->lblTitulo[1]->toolTip(), "Períodos Transcurridos a partir de la compra del bien");
  // The frames fill the width; the grid fills its frame less the titles.
  EXPECT_EQ(frm_->FrmDetalle->width(), (10260 - 120) / 15);
  // The subtraction leaves 1605 twips, a grid 107 pixels high.
  EXPECT_EQ(Grilla()->height(), (5460 - 1335 - 735 - 735 - 400 - 650) / 15);
}

// The option and the month count are separate results. January to June gives option 2 with 6
// months; starting on 15 January keeps option 2 but gives 5 months. The date is the last day of
// the fiscal year.
TEST_F(FrmCalculo_BienesTest, ElPeriodoSigueAlEjercicio) {
  struct Caso {
    const char *desde, *hasta;
    int opcion;
    const char *meses, *fecha;
  } casos[] = {
      {"01/01/2025", "31/12/2025", 0, "12", "31/12/2025"},
      {"01/07/2025", "30/09/2025", 1, "3", "30/09/2025"},
      {"01/01/2025", "30/06/2025", 2, "6", "30/06/2025"},
      {"15/01/2025", "30/06/2025", 2, "5", "30/06/2025"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.desde + std::string(" ") + c.hasta);
    Configuracion("[FECHA DESDE]", c.desde);
    Configuracion("[FECHA HASTA]", c.hasta);
    // Called directly on the same screen, so each pass must replace the option, count and date
    // left by the one before.
    frm_->DeterminaPeriodo();
    EXPECT_TRUE(frm_->OptPeriodo[c.opcion]->isChecked());
    EXPECT_EQ(Campo(9)->text(), c.meses);
    EXPECT_EQ(Campo(10)->text(), c.fecha);
  }
}

// Files go when both keys say yes: LIMPIA TEMPORALES under the company and LimpiarInis under the
// unnamed section. Letter case and outer spaces do not matter. When the first key says NO the
// second is not rewritten, so its quotes are still there afterwards.
TEST_F(FrmCalculo_BienesTest, LaLimpiezaSigueAmbasClavesYRespetaPlanillasDeUnProgramaEnMarcha) {
  struct Caso {
    const char *limpia, *limpiar;
    bool borra;
    const char* escrito;  // LimpiarInis written back; nullptr: not touched
  } casos[] = {
      {"si", "SI", true, "SI"},
      {"SI", "NO", false, "NO"},
      {"SI", " si ", true, "si"},
      {"NO", "SI", false, "\"SI\""},  // not run: left as it was
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.limpia) + "/" + c.limpiar);
    // The quotes carry the outer spaces of " si " into the setting; the value written back is
    // trimmed and has no quotes.
    Ini(QStringLiteral("[%1]\nLIMPIA TEMPORALES=%2\n[]\nLimpiarInis=\"%3\"\n")
            .arg(Empresa(), c.limpia, c.limpiar)
            .toUtf8());
    // One free file lies in the temporary folder and one in the program's folder, because the
    // clean-up covers both. The third is held by a reservation and must survive in each case.
    const QString libreTemp = temporales.filePath("~1000001.TVM");
    const QString librePrograma = carpeta_ + "~1000002.TVM";
    const QString ajena = temporales.filePath("~1000003.TVM");
    for (const QString& r : {libreTemp, librePrograma, ajena}) Tocar(r);
    {
      // The inner block keeps the reservation alive while NUEVO runs the clean-up and ends it
      // before the files are removed below.
      ReservaPlanilla otroPrograma;
      ASSERT_TRUE(otroPrograma.Tomar(ajena));
      frm_->UtilTav1_AccionBarra("NUEVO");
      EXPECT_EQ(QFile::exists(libreTemp), !c.borra);
      EXPECT_EQ(QFile::exists(librePrograma), !c.borra);
      EXPECT_TRUE(QFile::exists(ajena));
    }
    EXPECT_TRUE(LeerIni().contains(("LimpiarInis=" + QString::fromLatin1(c.escrito) + "\n").toUtf8()))
        << LeerIni().toStdString();
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
    // Whatever survived is removed, so the next case starts from the three files it creates
    // itself.
    for (const QString& r : {libreTemp, librePrograma, ajena}) QFile::remove(r);
  }
}

// While the screen holds its sheet file, neither a second reservation nor the clean-up of free
// files can take it. Cancelling with both settings on then removes that same file.
TEST_F(FrmCalculo_BienesTest, ElArchivoDePlanillasPropioSeVaConLaLimpieza) {
  ArmarDemo();
  const QString propia = frm_->Planilla.ArchivoPlanillas;
  ASSERT_TRUE(QFile::exists(propia));
  // Another copy of the program does not delete it while this one holds it.
  ReservaPlanilla otro;
  EXPECT_FALSE(otro.Tomar(propia));
  TemporalesPlanilla::BorrarLibres(temporales.path());
  EXPECT_TRUE(QFile::exists(propia));
  // The settings are switched on after the sheets are built, so the CANCELAR below is the action
  // that cleans up.
  Ini(QStringLiteral("[%1]\nLIMPIA TEMPORALES=SI\n[]\nLimpiarInis=SI\n").arg(Empresa()).toUtf8());
  // CANCELAR asks a question while sheets are loaded, so the answer has to be queued before the
  // call.
  mensajes_.answers.enqueue(vb::Yes);
  frm_->UtilTav1_AccionBarra("CANCELAR");
  EXPECT_FALSE(QFile::exists(propia));
  // Nothing left to page through.
  frm_->CmdSiguiente->click();
  EXPECT_EQ(Grilla()->rowCount(), 0);
  // The question is the one message: paging after the file has gone shows no error.
  EXPECT_EQ(Textos(), QStringList{FrmCalculo_Bienes::PreguntaAbandonar()});
}

TEST_F(FrmCalculo_BienesTest, BotonesDeLaBarraEnAmbosEstados) {
  // Gives one digit per button in the order listed, 1 for enabled. "101100" is the idle state,
  // with NUEVO, CERRAR and CANCELAR on; "010100" is the state with sheets loaded, with GRABAR and
  // CANCELAR on.
  auto estado = [&] {
    std::string s;
    for (const char* clave : {"NUEVO", "GRABAR", "CERRAR", "CANCELAR", "REPORTE", "BORRAR"})
      s += frm_->UtilTav1->Boton(QString::fromLatin1(clave))->isEnabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(estado(), "101100");
  ArmarDemo();
  EXPECT_EQ(estado(), "010100");
  for (int i = 0; i <= 3; ++i) EXPECT_FALSE(Campo(i)->isEnabled()) << i;
  EXPECT_TRUE(frm_->FrmCab->isEnabled() && frm_->FrmDetalle->isEnabled());
  // BORRAR and REPORTE change nothing.
  for (const char* clave : {"BORRAR", "REPORTE"}) frm_->UtilTav1_AccionBarra(clave);
  EXPECT_EQ(estado(), "010100");
  EXPECT_FALSE(Grilla()->rowCount() == 0);
  // CANCELAR asks before the sheets go, as the close box does: No keeps them.
  frm_->UtilTav1_AccionBarra("cancelar");
  // No answer was queued for this question, and the sheets stay. The key is given in lower case
  // and still finds its action.
  EXPECT_EQ(Textos(), QStringList{FrmCalculo_Bienes::PreguntaAbandonar()});
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Atención!!!"));
  // The second button is the default, so pressing Enter at once answers No and keeps the sheets.
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
  EXPECT_EQ(estado(), "010100");
  EXPECT_GT(Grilla()->rowCount(), 0);
  mensajes_.answers.enqueue(vb::Yes);
  frm_->UtilTav1_AccionBarra("cancelar");
  EXPECT_EQ(estado(), "101100");
  EXPECT_EQ(Grilla()->rowCount(), 0);
  // Nothing built, nothing asked.
  mensajes_.shown.clear();
  frm_->UtilTav1_AccionBarra("CANCELAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  frm_->UtilTav1_AccionBarra("CERRAR");
  // CERRAR from idle ends the screen once, counted by the fixture's end handler.
  EXPECT_EQ(finales_, 1);
}

// Alt with a toolbar caption's letter presses that button from the box the user is in,
// "Nuevo" and "Cancelar" enabled alike.
TEST_F(FrmCalculo_BienesTest, AltConLaLetraDeNuevoOCancelarPulsaEseBoton) {
  // Qt fires shortcuts in the active window, so the screen has to be shown and activated before
  // Alt is pressed.
  frm_->show();
  QApplication::setActiveWindow(frm_.get());
  Campo(0)->setFocus();
  QSignalSpy spy(frm_->UtilTav1, &UtilTav::AccionBarra);
  ASSERT_TRUE(frm_->UtilTav1->HabilitaNuevo() && frm_->UtilTav1->HabilitaCancelar());
  QTest::keyClick(Campo(0), Qt::Key_N, Qt::AltModifier);
  // A button pressed by its letter is seen pressing down first, then clicks.
  (void)QTest::qWaitFor([&] { return !spy.isEmpty(); }, 5000);
  // One press must give exactly one action. takeFirst then empties the spy, so the second wait
  // cannot end on the old signal.
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.takeFirst().at(0).toString(), "NUEVO");
  ArmarDemo();
  ASSERT_GT(Grilla()->rowCount(), 0);
  // The generation shows a progress window that takes the activation, so the screen is made active
  // again before the next shortcut.
  QApplication::setActiveWindow(frm_.get());
  // The range boxes are disabled once sheets are loaded, so the key goes to whichever widget now
  // has the focus, provided it belongs to this window.
  QWidget* foco = QApplication::focusWidget();
  ASSERT_TRUE(foco && foco->window() == frm_.get());
  mensajes_.answers.enqueue(vb::Yes);
  QTest::keyClick(foco, Qt::Key_L, Qt::AltModifier);
  (void)QTest::qWaitFor([&] { return !spy.isEmpty(); }, 5000);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.takeFirst().at(0).toString(), "CANCELAR");
  EXPECT_EQ(Grilla()->rowCount(), 0);
}

// Paging stops at both ends without a message. NUEVO clears the grid and the labels but keeps the
// sheets and the current position, so paging back afterwards shows the sheet before the last.
TEST_F(FrmCalculo_BienesTest, LasPlanillasSeMuestranYPaginanEnAmbosExtremosYTrasNuevo) {
  frm_->CmdSiguiente->click();  // before any generation: nothing
  EXPECT_EQ(frm_->lblPagina->text(), "");
  ArmarDemo();
  const int cantidad = frm_->Planilla.CantidadPlanillas;
  // More than two sheets are needed so that the first, the last and one between them are
  // different.
  ASSERT_GT(cantidad, 2);
  EXPECT_EQ(frm_->lblPlanilla->text(), QStringLiteral("Planilla Nº 1 de %1").arg(cantidad));
  EXPECT_EQ(frm_->lblCta_Identificacion->text(), DemoEmpresa::cuentas::Rodados);
  EXPECT_EQ(frm_->lblCodigo->text(), "1");
  // The first row is three years before the demo year, so four rows reach the demo year itself.
  EXPECT_EQ(Grilla()->rowCount(), 4);
  EXPECT_EQ(Celda(0, P::ColEjercicio), QString::number(DemoEmpresa::kAnio - 3));
  EXPECT_EQ(Celda(0, P::ColCaVc), "3764100.00");
  // In this column "-1" marks a posted row and "0" one still open; the last row is the open one.
  EXPECT_EQ(Celda(0, P::ColGrabado), "-1");
  EXPECT_EQ(Celda(3, P::ColGrabado), "0");
  frm_->CmdAnterior->click();
  EXPECT_EQ(frm_->lblPagina->text(), "1");
  // From sheet 1, cantidad - 1 clicks reach the last sheet; the extra click after them must stay
  // there.
  for (int n = 2; n <= cantidad; ++n) frm_->CmdSiguiente->click();
  EXPECT_EQ(frm_->lblPagina->text(), QString::number(cantidad));
  frm_->CmdSiguiente->click();
  EXPECT_EQ(frm_->lblPlanilla->text(), QStringLiteral("Planilla Nº %1 de %1").arg(cantidad));
  frm_->UtilTav1_AccionBarra("NUEVO");
  EXPECT_EQ(Grilla()->rowCount(), 0);
  EXPECT_EQ(frm_->lblPlanilla->text(), "");
  frm_->CmdAnterior->click();
  // The position was still the last sheet, so one step back gives cantidad - 1 although the grid
  // had been emptied.
  EXPECT_EQ(frm_->lblPagina->text(), QString::number(cantidad - 1));
  EXPECT_GT(Grilla()->rowCount(), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
}

// Every amount of every sheet shows whole at the font in use, under its title, and
// the window can be made larger, the grid growing with it.
TEST_F(FrmCalculo_BienesTest, CadaImporteSeVeEnteroYLaVentanaCambiaDeTamano) {
  EXPECT_LT(frm_->minimumWidth(), frm_->maximumWidth());
  EXPECT_LT(frm_->minimumHeight(), frm_->maximumHeight());
  ArmarDemo();
  const QFontMetrics medida = Grilla()->fontMetrics();
  // Widths are measured on each sheet, since amounts of different length can ask for different
  // columns.
  for (int n = 1; n <= frm_->Planilla.CantidadPlanillas; ++n) {
    if (n > 1) frm_->CmdSiguiente->click();
    for (int c = 0; c < P::ColGrabado; ++c) {
      const int ancho = Grilla()->columnWidth(c);
      for (int r = 0; r < Grilla()->rowCount(); ++r)
        EXPECT_LT(medida.horizontalAdvance(Celda(r, c)), ancho) << n << " " << r << " " << c << " " << Celda(r, c).toStdString();
      EXPECT_EQ(frm_->lblTitulo[c]->width(), ancho) << c;
      // A title's x is relative to the frame while the column position is relative to the grid's
      // viewport, so the grid's own x and its border are added before comparing.
      EXPECT_EQ(frm_->lblTitulo[c]->x(), Grilla()->x() + Grilla()->frameWidth() + Grilla()->columnViewportPosition(c)) << c;
    }
    int total = 0;
    for (int c = 0; c < P::ColGrabado; ++c) total += Grilla()->columnWidth(c);
    // The columns together must fit the viewport, or the last amounts would need scrolling.
    EXPECT_LE(total, Grilla()->viewport()->width()) << n;
  }
  const QSize grilla = Grilla()->size();
  frm_->resize(frm_->width() + 200, frm_->height() + 150);
  // The grid takes the whole gain, 200 pixels across and 150 down, with no share going to the
  // other frames.
  EXPECT_EQ(Grilla()->width(), grilla.width() + 200);
  EXPECT_EQ(Grilla()->height(), grilla.height() + 150);
}

class EditorCeldaTest : public CalculoFixture {
 protected:
  // The cell is made current before the grid takes the focus, so the next key acts on that cell.
  void Ir(int fila, int columna) {
    Grilla()->setCurrentCell(fila, columna);
    Grilla()->setFocus();
  }
  // The record of the last row of sheet 1 as the file holds it.
  RegPlanilla UltimoRegistro() {
    // Reads the file itself, not the grid, to prove what was saved. Sheet 2 starts right after
    // sheet 1, so the record before its first one is sheet 1's last row; at least two sheets are
    // needed.
    ArchivoPlanilla archivo;
    archivo.Abrir(frm_->Planilla.ArchivoPlanillas);
    return archivo.Leer(archivo.BuscarPlanilla(2) - 1);
  }
};

TEST_F(EditorCeldaTest, SoloElCostoAjustadoDeLaUltimaFilaAbiertaAbreLaCaja) {
  ArmarDemo();
  const int ultima = UltimaFila();
  // The editor opens on one cell alone: the adjusted cost of the last row. The same column on
  // earlier rows and other columns on the last row must refuse the key.
  struct Caso {
    int fila, columna;
    bool abre;
  } casos[] = {{ultima, P::ColCaVc, true}, {ultima - 1, P::ColCaVc, false}, {0, P::ColCaVc, false},
               {ultima, P::ColCoeficiente, false}, {ultima, P::ColValorRecupero, false}};
  for (const Caso& c : casos) {
    // Row and column packed into one number: 306 would be row 3, column 6.
    SCOPED_TRACE(c.fila * 100 + c.columna);
    Ir(c.fila, c.columna);
    QTest::keyClick(Grilla(), Qt::Key_7);
    EXPECT_EQ(frm_->TxtEdit->isVisible(), c.abre);
    if (c.abre) {
      // The key typed, the caret after it, nothing selected: what follows is typed on.
      EXPECT_EQ(frm_->TxtEdit->text(), "7");
      EXPECT_EQ(frm_->TxtEdit->cursorPosition(), 1);
      EXPECT_FALSE(frm_->TxtEdit->hasSelectedText());
    }
    QTest::keyClick(frm_->TxtEdit, Qt::Key_Escape);
  }
  // A posted last row.
  Grilla()->item(ultima, P::ColGrabado)->setText("-1");
  // The posted mark was put in the grid item alone, and that is enough to keep the editor shut.
  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_7);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
}

// Enter on the grid opens the editor with the old text, while a digit starts a new value. Enter in
// the editor then formats, recalculates, saves to the file and moves on; Esc leaves both the cell
// and the file as they were.
TEST_F(EditorCeldaTest, EnterGuardaDosDecimalesRecalculaYAvanzaEscNoCambiaNada) {
  ArmarDemo();
  const int ultima = UltimaFila();
  const QString antes = Celda(ultima, P::ColCaVc);
  const QString coeficiente = Celda(ultima, P::ColCoeficiente);
  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_Return);  // opens with the cell's text, the caret at its end
  EXPECT_EQ(frm_->TxtEdit->text(), antes);
  EXPECT_EQ(frm_->TxtEdit->cursorPosition(), antes.size());
  EXPECT_FALSE(frm_->TxtEdit->hasSelectedText());
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Escape);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(Celda(ultima, P::ColCaVc), antes);
  EXPECT_EQ(UltimoRegistro().Recortado(RegPlanilla::CA_VC), antes);

  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_9);
  // The letter and the percent sign are dropped as they are typed, so "9" followed by "000000x%"
  // leaves "9000000".
  QTest::keyClicks(frm_->TxtEdit, "000000x%");
  EXPECT_EQ(frm_->TxtEdit->text(), "9000000");
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(Celda(ultima, P::ColCaVc), "9000000.00");
  EXPECT_NE(Celda(ultima, P::ColCoeficiente), coeficiente);
  EXPECT_EQ(Grilla()->currentColumn(), P::ColValorRecupero);
  EXPECT_EQ(UltimoRegistro().Recortado(RegPlanilla::CA_VC), "9000000.00");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
}

// Leaving the cell is not the same as Enter: the text is stored as typed, "5" and not "5.00", and
// the coefficient keeps its old value.
TEST_F(EditorCeldaTest, SalirDeLaCeldaGuardaLoEscritoSinRecalcular) {
  ArmarDemo();
  const int ultima = UltimaFila();
  const QString coeficiente = Celda(ultima, P::ColCoeficiente);
  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_5);
  // Moving the current cell is what closes the editor and stores its text.
  Grilla()->setCurrentCell(ultima, P::ColCosto);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  EXPECT_EQ(Celda(ultima, P::ColCaVc), "5");
  EXPECT_EQ(Celda(ultima, P::ColCoeficiente), coeficiente);
}

// The cost is read by the program's one rule for typed numbers: under a decimal
// point "900.000" may mean nine hundred thousand, so it is refused naming the column,
// never taken as 900.
TEST_F(EditorCeldaTest, UnCostoQueSeLeeDeDosFormasSeRechazaNombrandoLaColumna) {
  vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  ArmarDemo();
  const int ultima = UltimaFila();
  const QString antes = Celda(ultima, P::ColCaVc);
  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_9);
  QTest::keyClicks(frm_->TxtEdit, "00.000");
  EXPECT_EQ(frm_->TxtEdit->text(), "900.000");
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  EXPECT_TRUE(frm_->TxtEdit->isHidden());
  // A refused cost puts the earlier value back, so the ambiguous text never reaches the sheet.
  EXPECT_EQ(Celda(ultima, P::ColCaVc), antes);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_TRUE(mensajes_.shown[0].text.startsWith("\"900.000\" puede leerse de dos maneras"))
      << mensajes_.shown[0].text.toStdString();
  EXPECT_EQ(mensajes_.shown[0].campo, "Costo Ajustado o Valor Corriente");
}

TEST_F(EditorCeldaTest, ConComaDecimalTomaAmbosSeparadoresUnaVez) {
  ArmarDemo();
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  Ir(UltimaFila(), P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_1);
  QTest::keyClicks(frm_->TxtEdit, ".234,5");
  // The typed point becomes the decimal comma and the later comma is dropped, since the number
  // already has one: "1" and ".234,5" give "1,2345". Enter then keeps two decimals, "1,23".
  EXPECT_EQ(frm_->TxtEdit->text(), "1,2345");
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  EXPECT_EQ(Celda(UltimaFila(), P::ColCaVc), "1,23");
}

TEST_F(EditorCeldaTest, EditarSobreUnCostoCeroSeRechazaConSuMensaje) {
  ArmarDemo();
  const int ultima = UltimaFila();
  frm_->Planilla.SetCelda(ultima, P::ColCosto, "0.00");
  // The zero is set in the sheet's data, so the page is drawn again to bring the grid into line
  // before editing.
  frm_->MostrarPagina();
  const QString antes = Celda(ultima, P::ColCaVc);
  Ir(ultima, P::ColCaVc);
  QTest::keyClick(Grilla(), Qt::Key_8);
  QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  EXPECT_EQ(Celda(ultima, P::ColCaVc), antes);
  EXPECT_EQ(mensajes_.LastText(), P::MensajeCostoCero());
}

TEST_F(FrmCalculo_BienesTest, PlanillaListaLasFilasContabilizadasBajoSuTitulo) {
  frm_->UtilTav1_AccionBarra("PLANILLA");
  QDialog* ventana = nullptr;
  // The toolbar action returns no pointer to its window, so it is searched for by object name
  // among the visible widgets.
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "frmPlanilla" && w->isVisible()) ventana = qobject_cast<QDialog*>(w);
  ASSERT_NE(ventana, nullptr) << Textos().join('|').toStdString();
  EXPECT_EQ(ventana->windowTitle(), "Planilla de datos de Depreciación de Bienes de Uso");
  auto* grilla = ventana->findChild<QTableWidget*>("grdPlanilla");
  ASSERT_NE(grilla, nullptr);
  EXPECT_EQ(grilla->rowCount(), 2);
  // Closed here so that no later search by name finds this window still visible.
  ventana->close();
}

TEST_F(FrmCalculo_BienesTest, UnErrorDentroDeUnaAccionDeLaBarraSeMuestraYLaPantallaQueda) {
  ArmarDemo();
  const QString pagina = frm_->lblPlanilla->text();
  // Without its table the listing must fail, which raises an error inside the toolbar action.
  // Abort is queued as the answer to the error message.
  gDB().gCnn.Execute(QStringLiteral("DROP TABLE MV_CALCULO_BIENES"));
  mensajes_.answers.enqueue(vb::Abort);
  frm_->UtilTav1_AccionBarra("PLANILLA");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_TRUE(mensajes_.shown[0].text.contains("UtilTav1_AccionBarra")) << mensajes_.shown[0].text.toStdString();
  EXPECT_TRUE(frm_->isVisible());
  EXPECT_EQ(frm_->lblPlanilla->text(), pagina);
  // NUEVO stays disabled, as it is while sheets are loaded: the error did not send the screen back
  // to idle.
  EXPECT_FALSE(frm_->UtilTav1->HabilitaNuevo());
}

// The header names the asset on show (and its improvement); the close box asks
// before it drops sheets built and not posted, and keeps the window on No.
TEST_F(FrmCalculo_BienesTest, ElBotonCerrarPreguntaAntesDeDescartarPlanillasArmadasYSeNombraElBien) {
  int finales = 0;
  // The handler counts in a local variable captured by reference, so it has to be taken out before
  // this test returns; the last line does that.
  KTStuffContable::SetManejadorFin([&](int) { ++finales; });
  // Idle: nothing to lose, nothing asked.
  EXPECT_EQ(frm_->lblDescripcion->text(), "");
  ArmarDemo();
  EXPECT_EQ(frm_->lblCodigo->text(), "1");
  EXPECT_EQ(frm_->lblDescripcion->text(), "Camioneta utilitaria");
  frm_->CmdSiguiente->click();
  EXPECT_EQ(frm_->lblCodigo->text(), "2");
  frm_->CmdSiguiente->click();
  EXPECT_EQ(frm_->lblID->text(), "1");
  // An improvement's sheet joins the asset's name, "Mejora", the improvement's id and its own
  // name.
  EXPECT_EQ(frm_->lblDescripcion->text(), "Automóvil de la gerencia - Mejora 1: Equipo de GNC");

  mensajes_.answers.enqueue(vb::No);
  frm_->close();
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown.last().text, "¿Está seguro de abandonar la planilla sin realizar los asientos?");
  EXPECT_EQ(mensajes_.shown.last().style, vb::YesNo + vb::Exclamation + vb::DefaultButton2);
  EXPECT_TRUE(frm_->isVisible());
  EXPECT_EQ(finales, 0);
  EXPECT_GT(Grilla()->rowCount(), 0);
  mensajes_.answers.enqueue(vb::Yes);
  frm_->close();
  // Closing hides the window and reports one end, but the object stays alive and is shown again
  // below.
  EXPECT_FALSE(frm_->isVisible());
  EXPECT_EQ(finales, 1);

  // After NUEVO the screen is idle again: the close box ends it unasked.
  frm_->show();
  frm_->UtilTav1_AccionBarra("NUEVO");
  mensajes_.shown.clear();
  frm_->close();
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(finales, 2);
  KTStuffContable::SetManejadorFin(nullptr);
}

TEST_F(FrmCalculo_BienesTest, ElMenuQueNombraLaPantallaLaAbreTrasElArranque) {
  // The fixture's own screen is dropped first, so the one checked here is made by the program's
  // start-up.
  frm_.reset();
  // The factory starts the session before making the screen and gives no widget when that fails.
  PantallaPrincipal::Registrar("FrmCalculo_Bienes", []() -> QWidget* {
    return KTStuffContable::IniciarSesion() ? new FrmCalculo_Bienes : nullptr;
  });
  KTStuffContable::ReiniciarEstado();
  KTStuffContable::SetManejadorFin([this](int) { ++finales_; });
  // The menu name comes in lower case and must still find the screen registered in mixed case.
  std::unique_ptr<QWidget> w(PantallaPrincipal::Crear("@DbName=VELMAR;@Usuario=ADMIN;@Menu=frmcalculo_bienes;"));
  ASSERT_NE(dynamic_cast<FrmCalculo_Bienes*>(w.get()), nullptr);
  EXPECT_EQ(KTStuffContable::gPeriodo, Anio());
  // The date box holds the last day of the fiscal year, so the new screen has worked out its
  // period while loading.
  EXPECT_EQ(static_cast<FrmCalculo_Bienes*>(w.get())->txtFields[10]->text(), "31/12/" + Anio());
}

}  // namespace

TEST_F(EditorCeldaTest, CadaCoeficienteMuestraSusCuatroDecimales) {
  ArmarDemo();
  const int ultima = UltimaFila();
  // Loaded from the file, and worked out again from a typed cost.
  for (int paso = 0; paso < 2; ++paso) {
    SCOPED_TRACE(paso);
    int vistas = 0;
    for (int r = 0; r <= ultima; ++r) {
      // Hidden rows and rows with no coefficient are passed over; the count below makes sure that
      // some row was really examined.
      if (Grilla()->isRowHidden(r) || Celda(r, P::ColCoeficiente).isEmpty()) continue;
      ++vistas;
      // Accepts either decimal sign with exactly four digits after it, so "1.2500" passes and
      // "1.25" does not.
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+[.,]\\d{4}$")).match(Celda(r, P::ColCoeficiente)).hasMatch())
          << r << ": " << Celda(r, P::ColCoeficiente).toStdString();
    }
    EXPECT_GT(vistas, 0);
    // The cost typed at the end of the first pass gives the second pass its recalculated
    // coefficients to examine.
    Ir(ultima, P::ColCaVc);
    QTest::keyClick(Grilla(), Qt::Key_9);
    QTest::keyClicks(frm_->TxtEdit, "000000");
    QTest::keyClick(frm_->TxtEdit, Qt::Key_Return);
  }
}

TEST_F(FrmCalculo_BienesTest, LasCajasDeIdMuestranEnteroElIdMasAnchoJuntoASusVecinas) {
  for (int i : {1, 3}) {
    QLineEdit* caja = Campo(i);
    SCOPED_TRACE(i);
    caja->setText(QStringLiteral("9999999"));
    // The widest id must fit with 8 pixels to spare beyond the text itself.
    EXPECT_GE(caja->width(), caja->fontMetrics().horizontalAdvance(caja->text()) + 8);
    // Nothing else of its row stands over it.
    for (QWidget* otro : frm_->FrmParam->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The box itself and hidden controls are skipped. As direct children of one frame, the rest
      // share its coordinates and their rectangles can be compared.
      if (otro == caja || otro->isHidden()) continue;
      EXPECT_FALSE(otro->geometry().intersects(caja->geometry())) << otro->objectName().toStdString();
    }
  }
}

// On every sheet, at the window's designed width: a write-off's notice shows whole
// beside the asset's name, an asset in service keeps the sheet's "." as its notice
// and shows no lone dot, and nothing of the header stands over another.
TEST_F(FrmCalculo_BienesTest, LaCabeceraMuestraEnteroElAvisoDeBajaJuntoAlNombreYNingunPuntoSuelto) {
  ArmarDemo();
  QLabel* aviso = frm_->lblDadoDeBaja;
  QLabel* nombre = frm_->lblDescripcion;
  // Both kinds are counted, so the test fails if the demo company stops offering a written-off
  // asset or one in service.
  int bajas = 0, enServicio = 0;
  for (int n = 1; n <= frm_->Planilla.CantidadPlanillas; ++n) {
    if (n > 1) frm_->CmdSiguiente->click();
    SCOPED_TRACE(frm_->lblPlanilla->text().toStdString());
    if (aviso->text() == ".") {
      ++enServicio;
      EXPECT_TRUE(aviso->isHidden());
    } else {
      ++bajas;
      EXPECT_TRUE(aviso->text().startsWith("Dado de Baja (")) << aviso->text().toStdString();
      EXPECT_FALSE(aviso->isHidden());
      // The room inside the label's border is compared with the text's width, so a cut notice
      // fails.
      EXPECT_GE(aviso->contentsRect().width(), aviso->fontMetrics().horizontalAdvance(aviso->text()));
    }
    // The tooltip repeats the name, so a name shortened in the label would differ from it.
    EXPECT_EQ(nombre->text(), nombre->toolTip());
    EXPECT_GE(nombre->contentsRect().width(), nombre->fontMetrics().horizontalAdvance(nombre->text()));
    QList<QWidget*> cabecera;
    for (QWidget* w : frm_->FrmCab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->isHidden()) cabecera << w;
    // Each visible pair of header controls is compared, skipping a control against itself.
    for (QWidget* a : cabecera)
      for (QWidget* b : cabecera)
        if (a != b) {
          EXPECT_FALSE(a->geometry().intersects(b->geometry()))
              << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
    EXPECT_LE(frm_->CmdSiguiente->geometry().right(), frm_->FrmCab->width());
  }
  EXPECT_GT(bajas, 0);
  EXPECT_GT(enServicio, 0);
}
