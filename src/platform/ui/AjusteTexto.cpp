#include "platform/ui/AjusteTexto.h"
#include "platform/ui/BotonesDeImagen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>

namespace AjusteTexto {

namespace {

constexpr int kTolerancia = 2;  // pixels: twips rounding leaves neighbours a pixel apart

QString SinAcceso(QString texto) {
  texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texto.remove(QLatin1Char('&'));
  texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return texto;
}

int AnchoLineas(const QFontMetrics& fm, const QString& texto) {
  int ancho = 0;
  for (const QString& linea : texto.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(linea));
  return ancho;
}

// Plain containers whose children stand where the screen put them; any other widget
// (grids, combo boxes, the suite's toolbar) arranges its own inside.
bool EsContenedor(const QWidget* w) {
  if (w->isWindow()) return true;
  const char* clase = w->metaObject()->className();
  return qstrcmp(clase, "QWidget") == 0 || qstrcmp(clase, "QFrame") == 0 || qstrcmp(clase, "QGroupBox") == 0;
}

QList<QWidget*> Hijos(const QWidget* c) {
  QList<QWidget*> hijos;
  for (QObject* o : c->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Before the window's first show every child counts as hidden; only a child
    // hidden on purpose stays out.
    if (w && !w->isWindow() && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
      hijos.append(w);
  }
  return hijos;
}

// One axis of the layout: widths (sideways) or heights (downwards).
struct Eje {
  bool horizontal;
  int Inicio(const QRect& r) const { return horizontal ? r.x() : r.y(); }
  int Largo(const QRect& r) const { return horizontal ? r.width() : r.height(); }
  int Fin(const QRect& r) const { return Inicio(r) + Largo(r); }
  // Overlap across the axis (rows for widths, columns for heights).
  bool Comparten(const QRect& a, const QRect& b) const {
    const int a0 = horizontal ? a.y() : a.x(), a1 = a0 + (horizontal ? a.height() : a.width());
    const int b0 = horizontal ? b.y() : b.x(), b1 = b0 + (horizontal ? b.height() : b.width());
    const int solape = std::min(a1, b1) - std::max(a0, b0);
    return solape > std::min(a1 - a0, b1 - b0) / 3 && solape > kTolerancia;
  }
  void Alargar(QWidget* w, int largo) const {
    horizontal ? w->resize(largo, w->height()) : w->resize(w->width(), largo);
  }
  void Desplazar(QWidget* w, int d) const { horizontal ? w->move(w->x() + d, w->y()) : w->move(w->x(), w->y() + d); }
};

// Widens (or heightens) each child to what it needs and pushes the children that stand
// after it in its row out of the way, together with the children aligned with those, so
// columns stay columns.
void Repartir(const QList<QWidget*>& hijos, const QHash<QWidget*, QSize>& necesario, const Eje& eje) {
  QHash<QWidget*, QRect> original;
  for (QWidget* w : hijos) original.insert(w, w->geometry());
  QList<QWidget*> orden = hijos;
  std::stable_sort(orden.begin(), orden.end(),
                   [&](QWidget* a, QWidget* b) { return eje.Inicio(original[a]) < eje.Inicio(original[b]); });
  for (QWidget* w : orden) {
    const QSize n = necesario.value(w);
    const int quiere = eje.horizontal ? n.width() : n.height();
    const QRect g = w->geometry();
    if (quiere <= eje.Largo(g)) continue;
    const int finViejo = eje.Fin(g);
    eje.Alargar(w, quiere);
    QList<QWidget*> siguen;
    for (QWidget* s : hijos)
      if (s != w && eje.Inicio(s->geometry()) >= finViejo - kTolerancia && eje.Comparten(g, s->geometry()))
        siguen.append(s);
    if (siguen.isEmpty()) continue;
    // What starts in the same column as one that moves, and what follows one that moves
    // in its own row, moves too.
    for (int i = 0; i < siguen.size(); ++i) {
      const QRect s = siguen[i]->geometry();
      for (QWidget* t : hijos) {
        const QRect r = t->geometry();
        if (t == w || siguen.contains(t) || eje.Inicio(r) < finViejo - kTolerancia) continue;
        if (std::abs(eje.Inicio(r) - eje.Inicio(s)) <= kTolerancia ||
            (eje.Comparten(s, r) && eje.Inicio(r) >= eje.Inicio(s) - kTolerancia))
          siguen.append(t);
      }
    }
    int primero = INT_MAX, primeroOriginal = INT_MAX;
    for (QWidget* s : siguen) {
      primero = std::min(primero, eje.Inicio(s->geometry()));
      primeroOriginal = std::min(primeroOriginal, eje.Inicio(original[s]));
    }
    // Room that was left between them may be used up, down to a narrow gap.
    const int hueco = std::clamp(primeroOriginal - eje.Fin(original[w]), kTolerancia, 6);
    const int d = eje.Fin(w->geometry()) + hueco - primero;
    if (d > 0)
      for (QWidget* s : siguen) eje.Desplazar(s, d);
  }
}

// Fits the container's children and returns the size the container itself needs.
QSize AcomodarContenedor(QWidget* c) {
  const QList<QWidget*> hijos = Hijos(c);
  QHash<QWidget*, QSize> necesario;
  for (QWidget* w : hijos) {
    QSize n(AnchoNecesario(w), AltoNecesario(w));
    if (EsContenedor(w)) n = n.expandedTo(AcomodarContenedor(w));
    // A bar that lays out its own buttons needs what its layout needs.
    if (w->layout()) n = n.expandedTo(w->layout()->minimumSize());
    necesario.insert(w, n);
  }
  if (c->layout()) {
    // Under a layout a container that grew says so through its minimum size.
    for (QWidget* w : hijos)
      if (EsContenedor(w) && necesario[w].isValid()) w->setMinimumSize(w->minimumSize().expandedTo(necesario[w]));
    return QSize();
  }
  int derecha = INT_MIN, abajo = INT_MIN;
  QHash<QWidget*, QRect> original;
  for (QWidget* w : hijos) {
    original.insert(w, w->geometry());
    derecha = std::max(derecha, w->geometry().right() + 1);
    abajo = std::max(abajo, w->geometry().bottom() + 1);
  }
  if (hijos.isEmpty()) return QSize();
  // Designs put some bars a little before the edge to hide their border; here that
  // would only cut their first command.
  for (QWidget* w : hijos)
    if (w->x() < 0 || w->y() < 0) w->move(std::max(0, w->x()), std::max(0, w->y()));
  Repartir(hijos, necesario, Eje{true});
  Repartir(hijos, necesario, Eje{false});
  int nuevaDerecha = INT_MIN, nuevoAbajo = INT_MIN;
  for (QWidget* w : hijos) {
    nuevaDerecha = std::max(nuevaDerecha, w->geometry().right() + 1);
    nuevoAbajo = std::max(nuevoAbajo, w->geometry().bottom() + 1);
  }
  // A child that hung over the edge by design is shown whole once anything moved.
  const int ancho = std::max(c->width(), nuevaDerecha + std::clamp(c->width() - derecha, 0, 8));
  const int alto = std::max(c->height(), nuevoAbajo + std::clamp(c->height() - abajo, 0, 8));
  // What spanned the container to its far edge keeps doing so once it grows.
  for (QWidget* w : hijos) {
    const QRect g = original[w];
    if (w->geometry() != g) continue;
    if (g.right() + 1 >= c->width() - 4 && ancho > c->width()) w->resize(w->width() + ancho - c->width(), w->height());
    if (g.bottom() + 1 >= c->height() - 4 && alto > c->height()) w->resize(w->width(), w->height() + alto - c->height());
  }
  return QSize(ancho, alto);
}

void Crecer(QWidget* w, const QSize& tam) {
  if (!tam.isValid() || (tam.width() <= w->width() && tam.height() <= w->height())) return;
  const QSize nuevo = tam.expandedTo(w->size());
  if (w->minimumSize() == w->maximumSize()) {
    w->setFixedSize(nuevo);
    return;
  }
  // A window the user may resize opens larger and cannot be made smaller than that,
  // though never beyond its screen.
  QSize tope = w->maximumSize();
  if (QScreen* pantalla = w->screen()) tope = tope.boundedTo(pantalla->availableGeometry().size());
  w->setMinimumSize(w->minimumSize().expandedTo(nuevo.boundedTo(tope)));
  w->resize(nuevo.boundedTo(w->maximumSize()));
}

class EncabezadoMudo : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

 protected:
  void paintSection(QPainter* pintor, const QRect& rect, int seccion) const override {
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    opcion.rect = rect;
    opcion.section = seccion;
    style()->drawControl(QStyle::CE_HeaderSection, &opcion, pintor, this);
  }
};

bool EsMudo(const QHeaderView* h) { return dynamic_cast<const EncabezadoMudo*>(h) != nullptr; }

void AjustarEncabezado(QHeaderView* h) {
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i) || h->sectionResizeMode(i) == QHeaderView::Stretch) continue;
    const QString texto = h->model() ? h->model()->headerData(i, h->orientation()).toString() : QString();
    if (texto.isEmpty()) continue;
    const int quiere = h->fontMetrics().horizontalAdvance(texto) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
    if (h->orientation() == Qt::Horizontal && h->sectionSize(i) < quiere) h->resizeSection(i, quiere);
  }
}

