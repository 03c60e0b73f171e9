// Test kind: screen
// Saved projections: save, reload, replace and delete under a name.
#include "ModulosProyeccionFixture.h"

#include "data/Transaccion.h"
#include "support/TodoONada.h"
#include "velmar/projection/VelmProyectado.h"

#include <QLocale>

using namespace GrillaProyeccion;

namespace {
struct Celda {
  QString texto;
  bool marcada;
  bool negrita;
};
// Copies text, mark and bold by value, so a grid captured before a save can still be compared
// after MsFlex_Inicializa and a reload have replaced its contents.
QList<QList<Celda>> Foto(QTableWidget* g) {
  QList<QList<Celda>> f;
  for (int r = 0; r < g->rowCount(); ++r) {
    QList<Celda> fila;
    for (int c = 0; c < g->columnCount(); ++c)
      fila << Celda{TextMatrix(g, r, c), Marcada(g, r, c), CellFontBold(g, r, c)};
    f << fila;
  }
  return f;
}
}  // namespace

class ModulosProyeccionGuardado : public ModulosProyeccionFixture {
 protected:
  // Counts through archivo_, a handle apart from the one that saves, so it sees what was
  // committed. The name enters the SQL text as given: the caller doubles a quote itself, as in
  // O''Brien.
  int Guardadas(const QString& nombre) {
    return Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE NOMBRE = '" + nombre + "'")
        .value(0)
        .value(0)
        .toInt();
  }
};

TEST_F(ModulosProyeccionGuardado, GrabarYCargarDevuelvenLaGrillaComoSeVeia) {
  Construir();
  // Typed with the dot as thousands mark, so row 7 must be stored as 1357.00 in COLUMNA2. Grid
  // column c goes to COLUMNA(c + 1): the label is COLUMNA1 and, with fifteen months up to 03/2027,
  // Total is COLUMNA17.
  SetTextMatrix(Grilla(), 7, 1, QStringLiteral("1.357"));
  const auto antes = Foto(Grilla());
  // The blanks around the name must not be stored; the reload below asks with different trailing
  // blanks and has to find the same projection.
  Grabar(QStringLiteral("  Proyeccion 2026 "));
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  const auto filas = Filas(archivo_,
                           "SELECT NOMBRE, Codigo_Velm, Periodo_Fin, COLUMNA1, COLUMNA2, COLUMNA17, Grupo "
                           "FROM MA_VELM_PROYECTADO ORDER BY ID");
  // One stored row per grid row, header included, so under ORDER BY ID filas[r] is grid row r.
  ASSERT_EQ(filas.size(), 17);
  EXPECT_EQ(filas[0][0], "Proyeccion 2026");
  EXPECT_EQ(filas[0][1], "FF2025");
  EXPECT_EQ(filas[0][2], "03/2027");
  EXPECT_EQ(filas[0][5], "Total");
  EXPECT_EQ(filas[2][3], "Saldo Inicial");
  EXPECT_EQ(filas[2][4], "3455000.00");
  EXPECT_EQ(filas[16][3], "Saldo Final");
  EXPECT_EQ(filas[5][4], "2000.00");
  EXPECT_EQ(filas[7][4], "1357.00");
  for (int r : {2, 4, 8, 12, 16}) EXPECT_EQ(filas[r][6].toInt(), 1) << r;
  for (int r : {0, 1, 3, 5, 15}) EXPECT_EQ(filas[r][6].toInt(), 0) << r;

  // The grid and both boxes are emptied first, so what is compared afterwards can only have come
  // from the table.
  MsFlex_Inicializa(Grilla());
  Caja(1)->clear();
  Caja(2)->clear();
  AsignaVelmProyectado(*frm_, QStringLiteral("Proyeccion 2026  "));
  EXPECT_EQ(Caja(1)->text(), "FF2025");
  EXPECT_EQ(Caja(2)->text(), "03/2027");
  const auto despues = Foto(Grilla());
  ASSERT_EQ(despues.size(), antes.size());
  ASSERT_EQ(despues[0].size(), antes[0].size());
  for (int r = 0; r < antes.size(); ++r)
    for (int c = 0; c < antes[r].size(); ++c) {
      QString esperado = antes[r][c].texto;
      if (r == 16 && c == 0) esperado = "Saldo Final";  // labels lose trailing blanks
      EXPECT_EQ(despues[r][c].texto, esperado) << r << "," << c;
      EXPECT_EQ(despues[r][c].marcada, antes[r][c].marcada) << r << "," << c;
      EXPECT_EQ(despues[r][c].negrita, antes[r][c].negrita) << r << "," << c;
    }
}

