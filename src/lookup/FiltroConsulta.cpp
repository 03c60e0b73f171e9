#include "lookup/FiltroConsulta.h"

#include "platform/ado/SqlText.h"
#include "data/ValoresSql.h"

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

}  // namespace

QString FiltroConsulta::Literal(const QString& texto) {
  return ValoresSql::Literal(texto);
}

void FiltroConsulta::Partir(const QString& sentencia, const QStringList& cortes) {
  int corte = -1;
  for (const QString& c : cortes) {
    const int at = SqlText::IndexOfClause(sentencia, c);
    if (at >= 0 && (corte < 0 || at < corte)) corte = at;
  }
  base_ = corte < 0 ? sentencia : sentencia.left(corte);
  cola_ = corte < 0 ? QString() : sentencia.mid(corte);
  condiciones_.clear();
  baseConWhere_ = SqlText::IndexOfClause(base_, QStringLiteral("WHERE")) >= 0;
  ultima_ = sentencia;
}

bool FiltroConsulta::Describe(const QString& sentencia) const {
  return !ultima_.isNull() && sentencia.trimmed() == ultima_.trimmed();
}

QString FiltroConsulta::Agregar(const QString& campo, const QString& patron) {
  condiciones_ << NombreCampo(campo) + QStringLiteral(" like ") + Literal(patron);
  const QString base = base_.trimmed();
  ultima_ = base + (baseConWhere_ ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
            condiciones_.join(QStringLiteral(" and ")) + QLatin1Char(' ') + cola_;
  return ultima_;
}
