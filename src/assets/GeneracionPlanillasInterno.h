#pragma once
// What the sheet generation's files share: the run, its throttled progress line and
// the rows it reads, so that reading the register and writing the file live apart
// from the building of each asset's sheets.
#include "assets/ArchivoPlanilla.h"
#include "assets/CoeficienteAjuste.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/GeneracionPlanillasLector.h"
#include "assets/PlanillaCalculo.h"
#include "assets/RegPlanilla.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Progreso.h"

#include <QElapsedTimer>
#include <QHash>
#include <optional>
#include <utility>
#include <vector>

namespace GeneracionPlanillas::interno {

using R = RegPlanilla;

ObservadorAvance& Observador();

// The progress window repaints and runs pending events at every line; over thousands
// of assets that would cost more than the work, so a line reaches it only when the
// last one shown is some time old.
class AvanceLimitado {
 public:
  void Linea(const QString& linea1, const QString& linea2 = QString()) {
    if (Observador()) Observador()(linea1, linea2);
    if (Reciente()) return;
    bool cancelado = false;  // the window has no Cancel button
    Progreso::Avanzar(cancelado, linea1, linea2);
    reloj_.restart();
    sinMirar_ = 0;
  }
  // A line put together from the rows only when someone is to see it: most lines
  // of a long run reach no one, and making them took a good part of the run.
  template <typename Hacer>
  void Linea(Hacer hacer) {
    if (!Observador() && Reciente()) return;
    const std::pair<QString, QString> lineas = hacer();
    Linea(lineas.first, lineas.second);
  }

 private:
  // The clock is read once every few lines only: a run passes several lines per
  // asset, and reading the clock at each took more than the lines' own work.
  bool Reciente() {
    if (!reloj_.isValid()) return false;
    if (++sinMirar_ < kLineasPorLectura) return true;
    sinMirar_ = 0;
    return reloj_.elapsed() < kIntervaloMs;
  }

  static constexpr qint64 kIntervaloMs = 100;
  static constexpr int kLineasPorLectura = 64;
  QElapsedTimer reloj_;
  int sinMirar_ = 0;
};

// The columns read of each table, in the order of its reader's list.
namespace bien {
enum { Codigo, Cuenta, CuentaEjercicio, CuentaAcumulada, FechaCompra, Periodo, Importe, Costo, VidaUtil, ValorRecupero,
       Porcentaje, FechaBaja };
}
namespace guardada {
enum { Codigo, ID, Cuenta, Periodo, FechaCierre, Meses, Costo, Coeficiente, CaVc, PorcentajeDep, DepEjercicio,
       DepAcumulada, DepAjustada, ValorRecupero, DifDepAjustada, IdControl };
}
// The record's fields of a stored row's ten figures, in the reader's order.
inline constexpr R::Campo kValoresGuardados[] = {R::COSTO,         R::COEFICIENTE,   R::CA_VC,        R::PORCENTAJE_DEP,
                                                 R::DEP_EJERCICIO, R::DEP_ACUMULADA, R::DEP_AJUSTADA, R::Valor_Recupero,
                                                 R::DIF_DEP_AJUSTADA, R::IDCONTROL};
namespace mejora {
enum { Codigo, ID, Porcentaje, Costo, Fecha, Periodo };
}

ado::Recordset Consultar(const QString& sql, const QList<Variant>& valores);

// A stored row of a sheet: the fields it gives the record, already as the record
// holds them.
struct FilaGuardada {
  long long id = 0;
  long long periodo = 0;
  Variant meses;  // a Null stops the run only when its row is used
  RegPlanilla campos;
};

// An improvement of an asset, its columns as the generation copies them.
struct Mejora {
  QString id, porcentaje, costo, fecha, periodo;
};

class Generacion {
 public:
  Generacion(PlanillaCalculo& planilla, CajasGeneracion& cajas) : planilla_(planilla), cajas_(cajas) {}

