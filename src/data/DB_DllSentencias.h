#pragma once
// The statements that the data-access object's lookups send, built from their
// arguments in the SQL Server dialect (the Oracle rewriting reads them afterwards).
// The table, the column and the condition are the caller's SQL, as the suite's
// interface has them; the value looked up is bound (a text as text, a number as a
// number, a date as a date). Without a list to bind into, it reaches the text as a
// literal that cannot change the statement: text quoted by ValoresSql::Literal, a
// number as plain digits, a date as a date literal of the engine.
#include "platform/util/Variant.h"

#include <QList>
#include <QString>

namespace DB_DllSentencias {

// An ADO type code by value (8 and "8" alike); -1 for anything that is no whole number.
long CodigoTipo(const Variant& tipo);

// The leading number of a text (digits, optionally a point and decimals, after
// leading blanks) as plain decimal text; "0" when the text begins with none.
QString NumeroInicial(const QString& texto);

// A date as a literal every engine reads as a date: TO_DATE on Oracle, an ISO 8601
// text with a "T" elsewhere. Text that is no date stays a quoted literal.
QString LiteralFecha(const QString& valor, bool oracle);

// The statements of ExisteEnTabla, ExisteEnTablaST and DatosTabla (Tipodato: 8 text,
// 7 date, 3/4/5 numbers, other a plain value) and of the maximum and minimum lookups
// (an empty condition counts as not given). With `parametros`, the value looked up is
// a "?" whose value is appended there, to be bound: any character a text holds (a
// quote, a NUL) stays data and compares as stored, a date compares as the engine
// stores its dates.
QString ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                      const Variant& Tipodato, const QString& Condicion, bool oracle,
                      QList<Variant>* parametros = nullptr);
QString ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        const Variant& Tipodato, const QString& Condicion, bool oracle,
                        QList<Variant>* parametros = nullptr);
QString DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                   const Variant& Tipodato, const QString& Condicion, bool UsaTrim, bool oracle,
                   QList<Variant>* parametros = nullptr);
QString BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion);
QString BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion);
QString BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion);
// The ALTER TABLE of AddField; an Empty ValorDefault adds no default.
QString AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                 const Variant& ValorDefault);

}  // namespace DB_DllSentencias
