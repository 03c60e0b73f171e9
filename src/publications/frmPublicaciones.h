#pragma once
// Documents that go with a fiscal year's published statements: each entry links a
// reference to a document file. The list is the working copy; the table changes only
// when ActualizarDatos rewrites the active year's rows from it.
#include "app/pantallas/ServiciosPublicaciones.h"

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QRect>
#include <QSize>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UtilTav;

class frmPublicaciones : public QWidget, public ServiciosPublicaciones {
 public:
  explicit frmPublicaciones(QWidget* parent = nullptr);
  ~frmPublicaciones() override;

  // The context menu's four operations.
  void ActualizarDatos() override;
  void EditarReferencia() override;
  void AgregarDoc() override;
  void EliminarDoc() override;
  void NuevoDoc() override;

  void UtilTav1_AccionBarra(const QString& clave);
  void lstPublicaciones_DblClick();
  void CmdMarcadores_Click();
  // Pops up the "Archivos" menu at the pointer.
  // The options menu, at a point of the screen (the pointer's by default).
  void MostrarMenu(const QPoint& donde = QCursor::pos());

  QTreeWidget* lstPublicaciones() const { return lista_; }
  UtilTav* UtilTav1() const { return barra_; }
  QPushButton* CmdMarcadores() const { return marcadores_; }
  QString Referencia() const { return referencia_; }
  // The most a reference or a path may hold: the widths of their columns (0: no limit known).
  int LargoReferencia() const { return largoReferencia_; }
  int LargoArchivo() const { return largoArchivo_; }

  // The file details of a path: size with its sign blank, short date, hh:mm.
  static void LlenarDetalles(QTreeWidgetItem* fila);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Gives the room beyond the first-shown size to the lists.
  void Redisponer();

 private:
  void CargarPublicaciones();
  // The list again as the table holds it.
  void RecargarLista();
  // Whether the active year takes publications: with no row nothing is said; a year
  // not closed is refused with its message.
  bool EjercicioAdmite();
  // A path longer than its column is refused with a message.
  bool RutaCabe(const QString& ruta);
  // Opens a document in the desktop's program for its type; tells when there is none.
  void AbrirConAviso(const QString& ruta);
  int Longitud(int columna);
  void HabilitarBotones(bool estado);
  void Existe_Marcador();
  QTreeWidgetItem* PrimeraSeleccionada() const;
  QTreeWidgetItem* AgregarFila(const QString& referencia, const QString& archivo);

  UtilTav* barra_ = nullptr;
  QPushButton* marcadores_ = nullptr;
  QTreeWidget* lista_ = nullptr;
  // The window, its bar, its button and its list as first shown (designed, then
  // fitted to the font); a larger window gives its extra room to the list.
  QSize tamDisenio_;
  QRect barraDisenio_, botonDisenio_, listaDisenio_;
  QString referencia_;
  QString tabla_;
  bool cargando_ = false;
  bool enEdicion_ = false;
  int largoReferencia_ = 0;
  int largoArchivo_ = 0;
};
