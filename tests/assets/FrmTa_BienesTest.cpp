// Test kind: screen
// The fixed-asset account screen on a small chart: load, cell checks with their
// messages, keys, the account lookup, and the save of the asset columns, whole or
// not at all.
#include "assets/FrmTa_Bienes.h"

#include "lookup/LookupFixture.h"
#include "platform/toolbar/UtilTav.h"
#include "support/Consultas.h"
#include "support/SinDerechos.h"
#include "platform/util/Runtime.h"
#include "platform/ado/AdoPaths.h"
#include "schema/EsquemaEmbebido.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

struct Cuenta {
  QString codigo, descripcion;
  bool bienes = false;
  QString acumulada = QString(), ejercicio = QString();
  int baja = 0;
};

// Asset accounts first in the order they are written: the database's order.
const QList<Cuenta> kPlan = {
    {"1201", "Rodados", true, "1291", "5201"},
    {"MU01", "Muebles", true, "AM01", "AE01"},
    {"1101", "Caja"},
    {"1203", "Inmuebles"},
    {"1291", "Amort. Acum. Rodados"},
    {"1292", "Amort. Acum. Inmuebles"},
    {"AM01", "Amort. Acum. Muebles"},
    {"5201", "Amortizacion Rodados"},
    {"5203", "Amortizacion Inmuebles"},
    {"AE01", "Amortizacion Muebles"},
};

