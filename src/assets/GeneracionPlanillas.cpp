#include "assets/GeneracionPlanillas.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/CoeficienteAjuste.h"
#include "assets/PlanillaCalculo.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Progreso.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

namespace GeneracionPlanillas {

namespace {

using R = RegPlanilla;

ObservadorAvance& Observador() {
  static ObservadorAvance observador;
  static const bool unido = EstadoPrograma::Unir([] { observador = nullptr; });
  (void)unido;
  return observador;
}

// The progress window repaints and runs pending events at every line; over thousands
// of assets that would cost more than the work, so a line reaches it only when the
// last one shown is some time old.
class AvanceLimitado {
 public:
  void Linea(const QString& linea1, const QString& linea2 = QString()) {
    if (Observador()) Observador()(linea1, linea2);
    if (reloj_.isValid() && reloj_.elapsed() < kIntervaloMs) return;
    bool cancelado = false;  // the window has no Cancel button
    Progreso::Avanzar(cancelado, linea1, linea2);
    reloj_.restart();
  }

 private:
  static constexpr qint64 kIntervaloMs = 100;
  QElapsedTimer reloj_;
};

// A column read as the generation copies values: Null as an empty text, trimmed.
QString Columna(ado::Recordset& rs, const QString& nombre) {
  return vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(nombre)));
}

ado::Recordset Consultar(const QString& sql, const QList<Variant>& valores) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn, valores);
  return rs;
}

long long Entero(const QString& texto) { return static_cast<long long>(vbrt::Val(texto)); }

// The depreciation percentage of the calculation period: the yearly rate over twelve
// times the months, as its text (the field keeps its first characters).
QString TasaDelPeriodo(const QString& porcentaje, double meses) {
  return vbrt::CStr(Utilidades::TextoADoble(porcentaje) / 12 * meses);
}

class Generacion {
 public:
  Generacion(PlanillaCalculo& planilla, CajasGeneracion& cajas) : planilla_(planilla), cajas_(cajas) {}

  void Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta);
  // After a failure: nothing of the half-built generation is left behind.
  void Deshacer();

 private:
  void LeerCierres();
  QString FechaCierre(long long ejercicio) const { return cierres_.value(ejercicio); }
  bool DadoDeBaja(ado::Recordset& bien);
  void FilaBase(ado::Recordset& bien, bool baja);
  void FilasGuardadas();
  void FilasNuevas();
  void Novedades(const QString& codigoBien, bool baja);
  void Agregar();

  PlanillaCalculo& planilla_;
  CajasGeneracion& cajas_;
  ArchivoPlanilla archivo_;
  QString ruta_;
  AvanceLimitado avance_;
  CoeficienteAjuste coeficientes_;
  RegPlanilla reg_;
  QHash<long long, QString> cierres_;  // closing date of each fiscal year, as text
  long long anioActual_ = 0;
  int hoja_ = 0;
  QString codigo_;    // asset code of the sheet being built
  QString novedad_;   // "0" on the asset's own sheet, else the improvement's number
  bool faltanFilas_ = false;
  bool hayGuardadas_ = false;
  long long ultimoGuardado_ = 0;  // fiscal year of the sheet's last stored row
};

