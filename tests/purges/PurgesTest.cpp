// Test kind: screen
// The purge of old movements and the received batches, on the embedded demo company.
#include "PurgasFixture.h"
#include "support/SentenciaRehusada.h"
#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Engine.h"
#include "purges/Depuracion.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"
#include "support/Fixtures.h"
#include "support/MovimientosDepurables.h"
#include "support/OtroPuesto.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QSqlDriver>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

// The cut-off the direct calls to Depuracion use, at midnight. The screen tests reach the same day
// through fiscal year 2024, whose row ends on 31/12/2024. The whole day counts as inside the
// cut-off, so a line stamped 18:30 on it is purged too.
const QDate kCorte(2024, 12, 31);

using depurables::kTablas;

// Compared whole against the last box shown, so the padding spaces and the carriage return are
// part of the expected text.
const QString kExito =
    "        El proceso finalizó con éxito!!!        \rLuego del proceso de depuración es recomendable realizar "
    "una compactación de la base de datos.";

// Drives the purge screen and the Depuracion routines against the demo database: a test inserts
// fiscal years and movements, queues the answers the message boxes will receive, presses Aceptar
// and then compares row counts, configuration keys and the boxes shown. The helpers are public
// because the case tables hold lambdas that take a Purges&, and a derived test class may not reach
// protected members through a reference to its base.
class Purges : public PurgasFixture {
 protected:
  // The connection must be open before the fiscal years are trimmed. Tests rely on that starting
  // point: after one Ejercicio(2024) the screen lists a single year, and with none added it finds
  // no closed year and falls back to a date.
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    fixtures::SoloEjercicioActual(gDB().gCnn);
  }

 public:
  // Schema objects with a body (triggers) go through a handle of their own.
  void Disparador(const QString& sql) {
    {
      // The inner block makes the query and the database handle go out of scope before
      // removeDatabase, which Qt requires: a connection removed while objects still use it leaves
      // them broken and logs a warning.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "purges_ddl");
      db.setDatabaseName(carpeta_ + "VELMAR.db");
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Frees the name, so the next call in the same test can register it again.
    QSqlDatabase::removeDatabase("purges_ddl");
  }
  // Makes a purge step fail on demand. The trigger runs for each row about to be deleted, so a
  // table with no matching row raises nothing. The default condition "1" refuses any row; a
  // condition on OLD narrows it to chosen ones. The trigger's name comes from the table, so a
  // table can take one such trigger per database. ABORT undoes the whole DELETE statement, not
  // just the refused row.
  void RechazarBorrado(const QString& tabla, const QString& condicion = "1") {
    Disparador(QStringLiteral("CREATE TRIGGER NO_BORRAR_%1 BEFORE DELETE ON %1 WHEN %2 "
                              "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END")
                   .arg(tabla, condicion));
  }
  // Reads the first row without looking for the end of the recordset, so it suits queries such as
  // COUNT(*) that return a row even when nothing matches.
  long Contar(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  }
  QString Valor(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? QStringLiteral("<none>") : rs.Fields().Item(0).Value().ToString();
  }
  // A snapshot of row counts keyed by table, compared as a whole before and after a run. It sees
  // how many rows there are, not their contents, and for MV_ASIENTOS it includes the demo
  // company's own lines.
  QMap<QString, long> Filas() {
    QMap<QString, long> m;
    for (const QString& t : kTablas) m[t] = Contar("SELECT COUNT(*) FROM " + t);
    return m;
  }
  // Inserts a year running from 1 January to 31 December. The default is a year that can be
  // purged, with CERRADO 1 and CIERRE 0; (2024, false, true) gives one the screen lists but
  // refuses, because the check goes by CERRADO.
  void Ejercicio(int periodo, bool cerrado = true, bool cierre = false) {
    Sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, \"Fecha Desde\", \"fecha hasta\", CERRADO, CANCELACION, CIERRE) "
        "VALUES (?, ?, ?, ?, ?, 0, ?)",
        {periodo, QStringLiteral("Ejercicio %1").arg(periodo), QStringLiteral("%1-01-01 00:00:00").arg(periodo),
         QStringLiteral("%1-12-31 00:00:00").arg(periodo), cerrado ? 1 : 0, cierre ? 1 : 0});
  }
  void Movimientos() { depurables::Movimientos(gDB().gCnn); }
  // What each table holds after a whole purge of Movimientos() at 31/12/2024.
  QMap<QString, long> Restantes(long diarioPosterior) {
    // Starts from one surviving row per table and then overrides the two that differ. The journal
    // count is passed in because it depends on the demo data.
    QMap<QString, long> m;
    for (const QString& t : kTablas) m[t] = 1;
    m["MV_ASIENTOS"] = diarioPosterior;
    m["V_MV_STOCK"] = 3;  // two opening rows and the movement of January
    return m;
  }
  // Counts the journal lines from 01/01/2025 on, the demo company's included. Tests call it after
  // Movimientos() and before the purge, so the expected figure does not come from the purge's own
  // result.
  long DiarioPosterior() { return Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA >= '20250101'"); }
  // The defaults describe a live movement of type RE. Passing "SI" and a number ending in X
  // instead plants an opening row, as if an earlier purge had left it.
  void Stock(const QString& fecha, const QString& articulo, const QString& deposito, double cantidad, int anulado = 0,
             const QString& tc = QStringLiteral("RE"), const QString& id = QStringLiteral("000100000001R")) {
    depurables::Stock(gDB().gCnn, fecha, articulo, deposito, cantidad, anulado, tc, id);
  }
  void TipoSI() { depurables::TipoSI(gDB().gCnn); }
  // Presses Aceptar on the year given, answering Yes to the question and then `respuestas`.
  void Aceptar(FrmDep& f, const QString& ejercicio, const QList<int>& respuestas = {}) {
    f.txtFields->setEditText(ejercicio);
    // Forgetting the earlier boxes makes first(), LastText() and size() speak of this press alone,
    // which matters when a test presses twice.
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    // Answers are used in the order the boxes appear: the Yes goes to the question, the rest to
    // error boxes. When the purge is refused before asking, the Yes stays in the queue.
    mensajes_.answers.enqueue(vb::Yes);
    for (int r : respuestas) mensajes_.answers.enqueue(r);
    f.CmdAceptar->click();
  }
  bool Preguntado() const {
    for (const auto& m : mensajes_.shown)
      if (m.style == (vb::YesNo | vb::Information)) return true;
    return false;
  }
};

