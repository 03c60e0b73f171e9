// Test kind: database
// Registers drawn at random from fixed seeds, odd rows included (accounts with a
// trailing blank or outside the chart, blank rates, costs and recovery values, stored
// rows with blank figures or odd coefficients, improvements without a date, assets
// written off), give the sheet files, pages on show and messages they have always
// given: the digests below were taken once, so a change made for speed that moves
// one byte fails here.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/BienesFixture.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"

#include <QCryptographicHash>
#include <QFile>
#include <random>
#include <set>

namespace {

// Sortear fills the tables from a seed, the test runs the generation on them, and
// HuellaDeLaGeneracion reduces the outcome to a short text that can be compared with a stored one.
class PlanillasAlAzarTest : public BienesFixture {
 protected:
  // Keeps the first 16 hexadecimal digits, 64 bits of the hash, which is ample for noticing a
  // change.
  static QString Huella(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
  }

  // The file, the page on show with its header, and the texts of the boxes shown.
  QString HuellaDeLaGeneracion(const PlanillaCalculo& p) {
    QByteArray todo;
    QFile f(p.ArchivoPlanillas);
    // A file that does not open adds no bytes, and the digest is then taken over the page, header
    // and messages alone.
    if (f.open(QIODevice::ReadOnly)) todo += f.readAll();
    todo += "|" + QByteArray::number(p.CantidadPlanillas) + "\n";
    for (const PlanillaCalculo::Fila& fila : p.Filas()) {
      // Both the shown text and the exact figure go in, so a change that rounding hides on the
      // page still alters the digest. The bars keep neighbouring cells apart: "1" and "23" differ
      // from "12" and "3".
      for (int c = 0; c < PlanillaCalculo::Columnas; ++c)
        todo += (fila.celdas[static_cast<size_t>(c)] + QLatin1Char('|') + fila.exactos[static_cast<size_t>(c)] +
                 QLatin1Char('|')).toUtf8();
      todo += fila.oculta ? "o\n" : "v\n";
    }
    const PlanillaCalculo::Cabecera& c = p.Encabezado();
    for (const QString& t : {c.lblCodigo, c.lblID, c.lblCta_Identificacion, c.lblPagina, c.lblPlanilla, c.lblDadoDeBaja})
      todo += (t + QLatin1Char('|')).toUtf8();
    for (const auto& s : mensajes.shown) todo += s.text.toUtf8() + '\n';
    return Huella(todo);
  }

  // A register of `bienes` assets drawn from `semilla`.
  void Sortear(unsigned semilla, int bienes) {
    // The standard fixes this engine's sequence for a given seed, while the results of its
    // distributions may differ between libraries; hence the plain remainder in the next line.
    std::mt19937 azar(semilla);
    // Gives 0 to n - 1 and uses up one draw per call. Adding, dropping or reordering a call shifts
    // the draws after it and with them the expected digests.
    auto uno = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
    auto importe = [&](int hasta) -> Variant {
      // One draw in six gives a null and one a plain "0"; the others give two decimals, padded, so
      // 123 and 7 make "123.07".
      switch (uno(6)) {
        case 0: return Variant::Null();
        case 1: return Variant(QStringLiteral("0"));
        default: return Variant(QStringLiteral("%1.%2").arg(uno(hasta)).arg(uno(100), 2, 10, QLatin1Char('0')));
      }
    };
    auto fecha = [&](int desde, int hasta) {
      const int anio = desde + uno(hasta - desde + 1);
      const int mes = 1 + uno(12);
      // Days stop at 30 outside February, which keeps every date valid. The division by 4 is
      // enough for leap years in the range drawn here, 2019 to 2025.
      const int dia = mes == 2 ? 1 + uno(anio % 4 == 0 ? 29 : 28) : 1 + uno(30);
      return QStringLiteral("%1-%2-%3").arg(anio).arg(mes, 2, 10, QLatin1Char('0')).arg(dia, 2, 10, QLatin1Char('0'));
    };
    const char* cuentas[] = {"1.5.01", "1.5.01 ", "1.5.02", "9.9.99"};
    const char* tasas[] = {"20", "33.33", "0", "10", nullptr};
    const char* coeficientes[] = {"1", "1.0345", "1.00", "0.9"};
    // The set drops repeated codes and hands them out in ascending order, not in the order drawn.
    // The filling loop ends only if no more than 5000 assets are asked for, the number of
    // different codes.
    std::set<int> codigos;
    while (static_cast<int>(codigos.size()) < bienes) codigos.insert(1 + uno(5000));
    for (int codigo : codigos) {
      const QString compra = fecha(2019, 2025);
      const int anioCompra = compra.left(4).toInt();
      const char* tasa = tasas[uno(5)];
      // Drawn once and bound to two columns, so importe and COSTO agree for the asset.
      const Variant costo = importe(50000);
      // The values in the braces are evaluated from left to right, which fixes the order of the
      // draws. As plain function arguments their order would be open, and the digests could change
      // between compilers.
      Ejecutar(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                              "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                              "Valor_Recupero, Fecha_Baja) VALUES (?, 'Bien', ?, '5.2.01', '1.5.99', ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(codigo), Variant(cuentas[uno(4)]), Variant(compra), tasa ? Variant(tasa) : Variant::Null(),
                Variant(anioCompra), costo, costo, uno(5) == 0 ? Variant::Null() : Variant(1 + uno(10)), importe(900),
                uno(8) == 0 ? Variant(fecha(2024, 2025)) : Variant::Null()});
      for (int id = 1, mejoras = uno(4) == 0 ? 1 + uno(2) : 0; id <= mejoras; ++id) {
        // Drawn even when the improvement is stored without a date, because its year still goes
        // into PERIODO.
        const QString cuando = fecha(anioCompra, 2025);
        // The rate is picked among the first four entries, leaving out the null pointer that
        // stands last in the list and that the asset's own rate tests for.
        Ejecutar(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, DESCRIPCION, Porcentaje, COSTO, FECHA, "
                                "PERIODO) VALUES (?, ?, 'Mejora', ?, ?, ?, ?)"),
                 {Variant(codigo), Variant(id), Variant(tasas[uno(4)]), importe(9000),
                  uno(6) == 0 ? Variant::Null() : Variant(cuando), Variant(cuando.left(4).toInt())});
      }
      // Half the assets have some of their earlier years stored, improvements too.
      if (uno(2) == 0) {
        // Years from the purchase up to the one before this are stored. A purchase in 2022 with a
        // draw of 2 gives 2024 and stores 2022 and 2023; a draw of 0 stores none. The year 2025,
        // the one generated, is not among them.
        const int hasta = anioCompra + uno(2025 - anioCompra + 1);
        // The condition draws again at each check: id 0 passes whatever comes out, id 1 passes one
        // time in three and id 2 never does. Taking the draw out of the loop would change the
        // sequence. Rows for id 1 can belong to an asset without improvements.
        for (int id = 0; id <= (uno(3) == 0 ? 1 : 0); ++id)
          for (int y = anioCompra; y < hasta; ++y)
            Ejecutar(QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, FECHA_CIERRE, "
                                    "PERIODO_DE_CALCULO, COSTO, COEFICIENTE, CA_VC, Valor_Recupero, PORCENTAJE_DEP, "
                                    "DEP_EJERCICIO, DEP_ACUMULADA, DEP_AJUSTADA, DIF_DEP_AJUSTADA, IDCONTROL) "
                                    "VALUES (?, ?, '1.5.01', ?, ?, '12  ', ?, ?, ?, ?, 20, ?, ?, ?, 0, ?)"),
                     {Variant(codigo), Variant(id), Variant(y), Variant(QStringLiteral("%1-12-31").arg(y)), importe(50000),
                      Variant(coeficientes[uno(4)]), importe(60000), importe(900), importe(9000), importe(30000),
                      importe(500), uno(4) == 0 ? Variant::Null() : Variant(1 + uno(9))});
      }
    }
  }
};

