// Test kind: database
// The tables that hold an account code, or figures built from accounts, are found
// from the schema itself: a file made by the schema's steps, and the demo company as
// a server's database of the suite holds it, each read table by table and column by
// column. Every one must be classified (ruta/TablasConCuenta.h) with how a user whose
// chart hides accounts is served; a table or view in no list, a new account column,
// or a list naming what the schema lacks fails here. Planted steps prove it.
#include "ruta/TablasConCuenta.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlText.h"
#include "support/PiezasCodigo.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

using namespace cuentas_en_tablas;

struct Objeto {
  QString nombre;
  QList<std::pair<QString, QString>> columnas;  // name and declared type
};

// Every table and view of the file, with its columns as the engine declares them.
QList<Objeto> Objetos(QSqlDatabase& db) {
  QList<Objeto> objetos;
  QSqlQuery q = prueba::Consultar(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                                     "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
  while (q.next()) objetos.append({q.value(0).toString(), {}});
  q.finish();
  for (Objeto& o : objetos) {
    QSqlQuery c = prueba::Consultar(db, QStringLiteral("PRAGMA table_info([%1])").arg(o.nombre));
    while (c.next()) o.columnas.append({c.value(1).toString(), c.value(2).toString()});
  }
  return objetos;
}

// The columns of an object that hold an account: by the rule, with the hand-found
// ones, without the lookalikes.
QStringList ColumnasDeCuenta(const Objeto& o) {
  QStringList cuenta;
  for (const auto& [columna, tipo] : o.columnas) {
    const bool aMano = ColumnasDeCuentaSinNombre().value(o.nombre).contains(columna, Qt::CaseInsensitive);
    const bool parecida = ParecidasACuenta().contains(o.nombre + QLatin1Char('.') + columna);
    if (aMano || (CuentaPorNombre(o.nombre, columna, tipo) && !parecida)) cuenta << columna;
  }
  return cuenta;
}

QStringList Ordenadas(QStringList l) {
  l.sort(Qt::CaseInsensitive);
  return l;
}

// What the lists say that the file does not bear out, and what the file holds that
// the lists do not say.
QStringList Faltas(const QList<Objeto>& objetos, bool todasLasListadas) {
  QStringList faltas;
  QSet<QString> nombres;
  for (const Objeto& o : objetos) {
    nombres.insert(o.nombre);
    const QStringList cuenta = ColumnasDeCuenta(o);
    const auto clasificada = TablasConCuenta().constFind(o.nombre);
    if (clasificada != TablasConCuenta().constEnd()) {
      if (Ordenadas(cuenta) != Ordenadas(clasificada->columnas))
        faltas << QStringLiteral("%1: sus columnas de cuenta son (%2), clasificadas (%3): give "
                                 "CuentasOcultas::TablasConCuenta (src/data/CuentasOcultas.cpp) the columns the schema "
                                 "has, or list a lookalike in ParecidasACuenta() (tests/ruta/TablasConCuenta.h) with its "
                                 "reason (ARCHITECTURE.md, \"How to add a table that holds an account\", step 3)")
                      .arg(o.nombre, cuenta.join(QLatin1Char(',')), clasificada->columnas.join(QLatin1Char(',')));
      if (SinCuentas().contains(o.nombre))
        faltas << o.nombre + QStringLiteral(": en las dos listas: take it out of SinCuentas() "
                                            "(tests/ruta/TablasConCuenta.h), since it holds accounts");
    } else if (!cuenta.isEmpty()) {
      faltas << QStringLiteral("%1: guarda cuentas (%2) y no está clasificada: add it with these columns to "
                               "CuentasOcultas::TablasConCuenta (src/data/CuentasOcultas.cpp) and give it its "
                               "treatment in Tratos() (tests/ruta/TablasConCuenta.h) (ARCHITECTURE.md, \"How to add "
                               "a table that holds an account\", steps 3 and 4)")
                    .arg(o.nombre, cuenta.join(QLatin1Char(',')));
    } else if (!SinCuentas().contains(o.nombre)) {
      faltas << o.nombre + QStringLiteral(": sin clasificar: name it in SinCuentas() (tests/ruta/TablasConCuenta.h) "
                                          "with why it holds no account, or, when it stores figures built from "
                                          "accounts, add it to CuentasOcultas::TablasConCuenta (src/data/"
                                          "CuentasOcultas.cpp) and Tratos()");
    }
  }
  if (!todasLasListadas) return faltas;
  QStringList listadas = TablasConCuenta().keys() + SinCuentas().keys() + ColumnasDeCuentaSinNombre().keys();
  for (const QString& parecida : ParecidasACuenta().keys()) listadas << parecida.section(QLatin1Char('.'), 0, 0);
  for (const QString& nombre : listadas)
    if (!nombres.contains(nombre))
      faltas << nombre + QStringLiteral(": listada y no está en el esquema: take it out of the lists of "
                                        "tests/ruta/TablasConCuenta.h, or out of CuentasOcultas::TablasConCuenta");
  return faltas;
}

QStringList FaltasDelArchivo(TempDatabase& base, bool todasLasListadas) {
  return Faltas(Objetos(base.Db()), todasLasListadas);
}

TEST(TablasConCuenta, CadaTablaDelEsquemaQueGuardaCuentasOFigurasEstaClasificada) {
  TempDatabase base;
  EXPECT_EQ(FaltasDelArchivo(base, true).join(QLatin1Char('\n')).toStdString(), "");
}

// The suite's database on a server holds the suite's tables alone: what only the
// embedded steps add is dropped, and everything left is classified all the same.
TEST(TablasConCuenta, LaBaseDelServidorNoTieneTablaSinClasificar) {
  TempDatabase servidor(TempDatabase::ServidorDemo);
  EXPECT_EQ(FaltasDelArchivo(servidor, false).join(QLatin1Char('\n')).toStdString(), "");
}

// Each classification says something a user without rights can hold it to: a table
// with no account column stores figures; a table said to be read only through the
// database's synonyms has one the route names; one the program neither reads nor
// writes is named by no source file.
TEST(TablasConCuenta, CadaClasificacionEsCoherente) {
  QString fuentes;
  QDirIterator it(QStringLiteral(VELMAR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // The program's list of these tables names every one of them, read or not.
    const QString ruta = it.next();
    if (ruta.endsWith(QLatin1String("/data/CuentasOcultas.cpp"))) continue;
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly)) fuentes += SinComentarios(QString::fromUtf8(f.readAll()));
  }
  for (auto k = ClavesDeRegistro().constBegin(); k != ClavesDeRegistro().constEnd(); ++k) {
    EXPECT_TRUE(TablasConCuenta().contains(k.key()))
        << k.key().toStdString()
        << ": has a record key in ClavesDeRegistro() (tests/ruta/TablasConCuenta.h) but is not in the program's list "
           "CuentasOcultas::TablasConCuenta: take it out there, or add it to the list";
    EXPECT_NE(k->columna.isEmpty(), k->porque.isEmpty())
        << k.key().toStdString() << ": its ClavesDeRegistro() entry gives a key column or why none, one of the two";
  }
  // The program's list and the treatments name the same tables.
  for (const QString& tabla : Tratos().keys())
    EXPECT_TRUE(CuentasOcultas::TablasConCuenta().contains(tabla))
        << tabla.toStdString()
        << ": has a treatment in Tratos() (tests/ruta/TablasConCuenta.h) but is not in the program's list: add it, with "
           "its account columns, to CuentasOcultas::TablasConCuenta (src/data/CuentasOcultas.cpp)";
  for (auto t = TablasConCuenta().constBegin(); t != TablasConCuenta().constEnd(); ++t) {
    const Clasificacion& c = t.value();
    EXPECT_NE(c.como, SinTrato()) << t.key().toStdString()
                                  << ": holds accounts but has no treatment: give it its entry in Tratos() "
                                     "(tests/ruta/TablasConCuenta.h), how a user without rights reads, writes, "
                                     "deletes and copies it";
    if (c.columnas.isEmpty()) {
      EXPECT_NE(c.figuras, Figuras::Ninguna)
          << t.key().toStdString()
          << ": classified with no account column, so it must store figures built from accounts: say which in its "
             "Tratos() entry (figuras), or list its account columns";
    }
    EXPECT_FALSE(c.como.isEmpty()) << t.key().toStdString() << ": its Tratos() entry does not say how it is served";
    const QRegularExpression nombrada(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t.key())));
    if (c.lectura == Lectura::Cerrada && c.escritura == Escritura::NoEscribe) {
      EXPECT_FALSE(fuentes.contains(nombrada))
          << t.key().toStdString()
          << ": classified as never read nor written by the program (Lectura::Cerrada, Escritura::NoEscribe), yet "
             "src/ names it: give it the reading and writing its code does in Tratos()";
    }
    if (c.baja == Baja::Rehusada && !ClavesDeRegistro().contains(t.key())) {
      ADD_FAILURE() << t.key().toStdString()
                    << ": a record holding a hidden account is refused its deletion (Baja::Rehusada), yet "
                       "ClavesDeRegistro() (tests/ruta/TablasConCuenta.h) does not say which column keys its records: "
                       "add the column a user types into its screen's key box, or why no key box opens them, so that "
                       "the sweeps type its hidden records' keys (ARCHITECTURE.md, \"How to add a table that holds an "
                       "account\", step 6)";
    }
    if (c.lectura == Lectura::Sinonimo && !t.key().startsWith(QLatin1String("SS_"))) {
      EXPECT_TRUE(fuentes.contains(nombrada))
          << t.key().toStdString()
          << ": classified as read through its synonym (Lectura::Sinonimo), yet src/ never names it: correct its "
             "Tratos() entry";
    }
  }
}

