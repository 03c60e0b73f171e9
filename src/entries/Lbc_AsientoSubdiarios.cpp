// The subledger journal work table: the lines of each entry of a subledger, debit
// beside credit, one set of rows per user, for the subledger report.
#include "entries/AuxiliarSubdiarios.h"
#include "entries/Lbc_Asiento.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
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
#include <map>
#include <memory>
#include <vector>

namespace {

// A journal line as the run keeps it: the texts as read (Null as the null text), the
// entry's month and number, its date and its amounts as the values they are written.
struct LineaSub {
  QString periodo, tc, sucursal, nro, letra, cuenta, detalle;
  Variant mes, numero, fecha, cabimporte, importe;
  QString lado;  // "D", "H" or another mark, trimmed and in capitals
  bool enRango = false;
  // The entry's month and number as numbers, and its fiscal year as one (the key
  // that keeps two years' entries of the same month and number apart), read once.
  double mesNum = 0, numeroNum = 0, ejercicio = 0;
};

// The lines of one entry, each side in account and then sequence order.
struct AsientoSub {
  Variant mes, numero;
  bool enRango = false;
  std::vector<LineaSub> debe, haber;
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
  // included, page after page in one order, so that every engine pairs them alike,
  // and writes each page's rows before the next is read. False when the run failed.
  bool Generar(const Variant& d1, const Variant& d2, const QString& titulo) {
    d1_ = d1;
    d2_ = d2;
    titulo_ = titulo;
    // The window goes, with the busy pointer, before the run commits or reports.
    struct Cierre {
      Corrida* c;
      ~Cierre() {
        if (c->progreso_) c->progreso_->Cerrar();
      }
    } cierre{this};
    int tamano = std::max(1, entries::LineasPorPaginaSubdiarios());
    Desde desde;
    for (;;) {
      std::vector<LineaSub> lineas;
      if (!t_->Paso(p_, [&] { lineas = Pagina(tamano, desde); })) return false;
      bool ultima = false;
      if (static_cast<int>(lineas.size()) == tamano) {
        // The page may end inside its last entry: that entry starts the next page.
        std::size_t corte = lineas.size();
        while (corte > 0 && MismaClave(lineas[corte - 1], lineas.back())) --corte;
        if (corte == 0) {  // one entry fills the page: read it with a larger one
          tamano *= 2;
          continue;
        }
        desde = {Desde::Igual, lineas.back().mes, lineas.back().numero};
        lineas.resize(corte);
      } else if (desde.modo == Desde::Igual) {
        desde.modo = Desde::Posterior;  // the month is read to its end: the later ones follow
      } else {
        ultima = true;
      }
      bool abandonada = false;
      if (!Escribir(Agrupar(std::move(lineas)), abandonada)) return false;
      if (abandonada || ultima) return true;
    }
  }

  bool Confirmar() { return t_->Confirmar(); }

 private:
  ado::Connection& cn_ = gDB().gCnn;
  Procedimiento p_{QStringLiteral("GeneraAuxiliarSubdiarios")};
  std::unique_ptr<Transaccion> t_;
  QString usuario_;
  QString tipo_;
  Variant d1_, d2_;  // the range's ends, bound as dates
  QString titulo_;
  QHash<QString, Variant> descripciones_;
  ValDeTexto ejercicioDe_, periodoDe_, mesDe_;
  std::unique_ptr<ProgresoConstructor> progreso_;
  LoteInsercion lote_{cn_, Sentencia()};

  static bool MismaClave(const LineaSub& a, const LineaSub& b) {
    return a.mesNum == b.mesNum && a.numeroNum == b.numeroNum;
  }

  // Where a page starts: at the beginning, at an entry of a month (a page ended
  // inside that month) or after a month. Each is a range the entry index seeks to.
  struct Desde {
    enum Modo { Principio, Igual, Posterior } modo = Principio;
    Variant mes, numero;
  };

  // Up to `tamano` lines from `desde` on.
  std::vector<LineaSub> Pagina(int tamano, const Desde& desde) {
    QList<Variant> parametros{Variant(tamano), d1_, d2_, Variant(tipo_)};
    QString clave;
    if (desde.modo == Desde::Igual) {
      clave = QStringLiteral(" AND a.MES_OPERATIVO = ? AND a.[NUMERO ASIENTO] >= ?");
      parametros << desde.mes << desde.numero;
    } else if (desde.modo == Desde::Posterior) {
      clave = QStringLiteral(" AND a.MES_OPERATIVO > ?");
      parametros << desde.mes;
    }
    parametros << d1_ << d2_ << Variant(tipo_) << d1_ << d2_;
    const QString sql =
        QStringLiteral("SELECT TOP (?) a.PERIODO, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.FECHA, a.TC, a.SUCURSAL, "
                       "a.NUMERO, a.LETRA, a.CABIMPORTE, a.CUENTA, a.IMPORTE, a.DETALLE, a.[DEBE-HABER], "
                       "CASE WHEN a.FECHA >= ? AND a.FECHA <= ? THEN 1 ELSE 0 END AS ENRANGO FROM MV_ASIENTOS a "
                       "WHERE LTRIM(RTRIM(a.TIPO_REG)) = ?") +
        clave +
        // A line inside the range needs no look at the rest of its entry.
        QStringLiteral(" AND ((a.FECHA >= ? AND a.FECHA <= ?) OR EXISTS (SELECT 1 FROM MV_ASIENTOS b WHERE "
                       "LTRIM(RTRIM(b.TIPO_REG)) = ? AND b.MES_OPERATIVO = a.MES_OPERATIVO AND "
                       "b.[NUMERO ASIENTO] = a.[NUMERO ASIENTO] AND b.FECHA >= ? AND b.FECHA <= ?)) "
                       "ORDER BY a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.CUENTA, a.SECUENCIA");
    std::vector<LineaSub> lineas;
    lineas.reserve(static_cast<std::size_t>(tamano));
    // Each column is taken in the form it is kept in, straight from the row read.
    cn_.ForEachRowView(sql, parametros, [&](const ado::RowView& f) {
      LineaSub& l = lineas.emplace_back();
      l.periodo = f.Text(0);
      l.mes = f.Value(1);
      l.numero = f.Value(2);
      l.fecha = f.Value(3);
      l.tc = f.Text(4);
      l.sucursal = f.Text(5);
      l.nro = f.Text(6);
      l.letra = f.Text(7);
      l.cabimporte = f.Value(8);
      l.cuenta = f.Text(9);
      l.importe = f.Value(10);
      l.detalle = f.Text(11);
      l.lado = Lado(f.Text(12));
      l.enRango = f.Integer(13) != 0;
      l.mesNum = Utilidades::NoNuloNum(l.mes).ToDouble();
      l.numeroNum = Utilidades::NoNuloNum(l.numero).ToDouble();
      l.ejercicio = ejercicioDe_(vbrt::Trim(l.periodo));
    });
    return lineas;
  }

