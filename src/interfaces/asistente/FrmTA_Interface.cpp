// The import-mask wizard: controls, load, resets, toolbar, pages, lookups and keys.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/ui/EventoPantalla.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kEnter = 13;

// The load and the reset pass over a statement that fails with error 5 without a word.
int SinError5(const VbError& error, const QString& rutina) {
  if (error.Number() == 5) return vb::Ignore;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}


QLabel* Rotulo(const QString& texto, QWidget* padre, const QString& nombre = QString()) {
  auto* l = new QLabel(texto, padre);
  if (!nombre.isEmpty()) l->setObjectName(nombre);
  return l;
}

QLabel* Negrita(const QString& texto, QWidget* padre, const QString& nombre = QString()) {
  QLabel* l = Rotulo(texto, padre, nombre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A box wide enough for `caracteres` average characters of its font.
void Ancho(QWidget* w, int caracteres) {
  w->setMinimumWidth(w->fontMetrics().averageCharWidth() * caracteres + 12);
}

// The page's title on the left and its number, in bold, on the right.
QHBoxLayout* Titulo(const QString& titulo, int numero, QWidget* pagina) {
  auto* fila = new QHBoxLayout;
  if (!titulo.isEmpty()) fila->addWidget(Negrita(titulo, pagina));
  fila->addStretch();
  fila->addWidget(Negrita(QString::number(numero), pagina, QStringLiteral("lblNumeroPagina_%1").arg(numero)));
  return fila;
}

QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  b->setAutoDefault(false);
  return b;
}

// The page controls of a grid: back, label, forward.
QHBoxLayout* Paginador(GrillaPaginada& g, QPushButton* ret, QLabel* lbl, QPushButton* av) {
  g.CmdRetPag = ret;
  g.CmdAvPag = av;
  // The grid's own keys, where the mouse user sees the buttons.
  av->setToolTip(QStringLiteral("Página siguiente (Av Pág)"));
  ret->setToolTip(QStringLiteral("Página anterior (Re Pág)"));
  g.LblPagina = lbl;
  auto* fila = new QHBoxLayout;
  fila->addWidget(ret);
  fila->addStretch();
  fila->addWidget(lbl);
  fila->addStretch();
  fila->addWidget(av);
  QObject::connect(ret, &QPushButton::clicked, ret, [&g] { g.RetPag(); });
  QObject::connect(av, &QPushButton::clicked, av, [&g] { g.AvPag(); });
  return fila;
}

// The boxes of a grid under their headings, row by row.
void ArmarGrilla(QGridLayout* grid, Controles::ControlArray& cajas, const QStringList& titulos,
                 const QStringList& campos, const QList<int>& anchos, int filas, QWidget* padre, const QString& arreglo,
                 QList<QLabel*>* encabezados = nullptr) {
  const int n = static_cast<int>(titulos.size());
  for (int c = 0; c < n; ++c) {
    QLabel* l = Rotulo(titulos[c], padre);
    grid->addWidget(l, 0, c);
    grid->setColumnStretch(c, anchos[c]);
    if (encabezados) encabezados->append(l);
  }
  cajas = Controles::CrearArreglo(padre, arreglo, filas * n);
  for (int r = 0; r < filas; ++r)
    for (int c = 0; c < n; ++c) {
      QLineEdit* caja = cajas[r * n + c];
      Controles::SetDataField(caja, campos[c]);
      Rechazo::SetRotulo(caja, QStringLiteral("%1 %2").arg(titulos[c]).arg(r + 1));
      Ancho(caja, anchos[c]);
      caja->setContextMenuPolicy(Qt::PreventContextMenu);
      grid->addWidget(caja, r + 1, c);
    }
}

}  // namespace

FrmTA_Interface::FrmTA_Interface(QWidget* parent)
    : PantallaEdicion(parent),
      Estructura({{"NOMBRE", 100}, {"TIPO", 20}, {"LONGITUD", 4}, {"FORMATO", 20}}, 6, 600, 4),
      EquivTC({{"codigo_leido", 100}, {"equivalencia", 4}}, 5, 600, 2),
      EquivCta({{"codigo_leido", 100}, {"equivalencia", 15}}, 5, 600, 2),
      Condiciones({{"VALOR_CAMPO", 100},
                   {"ASIGNADO_A_CUENTA", 15},
                   {"AL_DEBE_O_HABER", 1},
                   {"CAMPO_ORIGEN", 100},
                   {"OPERADOR", 10},
                   {"VALOR_CAMPO_ORIGEN", 100}},
                  8, 600, 6) {
  setObjectName(QStringLiteral("FrmTA_Interface"));
  CrearControles();
  Form_Load();
}

FrmTA_Interface::~FrmTA_Interface() = default;

// --- Controls ------------------------------------------------------------------------------

void FrmTA_Interface::CrearControles() {
  setWindowTitle(QStringLiteral("Interface de Subdiarios"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 6);

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  // What escapes an action (a listing or a lookup that fails) is reported under the
  // action's name, and the screen stays as it was.
  connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& clave) {
    Evento(QStringLiteral("UtilTav1_AccionBarra"), [&] { UtilTav1_AccionBarra(clave); });
  });
  principal->addWidget(UtilTav1);

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // The boxes are filled before their page is first shown; the pages are built first.
  SSTab1->addTab(CrearPagina1(), QStringLiteral("1"));
  SSTab1->addTab(CrearPagina2(), QStringLiteral("2"));
  SSTab1->addTab(CrearPagina3(), QStringLiteral("3"));
  SSTab1->addTab(CrearPagina4(), QStringLiteral("4"));
  SSTab1->addTab(CrearPagina5(), QStringLiteral("5"));
  auto* medio = new QHBoxLayout;
  medio->setContentsMargins(6, 0, 6, 0);
  medio->addWidget(SSTab1);
  principal->addLayout(medio, 1);
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });

  auto* abajo = new QHBoxLayout;
  abajo->setContentsMargins(6, 0, 6, 0);
  CmdAnterior = Boton(QStringLiteral("<< Anterior   "), QStringLiteral("CmdAnterior"), this);
  CmdSiguiente = Boton(QStringLiteral("  Siguiente >>"), QStringLiteral("CmdSiguiente"), this);
  CmdTerminar = Boton(QStringLiteral("Terminar"), QStringLiteral("CmdTerminar"), this);
  CmdAnterior->setEnabled(false);
  CmdTerminar->setEnabled(false);
  abajo->addStretch();
  abajo->addWidget(CmdAnterior);
  abajo->addWidget(CmdSiguiente);
  abajo->addWidget(CmdTerminar);
  principal->addLayout(abajo);
  connect(CmdAnterior, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdAnterior_Click"), [this] { CmdAnterior_Click(); }); });
  connect(CmdSiguiente, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdSiguiente_Click"), [this] { CmdSiguiente_Click(); }); });
  connect(CmdTerminar, &QPushButton::clicked, this,
          [this] { Evento(QStringLiteral("CmdTerminar_Click"), [this] { CmdTerminar_Click(); }); });

  // Tab order: header boxes, then the grids, as the arrays are numbered.
  int contador = 0;
  for (Controles::ControlArray* a : {&txtFields, &brwtxt, &EquivTxt, &EquivTxtCta, &brwtxtCond}) {
    Controles::OrdenTabulacion(*a, contador);
    // Past the array's last number: a shared number would put the next array's first
    // box before this one's last, and Enter would leave the grid a box early.
    contador += static_cast<int>(a->size());
  }

  Estructura.Cajas = brwtxt;
  EquivTC.Cajas = EquivTxt;
  EquivCta.Cajas = EquivTxtCta;
  Condiciones.Cajas = brwtxtCond;
  Estructura.Mostrar = [this](GrillaPaginada& g, int fila, int b) { MostrarFilaEstructura(g, fila, b); };
  auto equivalencia = [](GrillaPaginada& g, int fila, int b) { g.Cajas[b + 1]->setEnabled(!g.Buffer.Vacio(fila, 0)); };
  EquivTC.Mostrar = equivalencia;
  EquivCta.Mostrar = equivalencia;
  for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta})
    for (int b = 0; b < g->Cajas.size(); b += g->CajasPorFila)
      connect(g->Cajas[b], &QLineEdit::textEdited, this,
              [this, g, b](const QString& texto) { ClaveEscrita(*g, b, texto); });
  OrdenarTabulacion();

  // The screen sees every key before its controls (the toolbar's shortcuts).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The function keys whatever has the focus, a list's drop-down or a control made
  // later included; Enter presses a focused button; a filled box is taken whole.
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
  SeleccionAlEnfocar::Instalar(this);
}