  void Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta);
  // After a failure: nothing of the half-built generation is left behind.
  void Deshacer();

 private:
  // Reading: the assets, their stored rows and improvements, the closing dates.
  ado::Recordset LeerBienes(const QString& cuentaDesde, const QString& cuentaHasta);
  PorBien LeerGuardadas();
  PorBien LeerMejoras();
  void LeerCierres();
  void AvisarOcultos() const;
  // Building: an asset's sheets, their records pending.
  void ArmarHojas(Lector& activo, PorBien& guardadas, PorBien& mejoras);
  // Writing: the file created, and at the end the last sheets and the file closed.
  void AbrirArchivo();
  void Terminar();
  // A year without a row has no closing date: an empty text.
  QStringView FechaCierre(long long ejercicio) const {
    const auto it = cierres_.constFind(ejercicio);
    return it == cierres_.constEnd() ? QStringView() : QStringView(*it);
  }
  bool DadoDeBaja(Lector& activo);
  void FilaBase(Lector& activo, bool baja, const QString& porcentaje);
  void FilasGuardadas();
  void FilasNuevas();
  void Novedades(bool baja);
  void Agregar();
  QString TasaDelPeriodo(const QString& porcentaje, double meses);
  // The box's month count, the same for the whole run: read once, when first needed.
  const QString& MesesDeLaCaja();
  double MesesDoble();
  double MesesEntero();

  PlanillaCalculo& planilla_;
  CajasGeneracion& cajas_;
  ArchivoPlanilla archivo_;
  QString ruta_;
  AvanceLimitado avance_;
  CoeficienteAjuste coeficientes_;
  RegPlanilla reg_;
  // The sheet of every record built, in the file's order.
  std::vector<int> hojas_;
  // Records built and not yet written, whole sheets only. A few hundred at a time,
  // their sheets are loaded (which computes their new rows) and then they go to the
  // file, each once, as loaded: the generation never holds the whole file in memory,
  // and never reads back or rewrites what it wrote.
  std::vector<RegPlanilla> pendientes_;
  size_t enUso_ = 0;             // those of pendientes_ that hold records pending
  QByteArray salida_;            // the pending records' bytes, as written
  size_t primeroPendiente_ = 0;  // index in hojas_ of the first record pending
  int cargadas_ = 0;             // sheets loaded so far, from 1
  static constexpr size_t kRegistrosPorTramo = 200;
  // Computes every sheet whose records are all built (those before the sheet
  // counter) and writes their records; `final` on the run's last call, whose last
  // sheet is loaded into the page.
  void CargarYVolcar(bool final);

  // The stored rows of the asset being handled: the first cantidadGuardadas_.
  std::vector<FilaGuardada> guardadas_;
  size_t cantidadGuardadas_ = 0;
  std::vector<Mejora> mejoras_;    // its improvements: the first cantidadMejoras_
  size_t cantidadMejoras_ = 0;
  QHash<std::pair<QString, quint64>, QString> tasas_;  // each rate and month count's period rate
  struct UltimaTasa {
    QString porcentaje;
    quint64 mesesClave;
    QString tasa;
  };
  std::optional<UltimaTasa> ultimaTasa_;  // the one tasas_ gave last
  QHash<long long, QString> cierres_;  // closing date of each fiscal year, as text
  QString rango_;            // the statements' condition on the assets
  QList<Variant> valores_;   // and its values
  long long ocultos_ = 0;    // assets of the range the user may not see
  std::optional<QString> meses_;
  std::optional<double> mesesDoble_, mesesEntero_;
  long long anioActual_ = 0;
  int hoja_ = 0;
  QString codigo_;    // asset code of the sheet being built
  QString novedad_;   // "0" on the asset's own sheet, else the improvement's number
  bool faltanFilas_ = false;
  bool hayGuardadas_ = false;
  long long ultimoGuardado_ = 0;  // fiscal year of the sheet's last stored row
};

}  // namespace GeneracionPlanillas::interno
