/*
 * Keeps fixed-length records in a file through one unbuffered QFile, which every instance method
 * shares. A file must be created or opened before any record is touched. Record reads and writes
 * first go through one positioning step, which turns a record number into a byte offset and
 * refuses a closed file or a number below 1; the transfer must then move every byte asked for, or
 * a VbError is raised. Mapping and the search by sheet number are built on the same record count.
 */
#include "assets/ArchivoPlanilla.h"

#include "app/KTStuffContable.h"
#include "assets/NumerosPlanilla.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr int kDigitos = 6;
constexpr int kSegundosDelDia = 24 * 60 * 60;

// Marked noreturn because Crear ends on this call without returning a path.
[[noreturn]] void ErrorDeArchivo(long numero, const QString& descripcion, const QString& ruta) {
  throw VbError(numero, descripcion + QStringLiteral(" (") + ruta + QStringLiteral(")"),
                QStringLiteral("ArchivoPlanilla"));
}

}  // namespace

QString ArchivoPlanilla::Carpeta() {
  const QString temp = qEnvironmentVariable("TEMP");
  if (!vbrt::Trim(temp).isEmpty()) return Utilidades::ConBarra(temp);
  const QString programa = KTStuffContable::CarpetaPrograma();
  const QFileInfo info(programa);
  if (info.isDir() && info.isWritable()) return Utilidades::ConBarra(programa);
  return Utilidades::ConBarra(QDir::tempPath());
}

QString ArchivoPlanilla::NombreArchivo(const QTime& hora, int digito) {
  return QStringLiteral("~") + hora.toString(QStringLiteral("HHmmss")) + QString::number(digito) +
         QStringLiteral(".TVM");
}

QString ArchivoPlanilla::Crear(const QString& carpeta, const QTime& hora) {
  // QFile must not be given a new name while it is open, so any earlier file is closed first.
  Cerrar();
  const QString base = Utilidades::ConBarra(carpeta);
  // Seeded per run, so two copies of the program rarely even try the same name.
  const int primero = static_cast<int>(QRandomGenerator::global()->bounded(1, kDigitos + 1));
  // QTime::addSecs wraps at midnight, so a full day of steps tries each second once, even when
  // starting at 23:59:59.
  for (int segundo = 0; segundo < kSegundosDelDia; ++segundo) {
    const QTime instante = hora.addSecs(segundo);
    for (int i = 0; i < kDigitos; ++i) {
      // Turns through the six digits starting at the drawn one: with primero = 5 the order is 5,
      // 6, 1, 2, 3, 4.
      const QString ruta = base + NombreArchivo(instante, (primero - 1 + i) % kDigitos + 1);
      archivo_.setFileName(ruta);
      // NewOnly fails on an existing name instead of emptying a file another copy uses.
      if (archivo_.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::NewOnly)) return ruta;
      // Only a name already taken justifies trying another. If the open failed and nothing exists
      // there, the folder itself is the trouble, and going on could mean up to 518,400 useless
      // attempts.
      if (!QFileInfo::exists(ruta)) ErrorDeArchivo(VbErr::PathFileAccessError, archivo_.errorString(), ruta);
    }
  }
  ErrorDeArchivo(VbErr::PathFileAccessError, QStringLiteral("No hay un nombre libre"), base);
}

void ArchivoPlanilla::Abrir(const QString& ruta) {
  Cerrar();
  if (ruta.isEmpty()) ErrorDeArchivo(VbErr::BadFileName, QStringLiteral("Bad file name or number"), ruta);
  archivo_.setFileName(ruta);
  // ExistingOnly matters: ReadWrite alone would create a missing file instead of failing.
  if (!archivo_.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly)) {
    if (!QFileInfo::exists(ruta)) ErrorDeArchivo(VbErr::FileNotFound, QStringLiteral("File not found"), ruta);
    ErrorDeArchivo(VbErr::PathFileAccessError, archivo_.errorString(), ruta);
  }
}

void ArchivoPlanilla::Cerrar() {
  if (archivo_.isOpen()) archivo_.close();
}

qint64 ArchivoPlanilla::CantidadRegistros() const {
  if (!archivo_.isOpen()) throw VbError(VbErr::BadFileName, QStringLiteral("Bad file name or number"));
  // Integer division leaves out an incomplete last record: 700 bytes count as 2, and an append
  // then writes record 3 at byte 610, over the leftover bytes.
  return archivo_.size() / RegPlanilla::Largo;
}

