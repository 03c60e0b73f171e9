// Fixture kind: screen
#pragma once
// What the user cannot read or reach in a shown window, shared by the sweeps over the
// catalogue at each size.
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Rechazo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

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

