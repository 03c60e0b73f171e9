// Test kind: screen
// A saved projection's record as its owner, the administrator and another reader meet
// it through the screen: two of the definition's accounts at one place in it still tell
// the owner's work as his; one that cannot be read is said to be so in Spanish, only its
// owner or the administrator saves over it or deletes it, and no piece of it ever shows
// on the grid; one that does not fit the table stops the save.
#include "velmar/projection/ProyeccionConDuenoFixture.h"

#include <algorithm>

namespace {

using namespace proyeccion_lector;

const QString kDanado = QStringLiteral("dañado");

bool Dicho(const QStringList& textos, const QString& parte) {
  return std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return t.contains(parte); });
}

// On the demo company with one account added to the wages, LUIS (sales, VAT debit and
// petty cash hidden) types on a real and a projected month of the wages and saves: he
// reopens it as he saved it, whatever place the new account takes in its record.
TEST_F(ProyeccionConDueno, ConUnaCuentaMasEnSueldosLaSuyaSeAbreComoLaGrabo) {
  Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('69900004907', 'Cargas Sociales')");
  CuentaEnSueldos(QStringLiteral("69900004907"));
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica});
  const QList<QStringList> suya =
      Grabada("LUIS", false, QStringLiteral("MIA"), {{kSueldos, 1, "1234567"}, {kSueldos, 14, "555"}});
  ASSERT_FALSE(frm_->HayError);
  for (const char* quien : {"LUIS", "ANA"}) {
    SCOPED_TRACE(quien);
    ComoUsuario(quien, false);
    mensajes_.shown.clear();
    EXPECT_EQ(Abierta(QStringLiteral("MIA")), suya);
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  }
}

// Its record damaged (a piece changed, a piece lost) and a piece planted in a cell the
// grid shows: its owner and the administrator are told and may save over it or delete
// it; another reader narrowed alike is refused, told why; no piece shows to anyone, and
// a save over it keeps none of the damaged ones.
TEST_F(ProyeccionEnColumnasAngostas, UnRegistroQueNoSePuedeLeerSeDiceYNingunTrozoSeMuestra) {
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica});
  Grabada("LUIS", false, QStringLiteral("MIA"), {{kSueldos, 1, "1234567"}, {kSueldos, 14, "555"}});
  ASSERT_FALSE(frm_->HayError);
  // The record was cut over several cells of the heading row, past "Total".
  ASSERT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE COLUMNA19 LIKE '#P3:%'"),
            QList<QStringList>{{QStringLiteral("1")}});
  Respaldar();
  const QString primera = QStringLiteral("(SELECT MIN(ID) FROM MA_VELM_PROYECTADO)");
  enum class Dano { Cambiado, Perdido };
  const struct {
    const char* caso;
    Dano dano;
    const char* lector;
    bool admin;
    bool puede;
  } casos[] = {
      {"un trozo cambiado, su dueno", Dano::Cambiado, "LUIS", false, true},
      {"un trozo perdido, su dueno", Dano::Perdido, "LUIS", false, true},
      {"un trozo cambiado, el administrador", Dano::Cambiado, "ADMIN", true, true},
      {"un trozo perdido, otra con sus permisos", Dano::Perdido, "ANA", false, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Restaurar();
    if (caso.dano == Dano::Cambiado)
      Sql("UPDATE MA_VELM_PROYECTADO SET COLUMNA19 = substr(COLUMNA19, 1, length(COLUMNA19) - 1) || CASE WHEN "
          "substr(COLUMNA19, -1) = 'A' THEN 'B' ELSE 'A' END WHERE ID = " + primera);
    else
      Sql("UPDATE MA_VELM_PROYECTADO SET COLUMNA19 = '' WHERE ID = " + primera);
    Sql("UPDATE MA_VELM_PROYECTADO SET COLUMNA3 = '#P3:4zzzz' WHERE ID = " + primera + " + 5");
    ComoUsuario(caso.lector, caso.admin);
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("MIA"));
    for (const QStringList& fila : abierta)
      for (const QString& celda : fila) EXPECT_FALSE(celda.startsWith(QLatin1Char('#'))) << celda.toStdString();
    EXPECT_EQ(Dicho(Textos(), kDanado), caso.puede) << Textos().join('\n').toStdString();
    if (caso.puede) {
      Actuar(QStringLiteral("MIA"), ModoEdicion::Modificacion);
      EXPECT_FALSE(frm_->HayError) << Textos().join('\n').toStdString();
      EXPECT_TRUE(Filas(archivo_, "SELECT ID FROM MA_VELM_PROYECTADO WHERE COLUMNA3 LIKE '#%'").isEmpty());
      mensajes_.shown.clear();
      Abierta(QStringLiteral("MIA"));
      EXPECT_FALSE(Dicho(Textos(), kDanado));
      Actuar(QStringLiteral("MIA"), ModoEdicion::Baja);
      EXPECT_FALSE(frm_->HayError);
      EXPECT_TRUE(Guardada(QStringLiteral("MIA")).isEmpty());
    } else {
      ReemplazaYBorra(QStringLiteral("MIA"), false);
      EXPECT_TRUE(Dicho(Textos(), kDanado)) << Textos().join('\n').toStdString();
    }
  }
}

// A table whose COLUMNA columns are just as many as the grid's and too narrow to hold
// its record: the save is stopped, he is told, and nothing is written.
class ProyeccionEnColumnasMinimas : public ProyeccionEnColumnasAngostas {
 protected:
  int Columnas() const override { return 17; }
  int Ancho() const override { return 5; }
};

TEST_F(ProyeccionEnColumnasMinimas, UnRegistroQueNoCabeDetieneElGrabado) {
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica});
  ComoUsuario("LUIS", false);
  Construida(false);
  ASSERT_EQ(Grilla()->columnCount(), 17);
  Actuar(QStringLiteral("MIA"), ModoEdicion::Alta);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_TRUE(Guardada(QStringLiteral("MIA")).isEmpty());
  EXPECT_TRUE(Dicho(Textos(), QStringLiteral("La proyección no se puede grabar"))) << Textos().join('\n').toStdString();
  EXPECT_TRUE(Dicho(Textos(), QStringLiteral("No se grabó ningún cambio")));
}

}  // namespace
