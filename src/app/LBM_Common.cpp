/*
 * Tells the user of errors and keeps two records of them: a text log in the temporary folder and
 * rows in AUX_ERR for failed SQL. ReportarError settles where the log can be written, shows the
 * box and then logs the answer. RegistrarErrorSQL defers its row until an open transaction ends.
 * Both pass their texts through OcultarClaves before these are shown or stored. The typed-key
 * filter stands apart and depends only on gSoloMayusculas.
 */
#include "app/LBM_Common.h"

#include "app/AccesoDatos.h"
#include "app/KTStuffContable.h"
#include "data/BaseOcupada.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "data/TrasLaTransaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Entorno.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDir>
#include <QFile>

namespace LBM_Common {

namespace {
QString ConSeparador(QString carpeta) {
  if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
    carpeta += QLatin1Char('/');
  return carpeta;
}

// A null line only opens the file, creating it if needed, which lets ReportarError test a folder;
// an empty but non-null line would still write a line end.
bool Anexar(const QString& archivo, const QString& linea) {
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  if (!linea.isNull()) f.write((linea + QStringLiteral("\r\n")).toUtf8());
  return true;
}
}  // namespace

QString CarpetaLog() {
  QString carpeta = qEnvironmentVariable("TEMP").trimmed();
  if (carpeta.isEmpty()) carpeta = qEnvironmentVariable("TMP").trimmed();
  if (carpeta.isEmpty()) carpeta = Entorno::CarpetaTemporal();
  return ConSeparador(carpeta);
}

QString PalabraRespuesta(int respuesta) { return RegistroErrores::PalabraRespuesta(respuesta); }

QString LineaLog(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                 int respuesta) {
  return RegistroErrores::LineaLog(momento, rutina, mensaje, respuesta);
}

int ReportarError(const VbError& error, int botones, const QString& rutina) {
  const QString archivo = CarpetaLog() + QStringLiteral("TVERR.LOG");
  // The log file is opened (and so created) even when no box is shown.
  QString destino = archivo;
  // When the TEMP folder cannot be written, the system's temporary folder is tried; if that fails
  // too, destino stays empty and the box is shown without a log line.
  if (!Anexar(destino, QString())) {
    destino = ConSeparador(Entorno::CarpetaTemporal()) + QStringLiteral("TVERR.LOG");
    if (!Anexar(destino, QString())) destino.clear();
  }
  const QString descripcion = KTStuffContable::OcultarClaves(error.Description().trimmed());
  const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                          QString::number(error.Number()) + QStringLiteral(") ") + descripcion;
  const QString pieza = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
  const QString titulo = error.Source() + pieza + QStringLiteral(" Aviso al operador!!! ");
  int resultado = 0;
  if (error.Number() != 0) {
    // The box comes before the log line because the line records the button pressed.
    resultado = MsgBox(mensaje, botones, titulo);
    if (!destino.isEmpty()) Anexar(destino, LineaLog(QDateTime::currentDateTime(), rutina, mensaje, resultado));
  }
  return resultado;
}

// The step may run after this call has returned, so it captures copies of the arguments, not
// references.
void RegistrarErrorSQL(const QString& sql, long errorNativo, const QString& textoError) {
  // Inside a caller's save the record would roll back with the failure it tells: it is
  // written once that save has ended. Another workstation holding the database then
  // gives the busy box; giving up there leaves the failure unrecorded, as the user chose.
  TrasLaTransaccion(Datos::Db().gCnn, [sql, errorNativo, textoError] {
    DB_Dll& db = Datos::Db();
    BaseOcupada::Ejecutar(db.gCnn, [&] {
      // The recordset is opened inside the step, so a repeat after a busy wait starts with a fresh
      // one.
      ado::Recordset rs;
      QString consulta = QStringLiteral("select  top 1 * from AUX_ERR");
      db.AbrirRecordset(consulta, rs, nullptr, 2, 3, -1, true);
      rs.AddNew();
      rs(QStringLiteral("Proceso")) = KTStuffContable::NombrePrograma();
      rs(QStringLiteral("fecha")) = vbrt::Format(QDateTime::currentDateTime(), KTStuffContable::FormatoFechaHora());
      rs(QStringLiteral("Error")) = Variant(static_cast<long long>(errorNativo));
      // Masking comes before the cut: a password split at the limit would no longer match and part
      // of it would be stored.
      rs(QStringLiteral("Descripcion")) = Utilidades::RecortarTexto(KTStuffContable::OcultarClaves(textoError), 250);
      rs(QStringLiteral("SQL")) = KTStuffContable::OcultarClaves(sql);
      rs(QStringLiteral("Pc")) = Entorno::NombreEquipo();
      rs(QStringLiteral("Usuario")) = db.gUsuario;
      rs.Update();
      db.CierraRecordset(rs);
    });
  });
}

std::int16_t MayusculaTecla(std::int16_t keyAscii) {
  static const QString kLetras =
      QStringLiteral("0123456789.ABCDEFGHIJKLMNÑOPQRSTUVWXYZ.abcdefghijklmnñopqrstuvwxyz");
  if (!KTStuffContable::gSoloMayusculas) return keyAscii;
  const QChar c(static_cast<char16_t>(static_cast<std::uint16_t>(keyAscii)));
  if (!kLetras.contains(c)) return keyAscii;
  // With the filter on, ñ (241) becomes Ñ (209); á is not in kLetras, so it has already been
  // returned unchanged.
  return static_cast<std::int16_t>(c.toUpper().unicode());
}

}  // namespace LBM_Common
