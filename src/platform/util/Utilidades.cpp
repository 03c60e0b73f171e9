/*
 * Small helpers for the rest of the program: replacing Null values, fitting and replacing text,
 * reading typed numbers, coding settings texts, and building SQL date literals. Number reading
 * follows the regional separators of vbrt, in a lenient form that turns non-numbers into 0 and a
 * strict one, LeerNumeroTecleado, that reports why a text was not taken. Two file-level settings,
 * the date engine and the log path, are changed by their setters and read by FechaSQL and
 * ArchivoLog. Codificar and Decodificar are a pair and must change together.
 */
#include "platform/util/Utilidades.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/util/Entorno.h"
#include "platform/util/Runtime.h"
#include "platform/util/VbError.h"

#include <QStringDecoder>
#include <QStringList>

namespace Utilidades {

int InformarError(const VbError& error, int buttons, const QString& rutina) {
  QString text = QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
  // Both marks are filled in a single call, so a "%1" or "%2" inside the routine name or the error
  // text is not taken for a mark.
  if (!rutina.isEmpty()) text = QStringLiteral("Rutina: %1\n\n%2").arg(rutina, text);
  return MsgBox(text, buttons, QStringLiteral("Aviso al Operador"));
}
namespace {

MotorFechas gMotor = MotorFechas::SqlServer;
QString gArchivoLog;
// The initializer exists for its side effect: it registers the lambda that puts both settings back
// to their defaults. Another setting added here needs its line in the lambda to be restored with
// them.
const bool gUtilidadesUnidas = EstadoPrograma::Unir([] {
  gMotor = MotorFechas::SqlServer;
  gArchivoLog.clear();
});

// Key of the coding: it only keeps settings texts from reading as plain text.
constexpr unsigned char kClave[] = {0x5A, 0x17, 0xC3, 0x2E, 0x91, 0x6B, 0xE4, 0x38, 0x0D, 0xB6};
// Each entry is one byte, so sizeof gives the number of entries.
constexpr int kClaveLen = sizeof kClave;

}  // namespace

// Only Null is replaced; Empty passes through unchanged.
Variant NoNulo(const Variant& value) { return value.IsNull() ? Variant(QString()) : value; }

// Qt tells a null QString from an empty one. This also swaps the null text that NoNulo supplies
// for an empty, non-null one.
Variant NoNuloColumna(const Variant& value) {
  const Variant r = NoNulo(value);
  if (r.Type() == VarType::String && r.ToString().isNull()) return Variant(QStringLiteral(""));
  return r;
}

Variant NoNuloNum(const Variant& value) {
  return (value.IsNull() || value.IsEmpty()) ? Variant(0) : value;
}

QString NoNuloTexto(const Variant& value) { return value.IsNull() ? QString() : value.ToString(); }

// Text goes through TextoAImporte, so it is read with the regional separators, counts as 0 when it
// is no number, and can raise Overflow.
Currency NoNuloImporte(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return Currency();
  if (value.Type() == VarType::String) return TextoAImporte(value.ToString());
  return value.ToCurrency();
}

QString ConBarra(const QString& folder) {
  // An empty folder stays empty; adding a slash would turn a relative file name into a path from
  // the root.
  if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
  return folder + u'/';
}

// Pads on the left after trimming and never cuts: text wider than width comes back whole, unlike
// in AjustarAncho.
QString AlinearDerecha(const QString& text, int width) {
  const QString t = vbrt::Trim(text);
  if (width <= t.size()) return t;
  return QString(width - t.size(), u' ') + t;
}

QString AjustarAncho(const QString& text, int width) {
  if (width <= 0) return QString();
  if (text.size() >= width) return text.left(width);
  return text + QString(width - text.size(), u' ');
}

QString RecortarTexto(const QString& text, int n) { return vbrt::Left(text, n); }

QString QuitarCaracteres(const QString& text, const QString& c1, const QString& c2, const QString& c3) {
  QString out = text;
  for (const QString* c : {&c1, &c2, &c3}) {
    if (!c->isEmpty()) out.remove(*c);
  }
  return out;
}

QString Reemplazar(const QString& text, const QString& viejo, const QString& nuevo) {
  // Qt's replace with an empty search text would insert nuevo around every character.
  if (viejo.isEmpty()) return text;
  QString out = text;
  return out.replace(viejo, nuevo, Qt::CaseSensitive);
}

QString ReemplazarTexto(const QString& text, const QString& viejo, const QString& nuevo) {
  if (viejo.isEmpty()) return text;
  QString out = text;
  return out.replace(viejo, nuevo, Qt::CaseInsensitive);
}

Currency TextoAImporte(const QString& text) {
  if (auto c = vbrt::ParseRegionalCurrency(text)) return *c;
  // The text does read as a number, so the failure to make a Currency of it is reported as
  // overflow instead of passing as 0.
  if (vbrt::ParseRegionalDouble(text)) throw VbError(VbErr::Overflow, QStringLiteral("Overflow"));
  return Currency();
}

// Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. CLng raises an error beyond 32
// bits.
std::int32_t TextoAEntero(const QString& text) {
  auto d = vbrt::ParseRegionalDouble(text);
  return d ? vbrt::CLng(*d) : 0;
}

double TextoADoble(const QString& text) { return vbrt::ParseRegionalDouble(text).value_or(0.0); }

NumeroTecleado LeerNumeroTecleado(const QString& text) {
  NumeroTecleado r;
  QString t = vbrt::Trim(text);
  if (t.isEmpty()) return r;
  // Set before any check, so each early return below means a rejected text; valor is filled only
  // at the end.
  r.estado = LecturaNumero::NoEsNumero;
  bool negativo = false;
  // One sign is accepted, in front or behind. A second one, as in "-5-", fails the character check
  // below.
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negativo = t.startsWith(u'-');
    t = vbrt::Trim(t.mid(1));
  } else if (t.endsWith(u'-') || t.endsWith(u'+')) {
    negativo = t.endsWith(u'-');
    t.chop(1);
    t = vbrt::Trim(t);
  }
  if (t.isEmpty()) return r;
  for (const QChar c : t)
    if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u',') return r;
  // Any regional mark other than a comma counts as a point, so decimal and grupo are always the
  // two different characters the check above admits.
  const QChar decimal = vbrt::DecimalSeparator() == u',' ? QChar(u',') : QChar(u'.');
  const QChar grupo = decimal == u',' ? QChar(u'.') : QChar(u',');
  // "1.234.567": one to three leading digits (never a lone 0), then groups of three.
  auto agrupado = [&](const QString& parte) {
    const QStringList g = parte.split(grupo);
    if (g.size() < 2 || g[0].isEmpty() || g[0].size() > 3 || g[0] == QLatin1String("0")) return false;
    for (qsizetype i = 1; i < g.size(); ++i)
      if (g[i].size() != 3) return false;
    return true;
  };
  QString entero = t;
  QString decimales;
  const qsizetype marcas = t.count(decimal);
  if (marcas > 1) return r;
  if (marcas == 1) {
    entero = t.left(t.indexOf(decimal));
    decimales = t.mid(t.indexOf(decimal) + 1);
    // Grouping after the decimal mark is refused: under a decimal comma, "1,234.5" is not a
    // number.
    if (decimales.contains(grupo)) return r;
    if (entero.contains(grupo)) {
      if (!agrupado(entero)) return r;
      // Under a decimal comma "1,234" could be 1.234 or a grouped 1234, so it is not guessed.
      // "0,123", ",123" and "1234,567" cannot be groupings and are read as decimals.
      entero.remove(grupo);
    } else if (decimales.size() == 3 && !entero.isEmpty() && entero.size() <= 3 && entero != QLatin1String("0")) {
      r.estado = LecturaNumero::Ambiguo;
      return r;
    }
  } else if (t.contains(grupo)) {
    // Under a decimal comma "1.234" is 1234, while "1.50" and "0.500" are no valid grouping and
    // their single point is read as decimal. "1.2.3" is refused.
    if (agrupado(t)) {
      entero.remove(grupo);
    } else if (t.count(grupo) == 1) {
      entero = t.left(t.indexOf(grupo));
      decimales = t.mid(t.indexOf(grupo) + 1);
    } else {
      return r;
    }
  }
  // A lone separator is refused, but ",5" becomes "0.5" and "5," becomes "5".
  if (entero.isEmpty() && decimales.isEmpty()) return r;
  QString plano = (negativo ? QStringLiteral("-") : QString()) + (entero.isEmpty() ? QStringLiteral("0") : entero);
  if (!decimales.isEmpty()) plano += u'.' + decimales;
  bool ok = false;
  const Currency valor = Currency::Parse(plano, &ok);
  if (!ok) return r;
  r.estado = LecturaNumero::Numero;
  r.valor = valor;
  return r;
}

