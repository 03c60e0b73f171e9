// Test kind: screen
// The helpers that read the database: a box array shows a row, takes its lengths
// from the table's columns, and the listing window shows the rows of a query.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Listados.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Runs the box-array and listing-window helpers against a database made anew for each test in a
// temporary folder. The fixture opens it, creates one table with two rows and builds four boxes
// tied to columns by their data field names. The tests then read the same rows three ways: into
// the boxes, as column lengths, and as the grid of a listing window. Some listings open by
// connection text, others through the connection handed to SetConexionActiva.
struct ConBase : ::testing::Test {
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so nothing is opened on a bad
    // path.
    ASSERT_TRUE(dir.isValid());
    texto = QStringLiteral("Provider=SQLOLEDB;Data Source=%1;User ID=sa;Password=clave")
                .arg(dir.filePath(QStringLiteral("prueba.db")));
    cnn.Open(texto);
    // The sizes 50, 15 and 30 and the count of six columns are repeated in the tests below.
    // Brackets are needed because a bare hyphen would read as a minus sign.
    cnn.Execute(QStringLiteral(
        "CREATE TABLE [TA_RANGOS_DATOS_ADIC] (DESCRIPCION VARCHAR(50) NOT NULL PRIMARY KEY, "
        "[CUENTA-DESDE] VARCHAR(15), [CUENTA-HASTA] VARCHAR(15), Vista VARCHAR(30), PideVencimiento BIT, "
        "ORDEN INT)"));
    // The values go by position. Bancos has a Null in Vista and Caja has text there, so moving one
    // row on tests both cases.
    cnn.Execute(QStringLiteral(
        "INSERT INTO [TA_RANGOS_DATOS_ADIC] VALUES ('Bancos', '1.1.02', '1.1.09', NULL, 1, 2)"));
    cnn.Execute(QStringLiteral(
        "INSERT INTO [TA_RANGOS_DATOS_ADIC] VALUES ('Caja', '1.1.01', '1.1.01', 'Mensual', 0, 1)"));
    cajas = Controles::CrearArreglo(&pantalla, QStringLiteral("txtFields"), 4);
    // The lower-case name must still match its column, and the empty one leaves box 3 without a
    // field.
    const char* campos[] = {"DESCRIPCION", "cuenta-desde", "CUENTA-HASTA", ""};
    for (int i = 0; i < 4; ++i) Controles::SetDataField(cajas[i], QLatin1String(campos[i]));
  }
  // Members are destroyed in reverse order, so the connection goes before the folder that holds
  // its file.
  QTemporaryDir dir;
  QString texto;
  ado::Connection cnn;
  QWidget pantalla;
  Controles::ControlArray cajas;
};

TEST_F(ConBase, MostrarRegistroLlenaLasCajasConCampo) {
  cajas[3]->setText(QStringLiteral("sin campo"));
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM [TA_RANGOS_DATOS_ADIC] ORDER BY DESCRIPCION"), &cnn);
  Controles::MostrarRegistro(cajas, rs);
  EXPECT_EQ(cajas[0]->text(), QStringLiteral("Bancos"));
  EXPECT_EQ(cajas[1]->text(), QStringLiteral("1.1.02"));
  EXPECT_EQ(cajas[2]->text(), QStringLiteral("1.1.09"));
  EXPECT_EQ(cajas[3]->text(), QStringLiteral("sin campo"));
  // A Null shows as an empty box.
  Controles::SetDataField(cajas[3], QStringLiteral("VISTA"));
  // Box 3 still held "sin campo", so the Null has to clear it and not merely skip it.
  Controles::MostrarRegistro(cajas, rs);
  EXPECT_EQ(cajas[3]->text(), QString());
  rs.MoveNext();
  Controles::MostrarRegistro(cajas, rs);
  EXPECT_EQ(cajas[0]->text(), QStringLiteral("Caja"));
  EXPECT_EQ(cajas[3]->text(), QStringLiteral("Mensual"));
  // Past the last row: an error, and the boxes keep what they showed.
  rs.MoveNext();
  ASSERT_TRUE(rs.Eof());
  try {
    Controles::MostrarRegistro(cajas, rs);
    // FAIL leaves the test at once. EXPECT_THROW would not let the error number be checked.
    FAIL() << "no error at EOF";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), ado::err::NoCurrentRecord);
  }
  EXPECT_EQ(cajas[0]->text(), QStringLiteral("Caja"));
}

