#pragma once
// The chart of accounts as a tree ("Plan General de Cuentas"), filled by the accounting
// services' launcher, with one button that expands or collapses every branch at once
// and one that stops a running expansion. It only displays; closing it leaves the
// program running.
#include <QWidget>

class QToolButton;
class QTreeWidget;

class FrmTreeCuentas : public QWidget {
  Q_OBJECT
 public:
  explicit FrmTreeCuentas(QWidget* parent = nullptr);
  ~FrmTreeCuentas() override;

  // The launcher's screen: the one window, shown, for the launcher to fill.
  static void Instalar();

  QTreeWidget* TreeV() const { return tree_; }
  QToolButton* ChkRama() const { return rama_; }
  QToolButton* CmdActualizar() const { return actualizar_; }

  // Expands (ChkRama ticked) or collapses every node, in the tree's order.
  void ChkRama_Click();
  // Asks a running expansion to stop.
  void CmdActualizar_Click();
  // How many times the running or last expansion redrew the tree.
  int Redibujos() const { return redibujos_; }
  bool Recorriendo() const { return recorriendo_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTreeWidget* tree_ = nullptr;
  QToolButton* rama_ = nullptr;
  QToolButton* actualizar_ = nullptr;
  QToolButton* cerrar_ = nullptr;
  int redibujos_ = 0;
  bool recorriendo_ = false;
  bool vaciado_ = false;
  bool cerrarAlTerminar_ = false;
};
