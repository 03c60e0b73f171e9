// "Crear Acceso Directo": a launcher of the program on the desktop, started with the
// dialog's connection.
#include "app/pantallas/frmAcceso.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/VbError.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>

namespace {
// One argument of a desktop entry's Exec line, quoted as the format asks.
QString CitarExec(const QString& argumento) {
  QString citado = argumento;
  for (const QString& c : {QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("`"), QStringLiteral("$")})
    citado.replace(c, QStringLiteral("\\") + c);
  citado.replace(QStringLiteral("%"), QStringLiteral("%%"));
  return QLatin1Char('"') + citado + QLatin1Char('"');
}
}  // namespace

QString frmAcceso::ArgumentosAccesoDirecto() const {
  // The dialog's connection as the start-up reads its command line; the password
  // never goes into a file on the desktop.
  QString linea;
  // A platform without a server names nothing to connect to.
  const QString servidor =
      ServidorConexion().isEmpty() ? QString() : DB_Dll::ServidorDePlataforma(ServidorConexion(), EsOracle() ? 1 : 0);
  const QList<QPair<QString, QString>> items = {{QStringLiteral("@Server"), servidor},
                                                {QStringLiteral("@DbName"), TxtDbName->text().trimmed()},
                                                {QStringLiteral("@Usuario"), TxtUserId->text().trimmed()}};
  for (const auto& [clave, valor] : items) {
    if (valor.isEmpty()) continue;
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
    if (!argumentos.isEmpty()) exec += QLatin1Char(' ') + CitarExec(argumentos);
    const QString contenido = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Zelto Avisos\n"
                                             "Exec=") + exec + QStringLiteral("\n"
                                             "Icon=") + programa + QStringLiteral("\n"
                                             "Terminal=false\n");
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(contenido.toUtf8()) < 0)
      throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    archivo.close();
    archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  });
}
