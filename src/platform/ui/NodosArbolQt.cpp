/*
 * Builds a tree from string keys: each new item goes into both the widget, which owns it, and a
 * hash that finds it again by key. The two must stay in step, so Limpiar empties both, and items
 * should not be deleted from the tree elsewhere.
 */
#include "platform/ui/NodosArbolQt.h"

#include "platform/util/VbError.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {
constexpr int kRolClave = Qt::UserRole;

QTreeWidgetItem* Item(const QString& clave, const QString& texto) {
  auto* item = new QTreeWidgetItem(QStringList{texto});
  item->setData(0, kRolClave, clave);
  return item;
}
}  // namespace

NodosArbolQt::NodosArbolQt(QTreeWidget* arbol) : arbol_(arbol) {}

void NodosArbolQt::Limpiar() {
  nodos_.clear();
  arbol_->clear();
  arbol_->setRootIsDecorated(true);
  arbol_->setHeaderHidden(true);
}

void NodosArbolQt::AgregarRaiz(const QString& clave, const QString& texto) {
  QTreeWidgetItem* item = Item(clave, texto);
  arbol_->addTopLevelItem(item);
  nodos_.insert(clave, item);
}

void NodosArbolQt::Agregar(const QString& relativa, Relacion relacion, const QString& clave,
                           const QString& texto) {
  // Looked up before the new item is allocated, so an unknown key throws with nothing created.
  QTreeWidgetItem* junto = Nodo(relativa);
  QTreeWidgetItem* item = Item(clave, texto);
  if (relacion == Relacion::Hijo) {
    junto->addChild(item);
  } else if (QTreeWidgetItem* padre = junto->parent()) {
    padre->insertChild(padre->indexOfChild(junto) + 1, item);
  } else {
    // A top-level item has no parent, so the tree itself takes the sibling: beside A in A, B the
    // new item gets index 1, before B.
    arbol_->insertTopLevelItem(arbol_->indexOfTopLevelItem(junto) + 1, item);
  }
  nodos_.insert(clave, item);
}

void NodosArbolQt::Expandir(const QString& clave) { Nodo(clave)->setExpanded(true); }

QTreeWidgetItem* NodosArbolQt::Nodo(const QString& clave) const {
  QTreeWidgetItem* item = nodos_.value(clave);
  if (!item) throw VbError(35601, QStringLiteral("No se encontró el elemento"));
  return item;
}
