// Statement batches: inserts built from field lists and batches sent as one text.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"
#include "platform/util/ErroresIgnorados.h"

#include "app/AccesoDatos.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"

namespace KTStuffContable {

using namespace interno;

// --- Statement batches ------------------------------------------------------------------------------
void AgregarCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevo) {
  if (nuevo) gCamposInsert.clear();
  CampoValor par;
  par.Campo = campo;
  if (valor.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
    par.Valor = QStringLiteral("Null");
  else
    par.Valor = LiteralesSql::SQLValue(Variant(valor), tipo).ToString();
  gCamposInsert.append(par);
}

void ArmarInsert(QString& sentencia, QList<CampoValor>& campos, bool limpiar) {
  if (campos.isEmpty()) throw VbError(9, QStringLiteral("Subscript out of range"));
  QStringList columnas, valores;
  for (const CampoValor& c : campos) {
    columnas << c.Campo;
    valores << c.Valor;
  }
  sentencia += QLatin1Char('(') + columnas.join(QLatin1Char(',')) + QLatin1Char(')') +
               QStringLiteral(" VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
  if (limpiar) campos.clear();
}

QString TextoLote(const QStringList& sentencias) {
  const QChar cr(13);
  QString lote = QStringLiteral("BEGIN TRANSACTION ") + cr + cr;
  for (const QString& s : sentencias) {
    if (s.trimmed().isEmpty()) continue;
    lote += cr + s;
  }
  lote += cr;
  return lote;
}

void EjecutarTransaccion(const QStringList& sentencias, bool& fallo, long& errorNativo,
                         bool ignorarDuplicados) {
  fallo = false;
  QString lote;
  Procedimiento p{QString()};
  p.Paso([&] {
    if (sentencias.isEmpty()) throw VbError(9, QStringLiteral("Subscript out of range"));
    lote = TextoLote(sentencias);
  });
  if (p.Abandonado()) return;

  DB_Dll& db = Datos::Db();
  ado::Connection& cnn = Datos::Conexion();
  // The batch's transaction is opened as every other: a database busy with another
  // workstation's work is told by its box, and giving up there sends nothing. The
  // batch's own BEGIN, COMMIT and ROLLBACK then work inside this guard.
  const std::unique_ptr<Transaccion> guarda = Transaccion::Abrir(cnn, p);
  if (!guarda) {
    if (p.Abandonado()) return;
    fallo = true;
    errorNativo = ado::native::LockTimeout;
    return;
  }
  // The batch is judged by its own statements: errors left by earlier statements
  // on the shared connection must not fail it.
  cnn.Errors().Clear();
  try {
    QString sql = lote;
    db.EjecutaConsultaSQL(sql);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
  QString textoError;
  long nativo = 0;
  if (cnn.Errors().Count() > 0) {
    const int n = cnn.Errors().Count();
    nativo = cnn.Errors().Item(0).NativeError;
    fallo = true;
    const int hasta = n == 1 ? 1 : n - 1;
    for (int i = 0; i < hasta; ++i) {
      const ado::Error& e = cnn.Errors().Item(i);
      textoError += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description +
                    QStringLiteral("\r\n");
    }
    if (ignorarDuplicados && nativo == ado::native::DuplicateKey) textoError.clear();
    cnn.Errors().Clear();
  }
  if (fallo) {
    try {
      QString sql = QStringLiteral("ROLLBACK TRANSACTION");
      db.EjecutaConsultaSQL(sql);
    } catch (...) {
      ErrorIgnorado(Q_FUNC_INFO);
    }
    // The guard goes too, so the error's own record below is no part of the batch.
    guarda->Deshacer();
    LBM_Common::RegistrarErrorSQL(lote, nativo, textoError);
    if (!textoError.trimmed().isEmpty())
      MsgBox(OcultarClaves(textoError), vb::Critical | vb::OKOnly, QStringLiteral("Aviso al Operador!"));
  } else {
    QString sql = QStringLiteral("COMMIT TRANSACTION");
    db.EjecutaConsultaSQL(sql);
    if (!guarda->Confirmar()) fallo = true;
  }
  errorNativo = nativo;
}

}  // namespace KTStuffContable
