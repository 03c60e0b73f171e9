#pragma once
// What the benchmarks share: one line per measured step, its time and its rows.
#include "platform/ui/Mensajes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

namespace medicion {

// The boxes of a run, counted instead of shown, so that a run never waits on one;
// the program's own service is back on every way out of the run.
struct CuadrosContados : ScriptedMessageService {
  CuadrosContados() { SetMessageService(this); }
  ~CuadrosContados() override { SetMessageService(nullptr); }
  CuadrosContados(const CuadrosContados&) = delete;
  CuadrosContados& operator=(const CuadrosContados&) = delete;
};

inline QTextStream& Salida() {
  static QTextStream s(stdout);
  return s;
}

inline void Informar(const QString& paso, qint64 ms, long filas = -1) {
  Salida() << paso.leftJustified(44, QLatin1Char('.')) << QString::number(ms).rightJustified(8) << " ms";
  if (filas >= 0) Salida() << "  (" << filas << " filas)";
  Salida() << Qt::endl;
}

// A builder's run: its time and rows, then its rows per second, its time against a
// plain piece of work on the same lines, and its peak memory.
// `memoriaInicial`, when known, is what the process held as the run began.
inline void InformarCorrida(const QString& paso, qint64 ms, long filas, double memoria, qint64 base,
                            const QString& nombreBase, double memoriaInicial = -1) {
  Informar(paso, ms, filas);
  Salida() << "    " << (ms > 0 ? static_cast<long long>(filas * 1000.0 / ms) : 0) << " filas/s, "
           << QString::number(double(ms) / base, 'f', 2) << " x " << nombreBase << ", memoria pico "
           << QString::number(memoria, 'f', 1) << " MiB";
  if (memoriaInicial >= 0) Salida() << " (" << QString::number(memoriaInicial, 'f', 1) << " MiB al empezar)";
  Salida() << Qt::endl;
}

// A figure of /proc/self/status, in MiB.
inline double MemoriaDelProceso(const QByteArray& campo) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith(campo)) return linea.mid(campo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// Peak resident memory since the last reset, in MiB.
inline double PicoMemoria() { return MemoriaDelProceso("VmHWM:"); }
// Resident memory now, in MiB.
inline double MemoriaActual() { return MemoriaDelProceso("VmRSS:"); }

inline void ReiniciarPico() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace medicion
