// Test kind: screen
// Placing one account into a definition through the accounting services' launcher.
#include "accounting/KTDLL.h"
#include "support/AppFixture.h"
#include "support/UsuarioSinDerechos.h"
#include "velmar/definition/FrmPdcVelmar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString kGrupo1 = QStringLiteral("01 - Ingresos (+)");
const QString kGrupo2 = QStringLiteral("02 - Egresos Operativos (-)");
const QString kFaltan = QStringLiteral("Faltan completar datos!!!");
const QString kAvisoFaltan = QStringLiteral("Aviso al operador!!!");
// An account of the chart that the demo definition does not hold.
const QString kRodados = QStringLiteral("12010101001");
const QString kVentas = QStringLiteral("41010101001");  // 01 - Ingresos / 01 - Ventas al Contado

// The tests drive the dialog from outside: a launcher call opens it, picks and clicks work it, and
// the result is read back from the message service and from the rows of the database file, so each
// outcome is checked at both ends.
class UbicarCuentaTest : public AppFixture {
 protected:
  // Instalar comes before a test's first Abrir, which gets its dialog through the accounting
  // service and not by building one.
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    archivo = carpeta_ + "VELMAR.db";
    FrmPdcVelmar::Instalar();
  }
  // A deleteLater waits for the event loop, which no test runs to its end; the pending deletions
  // are delivered here so that a dialog closed by one test is not still waiting when the next
  // begins.
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The launcher's own result is not used: the dialog is taken from Actual, and is null if none
  // opened. A second call refreshes the pointer, which is how a test can tell a reused dialog from
  // a new one.
  FrmPdcVelmar* Abrir(const QString& cuenta) {
    gContable().VelmarCta(cuenta);
    dialogo = FrmPdcVelmar::Actual();
    return dialogo;
  }
  // What a pick in the box's list does.
  static void Elegir(QComboBox* caja, const QString& texto) {
    // MatchFixedString compares the whole text without regard to case. A text not found ends this
    // helper but not the test that called it.
    const int i = caja->findText(texto, Qt::MatchFixedString);
    ASSERT_GE(i, 0) << texto.toStdString();
    caja->setCurrentIndex(i);
    // Qt emits activated for a user's pick, not for setCurrentIndex, so the signal is sent by hand
    // to run what the dialog does on a pick.
    emit caja->activated(i);
  }
  QList<QStringList> Filas(const QString& sql) { return AppFixture::Filas(archivo, sql); }
  // Ordered by ID so that two readings can be compared whole: an added, removed or moved row, or a
  // changed first balance, makes them differ. FilaDe reads the same columns, so in both 0 is the
  // ID, 2 the group, 3 the subgroup and 5 the balance.
  QList<QStringList> Detalle() {
    return Filas("SELECT ID, CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, SALDOPERIODO1 "
                 "FROM [MA_VELM-DETALLE] ORDER BY ID");
  }
  // The account goes into the SQL text as it is, so one holding a quote needs its own query, as
  // the O'Brien test has. An account with no row gives an empty list, and one with several gives
  // the first.
  QStringList FilaDe(const QString& cuenta) {
    return Filas(QStringLiteral("SELECT ID, CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, SALDOPERIODO1 "
                                "FROM [MA_VELM-DETALLE] WHERE CUENTA = '%1'").arg(cuenta))
        .value(0);
  }
  // The pending deletions are delivered first, so a dialog that closed with deleteLater is gone
  // before it is looked for. Closed means that Actual knows of none and that the one the test held
  // is destroyed or hidden.
  bool Cerrado() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return FrmPdcVelmar::Actual() == nullptr && (!dialogo || !dialogo->isVisible());
  }

  QString archivo;
  // Turns null by itself when the dialog is destroyed, so Cerrado can ask it after the deletion
  // without touching freed memory.
  QPointer<FrmPdcVelmar> dialogo;
};

