#include "assets/PlanillaCalculo.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#include <functional>

using namespace NumerosPlanilla;

namespace {

constexpr int kFilasSinDesplazar = 8;
constexpr int kFilasBajoLaSuperior = 6;

// Grid column each computed record field is written back from.
struct CampoDeColumna {
  RegPlanilla::Campo campo;
  int columna;
};
constexpr CampoDeColumna kEscritura[] = {
    {RegPlanilla::COSTO, PlanillaCalculo::ColCosto},
    {RegPlanilla::COEFICIENTE, PlanillaCalculo::ColCoeficiente},
    {RegPlanilla::CA_VC, PlanillaCalculo::ColCaVc},
    {RegPlanilla::Valor_Recupero, PlanillaCalculo::ColValorRecupero},
    {RegPlanilla::PORCENTAJE_DEP, PlanillaCalculo::ColPorcentaje},
    {RegPlanilla::DEP_EJERCICIO, PlanillaCalculo::ColDepEjercicio},
    {RegPlanilla::DEP_AJUSTADA, PlanillaCalculo::ColDepAjustada},
    {RegPlanilla::DEP_ACUMULADA, PlanillaCalculo::ColDepAcumulada},
    {RegPlanilla::DIF_DEP_AJUSTADA, PlanillaCalculo::ColDifDepAjustada},
    {RegPlanilla::Blanqueado, PlanillaCalculo::ColBlanqueado},
    {RegPlanilla::IDCONTROL, PlanillaCalculo::ColIdControl},
};

QString ComoImporte(const QString& texto) { return Formato(Importe(texto)); }

// Shown formatted when it is a number, as it stands otherwise.
QString ComoNumero(const QString& texto) { return EsNumero(texto) ? Formato(Doble(texto)) : texto; }

QString PeriodoDeCalculo(const QString& meses) {
  const double n = NumeroInicial(meses);
  if (n == 0) return QString();
  if (n == 3) return QStringLiteral("T");
  if (n == 12) return QStringLiteral("A");
  return QStringLiteral("M");
}

// A stored row's saved flag is "-1", an open one's exactly "0".
bool EsAbierta(const QString& grabado) { return vbrt::Trim(grabado) == QStringLiteral("0"); }

// Hands each record of a sheet, in file order, to `porRegistro`, one step of the
// procedure per record; stops at the first record of a later sheet.
void RecorrerPlanilla(Procedimiento& p, ArchivoPlanilla& archivo, double planilla,
                      const std::function<void(RegPlanilla&, qint64)>& porRegistro) {
  qint64 cantidad = 0;
  qint64 registro = 1;
  p.Paso([&] {
    cantidad = archivo.CantidadRegistros();
    registro = archivo.BuscarPlanilla(planilla);
  });
  for (bool fin = false; !fin && registro <= cantidad && !p.Abandonado(); ++registro) {
    p.Paso([&] {
      RegPlanilla r = archivo.Leer(registro);
      const double nro = NumeroInicial(r.Texto(RegPlanilla::NroPlanilla));
      if (nro > planilla)
        fin = true;
      else if (nro == planilla)
        porRegistro(r, registro);
    });
  }
}

}  // namespace

const QString& PlanillaCalculo::Celda(int fila, int columna) const { return filas_.at(fila).celdas.at(columna); }

void PlanillaCalculo::SetCelda(int fila, int columna, const QString& texto) {
  filas_[fila].celdas.at(columna) = texto;
}

bool PlanillaCalculo::FilaAbierta(int fila) const { return EsAbierta(Celda(fila, ColGrabado)); }

void PlanillaCalculo::Limpiar() {
  ArchivoPlanillas.clear();
  CantidadPlanillas = 0;
  filas_.clear();
  cabecera_ = Cabecera();
  filaSuperior_ = 0;
}

QString PlanillaCalculo::MensajeCostoCero() {
  return QStringLiteral(
      "El Costo del Bien al Inicio es 0: no se puede calcular el coeficiente de ajuste. "
      "El CA ó VC no se modifica.");
}

