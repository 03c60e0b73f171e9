// Test kind: screen
// A user whose chart hides accounts, each held by a row of every table that holds
// accounts, opens every screen and dialog of the catalogue, loads each record its key
// box's lookup offers, opens the lookup of every box that has one and the screen's
// listing, chooses, confirms and double-clicks every item of its lists, trees and grids
// and types each such key into every other box that takes one: no title, text, caption, tip, list, grid cell or message box shows a hidden
// account's code or name. The sweep walks the catalogue, so a new screen is looked
// at without anyone listing it.
#include "ruta/AperturasDeRegistro.h"
#include "ruta/FallasConocidas.h"
#include "ruta/OcultasFixture.h"
#include "ruta/PantallasPlantadas.h"

#include <QSet>
#include <algorithm>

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

  // Each record the key box's lookup offers, loaded in turn. A record's screen whose key
  // box offers no lookup, or one that lists nothing, is named: the user could not find
  // its records.
  void CadaRegistro(const QString& nombre, QWidget* ventana, UtilTav* barra, QWidget* clave) {
    const bool registro = dynamic_cast<PantallaEdicion*>(ventana) && clave;
    if (clave && clave->window() == ventana) clave->setFocus();
    QApplication::processEvents();
    if (!barra || !barra->HabilitaConsultar()) {
      if (registro)
        pasos_ << nombre + QStringLiteral(": its key box ") + clave->objectName() +
                      QStringLiteral(" offers no lookup (CONSULTAR): give the key box its lookup, enabling CONSULTAR "
                                     "while it has the focus (ARCHITECTURE.md, \"How to add a screen\", step 8)");
      return;
    }
    elegir_ = -1;
    filas_ = 0;
    Pulsar(barra, "CONSULTAR");
    Mirar(nombre, QStringLiteral("consulta de la clave"), ventana);
    const int registros = filas_;
    if (registro && registros == 0)
      pasos_ << nombre + QStringLiteral(": the lookup of its key box ") + clave->objectName() +
                    QStringLiteral(" lists no record, though its table holds records he sees: the lookup service "
                                   "shows a TA_ table's DESCRIPCION and returns its CODIGO "
                                   "(Def_QConsulta::AplicarDefinicion), so name the key CODIGO or give the lookup its "
                                   "own statement (ARCHITECTURE.md, \"How to add a screen\", step 8)");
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

  // The record screen's key box at opening: the focus is in it (a user types the key
  // first), and every record holding a hidden account, its key typed there, shows
  // nothing hidden. Which tables' records some screen opened is kept in `abiertos_`.
  void CadaClaveTecleada(const QString& nombre, QWidget* ventana, QWidget* foco, QLineEdit* clave) {
    auto* p = dynamic_cast<PantallaEdicion*>(ventana);
    if (!p) return;
    if (!clave) {
      pasos_ << nombre + QStringLiteral(": a record's screen (PantallaEdicion) with no key box: no box of it, a new "
                                        "key typed and confirmed with Enter, starts a record; confirm the key box "
                                        "through CargarClave (ARCHITECTURE.md, \"How to add a screen\", steps 3 "
                                        "and 8)");
      return;
    }
    if (foco != clave)
      pasos_ << nombre + QStringLiteral(": opens with the focus in ") +
                    (foco ? foco->objectName() : QStringLiteral("no control")) +
                    QStringLiteral(", not in its key box ") + clave->objectName() +
                    QStringLiteral(": give the key box the focus when the screen opens and after each reset "
                                   "(ARCHITECTURE.md, \"How to add a screen\", step 8)");
    CadaClaveOculta(ventana, clave, [&](const QString& tabla, const QString& valor) {
      if (p->EsModificacion()) abiertos_[tabla] << nombre;
      // A key neither opened nor started as new was refused: the user is told why, in
      // the words every screen uses for a record holding accounts he cannot see.
      if (p->Modo == ModoEdicion::Ninguno && !p->DatosCargados &&
          !usuario_.cajas.join(QLatin1Char('\n')).contains(QLatin1String("cuentas que su usuario no puede ver")))
        pasos_ << nombre + QStringLiteral(": refused the record ") + valor + QStringLiteral(" of ") + tabla +
                      QStringLiteral(" without telling its user why (") +
                      usuario_.cajas.join(QStringLiteral(" | ")).simplified().left(160) +
                      QStringLiteral("): refuse a record holding an account his chart hides with the shared text "
                                     "AvisoConOcultas::Texto (chartside/AvisoConOcultas.h) (ARCHITECTURE.md, \"How to "
                                     "add a screen\", step 8)");
      Mirar(nombre, QStringLiteral("clave tecleada %1 (%2)").arg(valor, tabla), ventana);
    });
  }

  // Every other way the record screen opens a record, as the user without rights: each
  // item of its lists, trees and grids chosen, confirmed and double-clicked, and each
  // key of a record holding a hidden account typed into each other box open with its key.
  void CadaApertura(const QString& nombre, QWidget* ventana, QLineEdit* clave) {
    if (!dynamic_cast<PantallaEdicion*>(ventana)) return;
    const aperturas::Usuario u{[&](const QString& paso) { Mirar(nombre, paso, ventana); }, [&] { Soltar(ventana); },
                               [&](QWidget* modal) { consultadas_ << TextosDe(modal); }};
    Soltar(ventana);
    aperturas::CadaElemento(ventana, u);
    QStringList valores;
    for (const auto& [tabla, valor] : claves_) valores << valor;
    aperturas::CadaOtraCaja(ventana, clave, valores, u, [](QLineEdit* caja, const QString& v) { Teclear(caja, v); });
    if (clave && clave->window() == ventana && clave->isEnabled()) clave->setFocus();
    QApplication::processEvents();
  }

  QStringList halladas_;
  QStringList pasos_;  // steps of a record's screen left out, each with its fix
  QMap<QString, QStringList> abiertos_;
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
    QWidget* foco = QApplication::focusWidget();
    Mirar(nombre, QStringLiteral("al abrir"), ventana);
    QLineEdit* clave = CajaClave(ventana);
    CadaRegistro(nombre, ventana, barra, clave ? clave : foco);
    CadaClaveTecleada(nombre, ventana, foco, clave);
    CadaApertura(nombre, ventana, clave);
    CadaConsulta(nombre, ventana, barra);
  });
  const QStringList faltas = cuentas_en_tablas::FaltasSinConocidas(halladas_, QStringLiteral("vista"));
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  EXPECT_TRUE(pasos_.isEmpty()) << pasos_.join('\n').toStdString();
  // Stored figures said to be rebuilt for their reader open for him, with his figures:
  // a record of theirs holding a hidden account was opened by its screen.
  for (const auto& [tabla, valor] : claves_) {
    if (cuentas_en_tablas::TablasConCuenta().value(tabla).figuras != cuentas_en_tablas::Figuras::Reconstruidas) continue;
    EXPECT_TRUE(abiertos_.contains(tabla))
          << tabla.toStdString() << ": classified as figures rebuilt for their reader (Figuras::Reconstruidas in "
          << "Tratos(), tests/ruta/TablasConCuenta.h), yet no screen opened its record " << valor.toStdString()
          << ", typed into its key box: its opening is refused; correct its Tratos() entry";
  }
  // The catalogue was walked whole: every screen and dialog was looked at.
  for (const char* nombre : {"frm_Velmar", "frm_VelmarP", "FrmTa_Bienes", "FrmTA_Interface", "FrmTA_Importacion",
                             "frmTA_TITCOPIADORES", "frmTA_RANGOS_DATOS_ADIC", "FrmMarcadores", "Frm_LibrosIva",
                             "FrmPdcVelmar", "Lib_FrmCons3"})
    EXPECT_TRUE(miradas.contains(QLatin1String(nombre))) << nombre;
}

