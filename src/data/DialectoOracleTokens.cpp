// Oracle's dialect, the rules that read the statement as tokens: the names and
// functions Oracle writes differently, FROM DUAL, empty texts, dates, several rows
// in one INSERT, CONVERT's style 103.
#include "data/DialectoOracleInterno.h"

#include "platform/ado/SqlText.h"
#include "platform/util/Utilidades.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>

#include <optional>

namespace DialectoOracle::interno {

// --- Token rules: what Oracle names or writes differently ----------------------------------

using SqlText::Token;

// The next (or previous) token of `t` that is not a blank or a comment; -1 when none.
int SiguienteToken(const std::vector<Token>& t, int i) {
  for (++i; i < static_cast<int>(t.size()); ++i)
    if (!t[i].IsTrivia()) return i;
  return -1;
}
int AnteriorToken(const std::vector<Token>& t, int i) {
  for (--i; i >= 0; --i)
    if (!t[i].IsTrivia()) return i;
  return -1;
}

QString Unir(const std::vector<Token>& t) {
  QString s;
  for (const Token& k : t) s += k.text;
  return s;
}

bool EsComparacion(const Token& k) {
  return k.kind == Token::Punct &&
         (k.text == QLatin1String("=") || k.text == QLatin1String("<>") || k.text == QLatin1String("!=") ||
          k.text == QLatin1String("<") || k.text == QLatin1String("<=") || k.text == QLatin1String(">") ||
          k.text == QLatin1String(">="));
}

// A name written with its owner (dbo.T, [dbo].[T]) is the user's own table on Oracle,
// where dbo is no schema; LEN(, GETDATE(), MONTH(, YEAR( and DAY( are Oracle's
// LENGTH(, SYSDATE and EXTRACT(... FROM wherever they stand, right after a "(" too.
QString ReglaNombresYFunciones(const QString& valor) {
  std::vector<Token> t = SqlText::Tokenize(valor);
  bool cambio = false;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    Token& k = t[i];
    const int previo = AnteriorToken(t, i);
    const bool calificado = previo >= 0 && t[previo].IsPunct(".");
    if (calificado) continue;
    const int siguiente = SiguienteToken(t, i);
    if ((k.IsWord("DBO") || k.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0 ||
         k.text.compare(QLatin1String("\"dbo\""), Qt::CaseInsensitive) == 0) &&
        siguiente == i + 1 && t[siguiente].IsPunct(".")) {
      k.text.clear();
      t[siguiente].text.clear();
      cambio = true;
      continue;
    }
    if (k.kind != Token::Word || siguiente < 0 || !t[siguiente].IsPunct("(")) continue;
    const int abre = siguiente;
    if (k.IsWord("LEN")) {
      k.text = QStringLiteral("LENGTH");
      cambio = true;
    } else if (k.IsWord("GETDATE")) {
      const int cierra = SiguienteToken(t, abre);
      if (cierra < 0 || !t[cierra].IsPunct(")")) continue;
      k.text = QStringLiteral("SYSDATE");
      for (int j = i + 1; j <= cierra; ++j) t[j].text.clear();
      cambio = true;
    } else if (k.IsWord("MONTH") || k.IsWord("YEAR") || k.IsWord("DAY")) {
      k.text = QStringLiteral("EXTRACT(") + k.text.toUpper() + QStringLiteral(" FROM ");
      for (int j = i + 1; j <= abre; ++j) t[j].text.clear();
      cambio = true;
    }
  }
  return cambio ? Unir(t) : valor;
}

// Where each query block (a SELECT at its own depth of parentheses) ends, and whether
// it names a FROM: Oracle answers no SELECT without one, so those read FROM DUAL.
QString ReglaDual(const QString& valor) {
  std::vector<Token> t = SqlText::Tokenize(valor);
  const int n = static_cast<int>(t.size());
  std::vector<int> prof(n + 1, 0);
  for (int i = 0, d = 0; i < n; ++i) {
    if (t[i].IsPunct(")")) --d;
    prof[i] = d;
    if (t[i].IsPunct("(")) ++d;
  }
  std::vector<int> insertarTras;  // token after which " FROM DUAL" goes
  for (int i = 0; i < n; ++i) {
    if (!t[i].IsWord("SELECT")) continue;
    const int d = prof[i];
    bool conFrom = false;
    int fin = -1;  // the first token at this depth that ends the select list
    int j = i + 1;
    for (; j < n; ++j) {
      if (prof[j] < d || t[j].IsPunct(";")) break;
      if (prof[j] != d || t[j].kind != Token::Word) continue;
      if (t[j].IsWord("FROM")) {
        conFrom = true;
        break;
      }
      if (t[j].IsWord("UNION") || t[j].IsWord("EXCEPT") || t[j].IsWord("INTERSECT") || t[j].IsWord("MINUS")) break;
      if (fin < 0 && (t[j].IsWord("WHERE") || t[j].IsWord("GROUP") || t[j].IsWord("HAVING") || t[j].IsWord("ORDER")))
        fin = j;
    }
    if (conFrom) continue;
    if (fin < 0) fin = j;
    const int ultimo = AnteriorToken(t, fin);
    if (ultimo > i) insertarTras.push_back(ultimo);
  }
  if (insertarTras.empty()) return valor;
  for (int k : insertarTras) t[k].text += QStringLiteral(" FROM DUAL");
  return Unir(t);
}

