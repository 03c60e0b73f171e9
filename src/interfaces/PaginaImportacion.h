#pragma once
// A page of the account-import mask screen (FrmTA_Importacion): the widget its tab
// control shows, holding the page's own controls, their events, the checks of their
// values, and the page's part of a mask's load and save. The screen only turns the
// pages, runs the toolbar and makes the one save of what the pages put in.
//
// What the pages do alike lives here once: the events of a header box and of a grid
// box, the grid's keys, and every stored row of the page's grid checked before a save.
#include "interfaces/GrillaCajas.h"
#include "interfaces/MascaraImportacion.h"
#include "platform/ui/Controles.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class FrmTA_Importacion;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class PaginaImportacion : public QWidget {
  Q_OBJECT

 public:
  // `numero` counts from 1, as the page's tab shows it.
  PaginaImportacion(FrmTA_Importacion& pantalla, int numero);

  // Lays the page's controls out once the page stands in the tab control: the boxes the
  // screen made keep their place in the window's focus chain.
  virtual void Armar() = 0;
  // The page's grid, or nullptr.
  GrillaCajas* Grilla() const { return grilla_.get(); }
  // Back to an empty mask: the grid's buffer emptied, on its first page.
  virtual void Reiniciar();
  // The page's grid drawn again on its current page, with its buttons.
  void RedibujarGrilla();
  // A stored mask into the page's boxes; the grid shown from its first page.
  virtual void Cargar(const MascaraImportacion::Cabecera& c);
  // The page's part of the header row a save stores.
  virtual void Poner(MascaraImportacion::Cabecera& c) const;
  // The page came into view: its first box takes the focus.
  virtual void AlMostrar() = 0;
  // "  Siguiente >>" may leave the page. A page without boxes of its own to check keeps
  // the answer of the last box checked.
  virtual bool PuedeDejarse();
  // The check of one of the page's boxes, storing a grid box's value in its row: the
  // refusal's message, empty when the value passes.
  virtual QString Validar(QLineEdit* caja, int indice) = 0;
  // The lookup of the current box when it is the page's (true then).
  virtual bool Consultar() { return false; }
  // Every stored row of the page's grid through its boxes' silent checks; the first
  // refusal is checked again with its message, on its box in view. False then.
  bool FilasValidas();
  // No more events of the page's controls reach the page (the screen is going).
  void DejarDeVigilar();

  // Labels and buttons laid out in twips, as the pages and the screen place them.
  static QLabel* Etiqueta(QWidget* padre, const QString& texto, int left, int top, int width, int height = 255);
  static QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, int left, int top,
                            int width, int height = 345);
  // Each caption widened to its text, what stands to its right on its line moved along,
  // and the container grown to hold it (the captions were measured for another font).
  static void AjustarAlTexto(QWidget* contenedor);

  // The header box confirmed by a key: its check with messages, then the focus goes on
  // unless it was refused (`desdeCombo`: the key came from the field-name combo).
  void txtFields_KeyDown(int Index, int KeyCode, bool desdeCombo = false);
  // The grid's keys: Enter checks the box and moves on, the paging keys page, Insert
  // opens a row; true when the key was taken.
  bool Grilla_KeyDown(int Index, int KeyCode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The page watches the events of one of its controls; boxes take capitals.
  void Vigilar(QObject* control);
  void VigilarCaja(QLineEdit* caja);
  // The page's grid over its boxes, buffer and paging controls; `clave` is the buffer
  // field by which a row is stored.
  void CrearGrilla(Controles::ControlArray cajas, int filas, int porFila, BufferCajas* buffer, QPushButton* avanzar,
                   QPushButton* retroceder, QLabel* pagina, int clave);
  // The page's header boxes (a part of the screen's txtFields).
  void TomarCajas(QList<int> indices);
  // A header box got the focus: the lookup button follows it.
  virtual void CajaEnfocada(int Index);
  // A column of the page's grid: the boxes' DataField, the buffer field they fill, and
  // the rule that answers a value's refusal (empty when it passes). A value the rule
  // refuses is still kept in the row when `guardarAntes`.
  struct ColumnaGrilla {
    const char* dataField;
    int campo;
    bool guardarAntes;
    std::function<QString(const QString& valor)> regla;
  };
  // A grid box's value into its row through its column's rule; a passed value's row is
  // drawn again. An emptied key deletes its row unless the whole mask is being checked.
  QString ValidarFila(QLineEdit* caja, int Index, const QList<ColumnaGrilla>& columnas);

  FrmTA_Importacion& f;
  Controles::ControlArray cajas_;

 private:
  void Grilla_GotFocus(int Index);
  // A box's check under the error contract: an error escaping the check is shown and
  // leaves HayError set.
  void Chequear(QLineEdit* caja, int indice, bool confirmar);

  std::unique_ptr<GrillaCajas> grilla_;
  int clave_ = 0;
  QList<QPointer<QObject>> vigilados_;
};
