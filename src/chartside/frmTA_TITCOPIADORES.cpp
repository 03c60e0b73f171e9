// Copy-book titles: life cycle, boxes, voucher list and toolbar.
#include "chartside/frmTA_TITCOPIADORES.h"

#include "accounting/KTDLL.h"
#include "chartside/AlmacenTablasPlan.h"
#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "lookup/Def_QConsulta.h"
#include "platform/reports/MotorReportes.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Titulos Copiadores");

// A box as wide as `caracteres` of the widest digit, plus its frame.
int AnchoCaja(const QLineEdit* caja, int caracteres) {
  // The letter W is what gets measured, so a box that shows 6 characters is six W widths plus 12
  // pixels, and proportional text usually shows more than that.
  return caja->fontMetrics().horizontalAdvance(QString(caracteres, QLatin1Char('W'))) + 12;
}
}  // namespace

frmTA_TITCOPIADORES::frmTA_TITCOPIADORES(QWidget* parent) : PantallaEdicion(parent) {
  setObjectName(QStringLiteral("frmTA_TITCOPIADORES"));
  // The controls have to exist before Form_Load, which takes the window's size from them and fills
  // the boxes and the voucher list.
  CrearControles();
  Form_Load();
}

// Defined here, where KTDLL is a complete type, because destroying the unique_ptr contable_
// deletes one.
frmTA_TITCOPIADORES::~frmTA_TITCOPIADORES() = default;


// Three characters: character 0xFF followed by RS. CargaCpte compares each voucher type with it
// and leaves that one out of the list.
QString frmTA_TITCOPIADORES::CodigoResumen() { return QString(QChar(0xFF)) + QStringLiteral("RS"); }

// Builds the object on the first call and hands back the same one afterwards. The screen owns it,
// so callers must not keep the reference longer than the screen lives.
KTDLL& frmTA_TITCOPIADORES::Contable() {
  if (!contable_) contable_ = std::make_unique<KTDLL>();
  return *contable_;
}

// Looks a box up by its data field instead of by position. The result is null when no index is
// found for the field, so a caller has to be sure of the name or test the pointer.
QLineEdit* frmTA_TITCOPIADORES::Caja(const char* campo) const {
  const int i = Controles::IndiceCampo(QLatin1String(campo), txtFields);
  return i < 0 ? nullptr : txtFields[i];
}

