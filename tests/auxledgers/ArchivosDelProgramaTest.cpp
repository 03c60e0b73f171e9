// Test kind: database
// The general ledger and the subledger journal on the company files users have: the
// one the program makes at its first start, and a file of every earlier schema
// version brought up to date on opening. Each file is made through the program's
// connection, its schema steps and its rewriting, as the program of that version
// made it.
#include "Mayores.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The step that gave the work tables their length checks, and the one that mended
// them: the programs in between rewrote their casts.
constexpr int kPasoLargos = 10;
constexpr int kPasoBytes = 14;
const QString kConvertirBlob =
    QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE CHARINDEX('CONVERT_(''BLOB''', sql) > 0");

class ArchivosDelPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageService(&mensajes);
    DB_Dll::CarpetaPrograma = [this] { return carpeta.path(); };
    DB_Dll::TerminarPrograma = [] {};
    ado::SetEmbeddedFolder(carpeta.path());
    KTStuffContable::gPeriodo = QStringLiteral("2025");
  }

  void TearDown() override {
    if (gDB().gCnn.State() == ado::adStateOpen) gDB().gCnn.Close();
  }

  // A file as the program of `version` left it (0: the first releases, unstamped).
  // The programs before the mending step sent the work tables' length checks through
  // the rewriting that turned CAST(x AS BLOB) into CONVERT_('BLOB', x).
  QString ArchivoEnVersion(int version) {
    const QString path = carpeta.filePath(QStringLiteral("V%1.db").arg(version));
    ado::SetEmbeddedCreator([version](ado::Connection& cn) {
      static const QRegularExpression blob(QStringLiteral(R"(CAST\((\w+) AS BLOB\))"));
      const QStringList todas = EsquemaEmbebido::SentenciasDesde(0);
      const qsizetype hasta = todas.size() - EsquemaEmbebido::SentenciasDesde(std::max(version, 1)).size();
      const qsizetype reescritas =
          todas.size() - EsquemaEmbebido::SentenciasDesde(std::max(std::min(version, kPasoBytes - 1), 1)).size();
      for (qsizetype i = 0; i < hasta; ++i)
        cn.Execute(i < reescritas ? QString(todas[i]).replace(blob, QStringLiteral("CONVERT_('BLOB', \\1)")) : todas[i]);
      if (version > 0) cn.Execute(EsquemaEmbebido::SentenciaVersion(version));
    });
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
    cn.Close();
    ado::SetEmbeddedCreator(nullptr);
    return path;
  }

  void Abrir(const QString& cadena) {
    EsquemaEmbebido::Registrar();
    gDB().OpenServerADODB(false, 3, cadena, true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    ResetGlobalContable();
  }

  long Contar(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return static_cast<long>(rs(0).Value().ToLong());
  }

  // Builds both ledgers of the demo year for one user and gives their rows.
  std::pair<long, long> ArmarLibros() {
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    KTStuffContable::gUsuarioSesion = QStringLiteral("ana");
    QStringList centros;
    Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")), centros);
    // The demo company's entries are of the general journal (a blank type).
    QString desde = QStringLiteral("01/01/2025"), hasta = QStringLiteral("31/12/2025");
    Lbc_Asiento asiento;
    asiento.GeneraAuxiliarSubdiarios(desde, hasta, QString());
    return {Contar(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE Usuario = 'ana'")),
            Contar(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE Usuario = 'ana'"))};
  }

  void SinMensajes() {
    for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    mensajes.shown.clear();
  }

  QTemporaryDir carpeta;
  ScriptedMessageService mensajes;
};

TEST_F(ArchivosDelPrograma, LosLibrosSeArmanEnLaEmpresaQueCreaElPrimerInicio) {
  // No file under that name: the connection makes it, demo company included.
  ASSERT_NO_FATAL_FAILURE(Abrir(QStringLiteral("Provider=SQLOLEDB;Initial Catalog=EMPRESA")));
  ASSERT_TRUE(QFile::exists(carpeta.filePath(QStringLiteral("EMPRESA.db"))));
  EXPECT_EQ(Contar(kConvertirBlob), 0);
  const auto [mayor, subdiario] = ArmarLibros();
  EXPECT_GT(mayor, 0);
  EXPECT_GT(subdiario, 0);
  SinMensajes();
}

TEST_F(ArchivosDelPrograma, LosLibrosSeArmanEnUnArchivoDeCadaVersionAnteriorActualizado) {
  for (int version = 0; version < EsquemaEmbebido::VersionActual(); ++version) {
    SCOPED_TRACE(version);
    const QString path = ArchivoEnVersion(version);
    if (version >= kPasoLargos && version < kPasoBytes) {
      // As those programs left it: checks the engine cannot run.
      ado::SetEmbeddedUpgrader(nullptr);
      ado::Connection cn;
      cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
      ado::Recordset rs = cn.Execute(kConvertirBlob);
      EXPECT_EQ(rs(0).Value().ToLong(), 2);
      cn.Close();
    }
    ASSERT_NO_FATAL_FAILURE(Abrir(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path));
    EXPECT_EQ(Contar(QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
    EXPECT_EQ(Contar(kConvertirBlob), 0);
    DemoEmpresa::Cargar(gDB().gCnn);
    const auto [mayor, subdiario] = ArmarLibros();
    EXPECT_GT(mayor, 0);
    EXPECT_GT(subdiario, 0);
    SinMensajes();
    gDB().gCnn.Close();
  }
}

// An upgrade that a step cannot finish names the step in the user's language and
// leaves the file as it was.
TEST_F(ArchivosDelPrograma, UnaActualizacionQueNoTerminaLoDiceYDejaElArchivoComoEstaba) {
  const int anterior = EsquemaEmbebido::VersionActual() - 1;
  const QString path = ArchivoEnVersion(anterior);
  {
    // A table under the name of the last step's index, as a hand-mended file may have it.
    ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
    cn.Execute(QStringLiteral("CREATE TABLE IX_MV_ASIENTOS_PERIODO_FECHA (X INT)"));
    cn.Close();
  }
  EsquemaEmbebido::Registrar();
  ado::Connection cn;
  try {
    cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
    FAIL() << "the upgrade should have failed";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.Description().startsWith(
        QStringLiteral("No se pudo actualizar la base de datos de la versión %1 a la %2: falló el paso %2 (")
            .arg(anterior)
            .arg(EsquemaEmbebido::VersionActual())))
        << e.Description().toStdString();
    EXPECT_TRUE(e.Description().contains(QStringLiteral("La base de datos quedó como estaba, sin ningún cambio.")))
        << e.Description().toStdString();
  }
  ado::SetEmbeddedUpgrader(nullptr);
  cn.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + path);
  ado::Recordset rs = cn.Execute(QStringLiteral("PRAGMA user_version"));
  EXPECT_EQ(rs(0).Value().ToLong(), anterior);
  cn.Close();
}

}  // namespace
