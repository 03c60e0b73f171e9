#include "lookup/Lib_FrmCons3.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "lookup/Cons3Comun.h"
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

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
constexpr int T = Lib_FrmCons3::kTwipsPorPixel;

Lib_FrmCons3::Presentador& PresentadorActual() {
  static Lib_FrmCons3::Presentador p;
  static const bool unido = EstadoPrograma::Unir([] { p = nullptr; });
  (void)unido;
  return p;
}
Lib_FrmCons3::Lanzador& LanzadorActual() {
  static Lib_FrmCons3::Lanzador l;
  static const bool unido = EstadoPrograma::Unir([] { l = nullptr; });
  (void)unido;
  return l;
}

using cons3::Pasar;
using cons3::Reportar;

// The number a text begins with, a point as decimal separator; 0 when none.
double ValorNumerico(const QString& texto) {
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
  const auto m = re.match(texto);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}


// A colour of the runtime (red + green*256 + blue*65536).
QColor ColorVb(const Variant& v) {
  const qint64 c = Utilidades::NoNuloTexto(v).trimmed().toLongLong();
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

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

// A cell's text without the blanks about it, as the list shows right-aligned cells
// (only spaces go: a tab or line break stays).
QStringView RecortarEspacios(QStringView texto) {
  qsizetype inicio = 0, fin = texto.size();
  while (inicio < fin && texto[inicio] == u' ') ++inicio;
  while (fin > inicio && texto[fin - 1] == u' ') --fin;
  return texto.sliced(inicio, fin - inicio);
}

}  // namespace

void Lib_FrmCons3::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }
void Lib_FrmCons3::SetLanzador(Lanzador lanzador) { LanzadorActual() = std::move(lanzador); }

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  QFont calibri(QStringLiteral("Calibri"));
  calibri.setPointSizeF(8.25);

  CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
  CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
  CmdNuevo->setGeometry(0, 0, 1095 / T, 375 / T);
  CmdNuevo->setFont(calibri);
  CmdNuevo->setAutoDefault(false);
  Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(1080 / T, 0, 6135 / T, 375 / T);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(calibri);
  Label1->setAutoFillBackground(true);
  Label1->setStyleSheet(QStringLiteral("background-color: rgb(255,192,128);"));
  CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
  CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
  CmdTodos->setGeometry(1680 / T, 0, 1455 / T, 375 / T);
  CmdTodos->setFont(calibri);
  CmdTodos->setAutoDefault(false);

  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  picFields->setGeometry(0, 360 / T, 7200 / T, 4215 / T);
  ListView1 = new ListaConsulta(picFields);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(0, 360 / T, 7335 / T, 3495 / T);
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // rows are never edited in place
  ListView1->header()->setSectionsClickable(true);
  ListView1->header()->setStretchLastSection(false);
  ListView1->setColumnCount(0);
  ListView1->installEventFilter(this);
  CrearCaja(0);

  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  HScroll1->setGeometry(0, 4200 / T, 7215 / T, 255 / T);
  HScroll1->setSingleStep(480);
  HScroll1->setPageStep(480);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(15 / T, 4560 / T, 7080 / T, 375 / T);
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(323 / T, 0, 1695 / T, 375 / T);
  CmdAceptar->setDefault(true);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(2760 / T, 0, 1695 / T, 375 / T);
  CmdCancelar->setAutoDefault(false);
  CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
  CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
  CmdNueva->setGeometry(5160 / T, 0, 1695 / T, 375 / T);
  CmdNueva->setAutoDefault(false);
  // Enter on a focused button presses that button, not the default Aceptar.
  TeclasPantalla::Instalar(this, {});
  SeleccionAlEnfocar::Instalar(this);
  // F5 filters by the current search box from the list and the buttons as well.
  for (QWidget* w : {static_cast<QWidget*>(CmdNuevo), static_cast<QWidget*>(CmdTodos),
                     static_cast<QWidget*>(CmdAceptar), static_cast<QWidget*>(CmdCancelar),
                     static_cast<QWidget*>(CmdNueva), static_cast<QWidget*>(HScroll1)})
    w->installEventFilter(this);
  resize(7260 / T, 5115 / T);

  connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
  connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
  connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
  connect(ListView1, &ListaConsulta::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { OrdenarColumna(c); });
  // A column widened (by the user, or to show its whole title) takes its search box along.
  connect(ListView1->header(), &QHeaderView::sectionResized, this, [this] { Pasar([&] { CalcularAncho(); }); });
  // Scrolled sideways by its own bar, the list takes its search boxes along.
  connect(ListView1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Pasar([&] { AlinearCajas(); }); });
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Pasar([&] { picFields->move(-v / T, picFields->y()); }); });
  ListView1->header()->setToolTip(QStringLiteral("Un clic en el título, o Ctrl+O, ordena por esa columna"));
  // Sorting by a column without the mouse, from any control of the dialog: the column
  // under the current search box.
  auto* ordenar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(ordenar, &QShortcut::activated, this, [this] {
    if (indiceBusqueda_ >= 0 && indiceBusqueda_ < ListView1->columnCount()) OrdenarColumna(indiceBusqueda_);
  });
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(f12, &QShortcut::activated, this, [this] {
    if (esArticulos_) InformarFaltante();
  });
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

