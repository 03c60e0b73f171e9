#include "velmar/definition/AsignarAsiento.h"

#include "platform/util/VbError.h"

#include <limits>
#include <utility>

namespace {

QString Clave(const QString& texto) { return texto.trimmed().toUpper(); }

[[noreturn]] void Nulo() { throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null")); }
[[noreturn]] void Desborde() { throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento")); }

bool Entrada(const RegAsignacion& r) { return r.Haber != Currency() && r.Positivo; }
bool Salida(const RegAsignacion& r) { return r.Debe != Currency() && !r.Positivo; }

// The element that carries a pass's difference: the first one the pass writes.
// (Leaving it to the first element alone loses the difference whenever that element
// belongs to the other side or the other sign.)
int Portador(const QList<RegAsignacion>& e, bool (*escribe)(const RegAsignacion&)) {
  for (int i = 0; i < e.size(); ++i)
    if (escribe(e[i])) return i;
  return -1;
}

}  // namespace

bool FechaLegible(const Variant& fecha) {
  if (fecha.IsNull()) return false;
  try {
    return fecha.ToDate().isValid();
  } catch (const VbError&) {
    return false;
  }
}

CuentasDefinicion::CuentasDefinicion(const QList<AlmacenVelmar::FilaSaldos>& filas, QSet<QString> principales)
    : principales_(std::move(principales)) {
  QHash<QString, int> primera;
  for (int i = 0; i < filas.size(); ++i) {
    const AlmacenVelmar::FilaSaldos& f = filas[i];
    porCuenta_[Clave(f.Cuenta)].append(i);
    const QString nombres = Clave(f.Grupo) + QChar(0x1f) + Clave(f.Subgrupo) + QChar(0x1f) + Clave(f.Cuenta);
    destino_.append(primera.value(nombres, i));
    positiva_.append(!f.Grupo.trimmed().contains(QStringLiteral("(-)")));
    primera.insert(nombres, destino_.last());
  }
}

CuentasDefinicion::Grafia CuentasDefinicion::DeLaGrafia(const QString& cuenta) const {
  const auto g = porGrafia_.constFind(cuenta);
  if (g != porGrafia_.constEnd()) return {*g->filas, g->principal};
  const QString clave = Clave(cuenta);
  const auto f = porCuenta_.constFind(clave);
  const Conocida conocida{f == porCuenta_.constEnd() ? &ninguna_ : &*f, principales_.contains(clave)};
  // Bounded: a journal of countless spellings keeps only the first ones met.
  constexpr qsizetype kGrafias = 4096;
  if (porGrafia_.size() < kGrafias) porGrafia_.insert(cuenta, conocida);
  return {*conocida.filas, conocida.principal};
}

namespace KtVelmRp {

void AsignarAsiento(const CuentasDefinicion& cuentas, const QList<AlmacenVelmar::FilaSaldos>& filas,
                    const std::vector<LineaDiario>& lineas, Currency DebePrincipal, Currency HaberPrincipal,
                    const std::function<void(const Asignado&)>& escribir) {
  QList<RegAsignacion> e;
  Currency DebeAsignado;
  Currency HaberAsignado;
  for (int l = 0; l < static_cast<int>(lineas.size()); ++l) {
    const LineaDiario& linea = lineas[l];
    // A line without an account belongs to no account row: matching it against
    // the blank CUENTA of the subgroup rows would put money on subgroups.
    if (linea.Cuenta.trimmed().isEmpty()) continue;
    bool primera = true;
    for (int fila : cuentas.Filas(linea.Cuenta)) {
      if (filas[fila].NombreNulo || linea.Fecha.IsNull()) Nulo();
      if (linea.MesOperativo < 0 || linea.MesOperativo > 255) Desborde();
      if (linea.NumeroAsiento < std::numeric_limits<std::int32_t>::min() ||
          linea.NumeroAsiento > std::numeric_limits<std::int32_t>::max())
        Desborde();
      RegAsignacion r;
      r.Fila = fila;
      r.Linea = l;
      r.Positivo = cuentas.Positiva(fila);
      if (primera) {
        if (linea.Importe.IsNull()) Nulo();
        if (linea.DebeHaber == QLatin1String("D")) r.Debe = linea.Importe.ToCurrency();
        else if (linea.DebeHaber == QLatin1String("H")) r.Haber = linea.Importe.ToCurrency();
        DebeAsignado += r.Debe;
        HaberAsignado += r.Haber;
      } else {
        // Every further row of the line carries the line's whole amount again, but
        // the line counts once in the totals.
        if (linea.DebeHaber == QLatin1String("D")) r.Debe = e.last().Debe;
        else if (linea.DebeHaber == QLatin1String("H")) r.Haber = e.last().Haber;
      }
      if (e.size() >= 32767) Desborde();
      e.append(r);
      primera = false;
    }
  }

  // Which passes run is known now. A line whose date cannot be read stops the entry
  // only when a pass writes it (its control row needs the date), before anything of
  // the entry is written; on a side no pass writes it holds the figures up for nothing.
  const bool salidaExacta = HaberPrincipal != Currency() && HaberPrincipal == DebeAsignado;
  const bool entradaConDiferencia = DebePrincipal != HaberAsignado;
  const bool entradaExacta = DebePrincipal != Currency() && DebePrincipal == HaberAsignado;
  const bool salidaConDiferencia = HaberPrincipal != DebeAsignado;
  int ilegible = -1;
  for (const RegAsignacion& r : e) {
    if (lineas[r.Linea].Dia.isValid()) continue;
    const bool escrita = ((salidaExacta || salidaConDiferencia) && Salida(r)) ||
                         ((entradaConDiferencia || entradaExacta) && Entrada(r));
    if (escrita && (ilegible < 0 || r.Linea < ilegible)) ilegible = r.Linea;
  }
  if (ilegible >= 0) throw FechaIlegible{ilegible};

  const auto pase = [&](bool (*escribe)(const RegAsignacion&), bool debe, std::optional<Currency> diferencia) {
    const int portador = diferencia ? Portador(e, escribe) : -1;
    for (int i = 0; i < e.size(); ++i) {
      const RegAsignacion& r = e[i];
      if (!escribe(r)) continue;
      Asignado a{r.Fila, r.Linea, debe ? r.Haber : r.Debe, std::nullopt, debe};
      if (diferencia) {
        a.Diferencia = i == portador ? *diferencia : Currency();
        if (i == portador) a.Importe += *diferencia;
      }
      escribir(a);
    }
  };
  if (salidaExacta) pase(Salida, false, std::nullopt);
  if (entradaConDiferencia) pase(Entrada, true, DebePrincipal - HaberAsignado);
  if (entradaExacta) pase(Entrada, true, std::nullopt);
  if (salidaConDiferencia) pase(Salida, false, HaberPrincipal - DebeAsignado);
}

}  // namespace KtVelmRp
