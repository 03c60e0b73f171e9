#pragma once
// The copy-book ranges of TA_TITCOPIADORES, read once: a ledger run looks up the
// title of every account it writes without going back to the table.
#include <QList>
#include <QString>

class Procedimiento;

class TitulosCopiadores {
 public:
  // Reads the ranges in code order under `p`'s error contract.
  void Leer(Procedimiento& p);
  // The code of the first range (by code) whose bounds hold the account as text,
  // letter case aside; "ÿÿÿÿ" when none does, nothing when the read was left.
  QString Titulo(const QString& cuenta) const;

 private:
  struct Rango {
    QString codigo, desde, hasta;
  };
  QList<Rango> rangos_;
  bool dejado_ = false;
};
