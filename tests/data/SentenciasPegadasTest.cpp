// Test kind: unit
// Outside input never changes what a statement does: a statement's values are bound,
// and what stays in its text (a table, a column, a fragment of the program's own SQL)
// comes from the program's constants. The scan reads every file under src/ and finds
// each statement text finished with `+` or `.arg`: what is pasted must be a literal or
// a named constant (kNombre), or be listed below with its reason.
#include "support/PiezasCodigo.h"
#include "support/RegistroEscrituras.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

bool Envoltorio(const QString& nombre) {
  static const QSet<QString> nombres{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                     QStringLiteral("QLatin1StringView"), QStringLiteral("QLatin1Char"),
                                     QStringLiteral("QString"), QStringLiteral("QChar")};
  return nombres.contains(nombre);
}

// The one visible-account condition, written by the data layer from the program's own
// names (CuentasOcultas.h): a store pastes it into its statements as the page on adding
// a table prescribes, in any file, without an entry of its own below.
bool CondicionVisible(const QString& nombre) { return nombre == QLatin1String("CuentasOcultas::CuentaVisible"); }

bool Constante(const QString& nombre) {
  static const QRegularExpression k(QStringLiteral("(^|::)k[A-Z]\\w*$"));
  return k.match(nombre).hasMatch();
}

// What of the pieces from a to b is no literal or named constant: the first name that
// carries something else, or empty. Of a choice (c ? x : y) only what it yields counts.
QString LoPegado(const QList<Pieza>& p, qsizetype a, qsizetype b) {
  int nivel = 0;
  for (qsizetype i = a; i <= b; ++i) {
    if (Es(p, i, "(")) ++nivel;
    if (Es(p, i, ")")) --nivel;
    if (Es(p, i, "?") && nivel <= 1) a = i + 1;
  }
  for (qsizetype i = a; i <= b; ++i) {
    const Pieza& x = p[i];
    if (x.tipo != Pieza::Nombre) continue;
    // Of a text finished before it, only what that text was finished with counts.
    if (Envoltorio(x.texto) || Constante(x.texto) || CondicionVisible(x.texto) || x.texto == QLatin1String("arg"))
      continue;
    return x.texto;
  }
  return {};
}

