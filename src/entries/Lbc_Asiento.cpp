// Entry numbers and their text forms, voucher data and the duplicate-voucher check,
// the registration checks of subledgers and vouchers, and the fiscal-year rules.
#include "entries/Lbc_Asiento.h"

#include "accounting/AlmacenContable.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"
#include "platform/util/VbError.h"

#include <QStringList>
#include <limits>

namespace {

// Opens a query whose compared values are all bound; confidentiality synonyms and the
// "@ADMIN_" marker are resolved as for every other query of the program.
void Abrir(ado::Recordset& rs, const QString& sql, const QList<Variant>& valores,
           ado::CursorType cursor = ado::adOpenForwardOnly, ado::LockType bloqueo = ado::adLockReadOnly) {
  // Closing first lets one recordset serve several queries in turn, as the successive searches of
  // DatosComprobante and ValidaComprobante do.
  DB_Dll& db = gDB();
  db.CierraRecordset(rs);
  rs.Open(sql, &db.gCnn, valores, cursor, bloqueo);
}

QString Texto(const Variant& v) { return Utilidades::NoNuloTexto(v); }
double Numero(const Variant& v) { return vbrt::Val(Texto(v)); }
// A number written plainly: no leading blank, no leading zeros.
QString Plano(double valor) { return vbrt::Trim(vbrt::Str(valor)); }
QString Codigo4(const QString& tc) { return Utilidades::AlinearDerecha(vbrt::Trim(tc), 4); }

// A flag column read the way the runtime reads it; Null is not set.
bool Marca(const Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }

// A value that must be a number (runtime error 13 otherwise).
double NumeroEstricto(const QString& texto) {
  if (!vbrt::IsNumeric(texto)) throw VbError(13, QStringLiteral("No coinciden los tipos"));
  return vbrt::Val(vbrt::Trim(texto));
}

std::int16_t EnteroCorto(const QString& texto) {
  // Rounds before checking the range, so 32767.4 still fits and 32768 raises error 6 instead of
  // wrapping round in the cast.
  const double v = vbrt::Round(NumeroEstricto(texto));
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    throw VbError(6, QStringLiteral("Desbordamiento"));
  return static_cast<std::int16_t>(v);
}

// A column read without null protection.
Variant SinNulo(ado::Recordset& rs, const QString& columna) {
  Variant v = rs.Value(columna);
  if (v.IsNull()) throw VbError(94, QStringLiteral("Uso no válido de Null"));
  return v;
}

QDateTime Fecha(ado::Recordset& rs, const QString& columna) { return SinNulo(rs, columna).ToDate(); }
// A date column of a row already read, without null protection either.
QDateTime Fecha(const Variant& v) {
  if (v.IsNull()) throw VbError(94, QStringLiteral("Uso no válido de Null"));
  return v.ToDate();
}

// Shared by EjercicioRango, which shows it in a box, and ValidaEstadoPeriodoActual, which hands it
// back as its message.
const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!") + QStringLiteral("\r") +
                               QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");

}  // namespace

// The year most methods here work on, taken from the configuration. A PERIODO that is not a number
// or does not fit 16 bits makes the constructor throw. ValidaEstadoPeriodoActual can replace it
// later.
Lbc_Asiento::Lbc_Asiento() { PeriodoActual = EnteroCorto(KTStuffContable::Cfg(QStringLiteral("PERIODO"))); }

// --- Entry numbers ----------------------------------------------------------------------

std::int32_t Lbc_Asiento::UltimoNumeroAsiento(const Variant& Mes, const Variant& Tipo_Reg, const Variant& Periodo) {
  // Gives the number for the next entry, not the last one used: the highest of the month, year and
  // journal plus one, so 41 gives 42. It stays 0 when the reading step does not complete.
  Procedimiento p(QStringLiteral("UltimoNumeroAsiento"));
  std::int32_t resultado = 0;
  ado::Recordset rs;
  p.Paso([&] {
    const double mes = NumeroEstricto(Mes.ToString());
    QString anio = QString::number(PeriodoActual);
    // A year passed by the caller replaces the current one for this query only; Val and Plano
    // reduce it to bare digits, so " 02024" is sought as "2024".
    if (!Periodo.IsEmpty()) anio = Plano(vbrt::Val(Periodo.ToString()));
    const QString diario = Tipo_Reg.IsEmpty() ? QString() : vbrt::Trim(Tipo_Reg.ToString());
    QString sql = QStringLiteral(
        "SELECT MAX([NUMERO ASIENTO]) AS NRO_ASIENTO FROM @ADMIN_MV_ASIENTOS "
        "WHERE MES_OPERATIVO = ? AND PERIODO = ?");
    QList<Variant> valores{Variant(mes), Variant(anio)};
    if (!diario.isEmpty()) {
      sql += QStringLiteral(" AND TIPO_REG = ?");
      valores << Variant(diario);
    } else {
      // The general journal and the summary entries share one series.
      sql += QStringLiteral(" AND (TIPO_REG = ? OR TIPO_REG = ?)");
      valores << Variant(QString(QChar(255)) + QStringLiteral("RS")) << Variant(QString());
    }
    Abrir(rs, sql, valores);
  });
  p.Paso([&] {
    // MAX without grouping returns one row even when no entry matches, so it is the Null test that
    // recognises the first entry of a month.
    if (rs.Eof() || rs.Value(QStringLiteral("NRO_ASIENTO")).IsNull())
      resultado = 1;
    else
      resultado = static_cast<std::int32_t>(rs.Value(QStringLiteral("NRO_ASIENTO")).ToLong() + 1);
  });
  return resultado;
}

