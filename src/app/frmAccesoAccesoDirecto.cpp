// The desktop launcher of the program on the chosen database.
#include "app/frmAcceso.h"

#include "app/KTStuffContable.h"
#include "platform/ui/Procedimiento.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// --- Desktop launcher -------------------------------------------------------------------------------

void frmAcceso::CrearAccesoDirecto() {
  Procedimiento p{QString()};
  QString carpeta;
  QString ruta;
  // mkpath also succeeds when the folder already exists, so an error here means there is no usable
  // desktop folder.
  p.Paso([&] {
    carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
      throw VbError(VbErr::PathNotFound, QStringLiteral("No se encontró la carpeta del escritorio"));
    ruta = QDir(carpeta).filePath(QStringLiteral("Zelto Avisos.desktop"));
  });
  p.Paso([&] {
    // A desktop entry: the program's path, quoted as the format asks.
    QString programa = KTStuffContable::CarpetaPrograma() + KTStuffContable::NombrePrograma();
    // The escaped copy goes into Exec, while Icon takes the plain path, because escapes there
    // would become part of the file name.
    QString citado = programa;
    // The backslash is handled first so that the ones added for the other characters are not
    // doubled: a$b becomes a\$b.
    for (const QString& c : {QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("`"), QStringLiteral("$")})
      citado.replace(c, QStringLiteral("\\") + c);
    // One percent sign would start a field code, so "50%" is written as "50%%".
    citado.replace(QStringLiteral("%"), QStringLiteral("%%"));
    const QString contenido = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Zelto Avisos\n"
                                             "Exec=\"") + citado + QStringLiteral("\"\n"
                                             "Icon=") + programa + QStringLiteral("\n"
                                             "Terminal=false\n");
    QFile archivo(ruta);
    // An earlier launcher of the same name is replaced, not extended.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(contenido.toUtf8()) < 0)
      throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    archivo.close();
    // The execute bits are added to the existing permissions, because many desktops refuse to
    // start a launcher without them.
    archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  });
}
