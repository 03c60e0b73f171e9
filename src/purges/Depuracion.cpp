#include "purges/Depuracion.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QMap>
#include <memory>
#include <optional>

namespace Depuracion {
namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

ado::Connection& Cn() { return gDB().gCnn; }

// Runs `trabajo` as one unit on the shared connection under p's error contract;
// true when it committed. Ignore cannot go on inside a unit: it ends it like Abort.
// Another workstation holding the database is told by the busy box; giving up
// there leaves the unit undone.
bool Unidad(Procedimiento& p, const std::function<void(Transaccion&)>& trabajo) {
  p.SetIgnorarTermina(true);
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(Cn(), p);
  if (!t) return false;
  trabajo(*t);
  return t->Confirmar();
}

// Deletes the rows of the step's table that its selection finds (all of them, or the
// TOP part that `top` names), matched by their ID. Written as a plain DELETE with IN,
// which every engine takes; the route reads the selection through the user's synonym
// and leaves the target the table's. The table and its selection are the step table's
// own texts; the cut-off is the selection's one bound value.
QString BorradoPorIdentidad(const TablaLotes& t, bool porLotes) {
  return QStringLiteral("DELETE FROM ") + t.tabla + QStringLiteral(" WHERE ID IN (SELECT ") +
         (porLotes ? QStringLiteral("TOP 5 PERCENT ") : QString()) + t.tabla + QStringLiteral(".ID ") + t.seleccion +
         QStringLiteral(")");
}

// The journal's batch: the lines the TOP part of the selection finds, matched by the
// six columns that tell the suite's journal lines apart (it has no other key). The
// correlation names the deleted table with the marker, so that the route never
// turns it into the user's synonym. Its values are bound: the cut-off, the batch's
// row count and the cut-off again.
QString BorradoDeDiario() {
  return QStringLiteral("DELETE FROM MV_ASIENTOS WHERE FECHA < ? AND EXISTS (SELECT 1 FROM (SELECT TOP (?)"
                        " CUENTA, SECUENCIA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG FROM MV_ASIENTOS "
                        "WHERE FECHA < ?) T1 WHERE T1.CUENTA = @Admin_MV_ASIENTOS.CUENTA AND T1.SECUENCIA = "
                        "@Admin_MV_ASIENTOS.SECUENCIA AND T1.MES_OPERATIVO = @Admin_MV_ASIENTOS.MES_OPERATIVO AND "
                        "T1.[NUMERO ASIENTO] = @Admin_MV_ASIENTOS.[NUMERO ASIENTO] AND T1.PERIODO = "
                        "@Admin_MV_ASIENTOS.PERIODO AND T1.TIPO_REG = @Admin_MV_ASIENTOS.TIPO_REG)");
}

}  // namespace

QDate LeerFecha(const QString& texto) {
  const QString t = texto.trimmed();
  for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
    if (d.isValid()) return d;
  }
  return QDate();
}

Variant LimiteFecha(const QDate& corte) {
  // Bound as a date, so that each engine compares it with its own stored dates:
  // nothing typed reaches the statement and no language setting reads it.
  return Variant(corte.addDays(1));
}

