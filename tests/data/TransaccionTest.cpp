// Test kind: database
// The transaction guard: a save stands whole or not at all, whatever the answer to
// the error box, and nested guards on one connection make one transaction.
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "support/PiezasCodigo.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

class TransaccionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageService(&mensajes);
    cn().Execute(QStringLiteral("CREATE TABLE T_GUARDA (N INT)"));
    // The third insert is refused while the flag row says so, as a server refuses
    // a statement half way through a save.
    cn().Execute(QStringLiteral("CREATE TABLE T_FALLA (ACTIVA INT)"));
    cn().Execute(QStringLiteral("INSERT INTO T_FALLA VALUES (1)"));
    base.Db().exec(QStringLiteral(
        "CREATE TRIGGER T_GUARDA_FALLA BEFORE INSERT ON T_GUARDA WHEN NEW.N = 3 AND "
        "(SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
  }

 public:
  ado::Connection& cn() { return base.Cn(); }
  long Filas() {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM T_GUARDA"), &cn());
    return static_cast<long>(rs(0).Value().ToLong());
  }
  // Five inserts as one save; returns whether it was committed.
  bool Grabar() {
    Procedimiento p(QStringLiteral("Grabar"));
    Transaccion t(cn());
    for (int n = 1; n <= 5; ++n)
      if (!t.Paso(p, [&] {
            cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (%1)").arg(n));
            if (n == 3) cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
          }))
        break;
    return t.Confirmar();
  }

 protected:
  TempDatabase base;
  ScriptedMessageService mensajes;
};

TEST_F(TransaccionTest, CadaRespuestaAUnaSentenciaFallidaDejaNadaOUnaGrabacionEntera) {
  struct Caso {
    int respuesta;
    bool grabado;
    long filas;
    int cajas;
  };
  const Caso casos[] = {
      {vb::Abort, false, 0, 1},
      {vb::Ignore, false, 0, 1},  // Ignore cannot go on inside a save
      {vb::Retry, true, 5, 1},    // the retried statement finds the refusal lifted
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    cn().Execute(QStringLiteral("DELETE FROM T_GUARDA"));
    cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 1"));
    mensajes.shown.clear();
    mensajes.answers.clear();
    mensajes.answers.enqueue(c.respuesta);
    if (c.respuesta == vb::Retry) {
      // Lift the refusal from the error box itself, as the user fixing the cause.
      struct Levanta : MessageService {
        TransaccionTest* t;
        int Mostrar(const CajaMensaje&) override {
          t->cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
          return vb::Retry;
        }
        QString Pedir(const CajaEntrada&) override { return {}; }
      } levanta;
      levanta.t = this;
      SetMessageService(&levanta);
      EXPECT_EQ(Grabar(), c.grabado);
      SetMessageService(&mensajes);
    } else {
      EXPECT_EQ(Grabar(), c.grabado);
      EXPECT_EQ(mensajes.shown.size(), c.cajas);
    }
    EXPECT_EQ(Filas(), c.filas);
    EXPECT_EQ(cn().TransactionLevel(), 0);
    EXPECT_FALSE(Transaccion::Activa(cn()));
  }
}

