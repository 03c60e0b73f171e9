// Test kind: database
// Opening the connection: connection strings, the administrator check, the
// connection error box and the dialog, reconnecting, and a connection lost under
// a query.
#include "BaseDatosPrueba.h"
#include "support/Fixtures.h"

#include "data/Transaccion.h"
#include "platform/ado/ConnectionString.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/DialogoArchivo.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One row for the test below. The first four members go, in this order, into gServidor, gDBName,
// gUsuario and gUserPassWord; esperada is the whole string that must come out.
struct CasoCadena {
  const char* servidor;
  const char* base;
  const char* usuario;
  const char* clave;
  const char* esperada;
};

class CadenaConexion : public ::testing::TestWithParam<CasoCadena> {};


// The strings are compared whole, so order, letter case and spacing count too: the space in
// "Database =" is part of what is expected.
TEST_P(CadenaConexion, SeArmaComoLaUsaElProveedor) {
  const CasoCadena& c = GetParam();
  DB_Dll db;
  db.gServidor = QString::fromUtf8(c.servidor);
  db.gDBName = QString::fromUtf8(c.base);
  db.gUsuario = QString::fromUtf8(c.usuario);
  db.gUserPassWord = QString::fromUtf8(c.clave);
  EXPECT_EQ(db.CadenaConexionServidor(), QString::fromUtf8(c.esperada));
}

// A "#" at either end of the server name selects the Oracle form, which leaves the server out and
// puts the database name in Data Source. In the braced form a closing brace is doubled and an
// opening one is left alone: a}b{ becomes {a}}b{}. Plain values get no braces.
INSTANTIATE_TEST_SUITE_P(
    Casos, CadenaConexion,
    ::testing::Values(
        CasoCadena{"SRV\\INST", "CONTA", "U1", "", "PROVIDER=SQLOLEDB;Server=SRV\\INST;Database =CONTA;UId=U1;Pwd=;"},
        CasoCadena{"#ORA1", "ORADB", "U1", "x", "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=U1;Password=x;"},
        CasoCadena{"ORA#", "ORADB", "U1", "x", "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=U1;Password=x;"},
        // A value holding ";" or braces goes between braces: it cannot add attributes.
        CasoCadena{"SRV", "CONTA", "U1", "x;Server=otro", "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=U1;Pwd={x;Server=otro};"},
        CasoCadena{"SRV", "CONTA", "U1", "a}b{", "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=U1;Pwd={a}}b{};"},
        CasoCadena{"#ORA", "ORADB", "U;1", "p", "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id={U;1};Password=p;"}));

// Round trip: the string built from the fields is parsed again, and the password must come back as
// it was typed, with no extra attribute beside it.
TEST(CadenaConexionSegura, UnaClaveConPuntoYComaNoAgregaAtributos) {
  DB_Dll db;
  db.gServidor = QStringLiteral("SRV");
  db.gDBName = QStringLiteral("CONTA");
  db.gUsuario = QStringLiteral("U1");
  // Three ways a value could break out: a bare semicolon, a value that already starts with a brace
  // and closes it early, and one that opens with a double quote.
  for (const QString& clave : {QStringLiteral("x;Database=OTRA"), QStringLiteral("{x};Server=B"), QStringLiteral("\"q;Server=B")}) {
    db.gUserPassWord = clave;
    const auto items = ado::ParseConnectionString(db.CadenaConexionServidor());
    QStringList claves;
    QString pwd;
    for (const auto& item : items) {
      claves << item.first;
      if (item.first == QLatin1String("pwd")) pwd = item.second;
    }
    // The list is compared with its order and length, so a second "database" or "server" taken
    // from the password would fail here. The parsed names are in lower case and without the space
    // that precedes "=" in "Database =".
    EXPECT_EQ(claves, (QStringList{"provider", "server", "database", "uid", "pwd"})) << clave.toStdString();
    EXPECT_EQ(pwd, clave);
  }
}

