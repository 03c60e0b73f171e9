// The fixed-asset account screen: load, grid, edit box, keys, lookup and toolbar.
// The cell check and the save are in FrmTa_BienesGrabar.cpp.
#include "assets/FrmTa_Bienes.h"


#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/EventoPantalla.h"
#include "data/DB_Dll.h"
#include "platform/ado/AdoTypes.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <functional>

namespace {
constexpr auto Px = EnTwips::APixeles;
constexpr int kEnter = 13;
constexpr int kFilasIniciales = 20;

bool EsEnter(int tecla) { return tecla == kEnter || tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
bool EsEscape(int tecla) { return tecla == 27 || tecla == Qt::Key_Escape; }
bool EsArriba(int tecla) { return tecla == 38 || tecla == Qt::Key_Up; }
bool EsAbajo(int tecla) { return tecla == 40 || tecla == Qt::Key_Down; }

}  // namespace

FrmTa_Bienes::FrmTa_Bienes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmTa_Bienes"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(Px(8820), Px(4230));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, -120, 0, 9375, 975);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  FgBienes = new QTableWidget(this);
  FgBienes->setObjectName(QStringLiteral("FgBienes"));
  EnTwips::Ubicar(FgBienes, 0, 960, 8775, 3255);
  FgBienes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FgBienes->setSelectionMode(QAbstractItemView::SingleSelection);
  FgBienes->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  FgBienes->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FgBienes->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FgBienes->horizontalHeader()->setHighlightSections(false);
  FgBienes->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FgBienes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FgBienes->verticalHeader()->setDefaultSectionSize(FgBienes->fontMetrics().height() + 4);
  FgBienes->verticalHeader()->setHighlightSections(false);
  connect(FgBienes, &QTableWidget::currentCellChanged, this,
          [this](int f, int c, int fa, int ca) { CeldaCambiada(f, c, fa, ca); });
  connect(FgBienes, &QTableWidget::cellClicked, this, [this] { Evento(QStringLiteral("FgBienes_Click"), [this] { FgBienes_Click(); }); });
  connect(FgBienes, &QTableWidget::cellDoubleClicked, this,
          [this] { Evento(QStringLiteral("FgBienes_DblClick"), [this] { FgBienes_DblClick(); }); });
  connect(FgBienes->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { Evento(QStringLiteral("FgBienes_Scroll"), [this] { FgBienes_Scroll(); }); });

  BrwTxt = Controles::CrearArreglo(this, QStringLiteral("BrwTxt"), 1);
  QLineEdit* caja = BrwTxt[0];
  caja->setFrame(false);
  caja->resize(Px(900), Px(210));
  caja->setContextMenuPolicy(Qt::PreventContextMenu);
  caja->hide();
  caja->installEventFilter(this);
  FgBienes->installEventFilter(this);

  // The load.
  Evento(QStringLiteral("Form_Load"), [this] {
    KTStuffContable::PrepararFormulario(this);
    Utilidades::CentrarFormulario(this, false);
    NombreTabla = QStringLiteral("MA_CUENTAS");
    Controles::PrepararCampos(BrwTxt, NombreTabla, gDB().gCnn);
  });
  Evento(QStringLiteral("Form_Load"), [this] {
    Inicializa();
    Cargar_Datos();
  });
  // The toolbar's keys whatever control holds the focus.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
  setWindowTitle(QStringLiteral("Asociación de Cuentas a Bienes de Uso"));
}

// Hidden while the screen is whole: the grid's scroll bar calls back into it as it hides,
// which Qt's own destructor would do after this part is gone.
FrmTa_Bienes::~FrmTa_Bienes() { hide(); }

