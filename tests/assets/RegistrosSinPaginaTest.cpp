// Test kind: unit
// A sheet a generation does not show is computed from its records alone: drawn at
// random from fixed seeds, odd fields included (blanks, texts that are no number,
// more decimals than an amount shows, signs, leading blanks, the comma as the mark,
// capped and blanked rows, stored rows after open ones, ordinals out of place, too
// large figures), its records come out byte for byte as loading its page leaves
// them; a sheet it declines stays as it was, for the page to load.
#include "PlanillaFixture.h"

#include <random>

namespace {

using R = RegPlanilla;

class RegistrosSinPaginaTest : public PlanillaFixture {
 protected:
  // A sheet of one to six rows drawn from `azar`.
  static std::vector<RegPlanilla> Sortear(std::mt19937& azar) {
    auto uno = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
    auto de = [&](std::initializer_list<const char*> textos) {
      return QString::fromLatin1(*(textos.begin() + uno(static_cast<int>(textos.size()))));
    };
    // Half the sheets have odd fields; the others hold what a generation writes.
    const bool raro = uno(2) == 0;
    auto importe = [&] {
      constexpr int llanos[] = {0, 1, 4, 5, 6, 8, 9, 10, 11};
      switch (raro ? uno(12) : llanos[uno(9)]) {
        case 0: return QString();
        case 1: return QStringLiteral("0");
        case 2: return de({"12abc", "-", ".5", "+3", "1.2.3", "1e5", " 7 5", "5."});
        case 3: return de({"99999999999999", "123456789012345", "-88888888888.88", "7000000000000"});
        case 4: return QStringLiteral("%1.%2").arg(uno(50000)).arg(uno(10000), 4, 10, QLatin1Char('0'));
        case 5: return QStringLiteral("-%1.%2").arg(uno(900)).arg(uno(100), 2, 10, QLatin1Char('0'));
        case 6: return QStringLiteral(" %1.5").arg(uno(900));
        case 7: return QStringLiteral("%1,%2").arg(uno(900)).arg(uno(100), 2, 10, QLatin1Char('0'));
        case 8: return QStringLiteral("%1.%2").arg(uno(50000)).arg(uno(1000), 3, 10, QLatin1Char('0'));
        default: return QStringLiteral("%1.%2").arg(uno(50000)).arg(uno(100), 2, 10, QLatin1Char('0'));
      }
    };
    const int n = 1 + uno(6);
    const int guardadas = uno(n + 1);
    std::vector<RegPlanilla> hoja;
    for (int i = 0; i < n; ++i) {
      Renglon r;
      r.periodos = raro && uno(10) == 0 ? de({"", "0", "9", "2.5", " 1"}) : QString::number(i + 1);
      r.grabado = raro && uno(12) == 0 ? de({"", " 0", "0.0", "1", "-1 ", "x"}) : i < guardadas ? QStringLiteral("-1")
                                                                                         : QStringLiteral("0");
      r.costo = importe();
      r.coef = raro && uno(6) == 0 ? de({"", "abc", "1.00", " 1.1", "1.23456", "1.", "0,95", "-1"})
                           : de({"1", "1.0345", "0.9", "1.2547", "1.5"});
      r.caVc = importe();
      r.recupero = importe();
      r.recuperoOriginal = importe();
      r.porcentaje = uno(5) == 0 ? importe() : de({"20", "1.6666", "", "33.33", "0", "10", "0.8333"});
      r.depEjercicio = importe();
      r.depAjustada = importe();
      r.depAcumulada = importe();
      r.difDepAjustada = importe();
      r.topeado = raro && uno(8) == 0 ? de({"-1", "", "x", "1"}) : QStringLiteral("0");
      r.blanqueado = raro && uno(8) == 0 ? de({"-1", "", "x"}) : QStringLiteral("0");
      r.idControl = raro && uno(4) == 0 ? de({"7", " 3", "", "\xe9"}) : QString();
      hoja.push_back(ARegistro(r));
    }
    return hoja;
  }

  static std::vector<RegPlanilla*> Punteros(std::vector<RegPlanilla>& registros) {
    std::vector<RegPlanilla*> p;
    for (RegPlanilla& r : registros) p.push_back(&r);
    return p;
  }
};

TEST_F(RegistrosSinPaginaTest, CadaHojaSorteadaQuedaComoLaDejaSuPagina) {
  int calculadas = 0, declinadas = 0;
  for (QChar marca : {QLatin1Char('.'), QLatin1Char(',')}) {
    vbrt::SetRegionalSeparators(marca, marca == u'.' ? QLatin1Char(',') : QLatin1Char('.'));
    std::mt19937 azar(marca == u'.' ? 2026u : 77u);
    for (int caso = 0; caso < 3000; ++caso) {
      const std::vector<RegPlanilla> sorteada = Sortear(azar);
      std::vector<RegPlanilla> directos = sorteada, cargados = sorteada;
      const std::vector<RegPlanilla*> d = Punteros(directos), c = Punteros(cargados);
      mensajes.shown.clear();
      const bool hecho = PlanillaCalculo::CalcularRegistros(d);
      PlanillaCalculo pagina;
      pagina.CargarRegistros(QStringLiteral("1"), c);
      for (size_t i = 0; i < sorteada.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("caso %1, marca %2, registro %3: %4")
                         .arg(caso)
                         .arg(marca)
                         .arg(i)
                         .arg(QString::fromLatin1(sorteada[i].Bytes()))
                         .toStdString());
        // Computed, as the page leaves it; declined, as it was.
        EXPECT_EQ(directos[i].Bytes(), hecho ? cargados[i].Bytes() : sorteada[i].Bytes());
      }
      // A sheet whose load tells an error is never one computed without its page.
      EXPECT_TRUE(!hecho || mensajes.shown.isEmpty()) << "caso " << caso;
      ++(hecho ? calculadas : declinadas);
    }
  }
  // Both ways are taken, the one without a page for most sheets.
  EXPECT_GT(calculadas, 2500);
  EXPECT_GT(declinadas, 300);
}

}  // namespace
