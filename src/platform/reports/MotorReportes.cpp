/*
 * Builds the command line and environment of the external report program and starts it detached.
 * Settings live in one Estado reached through S(), so the setters must run before ImprimirReporte,
 * which reads them at the moment of the call. The connection text is cut into items, the items
 * that make up the password are marked, and from those marks SinClave keeps the rest while Clave
 * rebuilds the password. Argumentos puts one form or the other of the text on the command line,
 * and ImprimirReporte adds the environment.
 */
#include "platform/reports/MotorReportes.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/util/Mensajes.h"
#include "platform/util/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {
struct Estado {
  QString ruta;
  QString programa;
  bool claveEnLinea = false;
  int opcion = MotorReportes::kOpcionPantalla;
  int accionPosterior = 0;
  // Tells "never set" from "set to 0": only the former leaves --accion-posterior out.
  bool hayAccionPosterior = false;
};
Estado& S() {
  static Estado estado;
  // Being a static, this registers the reset once, on the first call. The lambda assigns a fresh
  // Estado to the same object, so references from S() stay valid and see the defaults again.
  static const bool unido = EstadoPrograma::Unir([] { estado = Estado{}; });
  (void)unido;
  return estado;
}

// True when what follows begins an item's value: "key=" and blanks so far.
bool AlComienzoDelValor(const QString& item) {
  // "PWD=" and "PWD= " give true; "PWD=a" and "PWD" give false. So a brace or quote in the middle
  // of a value is an ordinary character and opens nothing.
  const int igual = item.indexOf(QLatin1Char('='));
  return igual >= 0 && item.mid(igual + 1).trimmed().isEmpty();
}

// The items of a connection text as written, split at the ";" that stand outside
// braces and double quotes.
QStringList Items(const QString& texto) {
  // Items keep their braces, quotes and doubled characters, so joining them again gives the text
  // as written; Valor does the unwrapping. For example, "A=1;PWD={x;y};B=2" gives "A=1",
  // "PWD={x;y}" and "B=2".
  QStringList items;
  QString actual;
  QChar cierre;
  for (int i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (!cierre.isNull()) {
      // A doubled closing character ("" or }}) stands for itself inside the value.
      if (c == cierre) {
        if (i + 1 < texto.size() && texto[i + 1] == cierre) {
          // Adds the first of the pair and skips it; the common append at the end of the loop adds
          // the second, so both stay in the item.
          actual += c;
          ++i;
        } else {
          cierre = QChar();
        }
      }
    } else if ((c == QLatin1Char('{') || c == QLatin1Char('"')) && AlComienzoDelValor(actual)) {
      cierre = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
    } else if (c == QLatin1Char(';')) {
      items << actual;
      actual.clear();
      continue;
    }
    actual += c;
  }
  // A final ";" leaves nothing pending and adds no item, whereas ";;" in the middle does yield an
  // empty one.
  if (!actual.isEmpty()) items << actual;
  return items;
}

bool EsClave(const QString& item) {
  // A quote left open swallows the items after it; one of them may be the password.
  static const QRegularExpression kClaveDentro(
      QStringLiteral(";\\s*(pwd|[^;=]*password)\\s*="), QRegularExpression::CaseInsensitiveOption);
  if (kClaveDentro.match(item).hasMatch()) return true;
  const int igual = item.indexOf(QLatin1Char('='));
  if (igual < 0) return false;
  const QString clave = item.left(igual).trimmed();
  // PWD must be the whole key, but "password" need only end it, so a longer key such as "Database
  // Password" counts too.
  return clave.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
         clave.endsWith(QLatin1String("password"), Qt::CaseInsensitive);
}

// Without "=", indexOf gives -1 and the whole item is taken as the value. Unwrapping also undoes
// the doubling: "PWD={a}}b}" gives "a}b".
QString Valor(const QString& item) {
  QString v = item.mid(item.indexOf(QLatin1Char('=')) + 1).trimmed();
  if (v.size() >= 2 && v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}'))) {
    return v.mid(1, v.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
  }
  // The size test matters here: a lone quote both starts and ends the value, yet wraps nothing.
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
    return v.mid(1, v.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  }
  return v;
}

bool ClaveEnLineaPermitida() {
  // Either switch is enough, and the variable counts only when it is exactly "1".
  return S().claveEnLinea || qEnvironmentVariable("VELMAR_REPORT_PWD_ON_COMMAND_LINE") == QLatin1String("1");
}
}  // namespace

