#pragma once
// Every table and view of the company file that holds an account code, or figures
// built from accounts, with how a user whose chart hides accounts is served by each:
// what he reads, what a save of his keeps, what a deletion, removal or copy-over of a
// record holding accounts he cannot see does, and what stored figures show him.
//
// The tables and their account columns are the program's own list
// (CuentasOcultas::TablasConCuenta); each is given its treatment here. Which columns hold
// an account is decided from the columns themselves (`CuentaPorNombre`) and checked
// against that list and the schema: the columns the names alone do not tell are
// in `ColumnasDeCuentaSinNombre`, the lookalikes the names take for accounts in
// `ParecidasACuenta`, each with its reason. The schema test fails on a table with an
// account column that is not classified here, on a classified table whose account
// columns differ, and on any table or view left in no list.
#include "data/CuentasOcultas.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace cuentas_en_tablas {

// How the rows of the accounts a user cannot see reach him when he reads.
enum class Lectura {
  Sinonimo,       // the database's SS_ synonym shows him only the rows his chart shows
  CuentaVisible,  // read with the condition that the account is in his chart as the synonyms show it
  PorUsuario,     // a work table: he reads his own run, built through his synonyms
  SusFiguras,     // figures only: he reads those built for him (see Figuras)
  Cerrada,        // the program never reads it (a table the suite keeps)
};

// What his writes do with those rows.
enum class Escritura {
  ConservaOcultas,  // a save rewrites only the rows of accounts he sees; the others stay as stored
  RehusaConOcultas, // a job that must act on every row counts past his view first and refuses him
  PorUsuario,       // a work table: a run replaces his own rows only
  Reconstruida,     // each rebuild replaces it whole with what it built through its user's synonyms
  NoEscribe,        // the program never writes it
};

// What a deletion, removal or copy-over of a record that holds accounts he cannot see does.
enum class Baja {
  Rehusada,   // refused in Spanish before anything is written, naming nothing hidden
  SinBaja,    // no screen deletes, removes or copies over its records
  PorUsuario, // a work table: only his own run is replaced
  Reconstruida, // replaced whole by the next rebuild, whoever runs it
};

// What stored figures built from accounts show him.
enum class Figuras {
  Ninguna,        // the table stores no figure built from accounts
  DeSusCuentas,   // figures of one account each, read only for the accounts he sees
  Reconstruidas,  // rebuilt for him, from his own chart, before any is shown
  PorUsuario,     // built by his own run, through his synonyms
};

struct Clasificacion {
  QStringList columnas;  // the columns holding an account code (empty: figures only)
  Lectura lectura;
  Escritura escritura;
  Baja baja;
  Figuras figuras;
  QString como;  // how, in a few words: the store or check that does it
};

// The rule: a text column whose name speaks of an account (CUENTA anywhere in it, a
// word beginning with CTA, a depreciation account), or a code column of a table named
// after accounts (MA_CUENTAS.CODIGO, EQ_CTA_INTERFACE.CODIGO_SISTEMA).
inline bool PalabraDeCuenta(const QString& nombre) {
  for (const QString& palabra : nombre.toUpper().split(QRegularExpression(QStringLiteral("[_\\- ]")), Qt::SkipEmptyParts))
    if (palabra.startsWith(QLatin1String("CTA")) || palabra.startsWith(QLatin1String("CUENTA"))) return true;
  return false;
}

inline bool CuentaPorNombre(const QString& tabla, const QString& columna, const QString& tipo) {
  const QString t = tipo.toUpper();
  const bool texto = (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) &&
                     !t.contains(QLatin1String("DATE"));
  if (!texto) return false;
  const QString c = columna.toUpper();
  if (c.contains(QLatin1String("CUENTA")) || PalabraDeCuenta(c) || c.contains(QLatin1String("DEPREC"))) return true;
  return PalabraDeCuenta(tabla) && c.startsWith(QLatin1String("CODIGO"));
}

// Account columns whose names do not say so, found by reading the schema.
inline const QMap<QString, QStringList>& ColumnasDeCuentaSinNombre() {
  static const QMap<QString, QStringList> m{
      // A copy-book title spans the accounts from DESDE to HASTA.
      {QStringLiteral("TA_TITCOPIADORES"), {QStringLiteral("DESDE"), QStringLiteral("HASTA")}},
  };
  return m;
}

