// Test kind: screen
// Every statement of the fixed-asset posting, of its annulment and of the asset
// account save refused in turn, each answer of the error box given: the whole write
// or nothing, and the user told which.
#include "AsientosFixture.h"
#include "assets/AnularControl.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/FrmTa_Bienes.h"
#include "lookup/LookupFixture.h"
#include "platform/toolbar/UtilTav.h"
#include "support/Barrido.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Each test describes one write to Barrido::Recorrer: preparar builds the data and grabar makes
// the write. A preparar starts from Fresco() and ends by emptying the list of shown boxes, so that
// it can be run again and the boxes found afterwards come from the write. The two accounting tests
// call the posting and the annulment directly, while the third works the account screen through
// its keys and its toolbar button.
class BarridoAsientos : public Barrido::Reiniciable<AsientosFixture> {
 protected:
  Barrido::Escritura Base() {
    Barrido::Escritura e = Barrido::EnGDB();
    // The time of the counter's change and the day a control was written.
    e.variables = {QStringLiteral("TA_COMPROBANTES.fechahora_modificacion"), QStringLiteral("CONTROL_MV_CALCULO.fecha")};
    return e;
  }
};

TEST_F(BarridoAsientos, Contabilizacion) {
  // Lives outside the lambdas because both use it by reference; preparar fills it again, so a
  // posting starts from the same values however the last one left them.
  CajasAsiento cajas;
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco();
    Ejecutar("INSERT INTO CONTROL_MV_CALCULO (ID, PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA) "
             "VALUES (6, '2024', 12, 1, '1.5.01')");
    // The posting, dated 31/12/2025, finds a balanced entry already in its month: 5 on each side,
    // under number 14.
    fixtures::AgregarAsiento(Cn(), QDate(2025, 12, 1),
                             {{"1.1.01", Currency::FromInt(5), 'D'}, {"2.1.01", Currency::FromInt(5), 'H'}}, {.numero = 14});
    Escribir(UnBien());
    cajas = {"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
    mensajes.shown.clear();
  };
  e.grabar = [&] { ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento); };
  e.textoNadaGrabado = QStringLiteral("No se realizó ningún asiento");
  Barrido::Recorrer(e);
}

TEST_F(BarridoAsientos, Anulacion) {
  Barrido::Escritura e = Base();
  e.preparar = [&] {
    Fresco();
    DosGruposContabilizados();
    mensajes.shown.clear();
  };
  e.grabar = [&] {
    // Made inside the lambda, so each annulment is handed a new "1".
    QString control = QStringLiteral("1");
    AnularControl::Anular_Control(control, *asiento);
  };
  Barrido::Recorrer(e);
}

// The asset-account screen: one account leaves the list, another joins it.
class BarridoCuentasDeBienes : public Barrido::Reiniciable<LookupFixture> {
 protected:
  void TearDown() override { f.reset(); }
  // Edits one cell as a user would: Space on the grid opens the editor for the current cell, so
  // row and column must be set first, and Return ends the edit. The editor is cleared before
  // typing, so an empty texto blanks the cell.
  void Escribir(int fila, int columna, const QString& texto) {
    f->SetRow(fila);
    f->SetCol(columna);
    f->FgBienes->setFocus();
    QTest::keyClick(f->FgBienes, Qt::Key_Space);
    f->BrwTxt[0]->clear();
    QTest::keyClicks(f->BrwTxt[0], texto);
    QTest::keyClick(f->BrwTxt[0], Qt::Key_Return);
  }
  std::unique_ptr<FrmTa_Bienes> f;
};

TEST_F(BarridoCuentasDeBienes, Grabar) {
  Barrido::Escritura e = Barrido::EnGDB();
  e.preparar = [&] {
    Fresco();
    // Leaves just the nine accounts below, of which 1201 and MU01 start as asset accounts.
    gDB().gCnn.Execute("DELETE FROM MA_CUENTAS");
    struct Cuenta {
      const char* codigo;
      const char* descripcion;
      int bienes;
      const char* acumulada;
      const char* ejercicio;
    };
    for (const Cuenta& c : {Cuenta{"1201", "Rodados", 1, "1291", "5201"}, Cuenta{"MU01", "Muebles", 1, "AM01", "AE01"},
                            Cuenta{"1203", "Inmuebles", 0, "", ""}, Cuenta{"1291", "Amort. Rodados", 0, "", ""},
                            Cuenta{"1292", "Amort. Inmuebles", 0, "", ""}, Cuenta{"AM01", "Amort. Muebles", 0, "", ""},
                            Cuenta{"5201", "Amortizacion Rodados", 0, "", ""}, Cuenta{"5203", "Amortizacion Inmuebles", 0, "", ""},
                            Cuenta{"AE01", "Amortizacion Muebles", 0, "", ""}})
      gDB().gCnn.Execute("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BIENES, CODIGO_DEPREC_ACUMULADA, "
                         "CODIGO_DEPREC_EJERCICIO) VALUES (?, ?, 0, 0, ?, ?, ?)",
                         {Variant(c.codigo), Variant(c.descripcion), Variant(c.bienes), Variant(c.acumulada), Variant(c.ejercicio)});
    f = std::make_unique<FrmTa_Bienes>();
    f->show();
    // Qt gives keyboard focus only inside the active window, and Escribir relies on setFocus.
    QApplication::setActiveWindow(f.get());
    // Blanking the code on row 2 takes that account off the list; row 3 then takes 1203, with 1292
    // for accumulated depreciation and 5203 for the year's.
    Escribir(2, 1, "");
    Escribir(3, 1, "1203");
    Escribir(3, 3, "1292");
    Escribir(3, 4, "5203");
    mensajes_.shown.clear();
  };
  e.grabar = [&] { f->UtilTav1->Boton("GRABAR")->click(); };
  e.textoNadaGrabado = QStringLiteral("Grabación abortada!");
  Barrido::Recorrer(e);
}

}  // namespace
