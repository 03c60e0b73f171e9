#pragma once
// The account-import mask screen's page 3: in "Datos Obligatorios" the file fields that
// hold the account's code, description, CUIT and VAT condition (header boxes 3 to 6),
// each picked from the field-name combo laid over the focused box; in "Equivalencias de
// Condiciones de IVA" a paged grid of three rows mapping each VAT-condition value read
// from the file onto a VAT condition of the system.
#include "interfaces/BufferCajas.h"
#include "interfaces/PaginaImportacion.h"

class QComboBox;
class QKeyEvent;

class PaginaImportacionDatos : public PaginaImportacion {
  Q_OBJECT

 public:
  PaginaImportacionDatos(FrmTA_Importacion& pantalla, Controles::ControlArray cajas);

  QComboBox* CmbFields = nullptr;
  Controles::ControlArray EquivTxt;
  QPushButton *CmdAvPagina = nullptr, *CmdRetPagina = nullptr;
  QLabel* lblpagina2 = nullptr;
  // The VAT-condition equivalences: Codigo_Leido and Equivalencia of each row.
  BufferCajas EquivCondIva;

  // The field-name combo's list: the structure's named rows, trimmed, then one blank.
  void CargarCmbFields();

  void Armar() override;
  void AlMostrar() override;
  // A file-field box (no field named twice) or an equivalence box, by its rule.
  QString Validar(QLineEdit* caja, int indice) override;
  // The VAT-condition lookup of the current equivalence box.
  bool Consultar() override;

 protected:
  // The field-name combo's keys and double click come before the boxes' own handling.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A file-field box got the focus: the field-name combo covers it.
  void CajaEnfocada(int Index) override;

 private:
  void ArmarEquivalencias();
  QString ValidarEquivalencia(QLineEdit* caja, int indice);
  // Another file-field box names the same field.
  bool Campo_Repetido(int Index) const;
  void CmbFields_Escribir();
  // The field-name combo by keys alone: the arrows, Home and End, Delete for the blank
  // choice, F4 to drop it down, Enter to confirm, Tab to leave; nothing is typed.
  bool CmbFields_KeyDown(const QKeyEvent* ke);
  void CmbFields_Elegir(int item);
  void CmbFields_Tabular(bool atras);
};
