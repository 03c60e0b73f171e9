// Opening the data-access object's connection: the connection strings, the dialog
// that asks for the server and user, the connection error box, the open of a server
// or embedded file and of a local file, and the reconnect after a lost connection.
#include "data/DB_Dll.h"
#include "platform/util/ErroresIgnorados.h"

#include "data/BaseOcupada.h"
#include "data/FalloConexion.h"
#include "platform/ado/ConnectionString.h"

#include "platform/util/PedirArchivo.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The provider name serves twice: CadenaServidor writes it into the Oracle string, and
// PedirParametros keeps it in gProveedor when the dialog chose Oracle.
const QString kOracleProvider = QStringLiteral("OraOLEDB.Oracle.1");

// A connection-string value that holds ";" or braces could end its attribute and
// add others (a password "x;Server=evil"): such a value goes between braces, with
// every closing brace doubled, as OLE DB and ODBC read it (so is a value that
// begins with a quote, which would otherwise open a quoted value).
QString ValorCadena(const QString& valor) {
  // Only a quote in first position matters: one further inside the value is passed through
  // untouched, and an empty value is returned as it is.
  const bool empiezaComilla = valor.startsWith(QLatin1Char('"')) || valor.startsWith(QLatin1Char('\''));
  if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('{')) &&
      !valor.contains(QLatin1Char('}')) && !empiezaComilla)
    return valor;
  // Doubling comes before the outer braces are added, so the final brace stays single and ends the
  // value: a;b}c becomes {a;b}}c}.
  QString v = valor;
  v.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return QLatin1Char('{') + v + QLatin1Char('}');
}

}  // namespace

QString DB_Dll::CadenaConexionServidor() const {
  return CadenaServidor(gServidor, gDBName, gUsuario, gUserPassWord, gExtended);
}

// The server text alone chooses the dialect, and for Oracle it is not written at all: base goes
// out as the Data Source. Each value passes through ValorCadena, but extendido is appended raw
// because it carries whole attributes of its own; quoting it would turn them into one value. The
// Oracle string leaves extendido out.
QString DB_Dll::CadenaServidor(const QString& servidor, const QString& base, const QString& usuario,
                               const QString& clave, const QString& extendido) {
  if (ado::IsOracleServer(servidor)) {
    return QStringLiteral("Provider=") + kOracleProvider + QStringLiteral(";Data Source=") + ValorCadena(base) +
           QStringLiteral(";User Id=") + ValorCadena(usuario) + QStringLiteral(";Password=") + ValorCadena(clave) +
           QStringLiteral(";");
  }
  return QStringLiteral("PROVIDER=SQLOLEDB;") + QStringLiteral("Server=") + ValorCadena(servidor) +
         QStringLiteral(";") + QStringLiteral("Database =") + ValorCadena(base) + QStringLiteral(";") +
         QStringLiteral("UId=") + ValorCadena(usuario) + QStringLiteral(";") + QStringLiteral("Pwd=") +
         ValorCadena(clave) + QStringLiteral(";") + extendido;
}

// CadenaID and CadenaPWD are attribute names, not values, so they are written unquoted; only the
// file path, user and password go through ValorCadena.
QString DB_Dll::CadenaConexionLocal(const QString& CadenaID, const QString& CadenaPWD) const {
  return QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
         ValorCadena(gDBName) + QStringLiteral(";") + CadenaID + QStringLiteral("=") + ValorCadena(gUsuario) +
         QStringLiteral(";") + CadenaPWD + QStringLiteral("=") + ValorCadena(gUserPassWord) +
         QStringLiteral(";") + gExtended;
}

QString DB_Dll::ServidorDePlataforma(const QString& servidor, int plataforma) {
  return plataforma > 0 ? ado::MarkOracleServer(servidor) : servidor;
}

int DB_Dll::PlataformaDeServidor(const QString& servidor) { return ado::IsOracleServer(servidor) ? 1 : 0; }

QString DB_Dll::ServidorSinMarca(const QString& servidor) { return ado::UnmarkedServer(servidor); }