// While T_FALLA says so, the database refuses to make 1203 an asset account: a
// save refused half way, after its clearing step.
void Rechazar1203(QSqlQuery& q) {
  ASSERT_TRUE(q.exec("CREATE TABLE T_FALLA (ACTIVA INT)"));
  ASSERT_TRUE(q.exec("INSERT INTO T_FALLA VALUES (1)"));
  ASSERT_TRUE(q.exec("CREATE TRIGGER MA_CUENTAS_FALLA BEFORE UPDATE ON MA_CUENTAS WHEN NEW.CODIGO = '1203' AND "
                     "NEW.BIENES = 1 AND (SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
}

class FrmTa_BienesTest : public LookupFixture {
 protected:
  void SetUp() override {
    LookupFixture::SetUp();
    archivo_ = carpeta_ + "VELMAR.db";
    Ejecutar("DELETE FROM MA_CUENTAS");
    Plan(kPlan);
  }
  void TearDown() override {
    f.reset();
  }


 public:
  using AppFixture::Textos;
  void Ejecutar(const QString& sql, const QList<Variant>& valores = {}) { gDB().gCnn.Execute(sql, valores); }
  void Plan(const QList<Cuenta>& cuentas) {
    for (const Cuenta& c : cuentas)
      Ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BIENES, CODIGO_DEPREC_ACUMULADA, "
               "CODIGO_DEPREC_EJERCICIO) VALUES (?, ?, 0, ?, ?, ?, ?)",
               {c.codigo, c.descripcion, c.baja, c.bienes ? 1 : 0, c.acumulada, c.ejercicio});
  }
  // Every row's asset columns, "CODIGO BIENES ACUMULADA EJERCICIO", by code.
  QStringList Columnas() {
    QStringList filas;
    for (const QStringList& f : Filas(archivo_, "SELECT CODIGO, BIENES, IFNULL(CODIGO_DEPREC_ACUMULADA, ''), "
                                                 "IFNULL(CODIGO_DEPREC_EJERCICIO, '') FROM MA_CUENTAS ORDER BY CODIGO"))
      filas << f.join(' ');
    return filas;
  }

  void Abrir() {
    f = std::make_unique<FrmTa_Bienes>();
    f->show();
    QApplication::setActiveWindow(f.get());
    mensajes_.shown.clear();
  }
  QLineEdit* Caja() { return f->BrwTxt[0]; }
  void Ir(int fila, int columna) {
    f->SetRow(fila);
    f->SetCol(columna);
    f->FgBienes->setFocus();
  }
  // Opens the cell's box as the space key does, types the text over it, and leaves
  // it open.
  void Teclear(int fila, int columna, const QString& texto) {
    Ir(fila, columna);
    QTest::keyClick(f->FgBienes, Qt::Key_Space);
    ASSERT_FALSE(Caja()->isHidden());
    Caja()->clear();
    QTest::keyClicks(Caja(), texto);
  }
  // The same, confirmed with Enter.
  void Escribir(int fila, int columna, const QString& texto) {
    Teclear(fila, columna, texto);
    QTest::keyClick(Caja(), Qt::Key_Return);
  }
  void Boton(const QString& clave) { f->UtilTav1->Boton(clave)->click(); }
  QStringList Celdas(int fila) {
    QStringList t;
    for (int c = 0; c <= 4; ++c) t << f->TextMatrix(fila, c);
    return t;
  }

  QString archivo_;
  std::unique_ptr<FrmTa_Bienes> f;
};

TEST_F(FrmTa_BienesTest, LaCargaMuestraTitulosAnchosLasCuentasDeBienesYLineasVaciasNumeradas) {
  Abrir();
  EXPECT_EQ(f->windowTitle(), "Asociación de Cuentas a Bienes de Uso");
  const QStringList titulos{"Linea", "Cuenta", "Descripción", "Dep. Acumulada", "Dep. Ejercicio"};
  const int anchos[] = {480, 1280, 4080, 1280, 1280};
  for (int c = 0; c <= 4; ++c) {
    EXPECT_EQ(f->TextMatrix(0, c), titulos[c]);
    EXPECT_EQ(f->ColWidthTwips(c), anchos[c]);
    const int px = c == 0 ? f->FgBienes->verticalHeader()->width() : f->FgBienes->columnWidth(c - 1);
    // Account-code columns hold twenty characters of the font in use, however narrow their twips.
    const bool codigo = c == 1 || c == 3 || c == 4;
    const int veinte = f->FgBienes->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0')));
    if (codigo) {
      EXPECT_GT(px, std::max(anchos[c] / 15, veinte));
    } else {
      EXPECT_EQ(px, anchos[c] / 15);
    }
  }
  // Every column shows in the window without scrolling sideways.
  EXPECT_FALSE(f->FgBienes->horizontalScrollBar()->isVisible());
  EXPECT_EQ(f->Rows(), 20);
  EXPECT_EQ(Celdas(1), (QStringList{"1", "1201", "Rodados", "1291", "5201"}));
  EXPECT_EQ(Celdas(2), (QStringList{"2", "MU01", "Muebles", "AM01", "AE01"}));
  EXPECT_EQ(Celdas(3), (QStringList{"3", "", "", "", ""}));
  EXPECT_EQ(f->TextMatrix(19, 0), "19");
  EXPECT_EQ(f->Lineas.size(), 4);  // one element past the last account
  EXPECT_FALSE(f->UtilTav1->HabilitaNuevo());
  EXPECT_FALSE(f->UtilTav1->HabilitaBorrar());
  EXPECT_TRUE(f->UtilTav1->HabilitaGrabar());
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(FrmTa_BienesTest, MasDeDiecinueveCuentasAgrandanLaGrillaYNingunaLaDejaVacia) {
  QList<Cuenta> muchas;
  for (int i = 1; i <= 25; ++i) muchas << Cuenta{QString("B%1").arg(26 - i, 2, 10, QChar('0')), "Bien", true, "1291", "5201"};
  Plan(muchas);
  Abrir();
  EXPECT_EQ(f->Rows(), 28);
  EXPECT_EQ(f->TextMatrix(3, 1), "B25");  // after the two of the chart, in the database's order
  EXPECT_EQ(f->TextMatrix(27, 1), "B01");
  EXPECT_EQ(f->TextMatrix(27, 0), "27");
  f.reset();

  Ejecutar("UPDATE MA_CUENTAS SET BIENES = 0");
  Abrir();
  EXPECT_EQ(f->Rows(), 20);
  EXPECT_EQ(f->Lineas.size(), 1);
  EXPECT_EQ(Celdas(1), (QStringList{"1", "", "", "", ""}));
  // Entering a cell makes the account column editable; the depreciation columns
  // follow once a line of the store is shown.
  Ir(1, 1);
  EXPECT_TRUE(f->Columnas[1].Editable);
  EXPECT_FALSE(f->Columnas[3].Editable);
  Escribir(1, 1, "1203");
  EXPECT_TRUE(f->Columnas[3].Editable);
  EXPECT_EQ(f->Col(), 3);
}

TEST_F(FrmTa_BienesTest, EnterVerificaLaCeldaConSusMensajes) {
  struct Caso {
    int fila, columna;
    const char* texto;
    const char* mensaje;  // "" when the cell passes
    int columnaDespues;
  };
  const Caso casos[] = {
      {1, 1, "9999", "Cuenta Inexistente", 1},
      {1, 3, "", "Debe ingresar una cuenta", 3},
      {1, 3, "7777", "Cuenta Inexistente", 3},
      {1, 3, "1201", "La Cuenta no debe ser la misma que la Cuenta Principal", 3},
      {1, 4, "1291", "La Cuenta de Depreciación Y Acumulativa no debe ser iguales", 4},
      {2, 3, "mu01", "La Cuenta no debe ser la misma que la Cuenta Principal", 3},
      {2, 4, "am01", "La Cuenta de Depreciación Y Acumulativa no debe ser iguales", 4},
      {3, 3, "1291", "La Cuenta no debe ser la misma que la Cuenta Principal", 3},  // a line without account
      {1, 3, "1292", "", 4},
      {1, 1, "1203", "", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + " " + c.mensaje);
    Abrir();
    const FrmTa_Bienes::LineaBien antes = f->Lineas[c.fila];
    const QStringList celdasAntes = Celdas(c.fila);
    Escribir(c.fila, c.columna, c.texto);
    EXPECT_EQ(f->Row(), c.fila);
    EXPECT_EQ(f->Col(), c.columnaDespues);
    if (QString(c.mensaje).isEmpty()) {
      EXPECT_TRUE(mensajes_.shown.isEmpty());
      EXPECT_TRUE(Caja()->isHidden());
      EXPECT_EQ(f->TextMatrix(c.fila, c.columna), c.texto);
    } else {
      ASSERT_EQ(mensajes_.shown.size(), 1);
      EXPECT_EQ(mensajes_.shown[0].text, c.mensaje);
      EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador...");
      EXPECT_EQ(mensajes_.shown[0].style, vb::Exclamation);
      EXPECT_TRUE(f->HayError);
      EXPECT_FALSE(Caja()->isHidden());  // the box stays open
      if (c.columna > 1) {               // a depreciation cell keeps its code
        EXPECT_EQ(f->Lineas[c.fila].CodigoDeprecAcumulada, antes.CodigoDeprecAcumulada);
        EXPECT_EQ(f->Lineas[c.fila].CodigoDeprecEjercicio, antes.CodigoDeprecEjercicio);
      }
      // Esc gives the edit up: the cell and its whole line are as before it.
      QTest::keyClick(Caja(), Qt::Key_Escape);
      EXPECT_TRUE(Caja()->isHidden());
      EXPECT_EQ(Celdas(c.fila), celdasAntes);
      EXPECT_EQ(f->Lineas[c.fila].CodigoCuenta, antes.CodigoCuenta);
      EXPECT_EQ(f->Lineas[c.fila].DescripcionCuenta, antes.DescripcionCuenta);
      EXPECT_EQ(f->Lineas[c.fila].CodigoDeprecAcumulada, antes.CodigoDeprecAcumulada);
      EXPECT_EQ(f->Lineas[c.fila].CodigoDeprecEjercicio, antes.CodigoDeprecEjercicio);
      EXPECT_EQ(f->Row(), c.fila);
      EXPECT_EQ(f->Col(), c.columna);
    }
    f.reset();
  }
}

// A code refused in the account cell, given up with Esc, is gone: F5 saves the list as
// it stood, and the account that stood there keeps its flag.
TEST_F(FrmTa_BienesTest, UnCodigoRechazadoYAbandonadoConEscNoImpideGrabar) {
  Abrir();
  const QStringList columnas = Columnas();
  Escribir(1, 1, "9999");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  QTest::keyClick(Caja(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), f->FgBienes);
  EXPECT_EQ(f->TextMatrix(1, 1), "1201");
  mensajes_.shown.clear();
  QTest::keyClick(f->FgBienes, Qt::Key_F5);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Columnas(), columnas);
}

TEST_F(FrmTa_BienesTest, UnaCuentaRepetidaSeAceptaConUnAvisoQueNombraLaOtraLinea) {
  struct Caso {
    int fila;
    const char* cuenta;
    const char* linea;
  };
  const Caso casos[] = {{5, "1201", "1"}, {1, "mu01", "2"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta);
    Abrir();
    Escribir(c.fila, 1, c.cuenta);
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, QString("La cuenta ya fue informada en la linea ") + c.linea);
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador!!!");
    EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
    EXPECT_FALSE(f->HayError);
    EXPECT_TRUE(vbrt::TextoIgual(f->Lineas[c.fila].CodigoCuenta, c.cuenta));
    EXPECT_EQ(f->Col(), 3);
    f.reset();
  }
}

