// Test kind: unit
// A write on a table the confidentiality rewrite narrows acts for a user who may not
// see every row. The scan reads every file under src/ and finds each statement that
// inserts, updates or deletes one of those tables, and each editable recordset opened
// on one; every writer it finds must be in the list below, which says how it treats
// the rows its user cannot see. The tables are the rewrite's own, asked of it.
#include "data/DB_Dll.h"
#include "platform/ado/SqlText.h"
#include "ruta/TablasConCuenta.h"
#include "data/RegistroRuta.h"
#include "support/RegistroEscrituras.h"
#include "support/TablasConCuentas.h"
#include "support/TextosDelCodigo.h"
#include "support/VariableDeEntorno.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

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
  // A work table of one user's runs: a run replaces only its own user's rows, built
  // through his synonyms; no other user's rows are touched.
  PorUsuario,
  // Derived rows replaced whole by each rebuild, with what it built through its
  // user's synonyms: no row of it is anyone's record.
  Reconstruida,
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

QString UltimoNombre(const QString& funcion) { return funcion.section(QStringLiteral("::"), -1); }

QString Texto(const Escritor& e) { return QStringLiteral("%1 %2 %3 (%4)").arg(e.ruta, e.funcion, e.tabla, e.forma); }

// The table a text reads when it is a recordset's source: the first name after FROM
// at its top level, or the whole text when it is a bare name handed to Open.
QString TablaLeida(const TextoDelCodigo& t) {
  if (t.fuenteRecordset && !t.texto.trimmed().contains(QLatin1Char(' ')) && !t.texto.contains(kHueco))
    return NombreDeTabla(t.texto);
  if (SqlText::FirstKeyword(t.texto) != QLatin1String("SELECT")) return {};
  const QStringList palabras = SqlText::TopLevelWords(t.texto);
  const qsizetype from = palabras.indexOf(QRegularExpression(QStringLiteral("^FROM$"), QRegularExpression::CaseInsensitiveOption));
  return from < 0 || from + 1 >= palabras.size() ? QString() : NombreDeTabla(palabras[from + 1]);
}

