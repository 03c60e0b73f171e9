#include "assets/CoeficienteAjuste.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <functional>

namespace {

// The series named by an account's INDICE: its leading digits as a whole number, 0
// when it begins with none. Only this number ever names an index column.
int NumeroSerie(const QString& indice) {
  const QString t = vbrt::LTrim(indice);
  int serie = 0;
  for (qsizetype i = 0; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && serie < 100000; ++i)
    serie = serie * 10 + (t[i].unicode() - u'0');
  return serie;
}

// One month's value of a series, from the first row of the month; `existe` tells a
// missing row from a value of 0. A series without a column raises the error of a
// field that is not there.
struct LecturaIndice {
  bool existe = false;
  double valor = 0;
};

LecturaIndice LeerIndice(const QDate& mes, int serie) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM MA_INDAJUSTE WHERE MES = ? AND [AÑO] = ?"), &gDB().gCnn,
          QList<Variant>{Variant(mes.month()), Variant(mes.year())});
  LecturaIndice lectura;
  if (rs.Eof()) return lectura;
  lectura.existe = true;
  lectura.valor = Utilidades::NoNuloNum(rs.Value(QStringLiteral("IMPORTE") + QString::number(serie))).ToDouble();
  return lectura;
}

QDate Dia(const QString& texto) { return vbrt::CDate(texto).date(); }

}  // namespace

Currency Obtiene_Coeficiente(const QString& FechaCompra, const QString& CuentaContable) {
  Procedimiento p(QStringLiteral("Obtiene_Coeficientes"));
  Currency coeficiente = Currency::FromInt(1);
  // Set where a missing piece leaves the coefficient at what it is.
  bool terminado = false;
  auto paso = [&](const std::function<void()>& f) {
    if (!terminado) p.Paso(f);
  };
  auto terminarSi = [&](const std::function<bool()>& falta) { paso([&] { terminado = falta(); }); };

  ado::Recordset ejercicios;
  QString periodoCompra;
  bool hallado = false;
  QString desde, hasta;
  int serie = 0;
  LecturaIndice cierre, referencia;

  paso([&] {
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), ejercicios, nullptr,
                         ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
  });
  terminarSi([&] { return ejercicios.Eof(); });
  paso([&] {
    const QDate compra = Dia(FechaCompra);
    for (; !ejercicios.Eof(); ejercicios.MoveNext()) {
      if (ejercicios.Value(QStringLiteral("Fecha Desde")).ToDate().date() <= compra &&
          ejercicios.Value(QStringLiteral("fecha hasta")).ToDate().date() >= compra) {
        periodoCompra = Utilidades::NoNuloTexto(ejercicios.Value(QStringLiteral("Periodo")));
        hallado = true;
        break;
      }
    }
  });
  terminarSi([&] { return !hallado; });
  paso([&] { gContable().EjercicioRango(desde, hasta, Variant(KTStuffContable::gPeriodo)); });
  paso([&] {
    serie = NumeroSerie(gDB()
                            .DatosTabla(QStringLiteral("MA_CUENTAS"), CuentaContable, QStringLiteral("INDICE"),
                                        QStringLiteral("CODIGO"), Variant(8), QString(), true, false)
                            .ToString());
  });
  terminarSi([&] { return serie == 0; });
  paso([&] { cierre = LeerIndice(Dia(hasta), serie); });
  terminarSi([&] { return !cierre.existe || cierre.valor == 0; });

  const double anioCompra = vbrt::Val(periodoCompra);
  const double anioActual = vbrt::Val(KTStuffContable::gPeriodo);
  if (!terminado && anioCompra < anioActual) {
    // Bought in an earlier year: restated from the previous year's closing month.
    QString desdeAnterior, hastaAnterior;
    paso([&] { gContable().EjercicioRango(desdeAnterior, hastaAnterior, Variant(static_cast<long long>(anioActual) - 1)); });
    terminarSi([&] { return vbrt::Trim(desdeAnterior).isEmpty() || vbrt::Trim(hastaAnterior).isEmpty(); });
    paso([&] { referencia = LeerIndice(Dia(hastaAnterior), serie); });
    terminarSi([&] { return !referencia.existe || referencia.valor == 0; });
    paso([&] { coeficiente = Currency::FromDouble(cierre.valor / referencia.valor); });
  } else if (!terminado && anioCompra == anioActual) {
    // Bought this year: restated from the month of purchase.
    paso([&] { referencia = LeerIndice(Dia(FechaCompra), serie); });
    terminarSi([&] { return !referencia.existe; });
    paso([&] {
      if (referencia.valor == 0) throw VbError(VbErr::DivisionByZero, QStringLiteral("Division by zero"));
      coeficiente = Currency::FromDouble(cierre.valor / referencia.valor);
    });
  }
  return coeficiente;
}
