#pragma once
// "Consulta...": the grid lookup dialog. It shows the rows of one statement with a
// search box over each column, finds rows as the user types, narrows the statement
// with F5, and hands back the chosen row's values (or the ticked rows' values).
// The lookup service sets the public variables, calls Cargar (the form's load),
// shows it modally and reads the results once it hides.
//
// Sizes that the program keeps in twips (CONSULTASLEN.TVR) are converted at 15 twips
// per pixel.
#include "lookup/FiltroConsulta.h"
#include "lookup/ListaConsulta.h"
#include "platform/util/Variant.h"
#include "platform/ui/Twips.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
namespace ado {
class Recordset;
}

class Lib_FrmCons3 : public QDialog {
  Q_OBJECT
 public:
  explicit Lib_FrmCons3(QWidget* parent = nullptr);
  ~Lib_FrmCons3() override;

  static constexpr int kTwipsPorPixel = EnTwips::kPorPixel;

  // --- Public variables --------------------------------------------------------------
  Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
  QString MuestraStock;
  QString SQL;
  QString CampoDevuelto;
  std::optional<QStringList> CmpsDevueltos;
  bool CheckBoxes = false;
  QString gConnString;
  Variant ValorDevuelto;
  QString FiltroInicial;
  QString CampoBusqueda;
  bool OrdenarPorLwv = false;
  std::optional<QStringList> Valores;
  std::optional<QStringList> Cantidades;
  bool UsaCantidades = false;
  QString ValoresDefault;
  bool CfgUsaConsultaLIKE = false;
  bool GrabarCfg = false;
  bool UsarUDBC = false;

  // --- Controls ------------------------------------------------------------------------
  QPushButton* CmdNuevo;
  QLabel* Label1;
  QPushButton* CmdTodos;
  QWidget* picFields;
  QList<QComboBox*> CmbSearch;   // one per column; objectName "CmbSearch_<k>"
  ListaConsulta* ListView1;
  QScrollBar* HScroll1;
  QFrame* Frame1;
  QPushButton* CmdAceptar;
  QPushButton* CmdCancelar;
  QPushButton* CmdNueva;

  // --- Loading -------------------------------------------------------------------------
  // The form's load: columns, boxes and rows from SQL (also run by F5 and "Nueva Busqueda").
  void Cargar();
  // The form's unload: saves widths when GrabarCfg, removes the rows.
  void Descargar();
  bool Cargado() const { return cargado_; }
  void CalcularAncho();

  // --- Searching and choice --------------------------------------------------------------
  // 1-based index, in list order, of the first row whose column for box `Clave` begins
  // with the text (trimmed, case ignored); 0 when none.
  long Busqueda(long Clave, const QString& QueValor);
  // 1-based number of the column with that title (trimmed, case ignored); 0 when none.
  int IndiceColumna(const QString& Columna);
  // F5 in search box `indice`: narrows the statement and loads again.
  void Filtrar(int indice);
  void CmdAceptar_Click();
  void CmdCancelar_Click();
  void CmdNueva_Click();
  void CmdNuevo_Click();
  void CmdTodos_Click();
  // F12: report the selected article as a stock shortage.
  void InformarFaltante();

  // The value of a row in a 1-based column (column 1: the row's own text).
  QString ValorColumna(const FilaConsulta& fila, int columna) const;
  // The table or view the statement reads from (key of the width file).
  QString TablaConsulta() const { return tablaConsulta_; }
  QString SQLOriginal() const { return sqlOriginal_; }
  QString SQLBase() const { return sqlBase_; }
  int IndiceBusqueda() const { return indiceBusqueda_; }
  // Column widths in twips, in column order.
  QList<int> AnchosTwips() const;
  // Stock level (1..4) of an article row from its reorder point and stock.
  static int NivelStock(double puntoPedido, double stock);

  // --- The program around the dialog -------------------------------------------------------
  // How the lookup service shows it: exec() unless replaced. A test hands a function
  // that drives the dialog instead (typing, clicking), so nothing blocks.
  using Presentador = std::function<void(Lib_FrmCons3&)>;
  static void SetPresentador(Presentador presentador);
  void Mostrar();
  // How "N&uevo" starts the maintenance program: EjecutarModulo unless replaced.
  using Lanzador = std::function<void(const QString& opcion, const QString& parametro)>;
  static void SetLanzador(Lanzador lanzador);
  // CONSULTASLEN.TVR: where it is read (empty when it exists nowhere) and where a save
  // writes it.
  static QString RutaAnchos();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Encolumnar(ado::Recordset& rs);
  void Leer(ado::Recordset& rs, long Cdesde, int Cuantas);
  void LeerAnchos();
  void GrabarAnchos();
  void Disponer();
  void AlinearCajas();
  void PrimeraFilaActual();
  QComboBox* CrearCaja(int indice);
  void BusquedaIncremental(int indice);
  void TeclaLista(QKeyEvent* event);
  void CambiarCantidad(const FilaConsulta& fila, double delta);
  void OrdenarColumna(int columna);

  bool cargado_ = false;
  bool esArticulos_ = false;
  QString tablaConsulta_;
  QString sqlOriginal_;
  QString sqlBase_;
  QString sqlOrden_;
  int indiceBusqueda_ = 0;
  int columnaOrden_ = 0;
  bool descendente_ = false;
  QStringList camposCajas_;   // field name each search box filters on
  FiltroConsulta filtro_;     // the F5 filter's parts
};
