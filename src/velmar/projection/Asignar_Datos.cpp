#include "velmar/projection/Asignar_Datos.h"

#include "velmar/projection/frm_VelmarP.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Controles.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/DerechosProyeccion.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QSet>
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

// A subgroup's real balance of a month as the grid shows it: whole units.
Currency SaldoRedondeado(const Currency& suma) { return suma.Round(0); }

// Plain digits of a whole amount: no grouping, "-" when negative, "0" for zero.
// Appends a row with the label in column 0; returns its index.
int AgregarFila(QTableWidget* g, const QString& etiqueta = QString()) {
  const int fila = g->rowCount();
  g->setRowCount(fila + 1);
  GrillaProyeccion::SetTextMatrix(g, fila, 0, etiqueta);
  return fila;
}

CalculoSaldos& CalculoInstalado() {
  static CalculoSaldos calcular;
  static const bool unido = EstadoPrograma::Unir([] { calcular = nullptr; });
  (void)unido;
  return calcular;
}

// The reader's real balances of the definition, `meses` periods of each subgroup in
// the definition's order, each summed over the subgroup's rows and rounded to whole
// units: worked out from what he may read, nothing written and no write lock taken.
// False when they could not be had (he has been told): no figure may be shown then.
// `suyas`: a build's, which keeps what it read of each account (see KtVelmRp::SaldosCalculados),
// their lines only counted when `soloContar`.
bool SaldosReconstruidos(const QString& codigo, const DefinicionVelmar& definicion, int meses,
                         QList<QList<Currency>>& saldos,
                         QHash<QString, CuentasOcultas::SumaDeLineas>* suyas = nullptr, bool soloContar = false) {
  saldos.clear();
  std::optional<CuentasOcultas::LineasQueCuentan> regla;
  if (suyas && CuentasOcultas::DiarioPorSinonimo()) regla = DerechosProyeccion::LineasQueCuentan(codigo);
  if (regla) regla->soloContar = soloContar;
  const CuentasOcultas::LineasQueCuentan* digerir = regla ? &*regla : nullptr;
  const std::optional<KtVelmRp::SaldosCalculados> calculados =
      CalculoInstalado() ? CalculoInstalado()(codigo, digerir)
                         : KtVelmRp::CalcularSaldos(codigo, QStringLiteral("Asignar_Datos"), digerir);
  if (!calculados) return false;
  if (suyas) *suyas = calculados->Suyas;
  // The rows a subgroup's sum takes in: those of its group and subgroup, the subgroup
  // row with its accounts; a row without a name belongs to none.
  QHash<QString, SaldosVelmar> porSubgrupo;
  for (int i = 0; i < calculados->Definicion.Filas.size(); ++i) {
    const AlmacenVelmar::FilaSaldos& fila = calculados->Definicion.Filas.at(i);
    if (fila.NombreNulo) continue;
    SaldosVelmar& suma = porSubgrupo[ClaveSubgrupo(fila.Grupo, fila.Subgrupo)];
    for (int n = 0; n < 12; ++n) suma[n] += calculados->Saldos.at(i)[n];
  }
  for (const GrupoVelmar& grupo : definicion.Grupos)
    for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos) {
      const SaldosVelmar suma = porSubgrupo.value(ClaveSubgrupo(grupo.Nombre, subgrupo.Nombre));
      QList<Currency> delSubgrupo;
      for (int k = 1; k <= meses && k <= 12; ++k) delSubgrupo << SaldoRedondeado(suma[k - 1]);
      saldos << delSubgrupo;
    }
  return true;
}

// The opening balance as the grid holds it: whole units, in its one amount format
// like every other amount of the grid (an abandoned read gives 0).
Currency SaldoInicialRedondeado(const Variant& inicial) {
  const QString texto = inicial.IsNull() || inicial.IsEmpty() ? QString() : vbrt::CStr(inicial.ToCurrency());
  return GrillaProyeccion::RedondearImporte(Utilidades::TextoAImporte(texto));
}

}  // namespace

QString ClaveSubgrupo(const QString& grupo, const QString& subgrupo) {
  return vbrt::Trim(grupo).toUpper() + QLatin1Char('|') + vbrt::Trim(subgrupo).toUpper();
}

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
  pantalla.Derechos.reset();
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

  QHash<QString, CuentasOcultas::SumaDeLineas> suyas;  // what the build read of each account
  if (!definicion->Grupos.isEmpty()) {
    QList<QList<Currency>> saldos;
    if (!SaldosReconstruidos(codigo, *definicion, std::min(np, 12), saldos, &suyas)) return;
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
  // Only a grid built whole is a projection: what its figures were built under, the
  // rights of this moment, goes with it.
  if (!p.Abandonado())
    p.Paso([&] {
      pantalla.Derechos = std::make_shared<const DerechosProyeccion::Construccion>(
          DerechosProyeccion::AlConstruir(codigo, g, suyas));
    });
}

void SetCalculoSaldos(CalculoSaldos calcular) { CalculoInstalado() = std::move(calcular); }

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
                                        "A.ES_SALDO_APERTURA = 1 AND A.[DEBE-HABER] IN ('D', 'H') AND ") +
                             CuentasOcultas::CuentaVisible(QStringLiteral("P.CUENTA")) +
                             QStringLiteral(" GROUP BY A.[DEBE-HABER]"),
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

bool CifrasDeSuUsuario(const QString& codigo, int meses, CifrasPropias& propias,
                       QHash<QString, CuentasOcultas::SumaDeLineas>* contadas) {
  QList<QList<Currency>> saldos;
  if (!SaldosReconstruidos(codigo, *propias.definicion, meses, saldos, contadas, true)) return false;
  int i = 0;
  for (const GrupoVelmar& grupo : propias.definicion->Grupos)
    for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos)
      propias.subgrupos.insert(ClaveSubgrupo(grupo.Nombre, subgrupo.Nombre), saldos.at(i++));
  Procedimiento p(QStringLiteral("AsignaVelmProyectado"));
  p.Paso([&] {
    propias.inicial =
        SaldoInicialRedondeado(ObtieneSaldoInicial(codigo, vbrt::Trim(propias.definicion->Periodos.value(0))));
  });
  return !p.Abandonado();
}
