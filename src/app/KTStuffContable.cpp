#include "app/KTStuffContable.h"

#include "app/AccesoDatos.h"
#include "app/LBM_Common.h"
#include "app/SkinFramework.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/reports/MotorReportes.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ArchivosIni.h"
#include "platform/ui/EntornoUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "schema/DemoEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <cstdlib>

namespace KTStuffContable {

// --- Program-wide values ----------------------------------------------------------------
QString gSeccionIni;
bool gBarrasPlanas = false;
QString gParametroAdicional;
QString gMenu;
QString gCaja;
QString gUsuarioSesion;
QString gCadenaDSN;
QString gPeriodo;
QString gUNegocio;
bool gConfidencialidad = false;
bool gSoloMayusculas = false;
std::int16_t gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0,
             gDigitosCuenta = 0, gDigitosSubCuenta = 0, gDigitosTotal = 0;
std::int16_t gLongitudCapitulo = 0, gLongitudSubCapitulo = 0, gLongitudRubro = 0,
             gLongitudSubRubro = 0, gLongitudCuenta = 0, gLongitudSubCuenta = 0, gLongitudTotal = 0;
QString gTablaConfiguracion;
QString gCuentaConsultada;
QList<CampoValor> gCamposInsert;
bool gCancelarProceso = false;
QString gVersion;
QString gCadenaConexion;
QString gFechaElegida;
std::int16_t gEstiloSkin = 0;
QString gSeccionUsuario;
std::int16_t gTalonario = 0;

namespace {
QString gLineaComandos;
bool gLineaFijada = false;
QString gCarpetaPrograma;
QString gNombrePrograma;
std::function<void(int)> gManejadorFin;
bool gProgramaTerminado = false;
BuscadorConsultas gBuscador;
PreparadorConsultas gPreparador;

QString ConBarraFinal(QString carpeta) {
  if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
    carpeta += QLatin1Char('/');
  return carpeta;
}

// A quoted SQL text literal's inside: every single quote written twice.
QString Comillas(const QString& texto) {
  QString t = texto;
  return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool EsLetraODigito(QChar c) { return c.isLetterOrNumber(); }
}  // namespace

void ReiniciarEstado() {
  gSeccionIni.clear();
  gBarrasPlanas = false;
  gParametroAdicional.clear();
  gMenu.clear();
  gCaja.clear();
  gUsuarioSesion.clear();
  gCadenaDSN.clear();
  gPeriodo.clear();
  gUNegocio.clear();
  gConfidencialidad = false;
  gSoloMayusculas = false;
  gDigitosCapitulo = gDigitosSubCapitulo = gDigitosRubro = gDigitosSubRubro = gDigitosCuenta =
      gDigitosSubCuenta = gDigitosTotal = 0;
  gLongitudCapitulo = gLongitudSubCapitulo = gLongitudRubro = gLongitudSubRubro = gLongitudCuenta =
      gLongitudSubCuenta = gLongitudTotal = 0;
  gTablaConfiguracion.clear();
  gCuentaConsultada.clear();
  gCamposInsert.clear();
  gCancelarProceso = false;
  gVersion.clear();
  gCadenaConexion.clear();
  gFechaElegida.clear();
  gEstiloSkin = 0;
  gSeccionUsuario.clear();
  gTalonario = 0;
  gProgramaTerminado = false;
}

// --- Surroundings -------------------------------------------------------------------------------
QString UnirArgumentos(const QStringList& argumentos) { return argumentos.join(QLatin1Char(' ')); }

QString LineaDeComandos() {
  if (gLineaFijada) return gLineaComandos;
  if (!QCoreApplication::instance()) return QString();
  return UnirArgumentos(QCoreApplication::arguments().mid(1));
}

void SetLineaDeComandos(const QString& linea) {
  gLineaComandos = linea;
  gLineaFijada = true;
}

QString CarpetaPrograma() {
  if (!gCarpetaPrograma.isEmpty()) return gCarpetaPrograma;
  if (!QCoreApplication::instance()) return ConBarraFinal(QDir::currentPath());
  return ConBarraFinal(QCoreApplication::applicationDirPath());
}

void SetCarpetaPrograma(const QString& carpeta) {
  gCarpetaPrograma = carpeta.isEmpty() ? QString() : ConBarraFinal(carpeta);
}

QString NombrePrograma() {
  if (!gNombrePrograma.isEmpty()) return gNombrePrograma;
  if (!QCoreApplication::instance()) return QString();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetNombrePrograma(const QString& nombre) { gNombrePrograma = nombre; }

void SetManejadorFin(std::function<void(int)> manejador) { gManejadorFin = std::move(manejador); }

bool ProgramaTerminado() { return gProgramaTerminado; }

void TerminarPrograma(int codigo) {
  gProgramaTerminado = true;
  if (gManejadorFin) {
    gManejadorFin(codigo);
    return;
  }
  std::exit(codigo);
}

void SetBuscadorConsultas(BuscadorConsultas buscador) { gBuscador = std::move(buscador); }
void SetPreparadorConsultas(PreparadorConsultas preparador) { gPreparador = std::move(preparador); }

QString OcultarClaves(const QString& texto) {
  return RegistroErrores::OcultarClaves(texto, gDB().gUserPassWord);
}

void EnlazarCapaDatos() {
  DB_Dll::CarpetaPrograma = [] { return CarpetaPrograma(); };
  DB_Dll::NombrePrograma = [] { return NombrePrograma(); };
  DB_Dll::TerminarPrograma = [] { TerminarPrograma(0); };
  DB_Dll::Confidencialidad = [] { return gConfidencialidad; };
}

// --- Command line ---------------------------------------------------------------------------------
QString ValorParametro(const QString& linea, const QString& clave) {
  int desde = 0;
  int pos = -1;
  for (;;) {
    pos = linea.indexOf(clave, desde, Qt::CaseInsensitive);
    if (pos < 0) return QString();
    const int fin = pos + clave.size();
    // A whole key only: "@Usuario" never matches the start of "@UsuarioLogeado".
    if (fin >= linea.size() || !EsLetraODigito(linea.at(fin))) break;
    desde = pos + 1;
  }
  const int inicio = pos + clave.size();
  const int puntoYComa = linea.indexOf(QLatin1Char(';'), inicio);
  if (puntoYComa < 0) return QString();
  QString valor = linea.mid(inicio, puntoYComa - inicio).trimmed();
  // Only the "=" that joins the key to its value goes: a password may hold "=".
  if (valor.startsWith(QLatin1Char('='))) valor = valor.mid(1).trimmed();
  return valor;
}

// --- Start-up --------------------------------------------------------------------------------------
bool IniciarSesion() { return IniciarSesion(LineaDeComandos()); }

bool IniciarSesion(const QString& lineaComandos) {
  EnlazarCapaDatos();
  const QString carpeta = CarpetaPrograma();
  const QString linea = lineaComandos;
  DB_Dll& db = Datos::Db();
  bool dejar = false;

  // Errors 5, and 3265 while the connection reports none, pass; any other goes to
  // the error box (which the original routine skipped, leaving the program to run on
  // in silence).
  auto paso = [&](const std::function<void()>& step) {
    if (dejar) return;
    for (;;) {
      try {
        step();
        return;
      } catch (...) {
        const VbError e = Procedimiento::ErrorActual();
        if (e.Number() == VbErr::InvalidProcedureCall) return;
        if (e.Number() == ado::err::ItemNotFound && Datos::Conexion().Errors().Count() == 0) return;
        const int r = Utilidades::InformarError(
            VbError(e.Number(), OcultarClaves(e.Description()), e.Source()), 18,
            QStringLiteral("IniciarSesion"));
        if (r == vb::Retry) continue;
        if (r == vb::Ignore) return;
        dejar = true;
        return;
      }
    }
  };

  paso([&] {
    gSeccionIni = Entorno::NombreEquipo().toUpper() + QLatin1Char('|') +
                  Entorno::UsuarioWindows().toUpper();
  });
  paso([&] {
    const QString valor = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), gSeccionIni,
                                                 QStringLiteral("FlatToolbars"), QStringLiteral("1"));
    gBarrasPlanas = vbrt::Val(valor) != 0;
  });

