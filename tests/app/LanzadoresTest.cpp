// Test kind: screen
// Launchers: a sibling program started with an argument list (a script stands in
// for it and records what it received), the report launcher, documents and files.
#include "support/AppFixture.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/reports/MotorReportes.h"
#include "platform/ui/EntornoUi.h"

#include <QTest>
#include <QUrl>

using namespace KTStuffContable;

namespace {

// Runs the launchers against real child processes: Grabador() writes a shell script into the
// fixture's folder, a launcher starts it, and Recibido() waits for the file where the script
// listed its arguments. Connection values go in through gDB() and are read back with
// ValorParametro(), which shows whether they survived the trip unaltered. Failures are read from
// the boxes in mensajes_, and documents go to a callback that collects their URLs.
class LanzadoresTest : public AppFixture {
 protected:
  // A program that writes each argument it receives on a line of `salida`.
  QString Grabador(const QString& nombre, const QString& salida) {
    const QString ruta = carpeta_ + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script writes to a .tmp name and renames it at the end, so the final name appears only
    // once the list is complete. Without that, Recibido(), which waits for the file to exist,
    // could read half of it. The quoted "$@" keeps blanks inside an argument.
    f.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                    "mv '%1.tmp' '%1'\n")
                .arg(salida)
                .toUtf8());
    // Closing flushes the script and releases the write handle; Linux refuses to execute a file
    // that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
  }
  QStringList Recibido(const QString& salida) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000)) << "nothing started";
    QFile f(salida);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
    // The closing newline yields one extra empty piece: "a\nb\n" splits into "a", "b" and "". Only
    // that last piece goes, so an empty argument elsewhere in the list is kept.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
  }
};

TEST_F(LanzadoresTest, EjecutarModuloPasaLaConexionComoListaDeArgumentos) {
  gDB().gServidor = "SRV\\INST";
  gDB().gDBName = "CONTA";
  gDB().gUsuario = "juan";
  // A shell would split this at the semicolon and expand the $( ) and the backticks. It arrives
  // intact only if each argument is handed over as it stands.
  gDB().gUserPassWord = "una clave; $(rm -rf x) `y` 'z'";
  const QString salida = carpeta_ + "recibido.txt";
  Grabador("V_MA_CLIENTES", salida);
  long tarea = 0;
  EjecutarModulo("SHELL:V_MA_CLIENTES", "1", tarea);
  EXPECT_NE(tarea, 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  const QStringList recibido = Recibido(salida);
  // ArgumentosModulo() is called again here for the expected list, so the gDB() values must not
  // change after the launch.
  EXPECT_EQ(recibido, ArgumentosModulo("1"));
  // The sibling's own reader finds every value as written, shell characters included.
  const QString linea = UnirArgumentos(recibido);
  EXPECT_EQ(ValorParametro(linea, "@Server"), "SRV\\INST");
  EXPECT_EQ(ValorParametro(linea, "@DbName"), "CONTA");
  EXPECT_EQ(ValorParametro(linea, "@Usuario"), "juan");
  EXPECT_EQ(ValorParametro(linea, "@ParametroAdicional"), "1");
  EXPECT_FALSE(QFile::exists(carpeta_ + "x"));
}

TEST_F(LanzadoresTest, LaClaveConBlancosLlegaTalCual) {
  // Two blanks in a row and an equals sign would expose a reader that collapses spaces or cuts the
  // value at the wrong "=".
  gDB().gUserPassWord = "clave con  blancos=1";
  const QString salida = carpeta_ + "recibido2.txt";
  Grabador("v_ta_tablas", salida);  // found whatever the letter case of its name
  long tarea = 0;
  EjecutarModulo("SHELL:V_TA_TABLAS", "", tarea);
  const QString linea = UnirArgumentos(Recibido(salida));
  EXPECT_EQ(ValorParametro(linea, "@Password"), "clave con  blancos=1");
  EXPECT_EQ(ValorParametro(linea, "@ParametroAdicional"), "");
}

TEST_F(LanzadoresTest, ProgramaFaltanteOQueNoArranca) {
  // Starting at 5 makes the later 0 meaningful: the failed launch has to write it. A program that
  // is not found raises VbError, while one that is found but cannot start only shows the box.
  long tarea = 5;
  EXPECT_THROW(EjecutarModulo("SHELL:NO_EXISTE", "", tarea), VbError);
  // A file that cannot be run.
  QFile f(carpeta_ + "NO_EJECUTABLE");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("nada");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  EjecutarModulo("SHELL:NO_EJECUTABLE", "", tarea);
  EXPECT_EQ(tarea, 0);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text,
            QString("Opcion no Implementada!") + QChar(13) + "Comuniquese con su proveedor de sistemas");
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Atención"));
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
}

