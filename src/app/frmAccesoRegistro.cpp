// Registering a database: the checks, the probe connection and the registration tool.
#include "app/frmAcceso.h"
#include "app/frmAccesoInterno.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QEventLoop>

namespace {

// A connection-string value that holds ";" or braces goes between braces, so it
// cannot add attributes of its own (the data-access object writes them the same way).
QString ValorCadena(const QString& valor) {
  // Text without these characters is returned as it is, so ordinary names and passwords appear
  // unbraced in the connection string.
  if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('{')) && !valor.contains(QLatin1Char('}')))
    return valor;
  QString v = valor;
  // Inner closing braces are doubled before the outer pair is added, otherwise the final brace
  // would be doubled too. The value a}b;c becomes {a}}b;c}.
  v.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return QLatin1Char('{') + v + QLatin1Char('}');
}

}  // namespace

// --- Registration ---------------------------------------------------------------------------------

bool frmAcceso::ServidorAceptable(const QString& servidor) {
  // Outer blanks are tolerated because Registrar trims the box later; a blank inside the name is
  // refused. SRV\SQL and SRV:1433 pass, SRV 1 does not, and an empty text passes because there is
  // nothing to reject.
  static const QString prohibidos = QStringLiteral(";,\"'`$&|<>()*?!{}[]~^%=");
  for (const QChar c : servidor.trimmed()) {
    if (prohibidos.contains(c) || c.isSpace() || c.category() == QChar::Other_Control) return false;
    // Typographic quotes are listed by code point, since the string above holds only the plain
    // ones.
    if (c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201C) || c == QChar(0x201D)) return false;
  }
  return true;
}

