// Test kind: screen
#include "platform/ui/EntornoUi.h"
#include "platform/util/Entorno.h"
#include "RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace {

// Checks the helpers that deal with the machine and the desktop: names, temporary folder, list
// lookup, opening a document and fitting a window to the screen. Names and folder come from the
// real system, so only their shape is tested. Opening goes through a replaceable callback, which
// lets the test see the URL and choose the answer without launching a program. The widget tests
// need a running Qt application.
TEST(Entorno, EnvironmentNames) {
  EXPECT_FALSE(Entorno::NombreEquipo().isEmpty());
  EXPECT_FALSE(Entorno::UsuarioWindows().isEmpty());
  const QString temp = Entorno::CarpetaTemporal();
  EXPECT_TRUE(QFileInfo(temp).isDir());
  EXPECT_TRUE(QFileInfo(temp).isWritable());
  // Callers have to add the separator themselves when they append a file name.
  EXPECT_FALSE(temp.endsWith(u'/'));
}

TEST(Entorno, NoEstaEnLista) {
  const QStringList items{U("1.1.01"), U("Caja")};
  EXPECT_FALSE(Entorno::NoEstaEnLista(U("Caja"), items));
  // True means absent, and the comparison is case-sensitive: "caja" does not match "Caja".
  EXPECT_TRUE(Entorno::NoEstaEnLista(U("caja"), items));
  EXPECT_TRUE(Entorno::NoEstaEnLista(U("1.1.02"), items));
  QListWidget list;
  list.addItems(items);
  EXPECT_FALSE(Entorno::NoEstaEnLista(U("1.1.01"), &list));
  EXPECT_TRUE(Entorno::NoEstaEnLista(U("X"), &list));
}

TEST(Entorno, AbrirConProgramaRespondeComoElEscritorio) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(U("informe.html"));
  QFile f(file);
  // The file has to exist, though it may be empty, because a missing path gets a different answer
  // below.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QUrl opened;
  bool answer = true;
  Entorno::SetAbridor([&](const QUrl& url) {
    opened = url;
    return answer;
  });
  // Answers follow the Windows ShellExecute convention, where anything above 32 is success.
  EXPECT_GT(Entorno::AbrirConPrograma(nullptr, U("open"), file), 32);
  EXPECT_EQ(opened, QUrl::fromLocalFile(file));
  // A bare file name is looked up in the folder given as the last argument.
  EXPECT_GT(Entorno::AbrirConPrograma(nullptr, U("open"), U("informe.html"), QString(), dir.path()), 32);
  // A file URL given as text must reach the callback as the same URL, not wrapped a second time as
  // if it were a path.
  EXPECT_GT(Entorno::AbrirConPrograma(nullptr, U("open"), QUrl::fromLocalFile(file).toString()), 32);
  EXPECT_EQ(opened, QUrl::fromLocalFile(file));
  answer = false;
  EXPECT_EQ(Entorno::AbrirConPrograma(nullptr, U("open"), file), 31);
  // The callback would still refuse here and give 31, so getting 2 shows that the missing file is
  // noticed first.
  EXPECT_EQ(Entorno::AbrirConPrograma(nullptr, U("open"), file + U(".no")), 2);
}

TEST(Entorno, AjustarFormularioEncajaLaVentanaEnSuPantalla) {
  QWidget w;
  w.resize(20000, 20000);
  w.move(-5000, -5000);
  Entorno::AjustarFormulario(&w);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(w.width(), area.width());
  EXPECT_LE(w.height(), area.height());
  // Uses the frame's corner, not the client area's, so the title bar starts inside the usable part
  // of the screen.
  EXPECT_TRUE(area.contains(w.frameGeometry().topLeft()));
}

}  // namespace
