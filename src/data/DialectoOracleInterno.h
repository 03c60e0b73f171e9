#pragma once

// What the rules of Oracle's dialect share between their files: the statement's
// text outside its literals and its tokens, and the token rules the dialect runs.

#include "platform/ado/SqlText.h"

#include <QString>
#include <functional>
#include <vector>

namespace DialectoOracle::interno {

// The statement with every protected character turned into 'x': same length, so a
// position found in it is the position in the statement.
QString Mascara(const QString& sql);
QString FueraDeLiterales(const QString& sql, const std::function<QString(const QString&)>& editar);
QString ReemplazarFuera(const QString& sql, const QString& viejo, const QString& nuevo);

QString Unir(const std::vector<SqlText::Token>& t);
int ComparacionAnterior(const std::vector<SqlText::Token>& t, int i, std::vector<bool>& asigna, bool& igual);

QString ReglaNombresYFunciones(const QString& valor);
QString ReglaDual(const QString& valor);
QString ReglaVacios(const QString& valor);
QString ReglaFechasIso(const QString& valor);
QString ReglaInsertarVarias(const QString& valor);
QString Regla103(const QString& valor);

}  // namespace DialectoOracle::interno
