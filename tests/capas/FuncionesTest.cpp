// Test kind: unit
// A function longer than a screenful is several jobs under one name: none in the
// program runs over 100 lines, from its signature to its closing brace, in any file
// the program is built from (its libraries' folders as the build's graph gives them,
// src/ and schema/ alike), lambdas kept outside a function included.
#include "ArbolPlantado.h"
#include "Grafo.h"
#include "support/PiezasCodigo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLineasMaximas = 100;

QString Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Every function over the limit in the files the program `g` builds is made of that
// stand under `raiz`; `leidas` counts the functions read.
QStringList FuncionesLargas(const grafo::Grafo& g, const QString& raiz, int* leidas = nullptr) {
  const QDir base(QDir::cleanPath(raiz));
  QStringList largas;
  for (const QString& ruta : grafo::FuentesDelPrograma(g, QStringLiteral("velmar"))) {
    if (!ruta.startsWith(base.path() + QLatin1Char('/'))) continue;  // made by the build
    for (const FuncionDefinida& f : FuncionesDefinidas(Leer(ruta), true)) {
      if (leidas) ++*leidas;
      if (f.Lineas() > kLineasMaximas)
        largas << QStringLiteral("%1:%2: %3, %4 lines").arg(base.relativeFilePath(ruta)).arg(f.primera).arg(f.nombre).arg(f.Lineas());
    }
  }
  return largas;
}

TEST(Funciones, NingunaDelProgramaPasaDeCienLineas) {
  const grafo::Grafo g = grafo::Leer(QStringLiteral(VELMAR_GRAFO));
  const QStringList fuentes = grafo::FuentesDelPrograma(g, QStringLiteral("velmar"));
  ASSERT_TRUE(fuentes.contains(QStringLiteral(VELMAR_SOURCE_DIR "/schema/DemoEmpresa.cpp")))
      << "no graph of the build in " VELMAR_GRAFO;
  ASSERT_TRUE(fuentes.contains(QStringLiteral(VELMAR_SOURCE_DIR "/src/main.cpp")));
  int leidas = 0;
  const QStringList largas = FuncionesLargas(g, QStringLiteral(VELMAR_SOURCE_DIR), &leidas);
  EXPECT_GT(leidas, 1000);
  EXPECT_TRUE(largas.isEmpty()) << largas.join(QLatin1Char('\n')).toStdString();
}

// The reading of a file's functions on the forms the program writes them in.
QString Cuerpo(int lineas) { return QStringLiteral("  x();\n").repeated(lineas); }

TEST(Funciones, SeLeenEnCadaFormaQueLasEscribe) {
  const struct {
    QString codigo;
    QStringList halladas;  // "name lines"
  } casos[] = {
      {"int Libre(int a) {\n" + Cuerpo(98) + "}\n", {"Libre 100"}},
      {"int Libre(int a) {\n" + Cuerpo(99) + "}\n", {"Libre 101"}},
      {"QString Clase::Metodo(const QString& s,\n                      int n) const {\n" + Cuerpo(2) + "}\n",
       {"Clase::Metodo 5"}},
      {"Clase::Clase(int a) : a_(a), b_{a, 2}, c_() {\n  x();\n}\nClase::~Clase() { y(); }\n",
       {"Clase::Clase 3", "Clase::~Clase 1"}},
      {"namespace {\nstruct Caso {\n  int a;\n  bool Vale() const { return a > 0; }\n};\n"
       "const QStringList kLista{\"a\", \"b\"};\nauto kF = [](int a) {\n  return a;\n};\n}  // namespace\n"
       "enum class E { A, B };\nvoid F() noexcept {}\n",
       {"Vale 1", "kF(lambda) 3", "F 1"}},
      // Lambdas kept outside any function: in a table, handed to a call, a member's
      // initializer; one inside another is part of it.
      {"const Caso kCasos[] = {\n    {\"a\", [](int x) {\n       return x;\n     }},\n    {\"b\", [] { return 0; }},\n};\n"
       "const int kUno = Calcular([&]() mutable -> int {\n  auto y = [] { return 1; };\n  return y();\n});\n"
       "struct S {\n  std::function<void()> f_ = [this] {\n    g();\n  };\n};\n",
       {"kCasos(lambda) 3", "kCasos(lambda) 1", "kUno(lambda) 4", "f_(lambda) 3"}},
      // Braces inside literals, comments and directives are no code; a lambda and a
      // local class belong to the function they stand in.
      {"// void G() {\n#define H() {\nvoid F() {\n  auto s = R\"(a { b)\";\n  char c = '{';\n  /* } */\n"
       "  auto l = [] {\n    return 1;\n  };\n  struct L { int M() { return 2; } };\n}\n",
       {"F 9"}},
      {"auto Siguiente(int a) -> int {\n  return a + 1;\n}\nbool operator==(const A& a, const A& b) {\n  return true;\n}\n",
       {"Siguiente 3", "operator== 3"}},
  };
  for (const auto& c : casos) {
    QStringList halladas;
    for (const FuncionDefinida& f : FuncionesDefinidas(c.codigo, true)) halladas << f.nombre + ' ' + QString::number(f.Lineas());
    EXPECT_EQ(halladas, c.halladas) << c.codigo.toStdString();
  }
}

// The check on a small project built as the program is: each form the program may
// grow a long function in is named, in whichever of the program's folders it stands.
TEST(Funciones, LasLargasPlantadasSeNombran) {
  const struct {
    const char* archivo;
    QString codigo;
    QString falta;
  } casos[] = {
      {"src/data/Datos.cpp", "int Corta() {\n" + Cuerpo(98) + "}\n", ""},
      {"src/data/Datos.cpp", "int Larga() {\n" + Cuerpo(99) + "}\n", "src/data/Datos.cpp:1: Larga, 101 lines"},
      // Program code outside src/, linked into the program.
      {"schema/Esquema.cpp", "void BienesDeUso(Carga& carga) {\n" + Cuerpo(100) + "}\n",
       "schema/Esquema.cpp:1: BienesDeUso, 102 lines"},
      {"src/data/Datos.h", "#pragma once\nstruct D {\n  void M() {\n" + Cuerpo(99) + "  }\n};\n",
       "src/data/Datos.h:3: M, 101 lines"},
      // A lambda kept at namespace scope.
      {"src/data/Datos.cpp", "namespace {\nconst auto kPaso = [](int a) {\n" + Cuerpo(117) + "};\n}  // namespace\n",
       "src/data/Datos.cpp:2: kPaso(lambda), 119 lines"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo + (" " + c.codigo.left(40)).toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    planta::ArbolSano(dir.path());
    planta::Escribir(dir.path(), c.archivo, c.codigo);
    QString salida;
    const grafo::Grafo g = grafo::Configurar(dir.path(), dir.path() + "/construccion", &salida);
    ASSERT_FALSE(g.isEmpty()) << salida.toStdString();
    EXPECT_EQ(FuncionesLargas(g, dir.path()).join('\n').toStdString(), c.falta.toStdString());
  }
}

}  // namespace
