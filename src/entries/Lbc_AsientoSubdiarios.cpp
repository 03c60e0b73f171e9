// The subledger journal work table: the lines of each entry of a subledger, debit
// beside credit, one set of rows per user, for the subledger report.
#include "entries/AuxiliarSubdiarios.h"
#include "entries/Lbc_Asiento.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/ProgresoConstructor.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QHash>
#include <map>
#include <memory>
#include <vector>

namespace {

struct LineaSub {
  Variant periodo, mes, numero, fecha, tc, sucursal, nro, letra, cabimporte, cuenta, importe, detalle;
};

// The lines of one entry, each side in account and then sequence order.
struct AsientoSub {
  Variant mes, numero;
  bool enRango = false;
  std::vector<LineaSub> debe, haber;
};

// A null-safe column value: Null becomes an empty text that every driver binds as
// text (a null string would reach some ODBC drivers as NULL).
Variant Valor(const Variant& v) {
  const Variant r = Utilidades::NoNulo(v);
  if (r.Type() == VarType::String && r.ToString().isNull()) return Variant(QStringLiteral(""));
  return r;
}

// A date column's value: the line's date as a date, never as a text a driver might
// read with another century or with day and month swapped.
Variant ComoFecha(const Variant& v) {
  if (v.Type() == VarType::Date) return v;
  if (v.Type() == VarType::String)
    if (const auto d = vbrt::ParseDate(v.ToString().trimmed())) return Variant(*d);
  return Valor(v);
}

class Corrida {
 public:
  Corrida(const QString& usuario, const QString& tipo) : usuario_(usuario), tipo_(tipo) {}

  // Reads the range's entries with all their lines, the lines outside the range
  // included, in one query ordered so that every engine pairs them alike.
  bool Leer(const QString& d1, const QString& d2) {
    ado::Recordset rs;
    if (!t_.Paso(p_, [&] {
          rs.Open(QStringLiteral(
                      "SELECT a.PERIODO, a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.FECHA, a.TC, a.SUCURSAL, a.NUMERO, "
                      "a.LETRA, a.CABIMPORTE, a.CUENTA, a.IMPORTE, a.DETALLE, a.[DEBE-HABER], "
                      "CASE WHEN a.FECHA >= ") +
                      d1 + QStringLiteral(" AND a.FECHA <= ") + d2 +
                      QStringLiteral(
                          " THEN 1 ELSE 0 END AS ENRANGO FROM MV_ASIENTOS a WHERE LTRIM(RTRIM(a.TIPO_REG)) = ? "
                          "AND EXISTS (SELECT 1 FROM MV_ASIENTOS b WHERE LTRIM(RTRIM(b.TIPO_REG)) = ? "
                          "AND b.MES_OPERATIVO = a.MES_OPERATIVO AND b.[NUMERO ASIENTO] = a.[NUMERO ASIENTO] "
                          "AND b.FECHA >= ") +
                      d1 + QStringLiteral(" AND b.FECHA <= ") + d2 +
                      QStringLiteral(") ORDER BY a.MES_OPERATIVO, a.[NUMERO ASIENTO], a.CUENTA, a.SECUENCIA"),
                  &cn_, {Variant(tipo_), Variant(tipo_)});
        }))
      return false;
    return t_.Paso(p_, [&] {
      // Lines of one month and number come together; the fiscal year, compared as
      // a number, keeps entries of different years apart.
      double mes = -1, numero = -1;
      std::map<double, AsientoSub> grupo;
      auto cerrar = [&] {
        for (auto& [periodo, a] : grupo)
          if (a.enRango) asientos_.push_back(std::move(a));
        grupo.clear();
      };
      for (; !rs.Eof(); rs.MoveNext()) {
        LineaSub l;
        l.periodo = rs.Value(QStringLiteral("PERIODO"));
        l.mes = rs.Value(QStringLiteral("MES_OPERATIVO"));
        l.numero = rs.Value(QStringLiteral("NUMERO ASIENTO"));
        l.fecha = rs.Value(QStringLiteral("FECHA"));
        l.tc = rs.Value(QStringLiteral("TC"));
        l.sucursal = rs.Value(QStringLiteral("SUCURSAL"));
        l.nro = rs.Value(QStringLiteral("NUMERO"));
        l.letra = rs.Value(QStringLiteral("LETRA"));
        l.cabimporte = rs.Value(QStringLiteral("CABIMPORTE"));
        l.cuenta = rs.Value(QStringLiteral("CUENTA"));
        l.importe = rs.Value(QStringLiteral("IMPORTE"));
        l.detalle = rs.Value(QStringLiteral("DETALLE"));
        const double m = Utilidades::NoNuloNum(l.mes).ToDouble();
        const double n = Utilidades::NoNuloNum(l.numero).ToDouble();
        if (m != mes || n != numero) {
          cerrar();
          mes = m;
          numero = n;
        }
        AsientoSub& a = grupo[vbrt::Val(vbrt::Trim(Utilidades::NoNuloTexto(l.periodo)))];
        a.mes = l.mes;
        a.numero = l.numero;
        if (Utilidades::NoNuloNum(rs.Value(QStringLiteral("ENRANGO"))).ToLong() != 0) a.enRango = true;
        const QString dh = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DEBE-HABER"))).trimmed().toUpper();
        if (dh == QLatin1String("D"))
          a.debe.push_back(std::move(l));
        else if (dh == QLatin1String("H"))
          a.haber.push_back(std::move(l));
      }
      cerrar();
    });
  }

