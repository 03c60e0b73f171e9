// Test kind: screen
// A stored mask whose title account the user's chart hides: the screen shows no trace
// of it, a save (unchanged, or with a visible value changed) keeps it as stored, and
// removing the mask is refused with nothing written.
#include "ImportacionFixture.h"

#include "interfaces/MascaraImportacion.h"
#include "platform/util/Utilidades.h"
#include "support/SinDerechos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

const QString kOculta = QStringLiteral("7.7.77");

class MascaraCuentaOculta : public ImportacionFixture {
 protected:
  void SetUp() override {
    Abrir();
    fixtures::AgregarCuenta(gDB().gCnn, kOculta, QStringLiteral("TITULO OCULTO"), true);
    Sql("INSERT INTO TA_IMPORTACUENTAS (nombre, CUENTA, Tipo_Archivo, Separador, Calificador, CAMPO_CODIGO, "
        "CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA) VALUES ('OCULTA', '7.7.77', 'D', ';', '\"', 'COD', 'DES', ' ', "
        "' ')");
    Sql("INSERT INTO TA_IMPORTACUENTASDETALLE (Nombre, Nombre_CAMPO, Longitud, Secuencia) VALUES ('OCULTA', 'COD', "
        "'5', 1)");
    Sql("INSERT INTO TA_IMPORTACUENTASDETALLE (Nombre, Nombre_CAMPO, Longitud, Secuencia) VALUES ('OCULTA', 'DES', "
        "'30', 2)");
    sinDerechos_ = std::make_unique<SinDerechos>(QStringList{kOculta});
  }
  void TearDown() override {
    sinDerechos_.reset();
    frm.reset();
    AppFixture::TearDown();
  }
  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  QStringList Guardada() {
    return Filas("SELECT nombre, CUENTA, CAMPO_CODIGO, CAMPO_DESCRIPCION FROM TA_IMPORTACUENTAS") +
           Filas("SELECT Nombre_CAMPO, Longitud, Secuencia FROM TA_IMPORTACUENTASDETALLE ORDER BY Secuencia");
  }
  // Every text the screen holds: boxes, labels, lists.
  QStringList TextosDePantalla() {
    QStringList textos;
    for (const QLineEdit* c : frm->findChildren<QLineEdit*>()) textos << c->text();
    for (const QLabel* c : frm->findChildren<QLabel*>()) textos << c->text();
    for (const QComboBox* c : frm->findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
    return textos;
  }

  const QStringList kGuardada = {"OCULTA|7.7.77|COD|DES", "COD|5|1", "DES|30|2"};

  std::unique_ptr<SinDerechos> sinDerechos_;
};

TEST_F(MascaraCuentaOculta, LaCargaNoMuestraLaCuentaYLaGrabacionLaConserva) {
  ASSERT_EQ(Guardada(), kGuardada);
  Escribir(Caja("txtFields", 0), QStringLiteral("OCULTA"));
  ASSERT_TRUE(frm->EsModificacion());
  EXPECT_EQ(Caja("txtFields", 1)->text(), QString());
  EXPECT_EQ(Caja("txtFields", 3)->text(), QStringLiteral("COD"));
  for (const QString& t : TextosDePantalla()) EXPECT_FALSE(t.contains(kOculta)) << t.toStdString();
  // The empty box passes its check: the account it stands for is kept.
  Escribir(Caja("txtFields", 1), QString());
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(frm->PagDefinicion->lblDescCuentas->text(), QStringLiteral("..."));

  Boton("GRABAR");
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Guardada(), kGuardada);

  // A visible value changed: the hidden account stays.
  Escribir(Caja("txtFields", 0), QStringLiteral("OCULTA"));
  Caja("txtFields", 4)->setText(QStringLiteral("DES2"));
  EXPECT_TRUE(frm->Grabado());
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Filas("SELECT CUENTA, CAMPO_DESCRIPCION FROM TA_IMPORTACUENTAS"), QStringList{kOculta + "|DES2"});
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

// The listing of the masks shows the hidden title account as none; an administrator's
// shows it.
TEST_F(MascaraCuentaOculta, ElListadoNoMuestraLaCuentaOculta) {
  const auto listado = [] {
    QStringList filas;
    ado::Recordset rs = gDB().gCnn.Execute(MascaraImportacion::PlanillaMascaras());
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList v;
      for (int i = 0; i < rs.Fields().Count(); ++i) v << Utilidades::NoNuloTexto(rs(i).Value());
      filas << v.join('|');
    }
    return filas;
  };
  EXPECT_EQ(listado(), QStringList{"OCULTA||D|;|\"|COD|DES| | "});
  gDB().gEsAdmin = true;
  EXPECT_EQ(listado(), QStringList{"OCULTA|7.7.77|D|;|\"|COD|DES| | "});
}

TEST_F(MascaraCuentaOculta, LaBajaDeLaMascaraSeRechaza) {
  Escribir(Caja("txtFields", 0), QStringLiteral("OCULTA"));
  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Confirma la baja de este registro?"),
                                   QStringLiteral("La máscara contiene una cuenta que su usuario no puede ver y no "
                                                  "puede eliminarse.")}));
  EXPECT_EQ(Guardada(), kGuardada);
  EXPECT_TRUE(frm->EsModificacion());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // An administrator sees the account: he removes the mask.
  gDB().gEsAdmin = true;
  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma la baja de este registro?")});
  EXPECT_EQ(Guardada(), QStringList());
}

}  // namespace
