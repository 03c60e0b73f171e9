#pragma once
// The hidden form that holds the context menu "Archivos" of the publications
// screen's documents list. The publications screen tells it who it serves and pops
// the menu up; each item calls one procedure of that screen.
#include <QWidget>

class QAction;
class QMenu;
class ServiciosPublicaciones;

class frmMenus : public QWidget {
  Q_OBJECT
 public:
  explicit frmMenus(QWidget* parent = nullptr);

  // The program's single instance, created (hidden) on first use.
  static frmMenus& Instancia();

  // The screen the items call; nullptr: the items do nothing.
  void SetPublicaciones(ServiciosPublicaciones* publicaciones) { publicaciones_ = publicaciones; }
  ServiciosPublicaciones* Publicaciones() const { return publicaciones_; }

  QMenu* mnuopciones;
  QAction* mnuopcionesAgregar;
  QAction* mnuopcioneseliminar;
  QAction* mnuopcionesNuevo;
  QAction* mnuopcionesCrear;
  QAction* MnuArchivosGrabar;

 private:
  ServiciosPublicaciones* publicaciones_ = nullptr;
};
