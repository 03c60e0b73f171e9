#pragma once
// The nodes of a QTreeWidget, for a service that fills a tree it does not show. A
// node's key is kept in data(0, Qt::UserRole) of its item.
#include "platform/util/NodosArbol.h"

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

class NodosArbolQt : public NodosArbol {
 public:
  explicit NodosArbolQt(QTreeWidget* arbol);

  void Limpiar() override;
  void AgregarRaiz(const QString& clave, const QString& texto) override;
  void Agregar(const QString& relativa, Relacion relacion, const QString& clave,
               const QString& texto) override;
  void Expandir(const QString& clave) override;

 private:
  QTreeWidgetItem* Nodo(const QString& clave) const;

  QTreeWidget* arbol_;
  QHash<QString, QTreeWidgetItem*> nodos_;
};