void frmTA_TITCOPIADORES::CrearControles() {
  setWindowTitle(kTitulo);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);

  UtilTav1 = new UtilTav(this);
  UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
  connect(UtilTav1, &UtilTav::AccionBarra, this, &frmTA_TITCOPIADORES::UtilTav1_AccionBarra);
  raiz->addWidget(UtilTav1);

  auto* cuerpo = new QGridLayout;
  cuerpo->setContentsMargins(12, 4, 12, 0);
  raiz->addLayout(cuerpo);
  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 4);
  struct Def {
    const char* rotulo;
    const char* campo;
    const char* tag;
    int largo;     // characters the box takes; 0: the code's own rule
    int visibles;  // characters it shows
  };
  // The order of the rows is the index of each box, and other methods rely on it: index 0 is the
  // code, 1 and up are the detail that DetalleOn switches. The tag names the table ConsultaCampo
  // looks in; DESCRIPCION has an empty tag and so offers no lookup.
  const Def defs[] = {{"CODIGO:", "CODIGO", "TA_TITCOPIADORES", 0, 6},
                      {"DESCRIPCION:", "DESCRIPCION", "", 50, 30},
                      {"DESDE:", "DESDE", "MA_CUENTAS", 15, 14},
                      {"HASTA:", "HASTA", "MA_CUENTAS", 15, 14}};
  for (int i = 0; i < 4; ++i) {
    QLineEdit* caja = txtFields[i];
    Controles::SetDataField(caja, QLatin1String(defs[i].campo));
    Controles::SetTag(caja, QLatin1String(defs[i].tag));
    // The code box has 0 here and gets its limit in Inicializa, once the level widths have been
    // read.
    if (defs[i].largo > 0) caja->setMaxLength(defs[i].largo);
    caja->setFixedWidth(AnchoCaja(caja, defs[i].visibles));
    caja->setProperty("TabIndex", i);
    caja->installEventFilter(this);
    // Installed after the screen's filter, so it runs first: the screen sees the key
    // once, already in upper case when the configuration asks for it.
    FiltroMayusculas::Instalar(caja);
    auto* rotulo = new QLabel(QLatin1String(defs[i].rotulo), this);
    rotulo->setObjectName(QStringLiteral("Label_%1").arg(i));
    rotulo->setBuddy(caja);
    cuerpo->addWidget(rotulo, i, 0);
    cuerpo->addWidget(caja, i, 1, Qt::AlignLeft);
  }
  for (int i = 0; i + 1 < txtFields.size(); ++i) QWidget::setTabOrder(txtFields[i], txtFields[i + 1]);

  auto* encabezado = new QLabel(QStringLiteral("Comprobantes Incluidos"), this);
  encabezado->setObjectName(QStringLiteral("lblComprobantes"));
  // The four boxes take grid rows 0 to 3, so the heading, the list and the buttons have fixed rows
  // 4, 5 and 6. One more box would mean moving all three down.
  cuerpo->addWidget(encabezado, 4, 0, 1, 2);
  LstCpte = new QListWidget(this);
  LstCpte->setObjectName(QStringLiteral("LstCpte"));
  // The choice is held in the check mark of each line, which TcSeleccionados reads; a selection
  // would mean nothing here.
  LstCpte->setSelectionMode(QAbstractItemView::NoSelection);
  LstCpte->setMinimumHeight(LstCpte->fontMetrics().height() * 8);
  encabezado->setBuddy(LstCpte);
  cuerpo->addWidget(LstCpte, 5, 0, 1, 2);

  auto* botones = new QHBoxLayout;
  CmdTodos = new QPushButton(QStringLiteral("&Marcar/Desmarcar"), this);
  CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
  connect(CmdTodos, &QPushButton::clicked, this, &frmTA_TITCOPIADORES::CmdTodos_Click);
  botones->addWidget(CmdTodos);
  botones->addStretch();
  CmdVarias = new QToolButton(this);
  CmdVarias->setObjectName(QStringLiteral("CmdVarias"));
  CmdVarias->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  CmdVarias->setToolTip(QStringLiteral("Planilla de Datos Cuentas Varias de Mayor"));
  CmdVarias->setAccessibleName(CmdVarias->toolTip());
  connect(CmdVarias, &QToolButton::clicked, this, &frmTA_TITCOPIADORES::CmdVarias_Click);
  botones->addWidget(CmdVarias);
  CmdRep = new QToolButton(this);
  CmdRep->setObjectName(QStringLiteral("CmdRep"));
  CmdRep->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  CmdRep->setToolTip(QStringLiteral("Reporte Cuentas Varias de Mayor"));
  CmdRep->setAccessibleName(CmdRep->toolTip());
  CmdRep->setVisible(false);
  connect(CmdRep, &QToolButton::clicked, this, &frmTA_TITCOPIADORES::CmdRep_Click);
  botones->addWidget(CmdRep);
  cuerpo->addLayout(botones, 6, 0, 1, 2);

  // Every key pressed on the screen reaches the toolbar first (its shortcuts).
  TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
}

// --- Life cycle ----------------------------------------------------------------------

void frmTA_TITCOPIADORES::Form_Load() {
  // Without a session the load stops here: the controls exist, but NombreTabla stays unset, no
  // title is read and the voucher list is empty.
  if (!KTStuffContable::IniciarSesion()) return;
  setFixedSize(sizeHint());
  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([&] { Utilidades::CentrarFormulario(this, false); });
  p.Paso([&] { KTStuffContable::PrepararFormulario(this); });
  // Set before the calls below, since reading the first title, preparing the boxes and finding the
  // highest code all use this name.
  NombreTabla = QStringLiteral("TA_TITCOPIADORES");
  LeerPrimerTitulo(NombreTabla);
  // Inicializa reads the level widths the code box needs and starts with every box
  // empty: nothing of a title need be shown or read before it.
  Inicializa();
  CargaCpte(LstCpte);
}

