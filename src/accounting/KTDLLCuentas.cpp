// The chart of accounts: code structure, postable and title rules, check digits,
// existence checks and the account ranges of copy-book titles, additional data,
// subledgers and voucher types.
#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "accounting/RangosCuentas.h"

#include "data/DB_Dll.h"
#include "data/ValoresSql.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QRegularExpression>
#include <optional>

using ValoresSql::Texto;

namespace {

// Codes are measured and looked up without hyphens: "1-1-02" becomes "1102". Level lengths would
// not match otherwise.
QString SinGuiones(const QString& codigo) { return Utilidades::QuitarCaracteres(codigo, QStringLiteral("-")); }

// Text order ignoring letter case, as the server compares codes.
int Comparar(const QString& a, const QString& b) { return vbrt::StrComp(a, b, true); }

// A three-valued comparison: a Null bound gives no answer (std::nullopt).
std::optional<bool> EnRango(const QString& codigo, const Variant& desde, const Variant& hasta) {
  // Each bound is judged only if it is not Null, so an empty optional means "unknown", not
  // "outside".
  std::optional<bool> mayor, menor;
  if (!desde.IsNull()) mayor = Comparar(codigo, vbrt::Trim(desde.ToString())) >= 0;
  if (!hasta.IsNull()) menor = Comparar(codigo, vbrt::Trim(hasta.ToString())) <= 0;
  // One bound that excludes the code settles the answer even when the other is Null. Code "1101"
  // from "2000" to Null is false, but from "1000" to Null it stays undecided.
  if ((mayor && !*mayor) || (menor && !*menor)) return false;
  if (!mayor || !menor) return std::nullopt;
  return true;
}

}  // namespace

// --- Code structure ------------------------------------------------------------------------------------
bool KTDLL::CuentaValida(const QString& Cuenta) const {
  // Checks only the length, not the content or existence of the account. It uses the TD_ lengths
  // as already loaded: unlike ValidaImputable and ValidaTitulo it does not call LeeNiveles.
  const int largo = vbrt::Trim(Cuenta).size();
  for (std::int16_t td : {TD_Capitulo, TD_SubCapitulo, TD_Rubro, TD_SubRubro, TD_Cuenta, TD_SubCuenta})
    if (largo == td) return true;
  return false;
}

// Decides whether a code may be a postable account: it must lie below the sub-chapter level and
// its immediate parent must exist and be a title. Codigo is rewritten without hyphens, and
// Respuesta carries the reason for a refusal.
bool KTDLL::ValidaImputable(QString& Codigo, QString& Respuesta) {
  // A blank code is accepted before anything is loaded, so Respuesta keeps whatever the caller had
  // in it.
  if (vbrt::Trim(Codigo).isEmpty()) return true;
  LeeNiveles();
  Respuesta.clear();
  Codigo = SinGuiones(Codigo);
  const int largo = vbrt::Trim(Codigo).size();
  if (largo == TD_Capitulo) {
    Respuesta = QStringLiteral("Una Cuenta CAPITULO no puede ser Imputable");
    return false;
  }
  if (largo == TD_SubCapitulo) {
    Respuesta = QStringLiteral("Una Cuenta Sub-CAPITULO no puede ser Imputable");
    return false;
  }
  QString padre;
  // Each pair holds the whole length of a code at that level and the digits the level itself adds.
  // If TD_Cuenta were 6 and D_Cuenta 2, "110203" would have "1102" as its parent.
  const std::pair<std::int16_t, std::int16_t> niveles[] = {
      {TD_Rubro, D_Rubro}, {TD_SubRubro, D_SubRubro}, {TD_Cuenta, D_Cuenta}, {TD_SubCuenta, D_SubCuenta}};
  // The order from upper to lower level matters. A level of 0 digits has the same total length as
  // the one above it, and the first match picks the upper one, whose digits can really be cut off.
  for (const auto& [td, d] : niveles) {
    if (largo == td) {
      padre = vbrt::Left(Codigo, Codigo.size() - d);
      break;
    }
  }
  Variant tipo;
  // ExisteCuentas hands back the parent's title mark in tipo, so one lookup answers both whether
  // the parent exists and whether it is a title. Retired parents count as missing.
  if (!ExisteCuentas(padre, &tipo)) {
    Respuesta = QStringLiteral("No Existe un nivel Superior para esta Cuenta...");
    return false;
  }
  const bool titulo = ValoresSql::Verdad(tipo);
  if (!titulo) Respuesta = QStringLiteral("El Nivel Superior (") + padre + QStringLiteral(") debe ser una cuenta de Titulo ");
  return titulo;
}

