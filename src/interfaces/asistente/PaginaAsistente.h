#pragma once
// A page of the import-mask wizard: the widget the wizard's tab control shows, holding
// the page's own controls, their events, the checks of their values, and the page's part
// of a definition's load and save. The wizard (FrmTA_Interface) only turns the pages,
// runs the toolbar and puts the save's transaction around what each page writes.
//
// What the pages do alike lives here once: the events of a header box and of a grid
// box, a list laid over a box, a refusal told on its box, a grid's rows read from and
// written to their detail table, and every stored grid row checked before a save.
#include "interfaces/asistente/GrillaPaginada.h"
#include "platform/ui/Controles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

class FilaLeida;
class FrmTA_Interface;
class Procedimiento;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class Transaccion;

namespace ArmadoAsistente {

// The definition's header row as (column, value) pairs; columns are matched without
// regard to case.
class FilaEncabezado {
 public:
  void Poner(const QString& columna, const QString& valor);
  // A tab is a value here, not a blank.
  bool Tiene(const QString& columna) const;
  void Agregar(const QString& tabla) const;

 private:
  QList<std::pair<QString, QString>> celdas_;
};

// A grid's rows as the rows of one detail table, keyed by the definition's name.
struct TablaDeGrilla {
  GrillaPaginada* grilla;
  const char* tabla;
  QStringList columnas;  // in the buffer's field order
  int clave;             // the buffer field that decides whether a row is stored
  bool secuencia;        // the row's number goes into Secuencia, which orders the load
  // The column whose rows name an account, or none. Rows of accounts the user's chart
  // hides are neither shown nor rewritten: they keep their place in the definition.
  const char* cuenta = nullptr;
  // The stored rows appended to the buffer (which holds row 0 and one empty row).
  void Leer(Procedimiento& p, const QString& nombre) const;
  void Grabar(Transaccion& t, Procedimiento& p, const QString& nombre) const;
  void Borrar(Transaccion& t, Procedimiento& p, const QString& nombre) const;
  // How many stored rows of the definition name an account the user's chart hides.
  long long Ocultas(const QString& nombre) const;
};

// A text as a bound value. A field never typed into is a null text, which some ODBC
// drivers store as NULL; the column expects an empty text, as the typed blank gives.
QString TextoGrabable(const QString& texto);

}  // namespace ArmadoAsistente

class PaginaAsistente : public QWidget {
  Q_OBJECT

 public:
  // `numero` counts from 1, as the page's title shows it.
  PaginaAsistente(FrmTA_Interface& asistente, int numero);

  // Back to an empty definition: buffers, labels and the page's switches.
  virtual void Reiniciar();
  // The page's boxes emptied when a name is confirmed or the screen is reset.
  virtual void LimpiarDetalle() {}
  // The stored definition's header row and detail rows into the page.
  virtual void Cargar(Procedimiento& p, const FilaLeida& encabezado, const QString& nombre);
  // Once every page has loaded: the page shown from its start.
  virtual void TrasCargar(Procedimiento& p);
  // The save: the page's columns of the header row, and its detail rows.
  virtual void PonerEncabezado(ArmadoAsistente::FilaEncabezado& /*fila*/) const {}
  virtual void GrabarDetalle(Transaccion& t, Procedimiento& p, const QString& nombre) const;
  // A change or removal first deletes the page's stored detail rows.
  virtual void BorrarDetalle(Transaccion& t, Procedimiento& p, const QString& nombre) const;
  // How many stored rows of the definition the page keeps for accounts the user's
  // chart hides.
  long long FilasOcultas(const QString& nombre) const;
  // "  Siguiente >>" may leave the page. Pages without boxes of their own keep the
  // answer of the last box checked: a grid box refused as the focus left it for the
  // button keeps the page.
  virtual bool PuedeDejarse();
  // Every value a save would store, through its own check with messages; false at the
  // first refusal.
  virtual bool ValidaParaGrabar();
  // The page came into view: its first box takes the focus.
  virtual void AlMostrar() {}
  // The check of one of the page's boxes: HayError is left set when it is refused.
  virtual void Validar(QLineEdit* /*caja*/, int /*indice*/, bool /*conMensaje*/) {}
  // The lookup of the page's current box (the right button or CONSULTAR).
  virtual void Consultar() {}
  // The page's order for Tab: its boxes as they are numbered, then its other controls.
  virtual QList<QWidget*> OrdenTabulacion() const = 0;
  // The page's own handling of an event of one of its controls; true when taken.
  bool Filtrar(QWidget* w, QEvent* event);
  // The page's grids as their detail tables; the grid pages' load, save, reset and
  // checks before a save go by them.
  virtual QList<ArmadoAsistente::TablaDeGrilla> Tablas() const { return {}; }
  QList<GrillaPaginada*> Grillas() const;
  // The lists the page lays over its boxes: Tab never lands on one by itself.
  virtual QList<QComboBox*> ListasSuperpuestas() const { return {}; }

  // A header box (txtFields) of the page confirmed by a key: its check with messages,
  // then the focus goes on unless it was refused or it is the last box.
  void txtFields_KeyDown(int Index, int KeyCode);
  // The grid's key handling: Enter checks the box and moves on (to the next page after
  // a value in the page's last row), the paging keys page, Insert opens a row.
  void Grilla_KeyDown(GrillaPaginada& g, int Index, int KeyCode);

