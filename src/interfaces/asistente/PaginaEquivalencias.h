#pragma once
// The import-mask wizard's page 4, "Equivalencias": two grids of five rows of (value read
// from the file, this system's code), one for voucher types and one for accounts.
#include "interfaces/asistente/PaginaAsistente.h"

class QLabel;

class PaginaEquivalencias : public PaginaAsistente {
  Q_OBJECT

 public:
  explicit PaginaEquivalencias(FrmTA_Interface& asistente);

  Controles::ControlArray EquivTxt;     // voucher-type equivalences, 5 rows of 2
  Controles::ControlArray EquivTxtCta;  // account equivalences, 5 rows of 2
  GrillaPaginada EquivTC;
  GrillaPaginada EquivCta;
  QLabel* lblpagina2 = nullptr;
  QLabel* lblPagina3 = nullptr;

  void LimpiarDetalle() override;
  void Validar(QLineEdit* caja, int indice, bool conMensaje) override;
  void Consultar() override;
  QList<QWidget*> OrdenTabulacion() const override;
  QList<ArmadoAsistente::TablaDeGrilla> Tablas() const override;

 protected:
  void GrillaEnfocada(GrillaPaginada& g, int Index) override;
  int GrillaCaracter(GrillaPaginada& g, QLineEdit* caja, int codigo) override;

 private:
  // A code read from a fixed-width file is longer than the width of the field the
  // basic-data box of that DataField names.
  bool LargoExcedido(const QString& campoBasico, const QString& valor) const;
  bool ValidarTipo(const Celda& c);
  bool ValidarCuenta(const Celda& c);
};
