#pragma once
// What the route writes, for the tests: every statement the data object's route is
// handed, as its caller wrote it (before the synonyms and the dialect), and the base
// table of each row an editable recordset writes back ("add", "edit", "delete").
// Kept for the whole process. The program never installs it, and its route then pays
// one test of an empty function.
#include <QString>
#include <QStringList>
#include <functional>

namespace RegistroRuta {

struct Registro {
  std::function<void(const QString& sentencia)> sentencia;
  std::function<void(const QString& tabla, const char* como)> recordset;
};
void Instalar(Registro registro);
// The statements' hook alone replaced, the recordsets' kept; the hook it replaced comes
// back, for a test that watches a while and hands on what it sees.
std::function<void(const QString& sentencia)> CambiarSentencia(std::function<void(const QString& sentencia)> sentencia);

// The route's own call, for each statement it is handed.
void Sentencia(const QString& sentencia);

// The tables a statement writes, empties or defines, as the route finds them to keep
// them out of the synonyms: upper case, without brackets, owner or marker
// ("[dbo].[MA_VELM-DETALLE]" is MA_VELM-DETALLE).
QStringList TablasQueEscribe(const QString& sentencia);

}  // namespace RegistroRuta
