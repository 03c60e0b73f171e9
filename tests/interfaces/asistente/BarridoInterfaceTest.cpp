// Test kind: screen
// Every statement of the voucher-import mask's save and delete refused in turn, each
// answer of the error box given: the whole save or delete, or nothing.
#include "AsistenteFixture.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Sweeps the voucher-import mask's save and delete, handing Barrido::Recorrer the connection, a
// preparation step and the operation to run. Fresco rebuilds the program state and the wizard
// around a stored mask, and Escribir then types a different definition over it. The order matters:
// Escribir fills the form that Fresco has just created.
const QString kNombre = QStringLiteral("Ventas D'Or");

class BarridoInterface : public AsistenteFixture {
 protected:
  // Clicks only an unticked box, since a click on a ticked one would clear it; clicking also runs
  // the box's click handlers.
  static void Tildar(QCheckBox* c) {
    if (!c->isChecked()) c->click();
  }
  // The demo company afresh with an older mask of the same name, loaded and typed over.
  void Fresco() {
    // The form is destroyed before the program state is reset and is built again afterwards, so it
    // never outlives the state it was opened on.
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
    // The doubled quote is SQL escaping: the stored name is Ventas D'Or, the same text as kNombre.
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR) VALUES ('Ventas D''Or', 'D', ';')");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES_DETALLE (Interface, Nombre_CAMPO, Secuencia) VALUES ('Ventas D''Or', 'VIEJO', 1)");
    gDB().gCnn.Execute("INSERT INTO EQ_TC_INTERFACE (Interface, Codigo_Origen, CODIGO_SISTEMA) VALUES ('Ventas D''Or', '09', '  FC')");
    // A second mask with a row of its own stands beside the one being saved or deleted.
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR) VALUES ('Otra', 'D', ';')");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES_DETALLE (Interface, Nombre_CAMPO, Secuencia) VALUES ('Otra', 'OTRO', 1)");
    f->CajaEncabezado(0)->setText(kNombre);
    f->Asignar_Datos();
    mensajes_.shown.clear();
  }
  void Escribir() {
    // Drops the loaded VIEJO row, so the structure holds just the three rows typed below.
    f->PagEstructura->Estructura.Buffer.Reiniciar();
    f->CajaEncabezado(1)->setText(" 1");
    f->CajaEncabezado(2)->setText("ventas.txt");
    f->PagDefinicion->OptTipoDatos[1]->click();
    Tildar(f->PagDefinicion->ChkOtroSeparador);
    f->CajaEncabezado(3)->setText("|");
    Tildar(f->PagBasicos->chkNroComprobante);
    f->CajaEncabezado(6)->setText("SUC");
    Llenar(f->PagEstructura->Estructura, {{"FECHA", "Fecha", "8", "DDMMAAAA"}, {"SUC", "Texto", "4", ""}, {"NETO", "Numérico", "12", "S.Dec(Punto)"}});
    Llenar(f->PagEquivalencias->EquivTC, {{"01", "  FC"}});
    Llenar(f->PagEquivalencias->EquivCta, {{"V1", "4.1.01"}, {"V2", ""}});
    Llenar(f->PagCondiciones->Condiciones, {{"NETO", "4.1.02", "H", "SUC", "=", "0002"}, {"NETO", "4.1.03", "D", "SUC", "<>", "1"}});
  }
};

TEST_F(BarridoInterface, Grabar) {
  Barrido::Escritura e;
  // The connection is looked up on each call, so it is the one current after Fresco has reset the
  // state.
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] {
    Fresco();
    Escribir();
  };
  e.grabar = [&] { f->Actualizar_Datos(); };
  Barrido::Recorrer(e);
}

TEST_F(BarridoInterface, Borrar) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] { Fresco(); };
  e.grabar = [&] {
    f->CajaEncabezado(0)->setText(kNombre);
    f->Asignar_Datos();
    f->UtilTav1_AccionBarra("BORRAR");
  };
  // The low three bits of a message box style hold its button set: 36 & 7 is 4, a Yes/No box,
  // answered Yes so that the delete goes ahead. Abort/Retry/Ignore boxes get Abort and the rest
  // OK.
  e.responder = [](const QString&, int estilo) {
    return (estilo & 7) == vb::YesNo ? int(vb::Yes) : (estilo & 7) == vb::AbortRetryIgnore ? int(vb::Abort) : int(vb::OK);
  };
  Barrido::Recorrer(e);
}

}  // namespace
