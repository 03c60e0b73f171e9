/*
 * Holds two texts in one function-local object, which the setters overwrite and the getters copy
 * out.
 */
#include "platform/util/AjustesListados.h"

#include "platform/util/EstadoPrograma.h"

namespace {
struct Ajustes {
  QString baseDatos;
  QString conexion;
};
Ajustes& A() {
  static Ajustes ajustes;
  // Runs once, on the first access; the function it registers empties both texts.
  static const bool unido = EstadoPrograma::Unir([] { ajustes = Ajustes{}; });
  (void)unido;
  return ajustes;
}
}  // namespace

namespace Listados {

void SetBaseDatos(const QString& baseDatos) { A().baseDatos = baseDatos; }
QString BaseDatos() { return A().baseDatos; }
void SetConexion(const QString& conexion) { A().conexion = conexion; }
QString Conexion() { return A().conexion; }

}  // namespace Listados