QStringList FrmTa_Bienes::Codigos(const QVector<LineaBien>& lineas) const {
  QStringList codigos;
  for (const LineaBien& l : lineas)
    if (!l.CodigoCuenta.trimmed().isEmpty())
      codigos << l.CodigoCuenta.trimmed() + QLatin1Char('|') + l.CodigoDeprecAcumulada.trimmed() + QLatin1Char('|') +
                     l.CodigoDeprecEjercicio.trimmed();
  return codigos;
}

bool FrmTa_Bienes::HayCambios() const {
  const QLineEdit* caja = BrwTxt.isEmpty() ? nullptr : BrwTxt[0];
  if (caja && !caja->isHidden() && caja->text() != TextMatrix(Row(), Col())) return true;
  return Codigos(Lineas) != cargadas_;
}

void FrmTa_Bienes::closeEvent(QCloseEvent* event) {
  // Closing throws the typed lines away: asked first, as the other screens do.
  KTStuffContable::CerrarConElPrograma(*this, event, !grabado_ && HayCambios(),
                                       QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                       QStringLiteral("ATENCIÓN!!!"));
}

// --- The flexible grid's properties -------------------------------------------------------

int FrmTa_Bienes::Rows() const { return FgBienes->rowCount() + 1; }

void FrmTa_Bienes::SetRows(int filas) {
  const int antes = FgBienes->rowCount();
  FgBienes->setRowCount(std::max(filas - 1, 0));
  // A row added later has no number until a line is shown on it.
  for (int i = antes; i < FgBienes->rowCount(); ++i) FgBienes->setVerticalHeaderItem(i, new QTableWidgetItem(QString()));
}

int FrmTa_Bienes::Row() const { return FgBienes->currentRow() + 1; }
int FrmTa_Bienes::Col() const { return FgBienes->currentColumn() + 1; }

void FrmTa_Bienes::SetRow(int fila) {
  const bool antes = desplazando_;
  desplazando_ = true;
  FgBienes->setCurrentCell(fila - 1, std::max(Col(), 1) - 1);
  desplazando_ = antes;
}

void FrmTa_Bienes::SetCol(int columna) {
  const bool antes = desplazando_;
  desplazando_ = true;
  if (columna < 1)
    FgBienes->setCurrentCell(-1, -1);  // the fixed column cannot hold the current cell
  else
    FgBienes->setCurrentCell(std::max(Row(), 1) - 1, columna - 1);
  desplazando_ = antes;
}

int FrmTa_Bienes::TopRow() const { return FgBienes->verticalScrollBar()->value() + 1; }

void FrmTa_Bienes::SetTopRow(int fila) {
  const bool antes = desplazando_;
  desplazando_ = true;
  FgBienes->verticalScrollBar()->setValue(fila - 1);
  desplazando_ = antes;
}

QString FrmTa_Bienes::TextMatrix(int fila, int columna) const {
  const QTableWidgetItem* item = nullptr;
  if (fila == 0 && columna == 0) return Columnas[0].Titulo;
  if (fila == 0) item = FgBienes->horizontalHeaderItem(columna - 1);
  else if (columna == 0) item = FgBienes->verticalHeaderItem(fila - 1);
  else item = FgBienes->item(fila - 1, columna - 1);
  return item ? item->text() : QString();
}

void FrmTa_Bienes::SetTextMatrix(int fila, int columna, const QString& texto) {
  if (fila == 0 && columna == 0) return;  // the corner shows nothing
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (fila == 0) {
    FgBienes->setHorizontalHeaderItem(columna - 1, item);
  } else if (columna == 0) {
    FgBienes->setVerticalHeaderItem(fila - 1, item);
  } else if (QTableWidgetItem* existente = FgBienes->item(fila - 1, columna - 1)) {
    delete item;
    existente->setText(texto);
  } else {
    FgBienes->setItem(fila - 1, columna - 1, item);
  }
}

int FrmTa_Bienes::ColWidthTwips(int columna) const { return (Columnas[columna].Ancho + 1) * 80; }

// --- Load ------------------------------------------------------------------------------------

