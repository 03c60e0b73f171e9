// The calculation-sheet screen: its states, toolbar, settings, posting and page
// buttons, resize and close. Its construction is in FrmCalculo_BienesArmado.cpp, the
// grid, cell editor and keys in FrmCalculo_BienesGrilla.cpp, the parameter boxes'
// checks and lookups in FrmCalculo_BienesCampos.cpp.
#include "assets/FrmCalculo_Bienes.h"
#include "assets/FrmCalculo_BienesInterno.h"

#include "assets/AlmacenBienes.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "assets/ContabilizacionPlanilla.h"
#include "entries/Lbc_Asiento.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace CalculoBienes;

namespace {

const QString kSi = QStringLiteral("SI");

}  // namespace

Lbc_Asiento& FrmCalculo_Bienes::Asiento() {
  if (!asiento_) asiento_ = std::make_unique<Lbc_Asiento>();
  return *asiento_;
}

QLineEdit* FrmCalculo_Bienes::Caja(const QString& campo) const {
  const int i = Controles::IndiceCampo(campo, txtFields);
  return i >= 0 ? txtFields[i] : nullptr;
}

QString FrmCalculo_Bienes::Texto(const QString& campo) const {
  QLineEdit* caja = Caja(campo);
  return caja ? caja->text() : QString();
}

void FrmCalculo_Bienes::SetTexto(const QString& campo, const QString& texto) {
  if (QLineEdit* caja = Caja(campo)) caja->setText(texto);
}

void FrmCalculo_Bienes::Habilitar(const QString& campo, bool activo) {
  if (QLineEdit* caja = Caja(campo)) caja->setEnabled(activo);
}

// --- Frame ----------------------------------------------------------------------------------

void FrmCalculo_Bienes::Inicializa() {
  Procedimiento p(QStringLiteral("Inicializa"), PasarPorAlto5);
  p.Paso([this] { Grabando = false; });
  p.Paso([this] { Controles::LimpiarCampos(this, 0, QStringLiteral("TXTFIELDS")); });
  p.Paso([this] {
    for (QLabel* l : {lblCodigo, lblCta_Identificacion, lblDepreciacion, lblDepreciacionAcumulada, lblPlanilla,
                      lbldescTC, LblDescCta, lblDadoDeBaja, lblDescripcion})
      l->clear();
    lblDescripcion->setToolTip(QString());
    AcomodarCabecera();
  });
  QString seccion, limpia;
  p.Paso([&] { seccion = gContable().Cfg(QStringLiteral("NOMBRE")); });
  p.Paso([&] {
    limpia = ArchivosIni::LeerValor(ArchivoIni(), seccion, QStringLiteral("LIMPIA TEMPORALES"), QStringLiteral("NO"));
  });
  p.Paso([&] { ArchivosIni::GrabarValor(ArchivoIni(), seccion, QStringLiteral("LIMPIA TEMPORALES"), limpia); });
  p.Paso([&] {
    if (limpia.compare(kSi, Qt::CaseInsensitive) == 0) LimpiaTemporales();
  });
  p.Paso([this] {
    SetTexto(QStringLiteral("tc"), ArchivosIni::LeerValor(ArchivoIni(), KTStuffContable::gSeccionUsuario,
                                                          QStringLiteral("B.U.(TC)"), QString()));
  });
  p.Paso([this] {
    for (const char* campo : {"CUENTADESDE", "CUENTAHASTA", "IdDesde", "IdHasta"})
      Habilitar(QString::fromLatin1(campo), true);
  });
  p.Paso([this] { DetalleOn(false); });
  p.Paso([this] { MsFlex_Inicializa(); });
  p.Paso([this] { DeterminaPeriodo(); });
  p.Paso([this] {
    if (QLineEdit* caja = Caja(QStringLiteral("CUENTADESDE"))) caja->setFocus();
  });
}

void FrmCalculo_Bienes::DetalleOn(bool& activo) {
  UtilTav1->SetHabilitaNuevo(!activo);
  UtilTav1->SetHabilitaGrabar(activo);
  UtilTav1->SetHabilitaCerrar(!activo);
  UtilTav1->SetHabilitaCancelar(true);
  UtilTav1->SetHabilitaReporte(false);
  UtilTav1->SetHabilitaBorrar(false);
  for (QGroupBox* marco : {FrmParam, FrmDetalle, FrmCab}) marco->setEnabled(true);
}

void FrmCalculo_Bienes::LimpiaTemporales() {
  Procedimiento p(QStringLiteral("Limpia_Temporales"));
  QString limpiar;
  p.Paso([&] {
    limpiar = vbrt::Trim(ArchivosIni::LeerValor(ArchivoIni(), KTStuffContable::gSeccionUsuario,
                                                QStringLiteral("LimpiarInis"), QStringLiteral("NO")));
  });
  if (p.Abandonado()) return;
  if (limpiar.compare(kSi, Qt::CaseInsensitive) == 0) {
    // This program's own sheet file goes with the others.
    reserva_.Soltar();
    const QString temp = vbrt::Trim(qEnvironmentVariable("TEMP"));
    const QString programa = KTStuffContable::CarpetaPrograma();
    for (const QString& carpeta : {temp.isEmpty() ? programa : temp, programa}) {
      p.Paso([&] { TemporalesPlanilla::BorrarLibres(carpeta); });
      if (p.Abandonado()) return;
    }
  }
  p.Paso([&] {
    ArchivosIni::GrabarValor(ArchivoIni(), KTStuffContable::gSeccionUsuario, QStringLiteral("LimpiarInis"), limpiar);
  });
}

