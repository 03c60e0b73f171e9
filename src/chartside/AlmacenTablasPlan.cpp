/*
 * Runs the statements behind the chart's side screens: VAT book marks, voucher types, data ranges
 * and copy-book titles. Values travel as bound parameters; a table or column name cannot be bound,
 * so those that a caller supplies for a statement built here are first matched by DeLaLista
 * against fixed lists. Reads opened with gDB().AbrirRecordset are checked with IsOpen, while
 * statements run on a connection raise their errors. The writes use the connection the caller
 * passes, and so belong to any transaction open on it. For a user with a narrowed chart,
 * LimitesVisibles supplies the condition added to the listings of ranges and titles.
 */
#include "chartside/AlmacenTablasPlan.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

namespace AlmacenTablasPlan {

namespace {
// Only the stored side is trimmed, so a code kept with blanks around it is found when the caller
// passes it already trimmed.
const QString kPorCodigo = QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?");

// The tables and columns these statements may name: the screens hand over names of
// their own, and only a name of these lists reaches a statement, written as the list
// writes it. Anything else is refused before any statement is sent.
const QStringList kTablas{QStringLiteral("TA_TITCOPIADORES"), QStringLiteral("TA_RANGOS_DATOS_ADIC")};
// The columns of MA_CUENTAS that DesmarcarLibro and MarcarEnLibro may set, one for each VAT book.
const QStringList kLibros{QStringLiteral("Libro_IVA_Compras"), QStringLiteral("Libro_IVA_Ventas")};
const QStringList kMarcas{QStringLiteral("TipoVista"), QStringLiteral("PideVencimiento")};
// The columns AgregarTitulo accepts. A new column of the titles has to be added here before a
// screen can save it, or the insert is refused.
const QStringList kColumnasTitulo{QStringLiteral("CODIGO"),
                                  QStringLiteral("DESCRIPCION"),
                                  QStringLiteral("DESDE"),
                                  QStringLiteral("HASTA"),
                                  QStringLiteral("TC"),
                                  QStringLiteral("fechahora_grabacion"),
                                  QStringLiteral("fechahora_modificacion")};

// Matches without regard to case or surrounding blanks and returns the list's own entry, not the
// argument: " ta_titcopiadores " gives "TA_TITCOPIADORES". The reference stays valid because the
// lists live as long as the program.
const QString& DeLaLista(const QStringList& lista, const QString& nombre) {
  for (const QString& permitido : lista)
    if (permitido.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return permitido;
  throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("\"%1\" no es un nombre de las tablas del plan").arg(nombre));
}
// Each kind of name has its own list, so a table name is refused where a mark's column is
// expected.
const QString& Tabla(const QString& nombre) { return DeLaLista(kTablas, nombre); }
const QString& Libro(const QString& columna) { return DeLaLista(kLibros, columna); }
const QString& Marca(const QString& columna) { return DeLaLista(kMarcas, columna); }

// The text of two columns over every row of an opened read (a null as empty text), the
// recordset closed after; none when it did not open.
QList<QPair<QString, QString>> DosColumnas(ado::Recordset& rs, const QString& primera, const QString& segunda) {
  QList<QPair<QString, QString>> filas;
  // A read that did not open and one without rows both give an empty list. A caller that must tell
  // them apart checks IsOpen first, as TiposComprobante does.
  if (!rs.IsOpen()) return filas;
  for (; !rs.Eof(); rs.MoveNext())
    filas.append({Utilidades::NoNuloTexto(rs.Value(primera)), Utilidades::NoNuloTexto(rs.Value(segunda))});
  gDB().CierraRecordset(rs);
  return filas;
}

QList<CodigoDescripcion> CodigosDescripciones(ado::Recordset& rs) {
  QList<CodigoDescripcion> filas;
  for (const auto& [codigo, descripcion] : DosColumnas(rs, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")))
    filas.append({codigo, descripcion});
  return filas;
}

// For a user the confidentiality narrows, the condition that keeps the rows whose two
// bounds his chart shows ("" for any other user: he sees every row).
QString LimitesVisibles(const QString& desde, const QString& hasta) {
  // The parentheses let the condition be joined to others with AND or OR. The empty text is not a
  // condition, so it has to be tested before a WHERE is put in front, as DondeLimitesVisibles
  // does.
  if (!CuentasOcultas::PlanAcotado()) return QString();
  return QStringLiteral("(") + CuentasOcultas::CuentaVisible(desde) + QStringLiteral(" AND ") +
         CuentasOcultas::CuentaVisible(hasta) + QStringLiteral(")");
}
// Starts with a blank so that it can follow a table name directly. It brings its own WHERE, so the
// statement it is added to must not have one.
QString DondeLimitesVisibles(const QString& desde, const QString& hasta) {
  const QString condicion = LimitesVisibles(desde, hasta);
  return condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
}
QString DondeRangosVisibles() {
  // The brackets are required: without them the hyphen would be read as a subtraction.
  return DondeLimitesVisibles(QStringLiteral("[CUENTA-DESDE]"), QStringLiteral("[CUENTA-HASTA]"));
}
QString DondeTitulosVisibles() { return DondeLimitesVisibles(QStringLiteral("DESDE"), QStringLiteral("HASTA")); }

// Reads the current row without moving or closing the recordset, so the caller makes sure there is
// a row and closes afterwards.
Titulo LeerTitulo(ado::Recordset& rs) {
  auto texto = [&](const char* columna) { return Utilidades::NoNuloTexto(rs.Value(QLatin1String(columna))); };
  return {texto("CODIGO"), texto("DESCRIPCION"), texto("DESDE"), texto("HASTA"), texto("TC")};
}
}  // namespace

bool LimitesOcultos(ado::Connection& cn, const QString& desde, const QString& hasta) {
  // One hidden bound is enough; when the first is hidden the second is not looked up.
  return CuentasOcultas::CuentaOculta(cn, desde) || CuentasOcultas::CuentaOculta(cn, hasta);
}

// --- VAT books ---------------------------------------------------------------------------

void DesmarcarLibro(ado::Connection& cn, const QString& columna) {
  // The screen shows, and marks again, only the accounts the user's chart shows: one
  // it hides keeps its mark. The route reads the inner chart through his synonym.
  cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET ") + Libro(columna) +
             QStringLiteral(" = 0 WHERE ") + CuentasOcultas::CuentaVisible(QStringLiteral("CODIGO")));
}

// Only sets marks, so to replace a book's accounts DesmarcarLibro runs first and this follows for
// each account. A code that is unknown or belongs to a heading (TITULO not 0) changes no row and
// raises no error.
void MarcarEnLibro(ado::Connection& cn, const QString& columna, const QString& codigo) {
  cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET ") + Libro(columna) +
                 QStringLiteral(" = 1 WHERE TITULO = 0 AND LTRIM(RTRIM(CODIGO)) = ?"),
             {Variant(codigo)});
}

// --- Voucher types of a subledger ------------------------------------------------------------

QString DescripcionSubdiario(const QString& subdiario) {
  return gDB()
      .DatosTabla(QStringLiteral("MA_SUBDIARIOS"), subdiario.trimmed(), QStringLiteral("descripcion"),
                  QStringLiteral("codigo"))
      .ToString()
      .trimmed();
}

// The types come in the engine's order, as the query sets none. An empty list may mean a subledger
// without types or a read that failed.
QStringList ComprobantesDeSubdiario(const QString& subdiario) {
  QStringList tipos;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
                       {Variant(subdiario.trimmed())}, rs);
  if (!rs.IsOpen()) return tipos;
  for (; !rs.Eof(); rs.MoveNext()) tipos << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TC"))).trimmed();
  gDB().CierraRecordset(rs);
  return tipos;
}