// The names the code gives the tables it creates at run time: what follows a literal
// "CREATE [TEMP] TABLE [IF NOT EXISTS] " (a name written in it, or the function or
// constant pasted after it).
QStringList TablasCreadas(const QString& codigo) {
  static const QRegularExpression crea(
      QStringLiteral(R"re(CREATE\s+(?:TEMP(?:ORARY)?\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:"\s*\)?\s*\+\s*)?\[?([A-Za-z_]\w*))re"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList nombres;
  auto m = crea.globalMatch(codigo);
  while (m.hasNext()) nombres << m.next().captured(1);
  return nombres;
}

// Every table a source file of the program creates, outside the engine layer and the
// schema, that the lists do not name.
QStringList TablasDelProgramaSinClasificar(const QString& raiz) {
  QStringList faltas;
  QDirIterator it(raiz + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    if (ruta.contains(QLatin1String("/platform/ado/")) || ruta.contains(QLatin1String("/data/"))) continue;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QString& nombre : TablasCreadas(SinComentarios(QString::fromUtf8(f.readAll()))))
      if (!TablasDelPrograma().contains(nombre)) faltas << QDir(raiz).relativeFilePath(ruta) + QStringLiteral(": ") + nombre;
  }
  return faltas;
}

TEST(TablasConCuenta, CadaTablaQueElProgramaCreaAlCorrerEstaClasificada) {
  EXPECT_EQ(TablasDelProgramaSinClasificar(QStringLiteral(VELMAR_SOURCE_DIR)).join(QLatin1Char('\n')).toStdString(), "");
  // Each one listed is still created somewhere.
  QString todo;
  QDirIterator it(QStringLiteral(VELMAR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) todo += SinComentarios(QString::fromUtf8(f.readAll()));
  }
  const QStringList creadas = TablasCreadas(todo);
  for (const QString& nombre : TablasDelPrograma().keys()) EXPECT_TRUE(creadas.contains(nombre)) << nombre.toStdString();
}

