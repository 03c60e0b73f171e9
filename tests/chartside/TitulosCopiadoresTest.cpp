// Test kind: screen
// The copy-book title screen on the demo company: titles created, shown, rewritten
// and deleted through the boxes and the toolbar, the checks' messages, and the
// accounts that fall inside no title's range.
#include "chartside/frmTA_TITCOPIADORES.h"
#include "support/SentenciaRehusada.h"
#include "chartside/AlmacenTablasPlan.h"
#include "data/Transaccion.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Engine.h"
#include "platform/reports/MotorReportes.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/VbError.h"
#include "schema/DemoEmpresa.h"
#include "support/AlMostrar.h"
#include "support/FormularioDemoFixture.h"
#include "support/OtroPuesto.h"
#include "support/TodoONada.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

using F = frmTA_TITCOPIADORES;

class Titulos : public FormularioDemoFixture<F> {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmPlanilla") delete w;
    FormularioDemoFixture<F>::TearDown();
  }

  void Sql(const QString& sql, const QList<Variant>& valores = {}) { gDB().gCnn.Execute(sql, valores); }
  QStringList Columna(const QString& sql) {
    QStringList valores;
    for (const QStringList& fila : Filas(carpeta_ + "VELMAR.db", sql)) valores << fila.join('|');
    return valores;
  }
  QStringList Guardados() { return Columna("SELECT CODIGO || '|' || DESCRIPCION || '|' || DESDE || '|' || HASTA || '|' || "
                                          "IFNULL(TC, '<null>') FROM TA_TITCOPIADORES ORDER BY CODIGO"); }

  QStringList Tildados() {
    QStringList t;
    for (int i = 0; i < frm_->LstCpte->count(); ++i)
      if (frm_->LstCpte->item(i)->checkState() == Qt::Checked) t << F::CodigoLinea(frm_->LstCpte->item(i)->text()).trimmed();
    return t;
  }
  void Tildar(const QStringList& codigos) {
    for (int i = 0; i < frm_->LstCpte->count(); ++i) {
      QListWidgetItem* l = frm_->LstCpte->item(i);
      l->setCheckState(codigos.contains(F::CodigoLinea(l->text()).trimmed()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  bool Editando() { return frm_->UtilTav1->HabilitaGrabar() && !frm_->UtilTav1->HabilitaNuevo() && Caja(1)->isEnabled(); }

  // The listing window that stands open, or nullptr.
  static QWidget* Planilla() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmPlanilla" && w->isVisible()) return w;
    return nullptr;
  }
};

TEST_F(Titulos, EmpiezaEnReposoConElCodigoSiguienteYCadaTipoDeComprobanteMarcado) {
  Sql("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES (?, 'Resumen')", {Variant(F::CodigoResumen())});
  frm_->CargaCpte(frm_->LstCpte);
  EXPECT_EQ(Caja(0)->text(), "1");
  EXPECT_FALSE(Editando());
  EXPECT_TRUE(frm_->UtilTav1->HabilitaCerrar());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaBorrar());
  // The code box takes no more than the key's width.
  EXPECT_EQ(Caja(0)->maxLength(), 4);
  QStringList lineas;
  for (int i = 0; i < frm_->LstCpte->count(); ++i) lineas << frm_->LstCpte->item(i)->text();
  EXPECT_TRUE(lineas.contains("Factura de Venta /       FC")) << lineas.join('\n').toStdString();
  QStringList todos = Tildados();
  todos.sort();
  EXPECT_EQ(todos, (QStringList{"AS", "DP", "FC", "FP", "NC", "ND", "OP", "RC"}));
  frm_->CmdTodos->click();
  EXPECT_TRUE(Tildados().isEmpty());

  // Codes stored right-aligned: 10 is the greatest, and NUEVO proposes 11.
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES ('   9', 'N', '1', '1'), ('  10', 'D', '2', '2')");
  Boton("NUEVO");
  EXPECT_EQ(Caja(0)->text(), "11");

  Boton("PLANILLA");
  QWidget* planilla = Planilla();
  ASSERT_NE(planilla, nullptr);
  EXPECT_EQ(planilla->windowTitle(), "Títulos Copiadores");
  EXPECT_EQ(planilla->findChild<QTableWidget*>("grdPlanilla")->rowCount(), 2);
}

TEST_F(Titulos, UnTituloSeCreaSeMuestraYSeReescribe) {
  using namespace DemoEmpresa::cuentas;
  Sql("UPDATE MA_CUENTAS SET CodigoOpcional = 'CAJA1' WHERE CODIGO = ?", {Variant(CajaCentral)});
  Escribir(0, "7");
  EXPECT_TRUE(Editando());
  EXPECT_EQ(QApplication::focusWidget(), Caja(1));
  Escribir(1, "Caja y Bancos");
  Escribir(2, "CAJA1");  // by its optional code
  EXPECT_EQ(Caja(2)->text(), CajaCentral);
  Escribir(3, BancoNacion);
  Tildar({"FC", "ND"});
  Boton("GRABAR");
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Guardados(), QStringList{QString("   7|Caja y Bancos|%1|%2|  FC,  ND").arg(CajaCentral, BancoNacion)});
  EXPECT_EQ(Columna("SELECT fechahora_grabacion IS NOT NULL, fechahora_modificacion IS NULL FROM TA_TITCOPIADORES"),
            QStringList{"1|1"});
  // Back to idle with the next code; the list keeps the saved title's ticks.
  EXPECT_FALSE(Editando());
  EXPECT_EQ(Caja(0)->text(), "8");
  EXPECT_TRUE(Caja(1)->text().isEmpty());
  EXPECT_EQ(Tildados(), (QStringList{"FC", "ND"}));

  // Typed as 7, the title stored as "   7" is shown; its pieces are found however blank.
  Sql("UPDATE TA_TITCOPIADORES SET TC = ' fc ,ND , '");
  Tildar({"AS"});
  Escribir(0, "7");
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Caja(1)->text(), "Caja y Bancos");
  EXPECT_EQ(Tildados(), (QStringList{"FC", "ND"}));
  Escribir(1, "Caja");
  Tildar({});
  Boton("GRABAR");
  EXPECT_EQ(Guardados(), QStringList{QString("   7|Caja|%1|%2|").arg(CajaCentral, BancoNacion)});
  // The rewrite keeps when the title was made and says when it was changed.
  EXPECT_EQ(Columna("SELECT fechahora_grabacion IS NOT NULL, fechahora_modificacion IS NOT NULL FROM TA_TITCOPIADORES"),
            QStringList{"1|1"});
  Escribir(0, "7");
  EXPECT_TRUE(Tildados().isEmpty());
}

