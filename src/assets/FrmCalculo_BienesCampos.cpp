// The parameter boxes of the calculation-sheet screen: their events, checks and
// lookups, the voucher proposal, the period from the fiscal year and the building
// of the sheets.
#include "accounting/RangosCuentas.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/FrmCalculo_Bienes.h"
#include "assets/GeneracionPlanillas.h"
#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador...");
const QString kNoNumerico = QStringLiteral("El campo debe ser numérico");

// Data fields, tags and the names written here differ in case ("CuentaREI", "CUENTAREI"), so whole
// names are compared without regard to it.
bool Es(const QString& campo, const char* nombre) {
  return campo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

QString Comprobantes(const QString& tc, const QString& columna, const QString& condicion) {
  return Utilidades::NoNuloTexto(AlmacenContable::DatoComprobante(tc, columna, condicion));
}

QDate FechaDeConfiguracion(const QString& clave) { return vbrt::CDate(gContable().Cfg(clave)).date(); }

}  // namespace

// Counts calendar months and ignores the day: 31/12/2023 to 31/12/2024 gives 12, but 01/01/2024 to
// 31/12/2024 gives 11. DeterminaPeriodo makes up for this before it calls. The result is negative
// when hasta falls in an earlier month than desde.
int FrmCalculo_Bienes::MesesEntre(const QDate& desde, const QDate& hasta) {
  return (hasta.year() - desde.year()) * 12 + hasta.month() - desde.month();
}

// Raises HayError as well as showing the message. The checks return nothing, so this flag is how
// txtfields_KeyDown learns that it must not leave the box.
void FrmCalculo_Bienes::Rechazar(QLineEdit* caja, const QString& mensaje) {
  HayError = true;
  Rechazo::Rechazar(caja, mensaje, vb::OKOnly + vb::Exclamation, kAviso);
}

// The tag of a box names the table its lookup reads, the same tag ConsultaCampo chooses by. A box
// with a blank tag has no lookup, so the toolbar's query is switched off for it.
void FrmCalculo_Bienes::HabilitarConsultar(int indice) {
  UtilTav1->SetHabilitaConsultar(!vbrt::Trim(Controles::Tag(txtFields[indice])).isEmpty());
}

// --- Box events ---------------------------------------------------------------------------------

void FrmCalculo_Bienes::txtfields_GotFocus(int indice) {
  HabilitarConsultar(indice);
  Controles::MarcarFoco(txtFields[indice], QString());
  // Remembered for ConsultaCampo, which is given no index and works on the box that last took the
  // focus.
  CampoActual = static_cast<std::int16_t>(indice);
}

// The check runs on a confirming key, not on leaving the box, and the focus moves on only if the
// check left HayError down. ConsultaCampo calls this with Key_Return so that a looked-up value
// goes through the same path as a typed one.
void FrmCalculo_Bienes::txtfields_KeyDown(int indice, int tecla, int /*shift*/) {
  if (Controles::EsTeclaConfirmar(tecla)) {
    std::int16_t i = static_cast<std::int16_t>(indice);
    Campo_Valida(i, txtFields[indice]);
    if (!HayError) Controles::SiguienteCampo(tecla, txtFields[indice]);
  }
  HabilitarConsultar(indice);
  UtilTav1->ProcesarTecla(tecla);
}

// The changed key goes back through the reference. The event filter compares it with the original
// and, when they differ, inserts the new character itself.
void FrmCalculo_Bienes::txtfields_KeyPress(int /*indice*/, int& tecla) {
  tecla = KTStuffContable::MayusculaTecla(static_cast<std::int16_t>(tecla));
}

// --- Checks ----------------------------------------------------------------------------------------

