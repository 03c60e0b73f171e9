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
#include <algorithm>
#include <array>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>
#include <utility>

namespace KtVelmRp {

namespace {

const QString kRutina = QStringLiteral("ArmarSaldosVelm");
const QString kTitulo = QStringLiteral("Actualizando Saldos");
const QString kTituloCalculo = QStringLiteral("Calculando Saldos");
// The progress window is redrawn at most this often.
constexpr qint64 kIntervaloAvance = 100;
// Control rows written per batch.
constexpr std::size_t kLote = 2000;

// The journal's entries in one read, entry after entry in the order of their keys,
// which the journal's entry index gives without a sort. Which entries the
// definition's months take, and which of those go through a principal account, is
// told here from their lines: one pass in the index's order costs little more than a
// plain scan of the lines, where a read per month with its lines found again entry by
// entry cost several times that. An entry's lines are put in order here
// (OrdenarLineas). Every line of an entry carries its fiscal year (PERIODO), so the
// read is narrowed to the years whose entries may have a line in the months.
const QString kColumnasDelDiario = QStringLiteral(
    "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, FECHA, ESRESUMEN, "
    "ES_SALDO_APERTURA, SECUENCIA");
const QString kOrdenDelDiario = QStringLiteral(" ORDER BY PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO]");
// Where a line's key, fiscal year and opening mark stand in those columns.
const CuentasOcultas::SumasPorCuenta::Columnas kColumnasSuyas{{0, 1, 2, 3, 10}, 0, 9};
const QString kLineasDelDiario = kColumnasDelDiario + QStringLiteral(" FROM MV_ASIENTOS") + kOrdenDelDiario;

// The fiscal years that share a day with the definition's months: their entries are
// nearly always all those with a line in the months.
const QString kEjerciciosDeLasFechas =
    QStringLiteral("SELECT PERIODO FROM MV_EJERCICIOS WHERE [Fecha Desde] < ? AND [fecha hasta] >= ?");
// The journal's fiscal years one after the other, each found by a seek on an index led
// by the year. Only which years there are is read, never a line, so the whole journal
// is asked whatever the user's synonym leaves out of it: through the synonym each
// would look up lines until it met one he reads.
const QString kPrimerEjercicio = QStringLiteral("SELECT MIN(PERIODO) FROM @Admin_MV_ASIENTOS EJERCICIOS");
const QString kEjercicioSiguiente =
    QStringLiteral("SELECT MIN(PERIODO) FROM @Admin_MV_ASIENTOS EJERCICIOS WHERE PERIODO > ?");
// His lines of no fiscal year dated in the months, on the index of years and dates.
const QString kSinEjercicioEnLasFechas =
    QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO IS NULL AND FECHA >= ? AND FECHA < ?");
// The fiscal years of the lines dated in the months, each line looked up: only when
// some line of those is of a year the fiscal years table did not give.
const QString kPeriodosDeLasFechas =
    QStringLiteral("SELECT DISTINCT PERIODO FROM MV_ASIENTOS WHERE FECHA >= ? AND FECHA < ?");

const QString kInsertarControl = QStringLiteral(
    "INSERT INTO MA_VELM_CONTROL (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, "
    "[NUMERO ASIENTO], FECHA, TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// One placeholder for each of so many values, as an IN list takes them.
QString Marcas(qsizetype valores) {
  QStringList marcas;
  for (qsizetype i = 0; i < valores; ++i) marcas << QStringLiteral("?");
  return marcas.join(QStringLiteral(", "));
}

// The read of the entries of some fiscal years, one placeholder for each.
QString LineasDeLosPeriodos(qsizetype periodos) {
  return kColumnasDelDiario + QStringLiteral(" FROM MV_ASIENTOS WHERE PERIODO IN (") + Marcas(periodos) + QLatin1Char(')') +
         kOrdenDelDiario;
}

// His lines dated in the months of some fiscal years that are none of those read: each
// year a seek on the index of years and dates. The years read are left out by the
// engine too, which alone tells which of its spellings of a year are one year.
QString OtrosEjerciciosEnLasFechas(qsizetype otros, qsizetype leidos) {
  return QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO IN (") + Marcas(otros) +
         QStringLiteral(") AND FECHA >= ? AND FECHA < ? AND PERIODO NOT IN (") + Marcas(leidos) + QLatin1Char(')');
}

// How many fiscal years one statement asks about.
constexpr qsizetype kEjerciciosPorSentencia = 100;

// A single whole number a statement answers.
qint64 Contar(const QString& sql, const QList<Variant>& valores) {
  qint64 n = 0;
  gDB().gCnn.ForEachRowView(sql, valores, [&](const ado::RowView& f) { n = f.Integer(0); });
  return n;
}

// Whether a line the user reads, dated in the months, is of no fiscal year or of one
// not among `leidos`. Counting the months' lines and setting them against those read
// walked the date index and, through a synonym, looked up every line of the months;
// these are a few seeks whatever the journal's size.
bool OtroEjercicioEnLasFechas(const QList<Variant>& leidos, const QDate& desde, const QDate& hasta) {
  const QList<Variant> fechas{Variant(desde), Variant(hasta)};
  if (Contar(kSinEjercicioEnLasFechas, fechas) > 0) return true;
  QSet<QString> textos;
  for (const Variant& v : leidos) textos.insert(v.ToString());
  QList<Variant> otros;
  std::optional<QString> ultimo;
  for (;;) {
    Variant siguiente = Variant::Null();
    gDB().gCnn.ForEachRowView(ultimo ? kEjercicioSiguiente : kPrimerEjercicio,
                              ultimo ? QList<Variant>{Variant(*ultimo)} : QList<Variant>{},
                              [&](const ado::RowView& f) { siguiente = f.Value(0); });
    if (siguiente.IsNull()) break;
    const QString texto = siguiente.ToString();
    // An engine that hands the same year back would never end: taken as another year,
    // which reads the months' own years instead.
    if (ultimo && texto == *ultimo) return true;
    ultimo = texto;
    if (!textos.contains(texto)) otros << siguiente;
  }
  for (qsizetype i = 0; i < otros.size(); i += kEjerciciosPorSentencia) {
    const QList<Variant> tanda = otros.mid(i, kEjerciciosPorSentencia);
    if (Contar(OtrosEjerciciosEnLasFechas(tanda.size(), leidos.size()), tanda + fechas + leidos) > 0) return true;
  }
  return false;
}

// An entry the run takes holds a line whose date cannot be read: the run stops, and
// the user is told which entry it is.
struct AsientoIlegible {
  QString asiento;  // the entry as the user finds it: voucher type, number, month, fiscal year
  QString fecha;    // what the line holds
};

// What the user is told of an entry that stopped the read.
QString TextoIlegible(const AsientoIlegible& a) {
  return QStringLiteral("el ") + a.asiento + QStringLiteral(" tiene una línea cuya fecha no puede leerse") +
         (a.fecha.trimmed().isEmpty() ? QStringLiteral(" (está vacía).") : QStringLiteral(" (\"%1\").").arg(a.fecha));
}

// The day of a journal date; invalid when it is none (a Null, an empty text, a word).
// A line of an entry outside the definition's months is read as it is: one whose date
// cannot be read opens no entry in any month, as the database's month filter never
// matched it, and stops nothing.
QDate DiaDe(const Variant& fecha) {
  if (fecha.IsNull()) return QDate();
  if (fecha.Type() == VarType::Date) return fecha.ToDate().date();
  return FechaLegible(fecha) ? fecha.ToDate().date() : QDate();
}

// A whole number a line must hold, read as its Variant reads it: a Null raises.
qint64 Entero(const ado::RowView& f, int columna) {
  if (const std::optional<qint64> n = f.IntegerOrNull(columna)) return *n;
  return f.Value(columna).ToLong();
}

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

// The text without the blanks that pad it on the right.
QStringView SinRelleno(const QString& t) {
  qsizetype n = t.size();
  while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
  return QStringView(t).left(n);
}

// Whether two texts of the journal's codes are the same as its columns compare them:
// the blanks that pad them and the letter case aside (so lines the read hands over
// together are one entry, and an entry's lines of one account keep their order).
bool MismoTexto(const QString& a, const QString& b) {
  return a == b || SinRelleno(a).compare(SinRelleno(b), Qt::CaseInsensitive) == 0;
}

// The order of a text among the journal's codes, as its columns order them.
bool TextoAntes(const QString& a, const QString& b) {
  return SinRelleno(a).compare(SinRelleno(b), Qt::CaseInsensitive) < 0;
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
  Reconstruccion(QString codigo, bool grabar, const QString& rutina, Tras tras = Tras::Nada)
      : proc_(rutina, [](const VbError& e, const QString& rutina) {
          Utilidades::RelojDeArena(false);
          const int respuesta = Utilidades::InformarError(e, vb::CajaError, rutina);
          Utilidades::RelojDeArena(true);
          return respuesta;
        }),
        codigo_(codigo.trimmed()),
        grabar_(grabar),
        tras_(tras) {}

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
        MsgBox(TextoSinDerecho() + QStringLiteral("\n\n") + NadaGrabado(), vb::Exclamation,
               QStringLiteral("Aviso al Operador"));
      else
        AvisarNadaGrabado();
      return false;
    }
    // The connection's usual page cache serves: the journal is read once, in the
    // order of its entry index, and a larger cache held more memory for no less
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
      AvisarNadaGrabado();
      return false;
    }
    Progreso::Abrir(kTitulo, true);
    Leer();
    if (!proc_.Abandonado() && !cancelado_) {
      proc_.Paso([&] { EscribirControl(cn); });
      proc_.Paso([&] { RecalcularSaldos(definicion_.Filas, periodos_, sumas_); });
    }

    bool hecho = false;
    if (proc_.Abandonado() || cancelado_ || ilegible_)
      transaccion->Deshacer();
    else
      hecho = transaccion->Confirmar();

    Progreso::Terminar();
    Utilidades::RelojDeArena(false);
    if (hecho) return true;
    if (ilegible_)
      MsgBox(QStringLiteral("No se actualizaron los saldos: ") + TextoIlegible(*ilegible_) +
                 QStringLiteral(" Corrija la fecha de esa línea y vuelva a actualizar los saldos.\n\n") + NadaGrabado(),
             vb::Exclamation, QStringLiteral("Aviso al Operador"));
    else if (cancelado_ && tras_ == Tras::Grabacion)
      MsgBox(QStringLiteral("Se canceló la actualización de los saldos.\n\n") + NadaGrabado(), vb::Information, kTitulo);
    else
      AvisarNadaGrabado();
    return false;
  }