// Meant for readings that were refused: every estado other than Ambiguo gets the "not a valid
// number" message. The separators are derived as in LeerNumeroTecleado and must stay in step with
// it.
QString MotivoNumeroRechazado(const QString& text, const NumeroTecleado& lectura) {
  const QChar decimal = vbrt::DecimalSeparator() == u',' ? QChar(u',') : QChar(u'.');
  const QChar grupo = decimal == u',' ? QChar(u'.') : QChar(u',');
  const QString escrito = QStringLiteral("\"") + vbrt::Trim(text) + QStringLiteral("\"");
  const QString regla = QStringLiteral("Los decimales se separan con \"") + decimal +
                        QStringLiteral("\" y los miles, si se separan, con \"") + grupo + QStringLiteral("\".");
  if (lectura.estado == LecturaNumero::Ambiguo)
    return escrito + QStringLiteral(" puede leerse de dos maneras (con decimales o con miles) y no se tomó. "
                                    "Escríbalo sin separar los miles; los decimales se separan con \"") +
           decimal + QStringLiteral("\".");
  return escrito + QStringLiteral(" no es un número válido y no se tomó. ") + regla;
}

// Only spaces separate words, and runs of them count once; a tab or line end does not split.
int CantidadPalabras(const QString& text) {
  return static_cast<int>(text.split(u' ', Qt::SkipEmptyParts).size());
}

