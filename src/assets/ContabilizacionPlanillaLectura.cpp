// Reading the sheet file whole and refusing, before anything is posted, a file or a
// record the posting could not trust.
#include "assets/ContabilizacionPlanillaInterno.h"

#include "accounting/AlmacenContable.h"
#include "assets/ArchivoPlanilla.h"
#include "platform/util/ErroresIgnorados.h"

#include <QDate>
#include <QFileInfo>
#include <array>
#include <utility>

namespace ContabilizacionPlanilla {

namespace interno {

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

namespace {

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

// Why an account of the sheet file cannot take the posting's lines, by the rule every
// posting follows, or empty when it can. An account outside the user's chart (hidden
// from him included) would post lines nobody can see or report; a title, retired or
// blocked one takes no entries. Each code is read once.
class CuentasImputables {
 public:
  QString Rechazo(const QString& codigo) {
    auto it = leidas_.constFind(codigo);
    if (it == leidas_.constEnd()) it = leidas_.insert(codigo, AlmacenContable::ImputacionDeCodigo(codigo));
    return AlmacenContable::MotivoImputacion(*it);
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

}  // namespace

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

}  // namespace interno

QString ArchivoDefectuoso(const QString& ArchivoPlanillas, int cantidadPlanillas) {
  NumerosPlanilla::SeparadorFijo separador;
  return interno::LeerArchivo(ArchivoPlanillas, cantidadPlanillas).rechazo;
}

}  // namespace ContabilizacionPlanilla
