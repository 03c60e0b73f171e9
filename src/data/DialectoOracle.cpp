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

#include "data/DialectoOracleInterno.h"

namespace DialectoOracle::interno {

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

}  // namespace DialectoOracle::interno

namespace DialectoOracle {

using namespace interno;
using SqlText::Token;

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