QWidget* FrmTA_Interface::CrearPagina1() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_0"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Definición de Interface"), 1, pagina));

  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 23);
  v->addWidget(CrearEncabezado(pagina));
  v->addWidget(CrearTipoDatos(pagina));
  v->addStretch();
  return pagina;
}

QFrame* FrmTA_Interface::CrearEncabezado(QWidget* pagina) {
  FrmEncabezado = new QFrame(pagina);
  FrmEncabezado->setObjectName(QStringLiteral("FrmEncabezado"));
  FrmEncabezado->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(FrmEncabezado);
  const QString rotulos[] = {QStringLiteral("Nombre:"), QStringLiteral("Actualiza Subdiario :"),
                             QStringLiteral("Nombre de Archivo Origen:")};
  const QString campos[] = {QStringLiteral("nombre"), QStringLiteral("subdiario"), QStringLiteral("Nombre_Archivo")};
  const QString tags[] = {QStringLiteral("MA_INTERFACES"), QStringLiteral("MA_SUBDIARIOS"), QString()};
  const int anchos[] = {30, 6, 50};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* caja = txtFields[i];
    caja->setParent(FrmEncabezado);
    Controles::SetDataField(caja, campos[i]);
    Controles::SetTag(caja, tags[i]);
    Ancho(caja, anchos[i]);
    QLabel* l = Rotulo(rotulos[i], FrmEncabezado);
    l->setBuddy(caja);
    Rechazo::SetRotulo(caja, rotulos[i]);
    g->addWidget(l, i, 0);
    g->addWidget(caja, i, 1, 1, i == 1 ? 1 : 2, Qt::AlignLeft);
  }
  lblDescSubdiario = Rotulo(QStringLiteral("..."), FrmEncabezado, QStringLiteral("lblDescSubdiario"));
  g->addWidget(lblDescSubdiario, 1, 2);
  g->setColumnStretch(2, 1);
  return FrmEncabezado;
}

QGroupBox* FrmTA_Interface::CrearTipoDatos(QWidget* pagina) {
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de datos Originales"), pagina);
  tipo->setObjectName(QStringLiteral("FrmTipoDatos"));
  auto* gt = new QHBoxLayout(tipo);
  auto* clases = new QVBoxLayout;
  gt->addLayout(clases);
  OptTipoDatos[0] = new QRadioButton(QStringLiteral("&Delimitado :"), tipo);
  OptTipoDatos[1] = new QRadioButton(QStringLiteral("De &Ancho fijo"), tipo);
  const QString tagsTipo[] = {QStringLiteral("D"), QStringLiteral("F")};
  for (int i = 0; i < 2; ++i) {
    OptTipoDatos[i]->setObjectName(QStringLiteral("OptTipoDatos_%1").arg(i));
    Controles::SetTag(OptTipoDatos[i], tagsTipo[i]);
    clases->addWidget(OptTipoDatos[i]);
    connect(OptTipoDatos[i], &QRadioButton::clicked, this, [this, i] { OptTipoDatos_Click(i); });
  }
  // The caption grows to "&Delimitado por:" once chosen: room for it from the start.
  OptTipoDatos[0]->setMinimumWidth(OptTipoDatos[0]->sizeHint().width() +
                                   OptTipoDatos[0]->fontMetrics().horizontalAdvance(QStringLiteral(" por")));
  OptTipoDatos[1]->setChecked(true);
  clases->addStretch();
  gt->addWidget(CrearSeparadores(tipo));
  CrearCalificador(tipo, gt);
  gt->addStretch();
  return tipo;
}

QWidget* FrmTA_Interface::CrearSeparadores(QWidget* tipo) {
  FrmSeparadores = new QWidget(tipo);
  FrmSeparadores->setObjectName(QStringLiteral("FrmSeparadores"));
  auto* gs = new QGridLayout(FrmSeparadores);
  gs->setContentsMargins(0, 0, 0, 0);
  const QString seps[] = {QStringLiteral("Tabuladores"), QStringLiteral("Punto y coma (;)"), QStringLiteral("Coma (,)")};
  const QString tagsSep[] = {QStringLiteral("9"), QStringLiteral("59"), QStringLiteral("44")};
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i] = new QRadioButton(seps[i], FrmSeparadores);
    OptSeparadores[i]->setObjectName(QStringLiteral("OptSeparadores_%1").arg(i));
    // The three can all be clear (while "Otro" is ticked): the screen keeps them apart.
    OptSeparadores[i]->setAutoExclusive(false);
    Controles::SetTag(OptSeparadores[i], tagsSep[i]);
    gs->addWidget(OptSeparadores[i], i, 0);
    connect(OptSeparadores[i], &QRadioButton::clicked, this, [this, i] { OptSeparadores_Click(i); });
  }
  OptSeparadores[0]->setChecked(true);
  ChkOtroSeparador = new QCheckBox(QStringLiteral("Otro"), FrmSeparadores);
  ChkOtroSeparador->setObjectName(QStringLiteral("ChkOtroSeparador"));
  connect(ChkOtroSeparador, &QCheckBox::clicked, this, [this] { ChkOtroSeparador_Click(); });
  auto* filaOtro = new QHBoxLayout;
  filaOtro->addWidget(ChkOtroSeparador);
  QLineEdit* otro = txtFields[3];
  otro->setParent(FrmSeparadores);
  Controles::SetDataField(otro, QStringLiteral("SEPARADOR"));
  Rechazo::SetRotulo(otro, QStringLiteral("Otro"));
  Ancho(otro, 4);
  otro->setEnabled(false);
  otro->setMaximumWidth(otro->minimumWidth());
  filaOtro->addWidget(otro);
  filaOtro->addStretch();
  gs->addLayout(filaOtro, 3, 0);
  gs->setRowStretch(4, 1);
  FrmSeparadores->hide();
  return FrmSeparadores;
}

