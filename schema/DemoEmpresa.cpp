/*
 * Fills the tables of a demo accounting company with constant data: settings, chart of accounts,
 * fiscal years, voucher types, a user, a cash-flow definition and fixed assets. Contenido runs the
 * loaders in a fixed order on one connection, because later ones update or refer to rows that
 * earlier ones wrote. Most loaders walk a local constant table and pass each row to a shared
 * Carga, which keeps its prepared statements; the opening entry and the bulk journal go through
 * the journal classes instead. A failed statement throws, and nothing here commits or rolls back.
 * MascarasConsultas stands apart: it builds a fixed-width record in memory and touches no table.
 */
#include "schema/DemoEmpresa.h"
#include "schema/DemoMascaras.h"

#include "platform/ado/Transaction.h"
#include "platform/util/VbError.h"
#include "schema/EscritorDiario.h"
#include "schema/GeneradorDiario.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace DemoEmpresa {

namespace {

namespace c = cuentas;

// One row of the chart. It holds no title flag, because PlanDeCuentas works that out from the
// length of codigo.
struct Cuenta {
  const char* codigo;
  const char* descripcion;
};

// Title accounts down to the fifth level; the eleven-digit codes take postings.
const Cuenta kPlan[] = {
    {"1", "ACTIVO"},
    {"11", "ACTIVO CORRIENTE"},
    {"1101", "DISPONIBILIDADES"},
    {"110101", "CAJA"},
    {"11010101", "CAJA EN PESOS"},
    {c::CajaCentral, "Caja Central"},
    {c::CajaChica, "Caja Chica"},
    {"110102", "BANCOS"},
    {"11010201", "BANCOS CUENTAS CORRIENTES"},
    {c::BancoNacion, "Banco Nación Cta. Cte."},
    {c::BancoProvincia, "Banco Provincia Cta. Cte."},
    {"1102", "CRÉDITOS POR VENTAS"},
    {"110201", "DEUDORES POR VENTAS"},
    {"11020101", "DEUDORES EN PESOS"},
    {c::Deudores, "Deudores por Ventas"},
    {"1103", "OTROS CRÉDITOS"},
    {"110301", "CRÉDITOS FISCALES"},
    {"11030101", "IVA"},
    {c::IvaCredito, "IVA Crédito Fiscal"},
    {"12", "ACTIVO NO CORRIENTE"},
    {"1201", "BIENES DE USO"},
    {"120101", "RODADOS"},
    {"12010101", "RODADOS"},
    {c::Rodados, "Rodados - Valor de Origen"},
    {"120102", "MUEBLES Y ÚTILES"},
    {"12010201", "MUEBLES Y ÚTILES"},
    {c::Muebles, "Muebles y Útiles - Valor de Origen"},
    {"2", "PASIVO"},
    {"21", "PASIVO CORRIENTE"},
    {"2101", "DEUDAS COMERCIALES"},
    {"210101", "PROVEEDORES"},
    {"21010101", "PROVEEDORES EN PESOS"},
    {c::Proveedores, "Proveedores"},
    {"2102", "DEUDAS FISCALES"},
    {"210201", "IVA"},
    {"21020101", "IVA DÉBITO"},
    {c::IvaDebito, "IVA Débito Fiscal"},
    {"210202", "OTROS IMPUESTOS"},
    {"21020201", "IMPUESTOS A PAGAR"},
    {c::IngresosBrutos, "Ingresos Brutos a Pagar"},
    {"3", "PATRIMONIO NETO"},
    {"31", "CAPITAL"},
    {"3101", "CAPITAL SOCIAL"},
    {"310101", "CAPITAL SUSCRIPTO"},
    {"31010101", "ACCIONES"},
    {c::Capital, "Capital Social"},
    {"4", "INGRESOS"},
    {"41", "INGRESOS ORDINARIOS"},
    {"4101", "VENTAS"},
    {"410101", "VENTAS DE MERCADERÍAS"},
    {"41010101", "VENTAS EN PESOS"},
    {c::Ventas, "Ventas de Mercaderías"},
    {"4102", "OTROS INGRESOS"},
    {"410201", "INTERESES GANADOS"},
    {"41020101", "INTERESES"},
    {c::Intereses, "Intereses Ganados"},
    {"5", "EGRESOS"},
    {"51", "COSTOS"},
    {"5101", "COMPRAS"},
    {"510101", "COMPRAS DE MERCADERÍAS"},
    {"51010101", "COMPRAS EN PESOS"},
    {c::Compras, "Compras de Mercaderías"},
    {"52", "GASTOS"},
    {"5201", "GASTOS DE ADMINISTRACIÓN"},
    {"520101", "SUELDOS Y CARGAS SOCIALES"},
    {"52010101", "SUELDOS"},
    {c::Sueldos, "Sueldos y Jornales"},
    {"520102", "ALQUILERES"},
    {"52010201", "ALQUILERES"},
    {c::Alquileres, "Alquileres"},
    {"520103", "SERVICIOS"},
    {"52010301", "SERVICIOS PÚBLICOS"},
    {c::Servicios, "Luz, Gas y Teléfono"},
    {"5202", "GASTOS DE COMERCIALIZACIÓN"},
    {"520201", "PUBLICIDAD"},
    {"52020101", "PUBLICIDAD"},
    {c::Publicidad, "Publicidad y Propaganda"},
    {"5203", "GASTOS FINANCIEROS"},
    {"520301", "GASTOS BANCARIOS"},
    {"52030101", "GASTOS BANCARIOS"},
    {c::GastosBancarios, "Comisiones y Gastos Bancarios"},
    {"520302", "IMPUESTOS BANCARIOS"},
    {"52030201", "IMPUESTOS BANCARIOS"},
    {c::ImpuestoDebitos, "Impuesto a los Débitos y Créditos"},
    {"5204", "AMORTIZACIONES"},
    {"520401", "AMORTIZACIONES DE BIENES DE USO"},
    {"52040101", "AMORTIZACIONES DEL EJERCICIO"},
    {c::AmortRodados, "Amortización Rodados"},
    {c::AmortMuebles, "Amortización Muebles y Útiles"},
    {c::AmortAcumRodados, "Rodados - Amortización Acumulada"},
    {c::AmortAcumMuebles, "Muebles y Útiles - Amortización Acumulada"},
    {"4103", "RESULTADOS FINANCIEROS Y POR TENENCIA"},
    {"410301", "RESULTADO POR EXPOSICIÓN A LA INFLACIÓN"},
    {"41030101", "R.E.I."},
    {c::Rei, "Resultado por Exposición a la Inflación"},
};

// Equals the sum of the DIGITOS_ settings that Configuracion stores: 1 + 1 + 2 + 2 + 2 + 3 = 11.
// The running totals 1, 2, 4, 6 and 8 are the lengths of the title codes in kPlan, so the
// settings, the plan and this constant have to change together.
constexpr int kLargoImputable = 11;

// Runs parameterised statements and keeps each one prepared under its SQL text, so a loop that
// inserts many rows prepares once and then only binds and executes. Values are bound, not pasted
// into the text; that is what lets the text repeat from row to row.
class Carga {
 public:
  // Keeps a reference to the connection, not a copy, so the caller's QSqlDatabase has to outlive
  // this object.
  explicit Carga(QSqlDatabase& db) : db_(db) {}