  // The entries of whole lines that have a line in the range: lines of one month
  // and number come together; the fiscal year, compared as a number, keeps entries
  // of different years apart.
  static std::vector<AsientoSub> Agrupar(std::vector<LineaSub>&& lineas) {
    std::vector<AsientoSub> asientos;
    std::map<double, AsientoSub> grupo;
    auto cerrar = [&] {
      for (auto& [periodo, a] : grupo)
        if (a.enRango) asientos.push_back(std::move(a));
      grupo.clear();
    };
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      LineaSub& l = lineas[i];
      // The keys are numbers, kept by a line moved to its entry below.
      if (i > 0 && !MismaClave(lineas[i - 1], l)) cerrar();
      AsientoSub& a = grupo[l.ejercicio];
      a.mes = l.mes;
      a.numero = l.numero;
      if (l.enRango) a.enRango = true;
      if (l.lado == QLatin1String("D"))
        a.debe.push_back(std::move(l));
      else if (l.lado == QLatin1String("H"))
        a.haber.push_back(std::move(l));
    }
    cerrar();
    return asientos;
  }

  // Writes a page's entries; false when the run failed. A confirmed cancel keeps
  // the entries before it and sets `abandonada`.
  bool Escribir(const std::vector<AsientoSub>& asientos, bool& abandonada) {
    for (const AsientoSub& a : asientos) {
      if (!progreso_) {
        progreso_ = std::make_unique<ProgresoConstructor>(QStringLiteral("¿Realmente desea abortar el proceso?"));
        progreso_->Abrir(titulo_, true);
      }
      const QString paso = ConCeros(Utilidades::NoNuloNum(a.mes), 4) + QStringLiteral("-") +
                           ConCeros(Utilidades::NoNuloNum(a.numero), 7);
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
        const LineaSub* o = k < otro.size() ? &otro[k] : nullptr;
        // Only an account's first description is read from the database, and can
        // fail: that read is the step; a row of accounts already read is only made.
        if (!descripciones_.contains(vbrt::Trim(guia[k].cuenta)) || (o && !descripciones_.contains(vbrt::Trim(o->cuenta))))
          if (!t_->Paso(p_, [&] {
                Descripcion(guia[k].cuenta);
                if (o) Descripcion(o->cuenta);
              }))
            return false;
        lote_.Agregar(Fila(guia[k], o, debeGuia));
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
  QList<Variant> Fila(const LineaSub& l, const LineaSub* o, bool debeGuia) {
    const Variant cuenta = Columna(l.cuenta);
    const Variant descripcion = Descripcion(l.cuenta);
    Variant cuentaOtro = Variant::Null(), descripcionOtro = Variant::Null(), importeOtro = Variant::Null();
    if (o) {
      cuentaOtro = Columna(o->cuenta);
      descripcionOtro = Descripcion(o->cuenta);
      importeOtro = o->importe;
    }
    const Variant periodo(periodoDe_(l.periodo));
    const Variant mes(mesDe_(Utilidades::NoNuloTexto(l.mes)));
    const Variant fecha = ComoFecha(l.fecha);
    const Variant tc = Columna(l.tc);
    const Variant sucursal = Columna(l.sucursal);
    const Variant nro = Columna(l.nro);
    const Variant letra = Columna(l.letra);
    const Variant detalle = Columna(l.detalle);
    // The row is made at its full size at once: grown side after side it was
    // copied as often.
    QList<Variant> v;
    v.reserve(17);
    v << Variant(usuario_) << periodo << mes << l.numero << fecha << tc << sucursal << nro << letra << l.cabimporte
      << detalle;
    if (debeGuia)
      v << cuenta << descripcion << l.importe << cuentaOtro << descripcionOtro << importeOtro;
    else
      v << cuentaOtro << descripcionOtro << importeOtro << cuenta << descripcion << l.importe;
    return v;
  }
};

}  // namespace

namespace entries {

int& LineasPorPaginaSubdiarios() {
  // The journal is read a page of whole entries at a time, so a run over any
  // journal holds one page in memory.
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