void Generacion::Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta) {
  if (vbrt::Val(cajas_.IdDesde) == 0) cajas_.IdDesde = QStringLiteral("1");
  if (vbrt::Val(cajas_.IdHasta) == 0) cajas_.IdHasta = QStringLiteral("9999999");

  // The previous generation's file is nobody's any more.
  if (!planilla_.ArchivoPlanillas.isEmpty()) QFile::remove(planilla_.ArchivoPlanillas);
  planilla_.Limpiar();

  anioActual_ = Entero(KTStuffContable::gPeriodo);
  ado::Recordset bienes = Consultar(
      QStringLiteral("SELECT * FROM MA_BIENES WHERE CUENTA_CONTABLE BETWEEN ? AND ? AND CODIGO BETWEEN ? AND ? "
                     "AND PERIODO <= ? ORDER BY CUENTA_CONTABLE, CODIGO"),
      {Variant(vbrt::Trim(cuentaDesde)), Variant(vbrt::Trim(cuentaHasta)), Variant(vbrt::Val(vbrt::Trim(cajas_.IdDesde))),
       Variant(vbrt::Val(vbrt::Trim(cajas_.IdHasta))), Variant(anioActual_)});

  Progreso::Abrir(QStringLiteral("Planilla de Cálculo de Depreciaciones"), false);
  Progreso::SetVisible(false);
  if (bienes.Eof()) {
    Progreso::Terminar();
    MsgBox(QStringLiteral("No Hay datos para generar con esos parametros"), vb::Critical | vb::OKOnly);
    Progreso::Terminar();
    return;
  }

  LeerCierres();
  hoja_ = 1;
  ruta_ = archivo_.Crear();
  planilla_.ArchivoPlanillas = ruta_;
  for (; !bienes.Eof(); bienes.MoveNext()) {
    avance_.Linea(QStringLiteral("Código ") + Utilidades::NoNuloTexto(bienes.Value(QStringLiteral("CODIGO"))) +
                  QStringLiteral(" - ") + Utilidades::NoNuloTexto(bienes.Value(QStringLiteral("CUENTA_CONTABLE"))));
    const bool baja = DadoDeBaja(bienes);
    codigo_ = Columna(bienes, QStringLiteral("CODIGO"));
    novedad_ = QStringLiteral("0");
    FilaBase(bienes, baja);

    avance_.Linea(QStringLiteral("Obteniendo Datos guardados"));
    FilasGuardadas();
    // The stored rows carry their own months and rate; new rows take the screen's.
    const QString porcentaje = Columna(bienes, QStringLiteral("Porcentaje"));
    reg_.Asignar(R::Cant_Meses, vbrt::Trim(cajas_.Cant_Meses));
    reg_.Asignar(R::PORCENTAJE_DEP, TasaDelPeriodo(porcentaje, Utilidades::TextoADoble(vbrt::Trim(cajas_.Cant_Meses))));
    if (faltanFilas_ && !baja)
      FilasNuevas();
    else if (baja && !hayGuardadas_)
      Agregar();  // a written-off asset with nothing stored shows its one base row
    Novedades(codigo_, baja);
    ++hoja_;
  }

  planilla_.CantidadPlanillas = hoja_ - 1;
  for (int n = 1; n <= planilla_.CantidadPlanillas; ++n) {
    avance_.Linea(QStringLiteral("Cargando Planillas"), QString::number(n));
    planilla_.Cargar_Pagina(QString::number(n));
  }
  archivo_.Cerrar();
  Progreso::Terminar();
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

// Written off on or before the end of the current fiscal year. When that year has no
// row there is no end to compare with: a write-off date then counts as written off.
bool Generacion::DadoDeBaja(ado::Recordset& bien) {
  const QString fechaBaja = Columna(bien, QStringLiteral("Fecha_Baja"));
  if (fechaBaja.isEmpty()) {
    reg_.Asignar(R::Fecha_Baja, QString());
    return false;
  }
  QString desde, hasta;
  gContable().EjercicioRango(desde, hasta);
  reg_.Asignar(R::Fecha_Baja, fechaBaja);
  if (vbrt::Trim(hasta).isEmpty()) return true;
  return vbrt::CDate(fechaBaja).date() <= vbrt::CDate(hasta).date();
}

void Generacion::FilaBase(ado::Recordset& bien, bool baja) {
  reg_.Asignar(R::DadoDeBaja, baja ? QStringLiteral("-1") : QStringLiteral("0"));
  reg_.Asignar(R::NroPlanilla, QString::number(hoja_));
  const std::pair<R::Campo, const char*> columnas[] = {
      {R::Codigo, "CODIGO"},
      {R::Cuenta_Contable, "CUENTA_CONTABLE"},
      {R::Cuenta_Ejercicio, "Cuenta_Ejercicio"},
      {R::Cuenta_Acumulada, "Cuenta_Acumulada"},
      {R::Fecha_Compra, "Fecha_Compra"},
      {R::Periodo, "PERIODO"},
      {R::Importe, "importe"},
      {R::COSTO, "COSTO"},
      {R::Vida_Util, "Vida_Util"},
      {R::Valor_Recupero, "Valor_Recupero"},
      {R::Valor_RecuperoOriginal, "Valor_Recupero"},
  };
  for (const auto& [campo, columna] : columnas) reg_.Asignar(campo, Columna(bien, QString::fromLatin1(columna)));
  const QString meses = vbrt::Trim(cajas_.Cant_Meses);
  reg_.Asignar(R::Cant_Meses, meses);
  reg_.Asignar(R::Ejercicio, KTStuffContable::gPeriodo);
  reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anioActual_));
  reg_.Asignar(R::COEFICIENTE, QStringLiteral("1.00"));
  for (R::Campo campo : {R::ID, R::PeriodosTranscurridos, R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA,
                         R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA, R::IDCONTROL})
    reg_.Asignar(campo, QString());
  reg_.Asignar(R::Topeado, QStringLiteral("0"));
  reg_.Asignar(R::Blanqueado, QStringLiteral("0"));
  reg_.Asignar(R::PORCENTAJE_DEP,
               TasaDelPeriodo(Columna(bien, QStringLiteral("Porcentaje")), Utilidades::TextoAEntero(meses)));
  reg_.PonerFinDeLinea();
}

