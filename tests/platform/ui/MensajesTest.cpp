// Test kind: screen
// The message service: the runtime's numbering of buttons and answers, the scripted
// service's queue, defaults and record, and the error contract helper.
#include "platform/ui/Mensajes.h"
#include "platform/util/Procedimiento.h"

#include <gtest/gtest.h>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

// Tests message boxes at three levels: a scripted service that answers from a queue, the real
// boxes of DialogMessageService, and Procedimiento, which turns a failed step into an error box
// and acts on the answer. The free functions MsgBox, MsgBoxDetalles and InputBox go to whichever
// service SetMessageService installed last. Tests of real boxes call their service directly. Since
// that call blocks until the box closes, they first queue a zero timer, which runs inside the
// box's event loop, reads the box and answers it.
class ConServicio : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageService(&s); }
  // A member of the fixture, so each test starts with empty queues and an empty record.
  ScriptedMessageService s;
};

TEST(MensajesNumeracion, BotonesIconosYRespuestasDelRuntime) {
  // Styles are sums of these numbers, so the groups must not overlap: buttons stay below 8, icons
  // start at 16 and default buttons at 256. YesNo + Exclamation + DefaultButton2 is 4 + 48 + 256 =
  // 308.
  EXPECT_EQ(vb::OKOnly, 0);
  EXPECT_EQ(vb::OKCancel, 1);
  EXPECT_EQ(vb::AbortRetryIgnore, 2);
  EXPECT_EQ(vb::YesNoCancel, 3);
  EXPECT_EQ(vb::YesNo, 4);
  EXPECT_EQ(vb::RetryCancel, 5);
  EXPECT_EQ(vb::Critical, 16);
  EXPECT_EQ(vb::Question, 32);
  EXPECT_EQ(vb::Exclamation, 48);
  EXPECT_EQ(vb::Information, 64);
  EXPECT_EQ(vb::DefaultButton2, 256);
  EXPECT_EQ(vb::DefaultButton3, 512);
  // The order matters here: the answers count up from OK = 1 to No = 7.
  const int respuestas[] = {vb::OK, vb::Cancel, vb::Abort, vb::Retry, vb::Ignore, vb::Yes, vb::No};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(respuestas[i], i + 1);
}

TEST_F(ConServicio, ContestaDeLaColaYRegistraLoMostrado) {
  // Taken from the front, so the first box gets No and the second Yes.
  s.answers << vb::No << vb::Yes;
  EXPECT_EQ(MsgBox(QStringLiteral("¿Confirma la baja de este registro?"), vb::YesNo + vb::Exclamation,
                   QStringLiteral("Atención!")),
            vb::No);
  EXPECT_EQ(MsgBox(QStringLiteral("Segundo"), vb::YesNo), vb::Yes);
  ASSERT_EQ(s.shown.size(), 2);
  EXPECT_EQ(s.shown[0].title, QStringLiteral("Atención!"));
  EXPECT_EQ(s.shown[0].text, QStringLiteral("¿Confirma la baja de este registro?"));
  // The whole style is recorded, icon included: 4 + 48 = 52.
  EXPECT_EQ(s.shown[0].style, vb::YesNo + vb::Exclamation);
  EXPECT_FALSE(s.shown[0].input);
  // Without a title the box carries the program's name.
  EXPECT_EQ(s.shown[1].title, QStringLiteral("Velmar"));
  EXPECT_EQ(s.LastText(), QStringLiteral("Segundo"));
}

// With the queue empty every style gets its default button, and never Retry.
TEST_F(ConServicio, SinRespuestaDaElBotonPorDefecto) {
  struct Caso {
    int estilo;
    int esperado;
  } casos[] = {
      {vb::OKOnly, vb::OK},
      {vb::OKCancel, vb::OK},
      {vb::OKCancel + vb::DefaultButton2, vb::Cancel},
      {vb::YesNo, vb::Yes},
      {vb::YesNo + vb::Exclamation + vb::DefaultButton2, vb::No},
      {vb::YesNoCancel + vb::DefaultButton3, vb::Cancel},
      {vb::AbortRetryIgnore + vb::Critical, vb::Abort},
      {vb::AbortRetryIgnore + vb::DefaultButton2, vb::Abort},
      {vb::AbortRetryIgnore + vb::DefaultButton3, vb::Ignore},
      {vb::RetryCancel, vb::Cancel},
      // A destructive question never confirms on Enter alone.
      {vb::YesNo + vb::Question + vb::Destructiva, vb::No},
      {vb::YesNoCancel + vb::Destructiva, vb::No},
      {vb::OKCancel + vb::Destructiva, vb::Cancel},
  };
  // DefaultButton3 on YesNoCancel picks the third button, Cancel. DefaultButton2 on
  // AbortRetryIgnore would be Retry by position, yet Abort is given, and RetryCancel gives Cancel.
  // With Retry as the default, a step that keeps failing would be repeated without end.
  for (const Caso& c : casos) {
    EXPECT_EQ(MsgBox(QStringLiteral("x"), c.estilo), c.esperado) << "estilo " << c.estilo;
  }
}

