// The subledger journal work table: the lines of each entry of a subledger, debit
// beside credit, one set of rows per user, for the subledger report.
#include "entries/Lbc_Asiento.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Progreso.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <vector>

namespace {

QString Literal(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

struct LineaSub {
  Variant periodo, mes, numero, fecha, tc, sucursal, nro, letra, cabimporte, cuenta, importe, detalle;
};

std::vector<LineaSub> LeerLineas(ado::Recordset& rs) {
  std::vector<LineaSub> lineas;
  for (; !rs.Eof(); rs.MoveNext()) {
    LineaSub l;
    l.periodo = rs.Value(QStringLiteral("PERIODO"));
    l.mes = rs.Value(QStringLiteral("Mes_Operativo"));
    l.numero = rs.Value(QStringLiteral("NUMERO ASIENTO"));
    l.fecha = rs.Value(QStringLiteral("fecha"));
    l.tc = rs.Value(QStringLiteral("TC"));
    l.sucursal = rs.Value(QStringLiteral("Sucursal"));
    l.nro = rs.Value(QStringLiteral("Numero"));
    l.letra = rs.Value(QStringLiteral("letra"));
    l.cabimporte = rs.Value(QStringLiteral("Cabimporte"));
    l.cuenta = rs.Value(QStringLiteral("Cuenta"));
    l.importe = rs.Value(QStringLiteral("importe"));
    l.detalle = rs.Value(QStringLiteral("Detalle"));
    lineas.push_back(l);
  }
  return lineas;
}

Variant Descripcion(const Variant& cuenta) {
  return Utilidades::NoNulo(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"),
                                             vbrt::Trim(Utilidades::NoNuloTexto(cuenta)),
                                             QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), Variant(ado::adBSTR),
                                             QString(), true, false));
}

