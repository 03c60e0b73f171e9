// Test kind: screen
// The copy-book titles and the ranges of additional account data used by a user
// without rights, the confidentiality switch on or off: a title or range bounded by an account his chart hides is neither
// shown, listed, offered, rewritten nor deleted by him, and a range's save and
// deletion mark or clear only the accounts his chart shows.
#include "ChartSideFixture.h"
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"
#include "chartside/frmTA_TITCOPIADORES.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/toolbar/Util001.h"
#include "platform/toolbar/UtilTav.h"
#include "schema/DemoEmpresa.h"
#include "support/UsuarioSinDerechos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

namespace c = DemoEmpresa::cuentas;

// The account his chart hides, its name, and the last account the wide range spans.
const QString kOculta = QString::fromLatin1(c::Ventas);
const QString kUltima = QString::fromLatin1(c::Compras);

// His chart hides the account with the confidentiality switch on (true) and off alike.
class TablasPlanSinDerechos : public AppFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    archivo_ = CopiarDemo();
    const QString caja = QString::fromLatin1(c::CajaCentral), banco = QString::fromLatin1(c::BancoNacion);
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      for (const QString& sql : {
               // The hidden title comes first, so that "the first title" would be it.
               QString("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES "
                       "('   1', 'RESERVADO', '%1', '%2', ''), ('   2', 'CAJA Y BANCOS', '%1', '%3', '')")
                   .arg(caja, kOculta, banco),
               QString("INSERT INTO TA_RANGOS_DATOS_ADIC (DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], Vista, "
                       "PideVencimiento) VALUES ('RESERVADO', '%1', '%2', NULL, 0), ('CAJA Y BANCOS', '%3', '%1', "
                       "NULL, 0), ('TODO', '%3', '%4', NULL, 0)")
                   .arg(banco, kOculta, caja, kUltima),
               QString("UPDATE MA_CUENTAS SET TipoVista = 'XX', PideVencimiento = 1 WHERE TRIM(CODIGO) = '%1'")
                   .arg(kOculta)}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
      }
    });
    prueba::UsuarioSinDerechos(archivo_, {kOculta}, false, GetParam());
    nombreOculta_ = Filas(archivo_, "SELECT TRIM(DESCRIPCION) FROM MA_CUENTAS WHERE TRIM(CODIGO) = '" + kOculta + "'")
                        .value(0)
                        .value(0);
    ASSERT_FALSE(nombreOculta_.isEmpty());
    KTStuffContable::SetLineaDeComandos(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"));
    ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
    mensajes_.shown.clear();
  }
  void TearDown() override {
    Lib_FrmCons3::SetPresentador(nullptr);
    titulos_.reset();
    rangos_.reset();
    KTDLL::RestablecerPantallas();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetGlobalContable();
    AppFixture::TearDown();
  }

  QStringList Columna(const QString& sql) {
    QStringList valores;
    for (const QStringList& fila : Filas(archivo_, sql)) valores << fila.join('|');
    return valores;
  }
  QStringList Titulos() {
    return Columna("SELECT CODIGO || '|' || DESCRIPCION || '|' || DESDE || '|' || HASTA FROM TA_TITCOPIADORES ORDER BY CODIGO");
  }
  QStringList Rangos() {
    return Columna("SELECT DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], IFNULL(Vista, '<null>') FROM "
                   "TA_RANGOS_DATOS_ADIC ORDER BY DESCRIPCION");
  }
  // The marks of the accounts from the first cash account to the last one the wide range spans.
  QStringList Marcas() {
    return Columna("SELECT TRIM(CODIGO), IFNULL(TipoVista, '<null>'), PideVencimiento FROM MA_CUENTAS WHERE CODIGO >= '" +
                   QString::fromLatin1(c::CajaCentral) + "' AND CODIGO <= '" + kUltima + "' AND TITULO = 0 ORDER BY CODIGO");
  }

  // Every text a widget of the window, an open listing or a message shows that names
  // the hidden account by its code or its name.
  QStringList Fugas(QWidget* ventana) {
    QStringList textos = Textos();
    QList<QWidget*> ventanas{ventana};
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmPlanilla" && w->isVisible()) ventanas << w;
    for (QWidget* v : ventanas) {
      for (auto* e : v->findChildren<QLineEdit*>()) textos << e->text();
      for (auto* l : v->findChildren<QLabel*>()) textos << l->text();
      for (auto* t : v->findChildren<QTableWidget*>())
        for (int f = 0; f < t->rowCount(); ++f)
          for (int k = 0; k < t->columnCount(); ++k)
            if (t->item(f, k)) textos << t->item(f, k)->text();
    }
    textos.removeIf([&](const QString& t) { return !t.contains(kOculta) && !t.contains(nombreOculta_, Qt::CaseInsensitive); });
    return textos;
  }
  static int FilasDePlanilla() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmPlanilla" && w->isVisible()) return w->findChild<QTableWidget*>("grdPlanilla")->rowCount();
    return -1;
  }
  // How many rows the lookup that `consultar` opens offers; it is closed without a choice.
  static int Ofrecidos(const std::function<void()>& consultar) {
    int ofrecidos = -1;
    Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& d) {
      ofrecidos = d.ListView1->topLevelItemCount();
      d.CmdCancelar_Click();
    });
    consultar();
    Lib_FrmCons3::SetPresentador(nullptr);
    return ofrecidos;
  }
  static void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->setText(texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }

  QString archivo_;
  QString nombreOculta_;
  std::unique_ptr<frmTA_TITCOPIADORES> titulos_;
  std::unique_ptr<frmTA_RANGOS_DATOS_ADIC> rangos_;
};

