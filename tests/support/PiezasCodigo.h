#pragma once
// The source scans' reading of C++ code, piece by piece, as the compiler reads it:
// string literals (raw ones over several lines included, prefixes and suffixes
// dropped), character literals, names (a "::" chain is one), numbers and signs.
// Comments are left out. On it stand the scans' other readings: a text without its
// comments, the functions a file defines, and the walk over the program's sources.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <utility>

struct Pieza {
  enum Tipo { Texto, Caracter, Nombre, Numero, Signo } tipo;
  QString texto;
  int linea;
  qsizetype posicion = 0;  // where it starts in the code
};

namespace piezas_detalle {

inline bool Letra(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A literal's prefix: u8, u, U, L, and R for a raw one.
inline bool Prefijo(const QString& nombre) {
  static const QStringList prefijos{QStringLiteral("u8"), QStringLiteral("u"),  QStringLiteral("U"),
                                    QStringLiteral("L"),  QStringLiteral("R"),  QStringLiteral("u8R"),
                                    QStringLiteral("uR"), QStringLiteral("UR"), QStringLiteral("LR")};
  return prefijos.contains(nombre);
}

// The text of an ordinary literal's characters, its escapes read.
inline QString SinEscapes(const QString& s) {
  QString r;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s.at(i) != QLatin1Char('\\') || i + 1 >= s.size()) {
      r += s.at(i);
      continue;
    }
    const QChar c = s.at(++i);
    if (c == QLatin1Char('n')) r += QLatin1Char('\n');
    else if (c == QLatin1Char('t')) r += QLatin1Char('\t');
    else if (c == QLatin1Char('r')) r += QLatin1Char('\r');
    else r += c;
  }
  return r;
}

}  // namespace piezas_detalle

// Where each comment begins and ends (one past its end): kept by Piezas when asked.
using Tramos = QList<std::pair<qsizetype, qsizetype>>;

inline QList<Pieza> Piezas(const QString& codigo, Tramos* comentarios = nullptr) {
  using namespace piezas_detalle;
  QList<Pieza> piezas;
  int linea = 1;
  const qsizetype n = codigo.size();
  auto contar = [&](qsizetype desde, qsizetype hasta) {
    for (qsizetype k = desde; k < hasta && k < n; ++k)
      if (codigo.at(k) == QLatin1Char('\n')) ++linea;
  };
  for (qsizetype i = 0; i < n;) {
    const QChar c = codigo.at(i);
    if (c.isSpace()) {
      contar(i, i + 1);
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && codigo.at(i + 1) == QLatin1Char('/')) {
      const qsizetype desde = i;
      while (i < n && codigo.at(i) != QLatin1Char('\n')) ++i;
      if (comentarios) comentarios->append({desde, i});
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && codigo.at(i + 1) == QLatin1Char('*')) {
      const qsizetype fin = codigo.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype hasta = fin < 0 ? n : fin + 2;
      if (comentarios) comentarios->append({i, hasta});
      contar(i, hasta);
      i = hasta;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      qsizetype j = i + 1;
      while (j < n && codigo.at(j) != c && codigo.at(j) != QLatin1Char('\n')) j += codigo.at(j) == QLatin1Char('\\') ? 2 : 1;
      piezas.append({c == QLatin1Char('"') ? Pieza::Texto : Pieza::Caracter, SinEscapes(codigo.mid(i + 1, j - i - 1)),
                     linea, i});
      i = j + 1;
      // A user-defined literal's suffix ("..."_s, "..."_L1) belongs to it.
      if (i < n && codigo.at(i) == QLatin1Char('_'))
        while (i < n && Letra(codigo.at(i))) ++i;
      continue;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      qsizetype j = i;
      for (;;) {
        while (j < n && Letra(codigo.at(j))) ++j;
        if (j + 2 < n && codigo.at(j) == QLatin1Char(':') && codigo.at(j + 1) == QLatin1Char(':') &&
            (codigo.at(j + 2).isLetter() || codigo.at(j + 2) == QLatin1Char('_'))) {
          j += 2;
          continue;
        }
        break;
      }
      const QString nombre = codigo.mid(i, j - i);
      if (j < n && codigo.at(j) == QLatin1Char('"') && Prefijo(nombre)) {
        if (!nombre.endsWith(QLatin1Char('R'))) {
          i = j;  // an ordinary literal with its prefix: the literal
          continue;
        }
        // A raw literal: R"delimiter( ... )delimiter", over as many lines as it takes.
        const qsizetype abre = codigo.indexOf(QLatin1Char('('), j);
        const QString cierre = QLatin1Char(')') + codigo.mid(j + 1, abre - j - 1) + QLatin1Char('"');
        qsizetype fin = abre < 0 ? -1 : codigo.indexOf(cierre, abre);
        if (fin < 0) fin = n;
        piezas.append({Pieza::Texto, codigo.mid(abre + 1, fin - abre - 1), linea, i});
        contar(i, fin);
        i = qMin(n, fin + cierre.size());
        continue;
      }
      piezas.append({Pieza::Nombre, nombre, linea, i});
      i = j;
      continue;
    }
    if (c.isDigit()) {
      qsizetype j = i;
      while (j < n && (Letra(codigo.at(j)) || codigo.at(j) == QLatin1Char('.') || codigo.at(j) == QLatin1Char('\''))) ++j;
      piezas.append({Pieza::Numero, codigo.mid(i, j - i), linea, i});
      i = j;
      continue;
    }
    bool doble = false;
    for (const char* signo : {"->", "+=", "<<", "::", "==", "!=", "&&", "||"}) {
      if (QStringView(codigo).mid(i, 2) == QLatin1String(signo)) {
        piezas.append({Pieza::Signo, QLatin1String(signo), linea, i});
        i += 2;
        doble = true;
        break;
      }
    }
    if (doble) continue;
    piezas.append({Pieza::Signo, QString(c), linea, i});
    ++i;
  }
  return piezas;
}