// Every writer on a table of `tablas` in one file's code: each statement the code
// builds, read as the database will read it, and each editable recordset it opens.
QList<Escritor> Escritores(const QString& ruta, const QString& texto, const QStringList& tablas) {
  const QString codigo = SinComentarios(texto);
  // An editable recordset: an optimistic, pessimistic or batch lock, named or as its
  // number (2, 3, 4), in the definition itself or in a helper of the file it calls.
  static const QRegularExpression editable(QStringLiteral(
      "adLock(?:Optimistic|Pessimistic|BatchOptimistic)"
      "|AbrirRecordset\\([^;]*,\\s*[0-3]\\s*,\\s*[234]\\s*(?:,\\s*-?\\d+\\s*(?:,\\s*(?:true|false)\\s*)?)?\\)"
      "|\\.Open\\([^;]*,\\s*[0-3]\\s*,\\s*[234]\\s*\\)|LockType>?\\(\\s*[234]\\s*\\)"));
  const QList<FuncionDefinida> funciones = FuncionesDefinidas(codigo, true);
  QStringList ayudantes;
  for (const FuncionDefinida& f : funciones)
    if (editable.match(codigo.mid(f.cuerpo, f.fin - f.cuerpo)).hasMatch())
      ayudantes << QRegularExpression::escape(UltimoNombre(f.nombre));
  const QRegularExpression llamada(ayudantes.isEmpty() ? QStringLiteral("(?!)")
                                                       : QStringLiteral("\\b(?:%1)\\s*\\(").arg(ayudantes.join(QLatin1Char('|'))));
  // The body of the function that holds `pos`, or the declaration's text outside any.
  auto abreEditable = [&](qsizetype pos) {
    qsizetype inicio = 0, fin = codigo.size();
    for (const FuncionDefinida& f : funciones)
      if (f.cuerpo <= pos && pos <= f.fin && f.cuerpo >= inicio) {
        inicio = f.cuerpo;
        fin = f.fin;
      }
    const QString cuerpo = codigo.mid(inicio, fin - inicio);
    return editable.match(cuerpo).hasMatch() || llamada.match(cuerpo).hasMatch();
  };
  QList<Escritor> hallados;
  auto anotar = [&](qsizetype pos, const QString& tabla, const char* forma) {
    if (!tablas.contains(tabla)) return;
    const Escritor e{ruta, DuenoDe(codigo, funciones, pos), tabla, QLatin1String(forma)};
    if (!hallados.contains(e)) hallados.append(e);
  };
  for (const TextoDelCodigo& t : TextosDelCodigo(codigo)) {
    for (const QString& tabla : RegistroRuta::TablasQueEscribe(t.texto)) anotar(t.posicion, tabla, "sentencia");
    if (abreEditable(t.posicion)) anotar(t.posicion, TablaLeida(t), "recordset");
  }
  // The batch insertion names its table alone and writes its rows later.
  static const QRegularExpression insercion(
      QStringLiteral("\\b\\w*Insercion\\w*\\s+\\w+\\(\\s*(?:QStringLiteral\\()?\\s*\"([^\"]+)\""));
  for (auto it = insercion.globalMatch(codigo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    anotar(m.capturedStart(), NombreDeTabla(m.captured(1)), "sentencia");
  }
  return hallados;
}

// A listed writer as the scan names it: its table without brackets or marker.
Escritor Normal(Escritor e) {
  e.tabla = NombreDeTabla(e.tabla);
  return e;
}

QStringList TablasProtegidas() { return TablasConSinonimo(); }

struct Listado {
  Escritor escritor;
  Trato trato;
  const char* motivo;
  // The functions the run's stack names for the same writer, when the scan names
  // another: members of a class defined inside the file, a helper handed its table, or
  // the function of another file that sends a statement this file builds. Separated by
  // blanks; "Funcion@ruta" names one of another file.
  const char* enLaEjecucion = nullptr;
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
  // One list: every table the rewrite narrows is classified by the schema, holding
  // accounts (and watched) or none (stores and families).
  QStringList sinCuentas;
  for (const QString& tabla : cuentas_en_tablas::SinCuentas().keys()) sinCuentas << tabla.toUpper();
  for (const QString& tabla : tablas)
    EXPECT_TRUE(TablasConCuentas().contains(tabla) || sinCuentas.contains(tabla)) << tabla.toStdString();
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
  for (const Listado& l : Lista()) listados.insert(Normal(l.escritor));
  for (const Escritor& e : hallados)
    if (!listados.contains(e)) fuera << QStringLiteral("not listed: ") + Texto(e);
  for (const Listado& l : Lista())
    if (leidas.contains(l.escritor.ruta) && !hallados.contains(Normal(l.escritor)))
      fuera << QStringLiteral("listed, no longer found: ") + Texto(l.escritor);
  return fuera;
}

QList<Escritor> EscritoresDelPrograma(QSet<QString>& leidas, const QStringList& tablas = TablasProtegidas()) {
  QList<Escritor> hallados;
  RecorrerFuentesDelPrograma([&](const QString& ruta, const QString& texto) {
    leidas.insert(ruta);
    hallados << Escritores(ruta, texto, tablas);
  });
  return hallados;
}

TEST(EscritoresConfidenciales, CadaEscrituraDelProgramaEstaEnLaListaConSuTrato) {
  QSet<QString> leidas;
  const QList<Escritor> hallados = EscritoresDelPrograma(leidas);
  EXPECT_GT(leidas.size(), 100);
  const QStringList fuera = FueraDeLaLista(hallados, leidas);
  EXPECT_TRUE(fuera.isEmpty()) << "Lista() (tests/data/EscritoresConfidencialesTest.cpp) holds, with its treatment, "
                                  "each writer of a table read through the user's synonyms ("
                               << TablasProtegidas().join(QStringLiteral(", ")).toStdString()
                               << "); a writer of another table that holds accounts goes to ListaDeOtrasTablas() "
                                  "(ListaVelmar() for the Velmar's):\n"
                               << fuera.join(QLatin1Char('\n')).toStdString();
  for (const Listado& l : Lista()) EXPECT_GT(qstrlen(l.motivo), 20u) << Texto(l.escritor).toStdString();
}

// Every writer of a definition's account rows, with how it treats the rows of accounts
// its user cannot see.
const QList<Listado>& ListaVelmar() {
  static const QList<Listado> lista{
      {{"velmar/definition/AlmacenVelmar.cpp", "Grabar", "[MA_VELM-DETALLE", "sentencia"}, Trato::SoloVisibles,
       "the definition's save writes the rows the screen showed its user (read through CuentaVisible) and puts the "
       "rows of accounts his rights hid when the screen loaded them back as they were, under their group and "
       "subgroup, in the same transaction: each account once, whatever his rights became since"},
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
      {{"velmar/definition/AlmacenVelmarCopia.cpp", "Copiar", "[MA_VELM-DETALLE", "recordset"}, Trato::Todas,
       "the copy adds under a new code every row of the source, those of accounts its user cannot see included: "
       "the copy is the definition's own, and he sees no more of it than of the source; it replaces no definition "
       "holding such an account (refused first), and its progress names none"},
      {{"velmar/definition/AlmacenVelmarCopia.cpp", "Copiar", "MA_VELM_CTAS_PRINCIPALES", "recordset"}, Trato::Todas,
       "as the detail rows' copy: every principal account of the source"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "EscribirSaldos", "[MA_VELM-DETALLE", "sentencia"}, Trato::Todas,
       "the balance rebuild sets every row's balances from the journal read through its user's synonym; the stored "
       "balances are one copy rebuilt for each reader before he sees any, and a hidden account's stays at what his "
       "journal shows (nothing)"},
      {{"velmar/definition/AlmacenVelmarCuentas.cpp", "SumarSaldos", "[MA_VELM-DETALLE", "recordset"}, Trato::Todas,
       "the rebuild row by row: as EscribirSaldos"},
  };
  return lista;
}

