#pragma once
// Allocation of one journal entry that moves a principal account over the account
// rows of a Velmar definition, written as control rows in MA_VELM_CONTROL.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

class Procedimiento;
namespace ado {
class Recordset;
}

// One matched account row of one journal line.
struct RegAsignacion {
  QString CodigoDefinicion;
  QString NombreGrupo;
  QString NombreSubGrupo;
  QString Cuenta;
  std::uint8_t MesOperativo = 0;
  std::int32_t NumeroAsiento = 0;
  QString TipoReg;
  QDateTime Fecha;
  Currency Debe;
  Currency Haber;
  bool Positivo = false;
};

// What the rebuild shares with the allocation of each entry.
struct ContextoAsignacion {
  Procedimiento* proc = nullptr;      // the rebuild's error contract
  ado::Recordset* control = nullptr;  // MA_VELM_CONTROL, open for adding rows
  QString codigo;                     // the definition code, trimmed
  QString periodoEnCurso;             // the period text being processed
};

namespace KtVelmRp {

// Empties the element list (position 0 stays a never-filled placeholder).
void ReiniciarAsignaciones();

// Matches the entry's lines against the definition's account rows and writes the
// control rows of the four passes. The entry is the journal lines sharing periodo
// (fiscal year), tipoReg, mesOperativo and numeroAsiento.
void AsignarAsiento(ContextoAsignacion& ctx, const Variant& periodo, const QString& tipoReg,
                    long long mesOperativo, long long numeroAsiento, Currency DebePrincipal,
                    Currency HaberPrincipal);

}  // namespace KtVelmRp