// Works on a copy of the connection values, so a cancelled dialog changes nothing but gOpenFlag.
// Callers must rebuild gConnString after a true answer, since only the separate fields are updated
// here.
bool DB_Dll::PedirParametros() {
  DatosConexion datos;
  datos.DbName = gDBName;
  datos.Servidor = gServidor;
  datos.UserId = gUsuario;
  datos.UserPassword = gUserPassWord;
  datos.Plataforma = 0;
  const bool aceptar = MostrarDialogoConexion ? MostrarDialogoConexion(datos) : false;
  if (aceptar) {
    gOpenFlag = true;
    gDBName = datos.DbName;
    gServidor = datos.Servidor;
    gUsuario = datos.UserId;
    gUserPassWord = datos.UserPassword;
    if (datos.Plataforma > 0) {
      gProveedor = kOracleProvider;
      // The mark goes into gServidor because CadenaConexionServidor looks there, not at
      // gProveedor, to decide between the Oracle and the SQL Server string.
      gServidor = ado::MarkOracleServer(gServidor);
    } else {
      gProveedor = pSQLOLEDB();
    }
  } else {
    gOpenFlag = false;
  }
  return gOpenFlag;
}

// Needs at least one entry in gCnn.Errors(), as it reads the first without asking; OpenServerADODB
// calls it only after testing that the list is not empty. Returns the Yes or No pressed.
int DB_Dll::MostrarErrorConexion() {
  // The box says in Spanish what failed; the driver's own words, often English, go
  // under "Detalles" for whoever looks after the server.
  const ado::Error& e = gCnn.Errors().Item(0);
  QString servidor = gServidor.trimmed();
  // The leading "#" is the program's own Oracle mark, which would mean nothing to the user reading
  // the box.
  if (servidor.startsWith(QLatin1Char('#'))) servidor.remove(0, 1);
  QString detalles = FalloConexion::Detalles(e, gUserPassWord);
  if (!detalles.isEmpty()) detalles += QLatin1Char('\n');
  detalles += QStringLiteral("Programa: ") + NombrePrograma();
  const QString motivo =
      FalloConexion::Motivo(e, servidor, gDBName, gUsuario, FalloConexion::ArchivoSqlite(gConnString));
  return MsgBoxDetalles(motivo + QStringLiteral("\n\n¿Desea intentarlo nuevamente?"), detalles,
                        vb::YesNo + vb::Critical, QStringLiteral(" Error de Conexion a Base de Datos"));
}

// Runs as numbered steps: 4 opens, 5 asks whether the administrator check is wanted, 6 selects the
// database, 7 looks for the users table, and then the user's row is read. The flag starts raised,
// and the paths that give up lower it. Several early returns leave gEsAdmin as it was, so callers
// should read gOpenFlag for the connection and not infer it from gEsAdmin.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
  bool reintentado3705 = false;
  gOpenFlag = true;
  if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
  if (ConnString.trimmed().isEmpty())
    gConnString = CadenaConexionServidor();
  else
    gConnString = ConnString;
  // The dialog's values win over a ConnString passed by the caller: the string is rebuilt from the
  // fields. On cancel, PedirParametros has already lowered gOpenFlag.
  if (PideParametrosSQL) {
    if (!PedirParametros()) return;
    gConnString = CadenaConexionServidor();
  }

  // Declared outside the loop so that it outlives an exception: the next turn resumes at the step
  // that threw instead of starting over.
  int paso = 4;
  for (;;) {
    try {
      if (paso == 4) {
        // Set before the open because HablaOracle answers from it, and the checks in the later
        // steps already send statements over this connection.
        gMotor = ado::EngineOf(gConnString);
        if (!ArchivoUtilizable(MuestraError)) {
          gOpenFlag = false;
          return;
        }
        gCnn.SetCursorLocation(static_cast<ado::CursorLocation>(lCursor));
        AbrirConexion(gConnString);
        // Advanced only once the open has returned, so in the handler paso == 4 means the open
        // itself did not complete. It also precedes the read-only notice, which therefore cannot
        // cause a second open.
        paso = 5;
        if (MuestraError && gCnn.Mode() == ado::adModeRead)
          MsgBox(QStringLiteral("La base de datos ") + gDBName.trimmed() +
                     QStringLiteral(" es de solo lectura: puede consultarse, pero no se podrá grabar ningún "
                                    "cambio."),
                 vb::Exclamation, QStringLiteral("Base de datos de solo lectura"));
      }
      if (paso == 5) {
        // Without the check the user counts as an administrator, which for the rest of the object
        // means tables are read directly and not through synonyms.
        if (!ValidaAdmin) {
          gEsAdmin = true;
          return;
        }
        paso = 6;
      }
      if (paso == 6) {
        // The embedded default file names its own database: its administrator counts.
        if (gDBName.trimmed().isEmpty() && gCnn.DefaultDatabase().trimmed().isEmpty()) return;
        // With gDBName empty this point is reached only when the connection already has a default
        // database, and that one is kept.
        if (!gDBName.trimmed().isEmpty()) gCnn.SetDefaultDatabase(gDBName);
        paso = 7;
      }
      if (paso == 7) {
        if (!ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
        paso = 8;
      }
      // A silent open stops before the user lookup, which could put up an error box of its own.
      if (!MuestraError) {
        gEsAdmin = true;
        return;
      }
      const Variant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                                       QStringLiteral("nombre"), Variant(ado::adBSTR), QString(), true, false);
      // Empty (no usable connection) and Null both become an empty text, which Val reads as 0.
      // Only a value of exactly 1 makes an administrator: "1" does, "0" or a missing row does not.
      const QString texto = valor.IsEmpty() || valor.IsNull() ? QString() : valor.ToString();
      gEsAdmin = vbrt::Val(texto) == 1.0;
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      // Another user's work holds the file: say so and let the user wait, never the
      // connection error box.
      if (MuestraError && paso == 4 && BaseOcupada::Es(error, gCnn)) {
        // paso is still 4, so waiting and retrying repeats the file check as well as the open.
        if (BaseOcupada::Reintentar()) continue;
        gOpenFlag = false;
        return;
      }
      const bool es3705 = error.Number() == ado::err::ObjectOpen;
      if (!MuestraError || gCnn.Errors().IsEmpty()) {
        // The connection was still open from earlier use: close it and try again. The flag allows
        // this once per call, so an error that keeps coming back ends in the give-up path below
        // and not in an endless loop.
        if (es3705 && !reintentado3705) {
          reintentado3705 = true;
          try {
            gCnn.Close();
          } catch (...) {
            // A failed close is not reported here; if it left the connection open, the repeated
            // open raises the error again and that one is handled.
            ErrorIgnorado(Q_FUNC_INFO);
          }
          continue;
        }
        // An open that was not recovered never leaves the flag up, so the caller does
        // not carry on over a closed connection; with errors not shown every failure
        // gives the connection up.
        gOpenFlag = MuestraError && paso > 4 && gCnn.State() == ado::adStateOpen;
        if (MuestraError) MsgBox(OcultarClave(error.Description()), vb::OKOnly, QString());
        return;
      }
      // The provider said why: the connection error box, and the dialog on Yes.
      const int respuesta = MostrarErrorConexion();
      if (respuesta != vb::Yes) {
        gOpenFlag = false;
        return;
      }
      // The test above takes a non-empty list to mean that the provider explained the failure, so
      // entries from this attempt must not survive into the next.
      gCnn.Errors().Clear();
      if (OcultarDialogoConexion) OcultarDialogoConexion();
      if (!PedirParametros()) return;
      gConnString = CadenaConexionServidor();
    }
  }
}