  // Runs one statement with its values bound in order.
  void Ejecutar(const QString& sql, std::initializer_list<QVariant> valores) {
    // Naming the list type selects the overload below. Callers with a fixed set of values use
    // braces, while DefinicionVelmar builds its list at run time and calls the other one directly.
    Ejecutar(sql, QVariantList(valores));
  }
  // The number of values has to match the question marks in sql, and their order is the order of
  // the marks, not of any column names. Throws VbError when preparing or executing fails.
  void Ejecutar(const QString& sql, const QVariantList& valores) {
    QSqlQuery& q = Preparada(sql);
    int i = 0;
    // Positions start at 0. A reused statement still holds the values of its previous run, so
    // every position is bound again before it executes.
    for (const QVariant& v : valores) q.bindValue(i++, v);
    // The message adds the first 60 characters of the SQL to the driver's text, enough to tell
    // which table was being loaded.
    if (!q.exec())
      throw VbError(VbErr::Internal, q.lastError().text() + QStringLiteral(" [") + sql.left(60) + QStringLiteral("]"),
                    QStringLiteral("DemoEmpresa"));
  }

 private:
  // Finds the statement by its exact text, or prepares and stores it on first use. Two texts that
  // differ by a single blank count as two statements.
  QSqlQuery& Preparada(const QString& sql) {
    auto it = preparadas_.find(sql);
    if (it == preparadas_.end()) {
      it = preparadas_.insert(sql, QSqlQuery(db_));
      if (!it->prepare(sql))
        throw VbError(VbErr::Internal, it->lastError().text(), QStringLiteral("DemoEmpresa"));
    }
    // The reference points into the hash, and a later insertion may move the entries. Ejecutar is
    // done with it before it asks for another statement; a caller that kept it across calls could
    // be left with a dangling one.
    return *it;
  }

