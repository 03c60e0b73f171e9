// Test kind: database
// The embedded schema's version: a company file is stamped when made, an older file
// gains the later steps' tables on opening with its data kept, and a file stamped
// newer than the program is refused untouched.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "schema/EsquemaEmbebido.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

class VersionEsquemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("EMPRESA.db"));
    EsquemaEmbebido::CrearArchivo(path, true);
    EsquemaEmbebido::Registrar();
  }

  // Runs statements on the file past the program's connection.
  void Directo(const QStringList& sentencias) {
    const QString nombre = QUuid::createUuid().toString();
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);  // dropping a column reparses the schema and its collations
      QSqlQuery q(db);
      for (const QString& s : sentencias) ASSERT_TRUE(q.exec(s)) << s.toStdString() << " " << q.lastError().text().toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
  }

  long Valor(ado::Connection& cn, const QString& sql) {
    ado::Recordset rs = cn.Execute(sql);
    return static_cast<long>(rs(0).Value().ToLong());
  }

  QString Cadena() const { return QStringLiteral("Provider=SQLOLEDB;Data Source=") + path; }

  QTemporaryDir dir;
  QString path;
};

// What differs between the files the steps name (kPasos, schema/EsquemaEmbebido.cpp)
// and another list of them, by name, with what to do about each; empty when none.
std::string Diferencia(const QStringList& deLosPasos, const QStringList& otra, const char* donde) {
  QStringList lineas;
  for (const QString& f : deLosPasos)
    if (!otra.contains(f))
      lineas << QStringLiteral("%1: named by a step of kPasos but missing from %2; add it there").arg(f, QLatin1String(donde));
  for (const QString& f : otra)
    if (!deLosPasos.contains(f))
      lineas << QStringLiteral("%1: in %2 but named by no step; append {next version, {\":/schema/sql/%1\"}} to kPasos "
                               "(schema/EsquemaEmbebido.cpp)")
                    .arg(f, QLatin1String(donde));
  return lineas.join(QLatin1Char('\n')).toStdString();
}