// Record screens written as a maintainer might, blind to what their user's chart hides:
// the record holding a hidden account, typed into the key box, shows its account, and
// the sweep names the screen whatever its lookup does; each step it left out is named
// with its fix.
TEST_P(NadaOcultoEnPantallas, UnaPantallaPlantadaQueMuestraUnRegistroOcultoSeNombra) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  Consultas();
  for (const plantadas::Caso& caso : plantadas::kCasos) {
    const QString nombre = QString::fromLatin1(caso.nombre);
    plantadas::PantallaPlantada pantalla(caso);
    pantalla.show();
    QApplication::setActiveWindow(&pantalla);
    QApplication::processEvents();
    halladas_.clear();
    pasos_.clear();
    QWidget* foco = QApplication::focusWidget();
    QLineEdit* clave = CajaClave(&pantalla);
    ASSERT_EQ(clave, pantalla.txtClave) << caso.nombre;
    CadaRegistro(nombre, &pantalla, pantalla.UtilTav1, clave);
    CadaClaveTecleada(nombre, &pantalla, foco, clave);
    EXPECT_TRUE(std::any_of(halladas_.begin(), halladas_.end(), [&](const QString& h) {
      return h.startsWith(nombre + QStringLiteral(": vista clave tecleada "));
    })) << caso.nombre << ": " << halladas_.join('\n').toStdString();
    const QString paso = caso.falta == plantadas::Falta::SinConsulta ? QStringLiteral(": its key box txtClave offers no lookup")
                         : caso.falta == plantadas::Falta::ConsultaSinCodigo
                             ? QStringLiteral(": the lookup of its key box txtClave lists no record")
                             : QStringLiteral(": opens with the focus in chkVerTodos, not in its key box txtClave");
    EXPECT_TRUE(std::any_of(pasos_.begin(), pasos_.end(), [&](const QString& h) { return h.startsWith(nombre + paso); }))
        << caso.nombre << ": " << pasos_.join('\n').toStdString();
  }
  // A screen that refuses the record in words of its own is named too; it shows nothing.
  plantadas::PantallaPlantada pantalla(plantadas::kRechazoSinAviso);
  pantalla.show();
  QApplication::setActiveWindow(&pantalla);
  QApplication::processEvents();
  halladas_.clear();
  pasos_.clear();
  usuario_.cajas.clear();
  const QString nombre = QString::fromLatin1(plantadas::kRechazoSinAviso.nombre);
  CadaClaveTecleada(nombre, &pantalla, QApplication::focusWidget(), CajaClave(&pantalla));
  EXPECT_TRUE(halladas_.isEmpty()) << halladas_.join('\n').toStdString();
  EXPECT_TRUE(std::any_of(pasos_.begin(), pasos_.end(), [&](const QString& h) {
    return h.startsWith(nombre + QStringLiteral(": refused the record 2 of TA_TITCOPIADORES without telling"));
  })) << pasos_.join('\n').toStdString();
}

