// Test kind: screen
// The ranges of additional account data on the demo company: the field checks, the
// modes, the navigation bar, the lookups, and the save that marks the accounts of a
// range with its view and due-date flag.
#include "ChartSideFixture.h"
#include "support/SentenciaRehusada.h"
#include "app/pantallas/FiltroMayusculas.h"
#include "chartside/frmTA_RANGOS_DATOS_ADIC.h"
#include "data/Transaccion.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Engine.h"
#include "platform/toolbar/Util001.h"
#include "platform/toolbar/UtilTav.h"
#include "schema/DemoEmpresa.h"
#include "support/Consultas.h"
#include "support/Fixtures.h"
#include "support/TodoONada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

namespace c = DemoEmpresa::cuentas;

class RangosDatosAdic : public ChartSide {
 protected:
  void TearDown() override {
    frm_.reset();
    Lib_FrmCons3::SetPresentador(nullptr);
    ChartSide::TearDown();
  }

  // A stored range: name, bounds, view (nullptr: none) and due-date flag.
  void Rango(const QString& nombre, const QString& desde, const QString& hasta, const char* vista = nullptr,
             bool vence = false) {
    Ejecutar("INSERT INTO TA_RANGOS_DATOS_ADIC (DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], Vista, PideVencimiento, "
             "fechahora_grabacion) VALUES (?, ?, ?, ?, ?, '2025-01-02 10:00:00')",
             {Variant(nombre), Variant(desde), Variant(hasta), vista ? Variant(vista) : Variant::Null(), Variant(vence ? 1 : 0)});
  }
  QStringList Rangos() {
    return Columna("SELECT DESCRIPCION, [CUENTA-DESDE], [CUENTA-HASTA], IFNULL(Vista, '<null>'), PideVencimiento "
                   "FROM TA_RANGOS_DATOS_ADIC ORDER BY DESCRIPCION");
  }
  // Marks the accounts from `desde` to `hasta` as a save would have.
  void Marcar(const QString& desde, const QString& hasta, const QString& vista, int vence) {
    Ejecutar("UPDATE MA_CUENTAS SET TipoVista = ?, PideVencimiento = ? WHERE CODIGO >= ? AND CODIGO <= ?",
             {Variant(vista), Variant(vence), Variant(desde), Variant(hasta)});
  }
  // The accounts carrying a mark: code, view code, due-date flag.
  QStringList Marcas() {
    return Columna("SELECT TRIM(CODIGO), IFNULL(TipoVista, '<null>'), PideVencimiento FROM MA_CUENTAS "
                   "WHERE TipoVista IS NOT NULL OR PideVencimiento <> 0 ORDER BY CODIGO");
  }
  // Every account from `desde` to `hasta` as Marcas() lists it with these marks.
  QStringList Marcadas(const QString& desde, const QString& hasta, const QString& vista, int vence) {
    QStringList r;
    for (const QString& codigo :
         Columna(QString("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE CODIGO >= '%1' AND CODIGO <= '%2' ORDER BY CODIGO")
                     .arg(desde, hasta)))
      r << QString("%1|%2|%3").arg(codigo, vista).arg(vence);
    return r;
  }

  frmTA_RANGOS_DATOS_ADIC* Abrir() {
    frm_ = std::make_unique<frmTA_RANGOS_DATOS_ADIC>();
    frm_->show();
    QApplication::setActiveWindow(frm_.get());
    mensajes_.shown.clear();
    return frm_.get();
  }
  QLineEdit* Caja(int i) { return frm_->txtFields[i]; }
  // Types the text into the box and confirms it with Enter.
  void Escribir(int i, const QString& texto) {
    QLineEdit* caja = Caja(i);
    caja->setFocus();
    caja->setText(texto);
    QTest::keyClick(caja, Qt::Key_Return);
  }
  // A whole range typed in: name, bounds, view and due date.
  void Llenar(const QString& nombre, const QString& desde, const QString& hasta, const QString& vista, bool vence) {
    Escribir(0, nombre);
    Escribir(1, desde);
    Escribir(2, hasta);
    frm_->CmbVistas->setCurrentIndex(frm_->CmbVistas->findText(vista));
    frm_->ChkVencimiento->setChecked(vence);
  }
  void Barra(const QString& clave) { frm_->UtilTav1->Boton(clave)->click(); }
  QStringList Mostrado() {
    return {Caja(0)->text(), Caja(1)->text(), Caja(2)->text(), frm_->CmbVistas->currentText(),
            frm_->ChkVencimiento->isChecked() ? "1" : "0"};
  }
  bool Editando() { return frm_->UtilTav1->HabilitaGrabar() && Caja(1)->isEnabled() && !frm_->Util0011->isVisible(); }
  bool Inactiva() {
    return frm_->UtilTav1->HabilitaNuevo() && frm_->UtilTav1->HabilitaCerrar() && !frm_->UtilTav1->HabilitaGrabar() &&
           Caja(0)->isEnabled() && !Caja(1)->isEnabled() && frm_->Util0011->isVisible();
  }

