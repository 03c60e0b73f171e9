// Test kind: database
// A mask saved, read back, replaced and removed on a real embedded database; a save
// refused half way stores nothing whatever the answer to the error box.
#include "interfaces/MascaraImportacion.h"

#include "support/BaseConectadaFixture.h"
#include "support/MascaraEjemplo.h"
#include "support/TodoONada.h"

#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"

using namespace MascaraImportacion;

namespace {

// GoogleTest builds a new fixture object for each test, so est and eq start out fresh every time
// and what one test puts in them does not reach the next.
class MascaraImportacionTest : public BaseConectadaFixture {
 protected:
  MascaraImportacionTest() : BaseConectadaFixture(TempDatabase::SoloEsquema) {}
  void SetUp() override { AbrirBase(); }
  void TearDown() override { CerrarBase(); }

  static Cabecera Ejemplo(const QString& nombre) { return mascaras::Ejemplo(nombre); }

  QStringList Filas(const QString& sql) {
    QStringList filas;
    ado::Recordset rs;
    rs.Open(sql, &Cn());
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList valores;
      for (int i = 0; i < rs.Fields().Count(); ++i) valores << rs(i).Value().ToString();
      filas << valores.join(QLatin1Char('|'));
    }
    return filas;
  }
  // The rows of the three tables in one list: the mask headers, then the structure, then the
  // equivalences. The detail queries are ordered so that the list can be compared whole; the
  // header query is not, so an exact comparison suits a single stored mask.
  QStringList Guardado() {
    return Filas(QStringLiteral("SELECT nombre, CUENTA, Tipo_Archivo, Separador, Calificador, CAMPO_CODIGO, "
                                "CAMPO_CUIT FROM TA_IMPORTACUENTAS")) +
           Filas(QStringLiteral("SELECT Nombre, Nombre_CAMPO, Longitud, Secuencia FROM TA_IMPORTACUENTASDETALLE "
                                "ORDER BY Nombre, Secuencia")) +
           Filas(QStringLiteral("SELECT Nombre, Codigo_Origen, CODIGO_SISTEMA FROM EQ_CONDIVA_IMPORTACION "
                                "ORDER BY Nombre, Codigo_Origen"));
  }

  BufferCajas est = NuevaEstructura();
  BufferCajas eq = NuevaEquivalencia();
};

TEST_F(MascaraImportacionTest, UnaMascaraGrabadaSeReleeSeReemplazaYSeQuitaEntera) {
  // The apostrophe checks that saving, loading and removing all cope with a quote inside the key.
  const QString nombre = QStringLiteral("O'Brien");
  est.SetCampo(1, NOMBRE, QStringLiteral("COD"));
  est.SetCampo(1, LONGITUD, QStringLiteral("123456"));  // a length keeps four characters
  est.SetCampo(3, NOMBRE, QStringLiteral("DESC"));       // row 2 stays unfilled
  eq.SetCampo(1, Codigo_Leido, QStringLiteral("RI"));
  eq.SetCampo(1, Equivalencia, QStringLiteral("1"));
  eq.SetCampo(2, Codigo_Leido, QStringLiteral("EX"));   // no code: four blanks
  eq.SetCampo(3, Equivalencia, QStringLiteral("3"));    // no value read: not stored
  ASSERT_TRUE(Grabar(Cn(), Ejemplo(nombre), est, eq, QStringLiteral("Interfaz de Cuentas")));
  // Five rows: one header, two structure rows and two equivalences. DESC keeps its buffer position
  // 3 as Secuencia although row 2 was skipped, the code 1 is stored right-aligned in four
  // characters, and EX comes before RI because of the ordering.
  EXPECT_EQ(Guardado(), (QStringList{QStringLiteral("O'Brien|1.1.01|D|;|\"|COD| "),
                                     QStringLiteral("O'Brien|COD|1234|1"), QStringLiteral("O'Brien|DESC||3"),
                                     QStringLiteral("O'Brien|EX|    "), QStringLiteral("O'Brien|RI|   1")}));

  Cabecera c;
  BufferCajas e2 = NuevaEstructura(), q2 = NuevaEquivalencia();
  // The name is given with blanks around it and must still find the mask. 59 is the character code
  // of the stored semicolon.
  ASSERT_TRUE(Cargar(Cn(), QStringLiteral("  O'Brien "), c, e2, q2));
  EXPECT_EQ(c.Caja(QStringLiteral("CUENTA")), QStringLiteral("1.1.01"));
  EXPECT_EQ(c.Caja(QStringLiteral("CAMPO_CUIT")), QStringLiteral(" "));
  EXPECT_EQ(c.Tipo_Archivo, QStringLiteral("D"));
  EXPECT_EQ(c.separadorCodigo, 59);
  // Loading closes the gap: the rows stored with Secuencia 1 and 3 come back as buffer rows 1 and
  // 2.
  ASSERT_EQ(e2.Fin(), 2);
  EXPECT_EQ(e2.Campo(2, NOMBRE).trimmed(), QStringLiteral("DESC"));
  EXPECT_EQ(q2.Fin(), 2);

  // Saved again with one structure row: the stored rows are exactly the buffers'.
  BufferCajas uno = NuevaEstructura();
  uno.SetCampo(1, NOMBRE, QStringLiteral("X"));
  // Saving under the same name replaces the mask. One header and one structure row make 2, so the
  // old COD and DESC rows and both equivalences must be gone.
  ASSERT_TRUE(Grabar(Cn(), Ejemplo(nombre), uno, NuevaEquivalencia(), QString()));
  EXPECT_EQ(Guardado().size(), 2);

  ASSERT_TRUE(Borrar(Cn(), nombre, QString()));
  EXPECT_TRUE(Guardado().isEmpty());
  // Loading a name that is no longer stored returns false.
  EXPECT_FALSE(Cargar(Cn(), nombre, c, e2, q2));
}

