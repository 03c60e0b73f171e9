// The import-mask wizard's keys, focus and mouse: one event filter routes every control's
// events, and the grids' own movement, so that each page's handlers stay plain functions.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "app/KTStuffContable.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/EventoPantalla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

constexpr int kEnter = 13;

}  // namespace

// --- Grids ----------------------------------------------------------------------------------

GrillaPaginada* FrmTA_Interface::GrillaDe(const QObject* caja) {
  const QString a = Controles::NombreArreglo(caja);
  if (a.compare(QLatin1String("brwtxt"), Qt::CaseInsensitive) == 0) return &Estructura;
  if (a.compare(QLatin1String("EquivTxt"), Qt::CaseInsensitive) == 0) return &EquivTC;
  if (a.compare(QLatin1String("EquivTxtCta"), Qt::CaseInsensitive) == 0) return &EquivCta;
  if (a.compare(QLatin1String("brwtxtCond"), Qt::CaseInsensitive) == 0) return &Condiciones;
  return nullptr;
}

bool FrmTA_Interface::SiguienteDesdeLista(GrillaPaginada& g, int Index) {
  // A list laid over the box holds the focus, and the list stands outside the boxes'
  // order: the next box is the next one of the grid that can take a value.
  if (QApplication::focusWidget() == g.Cajas[Index]) return false;
  for (int i = Index + 1; i < g.Cajas.size(); ++i)
    if (g.Cajas[i]->isEnabled() && !g.Cajas[i]->isHidden()) {
      g.Cajas[i]->setFocus();
      return true;
    }
  return false;
}

void FrmTA_Interface::Grilla_KeyDown(GrillaPaginada& g, int Index, int KeyCode, int /*Shift*/) {
  QLineEdit* caja = g.Cajas[Index];
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    int tecla = kEnter;
    Controles::FiltrarTecla(caja, tecla);
    Campo_Valida(caja, Index, true);
    if (!HayError) {
      // Enter with a value in the page's last row goes on to the next page.
      const int ultimaFila = (g.FilasPorPagina - 1) * g.CajasPorFila;
      const bool ultima = &g == &Estructura ? Index >= ultimaFila + 2 : Index == g.Cajas.size() - 1;
      const bool enter = KeyCode == kEnter || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter;
      // The conditions grid goes on from its last box whatever it holds.
      if ((!caja->text().isEmpty() || &g == &Condiciones) && enter && ultima) g.AvPag();
      else if (!(&g == &Estructura && SiguienteDesdeLista(g, Index))) Controles::SiguienteCampo(KeyCode);
    }
  }
  if (KeyCode == 33 || KeyCode == Qt::Key_PageUp) {
    g.RetPag();
  } else if (KeyCode == 34 || KeyCode == Qt::Key_PageDown) {
    g.AvPag();
  } else if (KeyCode == 45 || KeyCode == Qt::Key_Insert) {
    // Insert opens a row before the row of a key box.
    if (g.Buffer.IndiceCampo(Controles::DataField(caja)) == 0) g.InsertarFila(g.FilaDelCampo(Index));
  }
}

void FrmTA_Interface::ClaveEscrita(GrillaPaginada& g, int b, const QString& texto) {
  const int fila = g.FilaDelCampo(b);
  if (texto.trimmed().isEmpty()) {
    // A stored key being erased keeps its row open until the erasure is confirmed.
    if (g.Buffer.Vacio(fila, 0) && g.Mostrar) g.Mostrar(g, fila, b);
    return;
  }
  if (&g != &Estructura) {
    g.Cajas[b + 1]->setEnabled(true);
    return;
  }
  brwtxt[b + 1]->setEnabled(true);
  brwtxt[b + 2]->setEnabled(true);
  brwtxt[b + 3]->setEnabled(
      brwtxt[b + 1]->text().trimmed().compare(QLatin1String("texto"), Qt::CaseInsensitive) != 0);
}

// --- Keys, focus and mouse -----------------------------------------------------------------

bool FrmTA_Interface::EsListaSuperpuesta(const QObject* w) const {
  return w && (w == CmbTipoDato || w == CmbFormato || w == CmbFields || w == CmbCampos || w == CmbOperador);
}

