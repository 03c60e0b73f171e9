// Fixture kind: screen
#pragma once
// What the user cannot read or reach in a shown window, shared by the sweeps over the
// catalogue at each size.
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Rechazo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <QSet>
#include <algorithm>
#include <utility>

// What the user cannot read or reach in a shown window, one line per fault.
inline QStringList Faltas(const QString& pantalla, QWidget* ventana) {
  QStringList faltas;
  auto falta = [&](const QWidget* w, const QString& que) {
    faltas << QStringLiteral("%1/%2 \"%3\": %4").arg(pantalla, w->objectName(), AjusteTexto::Texto(w), que);
  };
  const QRect marco = ventana->rect();
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(ventana) || w->isWindow() || w->window() != ventana) continue;
    const QRect donde(w->mapTo(ventana, QPoint(0, 0)), w->size());
    const QFontMetrics fm = w->fontMetrics();
    const QString texto = AjusteTexto::Texto(w);
    const int ancho = fm.horizontalAdvance(texto);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (!texto.isEmpty() && !l->wordWrap() && !Qt::mightBeRichText(texto) && !texto.contains('\n') &&
          l->contentsRect().width() < ancho)
        falta(w, QStringLiteral("label %1 px for %2 px of text").arg(l->contentsRect().width()).arg(ancho));
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      const int indicador = w->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
      if (!texto.isEmpty() && w->width() < ancho + indicador) falta(w, QStringLiteral("option box too narrow"));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const bool soloIcono = qobject_cast<QToolButton*>(w) &&
                             static_cast<QToolButton*>(w)->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                             !b->icon().isNull();
      if (!texto.isEmpty() && !soloIcono && w->width() < ancho + 4)
        falta(w, QStringLiteral("button %1 px for %2 px of text").arg(w->width()).arg(ancho));
      if (!(texto.isEmpty() && b->icon().isNull()) && !marco.contains(donde))
        falta(w, QStringLiteral("command outside its window"));
      if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        falta(w, QStringLiteral("toolbar commands behind the overflow mark"));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (!texto.isEmpty() && g->width() < ancho + 8) falta(w, QStringLiteral("frame title cut"));
    }
    // A box the user types into has a caption a refusal can name it by.
    const auto* linea = qobject_cast<QLineEdit*>(w);
    const auto* lista = qobject_cast<QComboBox*>(w);
    const bool escribible = (linea && !linea->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                             !qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget())) ||
                            (lista && lista->isEditable());
    if (escribible && Rechazo::Rotulo(w).isEmpty()) falta(w, QStringLiteral("box without a caption"));
    if (auto* t = qobject_cast<QToolBar*>(w))
      for (QAction* a : t->actions())
        if (a->isVisible() && !a->isSeparator() && !t->widgetForAction(a)->isVisible())
          faltas << QStringLiteral("%1/%2: \"%3\" hidden").arg(pantalla, t->objectName(), a->text());
    // A code or an amount (a cell text of one word) is never cut with "…".
    if (auto* v = qobject_cast<QTableView*>(w); v && v->model()) {
      const int margen = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
      for (int f = 0; f < v->model()->rowCount(); ++f)
        for (int c = 0; c < v->model()->columnCount(); ++c) {
          const QModelIndex i = v->model()->index(f, c);
          const QString celda = i.data().toString();
          const QRect r = v->visualRect(i);
          if (v->isColumnHidden(c) || v->isRowHidden(f) || r.width() == 0 || celda.isEmpty() || celda.contains(' '))
            continue;
          if (r.width() < v->fontMetrics().horizontalAdvance(celda) + margen)
            faltas << QStringLiteral("%1/%2: cell \"%3\" cut").arg(pantalla, v->objectName(), celda);
        }
    }
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->orientation() == Qt::Horizontal && h->model())
      for (int i = 0; i < h->count(); ++i) {
        const QString titulo = h->model()->headerData(i, Qt::Horizontal).toString();
        if (h->isSectionHidden(i) || titulo.isEmpty() || h->sectionSize(i) == 0) continue;
        if (h->sectionSize(i) < h->fontMetrics().horizontalAdvance(titulo))
          faltas << QStringLiteral("%1/%2: column \"%3\" narrower than its title").arg(pantalla, w->parentWidget()->objectName(), titulo);
      }
  }
  return faltas;
}