TEST_F(MascaraImportacionTest, SeparadorYTipoDeArchivoComoSeGuardan) {
  // Each case gives the stored file type and separator, then what loading must yield: the
  // normalised type, the separator's character code, and the text of the SEPARADOR box. A comma
  // gives 44 with an empty box, while the bar gives code 0 and goes to the box.
  struct Caso {
    const char* tipo;
    const char* separador;
    const char* esperadoTipo;
    int codigo;
    const char* caja;
  } casos[] = {
      {"f", "\t", "F", 9, ""},       // a Tab keeps its character
      {"", ",", "D", 44, ""},        // anything but F is delimited
      {"D", "", "D", 0, ""},         // a blank separator ticks "Otro", box empty
      {"X", "|", "D", 0, "|"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.separador);
    // Every case stores its mask under the same name M, so the previous one is removed first. The
    // values go in as parameters, which lets the Tab through unchanged.
    Cn().Execute(QStringLiteral("DELETE FROM TA_IMPORTACUENTAS"));
    Cn().Execute(QStringLiteral("INSERT INTO TA_IMPORTACUENTAS (nombre, Tipo_Archivo, Separador) VALUES ('M', ?, ?)"),
                 {Variant(QString::fromLatin1(k.tipo)), Variant(QString::fromLatin1(k.separador))});
    Cabecera c;
    ASSERT_TRUE(Cargar(Cn(), QStringLiteral("M"), c, est, eq));
    EXPECT_EQ(c.Tipo_Archivo, QString::fromLatin1(k.esperadoTipo));
    EXPECT_EQ(c.separadorCodigo, k.codigo);
    EXPECT_EQ(c.Caja(QStringLiteral("SEPARADOR")), QString::fromLatin1(k.caja));
  }
  // "Otro" with blanks round the character stores it trimmed.
  Cabecera c = Ejemplo(QStringLiteral("N"));
  // With code 0 the separator to store is taken from the SEPARADOR box.
  c.separadorCodigo = 0;
  c.SetCaja(QStringLiteral("SEPARADOR"), QStringLiteral(" | "));
  ASSERT_TRUE(Grabar(Cn(), c, est, eq, QString()));
  // The filter is needed because the mask M of the last case is still in the table.
  EXPECT_EQ(Filas(QStringLiteral("SELECT Separador FROM TA_IMPORTACUENTAS WHERE nombre = 'N'")),
            QStringList{QStringLiteral("|")});
}

// The save replaces a mask that already has a row, so a partial write would show either as VIEJO
// lost or as only some of A, B and C stored.
TEST_F(MascaraImportacionTest, UnaGrabacionRechazadaAMitadNoGuardaNada) {
  TodoONada::Grabacion g;
  // Clears both tables before storing the old mask, so it can be run again from the same state.
  // est is refilled only after that save, since grabar reads it by reference. A failed ASSERT_TRUE
  // in here leaves the lambda, not the test.
  g.preparar = [&] {
    Cn().Execute(QStringLiteral("DELETE FROM TA_IMPORTACUENTAS"));
    Cn().Execute(QStringLiteral("DELETE FROM TA_IMPORTACUENTASDETALLE"));
    BufferCajas viejo = NuevaEstructura();
    viejo.SetCampo(1, NOMBRE, QStringLiteral("VIEJO"));
    ASSERT_TRUE(Grabar(Cn(), Ejemplo(QStringLiteral("M")), viejo, eq, QString()));
    est = NuevaEstructura();
    for (const char* n : {"A", "B", "C"}) est.Agregar({QString::fromLatin1(n), QStringLiteral("1")});
  };
  // The result of Grabar is dropped: the outcome is judged by the rows that filas reads back.
  g.grabar = [&] { Grabar(Cn(), Ejemplo(QStringLiteral("M")), est, eq, QStringLiteral("Interfaz de Cuentas")); };
  g.filas = [&] {
    return Filas(QStringLiteral("SELECT Nombre_CAMPO FROM TA_IMPORTACUENTASDETALLE ORDER BY Secuencia"));
  };
  // VIEJO is the row preparar stores; A, B and C are what a save that runs to its end leaves, in
  // Secuencia order.
  g.anteriores = {QStringLiteral("VIEJO")};
  g.completas = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  TodoONada::Comprobar(Cn(), QStringLiteral("TA_IMPORTACUENTASDETALLE"), 2, g, mensajes);
}

}  // namespace