// Reached from the window's close box and from the toolbar's CERRAR. The title is released and the
// window hidden before the program ends, and an exception on the way is recorded, not passed on,
// so it cannot escape into the event handler.
void frmTA_TITCOPIADORES::Form_Unload() {
  try {
    titulo_.reset();
    hide();
    KTStuffContable::TerminarPrograma(0);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

void frmTA_TITCOPIADORES::closeEvent(QCloseEvent* event) {
  // The close box drops the typed titles just as Cancelar does: asked the same.
  if (!PuedeAbandonar(QStringLiteral("¿Está seguro de abandonar la carga de datos?"), QStringLiteral("ATENCIÓN!!!"))) {
    // Refusing the event keeps the window open with everything that was typed.
    event->ignore();
    return;
  }
  Form_Unload();
  event->accept();
}

// Returns the screen to idle: no edit mode, cleared boxes, the next free code suggested and the
// detail disabled. A caller that wants another mode must set it after this call, as NUEVO does.
void frmTA_TITCOPIADORES::Inicializa() {
  Procedimiento p(QStringLiteral("Inicializa"));
  Modo = ModoEdicion::Ninguno;
  // Goes first because the length limit of the code box, set further down, is worked out from
  // gLongitudTotal.
  p.Paso([] {
    KTStuffContable::LeeDigitosNiveles();
    KTStuffContable::LeeLongitudesNiveles();
  });
  p.Paso([&] { Controles::LimpiarCampos(this, 0, QStringLiteral("txtFields")); });
  p.Paso([&] { Controles::PrepararCampos(txtFields, NombreTabla, gDB().gCnn); });
  // The key is the code right-aligned to its column's width: a longer code could not
  // be stored, so the box takes no more than that width.
  p.Paso([&] { txtFields[0]->setMaxLength(qMin(KTStuffContable::gLongitudTotal + 5, kAnchoCodigo)); });
  // One more than the highest code in the table is suggested: 41 stored gives 42. The limit is set
  // before the text because setText cuts whatever exceeds it.
  p.Paso([&] {
    const long mayor = AlmacenTablasPlan::MayorCodigoTitulo(NombreTabla);
    txtFields[0]->setText(QString::number(mayor + 1));
  });
  InicializaDetalle();
  DetalleOn(false);
}

void frmTA_TITCOPIADORES::InicializaDetalle() {
  try {
    // The index passed is 1, where Inicializa passes 0: by this point box 0 already holds the
    // suggested code, which has to stay.
    Controles::LimpiarCampos(this, 1, QStringLiteral("txtFields"));
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

// Switches between two states. With false, the detail boxes are closed and the bar offers new and
// close; with true, the boxes open and the bar offers save, delete and cancel instead.
void frmTA_TITCOPIADORES::DetalleOn(bool Enabled) {
  for (int i = 1; i < txtFields.size(); ++i) txtFields[i]->setEnabled(Enabled);
  // The code box stays open in both states, since typing a code is how a title is chosen.
  txtFields[0]->setEnabled(true);
  UtilTav1->SetHabilitaNuevo(!Enabled);
  UtilTav1->SetHabilitaCerrar(!Enabled);
  UtilTav1->SetHabilitaGrabar(Enabled);
  UtilTav1->SetHabilitaBorrar(Enabled);
  UtilTav1->SetHabilitaCancelar(Enabled);
}

// The code may be padded with blanks, so the position is counted from the trimmed text. With three
// blanks before 42, desde is 3: selecting covers the two digits, and the caret alone goes to
// position 5. An empty or blank box gives position 0.
void frmTA_TITCOPIADORES::FocoEnCodigo(bool seleccionar) {
  QLineEdit* codigo = txtFields[0];
  const QString recortado = codigo->text().trimmed();
  const int desde = recortado.isEmpty() ? 0 : static_cast<int>(codigo->text().indexOf(recortado));
  if (seleccionar) {
    codigo->setFocus();
    codigo->setSelection(desde, static_cast<int>(recortado.size()));
  } else {
    SeleccionAlEnfocar::EnfocarConCursor(codigo, desde + static_cast<int>(recortado.size()));
  }
}

// --- Boxes -----------------------------------------------------------------------------

bool frmTA_TITCOPIADORES::eventFilter(QObject* watched, QEvent* event) {
  const int indice = Controles::IndiceDe(watched);
  // The index alone does not prove that the object is one of these boxes, so the pointer is
  // compared too; anything else gets the default handling.
  if (indice < 0 || indice >= txtFields.size() || txtFields[indice] != watched) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      txtFields_GotFocus(indice);
      break;
    case QEvent::FocusOut:
      txtFields_LostFocus(indice);
      break;
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      txtFields_KeyDown(indice, ke->key());
      // The confirm key has already been handled above, with its check and the move to the next
      // box, so it is consumed and the box does not act on it again.
      if (Controles::EsTeclaConfirmar(ke->key())) return true;
      break;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        txtFields_MouseDown(indice, 2);
        // The right button opens the lookup in place of its usual effect, so the press does not
        // reach the box.
        return true;
      }
      CampoActual = indice;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// Remembers the box, because the toolbar's CONSULTAR acts on CampoActual and not on the widget
// with the focus. The lookup button is enabled just for boxes whose tag names a table.
void frmTA_TITCOPIADORES::txtFields_GotFocus(int Index) {
  CampoActual = Index;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtFields[Index]).trimmed().isEmpty());
  QPalette pal = txtFields[Index]->palette();
  pal.setColor(QPalette::Base, Qt::cyan);
  txtFields[Index]->setPalette(pal);
}

void frmTA_TITCOPIADORES::txtFields_LostFocus(int Index) {
  QPalette pal = txtFields[Index]->palette();
  pal.setColor(QPalette::Base, Qt::white);
  txtFields[Index]->setPalette(pal);
}

// The confirm key validates the box through CampoValida, which reports through HayError; the focus
// moves on when there is no error, so a refused value keeps the user in its box. ConsultaCampo
// also calls this for a value picked from a lookup.
void frmTA_TITCOPIADORES::txtFields_KeyDown(int Index, int KeyCode) {
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    CampoValida(Index, txtFields[Index]->text());
    if (!HayError) Controles::SiguienteCampo(KeyCode, txtFields[Index]);
  }
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(txtFields[Index]).trimmed().isEmpty());
}

