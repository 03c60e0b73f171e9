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

#include <QApplication>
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
