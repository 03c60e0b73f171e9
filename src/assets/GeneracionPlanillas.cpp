#include "assets/GeneracionPlanillas.h"
#include "assets/GeneracionPlanillasInterno.h"

#include "app/KTStuffContable.h"
#include "assets/PlanillaCalculo.h"
#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

namespace GeneracionPlanillas {

namespace interno {

ObservadorAvance& Observador() {
  static ObservadorAvance observador;
  static const bool unido = EstadoPrograma::Unir([] { observador = nullptr; });
  (void)unido;
  return observador;
}

ado::Recordset Consultar(const QString& sql, const QList<Variant>& valores) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn, valores);
  return rs;
}

// Reading, then for each asset the building of its sheets' records, which are
// loaded (computed) and written a run of sheets at a time.
void Generacion::Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta) {
  NumerosPlanilla::SeparadorFijo separador;
  ado::Recordset bienes = LeerBienes(cuentaDesde, cuentaHasta);
  Progreso::Abrir(QStringLiteral("Planilla de Cálculo de Depreciaciones"), false);
  Progreso::SetVisible(false);
  if (bienes.Eof()) {
    Progreso::Terminar();
    MsgBox(QStringLiteral("No Hay datos para generar con esos parametros"), vb::Critical | vb::OKOnly);
    Progreso::Terminar();
    AvisarOcultos();
    return;
  }
  PorBien guardadas = LeerGuardadas();
  PorBien mejoras = LeerMejoras();
  LeerCierres();
  AbrirArchivo();
  Lector activo(bienes, {"CODIGO", "CUENTA_CONTABLE", "Cuenta_Ejercicio", "Cuenta_Acumulada", "Fecha_Compra", "PERIODO",
                         "importe", "COSTO", "Vida_Util", "Valor_Recupero", "Porcentaje", "Fecha_Baja"});
  for (; !bienes.Eof(); bienes.MoveNext()) {
    ArmarHojas(activo, guardadas, mejoras);
    if (enUso_ >= kRegistrosPorTramo) CargarYVolcar(false);
  }
  Terminar();
}

// The range's assets, in the order of their sheets. The previous generation's file
// goes first, and the assets the user may not see are counted.
ado::Recordset Generacion::LeerBienes(const QString& cuentaDesde, const QString& cuentaHasta) {
  if (vbrt::Val(cajas_.IdDesde) == 0) cajas_.IdDesde = QStringLiteral("1");
  if (vbrt::Val(cajas_.IdHasta) == 0) cajas_.IdHasta = QStringLiteral("9999999");

  // The previous generation's file is nobody's any more.
  if (!planilla_.ArchivoPlanillas.isEmpty()) QFile::remove(planilla_.ArchivoPlanillas);
  planilla_.Limpiar();

  anioActual_ = Entero(KTStuffContable::gPeriodo);
  const QString enRango = QStringLiteral(
      "b.CUENTA_CONTABLE BETWEEN ? AND ? AND b.CODIGO BETWEEN ? AND ? AND b.PERIODO <= ?");
  // The asset register is no protected table: an asset on an account of the chart
  // that the user's chart hides is left out. Accounts outside the chart stay, as for
  // an administrator. Which of the register's accounts are hidden is worked out
  // once, over its few distinct accounts; when none is, the statements have nothing
  // to leave out and no asset is looked up in the list.
  const QString listaOcultas = QStringLiteral(
      "SELECT LTRIM(RTRIM(h.CUENTA_CONTABLE)) FROM (SELECT DISTINCT CUENTA_CONTABLE FROM MA_BIENES) h WHERE NOT ") +
      CuentasOcultas::CuentaVisible(QStringLiteral("h.CUENTA_CONTABLE"));
  const QString ocultas = QStringLiteral("(") + listaOcultas + QStringLiteral(")");
  const bool hayOcultas = !Consultar(listaOcultas, {}).Eof();
  rango_ = enRango;
  if (hayOcultas) rango_ += QStringLiteral(" AND LTRIM(RTRIM(b.CUENTA_CONTABLE)) NOT IN ") + ocultas;
  valores_ = {Variant(vbrt::Trim(cuentaDesde)), Variant(vbrt::Trim(cuentaHasta)),
              Variant(vbrt::Val(vbrt::Trim(cajas_.IdDesde))), Variant(vbrt::Val(vbrt::Trim(cajas_.IdHasta))),
              Variant(anioActual_)};
  ado::Recordset bienes = Consultar(
      QStringLiteral("SELECT * FROM MA_BIENES b WHERE ") + rango_ + QStringLiteral(" ORDER BY CUENTA_CONTABLE, CODIGO"),
      valores_);
  // The user is told how many were left out, never which: the posting would
  // otherwise be short without a word.
  ocultos_ = 0;
  if (hayOcultas) {
    ado::Recordset rs = Consultar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_BIENES b WHERE ") + enRango +
                                      QStringLiteral(" AND LTRIM(RTRIM(b.CUENTA_CONTABLE)) IN ") + ocultas,
                                  valores_);
    if (!rs.Eof()) ocultos_ = std::llround(vbrt::Val(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("N")))));
  }
  return bienes;
}

