/*
 * Asks the operator for a database connection, keeps a list of registered ones in BASES.TXT, and
 * returns the accepted values to the data layer. Instalar sets the DB_Dll callbacks; Mostrar fills
 * the boxes, runs the dialog and copies them out if it was accepted. Picking a list entry goes
 * through AsignarDatosBase, which overwrites the boxes, so Registrar takes a snapshot and restores
 * it after reloading the list. In BASES.TXT a port follows a colon, while a SQL Server connection
 * takes it after a comma; ServidorConexion converts between them.
 */
#include "app/frmAcceso.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QEventLoop>
#include <QCoreApplication>

namespace LBM_Common {
// The path GrabarConexion appends to. Blank means not resolved yet: the first write fills it, and
// a fallback to the user's folder replaces it for later writes.
QString gArchivoBases;
}

namespace {

const QString kBases = QStringLiteral("BASES.TXT");
// Doubles as "no port given": ServidorConexion and Registrar leave this port out of the texts they
// build.
const QString kPuertoPorDefecto = QStringLiteral("1433");
// ExisteBaseDeDatos compares against this text to choose the form of its connection string, so
// callers must pass this same constant for Oracle.
const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");
const QString kCRLF = QStringLiteral("\r\n");

// The dialog on top, or null when Mostrar is not running. It is not owned: it points at a local
// object of Mostrar.
frmAcceso* gActual = nullptr;

// A function-local static is built on first use, so a presenter can be set whatever the
// initialization order of other globals. Empty means the dialog runs its own exec().
frmAcceso::Presentador& PresentadorActual() {
  static frmAcceso::Presentador presentador;
  return presentador;
}

// A connection-string value that holds ";" or braces goes between braces, so it
// cannot add attributes of its own (the data-access object writes them the same way).
QString ValorCadena(const QString& valor) {
  if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('{')) && !valor.contains(QLatin1Char('}')))
    return valor;
  // A closing brace is doubled so that it does not end the quoting early: a;b} becomes {a;b}}}.
  QString v = valor;
  v.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return QLatin1Char('{') + v + QLatin1Char('}');
}

// The server key of a server text: trimmed, upper case, without ":" and port.
QString ClaveServidor(const QString& servidor) {
  QString s = servidor.trimmed().toUpper();
  const int dosPuntos = s.indexOf(QLatin1Char(':'));
  if (dosPuntos >= 0) s = s.left(dosPuntos);
  return s;
}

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

// The object name is more than a label: Sugerencia picks the hint by it, so renaming a box here
// loses its placeholder.
QLineEdit* Caja(QWidget* padre, const char* nombre, const QString& tip) {
  auto* c = new QLineEdit(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setToolTip(tip);
  return c;
}

}  // namespace

// --- BASES.TXT ------------------------------------------------------------------------------

QList<QStringList> LBM_Common::LeerBases(const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly)) throw VbError(VbErr::FileNotFound, QStringLiteral("No se encontró el archivo"));
  const QByteArray bytes = archivo.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  // Bytes that do not decode as UTF-8 are read again as Latin-1, where each byte maps to one
  // character, so that second reading cannot fail.
  QString texto = utf8.decode(bytes);
  if (utf8.hasError()) texto = QString::fromLatin1(bytes);
  texto.replace(kCRLF, QStringLiteral("\n"));
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));

  // Fields of all lines go into one flat list, so an entry is five consecutive fields and not one
  // line. A line with a field too many or too few shifts every entry after it.
  QStringList campos;
  for (const QString& linea : texto.split(QLatin1Char('\n'))) {
    if (linea.trimmed().isEmpty()) continue;  // blank lines hold no fields
    campos << linea.split(QLatin1Char(','));
  }
  QList<QStringList> entradas;
  // Seven fields, for instance, give two entries: fields 0 to 4, then 5 and 6 followed by three
  // empty texts.
  for (int i = 0; i < campos.size(); i += 5) {
    // The padding below guarantees five fields, which lets DatosBase read at(0) to at(4) without
    // checking the size.
    QStringList entrada = campos.mid(i, 5);
    while (entrada.size() < 5) entrada << QString();
    entradas << entrada;
  }
  return entradas;
}

