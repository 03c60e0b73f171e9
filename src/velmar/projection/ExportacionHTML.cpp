#include "velmar/projection/ExportacionHTML.h"
#include "platform/util/EstadoPrograma.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "platform/ui/DialogoArchivo.h"
#include "platform/ui/EntornoUi.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QDir>
#include <QFile>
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
  return QFileDialog::getSaveFileName(&pantalla, QString(), NombreDialogo(), DialogoArchivo::FiltroQt(filtro));
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void SetDialogoGuardar(DialogoGuardar dialogo) { Dialogo() = std::move(dialogo); }

QString Espacios_HTML(int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += QStringLiteral("&nbsp;");
  return s;
}

void GeneraHTML(frm_VelmarP& pantalla, const QString& archivo) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  Procedimiento p(QStringLiteral("GeneraHTML"));
  QFile f(archivo);
  // Text in the system's single-byte code page; every line ends in CR LF.
  QStringEncoder ansi(QStringConverter::Latin1);
  auto linea = [&](const QString& texto) {
    const QByteArray bytes = ansi.encode(texto + kCrLf);
    if (f.write(bytes) != bytes.size()) throw VbError(57, QStringLiteral("Device I/O error"));
  };
  p.Paso([&] {
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw VbError(75, QStringLiteral("Path/File access error"));
  });
  if (p.Abandonado() || !f.isOpen()) return;
  const QString q = QStringLiteral("\"");
  p.Paso([&] { linea(QStringLiteral("<html>")); });
  p.Paso([&] { linea(QString()); });
  p.Paso([&] { linea(QStringLiteral("</head>")); });
  p.Paso([&] { linea(QString()); });
  p.Paso([&] {
    QString carpeta = KTStuffContable::CarpetaPrograma();
    while (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'))) carpeta.chop(1);
    // The folder's own separator before the picture ("\" on Windows).
    linea(QStringLiteral("<body background=") + q + carpeta + QDir::separator() + QStringLiteral("stone.jpg") + q +
          QStringLiteral(" text=") + q + QStringLiteral("navy") + q + QStringLiteral(">"));
  });
  p.Paso([&] { linea(QStringLiteral("<br>")); });
  p.Paso([&] {
    linea(QStringLiteral("<H5 ALIGN = CENTER>") + vbrt::Trim(gContable().Cfg(QStringLiteral("NOMBRE"))) +
          QStringLiteral("</H5>"));
  });
  p.Paso([&] {
    const QString nombre = pantalla.CajaNombre() ? pantalla.CajaNombre()->text() : QString();
    linea(QStringLiteral("<CENTER><U><FONT SIZE=20 COLOR=PURPLE> ") + vbrt::UCase(vbrt::Trim(nombre)) +
          QStringLiteral("</FONT></U></CENTER>"));
  });
  p.Paso([&] { linea(QStringLiteral("<HR>")); });
  p.Paso([&] { linea(QStringLiteral("<br>")); });
  p.Paso([&] { linea(QStringLiteral("<br>")); });
  p.Paso([&] { linea(QStringLiteral("<TABLE Border=2>")); });
  p.Paso([&] { linea(QStringLiteral("<TR>")); });
  for (int c = 0; c < g->columnCount() && !p.Abandonado(); ++c) {
    p.Paso([&] {
      const QString texto = vbrt::Trim(TextMatrix(g, 0, c));
      if (c == 0)
        linea(QStringLiteral("<TH>") + texto + Espacios_HTML(70));
      else
        linea(QStringLiteral("<TH>") + Espacios_HTML(4) + texto + Espacios_HTML(4));
    });
  }
  const int ultima = g->columnCount() - 1;
  for (int r = 1; r < g->rowCount() && !p.Abandonado(); ++r) {
    p.Paso([&] {
      g->setCurrentCell(r, 0);
      QString fila = Marcada(g, r, 0)
                         ? QStringLiteral("<TR bgcolor = ") + q + QStringLiteral("yellow") + q + QStringLiteral("> ")
                         : QStringLiteral("<TR> ");
      for (int c = 0; c <= ultima; ++c) {
        g->setCurrentCell(r, c);
        const QString crudo = TextMatrix(g, r, c);
        QString texto;
        if (vbrt::Trim(crudo).isEmpty())
          texto = QStringLiteral("&nbsp");
        else
          texto = c == 0 ? vbrt::Trim(crudo) : crudo;
        if (c == ultima && Marcada(g, r, c))
          fila += QStringLiteral("<TD bgcolor=") + q + QStringLiteral("yellow") + q + QStringLiteral(">") + texto;
        else
          fila += QStringLiteral("<TD>") + texto;
      }
      g->setCurrentCell(r, 0);
      linea(fila);
    });
  }
  if (!p.Abandonado()) {
    p.Paso([&] { linea(QStringLiteral("</TABLE>")); });
    p.Paso([&] { linea(QStringLiteral("</BODY>")); });
    p.Paso([&] { linea(QStringLiteral("</HTML>")); });
  }
  f.close();
}

void Abrir_Archivo(const QString& archivo, bool /*conFoco*/) {
  // Handed to the system's opener as one file name: no command line, no shell.
  Entorno::AbrirConPrograma(nullptr, QStringLiteral("open"), archivo, QString(), QString(), 1);
}

void Toolbar2_ButtonClick(frm_VelmarP& pantalla, int indice) {
  try {
    const QString filtro = indice == 1 ? QStringLiteral("Documento de Excel(*.xls)|*.xls|")
                                       : QStringLiteral("Páginas Web (*.htm)|*.htm|");
    const QString archivo = MostrarDialogo(pantalla, filtro);
    if (vbrt::Trim(archivo).isEmpty()) return;  // Cancel: nothing written, nothing said
    NombreDialogo() = archivo;
    GeneraHTML(pantalla, archivo);
    Abrir_Archivo(archivo, true);
    NombreDialogo().clear();
  } catch (...) {
    // Any failure of the export's own steps ends it silently, the file as written.
  }
}
