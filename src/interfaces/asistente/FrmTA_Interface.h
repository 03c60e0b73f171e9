#pragma once
// The voucher-import mask wizard (FrmTA_Interface, "Interface de Subdiarios"): a user
// defines how a text file of another system is laid out and how its fields become
// subledger vouchers, over five pages of a tab control with the suite's toolbar above
// and "<< Anterior", "Siguiente >>" and "Terminar" below. It only edits definitions;
// it never reads a source file.
//
// Each page is a class of its own (PaginaAsistente and its five kinds), holding its
// controls with their events, the checks of its values and its part of the load and the
// save: 1 PaginaDefinicion, the name, subledger and file name with the file kind,
// separator and text qualifier; 2 PaginaEstructura, the file's fields (structure grid);
// 3 PaginaBasicos, the basic data of a voucher and the VAT-book amounts, each naming a
// file field; 4 PaginaEquivalencias, voucher-type and account equivalences; 5
// PaginaCondiciones, conditional account assignments. The grids are windows onto row
// buffers (GrillaPaginada).
//
// The wizard itself turns the pages, runs the toolbar and the lookups, hands each event
// to the page of its control, and puts one transaction around the whole save, so that a
// definition is written whole or not at all.
//
// Tests find the controls by their objectName: "txtFields_0" .. "txtFields_22",
// "brwtxt_0" .. "brwtxt_23", "EquivTxt_0".., "EquivTxtCta_0".., "brwtxtCond_0"..,
// "SSTab1", "UtilTav1", "CmdAnterior", "CmdSiguiente", "CmdTerminar", "CmbFields" ...
#include "interfaces/asistente/GrillaPaginada.h"
#include "platform/ui/PantallaEdicion.h"

#include <QList>
#include <QString>
#include <cstdint>

class PaginaAsistente;
class PaginaBasicos;
class PaginaCondiciones;
class PaginaDefinicion;
class PaginaEquivalencias;
class PaginaEstructura;
class QLineEdit;
class QPushButton;
class QTabWidget;
class UtilTav;

class FrmTA_Interface : public PantallaEdicion {
  Q_OBJECT

 public:
  // Builds the pages and runs the load. The connection is already open.
  explicit FrmTA_Interface(QWidget* parent = nullptr);
  ~FrmTA_Interface() override;

  // The last header box (txtFields).
  static constexpr int kUltimaCajaEncabezado = 22;

  // --- Controls ----------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QPushButton* CmdAnterior = nullptr;
  QPushButton* CmdSiguiente = nullptr;
  QPushButton* CmdTerminar = nullptr;
  PaginaDefinicion* PagDefinicion = nullptr;
  PaginaEstructura* PagEstructura = nullptr;
  PaginaBasicos* PagBasicos = nullptr;
  PaginaEquivalencias* PagEquivalencias = nullptr;
  PaginaCondiciones* PagCondiciones = nullptr;

  // --- Screen state --------------------------------------------------------------------
  QString NombreTabla;
  // The current box of the lookup: a header box, or a box of one of the grids.
  std::int16_t CampoActual = -2;
  std::int16_t CampoActualBrw = -2;
  std::int16_t CampoActualEquiv = -2;
  std::int16_t CampoActualEquivCta = -2;
  std::int16_t CampoActualCond = -2;

  // The pages in their order.
  QList<PaginaAsistente*> Paginas() const;
  // Header box i (0 to kUltimaCajaEncabezado), on page 1 or 3.
  QLineEdit* CajaEncabezado(int i) const;

  // --- Frame ---------------------------------------------------------------------------
  void Form_Load();
  void Form_Unload(bool& Cancel);
  bool Form_KeyDown(int KeyCode, int Shift);
  void Inicializa();
  void InicializaDetalle();
  void DetalleOn(bool Enabled) override;
  void ConsultaCampo();
  void UtilTav1_AccionBarra(const QString& Clave);
  void SSTab1_Click();
  void CmdSiguiente_Click();
  void CmdAnterior_Click();
  void CmdTerminar_Click();
  // The box of that grid (nullptr: none) is the lookup's current one; the header's and
  // the other grids' are forgotten.
  void MarcarActual(const GrillaPaginada* grilla, int Index);
  // A list a page lays over one of its boxes.
  bool EsListaSuperpuesta(const QObject* w) const;

  // --- Saving and loading a definition ------------------------------------------------
  // Writes the definition into its five tables in one transaction (a change replaces
  // the stored one but for the rows of accounts the user's chart hides, a removal
  // deletes it and is refused when it holds such rows); sets HayError when nothing
  // was stored.
  void Actualizar_Datos();
  // Whether the stored definition of that name holds an account the user's chart hides.
  bool DefinicionConOcultas(const QString& nombre) const;
  // Loads the stored definition of the name in edit mode.
  void Asignar_Datos();
  void Cargar_Interface();
  // The name box's text, trimmed.
  QString NombreDefinicion() const;
  // The definition's name was confirmed, stored (`hallada`) or new: the mode is set
  // and, unless a save is re-checking, the detail starts again with the stored one.
  void NombreConfirmado(bool hallada);

  // --- Checks --------------------------------------------------------------------------
  // Checks one box by its page and DataField; a grid box is stored into its row first.
  // Leaves HayError set when the box is refused; with ConMensaje the refusal is shown,
  // naming the box, and the box gets the focus.
  void Campo_Valida(QLineEdit* Control, int Index, bool ConMensaje);
  // Every visible header and basic-data box, with messages; false at the first refusal.
  bool Datos_Validos();
  // Everything a save would store, each page in turn (the header's boxes first, then
  // the grids' rows); false at the first refusal, which is shown on its page and box.
  bool DefinicionValida();
  // True when the page may be left: pages 0 and 2 test their visible boxes.
  bool ValidaTab(int QueTab);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The last definition's load was abandoned or failed in part: nothing of it is written.
  bool cargaIncompleta_ = false;
  // CERRAR, CANCELAR and the close box: asked before a confirmed definition is dropped.
  bool AbandonarDefinicion();
  // The page that holds a control, or nullptr.
  PaginaAsistente* PaginaDe(const QWidget* w) const;
  void CrearControles();
  // Tab walks each page in reading order and then the wizard's buttons.
  void OrdenarTabulacion();
  void Enfocar(QWidget* w);
};