  // What stands when the update ends without writing: nothing at all, or, right after
  // the definition's save, the save and not the balances.
  QString NadaGrabado() const {
    if (tras_ == Tras::Grabacion)
      return QStringLiteral("La definición quedó grabada, pero sus saldos no se actualizaron: siguen como estaban "
                            "antes de grabarla.");
    return Transaccion::TextoNadaGrabado();
  }
  void AvisarNadaGrabado() const { MsgBox(NadaGrabado(), vb::Information, kTitulo); }

  // Each line read that the rule counts is digested by its account, for a projection
  // to tell what its figures were built from.
  void Digerir(const CuentasOcultas::LineasQueCuentan& regla) { regla_ = regla; }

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
    if (cancelado_ || ilegible_) {
      Utilidades::RelojDeArena(false);
      if (ilegible_)
        MsgBox(QStringLiteral("No se pudieron calcular los saldos: ") + TextoIlegible(*ilegible_) +
                   QStringLiteral(" Corrija la fecha de esa línea y vuelva a intentarlo."),
               vb::Exclamation, QStringLiteral("Aviso al Operador"));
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
    if (suyas_ && diarioLeido_) c.Suyas = suyas_->Sumas();
    c.Definicion = std::move(definicion_);
    return c;
  }

 private:
  // The definition, then the journal's entries, each allocated to the first of the
  // definition's periods whose month holds one of its lines that open entries (a
  // month listed twice takes its entries the first time), and summed by row.
  void Leer() {
    proc_.Paso([&] { definicion_ = AlmacenVelmar::LeerParaSaldos(codigo_); });
    QSet<QString> principales;
    for (const QString& c : definicion_.Principales) principales.insert(c.toUpper());
    cuentas_.emplace(definicion_.Filas, std::move(principales));
    sumas_.resize(definicion_.Filas.size());
    if (regla_) {
      QStringList cuentas = definicion_.Principales;
      for (const AlmacenVelmar::FilaSaldos& f : definicion_.Filas) cuentas << f.Cuenta;
      suyas_.emplace(*regla_, cuentas);
    }
    for (int n = 1; n <= 12; ++n) periodos_ << QString();
    if (proc_.Abandonado() || !definicion_.Periodos) return;
    for (int n = 0; n < 12; ++n) {
      periodos_[n] = definicion_.Periodos->value(n).trimmed();
      if (periodos_[n].isEmpty()) continue;
      const QDate desde(ValorInicial(periodos_[n].mid(3, 4)), ValorInicial(periodos_[n].left(2)), 1);
      // A month that is no date holds no line.
      if (desde.isValid() && !periodoDelMes_.contains(MesDe(desde))) periodoDelMes_.insert(MesDe(desde), n);
    }
    if (periodoDelMes_.isEmpty() || definicion_.Principales.isEmpty()) return;
    if (grabar_)
      proc_.Paso([&] {
        for (auto& p : pendientes_) p.emplace();
      });
    // One step: a retry reads the journal again from its first entry.
    proc_.Paso([&] {
      try {
        if (!LeerEjercicios()) {
          // A line of another year is dated in the months: its year's entries are
          // read instead, or the whole journal when a line there has no year.
          const auto [desde, hasta] = Fechas();
          QList<Variant> periodos;
          bool sinPeriodo = false;
          gDB().gCnn.ForEachRowView(kPeriodosDeLasFechas, {Variant(desde), Variant(hasta)}, [&](const ado::RowView& f) {
            const Variant periodo = f.Value(0);
            if (periodo.IsNull())
              sinPeriodo = true;
            else
              periodos << periodo;
          });
          Reiniciar();
          if (sinPeriodo)
            Recorrer(kLineasDelDiario, {});
          else if (!periodos.isEmpty())
            Recorrer(LineasDeLosPeriodos(periodos.size()), periodos);
        }
        for (int p = 0; p < 12; ++p) Guardar(p);
        diarioLeido_ = true;
      } catch (const Cancelado&) {
        cancelado_ = true;
      } catch (const AsientoIlegible& a) {
        ilegible_ = a;
      }
    });
  }