// The reference run: a closed year purged through the screen, with each kind of survivor checked
// by content as well as by count, then the same purge again to show that repeating it changes no
// count.
TEST_F(Purges, PorEjercicioBorraTodoElDiaDelCierreYDejaLoDemas) {
  Ejercicio(2024);
  Movimientos();
  TipoSI();
  const long posterior = DiarioPosterior();

  FrmDep f;
  ASSERT_TRUE(f.PorEjercicio());
  ASSERT_EQ(f.txtFields->count(), 1);
  Aceptar(f, "2024");

  // Guards the first() calls below, which need a box to exist; the question and the final notice
  // make at least two.
  ASSERT_GE(mensajes_.shown.size(), 2);
  EXPECT_EQ(mensajes_.shown.first().title, "Aviso al operador");
  EXPECT_EQ(mensajes_.shown.first().style, vb::YesNo | vb::Information | vb::Destructiva);
  // The question's style has to make No the default button, so that an Enter pressed without
  // reading does not start the deletion.
  EXPECT_EQ(RespuestaPorDefecto(mensajes_.shown.first().style), vb::No);
  EXPECT_EQ(mensajes_.LastText(), kExito) << Textos().join("|").toStdString();
  EXPECT_EQ(Filas(), Restantes(posterior));
  // The line of the cut-off day at 18:30 went; the January line that shares the
  // June line's entry, sequence, month, period and type stayed.
  EXPECT_EQ(Valor("SELECT GROUP_CONCAT(NUMERO) FROM MV_ASIENTOS WHERE TIPO_REG = 'TEST'"), "00000991,00009999");
  // The application that stays belongs to 00000991, the January line kept above, so journal and
  // applications are cut at the same point.
  EXPECT_EQ(Valor("SELECT NUMERO FROM MV_APLICACION"), "00000991");
  for (const char* t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS", "V_MV_CPTEDOC", "C_MV_CPTE",
                        "C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS"}) {
    // One row left gives a bare number; a second survivor would turn the text into a
    // comma-separated list and fail.
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(IDCOMPROBANTE) FROM %1").arg(t)), "000100000002A") << t;
  }
  // Opening balances per article and deposit, the annulled movement left out, dated
  // at the cut-off.
  EXPECT_EQ(Valor("SELECT GROUP_CONCAT(IDDEPOSITO || ':' || CANTIDAD || ':' || SECUENCIA, ' ') FROM "
                  "(SELECT * FROM V_MV_STOCK WHERE TC = 'SI' ORDER BY SECUENCIA)"),
            "1:7.0:1 2:4.0:2");
  // No SI row existed before, so numbering starts at 000100000001X.
  EXPECT_EQ(Valor("SELECT DISTINCT IDCOMPROBANTE || '|' || CONTROLADOPOR FROM V_MV_STOCK WHERE TC = 'SI'"),
            "000100000001X|Depuracion");
  {
    ado::Recordset rs = gDB().gCnn.Execute("SELECT FECHA FROM V_MV_STOCK WHERE TC = 'SI'");
    // The opening rows carry the cut-off day itself, so they fall inside a later purge with the
    // same date, which the second run below depends on.
    EXPECT_EQ(rs.Fields().Item(0).Value().ToDate(), QDateTime(kCorte, QTime(0, 0)));
  }
  // The operating window is back and the date of the purge is kept.
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERDESDE'"), "01/01/2025");
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"), "31/12/2025");
  EXPECT_EQ(Valor("SELECT GRUPO || '|' || VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAULTIMADEPURACION'"),
            "DATOS|31/12/2024");
  EXPECT_EQ(f.PBDepurar->value(), 10);
  // Asked relative to the form because the form is not shown here; plain isVisible() would be
  // false whatever the picture's own state.
  EXPECT_FALSE(f.ImgBasura->isVisibleTo(&f));
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // A second run finds nothing more; the opening rows of the first are counted again.
  Aceptar(f, "2024");
  EXPECT_EQ(mensajes_.LastText(), kExito);
  EXPECT_EQ(Filas(), Restantes(posterior));
  // The second run numbers on from the SI rows it finds, from 000100000001X to 000100000002X. The
  // row count stays at three because the old opening rows are inside the cut-off: they are summed,
  // deleted and replaced.
  EXPECT_EQ(Valor("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'SI'"), "000100000002X");
}

