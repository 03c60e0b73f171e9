// Test kind: unit
// A write on a table the confidentiality rewrite narrows acts for a user who may not
// see every row. The scan reads every file under src/ and finds each statement that
// inserts, updates or deletes one of those tables, and each editable recordset opened
// on one; every writer it finds must be in the list below, which says how it treats
// the rows its user cannot see. The tables are the rewrite's own, asked of it.
#include "data/DB_Dll.h"
#include "support/CodigoFuente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// How a writer treats the rows its user's synonyms hide.
enum class Trato {
  // It writes only rows it read through the same view (or the one row the user picked
  // from what the view showed him): what he cannot see is never touched.
  SoloVisibles,
  // It counts past the view first and refuses, naming nothing hidden, when what it
  // would act on holds a row he cannot see.
  CuentaYRechaza,
  // A job that must act on every row; its reason says why, and whether a user
  // without rights may run it.
  Todas,
};

struct Escritor {
  QString ruta;     // under src/
  QString funcion;  // the function whose code writes
  QString tabla;
  QString forma;    // "sentencia" or "recordset"
  bool operator==(const Escritor& o) const {
    return ruta == o.ruta && funcion == o.funcion && tabla == o.tabla && forma == o.forma;
  }
};
size_t qHash(const Escritor& e, size_t semilla = 0) { return ::qHash(e.ruta + e.funcion + e.tabla + e.forma, semilla); }

QString Texto(const Escritor& e) { return QStringLiteral("%1 %2 %3 (%4)").arg(e.ruta, e.funcion, e.tabla, e.forma); }

