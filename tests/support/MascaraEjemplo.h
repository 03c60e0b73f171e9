#pragma once
// An account-import mask's header as the screen fills it: delimited by ";", the
// account " 1.1.01 ", code and description fields named.
#include "interfaces/MascaraImportacion.h"

namespace mascaras {

inline MascaraImportacion::Cabecera Ejemplo(const QString& nombre) {
  MascaraImportacion::Cabecera c;
  c.SetCaja(QStringLiteral("nombre"), nombre);
  c.SetCaja(QStringLiteral("CUENTA"), QStringLiteral(" 1.1.01 "));
  c.SetCaja(QStringLiteral("CAMPO_CODIGO"), QStringLiteral("COD"));
  c.SetCaja(QStringLiteral("CAMPO_DESCRIPCION"), QStringLiteral("DESC"));
  c.Tipo_Archivo = QStringLiteral("D");
  c.separadorCodigo = 59;
  return c;
}

}  // namespace mascaras