// The purge deletes every journal line up to the cut-off, whoever runs it: a user
// whose chart hides one of them is refused before anything is deleted, told nothing
// of which; an administrator purges them all, with their applications.
TEST_F(Purges, SinDerechosConLineasOcultasSeRechazaYNingunaAplicacionQuedaSinSusLineas) {
  Ejercicio(2024);
  Movimientos();
  TipoSI();
  const long posterior = DiarioPosterior();
  // The synonyms hide the account of the test movements, as the server's do.
  for (const char* tabla : {"MA_CUENTAS", "MV_ASIENTOS"}) {
    // The account has a different column name in each table: CODIGO in the chart, CUENTA in the
    // journal.
    const QString columna = QLatin1String(tabla) == QLatin1String("MA_CUENTAS") ? "CODIGO" : "CUENTA";
    // Drop and create go in separate calls because the SQLite driver runs one statement per exec.
    Disparador(QStringLiteral("DROP VIEW SS_%1").arg(QLatin1String(tabla)));
    Disparador(QStringLiteral("CREATE VIEW SS_%1 AS SELECT * FROM %1 WHERE TRIM(%2) <> '1110101'")
                   .arg(QLatin1String(tabla), columna));
  }
  // The views were replaced through another handle, so the program connects again before using
  // them; with the connection closed, the checks below would prove nothing.
  gDB().ReintentaConectar();
  ASSERT_TRUE(gDB().gOpenFlag);
  FrmDep f;
  // After the screen's start-up, which hooks the rewrite to the company's setting.
  DB_Dll::Confidencialidad = [] { return true; };
  gDB().gEsAdmin = false;
  // Taken with the same rights as the comparison after the refusal, so both counts read the tables
  // in the same way.
  const QMap<QString, long> antes = Filas();
  Aceptar(f, "2024");
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.first().text,
            "El período a depurar tiene registros de cuentas que su usuario no puede ver: no se puede depurar!!!");
  // The refusal may say that hidden accounts exist but must not reveal which: the account's code
  // must appear in none of the boxes.
  EXPECT_FALSE(Textos().join('|').contains("1110101"));
  EXPECT_FALSE(Textos().contains(kExito));
  EXPECT_FALSE(Preguntado());
  EXPECT_EQ(Filas(), antes);

  // The same form and the same year, with nothing changed but the user's rights, so the different
  // outcome comes from the rights alone.
  gDB().gEsAdmin = true;
  Aceptar(f, "2024");
  EXPECT_EQ(mensajes_.LastText(), kExito) << Textos().join("|").toStdString();
  EXPECT_EQ(Filas(), Restantes(posterior));
  // Counts applications left without any journal line of the same account, type, branch, number
  // and letter. Zero means the two tables were purged in step.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_APLICACION A WHERE NOT EXISTS (SELECT 1 FROM MV_ASIENTOS D WHERE "
                   "D.CUENTA = A.CUENTA AND D.TC = A.TC AND D.SUCURSAL = A.SUCURSAL AND D.NUMERO = A.NUMERO AND "
                   "D.LETRA = A.LETRA)"),
            0);
  // The hook is not part of the fixture object and outlives the test, so it is set back for the
  // tests that follow.
  DB_Dll::Confidencialidad = [] { return false; };
}

