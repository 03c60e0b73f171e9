// Test kind: database
// The demo company: a consistent chart over the configured code levels, a
// balanced year of journal entries, and a Velmar definition over that year whose
// accounts are in the chart.
#include "support/TempDatabase.h"
#include "platform/util/Currency.h"
#include "schema/DemoEmpresa.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

using prueba::Consultar;
using prueba::Valor;

// The key is put between the quotes as it is, so it has to be a literal without apostrophes. The
// value comes back as text, and a caller that wants a number converts it itself; toInt gives 0 for
// text that is not a number.
QString Cfg(QSqlDatabase& db, const char* clave) {
  return Valor(db, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)))
      .toString();
}

// GoogleTest builds a new fixture object for each test, so every test constructs its own
// TempDatabase with ConDemo and does not see what another one did to its rows.
class DemoEmpresaTest : public ::testing::Test {
 protected:
  TempDatabase demo_{TempDatabase::ConDemo};
  QSqlDatabase& db() { return demo_.Db(); }
};

TEST_F(DemoEmpresaTest, PlanDeCuentasSigueLosSeisNiveles) {
  const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                          "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
  // Each key holds the digits its level adds, not the full length of the code, so the running sum
  // gives the code length per level: 1, 1, 2, 2, 2 and 3 digits become 1, 2, 4, 6, 8 and 11.
  QList<int> largos;
  int acumulado = 0;
  for (const char* clave : claves) {
    acumulado += Cfg(db(), clave).toInt();
    largos << acumulado;
  }
  // This stops the test on a mismatch because the loop below uses positions in this list as level
  // numbers.
  ASSERT_EQ(largos, (QList<int>{1, 2, 4, 6, 8, 11}));

  // The whole chart is loaded before any check, so a parent can be looked up whatever the order in
  // which the rows arrive.
  QMap<QString, bool> plan;  // code -> title
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT CODIGO, TITULO, DADA_DE_BAJA FROM MA_CUENTAS"));
  while (q.next()) {
    plan.insert(q.value(0).toString(), q.value(1).toInt() != 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
  }
  ASSERT_GT(plan.size(), 50);
  int imputables = 0;
  for (auto it = plan.cbegin(); it != plan.cend(); ++it) {
    const QString& codigo = it.key();
    // The position of the length is the level: 6 digits give 3, while 5 digits match no level and
    // give -1. The assertion below has to stop there, before the level is used as an index.
    const int nivel = largos.indexOf(codigo.size());
    ASSERT_GE(nivel, 0) << "largo de nivel inválido: " << codigo.toStdString();
    // Only the last level takes postings; every account hangs from a title.
    EXPECT_EQ(it.value(), nivel < 5) << codigo.toStdString();
    if (nivel > 0) {
      // The parent code is the child's prefix cut to the length of the level above. An 8-digit
      // code is at level 4, so its parent is its first largos[3] = 6 digits.
      const QString padre = codigo.left(largos[nivel - 1]);
      // The presence check must come first: value() returns false for a missing key, which would
      // read as an account that takes postings instead of as a missing parent.
      ASSERT_TRUE(plan.contains(padre)) << codigo.toStdString();
      EXPECT_TRUE(plan.value(padre)) << padre.toStdString();
    }
    if (!it.value()) ++imputables;
  }
  EXPECT_GE(imputables, 15);
  EXPECT_TRUE(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION = 'caja central'")).toInt() ==
              1);
}

TEST_F(DemoEmpresaTest, ConfiguracionDelEjercicio) {
  EXPECT_EQ(Cfg(db(), "PERIODO"), QStringLiteral("2025"));
  // The square brackets are inside the quoted literal, so they are part of the key's text and not
  // SQL quoting of a name.
  EXPECT_EQ(Cfg(db(), "[FECHA DESDE]"), QStringLiteral("01/01/2025"));
  EXPECT_EQ(Cfg(db(), "[Fecha hasta]"), QStringLiteral("31/12/2025"));
  EXPECT_EQ(Cfg(db(), "FECHAOPERDESDE"), QStringLiteral("01/01/2025"));
  EXPECT_EQ(Cfg(db(), "FECHAOPERHASTA"), QStringLiteral("31/12/2025"));
  EXPECT_FALSE(Cfg(db(), "NOMBRE").trimmed().isEmpty());
  // The exercise is found by its two dates written day first, so getting a row at all also proves
  // that these literals equal the stored dates. The column names contain a space and need their
  // quotes.
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT PERIODO, CERRADO FROM MV_EJERCICIOS WHERE "
                                               "\"Fecha Desde\" = '01/01/2025' AND \"fecha hasta\" = '31/12/2025'"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2025);
  EXPECT_EQ(q.value(1).toInt(), 0);
}

