// Test kind: screen
#include "publications/frmPublicaciones.h"

#include "MoverCuenta.h"
#include "support/AppFixture.h"
#include "support/AspectoDeshabilitado.h"
#include "app/pantallas/CommonDialog.h"
#include "app/pantallas/frmMenus.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "data/Transaccion.h"
#include "platform/ui/EntornoUi.h"
#include "publications/FrmMarcadores.h"
#include "schema/DemoEmpresa.h"
#include "support/TodoONada.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the publications screen through its toolbar actions, menu items, keys and list, and
// checks the visible list against the rows of TA_PUBLICACIONES. A test queues its answers first,
// in mensajes_ and CommonDialog, then acts, and then reads which boxes were shown and what the
// file holds. Rows planted by SQL go in before the form is built, because the form fills its list
// when it is constructed. Linking a document through NUEVO also needs a closed year, which
// CerrarEjercicio arranges for the active one.
class PublicacionesTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo_ = carpeta_ + "VELMAR.db";
  }
  // Sets the three flags on the active year's row only. With (1, 1, 0) the screen still refuses
  // new publications, and with (1, 1, 1) it takes them.
  void CerrarEjercicio(int cancelacion, int cierre, int cerrado) {
    gDB().gCnn.Execute("UPDATE MV_EJERCICIOS SET CANCELACION = ?, CIERRE = ?, CERRADO = ? WHERE PERIODO = ?",
                       {Variant(cancelacion), Variant(cierre), Variant(cerrado), Variant(KTStuffContable::gPeriodo.trimmed())});
  }
  // Writes exactly five bytes, the size a later test expects to see in the list. The QFile closes
  // when it goes out of scope, so the content is on disk before the caller uses the path.
  QString Documento(const QString& nombre) {
    const QString ruta = carpeta_ + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    return ruta;
  }
  QString archivo_;
};

TEST_F(PublicacionesTest, AbreConEncabezadosYEstadosDeBotones) {
  frmPublicaciones f;
  EXPECT_EQ(f.windowTitle(), "Publicación de Estados Contables");
  EXPECT_EQ(f.lstPublicaciones()->headerItem()->text(0), "Indice de Informes");
  EXPECT_EQ(f.lstPublicaciones()->headerItem()->text(2), "Tamaño");
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_FALSE(f.CmdMarcadores()->isEnabled());
  EXPECT_FALSE(f.UtilTav1()->HabilitaBorrar());
  // The sheet stays available with an empty list, since it shows the publications of other years
  // too.
  EXPECT_TRUE(f.UtilTav1()->HabilitaPlanilla());
  EXPECT_EQ(frmMenus::Instancia().Publicaciones(), &f);
  // Without a publication the groupings button is off, and looks it once shown as the
  // program shows every window.
  AjusteTexto::Instalar();
  f.show();
  EXPECT_GE(DiferenciaAlDeshabilitar(f.CmdMarcadores()), aspecto_deshabilitado::kMinimo);
  // Asked a second time because measuring the difference must leave the button in the state it
  // had.
  EXPECT_FALSE(f.CmdMarcadores()->isEnabled());
}

// The list's columns are wider than the designed window: the user can make the
// window larger and the list grows with it, every column then in view.
TEST_F(PublicacionesTest, LaVentanaCreceYLaListaConElla) {
  frmPublicaciones f;
  f.show();
  // A window of fixed size has equal minimum and maximum sizes, so the difference shows that the
  // user can resize it.
  EXPECT_NE(f.minimumSize(), f.maximumSize());
  QTreeWidget* lista = f.lstPublicaciones();
  int columnas = 0;
  for (int k = 0; k < lista->columnCount(); ++k) columnas += lista->columnWidth(k);
  const QSize antes = lista->size();
  // Widening by the sum of all the columns makes room for every one of them whatever the designed
  // width was, provided the list takes up the whole increase.
  f.resize(f.width() + columnas, f.height() + 200);
  EXPECT_EQ(lista->width(), antes.width() + columnas);
  EXPECT_EQ(lista->height(), antes.height() + 200);
  EXPECT_LE(lista->geometry().bottom(), f.height());
  EXPECT_GE(lista->viewport()->width(), columnas);
}

