/*
 * Finds dialect faults in SQL by walking its tokens, without a full parse or a server. The
 * constructor hooks the shared connection, so statements run after it are kept in the marked
 * engine's wording, and the destructor unhooks it. Faltas() passes each kept text to FaltasOracle
 * or FaltasSqlServer, by the engine chosen, and merges what they report. Both checks share the
 * literal and date helpers and can also be called on a single statement with no recording in
 * place.
 */
#include "support/DialectoGrabado.h"

#include "data/DB_Dll.h"
#include "platform/ado/SqlText.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {

using SqlText::Token;

// Steps over trivia tokens to the next meaningful one and gives -1 when there is none. The search
// starts after i, so passing -1 finds the first token of the statement.
int Siguiente(const std::vector<Token>& t, int i) {
  for (++i; i < static_cast<int>(t.size()); ++i)
    if (!t[i].IsTrivia()) return i;
  return -1;
}

int Anterior(const std::vector<Token>& t, int i) {
  for (--i; i >= 0; --i)
    if (!t[i].IsTrivia()) return i;
  return -1;
}

// Accepts -1 from Anterior() and answers false, so callers need not test the index first.
bool EsIgualdad(const std::vector<Token>& t, int i) {
  return i >= 0 && t[i].kind == Token::Punct &&
         (t[i].text == QLatin1String("=") || t[i].text == QLatin1String("<>") || t[i].text == QLatin1String("!="));
}

// The "=" that give columns their values: the SET list of an UPDATE, up to its
// WHERE, outside parentheses and CASE expressions.
QSet<int> Asignaciones(const std::vector<Token>& t) {
  QSet<int> r;
  const int primera = Siguiente(t, -1);
  if (primera < 0 || !t[primera].IsWord("UPDATE")) return r;
  int d = 0, casos = 0;
  bool enSet = false;
  // In UPDATE T SET A = 1, B = CASE WHEN C = 2 THEN 3 END WHERE D = 4, only the signs after A and
  // B are kept: the one after C falls inside the CASE, and WHERE ends the walk before D. A FROM at
  // the outer level ends it too.
  for (int i = primera; i < static_cast<int>(t.size()); ++i) {
    if (t[i].IsPunct("(")) ++d;
    if (t[i].IsPunct(")")) --d;
    if (d != 0) continue;
    if (t[i].IsWord("SET")) enSet = true;
    if (t[i].IsWord("WHERE") || t[i].IsWord("FROM")) break;
    if (t[i].IsWord("CASE")) ++casos;
    if (t[i].IsWord("END")) --casos;
    if (enSet && casos == 0 && t[i].IsPunct("=")) r.insert(i);
  }
  return r;
}

QString Contenido(const QString& literal) {
  // Whatever stands before the first quote is dropped with it, so N'abc' gives abc: start 1,
  // length 6 - 1 - 2 = 3. Doubled quotes inside stay doubled.
  const int inicio = literal.indexOf(QLatin1Char('\''));
  return literal.mid(inicio + 1, literal.size() - inicio - 2);
}

