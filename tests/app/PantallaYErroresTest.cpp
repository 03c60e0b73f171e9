// Test kind: screen
// Skin, per-screen set-up and the error reporter with its TVERR.LOG line.
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "app/LBM_Common.h"
#include "app/pantallas/SkinFramework.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/Mensajes.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Entorno.h"
#include "support/VariableDeEntorno.h"

#include <memory>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

using namespace KTStuffContable;

namespace {

// Drives the skin choice, the set-up of a screen and the error reporter, and reads back what they
// leave in widgets, globals and files. One fixture points the program folder and the INI search at
// a temporary directory, where tests write settings and style sheets before calling the code. The
// other redirects TEMP, so that TVERR.LOG can be read there line by line. Both install a scripted
// message service: answers must be queued before the call that shows the box, and the boxes shown
// are inspected afterwards. gEstiloSkin and gBarrasPlanas are shared globals, the first written by
// AplicarSkin and the second set by the tests.
void Escribir(const QString& ruta, const QByteArray& contenido) {
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contenido);
}

class CarpetaProgramaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The closing slash matters, because the tests build paths by plain concatenation, as in
    // carpeta_ + "KT000PR.INI".
    carpeta_ = dir_.path() + "/";
    SetCarpetaPrograma(carpeta_);
    ArchivosIni::SetCarpetas({carpeta_});
    SetMessageService(&mensajes_);
  }
  // The section belongs to one user: the upper-cased user name followed by "Styles" in its own
  // letter case, so user ana reads [ANAStyles].
  QString SeccionSkin() const { return Entorno::UsuarioWindows().toUpper() + "Styles"; }

  QTemporaryDir dir_;
  QString carpeta_;
  ScriptedMessageService mensajes_;
};

using SkinTest = CarpetaProgramaTest;

TEST_F(SkinTest, NumeroDeEstiloElegidoEnKt000prIni) {
  // A missing section means style 1. Number 9 is kept as it stands but resolves to the Office2007
  // file, and so does "azul", which is not a number and reads as 0.
  const struct {
    const char* valor;  // nullptr: no section for the user
    int estilo;
    const char* archivo;
    const char* ajustes;
  } casos[] = {{nullptr, 1, "Styles/Vista.cjstyles", ""},
               {"2", 2, "Styles/WinXP.Luna.cjstyles", ""},
               {"3", 3, "Styles/WinXP.Royale.cjstyles", ""},
               {"4", 4, "Styles/iTunes", "Normalitunes.ini"},
               {"9", 9, "Styles/Office2007.cjstyles", ""},
               {"azul", 0, "Styles/Office2007.cjstyles", ""}};
  for (const auto& c : casos) {
    // Removes the settings left by the previous case, so that a null valor really runs without a
    // section.
    QFile::remove(carpeta_ + "KT000PR.INI");
    if (c.valor)
      Escribir(carpeta_ + "KT000PR.INI",  // the name in another letter case is still found
               "[" + SeccionSkin().toUtf8() + "]\nStyles=" + QByteArray(c.valor) + "\n");
    QWidget pantalla;
    AplicarSkin(&pantalla);
    EXPECT_EQ(gEstiloSkin, c.estilo) << (c.valor ? c.valor : "(none)");
    EXPECT_EQ(SkinDeEstilo(gEstiloSkin).Archivo, QString::fromUtf8(c.archivo));
    EXPECT_EQ(SkinDeEstilo(gEstiloSkin).Ajustes, QString::fromUtf8(c.ajustes));
    auto* control = pantalla.findChild<SkinFramework*>("SkinFramework1");
    ASSERT_NE(control, nullptr);
    // Only the lowest option bit is checked; the mask leaves the other bits free to change.
    EXPECT_EQ(control->ApplyOptions() & 1, 1);
    EXPECT_FALSE(pantalla.styleSheet().isEmpty());
  }
}

TEST_F(SkinTest, HojaDeEstiloJuntoAlSkinYArchivoRotoQueNoDetieneLaCarga) {
  const QByteArray hoja = "QWidget { background-color: #123456; }\n";
  Escribir(carpeta_ + "Styles/Vista.qss", hoja);
  QWidget pantalla;
  AplicarSkin(&pantalla);  // no settings file: style 1
  EXPECT_EQ(pantalla.styleSheet(), QString::fromUtf8(hoja));

  // A binary file in place of the sheet: the program's own sheet is used instead.
  Escribir(carpeta_ + "Styles/Vista.qss", QByteArray("\x00\xff\xfe binario", 11));
  // The length 11 is given for the broken sheet (3 binary bytes and the 8 of " binario") because a
  // plain C string would end at its leading zero byte.
  QWidget otra;
  AplicarSkin(&otra);
  EXPECT_EQ(otra.styleSheet(), SkinFramework::BuiltInSheet("Styles/Vista.cjstyles"));

  // The iTunes folder with its settings file.
  Escribir(carpeta_ + "kt000pr.ini", "[" + SeccionSkin().toUtf8() + "]\nStyles=4\n");
  // For the iTunes skin the sheet is looked for inside the skin's folder, under the name of its
  // settings file with the extension qss.
  Escribir(carpeta_ + "Styles/iTunes/Normalitunes.qss", "QLabel { color: red; }");
  QWidget tercera;
  AplicarSkin(&tercera);
  EXPECT_EQ(tercera.styleSheet(), "QLabel { color: red; }");
}

