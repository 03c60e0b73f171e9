/*
 * Copies a recordset's current row into a hash keyed by trimmed, lower-case column name, and looks
 * a column up by folding the requested name the same way.
 */
#include "data/FilaLeida.h"
#include "platform/ado/TextosAdo.h"

#include "platform/ado/AdoTypes.h"
#include "platform/ado/Recordset.h"

FilaLeida FilaLeida::Actual(ado::Recordset& rs) {
  FilaLeida fila;
  ado::Fields campos = rs.Fields();
  for (int i = 0; i < campos.Count(); ++i) {
    const ado::Field campo = campos.Item(i);
    // When two columns fold to the same key, the later one replaces the earlier.
    fila.columnas_.insert(campo.Name().trimmed().toLower(), campo.Value());
  }
  return fila;
}

Variant FilaLeida::Valor(const QString& columna) const {
  auto it = columnas_.constFind(columna.trimmed().toLower());
  if (it == columnas_.constEnd())
    throw ado::AdoError(ado::err::ItemNotFound,
                        ado::textos::ElementoNoEncontrado(),
                        QStringLiteral("ADODB.Recordset"));
  return *it;
}
