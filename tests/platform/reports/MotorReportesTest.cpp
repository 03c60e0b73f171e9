// Test kind: screen
// The report runner: what the started report program receives, and that the password
// never reaches its command line.
#include "platform/reports/MotorReportes.h"
#include "platform/util/Mensajes.h"
#include "platform/util/VbError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Runs MotorReportes against a throwaway shell script and checks what reaches it by argument,
// environment variable and working folder. Each test sets its program by call or variable, calls
// ImprimirReporte, then reads back the files the script wrote, or looks at the scripted message
// service when a message is expected. The started script runs on its own, so Leer has to wait for
// those files before comparing. The fixture clears both environment variables before a test so the
// developer's own settings cannot change the result. The last test needs no program: it checks how
// the password is cut out of connection strings.
class Motor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previo = qgetenv("VELMAR_REPORT_RUNNER");
    qunsetenv("VELMAR_REPORT_RUNNER");
    qunsetenv("VELMAR_REPORT_PWD_ON_COMMAND_LINE");
    SetMessageService(&mensajes);
  }
  void TearDown() override {
    if (!previo.isEmpty()) qputenv("VELMAR_REPORT_RUNNER", previo);
  }

  // A report program that writes, one item a line, its arguments to args.txt, and its
  // password and connection variables and its folder to env.txt; each file is
  // written aside and renamed, so a file that exists is complete.
  QString Programa() {
    const QString ruta = dir.filePath(QStringLiteral("runner.sh"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script finds its folder from $0, so the files land in the temporary folder whatever
    // working folder it is given. Quoting "$@" keeps an argument with spaces on one line. env.txt
    // is renamed before args.txt, so a test that has read args.txt finds env.txt already there.
    f.write("#!/bin/sh\n"
            "out=\"$(dirname \"$0\")\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out/args.tmp\"\n"
            "{ printf '%s\\n' \"PWD_VAR=$VELMAR_REPORT_PWD\"; "
            "printf '%s\\n' \"CONN_VAR=$VELMAR_REPORT_CONNECTION\"; "
            "printf '%s\\n' \"DIR=$(pwd)\"; } > \"$out/env.tmp\"\n"
            "mv \"$out/env.tmp\" \"$out/env.txt\"\n"
            "mv \"$out/args.tmp\" \"$out/args.txt\"\n");
    // Closed before it is run: the text must be flushed, and Linux refuses to execute a file still
    // open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
  }

  QStringList Leer(const QString& nombre) {
    const QString ruta = dir.filePath(nombre);
    // Waits up to 20 seconds with events running. On a timeout the marker comes back as the only
    // line, so the caller's comparison fails and shows why.
    if (!QTest::qWaitFor([&] { return QFile::exists(ruta); }, 20000)) return {QStringLiteral("<no llegó>")};
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Each line ends in a newline, so the split leaves one empty piece at the end. Only that one
    // goes: "a\n\n" gives "a" and an empty argument, which is kept.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
  }

  QTemporaryDir dir;
  QByteArray previo;
  ScriptedMessageService mensajes;
};

// The password here is s3cr;eto with its semicolon unquoted, so cutting at the first ";" would
// leave "eto" behind.
const QString kDsn = QStringLiteral("DSN=Contable; UID=sa; PWD=s3cr;eto");

TEST_F(Motor, ElProgramaRecibeElReporteSinLaClaveEnLaLineaDeComandos) {
  MotorReportes::SetPrograma(Programa());
  MotorReportes::SetRutaAplicacion(dir.path());
  MotorReportes::ImprimirReporte(QStringLiteral("rp_kt070"), {QStringLiteral("+{MA_CUENTAS.CODIGO}")},
                                 QStringLiteral("{MA_CUENTAS.CODIGO} >= '1'"),
                                 QStringLiteral("DSN=Contable; UID=sa; PWD={s3cr;eto}"),
                                 QStringLiteral("empresa='Demo S.A.'"));
  const QStringList args = Leer(QStringLiteral("args.txt"));
  // The whole list is compared, so order counts as well. Formulas are numbered from 1, and the
  // connection argument has lost its PWD item.
  EXPECT_EQ(args, (QStringList{"--reporte=rp_kt070", "--ruta=" + dir.path(),
                               "--orden=+{MA_CUENTAS.CODIGO}", "--seleccion={MA_CUENTAS.CODIGO} >= '1'",
                               "--conexion=DSN=Contable; UID=sa", "--formula1=empresa='Demo S.A.'",
                               "--opcion=1"}));
  // Looks for the first piece of the password, so one cut at its semicolon is caught too.
  for (const QString& a : args) EXPECT_FALSE(a.contains(QStringLiteral("s3cr"))) << a.toStdString();
  const QStringList env = Leer(QStringLiteral("env.txt"));
  // PWD_VAR carries the bare password without braces, while CONN_VAR keeps the connection text
  // exactly as the caller gave it.
  EXPECT_TRUE(env.contains(QStringLiteral("PWD_VAR=s3cr;eto"))) << env.join('|').toStdString();
  EXPECT_TRUE(env.contains(QStringLiteral("CONN_VAR=DSN=Contable; UID=sa; PWD={s3cr;eto}")));
  // The shell may report its folder with symbolic links resolved, hence the canonical path.
  EXPECT_TRUE(env.contains(QStringLiteral("DIR=") + QDir(dir.path()).canonicalPath()));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Motor, ElProgramaSeTomaDeLaVariableDeEntorno) {
  qputenv("VELMAR_REPORT_RUNNER", Programa().toLocal8Bit());
  MotorReportes::SetAccionPosterior(10);
  MotorReportes::ImprimirReporte(QStringLiteral("rp_kt040"), {QString()}, QString(), kDsn);
  // Removed by hand because TearDown only writes back a value that was set before the test.
  qunsetenv("VELMAR_REPORT_RUNNER");
  // An empty order produces no --orden argument, but an empty selection is still sent as
  // "--seleccion=".
  EXPECT_EQ(Leer(QStringLiteral("args.txt")),
            (QStringList{"--reporte=rp_kt040", "--seleccion=", "--conexion=DSN=Contable; UID=sa",
                         "--opcion=1", "--accion-posterior=10"}));
}

TEST_F(Motor, ConPermisoExpresoLaClaveVaEnLaLinea) {
  MotorReportes::SetPrograma(Programa());
  MotorReportes::SetClaveEnLineaDeComandos(true);
  MotorReportes::ImprimirReporte(QStringLiteral("RP_KT059"), {}, QString(), QStringLiteral("DSN=C; PWD=abc"));
  EXPECT_TRUE(Leer(QStringLiteral("args.txt")).contains(QStringLiteral("--conexion=DSN=C; PWD=abc")));
}

TEST_F(Motor, SinProgramaConfiguradoLoDiceYNoCorreNada) {
  MotorReportes::ImprimirReporte(QStringLiteral("RP_KT030"), {QString()}, QString(), kDsn);
  // Asserted, not merely expected, since the next lines index the first message.
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, MotorReportes::kMensajeSinPrograma);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al Operador"));
  EXPECT_FALSE(mensajes.shown[0].text.contains(QStringLiteral("s3cr")));
}

