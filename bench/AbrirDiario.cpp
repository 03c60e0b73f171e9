// velmar_bench_abrir_diario [lineas] [vueltas]
//
// How long the embedded engine takes to open a SELECT of the whole journal through
// ado::Recordset (asked its RecordCount, even the read-only one reads every row)
// and to walk it reading the columns the balance rebuild reads, on a journal of the
// given number of lines (100 000 unless told). Each measure is taken the given number of times (3 unless told).
#include "Medicion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Currency.h"
#include "schema/EsquemaEmbebido.h"
#include "schema/GeneradorDiario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
  const int vueltas = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;
  try {
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
    const QString archivo = carpeta.filePath(QStringLiteral("diario.db"));
    QElapsedTimer reloj;

    reloj.start();
    EsquemaEmbebido::CrearArchivo(archivo, false);
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + archivo);
    const int escritas = GeneradorDiario::Generar(cn, lineas, 2025, 777u);
    Informar(QStringLiteral("Diario generado"), reloj.elapsed(), escritas);

    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS ORDER BY PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA");
    Currency debe;
    long largo = 0;
    for (int v = 1; v <= vueltas; ++v) {
      ado::Recordset rs;
      reloj.restart();
      rs.Open(sql, &cn);
      Informar(QStringLiteral("Abrir, solo lectura (vuelta %1)").arg(v), reloj.elapsed(), rs.RecordCount());
      reloj.restart();
      const long filas = Recorrer(rs, debe, largo);
      Informar(QStringLiteral("Recorrer leyendo 5 campos (vuelta %1)").arg(v), reloj.elapsed(), filas);
      rs.Close();
    }
    for (int v = 1; v <= vueltas; ++v) {
      ado::Recordset rs;
      reloj.restart();
      rs.Open(sql, &cn, ado::adOpenDynamic, ado::adLockOptimistic);
      Informar(QStringLiteral("Abrir, editable (vuelta %1)").arg(v), reloj.elapsed(), rs.RecordCount());
      rs.Close();
    }
    Salida() << "Debe total: " << debe.ToString() << Qt::endl;
    cn.Close();
  } catch (const std::exception& e) {
    Salida() << "Error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