TEST_F(PublicacionesTest, UnEjercicioAbiertoRechazaAntesDeQueSeEscribaNada) {
  // Only CERRADO is missing here, which shows that the cancellation and the closing entry alone
  // are not enough.
  CerrarEjercicio(1, 1, 0);
  frmPublicaciones f;
  mensajes_.inputs << "Balance";
  // The action is given in lower case here and in upper case elsewhere; both must reach the same
  // branch.
  f.UtilTav1_AccionBarra("nuevo");
  // A single box that is not an input means the refusal came before the reference was asked for,
  // so the queued "Balance" is never used.
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_FALSE(mensajes_.shown[0].input);
  EXPECT_EQ(mensajes_.shown[0].text,
            "ATENCION: para poder ingresar publicaciones el ejercicio debe tener realiza la cancelación de cuentas de "
            "resultados y el correspondiente cierre del ejercicio.");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador!!!");
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
}

// The demo company's years before the current one are closed as a year is closed:
// with one of them as the active year a new user links a document untouched; the
// current year, still open, refuses as before.
TEST_F(PublicacionesTest, UnEjercicioAnteriorDeLaDemoAdmitePublicaciones) {
  const QString doc = Documento("memoria demo.doc");
  // The closed year goes first and the open one second, each with a new form, because the form
  // works on the year in gPeriodo.
  for (const int anio : {DemoEmpresa::kAnio - 1, DemoEmpresa::kAnio}) {
    KTStuffContable::gPeriodo = QString::number(anio);
    mensajes_.shown.clear();
    frmPublicaciones f;
    const bool anterior = anio < DemoEmpresa::kAnio;
    mensajes_.inputs << "Memoria";
    // The file dialog is reached only in the closed year, so an answer is queued only there; the
    // open year stops at the notice.
    if (anterior) CommonDialog::ResponderPrueba(doc);
    f.UtilTav1_AccionBarra("NUEVO");
    EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), anterior ? 1 : 0) << anio;
    EXPECT_EQ(mensajes_.LastText().startsWith("ATENCION"), !anterior) << mensajes_.LastText().toStdString();
  }
  EXPECT_EQ(Filas(archivo_, "SELECT EJERCICIO, REFERENCIA FROM TA_PUBLICACIONES"),
            (QList<QStringList>{{QString::number(DemoEmpresa::kAnio - 1), "Memoria"}}));
}

TEST_F(PublicacionesTest, LasCajasDeReferenciaNoTomanMasQueLaColumna) {
  CerrarEjercicio(1, 1, 1);
  const QString doc = Documento("largo.doc");
  frmPublicaciones f;
  ASSERT_EQ(f.LargoReferencia(), 255);
  // The answer is 45 characters longer than the column, so a missing limit would show both in the
  // box's maxLength and in the stored length.
  mensajes_.inputs << QString(300, QChar('r'));
  CommonDialog::ResponderPrueba(doc);
  f.UtilTav1_AccionBarra("NUEVO");
  ASSERT_TRUE(mensajes_.shown.first().input);
  EXPECT_EQ(mensajes_.shown.first().maxLength, 255);
  EXPECT_EQ(Filas(archivo_, "SELECT LENGTH(REFERENCIA) FROM TA_PUBLICACIONES"), (QList<QStringList>{{"255"}}));

  // The in-place editor ("Editar" on the pop-up menu) has the same limit.
  QTreeWidget* lista = f.lstPublicaciones();
  // The menu item edits the selected row, so the row is selected and the form shown before the
  // item is triggered.
  lista->topLevelItem(0)->setSelected(true);
  f.show();
  frmMenus::Instancia().mnuopcionesAgregar->trigger();
  // The editor of an item view is created as a descendant of the view, which is why it can be
  // found from the list.
  auto* editor = lista->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->maxLength(), 255);
  // The editor opens with 255 letters in it and is already full. Without selecting them first, the
  // typed keys would be turned away and the old text would remain.
  editor->selectAll();
  QTest::keyClicks(editor, QString(300, QChar('e')));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the edit ends after the key
  EXPECT_EQ(lista->topLevelItem(0)->text(0), QString(255, QChar('e')));
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES"), (QList<QStringList>{{QString(255, QChar('e'))}}));
}

