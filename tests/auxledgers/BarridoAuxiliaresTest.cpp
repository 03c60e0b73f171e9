// Test kind: database
// Every statement of the work-table builders refused in turn, each answer of the
// error box given: the general ledger, the trial balance, the cost-centre ledger,
// the monthly balances and the subledger journal keep one promise. Over a complete
// table the user built before, a run either stands whole or leaves that table as it
// was (its rows and its mark of completion), and then the user hears that nothing
// was written.
#include "CentrosCostoFixture.h"

#include "Mayores.h"
#include "data/Transaccion.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"

#include <functional>

namespace {

QDate D(int dia, int mes) { return QDate(2025, mes, dia); }

// A builder: the run that builds the user's earlier complete table, and the run
// the sweep refuses, over other dates.
struct Caso {
  const char* nombre;
  const char* tabla;
  std::function<void()> anterior;
  std::function<void()> grabar;
};

class BarridoAuxiliares : public CentrosCostoFixture {
 protected:
  // A fresh file: lines in February and March (each an entry of the subledger VT
  // with its cost-centre line), another user's rows and his run cut short, the
  // accounts adjustable with their indices, then the user's earlier table built
  // whole by the program.
  void Fresco(const Caso& c) {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
    Agregar({"1", D(5, 2), "1101", "7", 'D'});
    for (const char* cuenta : {"1101", "2", "4101"}) Agregar({"1", D(5, 3), cuenta, "10", 'D'});
    Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 1, INDICE = '1'"));
    for (int mes = 1; mes <= 12; ++mes)
      Cn().Execute(QStringLiteral("INSERT OR REPLACE INTO MA_INDAJUSTE ([AÑO], MES, INDICE1, INDICE2) VALUES (2025, ?, ?, 50)"),
                   {mes, 100.0 + mes});
    for (const char* tabla : {"AUX_MAYORES", "AUX_SALDOSMENSUALES", "AUX_SUBDIARIOS"})
      Sql(QStringLiteral("INSERT INTO %1 (Usuario) VALUES ('luis')").arg(QLatin1String(tabla)));
    Sql("INSERT INTO AUX_CORRIDAS (Tabla, Usuario, Completa, Inicio) VALUES ('AUX_MAYORES', 'luis', 0, '2025-01-02 11:00:00')");
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    mensajes.shown.clear();
    c.anterior();
    ASSERT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    ASSERT_GT(Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Usuario = 'ana'").arg(QLatin1String(c.tabla))).toInt(), 0);
    mensajes.shown.clear();
  }

  static void Mayor(const QString& desde, const QString& hasta, bool esMayor = true, bool centros = false) {
    QStringList lista{QStringLiteral("1")};
    Mayores().GeneraAuxiliarMayor(Pedido2025(desde, hasta, esMayor, centros), lista);
  }
  static void Subdiario(const QString& desde, const QString& hasta) {
    QString d = desde, h = hasta;
    Mayores().GeneraAuxiliarSubdiarios(d, h, QStringLiteral("VT"));
  }

  // Sweeps each builder's refused run over the user's earlier complete table.
  void Barrer(std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      Barrido::Escritura e;
      e.conexion = [this]() -> ado::Connection& { return Cn(); };
      e.preparar = [this, &c] { Fresco(c); };
      e.grabar = c.grabar;
      // A second run writes the user's rows again under new row identities, and
      // marks its run at the time it runs.
      e.variables = {QStringLiteral("AUX_MAYORES.ID"), QStringLiteral("AUX_SALDOSMENSUALES.ID"),
                     QStringLiteral("AUX_SUBDIARIOS.ID"), QStringLiteral("AUX_CORRIDAS.Inicio"),
                     QStringLiteral("AUX_CORRIDAS.Fin")};
      e.conservadas = {QString::fromLatin1(c.tabla), QStringLiteral("AUX_CORRIDAS")};
      e.textoNadaGrabado = Transaccion::TextoNadaGrabado();
      const Barrido::Resumen r = Barrido::Recorrer(e);
      EXPECT_GT(r.corridas, 0);
    }
  }

  const QString feb1 = QStringLiteral("01/02/2025"), feb28 = QStringLiteral("28/02/2025");
  const QString mar1 = QStringLiteral("01/03/2025"), mar31 = QStringLiteral("31/03/2025");
};

TEST_F(BarridoAuxiliares, MayorPorCuentas) {
  Barrer({{"general ledger", "AUX_MAYORES", [&] { Mayor(feb1, feb28); }, [&] { Mayor(mar1, mar31); }},
          {"trial balance", "AUX_MAYORES", [&] { Mayor(feb1, feb28, false); }, [&] { Mayor(mar1, mar31, false); }}});
}

TEST_F(BarridoAuxiliares, MayorPorCentrosDeCosto) {
  Barrer({{"cost-centre ledger", "AUX_MAYORES", [&] { Mayor(feb1, feb28, true, true); },
           [&] { Mayor(mar1, mar31, true, true); }}});
}

TEST_F(BarridoAuxiliares, SaldosMensuales) {
  Barrer({{"monthly balances", "AUX_SALDOSMENSUALES",
           [] { Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("01/2025"), QStringLiteral("02/2025"), false); },
           [] { Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("03/2025"), QStringLiteral("04/2025"), false); }}});
}

TEST_F(BarridoAuxiliares, Subdiarios) {
  Barrer({{"subledger journal", "AUX_SUBDIARIOS", [&] { Subdiario(feb1, feb28); }, [&] { Subdiario(mar1, mar31); }}});
}

}  // namespace
