/*
 * Lets the user correct the parameters of a database connection and hands them back to the
 * data-access layer. Instalar plugs Mostrar into that layer; Mostrar fills a new dialog from the
 * given data, shows it, and writes the boxes back only when Aceptar is set. Inside the dialog a
 * list entry fills the boxes, the server text steers the platform box, and the platform decides
 * whether the port box is in use. ServidorConexion finally joins server and port into the one text
 * that the connection takes.
 */
#include "app/pantallas/frmAcceso.h"
#include "app/pantallas/frmAccesoInterno.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Utilidades.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

using frmAccesoInterno::ClaveServidor;
using frmAccesoInterno::kPuertoPorDefecto;
using frmAccesoInterno::SinPuerto;

namespace {

frmAcceso* gActual = nullptr;

// A local static is built on first use, so the start-up order of the program's files does not
// matter to callers.
frmAcceso::Presentador& PresentadorActual() {
  static frmAcceso::Presentador presentador;
  return presentador;
}

// The dialog goes back to its modal display; none is being shown.
const bool gDialogoUnido = EstadoPrograma::Unir([] {
  PresentadorActual() = nullptr;
  gActual = nullptr;
});

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, bool negrita) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setAutoDefault(false);  // Enter in a box never closes the dialog
  if (negrita) {
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
  }
  return b;
}

QLineEdit* Caja(QWidget* padre, const char* nombre, const QString& tip) {
  auto* c = new QLineEdit(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setToolTip(tip);
  return c;
}

// A box as wide as its text or its hint, so neither is cut; the dialog's layout grows
// with it, up to half the screen (a longer path scrolls inside its box).
void AjustarAncho(QLineEdit* caja) {
  const QFontMetrics fm(caja->font());
  const int contenido = std::max(fm.horizontalAdvance(caja->text()), fm.horizontalAdvance(caja->placeholderText()));
  const int tope = caja->screen() ? caja->screen()->availableGeometry().width() / 2 : 640;
  // A text 200 pixels wide with an average character of 7 gives 200 + 14 + 12 = 226; on a screen
  // 1920 wide the limit is 960.
  caja->setMinimumWidth(std::min(contenido + 2 * fm.averageCharWidth() + 12, tope));
}

}  // namespace

// --- The dialog ---------------------------------------------------------------------------------

frmAcceso::frmAcceso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  setModal(true);
  QPalette blanco = palette();
  blanco.setColor(QPalette::Window, Qt::white);
  setPalette(blanco);
  setAutoFillBackground(true);

  QFont negrita = font();
  negrita.setBold(true);
  Label1_0 = new QLabel(QStringLiteral("Complete los datos de conexion"), this);
  Label1_0->setObjectName(QStringLiteral("Label1_0"));
  Label1_0->setFont(negrita);
  Label1_0->setAlignment(Qt::AlignCenter);
  Label1_1 = new QLabel(QStringLiteral("Conexiones registradas"), this);
  Label1_1->setObjectName(QStringLiteral("Label1_1"));
  Label1_1->setFont(negrita);
  Label1_1->setAlignment(Qt::AlignCenter);

  CrearDatosConexion();

  lstBases = new QListWidget(this);
  lstBases->setObjectName(QStringLiteral("lstBases"));

  bcAceptar = Boton(this, "bcAceptar", QStringLiteral("Aceptar"), true);
  bcCancelar = Boton(this, "bcCancelar", QStringLiteral("Cancelar"), true);
  CmdRegistrar = Boton(this, "CmdRegistrar", QStringLiteral("Registrar"), false);
  CmdLineaComando = Boton(this, "CmdLineaComando", QStringLiteral("Crear Acceso Directo"), false);

  // Both steps use the widgets by pointer, so they come after the last one is created. Conectar
  // must also run before llenarlist, whose selection of the first row fills the boxes through a
  // signal.
  Disponer();
  Conectar();

  TeclasPantalla::Instalar(this, [this] { reject(); });
  // The boxes open holding the last connection's values: typing replaces them.

  // Load.
  Utilidades::CentrarFormulario(this, false);
  llenarlist();
  // The user box is built holding one blank. When no list entry has overwritten it, this pass
  // empties it so that its hint shows.
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(caja);
  for (QLineEdit* caja : {TxtUserId, TxtDbName, TxtServidor}) {
    AjustarAncho(caja);
    connect(caja, &QLineEdit::textChanged, this, [caja] { AjustarAncho(caja); });
  }
}

