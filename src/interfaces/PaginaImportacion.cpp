// What the account-import mask screen's pages do alike: the events of their header
// boxes and grid boxes, the grid's keys and rows checked before a save, and their part
// of a mask's load and save.
#include "interfaces/PaginaImportacion.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"
#include "interfaces/PaginaImportacionDatos.h"
#include "interfaces/PaginaImportacionEstructura.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Twips.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using namespace ImportacionCuentas;

PaginaImportacion::PaginaImportacion(FrmTA_Importacion& pantalla, int numero) : f(pantalla) {
  setObjectName(QStringLiteral("Pagina_%1").arg(numero - 1));
}

// --- Layout helpers --------------------------------------------------------------------------

QLabel* PaginaImportacion::Etiqueta(QWidget* padre, const QString& texto, int left, int top, int width,
                                    int height) {
  auto* l = new QLabel(texto, padre);
  EnTwips::Ubicar(l, left, top, width, height);
  return l;
}

QPushButton* PaginaImportacion::Boton(QWidget* padre, const QString& nombre, const QString& texto, int left, int top,
                                      int width, int height) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  EnTwips::Ubicar(b, left, top, width, height);
  return b;
}

// Inner containers first, so that their own growth moves their neighbours.
void PaginaImportacion::AjustarAlTexto(QWidget* contenedor) {
  const QList<QWidget*> hijos = contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : hijos)
    if (qobject_cast<QGroupBox*>(w)) AjustarAlTexto(w);
  for (QWidget* w : hijos) {
    const int falta = AjusteTexto::AnchoNecesario(w) - w->width();
    if (qobject_cast<QLineEdit*>(w) || falta <= 0) continue;
    const QRect r = w->geometry();
    for (QWidget* o : hijos) {
      const QRect g = o->geometry();
      if (o != w && g.left() >= r.left() + r.width() / 2 && g.top() < r.bottom() && g.bottom() > r.top())
        o->move(g.left() + falta, g.top());
    }
    w->resize(w->width() + falta, w->height());
  }
  int derecha = 0;
  for (QWidget* w : hijos) derecha = qMax(derecha, w->geometry().right() + 8);
  if (derecha > contenedor->width()) contenedor->resize(derecha, contenedor->height());
}

void PaginaImportacion::TomarCajas(QList<int> indices) {
  for (int i : indices) cajas_.append(f.txtFields[i]);
}

void PaginaImportacion::CrearGrilla(Controles::ControlArray cajas, int filas, int porFila, BufferCajas* buffer,
                                    QPushButton* avanzar, QPushButton* retroceder, QLabel* pagina, int clave) {
  grilla_ = std::make_unique<GrillaCajas>(cajas, filas, porFila, 600, buffer, avanzar, retroceder, pagina);
  clave_ = clave;
  GrillaCajas* g = grilla_.get();
  // The grid's own keys, where the mouse user sees the buttons.
  avanzar->setToolTip(QStringLiteral("Página siguiente (Av Pág)"));
  retroceder->setToolTip(QStringLiteral("Página anterior (Re Pág)"));
  connect(avanzar, &QPushButton::clicked, this, [g] { Intentar(kPaginado, [g] { g->Avanzar(); }); });
  connect(retroceder, &QPushButton::clicked, this, [g] { Intentar(kPaginado, [g] { g->Retroceder(); }); });
  retroceder->setEnabled(false);
}

// --- Load, save and reset --------------------------------------------------------------------

void PaginaImportacion::Reiniciar() {
  if (!grilla_) return;
  grilla_->SetPaginaActual(1);
  grilla_->Buffer().Vaciar();
}

void PaginaImportacion::RedibujarGrilla() {
  if (!grilla_) return;
  grilla_->MostrarPagina();
  grilla_->PuedeRetroceder();
  grilla_->PuedeAvanzar();
}

void PaginaImportacion::Cargar(const MascaraImportacion::Cabecera& c) {
  for (QLineEdit* caja : cajas_) {
    const QString campo = Controles::DataField(caja);
    if (!vbrt::TextoIgual(campo, QStringLiteral("SEPARADOR")) && !vbrt::TextoIgual(campo, QStringLiteral("nombre")))
      caja->setText(c.Caja(campo));
  }
  if (!grilla_) return;
  grilla_->SetPaginaActual(1);
  grilla_->MostrarPagina();
}