void PlanillaCalculo::AgregarFila(const RegPlanilla& r) {
  using R = RegPlanilla;
  Fila fila;
  auto& c = fila.celdas;
  c[ColEjercicio] = r.Recortado(R::Ejercicio);
  c[ColPeriodos] = r.Recortado(R::PeriodosTranscurridos);
  c[ColFechaCierre] = r.Recortado(R::FECHA_CIERRE);
  c[ColPeriodoCalculo] = PeriodoDeCalculo(r.Texto(R::Cant_Meses));
  c[ColCosto] = ComoImporte(r.Texto(R::COSTO));
  c[ColCoeficiente] = r.Recortado(R::COEFICIENTE);
  c[ColCaVc] = ComoImporte(r.Texto(R::CA_VC));
  c[ColValorRecupero] = ComoNumero(r.Recortado(R::Valor_Recupero));
  c[ColPorcentaje] = ComoNumero(r.Recortado(R::PORCENTAJE_DEP));
  c[ColDepEjercicio] = ComoImporte(r.Texto(R::DEP_EJERCICIO));
  c[ColDepAjustada] = ComoImporte(r.Texto(R::DEP_AJUSTADA));
  c[ColDepAcumulada] = ComoImporte(r.Texto(R::DEP_ACUMULADA));
  c[ColGrabado] = r.Recortado(R::Grabado);
  c[ColDifDepAjustada] = ComoImporte(r.Texto(R::DIF_DEP_AJUSTADA));
  c[ColTopeado] = r.Recortado(R::Topeado);
  c[ColValorRecuperoOriginal] = ComoNumero(r.Recortado(R::Valor_RecuperoOriginal));
  c[ColBlanqueado] = r.Recortado(R::Blanqueado);
  c[ColIdControl] = r.Recortado(R::IDCONTROL);
  fila.oculta = c[ColFechaCierre].isEmpty();
  filas_.append(fila);

  cabecera_.lblCodigo = r.Recortado(R::Codigo);
  cabecera_.lblID = r.Recortado(R::ID);
  cabecera_.lblCta_Identificacion = r.Recortado(R::Cuenta_Contable);
  cabecera_.lblDepreciacion = r.Recortado(R::Cuenta_Ejercicio);
  cabecera_.lblDepreciacionAcumulada = r.Recortado(R::Cuenta_Acumulada);
  cabecera_.lblPagina = r.Recortado(R::NroPlanilla);
  cabecera_.lblPlanilla = QStringLiteral("Planilla Nº ") + cabecera_.lblPagina + QStringLiteral(" de ") +
                          QString::number(CantidadPlanillas);
  cabecera_.lblDadoDeBaja = r.Recortado(R::DadoDeBaja) == QStringLiteral("-1")
                                ? QStringLiteral("Dado de Baja (") + r.Recortado(R::Fecha_Baja) + QStringLiteral(")")
                                : QStringLiteral(".");
}

void PlanillaCalculo::Cargar_Pagina(const QString& nroPlanilla, const QString& /*sinUso*/) {
  Procedimiento p(QStringLiteral("Cargar_Pagina"));
  ArchivoPlanilla archivo;
  const double pedida = NumeroInicial(nroPlanilla);
  int ultimaGrabada = 0;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] {
    filas_.clear();
    filaSuperior_ = 0;
    cabecera_.lblPagina = vbrt::Trim(nroPlanilla);
  });
  RecorrerPlanilla(p, archivo, pedida, [&](RegPlanilla& r, qint64) {
    AgregarFila(r);
    if (NumeroInicial(r.Texto(RegPlanilla::Grabado)) == -1) ultimaGrabada = CantidadFilas() - 1;
  });
  p.Paso([&] { archivo.Cerrar(); });
  p.Paso([&] {
    if (filas_.isEmpty() || NumeroInicial(filas_.last().celdas[ColGrabado]) != 0) return;
    int fila = ultimaGrabada;
    int columna = ColCoeficiente;
    RecalculaPlanilla(fila, columna);
  });
  p.Paso([&] {
    if (CantidadFilas() > kFilasSinDesplazar) filaSuperior_ = CantidadFilas() - kFilasBajoLaSuperior;
  });
}