void frmAcceso::CrearDatosConexion() {
  framAcceso = new QGroupBox(this);
  framAcceso->setObjectName(QStringLiteral("framAcceso"));
  TxtUserId = Caja(framAcceso, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
  TxtUserId->setText(QStringLiteral(" "));
  TxtUserPassword = Caja(framAcceso, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  TxtDbName = Caja(framAcceso, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
  TxtServidor = Caja(framAcceso, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
  CboPlataformaDB = new QComboBox(framAcceso);
  CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
  // The order of the items is part of the code: EsOracle tests for index 1 and EsSQLite for 2, and
  // SeguirAlServidor and Mostrar set the platform by number.
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"), QStringLiteral("SQLite (archivo)")});
  TxtPuerto = Caja(framAcceso, "TxtPuerto", QStringLiteral("Ingrese el Puerto "));
  TxtPuerto->setText(kPuertoPorDefecto);
  // A port is a number: nothing else can be typed into it.
  TxtPuerto->setMaxLength(5);
  TxtPuerto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), TxtPuerto));
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
    caja->setPlaceholderText(Sugerencia(caja));

  // Each box keeps a caption of its own: the hint disappears once something is typed.
  auto* marco = new QGridLayout(framAcceso);
  const std::pair<QWidget*, QString> filas[] = {
      {TxtUserId, QStringLiteral("&Usuario:")},       {TxtUserPassword, QStringLiteral("&Contraseña:")},
      {TxtDbName, QStringLiteral("&Base de datos:")}, {TxtServidor, QStringLiteral("&Servidor:")},
      {CboPlataformaDB, QStringLiteral("P&lataforma:")}, {TxtPuerto, QStringLiteral("&Puerto:")}};
  int fila = 0;
  for (const auto& [caja, texto] : filas) {
    auto* rotulo = new QLabel(texto, framAcceso);
    rotulo->setObjectName(QStringLiteral("lbl") + caja->objectName());
    // The buddy makes the letter after "&" in the caption a shortcut that moves the focus to this
    // box.
    rotulo->setBuddy(caja);
    marco->addWidget(rotulo, fila, 0);
    marco->addWidget(caja, fila++, 1);
  }
}

void frmAcceso::Disponer() {
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(Label1_0);
  izquierda->addWidget(framAcceso);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(Label1_1);
  derecha->addWidget(lstBases);
  auto* arriba = new QHBoxLayout;
  arriba->addLayout(izquierda, 1);
  arriba->addLayout(derecha, 1);
  auto* botones = new QHBoxLayout;
  for (QPushButton* b : {bcAceptar, bcCancelar, CmdRegistrar, CmdLineaComando}) botones->addWidget(b);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addLayout(botones);
  resize(452, 224);
}

void frmAcceso::Conectar() {
  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Aceptado);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::reject);
  // Emptying the list reports row -1; the test keeps the boxes as they are then.
  connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
    if (fila >= 0) AsignarDatosBase();
  });
  // A click on the entry that is already current changes no row, so it needs its own signal to
  // bring the entry's values back over what was typed.
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    Aceptado();
  });
  lstBases->installEventFilter(this);
  TxtUserId->installEventFilter(this);
  for (QLineEdit* caja : {TxtDbName, TxtServidor, TxtUserPassword, TxtUserId}) {
    connect(caja, &QLineEdit::textChanged, this, [this, caja] { MensajeInicial(caja); });
  }
  connect(TxtServidor, &QLineEdit::textChanged, this, [this] { SeguirAlServidor(); });
  // The signal activated comes from the user's choice, not from setCurrentIndex. Clearing the flag
  // here marks the platform as picked by hand, and SeguirAlServidor then no longer takes SQLite
  // away when the server text changes.
  connect(CboPlataformaDB, &QComboBox::activated, this, [this] {
    sqlitePorTexto_ = false;
    AjustarPuerto();
  });
  connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
  connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CrearAccesoDirecto);
}

