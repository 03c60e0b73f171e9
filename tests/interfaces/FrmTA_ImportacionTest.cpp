// Test kind: screen
// The account-import mask screen on the demo company: the wizard's pages, the boxes'
// checks, a mask saved, loaded again and removed.
#include "ImportacionFixture.h"

#include "support/TodoONada.h"
#include "interfaces/MascaraImportacion.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "support/Fixtures.h"
#include "support/MnemonicosRepetidos.h"
#include "platform/util/VbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

// Readable texts in failure messages.
#ifndef VELMAR_PRINTTO_QSTRING
#define VELMAR_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

namespace {

// A message service whose first box fails, as a display that cannot show it would: the
// error escapes to whoever asked for the box.
class PrimeraCajaFalla : public ScriptedMessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    if (!fallo) {
      fallo = true;
      throw VbError(5, QStringLiteral("sin pantalla"));
    }
    return ScriptedMessageService::Mostrar(caja);
  }
  bool fallo = false;
};

QStringList gRegistro;
void Registrar(QtMsgType, const QMessageLogContext& contexto, const QString& texto) {
  if (QLatin1String(contexto.category) == QLatin1String("velmar.ignorados")) gRegistro << texto;
}

class FrmTA_ImportacionTest : public ImportacionFixture {
 protected:
  void SetUp() override { Abrir(); }
  void TearDown() override {
    frm.reset();
    AppFixture::TearDown();
  }
};

TEST_F(FrmTA_ImportacionTest, UnaMascaraSeGrabaSeCargaYSeQuita) {
  LlenarHastaDatos();
  // The field-name combo covers the code box and offers the structure's names.
  ASSERT_TRUE(frm->PagDatos->CmbFields->isVisible());
  EXPECT_EQ(frm->PagDatos->CmbFields->count(), 3);
  EXPECT_EQ(frm->PagDatos->CmbFields->itemText(2), QStringLiteral(" "));
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Down);  // typing is refused, Down picks
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Up);
  EXPECT_EQ(Caja("txtFields", 3)->text(), QStringLiteral("COD"));
  QTest::keyClicks(frm->PagDatos->CmbFields, QStringLiteral("X"));
  EXPECT_EQ(Caja("txtFields", 3)->text(), QStringLiteral("COD"));
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Return);
  EXPECT_EQ(frm->PagDatos->CmbFields->property("Indice").toInt(), 4);

  // The description may not repeat the code's field.
  Caja("txtFields", 4)->setText(QStringLiteral("cod"));
  Caja("txtFields", 6)->setText(QStringLiteral("CONDIVA"));
  Boton("GRABAR");
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Campo ya Informado")});
  Caja("txtFields", 4)->setText(QStringLiteral("CONDIVA"));
  Caja("txtFields", 6)->clear();
  // A value read longer than the VAT field of a fixed-width file is refused.
  Escribir(Caja("EquivTxt", 0), QStringLiteral("RIX"));
  Caja("txtFields", 6)->setText(QStringLiteral("CONDIVA"));
  Escribir(Caja("EquivTxt", 0), QStringLiteral("RIX"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral(
                          "El largo del codigo no puede ser mayor al informado en la estructura de Archivo")});
  Caja("txtFields", 6)->clear();
  Caja("txtFields", 4)->setText(QStringLiteral("DESCRIP"));
  Escribir(Caja("EquivTxt", 0), QStringLiteral("RI"));
  Escribir(Caja("EquivTxt", 1), QStringLiteral("1"));
  EXPECT_EQ(Caja("EquivTxt", 2)->text(), QStringLiteral("RESPONSABLE INSCRIPTO"));
  EXPECT_FALSE(Caja("EquivTxt", 2)->isEnabled());
  Escribir(Caja("EquivTxt", 3), QStringLiteral("EX"));
  Escribir(Caja("EquivTxt", 4), QStringLiteral("99"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("La equivalencia ingresada no existe")});

  // The save checks every grid value again: the refused code stops it, told on its box,
  // and nothing is stored.
  Caja("EquivTxt", 0)->setFocus();
  frm->CmdTerminar->click();
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("La equivalencia ingresada no existe")});
  EXPECT_EQ(frm->SSTab1->currentIndex(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Caja("EquivTxt", 4));
  EXPECT_TRUE(Filas("SELECT * FROM TA_IMPORTACUENTAS").isEmpty());
  EXPECT_TRUE(Filas("SELECT * FROM EQ_CONDIVA_IMPORTACION").isEmpty());
  Escribir(Caja("EquivTxt", 4), QStringLiteral("3"));

  frm->CmdTerminar->click();
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Filas("SELECT nombre, CUENTA, Tipo_Archivo, Separador, CAMPO_CODIGO, CAMPO_DESCRIPCION, CAMPO_CUIT "
                  "FROM TA_IMPORTACUENTAS"),
            QStringList{"MASC|9|F|\t|COD|DESCRIP| "});
  EXPECT_EQ(Filas("SELECT Nombre_CAMPO, Longitud, Secuencia FROM TA_IMPORTACUENTASDETALLE ORDER BY Secuencia"),
            (QStringList{"COD|5|1", "CONDIVA|2|2"}));
  EXPECT_EQ(Filas("SELECT Codigo_Origen, CODIGO_SISTEMA FROM EQ_CONDIVA_IMPORTACION ORDER BY Codigo_Origen"),
            (QStringList{"EX|   3", "RI|   1"}));
  // The save resets the screen.
  EXPECT_EQ(frm->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(Caja("txtFields", 0)->text().isEmpty());
  EXPECT_EQ(frm->PagEstructura->Estructura.Fin(), 0);

  // Typing the stored name loads it.
  Escribir(Caja("txtFields", 0), QStringLiteral("MASC"));
  EXPECT_TRUE(frm->EsModificacion());
  EXPECT_EQ(Caja("txtFields", 1)->text(), QStringLiteral("9"));
  EXPECT_EQ(Caja("brwtxt", 2)->text(), QStringLiteral("CONDIVA"));
  EXPECT_EQ(Caja("EquivTxt", 2)->text(), QStringLiteral("RESPONSABLE INSCRIPTO"));
  EXPECT_EQ(Caja("EquivTxt", 5)->text(), QStringLiteral("EXENTO"));

  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma la baja de este registro?")});
  EXPECT_TRUE(Filas("SELECT * FROM TA_IMPORTACUENTAS").isEmpty());
  EXPECT_TRUE(Filas("SELECT * FROM TA_IMPORTACUENTASDETALLE").isEmpty());
  EXPECT_TRUE(Filas("SELECT * FROM EQ_CONDIVA_IMPORTACION").isEmpty());
  // The screen is empty: the next key is a mask's name.
  EXPECT_EQ(QApplication::focusWidget(), Caja("txtFields", 0));
}

