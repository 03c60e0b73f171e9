// The projection grid written as an HTML page under a .htm or an .xls name.
#include "projdataFixture.h"

#include "platform/ui/EntornoUi.h"
#include "support/Fixtures.h"
#include "velmar/projection/ExportacionHTML.h"

#include <QFile>
#include <QUrl>

using namespace GrillaProyeccion;

// Tests the page export end to end: build a grid, export it, then read the file back as raw bytes.
// SetUp swaps the program that opens the finished file for a recorder that reports success, so
// nothing is launched and abiertos_ lists, in order, the local paths handed over for opening.
class ProjdataExportacion : public ProjdataFixture {
 protected:
  void SetUp() override {
    ProjdataFixture::SetUp();
    Entorno::SetAbridor([this](const QUrl& url) {
      abiertos_ << url.toLocalFile();
      return true;
    });
  }
  // The opener's lambda holds this fixture, and a test's save dialog holds that test's locals by
  // reference, so both hooks are cleared before the objects behind them go.
  void TearDown() override {
    Entorno::SetAbridor(nullptr);
    SetDialogoGuardar(nullptr);
    ProjdataFixture::TearDown();
  }
  // An ASSERT can't be used in a function that returns a value. A file that won't open is recorded
  // as a failure and the caller goes on with empty bytes.
  QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
  }
  QStringList abiertos_;
};

TEST_F(ProjdataExportacion, PageHoldsTheGridWithMarkedRowsAndCrLfLines) {
  Construir(QStringLiteral("12/2026"));
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
  Caja(0)->setText(QStringLiteral("  Proyección ñandú "));
  const QString ruta = carpeta_ + "salida.htm";
  GeneraHTML(*frm_, ruta);
  const QByteArray bytes = Leer(ruta);
  ASSERT_TRUE(bytes.endsWith("</HTML>\r\n"));
  // Every line ends in CR LF; no lone LF.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  // Single-byte code page: "Ñ" and "Ú" are one byte each.
  EXPECT_TRUE(bytes.contains("<CENTER><U><FONT SIZE=20 COLOR=PURPLE> PROYECCI\xD3N \xD1" "AND\xDA</FONT></U></CENTER>\r\n"));
  // Latin-1 turns each byte into one character, so no byte is lost in the split. The page ends in
  // CR LF, which leaves an empty last piece to drop.
  QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
  lineas.removeLast();
  const int columnas = Grilla()->columnCount();  // 14
  // Thirteen lines come before the first column heading, then one per column, one per grid row
  // after row 0, and three closing lines. With 14 columns and 17 rows that is 13 + 14 + 16 + 3 =
  // 46.
  ASSERT_EQ(lineas.size(), 13 + columnas + (Grilla()->rowCount() - 1) + 3);
  EXPECT_EQ(lineas[0], "<html>");
  EXPECT_EQ(lineas[1], "");
  EXPECT_EQ(lineas[2], "</head>");
  EXPECT_TRUE(lineas[4].startsWith("<body background=\"")) << lineas[4].toStdString();
  EXPECT_TRUE(lineas[4].endsWith("stone.jpg\" text=\"navy\">"));
  EXPECT_EQ(lineas[6], "<H5 ALIGN = CENTER></H5>");  // no NOMBRE key
  EXPECT_EQ(lineas[11], "<TABLE Border=2>");
  EXPECT_EQ(lineas[12], "<TR>");
  EXPECT_EQ(lineas[13], "<TH>" + Espacios_HTML(70));
  EXPECT_EQ(lineas[14], "<TH>&nbsp;&nbsp;&nbsp;&nbsp;01/2026&nbsp;&nbsp;&nbsp;&nbsp;");
  EXPECT_EQ(lineas[13 + columnas - 1], "<TH>" + Espacios_HTML(4) + "Total" + Espacios_HTML(4));
  // Row 0 went out as the TH lines, so row 1 is at 13 + 14 = 27 and row r at 27 + r - 1.
  const int primera = 13 + columnas;  // grid row 1
  auto fila = [&](int r) { return lineas[primera + r - 1]; };
  EXPECT_EQ(fila(1), "<TR> " + QString("<TD>&nbsp").repeated(columnas));
  // Cells go out with the text they show: the opening 3455000 stays ungrouped beside 3.457.000,
  // the first month's closing balance carried into the second.
  EXPECT_TRUE(fila(2).startsWith("<TR bgcolor = \"yellow\"> <TD>Saldo Inicial<TD>3455000<TD>3.457.000"));
  EXPECT_TRUE(fila(2).endsWith("<TD bgcolor=\"yellow\">3455000"));
  // A subgroup row: plain opening, the Total cell still yellow.
  EXPECT_TRUE(fila(5).startsWith("<TR> <TD>01 - Ventas al Contado<TD>2.000<TD>&nbsp")) << fila(5).toStdString();
  EXPECT_TRUE(fila(5).endsWith("<TD bgcolor=\"yellow\">2.000"));
  EXPECT_TRUE(fila(4).startsWith("<TR bgcolor = \"yellow\"> <TD>01 - Ingresos (+)<TD>&nbsp"));
  EXPECT_TRUE(fila(16).startsWith("<TR bgcolor = \"yellow\"> <TD>Saldo Final<TD>3.457.000"));
  EXPECT_EQ(lineas[lineas.size() - 3], "</TABLE>");
  EXPECT_EQ(lineas[lineas.size() - 2], "</BODY>");
  // The export moved the current cell to the first cell of the last row.
  EXPECT_EQ(Grilla()->currentRow(), Grilla()->rowCount() - 1);
  EXPECT_EQ(Grilla()->currentColumn(), 0);
}