void FrmTa_Bienes::Inicializa() {
  Lineas = QVector<LineaBien>(1);
  MsFlex_Inicializa();
  UtilTav1->SetHabilitaNuevo(false);
  UtilTav1->SetHabilitaCancelar(false);
  UtilTav1->SetHabilitaBorrar(false);
  UtilTav1->SetHabilitaReporte(false);
  UtilTav1->SetHabilitaPlanilla(false);
}

void FrmTa_Bienes::MsFlex_Inicializa() {
  OcultarCaja(BrwTxt[0]);
  CampoActual = 0;
  const QString cuentas = QStringLiteral("MA_CUENTAS");
  Columnas = {{
      {QStringLiteral("Linea"), QString(), QString(), 5, false, false},
      {QStringLiteral("Cuenta"), cuentas, QStringLiteral("CUENTA"), 15, false, true},
      {QStringLiteral("Descripción"), QString(), QString(), 50, false, false},
      {QStringLiteral("Dep. Acumulada"), cuentas, QStringLiteral("codigo_deprec_acumulada"), 15, false, true},
      {QStringLiteral("Dep. Ejercicio"), cuentas, QStringLiteral("codigo_deprec_ejercicio"), 15, false, true},
  }};
  SetCol(0);
  FgBienes->clear();
  FgBienes->setColumnCount(static_cast<int>(Columnas.size()) - 1);
  FgBienes->setRowCount(0);
  SetRows(kFilasIniciales);
  for (int i = 0; i < static_cast<int>(Columnas.size()); ++i) {
    if (i == 0)
      FgBienes->verticalHeader()->setFixedWidth(Px(ColWidthTwips(0)));
    else
      FgBienes->setColumnWidth(i - 1, AnchoColumna(i));
    SetTextMatrix(0, i, Columnas[i].Titulo);
  }
  for (int r = 1; r < Rows(); ++r) SetTextMatrix(r, 0, QString::number(r));
  MostrarTodasLasColumnas();
}

int FrmTa_Bienes::AnchoColumna(int columna) const {
  const int px = Px(ColWidthTwips(columna));
  if (Columnas[columna].Tabla.isEmpty()) return px;
  // The widths in twips were measured for another system's fonts: an account code
  // gets room for twenty characters of the font in use, so it is never cut.
  const int margen = 2 * (FgBienes->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FgBienes) + 1);
  return std::max(px, FgBienes->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0'))) + margen);
}

void FrmTa_Bienes::MostrarTodasLasColumnas() {
  int ancho = Px(ColWidthTwips(0)) + 2 * FgBienes->frameWidth() +
              FgBienes->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < FgBienes->columnCount(); ++c) ancho += FgBienes->columnWidth(c);
  const int falta = ancho - FgBienes->width();
  if (falta <= 0) return;
  // The window keeps its fixed size, only wider by what the columns need.
  FgBienes->resize(FgBienes->width() + falta, FgBienes->height());
  UtilTav1->resize(std::max(UtilTav1->width(), width() + falta), UtilTav1->height());
  setFixedWidth(width() + falta);
}

void FrmTa_Bienes::Cargar_Datos() {
  try {
    ocultas_.clear();
    Cargar_BienesAsociados();
    cargadas_ = Codigos(Lineas);
  } catch (...) {
    const VbError error = Procedimiento::ErrorActual();
    if (error.Number() == ado::err::NoCurrentRecord) return;
    MsgBox(QStringLiteral("Error detectado: ") + vbrt::Str(static_cast<std::int64_t>(error.Number())) +
               QStringLiteral(" ") + error.Description(),
           vb::OKOnly, QString());
  }
}

