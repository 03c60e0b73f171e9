#include "purges/Depuracion.h"

#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Progreso.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QMap>
#include <cmath>

namespace Depuracion {
namespace {

// Runs one statement on the shared connection; true when the connection reports no
// error after it.
bool Ejecutar(const QString& sql) {
  ado::Connection& cn = gDB().gCnn;
  cn.Errors().Clear();
  gDB().EjecutaConsultaSQL(sql);
  return cn.Errors().Count() == 0;
}

QString PrimerError() {
  ado::Connection& cn = gDB().gCnn;
  return cn.Errors().Count() > 0 ? cn.Errors().Item(0).Description : QString();
}

QString Comillas(const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

}  // namespace

QDate LeerFecha(const QString& texto) {
  const QString t = texto.trimmed();
  for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
    if (d.isValid()) return d;
  }
  return QDate();
}

QString LiteralFecha(const QString& fechaCorte) {
  // Rebuilt from the parsed date: nothing the user typed reaches the statement.
  return Comillas(LeerFecha(fechaCorte).toString(QStringLiteral("dd/MM/yyyy")));
}

const TablaLotes& Tabla(const QString& paso) {
  static const QMap<QString, TablaLotes> tablas = [] {
    auto hijaV = [](const QString& t) {
      return TablaLotes{t, QStringLiteral("FROM %1 INNER JOIN V_MV_CPTE ON V_MV_CPTE.TC = %1.TC AND "
                                          "V_MV_CPTE.IDCOMPROBANTE = %1.IDCOMPROBANTE WHERE V_MV_CPTE.FECHA <= %2")
                               .arg(t, QStringLiteral("%1"))};
    };
    auto hijaC = [](const QString& t) {
      return TablaLotes{t, QStringLiteral("FROM %1 INNER JOIN C_MV_CPTE ON C_MV_CPTE.TC = %1.TC AND "
                                          "C_MV_CPTE.CUENTA = %1.CUENTA AND C_MV_CPTE.IDCOMPROBANTE = %1.IDCOMPROBANTE "
                                          "WHERE C_MV_CPTE.FECHA <= %2")
                               .arg(t, QStringLiteral("%1"))};
    };
    QMap<QString, TablaLotes> m;
    m.insert(QStringLiteral("DepuraAplicaciones"),
             TablaLotes{QStringLiteral("MV_APLICACION"),
                        QStringLiteral("FROM MV_APLICACION INNER JOIN MV_ASIENTOS ON MV_ASIENTOS.CUENTA = "
                                       "MV_APLICACION.CUENTA AND MV_ASIENTOS.TC = MV_APLICACION.TC AND "
                                       "MV_ASIENTOS.SUCURSAL = MV_APLICACION.SUCURSAL AND MV_ASIENTOS.NUMERO = "
                                       "MV_APLICACION.NUMERO AND MV_ASIENTOS.Letra = MV_APLICACION.Letra "
                                       "WHERE MV_ASIENTOS.FECHA <= %1")});
    m.insert(QStringLiteral("DepuraVCpteInsumos"), hijaV(QStringLiteral("V_MV_CPTEINSUMOS")));
    m.insert(QStringLiteral("DepuraVCpteObserv"), hijaV(QStringLiteral("V_MV_CPTE_OBSERV")));
    m.insert(QStringLiteral("DepuraVCpteTareas"), hijaV(QStringLiteral("V_MV_CPTETAREAS")));
    m.insert(QStringLiteral("DepuraVCpteDoc"), hijaV(QStringLiteral("V_MV_CPTEDOC")));
    m.insert(QStringLiteral("DepuraVCpte"),
             TablaLotes{QStringLiteral("V_MV_CPTE"), QStringLiteral("FROM V_MV_CPTE WHERE FECHA <= %1")});
    m.insert(QStringLiteral("DepuraCCpteInsumos"), hijaC(QStringLiteral("C_MV_CPTEINSUMOS")));
    m.insert(QStringLiteral("DepuraCCpteObserv"), hijaC(QStringLiteral("C_MV_CPTE_OBSERV")));
    m.insert(QStringLiteral("DepuraCCpteTareas"), hijaC(QStringLiteral("C_MV_CPTETAREAS")));
    m.insert(QStringLiteral("DepuraCCpte"),
             TablaLotes{QStringLiteral("C_MV_CPTE"), QStringLiteral("FROM C_MV_CPTE WHERE FECHA <= %1")});
    return m;
  }();
  static const TablaLotes vacia;
  auto it = tablas.constFind(paso);
  return it == tablas.constEnd() ? vacia : it.value();
}

bool DepurarPorLotes(const TablaLotes& t, const QString& fechaCorte) {
  if (t.tabla.isEmpty() || !LeerFecha(fechaCorte).isValid()) return false;
  const QString seleccion = QString(t.seleccion).arg(LiteralFecha(fechaCorte));
  auto sentencia = [&](bool lote) {
    return QStringLiteral("DELETE %1 FROM (SELECT %2%1.* %3) AS T1 WHERE T1.ID = %1.ID ")
        .arg(t.tabla, lote ? QStringLiteral("TOP 5 PERCENT ") : QString(), seleccion);
  };
  // Without an open transaction nothing is deleted: a half-purged table cannot be rolled back.
  if (!Ejecutar(QStringLiteral("BEGIN TRANSACTION"))) return false;
  bool fallo = false;
  for (int i = 0; i < 20 && !fallo; ++i) fallo = !Ejecutar(sentencia(true));
  if (!fallo) fallo = !Ejecutar(sentencia(false));
  if (fallo) {
    Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
    return false;
  }
  return Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
}

#define VELMAR_PASO_LOTES(nombre) \
  bool nombre(const QString& fechaCorte) { return DepurarPorLotes(Tabla(QStringLiteral(#nombre)), fechaCorte); }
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

// The journal step's error box: Retry runs the statement again, Ignore goes on
// (the statement counts as failed), Abort leaves.
enum class Resultado { Bien, Fallo, Abandono };

Resultado EjecutarAsiento(const QString& sql) {
  for (;;) {
    if (Ejecutar(sql)) return Resultado::Bien;
    const int r = MsgBox(QStringLiteral("Se ha producido el siguiente error:") + PrimerError(),
                         vb::AbortRetryIgnore | vb::Critical, QStringLiteral("Aviso al operador"));
    if (r == vb::Retry) continue;
    return r == vb::Ignore ? Resultado::Fallo : Resultado::Abandono;
  }
}

// The row of a key, or none: nothing is added for the operating window.
void EscribirClave(const QString& sql, const QString& valor) {
  ado::Recordset rs;
  gDB().AbrirRecordset(sql, rs, nullptr, 2, 3);
  if (rs.IsOpen() && !rs.Eof()) {
    rs(QStringLiteral("VALOR")) = Variant(valor);
    rs.Update();
  }
  gDB().CierraRecordset(rs);
}

const QString kDesde = QStringLiteral("SELECT valor FROM TA_CONFIGURACION WHERE CLAVE = 'fechaoperdesde'");
const QString kHasta = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) = 'fechaoperhasta'");

}  // namespace

bool DepuraAsientos(const QString& fechaCorte, const std::function<void(int)>& avance) {
  if (!LeerFecha(fechaCorte).isValid()) return false;
  const QString corte = LiteralFecha(fechaCorte);
  const QString desde = gContable().Cfg(QStringLiteral("fechaoperdesde"));
  const QString hasta = gContable().Cfg(QStringLiteral("fechaoperhasta"));
  EscribirClave(kDesde, QStringLiteral("01/01/1900"));
  EscribirClave(kHasta, LeerFecha(fechaCorte).toString(QStringLiteral("dd/MM/yyyy")));

  long n = 0;
  {
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("select count(fecha) as registros from mv_asientos where FECHA <= ") + corte, rs);
    if (rs.IsOpen() && !rs.Eof()) n = static_cast<long>(Utilidades::NoNuloNum(rs.Value(QStringLiteral("registros"))).ToLong() / 10);
    gDB().CierraRecordset(rs);
  }

  bool fallo = !Ejecutar(QStringLiteral("BEGIN TRANSACTION"));
  if (avance) avance(0);
  if (!fallo) {
    for (int i = 0; i < 10 && !fallo; ++i) {
      const QString sql =
          QStringLiteral("DELETE mv_asientos from (select TOP %1 * from MV_ASIENTOS WHERE FECHA <= %2) as mv_T1 "
                         "where mv_asientos.Cuenta = mv_t1.cuenta and mv_asientos.Secuencia = mv_t1.Secuencia and "
                         "mv_asientos.Mes_operativo = mv_t1.mes_operativo and mv_asientos.[NUMERO ASIENTO]= "
                         "MV_T1.[NUMERO ASIENTO] AND MV_ASIENTOS.PERIODO = MV_T1.PERIODO AND MV_ASIENTOS.TIPO_REG = "
                         "MV_T1.TIPO_REG ")
              .arg(n)
              .arg(corte);
      fallo = EjecutarAsiento(sql) != Resultado::Bien;
      if (avance) avance(i + 1);
    }
    if (!fallo) fallo = EjecutarAsiento(QStringLiteral("DELETE MV_ASIENTOS WHERE FECHA <= ") + corte) != Resultado::Bien;
    Ejecutar(fallo ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("COMMIT TRANSACTION"));
  }

  if (!fallo) {
    ado::Recordset rs;
    gDB().AbrirRecordset(
        QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE RTRIM(LTRIM(CLAVE)) = 'FECHAULTIMADEPURACION'"), rs,
        nullptr, 2, 3);
    if (rs.IsOpen()) {
      try {
        if (rs.Eof()) rs.AddNew();
        rs(QStringLiteral("GRUPO")) = Variant(QStringLiteral("DATOS"));
        rs(QStringLiteral("CLAVE")) = Variant(QStringLiteral("FECHAULTIMADEPURACION"));
        rs(QStringLiteral("VALOR")) = Variant(LeerFecha(fechaCorte).toString(QStringLiteral("dd/MM/yyyy")));
        rs.Update();
      } catch (...) {
        Utilidades::InformarError(Procedimiento::ErrorActual());
      }
    }
    gDB().CierraRecordset(rs);
  }
  // The operating window goes back as it was, after a commit as after a rollback.
  if (desde != QStringLiteral(" ")) EscribirClave(kDesde, desde);
  if (hasta != QStringLiteral(" ")) EscribirClave(kHasta, hasta);
  return !fallo;
}

QString SiguienteComprobanteSI(const QString& mayor) {
  if (mayor.trimmed().isEmpty()) return QStringLiteral("000100000001X");
  const int numero = mayor.mid(4, 8).toInt() + 1;
  return mayor.left(4) + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + mayor.mid(12, 1);
}

bool DepuraStock(const QString& fechaCorte) {
  if (!LeerFecha(fechaCorte).isValid()) return false;
  if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), QStringLiteral("SI"), QStringLiteral("Codigo"))) {
    // Without the type the opening voucher would have no id: the movements stay.
    MsgBox(QStringLiteral("DEBE DAR DE ALTA EN TABLA DE COMPROBANTES EL CODIGO SI PARA SALDO INICIAL..."));
    return false;
  }
  QString id;
  {
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'SI'"), rs);
    id = SiguienteComprobanteSI(rs.IsOpen() && !rs.Eof() ? Utilidades::NoNuloTexto(rs.Value(QStringLiteral("IDCOMPROBANTE")))
                                                          : QString());
    gDB().CierraRecordset(rs);
  }
  const QString corte = Utilidades::FechaSQL(LeerFecha(fechaCorte).toString(QStringLiteral("dd/MM/yyyy")));
  bool cancelado = false;
  Progreso::Abrir(QStringLiteral("Depurando Movimientos de Stock..."), false);
  Progreso::Avanzar(cancelado, QStringLiteral("Obteniendo Saldo Inicial a la Fecha de Depuración"));
  ado::Recordset rs;
  gDB().AbrirRecordset(
      QStringLiteral("SELECT IDArticulo, SUM(Cantidad) AS SALDOCANTIDAD, SUM(CantidadUD) AS SALDOCANTIDADUD, IDUnidad, "
                     "IdDeposito, IdPosicion, NroSerie, NroLote, Descripcion FROM V_MV_Stock WHERE (FECHA <= ") +
          corte +
          QStringLiteral(") AND (Anulado = 0) GROUP BY IDArticulo, IDUnidad, IdDeposito, IdPosicion, NroSerie, "
                         "NroLote, Descripcion"),
      rs);
  if (!rs.IsOpen() || rs.Eof()) {
    gDB().CierraRecordset(rs);
    Progreso::Terminar();
    return false;
  }
  bool fallo = !Ejecutar(QStringLiteral("BEGIN TRANSACTION"));
  if (fallo) {
    gDB().CierraRecordset(rs);
    Progreso::Terminar();
    return false;
  }
  int secuencia = 1;
  const QString fecha = Comillas(LeerFecha(fechaCorte).toString(QStringLiteral("dd/MM/yyyy")));
  while (!rs.Eof()) {
    const Variant articulo = rs.Value(QStringLiteral("IDArticulo"));
    const Variant descripcion = rs.Value(QStringLiteral("Descripcion"));
    // Values in the order of the columns. The deposit, position, serial and lot of
    // the balance go with it, or balances that differ only in them could not be told apart.
    const QString sql =
        QStringLiteral("INSERT INTO V_MV_STOCK ( TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDARTICULO, DESCRIPCION, "
                       "IDUNIDAD, CANTIDAD,ControladoPor, IdDeposito, IdPosicion, NroSerie, NroLote, CantidadUD)"
                       "VALUES (") +
        QStringList{DB_Dll::SQLValue(Variant(QStringLiteral("SI"))).ToString(),
                    DB_Dll::SQLValue(Variant(id)).ToString(),
                    QString::number(secuencia),
                    fecha,
                    DB_Dll::SQLValue(articulo).ToString(),
                    DB_Dll::SQLValue(descripcion).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("IDUnidad"))).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("SALDOCANTIDAD")), QStringLiteral("@")).ToString(),
                    QStringLiteral("'Depuracion'"),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("IdDeposito"))).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("IdPosicion"))).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("NroSerie"))).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("NroLote"))).ToString(),
                    DB_Dll::SQLValue(rs.Value(QStringLiteral("SALDOCANTIDADUD")), QStringLiteral("@")).ToString()}
            .join(QLatin1Char(',')) +
        QLatin1Char(')');
    if (!Ejecutar(sql)) fallo = true;
    Progreso::Avanzar(cancelado, QStringLiteral("Generando Saldo Inicial"),
                      Utilidades::NoNuloTexto(articulo).trimmed() + QLatin1Char(' ') + Utilidades::NoNuloTexto(descripcion),
                      QString::number(secuencia));
    QCoreApplication::processEvents();
    ++secuencia;
    rs.MoveNext();
  }
  gDB().CierraRecordset(rs);
  if (!fallo) {
    Progreso::Avanzar(cancelado, QStringLiteral("Eliminando Movimientos de Stock"),
                      QStringLiteral("Este proceso puede demorar unos minutos, por favor sea pasciente..."));
    fallo = !Ejecutar(QStringLiteral("Delete v_mv_stock where fecha <= ") + corte +
                      QStringLiteral(" AND NOT (TC = 'SI' AND IDCOMPROBANTE = ") + Comillas(id) + QLatin1Char(')'));
  }
  Ejecutar(fallo ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("COMMIT TRANSACTION"));
  Progreso::Terminar();
  return !fallo;
}

}  // namespace Depuracion
