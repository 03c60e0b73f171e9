// Test kind: screen
// The toolbar control driven through its real buttons offscreen.
#include "platform/toolbar/UtilTav.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Drives one UtilTav through mouse clicks, shortcut keys, Alt letters and properties, and records
// each AccionBarra signal in a spy. A test acts on the bar and then calls Claves, which returns
// the keys raised since the last call and empties the spy, so consecutive checks do not see each
// other's signals. Buttons are found by object name, "btn" followed by the key. The spy is built
// on the bar, so the bar must stay declared before it.
struct Barra : ::testing::Test {
  Barra() : spy(&barra, &UtilTav::AccionBarra) { barra.show(); }
  QStringList Claves() {
    QStringList l;
    for (const auto& args : spy) l << args.at(0).toString();
    spy.clear();
    return l;
  }
  QToolButton* Boton(const QString& clave) {
    return barra.findChild<QToolButton*>(QStringLiteral("btn") + clave);
  }
  UtilTav barra;
  QSignalSpy spy;
};

TEST_F(Barra, CadaBotonDaSuClave) {
  const QStringList esperadas = {"NUEVO", "GRABAR", "CONSULTAR", "BORRAR",
                                 "PLANILLA", "REPORTE", "CANCELAR", "CERRAR"};
  EXPECT_EQ(UtilTav::Claves(), esperadas);
  for (const QString& clave : esperadas) {
    QToolButton* b = Boton(clave);
    ASSERT_NE(b, nullptr) << clave.toStdString();
    EXPECT_TRUE(b->isEnabled()) << "every button starts enabled: " << clave.toStdString();
    EXPECT_FALSE(b->text().isEmpty());
    QTest::mouseClick(b, Qt::LeftButton);
    // Comparing with a one-item list also proves that a click raises its signal once.
    EXPECT_EQ(Claves(), QStringList{clave});
  }
}

// Each property drives its own button, and only that one.
TEST_F(Barra, PropiedadesHabilitanSuBoton) {
  // Setter and getter are kept as member pointers, so one loop can run the same checks on each
  // property.
  struct Prop {
    void (UtilTav::*set)(bool);
    bool (UtilTav::*get)() const;
    const char* clave;
  } props[] = {
      {&UtilTav::SetHabilitaNuevo, &UtilTav::HabilitaNuevo, "NUEVO"},
      {&UtilTav::SetHabilitaGrabar, &UtilTav::HabilitaGrabar, "GRABAR"},
      {&UtilTav::SetHabilitaConsultar, &UtilTav::HabilitaConsultar, "CONSULTAR"},
      {&UtilTav::SetHabilitaBorrar, &UtilTav::HabilitaBorrar, "BORRAR"},
      {&UtilTav::SetHabilitaPlanilla, &UtilTav::HabilitaPlanilla, "PLANILLA"},
      {&UtilTav::SetHabilitaReporte, &UtilTav::HabilitaReporte, "REPORTE"},
      {&UtilTav::SetHabilitaCancelar, &UtilTav::HabilitaCancelar, "CANCELAR"},
      {&UtilTav::SetHabilitaCerrar, &UtilTav::HabilitaCerrar, "CERRAR"},
  };
  for (const Prop& p : props) {
    const QString clave = QLatin1String(p.clave);
    (barra.*p.set)(false);
    EXPECT_FALSE((barra.*p.get)());
    for (const QString& otra : UtilTav::Claves()) {
      // Holds only if the other buttons are enabled at this point, which is why each round ends by
      // switching its own button back on.
      EXPECT_EQ(Boton(otra)->isEnabled(), otra != clave) << p.clave << " / " << otra.toStdString();
    }
    // A disabled button raises nothing, by mouse or by its shortcut.
    QTest::mouseClick(Boton(clave), Qt::LeftButton);
    // The return value tells whether the key was taken; the empty spy on the next line shows that
    // neither the click nor the key raised a signal.
    EXPECT_FALSE(barra.ProcesarTecla(UtilTav::TeclaDe(clave)));
    EXPECT_TRUE(Claves().isEmpty()) << p.clave;
    (barra.*p.set)(true);
    EXPECT_TRUE((barra.*p.get)());
    EXPECT_TRUE(Boton(clave)->isEnabled());
  }
}

TEST_F(Barra, PropiedadesPorNombre) {
  // setProperty returns true only for a property declared on the class. A misspelt name would
  // become a dynamic property and return false.
  EXPECT_TRUE(barra.setProperty("HabilitaGrabar", false));
  EXPECT_FALSE(Boton(QStringLiteral("GRABAR"))->isEnabled());
  EXPECT_TRUE(barra.setProperty("StyleBar", true));
  EXPECT_TRUE(barra.StyleBar());
}

