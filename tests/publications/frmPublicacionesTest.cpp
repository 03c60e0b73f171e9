#include "publications/frmPublicaciones.h"

#include "app/AppFixture.h"
#include "app/CommonDialog.h"
#include "app/frmMenus.h"
#include "platform/toolbar/UtilTav.h"
#include "publications/FrmMarcadores.h"
#include "schema/DemoEmpresa.h"
#include "support/TodoONada.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class PublicacionesTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo_ = carpeta_ + "VELMAR.db";
    CommonDialog::ReiniciarPrueba();
  }
  void TearDown() override {
    CommonDialog::ReiniciarPrueba();
    AppFixture::TearDown();
  }
  void CerrarEjercicio(int cancelacion, int cierre, int cerrado) {
    gDB().gCnn.Execute("UPDATE MV_EJERCICIOS SET CANCELACION = ?, CIERRE = ?, CERRADO = ? WHERE PERIODO = ?",
                       {Variant(cancelacion), Variant(cierre), Variant(cerrado), Variant(KTStuffContable::gPeriodo.trimmed())});
  }
  QString Documento(const QString& nombre) {
    const QString ruta = carpeta_ + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    return ruta;
  }
  QString archivo_;
};

TEST_F(PublicacionesTest, OpensWithHeadersAndButtonStates) {
  frmPublicaciones f;
  EXPECT_EQ(f.windowTitle(), "Publicación de Estados Contables");
  EXPECT_EQ(f.lstPublicaciones()->headerItem()->text(0), "Indice de Informes");
  EXPECT_EQ(f.lstPublicaciones()->headerItem()->text(2), "Tamaño");
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_FALSE(f.CmdMarcadores()->isEnabled());
  EXPECT_FALSE(f.UtilTav1()->HabilitaBorrar());
  EXPECT_TRUE(f.UtilTav1()->HabilitaPlanilla());
  EXPECT_EQ(frmMenus::Instancia().Publicaciones(), &f);
}

TEST_F(PublicacionesTest, OpenYearRefusesWithExactMessage) {
  CerrarEjercicio(1, 1, 0);
  frmPublicaciones f;
  mensajes_.inputs << "Balance";
  f.UtilTav1_AccionBarra("nuevo");
  ASSERT_GE(mensajes_.shown.size(), 2);
  EXPECT_EQ(mensajes_.shown[1].text,
            "ATENCION: para poder ingresar publicaciones el ejercicio debe tener realiza la cancelación de cuentas de "
            "resultados y el correspondiente cierre del ejercicio.");
  EXPECT_EQ(mensajes_.shown[1].title, "Aviso al operador!!!");
  EXPECT_EQ(mensajes_.shown[1].style, vb::Critical);
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
}

TEST_F(PublicacionesTest, EmptyReferenceIsRefused) {
  frmPublicaciones f;
  mensajes_.inputs << "";
  f.UtilTav1_AccionBarra("NUEVO");
  EXPECT_EQ(mensajes_.LastText(), "No ha Ingresado Ninguna Referencia de Archivo\r         No podrá Agregar un Nuevo Archivo");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al Operador...");
  EXPECT_EQ(mensajes_.shown.first().text, "Introduzca una refencia al archivo que intenta vincular");
}

TEST_F(PublicacionesTest, LinkedSavedReloadedAndRemoved) {
  CerrarEjercicio(1, 1, 1);
  const QString doc = Documento("memoria 2025.doc");
  {
    frmPublicaciones f;
    mensajes_.inputs << "Memoria";
    CommonDialog::ResponderPrueba(doc);
    f.UtilTav1_AccionBarra("NUEVO");
    ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
    EXPECT_EQ(f.lstPublicaciones()->topLevelItem(0)->text(2), " 5");
    EXPECT_TRUE(f.CmdMarcadores()->isEnabled());
    // The same file again is refused.
    mensajes_.inputs << "Otra";
    CommonDialog::ResponderPrueba(doc.toUpper());  // compared ignoring case
    f.UtilTav1_AccionBarra("NUEVO");
    EXPECT_EQ(mensajes_.LastText(), "El archivo ya existe");
    EXPECT_EQ(mensajes_.shown.last().title, "Atención");
    EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  }
  EXPECT_EQ(Filas(archivo_, "SELECT EJERCICIO, REFERENCIA, ARCHIVO FROM TA_PUBLICACIONES"),
            (QList<QStringList>{{KTStuffContable::gPeriodo.trimmed(), "Memoria", doc}}));

  frmPublicaciones g;
  ASSERT_EQ(g.lstPublicaciones()->topLevelItemCount(), 1);
  EXPECT_EQ(g.lstPublicaciones()->topLevelItem(0)->text(0), "Memoria");
  g.lstPublicaciones()->topLevelItem(0)->setSelected(true);
  mensajes_.answers << vb::Yes;
  g.UtilTav1_AccionBarra("BORRAR");
  EXPECT_EQ(mensajes_.LastText(), "Realmente desea eliminar la referencia a este archivo");
  EXPECT_EQ(g.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_TRUE(Filas(archivo_, "SELECT * FROM TA_PUBLICACIONES").isEmpty());
  EXPECT_FALSE(g.CmdMarcadores()->isEnabled());
  EXPECT_TRUE(QFile::exists(doc));
}

TEST_F(PublicacionesTest, MenuItemsCallTheScreen) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  CommonDialog::ResponderPrueba(Documento("a.xls"));
  frmMenus::Instancia().mnuopcionesNuevo->trigger();
  ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  // No reference yet: "Grabar" stores nothing for it.
  frmMenus::Instancia().MnuArchivosGrabar->trigger();
  EXPECT_TRUE(Filas(archivo_, "SELECT * FROM TA_PUBLICACIONES").isEmpty());
  f.lstPublicaciones()->topLevelItem(0)->setText(0, "Anexo");  // in-place edit saves
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES"), (QList<QStringList>{{"Anexo"}}));
  f.lstPublicaciones()->topLevelItem(0)->setSelected(true);
  frmMenus::Instancia().mnuopcioneseliminar->trigger();
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM TA_PUBLICACIONES")[0][0], "1");
}