void DB_Dll::AbrirConexion(const QString& cadena) {
  const QString faltante = ado::MissingNamedSqliteFile(cadena);
  if (!faltante.isEmpty()) {
    const QString texto = QStringLiteral("No existe el archivo de base de datos \"%1\".").arg(faltante);
    // The list is filled before throwing because OpenServerADODB chooses its box by it: with an
    // empty list the user would get a plain message without the offer to retry. Clearing first
    // makes this entry Item(0), the one MostrarErrorConexion reads.
    gCnn.Errors().Clear();
    gCnn.Errors().Add({ado::err::E_FAIL_, texto, QStringLiteral("SQLite"), QStringLiteral("08001"), 0});
    throw ado::AdoError(ado::err::E_FAIL_, texto, QStringLiteral("SQLite"));
  }
  // User and password are passed empty since the string already carries them.
  gCnn.Open(cadena, QString(), QString());
}

bool DB_Dll::QGridConsulta(const QString& Sentencia, QString& CampoDevuelto1, const QString& gCnnString,
                           QString* CampoDevuelto2, QString* CampoDevuelto3) {
  return SelectorGrilla && SelectorGrilla(Sentencia, CampoDevuelto1, gCnnString, CampoDevuelto2, CampoDevuelto3);
}

// Judges the file named by gConnString, so that must be set first. A missing file passes: whether
// it may be created is decided later, in AbrirConexion.
bool DB_Dll::ArchivoUtilizable(bool avisar) const {
  const ado::ConnectionTarget destino = ado::ResolveConnectionString(gConnString, QString(), QString());
  if (destino.kind != ado::EngineKind::Sqlite || destino.sqlitePath == QLatin1String(":memory:")) return true;
  const QFileInfo archivo(destino.sqlitePath);
  // SQLite takes an empty file for an empty database: every table would then be
  // missing, one raw error at a time.
  if (!archivo.exists() || archivo.size() > 0) return true;
  if (avisar)
    MsgBox(QStringLiteral("El archivo de la base de datos ") + QDir::toNativeSeparators(archivo.absoluteFilePath()) +
               QStringLiteral(" está vacío (0 bytes): no contiene los datos de la empresa.\r\n\r\n"
                              "Recupérelo de una copia de seguridad, o bórrelo para que el programa cree uno "
                              "nuevo."),
           vb::Critical, QStringLiteral("Base de datos vacía"));
  return false;
}

