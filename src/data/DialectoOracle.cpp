// Oracle's dialect of the program's statements, written for SQL Server: pure text
// rewriting. Every rule works outside string literals, except the date rule, which
// reads the literals themselves.
#include "data/DialectoOracle.h"

#include "platform/ado/SqlText.h"
#include "platform/util/Utilidades.h"

#include <QDate>
#include <QTime>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using SqlText::Piece;

// The statement with every protected character turned into 'x': same length, so a
// position found in it is the position in the statement.
QString Mascara(const QString& sql) {
  QString m;
  m.reserve(sql.size());
  for (const Piece& t : SqlText::Pieces(sql))
    m += t.kind == Piece::Outside ? t.text : QString(t.text.size(), QLatin1Char('x'));
  return m;
}

QString FueraDeLiterales(const QString& sql, const std::function<QString(const QString&)>& editar) {
  return SqlText::MapOutsideLiterals(sql, editar);
}

QString ReemplazarFuera(const QString& sql, const QString& viejo, const QString& nuevo) {
  return FueraDeLiterales(sql, [&](const QString& t) {
    QString r = t;
    return r.replace(viejo, nuevo, Qt::CaseInsensitive);
  });
}

// Depth of parentheses at each position of a masked statement.
QList<int> Profundidades(const QString& mascara) {
  QList<int> p(mascara.size() + 1, 0);
  int d = 0;
  for (int i = 0; i < mascara.size(); ++i) {
    p[i] = d;
    if (mascara[i] == QLatin1Char('(')) ++d;
    if (mascara[i] == QLatin1Char(')')) --d;
  }
  p[mascara.size()] = d;
  return p;
}

// The first match of `re` in mascara[desde, hasta) that stands at depth `nivel`.
int BuscarEnNivel(const QString& mascara, const QList<int>& prof, const QRegularExpression& re, int desde, int hasta,
                  int nivel) {
  auto it = re.globalMatch(mascara.left(hasta), desde);
  while (it.hasNext()) {
    const auto m = it.next();
    if (prof[m.capturedStart()] == nivel) return m.capturedStart();
  }
  return -1;
}

// A query's ORDER BY as the rows it gives name their columns: without the names of
// the tables they came from ("ORDER BY b.IdFamilia" orders by IdFamilia).
QString OrdenDeLasFilas(const QString& ordenPor) {
  static const QRegularExpression calificador(
      QStringLiteral("(?<![\\w$#.])[A-Za-z_][\\w$#]*\\s*\\.\\s*(?=[A-Za-z_\\[\"])"));
  return FueraDeLiterales(ordenPor, [](const QString& t) {
    QString r = t;
    return r.replace(calificador, QString());
  });
}

