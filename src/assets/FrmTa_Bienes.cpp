// The fixed-asset account screen: its construction, load, grid, lines, lookup and
// toolbar. The cell editor and the keys and mouse are in FrmTa_BienesTeclado.cpp, the
// cell check and the save in FrmTa_BienesGrabar.cpp.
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
// Key code that ConsultaCampo hands to BrwTxt_KeyDown to act as Enter.
constexpr int kEnter = 13;
// Counts the title row as well, so SetRows(20) leaves 19 rows in the table itself.
constexpr int kFilasIniciales = 20;

}  // namespace

// The controls are built before the load, because Inicializa hides BrwTxt[0], fills FgBienes and
// switches buttons of UtilTav1. The grid's signals are already connected by then, so cell moves
// made during the load also reach CeldaCambiada.
FrmTa_Bienes::FrmTa_Bienes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmTa_Bienes"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Only the starting size: MostrarTodasLasColumnas may fix a larger width during the load.
  setFixedSize(Px(8820), Px(4230));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, -120, 0, 9375, 975);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  FgBienes = new QTableWidget(this);
  FgBienes->setObjectName(QStringLiteral("FgBienes"));
  EnTwips::Ubicar(FgBienes, 0, 960, 8775, 3255);
  // The table's own editors stay off; cells are edited in the BrwTxt box.
  FgBienes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FgBienes->setSelectionMode(QAbstractItemView::SingleSelection);
  // TopRow and SetTopRow depend on this mode: the scroll bar then counts rows, not pixels.
  FgBienes->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  FgBienes->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FgBienes->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FgBienes->horizontalHeader()->setHighlightSections(false);
  FgBienes->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FgBienes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height follows the font in use, plus 4 pixels, instead of a designed size in twips.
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
    // Set before PrepararCampos, which receives it as the table of the box's field.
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

// Gives one text per line that has an account, such as "1101|1201|5201", in line order. Blank
// lines are skipped, so the empty line kept at the end of the list is no change. The description
// is left out because it follows from the account. Order counts: the same accounts on other lines
// compare as different.
QStringList FrmTa_Bienes::Codigos(const QVector<LineaBien>& lineas) const {
  QStringList codigos;
  for (const LineaBien& l : lineas)
    if (!l.CodigoCuenta.trimmed().isEmpty())
      codigos << l.CodigoCuenta.trimmed() + QLatin1Char('|') + l.CodigoDeprecAcumulada.trimmed() + QLatin1Char('|') +
                     l.CodigoDeprecEjercicio.trimmed();
  return codigos;
}

// Looks first at the open box, whose text may not have reached Lineas yet, and then compares the
// stored lines with the list noted by Cargar_Datos. The box is compared untrimmed, so an added
// space counts as a change there, while Codigos trims.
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

// The count includes the title row: 20 asks for 19 table rows, and 0 or 1 leaves none.
void FrmTa_Bienes::SetRows(int filas) {
  // The earlier count marks where the new rows start, so rows already there keep their numbers.
  // When the grid shrinks, the loop below does nothing.
  const int antes = FgBienes->rowCount();
  FgBienes->setRowCount(std::max(filas - 1, 0));
  // A row added later has no number until a line is shown on it.
  for (int i = antes; i < FgBienes->rowCount(); ++i) FgBienes->setVerticalHeaderItem(i, new QTableWidgetItem(QString()));
}

// With no current cell Qt answers -1, so Row and Col both give 0, the fixed row and column.
int FrmTa_Bienes::Row() const { return FgBienes->currentRow() + 1; }
int FrmTa_Bienes::Col() const { return FgBienes->currentColumn() + 1; }

// Keeps the current column, or takes column 1 when there is none. setCurrentCell emits
// currentCellChanged before it returns, so desplazando_ is up while the handlers run. The former
// value is put back instead of false, so a call nested in another move does not lower the flag too
// early.
void FrmTa_Bienes::SetRow(int fila) {
  const bool antes = desplazando_;
  desplazando_ = true;
  FgBienes->setCurrentCell(fila - 1, std::max(Col(), 1) - 1);
  desplazando_ = antes;
}

// Keeps the current row, or takes row 1 when there is none. A column below 1 drops the current
// cell altogether, so the row is lost too and Row() gives 0 afterwards.
void FrmTa_Bienes::SetCol(int columna) {
  const bool antes = desplazando_;
  desplazando_ = true;
  if (columna < 1)
    FgBienes->setCurrentCell(-1, -1);  // the fixed column cannot hold the current cell
  else
    FgBienes->setCurrentCell(std::max(Row(), 1) - 1, columna - 1);
  desplazando_ = antes;
}

// A scroll bar at 0 shows table row 0 on top, which is grid row 1.
int FrmTa_Bienes::TopRow() const { return FgBienes->verticalScrollBar()->value() + 1; }

