#pragma once
// What the fixed-asset screens write and list: the asset columns of the accounts (which
// accounts carry fixed assets, and their depreciation accounts) and the listing of the
// stored calculations. The accounts themselves are read through AlmacenContable.
#include <QString>

class Procedimiento;
class Transaccion;

namespace AlmacenBienes {

// Clears the asset columns of every account the user's chart shows that carries fixed
// assets (those it hides keep theirs), one row a step of the save's transaction. The rows are written in the table itself: the
// confidentiality synonym is a view, which not every engine writes through.
void QuitarBienesDeCuentas(Transaccion& t, Procedimiento& p);
// Marks the account of that code as carrying fixed assets, with its depreciation
// accounts, as a step of the save's transaction; nothing when no row has the code.
void AsociarBienesACuenta(Transaccion& t, Procedimiento& p, const QString& codigo, const QString& acumulada,
                          const QString& ejercicio);

// The listing of the stored depreciation calculations.
QString PlanillaCalculos();

}  // namespace AlmacenBienes
