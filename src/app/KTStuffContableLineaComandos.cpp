// The suite's command line: @Key=value; items.
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

namespace KTStuffContable {

using namespace interno;

// --- Command line ---------------------------------------------------------------------------------
QString ValorParametro(const QString& linea, const QString& clave) {
  int desde = 0;
  int pos = -1;
  for (;;) {
    pos = linea.indexOf(clave, desde, Qt::CaseInsensitive);
    if (pos < 0) return QString();
    const int fin = pos + clave.size();
    // A whole key only: "@Usuario" never matches the start of "@UsuarioLogeado".
    if (fin >= linea.size() || !EsLetraODigito(linea.at(fin))) break;
    desde = pos + 1;
  }
  const int inicio = pos + clave.size();
  const int puntoYComa = linea.indexOf(QLatin1Char(';'), inicio);
  if (puntoYComa < 0) return QString();
  QString valor = linea.mid(inicio, puntoYComa - inicio).trimmed();
  // Only the "=" that joins the key to its value goes: a password may hold "=".
  if (valor.startsWith(QLatin1Char('='))) valor = valor.mid(1).trimmed();
  return valor;
}

}  // namespace KTStuffContable
