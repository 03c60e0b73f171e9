#pragma once
// "Consulta...": the tree lookup dialog. It shows the rows of a lookup statement as
// a tree of codes (a code hangs under the longest code that begins it; article
// families under the parent the database names) and returns the chosen code's value,
// confirmed in its table, or the ticked codes.
#include "lookup/FiltroConsulta.h"
#include "platform/util/Variant.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Lib_FrmCons3Tree : public QDialog {
  Q_OBJECT
 public:
  explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
  ~Lib_FrmCons3Tree() override;

  QString SQL;
  QString CampoDevuelto;
  bool CheckBoxes = false;
  Variant ValorDevuelto;
  std::optional<QStringList> Valores;

  QComboBox* CmbSearch_0;
  QTreeWidget* TreeV;
  QPushButton* CmdAceptar;
  QPushButton* CmdCancelar;
  QPushButton* CmdNueva;

  void Cargar();           // form load
  void ArmarTreeVFamilias();
  void ArmarTreeVAutomatico();
  void CmdAceptar_Click();
  void CmdCancelar_Click();
  void CmdNueva_Click();
  void Filtrar();          // F5 in the search box
  void BusquedaIncremental();

  // The node of a key ("A" + code), or nullptr.
  QTreeWidgetItem* Nodo(const QString& clave) const;
  // Nodes in the order they were added (the root first).
  const QList<QTreeWidgetItem*>& Nodos() const { return nodos_; }
  static QString ClaveNodo(const QTreeWidgetItem* nodo);
  QString SQLBase() const { return sqlBase_; }

  using Presentador = std::function<void(Lib_FrmCons3Tree&)>;
  static void SetPresentador(Presentador presentador);
  void Mostrar();

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTreeWidgetItem* AgregarRaiz();
  void ColgarRaiz();
  QTreeWidgetItem* AgregarNodo(QTreeWidgetItem* padre, const QString& codigo, const QString& descripcion);
  void Registrar(QTreeWidgetItem* nodo, const QString& clave);
  // The node whose key is the longest one beginning `clave`, letter case ignored;
  // the earliest added among keys that differ only in case.
  QTreeWidgetItem* PadreAutomatico(const QString& clave) const;
  void LimpiarArbol();
  void CopiarMarca(QTreeWidgetItem* nodo);
  QList<QTreeWidgetItem*> nodos_;
  QHash<QString, QTreeWidgetItem*> porClave_;    // the exact key
  QHash<QString, QTreeWidgetItem*> porPliegue_;  // the case-folded key: its first node
  QString sqlBase_;
  QString sqlOrden_;
  QString columnaCaja_;
  FiltroConsulta filtro_;   // the F5 filter's parts
  bool copiando_ = false;
};
