// Statement batches: one transaction that commits or rolls back, judged by its own
// statements' errors, with the failure recorded in AUX_ERR.
#include "support/AppFixture.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "support/OtroPuesto.h"

using namespace KTStuffContable;

namespace {

// Runs batches of SQL statements through EjecutarTransaccion and checks that they are stored whole
// or not at all. The results are judged from the failure flag and native error code it hands back,
// the transaction level of the shared connection, the boxes shown, and rows read from the database
// file by its path. Failed statements must leave a row in AUX_ERR, while a batch abandoned because
// the database is busy leaves none. The text builders for the INSERT and for the batch are tested
// without a database; the INSERT builder shares the global list gCamposInsert.
class TransaccionesTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    base_ = carpeta_ + "VELMAR.db";
  }
  // A count query returns a row even when it counts nothing, so -1 means the query itself gave no
  // result and cannot be mistaken for 0.
  int Contar(const QString& sql) {
    const auto filas = Filas(base_, sql);
    return filas.isEmpty() ? -1 : filas[0][0].toInt();
  }
  QString base_;
};

TEST(ArmarInsert, ColumnasYValoresEnElOrdenDeLlamada) {
  // The third argument is the delimiter: with "'" the value is quoted and its inner quotes
  // doubled, A'1 becoming 'A''1', while "@" leaves it bare. The text null in either case becomes
  // Null without quotes.
  AgregarCampoValor("CODIGO", "A'1", "'", true);
  AgregarCampoValor("IMPORTE", "12.5", "@", false);
  AgregarCampoValor("OBS", "null", "'", false);
  ASSERT_EQ(gCamposInsert.size(), 3);
  QString sql = "INSERT INTO T ";
  // The last argument decides whether the list is emptied once the text is built: here it is,
  // while the false call below leaves its one field in place.
  ArmarInsert(sql, gCamposInsert, true);
  EXPECT_EQ(sql, "INSERT INTO T (CODIGO,IMPORTE,OBS) VALUES ('A''1',12.5,Null)");
  EXPECT_TRUE(gCamposInsert.isEmpty());

  // Start new empties the list first.
  AgregarCampoValor("X", "1", "@", true);
  AgregarCampoValor("Y", "NULL", "@", false);
  AgregarCampoValor("Z", "2", "@", true);
  QString otra;
  ArmarInsert(otra, gCamposInsert, false);
  EXPECT_EQ(otra, "(Z) VALUES (2)");
  EXPECT_EQ(gCamposInsert.size(), 1);

  QList<CampoValor> vacia;
  QString nada;
  EXPECT_THROW(ArmarInsert(nada, vacia, true), VbError);
}

TEST(TextoLote, ComienzaLaTransaccionYSaltaLasVacias) {
  const QChar cr(13);
  // Blank statements are left out entirely, and each remaining one is closed by a carriage return.
  EXPECT_EQ(TextoLote({"A", "  ", "", "B"}),
            QString("BEGIN TRANSACTION ") + cr + cr + cr + "A" + cr + "B" + cr);
  EXPECT_EQ(TextoLote({" "}), QString("BEGIN TRANSACTION ") + cr + cr + cr);
}

