// The fixed-asset account screen: the check of an edited cell, the check of every
// line before a save, the save of the asset columns of MA_CUENTAS, and the asset
// flag of one account.
#include "assets/FrmTa_Bienes.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "assets/AlmacenBienes.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <memory>

namespace {

const QString kCuentaInexistente = QStringLiteral("Cuenta Inexistente");
const QString kDebeIngresar = QStringLiteral("Debe ingresar una cuenta");

// Why an account cannot stand on a line, or empty when it can: the sheets post their
// entries on all three accounts, so each follows the rule every posting follows.
QString RechazoCuenta(const QString& codigo) {
  const AlmacenContable::Imputacion imputacion = gContable().ImputacionDeCuenta(codigo);
  if (imputacion == AlmacenContable::Imputacion::FueraDelPlan) return kCuentaInexistente;
  const QString motivo = AlmacenContable::MotivoImputacion(imputacion);
  return motivo.isEmpty() ? QString() : QStringLiteral("La cuenta ") + motivo;
}

}  // namespace

void FrmTa_Bienes::AvisoCelda(QWidget* foco, int fila, int columna, const QString& mensaje) const {
  const QString rotulo = QStringLiteral("%1 de la línea %2").arg(Columnas[std::clamp(columna, 0, 4)].Titulo).arg(fila);
  Rechazo::Rechazar(foco, rotulo, mensaje, vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador..."));
}

void FrmTa_Bienes::Campo_Valida(QLineEdit* caja, int /*indice*/, bool mostrar) {
  const int r = std::max(FilaActual, 0);
  AmpliarLineas(r);
  HayError = false;
  const QString v = caja->text().trimmed();
  const QString campo = Controles::DataField(caja).trimmed();
  LineaBien& linea = Lineas[r];
  QString mensaje;

  if (vbrt::TextoIgual(campo, QStringLiteral("CUENTA"))) {
    linea.CodigoCuenta = v;
    if (v.isEmpty()) {
      if (mostrar) Asiento_BlanqueaLinea(r);
      MostrarLinea(r);
      return;
    }
    mensaje = RechazoCuenta(v);
    if (mensaje.isEmpty()) {
      QString n = QString::number(r);
      if (CuentaRepetida(v, n) && mostrar)
        MsgBox(QStringLiteral("La cuenta ya fue informada en la linea ") + n, vb::OKOnly + vb::Critical,
               QStringLiteral("Aviso al operador!!!"));
      Lineas[r].DescripcionCuenta =
          Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(v));
      MostrarLinea(r);
      return;
    }
  } else if (vbrt::TextoIgual(campo, QStringLiteral("codigo_deprec_acumulada")) ||
             vbrt::TextoIgual(campo, QStringLiteral("codigo_deprec_ejercicio"))) {
    const bool acumulada = vbrt::TextoIgual(campo, QStringLiteral("codigo_deprec_acumulada"));
    // Left empty, a cell whose account the user's chart hides keeps that account.
    LineaBien propuesta = linea;
    (acumulada ? propuesta.CodigoDeprecAcumulada : propuesta.CodigoDeprecEjercicio) = v;
    const QString efectiva = Depreciacion(propuesta, acumulada);
    mensaje = efectiva.isEmpty() ? kDebeIngresar : v.isEmpty() ? QString() : RechazoCuenta(v);
    if (mensaje.isEmpty() && ValidaCuentasDepreciacion(linea.CodigoCuenta, Depreciacion(propuesta, true),
                                                       Depreciacion(propuesta, false), mensaje)) {
      (acumulada ? linea.CodigoDeprecAcumulada : linea.CodigoDeprecEjercicio) = v;
      MostrarLinea(r);
      return;
    }
  } else {
    MostrarLinea(r);
    return;
  }
  HayError = true;
  if (mostrar && !mensaje.trimmed().isEmpty()) AvisoCelda(caja, r, Col(), mensaje);
}

