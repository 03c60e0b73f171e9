// Test kind: unit
// A function longer than a screenful is several jobs under one name: none in the
// program runs over 100 lines, from its signature to its closing brace.
#include "support/CodigoFuente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

constexpr int kLineasMaximas = 100;

QString Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

TEST(Funciones, NingunaDelProgramaPasaDeCienLineas) {
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  ASSERT_TRUE(src.exists());
  QStringList largas;
  int leidas = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    for (const FuncionDefinida& f : FuncionesDefinidas(Leer(it.filePath()))) {
      ++leidas;
      if (f.Lineas() > kLineasMaximas)
        largas << QStringLiteral("%1:%2: %3, %4 lines").arg(ruta).arg(f.primera).arg(f.nombre).arg(f.Lineas());
    }
  }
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
       {"Vale 1", "F 1"}},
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
    for (const FuncionDefinida& f : FuncionesDefinidas(c.codigo)) halladas << f.nombre + ' ' + QString::number(f.Lineas());
    EXPECT_EQ(halladas, c.halladas) << c.codigo.toStdString();
  }
}

}  // namespace
