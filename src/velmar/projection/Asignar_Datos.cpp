#include "velmar/projection/Asignar_Datos.h"

#include "velmar/projection/frm_VelmarP.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Controles.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

QDate PrimerDia(const QString& periodo) {
  const QDateTime d = vbrt::CDate(QStringLiteral("01/") + vbrt::Trim(periodo));
  return QDate(d.date().year(), d.date().month(), 1);
}

QString TextoPeriodo(const QDate& d) { return vbrt::Format(d, QStringLiteral("mm/yyyy")); }

// Plain digits of a whole amount: no grouping, "-" when negative, "0" for zero.
// Appends a row with the label in column 0; returns its index.
int AgregarFila(QTableWidget* g, const QString& etiqueta = QString()) {
  const int fila = g->rowCount();
  g->setRowCount(fila + 1);
  GrillaProyeccion::SetTextMatrix(g, fila, 0, etiqueta);
  return fila;
}

// The definition's balances rebuilt for this reader and read, `meses` periods of each
// subgroup in the definition's order, in one transaction: the write lock the rebuild
// takes is held until they are read, so another user's rebuild cannot come between
// and leave his figures in this reader's projection. False when the rebuild did not
// stand or the user gave up on a busy database: no figure may be shown then. Not
// `guardar`: the rebuild is undone once read, so a check that only compares leaves
// the stored balances as they were.
bool SaldosReconstruidos(const QString& codigo, const DefinicionVelmar& definicion, int meses,
                         QList<QList<Currency>>& saldos, bool guardar = true) {
  Procedimiento p(QStringLiteral("Asignar_Datos"));
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn, p);
  if (!t) return false;
  if (!SaldosDelLector(codigo)) {
    t->Deshacer();
    return false;
  }
  saldos.clear();
  for (const GrupoVelmar& grupo : definicion.Grupos)
    for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos) {
      QList<Currency> delSubgrupo;
      for (int k = 1; k <= meses; ++k)
        delSubgrupo << ObtieneSaldosGrupo(codigo, grupo.Nombre, subgrupo.Nombre, QString::number(k));
      saldos << delSubgrupo;
    }
  if (guardar) return t->Confirmar();
  t->Deshacer();
  return true;
}

// The opening balance as the grid holds it: whole units, in its one amount format
// like every other amount of the grid (an abandoned read gives 0).
Currency SaldoInicialRedondeado(const Variant& inicial) {
  const QString texto = inicial.IsNull() || inicial.IsEmpty() ? QString() : vbrt::CStr(inicial.ToCurrency());
  return GrillaProyeccion::RedondearImporte(Utilidades::TextoAImporte(texto));
}

QString ClaveSubgrupo(const QString& grupo, const QString& subgrupo) {
  return vbrt::Trim(grupo).toUpper() + QLatin1Char('|') + vbrt::Trim(subgrupo).toUpper();
}

}  // namespace

QStringList EncabezadosProyeccion(const QStringList& periodosDefinicion, const QString& periodoFin) {
  QStringList encabezados;
  for (const QString& p : periodosDefinicion) {
    if (vbrt::Trim(p).isEmpty()) break;
    encabezados << TextoPeriodo(PrimerDia(p).addYears(1));
  }
  if (!vbrt::Trim(periodoFin).isEmpty() && !encabezados.isEmpty()) {
    const QDate ultimo = PrimerDia(encabezados.last());
    const QDate fin = PrimerDia(periodoFin);
    for (int j = 1;; ++j) {
      const QDate mes = ultimo.addMonths(j);
      if (mes > fin) break;
      encabezados << TextoPeriodo(mes);
    }
  }
  return encabezados;
}