// The real box, as the user meets it: read once it is up, then answered by Enter
// (its default button).
TEST(CajaReal, LaPreguntaDestructivaEsperaElNoYSeCentraEnSuVentana) {
  DialogMessageService real;
  QWidget ventana;
  ventana.setWindowTitle(QStringLiteral("Pantalla"));
  ventana.resize(500, 400);
  ventana.show();
  struct Caso {
    int estilo;
    QString porDefecto;
    int respuesta;
  } casos[] = {
      {vb::YesNo | vb::Question | vb::Destructiva, QStringLiteral("&No"), vb::No},
      {vb::YesNo | vb::Question, QStringLiteral("&Sí"), vb::Yes},
      {vb::OKCancel | vb::Destructiva, QStringLiteral("&Cancelar"), vb::Cancel},
  };
  for (const Caso& c : casos) {
    QString porDefecto;
    QWidget* duena = nullptr;
    // Must be queued before MsgBox is called, because nothing after that call runs until the box
    // closes. The captured locals are still alive, since the timer fires during the call.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        // The test gets no pointer to the box, so it looks through the top-level windows and skips
        // others, such as ventana.
        if (!caja || !caja->isVisible()) continue;
        // Everything is read before the click, which closes the box.
        porDefecto = caja->defaultButton() ? caja->defaultButton()->text() : QString();
        duena = caja->parentWidget();
        caja->defaultButton()->click();
      }
    });
    EXPECT_EQ(real.MsgBox(QStringLiteral("¿Elimina el registro?"), c.estilo, QStringLiteral("Confirmación")),
              c.respuesta);
    EXPECT_EQ(porDefecto, c.porDefecto);
    // Owned by the program's window, so it opens centred on it, not anywhere on the screen.
    EXPECT_EQ(duena, &ventana);
  }
}

// A message box and an input box with a short text or prompt, under a title longer
// than it: each box is as wide as its title needs.
TEST(CajaReal, UnaCajaAngostaDejaLugarParaSuTituloEntero) {
  DialogMessageService real;
  // Each case carries its own way of opening, so that one loop covers both the message box and the
  // input box.
  const struct {
    QString titulo;
    std::function<void(const QString&)> abrir;
  } casos[] = {
      {QStringLiteral("Aviso al Operador del Sistema Contable"),
       [&](const QString& t) { EXPECT_EQ(real.MsgBox(QStringLiteral("Cuenta Inexistente"), vb::Exclamation, t), vb::OK); }},
      {QStringLiteral("Velmar - Proyectado"),
       [&](const QString& t) { real.InputBox(QStringLiteral("Ingrese el Nombre del Grupo"), t, QString()); }},
  };
  for (const auto& c : casos) {
    // The title is measured in bold, which takes more room than the plain font in most typefaces.
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const int anchoTitulo = QFontMetrics(negrita).horizontalAdvance(c.titulo);
    int ancho = 0;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        // The wider QDialog type is used because the input box need not be a QMessageBox; accept()
        // closes either.
        auto* caja = qobject_cast<QDialog*>(w);
        if (!caja || !caja->isVisible()) continue;
        ancho = caja->width();
        caja->accept();
      }
    });
    c.abrir(c.titulo);
    // The title, plus the title bar's icon and buttons beside it.
    EXPECT_GE(ancho, DialogMessageService::AnchoParaTitulo(c.titulo)) << c.titulo.toStdString();
    // Keeps the check above from passing on too small a figure: the helper has to leave over 100
    // pixels beside the text.
    EXPECT_GT(DialogMessageService::AnchoParaTitulo(c.titulo), anchoTitulo + 100);
  }
}

