// Test kind: database
// Queries and statements, the error box and its log, and the schema checks.
#include "BaseDatosPrueba.h"
#include "support/Fixtures.h"

#include "data/RegistroErrores.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Puts two leaf accounts, 1101 Caja and 1102 Bancos, on top of what the base fixture prepares. The
// counts of 2 in the tests below rest on these rows, so a third insert here changes several
// expected results.
class Consultas : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    Sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Caja')"));
    Sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1102', 'Bancos')"));
  }
};


TEST_F(Consultas, ReabrirUnRecordsetAbiertoLoCierraPrimero) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY CODIGO"), rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  // The recordset goes in still open from the first query. Bancos proves the rows were replaced:
  // the first query, ordered by code, stood on 1101 Caja and had no filter on 1102.
  gDB().AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1102'"), rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.Value(QStringLiteral("DESCRIPCION")).ToString(), QStringLiteral("Bancos"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Consultas, UnNombreDeTablaSoloAbreLaTablaEntera) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("MA_CUENTAS"), rs, nullptr, 2, 3);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.RecordCount(), 2);
  // A query without rows is a success, not a failure. The recordset stays open with Bof and Eof
  // both true, so a caller tells "nothing found" from "could not read" by State, which is closed
  // after an error.
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = 'X'"), rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_TRUE(rs.Bof());
  EXPECT_TRUE(rs.Eof());
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Consultas, LaMarcaAdminLeeLaTablaBaseYSeQuitaDelTextoDelLlamador) {
  // Neither an administrator nor a lowered switch may be the reason the base table is read. With
  // both ruled out, the mark in the text is what makes the difference between the two queries.
  gDB().gEsAdmin = false;
  DB_Dll::Confidencialidad = [] { return true; };
  // The synonym holds no row: reading through it would find nothing.
  Sql(QStringLiteral("DROP VIEW SS_MA_CUENTAS"));
  Sql(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE 1 = 0"));
  // The text must be a variable because AbrirRecordset rewrites it in place. The mark goes and the
  // rest stays as typed, down to the trailing blank.
  QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM @admin_MA_CUENTAS ");
  ado::Recordset rs;
  gDB().AbrirRecordset(sql, rs);
  EXPECT_EQ(sql, QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS "));
  EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), 2);

  // The same table without the mark is redirected to its SS_ synonym, again in the caller's own
  // text. The synonym was rebuilt to show nothing, so the count is 0 here against 2 above.
  QString sinMarca = QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS WHERE CODIGO <> ''");
  gDB().AbrirRecordset(sinMarca, rs);
  EXPECT_EQ(sinMarca, QStringLiteral("SELECT COUNT(*) AS N FROM SS_MA_CUENTAS WHERE CODIGO <> ''"));
  EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), 0);
}

TEST_F(Consultas, UnaTablaQueFaltaVaAlCuadroDeErrorYAbortarSaleConElRecordsetCerrado) {
  // The answer has to be queued before the call, since the box is shown and answered inside
  // AbrirRecordset. Abort ends the attempt, and the single box shown confirms that the query was
  // not tried again.
  mensajes.answers.enqueue(vb::Abort);
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].style, vb::CajaError);
  // The title opens with the error's source, which comes from the engine, so just the ending is
  // fixed here. ElTituloYLaLineaDelLog checks a whole title with a source of its own.
  EXPECT_TRUE(mensajes.shown[0].title.endsWith(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));
  EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
  // The number and description also come from the engine, hence a pattern: the number may be
  // negative and the description is any text. Anchored at both ends, it accepts a log of exactly
  // one entry, because the dot does not cross a line feed.
  static const QRegularExpression linea(QStringLiteral(
      "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error "
      "\\(-?\\d+\\) .+ Respondió : Abortar\\r\\n$"));
  EXPECT_TRUE(linea.match(LogTexto()).hasMatch()) << LogTexto().toStdString();
}

