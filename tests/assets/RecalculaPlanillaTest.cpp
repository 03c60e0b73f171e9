// Test kind: unit
#include "PlanillaFixture.h"

namespace {

using P = PlanillaCalculo;
using R = RegPlanilla;

// Turns a row's cells into one line of text, so a single comparison covers several columns and a
// failure shows them together.
class RecalculaPlanillaTest : public PlanillaFixture {
 protected:
  // The page's cells of the listed columns, as "c4=100.00 c6=...".
  QString Fila(int fila, std::initializer_list<int> columnas) const {
    // The parts follow the order of the list, not the order of the columns; the expected text has
    // to name them in that same order.
    QStringList partes;
    for (int c : columnas) partes << QStringLiteral("c%1=%2").arg(c).arg(C(fila, c));
    return partes.join(QLatin1Char(' '));
  }
};

TEST_F(RecalculaPlanillaTest, LaPrimeraFilaSaleDelBien) {
  Renglon r;
  r.coef = "1.25";
  r.recuperoOriginal = "10";
  Escribir({r});
  planilla.Cargar_Pagina("1");
  // Cost 100 by 1.25 is 125.00 and the recovery value 10 by 1.25 is 12.50. The year takes 10 % of
  // the difference, 112.50, which is 11.25; with nothing before it, that is also the accumulated
  // figure.
  EXPECT_EQ(Fila(0, {4, 5, 6, 7, 8, 9, 10, 11, 13}),
            "c4=100.00 c5=1.2500 c6=125.00 c7=12.50 c8=10.00 c9=11.25 c10=0.00 c11=11.25 c13=0.00");
  // The page is written back as shown.
  const RegPlanilla e = Leer(1);
  // The file was given "100"; the two decimals show that loading the page rewrote the record.
  EXPECT_EQ(e.Recortado(R::COSTO), "100.00");
  EXPECT_EQ(e.Recortado(R::CA_VC), "125.00");
  EXPECT_EQ(e.Recortado(R::Valor_Recupero), "12.50");
  EXPECT_EQ(e.Recortado(R::DEP_ACUMULADA), "11.25");
  EXPECT_EQ(e.Recortado(R::Codigo), "B0001");
}

TEST_F(RecalculaPlanillaTest, UnaFilaPosteriorSaleDeLaAnteriorGrabada) {
  Renglon g;
  g.grabado = "-1";
  g.caVc = "125";
  g.recupero = "12.5";
  g.depAcumulada = "11.25";
  Renglon r;
  r.periodos = "2";
  r.coef = "1.20";
  Escribir({g, r});
  planilla.Cargar_Pagina("1");
  // The cost comes from the saved row's 125, not from this row's own 100: by 1.20 it gives 150.00,
  // and the recovery value 12.5 gives 15.00. The year is 10 % of 135, 13.50. The earlier 11.25
  // restated is 13.50, 2.25 more than before, and both 13.50 add up to 27.00.
  EXPECT_EQ(Fila(1, {4, 6, 7, 9, 10, 13, 11}), "c4=125.00 c6=150.00 c7=15.00 c9=13.50 c10=13.50 c13=2.25 c11=27.00");
}

TEST_F(RecalculaPlanillaTest, LaMitadExactaVaAlDigitoPar) {
  struct Caso {
    const char* costo;
    const char* coef;
    const char* porcentaje;
    const char* caVc;
    const char* depEjercicio;
  };
  // Each product falls on an exact half: 0.125 goes down to 0.12, 0.375 up to 0.38, 0.625 down to
  // 0.62 and 0.425 down to 0.42. Rounding halves up would give 0.13, 0.63 and 0.43 instead, so the
  // 0.38 alone would not tell the two rules apart.
  const Caso casos[] = {
      {"1.25", "1", "10", "1.25", "0.12"},
      {"1.25", "1", "30", "1.25", "0.38"},
      {"1.25", "1", "50", "1.25", "0.62"},
      {"0.25", "0.5", "0", "0.12", "0.00"},
      {"0.25", "1.7", "0", "0.42", "0.00"},
  };
  for (const Caso& c : casos) {
    Renglon r;
    r.costo = c.costo;
    r.coef = c.coef;
    r.porcentaje = c.porcentaje;
    Escribir({r});
    planilla.Cargar_Pagina("1");
    EXPECT_EQ(Fila(0, {6, 9}), QStringLiteral("c6=%1 c9=%2").arg(c.caVc, c.depEjercicio)) << c.porcentaje << " " << c.coef;
  }
}

TEST_F(RecalculaPlanillaTest, ElCostoAjustadoEditadoSeConservaTalComoSeEscribioAlRecargar) {
  Renglon r;
  r.recuperoOriginal = "10";
  Escribir({r});
  planilla.Cargar_Pagina("1");
  // The coefficient is derived from the typed cost, 123.45 / 100 = 1.2345, and then restates the
  // recovery value: 12.345 goes to the even 12.34. The year is 10 % of 111.11.
  ASSERT_TRUE(planilla.CambiarCostoAjustado(0, "123.45"));
  // The year's depreciation is worked out on the recovery value restated with the
  // new cost (12.34), not on the one shown before the edit.
  EXPECT_EQ(Fila(0, {4, 5, 6, 7, 9, 11}), "c4=100.00 c5=1.2345 c6=123.45 c7=12.34 c9=11.11 c11=11.11");
  EXPECT_EQ(Leer(1).Recortado(R::COEFICIENTE), "1.2345");
  EXPECT_EQ(Leer(1).Recortado(R::CA_VC), "123.45");

  // The reload keeps the typed cost: its coefficient gives it back.
  planilla.Cargar_Pagina("1");
  EXPECT_EQ(Fila(0, {5, 6, 9}), "c5=1.2345 c6=123.45 c9=11.11");
  EXPECT_EQ(Leer(1).Recortado(R::CA_VC), "123.45");

  // A cost whose coefficient needs more than four decimals is kept as typed too.
  ASSERT_TRUE(planilla.CambiarCostoAjustado(0, "123.456"));
  EXPECT_EQ(Fila(0, {5, 6}), "c5=1.2346 c6=123.46");
  // With a cost of 1000 the shown coefficient no longer gives the typed amount back: 1.2346 by
  // 1000 is 1234.60, four cents too many. The reload must therefore keep 1234.56 and not multiply
  // again by the four decimals shown.
  Renglon mil;
  mil.costo = "1000";
  Escribir({mil});
  planilla.Cargar_Pagina("1");
  ASSERT_TRUE(planilla.CambiarCostoAjustado(0, "1234.56"));
  planilla.Cargar_Pagina("1");
  EXPECT_EQ(Fila(0, {5, 6}), "c5=1.2346 c6=1234.56");
}

// What the sheet shows right after an edit of the adjusted cost is what a reload of
// the page shows and what the file holds, to the cent, on the first row and on a
// row that follows a saved one.
TEST_F(RecalculaPlanillaTest, LoQueMuestraLaEdicionEsLoQueMuestraLaRecargaYGuardaElArchivo) {
  struct Caso {
    const char* costo;
    const char* recupero;
    const char* porcentaje;
    const char* tipeado;
    bool trasGrabada;
    const char* esperado;  // columns 5, 6, 7, 9 and 11 after the edit
  };
  // In the third case 10 by 0.8765 is 8.765, which goes to the even 8.76, and 33.33 % of the
  // remaining 78.89 is 26.29. The last case depends on the rounded coefficient: the unrounded
  // 1.23456 would restate 222.23 as 274.36, a cent less.
  const Caso casos[] = {
      {"1000", "100", "10", "1234.56", false, "c5=1.2346 c6=1234.56 c7=123.46 c9=111.11 c11=111.11"},
      {"1000", "125", "10", "1234.56", false, "c5=1.2346 c6=1234.56 c7=154.32 c9=108.02 c11=108.02"},
      {"100", "10", "33.33", "87.65", false, "c5=0.8765 c6=87.65 c7=8.76 c9=26.29 c11=26.29"},
      // 111.11 of the year and 274.37 of the saved 222.23 restated by 1.2346.
      {"1000", "100", "10", "1234.56", true, "c5=1.2346 c6=1234.56 c7=123.46 c9=111.11 c11=385.48"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipeado) + (c.trasGrabada ? " tras una fila grabada" : ""));
    Renglon abierta;
    abierta.costo = c.costo;
    abierta.porcentaje = c.porcentaje;
    abierta.recuperoOriginal = c.recupero;
    std::vector<Renglon> filas;
    if (c.trasGrabada) {
      Renglon grabada;
      grabada.grabado = "-1";
      // The open row starts from the saved one, so the saved row carries the case's cost and
      // recovery value. The typed cost then gives the same coefficient as without it.
      grabada.caVc = c.costo;
      grabada.recupero = c.recupero;
      grabada.depAcumulada = "222.23";
      abierta.periodos = "2";
      filas.push_back(grabada);
    }
    filas.push_back(abierta);
    Escribir(filas);
    planilla.Cargar_Pagina("1");
    // The edited row is the last on the page. Rows count from 0 and records from 1, and as the
    // file holds a single sheet, row f is record f + 1.
    const int f = planilla.CantidadFilas() - 1;
    ASSERT_TRUE(planilla.CambiarCostoAjustado(f, c.tipeado));
    const QString editada = Fila(f, {5, 6, 7, 9, 11});
    EXPECT_EQ(editada, c.esperado);
    // Taken before the reload, which writes the page back: comparing the bytes afterwards shows
    // whether that rewrite altered anything.
    const RegPlanilla archivo = Leer(f + 1);
    planilla.Cargar_Pagina("1");
    EXPECT_EQ(Fila(f, {5, 6, 7, 9, 11}), editada);
    EXPECT_EQ(Leer(f + 1).Bytes(), archivo.Bytes());
    EXPECT_EQ(QStringLiteral("c9=%1 c11=%2").arg(archivo.Recortado(R::DEP_EJERCICIO), archivo.Recortado(R::DEP_ACUMULADA)),
              QStringLiteral("c9=%1 c11=%2").arg(C(f, 9), C(f, 11)));
  }
}