// The definitions of a file's code: where each opens (a line that begins with a
// declaration and a name followed by "("), in order.
struct Definicion {
  qsizetype inicio;
  QString nombre;
};
QList<Definicion> Definiciones(const QString& codigo) {
  static const QRegularExpression cabecera(
      QStringLiteral("^(?!return\\b|namespace\\b|using\\b|const\\b|static\\b|#)[A-Za-z_][\\w:<>,\\*& ]*?\\b([A-Za-z_~][\\w:~]*)\\s*\\("),
      QRegularExpression::MultilineOption);
  QList<Definicion> d;
  for (auto it = cabecera.globalMatch(codigo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    d.append({m.capturedStart(), m.captured(1)});
  }
  return d;
}

// The definition that holds the character at `pos`, and where its code ends.
struct Tramo {
  QString nombre;
  qsizetype inicio = 0, fin = 0;
};
Tramo TramoEn(const QList<Definicion>& defs, qsizetype largo, qsizetype pos) {
  Tramo t{QString(), 0, largo};
  for (const Definicion& d : defs) {
    if (d.inicio > pos) {
      t.fin = d.inicio;
      break;
    }
    t.nombre = d.nombre;
    t.inicio = d.inicio;
  }
  return t;
}

// Every writer on a protected table in one file's code.
QList<Escritor> Escritores(const QString& ruta, const QString& texto, const QStringList& tablas) {
  const QString codigo = SinComentarios(texto);
  const QString lista = tablas.join(QLatin1Char('|'));
  const QString nombre = QStringLiteral("(?:@Admin_)?(?:dbo\\.)?(%1)\\b").arg(lista);
  const QRegularExpression::PatternOption sinCaso = QRegularExpression::CaseInsensitiveOption;
  const QRegularExpression escritura(
      QStringLiteral("\\b(?:INSERT\\s+(?:INTO\\s+)?|UPDATE\\s+|DELETE\\s+(?:FROM\\s+)?)"
                     "(?:TOP\\s*\\(?\\s*\\d*\\s*\\)?\\s*(?:PERCENT\\s+)?)?") + nombre,
      sinCaso);
  const QRegularExpression lectura(QStringLiteral("^\\s*SELECT\\b(?:(?!\\bFROM\\b).)*\\bFROM\\s+") + nombre, sinCaso);
  const QRegularExpression soloNombre(QStringLiteral("^\\s*") + nombre + QStringLiteral("\\s*$"), sinCaso);
  const QRegularExpression finEscritura(QStringLiteral("\\b(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s*$"), sinCaso);
  const QRegularExpression finLectura(QStringLiteral("^\\s*SELECT\\b(?:(?!\\bFROM\\b).)*\\bFROM\\s*$"), sinCaso);
  // An editable recordset: an optimistic or pessimistic lock, or the suite's lock type
  // 3, in the definition itself or in a helper of the file it calls.
  static const QRegularExpression editable(QStringLiteral(
      "adLock(?:Optimistic|Pessimistic|BatchOptimistic)|AbrirRecordset\\([^;]*,\\s*[0-3]\\s*,\\s*[34]\\s*\\)"));
  const QList<Definicion> defs = Definiciones(codigo);
  QStringList ayudantes;
  for (qsizetype i = 0; i < defs.size(); ++i) {
    const qsizetype fin = i + 1 < defs.size() ? defs[i + 1].inicio : codigo.size();
    if (editable.match(codigo.mid(defs[i].inicio, fin - defs[i].inicio)).hasMatch())
      ayudantes << QRegularExpression::escape(defs[i].nombre.section(QStringLiteral("::"), -1));
  }
  const QRegularExpression llamada(ayudantes.isEmpty() ? QStringLiteral("(?!)")
                                                       : QStringLiteral("\\b(?:%1)\\s*\\(").arg(ayudantes.join(QLatin1Char('|'))));
  auto abreEditable = [&](qsizetype pos) {
    const Tramo t = TramoEn(defs, codigo.size(), pos);
    const QString cuerpo = codigo.mid(t.inicio, t.fin - t.inicio);
    return editable.match(cuerpo).hasMatch() || llamada.match(cuerpo).hasMatch();
  };
  static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));

  QList<Escritor> hallados;
  auto anotar = [&](qsizetype pos, const QString& tabla, const char* forma) {
    const Escritor e{ruta, TramoEn(defs, codigo.size(), pos).nombre, tabla.toUpper(), QLatin1String(forma)};
    if (!hallados.contains(e)) hallados.append(e);
  };
  QString anterior;  // the literal before, for a table name pasted after it
  QMap<QString, QString> constantes;  // kName -> the table it holds
  for (auto it = literal.globalMatch(codigo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString t = m.captured(1);
    const qsizetype pos = m.capturedStart();
    for (auto e = escritura.globalMatch(t); e.hasNext();) anotar(pos, e.next().captured(1), "sentencia");
    if (abreEditable(pos))
      if (const QRegularExpressionMatch l = lectura.match(t); l.hasMatch()) anotar(pos, l.captured(1), "recordset");
    if (const QRegularExpressionMatch s = soloNombre.match(t); s.hasMatch()) {
      const QString antes = codigo.mid(qMax<qsizetype>(0, pos - 60), qMin<qsizetype>(pos, 60));
      static const QRegularExpression constante(QStringLiteral("\\b(k\\w+)\\s*=\\s*QStringLiteral\\(\\s*$"));
      static const QRegularExpression insercion(QStringLiteral("\\b\\w*Insercion\\w*\\s+\\w+\\(\\s*QStringLiteral\\(\\s*$"));
      if (const QRegularExpressionMatch k = constante.match(antes); k.hasMatch()) constantes.insert(k.captured(1), s.captured(1));
      else if (insercion.match(antes).hasMatch() || finEscritura.match(anterior).hasMatch()) anotar(pos, s.captured(1), "sentencia");
      else if (abreEditable(pos) && finLectura.match(anterior).hasMatch()) anotar(pos, s.captured(1), "recordset");
    }
    anterior = t;
  }
  // A constant holding a table's name, pasted after a statement's first words.
  for (auto k = constantes.constBegin(); k != constantes.constEnd(); ++k) {
    const QRegularExpression uso(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\"\\s*\\)?\\s*\\+\\s*%1\\b").arg(k.key()));
    for (auto it = uso.globalMatch(codigo); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (finEscritura.match(m.captured(1)).hasMatch()) anotar(m.capturedStart(), k.value(), "sentencia");
      else if (abreEditable(m.capturedStart()) && finLectura.match(m.captured(1)).hasMatch()) anotar(m.capturedStart(), k.value(), "recordset");
    }
  }
  return hallados;
}

