// Test kind: database
// Numbers of more places than an amount's four (rates, quantities, indexes) keep
// them wherever the program writes them. The columns come from the schema's own
// steps: every FLOAT, REAL or DECIMAL of more than four places. A scan of src/ finds
// every function that writes one of them (a statement that names it, a copy of whole
// rows into its table, an editable recordset that sets it); each must be listed
// below with the case that runs it on values of six decimals, or fail as unlisted.
#include "platform/ado/Engine.h"
#include "support/PiezasCodigo.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The numeric columns of the schema that are no money, as "TABLE.COLUMN". Columns the
// engine computes (generated) are written by nobody.
QMap<QString, QStringList> ColumnasNoMonetarias() {
  TempDatabase base;
  QMap<QString, QStringList> columnas;
  QSqlQuery tablas =
      prueba::Consultar(base.Db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                  "name NOT LIKE 'sqlite%' ORDER BY name"));
  while (tablas.next()) {
    const QString tabla = tablas.value(0).toString();
    QSqlQuery c = prueba::Consultar(base.Db(), QStringLiteral("PRAGMA table_xinfo(\"%1\")").arg(tabla));
    while (c.next()) {
      if (c.value(QStringLiteral("hidden")).toInt() != 0) continue;
      const ado::ColumnType t = ado::TypeFromDeclared(c.value(QStringLiteral("type")).toString());
      if (t.kind == ado::ValueKind::Double) columnas[tabla.toUpper()] << c.value(QStringLiteral("name")).toString().toUpper();
    }
  }
  return columnas;
}

// A function that writes such a column, and the case that runs it on values of six
// decimals.
struct Escritura {
  QString ruta;     // under src/
  QString funcion;
  QString columna;  // TABLE.COLUMN
  bool operator==(const Escritura& o) const { return ruta == o.ruta && funcion == o.funcion && columna == o.columna; }
};
QString Texto(const Escritura& e) { return e.ruta + QLatin1Char(' ') + e.funcion + QLatin1Char(' ') + e.columna; }

struct Listada {
  Escritura escritura;
  const char* caso;  // Suite.Case of the test that runs it with six decimals
};

const QList<Listada>& Lista() {
  static const QList<Listada> lista{
      // The reversal copies every column of the posted line: the line's rate too.
      {{"assets/AnularControl.cpp", "Anulacion::Linea", "MV_ASIENTOS.COTIZACION"},
       "AnularControlTest.LasCotizacionesDeLasLineasVuelvenConTodosSusDecimales"},
      // The stock purge's opening rows carry the sums of the movements' quantities.
      {{"purges/Depuracion.cpp", "DepuraStock", "V_MV_STOCK.CANTIDAD"},
       "Purges.ElSaldoInicialDeStockEsLaSumaDeSusCantidadesConTodosSusDecimales"},
      {{"purges/Depuracion.cpp", "DepuraStock", "V_MV_STOCK.CANTIDADUD"},
       "Purges.ElSaldoInicialDeStockEsLaSumaDeSusCantidadesConTodosSusDecimales"},
  };
  return lista;
}

// The function of `funciones` whose body holds `pos`.
QString FuncionEn(const QList<FuncionDefinida>& funciones, qsizetype pos) {
  for (const FuncionDefinida& f : funciones)
    if (pos >= f.cuerpo && pos <= f.fin) return f.nombre;
  return QString();
}

// Every write of one of the columns in one file's code.
QList<Escritura> Escrituras(const QString& ruta, const QString& texto, const QMap<QString, QStringList>& columnas) {
  const QString codigo = SinComentarios(texto);
  const QList<FuncionDefinida> funciones = FuncionesDefinidas(codigo);
  const QString tablas = QStringList(columnas.keys()).join(QLatin1Char('|'));
  const auto sinCaso = QRegularExpression::CaseInsensitiveOption;
  const QRegularExpression escritura(
      QStringLiteral("\\b(INSERT\\s+(?:INTO\\s+)?|UPDATE\\s+)(?:@Admin_)?(?:dbo\\.)?(%1)\\b(.*)").arg(tablas), sinCaso);
  const QRegularExpression lectura(QStringLiteral("\\bFROM\\s+(?:@Admin_)?(%1)\\b").arg(tablas), sinCaso);
  // A list of columns the code builds (or none at all), in a file that reads every
  // column of the table: the statement copies whole rows.
  const QRegularExpression filasEnteras(QStringLiteral("^\\s*(?:\\(\\s*)?$|^\\s*SELECT\\b"), sinCaso);
  const QRegularExpression todasLasColumnas(QStringLiteral("\\bSELECT\\s+\\*\\s+FROM\\s+(?:@Admin_)?(%1)\\b").arg(tablas), sinCaso);
  QSet<QString> leidasEnteras;
  for (auto it = todasLasColumnas.globalMatch(codigo); it.hasNext();) leidasEnteras.insert(it.next().captured(1).toUpper());
  static const QRegularExpression editable(QStringLiteral("adLock(?:Optimistic|Pessimistic|BatchOptimistic)"));

  QList<Escritura> halladas;
  auto anotar = [&](const QString& funcion, const QString& tabla, const QString& columna) {
    const Escritura e{ruta, funcion, tabla.toUpper() + QLatin1Char('.') + columna};
    if (!halladas.contains(e)) halladas.append(e);
  };
  // The columns of the table the function's own texts name.
  auto nombradas = [&](const QString& funcion, const QString& tabla) {
    QStringList n;
    for (const FuncionDefinida& f : funciones) {
      if (f.nombre != funcion) continue;
      const QString cuerpo = codigo.mid(f.cuerpo, f.fin - f.cuerpo);
      for (const QString& c : columnas.value(tabla.toUpper()))
        if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(c), sinCaso).match(cuerpo).hasMatch()) n << c;
    }
    return n;
  };
  for (const Pieza& literal : Piezas(codigo)) {
    if (literal.tipo != Pieza::Texto) continue;
    const QString funcion = FuncionEn(funciones, literal.posicion);
    const QString& t = literal.texto;
    if (const QRegularExpressionMatch e = escritura.match(t); e.hasMatch()) {
      const bool enteras = e.captured(1).startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
                           filasEnteras.match(e.captured(3)).hasMatch() && leidasEnteras.contains(e.captured(2).toUpper());
      for (const QString& c : enteras ? columnas.value(e.captured(2).toUpper()) : nombradas(funcion, e.captured(2)))
        anotar(funcion, e.captured(2), c);
    }
    if (const QRegularExpressionMatch l = lectura.match(t); l.hasMatch()) {
      for (const FuncionDefinida& f : funciones)
        if (f.nombre == funcion && editable.match(codigo.mid(f.cuerpo, f.fin - f.cuerpo)).hasMatch())
          for (const QString& c : nombradas(funcion, l.captured(1))) anotar(funcion, l.captured(1), c);
    }
  }
  return halladas;
}