void frmTA_TITCOPIADORES::txtFields_MouseDown(int Index, int Button) {
  // Set before the lookup, which works on CampoActual: a right click may land on a box that does
  // not have the focus yet.
  CampoActual = Index;
  if (Button == 2) ConsultaCampo();
}

// Runs the lookup of the current box against the table in its tag and puts the chosen value in the
// box. It does nothing for a box without a table, and a lookup that fails leaves the text as it
// was.
void frmTA_TITCOPIADORES::ConsultaCampo() {
  if (CampoActual < 0 || CampoActual >= txtFields.size()) return;
  QLineEdit* caja = txtFields[CampoActual];
  QString tabla = Controles::Tag(caja).trimmed();
  if (tabla.isEmpty()) return;
  QString visibles, devuelto, descripcion;
  Procedimiento p(QStringLiteral("ConsultaCampo"));
  // The titles lookup offers only the titles whose bounds the user's chart shows.
  // The condition reads the user's chart: a refusal there is the lookup's, answered in its box.
  if (!p.Paso([&] {
        const QString donde =
            tabla.compare(NombreTabla, Qt::CaseInsensitive) == 0 ? AlmacenTablasPlan::CondicionTitulosVisibles() : QString();
        Def_QConsulta::QConsulta(tabla, visibles, devuelto, descripcion, true, donde);
      }))
    return;
  caja->setText(devuelto.trimmed());
  caja->setFocus();
  // The value chosen passes the same check as one typed and confirmed with Enter, and the focus
  // then moves on in the same way.
  txtFields_KeyDown(CampoActual, Qt::Key_Return);
}