TEST_F(Consultas, UnInsertEnLaTablaMarcadaVaALaTablaBase) {
  gDB().gEsAdmin = false;
  // The mark is written @Admin_ here and @admin_ in the query test: its letter case does not
  // matter. Statements that write honour it just as queries do.
  QString sql = QStringLiteral("INSERT INTO @Admin_MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('2101', 'Proveedores')");
  long filas = 0;
  gDB().EjecutaConsultaSQL(sql, &filas);
  EXPECT_EQ(filas, 1);
  EXPECT_EQ(sql, QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('2101', 'Proveedores')"));
  EXPECT_EQ(Leer(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '2101'")).toString(),
            QStringLiteral("Proveedores"));
}

TEST_F(Consultas, UnScriptQueBorraYCreaLeeLosSinonimos) {
  gDB().gEsAdmin = false;
  // The route changes the name that is read, after FROM, and leaves the names that DROP and CREATE
  // act on. Redirecting those too would drop or create another object.
  QString sql = QStringLiteral("DROP VIEW IF EXISTS V_PRUEBA; CREATE VIEW V_PRUEBA AS SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 0");
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_EQ(sql, QStringLiteral("DROP VIEW IF EXISTS V_PRUEBA; CREATE VIEW V_PRUEBA AS SELECT CODIGO FROM SS_MA_CUENTAS WHERE TITULO = 0"));
  // Both fixture rows pass TITULO = 0 although their inserts never set that column, so the count
  // also depends on the column's default in the schema.
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_PRUEBA")).toInt(), 2);
}

TEST_F(Consultas, UnaClaveDuplicadaNoMuestraNadaYDejaElErrorEnLaConexion) {
  // 7 is a value no single-row insert could give. Finding it unchanged shows that a failed
  // statement does not write the count, so a caller must not read it as rows affected without
  // setting it first.
  long filas = 7;
  gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Otra')"), &filas);
  EXPECT_EQ(filas, 7);
  EXPECT_TRUE(mensajes.shown.isEmpty());
  // The refusal is silent for the operator, so the connection's Errors collection is where a
  // caller learns that the row was not stored.
  ASSERT_GE(gDB().gCnn.Errors().Count(), 1);
  EXPECT_EQ(gDB().gCnn.Errors().Item(0).NativeError, ado::native::DuplicateKey);

  gDB().EjecutaConsultaRSQL(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Otra')"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Consultas, UnTextoDemasiadoLargoLimpiaLosErroresSalvoEnUnaTransaccion) {
  // SQL Server's refusal of a text that does not fit, as a trigger gives it here.
  QSqlQuery q(base->Db());
  // SQLite does not enforce declared text lengths, so the trigger raises the error. The
  // 40-character code below exceeds its limit of 20, and the message text is what gets mapped to
  // the Truncation number.
  ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER LARGO BEFORE UPDATE ON MA_CUENTAS WHEN length(NEW.CODIGO) > 20 "
                                    "BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END")));
  gDB().ReintentaConectar();  // the program's connection learns the new trigger
  const QString largo(40, QLatin1Char('x'));
  gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET CODIGO = '%1' WHERE CODIGO = '1101'").arg(largo));
  // Outside a transaction the failure leaves no trace: no error remains on the connection and the
  // row keeps its old code, 1101. A caller cannot tell this from an update that worked except by
  // reading the row again.
  EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '1101'")).toInt(), 1);
  // This statement differs from the previous one just in the TRANS comment. That word in the text
  // keeps the error on the connection, so removing the comment as if it were decoration changes
  // the behaviour.
  gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET CODIGO = '%1' WHERE CODIGO = '1101' /* TRANS */").arg(largo));
  ASSERT_GE(gDB().gCnn.Errors().Count(), 1);
  EXPECT_EQ(gDB().gCnn.Errors().Item(0).NativeError, ado::native::Truncation);
}