TEST_F(DemoEmpresaTest, UsuarioConTareaParaEstePrograma) {
  // The rights lookup of the access log, as the program runs it.
  QSqlQuery q = Consultar(db(), QStringLiteral(
                                    "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                                    "FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                                    "WHERE TA_TAREAS.USUARIO = 'admin' AND TA_MENU.Proceso LIKE '%VELMAR%'"));
  ASSERT_TRUE(q.next());
  EXPECT_FALSE(q.value(3).toString().isEmpty());
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT Administrador FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) = 'ADMIN'"))
                .toInt(),
            1);
  // The business unit is compared without trimming: the number is right-aligned in four
  // characters, and the leading blanks are part of the value.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT UNegocio FROM ta_usuarios WHERE nombre = 'ADMIN'")).toString(),
            QStringLiteral("   1"));
}

// The subledgers of the two VAT books, which an import mask needs: each account they
// take is an active account of the chart that takes postings, on a debit or credit side.
TEST_F(DemoEmpresaTest, SubdiariosDeLosLibrosDeIva) {
  // The LEFT JOIN keeps a subledger row whose account is missing from the chart. Its TITULO is
  // then null and reaches the checks below, where an inner join would have dropped the row.
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT LTRIM(RTRIM(S.CODIGO)), S.DESCRIPCION, S.\"DEBE-HABER\", "
                                               "C.TITULO, C.DADA_DE_BAJA FROM MA_SUBDIARIOS S "
                                               "LEFT JOIN MA_CUENTAS C ON C.CODIGO = S.CUENTA ORDER BY S.ID"));
  // Several rows share one subledger code, so the map ends with one entry per code, holding the
  // description of the last row read. The row count is therefore kept apart.
  QMap<QString, QString> descripciones;
  int filas = 0;
  while (q.next()) {
    ++filas;
    descripciones[q.value(0).toString()] = q.value(1).toString();
    EXPECT_TRUE(q.value(2).toString() == "D" || q.value(2).toString() == "H");
    // The flag is compared as text on purpose: a null from the LEFT JOIN becomes an empty string
    // and fails, while toInt would turn it into 0 and let a missing account pass.
    EXPECT_EQ(q.value(3).toString(), "0") << "an account of the chart that takes postings";
    EXPECT_EQ(q.value(4).toString(), "0");
  }
  EXPECT_EQ(filas, 6);
  EXPECT_EQ(descripciones, (QMap<QString, QString>{{DemoEmpresa::kSubdiarioVentas, "Libro IVA Ventas"},
                                                   {DemoEmpresa::kSubdiarioCompras, "Libro IVA Compras"}}));
}