// The texts a statement is written in: one that names a clause.
bool EsSentencia(const QString& texto) {
  static const QRegularExpression clausula(
      QStringLiteral("\\b(select|insert\\s+into|update|delete|where|from|values|join|order\\s+by|group\\s+by)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression conector(QStringLiteral("(^|\\s)(AND|OR|TOP|SET|IN|LIKE|NOT)(\\s|$)"));
  return clausula.match(texto).hasMatch() || conector.match(texto).hasMatch();
}

// The methods that put a text into the text they are called on.
bool MetodoDeTexto(const QString& nombre) {
  return nombre == QLatin1String("append") || nombre == QLatin1String("prepend") || nombre == QLatin1String("insert") ||
         nombre == QLatin1String("replace");
}

// The "(" of the call that the argument after piece i stands in, or -1: i is that "("
// or the "," before the argument.
qsizetype AbreLlamada(const QList<Pieza>& p, qsizetype i) {
  if (Es(p, i, "(")) return i;
  if (!Es(p, i, ",")) return -1;
  for (qsizetype k = i - 1; k >= 0; --k) {
    if (Es(p, k, ";") || Es(p, k, "{") || Es(p, k, "}")) return -1;
    if (Es(p, k, ")") || Es(p, k, "]")) k = Pareja(p, k);
    else if (Es(p, k, "(")) return k;
  }
  return -1;
}

// A stream written into a text: the text's variable and each operand streamed.
struct Flujo {
  qsizetype inicio;
  QString destino;
  QList<std::pair<qsizetype, qsizetype>> operandos;
};
QList<Flujo> Flujos(const QList<Pieza>& p) {
  QList<Flujo> flujos;
  QHash<QString, qsizetype> nombrados;  // a stream's name -> its index in flujos
  auto operandos = [&](Flujo& f, qsizetype j) {
    while (Es(p, j, "<<")) {
      const qsizetype b = FinOperando(p, j + 1);
      if (b >= p.size()) break;
      f.operandos.append({j + 1, b});
      j = b + 1;
    }
  };
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (EsNombre(p, i, "QTextStream")) {
      qsizetype k = i + 1;
      QString nombre;
      if (p.value(k).tipo == Pieza::Nombre) nombre = p[k++].texto;
      if (!Es(p, k, "(") || !Es(p, k + 1, "&") || p.value(k + 2).tipo != Pieza::Nombre || !Es(p, k + 3, ")")) continue;
      flujos.append({i, p[k + 2].texto, {}});
      if (!nombre.isEmpty()) nombrados.insert(nombre, flujos.size() - 1);
      operandos(flujos.last(), k + 4);
    } else if (p[i].tipo == Pieza::Nombre && nombrados.contains(p[i].texto) && Es(p, i + 1, "<<")) {
      operandos(flujos[nombrados[p[i].texto]], i + 1);
    }
  }
  return flujos;
}

struct Pegado {
  int linea;        // of the statement text, or of the variable that keeps it
  QString nombre;
  QString funcion;  // the function it stands in ("Clase::Metodo"), empty outside any
};

// Every value pasted into a statement text of the code: after it with `+`, `%` or
// `.arg(...)`, or before it with `+` or `%`; and into a variable that keeps a
// statement (`sql = "SELECT ..."`), with `+=`, `+`, `%` or a later `sql.arg(...)`
// in the function that keeps it.
QList<Pegado> Pegados(const QString& texto) {
  const QList<Pieza> p = Piezas(texto);
  const QList<FuncionDefinida> funciones = FuncionesDefinidas(texto);
  auto funcionEn = [&](int linea) {
    for (const FuncionDefinida& f : funciones)
      if (f.primera <= linea && linea <= f.ultima) return f.nombre;
    return QString();
  };
  QList<Pegado> hallados;
  QSet<QString> vistos;
  QSet<QString> variables;  // "function/name" of each variable that keeps a statement
  int linea = 0;
  auto anotar = [&](qsizetype a, qsizetype b) {
    const QString nombre = LoPegado(p, a, b);
    // A statement kept in a variable is the program's own: what was pasted into it is
    // found where it was.
    if (nombre.isEmpty() || variables.contains(funcionEn(linea) + QLatin1Char('/') + nombre)) return;
    const QString clave = QString::number(linea) + nombre;
    if (vistos.contains(clave)) return;
    vistos.insert(clave);
    hallados.append({linea, nombre, funcionEn(linea)});
  };
  // The arguments of `.arg(` at j, each one a value pasted; the piece after it.
  auto argumentos = [&](qsizetype j) {
    const qsizetype cierre = Pareja(p, j + 2);
    qsizetype desde = j + 3;
    int nivel = 0;
    for (qsizetype k = j + 3; k <= cierre; ++k) {
      if (Es(p, k, "(") || Es(p, k, "{") || Es(p, k, "[")) ++nivel;
      if (Es(p, k, ")") || Es(p, k, "}") || Es(p, k, "]")) --nivel;
      if ((Es(p, k, ",") && nivel == 0) || k == cierre) {
        if (k > desde) anotar(desde, k - 1);
        desde = k + 1;
      }
    }
    return cierre + 1;
  };
  auto esArg = [&](qsizetype j) {
    return Es(p, j, ".") && j + 3 < p.size() && p[j + 1].texto == QLatin1String("arg") && Es(p, j + 2, "(");
  };
  // What follows a statement, from j on: further arguments and operands.
  auto siguientes = [&](qsizetype j) {
    while (j < p.size()) {
      if (esArg(j)) {
        j = argumentos(j);
      } else if (Es(p, j, "+") || Es(p, j, "%") || Es(p, j, "+=")) {
        const qsizetype b = FinOperando(p, j + 1);
        if (b >= p.size()) break;
        anotar(j + 1, b);
        j = b + 1;
      } else {
        break;
      }
    }
  };
  auto anteriores = [&](qsizetype j) {
    while (Es(p, j, "+") || Es(p, j, "%")) {
      const qsizetype a = InicioOperando(p, j - 1);
      if (a < 0) break;
      anotar(a, j - 1);
      j = a - 1;
    }
  };
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (p[i].tipo != Pieza::Texto) continue;
    qsizetype fin = i;
    QString junto = p[i].texto;
    while (fin + 1 < p.size() && p[fin + 1].tipo == Pieza::Texto) junto += p[++fin].texto;
    if (!EsSentencia(junto)) {
      i = fin;
      continue;
    }
    qsizetype inicio = i;
    linea = p[i].linea;
    // QStringLiteral("...") is one operand with its literal.
    if (Es(p, inicio - 1, "(") && Es(p, fin + 1, ")") && inicio >= 2 && p[inicio - 2].tipo == Pieza::Nombre &&
        Envoltorio(p[inicio - 2].texto)) {
      inicio -= 2;
      ++fin;
    }
    i = fin;
    if ((Es(p, inicio - 1, "=") || Es(p, inicio - 1, "+=")) && inicio >= 2 && p[inicio - 2].tipo == Pieza::Nombre)
      variables.insert(funcionEn(linea) + QLatin1Char('/') + p[inicio - 2].texto);
    // Handed to a method that builds a text (sql.append("SELECT ..."), sql.insert(0, "...")):
    // the variable keeps a statement.
    const qsizetype llamada = AbreLlamada(p, inicio - 1);
    if (llamada >= 3 && Es(p, llamada - 2, ".") && p[llamada - 3].tipo == Pieza::Nombre &&
        MetodoDeTexto(p[llamada - 1].texto))
      variables.insert(funcionEn(linea) + QLatin1Char('/') + p[llamada - 3].texto);
    // QString::asprintf("... %d", valor): each value after the format is pasted.
    if (llamada >= 1 && EsNombre(p, llamada - 1, "QString::asprintf")) {
      const auto args = Argumentos(p, llamada);
      for (qsizetype k = 1; k < args.size(); ++k) anotar(args[k].first, args[k].second);
    }
    siguientes(fin + 1);
    anteriores(inicio - 1);
  }
  // QTextStream(&sql) << ...; QTextStream s(&sql); s << ...: what is streamed into a
  // text that a statement is written in is pasted into it.
  for (const Flujo& f : Flujos(p)) {
    linea = p[f.inicio].linea;
    const QString variable = funcionEn(linea) + QLatin1Char('/') + f.destino;
    bool sentencia = variables.contains(variable);
    for (const auto& [a, b] : f.operandos) sentencia = sentencia || (p[a].tipo == Pieza::Texto && EsSentencia(p[a].texto));
    if (!sentencia) continue;
    variables.insert(variable);
    for (const auto& [a, b] : f.operandos) {
      linea = p[a].linea;
      anotar(a, b);
    }
  }
  for (qsizetype k = 0; k < p.size(); ++k) {
    if (p[k].tipo != Pieza::Nombre || !variables.contains(funcionEn(p[k].linea) + QLatin1Char('/') + p[k].texto))
      continue;
    linea = p[k].linea;
    // sql.append(x), .prepend(x), .insert(i, x), .replace(a, x): x is pasted.
    if (Es(p, k + 1, ".") && k + 3 < p.size() && MetodoDeTexto(p[k + 2].texto) && Es(p, k + 3, "(")) {
      const auto args = Argumentos(p, k + 3);
      if (!args.isEmpty()) anotar(args.last().first, args.last().second);
      continue;
    }
    siguientes(k + 1);
    anteriores(k - 1);
  }
  return hallados;
}