const QString kTituloOculto = QStringLiteral("El Copiador contiene cuentas que su usuario no puede ver");
const QString kRangoOculto = QStringLiteral("El rango contiene cuentas que su usuario no puede ver");

INSTANTIATE_TEST_SUITE_P(Confidencialidad, TablasPlanSinDerechos, ::testing::Bool(), [](const auto& i) {
  return std::string(i.param ? "Activa" : "Apagada");
});

TEST_P(TablasPlanSinDerechos, UnTituloConUnLimiteOcultoNoSeMuestraNiSeReescribeNiSeBorra) {
  titulos_ = std::make_unique<frmTA_TITCOPIADORES>();
  titulos_->show();
  QApplication::setActiveWindow(titulos_.get());
  mensajes_.shown.clear();
  const QStringList antes = Titulos();
  auto boton = [&](const char* clave) { titulos_->UtilTav1->Boton(QLatin1String(clave))->click(); };

  // The listing and the code lookup hold his title only.
  boton("PLANILLA");
  EXPECT_EQ(FilasDePlanilla(), 1);
  titulos_->CampoActual = 0;
  EXPECT_EQ(Ofrecidos([&] { boton("CONSULTAR"); }), 1);
  mensajes_.shown.clear();

  // Its code typed: refused, naming nothing, and the screen back to idle.
  Escribir(titulos_->txtFields[0], "1");
  EXPECT_EQ(Textos(), QStringList{kTituloOculto + "."});
  EXPECT_FALSE(titulos_->UtilTav1->HabilitaGrabar());
  EXPECT_TRUE(Fugas(titulos_.get()).isEmpty()) << Fugas(titulos_.get()).join('\n').toStdString();

  // His title loaded, then the code box changed to the hidden title's: neither BORRAR
  // nor GRABAR touches it, and his title is shown again after the refused deletion.
  for (const char* accion : {"BORRAR", "GRABAR"}) {
    mensajes_.shown.clear();
    Escribir(titulos_->txtFields[0], "2");
    ASSERT_TRUE(titulos_->UtilTav1->HabilitaGrabar()) << accion;
    titulos_->txtFields[0]->setText("1");
    if (QString(accion) == "BORRAR") mensajes_.answers.enqueue(vb::Yes);
    boton(accion);
    const QString esperado =
        QString(accion) == "BORRAR" ? kTituloOculto + " y no puede eliminarse." : kTituloOculto + ".";
    EXPECT_TRUE(Textos().contains(esperado)) << accion << ": " << Textos().join('\n').toStdString();
    EXPECT_EQ(Titulos(), antes) << accion;
    EXPECT_TRUE(Fugas(titulos_.get()).isEmpty()) << accion << ": " << Fugas(titulos_.get()).join('\n').toStdString();
    if (titulos_->UtilTav1->HabilitaCancelar()) {
      mensajes_.answers.enqueue(vb::Yes);
      boton("CANCELAR");
    }
  }

  // His own title he still deletes.
  mensajes_.shown.clear();
  Escribir(titulos_->txtFields[0], "2");
  mensajes_.answers.enqueue(vb::Yes);
  boton("BORRAR");
  EXPECT_EQ(Titulos(), antes.mid(0, 1));
  EXPECT_TRUE(Fugas(titulos_.get()).isEmpty()) << Fugas(titulos_.get()).join('\n').toStdString();
}

