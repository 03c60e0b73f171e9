// Test kind: database
// Every statement of the work-table builders refused in turn, each answer of the
// error box given. The cost-centre ledger and the monthly balances are whole or
// nothing; the general ledger's account modes commit what a run left at an error box
// wrote, and keep their own promise instead: no other user's row touched, nothing
// but the user's rows of the clean run, none of them twice, and a run that did not
// finish never marked complete.
#include "CentrosCostoFixture.h"

#include "Mayores.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"

namespace {

QDate D(int dia, int mes) { return QDate(2025, mes, dia); }

// The rows of a table without their first column (the row identity), sorted.
QStringList SinId(const Barrido::Foto& foto, const QString& tabla, const QString& usuario, bool delUsuario) {
  QStringList filas;
  for (const auto& [t, rs] : foto) {
    if (t.compare(tabla, Qt::CaseInsensitive) != 0) continue;
    for (const QString& f : rs) {
      const QStringList c = f.split(QLatin1Char('|'));
      if ((c.value(1).trimmed() == usuario) != delUsuario) continue;
      filas << c.mid(1).join(QLatin1Char('|'));
    }
  }
  filas.sort();
  return filas;
}

// The rows of a table whose second column is (or is not) the user, whole.
QStringList DelUsuario(const Barrido::Foto& foto, const QString& tabla, const QString& usuario, bool delUsuario) {
  QStringList filas;
  for (const auto& [t, rs] : foto)
    if (t.compare(tabla, Qt::CaseInsensitive) == 0)
      for (const QString& f : rs)
        if ((f.section(QLatin1Char('|'), 1, 1).trimmed() == usuario) == delUsuario) filas << f;
  return filas;
}

// The account modes' promise on AUX_MAYORES and its run mark in AUX_CORRIDAS for
// the user "ana".
QString PromesaMayor(const Barrido::Foto& antes, const Barrido::Foto& limpia, const Barrido::Foto& despues) {
  QStringList rota;
  for (int i = 0; i < antes.size() && i < despues.size(); ++i)
    if (antes[i].first.compare(QStringLiteral("AUX_MAYORES"), Qt::CaseInsensitive) != 0 &&
        antes[i].first.compare(QStringLiteral("AUX_CORRIDAS"), Qt::CaseInsensitive) != 0 && antes[i] != despues[i])
      rota << QStringLiteral("table %1 changed").arg(antes[i].first);
  if (SinId(antes, "AUX_MAYORES", "ana", false) != SinId(despues, "AUX_MAYORES", "ana", false) ||
      DelUsuario(antes, "AUX_CORRIDAS", "ana", false) != DelUsuario(despues, "AUX_CORRIDAS", "ana", false))
    rota << QStringLiteral("another user's rows touched");
  const QStringList viejas = SinId(antes, "AUX_MAYORES", "ana", true);
  QStringList nuevas = SinId(limpia, "AUX_MAYORES", "ana", true);
  const QStringList quedan = SinId(despues, "AUX_MAYORES", "ana", true);
  const QStringList marca = DelUsuario(despues, "AUX_CORRIDAS", "ana", true);
  if (quedan == viejas) {
    // The run never began: the earlier run keeps its mark.
    if (marca != DelUsuario(antes, "AUX_CORRIDAS", "ana", true))
      rota << QStringLiteral("the earlier run's mark changed though its rows stand");
  } else {
    // Some of the run's rows, each at most as often as the clean run writes it.
    for (const QString& f : quedan)
      if (!nuevas.removeOne(f)) {
        rota << QStringLiteral("a row the run does not write, or written twice: ") + f.left(60);
        break;
      }
    // Marked begun with the delete; complete only when every row of the clean run
    // stands.
    const bool completa = marca.size() == 1 && marca.first().section(QLatin1Char('|'), 2, 2) == QLatin1String("1");
    if (marca.size() != 1)
      rota << QStringLiteral("the run left %1 marks").arg(marca.size());
    else if (completa && quedan != SinId(limpia, "AUX_MAYORES", "ana", true))
      rota << QStringLiteral("a run that did not finish marked complete");
  }
  return rota.join(QStringLiteral("; "));
}

class BarridoAuxiliares : public CentrosCostoFixture {
 protected:
  void Fresco() {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
    for (const char* c : {"1101", "2", "4101"}) Agregar({"1", D(5, 3), c, "10", 'D'});
    Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', 'VIEJA')");
    Sql("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('luis', 'SUYA')");
    // The marks of earlier runs: ana's whole, luis's cut short.
    Sql("INSERT INTO AUX_CORRIDAS (Tabla, Usuario, Completa, Inicio, Fin) VALUES "
        "('AUX_MAYORES', 'ana', 1, '2025-01-02 10:00:00', '2025-01-02 10:01:00')");
    Sql("INSERT INTO AUX_CORRIDAS (Tabla, Usuario, Completa, Inicio) VALUES ('AUX_MAYORES', 'luis', 0, '2025-01-02 11:00:00')");
    mensajes.shown.clear();
  }
  Barrido::Escritura Base() {
    Barrido::Escritura e;
    e.conexion = [this]() -> ado::Connection& { return Cn(); };
    e.preparar = [this] { Fresco(); };
    // A second run writes the user's rows again under new row identities, and marks
    // its run at the time it runs.
    e.variables = {QStringLiteral("AUX_MAYORES.ID"), QStringLiteral("AUX_SALDOSMENSUALES.ID"),
                   QStringLiteral("AUX_CORRIDAS.Inicio"), QStringLiteral("AUX_CORRIDAS.Fin")};
    return e;
  }
};

TEST_F(BarridoAuxiliares, MayorPorCuentas) {
  for (const bool esMayor : {true, false}) {
    SCOPED_TRACE(esMayor ? "ledger" : "balance");
    Barrido::Escritura e = Base();
    e.grabar = [this, esMayor] {
      mayor::Llamada l;
      l.esMayor = esMayor;
      MayorFixture::Correr(l, QStringLiteral("ana"));
    };
    e.promesa = PromesaMayor;
    Barrido::Recorrer(e);
  }
}

TEST_F(BarridoAuxiliares, MayorPorCentrosDeCosto) {
  Barrido::Escritura e = Base();
  e.grabar = [this] { Correr(centros::Llamada()); };
  Barrido::Recorrer(e);
}

TEST_F(BarridoAuxiliares, SaldosMensuales) {
  Barrido::Escritura e = Base();
  e.preparar = [this] {
    Fresco();
    Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 1, INDICE = '1'"));
    for (int mes = 1; mes <= 12; ++mes)
      Cn().Execute(QStringLiteral("INSERT OR REPLACE INTO MA_INDAJUSTE ([AÑO], MES, INDICE1, INDICE2) VALUES (2025, ?, ?, 50)"),
                   {mes, 100.0 + mes});
    Sql("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('ana', 'vieja')");
    Sql("INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta) VALUES ('luis', 'suya')");
    gContable().gUsuarioLogeado = QStringLiteral("ana");
  };
  e.grabar = [] { Mayores().GeneraAuxiliarSaldosMensuales(QStringLiteral("03/2025"), QStringLiteral("04/2025"), false); };
  Barrido::Recorrer(e);
}

}  // namespace
