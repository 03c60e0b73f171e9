/*
 * Purges old movements for good, up to a cut-off that is either the end date of a chosen closed
 * fiscal year or a typed date. Form_Load picks the mode once and keeps it in porEjercicio_, and
 * the checks read their box according to it. The Aceptar button enters Depurar, which lets
 * ValidaDepuracion run Comprobar and ask the user; Comprobar leaves the cut-off in corte_, and the
 * deleting steps then run in a fixed order until one does not commit. While they run, enCurso_
 * bars a second purge and keeps the window open.
 */
#include "purges/FrmDep.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "platform/ui/Controles.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"
#include "purges/Depuracion.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kAviso = QStringLiteral("Aviso al operador");
const QString kInexistente = QStringLiteral("Ejercicio inexistente!!!");
const QString kAbierto = QStringLiteral("El Ejercicio a depurar debe estar cerrado");

// A refusal of a check: critical icon, the operator's title, the box named and focused.
void Rechazar(QWidget* caja, const QString& texto) { Rechazo::Rechazar(caja, texto, vb::Critical, kAviso); }

// The fiscal year that the box names, read with its number as a parameter.
struct Ejercicio {
  bool existe = false;
  bool cerrado = false;
  QString descripcion;
  // Stays an invalid date when the year has no end date, which Comprobar refuses before it can
  // serve as a cut-off.
  QDate hasta;
};

// Text that is not a whole number gives the same answer as a year with no row: existe stays false
// and the other fields keep their defaults. " 12 " is read as 12, while "12a" or an empty box ends
// before any read.
Ejercicio BuscarEjercicio(const QString& texto) {
  Ejercicio e;
  bool ok = false;
  const int periodo = texto.trimmed().toInt(&ok);
  if (!ok) return e;
  Procedimiento p(QStringLiteral("CmdAceptar_Click"));
  p.Paso([&] {
    const std::optional<AlmacenContable::FilaEjercicio> fila = AlmacenContable::LeerEjercicioNumero(periodo);
    if (!fila) return;
    e.existe = true;
    e.cerrado = Utilidades::NoNuloNum(fila->cerrado).ToBool();
    e.descripcion = Utilidades::NoNuloTexto(fila->descripcion);
    if (!fila->fechaHasta.IsNull()) e.hasta = fila->fechaHasta.ToDate().date();
  });
  return e;
}

// The first fiscal year not closed whose days reach the cut-off: purging into it
// would delete live journal lines (its opening balances among them) and change the
// balances of a year still in use.
QString EjercicioAbiertoAlcanzado(const QDate& corte, QDate* desde) {
  QString periodo;
  Procedimiento p(QStringLiteral("CmdAceptar_Click"));
  p.Paso([&] {
    for (const AlmacenContable::FilaEjercicio& e : AlmacenContable::LeerEjercicios()) {
      if (Utilidades::NoNuloNum(e.cerrado).ToBool()) continue;
      // An open year without a start date cannot be placed against the cut-off, so it takes no
      // part in the comparison.
      if (e.fechaDesde.IsNull()) continue;
      const QDate d = e.fechaDesde.ToDate().date();
      // Keeps the earliest start among the open years reached; a year starting on the cut-off
      // itself counts as reached. With a cut-off of 31/12/2020 and open years starting 01/07/2020,
      // 01/01/2020 and 01/01/2021, the first is kept, the second replaces it and the third is
      // skipped. *desde is compared only once periodo is filled, because before that it holds no
      // date of ours.
      if (d > corte || (!periodo.isEmpty() && d >= *desde)) continue;
      periodo = Utilidades::NoNuloTexto(e.periodo).trimmed();
      *desde = d;
    }
  });
  // Empty when no open year is reached; *desde is then left as the caller passed it.
  return periodo;
}
}  // namespace

