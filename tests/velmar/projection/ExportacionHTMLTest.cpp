// Test kind: process
// The projection grid written as an HTML page under a .htm or an .xls name.
#include "ModulosProyeccionFixture.h"

#include "platform/ui/EntornoUi.h"
#include "support/Fixtures.h"
#include "velmar/projection/ExportacionHTML.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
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

TEST_F(ModulosProyeccionExportacion, LaPaginaEsHtmlValidoYEscapadoEnElJuegoDeCaracteresQueDeclara) {
  Construir(QStringLiteral("12/2026"));
  fixtures::AgregarConfiguracion(gDB().gCnn, "NOMBRE", "  A&B <SA> \"Ñandú\" ");
  Caja(0)->setText(QStringLiteral("  <script>alert(1)</script> ñandú "));
  SetTextMatrix(Grilla(), 5, 0, QStringLiteral("01 - Ventas & <b>Contado</b>"));
  // A negative amount and a varied one that keeps a fraction the grid does not show.
  SetImporte(Grilla(), 5, 1, Currency::FromInt(-2500));
  SetImporte(Grilla(), 5, 2, Currency::FromText(QStringLiteral("2160702.5")));
  // The user stands on an amount, a block of two cells selected.
  Grilla()->setCurrentCell(5, 2);
  Grilla()->setRangeSelected(QTableWidgetSelectionRange(5, 2, 5, 3), true);
  const QModelIndexList suya = Grilla()->selectionModel()->selectedIndexes();
  ASSERT_EQ(suya.size(), 2);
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
  // grid's text (a label or header trimmed, an empty cell empty).
  const auto filas = Todos(pagina, "tr");
  const int n = Grilla()->rowCount();
  const int m = Grilla()->columnCount();
  ASSERT_EQ(filas.size(), n);
  ASSERT_EQ(filas[0]->hijos.size(), m);
  EXPECT_EQ(filas[0]->hijos[0].texto, "");
  EXPECT_EQ(filas[0]->hijos[1].texto, "01/2026");
  EXPECT_EQ(filas[0]->hijos[m - 1].texto, "Total");
  int importes = 0;
  for (int r = 1; r < n; ++r) {
    const Elemento& fila = *filas[r];
    ASSERT_EQ(fila.hijos.size(), m) << r;
    EXPECT_EQ(fila.atributos.value("class") == QLatin1String("marcada"), M(r, 0)) << r;
    for (int c = 0; c < m; ++c) {
      QString esperado = c == 0 ? T(r, c).trimmed() : T(r, c);
      if (esperado.trimmed().isEmpty()) esperado.clear();
      EXPECT_EQ(fila.hijos[c].nombre, "td");
      EXPECT_EQ(fila.hijos[c].texto, esperado) << r << "," << c;
      EXPECT_FALSE(fila.hijos[c].texto.contains(kNbsp)) << r << "," << c;
      // Every amount carries its value as the spreadsheets read it whatever their
      // language: the digits shown, without the grouping marks.
      const QXmlStreamAttributes& a = fila.hijos[c].atributos;
      if (c == 0 || esperado.isEmpty()) {
        EXPECT_FALSE(a.hasAttribute("sdval") || a.hasAttribute("sdnum")) << r << "," << c;
        continue;
      }
      ++importes;
      const QString valor = QString(esperado).remove(vbrt::ThousandsSeparator());
      EXPECT_EQ(a.value("sdval").toString(), valor) << r << "," << c;
      EXPECT_EQ(a.value("sdnum").toString(), "1033;0;#,##0") << r << "," << c;
      EXPECT_EQ(a.value("urn:schemas-microsoft-com:office:excel", "num").toString(), valor) << r << "," << c;
    }
    EXPECT_EQ(fila.hijos[m - 1].atributos.value("class") == QLatin1String("marcada"), M(r, m - 1)) << r;
  }
  EXPECT_GT(importes, 20);
  EXPECT_EQ(filas[5]->hijos[0].texto, "01 - Ventas & <b>Contado</b>");
  EXPECT_EQ(filas[2]->hijos[1].texto, "3.455.000");
  // The cells were read where they stand: the user's cell and block are his still.
  EXPECT_EQ(Grilla()->currentRow(), 5);
  EXPECT_EQ(Grilla()->currentColumn(), 2);
  const QModelIndexList seleccion = Grilla()->selectionModel()->selectedIndexes();
  EXPECT_EQ(QSet<QModelIndex>(seleccion.begin(), seleccion.end()), QSet<QModelIndex>(suya.begin(), suya.end()));
}

