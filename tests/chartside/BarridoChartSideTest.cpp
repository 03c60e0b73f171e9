// Test kind: screen
// Every statement of the range save and of the copy-book title save refused in turn,
// each answer of the error box given: the whole save or nothing, and the user told.
#include "ChartSideFixture.h"
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"
#include "chartside/frmTA_TITCOPIADORES.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/EstadoPrograma.h"
#include "schema/DemoEmpresa.h"
#include "support/Barrido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace {

namespace c = DemoEmpresa::cuentas;

// Holds the window under test as a member, so that the prepare step can build it and the save
// step, a separate lambda, can press its button. Each sweep goes through Fresco, which rebuilds
// the fixture before a new window is made.
class BarridoChartSide : public ChartSide {
 protected:
  // Runs more than once in a test: from Fresco and again from the test framework at the end.
  // Resetting an empty pointer does nothing, so a window that was not made needs no check.
  void TearDown() override {
    rangos.reset();
    titulos.reset();
    Lib_FrmCons3::SetPresentador(nullptr);
    ChartSide::TearDown();
  }
  // Calls the fixture's own hooks by hand, in this order: the first call undoes the SetUp the
  // framework has already run, and the program's state is reset between the two.
  void Fresco() {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
  }
  // setText replaces whatever the box held; the Return then enters the value as a user's key
  // would.
  static void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->setText(texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }
  Barrido::Escritura Base() {
    Barrido::Escritura e;
    // Asks for the connection at each call, not once here, because Fresco tears the fixture down
    // and sets it up again in between.
    e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
    // Time stamps of the save, which may differ from one run to the next.
    e.variables = {QStringLiteral("TA_RANGOS_DATOS_ADIC.fechahora_grabacion"),
                   QStringLiteral("TA_RANGOS_DATOS_ADIC.fechahora_modificacion"),
                   QStringLiteral("TA_TITCOPIADORES.fechahora_grabacion"),
                   QStringLiteral("TA_TITCOPIADORES.fechahora_modificacion")};
    return e;
  }

  std::unique_ptr<frmTA_RANGOS_DATOS_ADIC> rangos;
  std::unique_ptr<frmTA_TITCOPIADORES> titulos;
};

// A stored range made narrower and given another view: the accounts it leaves lose
// their marks, those it keeps take the new view.
TEST_F(BarridoChartSide, RangoModificado) {
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco();
    Ejecutar("INSERT INTO TA_RANGOS_DATOS_ADIC (DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], Vista, PideVencimiento, "
             "fechahora_grabacion) VALUES ('Activo', ?, ?, 'Clientes', 1, '2025-01-02 10:00:00')",
             {Variant(c::CajaCentral), Variant(c::Deudores)});
    // The row above is inserted without the form, so its accounts' marks are set here to match it.
    Ejecutar("UPDATE MA_CUENTAS SET TipoVista = 'CL', PideVencimiento = 1 WHERE CODIGO >= ? AND CODIGO <= ?",
             {Variant(c::CajaCentral), Variant(c::Deudores)});
    rangos = std::make_unique<frmTA_RANGOS_DATOS_ADIC>();
    rangos->show();
    QApplication::setActiveWindow(rangos.get());
    Escribir(rangos->txtFields[0], "Activo");
    // The upper end drops from Deudores to CajaChica; the lower one stays at CajaCentral.
    Escribir(rangos->txtFields[2], c::CajaChica);
    // A text not in the list gives index -1, which would leave no view chosen.
    rangos->CmbVistas->setCurrentIndex(rangos->CmbVistas->findText("Proveedores"));
    mensajes_.shown.clear();
  };
  e.grabar = [&] { rangos->UtilTav1->Boton("GRABAR")->click(); };
  Barrido::Recorrer(e);
}

TEST_F(BarridoChartSide, RangoNuevo) {
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco();
    rangos = std::make_unique<frmTA_RANGOS_DATOS_ADIC>();
    rangos->show();
    QApplication::setActiveWindow(rangos.get());
    Escribir(rangos->txtFields[0], "Caja");
    Escribir(rangos->txtFields[1], c::CajaCentral);
    Escribir(rangos->txtFields[2], c::CajaChica);
    rangos->CmbVistas->setCurrentIndex(rangos->CmbVistas->findText("Clientes"));
    rangos->ChkVencimiento->setChecked(true);
    mensajes_.shown.clear();
  };
  e.grabar = [&] { rangos->UtilTav1->Boton("GRABAR")->click(); };
  Barrido::Recorrer(e);
}

TEST_F(BarridoChartSide, TituloReescrito) {
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco();
    // The stored code is padded to four characters, while the user types just 3 below.
    Ejecutar("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   3', 'Antes', ?, ?, '  AS')",
             {Variant(c::CajaCentral), Variant(c::BancoNacion)});
    Ejecutar("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   4', 'Otro', ?, ?, '  FC')",
             {Variant(c::CajaCentral), Variant(c::BancoNacion)});
    titulos = std::make_unique<frmTA_TITCOPIADORES>();
    titulos->show();
    QApplication::setActiveWindow(titulos.get());
    titulos->UtilTav1->Boton("NUEVO")->click();
    Escribir(titulos->txtFields[0], "3");
    Escribir(titulos->txtFields[1], "Despues");
    for (int i = 0; i < titulos->LstCpte->count(); ++i) {
      QListWidgetItem* l = titulos->LstCpte->item(i);
      const QString codigo = frmTA_TITCOPIADORES::CodigoLinea(l->text()).trimmed();
      // Every line is set one way or the other, so title 3 goes from AS to FC, RC and NC whatever
      // was ticked before.
      l->setCheckState(codigo == "FC" || codigo == "RC" || codigo == "NC" ? Qt::Checked : Qt::Unchecked);
    }
    mensajes_.shown.clear();
  };
  e.grabar = [&] { titulos->UtilTav1->Boton("GRABAR")->click(); };
  Barrido::Recorrer(e);
}

}  // namespace