// Looser than the server check: inner spaces are accepted, so Ventas 2024 passes. The text is
// examined untrimmed, and an empty name passes.
bool frmAcceso::BaseAceptable(const QString& base) {
  static const QString prohibidos = QStringLiteral(";,\"'`");
  for (const QChar c : base) {
    if (prohibidos.contains(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
        c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

// Yields the account for the probe connection as a pair from a single source. A user in the
// environment settles it, even when the password beside it is empty; otherwise both values come
// from the INI file. An empty user on return means that no probe account is configured, and
// Registrar then skips the probe.
void frmAcceso::CuentaSondeo(QString& usuario, QString& clave) {
  usuario = qEnvironmentVariable("VELMAR_REGISTRO_USUARIO").trimmed();
  clave = qEnvironmentVariable("VELMAR_REGISTRO_CLAVE");
  if (!usuario.isEmpty()) return;
  usuario = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), QStringLiteral("RegistroConexiones"),
                                   QStringLiteral("Usuario"))
                .trimmed();
  // Without a user the password is cleared as well, which also drops one read from the environment
  // above.
  clave = usuario.isEmpty() ? QString()
                            : ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"),
                                                     QStringLiteral("RegistroConexiones"), QStringLiteral("Clave"));
}

// Lists the program folder and compares names without regard to case, so odbc.exe is found on a
// case-sensitive file system too. An empty result means there is no tool, and Registrar then
// starts nothing.
QString frmAcceso::HerramientaRegistro() {
  const QDir carpeta(KTStuffContable::CarpetaPrograma());
  for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files)) {
    const QString nombre = f.fileName();
    if (nombre.compare(QLatin1String("ODBC.exe"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
      return f.absoluteFilePath();
  }
  return QString();
}

// Proves that the database exists by opening it with the given account. It borrows the program's
// shared connection: whatever was open there is closed first and is not reopened afterwards. Any
// exception turns the answer into false, so false may equally mean a wrong password or an
// unreachable server.
bool frmAcceso::ExisteBaseDeDatos(const QString& servidor, const QString& base, const QString& usuario,
                                  const QString& clave, const QString& proveedor) {
  DB_Dll& db = gDB();
  bool resultado = true;
  try {
    if (db.gOpenFlag && db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
  } catch (...) {
    resultado = false;
  }
  try {
    // Each caller-supplied value except the provider goes through ValorCadena, so a password such
    // as a;b stays one value.
    const QString cadena = QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") + QStringLiteral("Server=") +
                           ValorCadena(servidor) + QStringLiteral(";") + QStringLiteral("Database =") +
                           ValorCadena(base) + QStringLiteral(";") + QStringLiteral("UId=") + ValorCadena(usuario) +
                           QStringLiteral(";") + QStringLiteral("Pwd=") + ValorCadena(clave) + QStringLiteral(";");
    db.AbrirConexion(cadena);
  } catch (...) {
    resultado = false;
  }
  if (resultado) {
    try {
      // The probe connection is closed at once, because Registrar may open the same object again
      // with the operator's account.
      db.gCnn.Close();
    } catch (...) {
      resultado = false;
    }
  }
  return resultado;
}

// Starts the program and waits for its end in a local event loop, so the interface keeps handling
// events meanwhile. True means that the program started; its exit code is not passed on. The
// message is written only when the start fails.
bool frmAcceso::EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& mensajeError) {
  QProcess proceso;
  proceso.start(programa, argumentos);
  if (!proceso.waitForStarted()) {
    mensajeError = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  QEventLoop espera;
  connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
  connect(&proceso, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
  // The state is tested after connecting because the process may already have ended; its signal
  // would then never come and the loop would wait forever.
  if (proceso.state() != QProcess::NotRunning) espera.exec();
  return true;
}

// Validates the texts, refuses an entry that already exists, then tries the probe account and,
// failing that, the account typed by the operator. Either success writes the entry through
// GrabarConexion; afterwards the tool is started, the connection closed and the list reloaded. The
// steps share state through the captured locals, so their order matters.
void frmAcceso::Registrar() {
  DB_Dll& db = gDB();

  // The server text and the database name reach the registration tool and a line of
  // BASES.TXT: text that could change either is refused before anything happens.
  if (!ServidorAceptable(TxtServidor->text())) {
    MsgBox(QStringLiteral("El nombre del servidor no puede contener punto y coma, comas, comillas, espacios "
                          "ni caracteres especiales ( ; , \" ' ` $ & | < > ( ) * ? ! { } [ ] ~ ^ % = ). "
                          "Corríjalo e intente nuevamente."),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return;
  }
  if (!BaseAceptable(TxtDbName->text())) {
    MsgBox(QStringLiteral("El nombre de la base de datos no puede contener punto y coma, comas ni comillas. "
                          "Corríjalo e intente nuevamente."),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return;
  }

  // Errors of the registration: a few mean "nothing to do" and are passed over; any
  // other is shown and the registration goes on with the tool, the close and the
  // reload.
  bool alFinal = false;
  // Runs one step. A listed error number abandons only that step and the next still runs; any
  // other shows a message and sets alFinal, which makes later steps return at once until it is
  // cleared. A return inside a step leaves just that step, which is why salir is tested outside.
  auto paso = [&](const std::function<void()>& accion) {
    if (alFinal) return;
    try {
      accion();
    } catch (...) {
      const VbError e = Procedimiento::ErrorActual();
      switch (e.Number()) {
        case 3704: case -2147023840: case 1056: case 440: case 20480:
          return;
        default:
          break;
      }
      // The description passes through OcultarClaves first, as the connection strings used here
      // carry a password.
      MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ") +
                 vbrt::Str(static_cast<std::int64_t>(e.Number())) + QStringLiteral(" ") +
                 KTStuffContable::OcultarClaves(e.Description()),
             vb::OKOnly);
      alFinal = true;
    }
  };

  QString nombre, servidorRegistro;
  bool salir = false;
  bool registrada = false;
  paso([&] {
    // The entry's key joins both names in upper case: ventas on srv1:1433 gives VENTAS / SRV1.
    nombre = TxtDbName->text().trimmed().toUpper() + QStringLiteral(" / ") + frmacceso::ClaveServidor(TxtServidor->text());
  });
  paso([&] {
    // An entry counts as registered only if it also has a server; one with a blank server may be
    // registered again.
    if (DatosBase(nombre) && !servidorEntrada_.trimmed().isEmpty()) {
      MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::Information, QStringLiteral("Atencion"));
      salir = true;
    }
  });
  if (salir) return;
  paso([&] {
    const Currency puerto = Utilidades::TextoAImporte(TxtPuerto->text());
    // An amount of zero falls back to the default port, so entering 0 gives 1433.
    puerto_ = puerto == Currency() ? QStringLiteral("1433") : puerto.ToString();
  });
  paso([&] {
    // The boxes themselves are trimmed, password included, since the later steps read them again.
    for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) caja->setText(caja->text().trimmed());
    servidorRegistro = TxtServidor->text();
  });
  paso([&] {
    QString usuario, clave;
    CuentaSondeo(usuario, clave);
    // The probe needs no operator credentials; when it succeeds, the whole login block below is
    // skipped.
    if (!usuario.isEmpty() && ExisteBaseDeDatos(TxtServidor->text(), TxtDbName->text().toUpper(), usuario, clave,
                                                QStringLiteral("SQLOLEDB"))) {
      LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
      registrada = true;
    }
  });
  if (!registrada) {
    paso([&] {
      // The shared connection is released before it is opened again with the operator's data.
      if (db.gOpenFlag) db.gCnn.Close();
    });
    paso([&] {
      db.gServidor = TxtServidor->text();
      db.gUsuario = TxtUserId->text();
      db.gUserPassWord = TxtUserPassword->text();
      db.gDBName = TxtDbName->text();
      db.OpenServerADODB(false, 3, QString(), true, true);
    });
    paso([&] {
      // A refused login that raises no error ends the registration here, before the tool and the
      // reload. An unexpected exception while opening sets alFinal instead, so this step is
      // skipped and the final ones still run.
      if (!db.gOpenFlag) {
        MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                   QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
               vb::Information, QStringLiteral("AVISO AL OPERADOR"));
        salir = true;
        return;
      }
      LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
    });
    if (salir) return;
  }

  // The tool, the close and the reload run whatever happened above.
  alFinal = false;
  paso([&] {
    // The tool is started detached, so closing the connection and reloading the list do not wait
    // for it.
    const QString herramienta = HerramientaRegistro();
    if (!herramienta.isEmpty()) {
      // The database just registered, handed as one argument: no shell ever reads it.
      QProcess::startDetached(herramienta, {QStringLiteral("Server=") + servidorRegistro + QStringLiteral(";DB=") +
                                            TxtDbName->text() + QStringLiteral(";")});
    }
  });
  paso([&] {
    if (db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
  });
  alFinal = false;
  llenarlist();
}
