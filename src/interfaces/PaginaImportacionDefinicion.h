#pragma once
// The account-import mask screen's page 1, "Definición de Importación": the mask's name
// (header box 0), the title account the imported accounts go under (box 1, with its
// description beside it), the file kind, and for a delimited file its separator (an
// option, or "Otro" typed in box 2) and its text qualifier.
#include "interfaces/PaginaImportacion.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

class PaginaImportacionDefinicion : public PaginaImportacion {
  Q_OBJECT

 public:
  explicit PaginaImportacionDefinicion(FrmTA_Importacion& pantalla);

  QLabel* lblDescCuentas = nullptr;
  QRadioButton* OptTipoDatos[2] = {};
  QGroupBox* FrmSeparadores = nullptr;
  QRadioButton* OptSeparadores[3] = {};
  QCheckBox* ChkOtroSeparador = nullptr;
  QComboBox* CmbCalificador = nullptr;

  // The file's fields have a fixed width.
  bool AnchoFijo() const;
  // The separator is typed in box 2 rather than chosen.
  bool OtroSeparador() const;
  // The first page's boxes stand in one column, after its widest caption.
  void AlinearColumna();

  void Armar() override;
  void Reiniciar() override;
  void Cargar(const MascaraImportacion::Cabecera& c) override;
  void Poner(MascaraImportacion::Cabecera& c) const override;
  void AlMostrar() override;
  // The name, the title account and the separator box, in this order, with messages;
  // false at the first refusal.
  bool PuedeDejarse() override;
  QString Validar(QLineEdit* caja, int indice) override;
  bool Consultar() override;

 protected:
  void CajaEnfocada(int Index) override;

 private:
  void OptTipoDatos_Click();
  void ChkOtroSeparador_Click();
  void OptSeparadores_Click(int index);
  // Chooses the option of that character code; 0 chooses none.
  void ElegirSeparador(int codigo);
  QLineEdit* CajaSeparador() const;
};
