#pragma once
// The purge screen "Depuraciones": deletes for good every movement dated up to a
// cut-off, which is the end date of a closed fiscal year picked from the list or,
// when the database holds no closed year, a typed date. Closing it ends the program.
#include <QDate>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class FrmDep : public QWidget {
  Q_OBJECT
 public:
  explicit FrmDep(QWidget* parent = nullptr);
  ~FrmDep() override;

  // The accounting object's launcher shows this screen.
  static void Instalar();

  // True when the purge may run (boxes filled, every check passed, the user said Yes).
  bool ValidaDepuracion();
  // Every check that can refuse the purge, shown when one does: the year exists and
  // is closed, or the typed date is one; the stock step can run at that cut-off.
  bool Comprobar(QDate* corte = nullptr);
  // The cut-off "dd/mm/yyyy"; empty when the year names no row or the date is none.
  QString FechaDepuracion(const QString& ejercicio);
  // Checks one box (txtFields or txtFecha) and reports a refusal.
  void Campo_Valida(QWidget* caja);
  // The whole purge (the Aceptar button).
  void Depurar();

  bool PorEjercicio() const { return porEjercicio_; }

  QLabel* Label1 = nullptr;
  QLabel* ImgBasura = nullptr;
  QLabel* ImgTachito = nullptr;
  QLabel* lbln = nullptr;
  QComboBox* txtFields = nullptr;
  QLabel* lblDesc = nullptr;
  QLabel* lblHasta = nullptr;
  QLineEdit* txtFecha = nullptr;
  QPushButton* CmdAceptar = nullptr;
  QPushButton* CmdCAncelar = nullptr;
  QProgressBar* PBDepurar = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Form_Load();
  bool porEjercicio_ = false;
  bool enCurso_ = false;  // a purge runs: no second one, no closing
  QDate corte_;
};