// Column headers filled after the window shows are fitted as they change.
void VigilarEncabezados(QWidget* ventana) {
  for (QHeaderView* h : ventana->findChildren<QHeaderView*>()) {
    if (h->orientation() != Qt::Horizontal || EsMudo(h) || h->property("velmarEncabezado").toBool()) continue;
    h->setProperty("velmarEncabezado", true);
    AjustarEncabezado(h);
    QPointer<QHeaderView> p(h);
    auto ajustar = [p] {
      if (p) AjustarEncabezado(p);
    };
    QObject::connect(h, &QHeaderView::sectionCountChanged, h, ajustar);
    if (h->model()) QObject::connect(h->model(), &QAbstractItemModel::headerDataChanged, h, ajustar);
  }
}

class Vigia : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    // A window sizes itself in its own show handling (a message box fits its text there),
    // after this filter has centred it: it is centred again at the size it ends with.
    if (e->type() == QEvent::Resize && o->isWidgetType() && recienMostradas_.contains(static_cast<QWidget*>(o))) {
      auto* w = static_cast<QWidget*>(o);
      const QPointer<const QWidget> padre = recienMostradas_.value(w);
      if (padre && padre->isVisible()) CentrarSobre(w, padre);
      return false;
    }
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
        w->inherits("QMenu"))
      return false;
    const bool primera = !w->property("velmarAcomodada").toBool();
    if (primera) {
      w->setProperty("velmarAcomodada", true);
      Acomodar(w);
    }
    VigilarEncabezados(w);
    if (w->isMaximized() || w->isFullScreen()) return false;
    const QWidget* padre = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (!padre) {
      QWidget* activa = QApplication::activeWindow();
      if (activa && activa != w && activa->isVisible()) padre = activa;
    }
    if (padre && padre->isVisible()) {
      CentrarSobre(w, padre);
      const QSize tamano = w->size();
      recienMostradas_.insert(w, padre);
      QTimer::singleShot(0, this, [this, w, ventana = QPointer<QWidget>(w), padre = QPointer<const QWidget>(padre),
                                   tamano] {
        recienMostradas_.remove(w);
        if (ventana && padre && padre->isVisible() && ventana->size() != tamano) CentrarSobre(ventana, padre);
      });
    } else if (primera) {
      CentrarSobre(w, nullptr);
    }
    return false;
  }

 private:
  // Windows centred on their opener in this turn of the event loop, with that opener.
  QHash<QWidget*, QPointer<const QWidget>> recienMostradas_;
};

