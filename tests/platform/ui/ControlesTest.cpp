// Test kind: screen
// The form and keyboard helpers on a small form of real widgets.
#include "platform/ui/Controles.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with the array txtFields(0..3) bound to columns, a button between them,
// and a second array brwtxt(0..1).
struct Formulario : ::testing::Test {
  Formulario() {
    auto* layout = new QVBoxLayout(&pantalla);
    txtFields = Controles::CrearArreglo(&pantalla, QStringLiteral("txtFields"), 4);
    const char* campos[] = {"CODIGO", "DESCRIPCION", "CUENTA-DESDE", "CUENTA-HASTA"};
    for (int i = 0; i < 4; ++i) {
      Controles::SetDataField(txtFields[i], QLatin1String(campos[i]));
      txtFields[i]->setText(QStringLiteral("valor %1").arg(i));
      layout->addWidget(txtFields[i]);
    }
    brwtxt = Controles::CrearArreglo(&pantalla, QStringLiteral("brwtxt"), 2);
    for (QLineEdit* b : brwtxt) {
      b->setText(QStringLiteral("grilla"));
      layout->addWidget(b);
    }
  }
  QWidget pantalla;
  Controles::ControlArray txtFields;
  Controles::ControlArray brwtxt;
};

TEST_F(Formulario, ConvencionDeArreglos) {
  EXPECT_EQ(txtFields[2]->objectName(), QStringLiteral("txtFields_2"));
  EXPECT_EQ(pantalla.findChild<QLineEdit*>(QStringLiteral("txtFields_3")), txtFields[3]);
  EXPECT_EQ(Controles::Arreglo(&pantalla, QStringLiteral("TXTFIELDS")), txtFields);
  EXPECT_EQ(Controles::IndiceDe(txtFields[3]), 3);
  EXPECT_EQ(Controles::NombreArreglo(brwtxt[1]), QStringLiteral("brwtxt"));
  EXPECT_EQ(Controles::IndiceDe(&pantalla), -1);
  // A hole in an array stays a hole.
  auto* suelta = new QLineEdit(&pantalla);
  Controles::AgregarAlArreglo(suelta, QStringLiteral("EquivTxt"), 2);
  const auto equiv = Controles::Arreglo(&pantalla, QStringLiteral("equivtxt"));
  ASSERT_EQ(equiv.size(), 3);
  EXPECT_EQ(equiv[0], nullptr);
  EXPECT_EQ(equiv[2], suelta);
}

TEST_F(Formulario, IndiceCampoIgnoraMayusculasYBlancos) {
  EXPECT_EQ(Controles::IndiceCampo(QStringLiteral("cuenta-desde"), txtFields), 2);
  EXPECT_EQ(Controles::IndiceCampo(txtFields, QStringLiteral(" Cuenta-Hasta ")), 3);
  EXPECT_EQ(Controles::IndiceCampo(QStringLiteral("CODIGO"), txtFields), 0);
  EXPECT_EQ(Controles::IndiceCampo(QStringLiteral("NO_ESTA"), txtFields), -1);
}

TEST_F(Formulario, LimpiarCamposDesdeUnIndiceYSoloElArregloNombrado) {
  Controles::LimpiarCampos(&pantalla, 1);
  EXPECT_EQ(txtFields[0]->text(), QStringLiteral("valor 0"));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(txtFields[i]->text().isEmpty()) << i;
  EXPECT_EQ(brwtxt[0]->text(), QStringLiteral("grilla"));
  Controles::LimpiarCampos(&pantalla, 0, QStringLiteral("BrwTxt"));
  EXPECT_TRUE(brwtxt[0]->text().isEmpty());
  EXPECT_TRUE(brwtxt[1]->text().isEmpty());
  Controles::LimpiarCampos(&pantalla);
  EXPECT_TRUE(txtFields[0]->text().isEmpty());
}

TEST(Controles, EsTeclaConfirmar) {
  EXPECT_TRUE(Controles::EsTeclaConfirmar(Qt::Key_Return));
  EXPECT_TRUE(Controles::EsTeclaConfirmar(Qt::Key_Enter));
  EXPECT_TRUE(Controles::EsTeclaConfirmar(13));
  EXPECT_FALSE(Controles::EsTeclaConfirmar(Qt::Key_Tab));
  EXPECT_FALSE(Controles::EsTeclaConfirmar(Qt::Key_Escape));
  EXPECT_FALSE(Controles::EsTeclaConfirmar(Qt::Key_A));
}

TEST_F(Formulario, SiguienteCampoSigueElOrdenDeTabulacion) {
  // A button between box 0 and box 1 that takes no focus by tab is skipped, and so is
  // a disabled box.
  auto* boton = new QPushButton(QStringLiteral("..."), &pantalla);
  boton->setFocusPolicy(Qt::ClickFocus);
  QWidget::setTabOrder(txtFields[0], boton);
  QWidget::setTabOrder(boton, txtFields[1]);
  txtFields[2]->setEnabled(false);
  pantalla.show();
  QApplication::setActiveWindow(&pantalla);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
  txtFields[0]->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), txtFields[0]);

  EXPECT_TRUE(Controles::SiguienteCampo(Qt::Key_Return));
  EXPECT_EQ(QApplication::focusWidget(), txtFields[1]);
  EXPECT_TRUE(Controles::SiguienteCampo(Qt::Key_Down));
  EXPECT_EQ(QApplication::focusWidget(), txtFields[3]);
  EXPECT_TRUE(Controles::SiguienteCampo(Qt::Key_Up));
  EXPECT_EQ(QApplication::focusWidget(), txtFields[1]);
  EXPECT_FALSE(Controles::SiguienteCampo(Qt::Key_A));
  EXPECT_EQ(QApplication::focusWidget(), txtFields[1]);
}