// The month comes from the date, not from the entry: number 125 dated in March gives "03-0000125".
QString Lbc_Asiento::FormatDisplayNroAsiento(const Variant& NroAsiento, const QDateTime& fecha) {
  return vbrt::Format(double(fecha.date().month()), QStringLiteral("00")) + QStringLiteral("-") +
         vbrt::Format(double(NroAsiento.ToLong()), QStringLiteral("0000000"));
}

// The way back from FormatDisplayNroAsiento, without the month: "03-0000125" gives "125". InStr
// counts from 1 and answers 0 when there is no hyphen; the whole text is then read as the number.
QString Lbc_Asiento::FormatNroAsiento(const QString& Nro_Con_Formato) {
  const int guion = vbrt::InStr(1, Nro_Con_Formato, QStringLiteral("-"), true);
  const QString resto = guion > 0 ? vbrt::Mid(Nro_Con_Formato, guion + 1) : Nro_Con_Formato;
  return Plano(vbrt::Val(resto));
}

QString Lbc_Asiento::FMTNroAsiento(const QString& NroAsiento) {
  // Hyphens are dropped first, so "03-125" and "03125" both give "03-0000125": two characters of
  // month, the rest as the number. With fewer than three characters there is no number part, and
  // the text goes back as received.
  const QString limpio = vbrt::Trim(Utilidades::QuitarCaracteres(NroAsiento, QStringLiteral("-")));
  if (limpio.length() < 3) return NroAsiento;
  return vbrt::Trim(vbrt::Left(limpio, 2)) + QStringLiteral("-") +
         vbrt::Format(vbrt::Val(vbrt::Trim(vbrt::Mid(limpio, 3))), QStringLiteral("0000000"));
}

Variant Lbc_Asiento::EliminaCarNroAsiento(const QString& QueAsiento, const Variant& Tipo, const Variant& CHar) {
  const QString separador = CHar.IsEmpty() ? QStringLiteral("-") : CHar.ToString();
  QString texto = QueAsiento;
  const int pos = QueAsiento.isEmpty() ? 0 : vbrt::InStr(1, QueAsiento, separador, true);
  if (pos > 0) {
    // Each side of the separator is reduced to a plain number before they are joined, so
    // "03-0000125" becomes "3125". A text without the separator is left as it is.
    texto = Plano(vbrt::Val(vbrt::Left(QueAsiento, pos - 1))) +
            Plano(vbrt::Val(vbrt::Mid(QueAsiento, pos + separador.length())));
  }
  if (!Tipo.IsEmpty() && !Tipo.IsNull() && vbrt::IsNumeric(Tipo)) {
    const double tipo = vbrt::Val(Tipo.ToString());
    // For these two types the result is a number instead of a text, so a text that is not numeric
    // raises error 13 here.
    if (tipo == 3 || tipo == 2) return Variant(static_cast<long long>(vbrt::CLng(NumeroEstricto(texto))));
  }
  return Variant(texto);
}

// Branch 1, number 25 and letter A give "0001-00000025A". Val turns a blank branch or number into
// 0, which is written as zeros.
QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra) {
  return vbrt::Format(vbrt::Val(Sucursal), QStringLiteral("0000")) + QStringLiteral("-") +
         vbrt::Format(vbrt::Val(Numero), QStringLiteral("00000000")) + Utilidades::AjustarAncho(Letra, 1);
}

// --- Voucher data, letters and the duplicate check ------------------------------------------