  std::unique_ptr<frmTA_RANGOS_DATOS_ADIC> frm_;
};

TEST_F(RangosDatosAdic, AlAbrirQuedaInactivaSobreTodaLaTabla) {
  Rango("Bancos", c::BancoNacion, c::BancoProvincia);
  Abrir();
  EXPECT_EQ(frm_->windowTitle(), "Plan General de Cuentas : Rangos de Datos Adicionales");
  EXPECT_TRUE(Inactiva());
  EXPECT_FALSE(frm_->UtilTav1->HabilitaReporte());
  EXPECT_EQ(Mostrado(), (QStringList{"", "", "", "(Ninguna)", "0"}));
  QStringList vistas;
  for (int i = 0; i < frm_->CmbVistas->count(); ++i) vistas << frm_->CmbVistas->itemText(i);
  EXPECT_EQ(vistas, (QStringList{"(Ninguna)", "Clientes", "Proveedores"}));
  EXPECT_EQ(frm_->lblDesc[0]->text(), "....");
  EXPECT_EQ(Caja(0)->maxLength(), 50);
  EXPECT_EQ(frm_->Filas().RecordCount(), 1);
  Barra("CERRAR");
  EXPECT_FALSE(frm_->isVisible());
  EXPECT_EQ(finales_, 1);
}

TEST_F(RangosDatosAdic, EscribeEnMayusculasSiLaConfiguracionLoPide) {
  Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'ESCRIBE_SOLO_MAYUSCULAS'");
  KTStuffContable::IniContable();
  Abrir();
  Caja(0)->setFocus();
  QTest::keyClicks(Caja(0), "caja 1");
  EXPECT_EQ(Caja(0)->text(), "CAJA 1");
}

TEST_F(RangosDatosAdic, CadaControlConSuMensaje) {
  fixtures::AgregarCuenta(gDB().gCnn, "999", "Novecientos");
  fixtures::AgregarCuenta(gDB().gCnn, "1000", "Mil");
  Ejecutar("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = ?", {Variant(c::Compras)});
  Ejecutar("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO = ?", {Variant(c::Ventas)});
  struct Caso {
    const char* desde;
    const char* hasta;
    int caja;             // the box confirmed last
    const char* mensaje;  // nullptr: accepted
  };
  const Caso casos[] = {
      {"", "", 1, "El campo es obligatorio"},
      {"ZZZ", "", 1, "La cuenta Ingresada no existe"},
      {c::Compras, "", 1, "La cuenta Ingresada no existe"},
      {"1101", "", 1, "La cuenta ingresada no es imputable"},
      {c::Ventas, "", 1, nullptr},  // blocked accounts are accepted
      {c::CajaCentral, "", 2, "El campo es obligatorio"},
      {c::CajaCentral, "1101", 2, "La cuenta ingresada no es imputable"},
      {c::Deudores, c::CajaCentral, 2, "Desde mayor que hasta"},
      {c::CajaCentral, c::CajaCentral, 2, nullptr},
      // Codes are text: 999 sorts after 1000.
      {"999", "1000", 2, "Desde mayor que hasta"},
      {"1000", "999", 2, nullptr},
      // The lower box is never compared with the upper one.
      {c::Deudores, c::CajaCentral, 1, nullptr},
  };
  Abrir();
  Escribir(0, "Nuevo rango");
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.desde << " " << k.hasta << " " << k.caja);
    Caja(1)->setText(k.desde);
    Caja(2)->setText(k.hasta);
    mensajes_.shown.clear();
    Escribir(k.caja, k.caja == 1 ? k.desde : k.hasta);
    EXPECT_EQ(frm_->HayError, k.mensaje != nullptr);
    if (!k.mensaje) {
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
      continue;
    }
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text, k.mensaje);
    EXPECT_EQ(mensajes_.shown[0].title, "Aviso al operador...");
    EXPECT_EQ(mensajes_.shown[0].style, vb::Information);
    EXPECT_EQ(mensajes_.shown[0].campo, k.caja == 1 ? "Cuenta Desde" : "Cuenta Hasta");
    EXPECT_EQ(QApplication::focusWidget(), Caja(k.caja));
  }
}