void FrmTA_Interface::CrearCalificador(QWidget* tipo, QHBoxLayout* gt) {
  auto* calif = Rotulo(QStringLiteral("Calificador de Texto"), tipo);
  CmbCalificador = new QComboBox(tipo);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  CmbCalificador->setEditable(true);
  CmbCalificador->addItems({QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("     ")});
  CmbCalificador->setCurrentIndex(0);
  Controles::SetDataField(CmbCalificador, QStringLiteral("Calificador"));
  Rechazo::SetRotulo(CmbCalificador, calif->text());
  Ancho(CmbCalificador, 8);
  calif->setBuddy(CmbCalificador);
  auto* columnaCalif = new QVBoxLayout;
  columnaCalif->addWidget(calif);
  columnaCalif->addWidget(CmbCalificador);
  columnaCalif->addStretch();
  gt->addSpacing(calif->fontMetrics().averageCharWidth() * 4);
  gt->addLayout(columnaCalif);
}

QWidget* FrmTA_Interface::CrearPagina2() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_1"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Definición de la estructura del Archivo de Origen"), 2, pagina));
  FrmEstructura = new QFrame(pagina);
  FrmEstructura->setObjectName(QStringLiteral("FrmEstructura"));
  FrmEstructura->setFrameShape(QFrame::StyledPanel);
  gridEstructura_ = new QGridLayout(FrmEstructura);
  QList<QLabel*> titulos;
  ArmarGrilla(gridEstructura_, brwtxt,
              {QStringLiteral("Nombre del Campo"), QStringLiteral("Tipo"), QStringLiteral("Longitud"),
               QStringLiteral("Formato")},
              {QStringLiteral("NOMBRE"), QStringLiteral("TIPO"), QStringLiteral("lONGITUD"), QStringLiteral("FORMATO")},
              {30, 12, 6, 16}, 6, FrmEstructura, QStringLiteral("brwtxt"), &titulos);
  lblLongitud = titulos[2];
  lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
  for (int r = 0; r < 6; ++r) {
    brwtxt[4 * r]->setMaxLength(100);
    brwtxt[4 * r + 1]->setMaxLength(10);
    brwtxt[4 * r + 1]->setReadOnly(true);
    brwtxt[4 * r + 2]->setMaxLength(8);
    brwtxt[4 * r + 2]->setAlignment(Qt::AlignRight);
  }
  v->addWidget(FrmEstructura);

  CmbTipoDato = new QComboBox(FrmEstructura);
  CmbTipoDato->setObjectName(QStringLiteral("CmbTipoDato"));
  CmbTipoDato->addItems({QStringLiteral("Texto"), QStringLiteral("Fecha"), QStringLiteral("Numérico")});
  CmbTipoDato->hide();
  CmbFormato = new QComboBox(FrmEstructura);
  CmbFormato->setObjectName(QStringLiteral("CmbFormato"));
  CmbFormato->hide();
  for (QComboBox* lista : {CmbTipoDato, CmbFormato}) {
    connect(lista, &QComboBox::activated, this, [this, lista] {
      lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
    connect(lista, &QComboBox::currentIndexChanged, this, [this, lista] {
      if (!colocandoLista_) lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
  }

  v->addLayout(Paginador(Estructura, Boton(QStringLiteral("Rt. Página"), QStringLiteral("CmdRetPag"), pagina),
                         lblPagina = Rotulo(QStringLiteral("Página: 1"), pagina, QStringLiteral("lblPagina")),
                         Boton(QStringLiteral("Av Página"), QStringLiteral("CmdAvPag"), pagina)));
  v->addStretch();
  return pagina;
}

QWidget* FrmTA_Interface::CrearPagina3() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_2"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Datos Básicos Sistema Destino"), 3, pagina));
  FrmDatosBasicos = new QFrame(pagina);
  FrmDatosBasicos->setObjectName(QStringLiteral("FrmDatosBasicos"));
  FrmDatosBasicos->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(FrmDatosBasicos);
  auto* g = new QGridLayout;
  h->addLayout(g, 3);
  CrearCajasBasicas(g);
  auto* iva = new QGridLayout;
  h->addLayout(iva, 2);
  CrearCajasIva(iva);

  CmbFields = new QComboBox(FrmDatosBasicos);
  CmbFields->setObjectName(QStringLiteral("CmbFields"));
  CmbFields->hide();
  connect(CmbFields, &QComboBox::activated, this, [this] { CmbFields_Click(); });
  connect(CmbFields, &QComboBox::currentIndexChanged, this, [this] {
    if (!colocandoLista_) CmbFields_Click();
  });
  v->addWidget(FrmDatosBasicos);
  v->addStretch();
  return pagina;
}