TEST_F(Titulos, EscribeEnMayusculasCuandoLaConfiguracionLoPide) {
  Sql("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'ESCRIBE_SOLO_MAYUSCULAS'");
  KTStuffContable::IniContable();
  Escribir(0, "7");
  Caja(1)->setFocus();
  QTest::keyClicks(Caja(1), "caja y bancos");
  EXPECT_EQ(Caja(1)->text(), "CAJA Y BANCOS");
  // Enter still confirms the box: the focus moves on to the next one.
  QTest::keyClick(Caja(1), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Caja(2));
  KTStuffContable::gSoloMayusculas = false;
}

TEST_F(Titulos, CadaCajaRechazaConSuMensaje) {
  using namespace DemoEmpresa::cuentas;
  Escribir(0, "5");
  struct Caso {
    int caja;
    QString desde, texto, mensaje;
  };
  const Caso casos[] = {
      {1, "", "", " Debe informar un Detalle! "},
      {2, "", "NOEXISTE", "La cuenta ingresada es inexistente."},
      {3, "", "NOEXISTE", "La cuenta ingresada es inexistente."},
      {3, "5", "4", "El Codigo de Cuenta Desde no puede ser Mayor que Desde!!"},
      {3, "1", "1", ""},  // equal bounds pass
      {3, "2", "11", ""},  // right-aligned, 2 comes before 11
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString() + " " + c.mensaje.toStdString());
    mensajes_.shown.clear();
    Caja(2)->setText(c.desde);
    Escribir(c.caja, c.texto);
    if (c.mensaje.isEmpty()) {
      EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
      EXPECT_FALSE(frm_->HayError);
      continue;
    }
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, c.mensaje);
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador...");
    EXPECT_EQ(mensajes_.shown[0].style, vb::Information);
    EXPECT_EQ(QApplication::focusWidget(), Caja(c.caja));
  }
  // A blank code, and GRABAR stops at the first box that fails.
  mensajes_.shown.clear();
  Escribir(0, "");
  EXPECT_EQ(Textos(), QStringList{" Debe informar el Codigo!"});

  // An account inside another title's range only warns; the title is still saved.
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES ('   1', 'Caja', '1101', '1102')");
  Escribir(0, "5");
  Escribir(1, "Otro");
  Caja(2)->setText(CajaCentral);
  Caja(3)->setText(BancoNacion);
  mensajes_.shown.clear();
  Boton("GRABAR");
  ASSERT_GE(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "El Codigo de Cuenta esta en el rango de otro Copiador!");
  EXPECT_EQ(mensajes_.shown[0].title, "AVISO AL OPERADOR!");
  EXPECT_EQ(Columna("SELECT COUNT(*) FROM TA_TITCOPIADORES"), QStringList{"2"});
}

