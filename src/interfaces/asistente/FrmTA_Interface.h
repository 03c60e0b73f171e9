#pragma once
// The voucher-import mask wizard (FrmTA_Interface, "Interface de Subdiarios"): a user
// defines how a text file of another system is laid out and how its fields become
// subledger vouchers, over five pages of a tab control with the suite's toolbar above
// and "<< Anterior", "Siguiente >>" and "Terminar" below. It only edits definitions;
// it never reads a source file.
//
// Pages: 1 the name, subledger and file name with the file kind, separator and text
// qualifier; 2 the file's fields (structure grid); 3 the basic data of a voucher and
// the VAT-book amounts, each naming a file field; 4 voucher-type and account
// equivalences; 5 conditional account assignments. The four grids are windows onto
// row buffers (GrillaPaginada).
//
// The screen is split over files by job: FrmTA_Interface.cpp (the frame: load, resets,
// toolbar, page turning, lookups), FrmTA_InterfaceArmado.cpp (the pages' building
// blocks), one file per page with its controls and handlers (FrmTA_InterfaceArchivo.cpp
// pages 1 and 2: file kind, separator, structure grid; FrmTA_InterfaceBasicos.cpp page
// 3 and the header boxes; FrmTA_InterfaceEquivalencias.cpp page 4;
// FrmTA_InterfaceCondiciones.cpp page 5), FrmTA_InterfaceTeclas.cpp (keys, focus and
// mouse of every control, grid movement), FrmTA_InterfaceValidacion.cpp (the checks),
// FrmTA_InterfaceGrabar.cpp (the save) and FrmTA_InterfaceCargar.cpp (the load).
//
// Tests find the controls by their objectName: "txtFields_0" .. "txtFields_22",
// "brwtxt_0" .. "brwtxt_23", "EquivTxt_0".., "EquivTxtCta_0".., "brwtxtCond_0"..,
// "SSTab1", "UtilTav1", "CmdAnterior", "CmdSiguiente", "CmdTerminar", "CmbFields" ...
#include "interfaces/asistente/GrillaPaginada.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

class FilaLeida;
class Procedimiento;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QFocusEvent;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class UtilTav;

class FrmTA_Interface : public PantallaEdicion {
  Q_OBJECT

 public:
  // Builds the controls and runs the load. The connection is already open.
  explicit FrmTA_Interface(QWidget* parent = nullptr);
  ~FrmTA_Interface() override;

  // --- Controls ----------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QPushButton* CmdAnterior = nullptr;
  QPushButton* CmdSiguiente = nullptr;
  QPushButton* CmdTerminar = nullptr;
  Controles::ControlArray txtFields;    // 0..22
  Controles::ControlArray brwtxt;       // structure grid, 6 rows of 4
  Controles::ControlArray EquivTxt;     // voucher-type equivalences, 5 rows of 2
  Controles::ControlArray EquivTxtCta;  // account equivalences, 5 rows of 2
  Controles::ControlArray brwtxtCond;   // conditions, 8 rows of 6
  // Page 1.
  QFrame* FrmEncabezado = nullptr;
  QLabel* lblDescSubdiario = nullptr;
  std::array<QRadioButton*, 2> OptTipoDatos{};
  QWidget* FrmSeparadores = nullptr;
  std::array<QRadioButton*, 3> OptSeparadores{};
  QCheckBox* ChkOtroSeparador = nullptr;
  QComboBox* CmbCalificador = nullptr;
  // Page 2.
  QFrame* FrmEstructura = nullptr;
  QLabel* lblLongitud = nullptr;  // the "Longitud" heading
  QComboBox* CmbTipoDato = nullptr;
  QComboBox* CmbFormato = nullptr;
  QLabel* lblPagina = nullptr;
  // Page 3.
  QFrame* FrmDatosBasicos = nullptr;
  QComboBox* CmbFields = nullptr;
  QComboBox* CmbFormatoComprobante = nullptr;
  QCheckBox* chkNroComprobante = nullptr;
  QCheckBox* ChkAfectaLibros = nullptr;
  QComboBox* CmbLibrosTipo = nullptr;
  std::array<QLabel*, 10> lblIva{};
  QLabel* lblTitulo13 = nullptr;  // "Comprobante" or "Sucursal"
  QLabel* lblTitulo17 = nullptr;  // "Número"
  QLabel* lblTitulo18 = nullptr;  // "Letra"
  QLabel* lblTitulo20 = nullptr;  // "Formato"
  // Page 4 and 5 page labels.
  QLabel* lblpagina2 = nullptr;
  QLabel* lblPagina3 = nullptr;
  QLabel* lblPaginaCond = nullptr;

  // --- Screen state --------------------------------------------------------------------
  QString NombreTabla;
  std::int16_t CampoActual = -2;
  std::int16_t CampoActualBrw = -2;
  std::int16_t CampoActualEquiv = -2;
  std::int16_t CampoActualEquivCta = -2;
  std::int16_t CampoActualCond = -2;

  // The row buffers with their pagers.
  GrillaPaginada Estructura;
  GrillaPaginada EquivTC;
  GrillaPaginada EquivCta;
  GrillaPaginada Condiciones;