TEST_F(RangosDatosAdic, ElNombreDecideSiSeAgregaOSeModifica) {
  Ejecutar("INSERT INTO TA_VISTAS (NOMBRE, TipoVista) VALUES ('Vieja', 'VJ')");
  Rango("Bancos", c::BancoNacion, c::BancoProvincia, "Vieja", true);
  Ejecutar("DELETE FROM TA_VISTAS WHERE NOMBRE = 'Vieja'");
  Abrir();
  // A blank name is refused and the screen stays idle.
  Escribir(0, "   ");
  EXPECT_EQ(Textos(), QStringList{" Debe informar el nombre!"});
  EXPECT_EQ(mensajes_.shown[0].campo, "Nombre");
  EXPECT_TRUE(Inactiva());

  // Typed with blanks around, the stored range is found and shown: its view is no
  // longer among the views and shows all the same.
  mensajes_.shown.clear();
  Escribir(0, "  bancos ");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_TRUE(frm_->DatosCargados);
  EXPECT_EQ(Mostrado(), (QStringList{"Bancos", c::BancoNacion, c::BancoProvincia, "Vieja", "1"}));
  EXPECT_EQ(frm_->lblDesc[0]->text(), "Banco Nación Cta. Cte.");
  EXPECT_EQ(frm_->lblDesc[1]->text(), "Banco Provincia Cta. Cte.");
  EXPECT_EQ(QApplication::focusWidget(), Caja(1));

  // A new name starts blank, without view or due date.
  mensajes_.answers.enqueue(vb::Yes);
  Barra("CANCELAR");
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, "ATENCIÓN!!!");
  Escribir(0, "Otro");
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_EQ(Mostrado(), (QStringList{"Otro", "", "", "(Ninguna)", "0"}));
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->UtilTav1->HabilitaBorrar());
}

TEST_F(RangosDatosAdic, AgregarMarcaLasCuentasDelRango) {
  Abrir();
  Llenar("Caja y bancos", c::CajaCentral, c::BancoProvincia, "Clientes", true);
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_TRUE(Inactiva());
  EXPECT_EQ(Mostrado(), (QStringList{"", "", "", "(Ninguna)", "0"}));
  EXPECT_EQ(QApplication::focusWidget(), Caja(0));
  EXPECT_FALSE(Caja(0)->hasSelectedText());
  EXPECT_EQ(Caja(0)->cursorPosition(), 0);
  EXPECT_EQ(Rangos(), QStringList{QString("Caja y bancos|%1|%2|Clientes|1").arg(c::CajaCentral, c::BancoProvincia)});
  EXPECT_EQ(Columna("SELECT fechahora_grabacion IS NOT NULL, fechahora_modificacion IS NULL FROM TA_RANGOS_DATOS_ADIC"),
            (QStringList{"1|1"}));
  // The title accounts 110102 and 11010201 lie between the bounds too.
  EXPECT_EQ(Marcas(), Marcadas(c::CajaCentral, c::BancoProvincia, "CL", 1));
  EXPECT_EQ(Marcas().size(), 6);

  // A range without a view gives "NN"; a view whose code is blank gives an empty code.
  Ejecutar("INSERT INTO TA_VISTAS (NOMBRE, TipoVista) VALUES ('Sin código', NULL)");
  Barra("NUEVO");
  Llenar("Ventas", c::Ventas, c::Ventas, "(Ninguna)", false);
  Barra("GRABAR");
  Barra("NUEVO");
  Llenar("Compras", c::Compras, c::Compras, "Sin código", true);
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  const QStringList otras{QString("%1|NN|0").arg(c::Ventas), QString("%1||1").arg(c::Compras)};
  EXPECT_EQ(Marcas(), Marcadas(c::CajaCentral, c::BancoProvincia, "CL", 1) + otras);
}

