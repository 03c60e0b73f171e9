#pragma once
// A tree view's nodes as a service fills them, without widgets: keyed nodes placed
// at the top level, below or beside a node already there. The screen that shows the
// tree hands one over (platform/ui/NodosArbolQt.h over a QTreeWidget).
#include <QString>

class NodosArbol {
 public:
  // Where a new node goes, next to the node it names.
  enum class Relacion {
    Siguiente,  // the next sibling after it
    Hijo,       // its last child
  };

  virtual ~NodosArbol() = default;

  // Takes every node away and shows the tree with lines and expand boxes.
  virtual void Limpiar() = 0;
  // A node at the top level, after the ones there.
  virtual void AgregarRaiz(const QString& clave, const QString& texto) = 0;
  // A node placed next to the node keyed `relativa`, which must exist.
  virtual void Agregar(const QString& relativa, Relacion relacion, const QString& clave,
                       const QString& texto) = 0;
  virtual void Expandir(const QString& clave) = 0;
};
