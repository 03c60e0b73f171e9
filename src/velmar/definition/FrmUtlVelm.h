#pragma once
// Copy of a Velmar definition's structure under a new code: header (named "Copia de "
// and the source name), groups, subgroup and account rows with their balances set to
// zero, and principal accounts. Optionally the copy takes its twelve periods from the
// current fiscal year. The whole copy, including the replacement of a definition that
// already holds the new code, is one transaction: a copy left after an error writes
// nothing.
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmUtlVelm : public QWidget {
  Q_OBJECT
 public:
  explicit FrmUtlVelm(QWidget* parent = nullptr);
  ~FrmUtlVelm() override;

  // Controls (objectName = member name; the new-code box is "txtfields").
  QListWidget* LstVelm = nullptr;
  QLabel* lblLeyenda = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtfields[1] = {nullptr};
  QLabel* Label2 = nullptr;
  QCheckBox* ChkOpcion = nullptr;
  QPushButton* CmdAceptar = nullptr;
  QPushButton* CmdCancelar = nullptr;

  // Empties the new-code box and reads the list of definitions again. Each line
  // keeps the full stored code beside its text (Qt::UserRole).
  void Inicializa();
  // Checks one element of txtfields; sets HayError.
  void Campo_Valida(QLineEdit* caja);
  bool Datos_Validos();
  // The copy itself (what "&Aceptar" runs once the new code is valid).
  void Actualizar_Datos();
  // "SI" / "NO" caption of a tick box; other controls are left alone.
  static void MostrarOpcion(QWidget* control);
  // VALOR of the configuration key as passed; " " when missing, "" after a failure.
  QString Cfg(const QString& clave);

  // Periods "MM/yyyy" of the fiscal year from its first to its last day, at most
  // twelve (stops at the last day's month).
  static QStringList PeriodosEjercicio(const QDate& desde, const QDate& hasta);

  bool HayError = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool centrado_ = false;
  int largoCodigo_ = 10;
};
