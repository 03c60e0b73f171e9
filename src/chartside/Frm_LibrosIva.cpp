/*
 * Assigns accounts to the purchases or the sales VAT book through ticks in a check list. A flag
 * fixed at construction picks the column to edit and the other book's column. Loading turns stored
 * marks into ticks; accepting clears the edited column and marks the ticked accounts again, while
 * the other column is only read, to detect conflicts. The toolbar serves just to show the listing
 * and to close.
 */
#include "chartside/Frm_LibrosIva.h"

#include "accounting/KTDLL.h"
#include "chartside/AlmacenTablasPlan.h"
#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Connection.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A book column as stored: 1 (or any other true value) is set; blank or Null is not.
bool Marcada(const Variant& valor) {
  const QString texto = Utilidades::NoNuloTexto(valor).trimmed();
  if (texto.isEmpty()) return false;
  try {
    return Variant(texto).ToBool();
  } catch (const VbError&) {
    // A stored text that cannot be read as a boolean counts as not set, so one odd value does not
    // cost the account its line.
    return false;
  }
}
}  // namespace

Frm_LibrosIva::Frm_LibrosIva(bool Escompras, QWidget* parent)
    : DialogoTildes(QStringLiteral("lstCuentas"), 7695, 2760, parent), escompras_(Escompras) {
  setObjectName(QStringLiteral("Frm_LibrosIva"));
  barra_ = new UtilTav(this);
  barra_->setObjectName(QStringLiteral("UtilTav1"));
  Cuerpo()->addWidget(barra_);
  connect(barra_, &UtilTav::AccionBarra, this, [this](const QString& c) { UtilTav1_AccionBarra(c); });
  // Installed here as well because the toolbar, which is offered the keys, did not exist yet when
  // the base constructor ran.
  TeclasPantalla::Instalar(this, [this] { CmdCancelar()->click(); }, [this](int k) { return barra_->ProcesarTecla(k); });
  // Runs last: it switches toolbar buttons and sizes the dialog, so the controls must already be
  // in place.
  Form_Load();
}

void Frm_LibrosIva::Instalar() {
  KTDLL::PantallasInstaladas().LibrosIva = [](bool Escompras) {
    // Static, so the map outlives each call. With keys C and V both books can be open together,
    // each in one window.
    static QHash<QString, QPointer<QWidget>> abiertas;
    MostrarUnica(abiertas, Escompras ? QStringLiteral("C") : QStringLiteral("V"),
                 [&] { return new Frm_LibrosIva(Escompras); });
  };
}

void Frm_LibrosIva::Form_Load() {
  Lista()->clear();
  columna_ = escompras_ ? QStringLiteral("Libro_IVA_Compras") : QStringLiteral("Libro_IVA_Ventas");
  // Must stay the opposite of columna_: accepting rewrites that one and checks this one for
  // conflicts.
  otraColumna_ = escompras_ ? QStringLiteral("libro_iva_ventas") : QStringLiteral("libro_iva_compras");
  setWindowTitle(escompras_ ? QStringLiteral("Asignación de Cuentas al Libro de I.V.A. Compras")
                            : QStringLiteral("Asignación de Cuentas al Libro de I.V.A. Ventas"));
  Cargar_LibroIVA(columna_);
  // The toolbar handler answers only PLANILLA and CERRAR, so the editing actions are switched off.
  HabilitarBotones(false);
  adjustSize();
  Utilidades::CentrarFormulario(this);
}

void Frm_LibrosIva::Cargar_LibroIVA(const QString& columna) {
  Procedimiento p(QStringLiteral("Cargar_LibroIVA"));
  QList<AlmacenContable::CuentaConDato> cuentas;
  p.Paso([&] { cuentas = AlmacenContable::LeerCuentasConDato(columna); });
  for (const AlmacenContable::CuentaConDato& cuenta : cuentas) {
    if (p.Abandonado()) break;
    // A stored 1 gives a ticked line, a Null an unticked one.
    p.Paso([&] { AgregarLinea(cuenta.codigo + QStringLiteral("--") + cuenta.descripcion, cuenta.codigo, Marcada(cuenta.dato)); });
  }
  if (Lista()->count() > 0) Lista()->setCurrentRow(0);
}