void FrmTA_Interface::CrearCajasBasicas(QGridLayout* g) {
  auto caja = [this](int i, const QString& campo, const QString& rotulo) {
    QLineEdit* c = txtFields[i];
    c->setParent(FrmDatosBasicos);
    Controles::SetDataField(c, campo);
    Rechazo::SetRotulo(c, rotulo);
    Ancho(c, 22);
    return c;
  };
  int fila = 0;
  auto simple = [&](int i, const QString& campo, const QString& rotulo) {
    QLabel* l = Rotulo(rotulo, FrmDatosBasicos);
    l->setBuddy(caja(i, campo, rotulo));
    g->addWidget(l, fila, 0);
    g->addWidget(txtFields[i], fila, 1, 1, 5);
    ++fila;
  };
  simple(4, QStringLiteral("FECHA_BASICOS"), QStringLiteral("1.- Fecha"));
  simple(5, QStringLiteral("TC_BASICOS"), QStringLiteral("2.- Tipo de Comprobante"));

  auto* pregunta = Rotulo(QStringLiteral("¿El número de comprobante es un solo campo o varios?"), FrmDatosBasicos);
  chkNroComprobante = new QCheckBox(QStringLiteral("Uno"), FrmDatosBasicos);
  chkNroComprobante->setObjectName(QStringLiteral("chkNroComprobante"));
  chkNroComprobante->setMinimumWidth(chkNroComprobante->sizeHint().width() +
                                     chkNroComprobante->fontMetrics().horizontalAdvance(QStringLiteral("arios")));
  connect(chkNroComprobante, &QCheckBox::clicked, this, [this] { chkNroComprobante_Click(); });
  g->addWidget(pregunta, fila, 0, 1, 4);
  g->addWidget(chkNroComprobante, fila, 4, 1, 2);
  ++fila;
  // The voucher number: one field with its layout, or branch, number and letter.
  lblTitulo13 = Rotulo(QStringLiteral("Comprobante"), FrmDatosBasicos, QStringLiteral("lblTitulo_13"));
  lblTitulo13->setMinimumWidth(lblTitulo13->fontMetrics().horizontalAdvance(QStringLiteral("Comprobante")) + 4);
  lblTitulo17 = Rotulo(QStringLiteral("Número"), FrmDatosBasicos, QStringLiteral("lblTitulo_17"));
  lblTitulo18 = Rotulo(QStringLiteral("Letra"), FrmDatosBasicos, QStringLiteral("lblTitulo_18"));
  lblTitulo20 = Rotulo(QStringLiteral("Formato"), FrmDatosBasicos, QStringLiteral("lblTitulo_20"));
  g->addWidget(lblTitulo13, fila, 0);
  g->addWidget(caja(12, QStringLiteral("SUCNUMLET_BASICOS"), QStringLiteral("Comprobante")), fila, 1);
  g->addWidget(caja(6, QStringLiteral("SUC_BASICOS"), QStringLiteral("Sucursal")), fila, 1);
  g->addWidget(lblTitulo17, fila, 2);
  g->addWidget(caja(7, QStringLiteral("NUM_BASICOS"), QStringLiteral("Número")), fila, 3);
  g->addWidget(lblTitulo18, fila, 4);
  g->addWidget(lblTitulo20, fila, 4);
  g->addWidget(caja(8, QStringLiteral("LET_BASICOS"), QStringLiteral("Letra")), fila, 5);
  for (int i : {6, 7, 8, 12}) Ancho(txtFields[i], 12);
  CmbFormatoComprobante = new QComboBox(FrmDatosBasicos);
  CmbFormatoComprobante->setObjectName(QStringLiteral("CmbFormatoComprobante"));
  Controles::SetDataField(CmbFormatoComprobante, QStringLiteral("FORMATO_SUC_NUM_LET"));
  g->addWidget(CmbFormatoComprobante, fila, 5);
  connect(CmbFormatoComprobante, &QComboBox::activated, this, [this] { CmbFormatoComprobante_Click(); });
  ++fila;
  simple(9, QStringLiteral("IMPORTETOTAL_BASICOS"), QStringLiteral("4.- Importe Total"));
  simple(10, QStringLiteral("VENCIMIENTO_BASICOS"), QStringLiteral("5.- Vencimiento"));
  simple(11, QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), QStringLiteral("6.- Cuenta Pricipal"));
  g->setRowStretch(fila, 1);
}

void FrmTA_Interface::CrearCajasIva(QGridLayout* iva) {
  ChkAfectaLibros = new QCheckBox(QStringLiteral("¿Afecta Libros de I.V.A.?"), FrmDatosBasicos);
  ChkAfectaLibros->setObjectName(QStringLiteral("ChkAfectaLibros"));
  connect(ChkAfectaLibros, &QCheckBox::clicked, this, [this] { ChkAfectaLibros_Click(); });
  CmbLibrosTipo = new QComboBox(FrmDatosBasicos);
  CmbLibrosTipo->setObjectName(QStringLiteral("CmbLibrosTipo"));
  connect(CmbLibrosTipo, &QComboBox::activated, this, [this] { CmbLibrosTipo_Click(); });
  iva->addWidget(ChkAfectaLibros, 0, 0);
  iva->addWidget(CmbLibrosTipo, 0, 1);
  // Wide enough for the longest caption of either book.
  QString masLargo = QStringLiteral("I.V.A. Débito F. R.N.I. Acrec.");
  for (int i = 0; i < 10; ++i) {
    lblIva[i] = Rotulo(QString(), FrmDatosBasicos, QStringLiteral("lblIva_%1").arg(i));
    lblIva[i]->setMinimumWidth(lblIva[i]->fontMetrics().horizontalAdvance(masLargo) + 4);
    QLineEdit* c = txtFields[13 + i];
    c->setParent(FrmDatosBasicos);
    Ancho(c, 18);
    lblIva[i]->setBuddy(c);
    iva->addWidget(lblIva[i], i + 1, 0);
    iva->addWidget(c, i + 1, 1);
    lblIva[i]->hide();
    c->hide();
  }
  iva->setRowStretch(11, 1);
}

QWidget* FrmTA_Interface::CrearPagina4() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_3"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QString(), 4, pagina));
  auto* marco = new QGroupBox(QStringLiteral("Equivalencias"), pagina);
  marco->setObjectName(QStringLiteral("FrmEquivalencias"));
  auto* h = new QHBoxLayout(marco);
  struct Lado {
    GrillaPaginada* grilla;
    Controles::ControlArray* cajas;
    QString titulo, arreglo, segunda, tag, ret, av, lbl;
    int largo;
  };
  const Lado lados[] = {
      {&EquivTC, &EquivTxt, QStringLiteral("Tipos de Comprobantes"), QStringLiteral("EquivTxt"),
       QStringLiteral("Equiv."), QStringLiteral("TA_COMPROBANTES"), QStringLiteral("CmdRetPagina"),
       QStringLiteral("CmdAvPagina"), QStringLiteral("lblpagina2"), 4},
      {&EquivCta, &EquivTxtCta, QStringLiteral("Cuentas"), QStringLiteral("EquivTxtCta"), QStringLiteral("Cuenta"),
       QStringLiteral("MA_CUENTAS"), QStringLiteral("CmdRetPaginaCta"), QStringLiteral("CmdAvPaginaCta"),
       QStringLiteral("lblPagina3"), 15},
  };
  for (const Lado& l : lados) {
    auto* col = new QVBoxLayout;
    col->addWidget(Negrita(l.titulo, marco));
    auto* g = new QGridLayout;
    ArmarGrilla(g, *l.cajas, {QStringLiteral("Valor Leido"), l.segunda},
                {QStringLiteral("codigo_leido"), QStringLiteral("equivalencia")}, {24, l.largo + 2}, 5, marco,
                l.arreglo);
    for (int r = 0; r < 5; ++r) {
      (*l.cajas)[2 * r]->setMaxLength(100);
      (*l.cajas)[2 * r + 1]->setMaxLength(l.largo);
      Controles::SetTag((*l.cajas)[2 * r + 1], l.tag);
    }
    col->addLayout(g);
    QLabel* lbl = Rotulo(QStringLiteral("Página: 1"), marco, l.lbl);
    (l.lbl == QLatin1String("lblpagina2") ? lblpagina2 : lblPagina3) = lbl;
    col->addLayout(Paginador(*l.grilla, Boton(QStringLiteral("Rt. Página"), l.ret, marco), lbl,
                             Boton(QStringLiteral("Av Página"), l.av, marco)));
    col->addStretch();
    h->addLayout(col);
  }
  v->addWidget(marco);
  v->addStretch();
  return pagina;
}

