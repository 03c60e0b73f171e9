// The calculation-sheet screen's construction: its controls, their layout and the
// column widths, and the load that runs when it is built.
#include "assets/FrmCalculo_Bienes.h"
#include "assets/FrmCalculo_BienesInterno.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Listados.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

using namespace CalculoBienes;

namespace {

// Makes a label placed in twips like the other controls; the parent owns it, so callers may drop
// the pointer. An empty name leaves objectName unset, as for fixed captions that no code looks up.
QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, int x, int y, int ancho,
                 int alto = kAltoCaja) {
  auto* l = new QLabel(texto, padre);
  if (!nombre.isEmpty()) l->setObjectName(nombre);
  EnTwips::Ubicar(l, x, y, ancho, alto);
  return l;
}

}  // namespace

// Widths in twips by column number. Columns 0 to 11 carry titles and add up to 9645; those after
// them have width 0, so they take no room and hold data the user does not see. The array is built
// once and the reference stays valid.
const std::array<int, PlanillaCalculo::Columnas>& FrmCalculo_Bienes::AnchosColumnas() {
  static const std::array<int, PlanillaCalculo::Columnas> anchos = {
      675, 960, 840, 705, 960, 615, 900, 830, 400, 960, 900, 900, 0, 0, 0, 0, 0, 0};
  return anchos;
}

// Builds the controls first and only then runs the load, because the load's steps write to boxes,
// labels, grid and toolbar without testing that they exist. A new control that Inicializa or
// Form_Resize touches must be created before those calls.
FrmCalculo_Bienes::FrmCalculo_Bienes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCalculo_Bienes"));
  // The window may grow, the grid with it: a sheet of many years or large amounts
  // is read whole.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setWindowTitle(QStringLiteral("Planilla Cálculos: Ajustes y Depreciaciones"));
  // The minimum is the design size, so the window can grow but not shrink below the layout laid
  // down in twips here.
  setMinimumSize(Px(kAncho), Px(kAlto));
  resize(Px(kAncho), Px(kAlto));

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  EnTwips::Ubicar(UtilTav1, 0, 0, kAncho, kAltoBarra);
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) { UtilTav1_AccionBarra(clave); });

  ConstruirParametros();
  ConstruirCabecera();
  ConstruirDetalle();
  // Called by hand because Qt holds back the resize event of a window not yet shown. It gives
  // FrmDetalle and the grid their sizes, which ConstruirDetalle leaves unset, and so it must
  // follow all three builders.
  Form_Resize();

  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([this] { KTStuffContable::PrepararFormulario(this); });
  p.Paso([this] { Utilidades::CentrarFormulario(this, false); });
  p.Paso([] { KTStuffContable::IniContable(); });
  // The listing reads through the program's one connection.
  p.Paso([] { Listados::SetConexionActiva(&gDB().gCnn); });
  // Last of the load's steps: Inicializa asks the accounting configuration for NOMBRE to find its
  // section of the settings file, so the configuration has to be read before it.
  p.Paso([this] { Inicializa(); });
  // The toolbar's keys whatever control holds the focus: after a generation the focus
  // stays on a header button, and F5 still saves.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

// Defined here, where Lbc_Asiento is a complete type, since the unique_ptr member must be able to
// delete it. The listings' connection is cleared only while it is still the one this screen set; a
// different one set since then is left alone.
FrmCalculo_Bienes::~FrmCalculo_Bienes() {
  if (Listados::ConexionActiva() == &gDB().gCnn) Listados::SetConexionActiva(nullptr);
}

