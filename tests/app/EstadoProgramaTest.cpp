// Test kind: screen
// Program-wide state goes back to its start after every test: what the first case
// changes in each layer, the second finds as the program started. Each row of the
// table is one global: how a test changes it, and how its state reads.
#include "accounting/KTDLL.h"
#include "app/pantallas/FrmKT_About.h"
#include "app/pantallas/Frm_Splash.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/PantallaPrincipal.h"
#include "app/pantallas/frmAcceso.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ui/DialogoArchivo.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/Progreso.h"
#include "platform/util/ProgresoConstructor.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

const QString kIni = QStringLiteral("estado_prueba.ini");

// Created on first use and kept until the process ends, so the paths that the changed globals hold
// stay valid throughout the test. The folder is deleted with the object.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}

// Gives flags a text form, so that every row of the table reads as a QString and all are compared
// the same way.
QString SiNo(bool valor) { return valor ? QStringLiteral("sí") : QStringLiteral("no"); }

// One program-wide value under test. To cover another, add a row whose cambiar leaves a state that
// leer shows as a different text; a change that leer can't see makes the test fail.
struct Global {
  const char* nombre;
  std::function<void()> cambiar;
  std::function<QString()> leer;
};

const std::vector<Global>& Globales() {
  // Static because the program is handed their addresses: the listings' active connection and the
  // message service point at these objects until the reset, after the lambdas that set them have
  // returned.
  static ado::Connection conexion;
  static ScriptedMessageService servicio;
  // A change must differ from whatever is in force, not from an assumed start. The decimal
  // separator shows it: a comma is swapped for a point, and anything else for a comma.
  static const std::vector<Global> globales = {
      {"separador decimal",
       [] { vbrt::SetRegionalSeparators(vbrt::DecimalSeparator() == u',' ? u'.' : u',', u' '); },
       [] { return QString(vbrt::DecimalSeparator()); }},
      {"carpetas de los archivos de configuración",
       [] {
         // The file is really created, so that the search for it in the configured folders has
         // something to find.
         QFile ini(Carpeta().filePath(kIni));
         // A failed ASSERT leaves only this lambda, not the test; the folders then stay as they
         // were and the check that the change took reports the row.
         ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
         ArchivosIni::SetCarpetas({Carpeta().path()});
       },
       [] { return ArchivosIni::RutaArchivo(kIni); }},
      {"carpeta de la base embebida", [] { ado::SetEmbeddedFolder(Carpeta().path()); },
       [] { return ado::EmbeddedFolder(); }},
      {"servidor del acceso a datos", [] { gDB().gServidor = QStringLiteral("OTRO"); }, [] { return gDB().gServidor; }},
      {"confidencialidad", [] { DB_Dll::Confidencialidad = [] { return true; }; },
       [] { return SiNo(DB_Dll::Confidencialidad()); }},
      {"pantallas de la contabilidad", [] { KTDLL::PantallasInstaladas().Depuraciones = [] {}; },
       [] { return SiNo(static_cast<bool>(KTDLL::PantallasInstaladas().Depuraciones)); }},
      {"menú de arranque", [] { KTStuffContable::gMenu = QStringLiteral("frm_VelmarP"); },
       [] { return KTStuffContable::gMenu; }},
      {"nombre del programa", [] { KTStuffContable::SetNombrePrograma(QStringLiteral("otro")); },
       [] { return KTStuffContable::NombrePrograma(); }},
      {"tabla de pantallas",
       [] { PantallaPrincipal::Registrar(QStringLiteral("Pantalla_De_Prueba"), [] { return new QWidget; }); },
       [] { return SiNo(PantallaPrincipal::Registrada(QStringLiteral("Pantalla_De_Prueba"))); }},
      {"lista de conexiones registradas", [] { LBM_Common::gArchivoBases = Carpeta().filePath(QStringLiteral("B.TXT")); },
       [] { return LBM_Common::gArchivoBases; }},
      {"mayor fila a fila", [] { MayoresAuxiliares::MayorFilaAFila() = true; },
       [] { return SiNo(MayoresAuxiliares::MayorFilaAFila()); }},
      {"mayor: líneas para ordenar", [] { MayoresAuxiliares::MayorLineasParaOrdenar() = 1; },
       [] { return QString::number(MayoresAuxiliares::MayorLineasParaOrdenar()); }},
      {"gancho de avance", [] { ProgresoConstructor::AntesDeAvanzar() = [](const QString&) {}; },
       [] { return SiNo(static_cast<bool>(ProgresoConstructor::AntesDeAvanzar())); }},
      {"ventana de progreso", [] { Progreso::Abrir(QStringLiteral("Prueba")); },
       [] { return SiNo(Progreso::Ventana() != nullptr); }},
      {"presentación", [] { Frm_Splash::Instancia(); }, [] { return SiNo(Frm_Splash::Cargado()); }},
      {"acerca de", [] { FrmKT_About::Instancia(); }, [] { return SiNo(FrmKT_About::Cargado()); }},
      {"conexión de los listados", [] { Listados::SetConexionActiva(&conexion); },
       [] { return SiNo(Listados::ConexionActiva() != nullptr); }},
      {"diálogo de archivos", [] { DialogoArchivo::SetTitulo(QStringLiteral("Prueba")); },
       [] { return DialogoArchivo::Titulo(); }},
      {"servicio de mensajes", [] { SetMessageService(&servicio); }, [] { return SiNo(&Messages() == &servicio); }},
  };
  return globales;
}

// The reset every test ends with (the test main's listener) takes every global of
// every layer back to what it read before the case changed it.
TEST(EstadoPrograma, RestablecerTodoDevuelveCadaGlobalAlInicio) {
  // Runs parallel to the table: position i holds the first reading of row i.
  std::vector<QString> alInicio;
  for (const Global& g : Globales()) {
    // Read just before its own change, but after the changes of the rows above. A row must
    // therefore not alter what a later one reads, or the later one would record a changed value as
    // its start.
    alInicio.push_back(g.leer());
    g.cambiar();
    // Without this a change that did nothing would pass the final comparison even if the reset
    // forgot that global.
    EXPECT_NE(g.leer().toStdString(), alInicio.back().toStdString()) << g.nombre << ": the change did not take";
  }
  // Called once, with every global changed at the same time, so a reset of one layer that
  // disturbed another would show too.
  EstadoPrograma::RestablecerTodo();
  // EXPECT and not ASSERT, so one run names all the globals that failed to come back.
  for (std::size_t i = 0; i < Globales().size(); ++i)
    EXPECT_EQ(Globales()[i].leer().toStdString(), alInicio[i].toStdString()) << Globales()[i].nombre;
}

}  // namespace
