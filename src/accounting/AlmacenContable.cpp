/*
 * Turns rows of the accounting tables into plain values that no longer depend on the recordset
 * they came from. Many readers open a local recordset through Abrir, which either raises at once
 * or goes through the error box; after the box the recordset may be closed, and a reader then
 * either tests IsOpen and gives an empty result or lets Eof raise. Account checks form a chain:
 * LeerCuenta fetches the row, ImputacionSinBloqueo ranks its marks, ImputacionDe adds the block
 * and MotivoImputacion words the answer. The Consulta and Planilla functions only build SQL text
 * for others to run. Nothing is cached, so a repeated call reads the tables again.
 */
#include "accounting/AlmacenContable.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <utility>

namespace AlmacenContable {

namespace {

// Returning from here proves an open recordset only for Lanzar, where a failed Open has already
// raised. After Caja the caller must either test IsOpen or accept that Eof raises on a closed
// recordset.
void Abrir(ado::Recordset& rs, const QString& sql, const QList<Variant>& valores, Fallo fallo) {
  DB_Dll& db = gDB();
  if (fallo == Fallo::Caja) {
    db.AbrirRecordset(sql, valores, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
    return;
  }
  db.CierraRecordset(rs);
  rs.Open(sql, &db.gCnn, valores, ado::adOpenForwardOnly, ado::adLockReadOnly);
}

// Reads the current row without moving. The braces fill FilaEjercicio by position and its fields
// are all Variant, so reordering the struct without reordering this list would compile and
// silently swap values.
FilaEjercicio Ejercicio(ado::Recordset& rs) {
  return FilaEjercicio{rs.Value(QStringLiteral("PERIODO")),     rs.Value(QStringLiteral("DESCRIPCION")),
                       rs.Value(QStringLiteral("Fecha Desde")), rs.Value(QStringLiteral("fecha hasta")),
                       rs.Value(QStringLiteral("CERRADO")),     rs.Value(QStringLiteral("CANCELACION")),
                       rs.Value(QStringLiteral("CIERRE"))};
}

// There is no IsOpen test on purpose of the contract: a read given up at the box raises from Eof,
// so it is never taken for a year that does not exist.
std::optional<FilaEjercicio> Primero(ado::Recordset& rs) {
  if (rs.Eof()) return std::nullopt;
  return Ejercicio(rs);
}

}  // namespace

std::optional<FilaEjercicio> LeerEjercicio(const Variant& periodo, Fallo fallo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ?"), {periodo}, fallo);
  return Primero(rs);
}

std::optional<FilaEjercicio> LeerEjercicioNumero(qlonglong periodo, Fallo fallo) {
  ado::Recordset rs;
  // The conversion is on the column, so a period stored as text with leading zeros, such as 0005,
  // still matches 5, which the comparison in LeerEjercicio would not do.
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE CONVERT(INT,PERIODO) = ?"), {Variant(periodo)}, fallo);
  return Primero(rs);
}

QList<FilaEjercicio> LeerEjerciciosAnteriores(const Variant& periodo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO < ? ORDER BY PERIODO"), {periodo}, Fallo::Lanzar);
  QList<FilaEjercicio> ejercicios;
  for (; !rs.Eof(); rs.MoveNext()) ejercicios << Ejercicio(rs);
  return ejercicios;
}

QList<FilaEjercicio> LeerEjerciciosCerrados() {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE (CIERRE = 1) OR (CERRADO=1)"), {}, Fallo::Caja);
  QList<FilaEjercicio> ejercicios;
  // Without this test Eof would raise after a read given up at the box. The price is that an empty
  // list means either no closed years or no answer.
  if (!rs.IsOpen()) return ejercicios;
  for (; !rs.Eof(); rs.MoveNext()) ejercicios << Ejercicio(rs);
  return ejercicios;
}

// Unlike LeerEjerciciosCerrados, this does not test IsOpen, so with Caja a given-up read raises
// instead of passing for a company without years.
QList<FilaEjercicio> LeerEjercicios(Fallo fallo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), {}, fallo);
  QList<FilaEjercicio> ejercicios;
  for (; !rs.Eof(); rs.MoveNext()) ejercicios << Ejercicio(rs);
  return ejercicios;
}

