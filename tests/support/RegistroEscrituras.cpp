#include "support/RegistroEscrituras.h"

#include "data/RegistroRuta.h"
#include "platform/ado/SqlText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#if __has_include(<backtrace.h>) && defined(VELMAR_BACKTRACE)
#include <backtrace.h>
#define VELMAR_CON_MARCOS 1
#else
#define VELMAR_CON_MARCOS 0
#endif

namespace {

QString SourceDir() { return QDir::cleanPath(QStringLiteral(VELMAR_SOURCE_DIR)); }

// A compiled file's path as the source tree names it ("src/data/DB_Dll.cpp"), or empty
// for a file outside the tree's src/, tests/ and schema/. An object a compiler cache
// gave back may name the tree it was first built in: the part from src/, tests/ or
// schema/ on that this tree holds is the file.
QString RutaEnElArbol(const QString& archivo) {
  static QHash<QString, QString> vistas;
  if (const auto it = vistas.constFind(archivo); it != vistas.constEnd()) return it.value();
  const QString ruta = QDir::cleanPath(archivo);
  QString hallada;
  for (qsizetype i = ruta.indexOf(QLatin1Char('/')); i >= 0 && hallada.isEmpty(); i = ruta.indexOf(QLatin1Char('/'), i + 1)) {
    const QString resto = ruta.mid(i + 1);
    if ((resto.startsWith(QLatin1String("src/")) || resto.startsWith(QLatin1String("tests/")) ||
         resto.startsWith(QLatin1String("schema/"))) &&
        QFileInfo::exists(SourceDir() + QLatin1Char('/') + resto))
      hallada = resto;
  }
  vistas.insert(archivo, hallada);
  return hallada;
}

// "(anonymous namespace)::A::f(int)::{lambda()#1}::operator()() const" is "A::f".
QString FuncionLegible(const char* nombre) {
  if (!nombre) return {};
  QString f = QString::fromLatin1(nombre);
  if (f.startsWith(QLatin1String("_Z"))) {
    int estado = 0;
    char* d = abi::__cxa_demangle(nombre, nullptr, nullptr, &estado);
    if (estado == 0 && d) f = QString::fromLatin1(d);
    std::free(d);
  }
  f.remove(QStringLiteral("(anonymous namespace)::"));
  const qsizetype parentesis = f.indexOf(QLatin1Char('('));
  if (parentesis > 0) f.truncate(parentesis);
  if (const qsizetype espacio = f.lastIndexOf(QLatin1Char(' ')); espacio >= 0) f = f.mid(espacio + 1);
  return f;
}

// One thing recorded, with the stack it was sent from.
struct Visto {
  EscrituraRegistrada::Tipo tipo;
  QString que, forma, sentencia;
  std::vector<void*> pila;
};

class Registro {
 public:
  explicit Registro(QString carpeta) : carpeta_(std::move(carpeta)) {}

  void Sentencia(const QString& sentencia) {
    const QStringList tablas = RegistroRuta::TablasQueEscribe(sentencia);
    QStringList pegados;
    for (const QString& v : ValoresDeSentencia(sentencia))
      if (!FuentesEscriben(v)) pegados << v;
    if (tablas.isEmpty() && pegados.isEmpty()) return;
    const std::vector<void*> pila = Pila();
    for (const QString& t : tablas) Anotar({EscrituraRegistrada::Tabla, t, QStringLiteral("sentencia"), sentencia, pila});
    for (const QString& v : pegados) Anotar({EscrituraRegistrada::Pegado, v, QStringLiteral("sentencia"), sentencia, pila});
  }

  void Recordset(const QString& tabla) {
    Anotar({EscrituraRegistrada::Tabla, NombreDeTabla(tabla), QStringLiteral("recordset"), QString(), Pila()});
  }

