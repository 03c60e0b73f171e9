// The ledgers' user, and the names the accounting object keeps for the builders:
// callers outside the program reach them there, as they always have.
#include "auxledgers/MayoresAuxiliares.h"

#include "accounting/KTDLL.h"

MayoresAuxiliares::MayoresAuxiliares(const KTDLL& contable) : gUsuarioLogeado(contable.gUsuarioLogeado) {}

void KTDLL::GeneraAuxiliarMayor(const QString& Ejercicio, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                bool EsMayor, bool AgrupaCcostos, QStringList& gCcostos, const Variant& CuentaDesde,
                                const Variant& CuentaHasta, const Variant& TodosLosCopiadores,
                                const Variant& EsArchivoLegal, const QString& Moneda, bool CtaPorVto,
                                bool CtaPorAplicacion, const QString& lIn) {
  MayoresAuxiliares::PedidoMayor pedido(Ejercicio, Fecha_Desde, Fecha_Hasta, EsMayor, AgrupaCcostos);
  pedido.CuentaDesde = CuentaDesde;
  pedido.CuentaHasta = CuentaHasta;
  pedido.TodosLosCopiadores = TodosLosCopiadores;
  pedido.EsArchivoLegal = EsArchivoLegal;
  pedido.Moneda = Moneda;
  pedido.CtaPorVto = CtaPorVto;
  pedido.CtaPorAplicacion = CtaPorAplicacion;
  pedido.lIn = lIn;
  MayoresAuxiliares(*this).GeneraAuxiliarMayor(pedido, gCcostos);
}

void KTDLL::GeneraAuxiliarSaldosMensuales(const QString& PeriodoDesde, const QString& PeriodoHasta, bool Ajustado) {
  MayoresAuxiliares(*this).GeneraAuxiliarSaldosMensuales(PeriodoDesde, PeriodoHasta, Ajustado);
}

double KTDLL::PorcentajeIndice(const QString& QueCuenta, const QString& Anio, const QString& Mes, bool* Existe) {
  return MayoresAuxiliares(*this).PorcentajeIndice(QueCuenta, Anio, Mes, Existe);
}

void KTDLL::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                     const Variant& EsArchivoLegal) {
  MayoresAuxiliares(*this).GeneraAuxiliarSubdiarios(Fecha_Desde, Fecha_Hasta, TipoSub, EsArchivoLegal);
}