QWidget* FrmTA_Interface::CrearPagina5() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_4"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QString(), 5, pagina));
  auto* marco = new QGroupBox(QStringLiteral("Asignación de Cuentas"), pagina);
  marco->setObjectName(QStringLiteral("frmdetalle"));
  auto* col = new QVBoxLayout(marco);
  auto* g = new QGridLayout;
  ArmarGrilla(g, brwtxtCond,
              {QStringLiteral("Campo Origen"), QStringLiteral("Cuenta"), QStringLiteral("D-H"),
               QStringLiteral("Campo Origen"), QStringLiteral("Operador"), QStringLiteral("Valor Destino")},
              {QStringLiteral("VALOR_CAMPO"), QStringLiteral("ASIGNADO_A_CUENTA"), QStringLiteral("AL_DEBE_O_HABER"),
               QStringLiteral("CAMPO_ORIGEN"), QStringLiteral("OPERADOR"), QStringLiteral("VALOR_CAMPO_ORIGEN")},
              {16, 12, 3, 16, 6, 16}, 8, marco, QStringLiteral("brwtxtCond"));
  const int largos[] = {100, 15, 1, 100, 2, 100};
  const QString tags[] = {QStringLiteral("MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), QString(), QStringLiteral(" "),
                          QString(), QString()};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) {
      brwtxtCond[6 * r + c]->setMaxLength(largos[c]);
      Controles::SetTag(brwtxtCond[6 * r + c], tags[c]);
    }
  for (int r = 0; r < 8; ++r) brwtxtCond[6 * r + 4]->setAlignment(Qt::AlignCenter);
  col->addLayout(g);
  lblPaginaCond = Rotulo(QStringLiteral("PÁGINA:"), marco, QStringLiteral("lblPaginaCond"));
  col->addLayout(Paginador(Condiciones, Boton(QStringLiteral("Ret.Pag."), QStringLiteral("CmdRetPagCond"), marco),
                           lblPaginaCond, Boton(QStringLiteral("Av.Pag."), QStringLiteral("CmdAvPagCond"), marco)));
  CrearListasCondicion(marco);
  Condiciones.AlCambiarPagina = [this] { OcultarListasCondicion(); };
  v->addWidget(marco);
  v->addStretch();
  return pagina;
}

// --- Load and unload --------------------------------------------------------------------------

void FrmTA_Interface::Form_Load() {
  Procedimiento p(QStringLiteral("load"), SinError5);
  p.Paso([this] {
    Utilidades::CentrarFormulario(this, false);
    KTStuffContable::PrepararFormulario(this);
  });
  p.Paso([this] { chkNroComprobante_Click(); });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->CmdRetPag->setEnabled(false);
  });
  p.Paso([this] { NombreTabla = QStringLiteral("TA_INTERFACES"); });
  p.Paso([this] { Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn); });
  p.Paso([this] { Inicializa(); });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->MostrarPagina();
  });
  p.Paso([this] {
    CmbLibrosTipo->clear();
    CmbLibrosTipo->addItems({QStringLiteral("Compras"), QStringLiteral("Ventas")});
    CmbLibrosTipo->setCurrentIndex(0);
    CmbLibrosTipo->setEnabled(false);
  });
  p.Paso([this] { Enfocar(txtFields[0]); });
}

void FrmTA_Interface::Form_Unload(bool& /*Cancel*/) {
  hide();
  KTStuffContable::TerminarPrograma(0);
}

void FrmTA_Interface::closeEvent(QCloseEvent* event) {
  // The close box drops the typed interface just as Cerrar does: asked the same.
  if (!AbandonarDefinicion()) {
    event->ignore();
    return;
  }
  bool cancel = false;
  Form_Unload(cancel);
  event->accept();
}

bool FrmTA_Interface::AbandonarDefinicion() {
  return Abandonar(QStringLiteral("Esta seguro de Cancelar el proceso???"), QStringLiteral("Atención!"),
                   vb::YesNo + vb::Exclamation + vb::Destructiva);
}

// --- Resets ----------------------------------------------------------------------------------

void FrmTA_Interface::Inicializa() {
  Procedimiento p(QString(), SinError5);
  p.Paso([this] {
    Modo = ModoEdicion::Ninguno;
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->Pagina = 1;
  });
  p.Paso([this] { lblDescSubdiario->setText(QStringLiteral("...")); });
  p.Paso([this] {
    DetalleOn(false);
    CampoActual = CampoActualBrw = -2;
  });
  p.Paso([this] {
    for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->Buffer.Reiniciar();
    CamposValor = QStringList{QString()};
    CamposOrigen = QStringList{QString()};
  });
  p.Paso([this] {
    Controles::LimpiarCampos(this, 0, QStringLiteral("txtfields"));
    InicializaDetalle();
  });
  p.Paso([this] { SSTab1->setCurrentIndex(0); });
  p.Paso([this] {
    DetalleOn(false);
    for (int i = 13; i <= 22; ++i) txtFields[i]->hide();
    for (QLabel* l : lblIva) l->hide();
    ChkAfectaLibros->setChecked(false);
    CmbLibrosTipo->setEnabled(false);
  });
  p.Paso([this] { Enfocar(txtFields[0]); });
}

void FrmTA_Interface::InicializaDetalle() {
  Seguir([this] {
    Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields"));
    for (const char* a : {"brwtxt", "equivtxt", "equivtxtCTA", "BrwTXTCond"})
      Controles::LimpiarCampos(this, 0, QLatin1String(a));
  });
  Seguir([this] { Enfocar(txtFields[0]); });
  Seguir([this] {
    colocandoLista_ = true;
    CmbFormatoComprobante->clear();
    CmbFormatoComprobante->addItems({QStringLiteral("SSSS-NNNNNNNN-L"), QStringLiteral("SSSS-L-NNNNNNNN"),
                                     QStringLiteral("L-SSSS-NNNNNNNN"), QStringLiteral("L-NNNNNNNN-SSSS"),
                                     QStringLiteral("NNNNNNNN-L-SSSS"), QStringLiteral("NNNNNNNN-SSSS-L")});
    CmbFormatoComprobante->setCurrentIndex(0);
    colocandoLista_ = false;
  });
}

