// Test kind: screen
// Every screen "@Menu" can name and every dialog the program opens, on the demo
// company: no caption narrower than its text, no command hidden or outside its window.
#include "support/AppFixture.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "app/pantallas/frmAcceso.h"
#include "catalogo/Catalogo.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Rechazo.h"

#include <QAbstractButton>
#include <QApplication>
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
#include <QTreeView>

namespace {

// What the user cannot read or reach in a shown window, one line per fault.
QStringList Faltas(const QString& pantalla, QWidget* ventana) {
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

class Pantallas : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    CopiarDemo();
    AjusteTexto::Instalar();
    Catalogo::InstalarDialogos();
    Catalogo::RegistrarPantallas();
  }
};

// The program's default size and the desktop's larger font setting.
class PantallasConLetra : public Pantallas, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Pantallas::SetUp();
    original_ = QApplication::font();
    QFont letra = original_;
    letra.setPointSizeF(original_.pointSizeF() + GetParam());
    QApplication::setFont(letra);
  }
  void TearDown() override {
    QApplication::setFont(original_);
    Pantallas::TearDown();
  }
  QFont original_;
};

INSTANTIATE_TEST_SUITE_P(Tamanos, PantallasConLetra, ::testing::Values(0, 3));

TEST_P(PantallasConLetra, NingunaPantallaNiDialogoCortaSusTextosNiEscondeSusComandos) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    faltas << Faltas(nombre, ventana);
  });
  for (const QString& nombre : PantallaPrincipal::Nombres()) EXPECT_TRUE(vistas.contains(nombre)) << nombre.toStdString();
  for (const Catalogo::Dialogo& d : Catalogo::Dialogos()) EXPECT_TRUE(vistas.contains(d.nombre)) << d.nombre.toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

TEST_F(Pantallas, CadaCajaDelDialogoDeConexionTieneSuRotulo) {
  frmAcceso d;
  d.show();
  const QList<QWidget*> cajas = {d.TxtUserId, d.TxtUserPassword, d.TxtDbName, d.TxtServidor, d.CboPlataformaDB, d.TxtPuerto};
  for (QWidget* caja : cajas) {
    QLabel* rotulo = nullptr;
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->buddy() == caja) rotulo = l;
    ASSERT_NE(rotulo, nullptr) << caja->objectName().toStdString();
    EXPECT_TRUE(rotulo->isVisible());
    EXPECT_FALSE(rotulo->text().isEmpty());
  }
}

// Where a window can grow, its grids and lists grow with it: the largest in both
// directions, the others (a frozen column, a side list) in one at least.
TEST_F(Pantallas, LasGrillasYListasCrecenConSuVentana) {
  QStringList crecen, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (ventana->minimumSize() == ventana->maximumSize()) return;
    QList<QAbstractItemView*> vistas;
    for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>())
      if (v->isVisibleTo(ventana) && v->window() == ventana && !qobject_cast<QHeaderView*>(v)) vistas << v;
    if (vistas.isEmpty()) return;
    const QSize original = ventana->size(), paso(100, 75);
    auto agrandar = [&](int veces) {
      ventana->resize((original + veces * paso).boundedTo(ventana->maximumSize()));
      QApplication::processEvents();
    };
    agrandar(1);
    QList<QSize> antes;
    int principal = 0;
    for (int i = 0; i < vistas.size(); ++i) {
      antes << vistas[i]->size();
      if (antes[i].width() * antes[i].height() > antes[principal].width() * antes[principal].height()) principal = i;
    }
    agrandar(2);
    crecen << nombre;
    for (int i = 0; i < vistas.size(); ++i) {
      const QSize ahora = vistas[i]->size();
      const bool ancho = ahora.width() > antes[i].width(), alto = ahora.height() > antes[i].height();
      if (i == principal ? !(ancho && alto) : !(ancho || alto))
        faltas << QStringLiteral("%1/%2 stays %3x%4").arg(nombre, vistas[i]->objectName()).arg(ahora.width()).arg(ahora.height());
    }
    ventana->resize(original);
  });
  for (const char* nombre : {"frm_VelmarP", "FrmTransmisiones", "FrmBiblioGrafia", "frmAnulPlanilla"})
    EXPECT_TRUE(crecen.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

}  // namespace
