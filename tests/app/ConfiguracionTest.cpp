// Test kind: database
// The configuration reader and load, the account-code levels, the account lookups
// and the server date, on the demo database.
#include "support/AppFixture.h"

#include "app/KTStuffContable.h"

using namespace KTStuffContable;

namespace {

// Each test starts with the connection already open, so it can call the readers directly without
// running the start-up; Ejecutar alters the rows through that same connection before they are
// read.
class ConfiguracionTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
  }
  void Ejecutar(const QString& sql) {
    gDB().gCnn.Execute(sql);
  }
};

TEST_F(ConfiguracionTest, ClavesEnCualquierCombinacionDeMayusculas) {
  Ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO) VALUES ('fechaoperhasta2', "
           "'30/06/2025', 'aux', 'G')");
  for (const char* clave : {"fechaoperhasta2", "FECHAOPERHASTA2", "FechaOperHasta2", "  fEcHaOpErHaStA2 "}) {
    // Starts as "x" in each round, so a reading that left the auxiliary value untouched would be
    // noticed.
    QString aux = "x";
    EXPECT_EQ(Cfg(clave, &aux), "30/06/2025") << clave;
    EXPECT_EQ(aux, "aux") << clave;
  }
  EXPECT_EQ(Cfg("periodo"), "2025");
  EXPECT_EQ(Cfg(" PERIODO "), "2025");
  EXPECT_EQ(gTablaConfiguracion, "TA_CONFIGURACION");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(ConfiguracionTest, ClaveFaltanteNulaYEntreCorchetes) {
  QString aux = "x";
  // A missing key gives one blank and clears the auxiliary value, while a key whose value is NULL
  // gives empty text, as checked below. Callers can tell the two apart.
  EXPECT_EQ(Cfg("NO_EXISTE", &aux), " ");
  EXPECT_EQ(aux, "");
  Ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO) VALUES ('NULA', NULL, NULL, 'G')");
  EXPECT_EQ(Cfg("NULA"), "");
  EXPECT_EQ(Cfg("[Fecha hasta]"), "31/12/2025");
  EXPECT_EQ(Cfg("[fecha desde]"), "01/01/2025");
  // A quote in a key is text, not SQL.
  EXPECT_EQ(Cfg("X' OR '1'='1"), " ");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(ConfiguracionTest, UnErrorDeLecturaVaAlDialogoConLaRutinaCfg) {
  // Cfg takes its table from this global, so a table that doesn't exist makes the read itself
  // fail.
  gTablaConfiguracion = "TABLA_QUE_NO_EXISTE";
  mensajes_.answers.enqueue(vb::Abort);  // the data layer's own error box
  mensajes_.answers.enqueue(vb::Abort);
  mensajes_.answers.enqueue(vb::Abort);
  const QString valor = Cfg("PERIODO");
  // Abandoned: empty text, never the one blank of a missing key.
  EXPECT_EQ(valor, "");
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  // More than one box may appear, the data layer's first, so only the last one is expected to name
  // Cfg.
  EXPECT_TRUE(mensajes_.shown.last().text.startsWith("Rutina: Cfg")) << mensajes_.shown.last().text.toStdString();
}

