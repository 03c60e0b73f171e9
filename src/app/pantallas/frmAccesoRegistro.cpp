// "Registrar": the typed connection is tried and, when it opens, appended to
// BASES.TXT; the registration tool of the program's folder is told about it.
#include "app/pantallas/frmAcceso.h"
#include "app/pantallas/frmAccesoInterno.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "data/FalloConexion.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

using frmAccesoInterno::ClaveServidor;
using frmAccesoInterno::kPuertoPorDefecto;
using frmAccesoInterno::SinPuerto;

namespace {

const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");

// Errors of the registration: a few mean "nothing to do" and are passed over; any
// other is shown and leaves the registration's checks, which the tool, the close
// and the reload follow whatever happened.
int ReportarRegistro(const VbError& e, const QString&) {
  switch (e.Number()) {
    case 3704: case -2147023840: case 1056: case 440: case 20480:
      return vb::Ignore;
    default:
      break;
  }
  MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ") +
             vbrt::Str(static_cast<std::int64_t>(e.Number())) + QStringLiteral(" ") +
             KTStuffContable::OcultarClaves(e.Description()),
         vb::OKOnly);
  return vb::Abort;
}

}  // namespace

bool frmAcceso::ServidorAceptable(const QString& servidor) {
  static const QString prohibidos = QStringLiteral(";,\"'`$&|<>()*?!{}[]~^%=");
  for (const QChar c : servidor.trimmed()) {
    if (prohibidos.contains(c) || c.isSpace() || c.category() == QChar::Other_Control) return false;
    if (c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201C) || c == QChar(0x201D)) return false;
  }
  return true;
}