FrmDep::FrmDep(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDep"));
  setWindowTitle(QStringLiteral("Depuraciones"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* raiz = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral(
      "Este proceso eliminará físicamente los registros correspondientes al Ejercicio seleccionado. El ejercicio "
      "seleccionado debe estar cerrado. Se recomienda realizar una copia de resguardo de la base de datos, y emitir "
      "los listados correspondientes del ejercicio en cuestión..."));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  raiz->addWidget(Label1);

  auto* grilla = new QGridLayout;
  // The style's own waste-bin picture: every platform draws it, whatever its fonts.
  QIcon tacho = style()->standardIcon(QStyle::SP_TrashIcon);
  // Fallback for a style that has no waste-bin icon, so that both picture labels still show
  // something.
  if (tacho.isNull()) tacho = style()->standardIcon(QStyle::SP_DialogDiscardButton);
  const int lado = style()->pixelMetric(QStyle::PM_SmallIconSize) * 2;
  ImgBasura = new QLabel;
  ImgBasura->setObjectName(QStringLiteral("ImgBasura"));
  ImgBasura->setPixmap(tacho.pixmap(lado, lado));
  ImgTachito = new QLabel;
  ImgTachito->setObjectName(QStringLiteral("ImgTachito"));
  ImgTachito->setPixmap(tacho.pixmap(lado, lado));
  lbln = new QLabel(QStringLiteral("Ingrese  Ejercicio a Depurar"));
  lbln->setObjectName(QStringLiteral("lbln"));
  QFont negrita = lbln->font();
  negrita.setBold(true);
  lbln->setFont(negrita);
  txtFields = new QComboBox;
  txtFields->setObjectName(QStringLiteral("txtFields"));
  txtFields->setEditable(true);
  // Campo_Valida chooses its check by this property, not by the widget, so the text must stay
  // equal to the one it compares with; txtFecha carries "Fecha" for the same reason.
  txtFields->setProperty("DataField", QStringLiteral("Ejercicio"));
  lblDesc = new QLabel(QStringLiteral("..."));
  lblDesc->setObjectName(QStringLiteral("lblDesc"));
  lblDesc->setWordWrap(true);
  lblHasta = new QLabel(QStringLiteral("Ingrese Fecha hasta:"));
  lblHasta->setObjectName(QStringLiteral("lblHasta"));
  lblHasta->setFont(negrita);
  txtFecha = new QLineEdit;
  txtFecha->setObjectName(QStringLiteral("txtFecha"));
  // Ten characters hold a full dd/mm/yyyy date.
  txtFecha->setMaxLength(10);
  txtFecha->setProperty("DataField", QStringLiteral("Fecha"));
  txtFecha->setProperty("Tag", QStringLiteral("Fecha"));
  lbln->setBuddy(txtFields);
  lblHasta->setBuddy(txtFecha);
  grilla->addWidget(ImgBasura, 0, 0);
  grilla->addWidget(ImgTachito, 1, 0);
  grilla->addWidget(lbln, 0, 1);
  grilla->addWidget(txtFields, 0, 2);
  grilla->addWidget(lblDesc, 1, 1, 1, 2);
  grilla->addWidget(lblHasta, 2, 1);
  grilla->addWidget(txtFecha, 2, 2);
  raiz->addLayout(grilla);

  auto* botones = new QHBoxLayout;
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"));
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdCAncelar = new QPushButton(QStringLiteral("&Cancelar"));
  CmdCAncelar->setObjectName(QStringLiteral("CmdCAncelar"));
  botones->addStretch();
  botones->addWidget(CmdAceptar);
  botones->addWidget(CmdCAncelar);
  raiz->addLayout(botones);

  auto* marco = new QFrame;
  marco->setFrameShape(QFrame::Panel);
  auto* lm = new QVBoxLayout(marco);
  PBDepurar = new QProgressBar;
  PBDepurar->setObjectName(QStringLiteral("PBDepurar"));
  lm->addWidget(PBDepurar);
  raiz->addWidget(marco);

  connect(CmdAceptar, &QPushButton::clicked, this, &FrmDep::Depurar);
  connect(CmdCAncelar, &QPushButton::clicked, this, &QWidget::close);
  // activated fires when the user picks an entry, not when code changes the index, so the filling
  // done in Form_Load raises no refusal.
  connect(txtFields, QOverload<int>::of(&QComboBox::activated), this, [this] { Campo_Valida(txtFields); });
  for (QWidget* caja : {static_cast<QWidget*>(txtFields), static_cast<QWidget*>(txtFecha)}) caja->installEventFilter(this);
  // In an editable combo box the typing happens in its inner line edit, which gets the key events
  // itself; without a filter there, Enter would not reach the check in eventFilter.
  if (txtFields->lineEdit()) txtFields->lineEdit()->installEventFilter(this);
  // Enter on a focused button presses it; neither is the window's default or cancel.
  TeclasPantalla::Instalar(this, {});

  // Runs after every widget exists, because it fills and enables them, and before the size is
  // fixed, because the text it may put in lblDesc counts in the size hint.
  Form_Load();
  setFixedSize(sizeHint().expandedTo(QSize(520, 260)));
}

FrmDep::~FrmDep() = default;

void FrmDep::Instalar() {
  // Stores a launcher and shows nothing yet; a new window is made at each call of it.
  KTDLL::PantallasInstaladas().Depuraciones = [] {
    auto* f = new FrmDep;
    // The window has no parent and nobody keeps its pointer, so closing it is what frees it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
  };
}

// Settles the mode of the screen: with at least one closed year the user picks from the list and
// the date box is disabled; with none, the year box is disabled and a date is typed. porEjercicio_
// must agree with the enabled box, since Comprobar and FechaDepuracion read the box it points to.
void FrmDep::Form_Load() {
  Procedimiento p(QStringLiteral("Form_Load"));
  p.Paso([&] { Utilidades::CentrarFormulario(this); });
  p.Paso([&] { KTStuffContable::IniciarSesion(); });
  QList<AlmacenContable::FilaEjercicio> cerrados;
  p.Paso([&] { cerrados = AlmacenContable::LeerEjerciciosCerrados(); });
  p.Paso([&] {
    if (!cerrados.isEmpty()) {
      txtFields->clear();
      for (const AlmacenContable::FilaEjercicio& e : cerrados) txtFields->addItem(Utilidades::NoNuloTexto(e.periodo));
      // Adding the first entry to an empty combo box makes it the current one. Clearing index and
      // text leaves no year chosen, so a purge cannot start on a year the user never picked;
      // ValidaDepuracion refuses the empty box.
      txtFields->setCurrentIndex(-1);
      txtFields->setEditText(QString());
      lbln->setEnabled(true);
      lblDesc->setEnabled(true);
      txtFields->setEnabled(true);
      lblHasta->setEnabled(false);
      txtFecha->setEnabled(false);
      porEjercicio_ = true;
    } else {
      MsgBox(QStringLiteral("Atención, No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración "
                            "hasta una determinada fecha!!!"));
      lbln->setEnabled(false);
      lblDesc->setText(QStringLiteral(
          "No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración hasta una determinada fecha!!!"));
      lblDesc->setEnabled(false);
      txtFields->setEnabled(false);
      lblHasta->setEnabled(true);
      txtFecha->setEnabled(true);
      porEjercicio_ = false;
    }
  });
}

// Early feedback for one box, on Enter or when a year is picked. It does not decide whether the
// purge may run: Depurar goes through Comprobar, which reads the year again.
void FrmDep::Campo_Valida(QWidget* caja) {
  QString texto;
  if (auto* c = qobject_cast<QComboBox*>(caja)) texto = c->currentText();
  else if (auto* e = qobject_cast<QLineEdit*>(caja)) texto = e->text();
  texto = texto.trimmed();
  const QString campo = caja->property("DataField").toString().trimmed();
  if (campo.compare(QStringLiteral("Ejercicio"), Qt::CaseInsensitive) == 0) {
    if (texto.isEmpty()) return Rechazar(caja, QStringLiteral("Debe ingresar código de ejercicio"));
    const Ejercicio e = BuscarEjercicio(texto);
    if (!e.existe) return Rechazar(caja, kInexistente);
    // Written before the closed check, so the user also sees which year he named when it is
    // refused for being open. An invalid end date leaves the part after the colon blank.
    lblDesc->setText(e.descripcion + QStringLiteral("  (Fecha Fin del Ejercicio: ") +
                     e.hasta.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")"));
    if (!e.cerrado) Rechazar(caja, kAbierto);
  } else if (campo.compare(QStringLiteral("Fecha"), Qt::CaseInsensitive) == 0) {
    if (!Depuracion::LeerFecha(texto).isValid()) Rechazar(caja, QStringLiteral("Debe ingresar una fecha válida!!!"));
  }
}