TEST_F(CarpetaProgramaTest, PrepararFormularioPoneLaBarraPlanaSegunKt000pIni) {
  for (bool plana : {true, false}) {
    gBarrasPlanas = plana;
    QWidget pantalla;
    auto* barra = new UtilTav(&pantalla);
    barra->setObjectName("UtilTav1");
    // Starts from the opposite value, so the check passes only if PrepararFormulario really
    // changed the bar.
    barra->SetStyleBar(!plana);
    PrepararFormulario(&pantalla);
    EXPECT_EQ(barra->StyleBar(), plana);
  }
  // The menu frame gets neither the adjustment nor the toolbar style.
  gBarrasPlanas = true;
  QWidget marco;
  // This object name is what sets the frame apart from the screens above: with the same flag and
  // the same bar, an ordinary screen would end with StyleBar true.
  marco.setObjectName("frmmdi");
  auto* barraMarco = new UtilTav(&marco);
  barraMarco->setObjectName("UtilTav1");
  barraMarco->SetStyleBar(false);
  PrepararFormulario(&marco);
  EXPECT_FALSE(barraMarco->StyleBar());
  // A screen without toolbar is set up without a message.
  QWidget sinBarra;
  PrepararFormulario(&sinBarra);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

class ReportarErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    temp_ = std::make_unique<VariableDeEntorno>("TEMP", dir_.path().toLocal8Bit());
    SetMessageService(&mensajes_);
  }
  // Splits the log at CRLF and drops the empty piece after the last one, so "a\r\nb\r\n" gives two
  // lines. A missing file and an empty one both give an empty list, which is why the test for
  // error 0 checks separately that the file exists.
  QStringList Lineas() const {
    QFile f(dir_.path() + "/TVERR.LOG");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString texto = QString::fromUtf8(f.readAll());
    QStringList lineas = texto.split("\r\n");
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
  }
  QTemporaryDir dir_;
  std::unique_ptr<VariableDeEntorno> temp_;
  ScriptedMessageService mensajes_;
};

TEST_F(ReportarErrorTest, UnaLineaPorErrorRespondido) {
  mensajes_.answers.enqueue(vb::Ignore);
  const int r = LBM_Common::ReportarError(VbError(3021, "  Sin registro actual  ", "ADODB"), 18, "Cfg");
  EXPECT_EQ(r, vb::Ignore);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  // The blanks around the error description are trimmed before it goes into the box and the log.
  EXPECT_EQ(mensajes_.shown[0].text, "Ha ocurrido el Siguiente Error (3021) Sin registro actual");
  EXPECT_EQ(mensajes_.shown[0].title, "ADODB - Cfg Aviso al operador!!! ");
  EXPECT_EQ(mensajes_.shown[0].style, vb::CajaError);
  const QStringList lineas = Lineas();
  ASSERT_EQ(lineas.size(), 1);
  // The time stamp is matched by its shape only, since its value depends on the clock. The source
  // "ADODB" appears in the box title but not in the log line.
  const QRegularExpression patron(
      "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: - Cfg Mensaje Ha ocurrido el Siguiente "
      "Error \\(3021\\) Sin registro actual Respondió : Ignorar$");
  EXPECT_TRUE(patron.match(lineas[0]).hasMatch()) << lineas[0].toStdString();

  // Own buttons, no routine name: two blanks between "Rutina:" and "Mensaje".
  mensajes_.answers.enqueue(vb::No);
  EXPECT_EQ(LBM_Common::ReportarError(VbError(-5, "x"), vb::YesNo), vb::No);
  // The second report is appended; the line written by the first one stays in the log.
  ASSERT_EQ(Lineas().size(), 2);
  EXPECT_TRUE(Lineas()[1].contains(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (-5) x Respondió : No"))
      << Lineas()[1].toStdString();
}

TEST_F(ReportarErrorTest, ErrorCeroNoMuestraNadaPeroCreaElArchivo) {
  EXPECT_EQ(LBM_Common::ReportarError(VbError(0, "nada")), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(QFile::exists(dir_.path() + "/TVERR.LOG"));
  EXPECT_TRUE(Lineas().isEmpty());
}

TEST_F(ReportarErrorTest, LaClaveNoLlegaAlLogNiALaPantalla) {
  mensajes_.answers.enqueue(vb::Abort);
  LBM_Common::ReportarError(VbError(5, "Fallo al abrir PROVIDER=SQLOLEDB;Server=s;UId=u;Pwd=MiClave9;"));
  ASSERT_EQ(mensajes_.shown.size(), 1);
  // The connection string arrives inside the error description, so the password has to be hidden
  // in both places: the text shown and the line written.
  EXPECT_FALSE(mensajes_.shown[0].text.contains("MiClave9"));
  ASSERT_EQ(Lineas().size(), 1);
  EXPECT_FALSE(Lineas()[0].contains("MiClave9"));
  EXPECT_TRUE(Lineas()[0].endsWith("Respondió : Abortar"));
}

TEST(PalabraRespuesta, TablaDeBotones) {
  EXPECT_EQ(LBM_Common::PalabraRespuesta(4), "Reintentar");
  EXPECT_EQ(LBM_Common::PalabraRespuesta(5), "Ignorar");
  EXPECT_EQ(LBM_Common::PalabraRespuesta(3), "Abortar");
  EXPECT_EQ(LBM_Common::PalabraRespuesta(2), "Cancelar");
  EXPECT_EQ(LBM_Common::PalabraRespuesta(6), QStringLiteral("Sí"));
  EXPECT_EQ(LBM_Common::PalabraRespuesta(7), "No");
  // A code without a word of its own gives an empty text, not an error.
  EXPECT_EQ(LBM_Common::PalabraRespuesta(1), "");
}

}  // namespace
