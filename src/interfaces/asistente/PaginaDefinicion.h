#pragma once
// The import-mask wizard's page 1, "Definición de Interface": the definition's name, the
// subledger it feeds and the source file's name (header boxes 0 to 2), and the file's
// kind: delimited, with its separator (an option or "Otro" with box 3) and text
// qualifier, or fixed-width.
#include "interfaces/asistente/PaginaAsistente.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;

class PaginaDefinicion : public PaginaAsistente {
  Q_OBJECT

 public:
  explicit PaginaDefinicion(FrmTA_Interface& asistente);

  // Header boxes 0 to 3 ("txtFields_0" .. "txtFields_3").
  Controles::ControlArray txtFields;
  QFrame* FrmEncabezado = nullptr;
  QLabel* lblDescSubdiario = nullptr;
  std::array<QRadioButton*, 2> OptTipoDatos{};
  QWidget* FrmSeparadores = nullptr;
  std::array<QRadioButton*, 3> OptSeparadores{};
  QCheckBox* ChkOtroSeparador = nullptr;
  QComboBox* CmbCalificador = nullptr;

  void OptTipoDatos_Click(int Index);
  void OptSeparadores_Click(int Index);
  void ChkOtroSeparador_Click();
  // The file is fixed-width: each field has a width.
  bool AnchoFijo() const;

  void Reiniciar() override;
  void LimpiarDetalle() override;
  void Cargar(Procedimiento& p, const FilaLeida& encabezado, const QString& nombre) override;
  void PonerEncabezado(ArmadoAsistente::FilaEncabezado& fila) const override;
  bool PuedeDejarse() override;
  bool ValidaParaGrabar() override;
  void AlMostrar() override;
  void Validar(QLineEdit* caja, int indice, bool conMensaje) override;
  void Consultar() override;
  QList<QWidget*> OrdenTabulacion() const override;

 protected:
  void CajaEnfocada(int Index) override;

 private:
  QFrame* CrearEncabezado();
  QGroupBox* CrearTipoDatos();
  QWidget* CrearSeparadores(QWidget* tipo);
  void CrearCalificador(QWidget* tipo, QHBoxLayout* fila);
  void ValidarNombre(QLineEdit* caja, const QString& valor, bool conMensaje);
  void ValidarSubdiario(QLineEdit* caja, const QString& valor, bool conMensaje);
};