// The counts tell replacement from addition: with one group row added, P1 goes from 17 rows to 18,
// where a second copy beside the first would give 35. P2 keeps its 17 throughout, so neither the
// save nor the deletion reaches another name.
TEST_F(ModulosProyeccionGuardado, GrabarDeNuevoReemplazaYBorrarPreguntaAntes) {
  Construir();
  Grabar(QStringLiteral("P1"));
  Grabar(QStringLiteral("P2"));
  mensajes_.inputs.enqueue(QStringLiteral("Gastos"));
  AgregarGrupo(*frm_);
  frm_->Modo = ModoEdicion::Ninguno;
  Grabar(QStringLiteral("P1 "));
  EXPECT_EQ(Guardadas("P1"), 18);
  EXPECT_EQ(Guardadas("P2"), 17);

  // No: nothing deleted, the refusal reported through HayError.
  frm_->Modo = ModoEdicion::Baja;
  // Cleared by hand so that the true expected below can only come from the refused deletion.
  frm_->HayError = false;
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  Actualizar_Datos(*frm_);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¿Realmente desea eliminar este Velmar Proyectado?");
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador");
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo + vb::Critical + vb::Destructiva);
  EXPECT_EQ(RespuestaPorDefecto(mensajes_.shown[0].style), vb::No);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Guardadas("P1"), 18);

  frm_->HayError = false;
  mensajes_.answers.enqueue(vb::Yes);
  Actualizar_Datos(*frm_);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_EQ(Guardadas("P1"), 0);
  EXPECT_EQ(Guardadas("P2"), 17);
  // The connection is left outside any transaction on every path.
  EXPECT_NO_THROW(gDB().gCnn.BeginTrans());
  gDB().gCnn.RollbackTrans();
}

// The screen takes the name with its single quote as typed, both to save and to load; only the
// count helper needs it doubled, because it writes the name into SQL text.
TEST_F(ModulosProyeccionGuardado, UnNombreConComillaSeGrabaYSeHallaComoValor) {
  Construir();
  Grabar(QStringLiteral("O'Brien"));
  EXPECT_EQ(Guardadas("O''Brien"), 17);
  MsFlex_Inicializa(Grilla());
  AsignaVelmProyectado(*frm_, QStringLiteral("O'Brien"));
  EXPECT_EQ(Grilla()->rowCount(), 17);
}

TEST_F(ModulosProyeccionGuardado, UnaGrabacionAbandonadaDeUnaGrillaMasAnchaQueLaTablaNoGuardaNada) {
  Construir(QStringLiteral("12/2030"));  // 60 periods: more columns than the table holds
  ASSERT_EQ(Grilla()->columnCount(), 62);
  for (int respuesta : {vb::Abort, vb::Ignore}) {
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(respuesta);
    Grabar(QStringLiteral("ANCHA"));
    // One error box, then the notice that nothing was saved; Ignore cannot go on
    // inside the save and store a cut projection.
    ASSERT_EQ(mensajes_.shown.size(), 2) << respuesta;
    EXPECT_TRUE(mensajes_.shown[0].text.contains("Actualizar_Datos")) << mensajes_.shown[0].text.toStdString();
    EXPECT_TRUE(mensajes_.shown[1].text.startsWith(QStringLiteral("No se grabó ningún cambio")));
    EXPECT_TRUE(frm_->HayError);
    EXPECT_EQ(Guardadas("ANCHA"), 0);
  }
  EXPECT_NO_THROW(gDB().gCnn.BeginTrans());
  gDB().gCnn.RollbackTrans();
}