void FrmTA_Interface::DetalleOn(bool Enabled) {
  UtilTav1->SetHabilitaReporte(false);
  for (QLineEdit* c : txtFields) c->setEnabled(true);
  UtilTav1->SetHabilitaNuevo(!Enabled);
  UtilTav1->SetHabilitaGrabar(Enabled);
  UtilTav1->SetHabilitaBorrar(Enabled);
  UtilTav1->SetHabilitaCancelar(Enabled);
  UtilTav1->SetHabilitaCerrar(!Enabled);
}

// --- Toolbar -------------------------------------------------------------------------------

void FrmTA_Interface::UtilTav1_AccionBarra(const QString& Clave) {
  const QString clave = Clave.toUpper();
  auto guardar = [this] {
    Actualizar_Datos();
    return !HayError;
  };
  if (clave == QLatin1String("NUEVO")) {
    Inicializa();
    Modo = ModoEdicion::Alta;
    DetalleOn(false);
  } else if (clave == QLatin1String("BORRAR")) {
    // A removal that did not stand leaves the definition on the screen.
    if (!Borrar(guardar, true)) return;
    Inicializa();
    Modo = ModoEdicion::Alta;
    DetalleOn(false);
    Enfocar(txtFields[1]);
  } else if (clave == QLatin1String("GRABAR")) {
    // A grid value that its own box refuses is never saved. A failed save keeps the
    // definition's mode with what was typed, and only what reached the database may be
    // left without asking: a refused or failed save leaves the work still to be saved.
    if (Grabar([this] { return Datos_Validos() && Grillas_Validas() && CondicionesSinValorAceptadas(); }, guardar))
      Modo = ModoEdicion::Alta;
  } else if (clave == QLatin1String("PLANILLA")) {
    Listados::MostrarPlanilla(AlmacenInterfaz::PlanillaDefiniciones(),
                              QStringLiteral("INTERFACES"));
  } else if (clave == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (clave == QLatin1String("CERRAR")) {
    if (!AbandonarDefinicion()) return;
    close();
  } else if (clave == QLatin1String("CANCELAR")) {
    if (!AbandonarDefinicion()) return;
    Inicializa();
    Enfocar(txtFields[0]);
  }
}

// --- Pages ----------------------------------------------------------------------------------

void FrmTA_Interface::CmdSiguiente_Click() {
  const int actual = SSTab1->currentIndex();
  if (ValidaTab(actual)) SSTab1->setCurrentIndex(actual + 1);
}

void FrmTA_Interface::CmdAnterior_Click() {
  if (SSTab1->tabText(SSTab1->currentIndex()) != QLatin1String("1"))
    SSTab1->setCurrentIndex(SSTab1->currentIndex() - 1);
}

void FrmTA_Interface::CmdTerminar_Click() { UtilTav1_AccionBarra(QStringLiteral("GRABAR")); }

void FrmTA_Interface::SSTab1_Click() {
  const int tab = SSTab1->currentIndex();
  Seguir([&] { CmdSiguiente->setEnabled(tab != 4); });
  Seguir([&] { CmdAnterior->setEnabled(tab != 0); });
  Seguir([&] {
    if (tab >= 1 && tab <= 3) CmdTerminar->setEnabled(false);
    if (tab == 4) CmdTerminar->setEnabled(true);
  });
  Seguir([&] {
    switch (tab) {
      case 0: Enfocar(txtFields[0]); break;
      case 1: Enfocar(brwtxt[0]); break;
      case 2: Enfocar(txtFields[4]); break;
      case 4:
        // The first box's focus handling fills its list from these.
        ArmarCamposCondicion();
        Enfocar(brwtxtCond[0]);
        break;
      default: break;
    }
  });
}

// --- Lookups --------------------------------------------------------------------------------

void FrmTA_Interface::ConsultaCampo() {
  auto cuenta = [](QLineEdit* caja) {
    KTStuffContable::ConsultarCuentas(KTStuffContable::gCuentaConsultada, false, false);
    if (KTStuffContable::gCuentaConsultada.trimmed().isEmpty()) return false;
    caja->setText(KTStuffContable::gCuentaConsultada);
    return true;
  };
  auto grilla = [&](Controles::ControlArray& cajas, int i, GrillaPaginada& g, bool (*acepta)(const QString&)) {
    if (!acepta(Controles::DataField(cajas[i]))) return;
    if (cuenta(cajas[i])) Grilla_KeyDown(g, i, kEnter, 0);
  };
  if (CampoActual != -2) {
    QLineEdit* caja = txtFields[CampoActual];
    if (Controles::Tag(caja).trimmed().isEmpty()) return;
    const QString campo = Controles::DataField(caja);
    QString sql, columna;
    if (campo.compare(QLatin1String("subdiario"), Qt::CaseInsensitive) == 0) {
      sql = AlmacenInterfaz::ConsultaSubdiarios();
      columna = QStringLiteral("CODIGO");
    } else if (campo.compare(QLatin1String("Nombre"), Qt::CaseInsensitive) == 0) {
      sql = AlmacenInterfaz::ConsultaNombres();
      columna = QStringLiteral("NOMBRE");
    } else {
      return;
    }
    // Closed without a choice, the pick list leaves the box as it was and confirms
    // nothing: the column's name is no answer.
    const int indice = CampoActual;
    if (!gDB().QGridConsulta(sql, columna, gDB().gConnString)) return;
    caja->setText(columna.trimmed());
    txtFields_KeyDown(indice, kEnter, 0);
  } else if (CampoActualBrw != -2) {
    if (cuenta(brwtxt[CampoActualBrw])) brwtxt_KeyDown(CampoActualBrw, kEnter, 0);
  } else if (CampoActualEquiv != -2) {
    QLineEdit* caja = EquivTxt[CampoActualEquiv];
    if (Controles::DataField(caja).compare(QLatin1String("Equivalencia"), Qt::CaseInsensitive) != 0) return;
    QString columna = QStringLiteral("CODIGO");
    const int indice = CampoActualEquiv;
    if (!gDB().QGridConsulta(AlmacenContable::ConsultaComprobantes(), columna,
                             gDB().gConnString))
      return;
    caja->setText(columna.trimmed());
    Grilla_KeyDown(EquivTC, indice, kEnter, 0);
  } else if (CampoActualEquivCta != -2) {
    grilla(EquivTxtCta, CampoActualEquivCta, EquivCta, [](const QString& f) {
      return f.compare(QLatin1String("Equivalencia"), Qt::CaseInsensitive) == 0;
    });
  } else if (CampoActualCond != -2) {
    grilla(brwtxtCond, CampoActualCond, Condiciones, [](const QString& f) {
      return f.trimmed().compare(QLatin1String("ASIGNADO_A_CUENTA"), Qt::CaseInsensitive) == 0;
    });
  }
}

// --- Grids ----------------------------------------------------------------------------------

GrillaPaginada* FrmTA_Interface::GrillaDe(const QObject* caja) {
  const QString a = Controles::NombreArreglo(caja);
  if (a.compare(QLatin1String("brwtxt"), Qt::CaseInsensitive) == 0) return &Estructura;
  if (a.compare(QLatin1String("EquivTxt"), Qt::CaseInsensitive) == 0) return &EquivTC;
  if (a.compare(QLatin1String("EquivTxtCta"), Qt::CaseInsensitive) == 0) return &EquivCta;
  if (a.compare(QLatin1String("brwtxtCond"), Qt::CaseInsensitive) == 0) return &Condiciones;
  return nullptr;
}

bool FrmTA_Interface::SiguienteDesdeLista(GrillaPaginada& g, int Index) {
  // A list laid over the box holds the focus, and the list stands outside the boxes'
  // order: the next box is the next one of the grid that can take a value.
  if (QApplication::focusWidget() == g.Cajas[Index]) return false;
  for (int i = Index + 1; i < g.Cajas.size(); ++i)
    if (g.Cajas[i]->isEnabled() && !g.Cajas[i]->isHidden()) {
      g.Cajas[i]->setFocus();
      return true;
    }
  return false;
}

void FrmTA_Interface::Grilla_KeyDown(GrillaPaginada& g, int Index, int KeyCode, int /*Shift*/) {
  QLineEdit* caja = g.Cajas[Index];
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    int tecla = kEnter;
    Controles::FiltrarTecla(caja, tecla);
    Campo_Valida(caja, Index, true);
    if (!HayError) {
      // Enter with a value in the page's last row goes on to the next page.
      const int ultimaFila = (g.FilasPorPagina - 1) * g.CajasPorFila;
      const bool ultima = &g == &Estructura ? Index >= ultimaFila + 2 : Index == g.Cajas.size() - 1;
      const bool enter = KeyCode == kEnter || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter;
      // The conditions grid goes on from its last box whatever it holds.
      if ((!caja->text().isEmpty() || &g == &Condiciones) && enter && ultima) g.AvPag();
      else if (!(&g == &Estructura && SiguienteDesdeLista(g, Index))) Controles::SiguienteCampo(KeyCode);
    }
  }
  if (KeyCode == 33 || KeyCode == Qt::Key_PageUp) {
    g.RetPag();
  } else if (KeyCode == 34 || KeyCode == Qt::Key_PageDown) {
    g.AvPag();
  } else if (KeyCode == 45 || KeyCode == Qt::Key_Insert) {
    // Insert opens a row before the row of a key box.
    if (g.Buffer.IndiceCampo(Controles::DataField(caja)) == 0) g.InsertarFila(g.FilaDelCampo(Index));
  }
}

