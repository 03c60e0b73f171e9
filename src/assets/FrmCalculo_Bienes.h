#pragma once
// The calculation sheet of fixed assets (FrmCalculo_Bienes): the parameters of a
// calculation (asset-account range, inflation-result account, voucher, period, date)
// in FrmParam; the sheet on show, one per asset or capitalised improvement, in the
// header FrmCab and the grid MSFlexGrid1 of FrmDetalle. The sheets themselves are
// the model `Planilla` (PlanillaCalculo); the grid and the header labels are
// repainted from it after every load and recalculation.
//
// Two states: idle (after Inicializa: range boxes open, no rows) and sheets loaded
// (after a valid voucher type built the sheets: range boxes closed, GRABAR on).
// Closing the screen ends the program. The screen relies on the start-up routine
// having run (the program registers it to run first); its own load only reads the
// accounting configuration.
//
// Tests find the controls by their objectName: "txtFields_0" ... "txtFields_10",
// "OptPeriodo_0" ... "OptPeriodo_2", "MSFlexGrid1", "TxtEdit", "CmdAnterior",
// "CmdSiguiente", "UtilTav1", the header labels by their names.
#include "assets/PlanillaCalculo.h"
#include "assets/TemporalesPlanilla.h"
#include "platform/ui/Controles.h"
#include "platform/util/Variant.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <cstdint>
#include <functional>
#include <memory>

class Lbc_Asiento;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class UtilTav;

class FrmCalculo_Bienes : public QWidget {
  Q_OBJECT

 public:
  // Runs the load: the per-screen set-up, the accounting configuration, Inicializa.
  explicit FrmCalculo_Bienes(QWidget* parent = nullptr);
  ~FrmCalculo_Bienes() override;

  // The settings file of the screen's options.
  static QString ArchivoIni() { return QStringLiteral("KT000p.INI"); }

  // --- Controls --------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QGroupBox* FrmParam = nullptr;
  QGroupBox* FrmCab = nullptr;
  QGroupBox* FrmDetalle = nullptr;
  Controles::ControlArray txtFields;  // txtFields(0) .. txtFields(10)
  std::array<QRadioButton*, 3> OptPeriodo{};
  QLabel* lbldescTC = nullptr;
  QLabel* LblDescCta = nullptr;
  QLabel* lblCta_Identificacion = nullptr;
  QLabel* lblCodigo = nullptr;
  QLabel* lblID = nullptr;
  QLabel* lblDepreciacionAcumulada = nullptr;
  QLabel* lblDepreciacion = nullptr;
  QLabel* lblDadoDeBaja = nullptr;
  QLabel* lblDescripcion = nullptr;  // the name of the asset (and improvement) on show
  QLabel* lblPlanilla = nullptr;
  QLabel* lblPagina = nullptr;  // hidden: the number of the sheet on show
  QPushButton* CmdAnterior = nullptr;
  QPushButton* CmdSiguiente = nullptr;
  std::array<QLabel*, PlanillaCalculo::ColGrabado> lblTitulo{};  // titles of columns 0..11
  QTableWidget* MSFlexGrid1 = nullptr;
  QLineEdit* TxtEdit = nullptr;

  // --- Screen state ----------------------------------------------------------------
  bool HayError = false;
  bool Grabando = false;
  std::int16_t CampoActual = 0;
  PlanillaCalculo Planilla;  // sheet file, sheet count and the page on show
  Lbc_Asiento& Asiento();    // created at its first use, kept for the screen's life

  // --- Frame ------------------------------------------------------------------------
  void Inicializa();
  void DetalleOn(bool& activo);
  void DetalleOn(bool&& activo) { DetalleOn(activo); }
  void LimpiaTemporales();
  void UtilTav1_AccionBarra(const QString& clave);
  // Where the posting of the loaded sheets runs ("GRABAR").
  void GrabarPlanilla();
  void CmdAnterior_Click();
  void CmdSiguiente_Click();
  void Form_Resize();
  // The box of a DataField (letter case ignored); nullptr when none has it.
  QLineEdit* Caja(const QString& campo) const;
  // Sheets built and not yet posted: CANCELAR and the close box ask before dropping them.
  bool PlanillasSinAsentar();
  static QString PreguntaAbandonar();

