// Test kind: screen
// Where a screen's own rules say where the caret goes in a box, it goes there and the
// box's text is not selected; everywhere else a box reached by Tab has its whole text
// selected. The screens whose rules place the caret, and what each does there:
//   frm_Velmar            a period box, after the slash it writes: caret after the text
//   frm_VelmarP           the end-month box, the same
//   frmTA_TITCOPIADORES   GRABAR, saved or refused: the code box, caret after the code
//                         (and CANCELAR: the code selected)
//   frmTA_RANGOS_DATOS_ADIC  a saved range: the name box, caret after its text
//                         (tests/chartside/RangosDatosAdicTest.cpp)
//   frm_VelmarP, FrmCalculo_Bienes, FrmTa_Bienes  a grid's cell editor opened by a key:
//                         the caret after the key typed or at the end of the cell's text
//                         (their grids' tests: GrillaProyeccionTest, FrmCalculo_BienesTest,
//                         FrmTa_BienesTest)
#include "CatalogoFixture.h"
#include "catalogo/Catalogo.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"
#include "platform/ui/TeclasPantalla.h"

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class CursorPantallas : public CatalogoFixture {};

QLineEdit* Caja(QWidget* ventana, const QString& nombre) { return ventana->findChild<QLineEdit*>(nombre); }

// Where the caret rests in the box that holds the focus, or what is wrong.
QString Cursor(QWidget* ventana, int posicion) {
  auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!caja || caja->window() != ventana) return QStringLiteral("el foco no está en una caja");
  if (caja->hasSelectedText()) return QStringLiteral("%1: \"%2\" seleccionado").arg(caja->objectName(), caja->selectedText());
  if (caja->cursorPosition() != posicion)
    return QStringLiteral("%1: cursor en %2, no en %3").arg(caja->objectName()).arg(caja->cursorPosition()).arg(posicion);
  return {};
}

// The window steps behind another one (a message box) and comes back.
void VolverALaVentana(QWidget* ventana) {
  QWidget otra;
  otra.show();
  QApplication::setActiveWindow(&otra);
  QApplication::processEvents();
  QApplication::setActiveWindow(ventana);
  QApplication::processEvents();
}

// The boxes of the window that, reached by Tab holding text, neither have it all
// selected nor the caret where `lugares` says the screen's rules put it (box name to
// caret position, the text unselected). An empty box is given a text first.
QStringList CajasSinSeleccion(QWidget* ventana, const QMap<QString, int>& lugares = {}) {
  QStringList faltas;
  for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
    auto* combo = qobject_cast<QComboBox*>(caja->parentWidget());
    QWidget* control = combo ? static_cast<QWidget*>(combo) : caja;
    // A box without a frame of its own, outside a drop-down list, is a grid's cell editor.
    if (caja->window() != ventana || !caja->isVisible() || !caja->isEnabled() || caja->isReadOnly() ||
        (!caja->hasFrame() && !combo) || !(control->focusPolicy() & Qt::TabFocus))
      continue;
    const QString antes = caja->text();
    if (antes.isEmpty()) caja->setText(QStringLiteral("1"));
    ventana->setFocus(Qt::OtherFocusReason);
    control->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() == caja || QApplication::focusWidget() == control) {
      const QString texto = caja->text();
      if (lugares.contains(caja->objectName())) {
        if (caja->hasSelectedText() || caja->cursorPosition() != lugares[caja->objectName()])
          faltas << QStringLiteral("%1: cursor en %2, no en %3").arg(caja->objectName()).arg(caja->cursorPosition()).arg(lugares[caja->objectName()]);
      } else if (caja->selectedText() != texto) {
        faltas << QStringLiteral("%1: \"%2\" seleccionado de \"%3\", cursor en %4")
                      .arg(caja->objectName(), caja->selectedText(), texto)
                      .arg(caja->cursorPosition());
      }
    }
    ventana->setFocus(Qt::OtherFocusReason);
    if (antes.isEmpty() && caja->text() == QLatin1String("1")) caja->clear();
  }
  return faltas;
}

// Every box of every screen and dialog of the catalogue, reached by Tab, selects its
// text: no screen's rules place the caret in a box the user reaches by Tab.
TEST_F(CursorPantallas, CadaCajaAlcanzadaConTabSeleccionaSuTexto) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    for (const QString& f : CajasSinSeleccion(ventana)) faltas << nombre + QStringLiteral(": ") + f;
  });
  EXPECT_GT(vistas.size(), 20);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// A box that, reached by Tab, keeps its caret at the end and selects nothing is named;