TEST_F(ProjdataExportacion, BothButtonsWriteTheSameFileAndOpenItWithoutAShell) {
  Construir();
  fixtures::AgregarConfiguracion(gDB().gCnn, "NOMBRE", "  Empresa Demo SA ");
  Caja(0)->setText(QStringLiteral("P1"));
  QStringList filtros;
  // The dialog reads this by reference, so assigning it before a click decides which file that
  // click is given.
  QString siguiente;
  SetDialogoGuardar([&](const QString& filtro) {
    filtros << filtro;
    return siguiente;
  });
  siguiente = carpeta_ + "proyeccion.xls";
  Toolbar2_ButtonClick(*frm_, 1);
  // The name is used as given: no extension is added, and the blanks in it reach the opener
  // unchanged.
  siguiente = carpeta_ + "proyeccion sin extension";
  Toolbar2_ButtonClick(*frm_, 2);
  EXPECT_EQ(filtros, (QStringList{"Documento de Excel(*.xls)|*.xls|", "Páginas Web (*.htm)|*.htm|"}));
  const QByteArray xls = Leer(carpeta_ + "proyeccion.xls");
  // The button decides only the filter offered in the dialog; the bytes written are the same.
  EXPECT_EQ(xls, Leer(carpeta_ + "proyeccion sin extension"));
  EXPECT_TRUE(xls.contains("\r\n<H5 ALIGN = CENTER>Empresa Demo SA</H5>\r\n"));
  EXPECT_EQ(abiertos_, (QStringList{carpeta_ + "proyeccion.xls", carpeta_ + "proyeccion sin extension"}));

  // Cancel: nothing written, nothing opened, nothing said.
  siguiente.clear();
  mensajes_.shown.clear();
  Toolbar2_ButtonClick(*frm_, 2);
  EXPECT_EQ(abiertos_.size(), 2);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(ProjdataExportacion, HeaderOnlyGridWritesNoRowLine) {
  MsFlex_Inicializa(Grilla());
  const QString ruta = carpeta_ + "vacia.htm";
  GeneraHTML(*frm_, ruta);
  const QStringList lineas = QString::fromLatin1(Leer(ruta)).split(QStringLiteral("\r\n"));
  // Row 0 alone gives 13 + 14 + 3 = 30 lines. The extra one is the empty piece after the last CR
  // LF, which is kept here.
  ASSERT_EQ(lineas.size(), 13 + 14 + 3 + 1);
  EXPECT_EQ(lineas[13 + 14], "</TABLE>");
  EXPECT_EQ(Espacios_HTML(0), "");
}