TEST_F(ConBase, PrepararCamposTomaLosLargosDeLasColumnas) {
  // No column has length 7, so a change to this box would show.
  cajas[3]->setMaxLength(7);
  Controles::PrepararCampos(cajas, QStringLiteral("TA_RANGOS_DATOS_ADIC"), cnn);
  EXPECT_EQ(cajas[0]->maxLength(), 50);
  EXPECT_EQ(cajas[1]->maxLength(), 15);
  EXPECT_EQ(cajas[2]->maxLength(), 15);
  EXPECT_EQ(cajas[3]->maxLength(), 7);  // no data field: untouched
  // Through the connection text, with the program's connection in place.
  Controles::SetDataField(cajas[3], QStringLiteral("Vista"));
  // The text passed next is no connection text, so the 30 can only come through this active
  // connection.
  Listados::SetConexionActiva(&cnn);
  Controles::PrepararCampos(cajas, QStringLiteral("[TA_RANGOS_DATOS_ADIC]"), QStringLiteral("no se usa"));
  EXPECT_EQ(cajas[3]->maxLength(), 30);
}

// Gives null for a null window. The grid belongs to the window and dies with it.
QTableWidget* Grilla(QDialog* ventana) {
  return ventana ? ventana->findChild<QTableWidget*>(QStringLiteral("grdPlanilla")) : nullptr;
}

TEST_F(ConBase, PlanillaConConsultaConexionYTitulo) {
  QDialog* ventana = Listados::MostrarPlanilla(
      QStringLiteral("SELECT DESCRIPCION,[CUENTA-DESDE],[CUENTA-hasta] FROM TA_RANGOS_DATOS_ADIC ORDER BY DESCRIPCION"),
      texto, QStringLiteral("Rangos de cuentas de datos Adicionales"));
  ASSERT_NE(ventana, nullptr);
  // Visible on return means the call does not wait for the user to close the listing.
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Rangos de cuentas de datos Adicionales"));
  QTableWidget* g = Grilla(ventana);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->rowCount(), 2);
  ASSERT_EQ(g->columnCount(), 3);
  EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("DESCRIPCION"));
  EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Bancos"));
  EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("1.1.01"));
  delete ventana;
}

TEST_F(ConBase, PlanillaDeUnaTablaConTituloPorLaConexionActiva) {
  Listados::SetConexionActiva(&cnn);
  // The second argument is taken as a title here, and a bare table name lists all six columns.
  QDialog* ventana = Listados::MostrarPlanilla(QStringLiteral("TA_RANGOS_DATOS_ADIC"),
                                               QStringLiteral("Planilla de Rangos"));
  ASSERT_NE(ventana, nullptr);
  EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Planilla de Rangos"));
  QTableWidget* g = Grilla(ventana);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->columnCount(), 6);
  delete ventana;
}

TEST_F(ConBase, UnaConsultaQueFallaEsUnErrorYNoAbreVentana) {
  Listados::SetConexionActiva(&cnn);
  // The fixture's own window may be counted too, so the test compares before and after. Hidden
  // windows also count, so one left unshown would be noticed.
  const int antes = QApplication::topLevelWidgets().size();
  EXPECT_THROW(Listados::MostrarPlanilla(QStringLiteral("SELECT * FROM NO_EXISTE"), QStringLiteral("x")), VbError);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
}

TEST(Listados, TextoDeConexionOTitulo) {
  EXPECT_TRUE(Listados::EsTextoDeConexion(QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv")));
  EXPECT_TRUE(Listados::EsTextoDeConexion(QStringLiteral("DSN=Contable; UID=sa; PWD=x")));
  EXPECT_FALSE(Listados::EsTextoDeConexion(QStringLiteral("Rangos de cuentas de datos Adicionales")));
  // An equals sign alone does not make a connection text.
  EXPECT_FALSE(Listados::EsTextoDeConexion(QStringLiteral("Total = Debe - Haber")));
  EXPECT_FALSE(Listados::EsTextoDeConexion(QString()));
}

}  // namespace