inline bool Es(const QList<Pieza>& p, qsizetype i, const char* signo) {
  return i >= 0 && i < p.size() && p[i].tipo == Pieza::Signo && p[i].texto == QLatin1String(signo);
}

inline bool EsNombre(const QList<Pieza>& p, qsizetype i, const char* nombre) {
  return i >= 0 && i < p.size() && p[i].tipo == Pieza::Nombre && p[i].texto == QLatin1String(nombre);
}

// The piece that closes (or opens) the group opened (or closed) at i.
inline qsizetype Pareja(const QList<Pieza>& p, qsizetype i) {
  const bool adelante = Es(p, i, "(") || Es(p, i, "[") || Es(p, i, "{");
  int nivel = 0;
  for (qsizetype j = i; j >= 0 && j < p.size(); j += adelante ? 1 : -1) {
    if (Es(p, j, "(") || Es(p, j, "[") || Es(p, j, "{")) nivel += adelante ? 1 : -1;
    if (Es(p, j, ")") || Es(p, j, "]") || Es(p, j, "}")) nivel += adelante ? -1 : 1;
    if (nivel == 0) return j;
  }
  return adelante ? p.size() - 1 : 0;
}

// Where the operand that begins at i ends: a literal run, or a name with its calls,
// subscripts and members, or a parenthesized group.
inline qsizetype FinOperando(const QList<Pieza>& p, qsizetype i) {
  if (i >= p.size()) return i;
  if (p[i].tipo == Pieza::Texto || p[i].tipo == Pieza::Caracter) {
    while (i + 1 < p.size() && p[i + 1].tipo == Pieza::Texto) ++i;
    return i;
  }
  if (Es(p, i, "(")) i = Pareja(p, i);
  else if (p[i].tipo != Pieza::Nombre && p[i].tipo != Pieza::Numero) return i;
  for (;;) {
    if (Es(p, i + 1, "(") || Es(p, i + 1, "[")) {
      i = Pareja(p, i + 1);
    } else if ((Es(p, i + 1, ".") || Es(p, i + 1, "->")) && i + 2 < p.size() && p[i + 2].tipo == Pieza::Nombre) {
      i += 2;
    } else {
      return i;
    }
  }
}

// Where the operand that ends at i begins.
inline qsizetype InicioOperando(const QList<Pieza>& p, qsizetype i) {
  if (i < 0) return i;
  if (p[i].tipo == Pieza::Texto) {
    while (i > 0 && p[i - 1].tipo == Pieza::Texto) --i;
    return i;
  }
  for (;;) {
    if (Es(p, i, ")") || Es(p, i, "]")) i = Pareja(p, i);
    if (i > 0 && p[i - 1].tipo == Pieza::Nombre && (Es(p, i, "(") || Es(p, i, "["))) --i;
    if (i > 1 && (Es(p, i - 1, ".") || Es(p, i - 1, "->"))) {
      i -= 2;
      continue;
    }
    return i;
  }
}