// Every refusal comes before anything is deleted, on Aceptar as on the box's check.
TEST_F(Purges, UnaComprobacionFallidaNoBorraNada) {
  struct Caso {
    const char* nombre;
    // Adds what the case needs on top of the common movements; it runs after the tables have been
    // reset.
    std::function<void(Purges&)> preparar;
    QString ejercicio;
    QString texto;
  };
  const Caso casos[] = {
      {"open year (CIERRE only)", [](Purges& t) { t.Ejercicio(2024, false, true); t.TipoSI(); }, "2024",
       "El Ejercicio a depurar debe estar cerrado"},
      {"year without row", [](Purges& t) { t.Ejercicio(2024); t.TipoSI(); }, "1999", "Ejercicio inexistente!!!"},
      {"no SI with stock to carry", [](Purges& t) { t.Ejercicio(2024); }, "2024",
       "DEBE DAR DE ALTA EN TABLA DE COMPROBANTES EL CODIGO SI PARA SALDO INICIAL..."},
      {"opening voucher number overflows",
       [](Purges& t) {
         t.Ejercicio(2024);
         t.TipoSI();
         // The eight digits after 0001 are already 99999999; one more needs nine digits and the
         // number would take 14 characters. The row is dated 2026, past the cut-off, which shows
         // that numbering looks at SI rows of later dates as well.
         t.Stock("01/01/2026", "A9", "1", 1, 0, "SI", "000199999999X");
       },
       "2024",
       "Atención, el comprobante de Saldo Inicial siguiente a 000199999999X no cabe en los 13 caracteres del número de "
       "comprobante!!!"},
      // The type's read refused and its box answered Anular: no purge, and no word of
      // a missing type, which is there.
      {"SI type's read refused",
       [this](Purges& t) {
         t.Ejercicio(2024);
         t.TipoSI();
         mensajes_.answers.enqueue(vb::Abort);
         // The observer sees the text of the statements on the program's connection and refuses
         // those that mention V_TA_CPTE, letting the others through. The refusal's text is what
         // the last box is expected to show.
         gDB().gCnn.SetStatementObserver([](const QString& sentencia) {
           if (!sentencia.contains(QLatin1String("V_TA_CPTE"), Qt::CaseInsensitive)) return;
           RehusarSentencia(QStringLiteral("lectura rehusada"));
         });
       },
       "2024", "lectura rehusada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share one database, so each round first removes the year, the SI type and the
    // movements of the round before.
    Sql("DELETE FROM MV_EJERCICIOS WHERE PERIODO = '2024'");
    // LTRIM also matches a code stored with leading spaces.
    Sql("DELETE FROM V_TA_CPTE WHERE LTRIM(CODIGO) = 'SI'");
    // A voucher type without receipt books still shows as one: the type goes too.
    Sql("DELETE FROM TA_COMPROBANTES WHERE LTRIM(CODIGO) = 'SI'");
    // The journal holds the demo company's lines too, so only those marked TEST are deleted there;
    // the other tables are emptied.
    for (const QString& t : kTablas) Sql("DELETE FROM " + t + (t == "MV_ASIENTOS" ? " WHERE TIPO_REG = 'TEST'" : ""));
    Movimientos();
    c.preparar(*this);
    // Counted after the case's own preparation, which may add a row, as the overflow case does
    // with its stock line.
    const auto antes = Filas();
    FrmDep f;
    Aceptar(f, c.ejercicio);
    // Removed before the checks, so that the reads below and the next round's reset run without
    // it.
    gDB().gCnn.SetStatementObserver({});
    // Drops an unused Yes, which could otherwise answer a box raised while the next round's form
    // loads.
    mensajes_.answers.clear();
    EXPECT_EQ(mensajes_.LastText(), c.texto);
    EXPECT_FALSE(Preguntado());
    EXPECT_EQ(Filas(), antes);
    // The key must not exist: a refused purge leaves no date of a last purge behind.
    EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAULTIMADEPURACION'"), "<none>");
  }
}

// The counterpart of the "no SI with stock to carry" refusal: the type is missing here too, but
// with just a journal line to purge there is no balance to open, so the purge goes through.
TEST_F(Purges, SinStockNoHaceFaltaElTipoSI) {
  Ejercicio(2024);
  Linea("15/06/2024", 901, 1, "00000001");
  FrmDep f;
  Aceptar(f, "2024");
  EXPECT_EQ(mensajes_.LastText(), kExito);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TIPO_REG = 'TEST'"), 0);
}

TEST_F(Purges, LaCajaDelEjercicioAvisaYNoRetiene) {
  Ejercicio(2024, false, true);  // CIERRE only: listed, refused by the check
  FrmDep f;
  ASSERT_EQ(f.txtFields->count(), 1);
  EXPECT_EQ(f.txtFields->itemText(0), "2024");
  struct Caso {
    QString texto, mensaje, desc;
  };
  const Caso casos[] = {
      {"2024", "El Ejercicio a depurar debe estar cerrado", "Ejercicio 2024  (Fecha Fin del Ejercicio: 31/12/2024)"},
      {"1999", "Ejercicio inexistente!!!", ""},
      {"", "Debe ingresar código de ejercicio", ""},
  };
  for (const Caso& c : casos) {
    f.txtFields->setEditText(c.texto);
    // Calls the box's check directly, the one that also fills the description label for a year
    // that exists.
    f.Campo_Valida(f.txtFields);
    EXPECT_EQ(mensajes_.LastText(), c.mensaje);
    EXPECT_EQ(mensajes_.shown.last().style, vb::Critical);
    EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador");
    // An empty desc means the label is not checked for that case, not that it must be blank.
    if (!c.desc.isEmpty()) { EXPECT_EQ(f.lblDesc->text(), c.desc); }
  }
  // A lone space counts as no year for Aceptar, whose wording differs from that of the box's own
  // check for an empty text.
  f.txtFields->setEditText(" ");
  f.CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe informar el número de ejercicio a depurar");
}

TEST_F(Purges, LaRespuestaNoNoBorra) {
  Ejercicio(2024);
  Movimientos();
  TipoSI();
  const auto antes = Filas();
  FrmDep f;
  f.txtFields->setEditText("2024");
  // Queued by hand because the Aceptar helper would put a Yes first.
  mensajes_.answers.enqueue(vb::No);
  f.CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Depuración Cancelada!!!");
  EXPECT_EQ(Filas(), antes);
}

// By keys alone: the year is picked from its list with the arrows, and Enter on a
// focused button presses it (Aceptar asks, Cancelar closes and ends the program).
TEST_F(Purges, ElEjercicioYLosBotonesSeAlcanzanConTeclas) {
  Ejercicio(2023);
  Ejercicio(2024);
  FrmDep f;
  f.show();
  // Key presses and focus need an active window.
  QApplication::setActiveWindow(&f);
  ASSERT_EQ(f.txtFields->count(), 2);
  f.txtFields->setFocus();
  QTest::keyClick(f.txtFields, Qt::Key_Down);
  QTest::keyClick(f.txtFields, Qt::Key_Return);
  // Which year the arrow lands on depends on the list's order and starting position, so either is
  // accepted and the description is checked against the one chosen.
  const QString elegido = f.txtFields->currentText();
  EXPECT_TRUE(elegido == "2023" || elegido == "2024") << elegido.toStdString();
  EXPECT_EQ(f.lblDesc->text(), QStringLiteral("Ejercicio %1  (Fecha Fin del Ejercicio: 31/12/%1)").arg(elegido));
  const struct {
    QPushButton* boton;
    bool pregunta;
    int finales;
  } casos[] = {{f.CmdAceptar, true, 0}, {f.CmdCAncelar, false, 1}};
  for (const auto& c : casos) {
    finales_ = 0;
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    // With No queued, Aceptar gets as far as its question and deletes nothing, so the form is
    // still usable for the second button.
    mensajes_.answers.enqueue(vb::No);
    c.boton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(c.boton, Qt::Key_Return);
    bool pregunto = false;
    // Looks for the question by its words, since Aceptar may show other boxes as well, such as the
    // notice of cancellation.
    for (const auto& m : mensajes_.shown) pregunto |= m.text.contains("¿Realmente desea ejecutar este proceso?");
    EXPECT_EQ(pregunto, c.pregunta) << c.boton->objectName().toStdString();
    EXPECT_EQ(finales_, c.finales) << c.boton->objectName().toStdString();
  }
  EXPECT_TRUE(f.isHidden());
}

// With no closed year the screen switches modes: the year box is disabled and a typed date becomes
// the cut-off. The test goes through invalid dates, a date inside an open year and finally a valid
// one.
TEST_F(Purges, SinEjercicioCerradoDepuraHastaUnaFecha) {
  Movimientos();
  TipoSI();
  FrmDep f;
  EXPECT_FALSE(f.PorEjercicio());
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.first().text,
            "Atención, No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración hasta una "
            "determinada fecha!!!");
  EXPECT_FALSE(f.txtFields->isEnabled());
  EXPECT_TRUE(f.txtFecha->isEnabled());
  EXPECT_EQ(f.lblDesc->text(),
            "No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración hasta una determinada fecha!!!");
  const auto antes = Filas();
  // A day that does not exist, and a plausible date followed by other characters: the whole text
  // has to be a date, not just its beginning.
  for (const char* malo : {"31/02/2020", "1/1/2025'--"}) {
    f.txtFecha->setText(malo);
    mensajes_.shown.clear();
    f.CmdAceptar->click();
    EXPECT_EQ(mensajes_.LastText(), "Debe informar una fecha válida hasta donde quiere depurar!!!");
    // The box's check refuses the same texts as Aceptar, in its own words.
    f.Campo_Valida(f.txtFecha);
    EXPECT_EQ(mensajes_.LastText(), "Debe ingresar una fecha válida!!!");
  }
  EXPECT_EQ(Filas(), antes);

  // A cut-off inside the open year would delete its live lines, opening balances
  // included: refused before the question, nothing deleted.
  f.txtFecha->setText("15/01/2025");
  mensajes_.shown.clear();
  f.CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(),
            "La fecha de depuración alcanza el ejercicio 2025, que no está cerrado (comienza el 01/01/2025): no se "
            "pueden depurar movimientos de un ejercicio abierto!!!");
  // A single box means the refusal came instead of the question, not after it.
  EXPECT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(Filas(), antes);

  f.txtFecha->setText("30/06/2024");
  mensajes_.answers.enqueue(vb::Yes);
  f.CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), kExito);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA < '20240701'"), 0);
  // Exactly 25 lines are dated up to 30/06/2024. Later lines of 2024, such as the one of 31
  // December at 18:30, stay, because the cut-off is the date typed and not the end of its year.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes["MV_ASIENTOS"] - 25);
  // Two vouchers remain, against one after a purge at 31/12/2024: the extra one is dated in the
  // second half of 2024.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_CPTE"), 2);
}

