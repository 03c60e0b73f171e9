// Test kind: screen
// Every key a screen or dialog shows (its toolbar's function keys, its actions' and
// shortcuts' keys) reaches its command from every control of the window: text boxes,
// lists, grids and buttons alike, even from a box that would keep the key for itself.
#include "CatalogoFixture.h"
#include "support/TeclasMostradas.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/TeclasPantalla.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

class TeclasPantallas : public CatalogoFixture {};

TEST_F(TeclasPantallas, CadaTeclaMostradaLlegaDesdeCadaControlDeCadaPantalla) {
  QStringList vistas, conTeclas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    QStringList probadas;
    for (const QString& f : TeclasSinEfecto(ventana, &probadas)) faltas << nombre + QStringLiteral(": ") + f;
    if (!probadas.isEmpty()) conTeclas << nombre;
  });
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  // The screens whose keys are their own (beyond the toolbar) are among those tried.
  for (const char* nombre : {"frm_VelmarP", "frm_Velmar", "frmTA_RANGOS_DATOS_ADIC", "FrmMarcadores", "FrmBiblioGrafia", "Lib_FrmCons3"})
    EXPECT_TRUE(conTeclas.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A window shaped like the projection's detail: a box, a list, a grid and a button, and
// a toolbar action with Ctrl+E. Without the window's keys installed the box keeps the
// key and the check names it; with them, no control does.
TEST(TeclasMostradas, UnaVentanaSinSusTeclasSeNombraPorElControlQueSeLasQueda) {
  for (const bool instaladas : {false, true}) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* barra = new QToolBar(&ventana);
    QAction* exportar = barra->addAction(QStringLiteral("Generar Archivo Excel"));
    TeclasPantalla::Atajo(exportar, QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* caja = new QLineEdit(QStringLiteral("NUEVA"), &ventana);
    caja->setObjectName(QStringLiteral("txtNombre"));
    auto* lista = new QListWidget(&ventana);
    lista->addItem(QStringLiteral("una"));
    auto* grilla = new QTableWidget(2, 2, &ventana);
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    for (QWidget* w : std::initializer_list<QWidget*>{barra, caja, lista, grilla, boton}) capa->addWidget(w);
    if (instaladas) TeclasPantalla::Instalar(&ventana, {});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QStringList probadas;
    const QStringList faltas = TeclasSinEfecto(&ventana, &probadas);
    EXPECT_EQ(probadas, QStringList{QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText)});
    if (instaladas) EXPECT_EQ(faltas, QStringList());
    else EXPECT_TRUE(faltas.join('\n').contains(QStringLiteral("txtNombre (QLineEdit)"))) << faltas.join('\n').toStdString();
  }
}

}  // namespace
