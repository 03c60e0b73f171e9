// The ledgers' user, and the builders the accounting object hands its suite names to:
// callers outside the program reach them there, as they always have.
#include "auxledgers/MayoresAuxiliares.h"

#include "accounting/KTDLL.h"

// Fills the accounting object's table of builders with lambdas that lead back to this class. Each
// call makes a temporary MayoresAuxiliares, which copies the user at that moment, so a later
// change of user counts from the next call.
MayoresAuxiliares::MayoresAuxiliares(const KTDLL& contable) : gUsuarioLogeado(contable.gUsuarioLogeado) {}

void MayoresAuxiliares::Instalar() {
  // Held by reference: the assignments below must land in the shared table, not in a copy.
  KTDLL::Constructores& c = KTDLL::ConstructoresInstalados();
  c.Mayor = [](const KTDLL& contable, const KTDLL::ArgumentosMayor& a, QStringList& gCcostos) {
    // Fields outside the constructor are copied one by one; one left out would silently keep its
    // default.
    PedidoMayor pedido(a.Ejercicio, a.Fecha_Desde, a.Fecha_Hasta, a.EsMayor, a.AgrupaCcostos);
    pedido.CuentaDesde = a.CuentaDesde;
    pedido.CuentaHasta = a.CuentaHasta;
    pedido.TodosLosCopiadores = a.TodosLosCopiadores;
    pedido.EsArchivoLegal = a.EsArchivoLegal;
    pedido.Moneda = a.Moneda;
    pedido.CtaPorVto = a.CtaPorVto;
    pedido.CtaPorAplicacion = a.CtaPorAplicacion;
    pedido.lIn = a.lIn;
    MayoresAuxiliares(contable).GeneraAuxiliarMayor(pedido, gCcostos);
  };
  c.SaldosMensuales = [](const KTDLL& contable, const QString& PeriodoDesde, const QString& PeriodoHasta,
                         bool Ajustado) {
    MayoresAuxiliares(contable).GeneraAuxiliarSaldosMensuales(PeriodoDesde, PeriodoHasta, Ajustado);
  };
  c.PorcentajeIndice = [](const KTDLL& contable, const QString& QueCuenta, const QString& Anio, const QString& Mes,
                          bool* Existe) { return MayoresAuxiliares(contable).PorcentajeIndice(QueCuenta, Anio, Mes, Existe); };
  // The dates stay non-const references down the chain, so whatever the builder changes in them
  // reaches the caller.
  c.Subdiarios = [](const KTDLL& contable, QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                    const Variant& EsArchivoLegal) {
    MayoresAuxiliares(contable).GeneraAuxiliarSubdiarios(Fecha_Desde, Fecha_Hasta, TipoSub, EsArchivoLegal);
  };
}