// Every purge statement reaches the engine with a year-first date, never "dd/mm/yyyy".
TEST_F(Purges, NingunaSentenciaLlevaUnaFechaDiaPrimero) {
  Ejercicio(2024);
  Movimientos();
  TipoSI();
  FrmDep f;  // its load's own statements are not the purge's
  QStringList sentencias;
  // Qt hands back the native handle inside a variant, so constData() points to a sqlite3 pointer
  // and has to be read through once more. The trace must sit on the program's own connection,
  // since SQLite traces per connection.
  sqlite3* h = *static_cast<sqlite3* const*>(gDB().gCnn.Database().driver()->handle().constData());
  // The lambda captures nothing, because SQLite takes a plain function pointer; the list reaches
  // it through the context argument.
  auto traza = [](unsigned, void* ctx, void* p, void*) -> int {
    // The expanded text has the bound parameters written in, so a date passed as a parameter is
    // seen as well as one inside the statement. SQLite returns null when it cannot build the text,
    // and what it returns must be released with sqlite3_free.
    if (char* texto = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
      static_cast<QStringList*>(ctx)->append(QString::fromUtf8(texto));
      sqlite3_free(texto);
    }
    return 0;
  };
  sqlite3_trace_v2(h, SQLITE_TRACE_STMT, traza, &sentencias);
  Aceptar(f, "2024");
  // Stops the trace while the list it writes to still exists, and before the checks run statements
  // of their own.
  sqlite3_trace_v2(h, 0, nullptr, nullptr);
  ASSERT_EQ(mensajes_.LastText(), kExito);

  // Matches 31/12/2024 or 1/1/25, but not 2024-12-31 or 20241231.
  const QRegularExpression diaPrimero(QStringLiteral(R"(\b\d{1,2}/\d{1,2}/\d{2,4}\b)"));
  for (const QString& t : kTablas) {
    // The closing word boundary keeps V_MV_CPTE from being satisfied by a delete on
    // V_MV_CPTEINSUMOS or V_MV_CPTE_OBSERV. Finding a delete for each table proves that the trace
    // caught the purge, so the date check cannot pass on an empty list.
    const QRegularExpression borra("DELETE FROM " + t + "\\b", QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(sentencias.filter(borra).isEmpty()) << t.toStdString();
  }
  EXPECT_FALSE(sentencias.filter("INSERT INTO V_MV_STOCK", Qt::CaseInsensitive).isEmpty());
  for (const QString& s : sentencias) {
    // The configuration keys hold the program's own text form of a date, in a text column.
    if (s.contains("TA_CONFIGURACION", Qt::CaseInsensitive)) continue;
    EXPECT_FALSE(diaPrimero.match(s).hasMatch()) << s.toStdString();
  }
}

// A step that fails stops the purge: that table and every later one as they were,
// the earlier ones purged, whatever the answer to the error box.
struct PasoFallido {
  QString tabla;
  // Given to the error box after the question's Yes. A Retry meets the same trigger again, so
  // another answer has to follow it.
  QList<int> respuestas;
};

// Runs the stopped-purge test once per row of the table below, with the helpers of Purges at hand.
class PurgeDetenida : public Purges, public ::testing::WithParamInterface<PasoFallido> {};

TEST_P(PurgeDetenida, DejaLaTablaYLasSiguientesComoEstaban) {
  const PasoFallido& c = GetParam();
  Ejercicio(2024);
  Movimientos();
  TipoSI();
  const long posterior = DiarioPosterior();
  const auto antes = Filas();
  RechazarBorrado(c.tabla);
  FrmDep f;
  Aceptar(f, "2024", c.respuestas);

  EXPECT_EQ(mensajes_.LastText(), "Atención, la depuración se detuvo en la tabla " + c.tabla +
                                      ", que quedó como estaba. Los pasos siguientes no se ejecutaron!!!");
  EXPECT_EQ(mensajes_.shown.last().style, vb::Critical);
  for (const auto& m : mensajes_.shown) EXPECT_NE(m.text, kExito);
  const auto despues = Filas();
  const auto purgadas = Restantes(posterior);
  // kTablas lists the tables in the order the purge visits them, so the failing table's index
  // divides those already purged from those untouched.
  const int detenida = kTablas.indexOf(c.tabla);
  for (int i = 0; i < kTablas.size(); ++i) {
    const QString& t = kTablas[i];
    // With V_MV_STOCK refused, the tables before it hold the counts of Restantes(), while it and
    // those after it hold the counts of antes.
    EXPECT_EQ(despues[t], i < detenida ? purgadas[t] : antes[t]) << t.toStdString();
  }
  // The two opening rows exist only once the stock step has finished. If that step itself fails,
  // the rows it inserted go back with it; if the purge stops earlier, they were not created.
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'SI'"), detenida > kTablas.indexOf("V_MV_STOCK") ? 2 : 0);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  EXPECT_FALSE(Transaccion::Activa(gDB().gCnn));
  // The operating window is back, whatever happened.
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERDESDE'"), "01/01/2025");
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"), "31/12/2025");
}

// Goes through the tables with Abort, Retry and Ignore as answers, since none of them may let the
// purge carry on. The table's name becomes the test's suffix, which GoogleTest requires to be
// unique, so a table can appear in one row only.
INSTANTIATE_TEST_SUITE_P(
    Tablas, PurgeDetenida,
    ::testing::Values(PasoFallido{"MV_APLICACION", {vb::Ignore}}, PasoFallido{"MV_ASIENTOS", {vb::Abort}},
                      PasoFallido{"V_MV_STOCK", {vb::Retry, vb::Abort}}, PasoFallido{"V_MV_CPTEINSUMOS", {vb::Ignore}},
                      PasoFallido{"V_MV_CPTE_OBSERV", {vb::Abort}}, PasoFallido{"V_MV_CPTETAREAS", {vb::Ignore}},
                      PasoFallido{"V_MV_CPTEDOC", {vb::Abort}}, PasoFallido{"V_MV_CPTE", {vb::Abort}},
                      PasoFallido{"C_MV_CPTEINSUMOS", {vb::Ignore}}, PasoFallido{"C_MV_CPTE_OBSERV", {vb::Abort}},
                      PasoFallido{"C_MV_CPTETAREAS", {vb::Abort}}, PasoFallido{"C_MV_CPTE", {vb::Retry, vb::Ignore}}),
    [](const auto& info) { return info.param.tabla.toStdString(); });

TEST_F(Purges, ElDiarioQueFallaVuelveAtrasConSuCaja) {
  Movimientos();
  // Refuses a single line while the others could be deleted, so a step undone only in part would
  // show as a lower count.
  RechazarBorrado("MV_ASIENTOS", "OLD.NUMERO = '00000990'");
  const long antes = Contar("SELECT COUNT(*) FROM MV_ASIENTOS");
  mensajes_.answers.enqueue(vb::Ignore);
  // Returns false even though the box was answered Ignore: ignoring the error does not turn the
  // step into a success.
  EXPECT_FALSE(Depuracion::DepuraAsientos(kCorte));
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.last().text, "Se ha producido el siguiente error:bloqueado");
  EXPECT_EQ(mensajes_.shown.last().style, vb::AbortRetryIgnore | vb::Critical);
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes);
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"), "31/12/2025");
  // The date of the purge must not be recorded when the journal step failed.
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAULTIMADEPURACION'"), "<none>");
}

