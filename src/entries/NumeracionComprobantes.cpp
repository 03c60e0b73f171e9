// Voucher-number proposals of the start-up module: the receipt book of a voucher type
// gives branch, number and letter, and on request the journal and the vouchers of
// the other modules of the suite correct the number.
#include "entries/Lbc_Asiento.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/VbError.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

double ValorNumerico(const Variant& v) { return vbrt::Val(Utilidades::NoNuloTexto(v)); }

// The counter holds the next number to hand out and the book's last number is its
// own: numbers are left while the counter has not passed it, compared as the columns
// hold them (numbers numerically, texts without regard to case); a Null side means
// no numbers left.
bool QuedanNumeros(const Variant& ultimo, const Variant& hasta) {
  if (ultimo.IsNull() || hasta.IsNull()) return false;
  if (ultimo.IsNumber() && hasta.IsNumber()) return ultimo.ToDouble() <= hasta.ToDouble();
  return vbrt::StrComp(ultimo.ToString(), hasta.ToString(), true) <= 0;
}

bool EnLista(const QString& tc, const QStringList& lista) {
  const QString t = vbrt::UCase(tc);
  for (const QString& x : lista)
    if (t == x) return true;
  return false;
}

void Abrir(const QString& sql, const QList<Variant>& valores, ado::Recordset& rs) {
  gDB().AbrirRecordset(sql, valores, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
}

QString TextoTalonariosAgotados(const QString& TC) {
  return QStringLiteral("Todos los talonarios del comprobante ") + TC +
         QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + TC;
}

// Whether a book whose due date for the letter reads `vence` (trimmed) has fallen due
// by `fecha`: a blank one never does; one that reads as no date cannot show the book
// is still in use, so it counts as past. Both sides are read as dates.
bool Vencido(const QString& vence, const QDate& fecha) {
  if (vence.isEmpty()) return false;
  return !vbrt::IsDate(vence) || fecha > vbrt::CDate(vence).date();
}

QString Numero8(long long n) { return vbrt::Format(double(n), QStringLiteral("00000000")); }

// Why the receipt books of the type cannot take the numbers desde..hasta of the
// letter and branch, dated `fecha`, or empty when one of them can; the save's numbers
// began at `inicio`. The books are read, in their order, as the proposal reads them,
// inside the caller's transaction and after the counter's lock, so what is judged is
// what the save takes. A book numbers the save's vouchers only when it serves the
// letter, is of the vouchers' own branch (or names none) and has not fallen due by
// their date (an invalid `fecha` asks no due date); a book of another branch or past
// its due date never does, whatever numbers it has left. Such a book has numbers left while the
// save's first number has not passed its last number (as the proposal judges a book by
// its counter), and holds the save when the save's last number does not pass it. Books
// share the type's counter: a later book takes the numbers when an earlier one has
// too few left.
QString RechazoDeTalonarios(ado::Connection& cn, const QString& TC, const QString& Letra, const QString& UNegocio,
                            const QString& Sucursal, const QDate& fecha, long long inicio, long long desde,
                            long long hasta) {
  const QString tc = vbrt::Trim(TC);
  const Variant tipo(Utilidades::AlinearDerecha(tc, 4));
  const QString base = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ?");
  const QString orden = QStringLiteral(" ORDER BY TALONARIO");
  ado::Recordset rs;
  if (!vbrt::Trim(UNegocio).isEmpty())
    rs = cn.Execute(base + QStringLiteral(" AND UNEGOCIO = ?") + orden,
                    {tipo, Variant(Utilidades::AlinearDerecha(UNegocio, 4))});
  if (!rs.IsOpen() || rs.Eof()) rs = cn.Execute(base + orden, {tipo});
  if (rs.Eof()) return QString();  // no book: the type is numbered without bounds
  const Variant externo = rs.Value(QStringLiteral("Externo"));
  if (!externo.IsNull() && !externo.IsEmpty() && externo.ToBool()) return QString();
  const QString columna = Letra + QStringLiteral("_NRO_HASTA");
  // A view of the suite without due dates bounds its books by their last number alone.
  const QString columnaVence = QStringLiteral("Vence") + Letra;
  const bool conVence = fecha.isValid() && rs.Fields().Contains(columnaVence);
  const long long sucursal = std::llround(vbrt::Val(Sucursal));
  bool conLetra = false;
  bool propio = false;  // a book of the branch, in date, serves the letter
  std::optional<std::pair<long long, long long>> corto;  // (book, last number) with too few numbers left
  for (; !rs.Eof(); rs.MoveNext()) {
    const Variant letras = rs.Value(QStringLiteral("Letras"));
    if (!letras.IsNull() && !letras.IsEmpty() && vbrt::InStr(1, letras.ToString(), Letra, true) == 0) continue;
    conLetra = true;
    // A book that names no branch (none of its own, nor its type's) is of no other branch.
    const long long suyo = std::llround(ValorNumerico(rs.Value(Letra + QStringLiteral("_SUC_DEFAULT"))));
    if (suyo != 0 && suyo != sucursal) continue;
    if (conVence) {
      if (Vencido(vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(columnaVence))), fecha)) continue;
    }
    propio = true;
    const Variant limite = rs.Value(columna);
    if (limite.IsNull() || limite.IsEmpty()) continue;  // a book without a last number has none left
    const long long ultimo = std::llround(ValorNumerico(limite));
    if (inicio > ultimo) continue;
    if (hasta <= ultimo) return QString();
    if (!corto) corto = std::make_pair(std::llround(ValorNumerico(rs.Value(QStringLiteral("TALONARIO")))), ultimo);
  }
  if (!conLetra) return QString();  // no book serves the letter: none bounds it
  const QString comprobante = tc + QLatin1Char(' ') + vbrt::Trim(Sucursal) + QLatin1Char(' ') + Letra;
  if (!propio)
    return QStringLiteral("Ningún talonario del comprobante %1 de la sucursal y letra de los comprobantes %2 está "
                          "vigente%3: debe dar de alta un nuevo talonario para el comprobante %1")
        .arg(tc, comprobante,
             fecha.isValid() ? QStringLiteral(" al ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
  if (!corto) return TextoTalonariosAgotados(tc);
  // A book with the first number free but too few after it: more than one number.
  return QStringLiteral("Los comprobantes %1 %2 al %3 pasan el último número del talonario %4, el %5: debe dar de "
                        "alta un nuevo talonario para el comprobante %6")
      .arg(comprobante, Numero8(desde), Numero8(hasta))
      .arg(corto->first)
      .arg(Numero8(corto->second), tc);
}

}  // namespace

