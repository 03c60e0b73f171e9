#pragma once
// What the benchmarks share: one line per measured step, its time and its rows.
#include <QString>
#include <QTextStream>

namespace medicion {

inline QTextStream& Salida() {
  static QTextStream s(stdout);
  return s;
}

inline void Informar(const QString& paso, qint64 ms, long filas = -1) {
  Salida() << paso.leftJustified(44, QLatin1Char('.')) << QString::number(ms).rightJustified(8) << " ms";
  if (filas >= 0) Salida() << "  (" << filas << " filas)";
  Salida() << Qt::endl;
}

}  // namespace medicion
