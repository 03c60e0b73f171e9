// Test kind: screen
// Both import-mask screens on a fresh demo company, driven as a user drives them: keys
// into the box that has the focus, picks in the lists laid over the boxes, the wizard's
// buttons. Each mask is filled page by page and saved, and the database holds it.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/PaginaImportacionDatos.h"
#include "interfaces/PaginaImportacionDefinicion.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaCondiciones.h"
#include "interfaces/asistente/PaginaDefinicion.h"
#include "interfaces/asistente/PaginaEquivalencias.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "schema/DemoEmpresa.h"
#include "support/FormularioDemoFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Readable texts in failure messages.
#ifndef VELMAR_PRINTTO_QSTRING
#define VELMAR_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

namespace {

template <class Formulario>
class MascaraEnLaDemo : public FormularioDemoFixture<Formulario> {
 protected:
  // Neither screen starts the session itself: the program opens them after it.
  void AntesDeCrear() override { ASSERT_TRUE(KTStuffContable::IniciarSesion()); }

  QWidget* Foco() {
    QApplication::processEvents();
    return QApplication::focusWidget();
  }
  QString NombreDelFoco() { return Foco() ? Foco()->objectName() : QString(); }
  // Types into the box that has the focus, which must be `caja`, and confirms it.
  void Teclear(const char* caja, const QString& texto) {
    ASSERT_EQ(NombreDelFoco(), QString(caja));
    if (auto* linea = qobject_cast<QLineEdit*>(Foco())) linea->selectAll();
    QTest::keyClicks(Foco(), texto);
    QTest::keyClick(Foco(), Qt::Key_Return);
  }
  // Moves the list that has the focus to `texto` with the arrow keys and confirms it.
  void Elegir(const char* lista, const QString& texto) {
    ASSERT_EQ(NombreDelFoco(), QString(lista));
    auto* l = qobject_cast<QComboBox*>(Foco());
    ASSERT_NE(l, nullptr);
    const int destino = l->findText(texto);
    ASSERT_GE(destino, 0) << texto.toStdString();
    for (int i = 0; i < l->count() && l->currentIndex() != destino; ++i)
      QTest::keyClick(l, l->currentIndex() < destino ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(l->currentText(), texto);
    QTest::keyClick(l, Qt::Key_Return);
  }
  // The sales mask whose structure names FECHA, TC, NUMERO, IMPORTE and CUENTA, typed
  // on page 2 without a message: pages 3 to 5 filled in and "Terminar" pressed, no
  // message shown on the way.
  void TerminarDesdeLaPagina2() {
    FrmTA_Interface& f = *this->frm_;
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    Pulsar("CmdSiguiente");
    ASSERT_EQ(f.SSTab1->currentIndex(), 2);
    // Page 3: the voucher number as one field; each basic datum a field of the file,
    // picked from the list laid over its box.
    if (f.CajaEncabezado(12)->isHidden()) f.PagBasicos->chkNroComprobante->click();
    ASSERT_FALSE(f.CajaEncabezado(12)->isHidden());
    f.CajaEncabezado(4)->setFocus();
    const QHash<QString, QString> elegidos = {{"FECHA_BASICOS", "FECHA"},        {"TC_BASICOS", "TC"},
                                              {"SUCNUMLET_BASICOS", "NUMERO"},   {"IMPORTETOTAL_BASICOS", "IMPORTE"},
                                              {"VENCIMIENTO_BASICOS", " "},      {"CUENTA_PRINCIPAL_BASICOS", "CUENTA"}};
    QStringList vistos;
    for (int paso = 0; paso < 9 && NombreDelFoco() == QLatin1String("CmbFields"); ++paso) {
      const QString campo = Controles::DataField(f.CajaEncabezado(Controles::Tag(f.PagBasicos->CmbFields).toInt())).toUpper();
      if (vistos.contains(campo)) break;
      vistos << campo;
      ASSERT_TRUE(elegidos.contains(campo)) << campo.toStdString();
      Elegir("CmbFields", elegidos[campo]);
    }
    EXPECT_EQ(vistos.size(), 6) << vistos.join(',').toStdString();
    f.PagBasicos->ChkAfectaLibros->click();
    f.PagBasicos->CmbLibrosTipo->setFocus();
    Elegir("CmbLibrosTipo", "Ventas");
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    Pulsar("CmdSiguiente");
    ASSERT_EQ(f.SSTab1->currentIndex(), 3);

    // Page 4: a voucher type and an account as the file writes them.
    f.PagEquivalencias->EquivTxt[0]->setFocus();
    Teclear("EquivTxt_0", "01");
    Teclear("EquivTxt_1", "FC");
    f.PagEquivalencias->EquivTxtCta[0]->setFocus();
    Teclear("EquivTxtCta_0", "V1");
    Teclear("EquivTxtCta_1", DemoEmpresa::cuentas::Ventas);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    Pulsar("CmdSiguiente");
    ASSERT_EQ(f.SSTab1->currentIndex(), 4);
    Pulsar("CmdTerminar");
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  }
  // Opens the list (which must have the focus) with the mouse and clicks its item.
  void ClicEnLista(const char* lista, const QString& texto) {
    ASSERT_EQ(NombreDelFoco(), QString(lista));
    auto* l = qobject_cast<QComboBox*>(Foco());
    ASSERT_NE(l, nullptr);
    const int destino = l->findText(texto);
    ASSERT_GE(destino, 0) << texto.toStdString();
    l->showPopup();
    QApplication::processEvents();
    QAbstractItemView* vista = l->view();
    const QRect celda = vista->visualRect(l->model()->index(destino, 0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    ASSERT_EQ(l->currentText(), texto);
  }
  void Clic(const char* caja) {
    auto* w = this->frm_->template findChild<QWidget*>(QLatin1String(caja));
    ASSERT_NE(w, nullptr) << caja;
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
  }
  void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = {}) {
    QTest::keyClick(Foco(), tecla, mod);
    QApplication::processEvents();
  }
  // Tab until the focus reaches `destino`; fails when it does not within `pasos` keys,
  // naming every control Tab went through.
  void TabularHasta(const char* destino, int pasos = 80, Qt::KeyboardModifiers mod = {}) {
    QStringList visto;
    for (int i = 0; i < pasos; ++i) {
      Tecla(mod & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, mod);
      visto << NombreDelFoco();
      if (visto.last() == QLatin1String(destino)) return;
    }
    FAIL() << destino << " not reached: " << visto.join(',').toStdString();
  }
  // The key pressed on the control that has the focus, which must be `control`.
  void TeclaEn(const char* control, Qt::Key tecla, Qt::KeyboardModifiers mod = {}) {
    ASSERT_EQ(NombreDelFoco(), QString(control));
    Tecla(tecla, mod);
  }
  void Pulsar(const char* boton) {
    auto* b = this->frm_->template findChild<QPushButton*>(QLatin1String(boton));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << boton;
    b->click();
  }
  QStringList Columna(const QString& sql) {
    QStringList valores;
    for (const QStringList& fila : this->Filas(this->archivo_, sql)) valores << fila.join('|');
    return valores;
  }
  QStringList Mensajes() {
    QStringList t;
    for (const auto& m : this->mensajes_.shown) t << m.text;
    return t;
  }
};

using Asistente = MascaraEnLaDemo<FrmTA_Interface>;
using Cuentas = MascaraEnLaDemo<FrmTA_Importacion>;

TEST_F(Asistente, SeLlenaYSeGrabaDePaginaEnPagina) {
  FrmTA_Interface& f = *frm_;
  // Page 1: the name, the demo's sales subledger, the file.
  Teclear("txtFields_0", "VENTAS DEMO");
  Teclear("txtFields_1", DemoEmpresa::kSubdiarioVentas);
  EXPECT_EQ(f.PagDefinicion->lblDescSubdiario->text(), "Libro IVA Ventas");
  Teclear("txtFields_2", "ventas.txt");
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 1);

  // Page 2: the file's fields, each with its type, width and layout.
  struct Campo {
    const char* nombre;
    const char* tipo;
    const char* largo;
    const char* formato;
  };
  const Campo campos[] = {{"FECHA", "Fecha", "8", "DDMMAAAA"},
                          {"TC", "Texto", "2", nullptr},
                          {"NUMERO", "Texto", "13", nullptr},
                          {"IMPORTE", "Numérico", "12", "S.Dec(Punto)"},
                          {"CUENTA", "Texto", "11", nullptr}};
  for (int r = 0; r < 5; ++r) {
    const Campo& c = campos[r];
    const QString caja = QStringLiteral("brwtxt_%1").arg(r * 4);
    Teclear(caja.toLatin1().constData(), c.nombre);
    Elegir("CmbTipoDato", c.tipo);
    Teclear(QStringLiteral("brwtxt_%1").arg(r * 4 + 2).toLatin1().constData(), c.largo);
    if (c.formato) Elegir("CmbFormato", c.formato);
  }
  ASSERT_NO_FATAL_FAILURE(TerminarDesdeLaPagina2());
  EXPECT_FALSE(f.DatosCargados);
  EXPECT_EQ(Columna("SELECT nombre, LTRIM(subdiario), Nombre_Archivo, FECHA_BASICOS, TC_BASICOS, "
                    "IMPORTETOTAL_BASICOS, CUENTA_PRINCIPAL_BASICOS, LIVA_TIPO FROM TA_INTERFACES"),
            QStringList{"VENTAS DEMO|VEN|ventas.txt|FECHA|TC|IMPORTE|CUENTA|Ventas"});
  EXPECT_EQ(Columna("SELECT Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia FROM TA_INTERFACES_DETALLE "
                    "ORDER BY Secuencia"),
            (QStringList{"FECHA|Fecha|8|DDMMAAAA|1", "TC|Texto|2||2", "NUMERO|Texto|13||3",
                         "IMPORTE|Numérico|12|S.Dec(Punto)|4", "CUENTA|Texto|11||5"}));
  EXPECT_EQ(Columna("SELECT Codigo_Origen, CODIGO_SISTEMA FROM EQ_TC_INTERFACE"), QStringList{"01|FC"});
  EXPECT_EQ(Columna("SELECT Codigo_Origen, CODIGO_SISTEMA FROM EQ_CTA_INTERFACE"),
            QStringList{QStringLiteral("V1|") + DemoEmpresa::cuentas::Ventas});
}

TEST_F(Asistente, GrabaLoQueSeEligioConClicsYTeclas) {
  FrmTA_Interface& f = *frm_;
  Teclear("txtFields_0", "MIXTA");
  Teclear("txtFields_1", DemoEmpresa::kSubdiarioVentas);
  Teclear("txtFields_2", "mixta.txt");
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 1);