TEST_F(PublicacionesTest, EditarSeApagaConLaListaVacia) {
  frmPublicaciones f;
  // The item is switched on or off as the menu is shown, according to the list of the form that
  // shows it.
  f.MostrarMenu();
  EXPECT_FALSE(frmMenus::Instancia().mnuopcionesAgregar->isEnabled());
  frmMenus::Instancia().mnuopciones->hide();
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Memoria', 'x')",
                     {Variant(KTStuffContable::gPeriodo.trimmed())});
  // The row was inserted behind the first form's back, so a second form is built to read it. Both
  // forms share the one menu in frmMenus.
  frmPublicaciones g;
  g.MostrarMenu();
  EXPECT_TRUE(frmMenus::Instancia().mnuopcionesAgregar->isEnabled());
  frmMenus::Instancia().mnuopciones->hide();
}

TEST_F(PublicacionesTest, UnaGrabacionFallidaDejaLaListaComoLaTabla) {
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Guardada', 'g')",
                     {Variant(periodo)});
  // The trigger belongs to the database file, so it also acts on the program's own connection. It
  // refuses only the reference 'Rota', and ABORT undoes just that statement and leaves the
  // transaction open: whatever the save did before it has to be rolled back by the program.
  OtraConexion(archivo_, [](QSqlDatabase& db) {
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TRIGGER falla BEFORE INSERT ON TA_PUBLICACIONES WHEN NEW.REFERENCIA = 'Rota' "
                       "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
  });
  // Ignore is tried as well as Abort, since carrying on after the refused row must not leave the
  // table without it. The second pass starts from the row the first one had to preserve.
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    frmPublicaciones f;
    QTreeWidget* lista = f.lstPublicaciones();
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    mensajes_.shown.clear();
    mensajes_.answers << respuesta;
    lista->topLevelItem(0)->setText(0, "Rota");  // the in-place edit saves, and fails
    ASSERT_FALSE(mensajes_.shown.isEmpty());
    QApplication::processEvents();  // the list is rebuilt once the edit has ended
    EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES"), (QList<QStringList>{{"Guardada"}}));
    ASSERT_EQ(lista->topLevelItemCount(), 1) << respuesta;
    EXPECT_EQ(lista->topLevelItem(0)->text(0), "Guardada") << respuesta;
  }
}

TEST_F(PublicacionesTest, UnValorQueSuColumnaNoAdmiteMuestraElAvisoDeConversion) {
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Memoria', 'm')",
                     {Variant(KTStuffContable::gPeriodo.trimmed())});
  frmPublicaciones f;
  ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  // Kept untrimmed, so that the global gets back exactly the text it had.
  const QString periodo = KTStuffContable::gPeriodo;
  KTStuffContable::gPeriodo = "20X5";  // no number for EJERCICIO
  f.UtilTav1_AccionBarra("GRABAR");
  // Restored before the first ASSERT, which would otherwise leave the test on failure with the
  // false year still set.
  KTStuffContable::gPeriodo = periodo;
  // The conversion box, then the notice that nothing was saved.
  ASSERT_EQ(mensajes_.shown.size(), 2) << Textos().join("\n").toStdString();
  EXPECT_EQ(mensajes_.shown[1].text, Transaccion::TextoNadaGrabado());
  EXPECT_EQ(mensajes_.shown[0].title, "Error en conversion de datos");
  EXPECT_EQ(mensajes_.shown[0].text,
            "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
            "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: ");
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
  // The stored row belongs to the real year and must survive a save that failed on the false one.
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES"), (QList<QStringList>{{"Memoria"}}));
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);  // what the table holds for that year
}

TEST_F(PublicacionesTest, PlanillaListaCadaEjercicio) {
  // The 1999 row never appears in the form's own list, so a sheet of two rows proves that it is
  // not limited to the active year.
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (1999, 'Vieja', 'v')");
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Actual', 'a')",
                     {Variant(KTStuffContable::gPeriodo.trimmed())});
  frmPublicaciones f;
  f.UtilTav1_AccionBarra("PLANILLA");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join("\n").toStdString();
  QWidget* planilla = nullptr;
  // The sheet is a window of its own and the form gives no access to it, so it is looked up among
  // the top-level windows by object name.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmPlanilla" && w->isVisible()) planilla = w;
  ASSERT_NE(planilla, nullptr);
  EXPECT_EQ(planilla->windowTitle(), "Referencia a Archivos de Publicaciones");
  EXPECT_EQ(planilla->findChild<QTableWidget*>("grdPlanilla")->rowCount(), 2);
  planilla->close();
  // Deleted here so that a later search of the top-level windows does not come across it.
  delete planilla;
}