// Goes from the checks on the box itself to the ones that look at the movements, and stops at the
// first refusal. The caller's date is written only after the last check has passed, so a refused
// call leaves it unchanged.
bool FrmDep::Comprobar(QDate* corte) {
  QDate d;
  if (porEjercicio_) {
    const Ejercicio e = BuscarEjercicio(txtFields->currentText());
    // The comma operator shows the refusal and then yields false, so message and result stay in
    // one statement.
    if (!e.existe) return Rechazar(txtFields, kInexistente), false;
    if (!e.cerrado) return Rechazar(txtFields, kAbierto), false;
    if (!e.hasta.isValid()) return Rechazar(txtFields, QStringLiteral("El Ejercicio a depurar no tiene una Fecha Fin válida!!!")), false;
    d = e.hasta;
  } else {
    d = Depuracion::LeerFecha(txtFecha->text());
    if (!d.isValid()) return Rechazar(txtFecha, QStringLiteral("Debe ingresar una fecha válida!!!")), false;
    QDate desde;
    const QString abierto = EjercicioAbiertoAlcanzado(d, &desde);
    if (!abierto.isEmpty())
      return Rechazar(txtFecha, QStringLiteral("La fecha de depuración alcanza el ejercicio %1, que no está cerrado (comienza el "
                                     "%2): no se pueden depurar movimientos de un ejercicio abierto!!!")
                          .arg(abierto, desde.toString(QStringLiteral("dd/MM/yyyy")))),
             false;
  }
  // The purge deletes every row before the cut-off: a user whose chart hides some of
  // them could neither list them first nor see what went, so he is refused, told
  // nothing of which they are.
  const long ocultas = Depuracion::LineasOcultas(d);
  // A negative count means that the count failed and was already reported, so no second message is
  // shown. It must not fall through as if no line were hidden.
  if (ocultas < 0) return false;
  if (ocultas > 0) {
    MsgBox(QStringLiteral("El período a depurar tiene registros de cuentas que su usuario no puede ver: no se puede "
                          "depurar!!!"),
           vb::Critical, kAviso);
    return false;
  }
  // The stock step is the third of the purge. Asking for its plan now refuses the cut-off while
  // nothing is deleted; found later, the same refusal would come after the applications and the
  // journal lines had been committed as deleted.
  if (Depuracion::MostrarRechazo(Depuracion::PlanificarStock(d))) return false;
  if (corte) *corte = d;
  return true;
}

