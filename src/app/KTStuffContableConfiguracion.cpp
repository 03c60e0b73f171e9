// The configuration table and the chart's level settings.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "app/AccesoDatos.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

namespace KTStuffContable {

using namespace interno;

// --- Configuration -------------------------------------------------------------------------------
QString Cfg(const QString& clave, QString* valorAux) {
  // Retry is not offered a second run here: any answer but Ignore leaves with "".
  Procedimiento p(QStringLiteral("Cfg"), [](const VbError& e, const QString& r) {
    const int a = Utilidades::InformarError(e, vb::CajaError, r);
    return a == vb::Ignore ? a : vb::Abort;
  });
  QString resultado;
  QString aux;
  ado::Recordset rs;
  QString sql;
  p.Paso([&] {
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
  });
  QString k;
  p.Paso([&] {
    k = clave.trimmed();
    sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion + QStringLiteral(" WHERE CLAVE = ?");
    // The period keys are looked up upper-cased, as the statement that named them
    // always was.
    if (k.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
        k.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0) {
      sql = sql.toUpper();
      k = k.toUpper();
    }
  });
  p.Paso([&] { Datos::Db().AbrirRecordset(sql, {Variant(k)}, rs, nullptr, 0, 1, true); });
  p.Paso([&] {
    // A recordset left closed by an abandoned open is an error of this reader too
    // (3704), so the user's answer decides, never the blank of a missing key.
    if (rs.Eof()) {
      resultado = QStringLiteral(" ");
      aux.clear();
    } else {
      resultado = Utilidades::NoNulo(rs.Value(QStringLiteral("VALOR"))).ToString();
      aux = Utilidades::NoNulo(rs.Value(QStringLiteral("valoraux"))).ToString();
    }
  });
  if (p.Abandonado()) {
    if (rs.IsOpen()) Datos::Db().CierraRecordset(rs);
    return QString();
  }
  p.Paso([&] { Datos::Db().CierraRecordset(rs); });
  if (p.Abandonado()) return QString();
  if (valorAux) *valorAux = aux;
  return resultado;
}

void IniContable() {
  Procedimiento p(QStringLiteral("IniContable"));
  p.Paso([] { gSoloMayusculas = Cfg(QStringLiteral("ESCRIBE_SOLO_MAYUSCULAS")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; });
  p.Paso([] { gPeriodo = Cfg(QStringLiteral("PERIODO")); });
  p.Paso([] {
    const Variant v = Datos::Db().DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioSesion,
                                             QStringLiteral("UNegocio"), QStringLiteral("nombre"), 8,
                                             QString(), true, false);
    gUNegocio = Utilidades::AlinearDerecha(Utilidades::NoNulo(v).ToString(), 4);
    // A user without a unit reads as no unit at all, so the default below applies:
    // four blanks would match no unit's rows.
    if (gUNegocio.trimmed().isEmpty()) gUNegocio.clear();
  });
  p.Paso([] { gConfidencialidad = Cfg(QStringLiteral("SS_CONFIDENCIALIDAD")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; });
  p.Paso([] {
    if (gUNegocio.isEmpty()) gUNegocio = QStringLiteral("   1");
  });
}

namespace {
const char* const kClavesNiveles[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                       "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
std::int16_t DigitosDe(const char* clave) {
  return vbrt::CInt(vbrt::Val(Cfg(QString::fromLatin1(clave))));
}
}  // namespace

void LeeDigitosNiveles() {
  std::int16_t* destinos[6] = {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro,
                               &gDigitosSubRubro, &gDigitosCuenta,      &gDigitosSubCuenta};
  int total = 0;
  for (int i = 0; i < 6; ++i) {
    *destinos[i] = DigitosDe(kClavesNiveles[i]);
    total += *destinos[i];
  }
  gDigitosTotal = vbrt::CInt(total);
}

void LeeLongitudesNiveles() {
  std::int16_t* destinos[6] = {&gLongitudCapitulo, &gLongitudSubCapitulo, &gLongitudRubro,
                               &gLongitudSubRubro, &gLongitudCuenta,      &gLongitudSubCuenta};
  int acumulado = 0;
  for (int i = 0; i < 6; ++i) {
    acumulado += DigitosDe(kClavesNiveles[i]);
    *destinos[i] = vbrt::CInt(acumulado);
  }
  gLongitudTotal = gLongitudSubCuenta;
}

}  // namespace KTStuffContable