// The save marks exactly the accounts the accounting services take for in range,
// codes compared as text: 110101019 lies between 11010101001 and 11010201002.
TEST_F(RangosDatosAdic, MarcaLasCuentasQueLosServiciosContablesDanPorEnRango) {
  for (const char* codigo : {"110101019", "1101010", "1101020", "11010201003", "99", "999", "1000"})
    fixtures::AgregarCuenta(gDB().gCnn, codigo, "Cuenta");
  Abrir();
  Llenar("Texto", "11010101001", "11010201002", "(Ninguna)", true);
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_TRUE(Marcas().contains("110101019|NN|1")) << Marcas().join(' ').toStdString();
  for (const QString& codigo : Columna("SELECT CODIGO FROM MA_CUENTAS")) {
    SCOPED_TRACE(codigo.toStdString());
    const bool marcada = Columna(QString("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '%1' AND TipoVista = 'NN' "
                                         "AND PideVencimiento = 1").arg(codigo)) == QStringList{"1"};
    EXPECT_EQ(marcada, gContable().ValidaRangosDatosAdicionales(codigo));
  }
}

// A range its own order cannot hold is refused as it is entered, and never saved.
TEST_F(RangosDatosAdic, UnRangoFueraDeOrdenDeTextoNoSeGraba) {
  for (const char* codigo : {"999", "1000"}) fixtures::AgregarCuenta(gDB().gCnn, codigo, "Cuenta");
  Abrir();
  Llenar("Mil", "999", "1000", "(Ninguna)", true);
  Barra("GRABAR");
  QStringList textos = Textos();
  textos.removeDuplicates();
  EXPECT_EQ(textos, QStringList{"Desde mayor que hasta"});
  EXPECT_TRUE(Rangos().isEmpty());
  EXPECT_TRUE(Marcas().isEmpty());
}

TEST_F(RangosDatosAdic, ModificarQuitaLasMarcasDelRangoAnterior) {
  Rango("Activo", c::CajaCentral, c::Deudores, "Clientes", true);
  Marcar(c::CajaCentral, c::Deudores, "CL", 1);
  Abrir();
  Escribir(0, "Activo");
  Escribir(2, c::CajaChica);
  frm_->CmbVistas->setCurrentIndex(0);
  frm_->ChkVencimiento->setChecked(false);
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_EQ(Rangos(), QStringList{QString("Activo|%1|%2|<null>|0").arg(c::CajaCentral, c::CajaChica)});
  EXPECT_EQ(Columna("SELECT fechahora_grabacion, fechahora_modificacion IS NOT NULL FROM TA_RANGOS_DATOS_ADIC"),
            (QStringList{"2025-01-02 10:00:00|1"}));
  // The accounts the range no longer covers keep no mark.
  EXPECT_EQ(Marcas(), Marcadas(c::CajaCentral, c::CajaChica, "NN", 0));

  // Saved again with a view no longer among the views: the name stays, the accounts
  // are left without a view.
  Ejecutar("UPDATE TA_RANGOS_DATOS_ADIC SET Vista = 'Vieja'");
  Barra("CANCELAR");
  Escribir(0, "Activo");
  EXPECT_EQ(frm_->CmbVistas->currentText(), "Vieja");
  Barra("GRABAR");
  EXPECT_EQ(Rangos(), QStringList{QString("Activo|%1|%2|Vieja|0").arg(c::CajaCentral, c::CajaChica)});
  EXPECT_TRUE(Marcas().isEmpty()) << Marcas().join(' ').toStdString();
}

TEST_F(RangosDatosAdic, OtroNombreAlGrabarAgregaSinTocarElMostrado) {
  Rango("Caja", c::CajaCentral, c::CajaChica, "Clientes");
  Abrir();
  Escribir(0, "Caja");
  Caja(0)->setText("Bancos");
  Caja(1)->setText(c::BancoNacion);
  Caja(2)->setText(c::BancoProvincia);
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_EQ(Rangos(), (QStringList{QString("Bancos|%1|%2|Clientes|0").arg(c::BancoNacion, c::BancoProvincia),
                                   QString("Caja|%1|%2|Clientes|0").arg(c::CajaCentral, c::CajaChica)}));
}

TEST_F(RangosDatosAdic, GrabarConUnaCajaMalaNoGraba) {
  Abrir();
  Llenar("Malo", c::Deudores, c::CajaCentral, "Clientes", false);
  mensajes_.shown.clear();
  Barra("GRABAR");
  EXPECT_EQ(Textos(), QStringList{"Desde mayor que hasta"});
  EXPECT_TRUE(Editando());
  EXPECT_FALSE(frm_->Grabando);
  EXPECT_TRUE(Rangos().isEmpty());
  EXPECT_TRUE(Marcas().isEmpty());
}