  QSqlDatabase& db_;
  // Grows by one entry per distinct SQL text and is released with the Carga, when Contenido
  // returns or throws.
  QHash<QString, QSqlQuery> preparadas_;
};

// Decodes as UTF-8 because the descriptions in these tables hold accented letters; reading them as
// Latin-1 would split each of those into two characters.
QString T(const char* s) { return QString::fromUtf8(s); }

void Configuracion(Carga& carga) {
  const QString anio = QString::number(kAnio);
  // The keys are bound as data, so the brackets in "[FECHA DESDE]" are part of the stored key and
  // not SQL quoting. The dates here are day-first text, unlike the year-first timestamps that go
  // into the date columns of the other tables.
  const std::pair<const char*, QString> claves[] = {
      {"NOMBRE", T(kNombreEmpresa)},
      {"PERIODO", anio},
      {"[FECHA DESDE]", QStringLiteral("01/01/") + anio},
      {"[FECHA HASTA]", QStringLiteral("31/12/") + anio},
      {"FECHAOPERDESDE", QStringLiteral("01/01/") + anio},
      {"FECHAOPERHASTA", QStringLiteral("31/12/") + anio},
      {"DIGITOS_CAPITULO", QStringLiteral("1")},
      {"DIGITOS_SUBCAPITULO", QStringLiteral("1")},
      {"DIGITOS_RUBRO", QStringLiteral("2")},
      {"DIGITOS_SUBRUBRO", QStringLiteral("2")},
      {"DIGITOS_CUENTA", QStringLiteral("2")},
      {"DIGITOS_SUBCUENTA", QStringLiteral("3")},
      {"NIVEL_1", QStringLiteral("Capítulo")},
      {"NIVEL_2", QStringLiteral("Sub-Capítulo")},
      {"NIVEL_3", QStringLiteral("Rubro")},
      {"Rubro_Imputable", QStringLiteral("NO")},
      {"ESCRIBE_SOLO_MAYUSCULAS", QStringLiteral("NO")},
      {"SS_CONFIDENCIALIDAD", QStringLiteral("NO")},
      {"CONDIVA", QStringLiteral("1")},
  };
  for (const auto& [clave, valor] : claves)
    carga.Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO) VALUES (?, ?, '', 'GENERAL')"),
                   {T(clave), valor});
}

void PlanDeCuentas(Carga& carga) {
  for (const Cuenta& cuenta : kPlan) {
    const QString codigo = T(cuenta.codigo);
    // An account is a title when its code is shorter than a posting code: "11010101" has 8 digits
    // and gets TITULO 1, an eleven-digit code gets 0.
    const bool titulo = codigo.size() < kLargoImputable;
    // Only the two asset accounts at their original value qualify, and the same flag fills both
    // BIENES and AJUSTE. CuentasDeBienes later completes these same two rows, so an asset account
    // added here needs an entry there as well.
    const bool bienes = codigo == QLatin1String(c::Rodados) || codigo == QLatin1String(c::Muebles);
    carga.Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA, BIENES, AJUSTE) "
                                  "VALUES (?, ?, ?, 0, ?, ?)"),
                   {codigo, T(cuenta.descripcion), titulo ? 1 : 0, bienes ? 1 : 0, bienes ? 1 : 0});
  }
  // Each cash box, like each bank below, points to a posting account of the plan. These four
  // accounts are also the ones DefinicionVelmar registers as principal accounts.
  const QString cajas[][3] = {{QStringLiteral("1"), QStringLiteral("Caja Central"), T(c::CajaCentral)},
                              {QStringLiteral("2"), QStringLiteral("Caja Chica"), T(c::CajaChica)}};
  for (const auto& caja : cajas)
    carga.Ejecutar(QStringLiteral("INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION, CUENTA) VALUES (?, ?, ?)"),
                   {caja[0], caja[1], caja[2]});
  const QString bancos[][3] = {{QStringLiteral("1"), QStringLiteral("Banco Nación"), T(c::BancoNacion)},
                               {QStringLiteral("2"), QStringLiteral("Banco Provincia"), T(c::BancoProvincia)}};
  for (const auto& banco : bancos)
    carga.Ejecutar(QStringLiteral("INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION, CUENTA) VALUES (?, ?, ?)"),
                   {banco[0], banco[1], banco[2]});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_DEPOSITO (IDDEPOSITO, DESCRIPCION) VALUES (?, ?)"),
                 {QStringLiteral("1"), QStringLiteral("Depósito Central")});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES (?, ?)"),
                 {QStringLiteral("ADM"), QStringLiteral("Administración")});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES (?, ?)"),
                 {QStringLiteral("COM"), QStringLiteral("Comercialización")});
  for (const auto& [nombre, tipo] : {std::pair{"Clientes", "CL"}, std::pair{"Proveedores", "PR"}})
    carga.Ejecutar(QStringLiteral("INSERT INTO TA_VISTAS (NOMBRE, TipoVista) VALUES (?, ?)"), {T(nombre), T(tipo)});
}

