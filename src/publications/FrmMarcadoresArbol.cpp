// The groupings' tree as the database holds it, and whether it was read whole.
#include "publications/FrmMarcadores.h"

#include "data/DB_Dll.h"
#include "platform/util/Procedimiento.h"
#include "publications/AlmacenPublicaciones.h"

#include <QTreeWidget>
#include <functional>

namespace {
const QString kRaiz = QStringLiteral("D");
}  // namespace

QString FrmMarcadores::TextoCargaIncompleta() {
  return QStringLiteral("La agrupación no se cargó completa: no se graba. Cierre la ventana y ábrala de nuevo.");
}

void FrmMarcadores::ArmarArbol() {
  Procedimiento p(QStringLiteral("ArmarArbol"));
  // Each step counts only once it ran to its end: one skipped or given up at its box
  // leaves the tree without part of the grouping, which the save must not write.
  cargaIncompleta_ = true;
  int pasos = 0, hechos = 0;
  const auto paso = [&](const std::function<void()>& hacer) {
    ++pasos;
    p.Paso([&] {
      hacer();
      ++hechos;
    });
  };
  QTreeWidgetItem* raiz = nullptr;
  paso([&] {
    tree_->clear();
    nodos_.clear();
    raiz = AgregarNodo(nullptr, kRaiz, QStringLiteral("AGRUPACIÓN DE CUENTAS"), 0);
    raiz->setExpanded(true);
    cuentasAsignadas_ = QStringLiteral("|");
  });
  if (!raiz) return;
  paso([&] { ocultasAlCargar_ = AlmacenPublicaciones::FilasOcultas(gDB().gCnn); });
  QStringList grupos;
  paso([&] { grupos = AlmacenPublicaciones::Grupos(); });
  for (const QString& guardado : grupos) {
    if (p.Abandonado()) break;
    paso([&] {
      const QString etiqueta = guardado.trimmed().toUpper();
      const Currency total = lObtieneSumatoriaGrupo(etiqueta);
      QTreeWidgetItem* grupo =
          AgregarNodo(raiz, QStringLiteral("G|") + etiqueta + QStringLiteral("|"),
                      etiqueta.leftJustified(40, QLatin1Char(' ')) + LetrasSaldo(total) + TextoImporte(total), 1);
      for (const AlmacenPublicaciones::CuentaDeGrupo& cuenta : AlmacenPublicaciones::CuentasDeGrupo(etiqueta)) {
        cuentasAsignadas_ += cuenta.Codigo + QLatin1Char('|');
        const QString clave = QStringLiteral("CG|") + etiqueta + QLatin1Char('|') + cuenta.Codigo + QLatin1Char('|');
        // The same account twice in a group (a table written elsewhere) shows once.
        if (!nodos_.contains(clave))
          AgregarNodo(grupo, clave,
                      cuenta.Codigo.leftJustified(15, QLatin1Char(' ')) + QStringLiteral("  ") +
                          cuenta.Descripcion.leftJustified(35, QLatin1Char(' ')) + QStringLiteral("  ") +
                          LetrasSaldo(cuenta.Saldo) + TextoImporte(cuenta.Saldo),
                      2);
      }
    });
  }
  cargaIncompleta_ = p.Abandonado() || hechos != pasos;
}
