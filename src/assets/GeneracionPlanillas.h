#pragma once
// Building the calculation sheets of the current fiscal year from the asset register:
// one sheet per asset in the range and one per capitalised improvement of it, each
// holding the rows stored in MV_CALCULO_BIENES and a new row for every later fiscal
// year up to the current one, written to a new sheet file and loaded once so that
// the new rows are computed.
//
//   CajasGeneracion cajas{txtIdDesde, txtIdHasta, txtCantMeses};
//   GeneracionPlanillas::ArmaPlanillas(planilla, cuentaDesde, cuentaHasta, cajas);
//   // the boxes take cajas.IdDesde and cajas.IdHasta back; sheet 1 is on show
//
// A failure of the generation goes to the error box under "GeneraPlanillas" with
// the progress window and the file closed and no sheets left (Retry builds them
// again from the start).
#include <QString>
#include <functional>

class PlanillaCalculo;

// The boxes of the parameter frame the generation reads ("IdDesde", "IdHasta",
// "Cant_Meses"); it gives the identifier range back defaulted.
struct CajasGeneracion {
  QString IdDesde;
  QString IdHasta;
  QString Cant_Meses;
};

namespace GeneracionPlanillas {

// Writes a new sheet file for the asset accounts from CuentaDesde to CuentaHasta and
// the identifiers of the boxes, and loads every sheet once. Deletes the previous
// file of the same sheet model. With no asset in the range it says so and leaves no
// file and no sheets.
void GeneraPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                     CajasGeneracion& cajas);

// The whole step of the parameter frame: the generation, the depreciation limits,
// every sheet loaded once more (so the file holds what each page shows before any
// page is shown or posted), and sheet 1 on show.
void ArmaPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                   CajasGeneracion& cajas);

// The name of an asset, and of its improvement when id is not 0, as the sheet's
// header shows it; empty for an asset the register does not hold.
QString NombreDelBien(const QString& codigo, const QString& id);

// Receives every progress line, the ones the throttled window skips included.
using ObservadorAvance = std::function<void(const QString& linea1, const QString& linea2)>;
void SetObservadorAvance(ObservadorAvance observador);

}  // namespace GeneracionPlanillas
