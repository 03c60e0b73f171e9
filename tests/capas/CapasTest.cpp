// Test kind: unit
// The layers are a rule the build checks, not a convention: a file may include only
// headers of its own library or of the libraries it links (and what those link in
// turn), and a library may link only libraries built before it. The build enforces
// the first part too (each library's include tree holds only its folder and its
// DEPS'), but only for the files it compiles: this check reads the build's own target
// graph (every edge, however it was added) and every file of the tree, headers no
// source includes as well, in either include form, and says which edge is wrong.
#include "ArbolPlantado.h"
#include "Grafo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using planta::ArbolSano;
using planta::Escribir;

const QString kRaiz = QStringLiteral(VELMAR_SOURCE_DIR);

QString Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The folder of each velmar_library of the tree under `raiz` (relative to it, e.g.
// "src/data"), by target name: which library a class or a function belongs to.
struct Biblioteca {
  QString carpeta;
};

QMap<QString, Biblioteca> Bibliotecas(const QString& raiz) {
  QMap<QString, Biblioteca> libs;
  const QRegularExpression re(QStringLiteral(R"(velmar_library\(\s*(\w+))"));
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      const auto m = re.match(Leer(ruta));
      if (m.hasMatch()) libs.insert(m.captured(1), {QDir(raiz).relativeFilePath(QFileInfo(ruta).path())});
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

// The build's own graph of this tree (cmake/VelmarLibrary.cmake writes it at every
// configuration), so an edge added anywhere (a DEPS, or a target_link_libraries in
// another folder) is seen as the build sees it.
grafo::Grafo GrafoReal() { return grafo::Leer(QStringLiteral(VELMAR_GRAFO)); }

// Each library of the program that links one built after it, or names a library that
// does not exist.
QStringList DependenciasFueraDeOrden(const grafo::Grafo& g) {
  QStringList faltas;
  for (const QString& lib : grafo::BibliotecasDelPrograma(g)) {
    for (const QString& d : g[lib].enlaces) {
      if (!g.contains(d)) {
        if (!d.contains(QLatin1String("::"))) faltas << lib + " names an unknown library " + d;
      } else if (g[d].DelPrograma() && g[d].orden >= g[lib].orden) {
        faltas << lib + " depends on " + d + ", built after it";
      }
    }
  }
  return faltas;
}

// The files of the tree's program folders, absolute.
QStringList ArchivosDelArbol(const QString& raiz) {
  QStringList archivos;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) archivos << QDir::cleanPath(it.next());
  }
  archivos.sort();
  return archivos;
}

// Each include, in either form ("x.h" or <x.h>), of a header of a library that is
// neither the file's own nor one it reaches through its links; headers no source
// includes are read too.
QStringList InclusionesFueraDeCapa(const QString& raiz, const grafo::Grafo& g) {
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re"),
                                   QRegularExpression::MultilineOption);
  const QString base = QDir::cleanPath(raiz);
  QStringList faltas;
  for (const QString& ruta : ArchivosDelArbol(base)) {
    const QString relativa = QDir(base).relativeFilePath(ruta);
    const QString propia = grafo::BibliotecaDe(g, ruta);
    if (propia.isEmpty()) continue;  // src/main.cpp: the program links everything
    const QSet<QString> permitidas = grafo::Cierre(g, propia);
    auto m = include.globalMatch(Leer(ruta));
    while (m.hasNext()) {
      const auto inclusion = m.next();
      const bool angulos = inclusion.captured(1) == QLatin1String("<");
      const QString incluido = inclusion.captured(2);
      QStringList candidatos{QStringLiteral("src/") + incluido, incluido};
      if (!angulos) candidatos.prepend(QFileInfo(relativa).path() + "/" + incluido);
      QString destino;
      for (const QString& candidato : candidatos) {
        const QString limpio = QDir::cleanPath(base + "/" + candidato);
        if (limpio.startsWith(base + "/") && QFileInfo(limpio).isFile()) {
          destino = limpio;
          break;
        }
      }
      if (destino.isEmpty()) continue;
      const QString suya = grafo::BibliotecaDe(g, destino);
      if (!suya.isEmpty() && suya != propia && !permitidas.contains(suya))
        faltas << relativa + " includes " + (angulos ? "<" + incluido + ">" : incluido) + " (" + suya +
                      ", not a dependency of " + propia + ")";
    }
  }
  return faltas;
}