TEST_F(RangosDatosAdic, BorrarQuitaLasMarcasYVuelveATodaLaTabla) {
  Rango("Caja", c::CajaCentral, c::CajaChica, "Clientes", true);
  Marcar(c::CajaCentral, c::Deudores, "CL", 1);
  Abrir();
  Escribir(0, "Caja");
  mensajes_.answers.enqueue(vb::No);
  Barra("BORRAR");
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "Confirma la baja de este registro?");
  EXPECT_EQ(mensajes_.shown[0].title, "Atención!");
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Rangos().size(), 1);

  mensajes_.answers.enqueue(vb::Yes);
  Barra("BORRAR");
  EXPECT_EQ(mensajes_.shown.size(), 2) << Textos().join('|').toStdString();
  EXPECT_TRUE(Rangos().isEmpty());
  // Only the range's own accounts lose their marks.
  EXPECT_EQ(Marcas(), Marcadas(c::CajaChica + QString("0"), c::Deudores, "CL", 1));
  EXPECT_TRUE(Inactiva());
  EXPECT_TRUE(frm_->Filas().IsOpen());
  EXPECT_EQ(frm_->Filas().RecordCount(), 0);
  // Nothing confirmed: cancel asks nothing.
  mensajes_.shown.clear();
  Barra("CANCELAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

// The accounts' names go with the account boxes the screen empties: after a save, a
// deletion and a cancel, by keys, nothing names an account beside an empty box.
TEST_F(RangosDatosAdic, LosNombresDeLasCuentasSeVacianConSusCajas) {
  Rango("Caja", c::CajaCentral, c::CajaChica);
  Abrir();
  struct Caso {
    const char* caso;
    Qt::Key tecla;
    int respuesta;  // the answer to the question the key asks, 0 when none
    int rangos;     // ranges stored after it
  };
  const Caso casos[] = {{"grabar", Qt::Key_F5, 0, 1}, {"cancelar", Qt::Key_F9, vb::Yes, 1}, {"borrar", Qt::Key_F6, vb::Yes, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    Escribir(0, "Caja");
    ASSERT_TRUE(frm_->EsModificacion());
    Escribir(1, c::CajaCentral);
    Escribir(2, c::CajaChica);
    ASSERT_EQ(frm_->lblDesc[0]->text(), "Caja Central");
    ASSERT_EQ(frm_->lblDesc[1]->text(), "Caja Chica");
    if (k.respuesta) mensajes_.answers.enqueue(k.respuesta);
    QTest::keyClick(QApplication::focusWidget(), k.tecla);
    EXPECT_EQ(Rangos().size(), k.rangos);
    EXPECT_TRUE(Inactiva());
    EXPECT_EQ(Mostrado(), (QStringList{"", "", "", "(Ninguna)", "0"}));
    EXPECT_EQ(frm_->lblDesc[0]->text(), "....");
    EXPECT_EQ(frm_->lblDesc[1]->text(), "....");
    EXPECT_EQ(QApplication::focusWidget(), Caja(0));
    mensajes_.shown.clear();
  }
}

TEST_F(RangosDatosAdic, BorrarUnNombreNuevoNoCambiaNada) {
  Rango("Caja", c::CajaCentral, c::CajaChica, "Clientes", true);
  Abrir();
  Llenar("No existe", c::CajaCentral, c::Deudores, "Clientes", true);
  mensajes_.shown.clear();
  Barra("BORRAR");
  // Nothing stored to delete: said in plain words, nothing asked, nothing written.
  EXPECT_EQ(Textos(), QStringList{PantallaEdicion::TextoNadaQueBorrar()});
  EXPECT_EQ(Rangos().size(), 1);
  EXPECT_TRUE(Marcas().isEmpty());
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_FALSE(frm_->EsBaja());
  EXPECT_EQ(Mostrado(), (QStringList{"No existe", c::CajaCentral, c::Deudores, "Clientes", "1"}));
}

// The name's lookup refused by the database, its box answered Anular or Omitir: the
// screen holds no range and keeps the name typed; GRABAR and BORRAR write nothing, on
// the ranges or on the accounts' marks, and the user reads why. Typed again, the range
// shows whole and is his to change; a save whose re-check is refused writes nothing and
// keeps what he typed; a new name still starts a range.
TEST_F(RangosDatosAdic, UnaLecturaRehusadaDelNombreNiGrabaNiBorra) {
  Rango("Bancos", c::BancoNacion, c::BancoProvincia, "Clientes", false);
  Marcar(c::BancoNacion, c::BancoProvincia, "CL", 0);
  Abrir();
  const QStringList rangos = Rangos();
  const QStringList marcas = Marcas();
  bool rehusar = false;
  gDB().gCnn.SetStatementObserver([&](const QString& sentencia) {
    if (!rehusar || !sentencia.contains(QLatin1String("LTRIM(RTRIM(DESCRIPCION))"), Qt::CaseInsensitive) ||
        !sentencia.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
      return;
    RehusarSentencia(QStringLiteral("lectura rehusada"));
  });
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    mensajes_.shown.clear();
    rehusar = true;
    for (int i = 0; i < 4; ++i) mensajes_.answers.enqueue(respuesta);
    Escribir(0, "Bancos");
    rehusar = false;
    mensajes_.answers.clear();
    EXPECT_TRUE(Textos().contains(QStringLiteral("lectura rehusada"))) << Textos().join('\n').toStdString();
    EXPECT_EQ(Textos().last(), PantallaEdicion::TextoCargaIncompleta());
    EXPECT_EQ(Mostrado(), (QStringList{"Bancos", "", "", "(Ninguna)", "0"}));
    EXPECT_FALSE(frm_->EsAlta());
    EXPECT_FALSE(frm_->EsModificacion());
    EXPECT_TRUE(frm_->ClaveSinLeer());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaGrabar());
    EXPECT_FALSE(frm_->UtilTav1->HabilitaBorrar());
    mensajes_.shown.clear();
    mensajes_.answers.enqueue(vb::Yes);
    frm_->UtilTav1_AccionBarra("BORRAR");
    frm_->UtilTav1_AccionBarra("GRABAR");
    EXPECT_EQ(Rangos(), rangos);
    EXPECT_EQ(Marcas(), marcas);
    EXPECT_TRUE(Textos().contains(PantallaEdicion::TextoCargaIncompleta())) << Textos().join('\n').toStdString();
    mensajes_.answers.clear();
  }

  // Read whole, the range is his to change.
  mensajes_.shown.clear();
  Escribir(0, "Bancos");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_TRUE(Editando());
  EXPECT_TRUE(frm_->EsModificacion());
  EXPECT_EQ(Mostrado(), (QStringList{"Bancos", c::BancoNacion, c::BancoProvincia, "Clientes", "0"}));
  frm_->ChkVencimiento->setChecked(true);
  // The save's re-check refused: nothing written, what he typed kept, and neither
  // GRABAR nor BORRAR goes on until the name is read again.
  rehusar = true;
  mensajes_.answers.enqueue(vb::Abort);
  Barra("GRABAR");
  rehusar = false;
  EXPECT_EQ(Rangos(), rangos);
  EXPECT_EQ(Marcas(), marcas);
  EXPECT_EQ(Textos().last(), PantallaEdicion::TextoCargaIncompleta());
  EXPECT_EQ(Mostrado(), (QStringList{"Bancos", c::BancoNacion, c::BancoProvincia, "Clientes", "1"}));
  EXPECT_TRUE(Editando());
  mensajes_.shown.clear();
  Barra("BORRAR");
  EXPECT_EQ(Textos(), QStringList{PantallaEdicion::TextoCargaIncompleta()});
  EXPECT_EQ(Rangos(), rangos);
  mensajes_.shown.clear();
  Barra("GRABAR");
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Rangos(), QStringList{QString("Bancos|%1|%2|Clientes|1").arg(c::BancoNacion, c::BancoProvincia)});

  // A name never stored still starts a range.
  Escribir(0, "Otro");
  EXPECT_TRUE(frm_->EsAlta());
  EXPECT_TRUE(Editando());
  gDB().gCnn.SetStatementObserver({});
}