bool Lbc_Asiento::DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg) {
  // Without one of these letters there is nothing to look up: the answer is true and the caller's
  // values stay untouched. The empty test must come first, because InStr finds an empty text at
  // position 1.
  if (L.isEmpty() || vbrt::InStr(1, QStringLiteral("ABCXEMR"), L, true) == 0) return true;
  bool fallida = false;  // a read failed and was not retried to success
  // Takes the place of the usual error report to remember the answer: anything but Retry marks the
  // read as failed, so the method returns false even when the run went on past the failed step.
  Procedimiento p(QStringLiteral("DatosComprobante"), [&fallida](const VbError& e, const QString& r) {
    const int respuesta = Utilidades::InformarError(e, vb::CajaError, r);
    if (respuesta != vb::Retry) fallida = true;
    return respuesta;
  });
  ado::Recordset rs;
  const QString codigo = Codigo4(TC);
  bool hay = false;
  auto buscar = [&](bool porUnidad) {
    p.Paso([&] {
      QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ?");
      QList<Variant> valores{Variant(codigo)};
      if (porUnidad) {
        sql += QStringLiteral(" AND UNEGOCIO = ?");
        valores << Variant(Utilidades::AlinearDerecha(Uneg, 4));
      }
      Abrir(rs, sql + QStringLiteral(" ORDER BY TALONARIO"), valores, ado::adOpenDynamic, ado::adLockOptimistic);
    });
    p.Paso([&] { hay = !rs.Eof(); });
  };
  buscar(!Uneg.isEmpty());
  // A unit without its own receipt book uses the one of any unit.
  if (!hay && !Uneg.isEmpty() && !p.Abandonado()) buscar(false);
  if (p.Abandonado()) return false;
  if (hay) {
    p.Paso([&] {
      const QString letra = vbrt::Trim(L);
      // The letter chooses the columns: "A" reads A_SUC_DEFAULT and A_ULTIMO_NRO. Nro is the
      // stored last number, padded to eight digits and not advanced. The receipt book itself goes
      // to the global gTalonario, not to a parameter.
      Suc = vbrt::Format(Numero(rs.Value(letra + QStringLiteral("_SUC_DEFAULT"))), QStringLiteral("0000"));
      Nro = vbrt::Format(Numero(rs.Value(letra + QStringLiteral("_ULTIMO_NRO"))), QStringLiteral("00000000"));
      L = letra;
      KTStuffContable::gTalonario = vbrt::CInt(vbrt::Round(Numero(rs.Value(QStringLiteral("talonario")))));
    });
  } else {
    // No receipt book is not a failure: the method still returns true if the reads went well, so
    // the caller has to recognise this case by the emptied values.
    Suc.clear();
    Nro.clear();
    L.clear();
    KTStuffContable::gTalonario = 0;
  }
  gDB().CierraRecordset(rs);
  return !fallida;
}

// With CONDIVA 1 the customer's condition decides: above 2 gives "B", while 1, 2 or a blank give
// "A". Otherwise the customer does not count: a blank CONDIVA gives "Z" and any other value "C".
// The blank needs its own test because Val would read it as 0.
QString Lbc_Asiento::DeterminaLetra(const QString& COND_IVA_CLIEN) {
  if (vbrt::Val(KTStuffContable::Cfg(QStringLiteral("CONDIVA"))) == 1)
    return vbrt::Val(COND_IVA_CLIEN) > 2 ? QStringLiteral("B") : QStringLiteral("A");
  if (vbrt::Trim(KTStuffContable::Cfg(QStringLiteral("CONDIVA"))).isEmpty()) return QStringLiteral("Z");
  return QStringLiteral("C");
}

