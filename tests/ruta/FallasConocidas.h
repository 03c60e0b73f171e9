#pragma once
// THE ONE TABLE OF KNOWN FAULTS the confidentiality sweeps over the catalogue
// (NadaOcultoEnPantallasTest, EscriturasConOcultasTest) meet and that are still to be
// mended: "screen: step" with the reason. A sweep takes a fault listed here as
// expected, and fails on a listed entry that no longer fails, so that the entry is
// removed the moment its screen is mended. A fault stays here only until then.
#include <QMap>
#include <QString>
#include <QStringList>

namespace cuentas_en_tablas {

inline const QMap<QString, QString>& FallasConocidas() {
  const auto s = [](const char* a) { return QString::fromUtf8(a); };
  static const QMap<QString, QString> m{
      // Being mended: the asset-accounts screen and the import wizard and mask.
      {s("FrmTa_Bienes: vista"), s("shows the hidden depreciation account of an asset account he sees")},
      {s("FrmTA_Importacion: vista"), s("the account-import mask shows its hidden title account")},
      {s("FrmTA_Importacion: escritura baja"), s("BORRAR deletes a mask that names a hidden account")},
      {s("FrmTA_Interface: vista"), s("the wizard's grids show the hidden equivalences and conditions")},
      {s("FrmTA_Interface: escritura grabar"),
       s("a definition naming a hidden account cannot be saved (\"La cuenta ingresada no existe\"), "
         "and GRABAR then says nothing")},
      {s("FrmTA_Interface: escritura baja"), s("BORRAR deletes the hidden equivalences and conditions")},
      // Being mended: the grouping, the saved projection and the Velmar copy.
      {s("frm_VelmarP: escritura baja"), s("deletes a projection another user saved, figures of hidden accounts and all")},
      {s("frm_VelmarP: escritura copia sobre otra"),
       s("his projection saved under the name of one another user saved replaces its figures, silently")},
      // Found by these sweeps; nobody mends them yet.
      {s("Lib_FrmCons3: vista"),
       s("the chart's lookup lists the chart's depreciation-account columns, a hidden one among them")},
      {s("FrmCalculo_Bienes: vista planilla"), s("the sheets' listing lists the hidden asset account's calculations")},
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