QComboBox* Lib_FrmCons3::CrearCaja(int indice) {
  auto* caja = new QComboBox(picFields);
  caja->setObjectName(QStringLiteral("CmbSearch_%1").arg(indice));
  caja->setEditable(true);
  caja->setInsertPolicy(QComboBox::NoInsert);
  caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  caja->setGeometry(0, 0, 1815 / T, 315 / T);
  caja->setProperty("indice", indice);
  caja->installEventFilter(this);
  if (caja->lineEdit()) {
    caja->lineEdit()->setProperty("indice", indice);
    caja->lineEdit()->installEventFilter(this);
  }
  connect(caja, &QComboBox::editTextChanged, this, [this, indice] { BusquedaIncremental(indice); });
  connect(caja, &QComboBox::activated, this, [this, indice] { BusquedaIncremental(indice); });
  if (indice > 0) {
    caja->hide();
    QWidget::setTabOrder(CmbSearch.last(), caja);
  }
  CmbSearch << caja;
  if (camposCajas_.size() <= indice) camposCajas_.resize(indice + 1);
  if (indice == 0) camposCajas_[0] = QStringLiteral("IdArticulo");
  return caja;
}

// --- Loading -----------------------------------------------------------------------------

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

// --- Widths --------------------------------------------------------------------------------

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
  Pasar([&] { Label1->resize(std::max(0, ListView1->width() - CmdNuevo->width()), Label1->height()); });
  Pasar([&] { AlinearCajas(); });
}

void Lib_FrmCons3::Descargar() {
  UsarUDBC = false;
  GrabarAnchos();
  ListView1->clear();
}

// --- Showing -------------------------------------------------------------------------------

void Lib_FrmCons3::PrimeraFilaActual() {
  // Some row is always current, so Enter (or Down and Enter) picks what the user sees
  // highlighted; the first row when nothing was found yet.
  if (ListView1->currentItem() || ListView1->topLevelItemCount() == 0) return;
  ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void Lib_FrmCons3::Mostrar() {
  if (!cargado_) Cargar();
  Pasar([&] { PrimeraFilaActual(); });
  // Typing goes straight to the search box of the first column shown, which finds as
  // it is typed into.
  indiceBusqueda_ = std::clamp(ListView1->header()->logicalIndex(0), 0, int(CmbSearch.size()) - 1);
  CmbSearch[indiceBusqueda_]->setFocus();
  if (PresentadorActual())
    PresentadorActual()(*this);
  else
    exec();
}

void Lib_FrmCons3::reject() { CmdCancelar_Click(); }

void Lib_FrmCons3::closeEvent(QCloseEvent* event) {
  // The close box sets no result: the dialog only unloads.
  Descargar();
  event->accept();
  QDialog::done(QDialog::Rejected);
}

// --- Searching -------------------------------------------------------------------------------

QString Lib_FrmCons3::ValorColumna(const FilaConsulta& fila, int columna) const {
  if (!fila || columna < 1) return QString();
  return fila->text(columna - 1);
}

long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor) {
  const QString buscado = QueValor.trimmed();
  const int columna = Clave <= 0 ? 0 : int(Clave);
  const ModeloConsulta* modelo = ListView1->Modelo();
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    if (modelo->Texto(modelo->Fuente(i), columna).EmpiezaCon(buscado, CI)) return i + 1;
  }
  return 0;
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) {
  const QString buscada = Columna.trimmed();
  const FilaConsulta cabecera = ListView1->headerItem();
  for (int k = 0; k < ListView1->columnCount(); ++k)
    if (cabecera->text(k).trimmed().compare(buscada, CI) == 0) return k + 1;
  return 0;
}