// Columns the rule takes for accounts that hold none, with the reason.
inline const QMap<QString, QString>& ParecidasACuenta() {
  static const QMap<QString, QString> m{
      {QStringLiteral("TA_CUENTAS_COMPROBANTES.CODIGO"), QStringLiteral("the voucher type the accounts are allowed to, CHAR(4)")},
      {QStringLiteral("TA_INTERFACES.CUENTA_PRINCIPAL_BASICOS"),
       QStringLiteral("the name of the import file's field that carries the main account, not an account")},
      {QStringLiteral("MA_VELM_CTAS_PRINCIPALES.CODIGO_VELM"), QStringLiteral("the code of the Velmar definition")},
      {QStringLiteral("EQ_CTA_INTERFACE.Codigo_Origen"),
       QStringLiteral("the other system's code that the equivalence maps onto an account of the chart")},
  };
  return m;
}

// How each table of the program's list (CuentasOcultas::TablasConCuenta) serves a user
// without rights; the columns come from the program's list.
inline const QMap<QString, Clasificacion>& Tratos() {
  using L = Lectura;
  using E = Escritura;
  using B = Baja;
  using F = Figuras;
  const auto s = [](const char* a) { return QString::fromLatin1(a); };
  static const QMap<QString, Clasificacion> m{
      // The chart and the journal: the database's synonyms.
      {s("MA_CUENTAS"), {{},
                         L::Sinonimo, E::ConservaOcultas, B::SinBaja, F::Ninguna,
                         "asset-accounts, VAT-book and range saves clear and set only the accounts his synonym shows"}},
      {s("SS_MA_CUENTAS"), {{},
                            L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna, "the synonym itself"}},
      {s("MV_ASIENTOS"), {{}, L::Sinonimo, E::RehusaConOcultas, B::Rehusada, F::Ninguna,
                          "the purge, the received-batch and sheet-control annulments count hidden lines and refuse"}},
      {s("SS_MV_ASIENTOS"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna,
                             "the synonym itself"}},
      {s("AC_CUENTASDIARIO"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna, "SS_AC_CUENTASDIARIO"}},
      {s("SS_AC_CUENTASDIARIO"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna, "the synonym itself"}},
      {s("AC_CUENTASDIARIO_CCOSTO"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna,
                                      "SS_AC_CUENTAS_DIARIO_CCOSTO"}},
      {s("SS_AC_CUENTAS_DIARIO_CCOSTO"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna,
                                          "the synonym itself"}},
      {s("V_TA_CAJAS"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna, "SS_V_TA_CAJAS"}},
      {s("SS_V_TA_CAJAS"), {{}, L::Sinonimo, E::NoEscribe, B::SinBaja, F::Ninguna, "the synonym itself"}},
      {s("TA_CAJAS"), {{}, L::Cerrada, E::NoEscribe, B::SinBaja, F::Ninguna,
                       "the suite's table, read only through V_TA_CAJAS and its synonym"}},
      {s("TA_BANCOS"), {{}, L::Cerrada, E::NoEscribe, B::SinBaja, F::Ninguna, "the suite's table"}},
      {s("V_TA_BANCOS"), {{}, L::Cerrada, E::NoEscribe, B::SinBaja, F::Ninguna, "the suite's view"}},
      // Chart side tables.
      {s("MA_CUENTASADIC"), {{}, L::CuentaVisible, E::NoEscribe, B::SinBaja, F::Ninguna,
                             "the account's additional data, read by the account it belongs to, through his chart"}},
      {s("MA_SUBDIARIOS"), {{}, L::CuentaVisible, E::NoEscribe,
                            B::SinBaja, F::Ninguna, "the subledgers' accounts, read by code; accounts named through his chart"}},
      {s("TA_CUENTAS_COMPROBANTES"), {{}, L::CuentaVisible,
                                      E::NoEscribe, B::SinBaja, F::Ninguna,
                                      "the accounts a voucher type allows, checked against the account he picked"}},
      {s("TA_TITCOPIADORES"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::Ninguna,
                               "a title's bounds are shown only when his chart shows them"}},
      {s("TA_RANGOS_DATOS_ADIC"), {{}, L::CuentaVisible, E::ConservaOcultas,
                                   B::Rehusada, F::Ninguna, "its save copies onto the accounts of the range he sees"}},
      // The Velmar.
      {s("MA_VELM-DETALLE"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::Reconstruidas,
                              "AlmacenVelmar puts the hidden rows back; the projection rebuilds the balances for him"}},
      {s("MA_VELM_CTAS_PRINCIPALES"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::Ninguna,
                                       "AlmacenVelmar puts the hidden principal accounts back"}},
      {s("MA_VELM_CONTROL"), {{}, L::CuentaVisible, E::Reconstruida, B::Reconstruida, F::Reconstruidas,
                              "the last rebuild's allocated lines, written afresh by each rebuild through its user's "
                              "synonyms"}},
      {s("MA_VELM_PROYECTADO"), {{}, L::SusFiguras, E::ConservaOcultas, B::Rehusada, F::Reconstruidas,
                                 "a saved projection's cells, built under its author's rights: CeldasDelLector keeps a "
                                 "cell its reader reads all of and puts his own figure in the others"}},
      // Fixed assets.
      {s("MA_BIENES"), {{}, L::CuentaVisible,
                        E::NoEscribe, B::SinBaja, F::Ninguna, "the sheets take the assets joined to his chart"}},
      {s("MV_CALCULO_BIENES"), {{}, L::CuentaVisible, E::RehusaConOcultas, B::Rehusada, F::DeSusCuentas,
                                "the posting writes his accounts' sheets; the annulment refuses a control with hidden rows"}},
      {s("CONTROL_MV_CALCULO"), {{}, L::CuentaVisible, E::RehusaConOcultas, B::Rehusada, F::Ninguna,
                                 "AnularControl refuses a control holding a hidden account"}},
      // Work tables of the ledgers, one run per user.
      {s("AUX_MAYORES"), {{}, L::PorUsuario, E::PorUsuario, B::PorUsuario, F::PorUsuario, "MayoresAuxiliares"}},
      {s("AUX_SALDOSMENSUALES"), {{}, L::PorUsuario, E::PorUsuario, B::PorUsuario, F::PorUsuario,
                                  "MayoresAuxiliares"}},
      {s("AUX_SUBDIARIOS"), {{}, L::PorUsuario, E::PorUsuario, B::PorUsuario, F::PorUsuario,
                             "the subledger journal's work table"}},
      {s("MV_ASIENTOSCCOSTO"), {{}, L::CuentaVisible, E::NoEscribe, B::SinBaja, F::Ninguna,
                                "the cost-centre ledger reads its lines joined to his journal"}},
      // Import masks and definitions.
      {s("TA_IMPORTACUENTAS"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::Ninguna,
                                "an account-import mask's title account"}},
      {s("EQ_CTA_INTERFACE"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::Ninguna,
                               "the wizard's account equivalences"}},
      {s("EQ_COND_INTERFACES"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada,
                                 F::Ninguna, "the wizard's conditions"}},
      // Groupings.
      {s("AUX_TOTALES_DET"), {{}, L::CuentaVisible, E::ConservaOcultas, B::Rehusada, F::DeSusCuentas,
                              "AlmacenPublicaciones: a group's accounts with the balance each was saved with"}},
      // The purge's movement tables: removed whole only when no journal line is hidden from him.
      {s("MV_APLICACION"), {{}, L::Cerrada, E::RehusaConOcultas, B::Rehusada, F::Ninguna, "Depuracion"}},
      {s("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS"), {{}, L::CuentaVisible, E::NoEscribe, B::SinBaja,
                                                      F::Ninguna, "the ledger by application reads it by his accounts"}},
      {s("C_MV_CPTE"), {{}, L::Cerrada, E::RehusaConOcultas, B::Rehusada, F::Ninguna, "Depuracion"}},
      {s("C_MV_CPTEINSUMOS"), {{}, L::Cerrada, E::RehusaConOcultas, B::Rehusada, F::Ninguna, "Depuracion"}},
      {s("C_MV_CPTE_OBSERV"), {{}, L::Cerrada, E::RehusaConOcultas, B::Rehusada, F::Ninguna, "Depuracion"}},
      {s("C_MV_CPTETAREAS"), {{}, L::Cerrada, E::RehusaConOcultas, B::Rehusada, F::Ninguna, "Depuracion"}},
  };
  return m;
}

