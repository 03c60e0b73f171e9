// Test kind: database
// Every row GeneraAuxiliarMayor writes for a user, column by column, for small
// journals: the ledger, the trial balance, currencies, account choices, the
// opening-only run and the due-date and application views.
#include "MayorFixture.h"
#include "platform/ado/Engine.h"

#include <functional>
#include <limits>

using mayor::Fila;
using mayor::Linea;
using mayor::Llamada;

namespace {

// Runs small journals through the ledger builder and compares the user's work table with rows
// worked out by hand. A test stores lines with Agregar, which hands back the entry number that the
// expected rows need, then calls Correr with a Llamada and reads the outcome through Filas. The
// big table of cases is run once per way the builder has of writing an account's movements, so all
// three ways must agree column by column. The other tests pin which accounts a run takes, which
// requests it refuses while the earlier rows stay, and the state it leaves on the connection.
// Journal, rates and applications have to be in place before the run.
QDate D(int dia, int mes) { return QDate(2025, mes, dia); }

// One journal, the request made over it and the rows it must give. The expected rows are a
// function and not a list because entry numbers exist only once the lines are stored. n[i] belongs
// to lineas[i] even when that line yields no row, as with a summary line, so the indexes used in a
// case may skip values.
struct Caso {
  const char* nombre;
  std::vector<Linea> lineas;
  std::function<void(ado::Connection&)> preparar;  // rates, applications
  // Left at its defaults this asks for a ledger in book currency whose period takes in the March
  // lines used here, while those of 15 February fall into the opening balance.
  Llamada llamada;
  // The rows expected, from the entry numbers of the lines in the order given.
  std::function<QList<Fila>(const std::vector<int>& n)> esperadas;
};

// Rates by row ID. The two currency columns differ in each row, so reading the wrong one shows at
// once: 100 at row 1 is 25 in currency 2 and would be 50 in currency 1. IDs 0 and 9 are left out
// on purpose, for lines whose rate cannot be found.
void Cotizaciones(ado::Connection& cn) {
  // ID, MONEDA1, MONEDA2
  const double filas[][3] = {{1, 2, 4}, {2, 1, 3}, {3, 1, 32}};
  for (const auto& f : filas)
    cn.Execute(QStringLiteral("INSERT INTO TA_COTIZACION (ID, MONEDA1, MONEDA2) VALUES (?, ?, ?)"),
               {Variant(static_cast<int>(f[0])), Variant(f[1]), Variant(f[2])});
}

// The account and document written into the statement must equal those that Comprobante gives the
// invoice line, or the application view would find nothing to split. The two amounts add up to the
// invoice's 100.
void Aplicaciones(ado::Connection& cn) {
  // A sales invoice applied to two receipts, for 60 and 40.
  const char* filas[][5] = {{"60", "RC", "0001", "00000001", "X"}, {"40", "RC", "0001", "00000002", "X"}};
  for (const auto& f : filas)
    cn.Execute(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, TCO_ORIGEN, "
                              "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('1101', 'FC', '0001', '00000010', "
                              "'A', ?, ?, ?, ?, ?)"),
               {Variant(f[0]), Variant(f[1]), Variant(f[2]), Variant(f[3]), Variant(f[4])});
}

// Extra journal columns that identify a line's document. The branch is fixed at 0001, the same one
// Aplicaciones uses, because the match is on the whole key.
QMap<QString, Variant> Comprobante(const char* tc, const char* numero, const char* letra) {
  return {{"TC", tc}, {"SUCURSAL", "0001"}, {"NUMERO", numero}, {"LETRA", letra}};
}

// A balance gives one row per account, with no header or movement rows, which also makes it the
// short way for later tests to see which accounts a run took.
Llamada LlamadaBalance() {
  Llamada l;
  l.esMayor = false;
  return l;
}

}  // namespace

class MayorFilasTest : public MayorFixture {};