TEST_F(FrmTa_BienesTest, VaciarLaCuentaConEnterVaciaLaLinea) {
  Abrir();
  Escribir(2, 1, "");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Celdas(2), (QStringList{"2", "", "", "", ""}));
  EXPECT_TRUE(f->Lineas[2].CodigoDeprecAcumulada.isEmpty());
  // Leaving the cell instead checks without messages and empties only the code.
  Teclear(1, 1, "");
  f->SetRow(3);
  EXPECT_TRUE(Caja()->isHidden());
  EXPECT_TRUE(f->Lineas[1].CodigoCuenta.isEmpty());
  EXPECT_EQ(f->Lineas[1].CodigoDeprecAcumulada, "1291");
}

TEST_F(FrmTa_BienesTest, LasTeclasAbrenLaCajaYMuevenLaCeldaActual) {
  Abrir();
  QTableWidget* g = f->FgBienes;
  // Enter on a filled account cell moves on; on an empty one it opens the box.
  Ir(1, 1);
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_TRUE(Caja()->isHidden());
  EXPECT_EQ(f->Col(), 3);
  Ir(3, 1);
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_FALSE(Caja()->isHidden());
  EXPECT_EQ(Caja()->text(), "");
  QTest::keyClick(Caja(), Qt::Key_Escape);  // gives the edit up
  EXPECT_TRUE(Caja()->isHidden());
  EXPECT_EQ(f->TextMatrix(3, 1), "");
  QTest::keyClick(g, Qt::Key_Return);
  f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Escape, 0);
  EXPECT_TRUE(Caja()->isHidden());
  // A typed letter opens the box with that letter; space and double click with the cell.
  Ir(1, 4);
  QTest::keyClick(g, Qt::Key_X);
  EXPECT_EQ(Caja()->text(), "x");
  EXPECT_EQ(Caja()->cursorPosition(), 1);
  EXPECT_EQ(Controles::DataField(Caja()), "codigo_deprec_ejercicio");
  EXPECT_EQ(Caja()->maxLength(), 15);
  Ir(1, 3);  // leaving the cell checks without messages; the store's code shows again
  EXPECT_TRUE(Caja()->isHidden());
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(f->TextMatrix(1, 4), "5201");
  QTest::keyClick(g, Qt::Key_Space);
  EXPECT_EQ(Caja()->text(), "1291");
  EXPECT_EQ(Caja()->cursorPosition(), 4);
  f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Escape, 0);
  f->FgBienes_DblClick();
  EXPECT_EQ(Caja()->text(), "1291");
  // Enter in "Dep. Ejercicio" goes to the next row's account.
  Escribir(1, 4, "5201");
  EXPECT_EQ(f->Row(), 2);
  EXPECT_EQ(f->Col(), 1);
  // Up on row 1 stays there; Down moves one row.
  Ir(1, 3);
  f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Up, 0);
  EXPECT_EQ(f->Row(), 1);
  f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Down, 0);
  EXPECT_EQ(f->Row(), 2);
  // Going down, the current cell keeps to the upper half of the grid.
  for (int i = 0; i < 12; ++i) f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Down, 0);
  EXPECT_EQ(f->Row(), 14);
  EXPECT_GT(f->TopRow(), 1);
  // Enter past the last row adds an empty row.
  Ir(19, 4);
  f->MSFlex_EditKeyCode(g, Caja(), Qt::Key_Return, 0);
  EXPECT_EQ(f->Rows(), 21);
  EXPECT_EQ(f->Row(), 20);
  EXPECT_EQ(f->Col(), 1);
}

