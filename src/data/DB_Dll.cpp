// The data-access object: connection, queries and statements, error box and log,
// schema checks. Lookups are in DB_DllConsultas.cpp, the route (synonyms, then the
// dialect of DialectoOracle) in DB_DllRuta.cpp.
#include "data/DB_Dll.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "data/BaseOcupada.h"
#include "data/DB_DllSentencias.h"
#include "data/FalloConexion.h"
#include "data/Transaccion.h"
#include "data/RegistroErrores.h"
#include "platform/ado/ConnectionString.h"

#include "platform/util/PedirArchivo.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

namespace {

const QString kOracleProvider = QStringLiteral("OraOLEDB.Oracle.1");
const QString kCRLF = QStringLiteral("\r\n");

// A connection-string value that holds ";" or braces could end its attribute and
// add others (a password "x;Server=evil"): such a value goes between braces, with
// every closing brace doubled, as OLE DB and ODBC read it (so is a value that
// begins with a quote, which would otherwise open a quoted value).
QString ValorCadena(const QString& valor) {
  const bool empiezaComilla = valor.startsWith(QLatin1Char('"')) || valor.startsWith(QLatin1Char('\''));
  if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('{')) &&
      !valor.contains(QLatin1Char('}')) && !empiezaComilla)
    return valor;
  QString v = valor;
  // The doubling comes before the outer braces go on, or the closing one would be doubled too:
  // a;b}c becomes {a;b}}c}.
  v.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return QLatin1Char('{') + v + QLatin1Char('}');
}

bool Contiene(const QString& texto, const QString& que) { return texto.contains(que, Qt::CaseInsensitive); }

// A static inside a function is built on first use, so the holder is ready even for code that runs
// while the program's globals are still being initialised.
std::unique_ptr<DB_Dll>& InstanciaDB() {
  static std::unique_ptr<DB_Dll> instancia;
  return instancia;
}
std::unique_ptr<DB_Dll>& InstanciaDBConsulta() {
  static std::unique_ptr<DB_Dll> instancia;
  return instancia;
}

}  // namespace

// --- The program around the object ------------------------------------------------------

std::function<bool(DatosConexion&)> DB_Dll::MostrarDialogoConexion;
std::function<void()> DB_Dll::OcultarDialogoConexion;
std::function<bool()> DB_Dll::Confidencialidad;
std::function<QString()> DB_Dll::CarpetaPrograma;
// MostrarErrorConexion calls this hook without testing it, so whatever replaces the default has to
// be callable.
std::function<QString()> DB_Dll::NombrePrograma;
std::function<void()> DB_Dll::TerminarPrograma;
std::function<bool(const QString&, QString&, const QString&, QString*, QString*)> DB_Dll::SelectorGrilla;

namespace {
// Objects of one source file are initialised in the order they are defined, so this one has to
// stay below the hooks its constructor fills. They then have their defaults before main starts.
struct EntornoPorDefecto {
  EntornoPorDefecto() { DB_Dll::RestablecerEntorno(); }
} gEntornoPorDefecto;
// The value itself is not read; the initialiser is there to hand RestablecerEntorno to
// EstadoPrograma at start-up.
const bool gEntornoUnido = EstadoPrograma::Unir(DB_Dll::RestablecerEntorno);
}  // namespace

// The dialogs and the grid picker have no default and are left empty, which their callers in this
// class test for. The other hooks get a working answer, so they can be called before the program
// sets its own.
void DB_Dll::RestablecerEntorno() {
  MostrarDialogoConexion = nullptr;
  SelectorGrilla = nullptr;
  OcultarDialogoConexion = nullptr;
  Confidencialidad = [] { return false; };
  CarpetaPrograma = [] { return QCoreApplication::applicationDirPath(); };
  NombrePrograma = [] { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); };
  TerminarPrograma = [] { QCoreApplication::exit(0); };
}