  bool Borrar() {
    return t_.Paso(p_, [&] {
      cn_.Execute(QStringLiteral("DELETE FROM AUX_SUBDIARIOS WHERE LTRIM(RTRIM(USUARIO)) = ?"),
                  {Variant(vbrt::Trim(usuario_))});
    });
  }

  // Writes the entries' rows; false when the run failed or the user abandoned it.
  bool Escribir(const QString& titulo) {
    if (asientos_.empty()) return true;
    // The window is closed, with the busy pointer, on every way out.
    ProgresoConstructor progreso(QStringLiteral("¿Realmente desea abortar el proceso?"));
    progreso.Abrir(titulo, true);
    for (const AsientoSub& a : asientos_) {
      const QString paso = vbrt::Format(Utilidades::NoNuloNum(a.mes), QStringLiteral("0000")) + QStringLiteral("-") +
                           vbrt::Format(Utilidades::NoNuloNum(a.numero), QStringLiteral("0000000"));
      progreso.Avanzar(QStringLiteral("Generando el Reporte"), paso);
      // Yes keeps what was written so far.
      if (progreso.Abandonar([&] { progreso.Avanzar(QStringLiteral("Generando el Reporte "), paso); })) return true;
      // The longer side drives; debit drives on a tie. Lines pair by position only.
      const bool debeGuia = a.debe.size() >= a.haber.size();
      const auto& guia = debeGuia ? a.debe : a.haber;
      const auto& otro = debeGuia ? a.haber : a.debe;
      for (std::size_t k = 0; k < guia.size(); ++k)
        if (!Fila(guia[k], k < otro.size() ? &otro[k] : nullptr, debeGuia)) return false;
    }
    return true;
  }

  bool Confirmar() { return t_.Confirmar(); }

 private:
  ado::Connection& cn_ = gDB().gCnn;
  Procedimiento p_{QStringLiteral("GeneraAuxiliarSubdiarios")};
  Transaccion t_{cn_};
  QString usuario_;
  QString tipo_;
  std::vector<AsientoSub> asientos_;
  QHash<QString, Variant> descripciones_;
  std::map<QString, std::unique_ptr<ado::Command>> comandos_;