TEST_F(Barra, TeclasDeAtajo) {
  struct Caso {
    // Plain int, since the table mixes Qt key codes with the runtime's own numbers: 113 must act
    // as Qt::Key_F2 and 116 as Qt::Key_F5, while 13 is left alone.
    int tecla;
    const char* clave;  // nullptr: no action
  } casos[] = {
      {Qt::Key_F2, "NUEVO"},      {Qt::Key_F3, "CONSULTAR"}, {Qt::Key_F5, "GRABAR"},
      {Qt::Key_F6, "BORRAR"},     {Qt::Key_F7, "PLANILLA"},  {Qt::Key_F8, "REPORTE"},
      {Qt::Key_F9, "CANCELAR"},   {Qt::Key_F10, "CERRAR"},   {113, "NUEVO"},  // runtime F2
      {116, "GRABAR"},            {Qt::Key_Escape, nullptr}, {Qt::Key_Return, nullptr},
      {Qt::Key_Down, nullptr},    {Qt::Key_F4, nullptr},     {Qt::Key_F1, nullptr},
      {Qt::Key_A, nullptr},       {13, nullptr},
  };
  for (const Caso& c : casos) {
    const bool tomada = barra.ProcesarTecla(c.tecla);
    // Return value and signal have to agree: a key without an action gives false and an empty
    // list, so the caller can still handle it.
    EXPECT_EQ(tomada, c.clave != nullptr) << "tecla " << c.tecla;
    EXPECT_EQ(Claves(), c.clave ? QStringList{QLatin1String(c.clave)} : QStringList()) << "tecla " << c.tecla;
  }
}

// A handler that disables a button (as the screens do when their mode changes) sees
// its shortcut refused afterwards.
TEST_F(Barra, UnaClaveDeshabilitadaPorLaPantallaYaNoLlega) {
  // The slot runs directly inside ProcesarTecla, so NUEVO is already disabled when the first F2
  // call returns.
  QObject::connect(&barra, &UtilTav::AccionBarra, &barra, [this](const QString& clave) {
    if (clave == QLatin1String("NUEVO")) {
      barra.SetHabilitaNuevo(false);
      barra.SetHabilitaGrabar(true);
    }
  });
  // GRABAR starts disabled, so the F5 accepted below proves that the handler enabled it.
  barra.SetHabilitaGrabar(false);
  EXPECT_TRUE(barra.ProcesarTecla(Qt::Key_F2));
  EXPECT_FALSE(barra.ProcesarTecla(Qt::Key_F2));
  EXPECT_TRUE(barra.ProcesarTecla(Qt::Key_F5));
  // Three keys were sent but two signals arrived: the second F2 left no trace.
  EXPECT_EQ(Claves(), (QStringList{"NUEVO", "GRABAR"}));
}

TEST_F(Barra, StyleBarDaBotonesPlanos) {
  EXPECT_FALSE(barra.StyleBar());
  barra.SetStyleBar(true);
  for (const QString& clave : UtilTav::Claves()) EXPECT_TRUE(Boton(clave)->autoRaise());
  barra.SetStyleBar(false);
  for (const QString& clave : UtilTav::Claves()) EXPECT_FALSE(Boton(clave)->autoRaise());
}

TEST_F(Barra, ConexionConUnaRanuraQueTomaLaClavePorValor) {
  // No Q_OBJECT is needed, because connecting through a member pointer does not look the slot up
  // by name.
  struct Pantalla : QObject {
    QString recibida;
    void UtilTav1_AccionBarra(QString Clave) { recibida = Clave.toUpper(); }
  } pantalla;
  QObject::connect(&barra, &UtilTav::AccionBarra, &pantalla, &Pantalla::UtilTav1_AccionBarra);
  QTest::mouseClick(Boton(QStringLiteral("PLANILLA")), Qt::LeftButton);
  EXPECT_EQ(pantalla.recibida, QStringLiteral("PLANILLA"));
}

// Each caption marks a letter of its own, and Alt with that letter presses its button,
// with every button enabled (as when a screen shows both "Nuevo" and "Cancelar").
TEST_F(Barra, CadaTituloMarcaSuPropiaLetraYAltLaPulsa) {
  QWidget ventana;
  barra.setParent(&ventana);
  // Changing a widget's parent hides it, so the bar has to be shown again.
  barra.show();
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  QMap<QString, QString> porLetra;
  for (const QString& clave : UtilTav::Claves()) {
    // Takes the letter after "&" in the caption: "&Nuevo" would give Alt+N.
    const QKeySequence letra = QKeySequence::mnemonic(Boton(clave)->text());
    ASSERT_FALSE(letra.isEmpty()) << clave.toStdString();
    const QString tecla = letra.toString();
    // Two captions sharing a letter would make the shortcut ambiguous, and Qt then clicks neither
    // button.
    EXPECT_FALSE(porLetra.contains(tecla)) << tecla.toStdString() << ": " << porLetra.value(tecla).toStdString()
                                           << " y " << clave.toStdString();
    porLetra.insert(tecla, clave);
  }
  for (auto it = porLetra.cbegin(); it != porLetra.cend(); ++it) {
    // Turns the stored text back into key and modifier, so "Alt+N" is sent as N with Alt held.
    const QKeyCombination c = QKeySequence::fromString(it.key())[0];
    QTest::keyClick(&ventana, c.key(), c.keyboardModifiers());
    // A button pressed by its letter is seen pressing down first, then clicks.
    (void)QTest::qWaitFor([&] { return !spy.isEmpty(); }, 5000);
    // If the wait ran out the spy is still empty, and the failure appears here with the letter
    // that did nothing.
    EXPECT_EQ(Claves(), QStringList{it.value()}) << it.key().toStdString();
  }
  // The bar is a member of the fixture, not a heap object. It must leave the window before the
  // window is destroyed, or the window would delete it as a child.
  barra.setParent(nullptr);
}

}  // namespace
