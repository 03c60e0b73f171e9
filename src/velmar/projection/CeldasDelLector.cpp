#include "velmar/projection/CeldasDelLector.h"

#include "data/CuentasOcultas.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QSet>
#include <QTableWidget>
#include <algorithm>

namespace {

// How many of the grid's period columns hold real balances: the definition's months,
// twelve at most; the later ones are projected.
int MesesReales(const QTableWidget* g, const DefinicionVelmar& d) {
  int meses = 0;
  while (meses < std::min<int>(12, static_cast<int>(d.Periodos.size())) && !vbrt::Trim(d.Periodos.at(meses)).isEmpty())
    ++meses;
  return std::max(0, std::min(g->columnCount() - 2, meses));
}

// Which cells an account reaches:
// - every real month of every subgroup: the balance rebuild lays the difference an
//   entry's principal lines leave on the first account row it writes, which may sit in
//   another subgroup, so an account read otherwise can move any subgroup's;
// - every projected month of those subgroups too: a projected month holds what was
//   typed over the real ones (a variation only moves a cell's own amount), so it was
//   projected over whatever reached them;
// - the opening balance, for a principal account: it sums their opening entries.
// A row added on the screen holds only what was typed. Its owner's projected months are
// what he typed, whatever he reads now: they stay. The rows where a cell changed, in
// order.
QList<int> PonerLasSuyas(QTableWidget* g, const CifrasPropias& propias, const DerechosProyeccion::Registro& registro,
                         const DerechosProyeccion::Lectura& lectura, int meses, bool suya) {
  using namespace GrillaProyeccion;
  QList<int> cambiadas;
  const auto cambiada = [&](int r) {
    if (!cambiadas.contains(r)) cambiadas << r;
  };
  const auto poner = [&](int r, int c, const Currency& importe) {
    if (ImporteCelda(g, r, c) == importe) return;
    SetImporte(g, r, c, importe);
    cambiada(r);
  };
  const auto vaciar = [&](int r, int c) {
    if (vbrt::Trim(TextMatrix(g, r, c)).isEmpty()) return;
    SetTextMatrix(g, r, c, QString());
    cambiada(r);
  };
  // An earlier record tells the definition's rows by those its accounts reached when
  // saved (a subgroup since removed has no figure of his: its months go empty).
  QSet<int> recordadas;
  for (const DerechosProyeccion::Cuenta& c : registro.cuentas)
    for (int f : c.filas) recordadas.insert(f);
  for (const FilaSubgrupo& s : Subgrupos(g)) {
    const int r = s.fila;
    const auto suyos = propias.subgrupos.constFind(ClaveSubgrupo(s.grupo, s.subgrupo));
    const bool deLaDefinicion = suyos != propias.subgrupos.constEnd();
    const bool tecleada =
        registro.tecleadas ? registro.tecleadas->contains(r) : !deLaDefinicion && !recordadas.contains(r);
    if (tecleada || lectura.todo) continue;
    for (int c = 1; c <= meses; ++c) {
      if (deLaDefinicion && c <= suyos->size()) poner(r, c, suyos->at(c - 1));
      else vaciar(r, c);
    }
    if (!suya)
      for (int c = meses + 1; c <= g->columnCount() - 2; ++c) vaciar(r, c);
  }
  if (!lectura.inicial) poner(kFilaSaldoInicial, 1, propias.inicial);
  std::sort(cambiadas.begin(), cambiadas.end());
  return cambiadas;
}

}  // namespace

bool CifrasDelLector(frm_VelmarP& pantalla, const QString& Codigo, const DerechosProyeccion::Registro& registro) {
  using namespace GrillaProyeccion;
  const QString codigo = vbrt::Trim(Codigo);
  QTableWidget* g = pantalla.MSFlexGrid1;
  Procedimiento p(QStringLiteral("AsignaVelmProyectado"));
  DerechosProyeccion::Lectura lectura;
  CifrasPropias propias;
  // A grid without a subgroup row has no real balance to be his or not.
  const bool sinSubgrupos = g->rowCount() < kPrimeraFilaGrupos || g->columnCount() < 3;
  // Another's projection, opened by a reader whose journal is narrowed, nearly always
  // holds lines he does not read: his own figures are worked out first, and what that
  // read took of each account's lines is set against the journal's lines counted on
  // the account index. That is one read of his lines, where telling first whether he
  // needs his figures read them once to tell and again to work them out.
  bool calculadas = false;
  QHash<QString, CuentasOcultas::SumaDeLineas> suyas;
  int meses = 0;
  if (!sinSubgrupos && CuentasOcultas::DiarioPorSinonimo() && !DerechosProyeccion::EsDelUsuario(registro)) {
    p.Paso([&] { propias.definicion = AlmacenVelmar::Cargar(codigo); });
    if (p.Abandonado()) return false;
    if (propias.definicion && !propias.definicion->Grupos.isEmpty()) {
      meses = MesesReales(g, *propias.definicion);
      if (!CifrasDeSuUsuario(codigo, meses, propias, &suyas)) return false;
      calculadas = true;
    }
  }
  p.Paso([&] {
    lectura = DerechosProyeccion::Leer(codigo, registro, calculadas ? &suyas : nullptr);
    if (!lectura.todo && !sinSubgrupos && !propias.definicion) propias.definicion = AlmacenVelmar::Cargar(codigo);
  });
  if (p.Abandonado()) return false;
  // What each cell shown was built under goes with the grid to its next save.
  const auto llevar = [&] {
    pantalla.Derechos = std::make_shared<const DerechosProyeccion::Construccion>(
        DerechosProyeccion::AlCargar(g, registro, lectura));
  };
  if (lectura.todo || sinSubgrupos) {
    llevar();
    return true;
  }
  if (!calculadas) {
    if (propias.definicion) {
      meses = MesesReales(g, *propias.definicion);
      if (!propias.definicion->Grupos.isEmpty() && !CifrasDeSuUsuario(codigo, meses, propias)) return false;
    } else {
      // No definition left to rebuild his figures from: no real month may be shown.
      meses = std::min(12, g->columnCount() - 2);
    }
  }
  QList<int> cambiadas;
  const bool suya = DerechosProyeccion::EsDelUsuario(registro);
  p.Paso([&] {
    cambiadas = PonerLasSuyas(g, propias, registro, lectura, meses, suya);
    if (!cambiadas.isEmpty()) pantalla.Calcular_Totales(1);
  });
  if (p.Abandonado()) return false;
  llevar();
  if (cambiadas.isEmpty()) return true;
  if (suya) {
    // His own: he is told which rows show his balances now.
    QStringList filas;
    for (int r : cambiadas) filas << vbrt::Trim(TextMatrix(g, r, 0));
    MsgBox(QStringLiteral("Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: en "
                          "los meses reales de estas filas se muestran las suyas; los meses proyectados quedan como "
                          "los grabó.\n\n") +
               filas.join(QLatin1Char('\n')),
           vb::OKOnly + vb::Information, QStringLiteral("Aviso al Operador"));
  } else {
    MsgBox(QStringLiteral("Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: se "
                          "muestran las suyas, sin lo proyectado sobre las otras."),
           vb::OKOnly + vb::Information, QStringLiteral("Aviso al Operador"));
  }
  return true;
}