// The two arguments are the attribute names under which the user and the password are written, so
// the caller picks the wording the provider expects. The backslashes and the colon of the path
// need no braces.
TEST(CadenaConexionSegura, CadenaDeAccess) {
  DB_Dll db;
  db.gProveedor = db.pJETOLEDB40();
  db.gDBName = QStringLiteral("C:\\datos\\conta.mdb");
  db.gUsuario = QStringLiteral("admin");
  db.gUserPassWord = QStringLiteral("k");
  EXPECT_EQ(db.CadenaConexionLocal(QStringLiteral("User Id"), QStringLiteral("Password")),
            QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\datos\\conta.mdb;User Id=admin;Password=k;"));
}

// Which dialect a connection speaks comes from its provider and the form of its
// server, never from a word inside the database name, the user or the password.
struct CasoDialecto {
  // Printed when the row fails, to tell which one it was.
  const char* caso;
  const char* cadena;  // "%1" is a temporary folder
  bool oracle;
};

// The table is checked on the text alone, through EngineOf, without opening anything. Then two of
// its rows are opened to see that HablaOracle agrees with that decision.
TEST(Dialecto, LoDecidenElProveedorYLaFormaDelServidor) {
  QTemporaryDir dir;
  const std::vector<CasoDialecto> casos = {
      {"archivo ORACLEDEMO", "Provider=SQLOLEDB;Data Source=%1/ORACLEDEMO.db;", false},
      {"usuario y clave oracle", "Provider=SQLOLEDB;Data Source=%1/c.db;User Id=oracle;Password=xoraclex;", false},
      {"base embebida ORACLE_MIGRADA", "PROVIDER=SQLOLEDB;Server=;Database =ORACLE_MIGRADA;UId=U;Pwd=;", false},
      {"SQL Server, base y clave oracle", "PROVIDER=SQLOLEDB;Server=SRV;Database =ORACLE_MIGRADA;UId=U;Pwd=oracle;", false},
      {"controlador ODBC", "Driver={SQLite3};Database=%1/oracle.db;", false},
      {"proveedor Oracle", "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=U;Password=P;", true},
      {"servidor con #", "PROVIDER=SQLOLEDB;Server=#ORA1;Database =ORADB;UId=U;Pwd=P;", true},
  };
  for (const CasoDialecto& c : casos) {
    // Rows without "%1" pass through unchanged.
    const QString cadena = QString::fromUtf8(c.cadena).replace(QStringLiteral("%1"), dir.path());
    EXPECT_EQ(ado::EngineOf(cadena) == ado::EngineKind::Oracle, c.oracle) << c.caso;
  }
  // Opened, the embedded file named ORACLEDEMO keeps SQL Server's dialect: TOP runs.
  fixtures::ArchivoSinTablas(dir.filePath(QStringLiteral("ORACLEDEMO.db")));
  DB_Dll db;
  // The arguments, as the tests in this file use them: the first asks for the data in the dialog,
  // the third is the connection string, the fourth checks the administrator in the user table and
  // the fifth shows the error box. casos[0] here and casos[5] below are picked by position, so
  // moving rows of the table changes what is opened.
  db.OpenServerADODB(false, 3, QString::fromUtf8(casos[0].cadena).replace(QStringLiteral("%1"), dir.path()), false, false);
  // Stops the test when the file did not open, since the query below needs the connection.
  ASSERT_TRUE(db.gOpenFlag);
  EXPECT_FALSE(db.HablaOracle());
  ado::Recordset rs;
  db.AbrirRecordset(QStringLiteral("SELECT TOP 1 1 AS UNO"), rs);
  EXPECT_EQ(rs.State(), ado::adStateOpen);
  db.CierraRecordset(rs);
  db.gCnn.Close();
  // An Oracle provider gets Oracle's dialect although no Oracle answers here.
  db.OpenServerADODB(false, 3, QString::fromUtf8(casos[5].cadena), false, false);
  EXPECT_TRUE(db.HablaOracle());
}

using Conexion = BaseDatosPrueba;

// Nothing is opened in the body: the connection checked here is the one the fixture leaves ready,
// which is why other tests in this file begin by closing it.
TEST_F(Conexion, AbreLaBaseEmbebidaYSinTablaDeUsuariosNoTocaElAdministrador) {
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gProveedor, QStringLiteral("SQLOLEDB"));
  EXPECT_EQ(gDB().gConnString, base->ConnectionString());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

struct CasoAdmin {
  const char* valor;  // Administrador of the user's row; nullptr: no row
  bool esAdmin;
};

// BaseDatosPrueba is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Administrador : public BaseDatosPrueba, public ::testing::WithParamInterface<CasoAdmin> {};

TEST_P(Administrador, SeLeeDeLaTablaDeUsuarios) {
  const CasoAdmin& c = GetParam();
  if (c.valor)
    Sql(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ANA', %1)").arg(QString::fromUtf8(c.valor)));
  gDB().gCnn.Close();
  // The name must not be blank: with a blank one the administrator check leaves gEsAdmin
  // untouched, as a later test shows.
  gDB().gDBName = QStringLiteral("VELMAR");
  // The row holds 'ANA'; the spaces and lower case here show that neither keeps the user from
  // being found.
  gDB().gUsuario = QStringLiteral(" ana ");
  // Starts at the opposite of the expected value, so the test passes only if opening really writes
  // the flag.
  gDB().gEsAdmin = !c.esAdmin;
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gEsAdmin, c.esAdmin);
}

// Of these values just 1 makes an administrator: 2 does not count as true, and a user without a
// row is not one either.
INSTANTIATE_TEST_SUITE_P(Casos, Administrador,
                         ::testing::Values(CasoAdmin{"1", true}, CasoAdmin{"0", false}, CasoAdmin{"2", false},
                                           CasoAdmin{nullptr, false}));

// With the fourth argument false the table is not consulted for the right: the flag goes from
// false to true for whoever connects.
TEST_F(Conexion, SinValidarAdministradorTodoUsuarioLoEs) {
  gDB().gCnn.Close();
  gDB().gEsAdmin = false;
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), false, true);
  EXPECT_TRUE(gDB().gEsAdmin);
}