TEST_F(Purges, StockQueFallaNoDejaSaldosNiBorra) {
  TipoSI();
  Stock("10/05/2024", "A1", "1", 10);
  Stock("10/05/2024", "A2", "1", 5);
  // Blocks the insertion of the opening row rather than a delete, and for A2 alone, so an opening
  // row already written for A1 would be seen if it were left behind.
  Disparador("CREATE TRIGGER NO_SI BEFORE INSERT ON V_MV_STOCK WHEN NEW.IDARTICULO = 'A2' AND NEW.TC = 'SI' "
             "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  EXPECT_FALSE(Depuracion::DepuraStock(kCorte));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'SI'"), 0);
}

// Another workstation holding the write lock: each purge step says the database
// is busy, never shows its error box; Cancel leaves every table as it was, and
// Retry, once the other workstation is done, purges.
TEST_F(Purges, OtroPuestoConLaBaseTomadaDaLaCajaDeOcupada) {
  TipoSI();
  Movimientos();
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
  const struct {
    const char* tabla;
    std::function<bool()> correr;
  } casos[] = {
      {"MV_APLICACION",
       [] {
         // The routine's name serves twice: to look up its table's entry and as the name handed to
         // DepurarPorLotes.
         const QString rutina = QStringLiteral("DepuraAplicaciones");
         return Depuracion::DepurarPorLotes(rutina, *Depuracion::Tabla(rutina), kCorte);
       }},
      {"MV_ASIENTOS", [] { return Depuracion::DepuraAsientos(kCorte); }},
      {"V_MV_STOCK", [] { return Depuracion::DepuraStock(kCorte); }},
      {"V_MV_CPTE",
       [] {
         const QString rutina = QStringLiteral("DepuraVCpte");
         return Depuracion::DepurarPorLotes(rutina, *Depuracion::Tabla(rutina), kCorte);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabla);
    const QString tabla = QString::fromLatin1(c.tabla);
    const auto antes = Filas();
    // Takes the write lock as soon as it is built, so the counts are read first and the step below
    // finds the database busy.
    OtroPuesto otro(gDB().gCnn.ConnectionString());
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    mensajes_.answers.enqueue(vb::Cancel);
    EXPECT_FALSE(c.correr());
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, BaseOcupada::Texto());
    EXPECT_EQ(mensajes_.shown[0].title, "Base de datos ocupada");
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

    OcupadaHastaQueTermine m;
    // Runs before the box is answered: the other workstation lets go at that moment, so the Retry
    // finds the database free.
    m.antes = [&] { otro.Terminar(); };
    SetMessageService(&m);
    EXPECT_TRUE(c.correr());
    // The service points at a local object, so the fixture's own is put back before that object
    // goes out of scope.
    SetMessageService(&mensajes_);
    EXPECT_EQ(m.CajasOcupada(), 1);
    EXPECT_EQ(m.shown.size(), 1);
    // Fewer rows rather than none: those past the cut-off stay, and the stock step adds opening
    // rows of its own.
    EXPECT_LT(Contar("SELECT COUNT(*) FROM " + tabla), antes[tabla]);
  }
}

// An annulled movement carries no balance. With nothing else to purge, the step succeeds without
// the SI type, shows no box, writes no opening row and leaves the annulled one where it is.
TEST_F(Purges, StockSoloAnuladoNoNecesitaNadaNiBorra) {
  Stock("10/05/2024", "A1", "1", 10, 1);
  EXPECT_TRUE(Depuracion::DepuraStock(kCorte));
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK"), 1);
}