void FrmTa_Bienes::SetTopRow(int fila) {
  const bool antes = desplazando_;
  desplazando_ = true;
  FgBienes->verticalScrollBar()->setValue(fila - 1);
  desplazando_ = antes;
}

// The corner has no item in the table, so its title is read from Columnas. A cell never written
// has no item either and reads as empty text.
QString FrmTa_Bienes::TextMatrix(int fila, int columna) const {
  const QTableWidgetItem* item = nullptr;
  if (fila == 0 && columna == 0) return Columnas[0].Titulo;
  if (fila == 0) item = FgBienes->horizontalHeaderItem(columna - 1);
  else if (columna == 0) item = FgBienes->verticalHeaderItem(fila - 1);
  else item = FgBienes->item(fila - 1, columna - 1);
  return item ? item->text() : QString();
}

// The row must already exist in the table; MostrarLinea calls SetRows first for that reason. The
// table takes ownership of an item once it is set.
void FrmTa_Bienes::SetTextMatrix(int fila, int columna, const QString& texto) {
  if (fila == 0 && columna == 0) return;  // the corner shows nothing
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (fila == 0) {
    FgBienes->setHorizontalHeaderItem(columna - 1, item);
  } else if (columna == 0) {
    FgBienes->setVerticalHeaderItem(fila - 1, item);
  } else if (QTableWidgetItem* existente = FgBienes->item(fila - 1, columna - 1)) {
    // The cell already has an item, which is reused; the new one was never handed to the table, so
    // it is freed here.
    delete item;
    existente->setText(texto);
  } else {
    FgBienes->setItem(fila - 1, columna - 1, item);
  }
}

// Ancho is in characters: 80 twips for each, plus one spare. A width of 15 gives 16 * 80 = 1280
// twips.
int FrmTa_Bienes::ColWidthTwips(int columna) const { return (Columnas[columna].Ancho + 1) * 80; }

// --- Load ------------------------------------------------------------------------------------

void FrmTa_Bienes::Inicializa() {
  // Just the unused element 0, so UltimaLinea() is 0 and the list has no lines.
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
  // Tabla marks the account columns, which AnchoColumna may widen, and CampoDato is the name by
  // which Campo_Valida picks its rule. Every column starts as not editable; MostrarLinea switches
  // them on.
  Columnas = {{
      {QStringLiteral("Linea"), QString(), QString(), 5, false, false},
      {QStringLiteral("Cuenta"), cuentas, QStringLiteral("CUENTA"), 15, false, true},
      {QStringLiteral("Descripción"), QString(), QString(), 50, false, false},
      {QStringLiteral("Dep. Acumulada"), cuentas, QStringLiteral("codigo_deprec_acumulada"), 15, false, true},
      {QStringLiteral("Dep. Ejercicio"), cuentas, QStringLiteral("codigo_deprec_ejercicio"), 15, false, true},
  }};
  // Drops the current cell while the old rows still exist, so clearing the grid has no cell to
  // leave.
  SetCol(0);
  FgBienes->clear();
  // Column 0 is the table's vertical header, so five entries make four table columns.
  FgBienes->setColumnCount(static_cast<int>(Columnas.size()) - 1);
  // clear() also removed the row headers. From zero rows, SetRows treats each row as new and gives
  // it a header again.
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
  // Needs the widths set above, since it adds them up.
  MostrarTodasLasColumnas();
}

int FrmTa_Bienes::AnchoColumna(int columna) const {
  const int px = Px(ColWidthTwips(columna));
  // The description has no lookup table and keeps its designed width, 51 * 80 = 4080 twips.
  if (Columnas[columna].Tabla.isEmpty()) return px;
  // The widths in twips were measured for another system's fonts: an account code
  // gets room for twenty characters of the font in use, so it is never cut.
  const int margen = 2 * (FgBienes->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FgBienes) + 1);
  return std::max(px, FgBienes->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0'))) + margen);
}

void FrmTa_Bienes::MostrarTodasLasColumnas() {
  // Room for the vertical scroll bar is counted even while it is hidden, so its appearance covers
  // no column.
  int ancho = Px(ColWidthTwips(0)) + 2 * FgBienes->frameWidth() +
              FgBienes->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < FgBienes->columnCount(); ++c) ancho += FgBienes->columnWidth(c);
  const int falta = ancho - FgBienes->width();
  // The window only grows; spare width is left as it is.
  if (falta <= 0) return;
  // The window keeps its fixed size, only wider by what the columns need.
  FgBienes->resize(FgBienes->width() + falta, FgBienes->height());
  // width() is still the old window width here, so this has to come before setFixedWidth.
  UtilTav1->resize(std::max(UtilTav1->width(), width() + falta), UtilTav1->height());
  setFixedWidth(width() + falta);
}