void EjercicioYComprobantes(Carga& carga) {
  // The current year is stored open, with its three closing flags at 0;
  // EjerciciosAnterioresEIndices inserts the earlier years with the same columns and the flags at
  // 1. Column names that contain a blank need the double quotes.
  carga.Ejecutar(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, \"Fecha Desde\", \"fecha hasta\", "
                                "CERRADO, CANCELACION, CIERRE) VALUES (?, ?, ?, ?, 0, 0, 0)"),
                 {kAnio, QStringLiteral("Ejercicio %1").arg(kAnio), QStringLiteral("%1-01-01 00:00:00").arg(kAnio),
                  QStringLiteral("%1-12-31 00:00:00").arg(kAnio)});
  struct Tipo {
    const char* codigo;
    const char* descripcion;
    const char* letras;
    // Last number already used for letter A, with B and X in the next two fields; 0 means none so
    // far. A sales invoice, for example, starts from 1200 for A and 3400 for B.
    int ultimoA;
    int ultimoB;
    int ultimoX;
  };
  // Own numbering for what the company issues; third-party vouchers carry none.
  const Tipo tipos[] = {
      {"FC", "Factura de Venta", "AB", 1200, 3400, 0},
      {"NC", "Nota de Crédito", "ABX", 12, 30, 150},
      {"ND", "Nota de Débito", "ABX", 8, 15, 210},
      {"RC", "Recibo", "X", 0, 0, 2100},
      {"FP", "Factura de Proveedor", "ABC", 0, 0, 0},
      {"OP", "Orden de Pago", "X", 0, 0, 980},
      {"DP", "Boleta de Depósito", "X", 0, 0, 0},
      {"AS", "Asiento Manual", "X", 0, 0, 0},
  };
  // Codes are padded on the left to four characters, so "FC" is stored as "  FC". A lookup with
  // the bare two letters would not match the stored text.
  for (const Tipo& t : tipos)
    carga.Ejecutar(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_SUC_DEFAULT, "
                                  "A_ULTIMO_NRO, B_SUC_DEFAULT, B_ULTIMO_NRO, X_SUC_DEFAULT, X_ULTIMO_NRO) "
                                  "VALUES (?, ?, 'CONTABLE', ?, 1, ?, 1, ?, 1, ?)"),
                   {T(t.codigo).rightJustified(4, QLatin1Char(' ')), T(t.descripcion), T(t.letras), t.ultimoA,
                    t.ultimoB, t.ultimoX});
}

// One row per account a subledger takes, with the side it goes to; every row repeats
// the subledger's description. Codes are right-aligned to four, as voucher types are.
void Subdiarios(Carga& carga) {
  struct Subdiario {
    const char* codigo;
    const char* descripcion;
    // An initializer_list only refers to its elements, which here live as long as the local array
    // subdiarios. An entry copied out of this function would be left pointing at elements that no
    // longer exist.
    std::initializer_list<std::pair<const char*, const char*>> cuentas;
  };
  const Subdiario subdiarios[] = {
      {kSubdiarioVentas, "Libro IVA Ventas", {{c::Deudores, "D"}, {c::Ventas, "H"}, {c::IvaDebito, "H"}}},
      {kSubdiarioCompras, "Libro IVA Compras", {{c::Compras, "D"}, {c::IvaCredito, "D"}, {c::Proveedores, "H"}}},
  };
  // The inner loop writes one row per account, so the sales subledger gives three rows: one on
  // side D and two on side H.
  for (const Subdiario& s : subdiarios)
    for (const auto& [cuenta, lado] : s.cuentas)
      carga.Ejecutar(QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION, CUENTA, \"DEBE-HABER\") "
                                    "VALUES (?, ?, ?, ?)"),
                     {T(s.codigo).rightJustified(4, QLatin1Char(' ')), T(s.descripcion), T(cuenta), T(lado)});
}