namespace MotorReportes {

void SetRutaAplicacion(const QString& ruta) { S().ruta = ruta; }
QString RutaAplicacion() { return S().ruta; }
void SetPrograma(const QString& ruta) { S().programa = ruta; }
QString Programa() {
  // A path of blanks counts as not set, so the environment variable decides then.
  if (!S().programa.trimmed().isEmpty()) return S().programa.trimmed();
  return qEnvironmentVariable("VELMAR_REPORT_RUNNER").trimmed();
}
void SetClaveEnLineaDeComandos(bool permitir) { S().claveEnLinea = permitir; }
void SetOpcion(int opcion) { S().opcion = opcion; }
int Opcion() { return S().opcion; }
void SetAccionPosterior(int accion) {
  S().accionPosterior = accion;
  S().hayAccionPosterior = true;
}
int AccionPosterior() { return S().accionPosterior; }

// Only returns the choice; the caller must hand it to SetOpcion for it to take effect. An answer
// other than Yes or No counts as none.
int ElegirOpcion() {
  const int respuesta = MsgBox(QStringLiteral("¿Dónde desea obtener el reporte?\n\n"
                                              "Sí: en pantalla\nNo: en la impresora"),
                               vb::YesNoCancel + vb::Question, QStringLiteral("Reportes"));
  if (respuesta == vb::Yes) return kOpcionPantalla;
  if (respuesta == vb::No) return kOpcionImpresora;
  return kOpcionNinguna;
}

// The password items, and after each the items without "=" that follow it: a
// password with a ";" written without braces (the program joins "; PWD=" and the
// password as they are) reads as such pieces, which are part of it.
static QList<bool> ItemsDeClave(const QStringList& items) {
  // One flag per item, at the same index. "UID=a;PWD=x;y;DB=z" gives false, true, true, false: "y"
  // has no "=" and follows the password, and "DB=z" ends the run.
  QList<bool> deClave;
  bool siguiendoClave = false;
  for (const QString& item : items) {
    if (EsClave(item)) {
      siguiendoClave = true;
    } else if (!item.contains(QLatin1Char('='))) {
      // stays as it is: part of the password when one comes before
    } else {
      siguiendoClave = false;
    }
    deClave << siguiendoClave;
  }
  return deClave;
}

// With the same example, "UID=a;PWD=x;y;DB=z" becomes "UID=a;DB=z".
QString SinClave(const QString& conexion) {
  const QStringList items = Items(conexion);
  const QList<bool> deClave = ItemsDeClave(items);
  QStringList quedan;
  for (int i = 0; i < items.size(); ++i) {
    if (!deClave[i]) quedan << items[i];
  }
  return quedan.join(QLatin1Char(';'));
}

// Returns the first password found. The loop puts back the ";" that Items cut at, so "PWD=x;y"
// gives "x;y"; it stops at the next password item, which starts a value of its own.
QString Clave(const QString& conexion) {
  const QStringList items = Items(conexion);
  const QList<bool> deClave = ItemsDeClave(items);
  for (int i = 0; i < items.size(); ++i) {
    if (!EsClave(items[i])) continue;
    QString clave = Valor(items[i]);
    while (i + 1 < items.size() && deClave[i + 1] && !EsClave(items[i + 1])) clave += QLatin1Char(';') + items[++i];
    return clave;
  }
  return QString();
}

QStringList Argumentos(const QString& reporte, const QStringList& orden, const QString& seleccion,
                       const QString& conexion, const QStringList& formulas,
                       const QStringList& textos) {
  QStringList args;
  // Each entry is one whole argument, so blanks and quotes inside a value need no escaping here.
  args << QStringLiteral("--reporte=") + reporte;
  if (!S().ruta.isEmpty()) args << QStringLiteral("--ruta=") + S().ruta;
  for (const QString& campo : orden) {
    if (!campo.trimmed().isEmpty()) args << QStringLiteral("--orden=") + campo;
  }
  args << QStringLiteral("--seleccion=") + seleccion;
  args << QStringLiteral("--conexion=") + (ClaveEnLineaPermitida() ? conexion : SinClave(conexion));
  for (int i = 0; i < formulas.size(); ++i) {
    // The number comes from the position in the list, not from a count of those sent: {"", "x"}
    // gives only --formula2=x. The texts below follow the same rule.
    if (!formulas[i].isEmpty()) args << QStringLiteral("--formula%1=").arg(i + 1) + formulas[i];
  }
  for (int i = 0; i < textos.size(); ++i) {
    if (!textos[i].isEmpty()) args << QStringLiteral("--texto%1=").arg(i + 1) + textos[i];
  }
  args << QStringLiteral("--opcion=%1").arg(S().opcion);
  if (S().hayAccionPosterior) args << QStringLiteral("--accion-posterior=%1").arg(S().accionPosterior);
  return args;
}

void ImprimirReporte(const QString& reporte, const QStringList& orden, const QString& seleccion,
                     const QString& conexion, const QString& formula1, const QString& formula2,
                     const QString& formula3, const QString& formula4, const QString& formula5,
                     const QString& texto1, const QString& texto2, const QString& texto3) {
  // Comes before the program check, so a user who cancelled is not told that no program is
  // configured.
  if (S().opcion == kOpcionNinguna) return;
  const QString programa = Programa();
  if (programa.isEmpty()) {
    MsgBox(kMensajeSinPrograma, vb::OKOnly + vb::Information, kTituloAviso);
    return;
  }
  QProcess proceso;
  proceso.setProgram(programa);
  proceso.setArguments(Argumentos(reporte, orden, seleccion, conexion,
                                  {formula1, formula2, formula3, formula4, formula5},
                                  {texto1, texto2, texto3}));
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("VELMAR_REPORT_CONNECTION"), conexion);
  const QString clave = Clave(conexion);
  // The child starts from a copy of this process's environment. Without the removal, a
  // VELMAR_REPORT_PWD already there would reach the runner as the password of a connection that
  // has none.
  if (clave.isEmpty()) entorno.remove(QStringLiteral("VELMAR_REPORT_PWD"));
  else entorno.insert(QStringLiteral("VELMAR_REPORT_PWD"), clave);
  proceso.setProcessEnvironment(entorno);
  // With no such folder the runner keeps this process's working directory, though --ruta still
  // carries the path.
  if (!S().ruta.isEmpty() && QFileInfo(S().ruta).isDir()) proceso.setWorkingDirectory(S().ruta);
  proceso.setStandardInputFile(QProcess::nullDevice());
  // The member form is needed, as it uses the environment and folder set above. The runner
  // outlives proceso, and a failure after it has started is not seen here.
  if (!proceso.startDetached()) {
    throw VbError(VbErr::FileNotFound, kMensajeNoInicia.arg(programa),
                  QStringLiteral("MotorReportes"));
  }
}

}  // namespace MotorReportes