std::optional<FilaCuenta> LeerCuenta(const QString& codigo, Fallo fallo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = ?"), {Variant(vbrt::Trim(codigo))}, fallo);
  if (rs.Eof()) return std::nullopt;
  return FilaCuenta{rs.Value(QStringLiteral("Titulo")),       rs.Value(QStringLiteral("Descripcion")),
                    rs.Value(QStringLiteral("Bienes")),       rs.Value(QStringLiteral("Ajuste")),
                    rs.Value(QStringLiteral("DADA_DE_BAJA")), rs.Value(QStringLiteral("BLOQUEO"))};
}

Variant DescripcionCuenta(const QString& codigo) {
  return gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
}

// BLOQUEO is not in the filter, so blocked accounts are listed too and a posting must still ask
// ImputacionDe. A Null in TITULO or DADA_DE_BAJA leaves the account out, because Null = 0 is not
// true in SQL. With Caja, an empty list may also mean a read given up.
QList<CuentaNombrada> LeerCuentasImputables(Fallo fallo, bool enOrdenDeCodigo) {
  ado::Recordset rs;
  Abrir(rs,
        QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0") +
            (enOrdenDeCodigo ? QStringLiteral(" ORDER BY CODIGO") : QString()),
        {}, fallo);
  QList<CuentaNombrada> cuentas;
  if (!rs.IsOpen()) return cuentas;
  for (; !rs.Eof(); rs.MoveNext())
    cuentas.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Codigo"))).trimmed(),
                    Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Descripcion"))).trimmed()});
  return cuentas;
}

std::optional<QString> BuscarCuentaOOpcional(const QString& tipeado, bool& porOpcional) {
  auto buscar = [&](const QString& columna) -> std::optional<QString> {
    ado::Recordset rs;
    // A parameter cannot stand for a column name, so the name goes into the text; only the two
    // literals below reach it, while the typed value stays bound.
    Abrir(rs, QStringLiteral("SELECT Codigo FROM MA_CUENTAS WHERE %1 = ?").arg(columna), {Variant(tipeado)},
          Fallo::Caja);
    // A read given up at the box counts as not found, so the search by the other column still goes
    // ahead.
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    return Utilidades::NoNulo(rs.Value(QStringLiteral("Codigo"))).ToString();
  };
  const QString codigo = QStringLiteral("Codigo");
  const QString opcional = QStringLiteral("CodigoOpcional");
  if (std::optional<QString> hallada = buscar(porOpcional ? opcional : codigo)) return hallada;
  if (porOpcional) return buscar(codigo);
  std::optional<QString> hallada = buscar(opcional);
  // The flag is raised only on a hit, so a code found in neither column leaves the caller's
  // preference for the next search as it was.
  if (hallada) porOpcional = true;
  return hallada;
}

// Null and Empty are ruled out before Val, which gives 0 for text without a number and could pass
// a missing mark off as a zero. So 0 gives true, while 1 and Null give false.
bool EsCero(const Variant& marca) {
  return !marca.IsNull() && !marca.IsEmpty() && vbrt::Val(marca.ToString()) == 0;
}

// The order of the tests decides the answer. The missing row comes first because the later lines
// dereference it, and retirement outranks the title: an account with both marks at 1 is
// DadaDeBaja, not Titulo.
Imputacion ImputacionSinBloqueo(const std::optional<FilaCuenta>& cuenta) {
  if (!cuenta) return Imputacion::FueraDelPlan;
  if (!EsCero(cuenta->marcaBaja)) return Imputacion::DadaDeBaja;
  if (Utilidades::NoNuloNum(cuenta->marcaTitulo).ToBool()) return Imputacion::Titulo;
  return Imputacion::Imputable;
}