TEST_F(Conexion, UnaBaseEnBlancoDejaElAdministradorComoEstaba) {
  gDB().gCnn.Close();
  // Spaces alone count as blank. The check is asked for, yet the flag keeps the true set below,
  // and the connection still opens.
  gDB().gDBName = QStringLiteral("   ");
  gDB().gEsAdmin = true;
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_TRUE(gDB().gEsAdmin);
}

TEST_F(Conexion, UnaCadenaEnBlancoCuentaComoVaciaYSeArma) {
  gDB().gCnn.Close();
  // Emptied so that the SQLOLEDB expected below has to be chosen while opening, not left over from
  // the fixture.
  gDB().gProveedor.clear();
  gDB().gServidor = base->Path();  // the embedded file named as the server
  gDB().gDBName.clear();
  gDB().gUsuario = QStringLiteral("U1");
  // Three spaces are treated like no string at all, so the string is built from gServidor, gDBName
  // and gUsuario, and gConnString keeps the built one.
  gDB().OpenServerADODB(false, 3, QStringLiteral("   "), true, true);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(gDB().gProveedor, QStringLiteral("SQLOLEDB"));
  EXPECT_EQ(gDB().gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=") + base->Path() +
                                   QStringLiteral(";Database =;UId=U1;Pwd=;"));
}