TEST_F(RecalculaPlanillaTest, UnaEdicionSobreCostoCeroSeRehusa) {
  Renglon r;
  r.costo = "0";
  Escribir({r});
  planilla.Cargar_Pagina("1");
  // Taken after the load, because loading itself fills in the row and rewrites its record.
  const QString antes = Fila(0, {4, 5, 6, 7, 9, 11});
  const RegPlanilla archivo = Leer(1);
  // No coefficient turns a cost of 0 into 50, so the edit returns false with one message and
  // leaves both the page and the file as they were.
  EXPECT_FALSE(planilla.CambiarCostoAjustado(0, "50"));
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.LastText(), P::MensajeCostoCero());
  EXPECT_EQ(Fila(0, {4, 5, 6, 7, 9, 11}), antes);
  EXPECT_EQ(Leer(1).Bytes(), archivo.Bytes());

  // The same refusal when the cell was changed by other means.
  planilla.SetCelda(0, P::ColCaVc, "50.00");
  int fila = 0, columna = P::ColCaVc;
  EXPECT_FALSE(planilla.RecalculaPlanilla(fila, columna));
  EXPECT_EQ(Leer(1).Bytes(), archivo.Bytes());
}

// Sheet 1: a row past its limit by 50 and an open row after it; sheet 2 untouched.
std::vector<Renglon> HojasConTope() {
  // A rate of 150 % on a cost of 100 gives 150 of depreciation against a limit of 100. The three
  // rows become records 1 to 3, the last of them alone in sheet 2.
  Renglon tope;
  tope.porcentaje = "150";
  Renglon despues;
  despues.periodos = "2";
  Renglon otra;
  otra.nro = "2";
  otra.recuperoOriginal = "10";
  return {tope, despues, otra};
}