  // Row 1: the type picked with the mouse, the width box reached by a click, the format
  // by the arrows.
  Teclear("brwtxt_0", "FECHA");
  ClicEnLista("CmbTipoDato", "Fecha");
  Clic("brwtxt_2");
  Teclear("brwtxt_2", "8");
  Elegir("CmbFormato", "DD/MM/AAAA");
  // Row 2: the type by the mouse, then a click on the row's format box, whose list
  // belongs to that type; the width by a click; Tab leaves the format as it was.
  Teclear("brwtxt_4", "IMPORTE");
  ClicEnLista("CmbTipoDato", "Numérico");
  Clic("brwtxt_7");
  ClicEnLista("CmbFormato", "S.Dec(Coma)");
  Clic("brwtxt_6");
  Teclear("brwtxt_6", "12");
  ASSERT_EQ(NombreDelFoco(), "CmbFormato");
  EXPECT_EQ(f.PagEstructura->CmbFormato->currentText(), "S.Dec(Coma)");
  Tecla(Qt::Key_Tab);
  EXPECT_EQ(NombreDelFoco(), "brwtxt_8");
  // Rows 3 to 5 by keys alone.
  const char* const textos[][3] = {{"TC", "Texto", "2"}, {"NUMERO", "Texto", "13"}, {"CUENTA", "Texto", "11"}};
  for (int i = 0; i < 3; ++i) {
    const int b = (i + 2) * 4;
    Teclear(QStringLiteral("brwtxt_%1").arg(b).toLatin1().constData(), textos[i][0]);
    Elegir("CmbTipoDato", QString::fromUtf8(textos[i][1]));
    Teclear(QStringLiteral("brwtxt_%1").arg(b + 2).toLatin1().constData(), textos[i][2]);
  }
  // Tab and Shift+Tab walk the boxes through the lists laid over them, changing nothing.
  Clic("brwtxt_1");
  ASSERT_EQ(NombreDelFoco(), "CmbTipoDato");
  EXPECT_EQ(f.PagEstructura->CmbTipoDato->currentText(), "Fecha");
  const QStringList adelante = {"brwtxt_2", "CmbFormato", "brwtxt_4", "CmbTipoDato", "brwtxt_6", "CmbFormato", "brwtxt_8"};
  for (const QString& siguiente : adelante) {
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(NombreDelFoco(), siguiente);
  }
  for (int i = adelante.size() - 2; i >= 0; --i) {
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(NombreDelFoco(), adelante[i]);
  }
  // One box at a time holds a text cursor: a box under a list never took the focus.
  EXPECT_FALSE(f.PagEstructura->brwtxt[5]->hasFocus());
  const QStringList esperado = {"FECHA", "Fecha", "8", "DD/MM/AAAA", "IMPORTE", "Numérico", "12", "S.Dec(Coma)",
                                "TC", "Texto", "2", "", "NUMERO", "Texto", "13", "", "CUENTA", "Texto", "11", ""};
  QStringList visto;
  for (int i = 0; i < 20; ++i) visto << f.PagEstructura->brwtxt[i]->text().trimmed();
  EXPECT_EQ(visto, esperado);
  ASSERT_NO_FATAL_FAILURE(TerminarDesdeLaPagina2());
  EXPECT_EQ(Columna("SELECT Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia FROM TA_INTERFACES_DETALLE "
                    "ORDER BY Secuencia"),
            (QStringList{"FECHA|Fecha|8|DD/MM/AAAA|1", "IMPORTE|Numérico|12|S.Dec(Coma)|2", "TC|Texto|2||3",
                         "NUMERO|Texto|13||4", "CUENTA|Texto|11||5"}));
}

// The whole wizard by keys alone, as one walks it: Tab, the arrows, Enter and the space
// bar on the buttons. Each page's Tab reaches "  Siguiente >>", an empty row is passed
// over (nothing of it can be picked, nothing of it is stored), and what is stored is
// exactly what was picked.
TEST_F(Asistente, SeTerminaSoloConElTeclado) {
  FrmTA_Interface& f = *frm_;
  Teclear("txtFields_0", "TECLADO");
  Teclear("txtFields_1", DemoEmpresa::kSubdiarioVentas);
  Teclear("txtFields_2", "teclado.txt");
  TabularHasta("CmdSiguiente");
  Tecla(Qt::Key_Space);
  ASSERT_EQ(f.SSTab1->currentIndex(), 1);

  // Page 2: name, Tab to the type list (a new row starts as "Texto"), arrows, Tab on;
  // the format list follows the row's type.
  auto fila = [&](int r, const char* nombre, int flechasTipo, const char* largo, int flechasFormato) {
    const QString b = QStringLiteral("brwtxt_%1").arg(4 * r);
    ASSERT_EQ(NombreDelFoco(), b);
    QTest::keyClicks(Foco(), nombre);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(NombreDelFoco(), "CmbTipoDato") << nombre;
    for (int i = 0; i < std::abs(flechasTipo); ++i) Tecla(flechasTipo > 0 ? Qt::Key_Down : Qt::Key_Up);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(NombreDelFoco(), QStringLiteral("brwtxt_%1").arg(4 * r + 2)) << nombre;
    QTest::keyClicks(Foco(), largo);
    Tecla(Qt::Key_Tab);
    if (flechasFormato == 0) return;
    ASSERT_EQ(NombreDelFoco(), "CmbFormato") << nombre;
    for (int i = 0; i < std::abs(flechasFormato); ++i) Tecla(flechasFormato > 0 ? Qt::Key_Down : Qt::Key_Up);
    Tecla(Qt::Key_Tab);
  };
  fila(0, "FECHA", 1, "8", -2);     // Texto -> Fecha; DDMMAAAA -> DD/MM/AAAA
  fila(1, "IMPORTE", 2, "12", 1);   // Texto -> Numérico; S.Dec(Punto) -> S.Dec(Coma)
  fila(2, "TC", 0, "2", 0);         // Texto: no format box to visit
  fila(3, "NUMERO", 0, "13", 0);
  fila(4, "CUENTA", 0, "11", 0);
  // The sixth row is left empty: Tab passes over its boxes, which show nothing.
  TeclaEn("brwtxt_20", Qt::Key_Tab);
  EXPECT_EQ(NombreDelFoco(), "CmdAvPag");
  for (int i = 21; i < 24; ++i) {
    EXPECT_EQ(f.PagEstructura->brwtxt[i]->text(), "") << i;
    EXPECT_FALSE(f.PagEstructura->brwtxt[i]->isEnabled()) << i;
  }
  for (int r = 6; r <= f.PagEstructura->Estructura.Buffer.UltimaFila(); ++r)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(f.PagEstructura->Estructura.Buffer.Vacio(r, c)) << r << ',' << c;
  TabularHasta("CmdSiguiente");
  Tecla(Qt::Key_Space);
  ASSERT_EQ(f.SSTab1->currentIndex(), 2);

  // Page 3: each basic datum picked with the arrows in the list over its box; Enter
  // goes on to the next box, the voucher number's layout is reached by Tab.
  const QStringList campos = {"FECHA", "TC", "IMPORTE", " ", "CUENTA", "NUMERO"};
  for (const QString& campo : campos) Elegir("CmbFields", campo);
  TabularHasta("CmbFormatoComprobante", 1);
  Tecla(Qt::Key_Down);
  Tecla(Qt::Key_Down);
  EXPECT_EQ(f.PagBasicos->CmbFormatoComprobante->currentText(), "L-SSSS-NNNNNNNN");
  TabularHasta("CmdSiguiente", 12);
  Tecla(Qt::Key_Space);
  ASSERT_EQ(f.SSTab1->currentIndex(), 3);

  // Page 4: the focus stays on the button; Tab enters the grids. An empty row's
  // equivalence box is passed over, and Tab through the empty rows leaves nothing that
  // keeps the page.
  TabularHasta("EquivTxt_0", 4);
  Teclear("EquivTxt_0", "01");
  Teclear("EquivTxt_1", "FC");
  TeclaEn("EquivTxt_2", Qt::Key_Tab);
  EXPECT_EQ(NombreDelFoco(), "EquivTxt_4");
  TabularHasta("EquivTxtCta_0", 4);
  Teclear("EquivTxtCta_0", "V1");
  Teclear("EquivTxtCta_1", DemoEmpresa::cuentas::Ventas);
  TabularHasta("CmdSiguiente", 12);
  Tecla(Qt::Key_Space);
  ASSERT_EQ(f.SSTab1->currentIndex(), 4);

  // Page 5: one condition by its lists and boxes; Shift+Tab from a list goes back to
  // the box before it, and Tab reaches "Terminar".
  Elegir("CmbCampos", "NUMERO");
  Teclear("brwtxtCond_1", DemoEmpresa::cuentas::Ventas);
  Teclear("brwtxtCond_2", "H");
  Elegir("CmbCampos", "TC");
  Elegir("CmbOperador", "<>");
  Teclear("brwtxtCond_5", "FC");
  ASSERT_EQ(NombreDelFoco(), "CmbCampos");
  TabularHasta("brwtxtCond_5", 1, Qt::ShiftModifier);
  TabularHasta("CmdTerminar");
  Tecla(Qt::Key_Space);
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  EXPECT_FALSE(f.DatosCargados);

  EXPECT_EQ(Columna("SELECT nombre, LTRIM(subdiario), Nombre_Archivo, FECHA_BASICOS, TC_BASICOS, SUCNUMLET_BASICOS, "
                    "FORMATO_SUC_NUM_LET, IMPORTETOTAL_BASICOS, VENCIMIENTO_BASICOS, CUENTA_PRINCIPAL_BASICOS "
                    "FROM TA_INTERFACES"),
            QStringList{"TECLADO|VEN|teclado.txt|FECHA|TC|NUMERO|L-SSSS-NNNNNNNN|IMPORTE||CUENTA"});
  EXPECT_EQ(Columna("SELECT Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia FROM TA_INTERFACES_DETALLE "
                    "ORDER BY Secuencia"),
            (QStringList{"FECHA|Fecha|8|DD/MM/AAAA|1", "IMPORTE|Numérico|12|S.Dec(Coma)|2", "TC|Texto|2||3",
                         "NUMERO|Texto|13||4", "CUENTA|Texto|11||5"}));
  EXPECT_EQ(Columna("SELECT Codigo_Origen, CODIGO_SISTEMA FROM EQ_TC_INTERFACE"), QStringList{"01|FC"});
  EXPECT_EQ(Columna("SELECT Codigo_Origen, CODIGO_SISTEMA FROM EQ_CTA_INTERFACE"),
            QStringList{QStringLiteral("V1|") + DemoEmpresa::cuentas::Ventas});
  EXPECT_EQ(Columna("SELECT Valor_Campo, Asignado_A_Cuenta, Al_Debe_O_Haber, Campo_Origen, Operador, "
                    "Valor_Campo_Origen FROM EQ_COND_INTERFACES"),
            QStringList{QStringLiteral("NUMERO|%1|H|TC|<>|FC").arg(DemoEmpresa::cuentas::Ventas)});
}

TEST_F(Cuentas, SeLlenaYSeGrabaDePasoEnPaso) {
  FrmTA_Importacion& f = *frm_;
  // Step 1: the name and a title account of the demo's chart.
  Teclear("txtFields_0", "CLIENTES DEMO");
  Teclear("txtFields_1", "110201");
  EXPECT_EQ(f.PagDefinicion->lblDescCuentas->text(), "DEUDORES POR VENTAS");
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 1);

