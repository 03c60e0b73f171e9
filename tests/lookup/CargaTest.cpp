// Test kind: screen
// The rows the grid lookup reads: what each cell shows, the check marks the default
// values give, and quantity cells changed after the load, as the list's view shows
// them (not only as the row reports them).
#include "LookupFixture.h"

#include "platform/ado/OrdenTexto.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <algorithm>

#include "platform/util/Runtime.h"
#include "platform/util/Variant.h"

namespace {

using Carga = LookupFixture;

// The texts the view shows for one column, in list order.
QStringList Vistos(ListaConsulta* lista, int columna) {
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

// Texts of every kind the engine keeps (plain, accented, long, blank, a number kept in
// a text column, a real number) read into the cells as the value's text, and a click
// on a column orders the rows by their texts as the databases' collation does: case
// and accents do not part letters, and rows that compare equal keep their order.
TEST_F(Carga, TextosDeTodaFormaYOrdenPorColumna) {
  Ejecutar("CREATE TABLE T_FORMAS (ORDEN INT, CODIGO VARCHAR(200), IMPORTE FLOAT)");
  const QString largo = QString(150, QLatin1Char('x')) + QStringLiteral("ñ");
  Ejecutar("INSERT INTO T_FORMAS VALUES (1, 'b', 1.5), (2, 'Árbol ', 2), (3, '  a', NULL), (4, '" + largo +
           "', -3.25), (5, 'B', 0), (6, NULL, 10)");
  Ejecutar("INSERT INTO T_FORMAS (ORDEN, CODIGO) VALUES (7, 42)");
  Lib_FrmCons3 f;
  f.SQL = "SELECT ORDEN, CODIGO, IMPORTE FROM T_FORMAS ORDER BY ORDEN";
  f.Cargar();
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 7);
  const QStringList codigos{"b", "Árbol", "a", largo, "B", "", "42"};
  EXPECT_EQ(Textos(f.ListView1, 1), codigos);
  EXPECT_EQ(Vistos(f.ListView1, 1), codigos);
  QStringList importes;
  for (const Variant& v : {Variant(1.5), Variant(2.0), Variant(), Variant(-3.25), Variant(0.0), Variant(10.0), Variant()})
    importes << (v.IsEmpty() ? QString() : vbrt::Trim(v.ToString()));
  EXPECT_EQ(Textos(f.ListView1, 2), importes);

  f.ListView1->sortItems(1, Qt::AscendingOrder);
  EXPECT_EQ(Textos(f.ListView1, 1), (QStringList{"", "42", "a", "Árbol", "b", "B", largo}));
  f.ListView1->sortItems(1, Qt::DescendingOrder);
  EXPECT_EQ(Textos(f.ListView1, 1), (QStringList{largo, "b", "B", "Árbol", "a", "42", ""}));

  // A cell changed after the load keeps the others of its row.
  const FilaConsulta fila = f.ListView1->topLevelItem(0);
  const QString antes = fila->text(2);
  fila->setText(1, QStringLiteral("cambiado"));
  EXPECT_EQ(fila->text(1), "cambiado");
  EXPECT_EQ(fila->text(2), antes);
  EXPECT_EQ(Vistos(f.ListView1, 1).value(0), "cambiado");
}

}  // namespace

namespace {

// The list keeps a row's texts one byte a character when they all fit and two when
// not, with its cells' ends as wide as the row's length needs: every form reads back
// as written, a cell changed keeps its neighbours, and texts of either form order as
// the databases' collation orders them.
TEST(TextosFilas, CadaFormaSeLeeComoSeEscribio) {
  const QStringList filas[] = {
      {"A1", "Árbol ñandú", ""},
      {"€ 12", "Ωmega", "x"},
      {QString(300, QLatin1Char('a')), "b", QString(40, QChar(0x20AC))},
      {"corto", QString(70000, QLatin1Char('z')), "fin"},
      {},
  };
  TextosFilas t;
  for (const QStringList& f : filas) t.Agregar(f);
  ASSERT_EQ(t.Cantidad(), 5);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.Texto(r, c).toString(), filas[r].value(c)) << r << " " << c;

  t.Cambiar(0, 1, QStringLiteral("Δ cambiado"));
  t.Cambiar(4, 2, QStringLiteral("nuevo"));
  EXPECT_EQ(t.Texto(0, 0).toString(), "A1");
  EXPECT_EQ(t.Texto(0, 1).toString(), "Δ cambiado");
  EXPECT_EQ(t.Texto(4, 2).toString(), "nuevo");
  EXPECT_EQ(t.Texto(4, 0).toString(), "");

  const QString textos[] = {"b", "Árbol", "€", "a", "", "B", "Ωmega", "ñ", "n", "Arbol"};
  for (const QString& a : textos)
    for (const QString& b : textos) {
      TextosFilas par;
      par.Agregar(QStringList{a});
      par.Agregar(QStringList{b});
      const int esperado = ado::CompararTextos(a, b);
      const int obtenido = par.Texto(0, 0).Comparar(par.Texto(1, 0));
      EXPECT_EQ(obtenido < 0, esperado < 0) << a.toStdString() << " " << b.toStdString();
      EXPECT_EQ(obtenido == 0, esperado == 0) << a.toStdString() << " " << b.toStdString();
    }
}

}  // namespace
