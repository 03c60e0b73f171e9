// The data-access object: the program around it, queries and statements, error box
// and log, schema checks. Opening its connection is in DB_DllConexion.cpp, lookups in
// DB_DllConsultas.cpp, the route (synonyms, then the dialect of DialectoOracle) in
// DB_DllRuta.cpp.
#include "data/DB_Dll.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "data/BaseOcupada.h"
#include "data/DB_DllSentencias.h"
#include "data/Transaccion.h"
#include "data/RegistroErrores.h"

#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

bool Contiene(const QString& texto, const QString& que) { return texto.contains(que, Qt::CaseInsensitive); }

std::unique_ptr<DB_Dll>& InstanciaDB() {
  static std::unique_ptr<DB_Dll> instancia;
  return instancia;
}
std::unique_ptr<DB_Dll>& InstanciaDBConsulta() {
  static std::unique_ptr<DB_Dll> instancia;
  return instancia;
}

}  // namespace

// --- The program around the object ------------------------------------------------------

std::function<bool(DatosConexion&)> DB_Dll::MostrarDialogoConexion;
std::function<void()> DB_Dll::OcultarDialogoConexion;
std::function<bool()> DB_Dll::Confidencialidad;
std::function<QString()> DB_Dll::CarpetaPrograma;
std::function<QString()> DB_Dll::NombrePrograma;
std::function<void()> DB_Dll::TerminarPrograma;
std::function<bool(const QString&, QString&, const QString&, QString*, QString*)> DB_Dll::SelectorGrilla;

namespace {
struct EntornoPorDefecto {
  EntornoPorDefecto() { DB_Dll::RestablecerEntorno(); }
} gEntornoPorDefecto;
const bool gEntornoUnido = EstadoPrograma::Unir(DB_Dll::RestablecerEntorno);
}  // namespace

void DB_Dll::RestablecerEntorno() {
  MostrarDialogoConexion = nullptr;
  SelectorGrilla = nullptr;
  OcultarDialogoConexion = nullptr;
  Confidencialidad = [] { return false; };
  CarpetaPrograma = [] { return QCoreApplication::applicationDirPath(); };
  NombrePrograma = [] { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); };
  TerminarPrograma = [] { QCoreApplication::exit(0); };
}

DB_Dll& gDB() {
  auto& p = InstanciaDB();
  if (!p) p = std::make_unique<DB_Dll>();
  static const bool unido = EstadoPrograma::Unir([] { InstanciaDB().reset(); });
  (void)unido;
  return *p;
}

DB_Dll& gDBConsulta() {
  auto& p = InstanciaDBConsulta();
  if (!p) p = std::make_unique<DB_Dll>();
  static const bool unido = EstadoPrograma::Unir([] { InstanciaDBConsulta().reset(); });
  (void)unido;
  return *p;
}

void ResetGlobalDB() {
  InstanciaDB().reset();
  InstanciaDBConsulta().reset();
}

DB_Dll::DB_Dll() {
  gCnn.SetStatementHook([this](const QString& sentencia) { return Ruta(sentencia); });
  gCnn.SetValuesHook(
      [this](const QString& sentencia, const QList<Variant>& valores) { return RutaValores(sentencia, valores); });
}

DB_Dll::~DB_Dll() = default;

