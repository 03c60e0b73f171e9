#pragma once
// Rows of one INSERT written in groups, the statement made ready once. Where each
// statement is a round trip to a server (and the dialect takes several rows in one
// VALUES) a statement carries several rows; otherwise one. The callers only give
// rows: how many a statement carries is decided here, for all of them.
//
// Inside a save's transaction a statement refused half way leaves the statements
// before it written. The batch knows which rows went in, so a retry (the error box's
// Retry, or a busy database answered) goes on from the first row not written: no row
// is written twice, and the batch ends once the refusal is lifted.
//
//   LoteInsercion lote(cn, "INSERT INTO T (Usuario, A) VALUES (?, ?)");
//   lote.Agregar({usuario, a});
//   if (!lote.Escribir(t, p)) return;   // under the save's error contract
#include "platform/util/Variant.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class Procedimiento;
class Transaccion;

namespace ado {
class Command;
class Connection;
}  // namespace ado

class LoteInsercion {
 public:
  // `sentencia` writes one row: "INSERT INTO T (A, B) VALUES (?, ?)".
  LoteInsercion(ado::Connection& cn, QString sentencia);
  ~LoteInsercion();
  LoteInsercion(const LoteInsercion&) = delete;
  LoteInsercion& operator=(const LoteInsercion&) = delete;

  // Several rows a statement also where statements do not travel (the embedded
  // engine), for a caller that writes thousands of rows in a run: one statement is
  // compiled, stepped and counts the table's identity once for a group. Asked
  // before the first write; Oracle keeps one row a statement.
  void AgruparSiempre() { agruparSiempre_ = true; }

  void Agregar(QList<Variant> valores) { pendientes_.push_back(std::move(valores)); }
  // The rows added and not yet written.
  std::size_t Pendientes() const { return pendientes_.size() - escritas_; }

  // Writes the pending rows as one step of the save; false once the save failed.
  bool Escribir(Transaccion& t, Procedimiento& p);
  // Writes the pending rows, raising at the first statement refused; the rows written
  // before it are not sent again by the next call. For a caller that runs it as a
  // step of its own.
  void Enviar();

  const QString& Sentencia() const { return sentencia_; }
  // The rows not yet written, in order (the refused statement's first), for a report.
  std::vector<QList<Variant>> PorEscribir() const;

 private:
  int FilasPorSentencia();

  ado::Connection& cn_;
  QString sentencia_;
  std::vector<QList<Variant>> pendientes_;
  std::size_t escritas_ = 0;  // the first rows of pendientes_ already written
  int porSentencia_ = 0;      // decided at the first write
  bool agruparSiempre_ = false;
  std::unique_ptr<ado::Command> una_, varias_;
};
