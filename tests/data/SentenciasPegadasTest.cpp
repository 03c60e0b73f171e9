// Test kind: unit
// Outside input never changes what a statement does: a statement's values are bound,
// and what stays in its text (a table, a column, a fragment of the program's own SQL)
// comes from the program's constants. The scan reads every file under src/ and finds
// each statement text finished with `+` or `.arg`: what is pasted must be a literal or
// a named constant (kNombre), or be listed below with its reason.
#include "support/CodigoFuente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Pieza {
  enum Tipo { Texto, Caracter, Nombre, Numero, Signo } tipo;
  QString texto;
  int linea;
};

// The code's pieces: string and character literals, names (a "::" chain is one),
// numbers and signs.
QList<Pieza> Piezas(const QString& codigo) {
  QList<Pieza> piezas;
  int linea = 1;
  const qsizetype n = codigo.size();
  auto letra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  for (qsizetype i = 0; i < n;) {
    const QChar c = codigo.at(i);
    if (c == QLatin1Char('\n')) ++linea;
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && codigo.at(i + 1) == QLatin1Char('*')) {
      const qsizetype fin = codigo.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype hasta = fin < 0 ? n : fin + 2;
      linea += static_cast<int>(codigo.mid(i, hasta - i).count(QLatin1Char('\n')));
      i = hasta;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      qsizetype j = i + 1;
      while (j < n && codigo.at(j) != c && codigo.at(j) != QLatin1Char('\n')) j += codigo.at(j) == QLatin1Char('\\') ? 2 : 1;
      piezas.append({c == QLatin1Char('"') ? Pieza::Texto : Pieza::Caracter, codigo.mid(i + 1, j - i - 1), linea});
      i = j + 1;
      continue;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      qsizetype j = i;
      for (;;) {
        while (j < n && letra(codigo.at(j))) ++j;
        if (j + 2 < n && codigo.at(j) == QLatin1Char(':') && codigo.at(j + 1) == QLatin1Char(':') &&
            (codigo.at(j + 2).isLetter() || codigo.at(j + 2) == QLatin1Char('_'))) {
          j += 2;
          continue;
        }
        break;
      }
      const QString nombre = codigo.mid(i, j - i);
      // A prefixed literal (u"", u8"", L"") is the literal.
      if (j < n && codigo.at(j) == QLatin1Char('"') &&
          (nombre == QLatin1String("u") || nombre == QLatin1String("u8") || nombre == QLatin1String("L"))) {
        i = j;
        continue;
      }
      piezas.append({Pieza::Nombre, nombre, linea});
      i = j;
      continue;
    }
    if (c.isDigit()) {
      qsizetype j = i;
      while (j < n && (letra(codigo.at(j)) || codigo.at(j) == QLatin1Char('.'))) ++j;
      piezas.append({Pieza::Numero, codigo.mid(i, j - i), linea});
      i = j;
      continue;
    }
    for (const char* doble : {"->", "+=", "<<", "::", "==", "!=", "&&", "||"}) {
      if (codigo.mid(i, 2) == QLatin1String(doble)) {
        piezas.append({Pieza::Signo, QLatin1String(doble), linea});
        i += 2;
        goto siguiente;
      }
    }
    piezas.append({Pieza::Signo, QString(c), linea});
    ++i;
  siguiente:;
  }
  return piezas;
}

bool Es(const QList<Pieza>& p, qsizetype i, const char* signo) {
  return i >= 0 && i < p.size() && p[i].tipo == Pieza::Signo && p[i].texto == QLatin1String(signo);
}

// The piece that closes (or opens) the group opened (or closed) at i.
qsizetype Pareja(const QList<Pieza>& p, qsizetype i) {
  const bool adelante = Es(p, i, "(") || Es(p, i, "[") || Es(p, i, "{");
  int nivel = 0;
  for (qsizetype j = i; j >= 0 && j < p.size(); j += adelante ? 1 : -1) {
    if (Es(p, j, "(") || Es(p, j, "[") || Es(p, j, "{")) nivel += adelante ? 1 : -1;
    if (Es(p, j, ")") || Es(p, j, "]") || Es(p, j, "}")) nivel += adelante ? -1 : 1;
    if (nivel == 0) return j;
  }
  return adelante ? p.size() - 1 : 0;
}