TEST_F(RangosDatosAdic, CancelarPreguntaSiHayDatosCargados) {
  Abrir();
  Llenar("Nuevo", c::CajaCentral, c::CajaChica, "Clientes", true);
  mensajes_.shown.clear();
  mensajes_.answers.enqueue(vb::No);
  Barra("CANCELAR");
  EXPECT_EQ(Textos(), QStringList{"Cancela los Datos Ingresados"});
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Exclamation | vb::DefaultButton2);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Mostrado(), (QStringList{"Nuevo", c::CajaCentral, c::CajaChica, "Clientes", "1"}));
  mensajes_.answers.enqueue(vb::Yes);
  Barra("CANCELAR");
  EXPECT_TRUE(Inactiva());
  EXPECT_EQ(Mostrado(), (QStringList{"", "", "", "(Ninguna)", "0"}));
  EXPECT_FALSE(frm_->DatosCargados);
}

TEST_F(RangosDatosAdic, LaBarraRecorreLosRangosSinPasarLosExtremos) {
  Abrir();
  // An empty table: nothing moves, nothing is said.
  for (const QString& clave : Util001::Claves()) frm_->Util0011->Boton(clave)->click();
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Mostrado(), (QStringList{"", "", "", "(Ninguna)", "0"}));

  Rango("A", c::CajaCentral, c::CajaCentral, "Clientes", true);
  Rango("B", c::CajaChica, c::CajaChica);
  Rango("C", c::Deudores, c::Deudores, "Proveedores");
  frm_->UtilTav1_AccionBarra("CANCELAR");  // nothing confirmed: the whole table again
  struct Paso {
    const char* clave;
    const char* nombre;
  };
  const Paso pasos[] = {{"PRIMERO", "A"}, {"ANTERIOR", "A"},  {"SIGUIENTE", "B"}, {"FILTRAR", "B"}, {"ULTIMO", "C"},
                        {"SIGUIENTE", "C"}, {"ANTERIOR", "B"}, {"ANTERIOR", "A"},  {"ANTERIOR", "A"}, {"SIGUIENTE", "B"}};
  for (const Paso& p : pasos) {
    frm_->Util0011->Boton(p.clave)->click();
    EXPECT_EQ(Caja(0)->text(), p.nombre) << p.clave;
  }
  EXPECT_EQ(Mostrado(), (QStringList{"B", c::CajaChica, c::CajaChica, "(Ninguna)", "0"}));
  frm_->Util0011->Boton("ULTIMO")->click();
  EXPECT_EQ(Mostrado(), (QStringList{"C", c::Deudores, c::Deudores, "Proveedores", "0"}));
  // Shown, not edited: the idle state stays.
  EXPECT_TRUE(Inactiva());
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  Escribir(0, Caja(0)->text());
  EXPECT_FALSE(frm_->Util0011->isVisible());
  EXPECT_FALSE(frm_->Util0011->HabilitaNavegacion());
}

