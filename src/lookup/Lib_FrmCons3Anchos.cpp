// The lookup list's column widths: read from and kept in the program's widths file, and the dialog laid out to them.
#include "lookup/Lib_FrmCons3.h"
#include "platform/util/ErroresIgnorados.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "lookup/Lib_FrmCons3Interno.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextStream>
#include <cmath>
#include <vector>

namespace {

using cons3::CI;
using cons3::T;
using cons3::Pasar;
using cons3::Reportar;

// Sequential quoted fields of one line: "a","b".
QStringList CamposCitados(const QString& linea) {
  QStringList campos;
  int i = 0;
  while (i < linea.size()) {
    while (i < linea.size() && linea[i] == QLatin1Char(' ')) ++i;
    if (i >= linea.size()) break;
    if (linea[i] != QLatin1Char('"')) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Formato inválido"));
    const int fin = linea.indexOf(QLatin1Char('"'), i + 1);
    if (fin < 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Formato inválido"));
    campos << linea.mid(i + 1, fin - i - 1);
    i = fin + 1;
    while (i < linea.size() && linea[i] != QLatin1Char(',')) ++i;
    ++i;
  }
  return campos;
}

}  // namespace

QString Lib_FrmCons3::RutaAnchos() {
  return Lib_ClsCons3::ResolverArchivo(Utilidades::ConBarra(KTStuffContable::CarpetaPrograma()) +
                                       QStringLiteral("CONSULTASLEN.TVR"));
}

QList<int> Lib_FrmCons3::AnchosTwips() const {
  QList<int> anchos;
  for (int k = 0; k < ListView1->columnCount(); ++k) anchos << ListView1->columnWidth(k) * T;
  return anchos;
}

void Lib_FrmCons3::LeerAnchos() {
  const QString ruta = RutaAnchos();
  if (ruta.isEmpty()) return;
  if (tablaConsulta_.compare(QStringLiteral("Stk_ma_articulos"), CI) == 0) tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QTextStream in(&f);
  try {
    while (!in.atEnd()) {
      const QStringList campos = CamposCitados(in.readLine());
      if (campos.size() < 2) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Formato inválido"));
      if (campos[0].compare(tablaConsulta_, CI) != 0) continue;
      QString anchos = campos[1];
      for (int k = 1; k <= ListView1->columnCount(); ++k) {
        const int barra = anchos.indexOf(QLatin1Char('|'));
        if (barra < 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Faltan anchos"));
        const double tw = Utilidades::TextoAImporte(anchos.left(barra)).ToDouble();
        const int px = int(std::lround(tw / T));
        ListView1->setColumnWidth(k - 1, px);
        if (k - 1 < CmbSearch.size()) CmbSearch[k - 1]->resize(px, CmbSearch[k - 1]->height());
        anchos = anchos.mid(barra + 1);
      }
    }
  } catch (...) {
    // A damaged file ends the reading; the widths applied so far stay.
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

void Lib_FrmCons3::GrabarAnchos() {
  if (!GrabarCfg) return;
  try {
    QString destino = RutaAnchos();
    if (destino.isEmpty())
      destino = Utilidades::ConBarra(KTStuffContable::CarpetaPrograma()) + QStringLiteral("CONSULTASLEN.TVR");
    const QString carpeta = QFileInfo(destino).absolutePath() + QLatin1Char('/');
    const QString aux = carpeta + QStringLiteral("CONSULTASLEN.AUX");
    QFile salida(aux);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw VbError(VbErr::FileNotFound, QStringLiteral("No se puede escribir ") + aux);
    QFile entrada(destino);
    if (entrada.open(QIODevice::ReadOnly)) {
      QTextStream in(&entrada);
      while (!in.atEnd()) {
        const QString linea = in.readLine();
        QStringList campos;
        Pasar([&] { campos = CamposCitados(linea); });
        if (!campos.isEmpty() && campos[0].compare(tablaConsulta_, CI) == 0) continue;
        salida.write((linea + QStringLiteral("\r\n")).toUtf8());
      }
      entrada.close();
    }
    QString anchos;
    for (int w : AnchosTwips()) anchos += QString::number(w) + QLatin1Char('|');
    salida.write((QLatin1Char('"') + tablaConsulta_ + QStringLiteral("\",\"") + anchos + QStringLiteral("\"\r\n")).toUtf8());
    salida.close();
    QFile::remove(destino);
    if (!QFile::rename(aux, destino)) throw VbError(VbErr::FileNotFound, QStringLiteral("No se puede escribir ") + destino);
  } catch (const VbError& e) {
    MsgBox(e.Description(), vb::Critical, QStringLiteral("Aviso al Operador"));
  }
}

void Lib_FrmCons3::AlinearCajas() {
  const int desplazado = ListView1->horizontalScrollBar()->value();
  for (int k = 0; k < ListView1->columnCount() && k < CmbSearch.size(); ++k)
    CmbSearch[k]->move(ListView1->x() + ListView1->header()->sectionPosition(k) - desplazado, CmbSearch[k]->y());
}

void Lib_FrmCons3::CalcularAncho() {
  int total = 0;
  for (int k = 0; k < ListView1->columnCount(); ++k) {
    const int ancho = ListView1->columnWidth(k);
    if (k < CmbSearch.size()) {
      CmbSearch[k]->move(ListView1->x() + ListView1->header()->sectionPosition(k), CmbSearch[k]->y());
      CmbSearch[k]->resize(std::max(1, ancho - 50 / T), CmbSearch[k]->height());
    }
    total += ancho;
  }
  const int totalTw = total * T;
  ListView1->resize((totalTw + 360) / T, ListView1->height());
  const int contenedorTw = totalTw + 360;
  picFields->resize(contenedorTw / T, picFields->height());
  HScroll1->resize(total, HScroll1->height());
  HScroll1->setMaximum(contenedorTw > 32700 ? 32700 : int(std::lround((contenedorTw + 480) * 0.6)));
  const QRect disponible = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const int pantallaTw = disponible.width() * T;
  const int listaTw = ListView1->width() * T;
  const int ventanaTw = listaTw + 360 < pantallaTw ? listaTw + 280 : pantallaTw - 480;
  // Never wider or taller than the screen: columns that do not fit scroll inside the
  // list, whose first columns (code and description) stay in view.
  const int marco = std::max(0, frameGeometry().width() - width());
  const int marcoAlto = std::max(0, frameGeometry().height() - height());
  resize(std::min(ventanaTw / T, disponible.width() - marco), std::min(height(), disponible.height() - marcoAlto));
  // A window already of that size takes no resize: the list, just made as wide as its
  // columns, is fitted to the window again, so its right edge and bar stay in view.
  Disponer();
  AlinearCajas();
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Disponer();
}

void Lib_FrmCons3::Disponer() {
  const int ancho = width() * T;
  // Heights come from the window's inside (a window manager's frame is not ours to
  // count): the buttons at the bottom, the list down to just above them, nothing
  // overlapping. The list scrolls sideways itself, its search boxes following, so the
  // separate sideways bar stays hidden.
  Pasar([&] { Frame1->move(Frame1->x(), std::max(0, height() - Frame1->height() - 90 / T)); });
  Pasar([&] { picFields->resize(picFields->width(), std::max(0, Frame1->y() - 60 / T - picFields->y())); });
  Pasar([&] { ListView1->resize(ListView1->width(), std::max(0, picFields->height() - ListView1->y())); });
  Pasar([&] { picFields->resize(std::max(0, (ancho - 120) / T), picFields->height()); });
  Pasar([&] { ListView1->resize(std::max(0, picFields->width() - 20 / T), ListView1->height()); });
  Pasar([&] { HScroll1->hide(); });
  Pasar([&] { Frame1->setGeometry(0, Frame1->y(), width(), Frame1->height()); });
  Pasar([&] { CmdAceptar->move(100 / T, 0); });
  Pasar([&] { CmdCancelar->move((Frame1->width() - CmdCancelar->width()) / 2, 0); });
  // Its own width: fitted to its caption it is wider than its neighbours.
  Pasar([&] { CmdNueva->move(Frame1->width() - (CmdNueva->width() + 150 / T), 0); });
  Pasar([&] {
    if (!CmdNueva->isHidden()) return;
    if (CmdAceptar->width() + CmdCancelar->width() + 400 / T > Frame1->width()) {
      CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
      CmdCancelar->resize(CmdAceptar->width(), CmdCancelar->height());
      CmdAceptar->move(100 / T, 0);
      CmdCancelar->move(Frame1->width() - (CmdCancelar->width() + 150 / T), 0);
      CmdNueva->move(CmdCancelar->x(), 0);
    } else {
      CmdCancelar->move(CmdNueva->x(), 0);
    }
  });
  Pasar([&] {
    // The title strip runs to the list's right edge from the buttons at its start: the
    // mark button stands beside it, not over it.
    const int desde = CmdTodos->isHidden() ? CmdNuevo->width() : CmdTodos->geometry().right() + 1;
    Label1->setGeometry(desde, Label1->y(), std::max(0, ListView1->width() - desde), Label1->height());
  });
  Pasar([&] { AlinearCajas(); });
}

void Lib_FrmCons3::Descargar() {
  UsarUDBC = false;
  GrabarAnchos();
  ListView1->clear();
}