// The column that names a record in each table whose records a screen opens by its key
// box, as a user types it there: the confidentiality sweeps type the key of every record
// holding a hidden account into every record screen's key box, whatever its lookup
// offers. A table that refuses the deletion of such a record (Baja::Rehusada) and is
// opened by no key box says so instead, with the screen that reaches its records.
struct ClaveDeRegistro {
  QString columna;  // empty: no key box opens its records
  QString porque;   // when empty, why not
};
inline const QMap<QString, ClaveDeRegistro>& ClavesDeRegistro() {
  const auto s = [](const char* a) { return QString::fromLatin1(a); };
  const auto clave = [](const char* columna) { return ClaveDeRegistro{QString::fromLatin1(columna), {}}; };
  const auto sin = [](const char* porque) { return ClaveDeRegistro{{}, QString::fromLatin1(porque)}; };
  static const QMap<QString, ClaveDeRegistro> m{
      {s("TA_TITCOPIADORES"), clave("CODIGO")},
      {s("TA_RANGOS_DATOS_ADIC"), clave("DESCRIPCION")},
      {s("MA_VELM-DETALLE"), clave("CODIGO_VELM")},
      {s("MA_VELM_CTAS_PRINCIPALES"), clave("CODIGO_VELM")},
      {s("MA_VELM_PROYECTADO"), clave("NOMBRE")},
      {s("TA_IMPORTACUENTAS"), clave("nombre")},
      {s("EQ_CTA_INTERFACE"), clave("Interface")},
      {s("EQ_COND_INTERFACES"), clave("Interface")},
      {s("AUX_TOTALES_DET"), sin("the grouping screen (FrmMarcadores) shows every group in one tree; the removal "
                                 "sweep removes a group holding a hidden account from it")},
      {s("MV_ASIENTOS"), sin("journal lines are deleted only by the purge, the received-batch and the sheet-control "
                             "annulments, jobs over a period, batch or control that their own cases drive")},
      {s("MV_CALCULO_BIENES"), sin("annulled with its control by frmAnulPlanilla, which lists every control")},
      {s("CONTROL_MV_CALCULO"), sin("annulled by frmAnulPlanilla, which lists every control")},
      {s("MV_APLICACION"), sin("deleted only by the purge of a period")},
      {s("C_MV_CPTE"), sin("deleted only by the purge of a period")},
      {s("C_MV_CPTEINSUMOS"), sin("deleted only by the purge of a period")},
      {s("C_MV_CPTE_OBSERV"), sin("deleted only by the purge of a period")},
      {s("C_MV_CPTETAREAS"), sin("deleted only by the purge of a period")},
  };
  return m;
}

