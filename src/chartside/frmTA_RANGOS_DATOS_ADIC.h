#pragma once
// Ranges of additional account data (frmTA_RANGOS_DATOS_ADIC): named ranges of ledger
// accounts, each with a view and a due-date flag that its save copies onto every
// account of the range (MA_CUENTAS.TipoVista and PideVencimiento). The user types or
// looks up a range name: a stored one is shown and can be changed or deleted, a new one
// starts a range. While idle, the navigation bar steps through the stored ranges.
// Closing the screen ends the program; it expects the connection open when it loads.
//
// The save rewrites the range's row and the marks of its accounts in one transaction:
// a failed statement leaves everything as it was, the user is told nothing was saved
// and the screen keeps what was typed.
//
// Tests find the controls by their objectName: "txtFields_0" .. "txtFields_2",
// "lblDesc_0", "lblDesc_1", "CmbVistas", "ChkVencimiento", "UtilTav1", "Util0011".
#include "platform/ado/Recordset.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class UtilTav;
class Util001;
class Procedimiento;

class frmTA_RANGOS_DATOS_ADIC : public PantallaEdicion {
  Q_OBJECT

 public:
  // Runs the load: the screen set-up, the row set over the whole table, the idle state.
  explicit frmTA_RANGOS_DATOS_ADIC(QWidget* parent = nullptr);
  ~frmTA_RANGOS_DATOS_ADIC() override;

  // --- Controls --------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QList<QLabel*> lblLabels;
  Controles::ControlArray txtFields;
  QList<QLabel*> lblDesc;
  QComboBox* CmbVistas = nullptr;
  QCheckBox* ChkVencimiento = nullptr;
  Util001* Util0011 = nullptr;

  // --- Form-level state ------------------------------------------------------------
  QString NombreTabla;
  int CampoActual = 0;

  // The row set the navigation bar moves over; its current row is the range shown.
  ado::Recordset& Filas() { return rs_; }

  // --- Procedures --------------------------------------------------------------------
  void AbrirTabla();
  void AbrirRecordset(const QString& TablaActiva);
  void Inicializa();
  void InicializaDetalle();
  void DetalleOn(bool Off) override;
  void CampoValida(int Index);
  bool Datosvalidos();
  void Asignar_Datos();
  // The save (add, change or delete, as the mode says). True when it committed;
  // false sets HayError and leaves the database and the screen as they were.
  bool Actualizar_Datos();
  void ConsultaCampo();
  void VerRelacion();
  void UtilTav1_AccionBarra(const QString& Clave);
  void Util0011_AccionBarra(const QString& Clave);

  // --- Events --------------------------------------------------------------------------
  void txtFields_GotFocus(int Index);
  void txtFields_KeyDown(int Index, int KeyCode, int Shift);
  void txtFields_MouseDown(int Index, int Button);

  // The statement and title of the listing "PLANILLA" shows.
  QString SentenciaPlanilla() const;
  static QString TituloPlanilla();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CrearControles();
  void Form_Load();
  void Rechazar(int Index, const QString& mensaje);
  void ValidarCuenta(int Index, const QString& valor);
  // The name's lookup: the row set becomes the stored range of that name, or empty.
  bool BuscarRango(const QString& nombre, bool* fallo = nullptr);
  // Whether the user's chart hides a bound of the range the row set is on.
  bool RangoConOcultas();
  // Whether a change or deletion of that range is refused (and said): nothing is written.
  bool RangoRehusado(Procedimiento& p);
  static inline const QString kRango = QStringLiteral("El rango");
  void EnfocarNombre();

  ado::Recordset rs_;
};