// The steps name their files, the resource file lists them and the folder holds them:
// a file added to one list and not the other would be left out of new company files or
// fail only where it is read, so the three must name the same files, each step's once.
TEST(PasosEsquema, LosPasosElRecursoYLaCarpetaNombranLosMismosArchivos) {
  QStringList deLosPasos;
  for (int v = 1; v <= EsquemaEmbebido::VersionActual(); ++v) deLosPasos << EsquemaEmbebido::NombrePaso(v).split(QStringLiteral(", "));
  const qsizetype nombrados = deLosPasos.size();
  deLosPasos.removeDuplicates();
  EXPECT_EQ(deLosPasos.size(), nombrados) << "a file is named by two steps of kPasos (schema/EsquemaEmbebido.cpp)";
  deLosPasos.sort();
  QStringList delRecurso = QDir(QStringLiteral(":/schema/sql")).entryList(QDir::Files, QDir::Name);
  QStringList deLaCarpeta =
      QDir(QStringLiteral(VELMAR_SOURCE_DIR "/schema/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  const std::string recurso = Diferencia(deLosPasos, delRecurso, "schema/schema.qrc");
  EXPECT_TRUE(recurso.empty()) << recurso;
  const std::string carpeta = Diferencia(deLosPasos, deLaCarpeta, "schema/sql/");
  EXPECT_TRUE(carpeta.empty()) << carpeta;
  // Each step has statements to run, once its files are all where it reads them.
  if (!recurso.empty()) return;
  for (int v = 1; v <= EsquemaEmbebido::VersionActual(); ++v)
    EXPECT_FALSE(EsquemaEmbebido::SentenciasDelPaso(v).isEmpty()) << "step " << v << " of kPasos runs no statement";
}

TEST_F(VersionEsquemaTest, UnArchivoNuevoLlevaLaVersionActual) {
  ado::Connection cn;
  cn.Open(Cadena());
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
}

// What takes a file made now back to version v, derived from the steps after it: each
// table, view, column and index they make is taken away (a table a later step turned
// into a view is made again as its own step made it, a table a step rebuilt stays),
// and the file is stamped v. `nuevas` gets the tables and views the later steps bring.
QStringList HastaLaVersion(int v, QStringList* nuevas = nullptr) {
  QStringList quitar;
  static const QRegularExpression crear(
      QStringLiteral(R"(^\s*CREATE\s+(TABLE|VIEW)\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\S+))"),
      QRegularExpression::CaseInsensitiveOption);
  // Columns a later step adds to an older table, and its indexes, go as well.
  static const QRegularExpression agregar(
      QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+ADD\s+COLUMN\s+(\S+))"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression indice(QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+(\S+))"),
                                         QRegularExpression::CaseInsensitiveOption);
  // A table rebuilt under a new name and renamed back is no new table.
  static const QRegularExpression renombrar(QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+RENAME\s+TO\s+)"),
                                            QRegularExpression::CaseInsensitiveOption);
  // A table a later step drops to put a view of the same name in its place.
  static const QRegularExpression soltar(QStringLiteral(R"(^\s*DROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?(\S+))"),
                                         QRegularExpression::CaseInsensitiveOption);
  QStringList reconstruidas;
  QStringList soltadas;
  QStringList traidas;
  QSet<QString> alteradas;
  for (QString s : EsquemaEmbebido::SentenciasDesde(v < 1 ? 1 : v)) {
    // A statement keeps the comment lines above it.
    QStringList lineas = s.split(QLatin1Char('\n'));
    while (!lineas.isEmpty() && (lineas.first().trimmed().startsWith(QLatin1String("--")) || lineas.first().trimmed().isEmpty()))
      lineas.removeFirst();
    s = lineas.join(QLatin1Char('\n'));
    if (const auto m = crear.match(s); m.hasMatch()) {
      quitar.prepend(QStringLiteral("DROP %1 %2").arg(m.captured(1), m.captured(2)));
      traidas << m.captured(2);
    } else if (const auto a = agregar.match(s); a.hasMatch()) {
      quitar.prepend(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(a.captured(1), a.captured(2)));
      traidas << a.captured(1);
      alteradas.insert(a.captured(1));
    } else if (const auto i = indice.match(s); i.hasMatch()) {
      // A rebuilt table's index is made again by the rebuild.
      quitar.prepend(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.captured(1)));
    } else if (const auto r = renombrar.match(s); r.hasMatch()) {
      reconstruidas << r.captured(1);
    } else if (const auto d = soltar.match(s); d.hasMatch()) {
      soltadas << d.captured(1);
    }
  }
  for (const QString& t : reconstruidas) {
    quitar.removeAll(QStringLiteral("DROP TABLE ") + t);
    traidas.removeAll(t);
  }
  // A table turned into a view: the older file has the table, as its own step made it.
  for (const QString& t : soltadas) {
    if (!quitar.contains(QStringLiteral("DROP VIEW ") + t)) continue;
    if (quitar.removeAll(QStringLiteral("DROP TABLE ") + t) > 0) continue;
    for (const QString& s : EsquemaEmbebido::SentenciasDesde(0))
      if (s.contains(QRegularExpression(QStringLiteral(R"(CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?)") + t + QStringLiteral(R"(\s*\()")))) {
        quitar << s;
        break;
      }
  }
  // The length checks name every column; the upgrade writes them again.
  for (const QString& t : alteradas)
    for (const char* cuando : {"insert", "update"})
      quitar.prepend(QStringLiteral("DROP TRIGGER IF EXISTS velmar_largo_%1_%2").arg(t, QLatin1String(cuando)));
  quitar << QStringLiteral("PRAGMA user_version = %1").arg(v);
  if (nuevas) *nuevas = traidas;
  return quitar;
}

// The statements of HastaLaVersion with `mas` run just before the stamp.
QStringList AntesDelSello(QStringList hasta, const QStringList& mas) {
  const QString sello = hasta.takeLast();
  return hasta << mas << sello;
}

// The step whose statements match `que` (the last such step with `ultimo`), or 0.
int PasoQue(const QRegularExpression& que, bool ultimo) {
  int paso = 0;
  for (int v = 1; v <= EsquemaEmbebido::VersionActual(); ++v)
    for (const QString& s : EsquemaEmbebido::SentenciasDelPaso(v))
      if (s.contains(que) && (ultimo || paso == 0)) paso = v;
  return paso;
}