TEST_F(Motor, UnProgramaQueNoArrancaEsUnErrorDelLlamador) {
  // A path that was never created: unlike the case with no program configured, the failure reaches
  // the caller as a VbError instead of a message.
  MotorReportes::SetPrograma(dir.filePath(QStringLiteral("no-existe")));
  try {
    MotorReportes::ImprimirReporte(QStringLiteral("RP_KT030"), {}, QString(), kDsn);
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), VbErr::FileNotFound);
    EXPECT_FALSE(e.Description().contains(QStringLiteral("s3cr")));
  }
}

TEST_F(Motor, ElegirOpcionYOpcionNinguna) {
  mensajes.answers << vb::Yes << vb::No << vb::Cancel;
  EXPECT_EQ(MotorReportes::ElegirOpcion(), MotorReportes::kOpcionPantalla);
  EXPECT_EQ(MotorReportes::ElegirOpcion(), MotorReportes::kOpcionImpresora);
  EXPECT_EQ(MotorReportes::ElegirOpcion(), MotorReportes::kOpcionNinguna);
  // The low three bits of a VB message style hold the button set, so the mask drops icon and
  // default-button flags: 35 & 7 is 3, Yes/No/Cancel.
  EXPECT_EQ(mensajes.shown[0].style & 7, vb::YesNoCancel);
  // A declined choice runs nothing and says nothing.
  mensajes.shown.clear();
  MotorReportes::SetOpcion(MotorReportes::ElegirOpcion());  // empty queue: default Yes
  EXPECT_EQ(MotorReportes::Opcion(), MotorReportes::kOpcionPantalla);
  MotorReportes::SetOpcion(MotorReportes::kOpcionNinguna);
  // ElegirOpcion has just shown its own question; clearing it leaves only what ImprimirReporte
  // might show.
  mensajes.shown.clear();
  MotorReportes::ImprimirReporte(QStringLiteral("RP_KT060"), {}, QString(), kDsn);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST(MotorReportesClave, LaClaveSaleDeCadaFormaDeTextoDeConexion) {
  struct Caso {
    const char* texto;
    const char* sinClave;
    // An empty text demands that no password is found; nullptr skips the Clave check and tests
    // only the stripped text. Inside braces or quotes a doubled closing mark stands for one, so
    // {p;w}}d} reads as p;w}d.
    const char* clave;
  } casos[] = {
      {"DSN=Contable; UID=sa; PWD=abc", "DSN=Contable; UID=sa", "abc"},
      {"Provider=SQLOLEDB.1;Password=x y;User ID=sa;Initial Catalog=KT", "Provider=SQLOLEDB.1;User ID=sa;Initial Catalog=KT", "x y"},
      {"DSN=a;pwd={p;w}}d};UID=u", "DSN=a;UID=u", "p;w}d"},
      {"DSN=a;PWD=\"q;\"\"r\";UID=u", "DSN=a;UID=u", "q;\"r"},
      {"DSN=a;PWD=\"a\"\";b\";UID=u", "DSN=a;UID=u", "a\";b"},
      // A password with ";" written as it is: the pieces after it belong to it.
      {"DSN=Contable; UID=sa; PWD=s3cr;eto", "DSN=Contable; UID=sa", "s3cr;eto"},
      {"DSN=C; PWD=a;b; UID=u", "DSN=C; UID=u", "a;b"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=j", "Provider=Microsoft.Jet.OLEDB.4.0", "j"},
      {"DSN=a;UID=u", "DSN=a;UID=u", ""},
      // A quote left open in another item must not carry the password along.
      {"DSN=a;Description=\"abc;PWD=oculta", "DSN=a", nullptr},
  };
  for (const Caso& c : casos) {
    const QString texto = QString::fromUtf8(c.texto);
    EXPECT_EQ(MotorReportes::SinClave(texto), QString::fromUtf8(c.sinClave)) << c.texto;
    if (c.clave) { EXPECT_EQ(MotorReportes::Clave(texto), QString::fromUtf8(c.clave)) << c.texto; }
  }
}

}  // namespace