  // The first day of the definition's first month and of the month after its last:
  // a month between them that it does not name takes no entry, so reading its lines
  // changes nothing.
  std::pair<QDate, QDate> Fechas() const {
    const auto [primero, ultimo] = std::minmax_element(periodoDelMes_.keyBegin(), periodoDelMes_.keyEnd());
    return {QDate(*primero / 12, *primero % 12 + 1, 1), QDate(*ultimo / 12, *ultimo % 12 + 1, 1).addMonths(1)};
  }

  // Reads the entries of the fiscal years that share a day with the definition's
  // months, and true, when no line he reads dated in the months is of another year or
  // of none, so that no other entry can be taken. False, reading nothing, when no such
  // year is on record or a line of another year is there.
  bool LeerEjercicios() {
    Reiniciar();
    const auto [desde, hasta] = Fechas();
    QList<Variant> ejercicios;
    gDB().gCnn.ForEachRowView(kEjerciciosDeLasFechas, {Variant(hasta), Variant(desde)}, [&](const ado::RowView& f) {
      const Variant periodo = f.Value(0);
      if (!periodo.IsNull()) ejercicios << Variant(QString::number(periodo.ToLong()));
    });
    if (ejercicios.isEmpty() || OtroEjercicioEnLasFechas(ejercicios, desde, hasta)) return false;
    Recorrer(LineasDeLosPeriodos(ejercicios.size()), ejercicios);
    return true;
  }

