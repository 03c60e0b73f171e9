#pragma once
// The texts a file's code builds, as the program will hand them to the database:
// adjacent literals joined, and every way the code puts a text together followed:
// `+`, `+=`, `%`, `.arg`, `.append`, `.prepend`, `.insert`, `.replace`,
// `QString::asprintf`, `QTextStream(&texto) << ...`, a constant or a variable of the
// file holding a literal. What the code does not write (a value, a parameter, an
// element of an array) stands as a hole, kHueco, which no SQL name takes for a word.
#include "support/PiezasCodigo.h"

#include <QHash>
#include <QRegularExpression>

inline const QString kHueco = QStringLiteral(" \x01 ");

struct TextoDelCodigo {
  QString texto;
  qsizetype posicion;   // where the code that builds it starts
  bool fuenteRecordset;  // handed straight to a recordset's Open or AbrirRecordset
};

namespace textos_detalle {

inline bool Envoltorio(const QString& nombre) {
  static const QStringList nombres{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                   QStringLiteral("QLatin1StringView"), QStringLiteral("QString"),
                                   QStringLiteral("QStringView"), QStringLiteral("QLatin1Char"),
                                   QStringLiteral("QChar"), QStringLiteral("QString::fromUtf8"),
                                   QStringLiteral("QString::fromLatin1"), QStringLiteral("u8")};
  return nombres.contains(nombre);
}

// Qt's arg(): each argument takes the lowest %n the text still holds.
inline QString Arg(QString texto, const QString& valor) {
  static const QRegularExpression marca(QStringLiteral("%(\\d{1,2})"));
  int menor = 100;
  for (auto it = marca.globalMatch(texto); it.hasNext();) menor = qMin(menor, it.next().captured(1).toInt());
  if (menor == 100) return texto + kHueco;
  return texto.replace(QRegularExpression(QStringLiteral("%%1(?!\\d)").arg(menor)), valor);
}

class Lector {
 public:
  explicit Lector(const QList<Pieza>& p) : p_(p) {}

  QList<TextoDelCodigo> Leer() {
    for (qsizetype i = 0; i < p_.size(); ++i) i = Paso(i);
    return textos_;
  }

 private:
  struct Valor {
    QString texto;
    bool esTexto = false;  // the code wrote some of it
  };

  // A brace that closes at namespace level ends a function: its variables go, the
  // file's constants stay.
  qsizetype Paso(qsizetype i) {
    if (Es(p_, i, "{")) {
      const bool espacio = EsNombre(p_, i - 1, "namespace") || EsNombre(p_, i - 2, "namespace") ||
                           (p_.value(i - 1).tipo == Pieza::Texto && EsNombre(p_, i - 2, "extern"));
      llaves_.append(espacio);
      nivel_ += espacio ? 0 : 1;
    }
    if (Es(p_, i, "}") && !llaves_.isEmpty()) {
      nivel_ -= llaves_.takeLast() ? 0 : 1;
      if (nivel_ == 0) {
        locales_.clear();
        flujos_.clear();
      }
    }
    if (p_[i].tipo == Pieza::Nombre && p_[i].texto == QLatin1String("QTextStream")) return Flujo(i);
    // QString texto; an empty text, built on later.
    if (EsNombre(p_, i, "QString") && p_.value(i + 1).tipo == Pieza::Nombre && Es(p_, i + 2, ";")) {
      (nivel_ == 0 ? constantes_ : locales_)[p_[i + 1].texto] = {QString(), true};
      return i + 2;
    }
    if (p_[i].tipo == Pieza::Nombre && flujos_.contains(p_[i].texto) && Es(p_, i + 1, "<<")) return Escribir(flujos_[p_[i].texto], i + 1);
    if (p_[i].tipo == Pieza::Nombre && Es(p_, i + 1, ".") && i + 3 < p_.size() && Es(p_, i + 3, "(") &&
        Conocido(p_[i].texto) != nullptr)
      if (const qsizetype fin = Metodo(i); fin >= 0) return fin;
    if (!EmpiezaTexto(i)) return i;
    const qsizetype fin = Cadena(i);
    const Valor v = valor_;
    Guardar(i, v);
    return fin;
  }