TEST_F(Titulos, BorrarCancelarYLaConsulta) {
  using namespace DemoEmpresa::cuentas;
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES "
      "('   1', 'Caja', '1101', '1102', '  AS'), ('   2', 'Ventas', '4', '4', '  FC')");
  // CANCELAR before any code was confirmed asks nothing.
  frm_->UtilTav1_AccionBarra("CANCELAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  Escribir(0, "2");
  mensajes_.answers.enqueue(vb::No);
  Boton("BORRAR");
  EXPECT_EQ(Textos(), QStringList{"Confirma la baja de este registro?"});
  EXPECT_EQ(mensajes_.shown[0].title, "Atención!");
  EXPECT_EQ(Columna("SELECT COUNT(*) FROM TA_TITCOPIADORES"), QStringList{"2"});
  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Columna("SELECT CODIGO FROM TA_TITCOPIADORES"), QStringList{"   1"});
  // The table's first title is shown, idle.
  EXPECT_FALSE(Editando());
  EXPECT_EQ(Caja(1)->text(), "Caja");
  EXPECT_EQ(Tildados(), QStringList{"AS"});

  // A new code has nothing stored to delete: the user is told so in plain words,
  // nothing is asked, and the code stays for him to go on.
  Escribir(0, "9");
  mensajes_.shown.clear();
  Boton("BORRAR");
  EXPECT_EQ(Textos(), QStringList{PantallaEdicion::TextoNadaQueBorrar()});
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_EQ(Caja(0)->text().trimmed(), "9");
  // A stored title's code typed over with one never saved, unconfirmed: the same.
  Escribir(0, "1");
  Caja(0)->setText("8");
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::Yes);
  Boton("BORRAR");
  EXPECT_EQ(Textos(), (QStringList{"Confirma la baja de este registro?", PantallaEdicion::TextoNadaQueBorrar()}));
  EXPECT_EQ(Columna("SELECT CODIGO FROM TA_TITCOPIADORES"), QStringList{"   1"});

  // CANCELAR asks before leaving what was typed.
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::Yes);
  Boton("CANCELAR");
  EXPECT_EQ(Textos(), QStringList{"¿Está seguro de abandonar la carga de datos?"});
  EXPECT_EQ(mensajes_.shown[0].title, "ATENCIÓN!!!");
  EXPECT_FALSE(Editando());
  EXPECT_EQ(Caja(0)->text(), "2");

  // The lookup on the code box shows the chosen title; one left without a choice
  // empties the box, and the check reports the blank code.
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) {
    d.ListView1->setCurrentItem(d.ListView1->topLevelItem(0));
    d.CmdAceptar_Click();
  });
  mensajes_.shown.clear();
  QTest::mouseClick(Caja(0), Qt::RightButton);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Caja(1)->text(), "Caja");
  Boton("CANCELAR");
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) { d.CmdCancelar_Click(); });
  mensajes_.shown.clear();
  frm_->CampoActual = 0;
  Boton("CONSULTAR");
  EXPECT_TRUE(Caja(0)->text().isEmpty());
  EXPECT_EQ(Textos(), QStringList{" Debe informar el Codigo!"});
  Lib_FrmCons3::SetPresentador(nullptr);
}

