// Program-wide state goes back to its start after every test: what the first case
// changes in each layer, the second finds as the program started.
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "app/PantallaPrincipal.h"
#include "data/DB_Dll.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

const QChar kDecimalDeInicio = vbrt::DecimalSeparator();
const QString kIni = QStringLiteral("estado_prueba.ini");

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}

TEST(EstadoPrograma, PrimeroCambiaUnGlobalDeCadaCapa) {
  vbrt::SetRegionalSeparators(kDecimalDeInicio == u',' ? u'.' : u',', u' ');
  QFile ini(Carpeta().filePath(kIni));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.close();
  ArchivosIni::SetCarpetas({Carpeta().path()});
  ASSERT_FALSE(ArchivosIni::RutaArchivo(kIni).isEmpty());
  gDB().gServidor = QStringLiteral("OTRO");
  DB_Dll::Confidencialidad = [] { return true; };
  KTDLL::PantallasInstaladas().Depuraciones = [] {};
  KTStuffContable::gMenu = QStringLiteral("frm_VelmarP");
  KTStuffContable::SetNombrePrograma(QStringLiteral("otro"));
  PantallaPrincipal::Registrar(QStringLiteral("Pantalla_De_Prueba"), [] { return new QWidget; });
}

TEST(EstadoPrograma, DespuesTodoVuelveAlInicio) {
  EXPECT_EQ(vbrt::DecimalSeparator(), kDecimalDeInicio);
  EXPECT_TRUE(ArchivosIni::RutaArchivo(kIni).isEmpty());
  EXPECT_TRUE(gDB().gServidor.isEmpty());
  EXPECT_FALSE(DB_Dll::Confidencialidad());
  EXPECT_FALSE(KTDLL::PantallasInstaladas().Depuraciones);
  EXPECT_TRUE(KTStuffContable::gMenu.isEmpty());
  EXPECT_NE(KTStuffContable::NombrePrograma(), QStringLiteral("otro"));
  EXPECT_FALSE(PantallaPrincipal::Registrada(QStringLiteral("Pantalla_De_Prueba")));
}

}  // namespace