TEST_F(PublicacionesTest, UnDocumentoSinProgramaSeAvisa) {
  const QString doc = Documento("informe.xyz");
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Informe', ?)",
                     {Variant(KTStuffContable::gPeriodo.trimmed()), Variant(doc)});
  // The replacement opener reports failure without starting a program, which leads the double
  // click into the notice about the missing link.
  Entorno::SetAbridor([](const QUrl&) { return false; });
  frmPublicaciones f;
  // The double-click handler takes no argument and works on the selected row, so the selection has
  // to come first.
  f.lstPublicaciones()->topLevelItem(0)->setSelected(true);
  f.lstPublicaciones_DblClick();
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¡Para el archivo seleccionado no hay vínculo definido!");
  EXPECT_EQ(mensajes_.shown[0].title, "Falta vinculación de archivo");
}

TEST_F(PublicacionesTest, ElBotonDeAgrupamientosAbreUnaSolaVentana) {
  // A row of another year is enough to enable the groupings button, although the list for the
  // active year stays empty.
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (1999, 'Vieja', 'v')");
  frmPublicaciones f;
  ASSERT_TRUE(f.CmdMarcadores()->isEnabled());
  f.CmdMarcadores()->click();
  f.CmdMarcadores()->click();
  int ventanas = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmMarcadores" && w->isVisible()) ++ventanas;
  EXPECT_EQ(ventanas, 1);
  FrmMarcadores::Abierta()->close();
  // Deferred deletions wait for the event loop, which does not run here, so they are carried out
  // explicitly before the test ends.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PublicacionesTest, LasTeclasDeLaBarraAndanConElFocoEnLaListaYEscapeCierra) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  f.show();
  QTreeWidget* lista = f.lstPublicaciones();
  lista->setFocus();
  // The empty reference ends NUEVO early, so no answer for the file dialog is needed.
  mensajes_.inputs << "";
  QTest::keyClick(lista, Qt::Key_F2);  // NUEVO asks for the reference
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(mensajes_.shown.first().input);
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (1999, 'Vieja', 'v')");
  // The button is forced off after the row is inserted, so finding it enabled can only be the work
  // of the F5 save.
  f.CmdMarcadores()->setEnabled(false);
  QTest::keyClick(lista, Qt::Key_F5);  // GRABAR refreshes the groupings button
  EXPECT_TRUE(f.CmdMarcadores()->isEnabled());
  // Neither F2 nor F5 may close the window, so the count has to move from 0 to 1 on F10 alone.
  EXPECT_EQ(finales_, 0);
  QTest::keyClick(lista, Qt::Key_F10);  // CERRAR
  EXPECT_EQ(finales_, 1);
  EXPECT_TRUE(f.isHidden());
  // Set back to zero so that the Escape below is counted by itself.
  finales_ = 0;
  frmPublicaciones g;
  g.show();
  g.lstPublicaciones()->setFocus();
  QTest::keyClick(g.lstPublicaciones(), Qt::Key_Escape);
  EXPECT_EQ(finales_, 1);
}

TEST_F(PublicacionesTest, UnaReferenciaVaciaSeRechaza) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  // Two boxes follow from this answer: the prompt for the reference, found first in shown, and the
  // refusal, found last.
  mensajes_.inputs << "";
  f.UtilTav1_AccionBarra("NUEVO");
  EXPECT_EQ(mensajes_.LastText(), "No ha Ingresado Ninguna Referencia de Archivo\r         No podrá Agregar un Nuevo Archivo");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al Operador...");
  EXPECT_EQ(mensajes_.shown.first().text, "Introduzca una refencia al archivo que intenta vincular");
}

