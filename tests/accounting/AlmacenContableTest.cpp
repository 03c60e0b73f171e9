// The shared reads of the accounting tables, on the demo company: each one finds the
// row asked for, nothing else, and fails the way its caller chose.
#include "ContableFixture.h"

#include "accounting/AlmacenContable.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"

#include <functional>
#include <optional>

namespace {

using Almacen = ContableFixture;
using AlmacenContable::Fallo;

// The trimmed text of a column over every row the read gives.
QStringList Columna(ado::Recordset& rs, const char* columna) {
  QStringList valores;
  for (; !rs.Eof(); rs.MoveNext()) valores << Utilidades::NoNuloTexto(rs.Value(QString::fromLatin1(columna))).trimmed();
  return valores;
}

TEST_F(Almacen, CadaLecturaDaLasFilasPedidas) {
  fixtures::AgregarEjercicio(Cn(), 2023, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (7)");
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (41)");
  for (int id : {1, 2, 5}) Sql(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (41, %1)").arg(id));
  Sql("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (7, 9)");

  struct Caso {
    const char* nombre;
    std::function<void(ado::Recordset&, Fallo)> abrir;
    const char* columna;
    QStringList filas;
  } casos[] = {
      {"ejercicio", [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirEjercicio(rs, Variant(2023), f); },
       "PERIODO", {"2023"}},
      {"ejercicio como texto",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirEjercicio(rs, Variant("2025"), f); }, "PERIODO",
       {"2025"}},
      {"ejercicio inexistente",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirEjercicio(rs, Variant(1999), f); }, "PERIODO", {}},
      {"ejercicio por numero",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirEjercicioNumero(rs, 2025, f); }, "PERIODO",
       {"2025"}},
      {"ejercicios en orden", [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirEjercicios(rs, f); },
       "PERIODO", {"2023", "2025"}},
      {"comprobante alineado",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirComprobante(rs, QStringLiteral("FC "), f); },
       "CODIGO", {"FC"}},
      {"comprobante inexistente",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirComprobante(rs, QStringLiteral("QQ"), f); },
       "CODIGO", {}},
      {"ultimo bien", [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirUltimoBien(rs, f); }, "ELCODIGO",
       {"41"}},
      {"ultima novedad",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirUltimaNovedadBien(rs, Variant(41), f); }, "ELID",
       {"5"}},
      {"novedad de un bien sin ellas",
       [](ado::Recordset& rs, Fallo f) { AlmacenContable::AbrirUltimaNovedadBien(rs, Variant(3.0), f); }, "ELID",
       {""}},
  };
  for (const auto& c : casos) {
    for (Fallo f : {Fallo::Lanzar, Fallo::Caja}) {
      ado::Recordset rs;
      c.abrir(rs, f);
      ASSERT_TRUE(rs.IsOpen()) << c.nombre;
      EXPECT_EQ(Columna(rs, c.columna), c.filas) << c.nombre << (f == Fallo::Caja ? " (caja)" : "");
      // The recordset opened last time is closed before it opens again.
      c.abrir(rs, f);
      EXPECT_TRUE(rs.IsOpen()) << c.nombre;
    }
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The reads that give values: the row's columns as stored, nothing when no row matches.
TEST_F(Almacen, LasLecturasDeValoresDanLaFilaPedidaONada) {
  fixtures::AgregarEjercicio(Cn(), 2023, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
  for (Fallo f : {Fallo::Lanzar, Fallo::Caja}) {
    const auto cuenta = AlmacenContable::LeerCuenta(QStringLiteral(" 110101 "), f);
    ASSERT_TRUE(cuenta.has_value());
    EXPECT_EQ(Utilidades::NoNuloTexto(cuenta->descripcion).trimmed(), QStringLiteral("CAJA"));
    EXPECT_FALSE(cuenta->titulo.IsNull());
    EXPECT_FALSE(AlmacenContable::LeerCuenta(QStringLiteral("1101' OR '1'='1"), f).has_value());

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

TEST_F(Almacen, LasCuentasSeLeenPorCodigoUOpcionalComoValores) {
  Sql(QStringLiteral("UPDATE MA_CUENTAS SET CodigoOpcional = 'CAJA' WHERE Codigo = '%1'").arg(DemoEmpresa::cuentas::CajaCentral));
  const struct {
    const char* tipeado;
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
    bool opcional = c.opcionalAntes;
    const std::optional<QString> hallada = AlmacenContable::BuscarCuentaOOpcional(QString::fromLatin1(c.tipeado), opcional);
    EXPECT_EQ(hallada ? std::optional<QString>(hallada->trimmed()) : std::nullopt, c.hallada) << c.tipeado;
    EXPECT_EQ(opcional, c.opcionalDespues) << c.tipeado;
  }

  EXPECT_EQ(Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(QStringLiteral(" 110101 "))).trimmed(),
            QStringLiteral("CAJA"));
  EXPECT_TRUE(Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(QStringLiteral("1101' OR '1'='1"))).isEmpty());

  // Only accounts that take entries: the eleven-digit codes of the demo chart.
  const QList<AlmacenContable::CuentaNombrada> imputables = AlmacenContable::LeerCuentasImputables();
  ASSERT_FALSE(imputables.isEmpty());
  bool caja = false;
  for (const auto& c : imputables) {
    EXPECT_EQ(c.codigo.size(), 11) << c.codigo.toStdString();
    caja = caja || (c.codigo == QLatin1String(DemoEmpresa::cuentas::CajaCentral) && c.descripcion == QStringLiteral("Caja Central"));
  }
  EXPECT_TRUE(caja);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Almacen, UnaLecturaFallidaLlegaComoPideElLlamador) {
  Sql("ALTER TABLE MA_BIENES RENAME TO MA_BIENES_APARTE");
  ado::Recordset rs;
  EXPECT_THROW(AlmacenContable::AbrirUltimoBien(rs), VbError);
  EXPECT_TRUE(mensajes.shown.isEmpty());

  AlmacenContable::AbrirUltimoBien(rs, Fallo::Caja);
  EXPECT_FALSE(rs.IsOpen());
  // The data object's own box, its routine in the title.
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_TRUE(mensajes.shown[0].title.contains(QStringLiteral(" - AbrirRecordset "))) << mensajes.shown[0].title.toStdString();
}

}  // namespace