// Another workstation holding the database: BORRAR says it is busy and keeps the
// title on Cancel; Retry, once the other workstation is done, deletes it.
TEST_F(Titulos, BorrarConLaBaseTomadaPorOtroPuestoDaLaCajaDeOcupada) {
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES "
      "('   1', 'Caja', '1101', '1102', '  AS'), ('   2', 'Ventas', '4', '4', '  FC')");
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here
  OtroPuesto otro(gDB().gConnString);
  Escribir(0, "2");
  mensajes_.shown.clear();
  mensajes_.answers = QQueue<int>({vb::Yes, vb::Cancel});
  Boton("BORRAR");
  ASSERT_EQ(mensajes_.shown.size(), 2) << mensajes_.LastText().toStdString();
  EXPECT_EQ(mensajes_.shown[1].text, BaseOcupada::Texto());
  EXPECT_EQ(Columna("SELECT COUNT(*) FROM TA_TITCOPIADORES"), QStringList{"2"});
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  OcupadaHastaQueTermine m;
  m.answers = QQueue<int>({vb::Yes});
  m.antes = [&] { otro.Terminar(); };
  SetMessageService(&m);
  Escribir(0, "2");
  Boton("BORRAR");
  SetMessageService(&mensajes_);
  EXPECT_EQ(m.CajasOcupada(), 1);
  EXPECT_EQ(m.shown.size(), 2) << m.LastText().toStdString();
  EXPECT_EQ(Columna("SELECT CODIGO FROM TA_TITCOPIADORES"), QStringList{"   1"});
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Titulos, UnaReescrituraEsTodoONada) {
  using namespace DemoEmpresa::cuentas;
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Sql("DELETE FROM TA_TITCOPIADORES");
    Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   3', 'Antes', ?, ?, '  AS')",
        {Variant(CajaCentral), Variant(BancoNacion)});
    Boton("NUEVO");
    Escribir(0, "3");
    Escribir(1, "Despues");
    Tildar({"FC"});
  };
  g.grabar = [&] {
    Boton("GRABAR");
    if (!Columna("SELECT DESCRIPCION FROM TA_TITCOPIADORES").contains("Despues")) {
      // Nothing saved: the user keeps what was typed, still editing.
      EXPECT_TRUE(Editando());
      EXPECT_EQ(Caja(1)->text(), "Despues");
      EXPECT_EQ(Tildados(), QStringList{"FC"});
    }
  };
  g.filas = [&] { return Columna("SELECT CODIGO || '|' || DESCRIPCION || '|' || TC FROM TA_TITCOPIADORES"); };
  g.anteriores = {"   3|Antes|  AS"};
  g.completas = {"   3|Despues|  FC"};
  // The insert that follows the delete of the stored title is refused.
  TodoONada::Comprobar(gDB().gCnn, "TA_TITCOPIADORES", 1, g, mensajes_);
}


