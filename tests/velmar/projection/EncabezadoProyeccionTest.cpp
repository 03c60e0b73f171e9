// Test kind: screen
// The projection screen's header boxes, modes and toolbar.
#include "PantallaProyeccionFixture.h"
#include "support/SentenciaRehusada.h"
#include "support/OtroPuesto.h"

#include "platform/ado/Engine.h"

#include <optional>

using namespace GrillaProyeccion;

namespace {

// Drives the projection screen through its three header boxes (name, definition code, final
// month), its toolbar and its close button, then checks mode flags, enabled buttons, message boxes
// and grid. The boxes depend on one another in that order: an accepted name sets the mode, an
// accepted code proposes the final month, and Return in the month box validates it and builds the
// grid. Messages shown collect in mensajes_, and the answer to a question has to be queued there
// before the action that asks it. Tests on a saved projection replace the save routine with a
// counter, so they see whether a save or a removal was launched without running it.
const QString kAviso = QStringLiteral("Aviso al Operador");

}  // namespace

TEST_F(PantallaProyeccionFixture, LaCargaDejaLaPantallaEnReposoConLaGrillaVacia) {
  EXPECT_EQ(frm_->windowTitle(), "Velmar Proyectado");
  EXPECT_TRUE(frm_->windowState() & Qt::WindowMaximized);
  QTableWidget* g = Grilla();
  // Column 0 holds the captions and the other thirteen the periods. An empty grid still has its
  // header row, which is why a row count of 1 stands for "nothing built" in the tests below.
  ASSERT_EQ(g->columnCount(), 14);
  ASSERT_EQ(g->rowCount(), 1);
  EXPECT_EQ(TextMatrix(g, 0, 0), "");
  for (int c = 1; c <= 13; ++c) EXPECT_EQ(TextMatrix(g, 0, c), QStringLiteral("Periodo %1").arg(c));

  EXPECT_TRUE(Caja(0)->isEnabled());
  EXPECT_FALSE(Caja(1)->isEnabled());
  EXPECT_FALSE(Caja(2)->isEnabled());
  EXPECT_FALSE(frm_->FrmDetalle->isEnabled());
  EXPECT_TRUE(Habilitado("NUEVO"));
  EXPECT_TRUE(Habilitado("CERRAR"));
  for (const char* k : {"GRABAR", "BORRAR", "CANCELAR", "PLANILLA", "REPORTE"}) EXPECT_FALSE(Habilitado(k)) << k;
  // The five flags are joined into one condition, so a single mode or state left on after loading
  // fails the check, though the failure does not say which.
  EXPECT_FALSE(frm_->EsAlta() || frm_->EsModificacion() || frm_->EsBaja() || frm_->Grabando || frm_->DatosCargados);
  EXPECT_EQ(Caja(0)->maxLength(), 50);
  EXPECT_EQ(Caja(1)->maxLength(), 10);  // as long as a definition code
  EXPECT_EQ(Caja(2)->maxLength(), 7);
}

TEST_F(PantallaProyeccionFixture, UnNombreVacioSeRechazaYLaPantallaQuedaEnReposo) {
  Escribir(0, "");
  // An assertion rather than an expectation: with no message recorded, reading shown[0] would
  // index an empty list, so the test has to stop here.
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "Debe informar un Nombre");
  EXPECT_EQ(mensajes_.shown[0].title, kAviso);
  EXPECT_EQ(mensajes_.shown[0].style, 48);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_FALSE(Habilitado("GRABAR"));
}