TEST_F(FrmTa_BienesTest, LaConsultaLlenaLaCeldaYUnaCanceladaLaDeja) {
  Abrir();
  Ir(1, 3);
  EXPECT_TRUE(f->UtilTav1->HabilitaConsultar());
  Lib_FrmCons3::SetPresentador(consultas::Elegir("CODIGO", "1292"));
  Boton("CONSULTAR");
  EXPECT_EQ(f->Lineas[1].CodigoDeprecAcumulada, "1292");
  EXPECT_EQ(f->Col(), 4);
  EXPECT_TRUE(Caja()->isHidden());

  // A right click on the open box, cancelled: box and line as they were.
  Teclear(2, 3, "AM0");
  Lib_FrmCons3::SetPresentador(consultas::Cancelar());
  QTest::mouseClick(Caja(), Qt::RightButton);
  EXPECT_FALSE(Caja()->isHidden());
  EXPECT_EQ(Caja()->text(), "AM0");
  EXPECT_EQ(f->Lineas[2].CodigoDeprecAcumulada, "AM01");
  EXPECT_EQ(f->Lineas[2].CodigoCuenta, "MU01");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  // The same on the account column, where an empty choice would empty the line.
  f->MSFlex_EditKeyCode(f->FgBienes, Caja(), Qt::Key_Escape, 0);
  Ir(2, 1);
  Boton("CONSULTAR");
  EXPECT_EQ(Celdas(2), (QStringList{"2", "MU01", "Muebles", "AM01", "AE01"}));
}