void Generacion::AvisarOcultos() const {
  if (ocultos_ == 0) return;
  MsgBox(ocultos_ == 1 ? QStringLiteral("La planilla deja fuera 1 bien de uso imputado a una cuenta que su usuario "
                                        "no puede ver: no se realizarán sus asientos.")
                       : QStringLiteral("La planilla deja fuera %1 bienes de uso imputados a cuentas que su usuario "
                                        "no puede ver: no se realizarán sus asientos.")
                             .arg(ocultos_),
         vb::Exclamation | vb::OKOnly, QStringLiteral("Aviso al Operador"));
}

// The stored rows and the improvements of the range's assets, in the assets' order.
// The stored rows are read asset by asset in the register's order (the assets named
// first: the embedded engine then walks them in their sheets' order, instead of
// holding and sorting every stored row of the range). Each asset's few rows are put
// in their order (improvement, then fiscal year) as they are handed over: asked of
// the statement, the embedded engine sorted every asset's rows apart, though its key
// gives them in that order already. The order asked for is the same on every engine.
PorBien Generacion::LeerGuardadas() {
  return PorBien(Consultar(QStringLiteral("SELECT c.* FROM MA_BIENES b CROSS JOIN MV_CALCULO_BIENES c WHERE "
                                          "b.CODIGO = c.CODIGO AND ") +
                               rango_ + QStringLiteral(" ORDER BY b.CUENTA_CONTABLE, b.CODIGO"),
                           valores_),
                 {"Codigo", "ID", "Cuenta", "Periodo", "FECHA_CIERRE", "PERIODO_DE_CALCULO", "COSTO", "COEFICIENTE",
                  "CA_VC", "PORCENTAJE_DEP", "DEP_EJERCICIO", "DEP_ACUMULADA", "DEP_AJUSTADA", "Valor_Recupero",
                  "DIF_DEP_AJUSTADA", "IDCONTROL"});
}

PorBien Generacion::LeerMejoras() {
  return PorBien(Consultar(QStringLiteral("SELECT n.* FROM MA_BIENES_NOVEDADES n INNER JOIN MA_BIENES b ON "
                                          "b.CODIGO = n.CODIGO WHERE ") +
                               rango_ + QStringLiteral(" AND n.PERIODO <= ? ORDER BY b.CUENTA_CONTABLE, b.CODIGO, n.ID"),
                           QList<Variant>(valores_) << Variant(anioActual_)),
                 {"CODIGO", "ID", "Porcentaje", "COSTO", "FECHA", "PERIODO"});
}

void Generacion::AbrirArchivo() {
  hoja_ = 1;
  ruta_ = archivo_.Crear();
  planilla_.ArchivoPlanillas = ruta_;
}

// The last sheets loaded and written, with the final count; the file closed.
void Generacion::Terminar() {
  planilla_.CantidadPlanillas = hoja_ - 1;
  CargarYVolcar(true);
  planilla_.ConocerHojas(hojas_);
  archivo_.Cerrar();
  Progreso::Terminar();
  AvisarOcultos();
}