// The object is made on demand, also after a reset, so a reference kept from before a reset no
// longer points to a live object.
DB_Dll& gDB() {
  auto& p = InstanciaDB();
  if (!p) p = std::make_unique<DB_Dll>();
  // Being static, it registers the reset a single time, however often gDB is called and even if
  // the object has been rebuilt since.
  static const bool unido = EstadoPrograma::Unir([] { InstanciaDB().reset(); });
  (void)unido;
  return *p;
}

// A second object beside that of gDB, built and reset in the same way but independently of it.
DB_Dll& gDBConsulta() {
  auto& p = InstanciaDBConsulta();
  if (!p) p = std::make_unique<DB_Dll>();
  static const bool unido = EstadoPrograma::Unir([] { InstanciaDBConsulta().reset(); });
  (void)unido;
  return *p;
}

void ResetGlobalDB() {
  InstanciaDB().reset();
  InstanciaDBConsulta().reset();
}

DB_Dll::DB_Dll() {
  // The hooks keep this, so the object must stay at one address for as long as its connection may
  // run a statement; the globals hold it through a unique_ptr, which never moves it.
  gCnn.SetStatementHook([this](const QString& sentencia) { return Ruta(sentencia); });
  gCnn.SetValuesHook(
      [this](const QString& sentencia, const QList<Variant>& valores) { return RutaValores(sentencia, valores); });
}

DB_Dll::~DB_Dll() = default;

// --- Connection -------------------------------------------------------------------------

QString DB_Dll::CadenaConexionServidor() const {
  return CadenaServidor(gServidor, gDBName, gUsuario, gUserPassWord, gExtended);
}

QString DB_Dll::CadenaServidor(const QString& servidor, const QString& base, const QString& usuario,
                               const QString& clave, const QString& extendido) {
  // Under Oracle the server name only chooses this branch: the Data Source is the database name,
  // and the extra attributes are not used.
  if (ado::IsOracleServer(servidor)) {
    return QStringLiteral("Provider=") + kOracleProvider + QStringLiteral(";Data Source=") + ValorCadena(base) +
           QStringLiteral(";User Id=") + ValorCadena(usuario) + QStringLiteral(";Password=") + ValorCadena(clave) +
           QStringLiteral(";");
  }
  // The values pass through ValorCadena one by one, while extendido is appended as it stands
  // because it holds whole attributes and not a single value.
  return QStringLiteral("PROVIDER=SQLOLEDB;") + QStringLiteral("Server=") + ValorCadena(servidor) +
         QStringLiteral(";") + QStringLiteral("Database =") + ValorCadena(base) + QStringLiteral(";") +
         QStringLiteral("UId=") + ValorCadena(usuario) + QStringLiteral(";") + QStringLiteral("Pwd=") +
         ValorCadena(clave) + QStringLiteral(";") + extendido;
}

// CadenaID and CadenaPWD are the names of the attributes, not their values: with "User Id" as
// CadenaID the string gets "User Id=" followed by gUsuario.
QString DB_Dll::CadenaConexionLocal(const QString& CadenaID, const QString& CadenaPWD) const {
  return QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
         ValorCadena(gDBName) + QStringLiteral(";") + CadenaID + QStringLiteral("=") + ValorCadena(gUsuario) +
         QStringLiteral(";") + CadenaPWD + QStringLiteral("=") + ValorCadena(gUserPassWord) +
         QStringLiteral(";") + gExtended;
}

QString DB_Dll::ServidorDePlataforma(const QString& servidor, int plataforma) {
  // The platform travels inside the server name, as a mark, so a single text can be kept and
  // passed on; PlataformaDeServidor reads it back as 1 or 0.
  return plataforma > 0 ? ado::MarkOracleServer(servidor) : servidor;
}

int DB_Dll::PlataformaDeServidor(const QString& servidor) { return ado::IsOracleServer(servidor) ? 1 : 0; }

QString DB_Dll::ServidorSinMarca(const QString& servidor) { return ado::UnmarkedServer(servidor); }