// True means the voucher is not yet in the journal, or that the user accepted a new number which
// passed this same check. Numero is changed in place, so after a true answer the caller must go on
// with the value it holds then. On a false answer mensaje carries the reason, except after an
// exception, which is shown here.
bool Lbc_Asiento::ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString letra, QString& mensaje,
                                    QString* MesOP, QString* NroAsiento, const QString& FechaAsto,
                                    const QString& Cuenta, QString* PeriodoModif) {
  const QString numeroRecibido = Numero;
  ado::Recordset rs;
  try {
    DB_Dll& db = gDB();
    const bool conCuenta = !vbrt::Trim(Cuenta).isEmpty();
    const QString subdiario =
        db.DatosTabla(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), vbrt::Trim(TC), QStringLiteral("SUBDIARIO"),
                      QStringLiteral("TC"), Variant(ado::adBSTR), QString(), true, false)
            .ToString();
    const QString codigo = Codigo4(TC);
    const QString letraBuscada = vbrt::Trim(letra);

    auto buscar = [&](bool conSubdiario, bool conFecha) {
      QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
      QList<Variant> valores{Variant(codigo), Variant(Sucursal), Variant(Numero), Variant(letraBuscada)};
      if (conSubdiario) {
        sql += QStringLiteral(" AND TIPO_REG = ?");
        valores << Variant(subdiario);
      }
      if (conFecha) {
        sql += QStringLiteral(" AND FECHA = ?");
        valores << Variant(FechaAsto);
      }
      if (conCuenta) {
        sql += QStringLiteral(" AND CUENTA = ?");
        valores << Variant(Cuenta);
      }
      Abrir(rs, sql, valores);
      return !rs.Eof();
    };
    // The last search covers all that the first two could find, so it alone settles whether the
    // voucher exists. The narrower ones go first so that the row reported is, if possible, the one
    // of the same subledger and date.
    const bool hallado = buscar(true, true) || buscar(true, false) || buscar(false, false);
    if (!hallado) {
      db.CierraRecordset(rs);
      return true;
    }

    const QString modifica = vbrt::UCase(
        AlmacenContable::DatoComprobante(vbrt::Trim(TC), QStringLiteral("ModificaNumeracion")).ToString());
    // Just these three spellings let the number be changed; any other value, a blank included,
    // refuses the voucher and reports the entry that holds it.
    if (modifica != QStringLiteral("FALSO") && modifica != QStringLiteral("FALSE") && modifica != QStringLiteral("0")) {
      const QString mes = Texto(rs.Value(QStringLiteral("Mes_Operativo")));
      const QString asiento = Texto(rs.Value(QStringLiteral("NUMERO ASIENTO")));
      const QString tipoReg = Texto(rs.Value(QStringLiteral("Tipo_Reg")));
      // The three pointers are optional and are filled on this path alone. The columns have to be
      // read before the recordset is closed below.
      if (MesOP) *MesOP = mes;
      if (NroAsiento) *NroAsiento = asiento;
      if (PeriodoModif) *PeriodoModif = Texto(rs.Value(QStringLiteral("PERIODO")));
      mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + mes + QStringLiteral("-") + asiento;
      if (!vbrt::Trim(tipoReg).isEmpty()) mensaje += QStringLiteral("\r\n Para el subdiario: ") + tipoReg;
      db.CierraRecordset(rs);
      return false;
    }
    db.CierraRecordset(rs);

    // A number 41 is offered as 42. The offer is only the next number, not yet known to be free:
    // it is looked up after a Yes, by calling this method again without date or account.
    Numero = Plano(vbrt::Val(Numero) + 1);
    const int respuesta =
        MsgBox(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ") +
                   FormatoNroComprobante(Sucursal, Numero, letra),
               vb::YesNo + vb::Exclamation, QStringLiteral("Atencion"));
    if (respuesta == vb::Yes) return ValidaComprobante(TC, Sucursal, Numero, letra, mensaje);
    // The user declined, so the caller gets back the number it passed in and not the one offered.
    Numero = numeroRecibido;
    mensaje = QStringLiteral("Comprobante duplicado");
    return false;
  } catch (...) {
    // Any failure ends as a message and a false answer, so a check that could not be made never
    // lets a voucher through. ErrorActual reads the exception being handled and must be called
    // inside this block.
    const VbError error = Procedimiento::ErrorActual();
    MsgBox(error.Description(), vb::OKOnly, QString());
    return false;
  }
}

