// Account lookups and the server's date.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "app/AccesoDatos.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"

namespace KTStuffContable {

using namespace interno;

// --- Account lookups and server date -------------------------------------------------------------------------
bool BuscarCuenta(QString& codigo, ado::Recordset* rsLlamador, bool soloLectura, bool& porOpcional) {
  DB_Dll& db = Datos::Db();
  ado::Recordset propio;
  ado::Recordset& rs = rsLlamador ? *rsLlamador : propio;
  const int cursor = soloLectura ? 0 : 2;
  const int bloqueo = soloLectura ? 1 : 3;
  auto buscar = [&](const QString& columna) {
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE ") + columna + QStringLiteral(" = '") +
                  Comillas(codigo) + QStringLiteral("'");
    db.AbrirRecordset(sql, rs, nullptr, cursor, bloqueo, -1, true);
    return rs.IsOpen() && !rs.Eof();
  };
  if (buscar(porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
    if (porOpcional) codigo = Utilidades::NoNulo(rs.Value(QStringLiteral("Codigo"))).ToString();
    return true;
  }
  if (porOpcional) return buscar(QStringLiteral("Codigo"));
  if (buscar(QStringLiteral("CodigoOpcional"))) {
    porOpcional = true;
    codigo = Utilidades::NoNulo(rs.Value(QStringLiteral("Codigo"))).ToString();
    return true;
  }
  return false;
}

void ConsultarCuentas(QString& resultado, bool excluirClientesProveedores, bool titulos) {
  QString condicion;
  if (excluirClientesProveedores)
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0 and (TipoVista<>'CL' and TipoVista<>'PR')) ");
  else if (titulos)
    condicion = QStringLiteral("(TITULO = 1 and bloqueo = 0 ) ");
  else
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0) ");
  if (!gBuscador) throw VbError(VbErr::ObjectRequired, QStringLiteral("Servicio de consultas no disponible"));
  // The lookup lists what a user picks an account by, code first, rather than every
  // column the chart of accounts happens to carry.
  resultado = gBuscador(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS"), condicion, QStringLiteral("CODIGO"));
}

QDateTime FechaServidor() {
  DB_Dll& db = Datos::Db();
  ado::Recordset rs;
  QString sql = QStringLiteral("select getDate() as fecha");
  db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
  QDateTime resultado;
  if (rs.IsOpen() && !rs.Eof()) {
    const QDateTime f = rs.Value(QStringLiteral("fecha")).ToDate();
    resultado = QDateTime(f.date(), QTime(f.time().hour(), f.time().minute(), f.time().second()));
  } else {
    resultado = QDateTime(QDate::currentDate(), QTime(0, 0));
  }
  db.CierraRecordset(rs);
  return resultado;
}

}  // namespace KTStuffContable