void FrmTA_Interface::OrdenarTabulacion() {
  // A list laid over a box stands in for the box and is reached through it: Tab never
  // lands on one by itself.
  for (QComboBox* l : {CmbTipoDato, CmbFormato, CmbFields, CmbCampos, CmbOperador}) l->setFocusPolicy(Qt::ClickFocus);
  // The boxes keep the order of their arrays, which Enter follows; each page's other
  // controls come after its boxes, and the wizard's buttons after every page, so that
  // Tab from the last control of any page reaches "  Siguiente >>" and "Terminar".
  QList<QWidget*> orden;
  for (int i = 0; i <= 2; ++i) orden << txtFields[i];
  orden << OptTipoDatos[0] << OptTipoDatos[1];
  for (QRadioButton* o : OptSeparadores) orden << o;
  orden << ChkOtroSeparador << txtFields[3] << CmbCalificador;
  for (int i = 4; i <= 12; ++i) orden << txtFields[i];
  orden << CmbFormatoComprobante << chkNroComprobante << ChkAfectaLibros << CmbLibrosTipo;
  for (int i = 13; i < txtFields.size(); ++i) orden << txtFields[i];
  auto grilla = [&orden](const Controles::ControlArray& cajas) {
    for (QLineEdit* c : cajas) orden << c;
  };
  auto botones = [&orden](const GrillaPaginada& g) { orden << g.CmdRetPag << g.CmdAvPag; };
  grilla(brwtxt);
  botones(Estructura);
  grilla(EquivTxt);
  grilla(EquivTxtCta);
  botones(EquivTC);
  botones(EquivCta);
  grilla(brwtxtCond);
  botones(Condiciones);
  orden << CmdAnterior << CmdSiguiente << CmdTerminar;
  for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

bool FrmTA_Interface::Form_KeyDown(int KeyCode, int /*Shift*/) { return UtilTav1->ProcesarTecla(KeyCode); }

void FrmTA_Interface::Enfocar(QWidget* w) {
  if (w && w->isEnabled()) w->setFocus();
}

int FrmTA_Interface::IndiceTxt(const QString& dataField) const { return Controles::IndiceCampo(dataField, txtFields); }

bool FrmTA_Interface::eventFilter(QObject* watched, QEvent* event) {
  // A handler's failure is reported under the control's name; the event then goes on
  // to the control as if unhandled.
  bool tomado = false;
  Evento(watched->objectName(), [&] { tomado = Filtrar(watched, event); });
  return tomado || QWidget::eventFilter(watched, event);
}

bool FrmTA_Interface::Filtrar(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  DestinoEvento d{w, Controles::IndiceDe(watched), false, GrillaDe(watched), qobject_cast<QComboBox*>(watched), false};
  d.esTxt = Controles::NombreArreglo(watched) == QLatin1String("txtFields") && d.i >= 0;
  d.superpuesta = d.lista && (d.lista == CmbTipoDato || d.lista == CmbFormato || d.lista == CmbFields);
  const int i = d.i;
  GrillaPaginada* g = d.g;
  QComboBox* lista = d.lista;
  switch (event->type()) {
    case QEvent::KeyPress:
      return TeclaRecibida(d, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      return FocoRecibido(d, static_cast<QFocusEvent*>(event));
    case QEvent::FocusOut:
      if (g == &Estructura) {
        if (!colocandoLista_) brwtxt_LostFocus(i);
      }
      else if (g) Campo_Valida(static_cast<QLineEdit*>(w), i, false);
      break;
    case QEvent::MouseButtonPress: {
      const int boton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
      if (d.esTxt) txtFields_MouseDown(i, boton);
      else if (g == &Estructura) brwtxt_MouseDown(i, boton);
      else if (g) GrillaDetalle_MouseDown(*g, i, boton);
      if ((d.esTxt || g) && boton == 2) return true;
      break;
    }
    case QEvent::MouseButtonDblClick:
      if (lista && (lista == CmbCampos || lista == CmbOperador)) return ListaCondicion_Evento(lista, event);
      if (d.superpuesta) {
        lista == CmbFields ? CmbFields_KeyDown(kEnter, 0) : ListaEstructura_KeyDown(lista, kEnter);
        return true;
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // An overlay list follows the box it serves when the window's layout moves it.
      if (w == servidaPorLista_) {
        for (QComboBox* l : {CmbTipoDato, CmbFormato, CmbFields, CmbCampos, CmbOperador})
          if (l->isVisible() && Controles::Tag(l).toInt() == i) Superponer(l, servidaPorLista_);
      }
      break;
    default:
      break;
  }
  return false;
}

bool FrmTA_Interface::TeclaRecibida(const DestinoEvento& d, QKeyEvent* ke) {
  QComboBox* lista = d.lista;
  const int i = d.i, k = ke->key(), shift = int(ke->modifiers());
  if (Form_KeyDown(k, shift)) return true;
  if (EsListaSuperpuesta(lista) && (k == Qt::Key_Tab || k == Qt::Key_Backtab)) {
    TabularDesdeLista(lista, k == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
    return true;
  }
  if (lista && (lista == CmbCampos || lista == CmbOperador)) return ListaCondicion_Evento(lista, ke);
  if (d.superpuesta) {
    if (Controles::EsTeclaConfirmar(k)) {
      lista == CmbFields ? CmbFields_KeyDown(k, shift) : ListaEstructura_KeyDown(lista, k);
      return true;
    }
    // Only the arrows move through the list.
    return !(k == Qt::Key_Up || k == Qt::Key_Down);
  }
  if (d.esTxt) {
    txtFields_KeyDown(i, k, shift);
    if (Controles::EsTeclaConfirmar(k)) return true;
  } else if (d.g) {
    d.g == &Estructura ? brwtxt_KeyDown(i, k, shift) : Grilla_KeyDown(*d.g, i, k, shift);
    if (Controles::EsTeclaConfirmar(k) || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Insert)
      return true;
  }
  if ((d.esTxt || d.g) && ke->text().size() == 1 && ke->text().at(0).isPrint()) return CaracterRecibido(d, ke);
  return false;
}

bool FrmTA_Interface::CaracterRecibido(const DestinoEvento& d, QKeyEvent* ke) {
  // Upper case when the configuration asks for it, and the box's entry rules: the
  // header boxes take the case first, the structure grid its rules first.
  int codigo = ke->text().at(0).unicode();
  if (d.g && d.g != &Estructura) {
    codigo = GrillaDetalle_KeyPress(*d.g, static_cast<QLineEdit*>(d.w), codigo);
  } else {
    if (d.g) Controles::FiltrarTecla(d.w, codigo);
    if (codigo != 0) codigo = KTStuffContable::MayusculaTecla(std::int16_t(codigo));
    if (!d.g) Controles::FiltrarTecla(d.w, codigo);
  }
  if (codigo == 0) return true;
  if (codigo != ke->text().at(0).unicode()) {
    static_cast<QLineEdit*>(d.w)->insert(QString(QChar(char16_t(codigo))));
    return true;
  }
  return false;
}

bool FrmTA_Interface::FocoRecibido(const DestinoEvento& d, QFocusEvent* fe) {
  const int i = d.i;
  if (d.esTxt) txtFields_GotFocus(i);
  else if (d.g == &Estructura) brwtxt_GotFocus(i);
  // Back from its own drop-down the list is already the row's: rebuilding it then
  // would drop the item just clicked.
  else if (d.lista == CmbFormato && !colocandoLista_ && fe->reason() != Qt::PopupFocusReason)
    CmbFormato_GotFocus();
  else if (d.lista == CmbFormatoComprobante) CmbFormatoComprobante_GotFocus();
  else if (d.g == &EquivTC) EquivTxt_GotFocus(i);
  else if (d.g == &EquivCta) EquivTxtCta_GotFocus(i);
  else if (d.g == &Condiciones) brwtxtCond_GotFocus(i);
  // A box that handed its focus on to the list laid over it never takes this focus:
  // it would start a text cursor of its own beside the list's.
  return (d.esTxt || d.g) && QApplication::focusWidget() != d.w;
}

void FrmTA_Interface::TabularDesdeLista(QComboBox* lista, bool atras) {
  // The list stands in for the box it lies over: Tab goes on from that box, in the
  // boxes' order, with what the list shows kept in the box's row.
  const int i = Controles::Tag(lista).toInt();
  const Controles::ControlArray& cajas =
      lista == CmbFields ? txtFields : (lista == CmbCampos || lista == CmbOperador) ? brwtxtCond : brwtxt;
  if (i < 0 || i >= cajas.size()) return;
  QLineEdit* caja = cajas[i];
  if (lista == CmbTipoDato || lista == CmbFormato) brwtxt_LostFocus(i);
  if (lista == CmbCampos || lista == CmbOperador) ListaCondicion_Tabular(lista);
  for (QWidget* w = caja;;) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    if (w->window() != this || !w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (EsListaSuperpuesta(w)) continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

void FrmTA_Interface::Superponer(QComboBox* lista, QLineEdit* caja) {
  servidaPorLista_ = caja;
  const QPoint p = caja->mapTo(lista->parentWidget(), QPoint(0, 0));
  lista->setGeometry(p.x(), p.y(), caja->width(), std::max(caja->height(), lista->sizeHint().height()));
  lista->setProperty("TabIndex", caja->property("TabIndex"));
  lista->setToolTip(caja->toolTip());
  lista->raise();
}
