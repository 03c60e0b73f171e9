// Test kind: screen
// A user whose chart hides an account that a stored definition's account equivalences
// or conditions name: the wizard shows him none of it, a save keeps those rows as they
// were (their place in the conditions included), and deleting the definition is
// refused with nothing written.
#include "AsistenteFixture.h"
#include "platform/util/Utilidades.h"
#include "support/SinDerechos.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

// The code with its dots is specific enough that finding it anywhere in a screen text means the
// hidden account leaked.
const QString kOculta = QStringLiteral("9.9.01");

// Adds to the shared wizard fixture one stored definition that mixes a hidden and a visible
// account in both of its account lists.
class FrmTA_InterfaceOcultas : public AsistenteFixture {
 protected:
  void SetUp() override {
    AsistenteFixture::SetUp();
    // The two accounts differ only in code, description and the right to see them, so a row
    // missing from the screen can only be due to that right.
    Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('9.9.01', 'Oculta', 0)");
    Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('9.9.02', 'Visible', 0)");
    Sql("INSERT INTO TA_INTERFACES (nombre, subdiario, Nombre_Archivo, Tipo_Archivo, SEPARADOR) "
        "VALUES ('OCULTA', '1', 'v.txt', 'D', ';')");
    Sql("INSERT INTO TA_INTERFACES_DETALLE (Interface, Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia) "
        "VALUES ('OCULTA', 'CTA', 'Texto', '10', '', 1)");
    Sql("INSERT INTO EQ_CTA_INTERFACE (Interface, Codigo_Origen, CODIGO_SISTEMA) VALUES ('OCULTA', 'A1', '9.9.01')");
    Sql("INSERT INTO EQ_CTA_INTERFACE (Interface, Codigo_Origen, CODIGO_SISTEMA) VALUES ('OCULTA', 'A2', '9.9.02')");
    // The hidden account sits at sequence 2, between two visible conditions, so a save that lost
    // its place or moved it to the end would show.
    const char* condiciones[] = {"('OCULTA', 'CTA', '9.9.02', 'D', 'CTA', '=', 'X', 1)",
                                 "('OCULTA', 'CTA', '9.9.01', 'H', 'CTA', '=', 'Y', 2)",
                                 "('OCULTA', 'CTA', '9.9.02', 'H', 'CTA', '<>', 'Z', 3)"};
    for (const char* c : condiciones)
      Sql(QStringLiteral("INSERT INTO EQ_COND_INTERFACES (Interface, Valor_Campo, Asignado_A_Cuenta, Al_Debe_O_Haber, "
                         "Campo_Origen, Operador, Valor_Campo_Origen, Secuencia) VALUES ") +
          QLatin1String(c));
    // Held as a member so that the restriction outlasts SetUp and covers the whole test body.
    sinDerechos_ = std::make_unique<SinDerechos>(QStringList{kOculta});
  }
  void TearDown() override {
    // Released by hand because a member would otherwise be destroyed only with the fixture object,
    // after the base TearDown had already run.
    sinDerechos_.reset();
    AsistenteFixture::TearDown();
  }

  // Reads the database directly, not through the screen, so hidden rows are returned too. Each
  // record becomes one string with its fields joined by a bar.
  static QStringList Consulta(const QString& sql) {
    QStringList filas;
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList campos;
      for (int i = 0; i < rs.Fields().Count(); ++i) campos << Utilidades::NoNuloTexto(rs(i).Value()).trimmed();
      filas << campos.join('|');
    }
    return filas;
  }
  // Every stored row of the definition's two account lists.
  static QStringList Cuentas() {
    // The ORDER BY clauses fix the order, so whole lists can be compared: equivalences by source
    // code first, then conditions by sequence.
    return Consulta("SELECT Interface, Codigo_Origen, CODIGO_SISTEMA FROM EQ_CTA_INTERFACE ORDER BY Codigo_Origen") +
           Consulta("SELECT Interface, Valor_Campo, Asignado_A_Cuenta, Al_Debe_O_Haber, Campo_Origen, Operador, "
                    "Valor_Campo_Origen, Secuencia FROM EQ_COND_INTERFACES ORDER BY Secuencia");
  }
  // Gives the buffer rows of every page, not just the one on view. Rows count from 1 and fields
  // from 0.
  static QStringList Filas(const GrillaPaginada& g) {
    QStringList filas;
    for (int r = 1; r <= g.Buffer.UltimaFila(); ++r) {
      QStringList campos;
      for (int c = 0; c < g.Buffer.CantidadCampos(); ++c) campos << g.Buffer.Texto(r, c).trimmed();
      filas << campos.join('|');
    }
    return filas;
  }
  void Cargar() {
    f->CajaEncabezado(0)->setText(QStringLiteral("OCULTA"));
    f->Asignar_Datos();
  }
  // Every text the screen holds: boxes, labels, lists.
  QStringList TextosDePantalla() {
    QStringList textos;
    for (const QLineEdit* c : f->findChildren<QLineEdit*>()) textos << c->text();
    for (const QLabel* c : f->findChildren<QLabel*>()) textos << c->text();
    // Takes all the entries of a list, since a hidden account could be offered there without being
    // selected.
    for (const QComboBox* c : f->findChildren<QComboBox*>()) textos << Items(const_cast<QComboBox*>(c));
    return textos;
  }

  // Must follow the order of Cuentas(): equivalences by source code, then conditions by sequence.
  const QStringList kGuardadas = {"OCULTA|A1|9.9.01", "OCULTA|A2|9.9.02", "OCULTA|CTA|9.9.02|D|CTA|=|X|1",
                                  "OCULTA|CTA|9.9.01|H|CTA|=|Y|2", "OCULTA|CTA|9.9.02|H|CTA|<>|Z|3"};

  std::unique_ptr<SinDerechos> sinDerechos_;
};

