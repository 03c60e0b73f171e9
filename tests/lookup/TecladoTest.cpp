// Test kind: screen
// The lookups as a user works them from the keyboard: the account lookup of the
// screens, shown for real (not driven through its methods), answered by keys sent
// where the focus is.
#include "LookupFixture.h"

#include "app/KTStuffContable.h"
#include "platform/ado/OrdenTexto.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"
#include "app/MascarasDemo.h"
#include "schema/DemoMascaras.h"

#include <QHeaderView>
#include <QScreen>

namespace {

using Teclado = LookupFixture;

// The postable, unblocked accounts in the order the lookup lists them.
QStringList CuentasImputables() {
  QStringList codigos;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 0 and bloqueo = 0"), rs, nullptr,
                       0, 1, -1, true);
  while (!rs.Eof()) {
    codigos << rs.Value(QStringLiteral("CODIGO")).ToString().trimmed();
    rs.MoveNext();
  }
  gDB().CierraRecordset(rs);
  codigos.sort();
  return codigos;
}

// Keys go to whatever has the focus at that moment, as the keyboard sends them.
void Teclas(QWidget& ventana, const QList<Qt::Key>& teclas) {
  for (Qt::Key k : teclas) {
    QWidget* foco = ventana.focusWidget() ? ventana.focusWidget() : &ventana;
    QTest::keyClick(foco, k);
    if (!ventana.isVisible()) return;
  }
}
void Escribir(QWidget& ventana, const QString& texto) {
  QWidget* foco = ventana.focusWidget() ? ventana.focusWidget() : &ventana;
  QTest::keyClicks(foco, texto);
}

TEST_F(Teclado, LaConsultaDeCuentasMuestraCodigoYDescripcionYCabeEnLaPantalla) {
  // The demo company's masks, as a new embedded company gets them.
  KTStuffContable::ProveerMascarasDemo();
  QStringList titulos;
  int ancho = 0, disponible = 0;
  bool listaDentro = false, primeraActual = false;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    f.show();
    for (int k = 0; k < f.ListView1->columnCount(); ++k) titulos << f.ListView1->headerItem()->text(k);
    ancho = f.frameGeometry().width();
    disponible = f.screen()->availableGeometry().width();
    primeraActual = f.ListView1->currentItem() == f.ListView1->topLevelItem(0);
    // Made smaller by the user, the list follows the window.
    f.resize(f.width() / 2, f.height() - 40);
    listaDentro = f.ListView1->mapTo(&f, QPoint(f.ListView1->width(), f.ListView1->height())).x() <= f.width() &&
                  f.ListView1->mapTo(&f, QPoint(0, f.ListView1->height())).y() <= f.Frame1->y() &&
                  f.Frame1->geometry().bottom() < f.height();
    Teclas(f, {Qt::Key_Escape});
  });
  QString elegida = QStringLiteral("sin tocar");
  KTStuffContable::ConsultarCuentas(elegida, false, false);
  EXPECT_EQ(titulos, (QStringList{"CODIGO", "DESCRIPCION"}));
  EXPECT_LE(ancho, disponible);
  EXPECT_TRUE(primeraActual);
  EXPECT_TRUE(listaDentro);
  EXPECT_EQ(elegida, "");

  // A lookup over every column of the chart never opens wider than the screen, and
  // shows code and description first, where the user types.
  QFile::remove(carpeta_ + "consultas.tvr");
  QStringList primeras;
  QString foco;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    f.show();
    ancho = f.frameGeometry().width();
    disponible = f.screen()->availableGeometry().width();
    titulos.clear();
    for (int k = 0; k < f.ListView1->columnCount(); ++k) titulos << f.ListView1->headerItem()->text(k);
    for (int v = 0; v < 2; ++v)
      primeras << f.ListView1->headerItem()->text(f.ListView1->header()->logicalIndex(v));
    if (f.focusWidget()) foco = f.focusWidget()->objectName();
    const int codigo = f.IndiceColumna("CODIGO") - 1;
    const int x = f.CmbSearch[codigo]->x() - f.ListView1->x();
    EXPECT_EQ(x, f.ListView1->header()->sectionViewportPosition(codigo));
    f.CmdCancelar_Click();
  });
  gConsulta().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
  EXPECT_GT(titulos.size(), 5);
  EXPECT_LE(ancho, disponible);
  EXPECT_EQ(primeras, (QStringList{"CODIGO", "DESCRIPCION"}));
  EXPECT_EQ(foco, QString("CmbSearch_%1").arg(titulos.indexOf("CODIGO")));
}