bool FrmTa_Bienes::CuentaRepetida(const QString& cuenta, QString& linea) const {
  // The line under the check already holds the code; the warning names the other
  // line that holds it, the lowest-numbered one.
  const int propia = linea.toInt();
  for (int i = 0; i <= UltimaLinea(); ++i) {
    if (i == propia) continue;
    if (vbrt::TextoIgual(Lineas[i].CodigoCuenta.trimmed(), cuenta.trimmed())) {
      linea = QString::number(i);
      return true;
    }
  }
  return false;
}

bool FrmTa_Bienes::ValidaCuentasDepreciacion(const QString& principal, const QString& acumulada,
                                             const QString& ejercicio, QString& mensaje) {
  const QString p = principal.trimmed(), a = acumulada.trimmed(), e = ejercicio.trimmed();
  if (vbrt::TextoIgual(a, p) || vbrt::TextoIgual(e, p)) {
    mensaje = QStringLiteral("La Cuenta no debe ser la misma que la Cuenta Principal");
    return false;
  }
  if (vbrt::TextoIgual(a, e)) {
    mensaje = QStringLiteral("La Cuenta de Depreciación Y Acumulativa no debe ser iguales");
    return false;
  }
  return true;
}

QString FrmTa_Bienes::ReglaLinea(int fila, int& columna) const {
  const LineaBien& l = Lineas[fila];
  columna = 1;
  if (QString rechazo = RechazoCuenta(l.CodigoCuenta.trimmed()); !rechazo.isEmpty()) return rechazo;
  const std::pair<QString, int> depreciaciones[] = {{l.CodigoDeprecAcumulada, 3}, {l.CodigoDeprecEjercicio, 4}};
  for (const auto& [codigo, col] : depreciaciones) {
    columna = col;
    if (codigo.trimmed().isEmpty()) {
      // An account the user cannot see stays as stored: it is not his to check.
      if (Depreciacion(l, col == 3).isEmpty()) return kDebeIngresar;
      continue;
    }
    if (QString rechazo = RechazoCuenta(codigo.trimmed()); !rechazo.isEmpty()) return rechazo;
  }
  QString mensaje;
  columna = 3;
  if (!ValidaCuentasDepreciacion(l.CodigoCuenta, Depreciacion(l, true), Depreciacion(l, false), mensaje)) return mensaje;
  return QString();
}

QString FrmTa_Bienes::Depreciacion(const LineaBien& linea, bool acumulada) const {
  const QString mostrada = (acumulada ? linea.CodigoDeprecAcumulada : linea.CodigoDeprecEjercicio).trimmed();
  if (!mostrada.isEmpty()) return mostrada;
  const auto oculta = ocultas_.constFind(linea.CodigoCuenta.trimmed());
  if (oculta == ocultas_.constEnd()) return QString();
  return acumulada ? oculta->first : oculta->second;
}

QString FrmTa_Bienes::OcultasQuitadas() const {
  for (auto it = ocultas_.constBegin(); it != ocultas_.constEnd(); ++it) {
    bool sigue = false;
    for (int i = 1; i <= UltimaLinea() && !sigue; ++i) sigue = vbrt::TextoIgual(Lineas[i].CodigoCuenta.trimmed(), it.key());
    if (!sigue)
      return QStringLiteral("La cuenta %1 tiene cuentas de depreciación que su usuario no puede ver y no puede quitarse "
                            "de la lista: no se grabó ningún cambio")
          .arg(it.key());
  }
  return QString();
}

