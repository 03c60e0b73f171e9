#pragma once
// The fixed reading list behind the program's areas. Reads and writes no data.
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FrmBiblioGrafia : public QWidget {
 public:
  explicit FrmBiblioGrafia(QWidget* parent = nullptr);

  // Builds the list afresh.
  void Cargar_Bibliografia();
  void CmdAceptar_Click();
  // Sorts the rows by a column (0 to 3), ascending, as text.
  void Ordenar(int columna);
  // The reference of a row read whole, in a message.
  void MostrarReferencia(const QTreeWidgetItem* fila);

  QTreeWidget* ListView1() const { return lista_; }
  QPushButton* CmdAceptar() const { return aceptar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AjustarColumnas();
  void RepartirColumnas(int lugar);

  QTreeWidget* lista_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool ajustando_ = false;
};
