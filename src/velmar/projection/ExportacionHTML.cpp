#include "velmar/projection/ExportacionHTML.h"
#include "platform/util/EstadoPrograma.h"

#include "accounting/KTDLL.h"
#include "platform/ui/DialogoArchivo.h"
#include "platform/ui/EntornoUi.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTableWidget>

using namespace GrillaProyeccion;

namespace {

DialogoGuardar& Dialogo() {
  static DialogoGuardar d;
  static const bool unido = EstadoPrograma::Unir([] { d = nullptr; });
  (void)unido;
  return d;
}

// The dialog keeps its file name between exports until a successful one clears it.
QString& NombreDialogo() {
  static QString n;
  static const bool unido = EstadoPrograma::Unir([] { n.clear(); });
  (void)unido;
  return n;
}

QString MostrarDialogo(frm_VelmarP& pantalla, const QString& filtro) {
  if (Dialogo()) return Dialogo()(filtro);
  return DialogoArchivo::Elegir(&pantalla, QString(), NombreDialogo(), DialogoArchivo::FiltroQt(filtro), true);
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

std::optional<Currency> ImporteMostrado(const QTableWidget* g, int fila, int columna) {
  const QString texto = vbrt::Trim(TextMatrix(g, fila, columna));
  if (texto.isEmpty()) return std::nullopt;
  std::optional<Currency> importe = ImporteGuardadoEnCelda(g, fila, columna);
  if (!importe) {
    // A text the grid wrote in its own format, or an amount as a saved projection held it.
    if (vbrt::IsNumeric(texto)) importe = LeerImporte(texto);
    else importe = LeerImporteAlmacenado(texto);
  }
  if (!importe) return std::nullopt;
  // The figure in view: the grid shows whole units.
  return RedondearImporte(*importe);
}

QString AtributosImporte(Currency importe) {
  // The value in the one form both spreadsheets read whatever their language: a point
  // for decimals, no grouping. LibreOffice takes sdval read as English (1033) and the
  // display format of sdnum, written in English and shown in the language of the
  // spreadsheet that opens it (0, the system's), so an Argentine Calc groups with
  // points; Excel takes x:num, shown in its own General format.
  const QString valor = ValorPlano(importe);
  return QStringLiteral(" sdval=\"%1\" sdnum=\"1033;0;#,##0\" x:num=\"%1\"").arg(valor);
}

QString ValorPlano(Currency importe) {
  QString t = ImporteAlmacenado(importe);
  // "845660.00" -> "845660", "-12.50" -> "-12.5".
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

void SetDialogoGuardar(DialogoGuardar dialogo) { Dialogo() = std::move(dialogo); }

QString Espacios_HTML(int n) {
  // The numeric reference of the no-break space: the one form every HTML and XML
  // reader knows.
  QString s;
  for (int i = 0; i < n; ++i) s += QStringLiteral("&#160;");
  return s;
}

QString TextoHTML(const QString& texto) { return texto.toHtmlEscaped(); }

void GeneraHTML(frm_VelmarP& pantalla, const QString& archivo) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  Procedimiento p(QStringLiteral("GeneraHTML"));
  QFile f(archivo);
  // UTF-8, as the page declares; every line ends in CR LF.
  QStringEncoder utf8(QStringConverter::Utf8);
  auto linea = [&](const QString& texto) {
    const QByteArray bytes = utf8.encode(texto + kCrLf);
    if (f.write(bytes) != bytes.size()) throw VbError(57, QStringLiteral("Device I/O error"));
  };
  p.Paso([&] {
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw VbError(75, QStringLiteral("Path/File access error"));
  });
  if (p.Abandonado() || !f.isOpen()) return;
  const QString nombre = vbrt::UCase(vbrt::Trim(pantalla.CajaNombre() ? pantalla.CajaNombre()->text() : QString()));
  // Well-formed as XML too (every element closed, only numeric character
  // references), so any HTML or XML reader takes it.
  p.Paso([&] { linea(QStringLiteral("<!DOCTYPE html>")); });
  // The Excel namespace, so that its x:num attribute belongs to a declared prefix.
  p.Paso([&] { linea(QStringLiteral("<html lang=\"es\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">")); });
  p.Paso([&] { linea(QStringLiteral("<head>")); });
  p.Paso([&] { linea(QStringLiteral("<meta charset=\"utf-8\"/>")); });
  p.Paso([&] { linea(QStringLiteral("<title>") + TextoHTML(nombre) + QStringLiteral("</title>")); });
  p.Paso([&] {
    linea(QStringLiteral(
        "<style>body { color: navy; } h5 { text-align: center; } "
        ".proyeccion { text-align: center; text-decoration: underline; color: purple; font-size: xx-large; } "
        "table { border: 2px outset; } th, td { border: 1px inset; } th { padding: 0 2em; } "
        "th:first-child { min-width: 30em; } td { text-align: right; } td:first-child { text-align: left; } "
        ".marcada { background-color: yellow; }"
        "</style>"));
  });
  p.Paso([&] { linea(QStringLiteral("</head>")); });
  p.Paso([&] { linea(QStringLiteral("<body>")); });
  p.Paso([&] { linea(QStringLiteral("<br/>")); });
  p.Paso([&] {
    linea(QStringLiteral("<h5>") + TextoHTML(vbrt::Trim(gContable().Cfg(QStringLiteral("NOMBRE")))) +
          QStringLiteral("</h5>"));
  });
  p.Paso([&] { linea(QStringLiteral("<p class=\"proyeccion\">") + TextoHTML(nombre) + QStringLiteral("</p>")); });
  p.Paso([&] { linea(QStringLiteral("<hr/>")); });
  p.Paso([&] { linea(QStringLiteral("<br/>")); });
  p.Paso([&] { linea(QStringLiteral("<br/>")); });
  p.Paso([&] { linea(QStringLiteral("<table>")); });
  p.Paso([&] { linea(QStringLiteral("<tr>")); });
  for (int c = 0; c < g->columnCount() && !p.Abandonado(); ++c) {
    p.Paso([&] {
      // The header alone: a spreadsheet reads the cell's text, so the room around it
      // is the style's, never blanks in the text.
      linea(QStringLiteral("<th>") + TextoHTML(vbrt::Trim(TextMatrix(g, 0, c))) + QStringLiteral("</th>"));
    });
  }
  p.Paso([&] { linea(QStringLiteral("</tr>")); });
  const int ultima = g->columnCount() - 1;
  // Each cell is read where it stands: the current cell stays the user's, so what he
  // types after the export goes on in the cell he was typing.
  for (int r = 1; r < g->rowCount() && !p.Abandonado(); ++r) {
    p.Paso([&] {
      QString fila = Marcada(g, r, 0) ? QStringLiteral("<tr class=\"marcada\">") : QStringLiteral("<tr>");
      for (int c = 0; c <= ultima; ++c) {
        const QString crudo = TextMatrix(g, r, c);
        // A blank cell is empty, so that a spreadsheet counts and adds it as nothing.
        const QString texto = vbrt::Trim(crudo).isEmpty() ? QString() : TextoHTML(c == 0 ? vbrt::Trim(crudo) : crudo);
        QString atributos = c == ultima && Marcada(g, r, c) ? QStringLiteral(" class=\"marcada\"") : QString();
        if (c > 0) {
          if (const std::optional<Currency> importe = ImporteMostrado(g, r, c)) atributos += AtributosImporte(*importe);
        }
        fila += QStringLiteral("<td") + atributos + QLatin1Char('>') + texto + QStringLiteral("</td>");
      }
      linea(fila + QStringLiteral("</tr>"));
    });
  }
  if (!p.Abandonado()) {
    p.Paso([&] { linea(QStringLiteral("</table>")); });
    p.Paso([&] { linea(QStringLiteral("</body>")); });
    p.Paso([&] { linea(QStringLiteral("</html>")); });
  }
  f.close();
}

QString ConExtension(const QString& archivo, int indice) {
  const QStringList propias = indice == 1 ? QStringList{QStringLiteral("xls")}
                                          : QStringList{QStringLiteral("htm"), QStringLiteral("html")};
  const QString sufijo = QFileInfo(archivo).suffix();
  for (const QString& e : propias)
    if (sufijo.compare(e, Qt::CaseInsensitive) == 0) return archivo;
  return archivo + QLatin1Char('.') + propias.first();
}

void Abrir_Archivo(const QString& archivo, bool /*conFoco*/) {
  // Handed to the system's opener as one file name: no command line, no shell.
  const int resultado = Entorno::AbrirConPrograma(nullptr, QStringLiteral("open"), archivo, QString(), QString(), 1);
  if (resultado > 32) return;
  // The page is written either way; the user is told why it did not come up.
  const QString motivo =
      resultado == 2 ? QStringLiteral("no se encontró el archivo.")
                     : QStringLiteral("no hay ningún programa asociado a los archivos \"%1\" o no pudo iniciarse.")
                           .arg(QLatin1Char('.') + QFileInfo(archivo).suffix());
  MsgBox(QStringLiteral("El archivo %1 quedó grabado, pero no se pudo abrir: %2").arg(archivo, motivo),
         vb::Exclamation, QStringLiteral("Aviso al operador"));
}

void Toolbar2_ButtonClick(frm_VelmarP& pantalla, int indice) {
  try {
    const QString filtro = indice == 1 ? QStringLiteral("Documento de Excel(*.xls)|*.xls|")
                                       : QStringLiteral("Páginas Web (*.htm)|*.htm|");
    const QString elegido = MostrarDialogo(pantalla, filtro);
    if (vbrt::Trim(elegido).isEmpty()) return;  // Cancel: nothing written, nothing said
    // The opener goes by the extension: a name typed without the filter's gets it.
    const QString archivo = ConExtension(vbrt::Trim(elegido), indice);
    NombreDialogo() = archivo;
    GeneraHTML(pantalla, archivo);
    Abrir_Archivo(archivo, true);
    NombreDialogo().clear();
  } catch (...) {
    // Any failure of the export's own steps ends it silently, the file as written.
    ErrorIgnorado(Q_FUNC_INFO);
  }
}