// The arguments of the call whose "(" stands at i: where each begins and ends.
inline QList<std::pair<qsizetype, qsizetype>> Argumentos(const QList<Pieza>& p, qsizetype i) {
  QList<std::pair<qsizetype, qsizetype>> args;
  const qsizetype cierre = Pareja(p, i);
  qsizetype desde = i + 1;
  int nivel = 0;
  for (qsizetype k = i + 1; k <= cierre; ++k) {
    if (k < cierre && (Es(p, k, "(") || Es(p, k, "{") || Es(p, k, "["))) ++nivel;
    if (k < cierre && (Es(p, k, ")") || Es(p, k, "}") || Es(p, k, "]"))) --nivel;
    if ((Es(p, k, ",") && nivel == 0) || k == cierre) {
      if (k > desde) args.append({desde, k - 1});
      desde = k + 1;
    }
  }
  return args;
}

// The code with its comments blanked (each character a blank, each line kept), so
// that a pattern or a position found in it is the code's own and stands where the
// file has it.
inline QString SinComentarios(const QString& codigo) {
  Tramos comentarios;
  Piezas(codigo, &comentarios);
  QString c = codigo;
  for (const auto& [desde, hasta] : comentarios)
    for (qsizetype k = desde; k < hasta && k < c.size(); ++k)
      if (c.at(k) != QLatin1Char('\n')) c[k] = QLatin1Char(' ');
  return c;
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
  qsizetype firma = 0;   // where its signature begins (its constructor's initializers between)
  int Lineas() const { return ultima - primera + 1; }
};

namespace piezas_detalle {

inline bool EsUno(const QList<Pieza>& p, qsizetype i, std::initializer_list<const char*> signos) {
  for (const char* s : signos)
    if (Es(p, i, s)) return true;
  return false;
}

// The pieces but the preprocessor's lines (a "#" that begins a line, with the lines
// its backslashes continue it on): a brace of a macro is no code's.
inline QList<Pieza> SinDirectivas(const QList<Pieza>& p) {
  QList<Pieza> codigo;
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (!Es(p, i, "#") || (i > 0 && p[i - 1].linea == p[i].linea)) {
      codigo.append(p[i]);
      continue;
    }
    int linea = p[i].linea;
    while (i + 1 < p.size() && (p[i + 1].linea == linea || (Es(p, i, "\\") && p[i + 1].linea == linea + 1))) linea = p[++i].linea;
  }
  return codigo;
}

// What the pieces [desde, hasta) open, when they open a namespace's, a class's or an
// enum's body ("template <...>" before it aside): its keyword, or empty.
inline QString Ambito(const QList<Pieza>& p, qsizetype desde, qsizetype hasta) {
  qsizetype k = desde;
  if (EsNombre(p, k, "template") && Es(p, k + 1, "<"))
    for (int nivel = 0; k < hasta; ++k) {
      nivel += Es(p, k, "<") ? 1 : Es(p, k, ">") ? -1 : 0;
      if (Es(p, k, ">") && nivel == 0) {
        ++k;
        break;
      }
    }
  for (const char* a : {"namespace", "extern", "class", "struct", "union", "enum"})
    if (EsNombre(p, k, a) && k < hasta) return QLatin1String(a);
  return {};
}

// Whether a signature ends at hasta - 1: in ")", a qualifier, a trailing return type,
// or a constructor's initializers (which may end in braces of their own).
inline bool CierraFirma(const QList<Pieza>& p, qsizetype desde, qsizetype hasta) {
  const qsizetype u = hasta - 1;
  if (u < desde) return false;
  if (Es(p, u, ")")) return true;
  for (const char* q : {"const", "noexcept", "override", "final", "mutable", "try"})
    if (EsNombre(p, u, q)) return true;
  for (qsizetype k = u; k > desde && (p[k].tipo == Pieza::Nombre || EsUno(p, k, {"<", ">", ",", "*", "&", "&&", "::", "->"})); --k)
    if (Es(p, k, "->")) return true;
  if (Es(p, u, "}"))
    for (qsizetype k = desde; k < u; ++k)
      if (Es(p, k, ")") && (Es(p, k + 1, ":") || (EsNombre(p, k + 1, "noexcept") && Es(p, k + 2, ":")))) return true;
  return false;
}

