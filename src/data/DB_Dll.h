#pragma once
// The data-access object: owns the program's one connection and every query,
// statement and transaction passes through it. It opens the connection (SQL Server,
// Oracle, Access file), rewrites SQL for row confidentiality and for Oracle,
// recovers from a lost connection, answers single-value lookups, writes SQL
// literals, and reports its own errors in its error box and in TVERR.LOG.
//
// The program-wide instances are gDB() (everything) and gDBConsulta() (the lookup
// grid's own connection), created on first use and kept until the program ends.
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Variant.h"
#include "platform/util/VbError.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Transaccion;

// What the connection dialog shows and hands back: the four boxes and the list index
// of the platform choice (0 "SQL Server", 1 "ORACLE").
struct DatosConexion {
  QString DbName;        // TxtDbName
  QString Servidor;      // TxtServidor
  QString UserId;        // TxtUserId
  QString UserPassword;  // TxtUserPassword
  int Plataforma = 0;    // CboPlataformaDB.ListIndex
};

class DB_Dll {
 public:
  DB_Dll();
  ~DB_Dll();
  DB_Dll(const DB_Dll&) = delete;
  DB_Dll& operator=(const DB_Dll&) = delete;

  // --- Public variables ----------------------------------------------------------
  bool gOpenFlag = false;        // false: the last open was given up, no usable connection
  Variant gIgnoraPassWord;       // Access: answer a password error with gUserPassWord
  ado::Connection gCnn;          // the connection every query of the program runs on
  Variant gCursorLocation;       // unused
  QString gProveedor;            // OLE DB provider name ("SQLOLEDB" when empty at open)
  QString gDsn;                  // unused
  QString gServidor;             // server[\instance]; a "#" anywhere marks Oracle
  QString gDBName;               // database (Oracle: data source; Access: file path)
  QString gUsuario;              // database user
  bool gEsAdmin = false;         // the user is an administrator (no synonyms)
  QString gUserPassWord;         // database password (never logged)
  QString gConnString;           // connection string in use
  ado::EngineKind gMotor = ado::EngineKind::None;  // what gConnString names, set when it opens
  QString gExtended;             // appended to the SQL Server and Access strings
  QString gLogErr;               // full path of the error log when not empty
  bool ParametrosSQL = false;    // unused
  std::int16_t gTVTimeOut = 0;   // unused