void FrmCalculo_Bienes::UtilTav1_AccionBarra(const QString& clave) {
  Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
  p.Paso([&] {
    const QString accion = clave.toUpper();
    if (accion == QLatin1String("CERRAR")) {
      close();
    } else if (accion == QLatin1String("CANCELAR") || accion == QLatin1String("NUEVO")) {
      // Sheets built and not posted (perhaps with costs typed) are not dropped by one key
      // unasked: CANCELAR asks as the close box does.
      if (accion == QLatin1String("CANCELAR") && PlanillasSinAsentar() &&
          MsgBox(PreguntaAbandonar(), vb::YesNo | vb::Exclamation | vb::DefaultButton2,
                 QStringLiteral("Atención!!!")) != vb::Yes)
        return;
      Inicializa();
    } else if (accion == QLatin1String("GRABAR")) {
      GrabarPlanilla();
    } else if (accion == QLatin1String("CONSULTAR")) {
      ConsultaCampo();
    } else if (accion == QLatin1String("PLANILLA")) {
      Listados::MostrarPlanilla(AlmacenBienes::PlanillaCalculos(),
                                QStringLiteral("Planilla de datos de Depreciación de Bienes de Uso"));
    }
  });
}

void FrmCalculo_Bienes::GrabarPlanilla() {
  // One box checked as its confirm key checks it; false when refused.
  auto valida = [this](int i) {
    std::int16_t indice = static_cast<std::int16_t>(i);
    Campo_Valida(indice, txtFields[i]);
    return !HayError;
  };
  PantallaGrabar pantalla;
  pantalla.ValidarCampos = [this, valida, &pantalla] {
    for (int i = 0; i < txtFields.size(); ++i)
      if (!valida(i)) return false;
    pantalla.CantidadPlanillas = Planilla.CantidadPlanillas;
    // The voucher-type check built no sheet: the generation has said that the range
    // holds no asset, and that is the one message.
    return Planilla.CantidadPlanillas > 0 && !Planilla.ArchivoPlanillas.isEmpty();
  };
  pantalla.ValidarCuentaREI = [this, valida] {
    const int i = Controles::IndiceCampo(QStringLiteral("CUENTAREI"), txtFields);
    return i < 0 || valida(i);
  };
  pantalla.LeerCajas = [this] {
    return CajasAsiento{Texto(QStringLiteral("CUENTAREI")), Texto(QStringLiteral("TC")),
                        Texto(QStringLiteral("SUCURSAL")),  Texto(QStringLiteral("NUMERO")),
                        Texto(QStringLiteral("LETRA")),     Texto(QStringLiteral("FECHA"))};
  };
  pantalla.PonerNumero = [this](const QString& numero) { SetTexto(QStringLiteral("NUMERO"), numero); };
  pantalla.CantidadPlanillas = Planilla.CantidadPlanillas;
  // The voucher-type check may build the sheets on the way (GRABAR from Idle): the
  // posting reads the file name as it stands after the checks.
  if (ContabilizacionPlanilla::Grabar(Planilla.ArchivoPlanillas, pantalla, Asiento(), Grabando, HayError))
    Inicializa();
}

void FrmCalculo_Bienes::CmdAnterior_Click() {
  const int pagina = static_cast<int>(vbrt::Val(lblPagina->text()));
  if (pagina - 1 > 0) Cargar_Pagina(QString::number(pagina - 1));
}

void FrmCalculo_Bienes::CmdSiguiente_Click() {
  const int pagina = static_cast<int>(vbrt::Val(lblPagina->text()));
  if (pagina + 1 <= Planilla.CantidadPlanillas) Cargar_Pagina(QString::number(pagina + 1));
}

void FrmCalculo_Bienes::Form_Resize() {
  const int ancho = width() * EnTwips::kPorPixel;
  const int alto = height() * EnTwips::kPorPixel;
  UtilTav1->resize(width(), UtilTav1->height());
  for (QGroupBox* marco : {FrmParam, FrmCab, FrmDetalle}) marco->resize(Px(ancho - 120), marco->height());
  const int altoDetalle = alto - kAltoParam - kAltoCab - kAltoBarra - 400;
  FrmDetalle->resize(FrmDetalle->width(), Px(altoDetalle));
  MSFlexGrid1->resize(Px(ancho - 120 - 50), Px(altoDetalle - 650));
  AcomodarCabecera();
}

void FrmCalculo_Bienes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FrmDetalle) Procedimiento(QStringLiteral("Form_Resize")).Paso([this] { Form_Resize(); });
}

void FrmCalculo_Bienes::closeEvent(QCloseEvent* event) {
  // Sheets built and not posted (perhaps with costs typed) go with the window: the
  // close box asks first, as the other screens' close boxes do.
  KTStuffContable::CerrarConElPrograma(*this, event, PlanillasSinAsentar(), PreguntaAbandonar(),
                                       QStringLiteral("Atención!!!"));
}

bool FrmCalculo_Bienes::PlanillasSinAsentar() {
  // The range boxes close once the sheets are built, and open again when they go.
  QLineEdit* hasta = Caja(QStringLiteral("IdHasta"));
  return hasta && !hasta->isEnabled();
}

QString FrmCalculo_Bienes::PreguntaAbandonar() {
  return QStringLiteral("¿Está seguro de abandonar la planilla sin realizar los asientos?");
}