// Every button of each step is reached by Tab from the step's first box (the toolbar's
// actions have their function keys).
TEST_F(FrmTA_ImportacionTest, TabAlcanzaLosBotonesDeCadaPaso) {
  LlenarHastaDatos();
  struct Caso {
    int paso;
    const char* desde;
    QStringList botones;
  };
  const Caso casos[] = {{0, "txtFields_0", {"CmdSiguiente"}},
                        {1, "brwtxt_0", {"CmdAvPag", "CmdAnterior", "CmdSiguiente"}},
                        {2, "txtFields_3", {"CmdAvPagina", "CmdAnterior", "CmdTerminar"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.paso);
    frm->SSTab1->setCurrentIndex(c.paso);
    frm->findChild<QWidget*>(QString::fromLatin1(c.desde))->setFocus();
    QStringList vistos;
    for (int i = 0; i < 80; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      vistos << QApplication::focusWidget()->objectName();
    }
    for (const QString& b : c.botones) EXPECT_TRUE(vistos.contains(b)) << b.toStdString() << " in " << vistos.join(',').toStdString();
    EXPECT_EQ(frm->SSTab1->currentIndex(), c.paso);
  }
  EXPECT_TRUE(Textos().isEmpty());
}

// A stored mask whose optional file fields hold the blank the save writes for an empty
// box loads them empty, its combo on the blank choice, and is stored again the same way.
TEST_F(FrmTA_ImportacionTest, UnaMascaraConCamposEnBlancoSeCargaYSeGrabaIgual) {
  gDB().gCnn.Execute(QStringLiteral(
      "INSERT INTO TA_IMPORTACUENTAS (nombre, CUENTA, Tipo_Archivo, Separador, Calificador, CAMPO_CODIGO, "
      "CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA) VALUES ('BLANCOS', '9', 'F', ' ', '\"', 'COD', 'DES', ' ', ' ')"));
  gDB().gCnn.Execute(QStringLiteral("INSERT INTO TA_IMPORTACUENTASDETALLE (Nombre, Nombre_CAMPO, Longitud, Secuencia) "
                                    "VALUES ('BLANCOS', 'COD', '5', 1), ('BLANCOS', 'DES', '30', 2)"));
  Escribir(Caja("txtFields", 0), QStringLiteral("BLANCOS"));
  ASSERT_TRUE(frm->EsModificacion());
  frm->SSTab1->setCurrentIndex(2);
  Caja("txtFields", 5)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), frm->PagDatos->CmbFields);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentIndex(), frm->PagDatos->CmbFields->count() - 1);
  EXPECT_EQ(frm->PagDatos->CmbFields->currentText().trimmed(), QString());
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_Return);
  EXPECT_TRUE(Textos().isEmpty());
  Boton("GRABAR");
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_EQ(Filas("SELECT CAMPO_CODIGO, CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA FROM TA_IMPORTACUENTAS"),
            QStringList{"COD|DES| | "});
}

