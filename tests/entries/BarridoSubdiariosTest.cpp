// Test kind: database
// Every statement of the subledger work table's build refused in turn, each answer
// of the error box given: the user's new rows whole, or the old ones as they were,
// row for row.
#include "AsientosDemoFixture.h"

#include "entries/Lbc_Asiento.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"

namespace {

class BarridoSubdiarios : public AsientosDemoFixture {};

TEST_F(BarridoSubdiarios, Generar) {
  Barrido::Escritura e;
  e.conexion = [this]() -> ado::Connection& { return Cn(); };
  e.preparar = [this] {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
    for (const char* c : {"Z1", "Z2", "Z3", "Z4"}) fixtures::AgregarCuenta(Cn(), c, QStringLiteral("Cuenta ") + c);
    KTStuffContable::gUsuarioSesion = QStringLiteral("ana ");
    fixtures::OpcionesAsiento o;
    o.tipoReg = QStringLiteral("VT");
    o.numero = 7;
    o.periodo = QStringLiteral("2025");
    fixtures::AgregarAsiento(Cn(), QDate(2025, 3, 10),
                             {{"Z1", 1, 'D'}, {"Z2", 1, 'D'}, {"Z3", 1, 'H'}, {"Z4", 1, 'H'}}, o);
    Cn().Execute("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')");
    Cn().Execute("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('luis', 'SUYA')");
    mensajes.shown.clear();
  };
  e.grabar = [] {
    QString desde = QStringLiteral("01/01/2025"), hasta = QStringLiteral("31/12/2025");
    Lbc_Asiento a;
    a.GeneraAuxiliarSubdiarios(desde, hasta, QStringLiteral("VT"));
  };
  e.variables = {QStringLiteral("AUX_SUBDIARIOS.ID")};
  e.conservadas = {QStringLiteral("AUX_SUBDIARIOS")};
  Barrido::Recorrer(e);
}

}  // namespace
