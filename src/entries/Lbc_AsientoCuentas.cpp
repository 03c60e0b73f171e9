// Chart-of-accounts and asset-register questions of the journal-entry services.
#include "entries/Lbc_Asiento.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"

#include "data/DB_Dll.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

namespace {

// The next free code after a maximum read from the database ("1" when there is none).
QString Siguiente(const Variant& maximo) {
  if (maximo.IsNull() || maximo.IsEmpty()) return QStringLiteral("1");
  return QString::number(maximo.ToLong() + 1);
}

}  // namespace

bool Lbc_Asiento::CuentaImputable(QString& Cuenta) {
  Procedimiento p(QStringLiteral("CuentaImputable"));
  bool resultado = false;
  QString codigo;
  p.Paso([&] { codigo = Utilidades::QuitarCaracteres(vbrt::Trim(Cuenta), QString(QChar(0))); });
  p.Paso([&] {
    resultado = AlmacenContable::ImputacionDeCodigo(codigo, AlmacenContable::Fallo::Caja) ==
                AlmacenContable::Imputacion::Imputable;
  });
  return resultado;
}

bool Lbc_Asiento::ExisteCuentas(QString& Valor_Buscado, Variant* Tipo, Variant* NombreLeido, Variant* BiendeUso,
                                Variant* Ajustable) {
  // Only a usable account is there for the journal: one the rule finds outside the
  // chart, disabled or blocked leaves the caller's values as they were.
  return KTDLL::ExisteCuentaSegun(
      Valor_Buscado,
      [](AlmacenContable::Imputacion i) {
        return i == AlmacenContable::Imputacion::Imputable || i == AlmacenContable::Imputacion::Titulo;
      },
      Tipo, NombreLeido, BiendeUso, Ajustable);
}

bool Lbc_Asiento::ExisteDatosAdicionales(QString& Valor_Buscado, ado::Recordset& LRsTmp) {
  // The same check as the accounting services object's, on the same table.
  return gContable().ExisteDatosAdicionales(Valor_Buscado, LRsTmp);
}

std::int16_t Lbc_Asiento::CalculoDV(const Variant& Cuenta) {
  static const int kPesos[] = {9, 7, 5, 3, 1};
  const QString codigo = Cuenta.ToString();
  std::int64_t suma = 0;
  for (int i = 0; i < codigo.size(); ++i) {
    const QChar c = codigo.at(i);
    const int valor = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    suma += static_cast<std::int64_t>(kPesos[i % 5]) * valor;
  }
  while (suma > 99) suma /= 10;
  return static_cast<std::int16_t>(suma);
}

QString Lbc_Asiento::UltimoIDBienDeUso() {
  Procedimiento p(QStringLiteral("UltimoIdBienDeUso"));
  QString resultado;
  p.Paso([&] { resultado = Siguiente(AlmacenContable::MayorCodigoBien(AlmacenContable::Fallo::Caja)); });
  return resultado;
}

QString Lbc_Asiento::UltimoIDNovedadBienDeUso(QString& CodigoBien) {
  Procedimiento p(QStringLiteral("UltimoIdNovedadBienDeUso"));
  QString resultado;
  p.Paso([&] {
    // The asset code is compared as a number: only a number reaches the statement.
    const QString codigo = vbrt::Trim(CodigoBien);
    if (!vbrt::IsNumeric(codigo)) throw VbError(13, QStringLiteral("No coinciden los tipos"));
    resultado = Siguiente(AlmacenContable::MayorNovedadBien(Variant(vbrt::Val(codigo)), AlmacenContable::Fallo::Caja));
  });
  return resultado;
}
