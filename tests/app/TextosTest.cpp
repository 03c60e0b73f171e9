// Test kind: screen
// Command-line items, text flags, date patterns and the upper-case key filter.
#include "app/pantallas/FiltroMayusculas.h"
#include "platform/util/Mensajes.h"
#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace KTStuffContable;

namespace {

// Checks the small text rules of the program: reading "@key=value;" items, turning a text into a
// flag, date patterns, upper-case typing and the hiding of passwords. Most tests compare tables of
// inputs with exact results. The tests of the upper-case rule switch gSoloMayusculas, a global
// that MayusculaTecla and the filter on a text box consult at the time of the key. The
// control-character test also installs its own message service and must detach it before
// returning.
struct CasoParametro {
  const char* linea;
  const char* clave;
  const char* esperado;
};

// The form a sibling program receives, as this program writes it.
const char* const kLineaHermano =
    " ; @server=SRV\\INST; @dbname=CONTA; @usuario=juan; @Password=cla=ve 1; "
    "@ParametroAdicional=7; ivra@ ;";

class ValorParametroTest : public ::testing::TestWithParam<CasoParametro> {};

TEST_P(ValorParametroTest, LeeElValorDelItem) {
  const CasoParametro& c = GetParam();
  EXPECT_EQ(ValorParametro(QString::fromUtf8(c.linea), QString::fromUtf8(c.clave)),
            QString::fromUtf8(c.esperado))
      << c.linea << " / " << c.clave;
}

// Keys are compared without regard to letter case, so "@MENU=FrmVelmar;" answers "@Menu" even with
// other words before it. A key that is not found gives an empty text, the same result as an item
// that lacks its ";".
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorParametroTest,
    ::testing::Values(
        CasoParametro{"@Server=SRV;@DbName=CONTA;@Usuario=U1;@Password=p;", "@Server", "SRV"},
        CasoParametro{"@Server=SRV;@DbName=CONTA;@Usuario=U1;@Password=p;", "@dbname", "CONTA"},
        CasoParametro{kLineaHermano, "@Server", "SRV\\INST"},
        CasoParametro{kLineaHermano, "@DbName", "CONTA"},
        CasoParametro{kLineaHermano, "@Usuario", "juan"},
        // The "=" after the key goes; one inside the password stays, and so do the
        // blanks inside it.
        CasoParametro{kLineaHermano, "@Password", "cla=ve 1"},
        CasoParametro{kLineaHermano, "@ParametroAdicional", "7"},
        CasoParametro{"@Password==abc=;", "@Password", "=abc="},
        // Blanks around the "=" and before the ";" do not matter.
        CasoParametro{"@Usuario =  pepe   ;", "@Usuario", "pepe"},
        // "@Usuario" never matches the start of "@UsuarioLogeado".
        CasoParametro{"@UsuarioLogeado=ana;@Usuario=pepe;", "@Usuario", "pepe"},
        CasoParametro{"@UsuarioLogeado=ana;@Usuario=pepe;", "@UsuarioLogeado", "ana"},
        CasoParametro{"@UsuarioLogeado=ana;", "@Usuario", ""},
        // A last item without ";" gives nothing.
        CasoParametro{"@Server=SRV;@Caja=3", "@Caja", ""},
        CasoParametro{"", "@Server", ""},
        CasoParametro{"otra cosa @MENU=FrmVelmar; mas", "@Menu", "FrmVelmar"}));

