/*
 * Keeps control rows in a temporary file until they are wanted, and turns sums per period into the
 * balances of each definition row. Agregar appends rows in a fixed binary layout and Recorrer
 * reads them back in the same order, in batches; both rely on the count of rows kept, not on the
 * file's size. Apart from that, RecalcularSaldos passes the result of SaldosDeFilas to the store.
 * File failures are thrown as VbError.
 */
#include "velmar/definition/RecalcularSaldos.h"

#include "platform/util/Entorno.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QDataStream>

namespace {

// Every row takes the same room in the file, so a failed write is undone by writing
// again from where the kept rows end.
constexpr qint64 kLargoFila = 8 + 4 + 8 + 8 + 4 * 4 + 3 * 1;

}  // namespace

ControlesPendientes::ControlesPendientes()
    : archivo_(Utilidades::ConBarra(Entorno::CarpetaTemporal()) + QStringLiteral("VELMXXXXXX.TMP")) {
  if (!archivo_.open()) Fallo(VbErr::PathFileAccessError);
}

void ControlesPendientes::Fallo(long numero) const {
  throw VbError(numero, archivo_.errorString() + QStringLiteral(": ") + archivo_.fileName());
}

void ControlesPendientes::Agregar(const std::vector<FilaControl>& filas) {
  if (filas.empty()) return;
  // A row takes 47 bytes, so with 10 rows kept the next starts at byte 470. Seeking also makes it
  // possible to append after Recorrer has moved the position.
  const qint64 desde = static_cast<qint64>(cantidad_) * kLargoFila;
  if (!archivo_.seek(desde)) Fallo(VbErr::DeviceIoError);
  QDataStream salida(&archivo_);
  for (const FilaControl& c : filas) {
    const bool fecha = c.Fecha.isValid();
    // Field order and widths must match the reads in Recorrer and add up to kLargoFila. A time of
    // -1 marks a row without a date, as midnight is stored as 0.
    salida << static_cast<qint64>(fecha ? c.Fecha.date().toJulianDay() : 0)
           << static_cast<qint32>(fecha ? c.Fecha.time().msecsSinceStartOfDay() : -1)
           << static_cast<qint64>(c.Importe.Raw()) << static_cast<qint64>(c.Diferencia.Raw()) << c.Numero << c.Fila
           << c.Cuenta << c.TipoReg << c.Mes << c.Periodo
           << static_cast<quint8>((c.Debe ? 1 : 0) | (c.ConDiferencia ? 2 : 0));
  }
  // The position check catches a layout that no longer fits kLargoFila. The count grows only after
  // all three checks pass.
  if (salida.status() != QDataStream::Ok || !archivo_.flush() ||
      archivo_.pos() != desde + static_cast<qint64>(filas.size()) * kLargoFila)
    Fallo(VbErr::DeviceIoError);
  cantidad_ += filas.size();
}

// With 5000 rows and a `lote` of 2000, `hacer` gets 2000, 2000 and 1000. The vector is reused, so
// `hacer` must copy what it wants to keep.
void ControlesPendientes::Recorrer(std::size_t lote, const std::function<void(const std::vector<FilaControl>&)>& hacer) {
  if (!archivo_.seek(0)) Fallo(VbErr::DeviceIoError);
  QDataStream entrada(&archivo_);
  std::vector<FilaControl> filas;
  filas.reserve(std::min(lote, cantidad_));
  for (std::size_t n = 0; n < cantidad_; ++n) {
    qint64 dia = 0, importe = 0, diferencia = 0;
    qint32 ms = 0;
    quint8 marcas = 0;
    FilaControl c;
    entrada >> dia >> ms >> importe >> diferencia >> c.Numero >> c.Fila >> c.Cuenta >> c.TipoReg >> c.Mes >> c.Periodo >>
        marcas;
    if (entrada.status() != QDataStream::Ok) Fallo(VbErr::InputPastEndOfFile);
    // Kept with the journal's own date and time fields, which is all that is
    // written: a local time would cost a look at the time-zone rules per row.
    if (ms >= 0) c.Fecha = QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
    c.Importe = Currency::FromRaw(importe);
    c.Diferencia = Currency::FromRaw(diferencia);
    c.Debe = (marcas & 1) != 0;
    c.ConDiferencia = (marcas & 2) != 0;
    filas.push_back(c);
    if (filas.size() >= lote) {
      hacer(filas);
      filas.clear();
    }
  }
  // The last batch, when the count is no multiple of `lote`; with no rows `hacer` is never called.
  if (!filas.empty()) hacer(filas);
}

namespace KtVelmRp {

void RecalcularSaldos(const QList<AlmacenVelmar::FilaSaldos>& filas, const QStringList& Periodos,
                      const QList<SaldosVelmar>& Sumas) {
  AlmacenVelmar::EscribirSaldos(filas, SaldosDeFilas(filas.size(), Periodos, Sumas));
}

QList<SaldosVelmar> SaldosDeFilas(qsizetype filas, const QStringList& Periodos, const QList<SaldosVelmar>& Sumas) {
  // The balances each period in course lands on.
  QList<QList<int>> destinos(12);
  // Periods with the same name share their sums. If positions 0 and 3 have one name and sums of
  // 100 and 50, both balances get 150. An empty name has no destination, so its sum is dropped.
  for (int p = 0; p < 12 && p < Periodos.size(); ++p)
    for (int n = 0; n < 12 && n < Periodos.size(); ++n)
      if (!Periodos[p].isEmpty() && Periodos[n].compare(Periodos[p], Qt::CaseInsensitive) == 0) destinos[p] << n;

  QList<SaldosVelmar> saldos(filas);
  // Sums pair with rows by index; rows beyond the end of `Sumas` get nothing added.
  for (int f = 0; f < Sumas.size() && f < saldos.size(); ++f)
    for (int p = 0; p < 12; ++p)
      for (int n : destinos[p]) saldos[f][n] += Sumas[f][p];
  return saldos;
}

}  // namespace KtVelmRp