const TablaLotes* Tabla(const QString& paso) {
  // Every table and selection is written out here: the statements take no name from
  // anywhere else.
  static const QMap<QString, TablaLotes> tablas = [] {
    QMap<QString, TablaLotes> m;
    m.insert(QStringLiteral("DepuraAplicaciones"),
             // The journal is read whole, past the user's synonym: the journal step
             // deletes every line before the cut-off, so no application may stay
             // pointing at one of them.
             TablaLotes{QStringLiteral("MV_APLICACION"),
                        QStringLiteral("FROM MV_APLICACION INNER JOIN @Admin_MV_ASIENTOS D ON D.CUENTA = "
                                       "MV_APLICACION.CUENTA AND D.TC = MV_APLICACION.TC AND "
                                       "D.SUCURSAL = MV_APLICACION.SUCURSAL AND D.NUMERO = "
                                       "MV_APLICACION.NUMERO AND D.Letra = MV_APLICACION.Letra "
                                       "WHERE D.FECHA < ?")});
    m.insert(QStringLiteral("DepuraVCpteInsumos"),
             TablaLotes{QStringLiteral("V_MV_CPTEINSUMOS"),
                        QStringLiteral("FROM V_MV_CPTEINSUMOS INNER JOIN V_MV_CPTE ON V_MV_CPTE.TC = V_MV_CPTEINSUMOS.TC AND "
                                       "V_MV_CPTE.IDCOMPROBANTE = V_MV_CPTEINSUMOS.IDCOMPROBANTE WHERE V_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraVCpteObserv"),
             TablaLotes{QStringLiteral("V_MV_CPTE_OBSERV"),
                        QStringLiteral("FROM V_MV_CPTE_OBSERV INNER JOIN V_MV_CPTE ON V_MV_CPTE.TC = V_MV_CPTE_OBSERV.TC AND "
                                       "V_MV_CPTE.IDCOMPROBANTE = V_MV_CPTE_OBSERV.IDCOMPROBANTE WHERE V_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraVCpteTareas"),
             TablaLotes{QStringLiteral("V_MV_CPTETAREAS"),
                        QStringLiteral("FROM V_MV_CPTETAREAS INNER JOIN V_MV_CPTE ON V_MV_CPTE.TC = V_MV_CPTETAREAS.TC AND "
                                       "V_MV_CPTE.IDCOMPROBANTE = V_MV_CPTETAREAS.IDCOMPROBANTE WHERE V_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraVCpteDoc"),
             TablaLotes{QStringLiteral("V_MV_CPTEDOC"),
                        QStringLiteral("FROM V_MV_CPTEDOC INNER JOIN V_MV_CPTE ON V_MV_CPTE.TC = V_MV_CPTEDOC.TC AND "
                                       "V_MV_CPTE.IDCOMPROBANTE = V_MV_CPTEDOC.IDCOMPROBANTE WHERE V_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraVCpte"),
             TablaLotes{QStringLiteral("V_MV_CPTE"), QStringLiteral("FROM V_MV_CPTE WHERE FECHA < ?")});
    m.insert(QStringLiteral("DepuraCCpteInsumos"),
             TablaLotes{QStringLiteral("C_MV_CPTEINSUMOS"),
                        QStringLiteral("FROM C_MV_CPTEINSUMOS INNER JOIN C_MV_CPTE ON C_MV_CPTE.TC = C_MV_CPTEINSUMOS.TC AND "
                                       "C_MV_CPTE.CUENTA = C_MV_CPTEINSUMOS.CUENTA AND C_MV_CPTE.IDCOMPROBANTE = "
                                       "C_MV_CPTEINSUMOS.IDCOMPROBANTE WHERE C_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraCCpteObserv"),
             TablaLotes{QStringLiteral("C_MV_CPTE_OBSERV"),
                        QStringLiteral("FROM C_MV_CPTE_OBSERV INNER JOIN C_MV_CPTE ON C_MV_CPTE.TC = C_MV_CPTE_OBSERV.TC AND "
                                       "C_MV_CPTE.CUENTA = C_MV_CPTE_OBSERV.CUENTA AND C_MV_CPTE.IDCOMPROBANTE = "
                                       "C_MV_CPTE_OBSERV.IDCOMPROBANTE WHERE C_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraCCpteTareas"),
             TablaLotes{QStringLiteral("C_MV_CPTETAREAS"),
                        QStringLiteral("FROM C_MV_CPTETAREAS INNER JOIN C_MV_CPTE ON C_MV_CPTE.TC = C_MV_CPTETAREAS.TC AND "
                                       "C_MV_CPTE.CUENTA = C_MV_CPTETAREAS.CUENTA AND C_MV_CPTE.IDCOMPROBANTE = "
                                       "C_MV_CPTETAREAS.IDCOMPROBANTE WHERE C_MV_CPTE.FECHA < ?")});
    m.insert(QStringLiteral("DepuraCCpte"),
             TablaLotes{QStringLiteral("C_MV_CPTE"), QStringLiteral("FROM C_MV_CPTE WHERE FECHA < ?")});
    return m;
  }();
  auto it = tablas.constFind(paso);
  return it == tablas.constEnd() ? nullptr : &it.value();
}

bool DepurarPorLotes(const QString& rutina, const TablaLotes& t, const QDate& corte) {
  if (t.tabla.isEmpty() || !corte.isValid()) return false;
  const QList<Variant> limite{LimiteFecha(corte)};
  const QString lote = BorradoPorIdentidad(t, true);
  const QString resto = BorradoPorIdentidad(t, false);
  Procedimiento p(rutina);
  return Unidad(p, [&](Transaccion& u) {
    for (int i = 0; i < 20; ++i)
      if (!u.Paso(p, [&] { Cn().Execute(lote, limite); })) return;
    u.Paso(p, [&] { Cn().Execute(resto, limite); });
  });
}

#define VELMAR_PASO_LOTES(nombre)                  \
  bool nombre(const QDate& corte) {                 \
    const QString rutina = QStringLiteral(#nombre); \
    const TablaLotes* t = Tabla(rutina);            \
    return t && DepurarPorLotes(rutina, *t, corte); \
  }
VELMAR_PASO_LOTES(DepuraAplicaciones)
VELMAR_PASO_LOTES(DepuraVCpteInsumos)
VELMAR_PASO_LOTES(DepuraVCpteObserv)
VELMAR_PASO_LOTES(DepuraVCpteTareas)
VELMAR_PASO_LOTES(DepuraVCpteDoc)
VELMAR_PASO_LOTES(DepuraVCpte)
VELMAR_PASO_LOTES(DepuraCCpteInsumos)
VELMAR_PASO_LOTES(DepuraCCpteObserv)
VELMAR_PASO_LOTES(DepuraCCpteTareas)
VELMAR_PASO_LOTES(DepuraCCpte)
#undef VELMAR_PASO_LOTES

namespace {

const QString kDesde = QStringLiteral("SELECT valor FROM TA_CONFIGURACION WHERE CLAVE = 'fechaoperdesde'");
const QString kHasta = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) = 'fechaoperhasta'");

// Sets VALOR of the key row that `sql` reads and gives back the value it held; no
// row, nothing written and nothing to put back. A failure raises: run again, it
// reads the stored value afresh rather than the one it failed to write.
std::optional<Variant> CambiarClave(const QString& sql, const Variant& valor) {
  ado::Recordset rs;
  gDB().AbrirRecordset(sql, rs, nullptr, 2, 3);
  if (!rs.IsOpen()) throw VbError(VbErr::Internal, QStringLiteral("TA_CONFIGURACION"));
  if (rs.Eof()) {
    gDB().CierraRecordset(rs);
    return std::nullopt;
  }
  const Variant antes = rs.Value(QStringLiteral("VALOR"));
  rs(QStringLiteral("VALOR")) = valor;
  rs.Update();
  gDB().CierraRecordset(rs);
  return antes;
}

}  // namespace

bool DepuraAsientos(const QDate& corte, const std::function<void(int)>& avance) {
  if (!corte.isValid()) return false;
  const QList<Variant> limite{LimiteFecha(corte)};
  // The journal's own error box.
  const ErrorReporter caja = [](const VbError& e, const QString&) {
    return MsgBox(QStringLiteral("Se ha producido el siguiente error:") + e.Description(),
                  vb::AbortRetryIgnore | vb::Critical, kAviso);
  };
  const QString rutina = QStringLiteral("DepuraAsientos");

  // The operating window is opened and put back inside the step's transaction: a
  // failure anywhere leaves it as it was, with every line of the journal.
  Procedimiento p(rutina, caja);
  const bool ok = Unidad(p, [&](Transaccion& u) {
    std::optional<Variant> desde, hasta;
    if (!u.Paso(p, [&] { desde = CambiarClave(kDesde, Variant(QStringLiteral("01/01/1900"))); })) return;
    if (!u.Paso(p, [&] { hasta = CambiarClave(kHasta, Variant(corte.toString(QStringLiteral("dd/MM/yyyy")))); }))
      return;
    long n = 0;
    if (!u.Paso(p, [&] {
          ado::Recordset rs =
              Cn().Execute(QStringLiteral("select count(fecha) as registros from mv_asientos where FECHA < ?"), limite);
          n = static_cast<long>(Utilidades::NoNuloNum(rs.Value(QStringLiteral("registros"))).ToLong() / 10);
        }))
      return;
    if (avance) avance(0);
    const QString lote = BorradoDeDiario();
    const QList<Variant> limites{limite.first(), Variant(n), limite.first()};
    for (int i = 0; i < 10; ++i) {
      if (!u.Paso(p, [&] { Cn().Execute(lote, limites); })) return;
      if (avance) avance(i + 1);
    }
    if (!u.Paso(p, [&] { Cn().Execute(QStringLiteral("DELETE MV_ASIENTOS WHERE FECHA < ?"), limite); })) return;
    // The date of the purge stands or falls with the lines it names.
    if (!u.Paso(p, [&] {
          ado::Recordset rs;
          gDB().AbrirRecordset(
              QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) = 'FECHAULTIMADEPURACION'"), rs,
              nullptr, 2, 3);
          if (!rs.IsOpen()) throw VbError(VbErr::Internal, QStringLiteral("TA_CONFIGURACION"));
          if (rs.Eof()) rs.AddNew();
          rs(QStringLiteral("GRUPO")) = Variant(QStringLiteral("DATOS"));
          rs(QStringLiteral("CLAVE")) = Variant(QStringLiteral("FECHAULTIMADEPURACION"));
          rs(QStringLiteral("VALOR")) = Variant(corte.toString(QStringLiteral("dd/MM/yyyy")));
          rs.Update();
          gDB().CierraRecordset(rs);
        }))
      return;
    if (desde && !u.Paso(p, [&] { CambiarClave(kDesde, *desde); })) return;
    if (hasta) u.Paso(p, [&] { CambiarClave(kHasta, *hasta); });
  });
  return ok;
}

long LineasOcultas(const QDate& corte) {
  if (!corte.isValid()) return -1;
  long ocultas = 0;
  Procedimiento p(QStringLiteral("LineasOcultas"));
  p.Paso([&] {
    ocultas = static_cast<long>(
        CuentasOcultas::LineasDiarioOcultas(Cn(), QStringLiteral(" WHERE FECHA < ?"), {LimiteFecha(corte)}));
  });
  return p.HuboError() ? -1 : ocultas;
}

QString SiguienteComprobanteSI(const QString& mayor) {
  if (mayor.trimmed().isEmpty()) return QStringLiteral("000100000001X");
  const long long numero = mayor.mid(4, 8).toLongLong() + 1;
  if (numero > 99999999) return QString();
  return mayor.left(4) + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + mayor.mid(12, 1);
}

PlanStock PlanificarStock(const QDate& corte) {
  PlanStock plan;
  Procedimiento p(QStringLiteral("DepuraStock"));
  long movimientos = 0;
  p.Paso([&] {
    ado::Recordset rs = Cn().Execute(QStringLiteral("SELECT COUNT(*) AS N FROM V_MV_STOCK WHERE (FECHA < ?) AND (Anulado = 0)"),
                                     {LimiteFecha(corte)});
    movimientos = static_cast<long>(Utilidades::NoNuloNum(rs.Value(QStringLiteral("N"))).ToLong());
  });
  if (p.HuboError()) {
    plan.puede = false;
    return plan;
  }
  if (movimientos == 0) return plan;
  plan.saldos = true;
  // A read that failed (its box already shown) proves nothing either way: the purge
  // does not run, and the user is not told the type is missing.
  bool fallo = false;
  const bool haySI = gDB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), QStringLiteral("SI"), QStringLiteral("Codigo"),
                                         nullptr, Variant(ado::adBSTR), QString(), true, &fallo);
  if (fallo) {
    plan.puede = false;
    return plan;
  }
  if (!haySI) {
    plan.puede = false;
    plan.rechazo = QStringLiteral("DEBE DAR DE ALTA EN TABLA DE COMPROBANTES EL CODIGO SI PARA SALDO INICIAL...");
    return plan;
  }
  QString mayor;
  p.Paso([&] {
    ado::Recordset rs =
        Cn().Execute(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'SI'"));
    if (!rs.Eof()) mayor = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("IDCOMPROBANTE")));
  });
  if (p.HuboError()) {
    plan.puede = false;
    return plan;
  }
  plan.id = SiguienteComprobanteSI(mayor);
  if (plan.id.isEmpty()) {
    plan.puede = false;
    plan.rechazo = QStringLiteral("Atención, el comprobante de Saldo Inicial siguiente a %1 no cabe en los 13 "
                                  "caracteres del número de comprobante!!!")
                       .arg(mayor.trimmed());
    plan.estilo = vb::Critical;
    plan.titulo = kAviso;
  }
  return plan;
}

bool MostrarRechazo(const PlanStock& plan) {
  if (plan.puede) return false;
  if (!plan.rechazo.isEmpty()) MsgBox(plan.rechazo, plan.estilo, plan.titulo);
  return true;
}

bool DepuraStock(const QDate& corte) {
  if (!corte.isValid()) return false;
  const PlanStock plan = PlanificarStock(corte);
  if (MostrarRechazo(plan)) return false;
  // Only annulled movements, or none, up to the cut-off: nothing to carry, nothing deleted.
  if (!plan.saldos) return true;

  const Variant limite = LimiteFecha(corte);
  bool cancelado = false;
  Progreso::Abrir(QStringLiteral("Depurando Movimientos de Stock..."), false);
  Progreso::Avanzar(cancelado, QStringLiteral("Obteniendo Saldo Inicial a la Fecha de Depuración"));
  Procedimiento p(QStringLiteral("DepuraStock"));
  const bool ok = Unidad(p, [&](Transaccion& u) {
    ado::Recordset rs;
    if (!u.Paso(p, [&] {
          rs = Cn().Execute(
              QStringLiteral("SELECT IDArticulo, SUM(Cantidad) AS SALDOCANTIDAD, SUM(CantidadUD) AS SALDOCANTIDADUD, "
                             "IDUnidad, IdDeposito, IdPosicion, NroSerie, NroLote, Descripcion FROM V_MV_Stock WHERE "
                             "(FECHA < ?) AND (Anulado = 0) GROUP BY IDArticulo, IDUnidad, IdDeposito, IdPosicion, "
                             "NroSerie, NroLote, Descripcion"),
              {limite});
        }))
      return;
    // The deposit, position, serial and lot of the balance go with it, or balances
    // that differ only in them could not be told apart.
    const QString insercion = QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, "
        "ControladoPor, IdDeposito, IdPosicion, NroSerie, NroLote, CantidadUD) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int secuencia = 1; !rs.Eof(); ++secuencia, rs.MoveNext()) {
      const Variant articulo = rs.Value(QStringLiteral("IDArticulo"));
      const Variant descripcion = rs.Value(QStringLiteral("Descripcion"));
      const QList<Variant> valores{Variant(QStringLiteral("SI")),
                                   Variant(plan.id),
                                   Variant(secuencia),
                                   Variant(corte),
                                   articulo,
                                   descripcion,
                                   rs.Value(QStringLiteral("IDUnidad")),
                                   Variant(Utilidades::NoNuloNum(rs.Value(QStringLiteral("SALDOCANTIDAD"))).ToDouble()),
                                   Variant(QStringLiteral("Depuracion")),
                                   rs.Value(QStringLiteral("IdDeposito")),
                                   rs.Value(QStringLiteral("IdPosicion")),
                                   rs.Value(QStringLiteral("NroSerie")),
                                   rs.Value(QStringLiteral("NroLote")),
                                   Variant(Utilidades::NoNuloNum(rs.Value(QStringLiteral("SALDOCANTIDADUD"))).ToDouble())};
      if (!u.Paso(p, [&] { Cn().Execute(insercion, valores); })) return;
      Progreso::Avanzar(cancelado, QStringLiteral("Generando Saldo Inicial"),
                        Utilidades::NoNuloTexto(articulo).trimmed() + QLatin1Char(' ') +
                            Utilidades::NoNuloTexto(descripcion),
                        QString::number(secuencia));
      QCoreApplication::processEvents();
    }
    Progreso::Avanzar(cancelado, QStringLiteral("Eliminando Movimientos de Stock"),
                      QStringLiteral("Este proceso puede demorar unos minutos, por favor sea pasciente..."));
    u.Paso(p, [&] {
      Cn().Execute(QStringLiteral("Delete v_mv_stock where fecha < ? AND NOT (TC = 'SI' AND IDCOMPROBANTE = ?)"),
                   QList<Variant>{limite, Variant(plan.id)});
    });
  });
  Progreso::Terminar();
  return ok;
}

}  // namespace Depuracion