TEST_F(DemoEmpresaTest, CadaAsientoBalanceaAlCentavo) {
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT PERIODO, TIPO_REG, MES_OPERATIVO, \"NUMERO ASIENTO\", "
                                               "\"DEBE-HABER\", IMPORTE, Cabimporte FROM MV_ASIENTOS"));
  QMap<QString, std::pair<Currency, Currency>> sumas;
  QMap<QString, Currency> cabecera;
  int lineas = 0;
  while (q.next()) {
    // An entry is identified by these four columns together, since numbers start again each month.
    // The separator keeps the parts distinct: month 1 with entry 12 and month 11 with entry 2
    // would otherwise both end in 112.
    const QString clave = QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}
                              .join(QLatin1Char('|'));
    const Currency importe = Currency::FromText(q.value(5).toString());
    // Amounts are strictly positive because the side is told by DEBE-HABER and not by a sign; zero
    // lines are refused too.
    EXPECT_GT(importe, Currency()) << clave.toStdString();
    // Currency carries four decimals, so 10.005 would fit in it. Comparing the amount with its own
    // rounding to two decimals rejects such fractions of a cent.
    EXPECT_EQ(importe, importe.Round(2));
    // The first line of an entry creates its pair with both sums at zero. The names are references
    // into the map, so the additions below change the stored sums.
    auto& [debe, haber] = sumas[clave];
    if (q.value(4).toString() == QLatin1String("D"))
      debe += importe;
    else if (q.value(4).toString() == QLatin1String("H"))
      haber += importe;
    else
      ADD_FAILURE() << "lado " << q.value(4).toString().toStdString();
    // The entry total is repeated on its lines, and the value kept for the comparison below is
    // that of the last line read.
    cabecera[clave] = Currency::FromText(q.value(6).toString());
    ++lineas;
  }
  EXPECT_GE(lineas, DemoEmpresa::kLineasDiario);
  EXPECT_GT(sumas.size(), 1000);
  // Three amounts have to agree for each entry: debits, credits and the header total. An entry
  // with lines on one side only fails here because its other sum stays at zero.
  for (auto it = sumas.cbegin(); it != sumas.cend(); ++it) {
    EXPECT_EQ(it->first, it->second) << it.key().toStdString();
    EXPECT_EQ(cabecera.value(it.key()), it->first) << it.key().toStdString();
  }
}

TEST_F(DemoEmpresaTest, DiarioDeUnAnioNumeradoPorMes) {
  // Each line is paired with the 2025 exercise and counted if its date falls outside it. That the
  // exercise exists with its dates is checked in ConfiguracionDelEjercicio.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS m, MV_EJERCICIOS e WHERE e.PERIODO = 2025 "
                                       "AND (m.FECHA < e.\"Fecha Desde\" OR m.FECHA > e.\"fecha hasta\")"))
                .toInt(),
            0);
  // strftime gives the month as two-digit text, so the cast turns '03' into 3 before it is
  // compared with the number in MES_OPERATIVO.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO <> '2025' OR "
                                       "MES_OPERATIVO <> CAST(strftime('%m', FECHA) AS INTEGER)"))
                .toInt(),
            0);
  // Each month's entries are numbered 1, 2, ... in date order, lines 1, 2, ...
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT MES_OPERATIVO, \"NUMERO ASIENTO\", MIN(FECHA), MAX(FECHA), "
                                               "MIN(SECUENCIA), MAX(SECUENCIA), COUNT(*) FROM MV_ASIENTOS "
                                               "GROUP BY MES_OPERATIVO, \"NUMERO ASIENTO\" "
                                               "ORDER BY MES_OPERATIVO, \"NUMERO ASIENTO\""));
  // These counters rely on the query's order by month and entry number. The month starts at 0,
  // which no row has, so the first row already goes through the reset below.
  int mes = 0, esperado = 0, meses = 0;
  QString fechaAnterior;
  while (q.next()) {
    if (q.value(0).toInt() != mes) {
      mes = q.value(0).toInt();
      esperado = 0;
      fechaAnterior.clear();
      ++meses;
    }
    // The increment comes before the comparison, so a month has to begin at 1 and leave no gap:
    // numbers 1, 2, 4 fail on the third row, where 3 is expected.
    EXPECT_EQ(q.value(1).toInt(), ++esperado) << "mes " << mes;
    // Equal minimum and maximum mean that all the lines of an entry carry the same date.
    EXPECT_EQ(q.value(2), q.value(3));
    // The dates are compared as text. The string cleared at each change of month sorts before any
    // date, so the first entry of a month passes.
    EXPECT_GE(q.value(2).toString(), fechaAnterior);
    fechaAnterior = q.value(2).toString();
    EXPECT_EQ(q.value(4).toInt(), 1);
    // With lines starting at 1, a skipped number pushes the maximum above the count: 1, 2, 4 gives
    // 4 against 3 lines.
    EXPECT_EQ(q.value(5).toInt(), q.value(6).toInt());
    EXPECT_GE(q.value(6).toInt(), 2);
  }
  EXPECT_EQ(meses, 12);
  // One opening entry, and it is the first of the year.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(DISTINCT \"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE "
                                       "ES_SALDO_APERTURA = 1 AND MES_OPERATIVO = 1 AND \"NUMERO ASIENTO\" = 1"))
                .toInt(),
            1);
  // This covers every journal line, opening entry included: an account that is a title, or is not
  // in the chart, is counted as an error.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA NOT IN "
                                       "(SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 0)"))
                .toInt(),
            0);
}

