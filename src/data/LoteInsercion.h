#pragma once
// Rows of a work table written in groups through one statement made ready once per
// group, inside a save's transaction. A group that fails half way leaves its first
// rows in the transaction; a retry from the error box counts what stands and goes on
// with the rest, so no row is written twice.
//
//   LoteInsercion lote(cn, "INSERT INTO T (Usuario, A) VALUES (?, ?)", "T", usuario);
//   lote.Agregar({usuario, a});
//   if (!lote.Escribir(t, p)) return;   // under the save's error contract
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <vector>

class Procedimiento;
class Transaccion;

namespace ado {
class Connection;
}

class LoteInsercion {
 public:
  // `tabla` and `usuario` name the rows the statement writes (its Usuario column).
  LoteInsercion(ado::Connection& cn, QString sentencia, QString tabla, QString usuario);

  void Agregar(QList<Variant> valores) { pendientes_.push_back(std::move(valores)); }
  std::size_t Pendientes() const { return pendientes_.size(); }

  // Writes the pending rows as one step of the save; false once the save failed.
  bool Escribir(Transaccion& t, Procedimiento& p);

 private:
  long Contar();

  ado::Connection& cn_;
  QString sentencia_;
  QString tabla_;
  QString usuario_;
  std::vector<QList<Variant>> pendientes_;
  long base_ = -1;     // the user's rows before the first group
  long escritas_ = 0;  // rows of the groups written whole
};
