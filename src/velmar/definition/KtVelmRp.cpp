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
#include "velmar/definition/KtVelmRpInterno.h"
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

using namespace interno;

namespace {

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
      if (grabar_) c.Fecha = FechaDe(l.Fecha);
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