// The widget Tab goes to from w: the focus ring skips widgets that take no focus
// (the window itself, where the ring wraps).
QWidget* SiguienteConTab(QWidget* w) {
  QWidget* x = w->nextInFocusChain();
  while (x != w && !(x->focusPolicy() & Qt::TabFocus)) x = x->nextInFocusChain();
  return x;
}

TEST_F(Formulario, OrdenTabulacionNumeraDesdeElContador) {
  // The grid boxes, made last, are numbered first.
  Controles::OrdenTabulacion(brwtxt);
  int contador = 10;
  Controles::OrdenTabulacion(txtFields, contador);
  EXPECT_EQ(contador, 10);
  EXPECT_EQ(txtFields[2]->property("TabIndex").toInt(), 12);
  const QList<QWidget*> orden = {brwtxt[0], brwtxt[1], txtFields[0], txtFields[1], txtFields[2], txtFields[3]};
  for (int i = 0; i < orden.size(); ++i) {
    EXPECT_EQ(SiguienteConTab(orden[i]), orden[(i + 1) % orden.size()]) << i;
  }
  // Renumbering puts a box elsewhere: box 3 now comes first.
  int cero = 0;
  Controles::OrdenTabulacion({txtFields[3]}, cero);
  EXPECT_EQ(SiguienteConTab(txtFields[3]), brwtxt[0]);
  EXPECT_EQ(SiguienteConTab(txtFields[2]), txtFields[3]);  // the ring wraps
}

TEST_F(Formulario, MarcarFocoSeleccionaTodo) {
  txtFields[1]->setText(QStringLiteral("Caja y Bancos"));
  txtFields[1]->deselect();
  Controles::MarcarFoco(txtFields[1], QString());
  EXPECT_EQ(txtFields[1]->selectedText(), QStringLiteral("Caja y Bancos"));
}

// Entry rules by the box's Formato; `previo` is the box's text with the cursor at
// its end, or with "|" marking the cursor.
TEST(Controles, FiltrarTeclaAplicaElFormatoDeLaCaja) {
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  struct Caso {
    const char* formato;
    const char* previo;
    QChar tecla;
    QChar esperado;
  } casos[] = {
      {"", "", QLatin1Char('x'), QLatin1Char('x')},
      {"NUMERICO", "", QLatin1Char('7'), QLatin1Char('7')},
      {"NUMERICO", "", QLatin1Char('a'), QChar(0)},
      {"NUMERICO", "", QLatin1Char('-'), QChar(0)},
      {"numerico", "", QLatin1Char('.'), QChar(0)},
      {"NUMERICO", "12", QChar(8), QChar(8)},          // backspace passes
      {"NUMERICO", "12", QChar(13), QChar(13)},        // Enter passes
      {"ENTERO", "", QLatin1Char('-'), QLatin1Char('-')},
      {"ENTERO", "5", QLatin1Char('-'), QChar(0)},     // minus only in front
      {"ENTERO", "|5", QLatin1Char('-'), QLatin1Char('-')},
      {"ENTERO", "-5", QLatin1Char('6'), QLatin1Char('6')},
      {"ENTERO", "", QLatin1Char(','), QChar(0)},
      {"DECIMAL", "12", QLatin1Char('.'), QLatin1Char(',')},  // the system separator
      {"DECIMAL", "12", QLatin1Char(','), QLatin1Char(',')},
      {"DECIMAL", "12,5", QLatin1Char(','), QChar(0)},       // one separator only
      {"DECIMAL", "12,5", QLatin1Char('.'), QChar(0)},
      {"DECIMAL", "", QLatin1Char('-'), QLatin1Char('-')},
      {"DECIMAL", "", QLatin1Char('x'), QChar(0)},
      {"FECHA", "01", QLatin1Char('/'), QLatin1Char('/')},
      {"FECHA", "01", QLatin1Char('-'), QChar(0)},
      {"MAYUSCULAS", "", QChar(0x00F1), QChar(0x00D1)},      // ñ -> Ñ
      {"MAYUSCULAS", "", QLatin1Char('1'), QLatin1Char('1')},
  };
  for (const Caso& c : casos) {
    QLineEdit caja;
    Controles::SetFormato(&caja, QLatin1String(c.formato));
    QString previo = QLatin1String(c.previo);
    const int cursor = previo.indexOf(QLatin1Char('|'));
    previo.remove(QLatin1Char('|'));
    caja.setText(previo);
    if (cursor >= 0) caja.setCursorPosition(cursor);
    QChar tecla = c.tecla;
    Controles::FiltrarTecla(&caja, tecla);
    EXPECT_EQ(tecla, c.esperado) << c.formato << " '" << c.previo << "' " << int(c.tecla.unicode());
    int codigo = c.tecla.unicode();
    Controles::FiltrarTecla(&caja, codigo);
    EXPECT_EQ(codigo, c.esperado.unicode()) << c.formato;
  }
  // A selected text is replaced by the typing: its separator does not count.
  QLineEdit caja;
  Controles::SetFormato(&caja, QStringLiteral("DECIMAL"));
  caja.setText(QStringLiteral("1,5"));
  caja.selectAll();
  QChar coma = QLatin1Char(',');
  Controles::FiltrarTecla(&caja, coma);
  EXPECT_EQ(coma, QLatin1Char(','));
  EXPECT_EQ(Controles::SeparadorDecimal(), QStringLiteral(","));
  vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  EXPECT_EQ(Controles::SeparadorDecimal(), QStringLiteral("."));
}

}  // namespace