QStringList TablasProtegidas() {
  QStringList tablas;
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(QString())) tablas << tabla;
  return tablas;
}

struct Listado {
  Escritor escritor;
  Trato trato;
  const char* motivo;
};

// Every writer on a table the rewrite narrows, with how it treats what its user
// cannot see.
const QList<Listado>& Lista() {
  static const QList<Listado> lista{
      {{"assets/AlmacenBienes.cpp", "QuitarBienesDeCuentas", "MA_CUENTAS", "recordset"}, Trato::SoloVisibles,
       "the asset-accounts save clears only the accounts the user's chart shows (a condition read through his "
       "synonym) and sets back the lines the screen showed him"},
      {{"assets/AlmacenBienes.cpp", "AsociarBienesACuenta", "MA_CUENTAS", "recordset"}, Trato::SoloVisibles,
       "the one account of a line of the screen, which its checks take only from the chart the user's synonyms show"},
      {{"chartside/AlmacenTablasPlan.cpp", "DesmarcarLibro", "MA_CUENTAS", "sentencia"}, Trato::SoloVisibles,
       "the VAT book's save unmarks only the accounts the user's chart shows (a condition read through his "
       "synonym), then marks again those he ticked of the list it showed him"},
      {{"chartside/AlmacenTablasPlan.cpp", "MarcarEnLibro", "MA_CUENTAS", "sentencia"}, Trato::SoloVisibles,
       "one account the user ticked in the list of his chart"},
      {{"chartside/AlmacenTablasPlan.cpp", "MarcarCuentas", "MA_CUENTAS", "sentencia"}, Trato::SoloVisibles,
       "a range of additional data marks, or clears, the accounts its limits cover that the user's chart shows (the "
       "codes are read through his synonym); a range with a limit he cannot see is neither shown, saved nor deleted "
       "by him"},
      {{"assets/ContabilizacionPlanillaEscritura.cpp", "Contabilizacion::Linea", "MV_ASIENTOS", "sentencia"},
       Trato::SoloVisibles,
       "the posting adds new lines only for the assets of the sheet, which the sheet takes through the user's view "
       "(assets on an account his chart hides are left out, and he is told how many); no existing line is touched"},
      {{"assets/AnularControl.cpp", "Anulacion::Linea", "MV_ASIENTOS", "sentencia"}, Trato::CuentaYRechaza,
       "the annulment of a posting control reverses the control's entries whole: a control holding lines of "
       "accounts the user's chart hides is refused to him before anything is written, naming none of them"},
      {{"entries/Lbc_Asiento.cpp", "Lbc_Asiento::ExisteEnMVAsientos", "MV_ASIENTOS", "recordset"}, Trato::SoloVisibles,
       "the suite's lookup of a voucher's lines hands its caller an editable recordset read through the user's "
       "synonym: a row written through it is one he was shown (the program itself only reads it)"},
      {{"entries/Lbc_Asiento.cpp", "Lbc_Asiento::ExisteEnMVAsientos2", "MV_ASIENTOS", "recordset"}, Trato::SoloVisibles,
       "as ExisteEnMVAsientos: an editable recordset read through the user's synonym, only read by the program"},
      {{"entries/Lbc_Asiento.cpp", "Lbc_Asiento::UltimoAjuste", "MV_ASIENTOS", "recordset"}, Trato::SoloVisibles,
       "opened editable as the suite opens it and only read; the rows are the ones the user's synonym shows"},
      {{"purges/AlmacenDepuraciones.cpp", "BorrarLinea", "MV_ASIENTOS", "sentencia"}, Trato::CuentaYRechaza,
       "the received-batch annulment deletes a batch's lines by their identity inside a save that first counts "
       "the batch's lines past the synonym and refuses, naming no account, a batch holding one its user cannot see"},
      {{"purges/Depuracion.cpp", "BorradoDeDiario", "MV_ASIENTOS", "sentencia"}, Trato::Todas,
       "the purge deletes every journal line dated up to the company's cut-off (keeping some would leave the purge "
       "date untrue and applications without their lines); its screen refuses, before any step deletes, a user "
       "whose chart hides a line before the cut-off (LineasOcultas, a count that names nothing)"},
      {{"purges/Depuracion.cpp", "DepuraAsientos", "MV_ASIENTOS", "sentencia"}, Trato::Todas,
       "the purge's journal step: as BorradoDeDiario, every line up to the cut-off, and only for a user who sees "
       "them all"},
      {{"purges/Depuracion.cpp", "DepuraAsientos", "MV_ASIENTOS", "recordset"}, Trato::Todas,
       "its editable recordsets are the configuration's (the operating window and the purge date); the journal "
       "is only counted there, to size the batches of the purge's journal step"},
  };
  return lista;
}

