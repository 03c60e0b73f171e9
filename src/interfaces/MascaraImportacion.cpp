/*
 * Stores, reads and removes an import mask spread over three tables that are tied together by its
 * trimmed name. A save or a removal runs inside one Transaccion, its statements passing through
 * Paso, and Confirmar decides whether the change stands. Saving does not update rows: it deletes
 * what the name had and adds the new header, structure and equivalences. Loading looks for the
 * header first and only then empties and fills the buffers. Save, removal and load all consult
 * CuentaOculta, so that a title account hidden from the user is kept without being shown.
 */
#include "interfaces/MascaraImportacion.h"

#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QList>
#include <functional>
#include <memory>

namespace MascaraImportacion {

namespace {

const QString kSeparador = QStringLiteral("SEPARADOR");
const QString kCuenta = QStringLiteral("CUENTA");

// An empty box becomes a single blank, so the column gets " " and not an empty string. That is why
// CuentaOculta trims CUENTA before deciding that a mask has an account.
QString DeCaja(const QString& texto) {
  const QString t = vbrt::Trim(texto);
  return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString Texto(ado::Recordset& rs, const QString& columna) {
  return Utilidades::NoNuloTexto(rs.Value(columna));
}

// The save's errors: a value its column cannot take is told as a conversion; any
// other goes to the error box, whose Ignore ends the save like Abort.
Procedimiento ProcedimientoGrabar() {
  Procedimiento p(QStringLiteral("ActualizarDatos"), &Transaccion::InformarErrorGrabacion);
  p.SetIgnorarTermina(true);
  return p;
}

// A mask's rows go with its header: the detail tables have no relation of their own,
// so the removal clears them by name in the same transaction.
void QuitarGuardada(ado::Connection& cn, Transaccion& t, Procedimiento& p, const QString& nombre) {
  // Only the column is trimmed here, so the caller must pass the name already trimmed. The first
  // delete that fails ends the loop.
  for (const char* sql : {"DELETE FROM TA_IMPORTACUENTAS WHERE LTRIM(RTRIM(nombre)) = ?",
                          "DELETE FROM TA_IMPORTACUENTASDETALLE WHERE LTRIM(RTRIM(Nombre)) = ?",
                          "DELETE FROM EQ_CONDIVA_IMPORTACION WHERE LTRIM(RTRIM(Nombre)) = ?"})
    if (!t.Paso(p, [&] { cn.Execute(QString::fromLatin1(sql), {Variant(nombre)}); })) return;
}

using Llenar = std::function<void(ado::Recordset&)>;

// A table's rows go in through one recordset opened for adding only, not one per row;
// the first that fails ends them.
void Agregar(ado::Connection& cn, Transaccion& t, Procedimiento& p, const QString& tabla,
             const QList<Llenar>& filas) {
  if (filas.isEmpty()) return;
  ado::Recordset rs;
  if (!t.Paso(p, [&] {
        // The condition is never true: the recordset opens with the table's columns and no rows,
        // which is enough for adding.
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla), &cn, ado::adOpenDynamic,
                ado::adLockOptimistic);
      }))
    return;
  for (const Llenar& llenar : filas)
    if (!t.Paso(p, [&] { Transaccion::AgregarFila(rs, [&] { llenar(rs); }); })) break;
  // A row that failed halfway may still be pending, and ADO refuses to close a recordset in that
  // state, so the row is dropped first.
  if (rs.IsOpen() && rs.EditMode() == ado::adEditAdd) rs.CancelUpdate();
  if (rs.IsOpen()) rs.Close();
}

}  // namespace

// The widths follow the order of CampoEstructura: 100 for NOMBRE, 4 for LONGITUD.
BufferCajas NuevaEstructura() { return BufferCajas({100, 4}); }
// Here 100 is for Codigo_Leido and 4 for Equivalencia, the same 4 that Grabar aligns the system
// code to.
BufferCajas NuevaEquivalencia() { return BufferCajas({100, 4}); }