  // Writes what was seen to the process's own file; one line a thing, its frames
  // after it as "archivo|funcion". A process that saw nothing still leaves its file,
  // its first line alone: the check tells a run of cases that write nothing from a
  // recorder that never ran.
  void Escribir() {
    const std::lock_guard<std::mutex> cerrojo(mutex_);
    QDir().mkpath(carpeta_);
    QFile f(QStringLiteral("%1/%2-%3.txt")
                .arg(carpeta_, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
                .arg(QCoreApplication::applicationPid()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&f);
    // Naming the frames costs the process a reading of its debugging information.
    if (vistos_.empty()) {
      out << "nada\n";
      return;
    }
    out << (NombraSusMarcos() ? "marcos\n" : "sin marcos\n");
    for (const Visto& v : vistos_) {
      QStringList campos{v.tipo == EscrituraRegistrada::Tabla ? QStringLiteral("tabla") : QStringLiteral("pegado"), v.que,
                         v.forma, QString(v.sentencia).replace(QLatin1Char('\t'), QLatin1Char(' '))
                                      .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                      .replace(QLatin1Char('\r'), QLatin1Char(' '))};
      for (void* pc : v.pila)
        for (const MarcoEscritura& m : Marcos(pc)) campos << m.archivo + QLatin1Char('|') + m.funcion;
      out << campos.join(QLatin1Char('\t')) << '\n';
    }
    vistos_.clear();
  }

 private:
  // Whether this build names the frames of a stack: the recorder's own, at least. A
  // build without line tables gives every address back without its file.
  bool NombraSusMarcos() {
    for (void* pc : Pila())
      for (const MarcoEscritura& m : Marcos(pc))
        if (m.archivo == QLatin1String("tests/support/RegistroEscrituras.cpp")) return true;
    return false;
  }

  static std::vector<void*> Pila() {
    void* direcciones[96];
    const int n = backtrace(direcciones, 96);
    return std::vector<void*>(direcciones, direcciones + n);
  }

  void Anotar(Visto v) {
    const std::lock_guard<std::mutex> cerrojo(mutex_);
    QString clave = QString::number(v.tipo) + v.que + v.forma;
    for (void* pc : v.pila) clave += QString::number(reinterpret_cast<quintptr>(pc), 16) + QLatin1Char(',');
    if (claves_.contains(clave)) return;
    claves_.insert(clave);
    vistos_.push_back(std::move(v));
  }

  // The frames of the source tree at one return address, inlined ones included.
  QList<MarcoEscritura> Marcos(void* pc) {
    const auto it = marcos_.constFind(pc);
    if (it != marcos_.constEnd()) return it.value();
    QList<MarcoEscritura> marcos;
#if VELMAR_CON_MARCOS
    static backtrace_state* estado = backtrace_create_state(nullptr, 0, nullptr, nullptr);
    if (estado) {
      // A return address is the instruction after the call: one back is the call.
      backtrace_pcinfo(
          estado, reinterpret_cast<uintptr_t>(pc) - 1,
          [](void* datos, uintptr_t, const char* archivo, int, const char* funcion) {
            auto* lista = static_cast<QList<MarcoEscritura>*>(datos);
            if (!archivo) return 0;
            const QString ruta = RutaEnElArbol(QString::fromLocal8Bit(archivo));
            if (!ruta.isEmpty()) lista->append({ruta, FuncionLegible(funcion)});
            return 0;
          },
          [](void*, const char*, int) {}, &marcos);
    }
#endif
    marcos_.insert(pc, marcos);
    return marcos;
  }

  QString carpeta_;
  std::mutex mutex_;
  std::vector<Visto> vistos_;
  QSet<QString> claves_;
  QHash<void*, QList<MarcoEscritura>> marcos_;
};

Registro* gRegistro = nullptr;

// The route's hook that hands what it sees to `registro`.
void Enganchar(Registro* registro) {
  if (!registro) {
    RegistroRuta::Instalar({});
    return;
  }
  RegistroRuta::Instalar({[registro](const QString& s) { registro->Sentencia(s); },
                          [registro](const QString& t, const char*) { registro->Recordset(t); }});
}

class EscribirAlTerminar : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    if (gRegistro) gRegistro->Escribir();
  }
};

}  // namespace

void InstalarRegistroEscrituras() {
  const QString carpeta = qEnvironmentVariable("VELMAR_REGISTRO_ESCRITURAS");
  if (carpeta.isEmpty() || gRegistro) return;
  gRegistro = new Registro(carpeta);
  Enganchar(gRegistro);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EscribirAlTerminar);
}

QList<EscrituraRegistrada> RegistrarDurante(const std::function<void()>& accion) {
  const QTemporaryDir carpeta;
  {
    Registro registro(carpeta.path());
    Enganchar(&registro);
    accion();
    Enganchar(gRegistro);
    registro.Escribir();
  }
  return LeerRegistroEscrituras(carpeta.path());
}

