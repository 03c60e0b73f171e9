// Test kind: screen
// Building a projection only reads. The administrator updates the demo definition's
// balances; a user whose chart and journal hide both accounts of "Ventas al Contado"
// builds a projection of it: every stored balance and control row stays as the update
// left it, and his grid holds what he may read, the figures an administrator gets
// from a journal without those accounts' lines. The build takes no write lock: it
// runs while another workstation holds the file, and on a connection that may only
// read. His own "Actualizar Saldos" is refused and writes nothing; a user whose views
// hide nothing still updates.
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/PantallaProyeccionFixture.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"
#include "support/OtroPuesto.h"
#include "support/UsuarioSinDerechos.h"

using namespace GrillaProyeccion;

namespace {

namespace cu = DemoEmpresa::cuentas;

const QString kCodigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);

// A subgroup's stored balance of one month (1..12) as the update left it: summed over
// the subgroup's rows, exactly, and rounded to whole units as the grid shows it.
Currency Guardado(const QString& grupo, const QString& subgrupo, int mes) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT SALDOPERIODO%1 AS SALDO FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                         "AND LTRIM(RTRIM(NOMBRE_GRUPO)) = ? AND LTRIM(RTRIM(NOMBRE_SUBGRUPO)) = ?")
              .arg(mes),
          &gDB().gCnn, {Variant(kCodigo.trimmed()), Variant(grupo.trimmed()), Variant(subgrupo.trimmed())});
  Currency suma;
  for (; !rs.Eof(); rs.MoveNext()) suma += Utilidades::NoNuloImporte(rs.Value(QStringLiteral("SALDO")));
  return suma.Round(0);
}
const QString kVentas = QStringLiteral("01 - Ventas al Contado");

class SaldosDelLector : public PantallaProyeccionFixture {
 protected:
  void AntesDeCrear() override { prueba::UsuarioSinDerechos(archivo_, {cu::Ventas, cu::IvaDebito}, true); }

  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    ASSERT_TRUE(gDB().gEsAdmin);
    ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(kCodigo));
    ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  }

  // Every stored balance of the definitions and every control row (but its number,
  // which another update gives anew), as the file holds them.
  QList<QStringList> Guardados() {
    return Filas(archivo_, "SELECT * FROM [MA_VELM-DETALLE] ORDER BY ID") +
           Filas(archivo_, "SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, "
                           "[NUMERO ASIENTO], FECHA, TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER] "
                           "FROM MA_VELM_CONTROL ORDER BY ID");
  }

  // The grid of a fresh build of the demo definition, every cell's text.
  QList<QStringList> Construida() {
    MsFlex_Inicializa(Grilla());
    Caja(2)->setText(QStringLiteral("03/2027"));
    Asignar_Datos(*frm_, kCodigo);
    return Celdas();
  }

  static int Fila(const QList<QStringList>& celdas, const QString& etiqueta) {
    for (int r = 0; r < celdas.size(); ++r)
      if (celdas[r].value(0) == etiqueta) return r;
    ADD_FAILURE() << etiqueta.toStdString();
    return 0;
  }
};