const QStringList& CamposCabecera() {
  // Grabar and Cargar both walk this list and both leave SEPARADOR out of the loop, because its
  // value depends on the chosen option as well as on the box. The test is case-sensitive, so the
  // spelling here must stay as it is.
  static const QStringList campos{QStringLiteral("nombre"),        QStringLiteral("CUENTA"),
                                  QStringLiteral("SEPARADOR"),     QStringLiteral("CAMPO_CODIGO"),
                                  QStringLiteral("CAMPO_DESCRIPCION"), QStringLiteral("CAMPO_CUIT"),
                                  QStringLiteral("CAMPO_CONDIVA")};
  return campos;
}

bool Grabar(ado::Connection& cn, const Cabecera& c, const BufferCajas& estructura,
            const BufferCajas& equivalencias, const QString& titulo) {
  Procedimiento p = ProcedimientoGrabar();
  const QString nombre = vbrt::Trim(c.Caja(QStringLiteral("nombre")));
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
  if (!t) return false;
  // A title account the user cannot see was never shown: the empty box keeps it.
  std::optional<QString> oculta;
  // This has to run before QuitarGuardada: the hidden account exists only in the stored row, and
  // once that is deleted there is nothing left to read it from.
  if (vbrt::Trim(c.Caja(kCuenta)).isEmpty()) t->Paso(p, [&] { oculta = CuentaOculta(cn, nombre); });
  // Replacing and writing anew end the same way: whatever was stored under the name
  // gives way to exactly what the screen holds.
  QuitarGuardada(cn, *t, p, nombre);
  const Llenar cabecera = [&](ado::Recordset& rs) {
    for (const QString& campo : CamposCabecera())
      if (campo != QLatin1String("SEPARADOR")) rs(campo) = Variant(DeCaja(c.Caja(campo)));
    // Placed after the loop so that it replaces the blank which the empty CUENTA box has just
    // written.
    if (oculta) rs(kCuenta) = Variant(*oculta);
    rs(QStringLiteral("Calificador")) = Variant(DeCaja(c.Calificador));
    rs(QStringLiteral("Tipo_Archivo")) = Variant(vbrt::Trim(c.Tipo_Archivo));
    // Code 59 is stored as the character ";" and 9 as a tab; with 0 the text of the separator box
    // is stored, trimmed.
    rs(kSeparador) = Variant(c.separadorCodigo > 0 ? QString(QChar(c.separadorCodigo))
                                                   : vbrt::Trim(c.Caja(kSeparador)));
  };
  Agregar(cn, *t, p, QStringLiteral("TA_IMPORTACUENTAS"), {cabecera});
  QList<Llenar> filasEstructura;
  for (int fila = 1; fila <= estructura.Fin(); ++fila) {
    // A row without a key is not saved, even if its other field holds something.
    if (estructura.Vacio(fila, NOMBRE)) continue;
    // The row number is captured by value because the function runs later, inside Agregar, when
    // the loop has ended. The rest is captured by reference and outlives that call.
    filasEstructura << [&, fila](ado::Recordset& rs) {
      rs(QStringLiteral("Nombre")) = Variant(nombre);
      rs(QStringLiteral("Nombre_CAMPO")) = Variant(vbrt::Trim(estructura.Campo(fila, NOMBRE)));
      rs(QStringLiteral("Longitud")) = Variant(vbrt::Trim(estructura.Campo(fila, LONGITUD)));
      // The grid's row number is kept, gaps included: rows 1 and 3 around a blank row 2 are stored
      // as 1 and 3. Cargar uses the number only for sorting, so they come back next to each other.
      rs(QStringLiteral("Secuencia")) = Variant(fila);
    };
  }
  Agregar(cn, *t, p, QStringLiteral("TA_IMPORTACUENTASDETALLE"), filasEstructura);
  QList<Llenar> filasEquivalencia;
  // Unlike the structure, these rows are stored without a sequence number, so their order in the
  // grid is not recorded.
  for (int fila = 1; fila <= equivalencias.Fin(); ++fila) {
    if (equivalencias.Vacio(fila, Codigo_Leido)) continue;
    filasEquivalencia << [&, fila](ado::Recordset& rs) {
      rs(QStringLiteral("Nombre")) = Variant(nombre);
      rs(QStringLiteral("Codigo_Origen")) = Variant(vbrt::Trim(equivalencias.Campo(fila, Codigo_Leido)));
      rs(QStringLiteral("CODIGO_SISTEMA")) =
          Variant(Utilidades::AlinearDerecha(vbrt::Trim(equivalencias.Campo(fila, Equivalencia)), 4));
    };
  }
  Agregar(cn, *t, p, QStringLiteral("EQ_CONDIVA_IMPORTACION"), filasEquivalencia);
  if (t->Confirmar()) return true;
  Transaccion::AvisarNadaGrabado(titulo);
  return false;
}