void Obtener_Nro_Comprobante_Contable(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, QString& FechaComprobante, QString& UNegocio,
                                      bool* agotadosSalida) {
  DB_Dll& db = gDB();
  if (agotadosSalida) *agotadosSalida = false;
  Procedimiento p(QStringLiteral("Obtener_Nro_Comprobante_Contable"));
  ado::Recordset rs;
  p.Paso([&] {
    if (vbrt::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
  });
  const QString base = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ?");
  const Variant tipo(Utilidades::AlinearDerecha(vbrt::Trim(TC), 4));
  const QString orden = QStringLiteral(" ORDER BY TALONARIO");
  const bool conUnidad = !vbrt::Trim(UNegocio).isEmpty();
  p.Paso([&] {
    if (conUnidad)
      Abrir(base + QStringLiteral(" AND UNEGOCIO = ?") + orden,
            {tipo, Variant(Utilidades::AlinearDerecha(UNegocio, 4))}, rs);
    else
      Abrir(base + orden, {tipo}, rs);
  });
  // A unit without books of its own numbers from the books of every unit.
  p.Paso([&] {
    if (conUnidad && rs.Eof()) Abrir(base + orden, {tipo}, rs);
  });
  bool terminado = false;
  p.Paso([&] {
    if (rs.Eof()) {
      Sucursal = QStringLiteral("1");
      Numero = QStringLiteral("1");
      Letra = QStringLiteral("X");
      terminado = true;
    }
  });
  p.Paso([&] {
    if (terminado) return;
    const Variant externo = rs.Value(QStringLiteral("Externo"));
    // An external first book numbers outside this program: nothing is proposed.
    if (!externo.IsNull() && !externo.IsEmpty() && externo.ToBool()) terminado = true;
  });
  if (terminado || p.Abandonado()) {
    db.CierraRecordset(rs);
    return;
  }
  bool agotados = false;
  // The voucher's date, read as a date; a blank or unreadable one asks no due date,
  // as the save's check does.
  const QString textoFecha = vbrt::Trim(FechaComprobante);
  const QDate fecha = !textoFecha.isEmpty() && vbrt::IsDate(textoFecha) ? vbrt::CDate(textoFecha).date() : QDate();
  p.Paso([&] {
    for (; !rs.Eof(); rs.MoveNext()) {
      const Variant letras = rs.Value(QStringLiteral("Letras"));
      if (!letras.IsNull() && vbrt::InStr(1, letras.ToString(), Letra, true) == 0)
        Letra = vbrt::Left(letras.ToString(), 1);
      if (vbrt::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
      const QString l = vbrt::Trim(Letra);
      if (!QuedanNumeros(rs.Value(l + QStringLiteral("_ULTIMO_NRO")), rs.Value(l + QStringLiteral("_NRO_HASTA")))) {
        agotados = true;
        continue;
      }
      if (fecha.isValid() && Vencido(vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Vence") + Letra))), fecha))
        continue;
      Sucursal = vbrt::Format(ValorNumerico(rs.Value(l + QStringLiteral("_SUC_DEFAULT"))), QStringLiteral("0000"));
      const double ultimo = ValorNumerico(rs.Value(l + QStringLiteral("_ULTIMO_NRO")));
      Numero = ultimo == 0 ? QStringLiteral("00000001") : vbrt::Format(ultimo, QStringLiteral("00000000"));
      KTStuffContable::gTalonario = vbrt::CInt(ValorNumerico(rs.Value(QStringLiteral("TALONARIO"))));
      ModificaNumeracion =
          KTStuffContable::TextoABooleano(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("ModificaNumeracion"))));
      agotados = false;
      break;
    }
  });
  p.Paso([&] {
    Letra = vbrt::Trim(Letra);
    if (agotadosSalida) *agotadosSalida = agotados;
    if (agotados) MsgBox(TextoTalonariosAgotados(TC), vb::OKOnly);
  });
  db.CierraRecordset(rs);
}

void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool& VerificarAsiento, QString& UNegocio, bool* agotados,
                             const QString& FechaComprobante) {
  DB_Dll& db = gDB();
  if (agotados) *agotados = false;
  Procedimiento p(QStringLiteral("Obtener_Nro_Comprobante"));
  ado::Recordset rs;
  // The equivalent type is looked up but numbering stays with the type as passed.
  p.Paso([&] { TCEquivalente(TC); });
  p.Paso([&] {
    QString fecha = FechaComprobante;
    Obtener_Nro_Comprobante_Contable(TC, Sucursal, Numero, Letra, ModificaNumeracion, fecha, UNegocio, agotados);
  });
  if (!VerificarAsiento || p.Abandonado()) return;

  bool enDiario = false;
  p.Paso([&] {
    QString asiento;
    QString sinCuenta;
    enDiario = ExisteAsiento(TC, Sucursal, Numero, Letra, asiento, sinCuenta);
  });
  if (p.Abandonado()) return;
  const QString formato = QStringLiteral("00000000");
  if (enDiario) {
    // The proposed number is taken: continue after the journal's highest number. The
    // type is aligned as in the presence check, so that both read the same lines.
    p.Paso([&] {
      Abrir(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND LETRA = ?"),
            {Variant(Utilidades::AlinearDerecha(TC, 4)), Variant(Sucursal), Variant(Letra)}, rs);
    });
    p.Paso([&] {
      const Variant ultimo = rs.Eof() ? Variant::Null() : rs.Value(QStringLiteral("ULTIMO"));
      Numero = ultimo.IsNull() ? QStringLiteral("00000001")
                               : vbrt::Format(Utilidades::TextoAImporte(ultimo.ToString()) + Currency::FromInt(1), formato);
    });
    if (vbrt::UCase(TC) == QStringLiteral("CBFP")) {
      p.Paso([&] {
        Abrir(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO FROM V_MV_CPTE WHERE TC = ? "
                             "AND SUBSTRING(IDCOMPROBANTE,1,4) = ? AND SUBSTRING(IDCOMPROBANTE,13,1) = ?"),
              {Variant(TC), Variant(Sucursal), Variant(Letra)}, rs);
      });
      p.Paso([&] {
        if (rs.Eof()) return;
        const Variant ultimo = rs.Value(QStringLiteral("ULTIMO"));
        if (ultimo.IsNull()) return;
        const Currency otro = Utilidades::TextoAImporte(vbrt::Mid(ultimo.ToString(), 5, 8));
        if (Utilidades::TextoAImporte(Numero) < otro) Numero = vbrt::Format(otro + Currency::FromInt(1), formato);
      });
    }
  } else {
    static const QStringList kSinControl = {
        QStringLiteral("OPG"), QStringLiteral("PG"),  QStringLiteral("FC"),   QStringLiteral("NC"),
        QStringLiteral("ND"),  QStringLiteral("NP"),  QStringLiteral("GF"),   QStringLiteral("PR"),
        QStringLiteral("RM"),  QStringLiteral("TK"),  QStringLiteral("TKFC"), QStringLiteral("FP"),
        QStringLiteral("VJ"),  QStringLiteral("IR"),  QStringLiteral("VS"),   QStringLiteral("SI"),
        QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("TRP")};
    if (!EnLista(TC, kSinControl)) {
      bool enCompras = false;
      if (vbrt::UCase(TC) == QStringLiteral("OC")) {
        p.Paso([&] {
          Abrir(QStringLiteral("SELECT * FROM C_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
                {Variant(TC), Variant(Sucursal + Numero + Letra)}, rs);
        });
        p.Paso([&] { enCompras = !rs.Eof(); });
        if (enCompras) {
          p.Paso([&] {
            Abrir(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO FROM C_MV_CPTE WHERE TC = ? "
                                 "AND SUBSTRING(IDCOMPROBANTE,1,4) = ? AND SUBSTRING(IDCOMPROBANTE,13,1) = ?"),
                  {Variant(TC), Variant(Sucursal), Variant(Letra)}, rs);
          });
          p.Paso([&] {
            const Variant ultimo = rs.Eof() ? Variant::Null() : rs.Value(QStringLiteral("ULTIMO"));
            Numero = ultimo.IsNull()
                         ? QStringLiteral("00000001")
                         : vbrt::Format(vbrt::Val(vbrt::Mid(ultimo.ToString(), 5, 8)) + 1, formato);
          });
        }
      }
      if (!enCompras) {
        Transaccion::Escribir(db.gCnn, p, [&] {
          db.gCnn.Execute(QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                                         "AND LETRA = ?"),
                          {Variant(TC), Variant(Sucursal), Variant(Numero), Variant(Letra)});
        });
      }
    }
  }
  db.CierraRecordset(rs);
}