  if (!db.gOpenFlag) {
    paso([&] {
      gParametroAdicional = ValorParametro(linea, QStringLiteral("@ParametroAdicional"));
      gMenu = ValorParametro(linea, QStringLiteral("@Menu"));
      const QString servidor = ValorParametro(linea, QStringLiteral("@Server"));
      const QString base = ValorParametro(linea, QStringLiteral("@DbName"));
      QString usuario = ValorParametro(linea, QStringLiteral("@Usuario"));
      const QString clave = ValorParametro(linea, QStringLiteral("@Password"));
      const QString logeado = ValorParametro(linea, QStringLiteral("@UsuarioLogeado"));
      gCaja = ValorParametro(linea, QStringLiteral("@Caja"));
      gUsuarioSesion = logeado;
      // Without a server the program opens the embedded database, whose own user
      // stands in when the command line names none.
      if (servidor.isEmpty() && usuario.isEmpty()) usuario = QString::fromLatin1(DemoEmpresa::kUsuario);
      db.gUsuario = usuario;
      db.gDBName = base;
      db.gUserPassWord = clave;
      db.gServidor = servidor;
    });
    paso([&] { db.OpenServerADODB(false, 3, QString(), true, true); });
    if (!db.gOpenFlag || !Datos::Conectado()) {
      // No connection: the connection error box was the last thing shown.
      TerminarPrograma(0);
      return false;
    }
    paso([&] {
      Datos::Conexion().SetCommandTimeout(360);
      Datos::Conexion().SetDefaultDatabase(db.gDBName);
    });
  }
  paso([&] {
    gCadenaDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario +
                 QStringLiteral("; PWD=") + db.gUserPassWord;
  });
  paso([&] { MotorReportes::SetRutaAplicacion(carpeta); });
  paso([&] {
    if (gPreparador) gPreparador(db.gConnString, carpeta + QStringLiteral("consultas.tvr"));
  });
  paso([&] { gUsuarioSesion = db.gUsuario; });
  if (!dejar) IniContable();
  // Start-up refuses a user without a task for this program.
  if (!dejar) RegistrarAcceso(QString(), true);
  if (gProgramaTerminado) return false;
  return Datos::Conectado();
}

// --- Configuration -------------------------------------------------------------------------------
QString Cfg(const QString& clave, QString* valorAux) {
  // Retry is not offered a second run here: any answer but Ignore leaves with "".
  Procedimiento p(QStringLiteral("Cfg"), [](const VbError& e, const QString& r) {
    const int a = Utilidades::InformarError(e, 18, r);
    return a == vb::Ignore ? a : vb::Abort;
  });
  QString resultado;
  QString aux;
  ado::Recordset rs;
  QString sql;
  p.Paso([&] {
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
  });
  p.Paso([&] {
    const QString k = clave.trimmed();
    sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion +
          QStringLiteral(" WHERE CLAVE = '") + Comillas(k) + QStringLiteral("'");
    if (k.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
        k.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
      sql = sql.toUpper();
  });
  p.Paso([&] { Datos::Db().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); });
  p.Paso([&] {
    // A recordset left closed by an abandoned open is an error of this reader too
    // (3704), so the user's answer decides, never the blank of a missing key.
    if (rs.Eof()) {
      resultado = QStringLiteral(" ");
      aux.clear();
    } else {
      resultado = Utilidades::NoNulo(rs.Value(QStringLiteral("VALOR"))).ToString();
      aux = Utilidades::NoNulo(rs.Value(QStringLiteral("valoraux"))).ToString();
    }
  });
  if (p.Abandonado()) {
    if (rs.IsOpen()) Datos::Db().CierraRecordset(rs);
    return QString();
  }
  p.Paso([&] { Datos::Db().CierraRecordset(rs); });
  if (p.Abandonado()) return QString();
  if (valorAux) *valorAux = aux;
  return resultado;
}

void IniContable() {
  Procedimiento p(QStringLiteral("IniContable"));
  p.Paso([] { gSoloMayusculas = Cfg(QStringLiteral("ESCRIBE_SOLO_MAYUSCULAS")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; });
  p.Paso([] { gPeriodo = Cfg(QStringLiteral("PERIODO")); });
  p.Paso([] {
    const Variant v = Datos::Db().DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioSesion,
                                             QStringLiteral("UNegocio"), QStringLiteral("nombre"), 8,
                                             QString(), true, false);
    gUNegocio = Utilidades::AlinearDerecha(Utilidades::NoNulo(v).ToString(), 4);
    // A user without a unit reads as no unit at all, so the default below applies:
    // four blanks would match no unit's rows.
    if (gUNegocio.trimmed().isEmpty()) gUNegocio.clear();
  });
  p.Paso([] { gConfidencialidad = Cfg(QStringLiteral("SS_CONFIDENCIALIDAD")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; });
  p.Paso([] {
    if (gUNegocio.isEmpty()) gUNegocio = QStringLiteral("   1");
  });
}

namespace {
const char* const kClavesNiveles[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                       "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
std::int16_t DigitosDe(const char* clave) {
  return vbrt::CInt(vbrt::Val(Cfg(QString::fromLatin1(clave))));
}
}  // namespace

void LeeDigitosNiveles() {
  std::int16_t* destinos[6] = {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro,
                               &gDigitosSubRubro, &gDigitosCuenta,      &gDigitosSubCuenta};
  int total = 0;
  for (int i = 0; i < 6; ++i) {
    *destinos[i] = DigitosDe(kClavesNiveles[i]);
    total += *destinos[i];
  }
  gDigitosTotal = vbrt::CInt(total);
}

void LeeLongitudesNiveles() {
  std::int16_t* destinos[6] = {&gLongitudCapitulo, &gLongitudSubCapitulo, &gLongitudRubro,
                               &gLongitudSubRubro, &gLongitudCuenta,      &gLongitudSubCuenta};
  int acumulado = 0;
  for (int i = 0; i < 6; ++i) {
    acumulado += DigitosDe(kClavesNiveles[i]);
    *destinos[i] = vbrt::CInt(acumulado);
  }
  gLongitudTotal = gLongitudSubCuenta;
}

// --- Access log ------------------------------------------------------------------------------------
void RegistrarAcceso(const QString& formulario, bool negar) {
  DB_Dll& db = Datos::Db();
  auto callado = [](const std::function<void()>& step) {
    try {
      step();
    } catch (...) {
    }
  };
  callado([&] {
    if (gUsuarioSesion.isEmpty()) gUsuarioSesion = db.gUsuario;
  });
  const QString programa = NombrePrograma();
  QString tarea;
  bool hayFila = false;
  {
    ado::Recordset rs;
    callado([&] {
      QString sql = QStringLiteral(
                        "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                        "FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                        "WHERE TA_TAREAS.USUARIO = '") +
                    Comillas(gUsuarioSesion) + QStringLiteral("' AND TA_MENU.Proceso LIKE '%") +
                    Comillas(programa) + QStringLiteral("%'");
      db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    });
    callado([&] {
      if (rs.IsOpen() && !rs.Eof()) {
        hayFila = true;
        tarea = Utilidades::NoNulo(rs.Value(QStringLiteral("Nombre"))).ToString();
      }
    });
    callado([&] { db.CierraRecordset(rs); });
  }
  if (!hayFila) {
    if (programa.compare(QStringLiteral("KT000PR"), Qt::CaseInsensitive) == 0) {
      tarea = QStringLiteral("Menu Principal");
    } else if (negar) {
      MsgBox(QStringLiteral("NO TIENE ACCESO A ESTE PROCESO, UTILICE EL MENU CORRESPONDIENTE!!!"),
             vb::Critical | vb::OKOnly, QStringLiteral("ATENCION!"));
      TerminarPrograma(0);
      return;
    }
  }
  ado::Recordset rs;
  bool abierto = false;
  callado([&] {
    QString sql = QStringLiteral("Select top 1 * from Control_Acceso");
    db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);
    abierto = rs.IsOpen();
  });
  if (!abierto) return;
  callado([&] { rs.AddNew(); });
  callado([&] { rs(QStringLiteral("Maquina")) = Entorno::NombreEquipo().trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Usuario")) = Entorno::UsuarioWindows().trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Formulario")) = formulario.trimmed().toUpper(); });
  callado([&] { rs(QStringLiteral("Tarea")) = tarea.trimmed().toUpper(); });
  callado([&] {
    rs(QStringLiteral("Ingreso")) =
        vbrt::Format(QDateTime::currentDateTime(), FormatoFecha() + QLatin1Char(' ') + FormatoHora());
  });
  callado([&] { rs(QStringLiteral("NombreUsuario")) = gUsuarioSesion; });
  callado([&] { rs.Update(); });
  callado([&] {
    if (rs.IsOpen() && rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
  });
}

// --- Statement batches ------------------------------------------------------------------------------
void AgregarCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevo) {
  if (nuevo) gCamposInsert.clear();
  CampoValor par;
  par.Campo = campo;
  if (valor.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
    par.Valor = QStringLiteral("Null");
  else
    par.Valor = DB_Dll::SQLValue(Variant(valor), tipo).ToString();
  gCamposInsert.append(par);
}

void ArmarInsert(QString& sentencia, QList<CampoValor>& campos, bool limpiar) {
  if (campos.isEmpty()) throw VbError(9, QStringLiteral("Subscript out of range"));
  QStringList columnas, valores;
  for (const CampoValor& c : campos) {
    columnas << c.Campo;
    valores << c.Valor;
  }
  sentencia += QLatin1Char('(') + columnas.join(QLatin1Char(',')) + QLatin1Char(')') +
               QStringLiteral(" VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
  if (limpiar) campos.clear();
}

QString TextoLote(const QStringList& sentencias) {
  const QChar cr(13);
  QString lote = QStringLiteral("BEGIN TRANSACTION ") + cr + cr;
  for (const QString& s : sentencias) {
    if (s.trimmed().isEmpty()) continue;
    lote += cr + s;
  }
  lote += cr;
  return lote;
}

void EjecutarTransaccion(const QStringList& sentencias, bool& fallo, long& errorNativo,
                         bool ignorarDuplicados) {
  fallo = false;
  QString lote;
  Procedimiento p{QString()};
  p.Paso([&] {
    if (sentencias.isEmpty()) throw VbError(9, QStringLiteral("Subscript out of range"));
    lote = TextoLote(sentencias);
  });
  if (p.Abandonado()) return;

  DB_Dll& db = Datos::Db();
  ado::Connection& cnn = Datos::Conexion();
  // The batch is judged by its own statements: errors left by earlier statements
  // on the shared connection must not fail it.
  cnn.Errors().Clear();
  try {
    QString sql = lote;
    db.EjecutaConsultaSQL(sql);
  } catch (...) {
  }
  QString textoError;
  long nativo = 0;
  if (cnn.Errors().Count() > 0) {
    const int n = cnn.Errors().Count();
    nativo = cnn.Errors().Item(0).NativeError;
    fallo = true;
    const int hasta = n == 1 ? 1 : n - 1;
    for (int i = 0; i < hasta; ++i) {
      const ado::Error& e = cnn.Errors().Item(i);
      textoError += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description +
                    QStringLiteral("\r\n");
    }
    if (ignorarDuplicados && nativo == ado::native::DuplicateKey) textoError.clear();
    cnn.Errors().Clear();
  }
  if (fallo) {
    try {
      QString sql = QStringLiteral("ROLLBACK TRANSACTION");
      db.EjecutaConsultaSQL(sql);
    } catch (...) {
    }
    LBM_Common::RegistrarErrorSQL(lote, nativo, textoError);
    if (!textoError.trimmed().isEmpty())
      MsgBox(OcultarClaves(textoError), vb::Critical | vb::OKOnly, QStringLiteral("Aviso al Operador!"));
  } else {
    QString sql = QStringLiteral("COMMIT TRANSACTION");
    db.EjecutaConsultaSQL(sql);
  }
  errorNativo = nativo;
}

// --- Screen set-up and skin -----------------------------------------------------------------------------
void PrepararFormulario(QWidget* formulario) {
  if (!formulario) return;
  auto callado = [](const std::function<void()>& step) {
    try {
      step();
    } catch (...) {
    }
  };
  callado([&] {
    const QString icono = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), QStringLiteral("Iconos"),
                                                 QStringLiteral("IconoDelSistema"),
                                                 QStringLiteral("ICONTAV"));
    // The program's resources hold no icon of that name unless one was added; a
    // missing icon leaves the screen's own.
    for (const QString& ruta : {QStringLiteral(":/") + icono, QStringLiteral(":/icons/") + icono}) {
      if (QFile::exists(ruta)) {
        formulario->setWindowIcon(QIcon(ruta));
        break;
      }
    }
  });
  const QString tipo = QString::fromLatin1(formulario->metaObject()->className());
  if (tipo.compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0 ||
      formulario->objectName().compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0)
    return;
  callado([&] { Entorno::AjustarFormulario(formulario); });
  for (const char* nombre : {"UtilTav1", "TBarRep1", "Util0011"}) {
    callado([&] {
      QObject* barra = formulario->findChild<QObject*>(QString::fromLatin1(nombre));
      if (!barra) return;
      if (auto* tav = qobject_cast<UtilTav*>(barra))
        tav->SetStyleBar(gBarrasPlanas);
      else
        barra->setProperty("StyleBar", gBarrasPlanas);
    });
  }
  callado([] { QCoreApplication::processEvents(); });
}

