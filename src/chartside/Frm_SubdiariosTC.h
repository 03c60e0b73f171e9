#pragma once
// Which voucher types one subledger accepts: every voucher type with a check box,
// those of MA_SUBDIARIOSCOMPROBANTES ticked; "&Aceptar" replaces the subledger's rows
// with the ticked types in one transaction. The system's internal types (codes that
// begin with the character 255, such as the summary type) are never offered.
#include "chartside/DialogoTildes.h"

class QLabel;

class Frm_SubdiariosTC : public DialogoTildes {
  Q_OBJECT
 public:
  // Loads the voucher types and ticks those of the subledger.
  explicit Frm_SubdiariosTC(const QString& Subdiario, QWidget* parent = nullptr);

  // The launcher's screen: one window per subledger, modeless.
  static void Instalar();

  QString Subdiario() const { return subdiario_; }
  QLabel* lblDescSubdiario() const { return descripcion_; }

  void Cargar_TC();
  void CmdAceptar_Click() override;

  // A voucher code as the table stores it: trimmed, without hyphens.
  static QString CodigoGuardado(const QString& codigo);

 private:
  void Form_Load();

  QString subdiario_;
  QLabel* descripcion_ = nullptr;
};
