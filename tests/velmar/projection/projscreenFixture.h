#pragma once
// The projection screen on a copy of the demo company, started as the program starts
// it (its load runs the start-up routine), shown offscreen, with scripted messages and
// a Spanish regional number format.
#include "app/AppFixture.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/Runtime.h"
#include "schema/DemoEmpresa.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ProjscreenFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
    archivo_ = CopiarDemo();
    KTStuffContable::SetLineaDeComandos(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"));
    frm_ = std::make_unique<frm_VelmarP>();
    frm_->show();
    QApplication::setActiveWindow(frm_.get());
    mensajes_.shown.clear();
  }

  void TearDown() override {
    frm_.reset();
    frm_VelmarP::Modulos() = frm_VelmarP::Operaciones{};
    KTStuffContable::SetLineaDeComandos(QString());
    vbrt::ResetRegionalSeparators();
    AppFixture::TearDown();
  }

  QLineEdit* Caja(int i) { return frm_->findChild<QLineEdit*>(QStringLiteral("txtfields_%1").arg(i)); }
  QTableWidget* Grilla() { return frm_->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1")); }

  // Types the text into a header box and confirms it with Enter.
  void Escribir(int i, const QString& texto) {
    QLineEdit* caja = Caja(i);
    caja->setFocus();
    caja->clear();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }

  void Boton(const QString& clave) { frm_->UtilTav1->Boton(clave)->click(); }
  bool Habilitado(const QString& clave) { return frm_->UtilTav1->Boton(clave)->isEnabled(); }

  // Runs a statement on a separate handle over the company's file.
  void Sql(const QString& sql) { Filas(archivo_, sql); }

  QString archivo_;
  std::unique_ptr<frm_VelmarP> frm_;
};