// A library that shows nothing (SIN_PANTALLAS: the data layer, the services, the
// ledgers) neither links Qt's widgets, itself or through anything it links, nor
// includes a widget header: its callers are screens, tools and tests alike.
QStringList PantallasEnBibliotecasSinPantallas(const QString& raiz, const grafo::Grafo& g) {
  const QRegularExpression widget(
      QStringLiteral(R"re(^\s*#\s*include\s*<(QtWidgets(/\w+)?|QApplication|QWidget|QDialog|QMainWindow|Q\w*Widget\w*|)re"
                     R"re(Q\w*Layout|QLineEdit|QTextEdit|QPlainTextEdit|QLabel|Q\w*Button|QComboBox|QCheckBox|)re"
                     R"re(QMessageBox|QFileDialog|QInputDialog|QProgressDialog|QStyle|QMenu|QMenuBar|QFrame|)re"
                     R"re(QGroupBox|QScrollArea|QHeaderView|QAbstractItemView|Q(?!ByteArrayView|StringView|AnyStringView)\w*View|)re"
                     R"re(QDialogButtonBox|)re"
                     R"re(QSplashScreen|QStatusBar|QToolBar|Q\w*SpinBox|QMdiArea|QGraphics\w*)>)re"),
      QRegularExpression::MultilineOption);
  const auto conWidgets = [&](const QString& lib) {
    return g.value(lib).enlaces.contains(QLatin1String("Qt6::Widgets")) ||
           g.value(lib).enlaces.contains(QLatin1String("Qt::Widgets"));
  };
  const QString base = QDir::cleanPath(raiz);
  QStringList faltas;
  for (const QString& lib : grafo::BibliotecasDelPrograma(g)) {
    if (!g[lib].sinPantallas) continue;
    if (conWidgets(lib)) faltas << lib + " shows nothing but links Qt6::Widgets";
    QStringList cierre = grafo::Cierre(g, lib).values();
    cierre.sort();
    for (const QString& d : cierre)
      if (conWidgets(d)) faltas << lib + " shows nothing but links " + d + ", which links Qt6::Widgets";
    for (const QString& ruta : ArchivosDelArbol(base)) {
      if (grafo::BibliotecaDe(g, ruta) != lib) continue;
      auto m = widget.globalMatch(Leer(ruta));
      while (m.hasNext())
        faltas << QDir(base).relativeFilePath(ruta) + " includes <" + m.next().captured(1) + "> (" + lib +
                      " shows nothing)";
    }
  }
  return faltas;
}