void PaginaImportacion::Poner(MascaraImportacion::Cabecera& c) const {
  for (QLineEdit* caja : cajas_) c.SetCaja(Controles::DataField(caja), caja->isHidden() ? QString() : caja->text());
}

bool PaginaImportacion::PuedeDejarse() { return !f.HayError; }

// --- Checks ------------------------------------------------------------------------------------

QString PaginaImportacion::ValidarFila(QLineEdit* caja, int Index, const QList<ColumnaGrilla>& columnas) {
  caja->setModified(false);
  GrillaCajas& g = *grilla_;
  const QString valor = vbrt::Trim(caja->text());
  const int fila = g.FilaDeCaja(Index);
  g.Buffer().ExtenderHasta(fila);
  const QString campo = Controles::DataField(caja);
  for (const ColumnaGrilla& col : columnas) {
    if (!vbrt::TextoIgual(campo, QString::fromLatin1(col.dataField))) continue;
    if (col.guardarAntes) g.Buffer().SetCampo(fila, col.campo, valor);
    if (col.campo == clave_ && valor.isEmpty()) {
      g.ClaveVaciada(fila, f.Grabando);
      return {};
    }
    const QString mensaje = col.regla(valor);
    if (!mensaje.isEmpty()) return mensaje;
    if (!col.guardarAntes) g.Buffer().SetCampo(fila, col.campo, valor);
    break;
  }
  g.MostrarFila(fila);
  return {};
}

bool PaginaImportacion::FilasValidas() {
  GrillaCajas& g = *grilla_;
  for (int fila = 1; fila <= g.Buffer().Fin(); ++fila) {
    if (g.Buffer().Vacio(fila, clave_)) continue;
    // The row's page is shown so that its boxes hold what the buffer holds.
    const int pagina = (fila - 1) / g.FilasPorPagina() + 1;
    auto verPagina = [&] {
      if (g.PaginaActual() == pagina) return;
      g.SetPaginaActual(pagina);
      g.MostrarPagina();
      g.PuedeAvanzar();
      g.PuedeRetroceder();
    };
    verPagina();
    const int primera = g.PrimeraCaja(fila);
    for (int c = 0; c < g.CajasPorFila(); ++c) {
      QLineEdit* caja = g.Cajas()[primera + c];
      // A box the row does not use (the width of a delimited file, the description
      // shown beside a code) has nothing to check.
      if (caja->isHidden() || !caja->isEnabled()) continue;
      f.Campo_Valida(caja, primera + c, false);
      if (!f.HayError) continue;
      // Checked again in view, so that the refusal is told with its box in focus.
      if (f.SSTab1->currentWidget() != this) f.SSTab1->setCurrentWidget(this);
      verPagina();
      caja->setFocus();
      f.Campo_Valida(caja, primera + c, true);
      f.HayError = true;
      return false;
    }
  }
  return true;
}

void PaginaImportacion::Chequear(QLineEdit* caja, int indice, bool confirmar) {
  // A check that fails for an error rather than for the value is shown, and the box
  // counts as refused: the focus must not move on as if it had passed.
  Procedimiento p(QStringLiteral("Campo_Valida"));
  p.Paso([&] { f.Campo_Valida(caja, indice, confirmar); });
  if (p.HuboError()) f.HayError = true;
}

// --- Header boxes ------------------------------------------------------------------------------

void PaginaImportacion::CajaEnfocada(int Index) {
  f.CampoActual = Index;
  f.CampoActualEstructura = f.CampoActualEquivalencia = -2;
  f.UtilTav1->SetHabilitaConsultar(!Controles::Tag(f.txtFields[Index]).isEmpty());
}

