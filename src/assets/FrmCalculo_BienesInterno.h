#pragma once
// What the calculation-sheet screen's files share: the designed sizes its layout and
// resize work from, the grid's column titles, and the steps where error 5 goes on.
#include "platform/ui/Twips.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QString>

namespace CalculoBienes {

inline constexpr auto Px = EnTwips::APixeles;
inline constexpr int kAltoCaja = 300;

// Designed size and the fixed heights the resize works from, in twips.
inline constexpr int kAncho = 10260;
inline constexpr int kAlto = 5460;
inline constexpr int kAltoBarra = 735;
inline constexpr int kAltoParam = 1335;
inline constexpr int kAltoCab = 735;
inline constexpr int kArribaGrilla = 660;

// Error 5 goes on with the next step; any other goes to the error box.
inline int PasarPorAlto5(const VbError& error, const QString& rutina) {
  if (error.Number() == VbErr::InvalidProcedureCall) return vb::Ignore;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

struct Titulo {
  const char* texto;
  const char* ayuda;
};
// Column titles of the grid, columns 0 to 11, with their tooltips.
inline const Titulo kTitulos[] = {
    {"Ejercicio Nº", "Ejercicio"},
    {"Periodos Transcurridos", "Períodos Transcurridos a partir de la compra del bien"},
    {"F. Oper. de Cierre", "Fecha Operativa de Cierre del Ejercicio"},
    {"Periodo de Cálculo", nullptr},
    {"Costo del Bien al Inicio", nullptr},
    {"Coef.", "Coeficiente de Ajuste"},
    {"CA ó VC", "Costo Ajustado o Valor Corriente"},
    {"Valor de Recupero", "Valor de Recupero"},
    {"%", "Porcentaje de Depreciacion"},
    {"Del Ejercicio", nullptr},
    {"Ajustadas", nullptr},
    {"Acumuladas", nullptr},
};

}  // namespace CalculoBienes