  // --- Parameters --------------------------------------------------------------------
  void txtfields_GotFocus(int indice);
  void txtfields_KeyDown(int indice, int tecla, int shift);
  void txtfields_KeyPress(int indice, int& tecla);
  void Campo_Valida(std::int16_t& indice, QLineEdit* caja);
  // The checks of Campo_Valida, one per box, each given the box and its trimmed text.
  // An account box takes an account by the rule every posting follows: its asset
  // flag as stored, or nothing once refused.
  std::optional<Variant> ValidaImputable(QLineEdit* caja, const QString& cuenta);
  void ValidaCuentaRango(QLineEdit* caja, const QString& t);
  bool RangoInvertido(QLineEdit* caja);
  void ValidaTipoComprobante(QLineEdit* caja, const QString& t);
  void ValidaSucursal(QLineEdit* caja, const QString& t);
  void ValidaNumero(QLineEdit* caja, const QString& t);
  void ValidaLetra(QLineEdit* caja, const QString& t);
  void ValidaCuentaREI(QLineEdit* caja, const QString& t);
  void ValidaIdDesde(QLineEdit* caja, const QString& t);
  void ValidaIdHasta(QLineEdit* caja, const QString& t);
  void ValidaCantMeses(QLineEdit* caja, const QString& t);
  void ValidaFecha(QLineEdit* caja, const QString& t);
  void ConsultaCampo();
  void DeterminaPeriodo();
  void OptPeriodo_Click(int indice);
  // The step of a valid voucher type while the range is open: the sheets built, the
  // limits applied, sheet 1 on show, the range closed.
  void ArmarPlanillas();

  // --- Grid and cell editor ----------------------------------------------------------
  void MsFlex_Inicializa();
  // The page of the model into the grid and the header labels.
  void MostrarPagina();
  // Sizes the shown columns to their texts, moves the titles over them and widens
  // the window when the grid cannot hold them.
  void AjustarColumnas();
  // Lays the header's second row out for the sheet on show: the write-off notice, the
  // asset's name in the room up to the sheet's position and the page buttons, which
  // stand at the frame's right edge. With `ensanchar` it first widens the window (within its
  // screen) to hold a name longer than that room.
  void AcomodarCabecera(bool ensanchar = false);
  void Cargar_Pagina(const QString& nroPlanilla);
  void MSFlexGrid1_KeyPress(int& tecla);
  void EditarCelda(QTableWidget* grilla, QLineEdit* caja, int tecla);
  void EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int shift);
  void TxtEdit_KeyPress(int& tecla);
  void MSFlexGrid1_GotFocus();
  void MSFlexGrid1_LeaveCell(int fila, int columna);
  // The adjusted cost typed in its cell, as the sheet keeps it (a plain regional
  // number; blank as typed), or nothing once refused.
  std::optional<QString> CostoTecleado(const QString& texto);

  // Column widths in twips.
  static const std::array<int, PlanillaCalculo::Columnas>& AnchosColumnas();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConstruirParametros();
  void ConstruirCabecera();
  void ConstruirDetalle();
  void Rechazar(QLineEdit* caja, const QString& mensaje);
  void HabilitarConsultar(int indice);
  void EnfocarGrilla();
  QString Texto(const QString& campo) const;
  void SetTexto(const QString& campo, const QString& texto);
  void Habilitar(const QString& campo, bool activo);
  // The number of month boundaries between two configuration dates.
  static int MesesEntre(const QDate& desde, const QDate& hasta);

  std::unique_ptr<Lbc_Asiento> asiento_;
  ReservaPlanilla reserva_;
  bool moviendo_ = false;  // the program sets the current cell
};
