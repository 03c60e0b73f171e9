// The general-ledger work table in its account modes: the ledger with its movement
// rows, the copy-book ledger and the trial balance, written into AUX_MAYORES for
// the user in gUsuarioLogeado.
#include "accounting/KTDLL.h"

#include "accounting/KTDLLInterno.h"
#include "auxledgers/CondicionCuentas.h"
#include "auxledgers/LoteFilas.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/ProgresoConstructor.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString& Rutina() {
  static const QString r = QStringLiteral("GeneraAuxiliarMayor");
  return r;
}

// The number a text starts with, as the runtime's Val reads it (blanks skipped, 0
// when there is none): a currency number of " 1" is 1.
double ValorNumerico(const QString& texto) {
  static const QRegularExpression kNumero(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
  const auto m = kNumero.match(texto);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

using ValoresLeidos::Importe;

// A text value for a column: never a null string, which some drivers bind as NULL.
Variant Texto(QString texto) {
  if (texto.isNull()) texto = QStringLiteral("");
  return Variant(texto);
}

using ValoresLeidos::ComoFecha;

// A date column's value. Midnight as a plain clock time: a local one would ask the
// system's time zone for every row, and a date has none.
Variant ValorFecha(const QDate& d) { return Variant(QDateTime(d, QTime(0, 0), Qt::UTC)); }

// The program's short date, whatever the machine's locale.
QString FechaCorta(const Variant& v) {
  if (const auto d = ComoFecha(v)) return d->toString(QStringLiteral("dd/MM/yyyy"));
  return Utilidades::NoNuloTexto(v);
}

// A line amount in another currency: the quotient goes straight from double to
// four decimals, an exact half to the even digit.
Currency Convertir(Currency importe, Currency tasa) {
  if (tasa.Raw() == 0) throw VbError(VbErr::DivisionByZero, QStringLiteral("División por cero"));
  return Currency::FromDouble(importe.ToDouble() / tasa.ToDouble());
}

// The columns of one row and their values, bound, never pasted into the text.
struct Fila {
  QStringList columnas;
  QList<Variant> valores;
  void Agregar(const QString& columna, const Variant& valor) {
    columnas << columna;
    valores << valor;
  }
  QString Sentencia() const {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO AUX_MAYORES (") + columnas.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  }
};

// Dates must read as dates before anything is deleted: their literal goes into
// every statement of the run.
QString LiteralFecha(const QString& fecha) {
  if (fecha.trimmed().isEmpty() || !vbrt::ParseDate(fecha.trimmed()))
    throw VbError(VbErr::TypeMismatch, QStringLiteral("La fecha \"%1\" no es válida").arg(fecha));
  return Utilidades::FechaSQL(fecha.trimmed());
}

}  // namespace

struct KTDLL::CorridaMayor {
  KTDLL& k;
  const QString& Fecha_Desde;
  const QString& Fecha_Hasta;
  bool EsMayor;
  QString Moneda;
  bool CtaPorVto;
  bool CtaPorAplicacion;

  ado::Connection& cn = gDB().gCnn;
  LoteFilas lote{cn};
  ProgresoConstructor progreso;
  // Every error box of the run first commits the rows written so far: whatever the
  // answer, they stay.
  Procedimiento p{Rutina(), [this](const VbError& e, const QString& r) {
                    try {
                      lote.Confirmar();
                    } catch (...) {
                      ErrorIgnorado(Q_FUNC_INFO);
                    }
                    return Utilidades::InformarError(e, vb::CajaError, r);
                  }};

  QString d1, d2;           // date literals of the period's ends
  QString condicion;        // " AND CUENTA ..." limiting the accounts
  QList<Variant> parametrosCondicion;
  bool legal = false;
  bool conMoneda = false;   // amounts in the currency Moneda
  QString titulo;
  QHash<QString, Currency> tasas;  // rate of each rate row, read once per run

  // Working values of the account in hand.
  QString cuenta;
  QString copiador;
  Currency debe, haber, anterior, periodo, actual, parcial;

  CorridaMayor(KTDLL& kt, const QString& desde, const QString& hasta, bool esMayor)
      : k(kt), Fecha_Desde(desde), Fecha_Hasta(hasta), EsMayor(esMayor) {}

  // --- Statements ------------------------------------------------------------------

  // Each kind of row has one statement, made ready once per run.
  std::map<QString, std::unique_ptr<ado::Command>> comandos;

  void Escribir(const QString& sentencia, const QList<Variant>& valores) {
    auto& comando = comandos[sentencia];
    if (!comando) comando = std::make_unique<ado::Command>(cn, sentencia);
    p.Paso([&] {
      lote.Antes();
      comando->Execute(valores);
      lote.Despues();
    });
  }
  void Escribir(const Fila& fila) { Escribir(fila.Sentencia(), fila.valores); }

  ado::Recordset Abrir(const QString& sql, const QList<Variant>& parametros) {
    ado::Recordset rs;
    p.Paso([&] { rs.Open(sql, &cn, parametros); });
    return rs;
  }

  // --- Totals ----------------------------------------------------------------------

  // The rate of a line: 1 in the book currency, else the rate its row gives.
  Currency Tasa(const Variant& idCotiz) {
    if (!conMoneda) return Currency::FromInt(1);
    const QString id = ktdll::Texto(idCotiz).trimmed();
    const auto it = tasas.constFind(id);
    if (it != tasas.constEnd()) return *it;
    const Currency tasa = k.ObtieneCotizacion(Variant(id), Moneda);
    tasas.insert(id, tasa);
    return tasa;
  }

  // The dates of the lines before the period, or within it (both ends included).
  QString Rango(bool enPeriodo) const {
    return enPeriodo ? QStringLiteral("FECHA >= ") + d1 + QStringLiteral(" AND FECHA <= ") + d2
                     : QStringLiteral("FECHA < ") + d1;
  }

  // Debits and credits of the account, in the book currency, before the period or
  // within it.
  void SumasLibro(bool enPeriodo) {
    debe = haber = Currency();
    const QString rango = Rango(enPeriodo);
    ado::Recordset rs = Abrir(
        QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END) AS IMPORTEDEBE, "
                       "SUM(CASE WHEN [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END) AS IMPORTEHABER "
                       "FROM MV_ASIENTOS WHERE ") +
            rango + QStringLiteral(" AND CUENTA = ? AND (ESRESUMEN = 0)"),
        {Texto(cuenta.trimmed())});
    p.Paso([&] {
      debe = Importe(rs.Value(QStringLiteral("ImporteDebe")));
      haber = Importe(rs.Value(QStringLiteral("ImporteHaber")));
    });
  }

  // The same in the currency Moneda: every line divided by its own rate.
  void SumasMoneda(bool enPeriodo) {
    debe = haber = Currency();
    const QString rango = Rango(enPeriodo);
    ado::Recordset rs = Abrir(QStringLiteral("SELECT CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE 0 END AS ESDEBE, "
                                             "IMPORTE, ID_Cotiz FROM MV_ASIENTOS WHERE ") +
                                  rango +
                                  QStringLiteral(" AND CUENTA = ? AND [DEBE-HABER] IN ('D', 'H') AND (ESRESUMEN = 0)"),
                              {Texto(cuenta.trimmed())});
    ktdll::RecorrerHasta(p, rs, [&] {
      const Currency importe = Importe(rs.Value(QStringLiteral("IMPORTE")));
      const Currency tasa = Tasa(rs.Value(QStringLiteral("ID_Cotiz")));
      const Currency convertido = Convertir(importe, tasa);
      (rs.Value(QStringLiteral("ESDEBE")).ToLong() != 0 ? debe : haber) += convertido;
      return false;
    });
  }

  void Sumas(bool enPeriodo) {
    if (conMoneda)
      SumasMoneda(enPeriodo);
    else
      SumasLibro(enPeriodo);
  }

  // --- Rows --------------------------------------------------------------------------

  void Cabecera() {
    Fila f;
    f.Agregar(QStringLiteral("Usuario"), Texto(k.gUsuarioLogeado));
    f.Agregar(QStringLiteral("CUENTA"), Texto(cuenta));
    f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
    f.Agregar(QStringLiteral("TituloCopiador"), Texto(copiador));
    Escribir(f);
  }

  void FilaBalance() {
    Fila f;
    f.Agregar(QStringLiteral("CUENTA"), Texto(cuenta));
    f.Agregar(QStringLiteral("Usuario"), Texto(k.gUsuarioLogeado));
    f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
    f.Agregar(QStringLiteral("[Importe-Debe]"), debe);
    f.Agregar(QStringLiteral("[Importe-Haber]"), haber);
    f.Agregar(QStringLiteral("Saldo_Actual"), actual);
    Escribir(f);
  }

  QString SentenciaMovimientos() const {
    if (CtaPorVto)
      return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CUENTA = ? AND FECHA >= ") + d1 +
             QStringLiteral(" AND FECHA <= ") + d2 +
             QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY VENCIMIENTO,FECHA, TC, SUCURSAL,NUMERO,LETRA");
    if (CtaPorAplicacion) {
      const QString v = QStringLiteral("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS");
      return QStringLiteral("SELECT MV_ASIENTOS.*,%1.TCO_ORIGEN, %1.SUCURSAL_ORIGEN, %1.NUMERO_ORIGEN, "
                            "%1.LETRA_ORIGEN, %1.IMPORTE AS AP_IMPORTE FROM MV_ASIENTOS INNER JOIN "
                            "MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO LEFT OUTER JOIN %1 "
                            "ON MV_ASIENTOS.Letra = %1.Letra AND MV_ASIENTOS.NUMERO = %1.NUMERO "
                            "AND MV_ASIENTOS.SUCURSAL = %1.SUCURSAL AND MV_ASIENTOS.TC = %1.TC "
                            "AND MV_ASIENTOS.Cuenta = %1.Cuenta WHERE MV_ASIENTOS.CUENTA = ? AND "
                            "MV_ASIENTOS.FECHA >= %2 AND MV_ASIENTOS.FECHA <= %3 AND (ESRESUMEN = 0) "
                            "ORDER BY MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                            "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, %1.TCO_ORIGEN, %1.SUCURSAL_ORIGEN, "
                            "%1.NUMERO_ORIGEN, %1.LETRA_ORIGEN")
          .arg(v, d1, d2);
    }
    return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CUENTA = ? AND FECHA >= ") + d1 +
           QStringLiteral(" AND FECHA <= ") + d2 +
           QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY FECHA, TC, SUCURSAL,NUMERO,LETRA");
  }

  // One movement row per journal line of the account within the period, with the
  // running balance.
  void Movimientos() {
    ado::Recordset rs = Abrir(SentenciaMovimientos(), {Texto(cuenta.trimmed())});
    if (p.Abandonado() || !rs.IsOpen()) return;
    bool vacio = true;
    p.Paso([&] { vacio = rs.Eof(); });
    if (vacio) return;
    parcial = anterior;
    const bool aplicacion = CtaPorAplicacion && !CtaPorVto;
    const QString sentencia = SentenciaFila(aplicacion);
    Currency importe;
    ktdll::RecorrerHasta(p, rs, [&] {
      const Variant fecha = rs.Value(QStringLiteral("fecha"));
      p.Paso([&] {
        // A line without an amount is an error, not a zero.
        const Variant propio = rs.Value(QStringLiteral("importe"));
        if (propio.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        importe = Importe(propio);
        if (aplicacion) {
          const Variant ap = rs.Value(QStringLiteral("AP_IMPORTE"));
          if (!ap.IsNull()) importe = Importe(ap);
        }
      });
      progreso.AvanzarEspaciado([&](QString& l1, QString& l2, QString& l4) {
        l1 = titulo;
        l2 = cuenta;
        l4 = FechaCorta(fecha) + QStringLiteral("       -          ") +
             Utilidades::NoNuloTexto(rs.Value(QStringLiteral("numero asiento")));
      });
      const bool esDebe =
          Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Debe-Haber"))).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
      Currency convertido;
      p.Paso([&] {
        convertido = Convertir(importe, Tasa(rs.Value(QStringLiteral("ID_Cotiz"))));
        parcial += esDebe ? convertido : -convertido;
      });
      QString detalle = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Detalle"))).trimmed();
      detalle = detalle.isEmpty() ? QStringLiteral("  ") : detalle.remove(QLatin1Char('\''));
      const Variant vto = rs.Value(QStringLiteral("Vencimiento"));
      const std::optional<QDate> fechaVto = ComoFecha(vto);
      Variant vencimiento = Variant::Null();
      if (fechaVto)
        vencimiento = ValorFecha(*fechaVto);
      else if (CtaPorVto)
        if (const auto f = ComoFecha(fecha)) vencimiento = ValorFecha(*f);
      const auto fechaLinea = ComoFecha(fecha);
      QList<Variant> v{
          Texto(cuenta),
          Texto(k.gUsuarioLogeado),
          Utilidades::NoNuloNum(rs.Value(QStringLiteral("numero asiento"))),
          fechaLinea ? ValorFecha(*fechaLinea) : Variant::Null(),
          Texto(detalle),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TC")))),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Sucursal")))),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Numero")))),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("letra")))),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("NroComprobanteBancario"))).trimmed()),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("OrdenDeCompra"))).trimmed()),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("IdVendedor")))),
          Texto(copiador),
          Variant(esDebe ? convertido : Currency()),
          Variant(esDebe ? Currency() : convertido),
          Variant(parcial),
          Variant(actual),
          Variant(periodo),
          Texto(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Tipo_Reg"))).trimmed()),
          vencimiento,
          Variant(fechaVto ? QStringLiteral("S") : QStringLiteral("N")),
      };
      if (aplicacion) {
        const Variant origen = rs.Value(QStringLiteral("TCO_ORIGEN"));
        const bool propio = origen.IsNull() || origen.ToString().isEmpty();
        const char* columnas[4][2] = {{"TC", "TCO_ORIGEN"},
                                      {"Sucursal", "SUCURSAL_ORIGEN"},
                                      {"Numero", "NUMERO_ORIGEN"},
                                      {"letra", "LETRA_ORIGEN"}};
        for (const auto& c : columnas) v << rs.Value(QString::fromLatin1(c[propio ? 0 : 1]));
      }
      Escribir(sentencia, v);
      return false;
    });
  }

  // The one statement of every movement row of a view: a column a row leaves unset
  // gets NULL, the table's default.
  static QString SentenciaFila(bool aplicacion) {
    Fila f;
    for (const char* c :
         {"CUENTA", "Usuario", "[NUMERO ASIENTO]", "Fecha", "Detalle", "TC", "SUCURSAL", "NUMERO", "Letra",
          "NroComprobanteBancario", "OrdenDeCompra", "IdVendedor", "TituloCopiador", "[Importe-Debe]",
          "[Importe-Haber]", "SALDO_PARCIAL", "Saldo_Actual", "Saldo_Periodo", "Tipo_Reg", "vencimiento", "ConVto"})
      f.Agregar(QString::fromLatin1(c), Variant());
    if (aplicacion)
      for (const char* c : {"AP_TCO", "AP_SUCURSAL", "AP_NUMERO", "AP_LETRA"}) f.Agregar(QString::fromLatin1(c), Variant());
    return f.Sentencia();
  }

  // --- The run -------------------------------------------------------------------------

  // Checks what the caller gave; false (after the error box) when the run cannot start.
  bool Preparar(const Variant& CuentaDesde, const Variant& CuentaHasta, const QString& lIn) {
    const bool ok = p.Paso([&] {
      d1 = LiteralFecha(Fecha_Desde);
      d2 = LiteralFecha(Fecha_Hasta);
      if (!lIn.trimmed().isEmpty()) {
        const auto c = CondicionCuentas::Leer(lIn);
        if (!c)
          throw VbError(VbErr::InvalidProcedureCall,
                        QStringLiteral("La condición de cuentas \"%1\" no es válida").arg(lIn));
        condicion = *c;
        return;
      }
      condicion.clear();
      parametrosCondicion.clear();
      const QString desde = ktdll::Texto(CuentaDesde).trimmed();
      const QString hasta = ktdll::Texto(CuentaHasta).trimmed();
      if (!desde.isEmpty()) {
        condicion += QStringLiteral(" AND CUENTA >= ? ");
        parametrosCondicion << Variant(desde);
      }
      if (!hasta.isEmpty()) {
        condicion += QStringLiteral(" AND CUENTA <= ? ");
        parametrosCondicion << Variant(hasta);
      }
    });
    return ok && !p.HuboError();
  }

  bool BorrarFilas() {
    p.Paso([&] {
      cn.Execute(QStringLiteral("DELETE AUX_MAYORES WHERE USUARIO = ?"), {Texto(k.gUsuarioLogeado.trimmed())});
    });
    return !p.Abandonado();
  }

  // No account moves in the period: the balances up to its first day, without a
  // progress window.
  void SoloApertura() {
    ado::Recordset rs = Abrir(QStringLiteral("SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE FECHA <= ") + d1 +
                                  QStringLiteral(" AND (ESRESUMEN = 0) ") + condicion + QStringLiteral(" ORDER BY CUENTA"),
                              parametrosCondicion);
    conMoneda = false;
    ktdll::RecorrerHasta(p, rs, [&] {
      cuenta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA")));
      SumasLibro(false);
      anterior = debe - haber;
      if (EsMayor) {
        Fila f;
        f.Agregar(QStringLiteral("Usuario"), Texto(k.gUsuarioLogeado));
        f.Agregar(QStringLiteral("CUENTA"), Texto(cuenta));
        f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
        f.Agregar(QStringLiteral("Saldo_Actual"), anterior);
        f.Agregar(QStringLiteral("TituloCopiador"), Texto(QString()));
        Escribir(f);
      }
      return false;
    });
  }

  // One account of the account run; false when the user ended the run.
  bool Cuenta() {
    copiador = k.Obtiene_Copiador(cuenta);
    debe = haber = anterior = parcial = periodo = Currency();
    progreso.Avanzar(legal ? QStringLiteral("Procesando") : titulo, cuenta);
    if (progreso.Cancelado()) {
      p.Paso([&] { lote.Confirmar(); });
      if (progreso.Abandonar([&] { progreso.Avanzar(legal ? QStringLiteral("Procesando Cuenta") : titulo, cuenta); }))
        return false;
    }
    Sumas(false);
    anterior = debe - haber;
    if (EsMayor) Cabecera();
    Sumas(true);
    periodo = debe - haber;
    actual = anterior + periodo;
    if (!EsMayor)
      FilaBalance();
    else
      Movimientos();
    return true;
  }

  void Cuentas(ado::Recordset& rs) {
    progreso.Abrir(titulo, !(EsMayor && legal));
    ktdll::RecorrerHasta(p, rs, [&] {
      cuenta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA")));
      return !Cuenta();
    });
  }
};

