// The monthly balances of the adjustable accounts, plain or restated to the closing
// month of the active fiscal year, written into AUX_SALDOSMENSUALES for the user in
// gUsuarioLogeado; and the inflation index an account's series gives for a month.
#include "accounting/KTDLL.h"

#include "app/KTStuffContable.h"
#include "auxledgers/CorridaAuxiliar.h"
#include "auxledgers/ValoresLeidos.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Currency.h"
#include "platform/util/Runtime.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// A whole number given as text ("01" is 1); a text that is not one raises.
int Entero(const QString& texto, const QString& que) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (!ok) throw VbError(VbErr::TypeMismatch, QStringLiteral("%1 \"%2\" no es un número").arg(que, texto));
  return n;
}

using ValoresLeidos::ComoFecha;
using ValoresLeidos::Importe;

// A period "mm/yyyy" as its first day; anything else raises before the run deletes.
QDate Periodo(const QString& texto) {
  static const QRegularExpression kPeriodo(QStringLiteral("^(\\d{2})/(\\d{4})$"));
  const auto m = kPeriodo.match(texto.trimmed());
  const int mes = m.hasMatch() ? m.captured(1).toInt() : 0;
  if (mes < 1 || mes > 12)
    throw VbError(VbErr::TypeMismatch, QStringLiteral("El período \"%1\" no es válido (mm/aaaa)").arg(texto));
  return QDate(m.captured(2).toInt(), mes, 1);
}

// The amount times origin ÷ closing, the quotient first, in double precision.
Currency Reexpresar(Currency importe, double origen, double cierre) {
  const double factor = origen / cierre;
  return Currency::FromDouble(importe.ToDouble() * factor);
}

struct Apertura {
  Variant fecha;
  Variant importe;
  bool debe = true;
};

struct Mes {
  Currency debe, haber;
};

}  // namespace

double KTDLL::PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes,
                               bool* Existe) {
  Procedimiento p(QStringLiteral("PorcentajeIndice"));
  bool existe = true;
  double resultado = 0;
  ado::Recordset cuentas, indices;
  int serie = 0;
  p.Paso([&] {
    cuentas.Open(QStringLiteral("SELECT INDICE AS VALORINDICE FROM MA_CUENTAS WHERE AJUSTE = 1 AND CODIGO = ?"),
                 &gDB().gCnn, {Variant(QueCuenta.trimmed())});
  });
  p.Paso([&] {
    if (cuentas.Eof()) {
      existe = false;
      return;
    }
    bool ok = false;
    serie = Utilidades::NoNuloTexto(cuentas.Value(QStringLiteral("VALORINDICE"))).trimmed().toInt(&ok);
    if (!ok || serie < 1 || serie > 4) {
      existe = false;
      serie = 0;
    }
  });
  if (serie > 0) {
    p.Paso([&] {
      indices.Open(QStringLiteral("SELECT INDICE%1 AS VALOR FROM MA_INDAJUSTE WHERE [AÑO] = ? AND MES = ?").arg(serie),
                   &gDB().gCnn, {Variant(Entero(Anio, QStringLiteral("El año"))), Variant(Entero(Mes, QStringLiteral("El mes")))});
    });
    p.Paso([&] {
      if (indices.Eof()) {
        existe = false;
        return;
      }
      const Variant v = indices.Value(QStringLiteral("VALOR"));
      if (v.IsNull()) throw VbError(VbErr::TypeMismatch, QStringLiteral("El índice está vacío"));
      resultado = v.ToDouble();
    });
  }
  if (cuentas.IsOpen()) cuentas.Close();
  if (indices.IsOpen()) indices.Close();
  if (Existe) *Existe = existe;
  return resultado;
}