void PaginaImportacion::txtFields_KeyDown(int Index, int KeyCode, bool desdeCombo) {
  if (!Controles::EsTeclaConfirmar(KeyCode)) return;
  Chequear(f.txtFields[Index], Index, true);
  // A refused box keeps the focus, so its message and its box go together; after the
  // last box the equivalences, on the same page, come next.
  if (f.HayError) return;
  // The combo stands outside the boxes' order: from it the next box is the next index.
  if (Index != kUltimaCabecera && desdeCombo)
    Intentar(kSoloPantalla, [&] { f.txtFields[Index + 1]->setFocus(Qt::TabFocusReason); });
  else if (Index != kUltimaCabecera)
    Intentar(kSoloPantalla, [&] { Controles::SiguienteCampo(KeyCode, f.txtFields[Index]); });
  else Intentar(kSoloPantalla, [this] { f.PagDatos->EquivTxt[0]->setFocus(); });
}

// --- Grid boxes --------------------------------------------------------------------------------

void PaginaImportacion::Grilla_GotFocus(int Index) {
  f.CampoActual = -2;
  f.CampoActualEstructura = this == f.PagEstructura ? Index : -2;
  f.CampoActualEquivalencia = this == f.PagDatos ? Index : -2;
  f.UtilTav1->SetHabilitaConsultar(!Controles::Tag(grilla_->Cajas()[Index]).isEmpty());
  f.PagDatos->CmbFields->hide();
  Controles::MarcarFoco(grilla_->Cajas()[Index], QStringLiteral(" "));
}

bool PaginaImportacion::Grilla_KeyDown(int Index, int KeyCode) {
  GrillaCajas& g = *grilla_;
  QLineEdit* caja = g.Cajas()[Index];
  bool tomada = false;
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    tomada = true;
    f.Campo_Valida(caja, Index, true);
    if (!f.HayError) {
      const bool enter = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == 13;
      if (!caja->text().isEmpty() && Index == g.Cajas().size() - 1 && enter && caja->isVisible())
        g.Avanzar();
      else
        Controles::SiguienteCampo(KeyCode, caja);
    }
  }
  if (KeyCode == Qt::Key_PageUp || KeyCode == Qt::Key_PageDown) {
    // What was typed in the box is kept before the page it stands on goes away.
    if (caja->isModified()) f.Campo_Valida(caja, Index, false);
    KeyCode == Qt::Key_PageUp ? g.Retroceder() : g.Avanzar();
    tomada = true;
  } else if (KeyCode == Qt::Key_Insert && g.ColumnaDeCaja(Index) == 0) {
    g.Insertar(g.FilaDeCaja(Index));
    tomada = true;
  }
  return tomada;
}

// --- Events --------------------------------------------------------------------------------

void PaginaImportacion::Vigilar(QObject* control) {
  control->installEventFilter(this);
  vigilados_.append(control);
}

void PaginaImportacion::VigilarCaja(QLineEdit* caja) {
  Vigilar(caja);
  FiltroMayusculas::Instalar(caja);
}

void PaginaImportacion::DejarDeVigilar() {
  for (const QPointer<QObject>& o : vigilados_)
    if (o) o->removeEventFilter(this);
  vigilados_.clear();
}

bool PaginaImportacion::eventFilter(QObject* watched, QEvent* event) {
  auto* caja = qobject_cast<QLineEdit*>(watched);
  if (!caja) return QWidget::eventFilter(watched, event);
  const int indice = Controles::IndiceDe(caja);
  const bool enGrilla = grilla_ && grilla_->Cajas().contains(caja);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (enGrilla) Grilla_GotFocus(indice);
      else CajaEnfocada(indice);
      break;
    case QEvent::FocusOut: {
      const auto razon = static_cast<QFocusEvent*>(event)->reason();
      // Only what the user typed is checked on leaving: a page drawn under the box
      // since it got the focus is not the user's, and an untouched blank row would be
      // taken for an emptied one and deleted.
      if (enGrilla && caja->isModified() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
        Chequear(caja, indice, false);
      break;
    }
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (enGrilla) return Grilla_KeyDown(indice, k);
      if (Controles::EsTeclaConfirmar(k)) {
        txtFields_KeyDown(indice, k);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      if (enGrilla) {
        Grilla_GotFocus(indice);
      } else {
        f.CampoActual = indice;
        f.CampoActualEstructura = -2;
      }
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        f.ConsultaCampo();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}
