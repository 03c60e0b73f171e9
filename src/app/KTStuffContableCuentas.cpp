// Account lookups and the server's date.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "app/AccesoDatos.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Utilidades.h"
#include "app/MascarasDemo.h"
#include "schema/DemoMascaras.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace KTStuffContable {

using namespace interno;

// --- Account lookups and server date -------------------------------------------------------------------------
void ConsultarCuentas(QString& resultado, bool excluirClientesProveedores, bool titulos) {
  QString condicion;
  if (excluirClientesProveedores)
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0 and (TipoVista<>'CL' and TipoVista<>'PR')) ");
  else if (titulos)
    condicion = QStringLiteral("(TITULO = 1 and bloqueo = 0 ) ");
  else
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0) ");
  if (!gBuscador) throw VbError(VbErr::ObjectRequired, QStringLiteral("Servicio de consultas no disponible"));
  // The table name, so that an installation's mask for it decides the columns.
  resultado = gBuscador(QStringLiteral("MA_CUENTAS"), condicion, QStringLiteral("CODIGO"));
}

void ProveerMascarasDemo() {
  const QString archivo = QStringLiteral("consultas.tvr");
  // An installation's own mask file, wherever the lookups find it, is never replaced.
  if (!ArchivosIni::RutaArchivo(archivo).isEmpty() || QFileInfo::exists(CarpetaPrograma() + archivo)) return;
  const QString carpeta = ArchivosIni::CarpetaNuevos();
  QDir().mkpath(carpeta);
  QSaveFile f(QDir(carpeta).filePath(archivo));
  // Without the file the lookups list every column: nothing worse, so a failure is
  // left unsaid.
  if (f.open(QIODevice::WriteOnly) && f.write(DemoEmpresa::MascarasConsultas()) >= 0) f.commit();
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
