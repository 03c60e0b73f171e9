// Test kind: screen
// The splash and about screens: the version line, the gradient, closing the splash
// by a click or a key, and the system-information button.
#include "support/AppFixture.h"

#include "app/pantallas/FrmKT_About.h"
#include "app/pantallas/Frm_Splash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QTest>

namespace {

// Drives both screens as real widgets: some cases build them directly, others go through
// Instancia(), the shared instance whose presence Cargado() reports. After a close, the cases pump
// pending deletions through Liberar() before they load a fresh one. The system-information case
// steers the button through an environment variable and an INI file in the fixture's folder, then
// reads the outcome from the boxes recorded in mensajes_.
class Frm_SplashTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    qunsetenv("VELMAR_INFO_SISTEMA");
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("VELMAR_INFO_SISTEMA");
  }
  // Qt holds a deleteLater() until control returns to an event loop, which a test body does not do
  // by itself. Asking for DeferredDelete by name delivers it at once, and the null receiver covers
  // every object.
  static void Liberar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Frm_SplashTest, LaVersionSaleDeProductVersion) {
  // gVersion is set before the screens are built, so they can read it while loading. An empty
  // version still leaves the label as "Versión " with its trailing blank.
  for (const QString version : {"", "3.2.1"}) {
    KTStuffContable::gVersion = version;
    Frm_Splash splash;
    FrmKT_About about;
    EXPECT_EQ(splash.lblVersion->text(), "Versión " + version);
    EXPECT_EQ(about.lblVersion->text(), "Versión " + version);
  }
  FrmKT_About about;
  EXPECT_EQ(about.windowTitle(), "Acerca de Ivra Gestión Contable");
  EXPECT_EQ(about.cmdSysInfo->text(), "&Información...");
}

TEST_F(Frm_SplashTest, ElFondoEsUnDegradadoDeRosaAAzul) {
  Frm_Splash* splash = Frm_Splash::Instancia();
  const QBrush fondo = splash->palette().brush(QPalette::Window);
  ASSERT_NE(fondo.gradient(), nullptr);
  const auto paradas = fondo.gradient()->stops();
  ASSERT_EQ(paradas.size(), 2);
  EXPECT_EQ(paradas.first().second, QColor(255, 240, 240));
  EXPECT_EQ(paradas.last().second, QColor(0, 0, 255));
  const auto* lineal = static_cast<const QLinearGradient*>(fondo.gradient());
  EXPECT_EQ(lineal->start(), QPointF(0, 0));  // top to bottom
  EXPECT_EQ(lineal->finalStop(), QPointF(0, 1));
}

TEST_F(Frm_SplashTest, UnClicOUnaTeclaCierranElSplash) {
  for (int modo = 0; modo < 2; ++modo) {
    Frm_Splash* splash = Frm_Splash::Instancia();
    splash->show();
    ASSERT_TRUE(Frm_Splash::Cargado());
    if (modo == 0)
      QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(20, 100));
    else
      QTest::keyClick(splash, Qt::Key_A);
    // The shared instance is forgotten at the close itself, before any deletion is pumped. The old
    // pointer must therefore be read before Liberar(), which may free it.
    EXPECT_FALSE(Frm_Splash::Cargado()) << modo;
    EXPECT_TRUE(splash->isHidden());
    Liberar();
  }
  // The next use loads it afresh.
  EXPECT_NE(Frm_Splash::Instancia(), nullptr);
  EXPECT_TRUE(Frm_Splash::Cargado());
  Frm_Splash::Descargar();
  EXPECT_FALSE(Frm_Splash::Cargado());
}

TEST_F(Frm_SplashTest, AceptarCierraYLiberaElAcercaDe) {
  FrmKT_About* about = FrmKT_About::Instancia();
  about->show();
  QTest::mouseClick(about->cmdOK, Qt::LeftButton);
  Liberar();
  EXPECT_FALSE(FrmKT_About::Cargado());
  about = FrmKT_About::Instancia();
  about->show();
  QTest::keyClick(about, Qt::Key_Escape);
  Liberar();
  EXPECT_FALSE(FrmKT_About::Cargado());
}

TEST_F(Frm_SplashTest, InformacionDelSistemaSinProgramaConfiguradoAvisa) {
  const QString sinPrograma = "La información del sistema no está disponible en este momento";
  // The outcome depends on whether the program starts, not on which source named it. "true uno
  // dos" shows that arguments may follow the program's name, and the last row that the INI's
  // section and key ignore letter case and blanks around the equals sign.
  const struct {
    const char* entorno;   // nullptr: not set
    const char* ini;       // nullptr: no KT000p.INI
    bool arranca;
  } casos[] = {
      {nullptr, nullptr, false},
      {"/no/existe/msinfo", nullptr, false},
      {nullptr, "[Programas]\nInformacionSistema=/no/existe/otro --x\n", false},
      {"true uno dos", nullptr, true},
      {nullptr, "[programas]\ninformacionsistema = true\n", true},
  };
  for (const auto& c : casos) {
    mensajes_.shown.clear();
    // Both sources are reset for each row, so a setting from the row before cannot decide this
    // one.
    if (c.entorno) qputenv("VELMAR_INFO_SISTEMA", c.entorno); else qunsetenv("VELMAR_INFO_SISTEMA");
    QFile::remove(carpeta_ + "KT000p.INI");
    if (c.ini) {
      QFile ini(carpeta_ + "KT000p.INI");
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(c.ini);
    }
    FrmKT_About about;
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    if (c.arranca) {
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << (c.entorno ? c.entorno : c.ini);
    } else {
      ASSERT_EQ(mensajes_.shown.size(), 1);
      EXPECT_EQ(mensajes_.shown[0].text, sinPrograma);
      EXPECT_EQ(mensajes_.shown[0].style, vb::OKOnly);
    }
  }
}

}  // namespace
