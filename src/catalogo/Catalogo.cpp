/*
 * Names each screen and dialog and knows how to build it, so that start-up and a walk that
 * pictures or checks the windows share one set of recipes. RegistrarPantallas fills
 * PantallaPrincipal's table with factories, InstalarDialogos hooks dialogs into the services that
 * launch them, and Dialogos returns entries that build, show, hand over and close one dialog each.
 * Recorrer draws on both: it creates the registered screens by name, keeps the first one it gets,
 * and opens the dialogs over it. It registers and installs nothing itself, so the other two calls
 * come first.
 */
#include "catalogo/Catalogo.h"

#include "app/pantallas/FrmKT_About.h"
#include "app/pantallas/FrmMvVentas.h"
#include "app/pantallas/Frm_Splash.h"
#include "app/KTStuffContable.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "app/pantallas/frmAcceso.h"
#include "app/pantallas/frmMenus.h"
#include "app/pantallas/frmmdi.h"
#include "assets/FrmCalculo_Bienes.h"
#include "assets/FrmTa_Bienes.h"
#include "assets/frmAnulPlanilla.h"
#include "accounting/KTDLL.h"
#include "chartside/FrmTreeCuentas.h"
#include "chartside/Frm_LibrosIva.h"
#include "chartside/Frm_SubdiariosTC.h"
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"
#include "chartside/frmTA_TITCOPIADORES.h"
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "publications/FrmBiblioGrafia.h"
#include "publications/FrmMarcadores.h"
#include "publications/frmPublicaciones.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"
#include "velmar/definition/FrmPdcVelmar.h"
#include "velmar/definition/FrmUtlVelm.h"
#include "velmar/definition/FrmVelmar.h"
#include "velmar/projection/FrmAux.h"
#include "velmar/projection/frm_VelmarP.h"
#include "platform/ui/DialogoArchivo.h"
#include "platform/ui/NodosArbolQt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <memory>

