/*
 * Reduces journal lines to the highest entry number per year, month and type, and turns such a
 * list back into an SQL condition. A save calls Leer first and keeps its result in the record;
 * Hasta then narrows the journal queries of that save and of later loads, so both judge the same
 * lines.
 */
#include "velmar/projection/ContadoresDiario.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"

#include <QMap>
#include <algorithm>
#include <tuple>

namespace ContadoresDiario {

namespace {

// Each counter binds four values: a few hundred keep any statement that also binds a
// batch of accounts under what every server accepts.
constexpr int kMaximoContadores = 300;

}  // namespace

// An empty list means no line matched; nullopt means the counters cannot be told, and one unusable
// row discards them all.
std::optional<QList<DerechosProyeccion::Contador>> Leer(const QList<Condicion>& partes) {
  QMap<std::tuple<int, int, QString>, qint64> maximos;
  for (const Condicion& p : partes) {
    ado::Recordset rs = gDB().gCnn.Execute(
        QStringLiteral("SELECT TODAS.PERIODO AS P, TODAS.MES_OPERATIVO AS M, TODAS.TIPO_REG AS T, "
                       "MAX(TODAS.[NUMERO ASIENTO]) AS N FROM @Admin_MV_ASIENTOS TODAS WHERE 1 = 1") +
            p.first + QStringLiteral(" GROUP BY TODAS.PERIODO, TODAS.MES_OPERATIVO, TODAS.TIPO_REG"),
        p.second);
    for (; !rs.Eof(); rs.MoveNext()) {
      const Variant periodo = rs.Value(QStringLiteral("P"));
      const Variant mes = rs.Value(QStringLiteral("M"));
      const Variant tipo = rs.Value(QStringLiteral("T"));
      const Variant numero = rs.Value(QStringLiteral("N"));
      if (periodo.IsNull() || mes.IsNull() || tipo.IsNull() || numero.IsNull()) return std::nullopt;
      const QString anio = periodo.ToString().trimmed();
      bool ok = false;
      const int a = anio.toInt(&ok);
      const QString t = tipo.ToString();
      // Hasta compares the year as text made from the number, so it must survive the round trip:
      // "02024" gives 2024, then "2024", and is refused.
      if (!ok || QString::number(a) != anio || t.size() > 4 || QString::fromLatin1(t.toLatin1()) != t)
        return std::nullopt;
      const auto clave = std::make_tuple(a, static_cast<int>(mes.ToLong()), t);
      const qint64 n = static_cast<qint64>(numero.ToLong());
      // Parts may share a key: 40 from one and 25 from the next leave 40.
      maximos[clave] = std::max(maximos.value(clave, n), n);
    }
  }
  if (maximos.size() > kMaximoContadores) return std::nullopt;
  QList<DerechosProyeccion::Contador> contadores;
  for (auto m = maximos.constBegin(); m != maximos.constEnd(); ++m)
    contadores.append({std::get<0>(m.key()), std::get<1>(m.key()), std::get<2>(m.key()), m.value()});
  return contadores;
}

Condicion Hasta(const QList<DerechosProyeccion::Contador>& contadores) {
  // With no counters, every line came later; joining nothing would leave "()", which is not valid
  // SQL.
  if (contadores.isEmpty()) return {QStringLiteral(" AND 1 = 0"), {}};
  QStringList partes;
  QList<Variant> valores;
  for (const DerechosProyeccion::Contador& c : contadores) {
    partes << QStringLiteral("(LTRIM(RTRIM(TODAS.PERIODO)) = ? AND TODAS.MES_OPERATIVO = ? AND TODAS.TIPO_REG = ? AND "
                             "TODAS.[NUMERO ASIENTO] <= ?)");
    // Bound in the order of the four placeholders above.
    valores << Variant(QString::number(c.periodo)) << Variant(static_cast<long>(c.mes)) << Variant(c.tipo)
            << Variant(static_cast<long>(c.maximo));
  }
  // The outer parentheses keep each OR under the caller's earlier conditions, since AND binds
  // tighter.
  return {QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(")"), valores};
}

}  // namespace ContadoresDiario
