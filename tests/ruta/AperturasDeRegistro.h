// Fixture kind: screen
#pragma once
// Every way a record screen opens a record besides the key typed into its key box,
// walked as a user walks them: each item of each of its lists, trees and grids chosen,
// confirmed with Enter and double-clicked; and each other box that takes a key, every
// key of interest typed there and confirmed. A window one of them opens modally is
// looked at and closed, so no way blocks the sweep.
#include "platform/ui/PantallaEdicion.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace aperturas {

// What the sweep looks at after each way (`paso` names it) and how it takes the screen
// back to its key before the next.
struct Usuario {
  std::function<void(const QString& paso)> mirar;
  std::function<void()> soltar;
  std::function<void(QWidget* modal)> mirarModal;  // a window opened modally, before it is closed
};

// The window's own lists, trees and grids that a user reaches.
inline QList<QAbstractItemView*> Vistas(QWidget* ventana) {
  QList<QAbstractItemView*> vistas;
  for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>())
    if (v->window() == ventana && !qobject_cast<QHeaderView*>(v) && v->isVisibleTo(ventana) && v->isEnabled() &&
        !qobject_cast<QComboBox*>(v->parentWidget() ? v->parentWidget()->parentWidget() : nullptr))
      vistas << v;
  return vistas;
}

// Each item of the first column under `padre` as its rows from the root, depth first:
// a path that is found again after the model was filled afresh.
inline void Caminos(const QAbstractItemModel* m, const QModelIndex& padre, QList<int> camino, QList<QList<int>>& todos) {
  if (!m) return;
  for (int f = 0; f < m->rowCount(padre); ++f) {
    QList<int> c = camino;
    c << f;
    todos << c;
    const QModelIndex i = m->index(f, 0, padre);
    if (m->hasChildren(i)) Caminos(m, i, c, todos);
  }
}

inline QModelIndex Indice(const QAbstractItemView* v, const QList<int>& camino) {
  const QAbstractItemModel* m = v->model();
  QModelIndex i = v->rootIndex();
  for (int f : camino) {
    if (!m || f >= m->rowCount(i)) return {};
    i = m->index(f, 0, i);
  }
  return i;
}

// While it lives, a window opened modally by what the user did is handed to
// `mirarModal` and closed, from inside its own event loop.
class CierraModales {
 public:
  explicit CierraModales(const Usuario& u) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [u] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (u.mirarModal) u.mirarModal(modal);
      modal->close();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Each item of each list, tree and grid of the window, chosen and confirmed with Enter,
// then double-clicked, the screen taken back after each.
inline void CadaElemento(QWidget* ventana, const Usuario& u) {
  for (QAbstractItemView* v : Vistas(ventana)) {
    const QPointer<QAbstractItemView> vista(v);
    const QString nombre = v->objectName().isEmpty() ? QString::fromLatin1(v->metaObject()->className()) : v->objectName();
    QList<QList<int>> caminos;
    Caminos(v->model(), v->rootIndex(), {}, caminos);
    for (const QList<int>& camino : caminos) {
      for (const bool doble : {false, true}) {
        if (!vista || !vista->isVisibleTo(ventana) || !vista->isEnabled()) break;
        const QModelIndex i = Indice(vista, camino);
        if (!i.isValid()) break;
        QApplication::setActiveWindow(ventana);
        CierraModales cierra(u);
        vista->setFocus();
        vista->scrollTo(i);
        vista->setCurrentIndex(i);
        QApplication::processEvents();
        if (doble) {
          const QRect celda = vista->visualRect(i);
          // As a user's double click reaches the window: a press and its release, then the
          // second press, which comes as the double click, and its release.
          QTest::mousePress(vista->viewport(), Qt::LeftButton, {}, celda.center());
          QTest::mouseRelease(vista->viewport(), Qt::LeftButton, {}, celda.center());
          if (vista) QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
          if (vista) QTest::mouseRelease(vista->viewport(), Qt::LeftButton, {}, celda.center());
        } else {
          QTest::keyClick(vista, Qt::Key_Return);
        }
        QApplication::processEvents();
        QStringList filas;
        for (int f : camino) filas << QString::number(f + 1);
        u.mirar(QStringLiteral("elemento %1 de %2 (%3)")
                    .arg(filas.join(QLatin1Char('.')), nombre,
                         doble ? QStringLiteral("doble clic") : QStringLiteral("Enter")));
        u.soltar();
      }
    }
  }
}

// The boxes of a record screen a user types into while only its key is open.
inline QList<QLineEdit*> CajasAbiertas(QWidget* ventana) {
  QList<QLineEdit*> cajas;
  for (QLineEdit* caja : ventana->findChildren<QLineEdit*>())
    if (caja->window() == ventana && caja->isVisibleTo(ventana) && caja->isEnabled() && !caja->isReadOnly() &&
        !qobject_cast<QComboBox*>(caja->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(caja->parentWidget()) &&
        !(caja->parentWidget() && qobject_cast<QAbstractItemView*>(caja->parentWidget()->parentWidget())))
      cajas << caja;
  return cajas;
}

// Every key of `claves` typed into each box other than the key box `clave` that a user
// can type into with only the key open, and confirmed with Enter.
inline void CadaOtraCaja(QWidget* ventana, QLineEdit* clave, const QStringList& claves, const Usuario& u,
                         const std::function<void(QLineEdit*, const QString&)>& teclear) {
  u.soltar();
  for (QLineEdit* caja : CajasAbiertas(ventana)) {
    if (caja == clave) continue;
    const QPointer<QLineEdit> viva(caja);
    for (const QString& valor : claves) {
      if (!viva || !viva->isVisibleTo(ventana) || !viva->isEnabled() || viva->isReadOnly()) break;
      CierraModales cierra(u);
      teclear(viva, valor);
      u.mirar(QStringLiteral("clave %1 tecleada en %2").arg(valor, viva->objectName()));
      u.soltar();
      if (viva) viva->clear();
    }
  }
}

}  // namespace aperturas