// Empty or unreadable input is refused first, then come the full checks, and the question is last,
// so the user confirms only a purge that has passed them. corte_ is filled here for Depurar.
bool FrmDep::ValidaDepuracion() {
  if (porEjercicio_ && txtFields->currentText().trimmed().isEmpty()) {
    Rechazo::Rechazar(txtFields, QStringLiteral("Debe informar el número de ejercicio a depurar"), vb::OKOnly, QString());
    return false;
  }
  if (!porEjercicio_ && !Depuracion::LeerFecha(txtFecha->text()).isValid()) {
    Rechazo::Rechazar(txtFecha, QStringLiteral("Debe informar una fecha válida hasta donde quiere depurar!!!"), vb::OKOnly,
                      QString());
    return false;
  }
  // Whatever the boxes' own checks said, nothing is deleted past a refusal.
  if (!Comprobar(&corte_)) return false;
  const QString cr = QStringLiteral("\r");
  const QString pregunta =
      QStringLiteral("Se eliminarán físicamente los registros correspondientes al ejercicio seleccionado.") + cr + cr +
      QStringLiteral("Antes de realizar este proceso es recomendable realizar una copia de resguardo de la") + cr +
      QStringLiteral("                 base de datos y Emitir los listados correspondientes.              ") + cr + cr +
      QStringLiteral("                     ¿Realmente desea ejecutar este proceso?                        ") + cr;
  // Any answer other than Yes falls through to the cancelled message and false.
  if (MsgBox(pregunta, vb::YesNo | vb::Information | vb::Destructiva, kAviso) == vb::Yes) return true;
  MsgBox(QStringLiteral("Depuración Cancelada!!!"), vb::Information, kAviso);
  return false;
}

