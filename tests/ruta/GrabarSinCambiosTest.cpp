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
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/ListaConsulta.h"
#include "platform/toolbar/UtilTav.h"
#include "support/DefinicionInterfaz.h"
#include "velmar/projection/frm_VelmarP.h"
#include "support/TempDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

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
      {"FrmCalculo_Bienes", "its GRABAR posts the year's adjustment and depreciation from sheets built afresh: a "
                            "posting adds journal lines by nature, so it has no unchanged save (the sheet takes the "
                            "assets through the user's view, and the posting is tested with it)"},
      {"frmAnulPlanilla", "its one command annuls a posted sheet control (a reversal with its own refusal), no save"},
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

// Columns a save writes anew by design whatever it holds, left out of the digests: the
// time a row was rewritten; a Velmar definition's mark of a save after its first (which
// the projection reads to tell its user once that the definition changed); and the row
// number of a table whose save replaces a record's rows whole, which nothing refers to.
QStringList Sellos(const QString& tabla) {
  static const QStringList renumeradas{QStringLiteral("MA_VELM-DETALLE"), QStringLiteral("MA_VELM_PROYECTADO")};
  QStringList sellos{QStringLiteral("fechahora_modificacion"), QStringLiteral("MODIFICADO")};
  if (renumeradas.contains(tabla, Qt::CaseInsensitive)) sellos << QStringLiteral("ID");
  return sellos;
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
    SetMessageService(&respuestas_);
    Catalogo::InstalarDialogos();
    Catalogo::RegistrarPantallas();
  }
  void TearDown() override {
    Lib_FrmCons3::SetPresentador(nullptr);
    Lib_FrmCons3Tree::SetPresentador(nullptr);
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
      for (const QString& tabla : tablas) {
        huellas.insert(tabla, QCryptographicHash::hash(prueba::Tabla(db, QLatin1Char('[') + tabla + QLatin1Char(']'), Sellos(tabla))
                                                           .join(QLatin1Char('\n'))
                                                           .toUtf8(),
                                                       QCryptographicHash::Sha256));
      }
    });
    return huellas;
  }

  QString archivo_;
  QStringList ocultas_;
  SoloGraba respuestas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, GrabarSinCambios, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Administrador" : "SinDerechos"); });

// A box typed and confirmed as a user does.
void Confirmar(QLineEdit* caja, const QString& texto) {
  caja->setFocus();
  caja->clear();
  QTest::keyClicks(caja, texto);
  QTest::keyClick(caja, Qt::Key_Return);
  QApplication::processEvents();
}

// Steps a screen needs before the sweep loads its first record, by screen: the demo
// company holds none of its records, and the screen's own save stores one as the
// program stores it (naming a hidden account), for the sweep to load and save again.
using Preparacion = std::function<void(QWidget* ventana, const QStringList& ocultas)>;
const QMap<QString, Preparacion>& Preparaciones() {
  static const QMap<QString, Preparacion> pasos{
      // A projection of the first definition built to its proposed end month and saved.
      {"frm_VelmarP",
       [](QWidget* ventana, const QStringList&) {
         auto* f = dynamic_cast<frm_VelmarP*>(ventana);
         ASSERT_TRUE(f);
         Confirmar(f->CajaNombre(), QStringLiteral("PROYECCION"));
         f->CajaCodigo()->setFocus();
         f->UtilTav1->Boton(QStringLiteral("CONSULTAR"))->click();
         QApplication::processEvents();
         Confirmar(f->CajaPeriodoFin(), f->CajaPeriodoFin()->text());
         ASSERT_GT(f->MSFlexGrid1->rowCount(), 1);
         f->UtilTav1->Boton(QStringLiteral("GRABAR"))->click();
         QApplication::processEvents();
         // Then opened again from the name box's lookup, as a user reopens it.
         QTest::mouseClick(f->CajaNombre(), Qt::RightButton);
         QApplication::processEvents();
       }},
      {"FrmTA_Interface",
       [](QWidget* ventana, const QStringList& ocultas) {
         auto* f = dynamic_cast<FrmTA_Interface*>(ventana);
         ASSERT_TRUE(f);
         f->Modo = ModoEdicion::Alta;
         definiciones::Escribir(*f, QStringLiteral("VENTAS"));
         // A subledger of the demo company, which the save checks.
         f->CajaEncabezado(1)->setText(
             gDB().gCnn.Execute(QStringLiteral("SELECT MIN(CODIGO) FROM MA_SUBDIARIOS"))(0).Value().ToString());
         definiciones::Llenar(f->PagEquivalencias->EquivCta, {{"V1", ocultas.value(0)}, {"V2", ocultas.value(2)}});
         f->Actualizar_Datos();
         ASSERT_FALSE(f->HayError);
       }},
  };
  return pasos;
}

// The lookup takes its first row, as a user who opens the first record it offers.
void ElegirPrimera() {
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) {
    if (d.ListView1->topLevelItemCount() > 0) d.ListView1->setCurrentItem(d.ListView1->topLevelItem(0));
    d.CmdAceptar_Click();
  });
  Lib_FrmCons3Tree::SetPresentador([](Lib_FrmCons3Tree& d) {
    // The tree's first node is its root, which names no record.
    if (d.Nodos().size() > 1) d.TreeV->setCurrentItem(d.Nodos().at(1));
    d.CmdAceptar_Click();
  });
}

// A screen that edits one record opens on its key box with its lookup offered: the
// lookup's first record, confirmed in the key box, is what a user would load.
void CargarPrimerRegistro(QWidget* ventana) {
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    if (barra->window() == ventana && barra->HabilitaConsultar()) {
      barra->Boton(QStringLiteral("CONSULTAR"))->click();
      QApplication::processEvents();
      return;
    }
}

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
    const QMap<QString, QByteArray> despues = Huellas();
    for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
      if (despues.value(it.key()) != it.value()) cambios << nombre + QStringLiteral(": ") + it.key();
  });
  EXPECT_TRUE(sinGrabar.isEmpty()) << "no GRABAR nor Aceptar, and not named: " << sinGrabar.join(' ').toStdString();
  EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString() << "\n" << respuestas_.textos.join('\n').toStdString();
  for (const char* nombre : {"FrmTa_Bienes", "Frm_LibrosIva", "frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES",
                             "FrmTA_Importacion", "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface"}) EXPECT_TRUE(grabadas.contains(QLatin1String(nombre))) << nombre;
}

}  // namespace
