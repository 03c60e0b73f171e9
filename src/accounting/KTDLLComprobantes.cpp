// Voucher types (letters, branches, last numbers), subledger acceptance of voucher
// types, and the next fixed-asset identifiers.
#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "data/ValoresSql.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDateTime>

using ValoresSql::Texto;

namespace {
// Voucher-type codes are keyed by their right-aligned four-character form, so "FC" and " FC " both
// become the same key with the two letters at the right end. GrabaUltimoCpte compares CODIGO
// directly with this text, without trimming the column, so it finds no row without this padding.
QString Codigo4(const QString& tc) { return Utilidades::AlinearDerecha(vbrt::Trim(tc), 4); }
double Numero(const Variant& v) { return vbrt::Val(Texto(v)); }
}  // namespace

// Stores Nro as the last number used for one letter of a voucher type. The result is true only
// when the transaction confirms and no step was abandoned; a caller that gets false must treat the
// number as not stored.
bool KTDLL::GrabaUltimoCpte(const QString& TC, const QString& Sistema, const QString& /*Suc*/, const QString& Nro,
                            const QString& letra) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("GrabaUltimoCpte"));
  // Skipping a step of a single-row update leaves the number unstored: Ignore ends
  // it like Abort, and only a retried step that succeeds counts. Inside a posting it
  // joins the posting's transaction; alone it is a save of its own, so a database
  // busy with another workstation's work gives the busy box.
  p.SetIgnorarTermina(true);
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(db.gCnn, p);
  // Without a transaction nothing has been read or changed yet, so leaving here needs no cleanup.
  if (!t) return false;
  t->Paso(p, [&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ? AND SISTEMA = ?"),
                      {Variant(Codigo4(TC)), Variant(vbrt::Trim(Sistema))}, LrcsTrabajo, nullptr, ado::adOpenDynamic,
                      ado::adLockOptimistic, true);
  });
  t->Paso(p, [&] { LrcsTrabajo.MoveFirst(); });
  t->Paso(p, [&] {
    // Each letter has its own column in the row: letter "A" writes A_ULTIMO_NRO and leaves the
    // counters of the other letters alone. The letter is trimmed because it becomes part of the
    // column name.
    LrcsTrabajo(vbrt::Trim(letra) + QStringLiteral("_ULTIMO_NRO")).SetValue(Variant(Nro));
    LrcsTrabajo(QStringLiteral("fechahora_modificacion")).SetValue(Variant(QDateTime::currentDateTime()));
  });
  t->Paso(p, [&] { LrcsTrabajo.Update(); });
  // Nothing half-written stays pending on the shared work recordset.
  db.CierraRecordset(LrcsTrabajo);
  // Both tests are needed: a confirmed transaction does not by itself prove that each step ran.
  return t->Confirmar() && !p.Abandonado();
}

// L is both input and output: it picks the columns to read and comes back trimmed. Suc and Nro
// come back zero-padded, so 3 gives "0003" and 125 gives "00000125".
void KTDLL::DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L) {
  // A letter outside this set leaves Suc, Nro and L as the caller passed them, unlike a voucher
  // type without a row, which clears all three.
  if (vbrt::InStr(1, QStringLiteral("ABCXE"), L, true) == 0 && !L.isEmpty()) return;
  Procedimiento p(QStringLiteral("DatosComprobante"));
  std::optional<AlmacenContable::FilaComprobante> fila;
  p.Paso([&] { fila = AlmacenContable::LeerComprobante(TC, AlmacenContable::Fallo::Caja); });
  p.Paso([&] {
    if (fila) {
      const QString letra = vbrt::Trim(L);
      Suc = vbrt::Format(Numero(fila->Valor(letra + QStringLiteral("_SUC_DEFAULT"))), QStringLiteral("0000"));
      Nro = vbrt::Format(Numero(fila->Valor(letra + QStringLiteral("_ULTIMO_NRO"))), QStringLiteral("00000000"));
      L = letra;
    } else {
      Suc.clear();
      Nro.clear();
      L.clear();
    }
  });
}

// The company's own CONDIVA decides first and the customer's condition matters only when it is 1:
// customer "2" then gives "A" and "3" gives "B". A blank CONDIVA gives "Z" and any other value
// "C".
QString KTDLL::DeterminaLetra(const QString& COND_IVA_CLIEN) {
  const QString condicion = Cfg(QStringLiteral("CONDIVA"));
  if (vbrt::Val(condicion) == 1) return vbrt::Val(COND_IVA_CLIEN) <= 2 ? QStringLiteral("A") : QStringLiteral("B");
  if (vbrt::Trim(condicion).isEmpty()) return QStringLiteral("Z");
  return QStringLiteral("C");
}