void Lib_FrmCons3::BusquedaIncremental(int indice) {
  Pasar([&] {
    const long fila = Busqueda(indice, CmbSearch[indice]->currentText().trimmed());
    if (fila <= 0) return;
    const FilaConsulta item = ListView1->topLevelItem(int(fila) - 1);
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
  });
}

void Lib_FrmCons3::Filtrar(int indice) {
  // A caller-filled list has no statement to narrow.
  if (SQL.trimmed().isEmpty()) return;
  QComboBox* caja = CmbSearch.value(indice);
  if (!caja) return;
  if (FiltroConsulta::Rechaza(caja->currentText())) {
    MsgBox(FiltroConsulta::MensajeRechazo(), vb::Exclamation | vb::OKOnly, QStringLiteral("Aviso al operador"));
    return;
  }
  if (!filtro_.Describe(SQL) && !FiltroConsulta::Filtrable(SQL)) {
    MsgBox(FiltroConsulta::MensajeNoFiltrable(), vb::Exclamation | vb::OKOnly, QStringLiteral("Aviso al operador"));
    return;
  }
  Pasar([&] {
    // A statement this filter did not build (the first F5, or after "Nueva Busqueda")
    // is the caller's own: cut it afresh; otherwise narrow the parts already kept.
    if (!filtro_.Describe(SQL)) filtro_.Partir(SQL, {QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY")});
    sqlBase_ = filtro_.Base();
    sqlOrden_ = filtro_.Cola();
    // The columns of a derived table have no table before them.
    QString prefijo;
    if (!filtro_.Derivada()) {
      if (sqlBase_.contains(QStringLiteral("stk_ma_articulos."), CI)) prefijo = QStringLiteral("stk_ma_articulos.");
      if (sqlBase_.contains(QStringLiteral("v_ma_articulos."), CI)) prefijo = QStringLiteral("v_ma_articulos.");
    }
    QString texto = caja->currentText();
    // The user's own wildcards (a blank with the LIKE setting, else "*") join pieces
    // that are matched as typed.
    QStringList trozos;
    if (CfgUsaConsultaLIKE) {
      trozos = texto.split(QLatin1Char(' '));
    } else {
      trozos = texto.split(QLatin1Char('*'));
      texto.replace(QLatin1Char('*'), QLatin1Char('%'));
      const QSignalBlocker b(caja);
      caja->setEditText(texto);
    }
    const QString nuevo =
        filtro_.Agregar(UsarUDBC ? gDBConsulta() : gDB(), prefijo + camposCajas_.value(indice), trozos, CfgUsaConsultaLIKE);
    caja->setEditText(QString());
    SQL = nuevo;
    sqlBase_ = nuevo;
  });
  Cargar();
}

void Lib_FrmCons3::OrdenarColumna(int columna) {
  Pasar([&] {
    descendente_ = !descendente_;
    columnaOrden_ = columna;
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(columna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    ListView1->sortItems(columna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
}

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event) {
  const QVariant indiceProp = watched->property("indice");
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // F5 away from the search boxes (each filters by itself): by the current one.
    if (k->key() == Qt::Key_F5 && !indiceProp.isValid()) {
      Filtrar(indiceBusqueda_);
      return true;
    }
  }
  if (indiceProp.isValid()) {
    const int indice = indiceProp.toInt();
    if (event->type() == QEvent::FocusIn) {
      indiceBusqueda_ = indice;
      CmbSearch[indice]->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(0,255,255); }"));
    } else if (event->type() == QEvent::FocusOut) {
      CmbSearch[indice]->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      switch (k->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
          ListView1->setFocus();
          return true;
        case Qt::Key_F5:
          Filtrar(indice);
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // The row the search landed on is the one picked.
          if (CmbSearch[indice]->view() && CmbSearch[indice]->view()->isVisible()) break;
          CmdAceptar_Click();
          return true;
        default:
          break;
      }
    }
  } else if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    TeclaLista(k);
    return k->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

void Lib_FrmCons3::TeclaLista(QKeyEvent* k) {
  Procedimiento p(QStringLiteral("ListView1_KeyDown"), Reportar);
  const int tecla = k->key();
  const bool shift = k->modifiers() & Qt::ShiftModifier;
  const FilaConsulta fila = ListView1->currentItem();
  k->setAccepted(true);
  if (tecla == Qt::Key_Space && CheckBoxes) {
    k->setAccepted(false);  // the list toggles the focused row itself
  } else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
    p.Paso([&] { CmdAceptar_Click(); });
  } else if (tecla == Qt::Key_Insert && shift && UsaCantidades) {
    p.Paso([&] {
      const int col = IndiceColumna(QStringLiteral("Cantidad"));
      if (!fila || col < 1) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Falta la columna Cantidad"));
      const QString r = InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"),
                                 fila->text(col - 1));
      const double v = ValorNumerico(r);
      if (v != 0) {
        fila->setText(col - 1, QString::number(v, 'f', 2));
        fila->setCheckState(0, Qt::Checked);
      } else {
        fila->setText(col - 1, QStringLiteral("0.00"));
        fila->setCheckState(0, Qt::Unchecked);
      }
    });
  } else if (tecla == Qt::Key_Insert && UsaCantidades) {
    p.Paso([&] { CambiarCantidad(fila, 1); });
  } else if (tecla == Qt::Key_Delete && !shift && UsaCantidades) {
    p.Paso([&] { CambiarCantidad(fila, -1); });
  } else if (tecla >= 47 && tecla <= 93) {
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + QChar(tecla));
      caja->setFocus();
    });
  } else if (tecla == Qt::Key_Space) {
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + QLatin1Char(' '));
      caja->setFocus();
    });
  } else if (const QString texto = k->text();
             !texto.isEmpty() && texto.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Letters with accents, the Ñ and the keypad's digits search as the other keys do.
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + texto.toUpper());
      caja->setFocus();
    });
  } else {
    k->setAccepted(false);
  }
}

