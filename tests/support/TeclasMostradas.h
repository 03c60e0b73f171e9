// Fixture kind: screen
#pragma once
// Every key a window shows, pressed with the focus on each of its controls in turn:
// the key must reach its command whatever control holds the focus.
//
//   EXPECT_EQ(TeclasSinEfecto(ventana), QStringList());
//
// The keys are found in the window itself: its actions and shortcut objects (Ctrl+E of
// a toolbar, Alt+Inicio of the navigation bar) and the function keys of its toolbars
// (UtilTav). Each command is cut off before it runs: an action's or a shortcut's event
// is taken on its way in, the toolbar's handler is disconnected, so only whether the
// key arrived is counted.
//
// Every control claims every key with Ctrl or Alt for its own editing, as a text box
// claims Ctrl+E (end of line) and Ctrl+H (backspace) under the X11 keyboard scheme, so
// that the window's keys are seen winning over such a claim on any platform.
#include "platform/toolbar/UtilTav.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QShortcut>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace teclas_mostradas {

// Takes the shortcut event of the actions and shortcut objects it watches, noting who
// got it.
class Captura : public QObject {
 public:
  QObject* ultimo = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    ultimo = watched;
    return true;
  }
};

// Claims every key with Ctrl or Alt before the control's own handling.
class Reclamo : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    if (!(static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    event->accept();
    return true;
  }
};

struct Tecla {
  QKeySequence secuencia;
  QObject* destino;  // the action or shortcut object; nullptr for a toolbar's key
  QString clave;     // the toolbar's action key
  UtilTav* barra = nullptr;
};

// What the window tells the user in its tips: the widgets', the actions' and the
// column titles' of its lists.
inline QString Consejos(QWidget* ventana) {
  QStringList textos;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    textos << w->toolTip();
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
      for (int c = 0; c < v->model()->columnCount(); ++c)
        textos << v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
  }
  for (QAction* a : ventana->findChildren<QAction*>()) textos << a->toolTip();
  return textos.join('\n');
}

// Whether the command of a key can be given now (a screen switches its toolbar's
// buttons as the focus moves: CONSULTAR only where the box has a lookup).
inline bool Activo(const QObject* destino, UtilTav* barra, const QString& clave) {
  if (auto* a = qobject_cast<const QAction*>(destino)) return a->isEnabled();
  if (auto* s = qobject_cast<const QShortcut*>(destino)) return s->isEnabled();
  return barra->Boton(clave)->isEnabled();
}

inline QString Nombre(const QObject* o) {
  return QStringLiteral("%1 (%2)").arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()));
}

// The keys a text names as the user reads them ("Ctrl+O", "Mayús+F10", "F5",
// "Alt+Inicio"): a function key, or a key with Ctrl, Alt or Shift.
inline QList<QKeySequence> TeclasNombradas(const QString& texto) {
  static const QRegularExpression kTecla(QStringLiteral(
      "(?<![\\w+])(?:(?:(?:Ctrl|Alt|Mayús|Shift)\\+)+(?:F\\d{1,2}|Inicio|Fin|Supr|Intro|Enter|Esc|Tab|Arriba|Abajo|"
      "Izquierda|Derecha|RePág|AvPág|Home|End|Del|Up|Down|Left|Right|[A-Z0-9])|F\\d{1,2})(?![\\w+])"));
  static const QList<std::pair<QString, QString>> kNombres = {
      {"Mayús", "Shift"}, {"Inicio", "Home"},    {"Fin", "End"},     {"Supr", "Del"},       {"Intro", "Return"},
      {"Arriba", "Up"},   {"Abajo", "Down"},     {"Izquierda", "Left"}, {"Derecha", "Right"}, {"RePág", "PgUp"},
      {"AvPág", "PgDown"}};
  QList<QKeySequence> teclas;
  for (auto it = kTecla.globalMatch(texto); it.hasNext();) {
    QStringList partes = it.next().captured(0).split(QLatin1Char('+'));
    for (QString& parte : partes)
      for (const auto& [es, en] : kNombres)
        if (parte == es) parte = en;
    const QKeySequence k = QKeySequence::fromString(partes.join(QLatin1Char('+')), QKeySequence::PortableText);
    if (!k.isEmpty() && !teclas.contains(k)) teclas << k;
  }
  return teclas;
}

