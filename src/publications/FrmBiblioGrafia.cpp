#include "publications/FrmBiblioGrafia.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Mensajes.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVector>

#include <algorithm>

namespace {
constexpr double kTwip = 15.0;
int Px(double twips) { return static_cast<int>(twips / kTwip + 0.5); }

// One reference: four fixed-length fields of 200 characters.
struct Referencia {
  QString autor, libro, capitulo, area;
};

QString Fijo(const QString& s) { return s.leftJustified(200, QLatin1Char(' '), true); }

// A row as tall as the longest of its texts wrapped in its column: the view alone
// measures a wrapped text without the column's width, one line high.
class DelegadoEnvolvente : public QStyledItemDelegate {
 public:
  explicit DelegadoEnvolvente(QTreeWidget* lista) : QStyledItemDelegate(lista), lista_(lista) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    o.rect = QRect(0, 0, lista_->columnWidth(index.column()), 1 << 20);
    o.features |= QStyleOptionViewItem::WrapText;
    return QStyledItemDelegate::sizeHint(o, index);
  }

 private:
  QTreeWidget* lista_;
};

// The columns' widths, in twips.
constexpr double kAnchos[4] = {3014.929, 6150.047, 3825.071, 5100.095};

const char* const kTextos[20][4] = {
    {"Autor Primero y Autor Segundo", "Contraloría Práctica - Editorial Primera", "Nº 6-El Sistema de Contabilidad",
     "Conceptos Generales sobre Sistemas Contables"},
    {"Autor Tercero y Autor Cuarto", "Administración de los Sistemas de Información",
     "Nº 3-Sistemas Estratégicos de Información", "Velmar - Procesos O.L.R.T. - Proceso CD-ISO 9660."},
    {"Autor Quinto", "Contabilidad de Eficiencia para Planeamiento y Control - Editorial Segunda",
     "Capítulo I y II  Pág. 465 a 475", "Conceptos Generales sobre Sistemas Contables"},
    {"Autor Quinto", "Contabilidad de Eficiencia para Planeamiento y Control - Editorial Segunda",
     "Nº IV- Contab. por Area de Responsabilidad.", "Archivo - Plan Gral. de Ctas. Estructura de Codificación"},
    {"Autor Sexto", "Sistemas Administrativos y Control Interno - Editorial Tercera", "Cap. XI y XVII", "General"},
    {"Redactor del Diccionario", "Diccionario de Computación - Editorial Cuarta", "General", "General"},
    {"F.P.C.E. - C.E.C.yT.", "Compendio de Resoluciones Técnicas", "Resoluciones  Nº: 8-9-",
     "Archivo - Plan Gral .de Ctas. Estructura de Codificación"},
    {"Autor Séptimo", "El Proceso Contable - Editorial Quinta", "Nº 1- Plan de Ctas.",
     "Archivo - Plan Gral. de Ctas. Estructura de Codificación"},
    {"Autor Octavo", "Organización de Sistemas Contables - Editorial Sexta", "Capítulo III",
     "Registraciones Directas al Diario Gral. ; Sub-Diarios e Interface"},
    {"Código de Comercio", "Código de Comercio", "Arts. 33 a 67",
     "Registraciones Directas al Diario Gral. ; Sub-Diarios e Interface"},
    {"Autor Noveno", "Contabilidad de Costos - Editorial Séptima", "Pág. 121 a 123; 467; 571 a 581", "Centro de Costos"},
    {"Autor Décimo y otros", "Contabilidad de Costos - Editorial Octava", "Pág. 672 a 683", "Centro de Costos"},
    {"Autor Primero y Autor Segundo", "Controloría Práctica - Editorial Primera", "Cap. XVIII y XIX",
     "Reportes e Informes para Gerencia"},
    {"Autor Undécimo", "Contabilidad e Inflacion - Editorial Novena", "Cap. I a X", "Ajuste por Inflacion"},
    {"Autor Duodécimo", "Aplicación Profesional - Boletin N° 17", "Pág. 49 a 59", "Velmar Proyectado"},
    {"Autor Decimotercero y Autor Decimocuarto", "Flujo de Fondos y Estados Contables  Proyectados - Editorial Décima",
     "Cap. IV y XIV", "Velmar Proyectado"},
    {"C.P.C.E.", "Informes y Certificaciones /Informe N° 26", "Pág. 189", "Velmar Proyectado"},
    {"C.P.C.E.", "Informes y Certificaciones / Informe N° 26", "Pág. 58 a 60; 184", "Estados Contables: Publicación"},
    {"Autor Decimoquinto y otros", "Contabilidad Presente y Futuro", "Capítulo IX", "Administración de Bienes de Uso."},
    {"Sociedades Comerciales", "Ley 19.550", "Art. 61 a 73", "Estados Contables: Publicación"},
};
}  // namespace