TEST_F(PantallaProyeccionFixture, UnNombreNuevoAbreLasCajasDeCodigoYMesFinal) {
  Escribir(0, "PROYECCION NUEVA");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_FALSE(frm_->EsModificacion());
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_TRUE(Caja(1)->isEnabled());
  EXPECT_TRUE(Caja(2)->isEnabled());
  // Focus moves on to the code box, the next one to fill for a new projection.
  EXPECT_TRUE(Caja(1)->hasFocus());
  EXPECT_TRUE(frm_->FrmDetalle->isEnabled());
  // Accepting a name only opens the entry. The grid keeps its lone header row until a final month
  // is accepted.
  EXPECT_EQ(Grilla()->rowCount(), 1);
  EXPECT_TRUE(Habilitado("GRABAR"));
  EXPECT_TRUE(Habilitado("CANCELAR"));
  // NUEVO and CERRAR go off while a projection is being entered, leaving GRABAR and CANCELAR as
  // the toolbar's ways out. BORRAR is off too, unlike for a saved projection, whose load turns it
  // on.
  for (const char* k : {"NUEVO", "CERRAR", "BORRAR", "PLANILLA", "REPORTE"}) EXPECT_FALSE(Habilitado(k)) << k;
}

// A code to type and the message it should raise. The empty message doubles as the "accepted" flag
// that selects the branch in the test body.
struct CasoCodigo {
  const char* codigo;
  const char* mensaje;  // "" when accepted
};

// Joins the screen fixture with the case values, so googletest builds a new fixture object for
// each code and no case inherits the screen of the one before.
class PantallaProyeccionCodigo : public PantallaProyeccionFixture, public ::testing::WithParamInterface<CasoCodigo> {};

TEST_P(PantallaProyeccionCodigo, CodeBoxChecks) {
  // The name has to come first, because the code box stays disabled until a new name is accepted.
  Escribir(0, "NUEVA");
  // A marker month that no case proposes. An accepted code must replace it and a refused one must
  // leave it, so the box itself tells whether a proposal was made.
  Caja(2)->setText("01/1999");
  Escribir(1, GetParam().codigo);
  const QString mensaje = QString::fromUtf8(GetParam().mensaje);
  if (mensaje.isEmpty()) {
    EXPECT_TRUE(mensajes_.shown.isEmpty());
    EXPECT_FALSE(frm_->HayError);
    // The demo definition runs from 01/2025 to 12/2025.
    EXPECT_EQ(Caja(2)->text(), "12/2026");
  } else {
    // A refusal raises a single box, turns HayError on and leaves 01/1999 in the month box: a bad
    // code must not propose a month.
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, mensaje);
    EXPECT_EQ(mensajes_.shown[0].title, kAviso);
    EXPECT_TRUE(frm_->HayError);
    EXPECT_EQ(Caja(2)->text(), "01/1999");
  }
}

// "O'X" carries a quote, which has to reach the lookup as part of the code and end in the same "no
// Existe" message as ZZZ. "ff2025" must find FF2025, so the lookup ignores letter case.
INSTANTIATE_TEST_SUITE_P(Casos, PantallaProyeccionCodigo,
                         ::testing::Values(CasoCodigo{"", "Debe ingresar un código"},
                                           CasoCodigo{"ZZZ", "El Codigo de Velmar Ingresado no Existe"},
                                           CasoCodigo{"O'X", "El Codigo de Velmar Ingresado no Existe"},
                                           CasoCodigo{"FF2025", ""}, CasoCodigo{"ff2025", ""}));