// Quantities of more places than an amount's four: each article's opening row holds
// the sum of its movements as a server sums its FLOAT column, nothing rounded away,
// in both quantities.
TEST_F(Purges, ElSaldoInicialDeStockEsLaSumaDeSusCantidadesConTodosSusDecimales) {
  TipoSI();
  struct Caso {
    const char* articulo;
    QList<double> cantidades;
    double saldo;
  };
  // Rounding to four places would show at once: A1 would give 1.0000 instead of 0.999999, and A2
  // 3.2346 instead of 3.23457.
  const QList<Caso> casos{{"A1", {0.333333, 0.333333, 0.333333}, 0.999999},
                          {"A2", {1.23456, 2.00001}, 3.23457},
                          {"A3", {1050.123456, -0.000123}, 1050.123333}};
  for (const Caso& c : casos)
    for (double q : c.cantidades) {
      Stock("10/05/2024", QLatin1String(c.articulo), "1", q);
      // Gives the second quantity the same value as the first, so one expected sum serves both
      // columns. No opening row exists yet for it to touch.
      gDB().gCnn.Execute(QStringLiteral("UPDATE V_MV_STOCK SET CANTIDADUD = CANTIDAD"));
    }
  ASSERT_TRUE(Depuracion::DepuraStock(kCorte));
  for (const Caso& c : casos) {
    double servidor = 0;
    for (double q : c.cantidades) servidor += q;
    ado::Recordset rs = gDB().gCnn.Execute(
        QStringLiteral("SELECT CANTIDAD, CANTIDADUD FROM V_MV_STOCK WHERE TC = 'SI' AND IDARTICULO = ?"),
        {Variant(QString::fromLatin1(c.articulo))});
    ASSERT_FALSE(rs.Eof()) << c.articulo;
    for (const char* columna : {"CANTIDAD", "CANTIDADUD"}) {
      const double saldo = rs.Value(QLatin1String(columna)).ToDouble();
      // Exact equality is meant: the expected value is summed in doubles, in the order of
      // insertion, so any rounding on the way to the opening row would differ. The looser check
      // that follows ties that sum to the figure written in the table.
      EXPECT_EQ(saldo, servidor) << c.articulo << ' ' << columna;
      EXPECT_NEAR(saldo, c.saldo, 1e-9) << c.articulo << ' ' << columna;
    }
  }
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC <> 'SI'"), 0);
}

// The number is four leading digits, eight that count and a final letter that is kept.
// 000300000099B splits into 0003, 00000099 and B and becomes 000300000100B. An empty text starts
// the series; a full counter gives an empty text instead of carrying into the first four digits,
// and the screen turns that into its overflow message.
TEST(PurgesComprobante, SiguienteNumeroDeSaldoInicial) {
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI(""), "000100000001X");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000100000001X"), "000100000002X");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000300000099B"), "000300000100B");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000199999998X"), "000199999999X");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000199999999X"), "");
}

// ---------------------------------------------------------------- received batches

class Recepciones : public Purges {
 protected:
  // anulada may be null, false or true. The list shows null as NO, the same as false.
  void Lote(int id, const Variant& anulada) {
    Sql("INSERT INTO TESTIGO_RECEPCION (ID, Fecha_Hora, Usuario, Archivo, Registros_Leidos, Registros_Ignorados, "
        "Total_Lineas, ANULADA) VALUES (?, '01/02/2025 10:00:00', 'ADMIN', 'a.txt', 3, 0, 3, ?)",
        {id, anulada});
  }
  QTreeWidgetItem* Elegir(FrmTransmisiones& f, int fila) {
    QTreeWidgetItem* i = f.ListView1->topLevelItem(fila);
    f.ListView1->setCurrentItem(i);
    // Selecting a row from code raises no click, so the click handler is called by hand to leave
    // the button as a user's click would.
    f.ListView1_ItemClick(i);
    return i;
  }
};

TEST_F(Recepciones, ListaVaciaPideElegir) {
  FrmTransmisiones f;
  EXPECT_EQ(f.ListView1->columnCount(), 8);
  EXPECT_EQ(f.ListView1->headerItem()->text(7), "ANULADA");
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
  // With nothing chosen the button stays enabled and answers with a message, rather than being
  // greyed out.
  EXPECT_TRUE(f.CmdAnular->isEnabled());
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe seleccionar la Recepción a anular");
}

TEST_F(Recepciones, AnulaUnLoteYLoMarca) {
  // A batch number past 16 bits.
  Lote(40000, Variant());
  Lote(40001, Variant(true));
  Linea("03/02/2025", 801, 1, "00000123", 40000);
  Linea("03/02/2025", 801, 2, "00000124", 40000);
  // A line of the other batch, which has to outlive the annulment of 40000.
  Linea("03/02/2025", 802, 1, "00000125", 40001);
  FrmTransmisiones f;
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
  EXPECT_EQ(f.ListView1->topLevelItem(1)->text(7), "SI");
  Elegir(f, 1);
  EXPECT_FALSE(f.CmdAnular->isEnabled());
  Elegir(f, 0);
  EXPECT_TRUE(f.CmdAnular->isEnabled());

  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::No);
  f.CmdAnular->click();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 40000"), 2);

  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 40000"), 0) << Textos().join("|").toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 40001"), 1);
  // The open list shows the new mark without the form being built again.
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "SI");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // Once more: its lines are gone.
  Elegir(f, 0);
  // Choosing an annulled batch disables the button; enabling it by hand is how the test gets to
  // the check for a batch without lines.
  f.CmdAnular->setEnabled(true);
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(), "La Recepción seleccionada no tiene registros");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador!!!");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Recepciones, UnaLineaResumidaImpideAnularYVuelveTodoAtras) {
  Lote(9, Variant(false));
  Linea("03/02/2025", 801, 1, "00000123", 9);
  // The second line already belongs to summary entry 45, the number the message must quote. The
  // first line is free, yet it must stay too: a batch is annulled whole or not at all.
  Linea("03/02/2025", 801, 2, "00000124", 9, 45);
  FrmTransmisiones f;
  Elegir(f, 0);
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(),
            "No se puede Anular esta Recepción ya se ha realizado el asiento resumen correspondiente de los mismos "
            "(Asiento Resumen 45)");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 9"), 2);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Recepciones, AnularSigueALaLineaElegidaConLasFlechas) {
  Lote(7, Variant(true));
  Lote(8, Variant());
  Lote(9, Variant(true));
  FrmTransmisiones f;
  f.ListView1->setFocus();
  f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
  // Only the current row was set, with no click handler called, so the button has to follow the
  // change of row itself.
  EXPECT_FALSE(f.CmdAnular->isEnabled());
  const struct {
    Qt::Key tecla;
    bool habilitado;
  } pasos[] = {{Qt::Key_Down, true}, {Qt::Key_Down, false}, {Qt::Key_Up, true}, {Qt::Key_Home, false},
               {Qt::Key_End, false}, {Qt::Key_PageUp, false}};
  for (const auto& paso : pasos) {
    QTest::keyClick(f.ListView1, paso.tecla);
    EXPECT_EQ(f.CmdAnular->isEnabled(), paso.habilitado) << f.ListView1->currentItem()->text(0).toStdString();
  }
}