// Decides whether a code may be a title. It looks for the parent as ValidaImputable does, but
// chapters and sub-chapters are allowed here. Codigo loses its hyphens even when the answer is
// false.
bool KTDLL::ValidaTitulo(QString& Codigo, QString& Respuesta) {
  LeeNiveles();
  // A code that, as passed in, has the full TD_SubCuenta length is at the lowest level and cannot
  // head other accounts. It is refused further down with Respuesta left empty.
  const bool provisional = vbrt::Trim(Codigo).size() != TD_SubCuenta;
  Respuesta.clear();
  Codigo = SinGuiones(Codigo);
  const int largo = vbrt::Trim(Codigo).size();
  QString padre;
  const std::pair<std::int16_t, std::int16_t> niveles[] = {{TD_SubCapitulo, D_SubCapitulo},
                                                           {TD_Rubro, D_Rubro},
                                                           {TD_SubRubro, D_SubRubro},
                                                           {TD_Cuenta, D_Cuenta},
                                                           {TD_SubCuenta, D_SubCuenta}};
  // A chapter has no parent: its length is tested first so that a level of 0 digits
  // after it does not give it one.
  if (largo != TD_Capitulo) {
    for (const auto& [td, d] : niveles) {
      if (largo == td) {
        padre = vbrt::Left(Codigo, Codigo.size() - d);
        break;
      }
    }
  }
  if (!provisional) return false;
  Variant tipo;
  if (ExisteCuentas(padre, &tipo)) {
    const bool titulo = ValoresSql::Verdad(tipo);
    if (!titulo)
      Respuesta = QStringLiteral("El Nivel Superior (") + padre + QStringLiteral(") debe ser una cuenta de Titulo ");
    return titulo;
  }
  // A parent code that was worked out but not found is an error. A chapter arrives here with an
  // empty padre and is accepted, since nothing has to exist above it.
  if (!padre.isEmpty()) {
    Respuesta = QStringLiteral("No Existe un nivel Superior para esta Cuenta...");
    return false;
  }
  return true;
}

// Tells whether there is a sub-account under the code. Codigo is handed back without hyphens, and
// Respuesta receives the description of the sub-account found, or empty text if there is none.
// MensajeError is optional.
bool KTDLL::ExisteNivelinferior(Variant& Codigo, Variant& Respuesta, Variant* MensajeError) {
  LeeNiveles();
  Procedimiento p(QStringLiteral("ExisteNivelInferior"));
  bool resultado = false;
  QString codigo;
  int n = 0;
  p.Paso([&] {
    codigo = SinGuiones(Texto(Codigo));
    Codigo = Variant(codigo);
    n = codigo.size();
  });
  p.Paso([&] {
    const std::optional<Variant> descripcion = AlmacenContable::DescripcionDeSubcuenta(codigo);
    if (!descripcion) {
      Respuesta = Variant(QString());
      resultado = false;
      return;
    }
    resultado = true;
    Respuesta = Variant(Texto(*descripcion));
  });
  // Without lower levels there is nothing to warn about, so the message step is reached only with
  // a positive result.
  if (p.Abandonado() || !resultado) return resultado;
  p.Paso([&] {
    if (!MensajeError) return;
    const char* clave = nullptr;
    if (n == TD_Capitulo)
      clave = "NIVEL_1";
    else if (n == TD_SubCapitulo)
      clave = "NIVEL_2";
    else if (n == TD_Rubro)
      clave = "NIVEL_3";
    // Only the three upper lengths have a configured name to put in the warning; for other lengths
    // MensajeError stays as the caller left it. With NIVEL_3 set to "Rubro" the text begins "El
    // Rubro informado tiene niveles inferiores".
    if (!clave) return;
    *MensajeError = Variant(QStringLiteral("El ") + vbrt::Trim(Cfg(QString::fromLatin1(clave))) +
                            QStringLiteral(" informado tiene niveles inferiores ") + QStringLiteral("\r\n") +
                            QStringLiteral("Elimine primero estos niveles, y vuelva a intentarlo"));
  });
  return resultado;
}

