// Test kind: database
// Fiscal years, operating dates, journal lookups, voucher numbering and fixed-asset
// identifiers, on the demo company.
#include "ContableFixture.h"

namespace {

using Ejercicios = ContableFixture;

TEST_F(Ejercicios, FechaOperativaDentroYFueraDeLaVentana) {
  struct Caso {
    const char* fecha;
    // Both ends of the window are inside it, and a date may come as day/month/year or in ISO
    // order.
    bool valida;
  } casos[] = {{"01/01/2025", true}, {"31/12/2025", true}, {"15/06/2025", true},
               {"31/12/2024", false}, {"01/01/2026", false}, {"2025-03-01", true}};
  for (const auto& c : casos) EXPECT_EQ(gContable().ValidaFechaOperativa(c.fecha), c.valida) << c.fecha;
  EXPECT_THROW(gContable().ValidaFechaOperativa("no es fecha"), VbError);
  // Without the upper bound even a date that passed before throws, so a missing setting is not
  // taken as an open window. This runs last because it spoils the window for the rows above.
  Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'");
  EXPECT_THROW(gContable().ValidaFechaOperativa("01/02/2025"), VbError);
}

TEST_F(Ejercicios, RangoDelEjercicio) {
  // The outputs start with a marker so that the asserts prove they were written.
  QString desde = "x", hasta = "x";
  gContable().EjercicioRango(desde, hasta);
  EXPECT_EQ(desde, "01/01/2025");
  EXPECT_EQ(hasta, "31/12/2025");

  // A closed year still has its bounds.
  fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 7, 1), QDate(2025, 6, 30), true);
  // This year runs from July to June, so its bounds must come from the stored row and not from the
  // calendar year. The year may be passed as a number or as text.
  gContable().EjercicioRango(desde, hasta, Variant(2024));
  EXPECT_EQ(desde, "01/07/2024");
  EXPECT_EQ(hasta, "30/06/2025");
  gContable().EjercicioRango(desde, hasta, Variant("2024"));
  EXPECT_EQ(hasta, "30/06/2025");
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // An unknown year empties both outputs, so the bounds of the previous call cannot be mistaken
  // for an answer, and the user gets one plain box.
  gContable().EjercicioRango(desde, hasta, Variant(1999));
  EXPECT_EQ(desde, "");
  EXPECT_EQ(hasta, "");
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe "
                                                      "hacerlo desde la configuración del sistema"));
  EXPECT_EQ(mensajes.shown[0].style, vb::OKOnly);

  // A year that is not a number never reaches the statement.
  mensajes.shown.clear();
  // The list of boxes grows through the whole case; it was emptied just above so that ErrorEn can
  // only match the box raised by this call.
  gContable().EjercicioRango(desde, hasta, Variant("2025 OR 1=1"));
  EXPECT_EQ(desde, "");
  EXPECT_TRUE(ErrorEn("EjercicioRango"));
}

TEST_F(Ejercicios, UltimoDiaDelMes) {
  struct Caso {
    const char* mes;
    const char* anio;
    // February follows the leap year (29 in 2024, 28 in 2023), a month may come without its
    // leading zero, and month 13 yields 0 instead of an error.
    int dia;
  } casos[] = {{"02", "2024", 29}, {"02", "2023", 28}, {"04", "2025", 30}, {"12", "2025", 31}, {"1", "2025", 31},
               {"13", "2025", 0}};
  for (const auto& c : casos) EXPECT_EQ(gContable().UltimoDiaMes(c.mes, c.anio), c.dia) << c.mes << "/" << c.anio;
}

