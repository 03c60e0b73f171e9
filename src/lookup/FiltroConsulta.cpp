#include "lookup/FiltroConsulta.h"

#include "data/FiltrosSql.h"
#include "platform/ado/SqlText.h"
#include "platform/util/Mensajes.h"

#include <QRegularExpression>

namespace {

// A field name that is not a plain identifier (a blank, a hyphen) is bracketed.
QString NombreCampo(const QString& campo) {
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z_@#][\\w@#$]*(\\.[A-Za-z_@#][\\w@#$]*)?$"));
  if (campo.isEmpty() || simple.match(campo).hasMatch() || campo.startsWith(QLatin1Char('['))) return campo;
  QString c = campo;
  c.replace(QLatin1Char(']'), QStringLiteral("]]"));
  return QLatin1Char('[') + c + QLatin1Char(']');
}

// The text without the blanks, comments and semicolons that end it.
QString SinFinalVacio(const QString& sql) {
  std::vector<SqlText::Token> tokens = SqlText::Tokenize(sql);
  while (!tokens.empty() && (tokens.back().IsTrivia() || tokens.back().IsPunct(";"))) tokens.pop_back();
  QString texto;
  for (const SqlText::Token& t : tokens) texto += t.text;
  return texto;
}

// Whether selects are joined at the statement's top level.
bool UneConsultas(const QString& sql) {
  for (const QString& w : SqlText::TopLevelWords(sql))
    for (const char* op : {"UNION", "INTERSECT", "EXCEPT", "MINUS"})
      if (w.compare(QLatin1String(op), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool FiltroConsulta::Filtrable(const QString& sentencia) {
  const QString limpia = SinFinalVacio(sentencia);
  const QString primera = SqlText::FirstKeyword(limpia);
  if (primera == QLatin1String("SELECT")) return true;
  // A WITH cannot stand inside a derived table on every engine: one select only.
  return primera == QLatin1String("WITH") && !UneConsultas(limpia);
}

QString FiltroConsulta::MensajeNoFiltrable() {
  return QStringLiteral("La consulta de esta búsqueda no puede filtrarse con F5: no es una consulta de selección.");
}

bool FiltroConsulta::Rechaza(const QString& texto) {
  for (const QChar c : texto)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

QString FiltroConsulta::MensajeRechazo() {
  return QStringLiteral("El texto a buscar no puede contener caracteres de control.");
}

void FiltroConsulta::Partir(const QString& sentencia, const QStringList& cortes) {
  const QString limpia = SinFinalVacio(sentencia);
  derivada_ = UneConsultas(limpia);
  // Of joined selects only the ORDER BY at the top level is the whole statement's
  // (a GROUP BY there belongs to one of them), and it names the result's columns, so
  // it stands after the derived table as well.
  QStringList enUso;
  for (const QString& c : cortes)
    if (!derivada_ || c.compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0) enUso << c;
  int corte = -1;
  for (const QString& c : std::as_const(enUso)) {
    const int at = SqlText::IndexOfClause(limpia, c);
    if (at >= 0 && (corte < 0 || at < corte)) corte = at;
  }
  base_ = SinFinalVacio(corte < 0 ? limpia : limpia.left(corte));
  cola_ = corte < 0 ? QString() : limpia.mid(corte);
  condiciones_.clear();
  valores_.clear();
  ultima_ = sentencia;
  if (derivada_) {
    base_ = QStringLiteral("SELECT * FROM (") + base_ + QStringLiteral(") CONSULTA");
    baseConWhere_ = false;
    return;
  }
  // The caller's condition stands whole in parentheses, so that a narrowing narrows
  // all of it, an OR included, and not its last term alone.
  const int where = SqlText::IndexOfClause(base_, QStringLiteral("WHERE"));
  baseConWhere_ = where >= 0;
  if (baseConWhere_) {
    const int condicion = where + 5;
    base_ = base_.left(condicion) + QStringLiteral(" (") + base_.mid(condicion).trimmed() + QLatin1Char(')');
  }
  ultima_ = sentencia;
}

bool FiltroConsulta::Describe(const QString& sentencia) const {
  return !ultima_.isNull() && sentencia.trimmed() == ultima_.trimmed();
}

QString FiltroConsulta::Agregar(const DB_Dll& db, const QString& campo, const QStringList& trozos, bool alPrincipio) {
  QStringList literales;
  for (const QString& t : trozos) literales << FiltrosSql::TextoLiteralLike(db, t);
  const QString patron = (alPrincipio ? QStringLiteral("%") : QString()) + literales.join(QLatin1Char('%')) +
                         QLatin1Char('%');
  condiciones_ << NombreCampo(campo) + QStringLiteral(" like ? ESCAPE ") + FiltrosSql::EscapeLikeLiteral();
  valores_ << Variant(patron);
  const QString base = base_.trimmed();
  ultima_ = base + (baseConWhere_ ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
            condiciones_.join(QStringLiteral(" and ")) + QLatin1Char(' ') + cola_;
  return ultima_;
}

QList<Variant> FiltroConsulta::Valores(const QString& sentencia) const {
  return Describe(sentencia) ? valores_ : QList<Variant>();
}

bool FiltroConsulta::Admite(const QString& texto, const QString& sentencia) const {
  const QString rechazo = Rechaza(texto)                                  ? MensajeRechazo()
                          : !Describe(sentencia) && !Filtrable(sentencia) ? MensajeNoFiltrable()
                                                                          : QString();
  if (rechazo.isEmpty()) return true;
  MsgBox(rechazo, vb::Exclamation | vb::OKOnly, QStringLiteral("Aviso al operador"));
  return false;
}