// Every writer of the other tables that hold accounts or figures built from them, with
// how it treats the rows of accounts its user cannot see.
const QList<Listado>& ListaDeOtrasTablas() {
  static const QList<Listado> lista{
      // The grouping.
      {{"publications/AlmacenPublicaciones.cpp", "VaciarAgrupacion", "AUX_TOTALES_DET", "sentencia"},
       Trato::SoloVisibles,
       "the grouping's save clears only the rows of accounts the user's chart shows (CuentaVisible) and the groups "
       "holding none he cannot see; a group holding a hidden row stays as stored, and removing it is refused"},
      {{"publications/AlmacenPublicaciones.cpp", "AltasAgrupacion::AltasAgrupacion", "AUX_TOTALES_DET", "recordset"},
       Trato::SoloVisibles,
       "appends the groups of the user's tree with the accounts he picked from his chart; a group kept for its hidden "
       "rows is not written again",
       "Cuenta"},
      // The fixed assets' posting and its annulment.
      {{"assets/AnularControl.cpp", "Anulacion::Ejecutar", "CONTROL_MV_CALCULO", "sentencia"}, Trato::CuentaYRechaza,
       "takes the write lock (the last control's ID set to itself, no value changed) and marks the control annulled; "
       "a control holding an account the user cannot see, or an entry line he cannot see, is refused to him before "
       "anything is written, naming none"},
      {{"assets/AnularControl.cpp", "Anulacion::Ejecutar", "MV_CALCULO_BIENES", "sentencia"}, Trato::CuentaYRechaza,
       "deletes the annulled control's sheets, only after the same refusal: a control with a hidden account is never "
       "annulled by him"},
      {{"assets/ContabilizacionPlanillaEscritura.cpp", "Contabilizacion::Vaciar", "MV_CALCULO_BIENES", "sentencia"},
       Trato::SoloVisibles,
       "replaces the stored sheet of an asset the posting writes again; the posting's assets are the sheet's, taken "
       "through the user's view (assets on an account his chart hides are left out)"},
      {{"assets/ContabilizacionPlanillaEscritura.cpp", "Contabilizacion::Control", "CONTROL_MV_CALCULO", "sentencia"},
       Trato::SoloVisibles, "adds the new control row of a group the posting writes, on an account the user sees"},
      {{"assets/ContabilizacionPlanilla.cpp", "Contabilizacion::Ejecutar", "CONTROL_MV_CALCULO", "sentencia"},
       Trato::SoloVisibles, "the write lock only: the last control's ID set to itself, no value changed"},
      {{"assets/ContabilizacionPlanillaInterno.h", "filas_", "MV_CALCULO_BIENES", "sentencia"}, Trato::SoloVisibles,
       "the posting's batch of new sheet rows (the posting's member filas_): only the assets of the sheet the user's "
       "view showed; no stored row is touched",
       "Insertar@assets/ContabilizacionPlanillaEscritura.cpp"},
      // The account-import mask.
      {{"interfaces/MascaraImportacion.cpp", "QuitarGuardada", "TA_IMPORTACUENTAS", "sentencia"}, Trato::CuentaYRechaza,
       "a mask's rows by name: its deletion refuses a mask whose title account the user cannot see, and its save "
       "reads that account first and writes it back in the same transaction"},
      {{"interfaces/MascaraImportacion.cpp", "Cargar", "TA_IMPORTACUENTAS", "recordset"}, Trato::SoloVisibles,
       "the save appends the mask's header anew (Agregar, handed its table), the hidden title account put back",
       "Agregar"},
      // The additional data's ranges.
      {{"accounting/KTDLLCuentas.cpp", "KTDLL::ValidaRangosDatosAdicionales", "TA_RANGOS_DATOS_ADIC", "recordset"},
       Trato::SoloVisibles,
       "opened editable as the suite opens it and only read, to find the range holding the account asked about; the "
       "program writes nothing through it"},
      // The ledgers' work tables.
      {{"entries/Lbc_AsientoSubdiarios.cpp", "Borrar", "AUX_SUBDIARIOS", "sentencia"}, Trato::PorUsuario,
       "the subledger journal's run deletes its user's rows (USUARIO = his) before his run is written"},
      {{"entries/Lbc_AsientoSubdiarios.cpp", "Sentencia", "AUX_SUBDIARIOS", "sentencia"}, Trato::PorUsuario,
       "the subledger journal's run: the insertion of his run's rows, from the journal read through his synonyms",
       "Escribir"},
      {{"auxledgers/MayoresAuxiliaresCentrosCosto.cpp", "CorridaCentros", "AUX_MAYORES", "sentencia"}, Trato::PorUsuario,
       "the cost-centre ledger's rows of its user's run (the run's batch, made by its constructor CorridaCentros), "
       "read through his synonyms",
       "MayorCentrosDeCosto Escribir"},
      {{"auxledgers/MayoresAuxiliaresSaldosMensuales.cpp", "MayoresAuxiliares::GeneraAuxiliarSaldosMensuales",
        "AUX_SALDOSMENSUALES", "sentencia"},
       Trato::PorUsuario, "deletes its user's rows (Usuario = his) and writes his run's monthly balances", "Filas"},
      {{"auxledgers/MayoresAuxiliaresMayor.cpp", "MayoresAuxiliares::CorridaMayor::BorrarFilas", "AUX_MAYORES",
        "sentencia"},
       Trato::PorUsuario, "deletes its user's rows only (USUARIO = his) before his run is written"},
      {{"auxledgers/MayoresAuxiliaresMayorInterno.h", "Sentencia", "AUX_MAYORES", "sentencia"}, Trato::PorUsuario,
       "the ledger run's insertions of its user's rows, read through his synonyms, sent by the run's writers",
       "Escribir@auxledgers/MayoresAuxiliaresMayor.cpp "
       "MovimientosDeUnaVez@auxledgers/MayoresAuxiliaresMayorUnaVez.cpp"},
      // The Velmar's rebuild and saved projections.
      {{"velmar/definition/KtVelmRpInterno.h", "kInsertarControl", "MA_VELM_CONTROL", "sentencia"}, Trato::Reconstruida,
       "the rebuild's insertion of its allocated lines (the constant kInsertarControl its files share, sent by "
       "EscribirControl), read through its user's synonyms",
       "EscribirControl"},
      {{"velmar/definition/KtVelmRp.cpp", "EscribirControl", "MA_VELM_CONTROL", "sentencia"}, Trato::Reconstruida,
       "each rebuild deletes every control row, those of all definitions and users, and writes its own allocation: "
       "the table holds only the last rebuild's lines, derived from its user's journal"},
      {{"velmar/projection/VelmProyectado.cpp", "BorrarFilas", "MA_VELM_PROYECTADO", "sentencia"}, Trato::CuentaYRechaza,
       "a saved projection's cells by name: replacing or deleting another user's that holds figures he may not read "
       "as saved is refused to him first (SuyaOSinGuardar), naming none of them"},
      {{"velmar/projection/VelmProyectado.cpp", "Actualizar_Datos", "MA_VELM_PROYECTADO", "recordset"}, Trato::SoloVisibles,
       "appends the cells of the user's own projection, after the same refusal"},
      {{"velmar/projection/VelmProyectado.cpp", "Bloquear", "MA_VELM_PROYECTADO", "sentencia"}, Trato::SoloVisibles,
       "the lock only: the name's rows and the table's first row set to themselves, no value changed, before the "
       "save or deletion reads again what it decides on"},
  };
  return lista;
}