// Removes all the subledger's types at once; with AgregarComprobanteASubdiario called afterwards
// for each type, the stored set is replaced.
void BorrarComprobantesDeSubdiario(ado::Connection& cn, const QString& subdiario) {
  cn.Execute(QStringLiteral("DELETE FROM MA_SUBDIARIOSCOMPROBANTES WHERE LTRIM(RTRIM(SUBDIARIO)) = ?"),
             {Variant(subdiario.trimmed())});
}

// Stores both values as given, so a subledger such as "   1" keeps its blanks. The read and the
// delete above trim both sides and still find it as "1".
void AgregarComprobanteASubdiario(ado::Connection& cn, const QString& subdiario, const QString& tc) {
  cn.Execute(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES (?, ?)"),
             {Variant(subdiario), Variant(tc)});
}

// --- Ranges of additional account data -------------------------------------------------------

void RecordsetEditableDeRangos::Abrir(ado::Recordset& rs, const QString& tabla) {
  const QString donde = DondeRangosVisibles();
  // A user who sees everything gets the table opened by its bare name, a narrowed one a SELECT
  // with the condition. The cursor and lock are the same in both cases: optimistic locking holds
  // no lock on the row while it is being edited, only when it is saved.
  gDB().AbrirRecordset(donde.isEmpty() ? Tabla(tabla) : QStringLiteral("SELECT * FROM ") + Tabla(tabla) + donde, rs, &gDB().gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
}

bool RecordsetEditableDeRangos::PosicionarEn(ado::Recordset& rs, const QString& tabla, const QString& nombre,
                                             bool* fallo) {
  // A range is identified by its DESCRIPCION, unlike a title, which BuscarTitulo finds by CODIGO.
  return gDB().ExisteEnTabla(Tabla(tabla), nombre, QStringLiteral("DESCRIPCION"), &rs, Variant(ado::adBSTR), QString(),
                             false, fallo);
}

QStringList Vistas() {
  QStringList vistas;
  // Run directly on the connection, so an error is raised instead of shown in a box. DISTINCT
  // gives one entry for a view name stored in several rows.
  ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT DISTINCT(NOMBRE) FROM TA_VISTAS ORDER BY NOMBRE"));
  for (; !rs.Eof(); rs.MoveNext()) vistas << Utilidades::NoNuloTexto(rs.Value(QStringLiteral("NOMBRE"))).trimmed();
  return vistas;
}

QString DatoDe(const QString& tabla, const QString& valor, const QString& columna) {
  // The key column is fixed as CODIGO. A null in the column asked for also comes back as empty
  // text, so an empty result does not prove that the row is missing.
  return Utilidades::NoNuloTexto(gDB().DatosTabla(tabla, valor, columna, QStringLiteral("CODIGO"),
                                                  Variant(ado::adBSTR), QString(), true, false));
}

// Gives only the text of the query; the caller runs it. For a user who sees every range it is
// "SELECT DESCRIPCION FROM TA_RANGOS_DATOS_ADIC".
QString ConsultaRangos(const QString& tabla) {
  return QStringLiteral("SELECT DESCRIPCION FROM ") + Tabla(tabla) + DondeRangosVisibles();
}

// Uses the same condition as ConsultaRangos, so the listing and the lookup offer the same ranges.
QString PlanillaRangos(const QString& tabla) {
  return QStringLiteral("SELECT DESCRIPCION,[CUENTA-DESDE],[CUENTA-hasta] FROM ") + Tabla(tabla) +
         DondeRangosVisibles();
}

QStringList Cuentas(ado::Connection& cn, const std::function<bool(const QString&)>& incluida) {
  // Read through the user's synonym: the marks go only to the accounts his chart
  // shows, and one it hides keeps the marks it holds.
  QStringList codigos;
  // The codes are kept exactly as stored, without trimming, because MarcarCuentas compares them
  // with CODIGO as it stands.
  cn.ForEachRow(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS"), {},
                [&](const QList<Variant>& f) { codigos << Utilidades::NoNuloTexto(f[0]); });
  // The test runs once all the rows have been collected, so one that sends queries of its own does
  // not do so in the middle of this read.
  codigos.removeIf([&](const QString& codigo) { return !incluida(codigo); });
  return codigos;
}

void MarcarCuentas(ado::Connection& cn, const QString& columna, const Variant& valor, const QStringList& codigos) {
  // One command serves all the codes and only its parameters change, value first and code second,
  // in the order of the question marks. A column outside the list throws here, before any account
  // is changed; an empty list updates nothing.
  ado::Command actualizar(cn, QStringLiteral("UPDATE MA_CUENTAS SET ") + Marca(columna) +
                                  QStringLiteral(" = ? WHERE CODIGO = ?"));
  for (const QString& codigo : codigos) actualizar.Execute({valor, Variant(codigo)});
}

std::optional<QString> TipoDeVista(ado::Connection& cn, const QString& vista) {
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT TipoVista FROM TA_VISTAS WHERE LTRIM(RTRIM(NOMBRE)) = ?"), {Variant(vista)});
  // Nothing means that no view has that name; a view stored with a null type gives an empty text
  // instead. The name is compared with the trimmed column, so it has to arrive trimmed.
  if (rs.Eof()) return std::nullopt;
  return Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TipoVista"))).trimmed();
}

// --- Copy-book titles ------------------------------------------------------------------------

std::optional<Titulo> PrimerTitulo(const QString& tabla) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + Tabla(tabla) + DondeTitulosVisibles(), rs);
  // IsOpen is tested first, because Eof has a meaning only on an open recordset.
  if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
  // The row is copied out before the recordset is closed, since its values cannot be read
  // afterwards.
  const Titulo titulo = LeerTitulo(rs);
  gDB().CierraRecordset(rs);
  return titulo;
}

