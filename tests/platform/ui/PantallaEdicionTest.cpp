// Test kind: screen
// The editing screens' shared state: what the key's load step and GRABAR leave behind
// when a step gives up, which no screen's own test reaches (their steps do not fail).
#include "platform/ui/PantallaEdicion.h"

#include "platform/util/Mensajes.h"

#include <gtest/gtest.h>

namespace {

// The using-declarations make the base's members callable from the tests. DetalleOn only records
// its last argument, so abierto tells a detail never touched (-1) from one closed (0) or opened
// (1).
class Pantalla : public PantallaEdicion {
 public:
  int abierto = -1;  // the last DetalleOn, -1 before any
  void DetalleOn(bool on) override { abierto = on ? 1 : 0; }
  using PantallaEdicion::Abandonar;
  using PantallaEdicion::Borrar;
  using PantallaEdicion::CargarClave;
  using PantallaEdicion::Grabar;
};

TEST(PantallaEdicion, LaCargaDeLaClaveFijaElModoYSoloAbreElDetalleSiNadieDesistio) {
  struct Caso {
    bool hallada, grabando, sigue;
    ModoEdicion modo;
    int mostrados, limpiados, abierto;
  };
  const Caso casos[] = {
      {true, false, true, ModoEdicion::Modificacion, 1, 0, 1},
      {false, false, true, ModoEdicion::Alta, 0, 1, 1},
      {true, false, false, ModoEdicion::Modificacion, 1, 0, -1},
      {false, false, false, ModoEdicion::Alta, 0, 1, -1},
      // GRABAR re-checks: the mode again, nothing shown or cleared, the detail open.
      {true, true, false, ModoEdicion::Modificacion, 0, 0, 1},
      {false, true, false, ModoEdicion::Alta, 0, 0, 1},
  };
  // A new Pantalla for each row, so DatosCargados and abierto cannot carry over from the row
  // before.
  for (const Caso& c : casos) {
    Pantalla p;
    p.Grabando = c.grabando;
    int mostrados = 0, limpiados = 0;
    // The comma operator counts the call and then returns sigue, so one lambda both proves which
    // step ran and plays a step that gives up. Row {false, false, false}: the key is not found,
    // the clearing step runs once and returns false, and abierto stays at -1.
    const bool cargada = p.CargarClave(
        c.hallada, [&] { return ++mostrados, c.sigue; }, [&] { return ++limpiados, c.sigue; });
    SCOPED_TRACE(testing::Message() << "hallada " << c.hallada << ", grabando " << c.grabando << ", sigue " << c.sigue);
    EXPECT_EQ(p.Modo, c.modo);
    EXPECT_EQ(mostrados, c.mostrados);
    EXPECT_EQ(limpiados, c.limpiados);
    EXPECT_EQ(p.abierto, c.abierto);
    // The result, DatosCargados and the opened detail must agree. In the two grabando rows sigue
    // is false and they still succeed, because neither step is called.
    EXPECT_EQ(cargada, c.abierto == 1);
    EXPECT_EQ(p.DatosCargados, c.abierto == 1);
  }
}

TEST(PantallaEdicion, GrabarSoloDejaDeContarLoCargadoSiValidoYGrabo) {
  for (const bool valido : {false, true})
    for (const bool grabo : {false, true}) {
      Pantalla p;
      p.DatosCargados = true;
      // grabandoAlGrabar stays false if the saving step never runs, so expecting it to equal
      // valido checks both that the step ran and that Grabando was up during it.
      bool grabandoAlValidar = false, grabandoAlGrabar = false, grabadoIntentado = false;
      const bool grabado = p.Grabar(
          [&] {
            grabandoAlValidar = p.Grabando;
            return valido;
          },
          [&] {
            grabandoAlGrabar = p.Grabando;
            grabadoIntentado = true;
            return grabo;
          });
      EXPECT_TRUE(grabandoAlValidar);
      EXPECT_EQ(grabadoIntentado, valido);
      EXPECT_EQ(grabandoAlGrabar, valido);
      EXPECT_EQ(grabado, valido && grabo);
      // Of the four combinations only true/true clears DatosCargados; a valid record whose write
      // fails still counts as loaded.
      EXPECT_EQ(p.DatosCargados, !(valido && grabo));
      // Grabando has to come down on the failing paths too, or the next CargarClave would act as a
      // re-check and show nothing.
      EXPECT_FALSE(p.Grabando);
    }
}

TEST(PantallaEdicion, BorrarYCancelarPreguntanAntesYUnNoNoCambiaNada) {
  ScriptedMessageService mensajes;
  SetMessageService(&mensajes);
  Pantalla p;
  p.Modo = ModoEdicion::Modificacion;
  p.DatosCargados = true;
  bool escrito = false;
  // Each answer is queued just before the question that takes it.
  mensajes.answers.enqueue(vb::No);
  // The lambda assigns escrito and returns true, so escrito shows whether the write step was
  // reached at all.
  EXPECT_FALSE(p.Borrar([&] { return escrito = true; }, true));
  EXPECT_FALSE(escrito);
  EXPECT_EQ(p.Modo, ModoEdicion::Modificacion);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Confirma la baja de este registro?"));
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Atención!"));
  EXPECT_EQ(mensajes.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);

  mensajes.answers.enqueue(vb::No);
  EXPECT_FALSE(p.Abandonar(QStringLiteral("¿Abandona?"), QStringLiteral("ATENCIÓN!!!")));
  EXPECT_TRUE(p.DatosCargados);
  mensajes.answers.enqueue(vb::Yes);
  EXPECT_TRUE(p.Abandonar(QStringLiteral("¿Abandona?"), QStringLiteral("ATENCIÓN!!!")));
  EXPECT_FALSE(p.DatosCargados);
  // Nothing loaded: nothing is asked.
  EXPECT_TRUE(p.Abandonar(QStringLiteral("¿Abandona?"), QStringLiteral("ATENCIÓN!!!")));
  // One question from Borrar and two from Abandonar; the last Abandonar added none.
  EXPECT_EQ(mensajes.shown.size(), 3);

  mensajes.answers.enqueue(vb::Yes);
  EXPECT_TRUE(p.Borrar([&] { return escrito = true; }, true));
  EXPECT_TRUE(escrito);
  EXPECT_EQ(p.Modo, ModoEdicion::Baja);
  // The service is a local of this test, so it is unregistered before it goes out of scope.
  SetMessageService(nullptr);
}

}  // namespace