TEST_F(ModulosProyeccionGuardado, UnaGrabacionFallidaDejaLaPantallaComoSeEscribio) {
  Escribir(0, "ANCHA");
  Caja(1)->setText(QStringLiteral("FF2025"));
  Construir(QStringLiteral("12/2030"));  // wider than the table, built past the end-month check
  // Typed over the built figure, so a failed save that rebuilt the grid or reset it would show up
  // in this cell.
  SetTextMatrix(Grilla(), 5, 3, QStringLiteral("7.777"));
  const auto antes = Foto(Grilla());
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::Abort);
  // Saves through the toolbar rather than through Grabar, which would itself overwrite the boxes
  // this case inspects.
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.LastText().startsWith(QStringLiteral("No se grabó ningún cambio")));
  EXPECT_EQ(Guardadas("ANCHA"), 0);
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_EQ(Caja(0)->text(), "ANCHA");
  EXPECT_EQ(Caja(1)->text(), "FF2025");
  const auto despues = Foto(Grilla());
  ASSERT_EQ(despues.size(), antes.size());
  for (int r = 0; r < antes.size(); ++r)
    for (int c = 0; c < antes[r].size(); ++c) EXPECT_EQ(despues[r][c].texto, antes[r][c].texto) << r << "," << c;
}

TEST_F(ModulosProyeccionGuardado, ElMesFinalSeLimitaALasColumnasQueCabenEnUnaProyeccionGrabada) {
  const int columnas = ColumnasGuardables();  // the COLUMNAn columns of the schema
  // Twelve months plus the label and Total need 14 columns; with fewer, the end month 12/2026
  // expected below would not fit.
  ASSERT_GE(columnas, 14);
  const int meses = columnas - 2;             // beside the label and Total columns
  // FF2025's months move to 01/2026..12/2026; the last month that fits is the
  // meses-th from 01/2026.
  const QString ultimo = QDate(2026, 1, 1).addMonths(meses - 1).toString("MM/yyyy");
  // The first month to be refused. With 50 columns, for instance, meses is 48, ultimo 12/2029 and
  // siguiente 01/2030.
  const QString siguiente = QDate(2026, 1, 1).addMonths(meses).toString("MM/yyyy");
  Escribir(0, "LARGA");
  Escribir(1, "FF2025");
  EXPECT_EQ(Caja(2)->text(), "12/2026");
  mensajes_.shown.clear();
  Escribir(2, siguiente);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("El Periodo Fin no puede ser posterior a %1: una proyección "
                                                    "guarda hasta %2 meses.")
                                         .arg(ultimo)
                                         .arg(meses));
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Grilla()->rowCount(), 1);  // nothing built

  // The last month that fits builds every column the table holds, and saves whole.
  Escribir(2, ultimo);
  EXPECT_FALSE(frm_->HayError);
  ASSERT_EQ(Grilla()->columnCount(), columnas);
  EXPECT_EQ(T(0, columnas - 2), ultimo);
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Guardadas("LARGA"), 17);
  // COLUMNAn counts from 1, so the table's last column takes the grid's Total column, and the
  // first row by ID is the header. Finding the heading there shows that the save cut nothing off
  // on the right.
  EXPECT_EQ(Filas(archivo_, QStringLiteral("SELECT COLUMNA%1 FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'LARGA' ORDER BY ID")
                                .arg(columnas))
                .value(0)
                .value(0),
            "Total");
}