namespace {

// The planted cases' writer: out of line, and with work after its call, so that its
// frame stands on the stack as a program's function's does.
[[gnu::noinline]] void EscritorPlantado(const QString& sentencia) {
  RegistroRuta::Sentencia(sentencia);
  asm volatile("" ::: "memory");
}

}  // namespace

QList<EscrituraRegistrada> EscrituraPlantada(const QString& sentencia, const QString& archivo) {
  QList<EscrituraRegistrada> registro = RegistrarDurante([&] { EscritorPlantado(sentencia); });
  bool nombrado = false;
  for (EscrituraRegistrada& e : registro)
    for (MarcoEscritura& m : e.marcos)
      if (m.archivo == QLatin1String("tests/support/RegistroEscrituras.cpp") && m.funcion == QLatin1String("EscritorPlantado")) {
        m.archivo = archivo;
        nombrado = true;
      }
  if (!nombrado)
    ADD_FAILURE() << "this build cannot name the functions of a stack (no line tables, or no libbacktrace): "
                     "the checks of what the run wrote would pass having checked nothing";
  return registro;
}

namespace {

// The program's services that run the statement their caller hands them, as it was
// handed: the caller wrote it, and is the writer.
struct Servicio {
  const char* archivo;
  const char* funcion;
  const char* motivo;
};
const Servicio kServiciosDeSentencias[] = {
    {"src/velmar/definition/KtVelmRp.cpp", "KtVelmRp::EjecutarSQL",
     "the suite's service that runs its caller's statement in the caller's transaction"},
};

// By its file and its last name: an optimised build names an inlined member by its own
// name alone.
bool EsServicio(const MarcoEscritura& m) {
  for (const Servicio& s : kServiciosDeSentencias)
    if (m.archivo == QLatin1String(s.archivo) &&
        m.funcion.section(QStringLiteral("::"), -1) == QString::fromLatin1(s.funcion).section(QStringLiteral("::"), -1))
      return true;
  return false;
}

}  // namespace

const MarcoEscritura* EscrituraRegistrada::Escritor() const {
  auto lambda = [](const MarcoEscritura& m) { return m.funcion.isEmpty() || m.funcion.startsWith(QLatin1String("operator")); };
  for (qsizetype i = 0; i < marcos.size(); ++i) {
    const MarcoEscritura& m = marcos[i];
    // The recorder's own frames, the data layer's and the engine's stand below the writer.
    if (m.archivo == QLatin1String("tests/support/RegistroEscrituras.cpp") || m.archivo.startsWith(QLatin1String("src/data/")) ||
        m.archivo.startsWith(QLatin1String("src/platform/")))
      continue;
    if (!m.archivo.startsWith(QLatin1String("src/"))) return nullptr;
    // A lambda stands for the function of its file that runs it.
    qsizetype k = i;
    if (lambda(m))
      for (qsizetype j = i + 1; j < marcos.size() && k == i; ++j)
        if (marcos[j].archivo == m.archivo && !lambda(marcos[j])) k = j;
    if (!EsServicio(marcos[k])) return &marcos[k];
    i = k;
  }
  return nullptr;
}

QList<EscrituraRegistrada> LeerRegistroEscrituras(const QString& carpeta, bool* conMarcos) {
  QList<EscrituraRegistrada> registro;
  bool marcos = true;
  QDirIterator it(carpeta, {QStringLiteral("*.txt")}, QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lineas.isEmpty() && lineas.first() != QLatin1String("marcos") && lineas.first() != QLatin1String("nada"))
      marcos = false;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
      const QStringList c = lineas[i].split(QLatin1Char('\t'));
      if (c.size() < 4) continue;
      EscrituraRegistrada e;
      e.tipo = c[0] == QLatin1String("tabla") ? EscrituraRegistrada::Tabla : EscrituraRegistrada::Pegado;
      e.que = c[1];
      e.forma = c[2];
      e.sentencia = c[3];
      for (qsizetype k = 4; k < c.size(); ++k) e.marcos.append({c[k].section(QLatin1Char('|'), 0, 0), c[k].section(QLatin1Char('|'), 1)});
      // Every stack holds the recorder's own frames: one without a frame was not named.
      if (e.marcos.isEmpty()) marcos = false;
      registro.append(e);
    }
  }
  if (conMarcos) *conMarcos = marcos;
  return registro;
}