// A box's check that fails for an error rather than for its value is told, and keeps
// the focus as a refusal does; a handler's step that may fail unseen leaves in the log
// why it may.
TEST_F(FrmTA_ImportacionTest, UnaVerificacionFallidaSeAvisaYUnPasoSaltadoSeRegistraConSuMotivo) {
  gDB().gCnn.Execute(QStringLiteral("DROP TABLE TA_IMPORTACUENTAS"));
  PrimeraCajaFalla falla;
  SetMessageService(&falla);
  QLineEdit* nombre = Caja("txtFields", 0);
  Escribir(nombre, QStringLiteral("MASC"));
  SetMessageService(&mensajes_);
  EXPECT_TRUE(falla.fallo);
  ASSERT_EQ(falla.shown.size(), 1);
  EXPECT_TRUE(frm->HayError);
  EXPECT_FALSE(frm->EsAlta());
  EXPECT_EQ(QApplication::focusWidget(), nombre);

  // A page of VAT-condition rows that cannot be drawn.
  for (int fila = 1; fila <= 8; ++fila) {
    frm->PagDatos->EquivCondIva.ExtenderHasta(fila);
    frm->PagDatos->EquivCondIva.SetCampo(fila, MascaraImportacion::Codigo_Leido, QStringLiteral("C%1").arg(fila));
    frm->PagDatos->EquivCondIva.SetCampo(fila, MascaraImportacion::Equivalencia, QStringLiteral("1"));
  }
  gDB().gCnn.Execute(QStringLiteral("DROP TABLE TA_CONDIVA"));
  QLoggingCategory::setFilterRules(QStringLiteral("velmar.ignorados.debug=true"));
  gRegistro.clear();
  const QtMessageHandler anterior = qInstallMessageHandler(Registrar);
  PrimeraCajaFalla otra;
  SetMessageService(&otra);
  frm->PagDatos->CmdAvPagina->setEnabled(true);
  frm->PagDatos->CmdAvPagina->click();
  SetMessageService(&mensajes_);
  qInstallMessageHandler(anterior);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_EQ(gRegistro.size(), 1);
  EXPECT_TRUE(gRegistro[0].contains(QStringLiteral("its buffer keeps every row"))) << gRegistro[0].toStdString();
}

TEST_F(FrmTA_ImportacionTest, UnaGrabacionFallidaNoGuardaNadaYConservaLoEscrito) {
  TodoONada::Grabacion g;
  g.preparar = [&] {
    if (frm->DatosCargados) mensajes_.answers.enqueue(vb::Yes);
    frm->UtilTav1_AccionBarra(QStringLiteral("CANCELAR"));  // whatever the last case left
    LlenarHastaDatos();
    Caja("txtFields", 3)->setText(QStringLiteral("COD"));
    Caja("txtFields", 4)->setText(QStringLiteral("CONDIVA"));
  };
  g.grabar = [&] {
    Boton("GRABAR");
    // Refused, the screen still holds the mask; saved, it is empty again.
    if (Filas("SELECT * FROM TA_IMPORTACUENTAS").isEmpty()) {
      EXPECT_EQ(Caja("txtFields", 0)->text(), QStringLiteral("MASC"));
      EXPECT_EQ(frm->PagEstructura->Estructura.Fin(), 2);
      EXPECT_TRUE(frm->UtilTav1->HabilitaGrabar());
    } else {
      EXPECT_TRUE(Caja("txtFields", 0)->text().isEmpty());
    }
  };
  g.filas = [&] { return Filas("SELECT Nombre_CAMPO FROM TA_IMPORTACUENTASDETALLE ORDER BY Secuencia"); };
  g.completas = {QStringLiteral("COD"), QStringLiteral("CONDIVA")};
  TodoONada::Comprobar(gDB().gCnn, QStringLiteral("TA_IMPORTACUENTASDETALLE"), 2, g, mensajes_);
}

