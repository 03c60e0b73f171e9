#pragma once
// The Velmar definition editor, the program's start-up screen (frm_Velmar). Its load
// starts the program (connection, start-up values, skin); the user types a definition
// code, and a stored definition is loaded while a new code starts an empty one. The
// header (code, name, up to twelve consecutive periods "MM/AAAA") is checked box by
// box; the tree of groups, subgroups and accounts and the principal-account list are
// edited below it; the toolbar saves, deletes, cancels, lists and prints.
//
// The screen is split over three files: FrmVelmar.cpp (life cycle, header boxes,
// toolbar), FrmVelmarArbol.cpp (tree and account lists) and FrmVelmarDatos.cpp
// (loading and saving a definition).
//
// Tests find the controls by their objectName: "txtfields_0" .. "txtfields_13",
// "UtilTav1" (buttons "btnGRABAR" ...), "TreeView1", "lstCuentas",
// "LstCuentasPrincipales", "OptTCuenta_0", "OptTCuenta_1", "ChkCalcula",
// "CmdAgregarCuentaP", "CmdQuitarCuentaP", "lbldescCuenta", "lblSinActualizacion",
// "Toolbar1".
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class UtilTav;
struct DefinicionVelmar;

class FrmVelmar : public PantallaEdicion {
  Q_OBJECT

 public:
  // Runs the load (Form_Load): the start-up routine first.
  explicit FrmVelmar(QWidget* parent = nullptr);
  ~FrmVelmar() override;

  // --- Controls --------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QFrame* FrmCabecera = nullptr;
  Controles::ControlArray txtfields;
  QCheckBox* ChkCalcula = nullptr;
  QGroupBox* frmCtasPrincipales = nullptr;
  QListWidget* LstCuentasPrincipales = nullptr;
  QPushButton* CmdAgregarCuentaP = nullptr;
  QPushButton* CmdQuitarCuentaP = nullptr;
  QFrame* FrmCuenta = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QRadioButton* OptTCuenta[2] = {nullptr, nullptr};
  QListWidget* lstCuentas = nullptr;
  QFrame* frmTree = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* lbldescCuenta = nullptr;
  // Under everything, shown once "Actualizar Saldos" is denied: why, in words.
  QLabel* lblSinActualizacion = nullptr;
  QMenu* MNU_Oculto = nullptr;

  // --- Form-level state ------------------------------------------------------------
  int CampoActual = 0;
  QString NombreDefinicion;

  // --- Screen (life cycle, header, toolbar) ------------------------------------------
  void Form_Load();
  void Form_Unload(bool& Cancel);
  bool Form_KeyDown(int KeyCode, int Shift);
  void txtfields_GotFocus(int Index);
  void txtfields_KeyDown(int Index, int KeyCode, int Shift);
  void txtfields_KeyUp(int Index, int KeyCode, int Shift);
  void txtfields_MouseDown(int Index, int Button);
  void UtilTav1_AccionBarra(const QString& Clave);

  void Campo_Valida(int Index, QLineEdit* Control);
  bool Datos_Validos();
  void Inicializa();
  void ArmarRaiz();
  void DetalleOn(bool Enabled) override;
  void ConsultaCampo();
  static QString FormatoPeriodo(const QString& Texto);

  // --- Tree and account lists -------------------------------------------------------
  // `Lanzar`: a failed read raises to the caller (a load, whose own error box then
  // decides) instead of showing its box here.
  void CargarCuentasDisponibles(const QString& Exclusion, bool Lanzar = false);
  void OptTCuenta_Click(int Index);
  void Toolbar1_ButtonClick(int Button);
  void CmdAddGrupo_Click();
  void CmdAddSubgrupo();
  void lstCuentas_DblClick();
  void CambiarSigno(const QString& Signo);
  // False (Cancel) when the selected node may not be renamed.
  bool TreeView1_BeforeLabelEdit();
  // Cancel comes back true when the new text was refused.
  void TreeView1_AfterLabelEdit(bool& Cancel, QString NewString);
  void TreeView1_NodeClick(QTreeWidgetItem* Node);
  void CmdAgregarCuentaP_Click();
  void CmdQuitarCuentaP_Click();
  bool EsCuentaPrincipal(const QString& Linea) const;
  QString NumeroGrupo() const;
  static QString NumeroSubGrupo(const QTreeWidgetItem* Grupo);

