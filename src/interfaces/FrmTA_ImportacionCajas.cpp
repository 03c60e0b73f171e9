// The account-import mask screen's controls: the file kind and its separators, the
// header boxes and the field-name combo, the grids' boxes and the events of them all.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "interfaces/ChequeosMascara.h"
#include "interfaces/MascaraImportacion.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ImportacionCuentas;
using namespace MascaraImportacion;

// --- File kind and separators ---------------------------------------------------------

bool FrmTA_Importacion::AnchoFijo() const { return OptTipoDatos[1]->isChecked(); }

void FrmTA_Importacion::OptTipoDatos_Click() {
  const bool delimitado = OptTipoDatos[0]->isChecked();
  FrmSeparadores->setVisible(delimitado);
  OptTipoDatos[0]->setText(delimitado ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  lblLongitud->setVisible(!delimitado);
  if (delimitado == longitudOculta_) return;
  longitudOculta_ = delimitado;
  for (int i = 0; i < brwtxt.size(); i += 2) {
    QLineEdit* nombre = brwtxt[i];
    QLineEdit* largo = brwtxt[i + 1];
    const int ancho = largo->width();
    nombre->resize(nombre->width() + (delimitado ? ancho : -ancho), nombre->height());
    largo->setVisible(!delimitado);
  }
}

void FrmTA_Importacion::ChkOtroSeparador_Click() {
  QLineEdit* caja = txtFields[Controles::IndiceCampo(QStringLiteral("separador"), txtFields)];
  const bool otro = ChkOtroSeparador->isChecked();
  Intentar(kSoloPantalla, [&] { caja->setEnabled(otro); });
  if (otro) {
    Intentar(kSoloPantalla, [this] { ElegirSeparador(0); });
    Intentar(kSoloPantalla, [&] { caja->setFocus(); });
  } else {
    Intentar(kSoloPantalla, [this] { OptSeparadores[0]->setChecked(true); });
    Intentar(kSoloPantalla, [&] { caja->clear(); });
  }
}

void FrmTA_Importacion::OptSeparadores_Click(int index) {
  txtFields[Controles::IndiceCampo(QStringLiteral("separador"), txtFields)]->clear();
  if (ChkOtroSeparador->isChecked()) {
    ChkOtroSeparador->setChecked(false);
    txtFields[2]->setEnabled(false);
  }
  OptSeparadores[index]->setChecked(true);
}

// Chooses the option of that character code; 0 chooses none.
void FrmTA_Importacion::ElegirSeparador(int codigo) {
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i]->setAutoExclusive(false);
    OptSeparadores[i]->setChecked(kCodigosSeparador[i] == codigo);
    OptSeparadores[i]->setAutoExclusive(true);
  }
}

// --- Header boxes and the field-name combo ------------------------------------------

void FrmTA_Importacion::txtFields_GotFocus(int Index) {
  CampoActual = Index;
  CampoActualEstructura = CampoActualEquivalencia = -2;
  QLineEdit* caja = txtFields[Index];
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).isEmpty());
  if (!EsCampoArchivo(Controles::DataField(caja))) {
    CmbFields->hide();
    return;
  }
  CargarCmbFields();
  CmbFields->setGeometry(caja->geometry());
  CmbFields->show();
  CmbFields->raise();
  CmbFields->setProperty("Indice", Index);
  setTabOrder(caja, CmbFields);
  const QString texto = vbrt::Trim(caja->text());
  // The combo stands for the box: it shows what the box holds, which is what a save
  // stores. An empty box (a stored blank too) stands on the blank choice, highlighted
  // when the list drops down; the first arrow down picks the first name.
  const int elegido = texto.isEmpty() ? CmbFields->count() - 1 : CmbFields->findText(texto);
  CmbFields->setCurrentIndex(elegido);
  if (elegido < 0) CmbFields->setEditText(texto);
  CmbFields->setFocus();
}

void FrmTA_Importacion::CargarCmbFields() {
  CmbFields->clear();
  for (int fila = 1; fila <= Estructura.Fin(); ++fila)
    if (!Estructura.Vacio(fila, NOMBRE)) CmbFields->addItem(vbrt::Trim(Estructura.Campo(fila, NOMBRE)));
  CmbFields->addItem(QStringLiteral(" "));
}

void FrmTA_Importacion::CmbFields_Escribir() {
  // The blank choice leaves the box empty: the save then stores what it stores for any
  // box left empty.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice >= 0 && indice < txtFields.size()) txtFields[indice]->setText(vbrt::Trim(CmbFields->currentText()));
}

void FrmTA_Importacion::CmbFields_Elegir(int item) {
  if (item < 0 || item >= CmbFields->count()) return;
  CmbFields->setCurrentIndex(item);
  CmbFields_Escribir();
}

bool FrmTA_Importacion::CmbFields_KeyDown(const QKeyEvent* ke) {
  const int k = ke->key();
  const int n = CmbFields->count();
  const int actual = CmbFields->currentIndex();
  const bool alt = ke->modifiers() & Qt::AltModifier;
  if (Controles::EsTeclaConfirmar(k)) {
    txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
  } else if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    CmbFields_Tabular(k == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
  } else if (k == Qt::Key_F4 || (alt && (k == Qt::Key_Down || k == Qt::Key_Up))) {
    return false;  // the combo drops its list down
  } else if (k == Qt::Key_Down || k == Qt::Key_Up) {
    // From the blank at the end (or nothing chosen) down is the first name again.
    if (k == Qt::Key_Down) CmbFields_Elegir(actual < 0 || actual == n - 1 ? 0 : actual + 1);
    else CmbFields_Elegir(actual < 0 ? n - 1 : qMax(0, actual - 1));
  } else if (k == Qt::Key_Home || k == Qt::Key_PageUp) {
    CmbFields_Elegir(0);
  } else if (k == Qt::Key_End || k == Qt::Key_PageDown || k == Qt::Key_Delete || k == Qt::Key_Backspace) {
    CmbFields_Elegir(n - 1);
  }
  // Nothing is typed into it.
  return true;
}

