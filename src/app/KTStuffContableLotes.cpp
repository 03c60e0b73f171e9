// Statement batches: inserts built from (column, value) pairs and a list of statements
// written as one transaction. Every value travels bound to its placeholder; the text
// of a batch, with its values shown beside each statement, is only what the failure
// record keeps.
#include "app/KTStuffContable.h"

#include "app/AccesoDatos.h"
#include "app/LBM_Common.h"
#include "data/BaseOcupada.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

namespace KTStuffContable {

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al Operador!");

VbError Subindice() { return VbError(9, QStringLiteral("Subscript out of range")); }

// A value as the failure record shows it: a text quoted as a literal would be, so
// that where each value begins and ends can be read; never run as SQL.
QString Mostrado(const Variant& v) {
  switch (v.Type()) {
    case VarType::Null:
    case VarType::Empty:
      return QStringLiteral("Null");
    case VarType::Currency:
      return v.ToCurrency().ToString();
    case VarType::Date:
      return ValoresSql::Literal(v.ToDate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case VarType::Boolean:
      return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case VarType::Integer:
    case VarType::Long:
      return QString::number(v.ToLong());
    case VarType::Double:
      return QString::number(v.ToDouble(), 'g', 15);
    default:
      return ValoresSql::Literal(v.ToString());
  }
}

// The failure text the operator reads: each error's native number and
// description on a line; of several, the last is the server's closing notice that
// the statement ended, and is left out.
QString TextoErrores(const ado::Errors& errores) {
  QString texto;
  const int hasta = errores.Count() == 1 ? 1 : errores.Count() - 1;
  for (int i = 0; i < hasta; ++i) {
    const ado::Error& e = errores.Item(i);
    texto += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
  }
  return texto;
}

enum class Envio { Completo, Rechazado, Dejado };

// Runs the non-blank statements on the shared connection, inside the caller's
// transaction, stopping at the first one refused: after it nothing would stand.
// Dejado: the user gave up waiting for a busy database.
Envio Enviar(ado::Connection& cn, const QList<SentenciaLote>& sentencias, VbError& error) {
  for (const SentenciaLote& s : sentencias) {
    if (s.Texto.trimmed().isEmpty()) continue;
    try {
      // A statement that waited too long for another workstation's lock failed
      // whole: running it again, once the user says so, repeats nothing.
      if (!BaseOcupada::Ejecutar(cn, [&] { cn.Execute(s.Texto, s.Valores); })) return Envio::Dejado;
    } catch (...) {
      error = Procedimiento::ErrorActual();
      return Envio::Rechazado;
    }
  }
  return Envio::Completo;
}

void Deshacer(Transaccion& t) {
  try {
    t.Deshacer();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // a connection that failed has ended its transaction itself
  }
}

}  // namespace

void AgregarCampoValor(const QString& campo, const Variant& valor, const QString& tipo, bool nuevo) {
  if (nuevo) gCamposInsert.clear();
  CampoValor par{campo, Variant::Null()};
  const bool nulo = valor.IsNull() ||
                    (valor.Type() == VarType::String && valor.ToString().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0);
  if (!nulo) {
    if (tipo == QLatin1String("@"))
      par.Valor = valor.IsNumber() ? valor.ToCurrency() : Utilidades::TextoAImporte(valor.IsEmpty() ? QString() : valor.ToString());
    else
      par.Valor = valor.IsEmpty() ? Variant(QString()) : valor;
  }
  gCamposInsert.append(par);
}

void ArmarInsert(SentenciaLote& sentencia, QList<CampoValor>& campos, bool limpiar) {
  if (campos.isEmpty()) throw Subindice();
  QStringList columnas;
  QStringList marcas;
  for (const CampoValor& c : campos) {
    columnas << c.Campo;
    marcas << QStringLiteral("?");
    sentencia.Valores << c.Valor;
  }
  sentencia.Texto += QLatin1Char('(') + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                     marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  if (limpiar) campos.clear();
}

QString TextoLote(const QList<SentenciaLote>& sentencias) {
  const QChar cr(13);
  QString lote = QStringLiteral("BEGIN TRANSACTION ") + cr + cr;
  for (const SentenciaLote& s : sentencias) {
    if (s.Texto.trimmed().isEmpty()) continue;
    lote += cr + s.Texto;
    if (s.Valores.isEmpty()) continue;
    QStringList valores;
    for (const Variant& v : s.Valores) valores << Mostrado(v);
    lote += QStringLiteral(" [") + valores.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  lote += cr;
  return lote;
}

void EjecutarTransaccion(const QList<SentenciaLote>& sentencias, bool& fallo, long& errorNativo,
                         bool ignorarDuplicados) {
  fallo = false;
  QString lote;
  // Only the building of the batch answers to the error box; what follows goes to
  // the caller.
  Procedimiento p{QString()};
  p.Paso([&] {
    if (sentencias.isEmpty()) throw Subindice();
    lote = TextoLote(sentencias);
  });
  if (p.Abandonado()) return;

  ado::Connection& cn = Datos::Conexion();
  // Another workstation holding the database is told by its own box; giving up
  // there sends nothing, and the caller hears the batch did not stand.
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn);
  if (!t) {
    fallo = true;
    errorNativo = ado::native::LockTimeout;
    return;
  }
  // The batch is judged by its own statements, not by what earlier work on the
  // shared connection left behind.
  cn.Errors().Clear();
  VbError error;
  Envio envio = Enviar(cn, sentencias, error);
  if (envio == Envio::Dejado) {
    // As when the batch could not begin: the busy box was the user's word on it.
    Deshacer(*t);
    cn.Errors().Clear();
    fallo = true;
    errorNativo = ado::native::LockTimeout;
    return;
  }
  if (envio == Envio::Completo) {
    if (t->Confirmar()) {
      errorNativo = 0;
      return;
    }
    error = VbError(ado::err::E_FAIL_, QStringLiteral("COMMIT TRANSACTION"));
  }
  // A value that does not convert fails before the engine has a word to say: the
  // runtime's own error stands for it.
  QString textoError;
  long nativo = error.Number();
  if (cn.Errors().Count() > 0) {
    // An error with no native number (a driver's own refusal) is still a failure: its
    // caller must never read it as the 0 of a batch that stood.
    nativo = cn.Errors().Item(0).NativeError != 0 ? cn.Errors().Item(0).NativeError : cn.Errors().Item(0).Number;
    textoError = TextoErrores(cn.Errors());
  } else {
    textoError = QString::number(nativo) + QStringLiteral(" : ") + error.Description() + QStringLiteral("\r\n");
  }
  if (ignorarDuplicados && nativo == ado::native::DuplicateKey) textoError.clear();
  cn.Errors().Clear();
  fallo = true;
  errorNativo = nativo;
  Deshacer(*t);
  // Joined to a caller's save, the record is written once that save has rolled back
  // (a failure of it then is the end of that save's to log); written now, a failure of
  // it goes to the caller like any other.
  LBM_Common::RegistrarErrorSQL(lote, nativo, textoError);
  if (!textoError.trimmed().isEmpty())
    MsgBox(OcultarClaves(textoError) + Transaccion::TextoNadaGrabado(), vb::Critical | vb::OKOnly, kAvisoOperador);
}

}  // namespace KTStuffContable
