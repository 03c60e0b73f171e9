#pragma once
// Copy-book titles ("Titulos Copiadores"): each title of TA_TITCOPIADORES has a code,
// a description, the range of ledger accounts from DESDE to HASTA and the voucher
// types it includes. The user types a code and Enter: a stored title is shown, a new
// code starts an empty one; the toolbar saves, deletes, lists and prints. The screen
// also lists and prints the accounts that no title covers (Cuentas_Varias_de_Mayor).
//
// A top-level screen: its load runs the start-up routine, so it can be the program's
// first screen, and closing it ends the program.
//
// The screen is split over three files: frmTA_TITCOPIADORES.cpp (life cycle, boxes,
// toolbar), frmTA_TITCOPIADORESDatos.cpp (checks, showing and saving a title) and
// frmTA_TITCOPIADORESVarias.cpp (the accounts outside every range).
//
// Tests find the controls by their objectName: "txtFields_0" .. "txtFields_3",
// "LstCpte", "CmdTodos", "CmdVarias", "CmdRep", "UtilTav1" (buttons "btnGRABAR" ...).
#include "chartside/AlmacenTablasPlan.h"
#include "platform/util/Variant.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class KTDLL;
class QListWidget;
class Procedimiento;
class QPushButton;
class QToolButton;
class UtilTav;

class frmTA_TITCOPIADORES : public PantallaEdicion {
  Q_OBJECT

 public:
  // Runs the load (Form_Load): the start-up routine first.
  explicit frmTA_TITCOPIADORES(QWidget* parent = nullptr);
  ~frmTA_TITCOPIADORES() override;

  // --- Controls --------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  Controles::ControlArray txtFields;  // CODIGO, DESCRIPCION, DESDE, HASTA
  QListWidget* LstCpte = nullptr;     // a ticked line is a selected voucher type
  QPushButton* CmdTodos = nullptr;
  QToolButton* CmdVarias = nullptr;
  QToolButton* CmdRep = nullptr;  // never shown

  // --- Form-level state ------------------------------------------------------------
  int CampoActual = 0;
  QString NombreTabla;

  // The width of a title's code as the table keeps it (right-aligned, blank-filled).
  static constexpr int kAnchoCodigo = 4;
  // The summary voucher type, never offered in the list.
  static QString CodigoResumen();

  // --- Life cycle, boxes, toolbar ------------------------------------------------------
  void Form_Load();
  void Form_Unload();
  void Inicializa();
  void InicializaDetalle();
  void DetalleOn(bool Enabled) override;
  void ConsultaCampo();
  void UtilTav1_AccionBarra(const QString& Clave);
  void txtFields_GotFocus(int Index);
  void txtFields_LostFocus(int Index);
  void txtFields_KeyDown(int Index, int KeyCode);
  void txtFields_MouseDown(int Index, int Button);
  void CmdTodos_Click();

  // --- Checks, showing and saving a title -------------------------------------------
  void CampoValida(int Index, const QString& Texto);
  bool Datosvalidos();
  void Asignar_Datos();
  static bool ExistePalabra(const QString& Texto, const QString& Palabra, const QString& Separador);
  // Writes, rewrites or deletes the title. False when nothing was stored: the user was
  // told so and the screen keeps what was typed.
  bool Actualizar_Datos();
  // Takes the table's first title as the current one.
  void LeerPrimerTitulo(const QString& TablaActiva);
  // Fills the list with every voucher type but the summary one, all ticked. The
  // subledger argument is taken as callers pass it and not used. A read that fails
  // is reported, and the list is then known to be incomplete: a save refuses to
  // rewrite a title from it.
  void CargaCpte(QListWidget* Lista, const QString& Subdiario = QString());
  // Whether the list holds every voucher type.
  bool CpteCompleto() const { return cpteCompleto_; }
  // The ticked voucher types, in list order, each as its four-character code, joined
  // by ","; empty when none is ticked.
  QString TcSeleccionados() const;
  // The voucher code of a list line: its last four characters.
  static QString CodigoLinea(const QString& linea);

  // --- The accounts outside every title's range --------------------------------------
  // The condition that selects them: SQL (SqlDB), or a selection formula of the report
  // runner on {ma_cuentas.codigo} or, with FormCuentas, on {Aux_Mayores.CUENTA}. Empty
  // when the table holds no title.
  // With `valores` (SQL only) each limit is a placeholder and its value is appended there.
  static QString Cuentas_Varias_de_Mayor(bool SqlDB, bool FormCuentas, QList<Variant>* valores = nullptr);
  void CmdVarias_Click();
  void CmdRep_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CrearControles();
  KTDLL& Contable();
  QLineEdit* Caja(const char* campo) const;
  void Rechazar(int Index, const QString& mensaje);
  // Checks an account box: the account found by its code or optional code replaces
  // the text; a range of another title only warns. False when refused.
  bool ValidarCuenta(int Index, QString& cuenta);
  // Whether the user's chart hides a bound of the title.
  static bool TituloConOcultas(const std::optional<AlmacenTablasPlan::Titulo>& titulo);
  void FocoEnCodigo(bool seleccionar);
  // Before a title is written from an incomplete list: the error box, whose Retry
  // reads the list again (keeping the user's ticks). False when the list is still
  // incomplete: the title must not be rewritten.
  bool CpteLeido(Procedimiento& p);

  std::optional<AlmacenTablasPlan::Titulo> titulo_;  // the current title
  bool cpteCompleto_ = false;
  std::unique_ptr<KTDLL> contable_;
};