bool FrmTa_Bienes::Grabar() {
  // Text still open in the box is part of what is saved, once it passes its check.
  QLineEdit* caja = BrwTxt[0];
  if (!caja->isHidden()) {
    Campo_Valida(caja, 0, true);
    if (HayError) return false;
    OcultarCaja(caja);
  }
  // Every line is checked before anything is cleared: a line the save would skip or
  // store half would otherwise cost an account its flag or leave it without codes.
  for (int i = 1; i <= UltimaLinea(); ++i) {
    const QString codigo = Lineas[i].CodigoCuenta;
    if (codigo.trimmed().isEmpty() || Utilidades::EstaVacio(codigo)) continue;
    int columna = 1;
    const QString mensaje = ReglaLinea(i, columna);
    if (mensaje.isEmpty()) continue;
    HayError = true;
    SetRow(i);
    SetCol(columna);
    AvisoCelda(FgBienes, i, columna, mensaje);
    return false;
  }
  // An account on two lines would be written twice, the later line's codes winning
  // without the user choosing: the save is refused, naming both lines.
  for (int i = 1; i <= UltimaLinea(); ++i) {
    const QString codigo = Lineas[i].CodigoCuenta.trimmed();
    if (codigo.isEmpty() || Utilidades::EstaVacio(codigo)) continue;
    for (int j = i + 1; j <= UltimaLinea(); ++j) {
      if (!vbrt::TextoIgual(Lineas[j].CodigoCuenta.trimmed(), codigo)) continue;
      HayError = true;
      SetRow(j);
      SetCol(1);
      AvisoCelda(FgBienes, j, 1,
                 QStringLiteral("La cuenta %1 está informada en las lineas %2 y %3: no se grabó ningún cambio")
                     .arg(codigo)
                     .arg(i)
                     .arg(j));
      return false;
    }
  }
  // An account holding depreciation accounts the user cannot see is not his to clear.
  if (const QString quitada = OcultasQuitadas(); !quitada.isEmpty()) {
    HayError = true;
    MsgBox(quitada, vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador..."));
    return false;
  }
  return Actualizar_Datos();
}

bool FrmTa_Bienes::Actualizar_Datos() {
  HayError = false;
  Utilidades::RelojDeArena(true);
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  bool grabado = false;
  VbError fuera;
  try {
    // A database busy with another user's save is told as such, and may be retried.
    const std::unique_ptr<Transaccion> abierta = Transaccion::Abrir(gDB().gCnn, p);
    if (abierta) {
      Transaccion& t = *abierta;
      AlmacenBienes::QuitarBienesDeCuentas(t, p);
      for (int i = 0; i <= UltimaLinea() && !t.Fallida(); ++i) {
        const LineaBien l = Lineas[i];
        if (l.CodigoCuenta.trimmed().isEmpty() || Utilidades::EstaVacio(l.CodigoCuenta)) continue;
        AlmacenBienes::AsociarBienesACuenta(t, p, l.CodigoCuenta, Depreciacion(l, true), Depreciacion(l, false));
      }
      grabado = t.Confirmar();
    }
  } catch (...) {
    fuera = Procedimiento::ErrorActual();  // the transaction could not begin
  }
  Utilidades::RelojDeArena(false);
  if (grabado) return true;
  HayError = true;
  const QString causa = p.HuboError()          ? p.UltimoError().Description()
                        : fuera.Number() != 0 ? fuera.Description()
                                              : Transaccion::TextoNadaGrabado();
  MsgBox(causa + QStringLiteral(" Grabación abortada! "), vb::OKOnly, QString());
  return false;
}

bool FrmTa_Bienes::UsaBienesDeUso(const QString& cuenta) {
  // Codes read from fixed-length texts may carry NUL characters.
  const QString codigo = Utilidades::QuitarCaracteres(cuenta.trimmed(), QString(QChar(0))).trimmed();
  Procedimiento p(QStringLiteral("UsaBienesDeUso"));
  std::optional<Variant> bienes;
  p.Paso([&] { bienes = AlmacenContable::LeerColumnaDeCuenta(gDB().gCnn, QStringLiteral("BIENES"), codigo, true); });
  const bool usa = p.Valor<bool>([&] { return bienes && Utilidades::NoNuloNum(*bienes).ToBool(); });
  if (p.Abandonado()) return false;
  return usa;
}
