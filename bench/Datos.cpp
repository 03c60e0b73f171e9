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
// Each side runs three times by turns; the medians of CPU and wall time, the peak
// memory and "ratio: X" are printed beside the limit.
#include "ApiC.h"
#include "EmpresaBench.h"
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"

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

using medicion::Manejador;

// Runs `una` n times.
std::function<void()> Veces(int n, const std::function<void(int)>& una) {
  return [n, una] {
    for (int i = 0; i < n; ++i) una(i);
  };
}

// The C API running each text as the program sends it: compiled, stepped, dropped.
std::function<void()> ApiPorTexto(const QStringList& textos, int n) {
  return Veces(n, [textos](int i) {
    sqlite3* h = Manejador();
    const QByteArray sql = textos[i % textos.size()].toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(h));
    long largo = 0;
    while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
    sqlite3_finalize(st);
    if (largo < 0) throw std::runtime_error("imposible");
  });
}

// The C API with each text compiled once and kept, as the engine keeps them.
struct ApiGuardada {
  std::vector<sqlite3_stmt*> guardados;
  explicit ApiGuardada(const QStringList& textos) {
    sqlite3* h = Manejador();
    for (const QString& t : textos) {
      const QByteArray sql = t.toUtf8();
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
      guardados.push_back(st);
    }
  }
  ~ApiGuardada() {
    for (sqlite3_stmt* st : guardados) sqlite3_finalize(st);
  }
  ApiGuardada(const ApiGuardada&) = delete;
  ApiGuardada& operator=(const ApiGuardada&) = delete;
  std::function<void()> Correr(int n) {
    return Veces(n, [this](int i) {
      sqlite3_stmt* st = guardados[i % guardados.size()];
      long largo = 0;
      while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
      sqlite3_reset(st);
      if (largo < 0) throw std::runtime_error("imposible");
    });
  }
};

std::function<void()> ProgramaPorTexto(const QStringList& textos, int n) {
  return [textos, n] {
    ado::Recordset rs;
    long largo = 0;
    for (int i = 0; i < n; ++i) {
      QString sql = textos[i % textos.size()];
      gDB().AbrirRecordset(sql, rs);
      if (!rs.Eof()) largo += rs.Fields()[1].Value().ToString().size();
    }
    gDB().CierraRecordset(rs);
    if (largo == 0) throw std::runtime_error("la SELECT por clave no leyó nada");
  };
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
    if (codigos.isEmpty()) throw std::runtime_error("no hay cuentas");
    // The program builds the key into the text; a few texts repeat, as a screen
    // that reads the same accounts again does.
    codigos = codigos.mid(0, 32);
    auto textos = [&](const char* tabla) {
      QStringList t;
      for (const QString& c : codigos)
        t << QStringLiteral("SELECT CODIGO, DESCRIPCION FROM %1 WHERE CODIGO = '%2'").arg(QLatin1String(tabla), c);
      return t;
    };
    Salida() << "SELECT por clave, " << consultas << " sentencias sobre " << codigos.size() << " cuentas" << Qt::endl;

    // Against the C API compiling each text once and keeping it (the limit), and
    // compiling it at every run (for reference).
    const QString porTexto = QStringLiteral("%1 SELECT por clave, la clave escrita en el texto").arg(consultas);
    gDB().gEsAdmin = true;
    {
      ApiGuardada api(textos("MA_CUENTAS"));
      medicion::Comparar(QStringLiteral("gDB().AbrirRecordset como administrador: ") + porTexto,
                         ProgramaPorTexto(textos("MA_CUENTAS"), consultas),
                         QStringLiteral("los mismos textos en la API C, compilados una vez y guardados"), api.Correr(consultas), 2.0);
    }
    medicion::Comparar(QStringLiteral("(referencia) gDB().AbrirRecordset como administrador: ") + porTexto,
                       ProgramaPorTexto(textos("MA_CUENTAS"), consultas),
                       QStringLiteral("los mismos textos en la API C, compilados en cada corrida"),
                       ApiPorTexto(textos("MA_CUENTAS"), consultas));

    gDB().gEsAdmin = false;
    // As the program's start-up installs them.
    DB_Dll::Confidencialidad = [] { return true; };
    DB_Dll::NombrePrograma = [] { return QStringLiteral("VELMAR"); };
    {
      ApiGuardada api(textos("SS_MA_CUENTAS"));
      medicion::Comparar(QStringLiteral("gDB().AbrirRecordset como usuario (sinónimos de confidencialidad): ") + porTexto,
                         ProgramaPorTexto(textos("MA_CUENTAS"), consultas),
                         QStringLiteral("los textos sobre SS_MA_CUENTAS en la API C, compilados una vez y guardados"),
                         api.Correr(consultas), 2.0);
    }
    medicion::Comparar(QStringLiteral("(referencia) gDB().AbrirRecordset como usuario: ") + porTexto,
                       ProgramaPorTexto(textos("MA_CUENTAS"), consultas),
                       QStringLiteral("los textos sobre SS_MA_CUENTAS en la API C, compilados en cada corrida"),
                       ApiPorTexto(textos("SS_MA_CUENTAS"), consultas));
    gDB().gEsAdmin = true;

    {
      const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
      long largo = 0;
      const auto propio = Veces(consultas, [&](int i) {
        ado::Recordset rs;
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
      const auto api = Veces(consultas, [&](int i) {
        const QByteArray& c = claves[i % claves.size()];
        sqlite3_bind_text(st, 1, c.constData(), static_cast<int>(c.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) largo += sqlite3_column_bytes(st, 1);
        sqlite3_reset(st);
      });
      medicion::Comparar(QStringLiteral("ado::Recordset, %1 SELECT con la clave ligada").arg(consultas), propio,
                         QStringLiteral("la misma SELECT preparada una vez en la API C, la clave ligada"), api, 2.0);
      sqlite3_finalize(st);
    }

    // --- Forward-only walk of the journal ------------------------------------------------
    {
      long filas = 0;
      const medicion::Comparacion c = medicion::Comparar(
          QStringLiteral("Recorrer el diario de %1 líneas (solo adelante, solo lectura)").arg(escritas),
          [&] {
            ado::Recordset rs;
            rs.Open(kDiario, &gDB().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            ado::Fields campos = rs.Fields();
            const ado::Field cuenta = campos["CUENTA"];
            const ado::Field importe = campos["IMPORTE"];
            double suma = 0;
            filas = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++filas) {
              suma += importe.Value().ToDouble();
              if (cuenta.Value().ToString().isEmpty()) ++filas;
            }
            rs.Close();
            if (filas != escritas || suma == 0) throw std::runtime_error("the walk missed lines");
          },
          QStringLiteral("la misma SELECT en la API C, cada fila y columna leída"), [&] { medicion::CorrerC(kDiario); });
      gDB().gCnn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
      medicion::InformarMemoriaContraArchivo(QStringLiteral("recorrer el diario"), c.programa.picoMb,
                                             medicion::TamanoMb(medicion::ArchivoDe()));
      Salida() << "    memoria pico del recorrido: " << QString::number(c.programa.picoMb, 'f', 1)
               << " MiB sobre lo que había (límite 50 MiB) " << (c.programa.picoMb <= 50 ? "cumple" : "NO CUMPLE")
               << Qt::endl;
    }
    ResetGlobalDB();
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
