// The object as a whole: creation, connection values, the program-wide texts it
// writes, and the configuration reader and writer.
#include "accounting/KTDLL.h"
#include "platform/util/EstadoPrograma.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "data/ValoresSql.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/AjustesListados.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QRegularExpression>
#include <memory>

namespace {
// The error-log path is kept by this object alone.
QString gArchivoError;

// The function-local static is built on the first call, so gContable and ResetGlobalContable share
// one holder whatever the order of static initialisation.
std::unique_ptr<KTDLL>& Instancia() {
  static std::unique_ptr<KTDLL> instancia;
  return instancia;
}
}  // namespace

KTDLL& gContable() {
  auto& i = Instancia();
  if (!i) i = std::make_unique<KTDLL>();
  // Runs once per process, even when the instance is created again later. The callback clears
  // gArchivoError as well because that text lives outside the object and would survive the reset.
  static const bool unido = EstadoPrograma::Unir([] {
    ResetGlobalContable();
    gArchivoError.clear();
  });
  (void)unido;
  return *i;
}

// Destroys the object, so a reference kept from an earlier gContable() call dangles afterwards.
void ResetGlobalContable() { Instancia().reset(); }

// Twelve Cfg lookups, six per call. GrabaCfg does not refresh these fields, so an instance keeps
// the digits it read here.
KTDLL::KTDLL() {
  LeeDigitosNiveles();
  LeeLongitudesNiveles();
}

KTDLL::~KTDLL() = default;

// The values are copied at the moment of the call; changing gServidor or gUserPassWord later has
// no effect on gDB() until this runs again.
void KTDLL::OpenADOServer() {
  DB_Dll& db = gDB();
  db.gProveedor = db.pSQLOLEDB();
  db.gDBName = gDBName;
  db.gServidor = gServidor;
  db.gUsuario = gUsuario;
  db.gUserPassWord = gUserPassWord;
  db.OpenServerADODB(false, 3, QString(), true, true);
}

void KTDLL::SetPeriodoActivo(const Variant& valor) { KTStuffContable::gPeriodo = valor.ToString(); }

// The listings get the name at once, while gDB() receives it in OpenADOServer.
void KTDLL::SetDbname(const QString& valor) {
  gDBName = valor;
  Listados::SetBaseDatos(valor);
}

void KTDLL::SetUsuario(const QString& valor) {
  gUsuario = valor;
  gDB().gUsuario = valor;
}

void KTDLL::SetSconect(const QString& valor) {
  KTStuffContable::gCadenaConexion = valor;
  Listados::SetConexion(valor);
}

Variant KTDLL::ProductVersion() const { return Variant(KTStuffContable::gVersion); }

void KTDLL::SetProductVersion(const Variant& valor) { KTStuffContable::gVersion = valor.ToString(); }

Variant KTDLL::ArchivoError() const { return Variant(gArchivoError); }

void KTDLL::SetArchivoError(const Variant& valor) {
  gArchivoError = valor.ToString();
  // Only the test is trimmed: a path with text is kept as given. The default is stored back, so
  // ArchivoError() returns the path really in use.
  if (vbrt::Trim(gArchivoError).isEmpty())
    gArchivoError = Utilidades::ConBarra(KTStuffContable::CarpetaPrograma()) + QStringLiteral("TVErr.Log");
  Utilidades::SetArchivoLog(gArchivoError);
}

QString KTDLL::Cfg(const QString& Campo) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("Cfg"));
  ado::Recordset rs;
  QString valor;
  p.Paso([&] {
    db.AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ?"), {Variant(Campo)}, rs,
                      nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
  });
  p.Paso([&] {
    // The single space lets a caller tell a missing key from an empty value.
    if (rs.Eof())
      valor = QStringLiteral(" ");
    else
      valor = ValoresSql::Texto(rs.Value(QStringLiteral("Valor")));
  });
  p.Paso([&] { rs.Close(); });
  // Giving up at any step, even the Close, discards a value already read.
  if (p.Abandonado()) {
    if (p.UltimoError().Number() != ado::err::InvalidConnection) db.CierraRecordset(rs);
    return QString();
  }
  return valor;
}