void FrmTa_Bienes::Cargar_BienesAsociados() {
  Procedimiento p(QStringLiteral("Cargar_BienesAsociados"));
  QList<AlmacenContable::CuentaDeBienes> cuentas;
  p.Paso([&] { cuentas = AlmacenContable::LeerCuentasDeBienes(); });
  if (cuentas.isEmpty() || p.Abandonado()) return;
  Lineas.resize(2);
  for (const AlmacenContable::CuentaDeBienes& cuenta : cuentas) {
    if (p.Abandonado()) break;
    const int u = UltimaLinea();
    LineaBien& linea = Lineas[u];
    linea.CodigoCuenta = cuenta.codigo;
    p.Paso([&] {
      linea.DescripcionCuenta =
          Utilidades::NoNuloTexto(AlmacenContable::DatoCuenta(linea.CodigoCuenta, QStringLiteral("descripcion")));
    });
    linea.CodigoDeprecAcumulada = cuenta.deprecAcumulada;
    linea.CodigoDeprecEjercicio = cuenta.deprecEjercicio;
    if (!cuenta.acumuladaOculta.isEmpty() || !cuenta.ejercicioOculta.isEmpty())
      ocultas_.insert(cuenta.codigo, {cuenta.acumuladaOculta, cuenta.ejercicioOculta});
    MostrarLinea(u);
    Lineas.resize(Lineas.size() + 1);
  }
}

// --- Lines ------------------------------------------------------------------------------------

void FrmTa_Bienes::MostrarLinea(int fila) {
  Columnas[1].Editable = true;
  if (fila <= 0 || fila > UltimaLinea()) return;
  if (fila >= Rows()) SetRows(fila + 1);
  const LineaBien& l = Lineas[fila];
  SetTextMatrix(fila, 0, QString::number(fila));
  SetTextMatrix(fila, 1, l.CodigoCuenta);
  SetTextMatrix(fila, 2, l.DescripcionCuenta.trimmed());
  SetTextMatrix(fila, 3, l.CodigoDeprecAcumulada.trimmed());
  SetTextMatrix(fila, 4, l.CodigoDeprecEjercicio.trimmed());
  for (int c = 0; c < static_cast<int>(Columnas.size()); ++c) Columnas[c].Editable = c != 2;
}

void FrmTa_Bienes::Asiento_BlanqueaLinea(int fila) {
  if (fila < 0 || fila > UltimaLinea()) return;
  Lineas[fila] = LineaBien();
}

void FrmTa_Bienes::AmpliarLineas(int hasta) {
  if (UltimaLinea() < hasta) Lineas.resize(hasta + 1);
}

// --- Edit box -----------------------------------------------------------------------------------

void FrmTa_Bienes::Brw_Propiedades(int columna) {
  if (columna < 0 || columna >= static_cast<int>(Columnas.size())) return;
  QLineEdit* caja = BrwTxt[0];
  const TipoColumna& c = Columnas[columna];
  Controles::SetDataField(caja, c.CampoDato);
  caja->setEnabled(c.Editable);
  caja->setMaxLength(c.Ancho);
  Controles::SetTag(caja, c.Tabla);
}

void FrmTa_Bienes::UbicarCaja(QLineEdit* caja) {
  const QModelIndex indice = FgBienes->model()->index(Row() - 1, Col() - 1);
  if (!indice.isValid()) return;
  const QRect celda = FgBienes->visualRect(indice);
  caja->setGeometry(QRect(FgBienes->viewport()->mapTo(this, celda.topLeft()), celda.size()));
  caja->raise();
}

void FrmTa_Bienes::MostrarCaja(QLineEdit* caja) {
  if (caja->isHidden()) {
    filaEditada_ = Row();
    columnaEditada_ = Col();
    celdaAntes_ = TextMatrix(filaEditada_, columnaEditada_);
    lineaAntes_.reset();
    if (filaEditada_ >= 0 && filaEditada_ <= UltimaLinea()) lineaAntes_ = Lineas[filaEditada_];
  }
  UbicarCaja(caja);
  caja->show();
}

