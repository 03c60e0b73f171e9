// Fixture kind: database
#pragma once
// The general-ledger builder on an empty schema: a case writes the journal lines it
// needs, runs GeneraAuxiliarMayor for a user and reads back that user's rows of
// AUX_MAYORES, every column, in the order they were written.
#include "Mayores.h"
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "platform/ado/Connection.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Currency.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Private members of KTDLL that have tests of their own.
class PruebasAuxiliares {
 public:
  static Currency ObtieneCotizacion(const Variant& id, const QString& moneda) {
    return Mayores().ObtieneCotizacion(id, moneda);
  }
  static QString Obtiene_Copiador(const QString& cuenta) { return Mayores().Obtiene_Copiador(cuenta); }
};

namespace mayor {

// A row as the columns that hold a value, each shown as text: amounts as plain
// numbers ("1150", "0.3333"), dates as stored. A column missing here is NULL.
using Fila = QMap<QString, QString>;

inline const QString kSinTitulo = QString(4, QChar(0xFF));

// What a call passes; the defaults are a March 2025 ledger of every account.
struct Llamada {
  QString desde = QStringLiteral("01/03/2025");
  QString hasta = QStringLiteral("31/03/2025");
  bool esMayor = true;
  Variant cuentaDesde, cuentaHasta, todosLosCopiadores, esArchivoLegal;
  QString moneda;
  bool porVto = false;
  bool porAplicacion = false;
  QString lIn;
};

// A journal line with the columns a case sets beyond the entry's own.
struct Linea {
  QDate fecha;
  QString cuenta;
  QString importe;
  char lado = 'D';
  QMap<QString, Variant> extra;  // column -> value
};

}  // namespace mayor

class MayorFixture : public ContableVacio {
 protected:
  void SetUp() override {
    ContableVacio::SetUp();
    for (const char* c : {"1101", "2", "4101", "10", "110"}) fixtures::AgregarCuenta(Cn(), c, QStringLiteral("Cuenta"));
  }

  // Writes the line as an entry of its own and sets its extra columns; returns its
  // entry number.
  int Agregar(const mayor::Linea& l) {
    fixtures::OpcionesAsiento o;
    if (l.extra.contains(QStringLiteral("ESRESUMEN"))) o.esResumen = static_cast<int>(l.extra.value(QStringLiteral("ESRESUMEN")).ToLong());
    const int n = fixtures::AgregarAsiento(
        Cn(), l.fecha, {fixtures::Linea(l.cuenta, Currency::FromText(l.importe), l.lado)}, o);
    for (auto it = l.extra.cbegin(); it != l.extra.cend(); ++it) {
      if (it.key() == QLatin1String("ESRESUMEN")) continue;
      Cn().Execute(QStringLiteral("UPDATE MV_ASIENTOS SET [%1] = ? WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)").arg(it.key()),
                   {it.value()});
    }
    return n;
  }

  void Correr(const mayor::Llamada& l, const QString& usuario = QStringLiteral("ana")) {
    gContable().gUsuarioLogeado = usuario;
    QStringList centros;
    MayoresAuxiliares::PedidoMayor pedido(QStringLiteral("2025"), l.desde, l.hasta, l.esMayor);
    pedido.CuentaDesde = l.cuentaDesde;
    pedido.CuentaHasta = l.cuentaHasta;
    pedido.TodosLosCopiadores = l.todosLosCopiadores;
    pedido.EsArchivoLegal = l.esArchivoLegal;
    pedido.Moneda = l.moneda;
    pedido.CtaPorVto = l.porVto;
    pedido.CtaPorAplicacion = l.porAplicacion;
    pedido.lIn = l.lIn;
    Mayores().GeneraAuxiliarMayor(pedido, centros);
  }

  static QString Texto(const QVariant& v, const QString& columna) {
    static const QStringList importes = {"Saldo_Anterior", "Saldo_Periodo", "Saldo_Actual", "SALDO_PARCIAL",
                                         "Importe-Debe", "Importe-Haber"};
    if (importes.contains(columna)) return Currency::FromDouble(v.toDouble()).ToString();
    return v.toString();
  }

  // Every row of the user, in the order written.
  QList<mayor::Fila> Filas(const QString& usuario = QStringLiteral("ana")) {
    QSqlQuery q(base->Db());
    q.prepare(QStringLiteral("SELECT * FROM AUX_MAYORES WHERE Usuario = ? ORDER BY ID"));
    q.addBindValue(usuario);
    EXPECT_TRUE(q.exec());
    QList<mayor::Fila> filas;
    while (q.next()) {
      mayor::Fila f;
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i) != QLatin1String("ID") && !q.isNull(i)) f.insert(r.fieldName(i), Texto(q.value(i), r.fieldName(i)));
      filas << f;
    }
    return filas;
  }

  // The header row of an account.
  static mayor::Fila Cabecera(const QString& cuenta, const QString& anterior, const QString& titulo = mayor::kSinTitulo) {
    return {{"Usuario", "ana"}, {"CUENTA", cuenta}, {"Saldo_Anterior", anterior}, {"TituloCopiador", titulo}};
  }

  // A movement row of a plain journal line (no voucher, no due date).
  static mayor::Fila Movimiento(const QString& cuenta, int asiento, const QString& fecha, const QString& debe,
                                const QString& haber, const QString& parcial, const QString& actual,
                                const QString& periodo, const QString& detalle = QStringLiteral("  ")) {
    return {{"Usuario", "ana"},
            {"CUENTA", cuenta},
            {"NUMERO ASIENTO", QString::number(asiento)},
            {"Fecha", fecha + QStringLiteral(" 00:00:00")},
            {"Detalle", detalle},
            {"TC", ""},
            {"SUCURSAL", ""},
            {"NUMERO", ""},
            {"Letra", ""},
            {"NroComprobanteBancario", ""},
            {"OrdenDeCompra", ""},
            {"IdVendedor", ""},
            {"TituloCopiador", mayor::kSinTitulo},
            {"Importe-Debe", debe},
            {"Importe-Haber", haber},
            {"SALDO_PARCIAL", parcial},
            {"Saldo_Actual", actual},
            {"Saldo_Periodo", periodo},
            {"Tipo_Reg", ""},
            {"ConVto", "N"}};
  }

  static mayor::Fila Con(mayor::Fila f, const mayor::Fila& cambios) {
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
      if (it.value() == QLatin1String("<NULL>"))
        f.remove(it.key());
      else
        f.insert(it.key(), it.value());
    }
    return f;
  }

  static mayor::Fila Balance(const QString& cuenta, const QString& anterior, const QString& debe,
                             const QString& haber, const QString& actual) {
    return {{"Usuario", "ana"},      {"CUENTA", cuenta},       {"Saldo_Anterior", anterior},
            {"Importe-Debe", debe}, {"Importe-Haber", haber}, {"Saldo_Actual", actual}};
  }
};

inline void PrintTo(const mayor::Fila& f, std::ostream* os) {
  *os << "{";
  for (auto it = f.cbegin(); it != f.cend(); ++it) *os << it.key().toStdString() << "=" << it.value().toStdString() << "; ";
  *os << "}";
}
