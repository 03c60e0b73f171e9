// The two lookups of the general-ledger builder: the exchange rate of a journal
// line and the copy-book title that holds an account.
#include "auxledgers/MayoresAuxiliares.h"

#include "auxledgers/TitulosCopiadores.h"
#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

Currency MayoresAuxiliares::ObtieneCotizacion(const Variant& IdCotizacion, const QString& Moneda) {
  Procedimiento p(QStringLiteral("ObtieneCotizacion"));
  const QString texto = ValoresSql::Texto(IdCotizacion).trimmed();
  if (texto.isEmpty() || texto == QLatin1String("0")) return Currency::FromInt(1);
  Currency tasa;
  QString id;
  // A text that is not a number never reaches the statement.
  if (!p.Paso([&] { id = ValoresSql::Entero(texto); }) || id.isEmpty()) return tasa;
  ado::Recordset rs;
  p.Paso([&] {
    rs.Open(QStringLiteral("SELECT * FROM TA_COTIZACION WHERE ID = ?"), &gDB().gCnn, {Variant(id.toLongLong())});
  });
  p.Paso([&] {
    if (rs.Eof()) {
      tasa = Currency::FromInt(1);
      return;
    }
    // Straight from the stored number: its text would depend on the locale.
    tasa = Currency::FromDouble(rs.Value(QStringLiteral("MONEDA") + Moneda.trimmed()).ToDouble());
  });
  if (p.Abandonado()) return tasa;
  p.Paso([&] { gDB().CierraRecordset(rs); });
  return tasa;
}

void TitulosCopiadores::Leer(Procedimiento& p) {
  rangos_.clear();
  ado::Recordset rs;
  p.Paso([&] { rs.Open(QStringLiteral("SELECT * FROM TA_TITCOPIADORES ORDER BY CODIGO"), &gDB().gCnn); });
  ValoresSql::RecorrerHasta(p, rs, [&] {
    const Variant desde = rs.Value(QStringLiteral("Desde"));
    const Variant hasta = rs.Value(QStringLiteral("Hasta"));
    // A range with a Null bound holds no account.
    if (!desde.IsNull() && !hasta.IsNull())
      rangos_.append({ValoresSql::Texto(rs.Value(QStringLiteral("Codigo"))), desde.ToString(), hasta.ToString()});
    return false;
  });
  dejado_ = p.Abandonado();
  if (rs.IsOpen() && !dejado_) p.Paso([&] { rs.Close(); });
}

QString TitulosCopiadores::Titulo(const QString& cuenta) const {
  if (dejado_) return QString();
  for (const Rango& r : rangos_)
    if (cuenta.compare(r.desde, Qt::CaseInsensitive) >= 0 && cuenta.compare(r.hasta, Qt::CaseInsensitive) <= 0)
      return r.codigo;
  return QString(4, QChar(0xFF));
}

QString MayoresAuxiliares::Obtiene_Copiador(const QString& Cuenta) {
  Procedimiento p(QStringLiteral("Obtiene_Copiador"));
  TitulosCopiadores titulos;
  titulos.Leer(p);
  return titulos.Titulo(Cuenta);
}