// Writers whose table the code names only at run time (an argument, an array, a
// "%1"): the run sees them, the scan cannot; each must still be a function of its file.
const QList<Listado>& ListaVistaEnLaEjecucion() {
  static const QList<Listado> lista{
      {{"chartside/AlmacenTablasPlan.cpp", "AlmacenTablasPlan::BorrarTitulo", "TA_TITCOPIADORES", "sentencia"},
       Trato::CuentaYRechaza,
       "a copy-book title's deletion, and the first half of its rewrite: the screen refuses, naming nothing hidden, a "
       "title whose bounds the user's chart hides (TituloConOcultas) before either is written"},
      {{"chartside/AlmacenTablasPlan.cpp", "AlmacenTablasPlan::AgregarTitulo", "TA_TITCOPIADORES", "sentencia"},
       Trato::SoloVisibles, "writes the title the screen showed him, bounds taken from his chart, after the same refusal"},
      {{"chartside/frmTA_RANGOS_DATOS_ADICGrabar.cpp", "frmTA_RANGOS_DATOS_ADIC::Actualizar_Datos", "TA_RANGOS_DATOS_ADIC",
        "recordset"},
       Trato::CuentaYRechaza,
       "a range's save or deletion: a range with a limit the user's chart hides is refused first (RangoConOcultas), "
       "naming nothing hidden"},
      {{"interfaces/asistente/AlmacenInterfaz.cpp", "AlmacenInterfaz::BorrarDetalle", "EQ_CTA_INTERFACE", "sentencia"},
       Trato::SoloVisibles,
       "the wizard's save clears only the equivalences whose account the user's chart shows (CuentaVisible); the "
       "others stay as stored"},
      {{"interfaces/asistente/AlmacenInterfaz.cpp", "AlmacenInterfaz::BorrarDetalle", "EQ_COND_INTERFACES", "sentencia"},
       Trato::SoloVisibles, "as the equivalences: only the conditions on accounts his chart shows are cleared"},
      {{"interfaces/asistente/AlmacenInterfaz.cpp", "AlmacenInterfaz::Agregar", "EQ_CTA_INTERFACE", "sentencia"},
       Trato::SoloVisibles, "writes back the equivalences the wizard showed him, accounts from his chart"},
      {{"interfaces/asistente/AlmacenInterfaz.cpp", "AlmacenInterfaz::Agregar", "EQ_COND_INTERFACES", "sentencia"},
       Trato::SoloVisibles, "writes back the conditions the wizard showed him, accounts from his chart"},
      {{"purges/Depuracion.cpp", "DepurarPorLotes", "MV_APLICACION", "sentencia"}, Trato::Todas,
       "the purge's batches delete every row dated before the cut-off; as BorradoDeDiario, only for a user who sees "
       "every journal line before it (LineasOcultas refuses the others before any step)"},
      {{"purges/Depuracion.cpp", "DepurarPorLotes", "C_MV_CPTE", "sentencia"}, Trato::Todas, "as MV_APLICACION's batches"},
      {{"purges/Depuracion.cpp", "DepurarPorLotes", "C_MV_CPTEINSUMOS", "sentencia"}, Trato::Todas,
       "as MV_APLICACION's batches"},
      {{"purges/Depuracion.cpp", "DepurarPorLotes", "C_MV_CPTE_OBSERV", "sentencia"}, Trato::Todas,
       "as MV_APLICACION's batches"},
      {{"purges/Depuracion.cpp", "DepurarPorLotes", "C_MV_CPTETAREAS", "sentencia"}, Trato::Todas,
       "as MV_APLICACION's batches"},
  };
  return lista;
}

