#pragma once
// "Recepción de Información": the batches of data the suite's reception process
// took into the journal, one line each, and the annulment of one batch (its journal
// lines deleted and the batch marked, in one transaction). A batch with a line
// already summarised cannot be annulled. Closing it ends the program.
#include <QWidget>
#include <cstdint>

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FrmTransmisiones : public QWidget {
  Q_OBJECT
 public:
  explicit FrmTransmisiones(QWidget* parent = nullptr);
  ~FrmTransmisiones() override;

  void Cargar_Transmisiones();
  // Annuls the batch, all or nothing; true when it committed.
  bool Anular_Transmision(std::int32_t n);

  void ListView1_ItemClick(QTreeWidgetItem* item);
  void CmdAnular_Click();

  QTreeWidget* ListView1 = nullptr;
  QFrame* Frame1 = nullptr;
  QPushButton* CmdAnular = nullptr;
  QPushButton* CmdCerrar = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
