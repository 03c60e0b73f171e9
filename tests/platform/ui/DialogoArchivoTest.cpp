#include "platform/ui/DialogoArchivo.h"

#include <gtest/gtest.h>

namespace {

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
  for (const Caso& c : casos) {
    EXPECT_EQ(DialogoArchivo::FiltroQt(QString::fromUtf8(c.filtro)), QString::fromUtf8(c.qt)) << c.filtro;
  }
}

TEST(DialogoArchivo, RespuestasDePruebaSinDialogo) {
  DialogoArchivo::SetTitulo(QStringLiteral("Abrir archivo de interfase"));
  DialogoArchivo::SetFiltro(QStringLiteral("Texto (*.txt)|*.txt"));
  DialogoArchivo::ResponderPrueba(QStringLiteral("/tmp/datos.txt"));
  DialogoArchivo::ResponderCanceladoPrueba();

  DialogoArchivo::MostrarAbrir();
  EXPECT_FALSE(DialogoArchivo::Cancelado());
  EXPECT_EQ(DialogoArchivo::NombreArchivo(), QStringLiteral("/tmp/datos.txt"));

  DialogoArchivo::MostrarAbrir();
  EXPECT_TRUE(DialogoArchivo::Cancelado());
  EXPECT_EQ(DialogoArchivo::NombreArchivo(), QString());
  EXPECT_EQ(DialogoArchivo::Titulo(), QStringLiteral("Abrir archivo de interfase"));
}

}  // namespace