// The check of each box, by its data field; a box without one has none.
void FrmCalculo_Bienes::Campo_Valida(std::int16_t& /*indice*/, QLineEdit* caja) {
  using Chequeo = void (FrmCalculo_Bienes::*)(QLineEdit*, const QString&);
  // Maps a data field to the method that checks it; the first match is used. A new box needs its
  // line here, or Campo_Valida accepts whatever it holds.
  static const std::pair<const char*, Chequeo> kChequeos[] = {
      {"CuentaDesde", &FrmCalculo_Bienes::ValidaCuentaRango},
      {"CuentaHasta", &FrmCalculo_Bienes::ValidaCuentaRango},
      {"TC", &FrmCalculo_Bienes::ValidaTipoComprobante},
      {"SUCURSAL", &FrmCalculo_Bienes::ValidaSucursal},
      {"NUMERO", &FrmCalculo_Bienes::ValidaNumero},
      {"LETRA", &FrmCalculo_Bienes::ValidaLetra},
      {"CuentaREI", &FrmCalculo_Bienes::ValidaCuentaREI},
      {"IdDesde", &FrmCalculo_Bienes::ValidaIdDesde},
      {"IdHasta", &FrmCalculo_Bienes::ValidaIdHasta},
      {"Cant_Meses", &FrmCalculo_Bienes::ValidaCantMeses},
      {"FECHA", &FrmCalculo_Bienes::ValidaFecha},
  };
  // Cleared before the search, so the flag speaks for this check alone and a box without an entry
  // counts as accepted.
  HayError = false;
  const QString t = vbrt::Trim(caja->text());
  const QString campo = vbrt::Trim(Controles::DataField(caja));
  for (const auto& [nombre, chequeo] : kChequeos)
    if (Es(campo, nombre)) return (this->*chequeo)(caja, t);
}

// Gives back the account's fixed-asset flag, or nullopt once the refusal has been shown. The two
// layers matter: the flag itself may be Null in the plan, which is not a refusal, so callers test
// the optional first and IsNull afterwards.
std::optional<Variant> FrmCalculo_Bienes::ValidaImputable(QLineEdit* caja, const QString& cuenta) {
  std::optional<AlmacenContable::FilaCuenta> fila;
  switch (gContable().ImputacionDeCuenta(cuenta, &fila)) {
    case AlmacenContable::Imputacion::Imputable: return fila->bienes;
    case AlmacenContable::Imputacion::FueraDelPlan:
    case AlmacenContable::Imputacion::DadaDeBaja: Rechazar(caja, QStringLiteral("Código de Cuenta Inexistente")); break;
    case AlmacenContable::Imputacion::Bloqueada: Rechazar(caja, QStringLiteral("La Cuenta está bloqueada")); break;
    case AlmacenContable::Imputacion::Titulo: Rechazar(caja, QStringLiteral("La Cuenta debe ser imputable")); break;
  }
  return std::nullopt;
}

// Serves both bounds of the range. The account is judged on its own first, then against the other
// bound, and the period is worked out only when both tests pass, because DeterminaPeriodo
// overwrites the months and the date on the screen.
void FrmCalculo_Bienes::ValidaCuentaRango(QLineEdit* caja, const QString& t) {
  if (t.isEmpty()) return Rechazar(caja, QStringLiteral("Debe Informar el campo"));
  const std::optional<Variant> bienes = ValidaImputable(caja, t);
  if (!bienes) return;
  // A Null flag is let through; only an account expressly marked as not belonging to fixed assets
  // is refused.
  if (!bienes->IsNull() && !bienes->ToBool())
    return Rechazar(caja, QStringLiteral("La Cuenta debe Estar Asociada a Bienes de Uso"));
  if (RangoInvertido(caja)) return;
  DeterminaPeriodo();
}

