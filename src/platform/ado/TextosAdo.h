/*
 * Holds fixed failure descriptions as small inline functions, so that any source file can include
 * them without a duplicate definition at link time. A call takes no argument, keeps no state and
 * returns a QString whose characters QStringLiteral laid out at compile time. The wording carries
 * no placeholder, so a caller gets the finished sentence and has nothing to fill in. The accented
 * letters require the compiler to read this source as UTF-8.
 */
#pragma once
// The descriptions the ADO-like layer gives its own failures, in Spanish as ADO gives
// them on a Spanish system: they reach the user in the error box, so none of them is
// in English. The engines' and the servers' own texts travel as they come.
#include <QString>

namespace ado::textos {

// This text and the next are opposites: this one is for an operation that needs an open object,
// the other for one that needs it closed.
inline QString ObjetoCerrado() { return QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."); }
inline QString ObjetoAbierto() { return QStringLiteral("No se permite realizar esta operación si el objeto está abierto."); }
inline QString OperacionNoPermitida() { return QStringLiteral("No se permite realizar esta operación en este contexto."); }
inline QString SinRegistroActual() {
  // Adjacent literals are joined with nothing between them, so the blank that ends the first piece
  // is what separates "un" from "registro". Keep it when rewrapping this or the other split texts.
  return QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un "
                        "registro actual.");
}
// The first sentence of SinRegistroActual word for word, without the one about the requested
// operation; a change to that sentence belongs in both.
inline QString SinRegistroActualCorto() { return QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."); }
inline QString FilaEliminada() {
  return QStringLiteral("El identificador de fila hace referencia a una fila eliminada o marcada para su eliminación.");
}
inline QString ConexionInutilizable() {
  return QStringLiteral("No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en "
                        "este contexto.");
}
inline QString ErrorNoEspecificado() { return QStringLiteral("Error no especificado"); }
inline QString NoActualizable() {
  return QStringLiteral("El conjunto de registros actual no admite actualizaciones. Puede ser una limitación del "
                        "proveedor o del modo de edición elegido.");
}
inline QString TipoIncorrecto() {
  return QStringLiteral("La aplicación usa un valor de tipo incorrecto para la operación actual.");
}
inline QString ElementoNoEncontrado() {
  return QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado.");
}
inline QString ArgumentosIncorrectos() {
  return QStringLiteral("Los argumentos son del tipo incorrecto, están fuera del intervalo aceptable o están en "
                        "conflicto con otros.");
}
inline QString TablaBaseInsuficiente() {
  return QStringLiteral("No hay información suficiente de la tabla base para actualizar o volver a leer la fila.");
}
inline QString DemasiadasFilas() {
  return QStringLiteral("La información de las columnas clave es insuficiente o incorrecta. La actualización afectó a "
                        "demasiadas filas.");
}
inline QString FilaNoUbicada() {
  return QStringLiteral("No se encuentra la fila para actualizarla. Algunos valores pueden haber cambiado desde la "
                        "última vez que se leyó.");
}
inline QString DatosTruncados() { return QStringLiteral("Los datos de cadena o binarios se truncarían."); }

}  // namespace ado::textos