  // --- Provider names ------------------------------------------------------------
  QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }
  QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
  QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }

  // --- Connection ------------------------------------------------------------------
  // Opens gCnn for SQL Server or Oracle; the caller reads gOpenFlag afterwards.
  void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3,
                       const QString& ConnString = QString(), bool ValidaAdmin = true,
                       bool MuestraError = true);
  // Opens gCnn on the string as written. Only the embedded default file is created
  // when missing: an SQLite file named explicitly that does not exist is refused
  // (E_FAIL, the reason in gCnn.Errors()), so a mistyped path never becomes a new,
  // empty company.
  void AbrirConexion(const QString& cadena);
  // Reopens gCnn with its current connection string; sets gOpenFlag.
  void ReintentaConectar();
  // Opens gCnn on a Microsoft Access file.
  void OpenLocalADODB(const QString& ConnString = QString(),
                      const QString& CadenaID = QStringLiteral("User Id"),
                      const QString& CadenaPWD = QStringLiteral("Password"));
  // The SQL Server or Oracle connection string of the current values (a "#" in
  // gServidor chooses Oracle). Values holding ";" or braces are quoted.
  QString CadenaConexionServidor() const;
  // The same string for the values given; the connection dialog's probe builds it here.
  static QString CadenaServidor(const QString& servidor, const QString& base, const QString& usuario,
                                const QString& clave, const QString& extendido = QString());
  // The server as gServidor, the settings and the command line keep it for the
  // platform chosen (0 SQL Server, 1 Oracle); the platform a kept server names, and
  // the server as typed. Only the connection layer knows how Oracle is marked.
  static QString ServidorDePlataforma(const QString& servidor, int plataforma);
  static int PlataformaDeServidor(const QString& servidor);
  static QString ServidorSinMarca(const QString& servidor);
  // The Access connection string of the current values.
  QString CadenaConexionLocal(const QString& CadenaID, const QString& CadenaPWD) const;

  // --- Queries and statements -----------------------------------------------------------
  // Opens Lrcs on the SQL (synonyms applied and written back; Oracle rewriting on an
  // Oracle connection unless ConvOracle is false). A lost connection is reopened;
  // errors go to TratamientoErrores ("AbrirRecordset").
  void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs,
                      ado::Connection* Conexionactiva = nullptr, int CursorType = 0,
                      int LockType = 1, long Options = -1, bool ConvOracle = true);
  void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs,
                      ado::Connection* Conexionactiva = nullptr, int CursorType = 0,
                      int LockType = 1, long Options = -1, bool ConvOracle = true);
  // The same with the statement's "?" placeholders bound, in order, to the values.
  void AbrirRecordset(const QString& SentenciaSQL, const QList<Variant>& Parametros, ado::Recordset& Lrcs,
                      ado::Connection* Conexionactiva = nullptr, int CursorType = 0, int LockType = 1,
                      bool ConvOracle = true);
  // Closes the recordset when open; an unfinished edit is cancelled first.
  void CierraRecordset(ado::Recordset& LrcsTemp);
  // Runs a statement; errors never reach the caller (they stay in gCnn.Errors()).
  // Lrcs, when given, receives the statement's result set.
  void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                          ado::Recordset* Lrcs = nullptr);
  void EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                          ado::Recordset* Lrcs = nullptr);
  // As EjecutaConsultaSQL, but shows most errors in a message box.
  void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                           ado::Recordset* Lrcs = nullptr);
  void EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                           ado::Recordset* Lrcs = nullptr);

  // --- Row confidentiality ------------------------------------------------------------
  // The text with protected tables read through their SS_ synonyms (for a user who
  // is not an administrator) and every "@Admin_" marker removed.
  QString SS_TSinonimos(const QString& SQL) const;
  // The tables the rewriting reads through a synonym for that program, each with its
  // synonym (an empty name: every table it may protect).
  const std::vector<std::pair<QString, QString>>& Protegidos(const QString& programa) const;

  // --- The route ----------------------------------------------------------------------
  // What every statement sent on gCnn becomes before the engine sees it: gCnn carries
  // it as its statement hook from the start, whoever sends the statement (these
  // methods, a builder's prepared command, a recordset). The synonyms read what the
  // statement reads, never what it writes or defines; then Oracle's dialect when the
  // connection speaks it.
  QString Ruta(const QString& sentencia) const;
  // The routed statement as it runs with these values (gCnn's values hook): on
  // Oracle, which keeps an empty text as Null, a comparison with a bound empty text
  // asks for Null. The placeholders and their order stay.
  QString RutaValores(const QString& sentencia, const QList<Variant>& valores) const;
  // The synonyms part alone: the text the caller's variable gets back.
  QString SinonimosDeSentencia(const QString& sentencia) const;

  // --- Error box and log -----------------------------------------------------------------
  // Shows the error (Abort/Retry/Ignore unless Botones says otherwise), appends the
  // answer to TVERR.LOG and returns the pressed button; 0 for error number 0.
  int TratamientoErrores(const VbError& CodErr, int Botones = vb::CajaError, const QString& Rutina = QString());
  Variant ArchivoErrores() const { return Variant(gLogErr); }
  void SetArchivoErrores(const Variant& valor) { gLogErr = valor.IsNull() ? QString() : valor.ToString(); }
  // The file TratamientoErrores appends to: gLogErr, else TVERR.LOG in the program's
  // folder, or in the user's data folder when the program's folder is not writable.
  QString RutaLog() const;

  // --- Schema checks -------------------------------------------------------------------
  bool ExisteTablaDB(const QString& Tabla);
  bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
  // ValorDefault Empty: no default part.
  void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                const Variant& ValorDefault = Variant());
  bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true,
                  const QString& Tipo = QString(), bool PermiteNulos = false,
                  const Variant& ValorDefault = Variant());

  // --- Existence tests and single-value lookups ---------------------------------------------
  // Tipodato: ADO type code (adBSTR text, 7 date, 3/4/5 numbers, other: plain value).
  // A read that failed answers false after its box; a caller that must not take that
  // for "no such row" (it would add a record, or run on its absence) passes Fallo, set
  // to true exactly when the answer was not read.
  bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                     const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* Lrcs = nullptr,
                     const Variant& Tipodato = Variant(ado::adBSTR), const QString& Condicion = QString(),
                     bool SoloLectura = true, bool* Fallo = nullptr);
  // As ExisteEnTabla, always on gDB()'s connection, without synonyms or Oracle rewriting.
  bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* Lrcs = nullptr,
                       const Variant& Tipodato = Variant(ado::adBSTR), const QString& Condicion = QString(),
                       bool SoloLectura = false, bool* Fallo = nullptr);
  // The column's value as text ("" when no row; Empty when gOpenFlag is off).
  Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                     const QString& Campo = QStringLiteral("Codigo"), const Variant& Tipodato = Variant(ado::adBSTR),
                     const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);
  // Tipo Empty or Condicion empty mean "not given".
  Variant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo = Variant(),
                      const QString& Condicion = QString());
  Variant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Variant& Tipo = Variant(),
                      const QString& Condicion = QString());
  Variant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                            const Variant& Tipo = Variant(ado::adBSTR), const QString& Condicion = QString());

  // Members of the interface that do nothing.
  void QConsulta(const QString& /*TB*/, const Variant& /*Rsp*/, const QString& /*Cl1*/, const QString& /*Cl2*/,
                 const QString& /*CmpDisplay*/ = QStringLiteral("Codigo"), const Variant& /*SQLWHERE*/ = Variant()) {}
  // The pick list over a statement's rows (the grid lookup, once SelectorGrilla is
  // installed): the chosen row's values of the named columns come back in
  // CampoDevuelto1..3. True when a row was chosen; otherwise every argument stays as
  // passed.
  bool QGridConsulta(const QString& Sentencia, QString& CampoDevuelto1, const QString& gCnnString,
                     QString* CampoDevuelto2 = nullptr, QString* CampoDevuelto3 = nullptr);

  // --- Dialect -------------------------------------------------------------------------
  // Every Oracle rewriting asks this; gMotor is decided when the connection opens.
  bool HablaOracle() const { return gMotor == ado::EngineKind::Oracle; }
  // The dialect takes several rows in one INSERT ... VALUES (Oracle one per VALUES).
  bool VariasFilasPorValues() const { return !HablaOracle(); }

  // --- Oracle dialect -----------------------------------------------------------------
  // The statement (or single word) in Oracle's dialect (DialectoOracle) when the
  // connection speaks it; unchanged otherwise.
  QString ORACLE_Dicc(const QString& Valor) const;

  // --- The program around the object (installed by the start-up subsystem) -------------
  // Shows the connection dialog modally filled with `datos`; returns its Aceptar flag
  // and leaves in `datos` what the boxes hold. Unset: the dialog counts as cancelled.
  static std::function<bool(DatosConexion& datos)> MostrarDialogoConexion;
  // Hides the connection dialog when it is up (a nested open from its "Registrar").
  static std::function<void()> OcultarDialogoConexion;
  // Row confidentiality switched on (the configuration flag gConfidencialidad).
  static std::function<bool()> Confidencialidad;
  // The program's folder and executable name (without folder and extension).
  static std::function<QString()> CarpetaPrograma;
  static std::function<QString()> NombrePrograma;
  // Ends the program: the event loops return and the caller returns right after it
  // (QCoreApplication::exit unless replaced).
  static std::function<void()> TerminarPrograma;
  // The pick list behind QGridConsulta (the lookup subsystem installs its grid
  // dialog). Unset: nothing is shown and nothing is chosen.
  static std::function<bool(const QString& sentencia, QString& campo1, const QString& conexion, QString* campo2,
                            QString* campo3)>
      SelectorGrilla;
  // Back to the defaults above.
  static void RestablecerEntorno();

 private:
  void EjecutarScriptOracle(QString& SentenciaSQL, long& RecordsAffected);
  static QString QuitarSetNocount(QString& texto);
  void EjecutaConsulta(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs, bool mostrar);
  bool ExisteEnTablaComun(const QString& sql, const QList<Variant>& parametros, ado::Recordset* Lrcs,
                          bool SoloLectura, ado::Connection& cnn, bool* Fallo);
  // AbrirRecordset, with the placeholders bound when Parametros is given.
  void AbrirRecordsetCon(QString& SentenciaSQL, const QList<Variant>* Parametros, ado::Recordset& Lrcs,
                         ado::Connection* Conexionactiva, int CursorType, int LockType, long Options,
                         bool ConvOracle);
  bool ExisteEnEsquema(ado::SchemaEnum esquema, const QStringList& restricciones, const QString& columna,
                       const QString& nombre);
  int MostrarErrorConexion();
  // False (after saying why, when avisar) for an embedded file that cannot be the
  // company's database: one of zero bytes.
  bool ArchivoUtilizable(bool avisar) const;
  bool PedirParametros();
  QString OcultarClave(const QString& texto) const;

  // While one lives, the statements of this object's route skip the synonyms (false)
  // or the dialect (false): the lookups that read tables as they are, and a query
  // opened with its Oracle conversion turned off.
  class RutaParcial {
   public:
    RutaParcial(const DB_Dll& db, bool sinonimos, bool dialecto);
    ~RutaParcial();
    RutaParcial(const RutaParcial&) = delete;
    RutaParcial& operator=(const RutaParcial&) = delete;

   private:
    const DB_Dll& db_;
    int sinonimos_;
    int dialecto_;
  };
  static bool MarcarDestinos(QString& sentencia);
  mutable int sinSinonimos_ = 0;
  mutable int sinDialecto_ = 0;
  // The route's synonyms of the texts already sent, for the state they were made in:
  // a builder sends the same few texts thousands of times.
  struct RutaHecha {
    bool valida = false;
    bool confidencialidad = false;
    QString programa;
    QHash<QString, QString> hechas;
  };
  mutable RutaHecha ruta_;

  // The transaction an Oracle script began and has not ended yet: a batch may begin
  // it in one call and commit it in the next.
  std::unique_ptr<Transaccion> transaccionScript_;

  // The names the confidentiality rewriting replaces and their synonyms, for the
  // program they were built for: built once, not per statement.
  struct NombresProtegidos {
    bool hechos = false;
    QString programa;
    std::vector<std::pair<QString, QString>> sinonimos;
  };
  mutable NombresProtegidos protegidos_;
};

// The program-wide data-access objects, created on first use.
DB_Dll& gDB();
DB_Dll& gDBConsulta();
// Drops both objects (their connections close); the next use creates new ones. Tests only.
void ResetGlobalDB();
