#pragma once
// The source scans' reading of C++ code, piece by piece, as the compiler reads it:
// string literals (raw ones over several lines included, prefixes and suffixes
// dropped), character literals, names (a "::" chain is one), numbers and signs.
// Comments are left out.
#include <QList>
#include <QString>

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

inline QList<Pieza> Piezas(const QString& codigo) {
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
      while (i < n && codigo.at(i) != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && codigo.at(i + 1) == QLatin1Char('*')) {
      const qsizetype fin = codigo.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype hasta = fin < 0 ? n : fin + 2;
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