TEST_F(Consultas, UnaSentenciaQueDevuelveFilasLlenaElRecordsetDelLlamador) {
  ado::Recordset rs;
  // The row count is optional and passed as null. The rows land in the recordset given as the
  // third argument.
  gDB().EjecutaConsultaSQL(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS"), nullptr, &rs);
  ASSERT_EQ(rs.State(), ado::adStateOpen);
  EXPECT_EQ(rs.Value(QStringLiteral("N")).ToLong(), 2);
}

TEST_F(Consultas, CerrarDuranteUnaEdicionLaCancelaSinMensaje) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '1101'"), rs, nullptr, 2, 3);
  // AddNew leaves a row pending. ADO raises an error when a recordset is closed in the middle of
  // such an edit, so CierraRecordset has to cancel it first, and 9999 never reaches the table.
  rs.AddNew();
  rs(QStringLiteral("CODIGO")) = Variant(QStringLiteral("9999"));
  gDB().CierraRecordset(rs);
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '9999'")).toInt(), 0);
  gDB().CierraRecordset(rs);  // already closed: nothing
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// --- Error box and log -----------------------------------------------------------------

using CajaDeError = BaseDatosPrueba;

// Error number 0 means there was no error, whatever the description says. The function returns 0
// before the box and before the log, so the log file is not even created.
TEST_F(CajaDeError, UnErrorCeroNoMuestraNadaNiTocaElLog) {
  EXPECT_EQ(gDB().TratamientoErrores(VbError(0, QStringLiteral("nada"))), 0);
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("TVERR.LOG"))));
}