TEST_F(ConfiguracionTest, IniContableCargaLasBanderas) {
  Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'si' WHERE CLAVE = 'ESCRIBE_SOLO_MAYUSCULAS'");
  Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'Si' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'");
  Ejecutar("UPDATE TA_USUARIOS SET UNegocio = '7' WHERE NOMBRE = 'ADMIN'");
  // Set before IniContable, which looks up the business unit by this user.
  gUsuarioSesion = "ADMIN";
  IniContable();
  EXPECT_TRUE(gSoloMayusculas);
  EXPECT_TRUE(gConfidencialidad);
  EXPECT_EQ(gPeriodo, "2025");
  EXPECT_EQ(gUNegocio, "   7");

  Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'ESCRIBE_SOLO_MAYUSCULAS'");
  Ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'SS_CONFIDENCIALIDAD'");
  gUsuarioSesion = "NADIE";
  // The second load runs over flags left on by the first, so it shows that "NO" and a deleted key
  // both switch them off.
  IniContable();
  EXPECT_FALSE(gSoloMayusculas);
  EXPECT_FALSE(gConfidencialidad);
  EXPECT_EQ(gUNegocio, "   1");  // a user without a row gets the default unit

  // A user whose unit is empty gets the same default as a user without a row.
  Ejecutar("UPDATE TA_USUARIOS SET UNegocio = '' WHERE NOMBRE = 'ADMIN'");
  gUsuarioSesion = "ADMIN";
  IniContable();
  EXPECT_EQ(gUNegocio, "   1");
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(ConfiguracionTest, DigitosYLongitudesDeLosNiveles) {
  // The digits are read before the lengths, since each length is the running sum of the digits up
  // to its level.
  LeeDigitosNiveles();
  LeeLongitudesNiveles();
  EXPECT_EQ(gDigitosCapitulo, 1);
  EXPECT_EQ(gDigitosSubCuenta, 3);
  EXPECT_EQ(gDigitosTotal, 11);
  EXPECT_EQ(gLongitudRubro, 4);
  EXPECT_EQ(gLongitudTotal, 11);

  // The last two values are not clean numbers: "3A" counts as 3 and "X" as 0.
  const struct {
    const char* clave;
    const char* valor;
  } valores[] = {{"DIGITOS_CAPITULO", "1"}, {"DIGITOS_SUBCAPITULO", "1"}, {"DIGITOS_RUBRO", "2"},
                 {"DIGITOS_SUBRUBRO", "2"}, {"DIGITOS_CUENTA", "3A"},     {"DIGITOS_SUBCUENTA", "X"}};
  for (const auto& v : valores)
    Ejecutar(QString("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '%2'").arg(v.valor, v.clave));
  LeeDigitosNiveles();
  LeeLongitudesNiveles();
  EXPECT_EQ(gDigitosCuenta, 3);
  EXPECT_EQ(gDigitosSubCuenta, 0);
  EXPECT_EQ(gDigitosTotal, 9);
  const std::int16_t longitudes[] = {gLongitudCapitulo, gLongitudSubCapitulo, gLongitudRubro,
                                     gLongitudSubRubro, gLongitudCuenta,      gLongitudSubCuenta};
  // The sums of 1, 1, 2, 2, 3 and 0 digits. A level of zero digits adds nothing, so the subaccount
  // ends where the account does, at 9.
  const std::int16_t esperadas[] = {1, 2, 4, 6, 9, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(longitudes[i], esperadas[i]) << i;
  EXPECT_EQ(gLongitudTotal, 9);
}

TEST_F(ConfiguracionTest, ConsultarCuentasPideLasCuentasSegunLasBanderas) {
  QStringList condiciones;
  // Stands in for the lookup window: it keeps each condition asked for and picks an account only
  // the first time. From then on it returns empty text, as when nothing is chosen.
  SetBuscadorConsultas([&](const QString& sql, const QString& where, const QString& campo) {
    EXPECT_EQ(sql, "MA_CUENTAS");
    EXPECT_EQ(campo, "CODIGO");
    condiciones << where;
    return condiciones.size() == 1 ? QString("11010101001") : QString();
  });
  ConsultarCuentas(gCuentaConsultada, false, false);
  EXPECT_EQ(gCuentaConsultada, "11010101001");
  ConsultarCuentas(gCuentaConsultada, false, true);
  // An empty answer overwrites the account chosen before; the old code is not kept.
  EXPECT_EQ(gCuentaConsultada, "");
  ConsultarCuentas(gCuentaConsultada, true, true);
  // The texts are compared whole, blanks included. The second flag alone asks for titles, but with
  // the first one also set the condition goes back to TITULO = 0 and leaves out the CL and PR
  // views.
  EXPECT_EQ(condiciones,
            QStringList({"(TITULO = 0 and bloqueo = 0) ", "(TITULO = 1 and bloqueo = 0 ) ",
                         "(TITULO = 0 and bloqueo = 0 and (TipoVista<>'CL' and TipoVista<>'PR')) "}));
}

TEST_F(ConfiguracionTest, FechaServidorASegundosEnteros) {
  // Two seconds of slack, because the server date drops its fraction and could otherwise fall just
  // before the moment noted here.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
  const QDateTime f = FechaServidor();
  ASSERT_TRUE(f.isValid());
  EXPECT_EQ(f.time().msec(), 0);
  EXPECT_GE(f, antes.addSecs(-86400));  // the engine's clock may be UTC
  EXPECT_LE(f, QDateTime::currentDateTime().addSecs(86400));
}

}  // namespace