TEST_F(RangosDatosAdic, LasConsultasLlenanLaCajaYLaConfirman) {
  Rango("Bancos", c::BancoNacion, c::BancoProvincia);
  Abrir();
  Caja(0)->setFocus();
  EXPECT_TRUE(frm_->UtilTav1->HabilitaConsultar());
  Lib_FrmCons3::SetPresentador(consultas::Elegir("DESCRIPCION", "Bancos"));
  Barra("CONSULTAR");
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Mostrado(), (QStringList{"Bancos", c::BancoNacion, c::BancoProvincia, "(Ninguna)", "0"}));

  // A lookup closed without a choice changes nothing.
  Caja(2)->setFocus();
  Lib_FrmCons3::SetPresentador(consultas::Cancelar());
  Barra("CONSULTAR");
  EXPECT_EQ(Caja(2)->text(), c::BancoProvincia);
  EXPECT_TRUE(mensajes_.shown.isEmpty());

  // The right button on an account box looks up a postable account.
  Lib_FrmCons3::SetPresentador(consultas::Elegir("CODIGO", c::Deudores));
  QTest::mouseClick(Caja(2), Qt::RightButton);
  EXPECT_EQ(Caja(2)->text(), c::Deudores);
  EXPECT_EQ(KTStuffContable::gCuentaConsultada, c::Deudores);
  EXPECT_EQ(frm_->lblDesc[1]->text(), "Deudores por Ventas");
  EXPECT_FALSE(frm_->HayError);
}