// A table of the program's list that no treatment above names.
inline const QString& SinTrato() {
  static const QString t = QStringLiteral("the program's list names it and no treatment here does: classify it");
  return t;
}

// Every table and view that holds an account code or figures built from accounts: the
// program's own list, each with its treatment.
inline const QMap<QString, Clasificacion>& TablasConCuenta() {
  static const QMap<QString, Clasificacion> m = [] {
    QMap<QString, Clasificacion> r;
    for (auto t = CuentasOcultas::TablasConCuenta().constBegin(); t != CuentasOcultas::TablasConCuenta().constEnd(); ++t) {
      Clasificacion c = Tratos().value(t.key(), {{}, Lectura::Cerrada, Escritura::NoEscribe, Baja::SinBaja,
                                                   Figuras::Ninguna, SinTrato()});
      c.columnas = t.value();
      r.insert(t.key(), c);
    }
    return r;
  }();
  return m;
}

// The tables and views that hold no account and no figure built from accounts, with the reason.
inline const QMap<QString, QString>& SinCuentas() {
  const auto s = [](const char* a) { return QString::fromLatin1(a); };
  static const QMap<QString, QString> m{
      {s("TA_CONFIGURACION"), s("configuration values")},
      {s("MV_EJERCICIOS"), s("fiscal years")},
      {s("MV_CONTROL_AS_RES"), s("which subledger summaries were posted: no account, no amount")},
      {s("TA_COMPROBANTES"), s("voucher types and their counters")},
      {s("VT_TA_CPTE"), s("voucher types as the lookups show them")},
      {s("TA_TALONARIOS"), s("receipt books")},
      {s("V_TA_CPTE"), s("receipt books with their counters")},
      {s("MA_SUBDIARIOSCOMPROBANTES"), s("the voucher types of a subledger")},
      {s("TA_CCOSTO"), s("cost centres")},
      {s("MA_POSICIONES"), s("stock positions")},
      {s("MA_BIENES_NOVEDADES"), s("an asset's improvements as typed: their account is the asset's, in MA_BIENES")},
      {s("MA_INDAJUSTE"), s("price indexes")},
      {s("TA_COTIZACION"), s("exchange rates")},
      {s("TA_USUARIOS"), s("users")},
      {s("TA_MENU"), s("the suite's menu")},
      {s("TA_TAREAS"), s("users' rights to tasks")},
      {s("Control_Acceso"), s("the access log")},
      {s("AUX_ERR"), s("failed statements as sent: their values are bound, so no account is in their text")},
      {s("V_MV_FALTANTES"), s("stock shortages of articles")},
      {s("AUX_CORRIDAS"), s("run marks of the work tables")},
      {s("MA_VELMAR"), s("a definition's header: code, name and periods")},
      {s("MA_VELM-GRUPO"), s("a definition's group names")},
      {s("TA_DEPOSITO"), s("stores")},
      {s("V_TA_DEPOSITO"), s("stores")},
      {s("SS_V_TA_DEPOSITO"), s("stores")},
      {s("TA_FAMILIAS"), s("article families")},
      {s("V_TA_FAMILIAS"), s("article families")},
      {s("SS_V_TA_FAMILIAS"), s("article families")},
      {s("V_MV_CPTE"), s("sales vouchers' headers")},
      {s("V_MV_CTROL_CPTE"), s("sales vouchers' control numbers")},
      {s("V_MV_CPTEINSUMOS"), s("sales vouchers' supplies")},
      {s("V_MV_CPTE_OBSERV"), s("sales vouchers' remarks")},
      {s("V_MV_CPTETAREAS"), s("sales vouchers' tasks")},
      {s("V_MV_CPTEDOC"), s("sales vouchers' documents")},
      {s("V_MV_STOCK"), s("stock movements")},
      {s("TESTIGO_RECEPCION"), s("received batches: file, counts and mark")},
      {s("TA_CONDIVA"), s("VAT conditions")},
      {s("TA_IMPORTACUENTASDETALLE"), s("an account-import mask's file fields")},
      {s("EQ_CONDIVA_IMPORTACION"), s("an account-import mask's VAT-condition equivalences")},
      {s("TA_INTERFACES"), s("an import definition's header: file fields by name (see the lookalikes)")},
      {s("TA_INTERFACES_DETALLE"), s("an import definition's file fields")},
      {s("EQ_TC_INTERFACE"), s("an import definition's voucher-type equivalences")},
      {s("TA_VISTAS"), s("the views an account can be given")},
      {s("TA_PUBLICACIONES"), s("documents of a fiscal year")},
      {s("AUX_TOTALES"), s("the grouping's group names")},
  };
  return m;
}

// The tables the program itself creates while it runs (its DDL outside the schema's
// steps), by the name the code gives them, each with whether it holds accounts and
// how a user without rights is served.
inline const QMap<QString, QString>& TablasDelPrograma() {
  static const QMap<QString, QString> m{
      {QStringLiteral("TablaLineas"),
       QStringLiteral("holds accounts (CUENTA): the general ledger's lines of one run, a temporary table of the run's "
                      "own connection, filled from the journal through its user's synonyms and dropped with the run")},
      {QStringLiteral("TablaTasas"), QStringLiteral("no account: the exchange rates the general ledger converts with")},
  };
  return m;
}

}  // namespace cuentas_en_tablas
