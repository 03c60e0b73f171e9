// Test kind: screen
// Every screen of the catalogue that edits one record by its key (PantallaEdicion),
// used by keys as a new user uses it, on the company the sweeps walk (every table's
// records planted), as its administrator; its key box and first record found as the
// sweeps find them, by what they do (tests/ruta/CajaDeClave.h):
//  - a key never saved has nothing to delete: F6 on it is off, or says so in plain
//    Spanish, with no error number or database wording, and nothing typed is lost;
//  - the focus stands where the next key belongs: in the key box when the screen
//    opens, after Cancelar and after GRABAR; on a control of the window after F6 and
//    after a stored record is opened; in the grid once a saved projection is shown.
// The sweep walks the catalogue, so a new record screen is tried here unlisted; each
// fault is named with the screen, the step and its fix.
#include "BarraDeEdicion.h"
#include "catalogo/Catalogo.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/ui/TeclasPantalla.h"
#include "ruta/CajaDeClave.h"
#include "ruta/OcultasFixture.h"
#include "schema/DemoEmpresa.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

using barra_edicion::SigueAdelante;

// What a user should never read for a record he only typed: an error number, the
// routine that failed, the recordset's words, English.
bool Jerga(const QString& texto) {
  static const QRegularExpression jerga(QStringLiteral(
      "Error \\d|\\b\\d{3,}\\b|Rutina|BOF|EOF|registro actual|recordset|\\b(the|is|or|record|current|operation)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return texto.contains(jerga);
}

QString NombreDe(const QWidget* w) { return w ? w->objectName() + QStringLiteral(" (") + w->metaObject()->className() + QLatin1Char(')') : QStringLiteral("ningún control"); }

// The window a progress window or a box stood over is active again, as the window
// manager gives it back; then the key goes where its focus is.
void Activar(QWidget* ventana) {
  if (QApplication::activeWindow() == ventana) return;
  QApplication::setActiveWindow(ventana);
  QApplication::processEvents();
}

void PulsarTecla(QWidget* ventana, Qt::Key tecla) {
  Activar(ventana);
  QWidget* foco = QApplication::focusWidget();
  QTest::keyClick(foco ? foco : ventana, tecla);
  QApplication::processEvents();
}

void Escribir(QLineEdit* caja, const QString& texto) {
  caja->setFocus();
  caja->selectAll();
  QTest::keyClicks(caja, texto);
  QTest::keyClick(caja, Qt::Key_Return);
  QApplication::processEvents();
}

// The step of ARCHITECTURE.md's "How to add a screen" that mends a fault, and how.
QString Arreglo(int paso, const char* como) {
  return QString::fromUtf8(como) + QStringLiteral(" (ARCHITECTURE.md, \"How to add a screen\", step %1)").arg(paso);
}

// The planted company the sweeps walk, as its administrator: every table's records are
// there (OcultasFixture::Plantar), and a screen's first record is the first its key
// box's lookup offers, or the one its step in Preparaciones() stores, as the sweeps
// find them. Its user goes on at every question.
class RegistrosDelCatalogo : public OcultasFixture {
 protected:
  void SetUp() override {
    OcultasFixture::SetUp();
    SetMessageService(&sigue_);
    barrido_catalogo::ElegirPrimera();
  }

  void Probar(const QString& nombre, QWidget* ventana, QStringList& faltas);
  void ProbarProyeccion(frm_VelmarP* f, QLineEdit* clave, UtilTav* barra,
                        const std::function<void(const QString&, const QString&, const QString&)>& falta,
                        const std::function<void(const QString&, const QWidget*)>& focoEn);

  SigueAdelante sigue_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, RegistrosDelCatalogo,
                         ::testing::Values(UsuarioDelBarrido{/*confidencialidad=*/true, /*administrador=*/true}),
                         OcultasFixture::Nombre);

// The record screen `ventana` (a PantallaEdicion), tried by keys as a new user tries it;
// each fault is added to `faltas` with the screen, the step and its fix.
void RegistrosDelCatalogo::Probar(const QString& nombre, QWidget* ventana, QStringList& faltas) {
  auto* p = dynamic_cast<PantallaEdicion*>(ventana);
  if (!p) return;
  auto falta = [&](const QString& paso, const QString& que, const QString& arreglo) {
    faltas << nombre + QStringLiteral(": ") + paso + QStringLiteral(": ") + que + QStringLiteral(": ") + arreglo;
  };
  const QString focoAlReiniciar = Arreglo(8, "give the key box the focus when the screen opens and after each reset");
  auto focoEn = [&](const QString& paso, const QWidget* esperado) {
    Activar(ventana);
    if (QApplication::focusWidget() != esperado)
      falta(paso, QStringLiteral("the focus is in %1, not in %2").arg(NombreDe(QApplication::focusWidget()), NombreDe(esperado)),
            focoAlReiniciar);
  };
  auto focoUtil = [&](const QString& paso, const QString& arreglo) {
    Activar(ventana);
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != ventana || !f->isEnabled() || !f->isVisible())
      falta(paso, QStringLiteral("the focus is in %1, outside the window's enabled controls").arg(NombreDe(f)), arreglo);
  };
  QWidget* foco = QApplication::focusWidget();
  QLineEdit* clave = CajaClave(ventana);
  UtilTav* barra = Barra(ventana);
  if (!barra)
    return falta(QStringLiteral("al abrir"), QStringLiteral("no toolbar of its own"),
                 Arreglo(3, "give it a UtilTav named UtilTav1 whose AccionBarra is connected to its UtilTav1_AccionBarra"));
  if (!clave)
    return falta(QStringLiteral("al abrir"),
                 QStringLiteral("no key box: no box of it, a new key typed and confirmed with Enter, starts a record"),
                 Arreglo(8, "confirm the key box's key through CargarClave, which loads the stored record or starts a "
                            "new one"));
  if (foco != clave)
    falta(QStringLiteral("al abrir"), QStringLiteral("the focus is in %1, not in its key box %2").arg(NombreDe(foco), NombreDe(clave)),
          focoAlReiniciar);
  faltas << barra_edicion::Faltas(nombre, p, clave, QStringLiteral("96"));

  // A key never saved, then F6.
  sigue_.textos.clear();
  Escribir(clave, QStringLiteral("98"));
  if (!p->ClaveSinGrabar())
    return falta(QStringLiteral("clave 98"),
                 QStringLiteral("a key never saved did not start a new record (") + sigue_.textos.join(QLatin1Char('|')) +
                     QStringLiteral(" modo %1 texto '%2' foco %3)").arg(int(p->Modo)).arg(clave->text()).arg(NombreDe(QApplication::focusWidget())),
                 Arreglo(8, "confirm the key box's key through CargarClave"));
  const bool borrable = barra->HabilitaBorrar();
  QWidget* antes = QApplication::focusWidget();
  sigue_.textos.clear();
  PulsarTecla(ventana, Qt::Key_F6);
  const QString porBorrar = Arreglo(3, "run BORRAR through the base's Borrar, which says TextoNadaQueBorrar on a key "
                                       "never saved and keeps what was typed");
  for (const QString& t : sigue_.textos)
    if (Jerga(t)) falta(QStringLiteral("F6 sobre un registro nuevo"), QStringLiteral("it said \"") + t + QLatin1Char('"'), porBorrar);
  if (sigue_.textos != (borrable ? QStringList{PantallaEdicion::TextoNadaQueBorrar()} : QStringList()))
    falta(QStringLiteral("F6 sobre un registro nuevo"), QStringLiteral("it said \"") + sigue_.textos.join(QLatin1Char('|')) + QLatin1Char('"'),
          porBorrar);
  if (!p->ClaveSinGrabar() || clave->text().trimmed() != QLatin1String("98"))
    falta(QStringLiteral("F6 sobre un registro nuevo"), QStringLiteral("what was typed was lost"), porBorrar);
  if (QApplication::focusWidget() != antes)
    falta(QStringLiteral("F6 sobre un registro nuevo"),
          QStringLiteral("the focus moved from %1 to %2").arg(NombreDe(antes), NombreDe(QApplication::focusWidget())), porBorrar);
  focoUtil(QStringLiteral("F6 sobre un registro nuevo"), porBorrar);

  // Cancelar, asked and answered Yes: the key box.
  PulsarTecla(ventana, Qt::Key_F9);
  if (p->DatosCargados)
    falta(QStringLiteral("Cancelar"), QStringLiteral("the data stay loaded"), Arreglo(3, "hand CANCELAR to BotonDeEdicion"));
  focoEn(QStringLiteral("Cancelar"), clave);

  // A stored record opened: the projection saved first, by keys; the others the first
  // record their key box's lookup offers.
  if (auto* f = dynamic_cast<frm_VelmarP*>(ventana)) return ProbarProyeccion(f, clave, barra, falta, focoEn);
  sigue_.textos.clear();
  bool abierto = caja_clave::AbrirPrimero(ventana, clave);
  if (!abierto && barrido_catalogo::Preparaciones().contains(nombre)) {
    caja_clave::Soltar(ventana);
    if (const QString f = barrido_catalogo::Preparar(nombre, barrido_catalogo::Preparaciones()[nombre], ventana, ocultas_);
        !f.isEmpty())
      faltas << f;
    caja_clave::Soltar(ventana);
    abierto = caja_clave::AbrirPrimero(ventana, clave);
  }
  if (!abierto) {
    if (!barra->HabilitaConsultar())
      return falta(QStringLiteral("abrir un registro"),
                   QStringLiteral("its key box %1 offers no lookup (CONSULTAR)").arg(clave->objectName()),
                   Arreglo(8, "give the key box its lookup, enabling CONSULTAR while it has the focus"));
    return falta(QStringLiteral("abrir un registro"),
                 QStringLiteral("the lookup of its key box %1 opened no stored record (%2)")
                     .arg(clave->objectName(), sigue_.textos.join(QLatin1Char('|'))),
                 Arreglo(6, "store its first record: a row of its table in OcultasFixture::Plantar "
                            "(tests/ruta/OcultasFixture.h), or its entry in Preparaciones() (tests/ruta/BarridoCatalogo.h) "
                            "when the program alone stores it"));
  }
  focoUtil(QStringLiteral("abrir un registro"), Arreglo(8, "once a stored record is opened, give the focus to a control of it"));
  sigue_.textos.clear();
  PulsarTecla(ventana, Qt::Key_F5);
  if (p->DatosCargados)
    falta(QStringLiteral("GRABAR"),
          QStringLiteral("the record opened was not saved (") + sigue_.textos.join(QLatin1Char('|')) + QLatin1Char(')'),
          Arreglo(3, "hand GRABAR to BotonDeEdicion, which saves through the base's Grabar and resets the screen"));
  focoEn(QStringLiteral("GRABAR"), clave);
}

// The projection: built and saved by keys, opened again by its key box and by its name
// box's lookup.
void RegistrosDelCatalogo::ProbarProyeccion(
    frm_VelmarP* f, QLineEdit* clave, UtilTav* barra,
    const std::function<void(const QString&, const QString&, const QString&)>& falta,
    const std::function<void(const QString&, const QWidget*)>& focoEn) {
  QWidget* ventana = f;
  const QString propia = QStringLiteral("the projection's own keys (frm_VelmarP; tests/velmar/projection) say where");
  Escribir(clave, QStringLiteral("BARRIDO"));
  QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  PulsarTecla(ventana, Qt::Key_Return);
  PulsarTecla(ventana, Qt::Key_Return);
  if (f->MSFlexGrid1->rowCount() <= 1) return falta(QStringLiteral("proyección"), QStringLiteral("it was not built"), propia);
  sigue_.textos.clear();
  PulsarTecla(ventana, Qt::Key_F5);
  if (f->DatosCargados)
    falta(QStringLiteral("GRABAR"),
          QStringLiteral("not saved: ") + sigue_.textos.join(QLatin1Char('|')) +
              QStringLiteral(" modo %1 filas %2 foco %3 grabar %4").arg(int(f->Modo)).arg(f->MSFlexGrid1->rowCount()).arg(NombreDe(QApplication::focusWidget())).arg(barra->HabilitaGrabar()),
          Arreglo(3, "hand GRABAR to BotonDeEdicion"));
  focoEn(QStringLiteral("GRABAR"), clave);
  Escribir(clave, QStringLiteral("BARRIDO"));
  if (!f->EsModificacion()) return falta(QStringLiteral("abrir la proyección"), QStringLiteral("it did not open"), propia);
  focoEn(QStringLiteral("abrir la proyección"), f->MSFlexGrid1);
  // The arrow keys move in the grid at once.
  const int fila = f->MSFlexGrid1->currentRow();
  PulsarTecla(ventana, Qt::Key_Up);
  if (f->MSFlexGrid1->currentRow() == fila)
    falta(QStringLiteral("abrir la proyección"), QStringLiteral("the arrow did not move the grid"), propia);
  // Opened again from the name box's lookup, its first row taken, the focus left in
  // the code box by a new name first.
  PulsarTecla(ventana, Qt::Key_F9);
  Escribir(clave, QStringLiteral("OTRA"));
  clave->setText(QString());
  QTest::mouseClick(clave, Qt::RightButton);
  QApplication::processEvents();
  if (!f->EsModificacion())
    return falta(QStringLiteral("abrir la proyección por su consulta"), QStringLiteral("it did not open"), propia);
  focoEn(QStringLiteral("abrir la proyección por su consulta"), f->MSFlexGrid1);
}

TEST_P(RegistrosDelCatalogo, ClaveNuevaF6CancelarAbrirYGrabarDejanElFocoDondeVaLaTecla) {
  QStringList vistas, faltas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (!dynamic_cast<PantallaEdicion*>(ventana)) return;
    vistas << nombre;
    Probar(nombre, ventana, faltas);
  });
  for (const char* nombre : {"frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES", "FrmTA_Importacion",
                             "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface"})
    EXPECT_TRUE(vistas.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// A side table's record screen as a maintainer might write it, each time with one piece
// of its toolbar's wiring left out or done its own way; its records are kept in memory.
enum class Cableado { Completo, BarraSinNombre, SinTeclas, SinConectar, DetalleSinBarra, CancelarPropio, BorrarPropio, GrabarPropio };
// How its key box and its records are reached: its key box named as the suite names it,
// or otherwise; a key box whose Enter starts nothing; no lookup on it; no stored record.
enum class Registros { Completo, ClaveConOtroNombre, SinCargarClave, SinConsulta, SinGuardados };

class FrmTA_Plantada : public PantallaEdicion {
 public:
  explicit FrmTA_Plantada(Cableado c, Registros r = Registros::Completo) : c_(c), r_(r) {
    if (r == Registros::SinGuardados) guardados_.clear();
    auto* raiz = new QVBoxLayout(this);
    UtilTav1 = new UtilTav(this);
    UtilTav1->setObjectName(c == Cableado::BarraSinNombre ? QStringLiteral("Barra") : QStringLiteral("UtilTav1"));
    if (c != Cableado::SinConectar) connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& k) { UtilTav1_AccionBarra(k); });
    raiz->addWidget(UtilTav1);
    txtfields_0 = new QLineEdit(this);
    txtfields_0->setObjectName(r == Registros::ClaveConOtroNombre ? QStringLiteral("txtCodigo") : QStringLiteral("txtfields_0"));
    connect(txtfields_0, &QLineEdit::returnPressed, this, [this] {
      if (r_ == Registros::SinCargarClave) return;
      const QString k = txtfields_0->text().trimmed();
      CargarClave(
          guardados_.contains(k), [&] { return txtfields_1->setText(guardados_.value(k)), true; },
          [&] { return txtfields_1->clear(), true; });
      txtfields_1->setFocus();
    });
    txtfields_1 = new QLineEdit(this);
    txtfields_1->setObjectName(QStringLiteral("txtfields_1"));
    raiz->addWidget(txtfields_0);
    raiz->addWidget(txtfields_1);
    if (c != Cableado::SinTeclas) TeclasPantalla::Instalar(this, {}, [this](int tecla) { return UtilTav1->ProcesarTecla(tecla); });
    Empezar();
  }
  void DetalleOn(bool on) override {
    txtfields_0->setEnabled(!on);
    txtfields_1->setEnabled(on);
    if (c_ == Cableado::DetalleSinBarra) return;
    UtilTav1->SetHabilitaNuevo(!on);
    UtilTav1->SetHabilitaGrabar(on);
    UtilTav1->SetHabilitaBorrar(on);
    UtilTav1->SetHabilitaCancelar(on);
    UtilTav1->SetHabilitaCerrar(!on);
    UtilTav1->SetHabilitaConsultar(!on && r_ != Registros::SinConsulta);
  }
  UtilTav* UtilTav1;
  QLineEdit* txtfields_0;
  QLineEdit* txtfields_1;

 private:
  void Empezar() {
    Modo = ModoEdicion::Ninguno;
    DatosCargados = false;
    txtfields_0->clear();
    txtfields_1->clear();
    DetalleOn(false);
    txtfields_0->setFocus();
  }
  bool Validar() {
    if (!txtfields_1->text().trimmed().isEmpty()) return true;
    MsgBox(QStringLiteral("Falta la descripción."), vb::Exclamation, QStringLiteral("Atención"));
    return false;
  }
  bool Guardar() { return guardados_.insert(txtfields_0->text().trimmed(), txtfields_1->text()), true; }
  void UtilTav1_AccionBarra(const QString& k) {
    // Its lookup offers its first record, confirmed in the key box.
    if (k == QLatin1String("CONSULTAR")) {
      if (guardados_.isEmpty()) return;
      txtfields_0->setText(guardados_.firstKey());
      emit txtfields_0->returnPressed();
      return;
    }
    if (c_ == Cableado::CancelarPropio && k == QLatin1String("CANCELAR")) return Empezar();
    if (c_ == Cableado::GrabarPropio && k == QLatin1String("GRABAR")) {
      if (Validar() && Guardar()) Empezar();
      return;
    }
    if (c_ == Cableado::BorrarPropio && k == QLatin1String("BORRAR")) {
      guardados_.remove(txtfields_0->text().trimmed());
      MsgBox(QStringLiteral("Registro eliminado."), vb::Information, QStringLiteral("Atención"));
      return Empezar();
    }
    if (BotonDeEdicion(k, [this] { return Validar(); }, [this] { return Guardar(); }, [this] { Empezar(); })) return;
    if (k == QLatin1String("BORRAR") && Borrar([this] { return guardados_.remove(txtfields_0->text().trimmed()) > 0; }, true))
      Empezar();
  }
  const Cableado c_;
  const Registros r_;
  QMap<QString, QString> guardados_{{QStringLiteral("1"), QStringLiteral("Uno")}};
};

