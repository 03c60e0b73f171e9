// Test kind: database
// Fiscal years and dates: range of a year, operating dates, state of the current year,
// overlap of a year's new dates, the previous year's closing, movements outside a year.
#include "AsientoFixture.h"

#include <QDate>

namespace {

// Most cases need years around 2025, the one year the fixture leaves, so each test adds the
// earlier ones itself when it wants them.
class Ejercicios : public AsientoFixture {
 protected:
  // Years 2023 .. 2025 of the demo company plus two earlier ones.
  void Anios(bool cerrado2023, bool cerrado2024) {
    // Sets CERRADO alone; the CIERRE and CANCELACION columns are left to the tests that need them.
    gDB().gCnn.Execute("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\", CERRADO) VALUES "
                       "(2023, '2023-01-01 00:00:00', '2023-12-31 00:00:00', ?), "
                       "(2024, '2024-01-01 00:00:00', '2024-12-31 00:00:00', ?)",
                       {Variant(cerrado2023 ? 1 : 0), Variant(cerrado2024 ? 1 : 0)});
  }
};

TEST_F(Ejercicios, RangoDelEjercicio) {
  QString desde = "x", hasta = "y";
  asiento->EjercicioRango(desde, hasta);
  EXPECT_EQ(desde, "01/01/2025");
  EXPECT_EQ(hasta, "31/12/2025");
  // An empty Variant means the current year, and the call writes that year into it.
  Variant anio;
  asiento->EjercicioRango(desde, hasta, &anio);
  EXPECT_EQ(anio.ToLong(), 2025);  // the year used comes back
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // A year without a row clears both dates, which still held 2025's range from the call before,
  // and shows the box once.
  Variant otro("2019");
  asiento->EjercicioRango(desde, hasta, &otro);
  EXPECT_EQ(desde, "");
  EXPECT_EQ(hasta, "");
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            "No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la configuración del sistema");
  EXPECT_EQ(mensajes.shown[0].style, vb::OKOnly);
}

// Checks run from the simplest up: blank text, then a date that does not exist such as 31
// February, then the fiscal year's range with both ends included. The message is written only on
// error, so a good date leaves "sin cambio".
TEST_F(Ejercicios, FechaOperativa) {
  struct Caso {
    const char* campo;
    bool error;
    const char* mensaje;
  } casos[] = {
      {"", true, "Debe ingresar una fecha"},
      {"   ", true, "Debe ingresar una fecha"},
      {"31/02/2005", true, "La fecha ingresada no es correcta!!"},
      {"01/01/2025", false, "sin cambio"},
      {"31/12/2025", false, "sin cambio"},
      {"31/12/2024", true, "La fecha ingresada No es una Fecha Operativa posible!"},
      {"01/01/2026", true, "La fecha ingresada No es una Fecha Operativa posible!"},
  };
  for (const Caso& c : casos) {
    QString mensaje = "sin cambio";
    bool error = false;
    asiento->FechaValidada(c.campo, mensaje, error);
    EXPECT_EQ(error, c.error) << c.campo;
    EXPECT_EQ(mensaje, c.mensaje) << c.campo;
  }
}