  // Node helpers: the key of a node, the node of a key, the selected node.
  static QString Clave(const QTreeWidgetItem* nodo);
  QTreeWidgetItem* Nodo(const QString& clave) const;
  QTreeWidgetItem* NodoSeleccionado() const;
  // Adds a node as the last child of `padre` (nullptr: top level). A key already in
  // the tree raises error 35602, as the tree control refuses it.
  QTreeWidgetItem* AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                               int imagen);
  // Every node, in the order of the tree's collection (depth first).
  QList<QTreeWidgetItem*> Nodos() const;

  // --- Loading and saving ---------------------------------------------------------------
  void Asignar_Datos(QString& Codigo);
  void Actualizar_Datos();
  // The write as the mode says; true when it stood (HayError clear).
  bool Grabado() {
    Actualizar_Datos();
    return !HayError;
  }
  // The definition as the screen holds it: header boxes, tree and principal list, and
  // what the load of a stored one left unseen.
  DefinicionVelmar DefinicionEnPantalla() const;
  // The last load stopped before the whole definition was on the screen (the user left
  // an error box, skipped a step, or the definition was gone): until the screen starts
  // over nothing of it may be written.
  bool CargaIncompleta() const { return cargaIncompleta_; }
  static QString TextoCargaIncompleta();
  // Shown after the code of a principal account that the chart of accounts lacks.
  static const QString kFueraDelPlan;

  // The balance rebuild that a save with "Actualizar Saldos" ticked runs after its
  // commit. Tests replace it; nullptr goes back to the real rebuild.
  using Recalculo = std::function<void(const QString& codigo)>;
  static void SetRecalculo(Recalculo recalculo);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CrearControles();
  void CrearCabecera();
  void CrearCuentasPrincipales(const QFont& pequena);
  void CrearCuentas(const QFont& pequena);
  void CrearArbol();
  void CrearMenuSigno();
  void ValidarPeriodo(int Index, QLineEdit* Control, const QString& v, const QString& f);
  // "Actualizar Saldos" is offered only to a user who may update the balances; to any
  // other it shows unticked and disabled, and why on a line of the window (a disabled
  // box never takes the keyboard, and its tip is read only under the mouse).
  void OfrecerActualizacion();
  void NegarActualizacion();
  void MostrarSinActualizacion(const QString& motivo);
  void Rechazar(QLineEdit* caja, const QString& mensaje);
  // A save or deletion of a definition the screen did not load whole is refused, the
  // user told so: true then.
  bool SinCargaEntera();
  int IndiceCodigo() const { return Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields); }
  // Each header box takes no more than its column holds; the tree's names likewise.
  void LimitarCajas();
  // How long a group's or subgroup's whole text may be (number and sign included).
  int LargoNombreNodo(const QTreeWidgetItem* nodo) const;
  // Refuses, naming the field, a name longer than `largo` (blanks around it dropped
  // first when that makes it fit).
  static bool NombreCabe(QString& nombre, int largo, const QString& campo);
  int largoGrupo_ = 60;
  int largoSubgrupo_ = 60;
  bool editandoNodo_ = false;
  bool cargaIncompleta_ = false;
  // The definition on the screen was loaded whole since the screen last started over:
  // only then may a save change it or a deletion remove it.
  bool cargaEntera_ = false;
  // What the user's rights hid when the definition on the screen was loaded.
  std::optional<OcultasCargadas> ocultasCargadas_;
  QString textoAntesDeEditar_;
};