// The proposal takes the last month the definition has filled and adds one year, whatever the
// number of months: M04 ends in 02/2005 and gives 02/2006.
TEST_F(PantallaProyeccionFixture, ElMesFinalPropuestoEsElUltimoMesUnAnoDespues) {
  Sql("INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE, \"Periodo 1\", \"Periodo 2\", \"Periodo 3\", \"Periodo 4\","
      " \"Periodo 5\", \"Periodo 6\", \"Periodo 7\", \"Periodo 8\", \"Periodo 9\", \"Periodo 10\","
      " \"Periodo 11\", \"Periodo 12\") VALUES ('M04', 'Marzo', '03/2004', '04/2004', '05/2004', '06/2004',"
      " '07/2004', '08/2004', '09/2004', '10/2004', '11/2004', '12/2004', '01/2005', '02/2005')");
  // Period 3 holds an empty string and the later periods are not set. Both must count as "no
  // month", so the last one is 08/2010 and the proposal 08/2011.
  Sql("INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE, \"Periodo 1\", \"Periodo 2\", \"Periodo 3\")"
      " VALUES ('TRES', 'Tres meses', '07/2010', '08/2010', '')");
  // With no month at all there is nothing to add a year to, and the box is expected to be emptied
  // without any message.
  Sql("INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE) VALUES ('VACIO', 'Sin meses')");
  Escribir(0, "NUEVA");
  const struct {
    const char* codigo;
    const char* fin;
  } casos[] = {{"M04", "02/2006"}, {"TRES", "08/2011"}, {"VACIO", ""}};
  for (const auto& caso : casos) {
    // Reset on each lap, so that a month left by the previous code cannot pass for a new proposal,
    // and so VACIO shows that the box is really cleared.
    Caja(2)->setText("99/9999");
    Escribir(1, caso.codigo);
    EXPECT_EQ(Caja(2)->text(), caso.fin) << caso.codigo;
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// A final month to enter and the message that refuses it. All the cases here are refusals, so the
// message is not used as a flag as it is in CasoCodigo.
struct CasoFin {
  const char* texto;
  const char* mensaje;
};

class PantallaProyeccionFin : public PantallaProyeccionFixture, public ::testing::WithParamInterface<CasoFin> {};

TEST_P(PantallaProyeccionFin, UnMesFinalMaloSeRechazaYNoArmaNada) {
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  // Set after the code on purpose: accepting FF2025 writes its own proposal, 12/2026, in this box
  // and would overwrite the value under test.
  Caja(2)->setText(GetParam().texto);
  QTest::keyClick(Caja(2), Qt::Key_Return);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QString::fromUtf8(GetParam().mensaje));
  EXPECT_EQ(mensajes_.shown[0].title, kAviso);
  EXPECT_EQ(mensajes_.shown[0].style, 48);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Grilla()->rowCount(), 1);
}

// Two checks run in order. "1/2005" and the empty text fail on shape. "13/2005", "00/2005" and
// "AB/2005" have the MM/AAAA shape, letters included, and fail afterwards because the first part
// is not a month from 01 to 12.
INSTANTIATE_TEST_SUITE_P(
    Casos, PantallaProyeccionFin,
    ::testing::Values(CasoFin{"1/2005", "Debe informar los periodos en formato MM/AAAA"},
                      CasoFin{"", "Debe informar los periodos en formato MM/AAAA"},
                      CasoFin{"13/2005", "Los datos ingresados no representan un periodo válido"},
                      CasoFin{"00/2005", "Los datos ingresados no representan un periodo válido"},
                      CasoFin{"AB/2005", "Los datos ingresados no representan un periodo válido"}));

TEST_F(PantallaProyeccionFixture, UnMesFinalBuenoArmaLaGrillaDesdeLaDefinicion) {
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  QTest::keyClick(Caja(2), Qt::Key_Return);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join("|").toStdString();
  EXPECT_FALSE(frm_->HayError);
  QTableWidget* g = Grilla();
  EXPECT_EQ(Caja(2)->text(), "12/2026");
  ASSERT_GT(g->rowCount(), 3);
  EXPECT_EQ(TextMatrix(g, 2, 0), "Saldo Inicial");
  // The trailing space is part of the caption the grid stores; comparing without it would fail.
  EXPECT_EQ(TextMatrix(g, g->rowCount() - 1, 0), "Saldo Final ");
  // The projection starts in the month after the definition's last one: 12/2025 leads to 01/2026,
  // and the proposed end 12/2026 makes twelve months.
  EXPECT_EQ(TextMatrix(g, 0, 1), "01/2026");
  // Building the grid turns the entry from new into modification, even though nothing has been
  // saved yet.
  EXPECT_TRUE(frm_->EsModificacion());
}