// Where the user presses a key a widget's tip or caption names: the widget itself when
// it takes the keyboard, else the control it stands for (a label's box, a header's
// list).
inline QWidget* ControlDe(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) return l->buddy();
  for (QWidget* c = w; c && !c->isWindow(); c = c->parentWidget())
    if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled()) return c;
  return nullptr;
}

// A key a tip or caption names, and the control where it is pressed.
struct TeclaNombrada {
  QKeySequence secuencia;
  QWidget* control;
};

inline QList<TeclaNombrada> TeclasDeConsejos(QWidget* ventana) {
  QList<TeclaNombrada> nombradas;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (w->window() != ventana || !w->isVisible()) continue;
    QString textos = w->toolTip() + QLatin1Char('\n') + w->whatsThis();
    if (auto* l = qobject_cast<QLabel*>(w)) textos += QLatin1Char('\n') + l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) textos += QLatin1Char('\n') + b->text();
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
      for (int c = 0; c < v->model()->columnCount(); ++c)
        textos += QLatin1Char('\n') + v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
    QWidget* control = ControlDe(w);
    if (!control) continue;
    for (const QKeySequence& k : TeclasNombradas(textos)) nombradas << TeclaNombrada{k, control};
  }
  return nombradas;
}

// Whether a key pressed on the control reached anything that answers it: a shortcut of
// the window (cut off by `captura`), a handler that took the key, or a menu or dialog
// it opened (closed again). The handler's command runs.
inline bool Atendida(QWidget* control, const QKeySequence& secuencia, Captura& captura) {
  const QKeyCombination c = secuencia[0];
  QWidget* ventana = control->window();
  bool atajo = false;
  for (QShortcut* s : ventana->findChildren<QShortcut*>())
    if (s->keys().contains(secuencia)) {
      s->installEventFilter(&captura);
      atajo = true;
    }
  for (QAction* a : ventana->findChildren<QAction*>())
    if (a->shortcuts().contains(secuencia)) {
      a->installEventFilter(&captura);
      atajo = true;
    }
  control->setFocus(Qt::TabFocusReason);
  captura.ultimo = nullptr;
  QWidget* modalAntes = QApplication::activeModalWidget();
  bool aceptada = false;
  if (atajo) {
    QTest::keyClick(control, c.key(), c.keyboardModifiers());
  } else {
    QKeyEvent pulsada(QEvent::KeyPress, c.key(), c.keyboardModifiers());
    QApplication::sendEvent(control, &pulsada);
    aceptada = pulsada.isAccepted();
    QKeyEvent suelta(QEvent::KeyRelease, c.key(), c.keyboardModifiers());
    QApplication::sendEvent(control, &suelta);
  }
  bool abrio = false;
  if (QWidget* menu = QApplication::activePopupWidget()) {
    abrio = true;
    menu->close();
  }
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != modalAntes) {
    abrio = true;
    modal->close();
  }
  return captura.ultimo != nullptr || aceptada || abrio;
}

}  // namespace teclas_mostradas

