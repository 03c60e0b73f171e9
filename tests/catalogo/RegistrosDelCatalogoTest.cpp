// Test kind: screen
// Every screen of the catalogue that edits one record by its key (PantallaEdicion),
// used by keys as a new user uses it on the demo company:
//  - a key never saved has nothing to delete: F6 on it is off, or says so in plain
//    Spanish, with no error number or database wording, and nothing typed is lost;
//  - the focus stands where the next key belongs: in the key box when the screen
//    opens, after Cancelar and after GRABAR; on a control of the window after F6 and
//    after a stored record is opened; in the grid once a saved projection is shown.
// The sweep walks the catalogue, so a new record screen is tried here unlisted.
#include "BarraDeEdicion.h"
#include "CatalogoFixture.h"
#include "catalogo/Catalogo.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "support/MascaraEjemplo.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/ui/TeclasPantalla.h"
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

QString Nombre(const QWidget* w) { return w ? w->objectName() + QStringLiteral(" (") + w->metaObject()->className() + QLatin1Char(')') : QStringLiteral("ningún control"); }

QLineEdit* CajaClave(QWidget* ventana) {
  for (QLineEdit* c : ventana->findChildren<QLineEdit*>())
    if (c->objectName().compare(QLatin1String("txtfields_0"), Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

UtilTav* Barra(QWidget* ventana) {
  for (UtilTav* b : ventana->findChildren<UtilTav*>())
    if (b->window() == ventana) return b;
  return nullptr;
}

// The window a progress window or a box stood over is active again, as the window
// manager gives it back; then the key goes where its focus is.
void Activar(QWidget* ventana) {
  if (QApplication::activeWindow() == ventana) return;
  QApplication::setActiveWindow(ventana);
  QApplication::processEvents();
}

void Pulsar(QWidget* ventana, Qt::Key tecla) {
  Activar(ventana);
  QWidget* foco = QApplication::focusWidget();
  QTest::keyClick(foco ? foco : ventana, tecla);
  QApplication::processEvents();
}

void Teclear(QLineEdit* caja, const QString& texto) {
  caja->setFocus();
  caja->selectAll();
  QTest::keyClicks(caja, texto);
  QTest::keyClick(caja, Qt::Key_Return);
  QApplication::processEvents();
}

class RegistrosDelCatalogo : public CatalogoFixture {
 protected:
  void SetUp() override {
    CatalogoFixture::SetUp();
    SetMessageService(&usuario_);
  }
  void TearDown() override {
    SetMessageService(&mensajes_);
    CatalogoFixture::TearDown();
  }
  SigueAdelante usuario_;
};

// The key of a record of each screen, stored as its screen stores it where the demo
// company holds none (its definition is the demo's own).
const QMap<QString, QString>& Guardadas() {
  static const QMap<QString, QString> claves{{"frm_Velmar", "FF2025"},
                                             {"frmTA_TITCOPIADORES", "97"},
                                             {"frmTA_RANGOS_DATOS_ADIC", "RANGO 97"},
                                             {"FrmTA_Importacion", "MASCARA 97"}};
  return claves;
}

void Guardar() {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES "
                            "('  97', 'Caja', '11010101001', '11010101002', '  AS')"));
  cn.Execute(QStringLiteral("INSERT INTO TA_RANGOS_DATOS_ADIC (DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], Vista, "
                            "PideVencimiento) VALUES ('RANGO 97', '11010101001', '11010101002', NULL, 0)"));
  MascaraImportacion::Cabecera c = mascaras::Ejemplo(QStringLiteral("MASCARA 97"));
  c.SetCaja(QStringLiteral("CUENTA"), QStringLiteral("1101"));
  MascaraImportacion::Grabar(cn, c, MascaraImportacion::NuevaEstructura(), MascaraImportacion::NuevaEquivalencia(),
                             QString());
}

TEST_F(RegistrosDelCatalogo, ClaveNuevaF6CancelarAbrirYGrabarDejanElFocoDondeVaLaTecla) {
  QStringList vistas, faltas, sinRegistro;
  bool guardadas = false;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    auto* p = dynamic_cast<PantallaEdicion*>(ventana);
    if (!p) return;
    if (!std::exchange(guardadas, true)) Guardar();
    vistas << nombre;
    auto falta = [&](const QString& paso, const QString& que) { faltas << nombre + QStringLiteral(": ") + paso + QStringLiteral(": ") + que; };
    auto focoEn = [&](const QString& paso, const QWidget* esperado) {
      Activar(ventana);
      if (QApplication::focusWidget() != esperado)
        falta(paso, QStringLiteral("el foco en %1, no en %2").arg(Nombre(QApplication::focusWidget()), Nombre(esperado)));
    };
    auto focoUtil = [&](const QString& paso) {
      Activar(ventana);
      QWidget* f = QApplication::focusWidget();
      if (!f || f->window() != ventana || !f->isEnabled() || !f->isVisible())
        falta(paso, QStringLiteral("el foco en %1").arg(Nombre(f)));
    };
    QLineEdit* clave = CajaClave(ventana);
    UtilTav* barra = Barra(ventana);
    if (!clave || !barra) return falta(QStringLiteral("al abrir"), QStringLiteral("sin caja de clave o sin barra"));
    focoEn(QStringLiteral("al abrir"), clave);
    faltas << barra_edicion::Faltas(nombre, p, clave, QStringLiteral("96"));

    // A key never saved, then F6.
    usuario_.textos.clear();
    Teclear(clave, QStringLiteral("98"));
    if (!p->ClaveSinGrabar())
      return falta(QStringLiteral("clave 98"), QStringLiteral("no quedó como registro nuevo: ") + usuario_.textos.join(QLatin1Char('|')) + QStringLiteral(" modo %1 texto '%2' foco %3").arg(int(p->Modo)).arg(clave->text()).arg(Nombre(QApplication::focusWidget())));
    const bool borrable = barra->HabilitaBorrar();
    QWidget* antes = QApplication::focusWidget();
    usuario_.textos.clear();
    Pulsar(ventana, Qt::Key_F6);
    for (const QString& t : usuario_.textos)
      if (Jerga(t)) falta(QStringLiteral("F6 sobre un registro nuevo"), t);
    if (usuario_.textos != (borrable ? QStringList{PantallaEdicion::TextoNadaQueBorrar()} : QStringList()))
      falta(QStringLiteral("F6 sobre un registro nuevo"), usuario_.textos.join(QLatin1Char('|')));
    if (!p->ClaveSinGrabar() || clave->text().trimmed() != QLatin1String("98"))
      falta(QStringLiteral("F6 sobre un registro nuevo"), QStringLiteral("se perdió lo escrito"));
    focoEn(QStringLiteral("F6 sobre un registro nuevo"), antes);
    focoUtil(QStringLiteral("F6 sobre un registro nuevo"));

    // Cancelar, asked and answered Yes: the key box.
    Pulsar(ventana, Qt::Key_F9);
    if (p->DatosCargados) falta(QStringLiteral("Cancelar"), QStringLiteral("los datos siguen cargados"));
    focoEn(QStringLiteral("Cancelar"), clave);

    // A stored record opened: the projection saved first, by keys; the others by the
    // key box's lookup.
    if (auto* f = dynamic_cast<frm_VelmarP*>(ventana)) {
      Teclear(clave, QStringLiteral("BARRIDO"));
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FF2025"));
      Pulsar(ventana, Qt::Key_Return);
      Pulsar(ventana, Qt::Key_Return);
      if (f->MSFlexGrid1->rowCount() <= 1) return falta(QStringLiteral("proyección"), QStringLiteral("no se armó"));
      usuario_.textos.clear();
      Pulsar(ventana, Qt::Key_F5);
      if (p->DatosCargados) falta(QStringLiteral("GRABAR"), QStringLiteral("no grabó: ") + usuario_.textos.join(QLatin1Char('|')) + QStringLiteral(" modo %1 filas %2 foco %3 grabar %4").arg(int(p->Modo)).arg(f->MSFlexGrid1->rowCount()).arg(Nombre(QApplication::focusWidget())).arg(barra->HabilitaGrabar()));
      focoEn(QStringLiteral("GRABAR"), clave);
      Teclear(clave, QStringLiteral("BARRIDO"));
      if (!p->EsModificacion()) return falta(QStringLiteral("abrir la proyección"), QStringLiteral("no se abrió"));
      focoEn(QStringLiteral("abrir la proyección"), f->MSFlexGrid1);
      // The arrow keys move in the grid at once.
      const int fila = f->MSFlexGrid1->currentRow();
      Pulsar(ventana, Qt::Key_Up);
      if (f->MSFlexGrid1->currentRow() == fila) falta(QStringLiteral("abrir la proyección"), QStringLiteral("la flecha no movió la grilla"));
      // Opened again from the name box's lookup, its first row taken, the focus left in
      // the code box by a new name first.
      Pulsar(ventana, Qt::Key_F9);
      Teclear(clave, QStringLiteral("OTRA"));
      clave->setText(QString());
      Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) {
        if (d.ListView1->topLevelItemCount() > 0) d.ListView1->setCurrentItem(d.ListView1->topLevelItem(0));
        d.CmdAceptar_Click();
      });
      QTest::mouseClick(clave, Qt::RightButton);
      QApplication::processEvents();
      Lib_FrmCons3::SetPresentador(nullptr);
      if (!p->EsModificacion()) return falta(QStringLiteral("abrir la proyección por su consulta"), QStringLiteral("no se abrió"));
      focoEn(QStringLiteral("abrir la proyección por su consulta"), f->MSFlexGrid1);
      return;
    }
    if (!Guardadas().contains(nombre)) {
      sinRegistro << nombre;
      return;
    }
    usuario_.textos.clear();
    Teclear(clave, Guardadas()[nombre]);
    if (!p->EsModificacion())
      return falta(QStringLiteral("abrir un registro"), QStringLiteral("no se abrió: ") + usuario_.textos.join(QLatin1Char('|')));
    focoUtil(QStringLiteral("abrir un registro"));
    usuario_.textos.clear();
    Pulsar(ventana, Qt::Key_F5);
    if (p->DatosCargados) falta(QStringLiteral("GRABAR"), QStringLiteral("no grabó: ") + usuario_.textos.join(QLatin1Char('|')));
    focoEn(QStringLiteral("GRABAR"), clave);
  });
  for (const char* nombre : {"frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES", "FrmTA_Importacion",
                             "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface"})
    EXPECT_TRUE(vistas.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
  // An import interface stored is opened and saved by its own tests (FrmTA_InterfaceGrabarTest).
  EXPECT_EQ(sinRegistro, QStringList{QStringLiteral("FrmTA_Interface")});
}

// A side table's record screen as a maintainer might write it, each time with one piece
// of its toolbar's wiring left out or done its own way; its records are kept in memory.
enum class Cableado { Completo, BarraSinNombre, SinTeclas, SinConectar, DetalleSinBarra, CancelarPropio, BorrarPropio, GrabarPropio };

class FrmTA_Plantada : public PantallaEdicion {
 public:
  explicit FrmTA_Plantada(Cableado c) : c_(c) {
    auto* raiz = new QVBoxLayout(this);
    UtilTav1 = new UtilTav(this);
    UtilTav1->setObjectName(c == Cableado::BarraSinNombre ? QStringLiteral("Barra") : QStringLiteral("UtilTav1"));
    if (c != Cableado::SinConectar) connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& k) { UtilTav1_AccionBarra(k); });
    raiz->addWidget(UtilTav1);
    txtfields_0 = new QLineEdit(this);
    txtfields_0->setObjectName(QStringLiteral("txtfields_0"));
    connect(txtfields_0, &QLineEdit::returnPressed, this, [this] {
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
