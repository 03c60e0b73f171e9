#pragma once

// What the definitions' store shares between its files: the connection, a text
// column of a row, a balance column's name and the transaction a write opens.

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QString>
#include <memory>

namespace AlmacenVelmar::interno {

inline ado::Connection& Cn() { return gDB().gCnn; }

inline QString Texto(ado::Recordset& rs, const QString& campo) { return Utilidades::NoNuloTexto(rs.Value(campo)); }

inline QString Columna(int n) { return QStringLiteral("SALDOPERIODO%1").arg(n); }

std::unique_ptr<Transaccion> Comenzar(Procedimiento& p);

// A retried row starts again from a clean edit.
void NuevaFila(ado::Recordset& rs);
// Deletes the definition's rows from the four tables, as steps of `t`.
bool BorrarFilas(Transaccion& t, Procedimiento& p, const QString& codigo);
// The principal accounts of the definition the user cannot see now (trimmed).
QStringList PrincipalesOcultas(const QString& codigo);

}  // namespace AlmacenVelmar::interno
