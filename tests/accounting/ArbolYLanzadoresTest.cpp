// Test kind: screen
// The chart-of-accounts tree and the launchers of small screens.
#include "ContableFixture.h"

#include "platform/ui/NodosArbolQt.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using fixtures::AgregarCuenta;

// The node's key is kept as user data in column 0, apart from the text the user sees.
QString Clave(const QTreeWidgetItem* i) { return i->data(0, Qt::UserRole).toString(); }

// The tree as "key(child,child...)" texts, to compare shapes in one line.
QString Forma(const QTreeWidgetItem* i) {
  // Works down recursively: a leaf is its bare key, and a parent wraps its children in order, so A
  // holding A1 with A11 under it reads A(A1(A11)).
  QString s = Clave(i);
  if (i->childCount() == 0) return s;
  QStringList hijos;
  for (int k = 0; k < i->childCount(); ++k) hijos << Forma(i->child(k));
  return s + "(" + hijos.join(",") + ")";
}

// Joins the roots with a semicolon, so a second root left by mistake shows up in the comparison.
QString Forma(const QTreeWidget& t) {
  QStringList partes;
  for (int k = 0; k < t.topLevelItemCount(); ++k) partes << Forma(t.topLevelItem(k));
  return partes.join(";");
}

// The accounting services fill the screen's tree through its nodes.
void Armar(QTreeWidget& arbol) {
  NodosArbolQt nodos(&arbol);
  gContable().ArmarTreeVAutomatico(nodos);
}

// Gives the second argument that Armar leaves at its default; the Rubro_Imputable test builds its
// tree this way.
void ArmarDesde(QTreeWidget& arbol) {
  NodosArbolQt nodos(&arbol);
  gContable().ArmarTreeVAutomatico(nodos, Variant(""));
}

// Every test of this class starts with the short levels, set once the base fixture is ready.
class Arbol : public ContableVacio {
 protected:
  void SetUp() override {
    ContableVacio::SetUp();
    NivelesCortos();
  }
};

