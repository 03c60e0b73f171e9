// The monthly balances of the adjustable accounts, plain or restated to the closing
// month of the active fiscal year, written into AUX_SALDOSMENSUALES for the user in
// gUsuarioLogeado; and the inflation index an account's series gives for a month.
#include "auxledgers/MayoresAuxiliares.h"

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
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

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


// A row of AUX_SALDOSMENSUALES as the run writes it (the user's column aside).
struct FilaSaldo {
  Variant anio, mes, saldo, ajustado, diferencia;
};

// What the run reads of the journal: the first opening line of each account in the
// active fiscal year, the month totals of the range per account (ordinary lines),
// and the accounts with any line in the range.
struct Movimientos {
  QHash<QString, Apertura> aperturas;
  QHash<QString, std::map<std::pair<int, int>, Mes>> totales;
  QSet<QString> conLineas;
};

// The adjustable accounts (code, index series) less the accumulated depreciation of
// the fixed assets.
QList<std::pair<QString, QString>> LeerCuentasAjustables(ado::Connection& cn) {
  QList<std::pair<QString, QString>> cuentas;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT CODIGO, INDICE FROM MA_CUENTAS C WHERE (AJUSTE = 1) AND (BIENES = 0) "
                         "AND NOT EXISTS (SELECT 1 FROM MA_CUENTAS D WHERE "
                         "LTRIM(RTRIM(D.CODIGO_DEPREC_ACUMULADA)) = LTRIM(RTRIM(C.CODIGO)))"),
          &cn);
  for (; !rs.Eof(); rs.MoveNext())
    cuentas.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CODIGO"))).trimmed(),
                    Utilidades::NoNuloTexto(rs.Value(QStringLiteral("INDICE"))).trimmed()});
  rs.Close();
  return cuentas;
}

Movimientos LeerMovimientos(ado::Connection& cn, const QString& periodo, const QDate& desde, const QDate& finRango) {
  Movimientos m;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT LTRIM(RTRIM(CUENTA)) AS CTA, FECHA, [DEBE-HABER] AS DH, IMPORTE "
                         "FROM MV_ASIENTOS WHERE LTRIM(RTRIM(PERIODO)) = ? AND ES_SALDO_APERTURA = 1 "
                         "ORDER BY MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA"),
          &cn, {Variant(periodo)});
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString cta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CTA")));
    if (m.aperturas.contains(cta)) continue;
    m.aperturas.insert(cta, {rs.Value(QStringLiteral("FECHA")), rs.Value(QStringLiteral("IMPORTE")),
                             Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DH"))).trimmed().compare(
                                 QLatin1String("D"), Qt::CaseInsensitive) == 0});
  }
  rs.Close();
  rs.Open(QStringLiteral("SELECT LTRIM(RTRIM(CUENTA)) AS CTA, YEAR(FECHA) AS ANIO, MONTH(FECHA) AS MES, "
                         "UPPER(LTRIM(RTRIM([DEBE-HABER]))) AS DH, "
                         "CASE WHEN ESRESUMEN = 0 AND ESAJUSTE = 0 AND ES_SALDO_APERTURA = 0 THEN 1 ELSE 0 END AS COMUN, "
                         "SUM(IMPORTE) AS TOTAL FROM MV_ASIENTOS WHERE FECHA >= ? AND FECHA <= ? "
                         "GROUP BY LTRIM(RTRIM(CUENTA)), YEAR(FECHA), MONTH(FECHA), UPPER(LTRIM(RTRIM([DEBE-HABER]))), "
                         "CASE WHEN ESRESUMEN = 0 AND ESAJUSTE = 0 AND ES_SALDO_APERTURA = 0 THEN 1 ELSE 0 END"),
          &cn, {Variant(desde), Variant(finRango)});
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString cta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CTA")));
    m.conLineas.insert(cta);
    if (rs.Value(QStringLiteral("COMUN")).ToLong() != 1) continue;
    const QString dh = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DH")));
    Mes& mes = m.totales[cta][{static_cast<int>(rs.Value(QStringLiteral("ANIO")).ToLong()),
                               static_cast<int>(rs.Value(QStringLiteral("MES")).ToLong())}];
    if (dh == QLatin1String("D")) mes.debe += Importe(rs.Value(QStringLiteral("TOTAL")));
    else if (dh == QLatin1String("H")) mes.haber += Importe(rs.Value(QStringLiteral("TOTAL")));
  }
  rs.Close();
  return m;
}