// The known codes are answered from the two lists without touching the database. For any other
// code the numbering counters of its letters decide, and a code that is not registered, or cannot
// be read, gives false.
bool Lbc_Asiento::ComprobanteEntrada(const QString& TC) {
  static const QStringList kEntrada{QStringLiteral("FCC"), QStringLiteral("NDC"), QStringLiteral("NCC"),
                                    QStringLiteral("FPC"), QStringLiteral("NCCP")};
  static const QStringList kPropios{QStringLiteral("FC"),   QStringLiteral("ND"),   QStringLiteral("NC"),
                                    QStringLiteral("FP"),   QStringLiteral("NCFP"), QStringLiteral("CBFP"),
                                    QStringLiteral("PGFP")};
  for (const QString& c : kEntrada)
    if (vbrt::StrComp(TC, c, true) == 0) return true;
  for (const QString& c : kPropios)
    if (vbrt::StrComp(TC, c, true) == 0) return false;

  Procedimiento p(QStringLiteral("ComprobanteEntrada"));
  std::optional<AlmacenContable::FilaComprobante> fila;
  bool resultado = false;
  QString letras;
  p.Paso([&] { fila = AlmacenContable::LeerComprobante(TC); });
  if (p.Abandonado() || !fila) return false;
  p.Paso([&] { letras = vbrt::Trim(Texto(fila->Valor(QStringLiteral("Letras")))); });
  if (p.Abandonado()) return false;
  // A counter read without null protection.
  auto contador = [&](const QString& columna) {
    const Variant v = fila->Valor(columna);
    if (v.IsNull()) throw VbError(94, QStringLiteral("Uso no válido de Null"));
    return Numero(v);
  };
  // Every letter is looked at; the last one decides.
  for (const QChar c : letras) {
    const QString l(c);
    // resultado changes only at the end of a completed step, so leaving here returns what the
    // letters before this one gave.
    if (!p.Paso([&] {
          const double ultimo = contador(l + QStringLiteral("_ULTIMO_NRO"));
          const double desde = contador(l + QStringLiteral("_NRO_DESDE"));
          const double hasta = contador(l + QStringLiteral("_NRO_HASTA"));
          // A letter with no numbering of its own marks an incoming voucher: counters 0, 0 and 0
          // give true, while a range from 1 to 99999999 gives false even if no number has been
          // used.
          resultado = ultimo <= 0 && desde <= 0 && hasta <= 0;
        }))
      return resultado;
  }
  return resultado;
}

// --- Registration checks of subledgers and vouchers -------------------------------------------

bool Lbc_Asiento::ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario) {
  // A date is accepted unless a summary entry of the subledger, in the current year and not
  // annulled, already covers it. There is no Procedimiento here, so a bad date or a Null limit is
  // raised to the caller.
  ado::Recordset rs;
  Abrir(rs,
        QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE LTRIM(RTRIM(SUBDIARIO)) = ? "
                       "AND CAST(PERIODO AS INTEGER) = ?"),
        {Variant(vbrt::Trim(Subdiario)), Variant(int(PeriodoActual))}, ado::adOpenDynamic, ado::adLockOptimistic);
  if (rs.Eof()) return true;
  // Converted after the test for rows, so a text that is no date raises an error only when there
  // is a summary to compare it with.
  const QDateTime dia = vbrt::CDate(fecha);
  while (!rs.Eof()) {
    const QDateTime desde = Fecha(rs, QStringLiteral("FECHA_DESDE"));
    const QDateTime hasta = Fecha(rs, QStringLiteral("FECHA_HASTA"));
    // Both limits belong to the summary: one from 01/03 to 31/03 blocks the 31st as well. An
    // annulled summary blocks nothing, and the walk goes on because another one may cover the same
    // day.
    if (dia >= desde && dia <= hasta && !Marca(rs.Value(QStringLiteral("ANULADO")))) return false;
    rs.MoveNext();
  }
  return true;
}

bool Lbc_Asiento::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC) {
  Procedimiento p(QStringLiteral("ValidaSubdiarioTC"));
  ado::Recordset rs;
  bool hallado = false;
  p.Paso([&] {
    Abrir(rs, QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
          {Variant(vbrt::Trim(Subdiario))});
  });
  p.Paso([&] {
    // The whole walk is one step and the query is not opened again inside it, so a repeated step
    // goes on from the row where the recordset stands.
    while (!rs.Eof()) {
      if (vbrt::StrComp(vbrt::Trim(Texto(rs.Value(QStringLiteral("TC")))), vbrt::Trim(TC), true) == 0) {
        hallado = true;
        return;
      }
      rs.MoveNext();
    }
  });
  gDB().CierraRecordset(rs);
  return hallado;
}

bool Lbc_Asiento::ValidaTCRegistraciones(const QString& Tipo) {
  Procedimiento p(QStringLiteral("ValidaTCRegistraciones"));
  ado::Recordset rs;
  bool resultado = false;
  p.Paso([&] {
    Abrir(rs, QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC = ?"), {Variant(vbrt::Trim(Tipo))});
  });
  // One row is enough: the code is valid if any subledger lists it. If the step fails the answer
  // stays false.
  p.Paso([&] { resultado = !rs.Eof(); });
  gDB().CierraRecordset(rs);
  return resultado;
}

bool Lbc_Asiento::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato) {
  Procedimiento p(QStringLiteral("AsientoResumenAnulado"));
  ado::Recordset rs;
  bool resultado = false;
  p.Paso([&] {
    // The text is month, hyphen and summary number: "03-12" looks for ID 12 among the summaries
    // that start in March. Both parts must be numeric, and a text without a hyphen raises error 5.
    const int guion = NroAsiento_ConFomato.indexOf(QLatin1Char('-'));
    if (guion < 0) throw VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    const double mes = NumeroEstricto(NroAsiento_ConFomato.left(guion));
    const double id = NumeroEstricto(NroAsiento_ConFomato.mid(guion + 1));
    Abrir(rs,
          QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO = ? AND ID = ? "
                         "AND MONTH(FECHA_DESDE) = ? AND CAST(PERIODO AS INTEGER) = ?"),
          {Variant(vbrt::Trim(Subdiario)), Variant(id), Variant(mes), Variant(int(PeriodoActual))});
  });
  p.Paso([&] {
    // A summary that does not exist gives the same false as one still in force. Only an annulled
    // one gives true, and the user has been told by then, so the caller need not show its own
    // message.
    if (rs.Eof()) return;
    if (Marca(rs.Value(QStringLiteral("ANULADO")))) {
      MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"), vb::Critical + vb::OKOnly, QString());
      resultado = true;
    }
  });
  gDB().CierraRecordset(rs);
  return resultado;
}