TEST(CajaReal, SiYNoRespondenAAltYSuLetra) {
  DialogMessageService real;
  const struct {
    Qt::Key tecla;
    int respuesta;
  } casos[] = {{Qt::Key_S, vb::Yes}, {Qt::Key_N, vb::No}};
  for (const auto& c : casos) {
    QStringList botones;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->isVisible()) continue;
        for (QAbstractButton* b : caja->buttons()) botones << b->text();
        // Shortcuts work only in the active window, so the box is activated before the key is
        // sent.
        QApplication::setActiveWindow(caja);
        // The ampersand in each label sets its letter: Alt+S presses "&Sí" and Alt+N presses
        // "&No".
        QTest::keyClick(caja, c.tecla, Qt::AltModifier);
      }
    });
    EXPECT_EQ(real.MsgBox(QStringLiteral("¿Sigue?"), vb::YesNo | vb::Question, QStringLiteral("Confirmación")),
              c.respuesta);
    EXPECT_EQ(botones, (QStringList{QStringLiteral("&Sí"), QStringLiteral("&No")}));
  }
}

// The user typing into the screen when an error box comes up does not answer it with
// his next word: a button's letter alone answers nothing, Alt and the letter does.
TEST(CajaReal, UnaLetraSolaNoRespondeLaCaja) {
  DialogMessageService real;
  // Starts false, so the test also fails if the timer finds no box.
  bool abiertaTrasTeclear = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caja = qobject_cast<QMessageBox*>(w);
      if (!caja || !caja->isVisible()) continue;
      QApplication::setActiveWindow(caja);
      // A is among these keys on purpose, since with Alt it answers the box further down. The keys
      // go to the widget with the focus, as real typing would, or to the box if there is none.
      for (Qt::Key tecla : {Qt::Key_R, Qt::Key_O, Qt::Key_A, Qt::Key_S, Qt::Key_1})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, tecla);
      QApplication::processEvents();
      // A letter that had answered the box would have closed it by now.
      abiertaTrasTeclear = caja->isVisible();
      // This press gives the Abort expected below, and it also lets the blocked call return.
      QTest::keyClick(caja, Qt::Key_A, Qt::AltModifier);
    }
  });
  EXPECT_EQ(real.MsgBox(QStringLiteral("Error 5: rechazado"), vb::CajaError, QStringLiteral("Error")),
            vb::Abort);
  EXPECT_TRUE(abiertaTrasTeclear);
}

TEST(CajaReal, UnaLineaDelTextoNoSeCortaALaMitad) {
  DialogMessageService real;
  // Lines are parted by a lone carriage return, and the box must break the text there.
  const QString cr = QStringLiteral("\r");
  // Kept apart from the full text so that its width can be measured alone.
  const QString larga =
      QStringLiteral("Antes de realizar este proceso es recomendable realizar una copia de resguardo de la");
  const QString texto = QStringLiteral("Se eliminarán físicamente los registros correspondientes al ejercicio "
                                       "seleccionado.") +
                        cr + cr + larga + cr +
                        QStringLiteral("                 base de datos y Emitir los listados correspondientes.    "
                                       "          ");
  int ancho = 0, necesario = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caja = qobject_cast<QMessageBox*>(w);
      if (!caja || !caja->isVisible()) continue;
      // The name QMessageBox gives the label that shows its text.
      auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      // The contents rectangle leaves out the label's frame and margins, where no text is drawn.
      ancho = etiqueta->contentsRect().width();
      necesario = etiqueta->fontMetrics().horizontalAdvance(larga);
      caja->defaultButton()->click();
    }
  });
  real.MsgBox(texto, vb::YesNo | vb::Information, QStringLiteral("Aviso al operador"));
  // Both widths start at 0, and without this check a box that was not found would pass as 0 >= 0.
  EXPECT_GT(necesario, 0);
  EXPECT_GE(ancho, necesario);
}

// A line wider than any box wraps between its words and stays inside the box.
TEST(CajaReal, UnaLineaMasAnchaQueLaCajaSeParteDentroDeElla) {
  DialogMessageService real;
  const QString texto = QStringLiteral(
      "ATENCION: para poder ingresar publicaciones el ejercicio debe tener realiza la cancelación de cuentas de "
      "resultados y el correspondiente cierre del ejercicio. ATENCION: para poder ingresar publicaciones el "
      "ejercicio debe tener realiza la cancelación de cuentas de resultados y el correspondiente cierre.");
  QRect etiquetaEnCaja, interior;
  int alto = 0, necesario = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caja = qobject_cast<QMessageBox*>(w);
      if (!caja || !caja->isVisible()) continue;
      auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      // The label's corner is moved into the box's coordinates so that the two rectangles can be
      // compared.
      etiquetaEnCaja = QRect(etiqueta->mapTo(caja, QPoint(0, 0)), etiqueta->size());
      interior = caja->rect();
      alto = etiqueta->height();
      // The height the wrapped text needs at the width the label really has; a lower label would
      // cut off its last lines.
      necesario = etiqueta->heightForWidth(etiqueta->width());
      caja->defaultButton()->click();
    }
  });
  real.MsgBox(texto, vb::Critical, QStringLiteral("Aviso al operador!!!"));
  // An empty rectangle means the timer found no box, and the checks below would then mean nothing.
  ASSERT_FALSE(interior.isEmpty());
  EXPECT_TRUE(interior.contains(etiquetaEnCaja)) << etiquetaEnCaja.right() << " > " << interior.right();
  EXPECT_GE(alto, necesario);
}