// A list of voucher types read in part is said, and a title is never rewritten from
// it: the types the list missed would be dropped from the title.
TEST_F(Titulos, UnaListaLeidaEnParteNuncaReescribeUnTitulo) {
  using namespace DemoEmpresa::cuentas;
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   4', 'Caja', ?, ?, '  FC,  ND')",
      {Variant(CajaCentral), Variant(BancoNacion)});
  const QString guardado = QString("   4|Caja|%1|%2|  FC,  ND").arg(CajaCentral, BancoNacion);
  Sql("DROP VIEW VT_TA_CPTE");
  frm_->CargaCpte(frm_->LstCpte);
  EXPECT_FALSE(frm_->CpteCompleto());
  EXPECT_FALSE(mensajes_.shown.isEmpty());
  const QString aviso = "No se pudo leer la lista de tipos de comprobante";
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    Escribir(0, "4");
    Escribir(1, "Caja y Bancos");
    mensajes_.shown.clear();
    mensajes_.answers = QQueue<int>({respuesta});
    Boton("GRABAR");
    ASSERT_EQ(mensajes_.shown.size(), 2) << Textos().join('\n').toStdString();
    EXPECT_TRUE(mensajes_.shown[0].text.contains(aviso)) << mensajes_.shown[0].text.toStdString();
    EXPECT_TRUE(mensajes_.shown[0].text.contains("Actualizar_Datos")) << mensajes_.shown[0].text.toStdString();
    EXPECT_EQ(mensajes_.shown[1].text, Transaccion::TextoNadaGrabado());
    EXPECT_EQ(Guardados(), QStringList{guardado});
    EXPECT_TRUE(Editando());
  }

  // Retried once the list can be read: the title is rewritten with the types it had.
  AlMostrar m;
  m.antes = [&] {
    Sql("CREATE VIEW VT_TA_CPTE AS SELECT CODIGO, DESCRIPCION, SISTEMA, LETRAS FROM TA_COMPROBANTES");
  };
  m.answers = QQueue<int>({vb::Retry});
  SetMessageService(&m);
  Boton("GRABAR");
  SetMessageService(&mensajes_);
  EXPECT_EQ(m.shown.size(), 1);
  EXPECT_TRUE(frm_->CpteCompleto());
  EXPECT_EQ(Guardados(), QStringList{QString("   4|Caja y Bancos|%1|%2|  FC,  ND").arg(CajaCentral, BancoNacion)});
}

// The code's lookup refused by the database, its box answered Anular or Omitir: the
// screen holds no title and keeps the code typed; GRABAR and BORRAR write nothing,
// and the user reads why. Typed again, the title shows whole and is his to change; a
// save whose re-check is refused writes nothing and keeps what he typed; a new code
// still starts a title.
TEST_F(Titulos, UnaLecturaRehusadaDelCodigoNiGrabaNiBorra) {
  using namespace DemoEmpresa::cuentas;
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   7', 'Caja', ?, ?, '  FC')",
      {Variant(CajaCentral), Variant(BancoNacion)});
  const QStringList guardado = Guardados();
  bool rehusar = false;
  gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
    if (!rehusar || !sentencia.contains(QLatin1String("TA_TITCOPIADORES"), Qt::CaseInsensitive) ||
        !sentencia.contains(QLatin1String("LTRIM(RTRIM(CODIGO))"), Qt::CaseInsensitive) ||
        !sentencia.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
      return;
    RehusarSentencia(QStringLiteral("lectura rehusada"));
  });
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    mensajes_.shown.clear();
    rehusar = true;
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(respuesta);
    Escribir(0, "7");
    rehusar = false;
    mensajes_.answers.clear();
    EXPECT_TRUE(Textos().contains(QStringLiteral("lectura rehusada"))) << Textos().join('\n').toStdString();
    EXPECT_EQ(Textos().last(), PantallaEdicion::TextoCargaIncompleta());
    EXPECT_EQ(Caja(0)->text(), "7");
    EXPECT_TRUE(Caja(1)->text().isEmpty());
    EXPECT_FALSE(frm_->EsAlta());
    EXPECT_FALSE(frm_->EsModificacion());
    EXPECT_TRUE(frm_->ClaveSinLeer());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaBorrar());
    // Pressed however: refused, with the reason.
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(vb::Yes);
    frm_->UtilTav1_AccionBarra("BORRAR");
    frm_->UtilTav1_AccionBarra("GRABAR");
    EXPECT_EQ(Guardados(), guardado);
    EXPECT_TRUE(Textos().contains(PantallaEdicion::TextoCargaIncompleta())) << Textos().join('\n').toStdString();
    mensajes_.answers.clear();
  }

  // Read whole, the title is his to change.
  mensajes_.shown.clear();
  Escribir(0, "7");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_EQ(Caja(1)->text(), "Caja");
  Escribir(1, "Cajas");
  // The save's re-check refused: nothing written, what he typed kept, and neither
  // GRABAR nor BORRAR goes on until the code is read again.
  rehusar = true;
  mensajes_.answers.enqueue(vb::Abort);
  Boton("GRABAR");
  rehusar = false;
  EXPECT_EQ(Guardados(), guardado);
  EXPECT_EQ(Textos().last(), PantallaEdicion::TextoCargaIncompleta());
  EXPECT_EQ(Caja(1)->text(), "Cajas");
  EXPECT_TRUE(Editando());
  mensajes_.shown.clear();
  Boton("BORRAR");
  EXPECT_EQ(Textos(), QStringList{PantallaEdicion::TextoCargaIncompleta()});
  EXPECT_EQ(Guardados(), guardado);
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Guardados(), QStringList{QString("   7|Cajas|%1|%2|  FC").arg(CajaCentral, BancoNacion)});

  // A code never stored still starts a title.
  Escribir(0, "9");
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_TRUE(Editando());
  gDB().gCnn.SetStatementObserver({});
}