// Reads the account once and classifies it. A caller that also needs the row passes Fila and
// avoids a second read.
AlmacenContable::Imputacion KTDLL::ImputacionDeCuenta(const QString& Cuenta,
                                                      std::optional<AlmacenContable::FilaCuenta>* Fila) {
  Procedimiento p(QStringLiteral("CuentaImputable"));
  std::optional<AlmacenContable::FilaCuenta> cuenta;
  QString codigo = vbrt::Trim(Cuenta);
  // Null characters inside the text survive the trim and would take part in the key comparison.
  codigo.remove(QChar(0));
  p.Paso([&] { cuenta = AlmacenContable::LeerCuenta(codigo, AlmacenContable::Fallo::Caja); });
  // Written even when no account was read, so an old row in the caller's variable cannot be
  // mistaken for this account's.
  if (Fila) *Fila = cuenta;
  return AlmacenContable::ImputacionDe(cuenta);
}

bool KTDLL::CuentaImputable(const QString& Cuenta) {
  // The suite's service: an account of the reader's chart, not retired and not a
  // title. Its callers read configuration (the rows of a subledger's or a voucher
  // type's account range), not a posting: a blocked account is still an account row
  // there, with its DEBE-HABER, and the posting that later takes it refuses it; a
  // blocked title is still a title, whose row admits the accounts under it.
  std::optional<AlmacenContable::FilaCuenta> fila;
  // The returned classification is dropped on purpose: it takes blocking into account. Only the
  // row is wanted, to be classified again without the block.
  ImputacionDeCuenta(Cuenta, &fila);
  return AlmacenContable::ImputacionSinBloqueo(fila) == AlmacenContable::Imputacion::Imputable;
}

// Multiplies the characters by the weights 9, 7, 5, 3, 1, repeated from the left, and keeps the
// first two digits of the sum. "1101" gives 9 + 7 + 0 + 3 = 19; "999999" gives 306, cut to 30. A
// Null account gives 0.
std::int16_t KTDLL::CalculoDV(const Variant& Cuenta) const {
  const QString codigo = Cuenta.IsNull() ? QString() : Cuenta.ToString();
  std::int32_t suma = 0;
  int peso = 9;
  for (const QChar c : codigo) {
    // A character that is not a digit adds nothing but still uses up a weight, so "1-1" gives 14
    // while "11" gives 16. Callers must therefore be consistent about hyphens.
    const int digito = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    suma += peso * digito;
    // The sum keeps the limit of a 16-bit integer although it is held in 32 bits. Only a text of
    // hundreds of digits can reach it.
    if (suma > 32767) throw VbError(VbErr::Overflow, QStringLiteral("Desbordamiento"));
    peso -= 2;
    if (peso < 1) peso = 9;
  }
  while (suma > 99) suma /= 10;
  return static_cast<std::int16_t>(suma);
}

// --- Existence checks ---------------------------------------------------------------------------------------
bool KTDLL::LeePlanDeCuentas(const QString& Valor_Buscado, ado::Recordset& lRecordset, const QString& QueCampo) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("LeePlanDeCuentas"));
  bool resultado = false;
  p.Paso([&] {
    // The column is a name, never SQL text: anything but a plain or bracketed name is refused.
    static const QRegularExpression kNombre(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)$"));
    // An empty field name means a search by code.
    const QString campo = QueCampo.isEmpty() ? QStringLiteral("CODIGO") : QueCampo.trimmed();
    // Brackets are needed for names with spaces or hyphens: [CUENTA-DESDE] passes and CUENTA-DESDE
    // does not. The name has to be checked because a column cannot be passed as a statement
    // parameter.
    if (!kNombre.match(campo).hasMatch())
      throw VbError(3265, QStringLiteral("No se encontró el elemento en la colección: ") + QueCampo);
    // The caller's recordset is closed and not opened again here; the answer is only in the return
    // value.
    db.CierraRecordset(lRecordset);
    resultado = AlmacenContable::ExisteCuentaPor(campo, Valor_Buscado);
  });
  return resultado;
}

bool KTDLL::ExisteCuentas(const QString& Valor_Buscado, Variant* Tipo, Variant* NombreLeido, Variant* BiendeUso,
                          Variant* Ajustable) {
  // An account the rule finds outside the chart or retired is not there for the
  // caller; a blocked one or a title is.
  return ExisteCuentaSegun(
      Valor_Buscado,
      [](AlmacenContable::Imputacion i) {
        // This lambda must stay free of captures, because ExisteCuentaSegun takes a plain function
        // pointer.
        return i != AlmacenContable::Imputacion::FueraDelPlan && i != AlmacenContable::Imputacion::DadaDeBaja;
      },
      Tipo, NombreLeido, BiendeUso, Ajustable);
}