QList<QPair<QString, QString>> LimitesDeTitulos() {
  ado::Recordset rs;
  // Forward-only and read-only is enough, as DosColumnas goes over the rows once and closes the
  // recordset. No visibility condition is added: the bounds of titles hidden from the user are
  // included.
  gDB().AbrirRecordset(QStringLiteral("TA_TITCOPIADORES"), rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                       -1, true);
  return DosColumnas(rs, QStringLiteral("DESDE"), QStringLiteral("HASTA"));
}

std::optional<Titulo> BuscarTitulo(const QString& tabla, const QString& codigo, bool* fallo) {
  ado::Recordset rs;
  // A code not stored and a failed lookup both return nothing here; only fallo separates them, so
  // a caller about to add a title needs it.
  if (!gDB().ExisteEnTabla(Tabla(tabla), codigo, QStringLiteral("CODIGO"), &rs, Variant(ado::adBSTR), QString(), true,
                           fallo))
    return std::nullopt;
  const Titulo titulo = LeerTitulo(rs);
  gDB().CierraRecordset(rs);
  return titulo;
}

long MayorCodigoTitulo(const QString& tabla) {
  return gDB().BuscaMaximo(Tabla(tabla), QStringLiteral("CODIGO"), Variant(3)).ToLong();
}

std::optional<QList<CodigoDescripcion>> TiposComprobante() {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM VT_TA_CPTE"), rs);
  // Checked before the rows are read so that a failure gives nothing, while an empty table gives
  // an empty list.
  if (!rs.IsOpen()) return std::nullopt;
  return CodigosDescripciones(rs);
}

