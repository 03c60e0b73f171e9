/*
 * Runs the one modeless dialog that places an account, handed over by a calling program, in a
 * group and subgroup of a definition. Mostrar creates or reuses the instance, stores the account
 * in pCuenta and brings the window forward. The three boxes form a chain: picking a definition
 * reloads groups and subgroups, and picking a group reloads its subgroups. ActualizarCuenta checks
 * the choice, asks before moving an account that stands elsewhere and leaves the write to
 * AlmacenVelmar::Ubicar. Closing clears the shared pointer, so the next call builds the dialog
 * again from fresh data.
 */
#include "velmar/definition/FrmPdcVelmar.h"
#include "platform/ui/Twips.h"

#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Utilidades.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/ui/TeclasPantalla.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

const QString kAvisoFaltan = QStringLiteral("Aviso al operador!!!");
const QString kAviso = QStringLiteral("Aviso al operador");

// Positions and sizes in the constructor are in twips, 1440 to the inch. At 96 dpi 15 of them make
// a pixel, so 8205 by 2130 comes to 547 by 142.
constexpr auto Px = EnTwips::APixeles;
constexpr auto Colocar = EnTwips::Ubicar;

// Holds the shared pointer to the open dialog. QPointer turns null by itself when the dialog is
// destroyed, and the static flag makes the clean-up callback register once, on the first call.
// Deleting a null pointer there does nothing.
QPointer<FrmPdcVelmar>& Instancia() {
  static QPointer<FrmPdcVelmar> instancia;
  static const bool unido = EstadoPrograma::Unir([] { delete instancia.data(); });
  (void)unido;
  return instancia;
}

// The dialog's own failures are reported and leave it usable; there is no step to retry.
int ReportarError(const VbError& e, const QString& rutina) {
  Utilidades::InformarError(e, vb::Critical, rutina);
  return vb::Abort;
}

}  // namespace