// The month columns scroll beside the fixed captions: the build leaves the first month
// in view, and a cell the keys make current is never left under the captions.
TEST_F(PantallaProyeccionFixture, LaCeldaActualYElPrimerMesNoTapanLosRotulos) {
  // A maximized window could be wide enough for all the months. Restoring it and fixing its width
  // forces scrolling, and processing events lets the layout settle before anything is measured.
  frm_->setWindowState(Qt::WindowNoState);
  frm_->resize(900, 600);
  QApplication::processEvents();
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  QTest::keyClick(Caja(2), Qt::Key_Return);
  QApplication::processEvents();
  QTableWidget* g = Grilla();
  ASSERT_GT(g->columnCount(), 12);
  const int captions = g->columnWidth(0);
  // A column counts as in view when it lies whole between the captions and the right edge. With
  // captions 200 wide and a month 100 wide, a position of 150 fails because the first 50 pixels
  // are covered.
  auto aLaVista = [&](int c) {
    const int x = g->columnViewportPosition(c);
    return x >= captions && x + g->columnWidth(c) <= g->viewport()->width();
  };
  // Checks the premise of the test: if all the months fitted, the grid would not scroll and the
  // checks below would pass without proving anything.
  ASSERT_GT(captions + g->columnWidth(1) * (g->columnCount() - 1), g->viewport()->width()) << "the grid must scroll";
  EXPECT_EQ(TextMatrix(g, 0, 1), "01/2026");
  EXPECT_TRUE(aLaVista(1)) << "after the build the first month is beside the captions";

  g->setFocus();
  g->setCurrentCell(5, 1);
  const int ultima = g->columnCount() - 1;
  // Starts at 2 because the current cell is in column 1 and one key press moves one column. The
  // assertion on the column stops the test if a press is lost, since later laps would then measure
  // the wrong cell.
  for (int c = 2; c <= ultima; ++c) {
    QTest::keyClick(g, Qt::Key_Right);
    ASSERT_EQ(g->currentColumn(), c);
    EXPECT_TRUE(aLaVista(c)) << "right to column " << c;
  }
  // The way back matters on its own: moving left brings in columns from behind the fixed captions,
  // where a cell that is merely inside the viewport can still be covered.
  for (int c = ultima - 1; c >= 1; --c) {
    QTest::keyClick(g, Qt::Key_Left);
    ASSERT_EQ(g->currentColumn(), c);
    EXPECT_TRUE(aLaVista(c)) << "left to column " << c;
  }
}

TEST_F(PantallaProyeccionFixture, ElMesFinalRecibeSuBarraMientrasSeEscribe) {
  Escribir(0, "NUEVA");
  QLineEdit* fin = Caja(2);
  fin->clear();
  QTest::keyClicks(fin, "1");
  EXPECT_EQ(fin->text(), "1");
  QTest::keyClicks(fin, "2");
  EXPECT_EQ(fin->text(), "12/");
  QTest::keyClicks(fin, "2005");
  EXPECT_EQ(fin->text(), "12/2005");
  // The cursor must end after the last character. Left where it was when the bar was inserted, it
  // would drop the next digits in the wrong place.
  EXPECT_EQ(fin->cursorPosition(), 7);
}

TEST(PantallaProyeccionFormatoPeriodo, PoneLaBarraTrasElMes) {
  // From two digits on, the digits are kept and the bar goes after the second: "1/2/2005" becomes
  // 122005 and then "12/2005". A single digit gets no bar yet, and "-", with no digits, comes back
  // as it was.
  const struct {
    const char* entrada;
    const char* salida;
  } casos[] = {{"1", "1"}, {"", ""}, {"12", "12/"}, {"122005", "12/2005"}, {"12-2005", "12/2005"},
               {"1/2/2005", "12/2005"}, {" 12 2005", "12/2005"}, {"-", "-"}};
  for (const auto& c : casos) EXPECT_EQ(frm_VelmarP::FormatoPeriodo(c.entrada), c.salida) << c.entrada;
}

