/*
 * Works out the caption a user reads beside a box and uses it to refuse bad input. Both refusal
 * forms end in one routine that shows the message, then moves the focus; number reading goes
 * through it only when the text cannot be accepted. The caption is looked up afresh on each call,
 * from a property on the widget or from the current layout.
 */
#include "platform/ui/Rechazo.h"
#include "platform/util/Utilidades.h"

#include "platform/util/Mensajes.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace Rechazo {

namespace {
const char* const kRotulo = "Rotulo";

// Drops each "&" not followed by another, so "&Nombre:" gives "Nombre" and "A && B" gives "A & B".
// The colon goes after the blanks are collapsed, and the last trim covers "Nombre :".
QString Limpio(QString texto) {
  texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  texto = texto.simplified();
  if (texto.endsWith(QLatin1Char(':'))) texto.chop(1);
  return texto.trimmed();
}

bool Legible(const QLabel* l) {
  return !l->isHidden() && !Qt::mightBeRichText(l->text()) && !Limpio(l->text()).isEmpty();
}

// The label nearest to the box among those on its left on the same line, else among
// those just above it; siblings only, as a screen lays a caption beside its box.
const QLabel* EtiquetaVecina(const QWidget* caja) {
  const QWidget* padre = caja->parentWidget();
  if (!padre) return nullptr;
  const QRect r = caja->geometry();
  const QLabel* izquierda = nullptr;
  const QLabel* arriba = nullptr;
  int distanciaIzquierda = 0, distanciaArriba = 0;
  for (const QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // A label with a buddy already names a box, so it must not be borrowed for a neighbour.
    if (!Legible(l) || l->buddy()) continue;
    const QRect e = l->geometry();
    const int centro = e.center().y();
    if (e.right() <= r.left() + 2 && centro >= r.top() && centro <= r.bottom()) {
      const int d = r.left() - e.right();
      if (!izquierda || d < distanciaIzquierda) izquierda = l, distanciaIzquierda = d;
    } else if (e.bottom() <= r.top() + 2 && r.top() - e.bottom() <= r.height() && e.left() < r.right() &&
               e.right() > r.left()) {
      // The gap may not exceed the box's own height: for a box 20 high with its top at 50, a label
      // ending at 35 counts (15), one ending at 25 does not.
      const int d = r.top() - e.bottom();
      if (!arriba || d < distanciaArriba) arriba = l, distanciaArriba = d;
    }
  }
  return izquierda ? izquierda : arriba;
}
}  // namespace

QString Rotulo(const QWidget* caja) {
  if (!caja) return QString();
  // A caption the screen gave is read as a label's would be: "Nombre:" names "Nombre".
  const QString propio = Limpio(caja->property(kRotulo).toString());
  if (!propio.isEmpty()) return propio;
  for (const QLabel* l : caja->window()->findChildren<QLabel*>())
    if (l->buddy() == caja && Legible(l)) return Limpio(l->text());
  if (const QLabel* l = EtiquetaVecina(caja)) return Limpio(l->text());
  for (const QWidget* w = caja->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* g = qobject_cast<const QGroupBox*>(w); g && !Limpio(g->title()).isEmpty()) return Limpio(g->title());
  return QString();
}

// An empty caption undoes an earlier one, since Rotulo then goes on to search the labels.
void SetRotulo(QWidget* caja, const QString& rotulo) { caja->setProperty(kRotulo, rotulo); }

int Rechazar(QWidget* caja, const QString& mensaje, int estilo, const QString& titulo) {
  return Rechazar(caja, Rotulo(caja), mensaje, estilo, titulo);
}

int Rechazar(QWidget* foco, const QString& rotulo, const QString& mensaje, int estilo, const QString& titulo) {
  const int respuesta = MsgBoxCampo(mensaje, rotulo, estilo, titulo);
  if (!foco) return respuesta;
  // Focus moves only after the message has been answered; an editable combo's text is selected
  // through its inner line edit.
  foco->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
  else if (auto* c = qobject_cast<QComboBox*>(foco); c && c->lineEdit()) c->lineEdit()->selectAll();
  else if (auto* s = qobject_cast<QAbstractSpinBox*>(foco)) s->selectAll();
  return respuesta;
}

std::optional<Currency> LeerNumero(QWidget* caja, const QString& texto, const QString& titulo,
                                   std::optional<Currency> vacio) {
  return LeerNumero(caja, Rotulo(caja), texto, titulo, vacio);
}

std::optional<Currency> LeerNumero(QWidget* foco, const QString& rotulo, const QString& texto, const QString& titulo,
                                   std::optional<Currency> vacio) {
  const Utilidades::NumeroTecleado n = Utilidades::LeerNumeroTecleado(texto);
  if (n.estado == Utilidades::LecturaNumero::Numero) return n.valor;
  // With `vacio` unset, a blank returns the same nullopt as a refusal, but shows no message and
  // leaves the focus alone.
  if (n.estado == Utilidades::LecturaNumero::Vacio) return vacio;
  Rechazar(foco, rotulo, Utilidades::MotivoNumeroRechazado(texto, n), vb::Exclamation, titulo);
  return std::nullopt;
}

}  // namespace Rechazo