bool Borrar(ado::Connection& cn, const QString& nombre, const QString& titulo) {
  Procedimiento p = ProcedimientoGrabar();
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
  if (!t) return false;
  std::optional<QString> oculta;
  t->Paso(p, [&] { oculta = CuentaOculta(cn, vbrt::Trim(nombre)); });
  if (oculta) {
    // No delete has run yet. The transaction is marked as failed and finished before the message
    // appears, so it does not stay open while the user reads it.
    t->Fallar();
    t->Confirmar();
    MsgBox(QStringLiteral("La máscara contiene una cuenta que su usuario no puede ver y no puede eliminarse."),
           vb::Exclamation, QStringLiteral("Atención!"));
    return false;
  }
  QuitarGuardada(cn, *t, p, vbrt::Trim(nombre));
  if (t->Confirmar()) return true;
  Transaccion::AvisarNadaGrabado(titulo);
  return false;
}

// The CASE has no ELSE, so a hidden account comes out as NULL while the mask itself stays in the
// list. The condition is built on M.CUENTA because the query gives the table the alias M.
QString PlanillaMascaras() {
  // A title account the reader's chart hides is listed as none.
  return QStringLiteral("SELECT M.nombre, CASE WHEN ") + CuentasOcultas::CuentaVisible(QStringLiteral("M.CUENTA")) +
         QStringLiteral(" THEN M.CUENTA END AS CUENTA, M.Tipo_Archivo, M.Separador, M.Calificador, M.CAMPO_CODIGO, "
                        "M.CAMPO_DESCRIPCION, M.CAMPO_CUIT, M.CAMPO_CONDIVA FROM TA_IMPORTACUENTAS M ORDER BY M.nombre");
}

// Grouping lists a name once even if several header rows carry it.
QString ConsultaNombres() { return QStringLiteral("SELECT NOMBRE FROM TA_IMPORTACUENTAS GROUP BY NOMBRE"); }

QString ConsultaCondicionesIva() { return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM TA_CONDIVA"); }

bool Existe(ado::Connection& cn, const QString& nombre, bool* fallo) {
  Procedimiento p(QStringLiteral("ExisteEnTabla"));
  bool leido = false;
  const bool existe = p.Valor<bool>([&] {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT nombre FROM TA_IMPORTACUENTAS WHERE LTRIM(RTRIM(nombre)) = ?"), &cn,
            {Variant(vbrt::Trim(nombre))});
    const bool hay = !rs.Eof();
    // Reached only when the query has been answered. An error earlier leaves it false, and that is
    // how fallo tells a failed read from a name that is not stored.
    leido = true;
    return hay;
  });
  if (fallo) *fallo = !leido;
  return existe;
}

// It has no error trap of its own, so callers run it inside a Paso. The account is returned as
// stored, untrimmed, and Grabar writes it back unchanged.
std::optional<QString> CuentaOculta(ado::Connection& cn, const QString& nombre) {
  ado::Recordset rs;
  // Blank accounts are excluded first, so that a mask with no account is not reported as having a
  // hidden one. A NULL account fails the same comparison and is left out too.
  rs.Open(QStringLiteral("SELECT CUENTA FROM TA_IMPORTACUENTAS WHERE LTRIM(RTRIM(nombre)) = ? AND "
                         "LTRIM(RTRIM(CUENTA)) <> '' AND NOT ") +
              CuentasOcultas::CuentaVisible(QStringLiteral("TA_IMPORTACUENTAS.CUENTA")),
          &cn, {Variant(vbrt::Trim(nombre))});
  if (rs.Eof()) return std::nullopt;
  return Texto(rs, kCuenta);
}