bool PlanillaCalculo::RecalculaPlanilla(int& fila, int& columna) {
  const int desde = std::max(fila, 0);
  if (columna == ColCaVc) {
    for (int r = desde; r < CantidadFilas(); ++r) {
      if (FilaAbierta(r) && Doble(Celda(r, ColCosto)) == 0) {
        MsgBox(MensajeCostoCero(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
        return false;
      }
    }
  }
  for (int r = desde; r < CantidadFilas(); ++r) {
    if (!FilaAbierta(r)) continue;
    if (columna == ColCoeficiente)
      RecalcularDesdeCoeficientes(r);
    else if (columna == ColCaVc)
      RecalcularDesdeCostoAjustado(r);
  }
  for (int r = 0; r < CantidadFilas(); ++r)
    if (FilaAbierta(r)) Acumular(r);
  Grabar_Pagina(cabecera_.lblPagina);
  return true;
}

namespace {

// What a row starts from: the row before it, or the asset itself for row 0.
struct Base {
  double costoInicial;
  Currency recupero;
};

Base BaseDeFila(const PlanillaCalculo& p, int r) {
  if (r == 0)
    return {NumeroInicial(p.Celda(0, PlanillaCalculo::ColCosto)),
            Currency::FromDouble(NumeroInicial(p.Celda(0, PlanillaCalculo::ColValorRecuperoOriginal)))};
  return {Doble(p.Celda(r - 1, PlanillaCalculo::ColCaVc)),
          Currency::FromDouble(NumeroInicial(p.Celda(r - 1, PlanillaCalculo::ColValorRecupero)))};
}

}  // namespace

void PlanillaCalculo::RecalcularDesdeCoeficientes(int r) {
  const Base base = BaseDeFila(*this, r);
  SetCelda(r, ColCosto, Formato(base.costoInicial));
  const double ajustado = Redondear(Doble(Celda(r, ColCoeficiente)) * base.costoInicial);
  SetCelda(r, ColValorRecupero, Formato(base.recupero * Importe(Celda(r, ColCoeficiente))));
  SetCelda(r, ColCaVc, Formato(ajustado));
  if (NumeroInicial(Celda(r, ColTopeado)) != 0) return;  // a capped row keeps its cut
  SetCelda(r, ColDepEjercicio,
           Formato(Redondear(Doble(Celda(r, ColPorcentaje)) * (ajustado - Doble(Celda(r, ColValorRecupero))) / 100)));
}

void PlanillaCalculo::RecalcularDesdeCostoAjustado(int r) {
  const Base base = BaseDeFila(*this, r);
  const double ajustado = Doble(Celda(r, ColCaVc));
  const double coeficiente = Redondear(ajustado / Doble(Celda(r, ColCosto)));
  const double depreciable = ajustado - Doble(Celda(r, ColValorRecupero));
  SetCelda(r, ColCoeficiente, vbrt::CStr(coeficiente));
  SetCelda(r, ColValorRecupero, Formato(base.recupero * Importe(Celda(r, ColCoeficiente))));
  SetCelda(r, ColDepEjercicio, Formato(Redondear(Doble(Celda(r, ColPorcentaje)) * depreciable / 100)));
}

void PlanillaCalculo::Acumular(int r) {
  if (r > 0) {
    const Currency anterior = Importe(Celda(r - 1, ColDepAcumulada));
    SetCelda(r, ColDepAjustada, Formato(anterior * Importe(Celda(r, ColCoeficiente))));
    SetCelda(r, ColDifDepAjustada, Formato(Importe(Celda(r, ColDepAjustada)) - anterior));
  }
  SetCelda(r, ColDepAcumulada, Formato(Importe(Celda(r, ColDepEjercicio)) + Importe(Celda(r, ColDepAjustada))));
  if (NumeroInicial(Celda(r, ColBlanqueado)) == -1) {
    SetCelda(r, ColDepEjercicio, Formato(Currency()));
    SetCelda(r, ColPorcentaje, Formato(Currency()));
  }
}

void PlanillaCalculo::Grabar_Pagina(const QString& nroPlanilla) {
  Procedimiento p{QString()};
  ArchivoPlanilla archivo;
  const double pedida = NumeroInicial(nroPlanilla);

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  RecorrerPlanilla(p, archivo, pedida, [&](RegPlanilla& r, qint64 registro) {
    const double periodo = NumeroInicial(r.Texto(RegPlanilla::PeriodosTranscurridos));
    if (periodo <= 0) return;
    const int fila = vbrt::CLng(periodo) - 1;
    // Stored rows are never recomputed: their records stay as the database gave
    // them, so the posting writes back exactly what it read.
    if (fila >= CantidadFilas() || !FilaAbierta(fila)) return;
    for (const CampoDeColumna& e : kEscritura) r.Asignar(e.campo, Celda(fila, e.columna));
    archivo.Escribir(registro, r);
  });
  p.Paso([&] { archivo.Cerrar(); });
}

bool PlanillaCalculo::CambiarCostoAjustado(int fila, const QString& texto) {
  if (fila < 0 || fila >= CantidadFilas()) return false;
  if (Doble(Celda(fila, ColCosto)) == 0) {
    MsgBox(MensajeCostoCero(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  SetCelda(fila, ColCaVc, ComoNumero(texto));
  int columna = ColCaVc;
  return RecalculaPlanilla(fila, columna);
}

void PlanillaCalculo::VerificaDepreciaciones() {
  Procedimiento p(QStringLiteral("Blanqueando"));
  ArchivoPlanilla archivo;
  qint64 cantidad = 0;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] { cantidad = archivo.CantidadRegistros(); });
  for (qint64 registro = 1; registro <= cantidad && !p.Abandonado();) {
    qint64 siguiente = registro + 1;
    p.Paso([&] {
      RegPlanilla r = archivo.Leer(registro);
      // A row without an ordinal (the one row of an asset written off with nothing
      // stored) is never computed by its page: its blank cost would be "capped" to
      // a negative depreciation of the whole recovery value.
      if (NumeroInicial(r.Texto(RegPlanilla::PeriodosTranscurridos)) <= 0) return;
      const double planilla = NumeroInicial(r.Texto(RegPlanilla::NroPlanilla));
      const Currency ajustado = Importe(r.Texto(RegPlanilla::CA_VC));
      const Currency recupero = Importe(r.Texto(RegPlanilla::Valor_Recupero));
      const Currency acumulada = Redondear(Importe(r.Texto(RegPlanilla::DEP_ACUMULADA)));
      const Currency depreciable = Redondear(ajustado) - Redondear(recupero);
      if (acumulada > depreciable) {
        // A stored row past the limit still stops the rows after it, but keeps its
        // own figures: the posting would otherwise rewrite history without an entry.
        if (EsAbierta(r.Texto(RegPlanilla::Grabado))) {
          r.Asignar(RegPlanilla::DEP_EJERCICIO,
                    vbrt::CStr(ajustado - recupero - Importe(r.Texto(RegPlanilla::DEP_AJUSTADA))));
          r.Asignar(RegPlanilla::Topeado, QStringLiteral("-1"));
          r.PonerFinDeLinea();
          archivo.Escribir(registro, r);
        }
        siguiente = BlanquearSiguientes(archivo, registro, planilla);
      } else if (acumulada == depreciable && acumulada > Currency()) {
        BlanquearSiguientes(archivo, registro, planilla);
      }
    });
    registro = siguiente;
  }
  p.Paso([&] { archivo.Cerrar(); });
}

qint64 PlanillaCalculo::BlanquearSiguientes(ArchivoPlanilla& archivo, qint64 registro, double planilla) {
  const qint64 cantidad = archivo.CantidadRegistros();
  for (qint64 n = registro + 1; n <= cantidad; ++n) {
    RegPlanilla vecino = archivo.Leer(n);
    if (NumeroInicial(vecino.Texto(RegPlanilla::NroPlanilla)) > planilla) return n;
    if (!EsAbierta(vecino.Texto(RegPlanilla::Grabado))) continue;
    vecino.Asignar(RegPlanilla::DEP_EJERCICIO, Formato(Currency()));
    vecino.Asignar(RegPlanilla::PORCENTAJE_DEP, Formato(Currency()));
    vecino.Asignar(RegPlanilla::Blanqueado, QStringLiteral("-1"));
    vecino.PonerFinDeLinea();
    archivo.Escribir(n, vecino);
  }
  return cantidad + 1;
}
