#pragma once
// frm_VelmarP, "Velmar Proyectado": the projection screen. A projection name, a Velmar
// definition code and an end month in the header; the projection grid below, where
// amounts are typed, groups and subgroups are added or removed and percentages are
// applied; the toolbar saves, deletes and resets. The grid's layout is in
// GrillaProyeccion.h.
//
// The build of a projection, the structure changes and variations, the saved
// projections and the export live in their own files of this folder and work on the
// public members below (the grid, the header boxes and the mode), as the
// screen's own modules do.
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/util/Currency.h"
#include "velmar/projection/GrillaProyeccion.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace DerechosProyeccion {
struct Construccion;
}

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolBar;
class UtilTav;

class frm_VelmarP : public PantallaEdicion {
  Q_OBJECT

 public:
  explicit frm_VelmarP(QWidget* parent = nullptr);
  ~frm_VelmarP() override;

  // --- Controls (objectName = member name; header boxes "txtfields_0".."txtfields_2") ---
  UtilTav* UtilTav1 = nullptr;
  QGroupBox* FrmPrincipal = nullptr;      // "Datos Principales"
  Controles::ControlArray txtfields;      // 0 name, 1 definition code, 2 end month
  QLabel* lblNombre = nullptr;
  QLabel* lblCodigo = nullptr;
  QLabel* lblPeriodoFin = nullptr;
  QGroupBox* FrmDetalle = nullptr;        // "Velmar  Proyectado"
  QToolBar* Toolbar1 = nullptr;           // the four structure buttons
  QToolBar* Toolbar2 = nullptr;           // "Generar Archivo Excel", "Generar Archivo HTML"
  QTableWidget* MSFlexGrid1 = nullptr;    // the projection grid
  QLineEdit* TxtEdit = nullptr;           // the floating cell editor
  QMenu* MNU_Calculo = nullptr;           // "Calculo"
  QMenu* MNU_Calculo_SG = nullptr;        // "Cálculo"
  QAction* MNU_Calculo_Variacion = nullptr;
  QAction* MNU_Calculo_SubGrupo = nullptr;

  // Header boxes by data field ("VelmProyectado", "CODIGO", "PERIODO_FIN").
  QLineEdit* CajaNombre() const;
  QLineEdit* CajaCodigo() const;
  QLineEdit* CajaPeriodoFin() const;
  int IndiceNombre() const;
  int IndiceCodigo() const;
  int IndicePeriodoFin() const;

  // --- State (the mode is the base's) ----------------------------------------------------
  std::int16_t CampoActual = 0;
  // What the grid's figures were built under, from its build or its load to its save;
  // null while the grid holds no projection built or loaded whole.
  std::shared_ptr<const DerechosProyeccion::Construccion> Derechos;

  // --- The screen's operations ----------------------------------------------------------------
  void Inicializa();
  void DetalleOn(bool on) override;
  void Campo_Valida(int indice, QLineEdit* caja);
  bool Datos_Validos();
  void ConsultaCampo();
  static QString FormatoPeriodo(const QString& texto);
  void UtilTav1_AccionBarra(const QString& clave);
  // The save or delete of the mode (the screen's module); true when it stood.
  bool Grabado();
  // Enter and the other keys of a header box, as its KeyDown does.
  void txtfields_KeyDown(int indice, int keyCode, int shift);

  // --- The grid ------------------------------------------------------------------------------
  void MsFlex_Inicializa();
  // Row totals, closing balances and the following opening balances from column k on.
  void Calcular_Totales(std::int32_t k);
  // True when a label of rows 3 to n-1 equals the name (blanks and case ignored).
  bool Existe_Nombre(const QString& nombre) const;
  // Opens the cell editor over the current cell for a typed character code.
  void EditarCelda(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyAscii);
  // Enter, Esc, Up and Down in the cell editor.
  void EditKeyCode(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyCode, std::int16_t shift);
  // Writes the editor's amount into the edited cell and recomputes; no-op when hidden.
  void ConfirmarEdicion();
  // A command works on what was typed: the open cell is committed first. False when
  // what it held was refused, and the command is not to run.
  bool EdicionConfirmada();
  int ColumnaEditada() const { return columnaEditada_; }

  // The amount a right-click on a period cell remembers for the variation calculator,
  // and the calculator's result slot.
  Currency ImporteCalculo;
  Currency ResultadoCalculo;

  // --- Entry points of the other modules of the screen ----------------------------------------
  // (The build from a definition, Asignar_Datos, is called directly.)
  // The screen installs the real modules when it is built (InstalarModulosProyeccion);
  // a test may replace one afterwards. An unset one does nothing.
  struct Operaciones {
    std::function<void(frm_VelmarP&, const QString& nombre)> AsignaVelmProyectado;
    std::function<void(frm_VelmarP&)> Actualizar_Datos;
    // Toolbar1 button index 1..4, Toolbar2 button index 1..2.
    std::function<void(frm_VelmarP&, int indice)> Toolbar1_ButtonClick;
    std::function<void(frm_VelmarP&, int indice)> Toolbar2_ButtonClick;
    // Grid MouseDown (button: 1 left, 2 right, 4 middle).
    std::function<void(frm_VelmarP&, int button, int shift, int x, int y)> MSFlexGrid1_MouseDown;
    std::function<void(frm_VelmarP&)> MNU_Calculo_Variacion_Click;
    std::function<void(frm_VelmarP&)> MNU_Calculo_SubGrupo_Click;
  };
  static Operaciones& Modulos();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void CrearDatosPrincipales();
  void CrearBarrasDetalle();
  void CrearGrilla();
  void CrearMenusCalculo();
  struct Accion {
    QString texto;
    QString nombre;
    QKeySequence tecla;
  };
  void AgregarAcciones(QToolBar* barra, const QList<Accion>& botones, const std::function<void(int)>& alPulsar);
  void Form_Resize();
  void txtfields_GotFocus(int indice);
  void txtfields_KeyUp(int indice, int keyCode);
  void txtfields_MouseDown(int indice, int button);
  bool FiltrarTeclaEditor(QKeyEvent* event);
  void AvisarDefinicionModificada();
  // The checks of the name, the definition code and the end period (trimmed in `v`);
  // a refusal is told on the box and leaves HayError set.
  void ValidarNombre(QLineEdit* caja, const QString& v);
  void ValidarCodigo(QLineEdit* caja, const QString& v);
  void ValidarPeriodoFin(QLineEdit* caja, const QString& v);
  void Rehusar(QLineEdit* caja, const QString& texto);

  int columnaEditada_ = -1;
  int filaEditada_ = -1;
  bool confirmando_ = false;
  // The last commit refused what was typed: the current cell stays on it.
  bool rechazada_ = false;
  // A projection just loaded whose definition was saved since: told after the Enter
  // that loaded it has placed the keyboard.
  bool avisoPendiente_ = false;
};