// The account lookup takes its columns from the mask file's entry for the chart of
// accounts when there is one, and from the table itself when there is none.
TEST_F(Teclado, LaConsultaDeCuentasTomaSusColumnasDeLaMascara) {
  const QString demo = QString::fromLatin1(DemoEmpresa::MascarasConsultas());
  EXPECT_EQ(demo.mid(100, 100).trimmed(), "MA_CUENTAS");
  EXPECT_EQ(demo.mid(200, 500).trimmed(), "CODIGO|DESCRIPCION|");
  const struct Caso {
    QList<QByteArray> mascaras;  // none: no mask file
    QStringList titulos;         // empty: every column of the table
  } casos[] = {
      {{Registro("MA_CUENTAS", "CODIGO|DESCRIPCION|DV|", "")}, {"CODIGO", "DESCRIPCION", "DV"}},
      {{Registro("TA_CCOSTO", "CODIGO|", ""), Registro("ma_cuentas", "DESCRIPCION|CODIGO|", "")},
       {"DESCRIPCION", "CODIGO"}},
      {{DemoEmpresa::MascarasConsultas()}, {"CODIGO", "DESCRIPCION"}},
      {{Registro("TA_CCOSTO", "CODIGO|DESCRIPCION|", "")}, {}},
      {{}, {}},
  };
  for (const Caso& c : casos) {
    QFile::remove(carpeta_ + "consultas.tvr");
    if (!c.mascaras.isEmpty()) EscribirMascaras("consultas.tvr", c.mascaras);
    QStringList titulos;
    int filas = 0;
    Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
      for (int k = 0; k < f.ListView1->columnCount(); ++k) titulos << f.ListView1->headerItem()->text(k);
      filas = f.ListView1->topLevelItemCount();
      f.CmdCancelar_Click();
    });
    QString elegida;
    KTStuffContable::ConsultarCuentas(elegida, false, false);
    SCOPED_TRACE(titulos.join(' ').toStdString());
    if (c.titulos.isEmpty()) {
      EXPECT_GT(titulos.size(), 5);
    } else {
      EXPECT_EQ(titulos, c.titulos);
    }
    EXPECT_GT(filas, 0);
  }
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// A new embedded company gets the demo's masks where new files go; a mask file the
// installation already has is kept.
TEST_F(Teclado, LaEmpresaDemoTraeSuMascaraSinPisarLaDeLaInstalacion) {
  QFile::remove(carpeta_ + "consultas.tvr");
  KTStuffContable::ProveerMascarasDemo();
  QFile f(carpeta_ + "consultas.tvr");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), DemoEmpresa::MascarasConsultas());
  f.close();
  const QByteArray propia = Registro("MA_CUENTAS", "CODIGO|DV|", "");
  EscribirMascaras("consultas.tvr", {propia});
  KTStuffContable::ProveerMascarasDemo();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), propia);
}