// The rows of one account: the opening row, then one per month of the range, plain
// or restated to the closing month. Reads only the closing dates and the indices,
// through the functions it is given; writes nothing.
class CalculoSaldos {
 public:
  // The index of a series for a month (0: none), and the closing dates of the active
  // fiscal year and of the one before (absent for the first year); both may raise.
  using FuncionIndice = std::function<double(const QString& cuenta, const QString& serie, int anio, int mes)>;
  CalculoSaldos(bool ajustado, QDate desde, QDate hasta, const Movimientos& movimientos, FuncionIndice indice,
                std::function<QDate()> cierre, std::function<std::optional<QDate>()> cierreAnterior)
      : ajustado_(ajustado), desde_(desde), hasta_(hasta), mov_(movimientos), indice_(std::move(indice)),
        cierre_(std::move(cierre)), cierreAnterior_(std::move(cierreAnterior)) {}

  bool ConApertura(const QString& cuenta) const { return mov_.aperturas.contains(cuenta); }

  // The account's rows into `filas` (emptied first). An account with neither an
  // opening nor a line in the range has none. Returns the message of a missing
  // index, which stops the run; raises on a value it cannot read.
  std::optional<QString> Filas(const QString& cuenta, const QString& serie, std::vector<FilaSaldo>& filas) const {
    filas.clear();
    const auto apertura = mov_.aperturas.constFind(cuenta);
    if (apertura != mov_.aperturas.constEnd()) {
      const QDate cierreAct = cierre_();
      const std::optional<QDate> cierreAnterior = cierreAnterior_();
      const auto f = ComoFecha(apertura->fecha);
      if (!f) throw VbError(VbErr::TypeMismatch, QStringLiteral("La fecha del asiento de apertura no es válida"));
      const Variant anio(f->year());
      if (!ajustado_) {
        const Currency importe = Importe(apertura->importe);
        Variant diferencia = apertura->importe;
        if (!diferencia.IsNull() && !apertura->debe) diferencia = Variant(Currency() - importe);
        else if (!diferencia.IsNull()) diferencia = Variant(importe);
        filas.push_back({anio, Variant::Null(), Variant(apertura->debe ? importe : Currency()),
                         Variant(apertura->debe ? Currency() : importe), diferencia});
      } else {
        if (apertura->importe.IsNull()) throw VbError(VbErr::TypeMismatch, QStringLiteral("El importe de apertura está vacío"));
        Currency saldo = Importe(apertura->importe);
        if (!apertura->debe) saldo = Currency() - saldo;
        const QDate anterior = cierreAnterior.value_or(QDate());
        const double previo = cierreAnterior ? indice_(cuenta, serie, anterior.year(), anterior.month()) : 0;
        if (previo == 0)
          return QStringLiteral("No Existe el Indice para el Período ") + MesAnio(anterior) +
                 QStringLiteral("  - mes de Cierre del Ejercicio: ") + MmAaaa(cierreAct);
        const double alCierre = indice_(cuenta, serie, cierreAct.year(), cierreAct.month());
        if (alCierre == 0)
          return QStringLiteral("No Existe el Indice para el Período ") + MesAnio(cierreAct) +
                 QStringLiteral("  - mes de Cierre del Ejercicio: ") + Corta(cierreAct);
        const Currency reexpresado = Reexpresar(saldo, previo, alCierre);
        filas.push_back({anio, Variant::Null(), Variant(saldo), Variant(reexpresado), Variant(reexpresado - saldo)});
      }
    } else {
      if (!mov_.conLineas.contains(cuenta)) return std::nullopt;
      filas.push_back({Variant(desde_.year()), Variant::Null(), Variant(Currency()), Variant(Currency()),
                       Variant(Currency())});
    }

    const QDate cierreAct = cierre_();
    const auto totales = mov_.totales.constFind(cuenta);
    for (QDate mes = desde_; mes <= hasta_; mes = mes.addMonths(1)) {
      Mes totalMes;
      if (totales != mov_.totales.constEnd()) {
        const auto it = totales->find({mes.year(), mes.month()});
        if (it != totales->end()) totalMes = it->second;
      }
      const Currency neto = totalMes.debe - totalMes.haber;
      FilaSaldo fila{Variant(mes.year()), Variant(mes.month()), {}, {}, {}};
      if (ajustado_) {
        const double delMes = indice_(cuenta, serie, mes.year(), mes.month());
        const double alCierre = indice_(cuenta, serie, cierreAct.year(), cierreAct.month());
        if (alCierre == 0)
          return QStringLiteral("No Existe el Indice el Periodo ") + MesAnio(cierreAct) +
                 QStringLiteral("  - mes de Cierre del Ejercicio: ") + MmAaaa(cierreAct);
        if (delMes == 0)
          return QStringLiteral("No Existe el Indice para el Periodo: ") + MesAnio(mes) +
                 QStringLiteral("  - mes de Cierre del Ejercicio: ") + Corta(cierreAct);
        const Currency r = Reexpresar(neto, delMes, alCierre);
        fila.saldo = Variant(neto);
        fila.ajustado = Variant(r);
        fila.diferencia = Variant(r - neto);
      } else {
        fila.saldo = Variant(totalMes.debe);
        fila.ajustado = Variant(totalMes.haber);
        fila.diferencia = Variant(neto);
      }
      filas.push_back(std::move(fila));
    }
    return std::nullopt;
  }

