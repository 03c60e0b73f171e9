/*
 * Works out a definition's monthly balances in two passes inside one transaction. The first pass
 * walks the header's periods, finds the journal entries dated in each month, weighs what they move
 * on the principal accounts against the definition's own accounts, and writes the outcome as
 * control rows. The second pass zeroes the balances and adds the control rows into them, so the
 * control table carries the amounts across and must be emptied first. The set of entries already
 * handled lasts for the whole run, which makes the order of the months matter.
 */
#include "RecalcularSaldosReferencia.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Currency.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QSet>
#include <QStringList>
#include <limits>
#include <optional>

namespace ReferenciaSaldos {

namespace {

// Every balance of the definition's rows set to 0, the reference rebuild's first step.
void SaldosACero(const QString& codigo) {
  QStringList ceros;
  for (int n = 1; n <= 12; ++n) ceros << QStringLiteral("SALDOPERIODO%1 = 0").arg(n);
  // The code is trimmed in SQL and in the parameter, so a stored code padded with blanks still
  // matches. Nothing filters on CUENTA, so the subgroup rows are zeroed too.
  gDB().gCnn.Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET %1 WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?")
                         .arg(ceros.join(QStringLiteral(", "))),
                     QList<Variant>{Variant(codigo.trimmed())});
}

QString Sentencia(const QString& sql) { return gDB().ORACLE_Dicc(gDB().SS_TSinonimos(sql)); }

// Reads the leading digits and ignores what follows: "03" gives 3, "12x" gives 12, and text that
// starts with anything else gives 0, which then makes no valid month.
int ValorInicial(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  while (i < t.size() && t[i].isDigit()) ++i;
  return i == 0 ? 0 : t.left(i).toInt();
}

// The blank or minus sign in front keeps neighbouring numbers apart in the identity text: month 3
// with entry 15 gives " 3 15" and month 31 with entry 5 gives " 31 5", where bare digits would
// both read 315.
QString ConSigno(long long n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// A key text as the database compares it: trailing blanks and letter case do not count.
QString ComoLaBase(const QString& t) {
  int n = t.size();
  while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
  return t.left(n).toUpper();
}

Variant NoNulo(const Variant& v) {
  if (v.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
  return v;
}

// One journal line paired with one definition row that holds its account. At most one of debe and
// haber is filled; a line marked neither D nor H leaves both at zero and so yields no control row.
struct Elemento {
  QString grupo, subgrupo, cuenta, tipo;
  long long mes = 0, numero = 0;
  Variant fecha;  // as read: converted only when its control row is written
  Currency debe, haber;
  bool positivo = false;
};

class Referencia {
 public:
  explicit Referencia(const QString& codigo) : proc_(QStringLiteral("ArmarSaldosVelm")), codigo_(codigo.trimmed()) {}

  bool Ejecutar() {
    ado::Connection& cn = gDB().gCnn;
    proc_.SetIgnorarTermina(true);
    std::optional<Transaccion> t;
    proc_.Paso([&] { t.emplace(cn); });
    proc_.Paso([&] { cn.Execute(QStringLiteral("DELETE FROM MA_VELM_CONTROL")); });
    std::optional<QStringList> cabecera;
    proc_.Paso([&] { cabecera = AlmacenVelmar::Periodos(codigo_); });
    proc_.Paso([&] {
      control_.Open(Sentencia(QStringLiteral("SELECT * FROM MA_VELM_CONTROL WHERE 1 = 0")), &cn, ado::adOpenDynamic,
                    ado::adLockOptimistic);
    });
    QStringList periodos;
    for (int n = 1; n <= 12; ++n) periodos << QString();
    for (int n = 1; n <= 12 && cabecera && !proc_.Abandonado(); ++n) {
      periodos[n - 1] = cabecera->value(n - 1).trimmed();
      if (periodos[n - 1].isEmpty()) continue;
      principales_.clear();
      for (const QString& c : AlmacenVelmar::CuentasPrincipales(codigo_)) principales_.insert(c.toUpper());
      if (principales_.isEmpty()) continue;
      periodo_ = periodos[n - 1];
      Periodo();
    }
    // Closed before Recalcular reads the same table through its own recordset. A definition with
    // no header or no principal accounts arrives here without control rows and still gets its
    // balances zeroed.
    if (control_.IsOpen()) control_.Close();
    if (!proc_.Abandonado()) Recalcular(periodos);
    if (!t) return false;
    if (proc_.Abandonado()) {
      t->Deshacer();
      return false;
    }
    return t->Confirmar();
  }

 private:
  void Periodo() {
    ado::Recordset diario;
    proc_.Paso([&] {
      // The month's days, as a filter on the server's date column picks them: a text
      // that is no date (the embedded file lets one be stored) is in no month.
      const QDate mes(ValorInicial(periodo_.mid(3, 4)), ValorInicial(periodo_.left(2)), 1);
      // For "03/2025" the range runs from 1 March up to but not including 1 April. An invalid
      // month sends nulls, and a comparison with null selects no rows.
      diario.Open(Sentencia(QStringLiteral("SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                           "WHERE FECHA >= ? AND FECHA < ? AND ESRESUMEN = 0 "
                                           "AND ES_SALDO_APERTURA = 0 "
                                           "ORDER BY TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO")),
                  &gDB().gCnn,
                  {mes.isValid() ? Variant(mes) : Variant::Null(), mes.isValid() ? Variant(mes.addMonths(1)) : Variant::Null()});
    });
    for (; !proc_.Abandonado() && diario.IsOpen() && !diario.Eof(); diario.MoveNext()) {
      proc_.Paso([&] {
        const Variant periodo = diario.Value(QStringLiteral("PERIODO"));
        const QString tipo = diario.Value(QStringLiteral("TIPO_REG")).ToString();
        const long long mes = diario.Value(QStringLiteral("MES_OPERATIVO")).ToLong();
        const long long numero = diario.Value(QStringLiteral("NUMERO ASIENTO")).ToLong();
        const QString identidad = (periodo.IsNull() ? QStringLiteral("\x1f") : ComoLaBase(periodo.ToString())) +
                                  QLatin1Char('|') + ComoLaBase(tipo) + ConSigno(mes) + ConSigno(numero);
        // An entry appears here once per line dated in the month, and again in a later month if
        // one of its lines falls there; it is allocated whole at its first sighting. The return
        // leaves the step, not the loop.
        if (procesados_.contains(identidad)) return;
        procesados_.insert(identidad);
        Asiento(periodo, tipo, mes, numero);
      });
    }
  }

  // Reads the entry by its key and not by date, so lines dated in another month come too. The
  // order matters: the first suitable line carries any difference in Asignar. A null year needs IS
  // NULL, because = does not match null.
  void Lineas(ado::Recordset& rs, const Variant& periodo, const QString& tipo, long long mes, long long numero) {
    QList<Variant> valores{Variant(mes), Variant(numero), Variant(tipo)};
    QString sql = QStringLiteral(
        "SELECT CUENTA, [DEBE-HABER], IMPORTE, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG "
        "FROM MV_ASIENTOS WHERE MES_OPERATIVO = ? AND [NUMERO ASIENTO] = ? AND TIPO_REG = ? AND ");
    if (periodo.IsNull()) {
      sql += QStringLiteral("PERIODO IS NULL");
    } else {
      sql += QStringLiteral("PERIODO = ?");
      valores << Variant(periodo.ToString());
    }
    rs.Open(Sentencia(sql + QStringLiteral(" ORDER BY SECUENCIA, CUENTA")), &gDB().gCnn, valores, ado::adOpenDynamic,
            ado::adLockOptimistic);
  }

  // Sums what the entry moves on the principal accounts. The lookup needs the whole account, so
  // 11011 does not pass for 1101, and a mark other than D counts as a credit.
  void Asiento(const Variant& periodo, const QString& tipo, long long mes, long long numero) {
    Currency debeP, haberP;
    ado::Recordset lineas;
    Lineas(lineas, periodo, tipo, mes, numero);
    for (; !lineas.Eof(); lineas.MoveNext()) {
      const QString cuenta = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("CUENTA"))).trimmed().toUpper();
      if (!principales_.contains(cuenta)) continue;
      const Currency importe = lineas.Value(QStringLiteral("IMPORTE")).ToCurrency();
      if (Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("DEBE-HABER"))).trimmed().toUpper() == QLatin1String("D"))
        debeP += importe;
      else
        haberP += importe;
    }
    if (debeP + haberP > Currency()) Asignar(periodo, tipo, mes, numero, debeP, haberP);
  }

  // Compares the two sides of the entry: debeP, money into the principal accounts, against haberA,
  // the credits on defined accounts, and haberP against debeA. Equal sides write the lines as they
  // stand; unequal ones put the gap on one row.
  void Asignar(const Variant& periodo, const QString& tipo, long long mes, long long numero, Currency debeP,
               Currency haberP) {
    QList<Elemento> e;
    Currency debeA, haberA;
    ado::Recordset lineas;
    Lineas(lineas, periodo, tipo, mes, numero);
    for (; !lineas.Eof(); lineas.MoveNext()) {
      const QString cuenta = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("CUENTA"))).trimmed();
      if (cuenta.isEmpty()) continue;
      const QString dh = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("DEBE-HABER"))).trimmed().toUpper();
      bool primera = true;
      for (const auto& [grupo, subgrupo] : AlmacenVelmar::FilasDeCuenta(codigo_, cuenta)) {
        Elemento r;
        r.grupo = grupo;
        r.subgrupo = subgrupo;
        r.cuenta = NoNulo(lineas.Value(QStringLiteral("CUENTA"))).ToString();
        r.fecha = NoNulo(lineas.Value(QStringLiteral("FECHA")));
        r.mes = lineas.Value(QStringLiteral("MES_OPERATIVO")).ToLong();
        if (r.mes < 0 || r.mes > 255) throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
        r.numero = lineas.Value(QStringLiteral("NUMERO ASIENTO")).ToLong();
        r.tipo = NoNulo(lineas.Value(QStringLiteral("TIPO_REG"))).ToString();
        r.positivo = !grupo.trimmed().contains(QStringLiteral("(-)"));
        // An account held by several rows gives each the full amount but enters debeA and haberA
        // once. On later turns e.last() is the previous row of this same line, so its amount can
        // be copied.
        if (primera) {
          const Currency imp = NoNulo(lineas.Value(QStringLiteral("IMPORTE"))).ToCurrency();
          if (dh == QLatin1String("D")) r.debe = imp;
          else if (dh == QLatin1String("H")) r.haber = imp;
          debeA += r.debe;
          haberA += r.haber;
        } else {
          if (dh == QLatin1String("D")) r.debe = e.last().debe;
          else if (dh == QLatin1String("H")) r.haber = e.last().haber;
        }
        e.append(r);
        primera = false;
      }
    }
    const auto entrada = [](const Elemento& r) { return r.haber != Currency() && r.positivo; };
    const auto salida = [](const Elemento& r) { return r.debe != Currency() && !r.positivo; };
    // Index of the first row that may take the difference, or -1 if there is none; the loops below
    // then have nothing to write and the difference is dropped.
    const auto portador = [&](bool haberPositivo) {
      for (int i = 0; i < e.size(); ++i)
        if (haberPositivo ? entrada(e[i]) : salida(e[i])) return i;
      return -1;
    };
    if (haberP != Currency() && haberP == debeA)
      for (const Elemento& r : e)
        if (salida(r)) Control(r, r.debe, Variant(), QStringLiteral("H"));
    // Debit 100 on 1102 against credits of 80 on 4101 and 20 on an undefined 4901 gives dif 20, so
    // 4101 is written as 100.
    if (debeP != haberA) {
      const Currency dif = debeP - haberA;
      const int p = portador(true);
      for (int i = 0; i < e.size(); ++i)
        if (entrada(e[i]))
          Control(e[i], i == p ? e[i].haber + dif : e[i].haber, Variant(i == p ? dif : Currency()), QStringLiteral("D"));
    }
    if (debeP != Currency() && debeP == haberA)
      for (const Elemento& r : e)
        if (entrada(r)) Control(r, r.haber, Variant(), QStringLiteral("D"));
    // The gap may be negative: with 5101 debited 30 and no principal credit, dif is -30 and the
    // row is written with 0.
    if (haberP != debeA) {
      const Currency dif = haberP - debeA;
      const int p = portador(false);
      for (int i = 0; i < e.size(); ++i)
        if (salida(e[i]))
          Control(e[i], i == p ? e[i].debe + dif : e[i].debe, Variant(i == p ? dif : Currency()), QStringLiteral("H"));
    }
  }

  // The date is converted before AddNew, so a conversion that throws leaves no row begun.
  // Importe_Dif is set just in the unequal cases, as 0 on the rows that do not carry the gap.
  void Control(const Elemento& r, Currency importe, const Variant& dif, const QString& dh) {
    const QDateTime fecha = r.fecha.ToDate();
    control_.AddNew();
    control_("CODIGO_VELM") = Variant(codigo_);
    control_("NOMBRE_GRUPO") = Variant(r.grupo);
    control_("NOMBRE_SUBGRUPO") = Variant(r.subgrupo);
    control_("PERIODO") = Variant(periodo_);
    control_("CUENTA") = Variant(r.cuenta);
    control_("MES_OPERATIVO") = Variant(r.mes);
    control_("NUMERO ASIENTO") = Variant(r.numero);
    control_("FECHA") = fecha.isValid() ? Variant(fecha) : Variant::Null();
    control_("TIPO_REG") = Variant(r.tipo);
    control_("IMPORTE") = Variant(importe);
    if (!dif.IsEmpty()) control_("Importe_Dif") = dif;
    control_("DEBE-HABER") = Variant(dh);
    control_.Update();
  }

  void Recalcular(const QStringList& periodos) {
    if (!proc_.Paso([&] { SaldosACero(codigo_); })) return;
    ado::Recordset control;
    proc_.Paso([&] {
      control.Open(Sentencia(QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, PERIODO, [DEBE-HABER], IMPORTE "
                                            "FROM MA_VELM_CONTROL WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                            "ORDER BY CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO")),
                   &gDB().gCnn, {Variant(codigo_)});
    });
    for (; !proc_.Abandonado() && control.IsOpen() && !control.Eof(); control.MoveNext()) {
      proc_.Paso([&] {
        const QString periodo = Utilidades::NoNuloTexto(control.Value(QStringLiteral("PERIODO")));
        const QString dh = Utilidades::NoNuloTexto(control.Value(QStringLiteral("DEBE-HABER"))).trimmed();
        const Currency importe = control.Value(QStringLiteral("IMPORTE")).ToCurrency();
        SaldosVelmar importes{};
        // The loop does not stop at the first match, so a period repeated in the header adds the
        // amount to both columns. D adds and any other mark subtracts.
        for (int n = 1; n <= 12; ++n)
          if (periodos[n - 1].compare(periodo, Qt::CaseInsensitive) == 0)
            importes[n - 1] = dh.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? importe : -importe;
        AlmacenVelmar::SumarSaldos(codigo_, Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_GRUPO"))),
                                   Utilidades::NoNuloTexto(control.Value(QStringLiteral("NOMBRE_SUBGRUPO"))),
                                   Utilidades::NoNuloTexto(control.Value(QStringLiteral("CUENTA"))), importes);
      });
    }
  }

  Procedimiento proc_;
  QString codigo_;
  QString periodo_;
  ado::Recordset control_;
  QSet<QString> principales_;
  // Kept across months: clearing it for each month would count an entry with lines in March and
  // May twice.
  QSet<QString> procesados_;
};

}  // namespace

bool ArmarSaldosVelm(const QString& Codigo) { return Referencia(Codigo).Ejecutar(); }

}  // namespace ReferenciaSaldos