QPointer<Vigia> g_vigia;



// The grid's first column drawn by a second view over it; it shares the model and the
// selection, scrolls only up and down with the grid, and hands its clicks to the grid.
class ColumnaFija : public QObject {
 public:
  explicit ColumnaFija(QTableView* vista)
      : QObject(vista), vista_(vista), fija_(new QTableView(vista)), viewport_(vista->viewport()) {
    fija_->setObjectName(vista->objectName() + QStringLiteral("_ColumnaFija"));
    fija_->setModel(vista->model());
    fija_->setSelectionModel(vista->selectionModel());
    fija_->setFocusPolicy(Qt::NoFocus);
    fija_->verticalHeader()->hide();
    if (EsMudo(vista->horizontalHeader())) fija_->setHorizontalHeader(new EncabezadoMudo(Qt::Horizontal, fija_));
    fija_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fija_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fija_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fija_->setVerticalScrollMode(vista->verticalScrollMode());
    fija_->setFont(vista->font());
    fija_->setPalette(vista->palette());
    fija_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->viewport()->stackUnder(fija_);
    fija_->show();
    fija_->viewport()->installEventFilter(this);
    vista->installEventFilter(this);
    vista->viewport()->installEventFilter(this);
    connect(vista->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int tam) {
      if (i == 0) fija_->setColumnWidth(0, tam);
      Ubicar();
    });
    connect(vista->verticalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int) { Fila(i); });
    connect(vista->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { Ubicar(); });
    connect(vista->verticalScrollBar(), &QScrollBar::valueChanged, fija_->verticalScrollBar(), &QScrollBar::setValue);
    connect(fija_->verticalScrollBar(), &QScrollBar::valueChanged, vista->verticalScrollBar(), &QScrollBar::setValue);
    connect(fija_->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { Columnas(); });
    connect(fija_->verticalHeader(), &QHeaderView::sectionCountChanged, this, [this] { Filas(); });
    // The grid scrolls by pixels, so that a column can stop just right of the fixed one
    // instead of under it; after the grid has brought a new current cell into view, a
    // cell still under the fixed column is scrolled out from under it.
    vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual) { Descubrir(actual); });
    Columnas();
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!Viva()) return false;
    if (o == vista_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Ubicar();
    if (o == viewport_.data() && e->type() == QEvent::Paint) Sincronizar();
    if (o != fija_->viewport()) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPointF p = m->position() + QPointF(vista_->columnViewportPosition(0), 0);
        QMouseEvent copia(m->type(), p, vista_->viewport()->mapToGlobal(p), m->button(), m->buttons(),
                          m->modifiers());
        QCoreApplication::sendEvent(vista_->viewport(), &copia);
        if (m->type() == QEvent::MouseButtonPress) vista_->setFocus(Qt::MouseFocusReason);
        return true;
      }
      case QEvent::Wheel:
        QCoreApplication::sendEvent(vista_->viewport(), e);
        return true;
      default:
        return false;
    }
  }

 private:
  // A grid being destroyed loses its viewport and headers before its model signals the
  // last reset: nothing is left to follow then.
  // While the grid's own destructor runs, it is no longer a table view (its virtual
  // metaObject says so): nothing of it may be called then.
  bool Viva() const { return !viewport_.isNull() && qobject_cast<const QTableView*>(static_cast<const QObject*>(vista_)); }

  void Columnas() {
    if (!Viva()) return;
    for (int c = 0; c < fija_->model()->columnCount(); ++c) fija_->setColumnHidden(c, c != 0);
    Filas();
    Ubicar();
  }
  void Filas() {
    if (!Viva()) return;
    for (int r = 0; r < vista_->model()->rowCount(); ++r) Fila(r);
  }
  // A row the grid hides (its fixed first row) is hidden beside it too.
  void Fila(int r) {
    if (fija_->isRowHidden(r) != vista_->isRowHidden(r)) fija_->setRowHidden(r, vista_->isRowHidden(r));
    if (!vista_->isRowHidden(r)) fija_->setRowHeight(r, vista_->rowHeight(r));
  }
  // The row heights can change without a signal (fonts of cells): follow them as drawn.
  void Sincronizar() {
    fija_->horizontalHeader()->setFixedHeight(vista_->horizontalHeader()->isHidden() ? 0 : vista_->horizontalHeader()->height());
    if (fija_->horizontalHeader()->isHidden() != vista_->horizontalHeader()->isHidden())
      fija_->horizontalHeader()->setHidden(vista_->horizontalHeader()->isHidden());
    if (vista_->model()->columnCount() == 0) return;
    if (fija_->columnWidth(0) != vista_->columnWidth(0)) {
      fija_->setColumnWidth(0, vista_->columnWidth(0));
      Ubicar();
    }
  }
  void Descubrir(const QModelIndex& actual) {
    if (!Viva() || !actual.isValid() || actual.column() == 0 || !vista_->hasAutoScroll() || !vista_->isVisible())
      return;
    const int tapado = vista_->columnWidth(0) - vista_->columnViewportPosition(actual.column());
    if (tapado > 0 && !vista_->isColumnHidden(0))
      vista_->horizontalScrollBar()->setValue(vista_->horizontalScrollBar()->value() - tapado);
  }
  void Ubicar() {
    if (!Viva()) return;
    const bool hay = vista_->model()->columnCount() > 0;
    fija_->setVisible(hay);
    if (!hay) return;
    const int encabezado = vista_->horizontalHeader()->isHidden() ? 0 : vista_->horizontalHeader()->height();
    fija_->setGeometry(vista_->verticalHeader()->width() + vista_->frameWidth(), vista_->frameWidth(),
                       vista_->columnWidth(0), vista_->viewport()->height() + encabezado);
  }

  QTableView* vista_;
  QTableView* fija_;
  QPointer<QWidget> viewport_;
};

}  // namespace

