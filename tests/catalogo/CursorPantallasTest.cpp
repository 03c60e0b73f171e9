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
#include <QTimer>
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

// Gives an empty box a text as the user would, typing it: a digit, or a letter where
// the box takes no digits; a box that takes neither is given the digit all the same.
void Escribir(QWidget* control, QLineEdit* caja) {
  control->setFocus(Qt::OtherFocusReason);
  for (const QString& texto : {QStringLiteral("1"), QStringLiteral("A")})
    if (caja->text().isEmpty()) QTest::keyClicks(caja, texto);
  if (caja->text().isEmpty()) caja->setText(QStringLiteral("1"));
}

// The boxes of the window that, reached by Tab holding text, neither have it all
// selected nor the caret where `lugares` says the screen's rules put it (box name to
// caret position, the text unselected). An empty box is typed into first, and each box
// is looked at once the event loop has run: a box that drops its selection on a
// deferred call, after the focus has arrived, is named as well.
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
    if (antes.isEmpty()) Escribir(control, caja);
    ventana->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() == caja || QApplication::focusWidget() == control) {
      const QString texto = caja->text();
      if (lugares.contains(caja->objectName())) {
        if (caja->hasSelectedText() || caja->cursorPosition() != lugares[caja->objectName()])
          faltas << QStringLiteral("%1: cursor en %2, no en %3").arg(caja->objectName()).arg(caja->cursorPosition()).arg(lugares[caja->objectName()]);
      } else if (texto.isEmpty() || caja->selectedText() != texto) {
        faltas << QStringLiteral("%1: \"%2\" seleccionado de \"%3\", cursor en %4")
                      .arg(caja->objectName(), caja->selectedText(), texto)
                      .arg(caja->cursorPosition());
      }
    }
    ventana->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (antes.isEmpty()) caja->clear();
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

// Boxes that, reached by Tab, keep the caret at the end of their text and select
// nothing, at once or on a deferred call once the focus has arrived, are named, whether
// they held a text or were typed into to be looked at; plain boxes of the same window
// are not.
TEST(CursorAlTabular, UnaCajaQueNoSeleccionaAlTabularSeNombra) {
  struct AlFinal : QLineEdit {
    using QLineEdit::QLineEdit;
    void focusInEvent(QFocusEvent* e) override {
      QLineEdit::focusInEvent(e);
      deselect();
      setCursorPosition(static_cast<int>(text().size()));
    }
  };
  struct Tarde : QLineEdit {
    using QLineEdit::QLineEdit;
    void focusInEvent(QFocusEvent* e) override {
      QLineEdit::focusInEvent(e);
      QTimer::singleShot(0, this, [this] {
        deselect();
        setCursorPosition(static_cast<int>(text().size()));
      });
    }
  };
  struct Caja {
    QString nombre, texto;
    QLineEdit* caja;
  };
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  const QList<Caja> cajas = {
      {QStringLiteral("txtComun"), QStringLiteral("ALQUILERES"), new QLineEdit(&ventana)},
      {QStringLiteral("txtVacia"), QString(), new QLineEdit(&ventana)},
      {QStringLiteral("txtAlFinal"), QStringLiteral("VENTAS"), new AlFinal(&ventana)},
      {QStringLiteral("txtAlFinalVacia"), QString(), new AlFinal(&ventana)},
      {QStringLiteral("txtTarde"), QStringLiteral("COMPRAS"), new Tarde(&ventana)},
      {QStringLiteral("txtTardeVacia"), QString(), new Tarde(&ventana)},
  };
  for (const Caja& c : cajas) {
    c.caja->setObjectName(c.nombre);
    c.caja->setText(c.texto);
    capa->addWidget(c.caja);
  }
  TeclasPantalla::Instalar(&ventana, {});
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  EXPECT_EQ(CajasSinSeleccion(&ventana), (QStringList{QStringLiteral("txtAlFinal: \"\" seleccionado de \"VENTAS\", cursor en 6"),
                                                      QStringLiteral("txtAlFinalVacia: \"\" seleccionado de \"1\", cursor en 1"),
                                                      QStringLiteral("txtTarde: \"\" seleccionado de \"COMPRAS\", cursor en 7"),
                                                      QStringLiteral("txtTardeVacia: \"\" seleccionado de \"1\", cursor en 1")}));
  // What was typed to look is taken away again.
  for (const Caja& c : cajas) EXPECT_EQ(c.caja->text(), c.texto) << c.nombre.toStdString();
  // Where the window's rules place the caret there, the list says so and it holds.
  const QMap<QString, int> lugares = {{QStringLiteral("txtAlFinal"), 6}, {QStringLiteral("txtAlFinalVacia"), 1},
                                      {QStringLiteral("txtTarde"), 7}, {QStringLiteral("txtTardeVacia"), 1}};
  EXPECT_EQ(CajasSinSeleccion(&ventana, lugares), QStringList());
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