TEST(Capas, CadaBibliotecaDependeSoloDeLasConstruidasAntes) {
  const grafo::Grafo g = GrafoReal();
  ASSERT_GT(grafo::BibliotecasDelPrograma(g).size(), 15) << "no graph of the build in " VELMAR_GRAFO;
  const QStringList faltas = DependenciasFueraDeOrden(g);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST(Capas, LasBibliotecasSinPantallasNoVenLosWidgets) {
  const grafo::Grafo g = GrafoReal();
  for (const char* lib : {"platform_util", "platform_ado", "velmar_schema", "data", "app", "accounting", "entries",
                          "auxledgers"}) {
    ASSERT_TRUE(g.contains(lib)) << lib;
    EXPECT_TRUE(g[lib].sinPantallas) << lib;
  }
  const QStringList faltas = PantallasEnBibliotecasSinPantallas(kRaiz, g);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST(Capas, NingunArchivoIncluyeFueraDeSusDependencias) {
  const QStringList faltas = InclusionesFueraDeCapa(kRaiz, GrafoReal());
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// The auxiliary ledgers are built on the accounting services, never the reverse: with
// the include check above, no file of accounting reaches a header of the ledgers.
TEST(Capas, LosMayoresAuxiliaresSeApoyanEnLaContabilidadYNoAlReves) {
  const grafo::Grafo g = GrafoReal();
  ASSERT_TRUE(g.contains(QStringLiteral("accounting")));
  ASSERT_TRUE(g.contains(QStringLiteral("auxledgers")));
  EXPECT_TRUE(grafo::Cierre(g, QStringLiteral("auxledgers")).contains(QStringLiteral("accounting")));
  EXPECT_FALSE(grafo::Cierre(g, QStringLiteral("accounting")).contains(QStringLiteral("auxledgers")));
}

// The checks themselves on a small project laid out like the program's, configured by
// CMake with the program's own velmar_library (ArbolPlantado.h): sound as written,
// then with one wrong edge planted at a time, each named and nothing else.
// What CMake refused of a tree, or what the layer checks find in the graph it built.
QStringList FaltasDeCapas(const QString& raiz) {
  QString salida;
  const grafo::Grafo g = grafo::Configurar(raiz, raiz + "/construccion", &salida);
  if (g.isEmpty()) {
    // The configuration stopped: its own messages say why.
    QStringList motivos;
    const QStringList lineas = salida.split('\n');
    for (qsizetype n = 0; n < lineas.size(); ++n)
      if (lineas[n].startsWith(QLatin1String("CMake Error")))
        for (qsizetype k = n + 1; k < lineas.size() && !lineas[k].trimmed().isEmpty() &&
                                  !lineas[k].startsWith(QLatin1String("Call Stack"));
             ++k)
          motivos << lineas[k].trimmed();
    return motivos.isEmpty() ? QStringList{salida} : motivos;
  }
  return InclusionesFueraDeCapa(raiz, g) + DependenciasFueraDeOrden(g) + PantallasEnBibliotecasSinPantallas(raiz, g);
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
      // Angle brackets, in a header nothing compiles.
      {"src/data/Suelto.h", "#pragma once\n#include <app/Inicio.h>\n",
       "src/data/Suelto.h includes <app/Inicio.h> (app, not a dependency of data)"},
      {"src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util app)\n",
       "data depends on app, built after it"},
      // An upward edge added outside velmar_library, in another folder.
      {"tests/CMakeLists.txt", "target_link_libraries(data PRIVATE app)\n", "data depends on app, built after it"},
      {"src/data/CMakeLists.txt",
       "velmar_library(data SIN_PANTALLAS DEPS platform_util)\ntarget_link_libraries(data PRIVATE app)\n",
       "data depends on app, built after it"},
      {"src/app/Inicio.cpp", "#include \"platform/ui/Ventana.h\"\n",
       "src/app/Inicio.cpp includes platform/ui/Ventana.h (platform_ui, not a dependency of app)"},
      {"src/app/Inicio.h", "#pragma once\n#include <QTreeWidget>\n",
       "src/app/Inicio.h includes <QTreeWidget> (app shows nothing)"},
      {"src/app/CMakeLists.txt", "velmar_library(app SIN_PANTALLAS DEPS data velmar_schema platform_ui EXCLUDE pantallas)\n",
       "app shows nothing but reaches the widget library through platform_ui"},
      {"src/data/CMakeLists.txt", "velmar_library(data SIN_PANTALLAS DEPS platform_util Qt6::Widgets)\n",
       "data shows nothing but links Qt6::Widgets"},
      {"tests/CMakeLists.txt", "target_link_libraries(data PRIVATE platform_ui)\n",
       "data shows nothing but links platform_ui, which links Qt6::Widgets\n"
       "app shows nothing but links platform_ui, which links Qt6::Widgets"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + ": " + c.texto);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArbolSano(dir.path());
    Escribir(dir.path(), c.archivo, c.texto);
    EXPECT_EQ(FaltasDeCapas(dir.path()).join('\n').toStdString(), c.falta);
  }
}

// Which engine is behind a connection is the connection layer's knowledge: the rest
// of the program asks it for what it needs (ado::Connection::OwnsSchema,
// HasProgramFunctions, DB_Dll::VariasFilasPorValues), so an engine added or served
// another way changes one place. Besides the engine kinds, the connection layer's own
// helpers that test or open one engine (every function its headers declare with an
// engine in its name, ado::IsOracleServer and the like) are its alone.
QStringList DecisionesDeMotorFueraDeLaConexion(const QString& raiz) {
  QStringList ayudas;
  const QRegularExpression declarada(
      QStringLiteral(R"(\b(\w*(?:Oracle|Sqlite|SQLite|SqlServer|Odbc|ODBC)\w*)\s*\()"));
  QDirIterator cabeceras(raiz + "/src/platform/ado", {QStringLiteral("*.h")}, QDir::Files);
  while (cabeceras.hasNext()) {
    auto m = declarada.globalMatch(Leer(cabeceras.next()));
    while (m.hasNext()) ayudas << QRegularExpression::escape(m.next().captured(1));
  }
  ayudas.removeDuplicates();
  QString patron = QStringLiteral(R"(\bEngineKind::(Sqlite|SqlServer|Oracle|Odbc)\b|\bHablaOracle\s*\(|\bKind\s*\(\s*\))");
  if (!ayudas.isEmpty()) patron += QStringLiteral(R"(|\b(%1)\s*\()").arg(ayudas.join('|'));
  const QRegularExpression motor(patron);
  // Oracle's mark in a server's name ("#server") is the connection layer's to write
  // and to read: a screen that writes or tests it decides the engine from the text.
  const QRegularExpression marca(
      QStringLiteral(R"re((["']#["']).*\b\w*(servidor|server)\w*\b|\b\w*(servidor|server)\w*\b.*(["']#["']))re"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList faltas;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relativa = QDir(raiz).relativeFilePath(it.next());
      if (relativa.startsWith(QLatin1String("src/platform/ado/")) || relativa.startsWith(QLatin1String("src/data/")))
        continue;
      const QStringList lineas = Leer(it.filePath()).split('\n');
      for (qsizetype n = 0; n < lineas.size(); ++n)
        if (motor.match(lineas[n]).hasMatch() || marca.match(lineas[n]).hasMatch())
          faltas << QStringLiteral("%1:%2: %3").arg(relativa).arg(n + 1).arg(lineas[n].trimmed());
    }
  }
  return faltas;
}

TEST(Capas, SoloLaConexionDecidePorElMotor) {
  const QStringList faltas = DecisionesDeMotorFueraDeLaConexion(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A class is declared and defined in one library: a member defined by a library other
// than the one whose header declares the class is an edge no include and no DEPS shows
// (the declaring library links without it, and only the program's final link finds it).
QStringList DefinicionesFueraDeSuBiblioteca(const QString& raiz) {
  const auto libs = Bibliotecas(raiz);
  const QRegularExpression clase(QStringLiteral(R"(^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{)"),
                                 QRegularExpression::MultilineOption);
  const QRegularExpression definicion(QStringLiteral(R"(^(?!\s|#|//)[^;{}()=]*?\b(\w+)::(~?\w+)\s*\()"),
                                      QRegularExpression::MultilineOption);
  QMap<QString, QSet<QString>> duenas;  // class -> libraries whose headers declare it
  QStringList fuentes;
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relativa = QDir(raiz).relativeFilePath(it.next());
      const QString propia = BibliotecaDe(libs, relativa);
      if (propia.isEmpty()) continue;
      if (relativa.endsWith(QLatin1String(".cpp"))) {
        fuentes << relativa;
        continue;
      }
      auto m = clase.globalMatch(Leer(it.filePath()));
      while (m.hasNext()) duenas[m.next().captured(1)].insert(propia);
    }
  }
  // Free functions: a header declares them at its top level, unindented (a class's
  // members stand indented), and one library defines them. A function is known by its
  // namespace and its name; one in an unnamed namespace is the file's own.
  const QRegularExpression libre(
      QStringLiteral(R"(^(?!\s|#|//|return\b|using\b|typedef\b|friend\b)[^;{}()=/]*?[\w>&*]\s+[&*]*(\w+)\s*\([^;{}]*\)\s*(?:noexcept\s*)?;)"),
      QRegularExpression::MultilineOption);
  const QRegularExpression definicionLibre(
      QStringLiteral(R"(^(?!\s|#|//|return\b|static\b)[^;{}()=/]*?[\w>&*]\s+[&*]*((?:\w+::)*)(\w+)\s*\([^;{}]*\)\s*(?:noexcept\s*)?\{)"),
      QRegularExpression::MultilineOption);
  // The namespace at each position: opened by "namespace x {" and closed by "}  // namespace".
  const auto espacioEn = [](const QString& texto, qsizetype posicion) {
    static const QRegularExpression marca(QStringLiteral(R"(^(?:namespace\s*([\w:]*)\s*\{|\}\s*//\s*namespace))"),
                                          QRegularExpression::MultilineOption);
    QStringList pila;
    auto m = marca.globalMatch(texto.left(posicion));
    while (m.hasNext()) {
      const auto x = m.next();
      if (x.captured(0).startsWith(QLatin1Char('}'))) {
        if (!pila.isEmpty()) pila.removeLast();
      } else {
        pila << (x.captured(1).isEmpty() ? QStringLiteral("{}") : x.captured(1));
      }
    }
    return pila.join(QStringLiteral("::"));
  };
  const auto nombrado = [](const QString& espacio, const QString& nombre) {
    if (espacio.isEmpty() || nombre.isEmpty()) return espacio + nombre;
    return espacio + QStringLiteral("::") + nombre;
  };
  QMap<QString, QSet<QString>> libres;  // "namespace::function" -> libraries whose headers declare it
  for (const QString& base : {QStringLiteral("src"), QStringLiteral("schema")}) {
    QDirIterator it(raiz + "/" + base, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relativa = QDir(raiz).relativeFilePath(it.next());
      const QString propia = BibliotecaDe(libs, relativa);
      if (propia.isEmpty()) continue;
      const QString texto = Leer(it.filePath());
      auto m = libre.globalMatch(texto);
      while (m.hasNext()) {
        const auto d = m.next();
        libres[nombrado(espacioEn(texto, d.capturedStart()), d.captured(1))].insert(propia);
      }
    }
  }
  QStringList faltas;
  for (const QString& relativa : fuentes) {
    const QString propia = BibliotecaDe(libs, relativa);
    const QString texto = Leer(raiz + "/" + relativa);
    auto l = definicionLibre.globalMatch(texto);
    while (l.hasNext()) {
      const auto d = l.next();
      const QString espacio = espacioEn(texto, d.capturedStart());
      if (espacio.contains(QLatin1String("{}"))) continue;
      const QString calificador = d.captured(1).chopped(qMin<qsizetype>(2, d.captured(1).size()));
      if (duenas.contains(calificador.section(QStringLiteral("::"), -1))) continue;  // a member: checked below
      const QString clave = nombrado(nombrado(espacio, calificador), d.captured(2));
      const QSet<QString> suyas = libres.value(clave);
      if (suyas.size() != 1 || suyas.contains(propia)) continue;
      faltas << relativa + " defines " + clave + ", declared in " + *suyas.begin();
    }
    auto m = definicion.globalMatch(texto);
    while (m.hasNext()) {
      const auto d = m.next();
      const QSet<QString> suyas = duenas.value(d.captured(1));
      if (suyas.size() != 1 || suyas.contains(propia)) continue;  // unknown, or a name several libraries use
      faltas << relativa + " defines " + d.captured(1) + "::" + d.captured(2) + ", declared in " + *suyas.begin();
    }
  }
  faltas.removeDuplicates();
  return faltas;
}

TEST(Capas, CadaClaseSeDefineEnLaBibliotecaQueLaDeclara) {
  const QStringList faltas = DefinicionesFueraDeSuBiblioteca(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// Both checks above, on a small tree laid out like the program's with one wrong file
// planted at a time: each names what it must, and a clean file passes.
TEST(Capas, LosControlesDeMotorYDefinicionesVenLoPlantado) {
  struct Caso {
    const char* archivo;
    const char* texto;
    const char* falta;
  };
  const Caso casos[] = {
      {"src/app/Inicio.cpp", "bool Servidor(const QString& s) { return s.isEmpty(); }\n", ""},
      {"src/app/Inicio.cpp", "  if (ado::IsOracleServer(servidor)) return;\n",
       "src/app/Inicio.cpp:1: if (ado::IsOracleServer(servidor)) return;"},
      {"src/app/Inicio.cpp", "  if (c.Kind() == ado::EngineKind::Oracle) return;\n",
       "src/app/Inicio.cpp:1: if (c.Kind() == ado::EngineKind::Oracle) return;"},
      {"src/data/Datos.cpp", "  if (ado::IsOracleServer(servidor)) return;\n", ""},
      {"src/app/Inicio.cpp", "void Datos::Cargar() {}\n",
       "src/app/Inicio.cpp defines Datos::Cargar, declared in data"},
      {"src/data/Datos.cpp", "void Datos::Cargar() {}\n", ""},
      // A free function defined by a library other than the one whose header declares it.
      {"src/app/Inicio.cpp", "namespace datos {\nQString Formato(int n) {\n  return {};\n}\n}  // namespace datos\n",
       "src/app/Inicio.cpp defines datos::Formato, declared in data"},
      {"src/app/Inicio.cpp", "QString datos::Formato(int n) { return {}; }\n",
       "src/app/Inicio.cpp defines datos::Formato, declared in data"},
      {"src/data/Datos.cpp", "namespace datos {\nQString Formato(int n) {\n  return {};\n}\n}  // namespace datos\n", ""},
      // The file's own helper, or one of another namespace, that shares the name.
      {"src/app/Inicio.cpp", "namespace {\nQString Formato(int n) { return {}; }\n}  // namespace\n", ""},
      {"src/app/Inicio.cpp", "QString Formato(int n) {\n  return {};\n}\n", ""},
      // Oracle's mark written or read outside the connection layer.
      {"src/app/Inicio.cpp", "  const QString s = oracle ? QStringLiteral(\"#\") + servidor : servidor;\n",
       "src/app/Inicio.cpp:1: const QString s = oracle ? QStringLiteral(\"#\") + servidor : servidor;"},
      {"src/app/Inicio.cpp", "  if (servidor.contains(QLatin1Char('#'))) return;\n",
       "src/app/Inicio.cpp:1: if (servidor.contains(QLatin1Char('#'))) return;"},
      {"src/data/Datos.cpp", "  if (servidor.contains(QLatin1Char('#'))) return;\n", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + ": " + c.texto);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArbolSano(dir.path());
    Escribir(dir.path(), "src/platform/ado/Conexion.h",
             "#pragma once\nnamespace ado {\nbool IsOracleServer(const QString& server);\n}\n");
    Escribir(dir.path(), "src/data/Datos.h",
             "#pragma once\nclass Datos {\n public:\n  void Cargar();\n};\nnamespace datos {\nQString Formato(int n);\n}  // namespace datos\n");
    Escribir(dir.path(), c.archivo, c.texto);
    const QStringList faltas = DecisionesDeMotorFueraDeLaConexion(dir.path()) + DefinicionesFueraDeSuBiblioteca(dir.path());
    EXPECT_EQ(faltas.join('\n').toStdString(), c.falta);
  }
}

// Every test file says what kind of test it holds ("// Test kind: ..."), which CTest
// labels it with (cmake/EtiquetasPruebas.cmake), so `-L unit` runs no database and
// `-L screen` every widget. The fixtures that need a database or a screen say so too
// ("// Fixture kind: ..."), and a file may not declare less than what it includes,
// directly or through another header, needs.
const QStringList kTipos = {QStringLiteral("unit"), QStringLiteral("database"), QStringLiteral("screen"),
                            QStringLiteral("process")};

QString TipoDeclarado(const QString& texto, const QString& marca) {
  const auto m = QRegularExpression(QStringLiteral("^// %1 kind: (\\w+)$").arg(marca),
                                    QRegularExpression::MultilineOption)
                     .match(texto);
  return m.hasMatch() ? m.captured(1) : QString();
}

// What a header of the program or of the toolkit needs of a test that includes it: a
// widget, or a header of the program that includes one at any depth, shows a screen;
// a connection, a recordset, Qt's SQL or the schema that builds a company file,
// included by the test or its fixture itself, opens a database. `carpeta` is the folder of the program's file that includes it, for an
// include by its own folder's name.
QString TipoDeCabecera(const QString& raiz, const QString& incluido, bool delSistema, const QString& carpeta = {},
                       QSet<QString>* vistas = nullptr) {
  static const QRegularExpression widget(QStringLiteral(
      R"(^(QtWidgets(/\w+)?|QtTest(/\w+)?|QApplication|QWidget|QDialog|QMainWindow|Q\w*Widget\w*|Q\w*Layout|QLineEdit|)"
      R"(QTextEdit|QLabel|Q\w*Button|QComboBox|QCheckBox|QMessageBox|QFileDialog|QMenu|QAction|QTest|QSignalSpy|)"
      R"(Q(?!ByteArrayView|StringView|AnyStringView)\w*View|QGroupBox|QScrollArea|QHeaderView|Q\w*SpinBox)$)"));
  static const QRegularExpression sql(QStringLiteral(R"(^QtSql(/\w+)?$|^QSql\w*$)"));
  static const QRegularExpression incluye(QStringLiteral(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re"),
                                          QRegularExpression::MultilineOption);
  static const QStringList conBase{QStringLiteral("platform/ado/Connection.h"), QStringLiteral("platform/ado/Recordset.h"),
                                   QStringLiteral("schema/EsquemaEmbebido.h"), QStringLiteral("schema/DemoEmpresa.h")};
  if (delSistema && widget.match(incluido).hasMatch()) return QStringLiteral("screen");
  if (delSistema && sql.match(incluido).hasMatch()) return QStringLiteral("database");
  QString destino;
  QStringList candidatos{QStringLiteral("src/") + incluido, incluido};
  if (!delSistema && !carpeta.isEmpty()) candidatos.prepend(carpeta + "/" + incluido);
  for (const QString& candidato : candidatos) {
    const QString limpio = QDir::cleanPath(candidato);
    if ((limpio.startsWith(QLatin1String("src/")) || limpio.startsWith(QLatin1String("schema/"))) &&
        QFileInfo(raiz + "/" + limpio).isFile()) {
      destino = limpio;
      break;
    }
  }
  if (destino.isEmpty()) return kTipos.first();  // the toolkit's or the library's own
  const QString nombre = destino.startsWith(QLatin1String("src/")) ? destino.mid(4) : destino;
  if (conBase.contains(nombre)) return QStringLiteral("database");
  // The program's header: what it includes, followed to any depth.
  QSet<QString> propias;
  QSet<QString>& visto = vistas ? *vistas : propias;
  if (visto.contains(destino)) return kTipos.first();
  visto.insert(destino);
  auto m = incluye.globalMatch(Leer(raiz + "/" + destino));
  while (m.hasNext()) {
    const auto inclusion = m.next();
    // A widget at any depth is a screen the header builds; a connection it includes
    // on its way (nearly every header of the program reaches one) opens nothing.
    if (TipoDeCabecera(raiz, inclusion.captured(2), inclusion.captured(1) == QLatin1String("<"),
                       QFileInfo(destino).path(), &visto) == QLatin1String("screen"))
      return QStringLiteral("screen");
  }
  return kTipos.first();
}

// The most a file's fixtures and headers need: the highest kind declared by a fixture
// it includes, followed through the headers those include, or needed by a header of
// the program or the toolkit it includes.
QString TipoDeSusFixtures(const QString& raiz, const QString& relativa, QSet<QString>& vistas) {
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re"),
                                   QRegularExpression::MultilineOption);
  QString tipo = kTipos.first();
  const auto subir = [&](const QString& otro) {
    if (kTipos.indexOf(otro) > kTipos.indexOf(tipo)) tipo = otro;
  };
  auto m = include.globalMatch(Leer(raiz + "/" + relativa));
  while (m.hasNext()) {
    const auto inclusion = m.next();
    const QString incluido = inclusion.captured(2);
    const bool delSistema = inclusion.captured(1) == QLatin1String("<");
    QString destino;
    if (!delSistema)
      for (const QString& candidato :
           {QFileInfo(relativa).path() + "/" + incluido, QStringLiteral("tests/") + incluido})
        if (QFileInfo::exists(raiz + "/" + candidato)) {
          destino = QDir::cleanPath(candidato);
          break;
        }
    if (destino.isEmpty()) {
      subir(TipoDeCabecera(raiz, incluido, delSistema));
      continue;
    }
    if (vistas.contains(destino)) continue;
    vistas.insert(destino);
    subir(TipoDeclarado(Leer(raiz + "/" + destino), QStringLiteral("Fixture")));
    subir(TipoDeSusFixtures(raiz, destino, vistas));
  }
  return tipo;
}

QStringList TiposDePruebaEnFalta(const QString& raiz) {
  QStringList faltas;
  QDirIterator it(raiz + "/tests", {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relativa = QDir(raiz).relativeFilePath(it.next());
    const QString texto = Leer(it.filePath());
    QSet<QString> vistas;
    if (relativa.endsWith(QLatin1String(".h"))) {
      // A fixture that shows a screen or opens a company through the program's or the
      // toolkit's headers says so itself; one built on a declared fixture inherits it.
      QString necesario = kTipos.first();
      auto m = QRegularExpression(QStringLiteral(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re"),
                                  QRegularExpression::MultilineOption)
                   .globalMatch(texto);
      while (m.hasNext()) {
        const auto inclusion = m.next();
        const bool delSistema = inclusion.captured(1) == QLatin1String("<");
        if (!delSistema && (QFileInfo::exists(raiz + "/tests/" + inclusion.captured(2)) ||
                            QFileInfo::exists(QFileInfo(it.filePath()).path() + "/" + inclusion.captured(2))))
          continue;
        const QString suyo = TipoDeCabecera(raiz, inclusion.captured(2), delSistema);
        if (kTipos.indexOf(suyo) > kTipos.indexOf(necesario)) necesario = suyo;
      }
      const QString declarado = TipoDeclarado(texto, QStringLiteral("Fixture"));
      if (necesario != kTipos.first() && kTipos.indexOf(declarado) < kTipos.indexOf(necesario))
        faltas << relativa + " needs " + necesario + " but declares " +
                      (declarado.isEmpty() ? QStringLiteral("no fixture kind") : declarado);
      continue;
    }
    if (!QRegularExpression(QStringLiteral(R"(\b(TYPED_)?TEST(_F|_P)?\()")).match(texto).hasMatch()) continue;
    const QString declarado = TipoDeclarado(texto, QStringLiteral("Test"));
    if (!kTipos.contains(declarado)) {
      faltas << relativa + " declares no test kind (" + kTipos.join('|') + ")";
      continue;
    }
    const QString necesario = TipoDeSusFixtures(raiz, relativa, vistas);
    if (kTipos.indexOf(necesario) > kTipos.indexOf(declarado))
      faltas << relativa + " declares " + declarado + " but its fixtures need " + necesario;
  }
  faltas.sort();
  return faltas;
}

TEST(Capas, CadaArchivoDePruebasDeclaraSuTipo) {
  const QStringList faltas = TiposDePruebaEnFalta(kRaiz);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST(Capas, ElTipoDePruebaSeControlaEnLoPlantado) {
  struct Caso {
    const char* texto;
    const char* falta;
  };
  const Caso casos[] = {
      {"// Test kind: unit\nTEST(A, B) {}\n", ""},
      {"TEST(A, B) {}\n", "tests/x/ATest.cpp declares no test kind (unit|database|screen|process)"},
      {"// Test kind: pronto\nTEST(A, B) {}\n", "tests/x/ATest.cpp declares no test kind (unit|database|screen|process)"},
      {"// Test kind: unit\n#include \"BaseFixture.h\"\nTEST_F(A, B) {}\n",
       "tests/x/ATest.cpp declares unit but its fixtures need database"},
      {"// Test kind: database\n#include \"BaseFixture.h\"\nTEST_F(A, B) {}\n", ""},
      {"// Test kind: database\n#include \"x/PantallaFixture.h\"\nTEST_F(A, B) {}\n",
       "tests/x/ATest.cpp declares database but its fixtures need screen"},
      {"// Test kind: screen\n#include \"x/PantallaFixture.h\"\nTEST_F(A, B) {}\n", ""},
      // A screen test relabelled database, and a unit test that builds a company file.
      {"// Test kind: database\n#include \"app/Pantalla.h\"\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares database but its fixtures need screen"},
      {"// Test kind: database\n#include <QTest>\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares database but its fixtures need screen"},
      {"// Test kind: unit\n#include \"schema/DemoEmpresa.h\"\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares unit but its fixtures need database"},
      {"// Test kind: unit\n#include \"x/SinTipo.h\"\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares unit but its fixtures need database\n"
       "tests/x/SinTipo.h needs database but declares no fixture kind"},
      {"// Test kind: unit\n#include \"app/Texto.h\"\n#include <QString>\nTEST(A, B) {}\n", ""},
      // A file of typed cases only, and a dialog whose widget include is two headers deep.
      {"TYPED_TEST_SUITE(A, Tipos);\nTYPED_TEST(A, B) {}\n",
       "tests/x/ATest.cpp declares no test kind (unit|database|screen|process)"},
      {"// Test kind: database\n#include \"app/Dialogo.h\"\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares database but its fixtures need screen"},
      {"// Test kind: database\n#include <app/Dialogo.h>\nTEST(A, B) {}\n",
       "tests/x/ATest.cpp declares database but its fixtures need screen"},
      {"// Test kind: screen\n#include \"app/Dialogo.h\"\nTEST(A, B) {}\n", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Escribir(dir.path(), "tests/support/Base.h", "// Fixture kind: database\n#pragma once\n");
    Escribir(dir.path(), "tests/x/BaseFixture.h", "#pragma once\n#include \"support/Base.h\"\n");
    Escribir(dir.path(), "tests/x/PantallaFixture.h",
             "// Fixture kind: screen\n#pragma once\n#include \"BaseFixture.h\"\n");
    Escribir(dir.path(), "src/app/Pantalla.h", "#pragma once\n#include <QDialog>\n");
    Escribir(dir.path(), "src/app/Texto.h", "#pragma once\n#include <QString>\n");
    Escribir(dir.path(), "src/app/Dialogo.h", "#pragma once\n#include \"Marco.h\"\n");
    Escribir(dir.path(), "src/app/Marco.h", "#pragma once\n#include \"app/Pantalla.h\"\n");
    Escribir(dir.path(), "schema/DemoEmpresa.h", "#pragma once\n");
    if (QByteArray(c.texto).contains("SinTipo.h"))
      Escribir(dir.path(), "tests/x/SinTipo.h", "#pragma once\n#include \"schema/DemoEmpresa.h\"\n");
    Escribir(dir.path(), "tests/x/ATest.cpp", c.texto);
    EXPECT_EQ(TiposDePruebaEnFalta(dir.path()).join('\n').toStdString(), c.falta);
  }
}

// The kind CTest gives each case, as cmake/EtiquetasPruebas.cmake labels it: every
// case of the program's tests carries one of the kinds (or sweep), none "sin_tipo",
// whichever macro declared its suite.
QStringList CasosSinTipo(const QMap<QString, QStringList>& etiquetas) {
  QStringList faltas;
  for (auto it = etiquetas.cbegin(); it != etiquetas.cend(); ++it) {
    bool conTipo = false;
    for (const QString& e : *it) conTipo = conTipo || kTipos.contains(e) || e == QLatin1String("sweep");
    if (!conTipo) faltas << it.key() + " is labelled " + it->join(';');
  }
  return faltas;
}

QString Ejecutar(const QString& programa, const QStringList& argumentos, const QString& carpeta = {}) {
  QProcess p;
  if (!carpeta.isEmpty()) p.setWorkingDirectory(carpeta);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, argumentos);
  p.waitForFinished(-1);
  return QString::fromUtf8(p.readAll());
}

TEST(Capas, CadaCasoLlevaSuTipoEnCTest) {
  const QString json = Ejecutar(QStringLiteral(VELMAR_CTEST), {QStringLiteral("--show-only=json-v1")},
                                QStringLiteral(VELMAR_BINARY_DIR));
  const QJsonArray pruebas = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("tests")).toArray();
  QMap<QString, QStringList> etiquetas;
  for (const QJsonValue& prueba : pruebas) {
    const QString nombre = prueba[QLatin1String("name")].toString();
    if (nombre.endsWith(QLatin1String("_NOT_BUILT"))) continue;  // an executable not built yet
    QStringList suyas;
    for (const QJsonValue& propiedad : prueba[QLatin1String("properties")].toArray())
      if (propiedad[QLatin1String("name")].toString() == QLatin1String("LABELS"))
        for (const QJsonValue& e : propiedad[QLatin1String("value")].toArray()) suyas << e.toString();
    etiquetas.insert(nombre, suyas);
  }
  ASSERT_TRUE(etiquetas.contains(QStringLiteral("Capas.CadaCasoLlevaSuTipoEnCTest"))) << json.left(2000).toStdString();
  const QStringList faltas = CasosSinTipo(etiquetas);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// The labelling itself, run by CMake on a planted file and the names GoogleTest gives
// each form of suite: plain, fixture, parameterized, typed and typed-parameterized.
TEST(Capas, LasEtiquetasSeDanACadaFormaDeSuite) {
  struct Caso {
    const char* texto;
    const char* casos;
    const char* etiquetas;  // each case's, one a line
  };
  const Caso casos[] = {
      {"// Test kind: database\nTEST(Llana, A) {}\nTEST_F(Fija, B) {}\n", "Llana.A;Fija.B",
       "Llana.A=database;p\nFija.B=database;p"},
      {"// Test kind: screen\nTEST_P(Param, A) {}\nINSTANTIATE_TEST_SUITE_P(Pre, Param, v);\n", "Pre/Param.A/0",
       "Pre/Param.A/0=screen;p"},
      {"// Test kind: database\nTYPED_TEST_SUITE(Tipada, Tipos);\nTYPED_TEST(Tipada, A) {}\n", "Tipada/0.A;Tipada/1.A",
       "Tipada/0.A=database;p\nTipada/1.A=database;p"},
      {"// Test kind: unit\nTYPED_TEST_SUITE_P(TipadaP);\nTYPED_TEST_P(TipadaP, A) {}\n", "Pre/TipadaP/0.A",
       "Pre/TipadaP/0.A=unit;p"},
      {"// Test kind: unit\nTEST_F(BarridoX, A) {}\n", "BarridoX.A", "BarridoX.A=sweep;p"},
      // No kind declared: the case is labelled so, and the check names it.
      {"TYPED_TEST_SUITE(Tipada, Tipos);\nTYPED_TEST(Tipada, A) {}\n", "Tipada/0.A", "Tipada/0.A=sin_tipo;p"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Escribir(dir.path(), "ATest.cpp", c.texto);
    const QString salida = Ejecutar(
        QStringLiteral(VELMAR_CMAKE),
        {QStringLiteral("-Dvelmar_mostrar=1"), QStringLiteral("-Dvelmar_lista=casos"),
         QStringLiteral("-Dcasos=") + c.casos, QStringLiteral("-Dvelmar_programa=p"),
         QStringLiteral("-Dvelmar_fuentes=") + dir.path() + QStringLiteral("/ATest.cpp"), QStringLiteral("-P"),
         QStringLiteral(VELMAR_SOURCE_DIR "/cmake/EtiquetasPruebas.cmake")});
    EXPECT_EQ(salida.trimmed().toStdString(), c.etiquetas);
    QMap<QString, QStringList> etiquetas;
    for (const QString& linea : salida.trimmed().split('\n'))
      etiquetas.insert(linea.section('=', 0, 0), linea.section('=', 1).split(';'));
    const bool sinTipo = QByteArray(c.etiquetas).contains("sin_tipo");
    EXPECT_EQ(CasosSinTipo(etiquetas).isEmpty(), !sinTipo) << CasosSinTipo(etiquetas).join('\n').toStdString();
  }
}

}  // namespace
