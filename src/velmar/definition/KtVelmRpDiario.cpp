// The balance rebuild's reads of the journal and its fiscal years, and the helpers
// that read a journal line.
#include "velmar/definition/KtVelmRpInterno.h"

#include "data/DB_Dll.h"
#include "platform/ado/FechaDeTexto.h"
#include "velmar/definition/AsignarAsiento.h"

#include <QSet>
#include <optional>

namespace KtVelmRp::interno {

QString Marcas(qsizetype valores) {
  QStringList marcas;
  for (qsizetype i = 0; i < valores; ++i) marcas << QStringLiteral("?");
  return marcas.join(QStringLiteral(", "));
}

QString LineasDeLosPeriodos(qsizetype periodos) {
  return kColumnasDelDiario + QStringLiteral(" FROM MV_ASIENTOS WHERE PERIODO IN (") + Marcas(periodos) + QLatin1Char(')') +
         kOrdenDelDiario;
}

// The values bind in the order the marks stand: the other years, the two dates, then the years
// read. `leidos` must not be 0, or the NOT IN list would be empty.
QString OtrosEjerciciosEnLasFechas(qsizetype otros, qsizetype leidos) {
  return QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO IN (") + Marcas(otros) +
         QStringLiteral(") AND FECHA >= ? AND FECHA < ? AND PERIODO NOT IN (") + Marcas(leidos) + QLatin1Char(')');
}

// The last row's first column wins; a statement that gives no row counts as 0.
qint64 Contar(const QString& sql, const QList<Variant>& valores) {
  qint64 n = 0;
  gDB().gCnn.ForEachRowView(sql, valores, [&](const ado::RowView& f) { n = f.Integer(0); });
  return n;
}

// Asks in three steps and stops at the first hit: lines of no year, then a walk over the journal's
// distinct years, then a count for the years not in `leidos`. The last date is exclusive.
bool OtroEjercicioEnLasFechas(const QList<Variant>& leidos, const QDate& desde, const QDate& hasta) {
  const QList<Variant> fechas{Variant(desde), Variant(hasta)};
  // Asked on its own because neither MIN nor a comparison with > ever yields a Null year, so the
  // walk below would not meet these lines.
  if (Contar(kSinEjercicioEnLasFechas, fechas) > 0) return true;
  QSet<QString> textos;
  for (const Variant& v : leidos) textos.insert(v.ToString());
  QList<Variant> otros;
  std::optional<QString> ultimo;
  // Each turn asks for the smallest year above the last one. MIN over no rows gives Null, which
  // ends the walk.
  for (;;) {
    Variant siguiente = Variant::Null();
    gDB().gCnn.ForEachRowView(ultimo ? kEjercicioSiguiente : kPrimerEjercicio,
                              ultimo ? QList<Variant>{Variant(*ultimo)} : QList<Variant>{},
                              [&](const ado::RowView& f) { siguiente = f.Value(0); });
    if (siguiente.IsNull()) break;
    const QString texto = siguiente.ToString();
    // An engine that hands the same year back would never end: taken as another year,
    // which reads the months' own years instead.
    if (ultimo && texto == *ultimo) return true;
    ultimo = texto;
    if (!textos.contains(texto)) otros << siguiente;
  }
  // With 250 other years this sends up to three statements, of 100, 100 and 50 years; the dates
  // and `leidos` are bound again in each.
  for (qsizetype i = 0; i < otros.size(); i += kEjerciciosPorSentencia) {
    const QList<Variant> tanda = otros.mid(i, kEjerciciosPorSentencia);
    if (Contar(OtrosEjerciciosEnLasFechas(tanda.size(), leidos.size()), tanda + fechas + leidos) > 0) return true;
  }
  return false;
}

QString TextoIlegible(const AsientoIlegible& a) {
  return QStringLiteral("el ") + a.asiento + QStringLiteral(" tiene una línea cuya fecha no puede leerse") +
         (a.fecha.trimmed().isEmpty() ? QStringLiteral(" (está vacía).") : QStringLiteral(" (\"%1\").").arg(a.fecha));
}

QDateTime FechaDe(const Variant& fecha) {
  if (fecha.IsNull()) return QDateTime();
  if (fecha.Type() == VarType::Date) return fecha.ToDate();
  if (fecha.Type() == VarType::String) return ado::FechaDeTexto(gDB().gCnn, fecha.ToString());
  return FechaLegible(fecha) ? fecha.ToDate() : QDateTime();
}

QDate DiaDe(const Variant& fecha) { return FechaDe(fecha).date(); }

qint64 Entero(const ado::RowView& f, int columna) {
  if (const std::optional<qint64> n = f.IntegerOrNull(columna)) return *n;
  return f.Value(columna).ToLong();
}

// " 12b" gives 12 and "-5" gives 0, since a sign is no digit. Digits too many for an int also give
// 0, as toInt fails.
int ValorInicial(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  while (i < t.size() && t[i].isDigit()) ++i;
  return i == 0 ? 0 : t.left(i).toInt();
}

QString ConSigno(long long n) {
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// January counts as 0, so consecutive months differ by 1 across years: December 2023 is 24287 and
// January 2024 is 24288. An invalid date gives -1.
int MesDe(const QDate& d) { return d.year() * 12 + d.month() - 1; }

// The result points into `t` and copies nothing, so `t` must outlive it. Tabs and leading blanks
// stay.
QStringView SinRelleno(const QString& t) {
  qsizetype n = t.size();
  while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
  return QStringView(t).left(n);
}

// The exact comparison comes first as a short cut; "ab  " and "AB" match through the second.
bool MismoTexto(const QString& a, const QString& b) {
  return a == b || SinRelleno(a).compare(SinRelleno(b), Qt::CaseInsensitive) == 0;
}

// Uses the same trimming and case rule as MismoTexto, so two texts that match there are never
// before one another here. Change both together.
bool TextoAntes(const QString& a, const QString& b) {
  return SinRelleno(a).compare(SinRelleno(b), Qt::CaseInsensitive) < 0;
}

}  // namespace KtVelmRp::interno
