// Test kind: database
// The definition store without any screen: a save and its reload give the same
// definition, a second save changes nothing, values too long are refused by name,
// and a write refused half way leaves nothing of it whatever the answer.
#include "RecalcularSaldosFixture.h"

#include "data/Transaccion.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"

#include "platform/util/Procedimiento.h"
#include "support/OtroPuesto.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

using fixtures::AgregarAsiento;

namespace {

const QString kCod = QStringLiteral("VT");
// As text both sort before "4101", although they are larger numbers, so after a reload they are
// accounts 0 and 1 of their subgroup; the tests index them by that.
const QString kLarga1 = QStringLiteral("1234567890123451");  // alike in their first 15 characters
const QString kLarga2 = QStringLiteral("1234567890123452");

// Balances that are zero except in period `n`, counted from 1: Un(2, "10") puts 10 at index 1. `n`
// must not be 0, which would index before the start.
SaldosVelmar Un(int n, const char* importe) {
  SaldosVelmar s{};
  s[n - 1] = Currency::FromText(QString::fromLatin1(importe));
  return s;
}

// A definition as the editor hands it over: numbers out of order, a sign, an empty
// subgroup, a group without subgroups, a principal account the chart lacks.
DefinicionVelmar Ejemplo() {
  DefinicionVelmar d;
  d.Codigo = kCod;
  d.Nombre = QStringLiteral("Flujo de prueba");
  // Always twelve entries: "01/2025", "02/2025" and "03/2025", then nine empty ones, which is why
  // the expected line ends in a run of commas.
  for (int n = 1; n <= 12; ++n) d.Periodos << (n <= 3 ? QStringLiteral("%1/2025").arg(n, 2, 10, QLatin1Char('0')) : QString());
  // The numbers in these names disagree with the positions on purpose. Position wins on saving:
  // "05 - Ingresos (+) " comes back as "01 - Ingresos (+)", without its trailing space, and "01 -
  // Vacio", second in its group, as "02 - Vacio".
  d.Grupos = {{QStringLiteral("05 - Ingresos (+) "),
               {{QStringLiteral("03 - Ventas"), {}, {{QStringLiteral("4101"), {}}, {kLarga1, {}}, {kLarga2, {}}}},
                {QStringLiteral("01 - Vacio"), {}, {}}}},
              {QStringLiteral("02 - Egresos (-)"), {{QStringLiteral("01 - Sueldos"), {}, {{QStringLiteral("5201"), {}}}}}},
              {QStringLiteral("09 - Sin subgrupos"), {}}};
  d.Principales = {QStringLiteral("1101"), QStringLiteral("9999")};
  return d;
}

// The definition as lines, balances included, to compare two of them.
QStringList Lineas(const std::optional<DefinicionVelmar>& d) {
  // A missing definition becomes a line of its own, so a comparison fails with readable text
  // instead of reading an empty optional.
  if (!d) return {QStringLiteral("(ninguna)")};
  const auto saldos = [](const SaldosVelmar& s) {
    QStringList t;
    for (const Currency& c : s) t << c.ToString();
    return t.join(QLatin1Char(','));
  };
  // Modificado is left out, so two definitions that differ only in it compare equal; the tests
  // that care about it check it separately.
  QStringList l{d->Codigo, d->Nombre, d->Periodos.join(QLatin1Char(','))};
  for (const GrupoVelmar& g : d->Grupos) {
    l << QStringLiteral("G ") + g.Nombre;
    for (const SubgrupoVelmar& s : g.Subgrupos) {
      l << QStringLiteral("S ") + s.Nombre + QLatin1Char(' ') + saldos(s.Saldos);
      for (const CuentaVelmar& c : s.Cuentas) l << QStringLiteral("C ") + c.Codigo + QLatin1Char(' ') + saldos(c.Saldos);
    }
  }
  l << QStringLiteral("P ") + d->Principales.join(QLatin1Char(','));
  return l;
}

// Gives the store tests a save call and two ways to look at the tables behind the store's back:
// counts for one code, and a full snapshot to compare before and after a write.
class Almacen : public RecalcularSaldosFixture {
 protected:
  bool Grabar(const DefinicionVelmar& d, bool esModificacion) {
    Procedimiento p(QStringLiteral("Actualizar_Datos"));
    return AlmacenVelmar::Grabar(d, esModificacion, p);
  }
  // The arguments go into the SQL as they are, so a caller must bracket a table name that contains
  // a hyphen, as in [MA_VELM-GRUPO].
  long Filas(const QString& tabla, const QString& columna, const QString& codigo) {
    return Contar(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2 = '%3'").arg(tabla, columna, codigo));
  }
  // Every row of the four tables and of the control table, as text.
  QStringList Todo() {
    // The fixed order makes two snapshots comparable, and SELECT * makes a changed ID or balance
    // show as well as a lost row. A table without rows adds nothing, so an empty result means all
    // five are empty.
    QStringList t;
    for (const char* sql : {"SELECT * FROM [MA_VELMAR] ORDER BY CODIGO", "SELECT * FROM [MA_VELM-GRUPO] ORDER BY CODIGO_VELM, NOMBRE",
                            "SELECT * FROM [MA_VELM-DETALLE] ORDER BY ID", "SELECT * FROM MA_VELM_CTAS_PRINCIPALES ORDER BY CODIGO_VELM, CUENTA",
                            "SELECT * FROM MA_VELM_CONTROL ORDER BY ID"}) {
      ado::Recordset rs;
      rs.Open(QString::fromLatin1(sql), &Cn());
      for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        for (int i = 0; i < rs.Fields().Count(); ++i) fila << rs.Fields()[i].Value().ToString();
        t << fila.join(QLatin1Char('|'));
      }
    }
    return t;
  }
};

// Goes through two saves: the first from a hand-made definition, to see how it is normalised, and
// the second from what was loaded, to see that saving it again neither adds rows nor clears
// balances written meanwhile.
TEST_F(Almacen, GrabaRecargaIgualYUnaSegundaGrabacionNoDuplicaNiPoneEnCero) {
  ASSERT_TRUE(Grabar(Ejemplo(), false));
  const auto cargada = AlmacenVelmar::Cargar(QStringLiteral("  vt "));
  ASSERT_TRUE(cargada);
  EXPECT_FALSE(cargada->Modificado);
  // Accounts come back in code order.
  EXPECT_EQ(Lineas(cargada),
            (QStringList{"VT", "Flujo de prueba", "01/2025,02/2025,03/2025,,,,,,,,,", "G 01 - Ingresos (+)",
                         "S 01 - Ventas 0,0,0,0,0,0,0,0,0,0,0,0", "C " + kLarga1 + " 0,0,0,0,0,0,0,0,0,0,0,0",
                         "C " + kLarga2 + " 0,0,0,0,0,0,0,0,0,0,0,0", "C 4101 0,0,0,0,0,0,0,0,0,0,0,0",
                         "S 02 - Vacio 0,0,0,0,0,0,0,0,0,0,0,0", "G 02 - Egresos (-)",
                         "S 01 - Sueldos 0,0,0,0,0,0,0,0,0,0,0,0", "C 5201 0,0,0,0,0,0,0,0,0,0,0,0",
                         "G 03 - Sin subgrupos", "P 1101,9999"}));

  // Balances as a rebuild leaves them; reload, save unchanged, reload.
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO2 = 10 WHERE CUENTA = ?"), {Variant(kLarga1)});
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO2 = 5 WHERE CUENTA = ?"), {Variant(kLarga2)});
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = -7.25 WHERE CUENTA = '5201'"));
  const auto conSaldos = AlmacenVelmar::Cargar(kCod);
  ASSERT_TRUE(conSaldos);
  // The balance put in column SALDOPERIODO2 must come back at index 1, and each of the two long
  // codes must get its own.
  EXPECT_EQ(conSaldos->Grupos[0].Subgrupos[0].Cuentas[0].Saldos, Un(2, "10"));
  EXPECT_EQ(conSaldos->Grupos[0].Subgrupos[0].Cuentas[1].Saldos, Un(2, "5"));
  EXPECT_EQ(conSaldos->Grupos[1].Subgrupos[0].Cuentas[0].Saldos, Un(1, "-7.25"));

  ASSERT_TRUE(Grabar(*conSaldos, true));
  const auto otraVez = AlmacenVelmar::Cargar(kCod);
  // The numbers were already put in order by the first save, so this time even the names must come
  // back unchanged.
  EXPECT_EQ(Lineas(otraVez), Lineas(conSaldos));
  EXPECT_TRUE(otraVez->Modificado);
  EXPECT_EQ(Filas(QStringLiteral("[MA_VELMAR]"), QStringLiteral("CODIGO"), kCod), 1);
  EXPECT_EQ(Filas(QStringLiteral("[MA_VELM-GRUPO]"), QStringLiteral("CODIGO_VELM"), kCod), 3);
  // Subgroups and accounts share this table: three subgroup rows (Ventas, Vacio, Sueldos) and four
  // account rows (4101, 5201 and the two long ones).
  EXPECT_EQ(Filas(QStringLiteral("[MA_VELM-DETALLE]"), QStringLiteral("CODIGO_VELM"), kCod), 3 + 4);
  EXPECT_EQ(Filas(QStringLiteral("MA_VELM_CTAS_PRINCIPALES"), QStringLiteral("CODIGO_VELM"), kCod), 2);
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// Another workstation holding the write lock: each write of the store says the
// database is busy, never shows an error box; Cancel changes nothing, and Retry,
// once the other workstation is done, writes.
TEST_F(Almacen, OtroPuestoConLaBaseTomadaDaLaCajaDeOcupada) {
  // Differs from the stored definition in its name, so that a save that goes through is bound to
  // change the snapshot.
  DefinicionVelmar cambiada = Ejemplo();
  cambiada.Nombre = QStringLiteral("Otro nombre");
  const struct {
    const char* nombre;
    std::function<bool()> escribir;
  } casos[] = {
      {"grabar", [&] { return Grabar(cambiada, true); }},
      {"borrar",
       [] {
         Procedimiento p(QStringLiteral("Actualizar_Datos"));
         return AlmacenVelmar::Borrar(kCod, p);
       }},
      {"copiar",
       [] {
         Procedimiento p(QStringLiteral("Copiar"));
         return AlmacenVelmar::Copiar(kCod, QStringLiteral("VC"), std::nullopt, p, {});
       }},
  };
  Cn().SetCommandTimeout(1);  // the wait on the other writer, kept short here
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Starts each case from the same definition. It must also succeed over what the previous case
    // left: the renamed one after "grabar", none at all after "borrar".
    ASSERT_TRUE(Grabar(Ejemplo(), false));
    const QStringList antes = Todo();
    // Created after the snapshot, and anew for each case, because the Retry half ends the one it
    // used.
    OtroPuesto otro(base->ConnectionString());
    mensajes.shown.clear();
    // The boxes shown are cleared and the queue replaced, so the count below covers this write
    // alone and Cancel is its only answer.
    mensajes.answers = QQueue<int>({vb::Cancel});
    EXPECT_FALSE(c.escribir());
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, BaseOcupada::Texto());
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Base de datos ocupada"));
    EXPECT_EQ(Todo(), antes);
    EXPECT_EQ(Cn().TransactionLevel(), 0);

    // The second half repeats the same write with a service that ends the other workstation's hold
    // through its hook, so the attempt after the box can succeed.
    OcupadaHastaQueTermine m;
    m.antes = [&] { otro.Terminar(); };
    SetMessageService(&m);
    EXPECT_TRUE(c.escribir());
    SetMessageService(&mensajes);
    EXPECT_EQ(m.CajasOcupada(), 1);
    // Together with the count above, this shows that the busy box was the only one: no error box
    // came before or after it.
    EXPECT_EQ(m.shown.size(), 1);
    EXPECT_NE(Todo(), antes);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
  }
}