void FrmTA_Importacion::CmbFields_Tabular(bool atras) {
  // The combo stands in for its box: Tab goes on from the box's place in the order.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice < 0 || indice >= txtFields.size()) return;
  QWidget* caja = txtFields[indice];
  QWidget* w = caja;
  for (int paso = 0; paso < 1000; ++paso) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    if (w == CmbFields || CmbFields->isAncestorOf(w) || w->window() != this || !w->isEnabled() || !w->isVisible() ||
        !(w->focusPolicy() & Qt::TabFocus))
      continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

void FrmTA_Importacion::Chequear(QLineEdit* caja, int indice, bool confirmar) {
  // A check that fails for an error rather than for the value is shown, and the box
  // counts as refused: the focus must not move on as if it had passed.
  Procedimiento p(QStringLiteral("Campo_Valida"));
  p.Paso([&] { Campo_Valida(caja, indice, confirmar); });
  if (p.HuboError()) HayError = true;
}

void FrmTA_Importacion::txtFields_KeyDown(int Index, int KeyCode, bool desdeCombo) {
  if (!Controles::EsTeclaConfirmar(KeyCode)) return;
  Chequear(txtFields[Index], Index, true);
  // A refused box keeps the focus, so its message and its box go together; after the
  // last box the equivalences, on the same page, come next.
  if (HayError) return;
  // The combo stands outside the boxes' order: from it the next box is the next index.
  if (Index != kUltimaCabecera && desdeCombo)
    Intentar(kSoloPantalla, [&] { txtFields[Index + 1]->setFocus(Qt::TabFocusReason); });
  else if (Index != kUltimaCabecera) Intentar(kSoloPantalla, [&] { Controles::SiguienteCampo(KeyCode, txtFields[Index]); });
  else Intentar(kSoloPantalla, [this] { EquivTxt[0]->setFocus(); });
}

// --- Grids ---------------------------------------------------------------------------------

GrillaCajas* FrmTA_Importacion::GrillaDe(const QObject* caja) {
  const QString arreglo = Controles::NombreArreglo(caja);
  if (vbrt::TextoIgual(arreglo, QStringLiteral("brwtxt"))) return GrillaEstructura.get();
  if (vbrt::TextoIgual(arreglo, QStringLiteral("EquivTxt"))) return GrillaEquivalencia.get();
  return nullptr;
}

void FrmTA_Importacion::Grilla_GotFocus(GrillaCajas& g, int Index) {
  CampoActual = -2;
  CampoActualEstructura = &g == GrillaEstructura.get() ? Index : -2;
  CampoActualEquivalencia = &g == GrillaEquivalencia.get() ? Index : -2;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(g.Cajas()[Index]).isEmpty());
  CmbFields->hide();
  Controles::MarcarFoco(g.Cajas()[Index], QStringLiteral(" "));
}

bool FrmTA_Importacion::Grilla_KeyDown(GrillaCajas& g, int Index, int KeyCode) {
  QLineEdit* caja = g.Cajas()[Index];
  bool tomada = false;
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    tomada = true;
    Campo_Valida(caja, Index, true);
    if (!HayError) {
      const bool enter = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == 13;
      if (!caja->text().isEmpty() && Index == g.Cajas().size() - 1 && enter && caja->isVisible())
        g.Avanzar();
      else
        Controles::SiguienteCampo(KeyCode, caja);
    }
  }
  if (KeyCode == Qt::Key_PageUp || KeyCode == Qt::Key_PageDown) {
    // What was typed in the box is kept before the page it stands on goes away.
    if (caja->isModified()) Campo_Valida(caja, Index, false);
    KeyCode == Qt::Key_PageUp ? g.Retroceder() : g.Avanzar();
    tomada = true;
  } else if (KeyCode == Qt::Key_Insert && g.ColumnaDeCaja(Index) == 0) {
    g.Insertar(g.FilaDeCaja(Index));
    tomada = true;
  }
  return tomada;
}

// --- Events --------------------------------------------------------------------------------

bool FrmTA_Importacion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CmbFields || watched == CmbFields->lineEdit()) {
    if (event->type() == QEvent::KeyPress) return CmbFields_KeyDown(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonDblClick) {
      txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
      return true;
    }
    return false;
  }
  auto* caja = qobject_cast<QLineEdit*>(watched);
  if (!caja) return QWidget::eventFilter(watched, event);
  const int indice = Controles::IndiceDe(caja);
  GrillaCajas* grilla = GrillaDe(caja);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (grilla) Grilla_GotFocus(*grilla, indice);
      else txtFields_GotFocus(indice);
      break;
    case QEvent::FocusOut: {
      const auto razon = static_cast<QFocusEvent*>(event)->reason();
      // Only what the user typed is checked on leaving: a page drawn under the box
      // since it got the focus is not the user's, and an untouched blank row would be
      // taken for an emptied one and deleted.
      if (grilla && caja->isModified() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
        Chequear(caja, indice, false);
      break;
    }
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (grilla) return Grilla_KeyDown(*grilla, indice, k);
      if (Controles::EsTeclaConfirmar(k)) {
        txtFields_KeyDown(indice, k);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      if (grilla) {
        Grilla_GotFocus(*grilla, indice);
      } else {
        CampoActual = indice;
        CampoActualEstructura = -2;
      }
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ConsultaCampo();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}