TEST_F(DemoEmpresaTest, DefinicionVelmarDeDocePeriodos) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  QSqlQuery h = Consultar(db(), QStringLiteral("SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = '%1'").arg(codigo));
  ASSERT_TRUE(h.next());
  // The month is padded to two digits, so column "Periodo 3" has to hold "03/2025".
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(h.value(QStringLiteral("Periodo %1").arg(n)).toString(),
              QStringLiteral("%1/2025").arg(n, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(h.value(QStringLiteral("MODIFICADO")).toInt(), 0);

  // Principal accounts: postable accounts of the chart, moved by the journal.
  QSqlQuery p = Consultar(db(), QStringLiteral("SELECT p.CUENTA, c.TITULO, (SELECT COUNT(*) FROM MV_ASIENTOS m WHERE "
                                               "m.CUENTA = p.CUENTA AND m.ES_SALDO_APERTURA = 0) FROM "
                                               "MA_VELM_CTAS_PRINCIPALES p LEFT JOIN MA_CUENTAS c ON c.CODIGO = "
                                               "p.CUENTA WHERE p.CODIGO_VELM = '%1'")
                                    .arg(codigo));
  // A set drops repeated accounts, so the size checked after the loop counts distinct principal
  // accounts and not rows.
  QSet<QString> principales;
  while (p.next()) {
    principales << p.value(0).toString();
    // A null title means that the LEFT JOIN found no account. It needs its own check because the
    // next line would read null as 0 and accept it.
    EXPECT_FALSE(p.value(1).isNull()) << "no está en el plan: " << p.value(0).toString().toStdString();
    EXPECT_EQ(p.value(1).toInt(), 0);
    EXPECT_GT(p.value(2).toInt(), 10);
  }
  EXPECT_EQ(principales.size(), 4);
  EXPECT_TRUE(principales.contains(QString::fromLatin1(DemoEmpresa::cuentas::CajaCentral)));

  // Groups numbered from 01 in order, with their sign; each subgroup has its
  // subgroup row and accounts from the chart that are not principal accounts.
  QSqlQuery g = Consultar(db(), QStringLiteral("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = '%1' ORDER BY "
                                               "rowid")
                                    .arg(codigo));
  int i = 0;
  bool positivo = false, negativo = false;
  while (g.next()) {
    const QString nombre = g.value(0).toString();
    // The counter follows rowid order, so the second group read has to begin with "02 - ". A
    // changed insertion order fails here even if the names themselves are right.
    EXPECT_TRUE(nombre.startsWith(QStringLiteral("%1 - ").arg(++i, 2, 10, QLatin1Char('0')))) << nombre.toStdString();
    positivo |= nombre.contains(QLatin1String("(+)"));
    negativo |= nombre.contains(QLatin1String("(-)"));
    // In SQLite a comparison yields 1 or 0, so the SUM counts the rows whose account is 14 blanks,
    // which is how a subgroup's own row is marked. The three arguments are replaced in a single
    // call, so a group name containing a percent sign and a digit is not taken for a marker.
    QSqlQuery s = Consultar(db(), QStringLiteral("SELECT NOMBRE_SUBGRUPO, SUM(CUENTA = '%1'), COUNT(*) FROM "
                                                 "[MA_VELM-DETALLE] WHERE CODIGO_VELM = '%2' AND NOMBRE_GRUPO = '%3' "
                                                 "GROUP BY NOMBRE_SUBGRUPO")
                                      .arg(QString(14, QLatin1Char(' ')), codigo, nombre));
    int subgrupos = 0;
    while (s.next()) {
      ++subgrupos;
      EXPECT_EQ(s.value(1).toInt(), 1) << s.value(0).toString().toStdString();
      // The count includes the subgroup's blank row, so a minimum of two means at least one real
      // account.
      EXPECT_GE(s.value(2).toInt(), 2);
    }
    EXPECT_GT(subgrupos, 0);
  }
  EXPECT_EQ(i, 3);
  EXPECT_TRUE(positivo && negativo);
  // The blank subgroup rows are left out first, as they would never be found in the chart. The
  // principal accounts are taken from all definitions, without a filter by code.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM [MA_VELM-DETALLE] d WHERE LTRIM(RTRIM(d.CUENTA)) <> '' AND "
                                       "(d.CUENTA NOT IN (SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 0) OR "
                                       "d.CUENTA IN (SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES))"))
                .toInt(),
            0);
  // The loop above starts from the groups and so never visits a detail row whose group name does
  // not exist; this query looks for those rows.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM [MA_VELM-DETALLE] d WHERE NOT EXISTS (SELECT 1 FROM "
                                       "[MA_VELM-GRUPO] g WHERE g.CODIGO_VELM = d.CODIGO_VELM AND g.NOMBRE = "
                                       "d.NOMBRE_GRUPO)"))
                .toInt(),
            0);
}

