#include "assets/ContabilizacionPlanilla.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "data/LoteInsercion.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace ContabilizacionPlanilla {

namespace {

using R = RegPlanilla;
using NumerosPlanilla::Importe;
using NumerosPlanilla::NumeroInicial;

const QString kAtencion = QStringLiteral("Atencion!!!");
const QString kAvisoOperador = QStringLiteral("Aviso al Operador!");

GeneracionPlanillas::ObservadorAvance& Observador() {
  static GeneracionPlanillas::ObservadorAvance observador;
  static const bool unido = EstadoPrograma::Unir([] { observador = nullptr; });
  (void)unido;
  return observador;
}

long long Entero(QStringView texto) { return static_cast<long long>(NumeroInicial(texto)); }

// The fields of a record read in place: a posting reads a dozen of them from every
// record of the file, and none needs a string of its own.
long long Entero(const RegPlanilla& r, R::Campo campo) {
  R::Lugar lugar;
  return Entero(r.Vista(campo, lugar));
}

// A row is new while its saved flag reads 0.
bool Nueva(const RegPlanilla& r) { return r.NumeroDe(R::Grabado) == 0; }

// The single row of a written-off asset with nothing stored has no ordinal: it is
// shown, never posted nor stored.
bool SoloVista(const RegPlanilla& r) {
  R::Lugar lugar;
  return r.VistaRecortada(R::PeriodosTranscurridos, lugar).isEmpty();
}

// Dates of the sheet and of the boxes are day/month/year texts; the database gets
// them as dates.
std::optional<QDateTime> Fecha(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return std::nullopt;
  for (const char* formato : {"d/M/yyyy", "d-M-yyyy", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(formato));
    if (d.isValid()) return d.startOfDay();
  }
  if (vbrt::IsDate(t)) return QDateTime(vbrt::CDate(t).date().startOfDay());
  return std::nullopt;
}

void Avanzar(const QString& linea) {
  if (Observador()) Observador()(linea, QString());
  bool cancelado = false;  // the window has no Cancel button
  Progreso::Avanzar(cancelado, linea);
}

// The progress window and the sheet file are closed on every way out.
struct VentanaProgreso {
  VentanaProgreso() {
    Progreso::Abrir(QStringLiteral("Actualización de Datos"), false);
    Progreso::SetVisible(false);
  }
  ~VentanaProgreso() { Progreso::Terminar(); }
};

// A field that must hold a whole number: digits, with a sign when allowed.
bool EsEntero(QStringView texto, bool conSigno = false) {
  QStringView t = texto.trimmed();
  if (conSigno && (t.startsWith(u'-') || t.startsWith(u'+'))) t = t.sliced(1);
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// An amount field: blank, or a number the posting can hold as an amount.
bool EsImporte(QStringView texto) {
  if (texto.trimmed().isEmpty()) return true;
  try {
    // A number is read once: what is no number gives nothing.
    return NumerosPlanilla::ImporteDeNumero(texto).has_value();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // out of an amount's range: the record is refused
    return false;
  }
}

// Why a record cannot be posted as it reads, or empty when it reads as a record.
QString DefectoRegistro(const RegPlanilla& r, int cantidadPlanillas) {
  R::Lugar lugar;
  auto texto = [&](R::Campo campo) { return r.Vista(campo, lugar); };
  auto vacio = [&](R::Campo campo) { return r.VistaRecortada(campo, lugar).isEmpty(); };
  if (texto(R::FinDeLinea) != u"\r\n") return QStringLiteral("no termina como un registro");
  if (!EsEntero(texto(R::NroPlanilla)) || Entero(texto(R::NroPlanilla)) < 1)
    return QStringLiteral("el número de planilla \"") + r.Recortado(R::NroPlanilla) + QStringLiteral("\" no es válido");
  if (cantidadPlanillas > 0 && Entero(texto(R::NroPlanilla)) > cantidadPlanillas)
    return QStringLiteral("la planilla %1 no está entre las %2 generadas").arg(r.Recortado(R::NroPlanilla)).arg(cantidadPlanillas);
  if (vacio(R::Cuenta_Contable)) return QStringLiteral("no tiene cuenta de bienes de uso");
  if (!EsEntero(texto(R::Codigo))) return QStringLiteral("el código del bien no es válido");
  if (!vacio(R::ID) && !EsEntero(texto(R::ID))) return QStringLiteral("el ID no es válido");
  if (!EsEntero(texto(R::Ejercicio))) return QStringLiteral("el ejercicio no es válido");
  if (!vacio(R::PeriodosTranscurridos) && !EsEntero(texto(R::PeriodosTranscurridos)))
    return QStringLiteral("los periodos transcurridos no son válidos");
  for (R::Campo campo : {R::Grabado, R::DadoDeBaja, R::Topeado, R::Blanqueado})
    if (!vacio(campo) && !EsEntero(texto(campo), true))
      return QStringLiteral("el campo ") + QString::fromLatin1(R::Definicion(campo).nombre) + QStringLiteral(" no es válido");
  for (R::Campo campo : {R::Cant_Meses, R::Vida_Util, R::IDCONTROL, R::COSTO, R::COEFICIENTE, R::CA_VC,
                         R::Valor_Recupero, R::PORCENTAJE_DEP, R::DEP_EJERCICIO, R::DEP_AJUSTADA, R::DEP_ACUMULADA,
                         R::DIF_DEP_AJUSTADA})
    if (!EsImporte(texto(campo)))
      return QStringLiteral("el importe ") + QString::fromLatin1(R::Definicion(campo).nombre) + QStringLiteral(" no es válido");
  return QString();
}

// The sheet file read whole and checked before anything is posted: a length that is
// not a whole number of records, a record that does not read as one, sheets out of
// order or past the generation's count refuse the posting with one message.
// Where the records of a reading lie: the file mapped into memory, or its bytes
// read at once where it cannot be mapped. The records read them in place.
struct Fuente {
  std::shared_ptr<ArchivoPlanilla> archivo;
  QByteArray leidos;
};

struct Lectura {
  Fuente datos;
  std::vector<RegPlanilla> registros;
  QString rechazo;
};

// Why an account of the sheet file cannot take the posting's lines, by the rule every
// posting follows, or empty when it can. An account outside the user's chart (hidden
// from him included) would post lines nobody can see or report; a title, retired or
// blocked one takes no entries. Each code is read once.
class CuentasImputables {
 public:
  QString Rechazo(const QString& codigo) {
    auto it = leidas_.constFind(codigo);
    if (it == leidas_.constEnd())
      it = leidas_.insert(codigo, AlmacenContable::ImputacionDe(AlmacenContable::LeerCuenta(codigo)));
    switch (*it) {
      case AlmacenContable::Imputacion::Imputable: return QString();
      case AlmacenContable::Imputacion::FueraDelPlan: return QStringLiteral("no está en el plan de cuentas");
      case AlmacenContable::Imputacion::DadaDeBaja: return QStringLiteral("está dada de baja");
      case AlmacenContable::Imputacion::Bloqueada: return QStringLiteral("está bloqueada");
      case AlmacenContable::Imputacion::Titulo: return QStringLiteral("es una cuenta título, que no admite asientos");
    }
    return QString();
  }

 private:
  QHash<QString, AlmacenContable::Imputacion> leidas_;
};

// A stored row's key: its asset, improvement and fiscal year.
struct Clave {
  long long codigo = 0, id = 0, ejercicio = 0;
  bool operator==(const Clave&) const = default;
};
size_t qHash(const Clave& c, size_t semilla = 0) { return qHashMulti(semilla, c.codigo, c.id, c.ejercicio); }

Lectura LeerArchivo(const QString& ruta, int cantidadPlanillas) {
  Lectura l;
  l.datos.archivo = std::make_shared<ArchivoPlanilla>();
  ArchivoPlanilla& archivo = *l.datos.archivo;
  archivo.Abrir(ruta);
  const QString nombre = QFileInfo(ruta).fileName();
  auto rechazar = [&](const QString& motivo) {
    l.registros.clear();
    l.rechazo = QStringLiteral("El archivo de la planilla %1 no se puede contabilizar: %2. No se realizó ningún asiento.")
                    .arg(nombre, motivo);
    return l;
  };
  const qint64 largo = QFileInfo(ruta).size();
  if (largo == 0) return rechazar(QStringLiteral("está vacío"));
  if (largo % RegPlanilla::Largo != 0)
    return rechazar(QStringLiteral("su largo (%1 bytes) no es un número entero de registros de %2 bytes")
                        .arg(largo)
                        .arg(RegPlanilla::Largo));
  // The whole file at once; each record reads its bytes where they lie.
  QByteArrayView bytes = archivo.Mapear();
  if (bytes.size() != largo) {
    l.datos.leidos = archivo.LeerBytes();
    bytes = l.datos.leidos;
  }
  const qint64 n = bytes.size() / RegPlanilla::Largo;
  l.registros.reserve(static_cast<size_t>(n));
  long long anterior = 0;
  CuentasImputables imputables;
  // Each stored row is one asset's (or improvement's) fiscal year: the first record
  // that holds it, by key.
  QHash<Clave, qint64> claves;
  claves.reserve(static_cast<qsizetype>(n));
  // The last account of each kind found in the chart: consecutive records share
  // their accounts, so the chart is asked only when one changes.
  std::array<QString, 3> vistas;
  for (qint64 i = 1; i <= n; ++i) {
    RegPlanilla r = RegPlanilla::Sobre(bytes.sliced((i - 1) * RegPlanilla::Largo, RegPlanilla::Largo));
    const QString defecto = DefectoRegistro(r, cantidadPlanillas);
    if (!defecto.isEmpty()) return rechazar(QStringLiteral("en el registro %1 %2").arg(i).arg(defecto));
    const long long hoja = Entero(r, R::NroPlanilla);
    if (hoja < anterior)
      return rechazar(QStringLiteral("el registro %1 (planilla %2) está fuera de orden").arg(i).arg(hoja));
    anterior = hoja;
    if (!SoloVista(r)) {
      const Clave clave{Entero(r, R::Codigo), Entero(r, R::ID), Entero(r, R::Ejercicio)};
      const auto previo = claves.constFind(clave);
      if (previo != claves.constEnd())
        return rechazar(QStringLiteral("el registro %1 repite el bien %2, ID %3, ejercicio %4 del registro %5")
                            .arg(i)
                            .arg(clave.codigo)
                            .arg(clave.id)
                            .arg(clave.ejercicio)
                            .arg(*previo));
      claves.insert(clave, i);
      size_t k = 0;
      for (const auto& [campo, nombre] :
           {std::pair{R::Cuenta_Contable, "del bien"}, std::pair{R::Cuenta_Ejercicio, "de depreciación del ejercicio"},
            std::pair{R::Cuenta_Acumulada, "de depreciación acumulada"}}) {
        R::Lugar lugar;
        const QStringView cuenta = r.VistaRecortada(campo, lugar);
        QString& vista = vistas[k++];
        // A blank account of the year posts nothing on its own; the asset's is
        // checked above.
        if (cuenta.isEmpty() && campo != R::Cuenta_Contable) continue;
        if (!vista.isNull() && cuenta == vista) continue;
        if (const QString motivo = imputables.Rechazo(cuenta.toString()); !motivo.isEmpty())
          return rechazar(QStringLiteral("en el registro %1 la cuenta %2 (%3) %4")
                              .arg(i)
                              .arg(QString::fromUtf8(nombre), cuenta.toString(), motivo));
        vista = cuenta.toString();
      }
    }
    l.registros.push_back(std::move(r));
  }
  return l;
}

// --- What a posting will do, worked out before anything is written ---------------------

enum class Clase { Ajuste, DepAjustada, DepEjercicio };

struct Sumas {
  Currency costo, caVc, depEjercicio, depAjustada, difDepAjustada, cocientes;
};

// Consecutive stored rows that share one asset account.
struct Grupo {
  size_t desde = 0, hasta = 0;  // rows [desde, hasta] of the plan
  bool contabiliza = false;      // some row is new
  Sumas sumas;
  std::vector<Clase> asientos;
};

struct Plan {
  Fuente datos;                    // the file's bytes, which the rows read in place
  std::vector<RegPlanilla> filas;  // the rows that are stored, in the file's order
  std::vector<Grupo> grupos;
  QString rechazo;                 // why the posting cannot be made, or empty
};

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

Plan Planear(const QString& ruta, int cantidadPlanillas) {
  Plan plan;
  Lectura lectura = LeerArchivo(ruta, cantidadPlanillas);
  if (!lectura.rechazo.isEmpty()) {
    plan.rechazo = lectura.rechazo;
    return plan;
  }
  plan.datos = lectura.datos;
  for (RegPlanilla& r : lectura.registros)
    if (!SoloVista(r)) plan.filas.push_back(std::move(r));

  // Whether two rows share their asset account: the same bytes are the same
  // account, and only different ones are compared as the runtime compares texts.
  auto mismaCuenta = [](const RegPlanilla& a, const RegPlanilla& b) {
    const RegPlanilla::DefinicionCampo& d = R::Definicion(R::Cuenta_Contable);
    if (QByteArrayView(a.Bytes()).sliced(d.desde, d.ancho) == QByteArrayView(b.Bytes()).sliced(d.desde, d.ancho))
      return true;
    return vbrt::TextoIgual(a.Recortado(R::Cuenta_Contable), b.Recortado(R::Cuenta_Contable));
  };
  for (size_t i = 0; i < plan.filas.size(); ++i) {
    const RegPlanilla& r = plan.filas[i];
    if (plan.grupos.empty() || !mismaCuenta(r, plan.filas[plan.grupos.back().hasta]))
      plan.grupos.push_back(Grupo{i, i, false, {}, {}});
    Grupo& g = plan.grupos.back();
    g.hasta = i;
    if (!Nueva(r)) continue;
    g.contabiliza = true;
    const Currency coeficiente = r.ImporteDe(R::COEFICIENTE);
    if (coeficiente == Currency() && plan.rechazo.isEmpty())
      plan.rechazo = QStringLiteral("La planilla %1 (Código %2) tiene coeficiente 0 en el ejercicio %3: corrija el "
                                    "coeficiente antes de realizar los asientos. No se realizó ningún asiento.")
                         .arg(r.Recortado(R::NroPlanilla), r.Recortado(R::Codigo), r.Recortado(R::Ejercicio));
    Sumas& s = g.sumas;
    s.costo += r.ImporteDe(R::COSTO);
    s.caVc += r.ImporteDe(R::CA_VC);
    s.depEjercicio += r.ImporteDe(R::DEP_EJERCICIO);
    const Currency depAjustada = r.ImporteDe(R::DEP_AJUSTADA);
    s.depAjustada += depAjustada;
    s.difDepAjustada += r.ImporteDe(R::DIF_DEP_AJUSTADA);
    if (coeficiente != Currency())
      s.cocientes += Currency::FromDouble(depAjustada.ToDouble() / coeficiente.ToDouble());
  }

  for (Grupo& g : plan.grupos) {
    if (!g.contabiliza) continue;
    const RegPlanilla& ultima = plan.filas[g.hasta];
    if (g.sumas.costo - g.sumas.caVc != Currency()) g.asientos.push_back(Clase::Ajuste);
    if (g.sumas.difDepAjustada != Currency()) g.asientos.push_back(Clase::DepAjustada);
    if (ultima.NumeroDe(R::Vida_Util) != 0) g.asientos.push_back(Clase::DepEjercicio);
    if (!plan.rechazo.isEmpty()) continue;
    const QString cuenta = ultima.Recortado(R::Cuenta_Contable);
    auto falta = [&](R::Campo campo, const QString& nombre) {
      if (!ultima.Recortado(campo).isEmpty() || !plan.rechazo.isEmpty()) return;
      plan.rechazo = QStringLiteral("La cuenta de bienes de uso %1 no tiene informada la cuenta de %2: no se puede "
                                    "realizar su asiento. No se realizó ningún asiento.")
                         .arg(cuenta.isEmpty() ? QStringLiteral("(sin código, planilla ") + ultima.Recortado(R::NroPlanilla) +
                                                     QLatin1Char(')')
                                               : cuenta,
                              nombre);
    };
    for (Clase c : g.asientos) {
      if (c == Clase::Ajuste && cuenta.isEmpty() && plan.rechazo.isEmpty())
        plan.rechazo = QStringLiteral("La planilla %1 no tiene cuenta de bienes de uso: no se puede realizar su "
                                      "asiento. No se realizó ningún asiento.")
                           .arg(ultima.Recortado(R::NroPlanilla));
      if (c != Clase::Ajuste) falta(R::Cuenta_Acumulada, QStringLiteral("Depreciación Acumulada"));
      if (c == Clase::DepEjercicio) falta(R::Cuenta_Ejercicio, QStringLiteral("Depreciación del Ejercicio"));
    }
  }
  return plan;
}

bool UsaCuentaREI(const Plan& plan) {
  for (const Grupo& g : plan.grupos)
    for (Clase c : g.asientos)
      if (c != Clase::DepEjercicio) return true;
  return false;
}

// --- The statements ------------------------------------------------------------------------------

// An INSERT whose values are bound, its columns in the order they are added.
class Insercion {
 public:
  explicit Insercion(QString tabla) : tabla_(std::move(tabla)) {}
  Insercion& operator()(const QString& columna, const Variant& valor) {
    columnas_ << columna;
    valores_ << valor;
    return *this;
  }
  QString Sql() const {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas_.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + tabla_ + QStringLiteral(" (") + columnas_.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  const QList<Variant>& Valores() const { return valores_; }

 private:
  QString tabla_;
  QStringList columnas_;
  QList<Variant> valores_;
};

// The database's errors of a failed statement, as the batch runner reports them.
struct Fallo {
  QString sentencia;
  QString texto;
  long nativo = 0;
};

class Contabilizacion {
 public:
  Contabilizacion(Plan& plan, CajasAsiento& cajas, Lbc_Asiento& asiento)
      : plan_(plan), cajas_(cajas), asiento_(asiento), cn_(gDB().gCnn) {}

  bool Ejecutar();
  bool HuboAsientos() const { return hayLineas_; }
  const Resumen& Hecho() const { return resumen_; }

 private:
  // The date, month and voucher number of the boxes; false, told, when the date is not one.
  bool LeerCajas();
  // Inside the transaction: the first control id, and the voucher numbers the entries
  // take when they are numbered.
  long long TomarNumeros();
  QSet<QPair<long long, long long>> HojasGuardadas();
  // The sheets' rows and the groups' entries, from the control id `control` on.
  void Escribir(long long control, QSet<QPair<long long, long long>> guardadas);
  void Sentencia(const QString& sql, const QList<Variant>& valores = {});
  void Sentencia(const Insercion& ins) { Sentencia(ins.Sql(), ins.Valores()); }
  // One statement run once for each list of values, compiled once.
  void Lote(const QString& sql, const std::vector<QList<Variant>>& filas);
  // The stored rows added since the last time, as one step: a retry goes on from the
  // first row the refused statement held.
  void Insertar();
  // Keeps what the engine said of a refused statement, with the values it was given,
  // for the error box and the log.
  void AnotarFallo(const QString& sql, const QString& literales);
  void Fila(const RegPlanilla& r, long long idControl);
  void Vaciar();
  void AvisarFallo();
  void Asiento(Clase clase, const Grupo& g, long long control);
  void Linea(Clase clase, int secuencia, const QString& cuenta, const QString& lado, Currency importe);
  void Control(const Grupo& g, long long id);
  QDate FechaDelServidor();

  Plan& plan_;
  CajasAsiento& cajas_;
  Lbc_Asiento& asiento_;
  ado::Connection& cn_;
  Procedimiento p_{QStringLiteral("GeneraAsientos")};
  std::unique_ptr<Transaccion> t_;
  std::optional<Fallo> fallo_;
  Resumen resumen_;
  QDateTime fecha_;
  int mes_ = 0;
  QDate hoy_;
  long long numeroAsiento_ = 0;
  bool numerado_ = false;
  bool hayLineas_ = false;
  bool numeraComprobantes_ = false;
  long long numeroComprobante_ = 0;
  QString numeroTexto_;  // the voucher number the next line carries
  QString talonario_;    // why the receipt books refused the posting's vouchers
  std::vector<QList<Variant>> borrar_;  // the sheets (asset, improvement) to delete
  // The stored rows still to write.
  LoteInsercion filas_{cn_, QStringLiteral(
      "INSERT INTO MV_CALCULO_BIENES (Codigo,ID,Cuenta,Periodo,FECHA_CIERRE,PERIODO_DE_CALCULO,COSTO,COEFICIENTE,"
      "CA_VC,Valor_Recupero,PORCENTAJE_DEP,DEP_EJERCICIO,DEP_ACUMULADA,DEP_AJUSTADA,DIF_DEP_AJUSTADA,IDCONTROL) "
      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")};
  QHash<QString, std::optional<QDateTime>> cierres_;  // each closing-date text read
  // The texts of the row before, shared by the rows that repeat them.
  QString cuenta_, meses_;
  static constexpr std::size_t kFilasPorLote = 50;
};

namespace {
QString Literales(const QList<Variant>& valores) {
  QStringList textos;
  for (const Variant& v : valores) textos << (v.IsNull() || v.IsEmpty() ? QStringLiteral("NULL") : v.ToString());
  return textos.join(QStringLiteral(", "));
}
}  // namespace

void Contabilizacion::Sentencia(const QString& sql, const QList<Variant>& valores) {
  if (!t_ || t_->Fallida()) return;
  t_->Paso(p_, [&] {
    try {
      cn_.Execute(sql, valores);
    } catch (...) {
      AnotarFallo(sql, Literales(valores));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::Lote(const QString& sql, const std::vector<QList<Variant>>& filas) {
  if (!t_ || t_->Fallida() || filas.empty()) return;
  t_->Paso(p_, [&] {
    try {
      cn_.ExecuteBatch(sql, filas);
    } catch (...) {
      QStringList literales;
      for (const QList<Variant>& valores : filas) literales << QLatin1Char('(') + Literales(valores) + QLatin1Char(')');
      AnotarFallo(sql, literales.join(QStringLiteral(", ")));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::Insertar() {
  if (!t_ || t_->Fallida() || filas_.Pendientes() == 0) return;
  t_->Paso(p_, [&] {
    try {
      filas_.Enviar();
    } catch (...) {
      QStringList literales;
      for (const QList<Variant>& valores : filas_.PorEscribir())
        literales << QLatin1Char('(') + Literales(valores) + QLatin1Char(')');
      AnotarFallo(filas_.Sentencia(), literales.join(QStringLiteral(", ")));
      throw;
    }
    fallo_.reset();
  });
}

void Contabilizacion::AnotarFallo(const QString& sql, const QString& literales) {
  Fallo f;
  f.sentencia = sql + QStringLiteral(" -- ") + literales;
  const ado::Errors& errores = cn_.Errors();
  for (int i = 0; i < errores.Count(); ++i) {
    if (i == 0) f.nativo = errores.Item(i).NativeError;
    f.texto += QString::number(errores.Item(i).NativeError) + QStringLiteral(" : ") + errores.Item(i).Description +
               QStringLiteral("\r\n");
  }
  fallo_ = f;
}

QDate Contabilizacion::FechaDelServidor() {
  // Not every engine knows getDate(); the machine's date stands in, as when the
  // server gives no row.
  try {
    ado::Recordset rs = cn_.Execute(QStringLiteral("select getDate() as fecha"));
    if (rs.IsOpen() && !rs.Eof()) {
      const QDateTime f = rs.Value(QStringLiteral("fecha")).ToDate();
      if (f.isValid()) return f.date();
    }
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // an engine without getDate(): the machine's date serves
  }
  cn_.Errors().Clear();
  return QDate::currentDate();
}

bool Contabilizacion::Ejecutar() {
  if (!LeerCajas()) return false;
  p_.SetIgnorarTermina(true);

  // The write transaction begins before anything is read, and its first statement
  // takes the write lock: a posting or reversal started meanwhile from another
  // workstation waits (or fails) instead of taking the same numbers. A database
  // busy with another user's save is told as such, and may be retried.
  t_ = Transaccion::Abrir(cn_, p_);
  if (!t_) {
    AvisarFallo();
    return false;
  }
  Sentencia(QStringLiteral("UPDATE CONTROL_MV_CALCULO SET ID = ID WHERE ID = (SELECT MAX(ID) FROM CONTROL_MV_CALCULO)"));
  const long long control = TomarNumeros();
  if (!talonario_.isEmpty()) {
    t_.reset();  // refused before anything was written: the lock is all it undoes
    MsgBox(talonario_ + QStringLiteral("\r\nNo se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado(),
           vb::Critical | vb::OKOnly, kAvisoOperador);
    return false;
  }
  Escribir(control, HojasGuardadas());
  if (!t_->Confirmar()) {
    t_.reset();
    AvisarFallo();
    return false;
  }
  if (numeraComprobantes_ && hayLineas_) cajas_.NUMERO = numeroTexto_;
  return true;
}

bool Contabilizacion::LeerCajas() {
  const std::optional<QDateTime> fecha = Fecha(cajas_.FECHA);
  if (!fecha) {
    MsgBox(QStringLiteral("La fecha \"") + cajas_.FECHA.trimmed() +
               QStringLiteral("\" no es válida. No se realizó ningún asiento."),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  fecha_ = *fecha;
  mes_ = fecha_.date().month();
  numeroComprobante_ = Entero(cajas_.NUMERO);
  numeroTexto_ = vbrt::Trim(cajas_.NUMERO);
  return true;
}

long long Contabilizacion::TomarNumeros() {
  long long control = 0;
  t_->Paso(p_, [&] {
    control = gDB().BuscaMaximo(QStringLiteral("CONTROL_MV_CALCULO"), QStringLiteral("ID"), Variant(3)).ToLong() + 1;
  });
  if (!t_->Fallida()) {
    hoy_ = FechaDelServidor();
    numeraComprobantes_ = !vbrt::Trim(cajas_.LETRA).isEmpty() && !asiento_.ComprobanteEntrada(cajas_.TC);
  }
  int cantidad = 0;
  for (const Grupo& g : plan_.grupos) cantidad += static_cast<int>(g.asientos.size());
  if (numeraComprobantes_ && cantidad > 0 && !t_->Fallida()) {
    // The box holds what was proposed before the user confirmed; the numbers are
    // taken here, under the counter's lock, so that no two postings share one.
    const long long propuesto = numeroComprobante_;
    t_->Paso(p_, [&] {
      const ComprobantesReservados reserva = ReservarComprobantes(cajas_.TC, cajas_.SUCURSAL, cajas_.LETRA, propuesto,
                                                                  cantidad, KTStuffContable::gUNegocio);
      numeroComprobante_ = reserva.numero;
      talonario_ = reserva.rechazo;
    });
    if (!talonario_.isEmpty()) t_->Fallar();
    if (!t_->Fallida() && numeroComprobante_ != propuesto) {
      resumen_.propuestoTomado = numeroTexto_;
      numeroTexto_ = vbrt::Format(double(numeroComprobante_), QStringLiteral("00000000"));
    }
  }
  return control;
}

QSet<QPair<long long, long long>> Contabilizacion::HojasGuardadas() {
  // The sheets the table holds rows of, read under the write lock: only those are
  // deleted before their rows are written again. Most sheets of a posting have never
  // been stored, and a delete that finds nothing still costs a statement run.
  QSet<QPair<long long, long long>> guardadas;
  if (!plan_.filas.empty() && !t_->Fallida()) {
    long long menor = Entero(plan_.filas.front(), R::Codigo), mayor = menor;
    for (const RegPlanilla& r : plan_.filas) {
      const long long codigo = Entero(r, R::Codigo);
      menor = std::min(menor, codigo);
      mayor = std::max(mayor, codigo);
    }
    t_->Paso(p_, [&] {
      guardadas.clear();
      cn_.ForEachRow(QStringLiteral("SELECT DISTINCT CODIGO, ID FROM MV_CALCULO_BIENES WHERE CODIGO BETWEEN ? AND ?"),
                     {Variant(menor), Variant(mayor)}, [&](const QList<Variant>& f) {
                       guardadas.insert({f[0].ToLong(), f[1].ToLong()});
                     });
    });
  }
  return guardadas;
}

void Contabilizacion::Escribir(long long control, QSet<QPair<long long, long long>> guardadas) {
  QString hojaAnterior;
  const long long anio = Entero(KTStuffContable::gPeriodo);
  // A value that fails to convert half way ends the posting with its box and rolls
  // it back; retrying it alone would post the statements before it twice.
  try {
    for (const Grupo& g : plan_.grupos) {
      if (t_->Fallida()) break;
      for (size_t i = g.desde; i <= g.hasta && !t_->Fallida(); ++i) {
        const RegPlanilla& r = plan_.filas[i];
        R::Lugar lugar;
        const QStringView hoja = r.VistaRecortada(R::NroPlanilla, lugar);
        if (hoja != hojaAnterior) {
          // A sheet met again in the file finds the rows it wrote the first time.
          const QPair<long long, long long> clave{Entero(r, R::Codigo), Entero(r, R::ID)};
          if (guardadas.contains(clave))
            borrar_.push_back({Variant(clave.first), Variant(clave.second)});
          else
            guardadas.insert(clave);
          hojaAnterior = hoja.toString();
        }
        if (i == g.hasta && g.contabiliza)
          for (Clase c : g.asientos) Asiento(c, g, control);
        // Every new row of the group carries the group's control id, whatever its
        // year, so that annulling the control takes all of them back.
        const bool nueva = Nueva(r) && (g.contabiliza || Entero(r, R::Ejercicio) == anio);
        Fila(r, nueva ? control : std::llround(r.NumeroDe(R::IDCONTROL)));
      }
      if (!g.asientos.empty()) ++control;
    }
    Vaciar();
  } catch (...) {
    const VbError e = Procedimiento::ErrorActual();
    t_->Fallar();
    fallo_ = Fallo{QStringLiteral("GeneraAsientos"), QString::number(e.Number()) + QStringLiteral(" : ") +
                                                         e.Description() + QStringLiteral("\r\n"),
                   e.Number()};
  }
}

// After the rollback, as the batch runner reports a failed batch: the failure in
// AUX_ERR, then the engine's numbers and descriptions, and that nothing was posted.
void Contabilizacion::AvisarFallo() {
  const QString texto = fallo_ ? fallo_->texto : p_.HuboError() ? p_.UltimoError().Description() + QStringLiteral("\r\n")
                                                                 : QString();
  try {
    LBM_Common::RegistrarErrorSQL(fallo_ ? fallo_->sentencia : QStringLiteral("GeneraAsientos"),
                                  fallo_ ? fallo_->nativo : p_.UltimoError().Number(), texto);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);  // the failure is still told below
  }
  MsgBox(KTStuffContable::OcultarClaves(texto) + QStringLiteral("No se realizó ningún asiento: ") +
             Transaccion::TextoNadaGrabado(),
         vb::Critical | vb::OKOnly, kAvisoOperador);
}

void Contabilizacion::Fila(const RegPlanilla& r, long long idControl) {
  R::Lugar lugar;
  // A posting holds a few closing dates over thousands of rows.
  const QStringView textoCierre = r.Vista(R::FECHA_CIERRE, lugar);
  auto fecha = cierres_.constFind(textoCierre.toString());
  if (fecha == cierres_.constEnd()) fecha = cierres_.insert(textoCierre.toString(), Fecha(textoCierre.toString()));
  const std::optional<QDateTime>& cierre = *fecha;
  if (const QStringView cuenta = r.VistaRecortada(R::Cuenta_Contable, lugar); cuenta_.isNull() || cuenta != cuenta_)
    cuenta_ = cuenta.toString();
  const Variant cuenta(cuenta_);
  if (const QStringView meses = r.Vista(R::Cant_Meses, lugar); meses_.isNull() || meses != meses_)
    meses_ = meses.toString();
  QList<Variant> fila;
  fila.reserve(16);
  fila << Variant(Entero(r, R::Codigo)) << Variant(Entero(r, R::ID)) << cuenta << Variant(Entero(r, R::Ejercicio))
       << (cierre ? Variant(*cierre) : Variant::Null()) << Variant(meses_);
  for (R::Campo campo : {R::COSTO, R::COEFICIENTE, R::CA_VC, R::Valor_Recupero, R::PORCENTAJE_DEP, R::DEP_EJERCICIO,
                         R::DEP_ACUMULADA, R::DEP_AJUSTADA, R::DIF_DEP_AJUSTADA})
    fila << Variant(r.ImporteDe(campo));
  fila << Variant(idControl);
  filas_.Agregar(std::move(fila));
  if (filas_.Pendientes() >= kFilasPorLote) Vaciar();
}

// The stored rows go in batches of one compiled statement each: a statement built
// and compiled for every few rows would cost more than the rest of the posting. A
// sheet's rows are deleted before any of them is written again; a delete sent again
// by a retry finds nothing more to delete.
void Contabilizacion::Vaciar() {
  Lote(QStringLiteral("DELETE FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND ID = ?"), borrar_);
  borrar_.clear();
  Insertar();
}

void Contabilizacion::Asiento(Clase clase, const Grupo& g, long long control) {
  if (!numerado_) {
    t_->Paso(p_, [&] {
      numeroAsiento_ = asiento_.UltimoNumeroAsiento(Variant(mes_), Variant(), Variant(KTStuffContable::gPeriodo));
      // The read tells its own failure by giving no number: no entry may take it.
      if (numeroAsiento_ == 0)
        throw VbError(VbErr::Internal, QStringLiteral("No se pudo obtener el número de asiento"));
    });
    if (t_->Fallida()) return;
    numerado_ = true;
    // The lookup has shown its own error and gives no number: nothing is posted.
    if (numeroAsiento_ <= 0) t_->Fallar();
  }
  const RegPlanilla& r = plan_.filas[g.hasta];
  const Sumas& s = g.sumas;
  const QString rei = vbrt::Trim(cajas_.CuentaREI);
  const QString bien = r.Recortado(R::Cuenta_Contable);
  const QString acumulada = r.Recortado(R::Cuenta_Acumulada);
  const QString ejercicio = r.Recortado(R::Cuenta_Ejercicio);
  const QString d = QStringLiteral("D"), h = QStringLiteral("H");
  switch (clase) {
    case Clase::Ajuste: {
      const Currency diferencia = s.costo - s.caVc;
      // Line 1 is the debit: R.E.I. when the adjusted value fell below the cost.
      const bool baja = diferencia > Currency();
      Linea(clase, 1, baja ? rei : bien, d, Absoluto(diferencia));
      Linea(clase, 2, baja ? bien : rei, h, Absoluto(diferencia));
      break;
    }
    case Clase::DepAjustada: {
      const bool disminuye = s.cocientes > s.depAjustada;
      Linea(clase, 1, disminuye ? acumulada : rei, d, Absoluto(s.difDepAjustada));
      Linea(clase, 2, disminuye ? rei : acumulada, h, Absoluto(s.difDepAjustada));
      break;
    }
    case Clase::DepEjercicio: {
      // The year's depreciation is an expense against the accumulated account; a
      // negative sum takes it back.
      const bool negativa = s.depEjercicio < Currency();
      Linea(clase, 1, ejercicio, negativa ? h : d, Absoluto(s.depEjercicio));
      Linea(clase, 2, acumulada, negativa ? d : h, Absoluto(s.depEjercicio));
      break;
    }
  }
  Control(g, control);
  if (!t_->Fallida()) {
    if (resumen_.asientos == 0) {
      resumen_.primerAsiento = numeroAsiento_;
      resumen_.primerComprobante = numeroTexto_;
    }
    ++resumen_.asientos;
    resumen_.ultimoAsiento = numeroAsiento_;
    resumen_.ultimoComprobante = numeroTexto_;
  }
  if (numeraComprobantes_ && !t_->Fallida()) {
    ++numeroComprobante_;
    // A counter left behind would hand the same voucher numbers to the next posting.
    if (!gContable().GrabaUltimoCpte(cajas_.TC, QStringLiteral("CONTABLE"), cajas_.SUCURSAL,
                                     QString::number(numeroComprobante_), cajas_.LETRA)) {
      fallo_.reset();
      t_->Fallar();
    }
    numeroTexto_ = vbrt::Format(double(numeroComprobante_), QStringLiteral("00000000"));
  }
  ++numeroAsiento_;
}

void Contabilizacion::Linea(Clase clase, int secuencia, const QString& cuenta, const QString& lado, Currency importe) {
  const QString periodo = KTStuffContable::gPeriodo;
  const QString detalle = clase == Clase::DepEjercicio
                              ? QStringLiteral("Cálculo de Depreciaciones Ejercicio Contable Nº ") + periodo.trimmed()
                              : QStringLiteral("Ajuste de Valuación - Ejercicio Contable N° ") + periodo.trimmed();
  const Variant moneda(QStringLiteral("   1"));
  Insercion ins(QStringLiteral("MV_ASIENTOS"));
  ins(QStringLiteral("Fecha"), Variant(fecha_));
  if (clase != Clase::DepAjustada) ins(QStringLiteral("FechaSubdiario"), Variant(fecha_));
  ins(QStringLiteral("Mes_Operativo"), Variant(mes_))(QStringLiteral("[numero asiento]"), Variant(numeroAsiento_))(
      QStringLiteral("Cuenta"), Variant(cuenta))(QStringLiteral("Secuencia"), Variant(secuencia))(
      QStringLiteral("Cabimporte"), Variant(importe))(QStringLiteral("[Debe-Haber]"), Variant(lado));
  if (clase == Clase::DepAjustada) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Importe"), Variant(importe))(
      QStringLiteral("Periodo"), Variant(clase == Clase::DepEjercicio ? periodo : periodo.trimmed()))(
      QStringLiteral("TC"), Variant(vbrt::Trim(cajas_.TC)))(QStringLiteral("Sucursal"), Variant(vbrt::Trim(cajas_.SUCURSAL)))(
      QStringLiteral("Numero"), Variant(numeroTexto_))(
      QStringLiteral("Letra"), Variant(vbrt::Trim(cajas_.LETRA)));
  if (clase == Clase::DepEjercicio) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Tipo_Reg"), Variant(QStringLiteral("    ")))(QStringLiteral("Detalle"), Variant(detalle));
  if (clase == Clase::Ajuste) ins(QStringLiteral("Moneda"), moneda);
  ins(QStringLiteral("Unegocio"), Variant(KTStuffContable::gUNegocio));

  Avanzar(QStringLiteral("Generando Asiento") + vbrt::Format(double(mes_), QStringLiteral("00")) + QLatin1Char('-') +
          vbrt::Format(double(numeroAsiento_), QStringLiteral("00000000")));
  Sentencia(ins);
  hayLineas_ = true;
}

void Contabilizacion::Control(const Grupo& g, long long id) {
  const QString usuario = KTStuffContable::gUsuarioSesion.trimmed().isEmpty() ? KTStuffContable::gSeccionUsuario
                                                                              : KTStuffContable::gUsuarioSesion;
  Insercion ins(QStringLiteral("CONTROL_MV_CALCULO"));
  ins(QStringLiteral("id"), Variant(id))(QStringLiteral("fecha"), Variant(hoy_))(QStringLiteral("RESPONSABLE"),
                                                                                  Variant(usuario))(
      QStringLiteral("Periodo"), Variant(KTStuffContable::gPeriodo))(QStringLiteral("Mes_Operativo"), Variant(mes_))(
      QStringLiteral("[numero asiento]"), Variant(numeroAsiento_))(
      QStringLiteral("Cuenta"), Variant(plan_.filas[g.hasta].Recortado(R::Cuenta_Contable)));
  Sentencia(ins);
}

}  // namespace

void SetObservadorAvance(GeneracionPlanillas::ObservadorAvance observador) { Observador() = std::move(observador); }

bool PuedeRealizarAsientos() {
  Procedimiento p{QString()};
  bool puede = false;
  bool leido = false;
  std::optional<AlmacenContable::FilaEjercicio> ejercicio;
  p.Paso([&] {
    const long long anterior = Entero(KTStuffContable::gPeriodo) - 1;
    ejercicio = AlmacenContable::LeerEjercicio(Variant(anterior));
    leido = true;
  });
  p.Paso([&] {
    // A read that failed, its box answered, says nothing of the year: no posting.
    if (!leido) return;
    if (!ejercicio) {
      puede = true;
      return;
    }
    const Variant cerrado = ejercicio->cerrado;
    if (cerrado.IsNull() || cerrado.IsEmpty()) throw VbError(94, QStringLiteral("Invalid use of Null"));
    puede = cerrado.ToBool();
  });
  return !p.Abandonado() && puede;
}

bool VerificaCoeficientes(const QString& ArchivoPlanillas, std::int16_t& modo) {
  NumerosPlanilla::SeparadorFijo separador;
  Procedimiento p(QStringLiteral("ErrorCoeficientes"));
  ArchivoPlanilla archivo;
  const long long anio = Entero(KTStuffContable::gPeriodo);
  qint64 n = 0;
  p.Paso([&] {
    archivo.Abrir(ArchivoPlanillas);
    n = archivo.CantidadRegistros();
  });
  for (qint64 i = 1; i <= n && !p.Abandonado(); ++i) {
    std::optional<bool> respuesta;
    p.Paso([&] {
      const RegPlanilla r = archivo.Leer(i);
      if (SoloVista(r)) return;
      if (modo == 1 && Entero(r.Texto(R::Ejercicio)) == anio && Importe(r.Texto(R::COEFICIENTE)) != Currency::FromInt(1))
        respuesta = false;
      else if (modo == 2 && Nueva(r))
        respuesta = true;
    });
    if (respuesta) return *respuesta;
  }
  if (p.Abandonado()) return false;
  return modo == 1;
}

bool NecesitaCuentaREI(const QString& ArchivoPlanillas) {
  NumerosPlanilla::SeparadorFijo separador;
  Procedimiento p(QStringLiteral("ErrorCoeficientes"));
  return p.Valor<bool>([&] { return UsaCuentaREI(Planear(ArchivoPlanillas, 0)); }, false);
}

QString TextoResumen(const Resumen& r, const CajasAsiento& cajas) {
  const QString comprobante = vbrt::Trim(cajas.TC) + QLatin1Char(' ') + vbrt::Trim(cajas.SUCURSAL) + QLatin1Char(' ') +
                              vbrt::Trim(cajas.LETRA);
  const QString asientos =
      r.asientos == 1 ? QStringLiteral("Se grabó 1 asiento, el Nº %1").arg(r.primerAsiento)
                      : QStringLiteral("Se grabaron %1 asientos, del Nº %2 al %3").arg(r.asientos).arg(r.primerAsiento).arg(r.ultimoAsiento);
  const QString numeros = r.primerComprobante == r.ultimoComprobante
                              ? QStringLiteral(", con el comprobante %1 %2.").arg(comprobante.simplified(), r.primerComprobante)
                              : QStringLiteral(", con los comprobantes %1 %2 al %3.")
                                    .arg(comprobante.simplified(), r.primerComprobante, r.ultimoComprobante);
  QString tomado;
  if (!r.propuestoTomado.isEmpty())
    tomado = QStringLiteral(" El comprobante propuesto, el %1, ya había sido usado por otra operación: se usaron los "
                            "siguientes números libres.")
                 .arg(r.propuestoTomado);
  return asientos + numeros + tomado;
}

QString ArchivoDefectuoso(const QString& ArchivoPlanillas, int cantidadPlanillas) {
  NumerosPlanilla::SeparadorFijo separador;
  return LeerArchivo(ArchivoPlanillas, cantidadPlanillas).rechazo;
}

bool GeneraAsientos(const QString& ArchivoPlanillas, CajasAsiento& cajas, Lbc_Asiento& asiento, int cantidadPlanillas,
                    Resumen* resumen) {
  NumerosPlanilla::SeparadorFijo separador;
  VentanaProgreso ventana;
  Procedimiento lectura(QStringLiteral("GeneraAsientos"));
  lectura.SetIgnorarTermina(true);
  std::optional<Plan> plan;
  lectura.Paso([&] { plan = Planear(ArchivoPlanillas, cantidadPlanillas); });
  if (!plan) {
    Progreso::Terminar();
    MsgBox(QStringLiteral("No se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado(), vb::Critical | vb::OKOnly,
           kAvisoOperador);
    return false;
  }
  if (plan->rechazo.isEmpty() && UsaCuentaREI(*plan) && vbrt::Trim(cajas.CuentaREI).isEmpty())
    plan->rechazo = QStringLiteral("Debe Informar la Cuenta R.E.I.");
  if (!plan->rechazo.isEmpty()) {
    MsgBox(plan->rechazo, vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  CajasAsiento trabajo = cajas;
  Contabilizacion c(*plan, trabajo, asiento);
  const bool ok = c.Ejecutar();
  Progreso::Terminar();
  // After a failure the user has been told that nothing was posted.
  if (ok && !c.HuboAsientos())
    MsgBox(QStringLiteral("No hay asientos para Generar!"), vb::Information | vb::OKOnly, kAvisoOperador);
  if (ok) cajas = trabajo;
  if (ok && resumen) *resumen = c.Hecho();
  return ok;
}

bool Grabar(const QString& ArchivoPlanillas, PantallaGrabar& pantalla, Lbc_Asiento& asiento, bool& Grabando,
            bool& HayError) {
  if (!PuedeRealizarAsientos()) {
    MsgBox(QStringLiteral("Debe Realizar el Cierre del Ejercicio Anterior"), vb::Critical | vb::OKOnly,
           QStringLiteral("Aviso al Operador!!!"));
    return false;
  }
  Grabando = true;
  if (pantalla.ValidarCampos && !pantalla.ValidarCampos()) return false;
  // No asset in the range: the checks built no sheet, so there is nothing to post.
  if (ArchivoPlanillas.isEmpty()) {
    MsgBox(QStringLiteral("No hay bienes de uso en el rango informado: no se realizó ningún asiento."),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  if (MsgBox(QStringLiteral("Este Proceso realizará los asientos correspondientes"), vb::Information | vb::OKCancel,
             QStringLiteral("Aviso al operador!!!")) != vb::OK)
    return false;
  {
    // A damaged sheet file is refused before any other reading of it.
    Procedimiento p(QStringLiteral("GeneraAsientos"));
    p.SetIgnorarTermina(true);
    QString defecto;
    if (!p.Paso([&] { defecto = ArchivoDefectuoso(ArchivoPlanillas, pantalla.CantidadPlanillas); })) return false;
    if (!defecto.isEmpty()) {
      MsgBox(defecto, vb::Critical | vb::OKOnly, kAtencion);
      return false;
    }
  }
  std::int16_t modo = 2;
  if (!VerificaCoeficientes(ArchivoPlanillas, modo)) {
    MsgBox(QStringLiteral("El proceso de Calculo correspondiente al ejercicio ya fue realizado"),
           vb::Critical | vb::OKOnly, kAtencion);
    return false;
  }
  CajasAsiento cajas = pantalla.LeerCajas ? pantalla.LeerCajas() : CajasAsiento{};
  modo = 1;
  if (!VerificaCoeficientes(ArchivoPlanillas, modo) || NecesitaCuentaREI(ArchivoPlanillas)) {
    if (vbrt::Trim(cajas.CuentaREI).isEmpty()) {
      MsgBox(QStringLiteral("Debe Informar la Cuenta R.E.I."), vb::Critical | vb::OKOnly, kAtencion);
      return false;
    }
    if (pantalla.ValidarCuentaREI && !pantalla.ValidarCuentaREI()) return false;
    if (pantalla.LeerCajas) cajas = pantalla.LeerCajas();
  }
  HayError = false;
  const QString numero = cajas.NUMERO;
  Resumen resumen;
  if (!GeneraAsientos(ArchivoPlanillas, cajas, asiento, pantalla.CantidadPlanillas, &resumen)) {
    HayError = true;
    return false;
  }
  if (pantalla.PonerNumero && cajas.NUMERO != numero) pantalla.PonerNumero(cajas.NUMERO);
  if (resumen.asientos > 0) MsgBox(TextoResumen(resumen, cajas), vb::Information | vb::OKOnly, kAvisoOperador);
  return true;
}

}  // namespace ContabilizacionPlanilla