void Frm_LibrosIva::HabilitarBotones(bool valor) {
  barra_->SetHabilitaBorrar(valor);
  barra_->SetHabilitaCancelar(valor);
  barra_->SetHabilitaConsultar(valor);
  barra_->SetHabilitaGrabar(valor);
  barra_->SetHabilitaNuevo(valor);
  barra_->SetHabilitaReporte(valor);
}

void Frm_LibrosIva::CmdAceptar_Click() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("CmdAceptar_Click"));
  QString conflicto;
  bool grabado = false;
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    // The column names are the dialog's own, never typed by the user.
    t->Paso(p, [&] { AlmacenTablasPlan::DesmarcarLibro(cn, columna_); });
    // The whole column was cleared just above, so an account the user unticked loses its mark
    // simply by not being in this loop.
    for (const QString& codigo : Tildadas()) {
      if (t->Fallida()) break;
      bool enLaOtra = false;
      if (!t->Paso(p, [&] {
            // Read inside the save, so a failed read stops it rather than letting an
            // account into both books.
            const std::optional<Variant> marca = AlmacenContable::LeerColumnaDeCuenta(cn, otraColumna_, codigo);
            // No value found for the account counts as not being in the other book. Reading now
            // also catches a mark saved from the other book's window after this list was loaded.
            enLaOtra = marca && Marcada(*marca);
          }))
        break;
      if (enLaOtra) {
        conflicto = codigo;
        // Fails the whole transaction, not just this account: with 1101, 1102 and 1103 ticked and
        // 1102 in the other book, the mark already made for 1101 and the initial clearing must not
        // be kept.
        t->Fallar();
        break;
      }
      t->Paso(p, [&] {
        AlmacenTablasPlan::MarcarEnLibro(cn, columna_, codigo);
      });
    }
    grabado = t->Confirmar();
  }
  // The transaction object is already destroyed here, so no message box holds it open while
  // waiting for the user. The conflict comes first because it names the account; the general
  // notice covers the other failures, including a transaction that could not be opened.
  if (!conflicto.isEmpty()) {
    MsgBox(QStringLiteral("La Cuenta ") + conflicto +
               (escompras_ ? QStringLiteral(" fue asignada al Libro I.V.A. Ventas")
                           : QStringLiteral(" fue asignada al Libro I.V.A. Compras")),
           vb::OKOnly, QStringLiteral("Aviso al Operador.."));
    return;
  }
  if (!grabado) {
    Transaccion::AvisarNadaGrabado(windowTitle());
    return;
  }
  close();
}

QString Frm_LibrosIva::SentenciaPlanilla() const {
  return AlmacenContable::PlanillaCuentasLibroIva(escompras_);
}

QString Frm_LibrosIva::TituloPlanilla() const {
  return escompras_ ? QStringLiteral("Asignación de Cuentas en Libro de I.V.A. Compras")
                    : QStringLiteral("Asignación de Cuentas en Libro de I.V.A. Ventas");
}

void Frm_LibrosIva::UtilTav1_AccionBarra(const QString& Clave) {
  // Keys are compared in upper case, and one that matches neither branch does nothing.
  const QString clave = Clave.toUpper();
  if (clave == QLatin1String("PLANILLA")) {
    // A listing that cannot be read is reported rather than ending the program.
    Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
    // The statement depends only on the book, so ticks not yet accepted do not show in the
    // listing.
    p.Paso([&] { Listados::MostrarPlanilla(SentenciaPlanilla(), gDB().gConnString, TituloPlanilla()); });
  } else if (clave == QLatin1String("CERRAR")) {
    close();
  }
}
