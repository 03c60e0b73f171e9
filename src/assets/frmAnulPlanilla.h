#pragma once
// Annulment of posted calculations (frmAnulPlanilla): a tree of the control ids of
// the active fiscal year, the annulled ones marked; the current node (chosen by mouse
// or keyboard) lists a control's rows; "Anular" reverses the control whose rows are
// on show (AnularControl) and rebuilds the tree. A
// top-level screen: closing it ends the program.
//
// Tests find the controls by their objectName: "TreeView1", "ListView1", "Frame1",
// "CmdAnular", "CmdCerrar".
#include <QString>
#include <QWidget>
#include <memory>

class Lbc_Asiento;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAnulPlanilla : public QWidget {
  Q_OBJECT

 public:
  explicit frmAnulPlanilla(QWidget* parent = nullptr);
  ~frmAnulPlanilla() override;

  QTreeWidget* TreeView1 = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QFrame* Frame1 = nullptr;
  QPushButton* CmdAnular = nullptr;
  QPushButton* CmdCerrar = nullptr;

  void Cargar_Controles();
  void Cargar_Control(QString& IdControl);
  void CmdAnular_Click();
  void TreeView1_NodeClick(QTreeWidgetItem* nodo);

  // The data role that holds a node's key.
  static constexpr int kClave = Qt::UserRole;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The control on show as the user reads it: "Nº de Control 4", " (cuenta 1205)" and
  // its entries, for the question and for what the annulment tells.
  struct Mostrado {
    QString control, cuenta, asientos, contrasentados;
  };
  Mostrado LoMostrado(const QString& id) const;

  Lbc_Asiento& Asiento();
  std::unique_ptr<Lbc_Asiento> asiento_;
  // The control whose rows the list shows (empty when none), and whether its node
  // is marked annulled.
  QString mostrado_;
  bool mostradoAnulado_ = false;
};