// Each journey: keys typed into the open account lookup, and the account it gives
// back (by its place in the list; -1 for none).
TEST_F(Teclado, LaListaSeEligeConElTeclado) {
  KTStuffContable::ProveerMascarasDemo();
  const QStringList cuentas = CuentasImputables();
  ASSERT_GE(cuentas.size(), 4);
  const QString tercera = cuentas[2];
  struct Caso {
    const char* nombre;
    std::function<void(Lib_FrmCons3&)> teclas;
    int elegida;
  } casos[] = {
      {"Enter al abrir", [](Lib_FrmCons3& f) { Teclas(f, {Qt::Key_Return}); }, 0},
      {"Abajo y Enter", [](Lib_FrmCons3& f) { Teclas(f, {Qt::Key_Down, Qt::Key_Return}); }, 0},
      {"Abajo dos veces y Enter", [](Lib_FrmCons3& f) { Teclas(f, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}); }, 1},
      {"escribir el código y Enter",
       [&](Lib_FrmCons3& f) {
         Escribir(f, tercera);
         Teclas(f, {Qt::Key_Return});
       },
       2},
      {"escribir en la lista y Enter",
       [&](Lib_FrmCons3& f) {
         Teclas(f, {Qt::Key_Down});
         Escribir(f, tercera);
         Teclas(f, {Qt::Key_Return});
       },
       2},
      {"Esc", [](Lib_FrmCons3& f) { Teclas(f, {Qt::Key_Escape}); }, -1},
      {"escribir y Esc",
       [&](Lib_FrmCons3& f) {
         Escribir(f, tercera);
         Teclas(f, {Qt::Key_Escape});
       },
       -1},
  };
  for (const Caso& c : casos) {
    bool visibleAlFinal = true;
    Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
      f.show();
      c.teclas(f);
      visibleAlFinal = f.isVisible();
    });
    QString elegida = QStringLiteral("sin tocar");
    KTStuffContable::ConsultarCuentas(elegida, false, false);
    EXPECT_EQ(elegida, c.elegida < 0 ? QString() : cuentas[c.elegida]) << c.nombre;
    EXPECT_FALSE(visibleAlFinal) << c.nombre << ": the keys must close the list";
  }
}

// F5 filters by the search box wherever the focus stands, the list's included; Ctrl+O
// sorts by its column.
TEST_F(Teclado, F5FiltraDesdeLaLista) {
  KTStuffContable::ProveerMascarasDemo();
  const QStringList cuentas = CuentasImputables();
  ASSERT_GE(cuentas.size(), 4);
  const QString tercera = cuentas[2];
  int filas = -1;
  bool orden = false;
  QString foco;
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& f) {
    f.show();
    QApplication::setActiveWindow(&f);  // the dialog's keys are its window's
    Escribir(f, tercera);
    Teclas(f, {Qt::Key_Down});
    foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
    Teclas(f, {Qt::Key_F5});
    filas = f.ListView1->topLevelItemCount();
    // Ctrl+O sorts by the search box's column, as a click on its title does, turning
    // the order round each time.
    QTest::keyClick(f.focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(f.focusWidget(), Qt::Key_O, Qt::ControlModifier);
    orden = f.ListView1->header()->sortIndicatorSection() == 0 &&
            f.ListView1->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    Teclas(f, {Qt::Key_Escape});
  });
  QString elegida;
  KTStuffContable::ConsultarCuentas(elegida, false, false);
  EXPECT_EQ(foco, "ListView1");
  int esperadas = 0;
  for (const QString& c : cuentas) esperadas += c.startsWith(tercera) ? 1 : 0;
  EXPECT_EQ(filas, esperadas);
  EXPECT_LT(filas, cuentas.size());
  EXPECT_TRUE(orden);
}

