#pragma once
// The import-mask wizard's page 5, "Asignación de Cuentas": conditional account
// assignments, a grid of eight rows of six boxes read as a sentence (the value of a field
// goes to an account, on the debit or the credit, when another field is or is not a
// value), with two lists laid over its boxes: the file's field names over columns 0 and
// 3, the operator over column 4.
#include "interfaces/asistente/PaginaAsistente.h"

class QLabel;

class PaginaCondiciones : public PaginaAsistente {
  Q_OBJECT

 public:
  explicit PaginaCondiciones(FrmTA_Interface& asistente);

  Controles::ControlArray brwtxtCond;  // 8 rows of 6
  GrillaPaginada Condiciones;
  QComboBox* CmbCampos = nullptr;    // file field names over a box of column 0 or 3
  QComboBox* CmbOperador = nullptr;  // "=" or "<>" over a box of column 4
  QLabel* lblPaginaCond = nullptr;
  // The two field-name lists of the grid: the structure's names that no basic-data box
  // names, and every name; each ends with one empty entry.
  QStringList CamposValor;
  QStringList CamposOrigen;

  void ArmarCamposCondicion();
  void CmbOperador_Click();
  void OcultarListasCondicion();
  // The condition rows (numbered from 1) that hold something but no comparison value:
  // the save leaves them out.
  QList<int> CondicionesSinValor() const;
  // Tells the user which condition rows a save would leave out and asks whether to
  // save all the same; on No the focus goes to the first one's comparison value.
  bool CondicionesSinValorAceptadas();

  void Reiniciar() override;
  void LimpiarDetalle() override;
  bool ValidaParaGrabar() override;
  void AlMostrar() override;
  void Validar(QLineEdit* caja, int indice, bool conMensaje) override;
  void Consultar() override;
  QList<QWidget*> OrdenTabulacion() const override;
  QList<ArmadoAsistente::TablaDeGrilla> Tablas() const override;
  QList<QComboBox*> ListasSuperpuestas() const override { return {CmbCampos, CmbOperador}; }

 protected:
  bool EventoDeLista(QComboBox* lista, QEvent* event) override;
  void GrillaEnfocada(GrillaPaginada& g, int Index) override;
  int GrillaCaracter(GrillaPaginada& g, QLineEdit* caja, int codigo) override;
  bool AvanzaSinValor(const GrillaPaginada& /*g*/) const override { return true; }

 private:
  void CrearListasCondicion(QWidget* marco);
  // The box a list stands over (the index in its Tag), or nullptr.
  QLineEdit* Servida(const QComboBox* lista) const;
  // A key from a list runs as that key in its box, the list's choice written first when
  // `escribir`.
  void TeclaDesdeLista(QComboBox* lista, int KeyCode, bool escribir);
  // Tab out of a list keeps what it shows in a row being filled.
  void ListaCondicion_Tabular(QComboBox* lista);
};