// Rule TOP: "SELECT [DISTINCT] TOP n" becomes a ROWNUM limit. With an ordering, a
// grouping or DISTINCT the limit must apply to the finished rows, so the query goes
// into a subquery; otherwise the limit joins the WHERE clause. A bound count,
// "TOP (?)", is named ahead of the query (WITH TOPE_ AS (SELECT ? AS N FROM DUAL)),
// so that its placeholder keeps its place before the query's own and the limit
// reads it from there.
QString ReglaTop(const QString& valor) {
  static const QRegularExpression top(
      QStringLiteral("\\bSELECT\\s+(DISTINCT\\s+)?TOP\\s+\\(?\\s*(\\d+|\\?)\\s*\\)?\\s+(PERCENT\\s+)?"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression orden(QStringLiteral("\\b(ORDER|GROUP)\\s+BY\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ordenadoPor(QStringLiteral("\\bORDER\\s+BY\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
  QString s = valor;
  for (int vuelta = 0; vuelta < 100; ++vuelta) {
    const QString m = Mascara(s);
    const auto hallado = top.match(m);
    if (!hallado.hasMatch()) break;
    const QList<int> prof = Profundidades(m);
    const int inicio = hallado.capturedStart();
    const int nivel = prof[inicio];
    const int cuerpoInicio = hallado.capturedEnd();
    int fin = cuerpoInicio;
    while (fin < m.size() && !(m[fin] == QLatin1Char(')') && prof[fin] == nivel)) ++fin;
    const bool distinto = !hallado.captured(1).isEmpty();
    const bool ligado = hallado.captured(2) == QLatin1String("?");
    const QString n = ligado ? QStringLiteral("(SELECT N FROM TOPE_)") : hallado.captured(2);
    const QString tope = ligado ? QStringLiteral("TOPE_ AS (SELECT ? AS N FROM DUAL)") : QString();
    const QString cuerpo = s.mid(cuerpoInicio, fin - cuerpoInicio);
    QString nuevo;
    const bool ordenado = BuscarEnNivel(m, prof, orden, cuerpoInicio, fin, nivel) >= 0;
    if (!hallado.captured(3).isEmpty()) {
      // A share of the rows: the limit is that share of the query's own count. The
      // query is written once, named, so that its placeholders stand once and in
      // their order, each bound to its one value.
      // Oracle keeps no order through a named query: an ordered share numbers its
      // rows in an ordered view of it and states the order again on the rows it gives.
      const QString limite =
          QStringLiteral("ROWNUM <= CEIL(") + n + QStringLiteral(" * (SELECT COUNT(*) FROM PORCION_) / 100)");
      const QString porcion = QStringLiteral("WITH ") + (ligado ? tope + QStringLiteral(", ") : QString()) +
                              QStringLiteral("PORCION_ AS (SELECT ") +
                              (distinto ? QStringLiteral("DISTINCT ") : QString()) + cuerpo.trimmed() +
                              QStringLiteral(") ");
      const int ordenPor = BuscarEnNivel(m, prof, ordenadoPor, cuerpoInicio, fin, nivel);
      if (ordenPor < 0) {
        nuevo = porcion + QStringLiteral("SELECT * FROM PORCION_ WHERE ") + limite;
      } else {
        const QString orden = OrdenDeLasFilas(s.mid(ordenPor, fin - ordenPor).trimmed());
        nuevo = porcion + QStringLiteral("SELECT * FROM (SELECT * FROM PORCION_ ") + orden +
                QStringLiteral(") WHERE ") + limite + QLatin1Char(' ') + orden;
      }
    } else if (ordenado || distinto) {
      nuevo = QStringLiteral("SELECT * FROM (SELECT ") + (distinto ? QStringLiteral("DISTINCT ") : QString()) +
              cuerpo.trimmed() + QStringLiteral(") WHERE ROWNUM <= ") + n;
    } else {
      const int w = BuscarEnNivel(m, prof, where, cuerpoInicio, fin, nivel);
      if (w < 0) {
        nuevo = QStringLiteral("SELECT ") + cuerpo.trimmed() + QStringLiteral(" WHERE ROWNUM <= ") + n;
      } else {
        const QString antes = s.mid(cuerpoInicio, w - cuerpoInicio);
        const QString condicion = s.mid(w + 5, fin - (w + 5)).trimmed();
        nuevo = QStringLiteral("SELECT ") + antes + QStringLiteral("WHERE (") + condicion +
                QStringLiteral(") AND ROWNUM <= ") + n;
      }
    }
    if (ligado && hallado.captured(3).isEmpty()) nuevo = QStringLiteral("WITH ") + tope + QLatin1Char(' ') + nuevo;
    // Keep the blanks that separated the select from what follows it.
    QString cola = s.mid(fin);
    int blancos = 0;
    while (blancos < cuerpo.size() && cuerpo[cuerpo.size() - 1 - blancos].isSpace()) ++blancos;
    s = s.left(inicio) + nuevo + cuerpo.right(blancos) + cola;
  }
  return s;
}

// SQL Server's table hint has no meaning on Oracle, which rejects it: the lookups
// that carry it would never run there.
QString SinNolock(const QString& valor) {
  static const QRegularExpression hint(QStringLiteral("\\s*\\bWITH\\s*\\(\\s*NOLOCK\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return FueraDeLiterales(valor, [](const QString& t) {
    QString r = t;
    return r.replace(hint, QString());
  });
}

// CHARINDEX(what, where[, start]) is INSTR(where, what[, start]) on Oracle: the name
// changes and the first two arguments change places, or the search would look for
// the text in the pattern.
QString ReglaCharindex(const QString& valor) {
  static const QRegularExpression nombre(QStringLiteral("\\bCharindex\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
  QString s = valor;
  for (int vuelta = 0; vuelta < 100; ++vuelta) {
    const QString m = Mascara(s);
    // The last call first, so that one nested in another's arguments is done before it.
    int inicio = -1, abre = -1;
    for (auto it = nombre.globalMatch(m); it.hasNext();) {
      const auto h = it.next();
      inicio = h.capturedStart();
      abre = h.capturedEnd() - 1;
    }
    if (inicio < 0) break;
    int nivel = 0, coma1 = -1, coma2 = -1, cierra = -1;
    for (int i = abre; i < m.size() && cierra < 0; ++i) {
      if (m[i] == QLatin1Char('(')) ++nivel;
      else if (m[i] == QLatin1Char(')') && --nivel == 0) cierra = i;
      else if (m[i] == QLatin1Char(',') && nivel == 1) {
        if (coma1 < 0)
          coma1 = i;
        else if (coma2 < 0)
          coma2 = i;
      }
    }
    const int finSegundo = coma2 >= 0 ? coma2 : cierra;
    if (coma1 < 0 || finSegundo < 0) {
      // Not a call of two arguments: only the name changes.
      s.replace(inicio, abre - inicio, QStringLiteral("InStr"));
      continue;
    }
    const QString que = s.mid(abre + 1, coma1 - abre - 1).trimmed();
    const QString donde = s.mid(coma1 + 1, finSegundo - coma1 - 1).trimmed();
    s = s.left(inicio) + QStringLiteral("InStr(") + donde + QStringLiteral(", ") + que + s.mid(finSegundo);
  }
  return s;
}

// A day/month/year text with a four-digit year.
std::optional<QDate> FechaDeTexto(const QString& texto) {
  static const QRegularExpression fecha(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const auto m = fecha.match(texto);
  if (!m.hasMatch()) return std::nullopt;
  const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString ReglaFechas(const QString& valor) {
  QList<Piece> tramos = SqlText::Pieces(valor);
  for (int i = 0; i < tramos.size(); ++i) {
    Piece& t = tramos[i];
    if (t.kind != Piece::Literal || t.text.size() < 2 || !t.text.endsWith(QLatin1Char('\''))) continue;
    const auto fecha = FechaDeTexto(t.text.mid(1, t.text.size() - 2));
    if (!fecha) continue;
    // A date already handed to TO_DATE keeps its one TO_DATE.
    if (i > 0 && tramos[i - 1].kind == Piece::Outside &&
        tramos[i - 1].text.trimmed().endsWith(QStringLiteral("TO_DATE("), Qt::CaseInsensitive))
      continue;
    t.text = QStringLiteral("TO_DATE('") + fecha->toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("','DD/MM/YYYY')");
  }
  return SqlText::Join(tramos);
}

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

}  // namespace

namespace DialectoOracle {

QString Sentencia(const QString& Valor) {
  if (Utilidades::CantidadPalabras(Valor) < 2) {
    if (Valor.trimmed().compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0) return QStringLiteral("LENGTH");
    return Valor;
  }
  QString s = ReglaTop(SinNolock(Valor));
  static const QRegularExpression len(QStringLiteral(" LEN {0,4}\\("), QRegularExpression::CaseInsensitiveOption);
  s = FueraDeLiterales(s, [](const QString& t) {
    QString r = t;
    return r.replace(len, QStringLiteral(" LENGTH("));
  });
  // Bracketed names become quoted identifiers.
  {
    QList<Piece> tramos = SqlText::Pieces(s);
    for (Piece& t : tramos) {
      if (t.kind == Piece::Literal) continue;
      t.text.replace(QLatin1Char('['), QLatin1Char('"'));
      t.text.replace(QLatin1Char(']'), QLatin1Char('"'));
    }
    s = SqlText::Join(tramos);
  }
  s = ReglaNombresYFunciones(s);
  s = ReglaFechas(s);
  s = ReglaFechasIso(s);
  s = ReglaCharindex(s);
  s = ReemplazarFuera(s, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
  s = ReemplazarFuera(s, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
  s = ReglaVacios(s);
  s = Regla103(s);
  s = ReemplazarFuera(s, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
  s = ReemplazarFuera(s, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
  s = ReglaDual(s);
  s = ReglaInsertarVarias(s);
  return s;
}

QString ConValoresVacios(const QString& sentencia, const QList<Variant>& valores) {
  const auto vacio = [](const Variant& v) { return v.Type() == VarType::String && v.ToString().isEmpty(); };
  if (std::none_of(valores.begin(), valores.end(), vacio)) return sentencia;
  std::vector<Token> t = SqlText::Tokenize(sentencia);
  std::vector<bool> asigna;
  int marca = -1;
  bool cambio = false;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    if (!t[i].IsPunct("?")) continue;
    ++marca;
    if (marca >= valores.size() || !vacio(valores[marca])) continue;
    bool igual = false;
    const int op = ComparacionAnterior(t, i, asigna, igual);
    if (op < 0) continue;
    // The placeholder stays, bound as before, so the values keep their places.
    for (int j = op; j < i; ++j) t[j].text.clear();
    const QString blanco = op > 0 && t[op - 1].kind == Token::Space ? QString() : QStringLiteral(" ");
    t[op].text = blanco + (igual ? QStringLiteral("IS NULL AND ") : QStringLiteral("IS NOT NULL AND "));
    t[i].text = QStringLiteral("? IS NULL");
    cambio = true;
  }
  return cambio ? Unir(t) : sentencia;
}

Script PartirScript(const QString& texto) {
  QString s = texto;
  auto quitar = [&](const QString& viejo, const QString& nuevo) { s.replace(viejo, nuevo, Qt::CaseInsensitive); };
  quitar(QStringLiteral("SET NOCOUNT ON"), QString());
  quitar(QStringLiteral("SET NOCOUNT OFF"), QString());
  quitar(QStringLiteral(" GO "), QStringLiteral(" "));
  s.replace(QRegularExpression(QStringLiteral("(\\r\\n|\\n|\\r)GO(\\r\\n|\\n|\\r)"),
                               QRegularExpression::CaseInsensitiveOption),
            QStringLiteral(" "));
  s.replace(QRegularExpression(QStringLiteral("(\\r\\n|\\n|\\r)GO "), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral(" "));
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  quitar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
  quitar(QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
  quitar(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
  quitar(QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
  quitar(QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
  quitar(QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));

  static const QStringList claves = {
      QStringLiteral("INSERT "), QStringLiteral("DELETE "), QStringLiteral("UPDATE "),
      QStringLiteral("CREATE "), QStringLiteral("DROP "), QStringLiteral("ALTER "),
      QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
      QStringLiteral("IF NOT EXIST"), QStringLiteral("IF EXIST"), QStringLiteral("GRANT ")};
  // The next keyword that starts a statement: a whole word outside literals.
  auto siguiente = [&](const QString& texto, int desde) {
    const QString m = Mascara(texto);
    int mejor = -1;
    for (const QString& clave : claves) {
      int p = desde;
      while ((p = m.indexOf(clave, p, Qt::CaseInsensitive)) >= 0) {
        const bool inicioPalabra = p == 0 || !(m[p - 1].isLetterOrNumber() || m[p - 1] == QLatin1Char('_'));
        if (inicioPalabra) break;
        ++p;
      }
      if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
    }
    return mejor;
  };

  Script r;
  for (;;) {
    const int inicio = siguiente(s, 0);
    if (inicio < 0) break;
    const int proximo = siguiente(s, inicio + 1);
    const int fin = proximo < 0 ? s.size() : proximo;
    r.sentencias << s.mid(inicio, fin - inicio).trimmed();
    s = s.mid(fin);
  }
  r.resto = s;
  return r;
}

}  // namespace DialectoOracle