TEST(CajaReal, ElTextoDelMotorQuedaBajoDetalles) {
  DialogMessageService real;
  QString texto, detalles;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caja = qobject_cast<QMessageBox*>(w);
      if (!caja || !caja->isVisible()) continue;
      // The two texts are read apart: the driver's message must be in the details and must not be
      // joined to the main text.
      texto = caja->text();
      detalles = caja->detailedText();
      caja->defaultButton()->click();
    }
  });
  EXPECT_EQ(real.MsgBoxDetalles(QStringLiteral("No se encontró el servidor."),
                                QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"), vb::Critical,
                                QStringLiteral("Control de Acceso")),
            vb::OK);
  EXPECT_EQ(texto, QStringLiteral("No se encontró el servidor."));
  EXPECT_EQ(detalles, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"));

  // The scripted service keeps them apart too, for screens' tests to read.
  ScriptedMessageService s;
  // The free function reaches s only while it is installed. The service is taken out again before
  // s goes out of scope, so no pointer to a dead local is left behind.
  SetMessageService(&s);
  MsgBoxDetalles(QStringLiteral("Falló"), QStringLiteral("crudo"), vb::Critical);
  SetMessageService(nullptr);
  ASSERT_EQ(s.shown.size(), 1);
  EXPECT_EQ(s.shown[0].text, QStringLiteral("Falló"));
  EXPECT_EQ(s.shown[0].detalles, QStringLiteral("crudo"));
}

TEST_F(ConServicio, InputBoxDaLoGuionadoOElTextoPropuesto) {
  // Only one input is queued. The first call uses it and ignores its proposed "x"; the second
  // finds the queue empty and returns its own proposed text.
  s.inputs << QStringLiteral("escrito");
  EXPECT_EQ(InputBox(QStringLiteral("Nombre:"), QStringLiteral("Pedido"), QStringLiteral("x")),
            QStringLiteral("escrito"));
  EXPECT_EQ(InputBox(QStringLiteral("Otro:"), QString(), QStringLiteral("propuesto")),
            QStringLiteral("propuesto"));
  ASSERT_EQ(s.shown.size(), 2);
  EXPECT_TRUE(s.shown[0].input);
  EXPECT_EQ(s.shown[0].text, QStringLiteral("Nombre:"));
  EXPECT_EQ(s.shown[0].title, QStringLiteral("Pedido"));
}

// --- The error contract ----------------------------------------------------------------

// A procedure of three steps; step 2 fails the first `fallos` times it runs. The
// answers of the error box come from the script; the trace says which steps ran.
struct CasoContrato {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* nombre;
  int fallos;
  QList<int> respuestas;
  // "2" is noted at each attempt of the second step, "2ok" only when an attempt gets to its end.
  QStringList traza;
  bool abandonado;
  // One box is expected for each failure.
  int cajas;
};

// Nothing is shared between cases; each run builds its own service and procedure from its
// parameter.
class Contrato : public ::testing::TestWithParam<CasoContrato> {};