// The last step that rebuilds a table: makes it again under a new name and renames it back.
int PasoQueReconstruye(const QString& tabla) {
  return PasoQue(QRegularExpression(QStringLiteral(R"(ALTER\s+TABLE\s+\S+\s+RENAME\s+TO\s+)") + tabla + QStringLiteral(R"(\b)"),
                                    QRegularExpression::CaseInsensitiveOption),
                 true);
}

TEST_F(VersionEsquemaTest, UnArchivoAnteriorSeActualizaConservandoSusDatos) {
  // Every earlier version in turn, the unstamped file of the first releases (0)
  // included: the tables of the later steps are taken away, as that file lacks them.
  for (int v = 0; v < EsquemaEmbebido::VersionActual(); ++v) {
    SCOPED_TRACE(v);
    QFile::remove(path);
    EsquemaEmbebido::CrearArchivo(path, true);
    QStringList nuevas;
    Directo(HastaLaVersion(v, &nuevas));

    ado::Connection cn;
    cn.Open(Cadena());
    EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
    for (const QString& t : nuevas) EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT * FROM ") + t)) << t.toStdString();
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), 0);
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")), 0);
    EXPECT_GT(Valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_BIENES")), 0);
    cn.Close();
  }
}

// A file whose receipt books were a table of their own: every book is kept, and
// each type's counter takes the highest number its books had used, so that no number
// is handed out again; a type only the books knew becomes a voucher type.
TEST_F(VersionEsquemaTest, LosTalonariosDeUnArchivoAnteriorConservanCadaFilaYNingunNumeroSeRepite) {
  // The file as it was before the books' step, whatever steps came after it.
  const int libros = PasoQue(QRegularExpression(QStringLiteral(R"(CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?TA_TALONARIOS\b)"),
                                                QRegularExpression::CaseInsensitiveOption),
                             false);
  ASSERT_GT(libros, 1);
  Directo(AntesDelSello(
      HastaLaVersion(libros - 1),
      {QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA) "
                      "VALUES ('  FC', '   1', 1, 3, 5000, 9000), ('  FC', '   2', 4, 7, 20, 100)"),
       QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Letras, R_SUC_DEFAULT, R_ULTIMO_NRO, "
                      "R_NRO_HASTA) VALUES ('  RT', '   1', 1, 'R', 2, 77, 500)")}));
  ado::Connection cn;
  cn.Open(Cadena());
  auto filas = [&](const QString& sql) {
    QStringList t;
    ado::Recordset rs = cn.Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields().Item(i).Value().ToString();
      t << f.join(QLatin1Char('|'));
    }
    return t;
  };
  EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO, UNEGOCIO, TALONARIO, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA FROM "
                                 "V_TA_CPTE WHERE CODIGO = '  FC' ORDER BY UNEGOCIO")),
            (QStringList{"  FC|   1|1|3|5000|9000", "  FC|   2|4|7|5000|100"}));
  EXPECT_EQ(filas(QStringLiteral("SELECT R_SUC_DEFAULT, R_ULTIMO_NRO, R_NRO_HASTA, Letras FROM V_TA_CPTE WHERE CODIGO = '  RT'")),
            QStringList{"2|77|500|R"});
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TA_TALONARIOS")), QStringList{"3"});
  // A type without books shows as one book of unit 1 with its own counter.
  EXPECT_EQ(filas(QStringLiteral("SELECT V.UNEGOCIO, V.TALONARIO, V.B_ULTIMO_NRO = C.B_ULTIMO_NRO FROM V_TA_CPTE V "
                                 "JOIN TA_COMPROBANTES C ON C.CODIGO = V.CODIGO WHERE V.CODIGO = '  NC'")),
            QStringList{"   1|1|1"});
  cn.Close();
}