TEST_F(TransaccionesTest, UnLoteCorrectoSeConfirma) {
  // Both results start with the values of a failure, so the checks pass only if the call sets
  // them.
  bool fallo = true;
  long nativo = -1;
  EjecutarTransaccion({"INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'p', 'uno')", "",
                       "INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T2', 'p', 'dos')"},
                      fallo, nativo);
  EXPECT_FALSE(fallo);
  EXPECT_EQ(nativo, 0);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TA_MENU WHERE Clave IN ('T1','T2')"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM AUX_ERR"), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(TransaccionesTest, UnLoteVacioSeConfirmaIgual) {
  bool fallo = true;
  long nativo = -1;
  EjecutarTransaccion({" ", ""}, fallo, nativo);
  EXPECT_FALSE(fallo);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(TransaccionesTest, UnaClaveDuplicadaDeshaceTodoElLoteYQuedaEnAuxErr) {
  // The first statement is valid and the second repeats an existing key, so T3 must disappear with
  // the rollback. That also lets the second pass, which ignores duplicates, send the same batch
  // again.
  for (bool ignorar : {false, true}) {
    mensajes_.shown.clear();
    bool fallo = false;
    long nativo = 0;
    EjecutarTransaccion({"INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T3', 'p', 'tres')",
                         "INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('VELMAR', 'p', 'dup')"},
                        fallo, nativo, ignorar);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(nativo, 2627);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'T3'"), 0) << ignorar;
    if (ignorar) {
      EXPECT_TRUE(mensajes_.shown.isEmpty());
    } else {
      ASSERT_EQ(mensajes_.shown.size(), 1);
      EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador!");
      EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
      EXPECT_TRUE(mensajes_.shown[0].text.startsWith("2627 : ")) << mensajes_.shown[0].text.toStdString();
    }
  }
  const auto filas = Filas(base_, "SELECT Proceso, fecha, Error, Descripcion, SQL, Pc, Usuario FROM AUX_ERR ORDER BY ID");
  // One row for each pass: the record of the failure outlives the rollback of the batch it
  // describes.
  ASSERT_EQ(filas.size(), 2);
  EXPECT_EQ(filas[0][0], "velmar");
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(filas[0][1]).hasMatch());
  EXPECT_EQ(filas[0][2], "2627");
  EXPECT_TRUE(filas[0][3].startsWith("2627 : "));
  EXPECT_TRUE(filas[0][4].startsWith("BEGIN TRANSACTION "));
  EXPECT_TRUE(filas[0][4].contains("'VELMAR', 'p', 'dup'"));
  EXPECT_EQ(filas[0][6], "ADMIN");
  EXPECT_EQ(filas[1][3], "");  // ignored duplicate: no error text, still recorded
}

TEST_F(TransaccionesTest, UnErrorAnteriorEnLaConexionNoHaceFallarAlLote) {
  // A statement that failed earlier on the shared connection leaves its error behind.
  gDB().EjecutaConsultaSQL(QString("INSERT INTO TABLA_INEXISTENTE VALUES (1)"));
  // Makes sure the old error is really waiting on the connection; without it the rest of the test
  // would prove nothing.
  ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
  bool fallo = true;
  long nativo = -1;
  EjecutarTransaccion({"INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T4', 'p', 'cuatro')"}, fallo,
                      nativo);
  EXPECT_FALSE(fallo);
  EXPECT_EQ(nativo, 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'T4'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM AUX_ERR"), 0);
}

// Another workstation holding the database: the batch's transaction waits with the
// busy box; Cancel sends nothing and fails the batch, Retry once the other is done
// commits it.
TEST_F(TransaccionesTest, OtroPuestoConLaBaseTomadaDaLaCajaDeOcupada) {
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
  OtroPuesto otro(gDB().gCnn.ConnectionString());
  const QStringList lote{"INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T5', 'p', 'cinco')"};
  mensajes_.shown.clear();
  mensajes_.answers.clear();
  mensajes_.answers.enqueue(vb::Cancel);
  bool fallo = false;
  long nativo = 0;
  EjecutarTransaccion(lote, fallo, nativo);
  EXPECT_TRUE(fallo);
  EXPECT_EQ(nativo, ado::native::LockTimeout);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, BaseOcupada::Texto());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'T5'"), 0);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  OcupadaHastaQueTermine m;
  // Runs when the busy box comes up and ends the other workstation's hold, so the retry can go
  // through. The single busy box counted below shows that the database was still taken when this
  // batch began.
  m.antes = [&] { otro.Terminar(); };
  SetMessageService(&m);
  EjecutarTransaccion(lote, fallo, nativo);
  // m is local to this test, so the fixture's service is put back as soon as the batch returns.
  SetMessageService(&mensajes_);
  EXPECT_FALSE(fallo);
  EXPECT_EQ(m.CajasOcupada(), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'T5'"), 1);
  // Neither the cancelled wait nor the retried one is recorded as an SQL error.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM AUX_ERR"), 0);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(TransaccionesTest, UnTextoDeErrorLargoSeCortaA250EnAuxErr) {
  const QString largo(300, QLatin1Char('x'));
  // The description is 300 letters plus the 12 characters of the password item, 312 in all. The
  // cut at 250 falls inside the letters, so nothing of the item can remain.
  LBM_Common::RegistrarErrorSQL("SELECT 1", 50000, largo + " Pwd=oculta;");
  const auto filas = Filas(base_, "SELECT Descripcion, Error FROM AUX_ERR");
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0][0], QString(250, QLatin1Char('x')));
  EXPECT_EQ(filas[0][1], "50000");
}

}  // namespace