TEST_F(UbicarCuentaTest, AlAbrirMuestraLaPrimeraDefinicionYGrupoSinSubgrupo) {
  ASSERT_NE(Abrir(kRodados), nullptr);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_FALSE(dialogo->isModal());
  EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Actualización de Cuentas de Velmar"));
  EXPECT_EQ(dialogo->CmbVelm->currentText(), "FF2025");
  EXPECT_EQ(dialogo->CmbGrupo->count(), 3);
  EXPECT_EQ(dialogo->CmbGrupo->currentText(), kGrupo1);
  EXPECT_EQ(dialogo->CmbSubgrupo->count(), 3);
  EXPECT_TRUE(dialogo->CmbSubgrupo->currentText().isEmpty());

  const auto antes = Detalle();
  // Definition and group are filled from the start and the subgroup is blank though its list holds
  // three, so accepting at once must be refused for the subgroup.
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, kFaltan);
  EXPECT_EQ(mensajes_.shown[0].title, kAvisoFaltan);
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
  EXPECT_EQ(mensajes_.shown[0].campo, QStringLiteral("Sub-Grupo"));  // the empty box, named and focused
  EXPECT_EQ(dialogo->focusWidget(), dialogo->CmbSubgrupo);
  EXPECT_FALSE(Cerrado());
  EXPECT_EQ(Detalle(), antes);

  // Picking a group shows its first subgroup.
  Elegir(dialogo->CmbGrupo, kGrupo2);
  EXPECT_EQ(dialogo->CmbSubgrupo->currentText(), QStringLiteral("01 - Proveedores"));
  EXPECT_EQ(dialogo->CmbSubgrupo->count(), 3);
}

TEST_F(UbicarCuentaTest, CuentaNuevaAgregaUnaFilaYCierra) {
  // The blanks around the account are deliberate: the row is looked up and compared below without
  // them, so they must be trimmed before it is stored.
  Abrir("  " + kRodados + " ");
  Elegir(dialogo->CmbGrupo, kGrupo2);
  Elegir(dialogo->CmbSubgrupo, QStringLiteral("03 - Gastos Generales"));
  const int antes = Detalle().size();

  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);

  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Detalle().size(), antes + 1);
  const QStringList fila = FilaDe(kRodados);
  ASSERT_FALSE(fila.isEmpty());
  EXPECT_EQ(fila.mid(1, 4), (QStringList{"FF2025", kGrupo2, "03 - Gastos Generales", kRodados}));
  // A text that is no number also converts to 0, so this holds for a balance left empty as well as
  // for a stored zero.
  EXPECT_EQ(fila[5].toDouble(), 0.0);
  EXPECT_TRUE(Cerrado());
  // The header's modified mark is not touched.
  EXPECT_EQ(Filas("SELECT MODIFICADO FROM [MA_VELMAR]")[0][0], "0");
}

TEST_F(UbicarCuentaTest, CuentaPrincipalSeRechazaYCierraSinEscribir) {
  // The principal account is also given a detail row in another group. Without the refusal this
  // would be a move and bring the question about changing group; the single message expected below
  // shows that the principal accounts are checked first.
  Filas("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) "
        "VALUES ('FF2025', '01 - Ingresos (+)', '02 - Cobranzas', '11010201001')");
  Abrir("11010201001");
  Elegir(dialogo->CmbGrupo, kGrupo2);
  const auto antes = Detalle();
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text,
            QStringLiteral("La cuenta que desea actualizar ya esta informada como parte de las cuentas principales "
                           "del flujo de fondos!!!!"));
  EXPECT_EQ(mensajes_.shown[0].title, kAvisoFaltan);
  EXPECT_EQ(mensajes_.shown[0].style, vb::Critical);
  EXPECT_EQ(Detalle(), antes);
  // This refusal closes the dialog, unlike missing data or an account that is too long, which
  // leave it open.
  EXPECT_TRUE(Cerrado());
}

// One move of the sales account: the group and subgroup it is sent to, the question that must
// appear and the answer given to it.
struct Movida {
  const char* caso;
  const char* grupo;
  const char* subgrupo;
  const char* pregunta;
  int respuesta;
};

class MoverCuentaTest : public UbicarCuentaTest, public ::testing::WithParamInterface<Movida> {};

