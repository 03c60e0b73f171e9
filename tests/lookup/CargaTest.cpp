// The rows the grid lookup reads: what each cell shows, the check marks the default
// values give, and quantity cells changed after the load, as the list's view shows
// them (not only as the row reports them).
#include "LookupFixture.h"

#include <QAbstractItemModel>
#include <QLocale>

namespace {

using Carga = LookupFixture;

// The texts the view shows for one column, in list order.
QStringList Vistos(QTreeWidget* lista, int columna) {
  QStringList r;
  const QAbstractItemModel* m = lista->model();
  for (int i = 0; i < m->rowCount(); ++i) r << m->data(m->index(i, columna)).toString();
  return r;
}

TEST_F(Carga, CeldasComoLasMuestraLaLista) {
  Ejecutar("CREATE TABLE T_CARGA (ORDEN INT, CODIGO VARCHAR(10), DETALLE VARCHAR(20))");
  Ejecutar("INSERT INTO T_CARGA VALUES (1, ' A1 ', '  uno  '), (2, NULL, NULL), (3, 'B2', 'dos')");
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO, DETALLE, ORDEN FROM T_CARGA ORDER BY ORDEN";
  f.Cargar();
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 3);
  const struct {
    int columna;
    QStringList textos;
  } casos[] = {
      {0, {"A1", "", "B2"}},
      {1, {"uno", "", "dos"}},
      {2, {"1", "2", "3"}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Textos(f.ListView1, c.columna), c.textos) << c.columna;
    EXPECT_EQ(Vistos(f.ListView1, c.columna), c.textos) << c.columna;
  }
  EXPECT_EQ(f.Busqueda(1, "do"), 3);
  f.ListView1->setCurrentItem(f.ListView1->topLevelItem(2));
  f.CampoDevuelto = "DETALLE";
  f.CmdAceptar_Click();
  EXPECT_EQ(f.ValorDevuelto.ToString(), "dos");
}

TEST_F(Carga, MarcasInicialesYCantidades) {
  Ejecutar("CREATE TABLE T_CANT (ORDEN INT, CODIGO VARCHAR(10), Cantidad VARCHAR(10))");
  Ejecutar("INSERT INTO T_CANT VALUES (1, '1234', '2'), (2, '23', '1'), (3, '99', '3'), (4, '', '0')");
  Lib_FrmCons3 f;
  f.CheckBoxes = true;
  f.UsaCantidades = true;
  f.CampoDevuelto = "CODIGO";
  f.ValoresDefault = "1234,5678";
  f.SQL = "SELECT CODIGO, Cantidad, ORDEN FROM T_CANT ORDER BY ORDEN";
  f.Cargar();
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 4);
  auto marcas = [&] {
    QString r;
    for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i)
      r += f.ListView1->topLevelItem(i)->checkState(0) == Qt::Checked ? '+' : '-';
    return r;
  };
  // The test is whether the value occurs in the text: 23 does, and so does an empty value.
  EXPECT_EQ(marcas(), "++-+");
  const struct {
    int fila;
    Qt::Key tecla;
    const char* marcasDespues;
    QString cantidad;
  } pasos[] = {
      {0, Qt::Key_Insert, "++-+", QLocale::system().toString(3.0, 'f', 1)},
      {1, Qt::Key_Delete, "+--+", "0.00"},
      {2, Qt::Key_Delete, "+--+", QLocale::system().toString(2.0, 'f', 1)},
      {2, Qt::Key_Insert, "+-++", QLocale::system().toString(3.0, 'f', 1)},
  };
  f.ListView1->setFocus();
  for (const auto& p : pasos) {
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(p.fila));
    QTest::keyClick(f.ListView1, p.tecla);
    EXPECT_EQ(marcas(), p.marcasDespues) << p.fila;
    EXPECT_EQ(f.ListView1->topLevelItem(p.fila)->text(1), p.cantidad) << p.fila;
    EXPECT_EQ(Vistos(f.ListView1, 1).value(p.fila), p.cantidad) << p.fila;
  }
  f.CmdAceptar_Click();
  ASSERT_TRUE(f.Valores.has_value());
  EXPECT_EQ(*f.Valores, (QStringList{"1234", "99", ""}));
}

}  // namespace