// A range whose bounds are given the wrong way round holds no asset: the bound just
// given (or, before the sheets are built, the upper one) is named, rather than a
// generation that finds nothing.
bool FrmCalculo_Bienes::RangoInvertido(QLineEdit* caja) {
  QLineEdit* desde = Caja(QStringLiteral("CUENTADESDE"));
  QLineEdit* hasta = Caja(QStringLiteral("CUENTAHASTA"));
  if (!desde || !hasta) return false;
  const QString d = vbrt::Trim(desde->text()), h = vbrt::Trim(hasta->text());
  // Equal bounds are a valid range of one code, and a bound still empty is not compared. The order
  // is that of CompararCodigos, not of plain text, so keep using it here.
  if (d.isEmpty() || h.isEmpty() || RangosCuentas::CompararCodigos(d, h) <= 0) return false;
  // The other bound is judged by its own check first: one that names no account is not
  // a bound yet.
  QLineEdit* otra = caja == desde ? hasta : desde;
  std::optional<AlmacenContable::FilaCuenta> fila;
  if (gContable().ImputacionDeCuenta(vbrt::Trim(otra->text()), &fila) != AlmacenContable::Imputacion::Imputable)
    return false;
  if (caja == desde)
    Rechazar(desde, QStringLiteral("La Cuenta Desde (%1) no puede ser mayor que la Cuenta Hasta (%2)").arg(d, h));
  else
    Rechazar(hasta, QStringLiteral("La Cuenta Hasta (%1) no puede ser menor que la Cuenta Desde (%2)").arg(h, d));
  // True means that Rechazar has already shown the message and raised HayError; callers just
  // return.
  return true;
}

// Checks the type, proposes a branch, number and letter for it, fills their boxes and, when the
// range is still open, goes on to build the sheets. Each refusal returns before the build.
void FrmCalculo_Bienes::ValidaTipoComprobante(QLineEdit* caja, const QString& t) {
  // Stored before the check, so a refused type is proposed again too.
  ArchivosIni::GrabarValor(ArchivoIni(), KTStuffContable::gSeccionUsuario, QStringLiteral("B.U.(TC)"), t);
  // The condition limits the type to those of the accounting system. ValidaNumero and ValidaLetra
  // look up the letters without it, since they work on the type already in the TC box.
  const QString letras = Comprobantes(t, QStringLiteral("LETRAS"), QStringLiteral(" SISTEMA = 'CONTABLE'"));
  if (vbrt::Trim(letras).isEmpty())
    return Rechazar(caja, QStringLiteral("El tipo de comprobante ingresado no es valido o no tiene asignada ninguna letra"));
  // The first letter configured is the starting proposal: "ABC" gives "A". The variable is handed
  // to the proposal and read back for the LETRA box.
  QString letra = letras.left(1);
  Habilitar(QStringLiteral("SUCURSAL"), false);
  Habilitar(QStringLiteral("NUMERO"), false);
  QString tc = t, sucursal, numero, unidad = KTStuffContable::gUNegocio;
  bool modifica = false, verificar = true, agotados = false;
  // The books are judged on the voucher's date, as the posting judges them.
  Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, verificar, unidad, &agotados,
                          Texto(QStringLiteral("FECHA")));
  // Fixed widths of four and eight digits: branch 3 shows as 0003 and number 125 as 00000125.
  SetTexto(QStringLiteral("SUCURSAL"), vbrt::Format(double(Utilidades::TextoAEntero(sucursal)), QStringLiteral("0000")));
  SetTexto(QStringLiteral("NUMERO"), vbrt::Format(double(Utilidades::TextoAEntero(numero)), QStringLiteral("00000000")));
  SetTexto(QStringLiteral("LETRA"), vbrt::Trim(letra));
  lbldescTC->setText(vbrt::Trim(Comprobantes(t, QStringLiteral("Descripcion"), QString())));
  // The proposal has said that every book is used up and proposes no voucher: the
  // type is refused, so GRABAR, which checks it again, posts nothing.
  if (agotados) {
    // Set directly instead of through Rechazar, because the operator has already had a message
    // from the proposal; a further one follows only while saving.
    HayError = true;
    if (Grabando)
      MsgBox(QStringLiteral("No se realizó ningún asiento: ") + Transaccion::TextoNadaGrabado(), vb::Critical | vb::OKOnly,
             kAviso);
    caja->setFocus();
    return;
  }
  // ArmarPlanillas disables IdHasta once it has sheets to show, so an enabled box means none are
  // built yet. Without this test, checking the type again, as saving does, would generate them a
  // second time.
  if (QLineEdit* idHasta = Caja(QStringLiteral("IdHasta")); idHasta && idHasta->isEnabled()) ArmarPlanillas();
}