void FrmCalculo_Bienes::ConstruirParametros() {
  FrmParam = new QGroupBox(this);
  FrmParam->setObjectName(QStringLiteral("FrmParam"));
  EnTwips::Ubicar(FrmParam, 60, kAltoBarra, kAncho - 120, kAltoParam);

  // The count must match the rows of the table below: the loop takes row i for box i, and a box
  // without a row would read past the table's end.
  txtFields = Controles::CrearArreglo(FrmParam, QStringLiteral("txtFields"), 11);
  struct Caja {
    const char* campo;
    int largo;
    const char* tag;
    bool activa;
    int x, y, ancho;
  };
  // Row order is the box number, used directly below (1, 3, 6, 7, 8) and in the object names, so a
  // new row in the middle shifts them all. Other code finds a box by its DataField, ignoring case.
  // NUMERO holds 8 characters, the width to which the posting pads voucher numbers: 123 becomes
  // 00000123.
  const Caja cajas[] = {
      {"CuentaDesde", 15, "MA_CUENTAS", true, 1140, 200, 1500},
      // An Id box holds the widest Id the generation takes ("9999999") whole.
      {"IdDesde", 15, "", true, 2800, 200, 1000},
      {"CuentaHasta", 15, "MA_CUENTAS", true, 4920, 200, 1500},
      {"IdHasta", 15, "MA_CUENTAS", true, 6580, 200, 1000},
      {"CuentaREI", 15, "MA_CUENTAS", true, 1140, 560, 1500},
      {"tc", 4, "TA_COMPROBANTES", true, 6820, 560, 600},
      {"SUCURSAL", 4, "", true, 560, 920, 600},
      {"NUMERO", 8, "", true, 1200, 920, 1000},
      {"LETRA", 1, "", true, 2240, 920, 300},
      {"Cant_Meses", 4, "", false, 7040, 920, 450},
      {"FECHA", 10, "FECHA", false, 8180, 920, 1200},
  };
  for (int i = 0; i < txtFields.size(); ++i) {
    QLineEdit* caja = txtFields[i];
    const Caja& c = cajas[i];
    Controles::SetDataField(caja, QString::fromLatin1(c.campo));
    Controles::SetTag(caja, QString::fromLatin1(c.tag));
    caja->setMaxLength(c.largo);
    caja->setEnabled(c.activa);
    EnTwips::Ubicar(caja, c.x, c.y, c.ancho, kAltoCaja);
    // The screen's eventFilter sees each box's events before the box itself does.
    caja->installEventFilter(this);
  }
  txtFields[6]->setToolTip(QStringLiteral("Sucursal"));
  txtFields[7]->setToolTip(QStringLiteral("Número"));
  txtFields[8]->setToolTip(QStringLiteral("Letra"));
  // Boxes whose label alone does not tell them apart: a refusal names them in full.
  Rechazo::SetRotulo(txtFields[1], QStringLiteral("Cuenta Desde / Id"));
  Rechazo::SetRotulo(txtFields[3], QStringLiteral("Cuenta Hasta / Id"));
  // Built from the tooltips, which must therefore be set first; box 6 becomes "Nro: Sucursal".
  for (int i : {6, 7, 8}) Rechazo::SetRotulo(txtFields[i], QStringLiteral("Nro: ") + txtFields[i]->toolTip());
  int orden = 0;
  Controles::OrdenTabulacion(txtFields, orden);

  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta Desde"), 120, 200, 1000);
  Etiqueta(FrmParam, QString(), QStringLiteral("/"), 2680, 200, 100);
  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta Hasta"), 3900, 200, 1000);
  Etiqueta(FrmParam, QString(), QStringLiteral("/"), 6460, 200, 100);
  Etiqueta(FrmParam, QString(), QStringLiteral("Cuenta R.E.I."), 120, 560, 1000);
  // Kept in a member, as lbldescTC is, because its text changes while the screen runs; the fixed
  // captions around it need no pointer.
  LblDescCta = Etiqueta(FrmParam, QStringLiteral("LblDescCta"), QString(), 2700, 560, 3500);
  Etiqueta(FrmParam, QString(), QStringLiteral("T. C.:"), 6300, 560, 500);
  lbldescTC = Etiqueta(FrmParam, QStringLiteral("lbldescTC"), QString(), 7480, 560, 2600);
  Etiqueta(FrmParam, QString(), QStringLiteral("Nro:"), 120, 920, 420)->setToolTip(QStringLiteral("Sucursal"));
  Etiqueta(FrmParam, QString(), QStringLiteral("Período de Cálculo:"), 2640, 920, 1400);
  Etiqueta(FrmParam, QString(), QStringLiteral("Fecha:"), 7600, 920, 560);
  const char* opciones[] = {"Anual", "Trimestral", "Mensual"};
  const int xs[] = {4060, 4900, 6040};
  const int anchos[] = {820, 1120, 980};
  // The three share FrmParam as parent, so Qt lets only one be checked at a time. They start
  // disabled: the user cannot pick a period at this point.
  for (int i = 0; i < 3; ++i) {
    OptPeriodo[i] = new QRadioButton(QString::fromLatin1(opciones[i]), FrmParam);
    OptPeriodo[i]->setObjectName(QStringLiteral("OptPeriodo_%1").arg(i));
    OptPeriodo[i]->setEnabled(false);
    EnTwips::Ubicar(OptPeriodo[i], xs[i], 920, anchos[i], kAltoCaja);
  }
  OptPeriodo[0]->setChecked(true);
}