TEST_F(SaldosDelLector, SinDerechosVeLoQuePuedeLeerYLosSaldosGuardadosQuedanComoLosDejoLaActualizacion) {
  const QList<QStringList> guardados = Guardados();
  ASSERT_GT(Filas(archivo_, "SELECT * FROM MA_VELM_CONTROL").size(), 100);

  // Nothing hidden from him: the administrator is shown, month by month, what the
  // update stored, summed and rounded as the stored rows are read.
  const QList<QStringList> delAdministrador = Construida();
  const std::optional<DefinicionVelmar> d = AlmacenVelmar::Cargar(kCodigo);
  ASSERT_TRUE(d.has_value());
  int subgrupos = 0;
  for (const GrupoVelmar& g : d->Grupos)
    for (const SubgrupoVelmar& s : g.Subgrupos) {
      const int r = Fila(delAdministrador, s.Nombre.trimmed());
      for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(ImporteCelda(Grilla(), r, k), Guardado(g.Nombre, s.Nombre, k))
            << s.Nombre.toStdString() << " " << k;
      ++subgrupos;
    }
  EXPECT_GT(subgrupos, 5);
  EXPECT_EQ(Guardados(), guardados);

  gDB().gEsAdmin = false;
  const QList<QStringList> suya = Construida();
  EXPECT_EQ(Guardados(), guardados);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  const int ventas = Fila(suya, kVentas);
  ASSERT_FALSE(delAdministrador[ventas][1].isEmpty());
  EXPECT_EQ(suya[ventas], QStringList{kVentas} + QStringList(suya[ventas].size() - 1));
  EXPECT_NE(suya, delAdministrador);

  // What he may read: the journal without the hidden accounts' lines.
  Sql(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TRIM(CUENTA) IN ('%1', '%2')")
          .arg(QString::fromLatin1(cu::Ventas), QString::fromLatin1(cu::IvaDebito)));
  gDB().gEsAdmin = true;
  EXPECT_EQ(Construida(), suya);
}

// The update stores the definition's balances for every reader: refused to the user
// who does not see everything (the box names nothing, nothing is written); a user who
// is no administrator but whose views hide nothing updates as the administrator does.
TEST_F(SaldosDelLector, ActualizarSaldosSoloParaQuienVeTodo) {
  const QList<QStringList> guardados = Guardados();
  gDB().gEsAdmin = false;
  EXPECT_FALSE(KtVelmRp::ArmarSaldosVelm(kCodigo));
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text,
            "Su usuario no puede ver todas las cuentas y asientos de la empresa: los saldos del Velmar solo puede "
            "actualizarlos un usuario que los vea todos.\n\nNo se grabó ningún cambio: la operación se deshizo por "
            "completo y los datos quedaron como estaban.");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
  EXPECT_EQ(Guardados(), guardados);
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  mensajes_.shown.clear();
  Sql("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1");
  Sql("DROP VIEW SS_MA_CUENTAS");
  Sql("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS");
  Sql("DROP VIEW SS_MV_ASIENTOS");
  Sql("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS");
  EXPECT_TRUE(KtVelmRp::ArmarSaldosVelm(kCodigo));
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Guardados(), guardados);
}

// Another workstation holding the write lock, or a connection that may only read:
// the build goes through, without a box, and gives each user what it gives him on a
// free file.
TEST_F(SaldosDelLector, SeArmaConLaBaseTomadaPorOtroPuestoYEnSoloLectura) {
  const QString cadena = gDB().gConnString;
  const QList<QStringList> guardados = Guardados();
  for (const bool administrador : {true, false}) {
    gDB().gEsAdmin = administrador;
    const QList<QStringList> libre = Construida();
    {
      SCOPED_TRACE(administrador ? "otro puesto, administrador" : "otro puesto, sin derechos");
      gDB().gCnn.SetCommandTimeout(1);  // a wait on the other workstation would fail the build
      OtroPuesto otro(cadena);
      otro.Cn().Execute(QStringLiteral("UPDATE [MA_VELMAR] SET NOMBRE = NOMBRE"));
      EXPECT_EQ(Construida(), libre);
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
      EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    }
    {
      SCOPED_TRACE(administrador ? "solo lectura, administrador" : "solo lectura, sin derechos");
      gDB().gCnn.Close();
      gDB().gCnn.Open(cadena + QStringLiteral(";Mode=Read"));
      ASSERT_EQ(gDB().gCnn.Mode(), ado::adModeRead);
      EXPECT_EQ(Construida(), libre);
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
      gDB().gCnn.Close();
      gDB().gCnn.Open(cadena);
    }
  }
  EXPECT_EQ(Guardados(), guardados);
}

}  // namespace