frmAcceso::~frmAcceso() {
  // If Mostrar is left by an exception, this keeps Actual and the hide hook from using a destroyed
  // dialog.
  if (gActual == this) gActual = nullptr;
}

void frmAcceso::Aceptado() {
  Aceptar = true;
  done(QDialog::Accepted);  // hides: the caller still reads the boxes
}

// The Cancelar button, the close box and the key handler set up in the constructor arrive here.
// Any answer but Yes returns before anything changes, so the dialog stays open.
void frmAcceso::reject() {
  if (preguntarAlCancelar_ &&
      MsgBox(QStringLiteral("Sin una conexión a la base de datos el programa no puede continuar y terminará.\r\n"
                            "¿Desea cancelar y salir del programa?"),
             vb::YesNo | vb::Question, QStringLiteral("Aviso al Operador")) != vb::Yes)
    return;
  Aceptar = false;
  QDialog::reject();
}

bool frmAcceso::EsOracle() const { return CboPlataformaDB->currentIndex() == 1; }

bool frmAcceso::EsSQLite() const { return CboPlataformaDB->currentIndex() == 2; }

void frmAcceso::SeguirAlServidor() {
  if (frmAccesoInterno::EsArchivoSQLite(TxtServidor->text())) {
    // The flag is raised only when the text itself moves the platform. If SQLite was already
    // chosen by hand, the flag stays down and a later change of the text leaves the choice alone.
    if (!EsSQLite()) {
      CboPlataformaDB->setCurrentIndex(2);
      sqlitePorTexto_ = true;
    }
  } else if (EsSQLite() && sqlitePorTexto_) {
    CboPlataformaDB->setCurrentIndex(0);
    sqlitePorTexto_ = false;
  }
  AjustarPuerto();
}

void frmAcceso::AjustarPuerto() {
  if (EsSQLite()) {
    // With 1500 in the box, SQLite stores 1500 and empties the box, and leaving SQLite brings 1500
    // back. The test for empty matters because this runs at each change of the server text: a
    // second pass would otherwise store the emptied box over the saved port.
    if (!TxtPuerto->text().isEmpty()) puertoGuardado_ = TxtPuerto->text();
    TxtPuerto->clear();
    TxtPuerto->setEnabled(false);
  } else {
    TxtPuerto->setEnabled(true);
    if (TxtPuerto->text().isEmpty())
      TxtPuerto->setText(puertoGuardado_.isEmpty() ? kPuertoPorDefecto : puertoGuardado_);
  }
}

QString frmAcceso::ServidorConexion() const {
  QString servidor = TxtServidor->text().trimmed();
  // A file chosen as such whose name does not say so is handed on as one.
  if (EsSQLite() && !servidor.isEmpty() && !SinPuerto(servidor)) return QStringLiteral("sqlite:") + servidor;
  if (EsOracle() || servidor.isEmpty() || SinPuerto(servidor)) return servidor;
  QString puerto = TxtPuerto->text().trimmed();
  // A port typed in the server box wins over the port box: "srv:1500" is split here and leaves as
  // "srv,1500" even if the port box holds another number.
  if (const int dosPuntos = servidor.indexOf(QLatin1Char(':')); dosPuntos >= 0) {
    puerto = servidor.mid(dosPuntos + 1).trimmed();
    servidor = servidor.left(dosPuntos).trimmed();
  }
  // A server with a comma already carries its port, and the default port is left unwritten: "srv"
  // with 1433 stays "srv", with 1500 it becomes "srv,1500".
  if (servidor.contains(QLatin1Char(',')) || puerto.isEmpty() || puerto == kPuertoPorDefecto) return servidor;
  return servidor + QLatin1Char(',') + puerto;
}

frmAcceso::Tecleado frmAcceso::LeerTecleado() const {
  return {TxtUserId->text(),   TxtUserPassword->text(), TxtDbName->text(),
          TxtServidor->text(), TxtPuerto->text(),       CboPlataformaDB->currentIndex()};
}