  // Step 2: the file's fields and their widths.
  const char* const campos[][2] = {{"CODIGO", "11"}, {"NOMBRE", "40"}, {"CUIT", "13"}, {"IVA", "2"}};
  for (int r = 0; r < 4; ++r) {
    Teclear(QStringLiteral("brwtxt_%1").arg(r * 2).toLatin1().constData(), campos[r][0]);
    Teclear(QStringLiteral("brwtxt_%1").arg(r * 2 + 1).toLatin1().constData(), campos[r][1]);
  }
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 2);

  // Step 3: which field is which, then the VAT conditions as the file writes them.
  for (const char* nombre : {"CODIGO", "NOMBRE", "CUIT", "IVA"}) Elegir("CmbFields", nombre);
  Teclear("EquivTxt_0", "RI");
  Teclear("EquivTxt_1", "1");
  EXPECT_EQ(f.PagDatos->EquivTxt[2]->text(), "RESPONSABLE INSCRIPTO");
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();

  Pulsar("CmdTerminar");
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  EXPECT_EQ(Columna("SELECT nombre, CUENTA, CAMPO_CODIGO, CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA "
                    "FROM TA_IMPORTACUENTAS"),
            QStringList{"CLIENTES DEMO|110201|CODIGO|NOMBRE|CUIT|IVA"});
  EXPECT_EQ(Columna("SELECT Nombre_CAMPO, Longitud, Secuencia FROM TA_IMPORTACUENTASDETALLE ORDER BY Secuencia"),
            (QStringList{"CODIGO|11|1", "NOMBRE|40|2", "CUIT|13|3", "IVA|2|4"}));
  EXPECT_EQ(Columna("SELECT Codigo_Origen, LTRIM(CODIGO_SISTEMA) FROM EQ_CONDIVA_IMPORTACION"), QStringList{"RI|1"});
}

}  // namespace
