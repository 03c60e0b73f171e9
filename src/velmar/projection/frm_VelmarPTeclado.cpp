// The projection screen's keyboard and mouse: every key seen first for the toolbar,
// the header boxes' events, the grid's keys and clicks and the cell editor's keys.
#include "velmar/projection/frm_VelmarP.h"

#include "platform/toolbar/UtilTav.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <utility>

namespace {

// The runtime's mouse button numbers.
int BotonVb(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int ShiftVb(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

// The runtime's key codes for the keys the screen tells apart; others keep Qt's.
int CodigoTecla(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Home: return 36;
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    default: return qtKey;
  }
}

}  // namespace

// --- Keyboard and mouse ------------------------------------------------------------------------

void frm_VelmarP::keyPressEvent(QKeyEvent* event) {
  if (UtilTav1->ProcesarTecla(event->key())) return;
  QWidget::keyPressEvent(event);
}

bool frm_VelmarP::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type tipo = event->type();
  const int indice = txtfields.indexOf(qobject_cast<QLineEdit*>(watched));

  // The screen sees every key first, so the toolbar's shortcut keys work anywhere.
  if (tipo == QEvent::KeyPress && (indice >= 0 || watched == MSFlexGrid1 || watched == TxtEdit)) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Shift+F10 is the grid's menu, not Cerrar.
    if (k->modifiers() == Qt::NoModifier && UtilTav1->ProcesarTecla(k->key())) return true;
  }

  if (indice >= 0) {
    switch (tipo) {
      case QEvent::FocusIn:
        txtfields_GotFocus(indice);
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const int codigo = CodigoTecla(k->key());
        txtfields_KeyDown(indice, codigo, ShiftVb(k->modifiers()));
        if (codigo == 13) return true;
        break;
      }
      case QEvent::KeyRelease:
        txtfields_KeyUp(indice, CodigoTecla(static_cast<QKeyEvent*>(event)->key()));
        break;
      case QEvent::MouseButtonPress:
        txtfields_MouseDown(indice, BotonVb(static_cast<QMouseEvent*>(event)->button()));
        break;
      default:
        break;
    }
    return false;
  }

  if (watched == MSFlexGrid1) {
    if (tipo == QEvent::FocusIn && !TxtEdit->isHidden()) ConfirmarEdicion();
    if (tipo == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // The menu key (or Shift+F10) opens the current cell's calculation menu, as the
      // right button does over it.
      if (k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier)) {
        if (Modulos().MSFlexGrid1_MouseDown) {
          const QPoint centro = MSFlexGrid1->visualRect(MSFlexGrid1->currentIndex()).center();
          Modulos().MSFlexGrid1_MouseDown(*this, 2, 0, centro.x(), centro.y());
        }
        return true;
      }
      // Tab and Shift+Tab leave the grid: they type nothing into a cell.
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      const QString texto = k->text();
      if (!texto.isEmpty()) {
        EditarCelda(MSFlexGrid1, TxtEdit, static_cast<std::int16_t>(texto.at(0).unicode()));
        return true;
      }
    }
    return false;
  }

  if (watched == MSFlexGrid1->viewport() && tipo == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (Modulos().MSFlexGrid1_MouseDown) {
      const QPoint p = m->position().toPoint();
      // The click first makes its cell current, as the flexible grid does.
      const QModelIndex idx = MSFlexGrid1->indexAt(p);
      if (idx.isValid() && m->button() == Qt::RightButton) MSFlexGrid1->setCurrentCell(idx.row(), idx.column());
      Modulos().MSFlexGrid1_MouseDown(*this, BotonVb(m->button()), ShiftVb(m->modifiers()), p.x(), p.y());
    }
    return false;
  }

  if (watched == TxtEdit && tipo == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int codigo = CodigoTecla(k->key());
    if (codigo == 13 || codigo == 27 || codigo == 38 || codigo == 40) {
      EditKeyCode(MSFlexGrid1, TxtEdit, static_cast<std::int16_t>(codigo),
                  static_cast<std::int16_t>(ShiftVb(k->modifiers())));
      return true;
    }
    return FiltrarTeclaEditor(k);
  }
  return QWidget::eventFilter(watched, event);
}

void frm_VelmarP::txtfields_GotFocus(int indice) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(box).trimmed().isEmpty());
  Controles::MarcarFoco(box, QString());
  CampoActual = static_cast<std::int16_t>(indice);
}

void frm_VelmarP::txtfields_KeyDown(int indice, int keyCode, int /*shift*/) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  if (keyCode == 13) {
    Campo_Valida(indice, box);
    // From this window's focused box: after a lookup the keyboard may not be back in
    // the window yet, and the application then has no focused widget to start from.
    if (indice != IndiceNombre() && !HayError) Controles::SiguienteCampo(13, focusWidget());
    if (EsModificacion()) Controles::SiguienteCampo(13, focusWidget());
    // A projection opened or built is worked on in its grid, the boxes above it closed:
    // the next key belongs there, whatever the boxes' chain found to stand on.
    if (EsModificacion() && !HayError && FrmDetalle->isEnabled() && MSFlexGrid1->rowCount() > 1 &&
        !FrmDetalle->isAncestorOf(focusWidget()))
      MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    if (std::exchange(avisoPendiente_, false)) AvisarDefinicionModificada();
  }
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(box).trimmed().isEmpty());
}

void frm_VelmarP::txtfields_KeyUp(int indice, int keyCode) {
  QLineEdit* box = txtfields.value(indice);
  if (!box) return;
  if (!Controles::DataField(box).contains(QStringLiteral("Periodo"), Qt::CaseInsensitive)) return;
  switch (keyCode) {
    case 39: case 37: case 46: case 8: case 36: case 17: case 40: case 38: case 16:
      return;
    default:
      break;
  }
  // The release of the key that brought the focus here (Enter in the box before) finds
  // the period as it was: rewriting it would drop the selection that lets typing
  // replace it.
  const QString formateado = FormatoPeriodo(box->text());
  if (formateado == box->text()) return;
  box->setText(formateado);
  box->setCursorPosition(vbrt::Trim(box->text()).size());
}

void frm_VelmarP::txtfields_MouseDown(int indice, int button) {
  if (button != 2) return;
  CampoActual = static_cast<std::int16_t>(indice);
  ConsultaCampo();
}

QString frm_VelmarP::FormatoPeriodo(const QString& texto) {
  const QString s = vbrt::Trim(Utilidades::QuitarCaracteres(texto, QStringLiteral("-"), QStringLiteral("/")));
  if (s.size() < 2) return texto;
  return vbrt::Trim(s.left(2)) + QLatin1Char('/') + vbrt::Trim(s.mid(2));
}
