// The chart of accounts as a tree: each account nested below the nearest preceding
// account with a shorter code.
#include "accounting/KTDLL.h"

#include "accounting/KTDLLInterno.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVector>

namespace {

constexpr int kRolClave = Qt::UserRole;

QString Clave(const QTreeWidgetItem* item) { return item->data(0, kRolClave).toString(); }

struct FilaCuenta {
  QString codigo;
  QString descripcion;
};

void ArmarArbol(QTreeWidget* arbol, const QString& sql) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ArmarTreeVAutomatico"));
  QVector<FilaCuenta> filas;
  bool vacio = true;
  {
    ado::Recordset rs;
    p.Paso([&] { db.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockReadOnly, -1, true); });
    // The rows are read in one block; no recordset stays open while the tree is filled.
    p.Paso([&] {
      vacio = rs.Eof();
      while (!rs.Eof()) {
        filas.append({ktdll::Texto(rs.Value(QStringLiteral("CODIGO"))),
                      ktdll::Texto(rs.Value(QStringLiteral("DESCRIPCION")))});
        rs.MoveNext();
      }
    });
    db.CierraRecordset(rs);
  }
  if (p.Abandonado() || vacio || !arbol) return;

  QSet<QString> claves;
  QTreeWidgetItem* raiz = nullptr;
  p.Paso([&] {
    arbol->clear();
    arbol->setRootIsDecorated(true);
    arbol->setHeaderHidden(true);
    raiz = new QTreeWidgetItem(QStringList{QStringLiteral("Plan General de Cuentas")});
    raiz->setData(0, kRolClave, QStringLiteral("A"));
    arbol->addTopLevelItem(raiz);
    raiz->setExpanded(true);
    claves.insert(QStringLiteral("A"));
  });
  if (p.Abandonado() || !raiz) return;

  QTreeWidgetItem* actual = raiz;
  for (const FilaCuenta& fila : filas) {
    if (KTStuffContable::gCancelarProceso) {
      KTStuffContable::gCancelarProceso = false;
      return;
    }
    const QString clave = QStringLiteral("A") + fila.codigo;
    const QString texto = fila.codigo + QStringLiteral(" - ") + fila.descripcion;
    p.Paso([&] {
      if (claves.contains(clave))
        throw VbError(35602, QStringLiteral("La clave no es única en la colección"));
      // Climb while the current node's key is at least as long, then place the account.
      while (clave.size() < Clave(actual).size() && actual->parent()) actual = actual->parent();
      auto* nuevo = new QTreeWidgetItem(QStringList{texto});
      nuevo->setData(0, kRolClave, clave);
      if (clave.size() > Clave(actual).size()) {
        actual->addChild(nuevo);
      } else {
        QTreeWidgetItem* padre = actual->parent();
        if (padre)
          padre->insertChild(padre->indexOfChild(actual) + 1, nuevo);
        else
          arbol->insertTopLevelItem(arbol->indexOfTopLevelItem(actual) + 1, nuevo);
      }
      claves.insert(clave);
      actual = nuevo;
    });
    if (p.Abandonado()) return;
  }
}

}  // namespace

void KTDLL::ArmarTreeVAutomatico(QTreeWidget* TreeV1) {
  ArmarArbol(TreeV1,
             QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_Cuentas WHERE DADA_DE_BAJA = 0 ORDER BY codigo"));
}

void KTDLL::ArmarTreeVAutomatico(QTreeWidget* TreeV1, const Variant& /*Desde*/) {
  const bool rubroImputable = Cfg(QStringLiteral("Rubro_Imputable")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
  const int largo = rubroImputable ? TD_SubCapitulo : TD_Rubro;
  ArmarArbol(TreeV1,
             QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_Cuentas WHERE LEN(CODIGO) >= ") + QString::number(largo) +
                 QStringLiteral(" AND DADA_DE_BAJA = 0 ORDER BY CODIGO"));
}
