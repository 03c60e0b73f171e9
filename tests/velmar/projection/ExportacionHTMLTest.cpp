// The projection grid written as an HTML page under a .htm or an .xls name.
#include "ModulosProyeccionFixture.h"

#include "platform/ui/EntornoUi.h"
#include "support/Fixtures.h"
#include "velmar/projection/ExportacionHTML.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

using namespace GrillaProyeccion;

class ModulosProyeccionExportacion : public ModulosProyeccionFixture {
 protected:
  void SetUp() override {
    ModulosProyeccionFixture::SetUp();
    Entorno::SetAbridor([this](const QUrl& url) {
      abiertos_ << url.toLocalFile();
      return true;
    });
  }
  QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
  }
  QStringList abiertos_;
};

namespace {

// What an XML reader finds in the page: every element with its attributes and text.
struct Elemento {
  QString nombre;
  QXmlStreamAttributes atributos;
  QString texto;
  QList<Elemento> hijos;
};

Elemento LeerPagina(const QByteArray& bytes, QString* error) {
  QXmlStreamReader xml(bytes);
  Elemento raiz;
  QList<Elemento*> pila{&raiz};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      pila.last()->hijos.append(Elemento{xml.name().toString(), xml.attributes(), QString(), {}});
      pila.append(&pila.last()->hijos.last());
    } else if (xml.isEndElement()) {
      pila.removeLast();
    } else if (xml.isCharacters()) {
      pila.last()->texto += xml.text();
    }
  }
  if (error && xml.hasError()) *error = xml.errorString();
  return raiz;
}

void Todos(const Elemento& e, const QString& nombre, QList<const Elemento*>& out) {
  for (const Elemento& h : e.hijos) {
    if (h.nombre == nombre) out << &h;
    Todos(h, nombre, out);
  }
}
QList<const Elemento*> Todos(const Elemento& e, const QString& nombre) {
  QList<const Elemento*> out;
  Todos(e, nombre, out);
  return out;
}

const QString kNbsp = QString(QChar(0x00A0));

}  // namespace