TEST_F(FrmTA_InterfaceOcultas, LaCargaNoMuestraLasCuentasOcultas) {
  // Proves that the hidden rows are stored, so their absence from the grids below comes from the
  // load.
  ASSERT_EQ(Cuentas(), kGuardadas);
  Cargar();
  EXPECT_TRUE(f->EsModificacion());
  // The last entry is the empty row that ends the loaded grid: two blank fields leave a single
  // bar.
  EXPECT_EQ(Filas(f->PagEquivalencias->EquivCta), QStringList({"A2|9.9.02", "|"}));
  EXPECT_EQ(Filas(f->PagCondiciones->Condiciones),
            QStringList({"CTA|9.9.02|D|CTA|=|X", "CTA|9.9.02|H|CTA|<>|Z", "|||||"}));
  for (const QString& t : TextosDePantalla()) EXPECT_FALSE(t.contains(kOculta)) << t.toStdString();
}

// Unchanged, the save puts every row back as it was; changed, the rows the user sees
// take the numbers the hidden ones leave free.
TEST_F(FrmTA_InterfaceOcultas, LaGrabacionConservaLasFilasOcultas) {
  Cargar();
  f->Actualizar_Datos();
  EXPECT_FALSE(f->HayError);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Cuentas(), kGuardadas);

  Cargar();
  // Buffer row 1 is the condition stored with sequence 1. Row 2 is the one stored with 3, because
  // the hidden one takes no row.
  f->PagCondiciones->Condiciones.Buffer.BorrarFila(1);
  Llenar(f->PagEquivalencias->EquivCta, {{"A3", "9.9.02"}});
  f->Actualizar_Datos();
  EXPECT_FALSE(f->HayError);
  // The hidden condition keeps sequence 2. The one visible condition left, stored before as 3,
  // takes 1, the first free number. A3 replaces A2, while the hidden A1 stays.
  EXPECT_EQ(Cuentas(), QStringList({"OCULTA|A1|9.9.01", "OCULTA|A3|9.9.02", "OCULTA|CTA|9.9.02|H|CTA|<>|Z|1",
                                    "OCULTA|CTA|9.9.01|H|CTA|=|Y|2"}));
}

TEST_F(FrmTA_InterfaceOcultas, LaBajaDeUnaDefinicionConCuentasOcultasSeRechaza) {
  Cargar();
  mensajes_.answers.enqueue(vb::Yes);
  f->UtilTav1_AccionBarra("BORRAR");
  EXPECT_TRUE(f->HayError);
  // Two messages: the confirmation, answered Yes, and then the refusal. The assert also guards the
  // index used below.
  ASSERT_EQ(mensajes_.shown.size(), 2);
  EXPECT_EQ(mensajes_.shown[1].text, "La interface contiene cuentas que su usuario no puede ver y no puede eliminarse.");
  EXPECT_FALSE(mensajes_.shown[1].text.contains(kOculta));
  EXPECT_EQ(Cuentas(), kGuardadas);
  EXPECT_EQ(Contar("TA_INTERFACES"), "1");
  EXPECT_EQ(Contar("TA_INTERFACES_DETALLE"), "1");
  // The refused definition stays loaded as an existing one, and the next check shows that no
  // transaction was left open.
  EXPECT_TRUE(f->EsModificacion());
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // An administrator sees every account: he deletes it whole.
  gDB().gEsAdmin = true;
  // Loads again under the new rights, so the delete starts from a definition with nothing hidden.
  Cargar();
  mensajes_.answers.enqueue(vb::Yes);
  f->UtilTav1_AccionBarra("BORRAR");
  EXPECT_FALSE(f->HayError);
  EXPECT_EQ(Cuentas(), QStringList());
  EXPECT_EQ(Contar("TA_INTERFACES"), "0");
}

}  // namespace