// The name a signature gives the function whose parameters open at `parentesis`:
// "F", "Clase::Metodo", "Clase::~Clase", "operator==", or empty.
inline QString NombreDeFirma(const QList<Pieza>& p, qsizetype desde, qsizetype parentesis) {
  qsizetype k = parentesis - 1;
  QString signos;
  while (k > desde && p[k].tipo == Pieza::Signo && !EsUno(p, k, {"(", ")", ",", ";", "{", "}"})) signos.prepend(p[k--].texto);
  if (k < desde || p[k].tipo != Pieza::Nombre) return {};
  if (!signos.isEmpty()) return p[k].texto.endsWith(QLatin1String("operator")) ? p[k].texto + signos : QString();
  // A conversion: "operator bool".
  if (k - 1 >= desde && p[k - 1].tipo == Pieza::Nombre && p[k - 1].texto.endsWith(QLatin1String("operator")))
    return p[k - 1].texto + p[k].texto;
  QString nombre = p[k].texto;
  if (k - 1 >= desde && Es(p, k - 1, "~")) {
    nombre.prepend(QLatin1Char('~'));
    --k;
  }
  while (k - 2 >= desde && Es(p, k - 1, "::") && p[k - 2].tipo == Pieza::Nombre) {
    nombre.prepend(p[k - 2].texto + QStringLiteral("::"));
    k -= 2;
  }
  return nombre;
}

// The lambdas among the pieces [desde, hasta]: where each introducer stands and its
// closing brace. A lambda inside another counts as part of it.
inline Tramos Lambdas(const QList<Pieza>& p, qsizetype desde, qsizetype hasta) {
  Tramos halladas;
  for (qsizetype k = desde; k <= hasta && k < p.size(); ++k) {
    if (!Es(p, k, "[") || (k > 0 && (p[k - 1].tipo == Pieza::Nombre || p[k - 1].tipo == Pieza::Numero ||
                                      EsUno(p, k - 1, {"]", ")", ">"}))))
      continue;
    const qsizetype cierra = Pareja(p, k);
    bool captura = true;
    for (qsizetype j = k + 1; j < cierra && captura; ++j) captura = !EsUno(p, j, {"[", "]", "{", "}", ";"});
    if (!captura) continue;
    qsizetype j = cierra + 1;
    if (Es(p, j, "(")) j = Pareja(p, j) + 1;
    while (EsNombre(p, j, "mutable") || EsNombre(p, j, "constexpr") || EsNombre(p, j, "noexcept")) ++j;
    if (Es(p, j, "->"))
      for (++j; j < p.size() && (p[j].tipo == Pieza::Nombre || EsUno(p, j, {"<", ">", ",", "*", "&", "&&", "::"}));) ++j;
    if (!Es(p, j, "{")) continue;
    halladas.append({k, Pareja(p, j)});
    k = halladas.last().second;
  }
  return halladas;
}

// What keeps the braces that follow the pieces [desde, hasta): the first name (an
// array's brackets after it aside) followed by "=" or "{" up to the first "=", or the
// name the braces follow; "lambda" when none is.
inline QString Duena(const QList<Pieza>& p, qsizetype desde, qsizetype hasta) {
  qsizetype limite = hasta;
  for (qsizetype j = desde; j < hasta && limite == hasta; ++j)
    if (Es(p, j, "=")) limite = j + 1;
  for (qsizetype k = desde; k < limite; ++k) {
    if (p[k].tipo != Pieza::Nombre) continue;
    qsizetype j = k + 1;
    while (j < limite && Es(p, j, "[")) j = Pareja(p, j) + 1;
    if (Es(p, j, "=") || (j < limite && Es(p, j, "{")) || j == hasta)
      return p[k].texto.section(QStringLiteral("::"), -1);
  }
  return QStringLiteral("lambda");
}

}  // namespace piezas_detalle