// An empty branch becomes 0001; a typed one is padded, so 7 becomes 0007.
void FrmCalculo_Bienes::ValidaSucursal(QLineEdit* caja, const QString& t) {
  if (!t.isEmpty() && !vbrt::IsNumeric(t)) return Rechazar(caja, kNoNumerico + QLatin1Char(' '));
  caja->setText(t.isEmpty() ? QStringLiteral("0001") : vbrt::Format(vbrt::Val(t), QStringLiteral("0000")));
}

void FrmCalculo_Bienes::ValidaNumero(QLineEdit* caja, const QString& t) {
  const QString tc = Texto(QStringLiteral("TC"));
  const QString letras = Comprobantes(tc, QStringLiteral("LETRAS"), QString());
  if (vbrt::Trim(letras).isEmpty()) return Rechazar(caja, QStringLiteral("El comprobante no tiene letras asignadas"));
  QString letra = Texto(QStringLiteral("letra"));
  // With no letter on the screen, the first one configured for the type is used to ask for its
  // last number.
  if (vbrt::Trim(letra).isEmpty()) letra = vbrt::Trim(letras).left(1);
  QString sucursal, ultimo;
  Asiento().DatosComprobante(tc, sucursal, ultimo, letra, QString());
  if (!vbrt::IsNumeric(t)) return Rechazar(caja, kNoNumerico);
  caja->setText(vbrt::Format(vbrt::Val(t), QStringLiteral("00000000")));
  // A notice, not a refusal: HayError stays down and the number stands. With 120 as the last one,
  // 125 brings it up and 120 does not. It is skipped for the types ComprobanteEntrada accepts and
  // while saving, when the same check runs without the operator typing.
  if (vbrt::Val(ultimo) < vbrt::Val(caja->text()) && !Asiento().ComprobanteEntrada(tc) && !Grabando)
    MsgBox(QStringLiteral("El numero no es correlativo al último informado en configuracion"),
           vb::OKOnly + vb::Information, QCoreApplication::applicationName());
}

void FrmCalculo_Bienes::ValidaLetra(QLineEdit* caja, const QString& t) {
  if (!t.isEmpty() && !QStringLiteral("ABCX ").contains(t, Qt::CaseInsensitive))
    return Rechazar(caja, QStringLiteral("Debe ingresar A,B,C,X"));
  const QString tc = Texto(QStringLiteral("TC"));
  const QString letras = Comprobantes(tc, QStringLiteral("LETRAS"), QString());
  // An empty letter gets past this test and the one above, since a QString contains the empty
  // string. Unless ComprobanteEntrada accepts the type, ValidaComprobante then has the last word.
  if (!letras.contains(t, Qt::CaseInsensitive))
    return Rechazar(caja, QStringLiteral("La letra Informada no forma parte de las informadas en la configuracion"));
  if (Asiento().ComprobanteEntrada(tc)) return;
  QString numero = Texto(QStringLiteral("NUMERO")), mensaje, mes, asiento, periodo;
  if (!Asiento().ValidaComprobante(tc, Texto(QStringLiteral("SUCURSAL")), numero, t, mensaje, &mes, &asiento, QString(),
                                   QString(), &periodo))
    return Rechazar(caja, mensaje);
  // ValidaComprobante receives numero as a variable, so the box is rewritten from it, padded to
  // eight digits, and shows the number as the call left it.
  SetTexto(QStringLiteral("NUMERO"), vbrt::Format(vbrt::Val(numero), QStringLiteral("00000000")));
}

// The account is optional: an empty box is accepted and nothing is looked up. Otherwise the rule
// is the reverse of the range's: an account marked as fixed assets is refused, while a Null flag
// passes here too.
void FrmCalculo_Bienes::ValidaCuentaREI(QLineEdit* caja, const QString& t) {
  if (t.isEmpty()) return;
  const std::optional<Variant> bienes = ValidaImputable(caja, t);
  if (!bienes) return;
  if (!bienes->IsNull() && bienes->ToBool())
    return Rechazar(caja, QStringLiteral("La Cuenta R.E.I. no debe Estar Asociada a Bienes de Uso"));
  LblDescCta->setText(Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(t)));
  DetalleOn(true);
}