void FrmTa_Bienes::DevolverCelda() {
  if (filaEditada_ < 1 || columnaEditada_ < 1) return;
  if (lineaAntes_ && filaEditada_ <= UltimaLinea()) Lineas[filaEditada_] = *lineaAntes_;
  SetTextMatrix(filaEditada_, columnaEditada_, celdaAntes_);
  // A line the edit added to the store is left as an empty one: the repaint shows it.
  if (filaEditada_ <= UltimaLinea() && !lineaAntes_) Asiento_BlanqueaLinea(filaEditada_);
  MostrarLinea(filaEditada_);
  filaEditada_ = columnaEditada_ = -1;
}

void FrmTa_Bienes::OcultarCaja(QLineEdit* caja) {
  caja->clear();
  caja->hide();
}

void FrmTa_Bienes::EditarCelda(QTableWidget* grilla, QLineEdit* caja, int& tecla) {
  const int fila = Row(), columna = Col();
  if (tecla == kEnter) {
    if (!(Columnas[columna].Obligatoria && TextMatrix(fila, columna).trimmed().isEmpty())) {
      MSFlex_EditKeyCode(grilla, caja, kEnter, 0);
      return;
    }
  }
  // The fixed row and column hold no data.
  if (fila < 1 || columna < 1 || !Columnas[columna].Editable) return;
  if (tecla >= 0 && tecla <= 32) {
    caja->setText(TextMatrix(fila, columna));
    caja->setCursorPosition(static_cast<int>(caja->text().size()));
  } else {
    caja->setText(QString(QChar(static_cast<char16_t>(tecla))));
    caja->setCursorPosition(1);
  }
  Brw_Propiedades(columna);
  MostrarCaja(caja);
  if (caja->isEnabled()) caja->setFocus();
  Controles::FiltrarTecla(caja, tecla);
}

void FrmTa_Bienes::EnfocarGrilla(QTableWidget* grilla) {
  grilla->setFocus();
  // Without an active window Qt delivers no focus event: its handling runs here.
  if (!grilla->hasFocus()) FgBienes_GotFocus();
}

void FrmTa_Bienes::SiguienteFila(QTableWidget* grilla) {
  EnfocarGrilla(grilla);
  QCoreApplication::processEvents();
  if (Row() <= Rows() - 2) {
    SetRow(Row() + 1);
  } else {
    SetRows(Rows() + 1);
    SetRow(Rows() - 1);
    SetCol(1);
  }
}

void FrmTa_Bienes::SiguienteColumna(QTableWidget* grilla) {
  EnfocarGrilla(grilla);
  const int ultima = static_cast<int>(Columnas.size()) - 1;
  int columna = Col();
  if (columna == ultima) {
    SiguienteFila(grilla);
    columna = 0;
  }
  do {
    ++columna;
  } while (columna < ultima && !Columnas[columna].Editable);
  SetCol(columna);
  if (columna == ultima && !Columnas[ultima].Editable) {
    SiguienteFila(grilla);
    SetCol(1);
  }
}

void FrmTa_Bienes::MSFlex_EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int /*shift*/) {
  // Error 5 goes on with the next step; any other leaves silently.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (...) {
      return Procedimiento::ErrorActual().Number() == VbErr::InvalidProcedureCall;
    }
  };
  bool seguir = true;
  if (EsEscape(tecla)) {
    seguir = paso([&] {
      if (!caja->isHidden()) DevolverCelda();
    }) && paso([&] { OcultarCaja(caja); }) && paso([&] { EnfocarGrilla(grilla); });
  } else if (EsEnter(tecla)) {
    seguir = paso([&] { SiguienteColumna(grilla); });
  } else if (EsArriba(tecla)) {
    seguir = paso([&] { EnfocarGrilla(grilla); }) && paso([&] { QCoreApplication::processEvents(); }) &&
             paso([&] {
               if (Row() > 1) SetRow(Row() - 1);
             });
  } else if (EsAbajo(tecla)) {
    seguir = paso([&] { SiguienteFila(grilla); });
  }
  if (!seguir) return;
  // The current cell's lower edge below the middle of the grid: one row further down.
  paso([&] {
    const QModelIndex indice = grilla->model()->index(Row() - 1, Col() - 1);
    if (!indice.isValid()) return;
    const QRect celda = grilla->visualRect(indice);
    const int arriba = grilla->viewport()->y() + celda.top();
    if (grilla->height() < 2 * (arriba + celda.height())) SetTopRow(TopRow() + 1);
  });
}

