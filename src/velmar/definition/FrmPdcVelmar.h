#pragma once
// Places one ledger account into a group and subgroup of a Velmar definition from
// outside the definition editor: adds its detail row, or moves the row it already
// has after the user agrees. A principal account of the definition is refused.
// Shown modeless through KTDLL::VelmarCta; only one instance exists at a time.
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

class FrmPdcVelmar : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPdcVelmar(QWidget* parent = nullptr);
  ~FrmPdcVelmar() override;

  // The account to place; read (trimmed) when "&Aceptar" is pressed.
  QString pCuenta;

  QLabel* Label1 = nullptr;
  QLabel* Image1[2] = {nullptr, nullptr};
  QLabel* lblTitulo[3] = {nullptr, nullptr, nullptr};
  QComboBox* CmbVelm = nullptr;
  QComboBox* CmbGrupo = nullptr;
  QComboBox* CmbSubgrupo = nullptr;
  QPushButton* CmdAceptar = nullptr;
  QPushButton* CmdCancelar = nullptr;

  void CargarDefiniciones();
  // Refills the group box only when Grupo is not given; always refills the subgroups.
  void CargarGrupos(const QString& Codigo, const std::optional<QString>& Grupo = std::nullopt);
  void ActualizarCuenta();

  // --- The program around the dialog --------------------------------------------------
  // Hooks Mostrar into the accounting services object's launcher VelmarCta.
  static void Instalar();
  // What VelmarCta does: creates and loads the dialog when none is open, sets the
  // account, shows it modeless and brings it forward.
  static void Mostrar(const QString& Cuenta);
  // The open dialog, or nullptr.
  static FrmPdcVelmar* Actual();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

};
