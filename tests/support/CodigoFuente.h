#pragma once
// What the source scans read of a file: its code without its "//" comments, so that
// a comment naming a statement or a forbidden form is never taken for code.
#include <QString>
#include <QStringList>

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
