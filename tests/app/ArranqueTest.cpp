// Test kind: screen
// The start-up routine on an embedded database: with and without a command line,
// the access-log row, the refusal of a user without rights, a failed connection and
// a start-up error reported through the error contract.
#include "support/AppFixture.h"

#include "app/KTStuffContable.h"
#include "platform/reports/MotorReportes.h"
#include "platform/util/Entorno.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

using namespace KTStuffContable;

namespace {

// The tests add no state of their own and lean on what AppFixture holds: the working folder
// carpeta_, the count finales_ of times the program was told to end, and the scripted message
// boxes in mensajes_, with their queue of answers. A case usually prepares a demo database, starts
// the session, and then checks the globals and the rows of Control_Acceso.
class ArranqueTest : public AppFixture {};

TEST_F(ArranqueTest, SinLineaDeComandosCreaYAbreLaBaseEmbebida) {
  // Without this check the later one, that the file exists, would prove nothing about the start
  // having created it.
  ASSERT_FALSE(QFile::exists(carpeta_ + "VELMAR.db"));
  ASSERT_TRUE(IniciarSesion(QString()));
  EXPECT_EQ(finales_, 0);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_TRUE(QFile::exists(carpeta_ + "VELMAR.db"));
  EXPECT_EQ(gDB().gCnn.CommandTimeout(), 360);
  EXPECT_EQ(gUsuarioSesion, "ADMIN");
  EXPECT_TRUE(gDB().gEsAdmin);  // the demo's administrator, with no database named
  // The database name stays empty here although VELMAR.db is the file opened, so the default name
  // never reaches this text.
  EXPECT_EQ(gCadenaDSN, "DSN=; UID=ADMIN; PWD=");
  EXPECT_EQ(gPeriodo, "2025");
  // The business unit is kept right-aligned in four characters: "1" becomes three blanks and the
  // digit.
  EXPECT_EQ(gUNegocio, "   1");
  EXPECT_FALSE(gSoloMayusculas);
  EXPECT_FALSE(gConfidencialidad);
  EXPECT_TRUE(gBarrasPlanas);  // no KT000p.INI: flat
  EXPECT_EQ(gSeccionIni, Entorno::NombreEquipo().toUpper() + "|" + Entorno::UsuarioWindows().toUpper());
  EXPECT_EQ(MotorReportes::RutaAplicacion(), carpeta_);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join("\n").toStdString();

  const auto filas = Filas(carpeta_ + "VELMAR.db",
                           "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario, Egreso "
                           "FROM Control_Acceso");
  ASSERT_EQ(filas.size(), 1);
  // The row stores machine and user trimmed as well as in capitals, while gSeccionIni above only
  // puts them in capitals.
  EXPECT_EQ(filas[0][0], Entorno::NombreEquipo().trimmed().toUpper());
  EXPECT_EQ(filas[0][1], Entorno::UsuarioWindows().trimmed().toUpper());
  EXPECT_EQ(filas[0][2], "");
  EXPECT_EQ(filas[0][3], "VELMAR - FLUJO DE FONDOS");
  // The clock is not fixed, so only the shape is checked: two-digit day, month, year, hour and
  // minute, without seconds.
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(filas[0][4]).hasMatch())
      << filas[0][4].toStdString();
  EXPECT_EQ(filas[0][5], "ADMIN");
  EXPECT_EQ(filas[0][6], "");  // the row gets no exit time
}