  // Where the text at i is kept: `x = `, `x += `, `T x = `, `T x(` or `T x{`.
  void Guardar(qsizetype i, const Valor& v) {
    const bool abre = Es(p_, i - 1, "(") || Es(p_, i - 1, "{");
    const bool fuente = Es(p_, i - 1, "(") && i >= 2 && p_[i - 2].tipo == Pieza::Nombre &&
                        (p_[i - 2].texto == QLatin1String("Open") || p_[i - 2].texto.endsWith(QLatin1String("AbrirRecordset")) ||
                         p_[i - 2].texto == QLatin1String("Abrir"));
    QString nombre;
    bool suma = false;
    if ((Es(p_, i - 1, "=") || Es(p_, i - 1, "+=")) && i >= 2 && p_[i - 2].tipo == Pieza::Nombre) {
      nombre = p_[i - 2].texto;
      suma = Es(p_, i - 1, "+=");
    } else if (Es(p_, i - 1, "=") && Es(p_, i - 2, "]") ) {
      nombre = QString();  // an array of texts: each stays a hole where it is used
    } else if (abre && i >= 3 && p_[i - 2].tipo == Pieza::Nombre && p_[i - 3].tipo == Pieza::Nombre &&
               !Envoltorio(p_[i - 2].texto) && !NoEsTipo(p_[i - 3].texto)) {
      nombre = p_[i - 2].texto;
    }
    if (!nombre.isEmpty()) {
      Valor& destino = (nivel_ == 0 ? constantes_ : locales_)[nombre];
      if (suma && !destino.esTexto && !Conocido(nombre)) destino.texto = kHueco;
      if (suma) {
        if (const Valor* antes = Conocido(nombre); antes && antes != &destino) destino = *antes;
        destino.texto += v.texto;
      } else {
        destino.texto = v.texto;
      }
      destino.esTexto = true;
      Anotar(destino.texto, i, fuente);
      return;
    }
    Anotar(v.texto, i, fuente);
  }

  void Anotar(const QString& texto, qsizetype i, bool fuente) {
    if (texto.trimmed().isEmpty() || texto.trimmed() == kHueco.trimmed()) return;
    textos_.append({texto, p_[i].posicion, fuente});
  }

  static bool NoEsTipo(const QString& nombre) {
    static const QStringList palabras{QStringLiteral("return"), QStringLiteral("else"), QStringLiteral("case"),
                                      QStringLiteral("throw"), QStringLiteral("new"), QStringLiteral("co_return")};
    return palabras.contains(nombre);
  }

  const Valor* Conocido(const QString& nombre) const {
    if (const auto it = locales_.constFind(nombre); it != locales_.constEnd()) return &it.value();
    if (const auto it = constantes_.constFind(nombre); it != constantes_.constEnd()) return &it.value();
    return nullptr;
  }

  bool EmpiezaTexto(qsizetype i) const {
    if (p_[i].tipo == Pieza::Texto) return !(Es(p_, i - 1, "(") && i >= 2 && Envoltorio(p_[i - 2].texto));
    if (p_[i].tipo != Pieza::Nombre) return false;
    if (Envoltorio(p_[i].texto) && Es(p_, i + 1, "(") && i + 2 < p_.size() && p_[i + 2].tipo == Pieza::Texto) return true;
    if (p_[i].texto == QLatin1String("QString::asprintf") && Es(p_, i + 1, "(")) return true;
    // A variable that keeps a text, used again (not where it is assigned).
    return Conocido(p_[i].texto) && !Es(p_, i + 1, "=") && !Es(p_, i + 1, "+=") && !Es(p_, i + 1, "(") &&
           !Es(p_, i + 1, "[") && !(Es(p_, i - 1, ".") || Es(p_, i - 1, "->"));
  }

  // One operand: its text (a hole where the code does not write it), and its last piece.
  qsizetype Operando(qsizetype i, Valor& v) {
    v = Valor();
    if (i >= p_.size()) return i;
    if (p_[i].tipo == Pieza::Texto) {
      while (i < p_.size() && p_[i].tipo == Pieza::Texto) v.texto += p_[i++].texto;
      v.esTexto = true;
      return i - 1;
    }
    if (p_[i].tipo == Pieza::Caracter) {
      v = {p_[i].texto, true};
      return i;
    }
    if (p_[i].tipo == Pieza::Nombre && Envoltorio(p_[i].texto) && Es(p_, i + 1, "(")) {
      const qsizetype cierre = Pareja(p_, i + 1);
      if (cierre > i + 2) {
        Cadena(i + 2);
        v = valor_;
      }
      return Sufijos(cierre, v);
    }
    if (p_[i].tipo == Pieza::Nombre && p_[i].texto == QLatin1String("QString::asprintf") && Es(p_, i + 1, "(")) {
      const auto args = Argumentos(p_, i + 1);
      if (!args.isEmpty()) {
        Cadena(args.first().first);
        static const QRegularExpression formato(QStringLiteral("%[-+ 0#]*\\d*(?:\\.\\d+)?[hlLqjzt]*[diouxXfFeEgGcsp]"));
        v = {QString(valor_.texto).replace(formato, kHueco), true};
      }
      return Pareja(p_, i + 1);
    }
    if (Es(p_, i, "(")) {
      const qsizetype cierre = Pareja(p_, i);
      // Of a choice (c ? "A" : "B") the first text stands for it.
      for (qsizetype k = i + 1; k < cierre; ++k)
        if (Es(p_, k, "?")) {
          Cadena(k + 1);
          v = valor_;
          return cierre;
        }
      if (cierre > i + 1) {
        Cadena(i + 1);
        v = valor_;
      }
      return cierre;
    }
    if (p_[i].tipo == Pieza::Nombre) {
      if (const Valor* k = Conocido(p_[i].texto); k && !Es(p_, i + 1, "(") && !Es(p_, i + 1, "[")) {
        v = *k;
        return i;
      }
    }
    v = {kHueco, false};
    return FinOperando(p_, i);
  }