// The keys that did not reach their command, each with the control that held the focus
// ("Ctrl+E desde txtfields (QLineEdit)"); `probadas`, when given, receives every key
// tried. A key counts as shown when a tip of the window names it; it is tried from a
// control where its command can be given with that control holding the focus. Every
// other key a tip or caption names (a list's Ctrl+O, a box's F5) is tried on the control
// that shows it, and something there must answer it. Every control and action of the window is enabled first, so that the keys of
// a frame disabled until a record is loaded are tried too.
inline QStringList TeclasSinEfecto(QWidget* ventana, QStringList* probadas = nullptr) {
  using namespace teclas_mostradas;
  for (QWidget* w : ventana->findChildren<QWidget*>())
    if (w->window() == ventana) w->setEnabled(true);
  Captura captura;
  Reclamo reclamo;
  for (QWidget* w : ventana->findChildren<QWidget*>())
    if (w->window() == ventana) w->installEventFilter(&reclamo);
  QList<Tecla> teclas;
  auto muestra = [ventana](QWidget* w) { return w && w->window() == ventana && w->isVisible(); };
  for (QShortcut* s : ventana->findChildren<QShortcut*>()) {
    if (s->context() == Qt::WidgetShortcut || !muestra(qobject_cast<QWidget*>(s->parent()))) continue;
    s->setEnabled(true);
    s->installEventFilter(&captura);
    for (const QKeySequence& k : s->keys()) teclas << Tecla{k, s, {}};
  }
  for (QAction* a : ventana->findChildren<QAction*>()) {
    if (a->shortcuts().isEmpty() || a->shortcutContext() == Qt::WidgetShortcut) continue;
    bool visible = false;
    for (QObject* o : a->associatedObjects()) visible = visible || muestra(qobject_cast<QWidget*>(o));
    if (!visible) continue;
    a->setEnabled(true);
    a->installEventFilter(&captura);
    for (const QKeySequence& k : a->shortcuts()) teclas << Tecla{k, a, {}};
  }
  QString pulsada;
  QList<QMetaObject::Connection> conexiones;
  for (UtilTav* barra : ventana->findChildren<UtilTav*>()) {
    if (!muestra(barra)) continue;
    QObject::disconnect(barra, &UtilTav::AccionBarra, nullptr, nullptr);
    conexiones << QObject::connect(barra, &UtilTav::AccionBarra, barra,
                                   [&pulsada](const QString& clave) { pulsada = clave; });
    for (const QString& clave : UtilTav::Claves())
      if (QToolButton* b = barra->Boton(clave); b && b->isVisible())
        teclas << Tecla{QKeySequence(UtilTav::TeclaDe(clave)), nullptr, clave, barra};
  }

  QList<QWidget*> controles;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != ventana || !(w->focusPolicy() & Qt::TabFocus)) continue;
    w->setFocus(Qt::TabFocusReason);
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->window() == ventana && !controles.contains(foco)) controles << foco;
  }
  QStringList sinEfecto;
  const QString consejos = Consejos(ventana);
  for (const Tecla& t : teclas) {
    // A key the window does not show (one of a dialog of the platform's) is not the
    // window's to answer.
    const QString texto = t.secuencia.toString(QKeySequence::NativeText);
    if (!consejos.contains(texto) && !consejos.contains(t.secuencia.toString(QKeySequence::PortableText))) continue;
    if (probadas) *probadas << texto;
    for (QWidget* control : controles) {
      control->setFocus(Qt::TabFocusReason);
      QWidget* foco = QApplication::focusWidget();
      if (!foco || foco->window() != ventana || !Activo(t.destino, t.barra, t.clave)) continue;
      captura.ultimo = nullptr;
      pulsada.clear();
      const QKeyCombination c = t.secuencia[0];
      QTest::keyClick(foco, c.key(), c.keyboardModifiers());
      const bool llego = t.destino ? captura.ultimo == t.destino : pulsada == t.clave;
      if (!llego) sinEfecto << QStringLiteral("%1 desde %2").arg(texto, Nombre(foco));
    }
  }
  // Every other key a tip or caption names is the focused control's own, or the key of
  // a shortcut of its own: something must answer it there.
  // As the controls really claim keys: a list keeps none of them.
  for (QWidget* w : ventana->findChildren<QWidget*>()) w->removeEventFilter(&reclamo);
  QList<QKeySequence> deComandos;
  for (const Tecla& t : teclas) deComandos << t.secuencia;
  for (const TeclaNombrada& n : TeclasDeConsejos(ventana)) {
    if (deComandos.contains(n.secuencia)) continue;
    const QString texto = n.secuencia.toString(QKeySequence::NativeText);
    if (probadas && !probadas->contains(texto)) *probadas << texto;
    pulsada.clear();
    if (!Atendida(n.control, n.secuencia, captura) && pulsada.isEmpty())
      sinEfecto << QStringLiteral("%1 en %2: nada la atiende").arg(texto, Nombre(n.control));
  }
  for (const QMetaObject::Connection& c : conexiones) QObject::disconnect(c);
  return sinEfecto;
}