// A saved projection of the demo definition, as the saved-projection rows store it.
class PantallaProyeccionGuardada : public PantallaProyeccionFixture {
 protected:
  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    ProyeccionGuardada();
    // GRABAR and BORRAR both end in this routine. EsBaja is copied during the call because the
    // screen returns to idle afterwards and the flag could no longer tell a removal from a save.
    frm_VelmarP::Modulos().Actualizar_Datos = [this](frm_VelmarP& f) {
      ++grabaciones_;
      modoBaja_ = f.EsBaja();
    };
  }
  // Counts calls for saves and removals alike; modoBaja_ tells which kind the latest was.
  int grabaciones_ = 0;
  bool modoBaja_ = false;
};

TEST_F(PantallaProyeccionGuardada, UnNombreConocidoCargaYHabilitaBorrar) {
  Escribir(0, "Guardada");
  EXPECT_EQ(cargas_, QStringList{"Guardada"});
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_FALSE(frm_->EsAlta());
  // A saved projection keeps its definition and final month: both boxes stay closed, unlike for a
  // new name.
  EXPECT_FALSE(Caja(1)->isEnabled());
  EXPECT_FALSE(Caja(2)->isEnabled());
  EXPECT_TRUE(Habilitado("BORRAR"));
  EXPECT_TRUE(Habilitado("GRABAR"));
  EXPECT_FALSE(Habilitado("PLANILLA"));
  EXPECT_FALSE(Habilitado("REPORTE"));
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  Boton("BORRAR");
  EXPECT_EQ(grabaciones_, 1);
  EXPECT_TRUE(modoBaja_);
  EXPECT_FALSE(Habilitado("BORRAR"));
  EXPECT_TRUE(Habilitado("NUEVO"));
}

// The name's lookup refused by the database, its box answered Anular or Omitir: no
// projection is loaded nor a new one started, the name stays, and neither a save nor a
// removal runs; read whole, the saved projection loads as before.
TEST_F(PantallaProyeccionGuardada, UnaLecturaRehusadaDelNombreNiGrabaNiBorra) {
  bool rehusar = false;
  // The observer sees the statements of the connection and refuses just the one that names the
  // table and filters by the trimmed name, and that only while the switch is on, so the rest of
  // the screen's statements run normally.
  gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
    if (!rehusar || !sentencia.contains(QLatin1String("MA_VELM_PROYECTADO"), Qt::CaseInsensitive) ||
        !sentencia.contains(QLatin1String("LTRIM(RTRIM(NOMBRE))"), Qt::CaseInsensitive))
      return;
    RehusarSentencia(QStringLiteral("lectura rehusada"));
  });
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    mensajes_.shown.clear();
    rehusar = true;
    // More than one box may open, so several equal answers are queued. Those left over are cleared
    // after the entry, or they would answer a later question.
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(respuesta);
    Escribir(0, "Guardada");
    rehusar = false;
    mensajes_.answers.clear();
    ASSERT_FALSE(mensajes_.shown.isEmpty());
    EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("lectura rehusada"));
    EXPECT_EQ(mensajes_.LastText(), PantallaEdicion::TextoCargaIncompleta());
    EXPECT_TRUE(cargas_.isEmpty());
    EXPECT_EQ(Caja(0)->text(), QStringLiteral("Guardada"));
    EXPECT_FALSE(frm_->EsAlta() || frm_->EsModificacion());
    EXPECT_FALSE(Habilitado("GRABAR"));
    EXPECT_FALSE(Habilitado("BORRAR"));
    // The buttons are disabled, so the actions are called directly to show that the handler itself
    // launches nothing when no projection is loaded.
    frm_->UtilTav1_AccionBarra("BORRAR");
    frm_->UtilTav1_AccionBarra("GRABAR");
    EXPECT_EQ(grabaciones_, 0);
  }
  mensajes_.shown.clear();
  Escribir(0, "Guardada");
  // The observer holds a reference to a local variable of this test, so it has to be removed
  // before the test returns.
  gDB().gCnn.SetStatementObserver({});
  EXPECT_EQ(cargas_, QStringList{"Guardada"});
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_TRUE(Habilitado("BORRAR"));
}

