// velmar_bench_abrir_diario [lineas] [vueltas]
//
// How long the embedded engine takes to open a SELECT of the whole journal through
// ado::Recordset (asked its RecordCount, even the read-only one reads every row)
// and to walk it reading the columns the balance rebuild reads, on a journal of the
// given number of lines (100 000 unless told), against the same SELECT stepped
// through SQLite's C API: each side the given number of times (3 at least), by turns,
// with the medians of CPU and wall time, "ratio: X" and the peak memory of the run
// against the file's size on disk (target: no more than the file).
#include "ApiC.h"
#include "Medicion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Currency.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <exception>
#include <stdexcept>

using medicion::Informar;
using medicion::Salida;

namespace {

// Walks the recordset to its end reading what the balance rebuild reads of each
// line; returns the rows seen. The sums keep the reads from being optimised away.
long Recorrer(ado::Recordset& rs, Currency& debe, long& largoCuentas) {
  ado::Fields campos = rs.Fields();
  const ado::Field cuenta = campos["CUENTA"];
  const ado::Field importe = campos["IMPORTE"];
  const ado::Field debeHaber = campos["DEBE-HABER"];
  const ado::Field fecha = campos["FECHA"];
  const ado::Field numero = campos["NUMERO ASIENTO"];
  long filas = 0;
  while (!rs.Eof()) {
    largoCuentas += cuenta.Value().ToString().trimmed().size();
    if (debeHaber.Value().ToString() == QLatin1String("D")) debe += importe.Value().ToCurrency();
    if (fecha.Value().ToDate().date().year() < 1900 || numero.Value().ToLong() < 0) ++largoCuentas;
    rs.MoveNext();
    ++filas;
  }
  return filas;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int lineas = args.size() > 1 ? args[1].toInt() : 100000;
  const int vueltas = args.size() > 2 ? std::max(3, args[2].toInt()) : 3;
  try {
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
    const QString archivo = carpeta.filePath(QStringLiteral("diario.db"));
    QElapsedTimer reloj;

    reloj.start();
    EsquemaEmbebido::CrearArchivo(archivo, false);
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo);
    // No statement deadline: on a busy machine a walk of a million lines may take
    // longer than the program's default allows, and the figure wanted is its time.
    cn.SetCommandTimeout(0);
    const int escritas = GeneradorDiario::Generar(cn, lineas, 2025, 777u);
    Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);
    cn.GetEngine().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
    const double enDisco = static_cast<double>(QFileInfo(archivo).size()) / (1024.0 * 1024.0);
    Salida() << "el archivo del diario ocupa " << QString::number(enDisco, 'f', 1) << " MiB en disco" << Qt::endl;

    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS ORDER BY PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA");
    const QString limite = QStringLiteral("la misma SELECT en la API C de SQLite, mismo archivo, cada fila y columna leída: ") + sql;
    auto base = [&] { medicion::CorrerC(sql, {}, cn); };
    Currency debe;
    long largo = 0;
    struct Caso {
      const char* nombre;
      ado::CursorType cursor;
      ado::LockType bloqueo;
      bool recorrer;
    };
    for (const Caso& caso : {Caso{"estático, solo lectura: abrir y recorrer leyendo 5 campos", ado::adOpenStatic, ado::adLockReadOnly, true},
                             Caso{"por defecto (solo adelante): abrir, RecordCount y recorrer", ado::adOpenForwardOnly, ado::adLockReadOnly, true},
                             Caso{"editable: abrir y RecordCount", ado::adOpenDynamic, ado::adLockOptimistic, false}}) {
      const medicion::Comparacion c = medicion::Comparar(
          QStringLiteral("Diario de %1 líneas en un recordset %2").arg(escritas).arg(QString::fromUtf8(caso.nombre)),
          [&] {
            ado::Recordset rs;
            rs.Open(sql, &cn, caso.cursor, caso.bloqueo);
            if (rs.RecordCount() != escritas) throw std::runtime_error("rows missing");
            if (caso.recorrer && Recorrer(rs, debe, largo) != escritas) throw std::runtime_error("walk missed rows");
            rs.Close();
          },
          limite, base, 0, vueltas);
      medicion::InformarMemoriaContraArchivo(QStringLiteral("recordset %1").arg(QString::fromUtf8(caso.nombre)),
                                             c.programa.picoMb, enDisco);
    }
    Salida() << "Debe total: " << debe.ToString() << Qt::endl;
    cn.Close();
  } catch (const std::exception& e) {
    Salida() << "Error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