// An account that moves to another subgroup, or a group renamed, keeps its balances.
TEST_F(Almacen, LasCuentasQueQuedanConservanSusSaldos) {
  ASSERT_TRUE(Grabar(Ejemplo(), false));
  Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO3 = 42 WHERE CUENTA = '4101'"));
  DefinicionVelmar d = *AlmacenVelmar::Cargar(kCod);
  d.Grupos[0].Nombre = QStringLiteral("01 - Cobros (+)");
  // Accounts come back in code order, so takeLast() is 4101. It moves from Ventas to Sueldos in
  // the same save that renames its old group, and the 42 must follow it by its code.
  d.Grupos[1].Subgrupos[0].Cuentas.append(d.Grupos[0].Subgrupos[0].Cuentas.takeLast());
  ASSERT_TRUE(Grabar(d, true));
  EXPECT_EQ(Saldo(kCod, QStringLiteral("4101"), 3), Currency::FromInt(42));
}

// Accounts alike in their first 15 characters each get their own balance.
TEST_F(Almacen, CuentasDe16CaracteresTienenCadaUnaSuSaldo) {
  ASSERT_TRUE(Grabar(Ejemplo(), false));
  // One February entry, so period 2: the debit of 15 balances credits of 10 and 5. The credits
  // differ so that swapped or merged accounts would show, a merged one as 15.
  AgregarAsiento(Cn(), QDate(2025, 2, 10),
                 {{"1101", 15, 'D'}, {kLarga1, Currency::FromInt(10), 'H'}, {kLarga2, Currency::FromInt(5), 'H'}});
  ASSERT_TRUE(KtVelmRp::ArmarSaldosVelm(kCod));
  EXPECT_EQ(Saldo(kCod, kLarga1, 2), Currency::FromInt(10));
  EXPECT_EQ(Saldo(kCod, kLarga2, 2), Currency::FromInt(5));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// One field made too long: `alargar` spoils a valid definition in that field alone, so the message
// can only be about it.
struct Largo {
  const char* caso;
  std::function<void(DefinicionVelmar&)> alargar;
  const char* mensaje;
};

// A class of its own, so the length cases run with parameters while the plain tests keep using
// Almacen.
class AlmacenLargo : public Almacen, public ::testing::WithParamInterface<Largo> {};

TEST_P(AlmacenLargo, SeRechazaAntesDeGrabarNombrandoElCampo) {
  DefinicionVelmar d = Ejemplo();
  GetParam().alargar(d);
  // The check is asked directly first, for its text; the save below must then refuse the same
  // definition by returning false.
  EXPECT_EQ(AlmacenVelmar::Excedido(d), QString::fromUtf8(GetParam().mensaje));
  EXPECT_FALSE(Grabar(d, false));
  EXPECT_TRUE(mensajes.shown.isEmpty());  // the database never saw it
  // No definition was saved before in this test, so anything found here would come from the
  // refused save.
  EXPECT_TRUE(Todo().isEmpty());
}

// Most cases pass their limit by a single character: "02 - " plus 56 letters is 61 against 60, and
// 21 digits stand against 20. Periods are named from 1, so Periodos[1] is reported as "periodo 2".
INSTANTIATE_TEST_SUITE_P(
    Casos, AlmacenLargo,
    ::testing::Values(
        Largo{"Codigo", [](DefinicionVelmar& d) { d.Codigo = QString(11, 'C'); },
              "El código no puede tener más de 10 caracteres."},
        Largo{"Nombre", [](DefinicionVelmar& d) { d.Nombre = QString(300, 'n'); },
              "El nombre no puede tener más de 50 caracteres."},
        Largo{"Periodo", [](DefinicionVelmar& d) { d.Periodos[1] = QStringLiteral("02/20255"); },
              "El periodo 2 no puede tener más de 7 caracteres."},
        Largo{"Grupo", [](DefinicionVelmar& d) { d.Grupos[1].Nombre = QStringLiteral("02 - ") + QString(56, 'g'); },
              "El grupo \"02 - gggggggggggggggggggggggggggggggggggggggggggggggggggggggg\" no puede tener más de 60 caracteres."},
        Largo{"Subgrupo", [](DefinicionVelmar& d) { d.Grupos[0].Subgrupos[1].Nombre = QStringLiteral("02 - ") + QString(56, 's'); },
              "El subgrupo \"02 - ssssssssssssssssssssssssssssssssssssssssssssssssssssssss\" no puede tener más de 60 caracteres."},
        Largo{"Cuenta", [](DefinicionVelmar& d) { d.Grupos[1].Subgrupos[0].Cuentas[0].Codigo = QString(21, '1'); },
              "La cuenta \"111111111111111111111\" no puede tener más de 20 caracteres."},
        Largo{"Principal", [](DefinicionVelmar& d) { d.Principales << QString(21, '2'); },
              "La cuenta principal \"222222222222222222222\" no puede tener más de 20 caracteres."}),
    [](const auto& info) { return std::string(info.param.caso); });

// The save, the copy and the rebuild each meet a statement refused half way. Abort
// and Ignore leave nothing of it, the data before it intact; Retry, the refusal
// lifted, gives the whole of it. Either way one error box.
struct Fallo {
  // Names the case, and its first letter also picks the write to run and the results to expect: G
  // saves, C copies, R rebuilds. A new case needs a branch in both switches of the test.
  const char* caso;
  const char* disparador;  // refuses while T_FALLA.ACTIVA = 1
  int respuesta;
};

// Each run pairs one refused write with one answer, over a definition, entries and a hand-set
// balance already stored.
class AlmacenFallo : public Almacen, public ::testing::WithParamInterface<std::tuple<Fallo, int>> {
 protected:
  void SetUp() override {
    Almacen::SetUp();
    ASSERT_TRUE(Grabar(Ejemplo(), false));
    AgregarAsiento(Cn(), QDate(2025, 3, 10), {{"1101", 100, 'D'}, {"4101", 100, 'H'}});
    AgregarAsiento(Cn(), QDate(2025, 2, 10),
                   {{"1101", 15, 'D'}, {kLarga1, Currency::FromInt(10), 'H'}, {kLarga2, Currency::FromInt(5), 'H'}});
    // No entry stands behind this 3, which tells the writes apart: a save must keep it, a rebuild
    // must bring it back to zero.
    Cn().Execute(QStringLiteral("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 3 WHERE CUENTA = '5201'"));
    // Holds the switch the triggers read. The trigger itself is created in the test, after this
    // set-up, so none of the rows above can be refused.
    base->Db().exec(QStringLiteral("CREATE TABLE T_FALLA (ACTIVA INT)"));
    base->Db().exec(QStringLiteral("INSERT INTO T_FALLA VALUES (1)"));
  }
};

TEST_P(AlmacenFallo, NadaQuedaSalvoConReintentar) {
  const auto& [fallo, respuesta] = GetParam();
  ASSERT_TRUE(base->Db().exec(QString::fromLatin1(fallo.disparador)).lastError().text().isEmpty());
  // Taken with the trigger in place but before the write, so it is exactly what Abort and Ignore
  // must give back.
  const QStringList antes = Todo();
  // The user answers the error box; a Retry comes after the cause was mended.
  struct Respondedor : ScriptedMessageService {
    std::function<void()> alPreguntar;
    int Mostrar(const CajaMensaje& caja) override {
      // Runs before the answer is handed out, so on Retry the switch is off by the time the
      // statement is tried again. The box saying that nothing was saved does not trigger it.
      if (caja.prompt != Transaccion::TextoNadaGrabado() && alPreguntar) alPreguntar();
      return ScriptedMessageService::Mostrar(caja);
    }
  } respondedor;
  respondedor.answers.enqueue(respuesta);
  if (respuesta == vb::Retry)
    // On the program's connection: its open transaction holds the file.
    respondedor.alPreguntar = [this] { Cn().Execute(QStringLiteral("UPDATE T_FALLA SET ACTIVA = 0")); };
  SetMessageService(&respondedor);

  DefinicionVelmar cambiada = Ejemplo();
  // A fourth group with an account not stored before, so a save that goes through, or one that
  // leaves part of itself, differs from the snapshot.
  cambiada.Grupos.append({QStringLiteral("04 - Nuevo"), {{QStringLiteral("01 - Otro"), {}, {{QStringLiteral("6101"), {}}}}}});
  bool hecho = false;
  Procedimiento p(QStringLiteral("Prueba"));
  switch (fallo.caso[0]) {
    case 'G': hecho = AlmacenVelmar::Grabar(cambiada, true, p); break;
    case 'C': hecho = AlmacenVelmar::Copiar(kCod, QStringLiteral("CP"), std::nullopt, p); break;
    default: hecho = KtVelmRp::ArmarSaldosVelm(kCod); break;
  }
  SetMessageService(&mensajes);

  int errores = 0, avisos = 0;
  // Sorts every box into one of two counts: the "nothing saved" text is a notice, and whatever
  // else was shown counts as an error.
  for (const auto& m : respondedor.shown) (m.text == Transaccion::TextoNadaGrabado() ? avisos : errores)++;
  EXPECT_EQ(errores, 1);
  // Whatever the answer, the write must have closed the transaction it opened.
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  if (respuesta != vb::Retry) {
    EXPECT_FALSE(hecho);
    EXPECT_EQ(Todo(), antes);
    // The rebuild tells the user itself; the screens do it after a failed save.
    EXPECT_EQ(avisos, fallo.caso[0] == 'R' ? 1 : 0);
    return;
  }
  EXPECT_TRUE(hecho);
  EXPECT_EQ(avisos, 0);
  switch (fallo.caso[0]) {
    // Index 3 is the group added after the three of Ejemplo(). value() gives an empty group when
    // there are fewer, so the comparison fails instead of reading out of range.
    case 'G': EXPECT_EQ(AlmacenVelmar::Cargar(kCod)->Grupos.value(3).Nombre, QStringLiteral("04 - Nuevo"));
              EXPECT_EQ(Saldo(kCod, QStringLiteral("6101"), 1), Currency());
              // The definition saved came from Ejemplo(), with zero balances, so this 3 can only
              // have been taken over from the row already stored.
              EXPECT_EQ(Saldo(kCod, QStringLiteral("5201"), 1), Currency::FromInt(3));
              break;
    // The copy has the seven rows of the original: three subgroups and four accounts.
    case 'C': EXPECT_EQ(Filas(QStringLiteral("[MA_VELM-DETALLE]"), QStringLiteral("CODIGO_VELM"), QStringLiteral("CP")), 7);
              EXPECT_EQ(Filas(QStringLiteral("MA_VELM_CTAS_PRINCIPALES"), QStringLiteral("CODIGO_VELM"), QStringLiteral("CP")), 2);
              break;
    // The rebuild takes 100 from the March entry, period 3, and clears the hand-set balance of
    // 5201, which has no entry.
    default: EXPECT_EQ(Saldo(kCod, QStringLiteral("4101"), 3), Currency::FromInt(100));
             EXPECT_EQ(Saldo(kCod, QStringLiteral("5201"), 1), Currency());
             break;
  }
}

// RAISE(ABORT) undoes only the refused statement and leaves the transaction open, so clearing the
// rows written before it is up to the code under test. The copy's trigger looks only at the code
// CP. The rebuild's lets zeros through and refuses the first non-zero period 3, which the March
// entry brings about.
const Fallo kFallos[] = {
    {"Grabar", "CREATE TRIGGER falla BEFORE INSERT ON [MA_VELM-DETALLE] WHEN NEW.CUENTA = '5201' AND "
               "(SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END", 0},
    {"Copiar", "CREATE TRIGGER falla BEFORE INSERT ON [MA_VELM-DETALLE] WHEN NEW.CODIGO_VELM = 'CP' AND "
               "NEW.CUENTA = '5201' AND (SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END", 0},
    {"Recalcular", "CREATE TRIGGER falla BEFORE UPDATE ON [MA_VELM-DETALLE] WHEN NEW.SALDOPERIODO3 <> 0 AND "
                   "(SELECT ACTIVA FROM T_FALLA) = 1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END", 0},
};

// Three writes by three answers give nine runs.
INSTANTIATE_TEST_SUITE_P(Casos, AlmacenFallo,
                         ::testing::Combine(::testing::ValuesIn(kFallos),
                                            ::testing::Values(int(vb::Abort), int(vb::Retry), int(vb::Ignore))),
                         [](const auto& info) {
                           // The name joins case and answer, as in "CopiarRetry"; test names may
                           // hold only letters, digits and underscores, and must not repeat.
                           const int r = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).caso) +
                                  (r == vb::Abort ? "Abort" : r == vb::Retry ? "Retry" : "Ignore");
                         });

}  // namespace