// Appends one entry of five comma-separated fields. The values are not escaped, so the caller must
// refuse commas and line breaks first, as Registrar does.
void LBM_Common::GrabarConexion(const QString& nombre, const QString& campo2, const QString& campo3,
                                const QString& campo4, const QString& servidor) {
  if (gArchivoBases.trimmed().isEmpty()) gArchivoBases = frmAcceso::RutaBases();
  QDir().mkpath(QFileInfo(gArchivoBases).absolutePath());
  QFile archivo(gArchivoBases);
  // Append mode creates a missing file and leaves the existing entries alone.
  if (!archivo.open(QIODevice::Append)) {
    // A list that cannot be written where it stands (an installed program's folder)
    // goes on in the user's folder, starting from the entries it already holds; that
    // writable copy is the one read from then on.
    const QString propia = QDir(ArchivosIni::CarpetaNuevos()).filePath(kBases);
    // When the file that failed is already the one in the user's folder there is nowhere left to
    // go, so the error is raised.
    if (QFileInfo(propia).absoluteFilePath() == QFileInfo(gArchivoBases).absoluteFilePath())
      throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    QDir().mkpath(QFileInfo(propia).absolutePath());
    // The copy happens only if the user's folder has no list yet, so entries added there earlier
    // survive. QFile::copy carries the source's permissions over, and a read-only source would
    // make the append below fail.
    if (!QFileInfo::exists(propia) && QFileInfo(gArchivoBases).isFile() && QFile::copy(gArchivoBases, propia))
      QFile(propia).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    archivo.setFileName(propia);
    if (!archivo.open(QIODevice::Append)) throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    // Switched only once the copy is open, so a failed fallback leaves the earlier path in place.
    gArchivoBases = propia;
  }
  // The fourth field is stored through Codificar, and DatosBase reverses it with Decodificar; the
  // two must change together.
  const QString linea = nombre.trimmed() + QLatin1Char(',') + campo2.trimmed() + QLatin1Char(',') +
                        campo3.trimmed() + QLatin1Char(',') + Utilidades::Codificar(campo4).trimmed() +
                        QLatin1Char(',') + servidor.trimmed() + kCRLF;
  if (archivo.write(linea.toUtf8()) < 0) throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
}

// An existing list wins; otherwise this is the path where a new one would be created, so the
// result may name a file that does not exist.
QString frmAcceso::RutaBases() {
  const QString encontrado = ArchivosIni::RutaArchivo(kBases);
  if (!encontrado.isEmpty()) return encontrado;
  return QDir(ArchivosIni::CarpetaNuevos()).filePath(kBases);
}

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

  framAcceso = new QGroupBox(this);
  framAcceso->setObjectName(QStringLiteral("framAcceso"));
  TxtUserId = Caja(framAcceso, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
  // This blank lasts until the end of the constructor at most, where MensajeInicial empties the
  // box so that its placeholder shows.
  TxtUserId->setText(QStringLiteral(" "));
  TxtUserPassword = Caja(framAcceso, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  TxtDbName = Caja(framAcceso, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
  TxtServidor = Caja(framAcceso, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
  CboPlataformaDB = new QComboBox(framAcceso);
  CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
  // The order is a contract: index 0 is SQL Server and anything above it is Oracle, in EsOracle,
  // in Mostrar and in DatosConexion::Plataforma.
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
  TxtPuerto = Caja(framAcceso, "TxtPuerto", QStringLiteral("Ingrese el Puerto "));
  TxtPuerto->setText(kPuertoPorDefecto);
  // A port is a number: nothing else can be typed into it.
  TxtPuerto->setMaxLength(5);
  TxtPuerto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), TxtPuerto));
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
    caja->setPlaceholderText(Sugerencia(caja));

  // Each box keeps a caption of its own: the hint disappears once something is typed.
  auto* marco = new QGridLayout(framAcceso);
  // Rows appear in this order. The "&" in each caption sets an Alt shortcut, which reaches the box
  // because the label is made its buddy below.
  const std::pair<QWidget*, QString> filas[] = {
      {TxtUserId, QStringLiteral("&Usuario:")},       {TxtUserPassword, QStringLiteral("&Contraseña:")},
      {TxtDbName, QStringLiteral("&Base de datos:")}, {TxtServidor, QStringLiteral("&Servidor:")},
      {CboPlataformaDB, QStringLiteral("P&lataforma:")}, {TxtPuerto, QStringLiteral("&Puerto:")}};
  int fila = 0;
  for (const auto& [caja, texto] : filas) {
    auto* rotulo = new QLabel(texto, framAcceso);
    rotulo->setObjectName(QStringLiteral("lbl") + caja->objectName());
    rotulo->setBuddy(caja);
    marco->addWidget(rotulo, fila, 0);
    marco->addWidget(caja, fila++, 1);
  }

  lstBases = new QListWidget(this);
  lstBases->setObjectName(QStringLiteral("lstBases"));

  bcAceptar = Boton(this, "bcAceptar", QStringLiteral("Aceptar"), true);
  bcCancelar = Boton(this, "bcCancelar", QStringLiteral("Cancelar"), true);
  CmdRegistrar = Boton(this, "CmdRegistrar", QStringLiteral("Registrar"), false);
  CmdLineaComando = Boton(this, "CmdLineaComando", QStringLiteral("Crear Acceso Directo"), false);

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

  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Aceptado);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::reject);
  // Clearing the list reports row -1; ignoring it keeps the boxes as they are while the list is
  // being rebuilt.
  connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
    if (fila >= 0) AsignarDatosBase();
  });
  // Clicking the entry that is already current does not change the row, so this second connection
  // is what reloads its data after the operator has edited the boxes.
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    Aceptado();
  });
  lstBases->installEventFilter(this);
  TxtUserId->installEventFilter(this);
  // MensajeInicial may clear the box and so raise textChanged again, but the second call finds an
  // empty text and stops there.
  for (QLineEdit* caja : {TxtDbName, TxtServidor, TxtUserPassword, TxtUserId}) {
    connect(caja, &QLineEdit::textChanged, this, [this, caja] { MensajeInicial(caja); });
  }
  connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
  connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CrearAccesoDirecto);

  // The callback goes through reject(), so cancelling this way asks the same question as the
  // button does.
  TeclasPantalla::Instalar(this, [this] { reject(); });

  // Load.
  Utilidades::CentrarFormulario(this, false);
  // Must come after the connections above: selecting the first entry fills the boxes through
  // currentRowChanged.
  llenarlist();
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(caja);
}