  // After an operand: .arg(...) calls on it.
  qsizetype Sufijos(qsizetype j, Valor& v) {
    while (Es(p_, j + 1, ".") && EsNombre(p_, j + 2, "arg") && Es(p_, j + 3, "(")) {
      for (const auto& [a, b] : Argumentos(p_, j + 3)) {
        Valor arg;
        Cadena(a);
        arg = valor_;
        v.texto = Arg(v.texto, arg.esTexto ? arg.texto : kHueco);
        (void)b;
      }
      j = Pareja(p_, j + 3);
    }
    return j;
  }

  // The text built from i on: operands joined by + and %, each with its .arg calls.
  qsizetype Cadena(qsizetype i) {
    Valor total;
    qsizetype j = Sufijos(Operando(i, total), total);
    while (Es(p_, j + 1, "+") || Es(p_, j + 1, "%")) {
      Valor v;
      j = Sufijos(Operando(j + 2, v), v);
      total.texto += v.texto;
      total.esTexto = total.esTexto || v.esTexto;
    }
    valor_ = total;
    return j;
  }

  // texto.append(x), .prepend(x), .insert(i, x), .replace(a, b): the variable's text
  // follows; -1 for another method.
  qsizetype Metodo(qsizetype i) {
    const QString metodo = p_[i + 2].texto;
    const auto args = Argumentos(p_, i + 3);
    Valor& destino = (locales_.contains(p_[i].texto) ? locales_ : constantes_)[p_[i].texto];
    auto valor = [&](qsizetype k) {
      if (k >= args.size()) return QString();
      Cadena(args[k].first);
      return valor_.esTexto ? valor_.texto : kHueco;
    };
    if (metodo == QLatin1String("append")) destino.texto += valor(0);
    else if (metodo == QLatin1String("prepend")) destino.texto.prepend(valor(0));
    else if (metodo == QLatin1String("insert")) destino.texto += valor(1);
    else if (metodo == QLatin1String("replace")) {
      const QString antes = valor(0), despues = valor(1);
      if (antes.contains(kHueco) || antes.isEmpty()) destino.texto += kHueco;
      else destino.texto.replace(antes, despues);
    } else {
      return -1;
    }
    Anotar(destino.texto, i, false);
    return Pareja(p_, i + 3);
  }

  // QTextStream(&texto) << ...; QTextStream s(&texto); s << ...
  qsizetype Flujo(qsizetype i) {
    qsizetype k = i + 1;
    QString flujo;
    if (p_.value(k).tipo == Pieza::Nombre && Es(p_, k + 1, "(")) flujo = p_[k++].texto;
    if (!Es(p_, k, "(") || !Es(p_, k + 1, "&") || p_.value(k + 2).tipo != Pieza::Nombre || !Es(p_, k + 3, ")")) return i;
    const QString destino = p_[k + 2].texto;
    if (!Conocido(destino)) locales_[destino] = {QString(), true};
    if (!flujo.isEmpty()) {
      flujos_.insert(flujo, destino);
      return k + 3;
    }
    return Escribir(destino, k + 4);
  }

  qsizetype Escribir(const QString& destino, qsizetype j) {
    Valor& d = (locales_.contains(destino) ? locales_ : constantes_)[destino];
    const qsizetype desde = j;
    while (Es(p_, j, "<<")) {
      Valor v;
      j = Sufijos(Operando(j + 1, v), v) + 1;
      d.texto += v.esTexto ? v.texto : kHueco;
    }
    Anotar(d.texto, desde, false);
    return j - 1;
  }

  const QList<Pieza>& p_;
  int nivel_ = 0;           // braces open below the file's namespaces
  QList<bool> llaves_;      // each brace open: a namespace's?
  QHash<QString, Valor> constantes_, locales_;
  QHash<QString, QString> flujos_;
  Valor valor_;
  QList<TextoDelCodigo> textos_;
};

}  // namespace textos_detalle

// Every text the code builds, where its building starts.
inline QList<TextoDelCodigo> TextosDelCodigo(const QString& codigo) {
  const QList<Pieza> p = Piezas(codigo);
  return textos_detalle::Lector(p).Leer();
}