// The previous year is looked at as well as the current one: with 2023 and 2024 both open, the
// message names 2024, the nearest. Once 2024 is closed, the answer depends on 2025's own CERRADO
// and CANCELACION, each with its message and a third for both. The first year of the table has
// none before it and passes, and so does 2040, which has no row.
TEST_F(Ejercicios, EstadoDelEjercicioActual) {
  struct Caso {
    const char* nombre;
    bool sinAnios;
    bool cerrado2024;
    int cerrado2025, cancelacion2025;
    const char* periodo;
    bool esperado;
    const char* mensaje;
  } casos[] = {
      {"sin ejercicios", true, false, 0, 0, "", false,
       "No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la configuración del sistema"},
      {"anterior abierto", false, false, 0, 0, "", false, "El Periodo anterior (2024) no tiene realizado el cierre"},
      {"anterior cerrado", false, true, 0, 0, "", true, "previo"},
      {"cerrado y cancelado", false, true, 1, 1, "", false,
       "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados"},
      {"cerrado", false, true, 1, 0, "", false, "El Periodo tiene realizado el Cierre de libros contables "},
      {"cancelado", false, true, 0, 1, "", false,
       "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados"},
      {"primero de la tabla", false, false, 0, 0, "2023", true, "previo"},
      {"año que no existe", false, false, 0, 0, "2040", true, "previo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case needs a fresh base, since the previous one has added or deleted years. SetUp also
    // creates a new asiento.
    TearDown();
    SetUp();
    if (c.sinAnios)
      Sql("DELETE FROM MV_EJERCICIOS");
    else
      Anios(false, c.cerrado2024);
    gDB().gCnn.Execute("UPDATE MV_EJERCICIOS SET CERRADO = ?, CANCELACION = ? WHERE PERIODO = 2025",
                       {Variant(c.cerrado2025), Variant(c.cancelacion2025)});
    QString mensaje = "previo";
    Variant cierre, cancelacion, noCreado;
    EXPECT_EQ(asiento->ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado, c.periodo), c.esperado);
    EXPECT_EQ(mensaje, c.mensaje);
    // noCreado is filled in only when there are no years at all; otherwise it stays empty.
    EXPECT_EQ(noCreado.IsEmpty(), !c.sinAnios);
    // The two flags are compared only for the current year; the cases that name a year check just
    // the result and the message.
    if (!c.sinAnios && QString(c.periodo).isEmpty()) {
      EXPECT_EQ(cierre.ToLong() != 0, c.cerrado2025 != 0);
      EXPECT_EQ(cancelacion.ToLong() != 0, c.cancelacion2025 != 0);
    }
  }
}

TEST_F(Ejercicios, UnAnioQueNoEsNumeroSeInformaYNoCambiaElActual) {
  // The text "dos mil" raises one error box, answered here with Ignore so that the call goes on.
  mensajes.answers.enqueue(vb::Ignore);
  Anios(true, true);
  QString mensaje;
  EXPECT_TRUE(asiento->ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, "dos mil"));
  EXPECT_EQ(asiento->PeriodoActualValor(), 2025);
  EXPECT_EQ(mensajes.shown.size(), 1);
}

TEST_F(Ejercicios, FinDelUltimoEjercicio) {
  Anios(true, true);
  EXPECT_EQ(asiento->FechaHastaUltimoPeriodo().date(), QDate(2025, 12, 31));
  Sql("DELETE FROM MV_EJERCICIOS");
  // With no years the result is day zero of OLE Automation dates, 30 December 1899, and not an
  // invalid date.
  EXPECT_EQ(asiento->FechaHastaUltimoPeriodo().date(), QDate(1899, 12, 30));
}

// The year passed in is left out of the comparison, so that it can be given new dates over its own
// old ones: June 2025 to May 2026 passes for 2025 but clashes with 2025 when no year, or 2024, is
// given. Sharing a single day is already a clash, as 31/12/2025 and 01/01/2023 show.
TEST_F(Ejercicios, SuperposicionConOtrosEjercicios) {
  Anios(true, true);
  struct Caso {
    const char* desde;
    const char* hasta;
    Variant periodo;
    bool esperado;
  } casos[] = {
      {"01/06/2025", "31/05/2026", Variant(2025), true},
      {"01/06/2025", "31/05/2026", Variant(), false},
      {"01/06/2025", "31/05/2026", Variant("2024"), false},
      {"01/01/2026", "31/12/2026", Variant(), true},
      {"31/12/2025", "31/12/2026", Variant(), false},   // ends included
      {"01/01/2022", "31/12/2022", Variant(), true},
      {"01/01/2022", "01/01/2023", Variant(), false},
      {"01/01/2022", "31/12/2026", Variant(), true},    // encloses years without an end inside
  };
  for (const Caso& c : casos)
    EXPECT_EQ(asiento->ValidaRangoFechaEjercicio(c.desde, c.hasta, c.periodo), c.esperado)
        << c.desde << " " << c.hasta << " " << c.periodo.ToString().toStdString();
}