TEST_F(ModulosProyeccionGuardado, GrabarDeNuevoBajoElNombreEsTodoONadaSeaCualSeaLaRespuesta) {
  // Label and first month of each row, enough to see the 999 typed below. The ID orders the rows
  // but is not compared, so saves that number them differently can still match.
  auto filas = [&] {
    QStringList t;
    for (const QStringList& f : Filas(archivo_, "SELECT COLUMNA1, COLUMNA2 FROM MA_VELM_PROYECTADO ORDER BY ID"))
      t << f.join(QLatin1Char('/'));
    return t;
  };
  TodoONada::Grabacion g;
  // Each run starts from the same state: P1 alone in the table with the built amount, and 999 on
  // the grid not yet saved. The edit must follow Grabar, or the first save would already store it.
  g.preparar = [&] {
    Sql("DELETE FROM MA_VELM_PROYECTADO");
    Construir();
    Grabar(QStringLiteral("P1"));
    SetTextMatrix(Grilla(), 7, 1, QStringLiteral("999"));
  };
  g.grabar = [&] { Grabar(QStringLiteral("P1")); };
  g.filas = filas;
  g.preparar();
  g.anteriores = filas();
  g.grabar();
  g.completas = filas();
  ASSERT_EQ(g.completas.size(), 17);
  // If the two states were equal, the old projection kept could not be told from the new one
  // stored.
  ASSERT_NE(g.completas, g.anteriores);
  TodoONada::Comprobar(gDB().gCnn, QStringLiteral("MA_VELM_PROYECTADO"), 5, g, mensajes_);
}

namespace {
// A workstation language: Qt's default locale and the program's regional marks.
void Idioma(const char* nombre) {
  const QLocale l(QString::fromLatin1(nombre));
  QLocale::setDefault(l);
  // The grouping mark is the opposite of the decimal one: es_AR has a decimal comma, so the dot
  // groups; C has them the other way round.
  vbrt::SetRegionalSeparators(l.decimalPoint().at(0), l.decimalPoint() == "," ? QChar('.') : QChar(','));
}
// Qt's default locale back as it was, whatever the case left.
struct LocaleRestaurado {
  // A default-constructed QLocale takes the default locale of that moment, so the object must be
  // declared before the first call to Idioma. Its destructor also runs when an ASSERT leaves the
  // test early.
  QLocale antes;
  ~LocaleRestaurado() { QLocale::setDefault(antes); }
};
}  // namespace

TEST_F(ModulosProyeccionGuardado, ImportesGrabadosEnUnIdiomaVuelvenAlCentavoEnOtro) {
  const LocaleRestaurado restaurado;
  Idioma("es_AR");
  Construir();
  const int r = Fila(QStringLiteral("01 - Ventas al Contado"));
  ASSERT_GT(r, 0);
  // Amounts with cents and beyond, as the percentage variations leave them.
  SetImporte(Grilla(), r, 1, Currency::FromText("2160702.5"));
  SetImporte(Grilla(), r, 2, Currency::FromText("845660"));
  SetImporte(Grilla(), r, 3, Currency::FromText("-0.1235"));
  frm_->Calcular_Totales(1);
  QList<QList<Currency>> antes;
  // Row 0 and column 0 hold headings, not amounts, so antes[f - 1][c - 1] stands for cell (f, c).
  for (int f = 1; f < Grilla()->rowCount(); ++f) {
    antes << QList<Currency>();
    for (int c = 1; c < Grilla()->columnCount(); ++c) antes.last() << ImporteCelda(Grilla(), f, c);
  }
  // The screen shows whole units, 2160702.5 rounding half to even, while the table must keep the
  // cents: a save taken from the visible text would lose them.
  EXPECT_EQ(T(r, 1), "2.160.702");
  Grabar(QStringLiteral("IDIOMAS"));
  const auto guardada = Filas(archivo_, "SELECT COLUMNA2, COLUMNA3, COLUMNA4 FROM MA_VELM_PROYECTADO "
                                        "WHERE NOMBRE = 'IDIOMAS' ORDER BY ID");
  ASSERT_GT(guardada.size(), r);
  EXPECT_EQ(guardada[r], (QStringList{"2160702.50", "845660.00", "-0.1235"}));

  // C swaps the marks of the language the projection was saved in. The amounts must come back
  // equal under both; only their text on the grid changes.
  for (const char* idioma : {"C", "es_AR"}) {
    SCOPED_TRACE(idioma);
    Idioma(idioma);
    MsFlex_Inicializa(Grilla());
    AsignaVelmProyectado(*frm_, QStringLiteral("IDIOMAS"));
    ASSERT_EQ(Grilla()->rowCount(), antes.size() + 1);
    for (int f = 1; f < Grilla()->rowCount(); ++f)
      for (int c = 1; c < Grilla()->columnCount(); ++c) {
        EXPECT_EQ(ImporteCelda(Grilla(), f, c), antes[f - 1][c - 1]) << f << "," << c;
        EXPECT_EQ(T(f, c), FormatoImporte(antes[f - 1][c - 1])) << f << "," << c;
      }
    EXPECT_EQ(T(r, 1), QString(idioma) == "C" ? "2,160,702" : "2.160.702");
  }
}