TEST_F(LanzadoresTest, EjecutarReporteCorreRpKt040SinLaClaveEnLaLineaDeComandos) {
  gCadenaDSN = "DSN=CONTA; UID=juan; PWD=Secreta7";
  const QString salida = carpeta_ + "reporte.txt";
  MotorReportes::SetPrograma(Grabador("runner", salida));

  EjecutarReporte("   ");  // blank: nothing, not even the check
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  {
    // KT000R.EXE is absent here too, yet the only box is about the runner, so that check comes
    // first. Both the configured program and the environment variable are emptied to leave no
    // runner.
    MotorReportes::SetPrograma(QString());
    const VariableDeEntorno sinRunner("VELMAR_REPORT_RUNNER", QByteArray());
    EjecutarReporte("RP_Velmar");  // no runner configured: says so, nothing about KT000R
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, MotorReportes::kMensajeSinPrograma);
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
    mensajes_.shown.clear();
    MotorReportes::SetPrograma(Grabador("runner", salida));
  }

  EjecutarReporte("RP_Velmar");  // KT000R.EXE missing
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text,
            "Error de integridad en los Archivos del sistema (KT000R), copie este mensaje y "
            "comuniquese con su proveedor de software");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador");
  EXPECT_FALSE(QFile::exists(salida));

  QFile kt(carpeta_ + "KT000R.EXE");
  // An empty file is enough, since this check needs KT000R.EXE to be present, not to run.
  ASSERT_TRUE(kt.open(QIODevice::WriteOnly));
  kt.close();
  EjecutarReporte("RP_Velmar");
  const QStringList recibido = Recibido(salida);
  EXPECT_TRUE(recibido.contains("--reporte=rp_kt040")) << recibido.join(" ").toStdString();
  EXPECT_FALSE(recibido.join(" ").contains("Secreta7"));
  EXPECT_EQ(MotorReportes::AccionPosterior(), 10);
  // The count is still the one box from the missing file, so the successful launch added none.
  EXPECT_EQ(mensajes_.shown.size(), 1);
}

TEST_F(LanzadoresTest, AbrirDocumentoConBlancosEnLaRuta) {
  QDir().mkpath(carpeta_ + "mis docs");
  const QString ruta = carpeta_ + "mis docs/balance 2025.txt";
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QList<QUrl> abiertos;
  Entorno::SetAbridor([&](const QUrl& url) {
    abiertos << url;
    return true;
  });
  AbrirDocumento(ruta, false);
  AbrirDocumento(ruta, true);
  AbrirDocumento("\"" + ruta + "\"", false);  // a path that comes quoted opens the same file
  ASSERT_EQ(abiertos.size(), 3);
  // toLocalFile() undoes any URL encoding of the blanks, so the comparison is with the plain path.
  // All three calls must give it, whatever the flag or the quotes.
  for (const QUrl& url : abiertos) EXPECT_EQ(url.toLocalFile(), ruta);
}

TEST_F(LanzadoresTest, ExisteArchivo) {
  const QString ruta = carpeta_ + "abierto.txt";
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.flush();
  QFile lector(ruta);
  ASSERT_TRUE(lector.open(QIODevice::ReadOnly));  // held open by someone else
  EXPECT_TRUE(ExisteArchivo(ruta));
  EXPECT_FALSE(ExisteArchivo(carpeta_ + "falta.txt"));
  EXPECT_FALSE(ExisteArchivo(carpeta_ + "no/hay/carpeta.txt"));
  EXPECT_FALSE(ExisteArchivo("   "));
  // The folder does exist, but only a file counts.
  EXPECT_FALSE(ExisteArchivo(carpeta_));
}

}  // namespace
