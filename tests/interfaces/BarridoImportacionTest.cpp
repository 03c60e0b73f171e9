// Test kind: screen
// Every statement of the account-import mask's save and delete refused in turn, each
// answer of the error box given: the whole save or delete, or nothing.
#include "ImportacionFixture.h"

#include "platform/toolbar/UtilTav.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class BarridoImportacion : public ImportacionFixture {
 protected:
  void TearDown() override { frm.reset(); }

  // The demo company afresh, the screen open; `datos` written before it opens.
  void Fresco(const std::function<void()>& datos = {}) {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    AppFixture::SetUp();
    Conectar();
    fixtures::AgregarCuenta(gDB().gCnn, QStringLiteral("9"), QStringLiteral("TITULO IMPORTADAS"), true);
    gDB().gCnn.Execute("INSERT INTO TA_IMPORTACUENTAS (nombre, CUENTA, Tipo_Archivo, Separador) VALUES ('OTRA', '9', 'D', ';')");
    gDB().gCnn.Execute("INSERT INTO TA_IMPORTACUENTASDETALLE (Nombre, Nombre_CAMPO, Longitud, Secuencia) VALUES ('OTRA', 'X', 1, 1)");
    if (datos) datos();
    frm = std::make_unique<FrmTA_Importacion>();
    frm->show();
    QApplication::setActiveWindow(frm.get());
  }
  // A mask typed through the wizard's pages up to its equivalences.
  void Llenar() {
    LlenarHastaDatos({QStringLiteral("COD"), QStringLiteral("5"), QStringLiteral("CONDIVA"), QStringLiteral("2"),
                      QStringLiteral("DESCRIP"), QStringLiteral("20")});
    Caja("txtFields", 3)->setText(QStringLiteral("COD"));
    Caja("txtFields", 4)->setText(QStringLiteral("DESCRIP"));
    Caja("txtFields", 6)->setText(QStringLiteral("CONDIVA"));
    Escribir(Caja("EquivTxt", 0), QStringLiteral("RI"));
    Escribir(Caja("EquivTxt", 1), QStringLiteral("1"));
    Escribir(Caja("EquivTxt", 3), QStringLiteral("EX"));
    Escribir(Caja("EquivTxt", 4), QStringLiteral("1"));
  }

};

TEST_F(BarridoImportacion, Grabar) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] {
    Fresco();
    Llenar();
    mensajes_.shown.clear();
  };
  e.grabar = [&] { Boton("GRABAR"); };
  Barrido::Recorrer(e);
}

TEST_F(BarridoImportacion, Borrar) {
  Barrido::Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.preparar = [&] {
    Fresco();
    Llenar();
    Boton("GRABAR");
    ASSERT_TRUE(Caja("txtFields", 0)->text().isEmpty()) << "the mask was not saved";
    mensajes_.shown.clear();
  };
  e.grabar = [&] {
    Escribir(Caja("txtFields", 0), QStringLiteral("MASC"));
    Boton("BORRAR");
  };
  e.responder = [](const QString&, int estilo) {
    return (estilo & 7) == vb::YesNo ? int(vb::Yes) : (estilo & 7) == vb::AbortRetryIgnore ? int(vb::Abort) : int(vb::OK);
  };
  Barrido::Recorrer(e);
}

}  // namespace