TEST_F(PublicacionesTest, CancelledOpenDialogChangesNothing) {
  CerrarEjercicio(1, 1, 1);
  frmPublicaciones f;
  CommonDialog::ResponderCanceladoPrueba();
  f.NuevoDoc();
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 0);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(PublicacionesTest, MissingFileAndWidthOfLongestReferenceOfAnyYear) {
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (1999, ?, 'x')",
                     {Variant(QString(25, QChar('r')))});
  gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Perdido', ?)",
                     {Variant(periodo), Variant(carpeta_ + "no-esta.doc")});
  frmPublicaciones f;
  EXPECT_TRUE(f.CmdMarcadores()->isEnabled());
  EXPECT_EQ(f.lstPublicaciones()->columnWidth(0), 2500 / 15);
  ASSERT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  const QTreeWidgetItem* fila = f.lstPublicaciones()->topLevelItem(0);
  EXPECT_EQ(fila->text(0), "Perdido");
  EXPECT_TRUE(fila->text(2).isEmpty() && fila->text(3).isEmpty() && fila->text(4).isEmpty());
  // The rewrite keeps it and leaves the other year alone; an emptied reference drops it.
  f.ActualizarDatos();
  EXPECT_EQ(Filas(archivo_, "SELECT REFERENCIA FROM TA_PUBLICACIONES ORDER BY EJERCICIO"),
            (QList<QStringList>{{QString(25, QChar('r'))}, {"Perdido"}}));
  f.lstPublicaciones()->topLevelItem(0)->setText(0, "");
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM TA_PUBLICACIONES")[0][0], "1");
  EXPECT_EQ(f.lstPublicaciones()->topLevelItemCount(), 1);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// The rewrite and the account grouping save stand whole or not at all, whatever the
// answer to a statement refused half way.
TEST_F(PublicacionesTest, EachSaveIsWholeOrNothingWhateverTheAnswer) {
  std::unique_ptr<frmPublicaciones> publicaciones;
  std::unique_ptr<FrmMarcadores> marcadores;
  auto texto = [&](const QString& sql) {
    QStringList t;
    for (const QStringList& fila : Filas(archivo_, sql)) t << fila.join(QLatin1Char('/'));
    return t;
  };
  auto mover = [&](const QString& grupo, const QString& codigo) {
    marcadores->TreeView1()->setCurrentItem(marcadores->Nodo(grupo));
    const auto items = marcadores->lstCuentas()->findItems(codigo + " - ", Qt::MatchStartsWith);
    ASSERT_EQ(items.size(), 1) << codigo.toStdString();
    marcadores->lstCuentas()->setCurrentItem(items.first());
    marcadores->lstCuentas_DblClick();
  };
  const QString periodo = KTStuffContable::gPeriodo.trimmed();
  const QString caja = DemoEmpresa::cuentas::CajaCentral;
  const QString banco = DemoEmpresa::cuentas::BancoNacion;
  const QString capital = DemoEmpresa::cuentas::Capital;

  struct Caso {
    const char* nombre;
    const char* tabla;
    int enesima;
    TodoONada::Grabacion grabacion;
  };
  const Caso casos[] = {
      {"publications rewrite",
       "TA_PUBLICACIONES",
       2,
       {[&] {
          publicaciones.reset();
          gDB().gCnn.Execute("DELETE FROM TA_PUBLICACIONES");
          gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Vieja', 'v')",
                             {Variant(periodo)});
          publicaciones = std::make_unique<frmPublicaciones>();
          QTreeWidget* lista = publicaciones->lstPublicaciones();
          lista->clear();
          for (const char* r : {"A", "B", "C"})
            lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(r), QStringLiteral("x.doc")}));
        },
        [&] { publicaciones->ActualizarDatos(); },
        [&] { return texto("SELECT REFERENCIA FROM TA_PUBLICACIONES ORDER BY REFERENCIA"); },
        {"Vieja"},
        {"A", "B", "C"}}},
      {"account grouping",
       "AUX_TOTALES_DET",
       2,
       {[&] {
          marcadores.reset();
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES");
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES_DET");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-VIEJO')");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-VIEJO', ?, 0)",
                             {Variant(caja)});
          marcadores = std::make_unique<FrmMarcadores>();
          mensajes_.inputs << "Nuevo" << "";
          marcadores->CmdAddGrupo_Click();
          mover("G|02-Nuevo|", banco);
          mover("G|02-Nuevo|", capital);
        },
        [&] { marcadores->CmdAceptar_Click(); },
        [&] {
          return texto("SELECT 'T', DESCRIPCION, '' FROM AUX_TOTALES UNION ALL "
                       "SELECT 'D', NOMBRE_GRUPO, TRIM(CUENTA) FROM AUX_TOTALES_DET ORDER BY 1, 2, 3");
        },
        {"D/01-VIEJO/" + caja, "T/01-VIEJO/"},
        {"D/01-VIEJO/" + caja, "D/02-Nuevo/" + banco, "D/02-Nuevo/" + capital, "T/01-VIEJO/", "T/02-Nuevo/"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TodoONada::Comprobar(gDB().gCnn, QString::fromLatin1(c.tabla), c.enesima, c.grabacion, mensajes_);
  }
}

}  // namespace