// Ctrl+O on a column of names sorts them as the databases compare texts, whatever their
// case and accents, and turning the order round keeps the chosen row in view.
TEST_F(Teclado, CtrlOOrdenaComoLaBaseYDejaALaVistaLaFilaElegida) {
  Ejecutar("CREATE TABLE T_NOMBRES (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(60))");
  const QStringList primeros{"AMORTIZACIONES DEL EJERCICIO", "Árbol", "Alquileres", "BANCOS", "amortización rodados",
                             "Banco"};
  QStringList filas;
  for (int i = 0; i < 200; ++i)
    filas << QStringLiteral("('%1', '%2')")
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(i < primeros.size() ? primeros[i] : QStringLiteral("Cuenta %1").arg(i, 3, 10, QLatin1Char('0')));
  Ejecutar("INSERT INTO T_NOMBRES VALUES " + filas.join(", "));
  Lib_FrmCons3 f;
  f.SQL = "SELECT CODIGO, DESCRIPCION FROM T_NOMBRES ORDER BY CODIGO";
  f.Cargar();
  f.show();
  QApplication::setActiveWindow(&f);
  auto* descripcion = f.findChild<QComboBox*>(QStringLiteral("CmbSearch_1"));
  ASSERT_NE(descripcion, nullptr);
  descripcion->setFocus();
  QTest::keyClicks(descripcion, QStringLiteral("alq"));
  ASSERT_EQ(f.ListView1->currentItem()->text(1), "Alquileres");
  auto aLaVista = [&] {
    const QRect fila = f.ListView1->visualRect(f.ListView1->Indice(f.ListView1->currentItem()));
    return f.ListView1->viewport()->rect().contains(fila);
  };
  // The first press sorts the column descending, the second ascending.
  for (const bool ascendente : {false, true}) {
    QTest::keyClick(f.focusWidget(), Qt::Key_O, Qt::ControlModifier);
    const QStringList textos = Textos(f.ListView1, 1);
    ASSERT_EQ(textos.size(), 200);
    for (int i = 1; i < textos.size(); ++i) {
      const int orden = ado::CompararTextos(textos[i - 1], textos[i]);
      EXPECT_TRUE(ascendente ? orden <= 0 : orden >= 0) << textos[i - 1].toStdString() << " / " << textos[i].toStdString();
    }
    EXPECT_EQ(f.ListView1->currentItem()->text(1), "Alquileres");
    EXPECT_TRUE(aLaVista()) << ascendente;
  }
  EXPECT_EQ(Textos(f.ListView1, 1).mid(0, 7),
            (QStringList{"Alquileres", "amortización rodados", "AMORTIZACIONES DEL EJERCICIO", "Árbol", "Banco", "BANCOS",
                         "Cuenta 006"}));
}

TEST_F(Teclado, ElArbolSeEligeConElTeclado) {
  const QStringList cuentas = CuentasImputables();
  ASSERT_GE(cuentas.size(), 3);
  struct Caso {
    const char* nombre;
    std::function<void(Lib_FrmCons3Tree&)> teclas;
    int elegida;
  } casos[] = {
      {"Enter al abrir", [](Lib_FrmCons3Tree& t) { Teclas(t, {Qt::Key_Return}); }, 0},
      {"escribir el código y Enter",
       [&](Lib_FrmCons3Tree& t) {
         Escribir(t, cuentas[2]);
         Teclas(t, {Qt::Key_Return});
       },
       2},
      {"Abajo y Enter en el árbol", [](Lib_FrmCons3Tree& t) { Teclas(t, {Qt::Key_Down, Qt::Key_Return}); }, 0},
      {"Esc", [](Lib_FrmCons3Tree& t) { Teclas(t, {Qt::Key_Escape}); }, -1},
  };
  for (const Caso& c : casos) {
    Lib_FrmCons3Tree::SetPresentador([&](Lib_FrmCons3Tree& t) {
      t.show();
      // Made larger, the tree takes the room and the buttons stay at the bottom.
      t.resize(t.width() + 100, t.height() + 80);
      EXPECT_GE(t.TreeV->height(), 280);
      EXPECT_LT(t.CmdAceptar->geometry().bottom(), t.height());
      EXPECT_LE(t.TreeV->geometry().bottom(), t.CmdAceptar->y());
      c.teclas(t);
    });
    auto& consulta = gConsulta();
    consulta.CampoDevuelto = QStringLiteral("CODIGO");
    consulta.ConsultaSearch(
        QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE TITULO = 0 and bloqueo = 0 ORDER BY CODIGO"),
        nullptr, QString(), nullptr, nullptr, QString(), true);
    EXPECT_EQ(Utilidades::NoNuloTexto(consulta.ValorDevuelto).trimmed(),
              c.elegida < 0 ? QString() : cuentas[c.elegida])
        << c.nombre;
  }
  Lib_FrmCons3Tree::SetPresentador(nullptr);
}

}  // namespace
