// Test kind: unit
#include "PlanillaFixture.h"

#include <QFile>

namespace {

using P = PlanillaCalculo;
using R = RegPlanilla;

// The tests write sheet records to a file, let Cargar_Pagina load one sheet from it, and check the
// grid, the header and what went back to the file. A record whose grabado is "-1" is shown as it
// was stored, while an open one is recalculated and written back, unless its asset is retired.
// Contenido takes the file byte by byte, for the tests where nothing, or only part of it, may
// change.
class CargarPaginaTest : public PlanillaFixture {
 protected:
  QByteArray Contenido() {
    QFile f(planilla.ArchivoPlanillas);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
};

// Marks the record as stored, so a load keeps its amounts instead of working them out; fields not
// set here keep the defaults of Renglon.
Renglon Grabado(const char* periodos) {
  Renglon r;
  r.periodos = periodos;
  r.grabado = "-1";
  return r;
}

TEST_F(CargarPaginaTest, CadaColumnaSeLlenaPorSuRegla) {
  std::vector<Renglon> filas(5, Grabado("1"));
  for (int i = 0; i < 5; ++i) filas[i].periodos = QString::number(i + 1);
  // The months choose the letter of the calculation period: 12 gives A, 3 gives T, and both 1 and
  // 6 give M. Blank months give a blank cell.
  filas[0].meses = "12";
  // A blank cost reads as zero and shows 0.00, whereas the blank recovery value set below stays
  // blank.
  filas[0].costo = "";
  filas[0].coef = "1.25";
  filas[0].caVc = "12.345";
  filas[0].recupero = "";
  filas[0].recuperoOriginal = "0.0";
  filas[0].porcentaje = "10";
  filas[0].depEjercicio = "-3.5";
  filas[0].difDepAjustada = "2.25";
  filas[0].idControl = "77";
  filas[1].meses = "3";
  // Text that is no number reaches the recovery cell unchanged.
  filas[1].recupero = "abc";
  // A percentage keeps its four decimals when it has them, while the 10 of the first row shows as
  // 10.00.
  filas[1].porcentaje = "0.8333";
  filas[1].topeado = "-1";
  filas[2].meses = "1";
  // Without a closing date the row is still loaded and counted, but it is hidden, as the last loop
  // checks.
  filas[2].fechaCierre = "";
  filas[3].meses = "6";
  filas[4].meses = "";
  Escribir(filas);
  planilla.Cargar_Pagina("1");
  ASSERT_EQ(planilla.CantidadFilas(), 5);

  struct Caso {
    int fila;
    int columna;
    const char* texto;
  };
  const Caso casos[] = {
      {0, P::ColEjercicio, "2024"},   {0, P::ColPeriodos, "1"},          {0, P::ColFechaCierre, "31/12/2024"},
      {0, P::ColPeriodoCalculo, "A"}, {1, P::ColPeriodoCalculo, "T"},    {2, P::ColPeriodoCalculo, "M"},
      {3, P::ColPeriodoCalculo, "M"}, {4, P::ColPeriodoCalculo, ""},     {0, P::ColCosto, "0.00"},
      {1, P::ColCosto, "100.00"},     {0, P::ColCoeficiente, "1.2500"},  {1, P::ColCoeficiente, "1.0000"},
      {0, P::ColCaVc, "12.35"},       {1, P::ColCaVc, "0.00"},           {0, P::ColValorRecupero, ""},
      {1, P::ColValorRecupero, "abc"}, {0, P::ColPorcentaje, "10.00"},   {1, P::ColPorcentaje, "0.8333"},
      {0, P::ColDepEjercicio, "-3.50"}, {0, P::ColDepAjustada, "0.00"},  {0, P::ColDepAcumulada, "0.00"},
      {0, P::ColGrabado, "-1"},       {0, P::ColDifDepAjustada, "2.25"}, {0, P::ColTopeado, "0"},
      {1, P::ColTopeado, "-1"},       {0, P::ColValorRecuperoOriginal, "0.00"}, {0, P::ColBlanqueado, "0"},
      {0, P::ColIdControl, "77"},     {1, P::ColIdControl, ""},          {2, P::ColFechaCierre, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(C(c.fila, c.columna), QString::fromUtf8(c.texto)) << c.fila << "," << c.columna;
  for (int f = 0; f < 5; ++f) EXPECT_EQ(planilla.Filas()[f].oculta, f == 2) << f;
}

// A page holds what its records read as under the decimal mark of its load, even
// when the regional setting changes while it is on show.
TEST_F(CargarPaginaTest, LasCeldasSeLeenConLaMarcaDecimalDeLaCarga) {
  std::vector<Renglon> filas(2, Grabado("1"));
  filas[1].periodos = "2";
  filas[0].caVc = "12,5";
  filas[0].recupero = "1,234";
  filas[0].porcentaje = "0,8333";
  filas[0].depAcumulada = "7,25";
  filas[1].coef = "1,1";
  filas[1].depEjercicio = "3,333";
  Escribir(filas);
  // Its destructor puts the separators back however the test ends, so the comma does not leak into
  // the tests that follow.
  struct Restaurar {
    ~Restaurar() { vbrt::ResetRegionalSeparators(); }
  } restaurar;
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  planilla.Cargar_Pagina("1");
  QList<QStringList> antes;
  for (int f = 0; f < 2; ++f) {
    // Holds two entries for each column, the shown text at 2 * c and the exact value at 2 * c + 1,
    // which is how the comparison below finds them.
    QStringList fila;
    for (int c = 0; c < P::Columnas; ++c) fila << C(f, c) << planilla.Exacto(f, c);
    antes << fila;
  }
  // Loads the page afresh under the comma and changes the marks before any cell is read, so the
  // cells must come out right from what the load kept.
  planilla.Cargar_Pagina("1");
  vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < P::Columnas; ++c) {
      // A coefficient is shown with the mark of when it is shown, as ever.
      if (c != P::ColCoeficiente) {
        EXPECT_EQ(C(f, c), antes[f][2 * c]) << f << "," << c;
      }
      EXPECT_EQ(planilla.Exacto(f, c), antes[f][2 * c + 1]) << f << "," << c;
    }
  // Proves that the comma was really in force: 12,5 was read as twelve and a half, not as 125.
  EXPECT_EQ(antes[0][2 * P::ColCaVc], "12,50");
}

// Both records belong to sheet 5 but differ in code and id, and only the second is retired, so
// each of those labels shows which record it came from. The spaces around the number asked for
// must not matter, and the 12 given to Escribir is the total in the sheet label.
TEST_F(CargarPaginaTest, LaCabeceraLaDecideElUltimoRegistro) {
  Renglon a = Grabado("1");
  a.nro = "5";
  a.codigo = "B1";
  Renglon b = Grabado("2");
  b.nro = "5";
  b.codigo = "B2";
  b.id = "3";
  b.dadoDeBaja = "-1";
  b.fechaBaja = "15/06/2024";
  Escribir({a, b}, 12);
  planilla.Cargar_Pagina(" 5 ");
  const P::Cabecera& h = planilla.Encabezado();
  EXPECT_EQ(h.lblCodigo, "B2");
  EXPECT_EQ(h.lblID, "3");
  EXPECT_EQ(h.lblCta_Identificacion, "1.5.01");
  EXPECT_EQ(h.lblDepreciacion, "5.2.01");
  EXPECT_EQ(h.lblDepreciacionAcumulada, "1.5.99");
  EXPECT_EQ(h.lblPagina, "5");
  EXPECT_EQ(h.lblPlanilla, QStringLiteral("Planilla Nº 5 de 12"));
  EXPECT_EQ(h.lblDadoDeBaja, "Dado de Baja (15/06/2024)");
}

// Eight rows fit with the first one on top; the ninth moves the top row to 3.
TEST_F(CargarPaginaTest, MasDeOchoFilasDesplazanLaGrilla) {
  for (int filas : {8, 9}) {
    std::vector<Renglon> rs;
    for (int i = 1; i <= filas; ++i) rs.push_back(Grabado(QByteArray::number(i).constData()));
    Escribir(rs);
    planilla.Cargar_Pagina("1");
    EXPECT_EQ(planilla.FilaSuperior(), filas == 9 ? 3 : 0) << filas;
  }
}

// There is no sheet 2. Asking for it empties the grid and changes the page label, but the code and
// the sheet label stay those of sheet 1.
TEST_F(CargarPaginaTest, UnNumeroSinRegistrosDejaLaGrillaVaciaYElSiguienteSeEncuentra) {
  Renglon uno = Grabado("1");
  uno.codigo = "B1";
  Renglon tres;
  tres.nro = "3";
  tres.coef = "1.5";
  Renglon cuatro;
  cuatro.nro = "4";
  Escribir({uno, tres, cuatro});
  planilla.Cargar_Pagina("1");
  planilla.Cargar_Pagina("2");
  EXPECT_EQ(planilla.CantidadFilas(), 0);
  EXPECT_EQ(planilla.Encabezado().lblPagina, "2");
  EXPECT_EQ(planilla.Encabezado().lblCodigo, "B1");
  EXPECT_EQ(planilla.Encabezado().lblPlanilla, QStringLiteral("Planilla Nº 1 de 4"));

  planilla.Cargar_Pagina("3");
  ASSERT_EQ(planilla.CantidadFilas(), 1);
  EXPECT_EQ(C(0, P::ColCaVc), "150.00");
  // Leer counts records, not sheets: record 2 is sheet 3, whose cost of 100 times 1.5 gives the
  // 150.00 written back.
  EXPECT_EQ(Leer(2).Recortado(R::CA_VC), "150.00");
  EXPECT_EQ(Leer(3).Recortado(R::CA_VC), "");  // the next sheet is not touched
}

TEST_F(CargarPaginaTest, UnaHojaTodaGrabadaNoSeRecalculaNiSeReescribe) {
  Renglon r = Grabado("1");
  r.caVc = "1";  // not what the coefficient would give
  // Four decimals, so writing the record again from its two-decimal cell would change the bytes of
  // the file.
  r.costo = "100.1234";
  Escribir({r});
  const QByteArray antes = Contenido();
  planilla.Cargar_Pagina("1");
  EXPECT_EQ(C(0, P::ColCaVc), "1.00");
  EXPECT_EQ(Contenido(), antes);
}

TEST_F(CargarPaginaTest, SoloLasFilasAbiertasSeRecalculanYSeEscriben) {
  Renglon g1 = Grabado("1");
  g1.costo = "100.1234";  // four decimals the grid shows as two
  g1.caVc = "125";
  g1.depAcumulada = "11.25";
  Renglon g2 = Grabado("2");
  g2.caVc = "125";
  g2.depAcumulada = "11.25";
  g2.recupero = "12.5";
  Renglon a;
  a.periodos = "3";
  // An open row carries on from the stored one before it: 125 times 1.2 gives the 150.00 expected
  // below, not 100 times 1.2.
  a.coef = "1.2";
  Escribir({g1, g2, a});
  const QByteArray antes = Contenido();
  planilla.Cargar_Pagina("1");
  EXPECT_EQ(C(2, P::ColCaVc), "150.00");
  const QByteArray despues = Contenido();
  // The two stored records come first in the file, so its first 2 * R::Largo bytes must be the
  // same after the load.
  EXPECT_EQ(despues.left(2 * R::Largo), antes.left(2 * R::Largo));
  EXPECT_EQ(Leer(3).Recortado(R::DEP_ACUMULADA), "27.00");
}

TEST_F(CargarPaginaTest, UnaFilaOcultaSeRecalculaYUnaDeBajaNuncaSeEscribe) {
  Renglon oculta;
  oculta.fechaCierre = "";
  // Cost 100 times 1.1 gives 110.00, and it must reach the file although the blank closing date
  // hides the row.
  oculta.coef = "1.1";
  Renglon baja;
  baja.nro = "2";
  baja.periodos = "";
  baja.coef = "1.00";
  baja.dadoDeBaja = "-1";
  baja.fechaBaja = "01/02/2024";
  Escribir({oculta, baja});
  planilla.Cargar_Pagina("1");
  EXPECT_TRUE(planilla.Filas()[0].oculta);
  EXPECT_EQ(Leer(1).Recortado(R::CA_VC), "110.00");

  // Taken after sheet 1 has been loaded, because that load writes to the file; from here on only
  // the retired sheet could change it. Its amount is still worked out for the grid.
  const QByteArray antes = Contenido();
  planilla.Cargar_Pagina("2");
  EXPECT_EQ(C(0, P::ColCaVc), "100.00");
  EXPECT_EQ(planilla.Encabezado().lblDadoDeBaja, "Dado de Baja (01/02/2024)");
  EXPECT_EQ(Contenido(), antes);
}

TEST_F(CargarPaginaTest, CadaProcedimientoInformaSuErrorConSuNombre) {
  struct Caso {
    const char* nombre;
    std::function<void(P&)> llamar;
    // How the text of the box must begin; nullptr means that the box must not mention a routine at
    // all.
    const char* rutina;
  };
  const Caso casos[] = {
      {"Cargar_Pagina", [](P& p) { p.Cargar_Pagina("1"); }, "Rutina: Cargar_Pagina"},
      {"VerificaDepreciaciones", [](P& p) { p.VerificaDepreciaciones(); }, "Rutina: Blanqueando"},
      {"Grabar_Pagina", [](P& p) { p.Grabar_Pagina("1"); }, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    mensajes.shown.clear();
    planilla.ArchivoPlanillas = carpeta.filePath("~0000001.TVM");  // never made
    c.llamar(planilla);  // the scripted box answers Abort: the procedure is left
    // Stops the test unless there is exactly one box, because the checks below read the first.
    ASSERT_EQ(mensajes.shown.size(), 1);
    if (c.rutina)
      EXPECT_TRUE(mensajes.shown[0].text.startsWith(QString::fromUtf8(c.rutina))) << mensajes.shown[0].text.toStdString();
    else
      EXPECT_FALSE(mensajes.shown[0].text.contains("Rutina"));
  }
}

}  // namespace
