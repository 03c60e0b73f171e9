// The suite's names for the auxiliary-ledger builders. The builders live in a library
// built after this one, so they reach this object through what that library installs;
// a caller that runs before it is told so instead of getting an empty table.
#include "accounting/KTDLL.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/VbError.h"

namespace {

template <typename F>
const F& Instalado(const F& f) {
  if (!f) throw VbError(VbErr::ObjectVariableNotSet, QStringLiteral("Los mayores auxiliares no están disponibles"));
  return f;
}

}  // namespace

KTDLL::Constructores& KTDLL::ConstructoresInstalados() {
  static Constructores constructores;
  static const bool unido = EstadoPrograma::Unir([] { constructores = Constructores{}; });
  (void)unido;
  return constructores;
}

void KTDLL::GeneraAuxiliarMayor(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                bool EsMayor, bool AgrupaCcostos, QStringList& gCcostos, const Variant& CuentaDesde,
                                const Variant& CuentaHasta, const Variant& TodosLosCopiadores,
                                const Variant& EsArchivoLegal, const QString& Moneda, bool CtaPorVto,
                                bool CtaPorAplicacion, const QString& lIn) {
  const ArgumentosMayor argumentos{Ejercicio,          Fecha_Desde,    Fecha_Hasta, EsMayor,  AgrupaCcostos,
                                   CuentaDesde,        CuentaHasta,    TodosLosCopiadores,   EsArchivoLegal,
                                   Moneda,             CtaPorVto,      CtaPorAplicacion,     lIn};
  Instalado(ConstructoresInstalados().Mayor)(*this, argumentos, gCcostos);
}

void KTDLL::GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado) {
  Instalado(ConstructoresInstalados().SaldosMensuales)(*this, PeriodoDesde, PeriodoHasta, Ajustado);
}

double KTDLL::PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes, bool* Existe) {
  return Instalado(ConstructoresInstalados().PorcentajeIndice)(*this, QueCuenta, Anio, Mes, Existe);
}

void KTDLL::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                     const Variant& EsArchivoLegal) {
  Instalado(ConstructoresInstalados().Subdiarios)(*this, Fecha_Desde, Fecha_Hasta, TipoSub, EsArchivoLegal);
}