// --- Queries and statements ---------------------------------------------------------------

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
  QString copia = SentenciaSQL;
  AbrirRecordset(copia, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, const QList<Variant>& Parametros, ado::Recordset& Lrcs,
                            ado::Connection* Conexionactiva, int CursorType, int LockType, bool ConvOracle) {
  QString copia = SentenciaSQL;
  AbrirRecordsetCon(copia, &Parametros, Lrcs, Conexionactiva, CursorType, LockType, -1, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
  AbrirRecordsetCon(SentenciaSQL, nullptr, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordsetCon(QString& SentenciaSQL, const QList<Variant>* Parametros, ado::Recordset& Lrcs,
                               ado::Connection* Conexionactiva, int CursorType, int LockType, long Options,
                               bool ConvOracle) {
  auto informar = [&](const VbError& error, const QString& rutina) {
    if (BaseOcupada::Es(error, gCnn)) return static_cast<int>(BaseOcupada::Reintentar() ? vb::Retry : vb::Abort);
    const bool perdida = error.Number() == ado::err::E_FAIL_ || error.Number() == ado::err::InvalidConnection;
    if (perdida && !gCnn.Errors().IsEmpty()) {
      // The server dropped the transaction with the connection: the save it held is
      // lost, and a connection found again here would let the save's later
      // statements run outside any transaction. The save ends here, its guard
      // saying nothing was saved; the next query outside it reconnects.
      if (Transaccion::Activa(gCnn)) return static_cast<int>(vb::Abort);
      ReintentaConectar();
      while (!gOpenFlag) {
        ReintentaConectar();
        if (gOpenFlag) break;
        QString texto = kCRLF + kCRLF + kCRLF;
        texto += QStringLiteral("Se perdio la conexion con la base de datos ") + gDBName + kCRLF;
        texto += QStringLiteral(" Servidor ") + gServidor + kCRLF + kCRLF;
        texto += QStringLiteral("Elija SI para reintentar conectarse") + kCRLF;
        texto += QStringLiteral("Elija NO para cerrar la aplicacion") + kCRLF + kCRLF + kCRLF;
        if (MsgBox(texto, vb::YesNo + vb::Critical, QStringLiteral("AVISO AL OPERADOR")) != vb::Yes) {
          TerminarPrograma();
          return static_cast<int>(vb::Abort);  // only reached when ending was intercepted
        }
      }
    }
    return TratamientoErrores(error, vb::CajaError, rutina);
  };

  Procedimiento p(QStringLiteral("AbrirRecordset"), informar);
  // The connection's route rewrites the text once, as it opens it; the caller gets
  // back the synonyms it was read through.
  const QString original = SentenciaSQL;
  ado::Connection* conexion = Conexionactiva ? Conexionactiva : &gCnn;
  p.Paso([&] {
    if (Lrcs.State() != ado::adStateClosed) CierraRecordset(Lrcs);
  });
  p.Paso([&] { SentenciaSQL = SinonimosDeSentencia(original); });
  p.Paso([&] {
    const RutaParcial ruta(*this, true, ConvOracle);
    // A connection of the caller's own that carries no route takes this object's.
    const QString fuente = conexion->HasStatementHook() ? original : Ruta(original);
    if (Parametros)
      Lrcs.Open(fuente, conexion, *Parametros, static_cast<ado::CursorType>(CursorType),
                static_cast<ado::LockType>(LockType));
    else
      Lrcs.Open(fuente, conexion, static_cast<ado::CursorType>(CursorType), static_cast<ado::LockType>(LockType),
                Options);
  });
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
  for (;;) {
    try {
      if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
      return;
    } catch (...) {
      const VbError error = Procedimiento::ErrorActual();
      if (error.Number() == ado::err::IllegalOperation) {
        try {
          LrcsTemp.CancelUpdate();
        } catch (...) {
          ErrorIgnorado(Q_FUNC_INFO);
        }
        try {
          if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
        } catch (...) {
          ErrorIgnorado(Q_FUNC_INFO);
        }
        return;
      }
      if (TratamientoErrores(error, vb::CajaError, QStringLiteral("CierraRecordset")) != vb::Retry) return;
    }
  }
}

QString DB_Dll::QuitarSetNocount(QString& texto) {
  if (Contiene(texto, QStringLiteral("SET NOCOUNT")) || Contiene(texto, QStringLiteral("IF NOT EXIST")))
    texto.clear();
  return texto;
}

void DB_Dll::EjecutaConsulta(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs, bool mostrar) {
  // The connection's route rewrites each statement once as it runs it: the tables a
  // statement writes stay the base tables, what it reads goes through the synonyms.
  // The caller gets back the text as the route sends it, without the dialect.
  const QString original = SentenciaSQL;
  SentenciaSQL = SinonimosDeSentencia(original);
  auto tiene = [&](const char* que) { return Contiene(SentenciaSQL, QString::fromLatin1(que)); };

  auto limpiar8152 = [&] {
    ado::Errors& errores = gCnn.Errors();
    if (errores.Count() >= 1 && !tiene("TRANS") && errores.Item(0).NativeError == ado::native::Truncation) {
      errores.Clear();
      return true;
    }
    return false;
  };

  try {
    if (HablaOracle()) {
      long cuenta = RecordsAffected ? *RecordsAffected : 0;
      QString script = original;
      EjecutarScriptOracle(script, cuenta);
      SentenciaSQL = script.isEmpty() ? script : SinonimosDeSentencia(script);
      if (RecordsAffected) *RecordsAffected = cuenta;
    } else {
      long filas = 0;
      ado::Recordset resultado = gCnn.Execute(original, &filas);
      if (RecordsAffected) *RecordsAffected = filas;
      if (Lrcs) *Lrcs = std::move(resultado);
    }
    const int cuantos = gCnn.Errors().Count();
    if (cuantos == 1 || cuantos == 2) limpiar8152();
  } catch (...) {
    const VbError error = Procedimiento::ErrorActual();
    const bool limpiado = limpiar8152();
    if (!mostrar || limpiado) return;
    const long n = error.Number();
    if (n == ado::err::E_FAIL_ || n == ado::err::IntegrityViolation || n == ado::err::NoTable ||
        n == ado::err::ErrorsInCommand || tiene("TRANS"))
      return;
    MsgBox(OcultarClave(error.Description()), vb::Critical + vb::OKOnly, QStringLiteral("Aviso al operador!!!"));
  }
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  EjecutaConsulta(SentenciaSQL, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  QString copia = SentenciaSQL;
  EjecutaConsulta(copia, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  EjecutaConsulta(SentenciaSQL, RecordsAffected, Lrcs, true);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
  QString copia = SentenciaSQL;
  EjecutaConsulta(copia, RecordsAffected, Lrcs, true);
}

// --- Error box and log --------------------------------------------------------------------

QString DB_Dll::OcultarClave(const QString& texto) const {
  return RegistroErrores::OcultarClaves(texto, gUserPassWord);
}

QString DB_Dll::RutaLog() const {
  if (!gLogErr.isEmpty()) return gLogErr;
  QString carpeta = CarpetaPrograma ? CarpetaPrograma() : QCoreApplication::applicationDirPath();
  const QFileInfo info(carpeta);
  if (carpeta.isEmpty() || !info.isDir() || !info.isWritable()) {
    carpeta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(carpeta);
  }
  if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
  return carpeta + QStringLiteral("TVERR.LOG");
}

int DB_Dll::TratamientoErrores(const VbError& CodErr, int Botones, const QString& Rutina) {
  if (CodErr.Number() == 0) return 0;
  const QString mensaje = OcultarClave(QStringLiteral("Ha ocurrido el Siguiente Error (") +
                                       QString::number(CodErr.Number()) + QStringLiteral(") ") +
                                       CodErr.Description().trimmed());
  const QString rutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
  const QString titulo = CodErr.Source() + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
  const int respuesta = MsgBox(mensaje, Botones, titulo);

  // The log costs a line when it cannot be written, never the answer.
  try {
    const QString linea =
        RegistroErrores::LineaLog(QDateTime::currentDateTime(), Rutina, mensaje, respuesta) + kCRLF;
    QFile archivo(RutaLog());
    if (archivo.open(QIODevice::Append)) {
      archivo.write(linea.toUtf8());
      archivo.close();
    }
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
  return respuesta;
}

// --- Schema checks ------------------------------------------------------------------------

// Walks a schema recordset for a row whose `columna` equals `nombre`, both trimmed,
// letter case ignored; errors go to the error box as "VerificaCampos", and leaving
// gives the answer found so far.
bool DB_Dll::ExisteEnEsquema(ado::SchemaEnum esquema, const QStringList& restricciones, const QString& columna,
                             const QString& nombre) {
  bool existe = false;
  Procedimiento p(QStringLiteral("VerificaCampos"),
                  [this](const VbError& e, const QString& r) { return TratamientoErrores(e, vb::CajaError, r); });
  ado::Recordset rs;
  p.Paso([&] { rs = gCnn.OpenSchema(esquema, restricciones); });
  p.Paso([&] {
    if (rs.State() == ado::adStateClosed || rs.Bof()) return;
    const QString buscado = nombre.trimmed();
    while (!rs.Eof()) {
      if (Utilidades::NoNuloTexto(rs.Value(columna)).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
        existe = true;
        return;
      }
      rs.MoveNext();
    }
  });
  return existe;
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
  return ExisteEnEsquema(ado::adSchemaTables, {}, QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
  if (HablaOracle()) return true;
  // The catalogue restriction is the connection's own database on every engine.
  return ExisteEnEsquema(ado::adSchemaColumns, {QString(), QString(), Tabla.trimmed()},
                         QStringLiteral("COLUMN_NAME"), Campo);
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const Variant& ValorDefault) {
  QString sentencia;
  Procedimiento p(QStringLiteral("errAddField"),
                  [this](const VbError& e, const QString& r) { return TratamientoErrores(e, vb::CajaError, r); });
  p.Paso([&] { sentencia = DB_DllSentencias::AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault); });
  if (p.Abandonado()) return;
  long filas = 0;
  EjecutaConsultaSQL(sentencia, &filas, nullptr);
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const Variant& ValorDefault) {
  if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
    AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
  return true;
}
