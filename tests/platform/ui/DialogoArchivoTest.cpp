// Test kind: screen
#include "platform/ui/DialogoArchivo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QThread>
#include <QTreeView>

namespace {

// Checks the file dialog in three ways: the translation of filter strings, the scripted answers
// that stand in for the user, and the look of a real dialog in Spanish. The scripted calls work on
// state held by DialogoArchivo itself, so a title or an answer set by one call is seen by the
// next. The last test passes a QFileDialog through Preparar, shows it over a temporary folder and
// measures its inner views.
TEST(DialogoArchivo, FiltroDelRuntimeAFiltroDeQt) {
  struct Caso {
    const char* filtro;
    const char* qt;
  } casos[] = {
      {"Texto (*.txt)|*.txt|Todos (*.*)|*.*", "Texto (*.txt);;Todos (*)"},
      {"Textos|*.txt", "Textos (*.txt)"},
      {"Planillas|*.xls;*.csv", "Planillas (*.xls *.csv)"},
      {"Planillas (*.xls;*.csv)|*.xls;*.csv", "Planillas (*.xls *.csv)"},
      {"Todos|*.*", "Todos (*)"},
      {"", ""},
  };
  // Each filter is a list of name and pattern pairs. In "Planillas|*.xls;*.csv" the semicolon
  // becomes a space and the pattern goes in brackets after the name. A name that already ends in
  // its pattern does not get it twice.
  for (const Caso& c : casos) {
    EXPECT_EQ(DialogoArchivo::FiltroQt(QString::fromUtf8(c.filtro)), QString::fromUtf8(c.qt)) << c.filtro;
  }
}

TEST(DialogoArchivo, RespuestasDePruebaSinDialogo) {
  DialogoArchivo::SetTitulo(QStringLiteral("Abrir archivo de interfase"));
  DialogoArchivo::SetFiltro(QStringLiteral("Texto (*.txt)|*.txt"));
  // Answers are used in the order queued: the first MostrarAbrir gets the path, the second the
  // cancel.
  DialogoArchivo::ResponderPrueba(QStringLiteral("/tmp/datos.txt"));
  DialogoArchivo::ResponderCanceladoPrueba();

  DialogoArchivo::MostrarAbrir();
  EXPECT_FALSE(DialogoArchivo::Cancelado());
  EXPECT_EQ(DialogoArchivo::NombreArchivo(), QStringLiteral("/tmp/datos.txt"));

  DialogoArchivo::MostrarAbrir();
  EXPECT_TRUE(DialogoArchivo::Cancelado());
  // Cancelling clears the name left by the first call, while the title stays.
  EXPECT_EQ(DialogoArchivo::NombreArchivo(), QString());
  EXPECT_EQ(DialogoArchivo::Titulo(), QStringLiteral("Abrir archivo de interfase"));
}

}  // namespace

namespace {

// A folder with a subfolder and a file, shown in the program's file dialog: its
// captions, the list's headings and the type and date of each entry in Spanish, each
// column as wide as what it shows.
TEST(DialogoArchivo, ElDialogoHablaCastellanoYNoCortaSusColumnas) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Balances del ejercicio")));
  QFile f(dir.filePath(QStringLiteral("proyeccion.htm")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html></html>");
  f.close();
  // A user's folder with a long name, listed among the places on the left.
  QTemporaryDir afuera;
  const QString casa = afuera.filePath(QStringLiteral("Carpeta personal de la usuaria"));
  ASSERT_TRUE(QDir().mkpath(casa));
  const QByteArray casaAntes = qgetenv("HOME");
  // The long home folder is in place only while the dialog is constructed, then the old value
  // returns.
  qputenv("HOME", casa.toLocal8Bit());
  QFileDialog d(nullptr, QStringLiteral("Guardar como"));
  qputenv("HOME", casaAntes);
  DialogoArchivo::Preparar(d);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDirectory(dir.path());
  d.setViewMode(QFileDialog::Detail);
  d.show();
  // This is the name Qt's own dialog gives its detail view; a native dialog would have no such
  // child.
  auto* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(vista, nullptr);
  QAbstractItemModel* modelo = vista->model();
  QModelIndex raiz = vista->rootIndex();
  // The folder is read in the background, so events must run before rows appear. The wait is at
  // most 200 turns of 10 ms, and the root is read again each time because it may change.
  for (int i = 0; i < 200 && modelo->rowCount(raiz) < 2; ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
    raiz = vista->rootIndex();
  }
  ASSERT_EQ(modelo->rowCount(raiz), 2);
  QStringList titulos;
  for (int c = 0; c < 4; ++c) titulos << modelo->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos, (QStringList{"Nombre", "Tamaño", "Tipo", "Fecha de modificación"}));
  QStringList tipos;
  for (int r = 0; r < 2; ++r) {
    const QString tipo = modelo->index(r, 2, raiz).data().toString();
    tipos << tipo;
    const QString fecha = modelo->index(r, 3, raiz).data().toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(fecha).hasMatch())
        << fecha.toStdString();
    // Column 0, the name, is left out of the width check.
    for (int c = 1; c < 4; ++c) {
      const QString texto = modelo->index(r, c, raiz).data().toString();
      EXPECT_GE(vista->header()->sectionSize(c), vista->fontMetrics().horizontalAdvance(texto)) << texto.toStdString();
    }
  }
  // Sorted so that the order of the rows does not matter.
  tipos.sort();
  EXPECT_EQ(tipos, (QStringList{"Archivo HTM", "Carpeta"}));
  // The places on the left show their names whole.
  auto* lugares = d.findChild<QListView*>(QStringLiteral("sidebar"));
  ASSERT_NE(lugares, nullptr);
  ASSERT_GT(lugares->model()->rowCount(), 0);
  // The viewport is the visible part, without frame or scroll bar.
  EXPECT_GE(lugares->viewport()->width(), lugares->sizeHintForColumn(0));
  // Qt's own captions, in Spanish.
  QStringList rotulos;
  for (QLabel* l : d.findChildren<QLabel*>()) rotulos << l->text();
  EXPECT_FALSE(rotulos.contains(QStringLiteral("File &name:")) || rotulos.contains(QStringLiteral("Look in:")))
      << rotulos.join(',').toStdString();
  d.close();
}

}  // namespace