void Asignar_Datos(frm_VelmarP& pantalla, const QString& codigo) {
  const QString periodoFin = pantalla.CajaPeriodoFin() ? pantalla.CajaPeriodoFin()->text() : QString();
  using namespace GrillaProyeccion;
  QTableWidget* g = pantalla.MSFlexGrid1;
  pantalla.Modo = ModoEdicion::Modificacion;
  Procedimiento p(QStringLiteral("Asignar_Datos"));
  std::optional<DefinicionVelmar> definicion;
  p.Paso([&] { definicion = AlmacenVelmar::Cargar(codigo); });
  if (p.Abandonado() || !definicion) return;

  QStringList encabezados;
  QStringList periodos;
  p.Paso([&] {
    periodos.clear();
    for (const QString& periodo : definicion->Periodos) periodos << vbrt::Trim(periodo);
    encabezados = EncabezadosProyeccion(periodos, periodoFin);
  });
  if (p.Abandonado()) return;
  const int np = static_cast<int>(encabezados.size());
  const int m = np + 2;
  p.Paso([&] {
    g->setColumnCount(0);
    g->setColumnCount(m);
    for (int c = 0; c < m; ++c)
      if (!g->item(0, c)) g->setItem(0, c, new QTableWidgetItem);
    for (int k = 1; k <= np; ++k) SetTextMatrix(g, 0, k, encabezados[k - 1]);
  });
  if (p.Abandonado()) return;

  if (!definicion->Grupos.isEmpty()) {
    QList<QList<Currency>> saldos;
    if (!SaldosReconstruidos(codigo, *definicion, std::min(np, 12), saldos)) return;
    p.Paso([&] {
      AgregarFila(g);
      AgregarFila(g, kSaldoInicial);
      Marcar_Fila(g, kFilaSaldoInicial, ColorMarca());
      QCoreApplication::processEvents();
      SetCellFontBold(g, kFilaSaldoInicial, 0, true);
    });
    Variant inicial;
    p.Paso([&] { inicial = ObtieneSaldoInicial(codigo, periodos.value(0)); });
    p.Paso([&] { AgregarFila(g); });
    p.Paso([&] {
      const Currency saldo = SaldoInicialRedondeado(inicial);
      SetImporte(g, kFilaSaldoInicial, 1, saldo);
      SetImporte(g, kFilaSaldoInicial, m - 1, saldo);
    });
    p.Paso([&] { g->setColumnWidth(0, Twips(kAnchoEtiquetaTwips)); });
    if (p.Abandonado()) return;
    int n = 0;
    for (const GrupoVelmar& grupo : definicion->Grupos) {
      p.Paso([&] {
        const int fila = AgregarFila(g, grupo.Nombre);
        Marcar_Fila(g, fila, ColorMarca());
      });
      for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos) {
        const QList<Currency>& delSubgrupo = saldos.at(n++);
        if (!p.Paso([&] {
              const int fila = AgregarFila(g, subgrupo.Nombre);
              for (int k = 1; k <= delSubgrupo.size(); ++k) SetImporte(g, fila, k, delSubgrupo.at(k - 1));
            }))
          break;
      }
      if (p.Abandonado()) return;
    }
  }

  p.Paso([&] {
    AgregarFila(g);
    const int ultima = AgregarFila(g, kSaldoFinal);
    SetCellFontBold(g, ultima, 0, true);
    Marcar_Fila(g, ultima, ColorMarca());
  });
  p.Paso([&] { SetTextMatrix(g, 0, m - 1, kTotal); });
  p.Paso([&] {
    pantalla.Calcular_Totales(1);
  });
  p.Paso([&] { Marcar_Columna(g, m - 1, ColorMarca()); });
}

namespace {

std::function<bool(const QString&)>& ReconstruccionInstalada() {
  static std::function<bool(const QString&)> reconstruir;
  static const bool unido = EstadoPrograma::Unir([] { reconstruir = nullptr; });
  (void)unido;
  return reconstruir;
}

}  // namespace

bool SaldosDelLector(const QString& codigo) {
  if (ReconstruccionInstalada()) return ReconstruccionInstalada()(codigo);
  return KtVelmRp::ArmarSaldosVelm(codigo);
}

void SetReconstruccionSaldos(std::function<bool(const QString& codigo)> reconstruir) {
  ReconstruccionInstalada() = std::move(reconstruir);
}

Currency ObtieneSaldosGrupo(const QString& codigo, const QString& grupo, const QString& subgrupo,
                            const QString& periodo) {
  Procedimiento p(QStringLiteral("ObtieneSaldosGrupo"));
  Currency suma;
  // The column number is the caller's period number, nothing typed by a user; it
  // still must be a number from 1 to 12 to name a column.
  p.Paso([&] { suma = AlmacenVelmar::SaldoSubgrupo(codigo, grupo, subgrupo, vbrt::Trim(periodo).toInt()); });
  if (p.Abandonado()) return Currency();
  return suma.Round(0);
}