void Generacion::FilasGuardadas() {
  reg_.Asignar(R::Grabado, QStringLiteral("0"));
  const long long id = Entero(reg_.Texto(R::ID));
  ado::Recordset rs =
      Consultar(QStringLiteral("SELECT * FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND ID = ? ORDER BY PERIODO"),
                {Variant(Entero(codigo_)), Variant(id)});
  faltanFilas_ = true;
  hayGuardadas_ = !rs.Eof();
  if (!hayGuardadas_) {
    reg_.Asignar(R::PeriodosTranscurridos, QString());
    return;
  }
  const std::pair<R::Campo, const char*> columnas[] = {
      {R::COSTO, "COSTO"},
      {R::COEFICIENTE, "COEFICIENTE"},
      {R::CA_VC, "CA_VC"},
      {R::PORCENTAJE_DEP, "PORCENTAJE_DEP"},
      {R::DEP_EJERCICIO, "DEP_EJERCICIO"},
      {R::DEP_ACUMULADA, "DEP_ACUMULADA"},
      {R::DEP_AJUSTADA, "DEP_AJUSTADA"},
      {R::Valor_Recupero, "Valor_Recupero"},
      {R::DIF_DEP_AJUSTADA, "DIF_DEP_AJUSTADA"},
      {R::IDCONTROL, "IDCONTROL"},
  };
  for (int k = 1; !rs.Eof(); rs.MoveNext(), ++k) {
    avance_.Linea(QStringLiteral("Obteniendo Datos guardados (Código ") + codigo_ +
                  QString::number(Entero(reg_.Texto(R::ID))) + QStringLiteral(" )"));
    reg_.Asignar(R::Codigo, Columna(rs, QStringLiteral("Codigo")));
    reg_.Asignar(R::ID, Columna(rs, QStringLiteral("ID")));
    reg_.Asignar(R::Cuenta_Contable, Columna(rs, QStringLiteral("Cuenta")));
    reg_.Asignar(R::Ejercicio, Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Periodo"))));
    reg_.Asignar(R::FECHA_CIERRE, Columna(rs, QStringLiteral("FECHA_CIERRE")));
    // A stored row without its months cannot be recalculated: Null stops the run.
    reg_.Asignar(R::Cant_Meses, rs.Value(QStringLiteral("PERIODO_DE_CALCULO")).ToString());
    for (const auto& [campo, columna] : columnas)
      reg_.Asignar(campo, Utilidades::NoNuloTexto(rs.Value(QString::fromLatin1(columna))));
    reg_.Asignar(R::PeriodosTranscurridos, QString::number(k));
    reg_.Asignar(R::Grabado, QStringLiteral("-1"));
    Agregar();
    ultimoGuardado_ = Entero(Columna(rs, QStringLiteral("Periodo")));
  }
  faltanFilas_ = anioActual_ != Entero(reg_.Texto(R::Ejercicio));
  reg_.Asignar(R::Grabado, QStringLiteral("0"));
}

// The rows after the last stored one (or from the year of acquisition) up to the
// current year; the sheet's stored rows were just read, so their last year is known.
void Generacion::FilasNuevas() {
  const long long ultimo = hayGuardadas_ ? ultimoGuardado_ : Entero(reg_.Texto(R::Periodo)) - 1;
  auto ordinal = static_cast<std::int16_t>(Entero(reg_.Texto(R::PeriodosTranscurridos)) + 1);
  for (long long anio = ultimo + 1; anio <= anioActual_; ++anio, ++ordinal) {
    reg_.Asignar(R::PeriodosTranscurridos, QString::number(ordinal));
    reg_.Asignar(R::Ejercicio, QString::number(anio));
    reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anio));
    reg_.Asignar(R::DEP_AJUSTADA, QString());
    reg_.Asignar(R::DIF_DEP_AJUSTADA, QString());
    reg_.Asignar(R::COEFICIENTE,
                 anio != anioActual_ ? QStringLiteral("1")
                                     : vbrt::CStr(coeficientes_.Obtiene_Coeficiente(reg_.Recortado(R::Fecha_Compra),
                                                                                    reg_.Recortado(R::Cuenta_Contable))));
    reg_.Asignar(R::Grabado, QStringLiteral("0"));
    Agregar();
  }
}