// Every function a C++ file defines, members written inside their class as well:
// a brace at namespace or class level that closes a signature. Lambdas and local
// classes count as part of the function they stand in; with `sueltas`, a lambda kept
// outside any function (in a variable, a table or a member's initializer) is a
// function too, named after what keeps it.
inline QList<FuncionDefinida> FuncionesDefinidas(const QString& texto, bool sueltas = false) {
  using namespace piezas_detalle;
  const QList<Pieza> p = SinDirectivas(Piezas(texto));
  QList<FuncionDefinida> funciones;
  auto anotar = [&](const QString& nombre, qsizetype desde, qsizetype cuerpo, qsizetype fin) {
    funciones.append({nombre, p[desde].linea, p[fin].linea, p[cuerpo].posicion, p[fin].posicion, p[desde].posicion});
  };
  qsizetype segmento = 0;
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (Es(p, i, ";") || Es(p, i, "}")) {
      segmento = i + 1;
      continue;
    }
    // A macro's use at the start of a declaration (a name in capitals and its
    // arguments, no ";" after it) stands alone: what follows begins anew.
    if (i == segmento && p[i].tipo == Pieza::Nombre && Es(p, i + 1, "(") &&
        QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_]+$")).match(p[i].texto).hasMatch()) {
      const qsizetype cierra = Pareja(p, i + 1);
      if (cierra > i && !Es(p, cierra + 1, "{") && !Es(p, cierra + 1, ";") && !Es(p, cierra + 1, ":")) {
        i = cierra;
        segmento = cierra + 1;
        continue;
      }
    }
    if (!Es(p, i, "{")) continue;
    const QString ambito = Ambito(p, segmento, i);
    // The first parenthesis at the signature's own level names the function; a "="
    // before it makes a variable.
    qsizetype parentesis = -1;
    bool asignado = false;
    bool operador = false;
    for (qsizetype k = segmento, nivel = 0; k < i; ++k) {
      if (Es(p, k, "(") && nivel++ == 0 && parentesis < 0) parentesis = k;
      if (Es(p, k, ")")) --nivel;
      operador = operador || (p[k].tipo == Pieza::Nombre && p[k].texto.endsWith(QLatin1String("operator")));
      asignado = asignado || (Es(p, k, "=") && nivel == 0 && parentesis < 0 && !operador);
    }
    if (!ambito.isEmpty() && ambito != QLatin1String("enum") && parentesis < 0) {
      segmento = i + 1;  // a namespace's or a class's body: its functions are read one by one
      continue;
    }
    const QString nombre = parentesis < 0 ? QString() : NombreDeFirma(p, segmento, parentesis);
    const qsizetype fin = Pareja(p, i);
    if (asignado || !ambito.isEmpty() || !CierraFirma(p, segmento, i) || nombre.isEmpty()) {
      // A brace initializer, an enum, a lambda kept in a variable: not a body; the
      // statement goes on after it.
      if (sueltas)
        for (const auto& [abre, cierra] : Lambdas(p, segmento, fin)) anotar(Duena(p, segmento, i) + QStringLiteral("(lambda)"), abre, abre, cierra);
      i = fin;
      continue;
    }
    anotar(nombre, segmento, i, fin);
    i = fin;
    segmento = fin + 1;
  }
  return funciones;
}

// Who holds the code at `pos` of `texto` (whose functions are `funciones`): the
// innermost function or member whose body holds it, or else the variable or constant
// whose declaration does (a statement kept in a file's constant); empty outside both.
inline QString DuenoDe(const QString& texto, const QList<FuncionDefinida>& funciones, qsizetype pos) {
  const FuncionDefinida* duena = nullptr;
  for (const FuncionDefinida& f : funciones)
    if (f.firma <= pos && pos <= f.fin && (!duena || f.firma >= duena->firma)) duena = &f;
  if (duena) return duena->nombre;
  const QList<Pieza> p = piezas_detalle::SinDirectivas(Piezas(texto));
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < p.size() && p[i].posicion < pos; ++i)
    if (Es(p, i, ";") || Es(p, i, "}")) inicio = i + 1;
  for (qsizetype i = inicio + 1; i < p.size() && p[i].posicion < pos; ++i)
    if ((Es(p, i, "=") || Es(p, i, "{")) && p[i - 1].tipo == Pieza::Nombre) return p[i - 1].texto;
  return {};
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
