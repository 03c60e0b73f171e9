#pragma once
// What the benchmarks share: one line per measured step, its time and its rows.
#include <QFile>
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

// Peak resident memory since the last reset, in MiB.
inline double PicoMemoria() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

inline void ReiniciarPico() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace medicion
