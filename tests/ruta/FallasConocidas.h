#pragma once
// THE ONE TABLE OF KNOWN FAULTS the confidentiality sweeps over the catalogue
// (NadaOcultoEnPantallasTest, EscriturasConOcultasTest, and the load sweep of
// CargaYDerechosTest) meet and that are still to be
// mended: "screen: step" with the reason. A sweep takes a fault listed here as
// expected, and fails on a listed entry that no longer fails, so that the entry is
// removed the moment its screen is mended. A fault stays here only until then.
#include <QMap>
#include <QString>
#include <QStringList>

namespace cuentas_en_tablas {

inline const QMap<QString, QString>& FallasConocidas() {
  // An entry is "screen: step" with the reason, as QStringLiteral pairs.
  static const QMap<QString, QString> m{
  };
  return m;
}

// The faults a sweep found that the table does not hold, and the entries of the table
// for `barrido` (the start of their key after the screen, "vista" or "escritura") that
// it did not find. `halladas` are "screen: step: detail".
inline QStringList FaltasSinConocidas(const QStringList& halladas, const QString& barrido) {
  QStringList faltas;
  QStringList usadas;
  for (const QString& h : halladas) {
    bool conocida = false;
    for (auto it = FallasConocidas().constBegin(); it != FallasConocidas().constEnd(); ++it)
      if (h.startsWith(it.key())) {
        conocida = true;
        usadas << it.key();
      }
    if (!conocida) faltas << h;
  }
  for (auto it = FallasConocidas().constBegin(); it != FallasConocidas().constEnd(); ++it)
    if (it.key().section(QStringLiteral(": "), 1, 1).startsWith(barrido) && !usadas.contains(it.key()))
      faltas << QStringLiteral("listed as a known fault and not found (remove it): ") + it.key();
  return faltas;
}

}  // namespace cuentas_en_tablas
