/*
 * Reads or changes one key of a settings file, going through the whole file on each call, since no
 * content is kept between calls. LeerValor and GrabarValor both let Resolver pick the paths, Leer
 * split the file into lines, and Seccion and ClaveDe recognise headers and keys. GrabarValor then
 * hands the full list of lines to Escribir, with the encoding and line ending that Leer noted in
 * Contenido. The search folders are the only state that lasts, and every path without a folder
 * depends on them.
 */
#include "platform/util/ArchivosIni.h"
#include "platform/util/EstadoPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace ArchivosIni {
namespace {

// Unset means the default folders, worked out anew on each call. A list that is set is never
// empty, because SetCarpetas resets it instead; CarpetaNuevos relies on that when it takes the
// last folder.
std::optional<QStringList> gCarpetas;
QString gCarpetaNuevos;
const bool gCarpetasUnidas = EstadoPrograma::Unir([] {
  gCarpetas.reset();
  gCarpetaNuevos.clear();
});

// A file as lines without their endings, plus what Escribir needs to put it back: the ending, the
// encoding and whether the last line was ended.
struct Contenido {
  QStringList lines;
  QString eol;
  bool latin1 = false;
  bool finalEol = true;
};

QString UserConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QStringList DefaultFolders() {
  QStringList folders;
  // Qt knows the program's folder only once the application object exists; before that the search
  // covers just the user's folders.
  if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
  folders << UserConfigFolder();
  const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (!folders.contains(generic)) folders << generic;
  return folders;
}

// The file of that name in the folder, whatever its letter case; an exact match wins.
QString FindIn(const QString& folder, const QString& name) {
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return QString();
  if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
  // On a file system that tells letter cases apart the exact test above can miss the file, so the
  // entries are compared one by one.
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& e : entries) {
    if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
  }
  return QString();
}

bool HasFolder(const QString& archivo) {
  return archivo.contains(u'/') || archivo.contains(u'\\') || QFileInfo(archivo).isAbsolute();
}

struct Resolucion {
  QString lectura;    // the file to read, empty when none exists
  QString escritura;  // the file to write
};

// Reading and writing may resolve to different files: when the only copies found are read-only,
// the first is read and the write goes to the folder for new files. GrabarValor then carries the
// whole content over to the new copy.
Resolucion Resolver(const QString& archivo) {
  Resolucion r;
  if (HasFolder(archivo)) {
    QString normal = archivo;
    normal.replace(u'\\', u'/');
    QFileInfo info(normal);
    QString found = FindIn(info.path(), info.fileName());
    r.lectura = found;
    r.escritura = found.isEmpty() ? normal : found;
    return r;
  }
  QStringList found;
  for (const QString& folder : Carpetas()) {
    QString f = FindIn(folder, archivo);
    if (!f.isEmpty()) found << f;
  }
  // A writable copy wins over a read-only one in an earlier folder, so that a value just written
  // is the one read next.
  for (const QString& f : found) {
    if (QFileInfo(f).isWritable()) {
      r.lectura = r.escritura = f;
      return r;
    }
  }
  if (!found.isEmpty()) r.lectura = found.first();
  r.escritura = QDir(CarpetaNuevos()).filePath(archivo);
  return r;
}

std::optional<Contenido> Leer(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  Contenido c;
  // Stateless makes a sequence cut off at the end of the file count as an error too, which sends
  // the file to Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    text = QString::fromLatin1(bytes);
    c.latin1 = true;
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  c.eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
  c.finalEol = text.isEmpty() || text.endsWith(u'\n');
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  c.lines = text.split(u'\n');
  // Splitting "a\nb\n" gives "a", "b" and an empty piece; that piece is dropped because Escribir
  // adds the final ending itself. An empty file ends up with no lines.
  if (c.finalEol && !c.lines.isEmpty() && c.lines.last().isEmpty()) c.lines.removeLast();
  return c;
}

bool Escribir(const QString& path, const Contenido& c) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The text goes to a temporary file that replaces the real one only on commit, so a failure
  // leaves the old file whole. A failed write makes commit return false, hence the unchecked
  // write.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QString text = c.lines.join(c.eol);
  if (c.finalEol && !c.lines.isEmpty()) text += c.eol;
  QByteArray bytes;
  if (c.latin1) {
    QStringEncoder latin1(QStringEncoder::Latin1);
    bytes = latin1.encode(text);
  } else {
    bytes = text.toUtf8();
  }
  file.write(bytes);
  return file.commit();
}

bool IsComment(const QString& trimmed) { return trimmed.startsWith(u';') || trimmed.startsWith(u'#'); }

