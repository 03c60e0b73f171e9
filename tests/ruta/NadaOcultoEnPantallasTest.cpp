// Test kind: screen
// A user whose chart hides accounts, each held by a row of every table that holds
// accounts, opens every screen and dialog of the catalogue, loads each record its key
// box's lookup offers, opens the lookup of every box that has one and the screen's
// listing: no title, text, caption, tip, list, grid cell or message box shows a hidden
// account's code or name. The sweep walks the catalogue, so a new screen is looked
// at without anyone listing it.
#include "ruta/FallasConocidas.h"
#include "ruta/OcultasFixture.h"

#include <QSet>

namespace {

class NadaOcultoEnPantallas : public OcultasFixture {
 protected:
  // What the user sees now: the window, any other window an action opened (closed
  // afterwards), the lookups shown since the last look and the message boxes.
  void Mirar(const QString& nombre, const QString& paso, QWidget* ventana) {
    QApplication::processEvents();
    QStringList textos = TextosDe(ventana);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != ventana && !abiertas_.contains(w)) {
        textos << TextosDe(w);
        w->close();
      }
    textos << consultadas_ << usuario_.cajas;
    consultadas_.clear();
    usuario_.cajas.clear();
    for (const QString& h : Filtradas(textos)) halladas_ << nombre + QStringLiteral(": vista ") + paso + QStringLiteral(": ") + h;
  }

  // Each record the key box's lookup offers, loaded in turn.
  void CadaRegistro(const QString& nombre, QWidget* ventana, UtilTav* barra) {
    QWidget* clave = QApplication::focusWidget();
    if (!barra || !barra->HabilitaConsultar()) return;
    elegir_ = -1;
    Pulsar(barra, "CONSULTAR");
    Mirar(nombre, QStringLiteral("consulta de la clave"), ventana);
    const int registros = filas_;
    for (int i = 0; i < registros; ++i) {
      if (clave && clave->window() == ventana) clave->setFocus();
      QApplication::processEvents();
      if (!barra->HabilitaConsultar()) break;
      elegir_ = i;
      Pulsar(barra, "CONSULTAR");
      elegir_ = -1;
      Mirar(nombre, QStringLiteral("registro %1").arg(i + 1), ventana);
    }
  }

  // The lookup of every box that has one, and the screen's listing.
  void CadaConsulta(const QString& nombre, QWidget* ventana, UtilTav* barra) {
    if (!barra) return;
    elegir_ = -1;
    for (QWidget* caja : ventana->findChildren<QWidget*>()) {
      if (caja->window() != ventana || !caja->isVisibleTo(ventana) || !caja->isEnabled() ||
          !(caja->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton*>(caja))
        continue;
      caja->setFocus();
      QApplication::processEvents();
      if (!barra->HabilitaConsultar()) continue;
      Pulsar(barra, "CONSULTAR");
      Mirar(nombre, QStringLiteral("consulta de ") + caja->objectName(), ventana);
    }
    if (barra->HabilitaPlanilla()) {
      Pulsar(barra, "PLANILLA");
      Mirar(nombre, QStringLiteral("planilla"), ventana);
    }
  }

  QStringList halladas_;
  QSet<QWidget*> abiertas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, NadaOcultoEnPantallas, ::testing::ValuesIn(OcultasFixture::SinDerechos()),
                         OcultasFixture::Nombre);

TEST_P(NadaOcultoEnPantallas, NingunaPantallaNiDialogoMuestraUnaCuentaOcultaNiSuNombre) {
  Consultas();
  QStringList miradas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    // The user is one without rights: the rewrite hides the accounts from him.
    ASSERT_TRUE(gDB().Ruta(QStringLiteral("SELECT * FROM MA_CUENTAS")).contains(QLatin1String("SS_MA_CUENTAS")));
    // A dialog of the catalogue may have set the lookups' hooks for itself.
    Consultas();
    abiertas_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) abiertas_.insert(w);
    miradas << nombre;
    UtilTav* barra = Barra(ventana);
    Mirar(nombre, QStringLiteral("al abrir"), ventana);
    CadaRegistro(nombre, ventana, barra);
    CadaConsulta(nombre, ventana, barra);
  });
  const QStringList faltas = cuentas_en_tablas::FaltasSinConocidas(halladas_, QStringLiteral("vista"));
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  // The catalogue was walked whole: every screen and dialog was looked at.
  for (const char* nombre : {"frm_Velmar", "frm_VelmarP", "FrmTa_Bienes", "FrmTA_Interface", "FrmTA_Importacion",
                             "frmTA_TITCOPIADORES", "frmTA_RANGOS_DATOS_ADIC", "FrmMarcadores", "Frm_LibrosIva",
                             "FrmPdcVelmar", "Lib_FrmCons3"})
    EXPECT_TRUE(miradas.contains(QLatin1String(nombre))) << nombre;
}

}  // namespace