TEST_F(FrmTA_ImportacionTest, CancelarPreguntaAntesDeVaciarLaPantalla) {
  LlenarHastaDatos();
  mensajes_.shown.clear();
  Boton("CANCELAR");
  // No, the default: the mask stays as typed.
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Atención!!!"));
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
  EXPECT_EQ(Textos(), QStringList{FrmTA_Importacion::PreguntaAbandonar()});
  EXPECT_EQ(Caja("txtFields", 0)->text(), QStringLiteral("MASC"));
  EXPECT_TRUE(frm->UtilTav1->HabilitaGrabar());
  mensajes_.answers.enqueue(vb::Yes);
  Boton("CANCELAR");
  EXPECT_TRUE(Caja("txtFields", 0)->text().isEmpty());
  EXPECT_EQ(frm->PagEstructura->Estructura.Fin(), 0);
  EXPECT_EQ(frm->SSTab1->currentIndex(), 0);
  EXPECT_FALSE(frm->UtilTav1->HabilitaGrabar());
}

TEST_F(FrmTA_ImportacionTest, LasConsultasLlenanSuCajaYLaConfirman) {
  MascaraImportacion::Cabecera c;
  c.SetCaja(QStringLiteral("nombre"), QStringLiteral("MASC"));
  c.SetCaja(QStringLiteral("CUENTA"), QStringLiteral("9"));
  ASSERT_TRUE(MascaraImportacion::Grabar(gDB().gCnn, c, MascaraImportacion::NuevaEstructura(),
                                         MascaraImportacion::NuevaEquivalencia(), QString()));
  QStringList sentencias;
  DB_Dll::SelectorGrilla = [&](const QString& sentencia, QString& campo, const QString&, QString*, QString*) {
    sentencias << sentencia + " / " + campo;
    campo = sentencias.size() == 1 ? QStringLiteral("MASC") : QStringLiteral("   3");
    return true;
  };
  KTStuffContable::SetBuscadorConsultas([](const QString&, const QString&, const QString&) { return QString(); });

  Caja("txtFields", 0)->setFocus();
  Boton("CONSULTAR");
  EXPECT_TRUE(frm->EsModificacion());
  EXPECT_EQ(Caja("txtFields", 1)->text(), QStringLiteral("9"));
  // The account lookup closed without a choice changes nothing and checks nothing.
  Caja("txtFields", 1)->setFocus();
  Boton("CONSULTAR");
  EXPECT_EQ(Caja("txtFields", 1)->text(), QStringLiteral("9"));
  frm->SSTab1->setCurrentIndex(2);
  Caja("EquivTxt", 1)->setFocus();
  Boton("CONSULTAR");
  EXPECT_EQ(Caja("EquivTxt", 1)->text(), QStringLiteral("3"));
  EXPECT_EQ(Caja("EquivTxt", 2)->text(), QStringLiteral("EXENTO"));
  EXPECT_EQ(sentencias, (QStringList{"SELECT NOMBRE FROM TA_IMPORTACUENTAS GROUP BY NOMBRE / NOMBRE",
                                     "SELECT CODIGO,DESCRIPCION FROM TA_CONDIVA / CODIGO"}));
  EXPECT_EQ(Textos(), QStringList());
  DB_Dll::SelectorGrilla = nullptr;
  KTStuffContable::SetBuscadorConsultas({});
}


