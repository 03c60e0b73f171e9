/*
 * Keeps one row per work table and user in AUX_CORRIDAS: Empezar replaces it with Completa at 0,
 * Terminar sets that to 1, and the function Completa reads it back. These three look for the table
 * first and leave the database alone without it. None opens or commits a transaction; that is the
 * caller's part.
 */
#include "auxledgers/CorridaAuxiliar.h"

#include "auxledgers/ValoresLeidos.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QDateTime>

namespace CorridaAuxiliar {

namespace {
// The user as the builders delete their rows: trimmed.
Variant Usuario(const QString& usuario) { return ValoresLeidos::TextoColumna(usuario.trimmed()); }
// Inicio and Fin come from this machine's clock, not the database's.
Variant Ahora() { return ValoresLeidos::ValorFecha(QDateTime::currentDateTime()); }

// The marks live in a table of the embedded file alone: the suite's databases lack
// it, and there runs go unmarked, as before marks existed.
bool HayMarcas(ado::Connection& cn) {
  return !cn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QStringLiteral("AUX_CORRIDAS")}).Eof();
}
}  // namespace

void Empezar(ado::Connection& cn, const QString& tabla, const QString& usuario) {
  if (!HayMarcas(cn)) return;
  // Deleting first keeps one mark per table and user, however many runs came before.
  cn.Execute(QStringLiteral("DELETE FROM AUX_CORRIDAS WHERE Tabla = ? AND Usuario = ?"), {Variant(tabla), Usuario(usuario)});
  cn.Execute(QStringLiteral("INSERT INTO AUX_CORRIDAS (Tabla, Usuario, Completa, Inicio) VALUES (?, ?, 0, ?)"),
             {Variant(tabla), Usuario(usuario), Ahora()});
}

void Terminar(ado::Connection& cn, const QString& tabla, const QString& usuario) {
  if (!HayMarcas(cn)) return;
  // Changes nothing when Empezar left no row, so such a run stays unmarked.
  cn.Execute(QStringLiteral("UPDATE AUX_CORRIDAS SET Completa = 1, Fin = ? WHERE Tabla = ? AND Usuario = ?"),
             {Ahora(), Variant(tabla), Usuario(usuario)});
}

std::optional<bool> Completa(ado::Connection& cn, const QString& tabla, const QString& usuario) {
  if (!HayMarcas(cn)) return std::nullopt;
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT Completa FROM AUX_CORRIDAS WHERE Tabla = ? AND Usuario = ?"),
                 {Variant(tabla), Usuario(usuario)});
  if (rs.Eof()) return std::nullopt;
  return rs.Value(QStringLiteral("Completa")).ToLong() != 0;
}

// Both values go in with one arg call, so a "%2" inside tabla would stay as text.
QString TextoIncompleta(const QString& tabla, const QString& usuario) {
  return QStringLiteral("El último proceso que generó %1 para el usuario %2 no terminó: los datos están "
                        "incompletos. Vuelva a generarlos antes de imprimir.")
      .arg(tabla, usuario.trimmed());
}

}  // namespace CorridaAuxiliar