// A table created in the code, by a literal name or a name pasted after the
// statement's start, is seen.
TEST(TablasConCuenta, UnaTablaNuevaCreadaEnElCodigoSeVe) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("src/ledgers"));
  QFile f(dir.path() + QStringLiteral("/src/ledgers/Nuevo.cpp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("void A(Cn& cn) {\n"
          "  cn.Execute(QStringLiteral(\"CREATE TEMP TABLE \") + TablaCuentasDeLaCorrida() + QStringLiteral(\" (CUENTA)\"));\n"
          "  cn.Execute(QStringLiteral(\"CREATE TABLE IF NOT EXISTS [AUX_CUENTAS_VISTAS] (CUENTA VARCHAR(20))\"));\n"
          "  cn.Execute(QStringLiteral(\"CREATE TEMP TABLE IF NOT EXISTS \") + TablaTasas() + QStringLiteral(\" (X)\"));\n"
          "}\n");
  f.close();
  EXPECT_EQ(TablasDelProgramaSinClasificar(dir.path()).join(QLatin1Char('|')).toStdString(),
            "src/ledgers/Nuevo.cpp: TablaCuentasDeLaCorrida|src/ledgers/Nuevo.cpp: AUX_CUENTAS_VISTAS");
}

struct PasoPlantado {
  const char* nombre;
  const char* ddl;
  const char* falta;  // the start of the fault it must give
};

class TablasConCuentaPlantadas : public ::testing::TestWithParam<PasoPlantado> {};

const PasoPlantado kPlantados[] = {
    {"TablaNuevaConCuenta", "CREATE TABLE MA_NUEVA (ID INTEGER PRIMARY KEY, CTA_DESTINO VARCHAR(20) COLLATE TEXTO);",
     "MA_NUEVA: guarda cuentas (CTA_DESTINO)"},
    {"TablaNuevaSinClasificar", "CREATE TABLE TA_NUEVA (ID INTEGER PRIMARY KEY, IMPORTE MONEY);",
     "TA_NUEVA: sin clasificar"},
    {"VistaNuevaDelPlan", "CREATE VIEW V_PLAN_NUEVO AS SELECT CODIGO AS Cuenta_Plan, DESCRIPCION FROM MA_CUENTAS;",
     "V_PLAN_NUEVO: guarda cuentas (Cuenta_Plan)"},
    {"ColumnaDeCuentaEnTablaSinCuentas", "ALTER TABLE TA_CCOSTO ADD COLUMN Cuenta_Imputacion VARCHAR(20) COLLATE TEXTO;",
     "TA_CCOSTO: guarda cuentas (Cuenta_Imputacion)"},
    {"ColumnaDeCuentaNuevaEnTablaClasificada",
     "ALTER TABLE MA_VELM_CTAS_PRINCIPALES ADD COLUMN CTA_ALTERNATIVA VARCHAR(20) COLLATE TEXTO;",
     "MA_VELM_CTAS_PRINCIPALES: sus columnas de cuenta son (CUENTA,CTA_ALTERNATIVA)"},
};

INSTANTIATE_TEST_SUITE_P(Pasos, TablasConCuentaPlantadas, ::testing::ValuesIn(kPlantados),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A step of the schema, run as the program runs its steps, adds what no list holds.
TEST_P(TablasConCuentaPlantadas, UnPasoQueAgregaCuentasSinClasificarFalla) {
  TempDatabase base;
  for (const QString& sentencia : SqlText::SplitStatements(QString::fromLatin1(GetParam().ddl)))
    base.Cn().Execute(sentencia);
  const QStringList faltas = FaltasDelArchivo(base, true);
  ASSERT_EQ(faltas.size(), 1) << faltas.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(faltas.first().startsWith(QLatin1String(GetParam().falta))) << faltas.first().toStdString();
}

}  // namespace