// A refusal of the save names its box under the message and puts the focus in it, on
// its own page, wherever F5 was pressed; the first refused box is the only one told.
TEST_F(FrmTA_ImportacionTest, UnRechazoDeLaGrabacionNombraSuCajaYLaEnfocaEnSuPagina) {
  LlenarHastaDatos();
  struct Caso {
    const char* caso;
    std::function<void()> preparar;
    QString texto;
    QString caja;
    int pagina;
    QString foco;
  };
  const Caso casos[] = {
      {"cuenta vacía", [&] { Caja("txtFields", 1)->clear(); }, QStringLiteral("Debe informar una cuenta"),
       QStringLiteral("Cuenta título que Actualiza"), 0, QStringLiteral("txtFields_1")},
      {"cuenta que no es título", [&] { Caja("txtFields", 1)->setText(QStringLiteral("ZZZ")); },
       QStringLiteral("La cuenta ingresada no existe"), QStringLiteral("Cuenta título que Actualiza"), 0,
       QStringLiteral("txtFields_1")},
      {"código vacío",
       [&] {
         Caja("txtFields", 1)->setText(QStringLiteral("9"));
         Caja("txtFields", 3)->clear();
       },
       QStringLiteral("Debe informar a que campo se relacionará el Código"), QStringLiteral("1.- Código"), 2,
       QStringLiteral("CmbFields")},
      {"campo repetido",
       [&] {
         Caja("txtFields", 3)->setText(QStringLiteral("COD"));
         Caja("txtFields", 4)->setText(QStringLiteral("cod"));
       },
       QStringLiteral("Campo ya Informado"), QStringLiteral("1.- Código"), 2, QStringLiteral("CmbFields")},
      {"nombre de campo repetido",
       [&] {
         Caja("txtFields", 4)->setText(QStringLiteral("CONDIVA"));
         frm->SSTab1->setCurrentIndex(1);
         Escribir(Caja("brwtxt", 2), QStringLiteral("COD"));
       },
       // The first row of the two that share the name is the first refused.
       QStringLiteral("El nombre de este campo ya fue informado"), QStringLiteral("Nombre del Campo 1"), 1,
       QStringLiteral("brwtxt_0")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    c.preparar();
    // F5 from the last page's equivalences.
    frm->SSTab1->setCurrentIndex(2);
    Caja("EquivTxt", 0)->setFocus();
    mensajes_.shown.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, c.texto);
    EXPECT_EQ(mensajes_.shown[0].campo, c.caja);
    EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(frm->SSTab1->currentIndex(), c.pagina);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco);
    EXPECT_TRUE(Filas("SELECT * FROM TA_IMPORTACUENTAS").isEmpty());
  }
}

// The wizard's buttons answer their Alt letters without meeting another control's on
// any page, and the page keys turn the page from the field-name list too.
TEST_F(FrmTA_ImportacionTest, LosBotonesDelAsistenteTienenSuLetraYLasPaginasSusTeclas) {
  LlenarHastaDatos();
  for (int pagina = 0; pagina < 3; ++pagina) {
    frm->SSTab1->setCurrentIndex(pagina);
    EXPECT_EQ(MnemonicosRepetidos(frm.get()), QStringList()) << pagina;
  }
  frm->SSTab1->setCurrentIndex(2);
  ASSERT_EQ(QApplication::focusWidget(), frm->PagDatos->CmbFields);
  const QString elegido = frm->PagDatos->CmbFields->currentText();
  QTest::keyClick(frm->PagDatos->CmbFields, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(frm->SSTab1->currentIndex(), 1);
  EXPECT_EQ(Caja("txtFields", 3)->text(), elegido.trimmed());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(frm->SSTab1->currentIndex(), 2);
  // A button pressed by its letter is seen pressing down first, then clicks.
  auto esperar = [](const std::function<bool()>& hecho) { (void)QTest::qWaitFor(hecho, 5000); };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
  esperar([&] { return frm->SSTab1->currentIndex() == 1; });
  EXPECT_EQ(frm->SSTab1->currentIndex(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  esperar([&] { return frm->SSTab1->currentIndex() == 2; });
  EXPECT_EQ(frm->SSTab1->currentIndex(), 2);
  Caja("txtFields", 3)->setText(QStringLiteral("COD"));
  Caja("txtFields", 4)->setText(QStringLiteral("CONDIVA"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
  esperar([&] { return !Filas("SELECT nombre FROM TA_IMPORTACUENTAS").isEmpty(); });
  EXPECT_EQ(Filas("SELECT nombre FROM TA_IMPORTACUENTAS"), QStringList{"MASC"});
  EXPECT_EQ(Textos(), QStringList());
}

}  // namespace

TEST_F(FrmTA_ImportacionTest, ElBotonCerrarPreguntaAntesDeDescartarUnaMascaraEnEdicion) {
  // Nothing open for editing: closed unasked.
  frm->close();
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(finales_, 1);

  finales_ = 0;
  frm = std::make_unique<FrmTA_Importacion>();
  frm->show();
  mensajes_.shown.clear();
  LlenarHastaDatos();
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  frm->close();
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "¿Está seguro de abandonar la carga de datos?");
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo + vb::Exclamation + vb::DefaultButton2);
  EXPECT_FALSE(frm->isHidden());
  EXPECT_EQ(Caja("txtFields", 0)->text(), QStringLiteral("MASC"));
  EXPECT_EQ(finales_, 0);
  mensajes_.answers.enqueue(vb::Yes);
  frm->close();
  EXPECT_EQ(finales_, 1);
}
