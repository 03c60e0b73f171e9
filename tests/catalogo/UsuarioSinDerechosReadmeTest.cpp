// Test kind: process
// The README's recipe for a user without full rights, run as written there: its shell
// blocks are read from the README itself and run in order, with the built program as
// `build/velmar`, in a home of their own where the program makes a fresh demo company.
// The user it sets up starts the program (not refused) and sees less than the
// administrator, and may not run statements; a user without a task is refused, and one
// with a task but no row in the users table is as restricted as she is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Corrida {
  int codigo = -1;
  QString salida, errores;
};

// The shell blocks of the README's section `titulo`, in order.
QStringList BloquesDeLaSeccion(const QString& titulo) {
  QFile archivo(QStringLiteral(VELMAR_SOURCE_DIR "/README.md"));
  if (!archivo.open(QIODevice::ReadOnly)) return {};
  const QString texto = QString::fromUtf8(archivo.readAll());
  const qsizetype desde = texto.indexOf(QStringLiteral("\n## ") + titulo + QLatin1Char('\n'));
  if (desde < 0) return {};
  qsizetype hasta = texto.indexOf(QStringLiteral("\n## "), desde + 1);
  if (hasta < 0) hasta = texto.size();
  const QString seccion = texto.mid(desde, hasta - desde);
  QStringList bloques;
  static const QRegularExpression bloque(QStringLiteral("```sh\\n(.*?)```"),
                                         QRegularExpression::DotMatchesEverythingOption);
  for (auto it = bloque.globalMatch(seccion); it.hasNext();) bloques << it.next().captured(1);
  return bloques;
}

class UsuarioSinDerechosReadme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(raiz_.isValid() && casa_.isValid());
    ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("build")));
    ASSERT_TRUE(QFile::link(QStringLiteral(VELMAR_PROGRAMA), raiz_.path() + QStringLiteral("/build/velmar")));
    entorno_ = QProcessEnvironment::systemEnvironment();
    for (const char* quitar : {"VELMAR_DATA_DIR", "XDG_DATA_HOME", "VELMAR_REGISTRO_ESCRITURAS"})
      entorno_.remove(QString::fromLatin1(quitar));
    entorno_.insert(QStringLiteral("HOME"), casa_.path());
    entorno_.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa_.path());
    entorno_.insert(QStringLiteral("XDG_CONFIG_HOME"), casa_.path() + QStringLiteral("/config"));
    entorno_.insert(QStringLiteral("TEMP"), casa_.path());
    entorno_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program started with a window closes it as soon as it shows, saying so.
    entorno_.insert(QStringLiteral("VELMAR_CERRAR_AL_MOSTRAR"), QStringLiteral("1"));
  }

  Corrida Correr(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess p;
    p.setProcessEnvironment(entorno_);
    p.setWorkingDirectory(raiz_.path());
    p.start(programa, argumentos);
    Corrida c;
    if (!p.waitForStarted()) return c;
    p.write(entrada);
    p.closeWriteChannel();
    // Only a bound against a program that never ends.
    if (!p.waitForFinished(300000)) {
      p.kill();
      p.waitForFinished();
      return c;
    }
    c.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
  }
  Corrida Bloque(const QString& bloque) { return Correr(QStringLiteral("bash"), {QStringLiteral("-e"), QStringLiteral("-c"), bloque}); }
  Corrida Programa(const char* orden, const QString& usuario, const QByteArray& entrada = {}) {
    return Correr(QStringLiteral(VELMAR_PROGRAMA), {QLatin1String(orden), QStringLiteral("@Usuario=%1;").arg(usuario)},
                  entrada);
  }
  QStringList Plan(const QString& usuario) {
    const Corrida c = Programa("--plan", usuario);
    EXPECT_EQ(c.codigo, 0) << usuario.toStdString() << ": " << c.errores.toStdString();
    return c.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir raiz_, casa_;
  QProcessEnvironment entorno_;
};

TEST_F(UsuarioSinDerechosReadme, LaRecetaComoEstaEscritaDaUnUsuarioQueArrancaRestringido) {
  const QStringList bloques = BloquesDeLaSeccion(QStringLiteral("A user without full rights"));
  ASSERT_EQ(bloques.size(), 2);
  ASSERT_TRUE(bloques[1].contains(QStringLiteral("build/velmar \"@Usuario=ANA;\"")));
  EXPECT_FALSE(bloques.join(QString()).contains(QStringLiteral("@Server"))) << "the embedded file: no server";

  const Corrida preparacion = Bloque(bloques[0]);
  ASSERT_EQ(preparacion.codigo, 0) << preparacion.errores.toStdString();
  EXPECT_TRUE(QFile::exists(casa_.path() + QStringLiteral("/.local/share/Velmar/VELMAR.db")));

  // What the administrator sees and she does not is the sales account; then the
  // program starts as her and shows its window.
  const Corrida ana = Bloque(bloques[1]);
  ASSERT_EQ(ana.codigo, 0) << ana.errores.toStdString();
  EXPECT_EQ(ana.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("41010101001|Ventas de Mercaderías"), QStringLiteral("Cerrando frm_Velmar")}))
      << ana.errores.toStdString();
  const QStringList deAna = Plan(QStringLiteral("ANA")), deAdmin = Plan(QStringLiteral("ADMIN"));
  EXPECT_EQ(deAna.size() + 1, deAdmin.size());
  EXPECT_GT(deAna.size(), 90);

  // Her statements are refused: they would reach what her views keep from her.
  const Corrida sentencias = Programa("--sql", QStringLiteral("ANA"), "SELECT COUNT(*) FROM MV_ASIENTOS;\n");
  EXPECT_EQ(sentencias.codigo, 3);
  EXPECT_TRUE(sentencias.salida.isEmpty()) << sentencias.salida.toStdString();

  // A user without a task is refused, with the start-up's message; given the task
  // and no row in the users table, he sees what she sees.
  const Corrida sinTarea = Programa("--plan", QStringLiteral("LUIS"));
  EXPECT_EQ(sinTarea.codigo, 2);
  EXPECT_TRUE(sinTarea.salida.isEmpty()) << sinTarea.salida.toStdString();
  EXPECT_TRUE(sinTarea.errores.contains(QStringLiteral("NO TIENE ACCESO A ESTE PROCESO"))) << sinTarea.errores.toStdString();
  const Corrida tarea = Programa("--sql", QStringLiteral("ADMIN"), "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('LUIS', 'VELMAR');");
  ASSERT_EQ(tarea.codigo, 0) << tarea.errores.toStdString();
  EXPECT_EQ(Plan(QStringLiteral("LUIS")), deAna);

  // A failing statement stops the script and says why.
  const Corrida falla = Programa("--sql", QStringLiteral("ADMIN"), "SELECT NADA FROM NINGUNA;\nSELECT 1;\n");
  EXPECT_EQ(falla.codigo, 1);
  EXPECT_TRUE(falla.salida.isEmpty()) << falla.salida.toStdString();
  EXPECT_TRUE(falla.errores.contains(QStringLiteral("SELECT NADA FROM NINGUNA"))) << falla.errores.toStdString();
}

}  // namespace