TEST_F(Arbol, AnidaPorLargoDeCodigo) {
  // An account hangs from the longest shorter code that begins it. In the second case 11 does not
  // exist, so 1101 goes under 1; in the third there is no 1, so 11 goes straight under the root A.
  struct Caso {
    std::vector<const char*> cuentas;
    const char* forma;
  } casos[] = {
      {{"1", "11", "111", "12"}, "A(A1(A11(A111),A12))"},
      {{"1", "1101", "12"}, "A(A1(A1101,A12))"},
      {{"11", "2"}, "A(A11,A2)"},
  };
  for (const auto& c : casos) {
    // The cases share one database, so the accounts of the previous case must go first.
    Sql("DELETE FROM MA_CUENTAS");
    for (const char* cuenta : c.cuentas) AgregarCuenta(Cn(), cuenta, QStringLiteral("Cuenta ") + cuenta, true);
    QTreeWidget arbol;
    Armar(arbol);
    EXPECT_EQ(Forma(arbol), c.forma);
    // Stops the test if there is no root, since the lines below dereference item 0.
    ASSERT_GT(arbol.topLevelItemCount(), 0);
    EXPECT_EQ(arbol.topLevelItem(0)->text(0), "Plan General de Cuentas");
    EXPECT_TRUE(arbol.topLevelItem(0)->isExpanded());
    EXPECT_EQ(arbol.topLevelItem(0)->child(0)->text(0), QStringLiteral("%1 - Cuenta %1").arg(c.cuentas[0]));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// With no active account the build leaves the tree alone: it neither clears the earlier node nor
// adds a root.
TEST_F(Arbol, PlanVacioODadoDeBajaNoTocaElArbol) {
  QTreeWidget arbol;
  arbol.addTopLevelItem(new QTreeWidgetItem(QStringList{"previo"}));
  Armar(arbol);
  EXPECT_EQ(arbol.topLevelItemCount(), 1);
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  // The account exists but is retired, which must count the same as an empty chart.
  Sql("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1");
  Armar(arbol);
  ASSERT_EQ(arbol.topLevelItemCount(), 1);
  EXPECT_EQ(arbol.topLevelItem(0)->text(0), "previo");
}

// The setting picks the code length the tree starts from: with "si" it is two digits, so 1 is left
// out; with "NO" it is three, so 11 goes as well.
TEST_F(Arbol, DesdeElNivelSegunRubroImputable) {
  for (const char* c : {"1", "11", "111", "1111", "111101"}) AgregarCuenta(Cn(), c, c, true);
  QTreeWidget arbol;
  fixtures::AgregarConfiguracion(Cn(), "Rubro_Imputable", "si");
  ArmarDesde(arbol);
  EXPECT_EQ(Forma(arbol), "A(A11(A111(A1111(A111101))))");
  fixtures::AgregarConfiguracion(Cn(), "Rubro_Imputable", "NO");
  // Fills the same tree again. The result has a single root, so a build that finds accounts
  // replaces what was there.
  ArmarDesde(arbol);
  EXPECT_EQ(Forma(arbol), "A(A111(A1111(A111101)))");
}

TEST_F(Arbol, BanderaDeCancelarDejaSoloLaRaiz) {
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  QTreeWidget arbol;
  // Raised before the build starts: the root is already in place when the flag is noticed, and no
  // account is added.
  KTStuffContable::gCancelarProceso = true;
  Armar(arbol);
  EXPECT_EQ(Forma(arbol), "A");
  // The build lowers the flag itself; left raised, it would cut the next build short too.
  EXPECT_FALSE(KTStuffContable::gCancelarProceso);
}

TEST_F(Arbol, LanzadorDelArbolLlenaLaPantallaInstalada) {
  AgregarCuenta(Cn(), "1", "ACTIVO", true);
  AgregarCuenta(Cn(), "11", "CORRIENTE", true);
  QWidget pantalla;
  auto* tree = new QTreeWidget(&pantalla);
  tree->setObjectName("TreeV");
  int mostrada = 0;
  // The launcher hands the screen a function that fills whatever nodes it is given, so the screen
  // decides which tree receives the accounts.
  KTDLL::PantallasInstaladas().TreeCuentas = [&](const std::function<void(NodosArbol&)>& llenar) {
    ++mostrada;
    pantalla.show();
    NodosArbolQt nodos(tree);
    llenar(nodos);
  };
  gContable().TreeCuentas();
  EXPECT_EQ(mostrada, 1);
  EXPECT_EQ(Forma(*tree), "A(A1(A11))");
}

TEST_F(Arbol, LanzadoresPasanSusValores) {
  KTDLL& c = gContable();
  // Without the screens installed nothing happens.
  Variant importe(1000), calculo(1000);
  c.CalculoAux(importe, calculo);
  c.LibrosIva(true);
  c.Depuraciones();
  c.CargaSplash();
  c.RefrescaSplash();
  c.DesCargaSplash();
  c.CargaAbout();
  // With no screen to calculate, the value stays as the caller passed it.
  EXPECT_EQ(calculo.ToLong(), 1000);

  auto& p = KTDLL::PantallasInstaladas();
  QList<bool> libros;
  QString subdiario, cuenta;
  p.LibrosIva = [&](bool compras) { libros << compras; };
  p.SubdiariosTC = [&](const QString& s) { subdiario = s; };
  p.VelmarCta = [&](const QString& s) { cuenta = s; };
  // Writes its result through the second reference: 1000 * 110 / 100 gives 1100, and the amount
  // stays at 1000.
  p.CalculoAux = [](Variant& imp, Variant& calc) { calc = Variant(imp.ToLong() * 110 / 100); };
  QStringList inicio;
  p.CargaSplash = [&] { inicio << "CargaSplash"; };
  p.RefrescaSplash = [&] { inicio << "RefrescaSplash"; };
  p.DesCargaSplash = [&] { inicio << "DesCargaSplash"; };
  p.CargaAbout = [&] { inicio << "CargaAbout"; };
  c.CargaSplash();
  c.RefrescaSplash();
  c.DesCargaSplash();
  c.CargaAbout();
  EXPECT_EQ(inicio, (QStringList{"CargaSplash", "RefrescaSplash", "DesCargaSplash", "CargaAbout"}));
  c.LibrosIva(true);
  c.LibrosIva(false);
  // The leading spaces are part of the value and must reach the screen untrimmed.
  c.SubdiariosTC("   1");
  c.VelmarCta("11010101");
  c.CalculoAux(importe, calculo);
  EXPECT_EQ(libros, (QList<bool>{true, false}));
  EXPECT_EQ(subdiario, "   1");
  EXPECT_EQ(cuenta, "11010101");
  EXPECT_EQ(importe.ToLong(), 1000);
  EXPECT_EQ(calculo.ToLong(), 1100);
}

}  // namespace