frmAcceso::~frmAcceso() {
  // Mostrar normally resets the pointer itself. This covers a dialog destroyed by an exception,
  // which would otherwise leave gActual dangling.
  if (gActual == this) gActual = nullptr;
}

void frmAcceso::Aceptado() {
  Aceptar = true;
  done(QDialog::Accepted);  // hides: the caller still reads the boxes
}

// The Cancelar button and the window's close button both end up here. Returning before
// QDialog::reject() keeps the dialog open.
void frmAcceso::reject() {
  if (preguntarAlCancelar_ &&
      MsgBox(QStringLiteral("Sin una conexión a la base de datos el programa no puede continuar y terminará.\r\n"
                            "¿Desea cancelar y salir del programa?"),
             vb::YesNo | vb::Question, QStringLiteral("Aviso al Operador")) != vb::Yes)
    return;
  Aceptar = false;
  QDialog::reject();
}

bool frmAcceso::EsOracle() const { return CboPlataformaDB->currentIndex() > 0; }

// Builds the server text a connection takes. With 1433 in the port box, "srv01:1450" gives
// "srv01,1450" and "srv01" stays "srv01"; with 1450 in the box, "srv01" gives "srv01,1450". For
// Oracle the text goes out as typed, without the port box.
QString frmAcceso::ServidorConexion() const {
  QString servidor = TxtServidor->text().trimmed();
  if (EsOracle() || servidor.isEmpty()) return servidor;
  QString puerto = TxtPuerto->text().trimmed();
  // A port typed behind the server name wins over the one in the port box.
  if (const int dosPuntos = servidor.indexOf(QLatin1Char(':')); dosPuntos >= 0) {
    puerto = servidor.mid(dosPuntos + 1).trimmed();
    servidor = servidor.left(dosPuntos).trimmed();
  }
  // A comma means the text already carries its port, so adding another would spoil it.
  if (servidor.contains(QLatin1Char(',')) || puerto.isEmpty() || puerto == kPuertoPorDefecto) return servidor;
  return servidor + QLatin1Char(',') + puerto;
}

// The values are matched to the members of Tecleado by position, so their order here has to follow
// its declaration.
frmAcceso::Tecleado frmAcceso::LeerTecleado() const {
  return {TxtUserId->text(),   TxtUserPassword->text(), TxtDbName->text(),
          TxtServidor->text(), TxtPuerto->text(),       CboPlataformaDB->currentIndex()};
}