TEST_F(PublicacionesTest, VinculadoGrabadoReleidoYQuitado) {
  CerrarEjercicio(1, 1, 1);
  const QString doc = Documento("memoria 2025.doc");
  {
    frmPublicaciones f;
    mensajes_.inputs << "Memoria";
    CommonDialog::ResponderPrueba(doc);
    f.UtilTav1_AccionBarra("NUEVO");
    ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
    // The five bytes written by Documento, shown with a leading space.
    EXPECT_EQ(f.lstPublicaciones()->topLevelItem(0)->text(2), " 5");
    EXPECT_TRUE(f.CmdMarcadores()->isEnabled());
    // The same file again is refused.
    mensajes_.inputs << "Otra";
    CommonDialog::ResponderPrueba(doc.toUpper());  // compared ignoring case
    f.UtilTav1_AccionBarra("NUEVO");
    EXPECT_EQ(mensajes_.LastText(), "El archivo ya existe");
    EXPECT_EQ(mensajes_.shown.last().title, "Atención");
    EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  }
  // The stored path keeps the case of the first link, and "Otra" left no row behind. The first
  // form is gone by now, so the next one can take its list only from the table.
  EXPECT_EQ(Filas(archivo_, "SELECT EJERCICIO, REFERENCIA, ARCHIVO FROM TA_PUBLICACIONES"),
            (QList<QStringList>{{KTStuffContable::gPeriodo.trimmed(), "Memoria", doc}}));

  frmPublicaciones g;
  ASSERT_EQ(g.lstPublicaciones()->topLevelItemCount(), 1);
  EXPECT_EQ(g.lstPublicaciones()->topLevelItem(0)->text(0), "Memoria");
  g.lstPublicaciones()->topLevelItem(0)->setSelected(true);
  // Queued before the action, because BORRAR asks for confirmation while it runs.
  mensajes_.answers << vb::Yes;
  g.UtilTav1_AccionBarra("BORRAR");
  EXPECT_EQ(mensajes_.LastText(), "Realmente desea eliminar la referencia a este archivo");
  EXPECT_EQ(g.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_TRUE(Filas(archivo_, "SELECT * FROM TA_PUBLICACIONES").isEmpty());
  EXPECT_FALSE(g.CmdMarcadores()->isEnabled());
  // Removing a publication drops the reference only; the document itself stays on disk.
  EXPECT_TRUE(QFile::exists(doc));
}

TEST_F(PublicacionesTest, LosItemsDelMenuLlamanALaPantalla) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  // Only the dialog is answered, because this menu item links the file without asking for a
  // reference. The new row therefore starts with none.
  CommonDialog::ResponderPrueba(Documento("a.xls"));
  frmMenus::Instancia().mnuopcionesNuevo->trigger();
  ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  // No reference yet: "Grabar" stores nothing for it.
  frmMenus::Instancia().MnuArchivosGrabar->trigger();
  EXPECT_TRUE(Filas(archivo_, "SELECT * FROM TA_PUBLICACIONES").isEmpty());
  // Changing the text from code raises the same item change as an edit by the user, so the row is
  // saved now that it has a reference.
  f.lstPublicaciones()->topLevelItem(0)->setText(0, "Anexo");  // in-place edit saves
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES"), (QList<QStringList>{{"Anexo"}}));
  f.lstPublicaciones()->topLevelItem(0)->setSelected(true);
  frmMenus::Instancia().mnuopcioneseliminar->trigger();
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  // Unlike BORRAR on the toolbar, the menu item takes the row off the list and leaves the table as
  // it was, so the count is still 1.
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM TA_PUBLICACIONES")[0][0], "1");
}

