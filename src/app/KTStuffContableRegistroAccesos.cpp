// The access log of the screens the user opens.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"
#include "platform/util/Entorno.h"

#include "app/AccesoDatos.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

namespace KTStuffContable {

using namespace interno;

// --- Access log ------------------------------------------------------------------------------------
void RegistrarAcceso(const QString& formulario, bool negar) {
  DB_Dll& db = Datos::Db();
  // Each step below runs through Callado by itself, so one column that cannot be filled does not
  // stop the others or the Update from being tried.
  const auto callado = [](const std::function<void()>& paso) { Callado(Q_FUNC_INFO, paso); };
  callado([&] {
    if (gUsuarioSesion.isEmpty()) gUsuarioSesion = db.gUsuario;
  });
  const QString programa = NombrePrograma();
  QString tarea;
  bool hayFila = false;
  {
    ado::Recordset rs;
    callado([&] {
      const QString sql = QStringLiteral(
          "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
          "FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
          "WHERE TA_TAREAS.USUARIO = ? AND TA_MENU.Proceso LIKE ?");
      // The program name may stand anywhere inside Proceso: a program KT01 is bound as %KT01% and
      // also finds a Proceso that holds KT010.
      db.AbrirRecordset(sql, {Variant(gUsuarioSesion), Variant(QLatin1Char('%') + programa + QLatin1Char('%'))}, rs,
                        nullptr, 0, 1, true);
    });
    // Only the first row gives the task name. A query that failed leaves hayFila false, the same
    // as a user without a task.
    callado([&] {
      if (rs.IsOpen() && !rs.Eof()) {
        hayFila = true;
        tarea = Utilidades::NoNulo(rs.Value(QStringLiteral("Nombre"))).ToString();
      }
    });
    callado([&] { db.CierraRecordset(rs); });
  }
  if (!hayFila) {
    if (programa.compare(QStringLiteral("KT000PR"), Qt::CaseInsensitive) == 0) {
      tarea = QStringLiteral("Menu Principal");
    } else if (negar) {
      MsgBox(QStringLiteral("NO TIENE ACCESO A ESTE PROCESO, UTILICE EL MENU CORRESPONDIENTE!!!"),
             vb::Critical | vb::OKOnly, QStringLiteral("ATENCION!"));
      // TerminarPrograma comes back here after setting gProgramaTerminado, which IniciarSesion
      // tests next; the return keeps a refused start out of Control_Acceso.
      TerminarPrograma(0);
      return;
    }
  }
  ado::Recordset rs;
  bool abierto = false;
  callado([&] {
    // The row read is not used: the query only opens the table for AddNew, and top 1 keeps the
    // whole log from being fetched.
    QString sql = QStringLiteral("Select top 1 * from Control_Acceso");
    db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);
    abierto = rs.IsOpen();
  });
  if (!abierto) return;
  callado([&] { rs.AddNew(); });
  callado([&] { rs(QStringLiteral("Maquina")) = Entorno::NombreEquipo().trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Usuario")) = Entorno::UsuarioWindows().trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Formulario")) = formulario.trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Tarea")) = tarea.trimmed().toUpper(); });
  callado([&] {
    rs(QStringLiteral("Ingreso")) =
        vbrt::Format(QDateTime::currentDateTime(), FormatoFecha() + QLatin1Char(' ') + FormatoHora());
  });
  callado([&] { rs(QStringLiteral("NombreUsuario")) = gUsuarioSesion; });
  callado([&] { rs.Update(); });
  // A failed Update leaves the new row pending; it is cancelled here, before the recordset goes
  // out of scope.
  callado([&] {
    if (rs.IsOpen() && rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
  });
}

}  // namespace KTStuffContable