void Generacion::Novedades(const QString& codigoBien, bool baja) {
  ado::Recordset rs = Consultar(
      QStringLiteral("SELECT * FROM MA_BIENES_NOVEDADES WHERE CODIGO = ? AND PERIODO <= ? ORDER BY ID"),
      {Variant(Entero(codigoBien)), Variant(anioActual_)});
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString id = Columna(rs, QStringLiteral("ID"));
    reg_.Asignar(R::ID, id);
    novedad_ = id;
    const QString meses = vbrt::Trim(cajas_.Cant_Meses);
    reg_.Asignar(R::Cant_Meses, meses);
    reg_.Asignar(R::PORCENTAJE_DEP,
                 TasaDelPeriodo(Columna(rs, QStringLiteral("Porcentaje")), Utilidades::TextoADoble(meses)));
    avance_.Linea(QStringLiteral("Obteniendo Novedades (Código ") + codigo_ + QStringLiteral(" - ID ") + id +
                  QStringLiteral(")"));
    reg_.Asignar(R::PeriodosTranscurridos, QString());
    ++hoja_;
    reg_.Asignar(R::COSTO, Columna(rs, QStringLiteral("COSTO")));
    reg_.Asignar(R::Fecha_Compra, Columna(rs, QStringLiteral("FECHA")));
    reg_.Asignar(R::Periodo, Columna(rs, QStringLiteral("PERIODO")));
    reg_.Asignar(R::Valor_Recupero, QStringLiteral("0.0"));
    reg_.Asignar(R::Valor_RecuperoOriginal, QStringLiteral("0.0"));
    for (R::Campo campo : {R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA, R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA,
                           R::IDCONTROL})
      reg_.Asignar(campo, QString());
    FilasGuardadas();
    if (faltanFilas_ && !baja) FilasNuevas();
    reg_.Asignar(R::ID, QString());
  }
}

void Generacion::Agregar() {
  reg_.Asignar(R::NroPlanilla, QString::number(hoja_));
  archivo_.Agregar(reg_);
}

}  // namespace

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
  for (int n = 2; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
  planilla.Cargar_Pagina(QStringLiteral("1"));
}

}  // namespace GeneracionPlanillas