TEST_F(FrmTa_BienesTest, GrabarReescribeLasColumnasDeBienesYTerminaElPrograma) {
  Plan({{"", "sin codigo", true, "X", "Y"}});
  Ejecutar("UPDATE MA_CUENTAS SET BIENES = 0 WHERE CODIGO = ''");  // loaded later than the others otherwise
  Abrir();
  Ejecutar("UPDATE MA_CUENTAS SET BIENES = 1 WHERE CODIGO = ''");
  const QStringList antes = Columnas();
  Escribir(2, 1, "");             // MU01 leaves the list
  Escribir(3, 1, "1203");         // a new asset account
  Escribir(3, 3, "1292");
  Escribir(3, 4, "5203");
  Escribir(4, 1, "1201");         // given twice: the save is refused, naming both lines
  Escribir(4, 3, "1292");
  Escribir(4, 4, "5203");
  Boton("GRABAR");
  EXPECT_EQ(Textos(), (QStringList{"La cuenta ya fue informada en la linea 1",
                                   "La cuenta 1201 está informada en las lineas 1 y 4: no se grabó ningún cambio"}));
  EXPECT_EQ(Columnas(), antes);
  EXPECT_EQ(finales_, 0);
  EXPECT_FALSE(f->isHidden());
  EXPECT_EQ(f->Row(), 4);
  EXPECT_EQ(f->Col(), 1);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // The later line taken back, the list is saved and the program ends.
  Escribir(4, 1, "");
  Boton("GRABAR");
  EXPECT_EQ(Columnas(), (QStringList{" 1 X Y", "1101 0  ", "1201 1 1291 5201", "1203 1 1292 5203", "1291 0  ",
                                     "1292 0  ", "5201 0  ", "5203 0  ", "AE01 0  ", "AM01 0  ", "MU01 0  "}));
  EXPECT_EQ(finales_, 1);
  EXPECT_TRUE(f->isHidden());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(FrmTa_BienesTest, CerrarPreguntaAntesDeDescartarLineasEscritas) {
  // Nothing changed: the screen closes at once.
  Abrir();
  Boton("CERRAR");
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_EQ(finales_, 1);
  f.reset();

  // A typed line, or text still open in the box: asked, and No keeps the screen.
  for (const bool enCaja : {false, true}) {
    SCOPED_TRACE(enCaja);
    finales_ = 0;
    Abrir();
    if (enCaja)
      Teclear(3, 1, "1203");
    else
      Escribir(3, 1, "1203");
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(vb::No);
    Boton("CERRAR");
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, "¿Está seguro de abandonar la carga de datos?");
    EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
    EXPECT_EQ(finales_, 0);
    EXPECT_FALSE(f->isHidden());
    mensajes_.answers.enqueue(vb::Yes);
    Boton("CERRAR");
    EXPECT_EQ(finales_, 1);
    EXPECT_TRUE(f->isHidden());
    f.reset();
  }
}