FrmBiblioGrafia::FrmBiblioGrafia(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmBiblioGrafia"));
  setWindowFlags(Qt::Window);
  setWindowTitle(QStringLiteral("Bibliografía de Consulta"));
  resize(Px(8280), Px(5565));
  lista_ = new QTreeWidget(this);
  lista_->setObjectName(QStringLiteral("ListView1"));
  lista_->setGeometry(0, 0, Px(8295), Px(4815));
  lista_->setRootIsDecorated(false);
  lista_->header()->setSectionsClickable(true);
  lista_->header()->setSortIndicatorShown(false);
  // An author or a title longer than its column goes on in the lines below, whole:
  // the columns keep their widths and the four stay in view.
  lista_->setWordWrap(true);
  lista_->setTextElideMode(Qt::ElideNone);
  lista_->setUniformRowHeights(false);
  lista_->setItemDelegate(new DelegadoEnvolvente(lista_));
  lista_->header()->setStretchLastSection(false);
  // A column made narrower or wider wraps its texts again.
  connect(lista_->header(), &QHeaderView::sectionResized, this, [this] { lista_->doItemsLayout(); });
  // A header click sorts by that column, always ascending, as text; Ctrl and the
  // column's number do the same from the keyboard, as the header's tips say.
  connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int columna) { Ordenar(columna); });
  for (int c = 0; c < 4; ++c) {
    auto* orden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + c)), this);
    orden->setContext(Qt::WindowShortcut);
    connect(orden, &QShortcut::activated, this, [this, c] { Ordenar(c); });
  }
  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setObjectName(QStringLiteral("CmdAceptar"));
  aceptar_->setGeometry(Px(2880), Px(5040), Px(2895), Px(375));
  connect(aceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  KTStuffContable::PrepararFormulario(this);
  // The designed size holds neither the four columns nor their four titles: the window
  // opens as wide as its columns want, as far as the screen allows.
  int quiere = Px(120) + 2 * lista_->frameWidth() + lista_->verticalScrollBar()->sizeHint().width();
  for (double ancho : kAnchos) quiere += Px(ancho);
  if (const QScreen* pantalla = screen()) quiere = std::min(quiere, pantalla->availableGeometry().width());
  if (quiere > width()) resize(quiere, height());
  Utilidades::CentrarFormulario(this, false);
  Cargar_Bibliografia();
  TeclasPantalla::Instalar(this, [this] { aceptar_->click(); });
  // Enter on a reference (or a double click) reads it whole, its four parts named.
  lista_->viewport()->installEventFilter(this);
  connect(lista_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* fila) { MostrarReferencia(fila); });
}

void FrmBiblioGrafia::MostrarReferencia(const QTreeWidgetItem* fila) {
  if (!fila) return;
  QStringList partes;
  for (int c = 0; c < 4; ++c)
    partes << QStringLiteral("%1 %2").arg(lista_->headerItem()->text(c).trimmed() + QLatin1Char(':'), fila->text(c));
  MsgBox(partes.join(QLatin1Char('\n')), vb::Information + vb::OKOnly, windowTitle());
}

