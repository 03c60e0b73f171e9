#pragma once
// What the source scans read of a file: its code without its "//" comments, so that
// a comment naming a statement or a forbidden form is never taken for code.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <functional>

// The text without its "//" comments (one outside a string literal).
inline QString SinComentarios(const QString& texto) {
  QString codigo;
  for (const QString& linea : texto.split(QLatin1Char('\n'))) {
    qsizetype corte = linea.size();
    bool enTexto = false;
    for (qsizetype i = 0; i + 1 < linea.size(); ++i) {
      if (linea.at(i) == QLatin1Char('"') && (i == 0 || linea.at(i - 1) != QLatin1Char('\\'))) enTexto = !enTexto;
      if (!enTexto && linea.at(i) == QLatin1Char('/') && linea.at(i + 1) == QLatin1Char('/')) {
        corte = i;
        break;
      }
    }
    codigo += linea.left(corte) + QLatin1Char('\n');
  }
  return codigo;
}

// A quote at i inside a number (1'000), not the start of a character literal (u'0').
inline bool SeparaDigitos(const QString& c, qsizetype i) {
  if (i == 0 || i + 1 >= c.size() || !c.at(i - 1).isDigit() || !c.at(i + 1).isLetterOrNumber()) return false;
  qsizetype k = i - 1;
  while (k > 0 && (c.at(k - 1).isLetterOrNumber() || c.at(k - 1) == QLatin1Char('\'')) ) --k;
  return c.at(k).isDigit();
}