TEST_F(ArranqueTest, ConLineaDeComandosTomaLosValoresDelItem) {
  CopiarDemo("CONTA");
  // The line mixes the awkward forms on purpose: blanks around a name and its value, an empty
  // @server, a password holding both "=" and a blank, and a last item that is no name=value pair.
  // " FrmVelmar " must arrive as "FrmVelmar".
  const QString linea =
      "@UsuarioLogeado=pepe; @Menu = FrmVelmar ; @server=; @dbname=CONTA; @usuario=ADMIN; "
      "@Password=cla=ve 1; @ParametroAdicional=9; @Caja=2; ivra@ ;";
  ASSERT_TRUE(IniciarSesion(linea));
  EXPECT_EQ(gDB().gDBName, "CONTA");
  EXPECT_EQ(gDB().gUsuario, "ADMIN");
  EXPECT_EQ(gDB().gUserPassWord, "cla=ve 1");  // the "=" inside the password survives
  EXPECT_EQ(gDB().gServidor, "");
  EXPECT_EQ(gMenu, "FrmVelmar");
  EXPECT_EQ(gParametroAdicional, "9");
  EXPECT_EQ(gCaja, "2");
  // The logged-in user of the command line gives way to the database user.
  EXPECT_EQ(gUsuarioSesion, "ADMIN");
  EXPECT_EQ(gCadenaDSN, "DSN=CONTA; UID=ADMIN; PWD=cla=ve 1");
  // With a database named, the default one must not be created beside it.
  EXPECT_FALSE(QFile::exists(carpeta_ + "VELMAR.db"));
  EXPECT_EQ(Filas(carpeta_ + "CONTA.db", "SELECT NombreUsuario FROM Control_Acceso").size(), 1);
}

TEST_F(ArranqueTest, UnaSegundaPantallaNoTocaLaConexionYAgregaOtraFila) {
  CopiarDemo();
  ASSERT_TRUE(IniciarSesion("@DbName=VELMAR;@Usuario=ADMIN;@Password=x;"));
  // 77 is a mark: the start sets 360, so a second run that configured the connection again would
  // wipe it out.
  gDB().gCnn.SetCommandTimeout(77);
  // The second run does not read the command line again.
  ASSERT_TRUE(IniciarSesion("@DbName=OTRA;@Usuario=OTRO;"));
  EXPECT_EQ(gDB().gDBName, "VELMAR");
  EXPECT_EQ(gDB().gUserPassWord, "x");
  EXPECT_EQ(gDB().gCnn.CommandTimeout(), 77);
  // The connection is shared but the access is logged on every run, so two runs leave two rows.
  EXPECT_EQ(Filas(carpeta_ + "VELMAR.db", "SELECT id FROM Control_Acceso").size(), 2);
  EXPECT_FALSE(QFile::exists(carpeta_ + "OTRA.db"));
}

TEST_F(ArranqueTest, UsuarioSinTareaParaElProgramaEsRechazadoSinFila) {
  CopiarDemo();
  EXPECT_FALSE(IniciarSesion("@DbName=VELMAR;@Usuario=INVITADO;@Password=secreta;"));
  EXPECT_EQ(finales_, 1);
  // ASSERT and not EXPECT, because the next lines index shown[0].
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "NO TIENE ACCESO A ESTE PROCESO, UTILICE EL MENU CORRESPONDIENTE!!!");
  EXPECT_EQ(mensajes_.shown[0].title, "ATENCION!");
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical | vb::OKOnly);
  // The rights are settled before the row is written, so a refused user leaves none.
  EXPECT_TRUE(Filas(carpeta_ + "VELMAR.db", "SELECT id FROM Control_Acceso").isEmpty());
}