// --- Lookup and toolbar ------------------------------------------------------------------------

void FrmTa_Bienes::ConsultaCampo() {
  if (CampoActual < 0) return;
  QLineEdit* caja = BrwTxt[CampoActual];
  const QString tabla = Controles::Tag(caja).trimmed();
  if (tabla.isEmpty() || vbrt::TextoIgual(tabla, QStringLiteral("FECHA"))) return;
  if (!vbrt::TextoIgual(tabla, QStringLiteral("MA_CUENTAS"))) return;
  KTStuffContable::ConsultarCuentas(KTStuffContable::gCuentaConsultada, false, false);
  // A cancelled lookup chose nothing: the box and the line stay as they were.
  if (KTStuffContable::gCuentaConsultada.trimmed().isEmpty()) return;
  caja->setText(KTStuffContable::gCuentaConsultada);
  BrwTxt_KeyDown(CampoActual, kEnter, 0);
}

void FrmTa_Bienes::UtilTav1_AccionBarra(const QString& clave) {
  Evento(QStringLiteral("UtilTav1_AccionBarra"), [&] {
    const QString accion = clave.toUpper();
    if (accion == QLatin1String("GRABAR")) {
      if (Grabar()) {
        grabado_ = true;
        close();
      }
    } else if (accion == QLatin1String("CONSULTAR")) {
      ConsultaCampo();
    } else if (accion == QLatin1String("CERRAR")) {
      close();
    }
  });
}

// --- Events -------------------------------------------------------------------------------------

void FrmTa_Bienes::FgBienes_Click() {
  CampoActual = 0;
  const TipoColumna& c = Columnas[std::clamp(Col(), 0, 4)];
  UtilTav1->SetHabilitaConsultar(c.Editable && !c.Tabla.trimmed().isEmpty());
}

void FrmTa_Bienes::FgBienes_EnterCell() {
  CampoActual = 0;
  UtilTav1->SetHabilitaConsultar(!Columnas[std::clamp(Col(), 0, 4)].Tabla.trimmed().isEmpty());
  if (Row() != FilaActual) MostrarLinea(FilaActual);
  FilaActual = Row();
  Brw_Propiedades(Col());
  MostrarLinea(FilaActual);
}

void FrmTa_Bienes::FgBienes_GotFocus() {
  CampoActual = 0;
  UtilTav1->SetHabilitaConsultar(!Columnas[std::clamp(Col(), 0, 4)].Tabla.trimmed().isEmpty());
  QLineEdit* caja = BrwTxt[0];
  if (caja->isHidden()) return;
  if (Row() >= 1 && Col() >= 1) SetTextMatrix(Row(), Col(), caja->text());
  OcultarCaja(caja);
}

void FrmTa_Bienes::FgBienes_LeaveCell(int fila, int columna) {
  QLineEdit* caja = BrwTxt[0];
  if (caja->isHidden()) return;
  SetTextMatrix(fila, columna, caja->text());
  Campo_Valida(caja, 0, false);
  OcultarCaja(caja);
}

void FrmTa_Bienes::CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior) {
  Evento(QStringLiteral("FgBienes_RowColChange"), [&] {
    if (filaAnterior >= 0 && columnaAnterior >= 0) FgBienes_LeaveCell(filaAnterior + 1, columnaAnterior + 1);
    if (fila >= 0 && columna >= 0) FgBienes_EnterCell();
  });
}