TEST_P(MoverCuentaTest, PreguntaYSoloConSiMueveLaFilaConSuIdYSaldos) {
  const Movida m = GetParam();
  // A balance that is not zero tells a moved row from one deleted and inserted again: after a Yes
  // the same ID must still carry 321.5.
  Filas("UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 321.5 WHERE CUENTA = '41010101001'");
  const QStringList antes = FilaDe(kVentas);
  const int filas = Detalle().size();
  Abrir(kVentas);
  Elegir(dialogo->CmbGrupo, QString::fromUtf8(m.grupo));
  Elegir(dialogo->CmbSubgrupo, QString::fromUtf8(m.subgrupo));
  // Queued before the click, because the question is asked and answered while the click is being
  // handled.
  mensajes_.answers.enqueue(m.respuesta);

  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);

  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QString::fromUtf8(m.pregunta));
  EXPECT_EQ(mensajes_.shown[0].title, QStringLiteral("Aviso al operador"));
  EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo + vb::Exclamation);
  EXPECT_EQ(Detalle().size(), filas);
  const QStringList despues = FilaDe(kVentas);
  if (m.respuesta == vb::Yes) {
    EXPECT_EQ(despues[0], antes[0]);
    EXPECT_EQ(despues[2], QString::fromUtf8(m.grupo));
    EXPECT_EQ(despues[3], QString::fromUtf8(m.subgrupo));
    EXPECT_EQ(despues[5].toDouble(), 321.5);
    EXPECT_TRUE(Cerrado());
  } else {
    EXPECT_EQ(despues, antes);
    // A No leaves the dialog open, so the user can pick another place for the account.
    EXPECT_FALSE(Cerrado());
  }
}

// Expected when the target group differs from the current one, which the text names. The carriage
// return after the first sentence is part of the message and is compared too.
const char kPreguntaGrupo[] =
    "¡Atencion!: La cuenta seleccionada se encuentra asociada al grupo 01 - Ingresos (+).\r Una cuenta no puede "
    "estar asociada a más de un grupo o subgrupo ¿Desea Usted eliminarla del Grupo Actual y cambiarla al nuevo grupo?";
// Expected when the group stays the same and the subgroup changes, as from 01 - Ventas al Contado
// to 02 - Cobranzas within 01 - Ingresos (+).
const char kPreguntaSubgrupo[] =
    "¡Atencion!: La cuenta seleccionada se encuentra asociada a más de un Sub-Grupo.\r Una cuenta no puede estar "
    "asociada a más de un grupo o subgrupo ¿Desea Usted eliminarla del Sub-Grupo actual y cambiarla al nuevo "
    "Sub-Grupo?";

INSTANTIATE_TEST_SUITE_P(
    Casos, MoverCuentaTest,
    ::testing::Values(Movida{"OtroGrupoSi", "02 - Egresos Operativos (-)", "02 - Sueldos", kPreguntaGrupo, vb::Yes},
                      Movida{"OtroGrupoNo", "02 - Egresos Operativos (-)", "02 - Sueldos", kPreguntaGrupo, vb::No},
                      Movida{"OtroSubgrupoSi", "01 - Ingresos (+)", "02 - Cobranzas", kPreguntaSubgrupo, vb::Yes},
                      Movida{"OtroSubgrupoNo", "01 - Ingresos (+)", "02 - Cobranzas", kPreguntaSubgrupo, vb::No}),
    [](const auto& info) { return std::string(info.param.caso); });

// An account the user's chart hides, whether the definition holds it already or not,
// is refused to him before anything is asked, naming none of its groups and writing
// nothing; an administrator on the same file places it.
struct Oculta {
  const char* caso;
  const char* cuenta;
  bool administrador;
};

class UbicarCuentaOcultaTest : public UbicarCuentaTest, public ::testing::WithParamInterface<Oculta> {
 protected:
  // Replaces the parent's SetUp instead of extending it: the demo copy gets its user and hidden
  // accounts before the session opens on it. The session names the same user in every case; what
  // varies is the administrator flag.
  void SetUp() override {
    AppFixture::SetUp();
    archivo = CopiarDemo();
    prueba::UsuarioSinDerechos(archivo, {kVentas, kRodados}, GetParam().administrador);
    ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
    mensajes_.shown.clear();
    FrmPdcVelmar::Instalar();
  }
};