bool DB_Dll::PedirParametros() {
  DatosConexion datos;
  datos.DbName = gDBName;
  datos.Servidor = gServidor;
  datos.UserId = gUsuario;
  datos.UserPassword = gUserPassWord;
  datos.Plataforma = 0;
  // Without a dialog hook the answer is the same as Cancel: the flag goes down and the connection
  // fields stay as they were.
  const bool aceptar = MostrarDialogoConexion ? MostrarDialogoConexion(datos) : false;
  if (aceptar) {
    gOpenFlag = true;
    gDBName = datos.DbName;
    gServidor = datos.Servidor;
    gUsuario = datos.UserId;
    gUserPassWord = datos.UserPassword;
    // The dialog gives the platform apart from the server name. The mark goes back on the name
    // here, because CadenaServidor chooses between Oracle and SQL Server by the name alone.
    if (datos.Plataforma > 0) {
      gProveedor = kOracleProvider;
      gServidor = ado::MarkOracleServer(gServidor);
    } else {
      gProveedor = pSQLOLEDB();
    }
  } else {
    gOpenFlag = false;
  }
  return gOpenFlag;
}

// Reads the first error of the connection, so there must be one; OpenServerADODB calls it only
// after finding the collection not empty. The result is the button pressed, Yes meaning another
// try.
int DB_Dll::MostrarErrorConexion() {
  // The box says in Spanish what failed; the driver's own words, often English, go
  // under "Detalles" for whoever looks after the server.
  const ado::Error& e = gCnn.Errors().Item(0);
  QString servidor = gServidor.trimmed();
  // Only the copy shown in the box loses the leading sign; gServidor keeps it.
  if (servidor.startsWith(QLatin1Char('#'))) servidor.remove(0, 1);
  QString detalles = FalloConexion::Detalles(e, gUserPassWord);
  if (!detalles.isEmpty()) detalles += QLatin1Char('\n');
  detalles += QStringLiteral("Programa: ") + NombrePrograma();
  const QString motivo =
      FalloConexion::Motivo(e, servidor, gDBName, gUsuario, FalloConexion::ArchivoSqlite(gConnString));
  return MsgBoxDetalles(motivo + QStringLiteral("\n\n¿Desea intentarlo nuevamente?"), detalles,
                        vb::YesNo + vb::Critical, QStringLiteral(" Error de Conexion a Base de Datos"));
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
  bool reintentado3705 = false;
  // The flag goes up before anything is tried, and the ways out that give the connection up lower
  // it, so callers read the outcome in gOpenFlag and not in a return value.
  gOpenFlag = true;
  if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
  if (ConnString.trimmed().isEmpty())
    gConnString = CadenaConexionServidor();
  else
    gConnString = ConnString;
  if (PideParametrosSQL) {
    // On Cancel PedirParametros has already lowered the flag, so leaving is enough. On acceptance
    // the string is built again from the new fields and replaces any ConnString the caller gave.
    if (!PedirParametros()) return;
    gConnString = CadenaConexionServidor();
  }

  // Keeps how far the opening has got: 4 opens, 5 settles whether the user is checked, 6 sets the
  // default database and 7 looks for the users' table. A pass begun by continue resumes at the
  // step held here and does not repeat those already done.
  int paso = 4;
  for (;;) {
    try {
      if (paso == 4) {
        gMotor = ado::EngineOf(gConnString);
        if (!ArchivoUtilizable(MuestraError)) {
          gOpenFlag = false;
          return;
        }
        gCnn.SetCursorLocation(static_cast<ado::CursorLocation>(lCursor));
        AbrirConexion(gConnString);
        // Set as soon as the connection is open: with paso above 4 the handler no longer offers
        // the busy-database box, and it may leave the flag up if the connection is still open.
        paso = 5;
        if (MuestraError && gCnn.Mode() == ado::adModeRead)
          MsgBox(QStringLiteral("La base de datos ") + gDBName.trimmed() +
                     QStringLiteral(" es de solo lectura: puede consultarse, pero no se podrá grabar ningún "
                                    "cambio."),
                 vb::Exclamation, QStringLiteral("Base de datos de solo lectura"));
      }
      if (paso == 5) {
        // When no check is asked for, the user counts as an administrator, for whom CuentasOcultas
        // takes nothing as hidden.
        if (!ValidaAdmin) {
          gEsAdmin = true;
          return;
        }
        paso = 6;
      }
      if (paso == 6) {
        // Leaving here, or below when there is no TA_USUARIOS, keeps gEsAdmin as it was and the
        // flag up.
        if (gDBName.trimmed().isEmpty()) return;
        gCnn.SetDefaultDatabase(gDBName);
        paso = 7;
      }
      if (paso == 7) {
        if (!ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
        paso = 8;
      }
      if (!MuestraError) {
        gEsAdmin = true;
        return;
      }
      const Variant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                                       QStringLiteral("nombre"), Variant(ado::adBSTR), QString(), true, false);
      const QString texto = valor.IsEmpty() || valor.IsNull() ? QString() : valor.ToString();
      // Val reads the number a text begins with and gives 0 when there is none: "1" makes an
      // administrator, while an empty or Null field, "0" or "S" does not.
      gEsAdmin = vbrt::Val(texto) == 1.0;
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      // Another user's work holds the file: say so and let the user wait, never the
      // connection error box.
      if (MuestraError && paso == 4 && BaseOcupada::Es(error, gCnn)) {
        if (BaseOcupada::Reintentar()) continue;
        gOpenFlag = false;
        return;
      }
      const bool es3705 = error.Number() == ado::err::ObjectOpen;
      // Taken when errors are not to be shown or the provider left none to explain; the connection
      // error box needs one to read.
      if (!MuestraError || gCnn.Errors().IsEmpty()) {
        // The connection object was already open, so it is closed and the step tried again.
        // reintentado3705 allows this once; a second such error falls through to the exit below
        // and cannot loop for ever.
        if (es3705 && !reintentado3705) {
          reintentado3705 = true;
          try {
            gCnn.Close();
          } catch (...) {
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
      // Emptied so that the first error found after the next attempt belongs to that attempt and
      // not to this one.
      gCnn.Errors().Clear();
      if (OcultarDialogoConexion) OcultarDialogoConexion();
      if (!PedirParametros()) return;
      gConnString = CadenaConexionServidor();
    }
  }
}

void DB_Dll::AbrirConexion(const QString& cadena) {
  // SQLite by default creates a file it does not find, so a mistyped path would open as a new,
  // empty database. A named file that is missing is therefore reported before Open is reached.
  const QString faltante = ado::MissingNamedSqliteFile(cadena);
  if (!faltante.isEmpty()) {
    const QString texto = QStringLiteral("No existe el archivo de base de datos \"%1\".").arg(faltante);
    gCnn.Errors().Clear();
    // The error is put in the collection as well as thrown, because OpenServerADODB shows its
    // connection error box, and offers the dialog, only when the collection holds one.
    gCnn.Errors().Add({ado::err::E_FAIL_, texto, QStringLiteral("SQLite"), QStringLiteral("08001"), 0});
    throw ado::AdoError(ado::err::E_FAIL_, texto, QStringLiteral("SQLite"));
  }
  gCnn.Open(cadena, QString(), QString());
}

bool DB_Dll::QGridConsulta(const QString& Sentencia, QString& CampoDevuelto1, const QString& gCnnString,
                           QString* CampoDevuelto2, QString* CampoDevuelto3) {
  // With no picker set the answer is false and the output texts are not touched.
  return SelectorGrilla && SelectorGrilla(Sentencia, CampoDevuelto1, gCnnString, CampoDevuelto2, CampoDevuelto3);
}

bool DB_Dll::ArchivoUtilizable(bool avisar) const {
  // Works from gConnString, which must already hold the string about to be opened. Other engines
  // and in-memory databases have no file to look at and pass at once.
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

void DB_Dll::ReintentaConectar() {
  // The reconnect is tried with a short time-out; the caller's own time-out (the
  // 360 seconds of start-up) comes back afterwards, whatever the outcome.
  const int timeoutAnterior = gCnn.CommandTimeout();
  bool salir = false;
  int paso = 1;
  while (!salir && paso <= 5) {
    try {
      // Each step is a pass of its own, so one that fails can be repeated or skipped without
      // running again those before it.
      switch (paso) {
        case 1: gOpenFlag = false; break;
        case 2: gCnn.SetCommandTimeout(5); break;
        case 3: gCnn.Close(); break;
        case 4: gCnn.Open(gCnn.ConnectionString(), gUsuario, gUserPassWord); break;
        // The flag comes from the real state of the connection, so skipping a failed Open with
        // Ignore does not make it look open.
        case 5: gOpenFlag = gCnn.State() == ado::adStateOpen; break;
      }
      ++paso;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      // Closing a connection that the failure already closed raises this error, which is expected
      // here: the step counts as done.
      if (error.Number() == ado::err::ObjectClosed) {
        ++paso;
        continue;
      }
      gOpenFlag = false;
      // This break leaves the while loop with the flag down and without a box; AbrirRecordset,
      // which calls this in a loop, asks the operator itself.
      if (error.Number() == ado::err::E_FAIL_) break;
      const int respuesta = TratamientoErrores(error, vb::CajaError, QStringLiteral("AbrirRecordset"));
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
  auto pedirArchivo = [this]() {
    gDBName = PedirArchivo::Abrir(QStringLiteral("Buscar Base de Datos"),
                                  QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    return !gDBName.isEmpty();
  };
  QString clausula;
  bool clausulaPuesta = false;
  int intentosClave = 0;
  for (;;) {
    // Without a name the user is asked for a file, and cancelling ends the opening with no
    // message.
    if (gDBName.trimmed().isEmpty() && !pedirArchivo()) return;
    // Built anew on each pass, since a file picked in the handler changes gDBName; the password
    // clause has to be added again for the same reason.
    QString cadena = ConnString.isEmpty() ? CadenaConexionLocal(CadenaID, CadenaPWD) : ConnString;
    if (clausulaPuesta) cadena += clausula;
    try {
      gCnn.Open(cadena, QString(), QString());
      // The string and the engine are stored only once Open has succeeded, so a failed attempt
      // leaves the previous ones in place.
      gConnString = cadena;
      gMotor = ado::EngineOf(cadena);
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      if (!gCnn.Errors().IsEmpty()) {
        const QString estado = gCnn.Errors().Item(0).SQLState;
        if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
          if (!pedirArchivo()) return;
          continue;
        }
        // At most three passwords are tried. When this state comes back a fourth time it falls
        // through to the message below, which ends the loop.
        if (estado == QLatin1String("3031") && intentosClave < 3) {
          ++intentosClave;
          bool ignora = false;
          try {
            // A value that cannot be read as a yes or no raises an error and counts as no, so the
            // user is asked for the password.
            ignora = !gIgnoraPassWord.IsEmpty() && !gIgnoraPassWord.IsNull() && gIgnoraPassWord.ToBool();
          } catch (...) {
            ErrorIgnorado(Q_FUNC_INFO);
          }
          if (ignora)
            clausula = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
          else
            clausula = QStringLiteral(" Jet OLEDB:Database Password=") +
                       InputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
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

// --- Queries and statements ---------------------------------------------------------------

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
  // The copy receives the rewritten text, so a caller who passes a constant does not see the
  // synonyms; the overload that takes a plain reference hands them back.
  QString copia = SentenciaSQL;
  AbrirRecordset(copia, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, const QList<Variant>& Parametros, ado::Recordset& Lrcs,
                            ado::Connection* Conexionactiva, int CursorType, int LockType, bool ConvOracle) {
  QString copia = SentenciaSQL;
  // The -1 stands in the place of Options, which is not used when values are bound.
  AbrirRecordsetCon(copia, &Parametros, Lrcs, Conexionactiva, CursorType, LockType, -1, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
  AbrirRecordsetCon(SentenciaSQL, nullptr, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordsetCon(QString& SentenciaSQL, const QList<Variant>* Parametros, ado::Recordset& Lrcs,
                               ado::Connection* Conexionactiva, int CursorType, int LockType, long Options,
                               bool ConvOracle) {
  auto informar = [&](const VbError& error, const QString& rutina) {
    // Asked first, so that a lock is never taken for a lost connection; no reconnect is tried and
    // the answer goes straight back to the step.
    if (BaseOcupada::Es(error, gCnn)) return static_cast<int>(BaseOcupada::Reintentar() ? vb::Retry : vb::Abort);
    const bool perdida = error.Number() == ado::err::E_FAIL_ || error.Number() == ado::err::InvalidConnection;
    if (perdida && !gCnn.Errors().IsEmpty()) {
      // The server dropped the transaction with the connection: the save it held is
      // lost, and a connection found again here would let the save's later
      // statements run outside any transaction. The save ends here, its guard
      // saying nothing was saved; the next query outside it reconnects.
      if (Transaccion::Activa(gCnn)) return static_cast<int>(vb::Abort);
      ReintentaConectar();
      // One attempt has been made above and another opens the loop, so the operator is first asked
      // after two failures and again after each further one.
      while (!gOpenFlag) {
        ReintentaConectar();
        if (gOpenFlag) break;
        QString texto = kCRLF + kCRLF + kCRLF;
        texto += QStringLiteral("Se perdio la conexion con la base de datos ") + gDBName + kCRLF;
        texto += QStringLiteral(" Servidor ") + gServidor + kCRLF + kCRLF;
        texto += QStringLiteral("Elija SI para reintentar conectarse") + kCRLF;
        texto += QStringLiteral("Elija NO para cerrar la aplicacion") + kCRLF + kCRLF + kCRLF;
        if (MsgBox(texto, vb::YesNo + vb::Critical, QStringLiteral("AVISO AL OPERADOR")) != vb::Yes) {
          TerminarPrograma();
          return static_cast<int>(vb::Abort);  // only reached when ending was intercepted
        }
      }
    }
    // Also reached once the connection is back: the operator still sees the error that started it,
    // and his answer decides what becomes of the step.
    return TratamientoErrores(error, vb::CajaError, rutina);
  };

  Procedimiento p(QStringLiteral("AbrirRecordset"), informar);
  // The connection's route rewrites the text once, as it opens it; the caller gets
  // back the synonyms it was read through.
  const QString original = SentenciaSQL;
  ado::Connection* conexion = Conexionactiva ? Conexionactiva : &gCnn;
  p.Paso([&] {
    // A recordset that is still open cannot be opened again, so what the caller left in it is
    // closed first.
    if (Lrcs.State() != ado::adStateClosed) CierraRecordset(Lrcs);
  });
  // Starts from original and not from SentenciaSQL, so running the step again does not rewrite a
  // text that already names synonyms.
  p.Paso([&] { SentenciaSQL = SinonimosDeSentencia(original); });
  p.Paso([&] {
    // Held in a local so that it is in force both for the direct call to Ruta and for the hook
    // that runs inside Open.
    const RutaParcial ruta(*this, true, ConvOracle);
    // A connection of the caller's own that carries no route takes this object's.
    const QString fuente = conexion->HasStatementHook() ? original : Ruta(original);
    if (Parametros)
      Lrcs.Open(fuente, conexion, *Parametros, static_cast<ado::CursorType>(CursorType),
                static_cast<ado::LockType>(LockType));
    else
      Lrcs.Open(fuente, conexion, static_cast<ado::CursorType>(CursorType), static_cast<ado::LockType>(LockType),
                Options);
  });
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
  for (;;) {
    try {
      if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      // An edit still pending makes ADO refuse to close. The edit is dropped, its changes with it,
      // and the close is tried once more; a failure in either is only noted, so the caller is not
      // stopped.
      if (error.Number() == ado::err::IllegalOperation) {
        try {
          LrcsTemp.CancelUpdate();
        } catch (...) {
          ErrorIgnorado(Q_FUNC_INFO);
        }
        try {
          if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
        } catch (...) {
          ErrorIgnorado(Q_FUNC_INFO);
        }
        return;
      }
      if (TratamientoErrores(error, vb::CajaError, QStringLiteral("CierraRecordset")) != vb::Retry) return;
    }
  }
}

QString DB_Dll::QuitarSetNocount(QString& texto) {
  // Either phrase empties the whole text, in the caller's variable as well as in the copy
  // returned: "SET NOCOUNT ON SELECT 1" comes back empty, not as "SELECT 1".
  if (Contiene(texto, QStringLiteral("SET NOCOUNT")) || Contiene(texto, QStringLiteral("IF NOT EXIST")))
    texto.clear();
  return texto;
}

// A failure while the statement runs is not raised to the caller, who has to look at gCnn.Errors()
// to learn of it; mostrar only decides whether a box may appear.
void DB_Dll::EjecutaConsulta(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs, bool mostrar) {
  // The connection's route rewrites each statement once as it runs it: the tables a
  // statement writes stay the base tables, what it reads goes through the synonyms.
  // The caller gets back the text as the route sends it, without the dialect.
  const QString original = SentenciaSQL;
  SentenciaSQL = SinonimosDeSentencia(original);
  auto tiene = [&](const char* que) { return Contiene(SentenciaSQL, QString::fromLatin1(que)); };

  // Drops a data truncation from the collection and says whether it did, so that the statement is
  // treated as having run. A text containing TRANS is excepted, and its errors stay for the caller
  // to see.
  auto limpiar8152 = [&] {
    ado::Errors& errores = gCnn.Errors();
    if (errores.Count() >= 1 && !tiene("TRANS") && errores.Item(0).NativeError == ado::native::Truncation) {
      errores.Clear();
      return true;
    }
    return false;
  };

  try {
    // The Oracle way runs the text as a script and fills only the count; Lrcs is left as it was.
    if (HablaOracle()) {
      long cuenta = RecordsAffected ? *RecordsAffected : 0;
      QString script = original;
      EjecutarScriptOracle(script, cuenta);
      SentenciaSQL = script.isEmpty() ? script : SinonimosDeSentencia(script);
      if (RecordsAffected) *RecordsAffected = cuenta;
    } else {
      long filas = 0;
      // The result goes to locals first, so the count and the recordset of the caller change only
      // if Execute succeeds, and either pointer may be null.
      ado::Recordset resultado = gCnn.Execute(original, &filas);
      if (RecordsAffected) *RecordsAffected = filas;
      if (Lrcs) *Lrcs = std::move(resultado);
    }
    const int cuantos = gCnn.Errors().Count();
    if (cuantos == 1 || cuantos == 2) limpiar8152();
  } catch (...) {
    const VbError error = Procedimiento::ErrorActual();
    // Done before mostrar is looked at, so a truncation is cleared from the collection in the
    // silent calls too.
    const bool limpiado = limpiar8152();
    if (!mostrar || limpiado) return;
    const long n = error.Number();
    // These errors get no box even when mostrar is true; they remain in the connection's
    // collection, where the caller can read them.
    if (n == ado::err::E_FAIL_ || n == ado::err::IntegrityViolation || n == ado::err::NoTable ||
        n == ado::err::ErrorsInCommand || tiene("TRANS"))
      return;
    MsgBox(OcultarClave(error.Description()), vb::Critical + vb::OKOnly, QStringLiteral("Aviso al operador!!!"));
  }
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  EjecutaConsulta(SentenciaSQL, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  QString copia = SentenciaSQL;
  EjecutaConsulta(copia, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  EjecutaConsulta(SentenciaSQL, RecordsAffected, Lrcs, true);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  QString copia = SentenciaSQL;
  EjecutaConsulta(copia, RecordsAffected, Lrcs, true);
}

// --- Error box and log --------------------------------------------------------------------

QString DB_Dll::OcultarClave(const QString& texto) const {
  return RegistroErrores::OcultarClaves(texto, gUserPassWord);
}

QString DB_Dll::RutaLog() const {
  if (!gLogErr.isEmpty()) return gLogErr;
  QString carpeta = CarpetaPrograma ? CarpetaPrograma() : QCoreApplication::applicationDirPath();
  const QFileInfo info(carpeta);
  // A program folder that is missing or not writable, as an installed program's often is, sends
  // the log to the user's own data folder, created if need be.
  if (carpeta.isEmpty() || !info.isDir() || !info.isWritable()) {
    carpeta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(carpeta);
  }
  // Both separators are accepted, since the hook may give a native Windows path: "C:/Datos" gains
  // a slash and "C:\Datos\" is left alone.
  if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
  return carpeta + QStringLiteral("TVERR.LOG");
}

int DB_Dll::TratamientoErrores(const VbError& CodErr, int Botones, const QString& Rutina) {
  if (CodErr.Number() == 0) return 0;
  // The password is hidden once, here, because this same text goes to the box and to the log.
  const QString mensaje = OcultarClave(QStringLiteral("Ha ocurrido el Siguiente Error (") +
                                       QString::number(CodErr.Number()) + QStringLiteral(") ") +
                                       CodErr.Description().trimmed());
  const QString rutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
  const QString titulo = CodErr.Source() + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
  // The box comes before the log, since the line written includes the button pressed.
  const int respuesta = MsgBox(mensaje, Botones, titulo);

  // The log costs a line when it cannot be written, never the answer.
  try {
    const QString linea =
        RegistroErrores::LineaLog(QDateTime::currentDateTime(), Rutina, mensaje, respuesta) + kCRLF;
    QFile archivo(RutaLog());
    if (archivo.open(QIODevice::Append)) {
      archivo.write(linea.toUtf8());
      archivo.close();
    }
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
  return respuesta;
}

// --- Schema checks ------------------------------------------------------------------------

// Walks a schema recordset for a row whose `columna` equals `nombre`, both trimmed,
// letter case ignored; errors go to the error box as "VerificaCampos", and leaving
// gives the answer found so far.
bool DB_Dll::ExisteEnEsquema(ado::SchemaEnum esquema, const QStringList& restricciones, const QString& columna,
                             const QString& nombre) {
  bool existe = false;
  Procedimiento p(QStringLiteral("VerificaCampos"),
                  [this](const VbError& e, const QString& r) { return TratamientoErrores(e, vb::CajaError, r); });
  ado::Recordset rs;
  p.Paso([&] { rs = gCnn.OpenSchema(esquema, restricciones); });
  p.Paso([&] {
    // An empty recordset stands at its beginning, so there is nothing to walk and the answer stays
    // false.
    if (rs.State() == ado::adStateClosed || rs.Bof()) return;
    const QString buscado = nombre.trimmed();
    while (!rs.Eof()) {
      if (Utilidades::NoNuloTexto(rs.Value(columna)).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
        existe = true;
        // Leaves only this step; the answer travels in existe, which the method returns.
        return;
      }
      rs.MoveNext();
    }
  });
  return existe;
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
  // No restriction is passed: the tables are all listed and compared here, so letter case in Tabla
  // does not matter.
  return ExisteEnEsquema(ado::adSchemaTables, {}, QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
  // Under Oracle a column is taken as present without looking, so VerCampoDB never adds one there.
  if (HablaOracle()) return true;
  // The catalogue restriction is the connection's own database on every engine.
  return ExisteEnEsquema(ado::adSchemaColumns, {QString(), QString(), Tabla.trimmed()},
                         QStringLiteral("COLUMN_NAME"), Campo);
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const Variant& ValorDefault) {
  QString sentencia;
  Procedimiento p(QStringLiteral("errAddField"),
                  [this](const VbError& e, const QString& r) { return TratamientoErrores(e, vb::CajaError, r); });
  p.Paso([&] { sentencia = DB_DllSentencias::AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault); });
  // If the statement could not be put together there is nothing to run, and the user has already
  // had the box.
  if (p.Abandonado()) return;
  long filas = 0;
  // Runs in silence: if the server refuses the new column no box appears, and the error is left in
  // the connection's collection.
  EjecutaConsultaSQL(sentencia, &filas, nullptr);
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const Variant& ValorDefault) {
  // The table is looked for first, so that a missing one is not altered. The result is true in
  // every case and does not tell whether the column exists or was added.
  if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
    AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
  return true;
}