void FrmTa_Bienes::FgBienes_KeyPress(int& tecla) { EditarCelda(FgBienes, BrwTxt[0], tecla); }

void FrmTa_Bienes::FgBienes_DblClick() {
  int tecla = 32;
  EditarCelda(FgBienes, BrwTxt[0], tecla);
}

void FrmTa_Bienes::FgBienes_Scroll() {
  if (desplazando_ || BrwTxt[0]->isHidden()) return;
  MSFlex_EditKeyCode(FgBienes, BrwTxt[0], kEnter, 0);
}

void FrmTa_Bienes::BrwTxt_GotFocus(int /*indice*/) {
  CampoActual = 0;
  Brw_Propiedades(Col());
}

void FrmTa_Bienes::BrwTxt_KeyDown(int indice, int tecla, int shift) {
  QLineEdit* caja = BrwTxt[CampoActual];
  if (caja->isHidden()) MostrarCaja(caja);
  if (!Controles::EsTeclaConfirmar(tecla)) return;
  int enter = kEnter;
  Controles::FiltrarTecla(caja, enter);
  Campo_Valida(caja, indice, true);
  if (HayError) return;
  MSFlex_EditKeyCode(FgBienes, caja, tecla, shift);
}

void FrmTa_Bienes::BrwTxt_KeyPress(int /*indice*/, int& tecla) {
  Controles::FiltrarTecla(BrwTxt[0], tecla);
  tecla = KTStuffContable::MayusculaTecla(static_cast<std::int16_t>(tecla));
}

void FrmTa_Bienes::BrwTxt_MouseDown(int /*indice*/, int boton) {
  if (boton == 2) ConsultaCampo();
}

bool FrmTa_Bienes::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* caja = BrwTxt.value(0);
  if (event->type() == QEvent::KeyPress && (watched == caja || watched == FgBienes)) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // The screen sees every key first: the toolbar's shortcuts.
    if (UtilTav1->ProcesarTecla(ke->key())) return true;
    const QString texto = ke->text();
    const int caracter = texto.size() == 1 ? texto.at(0).unicode() : -1;
    if (watched == caja) {
      // Esc gives up the edit: the cell is given back, whatever the check said of it.
      if (EsEscape(ke->key())) {
        Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { MSFlex_EditKeyCode(FgBienes, caja, 27, 0); });
        return true;
      }
      if (Controles::EsTeclaConfirmar(ke->key())) {
        Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { BrwTxt_KeyDown(0, ke->key(), int(ke->modifiers())); });
        return true;
      }
      Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { BrwTxt_KeyDown(0, ke->key(), int(ke->modifiers())); });
      if (caracter < 32 || caracter == 127) return false;
      int tecla = caracter;
      BrwTxt_KeyPress(0, tecla);
      if (tecla != caracter) {
        if (tecla > 0) caja->insert(QString(QChar(static_cast<char16_t>(tecla))));
        return true;
      }
      return false;
    }
    if (EsEnter(ke->key()) || (caracter >= 32 && caracter != 127)) {
      int tecla = EsEnter(ke->key()) ? kEnter : caracter;
      Evento(QStringLiteral("FgBienes_KeyPress"), [&] { FgBienes_KeyPress(tecla); });
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::FocusIn) {
    if (watched == FgBienes) Evento(QStringLiteral("FgBienes_GotFocus"), [this] { FgBienes_GotFocus(); });
    else if (watched == caja) BrwTxt_GotFocus(0);
  } else if (event->type() == QEvent::MouseButtonPress && watched == caja) {
    auto* me = static_cast<QMouseEvent*>(event);
    Brw_Propiedades(Col());
    if (me->button() == Qt::RightButton) {
      Evento(QStringLiteral("BrwTxt_MouseDown"), [&] { BrwTxt_MouseDown(0, 2); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