// Shared lookup in which the caller's rule decides which classifications count as existing. The
// optional outputs are filled only on success, so after false they keep their earlier values.
bool KTDLL::ExisteCuentaSegun(const QString& Valor_Buscado, bool (*existe)(AlmacenContable::Imputacion),
                              Variant* Tipo, Variant* NombreLeido, Variant* BiendeUso, Variant* Ajustable) {
  Procedimiento p(QStringLiteral("ExisteCuentas"));
  std::optional<AlmacenContable::FilaCuenta> cuenta;
  p.Paso([&] { cuenta = AlmacenContable::LeerCuenta(Valor_Buscado, AlmacenContable::Fallo::Caja); });
  // The test for a missing row comes first: the lines below read the row directly.
  if (!cuenta || !existe(AlmacenContable::ImputacionDe(cuenta))) return false;
  if (Tipo) *Tipo = cuenta->marcaTitulo;
  if (NombreLeido) *NombreLeido = cuenta->descripcion;
  if (BiendeUso) *BiendeUso = cuenta->bienes;
  if (Ajustable) *Ajustable = cuenta->ajuste;
  return true;
}

// Only answers whether additional data exist for the account. LRsTmp is closed before and after
// the query, so the caller gets no rows through it.
bool KTDLL::ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ExisteDatosAdicionales"));
  bool resultado = false;
  p.Paso([&] { db.CierraRecordset(LRsTmp); });
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE Codigo = ?"), {Variant(vbrt::Trim(Valor_Buscado))},
                      LRsTmp, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] { resultado = !LRsTmp.Eof(); });
  db.CierraRecordset(LRsTmp);
  return resultado;
}

// The code is compared as received, without the trimming done in ExisteDatosAdicionales. LRsTmp
// comes back closed here too.
bool KTDLL::ExisteTituloCopiador(const QString& Valor_Buscado, ado::Recordset& LRsTmp) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ExisteTituloCopiador"));
  bool resultado = false;
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_TitCopiadores WHERE Codigo = ?"), {Variant(Valor_Buscado)},
                      LRsTmp, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] { resultado = !LRsTmp.Eof(); });
  db.CierraRecordset(LRsTmp);
  return resultado;
}

// --- Ranges ----------------------------------------------------------------------------------------------------------
bool KTDLL::ValidaRango(const Variant& Codigo, const Variant& CodigoTitulo) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ValidaRango"));
  // A local recordset keeps this walk from disturbing rows that LrcsTrabajo may hold.
  ado::Recordset rs;
  bool resultado = false;
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("TA_TITCOPIADORES"), rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                      -1, true);
  });
  const QString codigo = vbrt::Trim(Texto(Codigo));
  const QString titulo = vbrt::Trim(Texto(CodigoTitulo));
  ValoresSql::RecorrerHasta(p, rs, [&] {
    const std::optional<bool> dentro = EnRango(codigo, rs.Value(QStringLiteral("DESDE")), rs.Value(QStringLiteral("HASTA")));
    // A Null bound that leaves the answer open raises an error instead of counting as outside. A
    // row already excluded by its other bound does not get this far.
    if (!dentro) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
    // True means that the account falls within the range of a title other than CodigoTitulo. If
    // title 10 covers 1000 to 1999, account 1500 gives true for title 20, while for title 10 the
    // walk goes on to the next row.
    resultado = *dentro && Comparar(vbrt::Trim(Texto(rs.Value(QStringLiteral("CODIGO")))), titulo) != 0;
    return resultado;
  });
  db.CierraRecordset(rs);
  return resultado;
}

// Walks the configured ranges until one contains the account. LrcsTrabajo stays open after a match
// and is closed when there is none.
bool KTDLL::ValidaRangosDatosAdicionales(const QString& Cuenta) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("ValidaRangosDatosAdicionales"));
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("TA_RANGOS_DATOS_ADIC"), LrcsTrabajo, nullptr, ado::adOpenDynamic,
                      ado::adLockOptimistic, -1, true);
  });
  const QString cuenta = vbrt::Trim(Cuenta);
  bool hallado = false;
  ValoresSql::RecorrerHasta(p, LrcsTrabajo, [&] {
    hallado = RangosCuentas::CuentaEnRango(cuenta, Texto(LrcsTrabajo.Value(QStringLiteral("CUENTA-DESDE"))),
                                           Texto(LrcsTrabajo.Value(QStringLiteral("CUENTA-HASTA"))));
    return hallado;
  });
  if (hallado) return true;
  if (!p.Abandonado()) db.CierraRecordset(LrcsTrabajo);
  return false;
}