Variant ObtieneSaldoInicial(const QString& codigo, const QString& periodo) {
  ado::Recordset sumas;
  Procedimiento p(QStringLiteral("ObtieneSaldoInicial"));
  Currency total;
  int ejercicio = 0;
  p.Paso([&] { ejercicio = static_cast<int>(vbrt::Val(Periodo_Fecha(periodo))); });
  // One pass over the journal's account index for all the principal accounts: the
  // trimming is done on the definition's side and the fiscal year is matched as the
  // journal stores it, so the journal's columns are compared bare. An account listed
  // twice joins twice and counts twice, as each listed row adds its own balance.
  p.Paso([&] {
    total = Currency();
    gDB().AbrirRecordset(QStringLiteral("SELECT A.[DEBE-HABER] AS DH, SUM(A.IMPORTE) AS TOTAL "
                                        "FROM MA_VELM_CTAS_PRINCIPALES P INNER JOIN MV_ASIENTOS A "
                                        "ON A.CUENTA = LTRIM(RTRIM(P.CUENTA)) "
                                        "WHERE LTRIM(RTRIM(P.CODIGO_VELM)) = ? AND A.PERIODO = ? AND "
                                        "A.ES_SALDO_APERTURA = 1 AND A.[DEBE-HABER] IN ('D', 'H') "
                                        "GROUP BY A.[DEBE-HABER]"),
                         {Variant(codigo.trimmed()), Variant(QString::number(ejercicio))}, sumas, &gDB().gCnn);
    for (; !sumas.Eof(); sumas.MoveNext()) {
      const Currency s = Utilidades::NoNuloImporte(sumas.Value(QStringLiteral("TOTAL")));
      const bool debe = Utilidades::NoNuloTexto(sumas.Value(QStringLiteral("DH"))).trimmed().toUpper() == QLatin1String("D");
      total += debe ? s : -s;
    }
  });
  gDB().CierraRecordset(sumas);
  if (p.Abandonado()) return Variant();
  return Variant(total);
}

QString Periodo_Fecha(const QString& periodo) {
  Procedimiento p(QStringLiteral("Periodo_Fecha"));
  QString resultado;
  p.Paso([&] {
    const int mes = vbrt::Mid(periodo, 1, 2).toInt();
    const int anio = vbrt::Mid(periodo, 4, 4).toInt();
    const QDate primero(anio, mes, 1);
    if (!primero.isValid()) throw VbError(13, QStringLiteral("Type mismatch"));
    // The month as a whole: its first day within the fiscal year's two dates.
    for (const AlmacenContable::FilaEjercicio& e : AlmacenContable::LeerEjercicios(AlmacenContable::Fallo::Caja)) {
      const QDate desde = e.fechaDesde.ToDate().date();
      const QDate hasta = e.fechaHasta.ToDate().date();
      const QDate inicioDesde(desde.year(), desde.month(), 1);
      if (primero >= inicioDesde && primero <= hasta) {
        resultado = Utilidades::NoNuloTexto(e.periodo);
        break;
      }
    }
  });
  if (p.Abandonado()) return QString();
  return resultado;
}

namespace {

// What a reader the route narrows is owed by a definition: his real balances of each
// subgroup (by group and subgroup) and his opening balance, rebuilt with his rights.
struct CifrasPropias {
  std::optional<DefinicionVelmar> definicion;
  QHash<QString, QList<Currency>> subgrupos;
  Currency inicial;
};

enum class Lector { Libre, Narrado, Abandonado };

// Libre: the reader's rights narrow nothing of the definition (or it is gone), so any
// stored figure is his to see. Narrado: `propias` holds what his rights give, the
// `meses` real months of each subgroup. Abandonado: they could not be had (he has
// been told).
// `guardar` as for SaldosReconstruidos.
Lector CifrasDeSuUsuario(const QString& codigo, int meses, CifrasPropias& propias, const QString& nombreProc,
                         bool guardar) {
  Procedimiento p(nombreProc);
  bool restringido = CuentasOcultas::UsuarioAcotado();
  p.Paso([&] {
    propias.definicion = AlmacenVelmar::Cargar(codigo);
    restringido = restringido || AlmacenVelmar::TieneOcultas(codigo);
  });
  if (p.Abandonado()) return Lector::Abandonado;
  if (!propias.definicion || !restringido) return Lector::Libre;
  if (!propias.definicion->Grupos.isEmpty()) {
    QList<QList<Currency>> saldos;
    if (!SaldosReconstruidos(codigo, *propias.definicion, meses, saldos, guardar)) return Lector::Abandonado;
    int i = 0;
    for (const GrupoVelmar& grupo : propias.definicion->Grupos)
      for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos)
        propias.subgrupos.insert(ClaveSubgrupo(grupo.Nombre, subgrupo.Nombre), saldos.at(i++));
  }
  p.Paso([&] {
    propias.inicial =
        SaldoInicialRedondeado(ObtieneSaldoInicial(codigo, vbrt::Trim(propias.definicion->Periodos.value(0))));
  });
  return p.Abandonado() ? Lector::Abandonado : Lector::Narrado;
}