TEST_F(Ejercicios, AjustesYLineasDelDiario) {
  QString fecha = "x", periodo = "x";
  Variant nro;
  // With no adjustment entry on file the call blanks both texts and sets the number to zero,
  // replacing the markers.
  gContable().UltimoAjuste(fecha, periodo, nro);
  EXPECT_EQ(fecha, "");
  EXPECT_EQ(periodo, "");
  EXPECT_EQ(nro.ToLong(), 0);

  fixtures::OpcionesAsiento o;
  o.numero = 9077;
  o.detalle = "ajuste";
  fixtures::AgregarAsiento(Cn(), QDate(2025, 12, 31), {{"11010101", 5, 'D'}, {"41010101", 5, 'H'}}, o);
  // The helper posts an ordinary entry; only this update turns it into an adjustment, with the
  // period that UltimoAjuste must hand back.
  Sql("UPDATE MV_ASIENTOS SET EsAjuste = 1, Ajuste_Hasta = '12/2025' WHERE \"NUMERO ASIENTO\" = 9077 AND MES_OPERATIVO = 12");
  gContable().UltimoAjuste(fecha, periodo, nro);
  EXPECT_EQ(fecha, "31/12/2025");
  EXPECT_EQ(periodo, "12/2025");
  EXPECT_EQ(nro.ToLong(), 9077);

  // The last argument names the column to return, and the account picks the line of the entry:
  // 11010101 was posted on the D side. Four blanks or an empty second argument both find the
  // entry, and the padded month is trimmed.
  EXPECT_EQ(gContable().DatosMvAsientos(Variant(9077), "    ", "2025", " 12 ", "11010101", "DEBE-HABER"), "D");
  EXPECT_EQ(gContable().DatosMvAsientos(Variant(9077), "", "2025", "12", "41010101", "Ajuste_Hasta"), "12/2025");
  EXPECT_EQ(gContable().DatosMvAsientos(Variant(9078), "", "2025", "12", "41010101", "Ajuste_Hasta"), "");
  EXPECT_EQ(gContable().DatosMvAsientos(Variant(9077), "", "2025", "12", "41010101", "CABCUENTA"), "");
  // A quote in a text argument is only compared, so it finds no row and raises no box. The entry
  // number further down must be numeric, and there the same kind of input is reported as an error.
  EXPECT_EQ(gContable().DatosMvAsientos(Variant(9077), "' OR '1'='1", "2025", "12", "41010101", "Ajuste_Hasta"), "");
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_EQ(gContable().DatosMvAsientos(Variant("9077 OR 1=1"), "", "2025", "12", "41010101", "Ajuste_Hasta"), "");
  EXPECT_TRUE(ErrorEn("DatosMvAsientos"));
}