// Whether the "=" at `igual` gives a column its value: the SET list of an UPDATE at
// the update's own depth, outside CASE expressions. Anything else compares.
std::vector<bool> Asignaciones(const std::vector<Token>& t) {
  std::vector<bool> asigna(t.size(), false);
  int d = 0;
  int profUpdate = -1, profSet = -1, casos = 0;
  QString anterior;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    const Token& k = t[i];
    if (k.IsTrivia()) continue;
    if (k.IsPunct("(")) ++d;
    if (k.IsPunct(")")) {
      --d;
      if (profSet > d) profSet = -1;
      if (profUpdate > d) profUpdate = -1;
    }
    if (k.kind == Token::Word) {
      const QString w = k.text.toUpper();
      if (w == QLatin1String("UPDATE") && anterior != QLatin1String("ON") && anterior != QLatin1String("FOR")) {
        profUpdate = d;
        profSet = -1;
      } else if (w == QLatin1String("SET") && profUpdate == d) {
        profSet = d;
        casos = 0;
      } else if (profSet == d && (w == QLatin1String("WHERE") || w == QLatin1String("FROM") ||
                                  w == QLatin1String("OUTPUT"))) {
        profSet = -1;
        profUpdate = -1;
      } else if (profSet >= 0 && w == QLatin1String("CASE")) {
        ++casos;
      } else if (profSet >= 0 && w == QLatin1String("END") && casos > 0) {
        --casos;
      }
      anterior = w;
    } else {
      anterior.clear();
    }
    if (k.IsPunct("=") && profSet == d && casos == 0) asigna[i] = true;
  }
  return asigna;
}

// The equality or inequality (=, <>, !=) that compares token i, outside an UPDATE's SET
// list (an assignment there stores the value, it compares nothing); -1 when there is
// none. `asigna` caches the SET list's marks for the statement, worked out on first need.
int ComparacionAnterior(const std::vector<Token>& t, int i, std::vector<bool>& asigna, bool& igual) {
  const int op = AnteriorToken(t, i);
  if (op < 0 || t[op].kind != Token::Punct) return -1;
  igual = t[op].text == QLatin1String("=");
  if (!igual && t[op].text != QLatin1String("<>") && t[op].text != QLatin1String("!=")) return -1;
  if (asigna.empty()) asigna = Asignaciones(t);
  return asigna[op] ? -1 : op;
}

// Oracle keeps the empty text as Null, which compares equal to nothing: a comparison
// with '' asks whether the value is Null. A column set to '' keeps its ''.
QString ReglaVacios(const QString& valor) {
  std::vector<Token> t = SqlText::Tokenize(valor);
  std::vector<bool> asigna;
  bool cambio = false;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    if (t[i].kind != Token::String || (t[i].text != QLatin1String("''") &&
                                       t[i].text.compare(QLatin1String("N''"), Qt::CaseInsensitive) != 0))
      continue;
    bool igual = false;
    const int op = ComparacionAnterior(t, i, asigna, igual);
    if (op < 0) continue;
    for (int j = op; j < i; ++j) t[j].text.clear();
    t[i].text = igual ? QStringLiteral(" IS NULL ") : QStringLiteral(" IS NOT NULL ");
    cambio = true;
  }
  return cambio ? Unir(t) : valor;
}

// A year-first date ('yyyymmdd', the form every engine reads alike) with a time
// of day or without; empty when the text is no such date. Years before 1753 are no
// date to SQL Server either: an eight-digit code is not taken for one.
QString PictureDeFecha(const QString& contenido) {
  static const QRegularExpression fecha(
      QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})( (\\d{2}):(\\d{2})(:(\\d{2}))?)?$"));
  const auto m = fecha.match(contenido);
  if (!m.hasMatch()) return {};
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!d.isValid() || d.year() < 1753) return {};
  if (m.captured(4).isEmpty()) return QStringLiteral("YYYYMMDD");
  if (!QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(8).toInt()).isValid()) return {};
  return m.captured(7).isEmpty() ? QStringLiteral("YYYYMMDD HH24:MI") : QStringLiteral("YYYYMMDD HH24:MI:SS");
}