// The section named by a header line, or nullopt when the line is not a header.
std::optional<QString> Seccion(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return std::nullopt;
  // The last bracket closes the name, and what follows it is ignored: "[A]B] x" names the section
  // "A]B".
  const int close = t.lastIndexOf(u']');
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

bool ClaveDe(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || IsComment(t)) return false;
  // The first '=' splits the line, so "a = b=c" gives the key "a" and the value "b=c".
  const int eq = t.indexOf(u'=');
  if (eq < 0) return false;
  *key = t.left(eq).trimmed();
  QString v = t.mid(eq + 1).trimmed();
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
  *value = v;
  return true;
}

// A line break (or any control character) in a value or a section name would end its
// line and start another: a typed value could add keys or sections of its own.
QString EnUnaLinea(QString texto) {
  for (QChar& c : texto)
    if (c.unicode() < 32 || c.unicode() == 127) c = u' ';
  return texto;
}

// The asked name goes through the same cleaning as a written header; otherwise a name with a line
// break would never match the section GrabarValor made for it, and each write would add another.
bool MismaSeccion(const QString& a, const QString& b) {
  return a.compare(EnUnaLinea(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// The inverse of the unquoting in ClaveDe: a value that already has quotes around it gets a second
// pair, and the reading removes just that one.
QString ValorEscrito(const QString& original) {
  const QString valor = EnUnaLinea(original);
  // Blanks at either end, or quotes around, survive the reading only inside quotes.
  if (valor != valor.trimmed() || (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"')))
    return u'"' + valor + u'"';
  return valor;
}

}  // namespace

QString LeerValor(const QString& archivo, const QString& seccion, const QString& clave,
                  const QString& porDefecto) {
  // With no file found the path is empty, Leer gives nothing and the default is returned.
  auto c = Leer(Resolver(archivo).lectura);
  if (!c) return porDefecto;
  bool inSection = false;
  const QString wanted = clave.trimmed();
  for (const QString& line : c->lines) {
    if (auto s = Seccion(line)) {
      if (inSection) break;  // the first section of that name decides
      inSection = MismaSeccion(*s, seccion);
      continue;
    }
    if (!inSection) continue;
    QString key, value;
    // The first match is returned, so a repeated key further down has no effect.
    if (ClaveDe(line, &key, &value) && key.compare(wanted, Qt::CaseInsensitive) == 0) return value;
  }
  return porDefecto;
}

bool GrabarValor(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor) {
  const Resolucion r = Resolver(archivo);
  Contenido c;
  c.eol =
#ifdef Q_OS_WIN
      QStringLiteral("\r\n");
#else
      QStringLiteral("\n");
#endif
  // With no readable file, c stays without lines and keeps the platform's ending, and the code
  // below builds the section from nothing.
  if (auto read = Leer(r.lectura)) c = *read;
  const QString wanted = clave.trimmed();
  int sectionAt = -1;
  int lastContent = -1;  // last non-blank line of the section
  int i = 0;
  for (; i < c.lines.size(); ++i) {
    const QString& line = c.lines[i];
    if (auto s = Seccion(line)) {
      if (sectionAt >= 0) break;
      if (MismaSeccion(*s, seccion)) {
        sectionAt = i;
        // Starting at the header places the first key of an empty section right under it.
        lastContent = i;
      }
      continue;
    }
    if (sectionAt < 0) continue;
    if (!line.trimmed().isEmpty()) lastContent = i;
    QString key, value;
    if (ClaveDe(line, &key, &value) && key.compare(wanted, Qt::CaseInsensitive) == 0) {
      // Keep the key as it was written and whatever stood before it on the line.
      const int eq = line.indexOf(u'=');
      c.lines[i] = line.left(eq + 1) + ValorEscrito(valor);
      return Escribir(r.escritura, c);
    }
  }
  const QString newLine = clave.trimmed() + u'=' + ValorEscrito(valor);
  if (sectionAt >= 0) {
    // Blank lines that part this section from the next stay below the new key: with the header at
    // 0, a key at 1 and a blank at 2, the insertion is at 2.
    c.lines.insert(lastContent + 1, newLine);
  } else {
    c.lines << u'[' + EnUnaLinea(seccion).trimmed() + u']' << newLine;
  }
  c.finalEol = true;
  return Escribir(r.escritura, c);
}

QString RutaArchivo(const QString& archivo) { return Resolver(archivo).lectura; }

void SetCarpetas(const QStringList& carpetas, const QString& carpetaNuevos) {
  if (carpetas.isEmpty()) {
    gCarpetas.reset();
    gCarpetaNuevos.clear();
    return;
  }
  gCarpetas = carpetas;
  gCarpetaNuevos = carpetaNuevos;
}

QStringList Carpetas() { return gCarpetas ? *gCarpetas : DefaultFolders(); }

QString CarpetaNuevos() {
  if (!gCarpetas) return UserConfigFolder();
  return gCarpetaNuevos.isEmpty() ? gCarpetas->last() : gCarpetaNuevos;
}

}  // namespace ArchivosIni
