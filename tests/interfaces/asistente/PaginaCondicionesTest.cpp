// Test kind: screen
// The import-mask wizard's page 5: the field-name lists of the conditions grid, and the
// "Campo Origen" lists left by Tab.
#include "AsistenteFixture.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using PaginaCondicionesTest = AsistenteFixture;

TEST_F(PaginaCondicionesTest, LasListasDeCamposDeLasCondiciones) {
  Estructura({{"FECHA"}, {"TIPO"}, {""}, {"IMPORTE"}});
  Caja("txtFields", 4)->setText("fecha");
  Caja("txtFields", 9)->setText("IMPORTE");
  f->SSTab1->setCurrentIndex(4);
  auto recortar = [](QStringList l) {
    for (QString& s : l) s = s.trimmed();
    return l;
  };
  EXPECT_EQ(recortar(f->PagCondiciones->CamposValor), QStringList({"TIPO", ""}));
  EXPECT_EQ(recortar(f->PagCondiciones->CamposOrigen), QStringList({"FECHA", "TIPO", "IMPORTE", ""}));
  Estructura({});
  f->PagEstructura->Estructura.Buffer.Reiniciar();
  f->PagCondiciones->ArmarCamposCondicion();
  EXPECT_EQ(f->PagCondiciones->CamposValor, QStringList({QString()}));
  EXPECT_EQ(f->PagCondiciones->CamposOrigen, QStringList({QString()}));
}

// Both "Campo Origen" lists of a row being filled keep what they show when Tab or
// Shift+Tab leaves them, in the box and in the row, whichever way the arrows went.
TEST_F(PaginaCondicionesTest, TabDejaLaEleccionDeCadaCampoOrigen) {
  Filas(f->PagEstructura->Estructura, {{"FECHA"}, {"CTA"}, {"IMPORTE"}});
  f->SSTab1->setCurrentIndex(4);
  QApplication::processEvents();
  struct Paso {
    int caja;
    QList<Qt::Key> flechas;
    bool atras;
    const char* queda;
    const char* foco;  // the box the focus stands on or serves afterwards
  };
  const Paso pasos[] = {
      {0, {Qt::Key_Down, Qt::Key_Down}, false, "IMPORTE", "brwtxtCond_1"},
      {3, {Qt::Key_Down}, true, "CTA", "brwtxtCond_2"},
      {3, {Qt::Key_Up}, false, "FECHA", "brwtxtCond_4"},  // back to the first item: still a choice
      {0, {Qt::Key_Up}, false, "CTA", "brwtxtCond_1"},    // a kept choice moved again
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.caja);
    Caja("brwtxtCond", p.caja)->setFocus();
    QApplication::processEvents();
    QComboBox* lista = f->PagCondiciones->CmbCampos;
    ASSERT_EQ(QApplication::focusWidget(), lista);
    for (Qt::Key k : p.flechas) QTest::keyClick(lista, k);
    QTest::keyClick(lista, p.atras ? Qt::Key_Backtab : Qt::Key_Tab, p.atras ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(Caja("brwtxtCond", p.caja)->text(), QString::fromLatin1(p.queda));
    EXPECT_EQ(f->PagCondiciones->Condiciones.Buffer.Texto(1, p.caja), QString::fromLatin1(p.queda));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    const QString donde = qobject_cast<QComboBox*>(foco)
                              ? QStringLiteral("brwtxtCond_%1").arg(Controles::Tag(foco))
                              : foco->objectName();
    EXPECT_EQ(donde, QString::fromLatin1(p.foco));
  }
}

}  // namespace
