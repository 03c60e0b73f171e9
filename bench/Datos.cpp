// velmar_bench_datos [lineas] [consultas]
//
// What the data layer adds to what the database costs, on one generated company
// file (a journal of the given number of lines, 1 000 000 unless told):
//  - a simple keyed SELECT of the chart of accounts through the program's
//    connection (gDB().AbrirRecordset, the text built with the key as the program
//    builds it), as the administrator and as a user who reads through the
//    confidentiality synonyms, against the same statements run through SQLite's C
//    API on the same handle; and the same SELECT with the key bound, through an
//    ado::Recordset and through a statement prepared once in the C API;
//  - the peak memory of walking the whole journal with a forward-only, read-only
//    recordset, against the same walk through the C API.
// Each figure is printed beside its limit.
#include "EmpresaBench.h"
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <exception>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

using medicion::Informar;
using medicion::Salida;

namespace {

// The journal walked in journal order, through its index: no sort holds the rows.
const QString kDiario = QStringLiteral(
    "SELECT * FROM MV_ASIENTOS ORDER BY PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO]");

sqlite3* Manejador() {
  return *static_cast<sqlite3* const*>(gDB().gCnn.Database().driver()->handle().constData());
}

// A field of /proc/self/status, in megabytes.
double EstadoMb(const char* campo) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith(campo)) return linea.mid(static_cast<int>(qstrlen(campo))).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// Starts the peak resident size afresh (Linux: writing 5 to clear_refs).
void ReiniciarPico() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Runs `una` n times; statements per second.
double PorSegundo(int n, const std::function<void(int)>& una) {
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 0; i < n; ++i) una(i);
  return n * 1e9 / std::max<qint64>(1, reloj.nsecsElapsed());
}

void Fila(const QString& que, double propio, double api, double limite) {
  const double veces = api / propio;
  Salida() << que.leftJustified(52, QLatin1Char('.')) << QString::number(propio, 'f', 0).rightJustified(9)
           << " /s   C API " << QString::number(api, 'f', 0).rightJustified(9) << " /s   "
           << QString::number(veces, 'f', 2) << "x (limit " << QString::number(limite, 'f', 1) << "x) "
           << (veces <= limite ? "ok" : "OVER") << Qt::endl;
}

// The C API running each text as the program sends it: compiled, stepped, dropped.
double ApiPorTexto(const QStringList& textos, int n) {
  sqlite3* h = Manejador();
  long largo = 0;
  return PorSegundo(n, [&](int i) {
    const QByteArray sql = textos[i % textos.size()].toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(h));
    while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
    sqlite3_finalize(st);
  });
}

// The C API with each text compiled once and kept, as the engine keeps them.
double ApiPorTextoGuardado(const QStringList& textos, int n) {
  sqlite3* h = Manejador();
  std::vector<sqlite3_stmt*> guardados;
  for (const QString& t : textos) {
    const QByteArray sql = t.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(h));
    guardados.push_back(st);
  }
  long largo = 0;
  const double r = PorSegundo(n, [&](int i) {
    sqlite3_stmt* st = guardados[i % guardados.size()];
    while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
    sqlite3_reset(st);
  });
  for (sqlite3_stmt* st : guardados) sqlite3_finalize(st);
  return r;
}

