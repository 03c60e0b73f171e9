// Test kind: screen
// Paging through a grid's buffer, inserting and deleting rows.
#include "interfaces/GrillaCajas.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// The grid under test with its boxes, buttons and label. Members are initialised in the order they
// are declared, so the window, buffer, buttons and label must stay above g, which takes them in
// its constructor.
struct Grilla {
  QWidget pantalla;
  BufferCajas buffer{{100, 4}};
  QPushButton* av = new QPushButton(&pantalla);
  QPushButton* rt = new QPushButton(&pantalla);
  QLabel* etiqueta = new QLabel(&pantalla);
  GrillaCajas g{Controles::CrearArreglo(&pantalla, QStringLiteral("brwtxt"), 12), 6, 2, 600, &buffer, av, rt,
                etiqueta};
  Grilla() {
    // b is the first box of the row, so its two fields go to b and b + 1. The lambda holds this,
    // so a Grilla must not be copied or moved.
    g.dibujarFila = [this](int fila, int b) {
      g.Cajas()[b]->setText(buffer.Campo(fila, 0).trimmed());
      g.Cajas()[b + 1]->setText(buffer.Campo(fila, 1).trimmed());
    };
  }
  QStringList Textos() const {
    QStringList t;
    for (int i = 0; i < 12; i += 2) t << g.Cajas()[i]->text();
    return t;
  }
};

TEST(GrillaCajasTest, PaginasHasta99YVuelta) {
  Grilla s;
  for (int i = 1; i <= 8; ++i) s.buffer.Agregar({QStringLiteral("N%1").arg(i), QStringLiteral("1")});
  s.g.MostrarPagina();
  EXPECT_EQ(s.etiqueta->text(), QStringLiteral("Página: 1"));
  s.g.Avanzar();
  EXPECT_EQ(s.etiqueta->text(), QStringLiteral("PAGINA: 2"));
  // Six rows fit a page of 12 boxes, two to a row, so page 2 starts at row 7. Box 3 is in the
  // second row shown, hence row 8, whose first box is 2.
  EXPECT_EQ(s.Textos(), (QStringList{"N7", "N8", "", "", "", ""}));
  EXPECT_EQ(s.g.FilaDeCaja(3), 8);
  EXPECT_EQ(s.g.PrimeraCaja(8), 2);
  // Far more presses than pages: the page number stops at 99. From there 98 steps back reach page
  // 1.
  for (int i = 0; i < 200; ++i) s.g.Avanzar();
  EXPECT_EQ(s.g.PaginaActual(), 99);
  EXPECT_FALSE(s.av->isEnabled());
  for (int i = 0; i < 98; ++i) s.g.Retroceder();
  EXPECT_EQ(s.g.PaginaActual(), 1);
  EXPECT_TRUE(s.rt->isEnabled());  // disabled only when pressed once more
  s.g.Retroceder();
  EXPECT_FALSE(s.rt->isEnabled());
  EXPECT_EQ(s.g.PaginaActual(), 1);
}

TEST(GrillaCajasTest, InsertarYBorrarRedibujanLaPagina) {
  Grilla s;
  for (const char* n : {"A", "B", "C"}) s.buffer.Agregar({QString::fromLatin1(n), QStringLiteral("1")});
  // Nothing calls MostrarPagina here, so the texts checked below depend on Insertar and Eliminar
  // redrawing the page themselves.
  s.g.Insertar(2);
  EXPECT_EQ(s.Textos(), (QStringList{"A", "", "B", "C", "", ""}));
  s.g.Eliminar(1);
  EXPECT_EQ(s.Textos(), (QStringList{"", "B", "C", "", "", ""}));
  // One insertion and one removal over three rows still leave the end at 4, with the fourth row
  // blank.
  EXPECT_EQ(s.buffer.Fin(), 4);
}

}  // namespace