TEST(TextoABooleano, TablaDeCasos) {
  // Only "0" and the two words for false, whatever their case, give false. Nothing is trimmed, so
  // " 0" counts as true, and so does an empty text.
  const struct {
    const char* texto;
    bool esperado;
  } casos[] = {{"falso", false}, {"False", false}, {"FALSE", false}, {"0", false},
               {"No", true},     {"", true},       {" 0", true},    {"SI", true},
               {"Verdadero", true}};
  for (const auto& c : casos)
    EXPECT_EQ(TextoABooleano(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(FormatoFechaHora, EscribeDiaMesAnioYHora) {
  EXPECT_EQ(FormatoFecha(), "dd/mm/yy");
  EXPECT_EQ(FormatoHora(), "hh:mm");
  EXPECT_EQ(FormatoFechaHora(), "dd/mm/yy hh:mm");
  const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 31));
  // The pattern "mm" is the month in the date part and the minutes after the hour: 5 March 2024 at
  // 14:07:31 gives 05/03/24 14:07, with the seconds dropped.
  EXPECT_EQ(vbrt::Format(momento, FormatoFechaHora()), "05/03/24 14:07");
  EXPECT_EQ(vbrt::Format(momento, FormatoFecha() + " " + FormatoHora()), "05/03/24 14:07");
}

TEST(MayusculaTecla, SoloConLaConfiguracionQueLoPide) {
  // MayusculaTecla works on signed 16-bit key codes, so the character is cast to that type on the
  // way in and back through the unsigned one on the way out.
  auto tecla = [](QChar c) {
    return QChar(static_cast<char16_t>(
        static_cast<std::uint16_t>(LBM_Common::MayusculaTecla(static_cast<std::int16_t>(c.unicode())))));
  };
  EXPECT_EQ(tecla(u'a'), QChar(u'a'));
  EXPECT_EQ(tecla(u'ñ'), QChar(u'ñ'));
  gSoloMayusculas = true;
  // Besides a to z only ñ is raised; accented vowels and ü pass as typed.
  const struct {
    char16_t entrada, salida;
  } casos[] = {{u'a', u'A'}, {u'z', u'Z'}, {u'ñ', u'Ñ'}, {u'Ñ', u'Ñ'}, {u'7', u'7'},
               {u'.', u'.'}, {u'á', u'á'}, {u'-', u'-'}, {u' ', u' '}, {u'ü', u'ü'}};
  for (const auto& c : casos) EXPECT_EQ(tecla(QChar(c.entrada)), QChar(c.salida)) << int(c.entrada);
}

TEST(FiltroMayusculas, LaCajaRecibeLaMayuscula) {
  QLineEdit caja;
  FiltroMayusculas::Instalar(&caja);
  QTest::keyClicks(&caja, "ab1.");
  EXPECT_EQ(caja.text(), "ab1.");

  // The filter is already installed at this point, so the change of flag has to take effect
  // without installing it again.
  gSoloMayusculas = true;
  caja.clear();
  QTest::keyClicks(&caja, "ab-1.x");
  // ñ and é are sent as event text without a known key code, so the filter has to work from the
  // text of the event.
  QTest::sendKeyEvent(QTest::Click, &caja, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, &caja, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
  EXPECT_EQ(caja.text(), QStringLiteral("AB-1.XÑé"));
}

// A paste that brings a control character is undone with one message; typed keys
// and pastes without one go in as before.
TEST(FiltroMayusculas, UnCaracterDeControlNoEntraEnLaCaja) {
  ScriptedMessageService mensajes;
  SetMessageService(&mensajes);
  gSoloMayusculas = false;
  QLineEdit caja;
  FiltroMayusculas::Instalar(&caja);
  QTest::keyClicks(&caja, "caja");
  // The list covers both control ranges: codes below 0x20, 0x7F, and 0x85 from the range above it.
  for (const QChar control : {QChar(0), QChar(0x1B), QChar(u'\n'), QChar(0x7F), QChar(0x85)}) {
    SCOPED_TRACE(int(control.unicode()));
    mensajes.shown.clear();
    caja.setCursorPosition(2);
    // The control character stands between two ordinary letters to show that the whole paste is
    // undone, "x" and "y" included, and that the caret returns to position 2.
    caja.insert(QStringLiteral("x") + control + QStringLiteral("y"));
    EXPECT_EQ(caja.text(), "caja");
    EXPECT_EQ(caja.cursorPosition(), 2);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, FiltroMayusculas::TextoControl());
    EXPECT_EQ(mensajes.shown[0].title, "Aviso al operador...");
  }
  mensajes.shown.clear();
  // Moves the caret from position 2 to the end, so the accepted paste and the typed "z" follow
  // "caja".
  caja.end(false);
  caja.insert(QStringLiteral("ñ á"));
  QTest::keyClicks(&caja, "z");
  EXPECT_EQ(caja.text(), QStringLiteral("cajañ áz"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // The service is a local object, so the pointer to it is withdrawn before it goes out of scope.
  SetMessageService(nullptr);
}

TEST(OcultarClaves, NingunaClaveQuedaALaVista) {
  // The mask is four asterisks whatever the length of the password, and the rest of the text keeps
  // its blanks and letter case.
  EXPECT_EQ(OcultarClaves("DSN=CONTA; UID=sa; PWD=secreto"), "DSN=CONTA; UID=sa; PWD=****");
  EXPECT_EQ(OcultarClaves("Server=x;Pwd=abc;Database =y"), "Server=x;Pwd=****;Database =y");
  EXPECT_EQ(OcultarClaves("@Password=x y; @ParametroAdicional=1;"),
            "@Password=****; @ParametroAdicional=1;");
  EXPECT_EQ(OcultarClaves("sin claves"), "sin claves");
  // A value between braces may hold ";": all of it is hidden.
  EXPECT_EQ(OcultarClaves("UId=u;Pwd={a;b}}c};Database =x"), "UId=u;Pwd=****;Database =x");
}

}  // namespace
