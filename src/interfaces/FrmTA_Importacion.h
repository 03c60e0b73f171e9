#pragma once
// The account-import mask screen ("Interfaz de Cuentas"): a three-step wizard that
// names a mask and its title account and file kind, lists the file's fields, and
// says which fields hold the code, description, CUIT and VAT condition and how the
// file's VAT conditions map onto the system's. A top-level screen: closing it ends
// the program. It expects the connection open.
#include "interfaces/BufferCajas.h"
#include "interfaces/GrillaCajas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QRadioButton;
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
  Controles::ControlArray txtFields, brwtxt, EquivTxt;
  QLabel* lblDescCuentas = nullptr;
  QRadioButton* OptTipoDatos[2] = {};
  QGroupBox* FrmSeparadores = nullptr;
  QRadioButton* OptSeparadores[3] = {};
  QCheckBox* ChkOtroSeparador = nullptr;
  QComboBox* CmbCalificador = nullptr;
  QComboBox* CmbFields = nullptr;
  QPushButton *CmdAnterior = nullptr, *CmdSiguiente = nullptr, *CmdTerminar = nullptr;
  QPushButton *CmdAvPag = nullptr, *CmdRetPag = nullptr, *CmdAvPagina = nullptr, *CmdRetPagina = nullptr;
  QLabel *lblPagina = nullptr, *lblpagina2 = nullptr, *lblLongitud = nullptr;

  int CampoActual = -2, CampoActualEstructura = -2, CampoActualEquivalencia = -2;
  QString NombreTabla;
  BufferCajas Estructura;
  BufferCajas EquivCondIva;
  std::unique_ptr<GrillaCajas> GrillaEstructura, GrillaEquivalencia;

  void UtilTav1_AccionBarra(const QString& Clave);
  void Inicializa();
  void InicializaDetalle();
  void DetalleOn(bool On) override;
  bool ValidaTab(int Tab);
  void ConsultaCampo();
  void CargarCmbFields();
  void Campo_Valida(QLineEdit* Control, int Index, bool Confirmar);
  bool Datos_Validos();
  // Every box of every grid row that a save would store, through its own check; false
  // at the first refusal, which is shown on its page, row and box.
  bool Grillas_Validas();
  bool Campo_Repetido(int Index);
  void ActualizarDatos();
  // The save or removal of the mode; true when it stood (HayError clear).
  bool Grabado();
  void Cargar_MascaraImportacion();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The three pages in the tab control, widened to their captions; the two paged grids
  // with their buttons.
  void ArmarPaginas();
  void ArmarGrillas();
  void ArmarPaginaDefinicion(QWidget* pagina);
  void ArmarPaginaEstructura(QWidget* pagina);
  void ArmarPaginaDatos(QWidget* pagina);
  void SSTab1_Click(int tab);
  void CmdSiguiente_Click();
  void CmdAnterior_Click();
  void OptTipoDatos_Click();
  void ChkOtroSeparador_Click();
  void OptSeparadores_Click(int index);
  void ElegirSeparador(int codigo);
  bool AnchoFijo() const;
  void txtFields_GotFocus(int Index);
  void txtFields_KeyDown(int Index, int KeyCode, bool desdeCombo = false);
  // Campo_Valida under the error contract: an error escaping the check is shown and
  // leaves HayError set.
  void Chequear(QLineEdit* caja, int indice, bool confirmar);
  void CmbFields_Escribir();
  // The field-name combo by keys alone: the arrows, Home and End, Delete for the blank
  // choice, F4 to drop it down, Enter to confirm, Tab to leave; nothing is typed.
  bool CmbFields_KeyDown(const QKeyEvent* ke);
  void CmbFields_Elegir(int item);
  void CmbFields_Tabular(bool atras);
  void Grilla_GotFocus(GrillaCajas& g, int Index);
  bool Grilla_KeyDown(GrillaCajas& g, int Index, int KeyCode);
  GrillaCajas* GrillaDe(const QObject* caja);
  void ValidaEstructura(QLineEdit* caja, int Index, QString& mensaje);
  void ValidaEquivalencia(QLineEdit* caja, int Index, QString& mensaje);

  bool longitudOculta_ = false;
};
