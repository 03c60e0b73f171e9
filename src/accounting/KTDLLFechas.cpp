// Fiscal years, operating dates and single journal lookups. Dates go in and out as
// "dd/mm/yyyy" texts.
#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

using ValoresSql::Texto;

namespace {

// The result drops the time of day, so date comparisons in these methods work on whole days.
QDate Fecha(const QString& texto) { return vbrt::CDate(texto).date(); }

QDate Fecha(const Variant& valor) { return valor.ToDate().date(); }

QString TextoFecha(const Variant& valor) { return vbrt::Format(valor.ToDate(), QStringLiteral("dd/mm/yyyy")); }

// The active fiscal year as the number the statements compare with.
Variant PeriodoActivo() { return Variant(static_cast<qlonglong>(vbrt::Val(KTStuffContable::gPeriodo))); }

}  // namespace

// Both end days of the configured window are allowed: from 01/03 to 31/03, the 31st still passes.
// There is no Procedimiento here, so an error converting one of the three texts goes straight to
// the caller.
bool KTDLL::ValidaFechaOperativa(const QString& fecha) {
  const QDate desde = Fecha(Cfg(QStringLiteral("FECHAOPERDESDE")));
  const QDate hasta = Fecha(Cfg(QStringLiteral("FECHAOPERHASTA")));
  const QDate dia = Fecha(fecha);
  return dia >= desde && dia <= hasta;
}

void KTDLL::EjercicioRango(QString& FhDesde, QString& FhHasta) {
  // The short form always means the active fiscal year.
  EjercicioRango(FhDesde, FhHasta, Variant(KTStuffContable::gPeriodo));
}

void KTDLL::EjercicioRango(QString& FhDesde, QString& FhHasta, const Variant& Periodo) {
  Procedimiento p(QStringLiteral("EjercicioRango"));
  // Cleared before the read, so a missing year or a failed step leaves empty texts instead of the
  // dates of an earlier call.
  FhDesde.clear();
  FhHasta.clear();
  std::optional<AlmacenContable::FilaEjercicio> ejercicio;
  p.Paso([&] {
    ejercicio = AlmacenContable::LeerEjercicioNumero(ValoresSql::Entero(Periodo).toLongLong(), AlmacenContable::Fallo::Caja);
  });
  p.Paso([&] {
    if (ejercicio) {
      FhDesde = TextoFecha(ejercicio->fechaDesde);
      FhHasta = TextoFecha(ejercicio->fechaHasta);
    } else {
      // Shown whenever the requested year has no row, even if other years exist. The caller
      // recognises this case by the two empty dates.
      MsgBox(QStringLiteral("No se han creado Ejercicios!!!") + QStringLiteral("\r") +
                 QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema"),
             vb::OKOnly);
    }
  });
}

// Tries day 31 and counts down until the text reads as a date, which leaves leap years to the date
// parser: month 2 of 2023 fails at 31, 30 and 29 and gives 28. The result is 0 if no day works.
std::int16_t KTDLL::UltimoDiaMes(const QString& Mes, const QString& Anio) {
  for (int dia = 31; dia >= 1; --dia) {
    const QString texto = QString::number(dia) + QLatin1Char('/') + Mes + QLatin1Char('/') + Anio;
    if (vbrt::ParseDate(texto)) return static_cast<std::int16_t>(dia);
  }
  return 0;
}

void KTDLL::UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("UltimoAjuste"));
  // These are the values the caller sees when the active year has no adjustment entry: two empty
  // texts and entry number 0.
  fecha.clear();
  Periodo.clear();
  NroAsiento = Variant(0);
  p.Paso([&] {
    // PERIODO is converted to a number to match PeriodoActivo, so leading zeros in the stored text
    // make no difference.
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CONVERT(INT,PERIODO) = ? AND EsAjuste = 1"),
                      {PeriodoActivo()}, LrcsTrabajo, nullptr, ado::adOpenDynamic, ado::adLockReadOnly, true);
  });
  p.Paso([&] {
    if (LrcsTrabajo.Eof()) return;
    fecha = TextoFecha(LrcsTrabajo.Value(QStringLiteral("fecha")));
    Periodo = Texto(LrcsTrabajo.Value(QStringLiteral("Ajuste_Hasta")));
    NroAsiento = LrcsTrabajo.Value(QStringLiteral("numero asiento"));
  });
  db.CierraRecordset(LrcsTrabajo);
}

// True means the date is still free: no summary entry of this subledger in the active year covers
// it, apart from voided ones. If a row runs from 01/05 to 31/05, 15/05 gives false, or true once
// that row is voided.
bool KTDLL::ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ValidaFechaSubdiario"));
  // The subledger code is stored right-aligned; both sides are compared trimmed.
  p.Paso([&] {
    db.AbrirRecordset(
        QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE LTRIM(RTRIM(SUBDIARIO)) = ? AND CONVERT(INT,PERIODO) = ?"),
        {Variant(vbrt::Trim(Subdiario)), PeriodoActivo()}, LrcsTrabajo, nullptr, ado::adOpenForwardOnly,
        ado::adLockReadOnly, true);
  });
  // A control that could not be read counts as a refusal, so a failed query never reports the date
  // as free.
  if (p.Abandonado()) return false;
  bool libre = true;
  bool seguir = true;
  QDate dia;
  p.Paso([&] { dia = Fecha(fecha); });
  // Testing a row and moving on are separate steps. seguir ends the loop at the last row or at the
  // first one that covers the date; an abandoned step ends it too.
  while (seguir && !p.Abandonado()) {
    p.Paso([&] {
      if (LrcsTrabajo.Eof()) {
        seguir = false;
        return;
      }
      const Variant desde = LrcsTrabajo.Value(QStringLiteral("Fecha_Desde"));
      const Variant hasta = LrcsTrabajo.Value(QStringLiteral("Fecha_Hasta"));
      const bool anulado = ValoresSql::Verdad(LrcsTrabajo.Value(QStringLiteral("Anulado")));
      // A Null bound fails its test, so a row with an incomplete range does not block dates.
      const bool desdeOk = !desde.IsNull() && dia >= Fecha(desde);
      const bool hastaOk = !hasta.IsNull() && dia <= Fecha(hasta);
      if (desdeOk && hastaOk && !anulado) {
        libre = false;
        seguir = false;
      }
    });
    if (seguir && !p.Abandonado()) p.Paso([&] { LrcsTrabajo.MoveNext(); });
  }
  if (p.Abandonado()) return false;
  return libre;
}