TEST_F(FrmTa_BienesTest, UnaListaVaciaLimpiaCadaCuentaDeBienes) {
  Abrir();
  Escribir(1, 1, "");
  Escribir(2, 1, "");
  Boton("GRABAR");
  for (const QString& fila : Columnas()) EXPECT_TRUE(fila.endsWith(" 0  ")) << fila.toStdString();
  EXPECT_EQ(finales_, 1);
}

// A user whose chart hides Rodados' accumulated depreciation account: the screen shows
// no trace of it, he saves what he sees (the hidden account kept as stored), and he may
// not take Rodados off the list, which would clear it.
TEST_F(FrmTa_BienesTest, UnaCuentaDeDepreciacionOcultaNoSeMuestraYSeConserva) {
  const SinDerechos sinDerechos({QStringLiteral("1291")});
  const QStringList antes = Columnas();

  Abrir();
  EXPECT_EQ(Celdas(1), (QStringList{"1", "1201", "Rodados", "", "5201"}));
  EXPECT_EQ(Celdas(2), (QStringList{"2", "MU01", "Muebles", "AM01", "AE01"}));
  for (int fila = 0; fila < f->Rows(); ++fila)
    for (int c = 0; c <= 4; ++c) EXPECT_NE(f->TextMatrix(fila, c), "1291") << fila << " " << c;
  // The empty cell confirmed as it stands passes its check.
  Escribir(1, 3, "");
  EXPECT_EQ(Textos(), QStringList());

  // Rodados taken off the list: refused, nothing written.
  Escribir(1, 1, "");
  Boton("GRABAR");
  EXPECT_EQ(Textos(), QStringList{"La cuenta 1201 tiene cuentas de depreciación que su usuario no puede ver y no puede "
                                  "quitarse de la lista: no se grabó ningún cambio"});
  EXPECT_EQ(Columnas(), antes);
  EXPECT_FALSE(f->isHidden());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // Put back as the user sees it: saved, the hidden account kept as stored.
  mensajes_.shown.clear();
  Escribir(1, 1, "1201");
  Escribir(1, 4, "5201");
  EXPECT_EQ(Celdas(1), (QStringList{"1", "1201", "Rodados", "", "5201"}));
  Boton("GRABAR");
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Columnas(), antes);
  EXPECT_EQ(finales_, 1);
}

TEST_F(FrmTa_BienesTest, UnaLineaIncompletaOUnCodigoInvalidoRechazaLaGrabacion) {
  struct Caso {
    const char* nombre;
    std::function<void(FrmTa_BienesTest&)> editar;
    const char* mensaje;
    int fila, columna;
    bool cajaAbierta;
  };
  const Caso casos[] = {
      {"account without its year's depreciation",
       [](FrmTa_BienesTest& t) {
         t.Escribir(3, 1, "1203");
         t.Escribir(3, 3, "1292");
       },
       "Debe ingresar una cuenta", 3, 4, false},
      {"an invalid code open in the box", [](FrmTa_BienesTest& t) { t.Teclear(1, 1, "9999"); }, "Cuenta Inexistente", 1, 1,
       true},
      {"an invalid code left by moving away",
       [](FrmTa_BienesTest& t) {
         t.Teclear(1, 1, "9999");
         t.f->SetRow(3);
       },
       "Cuenta Inexistente", 1, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QStringList antes = Columnas();
    Abrir();
    c.editar(*this);
    mensajes_.shown.clear();
    Boton("GRABAR");
    EXPECT_EQ(Textos(), QStringList{c.mensaje});
    EXPECT_EQ(f->Row(), c.fila);
    EXPECT_EQ(f->Col(), c.columna);
    EXPECT_EQ(Caja()->isHidden(), !c.cajaAbierta);
    EXPECT_EQ(Columnas(), antes);
    EXPECT_EQ(finales_, 0);
    EXPECT_FALSE(f->isHidden());
    f.reset();
  }
}

// Answers the error box by lifting the refusal and retrying, as a user who fixed the cause.
class LevantaYReintenta : public ScriptedMessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    const int respuesta = ScriptedMessageService::Mostrar(caja);
    if ((caja.style & 7) != vb::AbortRetryIgnore) return respuesta;
    gDB().gCnn.Execute("UPDATE T_FALLA SET ACTIVA = 0");
    return vb::Retry;
  }
};