void FrmBiblioGrafia::AjustarColumnas() {
  // Columns set here may show or hide the list's bars, which changes its room again:
  // the room is measured anew until it holds still.
  if (ajustando_) return;
  ajustando_ = true;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    const int lugar = lista_->viewport()->width();
    RepartirColumnas(lugar);
    if (lista_->viewport()->width() == lugar) break;
  }
  ajustando_ = false;
}

void FrmBiblioGrafia::RepartirColumnas(int lugar) {
  // The four columns stay within the list, so that no text goes on past its right edge:
  // each keeps at least its title, and the rest of the room is shared as their widths
  // share it; a list wide enough shows them at their own widths.
  int total = 0, minimos = 0;
  int minimo[4];
  for (int c = 0; c < 4; ++c) {
    total += Px(kAnchos[c]);
    const QHeaderView* h = lista_->header();
    minimo[c] = h->fontMetrics().horizontalAdvance(lista_->headerItem()->text(c)) +
                4 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    minimos += minimo[c];
  }
  const int resto = std::max(0, lugar - minimos);
  for (int c = 0; c < 4; ++c) {
    const int propio = Px(kAnchos[c]);
    lista_->setColumnWidth(c, lugar >= total ? propio : std::max(minimo[c] + resto * propio / total, std::min(minimo[c], propio)));
  }
}

void FrmBiblioGrafia::Cargar_Bibliografia() {
  lista_->clear();
  lista_->setHeaderLabels({QStringLiteral("Autor"), QStringLiteral("Nombre del libro - Editorial"),
                           QStringLiteral("Capítulo de Lectura"), QStringLiteral("Ref.:  .I.G.C.")});
  for (int c = 0; c < 4; ++c) {
    lista_->setColumnWidth(c, Px(kAnchos[c]));
    lista_->headerItem()->setToolTip(
        c, QStringLiteral("Ordenar por %1 (Ctrl+%2)").arg(lista_->headerItem()->text(c).trimmed()).arg(c + 1));
  }
  QVector<Referencia> refs(1);
  for (int i = 0; i < 20; ++i) {
    if (i > 0) refs.resize(refs.size() + 1);
    Referencia& r = refs.last();
    r.autor = Fijo(QString::fromUtf8(kTextos[i][0]));
    r.libro = Fijo(QString::fromUtf8(kTextos[i][1]));
    r.capitulo = Fijo(QString::fromUtf8(kTextos[i][2]));
    r.area = Fijo(QString::fromUtf8(kTextos[i][3]));
  }
  const QIcon icono = style()->standardIcon(QStyle::SP_FileIcon);
  for (const Referencia& r : refs) {
    auto* fila = new QTreeWidgetItem(lista_, {r.autor.trimmed(), r.libro.trimmed(), r.capitulo.trimmed(), r.area.trimmed()});
    fila->setIcon(0, icono);
  }
}

void FrmBiblioGrafia::Ordenar(int columna) {
  lista_->setSortingEnabled(false);
  lista_->sortItems(columna, Qt::AscendingOrder);
}

void FrmBiblioGrafia::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int ancho = width() - Px(120);
  const int alto = height() - Px(1000);
  if (ancho < 0 || alto < 0) return;
  lista_->resize(ancho, alto);
  aceptar_->move(width() / 2 - aceptar_->width() / 2, alto + Px(120));
}

bool FrmBiblioGrafia::eventFilter(QObject* objeto, QEvent* evento) {
  // The room the columns share is the list's inside, known once the list has laid
  // itself out (its bars shown or not).
  if (objeto == lista_->viewport() && evento->type() == QEvent::Resize) AjustarColumnas();
  return QWidget::eventFilter(objeto, evento);
}

void FrmBiblioGrafia::CmdAceptar_Click() { close(); }

void FrmBiblioGrafia::closeEvent(QCloseEvent* event) {
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}