// The writers of the tables without a synonym of their own: the Velmar's and the others'.
QList<Listado> ListaSinSinonimo() { return ListaVelmar() + ListaDeOtrasTablas(); }

TEST(EscritoresConfidenciales, CadaEscritorVistoSoloEnLaEjecucionEsUnaFuncionDeSuArchivo) {
  for (const Listado& l : ListaVistaEnLaEjecucion()) {
    QFile f(QStringLiteral(VELMAR_SOURCE_DIR "/src/") + l.escritor.ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Texto(l.escritor).toStdString();
    const QString nombre = UltimoNombre(l.escritor.funcion);
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QRegularExpression(QStringLiteral("\\b%1\\s*\\(").arg(nombre))))
        << Texto(l.escritor).toStdString();
    EXPECT_GT(qstrlen(l.motivo), 20u) << Texto(l.escritor).toStdString();
  }
}

TEST(EscritoresConfidenciales, CadaEscrituraDeLasTablasConCuentasSinSinonimoEstaEnLaLista) {
  QSet<QString> leidas;
  QList<Escritor> hallados = EscritoresDelPrograma(leidas, TablasConCuentasSinSinonimo());
  // A writer planted elsewhere is named.
  hallados << Escritores(QStringLiteral("velmar/Planta.cpp"),
                         QStringLiteral("void Vaciar() {\n  cn.Execute(QStringLiteral(\"DELETE FROM [MA_VELM-DETALLE] "
                                        "WHERE CODIGO_VELM = ?\"), {c});\n}\n"),
                         TablasConCuentasSinSinonimo());
  QSet<Escritor> listados;
  for (const Listado& l : ListaSinSinonimo()) listados.insert(Normal(l.escritor));
  QStringList fuera;
  for (const Escritor& e : hallados)
    if (!listados.contains(e)) fuera << Texto(e);
  const QStringList escaneadas = TablasConCuentasSinSinonimo();
  for (const Listado& l : ListaSinSinonimo()) {
    if (!escaneadas.contains(Normal(l.escritor).tabla)) {
      ADD_FAILURE() << Texto(l.escritor).toStdString() << ": listed, but its table "
                    << Normal(l.escritor).tabla.toStdString()
                    << " is not in the program's list of the tables that hold accounts, so the scan does not look "
                       "for its writers: add the table, with its account columns, to CuentasOcultas::TablasConCuenta "
                       "(src/data/CuentasOcultas.cpp) (ARCHITECTURE.md, \"How to add a table that holds an account\", "
                       "step 3)";
      continue;
    }
    EXPECT_TRUE(hallados.contains(Normal(l.escritor)))
        << Texto(l.escritor).toStdString() << ": listed, yet the scan finds no such write in its file: give the entry "
                                               "the function or member that now sends the statement (or the "
                                               "constant that holds it), or take it out when nothing writes the table "
                                               "there any more";
    EXPECT_GT(qstrlen(l.motivo), 20u) << Texto(l.escritor).toStdString();
  }
  EXPECT_EQ(fuera.removeAll(QStringLiteral("velmar/Planta.cpp Vaciar MA_VELM-DETALLE (sentencia)")), 1);
  EXPECT_TRUE(fuera.isEmpty()) << "not in ListaDeOtrasTablas() (ListaVelmar() for the Velmar's tables), "
                                  "tests/data/EscritoresConfidencialesTest.cpp: list each with its treatment and reason:\n"
                               << fuera.join(QLatin1Char('\n')).toStdString();
}