TEST_F(PlanillasAlAzarTest, CadaRegistroSorteadoDaLasMismasPlanillas) {
  Ejercicios(2019, 2025);
  for (int anio = 2019; anio <= 2025; ++anio)
    for (int mes = 1; mes <= 12; ++mes) {
      // Both series rise each month, this one from 102 to 268 and the second from 93 to 342, so
      // two different months do not share a value within a series.
      Indice(anio, mes, Variant(100 + 2 * (12 * (anio - 2019) + mes)));
      Indice(anio, mes, Variant(90 + 3 * (12 * (anio - 2019) + mes)), 2);
    }
  CuentaDeBienes(QStringLiteral("1.5.01"), QStringLiteral("1"));
  CuentaDeBienes(QStringLiteral("1.5.02"), QStringLiteral("2"));
  // Monthly and quarterly runs give rates that fill their field.
  const struct {
    unsigned semilla;
    int bienes;
    const char* huella;
    // Cases that give no fourth value run with 12 months.
    const char* meses = "12";
  } casos[] = {{11, 40, "8356afa9caccff77"},       {2026, 90, "1856bf1e60e985bb"},
               {77, 260, "2b80f317a5f0430c"},      {5, 120, "d123bf77e0f08ff6"},
               {29, 300, "a86283e8d734d2cf"},      {404, 60, "e144b831ba27a31d", "1"},
               {1961, 180, "76c8cacae971eef8", "3"}, {8, 150, "47e24e004d23c38b", "1"}};
  for (const auto& c : casos) {
    // The cases share one database, so the rows of the previous seed must go before the next are
    // drawn; they would otherwise enter its sheets.
    for (const char* tabla : {"MA_BIENES", "MA_BIENES_NOVEDADES", "MV_CALCULO_BIENES"})
      Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    Sortear(c.semilla, c.bienes);
    // The digest takes in the messages shown, so those of the previous case are dropped first.
    mensajes.shown.clear();
    ResetGlobalContable();
    // Set after the reset, so that the reset cannot undo it.
    KTStuffContable::gPeriodo = QStringLiteral("2025");
    PlanillaCalculo planilla;
    CajasGeneracion cajas{QString(), QString(), QString::fromLatin1(c.meses)};
    GeneracionPlanillas::GeneraPlanillas(planilla, QStringLiteral("1"), QStringLiteral("9"), cajas);
    // Tells a generation that made no sheets apart from one whose figures changed, which the
    // digest alone would not.
    EXPECT_GT(planilla.CantidadPlanillas, 0) << c.semilla;
    EXPECT_EQ(HuellaDeLaGeneracion(planilla), QString::fromLatin1(c.huella)) << "semilla " << c.semilla;
  }
}

}  // namespace
