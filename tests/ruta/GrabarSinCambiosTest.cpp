// Test kind: screen
// Every screen and dialog of the catalogue that saves (the toolbar's GRABAR, or its
// Aceptar), opened on the demo company and saved without a change, leaves every
// table as it was: for a user whose chart hides accounts the screen's data holds
// (an account of the journal, an asset account, accounts marked in the VAT books),
// and for an administrator. The sweep walks the catalogue, so a new screen is saved
// here without anyone listing it; one it cannot save is named below with the reason.
#include "support/AppFixture.h"
#include "catalogo/Catalogo.h"
#include "platform/toolbar/UtilTav.h"
#include "support/TempDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QToolButton>

namespace {

// Answers as a user who only saves: yes to a question before a save, never to a
// destructive one, and Abort at an error box.
class SoloGraba : public MessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    textos << caja.prompt;
    const int botones = caja.style & 0xF;
    if (botones == vb::AbortRetryIgnore) return vb::Abort;
    if (botones == vb::YesNo || botones == vb::YesNoCancel) return (caja.style & vb::Destructiva) ? vb::No : vb::Yes;
    if (botones == vb::RetryCancel || botones == vb::OKCancel) return vb::Cancel;
    return vb::OK;
  }
  QString Pedir(const CajaEntrada& caja) override { return caja.defaultText; }
  QStringList textos;
};

// What the sweep does not save, with the reason. Anything else of the catalogue that
// offers no enabled GRABAR and no Aceptar fails the sweep until it is named here.
const QMap<QString, QString>& NoSeGraban() {
  static const QMap<QString, QString> lista{
      {"frm_Velmar", "saves a definition loaded by its code; opened, it holds none and GRABAR is off"},
      {"frm_VelmarP", "saves a projection loaded by its code; opened, it holds none and GRABAR is off"},
      {"frmTA_TITCOPIADORES", "edits one copy-book title by its key; opened, it holds none and GRABAR is off"},
      {"FrmCalculo_Bienes", "saves the calculation of a period chosen first; opened, it holds none and GRABAR is off"},
      {"frmAnulPlanilla", "its one command annuls a posted sheet control (a reversal with its own refusal), no save"},
      {"FrmTA_Importacion", "saves an import mask loaded by its name; opened, it holds none and GRABAR is off"},
      {"frmTA_RANGOS_DATOS_ADIC", "edits one range by its key; opened, it holds none and GRABAR is off"},
      {"FrmTA_Interface", "saves a definition loaded by its code; opened, it holds none and GRABAR is off"},
      {"FrmTransmisiones", "its one command annuls a received batch (a deletion with its own refusal), no save"},
      {"FrmBiblioGrafia", "Aceptar closes the bibliography, which ends the program: it shows, it saves nothing"},
      {"frmAcceso", "the connection dialog: it connects to a database and saves nothing of the company"},
      {"FrmKT_About", "shows the program's name and version"},
      {"Frm_Splash", "shows the program's name while it starts"},
      {"frmMenus", "holds a context menu of the publications screen"},
      {"FrmMvVentas", "a form kept for the suite's sake, with no data and no behaviour"},
      {"FrmTreeCuentas", "the chart as a tree: it only displays"},
      {"Progreso", "the progress window"},
      {"MsgBox", "a message box"},
      {"InputBox", "an input box"},
      {"QFileDialog", "the file dialog"},
  };
  return lista;
}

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
      ASSERT_FALSE(diario.isEmpty());
      ASSERT_FALSE(bienes.isEmpty());
      ocultas_ = {diario, bienes};
      const QString lista = "('" + diario + "', '" + bienes + "')";
      // Each book holds a hidden account and one the user sees.
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Compras = 1 WHERE TRIM(CODIGO) = '" + bienes + "'");
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Ventas = 1 WHERE TRIM(CODIGO) = '" + diario + "'");
      crudo("UPDATE MA_CUENTAS SET Libro_IVA_Compras = 1 WHERE CODIGO = (SELECT MIN(CODIGO) FROM MA_CUENTAS WHERE "
            "TITULO = 0 AND TRIM(CODIGO) NOT IN " + lista + ")");
      crudo("DROP VIEW SS_MA_CUENTAS");
      crudo("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) NOT IN " + lista);
      crudo("DROP VIEW SS_MV_ASIENTOS");
      crudo("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE TRIM(CUENTA) NOT IN " + lista);
      crudo(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'"));
      crudo(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(administrador ? 1 : 0));
    });
    SetMessageService(&respuestas_);
    Catalogo::InstalarDialogos();
    Catalogo::RegistrarPantallas();
  }
  void TearDown() override {
    SetMessageService(&mensajes_);
    AppFixture::TearDown();
  }

  // Every table of the file, each as a digest of its rows.
  QMap<QString, QByteArray> Huellas() {
    QMap<QString, QByteArray> huellas;
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      EXPECT_TRUE(db.open());
      SqliteDialect::Install(db);
      QStringList tablas;
      QSqlQuery q = prueba::Consultar(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                         "name NOT LIKE 'sqlite_%' ORDER BY name"));
      while (q.next()) tablas << q.value(0).toString();
      q.finish();
      for (const QString& tabla : tablas)
        huellas.insert(tabla, QCryptographicHash::hash(prueba::Tabla(db, QLatin1Char('[') + tabla + QLatin1Char(']')).join(QLatin1Char('\n')).toUtf8(),
                                                       QCryptographicHash::Sha256));
    });
    return huellas;
  }

  QString archivo_;
  QStringList ocultas_;
  SoloGraba respuestas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, GrabarSinCambios, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Administrador" : "SinDerechos"); });

// The command that saves what the window shows: its toolbar's GRABAR when enabled,
// else an enabled Aceptar button; null when it offers neither.
QAbstractButton* Grabar(QWidget* ventana) {
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    if (barra->window() == ventana && barra->HabilitaGrabar()) return barra->Boton(QStringLiteral("GRABAR"));
  for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
    if (b->window() == ventana && b->objectName().compare(QLatin1String("CmdAceptar"), Qt::CaseInsensitive) == 0 &&
        b->isEnabled() && b->isVisibleTo(ventana))
      return b;
  return nullptr;
}

TEST_P(GrabarSinCambios, CadaPantallaGrabadaSinCambiosDejaCadaTablaComoEstaba) {
  QStringList grabadas, sinGrabar, cambios;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (NoSeGraban().contains(nombre)) return;
    QAbstractButton* grabar = Grabar(ventana);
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
    const QMap<QString, QByteArray> despues = Huellas();
    for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
      if (despues.value(it.key()) != it.value()) cambios << nombre + QStringLiteral(": ") + it.key();
  });
  EXPECT_TRUE(sinGrabar.isEmpty()) << "no GRABAR nor Aceptar, and not named: " << sinGrabar.join(' ').toStdString();
  EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString() << "\n" << respuestas_.textos.join('\n').toStdString();
  for (const char* nombre : {"FrmTa_Bienes", "Frm_LibrosIva"}) EXPECT_TRUE(grabadas.contains(QLatin1String(nombre))) << nombre;
}

}  // namespace