namespace solapes {

// What the user reads or works as one thing; a frame holds controls of its own.
inline bool EsControl(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
         qobject_cast<const QToolBar*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
         (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w));
}

// A part of a control (a combo box's line, a grid's cell editor and scroll bars, a
// toolbar's buttons) is drawn by that control and belongs to it.
inline bool EsParte(const QWidget* w, const QWidget* ventana) {
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    if (EsControl(p) && !qobject_cast<const QGroupBox*>(p)) return true;
  return false;
}

// The part of a widget its window shows: cut by every container it lies in.
inline QRect Visible(const QWidget* w, const QWidget* ventana) {
  QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    r &= QRect(p->mapTo(ventana, QPoint(0, 0)), p->size());
  return r & ventana->rect();
}

inline QString Nombre(const QWidget* w) {
  const QString texto = AjusteTexto::Texto(w);
  const QString quien = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  return texto.isEmpty() ? quien : QStringLiteral("%1 \"%2\"").arg(quien, texto);
}

// Where a label wants its text, in the window: as wide as the text, placed by the
// label's alignment, though the label be narrower.
inline QRect TextoDeEtiqueta(const QLabel* l, const QWidget* ventana) {
  QRect caja = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  if (l->indent() > 0) caja.adjust(l->indent(), 0, 0, 0);
  const QFontMetrics fm = l->fontMetrics();
  int ancho = 0;
  const QStringList lineas = AjusteTexto::Texto(l).split(QLatin1Char('\n'));
  for (const QString& linea : lineas) ancho = std::max(ancho, fm.horizontalAdvance(linea));
  const QSize tam(ancho, fm.height() * int(lineas.size()));
  const QRect r = QStyle::alignedRect(l->layoutDirection(), l->alignment(), tam, caja);
  return r.translated(l->mapTo(ventana, QPoint(0, 0)));
}

}  // namespace solapes

// Two controls of the window drawn over each other, and a label whose text runs
// into its neighbour, one line each. A widget and what it holds, a control's own
// parts and whatever is hidden (the pages of a stack or of tabs not on show) are
// not compared.
inline QStringList Solapes(const QString& pantalla, QWidget* ventana) {
  using namespace solapes;
  QList<QWidget*> controles;
  for (QWidget* w : ventana->findChildren<QWidget*>())
    if (w->isVisibleTo(ventana) && !w->isWindow() && w->window() == ventana && EsControl(w) &&
        !EsParte(w, ventana) && !Visible(w, ventana).isEmpty())
      controles.append(w);
  QStringList faltas;
  QSet<std::pair<QWidget*, QWidget*>> encima;
  for (int i = 0; i < controles.size(); ++i)
    for (int j = i + 1; j < controles.size(); ++j) {
      QWidget *a = controles[i], *b = controles[j];
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      const QRect comun = Visible(a, ventana) & Visible(b, ventana);
      // Designs laid edge to edge in twips meet a pixel deep once rounded: no
      // border or text is drawn over there.
      if (comun.width() <= 1 || comun.height() <= 1) continue;
      encima.insert({a, b});
      encima.insert({b, a});
      faltas << QStringLiteral("%1/%2 overlaps %3 (%4x%5 px)")
                    .arg(pantalla, Nombre(a), Nombre(b))
                    .arg(comun.width())
                    .arg(comun.height());
    }
  for (QWidget* w : controles) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || AjusteTexto::Texto(l).isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
    const QRect texto = TextoDeEtiqueta(l, ventana);
    for (QWidget* o : controles) {
      if (o == l || encima.contains({l, o}) || o->isAncestorOf(l) || l->isAncestorOf(o)) continue;
      const QRect cortado = texto & Visible(o, ventana);
      if (cortado.width() > 1 && cortado.height() > 1)
        faltas << QStringLiteral("%1/%2: its text is cut by %3").arg(pantalla, Nombre(l), Nombre(o));
    }
  }
  return faltas;
}