// Each piece of the wiring left out is named with the screen and its mend; wired as
// the page says, nothing is.
TEST(BarraDeEdicion, UnaPantallaPlantadaConSuBarraMalCableadaSeNombra) {
  const struct {
    Cableado c;
    const char* falta;  // how the one line begins, after the screen's name; none when empty
  } casos[] = {
      {Cableado::Completo, ""},
      {Cableado::BarraSinNombre, "its toolbar is named \"Barra\": give it a UtilTav named UtilTav1"},
      {Cableado::SinTeclas, "F9 (CANCELAR) pressed in txtfields_1 never reaches its toolbar: hand the window's keys"},
      {Cableado::SinConectar, "its toolbar's CANCELAR does nothing: connect UtilTav1's AccionBarra"},
      {Cableado::DetalleSinBarra, "with only its key box open, its toolbar offers GRABAR or CANCELAR: its DetalleOn"},
      {Cableado::CancelarPropio, "CANCELAR dropped the record without asking: hand CANCELAR to BotonDeEdicion"},
      {Cableado::BorrarPropio, "BORRAR on a key never saved said \"Registro eliminado.\": run BORRAR through"},
      {Cableado::GrabarPropio, "GRABAR refused its empty record (\"Falta la descripción.\") outside the base's save"},
  };
  for (const auto& caso : casos) {
    FrmTA_Plantada p(caso.c);
    p.show();
    QApplication::setActiveWindow(&p);
    QApplication::processEvents();
    const QStringList faltas = barra_edicion::Faltas(QStringLiteral("FrmTA_Plantada"), &p, p.txtfields_0, QStringLiteral("96"));
    const QString esperada = QStringLiteral("FrmTA_Plantada: ") + QString::fromUtf8(caso.falta);
    if (!*caso.falta) {
      EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    ASSERT_EQ(faltas.size(), 1) << esperada.toStdString() << "\n" << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faltas.first().startsWith(esperada) && faltas.first().endsWith(QLatin1String("step 3)")))
        << faltas.first().toStdString();
  }
}