QString Texto(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->buddy() ? SinAcceso(l->text()) : l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return SinAcceso(b->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return SinAcceso(g->title());
  return QString();
}

int AnchoNecesario(const QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap()) return 0;
    if (Qt::mightBeRichText(l->text())) return l->sizeHint().width();
    const int sangria = l->indent() > 0 ? l->indent() : 0;
    return AnchoLineas(fm, Texto(l)) + 2 * l->margin() + 2 * l->frameWidth() + sangria + 1;
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
    return Texto(w).isEmpty() ? 0 : w->sizeHint().width();
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const int margen = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                            b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    return AnchoLineas(fm, Texto(w)) + icono + margen;
  }
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    if (g->title().isEmpty()) return 0;
    return fm.horizontalAdvance(Texto(w)) + (g->isCheckable() ? 24 : 0) + 16;
  }
  if (auto* t = qobject_cast<const QToolBar*>(w))
    return t->orientation() == Qt::Horizontal ? t->sizeHint().width() : 0;
  return 0;
}

int AltoNecesario(const QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) return 0;
    return fm.height() * int(l->text().count(QLatin1Char('\n')) + 1) + 2 * l->frameWidth();
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
    return Texto(w).isEmpty() ? 0 : fm.height();
  if (auto* b = qobject_cast<const QPushButton*>(w))
    return b->text().isEmpty() ? 0 : fm.height() * int(b->text().count(QLatin1Char('\n')) + 1) + 4;
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) return fm.height() + 2;
  if (auto* t = qobject_cast<const QToolBar*>(w)) return t->orientation() == Qt::Horizontal ? t->sizeHint().height() : 0;
  return 0;
}