// The journals are declared once and the cases pick lines from them, so n counts the lines a case
// picked and not their place in the full journal: in the first case n[0] is libro[2]. The cases
// share one database and are stored and run afresh for each of the three writing paths.
TEST_F(MayorFilasTest, CadaFilaDelUsuarioColumnaPorColumna) {
  // The ledger journal: an opening debit, a detail with an apostrophe and a due
  // date, a credit without detail, a summary line, a debit stored as "d".
  const std::vector<Linea> libro = {
      {D(15, 2), "1101", "1000", 'D', {}},
      {D(10, 3), "1101", "150", 'D', {{"Detalle", "Cobro d'Ana"}, {"Vencimiento", QDate(2025, 4, 30)}}},
      {D(12, 3), "1101", "200", 'H', {}},
      {D(15, 3), "1101", "999", 'D', {{"ESRESUMEN", 1}}},
      {D(20, 3), "1101", "50", 'd', {}},
      {D(10, 3), "4101", "150", 'H', {{"Detalle", "   "}}},
  };
  // Lines in currency 2: rates 4, 3 and 32, a missing rate row, a line without one.
  const std::vector<Linea> moneda = {
      {D(15, 2), "1101", "100", 'D', {{"ID_Cotiz", 1}}},
      {D(10, 3), "1101", "1", 'D', {{"ID_Cotiz", 2}}},
      {D(10, 3), "1101", "1", 'D', {{"ID_Cotiz", 2}}},
      {D(10, 3), "1101", "1", 'D', {{"ID_Cotiz", 2}}},
      {D(11, 3), "1101", "1", 'H', {{"ID_Cotiz", 3}}},
      {D(12, 3), "1101", "10", 'H', {{"ID_Cotiz", 9}}},
      {D(13, 3), "1101", "7", 'D', {{"ID_Cotiz", 0}}},
  };
  // Stored out of due-date order, so that view has to reorder them. The line without a due date
  // counts as due on its own date, 12 March, and therefore comes first, ahead of 15 March and 30
  // April.
  const std::vector<Linea> vencimientos = {
      {D(10, 3), "1101", "100", 'D', {{"Vencimiento", QDate(2025, 4, 30)}}},
      {D(12, 3), "1101", "30", 'H', {}},
      {D(11, 3), "1101", "20", 'D', {{"Vencimiento", QDate(2025, 3, 15)}}},
  };
  // The invoice has two applications in Aplicaciones and the receipt has none, which covers both a
  // line that is split and one that stays whole.
  const std::vector<Linea> aplicadas = {
      {D(10, 3), "1101", "100", 'D', Comprobante("FC", "00000010", "A")},
      {D(12, 3), "1101", "30", 'H', Comprobante("RC", "00000003", "X")},
  };
  Llamada enMoneda2 = LlamadaBalance();
  enMoneda2.moneda = QStringLiteral("2");
  Llamada mayorMoneda2;
  // The leading blank is deliberate: the currency must still be read as 2 and convert like the
  // balance's plain "2".
  mayorMoneda2.moneda = QStringLiteral(" 2");
  // No line of the journals falls in April, so a run over this month has opening balances and
  // nothing else to show.
  Llamada abril;
  abril.desde = QStringLiteral("01/04/2025");
  abril.hasta = QStringLiteral("30/04/2025");
  abril.moneda = QStringLiteral("2");
  Llamada abrilBalance = abril;
  abrilBalance.esMayor = false;
  Llamada porVto;
  porVto.porVto = true;
  Llamada porAplicacion;
  porAplicacion.porAplicacion = true;
  // Asks for both views at once, to fix which one prevails.
  Llamada ambas = porVto;
  ambas.porAplicacion = true;

  // What reaches TituloCopiador is the range's CODIGO, "A", and not its DESCRIPCION, which is "T"
  // in all three. Code '0' sorts first and '9' lies above 1101 as text, so it is the Null lower
  // bound alone that keeps that range from winning.
  auto copiadores = [](ado::Connection& cn) {
    // Two ranges hold 1101: the first by code gives its title; a Null bound holds nothing.
    cn.Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES "
                              "('B', 'T', '1000', '1999'), ('A', 'T', '1100', '1199'), ('0', 'T', NULL, '9')"));
  };

  const Caso casos[] = {
      {"mayor con títulos de copiadores", {libro[2], libro[5]}, copiadores, Llamada(),
       [](const std::vector<int>& n) {
         // The title is on the header and on the movement alike. Account 4101 lies outside both
         // complete ranges and so gets none.
         return QList<Fila>{
             Cabecera("1101", "0", "A"),
             Con(Movimiento("1101", n[0], "2025-03-12", "0", "200", "-200", "-200", "-200"), {{"TituloCopiador", "A"}}),
             Cabecera("4101", "0"),
             Movimiento("4101", n[1], "2025-03-10", "0", "150", "-150", "-150", "-150"),
         };
       }},
      {"mayor en moneda del libro", libro, nullptr, Llamada(),
       [](const std::vector<int>& n) {
         // The last three amounts of a movement are the running balance, the account's final
         // balance and the period's net. For 1101: 1000 + 150 = 1150, less 200 is 950, plus 50 is
         // 1000, with a net of 150 - 200 + 50 = 0. The final two repeat on each movement of the
         // account. The 999 of the summary line n[3] is in none of them, "d" counts as a debit,
         // and the apostrophe is dropped from the detail.
         return QList<Fila>{
             Cabecera("1101", "1000"),
             Con(Movimiento("1101", n[1], "2025-03-10", "150", "0", "1150", "1000", "0", "Cobro dAna"),
                 {{"vencimiento", "2025-04-30 00:00:00"}, {"ConVto", "S"}}),
             Movimiento("1101", n[2], "2025-03-12", "0", "200", "950", "1000", "0"),
             Movimiento("1101", n[4], "2025-03-20", "50", "0", "1000", "1000", "0"),
             Cabecera("4101", "0"),
             Movimiento("4101", n[5], "2025-03-10", "0", "150", "-150", "-150", "-150"),
         };
       }},
      {"líneas iguales en fecha y comprobante, en el orden en que se grabaron",
       {{D(10, 3), "1101", "5", 'D', {}}, {D(10, 3), "1101", "7", 'H', {}}, {D(10, 3), "1101", "2", 'D', {}}},
       nullptr, Llamada(),
       [](const std::vector<int>& n) {
         // The running balance reveals the order: 5, then -2, then 0. Had the two debits been put
         // together it would read 5, 7, 0, with the same final balance.
         return QList<Fila>{
             Cabecera("1101", "0"),
             Movimiento("1101", n[0], "2025-03-10", "5", "0", "5", "0", "0"),
             Movimiento("1101", n[1], "2025-03-10", "0", "7", "-2", "0", "0"),
             Movimiento("1101", n[2], "2025-03-10", "2", "0", "0", "0", "0"),
         };
       }},
      {"balance en moneda del libro", libro, nullptr, LlamadaBalance(),
       [](const std::vector<int>&) {
         // Debits are 150 + 50 = 200. Counting the summary line would make them 1199, and missing
         // the lower-case side would leave 150.
         return QList<Fila>{Balance("1101", "1000", "200", "200", "1000"), Balance("4101", "0", "0", "150", "-150")};
       }},
      {"balance en moneda 2", moneda, Cotizaciones, enMoneda2,
       [](const std::vector<int>&) {
         // 100/4 before; 3 x 1/3 = 0.9999 and 7; 1/32 = 0.03125 to even 0.0312 and 10.
         return QList<Fila>{Balance("1101", "25", "7.9999", "10.0312", "22.9687")};
       }},
      {"mayor en moneda 2", {moneda[0], moneda[1], moneda[4]}, Cotizaciones, mayorMoneda2,
       [](const std::vector<int>& n) {
         // The opening 100 becomes 25 at rate 4. Then 25 + 0.3333 = 25.3333, less 0.0312 is
         // 25.3021, and the period's net is 0.3333 - 0.0312 = 0.3021.
         return QList<Fila>{
             Cabecera("1101", "25"),
             Movimiento("1101", n[1], "2025-03-10", "0.3333", "0", "25.3333", "25.3021", "0.3021"),
             Movimiento("1101", n[2], "2025-03-11", "0", "0.0312", "25.3021", "25.3021", "0.3021"),
         };
       }},
      {"mayor en moneda 2, cada línea por su tasa", moneda, Cotizaciones, mayorMoneda2,
       [](const std::vector<int>& n) {
         // 1/3 to 0.3333 three times; 1/32 = 0.03125 to even 0.0312; a missing rate
         // row and a rate row 0 leave the amount as it is.
         const char* actual = "22.9687";
         // Amounts are rounded line by line and then added: 0.9999 - 0.0312 - 10 + 7 = -2.0313,
         // and 25 - 2.0313 = 22.9687. Rounding after the sum would count the three thirds as 1.
         const char* periodo = "-2.0313";
         return QList<Fila>{
             Cabecera("1101", "25"),
             Movimiento("1101", n[1], "2025-03-10", "0.3333", "0", "25.3333", actual, periodo),
             Movimiento("1101", n[2], "2025-03-10", "0.3333", "0", "25.6666", actual, periodo),
             Movimiento("1101", n[3], "2025-03-10", "0.3333", "0", "25.9999", actual, periodo),
             Movimiento("1101", n[4], "2025-03-11", "0", "0.0312", "25.9687", actual, periodo),
             Movimiento("1101", n[5], "2025-03-12", "0", "10", "15.9687", actual, periodo),
             Movimiento("1101", n[6], "2025-03-13", "7", "0", "22.9687", actual, periodo),
         };
       }},
      {"solo apertura, mayor (sin conversión)", {libro[0], {D(20, 3), "2", "40", 'H', {{"ID_Cotiz", 1}}}},
       Cotizaciones, abril,
       [](const std::vector<int>&) {
         // An account with no line in the period gets a single row with equal opening and current
         // balances. The second account has a line at rate row 1, which would turn 40 into 10; the
         // -40 shows that this path keeps book amounts even though the request names currency 2.
         return QList<Fila>{
             {{"Usuario", "ana"}, {"CUENTA", "1101"}, {"Saldo_Anterior", "1000"}, {"Saldo_Actual", "1000"}, {"TituloCopiador", ""}},
             {{"Usuario", "ana"}, {"CUENTA", "2"}, {"Saldo_Anterior", "-40"}, {"Saldo_Actual", "-40"}, {"TituloCopiador", ""}},
         };
       }},
      {"solo apertura, balance", {libro[0]}, nullptr, abrilBalance,
       [](const std::vector<int>&) { return QList<Fila>{}; }},
      {"vista por vencimiento", vencimientos, nullptr, porVto,
       [](const std::vector<int>& n) {
         // The running balance follows the due-date order, -30, -10, 90, and not the entry order.
         // ConVto is set just on the lines that were stored with a due date; the first one shows
         // its own date as due date without that mark.
         return QList<Fila>{
             Cabecera("1101", "0"),
             Con(Movimiento("1101", n[1], "2025-03-12", "0", "30", "-30", "90", "90"),
                 {{"vencimiento", "2025-03-12 00:00:00"}}),
             Con(Movimiento("1101", n[2], "2025-03-11", "20", "0", "-10", "90", "90"),
                 {{"vencimiento", "2025-03-15 00:00:00"}, {"ConVto", "S"}}),
             Con(Movimiento("1101", n[0], "2025-03-10", "100", "0", "90", "90", "90"),
                 {{"vencimiento", "2025-04-30 00:00:00"}, {"ConVto", "S"}}),
         };
       }},
      {"vista por aplicación", aplicadas, Aplicaciones, porAplicacion,
       [](const std::vector<int>& n) {
         const Fila factura = {{"TC", "FC"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000010"}, {"Letra", "A"}};
         // Builds one row per application. The rows share the invoice's entry number n[0] and
         // differ in amount, running balance and the receipt named in the AP columns.
         auto aplicada = [&](const char* importe, const char* parcial, const char* numero) {
           return Con(Con(Movimiento("1101", n[0], "2025-03-10", importe, "0", parcial, "70", "70"), factura),
                      {{"AP_TCO", "RC"}, {"AP_SUCURSAL", "0001"}, {"AP_NUMERO", numero}, {"AP_LETRA", "X"}});
         };
         // The split leaves the totals alone: 60 + 40 = 100, less 30 is 70, as if the invoice had
         // been one row. The receipt has no application and names itself in the AP columns.
         return QList<Fila>{
             Cabecera("1101", "0"),
             aplicada("60", "60", "00000001"),
             aplicada("40", "100", "00000002"),
             Con(Movimiento("1101", n[1], "2025-03-12", "0", "30", "70", "70", "70"),
                 {{"TC", "RC"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000003"}, {"Letra", "X"},
                  {"AP_TCO", "RC"}, {"AP_SUCURSAL", "0001"}, {"AP_NUMERO", "00000003"}, {"AP_LETRA", "X"}}),
         };
       }},
      {"ambas vistas: gana el vencimiento", aplicadas, Aplicaciones, ambas,
       [](const std::vector<int>& n) {
         // The invoice stays one row of 100 and no AP column is expected, although its
         // applications are stored. Neither line has a due date, so both take their own date.
         return QList<Fila>{
             Cabecera("1101", "0"),
             Con(Movimiento("1101", n[0], "2025-03-10", "100", "0", "100", "70", "70"),
                 {{"TC", "FC"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000010"}, {"Letra", "A"},
                  {"vencimiento", "2025-03-10 00:00:00"}}),
             Con(Movimiento("1101", n[1], "2025-03-12", "0", "30", "70", "70", "70"),
                 {{"TC", "RC"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000003"}, {"Letra", "X"},
                  {"vencimiento", "2025-03-12 00:00:00"}}),
         };
       }},
  };
  // Where the database writes an account's movement rows in one statement, from the
  // journal or from the period's lines sorted once, they are the rows the program
  // writes one by one.
  const struct {
    const char* nombre;
    // Makes the program write the movements one by one, the reference for the two paths that leave
    // the work to the database.
    bool filaAFila;
    // Makes the period's lines be sorted once for the whole run instead of being read account by
    // account.
    bool ordenadas;
  } caminos[] = {{"", false, false}, {" (líneas ordenadas de una vez)", false, true}, {" (fila a fila)", true, false}};
  for (const auto& camino : caminos)
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + camino.nombre);
      MayoresAuxiliares::MayorFilaAFila() = camino.filaAFila;
      // The threshold is the number of lines from which sorting once is chosen: at 1 even the
      // smallest journal is sorted, and at the largest qint64 none of these is.
      MayoresAuxiliares::MayorLineasParaOrdenar() = camino.ordenadas ? 1 : std::numeric_limits<qint64>::max();
      // The cases share tables, so whatever the last one stored would add to this one's balances.
      // The work table is not emptied here because replacing the user's rows is part of what is
      // tested: the opening-only balance expects none, right after a case that wrote some.
      Cn().Execute(QStringLiteral("DELETE FROM MV_ASIENTOS"));
      Cn().Execute(QStringLiteral("DELETE FROM TA_COTIZACION"));
      Cn().Execute(QStringLiteral("DELETE FROM MV_APLICACION"));
      Cn().Execute(QStringLiteral("DELETE FROM TA_TITCOPIADORES"));
      std::vector<int> n;
      // Stored in the order listed, which is what makes n[i] match lineas[i] and settles the order
      // of lines that tie.
      for (const Linea& l : c.lineas) n.push_back(Agregar(l));
      // A case without rates or applications holds a null function here, and calling it would
      // throw.
      if (c.preparar) c.preparar(Cn());
      mensajes.shown.clear();
      Correr(c.llamada);
      EXPECT_EQ(Filas(), c.esperadas(n));
      EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
    }
}

// Rate row 1 has 2 for currency 1, so a converted run would show 50 where 100 is stored. Blank,
// "1", " 1" and "0" must all mean book currency and leave both the opening and the movement at
// 100.
TEST_F(MayorFilasTest, UnaCorridaEnMonedaDeLibrosNuncaConvierteDigaLoQueDigaMoneda) {
  Agregar({D(15, 2), "1101", "100", 'D', {{"ID_Cotiz", 1}}});
  const int n = Agregar({D(10, 3), "1101", "100", 'D', {{"ID_Cotiz", 1}}});
  Cotizaciones(Cn());
  for (const char* moneda : {"", "1", " 1", "0"}) {
    SCOPED_TRACE(moneda);
    Llamada l;
    l.moneda = QString::fromUtf8(moneda);
    mensajes.shown.clear();
    Correr(l);
    EXPECT_EQ(Filas(), (QList<Fila>{Cabecera("1101", "100"),
                                    Movimiento("1101", n, "2025-03-10", "100", "0", "200", "200", "100")}));
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  }
}

// Codes are compared and ordered as text, so "10" comes before "110" and "2" after "1101". Besides
// the range, the cases cover blank bounds, lower case and spare blanks in a condition, a doubled
// quote standing for one, and a valid condition that matches no account.
TEST_F(MayorFilasTest, LasCuentasElegidasPorRangoOCondicion) {
  // An account with a quote in its code: the condition's codes are bound, so it is
  // found as stored and the quote changes nothing else.
  for (const char* c : {"1101", "2", "10", "4101", "110", "7'1"}) Agregar({D(10, 3), c, "1", 'D', {}});
  // The fourth case gives both a lower bound and a condition. "2" and "10" sort below "4", yet
  // both are expected, so a condition takes the place of the range and does not narrow it.
  struct Eleccion {
    Variant desde, hasta;
    const char* lIn;
    QStringList cuentas;
  } casos[] = {
      {Variant(), Variant(), "", {"10", "110", "1101", "2", "4101", "7'1"}},
      {Variant(" "), Variant("  "), "", {"10", "110", "1101", "2", "4101", "7'1"}},
      {Variant("110"), Variant("2"), "", {"110", "1101", "2"}},  // as text: 2 sorts after 1101
      {Variant("4"), Variant(), "IN ('2','10')", {"10", "2"}},
      {Variant(), Variant(), " not in ( '2' , '10' ) ", {"110", "1101", "4101", "7'1"}},
      {Variant(), Variant(), "LIKE '11%'", {"110", "1101"}},
      {Variant(), Variant(), ">= '2'", {"2", "4101", "7'1"}},
      {Variant(), Variant(), "= 'O''Hara'", {}},
      {Variant(), Variant(), "= '7''1'", {"7'1"}},
      {Variant(), Variant(), "IN ('7''1', '10')", {"10", "7'1"}},
  };
  for (const Eleccion& e : casos) {
    SCOPED_TRACE(e.lIn);
    Llamada l = LlamadaBalance();
    l.cuentaDesde = e.desde;
    l.cuentaHasta = e.hasta;
    l.lIn = QString::fromUtf8(e.lIn);
    Correr(l);
    QStringList cuentas;
    // A balance has one row per account, so the CUENTA column is the list of accounts taken, in
    // the order written.
    for (const Fila& f : Filas()) cuentas << f.value(QStringLiteral("CUENTA"));
    EXPECT_EQ(cuentas, e.cuentas);
  }
}

// Comparisons, lists and LIKE patterns over quoted text are accepted in the test above. Here the
// condition has something after its end, a subquery, an unquoted number, a BETWEEN or a missing
// parenthesis, and the run must stop with an error before it touches the table.
TEST_F(MayorFilasTest, UnaCondicionDeCuentaQueNoLoEsSeRechazaAntesDeBorrarNada) {
  Agregar({D(10, 3), "1101", "1", 'D', {}});
  Correr(LlamadaBalance());
  // Without this first row the size checks below could not tell rows that were kept from rows
  // never written.
  ASSERT_EQ(Filas().size(), 1);
  for (const char* lIn : {"IN ('2') OR 1=1", "= '2'; DELETE FROM MA_CUENTAS", "IN (SELECT CODIGO FROM MA_CUENTAS)",
                          "= 2", "BETWEEN '1' AND '3'", "IN ('2'"}) {
    SCOPED_TRACE(lIn);
    mensajes.shown.clear();
    Llamada l = LlamadaBalance();
    l.lIn = QString::fromUtf8(lIn);
    Correr(l);
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarMayor")));
    EXPECT_EQ(Filas().size(), 1);
    // Counts the fixture's chart of accounts, to show that the text after the semicolon was not
    // executed.
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")).toInt(), 5);
  }
}

// Covers a blank in either bound, a day that is not in the calendar and a valid date followed by
// more text. The row of the first run has to outlive all four.
TEST_F(MayorFilasTest, UnaFechaEnBlancoOMalFormadaSeRechazaAntesDeBorrarNada) {
  Agregar({D(10, 3), "1101", "1", 'D', {}});
  Correr(LlamadaBalance());
  const QString fechas[][2] = {{"", "31/03/2025"}, {"01/03/2025", " "}, {"32/03/2025", "31/03/2025"},
                               {"01/03/2025", "31/03/2025') OR ('1'='1"}};
  for (const auto& f : fechas) {
    SCOPED_TRACE(f[0].toStdString() + " " + f[1].toStdString());
    mensajes.shown.clear();
    Llamada l = LlamadaBalance();
    l.desde = f[0];
    l.hasta = f[1];
    Correr(l);
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarMayor")));
    EXPECT_EQ(Filas().size(), 1);
  }
}

// A ledger run reads with a larger page cache and gives it back as it ends, whether
// it wrote its rows or was refused before deleting anything: the connection holds
// no more memory after it than before.
TEST_F(MayorFilasTest, LaCorridaDevuelveLaMemoriaQueTomaParaLeer) {
  Agregar({D(10, 3), "1101", "1", 'D', {}});
  // Asks the connection for its current setting at each call, so the comparison is with what the
  // engine holds and not with a remembered figure.
  const auto cache = [&] { return Cn().Execute(QStringLiteral("PRAGMA cache_size"))(0).Value().ToLong(); };
  const long antes = cache();
  Llamada mala;
  mala.desde = QStringLiteral("32/03/2025");
  // A ledger, a balance and a request refused for its date: the setting must come back on the
  // error path as well.
  for (const Llamada& l : {Llamada(), LlamadaBalance(), mala}) {
    Correr(l);
    EXPECT_EQ(cache(), antes);
  }
  // The balance replaced the ledger's rows with its single one, and the refused run left that row
  // alone.
  EXPECT_EQ(Filas().size(), 1);
}

// Callers outside the program reach the builder by its name on the accounting
// object once the ledgers are installed: the same rows, for the user named there.
// Before, the call says so instead of leaving an empty table.
TEST_F(MayorFilasTest, ElObjetoContableEntregaLaCorridaALosMayores) {
  const int n = Agregar({D(10, 3), "1101", "100", 'D', {}});
  gContable().gUsuarioLogeado = QStringLiteral("beto");
  QStringList centros;
  // This has to come before Instalar, since it checks the call while nothing is attached to the
  // accounting object.
  EXPECT_THROW(gContable().GeneraAuxiliarMayor(QStringLiteral("2025"), QStringLiteral("01/03/2025"),
                                               QStringLiteral("31/03/2025"), true, false, centros),
               VbError);
  MayoresAuxiliares::Instalar();
  gContable().GeneraAuxiliarMayor(QStringLiteral("2025"), QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"),
                                  true, false, centros);
  QList<Fila> esperadas{Cabecera("1101", "0"), Movimiento("1101", n, "2025-03-10", "100", "0", "100", "100", "100")};
  // The expected rows are built for another user, so the name is replaced before comparing.
  for (Fila& f : esperadas) f[QStringLiteral("Usuario")] = QStringLiteral("beto");
  EXPECT_EQ(Filas(QStringLiteral("beto")), esperadas);
  // The same run made directly must rebuild identical rows, not add a second set.
  Correr(Llamada(), QStringLiteral("beto"));
  EXPECT_EQ(Filas(QStringLiteral("beto")), esperadas);
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

// The period's lines sorted once and kept by account give every run the rows the
// account-by-account read gives, where the engine takes codes alike for one account
// (a trailing blank, letter case), an account is blank, lines tie on every column
// of the order, sides are written in lower case and a condition chooses the accounts.
TEST_F(MayorFilasTest, LasLineasOrdenadasDeUnaVezDanLasFilasDeLaLecturaPorCuenta) {
  // Stores twelve lines per code, three in February for the opening balance and nine in March. Day
  // 20 goes in before day 10, so entry order is not date order, and day 10 comes twice, so lines
  // tie on date. Rates 3, 4 and 32, a missing rate and no rate are mixed within each account.
  Cotizaciones(Cn());
  for (const char* cuenta : {"1101", "1101 ", "a1", "A1", "2"})
    for (const int dia : {20, 10, 10}) {
      Agregar({D(dia, 2), cuenta, "3", 'D', {{"ID_Cotiz", 2}}});
      Agregar({D(dia, 3), cuenta, "1.5", 'd', {{"ID_Cotiz", dia == 10 ? 3 : 1}}});
      Agregar({D(dia, 3), cuenta, "7", 'h', {{"Vencimiento", QDate(2025, 4, dia)}}});
      Agregar({D(dia, 3), cuenta, "0.3", 'H', {{"ID_Cotiz", 9}, {"Detalle", "Pago d'Ana"}}});
    }
  Agregar({D(12, 3), "", "4", 'D', {}});
  Llamada moneda2;
  moneda2.moneda = QStringLiteral("2");
  Llamada porVto;
  porVto.porVto = true;
  Llamada copiadores;
  copiadores.todosLosCopiadores = Variant(true);
  // Copied from the currency 2 request, so this case tests the condition and the conversion
  // together.
  Llamada condicion = moneda2;
  condicion.lIn = QStringLiteral("IN ('1101', 'A1')");
  Llamada rango;
  rango.cuentaDesde = Variant("1101");
  rango.cuentaHasta = Variant("a1");
  const struct {
    const char* nombre;
    Llamada llamada;
  } casos[] = {{"moneda del libro", Llamada()}, {"moneda 2", moneda2},   {"por vencimiento", porVto},
               {"copiadores", copiadores},      {"condición", condicion}, {"rango", rango}};
  std::vector<std::string> ordenadas;
  // Equal rows alone would not prove that the sorted path ran. This collects the statements that
  // fill the work table from LINEAS_MAYOR, which must be absent from the first run of a case and
  // present in the second.
  Cn().SetStatementObserver([&](const QString& sql) {
    if (sql.contains(QStringLiteral("LINEAS_MAYOR")) && sql.startsWith(QStringLiteral("INSERT INTO AUX_MAYORES")))
      ordenadas.push_back(sql.toStdString());
  });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    MayoresAuxiliares::MayorLineasParaOrdenar() = std::numeric_limits<qint64>::max();
    Correr(c.llamada);
    const QList<Fila> porCuenta = Filas();
    // Guards against two runs that agree because both wrote next to nothing.
    ASSERT_GT(porCuenta.size(), 6);
    EXPECT_TRUE(ordenadas.empty());
    MayoresAuxiliares::MayorLineasParaOrdenar() = 1;
    mensajes.shown.clear();
    Correr(c.llamada);
    EXPECT_FALSE(ordenadas.empty());
    // Emptied before the next case, whose first run expects to find none.
    ordenadas.clear();
    EXPECT_EQ(Filas(), porCuenta);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  }
  // The sort refused (a full temporary disk, say): the accounts read the journal as
  // before, and the user hears nothing of it.
  MayoresAuxiliares::MayorLineasParaOrdenar() = std::numeric_limits<qint64>::max();
  Correr(moneda2);
  const QList<Fila> porCuenta = Filas();
  // Takes the place of the collecting observer. Throwing as the sort table is about to be filled
  // makes the engine appear to refuse that statement, while the rest of the run goes through.
  Cn().SetStatementObserver([](const QString& sql) {
    if (sql.startsWith(QStringLiteral("INSERT INTO LINEAS_MAYOR")))
      throw ado::EngineFailure{{ado::Error{ado::err::ErrorsInCommand, QStringLiteral("sin lugar"), QString(),
                                           QStringLiteral("HY000"), 13}}};
  });
  MayoresAuxiliares::MayorLineasParaOrdenar() = 1;
  mensajes.shown.clear();
  Correr(moneda2);
  Cn().SetStatementObserver(nullptr);
  EXPECT_EQ(Filas(), porCuenta);
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  // The failed sort must not leave a transaction open for the work that follows on this
  // connection.
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}