// Where the operand that begins at i ends: a literal run, or a name with its calls,
// subscripts and members, or a parenthesized group.
qsizetype FinOperando(const QList<Pieza>& p, qsizetype i) {
  if (i >= p.size()) return i;
  if (p[i].tipo == Pieza::Texto || p[i].tipo == Pieza::Caracter) {
    while (i + 1 < p.size() && p[i + 1].tipo == Pieza::Texto) ++i;
    return i;
  }
  if (Es(p, i, "(")) i = Pareja(p, i);
  else if (p[i].tipo != Pieza::Nombre && p[i].tipo != Pieza::Numero) return i;
  for (;;) {
    if (Es(p, i + 1, "(") || Es(p, i + 1, "[")) {
      i = Pareja(p, i + 1);
    } else if ((Es(p, i + 1, ".") || Es(p, i + 1, "->")) && i + 2 < p.size() && p[i + 2].tipo == Pieza::Nombre) {
      i += 2;
    } else {
      return i;
    }
  }
}

// Where the operand that ends at i begins.
qsizetype InicioOperando(const QList<Pieza>& p, qsizetype i) {
  if (i < 0) return i;
  if (p[i].tipo == Pieza::Texto) {
    while (i > 0 && p[i - 1].tipo == Pieza::Texto) --i;
    return i;
  }
  for (;;) {
    if (Es(p, i, ")") || Es(p, i, "]")) i = Pareja(p, i);
    if (i > 0 && p[i - 1].tipo == Pieza::Nombre && (Es(p, i, "(") || Es(p, i, "["))) --i;
    if (i > 1 && (Es(p, i - 1, ".") || Es(p, i - 1, "->"))) {
      i -= 2;
      continue;
    }
    return i;
  }
}

bool Envoltorio(const QString& nombre) {
  static const QSet<QString> nombres{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                     QStringLiteral("QLatin1StringView"), QStringLiteral("QLatin1Char"),
                                     QStringLiteral("QString"), QStringLiteral("QChar")};
  return nombres.contains(nombre);
}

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
    if (Envoltorio(x.texto) || Constante(x.texto) || x.texto == QLatin1String("arg")) continue;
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

struct Pegado {
  int linea;      // of the statement text
  QString nombre;
};

