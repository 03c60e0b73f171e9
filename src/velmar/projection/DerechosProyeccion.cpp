#include "velmar/projection/DerechosProyeccion.h"

#include <QCryptographicHash>
#include <algorithm>

namespace DerechosProyeccion {

namespace {

const QString kPrefijo = QStringLiteral("#DERECHOS:");

// Two users whose charts hide the same accounts of a definition read the same
// figures from it, so the mark stands for the set of those accounts; it is a digest,
// so the saved rows never name an account any reader may not see.
QString Marca(QStringList cuentas) {
  for (QString& c : cuentas) c = c.trimmed().toUpper();
  std::sort(cuentas.begin(), cuentas.end());
  cuentas.erase(std::unique(cuentas.begin(), cuentas.end()), cuentas.end());
  const QByteArray huella =
      QCryptographicHash::hash(cuentas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex();
  return kPrefijo + QString::fromLatin1(huella.left(40));
}

}  // namespace

Derechos DelUsuario(const QString& codigo) {
  Derechos d;
  d.ocultas = AlmacenVelmar::DondeOcultas(codigo);
  d.marca = Marca(d.ocultas.cuentas);
  return d;
}

bool EsMarca(const QString& texto) { return texto.trimmed().startsWith(kPrefijo); }

bool Visibles(const Derechos& lector, const QString& marcaGuardada) {
  return lector.NadaOculto() || marcaGuardada.trimmed() == lector.marca;
}

}  // namespace DerechosProyeccion