TEST_F(Conexion, UnaSegundaAperturaConLaConexionAbiertaLaReabreUnaVez) {
  // There is no Close before this call on purpose: opening over an open connection must end open
  // and without an error box.
  gDB().OpenServerADODB(false, 3, base->ConnectionString(), true, true);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A connection string naming a folder where no database file can be made.
QString CadenaImposible(const QTemporaryDir& carpeta) {
  // A plain file takes the name "archivo", so the path archivo/sub/x.db would need a folder
  // beneath a file, and creating it cannot succeed.
  QFile bloqueo(carpeta.filePath(QStringLiteral("archivo")));
  bloqueo.open(QIODevice::WriteOnly);
  bloqueo.close();
  return QStringLiteral("Provider=SQLOLEDB;Data Source=") + carpeta.filePath(QStringLiteral("archivo/sub/x.db"));
}

TEST_F(Conexion, ElCuadroDeErrorDeConexionRespondidoNoDejaLaBanderaBaja) {
  gDB().gCnn.Close();
  gDB().gServidor = QStringLiteral("SRV");
  gDB().gUsuario = QStringLiteral("U1");
  // Answers are queued before the call because the box is shown, and answered, inside
  // OpenServerADODB. No gives up without trying again.
  mensajes.answers.enqueue(vb::No);
  gDB().OpenServerADODB(false, 3, CadenaImposible(carpeta), true, true);
  EXPECT_FALSE(gDB().gOpenFlag);
  ASSERT_EQ(mensajes.shown.size(), 1);
  const auto& caja = mensajes.shown[0];
  EXPECT_EQ(caja.title, QStringLiteral(" Error de Conexion a Base de Datos"));
  EXPECT_EQ(caja.style, 20);
  // What failed, in Spanish; the engine's own (English) words only under Detalles.
  const ado::Error& e = gDB().gCnn.Errors().Item(0);
  ASSERT_FALSE(e.Description.trimmed().isEmpty());
  EXPECT_TRUE(caja.text.startsWith(QStringLiteral("No se pudo conectar a la base de datos.\n\n"))) << caja.text.toStdString();
  EXPECT_TRUE(caja.text.endsWith(QStringLiteral("¿Desea intentarlo nuevamente?"))) << caja.text.toStdString();
  EXPECT_FALSE(caja.text.contains(e.Description.trimmed())) << caja.text.toStdString();
  EXPECT_TRUE(caja.text.contains(QStringLiteral("No existe el archivo de base de datos \"") +
                                 carpeta.filePath(QStringLiteral("archivo/sub/x.db"))))
      << caja.text.toStdString();
  EXPECT_TRUE(caja.detalles.startsWith(e.Description.trimmed())) << caja.detalles.toStdString();
  EXPECT_TRUE(caja.detalles.endsWith(QStringLiteral("Programa: ") + DB_Dll::NombrePrograma())) << caja.detalles.toStdString();
}

// The last argument false silences the box, so no answer is queued; the caller learns of the
// failure from gOpenFlag alone.
TEST_F(Conexion, SinMostrarErroresUnaFallaDejaLaBanderaBajaSinMensaje) {
  gDB().gCnn.Close();
  gDB().OpenServerADODB(false, 3, CadenaImposible(carpeta), true, false);
  EXPECT_FALSE(gDB().gOpenFlag);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Conexion, SiYElDialogoCorrigeLosDatosConecta) {
  gDB().gCnn.Close();
  const QString carpetaEmbebida = carpeta.filePath(QStringLiteral("embebida"));
  // With an empty server, the database name is looked up as a file in this folder: CONTA is found
  // as CONTA.db, copied there below. The setting lives outside gDB(), so it is put back right
  // after the call, before any check.
  ado::SetEmbeddedFolder(carpetaEmbebida);
  QDir().mkpath(carpetaEmbebida);
  QFile::copy(base->Path(), carpetaEmbebida + QStringLiteral("/CONTA.db"));
  DatosConexion mostrados;
  DB_Dll::MostrarDialogoConexion = [&](DatosConexion& d) {
    // Copied before the fields are changed, so mostrados keeps what the dialog was offered: the
    // values of gDB() at the time of the failure.
    mostrados = d;
    d.Servidor.clear();
    d.DbName = QStringLiteral("CONTA");
    d.UserId = QStringLiteral("ANA");
    d.UserPassword = QStringLiteral("secreta");
    return true;
  };
  int ocultado = 0;
  // Counts the calls that hide the dialog; a successful connection must make exactly one.
  DB_Dll::OcultarDialogoConexion = [&] { ++ocultado; };
  gDB().gDBName = QStringLiteral("MALA");
  gDB().gServidor = QStringLiteral("SRV");
  // Yes leads to the dialog. Its true result makes the call build a new string from the corrected
  // data, replacing the impossible one it was given.
  mensajes.answers.enqueue(vb::Yes);
  gDB().OpenServerADODB(false, 3, CadenaImposible(carpeta), true, true);
  ado::SetEmbeddedFolder(QString());
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(mostrados.DbName, QStringLiteral("MALA"));
  EXPECT_EQ(mostrados.Servidor, QStringLiteral("SRV"));
  EXPECT_EQ(mostrados.Plataforma, 0);
  EXPECT_EQ(ocultado, 1);
  EXPECT_EQ(gDB().gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=;Database =CONTA;UId=ANA;Pwd=secreta;"));
  // The error of the first attempt must not remain once the second one has connected.
  EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
}

TEST_F(Conexion, UnArchivoSqliteNombradoQueNoExisteSeRechazaSinCrearlo) {
  gDB().gCnn.Close();
  const QString ruta = carpeta.filePath(QStringLiteral("no/existe/x.db"));
  int dialogos = 0;
  DB_Dll::MostrarDialogoConexion = [&](DatosConexion&) {
    ++dialogos;
    return false;
  };
  // The same path in both accepted forms, with the "sqlite:" prefix and bare. The message quotes
  // the path without the prefix in either case.
  for (const QString& servidor : {QStringLiteral("sqlite:") + ruta, ruta}) {
    mensajes.shown.clear();
    // Yes opens the dialog, whose false result ends the attempt. One box and one dialog per pass
    // give the total of 2 checked after the loop.
    mensajes.answers.enqueue(vb::Yes);
    gDB().gServidor = servidor;
    gDB().OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(gDB().gOpenFlag);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("No existe el archivo de base de datos \"") + ruta + "\""))
        << mensajes.shown[0].text.toStdString();
  }
  EXPECT_EQ(dialogos, 2);
  // Not even the first missing folder of the path may appear, so the refusal comes before anything
  // is created on disk.
  EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(QStringLiteral("no"))));
}