QStringList Nombres(const QString& codigo) {
  QStringList nombres;
  for (const Pegado& x : Pegados(codigo)) nombres << x.nombre;
  return nombres;
}

TEST(SentenciasPegadas, LaBusquedaHallaCadaValorPegadoEnUnaSentencia) {
  const struct {
    const char* codigo;
    QStringList pegados;
  } casos[] = {
      {"cn.Execute(QStringLiteral(\"SELECT * FROM T WHERE FECHA < \") + limite);", {"limite"}},
      {"cn.Execute(QStringLiteral(\"DELETE FROM %1 WHERE ID = %2\").arg(tabla, QString::number(id)));",
       {"tabla", "QString::number"}},
      {"sql += QStringLiteral(\" WHERE B = \") + valores.at(2).ToString();", {"valores"}},
      {"const QString s = filtro + QStringLiteral(\" AND B = 1\");", {"filtro"}},
      {"rs.Open(\"select x from t where y = \" \"and z = \" + z, &cn);", {"z"}},
      {"return QStringLiteral(\"UPDATE T SET %1 = 0\").arg(Columna(pedida));", {"Columna"}},
      // A literal, a named constant, a choice between literals: the program's own text.
      {"cn.Execute(QStringLiteral(\"SELECT * FROM \") + kTabla + QStringLiteral(\" WHERE A = ?\"), {Variant(a)});", {}},
      {"cn.Execute(QStringLiteral(\"SELECT \") + (todas ? QStringLiteral(\"*\") : QStringLiteral(\"A\")) + "
       "QLatin1String(\" FROM T\"));",
       {}},
      {"cn.Execute(QStringLiteral(\"SELECT A FROM T WHERE B = ? AND C = ?\"), {Variant(b), Variant(c)});", {}},
      // A text that is no statement is no concern of this search.
      {"MsgBox(QStringLiteral(\"La fecha \") + texto + QStringLiteral(\" no es válida\"));", {}},
      {"// cn.Execute(QStringLiteral(\"DELETE FROM T WHERE A = \") + a);", {}},
      // A statement kept in a variable, finished later; and `%`, which builds a text as `+` does.
      {"QString sql = QStringLiteral(\"SELECT A FROM T WHERE B = ?\");\nsql += valor;", {"valor"}},
      {"QString sql = QStringLiteral(\"SELECT A FROM T WHERE B = %1\");\ncn.Execute(sql.arg(valor));", {"valor"}},
      {"QString sql = QStringLiteral(\"SELECT A FROM T\");\ncn.Execute(sql + QStringLiteral(\" WHERE B = \") + b);",
       {"b"}},
      {"cn.Execute(QStringLiteral(\"SELECT A FROM T WHERE B = \") % valor);", {"valor"}},
      {"QString sql = QStringLiteral(\"SELECT A FROM T WHERE B = \");\ncn.Execute(sql % valor);", {"valor"}},
      {"QString sql = QStringLiteral(\"SELECT A FROM T WHERE B = ?\");\nsql += QStringLiteral(\" AND C = ?\");", {}},
  };
  for (const auto& c : casos) {
    QStringList esperados;
    for (const QString& s : c.pegados) esperados << s;
    EXPECT_EQ(Nombres(QString::fromUtf8(c.codigo)), esperados) << c.codigo;
  }
}