TEST_F(ArranqueTest, RegistrarAccesoBuscaLaTareaPorContencionYConComillas) {
  Conectar();
  // VELMAR stands second in the list "KT000PR;VELMAR;KT040", so a comparison of the whole field
  // would miss it; the program name has to be looked for inside.
  gDB().gCnn.Execute("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('LISTA', 'KT000PR;VELMAR;KT040', 'Tarea lista')");
  gDB().gCnn.Execute("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('O''BRIEN', 'LISTA')");
  // Three outcomes: a task found for a user whose name holds a quote, ADMIN's task from the demo,
  // and a name that, if pasted into the SQL, would make the condition true for any row and let the
  // user in. It must be treated as plain text and refused.
  const struct {
    const char* usuario;
    const char* formulario;
    const char* tarea;  // nullptr: refused, no row
  } casos[] = {{"O'BRIEN", " frmdep ", "TAREA LISTA"}, {"ADMIN", "", "VELMAR - FLUJO DE FONDOS"},
               {"NADIE' OR '1'='1", "", nullptr}};
  for (const auto& c : casos) {
    // All cases share one connection and one message list, so the count, the boxes and the rows
    // are cleared each round; otherwise the row of the first case would spoil the size check of
    // the second.
    finales_ = 0;
    mensajes_.shown.clear();
    gDB().gCnn.Execute("DELETE FROM Control_Acceso");
    gUsuarioSesion = QString::fromUtf8(c.usuario);
    RegistrarAcceso(QString::fromUtf8(c.formulario), true);
    const auto filas = Filas(carpeta_ + "VELMAR.db", "SELECT Formulario, Tarea, NombreUsuario FROM Control_Acceso");
    if (!c.tarea) {
      EXPECT_EQ(finales_, 1) << c.usuario;
      EXPECT_TRUE(filas.isEmpty()) << c.usuario;
      continue;
    }
    EXPECT_EQ(finales_, 0) << c.usuario;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << c.usuario;
    ASSERT_EQ(filas.size(), 1) << c.usuario;
    EXPECT_EQ(filas[0][0], QString::fromUtf8(c.formulario).trimmed().toUpper());
    // The task name is logged in capitals: 'Tarea lista' in TA_MENU comes out as "TAREA LISTA".
    EXPECT_EQ(filas[0][1], c.tarea);
    EXPECT_EQ(filas[0][2], c.usuario);
  }
}

TEST_F(ArranqueTest, ElMenuPrincipalEntraSinTareaPropia) {
  CopiarDemo();
  // Given in lower case to show that the main menu is recognised whatever the case. It has to come
  // before the start, which checks the rights against this name.
  SetNombrePrograma("kt000pr");
  // ADMIN's task for KT000PR exists in the demo; a user without one still enters it.
  ASSERT_TRUE(IniciarSesion("@DbName=VELMAR;@Usuario=INVITADO;"));
  EXPECT_EQ(finales_, 0);
  const auto filas = Filas(carpeta_ + "VELMAR.db", "SELECT Tarea, NombreUsuario FROM Control_Acceso");
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0][0], "MENU PRINCIPAL");
  EXPECT_EQ(filas[0][1], "INVITADO");
}

TEST_F(ArranqueTest, SinConexionElProgramaTerminaTrasElAvisoDeConexion) {
  // A server that names a folder where the database file should be.
  ASSERT_TRUE(QDir().mkpath(carpeta_ + "rota.db"));
  // Queued beforehand because the box appears inside IniciarSesion; No declines another attempt to
  // connect.
  mensajes_.answers.enqueue(vb::No);
  // The password is an unusual string so that a search of the messages and the log below can't
  // match it by chance.
  EXPECT_FALSE(IniciarSesion("@Server=" + carpeta_ + "rota.db;@DbName=X;@Usuario=u;@Password=Zq9w;"));
  EXPECT_EQ(finales_, 1);
  EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);
  ASSERT_GE(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_TRUE(mensajes_.shown[0].title.contains("Error de Conexion")) << mensajes_.shown[0].title.toStdString();
  for (const auto& s : mensajes_.shown) {
    EXPECT_FALSE(s.text.contains("Zq9w")) << s.text.toStdString();
    EXPECT_FALSE(s.detalles.contains("Zq9w")) << s.detalles.toStdString();
  }
  // The log may not have been written at all; its content is checked only when the file opens.
  QFile log(carpeta_ + "TVERR.LOG");
  if (log.open(QIODevice::ReadOnly)) { EXPECT_FALSE(log.readAll().contains("Zq9w")); }
}