  // One ordered read of the journal's lines.
  void Recorrer(const QString& sql, const QList<Variant>& valores) {
    gDB().gCnn.ForEachRowView(sql, valores, [&](const ado::RowView& fila) { Linea(fila); });
    CerrarAsiento();
  }

  // Nothing read yet.
  void Reiniciar() {
    for (SaldosVelmar& s : sumas_) s = SaldosVelmar{};
    for (int p = 0; p < 12; ++p) {
      if (pendientes_[p]) pendientes_[p]->Vaciar();
      delPeriodo_[p].clear();
    }
    hayClave_ = false;
    if (suyas_) suyas_->Vaciar();
    lineas_.clear();
    secuencias_.clear();
  }

  // Each column is taken straight from the row being read: a list of every column's
  // value, made for each of the journal's lines, was a good part of the rebuild's time.
  void Linea(const ado::RowView& f) {
    // The entry's key, compared value by value: a line of the same entry, most of
    // them, builds no text.
    const Variant periodo = f.Value(0);
    QString tipo = f.Text(1);
    // A Null in these raises, as it always did.
    const qint64 mes = Entero(f, 2);
    const qint64 numero = Entero(f, 3);
    const bool mismo = hayClave_ && mes == mesEnCurso_ && numero == numeroEnCurso_ &&
                       periodo.IsNull() == periodoEnCurso_.IsNull() && MismoTexto(tipo, tipoEnCurso_) &&
                       (periodo.IsNull() || MismoTexto(periodo.ToString(), periodoEnCurso_.ToString()));
    if (!mismo) {
      CerrarAsiento();
      periodoEnCurso_ = periodo;
      tipoEnCurso_ = tipo;
      mesEnCurso_ = mes;
      numeroEnCurso_ = numero;
      hayClave_ = true;
    }
    LineaDiario l;
    l.Cuenta = f.Text(4);
    l.DebeHaber = f.Text(5).trimmed().toUpper();
    l.Importe = f.Value(6);
    l.Fecha = f.Value(7);
    l.Dia = DiaDeLaFila(f, l.Fecha);
    l.MesOperativo = mes;
    l.NumeroAsiento = numero;
    l.TipoReg = std::move(tipo);
    // A Null in these raises too.
    l.Excluida = Entero(f, 8) != 0 || Entero(f, 9) != 0;
    if (suyas_)
      if (CuentasOcultas::SumaDeLineas* suma = suyas_->De(l.Cuenta)) suyas_->Linea(f, kColumnasSuyas, *suma, l.Dia);
    lineas_.push_back(std::move(l));
    secuencias_.push_back(f.Integer(10));
  }