bool frmAcceso::BaseAceptable(const QString& base) {
  static const QString prohibidos = QStringLiteral(";,\"'`");
  for (const QChar c : base) {
    if (prohibidos.contains(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
        c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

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
  for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files)) {
    const QString nombre = f.fileName();
    if (nombre.compare(QLatin1String("ODBC.exe"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
      return f.absoluteFilePath();
  }
  return QString();
}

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
    // The string the data-access object builds; the platform chosen marks the server as it does.
    const QString marcado = DB_Dll::ServidorDePlataforma(servidor, proveedor == kProveedorOracle ? 1 : 0);
    db.AbrirConexion(DB_Dll::CadenaServidor(marcado, base, usuario, clave));
  } catch (...) {
    resultado = false;
  }
  if (resultado) {
    try {
      db.gCnn.Close();
    } catch (...) {
      resultado = false;
    }
  }
  return resultado;
}

bool frmAcceso::EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& mensajeError) {
  QProcess proceso;
  proceso.start(programa, argumentos);
  if (!proceso.waitForStarted()) {
    mensajeError = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  QEventLoop espera;
  connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
  connect(&proceso, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
  if (proceso.state() != QProcess::NotRunning) espera.exec();
  return true;
}

void frmAcceso::Registrar() {
  if (!NombresAceptables()) return;
  Procedimiento p(QStringLiteral("Registrar"), ReportarRegistro);
  QString nombre, servidorRegistro;
  if (!LeerRegistro(p, nombre, servidorRegistro)) return;
  // The probe and the full test go through the platform and the port chosen, as
  // "Aceptar" will.
  const QString proveedor = EsOracle() ? kProveedorOracle : QStringLiteral("SQLOLEDB");
  const QString servidorConexion = ServidorConexion();
  const Tecleado tecleado = LeerTecleado();
  bool registrada = false;
  p.Paso([&] {
    QString usuario, clave;
    CuentaSondeo(usuario, clave);
    if (!usuario.isEmpty() &&
        ExisteBaseDeDatos(servidorConexion, TxtDbName->text().toUpper(), usuario, clave, proveedor)) {
      LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
      registrada = true;
    }
  });
  if (!registrada && !ProbarRegistro(p, nombre, servidorRegistro, servidorConexion, proveedor, registrada)) return;
  TerminarRegistro(nombre, servidorRegistro, registrada, tecleado);
}

bool frmAcceso::NombresAceptables() {
  // The server text and the database name reach the registration tool and a line of
  // BASES.TXT: text that could change either is refused before anything happens.
  if (!ServidorAceptable(TxtServidor->text())) {
    Rechazo::Rechazar(TxtServidor,
                      QStringLiteral("El nombre del servidor no puede contener punto y coma, comas, comillas, espacios "
                                     "ni caracteres especiales ( ; , \" ' ` $ & | < > ( ) * ? ! { } [ ] ~ ^ % = ). "
                                     "Corríjalo e intente nuevamente."),
                      vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  if (!BaseAceptable(TxtDbName->text())) {
    Rechazo::Rechazar(TxtDbName,
                      QStringLiteral("El nombre de la base de datos no puede contener punto y coma, comas ni comillas. "
                                     "Corríjalo e intente nuevamente."),
                      vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  return true;
}

bool frmAcceso::LeerRegistro(Procedimiento& p, QString& nombre, QString& servidorRegistro) {
  bool salir = false;
  p.Paso([&] {
    nombre = TxtDbName->text().trimmed().toUpper() + QStringLiteral(" / ") + ClaveServidor(TxtServidor->text());
  });
  p.Paso([&] {
    if (DatosBase(nombre) && !servidorEntrada_.trimmed().isEmpty()) {
      MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::Information, QStringLiteral("Atencion"));
      salir = true;
    }
  });
  if (salir) return false;
  p.Paso([&] {
    const Currency puerto = Utilidades::TextoAImporte(TxtPuerto->text());
    puerto_ = puerto == Currency() ? kPuertoPorDefecto : puerto.ToString();
  });
  p.Paso([&] {
    for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) caja->setText(caja->text().trimmed());
    servidorRegistro = TxtServidor->text();
    // A port typed in its own box goes with the entry, so choosing it later connects there.
    if (!EsOracle() && !servidorRegistro.isEmpty() && !SinPuerto(servidorRegistro) &&
        !servidorRegistro.contains(QLatin1Char(':')) && puerto_ != kPuertoPorDefecto)
      servidorRegistro += QLatin1Char(':') + puerto_;
  });
  return true;
}

bool frmAcceso::ProbarRegistro(Procedimiento& p, const QString& nombre, const QString& servidorRegistro,
                               const QString& servidorConexion, const QString& proveedor, bool& registrada) {
  DB_Dll& db = gDB();
  bool salir = false;
  p.Paso([&] {
    if (db.gOpenFlag) db.gCnn.Close();
  });
  p.Paso([&] {
    db.gServidor = DB_Dll::ServidorDePlataforma(servidorConexion, EsOracle() ? 1 : 0);
    db.gProveedor = proveedor;
    db.gUsuario = TxtUserId->text();
    db.gUserPassWord = TxtUserPassword->text();
    db.gDBName = TxtDbName->text();
    // The data-access object's own box would show the driver's text alone: this
    // dialog says what failed, and keeps that text under "Detalles". Only a test
    // of the typed values, it leaves the program's administrator flag as it was.
    const bool eraAdmin = db.gEsAdmin;
    db.gCnn.Errors().Clear();
    db.OpenServerADODB(false, 3, QString(), true, false);
    db.gEsAdmin = eraAdmin;
  });
  p.Paso([&] {
    if (!db.gOpenFlag) {
      const ado::Error error = db.gCnn.Errors().IsEmpty() ? ado::Error{} : db.gCnn.Errors().Item(0);
      MsgBoxDetalles(FalloConexion::Motivo(error, TxtServidor->text(), TxtDbName->text(), TxtUserId->text(),
                                           FalloConexion::ArchivoSqlite(db.gConnString)),
                     FalloConexion::Detalles(error, db.gUserPassWord),
                     vb::Exclamation, QStringLiteral("AVISO AL OPERADOR"));
      salir = true;
      return;
    }
    LBM_Common::GrabarConexion(nombre, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), servidorRegistro);
    registrada = true;
  });
  return !salir;
}

void frmAcceso::TerminarRegistro(const QString& nombre, const QString& servidorRegistro, bool registrada,
                                 const Tecleado& tecleado) {
  DB_Dll& db = gDB();
  // The tool, the close and the reload run whatever happened above.
  Procedimiento alFinal(QStringLiteral("Registrar"), ReportarRegistro);
  alFinal.Paso([&] {
    const QString herramienta = HerramientaRegistro();
    if (!herramienta.isEmpty()) {
      // The database just registered, handed as one argument: no shell ever reads it.
      QProcess::startDetached(herramienta, {QStringLiteral("Server=") + servidorRegistro + QStringLiteral(";DB=") +
                                            TxtDbName->text() + QStringLiteral(";")});
    }
  });
  alFinal.Paso([&] {
    if (db.gCnn.State() == ado::adStateOpen) db.gCnn.Close();
  });
  llenarlist();
  // The list shows the new entry; the boxes keep what the user typed.
  {
    const QSignalBlocker bloqueo(lstBases);
    const QList<QListWidgetItem*> nueva = lstBases->findItems(nombre.trimmed(), Qt::MatchExactly);
    if (registrada && !nueva.isEmpty()) lstBases->setCurrentItem(nueva.last());
  }
  RestaurarTecleado(tecleado);
  if (registrada)
    MsgBox(QStringLiteral("La conexión ") + nombre.trimmed() + QStringLiteral(" quedó registrada."), vb::Information,
           QStringLiteral("Atencion"));
}