// Returns one column, as text, of the entry line that matches all five keys. No match and an
// abandoned step both give empty text, so the caller cannot tell them apart.
QString KTDLL::DatosMvAsientos(const Variant& NroAsiento, const QString& Tipo_Reg, const QString& Periodo,
                               const QString& MesOperativo, const QString& Cuenta, const QString& CampoDevuelto) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("DatosMvAsientos"));
  QString resultado;
  p.Paso([&] {
    // Entero raises on a number that is not whole, as the old literal form did.
    const Variant numero(ValoresSql::Entero(NroAsiento).toLongLong());
    // Converted before the query opens, so a bad month stops the step without touching the
    // recordset.
    const Variant mes(ValoresSql::Entero(vbrt::Trim(MesOperativo)).toLongLong());
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TIPO_REG = ? AND [NUMERO ASIENTO] = ?"
                                     " AND CUENTA = ? AND Periodo = ? and Mes_Operativo = ?"),
                      {Variant(vbrt::Trim(Tipo_Reg)), numero, Variant(vbrt::Trim(Cuenta)), Variant(vbrt::Trim(Periodo)), mes},
                      LrcsTrabajo, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] {
    // CampoDevuelto is looked up in the fetched row and never becomes part of the statement.
    if (!LrcsTrabajo.Eof()) resultado = Texto(LrcsTrabajo.Value(CampoDevuelto));
  });
  db.CierraRecordset(LrcsTrabajo);
  if (p.Abandonado()) return QString();
  return resultado;
}

// Takes the formatted number "month-number": "5-12" looks for ID 12 among the summary entries
// whose start date falls in month 5 of the active year. If that entry is voided it warns the user
// and returns true, leaving LrcsTrabajo open.
bool KTDLL::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("AsientoResumenAnulado"));
  QString mes, numero;
  bool resultado = false;
  p.Paso([&] {
    const int guion = NroAsiento_ConFomato.indexOf(QLatin1Char('-'));
    // Without a hyphen there is no second part to read, so the step fails here instead of
    // searching with half a key.
    if (guion < 0) throw VbError(VbErr::SubscriptOutOfRange, QStringLiteral("El subíndice está fuera del intervalo"));
    mes = ValoresSql::Entero(NroAsiento_ConFomato.left(guion));
    numero = ValoresSql::Entero(NroAsiento_ConFomato.mid(guion + 1));
  });
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO = ? AND ID = ?"
                                     " AND MONTH(FECHA_DESDE) = ? AND CONVERT(INT,PERIODO) = ?"),
                      {Variant(Utilidades::AlinearDerecha(vbrt::Trim(Subdiario), 4)), Variant(numero.toLongLong()),
                       Variant(mes.toLongLong()), PeriodoActivo()},
                      LrcsTrabajo, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] {
    // Anulado may be a bit column (true reads as -1) or a number: any true value counts.
    if (!LrcsTrabajo.Eof() && ValoresSql::Verdad(LrcsTrabajo.Value(QStringLiteral("Anulado")))) {
      MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"), vb::Critical);
      resultado = true;
    }
  });
  if (resultado) return true;
  if (!p.Abandonado()) db.CierraRecordset(LrcsTrabajo);
  return false;
}

// Joins the two parts of a formatted entry number after dropping their leading zeros: "05-0012"
// becomes "5" and "12", then "512". A text without the separator passes through unchanged.
Variant KTDLL::EliminaCarNroAsiento(const QString& QueAsiento, const Variant& Tipo, const Variant& CHar) {
  // A CHar that was not supplied means a hyphen, whereas an explicit empty text means no
  // separator, so nothing is split.
  const QString separador = CHar.IsEmpty() ? QStringLiteral("-") : CHar.ToString();
  QString texto = QueAsiento;
  const int pos = separador.isEmpty() ? -1 : QueAsiento.indexOf(separador);
  if (!QueAsiento.isEmpty() && pos >= 0) {
    auto numero = [](const QString& parte) {
      const QString t = vbrt::Trim(parte);
      // Both sides must be numeric; an empty side, as in "5-", raises the type error.
      if (!vbrt::IsNumeric(t)) throw VbError(VbErr::TypeMismatch, QStringLiteral("No coinciden los tipos"));
      return QString::number(static_cast<qlonglong>(vbrt::Val(t)));
    };
    texto = numero(QueAsiento.left(pos)) + numero(QueAsiento.mid(pos + separador.size()));
  }
  // Tipo selects the form of the result: 3 a long, 2 an integer, anything else text. A Tipo that
  // is not a number counts as 8 and so gives text.
  const long tipo = Tipo.IsNumber() ? static_cast<long>(Tipo.ToLong()) : 8;
  if (tipo == 3) return Variant(static_cast<long long>(vbrt::CLng(Variant(texto).ToDouble())));
  if (tipo == 2) return Variant(static_cast<int>(vbrt::CInt(Variant(texto).ToDouble())));
  return Variant(texto);
}