// Builds the controls as children of the dialog, which then owns them, connects them and loads the
// definitions last, when every box exists to be filled.
FrmPdcVelmar::FrmPdcVelmar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPdcVelmar"));
  setWindowTitle(QStringLiteral("Actualización de Cuentas de Velmar"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(false);
  setFixedSize(Px(8205), Px(2130));

  Label1 = new QLabel(QStringLiteral("Elija el Velmar que desea actualizar."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Colocar(Label1, 1920, 120, 4455, 255);

  const int izquierdas[2] = {1080, 6840};
  for (int i = 0; i < 2; ++i) {
    Image1[i] = new QLabel(this);
    Image1[i]->setObjectName(QStringLiteral("Image1_%1").arg(i));
    Image1[i]->setScaledContents(true);
    Image1[i]->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(32, 32));
    Colocar(Image1[i], izquierdas[i], 120, 480, 480);
  }

  struct Titulo {
    const char* texto;
    int left, top, width, height;
  };
  // The left edge and width of each title are those of the box created below it, so a change to
  // one has to be made to the other.
  const Titulo titulos[3] = {{"Código Velmar", 0, 840, 1095, 495},
                             {"Grupo", 1200, 960, 3615, 255},
                             {"Sub-Grupo", 4800, 960, 3375, 255}};
  for (int i = 0; i < 3; ++i) {
    lblTitulo[i] = new QLabel(QString::fromUtf8(titulos[i].texto), this);
    lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo_%1").arg(i));
    QFont negrita = lblTitulo[i]->font();
    negrita.setBold(true);
    lblTitulo[i]->setFont(negrita);
    lblTitulo[i]->setAlignment(Qt::AlignCenter);
    lblTitulo[i]->setWordWrap(true);
    Colocar(lblTitulo[i], titulos[i].left, titulos[i].top, titulos[i].width, titulos[i].height);
  }

  // The boxes are editable so that code can show a trimmed or blank text, while eventFilter keeps
  // the user from typing codes. The filter goes on the box and on its line edit because either may
  // receive the key.
  auto combo = [this](const char* nombre, int left, int width) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
    Colocar(c, left, 1320, width, 315);
    return c;
  };
  CmbVelm = combo("CmbVelm", 0, 1095);
  CmbGrupo = combo("CmbGrupo", 1200, 3615);
  CmbSubgrupo = combo("CmbSubgrupo", 4800, 3375);

  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  // QDialog presses an auto-default button on Enter. Turning that off keeps Enter in a box from
  // starting the update.
  CmdAceptar->setAutoDefault(false);
  CmdAceptar->setDefault(false);
  Colocar(CmdAceptar, 1800, 1800, 1935, 255);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setAutoDefault(false);
  TeclasPantalla::Instalar(this, {});  // Enter on a focused button presses it
  Colocar(CmdCancelar, 4560, 1800, 1935, 255);

  // A pick by the user (not a text set by the code) reloads the lists below it.
  connect(CmbVelm, &QComboBox::activated, this, [this](int) { CargarGrupos(CmbVelm->currentText()); });
  // Passing the group makes CargarGrupos keep the group list and reload just the subgroups. A
  // blank group is ignored.
  connect(CmbGrupo, &QComboBox::activated, this, [this](int) {
    if (!CmbGrupo->currentText().trimmed().isEmpty()) CargarGrupos(CmbVelm->currentText(), CmbGrupo->currentText());
  });
  connect(CmdAceptar, &QPushButton::clicked, this, [this] { ActualizarCuenta(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { close(); });

  // The screen's own origin is added so that the dialog is centred on a secondary screen too. On a
  // 1920 wide screen starting at 0, a 547 wide dialog goes to 960 - 273 = 687.
  if (QScreen* s = screen()) {
    const QRect r = s->geometry();
    move(r.x() + r.width() / 2 - width() / 2, r.y() + r.height() / 2 - height() / 2);
  }
  CargarDefiniciones();
}

FrmPdcVelmar::~FrmPdcVelmar() {
  // A closed dialog waits for its deletion while Mostrar may already have made another. The
  // comparison keeps the old one from clearing the pointer to the new one.
  if (Instancia() == this) Instancia() = nullptr;
}

void FrmPdcVelmar::closeEvent(QCloseEvent* event) {
  event->accept();
  // The next VelmarCta loads the dialog afresh.
  if (Instancia() == this) Instancia() = nullptr;
  hide();
  // Deletion is left to the event loop because close() is also called from ActualizarCuenta, which
  // is still running on this object.
  deleteLater();
}

// Keeps the boxes to picking from their lists by swallowing the keys that would edit the text.
// Arrows, Tab and Enter pass, so the keyboard can still move through lists and controls.
bool FrmPdcVelmar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool esCaja = watched == CmbVelm || watched == CmbGrupo || watched == CmbSubgrupo ||
                        watched == CmbVelm->lineEdit() || watched == CmbGrupo->lineEdit() ||
                        watched == CmbSubgrupo->lineEdit();
    if (esCaja) {
      // Backspace carries character 8, below the limit tested next, so it has to be refused by its
      // key.
      if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) return true;
      const QString t = k->text();
      // Character 48 is "0": digits and letters stop here, while keys without text and lower
      // characters such as Enter (13) go on.
      if (!t.isEmpty() && t.at(0).unicode() >= 48) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Fills the definition list, shows the first code and then loads its groups. With no definitions
// the three boxes stay empty.
void FrmPdcVelmar::CargarDefiniciones() {
  bool cargado = false;
  Procedimiento p(QStringLiteral("CargarDefiniciones"), ReportarError);
  p.Paso([&] {
    // Read before the boxes are cleared, so a failed read leaves them as they were.
    const auto cabeceras = AlmacenVelmar::Cabeceras();
    CmbVelm->clear();
    CmbGrupo->clear();
    CmbSubgrupo->clear();
    for (const auto& cabecera : cabeceras) CmbVelm->addItem(cabecera.first);
    if (CmbVelm->count() == 0) return;
    CmbVelm->setCurrentIndex(0);
    CmbVelm->setEditText(CmbVelm->itemText(0).trimmed());
    cargado = true;
  });
  // Called outside the step because CargarGrupos has its own and reports its own errors. The flag
  // skips it when the list is empty or could not be read.
  if (cargado) CargarGrupos(CmbVelm->currentText());
}

// Without `Grupo` it reloads the groups, shows the first and leaves the subgroup blank for the
// user to choose. With it, the group list stays and the first subgroup is shown. `Grupo` acts as a
// switch: the subgroups are looked up by the text in CmbGrupo, not by its value.
void FrmPdcVelmar::CargarGrupos(const QString& Codigo, const std::optional<QString>& Grupo) {
  Procedimiento p(QStringLiteral("CargarGrupos"), ReportarError);
  p.Paso([&] {
    const QString codigo = Codigo.trimmed();
    if (!Grupo) {
      const QStringList grupos = AlmacenVelmar::Grupos(codigo);
      CmbGrupo->clear();
      CmbGrupo->addItems(grupos);
      if (CmbGrupo->count() > 0) {
        CmbGrupo->setCurrentIndex(0);
        CmbGrupo->setEditText(CmbGrupo->itemText(0));
      }
    }
    const QStringList subgrupos = AlmacenVelmar::Subgrupos(codigo, CmbGrupo->currentText());
    CmbSubgrupo->clear();
    // Blanked before the early return, so a group without subgroups does not keep showing one of
    // the previous group's.
    CmbSubgrupo->setEditText(QString());
    if (subgrupos.isEmpty()) return;
    CmbSubgrupo->addItems(subgrupos);
    if (Grupo) {
      CmbSubgrupo->setCurrentIndex(0);
      CmbSubgrupo->setEditText(CmbSubgrupo->itemText(0));
    } else {
      // Qt makes the first item current when items are added to an empty combo, so the selection
      // has to be taken off again. ActualizarCuenta refuses a blank subgroup, which makes the user
      // choose.
      CmbSubgrupo->setCurrentIndex(-1);
      CmbSubgrupo->setEditText(QString());
    }
  });
}

// Works in two stages: `revisar` runs the checks and questions without writing, then `p` carries
// the write. The checks go from missing data to lengths, hidden account, principal account and
// present place, and the first refusal ends them.
void FrmPdcVelmar::ActualizarCuenta() {
  const QString cuenta = pCuenta.trimmed();
  const QString codigo = CmbVelm->currentText().trimmed();
  const QString grupo = CmbGrupo->currentText().trimmed();
  const QString subgrupo = CmbSubgrupo->currentText().trimmed();
  // A blank account would match the subgroup rows (their CUENTA is blank once
  // trimmed): it is refused with the other missing data.
  if (codigo.isEmpty() || grupo.isEmpty() || subgrupo.isEmpty() || cuenta.isEmpty()) {
    // The account comes from the calling program: only an empty box can be pointed at.
    QComboBox* vacia = codigo.isEmpty() ? CmbVelm : grupo.isEmpty() ? CmbGrupo : subgrupo.isEmpty() ? CmbSubgrupo : nullptr;
    const QString faltan = QStringLiteral("Faltan completar datos!!!");
    if (vacia) Rechazo::Rechazar(vacia, faltan, vb::Critical + vb::OKOnly, kAvisoFaltan);
    else MsgBox(faltan, vb::Critical + vb::OKOnly, kAvisoFaltan);
    return;
  }

  // Starts true so that an account with no row in the definition is added without a question.
  bool escribir = true;
  // Set by each refusal in the step. Returning from the lambda ends just the step, and `escribir`
  // is still true then, so without this flag the write would follow.
  bool terminar = false;
  Procedimiento revisar(QStringLiteral("ActualizarCuenta"), ReportarError);
  revisar.Paso([&] {
    // The account comes from another program: one its column cannot hold is refused
    // here, by name, rather than by the database.
    const AlmacenVelmar::Largos largos = AlmacenVelmar::LargosColumnas();
    struct Valor {
      const QString* texto;
      const char* nombre;
      int largo;
      QComboBox* caja;  // none for the account, which comes from the calling program
    };
    // The account is checked first, and the first text that is too long ends the check, so the
    // user gets one message at a time.
    const Valor valores[] = {{&cuenta, "La cuenta", largos.cuenta, nullptr},
                             {&codigo, "El código", largos.codigo, CmbVelm},
                             {&grupo, "El grupo", largos.grupo, CmbGrupo},
                             {&subgrupo, "El subgrupo", largos.subgrupo, CmbSubgrupo}};
    for (const Valor& v : valores)
      if (v.texto->size() > v.largo) {
        const QString texto = AlmacenVelmar::TextoExcedido(QString::fromUtf8(v.nombre), v.largo);
        if (v.caja) Rechazo::Rechazar(v.caja, texto, vb::Critical + vb::OKOnly, kAvisoFaltan);
        else MsgBox(texto, vb::Critical + vb::OKOnly, kAvisoFaltan);
        terminar = true;
        return;
      }
    // An account the user's chart hides is not his to place: refused before anything
    // is read of where it stands, so no question names its group.
    if (CuentasOcultas::CuentaOculta(gDB().gCnn, cuenta)) {
      MsgBox(QStringLiteral("La cuenta informada no está en el plan de cuentas de su usuario."),
             vb::Critical + vb::OKOnly, kAvisoFaltan);
      close();
      terminar = true;
      return;
    }
    if (AlmacenVelmar::EsPrincipal(codigo, cuenta)) {
      MsgBox(QStringLiteral("La cuenta que desea actualizar ya esta informada como parte de las cuentas principales "
                            "del flujo de fondos!!!!"),
             vb::Critical + vb::OKOnly, kAvisoFaltan);
      close();
      terminar = true;
      return;
    }
    if (const auto actual = AlmacenVelmar::Ubicacion(codigo, cuenta)) {
      const QString grupoActual = actual->first;
      // The database may hold the name in another letter case, so "Ingresos" and "INGRESOS" count
      // as the same group and raise no question.
      if (grupoActual.compare(grupo, Qt::CaseInsensitive) != 0) {
        const QString pregunta = QStringLiteral("¡Atencion!: La cuenta seleccionada se encuentra asociada al grupo ") +
                                 grupoActual + QStringLiteral(".") + QChar(13) +
                                 QStringLiteral(" Una cuenta no puede estar asociada a más de un grupo o subgrupo ") +
                                 QStringLiteral("¿Desea Usted eliminarla del Grupo Actual y cambiarla al nuevo grupo?");
        escribir = MsgBox(pregunta, vb::YesNo + vb::Exclamation, kAviso) == vb::Yes;
      } else if (actual->second.compare(subgrupo, Qt::CaseInsensitive) != 0) {
        const QString pregunta =
            QStringLiteral("¡Atencion!: La cuenta seleccionada se encuentra asociada a más de un Sub-Grupo.") +
            QChar(13) + QStringLiteral(" Una cuenta no puede estar asociada a más de un grupo o subgrupo ") +
            QStringLiteral("¿Desea Usted eliminarla del Sub-Grupo actual y cambiarla al nuevo Sub-Grupo?");
        escribir = MsgBox(pregunta, vb::YesNo + vb::Exclamation, kAviso) == vb::Yes;
      } else {
        escribir = false;  // already where the user asked
      }
    }
  });
  // Abandonado has to be tested as well: an error in the checks leaves `escribir` at its initial
  // true. When the user answers no, or the account already stands there, the dialog stays open.
  if (terminar || revisar.Abandonado() || !escribir) return;
  // Built without ReportarError, which always answers Abort, so the write's errors follow
  // Procedimiento's default handling.
  Procedimiento p(QStringLiteral("ActualizarCuenta"));
  if (!AlmacenVelmar::Ubicar(codigo, grupo, subgrupo, cuenta, p)) {
    // A refused write leaves the row as it was; the dialog stays for another try.
    Transaccion::AvisarNadaGrabado(windowTitle());
    return;
  }
  close();
}

void FrmPdcVelmar::Instalar() {
  // Puts Mostrar in KTDLL's VelmarCta slot, so callers reach the dialog without depending on this
  // class. It has to run before the first such call.
  KTDLL::PantallasInstaladas().VelmarCta = [](const QString& Cuenta) { Mostrar(Cuenta); };
}

// An open dialog is reused: it takes the new account but keeps its lists and the user's picks,
// since definitions are loaded in the constructor.
void FrmPdcVelmar::Mostrar(const QString& Cuenta) {
  QPointer<FrmPdcVelmar>& instancia = Instancia();
  if (!instancia) instancia = new FrmPdcVelmar;
  instancia->pCuenta = Cuenta;
  instancia->show();
  instancia->raise();
  instancia->activateWindow();
}

// Null when no dialog is open. The dialog deletes itself after closing, so callers should not keep
// or delete the pointer.
FrmPdcVelmar* FrmPdcVelmar::Actual() { return Instancia().data(); }