QList<Escritor> Escritores(const QString& ruta, const char* codigo) {
  return Escritores(ruta, QString::fromUtf8(codigo), TablasProtegidas());
}

TEST(EscritoresConfidenciales, LasTablasSonLasQueLaReescrituraLeePorSusSinonimos) {
  const QStringList tablas = TablasProtegidas();
  for (const char* tabla : {"MA_CUENTAS", "MV_ASIENTOS", "AC_CUENTASDIARIO_CCOSTO"})
    EXPECT_TRUE(tablas.contains(QLatin1String(tabla))) << tabla;
  gDB().gEsAdmin = false;
  DB_Dll::Confidencialidad = [] { return true; };
  for (const QString& tabla : tablas)
    EXPECT_NE(gDB().SS_TSinonimos(QStringLiteral("SELECT * FROM ") + tabla), QStringLiteral("SELECT * FROM ") + tabla)
        << tabla.toStdString();
}

TEST(EscritoresConfidenciales, LaBusquedaHallaCadaEscrituraConSuFuncion) {
  const struct {
    const char* codigo;
    QStringList hallados;
  } casos[] = {
      {"void Planta::Borrar(ado::Connection& cn) {\n  cn.Execute(QStringLiteral(\"DELETE FROM MV_ASIENTOS WHERE A = ?\"), {a});\n}\n",
       {"p.cpp Planta::Borrar MV_ASIENTOS (sentencia)"}},
      {"void Marcar() {\n  cn.Execute(QStringLiteral(\"UPDATE MA_CUENTAS SET \") + Columna() + QStringLiteral(\" = 1\"));\n}\n",
       {"p.cpp Marcar MA_CUENTAS (sentencia)"}},
      {"void Alta() {\n  cn.Execute(QStringLiteral(\"INSERT INTO @Admin_mv_asientos (A) VALUES (?)\"), {a});\n}\n",
       {"p.cpp Alta MV_ASIENTOS (sentencia)"}},
      {"void Linea() {\n  Insercion ins(QStringLiteral(\"MV_ASIENTOS\"));\n}\n", {"p.cpp Linea MV_ASIENTOS (sentencia)"}},
      {"const QString kT = QStringLiteral(\"@ADMIN_MA_CUENTAS\");\nvoid Quitar() {\n  rs.Open(QStringLiteral(\"SELECT "
       "A FROM \") + kT, &cn, ado::adOpenDynamic, ado::adLockOptimistic);\n}\n",
       {"p.cpp Quitar MA_CUENTAS (recordset)"}},
      {"void Editar() {\n  gDB().AbrirRecordset(QStringLiteral(\"SELECT * FROM MA_CUENTAS WHERE A = ?\"), {a}, rs, nullptr, 2, "
       "3);\n}\n",
       {"p.cpp Editar MA_CUENTAS (recordset)"}},
      // Reads, writes of other tables, and a comment are no writers here.
      {"void Leer() {\n  rs.Open(QStringLiteral(\"SELECT * FROM MA_CUENTAS\"), &cn, ado::adOpenForwardOnly, "
       "ado::adLockReadOnly);\n}\n",
       {}},
      {"void Otra() {\n  cn.Execute(QStringLiteral(\"UPDATE MA_BIENES SET A = 1 WHERE B IN (SELECT CODIGO FROM "
       "MA_CUENTAS)\"));\n}\n",
       {}},
      {"void Nada() {\n  // cn.Execute(QStringLiteral(\"DELETE FROM MV_ASIENTOS\"));\n}\n", {}},
  };
  for (const auto& c : casos) {
    QStringList hallados;
    for (const Escritor& e : Escritores(QStringLiteral("p.cpp"), c.codigo)) hallados << Texto(e);
    EXPECT_EQ(hallados, c.hallados) << c.codigo;
  }
}