void FrmCalculo_Bienes::ValidaIdDesde(QLineEdit* caja, const QString& t) {
  if (!t.isEmpty() && !vbrt::IsNumeric(t)) return Rechazar(caja, kNoNumerico);
}

// The upper ID may be empty only while the lower one is empty as well; an upper ID alone is
// accepted.
void FrmCalculo_Bienes::ValidaIdHasta(QLineEdit* caja, const QString& t) {
  if (!t.isEmpty()) {
    if (!vbrt::IsNumeric(t)) return Rechazar(caja, kNoNumerico);
  } else if (!vbrt::Trim(Texto(QStringLiteral("IdDesde"))).isEmpty()) {
    return Rechazar(caja, QStringLiteral("Ha informado un ID - Desde, debe informar un Hasta"));
  }
}

void FrmCalculo_Bienes::ValidaCantMeses(QLineEdit* caja, const QString& t) {
  if (!vbrt::IsNumeric(t)) return Rechazar(caja, QStringLiteral("El campo debe ser numerico"));
  const double meses = vbrt::Val(t);
  if (meses < 1 || meses > 12)
    return Rechazar(caja, QStringLiteral("El campo debe ser mayor o igual a 1 y menor o igual a 12"));
  // Option 0 stands for twelve months, 1 for three and 2 for any other length, so 6 selects option
  // 2. DeterminaPeriodo uses the same mapping; keep the two in step.
  const int opcion = meses == 12 ? 0 : meses == 3 ? 1 : 2;
  if (!OptPeriodo[opcion]->isChecked()) {
    // In Qt setChecked does not emit clicked, so the handler is called by hand after it.
    OptPeriodo[opcion]->setChecked(true);
    OptPeriodo_Click(opcion);
  }
}

// The tests go from general to particular: the text must be present and readable as a date before
// the accounting is asked whether that date is open to operations.
void FrmCalculo_Bienes::ValidaFecha(QLineEdit* caja, const QString& t) {
  if (t.isEmpty()) return Rechazar(caja, QStringLiteral("Debe informar una fecha"));
  if (!vbrt::IsDate(t)) return Rechazar(caja, QStringLiteral("El campo ingresado no es una fecha Valida"));
  if (!gContable().ValidaFechaOperativa(t))
    return Rechazar(caja, QStringLiteral("La fecha ingresada no es una fecha operativa posible"));
}

// --- Building the sheets ---------------------------------------------------------------------------

void FrmCalculo_Bienes::ArmarPlanillas() {
  // The bounds were checked one at a time, so the pair is looked at once more before generating;
  // an inverted one is blamed on the upper box.
  if (RangoInvertido(Caja(QStringLiteral("CUENTAHASTA")))) return;
  // The typed limits travel in this structure and the ID boxes are rewritten from it after the
  // call, so they show the limits as the generation left them, even when it found nothing.
  CajasGeneracion cajas{Texto(QStringLiteral("IdDesde")), Texto(QStringLiteral("IdHasta")),
                        Texto(QStringLiteral("Cant_Meses"))};
  GeneracionPlanillas::ArmaPlanillas(Planilla, Texto(QStringLiteral("CUENTADESDE")),
                                     Texto(QStringLiteral("CUENTAHASTA")), cajas);
  SetTexto(QStringLiteral("IdDesde"), cajas.IdDesde);
  SetTexto(QStringLiteral("IdHasta"), cajas.IdHasta);
  // Nothing in the range (the generation has said so): the screen stays idle, with
  // the range open to correct.
  if (Planilla.CantidadPlanillas == 0 || Planilla.ArchivoPlanillas.isEmpty()) return;
  reserva_.Tomar(Planilla.ArchivoPlanillas);
  MostrarPagina();
  FrmCab->setEnabled(true);
  FrmDetalle->setEnabled(true);
  DetalleOn(true);
  // The sheets now on show came from these limits, so they are locked. The disabled IdHasta is
  // also the sign ValidaTipoComprobante reads to avoid building again.
  for (const char* campo : {"CUENTADESDE", "CUENTAHASTA", "IdDesde", "IdHasta"})
    Habilitar(QString::fromLatin1(campo), false);
}