TEST_F(Ejercicios, PeriodosDeResumenDeSubdiario) {
  // The subdiary code is stored padded on the left to four characters, while the calls below pass
  // "1" or " 1"; the methods have to bring both to the stored form.
  Sql("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, Fecha_Desde, Fecha_Hasta, Anulado) "
      "VALUES ('   1', '2025', 12, '2025-03-01', '2025-03-31', 0)");
  Sql("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, Fecha_Desde, Fecha_Hasta, Anulado) "
      "VALUES ('   1', '2025', 13, '2025-04-01', '2025-04-30', 1)");
  struct Caso {
    const char* fecha;
    const char* subdiario;
    // True means that no live summary period of that subdiary covers the date. The period from 1
    // to 31 March blocks both of its end days, 15 April is free because its period is cancelled,
    // and subdiary 2 has no periods at all.
    bool libre;
  } casos[] = {{"01/03/2025", "1", false}, {"31/03/2025", " 1", false}, {"15/03/2025", "1", false},
               {"28/02/2025", "1", true},  {"15/04/2025", "1", true},   {"15/03/2025", "2", true}};
  for (const auto& c : casos)
    EXPECT_EQ(gContable().ValidaFechaSubdiario(c.fecha, c.subdiario), c.libre) << c.fecha << " " << c.subdiario;

  // The part after the hyphen is matched with the row's ID: 12 is live, so the answer is false and
  // silent, while 13 is cancelled and also shows a box.
  EXPECT_FALSE(gContable().AsientoResumenAnulado("1", "03-12"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_TRUE(gContable().AsientoResumenAnulado(" 1 ", "04-13"));
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, "Este Asiento Resumen ya fue Contrasentado!!!");
  EXPECT_EQ(mensajes.shown[0].style, vb::Critical);
  // Without the hyphen there is no ID to take, so the answer is false as for a live entry; only
  // the error box tells the two apart.
  EXPECT_FALSE(gContable().AsientoResumenAnulado("1", "0413"));
  EXPECT_TRUE(ErrorEn("AsientoResumenAnulado"));
}

TEST_F(Ejercicios, NumeroDeAsientoSinSeparador) {
  KTDLL& c = gContable();
  // The number is split at the separator and each part loses its leading zeros before they are
  // joined: 0012 and 000045 become 12 and 45, giving 1245. Text without a separator comes back as
  // it was.
  EXPECT_EQ(c.EliminaCarNroAsiento("0012-000045").ToString(), "1245");
  EXPECT_EQ(c.EliminaCarNroAsiento("03-0045").ToString(), "345");
  EXPECT_EQ(c.EliminaCarNroAsiento("12/45", Variant(), Variant("/")).ToString(), "1245");
  EXPECT_EQ(c.EliminaCarNroAsiento("1245").ToString(), "1245");
  EXPECT_EQ(c.EliminaCarNroAsiento("").ToString(), "");
  // The second argument is a VB type code for the result: 3 asks for a Long and 8 for a String.
  // When it is left empty, the result is text.
  const Variant n = c.EliminaCarNroAsiento("0012-000045", Variant(3));
  EXPECT_EQ(n.Type(), VarType::Long);
  EXPECT_EQ(n.ToLong(), 1245);
  EXPECT_EQ(c.EliminaCarNroAsiento("03-0045", Variant(8)).Type(), VarType::String);
}

using Comprobantes = ContableFixture;

TEST_F(Comprobantes, LetraSegunCondicionDeIva) {
  struct Caso {
    const char* condiva;  // nullptr: key missing
    const char* cliente;
    // With CONDIVA at 1 the customer decides: 3 gets B, while 1, 2 and an empty value get A. With
    // 2 the letter is C for either customer tried, and a missing or blank setting gives Z.
    const char* letra;
  } casos[] = {{"1", "1", "A"}, {"1", "2", "A"}, {"1", "3", "B"}, {"1", "", "A"}, {nullptr, "1", "Z"},
               {"  ", "3", "Z"}, {"2", "1", "C"}, {"2", "3", "C"}};
  for (const auto& c : casos) {
    // Every row sets or removes the key itself, so none depends on the value left by the row
    // before it.
    if (c.condiva)
      fixtures::AgregarConfiguracion(Cn(), "CONDIVA", c.condiva);
    else
      Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVA'");
    EXPECT_EQ(gContable().DeterminaLetra(c.cliente), c.letra) << (c.condiva ? c.condiva : "(sin)") << " " << c.cliente;
  }
}

TEST_F(Comprobantes, SucursalYUltimoNumeroDeUnaLetra) {
  Sql("UPDATE TA_COMPROBANTES SET A_ULTIMO_NRO = 123, A_SUC_DEFAULT = 1 WHERE CODIGO = '  FC'");
  QString suc = "s", nro = "n", letra = "a";
  // The letter picks the columns to read and may be in lower case; it comes back as it was passed.
  // Branch 1 is padded to four digits and number 123 to eight.
  gContable().DatosComprobante(" FC", suc, nro, letra);
  EXPECT_EQ(suc, "0001");
  EXPECT_EQ(nro, "00000123");
  EXPECT_EQ(letra, "a");

  // For these letters the call leaves all three arguments alone, so a caller that reuses its
  // variables keeps the old values.
  for (const char* fuera : {"Z", "M"}) {
    suc = "s", nro = "n", letra = fuera;
    gContable().DatosComprobante("FC", suc, nro, letra);
    EXPECT_EQ(suc, "s");
    EXPECT_EQ(nro, "n");
    EXPECT_EQ(letra, fuera);
  }
  // The loop leaves M behind, a letter that skips the outputs, so A is set again. An unknown type
  // then empties all three arguments, the letter included.
  letra = "A";
  gContable().DatosComprobante("QQ", suc, nro, letra);
  EXPECT_EQ(suc, "");
  EXPECT_EQ(nro, "");
  EXPECT_EQ(letra, "");
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Comprobantes, UltimoNumeroAvanzaYSeGraba) {
  QString suc, nro, letra = "A";
  gContable().DatosComprobante("FC", suc, nro, letra);
  // The number is converted and incremented next, so a wrong start must stop the case here.
  ASSERT_EQ(nro, "00001200");
  // DatosComprobante returns the last number used, not the next one; adding one is the caller's
  // job, and GrabaUltimoCpte stores what it is given.
  const QString siguiente = QString::number(nro.toInt() + 1);
  // Two seconds of slack keep the later comparison from failing if the stored time has lost its
  // fraction of a second.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
  gContable().GrabaUltimoCpte("FC", " CONTABLE ", suc, siguiente, "A ");
  EXPECT_EQ(Leer("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  FC'").toInt(), 1201);
  // Only the counter of the given letter and type may move, so letter B of the same type and
  // letter X of another are checked too.
  EXPECT_EQ(Leer("SELECT B_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  FC'").toInt(), 3400);
  EXPECT_EQ(Leer("SELECT X_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  NC'").toInt(), 150);
  const Variant cambio = Variant::FromQVariant(Leer("SELECT fechahora_modificacion FROM TA_COMPROBANTES WHERE CODIGO = '  FC'"));
  EXPECT_GE(cambio.ToDate(), antes);
  letra = "A";
  gContable().DatosComprobante("FC", suc, nro, letra);
  EXPECT_EQ(nro, "00001201");
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // A type of another system has no row to write: reported, nothing written.
  gContable().GrabaUltimoCpte("FC", "VENTAS", suc, "9999", "A");
  EXPECT_TRUE(ErrorEn("GrabaUltimoCpte"));
  EXPECT_EQ(Leer("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '  FC'").toInt(), 1201);
}

TEST_F(Comprobantes, TiposNumeradosPorLaEmpresaYSubdiarios) {
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, LETRAS, B_NRO_HASTA) VALUES ('  T1', 'CONTABLE', 'AB', 500)");
  // T1 and T2 differ only in the upper number limit of letter B. That one limit is enough for T1
  // to count as numbered by the company, while T2 and the unknown type NO count as incoming.
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, LETRAS) VALUES ('  T2', 'CONTABLE', 'AB')");
  struct Caso {
    const char* tc;
    bool entrada;
  } casos[] = {{"T1", false}, {"T2", true}, {"NO", true}, {"FC", false}, {" FP ", true}, {"RC", false}};
  for (const auto& c : casos) EXPECT_EQ(gContable().ComprobanteEntrada(c.tc), c.entrada) << c.tc;

  // The type is stored with blanks around it and asked for in lower case, so the match has to
  // ignore both. ValidaTCRegistraciones takes no subdiary and looks for the type alone.
  Sql("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('   1', ' FC ')");
  EXPECT_TRUE(gContable().ValidaSubdiarioTC("1", "fc"));
  EXPECT_FALSE(gContable().ValidaSubdiarioTC("1", "NC"));
  EXPECT_FALSE(gContable().ValidaSubdiarioTC("2", "FC"));
  EXPECT_TRUE(gContable().ValidaTCRegistraciones(" FC"));
  EXPECT_FALSE(gContable().ValidaTCRegistraciones("NC"));
  EXPECT_FALSE(gContable().ValidaTCRegistraciones("FC' OR '1'='1"));
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Comprobantes, IdentificadoresDeBienesDeUso) {
  EXPECT_EQ(gContable().UltimoIDBienDeUso(), "1");
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (7)");
  Sql("INSERT INTO MA_BIENES (CODIGO) VALUES (41)");
  // The next identifier is the highest code plus one, not a count: 7 and 41 give 42. An empty
  // table gives 1.
  EXPECT_EQ(gContable().UltimoIDBienDeUso(), "42");
  EXPECT_EQ(gContable().UltimoIDNovedadBienDeUso("41"), "1");
  for (int id : {1, 2, 3}) Sql(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (41, %1)").arg(id));
  // Numbers run separately for each asset: 41 holds 1 to 3 and goes on with 4, while 7 holds only
  // 9 and goes on with 10.
  Sql("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID) VALUES (7, 9)");
  EXPECT_EQ(gContable().UltimoIDNovedadBienDeUso(" 41 "), "4");
  EXPECT_EQ(gContable().UltimoIDNovedadBienDeUso("7"), "10");
  EXPECT_TRUE(mensajes.shown.isEmpty());
  EXPECT_EQ(gContable().UltimoIDNovedadBienDeUso("41; DELETE FROM MA_BIENES"), "");
  // The routine name in the box is spelled with "Id", unlike the method, and ErrorEn compares
  // letter case.
  EXPECT_TRUE(ErrorEn("UltimoIdNovedadBienDeUso"));
  // Both assets are still there, so the text after the semicolon was not run.
  EXPECT_EQ(Leer("SELECT COUNT(*) FROM MA_BIENES").toInt(), 2);
}

}  // namespace