void Lib_FrmCons3::CambiarCantidad(const FilaConsulta& fila, double delta) {
  const int col = IndiceColumna(QStringLiteral("Cantidad"));
  if (!fila || col < 1) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Falta la columna Cantidad"));
  const double v = ValorNumerico(fila->text(col - 1)) + delta;
  fila->setText(col - 1, QLocale::system().toString(v, 'f', 1));
  if (delta > 0) {
    fila->setCheckState(0, Qt::Checked);
  } else if (ValorNumerico(fila->text(col - 1)) <= 0) {
    fila->setCheckState(0, Qt::Unchecked);
    fila->setText(col - 1, QStringLiteral("0.00"));
  }
}

// --- Choice ------------------------------------------------------------------------------------

void Lib_FrmCons3::CmdAceptar_Click() {
  Procedimiento p(QStringLiteral("CmdAceptar_Click"), Reportar);
  if (CheckBoxes) {
    p.Paso([&] {
      if (CampoDevuelto.isEmpty()) CampoDevuelto = ListView1->headerItem()->text(0);
    });
    p.Paso([&] {
      if (!Valores) Valores = QStringList();
      const int col = IndiceColumna(CampoDevuelto);
      QString ultimo;
      for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const FilaConsulta fila = ListView1->topLevelItem(i);
        if (fila->checkState(0) != Qt::Checked) continue;
        if (col > 0) ultimo = ValorColumna(fila, col);
        Valores->append(ultimo);
      }
    });
  } else {
    FilaConsulta fila;
    p.Paso([&] {
      const auto seleccion = ListView1->selectedItems();
      fila = seleccion.isEmpty() ? ListView1->currentItem() : seleccion.first();
    });
    if (fila) {
      QString ultimo;
      p.Paso([&] {
        if (!CmpsDevueltos) return;
        if (!Valores) Valores = QStringList();
        for (const QString& titulo : *CmpsDevueltos) {
          const int col = IndiceColumna(titulo);
          if (col > 0) ultimo = ValorColumna(fila, col);
          Valores->append(ultimo);
        }
      });
      p.Paso([&] {
        const int col = CampoDevuelto.trimmed().isEmpty() ? 0 : IndiceColumna(CampoDevuelto);
        if (col > 0) ultimo = ValorColumna(fila, col);
      });
      p.Paso([&] { ValorDevuelto = ultimo; });
    }
  }
  if (p.Abandonado()) return;
  QDialog::done(QDialog::Accepted);
}

