// Test kind: database
// Each rule of an account-import mask with the message that refuses a value.
#include "interfaces/ChequeosMascara.h"

#include "interfaces/MascaraImportacion.h"
#include "support/BaseConectadaFixture.h"
#include "support/Fixtures.h"

using namespace MascaraImportacion;
using fixtures::AgregarCuenta;

namespace {

// The checks look accounts up in the connected base, so the three added here cover the outcomes: 1
// is an enabled title, 11 is not a title, and 2 is a title that has been disabled.
class ChequeosMascaraTest : public BaseConectadaFixture {
 protected:
  ChequeosMascaraTest() : BaseConectadaFixture(TempDatabase::SoloEsquema) {}
  void SetUp() override {
    AbrirBase();
    AgregarCuenta(Cn(), QStringLiteral("1"), QStringLiteral("ACTIVO"), true);
    AgregarCuenta(Cn(), QStringLiteral("11"), QStringLiteral("CAJA"));
    AgregarCuenta(Cn(), QStringLiteral("2"), QStringLiteral("PASIVO"), true);
    Cn().Execute(QStringLiteral("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = '2'"));
  }
  void TearDown() override { CerrarBase(); }
};

// A refusal returns its message and sets the description to "..."; an empty message means
// accepted, with the account's name as description. Account 2 is a title, so only its being
// disabled can refuse it, and it is reported as not existing.
TEST_F(ChequeosMascaraTest, TitleAccount) {
  struct Caso {
    const char* valor;
    const char* mensaje;
    const char* descripcion;
  } casos[] = {
      {"", "Debe informar una cuenta", "..."},
      {"9", "La cuenta ingresada no existe", "..."},
      {"2", "La cuenta ingresada no existe", "..."},  // disabled
      {"11", "Debe informar una cuenta título", "..."},
      {"1", "", "ACTIVO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    QString descripcion;
    EXPECT_EQ(ChequeosMascara::Cuenta(QString::fromLatin1(c.valor), descripcion), QString::fromUtf8(c.mensaje));
    EXPECT_EQ(descripcion, QString::fromLatin1(c.descripcion));
  }
}

// Code and description are required, and a lone blank counts as empty; the other two fields may
// stay empty. A repeat is found ignoring case and outer blanks, so "cod" clashes with " COD ", but
// two empty boxes do not clash.
TEST_F(ChequeosMascaraTest, FileFieldBoxes) {
  struct Caso {
    const char* campo;
    const char* valor;
    QStringList otros;
    const char* mensaje;
  } casos[] = {
      {"CAMPO_CODIGO", "", {}, "Debe informar a que campo se relacionará el Código"},
      {"CAMPO_DESCRIPCION", " ", {}, "Debe informar a que campo se relacionará la Descripcion"},
      {"CAMPO_CUIT", "", {QStringLiteral("")}, ""},
      {"CAMPO_CONDIVA", "", {}, ""},
      {"CAMPO_CUIT", "cod", {QStringLiteral(" COD ")}, "Campo ya Informado"},
      {"CAMPO_CODIGO", "COD", {QStringLiteral("DESC"), QStringLiteral("")}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(ChequeosMascara::CampoArchivo(QString::fromLatin1(c.campo), QString::fromLatin1(c.valor), c.otros),
              QString::fromUtf8(c.mensaje));
  }
}

TEST_F(ChequeosMascaraTest, StructureRows) {
  BufferCajas est = NuevaEstructura();
  est.Agregar({QStringLiteral("COD"), QStringLiteral("5")});
  EXPECT_EQ(ChequeosMascara::NombreEstructura(est, QStringLiteral("COD")), QString());  // its own row only
  est.Agregar({QStringLiteral(" cod "), QString()});
  // The name being checked is already in the buffer, so one match is its own row and a second is a
  // repeat. Here " cod " and "COD" both match "cod".
  EXPECT_EQ(ChequeosMascara::NombreEstructura(est, QStringLiteral("cod")),
            QStringLiteral("El nombre de este campo ya fue informado"));
  EXPECT_EQ(ChequeosMascara::Longitud(QStringLiteral("  ")), QStringLiteral("Debe informar la longitud"));
  EXPECT_EQ(ChequeosMascara::Longitud(QStringLiteral("3")), QString());
}

// The length is read as the leading number of its text, zero if there is none: "" and "x2" give 0
// and refuse even "A", while " 2x" gives 2 and accepts "AB".
TEST_F(ChequeosMascaraTest, ValorLeidoFrenteAlLargoDelCampoDeIva) {
  const QString largo = QStringLiteral("El largo del codigo no puede ser mayor al informado en la estructura de Archivo");
  struct Caso {
    const char* longitud;
    const char* valor;
    bool anchoFijo;
    const char* campoCondIva;
    bool refusado;
  } casos[] = {
      {"1", "AB", true, "condiva", true}, {"1", "A", true, "condiva", false},
      {"1", "AB", false, "condiva", false},  // delimited: no length check
      {"1", "AB", true, "", false},           // no VAT field named: nothing matches
      {"", "A", true, "CONDIVA", true},       {"x2", "A", true, "CONDIVA", true},
      {" 2x", "AB", true, "CONDIVA", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.longitud << "/" << c.valor);
    BufferCajas est = NuevaEstructura();
    // A row of length 9 placed first shows that the length comes from the row named as the VAT
    // field: taken from this one, "AB" would never be refused.
    est.Agregar({QStringLiteral("COD"), QStringLiteral("9")});
    est.Agregar({QStringLiteral("CondIva"), QString::fromLatin1(c.longitud)});
    EXPECT_EQ(ChequeosMascara::CodigoLeido(QString::fromLatin1(c.valor), c.anchoFijo,
                                           QString::fromLatin1(c.campoCondIva), est),
              c.refusado ? largo : QString());
  }
}

TEST_F(ChequeosMascaraTest, VatConditionCode) {
  EXPECT_EQ(ChequeosMascara::Equivalencia(QStringLiteral("1")), QString());
  EXPECT_EQ(ChequeosMascara::DescripcionCondIva(QStringLiteral("1")), QStringLiteral("RESPONSABLE INSCRIPTO"));
  // An unknown code and an empty one get the same message; there is no separate one for a missing
  // value.
  EXPECT_EQ(ChequeosMascara::Equivalencia(QStringLiteral("99")), QStringLiteral("La equivalencia ingresada no existe"));
  EXPECT_EQ(ChequeosMascara::Equivalencia(QString()), QStringLiteral("La equivalencia ingresada no existe"));
}

}  // namespace
