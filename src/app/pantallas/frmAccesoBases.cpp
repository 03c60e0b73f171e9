// BASES.TXT, the list of registered connections: where it lives, how it is read and
// how an entry is appended.
#include "app/pantallas/frmAcceso.h"
#include "app/pantallas/frmAccesoInterno.h"

#include "platform/util/ArchivosIni.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace LBM_Common {
// Blank means no path is chosen yet; GrabarConexion then fills it from RutaBases and later calls
// in the same run reuse it.
QString gArchivoBases;
}

namespace {

const QString kBases = QStringLiteral("BASES.TXT");
const QString kCRLF = QStringLiteral("\r\n");

// The list written to is found afresh by the next program run.
const bool gArchivoBasesUnido = EstadoPrograma::Unir([] { LBM_Common::gArchivoBases.clear(); });

}  // namespace

// Trims a copy and ignores case, so " Datos.DB " counts as a file. An "=" anywhere is enough to
// make the text a whole connection text.
bool frmAccesoInterno::SinPuerto(const QString& servidor) {
  const QString s = servidor.trimmed();
  constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
  return s.startsWith(QLatin1String("sqlite:"), CI) || s.endsWith(QLatin1String(".db"), CI) ||
         s.endsWith(QLatin1String(".sqlite"), CI) || s.endsWith(QLatin1String(".sqlite3"), CI) ||
         s.contains(QLatin1Char('='));
}

// The "=" test comes on top of SinPuerto: "Server=x.db" passes SinPuerto by its ending, yet is a
// connection text and gives false here.
bool frmAccesoInterno::EsArchivoSQLite(const QString& servidor) {
  return SinPuerto(servidor) && !servidor.contains(QLatin1Char('='));
}

QString frmAccesoInterno::ClaveServidor(const QString& servidor) {
  QString s = servidor.trimmed().toUpper();
  // This must come before the cut at ":", or "sqlite:/d/a.db" would shrink to "SQLITE". A host
  // such as " srv1:1450 " goes on and becomes "SRV1".
  if (SinPuerto(servidor)) return s;
  const int dosPuntos = s.indexOf(QLatin1Char(':'));
  if (dosPuntos >= 0) s = s.left(dosPuntos);
  return s;
}

QList<QStringList> LBM_Common::LeerBases(const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly)) throw VbError(VbErr::FileNotFound, QStringLiteral("No se encontró el archivo"));
  const QByteArray bytes = archivo.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8.decode(bytes);
  // One byte sequence that is not valid UTF-8 makes the whole file be decoded again as Latin-1,
  // where every byte is a character, so accented names in either encoding are readable.
  if (utf8.hasError()) texto = QString::fromLatin1(bytes);
  texto.replace(kCRLF, QStringLiteral("\n"));
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));

  QStringList campos;
  for (const QString& linea : texto.split(QLatin1Char('\n'))) {
    if (linea.trimmed().isEmpty()) continue;  // blank lines hold no fields
    campos << linea.split(QLatin1Char(','));
  }
  QList<QStringList> entradas;
  // Fields are grouped by count, not by line: 7 fields give two entries, the second with 2 fields
  // and three empty ones. Callers can therefore index 0 to 4 in any entry.
  for (int i = 0; i < campos.size(); i += 5) {
    QStringList entrada = campos.mid(i, 5);
    while (entrada.size() < 5) entrada << QString();
    entradas << entrada;
  }
  return entradas;
}

void LBM_Common::GrabarConexion(const QString& nombre, const QString& campo2, const QString& campo3,
                                const QString& campo4, const QString& servidor) {
  if (gArchivoBases.trimmed().isEmpty()) gArchivoBases = frmAcceso::RutaBases();
  QDir().mkpath(QFileInfo(gArchivoBases).absolutePath());
  QFile archivo(gArchivoBases);
  if (!archivo.open(QIODevice::Append)) {
    // A list that cannot be written where it stands (an installed program's folder)
    // goes on in the user's folder, starting from the entries it already holds; that
    // writable copy is the one read from then on.
    const QString propia = QDir(ArchivosIni::CarpetaNuevos()).filePath(kBases);
    if (QFileInfo(propia).absoluteFilePath() == QFileInfo(gArchivoBases).absoluteFilePath())
      throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    QDir().mkpath(QFileInfo(propia).absolutePath());
    // An existing copy is never overwritten, as it may hold entries of its own. QFile::copy
    // carries the source's permissions along, so a read-only list needs owner write set before the
    // append below.
    if (!QFileInfo::exists(propia) && QFileInfo(gArchivoBases).isFile() && QFile::copy(gArchivoBases, propia))
      QFile(propia).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    archivo.setFileName(propia);
    if (!archivo.open(QIODevice::Append)) throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    // Switched only once the copy is open, so a failure leaves the earlier path in force.
    gArchivoBases = propia;
  }
  // Five fields in the order LeerBases groups them; only the fourth is encoded, and LeerBases
  // hands it back still encoded.
  const QString linea = nombre.trimmed() + QLatin1Char(',') + campo2.trimmed() + QLatin1Char(',') +
                        campo3.trimmed() + QLatin1Char(',') + Utilidades::Codificar(campo4).trimmed() +
                        QLatin1Char(',') + servidor.trimmed() + kCRLF;
  if (archivo.write(linea.toUtf8()) < 0) throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
}

// The path returned may not exist yet: when no list is found, it is where a new one would be
// created.
QString frmAcceso::RutaBases() {
  const QString encontrado = ArchivosIni::RutaArchivo(kBases);
  if (!encontrado.isEmpty()) return encontrado;
  return QDir(ArchivosIni::CarpetaNuevos()).filePath(kBases);
}
