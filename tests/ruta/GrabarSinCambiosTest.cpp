// Test kind: screen
// Every screen and dialog of the catalogue that saves (the toolbar's GRABAR, or its
// Aceptar), opened on the demo company and saved without a change, leaves every
// table as it was: for a user whose chart hides accounts the screen's data holds
// (an account of the journal, an asset account, accounts marked in the VAT books,
// accounts of the Velmar definition's groups and principal list, accounts a range, a
// copy-book title, an import mask and an import definition span or name), and for an
// administrator. A screen that opens with nothing to save is loaded as a user loads
// it: the first record its key box's lookup offers; a screen whose records the demo
// company lacks first stores one by a step of its own, kept in one table by screen.
// The sweep walks the catalogue, so a new screen is saved here without anyone listing
// it; one it cannot save is named below with the reason.
#include "support/AppFixture.h"
#include "catalogo/Catalogo.h"
#include "ruta/BarridoCatalogo.h"

namespace {

using namespace barrido_catalogo;

class GrabarSinCambios : public AppFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    archivo_ = CopiarDemo();
    const bool administrador = GetParam();
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      auto texto = [&](const QString& sql) { return prueba::Valor(db, sql).toString().trimmed(); };
      auto crudo = [&](const QString& sql) { prueba::Consultar(db, sql); };
      // The account with most lines of the year, and the first asset account.
      const QString diario = texto("SELECT TRIM(CUENTA) FROM MV_ASIENTOS GROUP BY TRIM(CUENTA) ORDER BY COUNT(*) DESC, 1 LIMIT 1");
      const QString bienes = texto("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE BIENES = 1 AND TRIM(CODIGO) <> '" + diario +
                                   "' ORDER BY CODIGO LIMIT 1");
      // An account of the Velmar definition's groups and one of its principal accounts.
      const QString velmar = texto("SELECT MIN(TRIM(CUENTA)) FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) <> '' AND "
                                   "TRIM(CUENTA) NOT IN ('" + diario + "', '" + bienes + "')");
      const QString principal = texto("SELECT MIN(TRIM(CUENTA)) FROM MA_VELM_CTAS_PRINCIPALES WHERE TRIM(CUENTA) NOT IN ('" +
                                      diario + "', '" + bienes + "', '" + velmar + "')");
      // A title account, which an account-import mask names.
      const QString titulo = texto("SELECT MIN(TRIM(CODIGO)) FROM MA_CUENTAS WHERE TITULO = 1");
      ASSERT_FALSE(titulo.isEmpty());
      ASSERT_FALSE(diario.isEmpty());
      ASSERT_FALSE(bienes.isEmpty());
      ASSERT_FALSE(velmar.isEmpty());
      ASSERT_FALSE(principal.isEmpty());
      ocultas_ = {diario, bienes, velmar, principal, titulo};
      const QString lista = "('" + ocultas_.join(QStringLiteral("', '")) + "')";
      // Each book holds a hidden account and one the user sees.
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Compras = 1 WHERE TRIM(CODIGO) = '" + bienes + "'");
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Ventas = 1 WHERE TRIM(CODIGO) = '" + diario + "'");
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Compras = 1 WHERE CODIGO = (SELECT MIN(CODIGO) FROM MA_CUENTAS WHERE "
            "TITULO = 0 AND TRIM(CODIGO) NOT IN " + lista + ")");
      // The demo company keeps no copy-book title, range of additional data nor
      // account-import mask: one of each, as their screens store them, spanning or
      // naming the hidden accounts.
      // Their bounds are accounts the user sees and may post to, as their checks ask.
      const QString imputables = "FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0 AND BLOQUEO = 0 AND "
                                 "TRIM(CODIGO) NOT IN " + lista;
      const QString desde = texto("SELECT MIN(TRIM(CODIGO)) " + imputables);
      const QString hasta = texto("SELECT MAX(TRIM(CODIGO)) " + imputables);
      crudo("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   1', 'LIBRO GENERAL', '" +
            desde + "', '" + hasta + "', '')");
      crudo("INSERT INTO TA_RANGOS_DATOS_ADIC (\"CUENTA-DESDE\", \"CUENTA-HASTA\", DESCRIPCION, Vista, PideVencimiento) "
            "VALUES ('" + desde + "', '" + hasta + "', 'TODO EL PLAN', NULL, 0)");
      crudo("UPDATE MA_CUENTAS SET TipoVista = 'NN', PideVencimiento = 0");
      crudo("INSERT INTO TA_IMPORTACUENTAS (nombre, CUENTA, Tipo_Archivo, Separador, Calificador, CAMPO_CODIGO, "
            "CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA) VALUES ('CLIENTES', '" + titulo + "', 'D', ';', '\"', 'COD', "
            "'DESC', ' ', ' ')");
      crudo("DROP VIEW SS_MA_CUENTAS");
      crudo("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) NOT IN " + lista);
      crudo("DROP VIEW SS_MV_ASIENTOS");
      crudo("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE TRIM(CUENTA) NOT IN " + lista);
      crudo(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'"));
      crudo(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(administrador ? 1 : 0));
    });
    barrido_catalogo::AbrirCatalogo(&respuestas_);
  }
  void TearDown() override {
    barrido_catalogo::CerrarCatalogo(&mensajes_);
    AppFixture::TearDown();
  }

  // Every table of the file, each as a digest of its rows.
  QMap<QString, QByteArray> Huellas() {
    QMap<QString, QByteArray> huellas;
    LeerArchivo(archivo_, [&](QSqlDatabase& db) { huellas = barrido_catalogo::Huellas(db); });
    return huellas;
  }

  QString archivo_;
  QStringList ocultas_;
  SoloGraba respuestas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, GrabarSinCambios, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Administrador" : "SinDerechos"); });

TEST_P(GrabarSinCambios, CadaPantallaGrabadaSinCambiosDejaCadaTablaComoEstaba) {
  QStringList grabadas, sinGrabar, cambios;
  ElegirPrimera();
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (NoSeGraban().contains(nombre)) return;
    QAbstractButton* grabar = Grabar(ventana);
    if (!grabar) {
      if (Preparaciones().contains(nombre)) Preparaciones()[nombre](ventana, ocultas_);
      grabar = Grabar(ventana);
    }
    if (!grabar) {
      CargarPrimerRegistro(ventana);
      grabar = Grabar(ventana);
    }
    if (!grabar) {
      sinGrabar << nombre;
      return;
    }
    // The user is the one the case makes: the rewrite hides the accounts from him alone.
    const bool oculta = gDB().Ruta(QStringLiteral("SELECT * FROM MA_CUENTAS")).contains(QLatin1String("SS_MA_CUENTAS"));
    EXPECT_EQ(oculta, !GetParam()) << nombre.toStdString();
    const QMap<QString, QByteArray> antes = Huellas();
    grabar->click();
    QApplication::processEvents();
    // A screen that closes after its save ends the program, as its last window; the
    // next one starts as the program starts it again.
    if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
    grabadas << nombre;
    for (const QString& tabla : Cambiadas(antes, Huellas())) cambios << nombre + QStringLiteral(": ") + tabla;
  });
  EXPECT_TRUE(sinGrabar.isEmpty()) << "no GRABAR nor Aceptar, and not named: " << sinGrabar.join(' ').toStdString();
  EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString() << "\n" << respuestas_.textos.join('\n').toStdString();
  for (const char* nombre : {"FrmTa_Bienes", "Frm_LibrosIva", "frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES",
                             "FrmTA_Importacion", "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface"}) EXPECT_TRUE(grabadas.contains(QLatin1String(nombre))) << nombre;
}

}  // namespace