// --- Lookups ----------------------------------------------------------------------------------------

void FrmCalculo_Bienes::ConsultaCampo() {
  // CampoActual is set when a box takes the focus; the guard covers a query asked for before that,
  // or an index outside the boxes.
  if (CampoActual < 0 || CampoActual >= txtFields.size()) return;
  QLineEdit* caja = txtFields[CampoActual];
  const QString tag = vbrt::Trim(Controles::Tag(caja));
  QString elegido;
  if (Es(tag, "MA_CUENTAS")) {
    Lib_ClsCons3& consulta = gConsulta();
    consulta.CampoDevuelto = QStringLiteral("CODIGO");
    const bool rei = Es(vbrt::Trim(Controles::DataField(caja)), "CUENTAREI");
    // The list offered matches the check that follows: the R.E.I. box asks with false, the range
    // boxes with true, just as ValidaCuentaREI refuses fixed-asset accounts and ValidaCuentaRango
    // requires them.
    consulta.ConsultaSearch(AlmacenContable::ConsultaCuentasDeBienes(!rei));
    elegido = vbrt::Trim(Utilidades::NoNuloTexto(consulta.ValorDevuelto));
  } else if (Es(tag, "TA_COMPROBANTES")) {
    QString tabla = QStringLiteral("TA_COMPROBANTES"), visibles, codigo, descripcion;
    Def_QConsulta::QConsulta(tabla, visibles, codigo, descripcion, true, QString());
    elegido = vbrt::Trim(codigo);
  } else {
    return;
  }
  // A lookup left without a choice leaves the box as it was and checks nothing.
  if (elegido.isEmpty()) return;
  caja->setText(elegido);
  caja->setFocus();
  // Acts as if the operator had typed the code and pressed Enter: the box is checked and, if
  // accepted, the focus moves on. The text must be in place first, because the check reads it from
  // the box.
  txtfields_KeyDown(CampoActual, Qt::Key_Return, 0);
}

// --- Period -----------------------------------------------------------------------------------------

void FrmCalculo_Bienes::DeterminaPeriodo() {
  QDate desde = FechaDeConfiguracion(QStringLiteral("[FECHA DESDE]"));
  const QDate hasta = FechaDeConfiguracion(QStringLiteral("[FECHA HASTA]"));
  // A year that starts on the 1st is moved back a month so that MesesEntre counts the first month
  // too. From 01/01/2024 to 31/12/2024 the start becomes 01/12/2023 and the result is 12 instead
  // of 11; a start of 31/12/2023 is left alone and also gives 12.
  if (desde.day() == 1) desde = desde.addMonths(-1);
  const int meses = MesesEntre(desde, hasta);
  const int opcion = meses == 3 ? 1 : meses == 12 ? 0 : 2;
  if (!OptPeriodo[opcion]->isChecked()) {
    OptPeriodo[opcion]->setChecked(true);
    OptPeriodo_Click(opcion);
  }
  // Must stay after OptPeriodo_Click, which writes its own count into the same box; the figure
  // worked out here has to be the one that remains.
  SetTexto(QStringLiteral("Cant_Meses"), QString::number(meses));
  // The closing date of the fiscal year is proposed as the voucher's date.
  SetTexto(QStringLiteral("FECHA"), vbrt::Format(hasta, QStringLiteral("dd/mm/yyyy")));
}

// Options 0 and 1 have fixed lengths; the other one takes its months from the configured fiscal
// year. ValidaCantMeses and DeterminaPeriodo also call it when they change the option.
void FrmCalculo_Bienes::OptPeriodo_Click(int indice) {
  QString meses;
  if (indice == 0)
    meses = QStringLiteral("12");
  else if (indice == 1)
    meses = QStringLiteral("3");
  else
    meses = QString::number(MesesEntre(FechaDeConfiguracion(QStringLiteral("[Fecha Desde]")),
                                       FechaDeConfiguracion(QStringLiteral("[Fecha hasta]"))));
  SetTexto(QStringLiteral("Cant_Meses"), meses);
}