namespace {
// The voucher's journal lines, into the caller's recordset when it gives one.
bool BuscarComprobante(const QString& rutina, QString sql, QList<Variant> valores, ado::Recordset* lrcsaux) {
  Procedimiento p(rutina);
  ado::Recordset propio;
  // A recordset given by the caller is left open on the first line found, for the caller to read
  // and close. Without one, the local recordset serves just to learn whether a line exists.
  ado::Recordset& rs = lrcsaux ? *lrcsaux : propio;
  bool resultado = false;
  p.Paso([&] { Abrir(rs, sql, valores, ado::adOpenDynamic, ado::adLockOptimistic); });
  p.Paso([&] { resultado = !rs.Eof(); });
  return resultado;
}
}  // namespace

bool Lbc_Asiento::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const Variant& Proveedor, ado::Recordset* lrcsaux) {
  QString sql = QStringLiteral(
      "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
  QList<Variant> valores{Variant(vbrt::Trim(TC)), Variant(Suc), Variant(Nro), Variant(vbrt::Trim(L))};
  // Only an Empty supplier leaves the condition out; any other value, a blank text included, is
  // compared with CABCUENTA.
  if (!Proveedor.IsEmpty()) {
    sql += QStringLiteral(" AND CABCUENTA = ?");
    valores << Variant(vbrt::Trim(Proveedor.ToString()));
  }
  return BuscarComprobante(QStringLiteral("ExisteEnMVAsientos"), sql, valores, lrcsaux);
}

bool Lbc_Asiento::ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                      const Variant& /*TipoReg*/, const QString& NroAsiento, const QString& MesOP,
                                      const QString& Periodo, const Variant& Proveedor, ado::Recordset* lrcsaux) {
  // Narrower than ExisteEnMVAsientos: the voucher must be in the given entry and month, and
  // summary lines are left out. Val takes the padding off, so "0000125" is bound as 125.
  QString sql = QStringLiteral(
      "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? "
      "AND [NUMERO ASIENTO] = ? AND MES_OPERATIVO = ? AND ESRESUMEN = 0");
  QList<Variant> valores{Variant(vbrt::Trim(TC)), Variant(Suc), Variant(Nro), Variant(vbrt::Trim(L)),
                         Variant(vbrt::Val(vbrt::Trim(NroAsiento))), Variant(vbrt::Val(vbrt::Trim(MesOP)))};
  if (!Proveedor.IsEmpty()) {
    sql += QStringLiteral(" AND CAST(PERIODO AS INTEGER) = ? AND CABCUENTA = ?");
    valores << Variant(vbrt::Val(Periodo)) << Variant(vbrt::Trim(Proveedor.ToString()));
  }
  return BuscarComprobante(QStringLiteral("ExisteEnMVAsientos2"), sql, valores, lrcsaux);
}

// --- Fiscal years and periods ------------------------------------------------------------------

void Lbc_Asiento::UltimoAjuste(QString& fecha, QString& Periodo, Variant& NroAsiento) {
  // Emptied before the query, so a year without an adjustment entry leaves two blank texts and the
  // number 0.
  fecha.clear();
  Periodo.clear();
  NroAsiento = Variant(0);
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CAST(PERIODO AS INTEGER) = ? AND EsAjuste = 1"),
        {Variant(int(PeriodoActual))}, ado::adOpenDynamic, ado::adLockOptimistic);
  if (!rs.Eof()) {
    // A Null date or Ajuste_Hasta raises error 94, while the entry number is passed on as it is
    // read.
    fecha = vbrt::Format(Fecha(rs, QStringLiteral("fecha")), QStringLiteral("dd/mm/yyyy"));
    Periodo = SinNulo(rs, QStringLiteral("Ajuste_Hasta")).ToString();
    NroAsiento = rs.Value(QStringLiteral("numero asiento"));
  }
  gDB().CierraRecordset(rs);
}

