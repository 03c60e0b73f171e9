// The subledger journal work table: the lines of each entry of a subledger, debit
// beside credit, one set of rows per user, for the subledger report.
#include "entries/AuxiliarSubdiarios.h"
#include "entries/Lbc_Asiento.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/EnBloques.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "data/ValoresDistintos.h"
#include "data/ValoresSql.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A value of a line kept small: a number in place, anything else (a text, a date) in
// a side list of whole values.
struct Guardado {
  VarType tipo = VarType::Empty;
  union {
    std::int64_t entero = 0;
    double real;
    std::size_t indice;
  };
};

// Two values the same in every way a row written from them could tell.
bool Identicos(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (a.Type() == VarType::String) {
    const QString x = a.ToString(), y = b.ToString();
    return x.isNull() == y.isNull() && x == y;
  }
  if (a.Type() == VarType::Date) {
    const QDateTime x = a.ToDate(), y = b.ToDate();
    return x.timeSpec() == y.timeSpec() && x == y;
  }
  return false;
}

// The journal lines a run read, kept until their rows are written: a line in little
// more than a hundred bytes, its texts and odd values in side lists where a value
// its column repeats (the lines of an entry share their date, voucher and detail) is
// kept once.
class LineasLeidas {
 public:
  enum Texto { kPeriodo, kTc, kSucursal, kNro, kLetra, kCuenta, kDetalle, kTextos };
  enum Valor { kMes, kNumero, kFecha, kCabimporte, kImporte, kValores };
  // The columns the lines are ordered by, in turn.
  enum Orden { kOrdenMes, kOrdenNumero, kOrdenCuenta, kOrdenSecuencia, kOrdenTipo, kOrdenPeriodo, kOrdenes };
  struct Linea {
    std::uint32_t texto[kTextos];
    Guardado valor[kValores];
    std::uint32_t orden[kOrdenes];  // its values' numbers in the columns it is ordered by
    double ejercicio = 0;   // the fiscal year as a number: keeps two years' entries apart
    char lado = 0;          // 'D', 'H', or 0 for any other mark
    bool enRango = false;
    bool nuevaClave = false;  // its month or number (as numbers) differ from the line before
  };

