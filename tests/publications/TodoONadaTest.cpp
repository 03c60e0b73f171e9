// The publications rewrite and the account grouping save stand whole or not at all,
// whatever the answer to a statement refused half way.
#include "publications/FrmMarcadores.h"
#include "publications/frmPublicaciones.h"

#include "app/AppFixture.h"
#include "app/CommonDialog.h"
#include "schema/DemoEmpresa.h"
#include "support/TodoONada.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

// Sets a save that is refused part way against the rows its tables should hold, once for the
// rewrite of TA_PUBLICACIONES and once for the account grouping. The fixture owns both screens so
// that a case can build one in its first step, save through it in the second and read the tables
// back in the third. Writes go through gDB().gCnn, while the reading back goes by the path in
// archivo_, so SetUp has to connect before a case runs.
class TodoONadaPublicaciones : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo_ = carpeta_ + "VELMAR.db";
    CommonDialog::ReiniciarPrueba();
  }
  // The screens are destroyed before the base fixture is torn down, so their destructors still run
  // with its set-up in place.
  void TearDown() override {
    marcadores_.reset();
    publicaciones_.reset();
    CommonDialog::ReiniciarPrueba();
    AppFixture::TearDown();
  }

  // Joins the columns of each row with a slash, so a grouping row reads "D/01-VIEJO/" plus the
  // account, and an empty last column leaves a trailing slash.
  QStringList Texto(const QString& sql) {
    QStringList t;
    for (const QStringList& fila : Filas(archivo_, sql)) t << fila.join(QLatin1Char('/'));
    return t;
  }

  // The " - " after the code keeps a short code from also matching longer ones that begin with it.
  // A failed ASSERT_EQ leaves this function only, and the caller goes on.
  void Mover(const QString& grupo, const QString& codigo) {
    marcadores_->TreeView1()->setCurrentItem(marcadores_->Nodo(grupo));
    const auto items = marcadores_->lstCuentas()->findItems(codigo + " - ", Qt::MatchStartsWith);
    ASSERT_EQ(items.size(), 1) << codigo.toStdString();
    marcadores_->lstCuentas()->setCurrentItem(items.first());
    marcadores_->lstCuentas_DblClick();
  }

  QString archivo_;
  std::unique_ptr<frmPublicaciones> publicaciones_;
  std::unique_ptr<FrmMarcadores> marcadores_;
};

TEST_F(TodoONadaPublicaciones, EachSaveIsWholeOrNothingWhateverTheAnswer) {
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
          publicaciones_.reset();
          gDB().gCnn.Execute("DELETE FROM TA_PUBLICACIONES");
          gDB().gCnn.Execute("INSERT INTO TA_PUBLICACIONES (EJERCICIO, REFERENCIA, ARCHIVO) VALUES (?, 'Vieja', 'v')",
                             {Variant(periodo)});
          publicaciones_ = std::make_unique<frmPublicaciones>();
          QTreeWidget* lista = publicaciones_->lstPublicaciones();
          // The list is refilled by hand so that it differs from the table: one stored row, Vieja,
          // has to give way to A, B and C.
          lista->clear();
          for (const char* r : {"A", "B", "C"})
            lista->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(r), QStringLiteral("x.doc")}));
        },
        [&] { publicaciones_->ActualizarDatos(); },
        [&] { return Texto("SELECT REFERENCIA FROM TA_PUBLICACIONES ORDER BY REFERENCIA"); },
        {"Vieja"},
        {"A", "B", "C"}}},
      {"account grouping",
       "AUX_TOTALES_DET",
       2,
       {[&] {
          marcadores_.reset();
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES");
          gDB().gCnn.Execute("DELETE FROM AUX_TOTALES_DET");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-VIEJO')");
          gDB().gCnn.Execute("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-VIEJO', ?, 0)",
                             {Variant(caja)});
          marcadores_ = std::make_unique<FrmMarcadores>();
          mensajes_.inputs << "Nuevo" << "";
          marcadores_->CmdAddGrupo_Click();
          Mover("G|02-Nuevo|", banco);
          Mover("G|02-Nuevo|", capital);
        },
        [&] { marcadores_->CmdAceptar_Click(); },
        [&] {
          // The empty third column gives both halves of the union the same width, and sorting by
          // all three makes the result independent of insertion order.
          return Texto("SELECT 'T', DESCRIPCION, '' FROM AUX_TOTALES UNION ALL "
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
