#pragma once
// What the sheet posting's steps share: the plan worked out from the sheet file and
// the posting that writes it, so that reading, checks, numbering and writing can live apart.
#include "assets/ContabilizacionPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ArchivoPlanilla;

namespace ContabilizacionPlanilla::interno {

using R = RegPlanilla;

inline const QString kAtencion = QStringLiteral("Atencion!!!");
inline const QString kAvisoOperador = QStringLiteral("Aviso al Operador!");

inline long long Entero(QStringView texto) { return static_cast<long long>(NumerosPlanilla::NumeroInicial(texto)); }

// The fields of a record read in place: a posting reads a dozen of them from every
// record of the file, and none needs a string of its own.
inline long long Entero(const RegPlanilla& r, R::Campo campo) {
  R::Lugar lugar;
  return Entero(r.Vista(campo, lugar));
}

// A row is new while its saved flag reads 0.
inline bool Nueva(const RegPlanilla& r) { return r.NumeroDe(R::Grabado) == 0; }

// The single row of a written-off asset with nothing stored has no ordinal: it is
// shown, never posted nor stored.
inline bool SoloVista(const RegPlanilla& r) {
  R::Lugar lugar;
  return r.VistaRecortada(R::PeriodosTranscurridos, lugar).isEmpty();
}

// Dates of the sheet and of the boxes are day/month/year texts; the database gets
// them as dates.
std::optional<QDateTime> Fecha(const QString& texto);

// One progress line of the posting, to the observer and the progress window.
void Avanzar(const QString& linea);

// Where the records of a reading lie: the file mapped into memory, or its bytes
// read at once where it cannot be mapped. The records read them in place.
struct Fuente {
  std::shared_ptr<ArchivoPlanilla> archivo;
  QByteArray leidos;
};

struct Lectura {
  Fuente datos;
  std::vector<RegPlanilla> registros;
  QString rechazo;
};

// The sheet file read whole and checked before anything is posted: a length that is
// not a whole number of records, a record that does not read as one, sheets out of
// order or past the generation's count refuse the posting with one message.
Lectura LeerArchivo(const QString& ruta, int cantidadPlanillas);

// --- What a posting will do, worked out before anything is written ---------------------

enum class Clase { Ajuste, DepAjustada, DepEjercicio };

struct Sumas {
  Currency costo, caVc, depEjercicio, depAjustada, difDepAjustada, cocientes;
};

// Consecutive stored rows that share one asset account.
struct Grupo {
  size_t desde = 0, hasta = 0;  // rows [desde, hasta] of the plan
  bool contabiliza = false;      // some row is new
  Sumas sumas;
  std::vector<Clase> asientos;
};

struct Plan {
  Fuente datos;                    // the file's bytes, which the rows read in place
  std::vector<RegPlanilla> filas;  // the rows that are stored, in the file's order
  std::vector<Grupo> grupos;
  QString rechazo;                 // why the posting cannot be made, or empty
};

inline Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

// The sheet file read and grouped by asset account, with the entries each group
// posts, and why the posting cannot be made (rechazo) when a check refuses it.
Plan Planear(const QString& ruta, int cantidadPlanillas);

// True when some entry of the plan needs the R.E.I. account.
bool UsaCuentaREI(const Plan& plan);

// --- The statements ------------------------------------------------------------------------------

// An INSERT whose values are bound, its columns in the order they are added.
class Insercion {
 public:
  explicit Insercion(QString tabla) : tabla_(std::move(tabla)) {}
  Insercion& operator()(const QString& columna, const Variant& valor) {
    columnas_ << columna;
    valores_ << valor;
    return *this;
  }
  QString Sql() const {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas_.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + tabla_ + QStringLiteral(" (") + columnas_.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  const QList<Variant>& Valores() const { return valores_; }

 private:
  QString tabla_;
  QStringList columnas_;
  QList<Variant> valores_;
};

// The database's errors of a failed statement, as the batch runner reports them.
struct Fallo {
  QString sentencia;
  QString texto;
  long nativo = 0;
};

class Contabilizacion {
 public:
  Contabilizacion(Plan& plan, CajasAsiento& cajas, Lbc_Asiento& asiento)
      : plan_(plan), cajas_(cajas), asiento_(asiento), cn_(gDB().gCnn) {}

  bool Ejecutar();
  bool HuboAsientos() const { return hayLineas_; }
  const Resumen& Hecho() const { return resumen_; }

 private:
  // The date, month and voucher number of the boxes; false, told, when the date is not one.
  bool LeerCajas();
  // Inside the transaction: the first control id, and the voucher numbers the entries
  // take when they are numbered.
  long long TomarNumeros();
  QSet<QPair<long long, long long>> HojasGuardadas();
  // The sheets' rows and the groups' entries, from the control id `control` on.
  void Escribir(long long control, QSet<QPair<long long, long long>> guardadas);
  void Sentencia(const QString& sql, const QList<Variant>& valores = {});
  void Sentencia(const Insercion& ins) { Sentencia(ins.Sql(), ins.Valores()); }
  // One statement run once for each list of values, compiled once.
  void Lote(const QString& sql, const std::vector<QList<Variant>>& filas);
  // The stored rows added since the last time, as one step: a retry goes on from the
  // first row the refused statement held.
  void Insertar();
  // Keeps what the engine said of a refused statement, with the values it was given,
  // for the error box and the log.
  void AnotarFallo(const QString& sql, const QString& literales);
  void Fila(const RegPlanilla& r, long long idControl);
  void Vaciar();
  void AvisarFallo();
  void Asiento(Clase clase, const Grupo& g, long long control);
  void Linea(Clase clase, int secuencia, const QString& cuenta, const QString& lado, Currency importe);
  void Control(const Grupo& g, long long id);
  // The month's next entry number, read by the posting's first entry; false once the
  // transaction has failed.
  bool NumerarAsientos();
  // An entry written: the summary, the voucher counter and the next entry number.
  void AsientoNumerado();
  QDate FechaDelServidor();

  Plan& plan_;
  CajasAsiento& cajas_;
  Lbc_Asiento& asiento_;
  ado::Connection& cn_;
  Procedimiento p_{QStringLiteral("GeneraAsientos")};
  std::unique_ptr<Transaccion> t_;
  std::optional<Fallo> fallo_;
  Resumen resumen_;
  QDateTime fecha_;
  int mes_ = 0;
  QDate hoy_;
  long long numeroAsiento_ = 0;
  bool numerado_ = false;
  bool hayLineas_ = false;
  bool numeraComprobantes_ = false;
  long long numeroComprobante_ = 0;
  QString numeroTexto_;  // the voucher number the next line carries
  QString talonario_;    // why the receipt books refused the posting's vouchers
  std::vector<QList<Variant>> borrar_;  // the sheets (asset, improvement) to delete
  // The stored rows still to write.
  LoteInsercion filas_{cn_, QStringLiteral(
      "INSERT INTO MV_CALCULO_BIENES (Codigo,ID,Cuenta,Periodo,FECHA_CIERRE,PERIODO_DE_CALCULO,COSTO,COEFICIENTE,"
      "CA_VC,Valor_Recupero,PORCENTAJE_DEP,DEP_EJERCICIO,DEP_ACUMULADA,DEP_AJUSTADA,DIF_DEP_AJUSTADA,IDCONTROL) "
      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")};
  QHash<QString, std::optional<QDateTime>> cierres_;  // each closing-date text read
  // The texts of the row before, shared by the rows that repeat them.
  QString cuenta_, meses_;
  static constexpr std::size_t kFilasPorLote = 50;
};

}  // namespace ContabilizacionPlanilla::interno
