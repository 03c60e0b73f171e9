// Existence tests and single-value lookups of the data-access object.
#include "data/DB_Dll.h"

#include "data/DB_DllSentencias.h"

#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <algorithm>

namespace {

// A number of the runtime: whole values as Long, others as Double.
Variant NumeroVariant(const QString& texto) {
  const double v = vbrt::Val(texto);
  // Up to 9e15 a double still holds each whole number exactly (the limit is 2^53, about 9.007e15),
  // so nothing is lost in the change of type: "12" gives the whole number 12, "12.5" stays 12.5.
  if (v == static_cast<double>(static_cast<long long>(v)) && v > -9e15 && v < 9e15)
    return Variant(static_cast<long long>(v));
  return Variant(v);
}

// What NoNulo leaves Empty turns into a null QString, so callers get text without testing the
// variant first.
QString TextoNoNulo(const Variant& v) {
  const Variant n = Utilidades::NoNulo(v);
  return n.IsEmpty() ? QString() : n.ToString();
}

// The leading number of a column of the statement's first row; Empty without a row.
// Errors go to the caller.
Variant NumeroLeido(ado::Connection& cnn, const QString& sql, const QString& columna) {
  ado::Recordset rs;
  rs.Open(sql, &cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
  // Only a missing row gives Empty. A row whose column comes out as empty text still goes through
  // NumeroVariant and yields a number.
  if (rs.Eof()) return Variant();
  const Variant resultado = NumeroVariant(TextoNoNulo(rs.Value(columna)));
  rs.Close();
  return resultado;
}

// The button pressed is the return value, the operator's decision on the failed step; DatosTabla
// answers vb::Abort through the same contract without showing a box.
int CajaError(const VbError& error, const QString&) {
  return MsgBox(error.Description(), vb::Critical + vb::AbortRetryIgnore, QStringLiteral("Aviso al Operador"));
}

}  // namespace

using DB_DllSentencias::CodigoTipo;

// --- Existence tests -------------------------------------------------------------------------

bool DB_Dll::ExisteEnTablaComun(const QString& sql, const QList<Variant>& parametros, ado::Recordset* Lrcs,
                                bool SoloLectura, ado::Connection& cnn, bool* Fallo) {
  bool existe = false;
  // The answer stands only when the statement was opened and its first row looked at:
  // a step given up or skipped at the box leaves "no row" unproven.
  bool abierto = false;
  bool leido = false;
  // Both ways out end here. A false answer with *Fallo set means "not known", not "no such row"; a
  // caller that passes no Fallo can't tell the two apart.
  const auto responder = [&] {
    if (Fallo) *Fallo = !(abierto && leido);
    return existe;
  };
  Procedimiento p(QStringLiteral("ExisteEnTabla"), CajaError);
  if (Lrcs) {
    // The caller's cursor and lock are read before the recordset is closed and reopened, because a
    // call without SoloLectura must open it again with those same settings.
    const ado::CursorType cursor = Lrcs->GetCursorType();
    const ado::LockType bloqueo = Lrcs->GetLockType();
    p.Paso([&] {
      // ADO refuses to open a recordset that is already open, so one left over from an earlier
      // search is closed first.
      if (Lrcs->State() != ado::adStateClosed) Lrcs->Close();
    });
    p.Paso([&] {
      if (SoloLectura)
        Lrcs->Open(sql, &cnn, parametros, ado::adOpenForwardOnly, ado::adLockReadOnly);
      else
        Lrcs->Open(sql, &cnn, parametros, cursor, bloqueo);
      abierto = true;
    });
    p.Paso([&] {
      // Straight after opening, Bof is true only when there are no rows. The test moves nothing,
      // so the caller finds its recordset on the first row.
      existe = !Lrcs->Bof();
      leido = true;
    });
    // Lrcs stays open on purpose: the caller reads the found row from it and closes it.
    return responder();
  }
  ado::Recordset rs;
  p.Paso([&] {
    rs.Open(sql, &cnn, parametros, ado::adOpenForwardOnly, ado::adLockReadOnly);
    abierto = true;
  });
  p.Paso([&] {
    existe = !rs.Bof();
    leido = true;
  });
  // The answer is already held in existe and leido, so a failure to close doesn't change it.
  p.Paso([&] {
    if (rs.State() != ado::adStateClosed) rs.Close();
  });
  return responder();
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* Lrcs, const Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura, bool* Fallo) {
  const bool oracle = HablaOracle();
  // The typed value is bound, never written into the statement.
  QList<Variant> parametros;
  // The statement and parametros are filled by the same call and belong together: they must reach
  // the recordset as a pair.
  const QString sql =
      DB_DllSentencias::ExisteEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, oracle, &parametros);
  return ExisteEnTablaComun(sql, parametros, Lrcs, SoloLectura, gCnn, Fallo);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* Lrcs, const Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura, bool* Fallo) {
  // Works on the shared object, whose connection, dialect and route counters are used together
  // below.
  DB_Dll& compartido = gDB();
  const bool oracle = compartido.HablaOracle();
  QList<Variant> parametros;
  const QString sql =
      DB_DllSentencias::ExisteEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion, oracle, &parametros);
  // The table as it is, never its synonym.
  const RutaParcial ruta(compartido, false, true);
  return ExisteEnTablaComun(sql, parametros, Lrcs, SoloLectura, compartido.gCnn, Fallo);
}

