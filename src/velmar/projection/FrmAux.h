#pragma once
// FrmAux, "Cálculo de Variación": the variation calculator. Shown modally by the
// accounting services' launcher CalculoAux with an amount; a percentage typed in
// the box gives the amount plus the variation rounded to two decimals.
#include "platform/util/Variant.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmAux : public QDialog {
  Q_OBJECT

 public:
  explicit FrmAux(QWidget* parent = nullptr);

  // The amount in and the result out.
  Variant importe;
  Variant Calculo;

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1_0 = nullptr;  // "%"
  QLabel* Label1_1 = nullptr;  // "Importe"
  QLabel* Label1_2 = nullptr;  // "Cálculo"
  QLabel* lblImporte = nullptr;
  QLabel* lblCalculo = nullptr;
  QLineEdit* txtfields_0 = nullptr;  // the percentage, objectName "txtfields_0"
  QPushButton* CmdAceptar = nullptr;
  QPushButton* cmdCancelar = nullptr;

  // Fills the dialog from `importe` (the runtime's Form_Load).
  void Form_Load();
  // The amount plus the box's percentage of it, rounded to two decimals. The
  // percentage is read by the program's one rule for typed numbers; a text it cannot
  // read, or reads two ways, is refused naming the box, and false comes back with
  // the result as it was.
  bool Calcular();

  // How the launcher shows the dialog: exec() unless replaced. A test hands a function
  // that drives the loaded dialog instead; nullptr restores the modal display.
  using Presentador = std::function<void(FrmAux&)>;
  static void SetPresentador(Presentador presentador);

  // The launcher: sets the two values, shows a fresh dialog modally and copies the
  // values back when it hides.
  static void Mostrar(Variant& importe, Variant& Calculo);
  // Installs Mostrar as the accounting services' CalculoAux, and the projection
  // screen's modules (InstalarModulosProyeccion).
  static void Instalar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
