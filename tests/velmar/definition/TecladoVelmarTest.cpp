// Test kind: screen
// The definition editor by keys alone: the tree's six buttons by their keys, the
// toolbar's keys from every control.
#include "velmar/definition/FrmVelmarFixture.h"

#include "support/TeclasEnCadaControl.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>

namespace {

class TecladoVelmar : public FrmVelmarFixture {};

// The bar over the accounts takes no focus: each of its buttons answers Ctrl and its
// number from any control, as its tip says.
TEST_F(TecladoVelmar, LosBotonesDelArbolSeAlcanzanConSuTecla) {
  Escribir(0, "FF2025");
  const QList<QAction*> acciones = frm_->Toolbar1->actions();
  ASSERT_EQ(acciones.size(), 6);
  QList<int> pulsados;
  for (int i = 0; i < 6; ++i) {
    QObject::disconnect(acciones[i], &QAction::triggered, frm_.get(), nullptr);
    QObject::connect(acciones[i], &QAction::triggered, [&pulsados, i] { pulsados << i + 1; });
    const QKeySequence tecla(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
    EXPECT_EQ(acciones[i]->toolTip(), QStringLiteral("%1 (%2)").arg(acciones[i]->text(),
                                                                    tecla.toString(QKeySequence::NativeText)));
  }
  frm_->lstCuentas->setFocus();
  for (int i = 0; i < 6; ++i) QTest::keyClick(frm_->lstCuentas, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
  EXPECT_EQ(pulsados, (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(TecladoVelmar, LasTeclasDeLaBarraLleganDesdeCadaControl) {
  Escribir(0, "FF2025");
  EXPECT_EQ(ControlesSinTecla(frm_.get(), frm_->UtilTav1, QStringLiteral("REPORTE")), QStringList());
}

}  // namespace