void KTDLL::GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado) {
  // An error box is never shown over the progress window, and a run that goes on
  // after one does not open it again.
  ProgresoConstructor* ventana = nullptr;
  Procedimiento p(QStringLiteral("GeneraAuxiliarSaldosMensuales"), [&ventana](const VbError& e, const QString& r) {
    if (ventana) ventana->Cerrar();
    return Utilidades::InformarError(e, vb::CajaError, r);
  });
  ado::Connection& cn = gDB().gCnn;

  // Both periods are checked before the user's rows are deleted.
  QDate desde, hasta;
  bool periodosValidos = false;
  p.Paso([&] {
    desde = Periodo(PeriodoDesde);
    hasta = Periodo(PeriodoHasta);
    periodosValidos = true;
  });
  if (!periodosValidos) return;

  const QString titulo = Ajustado ? QStringLiteral("Generando Reporte de Saldos Ajustados")
                                  : QStringLiteral("Generando Reporte de Saldos Mensuales");
  // Every way out short of the run's commit undoes what the run wrote: unless a
  // message of the run's own said why it stopped, the user is told so once, after
  // the rollback and the progress window have gone.
  bool dicho = false;
  const struct AvisoNadaGrabado {
    const bool& dicho;
    const QString& titulo;
    ~AvisoNadaGrabado() {
      if (!dicho) Transaccion::AvisarNadaGrabado(titulo);
    }
  } aviso{dicho, titulo};

  // The run is one transaction through the busy-aware guard, from the delete of
  // the user's rows and the mark of its beginning to its rows and the mark of its
  // end: another run of the same user, here or at another workstation, waits for it
  // and then replaces the whole, so the rows of two runs never mix, and a run that
  // does not reach its end leaves the user's earlier rows as they were.
  const QString tabla = QStringLiteral("AUX_SALDOSMENSUALES");
  ProgresoConstructor progreso(QStringLiteral("¿Realmente desea Cancelar el Proceso?"));
  ventana = &progreso;
  const std::unique_ptr<Transaccion> guarda = Transaccion::Abrir(cn, p);
  if (!guarda) return;
  Transaccion& t = *guarda;
  // A refused delete stops the run: appending to the old rows would double them.
  if (!t.Paso(p, [&] {
        cn.Execute(QStringLiteral("DELETE FROM AUX_SALDOSMENSUALES WHERE LTRIM(RTRIM(Usuario)) = ?"),
                   {Variant(gUsuarioLogeado.trimmed())});
        CorridaAuxiliar::Empezar(cn, tabla, gUsuarioLogeado);
      }))
    return;
  const auto paso = [&](const std::function<void()>& f) { return t.Paso(p, f); };
  // The run's rows and the mark of its end are committed together.
  const auto terminar = [&] {
    dicho = paso([&] { CorridaAuxiliar::Terminar(cn, tabla, gUsuarioLogeado); }) && t.Confirmar();
  };
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  const QDate finRango = hasta.addMonths(1).addDays(-1);

  // The adjustable accounts less the accumulated depreciation of the fixed assets.
  QList<std::pair<QString, QString>> cuentas;  // code, series
  {
    ado::Recordset rs;
    if (!paso([&] {
          rs.Open(QStringLiteral("SELECT CODIGO, INDICE FROM MA_CUENTAS C WHERE (AJUSTE = 1) AND (BIENES = 0) "
                                 "AND NOT EXISTS (SELECT 1 FROM MA_CUENTAS D WHERE "
                                 "LTRIM(RTRIM(D.CODIGO_DEPREC_ACUMULADA)) = LTRIM(RTRIM(C.CODIGO)))"),
                  &cn);
          for (; !rs.Eof(); rs.MoveNext())
            cuentas.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CODIGO"))).trimmed(),
                            Utilidades::NoNuloTexto(rs.Value(QStringLiteral("INDICE"))).trimmed()});
          rs.Close();
        }))
      return;
  }
  if (cuentas.isEmpty()) {
    terminar();
    return;
  }

  // The first opening line of each account in the active fiscal year.
  QHash<QString, Apertura> aperturas;
  // Month totals of the range per account (ordinary lines), and the accounts with
  // any line in the range.
  QHash<QString, std::map<std::pair<int, int>, Mes>> totales;
  QSet<QString> conLineas;
  if (!paso([&] {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT LTRIM(RTRIM(CUENTA)) AS CTA, FECHA, [DEBE-HABER] AS DH, IMPORTE "
                               "FROM MV_ASIENTOS WHERE LTRIM(RTRIM(PERIODO)) = ? AND ES_SALDO_APERTURA = 1 ORDER BY ID"),
                &cn, {Variant(periodo)});
        for (; !rs.Eof(); rs.MoveNext()) {
          const QString cta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CTA")));
          if (aperturas.contains(cta)) continue;
          aperturas.insert(cta, {rs.Value(QStringLiteral("FECHA")), rs.Value(QStringLiteral("IMPORTE")),
                                 Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DH"))).trimmed().compare(
                                     QLatin1String("D"), Qt::CaseInsensitive) == 0});
        }
        rs.Close();
        rs.Open(QStringLiteral("SELECT LTRIM(RTRIM(CUENTA)) AS CTA, YEAR(FECHA) AS ANIO, MONTH(FECHA) AS MES, "
                               "UPPER(LTRIM(RTRIM([DEBE-HABER]))) AS DH, "
                               "CASE WHEN ESRESUMEN = 0 AND ESAJUSTE = 0 AND ES_SALDO_APERTURA = 0 THEN 1 ELSE 0 END AS COMUN, "
                               "SUM(IMPORTE) AS TOTAL FROM MV_ASIENTOS WHERE FECHA >= ") +
                    Utilidades::FechaSQL(desde.toString(QStringLiteral("dd/MM/yyyy"))) + QStringLiteral(" AND FECHA <= ") +
                    Utilidades::FechaSQL(finRango.toString(QStringLiteral("dd/MM/yyyy"))) +
                    QStringLiteral(" GROUP BY LTRIM(RTRIM(CUENTA)), YEAR(FECHA), MONTH(FECHA), UPPER(LTRIM(RTRIM([DEBE-HABER]))), "
                                   "CASE WHEN ESRESUMEN = 0 AND ESAJUSTE = 0 AND ES_SALDO_APERTURA = 0 THEN 1 ELSE 0 END"),
                &cn);
        for (; !rs.Eof(); rs.MoveNext()) {
          const QString cta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CTA")));
          conLineas.insert(cta);
          if (rs.Value(QStringLiteral("COMUN")).ToLong() != 1) continue;
          const QString dh = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DH")));
          Mes& m = totales[cta][{static_cast<int>(rs.Value(QStringLiteral("ANIO")).ToLong()),
                                  static_cast<int>(rs.Value(QStringLiteral("MES")).ToLong())}];
          if (dh == QLatin1String("D")) m.debe += Importe(rs.Value(QStringLiteral("TOTAL")));
          else if (dh == QLatin1String("H")) m.haber += Importe(rs.Value(QStringLiteral("TOTAL")));
        }
        rs.Close();
      }))
    return;

  // The closing dates, read when first needed: a missing fiscal year raises.
  std::optional<QDate> cierre, cierreAnterior;
  const auto fechaEjercicio = [&](long long numero) {
    const Variant v = gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QString::number(numero),
                                       QStringLiteral("[FECHA HASTA]"), QStringLiteral("PERIODO"), Variant(ado::adInteger));
    const auto f = ComoFecha(v);
    if (!f) throw VbError(VbErr::TypeMismatch, QStringLiteral("El ejercicio %1 no tiene fecha de cierre").arg(numero));
    return *f;
  };
  const auto Cierre = [&] {
    if (!cierre) cierre = fechaEjercicio(Entero(periodo, QStringLiteral("El ejercicio")));
    return *cierre;
  };

  // Each index is read once per series, year and month within the run.
  std::map<std::tuple<QString, int, int>, double> indices;
  const auto Indice = [&](const QString& cuenta, const QString& serie, int anio, int mes) {
    const auto clave = std::make_tuple(serie, anio, mes);
    const auto it = indices.find(clave);
    if (it != indices.end()) return it->second;
    const double v = PorcentajeIndice(cuenta, QString::number(anio), QString::number(mes));
    indices.emplace(clave, v);
    return v;
  };
  // A missing index stops the run and leaves none of its rows.
  const auto Faltante = [&](const QString& texto) {
    progreso.Cerrar();
    Messages().MsgBox(texto, vb::Critical | vb::OKOnly, QStringLiteral("Aviso al operador"));
    t.Deshacer();
    dicho = true;
  };
  const auto MesAnio = [](const QDate& d) { return QStringLiteral("%1/%2").arg(d.month()).arg(d.year()); };
  const auto Corta = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
  const auto MmAaaa = [](const QDate& d) { return d.toString(QStringLiteral("MM/yyyy")); };

  ado::Command insertar(cn, QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta, Anio, Mes, Saldo, "
                                           "SaldoAjustado, Diferencia) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  const Variant usuario = ValoresLeidos::TextoColumna(gUsuarioLogeado);
  const auto Escribir = [&](const QString& cuenta, const Variant& anio, const Variant& mes, const Variant& saldo,
                            const Variant& ajustado, const Variant& diferencia) {
    return paso([&] { insertar.Execute({usuario, Variant(cuenta), anio, mes, saldo, ajustado, diferencia}); });
  };

  progreso.Abrir(titulo, true);

  for (const auto& [cuenta, serie] : cuentas) {
    const auto apertura = aperturas.constFind(cuenta);
    const bool conApertura = apertura != aperturas.constEnd();
    if (conApertura) {
      progreso.Avanzar(QStringLiteral("Procesando ") + cuenta, QString());
      if (progreso.Cancelado() &&
          progreso.Abandonar([&] { progreso.Avanzar(QStringLiteral("Procesando") + cuenta, QString()); }))
        break;
      QDate fechaApertura, cierreAct;
      if (!paso([&] {
            cierreAct = Cierre();
            const long long anterior = Entero(periodo, QStringLiteral("El ejercicio")) - 1;
            if (anterior >= 0 && !cierreAnterior) cierreAnterior = fechaEjercicio(anterior);
            const auto f = ComoFecha(apertura->fecha);
            if (!f) throw VbError(VbErr::TypeMismatch, QStringLiteral("La fecha del asiento de apertura no es válida"));
            fechaApertura = *f;
          }))
        return;
      if (!Ajustado) {
        const Currency importe = Importe(apertura->importe);
        Variant diferencia = apertura->importe;
        if (!diferencia.IsNull() && !apertura->debe) diferencia = Variant(Currency() - importe);
        else if (!diferencia.IsNull()) diferencia = Variant(importe);
        if (!Escribir(cuenta, Variant(fechaApertura.year()), Variant::Null(),
                      Variant(apertura->debe ? importe : Currency()), Variant(apertura->debe ? Currency() : importe),
                      diferencia))
          return;
      } else {
        Currency saldo;
        if (!paso([&] {
              if (apertura->importe.IsNull()) throw VbError(VbErr::TypeMismatch, QStringLiteral("El importe de apertura está vacío"));
              saldo = Importe(apertura->importe);
              if (!apertura->debe) saldo = Currency() - saldo;
            }))
          return;
        const QDate anterior = cierreAnterior.value_or(QDate());
        const double previo = cierreAnterior ? Indice(cuenta, serie, anterior.year(), anterior.month()) : 0;
        if (previo == 0) {
          Faltante(QStringLiteral("No Existe el Indice para el Período ") + MesAnio(anterior) +
                   QStringLiteral("  - mes de Cierre del Ejercicio: ") + MmAaaa(cierreAct));
          return;
        }
        const double alCierre = Indice(cuenta, serie, cierreAct.year(), cierreAct.month());
        if (alCierre == 0) {
          Faltante(QStringLiteral("No Existe el Indice para el Período ") + MesAnio(cierreAct) +
                   QStringLiteral("  - mes de Cierre del Ejercicio: ") + Corta(cierreAct));
          return;
        }
        const Currency ajustado = Reexpresar(saldo, previo, alCierre);
        if (!Escribir(cuenta, Variant(fechaApertura.year()), Variant::Null(), Variant(saldo), Variant(ajustado),
                      Variant(ajustado - saldo)))
          return;
      }
    } else {
      if (!conLineas.contains(cuenta)) continue;
      if (!Escribir(cuenta, Variant(desde.year()), Variant::Null(), Variant(Currency()), Variant(Currency()),
                    Variant(Currency())))
        return;
    }

    QDate cierreAct;
    if (!paso([&] { cierreAct = Cierre(); })) return;
    const auto& meses = totales[cuenta];
    for (QDate mes = desde; mes <= hasta; mes = mes.addMonths(1)) {
      const auto it = meses.find({mes.year(), mes.month()});
      const Mes totalMes = it == meses.end() ? Mes{} : it->second;
      const Currency neto = totalMes.debe - totalMes.haber;
      progreso.AvanzarEspaciado(QStringLiteral("Procesando ") + cuenta, QString());
      Variant saldo, ajustado, diferencia;
      if (Ajustado) {
        const double delMes = Indice(cuenta, serie, mes.year(), mes.month());
        const double alCierre = Indice(cuenta, serie, cierreAct.year(), cierreAct.month());
        if (alCierre == 0) {
          Faltante(QStringLiteral("No Existe el Indice el Periodo ") + MesAnio(cierreAct) +
                   QStringLiteral("  - mes de Cierre del Ejercicio: ") + MmAaaa(cierreAct));
          return;
        }
        if (delMes == 0) {
          Faltante(QStringLiteral("No Existe el Indice para el Periodo: ") + MesAnio(mes) +
                   QStringLiteral("  - mes de Cierre del Ejercicio: ") + Corta(cierreAct));
          return;
        }
        const Currency r = Reexpresar(neto, delMes, alCierre);
        saldo = Variant(neto);
        ajustado = Variant(r);
        diferencia = Variant(r - neto);
      } else {
        saldo = Variant(totalMes.debe);
        ajustado = Variant(totalMes.haber);
        diferencia = Variant(neto);
      }
      if (!Escribir(cuenta, Variant(mes.year()), Variant(mes.month()), saldo, ajustado, diferencia)) return;
    }
  }
  progreso.Cerrar();
  terminar();
}
