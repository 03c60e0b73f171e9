#pragma once
// "Acerca de Ivra Gestión Contable": product, version and legal notice, with a button
// that starts the system-information program configured for this computer.
#include <QDialog>

class QLabel;
class QPushButton;

class FrmKT_About : public QDialog {
  Q_OBJECT
 public:
  explicit FrmKT_About(QWidget* parent = nullptr);

  // The program's about box, loaded on first use (not shown); closing it releases it.
  static FrmKT_About* Instancia();
  static bool Cargado();

  // Starts the system-information program: the command in the environment variable
  // VELMAR_INFO_SISTEMA, else key "InformacionSistema" of section "Programas" of
  // KT000p.INI (program and arguments, no shell). Without one, or when it cannot be
  // started, says that system information is not available. True when it started.
  static bool StartSysInfo();
  // The configured command, empty when none.
  static QString ProgramaInfoSistema();

  QLabel* picIcon;
  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* lblDescription1;
  QLabel* lblDescription2;
  QLabel* lblCompania;
  QLabel* lblDisclaimer;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;
};