// The block replaces only Imputable and Titulo, so an account both retired and blocked is still
// told as retired. Those two results also imply that the row exists, which is what allows cuenta
// to be dereferenced in the test. For example, retired 0, title 1 and blocked 1 gives Titulo from
// the first rule and Bloqueada here; a Null block mark does the same.
Imputacion ImputacionDe(const std::optional<FilaCuenta>& cuenta) {
  const Imputacion sinBloqueo = ImputacionSinBloqueo(cuenta);
  // A blocked account is told as blocked, a title too, as the postings have always said.
  if ((sinBloqueo == Imputacion::Imputable || sinBloqueo == Imputacion::Titulo) && !EsCero(cuenta->marcaBloqueo))
    return Imputacion::Bloqueada;
  return sinBloqueo;
}

// With Caja, a read given up raises inside LeerCuenta, so a failure is not reported as
// FueraDelPlan.
Imputacion ImputacionDeCodigo(const QString& codigo, Fallo fallo) { return ImputacionDe(LeerCuenta(codigo, fallo)); }

// A value added to Imputacion needs its words here: without a case it falls to the last return,
// whose empty text means that the account takes entries.
QString MotivoImputacion(Imputacion imputacion) {
  switch (imputacion) {
    case Imputacion::Imputable: return QString();
    case Imputacion::FueraDelPlan: return QStringLiteral("no está en el plan de cuentas");
    case Imputacion::DadaDeBaja: return QStringLiteral("está dada de baja");
    case Imputacion::Bloqueada: return QStringLiteral("está bloqueada");
    case Imputacion::Titulo: return QStringLiteral("es una cuenta título, que no admite asientos");
  }
  return QString();
}

bool ExisteCuenta(const QString& codigo, bool* fallo) {
  return gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("codigo"), nullptr,
                             Variant(ado::adBSTR), QString(), true, fallo);
}

bool ExisteCuentaPor(const QString& columna, const QString& valor) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE %1 = ?").arg(columna), {Variant(vbrt::Trim(valor))},
        Fallo::Caja);
  // A closed recordset raises here instead of answering false, so a failed read is not mistaken
  // for a value nobody holds.
  return !rs.Eof();
}

// The prefix is compared by length and not with LIKE, so a % or _ in the code is no wildcard. For
// "11" the bound values are 2, "11" and 2: "1101" matches, "11" itself does not. A result holding
// Null means that a subaccount exists without a description, which differs from no result.
std::optional<Variant> DescripcionDeSubcuenta(const QString& codigo) {
  ado::Recordset rs;
  Abrir(rs,
        QStringLiteral("SELECT * FROM MA_CUENTAS WHERE SUBSTRING(CODIGO,1,?) = ? AND LEN(CODIGO) > ?"),
        {Variant(static_cast<long long>(codigo.size())), Variant(codigo), Variant(static_cast<long long>(codigo.size()))},
        Fallo::Caja);
  if (rs.Eof()) return std::nullopt;
  return rs.Value(QStringLiteral("DESCRIPCION"));
}

Variant DatoCuenta(const QString& codigo, const QString& columna) {
  return gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo, columna, QStringLiteral("CODIGO"), Variant(ado::adBSTR),
                          QString(), true, false);
}

std::optional<Variant> LeerColumnaDeCuenta(ado::Connection& cn, const QString& columna, const QString& codigo,
                                           bool vigente) {
  ado::Recordset rs = cn.Execute(QStringLiteral("SELECT %1 FROM MA_CUENTAS WHERE LTRIM(RTRIM(CODIGO)) = ?%2")
                                     .arg(columna, vigente ? QStringLiteral(" AND DADA_DE_BAJA = 0") : QString()),
                                 {Variant(codigo)});
  if (rs.Eof()) return std::nullopt;
  // The value is looked up under the same text that was put in the SELECT, so columna must be a
  // plain column name; an expression would not come back under that name.
  return rs.Value(columna);
}

QList<CuentaConDato> LeerCuentasConDato(const QString& columna) {
  QList<CuentaConDato> cuentas;
  ado::Recordset rs;
  // The whole row is selected so that columna is only looked up by name in the result and never
  // enters the SQL text.
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE (TITULO = 0) ORDER BY CODIGO"), rs);
  if (!rs.IsOpen()) return cuentas;
  for (; !rs.Eof(); rs.MoveNext())
    cuentas.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CODIGO"))).trimmed(),
                    Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed(), rs.Value(columna)});
  gDB().CierraRecordset(rs);
  return cuentas;
}