  Linea& Nueva() { return lineas_.Nuevo(); }
  // The numbers of the values of the row's columns the lines are ordered by, from
  // `primera` on, in the order of Orden.
  void PonerOrden(Linea& l, const ado::RowView& f, const int (&columnas)[kOrdenes]) {
    for (int c = 0; c < kOrdenes; ++c) l.orden[c] = porOrden_[static_cast<std::size_t>(c)].Id(f, columnas[c]);
  }
  // Puts the lines in entry order: by month, number, account, sequence, type and
  // fiscal year, each compared as the engine's ORDER BY compares the column, lines
  // equal in all of them as read (the table's order). Each line then knows whether
  // its month or number (as numbers) differ from the line before it.
  void Ordenar() {
    std::vector<const ValoresDistintos*> columnas;
    for (const ValoresDistintos& c : porOrden_) columnas.push_back(&c);
    orden_ = OrdenPorRangos(lineas_.size(), columnas,
                            [&](std::size_t c, std::uint32_t n) { return lineas_[n].orden[c]; });
    double mesAnterior = 0, numeroAnterior = 0;
    for (std::size_t i = 0; i < orden_.size(); ++i) {
      Linea& l = lineas_[orden_[i]];
      const double mes = Utilidades::NoNuloNum(ValorDe(l, kMes)).ToDouble();
      const double numero = Utilidades::NoNuloNum(ValorDe(l, kNumero)).ToDouble();
      l.nuevaClave = i == 0 || mes != mesAnterior || numero != numeroAnterior;
      mesAnterior = mes;
      numeroAnterior = numero;
    }
  }
  // A read begun again (the error box's Retry) starts from nothing.
  void Vaciar() { *this = LineasLeidas(); }
  void PonerTexto(Linea& l, Texto t, const QString& texto) {
    std::size_t& ultimo = ultimoTexto_[t];
    if (ultimo == kNinguno || textos_[ultimo].isNull() != texto.isNull() || textos_[ultimo] != texto) {
      ultimo = textos_.size();
      textos_.Agregar(texto);
    }
    l.texto[t] = static_cast<std::uint32_t>(ultimo);
  }
  // The text of a column of the row read. A plain text the same, byte for byte, as
  // the one this column held on the line before is taken without a string made.
  void PonerTexto(Linea& l, Texto t, const ado::RowView& f, int columna) {
    std::string_view bytes;
    ado::RowView::Digitos digitos;
    const bool llano = f.TextAscii(columna, bytes, digitos) && bytes.data() != digitos.data();
    if (llano && hayBytes_[t] && ultimoTexto_[t] != kNinguno && ultimosBytes_[t] == bytes) {
      l.texto[t] = static_cast<std::uint32_t>(ultimoTexto_[t]);
      return;
    }
    hayBytes_[t] = llano;
    if (llano) ultimosBytes_[t].assign(bytes);
    PonerTexto(l, t, f.Text(columna));
  }
  void PonerValor(Linea& l, Valor c, const Variant& v) {
    Guardado& g = l.valor[c];
    g.tipo = v.Type();
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null: break;
      case VarType::Long: g.entero = v.ToLong(); break;
      case VarType::Double: g.real = v.ToDouble(); break;
      case VarType::Currency: g.entero = v.ToCurrency().Raw(); break;
      default: {
        std::size_t& ultimo = ultimoValor_[c];
        if (ultimo == kNinguno || !Identicos(otros_[ultimo], v)) {
          ultimo = otros_.size();
          otros_.Agregar(v);
        }
        g.indice = ultimo;
      }
    }
  }

  std::size_t size() const { return lineas_.size(); }
  // The i-th line in entry order, once ordered.
  const Linea& operator[](std::size_t i) const { return lineas_[orden_[i]]; }
  const QString& TextoDe(const Linea& l, Texto t) const { return textos_[l.texto[t]]; }
  Variant ValorDe(const Linea& l, Valor c) const {
    const Guardado& g = l.valor[c];
    switch (g.tipo) {
      case VarType::Empty: return Variant();
      case VarType::Null: return Variant::Null();
      case VarType::Long: return Variant(static_cast<long long>(g.entero));
      case VarType::Double: return Variant(g.real);
      case VarType::Currency: return Variant(Currency::FromRaw(g.entero));
      default: return otros_[g.indice];
    }
  }

 private:
  static constexpr std::size_t kNinguno = static_cast<std::size_t>(-1);
  EnBloques<Linea> lineas_;
  std::vector<std::uint32_t> orden_;
  // The ordering columns' values: the month, number and sequence byte by byte (they
  // are numbers), the account, type and fiscal year by the program's text order.
  std::vector<ValoresDistintos> porOrden_{
      ValoresDistintos(ValoresDistintos::Orden::Binario), ValoresDistintos(ValoresDistintos::Orden::Binario),
      ValoresDistintos(ValoresDistintos::Orden::Texto),   ValoresDistintos(ValoresDistintos::Orden::Binario),
      ValoresDistintos(ValoresDistintos::Orden::Texto),   ValoresDistintos(ValoresDistintos::Orden::Texto)};
  EnBloques<QString> textos_;
  EnBloques<Variant> otros_;
  std::size_t ultimoTexto_[kTextos] = {kNinguno, kNinguno, kNinguno, kNinguno, kNinguno, kNinguno, kNinguno};
  std::size_t ultimoValor_[kValores] = {kNinguno, kNinguno, kNinguno, kNinguno, kNinguno};
  std::string ultimosBytes_[kTextos];
  bool hayBytes_[kTextos] = {};
};

using Linea = LineasLeidas::Linea;

// The lines of one entry, each side in account and then sequence order; `ultima`
// its last line read, which names it.
struct AsientoSub {
  const Linea* ultima = nullptr;
  bool enRango = false;
  std::vector<const Linea*> debe, haber;
};

using Utilidades::NoNuloColumna;