// What is found and not listed, and what is listed and no longer found.
QStringList FueraDeLaLista(const QList<Escritor>& hallados, const QSet<QString>& leidas) {
  QStringList fuera;
  QSet<Escritor> listados;
  for (const Listado& l : Lista()) listados.insert(l.escritor);
  for (const Escritor& e : hallados)
    if (!listados.contains(e)) fuera << QStringLiteral("not listed: ") + Texto(e);
  for (const Listado& l : Lista())
    if (leidas.contains(l.escritor.ruta) && !hallados.contains(l.escritor))
      fuera << QStringLiteral("listed, no longer found: ") + Texto(l.escritor);
  return fuera;
}

QList<Escritor> EscritoresDelPrograma(QSet<QString>& leidas, const QStringList& tablas = TablasProtegidas()) {
  const QDir src(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  QList<Escritor> hallados;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = src.relativeFilePath(it.next());
    // The engine layer and the route rewrite statements; they write nothing of their own.
    if (ruta.startsWith(QLatin1String("platform/ado/")) || ruta.startsWith(QLatin1String("data/DB_DllRuta")) ||
        ruta.startsWith(QLatin1String("data/DialectoOracle")))
      continue;
    QFile f(it.filePath());
    if (!f.open(QIODevice::ReadOnly)) continue;
    leidas.insert(ruta);
    hallados << Escritores(ruta, QString::fromUtf8(f.readAll()), tablas);
  }
  return hallados;
}

TEST(EscritoresConfidenciales, CadaEscrituraDelProgramaEstaEnLaListaConSuTrato) {
  QSet<QString> leidas;
  const QList<Escritor> hallados = EscritoresDelPrograma(leidas);
  EXPECT_GT(leidas.size(), 100);
  const QStringList fuera = FueraDeLaLista(hallados, leidas);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
  for (const Listado& l : Lista()) EXPECT_GT(qstrlen(l.motivo), 20u) << Texto(l.escritor).toStdString();
}

// The tables that carry an account but no synonym of their own and are read through
// FiltrosSql::CuentaVisible: a Velmar definition's account rows and principal
// accounts. As patterns of the scan: the first is written in brackets.
const QStringList kTablasSinSinonimo{QStringLiteral("\\[MA_VELM-DETALLE"), QStringLiteral("MA_VELM_CTAS_PRINCIPALES")};