QStringList CodigosDeTodasLasCuentas(ado::Connection& cn) {
  QStringList codigos;
  // The @Admin_ name is what brings the hidden accounts in; the other reads here name plain
  // MA_CUENTAS and see the reader's chart. The codes are left untrimmed so that they still equal
  // the stored ones when a write selects by them.
  cn.ForEachRow(QStringLiteral("SELECT CODIGO FROM @Admin_MA_CUENTAS"), {},
                [&](const QList<Variant>& f) { codigos << Utilidades::NoNuloTexto(f[0]); });
  return codigos;
}

QList<CuentaDeBienes> LeerCuentasDeBienes() {
  ado::Recordset rs;
  // Builds a 1 or 0 column telling whether the reader may see the account named in that
  // depreciation column. The C. prefix must match the alias given to MA_CUENTAS in the FROM below.
  const auto visible = [](const char* columna) {
    return QStringLiteral("CASE WHEN ") + CuentasOcultas::CuentaVisible(QStringLiteral("C.") + QLatin1String(columna)) +
           QStringLiteral(" THEN 1 ELSE 0 END");
  };
  Abrir(rs,
        QStringLiteral("SELECT C.CODIGO, C.BIENES, C.CODIGO_DEPREC_ACUMULADA, C.CODIGO_DEPREC_EJERCICIO, ") +
            visible("CODIGO_DEPREC_ACUMULADA") + QStringLiteral(" AS VE_ACUMULADA, ") + visible("CODIGO_DEPREC_EJERCICIO") +
            QStringLiteral(" AS VE_EJERCICIO FROM MA_CUENTAS C WHERE C.BIENES = 1"),
        {}, Fallo::Caja);
  QList<CuentaDeBienes> cuentas;
  // This and the next lambda read whichever row rs stands on, so they must be called before
  // MoveNext.
  auto texto = [&](const char* columna) { return Utilidades::NoNuloTexto(rs.Value(QLatin1String(columna))).trimmed(); };
  // A depreciation account the reader's chart hides is held apart and never shown.
  auto oculta = [&](const char* columna) { return Utilidades::NoNuloNum(rs.Value(QLatin1String(columna))).ToLong() == 0; };
  for (; !rs.Eof(); rs.MoveNext()) {
    CuentaDeBienes c{texto("CODIGO"), texto("CODIGO_DEPREC_ACUMULADA"), texto("CODIGO_DEPREC_EJERCICIO")};
    // The hidden fields start empty, so the swap both moves the code aside and clears the shown
    // field: a hidden "1299" ends in acumuladaOculta with deprecAcumulada empty. An account with
    // no depreciation code keeps both empty whatever the flag says.
    if (oculta("VE_ACUMULADA")) std::swap(c.deprecAcumulada, c.acumuladaOculta);
    if (oculta("VE_EJERCICIO")) std::swap(c.deprecEjercicio, c.ejercicioOculta);
    cuentas.append(c);
  }
  return cuentas;
}

QHash<QString, QString> DescripcionesDeCuentas() {
  QHash<QString, QString> descripciones;
  gDB().gCnn.ForEachRow(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS"), {},
                        [&](const QList<Variant>& f) {
                          // Inserting replaces, so if two stored codes differ only in outer
                          // blanks, the row read last gives the description.
                          descripciones.insert(Utilidades::NoNuloTexto(f[0]).trimmed(),
                                               Utilidades::NoNuloTexto(f[1]).trimmed());
                        });
  return descripciones;
}

// Uses the same filter as LeerCuentasImputables; change both together, or a lookup will offer
// accounts that the list does not hold.
QString ConsultaCuentasImputables() {
  return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0 ORDER BY CODIGO");
}

// An account whose BIENES is Null appears in neither list, since it equals neither 1 nor 0.
QString ConsultaCuentasDeBienes(bool deBienes) {
  return QStringLiteral("SELECT DESCRIPCION,CODIGO FROM MA_CUENTAS ") +
         (deBienes ? QStringLiteral(" WHERE BIENES = 1 AND DADA_DE_BAJA = 0") : QStringLiteral(" WHERE BIENES = 0 AND DADA_DE_BAJA= 0")) +
         QStringLiteral(" AND TITULO = 0");
}