// The positions of the second row are only a start: AcomodarCabecera later moves it sideways,
// keeping the heights and tops given here and taking the widths of lblPlanilla and the buttons as
// minimums. The first row stays where it is put.
void FrmCalculo_Bienes::ConstruirCabecera() {
  FrmCab = new QGroupBox(this);
  FrmCab->setObjectName(QStringLiteral("FrmCab"));
  EnTwips::Ubicar(FrmCab, 60, kAltoBarra + kAltoParam, kAncho - 120, kAltoCab);
  // The first row ends above the second one's labels and the page buttons, which
  // stand a little higher than the labels beside them.
  constexpr int kFila1 = 90;
  Etiqueta(FrmCab, QString(), QStringLiteral("Cta. Bien de Uso"), 120, kFila1, 1260);
  lblCta_Identificacion = Etiqueta(FrmCab, QStringLiteral("lblCta_Identificacion"), QString(), 1400, kFila1, 1400);
  Etiqueta(FrmCab, QString(), QStringLiteral("Cod. Int."), 2880, kFila1, 720);
  lblCodigo = Etiqueta(FrmCab, QStringLiteral("lblCodigo"), QString(), 3620, kFila1, 800);
  Etiqueta(FrmCab, QString(), QStringLiteral("Id M."), 4480, kFila1, 460);
  lblID = Etiqueta(FrmCab, QStringLiteral("lblID"), QString(), 4960, kFila1, 500);
  lblDepreciacionAcumulada = Etiqueta(FrmCab, QStringLiteral("lblDepreciacionAcumulada"), QString(), 5520, kFila1, 1500);
  lblDepreciacion = Etiqueta(FrmCab, QStringLiteral("lblDepreciacion"), QString(), 7080, kFila1, 1500);
  lblDadoDeBaja = Etiqueta(FrmCab, QStringLiteral("lblDadoDeBaja"), QString(), 120, 420, 1800);
  lblDescripcion = Etiqueta(FrmCab, QStringLiteral("lblDescripcion"), QString(), 1960, 420, 2900);
  lblPlanilla = Etiqueta(FrmCab, QStringLiteral("lblPlanilla"), QString(), 4900, 420, 1650);
  lblPagina = Etiqueta(FrmCab, QStringLiteral("lblPagina"), QString(), 5040, 420, 400);
  // It lies over lblPlanilla's place and serves as storage: the page buttons read the current
  // sheet number back from its text, so whatever shows a sheet must keep it up to date.
  lblPagina->hide();
  CmdAnterior = new QPushButton(QStringLiteral("<< &Anterior"), FrmCab);
  CmdAnterior->setObjectName(QStringLiteral("CmdAnterior"));
  EnTwips::Ubicar(CmdAnterior, 6600, 390, 1500, 300);
  CmdSiguiente = new QPushButton(QStringLiteral("&Siguiente >>"), FrmCab);
  CmdSiguiente->setObjectName(QStringLiteral("CmdSiguiente"));
  EnTwips::Ubicar(CmdSiguiente, 8160, 390, 1500, 300);
  connect(CmdAnterior, &QPushButton::clicked, this, [this] {
    Procedimiento(QStringLiteral("CmdAnterior_Click")).Paso([this] { CmdAnterior_Click(); });
  });
  connect(CmdSiguiente, &QPushButton::clicked, this, [this] {
    Procedimiento(QStringLiteral("CmdSiguiente_Click")).Paso([this] { CmdSiguiente_Click(); });
  });
}

// Titles and grid both start at 60 twips and the titles advance by the column widths, which is
// what lines them up. Only positions are set for the frame and the grid.
void FrmCalculo_Bienes::ConstruirDetalle() {
  FrmDetalle = new QGroupBox(this);
  FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
  FrmDetalle->move(Px(60), Px(kAltoBarra + kAltoParam + kAltoCab));

  const auto& anchos = AnchosColumnas();
  int x = 60;
  // Spans columns 9 to 11 (960 + 900 + 900 = 2760 twips). Its left edge is not known yet, so it is
  // created at 0 and moved when the loop reaches column 9, at 60 + 6885 = 6945.
  auto* grupo = Etiqueta(FrmDetalle, QStringLiteral("lblDepreciaciones"), QStringLiteral("Depreciaciones"), 0, 100,
                         anchos[9] + anchos[10] + anchos[11], 200);
  for (int c = 0; c < static_cast<int>(lblTitulo.size()); ++c) {
    if (c == 9) grupo->move(Px(x), Px(100));
    // Both kinds of title end at the same height, just above the grid: 320 + 320 and 120 + 520 are
    // both 640.
    const bool bajo = c >= 9;  // under the group title
    QLabel* l = Etiqueta(FrmDetalle, QStringLiteral("lblTitulo_%1").arg(c), QString::fromUtf8(kTitulos[c].texto), x,
                         bajo ? 320 : 120, anchos[c], bajo ? 320 : 520);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    if (kTitulos[c].ayuda) l->setToolTip(QString::fromUtf8(kTitulos[c].ayuda));
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    l->setFont(f);
    lblTitulo[c] = l;
    // The sum is kept in twips, so rounding to pixels does not build up from one title to the
    // next.
    x += anchos[c];
  }
  grupo->setAlignment(Qt::AlignCenter);

  MSFlexGrid1 = new QTableWidget(FrmDetalle);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->move(Px(60), Px(kArribaGrilla));
  // Qt's own cell editor stays shut; typing goes through TxtEdit, so a cell changes only by the
  // screen's own code.
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  MSFlexGrid1->horizontalHeader()->hide();
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 4);
  MSFlexGrid1->installEventFilter(this);
  // The signal comes after the move, so the cell being left is the previous one, not the current
  // one. Nothing is left when the program itself moves the cell (moviendo_) or when there was no
  // cell before, which Qt reports as -1.
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int filaAnterior, int colAnterior) {
    if (moviendo_ || filaAnterior < 0 || colAnterior < 0) return;
    Procedimiento(QStringLiteral("MSFlexGrid1_LeaveCell")).Paso([&] { MSFlexGrid1_LeaveCell(filaAnterior, colAnterior); });
  });

  // A sibling of the grid created after it, so it stacks above the grid and can cover the cell
  // being edited. It has no frame and stays hidden until needed.
  TxtEdit = new QLineEdit(FrmDetalle);
  TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
  TxtEdit->setFrame(false);
  TxtEdit->setContextMenuPolicy(Qt::PreventContextMenu);
  TxtEdit->hide();
  TxtEdit->installEventFilter(this);
  SeleccionAlEnfocar::EditorDeGrilla(TxtEdit, MSFlexGrid1);
}