void UsuarioYDerechos(Carga& carga) {
  // UNegocio is written as a literal already padded to four characters, in the same right-aligned
  // form as the voucher codes.
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, NOMBRE_COMPLETO, Administrador, UNegocio) "
                                "VALUES (?, ?, 1, '   1')"),
                 {T(kUsuario), QStringLiteral("Administrador")});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES (?, ?, ?)"),
                 {QStringLiteral("VELMAR"), QStringLiteral("velmar"), QStringLiteral("Velmar - Flujo de Fondos")});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES (?, ?, ?)"),
                 {QStringLiteral("MENU"), QStringLiteral("KT000PR"), QStringLiteral("Menu Principal")});
  // TAREA repeats the Clave of a TA_MENU row inserted above. A new menu entry needs its own row
  // here if the demo user is to hold it.
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES (?, ?)"),
                 {T(kUsuario), QStringLiteral("VELMAR")});
  carga.Ejecutar(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES (?, ?)"),
                 {T(kUsuario), QStringLiteral("MENU")});
}

void Apertura(QSqlDatabase& db) {
  AsientoDiario a;
  a.fecha = QDate(kAnio, 1, 1);
  // Written already padded, to equal the code EjercicioYComprobantes stores for "AS".
  a.tc = QStringLiteral("  AS");
  a.letra = QStringLiteral("X");
  a.numero = 1;
  a.detalle = QStringLiteral("Asiento de apertura");
  a.aperturaDeSaldos = true;
  const std::pair<const char*, std::int64_t> saldos[] = {
      {c::CajaCentral, 15000000},   {c::CajaChica, 500000},      {c::BancoNacion, 250000000},
      {c::BancoProvincia, 80000000}, {c::Deudores, 120000000},    {c::Rodados, 400000000},
      {c::Muebles, 60000000},
  };
  // Adds up the debit lines so that the capital line can be derived from them. The amounts are
  // integers, which keeps the sum exact.
  std::int64_t total = 0;
  for (const auto& [cuenta, centavos] : saldos) {
    a.lineas.push_back({T(cuenta), centavos, QLatin1Char('D')});
    total += centavos;
  }
  const std::int64_t proveedores = 95000000;
  a.lineas.push_back({T(c::Proveedores), proveedores, QLatin1Char('H')});
  // Capital takes what the suppliers' balance leaves, so the entry balances whatever the figures
  // above are. Here the debits add up to 925500000, suppliers take 95000000 and capital gets
  // 830500000.
  a.lineas.push_back({T(c::Capital), total - proveedores, QLatin1Char('H')});
  EscritorDiario(db).Escribir(a);
}