// A date column's value: the line's date as a date, never as a text a driver might
// read with another century or with day and month swapped.
Variant ComoFecha(const Variant& v) {
  if (v.Type() == VarType::Date) return v;
  if (v.Type() == VarType::String)
    if (const auto d = vbrt::ParseDate(v.ToString().trimmed())) return Variant(*d);
  return NoNuloColumna(v);
}

// The side of a line, trimmed and in capitals; a side already written so is taken
// as it is, without a copy.
QString Lado(const QString& t) {
  if (t == QLatin1String("D") || t == QLatin1String("H")) return t;
  return t.trimmed().toUpper();
}

// A text column as the work table takes it: a Null is written as the empty text.
Variant Columna(const QString& texto) { return texto.isNull() ? Variant(QStringLiteral("")) : Variant(texto); }

// Val of a column's text. The lines of a run repeat the same fiscal year and month
// row after row: the last text read is kept with its value.
class ValDeTexto {
 public:
  double operator()(const QString& texto) {
    if (!hay_ || texto != texto_) {
      texto_ = texto;
      valor_ = vbrt::Val(texto);
      hay_ = true;
    }
    return valor_;
  }

 private:
  QString texto_;
  double valor_ = 0;
  bool hay_ = false;
};

// A number as the format of `cifras` zeros writes it. Every entry of a run is named
// this way in the progress window: a whole number that fits is written straight.
QString ConCeros(const Variant& numero, int cifras) {
  const double v = numero.ToDouble();
  double tope = 1;
  for (int i = 0; i < cifras; ++i) tope *= 10;
  if (v >= 0 && v < tope && v == std::floor(v)) {
    QString texto(cifras, QLatin1Char('0'));
    auto n = static_cast<qlonglong>(v);
    for (int i = cifras - 1; i >= 0 && n > 0; --i, n /= 10) texto[i] = QLatin1Char(static_cast<char>('0' + n % 10));
    return texto;
  }
  return vbrt::Format(numero, QString(cifras, QLatin1Char('0')));
}

class Corrida {
 public:
  Corrida(const QString& usuario, const QString& tipo) : usuario_(usuario), tipo_(tipo) { lote_.AgruparSiempre(); }

  // Opens the run's transaction through the busy-aware guard, inside the run's
  // error handling: a database busy with another writer is told by its own box.
  bool Abrir() {
    t_ = Transaccion::Abrir(cn_, p_);
    return t_ != nullptr;
  }

  bool Borrar() {
    return t_->Paso(p_, [&] {
      cn_.Execute(QStringLiteral("DELETE FROM AUX_SUBDIARIOS WHERE LTRIM(RTRIM(USUARIO)) = ?"),
                  {Variant(vbrt::Trim(usuario_))});
    });
  }

  // Reads the range's entries with all their lines, the lines outside the range
  // included, in one read in one order, so that every engine pairs them alike; then
  // writes their rows a group of whole entries at a time. False when the run failed.
  bool Generar(const Variant& d1, const Variant& d2, const QString& titulo) {
    titulo_ = titulo;
    // The window goes, with the busy pointer, before the run commits or reports.
    struct Cierre {
      Corrida* c;
      ~Cierre() {
        if (c->progreso_) c->progreso_->Cerrar();
      }
    } cierre{this};
    if (!t_->Paso(p_, [&] { Leer(d1, d2); })) return false;
    const std::size_t tamano = static_cast<std::size_t>(std::max(1, entries::LineasPorPaginaSubdiarios()));
    for (std::size_t desde = 0; desde < lineas_.size();) {
      std::size_t hasta = desde + 1;
      while (hasta < lineas_.size() && (!lineas_[hasta].nuevaClave || hasta - desde < tamano)) ++hasta;
      bool abandonada = false;
      if (!Escribir(Agrupar(desde, hasta), abandonada)) return false;
      if (abandonada) return true;
      desde = hasta;
    }
    return !t_->Fallida();
  }

  bool Confirmar() { return t_->Confirmar(); }