// Retired accounts stay in the listing, as DADA_DE_BAJA is not tested. The aliases name the
// result's columns, so changing them changes what a reader of the listing finds.
QString PlanillaCuentasLibroIva(bool compras) {
  return compras ? QStringLiteral("SELECT codigo as Código,descripcion as Descripción FROM MA_CUENTAS WHERE (TITULO = "
                                  "0) AND (LIBRO_IVA_COMPRAS = 1) ORDER BY CODIGO")
                 : QStringLiteral("SELECT codigo as Código,descripcion as Descripción  FROM MA_CUENTAS WHERE (TITULO = "
                                  "0) AND (LIBRO_IVA_VENTAS = 1) ORDER BY CODIGO");
}

// The condition is the whole WHERE clause, so it must not be empty; an OR inside it needs no
// parentheses because nothing is added after it.
QString PlanillaCuentasDonde(const QString& condicion) {
  return QStringLiteral("select CODIGO,DESCRIPCION,DV from ma_cuentas where ") + condicion;
}

// Without recortado the typed code is padded to match the stored form, so "FC" is sought as two
// blanks followed by FC. The trimmed comparison also finds codes stored with another alignment.
std::optional<FilaComprobante> LeerComprobante(const QString& tc, Fallo fallo, bool recortado) {
  ado::Recordset rs;
  if (recortado)
    Abrir(rs, QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(vbrt::Trim(tc))},
          fallo);
  else
    Abrir(rs, QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ?"),
          {Variant(Utilidades::AlinearDerecha(vbrt::Trim(tc), 4))}, fallo);
  if (rs.Eof()) return std::nullopt;
  return FilaLeida::Actual(rs);
}

// Codes keep their alignment blanks, unlike those of LeerCuentasImputables, so a caller comparing
// them with typed text must trim or align one side.
QList<ComprobanteNombrado> LeerComprobantes() {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_COMPROBANTES ORDER BY CODIGO"), {}, Fallo::Caja);
  QList<ComprobanteNombrado> tipos;
  if (!rs.IsOpen()) return tipos;
  for (; !rs.Eof(); rs.MoveNext())
    tipos.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CODIGO"))),
                  Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION")))});
  gDB().CierraRecordset(rs);
  return tipos;
}

Variant DatoComprobante(const QString& codigo, const QString& columna, const QString& condicion) {
  return gDB().DatosTabla(QStringLiteral("TA_COMPROBANTES"), codigo, columna, QStringLiteral("CODIGO"),
                          Variant(ado::adBSTR), condicion, true, false);
}

bool ExisteComprobante(const QString& codigo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT CODIGO FROM TA_COMPROBANTES WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(codigo)},
        Fallo::Lanzar);
  return !rs.Eof();
}

QString ConsultaComprobantes() { return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM TA_COMPROBANTES"); }

std::optional<Variant> LeerConfiguracion(const QString& clave) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ?"), {Variant(clave)}, Fallo::Lanzar);
  // No row gives nothing, while a row whose VALOR is Null gives a result holding Null, so a caller
  // can tell a missing key from a key without a value.
  if (rs.Eof()) return std::nullopt;
  return rs.Value(QStringLiteral("VALOR"));
}

Variant MayorCodigoBien(Fallo fallo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT MAX(CODIGO) AS ELCODIGO FROM MA_BIENES"), {}, fallo);
  // MAX without GROUP BY yields one row even over an empty table, so no Eof test is needed and the
  // value is then Null. The same holds in MayorNovedadBien for an asset without changes.
  return rs.Value(QStringLiteral("ELCODIGO"));
}

Variant MayorNovedadBien(const Variant& codigoBien, Fallo fallo) {
  ado::Recordset rs;
  Abrir(rs, QStringLiteral("SELECT MAX(ID) AS ELID FROM MA_BIENES_novedades WHERE CODIGO = ?"), {codigoBien}, fallo);
  return rs.Value(QStringLiteral("ELID"));
}

}  // namespace AlmacenContable