// Works from the right edge inwards: buttons and sheet position first, then the notice at the
// left, and the name gets what remains between them. Form_Resize calls it without `ensanchar`, so
// the resize made here cannot set off another widening.
void FrmCalculo_Bienes::AcomodarCabecera(bool ensanchar) {
  // The sheet marks an asset in service with the notice "." (no notice): a lone dot
  // would stand there, so the label shows only a write-off.
  const QString aviso = vbrt::Trim(lblDadoDeBaja->text());
  const bool baja = !aviso.isEmpty() && aviso != QStringLiteral(".");
  lblDadoDeBaja->setVisible(baja);
  const int hueco = Px(60);
  const int izquierda = Px(120);
  const int avisoAncho = baja ? AjusteTexto::AnchoNecesario(lblDadoDeBaja) : 0;
  // The full name is read from the tooltip because the label's text may already be cut; whoever
  // shows an asset must set the tip, or the name comes out blank.
  const QString nombre = lblDescripcion->toolTip();
  const int nombreAncho = nombre.isEmpty() ? 0 : lblDescripcion->fontMetrics().horizontalAdvance(nombre) + 1;
  QWidget* const derecha[] = {CmdSiguiente, CmdAnterior, lblPlanilla};
  int bloque = 0;
  for (QWidget* w : derecha) bloque += std::max(w->width(), AjusteTexto::AnchoNecesario(w)) + hueco;
  if (ensanchar) {
    // Pixels missing for the whole name. With margins of 8, gaps of 4, no notice, a name of 300, a
    // block of 330 and a frame of 600: 8 + 300 + 4 + 330 + 8 - 600 = 50. Zero or less means it
    // already fits.
    const int falta = izquierda + (baja ? avisoAncho + hueco : 0) + nombreAncho + hueco + bloque + izquierda -
                      FrmCab->width();
    // The cap leaves room for the window's own borders, which the screen width includes but
    // width() does not.
    int tope = width() + falta;
    if (const QScreen* pantalla = screen())
      tope = std::min(tope, pantalla->availableGeometry().width() - (frameGeometry().width() - width()));
    // The resize lays the row out again through Form_Resize.
    if (falta > 0 && tope > width()) resize(tope, height());
  }
  // Read again after the possible widening. When the loop ends, x is the right limit for the name,
  // one gap short of lblPlanilla.
  int x = FrmCab->width() - izquierda;
  for (QWidget* w : derecha) {
    // The present width is the floor, so a control widened for a long text keeps that width on
    // later sheets.
    const int ancho = std::max(w->width(), AjusteTexto::AnchoNecesario(w));
    x -= ancho;
    w->setGeometry(x, w->y(), ancho, w->height());
    x -= hueco;
  }
  const int y = lblDescripcion->y(), alto = lblDescripcion->height();
  lblDadoDeBaja->setGeometry(izquierda, y, avisoAncho, alto);
  const int desde = baja ? izquierda + avisoAncho + hueco : izquierda;
  // Never negative, even when the notice and the right-hand block meet; the name then gets no
  // room.
  const int sitio = std::max(0, x - desde);
  lblDescripcion->setGeometry(desde, y, sitio, alto);
  // Only a window held narrow by its screen cuts the name; its tip keeps it whole.
  lblDescripcion->setText(nombreAncho <= sitio ? nombre
                                               : lblDescripcion->fontMetrics().elidedText(nombre, Qt::ElideRight, sitio - 1));
}
