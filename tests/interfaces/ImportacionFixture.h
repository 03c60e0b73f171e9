// Fixture kind: screen
#pragma once
// What the account-import mask screen's tests and its sweep share: the screen held by
// the fixture, its boxes found by name, typed into and confirmed, its toolbar pressed,
// and a mask typed up to the wizard's third page.
#include "interfaces/FrmTA_Importacion.h"
#include "platform/toolbar/UtilTav.h"
#include "support/AppFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

class ImportacionFixture : public AppFixture {
 protected:
  QLineEdit* Caja(const QString& arreglo, int i) {
    return frm->findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(arreglo).arg(i));
  }
  void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    if (texto.isEmpty()) QTest::keyClick(caja, Qt::Key_Backspace);
    else QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }
  void Boton(const QString& clave) { frm->UtilTav1->Boton(clave)->click(); }

  // Name "MASC", title account 9 and the structure rows (name, length, ...) typed, on
  // the third page.
  void LlenarHastaDatos(const QStringList& estructura = {QStringLiteral("COD"), QStringLiteral("5"),
                                                         QStringLiteral("CONDIVA"), QStringLiteral("2")}) {
    Escribir(Caja("txtFields", 0), QStringLiteral("MASC"));
    Escribir(Caja("txtFields", 1), QStringLiteral("9"));
    frm->CmdSiguiente->click();
    ASSERT_EQ(frm->SSTab1->currentIndex(), 1);
    for (int i = 0; i < estructura.size(); ++i) Escribir(Caja("brwtxt", i), estructura[i]);
    frm->CmdSiguiente->click();
    ASSERT_EQ(frm->SSTab1->currentIndex(), 2);
  }

  std::unique_ptr<FrmTA_Importacion> frm;
};