// The balance rebuild reads, month by month, the entries that move a principal
// account and places each of their other lines on the definition's accounts: in
// the demo every such line has its place, and every month has money in and out.
TEST_F(DemoEmpresaTest, CadaMovimientoDeFondosTieneSuContrapartidaEnLaDefinicion) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  // This condition refers to the alias m of the query that receives it, so it only works where the
  // outer MV_ASIENTOS is called m. It holds for all lines of an entry as soon as one of them is on
  // a principal account.
  const QString mueveFondos = QStringLiteral(
      "EXISTS (SELECT 1 FROM MV_ASIENTOS p JOIN MA_VELM_CTAS_PRINCIPALES c ON LTRIM(RTRIM(c.CUENTA)) = "
      "LTRIM(RTRIM(p.CUENTA)) AND c.CODIGO_VELM = '%1' WHERE p.TIPO_REG = m.TIPO_REG AND p.MES_OPERATIVO = "
      "m.MES_OPERATIVO AND p.\"NUMERO ASIENTO\" = m.\"NUMERO ASIENTO\")")
                                  .arg(codigo);
  // Counts the lines that would be left without a place: they belong to an entry that moves funds,
  // but their account is neither principal nor in the detail. Both sides are trimmed so that
  // padding does not make equal accounts look different.
  EXPECT_EQ(Valor(db(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS m WHERE m.ESRESUMEN = 0 AND "
                                       "m.ES_SALDO_APERTURA = 0 AND %1 AND LTRIM(RTRIM(m.CUENTA)) NOT IN (SELECT "
                                       "LTRIM(RTRIM(CUENTA)) FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM = '%2') "
                                       "AND LTRIM(RTRIM(m.CUENTA)) NOT IN (SELECT LTRIM(RTRIM(CUENTA)) FROM "
                                       "[MA_VELM-DETALLE] WHERE CODIGO_VELM = '%2')")
                            .arg(mueveFondos, codigo))
                .toInt(),
            0);
  // Each SUM counts the lines on one side, debits as money in and credits as money out. SQLite has
  // no MONTH or YEAR of its own, so the connection has to provide them.
  QSqlQuery q = Consultar(db(), QStringLiteral("SELECT MONTH(m.FECHA), SUM(m.\"DEBE-HABER\" = 'D'), "
                                               "SUM(m.\"DEBE-HABER\" = 'H') FROM MV_ASIENTOS m JOIN "
                                               "MA_VELM_CTAS_PRINCIPALES c ON c.CUENTA = m.CUENTA AND c.CODIGO_VELM = "
                                               "'%1' WHERE m.ESRESUMEN = 0 AND m.ES_SALDO_APERTURA = 0 AND "
                                               "YEAR(m.FECHA) = %2 GROUP BY MONTH(m.FECHA)")
                                    .arg(codigo)
                                    .arg(DemoEmpresa::kAnio));
  int meses = 0;
  while (q.next()) {
    ++meses;
    EXPECT_GT(q.value(1).toInt(), 0) << "mes " << q.value(0).toInt();
    EXPECT_GT(q.value(2).toInt(), 0) << "mes " << q.value(0).toInt();
  }
  // A month without movements of funds yields no row at all and would escape the checks in the
  // loop; only this count reveals it.
  EXPECT_EQ(meses, 12);
}

}  // namespace
