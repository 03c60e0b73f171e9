#pragma once
// The import-mask wizard's page 3, "Datos Básicos Sistema Destino": for each basic datum
// of a voucher (header boxes 4 to 12) and, for vouchers that feed the VAT books, each
// book amount (boxes 13 to 22), the source file's field that carries it, picked from the
// list of the structure's names laid over the box. The voucher number is one field with
// its layout, or three (branch, number, letter).
#include "interfaces/asistente/PaginaAsistente.h"

#include <array>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;

class PaginaBasicos : public PaginaAsistente {
  Q_OBJECT

 public:
  explicit PaginaBasicos(FrmTA_Interface& asistente);

  static constexpr int kPrimeraCaja = 4;
  static constexpr int kUltimaCaja = 22;
  // Header box i (kPrimeraCaja to kUltimaCaja, "txtFields_4" .. "txtFields_22").
  QLineEdit* Txt(int i) const { return cajas_[i - kPrimeraCaja]; }
  const Controles::ControlArray& Cajas() const { return cajas_; }

  QFrame* FrmDatosBasicos = nullptr;
  QComboBox* CmbFields = nullptr;
  QComboBox* CmbFormatoComprobante = nullptr;
  QCheckBox* chkNroComprobante = nullptr;
  QCheckBox* ChkAfectaLibros = nullptr;
  QComboBox* CmbLibrosTipo = nullptr;
  std::array<QLabel*, 10> lblIva{};
  QLabel* lblTitulo13 = nullptr;  // "Comprobante" or "Sucursal"
  QLabel* lblTitulo17 = nullptr;  // "Número"
  QLabel* lblTitulo18 = nullptr;  // "Letra"
  QLabel* lblTitulo20 = nullptr;  // "Formato"

  void CmbFields_Click();
  void chkNroComprobante_Click();
  void ChkAfectaLibros_Click();
  void CmbLibrosTipo_Click();
  void CmbFormatoComprobante_Click();
  // Lays out the VAT-book boxes for "Compras", "Ventas", or none.
  void Armar_LibrosIva(const QString& Tipo);
  // The field-name list over a basic-data box: the structure's named rows, trimmed,
  // then one blank item.
  void CargarCmbFields();
  void OcultarListaDeCampos();
  // The basic-data DataFields that take a file field from CmbFields.
  static bool EsCampoBasico(const QString& dataField);
  // The file field the box of that DataField names, trimmed.
  QString CampoDe(const QString& dataField) const;
  // The file fields the basic-data boxes name (the voucher's date to its main account).
  QStringList CamposNombrados() const;

  void Reiniciar() override;
  void LimpiarDetalle() override;
  void Cargar(Procedimiento& p, const FilaLeida& encabezado, const QString& nombre) override;
  void TrasCargar(Procedimiento& p) override;
  void PonerEncabezado(ArmadoAsistente::FilaEncabezado& fila) const override;
  bool PuedeDejarse() override;
  bool ValidaParaGrabar() override;
  void AlMostrar() override;
  void Validar(QLineEdit* caja, int indice, bool conMensaje) override;
  QList<QWidget*> OrdenTabulacion() const override;
  QList<QComboBox*> ListasSuperpuestas() const override { return {CmbFields}; }

 protected:
  void CajaEnfocada(int Index) override;
  bool SiguienteDesdeLista(int Index, int KeyCode) override;
  bool EventoDeLista(QComboBox* lista, QEvent* event) override;

 private:
  void CrearCajasBasicas(QGridLayout* g);
  void CrearCajasIva(QGridLayout* iva);
  // Another basic-data box (4 to 12) names the same file field.
  bool Campo_Repetido(int Index) const;
  // The blank choice of the list: the box names no field.
  int ItemEnBlanco() const;

  Controles::ControlArray cajas_;
};