 private:
  static QString MesAnio(const QDate& d) { return QStringLiteral("%1/%2").arg(d.month()).arg(d.year()); }
  static QString Corta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
  static QString MmAaaa(const QDate& d) { return d.toString(QStringLiteral("MM/yyyy")); }

  bool ajustado_;
  QDate desde_, hasta_;
  const Movimientos& mov_;
  FuncionIndice indice_;
  std::function<QDate()> cierre_;
  std::function<std::optional<QDate>()> cierreAnterior_;
};

// The closing dates of the active fiscal year and of the one before, and the
// indices of the accounts' series: each read once in a run, when first needed. A
// missing fiscal year or closing date raises.
class FuentesReexpresion {
 public:
  using Porcentaje = std::function<double(const QString& cuenta, int anio, int mes)>;
  FuentesReexpresion(QString periodo, Porcentaje porcentaje)
      : periodo_(std::move(periodo)), porcentaje_(std::move(porcentaje)) {}

  QDate Cierre() {
    if (!cierre_) cierre_ = FechaEjercicio(Entero(periodo_, QStringLiteral("El ejercicio")));
    return *cierre_;
  }
  std::optional<QDate> CierreAnterior() {
    if (!anteriorLeido_) {
      const long long anterior = Entero(periodo_, QStringLiteral("El ejercicio")) - 1;
      if (anterior >= 0) cierreAnterior_ = FechaEjercicio(anterior);
      anteriorLeido_ = true;
    }
    return cierreAnterior_;
  }
  double Indice(const QString& cuenta, const QString& serie, int anio, int mes) {
    const auto clave = std::make_tuple(serie, anio, mes);
    const auto it = indices_.find(clave);
    if (it != indices_.end()) return it->second;
    const double v = porcentaje_(cuenta, anio, mes);
    indices_.emplace(clave, v);
    return v;
  }

 private:
  static QDate FechaEjercicio(long long numero) {
    const Variant v = gDB().DatosTabla(QStringLiteral("MV_EJERCICIOS"), QString::number(numero),
                                       QStringLiteral("[FECHA HASTA]"), QStringLiteral("PERIODO"), Variant(ado::adInteger));
    const auto f = ComoFecha(v);
    if (!f) throw VbError(VbErr::TypeMismatch, QStringLiteral("El ejercicio %1 no tiene fecha de cierre").arg(numero));
    return *f;
  }