  // The two field-name lists of the conditions grid: the structure's names that no
  // basic-data box names, and every name; each ends with one empty entry.
  QStringList CamposValor;
  QStringList CamposOrigen;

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

  // --- Saving and loading a definition ------------------------------------------------
  // Writes the definition into its five tables in one transaction (a change replaces
  // the stored one, a removal deletes it); sets HayError when nothing was stored.
  void Actualizar_Datos();
  // Loads the stored definition of the name in edit mode.
  void Asignar_Datos();
  void Cargar_Interface();
  // The load's two halves: the header row into the boxes, options and check boxes; the
  // rows of the four detail tables into the row buffers.
  void MostrarEncabezado(Procedimiento& p, const FilaLeida& definicion);
  void CargarDetalles(Procedimiento& p);
  // The name box's text, trimmed.
  QString NombreDefinicion() const;

  // --- Field and page checks (FrmTA_InterfaceValidacion.cpp) -----------------------------
  // Checks one box by its array and DataField; a grid box is stored into its row first.
  // Leaves HayError set when the box is refused; with ConMensaje the refusal is shown,
  // naming the box, and the box gets the focus. A confirmed definition name sets the
  // new or modify mode, and (unless Grabando) clears the detail and loads the definition.
  void Campo_Valida(QLineEdit* Control, int Index, bool ConMensaje);
  // Every visible header and basic-data box, with messages; false at the first refusal.
  bool Datos_Validos();
  // Every box of every grid row that a save would store, through its own check; false
  // at the first refusal, which is shown on its page, row and box.
  bool Grillas_Validas();
  // True when the page may be left: pages 0 and 2 test their visible boxes.
  bool ValidaTab(int QueTab);
  // Another basic-data box (4 to 12) names the same file field.
  bool Campo_Repetido(int Index);
  // More than one structure row holds the name.
  bool Nombre_Repetido(const QString& Nombre);
  // The checks' pieces: a refusal, the box rules by kind, and the fixed-width length rule.
  void Rehusar(QLineEdit* caja, bool conMensaje, const QString& mensaje);
  void ValidarEncabezado(QLineEdit* caja, int indice, const QString& campo, const QString& valor, bool conMensaje);
  void ValidarNombre(QLineEdit* caja, const QString& valor, bool conMensaje);
  void ValidarSubdiario(QLineEdit* caja, const QString& valor, bool conMensaje);
  void ValidarGrilla(GrillaPaginada& g, QLineEdit* caja, int indice, const QString& valor, bool conMensaje);
  bool LargoExcedido(const QString& campoBasico, const QString& valor) const;

  // --- Grids ---------------------------------------------------------------------------
  // The grid whose boxes the array holds, or nullptr.
  GrillaPaginada* GrillaDe(const QObject* caja);
  void Grilla_KeyDown(GrillaPaginada& grilla, int Index, int KeyCode, int Shift);
  // The key box of a row (first box, index b) was edited: a key opens the row's other
  // boxes at once, so that a click or Tab reaches them; a row with no key, typed or
  // stored, keeps them shut.
  void ClaveEscrita(GrillaPaginada& grilla, int b, const QString& texto);
  // After Enter in a list laid over a box of the grid, the focus to the grid's next box
  // that takes a value; false when the key came from the box itself or none is left.
  bool SiguienteDesdeLista(GrillaPaginada& grilla, int Index);

  // --- File layout (page 1 and 2) -------------------------------------------------------
  void OptTipoDatos_Click(int Index);
  void OptSeparadores_Click(int Index);
  void ChkOtroSeparador_Click();
  void brwtxt_GotFocus(int Index);
  void brwtxt_KeyDown(int Index, int KeyCode, int Shift);
  void brwtxt_MouseDown(int Index, int Button);
  void brwtxt_LostFocus(int Index);
  void CmbTipoDato_Click();
  void CmbFormato_Click();
  void CmbFormato_GotFocus();
  // The format list rebuilt for the type of the row of box i, showing `actual` when it
  // is one of the type's layouts.
  void LlenarFormatos(int i, const QString& actual);
  // The type list laid over a row's type box shows the row's type, "Texto" for a row
  // that has none yet.
  void AbrirListaDeTipos(const QString& tipo);
  // The layouts a data type offers, in the list's order; none for "Texto".
  static QStringList FormatosDe(const QString& tipo);
  // Enter or a double click in an overlay list of the structure grid.
  void ListaEstructura_KeyDown(QComboBox* lista, int KeyCode);

  // --- Header and basic-data boxes (page 1 and 3) ----------------------------------------
  void txtFields_GotFocus(int Index);
  void txtFields_KeyDown(int Index, int KeyCode, int Shift);
  void txtFields_MouseDown(int Index, int Button);
  void CmbFields_Click();
  void CmbFields_KeyDown(int KeyCode, int Shift);
  void chkNroComprobante_Click();
  void ChkAfectaLibros_Click();
  void CmbLibrosTipo_Click();
  void CmbFormatoComprobante_Click();
  void CmbFormatoComprobante_GotFocus();

