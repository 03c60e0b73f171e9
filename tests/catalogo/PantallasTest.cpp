// Test kind: screen
// Every screen "@Menu" can name and every dialog the program opens, on the demo
// company: no caption narrower than its text, no command hidden or outside its window,
// no picture button that looks the same disabled as enabled.
#include "support/AppFixture.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "app/pantallas/frmAcceso.h"
#include "catalogo/Catalogo.h"
#include "FaltasPantalla.h"
#include "platform/ui/BotonesDeImagen.h"
#include "support/AspectoDeshabilitado.h"
#include "platform/ui/AjusteTexto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

class Pantallas : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    CopiarDemo();
    AjusteTexto::Instalar();
    Catalogo::InstalarDialogos();
    Catalogo::RegistrarPantallas();
  }
};

// The program's default size and the desktop's larger font setting.
class PantallasConLetra : public Pantallas, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Pantallas::SetUp();
    original_ = QApplication::font();
    QFont letra = original_;
    letra.setPointSizeF(original_.pointSizeF() + GetParam());
    QApplication::setFont(letra);
  }
  void TearDown() override {
    QApplication::setFont(original_);
    Pantallas::TearDown();
  }
  QFont original_;
};

INSTANTIATE_TEST_SUITE_P(Tamanos, PantallasConLetra, ::testing::Values(0, 3));

TEST_P(PantallasConLetra, NingunaPantallaNiDialogoCortaSusTextosNiEscondeSusComandos) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    faltas << Faltas(nombre, ventana);
    if (GetParam() == 0)
      for (const QString& f : BotonesQueNoParecenDeshabilitados(ventana)) faltas << nombre + QStringLiteral(": ") + f;
  });
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST_F(Pantallas, CadaCajaDelDialogoDeConexionTieneSuRotulo) {
  frmAcceso d;
  d.show();
  const QList<QWidget*> cajas = {d.TxtUserId, d.TxtUserPassword, d.TxtDbName, d.TxtServidor, d.CboPlataformaDB, d.TxtPuerto};
  for (QWidget* caja : cajas) {
    QLabel* rotulo = nullptr;
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->buddy() == caja) rotulo = l;
    ASSERT_NE(rotulo, nullptr) << caja->objectName().toStdString();
    EXPECT_TRUE(rotulo->isVisible());
    EXPECT_FALSE(rotulo->text().isEmpty());
  }
}

// Where a window can grow, its grids and lists grow with it: the largest in both
// directions, the others (a frozen column, a side list) in one at least.
TEST_F(Pantallas, LasGrillasYListasCrecenConSuVentana) {
  QStringList crecen, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (ventana->minimumSize() == ventana->maximumSize()) return;
    QList<QAbstractItemView*> vistas;
    for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>())
      if (v->isVisibleTo(ventana) && v->window() == ventana && !qobject_cast<QHeaderView*>(v)) vistas << v;
    if (vistas.isEmpty()) return;
    const QSize original = ventana->size(), paso(100, 75);
    auto agrandar = [&](int veces) {
      ventana->resize((original + veces * paso).boundedTo(ventana->maximumSize()));
      QApplication::processEvents();
    };
    agrandar(1);
    QList<QSize> antes;
    int principal = 0;
    for (int i = 0; i < vistas.size(); ++i) {
      antes << vistas[i]->size();
      if (antes[i].width() * antes[i].height() > antes[principal].width() * antes[principal].height()) principal = i;
    }
    agrandar(2);
    crecen << nombre;
    for (int i = 0; i < vistas.size(); ++i) {
      const QSize ahora = vistas[i]->size();
      const bool ancho = ahora.width() > antes[i].width(), alto = ahora.height() > antes[i].height();
      if (i == principal ? !(ancho && alto) : !(ancho || alto))
        faltas << QStringLiteral("%1/%2 stays %3x%4").arg(nombre, vistas[i]->objectName()).arg(ahora.width()).arg(ahora.height());
    }
    ventana->resize(original);
  });
  for (const char* nombre : {"frm_VelmarP", "FrmTransmisiones", "FrmBiblioGrafia", "frmAnulPlanilla"})
    EXPECT_TRUE(crecen.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A picture button whose disabled picture is its enabled one, on a face that does not
// change, is named; given the program's disabled look, it is not. (The button comes after
// the window's first show, which gives every picture button there that look.)
TEST_F(Pantallas, UnBotonDeImagenQueNoCambiaDeshabilitadoSeNombra) {
  for (const bool preparado : {false, true}) {
    SCOPED_TRACE(preparado ? "preparado" : "sin preparar");
    QWidget ventana;
    ventana.resize(200, 100);
    ventana.show();
    auto* boton = new QPushButton(&ventana);
    boton->setObjectName(QStringLiteral("CmdImagen"));
    boton->setGeometry(10, 10, 36, 36);
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::darkBlue);
    QIcon icono(dibujo);
    icono.addPixmap(dibujo, QIcon::Disabled);
    boton->setIcon(icono);
    if (preparado) BotonesDeImagen::Preparar(boton);
    boton->setEnabled(false);
    boton->show();
    const QStringList faltas = BotonesQueNoParecenDeshabilitados(&ventana);
    if (preparado) {
      EXPECT_EQ(faltas, QStringList());
    } else {
      ASSERT_EQ(faltas.size(), 1);
      EXPECT_TRUE(faltas[0].startsWith(QStringLiteral("CmdImagen: "))) << faltas[0].toStdString();
    }
    EXPECT_FALSE(boton->isEnabled());  // the check leaves it as it was
  }
}

}  // namespace