TEST_F(Titulos, ExistePalabra) {
  struct Caso {
    const char* texto;
    const char* palabra;
    bool esperado;
  };
  const Caso casos[] = {{"", "FC", false},        {"   ", "FC", false},      {"  FC,  ND", "FC", true},
                        {" fc , nd ", "ND", true}, {"FC,", "", false},       {"FC, ,ND", "", true},
                        {"FCX,ND", "FC", false},   {"  AS", "  as  ", true}};
  for (const Caso& c : casos)
    EXPECT_EQ(F::ExistePalabra(c.texto, c.palabra, ","), c.esperado) << c.texto << " / " << c.palabra;
}

// --- Accounts outside every title's range --------------------------------------------------

class Varias : public Titulos {
 protected:
  void SetUp() override {
    Titulos::SetUp();
      Sql("DELETE FROM MA_CUENTAS");
    // Ranges that touch at 1199; codes stored with blanks; a title account.
    for (const char* c : {"1099", "1100", " 1150", "1199 ", "1200", "1250", "1300", "2"})
      Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES (?, 'C', 0)", {Variant(QString(c))});
    Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('3', 'T', 1)");
  }
  void DosTitulos() {
    Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES "
        "('   1', 'A', '1100', '1199 '), ('   2', 'B', ' 1199', '1250')");
  }
  QStringList Fuera() {
    return Columna("SELECT CODIGO FROM MA_CUENTAS WHERE " + F::Cuentas_Varias_de_Mayor(true, false) + " ORDER BY CODIGO");
  }
};

TEST_F(Varias, LaCondicionEnSusTresFormas) {
  EXPECT_EQ(F::Cuentas_Varias_de_Mayor(true, false), "");
  DosTitulos();
  EXPECT_EQ(F::Cuentas_Varias_de_Mayor(true, true),
            "(ltrim(codigo)< '1100' OR ltrim(codigo)> '1199')  AND (ltrim(codigo)< '1199' OR ltrim(codigo)> '1250') "
            "and titulo = 0");
  EXPECT_EQ(F::Cuentas_Varias_de_Mayor(false, false),
            "({ma_cuentas.codigo} < '1100' OR {ma_cuentas.codigo} > '1199 ') AND ({ma_cuentas.codigo} < ' 1199' OR "
            "{ma_cuentas.codigo} > '1250') and not {ma_cuentas.titulo}");
  EXPECT_EQ(F::Cuentas_Varias_de_Mayor(false, true),
            "({Aux_Mayores.CUENTA} < '1100' OR {Aux_Mayores.CUENTA} > '1199 ') AND ({Aux_Mayores.CUENTA} < ' 1199' OR "
            "{Aux_Mayores.CUENTA} > '1250')");
  // The listing's form: each limit bound, trimmed as the SQL form compares it.
  QList<Variant> valores;
  EXPECT_EQ(F::Cuentas_Varias_de_Mayor(true, false, &valores),
            "(ltrim(codigo)< ? OR ltrim(codigo)> ?)  AND (ltrim(codigo)< ? OR ltrim(codigo)> ?) and titulo = 0");
  QStringList limites;
  for (const Variant& v : valores) limites << v.ToString();
  EXPECT_EQ(limites, (QStringList{"1100", "1199", "1199", "1250"}));
  // A quote in a bound stays inside its literal.
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES ('   3', 'C', 'O''X', 'O''Z')");
  EXPECT_TRUE(F::Cuentas_Varias_de_Mayor(true, false).contains("< 'O''X' OR ltrim(codigo)> 'O''Z')"));
}