  QString periodo_;
  Porcentaje porcentaje_;
  std::optional<QDate> cierre_, cierreAnterior_;
  bool anteriorLeido_ = false;
  std::map<std::tuple<QString, int, int>, double> indices_;
};

// The write of a run's rows, account by account, inside the run's transaction.
struct EscrituraSaldos {
  Transaccion& t;
  Procedimiento& p;
  ProgresoConstructor& progreso;
  ado::Command insertar;
  Variant usuario;

  // Computes and writes each account's rows. True when the run reached the last
  // account or the user cancelled it: what it wrote is to be committed. False when
  // it stopped: a refused step (said by the error box) or a missing index, which is
  // said here and undoes the run (`dicho` then set).
  bool Cuentas(const QList<std::pair<QString, QString>>& cuentas, const CalculoSaldos& calculo, bool& dicho) {
    std::vector<FilaSaldo> filas;
    for (const auto& [cuenta, serie] : cuentas) {
      if (calculo.ConApertura(cuenta)) {
        progreso.Avanzar(QStringLiteral("Procesando ") + cuenta, QString());
        if (progreso.Cancelado() &&
            progreso.Abandonar([&] { progreso.Avanzar(QStringLiteral("Procesando") + cuenta, QString()); }))
          return true;
      }
      // Compute, then write: a missing index stops the run and leaves none of its rows.
      std::optional<QString> faltante;
      if (!t.Paso(p, [&] { faltante = calculo.Filas(cuenta, serie, filas); })) return false;
      if (faltante) {
        progreso.Cerrar();
        Messages().MsgBox(*faltante, vb::Critical | vb::OKOnly, QStringLiteral("Aviso al operador"));
        t.Deshacer();
        dicho = true;
        return false;
      }
      if (!Filas(cuenta, filas)) return false;
    }
    return true;
  }

 private:
  bool Filas(const QString& cuenta, const std::vector<FilaSaldo>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
      // The first row is the opening (or the empty one); the months follow.
      if (i > 0) progreso.AvanzarEspaciado(QStringLiteral("Procesando ") + cuenta, QString());
      const FilaSaldo& f = filas[i];
      if (!t.Paso(p, [&] {
            insertar.Execute({usuario, Variant(cuenta), f.anio, f.mes, f.saldo, f.ajustado, f.diferencia});
          }))
        return false;
    }
    return true;
  }
};

}  // namespace

double MayoresAuxiliares::PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes,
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

void MayoresAuxiliares::GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta,
                                                      bool Ajustado) {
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

  // Read: the accounts and the journal's totals.
  QList<std::pair<QString, QString>> cuentas;  // code, series
  if (!paso([&] { cuentas = LeerCuentasAjustables(cn); })) return;
  if (cuentas.isEmpty()) {
    terminar();
    return;
  }
  Movimientos movimientos;
  if (!paso([&] { movimientos = LeerMovimientos(cn, periodo, desde, finRango); })) return;

  // Compute and write, with the closing dates and indices read as the accounts need them.
  FuentesReexpresion fuentes(periodo, [this](const QString& cuenta, int anio, int mes) {
    return PorcentajeIndice(cuenta, QString::number(anio), QString::number(mes));
  });
  const CalculoSaldos calculo(
      Ajustado, desde, hasta, movimientos,
      [&fuentes](const QString& cuenta, const QString& serie, int anio, int mes) {
        return fuentes.Indice(cuenta, serie, anio, mes);
      },
      [&fuentes] { return fuentes.Cierre(); }, [&fuentes] { return fuentes.CierreAnterior(); });
  EscrituraSaldos escritura{t, p, progreso,
                            ado::Command(cn, QStringLiteral("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta, Anio, "
                                                            "Mes, Saldo, SaldoAjustado, Diferencia) "
                                                            "VALUES (?, ?, ?, ?, ?, ?, ?)")),
                            ValoresLeidos::TextoColumna(gUsuarioLogeado)};
  progreso.Abrir(titulo, true);
  if (!escritura.Cuentas(cuentas, calculo, dicho)) return;
  progreso.Cerrar();
  terminar();
}
