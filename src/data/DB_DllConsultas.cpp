// Existence tests, single-value lookups, SQL literals and name helpers of the
// data-access object.
#include "data/DB_Dll.h"

#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDate>
#include <QRegularExpression>

namespace {

QString Comillas(const QString& valor) {
  QString v = valor;
  v.replace(QStringLiteral("'"), QStringLiteral("''"));
  return v;
}

// The type code by value: 8 and "8" both select the text form.
long CodigoTipo(const Variant& tipo) {
  try {
    if (tipo.IsEmpty() || tipo.IsNull()) return -1;
    if (tipo.IsNumber()) return static_cast<long>(tipo.ToLong());
    const QString t = tipo.ToString().trimmed();
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+$"));
    return numero.match(t).hasMatch() ? t.toLong() : -1;
  } catch (...) {
    return -1;
  }
}

// The leading number of a text (digits, optionally a point and decimals, after
// leading blanks) written as plain decimal text; "0" when it begins with none.
QString NumeroInicial(const QString& texto) {
  static const QRegularExpression numero(QStringLiteral("^ *(-?)(\\d+)(\\.\\d+)?"));
  const auto m = numero.match(texto);
  if (!m.hasMatch()) return QStringLiteral("0");
  QString enteros = m.captured(2);
  while (enteros.size() > 1 && enteros.startsWith(QLatin1Char('0'))) enteros.remove(0, 1);
  QString resultado = m.captured(1) + enteros + m.captured(3);
  if (resultado == QLatin1String("-0")) resultado = QStringLiteral("0");
  return resultado;
}

// A number of the runtime: whole values as Long, others as Double.
Variant NumeroVariant(const QString& texto) {
  const double v = vbrt::Val(texto);
  if (v == static_cast<double>(static_cast<long long>(v)) && v > -9e15 && v < 9e15)
    return Variant(static_cast<long long>(v));
  return Variant(v);
}

// A value of the plain form: a number stays bare, anything else becomes a quoted
// literal, so that no typed text is ever read as SQL.
QString ValorPlano(const QString& valor) {
  static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d+)?\\s*$"));
  if (numero.match(valor).hasMatch()) return valor.trimmed();
  return QStringLiteral("'") + Comillas(valor) + QStringLiteral("'");
}

QString TextoNoNulo(const Variant& v) {
  const Variant n = Utilidades::NoNulo(v);
  return n.IsEmpty() ? QString() : n.ToString();
}

int CajaError(const VbError& error, const QString&) {
  return MsgBox(error.Description(), vb::Critical + vb::AbortRetryIgnore, QStringLiteral("Aviso al Operador"));
}

}  // namespace

// A date key as a literal that every engine reads as a date: ISO 8601 with a "T",
// which SQL Server reads the same under every language and date format (and which
// the embedded engine's date columns order chronologically; a bare 'yyyymmdd'
// would be taken there for a number), TO_DATE on Oracle. Text that is no date
// stays a quoted literal, so the database reports the mismatch.
static QString LiteralFecha(const QString& valor, bool oracle) {
  const auto fecha = vbrt::ParseDate(valor.trimmed());
  if (!fecha) return QStringLiteral("'") + Comillas(valor.trimmed()) + QStringLiteral("'");
  if (oracle)
    return QStringLiteral("TO_DATE('") + fecha->date().toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("','DD/MM/YYYY')");
  return QStringLiteral("'") + fecha->toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral("'");
}

// --- Existence tests -------------------------------------------------------------------------

