#pragma once
// Account groupings: the one grouping of postable accounts of the database, kept as a
// tree of named groups and their accounts, saved with each account's balance into
// AUX_TOTALES / AUX_TOTALES_DET and printed as a detailed or a summary report.
//
// Node keys: root "D"; group "G|<label>|"; account "CG|<label>|<code>|".
#include "platform/util/Currency.h"

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class FrmMarcadores : public QWidget {
  Q_OBJECT
 public:
  explicit FrmMarcadores(QWidget* parent = nullptr);
  ~FrmMarcadores() override;

  // The one groupings window: shown and brought forward when it is open, else opened.
  // Two windows would each rewrite the whole grouping over the other's.
  static FrmMarcadores* Abrir();
  static FrmMarcadores* Abierta();

  // --- Screen events ---------------------------------------------------------------
  void CmdAceptar_Click();          // save, rebuild, refill the list
  void Command1_Click();            // report menu at the pointer
  void MNU_Detallado_Click();
  void MNU_Resumido_Click();
  void cmdCancelar_Click();
  void Toolbar1_ButtonClick(int boton);  // 1 to 4
  void CmdAddGrupo_Click();
  void lstCuentas_DblClick();
  void EliminarGrupo();
  void EliminarCuenta();

  // --- Data side -------------------------------------------------------------------
  // Debit minus credit of the account's journal lines up to the active fiscal year.
  Currency lObtieneSaldoPeriodo(const QString& cuenta);
  // Sum of the stored balances of a group.
  Currency lObtieneSumatoriaGrupo(const QString& grupo);
  // Rewrites both tables from the tree, in one transaction. False when left undone.
  bool Actualizar_Datos();
  // Builds the tree from the database; a part it could not read leaves the load
  // incomplete, and the save then refuses (TextoCargaIncompleta).
  void ArmarArbol();
  bool CargaIncompleta() const { return cargaIncompleta_; }
  static QString TextoCargaIncompleta();
  void Asignar_Cuentas(const QString& asignadas);
  void Reporte_Aceptar();

  // The two formulas the reports receive (company; period and fiscal-year start).
  static QStringList FormulasReporte();
  // "D)", "H)" or two blanks, and the amount as the tree shows it (as money is shown
  // throughout the program: regional grouping, two decimals).
  static QString LetrasSaldo(Currency importe);
  static QString TextoImporte(Currency importe);

  // --- State, for the screen's callers and its tests ---------------------------------
  QTreeWidget* TreeView1() const { return tree_; }
  QListWidget* lstCuentas() const { return lista_; }
  QTreeWidgetItem* Nodo(const QString& clave) const { return nodos_.value(clave, nullptr); }
  static QString Clave(const QTreeWidgetItem* nodo);
  QString CuentasAsignadas() const { return cuentasAsignadas_; }
  QString NombreReporte() const { return nombreReporte_; }
  QString NumeroGrupo() const;
  bool Guardando() const { return guardando_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Gives the room beyond the first-shown size to the lists.
  void Redisponer();
  void AnchoParaLasLineas();

 private:
  void Inicializa();
  QTreeWidgetItem* AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                               int imagen);
  void QuitarNodo(QTreeWidgetItem* nodo);
  QList<QTreeWidgetItem*> NodosEnOrden() const;

  QGroupBox* frmTree_ = nullptr;
  QGroupBox* frmCuenta_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QListWidget* lista_ = nullptr;
  QToolBar* toolbar_ = nullptr;
 public:
  QToolBar* Toolbar1() const { return toolbar_; }

 private:
  QPushButton* cmdAceptar_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* cmdCancelar_ = nullptr;
  QMenu* mnuRep_ = nullptr;
  QHash<QString, QTreeWidgetItem*> nodos_;
  // The window and its controls as first shown (designed, then fitted to the font); a
  // larger window shares its extra room out from there.
  QSize tamDisenio_;
  QHash<QWidget*, QRect> lugarDisenio_;
  QString cuentasAsignadas_ = QStringLiteral("|");
  QString nombreReporte_;
  bool guardando_ = false;
  // The rows his rights hid when the tree was built (AlmacenPublicaciones::FilasOcultas).
  QStringList ocultasAlCargar_;
  bool cargaIncompleta_ = false;
};