// By keys alone: the bar's keys step with the focus in the name box, and each name
// shown is selected so that typing replaces it; a lookup answered in its own window
// (which held the keyboard) confirms the box and moves on, as Enter does.
TEST_F(RangosDatosAdic, PorTecladoLoMostradoSeReemplazaYLaConsultaAvanza) {
  Rango("A", c::CajaCentral, c::CajaCentral);
  Rango("B", c::CajaChica, c::Deudores);
  Abrir();
  Caja(0)->setFocus();
  const struct {
    Qt::Key tecla;
    const char* nombre;
  } pasos[] = {{Qt::Key_End, "B"}, {Qt::Key_Home, "A"}, {Qt::Key_PageDown, "B"}};
  for (const auto& p : pasos) {
    QTest::keyClick(Caja(0), p.tecla, Qt::AltModifier);
    EXPECT_EQ(Caja(0)->text(), p.nombre) << p.tecla;
    EXPECT_EQ(Caja(0)->selectedText(), p.nombre) << p.tecla;
  }
  QTest::keyClicks(Caja(0), QStringLiteral("Nuevo"));
  QTest::keyClick(Caja(0), Qt::Key_Return);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Caja(0)->text(), QStringLiteral("Nuevo"));

  Caja(1)->setFocus();
  const auto elegir = consultas::Elegir("CODIGO", c::CajaChica);
  Lib_FrmCons3::SetPresentador([&](Lib_FrmCons3& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    elegir(d);
    d.hide();
  });
  QTest::keyClick(Caja(1), Qt::Key_F3);
  EXPECT_EQ(Caja(1)->text(), c::CajaChica);
  EXPECT_EQ(frm_->focusWidget(), Caja(2));
}

TEST_F(RangosDatosAdic, GrabacionTodoONada) {
  Rango("Activo", c::CajaCentral, c::Deudores, "Clientes", true);
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Ejecutar("UPDATE TA_RANGOS_DATOS_ADIC SET [CUENTA-HASTA] = ?, Vista = 'Clientes', PideVencimiento = 1",
             {Variant(c::Deudores)});
    Ejecutar("UPDATE MA_CUENTAS SET TipoVista = NULL, PideVencimiento = 0");
    Marcar(c::CajaCentral, c::Deudores, "CL", 1);
    Abrir();
    Escribir(0, "Activo");
    Escribir(2, c::CajaChica);
    frm_->CmbVistas->setCurrentIndex(frm_->CmbVistas->findText("Proveedores"));
  };
  g.grabar = [&] {
    Barra("GRABAR");
    if (Rangos().first().contains("Proveedores")) return;
    // Nothing saved: the screen keeps the edit state and what was typed.
    EXPECT_TRUE(Editando());
    EXPECT_TRUE(frm_->EsModificacion());
    EXPECT_EQ(Mostrado(), (QStringList{"Activo", c::CajaCentral, c::CajaChica, "Proveedores", "1"}));
  };
  g.filas = [&] { return Rangos() + Marcas(); };
  g.anteriores = QStringList{QString("Activo|%1|%2|Clientes|1").arg(c::CajaCentral, c::Deudores)} +
                 Marcadas(c::CajaCentral, c::Deudores, "CL", 1);
  g.completas = QStringList{QString("Activo|%1|%2|Proveedores|1").arg(c::CajaCentral, c::CajaChica)} +
                Marcadas(c::CajaCentral, c::CajaChica, "PR", 1);
  // The old range's nine accounts lose both marks (18 rows); the new range's second
  // account is refused its view.
  TodoONada::Comprobar(gDB().gCnn, "MA_CUENTAS", 20, g, mensajes_, "UPDATE");
}

TEST_F(RangosDatosAdic, AgregadoTodoONada) {
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Ejecutar("DELETE FROM TA_RANGOS_DATOS_ADIC");
    Ejecutar("UPDATE MA_CUENTAS SET TipoVista = NULL, PideVencimiento = 0");
    Abrir();
    Llenar("Caja", c::CajaCentral, c::CajaChica, "Clientes", true);
  };
  g.grabar = [&] {
    Barra("GRABAR");
    if (!Rangos().isEmpty()) return;
    EXPECT_TRUE(Editando());
    EXPECT_TRUE(frm_->EsAlta());
  };
  g.filas = [&] { return Rangos() + Marcas(); };
  g.anteriores = {};
  g.completas = QStringList{QString("Caja|%1|%2|Clientes|1").arg(c::CajaCentral, c::CajaChica)} +
                Marcadas(c::CajaCentral, c::CajaChica, "CL", 1);
  // The accounts are marked before the row is written: the row's refusal undoes them.
  TodoONada::Comprobar(gDB().gCnn, "TA_RANGOS_DATOS_ADIC", 1, g, mensajes_);
}

}  // namespace
