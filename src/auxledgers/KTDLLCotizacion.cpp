// The two lookups of the general-ledger builder: the exchange rate of a journal
// line and the copy-book title that holds an account.
#include "accounting/KTDLL.h"

#include "accounting/KTDLLInterno.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Utilidades.h"

Currency KTDLL::ObtieneCotizacion(const Variant& IdCotizacion, const QString& Moneda) {
  Procedimiento p(QStringLiteral("ObtieneCotizacion"));
  const QString texto = ktdll::Texto(IdCotizacion).trimmed();
  if (texto.isEmpty() || texto == QLatin1String("0")) return Currency::FromInt(1);
  Currency tasa;
  QString id;
  // A text that is not a number never reaches the statement.
  if (!p.Paso([&] { id = ktdll::Entero(texto); }) || id.isEmpty()) return tasa;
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

QString KTDLL::Obtiene_Copiador(const QString& Cuenta) {
  Procedimiento p(QStringLiteral("Obtiene_Copiador"));
  ado::Recordset rs;
  p.Paso([&] { rs.Open(QStringLiteral("SELECT * FROM TA_TITCOPIADORES ORDER BY CODIGO"), &gDB().gCnn); });
  QString titulo;
  bool hallado = false;
  ktdll::RecorrerHasta(p, rs, [&] {
    const Variant desde = rs.Value(QStringLiteral("Desde"));
    const Variant hasta = rs.Value(QStringLiteral("Hasta"));
    if (desde.IsNull() || hasta.IsNull()) return false;
    if (Cuenta.compare(desde.ToString(), Qt::CaseInsensitive) < 0 ||
        Cuenta.compare(hasta.ToString(), Qt::CaseInsensitive) > 0)
      return false;
    titulo = ktdll::Texto(rs.Value(QStringLiteral("Codigo")));
    hallado = true;
    return true;
  });
  if (p.Abandonado()) return titulo;
  if (!hallado) titulo = QString(4, QChar(0xFF));
  if (rs.IsOpen()) p.Paso([&] { rs.Close(); });
  return titulo;
}
