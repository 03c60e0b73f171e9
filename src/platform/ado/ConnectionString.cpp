/*
 * Turns a connection string into a ConnectionTarget: the engine to use and either an ODBC string
 * or a SQLite path. The text is first cut into key and value pairs, which are then tested against
 * the engine rules in a fixed order, the first match returning at once. That order matters, since
 * a string can satisfy several rules. Nothing is opened or raised here: an unsupported provider
 * comes back as an error number in the target. The file system is consulted just to match an
 * existing embedded file and to tell whether a named one is missing.
 */
#include "platform/ado/ConnectionString.h"

#include <QDir>
#include <QFileInfo>

namespace ado {

// Repeated keys are kept, in order, and left for the reader to settle. For example, Data Source =
// "a;b";Mode=Read gives (datasource, a;b) and (mode, Read): the quotes protect the semicolon.
QList<QPair<QString, QString>> ParseConnectionString(const QString& text) {
  QList<QPair<QString, QString>> items;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype eq = text.indexOf('=', i);
    const qsizetype semi = text.indexOf(';', i);
    // In "foo;a=1" the semicolon at 3 comes before the "=" at 5, so reading resumes at 4 with
    // "a=1". With no semicolon left either, the rest is ignored.
    if (eq < 0 || (semi >= 0 && semi < eq)) {  // an item without "=": skip it
      if (semi < 0) break;
      i = semi + 1;
      continue;
    }
    QString key = text.mid(i, eq - i).toLower();
    key.remove(' ');
    key.remove('\t');
    i = eq + 1;
    while (i < n && text[i] == ' ') ++i;
    QString value;
    if (i < n && (text[i] == '{' || text[i] == '"' || text[i] == '\'')) {
      const QChar close = text[i] == '{' ? QChar('}') : text[i];
      ++i;
      while (i < n) {
        if (text[i] == close) {
          // A doubled closing character stands for one of itself: {a}}b} reads as a}b. A value
          // whose quote is not closed runs to the end of the text.
          if (i + 1 < n && text[i + 1] == close) { value += close; i += 2; continue; }
          ++i;
          break;
        }
        value += text[i++];
      }
      // Whatever stands between the closing quote and the next semicolon is dropped.
      const qsizetype next = text.indexOf(';', i);
      i = next < 0 ? n : next + 1;
    } else {
      const qsizetype next = text.indexOf(';', i);
      value = text.mid(i, (next < 0 ? n : next) - i).trimmed();
      i = next < 0 ? n : next + 1;
    }
    if (!key.isEmpty()) items.append({key, value});
  }
  return items;
}

// The reverse of the quoted reading above: p;w} becomes {p;w}}}, where the first two closing
// braces are the value's own and the third ends it.
QString OdbcValue(const QString& value) {
  if (value.contains(';') || value.contains('{') || value.contains('}') || value != value.trimmed())
    return '{' + QString(value).replace('}', QLatin1String("}}")) + '}';
  return value;
}