QString Codificar(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QString out;
  out.reserve(bytes.size() * 2);
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // The sum wraps at 256. Adding the position makes equal letters differ even where the key
    // repeats: positions 0 and 10 share a key byte but differ by 10.
    b = static_cast<unsigned char>(b + kClave[i % kClaveLen] + i);
    out += QChar(kHex[b >> 4]);
    out += QChar(kHex[b & 0x0F]);
  }
  return out;
}

// Any failure gives an empty text, which is also what an empty input gives, so the caller cannot
// tell them apart by the result.
QString Decodificar(const QString& text) {
  if (text.size() % 2 != 0) return QString();
  QByteArray bytes;
  bytes.reserve(text.size() / 2);
  for (int i = 0; i < text.size(); i += 2) {
    bool ok = false;
    int v = text.mid(i, 2).toInt(&ok, 16);
    // toInt accepts a sign, so a pair such as "+A" has to be refused here.
    if (!ok || text[i] == u'+' || text[i] == u'-') return QString();
    const int at = i / 2;
    bytes.append(static_cast<char>(static_cast<unsigned char>(v - kClave[at % kClaveLen] - at)));
  }
  // Stateless treats the bytes as the complete text, so a character cut off at the end counts as
  // an error.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString out = decoder.decode(bytes);
  if (decoder.hasError()) return QString();
  return out;
}

// Spaces and zero characters count as blank, tabs and line ends do not; an empty text is blank.
bool EstaVacio(const QString& text) {
  for (QChar c : text) {
    if (c != u' ' && c != QChar(0)) return false;
  }
  return true;
}

void SetMotorFechas(MotorFechas motor) { gMotor = motor; }
MotorFechas MotorFechasActual() { return gMotor; }

// Drops any time and writes the day in the form of the current engine. "5/3/2024" gives
// TO_DATE('05/03/2024','DD/MM/YYYY'), #03/05/2024# with the month first, or '20240305'. Text that
// is no date raises a type mismatch.
QString FechaSQL(const QString& fecha) {
  auto dt = vbrt::ParseDate(fecha);
  if (!dt) throw VbError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
  const QDate d = dt->date();
  switch (gMotor) {
    case MotorFechas::Oracle:
      return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(vbrt::Format(d, QStringLiteral("dd/mm/yyyy")));
    case MotorFechas::Access:
      return QStringLiteral("#%1#").arg(vbrt::Format(d, QStringLiteral("mm/dd/yyyy")));
    case MotorFechas::SqlServer:
      break;
  }
  return QStringLiteral("'%1'").arg(vbrt::Format(d, QStringLiteral("yyyymmdd")));
}

// The default path is worked out at each call and not stored, so setting an empty path brings it
// back.
QString ArchivoLog() {
  if (!gArchivoLog.isEmpty()) return gArchivoLog;
  return ConBarra(Entorno::CarpetaTemporal()) + QStringLiteral("TVERR.LOG");
}

void SetArchivoLog(const QString& path) { gArchivoLog = path; }

}  // namespace Utilidades