// Writes to the boxes only; the list selection and the data of the last entry read are untouched.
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
    // Returning true would keep the key from reaching the list, so the base class's answer is
    // passed on as it is.
    return resultado;
  }
  if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
  return QDialog::eventFilter(watched, event);
}

// A null box, or one without a hint such as the password, gives a null text, which as a
// placeholder shows nothing.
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
  // The first test avoids clearing a box that is already empty; text with anything but blanks in
  // it is left as typed, outer spaces included.
  if (!caja->text().isEmpty() && caja->text().trimmed().isEmpty()) caja->clear();
}

// Reloads the list and selects its first entry, which overwrites the boxes. A caller that wants to
// keep what was typed must save it first, as Registrar does.
void frmAcceso::llenarlist() {
  Procedimiento p(QStringLiteral("FormLoad"), [](const VbError& e, const QString& rutina) {
    return LBM_Common::ReportarError(e, 18, rutina);
  });
  // Looked up again on each load and kept, so that DatosBase searches the same file the list was
  // filled from.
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
    // Entries with a blank name are not shown. The name keeps its outer spaces here, which is
    // harmless to lookups because DatosBase trims both sides.
    if (!entrada.at(0).trimmed().isEmpty()) lstBases->addItem(entrada.at(0));
  }
  // The list was just cleared, so this is a change of row and triggers AsignarDatosBase.
  if (lstBases->count() > 0) lstBases->setCurrentRow(0);
}

// Reads the file again for each lookup and copies the first entry with this name into the members.
// With no match or a read error it returns false and the members keep the values of an earlier
// entry.
bool frmAcceso::DatosBase(const QString& nombre) {
  if (!KTStuffContable::ExisteArchivo(rutaBases_)) return false;
  try {
    const QString buscado = nombre.trimmed();
    for (const QStringList& entrada : LBM_Common::LeerBases(rutaBases_)) {
      // The comparison is case-sensitive; Registrar builds its names in upper case, so the ones it
      // writes match each other.
      if (entrada.at(0).trimmed() == buscado) {
        servidorEntrada_ = entrada.at(4);
        baseEntrada_ = entrada.at(1);
        campo3Entrada_ = entrada.at(2);
        campo4Entrada_ = Utilidades::Decodificar(entrada.at(3));
        return true;
      }
    }
  } catch (const VbError& e) {
    Utilidades::InformarError(e, vb::CajaError, QStringLiteral("DatosBase"));
  }
  return false;
}

void frmAcceso::AsignarDatosBase() {
  // With no current item the name is empty and the lookup finds whatever entry has a blank name,
  // usually none.
  const QString seleccion = lstBases->currentItem() ? lstBases->currentItem()->text().trimmed() : QString();
  DatosBase(seleccion);
  QString servidor = servidorEntrada_;
  const int dosPuntos = servidor.indexOf(QLatin1Char(':'));
  if (dosPuntos >= 0) {
    // The entry "SRV01:1450" puts 1450 in the port box and SRV01 in the server box. The port has
    // to be taken first, since ClaveServidor drops it.
    puerto_ = servidor.mid(dosPuntos + 1);
    servidor = ClaveServidor(servidor);
  } else if (!seleccion.isEmpty()) {
    // An entry without a port of its own is on the default port, not on the one of the
    // entry seen before it: the connection takes the port box.
    puerto_ = kPuertoPorDefecto;
  }
  TxtServidor->setText(servidor);
  // User and password are emptied for each entry picked, because an entry supplies the server, the
  // database and the port but no credentials.
  TxtUserId->setText(QString());
  TxtUserPassword->setText(QString());
  TxtDbName->setText(baseEntrada_);
  TxtPuerto->setText(puerto_);
}

// --- Registration ---------------------------------------------------------------------------------

bool frmAcceso::ServidorAceptable(const QString& servidor) {
  static const QString prohibidos = QStringLiteral(";,\"'`$&|<>()*?!{}[]~^%=");
  // Outer blanks are tolerated because Registrar trims the box later, while a blank inside the
  // name is refused. An empty name passes.
  for (const QChar c : servidor.trimmed()) {
    if (prohibidos.contains(c) || c.isSpace() || c.category() == QChar::Other_Control) return false;
    // The curly single and double quotes, which word processors put in place of the plain ones.
    if (c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201C) || c == QChar(0x201D)) return false;
  }
  return true;
}

