#pragma once
// Fixed-asset accounts (FrmTa_Bienes): the ledger accounts marked as asset accounts,
// each with the account of its accumulated depreciation and the account of the
// year's depreciation, listed and edited in place in one grid. The line store
// `Lineas` is the data; the grid is repainted from it. Nothing reaches the database
// until GRABAR, which checks every line and rewrites the asset columns of MA_CUENTAS
// in one transaction; only a committed save closes the screen (and the program).
//
// The grid FgBienes is a flexible grid of one fixed row (the titles) and one fixed
// column (the line numbers): grid row r and column c are the table's header or cell
// (r - 1, c - 1), so the procedures below keep the grid's own numbering.
//
// Tests find the controls by their objectName: "FgBienes", "BrwTxt_0", "UtilTav1".
#include "platform/ui/Controles.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class QLineEdit;
class QTableWidget;
class UtilTav;

class FrmTa_Bienes : public QWidget {
  Q_OBJECT

 public:
  struct LineaBien {
    QString CodigoCuenta;
    QString DescripcionCuenta;
    QString CodigoDeprecAcumulada;
    QString CodigoDeprecEjercicio;
  };
  struct TipoColumna {
    QString Titulo;
    QString Tabla;      // the lookup's table; empty when the column has none
    QString CampoDato;  // the field the column edits, as the cell check names it
    std::int16_t Ancho = 0;
    bool Editable = false;
    bool Obligatoria = false;  // Enter on an empty cell opens the box
  };

  // Runs the load: the per-screen set-up, the recordset, the grid and the accounts.
  explicit FrmTa_Bienes(QWidget* parent = nullptr);
  ~FrmTa_Bienes() override;

  // --- Controls --------------------------------------------------------------------
  UtilTav* UtilTav1 = nullptr;
  QTableWidget* FgBienes = nullptr;
  Controles::ControlArray BrwTxt;  // one box, BrwTxt(0)

  // --- Screen state ----------------------------------------------------------------
  QVector<LineaBien> Lineas;  // element r is grid row r; element 0 is never filled
  std::array<TipoColumna, 5> Columnas;
  QString NombreTabla;
  int FilaActual = 0;
  int CampoActual = 0;
  bool HayError = false;

  // --- The flexible grid's properties, in its own numbering ------------------------
  int Rows() const;
  void SetRows(int filas);
  int Row() const;
  int Col() const;
  void SetRow(int fila);
  void SetCol(int columna);
  int TopRow() const;
  void SetTopRow(int fila);
  QString TextMatrix(int fila, int columna) const;
  void SetTextMatrix(int fila, int columna, const QString& texto);
  int ColWidthTwips(int columna) const;
  // A column's width on screen, in pixels.
  int AnchoColumna(int columna) const;

  // --- Procedures --------------------------------------------------------------------
  void Inicializa();
  void MsFlex_Inicializa();
  void Cargar_Datos();
  void Cargar_BienesAsociados();
  void MostrarLinea(int fila);
  void Asiento_BlanqueaLinea(int fila);
  void Brw_Propiedades(int columna);
  void EditarCelda(QTableWidget* grilla, QLineEdit* caja, int& tecla);
  void MSFlex_EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int shift);
  void ConsultaCampo();
  void UtilTav1_AccionBarra(const QString& clave);

  // --- Checks and save ----------------------------------------------------------------
  void Campo_Valida(QLineEdit* caja, int indice, bool mostrar);
  // True when the code stands on a line other than `linea`; `linea` then names the
  // lowest-numbered such line.
  bool CuentaRepetida(const QString& cuenta, QString& linea) const;
  static bool ValidaCuentasDepreciacion(const QString& principal, const QString& acumulada,
                                        const QString& ejercicio, QString& mensaje);
  // Checks an open box and every line, then saves. True when the save committed.
  bool Grabar();
  // The save alone, in one transaction. True when it committed.
  bool Actualizar_Datos();
  static bool UsaBienesDeUso(const QString& cuenta);

  // --- Events ----------------------------------------------------------------------------
  void FgBienes_Click();
  void FgBienes_EnterCell();
  void FgBienes_GotFocus();
  void FgBienes_LeaveCell(int fila, int columna);
  void FgBienes_KeyPress(int& tecla);
  void FgBienes_DblClick();
  void FgBienes_Scroll();
  void BrwTxt_GotFocus(int indice);
  void BrwTxt_KeyDown(int indice, int tecla, int shift);
  void BrwTxt_KeyPress(int indice, int& tecla);
  void BrwTxt_MouseDown(int indice, int boton);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int UltimaLinea() const { return static_cast<int>(Lineas.size()) - 1; }
  void AmpliarLineas(int hasta);
  void SiguienteColumna(QTableWidget* grilla);
  void SiguienteFila(QTableWidget* grilla);
  // "The grid takes the focus": the focus change's own handling runs even when the
  // window is not the active one.
  void EnfocarGrilla(QTableWidget* grilla);
  void UbicarCaja(QLineEdit* caja);
  // Shows the box; opening it, notes the cell and its line as they were before the edit.
  void MostrarCaja(QLineEdit* caja);
  void OcultarCaja(QLineEdit* caja);
  // Esc in the open box: the cell and its line take back what they held before the
  // edit, so a code the check refused (and the line kept) is gone again.
  void DevolverCelda();
  // The line's first failing rule (its message and column); empty when it passes.
  QString ReglaLinea(int fila, int& columna) const;
  // A refused cell: the message names its column and line; the focus goes to `foco`.
  void AvisoCelda(QWidget* foco, int fila, int columna, const QString& mensaje) const;
  void CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior);
  // Widens the grid, and the window with it, where its columns would not all show.
  void MostrarTodasLasColumnas();

  // The list differs from the one loaded, or the box holds a typed text.
  bool HayCambios() const;
  // The account codes of the lines that hold one, as the comparison sees them.
  QStringList Codigos(const QVector<LineaBien>& lineas) const;

  // The depreciation account a line stores when the shown one is empty: the one its
  // account holds and the user's chart hides, or empty.
  QString Depreciacion(const LineaBien& linea, bool acumulada) const;
  // Why the save may not go on because an account that holds depreciation accounts
  // the user cannot see left the list, or empty.
  QString OcultasQuitadas() const;

  // The cell the open box edits, its text and its line before the edit (`lineaAntes_`
  // only when the line was in the store).
  int filaEditada_ = -1;
  int columnaEditada_ = -1;
  QString celdaAntes_;
  std::optional<LineaBien> lineaAntes_;

  QStringList cargadas_;   // the codes of the list as loaded
  // By the loaded account's code: its accumulated and year's depreciation accounts
  // that the user's chart hides (either may be empty). The screen never shows them;
  // a save keeps them where the line shows none.
  QHash<QString, std::pair<QString, QString>> ocultas_;
  bool grabado_ = false;   // GRABAR stored the list: closing asks nothing
  bool moviendo_ = false;  // the program itself sets the current cell
  bool desplazando_ = false;
};