// Whether the literal at `i` is compared: next to a comparison, or a bound of BETWEEN.
bool Comparado(const std::vector<Token>& t, int i) {
  const int previo = AnteriorToken(t, i);
  const int despues = SiguienteToken(t, i);
  if (despues >= 0 && EsComparacion(t[despues])) return true;
  if (previo < 0) return false;
  if (EsComparacion(t[previo]) || t[previo].IsWord("BETWEEN")) return true;
  if (!t[previo].IsWord("AND")) return false;
  // "BETWEEN x AND 'date'": the word before the lower bound.
  int d = 0;
  for (int j = AnteriorToken(t, previo); j >= 0; j = AnteriorToken(t, j)) {
    if (t[j].IsPunct(")")) ++d;
    else if (t[j].IsPunct("(")) {
      if (--d < 0) return false;
    } else if (d == 0 && t[j].kind == Token::Word) {
      if (t[j].IsWord("BETWEEN")) return true;
      if (t[j].IsWord("AND") || t[j].IsWord("OR") || t[j].IsWord("WHERE") || t[j].IsWord("ON") ||
          t[j].IsWord("WHEN") || t[j].IsWord("SELECT"))
        return false;
    } else if (d == 0 && (EsComparacion(t[j]) || t[j].IsPunct(","))) {
      return false;
    }
  }
  return false;
}

// Dates written year first, as the program writes them for SQL Server, are dates to
// Oracle only through TO_DATE: a compared 'yyyymmdd' becomes one.
QString ReglaFechasIso(const QString& valor) {
  std::vector<Token> t = SqlText::Tokenize(valor);
  bool cambio = false;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    Token& k = t[i];
    if (k.kind != Token::String || !k.text.startsWith(QLatin1Char('\'')) || k.text.size() < 10) continue;
    const QString formato = PictureDeFecha(k.text.mid(1, k.text.size() - 2));
    if (formato.isEmpty() || !Comparado(t, i)) continue;
    const int previo = AnteriorToken(t, i);
    if (previo >= 1 && t[previo].IsPunct("(")) {
      const int funcion = AnteriorToken(t, previo);
      if (funcion >= 0 && t[funcion].IsWord("TO_DATE")) continue;
    }
    k.text = QStringLiteral("TO_DATE(") + k.text + QStringLiteral(",'") + formato + QStringLiteral("')");
    cambio = true;
  }
  return cambio ? Unir(t) : valor;
}

// Oracle takes one row per VALUES: a statement of several rows becomes INSERT ALL,
// one INTO for each row, the values (and placeholders) in their order.
QString ReglaInsertarVarias(const QString& valor) {
  const std::vector<Token> t = SqlText::Tokenize(valor);
  int i = SiguienteToken(t, -1);
  if (i < 0 || !t[i].IsWord("INSERT")) return valor;
  const int into = SiguienteToken(t, i);
  if (into < 0 || !t[into].IsWord("INTO")) return valor;
  // The target: the name and its column list, up to VALUES.
  int j = SiguienteToken(t, into);
  int valores = -1;
  for (int d = 0; j >= 0; j = SiguienteToken(t, j)) {
    if (t[j].IsPunct("(")) ++d;
    if (t[j].IsPunct(")")) --d;
    if (d == 0 && t[j].IsWord("VALUES")) {
      valores = j;
      break;
    }
    if (d == 0 && (t[j].IsWord("SELECT") || t[j].IsWord("DEFAULT"))) return valor;
  }
  if (valores < 0) return valor;
  QString destino;
  for (int k = SiguienteToken(t, into); k < valores; ++k) destino += t[k].text;
  destino = destino.trimmed();
  QStringList filas;
  int k = SiguienteToken(t, valores);
  while (k >= 0 && t[k].IsPunct("(")) {
    QString fila;
    int d = 0;
    for (; k < static_cast<int>(t.size()); ++k) {
      fila += t[k].text;
      if (t[k].IsPunct("(")) ++d;
      if (t[k].IsPunct(")") && --d == 0) break;
    }
    if (d != 0) return valor;
    filas << fila;
    k = SiguienteToken(t, k);
    if (k < 0) break;
    if (!t[k].IsPunct(",")) {
      if (!t[k].IsPunct(";")) return valor;
      k = -1;
      break;
    }
    k = SiguienteToken(t, k);
  }
  if (k >= 0 || filas.size() < 2) return valor;
  QString s = QStringLiteral("INSERT ALL");
  for (const QString& f : filas) s += QStringLiteral(" INTO ") + destino + QStringLiteral(" VALUES ") + f;
  return s + QStringLiteral(" SELECT * FROM DUAL");
}

// Rule of style 103: a "103" whose nearest "(" before it closes "TO_CHAR(" is the
// day/month/year picture.
QString Regla103(const QString& valor) {
  return FueraDeLiterales(valor, [](const QString& t) {
    QString s = t;
    int desde = 0;
    for (;;) {
      const int p = s.indexOf(QStringLiteral("103"), desde);
      if (p < 0) break;
      const int parentesis = s.lastIndexOf(QLatin1Char('('), p);
      if (parentesis >= 7 &&
          s.mid(parentesis - 7, 8).compare(QStringLiteral("TO_CHAR("), Qt::CaseInsensitive) == 0) {
        s.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
        desde = p + 12;
      } else {
        desde = p + 3;
      }
    }
    return s;
  });
}


}  // namespace DialectoOracle::interno