 private:
  ado::Connection& cn_ = gDB().gCnn;
  Procedimiento p_{QStringLiteral("GeneraAuxiliarSubdiarios")};
  std::unique_ptr<Transaccion> t_;
  QString usuario_;
  QString tipo_;
  QString titulo_;
  QHash<QString, Variant> descripciones_;
  ValDeTexto ejercicioDe_, periodoDe_, mesDe_;
  std::unique_ptr<ProgresoConstructor> progreso_;
  LoteInsercion lote_{cn_, Sentencia()};
  LineasLeidas lineas_;

  // The lines of the range's entries, put in entry order here: the whole journal is
  // read once in the table's order (no term of the statement walks an index), not
  // visited again entry after entry, and not held a second time in the engine's
  // sorter. Lines alike in account and sequence come by type and fiscal year, as
  // the entry index they were once read by gave them, and alike in those as read.
  void Leer(const Variant& d1, const Variant& d2) {
    const QList<Variant> parametros{d1, d2, Variant(tipo_), d1, d2, Variant(tipo_), d1, d2};
    const QString sql =
        QStringLiteral("SELECT a.PERIODO, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.FECHA, a.TC, a.SUCURSAL, "
                       "a.NUMERO, a.LETRA, a.CABIMPORTE, a.CUENTA, a.IMPORTE, a.DETALLE, a.[DEBE-HABER], "
                       "CASE WHEN a.FECHA >= ? AND a.FECHA <= ? THEN 1 ELSE 0 END AS ENRANGO, a.SECUENCIA, a.TIPO_REG "
                       "FROM MV_ASIENTOS a "
                       "WHERE LTRIM(RTRIM(a.TIPO_REG)) = ?"
                       // A line inside the range needs no look at the rest of its entry.
                       " AND ((a.FECHA >= ? AND a.FECHA <= ?) OR EXISTS (SELECT 1 FROM MV_ASIENTOS b WHERE "
                       "LTRIM(RTRIM(b.TIPO_REG)) = ? AND b.MES_OPERATIVO = a.MES_OPERATIVO AND "
                       "b.[NUMERO ASIENTO] = a.[NUMERO ASIENTO] AND b.FECHA >= ? AND b.FECHA <= ?))");
    static constexpr int kOrden[LineasLeidas::kOrdenes] = {1, 2, 9, 14, 15, 0};
    lineas_.Vaciar();
    // Each column is taken in the form it is kept in, straight from the row read.
    cn_.ForEachRowView(sql, parametros, [&](const ado::RowView& f) {
      Linea& l = lineas_.Nueva();
      lineas_.PonerOrden(l, f, kOrden);
      const QString periodo = f.Text(0);
      const Variant mes = f.Value(1), numero = f.Value(2);
      lineas_.PonerTexto(l, LineasLeidas::kPeriodo, periodo);
      lineas_.PonerValor(l, LineasLeidas::kMes, mes);
      lineas_.PonerValor(l, LineasLeidas::kNumero, numero);
      lineas_.PonerValor(l, LineasLeidas::kFecha, ComoFecha(f.Value(3)));
      lineas_.PonerTexto(l, LineasLeidas::kTc, f, 4);
      lineas_.PonerTexto(l, LineasLeidas::kSucursal, f, 5);
      lineas_.PonerTexto(l, LineasLeidas::kNro, f, 6);
      lineas_.PonerTexto(l, LineasLeidas::kLetra, f, 7);
      lineas_.PonerValor(l, LineasLeidas::kCabimporte, f.Value(8));
      lineas_.PonerTexto(l, LineasLeidas::kCuenta, f, 9);
      lineas_.PonerValor(l, LineasLeidas::kImporte, f.Value(10));
      lineas_.PonerTexto(l, LineasLeidas::kDetalle, f, 11);
      const QString lado = Lado(f.Text(12));
      l.lado = lado == QLatin1String("D") ? 'D' : lado == QLatin1String("H") ? 'H' : 0;
      l.enRango = f.Integer(13) != 0;
      l.ejercicio = ejercicioDe_(vbrt::Trim(periodo));
    });
    lineas_.Ordenar();
  }