// The argument counts only in the year mode; in the date mode the typed box is read and the
// argument ignored. A year ending on 31 December 2020 gives "31/12/2020".
QString FrmDep::FechaDepuracion(const QString& ejercicio) {
  const QDate d = porEjercicio_ ? BuscarEjercicio(ejercicio).hasta : Depuracion::LeerFecha(txtFecha->text());
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void FrmDep::Depurar() {
  // Stops a second start while a purge is running, in case a click is handled between two steps.
  if (enCurso_) return;
  if (!ValidaDepuracion()) return;
  // A local copy that the steps capture by value, so the whole run uses the one cut-off that was
  // checked and confirmed.
  const QDate corte = corte_;
  // Children before parents, so that a stop leaves no row pointing at a deleted
  // one: applications before the journal lines they apply, the journal lines and
  // stock movements before the vouchers that produced them, each voucher family's
  // details before its headers.
  struct Paso {
    // Names the table in the message when the step stops the purge.
    QString tabla;
    // Does the deleting and returns whether it committed.
    std::function<bool()> correr;
  };
  // Builds a step from its name without running it. Tabla gives null for an unknown name and the
  // result is used at once, so a name added to the list below must be one that Tabla knows.
  auto lotes = [&](const char* nombre) {
    const QString rutina = QString::fromLatin1(nombre);
    const Depuracion::TablaLotes* t = Depuracion::Tabla(rutina);
    return Paso{t->tabla, [rutina, t, corte] { return Depuracion::DepurarPorLotes(rutina, *t, corte); }};
  };
  // Building this list deletes nothing; the functions run in the loop below, in this order.
  const QList<Paso> pasos{
      lotes("DepuraAplicaciones"),
      {QStringLiteral("MV_ASIENTOS"),
       [&] {
         // The journal step reports its progress as 0 to 10, so the bar takes the same range.
         PBDepurar->setRange(0, 10);
         const bool ok = Depuracion::DepuraAsientos(corte, [this](int v) { PBDepurar->setValue(v); });
         // The upper picture disappears once the journal lines are committed as deleted, and
         // stays, or comes back, when that step fails.
         ImgBasura->setVisible(!ok);
         return ok;
       }},
      {QStringLiteral("V_MV_STOCK"), [corte] { return Depuracion::DepuraStock(corte); }},
      lotes("DepuraVCpteInsumos"),
      lotes("DepuraVCpteObserv"),
      lotes("DepuraVCpteTareas"),
      lotes("DepuraVCpteDoc"),
      lotes("DepuraVCpte"),
      lotes("DepuraCCpteInsumos"),
      lotes("DepuraCCpteObserv"),
      lotes("DepuraCCpteTareas"),
      lotes("DepuraCCpte"),
  };
  enCurso_ = true;
  CmdAceptar->setEnabled(false);
  CmdCAncelar->setEnabled(false);
  QString detenida;
  // Each step commits by itself, so a stop does not bring back what earlier steps deleted. If the
  // fifth, DepuraVCpteObserv, fails, the four before it stay purged and the seven after it are not
  // run.
  for (const Paso& paso : pasos) {
    if (paso.correr()) continue;
    detenida = paso.tabla;
    break;
  }
  CmdAceptar->setEnabled(true);
  CmdCAncelar->setEnabled(true);
  enCurso_ = false;
  // The table name doubles as the sign of a stop, so every step needs a non-empty tabla; otherwise
  // a failed purge would be announced as finished.
  if (!detenida.isEmpty()) {
    MsgBox(QStringLiteral("Atención, la depuración se detuvo en la tabla %1, que quedó como estaba. Los pasos "
                          "siguientes no se ejecutaron!!!")
               .arg(detenida),
           vb::Critical, kAviso);
    return;
  }
  MsgBox(QStringLiteral("        El proceso finalizó con éxito!!!        ") + QStringLiteral("\r") +
             QStringLiteral("Luego del proceso de depuración es recomendable realizar una compactación de la base de datos."),
         vb::Information, kAviso);
}

void FrmDep::closeEvent(QCloseEvent* event) {
  // The window's own close button is not disabled during a purge as the two push buttons are, so
  // the close is refused here.
  if (enCurso_) {
    event->ignore();
    return;
  }
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}

// Colours the focused box, selects its text and makes Enter validate it. Focus events go on to the
// base class, so the boxes still handle them as usual.
bool FrmDep::eventFilter(QObject* objeto, QEvent* evento) {
  QWidget* caja = nullptr;
  // Events of the combo box and of its inner line edit both count as txtFields, so colour and
  // check act on the whole box whichever of them has the focus.
  if (objeto == txtFecha) caja = txtFecha;
  else if (objeto == txtFields || (txtFields->lineEdit() && objeto == txtFields->lineEdit())) caja = txtFields;
  if (caja) {
    if (evento->type() == QEvent::FocusIn) {
      caja->setStyleSheet(QStringLiteral("background-color: rgb(0,255,255);"));
      if (caja == txtFecha) txtFecha->selectAll();
      else if (txtFields->lineEdit()) txtFields->lineEdit()->selectAll();
    } else if (evento->type() == QEvent::FocusOut) {
      caja->setStyleSheet(QStringLiteral("background-color: white;"));
    } else if (evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(evento);
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      if (caja == txtFields && enter) {
        Campo_Valida(txtFields);
        // Returning true ends the key press here, so neither the box nor a later handler acts on
        // the same Enter.
        return true;
      }
      if (caja == txtFecha && enter) {
        Campo_Valida(txtFecha);
        return true;
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}