 protected:
  // An event of a list laid over one of the page's boxes; true when taken.
  virtual bool EventoDeLista(QComboBox* /*lista*/, QEvent* /*event*/) { return false; }
  // The focus came to a header box or a grid box of the page.
  virtual void CajaEnfocada(int /*Index*/) {}
  virtual void GrillaEnfocada(GrillaPaginada& /*g*/, int /*Index*/) {}
  // A mouse button in a grid box: which box is current, the lookup on the right button.
  virtual void GrillaClic(GrillaPaginada& g, int Index, int Button);
  // A typed character in a grid box, by the grid's rules; 0 when refused.
  virtual int GrillaCaracter(GrillaPaginada& g, QLineEdit* caja, int codigo);
  // After Enter from the list over a header box: the next box takes the focus; false
  // when the key came from the box itself.
  virtual bool SiguienteDesdeLista(int /*Index*/, int /*KeyCode*/) { return false; }
  // The grid's box after which Enter with a value goes on to the next page.
  virtual bool UltimaCaja(const GrillaPaginada& g, int Index) const { return Index == g.Cajas.size() - 1; }
  // Enter goes on from the last box whatever it holds.
  virtual bool AvanzaSinValor(const GrillaPaginada& /*g*/) const { return false; }
  // After Enter in a grid's box, the focus to the box a list over it stands for moves
  // on from; false when it goes by the focus chain.
  virtual bool SiguienteEnGrilla(GrillaPaginada& /*g*/, int /*Index*/) { return false; }

  // Refused: HayError is set; with a message the box's page comes into view and the
  // refusal is shown on the box.
  void Rehusar(QLineEdit* caja, bool conMensaje, const QString& mensaje);
  void Enfocar(QWidget* w);
  // The visible header boxes desde..hasta through their checks with messages; false at
  // the first refusal.
  bool Revisar(int desde, int hasta);
  // Places an overlay list over a box, where the box is now.
  void Superponer(QComboBox* lista, QLineEdit* caja);
  // Tab or Shift+Tab in a list laid over a box: the focus goes on from the box.
  void TabularDesdeLista(QLineEdit* caja, bool atras);
  // Each key box of the grid (first of its row) opens or shuts its row as it is edited.
  void ConectarClaves(GrillaPaginada& g);
  // A key was typed into the row of box b: the row's other boxes open.
  virtual void AbrirFila(GrillaPaginada& g, int b);
  // The current box is that one of the grid: the other grids' and the header's current
  // boxes are forgotten, the lookup button follows the box's Tag.
  void MarcarCajaActual(GrillaPaginada& g, int Index);
  // The account lookup into a box, then Enter in it; nothing when closed without one.
  void ConsultarCuenta(GrillaPaginada& g, int Index);
  // Every stored row (its field `clave` not empty) through the boxes' checks, on its page;
  // the first refusal is told on its box, on the wizard's page of the grid.
  bool FilasValidas(GrillaPaginada& g, int clave);
  // The grid shows the page of that row and the row's first box's index on it.
  static int MostrarFila(GrillaPaginada& g, int fila);

  // One box of a grid being checked: its row and field, what it holds, and the row's
  // keeping.
  struct Celda {
    GrillaPaginada& g;
    QLineEdit* caja;
    int indice;
    QString campo;
    QString valor;
    int celda;
    int fila;
    bool existe;  // the buffer reaches the row
    bool conMensaje;
    void Guardar(const QString& v) const;
    void Quitar() const;
    bool Es(const char* dataField) const;
  };
  // The check of a grid box: a row without its key (unless `sinClave`) keeps nothing of
  // the other boxes; otherwise `regla` stores and checks, and the row is shown again
  // unless the box was refused or the rule answers false (it left or took the row away).
  void ValidarCelda(GrillaPaginada& g, QLineEdit* caja, int indice, bool conMensaje, bool sinClave,
                    const std::function<bool(const Celda&)>& regla);

  // A lookup of a check, its failure told with Abort, Retry and Ignore.
  enum class Busqueda { Fallo, Ninguna, Hallada };
  static Busqueda Buscar(const std::function<bool()>& hallada);
  // Why an account code is refused by the rule every posting follows, or nullptr for
  // an account that takes entries; a title account gets the caller's text.
  static const char* MotivoCuenta(const QString& codigo, const char* siEsTitulo);
  // The page's header controls (boxes and lists) that stand for a column, read into the
  // header row (those hidden by code stay out) or shown from the stored one.
  static void PonerControles(ArmadoAsistente::FilaEncabezado& fila, const QList<QWidget*>& controles);
  static void CargarControles(Procedimiento& p, const QList<QWidget*>& controles, const FilaLeida& encabezado);
  static void PonerEnLista(QComboBox* lista, const QString& valor);
  static QString Columna(const FilaLeida& encabezado, const QString& nombre);

  FrmTA_Interface& f;
  bool colocandoLista_ = false;  // code is filling or placing an overlay list

 private:
  bool EventoDeCaja(QLineEdit* caja, int Index, QEvent* event);
  bool EventoDeGrilla(GrillaPaginada& g, QLineEdit* caja, int Index, QEvent* event);
  bool CaracterRecibido(GrillaPaginada* g, QLineEdit* caja, QKeyEvent* ke);

  QLineEdit* servidaPorLista_ = nullptr;
};
