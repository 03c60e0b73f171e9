#include "velmar/definition/AsignarAsiento.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRpInternal.h"

#include <limits>

namespace KtVelmRp {

namespace {

// Position 0 is a placeholder; elements start at 1.
QList<RegAsignacion> Asignaciones{RegAsignacion{}};
Currency DebeAsignado;
Currency HaberAsignado;

std::uint8_t MesValido(const Variant& v) {
  if (v.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
  const auto n = v.ToLong();
  if (n < 0 || n > 255) throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
  return static_cast<std::uint8_t>(n);
}

std::int32_t NumeroValido(const Variant& v) {
  if (v.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
  const auto n = v.ToLong();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
  return static_cast<std::int32_t>(n);
}

QString TextoNoNulo(const Variant& v) {
  if (v.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
  return v.ToString();
}

// Fills the first nine columns of the new control row from element i.
void CompletarControl(ContextoAsignacion& ctx, int i) {
  const RegAsignacion& r = Asignaciones[i];
  ado::Recordset& rs = *ctx.control;
  rs("CODIGO_VELM") = Variant(r.CodigoDefinicion);
  rs("NOMBRE_GRUPO") = Variant(r.NombreGrupo);
  rs("NOMBRE_SUBGRUPO") = Variant(r.NombreSubGrupo);
  rs("PERIODO") = Variant(ctx.periodoEnCurso);
  rs("CUENTA") = Variant(r.Cuenta);
  rs("MES_OPERATIVO") = Variant(static_cast<int>(r.MesOperativo));
  rs("NUMERO ASIENTO") = Variant(static_cast<int>(r.NumeroAsiento));
  rs("FECHA") = r.Fecha.isValid() ? Variant(r.Fecha) : Variant::Null();
  rs("TIPO_REG") = Variant(r.TipoReg);
}

void EscribirControl(ContextoAsignacion& ctx, int i, Currency importe, const Variant& importeDif,
                     const QString& debeHaber) {
  ctx.proc->Paso([&] {
    ado::Recordset& rs = *ctx.control;
    rs.AddNew();
    try {
      CompletarControl(ctx, i);
      rs("IMPORTE") = Variant(importe);
      if (!importeDif.IsEmpty()) rs("Importe_Dif") = importeDif;
      rs("DEBE-HABER") = Variant(debeHaber);
      rs.Update();
    } catch (...) {
      // A row that cannot be saved must not stay pending in the recordset, or every
      // later AddNew would fail too.
      try {
        rs.CancelUpdate();
      } catch (...) {
      }
      throw;
    }
  });
}

// The element that carries a pass's difference: the first one the pass writes.
// (Leaving it to position 1 alone loses the difference whenever that element
// belongs to the other side or the other sign.)
int PortadorDiferencia(bool haberPositivo) {
  for (int i = 1; i < Asignaciones.size(); ++i) {
    const RegAsignacion& r = Asignaciones[i];
    if (haberPositivo ? (r.Haber != Currency() && r.Positivo) : (r.Debe != Currency() && !r.Positivo)) return i;
  }
  return -1;
}

void Salidas(ContextoAsignacion& ctx) {
  for (int i = 1; i < Asignaciones.size() && !ctx.proc->Abandonado(); ++i) {
    const RegAsignacion& r = Asignaciones[i];
    if (r.Debe != Currency() && !r.Positivo) EscribirControl(ctx, i, r.Debe, Variant(), QStringLiteral("H"));
  }
}

void Entradas(ContextoAsignacion& ctx) {
  for (int i = 1; i < Asignaciones.size() && !ctx.proc->Abandonado(); ++i) {
    const RegAsignacion& r = Asignaciones[i];
    if (r.Haber != Currency() && r.Positivo) EscribirControl(ctx, i, r.Haber, Variant(), QStringLiteral("D"));
  }
}

void DifEntradas(ContextoAsignacion& ctx, Currency Diferencia) {
  const int portador = PortadorDiferencia(true);
  for (int i = 1; i < Asignaciones.size() && !ctx.proc->Abandonado(); ++i) {
    const RegAsignacion& r = Asignaciones[i];
    if (!(r.Haber != Currency() && r.Positivo)) continue;
    if (i == portador)
      EscribirControl(ctx, i, r.Haber + Diferencia, Variant(Diferencia), QStringLiteral("D"));
    else
      EscribirControl(ctx, i, r.Haber, Variant(Currency()), QStringLiteral("D"));
  }
}

void DifSalidas(ContextoAsignacion& ctx, Currency Diferencia) {
  const int portador = PortadorDiferencia(false);
  for (int i = 1; i < Asignaciones.size() && !ctx.proc->Abandonado(); ++i) {
    const RegAsignacion& r = Asignaciones[i];
    if (!(r.Debe != Currency() && !r.Positivo)) continue;
    if (i == portador)
      EscribirControl(ctx, i, r.Debe + Diferencia, Variant(Diferencia), QStringLiteral("H"));
    else
      EscribirControl(ctx, i, r.Debe, Variant(Currency()), QStringLiteral("H"));
  }
}

}  // namespace

void ReiniciarAsignaciones() {
  Asignaciones = QList<RegAsignacion>{RegAsignacion{}};
  DebeAsignado = Currency();
  HaberAsignado = Currency();
}

void AsignarAsiento(ContextoAsignacion& ctx, const Variant& periodo, const QString& tipoReg,
                    long long mesOperativo, long long numeroAsiento, Currency DebePrincipal,
                    Currency HaberPrincipal) {
  ReiniciarAsignaciones();
  Procedimiento& p = *ctx.proc;

  ado::Recordset lineas;
  p.Paso([&] { AbrirLineasAsiento(lineas, periodo, tipoReg, mesOperativo, numeroAsiento); });
  if (p.Abandonado() || !lineas.IsOpen()) return;

  while (!p.Abandonado() && !lineas.Eof()) {
    p.Paso([&] {
      const QString cuenta = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("CUENTA"))).trimmed();
      // A line without an account belongs to no account row: matching it against
      // the blank CUENTA of the subgroup rows would put money on subgroups.
      if (cuenta.isEmpty()) return;
      const QList<QPair<QString, QString>> filas = AlmacenVelmar::FilasDeCuenta(ctx.codigo, cuenta);
      const QString dh = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("DEBE-HABER"))).trimmed().toUpper();
      bool primera = true;
      for (const auto& [nombreGrupo, nombreSubgrupo] : filas) {
        RegAsignacion r;
        // Whole values: a cut one would match another row (two accounts alike in
        // their first characters, or a long group name) when the balances are summed.
        r.CodigoDefinicion = ctx.codigo;
        r.NombreGrupo = nombreGrupo;
        r.NombreSubGrupo = nombreSubgrupo;
        r.Cuenta = TextoNoNulo(lineas.Value(QStringLiteral("CUENTA")));
        const Variant fecha = lineas.Value(QStringLiteral("FECHA"));
        if (fecha.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        r.Fecha = fecha.ToDate();
        r.MesOperativo = MesValido(lineas.Value(QStringLiteral("MES_OPERATIVO")));
        r.NumeroAsiento = NumeroValido(lineas.Value(QStringLiteral("NUMERO ASIENTO")));
        r.TipoReg = TextoNoNulo(lineas.Value(QStringLiteral("TIPO_REG")));
        r.Positivo = !nombreGrupo.trimmed().contains(QStringLiteral("(-)"));
        if (primera) {
          const Variant imp = lineas.Value(QStringLiteral("IMPORTE"));
          if (imp.IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
          if (dh == QLatin1String("D")) r.Debe = imp.ToCurrency();
          else if (dh == QLatin1String("H")) r.Haber = imp.ToCurrency();
          DebeAsignado += r.Debe;
          HaberAsignado += r.Haber;
        } else {
          const RegAsignacion& previo = Asignaciones.last();
          if (dh == QLatin1String("D")) r.Debe = previo.Debe;
          else if (dh == QLatin1String("H")) r.Haber = previo.Haber;
        }
        if (Asignaciones.size() > 32767) throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
        Asignaciones.append(r);
        primera = false;
      }
    });
    if (p.Abandonado()) return;
    p.Paso([&] { lineas.MoveNext(); });
  }

  if (HaberPrincipal != Currency() && HaberPrincipal == DebeAsignado) Salidas(ctx);
  if (!p.Abandonado() && DebePrincipal != HaberAsignado) DifEntradas(ctx, DebePrincipal - HaberAsignado);
  if (!p.Abandonado() && DebePrincipal != Currency() && DebePrincipal == HaberAsignado) Entradas(ctx);
  if (!p.Abandonado() && HaberPrincipal != DebeAsignado) DifSalidas(ctx, HaberPrincipal - DebeAsignado);
}

}  // namespace KtVelmRp