// Looser than the server check: spaces and braces are allowed, and ValorCadena takes care of
// braces in the connection string. Commas would shift the fields of BASES.TXT, and a semicolon
// would end the DB= part handed to the tool.
bool frmAcceso::BaseAceptable(const QString& base) {
  static const QString prohibidos = QStringLiteral(";,\"'`");
  for (const QChar c : base) {
    if (prohibidos.contains(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
        c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

// Finds the account for the probe, first in the environment and then in KT000p.INI. User and
// password come from the same source: without a user in the environment, a password set there is
// discarded. An empty user on return means no probe is made.
void frmAcceso::CuentaSondeo(QString& usuario, QString& clave) {
  usuario = qEnvironmentVariable("VELMAR_REGISTRO_USUARIO").trimmed();
  clave = qEnvironmentVariable("VELMAR_REGISTRO_CLAVE");
  if (!usuario.isEmpty()) return;
  usuario = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), QStringLiteral("RegistroConexiones"),
                                   QStringLiteral("Usuario"))
                .trimmed();
  clave = usuario.isEmpty() ? QString()
                            : ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"),
                                                     QStringLiteral("RegistroConexiones"), QStringLiteral("Clave"));
}

QString frmAcceso::HerramientaRegistro() {
  const QDir carpeta(KTStuffContable::CarpetaPrograma());
  // The folder is listed and compared without regard to case, since on a case-sensitive file
  // system opening one fixed spelling could miss the file.
  for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files)) {
    const QString nombre = f.fileName();
    if (nombre.compare(QLatin1String("ODBC.exe"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
      return f.absoluteFilePath();
  }
  return QString();
}

// Tells whether the database opens with this account. It uses the shared connection of gDB(),
// closing whatever was open, so the caller cannot count on that connection afterwards. Any
// exception becomes false; none gets out.
bool frmAcceso::ExisteBaseDeDatos(const QString& servidor, const QString& base, const QString& usuario,
                                  const QString& clave, const QString& proveedor) {
  DB_Dll& db = gDB();
  bool resultado = true;
  try {
    if (db.gOpenFlag && db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
  } catch (...) {
    resultado = false;
  }
  try {
    // Oracle names its database as the data source, as the data-access object opens it.
    const QString cadena =
        proveedor == kProveedorOracle
            ? QStringLiteral("Provider=") + proveedor + QStringLiteral(";Data Source=") + ValorCadena(base) +
                  QStringLiteral(";User Id=") + ValorCadena(usuario) + QStringLiteral(";Password=") +
                  ValorCadena(clave) + QStringLiteral(";")
            : QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") + QStringLiteral("Server=") +
                  ValorCadena(servidor) + QStringLiteral(";") + QStringLiteral("Database =") + ValorCadena(base) +
                  QStringLiteral(";") + QStringLiteral("UId=") + ValorCadena(usuario) + QStringLiteral(";") +
                  QStringLiteral("Pwd=") + ValorCadena(clave) + QStringLiteral(";");
    // For SQL Server the text is, for example, PROVIDER=SQLOLEDB;Server=srv01,1450;Database
    // =VENTAS; followed by the user and password. For Oracle the server argument is not used.
    db.AbrirConexion(cadena);
  } catch (...) {
    resultado = false;
  }
  // The opening was just a test, so the connection is closed again; a failed close also counts as
  // failure.
  if (resultado) {
    try {
      db.gCnn.Close();
    } catch (...) {
      resultado = false;
    }
  }
  return resultado;
}

// True means that the program started and its wait ended; its exit code is not looked at. The
// message is set only when the start fails.
bool frmAcceso::EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& mensajeError) {
  QProcess proceso;
  proceso.start(programa, argumentos);
  if (!proceso.waitForStarted()) {
    mensajeError = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  // A local event loop keeps the windows responsive while waiting, which waitForFinished would not
  // do.
  QEventLoop espera;
  connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
  connect(&proceso, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
  // The process may have ended before the signals were connected. Without this test the loop would
  // then wait for a signal that has already passed.
  if (proceso.state() != QProcess::NotRunning) espera.exec();
  return true;
}

void frmAcceso::Registrar() {
  DB_Dll& db = gDB();

  // The server text and the database name reach the registration tool and a line of
  // BASES.TXT: text that could change either is refused before anything happens.
  if (!ServidorAceptable(TxtServidor->text())) {
    Rechazo::Rechazar(TxtServidor,
                      QStringLiteral("El nombre del servidor no puede contener punto y coma, comas, comillas, espacios "
                                     "ni caracteres especiales ( ; , \" ' ` $ & | < > ( ) * ? ! { } [ ] ~ ^ % = ). "
                                     "Corríjalo e intente nuevamente."),
                      vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return;
  }
  if (!BaseAceptable(TxtDbName->text())) {
    Rechazo::Rechazar(TxtDbName,
                      QStringLiteral("El nombre de la base de datos no puede contener punto y coma, comas ni comillas. "
                                     "Corríjalo e intente nuevamente."),
                      vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return;
  }

  // Errors of the registration: a few mean "nothing to do" and are passed over; any
  // other is shown and the registration goes on with the tool, the close and the
  // reload.
  bool alFinal = false;
  // Runs one step of the registration. After an error that was shown, alFinal makes the following
  // steps return at once, until it is reset for the closing steps.
  auto paso = [&](const std::function<void()>& accion) {
    if (alFinal) return;
    try {
      accion();
    } catch (...) {
      const VbError e = Procedimiento::ErrorActual();
      // These numbers end just the step that raised them; the next step still runs.
      switch (e.Number()) {
        case 3704: case -2147023840: case 1056: case 440: case 20480:
          return;
        default:
          break;
      }
      MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ") +
                 vbrt::Str(static_cast<std::int64_t>(e.Number())) + QStringLiteral(" ") +
                 KTStuffContable::OcultarClaves(e.Description()),
             vb::OKOnly);
      alFinal = true;
    }
  };

  QString nombre, servidorRegistro;
  bool salir = false;
  bool registrada = false;
  paso([&] {
    // "ventas" on "srv01:1450" is named "VENTAS / SRV01". The port is not part of the name, so one
    // database on two ports of a server has one name.
    nombre = TxtDbName->text().trimmed().toUpper() + QStringLiteral(" / ") + ClaveServidor(TxtServidor->text());
  });
  paso([&] {
    // An entry without a server does not count as registered, so its name can be registered again.
    if (DatosBase(nombre) && !servidorEntrada_.trimmed().isEmpty()) {
      MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::Information, QStringLiteral("Atencion"));
      salir = true;
    }
  });
  if (salir) return;
  paso([&] {
    // A port of zero is taken as the default one.
    const Currency puerto = Utilidades::TextoAImporte(TxtPuerto->text());
    puerto_ = puerto == Currency() ? kPuertoPorDefecto : puerto.ToString();
  });
  paso([&] {
    for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) caja->setText(caja->text().trimmed());
    // The port joins the server with a colon, as in "SRV01:1450", because a comma would start a
    // new field in BASES.TXT; AsignarDatosBase splits it again.
    servidorRegistro = TxtServidor->text();
    // A port typed in its own box goes with the entry, so choosing it later connects there.
    if (!EsOracle() && !servidorRegistro.isEmpty() && !servidorRegistro.contains(QLatin1Char(':')) &&
        puerto_ != kPuertoPorDefecto)
      servidorRegistro += QLatin1Char(':') + puerto_;
  });
  // The probe and the full test go through the platform and the port chosen, as
  // "Aceptar" will.
  const QString proveedor = EsOracle() ? kProveedorOracle : QStringLiteral("SQLOLEDB");
  // Computed after the boxes were trimmed. This is the comma form for connecting, while
  // servidorRegistro is the colon form for the file.
  const QString servidorConexion = ServidorConexion();
  // Must be taken before llenarlist runs further down, since that replaces the boxes with the
  // first entry.
  const Tecleado tecleado = LeerTecleado();
  paso([&] {
    QString usuario, clave;
    CuentaSondeo(usuario, clave);
    // A successful probe registers the entry at once and skips the test with the operator's own
    // account.
    if (!usuario.isEmpty() &&
        ExisteBaseDeDatos(servidorConexion, TxtDbName->text().toUpper(), usuario, clave, proveedor)) {
      // The database name fills all three middle fields, so neither the user nor the password is
      // written to the list.
      LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
      registrada = true;
    }
  });
  if (!registrada) {
    paso([&] {
      if (db.gOpenFlag) db.gCnn.Close();
    });
    paso([&] {
      // The leading "#" marks Oracle, the same mark Mostrar looks for when a server is shown
      // again.
      db.gServidor = EsOracle() ? QStringLiteral("#") + servidorConexion : servidorConexion;
      db.gProveedor = proveedor;
      db.gUsuario = TxtUserId->text();
      db.gUserPassWord = TxtUserPassword->text();
      db.gDBName = TxtDbName->text();
      db.OpenServerADODB(false, 3, QString(), true, true);
    });
    paso([&] {
      // The entry is written only if the connection opened. Otherwise the whole registration ends
      // here, without the tool and without reloading the list.
      if (!db.gOpenFlag) {
        MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                   QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
               vb::Information, QStringLiteral("AVISO AL OPERADOR"));
        salir = true;
        return;
      }
      LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
      registrada = true;
    });
    if (salir) return;
  }

  // The tool, the close and the reload run whatever happened above.
  alFinal = false;
  paso([&] {
    const QString herramienta = HerramientaRegistro();
    // Having no tool in the program's folder is normal and skips this step. startDetached does not
    // wait, so the list reloads while the tool may still be running.
    if (!herramienta.isEmpty()) {
      // The database just registered, handed as one argument: no shell ever reads it.
      QProcess::startDetached(herramienta, {QStringLiteral("Server=") + servidorRegistro + QStringLiteral(";DB=") +
                                            TxtDbName->text() + QStringLiteral(";")});
    }
  });
  paso([&] {
    if (db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
  });
  alFinal = false;
  llenarlist();
  // The list shows the new entry; the boxes keep what the user typed.
  {
    // Without the blocker, selecting the entry would call AsignarDatosBase through
    // currentRowChanged.
    const QSignalBlocker bloqueo(lstBases);
    // New entries are appended, so when a name appears more than once the last match is the one
    // just written.
    const QList<QListWidgetItem*> nueva = lstBases->findItems(nombre.trimmed(), Qt::MatchExactly);
    if (registrada && !nueva.isEmpty()) lstBases->setCurrentItem(nueva.last());
  }
  // Undoes what llenarlist did to the boxes, including the emptied user and password.
  RestaurarTecleado(tecleado);
  if (registrada)
    MsgBox(QStringLiteral("La conexión ") + nombre.trimmed() + QStringLiteral(" quedó registrada."), vb::Information,
           QStringLiteral("Atencion"));
}

// --- Desktop launcher -------------------------------------------------------------------------------

namespace {
// One argument of a desktop entry's Exec line, quoted as the format asks.
QString CitarExec(const QString& argumento) {
  QString citado = argumento;
  // The backslash has to go first, or it would double the ones added for the other characters: a"b
  // becomes "a\"b", quotes included.
  for (const QString& c : {QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("`"), QStringLiteral("$")})
    citado.replace(c, QStringLiteral("\\") + c);
  // A single percent sign starts a field code in an Exec line, so a literal one is written twice.
  citado.replace(QStringLiteral("%"), QStringLiteral("%%"));
  return QLatin1Char('"') + citado + QLatin1Char('"');
}
}  // namespace

// Builds, for example, "@Server=srv01,1450;@DbName=Ventas;@Usuario=ana;". Throws if a value holds
// one of the two separators, since there is no escape for them.
QString frmAcceso::ArgumentosAccesoDirecto() const {
  // The dialog's connection as the start-up reads its command line; the password
  // never goes into a file on the desktop.
  QString linea;
  const QString servidor = EsOracle() ? QStringLiteral("#") + ServidorConexion() : ServidorConexion();
  const QList<QPair<QString, QString>> items = {{QStringLiteral("@Server"), servidor},
                                                {QStringLiteral("@DbName"), TxtDbName->text().trimmed()},
                                                {QStringLiteral("@Usuario"), TxtUserId->text().trimmed()}};
  for (const auto& [clave, valor] : items) {
    // Empty values are left out altogether, as is a lone "#", which is the Oracle mark with no
    // server behind it.
    if (valor.isEmpty() || valor == QLatin1String("#")) continue;
    if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('=')))
      throw VbError(5, QStringLiteral("Los datos de conexión no pueden contener \";\" ni \"=\"."));
    linea += clave + QLatin1Char('=') + valor + QLatin1Char(';');
  }
  return linea;
}

void frmAcceso::CrearAccesoDirecto() {
  Procedimiento p{QString()};
  QString carpeta;
  QString ruta;
  QString argumentos;
  // Runs before the desktop folder is touched, so connection data that cannot be written leaves an
  // existing launcher as it was.
  p.Paso([&] { argumentos = ArgumentosAccesoDirecto(); });
  if (p.Abandonado()) return;
  p.Paso([&] {
    carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
      throw VbError(VbErr::PathNotFound, QStringLiteral("No se encontró la carpeta del escritorio"));
    ruta = QDir(carpeta).filePath(QStringLiteral("Zelto Avisos.desktop"));
  });
  p.Paso([&] {
    // A desktop entry: the program's path and the connection, quoted as the format asks.
    const QString programa = KTStuffContable::CarpetaPrograma() + KTStuffContable::NombrePrograma();
    QString exec = CitarExec(programa);
    // The whole connection text is quoted as one argument, so a space in a database name does not
    // split it.
    if (!argumentos.isEmpty()) exec += QLatin1Char(' ') + CitarExec(argumentos);
    // Exec takes the quoted path, while Icon takes it plain: quotes there would become part of the
    // file name.
    const QString contenido = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Zelto Avisos\n"
                                             "Exec=") + exec + QStringLiteral("\n"
                                             "Icon=") + programa + QStringLiteral("\n"
                                             "Terminal=false\n");
    QFile archivo(ruta);
    // Truncating means that creating the launcher again replaces the earlier one, whose name is
    // fixed.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(contenido.toUtf8()) < 0)
      throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    archivo.close();
    // Adds the execute bits to the permissions the file already has; many desktops start a
    // launcher only when it is executable.
    archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  });
}

