// Test kind: screen
// Every statement of a projection saved again under its name refused in turn, each
// answer of the error box given: the whole new projection or the old one untouched.
#include "ModulosProyeccionFixture.h"

#include "support/Barrido.h"
#include "velmar/projection/VelmProyectado.h"

using namespace GrillaProyeccion;

namespace {

using BarridoProyeccion = Barrido::Reiniciable<ModulosProyeccionFixture>;

TEST_F(BarridoProyeccion, GrabarDeNuevoConElMismoNombre) {
  Barrido::Escritura e = Barrido::EnGDB();
  e.preparar = [&] {
    Fresco();
    Construir();
    Grabar(QStringLiteral("P1"));
    Grabar(QStringLiteral("P2"));
    SetTextMatrix(Grilla(), 7, 1, QStringLiteral("999"));
    mensajes_.shown.clear();
  };
  e.grabar = [&] { Grabar(QStringLiteral("P1")); };
  Barrido::Recorrer(e);
}

}  // namespace
