#include "data/DB_DllSentencias.h"

#include "platform/util/Runtime.h"
#include "data/ValoresSql.h"

#include <QRegularExpression>

namespace DB_DllSentencias {

namespace {

// A text value: a quoted literal, or a placeholder whose value is bound.
QString Texto(const QString& valor, QList<Variant>* parametros) {
  if (!parametros) return ValoresSql::Literal(valor);
  parametros->append(Variant(valor));
  return QStringLiteral("?");
}

// A number in plain decimal text (as NumeroInicial writes it): bare digits, or a
// placeholder bound to the number itself, whole or exact to four decimals.
QString Numero(const QString& digitos, QList<Variant>* parametros) {
  if (!parametros) return digitos;
  bool ok = false;
  const qlonglong entero = digitos.toLongLong(&ok);
  if (ok) {
    parametros->append(Variant(entero));
  } else {
    const qsizetype punto = digitos.indexOf(QLatin1Char('.'));
    const Currency exacto = Currency::Parse(digitos, &ok);
    if (ok && punto >= 0 && digitos.size() - punto - 1 <= 4)
      parametros->append(Variant(exacto));
    else
      parametros->append(Variant(digitos.toDouble()));
  }
  return QStringLiteral("?");
}

// A value of the plain form: a number stays a number, anything else is text, so that
// no typed text is ever read as SQL.
QString ValorPlano(const QString& valor, QList<Variant>* parametros) {
  static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d+)?\\s*$"));
  if (numero.match(valor).hasMatch()) return Numero(NumeroInicial(valor.trimmed().remove(QLatin1Char('+'))), parametros);
  return Texto(valor, parametros);
}

// The key column compared with the typed value. A text compares both sides trimmed
// when `recortar`, else as they stand.
QString Clave(const QString& Campo, const QString& Valor, long tipo, bool recortar, bool oracle,
              QList<Variant>* parametros) {
  switch (tipo) {
    case 8:
      if (parametros)
        return (recortar ? QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral("))") : Campo) +
               QStringLiteral(" = ") + Texto(recortar ? Valor.trimmed() : Valor, parametros);
      if (recortar)
        return QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") + ValoresSql::Literal(Valor.trimmed());
      return Campo + QStringLiteral(" =") + ValoresSql::Literal(Valor);
    case 7:
      // A date is bound as a date (Oracle's keeps the day alone, as its literal did);
      // a text that is none stays text.
      if (parametros) {
        const auto fecha = vbrt::ParseDate(Valor.trimmed());
        if (!fecha) return Campo + QStringLiteral(" = ") + Texto(Valor.trimmed(), parametros) + QStringLiteral(" ");
        parametros->append(oracle ? Variant(fecha->date()) : Variant(*fecha));
        return Campo + QStringLiteral(" = ? ");
      }
      return Campo + QStringLiteral(" = ") + LiteralFecha(Valor, oracle) + QStringLiteral(" ");
    case 3:
    case 4:
    case 5: return Campo + QStringLiteral(" = ") + Numero(NumeroInicial(Valor), parametros);
    default: return Campo + QStringLiteral(" = ") + ValorPlano(Valor, parametros);
  }
}

// A condition that is either a bare predicate or a whole WHERE clause.
QString ConCondicion(const QString& cabeza, const QString& Condicion) {
  return cabeza +
         (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                           : QStringLiteral(" WHERE ")) +
         Condicion;
}

bool Dada(const QString& condicion) { return !condicion.trimmed().isEmpty(); }

}  // namespace

long CodigoTipo(const Variant& tipo) {
  try {
    if (tipo.IsEmpty() || tipo.IsNull()) return -1;
    if (tipo.IsNumber()) return static_cast<long>(tipo.ToLong());
    const QString t = tipo.ToString().trimmed();
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+$"));
    return numero.match(t).hasMatch() ? t.toLong() : -1;
  } catch (...) {
    return -1;
  }
}

QString NumeroInicial(const QString& texto) {
  static const QRegularExpression numero(QStringLiteral("^ *(-?)(\\d+)(\\.\\d+)?"));
  const auto m = numero.match(texto);
  if (!m.hasMatch()) return QStringLiteral("0");
  QString enteros = m.captured(2);
  while (enteros.size() > 1 && enteros.startsWith(QLatin1Char('0'))) enteros.remove(0, 1);
  QString resultado = m.captured(1) + enteros + m.captured(3);
  if (resultado == QLatin1String("-0")) resultado = QStringLiteral("0");
  return resultado;
}

// ISO 8601 with a "T" is read the same by SQL Server under every language and date
// format, and the embedded engine's date columns order it with their other forms (a
// bare 'yyyymmdd' would be taken there for a number).
QString LiteralFecha(const QString& valor, bool oracle) {
  const auto fecha = vbrt::ParseDate(valor.trimmed());
  if (!fecha) return ValoresSql::Literal(valor.trimmed());
  if (oracle)
    return QStringLiteral("TO_DATE('") + fecha->date().toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("','DD/MM/YYYY')");
  return QStringLiteral("'") + fecha->toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral("'");
}

QString ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                      const Variant& Tipodato, const QString& Condicion, bool oracle, QList<Variant>* parametros) {
  if (Dada(Condicion))
    return ConCondicion(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) "), Condicion);
  const long tipo = CodigoTipo(Tipodato);
  const QString select = tipo == 8 ? QStringLiteral("SELECT TOP 1  * FROM ") : QStringLiteral("SELECT TOP 1 * FROM ");
  return select + Tabla + QStringLiteral(" with(nolock)  WHERE ") +
         Clave(Campo, ValorBuscado, tipo, true, oracle, parametros);
}

QString ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        const Variant& Tipodato, const QString& Condicion, bool oracle, QList<Variant>* parametros) {
  if (Dada(Condicion))
    return ConCondicion(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  "), Condicion);
  return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") +
         Clave(Campo, ValorBuscado, CodigoTipo(Tipodato), false, oracle, parametros);
}

QString DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                   const Variant& Tipodato, const QString& Condicion, bool UsaTrim, bool oracle,
                   QList<Variant>* parametros) {
  const long tipo = CodigoTipo(Tipodato);
  QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") +
                Clave(Campo, ValorBuscado, tipo, UsaTrim, oracle, parametros) + (tipo == 8 ? QStringLiteral(" ") : QString());
  // The condition narrows the key; it never replaces it.
  if (Dada(Condicion)) sql += QStringLiteral(" AND ") + Condicion;
  return sql;
}

QString BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
  if (Dada(Condicion)) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
  return sql;
}

QString BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                QStringLiteral("  with(nolock) ");
  if (Dada(Condicion)) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
  return sql;
}

QString BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
  if (Dada(Condicion)) sql += QStringLiteral(" WHERE ") + Condicion;
  return sql;
}

QString AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                 const Variant& ValorDefault) {
  const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
  QString porDefecto;
  if (!ValorDefault.IsEmpty())
    porDefecto = QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed() +
                 QStringLiteral(" DEFAULT (") + ValorDefault.ToString() + QStringLiteral(")");
  return QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo +
         nulos + porDefecto;
}

}  // namespace DB_DllSentencias
