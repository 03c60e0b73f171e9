// The layers are a rule the build checks, not a convention: a file may include only
// headers of its own library or of the libraries its CMakeLists.txt names in DEPS
// (and what those name in turn), and a library may depend only on libraries built
// before it. Without this, an include against the order compiles today (every
// library sees all of src/) and breaks the day the libraries are linked apart.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QString kRaiz = QStringLiteral(VELMAR_SOURCE_DIR);

QString Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

struct Biblioteca {
  QString carpeta;  // relative to the project, e.g. "src/data"
  QStringList deps;
};

// Every velmar_library of the tree, by target name.
QMap<QString, Biblioteca> Bibliotecas() {
  QMap<QString, Biblioteca> libs;
  const QRegularExpression re(QStringLiteral(R"(velmar_library\(\s*(\w+)((?:\s+[^\s)]+)*)\s*\))"));
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(kRaiz + "/" + base, {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      const auto m = re.match(Leer(ruta));
      if (!m.hasMatch()) continue;
      Biblioteca b;
      b.carpeta = QDir(kRaiz).relativeFilePath(QFileInfo(ruta).path());
      bool enDeps = false;
      for (const QString& palabra : m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (palabra == QLatin1String("DEPS")) { enDeps = true; continue; }
        if (palabra == QLatin1String("EXCLUDE")) { enDeps = false; continue; }
        if (enDeps && !palabra.contains(QLatin1String("::"))) b.deps << palabra;
      }
      libs.insert(m.captured(1), b);
    }
  }
  return libs;
}

// The library a file belongs to: the one whose folder holds it most closely.
QString BibliotecaDe(const QMap<QString, Biblioteca>& libs, const QString& relativa) {
  QString mejor;
  for (auto it = libs.cbegin(); it != libs.cend(); ++it) {
    if (relativa.startsWith(it->carpeta + "/") &&
        (mejor.isEmpty() || it->carpeta.size() > libs[mejor].carpeta.size()))
      mejor = it.key();
  }
  return mejor;
}

QSet<QString> Cierre(const QMap<QString, Biblioteca>& libs, const QString& lib) {
  QSet<QString> visto;
  QStringList pendientes = libs.value(lib).deps;
  while (!pendientes.isEmpty()) {
    const QString d = pendientes.takeLast();
    if (visto.contains(d) || !libs.contains(d)) continue;
    visto.insert(d);
    pendientes << libs[d].deps;
  }
  return visto;
}

// The order the top-level CMakeLists.txt adds the libraries' folders in.
QStringList OrdenDeCarpetas() {
  const QString texto = Leer(kRaiz + "/CMakeLists.txt");
  QStringList orden;
  const QStringList plataforma = Leer(kRaiz + "/src/platform/CMakeLists.txt")
                                     .split('\n')
                                     .filter(QRegularExpression(QStringLiteral("^add_subdirectory")));
  for (const QString& l : plataforma)
    orden << "src/platform/" + l.section('(', 1).section(')', 0, 0).trimmed();
  orden << QStringLiteral("schema");
  const auto m = QRegularExpression(QStringLiteral(R"(foreach\(sub\s+([^)]*)\))")).match(texto);
  for (const QString& s : m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    orden << "src/" + s;
  return orden;
}

TEST(Capas, CadaBibliotecaDependeSoloDeLasConstruidasAntes) {
  const auto libs = Bibliotecas();
  ASSERT_GT(libs.size(), 15);
  const QStringList orden = OrdenDeCarpetas();
  for (auto it = libs.cbegin(); it != libs.cend(); ++it) {
    const qsizetype propia = orden.indexOf(it->carpeta);
    ASSERT_GE(propia, 0) << it->carpeta.toStdString() << " is not in the build order";
    for (const QString& d : it->deps) {
      ASSERT_TRUE(libs.contains(d)) << it.key().toStdString() << " names an unknown library " << d.toStdString();
      EXPECT_LT(orden.indexOf(libs[d].carpeta), propia)
          << it.key().toStdString() << " depends on " << d.toStdString() << ", built after it";
    }
  }
}

TEST(Capas, NingunArchivoIncluyeFueraDeSusDependencias) {
  const auto libs = Bibliotecas();
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                   QRegularExpression::MultilineOption);
  QStringList faltas;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(kRaiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      const QString relativa = QDir(kRaiz).relativeFilePath(ruta);
      const QString propia = BibliotecaDe(libs, relativa);
      if (propia.isEmpty()) continue;  // src/main.cpp: the program links everything
      const QSet<QString> permitidas = Cierre(libs, propia);
      auto m = include.globalMatch(Leer(ruta));
      while (m.hasNext()) {
        const QString incluido = m.next().captured(1);
        QString destino;
        for (const QString& candidato : {QStringLiteral("src/") + incluido, incluido,
                                         QFileInfo(relativa).path() + "/" + incluido}) {
          if (QFileInfo::exists(kRaiz + "/" + candidato)) {
            destino = QDir::cleanPath(candidato);
            break;
          }
        }
        if (destino.isEmpty()) continue;
        const QString suya = BibliotecaDe(libs, destino);
        if (!suya.isEmpty() && suya != propia && !permitidas.contains(suya))
          faltas << relativa + " includes " + incluido + " (" + suya + ", not a dependency of " + propia + ")";
      }
    }
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// Which engine is behind a connection is the connection layer's knowledge: the rest
// of the program asks it for what it needs (ado::Connection::OwnsSchema,
// HasProgramFunctions, DB_Dll::VariasFilasPorValues), so an engine added or served
// another way changes one place.
TEST(Capas, SoloLaConexionDecidePorElMotor) {
  const QRegularExpression motor(
      QStringLiteral(R"(\bEngineKind::(Sqlite|SqlServer|Oracle|Odbc)\b|\bHablaOracle\s*\(|\bKind\s*\(\s*\))"));
  QStringList faltas;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(kRaiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relativa = QDir(kRaiz).relativeFilePath(it.next());
      if (relativa.startsWith(QLatin1String("src/platform/ado/")) || relativa.startsWith(QLatin1String("src/data/")))
        continue;
      const QStringList lineas = Leer(it.filePath()).split('\n');
      for (qsizetype n = 0; n < lineas.size(); ++n)
        if (motor.match(lineas[n]).hasMatch())
          faltas << QStringLiteral("%1:%2: %3").arg(relativa).arg(n + 1).arg(lineas[n].trimmed());
    }
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

}  // namespace