TEST_F(FrmTa_BienesTest, UnaGrabacionQueLaBaseRechazaAMitadEsTodoONada) {
  OtraConexion(archivo_, [](QSqlDatabase& db) {
    ASSERT_TRUE(db.open());
    SqliteDialect::Install(db);
    QSqlQuery q(db);
    Rechazar1203(q);
  });
  const QStringList antes = Columnas();
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Retry}) {
    SCOPED_TRACE(respuesta);
    Ejecutar("UPDATE T_FALLA SET ACTIVA = 1");
    Abrir();
    Escribir(3, 1, "1203");
    Escribir(3, 3, "1292");
    Escribir(3, 4, "5203");
    LevantaYReintenta levanta;
    if (respuesta == vb::Retry) SetMessageService(&levanta);
    mensajes_.answers.enqueue(respuesta);
    Boton("GRABAR");
    SetMessageService(&mensajes_);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    if (respuesta == vb::Retry) {
      EXPECT_EQ(levanta.shown.size(), 1);
      EXPECT_EQ(finales_, 1);
      EXPECT_TRUE(Columnas().contains("1203 1 1292 5203"));
      EXPECT_TRUE(Columnas().contains("1201 1 1291 5201"));
    } else {
      ASSERT_EQ(mensajes_.shown.size(), 2);
      EXPECT_EQ(mensajes_.shown[0].style & 7, vb::AbortRetryIgnore);
      EXPECT_TRUE(mensajes_.shown[1].text.contains("rechazado")) << mensajes_.shown[1].text.toStdString();
      EXPECT_TRUE(mensajes_.shown[1].text.endsWith(" Grabación abortada! "));
      EXPECT_EQ(mensajes_.shown[1].style, vb::OKOnly);
      EXPECT_EQ(Columnas(), antes);
      EXPECT_EQ(finales_, 0);
      EXPECT_FALSE(f->isHidden());
      EXPECT_TRUE(f->HayError);
      EXPECT_EQ(Celdas(3), (QStringList{"3", "1203", "Inmuebles", "1292", "5203"}));  // the edits stay
    }
    f.reset();
  }
}

TEST_F(FrmTa_BienesTest, UnValorDeTipoEquivocadoTerminaLaGrabacionConSuMensaje) {
  // A chart whose depreciation columns are numbers, as some servers declare them.
  Ejecutar("ALTER TABLE MA_CUENTAS RENAME COLUMN CODIGO_DEPREC_ACUMULADA TO VIEJA");
  Ejecutar("ALTER TABLE MA_CUENTAS ADD COLUMN CODIGO_DEPREC_ACUMULADA INT");
  Ejecutar("UPDATE MA_CUENTAS SET BIENES = 0");
  Abrir();
  Escribir(1, 1, "1203");
  Escribir(1, 3, "AM01");
  Escribir(1, 4, "5203");
  Boton("GRABAR");
  ASSERT_EQ(mensajes_.shown.size(), 2);
  EXPECT_TRUE(mensajes_.shown[0].text.contains("3421"));
  EXPECT_EQ(mensajes_.shown[1].text,
            "La aplicación usa un valor de tipo incorrecto para la operación actual. Grabación abortada! ");
  EXPECT_EQ(finales_, 0);
  EXPECT_TRUE(Filas(archivo_, "SELECT CODIGO FROM MA_CUENTAS WHERE BIENES = 1").isEmpty());
}

