// Fixture kind: screen
#pragma once
// The projection screen on the demo company with the build, structure, save and
// export modules joined to it, and a few real balances on the demo definition.
#include "accounting/KTDLL.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/EstructuraProyeccion.h"
#include "velmar/projection/FrmAux.h"
#include "velmar/projection/ModulosProyeccion.h"
#include "velmar/projection/PantallaProyeccionFixture.h"
#include "velmar/projection/VelmProyectado.h"

#include <QStringList>

class ModulosProyeccionFixture : public PantallaProyeccionFixture {
 protected:
  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    FrmAux::Instalar();
    // The balances a case lays down are the reader's: the build shows them as they
    // are, not rebuilt from the journal.
    SetReconstruccionSaldos([](const QString&) { return true; });
  }

  // Balances on the demo definition's detail rows: Ventas al Contado holds two
  // account rows, so 1000.25 each sums 2000.5 in month 1 (2000, half to even);
  // Sueldos holds one, -1500.5 in month 3 (-1500); Cobranzas 2.5 in month 12 (2).
  void Saldos() {
    Sql("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1000.25 WHERE NOMBRE_SUBGRUPO = '01 - Ventas al Contado' "
        "AND LTRIM(RTRIM(CUENTA)) <> ''");
    Sql("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO3 = -1500.5 WHERE NOMBRE_SUBGRUPO = '02 - Sueldos' "
        "AND LTRIM(RTRIM(CUENTA)) <> ''");
    Sql("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO12 = 2.5 WHERE NOMBRE_SUBGRUPO = '02 - Cobranzas' "
        "AND LTRIM(RTRIM(CUENTA)) <> ''");
  }

  // The grid built from FF2025 up to the end month, as the screen's build runs it.
  void Construir(const QString& fin = QStringLiteral("03/2027")) {
    Saldos();
    GrillaProyeccion::MsFlex_Inicializa(Grilla());
    Caja(2)->setText(fin);
    Asignar_Datos(*frm_, QStringLiteral("FF2025"));
  }

  // The screen's save of a new projection of FF2025 under `nombre`, run directly.
  void Grabar(const QString& nombre) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(QStringLiteral("FF2025"));
    frm_->Modo = ModoEdicion::Alta;
    frm_->HayError = false;
    Actualizar_Datos(*frm_);
  }

  QString T(int r, int c) { return GrillaProyeccion::TextMatrix(Grilla(), r, c); }
  bool M(int r, int c) { return GrillaProyeccion::Marcada(Grilla(), r, c); }
  QStringList Columna0() {
    QStringList l;
    for (int r = 0; r < Grilla()->rowCount(); ++r) l << T(r, 0);
    return l;
  }
  int Fila(const QString& etiqueta) { return static_cast<int>(Columna0().indexOf(etiqueta)); }
  void Actual(int r, int c) { Grilla()->setCurrentCell(r, c); }
};