namespace Catalogo {

namespace {
// Screens that run no start-up of their own: the program opens the connection first,
// and a start-up that fails builds no screen.
template <typename Pantalla>
PantallaPrincipal::Fabrica TrasIniciarSesion() {
  // The session is opened when the factory runs, not when it is registered, so registering needs
  // no connection. The null result on failure is what Recorrer skips.
  return []() -> QWidget* { return KTStuffContable::IniciarSesion() ? new Pantalla : nullptr; };
}

// A dialog built on its own by `crear`: shown over the window, looked at, closed.
template <typename Ventana>
Dialogo Construido(const QString& nombre, std::function<Ventana*(QWidget* padre)> crear,
                   std::function<void(Ventana&)> cargar = {}) {
  // Both functions are captured by copy because the entry outlives this call. The window belongs
  // to this lambda and is destroyed when it ends, so mirar must not keep the pointer.
  return {nombre, [crear, cargar](QWidget* padre, const Mirar& mirar) {
            std::unique_ptr<Ventana> d(crear(padre));
            // Flags are set before show, since changing them hides a visible window. A plain
            // widget with a parent would be drawn inside it as a child; Qt::Window makes it a
            // window of its own.
            if constexpr (std::is_base_of_v<QDialog, Ventana>) d->setWindowFlag(Qt::Dialog);
            else d->setWindowFlags(d->windowFlags() | Qt::Window);
            // Loading comes before show so that mirar sees the window filled. The default cargar
            // is an empty function, which tests false and is skipped.
            if (cargar) cargar(*d);
            d->show();
            mirar(d.get());
            d->hide();
          }};
}

// For windows whose constructor takes just the parent. One that needs more arguments, such as
// Frm_LibrosIva, goes through Construido with its own lambda.
template <typename Ventana>
Dialogo Directo(const QString& nombre, std::function<void(Ventana&)> cargar = {}) {
  return Construido<Ventana>(nombre, [](QWidget* padre) { return new Ventana(padre); }, cargar);
}
}  // namespace

void RegistrarPantallas() {
  // These four factories build the screen without calling IniciarSesion first. The text is the key
  // that follows "@Menu=", so it has to match what callers put there, whatever the class is
  // called: "frm_Velmar" builds FrmVelmar.
  PantallaPrincipal::Registrar(QStringLiteral("frm_Velmar"), [] { return new FrmVelmar; });
  PantallaPrincipal::Registrar(QStringLiteral("frm_VelmarP"), [] { return new frm_VelmarP; });
  PantallaPrincipal::Registrar(QStringLiteral("FrmDep"), [] { return new FrmDep; });
  PantallaPrincipal::Registrar(QStringLiteral("frmTA_TITCOPIADORES"), [] { return new frmTA_TITCOPIADORES; });
  // From here on each factory opens the session first and may give null.
  PantallaPrincipal::Registrar(QStringLiteral("FrmUtlVelm"), TrasIniciarSesion<FrmUtlVelm>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTransmisiones"), TrasIniciarSesion<FrmTransmisiones>());
  PantallaPrincipal::Registrar(QStringLiteral("frmPublicaciones"), TrasIniciarSesion<frmPublicaciones>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmBiblioGrafia"), TrasIniciarSesion<FrmBiblioGrafia>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTa_Bienes"), TrasIniciarSesion<FrmTa_Bienes>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmCalculo_Bienes"), TrasIniciarSesion<FrmCalculo_Bienes>());
  PantallaPrincipal::Registrar(QStringLiteral("frmAnulPlanilla"), TrasIniciarSesion<frmAnulPlanilla>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTA_Importacion"), TrasIniciarSesion<FrmTA_Importacion>());
  PantallaPrincipal::Registrar(QStringLiteral("frmTA_RANGOS_DATOS_ADIC"), TrasIniciarSesion<frmTA_RANGOS_DATOS_ADIC>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTA_Interface"), TrasIniciarSesion<FrmTA_Interface>());
}

void InstalarDialogos() {
  // The start-up module's own screens, which the accounting services launch.
  KTDLL::Pantallas& p = KTDLL::PantallasInstaladas();
  // p refers to the installed set itself, so each assignment takes effect at once.
  p.CargaSplash = [] { Frm_Splash::Instancia()->show(); };
  // Does nothing while no splash is loaded. repaint draws immediately instead of queuing a paint
  // event, so the splash is refreshed even when start-up work keeps the event loop from running.
  p.RefrescaSplash = [] {
    if (Frm_Splash::Cargado()) Frm_Splash::Instancia()->repaint();
  };
  p.DesCargaSplash = [] {
    if (!Frm_Splash::Cargado()) return;
    Frm_Splash::Instancia()->hide();
    Frm_Splash::Descargar();
  };
  p.CargaAbout = [] { FrmKT_About::Instancia()->show(); };
  MayoresAuxiliares::Instalar();
  Lib_ClsCons3::Instalar();
  FrmAux::Instalar();
  FrmPdcVelmar::Instalar();
  FrmDep::Instalar();
  FrmTreeCuentas::Instalar();
  Frm_SubdiariosTC::Instalar();
  Frm_LibrosIva::Instalar();
}

QList<Dialogo> Dialogos() {
  QList<Dialogo> lista;
  // Recorrer opens the entries in the order of this list. The optional function fills a window
  // that its constructor alone does not load.
  lista << Directo<frmAcceso>(QStringLiteral("frmAcceso"), [](frmAcceso& d) { d.llenarlist(); })
        << Directo<FrmKT_About>(QStringLiteral("FrmKT_About"))
        << Directo<Frm_Splash>(QStringLiteral("Frm_Splash"))
        << Directo<frmMenus>(QStringLiteral("frmMenus"))
        << Directo<FrmMvVentas>(QStringLiteral("FrmMvVentas"))
        << Directo<frmmdi>(QStringLiteral("frmmdi"),
                           [](frmmdi& d) {
                             d.AgregarOpcion(QStringLiteral("1"), QStringLiteral("Velmar-Armado Previo"));
                             d.AgregarOpcion(QStringLiteral("2"), QStringLiteral("Velmar Proyectado"));
                           })
        << Directo<FrmPdcVelmar>(QStringLiteral("FrmPdcVelmar"), [](FrmPdcVelmar& d) { d.CargarDefiniciones(); })
        << Directo<FrmAux>(QStringLiteral("FrmAux"),
                           [](FrmAux& d) {
                             // The amount is set before Form_Load, called here by hand, so that it
                             // is already in place when the load runs.
                             d.importe = Variant(1250.0);
                             d.Form_Load();
                           })
        << Directo<FrmMarcadores>(QStringLiteral("FrmMarcadores"))
        << Directo<FrmTreeCuentas>(QStringLiteral("FrmTreeCuentas"),
                                   [](FrmTreeCuentas& d) {
                                     // The adapter lets the accounting service fill the tree
                                     // through its node interface; it is needed only during the
                                     // fill.
                                     NodosArbolQt nodos(d.TreeV());
                                     gContable().ArmarTreeVAutomatico(nodos);
                                   })
        << Construido<Frm_SubdiariosTC>(QStringLiteral("Frm_SubdiariosTC"),
                                        [](QWidget* padre) { return new Frm_SubdiariosTC(QStringLiteral("   1"), padre); })
        << Construido<Frm_LibrosIva>(QStringLiteral("Frm_LibrosIva"),
                                     [](QWidget* padre) { return new Frm_LibrosIva(true, padre); });
  // The lookup, on the demo company's chart of accounts.
  lista << Dialogo{QStringLiteral("Lib_FrmCons3"), [](QWidget*, const Mirar& mirar) {
                     // The lookup form is created inside ConsultarCuentas, so it is reached
                     // through a presenter. Cancelling through its own button handler ends the
                     // query without choosing an account.
                     Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& d) {
                       d.show();
                       mirar(&d);
                       d.CmdCancelar_Click();
                     });
                     QString cuenta;
                     KTStuffContable::ConsultarCuentas(cuenta, false, false);
                     // The presenter holds mirar by reference, which is valid only during this
                     // call; left installed, a later lookup would use a dangling reference.
                     Lib_FrmCons3::SetPresentador(nullptr);
                   }};
  lista << Dialogo{QStringLiteral("Progreso"), [](QWidget*, const Mirar& mirar) {
                     Progreso::Abrir(QStringLiteral("Actualizando Saldos"), true);
                     bool cancelado = false;
                     Progreso::Avanzar(cancelado, QStringLiteral("Grupo 1"), QStringLiteral("Cuenta 1.1.01"),
                                       QStringLiteral("1 de 10"));
                     // Handed over between Avanzar and Terminar, while the window carries its
                     // captions. The cancel flag is required by Avanzar and not used here.
                     mirar(Progreso::Ventana());
                     Progreso::Terminar();
                   }};
  // The standard boxes, as the message service and the file dialogs show them.
  lista << Dialogo{QStringLiteral("MsgBox"), [](QWidget* padre, const Mirar& mirar) {
                     QMessageBox box(QMessageBox::Question, QStringLiteral("Aviso al Operador"),
                                     QStringLiteral("¿Desea grabar los cambios?"),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, padre);
                     // show returns at once, where exec would wait for an answer and never reach
                     // mirar. The box goes away when it leaves scope; the two boxes below work the
                     // same way.
                     box.show();
                     mirar(&box);
                   }};
  lista << Dialogo{QStringLiteral("InputBox"), [](QWidget* padre, const Mirar& mirar) {
                     QInputDialog box(padre);
                     box.setWindowTitle(QStringLiteral("Velmar"));
                     box.setLabelText(QStringLiteral("Ingrese el nombre del grupo"));
                     box.show();
                     mirar(&box);
                   }};
  lista << Dialogo{QStringLiteral("QFileDialog"), [](QWidget* padre, const Mirar& mirar) {
                     QFileDialog box(padre, QStringLiteral("Guardar como"));
                     DialogoArchivo::Preparar(box);
                     box.setAcceptMode(QFileDialog::AcceptSave);
                     box.show();
                     mirar(&box);
                   }};
  return lista;
}

void Recorrer(const QString& lineaComandos, const std::function<void(const QString&, QWidget*)>& mirar, QSize tamano) {
  // Owns the first screen built, which stays open as the dialogs' parent until the walk ends.
  std::unique_ptr<QWidget> primera;
  for (const QString& nombre : PantallaPrincipal::Nombres()) {
    // The menu option goes in front of the rest: "FrmDep" with "@DbName=VELMAR;" gives
    // "@Menu=FrmDep;@DbName=VELMAR;".
    std::unique_ptr<QWidget> pantalla(
        PantallaPrincipal::Crear(QStringLiteral("@Menu=%1;").arg(nombre) + lineaComandos));
    if (!pantalla) continue;
    // Equal minimum and maximum sizes mean a fixed window, which keeps its size. Any other is
    // taken out of the maximised state and resized within its maximum: 1280x800 asked of a window
    // limited to 1000x2000 gives 1000x800.
    if (pantalla->minimumSize() != pantalla->maximumSize()) {
      pantalla->setWindowState(pantalla->windowState() & ~Qt::WindowMaximized);
      pantalla->resize(tamano.boundedTo(pantalla->maximumSize()));
    }
    pantalla->show();
    // At its first show a window may open larger to fit its captions; the user's
    // window keeps the size asked for all the same.
    if (pantalla->minimumSize() != pantalla->maximumSize()) pantalla->resize(tamano.boundedTo(pantalla->maximumSize()));
    QApplication::setActiveWindow(pantalla.get());
    // Runs the pending layout and paint events, so that mirar gets a window already laid out.
    QApplication::processEvents();
    mirar(nombre, pantalla.get());
    // Once moved from, pantalla is null, so hide belongs in the else branch. Later screens are
    // destroyed at the end of their turn.
    if (!primera) primera = std::move(pantalla);
    else pantalla->hide();
  }
  for (const Dialogo& d : Dialogos()) {
    // When no screen could be built the parent is null and the dialogs open without one.
    d.Abrir(primera.get(), [&](QWidget* ventana) {
      QApplication::processEvents();
      mirar(d.nombre, ventana);
    });
  }
}

}  // namespace Catalogo