// The record screen above wired whole, reached each time with one step of its records
// left out, tried as the catalogue's screens are: named with the step and its fix; its
// key box named otherwise than the suite names it, it is found all the same.
TEST_P(RegistrosDelCatalogo, UnaPantallaPlantadaSinUnPasoDeSusRegistrosSeNombra) {
  const struct {
    Registros r;
    const char* falta;  // how the one line begins; none when empty
  } casos[] = {
      {Registros::Completo, ""},
      {Registros::ClaveConOtroNombre, ""},
      {Registros::SinCargarClave, "FrmTA_Plantada: al abrir: no key box: "},
      {Registros::SinConsulta, "FrmTA_Plantada: abrir un registro: its key box txtfields_0 offers no lookup (CONSULTAR): "},
      {Registros::SinGuardados,
       "FrmTA_Plantada: abrir un registro: the lookup of its key box txtfields_0 opened no stored record"},
  };
  for (const auto& caso : casos) {
    FrmTA_Plantada p(Cableado::Completo, caso.r);
    p.show();
    QApplication::setActiveWindow(&p);
    QApplication::processEvents();
    QStringList faltas;
    Probar(QStringLiteral("FrmTA_Plantada"), &p, faltas);
    if (!*caso.falta) {
      EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    ASSERT_EQ(faltas.size(), 1) << caso.falta << "\n" << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faltas.first().startsWith(QString::fromUtf8(caso.falta)) &&
                faltas.first().contains(QLatin1String("(ARCHITECTURE.md, \"How to add a screen\", step ")))
        << faltas.first().toStdString();
  }
}

// Alt with a letter that no control of the window marks types nothing into the box
// that holds the focus; a marked letter still presses its button.
TEST(AltSinControl, UnaLetraConAltQueNadaMarcaNoSeEscribeEnLaCaja) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* caja = new QLineEdit(&ventana);
  auto* boton = new QPushButton(QStringLiteral("&Grabar"), &ventana);
  capa->addWidget(caja);
  capa->addWidget(boton);
  int pulsado = 0;
  QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
  TeclasPantalla::Instalar(&ventana, {});
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  caja->setFocus();
  QTest::keyClicks(caja, QStringLiteral("AB"));
  QTest::keyClick(caja, Qt::Key_S, Qt::AltModifier);
  QTest::keyClick(caja, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(caja->text(), QStringLiteral("AB"));
  QTest::keyClick(caja, Qt::Key_G, Qt::AltModifier);
  (void)QTest::qWaitFor([&] { return pulsado > 0; }, 5000);
  EXPECT_EQ(pulsado, 1);
  EXPECT_EQ(caja->text(), QStringLiteral("AB"));
  // Without Alt, the letter is typed.
  QTest::keyClick(caja, Qt::Key_S);
  EXPECT_EQ(caja->text(), QStringLiteral("ABs"));
}

}  // namespace
