#pragma once
// "Menú Provisorio Operacional del Sistema": a chooser of one option from a list.
// The caller adds the options (a code and the text shown), runs the dialog and reads
// Cancelar and pMenu when it closes.
//
// It also hosts the common file dialog DlgCmd1 that the publications screen borrows:
// the program's one instance (Instancia) is created hidden on first use and keeps
// the dialog's settings between uses.
#include <QDialog>
#include <QStringList>

class CommonDialog;
class QListWidget;
class QPushButton;

class frmmdi : public QDialog {
  Q_OBJECT
 public:
  explicit frmmdi(QWidget* parent = nullptr);

  // The program's instance, created (not shown) on first use.
  static frmmdi& Instancia();

  // Appends an option; its code is what pMenu receives when it is chosen.
  void AgregarOpcion(const QString& codigo, const QString& texto);

  bool Cancelar = false;  // left without a choice
  QString pMenu;          // code of the chosen option

  QListWidget* ListView1;
  QPushButton* CmdAceptar;
  QPushButton* CmdCancelar;
  CommonDialog* DlgCmd1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Elegir();
  QStringList codigos_;
};