// Groups carry their sign in their name; subgroups list the counterpart accounts
// of the money that comes in (positive groups) or goes out (negative ones). Names
// are stored as the definition editor writes them.
void DefinicionVelmar(Carga& carga) {
  const QString codigo = T(kCodigoVelmar);
  // The header row has one column per month, so the column list, the question marks and the values
  // grow together in the loop below and must stay equal in number: 2 + 12 = 14 of each.
  QString columnas = QStringLiteral("CODIGO, NOMBRE");
  QString marcas = QStringLiteral("?, ?");
  QVariantList cabecera{codigo, T(kNombreVelmar)};
  for (int n = 1; n <= 12; ++n) {
    columnas += QStringLiteral(", \"Periodo %1\"").arg(n);
    marcas += QStringLiteral(", ?");
    // Months are padded to two digits: n = 3 fills the column "Periodo 3" with "03/" followed by
    // the year.
    cabecera << QStringLiteral("%1/%2").arg(n, 2, 10, QLatin1Char('0')).arg(kAnio);
  }
  // The two-argument form of arg replaces both marks in a single pass, so text inserted for the
  // first is not searched again for the second. The brackets around the hyphenated table names
  // further down are required, since a bare hyphen would be read as a minus.
  carga.Ejecutar(QStringLiteral("INSERT INTO [MA_VELMAR] (%1) VALUES (%2)").arg(columnas, marcas), cabecera);

  struct Subgrupo {
    const char* nombre;
    std::initializer_list<const char*> cuentas;
  };
  struct Grupo {
    const char* nombre;
    std::initializer_list<Subgrupo> subgrupos;
  };
  const Grupo grupos[] = {
      {"01 - Ingresos (+)",
       {{"01 - Ventas al Contado", {c::Ventas, c::IvaDebito}},
        {"02 - Cobranzas", {c::Deudores}},
        {"03 - Otros Ingresos", {c::Intereses}}}},
      {"02 - Egresos Operativos (-)",
       {{"01 - Proveedores", {c::Proveedores, c::Compras, c::IvaCredito}},
        {"02 - Sueldos", {c::Sueldos}},
        {"03 - Gastos Generales", {c::Alquileres, c::Servicios, c::Publicidad}}}},
      {"03 - Impuestos y Gastos Financieros (-)",
       {{"01 - Impuestos", {c::IngresosBrutos, c::ImpuestoDebitos}},
        {"02 - Gastos Bancarios", {c::GastosBancarios}}}},
  };
  // Stands in the account column of the row that introduces a subgroup, where no account applies.
  const QString sinCuenta(14, QLatin1Char(' '));
  for (const Grupo& g : grupos) {
    carga.Ejecutar(QStringLiteral("INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) VALUES (?, ?)"),
                   {codigo, T(g.nombre)});
    // Detail rows refer to their group and subgroup by name, not by a number, so the text has to
    // be identical in both tables. Taking it from the same g.nombre ensures that.
    for (const Subgrupo& sg : g.subgrupos) {
      const QString detalle = QStringLiteral(
          "INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) VALUES (?, ?, ?, ?)");
      // Each subgroup first gets its row with the blank account, then one row per real account.
      // "01 - Ventas al Contado" therefore takes three rows, and the eight subgroups with their
      // fourteen accounts take 22.
      carga.Ejecutar(detalle, {codigo, T(g.nombre), T(sg.nombre), sinCuenta});
      for (const char* cuenta : sg.cuentas) carga.Ejecutar(detalle, {codigo, T(g.nombre), T(sg.nombre), T(cuenta)});
    }
  }
  // The principal accounts are the cash and bank accounts whose money the definition follows. None
  // of them appears among the counterpart accounts of the subgroups above.
  for (const char* cuenta : {c::BancoNacion, c::BancoProvincia, c::CajaCentral, c::CajaChica})
    carga.Ejecutar(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES (?, ?)"),
                   {codigo, T(cuenta)});
}

// The fiscal years before the current one, closed as a year is closed (its result
// accounts cancelled, the closing entry made), so that their publications can be
// tried, and a monthly index for each of the four years, so that a fixed asset bought
// in any of them can be adjusted.
void EjerciciosAnterioresEIndices(Carga& carga) {
  for (int anio = kAnio - 3; anio < kAnio; ++anio)
    carga.Ejecutar(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, \"Fecha Desde\", \"fecha hasta\", "
                                  "CERRADO, CANCELACION, CIERRE) VALUES (?, ?, ?, ?, 1, 1, 1)"),
                   {anio, QStringLiteral("Ejercicio %1").arg(anio), QStringLiteral("%1-01-01 00:00:00").arg(anio),
                    QStringLiteral("%1-12-31 00:00:00").arg(anio)});
  // Two series that rise by a whole number each month from 100 in January of the
  // first year: 3 (series 1, vehicles) and 2 (series 2, furniture).
  for (int anio = kAnio - 3; anio <= kAnio; ++anio)
    for (int mes = 1; mes <= 12; ++mes) {
      // Months elapsed since January of the first year, counting from 0. March of the second year
      // gives 12 * 1 + 3 - 1 = 14, hence indices 142 and 128; December of the last year gives 47,
      // hence 241 and 194. The coefficients stored by CalculoGuardado come from this series, so a
      // change here makes them disagree.
      const int n = 12 * (anio - (kAnio - 3)) + mes - 1;
      carga.Ejecutar(QStringLiteral("INSERT INTO MA_INDAJUSTE (MES, [AÑO], INDICE1, INDICE2) VALUES (?, ?, ?, ?)"),
                     {mes, anio, 100 + 3 * n, 100 + 2 * n});
    }
}

// The asset accounts' index series and depreciation accounts.
void CuentasDeBienes(Carga& carga) {
  // The order is asset account, index series, accumulated depreciation, depreciation of the year.
  // The last two are the other way round in Bien, and since they are plain strings the compiler
  // would not notice a swap.
  const std::tuple<const char*, const char*, const char*, const char*> cuentasBienes[] = {
      {c::Rodados, "1", c::AmortAcumRodados, c::AmortRodados},
      {c::Muebles, "2", c::AmortAcumMuebles, c::AmortMuebles},
  };
  // Needs the rows PlanDeCuentas inserted. An UPDATE that matches no row is not an error in SQL,
  // so running this earlier would leave the accounts incomplete without any message.
  for (const auto& [cuenta, indice, acumulada, ejercicio] : cuentasBienes)
    carga.Ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET INDICE = ?, CODIGO_DEPREC_ACUMULADA = ?, "
                                  "CODIGO_DEPREC_EJERCICIO = ? WHERE CODIGO = ?"),
                   {T(indice), T(acumulada), T(ejercicio), T(cuenta)});
}