// Every writer of a definition's account rows, with how it treats the rows of accounts
// its user cannot see.
const QList<Listado>& ListaVelmar() {
  static const QList<Listado> lista{
      {{"velmar/definition/AlmacenVelmar.cpp", "Grabar", "[MA_VELM-DETALLE", "sentencia"}, Trato::SoloVisibles,
       "the definition's save writes the rows the screen showed its user (read through CuentaVisible) and puts the "
       "rows of accounts he cannot see back as they were, under their group and subgroup, in the same transaction"},
      {{"velmar/definition/AlmacenVelmar.cpp", "Grabar", "MA_VELM_CTAS_PRINCIPALES", "sentencia"}, Trato::SoloVisibles,
       "as the detail rows: the principal accounts he was shown, and the hidden ones written back unchanged"},
      {{"velmar/definition/AlmacenVelmar.cpp", "BorrarFilas", "[MA_VELM-DETALLE", "sentencia"}, Trato::CuentaYRechaza,
       "the deletion of the definition's rows (used by the save, the deletion and the copy's replacement): "
       "the deletion and the replacement refuse a definition holding an account the user cannot see, and the save "
       "writes those rows back"},
      {{"velmar/definition/AlmacenVelmar.cpp", "BorrarFilas", "MA_VELM_CTAS_PRINCIPALES", "sentencia"}, Trato::CuentaYRechaza,
       "as the detail rows' deletion"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "Ubicar", "[MA_VELM-DETALLE", "recordset"}, Trato::SoloVisibles,
       "moves the one account the user picked from the chart his synonyms show; one his chart hides is refused "
       "before its rows are read"},
      {{"velmar/definition/AlmacenVelmar.cpp", "Copiar", "[MA_VELM-DETALLE", "recordset"}, Trato::Todas,
       "the copy adds under a new code every row of the source, those of accounts its user cannot see included: "
       "the copy is the definition's own, and he sees no more of it than of the source; it replaces no definition "
       "holding such an account (refused first), and its progress names none"},
      {{"velmar/definition/AlmacenVelmar.cpp", "Copiar", "MA_VELM_CTAS_PRINCIPALES", "recordset"}, Trato::Todas,
       "as the detail rows' copy: every principal account of the source"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "EscribirSaldos", "[MA_VELM-DETALLE", "sentencia"}, Trato::Todas,
       "the balance rebuild sets every row's balances from the journal read through its user's synonym; the stored "
       "balances are one copy rebuilt for each reader before he sees any, and a hidden account's stays at what his "
       "journal shows (nothing)"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "SaldosACero", "[MA_VELM-DETALLE", "sentencia"}, Trato::Todas,
       "the rebuild's first step, row by row: as EscribirSaldos"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "SumarSaldos", "[MA_VELM-DETALLE", "recordset"}, Trato::Todas,
       "the rebuild row by row: as EscribirSaldos"},
  };
  return lista;
}

TEST(EscritoresConfidenciales, CadaEscrituraDeLasFilasDeCuentasDelVelmarEstaEnLaLista) {
  QSet<QString> leidas;
  QList<Escritor> hallados = EscritoresDelPrograma(leidas, kTablasSinSinonimo);
  // A writer planted elsewhere is named.
  hallados << Escritores(QStringLiteral("velmar/Planta.cpp"),
                         QStringLiteral("void Vaciar() {\n  cn.Execute(QStringLiteral(\"DELETE FROM [MA_VELM-DETALLE] "
                                        "WHERE CODIGO_VELM = ?\"), {c});\n}\n"),
                         kTablasSinSinonimo);
  QSet<Escritor> listados;
  for (const Listado& l : ListaVelmar()) listados.insert(l.escritor);
  QStringList fuera;
  for (const Escritor& e : hallados)
    if (!listados.contains(e)) fuera << Texto(e);
  for (const Listado& l : ListaVelmar()) EXPECT_TRUE(hallados.contains(l.escritor)) << Texto(l.escritor).toStdString();
  EXPECT_EQ(fuera.join(QLatin1Char('\n')).toStdString(), "velmar/Planta.cpp Vaciar [MA_VELM-DETALLE (sentencia)");
}

TEST(EscritoresConfidenciales, UnaEscrituraPlantadaFueraDeLaListaSeNombra) {
  QSet<QString> leidas;
  QList<Escritor> hallados = EscritoresDelPrograma(leidas);
  const QString planta = QStringLiteral("entries/Planta.cpp");
  leidas.insert(planta);
  hallados << Escritores(planta,
                         "void Planta::Anular(ado::Connection& cn) {\n"
                         "  cn.Execute(QStringLiteral(\"DELETE FROM MV_ASIENTOS WHERE NUMERO = ?\"), {numero});\n}\n");
  EXPECT_EQ(FueraDeLaLista(hallados, leidas),
            QStringList{QStringLiteral("not listed: entries/Planta.cpp Planta::Anular MV_ASIENTOS (sentencia)")});
}

}  // namespace