  Variant Descripcion(const Variant& cuenta) {
    const QString codigo = vbrt::Trim(Utilidades::NoNuloTexto(cuenta));
    const auto it = descripciones_.constFind(codigo);
    if (it != descripciones_.constEnd()) return *it;
    const Variant d = Valor(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo,
                                                          QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                                                          Variant(ado::adBSTR), QString(), true, false));
    descripciones_.insert(codigo, d);
    return d;
  }

  static QString Sentencia(const QString& guia, bool conOtro, const QString& otro) {
    QString columnas = QStringLiteral(
                           "Usuario, Periodo, Mes_Operativo, [numero asiento], fecha, TC, Sucursal, Numero, letra, "
                           "Cabimporte, Concepto, cuenta_%1, descripcion_%1, importe_%1")
                           .arg(guia);
    QString marcas = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?");
    if (conOtro) {
      columnas += QStringLiteral(", cuenta_%1, descripcion_%1, importe_%1").arg(otro);
      marcas += QStringLiteral(",?,?,?");
    }
    return QStringLiteral("INSERT INTO AUX_SUBDIARIOS (") + columnas + QStringLiteral(") VALUES (") + marcas +
           QLatin1Char(')');
  }

  bool Fila(const LineaSub& l, const LineaSub* o, bool debeGuia) {
    return t_.Paso(p_, [&] {
      const QString g = debeGuia ? QStringLiteral("D") : QStringLiteral("H");
      const QString h = debeGuia ? QStringLiteral("H") : QStringLiteral("D");
      // Each shape of row has one statement, made ready once per run.
      const QString sql = Sentencia(g, o != nullptr, h);
      auto& comando = comandos_[sql];
      if (!comando) comando = std::make_unique<ado::Command>(cn_, sql);
      QList<Variant> v{Variant(usuario_),
                       Variant(vbrt::Val(Utilidades::NoNuloTexto(l.periodo))),
                       Variant(vbrt::Val(Utilidades::NoNuloTexto(l.mes))),
                       l.numero,
                       ComoFecha(l.fecha),
                       Valor(l.tc),
                       Valor(l.sucursal),
                       Valor(l.nro),
                       Valor(l.letra),
                       l.cabimporte,
                       Valor(l.detalle),
                       Valor(l.cuenta),
                       Descripcion(l.cuenta),
                       l.importe};
      if (o) v << Valor(o->cuenta) << Descripcion(o->cuenta) << o->importe;
      comando->Execute(v);
    });
  }
};

}  // namespace

namespace entries {

void GeneraAuxiliarSubdiarios(const QString& usuario, QString& Fecha_Desde, QString& Fecha_Hasta,
                              const QString& TipoSub, const Variant& EsArchivoLegal) {
  const QString titulo = (!EsArchivoLegal.IsEmpty() && !EsArchivoLegal.IsNull() && EsArchivoLegal.ToBool())
                             ? QStringLiteral("Archivo Legal de Información")
                             : QStringLiteral("Generando Reporte de Subdiarios");
  if (vbrt::Trim(Fecha_Desde).isEmpty()) Fecha_Desde = QStringLiteral("01/01/1990");
  // Every way out of the run before the commit rolls back: the user's earlier rows
  // come back and the shared connection leaves its transaction.
  Corrida c(usuario, vbrt::Trim(TipoSub));
  const bool hecho = c.Borrar() &&
                     c.Leer(Utilidades::FechaSQL(Fecha_Desde), Utilidades::FechaSQL(Fecha_Hasta)) &&
                     c.Escribir(titulo) && c.Confirmar();
  if (!hecho) Transaccion::AvisarNadaGrabado(titulo);
}

}  // namespace entries

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                           const Variant& EsArchivoLegal) {
  entries::GeneraAuxiliarSubdiarios(KTStuffContable::gUsuarioSesion, Fecha_Desde, Fecha_Hasta, TipoSub,
                                    EsArchivoLegal);
}