TEST_F(RecalculaPlanillaTest, UnaFilaTopeadaYLaBlanqueadaSiguenAsiEnCadaCarga) {
  Escribir(HojasConTope());
  // Both sheets are loaded first because the rows start without computed figures, and the limits
  // are checked on what loading writes to the file.
  for (const char* hoja : {"1", "2"}) planilla.Cargar_Pagina(hoja);
  planilla.VerificaDepreciaciones();
  // The cut replaces the 150.00 with what the limit allows, and its text has no decimals until a
  // page load writes it again.
  EXPECT_EQ(Leer(1).Recortado(R::DEP_EJERCICIO), "100");
  EXPECT_EQ(Leer(1).Recortado(R::Topeado), "-1");
  EXPECT_EQ(Leer(2).Recortado(R::Blanqueado), "-1");
  // The second round reads what the first one wrote back, so a flag or a figure lost in the
  // rewrite would show here.
  for (int carga = 0; carga < 2; ++carga) {
    planilla.Cargar_Pagina("1");
    // Capped: its accumulated depreciation is the depreciable amount.
    EXPECT_EQ(Fila(0, {6, 7, 9, 11, 14}), "c6=100.00 c7=0.00 c9=100.00 c11=100.00 c14=-1");
    // Blanked: no depreciation of its own.
    EXPECT_EQ(Fila(1, {8, 9, 10, 11, 16}), "c8=0.00 c9=0.00 c10=100.00 c11=100.00 c16=-1");
  }
  // The limit stops at the next sheet.
  EXPECT_EQ(Leer(3).Recortado(R::Blanqueado), "0");
  // Sheet 2 depreciates as usual: 10 % of 100 less the recovery value of 10.
  EXPECT_EQ(Leer(3).Recortado(R::DEP_EJERCICIO), "9.00");
}