  // The day of the line's date: the lines of an entry repeat its date's text, so the
  // text last worked out is kept with its day.
  QDate DiaDeLaFila(const ado::RowView& f, const Variant& fecha) {
    std::string_view texto;
    ado::RowView::Digitos digitos;
    if (!f.TextAscii(7, texto, digitos)) return DiaDe(fecha);
    if (!hayFecha_ || texto != ultimaFecha_) {
      ultimaFecha_.assign(texto);
      ultimoDia_ = DiaDe(fecha);
      hayFecha_ = true;
    }
    return ultimoDia_;
  }

  // The entry's lines by sequence number, then by account: the rest of the journal's
  // line identity, so the pairing never depends on the order the engine hands them.
  void OrdenarLineas() {
    const auto antes = [&](std::size_t a, std::size_t b) {
      if (secuencias_[a] != secuencias_[b]) return secuencias_[a] < secuencias_[b];
      return TextoAntes(lineas_[a].Cuenta, lineas_[b].Cuenta);
    };
    bool ordenadas = true;
    for (std::size_t i = 1; i < lineas_.size() && ordenadas; ++i) ordenadas = !antes(i, i - 1);
    if (ordenadas) return;
    std::vector<std::size_t> orden(lineas_.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), antes);
    std::vector<LineaDiario> lineas;
    std::vector<qint64> secuencias;
    lineas.reserve(orden.size());
    secuencias.reserve(orden.size());
    for (std::size_t i : orden) {
      lineas.push_back(std::move(lineas_[i]));
      secuencias.push_back(secuencias_[i]);
    }
    lineas_ = std::move(lineas);
    secuencias_ = std::move(secuencias);
  }