// Each way the program builds a statement or opens a table for writing, planted in a
// new file, is named by the check: the statement is read as the database reads it.
TEST(EscritoresConfidenciales, CadaFormaPlantadaDeEscribirSeNombra) {
  QSet<QString> leidas;
  const QList<Escritor> programa = EscritoresDelPrograma(leidas);
  const struct {
    const char* codigo;
    const char* fuera;
  } casos[] = {
      {"void P::Quitar(const QString& c) {\n  QString sql = QStringLiteral(\"DELETE FROM \");\n"
       "  sql += QStringLiteral(\"MA_CUENTAS WHERE CODIGO = ?\");\n  cn.Execute(sql, {c});\n}\n",
       "P::Quitar MA_CUENTAS (sentencia)"},
      {"void P::Quitar() {\n  cn.Execute(QStringLiteral(\"DELETE FROM [MA_CUENTAS] WHERE CODIGO = ?\"), {c});\n}\n",
       "P::Quitar MA_CUENTAS (sentencia)"},
      {"void P::Editar() {\n  gDB().AbrirRecordset(QStringLiteral(\"SELECT * FROM MA_CUENTAS WHERE CODIGO = ?\"), {c}, rs, "
       "nullptr, 1, 2);\n}\n",
       "P::Editar MA_CUENTAS (recordset)"},
      {"void P::Editar() {\n  QString sql = QStringLiteral(\"SELECT * FROM MV_ASIENTOS\");\n"
       "  db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);\n}\n",
       "P::Editar MV_ASIENTOS (recordset)"},
      {"void P::Borrar() {\n  cn.Execute(QStringLiteral(R\"(\n    DELETE\n    FROM MV_ASIENTOS\n    WHERE NUMERO = ?)\"), {n});\n}\n",
       "P::Borrar MV_ASIENTOS (sentencia)"},
      {"static const QString kTabla = QStringLiteral(\"MA_CUENTAS\");\n"
       "void P::Borrar() {\n  QString sql;\n  sql.append(QStringLiteral(\"UPDATE \"));\n  sql.append(kTabla);\n"
       "  sql.append(QStringLiteral(\" SET BLOQUEO = 1\"));\n  cn.Execute(sql);\n}\n",
       "P::Borrar MA_CUENTAS (sentencia)"},
      {"const QString kTabla = QStringLiteral(\"MA_CUENTAS\");\nvoid P::Borrar() {\n"
       "  cn.Execute(QStringLiteral(\"DELETE FROM %1 WHERE CODIGO = ?\").arg(kTabla), {c});\n}\n",
       "P::Borrar MA_CUENTAS (sentencia)"},
      {"void P::Borrar() {\n  cn.Execute(QStringLiteral(\"DELETE FROM \") % QStringLiteral(\"MV_ASIENTOS\") % "
       "QStringLiteral(\" WHERE A = ?\"), {a});\n}\n",
       "P::Borrar MV_ASIENTOS (sentencia)"},
      {"void P::Borrar() {\n  QString sql;\n  QTextStream(&sql) << \"DELETE FROM \" << \"MA_CUENTAS\" << \" WHERE A = ?\";\n"
       "  cn.Execute(sql, {a});\n}\n",
       "P::Borrar MA_CUENTAS (sentencia)"},
      {"void P::Borrar() {\n  QString sql = QStringLiteral(\"DELETE FROM MA_X WHERE A = ?\");\n"
       "  sql.replace(QStringLiteral(\"MA_X\"), QStringLiteral(\"MA_CUENTAS\"));\n  cn.Execute(sql, {a});\n}\n",
       "P::Borrar MA_CUENTAS (sentencia)"},
      {"void P::Borrar() {\n  cn.Execute(QString::asprintf(\"UPDATE dbo.MA_CUENTAS SET BLOQUEO = %d\", 1));\n}\n",
       "P::Borrar MA_CUENTAS (sentencia)"},
      {"void P::Borrar() {\n  QString sql = QStringLiteral(\" WHERE A = ?\");\n  sql.prepend(QStringLiteral(\"DELETE FROM "
       "AC_CUENTASDIARIO_CCOSTO\"));\n  cn.Execute(sql, {a});\n}\n",
       "P::Borrar AC_CUENTASDIARIO_CCOSTO (sentencia)"},
  };
  for (const auto& c : casos) {
    QList<Escritor> hallados = programa;
    QSet<QString> conPlanta = leidas;
    conPlanta.insert(QStringLiteral("x/Planta.cpp"));
    hallados << Escritores(QStringLiteral("x/Planta.cpp"), c.codigo);
    EXPECT_EQ(FueraDeLaLista(hallados, conPlanta).join(QLatin1Char('\n')).toStdString(),
              std::string("not listed: x/Planta.cpp ") + c.fuera)
        << c.codigo;
  }
}

TEST(EscritoresConfidenciales, UnaEscrituraPlantadaFueraDeLaListaSeNombra) {
  QSet<QString> leidas;
  QList<Escritor> hallados = EscritoresDelPrograma(leidas);
  const QString planta = QStringLiteral("entries/Planta.cpp");
  leidas.insert(planta);
  hallados << Escritores(planta,
                         "void Planta::Anular(ado::Connection& cn) {\n"
                         "  cn.Execute(QStringLiteral(\"DELETE FROM MV_ASIENTOS WHERE NUMERO = ?\"), {numero});\n}\n");
  EXPECT_EQ(FueraDeLaLista(hallados, leidas).join(QLatin1Char('\n')).toStdString(),
            "not listed: entries/Planta.cpp Planta::Anular MV_ASIENTOS (sentencia)");
}

// --- What the run wrote -------------------------------------------------------------------