// Yes to the box and then cancelling the dialog ends the call with the flag down; the box is not
// shown a second time.
TEST_F(Conexion, CancelarElDialogoDesdeElCuadroDeErrorDejaLaBanderaBaja) {
  gDB().gCnn.Close();
  DB_Dll::MostrarDialogoConexion = [](DatosConexion&) { return false; };
  mensajes.answers.enqueue(vb::Yes);
  gDB().OpenServerADODB(false, 3, CadenaImposible(carpeta), true, true);
  EXPECT_FALSE(gDB().gOpenFlag);
  EXPECT_EQ(mensajes.shown.size(), 1);
}

TEST_F(Conexion, PedirParametrosIgnoraLaCadenaYEligeOracle) {
  gDB().gCnn.Close();
  // Choosing platform 1 marks the server with "#": ORA1 becomes #ORA1, while a name that already
  // has the mark does not get another.
  for (const QString& servidor : {QStringLiteral("ORA1"), QStringLiteral("#ORA1")}) {
    DB_Dll::MostrarDialogoConexion = [&](DatosConexion& d) {
      d.Servidor = servidor;
      d.DbName = QStringLiteral("ORADB");
      d.Plataforma = 1;
      return true;
    };
    // Oracle is not reachable here: give up at the error box.
    mensajes.answers.enqueue(vb::No);
    // The first argument true shows the dialog before connecting, so the valid string passed here,
    // which would have opened the embedded database, is not used.
    gDB().OpenServerADODB(true, 3, base->ConnectionString(), true, true);
    EXPECT_EQ(gDB().gServidor, QStringLiteral("#ORA1"));
    EXPECT_EQ(gDB().gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(gDB().gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORADB;")));
    // The mark and the server name serve to choose the provider; the Oracle string carries the
    // database name instead.
    EXPECT_FALSE(gDB().gConnString.contains(QStringLiteral("ORA1")));
    EXPECT_FALSE(gDB().gOpenFlag);
  }
}

TEST_F(Conexion, ReconectarDevuelveElTiempoDeEsperaDelArranque) {
  // Set on the open connection beforehand; reconnecting must not leave the connection with another
  // waiting time.
  gDB().gCnn.SetCommandTimeout(360);
  gDB().ReintentaConectar();
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(gDB().gCnn.CommandTimeout(), 360);
}

TEST_F(Conexion, ReconectarUnaConexionCerradaLaAbre) {
  gDB().gCnn.Close();
  gDB().ReintentaConectar();
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// --- Access file ------------------------------------------------------------------------------

TEST_F(Conexion, AccessSinArchivoPreguntaYCancelarNoAbre) {
  gDB().gCnn.Close();
  // A blank file name is what brings up the file dialog; the cancelled answer has to be prepared
  // before the call.
  gDB().gDBName = QStringLiteral("  ");
  const QString antes = gDB().gConnString;
  DialogoArchivo::ResponderCanceladoPrueba();
  gDB().OpenLocalADODB();
  EXPECT_EQ(DialogoArchivo::Titulo(), QStringLiteral("Buscar Base de Datos"));
  EXPECT_EQ(DialogoArchivo::Filtro(), QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateClosed);
  EXPECT_EQ(gDB().gConnString, antes);
  EXPECT_TRUE(gDB().gOpenFlag);  // this way of opening leaves the flag alone
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Conexion, AccessQueFallaMuestraNumeroYDescripcion) {
  gDB().gCnn.Close();
  gDB().gProveedor = gDB().pJETOLEDB40();
  gDB().gDBName = QStringLiteral("C:\\datos\\conta.mdb");
  gDB().gUsuario = QStringLiteral("admin");
  // The semicolon makes this a password that needs braces in the string. The failure must still be
  // reported as the error number, two spaces and the description.
  gDB().gUserPassWord = QStringLiteral("Clave;X");
  gDB().OpenLocalADODB();
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateClosed);
  ASSERT_EQ(mensajes.shown.size(), 1);
  const ado::Error& e = gDB().gCnn.Errors().Item(0);
  EXPECT_EQ(mensajes.shown[0].text, QString::number(e.Number) + QStringLiteral("  ") + e.Description);
  EXPECT_EQ(mensajes.shown[0].style, vb::Critical);
  MsgBox(QStringLiteral("x"));  // a box with no title of its own, to compare with
  EXPECT_EQ(mensajes.shown[0].title, mensajes.shown.last().title);
  EXPECT_TRUE(gDB().gOpenFlag);
}

// --- A connection lost under a query ---------------------------------------------------------

class ConexionPerdida : public BaseDatosPrueba {
 protected:
  // The base SetUp goes first because Sql needs its open database. The row inserted here is what
  // the queries read back after recovery.
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    Sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Caja')"));
  }
  // The database file goes away: no reconnect can succeed until Restaurar().
  void Romper() {
    // Renaming alone would leave the path free for a new, empty file. The folder created in its
    // place occupies the name, so opening it as a database fails.
    QFile::rename(base->Path(), base->Path() + QStringLiteral(".guardada"));
    QDir().mkpath(base->Path());
  }
  void Restaurar() {
    // The reverse order of Romper: the folder must go before the saved file can take its name
    // back. rmdir removes it only while it is empty.
    QDir().rmdir(base->Path());
    QFile::rename(base->Path() + QStringLiteral(".guardada"), base->Path());
  }
  static bool EsCajaPerdida(const ScriptedMessageService::Shown& s) { return s.title == QLatin1String("AVISO AL OPERADOR"); }
  // Compares just the end of the title, so whatever comes before the routine name does not matter.
  static bool EsCajaError(const ScriptedMessageService::Shown& s) { return s.title.endsWith(QLatin1String(" - AbrirRecordset Aviso al operador!!! - 5 ")); }
};

TEST_F(ConexionPerdida, ReconectaYReintentarVuelveAConsultar) {
  gDB().gCnn.SimularPerdida();
  // The file is still there, so the connection is recovered without asking. The one box is the
  // query's own error, and Retry runs the same query again.
  mensajes.answers.enqueue(vb::Retry);
  ado::Recordset rs;
  QString sql = QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1101'");
  gDB().AbrirRecordset(sql, rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.Value(QStringLiteral("DESCRIPCION")).ToString(), QStringLiteral("Caja"));
  EXPECT_TRUE(gDB().gOpenFlag);
  ASSERT_EQ(mensajes.shown.size(), 1);  // the error that started the recovery, nothing else
  EXPECT_TRUE(EsCajaError(mensajes.shown[0]));
  EXPECT_TRUE(LogTexto().contains(QStringLiteral(" Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (")));
  EXPECT_TRUE(LogTexto().endsWith(QStringLiteral(" Respondió : Reintentar\r\n")));
}

// Recovery does not depend on the answer: Ignore gives up this query, leaving its recordset
// closed, but the connection is already open again.
TEST_F(ConexionPerdida, IgnorarDejaElRecordsetCerradoConLaConexionRecuperada) {
  gDB().gCnn.SimularPerdida();
  mensajes.answers.enqueue(vb::Ignore);
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_TRUE(LogTexto().endsWith(QStringLiteral(" Respondió : Ignorar\r\n")));
  // The connection works again for the next query.
  ado::Recordset otro;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), otro);
  EXPECT_EQ(otro.State(), ado::adStateOpen);
}