void Lbc_Asiento::EjercicioRango(QString& FhDesde, QString& FhHasta, Variant* Periodo) {
  // Periodo works both ways: an Empty one is filled with the current year, so the caller learns
  // which year the dates belong to. A null pointer also means the current year.
  Variant anio = Periodo ? *Periodo : Variant();
  if (anio.IsEmpty()) anio = Variant(int(PeriodoActual));
  if (Periodo) *Periodo = anio;
  FhDesde.clear();
  FhHasta.clear();
  const std::optional<AlmacenContable::FilaEjercicio> ejercicio =
      AlmacenContable::LeerEjercicio(Variant(NumeroEstricto(anio.ToString())));
  // A year that is not found is reported in a box and not thrown; the caller can tell by the two
  // dates, which were cleared above.
  if (!ejercicio) {
    MsgBox(kSinEjercicios, vb::OKOnly, QString());
    return;
  }
  FhDesde = vbrt::Format(Fecha(ejercicio->fechaDesde), QStringLiteral("dd/mm/yyyy"));
  FhHasta = vbrt::Format(Fecha(ejercicio->fechaHasta), QStringLiteral("dd/mm/yyyy"));
}

void Lbc_Asiento::FechaValidada(const QString& Campo, QString& mensaje, bool& lhayError) {
  if (vbrt::Trim(Campo).isEmpty()) {
    lhayError = true;
    mensaje = QStringLiteral("Debe ingresar una fecha");
  } else if (!vbrt::IsDate(Campo)) {
    lhayError = true;
    mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
  }
  // lhayError is set here but never cleared, so the caller must pass it as false: if it is already
  // true, the comparison with the operating dates is left out.
  if (lhayError) return;
  const QDateTime dia = vbrt::CDate(Campo);
  const QDateTime desde = vbrt::CDate(KTStuffContable::Cfg(QStringLiteral("FECHAOPERDESDE")));
  const QDateTime hasta = vbrt::CDate(KTStuffContable::Cfg(QStringLiteral("FECHAOPERHASTA")));
  // Both ends of the configured range are valid dates; only a day before the first or after the
  // last is refused.
  if (dia < desde || dia > hasta) {
    mensaje = QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!");
    lhayError = true;
  }
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString& mensaje, Variant* lCierre, Variant* lCancelacion,
                                            Variant* lNoCreado, const QString& Periodo) {
  Procedimiento p(QStringLiteral("ValidaEstadoPeriodoActual"));
  // A year given here becomes the current one for the whole object and stays so after the call;
  // the numbering and the other checks then work on it too.
  if (!Periodo.isEmpty()) p.Paso([&] { PeriodoActual = EnteroCorto(Periodo); });
  if (p.Abandonado()) return false;
  QList<AlmacenContable::FilaEjercicio> ejercicios;
  p.Paso([&] { ejercicios = AlmacenContable::LeerEjercicios(); });
  if (p.Abandonado()) return false;
  if (ejercicios.isEmpty()) {
    mensaje = kSinEjercicios;
    if (lNoCreado) *lNoCreado = Variant(true);
    return false;
  }
  qsizetype actual = 0;
  bool encontrado = false;
  p.Paso([&] {
    // The index is declared outside the step because the next one reads the year found and the one
    // before it. Taking position actual - 1 as the previous year depends on the list being in
    // period order.
    for (actual = 0; actual < ejercicios.size(); ++actual) {
      if (Numero(ejercicios[actual].periodo) == PeriodoActual) {
        encontrado = true;
        return;
      }
    }
  });
  if (p.Abandonado()) return false;
  // A year missing from a list that has others passes without a message; just an empty list is
  // refused as not created.
  if (!encontrado) return true;

  bool resultado = false;
  p.Paso([&] {
    const Variant cerrado = ejercicios[actual].cerrado;
    const Variant cancelacion = ejercicios[actual].cancelacion;
    // Handed out before the checks, so the caller gets both flags even when the year is refused.
    if (lCierre) *lCierre = cerrado;
    if (lCancelacion) *lCancelacion = cancelacion;
    // Must come before the two single tests: a year with both flags would otherwise be reported as
    // closed only.
    if (Marca(cancelacion) && Marca(cerrado)) {
      mensaje = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
      return;
    }
    if (Marca(cerrado)) {
      mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
      return;
    }
    if (Marca(cancelacion)) {
      mensaje = QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
      return;
    }
    // An open year needs the year before it closed.
    if (actual == 0 || Marca(ejercicios[actual - 1].cerrado)) {
      resultado = true;
      return;
    }
    mensaje = QStringLiteral("El Periodo anterior (") + Texto(ejercicios[actual - 1].periodo) +
              QStringLiteral(") no tiene realizado el cierre");
  });
  return resultado;
}

