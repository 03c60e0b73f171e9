// Test kind: database
// What a failed connection means to the user, from the driver's text, its state and
// its code: the same words in the connection dialog and in the connection error box.
#include "data/FalloConexion.h"

#include <gtest/gtest.h>

namespace {

// Feeds driver errors to FalloConexion and checks the two texts it returns. Motivo gives the
// user's sentence, built from the error plus the server, database and user names; Detalles keeps
// the driver's own words. ArchivoSqlite takes a file path out of a connection string, and passing
// that path to Motivo turns the message to the file.
TEST(FalloConexion, ElFalloSeDiceEnCastellano) {
  // State alone cannot pick the sentence: 08001 appears with an unreachable server and with a
  // missing database file, and 42000 with codes 18456 and 4060. The 4060 text also says "login
  // failed", yet must blame the database.
  struct Caso {
    const char* descripcion;
    const char* estado;
    long nativo;
    const char* dice;
  } casos[] = {
      {"[FreeTDS][SQL Server]Unable to connect to data source", "08001", 20009, "No se encontró el servidor \"srv\""},
      {"[unixODBC][FreeTDS][SQL Server]Login timeout expired", "HYT00", 0, "No se encontró el servidor \"srv\""},
      {"[FreeTDS][SQL Server]Login failed for user 'sa'.", "42000", 18456, "rechazó el usuario \"sa\""},
      {"[FreeTDS][SQL Server]Cannot open database \"CONTAB\" requested by the login. The login failed.", "42000",
       4060, "No existe la base de datos \"CONTAB\""},
      {"No existe el archivo de base de datos \"/x/CONTAB.db\".", "08001", 0, "No existe la base de datos \"CONTAB\""},
      {"unable to open database file Error opening database", "", 0, "No existe la base de datos \"CONTAB\""},
      {"ORA-01017: invalid username/password; logon denied", "", 1017, "rechazó el usuario \"sa\""},
      {"algo inesperado", "", 0, "no aceptó la conexión al servidor \"srv\""},
  };
  for (const Caso& c : casos) {
    ado::Error e;
    e.Description = c.descripcion;
    e.SQLState = c.estado;
    e.NativeError = c.nativo;
    const QString texto = FalloConexion::Motivo(e, "srv", "CONTAB", "sa");
    EXPECT_TRUE(texto.startsWith("No se pudo conectar a la base de datos.")) << c.descripcion;
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.dice))) << c.descripcion << " -> " << texto.toStdString();
    // The raw driver text belongs in Detalles only, where it comes first.
    EXPECT_FALSE(texto.contains(QString::fromUtf8(c.descripcion))) << c.descripcion;
    EXPECT_TRUE(FalloConexion::Detalles(e).startsWith(c.descripcion)) << c.descripcion;
  }
  // A SQLite file has no server or login to blame: the file is named, whatever the driver said.
  ado::Error sqlite;
  sqlite.Description = "unable to open database file";
  // The sqlite: prefix of Data Source marks a file, even though Provider names SQLOLEDB.
  const QString archivo = FalloConexion::ArchivoSqlite("Provider=SQLOLEDB;Data Source=sqlite:/datos/conta.db");
  EXPECT_EQ(archivo, "/datos/conta.db");
  EXPECT_EQ(FalloConexion::Motivo(sqlite, "sqlite:/datos/conta.db", "", "", archivo),
            QString::fromUtf8("No se pudo conectar a la base de datos.\n\nNo existe el archivo de base de datos "
                              "\"/datos/conta.db\", o no puede abrirse. Verifique la ruta del archivo."));
  // A server connection string yields an empty path.
  EXPECT_EQ(FalloConexion::ArchivoSqlite("PROVIDER=SQLOLEDB;Server=srv,1500;Database =CONTAB;UId=sa;Pwd=;"), "");
  EXPECT_EQ(FalloConexion::ArchivoSqlite(""), "");

  // The description carries two passwords: one after Pwd=, one loose in the text, which is
  // recognisable only because Detalles receives it as second argument.
  ado::Error conClave;
  conClave.Description = "Login failed: Pwd=secreto; por la clave Tq7r";
  conClave.SQLState = "28000";
  conClave.NativeError = 18456;
  const QString detalles = FalloConexion::Detalles(conClave, "Tq7r");
  EXPECT_FALSE(detalles.contains("secreto")) << detalles.toStdString();
  EXPECT_FALSE(detalles.contains("Tq7r")) << detalles.toStdString();
  EXPECT_TRUE(detalles.contains("Estado SQL: 28000\nCódigo nativo: 18456")) << detalles.toStdString();
  // An error with nothing set gives no text, not even the state and code labels.
  EXPECT_TRUE(FalloConexion::Detalles(ado::Error{}).isEmpty());
}

}  // namespace
