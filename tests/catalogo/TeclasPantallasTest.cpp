// Test kind: screen
// Every key a screen or dialog shows (its toolbar's function keys, its actions' and
// shortcuts' keys) reaches its command from every control of the window: text boxes,
// lists, grids and buttons alike, even from a box that would keep the key for itself;
// no two controls of a window mark the same Alt+letter; and a key leaves the user on
// the grid's cell he stood on.
#include "CatalogoFixture.h"
#include "support/CeldaTrasCadaTecla.h"
#include "support/MnemonicosRepetidos.h"
#include "support/TeclasConEditor.h"
#include "support/TeclasMostradas.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ui/CeldaDelUsuario.h"
#include "platform/ui/EntornoUi.h"
#include "velmar/projection/ExportacionHTML.h"
#include "velmar/projection/frm_VelmarP.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QUrl>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace {

class TeclasPantallas : public CatalogoFixture {};

TEST_F(TeclasPantallas, CadaTeclaMostradaLlegaDesdeCadaControlDeCadaPantalla) {
  QStringList vistas, conTeclas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    QStringList probadas;
    for (const QString& f : TeclasSinEfecto(ventana, &probadas)) faltas << nombre + QStringLiteral(": ") + f;
    if (!probadas.isEmpty()) conTeclas << nombre;
    // Alt+letter presses its control only while no other control of the window marks it.
    for (const QString& f : MnemonicosRepetidos(ventana)) faltas << nombre + QStringLiteral(": ") + f;
  });
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  // The screens whose keys are their own (beyond the toolbar) are among those tried.
  for (const char* nombre : {"frm_VelmarP", "frm_Velmar", "frmTA_RANGOS_DATOS_ADIC", "FrmMarcadores", "FrmBiblioGrafia", "Lib_FrmCons3"})
    EXPECT_TRUE(conTeclas.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// Steps a screen needs before its grids hold cells to edit: the projection is built
// from the demo definition, by keys.
void Preparar(const QString& nombre, QWidget* ventana) {
  auto pulsar = [](Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); };
  if (nombre == QLatin1String("frm_VelmarP")) {
    auto* f = static_cast<frm_VelmarP*>(ventana);
    f->Inicializa();
    QApplication::setActiveWindow(f);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BARRIDO"));
    pulsar(Qt::Key_Return);
    if (f->CajaCodigo()->isEnabled()) {
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FF2025"));
      pulsar(Qt::Key_Return);
      pulsar(Qt::Key_Return);
    }
    QApplication::setActiveWindow(f);
  }
}

// Runs a sweep over the grids of every screen of the catalogue, each screen prepared
// and the dialogs its keys' commands open answered over it: an export's file name (the
// file is written, and the program that would show it is taken to start) and a
// lookup, cancelled. Gives the faults under their screen's name; `probadas` receives
// the grids tried ("frm_VelmarP/MSFlexGrid1").
using BarridoDeGrillas =
    std::function<QStringList(const QString& nombre, QWidget* ventana, QStringList* grillas)>;
QStringList BarrerGrillas(const QString& archivo, const BarridoDeGrillas& barrer, QStringList* probadas) {
  SetDialogoGuardar([archivo](const QString&) { return DelanteDeLaVentana([&] { return archivo; }); });
  Entorno::SetAbridor([](const QUrl&) { return true; });
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) { DelanteDeLaVentana([&] { d.CmdCancelar_Click(); return 0; }); });
  Lib_FrmCons3Tree::SetPresentador(
      [](Lib_FrmCons3Tree& d) { DelanteDeLaVentana([&] { d.CmdCancelar_Click(); return 0; }); });
  QStringList faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    Preparar(nombre, ventana);
    QStringList grillas;
    for (const QString& f : barrer(nombre, ventana, &grillas)) faltas << nombre + QStringLiteral(": ") + f;
    for (const QString& g : grillas) *probadas << nombre + QLatin1Char('/') + g;
  });
  Entorno::SetAbridor(nullptr);
  return faltas;
}

