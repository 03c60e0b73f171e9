#pragma once
// What the purge screens read and write of the received batches (TESTIGO_RECEPCION)
// and of the journal lines each batch brought. Reads give row values, sent through
// gDB()'s route with the batch bound; a read given up at gDB()'s box ("AbrirRecordset")
// gives what an empty table would, as the screens have always treated it. The writes
// run on the caller's connection, inside its transaction, and raise.
#include "platform/util/Variant.h"

#include <QList>
#include <cstdint>
#include <optional>

namespace ado {
class Connection;
}

namespace AlmacenDepuraciones {

// A received batch as its list shows it, each column as stored (Null too).
struct FilaRecepcion {
  Variant id, fechaHora, usuario, archivo, leidos, ignorados, total, anulada;
};
// Every received batch, in the order of its number.
QList<FilaRecepcion> LeerRecepciones();
// The batch of that number; nothing when there is none (or the read was given up).
std::optional<FilaRecepcion> LeerRecepcion(std::int32_t numero);

// A journal line a batch brought, as its annulment uses it: the line's identity in
// the suite's journal (account, sequence, operating month, entry number, fiscal year
// and journal), its voucher and the summary entry that took it, if any.
struct LineaRecibida {
  Variant cuenta, secuencia, mesOperativo, asiento, periodo, tipoReg;
  Variant tc, sucursal, numero, letra, contabilizado;
};
// The journal lines the reader sees of the batch of that number, in the engine's order.
QList<LineaRecibida> LeerLineasDeRecepcion(std::int32_t numero);
// How many journal lines the batch of that number holds, those of accounts the
// reader's chart hides too; read on the caller's connection, inside its transaction.
// Only the count is read: no account reaches the caller.
long ContarLineasDeRecepcion(ado::Connection& cn, std::int32_t numero);
// How many of the batch's journal lines the user cannot see (CuentasOcultas).
long LineasOcultasDeRecepcion(ado::Connection& cn, std::int32_t numero);

// Deletes one journal line of the batch of that number by its identity.
void BorrarLinea(ado::Connection& cn, const LineaRecibida& linea, std::int32_t numero);
// Marks the batch of that number as annulled.
void MarcarAnulada(ado::Connection& cn, std::int32_t numero);

}  // namespace AlmacenDepuraciones