ArchivoSkin SkinDeEstilo(int estilo) {
  switch (estilo) {
    case 1: return {QStringLiteral("Styles/Vista.cjstyles"), QString()};
    case 2: return {QStringLiteral("Styles/WinXP.Luna.cjstyles"), QString()};
    case 3: return {QStringLiteral("Styles/WinXP.Royale.cjstyles"), QString()};
    case 4: return {QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini")};
    default: return {QStringLiteral("Styles/Office2007.cjstyles"), QString()};
  }
}

void AplicarSkin(QWidget* formulario) {
  if (!formulario) return;
  const QString seccion = Entorno::UsuarioWindows().toUpper() + QStringLiteral("Styles");
  const QString valor = ArchivosIni::LeerValor(QStringLiteral("kt000pr.ini"), seccion,
                                               QStringLiteral("Styles"), QStringLiteral("1"));
  double numero = vbrt::Val(valor);
  if (numero > 32767 || numero < -32768) numero = 0;
  gEstiloSkin = vbrt::CInt(numero);
  const ArchivoSkin skin = SkinDeEstilo(gEstiloSkin);
  SkinFramework* control = formulario->findChild<SkinFramework*>(QStringLiteral("SkinFramework1"));
  if (!control) control = new SkinFramework(formulario);
  control->LoadSkin(CarpetaPrograma() + skin.Archivo, skin.Ajustes);
  control->ApplyWindow(formulario);
  control->SetApplyOptions(control->ApplyOptions() | 1);
}

// --- Launchers ----------------------------------------------------------------------------------------------
namespace {
// A file of the program folder, found whatever the letter case of its name.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre) {
  const QString exacto = carpeta + nombre;
  if (QFileInfo::exists(exacto)) return exacto;
  const QDir dir(carpeta);
  for (const QString& entrada : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (entrada.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(entrada);
  }
  return QString();
}
}  // namespace

void EjecutarReporte(const QString& menu) {
  if (menu.trimmed().isEmpty()) return;
  try {
    // Without a runner there is nothing whose files could be checked: say so, as the
    // runner itself would, rather than report damaged system files.
    if (MotorReportes::Programa().isEmpty()) {
      MsgBox(MotorReportes::kMensajeSinPrograma, vb::OKOnly + vb::Information, MotorReportes::kTituloAviso);
      return;
    }
    const QString carpeta = CarpetaPrograma();
    if (ArchivoEnCarpeta(carpeta, QStringLiteral("KT000R.EXE")).isEmpty()) {
      MsgBox(QStringLiteral("Error de integridad en los Archivos del sistema (KT000R), copie este "
                            "mensaje y comuniquese con su proveedor de software"),
             vb::Critical, QStringLiteral("Aviso al operador"));
      return;
    }
    MotorReportes::ImprimirReporte(QStringLiteral("rp_kt040"), QStringList{QString()}, QString(),
                                   gCadenaDSN, QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString());
    MotorReportes::SetAccionPosterior(10);
  } catch (...) {
  }
}

QStringList ArgumentosModulo(const QString& parametroAdicional) {
  DB_Dll& db = Datos::Db();
  // Each item is one argument: no shell ever splits or reads it, so blanks and
  // shell characters in a value reach the sibling as written.
  return {QStringLiteral(";"),
          QStringLiteral("@server=") + db.gServidor + QLatin1Char(';'),
          QStringLiteral("@dbname=") + db.gDBName + QLatin1Char(';'),
          QStringLiteral("@usuario=") + db.gUsuario + QLatin1Char(';'),
          QStringLiteral("@Password=") + db.gUserPassWord + QLatin1Char(';'),
          QStringLiteral("@ParametroAdicional=") + parametroAdicional + QLatin1Char(';'),
          QStringLiteral("ivra@"),
          QStringLiteral(";")};
}

void EjecutarModulo(const QString& opcion, const QString& parametroAdicional, long& tarea) {
  const QStringList argumentos = ArgumentosModulo(parametroAdicional);
  const QString carpeta = CarpetaPrograma();
  const QString nombre = opcion.mid(6);
  QString programa = ArchivoEnCarpeta(carpeta, nombre);
  if (nombre.trimmed().isEmpty() || programa.isEmpty())
    throw VbError(VbErr::FileNotFound, QStringLiteral("File not found: ") + carpeta + nombre);
  qint64 pid = 0;
  const bool iniciado = QProcess::startDetached(programa, argumentos, carpeta, &pid);
  tarea = iniciado ? static_cast<long>(pid) : 0;
  if (tarea == 0) {
    MsgBox(QStringLiteral("Opcion no Implementada!") + QChar(13) +
               QStringLiteral("Comuniquese con su proveedor de sistemas"),
           vb::Critical, QStringLiteral("Atención"));
  }
}

void AbrirDocumento(const QString& ruta, bool minimizado) {
  // The opener takes a file name, not a command line: a path with blanks needs no
  // quotes, and the quotes of a path that comes already quoted are not part of it.
  QString archivo = ruta;
  if (archivo.size() >= 2 && archivo.startsWith(QLatin1Char('"')) && archivo.endsWith(QLatin1Char('"')))
    archivo = archivo.mid(1, archivo.size() - 2);
  Entorno::AbrirConPrograma(nullptr, QString(), archivo, QString(), QString(), minimizado ? 6 : 0);
}

bool ExisteArchivo(const QString& ruta) {
  try {
    if (ruta.trimmed().isEmpty()) return false;
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile()) return false;
    const bool ok = f.open(QIODevice::ReadOnly);
    f.close();
    return ok;
  } catch (...) {
    return false;
  }
}