// Every key a screen shows, pressed while a cell editor of each of its grids is open,
// runs its command and leaves the keyboard in the editor or its grid: never in another
// box, which would take what is typed next. Esc in that editor, after typing and after
// a refused Enter, gives the cell back its value from before the edit.
TEST_F(TeclasPantallas, CadaTeclaConUnaCeldaAbiertaDejaElFocoEnLaGrilla) {
  QStringList conEditor;
  const QStringList faltas = BarrerGrillas(
      carpeta_ + QStringLiteral("barrido"),
      [](const QString& nombre, QWidget* ventana, QStringList* grillas) {
        const auto preparar = [&] { Preparar(nombre, ventana); };
        return CeldaNoDevueltaPorEsc(ventana, preparar) + FocoFueraDeLaCelda(ventana, preparar, grillas);
      },
      &conEditor);
  for (const char* grilla : {"frm_VelmarP/MSFlexGrid1", "FrmTa_Bienes/FgBienes"})
    EXPECT_TRUE(conEditor.contains(QLatin1String(grilla))) << conEditor.join(' ').toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// The toolbar keys that end the record, which the sweep below does not press: "NUEVO"
// starts another, "CANCELAR" abandons it, "BORRAR" deletes it, "CERRAR" closes the
// window, and "GRABAR" ends it once saved (the projection starts afresh, the assets'
// accounts close) or, refused, takes the user to the cell it refuses.
const QStringList kDejanElRegistro = {QStringLiteral("NUEVO"), QStringLiteral("CANCELAR"), QStringLiteral("BORRAR"),
                                      QStringLiteral("CERRAR"), QStringLiteral("GRABAR")};

// Every other key a screen shows, pressed while the user stands on a cell of one of its
// grids, chosen or being typed: the command may read or paint the grid's cells, and
// the user is left on his cell with his selection, so what he types next goes there.
TEST_F(TeclasPantallas, CadaTeclaDejaAlUsuarioEnSuCeldaDeCadaGrilla) {
  QStringList probadas;
  const QStringList faltas = BarrerGrillas(
      carpeta_ + QStringLiteral("barrido"),
      [](const QString&, QWidget* ventana, QStringList* grillas) {
        return CeldaMovidaPorTecla(ventana, kDejanElRegistro, grillas);
      },
      &probadas);
  for (const char* grilla : {"frm_VelmarP/MSFlexGrid1", "FrmTa_Bienes/FgBienes"})
    EXPECT_TRUE(probadas.contains(QLatin1String(grilla))) << probadas.join(' ').toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A grid whose Ctrl+E walks every cell to read it, as an export might, and ends on the
// last row's first cell: the sweep names the key from every cell it moved the user
// off, and from the one it left with a single cell of his block. Reading under the
// user's cell kept, nothing is named.
TEST(TeclasMostradas, UnaTeclaQueRecorreLaGrillaSeNombraSiDejaAlUsuarioEnOtraCelda) {
  for (const bool conservada : {false, true}) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* barra = new QToolBar(&ventana);
    auto* grilla = new QTableWidget(3, 2, &ventana);
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionMode(QAbstractItemView::ContiguousSelection);
    capa->addWidget(barra);
    capa->addWidget(grilla);
    QAction* exportar = barra->addAction(QStringLiteral("Exportar"));
    TeclasPantalla::Atajo(exportar, QKeySequence(Qt::CTRL | Qt::Key_E));
    QObject::connect(exportar, &QAction::triggered, grilla, [grilla, conservada] {
      std::optional<CeldaDelUsuario> suya;
      if (conservada) suya.emplace(grilla);
      for (int r = 0; r < grilla->rowCount(); ++r)
        for (int c = 0; c < grilla->columnCount(); ++c) grilla->setCurrentCell(r, c);
      grilla->setCurrentCell(grilla->rowCount() - 1, 0);
    });
    TeclasPantalla::Instalar(&ventana, {});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QStringList grillas;
    const QStringList faltas = CeldaMovidaPorTecla(&ventana, {}, &grillas);
    EXPECT_EQ(grillas, QStringList{QStringLiteral("grilla")});
    const QString tecla = QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText);
    if (conservada) EXPECT_EQ(faltas, QStringList());
    else
      EXPECT_EQ(faltas, (QStringList{QStringLiteral("%1 desde grilla (0,0): celda (2,0)").arg(tecla),
                                     QStringLiteral("%1 desde grilla (1,0): celda (2,0)").arg(tecla),
                                     QStringLiteral("%1 desde grilla (2,0): selección (2,0) en lugar de (2,0) (2,1)")
                                         .arg(tecla)}));
  }
}