TEST_F(PantallaProyeccionGuardada, UnaDefinicionCambiadaSeAvisaUnaVezYSeLimpiaLaMarca) {
  Sql("UPDATE [MA_VELMAR] SET MODIFICADO = 1 WHERE CODIGO = 'FF2025'");
  Escribir(0, "GUARDADA");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "El Velmar seleccionado ha sido actualizado");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador");
  EXPECT_EQ(mensajes_.shown[0].style, 64);
  EXPECT_EQ(Filas(archivo_, "SELECT MODIFICADO FROM [MA_VELMAR] WHERE CODIGO = 'FF2025'"),
            QList<QStringList>{QStringList{"0"}});
  mensajes_.shown.clear();
  // The first load set the mark back to 0, so the second finds nothing to announce, yet it still
  // counts as a load.
  Escribir(0, "GUARDADA");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(cargas_.size(), 2);
}

// The mark cannot be cleared while another workstation holds the database, nor on a
// connection that may only read: the projection loads all the same, the user is told
// with no other box, and the mark stays, so the next load tells him again; once the
// database is free that load clears it.
TEST_F(PantallaProyeccionGuardada, LaMarcaQueNoSePuedeLimpiarNoDetieneLaCargaYSeConserva) {
  const QString cadena = gDB().gConnString;
  const auto marca = [&] { return Filas(archivo_, "SELECT MODIFICADO FROM [MA_VELMAR] WHERE CODIGO = 'FF2025'"); };
  // One load with exactly one notice and no transaction left open. The assertion inside returns
  // from this lambda, not from the test, so the checks after the call still run.
  const auto cargar = [&] {
    mensajes_.shown.clear();
    const qsizetype antes = cargas_.size();
    Escribir(0, "GUARDADA");
    EXPECT_EQ(cargas_.size(), antes + 1);
    ASSERT_EQ(mensajes_.shown.size(), 1) << mensajes_.LastText().toStdString();
    EXPECT_EQ(mensajes_.shown[0].text, "El Velmar seleccionado ha sido actualizado");
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  };
  const struct Caso {
    const char* nombre;
    bool soloLectura;
  } casos[] = {{"otro puesto", false}, {"solo lectura", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Sql("UPDATE [MA_VELMAR] SET MODIFICADO = 1 WHERE CODIGO = 'FF2025'");
    {
      // Shortens the wait on a database held by another workstation, so the busy case gives up
      // quickly.
      gDB().gCnn.SetCommandTimeout(1);
      // Filled in the busy case alone. Its destruction at the end of the block is what frees the
      // database, so the second load has to stay outside these braces.
      std::optional<OtroPuesto> otro;
      if (c.soloLectura) {
        gDB().gCnn.Close();
        gDB().gCnn.Open(cadena + QStringLiteral(";Mode=Read"));
        // Without a connection that is really read-only, the case would clear the mark and prove
        // nothing.
        ASSERT_EQ(gDB().gCnn.Mode(), ado::adModeRead);
      } else {
        otro.emplace(cadena);
      }
      cargar();
      EXPECT_EQ(marca(), QList<QStringList>{QStringList{"1"}});
      if (c.soloLectura) {
        gDB().gCnn.Close();
        gDB().gCnn.Open(cadena);
      }
    }
    // The database free again: told once more, and the mark goes.
    cargar();
    EXPECT_EQ(marca(), QList<QStringList>{QStringList{"0"}});
  }
}

TEST_F(PantallaProyeccionGuardada, GrabarSeDetieneEnUnCodigoVacioYDejaPasarUnoDesconocido) {
  Escribir(0, "OTRA");
  // The month is filled so that the empty code is the one thing that can stop the save.
  Caja(2)->setText("12/2026");
  Boton("GRABAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "Debe ingresar un código");
  EXPECT_EQ(grabaciones_, 0);
  // A refused save must drop the Grabando flag and keep GRABAR enabled, so the user can correct
  // the code and try again.
  EXPECT_FALSE(frm_->Grabando);
  EXPECT_TRUE(Habilitado("GRABAR"));

  mensajes_.shown.clear();
  // The text is set without going through the box's entry, which would refuse an unknown code.
  // GRABAR itself asks only that the code not be empty.
  Caja(1)->setText("NOEXISTE");
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join("|").toStdString();
  EXPECT_EQ(grabaciones_, 1);
  // A finished save goes back to idle.
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_TRUE(Habilitado("NUEVO"));
  EXPECT_FALSE(Caja(1)->isEnabled());
}

TEST_F(PantallaProyeccionGuardada, CancelarPreguntaSoloSiHayAlgoCargado) {
  Escribir(0, "GUARDADA");
  // Answered No first: mode, loaded data and toolbar must stay as they were. Only the Yes further
  // down returns the screen to idle.
  mensajes_.answers.enqueue(vb::No);
  Boton("CANCELAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¿Está seguro de abandonar la carga de datos?");
  EXPECT_EQ(mensajes_.shown[0].title, "Atención!!!");
  EXPECT_EQ(mensajes_.shown[0].style, 308);
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_TRUE(Habilitado("CANCELAR"));

  mensajes_.answers.enqueue(vb::Yes);
  Boton("CANCELAR");
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_FALSE(frm_->EsModificacion());
  EXPECT_FALSE(Habilitado("CANCELAR"));
  EXPECT_TRUE(Habilitado("NUEVO"));
  EXPECT_EQ(Caja(1)->text(), "");
  EXPECT_EQ(Grilla()->rowCount(), 1);

  mensajes_.shown.clear();
  // CANCELAR is disabled at rest, so the action is called directly: with nothing loaded there is
  // nothing to ask about.
  frm_->UtilTav1_AccionBarra("cancelar");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(PantallaProyeccionFixture, ReporteNoHaceNadaYCerrarTerminaElPrograma) {
  frm_->UtilTav1_AccionBarra("REPORTE");
  // An action name the toolbar does not know is ignored without a message.
  frm_->UtilTav1_AccionBarra("PLANILLAX");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(finales_, 0);
  Boton("CERRAR");
  EXPECT_EQ(finales_, 1);
}

TEST_F(PantallaProyeccionFixture, NuevoReiniciaTrasOtroNombre) {
  Escribir(0, "NUEVA");
  Escribir(1, "FF2025");
  Escribir(0, "OTRA");
  // Another name starts over without asking.
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(frm_->EsAlta());
  frm_->UtilTav1_AccionBarra("NUEVO");
  EXPECT_FALSE(frm_->EsAlta());
  EXPECT_EQ(Caja(1)->text(), "");
  EXPECT_EQ(Caja(2)->text(), "");
}

TEST_F(PantallaProyeccionFixture, LosAtajosDeLaBarraAndanDesdeLasCajas) {
  // F2 is NUEVO, enabled while idle; F5 (GRABAR) is off while idle and does nothing.
  Caja(0)->setText("X");
  // The F5 must not start a save: it would have complained of missing data, and no box appears.
  QTest::keyClick(Caja(0), Qt::Key_F5);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  Escribir(0, "NUEVA");
  EXPECT_TRUE(frm_->EsAlta());
  // While editing, F9 (CANCELAR) asks first.
  mensajes_.answers.enqueue(vb::Yes);
  QTest::keyClick(Caja(1), Qt::Key_F9);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, "Atención!!!");
  EXPECT_FALSE(frm_->EsAlta());
  QTest::keyClick(Caja(0), Qt::Key_F10);
  EXPECT_EQ(finales_, 1);
}

TEST_F(PantallaProyeccionFixture, CambiarElTamanoMantieneLosMarcosATodoElAncho) {
  // Leaves the maximized state so the size requested next takes effect.
  frm_->setWindowState(Qt::WindowNoState);
  frm_->resize(1000, 700);
  QApplication::processEvents();
  const int W = frm_->width();
  EXPECT_EQ(frm_->FrmPrincipal->width(), W - Twips(120));
  EXPECT_EQ(frm_->FrmDetalle->width(), W - Twips(120));
  // The detail frame takes the height left over. In a window 700 high with a toolbar of 40 and a
  // header of 100, it gets 560 less the margin of 240 twips.
  EXPECT_EQ(frm_->FrmDetalle->height(),
            frm_->height() - (frm_->UtilTav1->height() + frm_->FrmPrincipal->height() + Twips(240)));
  EXPECT_EQ(Grilla()->width(), frm_->FrmDetalle->width() - Twips(240));
  EXPECT_EQ(frm_->Toolbar2->x(), W - frm_->Toolbar2->width() - Twips(240));
  // A tiny window skips the sizes that would come out negative.
  frm_->resize(40, 40);
  QApplication::processEvents();
  EXPECT_GE(Grilla()->height(), 0);
}

// The real build and save behind the screen: a new projection saved with GRABAR is
// known by its name afterwards, loads with its definition and may then be deleted.
TEST_F(PantallaProyeccionFixture, UnaProyeccionGrabadaSeReconocePorSuNombre) {
  Escribir(0, "PLAN 2026");
  Escribir(1, "FF2025");
  QTest::keyClick(Caja(2), Qt::Key_Return);
  ASSERT_GT(Grilla()->rowCount(), 3);
  // Kept before saving, because the save returns the screen to idle and the count is needed to
  // check the reloaded grid.
  const int filas = Grilla()->rowCount();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join("|").toStdString();
  EXPECT_FALSE(frm_->DatosCargados);
  EXPECT_TRUE(Habilitado("NUEVO"));

  Escribir(0, "PLAN 2026");
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_FALSE(frm_->EsAlta());
  // Trimmed before comparing, so padding around the stored code does not matter.
  EXPECT_EQ(vbrt::Trim(Caja(1)->text()), "FF2025");
  EXPECT_EQ(Caja(2)->text(), "12/2026");
  EXPECT_EQ(Grilla()->rowCount(), filas);
  EXPECT_FALSE(Caja(1)->isEnabled());
  EXPECT_TRUE(Habilitado("BORRAR"));
}

TEST_F(PantallaProyeccionGuardada, ElBotonCerrarPreguntaComoCancelarSoloSiHayAlgoCargado) {
  Escribir(0, "GUARDADA");
  ASSERT_TRUE(frm_->DatosCargados);
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  frm_->close();
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¿Está seguro de abandonar la carga de datos?");
  EXPECT_EQ(mensajes_.shown[0].style, 308);
  EXPECT_TRUE(frm_->isVisible());
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_EQ(finales_, 0);

  mensajes_.answers.enqueue(vb::Yes);
  frm_->close();
  // The list was not cleared after the first attempt, so 2 means one question per attempt to
  // close.
  EXPECT_EQ(mensajes_.shown.size(), 2);
  EXPECT_EQ(finales_, 1);
}

TEST_F(PantallaProyeccionFixture, ElBotonCerrarEnReposoCierraSinPreguntar) {
  frm_->close();
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(finales_, 1);
}