void KTDLL::GeneraAuxiliarMayor(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                bool EsMayor, bool AgrupaCcostos, QStringList& gCcostos, const Variant& CuentaDesde,
                                const Variant& CuentaHasta, const Variant& TodosLosCopiadores,
                                const Variant& EsArchivoLegal, const QString& Moneda, bool CtaPorVto,
                                bool CtaPorAplicacion, const QString& lIn) {
  CorridaMayor r(*this, Fecha_Desde, Fecha_Hasta, EsMayor);
  r.Moneda = Moneda;
  r.CtaPorVto = CtaPorVto;
  r.CtaPorAplicacion = CtaPorAplicacion;
  // Every way out of here (the end, a confirmed cancel, an error box answered to
  // leave) commits the rows written and closes the progress window and the busy
  // pointer: r's members see to it as r goes.
  if (!r.Preparar(CuentaDesde, CuentaHasta, lIn)) return;
  if (!r.BorrarFilas()) return;
  r.legal = ktdll::Verdad(EsArchivoLegal);
  if (AgrupaCcostos) {
    MayorCentrosDeCosto(Ejercicio, Fecha_Desde, Fecha_Hasta, EsMayor, gCcostos, CuentaDesde, CuentaHasta, r.legal);
    return;
  }
  ado::Recordset cuentas =
      r.Abrir(QStringLiteral("SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE FECHA >= ") + r.d1 +
                  QStringLiteral(" AND FECHA <=  ") + r.d2 + QStringLiteral(" AND (ESRESUMEN = 0) ") + r.condicion +
                  QStringLiteral(" ORDER BY CUENTA"),
              r.parametrosCondicion);
  if (r.p.Abandonado()) return;
  bool ninguna = true;
  r.p.Paso([&] { ninguna = !cuentas.IsOpen() || cuentas.Eof(); });
  if (r.p.Abandonado()) return;
  if (ninguna) {
    r.SoloApertura();
    return;
  }
  if (EsMayor)
    r.titulo = ktdll::Verdad(TodosLosCopiadores) ? QStringLiteral("Generando Reporte Copiadores")
                                                 : QStringLiteral("Generando Reporte de Cuentas");
  else
    r.titulo = QStringLiteral("Generando Balance de Sumas y Saldos");
  r.conMoneda = ValorNumerico(Moneda) > 1;
  r.Cuentas(cuentas);
}