// Walks five steps: lower the flag, shorten the time-out, close, open, read the state. The flag
// goes down first and only the last step can raise it, from the real state of the connection, so
// ignoring an error in the open cannot leave it wrongly up.
void DB_Dll::ReintentaConectar() {
  // The reconnect is tried with a short time-out; the caller's own time-out (the
  // 360 seconds of start-up) comes back afterwards, whatever the outcome.
  const int timeoutAnterior = gCnn.CommandTimeout();
  bool salir = false;
  int paso = 1;
  while (!salir && paso <= 5) {
    try {
      switch (paso) {
        case 1: gOpenFlag = false; break;
        case 2: gCnn.SetCommandTimeout(5); break;
        case 3: gCnn.Close(); break;
        // Reuses the string held by gCnn, not gConnString, and hands over the user and password
        // separately.
        case 4: gCnn.Open(gCnn.ConnectionString(), gUsuario, gUserPassWord); break;
        case 5: gOpenFlag = gCnn.State() == ado::adStateOpen; break;
      }
      ++paso;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      // Closing a connection that the loss already closed is no failure: the step counts as done
      // and the open follows.
      if (error.Number() == ado::err::ObjectClosed) {
        ++paso;
        continue;
      }
      gOpenFlag = false;
      // This break leaves the while loop, as the handler lies outside the switch: the reconnect
      // ends with the flag down and no box shown.
      if (error.Number() == ado::err::E_FAIL_) break;
      const int respuesta = TratamientoErrores(error, vb::CajaError, QStringLiteral("AbrirRecordset"));
      // Retry repeats the same step, Ignore moves on to the next, and any other answer ends the
      // loop.
      if (respuesta == vb::Retry) continue;
      if (respuesta == vb::Ignore) {
        ++paso;
        continue;
      }
      salir = true;
    }
  }
  gCnn.SetCommandTimeout(timeoutAnterior);
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
  // Stores the choice straight in gDBName, so a cancelled file dialog leaves it empty.
  auto pedirArchivo = [this]() {
    gDBName = PedirArchivo::Abrir(QStringLiteral("Buscar Base de Datos"),
                                  QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    return !gDBName.isEmpty();
  };
  QString clausula;
  bool clausulaPuesta = false;
  int intentosClave = 0;
  for (;;) {
    if (gDBName.trimmed().isEmpty() && !pedirArchivo()) return;
    QString cadena = ConnString.isEmpty() ? CadenaConexionLocal(CadenaID, CadenaPWD) : ConnString;
    // cadena is built afresh on each turn, so the password clause must be added again every time.
    if (clausulaPuesta) cadena += clausula;
    try {
      gCnn.Open(cadena, QString(), QString());
      // Recorded only after a successful open; a failed attempt leaves the previous string and
      // engine in place.
      gConnString = cadena;
      gMotor = ado::EngineOf(cadena);
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      if (!gCnn.Errors().IsEmpty()) {
        const QString estado = gCnn.Errors().Item(0).SQLState;
        // These states lead to choosing another file; cancelling that choice ends the open without
        // a message.
        if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
          if (!pedirArchivo()) return;
          continue;
        }
        // The password is supplied at most three times; a fourth refusal falls through to the
        // message box and ends the open.
        if (estado == QLatin1String("3031") && intentosClave < 3) {
          ++intentosClave;
          bool ignora = false;
          try {
            // The Variant may hold something that does not convert to a boolean; ignora then stays
            // false and the user is asked for the password.
            ignora = !gIgnoraPassWord.IsEmpty() && !gIgnoraPassWord.IsNull() && gIgnoraPassWord.ToBool();
          } catch (...) {
            ErrorIgnorado(Q_FUNC_INFO);
          }
          if (ignora)
            clausula = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
          else
            clausula = QStringLiteral(" Jet OLEDB:Database Password=") +
                       InputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
          // clausula is overwritten, not extended, so a rejected password does not remain in the
          // string beside the new one.
          clausulaPuesta = true;
          continue;
        }
      }
      MsgBox(QString::number(error.Number()) + QStringLiteral("  ") + OcultarClave(error.Description()), vb::Critical,
             QString());
      return;
    }
  }
}