TEST_F(TransaccionTest, GuardasAnidadasHacenUnaTransaccionYUnaFallaInternaHaceFallarElTodo) {
  cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
  {
    Transaccion exterior(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (10)"));
    {
      Transaccion interior(cn());
      EXPECT_TRUE(Transaccion::Activa(cn()));
      cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (11)"));
      EXPECT_TRUE(interior.Confirmar());  // nothing is committed yet
    }
    EXPECT_EQ(cn().TransactionLevel(), 1);
    {
      Transaccion interior(cn());
      // leaves without confirming, as an exception would
    }
    EXPECT_TRUE(exterior.Fallida());
    EXPECT_FALSE(exterior.Confirmar());
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(cn().TransactionLevel(), 0);
}

TEST_F(TransaccionTest, UnaGuardaSinConfirmarDeshace) {
  cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0"));
  {
    Transaccion t(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (1)"));
  }
  EXPECT_EQ(Filas(), 0);
  {
    Transaccion t(cn());
    cn().Execute(QStringLiteral("INSERT INTO T_GUARDA VALUES (1)"));
    t.Fallar();
    EXPECT_FALSE(t.Confirmar());
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(cn().TransactionLevel(), 0);
}


// What in a file's text opens a transaction another way than Transaccion::Abrir:
// a guard made directly, the connection layer's guard, a BeginTrans, or a
// statement text that begins one. Comments are left out.
QStringList OtrasAperturas(const QString& texto) {
  static const QList<std::pair<const char*, QRegularExpression>> formas{
      {"guarda directa", QRegularExpression(QStringLiteral(
                             "make_unique<\\s*Transaccion\\s*>|optional<\\s*Transaccion\\s*>|\\bnew\\s+Transaccion\\b|"
                             "\\bTransaccion\\s+\\w+\\s*[({]|\\bTransaccion\\s*[({]\\s*\\w"))},
      {"guarda de la conexion", QRegularExpression(QStringLiteral("\\bado::Transaction\\b|\\bInTransaction\\s*\\("))},
      {"BeginTrans", QRegularExpression(QStringLiteral("\\bBeginTrans\\s*\\("))},
      {"sentencia", QRegularExpression(QStringLiteral("\"[^\"\\n]*\\b(BEGIN|SET)\\s+(TRAN|TRANSACTION|IMMEDIATE|DEFERRED|"
                                                      "EXCLUSIVE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption)},
  };
  const QString codigo = SinComentarios(texto);
  QStringList halladas;
  for (const auto& [nombre, forma] : formas)
    if (forma.match(codigo).hasMatch()) halladas << QString::fromLatin1(nombre);
  return halladas;
}

TEST(TransaccionUnica, LaBusquedaReconoceCadaOtraFormaDeAbrir) {
  const struct {
    const char* texto;
    bool otra;
  } casos[] = {
      {"const auto t = Transaccion::Abrir(cn, p);", false},
      {"t_ = Transaccion::Abrir(cn_);", false},
      {"bool Escribir(Transaccion& t, Procedimiento& p);", false},
      {"// a guard made as Transaccion t(cn) would wait without the busy box", false},
      {"Transaccion t(cn);", true},
      {"Transaccion t{cn};", true},
      {"t = std::make_unique<Transaccion>(gDB().gCnn);", true},
      {"std::optional<Transaccion> t;", true},
      {"ado::Transaction t(cn);", true},
      {"ado::InTransaction(cn, [&] { });", true},
      {"cn.BeginTrans();", true},
      {"cn.Execute(QStringLiteral(\"BEGIN TRANSACTION\"));", true},
      {"cn.Execute(QStringLiteral(\"begin immediate\"));", true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(!OtrasAperturas(QString::fromLatin1(c.texto)).isEmpty(), c.otra) << c.texto;
}

// Every transaction the program opens goes through Transaccion::Abrir, the
// busy-aware path: another workstation holding the database is told by its box
// and may be waited for. Only the guard itself, the connection layer under it,
// and the few places listed with their reason, open one otherwise.
TEST(TransaccionUnica, CadaTransaccionSeAbrePorLaViaQueConoceLaBaseOcupada) {
  const QMap<QString, QString> permitidos{
      {QStringLiteral("data/Transaccion.h"), QStringLiteral("the guard itself")},
      {QStringLiteral("data/Transaccion.cpp"), QStringLiteral("the guard itself")},
      {QStringLiteral("data/DB_DllRuta.cpp"),
       QStringLiteral("runs an Oracle batch's SET TRANSACTION by opening its guard through Abrir")},
      {QStringLiteral("data/DialectoOracle.cpp"),
       QStringLiteral("only rewrites a batch's BEGIN TRANSACTION text into Oracle's SET TRANSACTION; opens nothing")},
      {QStringLiteral("app/KTStuffContableLotes.cpp"),
       QStringLiteral("writes a failed batch's BEGIN TRANSACTION layout into its AUX_ERR record; opens its transaction "
                      "through Abrir")},
  };
  // Files that name the words without opening anything need not call Abrir themselves.
  const auto soloTexto = [](const QString& ruta) {
    return ruta.startsWith(QLatin1String("data/Transaccion.")) || ruta == QLatin1String("data/DialectoOracle.cpp");
  };
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  ASSERT_TRUE(src.exists());
  QStringList fuera;
  int leidos = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    if (ruta.startsWith(QLatin1String("platform/ado/"))) continue;
    QFile f(it.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    ++leidos;
    const QStringList halladas = OtrasAperturas(texto);
    if (halladas.isEmpty()) continue;
    if (permitidos.contains(ruta) && (soloTexto(ruta) || texto.contains(QLatin1String("Transaccion::Abrir("))))
      continue;
    fuera << ruta + QStringLiteral(" (") + halladas.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  EXPECT_GT(leidos, 100);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// Whether a file's code writes rows: a statement text that begins INSERT, UPDATE or
// DELETE, a batch, the data object's statement runners, or an editable recordset's
// AddNew, Update or Delete.
bool Escribe(const QString& texto) {
  static const QRegularExpression sentencia(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QStringList ejecutores{QStringLiteral("ExecuteBatch"), QStringLiteral("EjecutaConsultaSQL"),
                                      QStringLiteral("EjecutaConsultaRSQL"), QStringLiteral("EjecutarSQL")};
  static const QStringList filas{QStringLiteral("AddNew"), QStringLiteral("Update"), QStringLiteral("Delete")};
  const QList<Pieza> p = Piezas(texto);
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (p[i].tipo == Pieza::Texto && sentencia.match(p[i].texto).hasMatch()) return true;
    if (p[i].tipo != Pieza::Nombre || !Es(p, i + 1, "(")) continue;
    const QString nombre = p[i].texto.section(QStringLiteral("::"), -1);
    if (ejecutores.contains(nombre)) return true;
    if ((Es(p, i - 1, ".") || Es(p, i - 1, "->")) && filas.contains(nombre) && Es(p, i + 2, ")")) return true;
  }
  return false;
}

TEST(EscrituraOcupada, LaBusquedaReconoceCadaFormaDeEscribir) {
  const struct {
    const char* texto;
    bool escribe;
  } casos[] = {
      {"cn.Execute(QStringLiteral(\"UPDATE [MA_VELMAR] SET MODIFICADO = 0\"));", true},
      {"gDB().gCnn.Execute(QStringLiteral(\"INSERT INTO V_MV_FALTANTES (A) VALUES (?)\"), v);", true},
      {"ado::Command c(cn, QStringLiteral(\" delete from T\"));", true},
      {"cn.ExecuteBatch(sql, filas);", true},
      {"db.EjecutaConsultaSQL(sql);", true},
      {"rs.Update();", true},
      {"rs_->AddNew();", true},
      {"rs.Open(QStringLiteral(\"SELECT * FROM T WHERE UPDATED = 1\"), &cn);", false},
      {"ListView1->update();", false},
      {"// cn.Execute(\"DELETE FROM T\") would wait without the busy box", false},
  };
  for (const auto& c : casos) EXPECT_EQ(Escribe(QString::fromLatin1(c.texto)), c.escribe) << c.texto;
}

// Every file that writes rows does it through the busy-aware path: it opens its save
// with Transaccion::Abrir or Escribir, or takes a step of its caller's (a file that
// names Transaccion). The few that write without naming it are listed with their
// reason; a new one fails here until it takes the path (or joins the list with its
// reason). A file is judged whole: the path is the one its writes must take, not
// proof that each one does.
TEST(EscrituraOcupada, CadaArchivoQueEscribeLoHacePorLaViaQueConoceLaBaseOcupada) {
  const QMap<QString, QString> permitidos{
      {QStringLiteral("purges/AlmacenDepuraciones.cpp"),
       QStringLiteral("the purge's and annulment's statements, run as steps of the screen's save")},
      {QStringLiteral("app/LBM_Common.cpp"),
       QStringLiteral("a failed batch's record in AUX_ERR, written while that failure is being told")},
      {QStringLiteral("app/KTStuffContableRegistroAccesos.cpp"),
       QStringLiteral("the access log, silent in every failure by design")},
      {QStringLiteral("interfaces/asistente/AlmacenInterfaz.cpp"),
       QStringLiteral("the wizard's statements, run as steps of its screen's save")},
      {QStringLiteral("chartside/AlmacenTablasPlan.cpp"),
       QStringLiteral("the side tables' statements, run on the connection each screen's save hands over")},
      {QStringLiteral("auxledgers/CorridaAuxiliar.cpp"),
       QStringLiteral("a work table's run mark, written inside the run's own transaction")},
      {QStringLiteral("auxledgers/MayoresAuxiliaresMayorLineas.cpp"),
       QStringLiteral("the ledger's period lines, kept in a temporary table inside the run's own transaction")},
  };
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  ASSERT_TRUE(src.exists());
  QStringList fuera;
  QStringList sobran;
  int escriben = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    // The connection layer and the data object are the path itself.
    if (ruta.startsWith(QLatin1String("platform/ado/")) || ruta.startsWith(QLatin1String("data/"))) continue;
    QFile f(it.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    if (!Escribe(texto)) {
      if (permitidos.contains(ruta)) sobran << ruta;
      continue;
    }
    ++escriben;
    if (SinComentarios(texto).contains(QLatin1String("Transaccion"))) continue;
    if (!permitidos.contains(ruta))
      fuera << QStringLiteral("src/%1 writes rows but never names Transaccion: open its save with "
                              "Transaccion::Abrir(cn, p) (a write that stands alone with Transaccion::Escribir), or take "
                              "the caller's Transaccion as a parameter and run each statement as its step (t.Paso); a "
                              "file whose statements only ever run inside its caller's save may instead join "
                              "`permitidos` of this test with that reason")
                   .arg(ruta);
  }
  EXPECT_GT(escriben, 20);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
  // A listed file that no longer writes leaves the list.
  for (QString& r : sobran) r = QStringLiteral("src/%1 no longer writes rows: take it out of `permitidos`").arg(r);
  EXPECT_TRUE(sobran.isEmpty()) << sobran.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