TEST_F(ModulosProyeccionExportacion, AmbosBotonesEscribenElMismoArchivoConLaExtensionDelFiltro) {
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

TEST_F(ModulosProyeccionExportacion, UnaGrillaSoloConEncabezadoNoEscribeLineasDeFila) {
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

namespace {

// The fields of one CSV line (LibreOffice's: commas, double quotes around a field that
// needs them, a doubled quote inside).
QStringList CamposCsv(const QString& linea) {
  QStringList campos;
  QString campo;
  bool entreComillas = false;
  for (int i = 0; i < linea.size(); ++i) {
    const QChar ch = linea[i];
    if (entreComillas) {
      if (ch == QLatin1Char('"') && i + 1 < linea.size() && linea[i + 1] == QLatin1Char('"')) {
        campo += ch;
        ++i;
      } else if (ch == QLatin1Char('"')) {
        entreComillas = false;
      } else {
        campo += ch;
      }
    } else if (ch == QLatin1Char('"')) {
      entreComillas = true;
    } else if (ch == QLatin1Char(',')) {
      campos << campo;
      campo.clear();
    } else {
      campo += ch;
    }
  }
  campos << campo;
  return campos;
}

bool LocaleInstalado(const QString& nombre) {
  QProcess locale;
  locale.start(QStringLiteral("locale"), {QStringLiteral("-a")});
  if (!locale.waitForFinished(10000)) return false;
  const QString todos = QString::fromLocal8Bit(locale.readAllStandardOutput()).toLower();
  return todos.split(QLatin1Char('\n')).contains(nombre.toLower().replace(QLatin1String("utf-8"), QLatin1String("utf8")));
}

}  // namespace

// The page opened by LibreOffice's spreadsheet where its language groups digits either
// way: every amount is a number of the value the grid shows, and shows grouped with the
// marks of that language. LibreOffice is installed by
// scripts/probar-libreoffice; without it the test is skipped.
TEST_F(ModulosProyeccionExportacion, LibreOfficeLeeCadaImporteComoSuNumeroEnCualquierIdioma) {
  QString soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  if (soffice.isEmpty()) soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado (scripts/probar-libreoffice lo instala)";
  Construir(QStringLiteral("12/2026"));
  // Amounts whose grouping one language reads as decimals, a negative one and a varied
  // one with a fraction the grid does not show.
  const int r = Fila(QStringLiteral("01 - Ventas al Contado"));
  SetImporte(Grilla(), r, 2, Currency::FromInt(2000));
  SetImporte(Grilla(), r, 3, Currency::FromInt(-2500));
  SetImporte(Grilla(), r, 4, Currency::FromInt(1234));
  SetImporte(Grilla(), r, 5, Currency::FromText(QStringLiteral("2160702.5")));
  frm_->Calcular_Totales(1);
  const int n = Grilla()->rowCount();
  const int m = Grilla()->columnCount();

  QStringList idiomas{QStringLiteral("C.UTF-8")};
  if (LocaleInstalado(QStringLiteral("es_AR.UTF-8"))) idiomas << QStringLiteral("es_AR.UTF-8");
  else ADD_FAILURE() << "Falta el locale es_AR.UTF-8 (scripts/probar-libreoffice lo genera)";
  for (const QString& idioma : idiomas) {
    // The marks of the opening spreadsheet's language: an Argentine Calc groups
    // thousands with points, the C one with commas.
    const QChar grupo = idioma.startsWith(QLatin1String("es_AR")) ? QLatin1Char('.') : QLatin1Char(',');
    for (const QString& extension : {QStringLiteral("htm"), QStringLiteral("xls")}) {
      SCOPED_TRACE((idioma + QLatin1Char(' ') + extension).toStdString());
      const QString pagina = carpeta_ + QStringLiteral("proyeccion.") + extension;
      GeneraHTML(*frm_, pagina);
      // The sheet as LibreOffice read it: values as stored, or as its cells show them.
      auto convertir = [&](bool comoSeMuestra) {
        const QString salida = carpeta_ + QStringLiteral("csv_") + idioma + extension +
                               (comoSeMuestra ? QStringLiteral("_visto") : QString());
        QDir().mkpath(salida);
        QProcess lo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"LC_ALL", "LANG", "LC_NUMERIC"}) env.insert(QString::fromLatin1(v), idioma);
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("HOME"), carpeta_);
        lo.setProcessEnvironment(env);
        QStringList argumentos{QStringLiteral("-env:UserInstallation=file://") + carpeta_ + QStringLiteral("perfil_") + idioma,
                               QStringLiteral("--headless"), QStringLiteral("--norestore")};
        // A .htm would open in the writer: the spreadsheet's HTML import is asked for.
        if (extension == QLatin1String("htm")) argumentos << QStringLiteral("--infilter=HTML (StarCalc)");
        argumentos << QStringLiteral("--convert-to")
                   << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,%1,false")
                          .arg(comoSeMuestra ? QStringLiteral("true") : QStringLiteral("false"))
                   << QStringLiteral("--outdir") << salida << pagina;
        lo.start(soffice, argumentos);
        QList<QStringList> lineas;
        if (!lo.waitForFinished(300000)) {
          ADD_FAILURE() << "LibreOffice no terminó";
          return lineas;
        }
        QFile csv(salida + QStringLiteral("/proyeccion.csv"));
        if (!csv.open(QIODevice::ReadOnly)) {
          ADD_FAILURE() << lo.readAllStandardError().toStdString();
          return lineas;
        }
        for (const QString& l : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n')))
          lineas << CamposCsv(QString(l).remove(QLatin1Char('\r')));
        return lineas;
      };
      const QList<QStringList> lineas = convertir(false);
      const QList<QStringList> vistas = convertir(true);
      // The headings above the table come first: the grid's row 2 is the line of its label.
      auto primera = [&](const QList<QStringList>& ls) {
        for (int i = 0; i < ls.size(); ++i)
          if (ls[i].value(0).trimmed() == T(2, 0).trimmed()) return i - 2;
        return -1;
      };
      const int desde = primera(lineas);
      const int desdeVistas = primera(vistas);
      ASSERT_GE(desde, 0);
      ASSERT_GE(desdeVistas, 0);
      int importes = 0;
      for (int fila = 1; fila < n; ++fila) {
        const QStringList& campos = lineas.value(desde + fila);
        const QStringList& mostrados = vistas.value(desdeVistas + fila);
        for (int c = 1; c < m; ++c) {
          const QString visto = T(fila, c).trimmed();
          const QString leido = campos.value(c);
          if (visto.isEmpty()) {
            EXPECT_TRUE(leido.isEmpty()) << fila << "," << c << ": " << leido.toStdString();
            continue;
          }
          ++importes;
          const QString digitos = QString(visto).remove(vbrt::ThousandsSeparator());
          EXPECT_EQ(leido, digitos) << fila << "," << c << " (" << visto.toStdString() << ")";
          // Shown grouped with the marks of the spreadsheet's own language.
          QString agrupado = digitos;
          const int signo = agrupado.startsWith(QLatin1Char('-')) ? 1 : 0;
          for (int i = static_cast<int>(agrupado.size()) - 3; i > signo; i -= 3) agrupado.insert(i, grupo);
          EXPECT_EQ(mostrados.value(c), agrupado) << fila << "," << c << " (" << visto.toStdString() << ")";
        }
      }
      EXPECT_GT(importes, 20);
    }
  }
}
