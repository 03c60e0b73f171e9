// Test kind: database
// The cost-centre ledger over seeded random journals full of odd rows (codes,
// types and accounts with blanks or in small letters, lines of no
// entry, entries of no line, null and text sequences, repeated sequences, sides
// neither debit nor credit), each run's rows, every column as stored, against the
// digest the ledger has always written for them.
#include "CentrosCostoFixture.h"
#include "support/HuellaTabla.h"

#include <QSqlQuery>
#include <functional>
#include <random>

namespace {

// Picks an element with equal chance, so repeating one in a table gives it weight: three "2025"
// beside one "2024" make it three draws in four. The C++ standard fixes the numbers mt19937 gives
// but not how the distribution maps them to an index, so the expected digests also rest on the
// library's mapping.
template <typename T, std::size_t N>
const T& Uno(std::mt19937& g, const T (&opciones)[N]) {
  return opciones[std::uniform_int_distribution<std::size_t>(0, N - 1)(g)];
}

// A null pointer in the tables stands for a database null, while "" stays a text without
// characters, so the two reach the ledger as different values.
Variant Valor(const char* t) { return t ? Variant(QString::fromUtf8(t)) : Variant::Null(); }

}  // namespace

// Each Llenar method writes one kind of journal from a seed. FilasDe empties the tables, calls one
// of them, runs the ledger and returns the digest that the tests compare with a literal.
class CentrosCostoSemillasTest : public CentrosCostoFixture {
 protected:
  // A year's journal of `asientos` entries and its cost-centre lines, from `semilla`.
  void Llenar(unsigned semilla, int asientos) {
    // The generator is local, so the seed and the entry count decide every row. Adding, dropping
    // or moving a single draw below shifts all the later ones, and with them the expected digests.
    std::mt19937 g(semilla);
    // Both ends are included: n(0, 19) has twenty outcomes, so a test on one of them holds one
    // time in twenty.
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    static const char* const periodos[] = {"2025", "2025", "2025", "2024"};
    static const char* const tipos[] = {"VT", "VT", "VT", "vt", "VT  ", "CO"};
    static const char* const cuentas[] = {"1101", "1101", "1101 ", " 1101", "2", "2 ", "4101", "abc", "ABC", "10",
                                          nullptr};
    static const char* const textos[] = {"Venta", "Cobro ", "", nullptr, "Ñandú"};
    static const char* const comprobantes[] = {"FA", "fa ", "", nullptr, "Ñ"};
    static const char* const lados[] = {"D", "D", "H", "H", "d", "X", nullptr};
    // The same code appears with and without blanks, and "02" beside "2" shows whether codes are
    // compared as text or as numbers.
    static const char* const centros[] = {"1", "1", "2", " 1", "02", "3 ", "  3", nullptr};
    // What a cost-centre line needs to name its journal line: the entry's four key columns plus
    // account and sequence. They are kept as written, blanks and nulls included, so that the
    // second loop can copy them exactly.
    struct Diario {
      Variant periodo, tipo, mes, numero, cuenta, secuencia;
    };
    std::vector<Diario> lineas;
    for (int a = 0; a < asientos; ++a) {
      const Variant periodo = Valor(Uno(g, periodos)), tipo = Valor(Uno(g, tipos));
      // Numbers come from a range of about a third of the entries, so they repeat: 40 entries
      // share 1 to 14. The operating month is drawn apart from the month of the date and need not
      // agree with it.
      const Variant mes(n(1, 12)), numero(n(1, asientos / 3 + 1));
      // The year follows the entry's period, and days stop at 28 so that the date exists in any
      // month.
      const QString fecha = QStringLiteral("%1-%2-%3 00:00:00")
                                .arg(periodo.IsNull() ? 2025 : periodo.ToString().trimmed().toInt())
                                .arg(n(1, 12), 2, 10, QLatin1Char('0'))
                                .arg(n(1, 28), 2, 10, QLatin1Char('0'));
      // The line count is drawn once, in the loop's initializer. Put in the condition, it would be
      // drawn again on each turn.
      for (int s = 1, lineasAsiento = n(1, 5); s <= lineasAsiento; ++s) {
        const int q = n(0, 19);
        // One line in twenty has a text as its sequence and one in twenty has s + 1. The others
        // draw 1 to 3 whatever their position, so an entry often repeats a sequence. Only this
        // last branch uses up a draw.
        const Variant secuencia = q == 0 ? Variant(QStringLiteral("x")) : q == 1 ? Variant(s + 1) : Variant(n(1, 3));
        const Diario d{periodo, tipo, mes, numero, Valor(Uno(g, cuentas)), secuencia};
        // The values are drawn inside a braced list, which C++ evaluates from left to right, so
        // the order of the columns is also the order of the draws. Amounts run from 0 to 999.99,
        // and the letter comes from the table of sides.
        Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                    "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Detalle, TC, SUCURSAL, NUMERO, "
                                    "LETRA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {d.periodo, d.mes, d.numero, d.tipo, d.secuencia, d.cuenta, Variant(fecha), Valor(Uno(g, lados)),
                      Variant(n(0, 99999) / 100.0), Valor(Uno(g, textos)), Valor(Uno(g, comprobantes)),
                      Variant(QStringLiteral("%1").arg(n(1, 3), 4, 10, QLatin1Char('0'))),
                      Variant(QStringLiteral("%1").arg(n(1, 999), 8, 10, QLatin1Char('0'))), Valor(Uno(g, lados))});
        lineas.push_back(d);
      }
    }
    // Most cost-centre lines name a journal line's entry; some another account of it,
    // a type written otherwise, or no entry at all.
    for (std::size_t i = 0; i < lineas.size() * 3 / 2; ++i) {
      // Lines are picked with replacement, so one journal line may get several cost-centre lines
      // and another none. The size is never zero here: each entry writes at least one line, and
      // with no entries the loop does not turn.
      const Diario& d = lineas[std::uniform_int_distribution<std::size_t>(0, lineas.size() - 1)(g)];
      // A single draw decides the change, so at most one of these columns departs from the journal
      // line: 0 to 2 redraw the account, 3 to 7 touch one other column each, and 8 to 29 leave all
      // five as they are.
      const int q = n(0, 29);
      const Variant cuenta = q < 3 ? Valor(Uno(g, cuentas)) : d.cuenta;
      const Variant tipo = q == 3 ? Variant(QStringLiteral(" vt ")) : q == 4 ? Variant::Null() : d.tipo;
      const Variant mes = q == 5 ? Variant::Null() : d.mes;
      // 9999 is a number no entry has: the largest journal here, 400 entries, stops at 134.
      const Variant numero = q == 6 ? Variant(9999) : d.numero;
      const Variant periodo = q == 7 ? Valor(Uno(g, periodos)) : d.periodo;
      // The date is not the journal line's. One in six falls in 2024 whatever the period, and one
      // in ten lacks the time part, so the date filter meets both written forms.
      const QString fecha = QStringLiteral("%1-%2-%3%4")
                                .arg(n(0, 5) == 0 ? 2024 : 2025)
                                .arg(n(1, 12), 2, 10, QLatin1Char('0'))
                                .arg(n(1, 28), 2, 10, QLatin1Char('0'))
                                .arg(n(0, 9) == 0 ? QString() : QStringLiteral(" 00:00:00"));
      // Sequence, side and amount are drawn afresh too. Sequences reach 4 and amounts go down to
      // -9.99, so some lines match no sequence of their entry and some carry a negative amount.
      Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], "
                                  "Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                   {Valor(Uno(g, centros)), periodo, cuenta, Variant(fecha), numero, Variant(n(1, 4)), tipo, mes,
                    Valor(Uno(g, lados)), Variant(n(-999, 99999) / 100.0)});
    }
  }

  // A journal of `asientos` entries whose cost-centre lines tie on everything the
  // ledger orders them by (a few days, numbers and sequences), with codes and
  // accounts written with blanks; with `numeroGrande`, one entry's number is past a
  // double's exact whole numbers.
  void LlenarEmpates(unsigned semilla, int asientos, bool numeroGrande) {
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    static const char* const periodos[] = {"2025", "2025", "2025", "2024"};
    static const char* const cuentas[] = {"1101", "1101 ", "abc", "ABC", "2"};
    static const char* const centros[] = {"1", "1 ", " 1", "2", "02"};
    static const char* const lados[] = {"D", "H", "d", nullptr};
    for (int a = 0; a < asientos; ++a) {
      const Variant periodo = Valor(Uno(g, periodos));
      // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992. The middle entry
      // takes it without drawing, so from there on the journal differs from the one the same seed
      // gives without the flag.
      const Variant numero = numeroGrande && a == asientos / 2 ? Variant(9007199254740993LL) : Variant(n(1, 4));
      const Variant mes(n(3, 4));
      // Only four dates are possible, 1 and 2 March and April. With four numbers and two
      // sequences, ties are certain in a journal of this size.
      const QString fecha = QStringLiteral("2025-0%1-0%2 00:00:00").arg(n(3, 4)).arg(n(1, 2));
      for (int s = 1, lineasAsiento = n(1, 4); s <= lineasAsiento; ++s) {
        const Variant cuenta = Valor(Uno(g, cuentas)), secuencia(n(1, 2));
        // Side and amount are the same in every journal line, so the detail and the voucher type
        // are what show in the ledger's rows which of the tied lines was taken.
        Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                    "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Detalle, TC) "
                                    "VALUES (?,?,?,'VT',?,?,?,'D',1,?,?)"),
                     {periodo, mes, numero, secuencia, cuenta, Variant(fecha),
                      Variant(QStringLiteral("D%1").arg(n(1, 9))), Variant(QStringLiteral("T%1").arg(n(1, 9)))});
        // One to three cost-centre lines copy the journal line's key and date. Only code, side and
        // amount vary, and in one line of five the period is redrawn.
        for (int c = 0, copias = n(1, 3); c < copias; ++c)
          Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, "
                                      "[NUMERO ASIENTO], Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) "
                                      "VALUES (?,?,?,?,?,?,'VT',?,?,?)"),
                       {Valor(Uno(g, centros)), n(0, 4) == 0 ? Valor(Uno(g, periodos)) : periodo, cuenta,
                        Variant(fecha), numero, secuencia, mes, Valor(Uno(g, lados)), Variant(n(-99, 999))});
      }
    }
  }

  // Lines whose ordering columns hold values of every kind a file may hold: numbers
  // past a double's exact whole numbers, fractions, texts and nulls in the number
  // columns (the entry's month and number take no text: a run stops at one),
  // dates in other forms or none, types and codes in other letters or as numbers,
  // years kept as numbers; journal entries for some of them. Nothing about them is chosen to
  // suit the order the ledger writes.
  void LlenarRaros(unsigned semilla, int lineas) {
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    // The three large values are neighbours: 2^53 + 1 and 2^53 as integers, and 2^53 as a double.
    // Compared as doubles all three are equal; compared as integers the first is greater.
    const Variant numeros[] = {Variant(1), Variant(2), Variant(2), Variant(3), Variant(2.5),
                               Variant(9007199254740993LL), Variant(9007199254740992LL), Variant(9007199254740992.0),
                               Variant::Null(), Variant(-1)};
    const Variant secuencias[] = {Variant(1), Variant(1), Variant(2), Variant(1.5), Variant(QStringLiteral("b")),
                                  Variant(QStringLiteral("A")), Variant::Null()};
    const Variant meses[] = {Variant(3), Variant(3), Variant(4), Variant(3.25), Variant::Null()};
    // 5 March is written in three ways, which differ as texts. The last second of December and the
    // last day of February lie on either side of the range the first of the calls asks for.
    const Variant fechas[] = {Variant(QStringLiteral("2025-03-05 00:00:00")), Variant(QStringLiteral("2025-03-05")),
                              Variant(QStringLiteral("20250305")), Variant(QStringLiteral("2025-04-01 10:30:00")),
                              Variant(QStringLiteral("2025-03-01 00:00:00")), Variant(QStringLiteral("2025-12-31 23:59:59")),
                              Variant(QStringLiteral("2025-02-28 00:00:00")), Variant(QStringLiteral("fecha")),
                              Variant::Null()};
    const Variant tipos[] = {Variant(QStringLiteral("VT")), Variant(QStringLiteral("VT")), Variant(QStringLiteral("vt")),
                             Variant(QStringLiteral(" VT")), Variant(QStringLiteral("CO")), Variant(7), Variant::Null()};
    const Variant centros[] = {Variant(QStringLiteral("1")), Variant(QStringLiteral("1 ")), Variant(QStringLiteral(" 1")),
                               Variant(QStringLiteral("a")), Variant(QStringLiteral("A")), Variant(QStringLiteral("2")),
                               Variant(1)};
    const Variant cuentas[] = {Variant(QStringLiteral("1101")), Variant(QStringLiteral("1101 ")),
                               Variant(QStringLiteral("abc")), Variant(QStringLiteral("ABC")),
                               Variant(QStringLiteral("Ñandú")), Variant(QStringLiteral("nandu")), Variant(1101),
                               Variant(QString())};
    const Variant periodos[] = {Variant(QStringLiteral("2025")), Variant(QStringLiteral("2025")),
                                Variant(QStringLiteral("2024")), Variant(2025)};
    const Variant importes[] = {Variant(10), Variant(2.5), Variant(-3.75), Variant(QStringLiteral("12.5")),
                                Variant(0), Variant::Null()};
    const Variant lados[] = {Variant(QStringLiteral("D")), Variant(QStringLiteral("H")), Variant(QStringLiteral("d")),
                             Variant(QStringLiteral("X")), Variant::Null()};
    for (int i = 0; i < lineas; ++i) {
      // These values are drawn into names because the journal line below reuses them. The code,
      // side and amount belong to the cost-centre line alone and are drawn in place.
      const Variant numero = Uno(g, numeros), mes = Uno(g, meses), tipo = Uno(g, tipos), cuenta = Uno(g, cuentas);
      const Variant secuencia = Uno(g, secuencias), periodo = Uno(g, periodos), fecha = Uno(g, fechas);
      Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], "
                                  "Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                   {Uno(g, centros), periodo, cuenta, fecha, numero, secuencia, tipo, mes, Uno(g, lados),
                    Uno(g, importes)});
      // Half the lines have a journal line of their entry, on their account or another.
      if (n(0, 1) == 0 || numero.IsNull() || mes.IsNull() || tipo.IsNull()) continue;
      // Period and date are fixed whatever the cost-centre line holds, and the sequence is drawn
      // apart, so the two lines may agree on the entry and differ in the rest. One in four also
      // redraws the account.
      Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                  "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Detalle, TC) "
                                  "VALUES ('2025',?,?,?,?,?,'2025-03-05 00:00:00','D',1,?,?)"),
                   {mes, numero, tipo, Variant(n(1, 3)), n(0, 3) == 0 ? Uno(g, cuentas) : cuenta,
                    Variant(QStringLiteral("D%1").arg(n(1, 99))), Variant(QStringLiteral("T%1").arg(n(1, 9)))});
    }
  }

  // Every row written, every column but the identity, as stored.
  QString Huella() { return HuellaDeTabla(base->Db(), QStringLiteral("AUX_MAYORES")); }

  // The rows of a run over the journal `llenar` writes on empty tables.
  std::string FilasDe(const std::function<void()>& llenar, const centros::Llamada& llamada) {
    // Vaciar clears only the two source tables. The ledger's table is emptied separately, because
    // the digest covers all its rows and not just those of one user.
    Vaciar();
    Sql(QStringLiteral("DELETE FROM AUX_MAYORES"));
    llenar();
    // Correr copies the list from the call into the global before each run, so a run that empties
    // the global list leaves the call fit for another case.
    Correr(llamada);
    return Huella().toStdString();
  }
};