// The server goes in before the port and the platform. Its change signal runs SeguirAlServidor,
// which can alter both, and the kept values must have the last word.
void frmAcceso::RestaurarTecleado(const Tecleado& t) {
  TxtUserId->setText(t.usuario);
  TxtUserPassword->setText(t.clave);
  TxtDbName->setText(t.base);
  TxtServidor->setText(t.servidor);
  TxtPuerto->setText(t.puerto);
  CboPlataformaDB->setCurrentIndex(t.plataforma);
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstBases && event->type() == QEvent::KeyPress) {
    // The key moves the selection first; the boxes follow the entry it lands on.
    const bool resultado = QDialog::eventFilter(watched, event);
    if (lstBases->currentRow() >= 0) AsignarDatosBase();
    return resultado;
  }
  if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
  return QDialog::eventFilter(watched, event);
}

// The hint is found by object name, so renaming a box in CrearDatosConexion loses it. The password
// box and a null pointer fall through to the empty text.
QString frmAcceso::Sugerencia(const QLineEdit* caja) {
  const QString nombre = caja ? caja->objectName() : QString();
  if (nombre == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
  if (nombre == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
  if (nombre == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
  return QString();
}

void frmAcceso::MensajeInicial(QLineEdit* caja) {
  // The hint is a placeholder, never the box's value: a box of blanks is emptied so
  // that its hint shows (the password box has no hint, and is emptied the same way).
  if (!caja) return;
  // Emptying the box raises textChanged and leads back here once; the text is empty by then, which
  // ends the round.
  if (!caja->text().isEmpty() && caja->text().trimmed().isEmpty()) caja->clear();
}

void frmAcceso::llenarlist() {
  Procedimiento p(QStringLiteral("FormLoad"), [](const VbError& e, const QString& rutina) {
    return LBM_Common::ReportarError(e, vb::CajaError, rutina);
  });
  // The path is kept because DatosBase reads the same file: this has to run before an entry can be
  // looked up.
  rutaBases_ = RutaBases();
  if (!KTStuffContable::ExisteArchivo(rutaBases_)) {
    lstBases->clear();
    return;
  }
  QList<QStringList> entradas;
  p.Paso([&] { lstBases->clear(); });
  p.Paso([&] { entradas = LBM_Common::LeerBases(rutaBases_); });
  if (p.Abandonado()) return;
  for (const QStringList& entrada : entradas) {
    // Entries with a blank name get no row. The name is shown as it stands in the file; DatosBase
    // trims both sides when it compares.
    if (!entrada.at(0).trimmed().isEmpty()) lstBases->addItem(entrada.at(0));
  }
  // Moving from no row to row 0 raises currentRowChanged, which fills the boxes through
  // AsignarDatosBase.
  if (lstBases->count() > 0) lstBases->setCurrentRow(0);
}

// The file is read again at each call, so entries appended since the list was loaded are found
// too. Names compare trimmed but with letter case, and the first of two equal names wins. When
// nothing matches, the fields of the entry found before stay as they were.
bool frmAcceso::DatosBase(const QString& nombre) {
  if (!KTStuffContable::ExisteArchivo(rutaBases_)) return false;
  Procedimiento p(QStringLiteral("DatosBase"));
  QList<QStringList> entradas;
  if (!p.Paso([&] { entradas = LBM_Common::LeerBases(rutaBases_); })) return false;
  const QString buscado = nombre.trimmed();
  for (const QStringList& entrada : entradas) {
    if (entrada.at(0).trimmed() == buscado) {
      // LeerBases pads a short entry to five fields, so these indexes exist: 0 is the name, 1 the
      // database, 3 the encoded text and 4 the server.
      servidorEntrada_ = entrada.at(4);
      baseEntrada_ = entrada.at(1);
      campo3Entrada_ = entrada.at(2);
      campo4Entrada_ = Utilidades::Decodificar(entrada.at(3));
      return true;
    }
  }
  return false;
}

void frmAcceso::AsignarDatosBase() {
  const QString seleccion = lstBases->currentItem() ? lstBases->currentItem()->text().trimmed() : QString();
  DatosBase(seleccion);
  QString servidor = servidorEntrada_;
  // Where SinPuerto holds for the text, a colon is not taken as the mark of a port. Otherwise
  // "srv:1500" puts 1500 in the port box and leaves the server box without it.
  const int dosPuntos = SinPuerto(servidor) ? -1 : int(servidor.indexOf(QLatin1Char(':')));
  if (dosPuntos >= 0) {
    puerto_ = servidor.mid(dosPuntos + 1);
    servidor = ClaveServidor(servidor);
  } else if (!seleccion.isEmpty()) {
    // An entry without a port of its own is on the default port, not on the one of the
    // entry seen before it: the connection takes the port box.
    puerto_ = kPuertoPorDefecto;
  }
  TxtServidor->setText(servidor);
  // User and password are emptied rather than carried over from the entry seen before: the user
  // types them for each connection picked.
  TxtUserId->setText(QString());
  TxtUserPassword->setText(QString());
  TxtDbName->setText(baseEntrada_);
  TxtPuerto->setText(puerto_);
  // For an SQLite entry the line above has just written a port into a box that must stay empty.
  // This call moves it to puertoGuardado_ and clears the box again.
  AjustarPuerto();
}

// --- The program around the dialog ------------------------------------------------------------------

frmAcceso* frmAcceso::Actual() { return gActual; }

void frmAcceso::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }

// The constructor has already filled the boxes from the first list entry, so the values of datos
// are written after it and replace them. After a cancel datos is left untouched.
bool frmAcceso::Mostrar(DatosConexion& datos) {
  frmAcceso dialogo;
  // A server shown again after a failed try keeps its platform (the connection layer
  // reads it from the kept name) and its port (SQL Server's "server,port") in their own boxes.
  QString servidor = datos.Servidor;
  // Either sign is enough: a platform number above 0, or a mark in the server name, which is then
  // taken off before the name is shown.
  const bool oracle = datos.Plataforma > 0 || DB_Dll::PlataformaDeServidor(servidor) > 0;
  if (oracle) {
    servidor = DB_Dll::ServidorSinMarca(servidor);
  } else if (const int coma = SinPuerto(servidor) ? -1 : int(servidor.lastIndexOf(QLatin1Char(','))); coma > 0) {
    // "srv,1500" is shown as "srv" with 1500 in the port box, and ServidorConexion joins the two
    // again on acceptance. A comma in first place has no server before it, so such a text stays
    // whole.
    dialogo.TxtPuerto->setText(servidor.mid(coma + 1).trimmed());
    servidor = servidor.left(coma).trimmed();
  }
  dialogo.TxtDbName->setText(datos.DbName);
  dialogo.TxtServidor->setText(servidor);
  dialogo.TxtUserId->setText(datos.UserId);
  dialogo.TxtUserPassword->setText(datos.UserPassword);
  // This follows the server text because setting that text can move the platform box by itself.
  if (oracle) dialogo.CboPlataformaDB->setCurrentIndex(1);
  // Setting the platform from code does not raise activated, so the port box is brought into line
  // with it here.
  dialogo.SeguirAlServidor();

  frmAcceso* anterior = gActual;  // "Registrar" may bring up a dialog over this one
  gActual = &dialogo;
  // Only the outermost dialog stands between the program and its end.
  dialogo.preguntarAlCancelar_ = anterior == nullptr;
  if (PresentadorActual())
    PresentadorActual()(dialogo);
  else
    dialogo.exec();
  // With a nested dialog closed, Actual and the hide hook refer to the outer one again.
  gActual = anterior;

  if (dialogo.Aceptar) {
    datos.DbName = dialogo.TxtDbName->text();
    datos.Servidor = dialogo.ServidorConexion();
    datos.UserId = dialogo.TxtUserId->text();
    datos.UserPassword = dialogo.TxtUserPassword->text();
    // The caller knows two platforms (above 0 is Oracle); an SQLite file is reached
    // through the server text, on the first.
    datos.Plataforma = dialogo.EsOracle() ? 1 : 0;
  }
  return dialogo.Aceptar;
}

// Runs before the first screen is created, since that screen's load may already need the dialog to
// get its connection.
void frmAcceso::Instalar() {
  DB_Dll::MostrarDialogoConexion = &frmAcceso::Mostrar;
  DB_Dll::OcultarDialogoConexion = [] {
    // Hiding ends a running exec, and Mostrar then returns with Aceptar still false unless the
    // user had accepted. The dialog is a local of Mostrar, so it is not deleted here.
    if (gActual) gActual->hide();
  };
}