// The other side: an administrator, and a user whose chart hides nothing, see the
// title and ranges bounded by the account, and rewrite and delete the title.
TEST_P(TablasPlanSinDerechos, ElDuenoDeTodoElPlanNoQuedaFuera) {
  // The title bounded by the hidden account alone, so that no other title's range
  // refuses its rewrite.
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM TA_TITCOPIADORES WHERE LTRIM(RTRIM(CODIGO)) = '2'"));
  for (const bool administrador : {true, false}) {
    SCOPED_TRACE(administrador ? "administrador" : "su plan no oculta nada");
    if (administrador) {
      gDB().gEsAdmin = true;
    } else {
      gDB().gEsAdmin = false;
      gDB().gCnn.Execute(QStringLiteral("DROP VIEW SS_MA_CUENTAS"));
      gDB().gCnn.Execute(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS"));
    }
    titulos_ = std::make_unique<frmTA_TITCOPIADORES>();
    titulos_->show();
    QApplication::setActiveWindow(titulos_.get());
    auto boton = [&](const char* clave) { titulos_->UtilTav1->Boton(QLatin1String(clave))->click(); };
    titulos_->CampoActual = 0;
    EXPECT_EQ(Ofrecidos([&] { boton("CONSULTAR"); }), 1);
    mensajes_.shown.clear();
    Escribir(titulos_->txtFields[0], "1");
    ASSERT_TRUE(titulos_->UtilTav1->HabilitaGrabar());
    titulos_->txtFields[1]->setText(administrador ? "RESERVADO DEL ADMINISTRADOR" : "RESERVADO SUYO");
    boton("GRABAR");
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
    EXPECT_TRUE(Titulos().value(0).contains(administrador ? "RESERVADO DEL ADMINISTRADOR" : "RESERVADO SUYO"))
        << Titulos().join('\n').toStdString();
    titulos_.reset();

    rangos_ = std::make_unique<frmTA_RANGOS_DATOS_ADIC>();
    rangos_->show();
    QApplication::setActiveWindow(rangos_.get());
    EXPECT_EQ(rangos_->Filas().RecordCount(), 3);
    rangos_.reset();
  }
  // The non-administrator, last, deletes the title.
  titulos_ = std::make_unique<frmTA_TITCOPIADORES>();
  titulos_->show();
  QApplication::setActiveWindow(titulos_.get());
  mensajes_.shown.clear();
  Escribir(titulos_->txtFields[0], "1");
  mensajes_.answers.enqueue(vb::Yes);
  titulos_->UtilTav1->Boton(QStringLiteral("BORRAR"))->click();
  EXPECT_TRUE(Titulos().isEmpty()) << Textos().join('\n').toStdString();
}

TEST_P(TablasPlanSinDerechos, UnRangoConUnLimiteOcultoNoSeMuestraYLasMarcasDeLasOcultasQuedan) {
  rangos_ = std::make_unique<frmTA_RANGOS_DATOS_ADIC>();
  rangos_->show();
  QApplication::setActiveWindow(rangos_.get());
  mensajes_.shown.clear();
  const QStringList antes = Rangos();
  auto boton = [&](const char* clave) { rangos_->UtilTav1->Boton(QLatin1String(clave))->click(); };
  const QString marcaOculta = kOculta + "|XX|1";
  ASSERT_TRUE(Marcas().contains(marcaOculta));

  // His two ranges only, on the navigation bar and in the listing.
  EXPECT_EQ(rangos_->Filas().RecordCount(), 2);
  for (const char* paso : {"PRIMERO", "SIGUIENTE", "SIGUIENTE", "ULTIMO", "ANTERIOR"}) {
    rangos_->Util0011_AccionBarra(QLatin1String(paso));
    EXPECT_TRUE(Fugas(rangos_.get()).isEmpty()) << paso << ": " << Fugas(rangos_.get()).join('\n').toStdString();
  }
  rangos_->CampoActual = 0;
  EXPECT_EQ(Ofrecidos([&] { boton("CONSULTAR"); }), 2);
  boton("PLANILLA");
  EXPECT_EQ(FilasDePlanilla(), 2);
  EXPECT_TRUE(Fugas(rangos_.get()).isEmpty()) << Fugas(rangos_.get()).join('\n').toStdString();

  // Its name typed: refused, naming nothing, and the screen back to idle.
  mensajes_.shown.clear();
  Escribir(rangos_->txtFields[0], "RESERVADO");
  EXPECT_EQ(Textos(), QStringList{kRangoOculto + "."});
  EXPECT_FALSE(rangos_->UtilTav1->HabilitaGrabar());
  EXPECT_EQ(rangos_->Filas().RecordCount(), 2);
  EXPECT_TRUE(Fugas(rangos_.get()).isEmpty()) << Fugas(rangos_.get()).join('\n').toStdString();

  // The wide range, bounded by accounts he sees, saved with a view: the accounts his
  // chart shows take its marks, the hidden one keeps its own.
  mensajes_.shown.clear();
  Escribir(rangos_->txtFields[0], "TODO");
  ASSERT_TRUE(rangos_->UtilTav1->HabilitaGrabar());
  rangos_->CmbVistas->setCurrentIndex(rangos_->CmbVistas->findText("Clientes"));
  boton("GRABAR");
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  const QString tipo = Columna("SELECT TRIM(TipoVista) FROM TA_VISTAS WHERE TRIM(NOMBRE) = 'Clientes'").value(0);
  QStringList marcas = Marcas();
  ASSERT_GT(marcas.size(), 2);
  for (const QString& m : marcas)
    EXPECT_EQ(m, m.startsWith(kOculta) ? marcaOculta : m.section('|', 0, 0) + "|" + tipo + "|0") << m.toStdString();

  // Deleted: the marks come off the accounts he sees only.
  Escribir(rangos_->txtFields[0], "TODO");
  mensajes_.answers.enqueue(vb::Yes);
  boton("BORRAR");
  for (const QString& m : Marcas())
    EXPECT_EQ(m, m.startsWith(kOculta) ? marcaOculta : m.section('|', 0, 0) + "|<null>|0") << m.toStdString();
  EXPECT_EQ(Rangos(), (QStringList{antes[0], antes[1]}));
}

}  // namespace
