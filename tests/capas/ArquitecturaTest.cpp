// Test kind: unit
// ARCHITECTURE.md is the newcomer's one page: each step stands on lines of its own,
// none of them a paragraph run into a single line of over 400 characters.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace {

constexpr int kCaracteresMaximos = 400;

// Each line of `texto` over the limit: "line n: m characters".
QStringList LineasLargas(const QString& texto) {
  QStringList largas;
  const QStringList lineas = texto.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lineas.size(); ++i)
    if (lineas[i].size() > kCaracteresMaximos)
      largas << QStringLiteral("line %1: %2 characters").arg(i + 1).arg(lineas[i].size());
  return largas;
}

TEST(Arquitectura, NingunaLineaDeLaPaginaPasaDeCuatrocientosCaracteres) {
  QFile f(QStringLiteral(VELMAR_SOURCE_DIR "/ARCHITECTURE.md"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no ARCHITECTURE.md in " VELMAR_SOURCE_DIR;
  const QString texto = QString::fromUtf8(f.readAll());
  ASSERT_TRUE(texto.contains(QLatin1String("## How to add a screen")));
  EXPECT_TRUE(LineasLargas(texto).isEmpty()) << LineasLargas(texto).join(QLatin1Char('\n')).toStdString();
}

// Planted pages: a line at the limit passes, one past it is named by its number,
// accented letters counted as one character each.
TEST(Arquitectura, UnaLineaPlantadaDeMasSeNombra) {
  const QString limite(kCaracteresMaximos, QLatin1Char('a'));
  const struct {
    QString texto;
    QString largas;
  } casos[] = {
      {"# Page\n" + limite + "\n- short\n", ""},
      {"# Page\n\n" + limite + "b\n", "line 3: 401 characters"},
      {QString(kCaracteresMaximos, QChar(0x00F1)) + "\n" + limite + "\u00e1\n", "line 2: 401 characters"},
  };
  for (const auto& c : casos) EXPECT_EQ(LineasLargas(c.texto).join(QLatin1Char('\n')), c.largas) << c.largas.toStdString();
}

}  // namespace