double ProgramaPorTexto(const QStringList& textos, int n) {
  ado::Recordset rs;
  long largo = 0;
  const double r = PorSegundo(n, [&](int i) {
    QString sql = textos[i % textos.size()];
    gDB().AbrirRecordset(sql, rs);
    if (!rs.Eof()) largo += rs.Fields()[1].Value().ToString().size();
  });
  gDB().CierraRecordset(rs);
  if (largo == 0) throw std::runtime_error("the keyed SELECT read nothing");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int lineas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
  const int consultas = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50000;
  medicion::CuadrosContados mensajes;
  try {
    QTemporaryDir carpeta;
    QElapsedTimer reloj;
    reloj.start();
    const int escritas = medicion::AbrirEmpresaConDiario(carpeta, QStringLiteral("datos.db"), lineas, 2025, 777u);
    Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);

    // --- Keyed SELECT --------------------------------------------------------------
    {
      // A chart of 2 000 accounts (the journal generator writes none).
      std::vector<QList<Variant>> cuentas;
      for (int i = 0; i < 2000; ++i)
        cuentas.push_back({Variant(QStringLiteral("1.%1").arg(i, 6, 10, QLatin1Char('0'))),
                           Variant(QStringLiteral("Cuenta de prueba %1").arg(i))});
      gDB().gCnn.ExecuteBatch(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES (?, ?)"), cuentas);
    }
    QStringList codigos;
    {
      ado::Recordset rs;
      rs.Open(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"), &gDB().gCnn);
      for (; !rs.Eof(); rs.MoveNext()) codigos << rs.Fields()[0].Value().ToString();
    }
    if (codigos.isEmpty()) throw std::runtime_error("no accounts");
    // The program builds the key into the text; a few texts repeat, as a screen
    // that reads the same accounts again does.
    codigos = codigos.mid(0, 32);
    auto textos = [&](const char* tabla) {
      QStringList t;
      for (const QString& c : codigos)
        t << QStringLiteral("SELECT CODIGO, DESCRIPCION FROM %1 WHERE CODIGO = '%2'").arg(QLatin1String(tabla), c);
      return t;
    };
    Salida() << "keyed SELECT, " << consultas << " statements over " << codigos.size() << " accounts" << Qt::endl;

    // Against the C API compiling each text once and keeping it (the limit), and
    // compiling it at every run (for reference).
    gDB().gEsAdmin = true;
    const double admin = ProgramaPorTexto(textos("MA_CUENTAS"), consultas);
    Fila(QStringLiteral("gDB() as the administrator"), admin, ApiPorTextoGuardado(textos("MA_CUENTAS"), consultas), 2.0);
    Fila(QStringLiteral("  (C API compiling every text)"), admin, ApiPorTexto(textos("MA_CUENTAS"), consultas), 2.0);

    gDB().gEsAdmin = false;
    // As the program's start-up installs them.
    DB_Dll::Confidencialidad = [] { return true; };
    DB_Dll::NombrePrograma = [] { return QStringLiteral("VELMAR"); };
    const double usuario = ProgramaPorTexto(textos("MA_CUENTAS"), consultas);
    Fila(QStringLiteral("gDB() as a user (confidentiality synonyms)"), usuario,
         ApiPorTextoGuardado(textos("SS_MA_CUENTAS"), consultas), 2.0);
    Fila(QStringLiteral("  (C API compiling every text)"), usuario, ApiPorTexto(textos("SS_MA_CUENTAS"), consultas), 2.0);
    gDB().gEsAdmin = true;

    {
      const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
      ado::Recordset rs;
      long largo = 0;
      const double propio = PorSegundo(consultas, [&](int i) {
        rs.Open(sql, &gDB().gCnn, {Variant(codigos[i % codigos.size()])});
        if (!rs.Eof()) largo += rs.Fields()[1].Value().ToString().size();
        rs.Close();
      });
      sqlite3* h = Manejador();
      const QByteArray texto = sql.toUtf8();
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(h, texto.constData(), static_cast<int>(texto.size()), &st, nullptr);
      QList<QByteArray> claves;
      for (const QString& c : codigos) claves << c.toUtf8();
      const double api = PorSegundo(consultas, [&](int i) {
        const QByteArray& c = claves[i % claves.size()];
        sqlite3_bind_text(st, 1, c.constData(), static_cast<int>(c.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
        sqlite3_reset(st);
      });
      sqlite3_finalize(st);
      Fila(QStringLiteral("ado::Recordset, key bound (prepared once in C)"), propio, api, 2.0);
    }

    // --- Forward-only walk of the journal ------------------------------------------------
    {
      const double antes = EstadoMb("VmRSS:");
      ReiniciarPico();
      reloj.restart();
      ado::Recordset rs;
      rs.Open(kDiario, &gDB().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      ado::Fields campos = rs.Fields();
      const ado::Field cuenta = campos["CUENTA"];
      const ado::Field importe = campos["IMPORTE"];
      long filas = 0;
      double suma = 0;
      for (; !rs.Eof(); rs.MoveNext(), ++filas) {
        suma += importe.Value().ToDouble();
        if (cuenta.Value().ToString().isEmpty()) ++filas;
      }
      rs.Close();
      const qint64 ms = reloj.elapsed();
      const double pico = EstadoMb("VmHWM:");
      Informar(QStringLiteral("Recorrer el diario (solo adelante)"), ms, filas);
      Salida() << "forward-only walk peak resident: " << QString::number(pico, 'f', 1) << " MB (" << QString::number(pico - antes, 'f', 1)
               << " MB over the " << QString::number(antes, 'f', 1) << " MB before; limit 50 MB over) "
               << (pico - antes <= 50 ? "ok" : "OVER") << Qt::endl;
      if (filas != escritas || suma == 0) throw std::runtime_error("the walk missed lines");
    }
    {
      const double antes = EstadoMb("VmRSS:");
      ReiniciarPico();
      reloj.restart();
      sqlite3* h = Manejador();
      const QByteArray sql = gDB().gCnn.GetEngine().Translate(kDiario).toUtf8();
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
      long filas = 0;
      double suma = 0;
      const int cols = sqlite3_column_count(st);
      for (; sqlite3_step(st) == SQLITE_ROW; ++filas)
        for (int c = 0; c < cols; ++c) suma += sqlite3_column_bytes(st, c);
      sqlite3_finalize(st);
      const qint64 ms = reloj.elapsed();
      const double pico = EstadoMb("VmHWM:");
      Informar(QStringLiteral("Recorrer el diario (C API)"), ms, filas);
      Salida() << "C API walk peak resident: " << QString::number(pico, 'f', 1) << " MB (" << QString::number(pico - antes, 'f', 1)
               << " MB over the " << QString::number(antes, 'f', 1) << " MB before)" << Qt::endl;
    }
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
