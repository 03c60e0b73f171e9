/*
 * Runs SQL on the session that the normal start-up opens and turns the outcome into a result code.
 * Both public commands go through EnSesion: ConsolaSql splits its script and demands an
 * administrator, while PlanDeCuentas sends one fixed query for any user who gets a session. The
 * message service is swapped before IniciarSesion, so that the start-up's own boxes already come
 * out as text. The administrator check follows it, because gEsAdmin describes the user of the
 * opened session.
 */
#include "app/ConsolaSql.h"

#include "app/AccesoDatos.h"
#include "app/KTStuffContable.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlText.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"

#include <QTextStream>

#include <functional>

namespace KTStuffContable {

namespace {

// Nobody is at a screen to answer: a box is written out and gets its default answer,
// never Retry (a failure would be tried for ever).
class MensajesEscritos : public MessageService {
 public:
  explicit MensajesEscritos(QTextStream& errores) : errores_(errores) {}
  int Mostrar(const CajaMensaje& caja) override {
    errores_ << caja.title << ": " << caja.prompt << '\n';
    if (!caja.detalles.isEmpty()) errores_ << caja.detalles << '\n';
    errores_.flush();
    const int respuesta = RespuestaPorDefecto(caja.style);
    return respuesta == vb::Retry ? vb::Cancel : respuesta;
  }
  QString Pedir(const CajaEntrada& caja) override {
    errores_ << caja.title << ": " << caja.prompt << '\n';
    errores_.flush();
    return QString();
  }

 private:
  QTextStream& errores_;
};

void EscribirFilas(ado::Recordset& filas, QTextStream& salida) {
  // A statement that returns no rows, such as an UPDATE, leaves a closed recordset in ADO, with no
  // fields to read.
  if (!filas.IsOpen()) return;
  const int columnas = filas.Fields().Count();
  for (; !filas.Eof(); filas.MoveNext()) {
    for (int i = 0; i < columnas; ++i) {
      // The separator goes before every column but the first, so 1, Null, x comes out as 1||x and
      // each value keeps its position.
      if (i) salida << '|';
      const Variant v = filas.Fields().Item(i).Value();
      if (!v.IsNull()) salida << v.ToString();
    }
    salida << '\n';
  }
  salida.flush();
}

// Opens the session of the command line, with its boxes written out, and runs the
// statements on it, stopping at the first that fails.
int EnSesion(const QString& lineaComandos, const QStringList& sentencias, bool soloAdministrador,
             QTextStream& salida, QTextStream& errores) {
  MensajesEscritos mensajes(errores);
  SetMessageService(&mensajes);
  // Declared after mensajes and so destroyed before it: on every return the service is unset while
  // the object it points to still exists.
  struct Restablecer {
    ~Restablecer() { SetMessageService(nullptr); }
  } restablecer;
  if (!IniciarSesion(lineaComandos) || ProgramaTerminado()) return ConsolaSinSesion;
  if (soloAdministrador && !Datos::Db().gEsAdmin) {
    errores << "El usuario " << Datos::Db().gUsuario << " no es administrador: no puede ejecutar sentencias.\n";
    errores.flush();
    return ConsolaSinDerechos;
  }
  for (const QString& sentencia : sentencias) {
    try {
      ado::Recordset filas = Datos::Conexion().Execute(sentencia);
      // Kept inside the try, so an error while reading rows also ends in ConsolaFallo; rows
      // already written stay in salida.
      EscribirFilas(filas, salida);
    } catch (...) {
      const VbError e = Procedimiento::ErrorActual();
      errores << sentencia.trimmed() << "\n" << e.Description() << '\n';
      errores.flush();
      return ConsolaFallo;
    }
  }
  return ConsolaBien;
}

}  // namespace

int ConsolaSql(const QString& lineaComandos, const QString& guion, QTextStream& salida, QTextStream& errores) {
  return EnSesion(lineaComandos, SqlText::SplitStatements(guion), true, salida, errores);
}

int PlanDeCuentas(const QString& lineaComandos, QTextStream& salida, QTextStream& errores) {
  return EnSesion(lineaComandos, {QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO")}, false,
                  salida, errores);
}

}  // namespace KTStuffContable