TEST_F(PublicacionesTest, UnDialogoDeAbrirCanceladoNoCambiaNada) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  CommonDialog::ResponderCanceladoPrueba();
  // Called directly, NuevoDoc goes straight to the file dialog, and a cancelled dialog is no
  // error: there is no row and no message.
  f.NuevoDoc();
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(PublicacionesTest, ArchivoFaltanteYAnchoDeLaReferenciaMasLargaDeCualquierEjercicio) {
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (1999, ?, 'x')",
                     {Variant(QString(25, QChar('r')))});
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Perdido', ?)",
                     {Variant(periodo), Variant(carpeta_ + "no-esta.doc")});
  frmPublicaciones f;
  EXPECT_TRUE(f.CmdMarcadores()->isEnabled());
  // The 25 letters of the 1999 reference set the width, not the 7 of the listed "Perdido". The
  // division is in whole numbers, so 2500 / 15 gives 166.
  EXPECT_EQ(f.lstPublicaciones()->columnWidth(0), 2500 / 15);
  ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  const QTreeWidgetItem* fila = f.lstPublicaciones()->topLevelItem(0);
  EXPECT_EQ(fila->text(0), "Perdido");
  // The file does not exist, so its details stay blank while the reference is still listed.
  EXPECT_TRUE(fila->text(2).isEmpty() && fila->text(3).isEmpty() && fila->text(4).isEmpty());
  // The rewrite keeps it and leaves the other year alone; an emptied reference drops it.
  f.ActualizarDatos();
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES ORDER BY EJERCICIO"),
            (QList<QStringList>{{QString(25, QChar('r'))}, {"Perdido"}}));
  // Emptying the reference saves at once and drops the row from the table, leaving only the 1999
  // one. The list keeps its line, so table and list differ here on purpose.
  f.lstPublicaciones()->topLevelItem(0)->setText(0, "");
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM TA_PUBLICACIONES")[0][0], "1");
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// The rewrite and the account grouping save stand whole or not at all, whatever the
// answer to a statement refused half way.
TEST_F(PublicacionesTest, CadaGrabacionEsTodoONadaSeaCualSeaLaRespuesta) {
  // Both pointers are declared ahead of the cases because the lambdas hold them by reference and
  // share the screen that the preparing step builds.
  std::unique_ptr<frmPublicaciones> publicaciones;
  std::unique_ptr<FrmMarcadores> marcadores;
  auto texto = [&](const QString& sql) {
    QStringList t;
    for (const QStringList& fila : Filas(archivo_, sql)) t << fila.join(QLatin1Char('/'));
    return t;
  };
  // The pointer is dereferenced at each call, so a move always acts on the screen built last.
  auto mover = [&](const QString& grupo, const QString& codigo) { MoverCuenta(*marcadores, grupo, codigo); };
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  const QString caja = DemoEmpresa::cuentas::CajaCentral;
  const QString banco = DemoEmpresa::cuentas::BancoNacion;
  const QString capital = DemoEmpresa::cuentas::Capital;

  // One save to be tested: a name for the trace, the table and number handed to Comprobar, and the
  // steps with the rows expected before and after.
  struct Caso {
    const char* nombre;
    const char* tabla;
    int enesima;
    TodoONada::Grabacion grabacion;
  };
  const Caso casos[] = {
      {"publications rewrite",
       "TA_PUBLICACIONES",
       2,
       {[&] {
          // Without this reset, make_unique would build the new form before the old one is
          // destroyed, and the two would exist side by side.
          publicaciones.reset();
          gDB().gCnn.Execute("DELETE FROM TA_PUBLICACIONES");
          gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Vieja', 'v')",
                             {Variant(periodo)});
          publicaciones = std::make_unique<frmPublicaciones>();
          QTreeWidget* lista = publicaciones->lstPublicaciones();
          lista->clear();
          for (const char* r : {"A", "B", "C"})
            lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(r), QStringLiteral("x.doc")}));
        },
        [&] { publicaciones->ActualizarDatos(); },
        [&] { return texto("SELECT REFERENCIA FROM TA_PUBLICACIONES ORDER BY REFERENCIA"); },
        {"Vieja"},
        {"A", "B", "C"}}},
      {"account grouping",
       "AUX_TOTALES_DET",
       2,
       {[&] {
          marcadores.reset();
          // Both tables are emptied and given one group with one account, so the rows expected
          // below are the complete contents.
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES");
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES_DET");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-VIEJO')");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-VIEJO', ?, 0)",
                             {Variant(caja)});
          marcadores = std::make_unique<FrmMarcadores>();
          // The answers must be waiting when the group is added. The new group is numbered after
          // 01-VIEJO, which gives the key G|02-Nuevo| used by the moves.
          mensajes_.inputs << "Nuevo" << "";
          marcadores->CmdAddGrupo_Click();
          mover("G|02-Nuevo|", banco);
          mover("G|02-Nuevo|", capital);
        },
        [&] { marcadores->CmdAceptar_Click(); },
        [&] {
          // T marks a group and D an account within a group. Reading both tables in one list also
          // catches a group saved without its accounts, or accounts saved without their group.
          return texto("SELECT 'T', DESCRIPCION, '' FROM AUX_TOTALES UNION ALL "
                       "SELECT 'D', NOMBRE_GRUPO, TRIM(CUENTA) FROM AUX_TOTALES_DET ORDER BY 1, 2, 3");
        },
        {"D/01-VIEJO/" + caja, "T/01-VIEJO/"},
        {"D/01-VIEJO/" + caja, "D/02-Nuevo/" + banco, "D/02-Nuevo/" + capital, "T/01-VIEJO/", "T/02-Nuevo/"}}},
  };
  for (const Caso& c : casos) {
    // Names the case in any failure reported from inside Comprobar, which would otherwise look the
    // same for both.
    SCOPED_TRACE(c.nombre);
    TodoONada::Comprobar(gDB().gCnn, QString::fromLatin1(c.tabla), c.enesima, c.grabacion, mensajes_);
  }
}

}  // namespace