TEST_F(Varias, SoloSeEligenCuentasImputablesFueraDeTodoRango) {
  DosTitulos();
  // The bounds and the accounts between them stay out, blanks around the codes aside.
  EXPECT_EQ(Fuera(), (QStringList{"1099", "1300", "2"}));

  // The listing button shows the same accounts; with no title, every postable one.
  frm_->CmdVarias->click();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  QWidget* planilla = Planilla();
  ASSERT_NE(planilla, nullptr);
  EXPECT_EQ(planilla->windowTitle(), "Planilla de Datos - Reporte de Cuentas Varias del Mayor");
  EXPECT_EQ(planilla->findChild<QTableWidget*>("grdPlanilla")->rowCount(), 3);
  delete planilla;
  // A bound holding a quote is a value like any other.
  Sql("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA) VALUES ('   3', 'C', 'O''X', 'O''Z')");
  frm_->CmdVarias->click();
  planilla = Planilla();
  ASSERT_NE(planilla, nullptr);
  EXPECT_EQ(planilla->findChild<QTableWidget*>("grdPlanilla")->rowCount(), 3);
  delete planilla;
  Sql("DELETE FROM TA_TITCOPIADORES");
  frm_->CmdVarias->click();
  planilla = Planilla();
  ASSERT_NE(planilla, nullptr);
  EXPECT_EQ(planilla->findChild<QTableWidget*>("grdPlanilla")->rowCount(), 8);
}

// --- Reports -------------------------------------------------------------------------------

TEST_F(Varias, AmbosReportesVanAlMotorDeReportes) {
  // Without a runner the launcher says none is configured.
  frm_->UtilTav1_AccionBarra("REPORTE");
  EXPECT_EQ(Textos(), QStringList{MotorReportes::kMensajeSinPrograma});

  DosTitulos();
  Sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'");
  Sql("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'O''Higgins SA')");
  struct Caso {
    std::function<void()> pulsar;
    QStringList esperados;
  };
  const Caso casos[] = {
      {[&] { frm_->UtilTav1_AccionBarra("REPORTE"); },
       {"--reporte=RP_KT030", "--seleccion=", "--formula1=empresa = 'O''Higgins SA'"}},
      {[&] { frm_->CmdRep_Click(); },
       {"--reporte=rp_kt070", "--orden=+{MA_CUENTAS.CODIGO}",
        "--seleccion=" + F::Cuentas_Varias_de_Mayor(false, false), "--formula1=empresa='O''Higgins SA'"}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    const QString salida = carpeta_ + QString("reporte%1.txt").arg(n++);
    const QString ruta = carpeta_ + "runner";
    QFile script(ruta);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                     .arg(salida)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MotorReportes::SetPrograma(ruta);
    c.pulsar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000));
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList recibido = QString::fromUtf8(f.readAll()).split('\n');
    for (const QString& e : c.esperados) EXPECT_TRUE(recibido.contains(e)) << e.toStdString();
  }
  EXPECT_EQ(MotorReportes::AccionPosterior(), 20);
}

// The side tables' statements name only the tables and columns of their fixed lists,
// written as the list writes them, whatever a screen hands over; anything else is
// refused before a statement is sent.
TEST(TablasDelPlan, SoloNombranTablasYColumnasDeSusListas) {
  EXPECT_EQ(AlmacenTablasPlan::PlanillaTitulos(QStringLiteral(" ta_titcopiadores ")),
            QStringLiteral("SELECT CODIGO,DESCRIPCION,DESDE,HASTA FROM TA_TITCOPIADORES"));
  EXPECT_EQ(AlmacenTablasPlan::ConsultaRangos(QStringLiteral("TA_RANGOS_DATOS_ADIC")),
            QStringLiteral("SELECT DESCRIPCION FROM TA_RANGOS_DATOS_ADIC"));
  for (const char* tabla : {"MA_CUENTAS", "TA_TITCOPIADORES WHERE 1=1; DELETE FROM MA_CUENTAS", ""}) {
    SCOPED_TRACE(tabla);
    EXPECT_THROW(AlmacenTablasPlan::PlanillaTitulos(QString::fromUtf8(tabla)), VbError);
    EXPECT_THROW(AlmacenTablasPlan::PlanillaRangos(QString::fromUtf8(tabla)), VbError);
  }
}

}  // namespace