TEST_F(Recepciones, UnaAnulacionTerminadaLoDiceYElBotonSigueAlLote) {
  Lote(7, Variant());
  Linea("03/02/2025", 801, 1, "00000123", 7);
  FrmTransmisiones f;
  Elegir(f, 0);
  mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(), "La Recepción 7 quedó anulada.");
  EXPECT_EQ(mensajes_.shown.last().style, vb::Information);
  // The annulled batch must still be the current row afterwards, and the pointer is checked before
  // its text is read.
  ASSERT_NE(f.ListView1->currentItem(), nullptr);
  EXPECT_EQ(f.ListView1->currentItem()->text(0), "7");
  EXPECT_FALSE(f.CmdAnular->isEnabled());  // annulled: Alt+A cannot try it again
}

TEST_F(Recepciones, EscapeYEnterSobreCerrarCierran) {
  for (int modo = 0; modo < 2; ++modo) {
    finales_ = 0;
    FrmTransmisiones f;
    f.show();
    // The first round presses Escape from the list, the second Enter on the close button; both
    // must hide the form and end the program once.
    if (modo == 0) {
      f.ListView1->setFocus();
      QTest::keyClick(f.ListView1, Qt::Key_Escape);
    } else {
      f.CmdCerrar->setFocus();
      QTest::keyClick(f.CmdCerrar, Qt::Key_Return);
    }
    EXPECT_EQ(finales_, 1) << modo;
    EXPECT_TRUE(f.isHidden()) << modo;
  }
}

TEST_F(Recepciones, UnLoteSinSuFilaDeControlNoSeAnula) {
  Linea("03/02/2025", 801, 1, "00000123", 77);
  Linea("03/02/2025", 801, 2, "00000124", 77);
  FrmTransmisiones f;
  // Called directly because a batch without its control row does not appear in the list and cannot
  // be chosen there. With no row to mark as annulled, its lines must not be deleted.
  EXPECT_FALSE(f.Anular_Transmision(77));
  EXPECT_EQ(mensajes_.LastText(),
            "La Recepción 77 no figura en el registro de recepciones: no se puede anular!!!");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 77"), 2);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

// A line refused half way leaves every line and the mark as they were, whatever
// the answer to the error box.
TEST_F(Recepciones, UnaLineaRechazadaDejaElLoteEntero) {
  Lote(9, Variant(false));
  Lote(10, Variant(false));
  for (int s = 1; s <= 3; ++s) Linea("03/02/2025", 801, s, "00000123", 9);
  Linea("03/02/2025", 802, 1, "00000200", 10);
  // The second of three lines is refused, so the first may already be gone by then and has to come
  // back.
  RechazarBorrado("MV_ASIENTOS", "OLD.NRO_TRANSMISION = 9 AND OLD.SECUENCIA = 2");
  // Ignore must not skip the refused line and go on, and each Retry runs into the same trigger, so
  // the third round sees three error boxes.
  const QList<QList<int>> respuestas{{vb::Abort}, {vb::Ignore}, {vb::Retry, vb::Retry, vb::Abort}};
  for (const auto& r : respuestas) {
    SCOPED_TRACE(r.first());
    FrmTransmisiones f;
    Elegir(f, 0);
    mensajes_.shown.clear();
    mensajes_.answers.clear();
    mensajes_.answers.enqueue(vb::Yes);
    for (int a : r) mensajes_.answers.enqueue(a);
    f.CmdAnular->click();
    EXPECT_EQ(mensajes_.LastText(), Transaccion::TextoNadaGrabado());
    EXPECT_EQ(mensajes_.shown.size(), r.size() + 2);  // question, error boxes, notice
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 9"), 3);
    EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  }
  // The other batch is untouched and can be annulled.
  FrmTransmisiones f;
  // The trigger names batch 9, so this one shows that the earlier failures left nothing open that
  // would hold up another batch.
  EXPECT_TRUE(f.Anular_Transmision(10));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 10"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = 10 AND ANULADA <> 0"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = 9 AND ANULADA <> 0"), 0);
}

// A line the batch brought without fiscal year or account is still one of its
// lines: the batch goes whole, and a line of another batch that shares the rest of
// its identity stays.
TEST_F(Recepciones, UnaLineaSinPeriodoOCuentaSeAnulaConSuLote) {
  const QStringList columnas{"PERIODO", "CUENTA"};
  for (const QString& columna : columnas) {
    SCOPED_TRACE(columna.toStdString());
    Sql("DELETE FROM MV_ASIENTOS WHERE NRO_TRANSMISION IN (9, 10)");
    Sql("DELETE FROM TESTIGO_RECEPCION");
    Lote(9, Variant(false));
    for (int s = 1; s <= 3; ++s) Linea("03/02/2025", 801, s, "00000123", 9);
    // Shares the entry, sequence and number of batch 9's second line, so the batch number is what
    // tells the two apart.
    Linea("03/02/2025", 801, 2, "00000123", 10);
    // Blanks the column in both lines of sequence 2. In SQL a comparison with NULL is not true, so
    // a delete that looked the line up by equality on this column would miss it.
    Sql("UPDATE MV_ASIENTOS SET " + columna + " = NULL WHERE SECUENCIA = 2");
    FrmTransmisiones f;
    mensajes_.shown.clear();
    EXPECT_TRUE(f.Anular_Transmision(9)) << Textos().join("|").toStdString();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 9"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 10"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = 9 AND ANULADA <> 0"), 1);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  }
}

TEST_F(Recepciones, ElLanzadorAbreLaDepuracion) {
  // Installs the screen's opener first; the launcher call that follows relies on it.
  FrmDep::Instalar();
  gContable().Depuraciones();
  bool abierta = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmDep" && w->isVisible()) {
      abierta = true;
      w->hide();
      // Deletion is deferred to the event loop, and the loop walks its own copy of the widget
      // list, so closing the form here does not disturb it.
      w->deleteLater();
    }
  EXPECT_TRUE(abierta);
}

}  // namespace
