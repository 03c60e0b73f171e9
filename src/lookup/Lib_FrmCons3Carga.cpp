// The lookup list's rows: the statement run, its columns laid out and its rows read into the list.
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
using cons3::Pasar;
using cons3::Reportar;

// A colour of the runtime (red + green*256 + blue*65536).
QColor ColorVb(const Variant& v) {
  const qint64 c = Utilidades::NoNuloTexto(v).trimmed().toLongLong();
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A cell's text without the blanks about it, as the list shows right-aligned cells
// (only spaces go: a tab or line break stays).
QStringView RecortarEspacios(QStringView texto) {
  qsizetype inicio = 0, fin = texto.size();
  while (inicio < fin && texto[inicio] == u' ') ++inicio;
  while (fin > inicio && texto[fin - 1] == u' ') --fin;
  return texto.sliced(inicio, fin - inicio);
}

}  // namespace

void Lib_FrmCons3::Cargar() {
  Procedimiento p(QStringLiteral("FORM_LOAD"), Reportar);
  cargado_ = true;
  esArticulos_ = SQL.contains(QStringLiteral("articulos"), CI);
  // The list's own key, where the mouse user sees the list.
  ListView1->setToolTip(esArticulos_ ? QStringLiteral("F12 informa el artículo como faltante") : QString());
  Valores = QStringList();
  Cantidades = QStringList();
  ListView1->clear();
  QFont negrita = ListView1->font();
  negrita.setBold(true);
  negrita.setPointSize(10);
  ListView1->setFont(negrita);
  if (SQL.trimmed().isEmpty()) {
    Utilidades::CentrarFormulario(this, false);
    return;
  }
  SQL += QLatin1Char(' ');
  p.Paso([&] {
    const int desde = SQL.indexOf(QStringLiteral("from"), 0, CI);
    if (desde < 0) {
      tablaConsulta_.clear();
      return;
    }
    const int inicio = desde + 4;
    const int blanco = SQL.indexOf(QLatin1Char(' '), inicio + 1);
    tablaConsulta_ = (blanco < 0 ? SQL.mid(inicio) : SQL.mid(inicio, blanco - inicio)).trimmed();
  });
  if (sqlOriginal_.isEmpty()) sqlOriginal_ = SQL;
  sqlBase_ = SQL;
  DB_Dll& db = UsarUDBC ? gDBConsulta() : gDB();
  ado::Recordset rs;
  p.Paso([&] { db.AbrirRecordset(SQL, filtro_.Valores(SQL), rs, nullptr, 0, 1, true); });
  if (!p.Abandonado()) {
    if (rs.IsOpen()) {
      p.Paso([&] { Encolumnar(rs); });
      p.Paso([&] { Leer(rs, 1, 0); });
    }
    p.Paso([&] {
      if (OrdenarPorLwv) ListView1->sortItems(columnaOrden_, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    p.Paso([&] {
      if (!FiltroInicial.trimmed().isEmpty()) CmbSearch[0]->setEditText(FiltroInicial);
    });
    Pasar([&] { PrimeraFilaActual(); });
  }
  Pasar([&] {
    if (rs.IsOpen()) db.CierraRecordset(rs);
  });
  Pasar([&] { LeerAnchos(); });
  Pasar([&] { CalcularAncho(); });
  Utilidades::CentrarFormulario(this, false);
}

void Lib_FrmCons3::Encolumnar(ado::Recordset& rs) {
  try {
    const int cuenta = rs.Fields().Count();
    const bool articulos = SQL.contains(QStringLiteral("V_MA_ARTICULOS"), CI) ||
                           SQL.contains(QStringLiteral("STK_MA_ARTICULOS"), CI);
    static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList titulos;
    QList<int> anchos;
    for (int i = 0; i < cuenta; ++i) {
      const ado::Field campo = rs.Fields()[i];
      long n = campo.DefinedSize();
      if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric) n = 12;
      QComboBox* caja = i < CmbSearch.size() ? CmbSearch[i] : CrearCaja(i);
      camposCajas_[i] = campo.Name();
      caja->setVisible(true);
      if (n >= 60) n = 60;
      QString titulo = campo.Name();
      if (articulos) {
        const auto m = precio.match(campo.Name());
        if (m.hasMatch()) titulo = KTStuffContable::Cfg(QStringLiteral("NOM_PCLASE") + m.captured(1));
      } else if (ValoresDefault.compare(QStringLiteral("@10"), CI) == 0) {
        n += 10;
      }
      titulos << titulo;
      Rechazo::SetRotulo(caja, titulo);
      anchos << fontMetrics().horizontalAdvance(QString(int(std::lround(double(n))), QLatin1Char('X')));
    }
    for (int i = cuenta; i < CmbSearch.size(); ++i)
      if (i > 0) CmbSearch[i]->hide();
    ListView1->setColumnCount(cuenta);
    ListView1->setHeaderLabels(titulos);
    for (int i = 0; i < cuenta; ++i) ListView1->setColumnWidth(i, anchos[i]);
    // What a row is looked up by is shown first, whatever order the statement lists
    // its columns in; the columns keep their numbers for the search and the choice.
    int destino = 0;
    for (const QString& nombre : {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")}) {
      const int logica = int(titulos.indexOf(QRegularExpression(QLatin1Char('^') + nombre + QLatin1Char('$'),
                                                               QRegularExpression::CaseInsensitiveOption)));
      if (logica < 0) continue;
      const int visual = ListView1->header()->visualIndex(logica);
      if (visual != destino) ListView1->header()->moveSection(visual, destino);
      ++destino;
    }
  } catch (const VbError& e) {
    MsgBox(e.Description(), vb::OKOnly);
  }
}

int Lib_FrmCons3::NivelStock(double puntoPedido, double stock) {
  if (puntoPedido == 0 && stock > 0) return 1;
  if (puntoPedido > 0 && stock > puntoPedido) return 2;
  if (puntoPedido > 0 && stock < puntoPedido) return 3;
  return 4;
}

void Lib_FrmCons3::Leer(ado::Recordset& rs, long /*Cdesde*/, int /*Cuantas*/) {
  if (rs.Eof()) return;
  Procedimiento p(QStringLiteral("FORM_LOAD"), Reportar);
  // The fields are looked up once; the rows are built apart and join the list
  // together, whatever way the reading ends, so the view takes them in one go.
  const ado::Fields campos = rs.Fields();
  const int cuenta = campos.Count();
  std::vector<ado::Field> columnas;
  columnas.reserve(size_t(cuenta));
  for (int i = 0; i < cuenta; ++i) columnas.push_back(campos[i]);
  const bool conStock = campos.Contains(QStringLiteral("PUNTOPEDIDO")) && campos.Contains(QStringLiteral("Stock"));
  const bool conDevuelto = !CampoDevuelto.isEmpty() && campos.Contains(CampoDevuelto);
  const bool colorear = MuestraStock.compare(QStringLiteral("SI"), CI) == 0 && esArticulos_;
  ModeloConsulta::Lote lote;
  struct Agregar {
    ModeloConsulta* modelo;
    ModeloConsulta::Lote& lote;
    ~Agregar() { modelo->Anexar(std::move(lote)); }
  } agregar{ListView1->Modelo(), lote};
  {
    QFont fuente = ListView1->font();
    fuente.setBold(true);
    lote.fuenteColor = fuente;
  }
  Variant color;
  // The row being read: begun, its mark (-1 none) and its colour.
  bool empezada = false;
  int marca = -1;
  QColor colorFila;
  // The steps are made once, not once per row.
  const std::function<void()> nivel = [&] {
    if (esArticulos_ && conStock) {
      const double pp = Utilidades::NoNuloImporte(campos[QStringLiteral("PUNTOPEDIDO")].Value()).ToDouble();
      const double st = Utilidades::NoNuloImporte(campos[QStringLiteral("Stock")].Value()).ToDouble();
      const Variant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
      color = *niveles[NivelStock(pp, st) - 1];
    }
  };
  // A cell's text is read into `celda` and the row's into `textos`, both kept from
  // row to row, so that a row's texts are copied once, into the list's blocks.
  QString celda;
  TextosFilas::Fila textos(cuenta);
  const std::function<void()> agregarFila = [&] {
    if (!empezada) {  // a step run again keeps the row it began
      empezada = true;
      textos.Vaciar();
    }
    celda.resize(0);
    columnas[0].AppendText(celda);
    textos.Fijar(0, QStringView(celda).trimmed());
    if (CheckBoxes) {
      bool marcar = false;
      if (conDevuelto && !ValoresDefault.isEmpty())
        marcar = ValoresDefault.contains(Utilidades::NoNuloTexto(campos[CampoDevuelto].Value()).trimmed(), CI);
      marca = marcar ? Qt::Checked : Qt::Unchecked;
    }
  };
  const std::function<void()> celdas = [&] {
    if (!empezada) return;
    const bool pintar = colorear && !Utilidades::NoNuloTexto(color).trimmed().isEmpty();
    for (int i = 1; i < cuenta; ++i) {
      celda.resize(0);
      columnas[size_t(i)].AppendText(celda);
      textos.Fijar(i, RecortarEspacios(celda));
      if (pintar) Pasar([&] { colorFila = ColorVb(color); });
    }
  };
  while (!rs.Eof()) {
    color = Variant();
    empezada = false;
    marca = -1;
    colorFila = QColor();
    p.Paso(nivel);
    p.Paso(agregarFila);
    p.Paso(celdas);
    if (empezada) lote.Agregar(textos, marca, colorFila);
    if (p.Abandonado()) break;
    rs.MoveNext();
  }
}