// Answers the lost-connection box from a script and repairs the database before
// the answer that should find it back.
class MensajesConReparacion : public ScriptedMessageService {
 public:
  std::function<void()> alResponderSi;
  int Mostrar(const CajaMensaje& caja) override {
    // The base class records the box and takes the scripted answer first. The repair then runs
    // before the answer is returned, so the attempt that follows a Yes finds the file in place.
    const int r = ScriptedMessageService::Mostrar(caja);
    if (caja.title == QLatin1String("AVISO AL OPERADOR") && r == vb::Yes && alResponderSi) alResponderSi();
    return r;
  }
};

TEST_F(ConexionPerdida, SiReintentaHastaQueLaBaseVuelve) {
  MensajesConReparacion m;
  // m is local, so the fixture's service is put back right after the query, before m goes out of
  // scope.
  SetMessageService(&m);
  gDB().gDBName = QStringLiteral("VELMAR");
  gDB().gServidor = QStringLiteral("LOCAL");
  m.alResponderSi = [this] { Restaurar(); };
  gDB().gCnn.SimularPerdida();
  Romper();
  // The order follows the boxes: Yes to the lost connection, which restores the file, then Retry
  // to the query error, which repeats the SELECT.
  m.answers << vb::Yes << vb::Retry;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
  SetMessageService(&mensajes);
  // The checks below use the first and the last box, which must be two different ones.
  ASSERT_GE(m.shown.size(), 2);
  EXPECT_TRUE(EsCajaPerdida(m.shown[0]));
  EXPECT_EQ(m.shown[0].style, 20);
  EXPECT_EQ(m.shown[0].text, QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos VELMAR\r\n"
                                            " Servidor LOCAL\r\n\r\n"
                                            "Elija SI para reintentar conectarse\r\n"
                                            "Elija NO para cerrar la aplicacion\r\n\r\n\r\n"));
  EXPECT_TRUE(EsCajaError(m.shown.last()));
  EXPECT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(finesPedidos, 0);
}