// Assets bought in each year: one improved, one written off in the current year.
void Bienes(Carga& carga) {
  struct Bien {
    int codigo;
    const char* descripcion;
    const char* cuenta;
    const char* ejercicio;
    const char* acumulada;
    const char* compra;
    // Yearly rate. In the rows below it agrees with the useful life: 20 with 5 years, 10 with 10
    // and 25 with 4 each make 100.
    double porcentaje;
    const char* costo;
    int vidaUtil;
    const char* recupero;
    const char* baja;
  };
  // Purchase and write-off dates are literals, while the fiscal years and the indices are counted
  // back from kAnio. If kAnio moves, these dates have to move with it, or a purchase may fall in a
  // month that has no index.
  const Bien bienes[] = {
      {1, "Camioneta utilitaria", c::Rodados, c::AmortRodados, c::AmortAcumRodados, "2022-03-15", 20, "3000000", 5,
       "300000", nullptr},
      {2, "Automóvil de la gerencia", c::Rodados, c::AmortRodados, c::AmortAcumRodados, "2024-07-10", 20, "1800000", 5,
       "180000", nullptr},
      {3, "Escritorios de oficina", c::Muebles, c::AmortMuebles, c::AmortAcumMuebles, "2023-01-20", 10, "450000", 10,
       "0", "2025-06-30"},
      {4, "Computadoras", c::Muebles, c::AmortMuebles, c::AmortAcumMuebles, "2025-04-01", 25, "1200000", 4, "0",
       nullptr},
      {5, "Equipos de aire acondicionado", c::Muebles, c::AmortMuebles, c::AmortAcumMuebles, "2022-11-02", 10,
       "600000", 10, "60000", nullptr},
  };
  for (const Bien& b : bienes) {
    const QString compra = T(b.compra);
    // The purchase year becomes PERIODO ("2022-03-15" gives 2022), and the cost fills both importe
    // and COSTO. The test on baja keeps the write-off date NULL for assets still in use; without
    // it a null pointer would turn into the text " 00:00:00".
    carga.Ejecutar(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                                  "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                                  "Valor_Recupero, Fecha_Baja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {b.codigo, T(b.descripcion), T(b.cuenta), T(b.ejercicio), T(b.acumulada),
                    compra + QStringLiteral(" 00:00:00"), b.porcentaje, compra.left(4).toInt(), T(b.costo),
                    T(b.costo), b.vidaUtil, T(b.recupero),
                    b.baja ? QVariant(T(b.baja) + QStringLiteral(" 00:00:00")) : QVariant()});
  }
  // The improvement belongs to asset 2 and carries its own cost, rate and date, leaving the
  // asset's row in MA_BIENES as it was.
  carga.Ejecutar(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, DESCRIPCION, Porcentaje, COSTO, FECHA, "
                                "PERIODO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {2, 1, QStringLiteral("Equipo de GNC"), 20, QStringLiteral("250000"),
                  QStringLiteral("%1-02-05 00:00:00").arg(kAnio), kAnio});
}