void FrmTa_Bienes::Cargar_Datos() {
  try {
    ocultas_.clear();
    Cargar_BienesAsociados();
    // Taken once the lines are filled: this is the list HayCambios compares against.
    cargadas_ = Codigos(Lineas);
  } catch (...) {
    const VbError error = Procedimiento::ErrorActual();
    // This error ends the load without a message.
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
    // This reference holds only until the resize at the end of the pass, which may move the
    // elements.
    LineaBien& linea = Lineas[u];
    linea.CodigoCuenta = cuenta.codigo;
    p.Paso([&] {
      linea.DescripcionCuenta =
          Utilidades::NoNuloTexto(AlmacenContable::DatoCuenta(linea.CodigoCuenta, QStringLiteral("descripcion")));
    });
    linea.CodigoDeprecAcumulada = cuenta.deprecAcumulada;
    linea.CodigoDeprecEjercicio = cuenta.deprecEjercicio;
    // Noted only when at least one of the two is hidden. Depreciacion looks here when the line's
    // cell is empty, so a save does not lose the account.
    if (!cuenta.acumuladaOculta.isEmpty() || !cuenta.ejercicioOculta.isEmpty())
      ocultas_.insert(cuenta.codigo, {cuenta.acumuladaOculta, cuenta.ejercicioOculta});
    MostrarLinea(u);
    Lineas.resize(Lineas.size() + 1);
  }
}

// --- Lines ------------------------------------------------------------------------------------

void FrmTa_Bienes::MostrarLinea(int fila) {
  // Comes before the range check, so the account column can be edited even on a grid row that has
  // no line in the store yet.
  Columnas[1].Editable = true;
  if (fila <= 0 || fila > UltimaLinea()) return;
  if (fila >= Rows()) SetRows(fila + 1);
  const LineaBien& l = Lineas[fila];
  SetTextMatrix(fila, 0, QString::number(fila));
  SetTextMatrix(fila, 1, l.CodigoCuenta);
  SetTextMatrix(fila, 2, l.DescripcionCuenta.trimmed());
  SetTextMatrix(fila, 3, l.CodigoDeprecAcumulada.trimmed());
  SetTextMatrix(fila, 4, l.CodigoDeprecEjercicio.trimmed());
  // The description comes from the account and is not typed.
  for (int c = 0; c < static_cast<int>(Columnas.size()); ++c) Columnas[c].Editable = c != 2;
}

// Empties the line in the store and leaves it in place, so the lines below keep their numbers. The
// grid is not repainted here: Campo_Valida calls MostrarLinea afterwards.
void FrmTa_Bienes::Asiento_BlanqueaLinea(int fila) {
  if (fila < 0 || fila > UltimaLinea()) return;
  Lineas[fila] = LineaBien();
}

// Only grows. `hasta` is a line number, hence one element more. Growing may move the elements, so
// a reference into Lineas must be taken after this call, as Campo_Valida does.
void FrmTa_Bienes::AmpliarLineas(int hasta) {
  if (UltimaLinea() < hasta) Lineas.resize(hasta + 1);
}

// --- Lookup and toolbar ------------------------------------------------------------------------

void FrmTa_Bienes::ConsultaCampo() {
  if (CampoActual < 0) return;
  QLineEdit* caja = BrwTxt[CampoActual];
  // The box's tag names the lookup table of its field; only MA_CUENTAS opens a lookup here.
  const QString tabla = Controles::Tag(caja).trimmed();
  if (tabla.isEmpty() || vbrt::TextoIgual(tabla, QStringLiteral("FECHA"))) return;
  if (!vbrt::TextoIgual(tabla, QStringLiteral("MA_CUENTAS"))) return;
  // The chosen code comes back in this shared variable.
  KTStuffContable::ConsultarCuentas(KTStuffContable::gCuentaConsultada, false, false);
  // A cancelled lookup chose nothing: the box and the line stay as they were.
  if (KTStuffContable::gCuentaConsultada.trimmed().isEmpty()) return;
  caja->setText(KTStuffContable::gCuentaConsultada);
  // Acts as Enter in the box, so a chosen account takes the same path as a typed one.
  BrwTxt_KeyDown(CampoActual, kEnter, 0);
}

void FrmTa_Bienes::UtilTav1_AccionBarra(const QString& clave) {
  Evento(QStringLiteral("UtilTav1_AccionBarra"), [&] {
    const QString accion = clave.toUpper();
    if (accion == QLatin1String("GRABAR")) {
      if (Grabar()) {
        // Set before close(), which runs closeEvent at once; otherwise the user could be asked
        // about abandoning lines already saved. When Grabar fails, the screen stays open with the
        // lines as typed.
        grabado_ = true;
        close();
      }
    } else if (accion == QLatin1String("CONSULTAR")) {
      ConsultaCampo();
    } else if (accion == QLatin1String("CERRAR")) {
      // Here grabado_ is still false, so closeEvent asks first if there are changes.
      close();
    }
  });
}