// Every value pasted into a statement text of the code: after it with `+` or
// `.arg(...)`, or before it with `+`.
QList<Pegado> Pegados(const QString& texto) {
  const QList<Pieza> p = Piezas(SinComentarios(texto));
  QList<Pegado> hallados;
  QSet<QString> vistos;
  int linea = 0;
  auto anotar = [&](qsizetype a, qsizetype b) {
    const QString nombre = LoPegado(p, a, b);
    if (nombre.isEmpty()) return;
    const QString clave = QString::number(linea) + nombre;
    if (vistos.contains(clave)) return;
    vistos.insert(clave);
    hallados.append({linea, nombre});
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
    for (qsizetype j = fin + 1; j < p.size();) {
      if (Es(p, j, ".") && j + 2 < p.size() && p[j + 1].texto == QLatin1String("arg") && Es(p, j + 2, "(")) {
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
        j = cierre + 1;
      } else if (Es(p, j, "+")) {
        const qsizetype b = FinOperando(p, j + 1);
        if (b >= p.size()) break;
        anotar(j + 1, b);
        j = b + 1;
      } else {
        break;
      }
    }
    for (qsizetype j = inicio - 1; Es(p, j, "+");) {
      const qsizetype a = InicioOperando(p, j - 1);
      if (a < 0) break;
      anotar(a, j - 1);
      j = a - 1;
    }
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
  QStringList nombres;
  const char* motivo;
};
// The general ledger's files write their statements from the run's own pieces.
constexpr const char* kMayor = "fragments of the ledger's own SQL, their values (the dates, the accounts' condition) bound";

const QList<Permitido>& Permitidos() {
  static const QList<Permitido> lista{
      {"purges/Depuracion.cpp", {"t"}, "the step table's own table and selection, written out in Tabla()"},
      {"purges/Depuracion.cpp", {"QString::number"},
       "TOP takes the row count the program counted: a whole number, which no dialect lets be bound"},
      {"entries/Lbc_AsientoSubdiarios.cpp", {"tamano"}, "TOP takes the page size, a whole number of the program's"},
      {"entries/Lbc_AsientoSubdiarios.cpp", {"clave"}, "one of two fixed conditions, their values bound"},
      {"lookup/Lib_ClsCons3.cpp", {"QString::number", "top"}, "TOP takes the lookup's row limit, a whole number"},
      {"lookup/Lib_ClsCons3.cpp", {"SQL", "Where", "tabla", "lista", "condicion", "wherePieza", "CampoBusqueda"},
       "the lookup service's interface: its caller hands the table, columns and condition as SQL of its own"},
      {"lookup/Def_QConsulta.cpp", {"Tabla", "CamposVisibles", "CampoDevuelto", "Where"},
       "the suite's QConsulta interface: its caller hands the table, columns and condition as SQL of its own"},
      {"lookup/FiltroConsulta.cpp", {"base_"},
       "the caller's statement narrowed as a derived table; what the user types is bound"},
      {"data/DB_DllSentencias.cpp", {"Tabla", "QueTabla", "QueCampo", "Condicion", "Clave", "select"},
       "the suite's lookups (ExisteEnTabla, DatosTabla, BuscaMaximo...): their callers name the table, column and "
       "condition as SQL of their own; the value looked up is bound"},
      {"data/FiltrosSql.cpp", {"columna"}, "the column the caller's statement names, a text of the code"},
      {"platform/ui/Listados.cpp", {"nombre"}, "the listing's own table name, bracketed"},
      {"app/KTStuffContableConfiguracion.cpp", {"gTablaConfiguracion"},
       "the configuration table's name, set by the program at start-up"},
      {"accounting/AlmacenContable.cpp", {"columna"}, "one of the chart's columns its callers name in the code"},
      {"accounting/AlmacenContable.cpp", {"condicion"},
       "a listing's condition over the chart: the copy-book titles' limits, quoted by ValoresSql::Literal, since "
       "the listing runs a statement without values"},
      {"accounting/KTDLLCuentas.cpp", {"tabla"}, "one of the two tables its two callers name"},
      {"chartside/AlmacenTablasPlan.cpp", {"Tabla", "Libro", "Marca", "nombres", "QStringList"},
       "names taken only from the fixed lists at the top of the file, and the placeholders"},
      {"chartside/frmTA_TITCOPIADORESVarias.cpp", {"campo", "termino", "ValoresSql::Literal"},
       "the titles' account limits as a listing's and a report's condition, quoted by ValoresSql::Literal: the "
       "listing and the report runner take a condition without values"},
      {"entries/Lbc_Asiento.cpp", {"sql"}, "the statement written just above, its values bound"},
      {"entries/NumeracionComprobantes.cpp", {"base", "orden"}, "statement parts written just above"},
      {"entries/NumeracionComprobantes.cpp", {"columna"},
       "the counter column of a voucher letter checked to be one capital letter"},
      {"auxledgers/CondicionCuentas.cpp", {"columna"}, "the account column its callers name in the code"},
      {"auxledgers/MayoresAuxiliaresSaldosMensuales.cpp", {"serie"},
       "the number of an index column (INDICE1...), a whole number of the program's"},
      {"auxledgers/MayoresAuxiliaresCentrosCosto.cpp",
       {"RecortadoEn", "CuentaVisibleCentros", "columna", "lista", "filtro", "cuentas"},
       "fragments of the file's own SQL, their values bound"},
      {"auxledgers/MayoresAuxiliaresMayorInterno.h",
       {"columnas", "marcas"},
       "the work table's columns, named in the code, and their placeholders"},
      {"auxledgers/MayoresAuxiliaresMayorCuentas.cpp",
       {"Periodo", "condicion", "UnirTasas", "TablaTasas"},
       kMayor},
      {"auxledgers/MayoresAuxiliaresMayorTotales.cpp",
       {"ListaCuentas", "HastaRecorriendo", "condicion", "lineas", "columnas", "TablaTasas", "TablaLineas"},
       kMayor},
      {"auxledgers/MayoresAuxiliaresMayorLineas.cpp",
       {"TablaLineas", "columnas", "ValoresDeLinea", "Neto", "importe", "UnirTasas", "Periodo", "condicion", "Orden", "ColumnasDeMovimiento", "SentenciaFila"},
       kMayor},
      {"auxledgers/MayoresAuxiliaresMayorUnaVez.cpp",
       {"linea", "saldo", "Neto", "Orden", "LineasDeCuenta", "ColumnasDeMovimiento", "SentenciaFila", "ColumnasDeLineas", "OrdenDeUnaVez", "Periodo", "orden"},
       kMayor},
      {"auxledgers/MayoresAuxiliaresMayorFilas.cpp",
       {"columnas", "Periodo", "Orden"},
       kMayor},
      {"assets/AnularControl.cpp", {"FiltrosSql::CuentaVisible"}, "the shared visibility condition"},
      {"assets/AnularControl.cpp", {"nombres", "marcas"},
       "the journal's columns as the engine lists them for the copied row, bracketed, and their placeholders"},
      {"assets/ContabilizacionPlanillaInterno.h", {"tabla_", "columnas_", "marcas"},
       "the posting's table and columns, named in the code, and their placeholders"},
      {"assets/GeneracionPlanillas.cpp", {"enRango", "rango_", "ocultas"},
       "the assets' conditions written in the same file, their values bound"},
      {"interfaces/MascaraImportacion.cpp", {"tabla"}, "the mask's table, named in the code"},
      {"interfaces/asistente/AlmacenInterfaz.cpp", {"tabla", "columnas", "orden", "QStringList"},
       "the wizard's tables and the columns its boxes name, and their placeholders"},
      {"publications/AlmacenPublicaciones.cpp", {"tabla"}, "the publications' table, named by the screen"},
      {"publications/AlmacenPublicaciones.cpp", {"Visible", "conOcultas"}, "the shared visibility condition"},
      {"velmar/definition/AlmacenVelmar.cpp", {"ListaSaldos", "Columna", "ceros", "columnas", "marcas"},
       "the twelve balance columns (SALDOPERIODO1...) and their placeholders"},
      {"velmar/definition/AlmacenVelmar.cpp", {"tabla", "columna"}, "the definition's four tables, listed in the code"},
  };
  return lista;
}

// Every statement of the program is written with its values bound: a value pasted
// into a statement's text fails here until it is bound (or its name joins the list
// with its reason). The engine layer and Oracle's dialect rewrite statements for a
// living and are not read.
TEST(SentenciasPegadas, NingunaSentenciaDelProgramaLlevaPegadoLoQueNoEsSuyo) {
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  ASSERT_TRUE(src.exists());
  QStringList fuera;
  QMap<QString, QSet<QString>> usados;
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
    QSet<QString> permitidos;
    for (const Permitido& e : Permitidos())
      if (ruta == QLatin1String(e.ruta))
        for (const QString& n : e.nombres) permitidos.insert(n);
    for (const Pegado& x : Pegados(QString::fromUtf8(f.readAll()))) {
      if (permitidos.contains(x.nombre)) {
        usados[ruta].insert(x.nombre);
        continue;
      }
      fuera << QStringLiteral("%1:%2: %3").arg(ruta).arg(x.linea).arg(x.nombre);
    }
  }
  EXPECT_GT(leidos, 100);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
  // A name no longer pasted leaves the list.
  QStringList sobran;
  for (const Permitido& e : Permitidos())
    for (const QString& n : e.nombres)
      if (!usados.value(QLatin1String(e.ruta)).contains(n)) sobran << QLatin1String(e.ruta) + QStringLiteral(": ") + n;
  EXPECT_TRUE(sobran.isEmpty()) << sobran.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
