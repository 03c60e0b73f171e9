// Fixture kind: screen
#pragma once
// What the account-import mask screen's tests and its sweep share: the screen held by
// the fixture and opened on a company with the title account 9, its boxes found by
// name, typed into and confirmed, its toolbar pressed, a mask typed up to the wizard's
// third page, the messages shown and the stored rows read.
#include "data/DB_Dll.h"
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/PaginaImportacionDatos.h"
#include "interfaces/PaginaImportacionDefinicion.h"
#include "interfaces/PaginaImportacionEstructura.h"
#include "platform/ado/Recordset.h"
#include "support/Fixtures.h"
#include "platform/toolbar/UtilTav.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

class ImportacionFixture : public AppFixture {
 protected:
  // The company file with the title account 9, and the screen shown on it.
  void Abrir() {
    AppFixture::SetUp();
    Conectar();
    fixtures::AgregarCuenta(gDB().gCnn, QStringLiteral("9"), QStringLiteral("TITULO IMPORTADAS"), true);
    frm = std::make_unique<FrmTA_Importacion>();
    frm->show();
    QApplication::setActiveWindow(frm.get());
    mensajes_.shown.clear();
  }
  // The texts of the boxes shown since the last call.
  QStringList Textos() {
    QStringList t;
    for (const auto& s : mensajes_.shown) t << s.text;
    mensajes_.shown.clear();
    return t;
  }
  // Each row of the statement as its values joined by '|'.
  QStringList Filas(const QString& sql) {
    QStringList filas;
    ado::Recordset rs;
    rs.Open(sql, &gDB().gCnn);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList v;
      for (int i = 0; i < rs.Fields().Count(); ++i) v << rs(i).Value().ToString();
      filas << v.join('|');
    }
    return filas;
  }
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
