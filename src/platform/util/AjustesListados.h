#pragma once
// The database and connection texts the listings work with: set by the accounting
// services with the company, read by the listing window (platform/ui/Listados.h),
// which only the screens link.
#include <QString>

namespace Listados {

void SetBaseDatos(const QString& baseDatos);
QString BaseDatos();
void SetConexion(const QString& conexion);
QString Conexion();

}  // namespace Listados
