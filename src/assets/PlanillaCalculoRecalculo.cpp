// Recomputing the open rows of a page from a typed coefficient or adjusted cost, exactly,
// and blanking the rows a change leaves without a base.
#include "assets/PlanillaCalculo.h"
#include "assets/PlanillaCalculoInterno.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace NumerosPlanilla;
using namespace PlanillaCalculoInterno;

namespace {

// Shown formatted when it is a number, as it stands otherwise.
QString ComoNumero(const QString& texto) { return EsNumero(texto) ? FormatoDeTexto(texto) : texto; }

}  // namespace

bool PlanillaCalculo::RecalcularAlCargar(int ultimaGrabada) {
  if (filas_.empty() || NumeroDeCelda(CantidadFilas() - 1, ColGrabado) != 0) return false;
  int fila = ultimaGrabada;
  int columna = ColCoeficiente;
  return Recalcular(fila, columna);
}

bool PlanillaCalculo::RecalculaPlanilla(int& fila, int& columna) {
  SeparadorFijo separador;
  if (!Recalcular(fila, columna)) return false;
  Grabar_Pagina(Encabezado().lblPagina);
  return true;
}

bool PlanillaCalculo::Recalcular(int& fila, int& columna) {
  const int desde = std::max(fila, 0);
  if (columna == ColCaVc) {
    for (int r = desde; r < CantidadFilas(); ++r) {
      if (FilaAbierta(r) && Valor(r, ColCosto) == Currency()) {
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
  return true;
}

PlanillaCalculo::Base PlanillaCalculo::BaseDeFila(int r) const {
  if (r == 0) return {Inicial(0, ColCosto), Inicial(0, ColValorRecuperoOriginal)};
  return {Valor(r - 1, ColCaVc), Inicial(r - 1, ColValorRecupero)};
}

void PlanillaCalculo::RecalcularDesdeCoeficientes(int r) { DesdeCoeficientesDe(*this, r); }

const PlanillaCalculo::Exacta& PlanillaCalculo::CeldaExacta(int r, int k) const {
  return filas_[static_cast<size_t>(r)].exacto(static_cast<size_t>(k));
}

void PlanillaCalculo::RecalcularDesdeCostoAjustado(int r) {
  const Base base = BaseDeFila(r);
  const Currency ajustado = Valor(r, ColCaVc);
  // Kept to four decimals, so that the typed cost comes back from it.
  const Currency coeficiente = ajustado / Valor(r, ColCosto);
  Poner(r, ColCoeficiente, coeficiente);
  Poner(r, ColValorRecupero, Producto(base.recupero, Valor(r, ColCoeficiente)));
  // The depreciable base is the new cost less the recovery value restated with it,
  // as a reload of the page works it out: the figure shown is the one posted.
  Poner(r, ColDepEjercicio, Producto(Valor(r, ColPorcentaje), ajustado - Valor(r, ColValorRecupero), 100));
}

void PlanillaCalculo::Acumular(int r) { AcumularDe(*this, r); }

bool PlanillaCalculo::CambiarCostoAjustado(int fila, const QString& texto) {
  if (fila < 0 || fila >= CantidadFilas()) return false;
  if (Valor(fila, ColCosto) == Currency()) {
    MsgBox(MensajeCostoCero(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  SetCelda(fila, ColCaVc, ComoNumero(texto));
  int columna = ColCaVc;
  return RecalculaPlanilla(fila, columna);
}

void PlanillaCalculo::VerificaDepreciaciones() {
  SeparadorFijo separador;
  Procedimiento p(QStringLiteral("Blanqueando"));
  ArchivoPlanilla archivo;
  // The file read once; a rewritten record goes to the file and to this copy.
  std::vector<RegPlanilla> registros;
  qint64 cantidad = 0;

  p.Paso([&] { archivo.Abrir(ArchivoPlanillas); });
  p.Paso([&] {
    registros = archivo.LeerTodos();
    cantidad = static_cast<qint64>(registros.size());
  });
  auto escribir = [&](qint64 registro, const RegPlanilla& r) {
    archivo.Escribir(registro, r);
    registros[static_cast<size_t>(registro - 1)] = r;
  };
  for (qint64 registro = 1; registro <= cantidad && !p.Abandonado();) {
    qint64 siguiente = registro + 1;
    p.Paso([&] {
      RegPlanilla r = registros[static_cast<size_t>(registro - 1)];
      // A row without an ordinal (the one row of an asset written off with nothing
      // stored) is never computed by its page: its blank cost would be "capped" to
      // a negative depreciation of the whole recovery value.
      if (r.NumeroDe(RegPlanilla::PeriodosTranscurridos) <= 0) return;
      const double planilla = HojaDe(r);
      const Currency ajustado = r.ImporteDe(RegPlanilla::CA_VC);
      const Currency recupero = r.ImporteDe(RegPlanilla::Valor_Recupero);
      const Currency acumulada = Redondear(r.ImporteDe(RegPlanilla::DEP_ACUMULADA));
      const Currency depreciable = Redondear(ajustado) - Redondear(recupero);
      if (acumulada > depreciable) {
        // A stored row past the limit still stops the rows after it, but keeps its
        // own figures: the posting would otherwise rewrite history without an entry.
        if (EsAbierta(r.Texto(RegPlanilla::Grabado))) {
          r.Asignar(RegPlanilla::DEP_EJERCICIO,
                    Texto(ajustado - recupero - Importe(r.Texto(RegPlanilla::DEP_AJUSTADA))));
          r.Asignar(RegPlanilla::Topeado, QStringLiteral("-1"));
          r.PonerFinDeLinea();
          escribir(registro, r);
        }
        siguiente = BlanquearSiguientes(registros, escribir, registro, planilla);
      } else if (acumulada == depreciable && acumulada > Currency()) {
        BlanquearSiguientes(registros, escribir, registro, planilla);
      }
    });
    registro = siguiente;
  }
  p.Paso([&] { archivo.Cerrar(); });
}

qint64 PlanillaCalculo::BlanquearSiguientes(const std::vector<RegPlanilla>& registros,
                                           const std::function<void(qint64, const RegPlanilla&)>& escribir,
                                           qint64 registro, double planilla) {
  const auto cantidad = static_cast<qint64>(registros.size());
  for (qint64 n = registro + 1; n <= cantidad; ++n) {
    RegPlanilla vecino = registros[static_cast<size_t>(n - 1)];
    if (HojaDe(vecino) > planilla) return n;
    if (!EsAbierta(vecino.Texto(RegPlanilla::Grabado))) continue;
    vecino.Asignar(RegPlanilla::DEP_EJERCICIO, Formato(Currency()));
    vecino.Asignar(RegPlanilla::PORCENTAJE_DEP, Formato(Currency()));
    vecino.Asignar(RegPlanilla::Blanqueado, QStringLiteral("-1"));
    vecino.PonerFinDeLinea();
    escribir(n, vecino);
  }
  return cantidad + 1;
}
