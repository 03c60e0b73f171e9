#include "velmar/definition/KtVelmRp.h"

#include "data/CuentasOcultas.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/AsignarAsiento.h"
#include "velmar/definition/RecalcularSaldos.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace KtVelmRp {

namespace {

const QString kRutina = QStringLiteral("ArmarSaldosVelm");
const QString kTitulo = QStringLiteral("Actualizando Saldos");
const QString kTituloCalculo = QStringLiteral("Calculando Saldos");
// The progress window is redrawn at most this often.
constexpr qint64 kIntervaloAvance = 100;
// Control rows written per batch.
constexpr std::size_t kLote = 2000;

// The lines of every entry that has a line of the month and a line of one of the
// principal accounts: the entries are the keys the month's lines hold, found through
// the date index; their lines, whatever their dates, come joined on the entry key,
// one entry after another in line order; lines of one sequence number (two entries
// sharing a number) by account, the rest of the journal's line identity, so the
// pairing never depends on which index the engine reads. An entry through no principal account gives no
// control row, so its lines are not read at all. {PRINCIPALES} stands for one
// placeholder per principal account, compared as the rebuild compares them (blanks
// around and letter case aside).
const QString kLineasDelMes = QStringLiteral(
    "SELECT k.PERIODO, k.TIPO_REG, k.MES_OPERATIVO, k.[NUMERO ASIENTO], a.CUENTA, a.[DEBE-HABER], a.IMPORTE, "
    "a.FECHA, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.TIPO_REG, a.ESRESUMEN, a.ES_SALDO_APERTURA "
    "FROM (SELECT DISTINCT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
    "WHERE FECHA >= ? AND FECHA < ? AND ESRESUMEN = 0 AND ES_SALDO_APERTURA = 0) k "
    "INNER JOIN MV_ASIENTOS a ON a.MES_OPERATIVO = k.MES_OPERATIVO AND a.[NUMERO ASIENTO] = k.[NUMERO ASIENTO] "
    "AND a.TIPO_REG = k.TIPO_REG AND (a.PERIODO = k.PERIODO OR (a.PERIODO IS NULL AND k.PERIODO IS NULL)) "
    "WHERE EXISTS (SELECT 1 FROM MV_ASIENTOS p WHERE p.MES_OPERATIVO = k.MES_OPERATIVO "
    "AND p.[NUMERO ASIENTO] = k.[NUMERO ASIENTO] AND p.TIPO_REG = k.TIPO_REG "
    "AND (p.PERIODO = k.PERIODO OR (p.PERIODO IS NULL AND k.PERIODO IS NULL)) "
    "AND UPPER(LTRIM(RTRIM(p.CUENTA))) IN ({PRINCIPALES})) "
    "ORDER BY k.PERIODO, k.TIPO_REG, k.MES_OPERATIVO, k.[NUMERO ASIENTO], a.SECUENCIA, a.CUENTA");

const QString kInsertarControl = QStringLiteral(
    "INSERT INTO MA_VELM_CONTROL (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, "
    "[NUMERO ASIENTO], FECHA, TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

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

// The month of a date as a number that tells months apart.
int MesDe(const QDate& d) { return d.year() * 12 + d.month() - 1; }

// Whether two values read the same as texts; two whole numbers are compared as
// numbers, which they read the same as.
bool MismoTexto(const Variant& a, const Variant& b) {
  if (a.Type() == b.Type() && (a.Type() == VarType::Long || a.Type() == VarType::Integer)) return a.ToLong() == b.ToLong();
  return a.ToString() == b.ToString();
}

// A cancel from the progress window, between entries.
struct Cancelado {};

// Texts repeated by many control rows, kept once.
class Textos {
 public:
  std::int32_t Numero(const QString& texto) {
    const auto f = numeros_.constFind(texto);
    if (f != numeros_.constEnd()) return *f;
    textos_ << texto;
    numeros_.insert(texto, textos_.size() - 1);
    return textos_.size() - 1;
  }
  const QString& Texto(std::int32_t n) const { return textos_.at(n); }

 private:
  QStringList textos_;
  QHash<QString, std::int32_t> numeros_;
};

class Reconstruccion {
 public:
  // `grabar`: the run writes what it works out (the update); otherwise it only reads
  // and hands the balances back.
  Reconstruccion(QString codigo, bool grabar, const QString& rutina)
      : proc_(rutina, [](const VbError& e, const QString& rutina) {
          Utilidades::RelojDeArena(false);
          const int respuesta = Utilidades::InformarError(e, vb::CajaError, rutina);
          Utilidades::RelojDeArena(true);
          return respuesta;
        }),
        codigo_(codigo.trimmed()),
        grabar_(grabar) {}

  // True when the new balances stand; a failed or cancelled run leaves every balance
  // and control row as before it, and says so once.
  bool Ejecutar() {
    ado::Connection& cn = gDB().gCnn;
    // The stored balances are every reader's: a run that cannot read all that makes
    // them would leave its user's narrowed figures as the definition's.
    proc_.SetIgnorarTermina(true);
    bool acotado = false;
    const bool preguntado = proc_.Paso([&] { acotado = CuentasOcultas::UsuarioAcotado(); });
    if (!preguntado || acotado) {
      if (acotado)
        MsgBox(QStringLiteral("Su usuario no puede ver todas las cuentas y asientos de la empresa: los saldos del "
                              "Velmar solo puede actualizarlos un usuario que los vea todos.\n\n") +
                   Transaccion::TextoNadaGrabado(),
               vb::Exclamation, QStringLiteral("Aviso al Operador"));
      else
        Transaccion::AvisarNadaGrabado(kTitulo);
      return false;
    }
    // The connection's usual page cache serves: a larger one, kept for a month's
    // pages between its two passes, held several times the memory for no less
    // processor time (the system hands the pages back from its own cache).
    Utilidades::RelojDeArena(true);

    // The whole run is one transaction, so any answer but a Retry that succeeds ends
    // it. Everything is read and worked out first, on the transaction's snapshot of
    // the journal, then written at the end. Until then the control rows wait in a
    // file and only their sums stay in memory. Another workstation holding the write
    // lock is told by the busy box; giving up there changes nothing.
    const std::unique_ptr<Transaccion> transaccion = Transaccion::Abrir(cn, proc_);
    if (!transaccion) {
      Utilidades::RelojDeArena(false);
      Transaccion::AvisarNadaGrabado(kTitulo);
      return false;
    }
    Progreso::Abrir(kTitulo, true);
    Leer();
    if (!proc_.Abandonado() && !cancelado_) {
      proc_.Paso([&] { EscribirControl(cn); });
      proc_.Paso([&] { RecalcularSaldos(definicion_.Filas, periodos_, sumas_); });
    }

    bool hecho = false;
    if (proc_.Abandonado() || cancelado_)
      transaccion->Deshacer();
    else
      hecho = transaccion->Confirmar();

    Progreso::Terminar();
    Utilidades::RelojDeArena(false);
    if (!hecho) Transaccion::AvisarNadaGrabado(kTitulo);
    return hecho;
  }

  // The same reading and allocation, with nothing written: each statement reads as
  // it finds the database, without a transaction (which on the embedded file would
  // take the write lock).
  std::optional<SaldosCalculados> Calcular() {
    Utilidades::RelojDeArena(true);
    proc_.SetIgnorarTermina(true);
    // A long journal takes a while: the window says what goes on and lets the user
    // give up, which shows no figure.
    Progreso::Abrir(kTituloCalculo, true);
    Leer();
    Progreso::Terminar();
    if (cancelado_) {
      Utilidades::RelojDeArena(false);
      return std::nullopt;
    }
    QSet<QString> ocultas;
    // A row of an account his chart hides shows him nothing: with the journal's
    // switch off his lines of it are read and allocated to it, and stay there.
    if (!gDB().gEsAdmin)
      proc_.Paso([&] {
        for (const QString& c : AlmacenVelmar::DondeOcultas(codigo_).cuentas) ocultas.insert(c.trimmed().toUpper());
      });
    Utilidades::RelojDeArena(false);
    if (proc_.Abandonado()) return std::nullopt;
    SaldosCalculados c;
    c.Saldos = SaldosDeFilas(definicion_.Filas.size(), periodos_, sumas_);
    for (int i = 0; i < c.Saldos.size(); ++i)
      if (ocultas.contains(definicion_.Filas[i].Cuenta.trimmed().toUpper())) c.Saldos[i] = SaldosVelmar{};
    c.Definicion = std::move(definicion_);
    return c;
  }

 private:
  // The definition, then each of its months' entries, allocated and summed by row.
  void Leer() {
    proc_.Paso([&] { definicion_ = AlmacenVelmar::LeerParaSaldos(codigo_); });
    if (grabar_) proc_.Paso([&] { pendientes_.emplace(); });
    cuentas_.emplace(definicion_.Filas);
    sumas_.resize(definicion_.Filas.size());
    for (const QString& c : definicion_.Principales) principales_.insert(c.toUpper());
    for (int n = 1; n <= 12; ++n) periodos_ << QString();
    if (proc_.Abandonado() || !definicion_.Periodos) return;
    for (int n = 1; n <= 12 && !proc_.Abandonado() && !cancelado_; ++n) {
      periodos_[n - 1] = definicion_.Periodos->value(n - 1).trimmed();
      if (periodos_[n - 1].isEmpty() || principales_.isEmpty()) continue;
      ProcesarPeriodo(n - 1, periodos_[n - 1]);
    }
  }

  // One period: its month's entries, each allocated unless an earlier period
  // already did (an entry goes to the first month that holds one of its lines).
  void ProcesarPeriodo(int indice, const QString& texto) {
    const QDate desde(ValorInicial(texto.mid(3, 4)), ValorInicial(texto.left(2)), 1);
    // A month that is no date holds no line; a month listed twice was done the first time.
    if (!desde.isValid() || mesesHechos_.contains(MesDe(desde))) return;
    std::vector<FilaControl> delMes;
    const bool leido = proc_.Paso([&] {
      delMes.clear();
      periodoEnCurso_ = indice;
      hayClave_ = false;
      lineas_.clear();
      try {
        QList<Variant> valores{Variant(desde.startOfDay()), Variant(desde.addMonths(1).startOfDay())};
        for (const QString& c : std::as_const(principales_)) valores << Variant(c);
        gDB().gCnn.ForEachRowView(LineasDelMes(static_cast<int>(principales_.size())), valores,
                                  [&](const ado::RowView& fila) { Linea(fila, delMes); });
        CerrarAsiento(delMes);
      } catch (const Cancelado&) {
        cancelado_ = true;
      }
    });
    if (!leido || cancelado_ || (grabar_ && !proc_.Paso([&] { pendientes_->Agregar(delMes); }))) return;
    for (const FilaControl& c : delMes)
      sumas_[cuentas_->Destino(c.Fila)][c.Periodo] += c.Debe ? c.Importe : -c.Importe;
    mesesHechos_.insert(MesDe(desde));
  }

  // Each column is taken straight from the row being read: a list of every column's
  // value, made for each of the year's lines, was a good part of the rebuild's time.
  void Linea(const ado::RowView& f, std::vector<FilaControl>& delMes) {
    // The entry's key as texts, compared value by value: a line of the same entry,
    // most of them, builds no text.
    Variant clave[4];
    for (int k = 0; k < 4; ++k) clave[k] = f.Value(k);
    bool mismo = hayClave_ && clave[0].IsNull() == claveEnCurso_[0].IsNull();
    for (int k = 0; mismo && k < 4; ++k)
      if (k > 0 || !clave[0].IsNull()) mismo = MismoTexto(clave[k], claveEnCurso_[k]);
    if (!mismo) {
      CerrarAsiento(delMes);
      for (int k = 0; k < 4; ++k) claveEnCurso_[k] = std::move(clave[k]);
      hayClave_ = true;
    }
    LineaDiario l;
    l.Cuenta = f.Text(4);
    l.DebeHaber = f.Text(5).trimmed().toUpper();
    l.Importe = f.Value(6);
    l.Fecha = f.Value(7);
    // A Null in these raises, as it always did.
    l.MesOperativo = f.Value(8).ToLong();
    l.NumeroAsiento = f.Value(9).ToLong();
    l.TipoReg = f.Value(10).ToString();
    l.Excluida = f.Value(11).ToLong() != 0 || f.Value(12).ToLong() != 0;
    lineas_.push_back(std::move(l));
  }

  // The entry whose lines have all been read.
  void CerrarAsiento(std::vector<FilaControl>& delMes) {
    if (lineas_.empty()) return;
    Avanzar();
    if (!YaAsignado()) ProcesarAsiento(delMes);
    lineas_.clear();
  }

  void Avanzar() {
    if (reloj_.isValid() && reloj_.elapsed() < kIntervaloAvance) return;
    reloj_.start();
    // The entry's text is made only when the window shows it.
    const QString texto =
        claveEnCurso_[1].ToString() + ConSigno(claveEnCurso_[2].ToLong()) + ConSigno(claveEnCurso_[3].ToLong());
    Progreso::Avanzar(cancelado_, grabar_ ? QStringLiteral("Actualizando Saldos...") : QStringLiteral("Calculando Saldos..."),
                      QStringLiteral("Asiento: ") + texto);
    if (cancelado_) throw Cancelado{};
  }

  // Whether an earlier period's month holds one of the entry's lines that open entries.
  bool YaAsignado() const {
    if (mesesHechos_.isEmpty()) return false;
    for (const LineaDiario& l : lineas_) {
      if (l.Excluida || l.Fecha.IsNull()) continue;
      const QDateTime fecha = l.Fecha.ToDate();
      if (fecha.isValid() && mesesHechos_.contains(MesDe(fecha.date()))) return true;
    }
    return false;
  }

  void ProcesarAsiento(std::vector<FilaControl>& delMes) {
    Currency DebePrincipal;
    Currency HaberPrincipal;
    for (const LineaDiario& l : lineas_) {
      if (!principales_.contains(l.Cuenta.trimmed().toUpper())) continue;
      if (l.DebeHaber == QLatin1String("D"))
        DebePrincipal += l.Importe.ToCurrency();
      else
        HaberPrincipal += l.Importe.ToCurrency();
    }
    if (!(DebePrincipal + HaberPrincipal > Currency())) return;
    AsignarAsiento(*cuentas_, definicion_.Filas, lineas_, DebePrincipal, HaberPrincipal, [&](const Asignado& a) {
      const LineaDiario& l = lineas_[a.Linea];
      FilaControl c;
      const QDateTime fecha = l.Fecha.ToDate();
      c.Fecha = fecha;
      c.Importe = a.Importe;
      c.Diferencia = a.Diferencia.value_or(Currency());
      c.ConDiferencia = a.Diferencia.has_value();
      c.Numero = static_cast<std::int32_t>(l.NumeroAsiento);
      c.Fila = a.Fila;
      c.Cuenta = textos_.Numero(l.Cuenta);
      c.TipoReg = textos_.Numero(l.TipoReg);
      c.Mes = static_cast<std::uint8_t>(l.MesOperativo);
      c.Periodo = static_cast<std::uint8_t>(periodoEnCurso_);
      c.Debe = a.Debe;
      delMes.push_back(c);
    });
  }

  // Replaces every control row (those of all definitions: the table holds the last
  // rebuild's) by this run's. One step, so a retry starts over from the delete. The
  // batch insert decides how many rows each statement carries on this connection.
  void EscribirControl(ado::Connection& cn) {
    cn.Execute(QStringLiteral("DELETE FROM MA_VELM_CONTROL"));
    LoteInsercion lote(cn, kInsertarControl);
    // Texts repeated row after row are handed over as the same string.
    const Variant codigo(codigo_);
    const Variant debe(QStringLiteral("D"));
    const Variant haber(QStringLiteral("H"));
    QList<Variant> periodos;
    for (const QString& periodo : std::as_const(periodos_)) periodos << Variant(periodo);
    pendientes_->Recorrer(kLote, [&](const std::vector<FilaControl>& filas) {
      for (const FilaControl& c : filas) {
        const AlmacenVelmar::FilaSaldos& f = definicion_.Filas[c.Fila];
        lote.Agregar({codigo, Variant(f.Grupo), Variant(f.Subgrupo), periodos.at(c.Periodo),
                      Variant(textos_.Texto(c.Cuenta)), Variant(static_cast<int>(c.Mes)),
                      Variant(static_cast<int>(c.Numero)), c.Fecha.isValid() ? Variant(c.Fecha) : Variant::Null(),
                      Variant(textos_.Texto(c.TipoReg)), Variant(c.Importe),
                      c.ConDiferencia ? Variant(c.Diferencia) : Variant::Null(), c.Debe ? debe : haber});
      }
      lote.Enviar();
    });
  }

  Procedimiento proc_;
  QString codigo_;
  bool grabar_ = true;
  AlmacenVelmar::DefinicionSaldos definicion_;
  QStringList periodos_;  // the header's twelve texts, trimmed; empty where none
  std::optional<CuentasDefinicion> cuentas_;
  QSet<QString> principales_;
  QSet<int> mesesHechos_;
  std::optional<ControlesPendientes> pendientes_;
  QList<SaldosVelmar> sumas_;  // by row the control rows land on, then by period in course
  Textos textos_;
  // The entry being read.
  int periodoEnCurso_ = 0;
  Variant claveEnCurso_[4];  // period, register type, operating month, entry number
  bool hayClave_ = false;
  std::vector<LineaDiario> lineas_;
  QElapsedTimer reloj_;
  bool cancelado_ = false;
};

}  // namespace

bool ArmarSaldosVelm(const QString& Codigo) {
  Reconstruccion run(Codigo, true, kRutina);
  return run.Ejecutar();
}

std::optional<SaldosCalculados> CalcularSaldos(const QString& Codigo, const QString& rutina) {
  Reconstruccion run(Codigo, false, rutina);
  return run.Calcular();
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

QString LineasDelMes(int principales) {
  QStringList marcas;
  for (int i = 0; i < principales; ++i) marcas << QStringLiteral("?");
  return QString(kLineasDelMes).replace(QStringLiteral("{PRINCIPALES}"), marcas.join(QLatin1Char(',')));
}

}  // namespace KtVelmRp