// True when no letter listed in the row's Letras has a last, first or final number above zero.
// With Letras "AB", zeros for A and B_NRO_DESDE at 1, the scan stops at B and the result is false.
// A voucher type without a row has nothing numbered, so it gives true.
bool KTDLL::ComprobanteEntrada(const QString& TC) {
  Procedimiento p(QStringLiteral("ComprobanteEntrada"));
  // Voucher-type codes are stored right-aligned; both sides are compared trimmed.
  std::optional<AlmacenContable::FilaComprobante> fila;
  p.Paso([&] { fila = AlmacenContable::LeerComprobante(TC, AlmacenContable::Fallo::Caja, true); });
  bool numerado = false;
  p.Paso([&] {
    if (!fila) return;
    const QString letras = vbrt::Trim(Texto(fila->Valor(QStringLiteral("Letras"))));
    for (const QChar c : letras) {
      const QString l(c);
      const double ultimo = vbrt::Val(fila->Valor(l + QStringLiteral("_ULTIMO_NRO")).ToString());
      const double desde = vbrt::Val(fila->Valor(l + QStringLiteral("_NRO_DESDE")).ToString());
      const double hasta = vbrt::Val(fila->Valor(l + QStringLiteral("_NRO_HASTA")).ToString());
      if (ultimo > 0 || desde > 0 || hasta > 0) {
        numerado = true;
        return;
      }
    }
  });
  // Tested before the result because numerado is still false after an abandoned read and would
  // otherwise come out as true.
  if (p.Abandonado()) return false;
  return !numerado;
}

// Reads the rows of one subledger and walks them until the trimmed TC matches, ignoring letter
// case. On a match LrcsTrabajo stays open; without one it is closed here.
bool KTDLL::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ValidaSubdiarioTC"));
  // The subledger code is stored right-aligned; both sides are compared trimmed.
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
                      {Variant(vbrt::Trim(Subdiario))}, LrcsTrabajo, nullptr, ado::adOpenForwardOnly,
                      ado::adLockReadOnly, true);
  });
  const QString tc = vbrt::Trim(TC);
  bool hallado = false;
  ValoresSql::RecorrerHasta(p, LrcsTrabajo, [&] {
    hallado = vbrt::StrComp(vbrt::Trim(Texto(LrcsTrabajo.Value(QStringLiteral("TC")))), tc, true) == 0;
    return hallado;
  });
  if (hallado) return true;
  if (!p.Abandonado()) db.CierraRecordset(LrcsTrabajo);
  return false;
}

// Asks whether a voucher type belongs to at least one subledger, whichever it is;
// ValidaSubdiarioTC ties it to a given one. A hit leaves LrcsTrabajo open.
bool KTDLL::ValidaTCRegistraciones(const QString& Tipo) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ValidaTCRegistraciones"));
  bool resultado = false;
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(tC))=?"),
                      {Variant(vbrt::Trim(Tipo))}, LrcsTrabajo, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                      true);
  });
  p.Paso([&] { resultado = !LrcsTrabajo.Eof(); });
  if (!resultado && !p.Abandonado()) db.CierraRecordset(LrcsTrabajo);
  return resultado;
}

// --- Fixed-asset identifiers -------------------------------------------------------------------------------
namespace {
// A Null or Empty maximum means there are no identifiers yet, so numbering starts at "1";
// otherwise a maximum of 41 gives "42".
QString Siguiente(const Variant& maximo) {
  if (maximo.IsNull() || maximo.IsEmpty()) return QStringLiteral("1");
  return vbrt::Trim(QString::number(static_cast<qlonglong>(vbrt::Val(maximo.ToString())) + 1));
}
}  // namespace

QString KTDLL::UltimoIDBienDeUso() {
  Procedimiento p(QStringLiteral("UltimoIdBienDeUso"));
  QString resultado;
  p.Paso([&] { resultado = Siguiente(AlmacenContable::MayorCodigoBien(AlmacenContable::Fallo::Caja)); });
  return p.Abandonado() ? QString() : resultado;
}

// Novelties are numbered within each asset, so the maximum is sought for CodigoBien alone. The
// conversion to a whole number sits inside the step, so that a code that cannot be converted fails
// there. Empty text means no identifier was obtained.
QString KTDLL::UltimoIDNovedadBienDeUso(const QString& CodigoBien) {
  Procedimiento p(QStringLiteral("UltimoIdNovedadBienDeUso"));
  QString resultado;
  p.Paso([&] {
    resultado = Siguiente(AlmacenContable::MayorNovedadBien(
        Variant(ValoresSql::Entero(vbrt::Trim(CodigoBien)).toLongLong()), AlmacenContable::Fallo::Caja));
  });
  return p.Abandonado() ? QString() : resultado;
}