// A text that some engine would read as a date: year first without separators,
// day first with slashes, or year-month-day with dashes, a time of day or not.
enum class FormaFecha { Ninguna, Compacta, DiaPrimero, Guiones };
FormaFecha Forma(const QString& texto) {
  static const QRegularExpression compacta(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
  static const QRegularExpression dia(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
  static const QRegularExpression guiones(
      QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})([ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
  // Digits in the right pattern are not enough: 20250310 is a date, but 20251340 has no such month
  // and stays ordinary text, as does any year before 1753.
  const auto valida = [](int a, int m, int d) { return QDate(a, m, d).isValid() && a >= 1753; };
  if (auto m = compacta.match(texto); m.hasMatch() && valida(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()))
    return FormaFecha::Compacta;
  if (auto m = dia.match(texto); m.hasMatch() && valida(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()))
    return FormaFecha::DiaPrimero;
  if (auto m = guiones.match(texto); m.hasMatch() && valida(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()))
    return FormaFecha::Guiones;
  return FormaFecha::Ninguna;
}

}  // namespace

QStringList FaltasOracle(const QString& sentencia, const QList<Variant>& valores) {
  const std::vector<Token> t = SqlText::Tokenize(sentencia);
  const int n = static_cast<int>(t.size());
  std::vector<int> prof(n, 0);
  // Both parentheses of a pair get the depth outside them and their contents one more, so a pair
  // can be matched by equal depth and a subquery ends where the depth falls below its own.
  for (int i = 0, d = 0; i < n; ++i) {
    if (t[i].IsPunct(")")) --d;
    prof[i] = d;
    if (t[i].IsPunct("(")) ++d;
  }
  const QSet<int> asigna = Asignaciones(t);
  QStringList faltas;
  // Position of the current "?" among the markers, counted from 0 to index the bound values.
  int marca = -1;
  for (int i = 0; i < n; ++i) {
    const Token& k = t[i];
    const int antes = Anterior(t, i);
    const int despues = Siguiente(t, i);
    // A name counts as a call only with a parenthesis after it and no dot before it, so columns
    // such as YEAR or T.YEAR are not reported.
    const bool llamada = despues >= 0 && t[despues].IsPunct("(") && !(antes >= 0 && t[antes].IsPunct("."));
    if (k.kind == Token::Bracket) faltas << QStringLiteral("nombre entre corchetes ") + k.text;
    if ((k.kind == Token::Word || k.kind == Token::Quoted) && k.text.size() > 128)
      faltas << QStringLiteral("nombre de más de 128 caracteres ") + k.text;
    if (k.kind == Token::Word) {
      for (const char* palabra : {"TOP", "ISNULL", "CONVERT", "CHARINDEX", "SUBSTRING"})
        if (k.IsWord(palabra)) faltas << QStringLiteral("palabra de SQL Server ") + k.text;
      for (const char* funcion : {"LEN", "GETDATE", "MONTH", "YEAR", "DAY", "DATEPART", "DATEADD", "DATEDIFF"})
        if (k.IsWord(funcion) && llamada) faltas << QStringLiteral("función de SQL Server ") + k.text;
      if (k.IsWord("DBO") && despues == i + 1 && t[despues].IsPunct(".")) faltas << QStringLiteral("dueño dbo.");
      if (k.IsWord("SELECT")) {
        bool conFrom = false;
        // Looks for a FROM at this SELECT's own depth, up to the end of its parenthesis or a set
        // operator. A FROM in a nested subquery is deeper and does not count for the outer SELECT.
        for (int j = i + 1; j < n && prof[j] >= prof[i]; ++j) {
          if (prof[j] != prof[i]) continue;
          if (t[j].IsWord("FROM")) conFrom = true;
          if (conFrom || t[j].IsWord("UNION") || t[j].IsWord("EXCEPT") || t[j].IsWord("INTERSECT") ||
              t[j].IsWord("MINUS"))
            break;
        }
        if (!conFrom) faltas << QStringLiteral("SELECT sin FROM");
      }
      if (k.IsWord("DELETE") && despues >= 0 && !t[despues].IsWord("FROM")) {
        // DELETE A FROM ... is reported; DELETE FROM A and DELETE A WHERE ... are not.
        const int luego = Siguiente(t, despues);
        if (luego >= 0 && t[luego].IsWord("FROM")) faltas << QStringLiteral("DELETE de una tabla unida");
      }
      if (k.IsWord("VALUES") && despues >= 0 && t[despues].IsPunct("(")) {
        // Moves to the parenthesis closing the first row; a comma after it means another row
        // follows. If none closes, j reaches n and Siguiente() gives -1.
        int j = despues;
        while (j < n && !(t[j].IsPunct(")") && prof[j] == prof[despues])) ++j;
        const int luego = Siguiente(t, j);
        if (luego >= 0 && t[luego].IsPunct(",")) faltas << QStringLiteral("varias filas en un VALUES");
      }
    }
    if (k.kind == Token::String) {
      const QString texto = Contenido(k.text);
      // Only the first argument of TO_DATE is exempt, since the parenthesis must stand right
      // before the literal.
      const bool enToDate = antes >= 0 && t[antes].IsPunct("(") && Anterior(t, antes) >= 0 &&
                            t[Anterior(t, antes)].IsWord("TO_DATE");
      if (Forma(texto) != FormaFecha::Ninguna && !enToDate) faltas << QStringLiteral("fecha como texto ") + k.text;
      // An empty text assigned in a SET list is a value being stored, not a comparison, so those
      // signs are left out.
      if (texto.isEmpty() && EsIgualdad(t, antes) && !asigna.contains(antes))
        faltas << QStringLiteral("comparación con el texto vacío");
    }
    if (k.IsPunct("?")) {
      ++marca;
      // Markers beyond the supplied values are skipped, so a statement checked without values
      // gives no fault here.
      const bool vacio = marca < valores.size() && valores[marca].Type() == VarType::String &&
                         valores[marca].ToString().isEmpty();
      if (vacio && EsIgualdad(t, antes) && !asigna.contains(antes))
        faltas << QStringLiteral("comparación con un texto vacío ligado");
    }
  }
  return faltas;
}

QStringList FaltasSqlServer(const QString& sentencia) {
  QStringList faltas;
  for (const Token& k : SqlText::Tokenize(sentencia)) {
    if (k.kind != Token::String) continue;
    const FormaFecha f = Forma(Contenido(k.text));
    // '10/03/2025' and '2025-03-10' are reported, '20250310' is not.
    if (f == FormaFecha::DiaPrimero || f == FormaFecha::Guiones)
      faltas << QStringLiteral("fecha que depende del idioma ") + k.text;
  }
  return faltas;
}

DialectoGrabado::DialectoGrabado(ado::EngineKind motor) : motor_(motor) {
  DB_Dll& db = gDB();
  // Read before gMotor may change below; the hooks and the destructor need the engine really in
  // use.
  const ado::EngineKind propio = db.gMotor;
  // Oracle's own paths of the data object (its script runner) run too: the object
  // takes its connection for Oracle, and only the engine's text is routed as usual.
  if (motor_ == ado::EngineKind::Oracle) db.gMotor = motor_;
  // Routing depends on db.gMotor, so it is switched just for the call to f and then put back.
  const auto como = [&db](ado::EngineKind m, const std::function<QString()>& f) {
    const ado::EngineKind antes = db.gMotor;
    db.gMotor = m;
    const QString r = f();
    db.gMotor = antes;
    return r;
  };
  // Routes the original text for both engines and remembers which marked text belongs to the one
  // that runs, because the values hook looks it up by the latter.
  db.gCnn.SetStatementHook([this, &db, propio, como](const QString& s) {
    const QString marcado = como(motor_, [&] { return db.Ruta(s); });
    const QString ejecutado = como(propio, [&] { return db.Ruta(s); });
    sentencias_.append({marcado, {}});
    comoMotor_.insert(ejecutado, marcado);
    return ejecutado;
  });
  db.gCnn.SetValuesHook([this, &db, propio, como](const QString& s, const QList<Variant>& v) {
    // A text that the statement hook did not register is taken as it comes.
    const QString marcado = comoMotor_.value(s, s);
    sentencias_.append({como(motor_, [&] { return db.RutaValores(marcado, v); }), v});
    return como(propio, [&] { return db.RutaValores(s, v); });
  });
  propio_ = propio;
}

// The recording hooks hold this object's address, so they must be replaced before it goes; the new
// ones capture only the data object.
DialectoGrabado::~DialectoGrabado() {
  DB_Dll& db = gDB();
  db.gMotor = propio_;
  db.gCnn.SetStatementHook([&db](const QString& s) { return db.Ruta(s); });
  db.gCnn.SetValuesHook([&db](const QString& s, const QList<Variant>& v) { return db.RutaValores(s, v); });
}

QStringList DialectoGrabado::Faltas() const {
  QStringList r;
  QSet<QString> vistas;
  for (const Sentencia& s : sentencias_) {
    const QStringList f = motor_ == ado::EngineKind::Oracle ? FaltasOracle(s.texto, s.valores) : FaltasSqlServer(s.texto);
    for (const QString& una : f) {
      // The fault and its statement together form the key: a statement run twice is reported once,
      // in order of first appearance, while the same fault in another statement gets its own line.
      const QString linea = una + QStringLiteral(": ") + s.texto;
      if (!vistas.contains(linea)) {
        vistas.insert(linea);
        r << linea;
      }
    }
  }
  return r;
}
