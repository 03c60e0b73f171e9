// Test kind: database
#include "BienesFixture.h"

#include "assets/CoeficienteAjuste.h"

namespace {

struct CasoCoeficiente {
  const char* nombre;
  const char* compra;
  const char* indice;  // INDICE of the asset account; nullptr: the account does not exist
  std::vector<const char*> cambios;  // statements run on the base data first
  const char* esperado;
  const char* mensaje;  // part of the one box expected; nullptr: no box at all
};

void PrintTo(const CasoCoeficiente& c, std::ostream* os) { *os << c.nombre; }

class CoeficienteAjusteTest : public BienesFixture, public ::testing::WithParamInterface<CasoCoeficiente> {
 protected:
  void SetUp() override {
    BienesFixture::SetUp();
    Ejercicios(2022, 2025);
    // Closing months of 2024 and 2025 for four series, and some months of 2025.
    const int cierre2024[] = {120, 300, 20000, 20000};
    const int cierre2025[] = {150, 100, 20001, 60003};
    for (int s = 1; s <= 4; ++s) {
      Indice(2024, 12, cierre2024[s - 1], s);
      Indice(2025, 12, cierre2025[s - 1], s);
    }
    Indice(2025, 1, 100);
    Indice(2025, 3, 125);
    Indice(2025, 6, 0);
  }
};

TEST_P(CoeficienteAjusteTest, DaElCoeficienteDeLasReglas) {
  const CasoCoeficiente& c = GetParam();
  if (c.indice) CuentaDeBienes(QStringLiteral("1.5.01"), QString::fromUtf8(c.indice));
  for (const char* sql : c.cambios) Ejecutar(QString::fromUtf8(sql));

  EXPECT_EQ(vbrt::CStr(Obtiene_Coeficiente(QString::fromLatin1(c.compra), QStringLiteral("1.5.01"))),
            QString::fromLatin1(c.esperado));
  if (!c.mensaje) {
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
  } else {
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.LastText().contains(QString::fromUtf8(c.mensaje))) << mensajes.LastText().toStdString();
  }
}

const char* const kSinEjercicioPrevio = "No se han creado Ejercicios!!!";
const char* const kErrorCoeficiente = "Rutina: Obtiene_Coeficientes";

INSTANTIATE_TEST_SUITE_P(
    Casos, CoeficienteAjusteTest,
    ::testing::Values(
        CasoCoeficiente{"bought years before: from the previous closing month", "15/06/2022", "1", {}, "1.25", nullptr},
        CasoCoeficiente{"bought this year: from the month of purchase", "15/03/2025", "1", {}, "1.2", nullptr},
        CasoCoeficiente{"first day of the year belongs to it", "01/01/2025", "1", {}, "1.5", nullptr},
        CasoCoeficiente{"last day of the previous year belongs to it", "31/12/2024", "1", {}, "1.25", nullptr},
        CasoCoeficiente{"bought in the closing month", "31/12/2025", "1", {}, "1", nullptr},
        CasoCoeficiente{"no fiscal year holds the date", "15/06/2019", "1", {}, "1", nullptr},
        CasoCoeficiente{"no fiscal years at all", "15/06/2022", "1", {"DELETE FROM MV_EJERCICIOS"}, "1", nullptr},
        CasoCoeficiente{"bought after the current year", "15/06/2026", "1",
                        {"INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\") "
                         "VALUES (2026, '2026-01-01', '2026-12-31')"},
                        "1", nullptr},
        CasoCoeficiente{"series blank", "15/06/2022", "", {}, "1", nullptr},
        CasoCoeficiente{"series 0", "15/06/2022", "0", {}, "1", nullptr},
        CasoCoeficiente{"account missing", "15/06/2022", nullptr, {}, "1", nullptr},
        CasoCoeficiente{"series read from its leading digits", "15/06/2022", " 2 (may)", {}, "0.3333", nullptr},
        CasoCoeficiente{"an exact half at the fifth decimal goes to the even digit", "15/06/2022", "3", {}, "1",
                        nullptr},
        CasoCoeficiente{"an exact half rounds up to the even digit", "15/06/2022", "4", {}, "3.0002", nullptr},
        CasoCoeficiente{"no closing row", "15/06/2022", "1", {"DELETE FROM MA_INDAJUSTE WHERE MES = 12 AND [AÑO] = 2025"},
                        "1", nullptr},
        CasoCoeficiente{"closing value 0", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = 0 WHERE MES = 12 AND [AÑO] = 2025"}, "1", nullptr},
        CasoCoeficiente{"closing value Null", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = NULL WHERE MES = 12 AND [AÑO] = 2025"}, "1", nullptr},
        CasoCoeficiente{"previous closing value 0", "15/06/2022", "1",
                        {"UPDATE MA_INDAJUSTE SET INDICE1 = 0 WHERE MES = 12 AND [AÑO] = 2024"}, "1", nullptr},
        CasoCoeficiente{"no row for the month of purchase", "15/08/2025", "1", {}, "1", nullptr},
        CasoCoeficiente{"previous fiscal year missing", "15/06/2022", "1", {"DELETE FROM MV_EJERCICIOS WHERE PERIODO = 2024"},
                        "1", kSinEjercicioPrevio},
        CasoCoeficiente{"reference 0 in the same year", "15/06/2025", "1", {}, "1", kErrorCoeficiente},
        CasoCoeficiente{"a series without a column", "15/06/2022", "7", {}, "1", kErrorCoeficiente},
        CasoCoeficiente{"a purchase date that is not a date", "no es fecha", "1", {}, "1", kErrorCoeficiente}));

}  // namespace