  // The entry whose lines have all been read.
  void CerrarAsiento() {
    if (lineas_.empty()) return;
    Avanzar();
    const int periodo = PeriodoDelAsiento();
    if (periodo >= 0) {
      OrdenarLineas();
      ProcesarAsiento(periodo);
    }
    lineas_.clear();
    secuencias_.clear();
  }

  void Avanzar() {
    if (reloj_.isValid() && reloj_.elapsed() < kIntervaloAvance) return;
    reloj_.start();
    // The entry's text is made only when the window shows it.
    const QString texto = tipoEnCurso_ + ConSigno(mesEnCurso_) + ConSigno(numeroEnCurso_);
    Progreso::Avanzar(cancelado_, grabar_ ? QStringLiteral("Actualizando Saldos...") : QStringLiteral("Calculando Saldos..."),
                      QStringLiteral("Asiento: ") + texto);
    if (cancelado_) throw Cancelado{};
  }

  // The period in course the entry goes to: the first whose month holds one of its
  // lines that open entries; -1 when none does.
  int PeriodoDelAsiento() const {
    int periodo = -1;
    // An entry's lines mostly share one day: its month is worked out once.
    QDate dia;
    int mes = 0;
    for (const LineaDiario& l : lineas_) {
      if (l.Excluida || !l.Dia.isValid()) continue;
      if (l.Dia != dia) {
        dia = l.Dia;
        mes = MesDe(dia);
      }
      const auto p = periodoDelMes_.constFind(mes);
      if (p != periodoDelMes_.constEnd() && (periodo < 0 || *p < periodo)) periodo = *p;
    }
    return periodo;
  }

  // The period's control rows waiting in memory go to its file, so that a large
  // journal keeps only a batch of them.
  void Guardar(int periodo) {
    if (grabar_) pendientes_[periodo]->Agregar(delPeriodo_[periodo]);
    delPeriodo_[periodo].clear();
  }

  void ProcesarAsiento(int periodo) {
    Currency DebePrincipal;
    Currency HaberPrincipal;
    for (const LineaDiario& l : lineas_) {
      if (!cuentas_->Principal(l.Cuenta)) continue;
      if (l.DebeHaber == QLatin1String("D"))
        DebePrincipal += l.Importe.ToCurrency();
      else
        HaberPrincipal += l.Importe.ToCurrency();
    }
    if (!(DebePrincipal + HaberPrincipal > Currency())) return;
    try {
      Asignar(periodo, DebePrincipal, HaberPrincipal);
    } catch (const FechaIlegible& f) {
      const LineaDiario& l = lineas_.at(static_cast<std::size_t>(f.Linea));
      const QString ejercicio = periodoEnCurso_.IsNull() ? QStringLiteral("sin ejercicio")
                                                          : QStringLiteral("del ejercicio ") + periodoEnCurso_.ToString().trimmed();
      // The entry is named by its key, never by the line's account, which the
      // reader's chart may hide.
      const QString tipo = l.TipoReg.trimmed();
      throw AsientoIlegible{QStringLiteral("asiento %1 número %2 %3 (mes operativo %4)")
                                .arg(tipo.isEmpty() ? QStringLiteral("sin tipo") : QStringLiteral("de tipo ") + tipo)
                                .arg(l.NumeroAsiento)
                                .arg(ejercicio)
                                .arg(l.MesOperativo),
                            l.Fecha.IsNull() ? QString() : l.Fecha.ToString()};
    }
  }