TEST_F(ModulosProyeccionGuardado, FilasViejasSeLeenPorLaFormaEnQueSeEscribieron) {
  const LocaleRestaurado restaurado;
  Construir();
  Grabar(QStringLiteral("VIEJA"));
  const int r = Fila(QStringLiteral("01 - Ventas al Contado"));
  // The form alone decides. With both marks, the last is the decimal one (1.234,5 is 1234.5); a
  // repeated mark groups (2.160.702); a single mark before exactly three digits groups too
  // (845.660 is 845660), and otherwise starts the decimals (1357,4 is 1357.4).
  const struct {
    const char* guardado;
    const char* importe;
  } casos[] = {
      {"845,660", "845660"},       {"845.660", "845660"},       {"2,160,702", "2160702"},
      {"2.160.702", "2160702"},    {"845660", "845660"},        {"-1,234", "-1234"},
      {"1357,4", "1357.4"},        {"1357.4", "1357.4"},        {"0,25", "0.25"},
      {"1.234,5", "1234.5"},       {"1,234.5", "1234.5"},       {"2160702.50", "2160702.5"},
      {"0.1235", "0.1235"},        {"0", "0"},
  };
  // Case i goes to COLUMNA(i + 2), which is grid column i + 1, so the 14 cases fill columns 1 to
  // 14, within the fifteen months. Taking the first ID plus r as the row relies on consecutive IDs
  // in grid order.
  for (int i = 0; i < static_cast<int>(std::size(casos)); ++i)
    Filas(archivo_, QStringLiteral("UPDATE MA_VELM_PROYECTADO SET COLUMNA%1 = '%2' WHERE ID = "
                                   "(SELECT MIN(ID) FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'VIEJA') + %3")
                        .arg(i + 2)
                        .arg(QString::fromLatin1(casos[i].guardado))
                        .arg(r));
  for (const char* idioma : {"C", "es_AR"}) {
    SCOPED_TRACE(idioma);
    Idioma(idioma);
    MsFlex_Inicializa(Grilla());
    AsignaVelmProyectado(*frm_, QStringLiteral("VIEJA"));
    for (int i = 0; i < static_cast<int>(std::size(casos)); ++i) {
      EXPECT_EQ(ImporteCelda(Grilla(), r, i + 1).ToString(), QString::fromLatin1(casos[i].importe))
          << casos[i].guardado;
      EXPECT_EQ(T(r, i + 1), FormatoImporte(Currency::FromText(casos[i].importe))) << casos[i].guardado;
    }
  }
}

TEST_F(ModulosProyeccionGuardado, UnImporteQueNingunaConfiguracionEscribeSeMuestraYNombraNuncaComoCero) {
  Construir();
  Grabar(QStringLiteral("VIEJA"));
  const int r = Fila(QStringLiteral("01 - Ventas al Contado"));
  Filas(archivo_, QStringLiteral("UPDATE MA_VELM_PROYECTADO SET COLUMNA2 = '2x160' WHERE ID = "
                                 "(SELECT MIN(ID) FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'VIEJA') + %1")
                      .arg(r));
  mensajes_.shown.clear();
  MsFlex_Inicializa(Grilla());
  AsignaVelmProyectado(*frm_, QStringLiteral("VIEJA"));
  // The unreadable text stays in the cell as stored; shown as 0 it would pass for a real amount.
  EXPECT_EQ(T(r, 1), "2x160");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, "Aviso al Operador");
  // The notice gives row label, column heading and stored text, here "01 - Ventas al Contado,
  // 01/2026: 2x160".
  EXPECT_TRUE(mensajes_.shown[0].text.contains(QStringLiteral("01 - Ventas al Contado, ") + T(0, 1) +
                                                QStringLiteral(": 2x160")))
      << mensajes_.shown[0].text.toStdString();
}