namespace {

QString Get(const QList<QPair<QString, QString>>& items, std::initializer_list<const char*> keys) {
  QString out;
  bool found = false;
  // There is no early exit, so the last match in the text wins, whichever alias it uses:
  // "Server=a;Data Source=b" gives b.
  for (const auto& item : items)
    for (const char* k : keys)
      if (item.first == QLatin1String(k)) { out = item.second; found = true; }
  return found ? out : QString();
}

bool Has(const QList<QPair<QString, QString>>& items, const char* key) {
  for (const auto& item : items)
    if (item.first == QLatin1String(key)) return true;
  return false;
}

QString SettingOr(const char* name, const char* fallback) {
  // A variable that is set but blank counts as unset.
  const QString v = qEnvironmentVariable(name).trimmed();
  return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

// An empty result means the server names no SQLite file. With the "sqlite:" prefix any extension
// will do, and "sqlite::memory:" gives ":memory:", which must stay clear of the path handling
// below.
QString SqlitePathOf(const QString& server) {
  QString s = server.trimmed();
  if (s.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
    s = s.mid(7).trimmed();
  } else {
    const QString low = s.toLower();
    if (!(low.endsWith(QLatin1String(".db")) || low.endsWith(QLatin1String(".sqlite")) ||
          low.endsWith(QLatin1String(".sqlite3"))))
      return {};
  }
  if (s.isEmpty()) return {};
  if (s == QLatin1String(":memory:")) return s;
  if (QDir::isRelativePath(s)) s = QDir(EmbeddedFolder()).filePath(s);
  return QDir::cleanPath(s);
}

QString EmbeddedPath(const QString& catalogText) {
  QString catalog = catalogText.trimmed();
  if (catalog.isEmpty()) catalog = QStringLiteral("VELMAR");
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  // The catalogue becomes a single file name, so path separators cannot lead out of the folder:
  // "ventas/2024" becomes "ventas_2024".
  for (QChar& c : catalog)
    if (forbidden.contains(c) || c.unicode() < 32) c = '_';
  if (catalog.startsWith('.')) catalog[0] = '_';
  const QDir folder(EmbeddedFolder());
  const QString wanted = catalog + QStringLiteral(".db");
  // Database names are not case-sensitive on the servers this stands in for.
  for (const QString& existing : folder.entryList({QStringLiteral("*.db")}, QDir::Files))
    if (existing.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(existing);
  // No file matches in any letter case, so this is the path a new one would have; nothing is
  // created here.
  return folder.filePath(wanted);
}

}  // namespace

ConnectionTarget ResolveConnectionString(const QString& text, const QString& userId, const QString& password) {
  const auto items = ParseConnectionString(text);
  ConnectionTarget t;
  t.provider = Get(items, {"provider"}).trimmed();
  const QString prov = t.provider.toLower();
  t.server = Get(items, {"datasource", "server", "address", "addr", "networkaddress"}).trimmed();
  t.catalog = Get(items, {"initialcatalog", "database"}).trimmed();
  QString user = Get(items, {"userid", "uid", "user"});
  QString pass = Get(items, {"password", "pwd"});
  // Credentials passed as arguments win over those in the text, but an empty argument leaves the
  // text's own in place.
  if (!userId.isEmpty()) user = userId;
  if (!password.isEmpty()) pass = password;

  // 1. generic ODBC
  if (Has(items, "driver") || Has(items, "dsn") || prov.startsWith(QLatin1String("msdasql"))) {
    t.kind = EngineKind::Odbc;
    QStringList parts;
    // These remember that the text named a user or password, so that an empty one is still written
    // as "UID=" or "PWD=".
    bool hasUser = false, hasPass = false;
    for (const auto& item : items) {
      if (item.first == QLatin1String("provider") || item.first == QLatin1String("extendedproperties")) continue;
      if (item.first == QLatin1String("uid") || item.first == QLatin1String("userid")) { hasUser = true; continue; }
      if (item.first == QLatin1String("pwd") || item.first == QLatin1String("password")) { hasPass = true; continue; }
      if (item.first == QLatin1String("driver"))
        parts << QStringLiteral("DRIVER={") + QString(item.second).replace('}', QLatin1String("}}")) + '}';
      else
        parts << item.first.toUpper() + '=' + OdbcValue(item.second);
    }
    // MSDASQL may carry the ODBC string in Extended Properties.
    const QString extended = Get(items, {"extendedproperties"});
    // Added as it stands: it is itself a list of items, and quoting would turn it into a single
    // value.
    if (!extended.isEmpty()) parts << extended;
    if (hasUser || !user.isEmpty()) parts << QStringLiteral("UID=") + OdbcValue(user);
    if (hasPass || !pass.isEmpty()) parts << QStringLiteral("PWD=") + OdbcValue(pass);
    t.odbc = parts.join(';');
    return t;
  }

  const bool oracleProvider = prov.contains(QLatin1String("oraoledb")) || prov.contains(QLatin1String("msdaora"));
  // 2. Oracle
  if (oracleProvider || IsOracleServer(t.server)) {
    t.kind = EngineKind::Oracle;
    QString source = t.server;
    // Without an Oracle provider, server "#srv" with database "orcl" gives DBQ=orcl, and without a
    // database DBQ=srv.
    if (!oracleProvider) source = t.catalog.isEmpty() ? QString(t.server).remove('#') : t.catalog;
    // The values go in through one call to arg, which replaces all the markers in a single pass.
    // With chained calls, a password containing "%1" could be taken for a marker.
    t.odbc = QStringLiteral("DRIVER={%1};DBQ=%2;UID=%3;PWD=%4")
                 .arg(SettingOr("VELMAR_ORACLE_ODBC_DRIVER", "Oracle"), OdbcValue(source), OdbcValue(user),
                      OdbcValue(pass));
    return t;
  }

  const QString mode = Get(items, {"mode"}).trimmed();
  t.readOnly = mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0 || mode == QLatin1String("1");

  // 3. a SQLite file named as the server
  const QString file = SqlitePathOf(t.server);
  // Tested before the provider is judged, so a provider that would be refused below still works
  // when its server is a SQLite file.
  if (!file.isEmpty()) {
    t.kind = EngineKind::Sqlite;
    t.sqlitePath = file;
    return t;
  }

  const bool sqlServerProvider = prov.isEmpty() || prov.startsWith(QLatin1String("sqloledb")) ||
                                 prov.startsWith(QLatin1String("sqlncli")) || prov.startsWith(QLatin1String("msoledbsql"));
  if (!sqlServerProvider) {
    // The kind stays None here, so callers must look at error before using the target.
    t.error = 3706;
    t.errorText = QStringLiteral("Provider cannot be found. It may not be properly installed.");
    return t;
  }
  // 4. embedded
  if (t.server.isEmpty()) {
    t.kind = EngineKind::Sqlite;
    t.embedded = true;
    t.sqlitePath = EmbeddedPath(t.catalog);
    return t;
  }
  // 5. SQL Server through FreeTDS
  t.kind = EngineKind::SqlServer;
  QString host = t.server;
  QString port;
  // "db1,1433" gives host "db1" and port "1433". A comma in first place is not split off, as it
  // would leave no host.
  if (const qsizetype comma = host.lastIndexOf(','); comma > 0) {
    port = host.mid(comma + 1).trimmed();
    host = host.left(comma).trimmed();
  }
  if (host.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) host = host.mid(4);
  if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
    host = QStringLiteral("localhost");
  QStringList parts;
  parts << QStringLiteral("DRIVER={%1}").arg(SettingOr("VELMAR_SQLSERVER_ODBC_DRIVER", "FreeTDS"))
        << QStringLiteral("SERVER=") + OdbcValue(host);
  if (!port.isEmpty()) parts << QStringLiteral("PORT=") + OdbcValue(port);
  if (!t.catalog.isEmpty()) parts << QStringLiteral("DATABASE=") + OdbcValue(t.catalog);
  parts << QStringLiteral("UID=") + OdbcValue(user) << QStringLiteral("PWD=") + OdbcValue(pass)
        << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
  t.odbc = parts.join(';');
  return t;
}

// Gives None for a string that cannot be served; the error itself is lost here.
EngineKind EngineOf(const QString& connectionString) {
  return ResolveConnectionString(connectionString, QString(), QString()).kind;
}

bool IsOracleServer(const QString& server) { return server.contains(QLatin1Char('#')); }

QString MarkOracleServer(const QString& server) {
  // Marking twice changes nothing: "srv" becomes "#srv", and "#srv" stays as it is.
  return IsOracleServer(server) ? server : QLatin1Char('#') + server;
}

QString UnmarkedServer(const QString& server) { return QString(server).remove(QLatin1Char('#')); }

QString MissingNamedSqliteFile(const QString& text) {
  const ConnectionTarget t = ResolveConnectionString(text, QString(), QString());
  // An embedded file is left out because its name comes from the catalogue and not from the user,
  // and an in-memory database has no file to miss.
  if (t.kind != EngineKind::Sqlite || t.embedded || t.sqlitePath == QLatin1String(":memory:")) return QString();
  return QFileInfo::exists(t.sqlitePath) ? QString() : t.sqlitePath;
}

}  // namespace ado