// Filters by account alone, so one entry in any fiscal year is enough for true. LrcsTrabajo is
// left open.
bool KTDLL::TieneMovimientosEnMVAsientos(const QString& Cuenta, const Variant& /*Ejercicio*/) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("TieneMovimientosEnMvAsientos"));
  bool resultado = false;
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CUENTA = ?"), {Variant(vbrt::Trim(Cuenta))},
                      LrcsTrabajo, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] { resultado = !LrcsTrabajo.Eof(); });
  return resultado;
}

// Differs from ValidaCuentaRangoTC in the table and in asking RangoCuenta to strip characters 0
// and 255 from the account columns.
bool KTDLL::ValidaCuentaRangoSubdiario(const QString& QueSubdiario, const QString& QueCuenta, QString& DH) {
  return RangoCuenta(QStringLiteral("MA_SUBDIARIOS"), QueSubdiario, QueCuenta, DH, true,
                     QStringLiteral("ValidaCuentaRangoSubdiario"));
}

bool KTDLL::ValidaCuentaRangoTC(const QString& QueComprobante, const QString& QueCuenta, QString& DH) {
  return RangoCuenta(QStringLiteral("TA_CUENTAS_COMPROBANTES"), QueComprobante, QueCuenta, DH, false,
                     QStringLiteral("ValidaCuentaRangoTC"));
}

// Looks for a row that admits the account, in one of three ways: the row names that same postable
// account, names a title above it, or gives a range that contains it. DH receives the row's
// DEBE-HABER in the first and third cases.
bool KTDLL::RangoCuenta(const QString& tabla, const QString& codigo, const QString& QueCuenta, QString& DH,
                        bool quitarRaros, const QString& rutina) {
  DB_Dll& db = gDB();
  Procedimiento p(rutina);
  const QString cuenta = vbrt::Trim(QueCuenta);
  // Only rows whose CUENTA shares the account's sub-chapter are read. If TD_SubCapitulo were 2,
  // account 110203 would see only rows starting with "11", whatever their ranges say.
  const QString prefijo = vbrt::Left(cuenta, TD_SubCapitulo);
  // Subledger and voucher-type codes are stored right-aligned to four characters:
  // both sides are compared trimmed, so the code is found however it is written.
  p.Paso([&] {
    // The table name becomes part of the statement, so it must stay a fixed name as in the two
    // callers; the values travel as parameters.
    const QString sql = QStringLiteral("SELECT * FROM ") + tabla +
                        QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ? AND SUBSTRING(CUENTA,1,?) = ?");
    db.AbrirRecordset(sql, {Variant(vbrt::Trim(codigo)), Variant(static_cast<int>(TD_SubCapitulo)), Variant(prefijo)},
                      LrcsTrabajo, nullptr,
                      ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  auto leer = [&](const char* campo) {
    QString t = Texto(LrcsTrabajo.Value(QString::fromLatin1(campo)));
    // Done before the trim, so that blanks hidden behind these characters are removed as well.
    if (quitarRaros) {
      t.remove(QChar(0));
      t.remove(QChar(255));
    }
    return vbrt::Trim(t);
  };
  bool hallado = false;
  ValoresSql::RecorrerHasta(p, LrcsTrabajo, [&] {
    const QString fila = leer("CUENTA");
    const QString desde = leer("CUENTA-DESDE");
    const QString hasta = leer("CUENTA-HASTA");
    // A row with a postable account admits that account alone; its range columns are not looked at
    // even if they are filled in.
    if (CuentaImputable(fila)) {
      if (Comparar(fila, cuenta) == 0) {
        hallado = true;
        DH = vbrt::Trim(Texto(LrcsTrabajo.Value(QStringLiteral("DEBE-HABER"))));
      }
    } else if (desde.isEmpty()) {
      // A title without a lower bound admits the codes that begin with it: row "1102" takes
      // "110203". DH keeps the caller's value in this case.
      if (Comparar(vbrt::Left(QueCuenta, fila.size()), fila) == 0) hallado = true;
    } else if (Comparar(cuenta, desde) >= 0 && Comparar(cuenta, hasta) <= 0) {
      // Bounds are included and compared as text, not as numbers. With an upper bound of "1109",
      // account "110901" is outside because the longer text sorts after it.
      hallado = true;
      DH = vbrt::Trim(Texto(LrcsTrabajo.Value(QStringLiteral("DEBE-HABER"))));
    }
    return hallado;
  });
  if (hallado) return true;
  if (!p.Abandonado()) db.CierraRecordset(LrcsTrabajo);
  return false;
}