QString PlanillaTitulos(const QString& tabla) {
  return QStringLiteral("SELECT CODIGO,DESCRIPCION,DESDE,HASTA FROM ") + Tabla(tabla) + DondeTitulosVisibles();
}

// Comes without WHERE, for a lookup that places it among its own conditions; PlanillaTitulos needs
// the form with WHERE.
QString CondicionTitulosVisibles() { return LimitesVisibles(QStringLiteral("DESDE"), QStringLiteral("HASTA")); }

long BorrarTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo) {
  // Filled in by Execute; a result of 0 tells the caller that no title had that code.
  long filas = 0;
  cn.Execute(QStringLiteral("DELETE FROM ") + Tabla(tabla) + kPorCodigo, {Variant(codigo)}, &filas);
  return filas;
}

std::optional<Variant> CreacionTitulo(ado::Connection& cn, const QString& tabla, const QString& codigo) {
  ado::Recordset rs =
      cn.Execute(QStringLiteral("SELECT fechahora_grabacion FROM ") + Tabla(tabla) + kPorCodigo, {Variant(codigo)});
  // Two results must be kept apart: nothing when the title is not stored, and a null value when it
  // is stored without a creation time.
  if (rs.Eof()) return std::nullopt;
  return rs.Value(QStringLiteral("fechahora_grabacion"));
}

void AgregarTitulo(ado::Connection& cn, const QString& tabla, const QStringList& columnas,
                   const QList<Variant>& valores) {
  QStringList nombres;
  // Every name is checked before the insert is sent, so one unknown column stops the whole row
  // from being written.
  for (const QString& c : columnas) nombres << DeLaLista(kColumnasTitulo, c);
  // There is one question mark per column, so valores must have the same length and order as
  // columnas. CODIGO and DESCRIPCION give "(CODIGO, DESCRIPCION) VALUES (?, ?)".
  cn.Execute(QStringLiteral("INSERT INTO ") + Tabla(tabla) + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") +
                 QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"),
             valores);
}

}  // namespace AlmacenTablasPlan