// A window with a name box, a grid and its floating cell editor, and a toolbar key
// whose command commits the open cell while its dialog is up. Unless the editor is tied
// to its grid, the window gives the keyboard back to its first box, and the check names
// the key.
TEST(TeclasMostradas, UnaTeclaQueCierraLaCeldaBajoSuDialogoNoLlevaElFocoAOtraCaja) {
  for (const bool vinculado : {false, true}) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* barra = new QToolBar(&ventana);
    auto* nombre = new QLineEdit(QStringLiteral("PROYECCION"), &ventana);
    nombre->setObjectName(QStringLiteral("txtNombre"));
    auto* grilla = new QTableWidget(3, 3, &ventana);
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* editor = new QLineEdit(&ventana);
    editor->setObjectName(QStringLiteral("editor"));
    editor->setFrame(false);
    editor->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{barra, nombre, grilla}) capa->addWidget(w);
    struct Celda : QObject {
      QLineEdit* editor = nullptr;
      QTableWidget* grilla = nullptr;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == grilla && k->key() == Qt::Key_7) {
          editor->setText(k->text());
          editor->setGeometry(grilla->geometry().adjusted(0, 0, 0, -grilla->height() / 2));
          editor->show();
          editor->setFocus();
          return true;
        }
        if (o == editor && k->key() == Qt::Key_Escape) {
          editor->hide();
          grilla->setFocus();
          return true;
        }
        return false;
      }
    } celda;
    celda.editor = editor;
    celda.grilla = grilla;
    grilla->installEventFilter(&celda);
    editor->installEventFilter(&celda);
    QAction* exportar = barra->addAction(QStringLiteral("Exportar"));
    TeclasPantalla::Atajo(exportar, QKeySequence(Qt::CTRL | Qt::Key_E));
    QObject::connect(exportar, &QAction::triggered, editor, [editor] {
      DelanteDeLaVentana([&] {
        editor->hide();
        return 0;
      });
    });
    if (vinculado) SeleccionAlEnfocar::EditorDeGrilla(editor, grilla);
    TeclasPantalla::Instalar(&ventana, {});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QStringList grillas;
    const QStringList faltas = FocoFueraDeLaCelda(&ventana, [] {}, &grillas);
    EXPECT_EQ(grillas, QStringList{QStringLiteral("grilla")});
    if (vinculado) EXPECT_EQ(faltas, QStringList());
    else EXPECT_EQ(faltas, QStringList{QStringLiteral("%1 desde editor de grilla: foco en txtNombre (QLineEdit)")
                                           .arg(QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText))});
  }
}

// A window whose filter box's tip names Ctrl+T: the key must tick the list's lines
// there. Left to nothing, the check names it; answered, it does not.
TEST(TeclasMostradas, UnaTeclaQueNombraUnConsejoYNadaAtiendeSeNombra) {
  for (const bool atendida : {false, true}) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* filtro = new QLineEdit(&ventana);
    filtro->setObjectName(QStringLiteral("txtFiltro"));
    filtro->setToolTip(QStringLiteral("Escriba para filtrar; Ctrl+T marca todas las líneas"));
    auto* todas = new QCheckBox(QStringLiteral("Todas"), &ventana);
    capa->addWidget(filtro);
    capa->addWidget(todas);
    struct Marcar : QObject {
      QCheckBox* casilla = nullptr;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_T || k->modifiers() != Qt::ControlModifier) return false;
        casilla->setChecked(true);
        return true;
      }
    } marcar;
    marcar.casilla = todas;
    if (atendida) filtro->installEventFilter(&marcar);
    TeclasPantalla::Instalar(&ventana, {});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QStringList probadas;
    const QStringList faltas = TeclasSinEfecto(&ventana, &probadas);
    EXPECT_TRUE(probadas.contains(QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText)));
    if (atendida) EXPECT_EQ(faltas, QStringList());
    else EXPECT_EQ(faltas, QStringList{QStringLiteral("%1 en txtFiltro (QLineEdit): nada la atiende")
                                           .arg(QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText))});
    EXPECT_EQ(todas->isChecked(), atendida);
  }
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

// A window whose own button marks the toolbar's letter is named with both controls,
// even while the toolbar's button is disabled; a hidden or disabled control of the
// window, and a label without a buddy, take no key and clash with nothing.
TEST(MnemonicosRepetidos, DosControlesConLaMismaLetraSeNombranConAmbos) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* barra = new UtilTav(&ventana);
  capa->addWidget(barra);
  auto* oculto = new QPushButton(QStringLiteral("&Grabar todo"), &ventana);
  auto* apagado = new QPushButton(QStringLiteral("&Borrar todo"), &ventana);
  auto* sinCompanero = new QLabel(QStringLiteral("&Reporte"), &ventana);
  for (QWidget* w : std::initializer_list<QWidget*>{oculto, apagado, sinCompanero}) capa->addWidget(w);
  oculto->hide();
  apagado->setEnabled(false);
  ventana.show();
  EXPECT_EQ(MnemonicosRepetidos(&ventana), QStringList());

  auto* propio = new QPushButton(QStringLiteral("&Nueva fila"), &ventana);
  propio->setObjectName(QStringLiteral("CmdNueva"));
  capa->addWidget(propio);
  propio->show();
  barra->SetHabilitaNuevo(false);
  const QStringList faltas = MnemonicosRepetidos(&ventana);
  ASSERT_EQ(faltas.size(), 1) << faltas.join('\n').toStdString();
  EXPECT_TRUE(faltas[0].contains(QStringLiteral("btnNUEVO"))) << faltas[0].toStdString();
  EXPECT_TRUE(faltas[0].contains(QStringLiteral("CmdNueva"))) << faltas[0].toStdString();
  EXPECT_TRUE(faltas[0].startsWith(QKeySequence(Qt::ALT | Qt::Key_N).toString())) << faltas[0].toStdString();

  // A label takes its letter for its buddy.
  auto* caja = new QLineEdit(&ventana);
  capa->addWidget(caja);
  caja->show();
  sinCompanero->setBuddy(caja);
  EXPECT_EQ(MnemonicosRepetidos(&ventana).size(), 2);
}

}  // namespace