TEST_P(Contrato, LaRespuestaDecideElPasoSiguiente) {
  const CasoContrato& c = GetParam();
  ScriptedMessageService s;
  for (int r : c.respuestas) s.answers << r;
  SetMessageService(&s);
  QStringList traza;
  // Lives outside the step, because a retry runs the same lambda again. With one failure and
  // Retry, the first run throws, the second finds 0 left, and the trace is 1, 2, 2, 2ok, 3.
  int fallosPendientes = c.fallos;
  Procedimiento p(QStringLiteral("Cargar_Datos"));
  p.Paso([&] { traza << QStringLiteral("1"); });
  p.Paso([&] {
    traza << QStringLiteral("2");
    if (fallosPendientes > 0) {
      --fallosPendientes;
      throw VbError(3021, QStringLiteral("No hay registro actual"));
    }
    traza << QStringLiteral("2ok");
  });
  // Called without looking at the outcome of step 2: Paso itself skips the step once the procedure
  // has been abandoned.
  p.Paso([&] { traza << QStringLiteral("3"); });
  SetMessageService(nullptr);

  EXPECT_EQ(traza, c.traza);
  EXPECT_EQ(p.Abandonado(), c.abandonado);
  // Stays true after a retry that succeeds, so it tells that an error happened and not that the
  // work failed.
  EXPECT_EQ(p.HuboError(), c.fallos > 0);
  ASSERT_EQ(s.shown.size(), c.cajas);
  // The text must name the routine, the error number and its description, so that the user can
  // report all three.
  for (const auto& caja : s.shown) {
    EXPECT_TRUE(caja.text.contains(QStringLiteral("Cargar_Datos"))) << caja.text.toStdString();
    EXPECT_TRUE(caja.text.contains(QStringLiteral("3021"))) << caja.text.toStdString();
    EXPECT_TRUE(caja.text.contains(QStringLiteral("No hay registro actual")));
    // The lowest three bits hold the button set; the mask drops the icon and the default button.
    EXPECT_EQ(caja.style & 7, vb::AbortRetryIgnore);
  }
}

// Only Retry and Ignore carry on. Cancel is not on an Abort, Retry, Ignore box, yet it abandons
// like Abort. With no scripted answer the service gives its default for that box, which is Abort
// too.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, Contrato,
    ::testing::Values(
        CasoContrato{"SinError", 0, {}, {"1", "2", "2ok", "3"}, false, 0},
        CasoContrato{"ReintentarRepiteElPaso", 1, {vb::Retry}, {"1", "2", "2", "2ok", "3"}, false, 1},
        CasoContrato{"ReintentarDosVeces", 2, {vb::Retry, vb::Retry},
                     {"1", "2", "2", "2", "2ok", "3"}, false, 2},
        CasoContrato{"OmitirSigueConElSiguiente", 1, {vb::Ignore}, {"1", "2", "3"}, false, 1},
        CasoContrato{"AnularAbandona", 1, {vb::Abort}, {"1", "2"}, true, 1},
        CasoContrato{"OtraRespuestaAbandona", 1, {vb::Cancel}, {"1", "2"}, true, 1},
        CasoContrato{"SinRespuestaGuionadaAbandona", 1, {}, {"1", "2"}, true, 1},
        CasoContrato{"ReintentarYLuegoAbandonar", 2, {vb::Retry, vb::Abort}, {"1", "2", "2"}, true, 2}),
    [](const ::testing::TestParamInfo<CasoContrato>& info) { return std::string(info.param.nombre); });

TEST(Procedimiento, ValorDaElResultadoOElValorDeRespaldo) {
  // One answer is enough, because the handler is asked only when a step fails and the first Valor
  // succeeds.
  int respuestas[] = {vb::Ignore};
  int i = 0;
  // A handler passed to the constructor takes the place of the error box, so no message service is
  // needed.
  Procedimiento p(QStringLiteral("Calcular"), [&](const VbError&, const QString&) { return respuestas[i++]; });
  EXPECT_EQ(p.Valor<int>([] { return 7; }, -1), 7);
  // Ignore makes Valor return the fallback, -1, and the procedure goes on.
  EXPECT_EQ(p.Valor<int>([]() -> int { throw VbError(11, QStringLiteral("División por cero")); }, -1), -1);
  EXPECT_FALSE(p.Abandonado());
  // The last error can still be read after it was ignored.
  EXPECT_EQ(p.UltimoError().Number(), 11);
}

TEST(Procedimiento, UnaExcepcionCualquieraLlegaComoErrorDelRuntime) {
  QString rutinaVista;
  long numero = 0;
  // The handler gets the error already converted, together with the routine's name.
  Procedimiento p(QStringLiteral("Grabar"), [&](const VbError& e, const QString& r) {
    rutinaVista = r;
    numero = e.Number();
    return vb::Abort;
  });
  // Not a VbError: Paso catches it and hands it on under the number VbErr::Internal.
  p.Paso([] { throw std::runtime_error("fallo"); });
  EXPECT_TRUE(p.Abandonado());
  EXPECT_EQ(rutinaVista, QStringLiteral("Grabar"));
  EXPECT_EQ(numero, VbErr::Internal);
  // Once left, no later step runs.
  bool corrio = false;
  // A skipped step returns false, and its body does not run.
  EXPECT_FALSE(p.Paso([&] { corrio = true; }));
  EXPECT_FALSE(corrio);
}

}  // namespace