// Each subgroup row of the grid that the definition holds, with the reader's own
// balances of it; a row the user added (no subgroup of the definition) is typed only.
void FilasDeSubgrupo(const QTableWidget* g, const CifrasPropias& propias,
                     const std::function<void(int fila, const QList<Currency>& suyos)>& fila) {
  using namespace GrillaProyeccion;
  QString grupo;
  for (int r = kPrimeraFilaGrupos; r <= g->rowCount() - 3; ++r) {
    const QString etiqueta = vbrt::Trim(TextMatrix(g, r, 0));
    if (etiqueta.isEmpty()) continue;
    if (Marcada(g, r, 0)) {
      grupo = etiqueta;
      continue;
    }
    const auto suyos = propias.subgrupos.constFind(ClaveSubgrupo(grupo, etiqueta));
    if (suyos != propias.subgrupos.constEnd()) fila(r, *suyos);
  }
}

bool RealesIguales(const QTableWidget* g, int fila, const QList<Currency>& suyos) {
  for (int c = 1; c <= suyos.size(); ++c)
    if (GrillaProyeccion::ImporteCelda(g, fila, c) != suyos.at(c - 1)) return false;
  return true;
}

bool InicialIgual(const QTableWidget* g, const CifrasPropias& propias) {
  using namespace GrillaProyeccion;
  return g->rowCount() > kFilaSaldoInicial && g->columnCount() > 1 &&
         ImporteCelda(g, kFilaSaldoInicial, 1) == propias.inicial;
}

int MesesReales(const QTableWidget* g) { return std::max(0, std::min(g->columnCount() - 2, 12)); }

}  // namespace

bool CifrasDelLector(frm_VelmarP& pantalla, const QString& Codigo) {
  using namespace GrillaProyeccion;
  const QString codigo = vbrt::Trim(Codigo);
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int n = g->rowCount();
  const int m = g->columnCount();
  // A grid without a subgroup row has no real balance to be his or not.
  if (n < kPrimeraFilaGrupos || m < 3) return true;
  CifrasPropias propias;
  const Lector lector =
      CifrasDeSuUsuario(codigo, MesesReales(g), propias, QStringLiteral("AsignaVelmProyectado"), true);
  if (lector == Lector::Abandonado) return false;
  if (lector == Lector::Libre || propias.definicion->Grupos.isEmpty()) return true;

  Procedimiento p(QStringLiteral("AsignaVelmProyectado"));
  bool cambiadas = false;
  p.Paso([&] {
    // A subgroup whose real balances are his keeps what was projected from them;
    // one whose are not was built from other figures, projections included.
    FilasDeSubgrupo(g, propias, [&](int r, const QList<Currency>& suyos) {
      if (RealesIguales(g, r, suyos)) return;
      cambiadas = true;
      for (int c = 1; c <= m - 2; ++c) {
        if (c <= suyos.size()) SetImporte(g, r, c, suyos.at(c - 1));
        else SetTextMatrix(g, r, c, QString());
      }
    });
    if (!InicialIgual(g, propias)) {
      cambiadas = true;
      SetImporte(g, kFilaSaldoInicial, 1, propias.inicial);
    }
    if (cambiadas) pantalla.Calcular_Totales(1);
  });
  if (p.Abandonado()) return false;
  if (cambiadas)
    MsgBox(QStringLiteral("Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: se "
                          "muestran las suyas, sin lo proyectado sobre las otras."),
           vb::OKOnly + vb::Information, QStringLiteral("Aviso al Operador"));
  return true;
}

std::optional<bool> CifrasAjenas(const QTableWidget& guardada, const QString& Codigo) {
  const QTableWidget* g = &guardada;
  CifrasPropias propias;
  const Lector lector =
      CifrasDeSuUsuario(vbrt::Trim(Codigo), MesesReales(g), propias, QStringLiteral("Actualizar_Datos"), false);
  if (lector == Lector::Abandonado) return std::nullopt;
  if (lector == Lector::Libre) return false;
  // His only when what it shows is what his rights give: each subgroup it holds, and
  // at least one when the definition has any, and the opening balance.
  bool ajenas = !InicialIgual(g, propias);
  int halladas = 0;
  FilasDeSubgrupo(g, propias, [&](int r, const QList<Currency>& suyos) {
    ++halladas;
    ajenas = ajenas || !RealesIguales(g, r, suyos);
  });
  return ajenas || (halladas == 0 && !propias.subgrupos.isEmpty());
}