bool DB_Dll::ExisteEnTablaComun(const QString& sql, ado::Recordset* Lrcs, bool SoloLectura, bool oracle,
                                ado::Connection& cnn) {
  bool existe = false;
  Procedimiento p(QStringLiteral("ExisteEnTabla"), CajaError);
  if (Lrcs) {
    const ado::CursorType cursor = Lrcs->GetCursorType();
    const ado::LockType bloqueo = Lrcs->GetLockType();
    p.Paso([&] {
      if (Lrcs->State() != ado::adStateClosed) Lrcs->Close();
    });
    p.Paso([&] {
      if (SoloLectura)
        Lrcs->Open(sql, &cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
      else
        Lrcs->Open(sql, &cnn, cursor, bloqueo, -1);
    });
    p.Paso([&] { existe = !Lrcs->Bof(); });
    return existe;
  }
  ado::Recordset rs;
  p.Paso([&] { rs.Open(oracle ? ORACLE_Dicc(sql) : sql, &cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1); });
  p.Paso([&] { existe = !rs.Bof(); });
  p.Paso([&] {
    if (rs.State() != ado::adStateClosed) rs.Close();
  });
  return existe;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* Lrcs, const Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
  const bool oracle = gConnString.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
  QString sql;
  if (!Condicion.trimmed().isEmpty()) {
    sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") +
          (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                              : QStringLiteral(" WHERE ")) +
          Condicion;
  } else {
    switch (CodigoTipo(Tipodato)) {
      case 8:
        sql = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") +
              Campo + QStringLiteral(")) ='") + Comillas(ValorBuscado.trimmed()) + QStringLiteral("'");
        break;
      case 7:
        sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + Campo +
              QStringLiteral(" = ") + LiteralFecha(ValorBuscado, oracle) + QStringLiteral(" ");
        break;
      case 3:
      case 4:
      case 5:
        sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + Campo +
              QStringLiteral(" = ") + NumeroInicial(ValorBuscado);
        break;
      default:
        sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + Campo +
              QStringLiteral(" = ") + ValorPlano(ValorBuscado);
        break;
    }
  }
  sql = SS_TSinonimos(sql);
  return ExisteEnTablaComun(sql, Lrcs, SoloLectura, true, gCnn);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* Lrcs, const Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura) {
  DB_Dll& compartido = gDB();
  const bool oracle = compartido.gConnString.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
  QString sql;
  if (!Condicion.trimmed().isEmpty()) {
    sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
          (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                              : QStringLiteral(" WHERE ")) +
          Condicion;
  } else {
    const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
    switch (CodigoTipo(Tipodato)) {
      case 8: sql = cabeza + QStringLiteral(" ='") + Comillas(ValorBuscado) + QStringLiteral("'"); break;
      case 7: sql = cabeza + QStringLiteral(" = ") + LiteralFecha(ValorBuscado, oracle) + QStringLiteral(" "); break;
      case 3:
      case 4:
      case 5: sql = cabeza + QStringLiteral(" = ") + NumeroInicial(ValorBuscado); break;
      default: sql = cabeza + QStringLiteral(" = ") + ValorPlano(ValorBuscado); break;
    }
  }
  return ExisteEnTablaComun(sql, Lrcs, SoloLectura, false, compartido.gCnn);
}

// --- Single-value lookups ----------------------------------------------------------------------

Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, const Variant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) {
  const bool oracle = gConnString.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
  const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
  QString sql;
  switch (CodigoTipo(Tipodato)) {
    case 8:
      if (UsaTrim)
        sql = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
              Comillas(ValorBuscado.trimmed()) + QStringLiteral("' ");
      else
        sql = cabeza + Campo + QStringLiteral(" ='") + Comillas(ValorBuscado) + QStringLiteral("' ");
      break;
    case 7: sql = cabeza + Campo + QStringLiteral(" = ") + LiteralFecha(ValorBuscado, oracle) + QStringLiteral(" "); break;
    case 3:
    case 4:
    case 5: sql = cabeza + Campo + QStringLiteral(" = ") + NumeroInicial(ValorBuscado); break;
    default: sql = cabeza + Campo + QStringLiteral(" = ") + ValorPlano(ValorBuscado); break;
  }
  if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND ") + Condicion;

  Variant resultado;
  bool ignorado = false;
  ErrorReporter informar = CajaError;
  if (IgnoraError) informar = [&](const VbError&, const QString&) {
    ignorado = true;
    return static_cast<int>(vb::Abort);
  };
  ado::Recordset rs;
  AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
  if (!gOpenFlag) return Variant();
  Procedimiento p(QStringLiteral("DatosTabla"), informar);
  p.Paso([&] {
    if (!rs.Eof())
      resultado = Variant(TextoNoNulo(rs.Value(CampoDevuelto)));
    else
      resultado = Variant(QString());
  });
  if (ignorado) return Variant(QString());
  p.Paso([&] { CierraRecordset(rs); });
  return resultado;
}

Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo,
                            const QString& Condicion) {
  QString condicion = Condicion;
  bool sinCeros = false;
  for (;;) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.trimmed();
    ado::Recordset rs;
    rs.Open(sql, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    if (rs.Eof()) return Variant();
    const Variant mayor = Utilidades::NoNulo(rs.Value(QStringLiteral("MAYOR")));
    const QString texto = mayor.IsEmpty() ? QString() : mayor.ToString();
    // Article codes that begin with "0" are not numbered ones: take the maximum of
    // the others instead, once.
    if (!sinCeros && QueTabla.trimmed().compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
        texto.trimmed().startsWith(QLatin1Char('0'))) {
      rs.Close();
      const QString filtro = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
      condicion = condicion.isEmpty() ? filtro : condicion + QStringLiteral(" and") + filtro;
      sinCeros = true;
      continue;
    }
    rs.Close();
    if (CodigoTipo(Tipo) == 7) return mayor;
    return NumeroVariant(texto);
  }
}

Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Variant&,
                            const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                QStringLiteral("  with(nolock) ");
  if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
  ado::Recordset rs;
  rs.Open(sql, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
  if (rs.Eof()) return Variant();
  const Variant resultado = NumeroVariant(TextoNoNulo(rs.Value(QStringLiteral("MENOR"))));
  rs.Close();
  return resultado;
}

Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Variant&,
                                  const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
  if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
  ado::Recordset rs;
  rs.Open(sql, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
  if (rs.Eof()) return Variant();
  const Variant resultado = NumeroVariant(TextoNoNulo(rs.Value(QStringLiteral("MAYOR"))));
  rs.Close();
  return resultado;
}