  // The field-name list over a basic-data box: the structure's named rows, trimmed,
  // then one blank item.
  void CargarCmbFields();
  // The two field-name lists of the conditions grid (CamposValor, CamposOrigen).
  void ArmarCamposCondicion();
  // Lays out the VAT-book boxes for "Compras", "Ventas", or none.
  void Armar_LibrosIva(const QString& Tipo);

  // The basic-data DataFields that take a file field from CmbFields.
  static bool EsCampoBasico(const QString& dataField);

  // --- Equivalences (page 4) and conditions (page 5) ------------------------------------
  QComboBox* CmbCampos = nullptr;    // file field names over a box of column 0 or 3
  QComboBox* CmbOperador = nullptr;  // "=" or "<>" over a box of column 4
  void EquivTxt_GotFocus(int Index);
  void EquivTxtCta_GotFocus(int Index);
  void brwtxtCond_GotFocus(int Index);
  // Mouse in a box of the equivalence or conditions grids; the right button looks up.
  void GrillaDetalle_MouseDown(GrillaPaginada& grilla, int Index, int Button);
  // The box of that grid becomes the current one: the other grids' and the header's
  // current boxes are forgotten, the lookup button follows the box's Tag.
  void MarcarCajaActual(GrillaPaginada& grilla, int Index);
  // A typed character in those grids, by the grid's own rules; 0 when refused.
  int GrillaDetalle_KeyPress(GrillaPaginada& grilla, QLineEdit* caja, int KeyAscii);
  void CmbCampos_KeyDown(int KeyCode, int Shift);
  void CmbCampos_DblClick();
  void CmbOperador_Click();
  void CmbOperador_KeyDown(int KeyCode, int Shift);
  void CmbOperador_DblClick();
  // A key or double click on either list of the conditions grid; true when taken.
  bool ListaCondicion_Evento(QComboBox* lista, QEvent* event);
  void OcultarListasCondicion();
  // Tab out of a list over a conditions box keeps what it shows in a row being filled.
  void ListaCondicion_Tabular(QComboBox* lista);
  // The condition rows (numbered from 1) that hold something but no comparison value:
  // the save leaves them out.
  QList<int> CondicionesSinValor() const;
  // Tells the user which condition rows a save would leave out and asks whether to
  // save all the same; on No the focus goes to the first one's comparison value.
  bool CondicionesSinValorAceptadas();
  void CrearListasCondicion(QWidget* marco);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // CERRAR, CANCELAR and the close box: asked before a confirmed definition is dropped.
  bool AbandonarDefinicion();
  // The screen's own handling of an event; true when the event was taken.
  bool Filtrar(QObject* watched, QEvent* event);
  // What an event's target is to the screen: a header box (esTxt), a box of a grid (g),
  // a list, one of those laid over a box (superpuesta); i is the box's index.
  struct DestinoEvento {
    QWidget* w;
    int i;
    bool esTxt;
    GrillaPaginada* g;
    QComboBox* lista;
    bool superpuesta;
  };
  bool TeclaRecibida(const DestinoEvento& d, QKeyEvent* ke);
  // A printable character typed into a header or grid box, through the box's rules.
  bool CaracterRecibido(const DestinoEvento& d, QKeyEvent* ke);
  bool FocoRecibido(const DestinoEvento& d, QFocusEvent* fe);
  void CrearControles();
  // Page 1: the header boxes, then the file kind with its separators and text qualifier.
  QWidget* CrearPagina1();
  QFrame* CrearEncabezado(QWidget* pagina);
  QGroupBox* CrearTipoDatos(QWidget* pagina);
  QWidget* CrearSeparadores(QWidget* tipo);
  void CrearCalificador(QWidget* tipo, QHBoxLayout* fila);
  QWidget* CrearPagina2();
  // Page 3: the basic-data boxes beside the VAT-book boxes.
  QWidget* CrearPagina3();
  void CrearCajasBasicas(QGridLayout* g);
  void CrearCajasIva(QGridLayout* iva);
  QWidget* CrearPagina4();
  QWidget* CrearPagina5();
  void MostrarFilaEstructura(GrillaPaginada& g, int fila, int b);
  // Places an overlay list over a box, where the box is now.
  void Superponer(QComboBox* lista, QLineEdit* caja);
  // Tab or Shift+Tab in a list laid over a box: the focus goes on from the box.
  void TabularDesdeLista(QComboBox* lista, bool atras);
  // The five lists laid over boxes.
  bool EsListaSuperpuesta(const QObject* w) const;
  // Tab walks each page in reading order and then the wizard's buttons.
  void OrdenarTabulacion();
  // Shows a width box or lays its row's type box over both columns.
  void MostrarLongitud(bool mostrar);
  void Enfocar(QWidget* w);
  int IndiceTxt(const QString& dataField) const;

  QGridLayout* gridEstructura_ = nullptr;
  bool delimitadoElegido_ = false;  // the file-kind caption changes once clicked
  bool colocandoLista_ = false;     // code is filling or placing an overlay list
  QLineEdit* servidaPorLista_ = nullptr;
};
