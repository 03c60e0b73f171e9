// The general ledger's paths that write an account's movement rows in one statement:
// the running balance summed by the program's function or by the server's window,
// the rows made from the journal's lines or from the kept ones.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

using MayorInterno::FechaCorta;
using ValoresLeidos::TextoColumna;

QStringList MayoresAuxiliares::CorridaMayor::ValoresDeLinea(const QString& importe) const {
  // Blanks taken off both ends: the embedded engine does it in one call (each call
  // copies the text), a server as its dialects know it.
  const auto recortado = [this](const char* valor) {
    return (SaldoDelPrograma() ? QStringLiteral("TRIM(%1)") : QStringLiteral("LTRIM(RTRIM(%1))"))
        .arg(QString::fromLatin1(valor));
  };
  return {QStringLiteral("COALESCE([NUMERO ASIENTO], 0)"),
          QStringLiteral("FECHA"),
          QStringLiteral("CASE WHEN %1 = '' THEN '  ' ELSE REPLACE(%2, '''', '') END")
              .arg(recortado("COALESCE(Detalle, '')"), recortado("Detalle")),
          QStringLiteral("COALESCE(TC, '')"),
          QStringLiteral("COALESCE(SUCURSAL, '')"),
          QStringLiteral("COALESCE(NUMERO, '')"),
          QStringLiteral("COALESCE(LETRA, '')"),
          recortado("COALESCE(NroComprobanteBancario, '')"),
          recortado("COALESCE(OrdenDeCompra, '')"),
          QStringLiteral("COALESCE(IdVendedor, '')"),
          QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN %1 ELSE 0 END").arg(importe),
          QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN 0 ELSE %1 END").arg(importe),
          recortado("COALESCE(TIPO_REG, '')"),
          CtaPorVto ? QStringLiteral("COALESCE(Vencimiento, FECHA)") : QStringLiteral("Vencimiento"),
          QStringLiteral("CASE WHEN Vencimiento IS NULL THEN 'N' ELSE 'S' END")};
}

// The columns of a movement row, from SELECT to the flag of its due date: `linea`
// holds the values of its journal line (as ValoresDeLinea gives them), `saldo` is
// the running balance; the account, the user, the title and the account's totals
// are bound.
QString MayoresAuxiliares::CorridaMayor::ColumnasDeMovimiento(const QStringList& linea, const QString& saldo) {
  return QStringLiteral(" SELECT ?, ?, ") + linea.mid(lAsiento, lVendedor - lAsiento + 1).join(QStringLiteral(", ")) +
         QStringLiteral(", ?, ") + linea[lDebe] + QStringLiteral(", ") + linea[lHaber] + QStringLiteral(", ") + saldo +
         QStringLiteral(", ?, ?, ") + linea.mid(lTipoReg).join(QStringLiteral(", ")) + QStringLiteral(" ");
}

QString MayoresAuxiliares::CorridaMayor::Neto(const QString& importe) {
  return QStringLiteral("CASE WHEN [DEBE-HABER] = 'D' THEN %1 ELSE -%1 END").arg(importe);
}

// The statement of a server, whose window sums the running balance.
QString MayoresAuxiliares::CorridaMayor::SentenciaConVentana() const {
  const QString importe = ImporteDeLinea();
  const QString saldo =
      QStringLiteral("ROUND(? + SUM(%1) OVER (ORDER BY %2 ROWS UNBOUNDED PRECEDING), 4)").arg(Neto(importe), Orden());
  return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
         ColumnasDeMovimiento(ValoresDeLinea(importe), saldo) + LineasDeCuenta() + QStringLiteral(" ORDER BY ") +
         Orden();
}

// The columns of the journal a movement row is made from, each line's amount in the
// run's currency as IMPORTE_LINEA.
QString MayoresAuxiliares::CorridaMayor::ColumnasDeLineas() const {
  return QStringLiteral("[NUMERO ASIENTO], FECHA, Detalle, TC, SUCURSAL, NUMERO, LETRA, NroComprobanteBancario, "
                        "OrdenDeCompra, IdVendedor, [DEBE-HABER], %1 AS IMPORTE_LINEA, TIPO_REG, Vencimiento")
      .arg(ImporteDeLinea());
}

QString MayoresAuxiliares::CorridaMayor::SentenciaConSaldoAcumulado() const {
  return SentenciaFila(false).section(QStringLiteral(" VALUES"), 0, 0) +
         ColumnasDeMovimiento(ValoresDeLinea(QStringLiteral("IMPORTE_LINEA")),
                              QStringLiteral("SALDO_ACUMULADO_(?, ?, %1)").arg(Neto(QStringLiteral("IMPORTE_LINEA")))) +
         QStringLiteral("FROM (SELECT %1%2 ORDER BY %3 LIMIT -1 OFFSET 0) LINEAS")
             .arg(ColumnasDeLineas(), LineasDeCuenta(), OrdenDeUnaVez());
}

// Each run of the statement sums from its own start.
qint64 MayoresAuxiliares::CorridaMayor::NuevaSerie() {
  static qint64 serie = 0;
  return ++serie;
}

// The account's movement rows in one statement; false, with nothing written, when
// the database refused it: the row by row path then reports the refusal at the
// row it concerns.
bool MayoresAuxiliares::CorridaMayor::MovimientosDeUnaVez(Camino camino) {
  // The statement is the same for every account of the run: made once.
  if (!deUnaVez) deUnaVez = &Comando(SentenciaDeUnaVez(camino));
  ado::Command& insertar = *deUnaVez;
  long filas = 0;
  if (!Escribiendo()) return true;
  try {
    QList<Variant> valores{TextoColumna(cuenta), TextoColumna(k.gUsuarioLogeado), TextoColumna(copiador)};
    if (SaldoDelPrograma()) valores << Variant(NuevaSerie());
    valores << Variant(anterior) << Variant(actual) << Variant(periodo);
    if (lineasOrdenadas)
      valores << Variant(primeraLinea) << Variant(ultimaLinea) << TextoColumna(cuenta.trimmed());
    else
      valores << TextoColumna(cuenta.trimmed()) << d1 << d2;
    insertar.Execute(valores, &filas);
  } catch (...) {
    cn.Errors().Clear();
    // Refused: the row by row path reports it, unless the run itself is gone.
    return !Escribiendo();
  }
  if (filas > 0)
    progreso.AvanzarEspaciado([&](QString& l1, QString& l2, QString& l4) {
      l1 = titulo;
      l2 = cuenta;
      l4 = UltimaLinea();
    });
  return true;
}

// The fourth progress text of the account's last movement row.
QString MayoresAuxiliares::CorridaMayor::UltimaLinea() {
  QString orden;
  for (const QString& columna : Orden().split(QStringLiteral(", ")))
    orden += (orden.isEmpty() ? QString() : QStringLiteral(", ")) + columna + QStringLiteral(" DESC");
  QString texto;
  RecorrerSinSentencias(QStringLiteral("SELECT FECHA, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
                            Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + orden,
                        {TextoColumna(cuenta.trimmed()), d1, d2}, [&](const QList<Variant>& f) {
                          texto = FechaCorta(f[0]) + QStringLiteral("       -          ") +
                                  Utilidades::NoNuloTexto(f[1]);
                          return false;
                        });
  return texto;
}
