// The layers are a rule the build checks, not a convention: a file may include only
// headers of its own library or of the libraries its CMakeLists.txt names in DEPS
// (and what those name in turn), and a library may depend only on libraries built
// before it. The build enforces the first part too (each library's include tree
// holds only its folder and its DEPS'), but only for the files it compiles: this
// check reads every file of the tree, headers no source includes as well, and says
// which edge is wrong.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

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
  QStringList externas;       // Qt6::Widgets, SQLite::SQLite3...
  bool sinPantallas = false;  // SIN_PANTALLAS: shows nothing
};

// Every velmar_library of the tree under `raiz`, by target name.
QMap<QString, Biblioteca> Bibliotecas(const QString& raiz) {
  QMap<QString, Biblioteca> libs;
  const QRegularExpression re(QStringLiteral(R"(velmar_library\(\s*(\w+)((?:\s+[^\s)]+)*)\s*\))"));
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      const auto m = re.match(Leer(ruta));
      if (!m.hasMatch()) continue;
      Biblioteca b;
      b.carpeta = QDir(raiz).relativeFilePath(QFileInfo(ruta).path());
      bool enDeps = false;
      for (const QString& palabra : m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (palabra == QLatin1String("SIN_PANTALLAS")) { b.sinPantallas = true; continue; }
        if (palabra == QLatin1String("DEPS")) { enDeps = true; continue; }
        if (palabra == QLatin1String("EXCLUDE")) { enDeps = false; continue; }
        if (!enDeps) continue;
        if (palabra.contains(QLatin1String("::")))
          b.externas << palabra;
        else
          b.deps << palabra;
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
QStringList OrdenDeCarpetas(const QString& raiz) {
  const QString texto = Leer(raiz + "/CMakeLists.txt");
  QStringList orden;
  const QStringList plataforma = Leer(raiz + "/src/platform/CMakeLists.txt")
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

// Each library whose DEPS name one built after it, or one that does not exist.
QStringList DependenciasFueraDeOrden(const QString& raiz) {
  const auto libs = Bibliotecas(raiz);
  const QStringList orden = OrdenDeCarpetas(raiz);
  QStringList faltas;
  for (auto it = libs.cbegin(); it != libs.cend(); ++it) {
    const qsizetype propia = orden.indexOf(it->carpeta);
    if (propia < 0) {
      faltas << it->carpeta + " is not in the build order";
      continue;
    }
    for (const QString& d : it->deps) {
      if (!libs.contains(d))
        faltas << it.key() + " names an unknown library " + d;
      else if (orden.indexOf(libs[d].carpeta) >= propia)
        faltas << it.key() + " depends on " + d + ", built after it";
    }
  }
  return faltas;
}

// Each include of a header of a library that is neither the file's own nor one of
// its DEPS (or theirs).
QStringList InclusionesFueraDeCapa(const QString& raiz) {
  const auto libs = Bibliotecas(raiz);
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                   QRegularExpression::MultilineOption);
  QStringList faltas;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      const QString relativa = QDir(raiz).relativeFilePath(ruta);
      const QString propia = BibliotecaDe(libs, relativa);
      if (propia.isEmpty()) continue;  // src/main.cpp: the program links everything
      const QSet<QString> permitidas = Cierre(libs, propia);
      auto m = include.globalMatch(Leer(ruta));
      while (m.hasNext()) {
        const QString incluido = m.next().captured(1);
        QString destino;
        for (const QString& candidato : {QStringLiteral("src/") + incluido, incluido,
                                         QFileInfo(relativa).path() + "/" + incluido}) {
          if (QFileInfo::exists(raiz + "/" + candidato)) {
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
  return faltas;
}

// A library that shows nothing (SIN_PANTALLAS: the data layer, the services, the
// ledgers) neither links Qt's widgets, itself or through any of its DEPS, nor
// includes a widget header: its callers are screens, tools and tests alike.
QStringList PantallasEnBibliotecasSinPantallas(const QString& raiz) {
  const auto libs = Bibliotecas(raiz);
  const QRegularExpression widget(
      QStringLiteral(R"re(^\s*#\s*include\s*<(QtWidgets(/\w+)?|QApplication|QWidget|QDialog|QMainWindow|Q\w*Widget\w*|)re"
                     R"re(Q\w*Layout|QLineEdit|QTextEdit|QPlainTextEdit|QLabel|Q\w*Button|QComboBox|QCheckBox|)re"
                     R"re(QMessageBox|QFileDialog|QInputDialog|QProgressDialog|QStyle|QMenu|QMenuBar|QFrame|)re"
                     R"re(QGroupBox|QScrollArea|QHeaderView|QAbstractItemView|Q\w*View|QDialogButtonBox|)re"
                     R"re(QSplashScreen|QStatusBar|QToolBar|Q\w*SpinBox|QMdiArea|QGraphics\w*)>)re"),
      QRegularExpression::MultilineOption);
  const auto conWidgets = [](const Biblioteca& b) {
    return b.externas.contains(QLatin1String("Qt6::Widgets")) || b.externas.contains(QLatin1String("Qt::Widgets"));
  };
  QStringList faltas;
  for (auto it = libs.cbegin(); it != libs.cend(); ++it) {
    if (!it->sinPantallas) continue;
    if (conWidgets(*it)) faltas << it.key() + " shows nothing but links Qt6::Widgets";
    QStringList cierre = Cierre(libs, it.key()).values();
    cierre.sort();
    for (const QString& d : cierre)
      if (conWidgets(libs[d])) faltas << it.key() + " shows nothing but links " + d + ", which links Qt6::Widgets";
    QDirIterator archivos(raiz + "/" + it->carpeta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
      const QString ruta = archivos.next();
      const QString relativa = QDir(raiz).relativeFilePath(ruta);
      if (BibliotecaDe(libs, relativa) != it.key()) continue;  // a sub-folder library of its own
      auto m = widget.globalMatch(Leer(ruta));
      while (m.hasNext())
        faltas << relativa + " includes <" + m.next().captured(1) + "> (" + it.key() + " shows nothing)";
    }
  }
  return faltas;
}

TEST(Capas, CadaBibliotecaDependeSoloDeLasConstruidasAntes) {
  ASSERT_GT(Bibliotecas(kRaiz).size(), 15);
  const QStringList faltas = DependenciasFueraDeOrden(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST(Capas, LasBibliotecasSinPantallasNoVenLosWidgets) {
  const auto libs = Bibliotecas(kRaiz);
  for (const char* lib : {"platform_util", "platform_ado", "velmar_schema", "data", "app", "accounting", "entries",
                          "auxledgers"}) {
    ASSERT_TRUE(libs.contains(lib)) << lib;
    EXPECT_TRUE(libs[lib].sinPantallas) << lib;
  }
  const QStringList faltas = PantallasEnBibliotecasSinPantallas(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST(Capas, NingunArchivoIncluyeFueraDeSusDependencias) {
  const QStringList faltas = InclusionesFueraDeCapa(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// The auxiliary ledgers are built on the accounting services, never the reverse: with
// the include check above, no file of accounting reaches a header of the ledgers.
TEST(Capas, LosMayoresAuxiliaresSeApoyanEnLaContabilidadYNoAlReves) {
  const auto libs = Bibliotecas(kRaiz);
  ASSERT_TRUE(libs.contains(QStringLiteral("accounting")));
  ASSERT_TRUE(libs.contains(QStringLiteral("auxledgers")));
  EXPECT_TRUE(Cierre(libs, QStringLiteral("auxledgers")).contains(QStringLiteral("accounting")));
  EXPECT_FALSE(Cierre(libs, QStringLiteral("accounting")).contains(QStringLiteral("auxledgers")));
}

// The check itself on a small tree laid out like the program's: sound as written,
// then with one wrong edge planted at a time, each named and nothing else.
void Escribir(const QString& raiz, const QString& relativa, const QString& texto) {
  const QString ruta = raiz + "/" + relativa;
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
  f.write(texto.toUtf8());
}

void ArbolSano(const QString& raiz) {
  Escribir(raiz, "CMakeLists.txt",
           "add_subdirectory(src/platform)\nadd_subdirectory(schema)\n"
           "foreach(sub data app app/pantallas interfaces interfaces/asistente)\nendforeach()\n");
  Escribir(raiz, "src/platform/CMakeLists.txt", "add_subdirectory(util)\nadd_subdirectory(ui)\n");
  Escribir(raiz, "src/platform/util/CMakeLists.txt", "velmar_library(platform_util DEPS Qt6::Core)\n");
  Escribir(raiz, "src/platform/ui/CMakeLists.txt", "velmar_library(platform_ui DEPS platform_util Qt6::Widgets)\n");
  Escribir(raiz, "schema/CMakeLists.txt", "velmar_library(velmar_schema DEPS platform_util)\n");
  Escribir(raiz, "src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util)\n");
  Escribir(raiz, "src/app/CMakeLists.txt",
           "velmar_library(app SIN_PANTALLAS DEPS data velmar_schema platform_util EXCLUDE pantallas)\n");
  Escribir(raiz, "src/app/pantallas/CMakeLists.txt", "velmar_library(app_pantallas DEPS app platform_ui)\n");
  Escribir(raiz, "src/interfaces/CMakeLists.txt", "velmar_library(interfaces DEPS app_pantallas app EXCLUDE asistente)\n");
  Escribir(raiz, "src/interfaces/asistente/CMakeLists.txt",
           "velmar_library(velmar_interfaces_asistente DEPS interfaces app)\n");
  Escribir(raiz, "src/platform/util/Util.h", "#pragma once\n");
  Escribir(raiz, "src/platform/ui/Ventana.h", "#pragma once\n#include \"platform/util/Util.h\"\n");
  Escribir(raiz, "schema/Esquema.h", "#pragma once\n");
  Escribir(raiz, "src/data/Datos.h", "#pragma once\n#include \"platform/util/Util.h\"\n");
  Escribir(raiz, "src/data/Datos.cpp", "#include \"Datos.h\"\n");
  Escribir(raiz, "src/app/Inicio.h", "#pragma once\n");
  Escribir(raiz, "src/app/Inicio.cpp",
           "#include \"Inicio.h\"\n#include \"data/Datos.h\"\n#include \"schema/Esquema.h\"\n#include <QString>\n");
  Escribir(raiz, "src/app/pantallas/Splash.cpp",
           "#include \"app/Inicio.h\"\n#include \"platform/ui/Ventana.h\"\n#include <QWidget>\n");
  Escribir(raiz, "src/interfaces/Mascara.h", "#pragma once\n#include \"data/Datos.h\"\n");
  Escribir(raiz, "src/interfaces/asistente/Asistente.h", "#pragma once\n#include \"interfaces/Mascara.h\"\n");
  Escribir(raiz, "src/main.cpp", "#include \"interfaces/asistente/Asistente.h\"\n");
}

TEST(Capas, ElControlRechazaCadaAristaPlantada) {
  struct Caso {
    const char* archivo;
    const char* texto;
    const char* falta;  // empty: the tree is sound
  };
  const Caso casos[] = {
      {"src/data/Datos.cpp", "#include \"Datos.h\"\n", ""},
      {"src/data/Datos.cpp", "#include \"app/Inicio.h\"\n",
       "src/data/Datos.cpp includes app/Inicio.h (app, not a dependency of data)"},
      {"src/data/Datos.h", "#pragma once\n#include \"platform/ui/Ventana.h\"\n",
       "src/data/Datos.h includes platform/ui/Ventana.h (platform_ui, not a dependency of data)"},
      {"schema/Esquema.h", "#pragma once\n#include \"data/Datos.h\"\n",
       "schema/Esquema.h includes data/Datos.h (data, not a dependency of velmar_schema)"},
      {"src/interfaces/Mascara.h", "#pragma once\n#include \"interfaces/asistente/Asistente.h\"\n",
       "src/interfaces/Mascara.h includes interfaces/asistente/Asistente.h "
       "(velmar_interfaces_asistente, not a dependency of interfaces)"},
      {"src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util app)\n",
       "data depends on app, built after it"},
      {"src/app/Inicio.cpp", "#include \"platform/ui/Ventana.h\"\n",
       "src/app/Inicio.cpp includes platform/ui/Ventana.h (platform_ui, not a dependency of app)"},
      {"src/app/Inicio.h", "#pragma once\n#include <QTreeWidget>\n",
       "src/app/Inicio.h includes <QTreeWidget> (app shows nothing)"},
      {"src/app/CMakeLists.txt", "velmar_library(app SIN_PANTALLAS DEPS data velmar_schema platform_ui EXCLUDE pantallas)\n",
       "app shows nothing but links platform_ui, which links Qt6::Widgets"},
      {"src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util Qt6::Widgets)\n",
       "app shows nothing but links data, which links Qt6::Widgets\n"
       "data shows nothing but links Qt6::Widgets"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + ": " + c.texto);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArbolSano(dir.path());
    Escribir(dir.path(), c.archivo, c.texto);
    const QStringList faltas = InclusionesFueraDeCapa(dir.path()) + DependenciasFueraDeOrden(dir.path()) +
                               PantallasEnBibliotecasSinPantallas(dir.path());
    EXPECT_EQ(faltas.join('\n').toStdString(), c.falta);
  }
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