bool Cargar(ado::Connection& cn, const QString& nombre, Cabecera& c, BufferCajas& estructura,
            BufferCajas& equivalencias) {
  Procedimiento p(QStringLiteral("Cargar_MascaraImportacion"));
  // One trimmed name serves as the key for the reads of all three tables.
  const QList<Variant> clave{Variant(vbrt::Trim(nombre))};
  ado::Recordset rs;
  bool hay = false;
  p.Paso([&] {
    rs.Open(QStringLiteral("SELECT * FROM TA_IMPORTACUENTAS WHERE LTRIM(RTRIM(nombre)) = ?"), &cn, clave);
    hay = !rs.Eof();
  });
  // Leaving before anything is emptied keeps the caller's header and buffers as they were when the
  // name is not found.
  if (!hay) return false;
  estructura.Vaciar();
  equivalencias.Vaciar();
  p.Paso([&] {
    // Anything other than F, in either case, is loaded as delimited, a blank included.
    c.Tipo_Archivo = vbrt::TextoIgual(vbrt::Trim(Texto(rs, QStringLiteral("Tipo_Archivo"))), QStringLiteral("F"))
                         ? QStringLiteral("F")
                         : QStringLiteral("D");
    for (const QString& campo : CamposCabecera())
      if (campo != QLatin1String("SEPARADOR")) c.SetCaja(campo, Texto(rs, campo));
    c.Calificador = Texto(rs, QStringLiteral("Calificador"));
    const QString separador = Texto(rs, kSeparador);
    const QString s = vbrt::Trim(separador);
    // The tab can match only because Trim, like Visual Basic's, removes spaces and not tabs. A
    // stored ";" gives code 59 and an empty box; a "|" gives code 0 and goes into the box.
    if (s == QLatin1String(",") || s == QLatin1String("\t") || s == QLatin1String(";")) {
      c.separadorCodigo = s.at(0).unicode();
      c.SetCaja(kSeparador, QString());
    } else {
      c.separadorCodigo = 0;
      c.SetCaja(kSeparador, separador);
    }
  });
  // The box never shows a title account the user's chart hides.
  p.Paso([&] {
    // It must follow the header step, which has just put the account in the box. Grabar later
    // finds the box empty and takes the account from the table again.
    if (CuentaOculta(cn, nombre)) c.SetCaja(kCuenta, QString());
  });
  p.Paso([&] {
    ado::Recordset d;
    d.Open(QStringLiteral("SELECT * FROM TA_IMPORTACUENTASDETALLE WHERE LTRIM(RTRIM(NOMBRE)) = ? ORDER BY Secuencia"),
           &cn, clave);
    // Rows are appended in Secuencia order to a buffer emptied above, so gaps in the stored
    // numbers close up.
    for (; !d.Eof(); d.MoveNext())
      estructura.Agregar({Texto(d, QStringLiteral("Nombre_CAMPO")), Texto(d, QStringLiteral("Longitud"))});
  });
  p.Paso([&] {
    ado::Recordset e;
    e.Open(QStringLiteral("SELECT * FROM EQ_CONDIVA_IMPORTACION WHERE LTRIM(RTRIM(NOMBRE)) = ?"), &cn, clave);
    // The system code reaches the buffer as stored, still aligned; Grabar trims it before aligning
    // it again, so repeated saves do not widen it.
    for (; !e.Eof(); e.MoveNext())
      equivalencias.Agregar({Texto(e, QStringLiteral("Codigo_Origen")), Texto(e, QStringLiteral("CODIGO_SISTEMA"))});
  });
  return true;
}

}  // namespace MascaraImportacion