void Acomodar(QWidget* ventana) {
  if (!ventana) return;
  Crecer(ventana, AcomodarContenedor(ventana));
  BotonesDeImagen::PrepararEn(ventana);
}

void CentrarSobre(QWidget* ventana, const QWidget* sobre) {
  QRect marco = ventana->frameGeometry();
  QScreen* pantalla = sobre ? sobre->screen() : ventana->screen();
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  marco.moveCenter(sobre ? sobre->frameGeometry().center() : pantalla->availableGeometry().center());
  if (pantalla) {
    const QRect area = pantalla->availableGeometry();
    marco.moveLeft(std::max(area.left(), std::min(marco.left(), area.right() + 1 - marco.width())));
    marco.moveTop(std::max(area.top(), std::min(marco.top(), area.bottom() + 1 - marco.height())));
  }
  ventana->move(marco.topLeft());
}

void Instalar() {
  if (g_vigia) return;
  g_vigia = new Vigia(qApp);
  qApp->installEventFilter(g_vigia);
}

bool InstalarTraduccionesQt() {
  static QTranslator* traductor = nullptr;
  if (traductor) return true;
  auto* t = new QTranslator(qApp);
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!t->load(QStringLiteral("qtbase_es"), carpeta) && !t->load(QStringLiteral("qt_es"), carpeta)) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  traductor = t;
  return true;
}

void EncabezadoSinTexto(QTableView* vista) {
  auto* h = new EncabezadoMudo(Qt::Horizontal, vista);
  h->setSectionsClickable(vista->horizontalHeader()->sectionsClickable());
  vista->setHorizontalHeader(h);
  h->setFixedHeight(h->fontMetrics().height() / 2 + 4);
}

void FijarPrimeraColumna(QTableView* vista) {
  if (!vista || vista->findChild<QTableView*>(vista->objectName() + QStringLiteral("_ColumnaFija"))) return;
  new ColumnaFija(vista);
}

}  // namespace AjusteTexto
