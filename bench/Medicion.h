#pragma once
// What the benchmarks share: one line per measured step, its time and its rows.
#include "platform/util/Mensajes.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <thread>
#include <vector>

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

// --- Timed runs -------------------------------------------------------------------
// On a machine shared with other work the wall clock of one run tells little: every
// figure below is the median of several runs, the program's and its limit's taken by
// turns, and the ratio is that of the processor times (this process's, all threads).

inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run: its processor and wall time, and the most memory it held over what the
// process held as it began.
struct Tiempo {
  double cpuMs = 0;
  double paredMs = 0;
  double picoMb = 0;    // peak resident size during the run, over `inicioMb`
  double inicioMb = 0;  // resident size as the run began
};

// Whether writing to clear_refs starts the peak afresh here; when it does not, the
// resident size is sampled by a thread instead.
inline bool PicoReiniciable() {
  static const bool si = [] {
    ReiniciarPico();
    return PicoMemoria() >= 0 && PicoMemoria() <= MemoriaActual() + 1.0;
  }();
  return si;
}

inline Tiempo Cronometrar(const std::function<void()>& trabajo) {
  Tiempo t;
  const bool reiniciable = PicoReiniciable();
  std::atomic<bool> fin{false};
  std::atomic<double> muestra{0};
  std::thread muestreo;
  // Memory freed by earlier runs goes back to the system first, so that what this
  // run takes shows in the resident size instead of reusing what is already there.
  malloc_trim(0);
  ReiniciarPico();
  t.inicioMb = MemoriaActual();
  if (!reiniciable) {
    muestra = t.inicioMb;
    muestreo = std::thread([&] {
      while (!fin) {
        const double ahora = MemoriaActual();
        if (ahora > muestra) muestra = ahora;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  QElapsedTimer reloj;
  const double cpu0 = CpuMs();
  reloj.start();
  trabajo();
  t.paredMs = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
  t.cpuMs = CpuMs() - cpu0;
  if (muestreo.joinable()) {
    fin = true;
    muestreo.join();
    t.picoMb = std::max(0.0, muestra - t.inicioMb);
  } else {
    t.picoMb = std::max(0.0, std::max(PicoMemoria(), MemoriaActual()) - t.inicioMb);
  }
  return t;
}

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of several runs of one piece of work; the memory is the largest peak.
struct Medianas {
  double cpuMs = 0;
  double paredMs = 0;
  double picoMb = 0;
  double inicioMb = 0;
  std::vector<Tiempo> corridas;
};

inline Medianas Resumir(const std::vector<Tiempo>& corridas) {
  Medianas m;
  m.corridas = corridas;
  std::vector<double> cpu, pared;
  for (const Tiempo& t : corridas) {
    cpu.push_back(t.cpuMs);
    pared.push_back(t.paredMs);
    if (t.picoMb >= m.picoMb) {
      m.picoMb = t.picoMb;
      m.inicioMb = t.inicioMb;
    }
  }
  m.cpuMs = Mediana(cpu);
  m.paredMs = Mediana(pared);
  return m;
}

inline QString Ms(double ms) { return QString::number(ms, 'f', ms < 10 ? 2 : 0); }

inline void InformarMedianas(const QString& quien, const Medianas& m) {
  QStringList cpus;
  for (const Tiempo& t : m.corridas) cpus << Ms(t.cpuMs);
  Salida() << "    " << quien.leftJustified(10) << " CPU " << Ms(m.cpuMs).rightJustified(8) << " ms, pared "
           << Ms(m.paredMs).rightJustified(8) << " ms (mediana de " << m.corridas.size() << ": CPU " << cpus.join('/')
           << "), memoria pico " << QString::number(m.picoMb, 'f', 1) << " MiB sobre "
           << QString::number(m.inicioMb, 'f', 1) << " MiB al empezar" << Qt::endl;
}

// The outcome of a comparison: both sides' medians and the ratio of their CPU times.
struct Comparacion {
  Medianas programa;
  Medianas limite;
  double ratio = 0;
};

// Runs the program's work and its limit `vueltas` times each, by turns (`preparar`,
// when given, before every run of either, untimed), and returns both sides' medians
// and the ratio of their CPU times, printing nothing.
inline Comparacion Medir(const std::function<void()>& programa, const std::function<void()>& base, int vueltas = 3,
                         const std::function<void()>& preparar = {}) {
  std::vector<Tiempo> propias, limites;
  for (int v = 0; v < std::max(3, vueltas); ++v) {
    // The side that runs first swaps every round, so neither always finds the cache warm.
    for (int lado = 0; lado < 2; ++lado) {
      const bool esPrograma = (lado == 0) == (v % 2 == 0);
      if (preparar) preparar();
      (esPrograma ? propias : limites).push_back(Cronometrar(esPrograma ? programa : base));
    }
  }
  Comparacion c;
  c.programa = Resumir(propias);
  c.limite = Resumir(limites);
  c.ratio = c.programa.cpuMs / std::max(0.001, c.limite.cpuMs);
  return c;
}

// Prints what the limit is, both sides' medians and "ratio: X" (program's CPU median
// over the limit's), beside the target when there is one (`objetivo` > 0).
inline void InformarComparacion(const QString& trabajo, const QString& limite, const Comparacion& c,
                                double objetivo = 0) {
  Salida() << trabajo << Qt::endl;
  Salida() << "    límite: " << limite << Qt::endl;
  InformarMedianas(QStringLiteral("programa"), c.programa);
  InformarMedianas(QStringLiteral("límite"), c.limite);
  Salida() << "ratio: " << QString::number(c.ratio, 'f', 2);
  if (objetivo > 0)
    Salida() << "  (objetivo <= " << QString::number(objetivo, 'f', 1) << ": "
             << (c.ratio <= objetivo ? "cumple" : "NO CUMPLE") << ")";
  Salida() << "  [" << trabajo << "]" << Qt::endl;
}

// Medir, then InformarComparacion.
inline Comparacion Comparar(const QString& trabajo, const std::function<void()>& programa, const QString& limite,
                            const std::function<void()>& base, double objetivo = 0, int vueltas = 3,
                            const std::function<void()>& preparar = {}) {
  const Comparacion c = Medir(programa, base, vueltas, preparar);
  InformarComparacion(trabajo, limite, c, objetivo);
  return c;
}

// A ratio worked out from medians already taken (the program's CPU time over a
// limit made of several measured pieces), printed as Comparar prints its own.
inline double InformarRatio(const QString& trabajo, const QString& limite, double programaMs, double limiteMs,
                            double objetivo) {
  const double ratio = programaMs / std::max(0.001, limiteMs);
  Salida() << "    límite: " << limite << ", CPU " << Ms(limiteMs) << " ms (medianas)" << Qt::endl;
  Salida() << "ratio: " << QString::number(ratio, 'f', 2);
  if (objetivo > 0)
    Salida() << "  (objetivo <= " << QString::number(objetivo, 'f', 1) << ": "
             << (ratio <= objetivo ? "cumple" : "NO CUMPLE") << ")";
  Salida() << "  [" << trabajo << "]" << Qt::endl;
  return ratio;
}

// A limit made of pieces of plain work, each timed (processor time) on every run,
// so that the benchmark can print what the limit is made of and what each piece
// costs: the medians of the pieces add up to about the limit's median.
class LimiteEnPiezas {
 public:
  void Agregar(const QString& nombre, std::function<void()> trabajo) {
    piezas_.push_back({nombre, std::move(trabajo), {}});
  }
  // The whole limit, for Medir or Comparar.
  std::function<void()> Trabajo() {
    return [this] {
      for (Pieza& p : piezas_) {
        const double t0 = CpuMs();
        p.trabajo();
        p.cpu.push_back(CpuMs() - t0);
      }
    };
  }
  // Each piece with the median of its runs so far.
  void Informar() const {
    for (const Pieza& p : piezas_) {
      QStringList cpus;
      for (double ms : p.cpu) cpus << Ms(ms);
      Salida() << "    pieza del límite: " << p.nombre << ": CPU " << Ms(Mediana(p.cpu)) << " ms (mediana de "
               << p.cpu.size() << ": " << cpus.join('/') << ")" << Qt::endl;
    }
  }

 private:
  struct Pieza {
    QString nombre;
    std::function<void()> trabajo;
    std::vector<double> cpu;
  };
  std::vector<Pieza> piezas_;
};

// The size of a file in MiB (-1 when it cannot be read).
inline double TamanoMb(const QString& ruta) {
  QFile f(ruta);
  return f.exists() ? static_cast<double>(f.size()) / (1024.0 * 1024.0) : -1;
}

// The peak memory a job took against the size of the journal file it ran over, as
// the file was before the run: a job over the journal holds no more than the file
// takes on disk. On a small file what the program holds whatever the journal
// outweighs it, so there the figure is only told (`conObjetivo` false).
// `objetivo` is the share of the file a job may hold.
inline void InformarMemoriaContraArchivo(const QString& trabajo, double picoMb, double archivoMb,
                                         bool conObjetivo = true, double objetivo = 1.0) {
  const double ratio = picoMb / std::max(0.001, archivoMb);
  Salida() << "    memoria pico " << QString::number(picoMb, 'f', 1) << " MiB, el archivo "
           << QString::number(archivoMb, 'f', 1) << " MiB: ratio de memoria " << QString::number(ratio, 'f', 2);
  if (conObjetivo)
    Salida() << "  (objetivo <= " << QString::number(objetivo, 'f', 1) << ": "
             << (ratio <= objetivo ? "cumple" : "NO CUMPLE") << ")";
  else Salida() << "  (informativo)";
  Salida() << "  [" << trabajo << "]" << Qt::endl;
}

}  // namespace medicion
