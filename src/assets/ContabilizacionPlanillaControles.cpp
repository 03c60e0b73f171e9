// The checks a posting passes before anything is written: the previous year closed,
// something left to post, and every group able to take its entries.
#include "assets/ContabilizacionPlanillaInterno.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "assets/ArchivoPlanilla.h"

namespace ContabilizacionPlanilla {

namespace interno {

// Works in two passes: the first splits the rows into groups and adds up the new ones, the second
// picks each group's entries from those sums and looks for the accounts they need. Of several
// reasons to refuse, only the first found is kept.
Plan Planear(const QString& ruta, int cantidadPlanillas) {
  Plan plan;
  Lectura lectura = LeerArchivo(ruta, cantidadPlanillas);
  // A file refused here gives a plan with no rows or groups, so rechazo has to be read before an
  // empty plan is taken to mean nothing to post.
  if (!lectura.rechazo.isEmpty()) {
    plan.rechazo = lectura.rechazo;
    return plan;
  }
  // The rows point into these bytes, so the plan must own them before the local reading goes away.
  plan.datos = lectura.datos;
  // Dropping view-only rows before grouping means one lying between two rows of the same account
  // does not split their group.
  for (RegPlanilla& r : lectura.registros)
    if (!SoloVista(r)) plan.filas.push_back(std::move(r));

  // Whether two rows share their asset account: the same bytes are the same
  // account, and only different ones are compared as the runtime compares texts.
  auto mismaCuenta = [](const RegPlanilla& a, const RegPlanilla& b) {
    const RegPlanilla::DefinicionCampo& d = R::Definicion(R::Cuenta_Contable);
    if (QByteArrayView(a.Bytes()).sliced(d.desde, d.ancho) == QByteArrayView(b.Bytes()).sliced(d.desde, d.ancho))
      return true;
    return vbrt::TextoIgual(a.Recortado(R::Cuenta_Contable), b.Recortado(R::Cuenta_Contable));
  };
  for (size_t i = 0; i < plan.filas.size(); ++i) {
    const RegPlanilla& r = plan.filas[i];
    // Only the open group's last row is compared, so an account that comes back later starts
    // another group: accounts A, A, B, A give rows 0-1, 2 and 3.
    if (plan.grupos.empty() || !mismaCuenta(r, plan.filas[plan.grupos.back().hasta]))
      plan.grupos.push_back(Grupo{i, i, false, {}, {}});
    Grupo& g = plan.grupos.back();
    g.hasta = i;
    // A row already saved still extends the group's range, and is written again with it, but adds
    // nothing to the sums.
    if (!Nueva(r)) continue;
    g.contabiliza = true;
    const Currency coeficiente = r.ImporteDe(R::COEFICIENTE);
    if (coeficiente == Currency() && plan.rechazo.isEmpty())
      plan.rechazo = QStringLiteral("La planilla %1 (Código %2) tiene coeficiente 0 en el ejercicio %3: corrija el "
                                    "coeficiente antes de realizar los asientos. No se realizó ningún asiento.")
                         .arg(r.Recortado(R::NroPlanilla), r.Recortado(R::Codigo), r.Recortado(R::Ejercicio));
    Sumas& s = g.sumas;
    s.costo += r.ImporteDe(R::COSTO);
    s.caVc += r.ImporteDe(R::CA_VC);
    s.depEjercicio += r.ImporteDe(R::DEP_EJERCICIO);
    const Currency depAjustada = r.ImporteDe(R::DEP_AJUSTADA);
    s.depAjustada += depAjustada;
    s.difDepAjustada += r.ImporteDe(R::DIF_DEP_AJUSTADA);
    // Adds the adjusted depreciation with its coefficient taken out: 150 at 1.5 adds 100. Asiento
    // compares this sum with depAjustada to choose the side of the R.E.I. line; here 100 is below
    // 150, so R.E.I. is debited.
    if (coeficiente != Currency())
      s.cocientes += Currency::FromDouble(depAjustada.ToDouble() / coeficiente.ToDouble());
  }

  for (Grupo& g : plan.grupos) {
    if (!g.contabiliza) continue;
    // The last row speaks for the whole group: its useful life is tested here, and Asiento takes
    // the accounts from this same row.
    const RegPlanilla& ultima = plan.filas[g.hasta];
    // The order of these three tests is the order in which the entries are written and numbered. A
    // cost of 1000 against an adjusted value of 1200 differs by -200, so the adjustment is posted.
    if (g.sumas.costo - g.sumas.caVc != Currency()) g.asientos.push_back(Clase::Ajuste);
    if (g.sumas.difDepAjustada != Currency()) g.asientos.push_back(Clase::DepAjustada);
    // Decided by the useful life and not by the sum, so this entry is listed even when the year's
    // depreciation adds up to zero.
    if (ultima.NumeroDe(R::Vida_Util) != 0) g.asientos.push_back(Clase::DepEjercicio);
    // Once there is a reason to refuse, later groups still get their entries listed, and only the
    // account checks are skipped.
    if (!plan.rechazo.isEmpty()) continue;
    const QString cuenta = ultima.Recortado(R::Cuenta_Contable);
    auto falta = [&](R::Campo campo, const QString& nombre) {
      if (!ultima.Recortado(campo).isEmpty() || !plan.rechazo.isEmpty()) return;
      plan.rechazo = QStringLiteral("La cuenta de bienes de uso %1 no tiene informada la cuenta de %2: no se puede "
                                    "realizar su asiento. No se realizó ningún asiento.")
                         .arg(cuenta.isEmpty() ? QStringLiteral("(sin código, planilla ") + ultima.Recortado(R::NroPlanilla) +
                                                     QLatin1Char(')')
                                               : cuenta,
                              nombre);
    };
    for (Clase c : g.asientos) {
      if (c == Clase::Ajuste && cuenta.isEmpty() && plan.rechazo.isEmpty())
        plan.rechazo = QStringLiteral("La planilla %1 no tiene cuenta de bienes de uso: no se puede realizar su "
                                      "asiento. No se realizó ningún asiento.")
                           .arg(ultima.Recortado(R::NroPlanilla));
      // LeerArchivo lets these two accounts be blank, so they are demanded here, and only for the
      // entries that post to them.
      if (c != Clase::Ajuste) falta(R::Cuenta_Acumulada, QStringLiteral("Depreciación Acumulada"));
      if (c == Clase::DepEjercicio) falta(R::Cuenta_Ejercicio, QStringLiteral("Depreciación del Ejercicio"));
    }
  }
  return plan;
}

// The adjustment and the adjusted depreciation each have one line on R.E.I.; the year's
// depreciation moves only between its expense and accumulated accounts.
bool UsaCuentaREI(const Plan& plan) {
  for (const Grupo& g : plan.grupos)
    for (Clase c : g.asientos)
      if (c != Clase::DepEjercicio) return true;
  return false;
}

}  // namespace interno

using namespace interno;
using NumerosPlanilla::Importe;

// Returns the message to show, or an empty text when the account can take entries. The code is
// trimmed as Asiento trims it, so the account checked is the one posted to.
QString RechazoCuentaREI(const QString& CuentaREI) {
  const QString cuenta = vbrt::Trim(CuentaREI);
  if (cuenta.isEmpty()) return QStringLiteral("Debe Informar la Cuenta R.E.I.");
  const QString motivo = AlmacenContable::MotivoImputacion(AlmacenContable::ImputacionDeCodigo(cuenta));
  if (motivo.isEmpty()) return QString();
  return QStringLiteral("La cuenta R.E.I. %1 %2: no se pueden realizar sus asientos. No se realizó ningún asiento.")
      .arg(cuenta, motivo);
}

// Looks at the year before the current one: with period 2024, the year 2023 must be closed or have
// no row at all.
bool PuedeRealizarAsientos() {
  Procedimiento p{QString()};
  bool puede = false;
  bool leido = false;
  std::optional<AlmacenContable::FilaEjercicio> ejercicio;
  p.Paso([&] {
    const long long anterior = Entero(KTStuffContable::gPeriodo) - 1;
    ejercicio = AlmacenContable::LeerEjercicio(Variant(anterior));
    // Set only after the read returns, which tells a failed read from a year that has no row; both
    // leave ejercicio empty.
    leido = true;
  });
  p.Paso([&] {
    // A read that failed, its box answered, says nothing of the year: no posting.
    if (!leido) return;
    if (!ejercicio) {
      puede = true;
      return;
    }
    const Variant cerrado = ejercicio->cerrado;
    if (cerrado.IsNull() || cerrado.IsEmpty()) throw VbError(94, QStringLiteral("Invalid use of Null"));
    puede = cerrado.ToBool();
  });
  return !p.Abandonado() && puede;
}

// In mode 1, answers false at the first row of the current year whose coefficient is not 1, and
// true if there is none. In mode 2, answers true at the first new row, and false if there is none.
// Any other mode gives false.
bool VerificaCoeficientes(const QString& ArchivoPlanillas, std::int16_t& modo) {
  NumerosPlanilla::SeparadorFijo separador;
  Procedimiento p(QStringLiteral("ErrorCoeficientes"));
  ArchivoPlanilla archivo;
  const long long anio = Entero(KTStuffContable::gPeriodo);
  qint64 n = 0;
  p.Paso([&] {
    archivo.Abrir(ArchivoPlanillas);
    n = archivo.CantidadRegistros();
  });
  for (qint64 i = 1; i <= n && !p.Abandonado(); ++i) {
    // A return inside the step leaves only the lambda, so the answer is carried out through this
    // variable to end the loop.
    std::optional<bool> respuesta;
    p.Paso([&] {
      const RegPlanilla r = archivo.Leer(i);
      if (SoloVista(r)) return;
      if (modo == 1 && Entero(r.Texto(R::Ejercicio)) == anio && Importe(r.Texto(R::COEFICIENTE)) != Currency::FromInt(1))
        respuesta = false;
      else if (modo == 2 && Nueva(r))
        respuesta = true;
    });
    if (respuesta) return *respuesta;
  }
  if (p.Abandonado()) return false;
  // Reached when no row settled the answer, which includes a file without records.
  return modo == 1;
}

bool NecesitaCuentaREI(const QString& ArchivoPlanillas) {
  NumerosPlanilla::SeparadorFijo separador;
  Procedimiento p(QStringLiteral("ErrorCoeficientes"));
  // A count of 0 turns off the check of sheet numbers against the generation's count. A file that
  // LeerArchivo refuses has no groups and so answers false, without its reason being passed on.
  return p.Valor<bool>([&] { return UsaCuentaREI(Planear(ArchivoPlanillas, 0)); }, false);
}

}  // namespace ContabilizacionPlanilla