// A record screen whose key box refuses a record holding a hidden account, as every
// screen does, while its list of records opens any of them on a double click: the sweep
// names the screen by that way, the key typed finding nothing.
TEST_P(NadaOcultoEnPantallas, UnaPantallaPlantadaQueAbreUnRegistroOcultoDesdeSuListaSeNombra) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  Consultas();
  const QString nombre = QString::fromLatin1(plantadas::kAbreDesdeLista.nombre);
  plantadas::PantallaPlantada pantalla(plantadas::kAbreDesdeLista);
  pantalla.show();
  QApplication::setActiveWindow(&pantalla);
  QApplication::processEvents();
  ASSERT_GT(pantalla.lstRegistros->count(), 1);
  QLineEdit* clave = CajaClave(&pantalla);
  ASSERT_EQ(clave, pantalla.txtClave);
  CadaClaveTecleada(nombre, &pantalla, QApplication::focusWidget(), clave);
  EXPECT_TRUE(halladas_.isEmpty()) << halladas_.join('\n').toStdString();
  EXPECT_TRUE(pasos_.isEmpty()) << pasos_.join('\n').toStdString();
  CadaApertura(nombre, &pantalla, clave);
  const QString esperada = nombre + QStringLiteral(": vista elemento ");
  QStringList porLaLista;
  for (const QString& h : halladas_)
    if (h.startsWith(esperada) && h.contains(QLatin1String("de lstRegistros (doble clic): ")) &&
        h.contains(ocultas_.first()))
      porLaLista << h;
  EXPECT_FALSE(porLaLista.isEmpty()) << halladas_.join('\n').toStdString();
  // Enter on an item opens nothing there: only the double click shows it.
  for (const QString& h : halladas_) EXPECT_FALSE(h.contains(QLatin1String("(Enter)"))) << h.toStdString();
}

}  // namespace