// --- Single-value lookups ----------------------------------------------------------------------

Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, const Variant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) {
  const bool oracle = HablaOracle();
  QList<Variant> parametros;
  const QString sql =
      DB_DllSentencias::DatosTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim, oracle, &parametros);

  Variant resultado;
  bool ignorado = false;
  ErrorReporter informar = CajaError;
  // Stands in for the box: the error is noted and the step given up in silence. It covers only the
  // steps run by p, since AbrirRecordset below isn't given this handler.
  if (IgnoraError) informar = [&](const VbError&, const QString&) {
    ignorado = true;
    return static_cast<int>(vb::Abort);
  };
  ado::Recordset rs;
  AbrirRecordset(sql, parametros, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  // gOpenFlag has to be read right after AbrirRecordset. Empty here means the statement wasn't
  // opened, whereas an opened one without rows gives an empty string.
  if (!gOpenFlag) return Variant();
  Procedimiento p(QStringLiteral("DatosTabla"), informar);
  p.Paso([&] {
    if (!rs.Eof())
      resultado = Variant(TextoNoNulo(rs.Value(CampoDevuelto)));
    else
      resultado = Variant(QString());
  });
  if (ignorado) return Variant(QString());
  // A failed close can't spoil the value already read, and ignorado is no longer looked at by
  // then.
  p.Paso([&] { CierraRecordset(rs); });
  return resultado;
}

Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo,
                            const QString& Condicion) {
  // A copy, because the second turn of the loop may add a filter to the caller's condition.
  QString condicion = Condicion;
  bool sinCeros = false;
  // The largest code of the table itself: a synonym that hides rows would propose a
  // code already taken.
  const RutaParcial ruta(*this, false, true);
  // Two turns at most. If the first maximum is an article code such as "0950", the query runs
  // again without codes of that kind; sinCeros then makes the second result final. Errors reach
  // the caller, as no Procedimiento is used here.
  for (;;) {
    ado::Recordset rs;
    rs.Open(DB_DllSentencias::BuscaMaximo(QueTabla, QueCampo, condicion), &gCnn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1);
    if (rs.Eof()) return Variant();
    // Kept as a variant beside its text, since one of the two returns below hands it back
    // unconverted.
    const Variant mayor = Utilidades::NoNulo(rs.Value(QStringLiteral("MAYOR")));
    const QString texto = mayor.IsEmpty() ? QString() : mayor.ToString();
    // Article codes that begin with "0" are not numbered ones: take the maximum of
    // the others instead, once.
    if (!sinCeros && QueTabla.trimmed().compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
        texto.trimmed().startsWith(QLatin1Char('0'))) {
      rs.Close();
      const QString filtro = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
      // The filter brings its own leading space: "baja=0" becomes "baja=0 and
      // substring(ltrim(idarticulo),1,1)<>'0'", and a blank condition is replaced by the filter
      // alone.
      condicion = condicion.trimmed().isEmpty() ? filtro : condicion + QStringLiteral(" and") + filtro;
      sinCeros = true;
      continue;
    }
    rs.Close();
    // This type keeps the column's value as it came; NumeroVariant would reduce it to its leading
    // number.
    if (CodigoTipo(Tipo) == 7) return mayor;
    return NumeroVariant(texto);
  }
}

// The type argument is ignored: unlike BuscaMaximo, the result is a number whatever type is asked
// for, or Empty without a row.
Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Variant&,
                            const QString& Condicion) {
  // The guard must live until the query has run. It raises the counter that makes Ruta skip the
  // synonyms and leaves the Oracle dialect on; its destructor lowers the counter again, also when
  // an error passes through.
  const RutaParcial ruta(*this, false, true);
  return NumeroLeido(gCnn, DB_DllSentencias::BuscaMinimo(QueTabla, QueCampo, Condicion), QStringLiteral("MENOR"));
}

Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Variant&,
                                  const QString& Condicion) {
  const RutaParcial ruta(*this, false, true);
  // The column read must match the alias in the built statement, which here is MAYOR, as in
  // BuscaMaximo.
  return NumeroLeido(gCnn, DB_DllSentencias::BuscaUltimoCodigo(QueTabla, QueCampo, Condicion),
                     QStringLiteral("MAYOR"));
}
