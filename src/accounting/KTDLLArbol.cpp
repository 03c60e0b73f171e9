// The chart of accounts as a tree: each account nested below the nearest preceding
// account with a shorter code.
#include "accounting/KTDLL.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/NodosArbol.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QHash>
#include <QVector>

namespace {

struct FilaCuenta {
  QString codigo;
  QString descripcion;
};

void ArmarArbol(NodosArbol& arbol, const QString& sql, const QList<Variant>& valores = {}) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ArmarTreeVAutomatico"));
  QVector<FilaCuenta> filas;
  bool vacio = true;
  {
    ado::Recordset rs;
    p.Paso([&] {
      if (valores.isEmpty())
        db.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockReadOnly, -1, true);
      else
        db.AbrirRecordset(sql, valores, rs, nullptr, ado::adOpenDynamic, ado::adLockReadOnly, true);
    });
    // The rows are read in one block; no recordset stays open while the tree is filled.
    p.Paso([&] {
      vacio = rs.Eof();
      while (!rs.Eof()) {
        filas.append({ValoresSql::Texto(rs.Value(QStringLiteral("CODIGO"))),
                      ValoresSql::Texto(rs.Value(QStringLiteral("DESCRIPCION")))});
        rs.MoveNext();
      }
    });
    db.CierraRecordset(rs);
  }
  if (p.Abandonado() || vacio) return;

  // Each placed node's parent, by key: the nesting climbs from the last node placed.
  QHash<QString, QString> padres;
  bool conRaiz = false;
  p.Paso([&] {
    arbol.Limpiar();
    arbol.AgregarRaiz(QStringLiteral("A"), QStringLiteral("Plan General de Cuentas"));
    arbol.Expandir(QStringLiteral("A"));
    padres.insert(QStringLiteral("A"), QString());
    conRaiz = true;
  });
  if (p.Abandonado() || !conRaiz) return;

  QString actual = QStringLiteral("A");
  for (const FilaCuenta& fila : filas) {
    if (KTStuffContable::gCancelarProceso) {
      KTStuffContable::gCancelarProceso = false;
      return;
    }
    const QString clave = QStringLiteral("A") + fila.codigo;
    const QString texto = fila.codigo + QStringLiteral(" - ") + fila.descripcion;
    p.Paso([&] {
      if (padres.contains(clave))
        throw VbError(35602, QStringLiteral("La clave no es única en la colección"));
      // Climb while the current node's key is at least as long, then place the account.
      while (clave.size() < actual.size() && !padres.value(actual).isEmpty()) actual = padres.value(actual);
      if (clave.size() > actual.size()) {
        arbol.Agregar(actual, NodosArbol::Relacion::Hijo, clave, texto);
        padres.insert(clave, actual);
      } else {
        arbol.Agregar(actual, NodosArbol::Relacion::Siguiente, clave, texto);
        padres.insert(clave, padres.value(actual));
      }
      actual = clave;
    });
    if (p.Abandonado()) return;
  }
}

}  // namespace

void KTDLL::ArmarTreeVAutomatico(NodosArbol& TreeV1) {
  ArmarArbol(TreeV1,
             QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_Cuentas WHERE DADA_DE_BAJA = 0 ORDER BY codigo"));
}

void KTDLL::ArmarTreeVAutomatico(NodosArbol& TreeV1, const Variant& /*Desde*/) {
  const bool rubroImputable = Cfg(QStringLiteral("Rubro_Imputable")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
  const int largo = rubroImputable ? TD_SubCapitulo : TD_Rubro;
  ArmarArbol(TreeV1,
             QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_Cuentas WHERE LEN(CODIGO) >= ? AND DADA_DE_BAJA = 0 "
                            "ORDER BY CODIGO"),
             {Variant(largo)});
}
