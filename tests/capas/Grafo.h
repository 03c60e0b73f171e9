#pragma once
// The project's targets as CMake holds them once every folder has been read
// (velmar_grafo.txt, written by cmake/VelmarLibrary.cmake at every configuration):
// what each links, whoever added the edge, and which files it is made of. The layer
// and length checks read the build through it instead of reading CMakeLists.txt.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace grafo {

struct Objetivo {
  QString nombre;
  QString tipo;     // STATIC_LIBRARY, EXECUTABLE...
  QString carpeta;  // absolute
  int orden = -1;   // place in the program's build order; -1 for anything else
  bool sinPantallas = false;
  QStringList enlaces;  // every name it links (targets and imported ones), as written
  QStringList fuentes;  // absolute paths
  bool DelPrograma() const { return orden >= 0; }
};

using Grafo = QMap<QString, Objetivo>;

// The names a link entry holds: "$<LINK_ONLY:app>" is app, and the markers CMake puts
// around an edge added from another folder ("::@(0x...)", "::@") are none.
inline QStringList NombresDeEnlace(const QString& entrada) {
  if (entrada.startsWith(QLatin1String("::@"))) return {};
  static const QRegularExpression nombre(QStringLiteral(R"(([A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*))"));
  QStringList nombres;
  for (auto m = nombre.globalMatch(entrada); m.hasNext();) {
    const QString n = m.next().captured(1);
    if (n != QLatin1String("LINK_ONLY")) nombres << n;
  }
  return nombres;
}

inline Grafo Leer(const QString& archivo) {
  Grafo g;
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return g;
  Objetivo* actual = nullptr;
  for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString clave = linea.section(QLatin1Char(' '), 0, 0);
    const QString valor = linea.section(QLatin1Char(' '), 1);
    if (clave == QLatin1String("objetivo")) {
      actual = &g[valor];
      actual->nombre = valor;
    } else if (!actual) {
      continue;
    } else if (clave == QLatin1String("tipo")) {
      actual->tipo = valor;
    } else if (clave == QLatin1String("carpeta")) {
      actual->carpeta = QDir::cleanPath(valor);
    } else if (clave == QLatin1String("orden")) {
      actual->orden = valor.isEmpty() ? -1 : valor.toInt();
    } else if (clave == QLatin1String("sin_pantallas")) {
      actual->sinPantallas = !valor.isEmpty();
    } else if (clave == QLatin1String("enlaces")) {
      for (const QString& e : valor.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (const QString& n : NombresDeEnlace(e))
          if (!actual->enlaces.contains(n) && n != actual->nombre) actual->enlaces << n;
    } else if (clave == QLatin1String("fuentes")) {
      for (const QString& s : valor.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        actual->fuentes << QDir::cleanPath(QFileInfo(s).isAbsolute() ? s : actual->carpeta + QLatin1Char('/') + s);
    }
  }
  return g;
}

// Everything a target reaches through its links, itself left out.
inline QSet<QString> Cierre(const Grafo& g, const QString& desde) {
  QSet<QString> visto;
  QStringList pendientes = g.value(desde).enlaces;
  while (!pendientes.isEmpty()) {
    const QString d = pendientes.takeLast();
    if (visto.contains(d)) continue;
    visto.insert(d);
    if (g.contains(d)) pendientes << g[d].enlaces;
  }
  visto.remove(desde);
  return visto;
}

// The program's libraries in their build order.
inline QStringList BibliotecasDelPrograma(const Grafo& g) {
  QMap<int, QString> orden;
  for (const Objetivo& o : g)
    if (o.DelPrograma()) orden.insert(o.orden, o.nombre);
  return orden.values();
}

// The program's library a file (absolute) belongs to: the one built from it, or, for
// a file none is built from, the one whose folder holds it most closely.
inline QString BibliotecaDe(const Grafo& g, const QString& archivo) {
  QString mejor;
  for (const Objetivo& o : g)
    if (o.DelPrograma() && o.fuentes.contains(archivo)) return o.nombre;
  for (const Objetivo& o : g)
    if (o.DelPrograma() && archivo.startsWith(o.carpeta + QLatin1Char('/')) &&
        (mejor.isEmpty() || o.carpeta.size() > g[mejor].carpeta.size()))
      mejor = o.nombre;
  return mejor;
}

// The files the program is built from: the executable's and those of every library
// it links, headers included.
inline QStringList FuentesDelPrograma(const Grafo& g, const QString& programa) {
  QStringList fuentes = g.value(programa).fuentes;
  for (const QString& d : Cierre(g, programa))
    if (g.contains(d)) fuentes << g[d].fuentes;
  fuentes.removeDuplicates();
  fuentes.sort();
  return fuentes;
}

// Configures the project at `fuente` into `construccion` with the compiler and the
// generator of this build, and reads its graph; the output of CMake on failure.
inline Grafo Configurar(const QString& fuente, const QString& construccion, QString* salida = nullptr) {
  QProcess cmake;
  cmake.setProcessChannelMode(QProcess::MergedChannels);
  cmake.start(QStringLiteral(VELMAR_CMAKE),
              {QStringLiteral("-S"), fuente, QStringLiteral("-B"), construccion, QStringLiteral("-G"),
               QStringLiteral(VELMAR_GENERADOR), QStringLiteral("-DCMAKE_MAKE_PROGRAM=" VELMAR_MAKE),
               QStringLiteral("-DCMAKE_CXX_COMPILER=" VELMAR_CXX), QStringLiteral("-DCMAKE_CXX_COMPILER_WORKS=ON"),
               QStringLiteral("-DCMAKE_CXX_ABI_COMPILED=ON")});
  cmake.waitForFinished(-1);
  if (salida) *salida = QString::fromUtf8(cmake.readAll());
  return Leer(construccion + QStringLiteral("/velmar_grafo.txt"));
}

}  // namespace grafo