// --- Voucher list ------------------------------------------------------------------------

void frmTA_TITCOPIADORES::CargaCpte(QListWidget* Lista, const QString& /*Subdiario*/) {
  Lista->clear();
  // Lowered before reading, so that a read that fails halfway leaves the list marked as
  // incomplete.
  cpteCompleto_ = false;
  // The rows are read whole before the list shows them; Retry reads them again.
  QList<std::pair<QString, QString>> filas;  // code, description
  bool abierto = false;
  Procedimiento p(QStringLiteral("CargaCpte"));
  p.Paso([&] {
    // Emptied inside the step because a retry runs the whole step again; rows left from the failed
    // try would otherwise appear twice.
    filas.clear();
    // A query that cannot be opened is reported by the data object itself.
    const std::optional<QList<AlmacenTablasPlan::CodigoDescripcion>> tipos = AlmacenTablasPlan::TiposComprobante();
    // Tells a query that did not open from one that opened and found no rows: the second leaves an
    // empty list that still counts as whole.
    abierto = tipos.has_value();
    if (tipos)
      for (const AlmacenTablasPlan::CodigoDescripcion& tipo : *tipos) filas.append({tipo.Codigo, tipo.Descripcion});
  });
  for (const auto& [codigo, descripcion] : std::as_const(filas)) {
    if (codigo.trimmed() == CodigoResumen()) continue;
    // The code goes last and is padded to kAnchoCodigo characters, which is what lets CodigoLinea
    // cut it back out of the text. Changing this layout means changing that method too.
    auto* linea = new QListWidgetItem(descripcion + QStringLiteral(" /     ") + Utilidades::AlinearDerecha(codigo, kAnchoCodigo),
                                      Lista);
    linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
    // Every line starts ticked, which is the state a new title begins with.
    linea->setCheckState(Qt::Checked);
  }
  // What was read is shown; the titles cannot be rewritten from it unless it is whole.
  cpteCompleto_ = abierto && !p.HuboError();
}

// Tells whether the voucher list is whole enough to save from. If it is not, the first pass only
// raises the error, and a retry reads the list again before testing once more; the result is false
// while the list stays incomplete.
bool frmTA_TITCOPIADORES::CpteLeido(Procedimiento& p) {
  if (cpteCompleto_) return true;
  bool primera = true;
  const bool seguir = p.Paso([&] {
    if (!primera) {
      // Read again: the lines shown keep the user's ticks; those the first read
      // missed take the stored title's (a new title's are all ticked).
      QHash<QString, Qt::CheckState> marcas;
      for (int i = 0; i < LstCpte->count(); ++i)
        marcas.insert(CodigoLinea(LstCpte->item(i)->text()).trimmed(), LstCpte->item(i)->checkState());
      QString guardados;
      if (EsModificacion() && titulo_) guardados = titulo_->Tc;
      CargaCpte(LstCpte);
      // The user's own mark wins over the stored one: a line he had unticked stays unticked even
      // if the stored title includes that type. Lines that were not on show before follow the
      // stored title in a change, and otherwise keep the tick CargaCpte gave them.
      for (int i = 0; i < LstCpte->count(); ++i) {
        QListWidgetItem* linea = LstCpte->item(i);
        const QString codigo = CodigoLinea(linea->text()).trimmed();
        if (marcas.contains(codigo))
          linea->setCheckState(marcas.value(codigo));
        else if (EsModificacion())
          linea->setCheckState(ExistePalabra(guardados, codigo, QStringLiteral(",")) ? Qt::Checked : Qt::Unchecked);
      }
    }
    // Cleared only after the block above, so the first pass skips the second reading and each
    // retry does it.
    primera = false;
    if (!cpteCompleto_)
      throw VbError(VbErr::Internal, QStringLiteral("No se pudo leer la lista de tipos de comprobante: el título no "
                                                    "se graba, para no quitarle los tipos que la lista no muestra."));
  });
  return seguir && cpteCompleto_;
}

