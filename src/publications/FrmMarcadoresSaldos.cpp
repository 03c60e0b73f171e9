// The balances the bookmarks' tree shows: an account's over the period, a group's as
// saved, and their texts.
#include "publications/FrmMarcadores.h"

#include "app/KTStuffContable.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/VbError.h"
#include "publications/AlmacenPublicaciones.h"

#include <optional>

Currency FrmMarcadores::lObtieneSaldoPeriodo(const QString& cuenta) {
  std::optional<Currency> debe, haber;
  Procedimiento p(QStringLiteral("lObtieneSaldoPeriodo"));
  p.Paso([&] { debe = AlmacenPublicaciones::SumaCuenta(cuenta, KTStuffContable::gPeriodo, QStringLiteral("D")); });
  p.Paso([&] { haber = AlmacenPublicaciones::SumaCuenta(cuenta, KTStuffContable::gPeriodo, QStringLiteral("H")); });
  // A sum that could not be read is no balance of zero: the save that asked for it
  // must fail rather than store it.
  if (!debe || !haber || p.Abandonado())
    throw VbError(VbErr::Internal, QStringLiteral("No se pudo leer el saldo de la cuenta ") + cuenta.trimmed(),
                  QStringLiteral("lObtieneSaldoPeriodo"));
  return *debe - *haber;
}

Currency FrmMarcadores::lObtieneSumatoriaGrupo(const QString& grupo) {
  Currency total;
  Procedimiento p(QStringLiteral("lObtieneSumatoriaGrupo@"));
  p.Paso([&] { total = AlmacenPublicaciones::SumaGrupo(grupo); });
  return total;
}

QString FrmMarcadores::LetrasSaldo(Currency importe) {
  if (importe > Currency()) return QStringLiteral("D)");
  if (importe < Currency()) return QStringLiteral("H)");
  return QStringLiteral("  ");
}

QString FrmMarcadores::TextoImporte(Currency importe) {
  return vbrt::Format(importe < Currency() ? Currency() - importe : importe, QStringLiteral("#,##0.00"));
}