void ArchivoPlanilla::Posicionar(qint64 numero) {
  if (!archivo_.isOpen()) throw VbError(VbErr::BadFileName, QStringLiteral("Bad file name or number"));
  if (numero < 1) throw VbError(VbErr::BadRecordNumber, QStringLiteral("Bad record number"));
  if (!archivo_.seek((numero - 1) * RegPlanilla::Largo))
    ErrorDeArchivo(VbErr::DeviceIoError, archivo_.errorString(), archivo_.fileName());
}

RegPlanilla ArchivoPlanilla::Leer(qint64 numero) {
  Posicionar(numero);
  const QByteArray bytes = archivo_.read(RegPlanilla::Largo);
  // Seeking past the end can succeed, so a record beyond the last one is caught here by its short
  // read.
  if (bytes.size() != RegPlanilla::Largo)
    ErrorDeArchivo(VbErr::InputPastEndOfFile, QStringLiteral("Input past end of file"), archivo_.fileName());
  return RegPlanilla::DesdeBytes(bytes);
}

void ArchivoPlanilla::Escribir(qint64 numero, const RegPlanilla& registro) {
  Posicionar(numero);
  if (archivo_.write(registro.Bytes()) != RegPlanilla::Largo)
    ErrorDeArchivo(VbErr::DeviceIoError, archivo_.errorString(), archivo_.fileName());
}

void ArchivoPlanilla::Escribir(qint64 numero, std::span<const RegPlanilla> registros) {
  // Returns before positioning, so an empty batch raises nothing even when the file is closed.
  if (registros.empty()) return;
  Posicionar(numero);
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(registros.size()) * RegPlanilla::Largo);
  for (const RegPlanilla& r : registros) bytes.append(r.Bytes());
  if (archivo_.write(bytes) != bytes.size())
    ErrorDeArchivo(VbErr::DeviceIoError, archivo_.errorString(), archivo_.fileName());
}

void ArchivoPlanilla::Escribir(qint64 numero, QByteArrayView registros) {
  if (registros.isEmpty()) return;
  Posicionar(numero);
  if (archivo_.write(registros.data(), registros.size()) != registros.size())
    ErrorDeArchivo(VbErr::DeviceIoError, archivo_.errorString(), archivo_.fileName());
}

std::vector<RegPlanilla> ArchivoPlanilla::LeerTodos() { return LeerRango(1, CantidadRegistros()); }

std::vector<RegPlanilla> ArchivoPlanilla::LeerRango(qint64 numero, qint64 cantidad) {
  std::vector<RegPlanilla> registros;
  if (cantidad <= 0) return registros;
  const QByteArray bytes = LeerBytes(numero, cantidad);
  registros.reserve(static_cast<size_t>(cantidad));
  for (qint64 n = 0; n < cantidad; ++n)
    registros.push_back(RegPlanilla::DesdeBytes(QByteArrayView(bytes).sliced(n * RegPlanilla::Largo, RegPlanilla::Largo)));
  return registros;
}

QByteArray ArchivoPlanilla::LeerBytes() {
  const qint64 cantidad = CantidadRegistros();
  if (cantidad <= 0) return QByteArray();
  return LeerBytes(1, cantidad);
}

QByteArray ArchivoPlanilla::LeerBytes(qint64 numero, qint64 cantidad) {
  Posicionar(numero);
  QByteArray bytes = archivo_.read(cantidad * RegPlanilla::Largo);
  if (bytes.size() != cantidad * RegPlanilla::Largo)
    ErrorDeArchivo(VbErr::InputPastEndOfFile, QStringLiteral("Input past end of file"), archivo_.fileName());
  return bytes;
}

// Covers whole records only. An empty view means either no records or a failed mapping;
// CantidadRegistros tells the two apart.
QByteArrayView ArchivoPlanilla::Mapear() {
  const qint64 largo = CantidadRegistros() * RegPlanilla::Largo;
  if (largo <= 0) return QByteArrayView();
  const uchar* bytes = archivo_.map(0, largo);
  if (!bytes) return QByteArrayView();
  return QByteArrayView(reinterpret_cast<const char*>(bytes), largo);
}

// Binary search over the half-open range [desde, hasta), reading one record per probe. With sheets
// 1, 1, 2, 3 and planilla = 2, it probes record 3 (hasta = 3), then record 2 (desde = 3), and
// returns 3. The strict comparison is what lands on the first of several equal sheets.
qint64 ArchivoPlanilla::BuscarPlanilla(double planilla) {
  qint64 desde = 1, hasta = CantidadRegistros() + 1;
  while (desde < hasta) {
    const qint64 medio = desde + (hasta - desde) / 2;
    if (NumerosPlanilla::NumeroInicial(Leer(medio).Texto(RegPlanilla::NroPlanilla)) < planilla)
      desde = medio + 1;
    else
      hasta = medio;
  }
  return desde;
}