// --- SQL literals ------------------------------------------------------------------------------

Variant DB_Dll::SQLValue(const Variant& Valor, const QString& Tipo) {
  QString prefijo, sufijo, cuerpo;
  if (Tipo == QLatin1String("@")) {
    if (Valor.IsNull()) return Variant(QStringLiteral("0"));
    const Currency importe =
        Valor.IsNumber() ? Valor.ToCurrency() : Utilidades::TextoAImporte(Valor.IsEmpty() ? QString() : Valor.ToString());
    QString texto = importe.ToString();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Variant(texto);
  }
  if (Tipo == QLatin1String("'")) prefijo = sufijo = QStringLiteral("'");
  if (Valor.IsNull()) return Variant(QStringLiteral("NULL"));
  cuerpo = Valor.IsEmpty() ? QString() : Valor.ToString();
  if (sufijo == QLatin1String("'")) cuerpo.replace(QStringLiteral("'"), QStringLiteral("''"));
  return Variant(prefijo + cuerpo + sufijo);
}

bool DB_Dll::adodate(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 7: case 133: case 137: case 134: case 135: case 64: return true;
    default: return false;
  }
}

bool DB_Dll::ADOText(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 8: case 201: case 203: case 200: case 202: case 130: case 129: return true;
    default: return false;
  }
}

bool DB_Dll::ADONumeric(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 20: case 14: case 5: case 3: case 131: case 4: case 2: case 16: case 21: case 19: case 18: case 17:
      return true;
    default: return false;
  }
}

bool DB_Dll::ADOCurrency(const Variant& Qtype) { return CodigoTipo(Qtype) == 6; }
bool DB_Dll::ADOBoolean(const Variant& Qtype) { return CodigoTipo(Qtype) == 11; }

QString DB_Dll::ADOComilla(const Variant& Qtype) {
  return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

// --- Name helpers -------------------------------------------------------------------------------

QString DB_Dll::StripOwner(QString& rsTblName) {
  const int punto = rsTblName.indexOf(QLatin1Char('.'));
  if (punto >= 0) rsTblName = rsTblName.mid(punto + 1);
  return rsTblName;
}

QString DB_Dll::stSTF(QString& rsName, int rnPart) {
  const int punto = rsName.indexOf(QLatin1Char('.'));
  if (punto >= 0 && rsName.indexOf(QLatin1Char('.'), punto + 1) >= 0) return StripOwner(rsName);
  if (rnPart == 0) return punto >= 0 ? rsName.left(punto) : rsName;
  return punto >= 0 ? rsName.mid(punto + 1) : rsName;
}

QString DB_Dll::AddBrackets(const QString& rObjName) {
  if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
    return QStringLiteral("[") + rObjName + QStringLiteral("]");
  return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) {
  const int flecha = rsTblName.indexOf(QStringLiteral("->"));
  if (flecha < 0) return rsTblName;
  if (flecha == 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  return rsTblName.left(flecha - 1);
}

QString DB_Dll::StripBrackets(const QString& rsObjName) {
  if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
  return rsObjName.size() < 2 ? QString() : rsObjName.mid(1, rsObjName.size() - 2);
}

QString DB_Dll::StripFileName(const QString& rsFileName) {
  const int barra = std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
  return barra >= 0 ? rsFileName.left(barra) : QString();
}