TEST_F(ModulosProyeccionExportacion, PageIsValidEscapedHtmlInTheCharsetItDeclares) {
  Construir(QStringLiteral("12/2026"));
  fixtures::AgregarConfiguracion(gDB().gCnn, "NOMBRE", "  A&B <SA> \"Ñandú\" ");
  Caja(0)->setText(QStringLiteral("  <script>alert(1)</script> ñandú "));
  SetTextMatrix(Grilla(), 5, 0, QStringLiteral("01 - Ventas & <b>Contado</b>"));
  const QString ruta = carpeta_ + "salida.htm";
  GeneraHTML(*frm_, ruta);
  const QByteArray bytes = Leer(ruta);
  // Every line ends in CR LF; the bytes are the UTF-8 the page declares.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString texto = utf8.decode(bytes);
  EXPECT_FALSE(utf8.hasError());
  EXPECT_TRUE(texto.startsWith("<!DOCTYPE html>\r\n"));
  // Nothing refers to a file that is not written.
  EXPECT_FALSE(texto.contains("stone.jpg"));
  EXPECT_FALSE(texto.contains("background=") || texto.contains("url("));

  QString error;
  const Elemento pagina = LeerPagina(bytes, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const auto metas = Todos(pagina, "meta");
  ASSERT_EQ(metas.size(), 1);
  EXPECT_EQ(metas[0]->atributos.value("charset").toString(), "utf-8");
  EXPECT_TRUE(Todos(pagina, "script").isEmpty());
  EXPECT_TRUE(Todos(pagina, "b").isEmpty());
  ASSERT_EQ(Todos(pagina, "h5").size(), 1);
  EXPECT_EQ(Todos(pagina, "h5")[0]->texto, "A&B <SA> \"Ñandú\"");
  const auto parrafos = Todos(pagina, "p");
  ASSERT_EQ(parrafos.size(), 1);
  EXPECT_EQ(parrafos[0]->texto, "<SCRIPT>ALERT(1)</SCRIPT> ÑANDÚ");
  EXPECT_EQ(Todos(pagina, "title")[0]->texto, "<SCRIPT>ALERT(1)</SCRIPT> ÑANDÚ");

  // The table: the header row, then one row per grid row below it, every cell the
  // grid's text (a label trimmed, an empty cell a no-break space).
  const auto filas = Todos(pagina, "tr");
  const int n = Grilla()->rowCount();
  const int m = Grilla()->columnCount();
  ASSERT_EQ(filas.size(), n);
  ASSERT_EQ(filas[0]->hijos.size(), m);
  EXPECT_EQ(filas[0]->hijos[0].texto, kNbsp.repeated(70));
  EXPECT_EQ(filas[0]->hijos[1].texto, kNbsp.repeated(4) + "01/2026" + kNbsp.repeated(4));
  EXPECT_EQ(filas[0]->hijos[m - 1].texto, kNbsp.repeated(4) + "Total" + kNbsp.repeated(4));
  for (int r = 1; r < n; ++r) {
    const Elemento& fila = *filas[r];
    ASSERT_EQ(fila.hijos.size(), m) << r;
    EXPECT_EQ(fila.atributos.value("class") == QLatin1String("marcada"), M(r, 0)) << r;
    for (int c = 0; c < m; ++c) {
      QString esperado = c == 0 ? T(r, c).trimmed() : T(r, c);
      if (esperado.trimmed().isEmpty()) esperado = kNbsp;
      EXPECT_EQ(fila.hijos[c].nombre, "td");
      EXPECT_EQ(fila.hijos[c].texto, esperado) << r << "," << c;
    }
    EXPECT_EQ(fila.hijos[m - 1].atributos.value("class") == QLatin1String("marcada"), M(r, m - 1)) << r;
  }
  EXPECT_EQ(filas[5]->hijos[0].texto, "01 - Ventas & <b>Contado</b>");
  EXPECT_EQ(filas[2]->hijos[1].texto, "3.455.000");
  // The export moved the current cell to the first cell of the last row.
  EXPECT_EQ(Grilla()->currentRow(), n - 1);
  EXPECT_EQ(Grilla()->currentColumn(), 0);
}

TEST_F(ModulosProyeccionExportacion, BothButtonsWriteTheSameFileUnderTheFilterExtension) {
  Construir();
  Caja(0)->setText(QStringLiteral("P1"));
  QStringList filtros;
  QString siguiente;
  SetDialogoGuardar([&](const QString& filtro) {
    filtros << filtro;
    return siguiente;
  });
  const struct {
    int boton;
    QString elegido, escrito;
  } casos[] = {{1, carpeta_ + "proyeccion.xls", carpeta_ + "proyeccion.xls"},
               {2, carpeta_ + "proyeccion sin extension", carpeta_ + "proyeccion sin extension.htm"},
               {2, carpeta_ + "pagina.HTML", carpeta_ + "pagina.HTML"},
               {1, carpeta_ + "informe.txt", carpeta_ + "informe.txt.xls"}};
  for (const auto& c : casos) {
    siguiente = c.elegido;
    Toolbar2_ButtonClick(*frm_, c.boton);
    ASSERT_TRUE(QFile::exists(c.escrito)) << c.escrito.toStdString();
    EXPECT_EQ(abiertos_.last(), c.escrito);
    EXPECT_EQ(Leer(c.escrito), Leer(carpeta_ + "proyeccion.xls"));
  }
  EXPECT_FALSE(QFile::exists(carpeta_ + "proyeccion sin extension"));
  EXPECT_EQ(filtros.first(), "Documento de Excel(*.xls)|*.xls|");
  EXPECT_EQ(filtros[1], "Páginas Web (*.htm)|*.htm|");

  // Cancel: nothing written, nothing opened, nothing said.
  siguiente.clear();
  mensajes_.shown.clear();
  Toolbar2_ButtonClick(*frm_, 2);
  EXPECT_EQ(abiertos_.size(), 4);
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  // No program takes the page: it is written, and the user is told it could not open.
  Entorno::SetAbridor([](const QUrl&) { return false; });
  siguiente = carpeta_ + "sin programa.htm";
  Toolbar2_ButtonClick(*frm_, 2);
  EXPECT_TRUE(QFile::exists(siguiente));
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "El archivo " + siguiente +
                                         " quedó grabado, pero no se pudo abrir: no hay ningún programa asociado a "
                                         "los archivos \".htm\" o no pudo iniciarse.");
  EXPECT_EQ(mensajes_.shown[0].style, vb::Exclamation);
}

TEST_F(ModulosProyeccionExportacion, HeaderOnlyGridWritesNoRowLine) {
  MsFlex_Inicializa(Grilla());
  const QString ruta = carpeta_ + "vacia.htm";
  GeneraHTML(*frm_, ruta);
  QString error;
  const Elemento pagina = LeerPagina(Leer(ruta), &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const auto filas = Todos(pagina, "tr");
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0]->hijos.size(), 14);
  EXPECT_EQ(Espacios_HTML(0), "");
}
