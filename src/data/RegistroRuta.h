#pragma once
// What the route writes, for the tests: every statement the data object's route is
// handed, as its caller wrote it (before the synonyms and the dialect), and the base
// table of each row an editable recordset writes back ("add", "edit", "delete").
// Kept for the whole process. The program never installs it, and its route then pays
// one test of an empty function.
#include <QString>
#include <functional>

namespace RegistroRuta {

struct Registro {
  std::function<void(const QString& sentencia)> sentencia;
  std::function<void(const QString& tabla, const char* como)> recordset;
};
void Instalar(Registro registro);

// The route's own call, for each statement it is handed.
void Sentencia(const QString& sentencia);

}  // namespace RegistroRuta
