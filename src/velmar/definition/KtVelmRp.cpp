#include "velmar/definition/KtVelmRp.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Progreso.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/AsignarAsiento.h"
#include "velmar/definition/KtVelmRpInternal.h"
#include "velmar/definition/RecalcularSaldos.h"

#include <QSet>
#include <optional>
#include <QStringList>

namespace KtVelmRp {

QString TextoSentencia(const QString& sql) { return gDB().ORACLE_Dicc(gDB().SS_TSinonimos(sql)); }

void AbrirLineasAsiento(ado::Recordset& rs, const Variant& periodo, const QString& tipoReg,
                        long long mesOperativo, long long numeroAsiento) {
  QList<Variant> valores{Variant(mesOperativo), Variant(numeroAsiento), Variant(tipoReg)};
  QString sql = QStringLiteral(
      "SELECT CUENTA, [DEBE-HABER], IMPORTE, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG "
      "FROM MV_ASIENTOS WHERE MES_OPERATIVO = ? AND [NUMERO ASIENTO] = ? AND TIPO_REG = ? AND ");
  if (periodo.IsNull()) {
    sql += QStringLiteral("PERIODO IS NULL");
  } else {
    sql += QStringLiteral("PERIODO = ?");
    valores << Variant(periodo.ToString());
  }
  sql += QStringLiteral(" ORDER BY SECUENCIA");
  if (rs.IsOpen()) rs.Close();
  rs.Open(TextoSentencia(sql), &gDB().gCnn, valores, ado::adOpenDynamic, ado::adLockOptimistic);
}

namespace {

const QString kRutina = QStringLiteral("ArmarSaldosVelm");
const QString kTitulo = QStringLiteral("Actualizando Saldos");

// The leading number of a text; 0 when it does not begin with one.
int ValorInicial(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  while (i < t.size() && t[i].isDigit()) ++i;
  return i == 0 ? 0 : t.left(i).toInt();
}

// A number as the entry key writes it: a blank in place of the sign when not negative.
QString ConSigno(long long n) {
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

class Reconstruccion {
 public:
  explicit Reconstruccion(QString codigo)
      : proc_(kRutina, [](const VbError& e, const QString& rutina) {
          Utilidades::RelojDeArena(false);
          const int respuesta = Utilidades::InformarError(e, 18, rutina);
          Utilidades::RelojDeArena(true);
          return respuesta;
        }) {
    ctx_.proc = &proc_;
    ctx_.control = &control_;
    ctx_.codigo = codigo.trimmed();
  }

  // True when the new balances stand; a failed or cancelled run leaves every balance
  // and control row as before it, and says so once.
  bool Ejecutar() {
    ado::Connection& cn = gDB().gCnn;
    ReiniciarAsignaciones();
    Utilidades::RelojDeArena(true);

    // The whole run is one transaction, so any answer but a Retry that succeeds ends
    // it. Emptying the control table takes the write lock first, so a rebuild started
    // meanwhile from another workstation waits (or fails) instead of removing this
    // run's control rows.
    proc_.SetIgnorarTermina(true);
    std::optional<Transaccion> transaccion;
    proc_.Paso([&] { transaccion.emplace(cn); });
    proc_.Paso([&] { cn.Execute(QStringLiteral("DELETE FROM MA_VELM_CONTROL")); });

    std::optional<QStringList> cabecera;
    proc_.Paso([&] { cabecera = AlmacenVelmar::Periodos(ctx_.codigo); });
    proc_.Paso([&] {
      control_.Open(TextoSentencia(QStringLiteral("SELECT * FROM MA_VELM_CONTROL WHERE 1 = 0")), &cn, ado::adOpenDynamic,
                    ado::adLockOptimistic);
    });

    Progreso::Abrir(kTitulo, true);

    QStringList periodos;
    for (int n = 1; n <= 12; ++n) periodos << QString();
    if (!proc_.Abandonado() && cabecera) {
      for (int n = 1; n <= 12 && !proc_.Abandonado() && !cancelado_; ++n) {
        periodos[n - 1] = cabecera->value(n - 1).trimmed();
        if (periodos[n - 1].isEmpty()) continue;
        if (!LeerCuentasPrincipales() || cuentasPrincipales_.isEmpty()) continue;
        ctx_.periodoEnCurso = periodos[n - 1];
        ProcesarPeriodo();
      }
    }

    if (control_.IsOpen()) {
      try {
        control_.Close();
      } catch (...) {
      }
    }
    if (!proc_.Abandonado() && !cancelado_) RecalcularSaldos(proc_, ctx_.codigo, periodos);

    bool hecho = false;
    if (transaccion) {
      if (proc_.Abandonado() || cancelado_)
        transaccion->Deshacer();
      else
        hecho = transaccion->Confirmar();
    }

    Progreso::Terminar();
    Utilidades::RelojDeArena(false);
    if (!hecho) Transaccion::AvisarNadaGrabado(kTitulo);
    return hecho;
  }

 private:
  bool LeerCuentasPrincipales() {
    return proc_.Paso([&] {
      cuentasPrincipales_.clear();
      for (const QString& c : AlmacenVelmar::CuentasPrincipales(ctx_.codigo)) cuentasPrincipales_.insert(c.toUpper());
    });
  }

  void ProcesarPeriodo() {
    const int mes = ValorInicial(ctx_.periodoEnCurso.left(2));
    const int anio = ValorInicial(ctx_.periodoEnCurso.mid(3, 4));
    ado::Recordset diario;
    proc_.Paso([&] {
      diario.Open(TextoSentencia(QStringLiteral("SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                 "WHERE MONTH(FECHA) = ? AND YEAR(FECHA) = ? AND ESRESUMEN = 0 "
                                 "AND ES_SALDO_APERTURA = 0 "
                                 "ORDER BY TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO")),
                  &gDB().gCnn, {Variant(mes), Variant(anio)}, ado::adOpenDynamic, ado::adLockOptimistic);
    });
    if (proc_.Abandonado() || !diario.IsOpen()) return;

    while (!proc_.Abandonado() && !cancelado_ && !diario.Eof()) {
      proc_.Paso([&] {
        const Variant periodo = diario.Value(QStringLiteral("PERIODO"));
        const QString tipo = diario.Value(QStringLiteral("TIPO_REG")).ToString();
        const long long mesOp = diario.Value(QStringLiteral("MES_OPERATIVO")).ToLong();
        const long long numero = diario.Value(QStringLiteral("NUMERO ASIENTO")).ToLong();
        const QString clave = tipo + ConSigno(mesOp) + ConSigno(numero);
        Progreso::Avanzar(cancelado_, QStringLiteral("Actualizando Saldos..."), QStringLiteral("Asiento: ") + clave);
        if (cancelado_) return;
        // An entry is allocated once per run, in the first month that holds one of its
        // lines: its lines dated in later months (or a month listed twice) must not
        // allocate it again.
        const QString identidad = (periodo.IsNull() ? QStringLiteral("\x1f") : periodo.ToString().trimmed().toUpper()) +
                                  QLatin1Char('|') + clave.toUpper();
        if (!procesados_.contains(identidad)) {
          procesados_.insert(identidad);
          ProcesarAsiento(periodo, tipo, mesOp, numero);
        }
      });
      if (proc_.Abandonado() || cancelado_) break;
      proc_.Paso([&] { diario.MoveNext(); });
    }
  }

  void ProcesarAsiento(const Variant& periodo, const QString& tipo, long long mesOp, long long numero) {
    Currency DebePrincipal;
    Currency HaberPrincipal;
    ReiniciarAsignaciones();
    ado::Recordset lineas;
    proc_.Paso([&] { AbrirLineasAsiento(lineas, periodo, tipo, mesOp, numero); });
    if (proc_.Abandonado() || !lineas.IsOpen()) return;
    while (!proc_.Abandonado() && !lineas.Eof()) {
      proc_.Paso([&] {
        const QString cuenta = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("CUENTA"))).trimmed().toUpper();
        if (!cuentasPrincipales_.contains(cuenta)) return;
        const Currency importe = lineas.Value(QStringLiteral("IMPORTE")).ToCurrency();
        const QString dh = Utilidades::NoNuloTexto(lineas.Value(QStringLiteral("DEBE-HABER"))).trimmed().toUpper();
        if (dh == QLatin1String("D"))
          DebePrincipal += importe;
        else
          HaberPrincipal += importe;
      });
      if (proc_.Abandonado()) return;
      proc_.Paso([&] { lineas.MoveNext(); });
    }
    if (DebePrincipal + HaberPrincipal > Currency())
      AsignarAsiento(ctx_, periodo, tipo, mesOp, numero, DebePrincipal, HaberPrincipal);
  }

  Procedimiento proc_;
  ContextoAsignacion ctx_;
  ado::Recordset control_;
  QSet<QString> cuentasPrincipales_;
  QSet<QString> procesados_;
  bool cancelado_ = false;
};

}  // namespace

bool ArmarSaldosVelm(const QString& Codigo) {
  Reconstruccion run(Codigo);
  return run.Ejecutar();
}

void EjecutarSQL(const QString& Sentencia) {
  Procedimiento p(QStringLiteral("EjecutarSQL"));
  p.Paso([&] {
    // The engine takes an empty text as "nothing to do"; a caller that sends one has
    // lost its statement, which must not pass for a success.
    if (Sentencia.trimmed().isEmpty())
      throw VbError(static_cast<long>(0x80040E0C), QStringLiteral("No se estableció el texto del comando."));
    gDB().gCnn.Execute(Sentencia);
  });
}

}  // namespace KtVelmRp
