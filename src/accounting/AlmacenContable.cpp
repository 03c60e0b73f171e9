#include "accounting/AlmacenContable.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

namespace AlmacenContable {

namespace {

void Abrir(ado::Recordset& rs, const QString& sql, const QList<Variant>& valores, Fallo fallo,
           ado::CursorType cursor = ado::adOpenForwardOnly, ado::LockType bloqueo = ado::adLockReadOnly) {
  DB_Dll& db = gDB();
  if (fallo == Fallo::Caja) {
    db.AbrirRecordset(sql, valores, rs, nullptr, cursor, bloqueo, true);
    return;
  }
  db.CierraRecordset(rs);
  rs.Open(sql, &db.gCnn, valores, cursor, bloqueo);
}

}  // namespace

void AbrirEjercicio(ado::Recordset& rs, const Variant& periodo, Fallo fallo) {
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ?"), {periodo}, fallo);
}

void AbrirEjercicioNumero(ado::Recordset& rs, qlonglong periodo, Fallo fallo) {
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE CONVERT(INT,PERIODO) = ?"), {Variant(periodo)}, fallo);
}

void AbrirEjercicios(ado::Recordset& rs, Fallo fallo, ado::CursorType cursor, ado::LockType bloqueo) {
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), {}, fallo, cursor, bloqueo);
}

void AbrirCuenta(ado::Recordset& rs, const QString& codigo, Fallo fallo) {
  Abrir(rs, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = ?"), {Variant(vbrt::Trim(codigo))}, fallo);
}

void AbrirComprobante(ado::Recordset& rs, const QString& tc, Fallo fallo, ado::CursorType cursor,
                      ado::LockType bloqueo) {
  Abrir(rs, QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ?"),
        {Variant(Utilidades::AlinearDerecha(vbrt::Trim(tc), 4))}, fallo, cursor, bloqueo);
}

void AbrirUltimoBien(ado::Recordset& rs, Fallo fallo) {
  Abrir(rs, QStringLiteral("SELECT MAX(CODIGO) AS ELCODIGO FROM MA_BIENES"), {}, fallo);
}

void AbrirUltimaNovedadBien(ado::Recordset& rs, const Variant& codigoBien, Fallo fallo) {
  Abrir(rs, QStringLiteral("SELECT MAX(ID) AS ELID FROM MA_BIENES_novedades WHERE CODIGO = ?"), {codigoBien}, fallo);
}

}  // namespace AlmacenContable