TEST_F(FrmTa_BienesTest, UsaBienesDeUsoAnswersForActiveAssetAccounts) {
  Plan({{"1209", "Bien dado de baja", true, "1291", "5201", 1}});
  const struct {
    QString cuenta;
    bool usa;
  } casos[] = {
      {"1201", true},
      {" 1201 ", true},
      {QString("1201") + QChar(0) + QChar(0), true},  // a fixed-length text
      {"1101", false},
      {"1209", false},  // no longer in use
      {"9999", false},
  };
  for (const auto& c : casos) EXPECT_EQ(FrmTa_Bienes::UsaBienesDeUso(c.cuenta), c.usa) << c.cuenta.toStdString();
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(FrmTa_BienesTest, CerrarYElBotonCerrarTerminanElPrograma) {
  Abrir();
  Boton("CERRAR");
  EXPECT_EQ(finales_, 1);
  Abrir();
  f->close();
  EXPECT_EQ(finales_, 2);
}

// The save through the ODBC engine (the path SQL Server takes), on a SQLite file
// reached by the SQLite3 ODBC driver: one transaction, whole or nothing.
class FrmTa_BienesOdbcTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
    archivo_ = carpeta_ + "odbc.db";
    // The chart's own DDL, without the embedded engine's collations, which the
    // ODBC driver does not know.
    QStringList ddl;
    for (const QString& s : EsquemaEmbebido::Sentencias())
      if (s.contains(QRegularExpression("CREATE (TABLE|VIEW) (SS_)?MA_CUENTAS\\s*(\\(|AS)")))
        ddl << QString(s).remove(QRegularExpression("\\s+COLLATE\\s+\\w+"));
    ASSERT_EQ(ddl.size(), 2);
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      for (const QString& s : ddl) ASSERT_TRUE(q.exec(s)) << s.toStdString();
      for (const Cuenta& c : kPlan) {
        q.prepare("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BIENES) VALUES (?, ?, 0, 0, 0)");
        q.addBindValue(c.codigo);
        q.addBindValue(c.descripcion);
        ASSERT_TRUE(q.exec());
      }
      Rechazar1203(q);
    });
    gDB().OpenServerADODB(false, 3, "Driver=" + adotest::SqliteOdbcDriver() + ";Database=" + archivo_ + ";", true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
  }
  QStringList Asociadas() {
    QStringList filas;
    for (const QStringList& f : Filas(archivo_, "SELECT CODIGO, BIENES, IFNULL(CODIGO_DEPREC_ACUMULADA, ''), "
                                                 "IFNULL(CODIGO_DEPREC_EJERCICIO, '') FROM MA_CUENTAS "
                                                 "WHERE BIENES <> 0 OR CODIGO = 'MU01' ORDER BY CODIGO"))
      filas << f.join(' ');
    return filas;
  }
  QString archivo_;
};

TEST_F(FrmTa_BienesOdbcTest, LaGrabacionEsUnaTransaccionPorOdbc) {
  FrmTa_Bienes f;
  gDB().gCnn.Execute("UPDATE MA_CUENTAS SET BIENES = 1, CODIGO_DEPREC_ACUMULADA = 'AM01', CODIGO_DEPREC_EJERCICIO = 'AE01' "
                     "WHERE CODIGO = 'MU01'");
  f.Lineas = {{}, {"1201", "Rodados", "1291", "5201"}, {"1203", "Inmuebles", "1292", "5203"}};
  const QStringList antes = Asociadas();
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::Abort);
  EXPECT_FALSE(f.Actualizar_Datos());
  ASSERT_EQ(mensajes_.shown.size(), 2);
  EXPECT_TRUE(mensajes_.shown[1].text.contains("rechazado")) << mensajes_.shown[1].text.toStdString();
  EXPECT_EQ(Asociadas(), antes);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  gDB().gCnn.Execute("UPDATE T_FALLA SET ACTIVA = 0");
  mensajes_.shown.clear();
  EXPECT_TRUE(f.Actualizar_Datos()) << Textos().join("|").toStdString();
  EXPECT_EQ(Asociadas(), (QStringList{"1201 1 1291 5201", "1203 1 1292 5203", "MU01 0  "}));
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

}  // namespace