TEST_F(Ejercicios, EjercicioAnteriorCerrado) {
  EXPECT_TRUE(asiento->EjercicioAnteriorCerrado());  // 2025 is the earliest
  Anios(false, false);
  // "-1" asks for the current year and is replaced by it, so the caller can tell which year was
  // used.
  QString anio = "-1";
  EXPECT_FALSE(asiento->EjercicioAnteriorCerrado(anio));
  EXPECT_EQ(anio, "2025");
  // Either column closes a year: CIERRE is enough for 2024 here, and CERRADO is enough for 2023
  // below.
  Sql("UPDATE MV_EJERCICIOS SET CIERRE = 1 WHERE PERIODO = 2024");
  EXPECT_TRUE(asiento->EjercicioAnteriorCerrado());
  anio = "2024";
  EXPECT_FALSE(asiento->EjercicioAnteriorCerrado(anio));  // 2023 is open
  Sql("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2023");
  EXPECT_TRUE(asiento->EjercicioAnteriorCerrado(anio));
  // No year comes before 2023, so there is nothing left to close and the answer is true.
  anio = "2023";
  EXPECT_TRUE(asiento->EjercicioAnteriorCerrado(anio));
}

TEST_F(Ejercicios, MovimientosFueraDelPeriodo) {
  // The one line of 10/03/2030 decides every case: it lies well inside the first range and before
  // the start of the last.
  Linea({.periodo = "2030", .fecha = "2030-03-10 00:00:00"});
  struct Caso {
    const char* desde;
    const char* hasta;
    bool esperado;
  } casos[] = {
      {"01/01/2030", "31/12/2030", false},
      {"10/03/2030", "31/12/2030", true},   // on the new start date
      {"01/01/2030", "10/03/2030", true},   // on the new end date
      {"11/03/2030", "31/12/2030", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(asiento->ExistenMovFueraPeriodo("2030", c.desde, c.hasta), c.esperado) << c.desde << " " << c.hasta;
  // These dates gave true for 2030; with 2031 the line belongs to another year and is not counted.
  EXPECT_FALSE(asiento->ExistenMovFueraPeriodo("2031", "11/03/2030", "31/12/2030"));
}

// 2004 is a leap year and 2005 is not. A month that does not exist gives 0 rather than an error.
TEST_F(Ejercicios, UltimoDiaDelMes) {
  struct Caso {
    const char* mes;
    const char* anio;
    int dia;
  } casos[] = {{"2", "2004", 29}, {"2", "2005", 28}, {"12", "2005", 31}, {"4", "2025", 30}, {"13", "2025", 0}};
  for (const Caso& c : casos) EXPECT_EQ(asiento->UltimoDiaMes(c.mes, c.anio), c.dia) << c.mes << "/" << c.anio;
}

TEST_F(Ejercicios, UltimoAjusteDelAnio) {
  // Non-empty starting values show that, with no adjustment in the journal, the call clears both
  // strings and sets the number to zero.
  QString fecha = "x", periodo = "y";
  Variant nro("z");
  asiento->UltimoAjuste(fecha, periodo, nro);
  EXPECT_EQ(fecha, "");
  EXPECT_EQ(periodo, "");
  EXPECT_EQ(nro.ToLong(), 0);
  Linea({.periodo = "2025", .mes = 12, .numero = 900, .fecha = "2025-12-31 00:00:00"});
  // Linea does not write the adjustment columns, so the line becomes an adjustment here. The date
  // then comes back as day/month/year, and Ajuste_Hasta as it was stored.
  Sql("UPDATE MV_ASIENTOS SET EsAjuste = 1, Ajuste_Hasta = '12/2025' WHERE \"NUMERO ASIENTO\" = 900");
  asiento->UltimoAjuste(fecha, periodo, nro);
  EXPECT_EQ(fecha, "31/12/2025");
  EXPECT_EQ(periodo, "12/2025");
  EXPECT_EQ(nro.ToLong(), 900);
}

}  // namespace
