// Both import-mask screens on a fresh demo company, driven as a user drives them: keys
// into the box that has the focus, picks in the lists laid over the boxes, the wizard's
// buttons. Each mask is filled page by page and saved, and the database holds it.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "schema/DemoEmpresa.h"
#include "support/FormularioDemoFixture.h"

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
  EXPECT_EQ(f.lblDescSubdiario->text(), "Libro IVA Ventas");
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
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 2);

  // Page 3: the voucher number as one field; each basic datum a field of the file,
  // picked from the list laid over its box.
  if (f.txtFields[12]->isHidden()) f.chkNroComprobante->click();
  ASSERT_FALSE(f.txtFields[12]->isHidden());
  f.txtFields[4]->setFocus();
  const QHash<QString, QString> elegidos = {{"FECHA_BASICOS", "FECHA"},        {"TC_BASICOS", "TC"},
                                            {"SUCNUMLET_BASICOS", "NUMERO"},   {"IMPORTETOTAL_BASICOS", "IMPORTE"},
                                            {"VENCIMIENTO_BASICOS", " "},      {"CUENTA_PRINCIPAL_BASICOS", "CUENTA"}};
  QStringList vistos;
  for (int paso = 0; paso < 9 && NombreDelFoco() == QLatin1String("CmbFields"); ++paso) {
    const QString campo = Controles::DataField(f.txtFields[Controles::Tag(f.CmbFields).toInt()]).toUpper();
    if (vistos.contains(campo)) break;
    vistos << campo;
    ASSERT_TRUE(elegidos.contains(campo)) << campo.toStdString();
    Elegir("CmbFields", elegidos[campo]);
  }
  EXPECT_EQ(vistos.size(), 6) << vistos.join(',').toStdString();
  f.ChkAfectaLibros->click();
  f.CmbLibrosTipo->setFocus();
  Elegir("CmbLibrosTipo", "Ventas");
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 3);

  // Page 4: a voucher type and an account as the file writes them.
  f.EquivTxt[0]->setFocus();
  Teclear("EquivTxt_0", "01");
  Teclear("EquivTxt_1", "FC");
  f.EquivTxtCta[0]->setFocus();
  Teclear("EquivTxtCta_0", "V1");
  Teclear("EquivTxtCta_1", DemoEmpresa::cuentas::Ventas);
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
  Pulsar("CmdSiguiente");
  ASSERT_EQ(f.SSTab1->currentIndex(), 4);

  Pulsar("CmdTerminar");
  EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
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

TEST_F(Cuentas, SeLlenaYSeGrabaDePasoEnPaso) {
  FrmTA_Importacion& f = *frm_;
  // Step 1: the name and a title account of the demo's chart.
  Teclear("txtFields_0", "CLIENTES DEMO");
  Teclear("txtFields_1", "110201");
  EXPECT_EQ(f.lblDescCuentas->text(), "DEUDORES POR VENTAS");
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
  EXPECT_EQ(f.EquivTxt[2]->text(), "RESPONSABLE INSCRIPTO");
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