void KTDLL::GrabaCfg(const QString& Campo, const Variant& Valor) {
  DB_Dll& db = gDB();
  Procedimiento p(QStringLiteral("GrabaDfg"));
  const QString clave = vbrt::Trim(Campo);
  // A save of its own: a database busy with another workstation's work gives the busy
  // box, and a value not written leaves the stored one as it was.
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(db.gCnn, p);
  // Without a transaction nothing is written.
  if (!t) return;
  t->Paso(p, [&] {
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = ?"), {Variant(clave)}, LrcsConfig,
                      nullptr, ado::adOpenDynamic, ado::adLockOptimistic, true);
  });
  t->Paso(p, [&] {
    // If several rows share the key, only the first is overwritten.
    if (LrcsConfig.Eof())
      LrcsConfig.AddNew();
    else
      LrcsConfig.MoveFirst();
  });
  t->Paso(p, [&] { LrcsConfig(QStringLiteral("Clave")).SetValue(Variant(clave)); });
  t->Paso(p, [&] { LrcsConfig(QStringLiteral("Valor")).SetValue(Variant(vbrt::Trim(Valor.ToString()))); });
  t->Paso(p, [&] { LrcsConfig.Update(); });
  // Confirmed only when every step succeeded.
  if (!t->Fallida()) t->Confirmar();
  if (p.Abandonado()) return;
  p.Paso([&] { db.CierraRecordset(LrcsConfig); });
}

// --- Code levels ------------------------------------------------------------------------------------
namespace {
// A missing key (" ") and an empty value both give 0, a level without digits.
std::int16_t Numero(const QString& valor) { return vbrt::CInt(vbrt::Val(valor)); }
}  // namespace

void KTDLL::LeeDigitosNiveles() {
  D_Capitulo = Numero(Cfg(QStringLiteral("Digitos_Capitulo")));
  D_SubCapitulo = Numero(Cfg(QStringLiteral("Digitos_SubCapitulo")));
  D_Rubro = Numero(Cfg(QStringLiteral("Digitos_Rubro")));
  D_SubRubro = Numero(Cfg(QStringLiteral("Digitos_SubRubro")));
  D_Cuenta = Numero(Cfg(QStringLiteral("Digitos_Cuenta")));
  D_SubCuenta = Numero(Cfg(QStringLiteral("Digitos_SubCuenta")));
  // Summing as double leaves the narrowing to 16 bits to CInt.
  D_Total = vbrt::CInt(static_cast<double>(D_Capitulo) + D_SubCapitulo + D_Rubro + D_SubRubro + D_Cuenta +
                       D_SubCuenta);
}

// Each level adds its digits to the previous total, so the order matters: digits 1, 1, 1, 2, 2, 2
// give lengths 1, 2, 3, 5, 7, 9. A level with 0 digits repeats the length above it.
void KTDLL::LeeLongitudesNiveles() {
  // These upper-case keys reach the same rows as LeeDigitosNiveles only because the lookup ignores
  // letter case.
  auto leer = [this](const char* clave) { return vbrt::Val(Cfg(QString::fromLatin1(clave))); };
  TD_Capitulo = vbrt::CInt(leer("DIGITOS_CAPITULO"));
  TD_SubCapitulo = vbrt::CInt(leer("DIGITOS_SUBCAPITULO") + TD_Capitulo);
  TD_Rubro = vbrt::CInt(leer("DIGITOS_RUBRO") + TD_SubCapitulo);
  TD_SubRubro = vbrt::CInt(leer("DIGITOS_SUBRUBRO") + TD_Rubro);
  TD_Cuenta = vbrt::CInt(leer("DIGITOS_CUENTA") + TD_SubRubro);
  TD_SubCuenta = vbrt::CInt(leer("DIGITOS_SUBCUENTA") + TD_Cuenta);
  TD_Total = TD_SubCuenta;
}