// The writes the run recorded on a table of `tablas` that no listed writer stands for:
// a statement or a recordset's row the program sent (a test's own fixture is no
// writer) from a stack where no function is listed for that table and form. One line
// a writer: "path function TABLE (form): statement".
QStringList EscritoresDeLaEjecucionNoListados(const QList<EscrituraRegistrada>& registro, const QStringList& tablas) {
  // Each listed writer by the names the run's stack may give it.
  QList<Escritor> listados;
  for (const Listado& l : Lista() + ListaSinSinonimo() + ListaVistaEnLaEjecucion()) {
    listados << Normal(l.escritor);
    for (const QString& otra : QString::fromLatin1(l.enLaEjecucion).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      Escritor e = Normal(l.escritor);
      e.funcion = otra.section(QLatin1Char('@'), 0, 0);
      if (otra.contains(QLatin1Char('@'))) e.ruta = otra.section(QLatin1Char('@'), 1);
      listados << e;
    }
  }
  QStringList fuera, vistos;
  for (const EscrituraRegistrada& e : registro) {
    if (e.tipo != EscrituraRegistrada::Tabla || !tablas.contains(e.que)) continue;
    const MarcoEscritura* escritor = e.Escritor();
    if (!escritor) continue;
    bool listado = false;
    for (const Escritor& l : listados)
      for (const MarcoEscritura& m : e.marcos)
        listado = listado || (l.tabla == e.que && l.forma == e.forma && m.archivo == QStringLiteral("src/") + l.ruta &&
                              UltimoNombre(m.funcion) == UltimoNombre(l.funcion));
    const QString quien =
        QStringLiteral("%1 %2 %3 (%4)").arg(escritor->archivo.mid(4), escritor->funcion, e.que, e.forma);
    if (listado || vistos.contains(quien)) continue;
    vistos << quien;
    // The program's frames above it: a helper that sends another's statement is listed
    // under the caller's name, with the helper in its enLaEjecucion.
    QStringList llamadores;
    for (qsizetype i = (escritor - e.marcos.constData()) + 1; i < e.marcos.size() && llamadores.size() < 3; ++i)
      if (e.marcos[i].archivo.startsWith(QLatin1String("src/")) && !e.marcos[i].funcion.isEmpty())
        llamadores << e.marcos[i].archivo.mid(4) + QLatin1Char(' ') + e.marcos[i].funcion;
    fuera << quien + (llamadores.isEmpty() ? QString() : QStringLiteral(", called from ") + llamadores.join(QStringLiteral(", "))) +
                 (e.sentencia.isEmpty() ? QString() : QStringLiteral(": ") + e.sentencia.simplified().left(160));
  }
  return fuera;
}

// Run after every case (registro_escrituras_comprobado): each table holding accounts
// that the program wrote during the whole run, by a statement or an editable
// recordset, was written by a listed writer. A table named at run time (an array's
// element, a text built in pieces, a bracketed name) is seen here as the database saw it.
TEST(EscritoresConfidenciales, CadaEscrituraDeLaEjecucionEstaEnLaLista) {
  QString motivo;
  const std::optional<QList<EscrituraRegistrada>> registro = RegistroParaComprobar(motivo);
  if (!registro) GTEST_SKIP() << motivo.toStdString();
  const QStringList fuera = EscritoresDeLaEjecucionNoListados(*registro, TablasConCuentas());
  EXPECT_TRUE(fuera.isEmpty())
      << "written while the tests ran by a function that no writers' list of tests/data/EscritoresConfidencialesTest.cpp "
         "names for that table and form: list the function that builds the statement, with its treatment and reason, "
         "in Lista() (a table read through the synonyms), ListaVelmar() (the Velmar's tables), ListaDeOtrasTablas() "
         "(the other tables that hold accounts) or ListaVistaEnLaEjecucion() (a table named only at run time); when "
         "the function named is a helper that sends another's statement, add it to the listed writer's enLaEjecucion "
         "(ARCHITECTURE.md, \"How to add a table that holds an account\", step 7):\n"
      << fuera.join(QLatin1Char('\n')).toStdString();
}