// The sheets are computed as their records are complete rather than after the whole
// file is written: computing one touches only its own records. Only the run's last
// sheet, which stays on show, is loaded into the page, last, with the final count;
// the others get from their records alone what a load of their page would leave in
// them (or are loaded when they need the page).
void Generacion::CargarYVolcar(bool final) {
  std::vector<RegPlanilla*> hoja;
  size_t i = 0;
  for (int s = cargadas_ + 1; s < hoja_; ++s) {
    avance_.Linea([s] { return std::pair(QStringLiteral("Cargando Planillas"), QString::number(s)); });
    hoja.clear();
    for (; i < enUso_ && hojas_[primeroPendiente_ + i] == s; ++i) hoja.push_back(&pendientes_[i]);
    if ((final && s == hoja_ - 1) || !PlanillaCalculo::CalcularRegistros(hoja))
      planilla_.CargarRegistros(QString::number(s), hoja);
    cargadas_ = s;
  }
  // The records are laid out in one buffer kept for the whole run: a buffer of its
  // own for each run of sheets went back to the system when freed and was taken
  // again, page by page, for the next.
  salida_.resize(static_cast<qsizetype>(enUso_) * RegPlanilla::Largo);
  char* destino = salida_.data();
  for (size_t r = 0; r < enUso_; ++r) {
    const QByteArray& bytes = pendientes_[r].Bytes();  // a record is Largo bytes long
    std::memcpy(destino, bytes.constData(), static_cast<size_t>(bytes.size()));
    destino += bytes.size();
  }
  archivo_.Agregar(QByteArrayView(salida_));
  primeroPendiente_ += enUso_;
  enUso_ = 0;
}

void Generacion::Deshacer() {
  archivo_.Cerrar();
  Progreso::Terminar();
  if (!ruta_.isEmpty()) QFile::remove(ruta_);
  ruta_.clear();
  planilla_.Limpiar();
}

void Generacion::LeerCierres() {
  ado::Recordset rs = Consultar(QStringLiteral("SELECT PERIODO, [fecha hasta] FROM MV_EJERCICIOS"), {});
  for (; !rs.Eof(); rs.MoveNext()) {
    const long long periodo = Entero(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("PERIODO"))));
    if (!cierres_.contains(periodo))
      cierres_.insert(periodo, Utilidades::NoNuloTexto(rs.Value(QStringLiteral("fecha hasta"))));
  }
}

}  // namespace interno

using namespace interno;

void SetObservadorAvance(ObservadorAvance observador) { Observador() = std::move(observador); }

void GeneraPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                     CajasGeneracion& cajas) {
  Procedimiento p(QStringLiteral("GeneraPlanillas"));
  // Retry builds the sheets again from the start: a run half done has no step to
  // resume from.
  p.Paso([&] {
    Generacion generacion(planilla, cajas);
    try {
      generacion.Ejecutar(CuentaDesde, CuentaHasta);
    } catch (...) {
      generacion.Deshacer();
      throw;
    }
  });
}

void ArmaPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                   CajasGeneracion& cajas) {
  GeneraPlanillas(planilla, CuentaDesde, CuentaHasta, cajas);
  if (planilla.CantidadPlanillas == 0 || planilla.ArchivoPlanillas.isEmpty()) return;
  planilla.VerificaDepreciaciones();
  // The limits rewrote rows of any sheet; loading each again brings its accumulated
  // and adjusted figures in line in the file. Sheet 1 goes last: it stays on show.
  planilla.RecargarPlanillas();
}

QString NombreDelBien(const QString& codigo, const QString& id) {
  if (vbrt::Trim(codigo).isEmpty()) return QString();
  const Variant bien(std::llround(vbrt::Val(codigo)));
  QString nombre;
  ado::Recordset rs = Consultar(QStringLiteral("SELECT DESCRIPCION FROM MA_BIENES WHERE CODIGO = ?"), {bien});
  if (!rs.Eof()) nombre = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed();
  const long long mejora = std::llround(vbrt::Val(id));
  if (mejora > 0) {
    ado::Recordset nov = Consultar(QStringLiteral("SELECT DESCRIPCION FROM MA_BIENES_NOVEDADES WHERE CODIGO = ? AND ID = ?"),
                                   {bien, Variant(mejora)});
    const QString descripcion =
        nov.Eof() ? QString() : Utilidades::NoNuloTexto(nov.Value(QStringLiteral("DESCRIPCION"))).trimmed();
    nombre += QStringLiteral(" - Mejora %1").arg(mejora) + (descripcion.isEmpty() ? QString() : QStringLiteral(": ") + descripcion);
  }
  return nombre;
}

}  // namespace GeneracionPlanillas