TEST_P(UbicarCuentaOcultaTest, SinDerechosSeRechazaSinNombrarSuGrupoNiEscribir) {
  const Oculta c = GetParam();
  const QString cuenta = QString::fromLatin1(c.cuenta);
  // Read before the dialog acts, since placing a new account would make this true and change what
  // is expected below.
  const bool ubicada = !FilaDe(cuenta).isEmpty();
  const auto antes = Detalle();
  ASSERT_NE(Abrir(cuenta), nullptr);
  Elegir(dialogo->CmbGrupo, kGrupo2);
  Elegir(dialogo->CmbSubgrupo, QStringLiteral("02 - Sueldos"));
  // A Yes is waiting even where no question is expected: if the user without rights were asked,
  // the move would go ahead and the comparison of the rows would show it.
  mensajes_.answers.enqueue(vb::Yes);
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);

  for (const auto& m : mensajes_.shown)
    EXPECT_EQ(m.text.contains(kGrupo1), c.administrador && ubicada) << m.text.toStdString();
  if (!c.administrador) {
    ASSERT_EQ(Textos(), QStringList{QStringLiteral("La cuenta informada no está en el plan de cuentas de su usuario.")});
    EXPECT_EQ(mensajes_.shown[0].title, kAvisoFaltan);
    EXPECT_EQ(Detalle(), antes);
  } else {
    // For the administrator 41010101001 already has a row, so one question is asked; 12010101001
    // has none and goes in without a message.
    EXPECT_EQ(mensajes_.shown.size(), ubicada ? 1 : 0);
    EXPECT_EQ(FilaDe(cuenta).mid(2, 2), (QStringList{kGrupo2, QStringLiteral("02 - Sueldos")}));
  }
  EXPECT_TRUE(Cerrado());
}

INSTANTIATE_TEST_SUITE_P(Casos, UbicarCuentaOcultaTest,
                         ::testing::Values(Oculta{"UbicadaSinDerechos", "41010101001", false},
                                           Oculta{"NuevaSinDerechos", "12010101001", false},
                                           Oculta{"UbicadaAdministrador", "41010101001", true},
                                           Oculta{"NuevaAdministrador", "12010101001", true}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(UbicarCuentaTest, YaUbicadaConOtraCajaNoHaceNada) {
  // The stored names differ from the listed ones in case and outer blanks alone. They must count
  // as the same place: no question, no rewrite of the row to the listed spelling, and the dialog
  // stays open.
  Filas("UPDATE [MA_VELM-DETALLE] SET NOMBRE_GRUPO = '  01 - INGRESOS (+) ', NOMBRE_SUBGRUPO = '01 - ventas al contado  ' "
        "WHERE CUENTA = '41010101001'");
  const auto antes = Detalle();
  Abrir(kVentas);
  Elegir(dialogo->CmbSubgrupo, QStringLiteral("01 - Ventas al Contado"));
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Detalle(), antes);
  EXPECT_FALSE(Cerrado());
}

TEST_F(UbicarCuentaTest, CuentaEnBlancoNuncaReescribeUnaFilaDeSubgrupo) {
  Abrir("   ");
  // Picking the group also fills the subgroup, so the blank account is the one thing missing when
  // the dialog refuses.
  Elegir(dialogo->CmbGrupo, kGrupo2);
  const auto antes = Detalle();
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, kFaltan);
  EXPECT_EQ(Detalle(), antes);
}

TEST_F(UbicarCuentaTest, CancelarCierraSinEscribir) {
  Abrir(kRodados);
  Elegir(dialogo->CmbGrupo, kGrupo2);
  const auto antes = Detalle();
  QTest::mouseClick(dialogo->CmdCancelar, Qt::LeftButton);
  EXPECT_TRUE(Cerrado());
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  EXPECT_EQ(Detalle(), antes);
}

