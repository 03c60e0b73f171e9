// Start-up: the session opened on the database the command line names.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "app/AccesoDatos.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/reports/MotorReportes.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Entorno.h"
#include "platform/util/Runtime.h"
#include "schema/DemoEmpresa.h"

namespace KTStuffContable {

using namespace interno;

// --- Start-up --------------------------------------------------------------------------------------
bool IniciarSesion() { return IniciarSesion(LineaDeComandos()); }

bool IniciarSesion(const QString& lineaComandos) {
  EnlazarCapaDatos();
  const QString carpeta = CarpetaPrograma();
  const QString linea = lineaComandos;
  DB_Dll& db = Datos::Db();
  bool dejar = false;

  // Errors 5, and 3265 while the connection reports none, pass; any other goes to
  // the error box (which the original routine skipped, leaving the program to run on
  // in silence).
  auto paso = [&](const std::function<void()>& step) {
    if (dejar) return;
    for (;;) {
      try {
        step();
        return;
      } catch (...) {
        const VbError e = Procedimiento::ErrorActual();
        if (e.Number() == VbErr::InvalidProcedureCall) return;
        if (e.Number() == ado::err::ItemNotFound && Datos::Conexion().Errors().Count() == 0) return;
        const int r = Utilidades::InformarError(
            VbError(e.Number(), OcultarClaves(e.Description()), e.Source()), vb::CajaError,
            QStringLiteral("IniciarSesion"));
        if (r == vb::Retry) continue;
        if (r == vb::Ignore) return;
        dejar = true;
        return;
      }
    }
  };

  paso([&] {
    gSeccionIni = Entorno::NombreEquipo().toUpper() + QLatin1Char('|') +
                  Entorno::UsuarioWindows().toUpper();
  });
  paso([&] {
    const QString valor = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), gSeccionIni,
                                                 QStringLiteral("FlatToolbars"), QStringLiteral("1"));
    gBarrasPlanas = vbrt::Val(valor) != 0;
  });

  if (!db.gOpenFlag) {
    paso([&] {
      gParametroAdicional = ValorParametro(linea, QStringLiteral("@ParametroAdicional"));
      gMenu = ValorParametro(linea, QStringLiteral("@Menu"));
      const QString servidor = ValorParametro(linea, QStringLiteral("@Server"));
      const QString base = ValorParametro(linea, QStringLiteral("@DbName"));
      QString usuario = ValorParametro(linea, QStringLiteral("@Usuario"));
      const QString clave = ValorParametro(linea, QStringLiteral("@Password"));
      const QString logeado = ValorParametro(linea, QStringLiteral("@UsuarioLogeado"));
      gCaja = ValorParametro(linea, QStringLiteral("@Caja"));
      gUsuarioSesion = logeado;
      // Without a server the program opens the embedded database, whose own user
      // stands in when the command line names none.
      if (servidor.isEmpty() && usuario.isEmpty()) usuario = QString::fromLatin1(DemoEmpresa::kUsuario);
      db.gUsuario = usuario;
      db.gDBName = base;
      db.gUserPassWord = clave;
      db.gServidor = servidor;
    });
    paso([&] { db.OpenServerADODB(false, 3, QString(), true, true); });
    if (!db.gOpenFlag || !Datos::Conectado()) {
      // No connection: the connection error box was the last thing shown.
      TerminarPrograma(0);
      return false;
    }
    paso([&] {
      Datos::Conexion().SetCommandTimeout(360);
      Datos::Conexion().SetDefaultDatabase(db.gDBName);
    });
  }
  paso([&] {
    gCadenaDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario +
                 QStringLiteral("; PWD=") + db.gUserPassWord;
  });
  paso([&] { MotorReportes::SetRutaAplicacion(carpeta); });
  paso([&] {
    if (gPreparador) gPreparador(db.gConnString, carpeta + QStringLiteral("consultas.tvr"));
  });
  paso([&] { gUsuarioSesion = db.gUsuario; });
  if (!dejar) IniContable();
  // Start-up refuses a user without a task for this program.
  if (!dejar) RegistrarAcceso(QString(), true);
  if (gProgramaTerminado) return false;
  return Datos::Conectado();
}

}  // namespace KTStuffContable
