#pragma once
// The account-import mask screen ("Interfaz de Cuentas"): a three-step wizard that
// names a mask and its title account and file kind, lists the file's fields, and
// says which fields hold the code, description, CUIT and VAT condition and how the
// file's VAT conditions map onto the system's. A top-level screen: closing it ends
// the program. It expects the connection open.
//
// Each step is a page class of its own (PaginaImportacion and its three kinds), holding
// its controls with their events, the checks of its values and its part of the load
// and the save: 1 PaginaImportacionDefinicion, the name, title account, file kind,
// separator and qualifier; 2 PaginaImportacionEstructura, the file's fields (structure
// grid); 3 PaginaImportacionDatos, the fields that hold code, description, CUIT and VAT
// condition, with the field-name combo, and the VAT-condition grid.
//
// The screen itself turns the pages, runs the toolbar and the lookups, sends each
// box's check to the page of the box, and makes one save of what every page puts in,
// so that a mask is written whole or not at all.
//
// Tests find the controls by their objectName: "txtFields_0" .. "txtFields_6",
// "brwtxt_0" .. "brwtxt_11", "EquivTxt_0" .. "EquivTxt_8", "SSTab1", "UtilTav1",
// "CmdAnterior", "CmdSiguiente", "CmdTerminar", "CmbFields" ...
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"

#include <QList>
#include <QWidget>

class PaginaImportacion;
class PaginaImportacionDatos;
class PaginaImportacionDefinicion;
class PaginaImportacionEstructura;
class QPushButton;
class QTabWidget;
class UtilTav;

class FrmTA_Importacion : public PantallaEdicion {
  Q_OBJECT
 public:
  explicit FrmTA_Importacion(QWidget* parent = nullptr);
  ~FrmTA_Importacion() override;

  // The three steps, one page each, under the suite's toolbar.
  QTabWidget* SSTab1 = nullptr;
  UtilTav* UtilTav1 = nullptr;
  PaginaImportacionDefinicion* PagDefinicion = nullptr;
  PaginaImportacionEstructura* PagEstructura = nullptr;
  PaginaImportacionDatos* PagDatos = nullptr;
  // The header boxes: 0 to 2 stand on page 1, 3 to 6 on page 3.
  Controles::ControlArray txtFields;
  QPushButton *CmdAnterior = nullptr, *CmdSiguiente = nullptr, *CmdTerminar = nullptr;

  int CampoActual = -2, CampoActualEstructura = -2, CampoActualEquivalencia = -2;
  QString NombreTabla;

  // The pages in their order.
  QList<PaginaImportacion*> Paginas() const;

  void UtilTav1_AccionBarra(const QString& Clave);
  void Inicializa();
  void InicializaDetalle();
  void DetalleOn(bool On) override;
  bool ValidaTab(int Tab);
  void ConsultaCampo();
  // The check of one box by the page it stands on; a refusal sets HayError and, with
  // `Confirmar`, is shown.
  void Campo_Valida(QLineEdit* Control, int Index, bool Confirmar);
  bool Datos_Validos();
  // Every box of every grid row that a save would store, through its own check; false
  // at the first refusal, which is shown on its page, row and box.
  bool Grillas_Validas();
  void ActualizarDatos();
  // The save or removal of the mode; true when it stood (HayError clear).
  bool Grabado();
  void Cargar_MascaraImportacion();
  // The name box confirmed: a stored mask is loaded for change, a new name starts one
  // with the other boxes emptied.
  void ConfirmarNombre(const QString& nombre);
  // The question before a mask open for editing is dropped (CANCELAR, the close box).
  static QString PreguntaAbandonar() { return QStringLiteral("¿Está seguro de abandonar la carga de datos?"); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The three pages in the tab control, widened to their captions.
  void ArmarPaginas();
  void Form_Load();
  void SSTab1_Click(int tab);
  void CmdSiguiente_Click();
  void CmdAnterior_Click();
};