// --- Account lookups and server date -------------------------------------------------------------------------
bool BuscarCuenta(QString& codigo, ado::Recordset* rsLlamador, bool soloLectura, bool& porOpcional) {
  DB_Dll& db = Datos::Db();
  ado::Recordset propio;
  ado::Recordset& rs = rsLlamador ? *rsLlamador : propio;
  const int cursor = soloLectura ? 0 : 2;
  const int bloqueo = soloLectura ? 1 : 3;
  auto buscar = [&](const QString& columna) {
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE ") + columna + QStringLiteral(" = '") +
                  Comillas(codigo) + QStringLiteral("'");
    db.AbrirRecordset(sql, rs, nullptr, cursor, bloqueo, -1, true);
    return rs.IsOpen() && !rs.Eof();
  };
  if (buscar(porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
    if (porOpcional) codigo = Utilidades::NoNulo(rs.Value(QStringLiteral("Codigo"))).ToString();
    return true;
  }
  if (porOpcional) return buscar(QStringLiteral("Codigo"));
  if (buscar(QStringLiteral("CodigoOpcional"))) {
    porOpcional = true;
    codigo = Utilidades::NoNulo(rs.Value(QStringLiteral("Codigo"))).ToString();
    return true;
  }
  return false;
}

void ConsultarCuentas(QString& resultado, bool excluirClientesProveedores, bool titulos) {
  QString condicion;
  if (excluirClientesProveedores)
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0 and (TipoVista<>'CL' and TipoVista<>'PR')) ");
  else if (titulos)
    condicion = QStringLiteral("(TITULO = 1 and bloqueo = 0 ) ");
  else
    condicion = QStringLiteral("(TITULO = 0 and bloqueo = 0) ");
  if (!gBuscador) throw VbError(VbErr::ObjectRequired, QStringLiteral("Servicio de consultas no disponible"));
  resultado = gBuscador(QStringLiteral("MA_CUENTAS"), condicion, QStringLiteral("CODIGO"));
}

QDateTime FechaServidor() {
  DB_Dll& db = Datos::Db();
  ado::Recordset rs;
  QString sql = QStringLiteral("select getDate() as fecha");
  db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
  QDateTime resultado;
  if (rs.IsOpen() && !rs.Eof()) {
    const QDateTime f = rs.Value(QStringLiteral("fecha")).ToDate();
    resultado = QDateTime(f.date(), QTime(f.time().hour(), f.time().minute(), f.time().second()));
  } else {
    resultado = QDateTime(QDate::currentDate(), QTime(0, 0));
  }
  db.CierraRecordset(rs);
  return resultado;
}

// --- Date patterns and text ----------------------------------------------------------------------------------------
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }
QString FormatoFechaHora() { return FormatoFecha() + QLatin1Char(' ') + FormatoHora(); }

bool TextoABooleano(const QString& texto) {
  const QString t = texto.toUpper();
  return !(t == QStringLiteral("FALSE") || t == QStringLiteral("FALSO") || t == QStringLiteral("0"));
}

}  // namespace KTStuffContable