QString TCEquivalente(QString& TC) {
  const QString tc = vbrt::UCase(vbrt::Trim(TC));
  static const QStringList kConfigurados = {
      QStringLiteral("FCC"), QStringLiteral("FPC"), QStringLiteral("FP"), QStringLiteral("NCC"),  QStringLiteral("NDC"),
      QStringLiteral("PG"),  QStringLiteral("FC"),  QStringLiteral("NC"), QStringLiteral("ND"),   QStringLiteral("CB"),
      QStringLiteral("CBCT"), QStringLiteral("TK"), QStringLiteral("TKFC")};
  static const QStringList kPropios = {QStringLiteral("CBFP"), QStringLiteral("PGFP"), QStringLiteral("NCFP"),
                                       QStringLiteral("NCCP"), QStringLiteral("GF")};
  if (kConfigurados.contains(tc)) return vbrt::Trim(KTStuffContable::Cfg(QStringLiteral("EQU_") + tc));
  if (kPropios.contains(tc)) return vbrt::Trim(TC);
  return QString();
}

bool ExisteAsiento(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& Asiento,
                   QString& Cuenta) {
  DB_Dll& db = gDB();
  ado::Recordset rs;
  QString sql = QStringLiteral(
      "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
  QList<Variant> valores{Variant(Utilidades::AlinearDerecha(TC, 4)), Variant(Sucursal), Variant(Numero),
                         Variant(Letra)};
  if (!Cuenta.isEmpty()) {
    sql += QStringLiteral(" AND CUENTA = ?");
    valores.append(Variant(Cuenta));
  }
  Abrir(sql, valores, rs);
  if (rs.Eof()) {
    db.CierraRecordset(rs);
    return false;
  }
  Asiento = vbrt::Format(ValorNumerico(rs.Value(QStringLiteral("Mes_Operativo"))), QStringLiteral("00")) +
            QStringLiteral(" - ") +
            vbrt::Format(ValorNumerico(rs.Value(QStringLiteral("NUMERO ASIENTO"))), QStringLiteral("000000"));
  db.CierraRecordset(rs);
  return true;
}

ComprobantesReservados ReservarComprobantes(const QString& TC, const QString& Sucursal, const QString& Letra,
                                            long long propuesto, int cantidad, const QString& UNegocio, int siguen,
                                            long long primero, const QDate& fecha) {
  const QString letra = vbrt::UCase(vbrt::Trim(Letra));
  // The letter names a column: only a plain capital letter may reach the statement.
  if (letra.size() != 1 || letra.at(0) < u'A' || letra.at(0) > u'Z')
    throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("La letra \"%1\" no tiene numeración").arg(Letra));
  ado::Connection& cn = gDB().gCnn;
  const QString columna = letra + QStringLiteral("_ULTIMO_NRO");
  const QList<Variant> tipo{Variant(Utilidades::AlinearDerecha(vbrt::Trim(TC), 4)), Variant(QStringLiteral("CONTABLE"))};
  // Writing the row takes its lock before it is read, on every engine.
  cn.Execute(QStringLiteral("UPDATE TA_COMPROBANTES SET %1 = %1 WHERE CODIGO = ? AND SISTEMA = ?").arg(columna), tipo);
  long long numero = std::max(propuesto, 1LL);
  {
    ado::Recordset rs =
        cn.Execute(QStringLiteral("SELECT %1 AS ULTIMO FROM TA_COMPROBANTES WHERE CODIGO = ? AND SISTEMA = ?").arg(columna),
                   tipo);
    if (!rs.Eof()) numero = std::max(numero, std::llround(ValorNumerico(rs.Value(QStringLiteral("ULTIMO")))));
  }
  // Journal lines of other programs may hold numbers past the counter: the range
  // moves past the highest one it meets until none of its numbers is taken. Lines
  // carry the type trimmed or right-aligned, as their program wrote it. Every line
  // counts, those of accounts the user's chart hides too: only the number is read.
  const QString formato = QStringLiteral("00000000");
  const long long ancho = std::max(cantidad, 1) - 1;
  for (;;) {
    ado::Recordset rs = cn.Execute(
        QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO FROM @Admin_MV_ASIENTOS WHERE TC IN (?, ?) AND SUCURSAL = ? AND "
                       "LETRA = ? AND NUMERO >= ? AND NUMERO <= ?"),
        {Variant(vbrt::Trim(TC)), tipo.first(), Variant(vbrt::Trim(Sucursal)), Variant(vbrt::Trim(Letra)),
         Variant(vbrt::Format(double(numero), formato)), Variant(vbrt::Format(double(numero + ancho), formato))});
    const Variant ultimo = rs.Eof() ? Variant::Null() : rs.Value(QStringLiteral("ULTIMO"));
    if (ultimo.IsNull() || ultimo.IsEmpty()) break;
    numero = std::max(numero + 1, std::llround(ValorNumerico(ultimo)) + 1);
  }
  ComprobantesReservados reserva;
  reserva.numero = numero;
  reserva.rechazo = RechazoDeTalonarios(cn, TC, letra, UNegocio, Sucursal, fecha,
                                        primero > 0 ? std::min(primero, numero) : numero, numero,
                                        numero + ancho + std::max(siguen, 0));
  return reserva;
}