TEST_F(CajaDeError, ElTituloYLaLineaDelLog) {
  mensajes.answers.enqueue(vb::Ignore);
  // The description carries blanks at both ends to show that they are trimmed in the box and in
  // the log. The source, ADODB.Recordset, appears in the title but not in the log line.
  const int r = gDB().TratamientoErrores(VbError(3021, QStringLiteral("  Sin registro actual  "), QStringLiteral("ADODB.Recordset")),
                                         18, QStringLiteral("Cfg"));
  EXPECT_EQ(r, vb::Ignore);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("ADODB.Recordset - Cfg Aviso al operador!!! - 5 "));
  EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin registro actual"));
  const QString log = LogTexto();
  // The time stamp takes 19 characters: 10 for the date, one blank and 8 for the time. The rest is
  // compared exactly and the stamp is parsed apart, as its value changes with each run.
  EXPECT_EQ(log.mid(19), QStringLiteral(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (3021) Sin registro actual Respondió : Ignorar\r\n"));
  EXPECT_TRUE(QDateTime::fromString(log.left(19), QStringLiteral("MM-dd-yyyy HH:mm:ss")).isValid());
}

// One button set, the answer given to it and the word the log must write for that answer. The
// answer is both queued and expected back, since TratamientoErrores returns it unchanged.
struct CasoRespuesta {
  int botones;
  int respuesta;
  const char* palabra;
};

class RespuestasDelLog : public BaseDatosPrueba, public ::testing::WithParamInterface<CasoRespuesta> {};

TEST_P(RespuestasDelLog, CadaBotonConSuPalabra) {
  mensajes.answers.enqueue(GetParam().respuesta);
  EXPECT_EQ(gDB().TratamientoErrores(VbError(5, QStringLiteral("x")), GetParam().botones), GetParam().respuesta);
  // No routine name is passed, so the dash before it disappears too and two blanks remain after
  // "Rutina:". The word is read as UTF-8 because of the accent in "Sí"; for OK the line ends right
  // after the colon and its blank.
  EXPECT_TRUE(LogTexto().endsWith(QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : ") +
                                  QString::fromUtf8(GetParam().palabra) + QStringLiteral("\r\n")))
      << LogTexto().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, RespuestasDelLog,
                         ::testing::Values(CasoRespuesta{18, vb::Retry, "Reintentar"}, CasoRespuesta{18, vb::Abort, "Abortar"},
                                           CasoRespuesta{4, vb::Yes, "Sí"}, CasoRespuesta{4, vb::No, "No"},
                                           CasoRespuesta{1, vb::Cancel, "Cancelar"}, CasoRespuesta{0, vb::OK, ""}));

TEST_F(CajaDeError, UnLogQueNoSePuedeEscribirCuestaLaLineaNoLaRespuesta) {
  // A folder cannot be opened as a file for writing, so the log line is lost. The box still
  // appears once, its answer still comes back and the configured path is kept.
  gDB().SetArchivoErrores(Variant(carpeta.path()));  // a folder, not a file
  mensajes.answers.enqueue(vb::Retry);
  EXPECT_EQ(gDB().TratamientoErrores(VbError(7, QStringLiteral("x"))), vb::Retry);
  EXPECT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(gDB().ArchivoErrores().ToString(), carpeta.path());
}

TEST_F(CajaDeError, LaCarpetaDelProgramaConBarraFinalNoLleva) {
  // With or without a final slash the path must hold a single separator. A program folder that
  // does not exist is replaced by another one, and the file name stays TVERR.LOG.
  DB_Dll::CarpetaPrograma = [this] { return carpeta.path() + QStringLiteral("/"); };
  EXPECT_EQ(gDB().RutaLog(), carpeta.path() + QStringLiteral("/TVERR.LOG"));
  DB_Dll::CarpetaPrograma = [this] { return carpeta.filePath(QStringLiteral("no-existe")); };
  EXPECT_FALSE(gDB().RutaLog().contains(QStringLiteral("no-existe")));
  EXPECT_TRUE(gDB().RutaLog().endsWith(QStringLiteral("/TVERR.LOG")));
}

TEST_F(CajaDeError, ElLogNuncaGuardaLaClave) {
  // Setting the known password lets the last mention in the message, "clave S3creta!", be found,
  // as no key and equals sign mark it. The other two are recognised by their key, even one in
  // braces with a semicolon inside.
  gDB().gUserPassWord = QStringLiteral("S3creta!");
  mensajes.answers.enqueue(vb::Abort);
  gDB().TratamientoErrores(VbError(ado::err::E_FAIL_, QStringLiteral("Login failed: Server=X;UId=u;Pwd=S3creta!;PASSWORD = {a;b}; clave S3creta!")),
                           18, QStringLiteral("AbrirRecordset"));
  const QString log = LogTexto();
  EXPECT_FALSE(log.contains(QStringLiteral("S3creta!")));
  EXPECT_FALSE(log.contains(QStringLiteral("a;b")));
  EXPECT_TRUE(log.contains(QStringLiteral("Pwd=****;")));
  // The box gets the masked text as well, not just the log.
  EXPECT_FALSE(mensajes.shown[0].text.contains(QStringLiteral("S3creta!")));
}

TEST(OcultarClaves, CadaFormaDeClave) {
  struct Caso {
    const char* texto;
    const char* clave;
    const char* oculto;
  };
  // In the second case the doubled brace stands for a literal one, so the value runs past ";c" to
  // the last brace and the whole of {a;b}};c} becomes ****. Ending at the first semicolon would
  // leave part of the password in view. In the third, "k 1" is masked up to its semicolon, blank
  // included.
  const Caso casos[] = {
      {"Server=X;UId=u;Pwd=S3creta!;", "", "Server=X;UId=u;Pwd=****;"},
      {"PASSWORD = {a;b}};c};Server=Y", "", "PASSWORD = ****;Server=Y"},
      {"@Usuario=U;@Clave=k 1;@Contraseña=z;", "", "@Usuario=U;@Clave=****;@Contraseña=****;"},
      {"login failed, clave S3creta!", "S3creta!", "login failed, clave ****"},
      {"no ab here", "ab", "no ab here"},  // too short to hunt for
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RegistroErrores::OcultarClaves(QString::fromUtf8(c.texto), QString::fromUtf8(c.clave)).toStdString(),
              c.oculto);
}

TEST_F(CajaDeError, UnaConexionFallidaNoDejaLaClaveEnElLog) {
  // A reconnect that fails on a bad file is reported through the log.
  gDB().gUserPassWord = QStringLiteral("OtraClave9");
  // The connection is closed first so that both calls below really have to connect. An Abort is
  // queued before each of them, because a failed attempt waits for an answer.
  gDB().gCnn.Close();
  mensajes.answers.enqueue(vb::Abort);
  gDB().OpenServerADODB(false, 3, QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Password=OtraClave9;"),
                        true, true);
  mensajes.answers.enqueue(vb::Abort);
  gDB().ReintentaConectar();
  EXPECT_FALSE(LogTexto().contains(QStringLiteral("OtraClave9")));
  for (const auto& s : mensajes.shown) EXPECT_FALSE(s.text.contains(QStringLiteral("OtraClave9")));
}

// --- Schema checks -------------------------------------------------------------------------

using Esquema = BaseDatosPrueba;

TEST_F(Esquema, ExisteTablaSinMirarMayusculasNiBlancos) {
  EXPECT_TRUE(gDB().ExisteTablaDB(QStringLiteral("ta_usuarios ")));
  EXPECT_TRUE(gDB().ExisteTablaDB(QStringLiteral("V_TA_CAJAS")));  // views count
  // One letter short of TA_USUARIOS: names must match in full, not as a prefix.
  EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("TA_USUARIO")));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Esquema, UnaBaseVaciaNoTieneTablas) {
  QTemporaryDir otra;
  // An empty file is an empty SQLite database; a named file is never created.
  fixtures::ArchivoSinTablas(otra.filePath(QStringLiteral("vacia.db")));
  DB_Dll db;
  db.OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Data Source=") + otra.filePath(QStringLiteral("vacia.db")),
                     false, true);
  // Without this check a connection that failed to open could also answer that the table is
  // missing, and the test would pass for the wrong reason.
  ASSERT_TRUE(db.gOpenFlag);
  EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Esquema, ExisteCampo) {
  EXPECT_TRUE(gDB().ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral(" descripcion ")));
  EXPECT_FALSE(gDB().ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("DESCRIP")));
  EXPECT_FALSE(gDB().ExisteCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("X")));
  // For Oracle the answer is True without looking, even for a table that does not exist. There,
  // True is no proof that the field is present.
  gDB().gMotor = ado::EngineKind::Oracle;
  EXPECT_TRUE(gDB().ExisteCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("X")));
}