void Lado(ado::Recordset& aux, const LineaSub& l, const QString& sufijo) {
  aux(QStringLiteral("cuenta_") + sufijo) = Utilidades::NoNulo(l.cuenta);
  aux(QStringLiteral("descripcion_") + sufijo) = Descripcion(l.cuenta);
  aux(QStringLiteral("importe_") + sufijo) = l.importe;
}

}  // namespace

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, QString& Fecha_Hasta, const QString& TipoSub,
                                           const Variant& EsArchivoLegal) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("GeneraAuxiliarSubdiarios"));
  ado::Recordset asientos;
  ado::Recordset debe;
  ado::Recordset haber;
  ado::Recordset aux;
  bool conProgreso = false;
  bool abortado = false;
  const QString tipo = Literal(vbrt::Trim(TipoSub));
  const QString titulo = (!EsArchivoLegal.IsEmpty() && !EsArchivoLegal.IsNull() && EsArchivoLegal.ToBool())
                             ? QStringLiteral("Archivo Legal de Información")
                             : QStringLiteral("Generando Reporte de Subdiarios");
  // The user's earlier rows are replaced as a unit: a run that fails or is stopped
  // gives them back whole.
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(db.gCnn, p);
  if (!t) return;
  t->Paso(p, [&] {
    db.gCnn.Execute(QStringLiteral("DELETE FROM AUX_SUBDIARIOS WHERE LTRIM(RTRIM(USUARIO)) = ") +
                    Literal(vbrt::Trim(KTStuffContable::gUsuarioSesion)));
  });
  if (vbrt::Trim(Fecha_Desde).isEmpty()) Fecha_Desde = QStringLiteral("01/01/1990");
  t->Paso(p, [&] {
    db.AbrirRecordset(QStringLiteral("SELECT DISTINCT Periodo, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                     "WHERE LTRIM(RTRIM(TIPO_REG)) = ") +
                          tipo + QStringLiteral(" AND FECHA >= ") + Utilidades::FechaSQL(Fecha_Desde) +
                          QStringLiteral(" AND FECHA <= ") + Utilidades::FechaSQL(Fecha_Hasta) +
                          QStringLiteral(" ORDER BY MES_OPERATIVO, [NUMERO ASIENTO]"),
                      asientos, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
  });
  t->Paso(p, [&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM AUX_SUBDIARIOS"), aux, nullptr, ado::adOpenDynamic,
                      ado::adLockOptimistic, -1, true);
  });

  bool hayAsientos = false;
  t->Paso(p, [&] { hayAsientos = !asientos.Eof(); });
  if (hayAsientos && !t->Fallida()) {
    Progreso::Abrir(titulo, true);
    Utilidades::RelojDeArena(true);
    conProgreso = true;
    bool cancelado = false;
    while (!abortado && !t->Fallida()) {
      bool fin = false;
      t->Paso(p, [&] { fin = asientos.Eof(); });
      if (fin || t->Fallida()) break;
      Variant periodo, mes, numero;
      t->Paso(p, [&] {
        periodo = asientos.Value(QStringLiteral("Periodo"));
        mes = asientos.Value(QStringLiteral("MES_OPERATIVO"));
        numero = asientos.Value(QStringLiteral("NUMERO ASIENTO"));
      });
      const QString paso = vbrt::Format(Utilidades::NoNuloNum(mes), QStringLiteral("0000")) + QStringLiteral("-") +
                           vbrt::Format(Utilidades::NoNuloNum(numero), QStringLiteral("0000000"));
      Progreso::Avanzar(cancelado, QStringLiteral("Generando el Reporte"), paso);
      if (cancelado) {
        Progreso::SetVisible(false);
        if (MsgBox(QStringLiteral("¿Realmente desea abortar el proceso?"), vb::YesNo + vb::Question) == vb::Yes) {
          abortado = true;
          t->Fallar();
          break;
        }
        cancelado = false;
        Progreso::Terminar();
        Progreso::Abrir(titulo, true);
        Progreso::Avanzar(cancelado, QStringLiteral("Generando el Reporte "), paso);
        Progreso::SetVisible(true);
      }
      std::vector<LineaSub> lineasD;
      std::vector<LineaSub> lineasH;
      const QString condicion =
          QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE LTRIM(RTRIM(TIPO_REG)) = ") + tipo +
          QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(Utilidades::NoNuloNum(numero).ToLong()) +
          QStringLiteral(" AND MES_OPERATIVO = ") + QString::number(Utilidades::NoNuloNum(mes).ToLong()) +
          QStringLiteral(" AND LTRIM(RTRIM(PERIODO)) = ") + Literal(vbrt::Trim(Utilidades::NoNuloTexto(periodo))) +
          QStringLiteral(" AND [DEBE-HABER] = ");
      t->Paso(p, [&] {
        db.AbrirRecordset(condicion + QStringLiteral("'D' ORDER BY CUENTA"), debe, nullptr, ado::adOpenForwardOnly,
                          ado::adLockReadOnly, -1, true);
      });
      t->Paso(p, [&] { lineasD = LeerLineas(debe); });
      t->Paso(p, [&] {
        db.AbrirRecordset(condicion + QStringLiteral("'H' ORDER BY CUENTA"), haber, nullptr, ado::adOpenForwardOnly,
                          ado::adLockReadOnly, -1, true);
      });
      t->Paso(p, [&] { lineasH = LeerLineas(haber); });
      // The longer side drives; debit drives on a tie. Lines pair by position only.
      const bool debeGuia = lineasD.size() >= lineasH.size();
      const std::vector<LineaSub>& guia = debeGuia ? lineasD : lineasH;
      const std::vector<LineaSub>& otro = debeGuia ? lineasH : lineasD;
      for (std::size_t k = 0; k < guia.size() && !t->Fallida(); ++k) {
        t->Paso(p, [&] {
          Transaccion::AgregarFila(aux, [&] {
            const LineaSub& l = guia[k];
            aux(QStringLiteral("Usuario")) = KTStuffContable::gUsuarioSesion;
            aux(QStringLiteral("Periodo")) = vbrt::Val(Utilidades::NoNuloTexto(l.periodo));
            aux(QStringLiteral("Mes_Operativo")) = vbrt::Val(Utilidades::NoNuloTexto(l.mes));
            aux(QStringLiteral("numero asiento")) = l.numero;
            aux(QStringLiteral("fecha")) = debeGuia ? Utilidades::NoNulo(l.fecha)
                                                    : Variant(vbrt::Format(l.fecha, QStringLiteral("dd/mm/yy")));
            aux(QStringLiteral("TC")) = Utilidades::NoNulo(l.tc);
            aux(QStringLiteral("Sucursal")) = Utilidades::NoNulo(l.sucursal);
            aux(QStringLiteral("Numero")) = Utilidades::NoNulo(l.nro);
            aux(QStringLiteral("letra")) = Utilidades::NoNulo(l.letra);
            aux(QStringLiteral("Cabimporte")) = l.cabimporte;
            aux(QStringLiteral("Concepto")) = Utilidades::NoNulo(l.detalle);
            Lado(aux, l, debeGuia ? QStringLiteral("D") : QStringLiteral("H"));
            if (k < otro.size()) Lado(aux, otro[k], debeGuia ? QStringLiteral("H") : QStringLiteral("D"));
          });
        });
      }
      t->Paso(p, [&] { asientos.MoveNext(); });
    }
  }
  // A failed run must not leave the busy pointer on or the window up for good.
  if (conProgreso) {
    Utilidades::RelojDeArena(false);
    Progreso::Terminar();
  }
  if (aux.IsOpen() && aux.EditMode() == ado::adEditAdd) aux.CancelUpdate();
  db.CierraRecordset(asientos);
  db.CierraRecordset(debe);
  db.CierraRecordset(haber);
  db.CierraRecordset(aux);
  // A run the user stopped is undone without a further box: the user asked for it.
  if (!t->Confirmar() && !abortado) Transaccion::AvisarNadaGrabado(titulo);
}