// a plain box of the same window is not.
TEST(CursorAlTabular, UnaCajaQueNoSeleccionaAlTabularSeNombra) {
  struct AlFinal : QLineEdit {
    using QLineEdit::QLineEdit;
    void focusInEvent(QFocusEvent* e) override {
      QLineEdit::focusInEvent(e);
      deselect();
      setCursorPosition(static_cast<int>(text().size()));
    }
  };
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* comun = new QLineEdit(QStringLiteral("ALQUILERES"), &ventana);
  comun->setObjectName(QStringLiteral("txtComun"));
  auto* alFinal = new AlFinal(QStringLiteral("VENTAS"), &ventana);
  alFinal->setObjectName(QStringLiteral("txtAlFinal"));
  capa->addWidget(comun);
  capa->addWidget(alFinal);
  TeclasPantalla::Instalar(&ventana, {});
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  EXPECT_EQ(CajasSinSeleccion(&ventana), QStringList{QStringLiteral("txtAlFinal: \"\" seleccionado de \"VENTAS\", cursor en 6")});
  // Where the window's rules place the caret there, the list says so and it holds.
  EXPECT_EQ(CajasSinSeleccion(&ventana, {{QStringLiteral("txtAlFinal"), 6}}), QStringList());
}

TEST_F(CursorPantallas, DondeLaPantallaPoneElCursorNoSeSeleccionaElTexto) {
  using Caso = std::function<QStringList(QWidget*)>;
  const QMap<QString, Caso> casos = {
      {QStringLiteral("frm_Velmar"),
       [](QWidget* v) {
         QLineEdit* periodo = nullptr;
         for (QLineEdit* c : v->findChildren<QLineEdit*>())
           if (!periodo && Controles::DataField(c).contains(QStringLiteral("Periodo"))) periodo = c;
         if (!periodo) return QStringList{QStringLiteral("sin caja de periodo")};
         periodo->setEnabled(true);
         periodo->setFocus(Qt::TabFocusReason);
         QTest::keyClicks(periodo, QStringLiteral("122025"));
         return QStringList{periodo->text() == QLatin1String("12/2025") ? QString() : periodo->text(), Cursor(v, 7)};
       }},
      {QStringLiteral("frm_VelmarP"),
       [](QWidget* v) {
         QLineEdit* fin = Caja(v, QStringLiteral("txtfields_2"));
         fin->setEnabled(true);
         fin->setFocus(Qt::TabFocusReason);
         QTest::keyClicks(fin, QStringLiteral("122025"));
         return QStringList{fin->text() == QLatin1String("12/2025") ? QString() : fin->text(), Cursor(v, 7)};
       }},
      {QStringLiteral("frmTA_TITCOPIADORES"),
       [this](QWidget* v) {
         QLineEdit* codigo = Caja(v, QStringLiteral("txtFields_0"));
         codigo->setFocus(Qt::TabFocusReason);
         QTest::keyClicks(codigo, QStringLiteral("7"));
         QTest::keyClick(codigo, Qt::Key_Return);
         QStringList faltas;
         // The description left blank: refused, and the code box takes the focus with
         // the caret after the code, also once the window is back from the message.
         mensajes_.shown.clear();
         v->findChild<UtilTav*>()->Boton(QStringLiteral("GRABAR"))->click();
         faltas << (mensajes_.shown.size() == 1 ? QString() : QStringLiteral("GRABAR no rechazó"));
         const int fin = static_cast<int>(codigo->text().indexOf(QLatin1Char('7'))) + 1;
         faltas << Cursor(v, fin);
         VolverALaVentana(v);
         faltas << Cursor(v, fin);
         // Reached by Tab, the box selects its code again.
         Caja(v, QStringLiteral("txtFields_1"))->setFocus(Qt::TabFocusReason);
         codigo->setFocus(Qt::BacktabFocusReason);
         if (codigo->selectedText() != codigo->text()) faltas << QStringLiteral("Tab no selecciona el código");
         // CANCELAR says to select the code.
         mensajes_.answers.enqueue(vb::Yes);
         v->findChild<UtilTav*>()->Boton(QStringLiteral("CANCELAR"))->click();
         if (codigo->selectedText() != codigo->text().trimmed() || codigo->text().trimmed().isEmpty())
           faltas << QStringLiteral("CANCELAR deja \"%1\" seleccionado de \"%2\"").arg(codigo->selectedText(), codigo->text());
         return faltas;
       }},
  };
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (!casos.contains(nombre)) return;
    vistas << nombre;
    for (const QString& f : casos[nombre](ventana))
      if (!f.isEmpty()) faltas << nombre + QStringLiteral(": ") + f;
  });
  EXPECT_EQ(vistas.size(), casos.size()) << vistas.join(' ').toStdString();
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

}  // namespace