// What is still pasted, by file and by the names that carry it, with the reason.
// Each is the program's own text: a name of a fixed list or of the code, a fragment
// of SQL written in the same file (its values bound), a whole number the program
// worked out, or the parts of a statement the suite's lookups and listings are
// handed by their callers. None is what a user typed or a row holds, but where
// its reason says so.
struct Permitido {
  const char* ruta;
  const char* funcion;  // the function the names are pasted in; a name pasted in another is refused
  QStringList nombres;
  const char* motivo;
};
const QList<Permitido>& Permitidos() {
  static const QList<Permitido> lista{
      {"purges/Depuracion.cpp", "BorradoPorIdentidad", {"t"},
       "the step table's own table and selection, written out in Tabla()"},
      {"lookup/Lib_ClsCons3.cpp", "Lib_ClsCons3::ArmarSentencia", {"QString::number"},
       "TOP takes the lookup's row limit, a whole number"},
      {"lookup/Lib_ClsCons3.cpp", "Lib_ClsCons3::ArmarSentencia",
       {"tabla", "wherePieza", "condicion", "CampoBusqueda", "lista", "SQL", "origen"},
       "the lookup service's interface: its caller hands the table, columns and condition as SQL of its own"},
      {"lookup/Lib_ClsCons3.cpp", "Lib_ClsCons3::ArmarSentencia", {"sql"},
       "the caller's own statement, narrowed by its condition"},
      {"lookup/Def_QConsulta.cpp", "QConsulta", {"CamposVisibles", "CampoDevuelto", "Tabla", "Donde"},
       "the suite's QConsulta interface: its caller hands the table, columns and condition as SQL of its own"},
      {"lookup/Def_QConsulta.cpp", "Donde", {"condicion"}, "QConsulta's caller's own condition"},
      {"data/DB_DllSentencias.cpp", "ExisteEnTabla", {"Tabla", "Clave", "select"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/DB_DllSentencias.cpp", "ExisteEnTablaST", {"Tabla", "Clave"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/DB_DllSentencias.cpp", "DatosTabla", {"Tabla", "Clave", "Condicion"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/DB_DllSentencias.cpp", "BuscaMaximo", {"QueCampo", "QueTabla", "Condicion"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/DB_DllSentencias.cpp", "BuscaMinimo", {"QueCampo", "QueTabla", "Condicion"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/DB_DllSentencias.cpp", "BuscaUltimoCodigo", {"QueCampo", "QueTabla", "Condicion"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/CuentasOcultas.cpp", "CuentaVisible", {"columna", "plan"},
       "the column the caller's statement names, a text of the code, and the chart's name or its synonym's"},
      {"data/CuentasOcultas.cpp", "PlanAcotado", {"PlanDelUsuario"}, "the chart's name or its synonym's"},
      {"data/CuentasOcultas.cpp", "FilasOcultas", {"columna", "tabla", "condicion", "CuentaVisible"},
       "a table and its account column its callers name in their code, and a condition they write there, its "
       "values bound"},
      {"data/CuentasOcultas.cpp", "LineasDiarioOcultas", {"condicion", "CuentaVisible"},
       "a condition its callers write in their code, its values bound"},
      {"data/CuentasOcultas.cpp", "OcultasPorElPlan", {"marcas", "CuentaVisible"},
       "one placeholder per account, the codes bound; the shared visibility condition"},
      {"data/HuellasDiario.cpp", "PorCuenta", {"columnas", "tabla", "marcas", "condicion", "grupo"},
       "columns, the journal's name (as read past the synonym or through it) and a grouping written in the same "
       "file; one placeholder per account, the codes bound; a condition its callers write in their code, its values "
       "bound"},
      {"velmar/projection/ContadoresDiario.cpp", "Leer", {"p"},
       "the conditions on the journal's lines its one caller writes in its code (the definition's months and "
       "opening entries), their values bound"},
      {"velmar/projection/ContadoresDiario.cpp", "Hasta", {"partes"},
       "one condition per counter, written in the same function, its values bound"},
      {"platform/ui/Listados.cpp", "Consulta", {"nombre"}, "the listing's own table name, bracketed"},
      {"app/KTStuffContableConfiguracion.cpp", "Cfg", {"gTablaConfiguracion"},
       "the configuration table's name, set by the program at start-up"},
      {"app/KTStuffContableLotes.cpp", "ArmarInsert", {"columnas", "marcas"},
       "the columns its callers name in their code, and one placeholder for each; the values are bound"},
      {"accounting/AlmacenContable.cpp", "BuscarCuentaOOpcional", {"columna"},
       "one of the chart's columns its callers name in the code"},
      {"accounting/AlmacenContable.cpp", "ExisteCuentaPor", {"columna"},
       "one of the chart's columns its callers name in the code"},
      {"accounting/AlmacenContable.cpp", "LeerColumnaDeCuenta", {"columna"},
       "one of the chart's columns its callers name in the code"},
      {"accounting/AlmacenContable.cpp", "PlanillaCuentasDonde", {"condicion"},
       "a listing's condition over the chart, written by the copy-book titles' screen; its values bound"},
      {"accounting/KTDLLCuentas.cpp", "KTDLL::RangoCuenta", {"tabla"}, "one of the two tables its two callers name"},
      {"chartside/AlmacenTablasPlan.cpp", "DesmarcarLibro", {"Libro"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "MarcarEnLibro", {"Libro"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "ConsultaRangos", {"Tabla", "DondeRangosVisibles"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "LimitesVisibles", {"desde", "hasta"},
       "the two bounds' columns its callers name in the code, in the shared visibility condition"},
      {"chartside/AlmacenTablasPlan.cpp", "DondeLimitesVisibles", {"condicion"},
       "the shared visibility condition over the file's own column names"},
      {"chartside/AlmacenTablasPlan.cpp", "RecordsetEditableDeRangos::Abrir", {"Tabla", "donde"},
       "names taken only from the fixed lists at the top of the file, and the shared visibility condition"},
      {"chartside/AlmacenTablasPlan.cpp", "PlanillaRangos", {"Tabla", "DondeRangosVisibles"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "MarcarCuentas", {"Marca"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "PrimerTitulo", {"Tabla", "DondeTitulosVisibles"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "PlanillaTitulos", {"Tabla", "DondeTitulosVisibles"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "BorrarTitulo", {"Tabla"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "CreacionTitulo", {"Tabla"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/AlmacenTablasPlan.cpp", "AgregarTitulo", {"Tabla", "nombres", "QStringList"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/frmTA_TITCOPIADORESVarias.cpp", "frmTA_TITCOPIADORES::Cuentas_Varias_de_Mayor",
       {"campo", "ValoresSql::Literal"},
       "the titles' account limits as a listing's and a report's condition, quoted by ValoresSql::Literal: the "
       "listing and the report runner take a condition without values"},
      {"chartside/frmTA_TITCOPIADORESVarias.cpp", "frmTA_TITCOPIADORES::Cuentas_Varias_de_Mayor", {"SqlDB"},
       "the choice between the condition's SQL and formula forms"},
      {"entries/NumeracionComprobantes.cpp", "ReservarComprobantes", {"columna"},
       "the counter column of a voucher letter checked to be one capital letter"},
      {"auxledgers/CondicionCuentas.cpp", "Rango", {"columna"}, "the account column its callers name in the code"},
      {"auxledgers/MayoresAuxiliaresSaldosMensuales.cpp", "MayoresAuxiliares::PorcentajeIndice", {"serie"},
       "the number of an index column (INDICE1...), a whole number of the program's"},
      {"auxledgers/MayoresAuxiliaresCentrosCostoInterno.h", "RecortadoEn", {"columna", "lista"},
       "fragments of the file's own SQL, their values bound"},
      {"auxledgers/MayoresAuxiliaresCentrosCostoSaldos.cpp", "MayoresAuxiliares::LeerSaldosCcosto",
       {"RecortadoEn", "CuentaVisibleCentros"},
       "fragments of the file's own SQL, their values bound"},
      {"auxledgers/MayoresAuxiliaresCentrosCosto.cpp", "Leer", {"RecortadoEn", "filtro", "CuentaVisibleCentros"},
       "fragments of the file's own SQL, their values bound"},
      {"auxledgers/MayoresAuxiliaresMayorInterno.h", "Sentencia", {"columnas", "marcas"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp", "MayoresAuxiliares::CorridaMayor::ListaCuentas", {"Periodo", "condicion"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp", "MayoresAuxiliares::CorridaMayor::LeerCuentas", {"condicion"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorTotales.cpp", "MayoresAuxiliares::CorridaMayor::LeerSumasEnMoneda", {"ListaCuentas", "HastaRecorriendo", "condicion"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp", "MayoresAuxiliares::CorridaMayor::LineasDeCuenta", {"UnirTasas", "Periodo"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp", "MayoresAuxiliares::CorridaMayor::UnirTasas", {"TablaTasas"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp", "MayoresAuxiliares::CorridaMayor::GuardarTasas", {"TablaTasas"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorTotales.cpp", "MayoresAuxiliares::CorridaMayor::SumasEnMonedaDeUnaVez",
       {"columnas", "TablaTasas", "HastaRecorriendo", "condicion"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorFilas.cpp", "MayoresAuxiliares::CorridaMayor::SentenciaMovimientos", {"columnas", "Periodo", "Orden"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorUnaVez.cpp", "MayoresAuxiliares::CorridaMayor::ColumnasDeMovimiento", {"linea", "saldo"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorUnaVez.cpp", "MayoresAuxiliares::CorridaMayor::SentenciaConVentana",
       {"Neto", "Orden", "LineasDeCuenta", "ColumnasDeMovimiento", "SentenciaFila"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorUnaVez.cpp", "MayoresAuxiliares::CorridaMayor::SentenciaConSaldoAcumulado",
       {"ColumnasDeLineas", "LineasDeCuenta", "OrdenDeUnaVez", "ColumnasDeMovimiento", "SentenciaFila"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorLineas.cpp", "MayoresAuxiliares::CorridaMayor::OrdenarLineas",
       {"TablaLineas", "columnas", "ValoresDeLinea", "Neto", "importe", "UnirTasas", "Periodo", "condicion", "Orden"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorLineas.cpp", "MayoresAuxiliares::CorridaMayor::SentenciaDesdeLineasOrdenadas",
       {"TablaLineas", "ColumnasDeMovimiento", "SentenciaFila"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorUnaVez.cpp", "MayoresAuxiliares::CorridaMayor::UltimaLinea", {"Periodo", "orden"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"auxledgers/MayoresAuxiliaresMayorTotales.cpp", "MayoresAuxiliares::CorridaMayor::TotalesDeLineas", {"TablaLineas"},
       "fragments of the file's own SQL, their values (the dates, the accounts' condition) bound"},
      {"assets/AnularControl.cpp", "Anulacion::Linea", {"nombres", "marcas"},
       "the journal's columns as the engine lists them for the copied row, bracketed, and their placeholders"},
      {"assets/ContabilizacionPlanillaInterno.h", "Sql", {"tabla_", "columnas_", "marcas"},
       "the posting's table and columns, named in the code, and their placeholders"},
      {"assets/GeneracionPlanillas.cpp", "Generacion::LeerBienes", {"ocultas"},
       "the assets' conditions written in the same file, their values bound"},
      {"assets/GeneracionPlanillas.cpp", "Generacion::LeerGuardadas", {"rango_"},
       "the assets' conditions written in the same file, their values bound"},
      {"assets/GeneracionPlanillas.cpp", "Generacion::LeerMejoras", {"rango_"},
       "the assets' conditions written in the same file, their values bound"},
      {"interfaces/MascaraImportacion.cpp", "Agregar", {"tabla"}, "the mask's table, named in the code"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "LeerDefinicion", {"tabla"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "LeerDetalle", {"tabla", "orden", "CondicionCuenta"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "BorrarDetalle", {"tabla", "CondicionCuenta"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "SecuenciasOcultas", {"tabla", "CondicionCuenta"},
       "the wizard's tables and the columns its boxes name, and the shared visibility condition"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "FilasOcultas", {"tabla", "CondicionCuenta"},
       "the wizard's tables and the columns its boxes name, and the shared visibility condition"},
      {"accounting/AlmacenContable.cpp", "LeerCuentasDeBienes", {"visible"},
       "the shared visibility condition of each depreciation column, named in the code"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "BorrarDefinicion", {"tabla"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", "Agregar", {"tabla", "columnas", "QStringList"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"publications/AlmacenPublicaciones.cpp", "LargoReferencia", {"tabla"},
       "the publications' table, named by the screen"},
      {"publications/AlmacenPublicaciones.cpp", "SumaGrupo", {"Visible"}, "the shared visibility condition"},
      {"publications/AlmacenPublicaciones.cpp", "VaciarAgrupacion", {"conOcultas", "Visible"},
       "the shared visibility condition"},
      {"publications/AlmacenPublicaciones.cpp", "CuentasDeGrupo", {"Visible"}, "the shared visibility condition"},
      {"publications/AlmacenPublicaciones.cpp", "GruposConOcultas", {"Visible"}, "the shared visibility condition"},
      {"publications/AlmacenPublicaciones.cpp", "FilasOcultas", {"Visible"}, "the shared visibility condition"},
      {"velmar/definition/AlmacenVelmar.cpp", "FilasGuardadas", {"ListaSaldos"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders"},
      {"velmar/definition/AlmacenVelmar.cpp", "Cargar", {"ListaSaldos"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders; the shared visibility condition"},
      {"velmar/definition/AlmacenVelmar.cpp", "LeerOcultas", {"ListaSaldos"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders; the shared visibility condition"},
      {"velmar/definition/AlmacenVelmar.cpp", "Grabar", {"columnas", "marcas", "ListaSaldos"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders"},
      {"velmar/definition/KtVelmRpDiario.cpp", "LineasDeLosPeriodos", {"Marcas"},
       "one placeholder for each fiscal year the rebuild reads"},
      {"velmar/definition/KtVelmRpDiario.cpp", "OtrosEjerciciosEnLasFechas", {"Marcas"},
       "one placeholder for each fiscal year the rebuild looks for lines of, and for each it reads"},
      {"velmar/definition/AlmacenVelmarCuentas.cpp", "EscribirSaldos", {"columnas"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders"},
  };
  return lista;
}

// What a file pastes that the list does not allow it, function by function, as
// "path:line: function: name"; `usados` collects what the list allowed.
QStringList FueraDeLaLista(const QString& ruta, const QString& texto, const QList<Permitido>& lista,
                           QSet<QString>& usados) {
  QStringList fuera;
  for (const Pegado& x : Pegados(texto)) {
    bool permitido = false;
    for (const Permitido& e : lista)
      if (ruta == QLatin1String(e.ruta) && x.funcion == QLatin1String(e.funcion) && e.nombres.contains(x.nombre)) {
        permitido = true;
        usados.insert(ruta + QLatin1Char('/') + x.funcion + QLatin1Char('/') + x.nombre);
      }
    if (!permitido) fuera << QStringLiteral("%1:%2: %3: %4").arg(ruta).arg(x.linea).arg(x.funcion, x.nombre);
  }
  return fuera;
}

// The list itself holds each name only where its function pastes it: the same name
// pasted in another function of the file, or kept in a variable and pasted there, is
// refused.
TEST(SentenciasPegadas, LaListaPermiteCadaNombreSoloEnSuFuncion) {
  const QList<Permitido> lista{{"x/A.cpp", "Uno", {"tabla"}, "a table named in the code"}};
  const struct {
    const char* codigo;
    const char* fuera;
  } casos[] = {
      {"QString Uno(const QString& tabla) {\n  return QStringLiteral(\"SELECT A FROM \") + tabla;\n}\n", ""},
      {"QString Dos(const QString& tabla) {\n  return QStringLiteral(\"SELECT A FROM \") + tabla;\n}\n",
       "x/A.cpp:2: Dos: tabla"},
      {"QString Uno(const QString& tabla, const QString& valor) {\n  QString sql = QStringLiteral(\"SELECT A FROM \") + "
       "tabla;\n  sql += QStringLiteral(\" WHERE B = \") + valor;\n  return sql;\n}\n",
       "x/A.cpp:3: Uno: valor"},
      {"QString Uno(const QString& tabla, const QString& valor) {\n  const QString sql = \"SELECT A FROM T WHERE B = %1\";\n"
       "  return sql.arg(valor);\n}\n",
       "x/A.cpp:3: Uno: valor"},
      // A new store's reading through the visible-account condition, as the page on
      // adding a table writes it, needs no entry; a column it is handed still does.
      {"QString Tres() {\n  return QStringLiteral(\"SELECT A FROM T WHERE \") + "
       "CuentasOcultas::CuentaVisible(QStringLiteral(\"CUENTA\"));\n}\n",
       ""},
      {"QString Tres(const QString& c) {\n  return QStringLiteral(\"SELECT A FROM T WHERE \") + "
       "CuentasOcultas::CuentaVisible(c);\n}\n",
       "x/A.cpp:2: Tres: c"},
  };
  for (const auto& c : casos) {
    QSet<QString> usados;
    EXPECT_EQ(FueraDeLaLista(QStringLiteral("x/A.cpp"), QString::fromUtf8(c.codigo), lista, usados)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              c.fuera)
        << c.codigo;
  }
}

// Every statement of the program is written with its values bound: a value pasted
// into a statement's text fails here until it is bound (or its name joins the list
// with its reason). The engine layer and Oracle's dialect rewrite statements for a
// living and are not read.
TEST(SentenciasPegadas, NingunaSentenciaDelProgramaLlevaPegadoLoQueNoEsSuyo) {
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  ASSERT_TRUE(src.exists());
  QStringList fuera;
  QSet<QString> usados;
  int leidos = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    if (ruta.startsWith(QLatin1String("platform/ado/")) || ruta.startsWith(QLatin1String("data/DialectoOracle")))
      continue;
    QFile f(it.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ++leidos;
    fuera << FueraDeLaLista(ruta, QString::fromUtf8(f.readAll()), Permitidos(), usados);
  }
  EXPECT_GT(leidos, 100);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
  // A name no longer pasted leaves the list.
  QStringList sobran;
  for (const Permitido& e : Permitidos())
    for (const QString& n : e.nombres)
      if (!usados.contains(QLatin1String(e.ruta) + QLatin1Char('/') + QLatin1String(e.funcion) + QLatin1Char('/') + n))
        sobran << QLatin1String(e.ruta) + QStringLiteral(": ") + QLatin1String(e.funcion) + QStringLiteral(": ") + n;
  EXPECT_TRUE(sobran.isEmpty()) << sobran.join(QLatin1Char('\n')).toStdString();
}

// Each way of pasting a value into a statement, planted in a new file, fails the check:
// the text built in steps, by a method, a format or a stream, and a raw literal over
// several lines.
TEST(SentenciasPegadas, CadaFormaPlantadaDePegarSeNombra) {
  const struct {
    const char* codigo;
    const char* fuera;
  } casos[] = {
      {"void P::Buscar(int n) {\n  QString sql = QStringLiteral(\"SELECT A FROM T WHERE N = \");\n"
       "  sql.append(QString::number(n));\n  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:3: P::Buscar: QString::number"},
      {"void P::Buscar(const QString& c) {\n  QString sql = QStringLiteral(\"SELECT A FROM T WHERE C = ''\");\n"
       "  sql.insert(sql.size() - 1, c);\n  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:3: P::Buscar: c"},
      {"void P::Buscar(const QString& filtro) {\n  QString sql = QStringLiteral(\" AND B = 1\");\n"
       "  sql.prepend(filtro);\n  cn.Execute(QStringLiteral(\"SELECT A FROM T WHERE 1 = 1\") + sql);\n}\n",
       "x/Planta.cpp:3: P::Buscar: filtro"},
      {"void P::Buscar(const QString& codigo) {\n  QString sql = QStringLiteral(\"SELECT A FROM T WHERE C = '@C'\");\n"
       "  sql.replace(QStringLiteral(\"@C\"), codigo);\n  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:3: P::Buscar: codigo"},
      {"void P::Borrar(int numero) {\n  cn.Execute(QString::asprintf(\"DELETE FROM T WHERE N = %d\", numero));\n}\n",
       "x/Planta.cpp:2: P::Borrar: numero"},
      {"void P::Buscar(int numero) {\n  QString sql;\n  QTextStream(&sql) << \"SELECT A FROM T WHERE N = \" << numero;\n"
       "  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:3: P::Buscar: numero"},
      {"void P::Borrar(const QString& codigo) {\n  QString sql;\n  QTextStream s(&sql);\n"
       "  s << \"DELETE FROM T WHERE C = '\" << codigo << \"'\";\n  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:4: P::Borrar: codigo"},
      {"void P::Buscar(const QString& codigo) {\n  cn.Execute(QStringLiteral(R\"(\n    SELECT A\n    FROM T\n"
       "    WHERE C = )\") + codigo);\n}\n",
       "x/Planta.cpp:2: P::Buscar: codigo"},
      {"void P::Buscar(const QString& valor) {\n  QString sql;\n  sql.append(QStringLiteral(\"SELECT A FROM T WHERE B = \"));\n"
       "  sql.append(valor);\n  cn.Execute(sql);\n}\n",
       "x/Planta.cpp:4: P::Buscar: valor"},
  };
  for (const auto& c : casos) {
    QSet<QString> usados;
    EXPECT_EQ(FueraDeLaLista(QStringLiteral("x/Planta.cpp"), QString::fromUtf8(c.codigo), Permitidos(), usados)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              c.fuera)
        << c.codigo;
  }
}

// --- What the run sent ------------------------------------------------------------------

// The program's functions whose statements carry, at run time, a value its sources do
// not write, and why that value is the program's own.
struct PegadoEnEjecucion {
  const char* ruta;
  const char* funcion;
  const char* motivo;
};
const QList<PegadoEnEjecucion>& PegadosEnEjecucion() {
  static const QList<PegadoEnEjecucion> lista{
      {"lookup/Lib_FrmCons3Tree.cpp", "Lib_FrmCons3Tree::ArmarTreeVAutomatico",
       "the lookup dialog's tree runs the statement its caller hands it: the values in it are the caller's"},
      {"lookup/Lib_FrmCons3Carga.cpp", "Lib_FrmCons3::Cargar",
       "the lookup dialog's list runs the statement its caller hands it: the values in it are the caller's"},
  };
  return lista;
}

// Whether a test on the stack writes the value in its own source: a statement its
// test hands to the program (the lookup service takes its caller's SQL) is the test's.
bool EscritoEnSuPrueba(const EscrituraRegistrada& e) {
  static QHash<QString, QString> fuentes;
  for (const MarcoEscritura& m : e.marcos) {
    if (!m.archivo.startsWith(QLatin1String("tests/")) || m.archivo.startsWith(QLatin1String("tests/support/Registro")))
      continue;
    if (!fuentes.contains(m.archivo)) {
      QFile f(QStringLiteral(VELMAR_SOURCE_DIR "/") + m.archivo);
      fuentes.insert(m.archivo, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    if (fuentes[m.archivo].contains(e.que)) return true;
  }
  return false;
}

// The values the run's statements carried that the sources do not write, sent by a
// program function not listed above (a test's own statement is no concern here). One
// line a function and value: "path function 'value': statement".
QStringList PegadosDeLaEjecucion(const QList<EscrituraRegistrada>& registro) {
  QStringList fuera, vistos;
  for (const EscrituraRegistrada& e : registro) {
    if (e.tipo != EscrituraRegistrada::Pegado) continue;
    const MarcoEscritura* escritor = e.Escritor();
    if (!escritor || EscritoEnSuPrueba(e)) continue;
    bool listado = false;
    for (const PegadoEnEjecucion& l : PegadosEnEjecucion())
      for (const MarcoEscritura& m : e.marcos)
        listado = listado || (m.archivo == QStringLiteral("src/") + QLatin1String(l.ruta) &&
                              m.funcion.section(QStringLiteral("::"), -1) ==
                                  QString::fromLatin1(l.funcion).section(QStringLiteral("::"), -1));
    const QString quien = QStringLiteral("%1 %2").arg(escritor->archivo.mid(4), escritor->funcion);
    if (listado || vistos.contains(quien)) continue;
    vistos << quien;
    fuera << quien + QStringLiteral(" '") + e.que + QStringLiteral("': ") + e.sentencia.simplified().left(160);
  }
  return fuera;
}

// Run after every case (registro_escrituras_comprobado): no statement the program sent
// during the whole run carried a value its sources do not write, whatever way its
// text was put together.
TEST(SentenciasPegadas, NingunaSentenciaDeLaEjecucionLlevaUnValorDeFuera) {
  QString motivo;
  const std::optional<QList<EscrituraRegistrada>> registro = RegistroParaComprobar(motivo);
  if (!registro) GTEST_SKIP() << motivo.toStdString();
  const QStringList fuera = PegadosDeLaEjecucion(*registro);
  EXPECT_TRUE(fuera.isEmpty()) << "pasted:\n" << fuera.join(QLatin1Char('\n')).toStdString();
}

// Planted records: a value from outside sent by a program function is named; one a
// test's own statement carries is not.
TEST(SentenciasPegadas, UnValorPlantadoEnLaEjecucionSeNombra) {
  // Made here, so that no source writes it.
  const QString valor = QString::number(4) + QStringLiteral(".1.") + QString::number(90 + 9);
  EscrituraRegistrada e;
  e.tipo = EscrituraRegistrada::Pegado;
  e.que = valor;
  e.forma = QStringLiteral("sentencia");
  e.sentencia = QStringLiteral("SELECT NOMBRE FROM MA_CUENTAS WHERE CODIGO = '%1'").arg(valor);
  const MarcoEscritura ruta{QStringLiteral("src/data/DB_DllConsultas.cpp"), QStringLiteral("DB_Dll::DatosTabla")};
  const MarcoEscritura prueba{QStringLiteral("tests/data/SentenciasPegadasTest.cpp"), QStringLiteral("TestBody")};
  e.marcos = {ruta, {QStringLiteral("src/entries/Planta.cpp"), QStringLiteral("Planta::Nombre")}, prueba};
  EXPECT_EQ(PegadosDeLaEjecucion({e}), QStringList{QStringLiteral("entries/Planta.cpp Planta::Nombre '%1': %2").arg(valor, e.sentencia)});
  // A test's own statement, or one whose value its test writes, is no concern here.
  e.marcos = {ruta, prueba};
  EXPECT_TRUE(PegadosDeLaEjecucion({e}).isEmpty());
  e.que = QStringLiteral("LIKE 'H%'");
  e.marcos = {ruta, {QStringLiteral("src/lookup/Planta.cpp"), QStringLiteral("Planta::Cargar")}, prueba};
  EXPECT_TRUE(PegadosDeLaEjecucion({e}).isEmpty());
  // Whether the sources write a value: a number as a whole word, a text anywhere.
  EXPECT_FALSE(FuentesEscriben(valor));
  EXPECT_TRUE(FuentesEscriben(QStringLiteral("MA_CUENTAS")));
  EXPECT_FALSE(FuentesEscriben(QString::number(987654000 + 321)));
}

// A value pasted by a writer planted in this very build, its stack recorded and named
// as the run's are: named in the optimised and the sanitized builds as in the debug
// one; a build that cannot name its frames fails here.
TEST(SentenciasPegadas, UnValorPegadoEnEstaCompilacionSeNombra) {
  const QString valor = QString::number(4) + QStringLiteral(".2.") + QString::number(90 + 8);
  const QString sentencia = QStringLiteral("SELECT NOMBRE FROM MA_CUENTAS WHERE CODIGO = '%1'").arg(valor);
  const QList<EscrituraRegistrada> registro = EscrituraPlantada(sentencia, QStringLiteral("src/entries/Plantado.cpp"));
  EXPECT_EQ(PegadosDeLaEjecucion(registro).join(QLatin1Char('\n')).toStdString(),
            QStringLiteral("entries/Plantado.cpp EscritorPlantado '%1': %2").arg(valor, sentencia).toStdString());
}

}  // namespace
