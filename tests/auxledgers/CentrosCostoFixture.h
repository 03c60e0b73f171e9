#pragma once
// The cost-centre ledger on an empty schema: a case writes cost-centre lines (each
// with the journal line it belongs to), runs GeneraAuxiliarMayor with AgrupaCcostos
// for the list in gContable().gCcostos, and reads the user's rows back.
#include "MayorFixture.h"
#include "Mayores.h"

namespace centros {

// A cost-centre line as stored: the code and fiscal year keep their blanks.
struct Linea {
  QString centro;
  QDate fecha;
  QString cuenta;
  QString importe;
  char lado = 'D';
  QString periodo = QStringLiteral("2025");
};

struct Llamada {
  QString ejercicio = QStringLiteral("2025");
  QString desde = QStringLiteral("01/03/2025");
  QString hasta = QStringLiteral("31/03/2025");
  QStringList lista = {QStringLiteral("1")};
  Variant cuentaDesde, cuentaHasta;
};

}  // namespace centros

class CentrosCostoFixture : public MayorFixture {
 protected:
  void SetUp() override {
    MayorFixture::SetUp();
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31), true);
    fixtures::AgregarEjercicio(Cn(), 2025, QDate(2025, 1, 1), QDate(2025, 12, 31));
    fixtures::AgregarEjercicio(Cn(), 1, QDate(2001, 1, 1), QDate(2001, 12, 31));
  }

  // The journal line (an entry of the subledger "VT" of its own, with a detail and a
  // voucher) and its cost-centre line.
  void Agregar(const centros::Linea& l) {
    fixtures::OpcionesAsiento o;
    o.periodo = l.periodo.trimmed();
    o.tipoReg = QStringLiteral("VT");
    o.detalle = QStringLiteral("Det ") + l.cuenta;
    fixtures::AgregarAsiento(Cn(), l.fecha, {fixtures::Linea(l.cuenta, Currency::FromText(l.importe), l.lado)}, o);
    Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET TC = 'FA', SUCURSAL = '0001', NUMERO = '00000042', LETRA = 'A' "
                                "WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)"));
    Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], "
                                "Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) SELECT ?, ?, CUENTA, FECHA, "
                                "[NUMERO ASIENTO], SECUENCIA, TIPO_REG, MES_OPERATIVO, [DEBE-HABER], IMPORTE FROM "
                                "MV_ASIENTOS WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)"),
                 {Variant(l.centro), Variant(l.periodo)});
  }

  void Vaciar() {
    Sql(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
    Sql(QStringLiteral("DELETE FROM MV_ASIENTOS"));
  }

  void Correr(const centros::Llamada& l, const Variant& legal = Variant()) {
    KTDLL& k = gContable();
    k.gUsuarioLogeado = QStringLiteral("ana");
    k.gCcostos = l.lista;
    MayoresAuxiliares::PedidoMayor pedido(l.ejercicio, l.desde, l.hasta, true, true);
    pedido.CuentaDesde = l.cuentaDesde;
    pedido.CuentaHasta = l.cuentaHasta;
    pedido.EsArchivoLegal = legal;
    MayoresAuxiliares(k).GeneraAuxiliarMayor(pedido, k.gCcostos);
  }

  // Each row as "CCosto/CUENTA/debe/haber/parcial/anterior/periodo/actual".
  QStringList Resumen(const QString& usuario = QStringLiteral("ana")) {
    QStringList r;
    for (const mayor::Fila& f : Filas(usuario)) {
      QStringList partes;
      for (const char* c : {"CCosto", "CUENTA", "Importe-Debe", "Importe-Haber", "SALDO_PARCIAL", "Saldo_Anterior",
                            "Saldo_Periodo", "Saldo_Actual"})
        partes << f.value(QLatin1String(c), QStringLiteral("-"));
      r << partes.join(QLatin1Char('/'));
    }
    return r;
  }
};