void Lib_FrmCons3::CmdCancelar_Click() {
  ValorDevuelto = QString();
  CmpsDevueltos.reset();
  Valores.reset();
  QDialog::done(QDialog::Rejected);
}

void Lib_FrmCons3::CmdNueva_Click() {
  Pasar([&] { SQL = sqlOriginal_; });
  Pasar([&] { Cargar(); });
  Pasar([&] { CmbSearch[0]->setFocus(); });
}

void Lib_FrmCons3::CmdNuevo_Click() {
  Pasar([&] {
    const QString t = tablaConsulta_.trimmed();
    auto es = [&](const char* n) { return t.compare(QLatin1String(n), CI) == 0; };
    QString opcion = QStringLiteral("SHELL:V_TA_TABLAS");
    QString parametro = tablaConsulta_;
    if (es("V_TA_RUBROS") || es("V_TA_UNIDAD")) {
    } else if (es("VT_CLIENTES")) {
      opcion = QStringLiteral("SHELL:V_MA_CLIENTES");
      parametro = QStringLiteral("1");
    } else if (es("VT_PROVEEDORES")) {
      opcion = QStringLiteral("SHELL:V_MA_CLIENTES");
      parametro = QStringLiteral("0");
    } else if (es("V_TA_Tecnicos")) {
      opcion = QStringLiteral("SHELL:V_TA_Tecnicos");
      parametro.clear();
    } else if (es("V_TA_VENDEDORES")) {
      opcion = QStringLiteral("SHELL:V_TA_VENDEDORES");
      parametro.clear();
    } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
      opcion = QStringLiteral("SHELL:V_MA_ARTICULOS");
      parametro.clear();
    }
    if (LanzadorActual()) {
      LanzadorActual()(opcion, parametro);
    } else {
      long tarea = 0;
      KTStuffContable::EjecutarModulo(opcion, parametro, tarea);
    }
  });
}

void Lib_FrmCons3::CmdTodos_Click() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const FilaConsulta fila = ListView1->topLevelItem(i);
    fila->setCheckState(0, fila->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

void Lib_FrmCons3::InformarFaltante() {
  if (!esArticulos_) return;
  const auto seleccion = ListView1->selectedItems();
  const FilaConsulta fila = seleccion.isEmpty() ? ListView1->currentItem() : seleccion.first();
  if (!fila) return;
  const QString codigo = ValorColumna(fila, IndiceColumna(QStringLiteral("idarticulo")));
  const QString descripcion = ValorColumna(fila, IndiceColumna(QStringLiteral("Descripcion")));
  const int r = MsgBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ') +
                           descripcion.trimmed() + QStringLiteral("\r\n") + QStringLiteral("como un faltante de stock?"),
                       vb::YesNo | vb::Question, QStringLiteral("Atención!"));
  if (r != vb::Yes) return;
  // A refused insert is said: the user asked for the report and must not think it was
  // made. Another workstation holding the database gives the busy box; giving up there
  // reports nothing, and F12 asks again.
  Procedimiento p(QStringLiteral("InformarFaltante"));
  Transaccion::Escribir(gDB().gCnn, p, [&] {
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                                      "VALUES (?, ?, ?, ?)"),
                       {Variant(Variant(QDateTime::currentDateTime()).ToString()),
                        Variant(Utilidades::AlinearDerecha(codigo, 25)), Variant(descripcion.trimmed()),
                        Variant(gDB().gUsuario)});
  });
}