// The first vehicle's calculation of its first two years, as a posting stores it.
void CalculoGuardado(Carga& carga) {
  struct Guardada {
    int periodo;
    const char* costo;
    const char* coeficiente;
    const char* caVc;
    const char* recupero;
    const char* depEjercicio;
    const char* depAcumulada;
    const char* depAjustada;
    const char* difAjustada;
  };
  // For a kAnio of 2025 the figures follow from the index series and asset 1. The first
  // coefficient is December over the purchase month, 133 / 106 = 1.2547, and the second December
  // over December, 169 / 133 = 1.2707. The cost becomes 3000000 * 1.2547 = 3764100, which is the
  // next year's starting cost. Depreciation is 20 % of the adjusted cost less the recovery value:
  // (3764100 - 376410) * 0.20 = 677538.
  const Guardada guardadas[] = {
      {kAnio - 3, "3000000", "1.2547", "3764100", "376410", "677538", "677538", "0", "0"},
      {kAnio - 2, "3764100", "1.2707", "4783041.87", "478304.19", "860947.54", "1721895.08", "860947.54", "183409.54"},
  };
  // Numbers the calculations 1 and 2 as they are inserted. Those values go to IDCONTROL and must
  // equal the ids in controles below.
  int control = 0;
  // The literals tie the row to asset 1 of Bienes and repeat its 20 % rate. In the second year the
  // earlier depreciation is restated, 677538 * 1.2707 = 860947.54, and the difference of 183409.54
  // is stored beside it.
  for (const Guardada& g : guardadas)
    carga.Ejecutar(QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, FECHA_CIERRE, "
                                  "PERIODO_DE_CALCULO, COSTO, COEFICIENTE, CA_VC, Valor_Recupero, PORCENTAJE_DEP, "
                                  "DEP_EJERCICIO, DEP_ACUMULADA, DEP_AJUSTADA, DIF_DEP_AJUSTADA, IDCONTROL) "
                                  "VALUES (1, 0, ?, ?, ?, '12  ', ?, ?, ?, ?, 20, ?, ?, ?, ?, ?)"),
                   {T(c::Rodados), g.periodo, QStringLiteral("%1-12-31 00:00:00").arg(g.periodo), T(g.costo),
                    T(g.coeficiente), T(g.caVc), T(g.recupero), T(g.depEjercicio), T(g.depAcumulada),
                    T(g.depAjustada), T(g.difAjustada), ++control});
  // Their control rows: the first year posted the valuation adjustment and the
  // depreciation, the second one the adjusted depreciation as well.
  const struct {
    int id;
    int periodo;
    // How many entries the year posted; the loop below writes one control row for each, numbered
    // from 1. Two for the first year and three for the second make five rows.
    int asientos;
  } controles[] = {{1, kAnio - 3, 2}, {2, kAnio - 2, 3}};
  for (const auto& k : controles)
    for (int asiento = 1; asiento <= k.asientos; ++asiento)
      carga.Ejecutar(QStringLiteral("INSERT INTO CONTROL_MV_CALCULO (ID, FECHA, RESPONSABLE, PERIODO, MES_OPERATIVO, "
                                    "\"NUMERO ASIENTO\", CUENTA, ANULADO) VALUES (?, ?, ?, ?, 12, ?, ?, 0)"),
                     {k.id, QStringLiteral("%1-12-31 00:00:00").arg(k.periodo), T(kUsuario), QString::number(k.periodo),
                      asiento, T(c::Rodados)});
}

// Fixed assets over four fiscal years: the earlier years closed, a monthly index for
// each of them, assets bought in each year (one improved, one written off in the
// current year, one with the calculation of two years already stored), so that the
// calculation sheet has something of every kind to build and post.
void BienesDeUso(Carga& carga) {
  // The years and indices go in first and the stored calculation last, as it describes an asset
  // that Bienes inserts. CuentasDeBienes relies on the chart of accounts being loaded already.
  EjerciciosAnterioresEIndices(carga);
  CuentasDeBienes(carga);
  Bienes(carga);
  CalculoGuardado(carga);
}

}  // namespace

// Every row of the demo company, in the caller's transaction.
void Contenido(QSqlDatabase& db) {
  // One Carga serves the whole load, so its statements stay prepared across the loaders. An
  // exception from any step leaves the rows written so far in the open transaction, for the caller
  // to roll back.
  Carga carga(db);
  Configuracion(carga);
  PlanDeCuentas(carga);
  EjercicioYComprobantes(carga);
  UsuarioYDerechos(carga);
  // The opening entry is written before the generated journal. Both take the connection itself
  // rather than carga, and so share the same transaction.
  Apertura(db);
  GeneradorDiario::Generar(db, kLineasDiario, kAnio, kSemilla);
  DefinicionVelmar(carga);
  BienesDeUso(carga);
  Subdiarios(carga);
}

// Returns a single record for the chart of accounts, with its code and description columns and a
// blank condition.
QByteArray MascarasConsultas() {
  // A record: 100 reserved bytes, the table (100), the columns separated by vertical
  // bars (500), the condition (500) and 2 reserved, each padded with blanks.
  const auto campo = [](const QByteArray& texto, int largo) { return texto + QByteArray(largo - texto.size(), ' '); };
  // The record is 100 + 100 + 500 + 500 + 2 = 1202 bytes long. The column list has 19 characters,
  // so campo adds 481 blanks. Text longer than its field would be neither cut nor padded and would
  // push the later fields out of place, so it has to fit.
  return QByteArray(100, ' ') + campo("MA_CUENTAS", 100) + campo("CODIGO|DESCRIPCION|", 500) + campo("", 500) +
         QByteArray(2, ' ');
}

}  // namespace DemoEmpresa
