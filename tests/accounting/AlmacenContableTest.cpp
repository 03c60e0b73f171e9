// Test kind: database
// The shared reads of the accounting tables, on the demo company: each one finds the
// row asked for, nothing else, and fails the way its caller chose.
#include "ContableFixture.h"

#include "accounting/AlmacenContable.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"

#include <QHash>
#include <functional>
#include <optional>

namespace {

using Almacen = ContableFixture;
using AlmacenContable::Fallo;

// The trimmed text of a value, empty for Null.
QString Texto(const Variant& v) { return Utilidades::NoNuloTexto(v).trimmed(); }

// A fiscal year read, as the periods it gave.
QStringList Periodos(const std::optional<AlmacenContable::FilaEjercicio>& e) {
  // A list of none or one, so a missing year compares equal to {} while a row with a blank period
  // would give {""} and fail.
  return e ? QStringList{Texto(e->periodo)} : QStringList{};
}

// Runs each read in both failure modes against known rows. Only 2023 is added here, so the 2025
// the cases expect has to come with the demo company.
TEST_F(Almacen, CadaLecturaDaLasFilasPedidas) {
  fixtures::AgregarEjercicio(Cn(), 2023, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (7)");
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (41)");
  // The ids leave a gap, so the last one (5) differs from the number of rows (3): a read that
  // counted instead of taking the highest would fail.
  for (int id : {1, 2, 5}) Sql(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (41, %1)").arg(id));
  // Asset 7 has a higher id than any of asset 41. The answer for 41 must still be 5; a 9 would
  // mean that the read ignored the asset's code.
  Sql("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (7, 9)");

  auto comprobante = [](const char* tc, Fallo f) {
    const auto fila = AlmacenContable::LeerComprobante(QString::fromLatin1(tc), f);
    return fila ? QStringList{Texto(fila->Valor(QStringLiteral("codigo")))} : QStringList{};
  };
  // Each case holds its read as a function of the failure mode, so that the loop below can run the
  // same read both ways against one expected list.
  struct Caso {
    const char* nombre;
    std::function<QStringList(Fallo)> leer;
    QStringList filas;
  } casos[] = {
      {"ejercicio", [](Fallo f) { return Periodos(AlmacenContable::LeerEjercicio(Variant(2023), f)); }, {"2023"}},
      {"ejercicio como texto", [](Fallo f) { return Periodos(AlmacenContable::LeerEjercicio(Variant("2025"), f)); },
       {"2025"}},
      {"ejercicio inexistente", [](Fallo f) { return Periodos(AlmacenContable::LeerEjercicio(Variant(1999), f)); },
       {}},
      {"ejercicio por numero", [](Fallo f) { return Periodos(AlmacenContable::LeerEjercicioNumero(2025, f)); },
       {"2025"}},
      {"ejercicios en orden",
       [](Fallo f) {
         // Kept in the order the read gives them and not sorted here, so the comparison also
         // checks the order.
         QStringList periodos;
         for (const auto& e : AlmacenContable::LeerEjercicios(f)) periodos << Texto(e.periodo);
         return periodos;
       },
       {"2023", "2025"}},
      {"comprobante alineado", [&](Fallo f) { return comprobante("FC ", f); }, {"FC"}},
      {"comprobante inexistente", [&](Fallo f) { return comprobante("QQ", f); }, {}},
      {"ultimo bien", [](Fallo f) { return QStringList{Texto(AlmacenContable::MayorCodigoBien(f))}; }, {"41"}},
      {"ultima novedad",
       [](Fallo f) { return QStringList{Texto(AlmacenContable::MayorNovedadBien(Variant(41), f))}; }, {"5"}},
      {"novedad de un bien sin ellas",
       [](Fallo f) { return QStringList{Texto(AlmacenContable::MayorNovedadBien(Variant(3.0), f))}; }, {""}},
  };
  // The mode may matter only when a read fails. With the tables in place, both must give the same
  // rows, and a row that does not exist is an empty result, not a failure.
  for (const auto& c : casos)
    for (Fallo f : {Fallo::Lanzar, Fallo::Caja})
      EXPECT_EQ(c.leer(f), c.filas) << c.nombre << (f == Fallo::Caja ? " (caja)" : "");
  // Covers the Caja passes too: finding no row must not put up a box.
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A voucher type's row keeps the columns it has; one it lacks fails as a recordset's.
TEST_F(Almacen, UnComprobanteDaSusColumnasYFallaEnLasQueNoTiene) {
  const auto fila = AlmacenContable::LeerComprobante(QStringLiteral("FC"));
  ASSERT_TRUE(fila.has_value());
  // The column is asked for with spaces around its name, and the test above asks for it in lower
  // case: the lookup has to accept both.
  EXPECT_EQ(Texto(fila->Valor(QStringLiteral(" CODIGO "))), QStringLiteral("FC"));
  // Only the column's presence counts here, so its value is not looked at. It is the counterpart
  // of the missing column asked for below.
  EXPECT_NO_THROW(fila->Valor(QStringLiteral("a_ultimo_nro")));
  // Compared trimmed, as some callers compare it, and as a plain existence check.
  const auto recortado = AlmacenContable::LeerComprobante(QStringLiteral(" FC "), Fallo::Lanzar, true);
  ASSERT_TRUE(recortado.has_value());
  EXPECT_EQ(Texto(recortado->Valor(QStringLiteral("CODIGO"))), QStringLiteral("FC"));
  // The quotes belong to the code being looked for. No voucher type is called that, so the read
  // finds nothing; taken as part of the condition, the OR would match every row.
  EXPECT_FALSE(AlmacenContable::LeerComprobante(QStringLiteral("FC' OR '1'='1"), Fallo::Lanzar, true).has_value());
  EXPECT_TRUE(AlmacenContable::ExisteComprobante(QStringLiteral("FC")));
  EXPECT_FALSE(AlmacenContable::ExisteComprobante(QStringLiteral("QQ")));
  try {
    fila->Valor(QStringLiteral("Q_ULTIMO_NRO"));
    // Reached only if the call above did not throw; without it, a missing column that was silently
    // accepted would pass the test.
    ADD_FAILURE() << "una columna que no tiene";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), ado::err::ItemNotFound);
  }
}

// The reads that give values: the row's columns as stored, nothing when no row matches.
TEST_F(Almacen, LasLecturasDeValoresDanLaFilaPedidaONada) {
  // The last argument marks the year as closed, which the check on cerrado below relies on.
  fixtures::AgregarEjercicio(Cn(), 2023, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
  for (Fallo f : {Fallo::Lanzar, Fallo::Caja}) {
    // The code comes with spaces on both sides and must still find account 110101.
    const auto cuenta = AlmacenContable::LeerCuenta(QStringLiteral(" 110101 "), f);
    // Has to be an ASSERT: it leaves the test when there is no row, before the lines below
    // dereference an empty optional.
    ASSERT_TRUE(cuenta.has_value());
    EXPECT_EQ(Utilidades::NoNuloTexto(cuenta->descripcion).trimmed(), QStringLiteral("CAJA"));
    EXPECT_FALSE(cuenta->marcaTitulo.IsNull());
    EXPECT_FALSE(AlmacenContable::LeerCuenta(QStringLiteral("1101' OR '1'='1"), f).has_value());

    // The year is given as text here and as a number in the 1999 read below; the key may be of
    // either type.
    const auto ejercicio = AlmacenContable::LeerEjercicio(Variant("2023"), f);
    ASSERT_TRUE(ejercicio.has_value());
    EXPECT_EQ(ejercicio->periodo.ToString().trimmed(), QStringLiteral("2023"));
    EXPECT_EQ(ejercicio->fechaHasta.ToDate().date(), QDate(2023, 12, 31));
    EXPECT_TRUE(Utilidades::NoNuloNum(ejercicio->cerrado).ToBool());
    EXPECT_FALSE(AlmacenContable::LeerEjercicio(Variant(1999), f).has_value());
    ASSERT_TRUE(AlmacenContable::LeerEjercicioNumero(2025, f).has_value());
    EXPECT_FALSE(AlmacenContable::LeerEjercicioNumero(2025, f)->fechaDesde.IsNull());
    QStringList periodos;
    for (const auto& e : AlmacenContable::LeerEjercicios(f)) periodos << e.periodo.ToString().trimmed();
    EXPECT_EQ(periodos, (QStringList{"2023", "2025"}));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The flag passed to the search goes in and comes out. A match by optional code sets it to true; a
// match by account code, or no match, leaves it as it was in these cases.
TEST_F(Almacen, LasCuentasSeLeenPorCodigoUOpcionalComoValores) {
  // Gives the central cash account an optional code, so that typing CAJA leads to it although its
  // own code is different.
  Sql(QStringLiteral("UPDATE MA_CUENTAS SET CodigoOpcional = 'CAJA' WHERE Codigo = '%1'").arg(DemoEmpresa::cuentas::CajaCentral));
  const struct {
    const char* tipeado;
    // The two CajaChica cases differ only in this starting value, true and then false, and both
    // expect it back unchanged. That shows the search does not reset the flag when the account
    // code itself matches.
    bool opcionalAntes;
    std::optional<QString> hallada;
    bool opcionalDespues;
  } casos[] = {
      {"CAJA", false, QString::fromLatin1(DemoEmpresa::cuentas::CajaCentral), true},
      {DemoEmpresa::cuentas::CajaChica, true, QString::fromLatin1(DemoEmpresa::cuentas::CajaChica), true},
      {DemoEmpresa::cuentas::CajaChica, false, QString::fromLatin1(DemoEmpresa::cuentas::CajaChica), false},
      {"NO'EXISTE", false, std::nullopt, false},
  };
  for (const auto& c : casos) {
    // A copy, because the search writes to it, and the case must keep its starting value.
    bool opcional = c.opcionalAntes;
    const std::optional<QString> hallada = AlmacenContable::BuscarCuentaOOpcional(QString::fromLatin1(c.tipeado), opcional);
    EXPECT_EQ(hallada ? std::optional<QString>(hallada->trimmed()) : std::nullopt, c.hallada) << c.tipeado;
    EXPECT_EQ(opcional, c.opcionalDespues) << c.tipeado;
  }

  EXPECT_EQ(Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(QStringLiteral(" 110101 "))).trimmed(),
            QStringLiteral("CAJA"));
  // An unknown account gives an empty description once Null is turned into text, with no error
  // raised.
  EXPECT_TRUE(Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(QStringLiteral("1101' OR '1'='1"))).isEmpty());

  // Only accounts that take entries: the eleven-digit codes of the demo chart.
  const QList<AlmacenContable::CuentaNombrada> imputables = AlmacenContable::LeerCuentasImputables();
  // An empty list would let the loop below pass without checking a single code.
  ASSERT_FALSE(imputables.isEmpty());
  bool caja = false;
  for (const auto& c : imputables) {
    // The size is taken without trimming, so a code padded with spaces fails as well.
    EXPECT_EQ(c.codigo.size(), 11) << c.codigo.toStdString();
    caja = caja || (c.codigo == QLatin1String(DemoEmpresa::cuentas::CajaCentral) && c.descripcion == QStringLiteral("Caja Central"));
  }
  EXPECT_TRUE(caja);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The chart's other reads: each finds the accounts asked for, values bound.
TEST_F(Almacen, ElPlanSeLeePorElAlmacen) {
  const QString caja = QString::fromLatin1(DemoEmpresa::cuentas::CajaCentral);
  const QString chica = QString::fromLatin1(DemoEmpresa::cuentas::CajaChica);
  // Retires the petty cash account and gives it an index. The reads below use it to tell those
  // that skip retired accounts from those that keep them.
  Sql(QStringLiteral("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1, INDICE = 'IPC' WHERE Codigo = '%1'").arg(chica));

  EXPECT_TRUE(AlmacenContable::ExisteCuenta(QStringLiteral(" 110101 ")));
  EXPECT_FALSE(AlmacenContable::ExisteCuenta(QStringLiteral("1101' OR '1'='1")));
  // The caller names the column to search, and the value is trimmed as a code is: " CAJA " finds
  // the description CAJA.
  EXPECT_TRUE(AlmacenContable::ExisteCuentaPor(QStringLiteral("DESCRIPCION"), QStringLiteral(" CAJA ")));
  EXPECT_FALSE(AlmacenContable::ExisteCuentaPor(QStringLiteral("CODIGO"), QStringLiteral("1' OR '1'='1")));

  const std::optional<Variant> debajo = AlmacenContable::DescripcionDeSubcuenta(QStringLiteral("11010101"));
  ASSERT_TRUE(debajo.has_value());
  // Several accounts may lie under 11010101, and which one answers is not fixed, so only the start
  // of the description is compared.
  EXPECT_TRUE(Texto(*debajo).startsWith(QStringLiteral("Caja "))) << Texto(*debajo).toStdString();
  // A full eleven-digit code has nothing below it, and the account itself does not count as its
  // own subaccount.
  EXPECT_FALSE(AlmacenContable::DescripcionDeSubcuenta(caja).has_value());

  EXPECT_EQ(Texto(AlmacenContable::DatoCuenta(chica, QStringLiteral("INDICE"))), QStringLiteral("IPC"));
  EXPECT_TRUE(Texto(AlmacenContable::DatoCuenta(QStringLiteral("NO"), QStringLiteral("INDICE"))).isEmpty());

  ado::Connection& cn = Cn();
  EXPECT_TRUE(AlmacenContable::LeerColumnaDeCuenta(cn, QStringLiteral("DADA_DE_BAJA"), chica).has_value());
  // The final true leaves out retired accounts: the same column of the same account was found one
  // line above without it. The next line shows that an active account still passes.
  EXPECT_FALSE(AlmacenContable::LeerColumnaDeCuenta(cn, QStringLiteral("DADA_DE_BAJA"), chica, true).has_value());
  EXPECT_TRUE(AlmacenContable::LeerColumnaDeCuenta(cn, QStringLiteral("BIENES"), caja, true).has_value());

  // Not titles, retired ones too, in code order.
  QStringList conDato;
  for (const auto& c : AlmacenContable::LeerCuentasConDato(QStringLiteral("DADA_DE_BAJA")))
    if (!AlmacenContable::EsCero(c.dato)) conDato << c.codigo;
  EXPECT_EQ(conDato, QStringList{chica});

  const QStringList todas = AlmacenContable::CodigosDeTodasLasCuentas(cn);
  EXPECT_TRUE(todas.contains(QStringLiteral("1")) && todas.contains(caja));
  const QHash<QString, QString> nombres = AlmacenContable::DescripcionesDeCuentas();
  EXPECT_EQ(nombres.value(caja), QStringLiteral("Caja Central"));
  // The hash keeps one entry per code, so equal sizes mean that no account was left out and no
  // code was repeated.
  EXPECT_EQ(nombres.size(), todas.size());

  EXPECT_TRUE(AlmacenContable::EsCero(Variant(0)));
  EXPECT_FALSE(AlmacenContable::EsCero(Variant(1)));
  // Null is not zero: a caller that wants to treat both alike has to test for Null itself.
  EXPECT_FALSE(AlmacenContable::EsCero(Variant::Null()));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The lists a screen fills (closed years, voucher types) are empty when their read is
// given up at the data object's box, as an empty table would leave them; a key is bound.
TEST_F(Almacen, LasListasDeUnaPantallaQuedanVaciasSiSeAbandonaSuLectura) {
  fixtures::AgregarEjercicio(Cn(), 2023, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
  QStringList cerrados;
  for (const auto& e : AlmacenContable::LeerEjerciciosCerrados()) cerrados << Texto(e.periodo);
  // The demo company's 2025 is not in the list because it is still open.
  EXPECT_EQ(cerrados, QStringList{"2023"});
  QStringList tipos;
  for (const auto& t : AlmacenContable::LeerComprobantes()) tipos << t.codigo;
  EXPECT_FALSE(tipos.isEmpty());
  // A sorted copy to compare with: the voucher types must already come in code order.
  QStringList enOrden = tipos;
  enOrden.sort();
  EXPECT_EQ(tipos, enOrden);
  // The doubled quote is SQL's way of writing one, so the stored key is O'X, the text that the
  // next read asks for.
  Sql("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('O''X', 'v')");
  EXPECT_EQ(Texto(AlmacenContable::LeerConfiguracion(QStringLiteral("O'X")).value_or(Variant())), QStringLiteral("v"));
  EXPECT_FALSE(AlmacenContable::LeerConfiguracion(QStringLiteral("X' OR '1'='1")).has_value());
  // Checked before the tables are taken away, so that the two boxes counted at the end can only
  // come from the two failed reads.
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // With its table renamed, the read fails on opening instead of finding no rows.
  Sql("ALTER TABLE MV_EJERCICIOS RENAME TO MV_EJERCICIOS_APARTE");
  Sql("ALTER TABLE TA_COMPROBANTES RENAME TO TA_COMPROBANTES_APARTE");
  EXPECT_TRUE(AlmacenContable::LeerEjerciciosCerrados().isEmpty());
  EXPECT_TRUE(AlmacenContable::LeerComprobantes().isEmpty());
  // One box for each failed list: the operator is told, and the screen still gets an empty list.
  EXPECT_EQ(mensajes.shown.size(), 2);
}

// The same failure in both modes: Lanzar throws at once and shows nothing, while Caja shows the
// box first. Unlike the lists above, this read gives a single value and has no empty result to
// fall back on, so it still throws after the box.
TEST_F(Almacen, UnaLecturaFallidaLlegaComoPideElLlamador) {
  Sql("ALTER TABLE MA_BIENES RENAME TO MA_BIENES_APARTE");
  // Called without a mode, the read behaves as Lanzar.
  EXPECT_THROW(AlmacenContable::MayorCodigoBien(), VbError);
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // Given up at the data object's own box, the read raises the closed recordset's error.
  try {
    AlmacenContable::MayorCodigoBien(Fallo::Caja);
    ADD_FAILURE() << "una lectura abandonada en su caja";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), ado::err::ObjectClosed);
  }
  // The data object's own box, its routine in the title.
  ASSERT_EQ(mensajes.shown.size(), 1);
  // The size was asserted just before, because indexing an empty list here would be invalid.
  EXPECT_TRUE(mensajes.shown[0].title.contains(QStringLiteral(" - AbrirRecordset "))) << mensajes.shown[0].title.toStdString();
}

}  // namespace