TEST_F(RecalculaPlanillaTest, LosLimitesSobreElArchivo) {
  struct Caso {
    const char* nombre;
    std::vector<Renglon> renglones;
    std::vector<std::pair<int, QString>> depEjercicio;  // record, DEP_EJERCICIO after
    std::vector<std::pair<int, QString>> blanqueado;    // record, Blanqueado after
  };
  auto fila = [](const char* nro, const char* periodos, const char* caVc, const char* recupero,
                 const char* ajustada, const char* acumulada, const char* grabado = "0") {
    Renglon r;
    r.nro = nro;
    r.periodos = periodos;
    r.caVc = caVc;
    r.recupero = recupero;
    r.depAjustada = ajustada;
    r.depAcumulada = acumulada;
    // A fixed year's figure, so a record the limits did not touch still reads "5" afterwards.
    r.depEjercicio = "5";
    r.grabado = grabado;
    return r;
  };
  // The limit is the adjusted cost less the recovery value, and a cut year gets what the earlier
  // depreciation leaves of it: 100 - 120 = -20 in the first case. Reaching the limit exactly, 90
  // against 100 - 10, cuts nothing but blanks the rows after it. In the fourth case 100.004 and
  // 100.001 both round to 100.00 and so count as equal; unrounded, the row would still be below
  // its limit.
  const Caso casos[] = {
      {"the prior depreciation alone passes the limit: a negative cut",
       {fila("1", "1", "100", "0", "120", "130"), fila("1", "2", "100", "0", "0", "0"), fila("2", "1", "50", "0", "0", "5")},
       {{1, "-20"}, {2, "0.00"}, {3, "5"}},
       {{2, "-1"}, {3, "0"}}},
      {"at the limit: the rest of the sheet blanked, to the last record",
       {fila("1", "1", "100", "10", "0", "90"), fila("1", "2", "100", "10", "0", "0"), fila("1", "3", "100", "10", "0", "0")},
       {{1, "5"}, {2, "0.00"}, {3, "0.00"}},
       {{1, "0"}, {2, "-1"}, {3, "-1"}}},
      {"nothing blanked at 0",
       {fila("1", "1", "0", "0", "0", "0"), fila("1", "2", "0", "0", "0", "0")},
       {{1, "5"}, {2, "5"}},
       {{2, "0"}}},
      {"rounded to two decimals before comparing",
       {fila("1", "1", "100.004", "0", "0", "100.001"), fila("1", "2", "100", "0", "0", "0")},
       {{1, "5"}, {2, "0.00"}},
       {{2, "-1"}}},
      {"stored rows count for the limit but keep their figures",
       {fila("1", "1", "100", "0", "120", "130", "-1"), fila("1", "2", "100", "0", "0", "0", "-1"),
        fila("1", "3", "100", "0", "0", "0")},
       {{1, "5"}, {2, "5"}, {3, "0.00"}},
       {{1, "0"}, {2, "0"}, {3, "-1"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(c.renglones);
    // The whole record is kept, since a saved row must come through the check with every byte
    // unchanged, not just the year's figure.
    const QByteArray guardada = Leer(1).Bytes();
    planilla.VerificaDepreciaciones();
    for (const auto& [n, texto] : c.depEjercicio) EXPECT_EQ(Leer(n).Recortado(R::DEP_EJERCICIO), texto) << n;
    for (const auto& [n, texto] : c.blanqueado) EXPECT_EQ(Leer(n).Recortado(R::Blanqueado), texto) << n;
    if (c.renglones[0].grabado == "-1") {
      EXPECT_EQ(Leer(1).Bytes(), guardada);
    }
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The generation's texts in a comma setting: computed numbers with a comma, the
// fixed coefficients and recovery values of improvements with a point.
std::vector<Renglon> EnComa(std::vector<Renglon> rs) {
  // Works on its own copy of the rows, so the caller's list keeps its points. The texts "1.00" and
  // "0.0" stay as they are, which leaves both marks side by side in one file.
  for (Renglon& r : rs)
    for (QString* t : {&r.costo, &r.coef, &r.caVc, &r.recupero, &r.recuperoOriginal, &r.porcentaje, &r.depEjercicio,
                       &r.depAjustada, &r.depAcumulada})
      if (*t != "1.00" && *t != "0.0") t->replace(QLatin1Char('.'), QLatin1Char(','));
  return rs;
}

TEST_F(RecalculaPlanillaTest, UnaConfiguracionConComaDaLasMismasCifras) {
  std::vector<Renglon> hojas = HojasConTope();
  Renglon g;
  g.nro = "3";
  g.grabado = "-1";
  g.costo = "1234.56";
  g.coef = "1.1";
  g.caVc = "1358.02";
  g.recupero = "123.45";
  g.recuperoOriginal = "0.0";
  g.porcentaje = "0.8333";
  g.depAcumulada = "10.29";
  // Its own cost stays at the default 100 and does not matter, because the row follows a saved one
  // and starts from its 1358.02.
  Renglon a;
  a.nro = "3";
  a.periodos = "2";
  a.coef = "1.05";
  a.porcentaje = "0.8333";
  Renglon baja;
  baja.nro = "4";
  baja.periodos = "";
  baja.coef = "1.00";
  baja.costo = "999.99";
  baja.recuperoOriginal = "12.5";
  hojas.insert(hojas.end(), {g, a, baja});

  // Writes the rows to a new file, runs the whole generation and gathers the cells of each sheet,
  // hidden rows included, into one text. Two settings can then be compared in a single step.
  auto cifras = [&](const std::vector<Renglon>& rs) {
    Escribir(rs);
    Generar();
    QStringList todas;
    for (int n = 1; n <= planilla.CantidadPlanillas; ++n) {
      planilla.Cargar_Pagina(QString::number(n));
      for (const P::Fila& f : planilla.Filas()) todas << QStringList(f.celdas.begin(), f.celdas.end()).join(u'|');
    }
    return todas.join(u'\n');
  };
  const QString conPunto = cifras(hojas);
  // The monthly rate is taken with its four decimals: 0.8333 % of 1296.30 is 10.80.
  EXPECT_TRUE(conPunto.contains("1358.02|123.45|0.8333|")) << conPunto.toStdString();
  // The saved row restated by 1.05: 1358.02 gives 1425.92, 123.45 gives 129.62 and the accumulated
  // 10.29 gives 10.80. With the year's own 10.80 the total is 21.60.
  EXPECT_TRUE(conPunto.contains("1425.92|129.62|0.8333|10.80|10.80|21.60")) << conPunto.toStdString();

  // Changed between the two runs, so the second one writes, reads and shows its numbers under the
  // comma setting from the start.
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  QString conComa = cifras(EnComa(hojas));
  // Has to come before the next check, whose replace changes conComa itself and leaves no comma to
  // find.
  EXPECT_TRUE(conComa.contains("1425,92")) << conComa.toStdString();
  EXPECT_EQ(conComa.replace(QLatin1Char(','), QLatin1Char('.')), conPunto);
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

}  // namespace