TEST_F(ArranqueTest, UnErrorDeArranqueVaAlContratoDeErrores) {
  CopiarDemo();
  // The query preparer runs during the start, so an error thrown from it lands in the error
  // handling of IniciarSesion itself.
  SetPreparadorConsultas([](const QString&, const QString&) {
    throw VbError(91, "Variable de objeto no establecida");
  });
  mensajes_.answers.enqueue(vb::Abort);
  IniciarSesion("@DbName=VELMAR;@Usuario=ADMIN;");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_TRUE(mensajes_.shown[0].text.contains("IniciarSesion")) << mensajes_.shown[0].text.toStdString();
  EXPECT_TRUE(mensajes_.shown[0].text.contains("Variable de objeto no establecida"));
  // Leaving skips the remaining steps: no configuration, no access-log row.
  EXPECT_EQ(gPeriodo, "");
  EXPECT_TRUE(Filas(carpeta_ + "VELMAR.db", "SELECT id FROM Control_Acceso").isEmpty());
}

TEST_F(ArranqueTest, ElError5PasaSinMensajeYElArranqueSigue) {
  CopiarDemo();
  QString recibido;
  // Stored before the throw, so the path handed over can be checked although the call fails.
  SetPreparadorConsultas([&](const QString& /*conn*/, const QString& mascaras) {
    recibido = mascaras;
    throw VbError(5, "Llamada a procedimiento no válida");
  });
  // Unlike error 91 in the test above, error 5 shows no box, so no answer is queued, and the
  // configuration and the access row still follow.
  ASSERT_TRUE(IniciarSesion("@DbName=VELMAR;@Usuario=ADMIN;"));
  EXPECT_EQ(recibido, carpeta_ + "consultas.tvr");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(gPeriodo, "2025");
  EXPECT_EQ(Filas(carpeta_ + "VELMAR.db", "SELECT id FROM Control_Acceso").size(), 1);
}

TEST_F(ArranqueTest, BarrasPlanasSegunKt000pIni) {
  const QString seccion = Entorno::NombreEquipo().toUpper() + "|" + Entorno::UsuarioWindows().toUpper();
  // The value counts by its leading number, and anything but zero means flat: "2x" reads as 2 and
  // is flat, "no" reads as 0 and is not.
  const struct {
    const char* valor;
    bool plana;
  } casos[] = {{"0", false}, {"1", true}, {"2x", true}, {"no", false}};
  for (const auto& c : casos) {
    QFile f(carpeta_ + "kt000p.ini");  // found whatever the letter case of its name
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[" + seccion.toUtf8() + "]\nflattoolbars=" + c.valor + "\n");
    // Closing flushes the text to disk; the start reads the file by itself and could otherwise
    // find it empty.
    f.close();
    // A start with the connection already open skips part of its work, so each round drops the
    // globals and the connection and begins with a fresh demo.
    ReiniciarEstado();
    ResetGlobalDB();
    CopiarDemo();
    ASSERT_TRUE(IniciarSesion(QString()));
    EXPECT_EQ(gBarrasPlanas, c.plana) << c.valor;
  }
}

}  // namespace

TEST_F(ArranqueTest, TerminarProgramaHaceVolverCadaBucleDeEventosConSuCodigo) {
  // As the program runs: no end handler, the data layer's end joined to this one.
  SetManejadorFin(nullptr);
  EnlazarCapaDatos();
  // The timer fires once exec() is running; an end asked for before the loop starts would have no
  // loop to stop.
  QTimer::singleShot(0, [] { TerminarPrograma(3); });
  EXPECT_EQ(QApplication::exec(), 3);
  EXPECT_TRUE(ProgramaTerminado());
  EXPECT_EQ(CodigoFin(), 3);
  // Declining to reconnect while a modal box runs its own loop ends both loops.
  bool anidadoTermino = false;
  QTimer::singleShot(0, [&] {
    QEventLoop modal;
    // This fires inside modal.exec(), when two loops are nested. The end is asked through the data
    // layer, which EnlazarCapaDatos joined to the program's own.
    QTimer::singleShot(0, [] { DB_Dll::TerminarPrograma(); });
    modal.exec();
    // Reached only if the inner loop really returned.
    anidadoTermino = true;
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(anidadoTermino);
  // The code of the second end replaces the 3 left by the first.
  EXPECT_EQ(CodigoFin(), 0);
}