std::optional<QList<EscrituraRegistrada>> RegistroParaComprobar(QString& motivo) {
  const QString carpeta = qEnvironmentVariable("VELMAR_COMPROBAR_ESCRITURAS");
  if (carpeta.isEmpty()) {
    motivo = QStringLiteral("checked once every case has run, by registro_escrituras_comprobado");
    return std::nullopt;
  }
  bool conMarcos = true;
  QList<EscrituraRegistrada> registro = LeerRegistroEscrituras(carpeta, &conMarcos);
  if (registro.isEmpty()) {
    // Every process the recorder ran in leaves its file, written or not.
    const qsizetype procesos = QDir(carpeta).entryList({QStringLiteral("*.txt")}, QDir::Files).size();
    if (procesos == 0) {
      motivo = QStringLiteral("no test program of this run left its record in %1: the recorder was not installed "
                              "(InstalarRegistroEscrituras in the test main, VELMAR_REGISTRO_ESCRITURAS given by CTest), "
                              "or the run holds no case besides this check")
                   .arg(carpeta);
      ADD_FAILURE() << motivo.toStdString();
      return std::nullopt;
    }
    // The recorder ran and saw no write: the run was narrowed (ctest -R) to cases that
    // write nothing, and there is nothing to hold against the lists.
    motivo = QStringLiteral("the run was narrowed to cases that write nothing (%1 test processes recorded, none wrote "
                            "a table): nothing to check")
                 .arg(procesos);
    return std::nullopt;
  }
  if (!conMarcos) {
    // Every writer would come back unnamed and every record pass unchecked.
    motivo = QStringLiteral("this build cannot name the functions of a stack (no line tables, or no libbacktrace): "
                            "what the run wrote cannot be checked");
    ADD_FAILURE() << motivo.toStdString();
    return std::nullopt;
  }
  return registro;
}

QString NombreDeTabla(const QString& nombre) {
  QString n = nombre.trimmed();
  // The last part of an owner's name: dbo.T, [dbo].[T-1].
  const qsizetype corte = n.endsWith(QLatin1Char(']')) ? n.lastIndexOf(QLatin1Char('[')) : n.lastIndexOf(QLatin1Char('.')) + 1;
  if (corte > 0) n = n.mid(corte);
  if (n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char('"'))) n = n.mid(1);
  if (n.endsWith(QLatin1Char(']')) || n.endsWith(QLatin1Char('"'))) n.chop(1);
  if (n.startsWith(QLatin1String("@Admin_"), Qt::CaseInsensitive)) n = n.mid(7);
  return n.toUpper();
}

QStringList ValoresDeSentencia(const QString& sentencia) {
  QStringList valores;
  using SqlText::Token;
  for (const Token& t : SqlText::Tokenize(sentencia)) {
    if (t.kind == Token::String) {
      QString v = t.text;
      if (v.startsWith(QLatin1Char('N'), Qt::CaseInsensitive)) v = v.mid(1);
      valores << v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    } else if (t.kind == Token::Number) {
      valores << t.text;
    }
  }
  return valores;
}

bool FuentesEscriben(const QString& valor) {
  if (valor.isEmpty()) return true;
  static const QString fuentes = [] {
    QString todo;
    QDirIterator it(SourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) todo += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
    }
    return todo;
  }();
  // Every number the sources write as a whole word, asked without reading them again.
  static const QSet<QString> numeros = [] {
    QSet<QString> n;
    auto letra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); };
    for (qsizetype i = 0; i < fuentes.size();) {
      if (!letra(fuentes.at(i))) {
        ++i;
        continue;
      }
      qsizetype j = i;
      while (j < fuentes.size() && letra(fuentes.at(j))) ++j;
      if (fuentes.at(i).isDigit()) n.insert(fuentes.mid(i, j - i));
      i = j;
    }
    return n;
  }();
  if (valor.front().isDigit()) return numeros.contains(valor);
  static QHash<QString, bool> vistos;
  const auto it = vistos.constFind(valor);
  if (it != vistos.constEnd()) return it.value();
  const bool escrito = fuentes.contains(valor);
  vistos.insert(valor, escrito);
  return escrito;
}
