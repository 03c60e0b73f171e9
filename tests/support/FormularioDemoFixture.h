// Fixture kind: screen
#pragma once
// A form of the program on a copy of the demo company, started as the program starts
// it (its load runs the start-up routine), shown offscreen, with scripted messages.
// A fixture sets what the form's load must already see in AntesDeAbrir, and undoes
// what it set in DespuesDeCerrar.
#include "support/AppFixture.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

template <class Formulario>
class FormularioDemoFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    AntesDeAbrir();
    archivo_ = CopiarDemo();
    KTStuffContable::SetLineaDeComandos(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"));
    AntesDeCrear();
    frm_ = std::make_unique<Formulario>();
    frm_->show();
    QApplication::setActiveWindow(frm_.get());
    mensajes_.shown.clear();
  }

  void TearDown() override {
    frm_.reset();
    DespuesDeCerrar();
  }

  virtual void AntesDeAbrir() {}
  // Runs on the copied company, just before the form is built: a form whose load does
  // not start the session itself has it started here.
  virtual void AntesDeCrear() {}
  virtual void DespuesDeCerrar() {}

  // Box i of the form's txtFields array, whatever the letter case of the array's name.
  QLineEdit* Caja(int i) { return Controles::Arreglo(frm_.get(), QStringLiteral("txtfields")).value(i); }

  // Types the text into a header box and confirms it with Enter.
  void Escribir(int i, const QString& texto) {
    QLineEdit* caja = Caja(i);
    caja->setFocus();
    caja->clear();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }

  void Boton(const QString& clave) { frm_->UtilTav1->Boton(clave)->click(); }

  QString archivo_;
  std::unique_ptr<Formulario> frm_;
};