// A company file holding the site's own views over the work tables that the last
// step rebuilds (and a view over one of them): opened by the program, it is brought
// up to date with every view as the site wrote it, reading the kept rows.
TEST_F(VersionEsquemaTest, LasVistasDelSitioSobreLasTablasReconstruidasSeConservan) {
  // The file as it was before the last step that rebuilds the work tables.
  const int anterior = PasoQueReconstruye(QStringLiteral("AUX_MAYORES")) - 1;
  ASSERT_GT(anterior, 0);
  const QStringList vistas = {
      QStringLiteral("CREATE VIEW V_SITIO_MAYORES AS SELECT Usuario, COUNT(*) AS N FROM AUX_MAYORES GROUP BY Usuario"),
      QStringLiteral("CREATE VIEW V_SITIO_ANA AS SELECT N FROM V_SITIO_MAYORES WHERE Usuario = 'ana'"),
      QStringLiteral("CREATE VIEW V_SITIO_SUBDIARIOS AS SELECT * FROM AUX_SUBDIARIOS")};
  QStringList preparar = {QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1101')"),
                          QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1102')")};
  preparar << vistas;
  Directo(AntesDelSello(HastaLaVersion(anterior), preparar));

  ado::Connection cn;
  cn.Open(Cadena());
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA user_version")), EsquemaEmbebido::VersionActual());
  EXPECT_EQ(Valor(cn, QStringLiteral("SELECT N FROM V_SITIO_ANA")), 2);
  EXPECT_NO_THROW(cn.Execute(QStringLiteral("SELECT * FROM V_SITIO_SUBDIARIOS")));
  for (const QString& v : vistas) {
    const QString nombre = v.section(QLatin1Char(' '), 2, 2);
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(nombre));
    ASSERT_FALSE(rs.Eof()) << nombre.toStdString();
    EXPECT_EQ(rs(0).Value().ToString(), v);
  }
  // The rebuilt table holds the engine's own length check, and the engine reads its
  // renames again as it does on any file.
  ado::Recordset tabla = cn.Execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'AUX_MAYORES'"));
  EXPECT_TRUE(tabla(0).Value().ToString().contains(QStringLiteral("velmar_largo")));
  EXPECT_EQ(Valor(cn, QStringLiteral("PRAGMA legacy_alter_table")), 0);
  cn.Close();
}

// The same file with a step that cannot run: nothing of the upgrade stays, the views
// included, and the message names the step.
TEST_F(VersionEsquemaTest, UnaActualizacionConVistasDelSitioQueFallaNoDejaNada) {
  const int paso = PasoQueReconstruye(QStringLiteral("AUX_SUBDIARIOS"));
  const int anterior = paso - 1;
  ASSERT_GT(anterior, 0);
  Directo(AntesDelSello(HastaLaVersion(anterior),
                       {QStringLiteral("INSERT INTO AUX_MAYORES (Usuario, CUENTA) VALUES ('ana', '1101')"),
                        QStringLiteral("CREATE VIEW V_SITIO_MAYORES AS SELECT Usuario, CUENTA FROM AUX_MAYORES"),
                        // The step's own work table, left by someone: its CREATE fails.
                        QStringLiteral("CREATE TABLE AUX_SUBDIARIOS_NUEVA (X INT)")}));
  ado::Connection cn;
  try {
    cn.Open(Cadena());
    FAIL() << "upgraded a file whose step fails";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("falló el paso %1").arg(paso)))
        << e.Description().toStdString();
    EXPECT_TRUE(e.Description().contains(QStringLiteral("quedó como estaba"))) << e.Description().toStdString();
  }
  ado::SetEmbeddedUpgrader(nullptr);
  ado::Connection otra;
  otra.Open(Cadena());
  EXPECT_EQ(Valor(otra, QStringLiteral("PRAGMA user_version")), anterior);
  EXPECT_EQ(Valor(otra, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'AUX_MAYORES_NUEVA'")), 0);
  EXPECT_EQ(Valor(otra, QStringLiteral("SELECT COUNT(*) FROM V_SITIO_MAYORES WHERE CUENTA = '1101'")), 1);
}

TEST_F(VersionEsquemaTest, UnArchivoDeUnaVersionPosteriorSeRechazaSinTocarlo) {
  const int nueva = EsquemaEmbebido::VersionActual() + 1;
  Directo({QStringLiteral("PRAGMA user_version = %1").arg(nueva)});
  ado::Connection cn;
  try {
    cn.Open(Cadena());
    FAIL() << "opened a newer file";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("versión más nueva"))) << e.Description().toStdString();
  }
  EXPECT_NE(cn.State(), ado::adStateOpen);
  ado::SetEmbeddedUpgrader(nullptr);
  ado::Connection otra;
  otra.Open(Cadena());
  EXPECT_EQ(Valor(otra, QStringLiteral("PRAGMA user_version")), nueva);
}

}  // namespace