  // The entries of lines [desde, hasta) that have a line in the range: lines of one
  // month and number come together; the fiscal year, compared as a number, keeps
  // entries of different years apart.
  std::vector<AsientoSub> Agrupar(std::size_t desde, std::size_t hasta) const {
    std::vector<AsientoSub> asientos;
    std::map<double, AsientoSub> grupo;
    auto cerrar = [&] {
      for (auto& [periodo, a] : grupo)
        if (a.enRango) asientos.push_back(std::move(a));
      grupo.clear();
    };
    for (std::size_t i = desde; i < hasta; ++i) {
      const Linea& l = lineas_[i];
      if (i > desde && l.nuevaClave) cerrar();
      AsientoSub& a = grupo[l.ejercicio];
      a.ultima = &l;
      if (l.enRango) a.enRango = true;
      if (l.lado == 'D')
        a.debe.push_back(&l);
      else if (l.lado == 'H')
        a.haber.push_back(&l);
    }
    cerrar();
    return asientos;
  }

  // Writes a group's entries; false when the run failed. A confirmed cancel keeps
  // the entries before it and sets `abandonada`.
  bool Escribir(const std::vector<AsientoSub>& asientos, bool& abandonada) {
    for (const AsientoSub& a : asientos) {
      if (!progreso_) {
        progreso_ = std::make_unique<ProgresoConstructor>(QStringLiteral("¿Realmente desea abortar el proceso?"));
        progreso_->Abrir(titulo_, true);
      }
      const QString paso =
          ConCeros(Utilidades::NoNuloNum(lineas_.ValorDe(*a.ultima, LineasLeidas::kMes)), 4) + QStringLiteral("-") +
          ConCeros(Utilidades::NoNuloNum(lineas_.ValorDe(*a.ultima, LineasLeidas::kNumero)), 7);
      progreso_->Avanzar(QStringLiteral("Generando el Reporte"), paso);
      // Yes keeps what was written so far.
      if (progreso_->Abandonar([&] { progreso_->Avanzar(QStringLiteral("Generando el Reporte "), paso); })) {
        abandonada = true;
        break;
      }
      // The longer side drives; debit drives on a tie. Lines pair by position only.
      const bool debeGuia = a.debe.size() >= a.haber.size();
      const auto& guia = debeGuia ? a.debe : a.haber;
      const auto& otro = debeGuia ? a.haber : a.debe;
      for (std::size_t k = 0; k < guia.size(); ++k) {
        const Linea* o = k < otro.size() ? otro[k] : nullptr;
        const QString& cuenta = lineas_.TextoDe(*guia[k], LineasLeidas::kCuenta);
        const QString* cuentaOtro = o ? &lineas_.TextoDe(*o, LineasLeidas::kCuenta) : nullptr;
        // Only an account's first description is read from the database, and can
        // fail: that read is the step; a row of accounts already read is only made.
        if (!descripciones_.contains(vbrt::Trim(cuenta)) || (o && !descripciones_.contains(vbrt::Trim(*cuentaOtro))))
          if (!t_->Paso(p_, [&] {
                Descripcion(cuenta);
                if (o) Descripcion(*cuentaOtro);
              }))
            return false;
        lote_.Agregar(Fila(*guia[k], o, debeGuia));
      }
    }
    return lote_.Escribir(*t_, p_);
  }

  Variant Descripcion(const QString& cuenta) {
    const QString codigo = vbrt::Trim(cuenta);
    const auto it = descripciones_.constFind(codigo);
    if (it != descripciones_.constEnd()) return *it;
    const Variant d = NoNuloColumna(AlmacenContable::DescripcionCuenta(codigo));
    // An account that is not there reads as a text; a read that failed gives no
    // value at all, and a row without its description must not be stored.
    if (d.IsEmpty())
      throw VbError(VbErr::Internal, QStringLiteral("No se pudo leer la descripción de la cuenta ") + codigo);
    descripciones_.insert(codigo, d);
    return d;
  }