// The run's record read by the check: processes that all saw nothing (a run narrowed
// to cases that write nothing) leave nothing to check, and the check says so; a folder
// no process wrote to (the recorder never ran) fails; one write is read back.
TEST(EscritoresConfidenciales, UnaEjecucionSinEscriturasNoTieneNadaQueComprobarYSinRegistroFalla) {
  const QTemporaryDir carpeta;
  const VariableDeEntorno comprobar("VELMAR_COMPROBAR_ESCRITURAS", carpeta.path().toUtf8());
  auto leer = [](QString& motivo, qsizetype& fallas) {
    ::testing::TestPartResultArray vistas;
    std::optional<QList<EscrituraRegistrada>> registro;
    {
      const ::testing::ScopedFakeTestPartResultReporter interceptar(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &vistas);
      registro = RegistroParaComprobar(motivo);
    }
    fallas = vistas.size();
    return registro;
  };
  auto escribir = [&](const char* nombre, const QByteArray& texto) {
    QFile f(carpeta.path() + QLatin1Char('/') + QLatin1String(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  };
  QString motivo;
  qsizetype fallas = 0;
  EXPECT_FALSE(leer(motivo, fallas));
  EXPECT_EQ(fallas, 1);
  EXPECT_TRUE(motivo.contains(QLatin1String("recorder was not installed"))) << motivo.toStdString();
  escribir("test_a-1.txt", "nada\n");
  escribir("test_b-2.txt", "nada\n");
  EXPECT_FALSE(leer(motivo, fallas));
  EXPECT_EQ(fallas, 0);
  EXPECT_TRUE(motivo.contains(QLatin1String("narrowed to cases that write nothing (2 test processes"))) << motivo.toStdString();
  escribir("test_c-3.txt", "marcos\ntabla\tMA_CUENTAS\tsentencia\tDELETE FROM MA_CUENTAS\tsrc/a/B.cpp|B::C\n");
  const auto registro = leer(motivo, fallas);
  EXPECT_EQ(fallas, 0);
  ASSERT_TRUE(registro);
  ASSERT_EQ(registro->size(), 1);
  EXPECT_EQ((*registro)[0].que, QStringLiteral("MA_CUENTAS"));
}

// Planted records: a write from a function no list names is named, wherever its text
// was built; a listed writer deeper in the stack, a test's own fixture and a table
// without accounts are not.
TEST(EscritoresConfidenciales, UnaEscrituraPlantadaEnLaEjecucionSeNombra) {
  auto registro = [](const char* tabla, const char* forma, QList<MarcoEscritura> marcos) {
    EscrituraRegistrada e;
    e.que = QLatin1String(tabla);
    e.forma = QLatin1String(forma);
    e.marcos = std::move(marcos);
    return e;
  };
  const MarcoEscritura ruta{QStringLiteral("src/data/DB_DllSentencias.cpp"), QStringLiteral("DB_Dll::EjecutaSQL")};
  const MarcoEscritura fila{QStringLiteral("src/platform/ado/RecordsetEdicion.cpp"), QStringLiteral("ado::Recordset::Update")};
  const MarcoEscritura prueba{QStringLiteral("tests/velmar/PlantaTest.cpp"), QStringLiteral("Planta_Caso_Test::TestBody")};
  const MarcoEscritura servicio{QStringLiteral("src/velmar/definition/KtVelmRp.cpp"), QStringLiteral("operator")};
  const MarcoEscritura ejecutar{QStringLiteral("src/velmar/definition/KtVelmRp.cpp"), QStringLiteral("KtVelmRp::EjecutarSQL")};
  const struct {
    EscrituraRegistrada escritura;
    const char* fuera;
  } casos[] = {
      {registro("MA_VELM-DETALLE", "sentencia",
                {ruta, {QStringLiteral("src/velmar/Planta.cpp"), QStringLiteral("Planta::Vaciar")}, prueba}),
       "velmar/Planta.cpp Planta::Vaciar MA_VELM-DETALLE (sentencia)"},
      {registro("MA_CUENTAS", "recordset",
                {fila, {QStringLiteral("src/assets/Planta.cpp"), QStringLiteral("Planta::Guardar")}, prueba}),
       "assets/Planta.cpp Planta::Guardar MA_CUENTAS (recordset)"},
      {registro("MV_ASIENTOS", "sentencia",
                {ruta, {QStringLiteral("src/purges/Depuracion.cpp"), QStringLiteral("Paso")},
                 {QStringLiteral("src/purges/Depuracion.cpp"), QStringLiteral("Depuracion::DepuraAsientos")}, prueba}),
       ""},
      {registro("MA_VELM_CTAS_PRINCIPALES", "sentencia",
                {ruta, {QStringLiteral("src/velmar/definition/AlmacenVelmar.cpp"), QStringLiteral("AlmacenVelmar::Grabar")}}),
       ""},
      {registro("MA_CUENTAS", "sentencia", {ruta, prueba}), ""},
      // A service that runs its caller's statement stands for its caller.
      {registro("MV_ASIENTOS", "sentencia", {ruta, servicio, ejecutar, prueba}), ""},
      {registro("MV_ASIENTOS", "sentencia",
                {ruta, servicio, ejecutar, {QStringLiteral("src/assets/Planta.cpp"), QStringLiteral("Planta::Guardar")}}),
       "assets/Planta.cpp Planta::Guardar MV_ASIENTOS (sentencia)"},
      {registro("MA_BIENES_NOVEDADES", "sentencia",
                {ruta, {QStringLiteral("src/assets/Planta.cpp"), QStringLiteral("Planta::Guardar")}}),
       ""},
      // A table only the schema's classification names is watched as well.
      {registro("TA_TITCOPIADORES", "sentencia",
                {ruta, {QStringLiteral("src/chartside/Planta.cpp"), QStringLiteral("Planta::Vaciar")}}),
       "chartside/Planta.cpp Planta::Vaciar TA_TITCOPIADORES (sentencia)"},
      {registro("AUX_TOTALES_DET", "recordset",
                {fila, {QStringLiteral("src/publications/Planta.cpp"), QStringLiteral("Planta::Guardar")}}),
       "publications/Planta.cpp Planta::Guardar AUX_TOTALES_DET (recordset)"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EscritoresDeLaEjecucionNoListados({c.escritura}, TablasConCuentas()).join(QLatin1Char('\n')).toStdString(),
              c.fuera)
        << c.fuera;
}

// A writer planted in this very build, its stack recorded and named as the run's are:
// the check names it in the optimised and the sanitized builds as in the debug one,
// and a build that cannot name its frames fails here.
TEST(EscritoresConfidenciales, UnEscritorPlantadoEnEstaCompilacionSeNombra) {
  const QString sentencia = QStringLiteral("DELETE FROM MA_CUENTAS");
  const QList<EscrituraRegistrada> registro = EscrituraPlantada(sentencia, QStringLiteral("src/velmar/Plantado.cpp"));
  EXPECT_EQ(EscritoresDeLaEjecucionNoListados(registro, TablasConCuentas()).join(QLatin1Char('\n')).toStdString(),
            "velmar/Plantado.cpp EscritorPlantado MA_CUENTAS (sentencia): " + sentencia.toStdString());
}

}  // namespace
