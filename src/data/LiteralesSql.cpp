// SQL literals and object-name helpers, for the few statements that are still
// written with their values in the text (bind values everywhere else).
#include "data/LiteralesSql.h"

#include "data/DB_DllSentencias.h"
#include "data/ValoresSql.h"

#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <algorithm>

namespace LiteralesSql {

using DB_DllSentencias::CodigoTipo;

// --- SQL literals ------------------------------------------------------------------------------

Variant SQLValue(const Variant& Valor, const QString& Tipo) {
  QString cuerpo;
  // Null becomes 0 for "@" but the bare word NULL for the other kinds, so a numeric column written
  // through "@" never receives a null.
  if (Tipo == QLatin1String("@")) {
    if (Valor.IsNull()) return Variant(QStringLiteral("0"));
    const Currency importe =
        Valor.IsNumber() ? Valor.ToCurrency() : Utilidades::TextoAImporte(Valor.IsEmpty() ? QString() : Valor.ToString());
    QString texto = importe.ToString();
    // A decimal comma would read as a separator between two values in the statement: 12,5 must go
    // out as 12.5.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Variant(texto);
  }
  if (Valor.IsNull()) return Variant(QStringLiteral("NULL"));
  // An Empty value counts as empty text, not as NULL.
  cuerpo = Valor.IsEmpty() ? QString() : Valor.ToString();
  // A quoted value is the one text literal every statement writes.
  if (Tipo == QLatin1String("'")) return Variant(ValoresSql::Literal(cuerpo));
  return Variant(cuerpo);
}

bool adodate(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 7: case 133: case 137: case 134: case 135: case 64: return true;
    default: return false;
  }
}

bool ADOText(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 8: case 201: case 203: case 200: case 202: case 130: case 129: return true;
    default: return false;
  }
}

// Code 6 is left out on purpose of this set: only ADOCurrency answers true for it, and the five
// tests share no code.
bool ADONumeric(const Variant& Qtype) {
  switch (CodigoTipo(Qtype)) {
    case 20: case 14: case 5: case 3: case 131: case 4: case 2: case 16: case 21: case 19: case 18: case 17:
      return true;
    default: return false;
  }
}

bool ADOCurrency(const Variant& Qtype) { return CodigoTipo(Qtype) == 6; }
bool ADOBoolean(const Variant& Qtype) { return CodigoTipo(Qtype) == 11; }

// The result can serve as SQLValue's Tipo: code 202 gives the quote, code 3 gives empty text and
// so a bare value.
QString ADOComilla(const Variant& Qtype) {
  return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

// --- Name helpers -------------------------------------------------------------------------------

QString StripOwner(QString& rsTblName) {
  const int punto = rsTblName.indexOf(QLatin1Char('.'));
  if (punto >= 0) rsTblName = rsTblName.mid(punto + 1);
  return rsTblName;
}

// With two dots or more, rnPart is not looked at: the first part is stripped from the caller's own
// string, so "a.b.c" gives "b.c" and a second call with 0 gives "b". With one dot, 0 takes the
// left part and any other number the right; without dots the whole name comes back.
QString stSTF(QString& rsName, int rnPart) {
  const int punto = rsName.indexOf(QLatin1Char('.'));
  if (punto >= 0 && rsName.indexOf(QLatin1Char('.'), punto + 1) >= 0) return StripOwner(rsName);
  if (rnPart == 0) return punto >= 0 ? rsName.left(punto) : rsName;
  return punto >= 0 ? rsName.mid(punto + 1) : rsName;
}

QString AddBrackets(const QString& rObjName) {
  if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
    return QStringLiteral("[") + rObjName + QStringLiteral("]");
  return rObjName;
}

QString StripConnect(const QString& rsTblName) {
  const int flecha = rsTblName.indexOf(QStringLiteral("->"));
  if (flecha < 0) return rsTblName;
  // Here left() would get -1, for which Qt returns the whole text, so the call raises instead.
  if (flecha == 0) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  // The character before the arrow goes too, the blank in "T1 -> T2", which leaves "T1".
  return rsTblName.left(flecha - 1);
}

// Only the opening bracket is tested; the last character is dropped with it, and a lone "[" gives
// empty text.
QString StripBrackets(const QString& rsObjName) {
  if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
  return rsObjName.size() < 2 ? QString() : rsObjName.mid(1, rsObjName.size() - 2);
}

QString StripFileName(const QString& rsFileName) {
  // Whichever separator comes last counts, so paths mixing both kinds work; a bare file name has
  // no folder and gives empty text.
  const int barra = std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
  return barra >= 0 ? rsFileName.left(barra) : QString();
}

}  // namespace LiteralesSql