// Inside a save the lost connection ends the save: nothing is reconnected under
// it, so no later statement of the save runs outside its transaction.
TEST_F(ConexionPerdida, DentroDeUnaTransaccionTerminaLaGrabacionSinReconectar) {
  // The handler answers Abort without a box, so a failing step ends the save and mensajes stays
  // empty.
  Procedimiento p(QStringLiteral("Grabar"), [](const VbError&, const QString&) { return static_cast<int>(vb::Abort); });
  {
    // The inner block sets the life of the transaction: it is destroyed at the closing brace,
    // before the check that none is active and before the query that may reconnect.
    const auto t = Transaccion::Abrir(gDB().gCnn, p);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->Paso(p, [] {
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1102', 'Banco')"));
    }));
    gDB().gCnn.SimularPerdida();
    // The loss must end the step. If AbrirRecordset reconnected here, the INSERT of 1103 would run
    // on a new connection, outside the transaction, and stay in the table.
    EXPECT_FALSE(t->Paso(p, [] {
      ado::Recordset rs;
      gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1103', 'Otra')"));
    }));
    // Confirming after a failed step must be refused, or the save would be reported as done with
    // part of it lost.
    EXPECT_FALSE(t->Confirmar());
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_FALSE(Transaccion::Activa(gDB().gCnn));
  // The next query, outside the save, finds the database again: nothing of the save stands.
  mensajes.answers.enqueue(vb::Retry);
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"), rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  QStringList codigos;
  for (; !rs.Eof(); rs.MoveNext()) codigos << rs.Value(QStringLiteral("CODIGO")).ToString().trimmed();
  // 1101 comes from SetUp, before the save. 1102 went in by a step that succeeded but was never
  // confirmed, and 1103 belongs to the failed step, so neither may appear.
  EXPECT_EQ(codigos, QStringList{QStringLiteral("1101")});
  EXPECT_EQ(finesPedidos, 0);
}

TEST_F(ConexionPerdida, NoTerminaElPrograma) {
  gDB().gCnn.SimularPerdida();
  Romper();
  // No asks for the program to end. Here the request is just counted in finesPedidos, so the call
  // returns and the test can go on.
  mensajes.answers << vb::No;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
  // Puts the file back before the checks, so that a failed ASSERT cannot leave the folder in its
  // place.
  Restaurar();
  EXPECT_EQ(finesPedidos, 1);
  EXPECT_FALSE(gDB().gOpenFlag);
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  ASSERT_FALSE(mensajes.shown.isEmpty());
  EXPECT_TRUE(EsCajaPerdida(mensajes.shown.last()));
}

}  // namespace
