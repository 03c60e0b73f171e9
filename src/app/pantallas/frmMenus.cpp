/*
 * Builds the popup menu and routes its items to the publications screen. Each action keeps a
 * pointer to one procedure and looks up publicaciones_ only when it is triggered, so the screen
 * can be set, changed or cleared after construction without reconnecting anything.
 */
#include "app/pantallas/frmMenus.h"

#include "app/pantallas/ServiciosPublicaciones.h"

#include <QAction>
#include <QMenu>

frmMenus::frmMenus(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMenus"));
  mnuopciones = new QMenu(QStringLiteral("Archivos"), this);
  mnuopciones->setObjectName(QStringLiteral("mnuopciones"));

  auto item = [this](QAction*& accion, const char* nombre, const QString& texto,
                     void (ServiciosPublicaciones::*procedimiento)()) {
    accion = mnuopciones->addAction(texto);
    accion->setObjectName(QString::fromLatin1(nombre));
    connect(accion, &QAction::triggered, this, [this, procedimiento] {
      if (publicaciones_) (publicaciones_->*procedimiento)();
    });
  };
  // The order of these calls is the order of the items in the menu.
  item(mnuopcionesAgregar, "mnuopcionesAgregar", QStringLiteral("Editar"), &ServiciosPublicaciones::EditarReferencia);
  item(mnuopcioneseliminar, "mnuopcioneseliminar", QStringLiteral("Eliminar"), &ServiciosPublicaciones::EliminarDoc);
  item(mnuopcionesNuevo, "mnuopcionesNuevo", QStringLiteral("Nuevo"), &ServiciosPublicaciones::NuevoDoc);
  item(MnuArchivosGrabar, "MnuArchivosGrabar", QStringLiteral("Grabar"), &ServiciosPublicaciones::ActualizarDatos);
  item(mnuopcionesCrear, "mnuopcionesCrear", QStringLiteral("Crear Documento"), &ServiciosPublicaciones::AgregarDoc);
}

frmMenus& frmMenus::Instancia() {
  // Has no parent and is never deleted, so it needs the QApplication to exist before the first
  // call.
  static frmMenus* instancia = new frmMenus;
  return *instancia;
}
