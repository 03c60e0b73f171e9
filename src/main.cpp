// The Velmar program: builds the top-level screen that the command line's "@Menu"
// item names (the Velmar definition editor when it names none), shows it, and ends
// when that screen closes.
#include "app/KTStuffContable.h"
#include "app/PantallaPrincipal.h"
#include "lookup/Lib_ClsCons3.h"
#include "velmar/projection/FrmAux.h"
#include "schema/EsquemaEmbebido.h"
#include "velmar/definition/FrmVelmar.h"
#include "velmar/definition/FrmPdcVelmar.h"
#include "velmar/definition/FrmUtlVelm.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QApplication>
#include <QWidget>

namespace {
// Screens of the later subsystems that can be the main window join here:
//   PantallaPrincipal::Registrar(QStringLiteral("FrmDep"), [] { return new FrmDep; });
void RegistrarPantallas() {
  PantallaPrincipal::Registrar(QStringLiteral("frm_Velmar"), [] { return new FrmVelmar; });
  PantallaPrincipal::Registrar(QStringLiteral("frm_VelmarP"), [] { return new frm_VelmarP; });
  // The copy screen runs no start-up of its own: the program opens the connection first.
  PantallaPrincipal::Registrar(QStringLiteral("FrmUtlVelm"), []() -> QWidget* {
    return KTStuffContable::IniciarSesion() ? new FrmUtlVelm : nullptr;
  });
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
  RegistrarPantallas();

  const QString linea = KTStuffContable::UnirArgumentos(QApplication::arguments().mid(1));
  QWidget* principal = PantallaPrincipal::Crear(linea);
  if (!principal) return 0;
  principal->setAttribute(Qt::WA_DeleteOnClose);
  principal->show();
  return QApplication::exec();
}