  // One statement for every row: the side without a line gets NULL, the column's
  // default.
  static QString Sentencia() {
    return QStringLiteral(
        "INSERT INTO AUX_SUBDIARIOS (Usuario, Periodo, Mes_Operativo, [numero asiento], fecha, TC, Sucursal, "
        "Numero, letra, Cabimporte, Concepto, cuenta_D, descripcion_D, importe_D, cuenta_H, descripcion_H, "
        "importe_H) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  }

  // Every value that can throw (a description that cannot be read) is read before any
  // list is built, in the order the columns were always read: GCC 12 destroys
  // elements never made, or already gone, when an exception leaves a braced list
  // being built in a conditional branch.
  QList<Variant> Fila(const Linea& l, const Linea* o, bool debeGuia) {
    using L = LineasLeidas;
    const QString& cuentaTexto = lineas_.TextoDe(l, L::kCuenta);
    const Variant cuenta = Columna(cuentaTexto);
    const Variant descripcion = Descripcion(cuentaTexto);
    Variant cuentaOtro = Variant::Null(), descripcionOtro = Variant::Null(), importeOtro = Variant::Null();
    if (o) {
      cuentaOtro = Columna(lineas_.TextoDe(*o, L::kCuenta));
      descripcionOtro = Descripcion(lineas_.TextoDe(*o, L::kCuenta));
      importeOtro = lineas_.ValorDe(*o, L::kImporte);
    }
    const Variant periodo(periodoDe_(lineas_.TextoDe(l, L::kPeriodo)));
    const Variant mes(mesDe_(Utilidades::NoNuloTexto(lineas_.ValorDe(l, L::kMes))));
    const Variant fecha = lineas_.ValorDe(l, L::kFecha);
    const Variant tc = Columna(lineas_.TextoDe(l, L::kTc));
    const Variant sucursal = Columna(lineas_.TextoDe(l, L::kSucursal));
    const Variant nro = Columna(lineas_.TextoDe(l, L::kNro));
    const Variant letra = Columna(lineas_.TextoDe(l, L::kLetra));
    const Variant detalle = Columna(lineas_.TextoDe(l, L::kDetalle));
    const Variant numero = lineas_.ValorDe(l, L::kNumero);
    const Variant cabimporte = lineas_.ValorDe(l, L::kCabimporte);
    const Variant importe = lineas_.ValorDe(l, L::kImporte);
    // The row is made at its full size at once: grown side after side it was
    // copied as often.
    QList<Variant> v;
    v.reserve(17);
    v << Variant(usuario_) << periodo << mes << numero << fecha << tc << sucursal << nro << letra << cabimporte
      << detalle;
    if (debeGuia)
      v << cuenta << descripcion << importe << cuentaOtro << descripcionOtro << importeOtro;
    else
      v << cuentaOtro << descripcionOtro << importeOtro << cuenta << descripcion << importe;
    return v;
  }
};

}  // namespace

namespace entries {

int& LineasPorPaginaSubdiarios() {
  // The rows are written a group of whole entries at a time, so that the run never
  // holds more than a group's rows to write beside the lines it read.
  static int lineas = 4096;
  return lineas;
}

void GeneraAuxiliarSubdiarios(const QString& usuario, QString& Fecha_Desde, QString& Fecha_Hasta,
                              const QString& TipoSub, const Variant& EsArchivoLegal) {
  const QString titulo = (!EsArchivoLegal.IsEmpty() && !EsArchivoLegal.IsNull() && EsArchivoLegal.ToBool())
                             ? QStringLiteral("Archivo Legal de Información")
                             : QStringLiteral("Generando Reporte de Subdiarios");
  if (vbrt::Trim(Fecha_Desde).isEmpty()) Fecha_Desde = QStringLiteral("01/01/1990");
  // Every way out of the run before the commit rolls back: the user's earlier rows
  // come back and the shared connection leaves its transaction.
  Corrida c(usuario, vbrt::Trim(TipoSub));
  const bool hecho =
      c.Abrir() && c.Borrar() && c.Generar(ValoresSql::Fecha(Fecha_Desde), ValoresSql::Fecha(Fecha_Hasta), titulo) &&
      c.Confirmar();
  if (!hecho) Transaccion::AvisarNadaGrabado(titulo);
}

}  // namespace entries

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                           const Variant& EsArchivoLegal) {
  entries::GeneraAuxiliarSubdiarios(KTStuffContable::gUsuarioSesion, Fecha_Desde, Fecha_Hasta, TipoSub,
                                    EsArchivoLegal);
}