QList<Escritura> EscriturasDelPrograma(const QMap<QString, QStringList>& columnas, int& leidas) {
  QList<Escritura> halladas;
  leidas = RecorrerFuentesDelPrograma(
      [&](const QString& ruta, const QString& texto) { halladas << Escrituras(ruta, texto, columnas); });
  return halladas;
}

// The cases the list names, as the test files define them.
QSet<QString> CasosDefinidos() {
  const QDir tests(QStringLiteral(VELMAR_SOURCE_DIR "/tests"));
  static const QRegularExpression caso(QStringLiteral("\\bTEST_F\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
  QSet<QString> casos;
  QDirIterator it(tests.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString texto = QString::fromUtf8(f.readAll());
    for (auto m = caso.globalMatch(texto); m.hasNext();) {
      const QRegularExpressionMatch c = m.next();
      casos.insert(c.captured(1) + QLatin1Char('.') + c.captured(2));
    }
  }
  return casos;
}

TEST(PrecisionNumeros, LasColumnasSonLasDelEsquemaQueNoSonImportes) {
  QStringList todas;
  const QMap<QString, QStringList> columnas = ColumnasNoMonetarias();
  for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
    for (const QString& c : it.value()) todas << it.key() + QLatin1Char('.') + c;
  // Rates, the assets' rates and indexes, the stock's quantities; MONEY and the
  // generated copies of the indexes are not among them.
  EXPECT_EQ(todas, (QStringList{"MA_BIENES.PORCENTAJE", "MA_BIENES_NOVEDADES.PORCENTAJE", "MA_INDAJUSTE.INDICE1",
                                "MA_INDAJUSTE.INDICE2", "MA_INDAJUSTE.INDICE3", "MA_INDAJUSTE.INDICE4",
                                "MV_ASIENTOS.COTIZACION", "TA_COTIZACION.MONEDA1", "TA_COTIZACION.MONEDA2",
                                "TA_COTIZACION.MONEDA3", "TA_COTIZACION.MONEDA4", "TA_COTIZACION.MONEDA5",
                                "V_MV_STOCK.CANTIDAD", "V_MV_STOCK.CANTIDADUD"}));
}

TEST(PrecisionNumeros, LaBusquedaHallaCadaFormaDeEscribirUnaColumna) {
  const QMap<QString, QStringList> columnas{{"T", {"TASA", "CANT"}}};
  const char* codigo = R"cpp(
void Nombra() { cn.Execute("UPDATE T SET TASA = ? WHERE ID = ?"); }
void Columnas() { rs.Open("SELECT * FROM T WHERE 1 = 0", &cn); }
void Copia() { cn.Execute(QStringLiteral("INSERT INTO T (") + nombres.join(',') + ")"); }
void Otra() { cn.Execute("INSERT INTO T (ID, NOMBRE) VALUES (?, ?)"); }
void Edita() { rs.Open("SELECT * FROM T", &cn, adOpenDynamic, adLockOptimistic); rs("CANT").SetValue(v); }
void Lee() { rs.Open("SELECT TASA FROM T", &cn); }
// void Comentada() { cn.Execute("UPDATE T SET CANT = 1"); }
)cpp";
  QStringList halladas;
  for (const Escritura& e : Escrituras(QStringLiteral("p.cpp"), QString::fromUtf8(codigo), columnas)) halladas << Texto(e);
  EXPECT_EQ(halladas, (QStringList{"p.cpp Nombra T.TASA", "p.cpp Copia T.TASA", "p.cpp Copia T.CANT",
                                   "p.cpp Edita T.CANT"}));
}

TEST(PrecisionNumeros, CadaEscrituraDelProgramaTieneSuCasoConSeisDecimales) {
  int leidas = 0;
  const QList<Escritura> halladas = EscriturasDelPrograma(ColumnasNoMonetarias(), leidas);
  EXPECT_GT(leidas, 100);
  QStringList fuera;
  QList<Escritura> listadas;
  for (const Listada& l : Lista()) listadas << l.escritura;
  for (const Escritura& e : halladas)
    if (!listadas.contains(e)) fuera << QStringLiteral("not listed: ") + Texto(e);
  for (const Escritura& e : listadas)
    if (!halladas.contains(e)) fuera << QStringLiteral("listed, no longer found: ") + Texto(e);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
  const QSet<QString> casos = CasosDefinidos();
  for (const Listada& l : Lista())
    EXPECT_TRUE(casos.contains(QLatin1String(l.caso))) << l.caso << " (" << Texto(l.escritura).toStdString() << ")";
}

}  // namespace