TEST_F(Esquema, AgregarCampoConValorPorDefecto) {
  // The row is stored before the column exists, so the value read below belongs to a row older
  // than the column.
  Sql(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO) VALUES ('1')"));
  gDB().VerCampoDB(QStringLiteral("TA_CCOSTO"), QStringLiteral("NIVEL"), true, QStringLiteral("int"), false, Variant(0));
  EXPECT_TRUE(gDB().ExisteCampoDB(QStringLiteral("TA_CCOSTO"), QStringLiteral("NIVEL")));
  EXPECT_EQ(Leer(QStringLiteral("SELECT NIVEL FROM TA_CCOSTO")).toInt(), 0);
  EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
  // Already there, or no table: nothing happens, True all the same.
  EXPECT_TRUE(gDB().VerCampoDB(QStringLiteral("TA_CCOSTO"), QStringLiteral("NIVEL"), true, QStringLiteral("int")));
  EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
  EXPECT_TRUE(gDB().VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("NIVEL"), true, QStringLiteral("int")));
  // VerCampoDB returned True for the missing table but did not create it, so its result does not
  // tell whether the field is there; ExisteCampoDB does.
  EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("NO_EXISTE")));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Esquema, UnCampoQueYaExisteNoSeInforma) {
  // Unlike VerCampoDB, which leaves no error for a field already there, AddField sends the change
  // and lets it fail. No box is shown, but the error stays on the connection for the caller to
  // read.
  gDB().AddField(QStringLiteral("MA_CUENTAS"), QStringLiteral("BLOQUEO"), QStringLiteral("int"), false, Variant(0));
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_GE(gDB().gCnn.Errors().Count(), 1);
}

}  // namespace
