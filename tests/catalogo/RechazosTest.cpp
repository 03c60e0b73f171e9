// Test kind: screen
// A value a screen refuses: the message keeps the screen's words, names the refused box
// by the caption the user reads beside it, and the box gets the focus.
#include "CatalogoFixture.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "catalogo/Catalogo.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"
#include "schema/DemoEmpresa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QRegularExpression>
#include <memory>

namespace {

// Something the user types into a box: confirmed with Enter, or left as typed.
struct Tecleo {
  const char* caja;
  const char* texto;
  bool confirmar = true;
};

struct Caso {
  const char* pantalla;
  QList<Tecleo> tecleos;
  const char* accion;   // a toolbar key or a button's objectName; empty: the last Enter refuses
  const char* caja;     // the refused box, which gets the focus
  const char* rotulo;   // its caption, as the message names it
  const char* mensaje;  // the screen's own words
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.pantalla << " " << c.rotulo; }

class Rechazos : public CatalogoFixture, public ::testing::WithParamInterface<Caso> {
 protected:
  void TearDown() override {
    pantalla_.reset();
    AppFixture::TearDown();
  }

  // A box by its objectName, or a grid cell's box opened over "fila,columna" (the
  // first row and column being the grid's headers).
  QWidget* Caja(const QString& nombre) {
    if (auto* w = pantalla_->findChild<QWidget*>(nombre)) return w;
    ADD_FAILURE() << "no box " << nombre.toStdString();
    return nullptr;
  }

  void Teclear(const Tecleo& t) {
    QString nombre = QString::fromUtf8(t.caja);
    QWidget* caja = nullptr;
    if (nombre.contains(':')) {
      // "grid:row,column": the cell's box opens with the space key.
      const QStringList partes = nombre.split(QRegularExpression("[:,]"));
      auto* grilla = pantalla_->findChild<QTableWidget*>(partes[0]);
      ASSERT_NE(grilla, nullptr);
      grilla->setCurrentCell(partes[1].toInt() - 1, partes[2].toInt() - 1);
      grilla->setFocus();
      QTest::keyClick(grilla, Qt::Key_Space);
      caja = QApplication::focusWidget();
    } else {
      caja = Caja(nombre);
    }
    ASSERT_NE(caja, nullptr);
    caja->setFocus();
    QWidget* destino = caja;
    if (auto* c = qobject_cast<QComboBox*>(caja); c && c->lineEdit()) destino = c->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(destino)) e->clear();
    QTest::keyClicks(destino, QString::fromUtf8(t.texto));
    if (t.confirmar) QTest::keyClick(destino, Qt::Key_Return);
  }

  std::unique_ptr<QWidget> pantalla_;
};

TEST_P(Rechazos, ElMensajeNombraLaCajaYLaCajaRecibeElFoco) {
  const Caso& c = GetParam();
  pantalla_.reset(PantallaPrincipal::Crear(QStringLiteral("@Menu=%1;@DbName=VELMAR;@Usuario=ADMIN;").arg(c.pantalla)));
  ASSERT_NE(pantalla_, nullptr);
  pantalla_->show();
  QApplication::setActiveWindow(pantalla_.get());
  for (const Tecleo& t : c.tecleos) {
    mensajes_.shown.clear();
    Teclear(t);
  }
  if (*c.accion) {
    mensajes_.shown.clear();
    pantalla_->setFocus();  // away from the box: the refusal brings the user back
    const QString accion = QString::fromUtf8(c.accion);
    if (auto* barra = pantalla_->findChild<UtilTav*>(); barra && barra->Boton(accion)) barra->Boton(accion)->click();
    else if (auto* b = pantalla_->findChild<QAbstractButton*>(accion)) b->click();
    else FAIL() << "no command " << c.accion;
  }
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.first().text, QString::fromUtf8(c.mensaje));
  EXPECT_EQ(mensajes_.shown.first().campo, QString::fromUtf8(c.rotulo));
  QWidget* foco = pantalla_->focusWidget();
  ASSERT_NE(foco, nullptr);
  const QString caja = QString::fromUtf8(c.caja);
  EXPECT_TRUE(foco->objectName() == caja || (foco->parentWidget() && foco->parentWidget()->objectName() == caja))
      << foco->objectName().toStdString();
}

const char* const kPeriodo = "Los datos ingresados no representan un periodo válido";

INSTANTIATE_TEST_SUITE_P(
    Pantallas, Rechazos,
    ::testing::Values(
        Caso{"frm_Velmar",
             {{"txtfields_0", "NV2"}, {"txtfields_1", "Periodo malo"}, {"txtfields_2", "03/2025"},
              {"txtfields_3", "13/2025", false}},
             "GRABAR", "txtfields_3", "Periodos que Intervienen 02", kPeriodo},
        Caso{"frm_Velmar", {{"txtfields_0", "NV3"}, {"txtfields_1", "X"}, {"txtfields_2", "01/25"}}, "",
             "txtfields_2", "Periodos que Intervienen 01", "Debe informar los periodos en formato MM/AAAA"},
        Caso{"frm_Velmar", {{"txtfields_0", ""}}, "", "txtfields_0", "Código", "Debe ingresar un código"},
        Caso{"frm_VelmarP", {{"txtfields_0", "PROY NUEVA"}, {"txtfields_1", "ZZZ"}}, "", "txtfields_1",
             "Codigo de Velm", "El Codigo de Velmar Ingresado no Existe"},
        Caso{"frm_VelmarP",
             {{"txtfields_0", "PROY NUEVA"}, {"txtfields_1", DemoEmpresa::kCodigoVelmar}, {"txtfields_2", "13/2005", false}},
             "GRABAR", "txtfields_2", "Periodo Fin", kPeriodo},
        Caso{"FrmUtlVelm", {}, "CmdAceptar", "txtfields", "Nuevo Código",
             "Debe Informar el Nuevo código al que copiará la Estructura de Velmar"},
        Caso{"FrmDep", {{"txtFields", "", false}}, "CmdAceptar", "txtFields", "Ingrese Ejercicio a Depurar",
             "Debe informar el número de ejercicio a depurar"},
        Caso{"FrmDep", {{"txtFields", "99", false}}, "CmdAceptar", "txtFields", "Ingrese Ejercicio a Depurar",
             "Ejercicio inexistente!!!"},
        Caso{"FrmCalculo_Bienes", {{"txtFields_0", "ZZZ"}}, "", "txtFields_0", "Cuenta Desde",
             "Código de Cuenta Inexistente"},
        Caso{"FrmCalculo_Bienes", {{"txtFields_0", ""}}, "", "txtFields_0", "Cuenta Desde", "Debe Informar el campo"},
        Caso{"FrmTa_Bienes", {{"FgBienes:1,3", "ZZZ"}}, "", "BrwTxt_0", "Dep. Acumulada de la línea 1",
             "Cuenta Inexistente"},
        Caso{"frmTA_RANGOS_DATOS_ADIC", {{"txtFields_0", ""}}, "", "txtFields_0", "Nombre", " Debe informar el nombre!"},
        Caso{"frmTA_RANGOS_DATOS_ADIC", {{"txtFields_0", "Nuevo"}, {"txtFields_1", DemoEmpresa::cuentas::Deudores},
                                          {"txtFields_2", DemoEmpresa::cuentas::CajaCentral, false}},
             "GRABAR", "txtFields_2", "Cuenta Hasta", "Desde mayor que hasta"}));

}  // namespace