TEST_F(UbicarCuentaTest, UnaSegundaLlamadaTraeElMismoDialogoConLaUltimaCuenta) {
  Abrir(kVentas);
  Elegir(dialogo->CmbGrupo, kGrupo2);
  FrmPdcVelmar* primero = dialogo;
  // The second account is new to the definition and holds a quote, so it tests both the reuse of
  // the dialog and the writing of such a text to the database.
  Abrir("O'Brien");
  EXPECT_EQ(dialogo.data(), primero);
  EXPECT_EQ(dialogo->CmbGrupo->currentText(), kGrupo2);  // lists not reloaded
  EXPECT_EQ(dialogo->pCuenta, "O'Brien");
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  // The subgroup is the first of the group picked before the second call, kept along with it. The
  // quote is doubled here because the query is literal SQL.
  EXPECT_EQ(Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO FROM [MA_VELM-DETALLE] WHERE CUENTA = 'O''Brien'").value(0),
            (QStringList{kGrupo2, "01 - Proveedores"}));
  // The earlier account stays where it was.
  EXPECT_EQ(FilaDe(kVentas).value(2), kGrupo1);
}

TEST_F(UbicarCuentaTest, LasCajasSoloAceptanEspaciosYSignos) {
  Abrir(kRodados);
  Elegir(dialogo->CmbGrupo, kGrupo2);
  QLineEdit* edicion = dialogo->CmbSubgrupo->lineEdit();
  edicion->setFocus();
  // Puts the cursor at the end with nothing selected; typing over a selection would replace it and
  // spoil the comparisons.
  edicion->end(false);
  // Letters, digits, Backspace and Delete must leave the text alone, while the blank and the
  // hyphen typed afterwards are added at its end.
  QTest::keyClicks(edicion, "a1Z");
  QTest::keyClick(edicion, Qt::Key_Backspace);
  QTest::keyClick(edicion, Qt::Key_Delete);
  EXPECT_EQ(dialogo->CmbSubgrupo->currentText(), QStringLiteral("01 - Proveedores"));
  QTest::keyClicks(edicion, " -");
  EXPECT_EQ(dialogo->CmbSubgrupo->currentText(), QStringLiteral("01 - Proveedores -"));
}

TEST_F(UbicarCuentaTest, UnaDefinicionSinGruposDejaLasCajasVacias) {
  // Inserted before the dialog opens, so that its list of definitions includes it.
  Filas("INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE) VALUES ('AAA', 'Vacia')");
  Abrir(kRodados);
  ASSERT_GE(dialogo->CmbVelm->findText("AAA"), 0);
  Elegir(dialogo->CmbVelm, "AAA");
  EXPECT_EQ(dialogo->CmbGrupo->count(), 0);
  EXPECT_TRUE(dialogo->CmbGrupo->currentText().isEmpty());
  EXPECT_EQ(dialogo->CmbSubgrupo->count(), 0);
  Elegir(dialogo->CmbVelm, "FF2025");
  EXPECT_EQ(dialogo->CmbGrupo->currentText(), kGrupo1);
  // Coming back to a definition selects its first group but no subgroup, the same state as on
  // opening; the first subgroup appears when a group is picked.
  EXPECT_TRUE(dialogo->CmbSubgrupo->currentText().isEmpty());
}

TEST_F(UbicarCuentaTest, SinDefinicionesTodoVacioYFaltanDatos) {
  Filas("DELETE FROM [MA_VELMAR]");
  Abrir(kRodados);
  EXPECT_EQ(dialogo->CmbVelm->count(), 0);
  EXPECT_EQ(dialogo->CmbGrupo->count(), 0);
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  EXPECT_EQ(mensajes_.LastText(), kFaltan);
}

}  // namespace

namespace {

// The account comes from another program: longer than its column, it is refused by
// name and nothing is written.
TEST_F(UbicarCuentaTest, UnaCuentaMasLargaQueSuColumnaSeRechazaNombrandola) {
  const auto antes = Detalle();
  // One character over the limit of 20, so the refusal is tested right at its edge.
  Abrir(QString(21, QLatin1Char('4')));
  Elegir(dialogo->CmbGrupo, kGrupo2);
  Elegir(dialogo->CmbSubgrupo, QStringLiteral("02 - Sueldos"));
  QTest::mouseClick(dialogo->CmdAceptar, Qt::LeftButton);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, QStringLiteral("La cuenta no puede tener más de 20 caracteres."));
  EXPECT_EQ(Detalle(), antes);
  EXPECT_FALSE(Cerrado());
}

}  // namespace