TEST_F(CentrosCostoSemillasTest, LasFilasDeSiempre) {
  struct Caso {
    unsigned semilla;
    int asientos;
    centros::Llamada llamada;
    const char* huella;
  };
  centros::Llamada varios;
  varios.desde = QStringLiteral("01/03/2025");
  varios.hasta = QStringLiteral("31/12/2025");
  // The code "1" is listed twice with others between, so its lines are taken a second time, and "
  // 3" has to find codes stored as "3 " and "  3".
  varios.lista = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(" 3"), QStringLiteral("02"),
                  QStringLiteral("1")};
  centros::Llamada cuentas = varios;
  // The blanks around the bounds are deliberate. In text order "2" lies between "1101" and "4101",
  // while "10" falls before them and "abc" after.
  cuentas.cuentaDesde = Variant(QStringLiteral(" 1101"));
  cuentas.cuentaHasta = Variant(QStringLiteral("4101 "));
  const Caso casos[] = {
      {1, 40, varios, "88 2cbb03999240ebfe"},
      {2, 150, varios, "388 c899767201d44c4f"},
      {3, 150, cuentas, "279 ecf99088c2c86cb0"},
      {4, 400, varios, "1061 7cb9eba6b1ec9ab5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    EXPECT_EQ(FilasDe([&] { Llenar(c.semilla, c.asientos); }, c.llamada), std::string(c.huella));
  }
  // The shown messages are not cleared between cases, so this one check covers all the runs above.
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(CentrosCostoSemillasTest, LasFilasDeSiempreEnLineasEmpatadas) {
  struct Caso {
    unsigned semilla;
    int asientos;
    bool numeroGrande;
    const char* huella;
  };
  centros::Llamada llamada;
  // The range holds all the dates LlenarEmpates can draw, so no line is lost to the date filter
  // and the ties reach the ordering whole.
  llamada.desde = QStringLiteral("01/03/2025");
  llamada.hasta = QStringLiteral("30/04/2025");
  llamada.lista = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("02"), QStringLiteral(" 1")};
  const Caso casos[] = {
      {11, 60, false, "389 beda64b333196947"},
      {12, 200, false, "1185 30ed3ec6e5eb02c4"},
      {13, 200, true, "1042 4eeab65ce8381f56"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    EXPECT_EQ(FilasDe([&] { LlenarEmpates(c.semilla, c.asientos, c.numeroGrande); }, llamada), std::string(c.huella));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(CentrosCostoSemillasTest, LasFilasDeSiempreConValoresDeTodaClase) {
  struct Caso {
    unsigned semilla;
    int lineas;
    centros::Llamada llamada;
    const char* huella;
  };
  centros::Llamada todos;
  todos.desde = QStringLiteral("01/03/2025");
  todos.hasta = QStringLiteral("31/12/2025");
  // No line carries the code "3", so one element of the list finds nothing. The code "a" is stored
  // in both cases.
  todos.lista = {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral(" 1"), QStringLiteral("3")};
  centros::Llamada marzo = todos;
  marzo.hasta = QStringLiteral("31/03/2025");
  // The capital "A" asks for the same codes as the "a" above, and the shorter range drops the
  // April and December lines.
  marzo.lista = {QStringLiteral("A"), QStringLiteral("1")};
  centros::Llamada cuentas = todos;
  cuentas.cuentaDesde = Variant(QStringLiteral("1101"));
  cuentas.cuentaHasta = Variant(QStringLiteral("ABC"));
  const Caso casos[] = {
      {21, 80, todos, "62 efbaf7ffba8ed2e8"},     {22, 300, todos, "202 8e41dfb79b981914"},
      {23, 300, marzo, "84 609afd7217f2adf4"},    {24, 300, cuentas, "140 882edc35cc537d19"},
      {25, 1200, todos, "764 d44da29e9c55c1e1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    EXPECT_EQ(FilasDe([&] { LlenarRaros(c.semilla, c.lineas); }, c.llamada), std::string(c.huella));
  }
  // An error in a run would show a message, so an empty list also proves that none of the odd
  // values stopped one.
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}