// The text with its comments, string and character literals and preprocessor lines
// blanked out (each character a blank, each line kept), so that a brace or a
// parenthesis found in it is the code's own.
inline QString SoloCodigo(const QString& texto) {
  QString c = texto;
  const qsizetype n = c.size();
  auto blanquear = [&](qsizetype desde, qsizetype hasta) {
    for (qsizetype k = desde; k < hasta && k < n; ++k)
      if (c.at(k) != QLatin1Char('\n')) c[k] = QLatin1Char(' ');
  };
  bool inicioDeLinea = true;
  for (qsizetype i = 0; i < n;) {
    const QChar ch = c.at(i);
    if (ch == QLatin1Char('\n')) {
      inicioDeLinea = true;
      ++i;
      continue;
    }
    if (inicioDeLinea && ch == QLatin1Char('#')) {
      // A directive, with the lines its backslashes continue it on.
      qsizetype j = i;
      while (j < n && !(c.at(j) == QLatin1Char('\n') && c.at(j - 1) != QLatin1Char('\\'))) ++j;
      blanquear(i, j);
      i = j;
      continue;
    }
    if (!ch.isSpace()) inicioDeLinea = false;
    const QStringView resto = QStringView(c).mid(i);
    if (resto.startsWith(u"//")) {
      qsizetype j = c.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n;
      blanquear(i, j);
      i = j;
    } else if (resto.startsWith(u"/*")) {
      qsizetype j = c.indexOf(QStringLiteral("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      blanquear(i, j);
      i = j;
    } else if (ch == QLatin1Char('R') && resto.startsWith(u"R\"") &&
               (i == 0 || !(c.at(i - 1).isLetterOrNumber() || c.at(i - 1) == QLatin1Char('_')) ||
                c.at(i - 1) == QLatin1Char('u') || c.at(i - 1) == QLatin1Char('8') || c.at(i - 1) == QLatin1Char('L'))) {
      const qsizetype abre = c.indexOf(QLatin1Char('('), i);
      const QString cierre = QLatin1Char(')') + c.mid(i + 2, abre - i - 2) + QLatin1Char('"');
      qsizetype j = c.indexOf(cierre, abre);
      j = j < 0 ? n : j + cierre.size();
      blanquear(i, j);
      i = j;
    } else if (ch == QLatin1Char('"') || (ch == QLatin1Char('\'') && !SeparaDigitos(c, i))) {
      // A literal (a quote inside a number separates its digits: 1'000).
      qsizetype j = i + 1;
      while (j < n && c.at(j) != ch && c.at(j) != QLatin1Char('\n')) j += c.at(j) == QLatin1Char('\\') ? 2 : 1;
      blanquear(i, j + 1);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return c;
}

// The lambdas of a piece of code blanked by SoloCodigo, from `desde` (its declaration)
// to `cierra` (the pair of the brace that opens it, which may be a lambda's own): for
// each, where its introducer stands and its closing brace. A lambda inside another
// counts as part of it.
inline QList<QPair<qsizetype, qsizetype>> LambdasEn(const QString& c, qsizetype desde, qsizetype cierra) {
  static const QRegularExpression lambda(QStringLiteral(
      R"((?<![\w\]\)>])\[[^\[\]{};]*\]\s*(?:\((?:[^()]|\([^()]*\))*\)\s*)?)"
      R"((?:(?:mutable|constexpr|noexcept)\s*)*(?:->\s*[\w:<>,\s*&]+?\s*)?\{)"));
  QList<QPair<qsizetype, qsizetype>> halladas;
  qsizetype k = desde;
  while (k <= cierra) {
    const auto m = lambda.match(c, k);
    if (!m.hasMatch() || m.capturedStart() > cierra) break;
    const qsizetype llave = m.capturedEnd() - 1;
    int nivel = 0;
    qsizetype fin = llave;
    for (; fin < c.size(); ++fin) {
      if (c.at(fin) == QLatin1Char('{')) ++nivel;
      if (c.at(fin) == QLatin1Char('}') && --nivel == 0) break;
    }
    halladas.append({m.capturedStart(), fin});
    k = fin + 1;
  }
  return halladas;
}

// A function defined in a file: its name as written ("Clase::Metodo", "Libre"), the
// lines its definition runs over (from its signature to its closing brace, counted
// from 1) and where its body stands in the text.
struct FuncionDefinida {
  QString nombre;
  int primera = 0;
  int ultima = 0;
  qsizetype cuerpo = 0;  // its "{"
  qsizetype fin = 0;     // its "}"
  int Lineas() const { return ultima - primera + 1; }
};

// Every function a C++ file defines, members written inside their class as well:
// a brace at namespace or class level that closes a signature. Lambdas and local
// classes count as part of the function they stand in; with `sueltas`, a lambda kept
// outside any function (in a variable, a table or a member's initializer) is a
// function too, named after what keeps it.
inline QList<FuncionDefinida> FuncionesDefinidas(const QString& texto, bool sueltas = false) {
  const QString c = SoloCodigo(texto);
  const qsizetype n = c.size();
  auto pareja = [&](qsizetype abre) {
    int nivel = 0;
    for (qsizetype j = abre; j < n; ++j) {
      if (c.at(j) == QLatin1Char('{')) ++nivel;
      if (c.at(j) == QLatin1Char('}') && --nivel == 0) return j;
    }
    return n - 1;
  };
  auto linea = [&](qsizetype pos) { return int(QStringView(c).left(pos).count(QLatin1Char('\n'))) + 1; };
  static const QRegularExpression ambito(QStringLiteral(R"(^(?:template\s*<[^{]*>\s*)?(namespace|extern|class|struct|union|enum)\b)"));
  static const QRegularExpression sinCuerpo(QStringLiteral(R"((?:\b(const|noexcept|override|final|mutable|try)|\)|->\s*[\w:<>,\s*&]+)\s*$)"));
  static const QRegularExpression nombre(QStringLiteral(R"(((?:~?\w+\s*::\s*)*(?:operator\s*[^\s(]+|~?\w+))\s*\($)"));
  QList<FuncionDefinida> funciones;
  auto anotar = [&](const QString& nombre, qsizetype desde, qsizetype cuerpo, qsizetype fin) {
    FuncionDefinida f;
    f.nombre = nombre;
    f.primera = linea(desde);
    f.ultima = linea(fin);
    f.cuerpo = cuerpo;
    f.fin = fin;
    funciones.append(f);
  };
  qsizetype segmento = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = c.at(i);
    if (ch == QLatin1Char(';') || ch == QLatin1Char('}')) {
      segmento = i + 1;
      continue;
    }
    if (ch != QLatin1Char('{')) continue;
    const QString antes = c.mid(segmento, i - segmento).trimmed();
    const auto a = ambito.match(antes);
    if (a.hasMatch() && a.captured(1) != QLatin1String("enum") && !antes.contains(QLatin1Char('('))) {
      segmento = i + 1;  // a namespace's or a class's body: its functions are read one by one
      continue;
    }
    // The first parenthesis at the signature's own level names the function.
    qsizetype parentesis = -1;
    int nivel = 0;
    bool asignado = false;
    for (qsizetype k = 0; k < antes.size(); ++k) {
      const QChar x = antes.at(k);
      if (x == QLatin1Char('(') && nivel++ == 0 && parentesis < 0) parentesis = k;
      if (x == QLatin1Char(')')) --nivel;
      if (x == QLatin1Char('=') && nivel == 0 && parentesis < 0 &&
          !QStringView(antes).left(k).contains(u"operator"))
        asignado = true;
    }
    // A constructor's initializers may end in braces of their own.
    static const QRegularExpression inicializadores(QStringLiteral(R"(\)\s*(?:noexcept\s*)?:(?!:))"));
    const bool s = sinCuerpo.match(antes).hasMatch() ||
                   (antes.endsWith(QLatin1Char('}')) && inicializadores.match(antes).hasMatch());
    const auto m = parentesis < 0 ? QRegularExpressionMatch() : nombre.match(antes.left(parentesis + 1));
    if (asignado || a.hasMatch() || !s || !m.hasMatch()) {
      // A brace initializer, an enum, a lambda kept in a variable: not a body; the
      // statement goes on after it.
      const qsizetype fin = pareja(i);
      if (sueltas) {
        static const QRegularExpression variable(QStringLiteral(R"((\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\{|$))"));
        const auto v = variable.match(antes.left(antes.indexOf(QLatin1Char('=')) < 0 ? antes.size()
                                                                                       : antes.indexOf(QLatin1Char('=')) + 1));
        const QString duena = v.hasMatch() ? v.captured(1) : QStringLiteral("lambda");
        const qsizetype desde = c.indexOf(antes, segmento);
        for (const auto& [abre, cierra] : LambdasEn(c, desde < 0 ? i : desde, fin))
          anotar(duena + QStringLiteral("(lambda)"), abre, abre, cierra);
      }
      i = fin;
      continue;
    }
    const qsizetype fin = pareja(i);
    anotar(m.captured(1).remove(QLatin1Char(' ')), c.indexOf(antes, segmento), i, fin);
    i = fin;
    segmento = fin + 1;
  }
  return funciones;
}

// Every source file of the program under src/ but the engine layer and the route,
// which carry statements and write nothing of their own: `leer` takes its path under
// src/ and its text. The number of files read.
inline int RecorrerFuentesDelPrograma(const std::function<void(const QString&, const QString&)>& leer) {
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  int leidas = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    if (ruta.startsWith(QLatin1String("platform/ado/")) || ruta.startsWith(QLatin1String("data/DB_DllRuta")) ||
        ruta.startsWith(QLatin1String("data/DialectoOracle")))
      continue;
    QFile f(it.filePath());
    if (!f.open(QIODevice::ReadOnly)) continue;
    ++leidas;
    leer(ruta, QString::fromUtf8(f.readAll()));
  }
  return leidas;
}