void FrmTA_Interface::ClaveEscrita(GrillaPaginada& g, int b, const QString& texto) {
  const int fila = g.FilaDelCampo(b);
  if (texto.trimmed().isEmpty()) {
    // A stored key being erased keeps its row open until the erasure is confirmed.
    if (g.Buffer.Vacio(fila, 0) && g.Mostrar) g.Mostrar(g, fila, b);
    return;
  }
  if (&g != &Estructura) {
    g.Cajas[b + 1]->setEnabled(true);
    return;
  }
  brwtxt[b + 1]->setEnabled(true);
  brwtxt[b + 2]->setEnabled(true);
  brwtxt[b + 3]->setEnabled(
      brwtxt[b + 1]->text().trimmed().compare(QLatin1String("texto"), Qt::CaseInsensitive) != 0);
}

// --- Keys, focus and mouse -----------------------------------------------------------------

bool FrmTA_Interface::EsListaSuperpuesta(const QObject* w) const {
  return w && (w == CmbTipoDato || w == CmbFormato || w == CmbFields || w == CmbCampos || w == CmbOperador);
}

void FrmTA_Interface::OrdenarTabulacion() {
  // A list laid over a box stands in for the box and is reached through it: Tab never
  // lands on one by itself.
  for (QComboBox* l : {CmbTipoDato, CmbFormato, CmbFields, CmbCampos, CmbOperador}) l->setFocusPolicy(Qt::ClickFocus);
  // The boxes keep the order of their arrays, which Enter follows; each page's other
  // controls come after its boxes, and the wizard's buttons after every page, so that
  // Tab from the last control of any page reaches "  Siguiente >>" and "Terminar".
  QList<QWidget*> orden;
  for (int i = 0; i <= 2; ++i) orden << txtFields[i];
  orden << OptTipoDatos[0] << OptTipoDatos[1];
  for (QRadioButton* o : OptSeparadores) orden << o;
  orden << ChkOtroSeparador << txtFields[3] << CmbCalificador;
  for (int i = 4; i <= 12; ++i) orden << txtFields[i];
  orden << CmbFormatoComprobante << chkNroComprobante << ChkAfectaLibros << CmbLibrosTipo;
  for (int i = 13; i < txtFields.size(); ++i) orden << txtFields[i];
  auto grilla = [&orden](const Controles::ControlArray& cajas) {
    for (QLineEdit* c : cajas) orden << c;
  };
  auto botones = [&orden](const GrillaPaginada& g) { orden << g.CmdRetPag << g.CmdAvPag; };
  grilla(brwtxt);
  botones(Estructura);
  grilla(EquivTxt);
  grilla(EquivTxtCta);
  botones(EquivTC);
  botones(EquivCta);
  grilla(brwtxtCond);
  botones(Condiciones);
  orden << CmdAnterior << CmdSiguiente << CmdTerminar;
  for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

bool FrmTA_Interface::Form_KeyDown(int KeyCode, int /*Shift*/) { return UtilTav1->ProcesarTecla(KeyCode); }

void FrmTA_Interface::Enfocar(QWidget* w) {
  if (w && w->isEnabled()) w->setFocus();
}

int FrmTA_Interface::IndiceTxt(const QString& dataField) const { return Controles::IndiceCampo(dataField, txtFields); }

bool FrmTA_Interface::eventFilter(QObject* watched, QEvent* event) {
  // A handler's failure is reported under the control's name; the event then goes on
  // to the control as if unhandled.
  bool tomado = false;
  Evento(watched->objectName(), [&] { tomado = Filtrar(watched, event); });
  return tomado || QWidget::eventFilter(watched, event);
}

bool FrmTA_Interface::Filtrar(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  DestinoEvento d{w, Controles::IndiceDe(watched), false, GrillaDe(watched), qobject_cast<QComboBox*>(watched), false};
  d.esTxt = Controles::NombreArreglo(watched) == QLatin1String("txtFields") && d.i >= 0;
  d.superpuesta = d.lista && (d.lista == CmbTipoDato || d.lista == CmbFormato || d.lista == CmbFields);
  const int i = d.i;
  GrillaPaginada* g = d.g;
  QComboBox* lista = d.lista;
  switch (event->type()) {
    case QEvent::KeyPress:
      return TeclaRecibida(d, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      return FocoRecibido(d, static_cast<QFocusEvent*>(event));
    case QEvent::FocusOut:
      if (g == &Estructura) {
        if (!colocandoLista_) brwtxt_LostFocus(i);
      }
      else if (g) Campo_Valida(static_cast<QLineEdit*>(w), i, false);
      break;
    case QEvent::MouseButtonPress: {
      const int boton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
      if (d.esTxt) txtFields_MouseDown(i, boton);
      else if (g == &Estructura) brwtxt_MouseDown(i, boton);
      else if (g) GrillaDetalle_MouseDown(*g, i, boton);
      if ((d.esTxt || g) && boton == 2) return true;
      break;
    }
    case QEvent::MouseButtonDblClick:
      if (lista && (lista == CmbCampos || lista == CmbOperador)) return ListaCondicion_Evento(lista, event);
      if (d.superpuesta) {
        lista == CmbFields ? CmbFields_KeyDown(kEnter, 0) : ListaEstructura_KeyDown(lista, kEnter);
        return true;
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // An overlay list follows the box it serves when the window's layout moves it.
      if (w == servidaPorLista_) {
        for (QComboBox* l : {CmbTipoDato, CmbFormato, CmbFields, CmbCampos, CmbOperador})
          if (l->isVisible() && Controles::Tag(l).toInt() == i) Superponer(l, servidaPorLista_);
      }
      break;
    default:
      break;
  }
  return false;
}

bool FrmTA_Interface::TeclaRecibida(const DestinoEvento& d, QKeyEvent* ke) {
  QComboBox* lista = d.lista;
  const int i = d.i, k = ke->key(), shift = int(ke->modifiers());
  if (Form_KeyDown(k, shift)) return true;
  if (EsListaSuperpuesta(lista) && (k == Qt::Key_Tab || k == Qt::Key_Backtab)) {
    TabularDesdeLista(lista, k == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
    return true;
  }
  if (lista && (lista == CmbCampos || lista == CmbOperador)) return ListaCondicion_Evento(lista, ke);
  if (d.superpuesta) {
    if (Controles::EsTeclaConfirmar(k)) {
      lista == CmbFields ? CmbFields_KeyDown(k, shift) : ListaEstructura_KeyDown(lista, k);
      return true;
    }
    // Only the arrows move through the list.
    return !(k == Qt::Key_Up || k == Qt::Key_Down);
  }
  if (d.esTxt) {
    txtFields_KeyDown(i, k, shift);
    if (Controles::EsTeclaConfirmar(k)) return true;
  } else if (d.g) {
    d.g == &Estructura ? brwtxt_KeyDown(i, k, shift) : Grilla_KeyDown(*d.g, i, k, shift);
    if (Controles::EsTeclaConfirmar(k) || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Insert)
      return true;
  }
  if ((d.esTxt || d.g) && ke->text().size() == 1 && ke->text().at(0).isPrint()) return CaracterRecibido(d, ke);
  return false;
}

bool FrmTA_Interface::CaracterRecibido(const DestinoEvento& d, QKeyEvent* ke) {
  // Upper case when the configuration asks for it, and the box's entry rules: the
  // header boxes take the case first, the structure grid its rules first.
  int codigo = ke->text().at(0).unicode();
  if (d.g && d.g != &Estructura) {
    codigo = GrillaDetalle_KeyPress(*d.g, static_cast<QLineEdit*>(d.w), codigo);
  } else {
    if (d.g) Controles::FiltrarTecla(d.w, codigo);
    if (codigo != 0) codigo = KTStuffContable::MayusculaTecla(std::int16_t(codigo));
    if (!d.g) Controles::FiltrarTecla(d.w, codigo);
  }
  if (codigo == 0) return true;
  if (codigo != ke->text().at(0).unicode()) {
    static_cast<QLineEdit*>(d.w)->insert(QString(QChar(char16_t(codigo))));
    return true;
  }
  return false;
}

bool FrmTA_Interface::FocoRecibido(const DestinoEvento& d, QFocusEvent* fe) {
  const int i = d.i;
  if (d.esTxt) txtFields_GotFocus(i);
  else if (d.g == &Estructura) brwtxt_GotFocus(i);
  // Back from its own drop-down the list is already the row's: rebuilding it then
  // would drop the item just clicked.
  else if (d.lista == CmbFormato && !colocandoLista_ && fe->reason() != Qt::PopupFocusReason)
    CmbFormato_GotFocus();
  else if (d.lista == CmbFormatoComprobante) CmbFormatoComprobante_GotFocus();
  else if (d.g == &EquivTC) EquivTxt_GotFocus(i);
  else if (d.g == &EquivCta) EquivTxtCta_GotFocus(i);
  else if (d.g == &Condiciones) brwtxtCond_GotFocus(i);
  // A box that handed its focus on to the list laid over it never takes this focus:
  // it would start a text cursor of its own beside the list's.
  return (d.esTxt || d.g) && QApplication::focusWidget() != d.w;
}

void FrmTA_Interface::TabularDesdeLista(QComboBox* lista, bool atras) {
  // The list stands in for the box it lies over: Tab goes on from that box, in the
  // boxes' order, with what the list shows kept in the box's row.
  const int i = Controles::Tag(lista).toInt();
  const Controles::ControlArray& cajas =
      lista == CmbFields ? txtFields : (lista == CmbCampos || lista == CmbOperador) ? brwtxtCond : brwtxt;
  if (i < 0 || i >= cajas.size()) return;
  QLineEdit* caja = cajas[i];
  if (lista == CmbTipoDato || lista == CmbFormato) brwtxt_LostFocus(i);
  if (lista == CmbCampos || lista == CmbOperador) ListaCondicion_Tabular(lista);
  for (QWidget* w = caja;;) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    if (w->window() != this || !w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (EsListaSuperpuesta(w)) continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

void FrmTA_Interface::Superponer(QComboBox* lista, QLineEdit* caja) {
  servidaPorLista_ = caja;
  const QPoint p = caja->mapTo(lista->parentWidget(), QPoint(0, 0));
  lista->setGeometry(p.x(), p.y(), caja->width(), std::max(caja->height(), lista->sizeHint().height()));
  lista->setProperty("TabIndex", caja->property("TabIndex"));
  lista->setToolTip(caja->toolTip());
  lista->raise();
}