// Takes the code by width from the end, not by looking for the slash, which a description may
// contain as well. The padding comes with it, so CpteLeido trims the result before comparing.
QString frmTA_TITCOPIADORES::CodigoLinea(const QString& linea) { return linea.right(kAnchoCodigo); }

// Joins the codes of the ticked lines with commas, in list order and with their padding. With no
// line ticked the result is an empty string.
QString frmTA_TITCOPIADORES::TcSeleccionados() const {
  QStringList codigos;
  for (int i = 0; i < LstCpte->count(); ++i)
    if (LstCpte->item(i)->checkState() == Qt::Checked) codigos << CodigoLinea(LstCpte->item(i)->text());
  return codigos.join(QLatin1Char(','));
}

// Each line is inverted on its own, so a mixed list stays mixed: with 2 of 5 ticked, 3 are ticked
// afterwards. From a list all ticked or all unticked it switches the whole of it.
void frmTA_TITCOPIADORES::CmdTodos_Click() {
  for (int i = 0; i < LstCpte->count(); ++i) {
    QListWidgetItem* linea = LstCpte->item(i);
    linea->setCheckState(linea->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

// --- Toolbar -------------------------------------------------------------------------------

void frmTA_TITCOPIADORES::UtilTav1_AccionBarra(const QString& Clave) {
  const QString k = Clave.toUpper();
  Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
  if (k == QLatin1String("NUEVO")) {
    Inicializa();
    // Has to follow Inicializa, which sets the mode back to none.
    Modo = ModoEdicion::Alta;
    txtFields[0]->setFocus();
  } else if (k == QLatin1String("BORRAR")) {
    // When the deletion does not go through, the handler leaves at once and the title stays on the
    // screen.
    if (!Borrar([this] { return Actualizar_Datos(); }, true)) return;
    DatosCargados = false;
    LeerPrimerTitulo(NombreTabla);
    Asignar_Datos();
    // The first title is shown idle: a code typed next replaces its code.
    FocoEnCodigo(true);
  } else if (k == QLatin1String("GRABAR")) {
    // The boxes are cleared, and the next code suggested, just when the save succeeds; after a
    // refusal this handler leaves them alone so the user can correct them.
    if (Grabar([this] { return Datosvalidos(); }, [this] { return Actualizar_Datos(); })) Inicializa();
    // Saved or refused, the code box: with the caret after the code, not over it, so
    // that what is typed next does not replace the code.
    FocoEnCodigo(false);
  } else if (k == QLatin1String("PLANILLA")) {
    p.Paso([&] {
      Listados::MostrarPlanilla(AlmacenTablasPlan::PlanillaTitulos(NombreTabla),
                                gDB().gConnString, QStringLiteral("Títulos Copiadores"));
    });
  } else if (k == QLatin1String("CONSULTAR")) {
    ConsultaCampo();
  } else if (k == QLatin1String("REPORTE")) {
    p.Paso([&] {
      const QString empresa = Contable().Cfg(QStringLiteral("NOMBRE"));
      MotorReportes::ImprimirReporte(QStringLiteral("RP_KT030"), QStringList{QString()}, QString(),
                                     KTStuffContable::gCadenaDSN,
                                     QStringLiteral("empresa = ") + ValoresSql::Literal(empresa));
    });
  } else if (k == QLatin1String("CERRAR")) {
    // No question is asked here, unlike in closeEvent: DetalleOn enables this button just while
    // the detail boxes are closed.
    Form_Unload();
  } else if (k == QLatin1String("CANCELAR")) {
    // DatosCargados is tested first, so with nothing loaded the key has no effect and the user is
    // not asked.
    if (!DatosCargados || !Abandonar(QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                     QStringLiteral("ATENCIÓN!!!")))
      return;
    // The first title is read again but not shown: Inicializa clears the boxes and suggests the
    // next code, whereas BORRAR displays the title through Asignar_Datos.
    LeerPrimerTitulo(NombreTabla);
    Inicializa();
    FocoEnCodigo(true);
  }
}