QDateTime Lbc_Asiento::FechaHastaUltimoPeriodo() {
  Procedimiento p(QStringLiteral("FechaHastaUltimoPeriodo"));
  QList<AlmacenContable::FilaEjercicio> ejercicios;
  // Serial 0 is 30/12/1899, the date returned when there are no years or they could not be read.
  QDateTime resultado = vbrt::SerialToDate(0);
  p.Paso([&] { ejercicios = AlmacenContable::LeerEjercicios(); });
  p.Paso([&] {
    // In period order: the last one is the highest year.
    for (const AlmacenContable::FilaEjercicio& e : std::as_const(ejercicios)) resultado = Fecha(e.fechaHasta);
  });
  return resultado;
}

// True when neither end of the range falls inside a year already recorded. The year named by
// lPeriodo is passed over, so that an existing year does not clash with its own dates when it is
// checked again.
bool Lbc_Asiento::ValidaRangoFechaEjercicio(QString Fecha_Desde, QString Fecha_Hasta, const Variant& lPeriodo) {
  const QDateTime desde = vbrt::CDate(Fecha_Desde);
  const QDateTime hasta = vbrt::CDate(Fecha_Hasta);
  const bool conPeriodo = !lPeriodo.IsEmpty();
  for (const AlmacenContable::FilaEjercicio& e : AlmacenContable::LeerEjercicios()) {
    const QDateTime inicio = Fecha(e.fechaDesde);
    const QDateTime fin = Fecha(e.fechaHasta);
    const bool propio = conPeriodo && Numero(e.periodo) == vbrt::Val(lPeriodo.ToString());
    // The limits count as inside: with 2024 recorded from 01/01 to 31/12, a range starting on
    // 31/12/2024 is refused, unless lPeriodo is 2024.
    for (const QDateTime& dia : {desde, hasta})
      if (dia >= inicio && dia <= fin && !propio) return false;
  }
  return true;
}

bool Lbc_Asiento::EjercicioAnteriorCerrado() {
  // -1 asks for the current year; the other overload replaces it in this local text, which is then
  // discarded.
  QString ejercicio = QStringLiteral("-1");
  return EjercicioAnteriorCerrado(ejercicio);
}

bool Lbc_Asiento::EjercicioAnteriorCerrado(QString& QueEjercicio) {
  // The year actually used is written back to the caller when it passed -1.
  if (NumeroEstricto(QueEjercicio) == -1) QueEjercicio = QString::number(PeriodoActual);
  const QList<AlmacenContable::FilaEjercicio> anteriores =
      AlmacenContable::LeerEjerciciosAnteriores(Variant(NumeroEstricto(QueEjercicio)));
  // The first year has nothing before it that could be open, so it counts as closed.
  if (anteriores.isEmpty()) return true;
  // The last year before it decides.
  return Marca(anteriores.last().cerrado) || Marca(anteriores.last().cierre);
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString& Periodo, QString NFecha_Desde, QString NFecha_Hasta) {
  Procedimiento p(QStringLiteral("ExistenMovFueraPeriodo"));
  ado::Recordset rs;
  bool resultado = false;
  // The two dates are converted inside the step, so a text that is no date is handled like a
  // failed query and the answer stays false.
  p.Paso([&] {
    Abrir(rs,
          QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CAST(PERIODO AS INTEGER) = ? AND (FECHA <= ? OR FECHA >= ?)"),
          {Variant(vbrt::Val(Periodo)), Variant(vbrt::CDate(NFecha_Desde)), Variant(vbrt::CDate(NFecha_Hasta))});
  });
  p.Paso([&] { resultado = !rs.Eof(); });
  gDB().CierraRecordset(rs);
  return resultado;
}

// Tries the days downwards and returns the first that makes a valid date, so leap years need no
// rule of their own: for month 2 of 2023, 31, 30 and 29 fail and 28 is returned. 0 means that no
// day made a date.
std::int16_t Lbc_Asiento::UltimoDiaMes(const QString& Mes, const QString& Anio) {
  for (int dia = 31; dia >= 1; --dia)
    if (vbrt::IsDate(QString::number(dia) + QStringLiteral("/") + Mes + QStringLiteral("/") + Anio)) return dia;
  return 0;
}