// --- The program around the dialog ------------------------------------------------------------------

frmAcceso* frmAcceso::Actual() { return gActual; }

// A presenter stands in for exec() in Mostrar; passing an empty one brings exec() back.
void frmAcceso::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }

// The argument goes both ways: it fills the boxes and, if the dialog is accepted, receives their
// contents. After a cancel it is unchanged and the result is false.
bool frmAcceso::Mostrar(DatosConexion& datos) {
  frmAcceso dialogo;
  // A server shown again after a failed try keeps its platform ("#" marks Oracle) and
  // its port (SQL Server's "server,port") in their own boxes.
  QString servidor = datos.Servidor;
  // Either sign is enough: "#ORA1" selects Oracle and shows ORA1 even if Plataforma is 0.
  const bool oracle = datos.Plataforma > 0 || servidor.contains(QLatin1Char('#'));
  if (oracle) {
    servidor.remove(QLatin1Char('#'));
  } else if (const int coma = servidor.lastIndexOf(QLatin1Char(',')); coma > 0) {
    // "srv01,1450" is split into srv01 and 1450, the reverse of what ServidorConexion builds.
    dialogo.TxtPuerto->setText(servidor.mid(coma + 1).trimmed());
    servidor = servidor.left(coma).trimmed();
  }
  dialogo.TxtDbName->setText(datos.DbName);
  dialogo.TxtServidor->setText(servidor);
  dialogo.TxtUserId->setText(datos.UserId);
  dialogo.TxtUserPassword->setText(datos.UserPassword);
  dialogo.CboPlataformaDB->setCurrentIndex(oracle ? 1 : 0);

  frmAcceso* anterior = gActual;  // "Registrar" may bring up a dialog over this one
  gActual = &dialogo;
  // Only the outermost dialog stands between the program and its end.
  dialogo.preguntarAlCancelar_ = anterior == nullptr;
  if (PresentadorActual())
    PresentadorActual()(dialogo);
  else
    dialogo.exec();
  // Puts the dialog underneath back on top, or null after the outermost one.
  gActual = anterior;

  if (dialogo.Aceptar) {
    datos.DbName = dialogo.TxtDbName->text();
    // Carries no "#" for Oracle; the platform is returned apart, in Plataforma.
    datos.Servidor = dialogo.ServidorConexion();
    datos.UserId = dialogo.TxtUserId->text();
    datos.UserPassword = dialogo.TxtUserPassword->text();
    datos.Plataforma = dialogo.CboPlataformaDB->currentIndex();
  }
  return dialogo.Aceptar;
}

// Must run before DB_Dll needs to ask for a connection, since this is where it learns how to show
// and hide the dialog.
void frmAcceso::Instalar() {
  DB_Dll::MostrarDialogoConexion = &frmAcceso::Mostrar;
  // Hides the dialog on top and does nothing when none is being shown.
  DB_Dll::OcultarDialogoConexion = [] {
    if (gActual) gActual->hide();
  };
}