  void Asignar(int periodo, Currency DebePrincipal, Currency HaberPrincipal) {
    AsignarAsiento(*cuentas_, definicion_.Filas, lineas_, DebePrincipal, HaberPrincipal, [&](const Asignado& a) {
      const LineaDiario& l = lineas_[a.Linea];
      FilaControl c;
      // Only a control row that is written needs its date and time.
      if (grabar_) c.Fecha = l.Fecha.ToDate();
      c.Importe = a.Importe;
      c.Diferencia = a.Diferencia.value_or(Currency());
      c.ConDiferencia = a.Diferencia.has_value();
      c.Numero = static_cast<std::int32_t>(l.NumeroAsiento);
      c.Fila = a.Fila;
      c.Cuenta = textos_.Numero(l.Cuenta);
      c.TipoReg = textos_.Numero(l.TipoReg);
      c.Mes = static_cast<std::uint8_t>(l.MesOperativo);
      c.Periodo = static_cast<std::uint8_t>(periodo);
      c.Debe = a.Debe;
      sumas_[cuentas_->Destino(c.Fila)][periodo] += c.Debe ? c.Importe : -c.Importe;
      if (grabar_) delPeriodo_[periodo].push_back(c);
    });
    if (delPeriodo_[periodo].size() >= kLote) Guardar(periodo);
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
    // Period after period, each in the order of its entries.
    for (std::optional<ControlesPendientes>& delPeriodo : pendientes_) {
      if (!delPeriodo) continue;
      delPeriodo->Recorrer(kLote, [&](const std::vector<FilaControl>& filas) {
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
  }

  Procedimiento proc_;
  QString codigo_;
  bool grabar_ = true;
  Tras tras_ = Tras::Nada;
  AlmacenVelmar::DefinicionSaldos definicion_;
  QStringList periodos_;  // the header's twelve texts, trimmed; empty where none
  std::optional<CuentasDefinicion> cuentas_;
  QHash<int, int> periodoDelMes_;  // month (MesDe) -> first period in course that names it
  // The control rows of each period in course: a batch in memory, the rest in its file.
  std::array<std::optional<ControlesPendientes>, 12> pendientes_;
  std::array<std::vector<FilaControl>, 12> delPeriodo_;
  QList<SaldosVelmar> sumas_;  // by row the control rows land on, then by period in course
  Textos textos_;
  // The entry being read.
  Variant periodoEnCurso_;
  QString tipoEnCurso_;
  qint64 mesEnCurso_ = 0;
  qint64 numeroEnCurso_ = 0;
  bool hayClave_ = false;
  // The last date text read as text, and its day.
  std::string ultimaFecha_;
  QDate ultimoDia_;
  bool hayFecha_ = false;
  std::vector<LineaDiario> lineas_;
  std::vector<qint64> secuencias_;  // each line's sequence number
  QElapsedTimer reloj_;
  bool cancelado_ = false;
  bool diarioLeido_ = false;  // the journal's read ran to its end
  std::optional<AsientoIlegible> ilegible_;  // the entry that stopped the read
  std::optional<CuentasOcultas::LineasQueCuentan> regla_;
  std::optional<CuentasOcultas::SumasPorCuenta> suyas_;
};

}  // namespace

bool ArmarSaldosVelm(const QString& Codigo, Tras tras) {
  Reconstruccion run(Codigo, true, kRutina, tras);
  return run.Ejecutar();
}

QString TextoSinDerecho() {
  return QStringLiteral("Su usuario no puede ver todas las cuentas y asientos de la empresa: los saldos del Velmar "
                        "solo puede actualizarlos un usuario que los vea todos.");
}

bool PuedeActualizar() { return gDB().gEsAdmin || !CuentasOcultas::UsuarioAcotado(); }

std::optional<SaldosCalculados> CalcularSaldos(const QString& Codigo, const QString& rutina,
                                               const CuentasOcultas::LineasQueCuentan* digerir) {
  Reconstruccion run(Codigo, false, rutina);
  if (digerir && CuentasOcultas::DiarioPorSinonimo()) run.Digerir(*digerir);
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

QString LineasDelDiario() { return kLineasDelDiario; }

}  // namespace KtVelmRp
