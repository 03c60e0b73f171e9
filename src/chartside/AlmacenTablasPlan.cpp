#include "chartside/AlmacenTablasPlan.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"

namespace AlmacenTablasPlan {

namespace {
const QString kPorCodigo = QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?");
}  // namespace

// --- VAT books ---------------------------------------------------------------------------

void AbrirCuentasImputables(ado::Recordset& rs) {
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE (TITULO = 0) ORDER BY CODIGO"), rs);
}

void DesmarcarLibro(ado::Connection& cn, const QString& columna) {
  cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET %1 = 0").arg(columna));
}

std::optional<Variant> MarcaDeCuenta(ado::Connection& cn, const QString& columna, const QString& codigo) {
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT %1 FROM MA_CUENTAS WHERE LTRIM(RTRIM(CODIGO)) = ?").arg(columna),
                 {Variant(codigo)});
  if (rs.Eof()) return std::nullopt;
  return rs.Value(columna);
}

void MarcarEnLibro(ado::Connection& cn, const QString& columna, const QString& codigo) {
  cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET %1 = 1 WHERE TITULO = 0 AND LTRIM(RTRIM(CODIGO)) = ?").arg(columna),
             {Variant(codigo)});
}

QString PlanillaLibro(bool compras) {
  return compras ? QStringLiteral("SELECT codigo as Código,descripcion as Descripción FROM MA_CUENTAS WHERE (TITULO = "
                                  "0) AND (LIBRO_IVA_COMPRAS = 1) ORDER BY CODIGO")
                 : QStringLiteral("SELECT codigo as Código,descripcion as Descripción  FROM MA_CUENTAS WHERE (TITULO = "
                                  "0) AND (LIBRO_IVA_VENTAS = 1) ORDER BY CODIGO");
}

// --- Voucher types of a subledger ------------------------------------------------------------

QString DescripcionSubdiario(const QString& subdiario) {
  return gDB()
      .DatosTabla(QStringLiteral("MA_SUBDIARIOS"), subdiario.trimmed(), QStringLiteral("descripcion"),
                  QStringLiteral("codigo"))
      .ToString()
      .trimmed();
}

void AbrirComprobantes(ado::Recordset& rs) {
  gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_COMPROBANTES ORDER BY CODIGO"), rs);
}

void AbrirComprobantesDeSubdiario(ado::Recordset& rs, const QString& subdiario) {
  gDB().AbrirRecordset(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
                       {Variant(subdiario.trimmed())}, rs);
}

void BorrarComprobantesDeSubdiario(ado::Connection& cn, const QString& subdiario) {
  cn.Execute(QStringLiteral("DELETE FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
             {Variant(subdiario.trimmed())});
}

void AgregarComprobanteASubdiario(ado::Connection& cn, const QString& subdiario, const QString& tc) {
  cn.Execute(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES (?, ?)"),
             {Variant(subdiario), Variant(tc)});
}

// --- Ranges of additional account data -------------------------------------------------------

void AbrirTablaEditable(ado::Recordset& rs, const QString& tabla) {
  gDB().AbrirRecordset(tabla, rs, &gDB().gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
}

bool BuscarRango(const QString& tabla, const QString& nombre, ado::Recordset& rs) {
  return gDB().ExisteEnTabla(tabla, nombre, QStringLiteral("DESCRIPCION"), &rs, Variant(ado::adBSTR), QString(),
                             false);
}

QStringList Vistas() {
  QStringList vistas;
  ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT DISTINCT(NOMBRE) FROM TA_VISTAS ORDER BY NOMBRE"));
  for (; !rs.Eof(); rs.MoveNext()) vistas << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("NOMBRE"))).trimmed();
  return vistas;
}

QString DatoDe(const QString& tabla, const QString& valor, const QString& columna) {
  return Utilidades::NoNuloTexto(gDB().DatosTabla(tabla, valor, columna, QStringLiteral("CODIGO"),
                                                  Variant(ado::adBSTR), QString(), true, false));
}

QString ConsultaRangos(const QString& tabla) { return QStringLiteral("SELECT DESCRIPCION FROM ") + tabla; }

QString ConsultaCuentasImputables() {
  return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0 ORDER BY CODIGO");
}

QString PlanillaRangos(const QString& tabla) {
  return QStringLiteral("SELECT DESCRIPCION,[CUENTA-DESDE],[CUENTA-hasta] FROM ") + tabla;
}

QStringList Cuentas(ado::Connection& cn, const std::function<bool(const QString&)>& incluida) {
  QStringList codigos;
  // Every account of the chart, hidden ones included: the codes only choose the rows
  // the marks go to, as one UPDATE over the table would, and are never shown.
  cn.ForEachRow(QStringLiteral("SELECT CODIGO FROM @Admin_MA_CUENTAS"), {}, [&](const QList<Variant>& f) {
    const QString codigo = Utilidades::NoNuloTexto(f[0]);
    if (incluida(codigo)) codigos << codigo;
  });
  return codigos;
}

void MarcarCuentas(ado::Connection& cn, const QString& columna, const Variant& valor, const QStringList& codigos) {
  ado::Command actualizar(cn, QStringLiteral("UPDATE MA_CUENTAS SET %1 = ? WHERE CODIGO = ?").arg(columna));
  for (const QString& codigo : codigos) actualizar.Execute({valor, Variant(codigo)});
}

std::optional<QString> TipoDeVista(ado::Connection& cn, const QString& vista) {
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT TipoVista FROM TA_VISTAS WHERE LTRIM(RTRIM(NOMBRE)) = ?"), {Variant(vista)});
  if (rs.Eof()) return std::nullopt;
  return Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TipoVista"))).trimmed();
}

// --- Copy-book titles ------------------------------------------------------------------------

void AbrirTitulos(ado::Recordset& rs, const QString& tabla) {
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla, rs);
}

void AbrirTitulosLectura(ado::Recordset& rs) {
  gDB().AbrirRecordset(QStringLiteral("TA_TITCOPIADORES"), rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                       -1, true);
}

bool BuscarTitulo(const QString& tabla, const QString& codigo, ado::Recordset& rs) {
  return gDB().ExisteEnTabla(tabla, codigo, QStringLiteral("CODIGO"), &rs, Variant(ado::adBSTR), QString(), true);
}

long MayorCodigoTitulo(const QString& tabla) {
  return gDB().BuscaMaximo(tabla, QStringLiteral("CODIGO"), Variant(3)).ToLong();
}

void AbrirTiposComprobante(ado::Recordset& rs) {
  gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM VT_TA_CPTE"), rs);
}

QString PlanillaTitulos(const QString& tabla) { return QStringLiteral("SELECT CODIGO,DESCRIPCION,DESDE,HASTA FROM ") + tabla; }

long BorrarTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo) {
  long filas = 0;
  cn.Execute(QStringLiteral("DELETE FROM ") + tabla + kPorCodigo, {Variant(codigo)}, &filas);
  return filas;
}

std::optional<Variant> CreacionTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo) {
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT fechahora_grabacion FROM ") + tabla + kPorCodigo, {Variant(codigo)});
  if (rs.Eof()) return std::nullopt;
  return rs.Value(QStringLiteral("fechahora_grabacion"));
}

void AgregarTitulo(ado::Connection& cn, const QString& tabla, const QStringList& columnas,
                   const QList<Variant>& valores) {
  cn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabla, columnas.join(QStringLiteral(", ")),
                      QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             valores);
}

}  // namespace AlmacenTablasPlan
