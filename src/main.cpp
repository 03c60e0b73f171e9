// The Velmar program: builds the top-level screen that the command line's "@Menu"
// item names (the Velmar definition editor when it names none), shows it, and ends
// when that screen closes.
#include "app/KTStuffContable.h"
#include "app/PantallaPrincipal.h"
#include "assets/FrmTa_Bienes.h"
#include "lookup/Lib_ClsCons3.h"
#include "publications/FrmBiblioGrafia.h"
#include "publications/frmPublicaciones.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"
#include "schema/EsquemaEmbebido.h"
#include "velmar/definition/FrmPdcVelmar.h"
#include "velmar/definition/FrmUtlVelm.h"
#include "velmar/definition/FrmVelmar.h"
#include "velmar/projection/FrmAux.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QApplication>
#include <QWidget>

namespace {
// Screens that run no start-up of their own: the program opens the connection first,
// and a start-up that fails builds no screen.
template <typename Pantalla>
PantallaPrincipal::Fabrica TrasIniciarSesion() {
  return []() -> QWidget* { return KTStuffContable::IniciarSesion() ? new Pantalla : nullptr; };
}

// Every top-level screen that "@Menu" can name; later subsystems join here.
void RegistrarPantallas() {
  PantallaPrincipal::Registrar(QStringLiteral("frm_Velmar"), [] { return new FrmVelmar; });
  PantallaPrincipal::Registrar(QStringLiteral("frm_VelmarP"), [] { return new frm_VelmarP; });
  PantallaPrincipal::Registrar(QStringLiteral("FrmDep"), [] { return new FrmDep; });
  PantallaPrincipal::Registrar(QStringLiteral("FrmUtlVelm"), TrasIniciarSesion<FrmUtlVelm>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTransmisiones"), TrasIniciarSesion<FrmTransmisiones>());
  PantallaPrincipal::Registrar(QStringLiteral("frmPublicaciones"), TrasIniciarSesion<frmPublicaciones>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmBiblioGrafia"), TrasIniciarSesion<FrmBiblioGrafia>());
  PantallaPrincipal::Registrar(QStringLiteral("FrmTa_Bienes"), TrasIniciarSesion<FrmTa_Bienes>());
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmar"));
  // A new embedded database is built with the schema and the demo company.
  EsquemaEmbebido::Registrar();
  Lib_ClsCons3::Instalar();
  FrmAux::Instalar();
  FrmPdcVelmar::Instalar();
  FrmDep::Instalar();
  RegistrarPantallas();

  const QString linea = KTStuffContable::UnirArgumentos(QApplication::arguments().mid(1));
  QWidget* principal = PantallaPrincipal::Crear(linea);
  if (!principal) return 0;
  principal->setAttribute(Qt::WA_DeleteOnClose);
  principal->show();
  return QApplication::exec();
}
