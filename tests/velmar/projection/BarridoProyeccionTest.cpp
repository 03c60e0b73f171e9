// Every statement of a projection saved again under its name refused in turn, each
// answer of the error box given: the whole new projection or the old one untouched.
#include "ModulosProyeccionFixture.h"

#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"
#include "velmar/projection/VelmProyectado.h"

using namespace GrillaProyeccion;

namespace {

class BarridoProyeccion : public ModulosProyeccionFixture {
 protected:
  void Grabar(const QString& nombre) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(QStringLiteral("FF2025"));
    frm_->Modo = ModoEdicion::Alta;
    frm_->HayError = false;
    Actualizar_Datos(*frm_);
  }
};

TEST_F(BarridoProyeccion, GrabarDeNuevoConElMismoNombre) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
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
