// Test kind: database
// Posting a calculation: what is stored, column by column; the refusals of the
// posting sequence; a database that refuses a statement half way or is held by
// another connection; the faults the posting mends.
#include "assets/ContabilizacionPlanilla.h"

#include "AsientosFixture.h"
#include "data/BaseOcupada.h"
#include "data/DB_Dll.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/AdoPaths.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ui/Progreso.h"
#include "schema/EsquemaEmbebido.h"
#include "support/DialectoGrabado.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <optional>

namespace {

using vb::Abort;
using vb::Ignore;
using vb::Retry;

class ContabilizacionTest : public AsientosFixture {
 protected:
  void SetUp() override {
    AsientosFixture::SetUp();
    // Before the posting: control id 6 and entry 14 of December are taken.
    Ejecutar("INSERT INTO CONTROL_MV_CALCULO (ID, PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA) "
             "VALUES (6, '2024', 12, 1, '1.5.01')");
    fixtures::AgregarAsiento(Cn(), QDate(2025, 12, 1), {{"1.1.01", Currency::FromInt(5), 'D'}, {"2.1.01", Currency::FromInt(5), 'H'}},
                             {.numero = 14});
    cajas = {"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
    pantalla.LeerCajas = [this] { return cajas; };
    pantalla.PonerNumero = [this](const QString& n) { cajas.NUMERO = n; };
  }

  QStringList Lineas() {
    return Filas("SELECT [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], ROUND(IMPORTE, 2), ROUND(CABIMPORTE, 2), "
                 "NUMERO FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 14 ORDER BY [NUMERO ASIENTO], SECUENCIA");
  }
  QStringList Controles() {
    return Filas("SELECT ID, \"NUMERO ASIENTO\", CUENTA, PERIODO, MES_OPERATIVO, RESPONSABLE, ANULADO * 1 FROM "
                 "CONTROL_MV_CALCULO WHERE ID > 6 ORDER BY ID, \"NUMERO ASIENTO\"");
  }
  QStringList Calculos() {
    return Filas("SELECT CODIGO, ID, PERIODO, ROUND(CA_VC, 2), IDCONTROL FROM MV_CALCULO_BIENES ORDER BY CODIGO, PERIODO");
  }
  // Everything a posting writes.
  QStringList Estado() { return Lineas() + Controles() + Calculos() + QStringList{Contador()}; }

  bool Grabar() { return ContabilizacionPlanilla::Grabar(ruta, pantalla, *asiento, grabando, hayError); }
  // A sheet file refused before anything is posted, both when posted directly and
  // through the screen's GRABAR (after its consent): one message giving the reason,
  // and the books as they were. `ademas` checks what a case adds to that message.
  void RechazadoSinAsientos(const char* motivo, const std::function<void()>& ademas = {}) {
    const QStringList antes = Estado();
    for (const bool porPantalla : {false, true}) {
      mensajes.shown.clear();
      if (porPantalla) {
        pantalla.CantidadPlanillas = 1;
        mensajes.answers.enqueue(vb::OK);
        EXPECT_FALSE(Grabar());
        ASSERT_EQ(mensajes.shown.size(), 2);  // the consent, then the refusal
      } else {
        EXPECT_FALSE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento, 1));
        ASSERT_EQ(mensajes.shown.size(), 1);
      }
      if (ademas) ademas();
      EXPECT_TRUE(mensajes.LastText().contains(QString::fromUtf8(motivo))) << mensajes.LastText().toStdString();
      EXPECT_TRUE(mensajes.LastText().contains("No se realizó ningún asiento"));
      EXPECT_EQ(Estado(), antes);
    }
  }
  bool Genera() { return ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento); }
  // One asset posted with RECHAZA in place, its error box answered each way: Retry
  // (the refusal lifted) posts it all, Abort and Ignore leave the books and the
  // screen's number as they were. `ademas` checks the boxes the user saw.
  void CadaRespuesta(const std::function<void(int respuesta, const Respuesta& r)>& ademas) {
    for (const int respuesta : {Abort, Ignore, Retry}) {
      SCOPED_TRACE(respuesta);
      Escribir(UnBien());
      const QStringList antes = Estado();
      Respuesta r;
      const bool ok = Respondiendo(respuesta, r, [&] { return Genera(); });
      if (respuesta == Retry) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(Lineas().size(), 6);
        EXPECT_EQ(Controles().size(), 3);
        EXPECT_EQ(Contador(), "103");
        EXPECT_EQ(cajas.NUMERO, "00000103");
      } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(cajas.NUMERO, "00000100");
      }
      ademas(respuesta, r);
    }
  }

  QStringList Textos() const {
    QStringList t;
    for (const auto& s : mensajes.shown) t << s.title + QStringLiteral(": ") + s.text;
    return t;
  }

  CajasAsiento cajas;
  PantallaGrabar pantalla;
  bool grabando = false;
  bool hayError = false;
};

TEST_F(ContabilizacionTest, UnBienContabilizaSusTresAsientosConFilasDeControlYNumerosDeComprobante) {
  for (const QChar separador : {QLatin1Char('.'), QLatin1Char(',')}) {
    SCOPED_TRACE(QString(separador).toStdString());
    vbrt::SetRegionalSeparators(separador, separador == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
    std::vector<Renglon> filas = UnBien();
    for (Renglon& r : filas)
      for (QString* t : {&r.costo, &r.coef, &r.caVc, &r.depEjercicio, &r.depAjustada, &r.depAcumulada, &r.difDepAjustada})
        t->replace(QLatin1Char('.'), separador);
    Escribir(filas);
    QStringList lineas;
    ContabilizacionPlanilla::SetObservadorAvance([&](const QString& l, const QString&) { lineas << l; });
    mensajes.shown.clear();
    mensajes.answers.enqueue(vb::OK);
    ASSERT_TRUE(Grabar()) << Textos().join('\n').toStdString();
    ContabilizacionPlanilla::SetObservadorAvance(nullptr);
    EXPECT_TRUE(grabando);
    EXPECT_FALSE(hayError);

    EXPECT_EQ(Lineas(), (QStringList{"15|1|1.5.01|D|200|200|00000100", "15|2|4.9.01|H|200|200|00000100",
                                     "16|1|4.9.01|D|40|40|00000101", "16|2|1.5.99|H|40|40|00000101",
                                     "17|1|5.2.01|D|240|240|00000102", "17|2|1.5.99|H|240|240|00000102"}));
    EXPECT_EQ(lineas.first(), "Generando Asiento12-00000015");
    EXPECT_EQ(lineas.size(), 6);
    EXPECT_EQ(Controles(), (QStringList{"7|15|1.5.01|2025|12|ANA|0", "7|16|1.5.01|2025|12|ANA|0",
                                        "7|17|1.5.01|2025|12|ANA|0"}));
    EXPECT_EQ(Calculos(), (QStringList{"10|0|2024|1000|3", "10|0|2025|1200|7"}));
    EXPECT_EQ(Contador(), "103");
    EXPECT_EQ(cajas.NUMERO, "00000103");
    // The columns each kind writes, as the journal reads them.
    EXPECT_EQ(Filas("SELECT [NUMERO ASIENTO], FechaSubdiario IS NULL, YEAR(FECHA), MONTH(FECHA), DAY(FECHA), "
                    "MES_OPERATIVO, PERIODO, TC, SUCURSAL, LETRA, TIPO_REG, MONEDA, UNEGOCIO, DETALLE FROM MV_ASIENTOS "
                    "WHERE [NUMERO ASIENTO] > 14 AND SECUENCIA = 1 ORDER BY 1"),
              (QStringList{"15|0|2025|12|31|12|2025|AS|0001|A|    |   1|   1|Ajuste de Valuación - Ejercicio Contable N° 2025",
                           "16|1|2025|12|31|12|2025|AS|0001|A|    |   1|   1|Ajuste de Valuación - Ejercicio Contable N° 2025",
                           "17|0|2025|12|31|12|2025|AS|0001|A|    |   1|   1|Cálculo de Depreciaciones Ejercicio Contable Nº 2025"}));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM CONTROL_MV_CALCULO WHERE ID = 7 AND FECHA IS NOT NULL AND YEAR(FECHA) > 2000"),
              QStringList{"3"});
    // The next case starts from the same database.
    Ejecutar("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 14");
    Ejecutar("DELETE FROM CONTROL_MV_CALCULO WHERE ID > 6");
    Ejecutar("DELETE FROM MV_CALCULO_BIENES");
    Ejecutar("UPDATE TA_COMPROBANTES SET A_ULTIMO_NRO = 99");
    cajas.NUMERO = "00000100";
  }
}

TEST_F(ContabilizacionTest, DosGruposDeCuentasContinuanLosNumerosYLosIdsDeControl) {
  std::vector<Renglon> filas = UnBien("1", "10", "1.5.01");
  for (const Renglon& r : UnBien("2", "11", "1.5.02")) filas.push_back(r);
  Escribir(filas);
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Controles(), (QStringList{"7|15|1.5.01|2025|12|ANA|0", "7|16|1.5.01|2025|12|ANA|0", "7|17|1.5.01|2025|12|ANA|0",
                                      "8|18|1.5.02|2025|12|ANA|0", "8|19|1.5.02|2025|12|ANA|0", "8|20|1.5.02|2025|12|ANA|0"}));
  EXPECT_EQ(Calculos(), (QStringList{"10|0|2024|1000|3", "10|0|2025|1200|7", "11|0|2024|1000|3", "11|0|2025|1200|8"}));
  EXPECT_EQ(Lineas().last(), "20|2|1.5.99|H|240|240|00000105");
  EXPECT_EQ(cajas.NUMERO, "00000106");
}

TEST_F(ContabilizacionTest, LaSecuenciaRechazaConSusMensajesYNoContabilizaNada) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    QList<int> respuestas;
    QString titulo, texto;
  };
  const Caso casos[] = {
      {"previous year open", [this] { Ejecutar("UPDATE MV_EJERCICIOS SET CERRADO = 0"); }, {},
       "Aviso al Operador!!!", "Debe Realizar el Cierre del Ejercicio Anterior"},
      {"cancel", [] {}, {vb::Cancel}, "Aviso al operador!!!",
       "Este Proceso realizará los asientos correspondientes"},
      {"nothing left",
       [this] {
         std::vector<Renglon> f = UnBien();
         f[1].grabado = "-1";
         Escribir(f);
       },
       {vb::OK}, "Atencion!!!", "El proceso de Calculo correspondiente al ejercicio ya fue realizado"},
      {"R.E.I. missing", [this] { cajas.CuentaREI = "  "; }, {vb::OK}, "Atencion!!!",
       "Debe Informar la Cuenta R.E.I."},
      {"a box refused", [this] { pantalla.ValidarCampos = [] { return false; }; }, {}, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(UnBien());
    pantalla.ValidarCampos = nullptr;
    cajas.CuentaREI = "4.9.01";
    c.preparar();
    const QStringList antes = Estado();
    mensajes.shown.clear();
    for (int r : c.respuestas) mensajes.answers.enqueue(r);
    EXPECT_FALSE(Grabar());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(cajas.NUMERO, "00000100");
    if (!c.texto.isEmpty()) {
      ASSERT_FALSE(mensajes.shown.isEmpty());
      EXPECT_EQ(mensajes.shown.last().title, c.titulo);
      EXPECT_EQ(mensajes.shown.last().text, c.texto);
    }
    Ejecutar("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2024");
  }
}


TEST_F(ContabilizacionTest, UnaLineaDelDiarioRechazadaDeshaceTodaLaContabilizacionSeaCualSeaLaRespuesta) {
  Rechazar("CREATE TRIGGER RECHAZA BEFORE INSERT ON MV_ASIENTOS WHEN NEW.[NUMERO ASIENTO] = 16 AND "
           "NEW.SECUENCIA = 2 BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END");
  CadaRespuesta([&](int respuesta, const Respuesta& r) {
    if (respuesta == Retry) return;
    ASSERT_GE(r.shown.size(), 2);
    EXPECT_EQ(r.shown[0].style & 7, vb::AbortRetryIgnore);
    EXPECT_EQ(r.shown[1].title, "Aviso al Operador!");
    EXPECT_TRUE(r.shown[1].text.contains("linea rechazada")) << r.shown[1].text.toStdString();
    EXPECT_TRUE(r.shown[1].text.contains("No se realizó ningún asiento")) << r.shown[1].text.toStdString();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM AUX_ERR WHERE SQL LIKE '%MV_ASIENTOS%'").value(0),
              respuesta == Abort ? "1" : "2");
  });
}

// The second stored row of the sheet refused after the first went in: Abort and
// Ignore leave the books as they were; Retry, the refusal lifted, goes on from the
// refused row and stores each row once.
TEST_F(ContabilizacionTest, UnaFilaDeLaPlanillaRechazadaAMitadDelLoteSeReintentaSinRepetirla) {
  Rechazar("CREATE TRIGGER RECHAZA BEFORE INSERT ON MV_CALCULO_BIENES WHEN NEW.PERIODO = 2025 "
           "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
  CadaRespuesta([&](int respuesta, const Respuesta& r) {
    ASSERT_FALSE(r.shown.isEmpty());
    EXPECT_EQ(r.shown[0].style & 7, vb::AbortRetryIgnore);
    if (respuesta == Retry) {
      EXPECT_EQ(Calculos(), (QStringList{"10|0|2024|1000|3", "10|0|2025|1200|7"}));
      return;
    }
    ASSERT_GE(r.shown.size(), 2);
    EXPECT_TRUE(r.shown[1].text.contains("fila rechazada")) << r.shown[1].text.toStdString();
    EXPECT_TRUE(r.shown[1].text.contains("No se realizó ningún asiento")) << r.shown[1].text.toStdString();
  });
}

TEST_F(ContabilizacionTest, OtraConexionConElBloqueoDeEscrituraSeAvisaComoOcupadaYSeReintenta) {
  Escribir(UnBien());
  Ejecutar("PRAGMA busy_timeout = 50");
  Cn().SetCommandTimeout(1);  // the wait on the other writer, kept short here
  const QStringList antes = Estado();
  {
    QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra_estacion");
    otra.setDatabaseName(base->Path());
    ASSERT_TRUE(otra.open());
    SqliteDialect::Install(otra);
    QSqlQuery q(otra);
    ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(q.exec("INSERT INTO CONTROL_MV_CALCULO (ID, PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA) "
                       "VALUES (7, '2025', 12, 15, '1.5.09')"));
    // Cancel on the busy box: nothing posted, and said so.
    mensajes.shown.clear();
    mensajes.answers.enqueue(vb::Cancel);
    EXPECT_FALSE(Genera());
    ASSERT_GE(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown.first().title, "Base de datos ocupada");
    EXPECT_EQ(mensajes.shown.first().text, BaseOcupada::Texto());
    EXPECT_TRUE(mensajes.LastText().contains("No se realizó ningún asiento"));
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Estado(), antes);
    // Retry once the other posting is committed: this one takes the numbers after it.
    Ocupada ocupada;
    ocupada.terminar = [&] { ASSERT_TRUE(q.exec("COMMIT")); };
    SetMessageService(&ocupada);
    const bool ok = Genera();
    SetMessageService(&mensajes);
    EXPECT_TRUE(ok);
    ASSERT_FALSE(ocupada.shown.isEmpty());
    EXPECT_EQ(ocupada.shown.first().title, "Base de datos ocupada");
  }
  QSqlDatabase::removeDatabase("otra_estacion");
  EXPECT_EQ(Filas("SELECT DISTINCT ID FROM CONTROL_MV_CALCULO WHERE CUENTA = '1.5.01' AND ID > 6"), QStringList{"8"});
  EXPECT_EQ(Contador(), "103");
}

// The voucher counter refused while the posting advances it: the whole posting goes
// back whatever the answer, and Retry (the refusal lifted) posts it all.
TEST_F(ContabilizacionTest, UnContadorRechazadoDeshaceLaContabilizacionSeaCualSeaLaRespuesta) {
  Rechazar("CREATE TRIGGER RECHAZA BEFORE UPDATE ON TA_COMPROBANTES BEGIN "
           "SELECT RAISE(ABORT, 'contador rechazado'); END");
  CadaRespuesta([&](int respuesta, const Respuesta& r) {
    ASSERT_FALSE(r.shown.isEmpty());
    EXPECT_TRUE(r.shown.first().text.contains("contador rechazado")) << r.shown.first().text.toStdString();
    if (respuesta == Retry) return;
    EXPECT_EQ(r.shown.size(), 2);
    EXPECT_TRUE(r.shown.last().text.contains("No se realizó ningún asiento")) << r.shown.last().text.toStdString();
  });
}

// A sheet file that does not read whole is refused before anything is posted, in one
// message that names the file.
TEST_F(ContabilizacionTest, UnArchivoDePlanillasDanadoSeRechazaConUnSoloMensaje) {
  struct Caso {
    const char* nombre;
    std::function<void(QFile&)> danar;
    const char* motivo;
  };
  const Caso casos[] = {
      {"last record cut by one byte", [](QFile& f) { f.resize(f.size() - 1); }, "no es un número entero de registros"},
      {"garbage over record 2",
       [](QFile& f) {
         f.seek(RegPlanilla::Largo);
         f.write(QByteArray(RegPlanilla::Largo, 'x'));
       },
       "en el registro 2"},
      {"a record full of digits",
       [](QFile& f) {
         f.seek(RegPlanilla::Largo);
         f.write(QByteArray(RegPlanilla::Largo - 2, '9') + "\r\n");
       },
       "en el registro 2"},
      {"empty file", [](QFile& f) { f.resize(0); }, "está vacío"},
      {"a sheet past the generation's count",
       [](QFile& f) {
         f.seek(RegPlanilla::Largo);
         f.write("7     ");
       },
       "no está entre las 1 generadas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(UnBien());
    {
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      c.danar(f);
    }
    RechazadoSinAsientos(c.motivo, [&] {
      EXPECT_TRUE(mensajes.LastText().contains(QFileInfo(ruta).fileName())) << mensajes.LastText().toStdString();
      EXPECT_EQ(cajas.NUMERO, "00000100");
      EXPECT_EQ(Progreso::Ventana(), nullptr);
    });
  }
}

// A sheet file naming an account the chart does not hold, or holding one asset's
// fiscal year twice, is refused before anything is posted, naming the record.
TEST_F(ContabilizacionTest, UnaCuentaFueraDelPlanOUnRegistroRepetidoSeRechazaNombrandoElRegistro) {
  struct Caso {
    const char* nombre;
    std::function<void(std::vector<Renglon>&)> cambiar;
    const char* motivo;
  };
  const Caso casos[] = {
      {"asset account", [](std::vector<Renglon>& f) { f[1].cuenta = "9.9.99"; },
       "en el registro 2 la cuenta del bien (9.9.99) no está en el plan de cuentas"},
      {"account of the year", [](std::vector<Renglon>& f) { f[1].ctaEjercicio = "9.9.99"; },
       "en el registro 2 la cuenta de depreciación del ejercicio (9.9.99) no está en el plan de cuentas"},
      {"accumulated account of a saved row", [](std::vector<Renglon>& f) { f[0].ctaAcumulada = "9.9.99"; },
       "en el registro 1 la cuenta de depreciación acumulada (9.9.99) no está en el plan de cuentas"},
      {"repeated record", [](std::vector<Renglon>& f) { f.push_back(f[1]); f[2].periodos = "3"; },
       "el registro 3 repite el bien 10, ID 0, ejercicio 2025 del registro 2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<Renglon> filas = UnBien();
    c.cambiar(filas);
    Escribir(filas);
    RechazadoSinAsientos(c.motivo);
  }
}

// An account of the sheet file that cannot take entries by the rule every posting
// follows (a title, a retired or a blocked one, or one the user's chart hides from
// him) is refused before anything is posted, naming the record; the same account
// open again posts.
TEST_F(ContabilizacionTest, UnaCuentaQueNoAdmiteAsientosSeRechazaNombrandoElRegistro) {
  struct Caso {
    const char* nombre;
    const char* preparar;  // what makes account 1.5.03 unable to take entries
    bool oculta;           // seen by a user without rights, confidentiality on
    const char* motivo;
  };
  const Caso casos[] = {
      {"title", "UPDATE MA_CUENTAS SET TITULO = 1 WHERE CODIGO = '1.5.03'", false,
       "es una cuenta título, que no admite asientos"},
      {"retired", "UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE CODIGO = '1.5.03'", false, "está dada de baja"},
      {"blocked", "UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE CODIGO = '1.5.03'", false, "está bloqueada"},
      {"hidden from the user", "CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE CODIGO <> '1.5.03'", true,
       "no está en el plan de cuentas"},
  };
  struct Campo {
    const char* nombre;
    std::function<void(std::vector<Renglon>&)> usar;  // puts 1.5.03 in that field
    const char* registro;
  };
  const Campo campos[] = {
      {"del bien", [](std::vector<Renglon>& f) { f[0].cuenta = f[1].cuenta = "1.5.03"; }, "1"},
      {"de depreciación del ejercicio", [](std::vector<Renglon>& f) { f[1].ctaEjercicio = "1.5.03"; }, "2"},
      {"de depreciación acumulada", [](std::vector<Renglon>& f) { f[0].ctaAcumulada = "1.5.03"; }, "1"},
  };
  const std::function<bool()> confidencialidad = DB_Dll::Confidencialidad;
  const bool admin = gDB().gEsAdmin;
  for (const Caso& c : casos) {
    for (const Campo& campo : campos) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + campo.nombre);
      Ejecutar("UPDATE MA_CUENTAS SET TITULO = 0, DADA_DE_BAJA = 0, BLOQUEO = 0");
      if (c.oculta) {
        gDB().gEsAdmin = false;
        DB_Dll::Confidencialidad = [] { return true; };
        Ejecutar("DROP VIEW SS_MA_CUENTAS");
      }
      Ejecutar(c.preparar);
      std::vector<Renglon> filas = UnBien();
      campo.usar(filas);
      Escribir(filas);
      RechazadoSinAsientos(QStringLiteral("en el registro %1 la cuenta %2 (1.5.03) %3")
                               .arg(QString::fromLatin1(campo.registro), QString::fromUtf8(campo.nombre),
                                    QString::fromUtf8(c.motivo))
                               .toUtf8()
                               .constData());
      if (c.oculta) {
        DB_Dll::Confidencialidad = confidencialidad;
        gDB().gEsAdmin = admin;
        Ejecutar("DROP VIEW SS_MA_CUENTAS");
        Ejecutar("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS");
      }
    }
  }
  // The account open for entries: the same sheet posts.
  Ejecutar("UPDATE MA_CUENTAS SET TITULO = 0, DADA_DE_BAJA = 0, BLOQUEO = 0");
  std::vector<Renglon> filas = UnBien();
  campos[0].usar(filas);
  Escribir(filas);
  mensajes.answers.enqueue(vb::OK);
  EXPECT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Lineas().size(), 6);
}

// The voucher number of the box is a proposal: taken meanwhile by another posting
// (or reversal), the entries go to the next free numbers, the user is told, and the
// counter ends one past the last number used.
TEST_F(ContabilizacionTest, UnNumeroPropuestoTomadoEntretantoSeSaltaYSeAvisa) {
  Escribir(UnBien());
  // Another workstation posted vouchers 100 and 101 after the proposal was made.
  fixtures::AgregarAsiento(Cn(), QDate(2025, 12, 2), {{"1.1.01", Currency::FromInt(5), 'D'}, {"2.1.01", Currency::FromInt(5), 'H'}},
                           {.numero = 20});
  Ejecutar("UPDATE MV_ASIENTOS SET TC = 'AS', SUCURSAL = '0001', NUMERO = '00000100', LETRA = 'A' "
           "WHERE [NUMERO ASIENTO] = 20");
  Ejecutar("UPDATE TA_COMPROBANTES SET A_ULTIMO_NRO = 102");
  Ejecutar("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA, CUENTA, TC, "
           "SUCURSAL, NUMERO, LETRA) VALUES ('2025', 12, 21, '    ', 1, '1.1.01', '  AS', '0001', '00000103', 'A')");
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::OK);
  ASSERT_TRUE(Grabar()) << Textos().join('\n').toStdString();
  // 102 is free by the counter; 103 is taken in the journal: the three go to 104-106.
  EXPECT_EQ(Filas("SELECT DISTINCT NUMERO FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 21 ORDER BY 1"),
            (QStringList{"00000104", "00000105", "00000106"}));
  EXPECT_EQ(Contador(), "107");
  EXPECT_EQ(cajas.NUMERO, "00000107");
  EXPECT_EQ(mensajes.LastText(),
            "Se grabaron 3 asientos, del Nº 22 al 24, con los comprobantes AS 0001 A 00000104 al 00000106. El "
            "comprobante propuesto, el 00000100, ya había sido usado por otra operación: se usaron los siguientes "
            "números libres.");
}

// A finished posting says how many entries it wrote and under which vouchers.
TEST_F(ContabilizacionTest, UnaContabilizacionTerminadaDiceLoQueEscribio) {
  Escribir(UnBien());
  mensajes.answers.enqueue(vb::OK);
  ASSERT_TRUE(Grabar()) << Textos().join('\n').toStdString();
  EXPECT_EQ(mensajes.shown.last().text,
            "Se grabaron 3 asientos, del Nº 15 al 17, con los comprobantes AS 0001 A 00000100 al 00000102.");
  EXPECT_EQ(mensajes.shown.last().style, vb::Information | vb::OKOnly);
  // Without a letter every entry carries the box's voucher.
  Ejecutar("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] > 14");
  Ejecutar("DELETE FROM CONTROL_MV_CALCULO WHERE ID > 6");
  Ejecutar("DELETE FROM MV_CALCULO_BIENES");
  Escribir(UnBien());
  cajas.LETRA = "";
  cajas.NUMERO = "00000100";
  mensajes.answers.enqueue(vb::OK);
  ASSERT_TRUE(Grabar()) << Textos().join('\n').toStdString();
  EXPECT_EQ(mensajes.shown.last().text, "Se grabaron 3 asientos, del Nº 15 al 17, con el comprobante AS 0001 00000100.");
}

// GRABAR with no asset in the range (no sheet built): one message, nothing written.
TEST_F(ContabilizacionTest, NingunBienEnElRangoSeAvisaUnaVez) {
  const QStringList antes = Estado();
  ruta.clear();
  mensajes.shown.clear();
  EXPECT_FALSE(Grabar());
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.LastText(), "No hay bienes de uso en el rango informado: no se realizó ningún asiento.");
  EXPECT_EQ(Estado(), antes);
}

// Each fault of the posting on a small fixture.
TEST_F(ContabilizacionTest, UnGrupoConSuUltimaFilaGrabadaContabilizaIgualSusFilasNuevas) {
  std::vector<Renglon> filas = UnBien("1", "10");
  std::vector<Renglon> otro = UnBien("2", "11");
  otro[1].grabado = "-1";
  otro[1].idControl = "5";
  filas.insert(filas.end(), otro.begin(), otro.end());
  Escribir(filas);
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Lineas().size(), 6);
  EXPECT_EQ(Calculos(), (QStringList{"10|0|2024|1000|3", "10|0|2025|1200|7", "11|0|2024|1000|3", "11|0|2025|1200|5"}));
}

TEST_F(ContabilizacionTest, FilasNuevasDeEjerciciosAnterioresLlevanElIdDeControlDelGrupo) {
  std::vector<Renglon> filas = UnBien();
  filas[0].grabado = "0";
  filas[0].idControl = "";
  Escribir(filas);
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Calculos(), (QStringList{"10|0|2024|1000|7", "10|0|2025|1200|7"}));
  // Both new rows are summed: 240 + 200 of depreciation.
  EXPECT_EQ(Lineas().last(), "17|2|1.5.99|H|440|440|00000102");
}

TEST_F(ContabilizacionTest, UnaFilaDadaDeBajaSinNadaGuardadoNiSeSumaNiSeGuarda) {
  Renglon baja{.nro = "2", .periodos = "", .codigo = "12", .costo = "5000", .coef = "1.00", .caVc = "",
               .dadoDeBaja = "-1", .fechaBaja = "30/06/2025"};
  std::vector<Renglon> filas = UnBien();
  filas.push_back(baja);
  Escribir(filas);
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Lineas().first(), "15|1|1.5.01|D|200|200|00000100");
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM MV_CALCULO_BIENES WHERE CODIGO = 12").value(0), "0");

  Escribir({baja});
  std::int16_t modo = 2;
  EXPECT_FALSE(ContabilizacionPlanilla::VerificaCoeficientes(ruta, modo));
}

TEST_F(ContabilizacionTest, UnaAmortizacionNegativaDelEjercicioSeRevierte) {
  std::vector<Renglon> filas = UnBien();
  filas[1].depEjercicio = "-50.00";
  Escribir(filas);
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Lineas().mid(4), (QStringList{"17|1|5.2.01|H|50|50|00000102", "17|2|1.5.99|D|50|50|00000102"}));
}

TEST_F(ContabilizacionTest, UnaAmortizacionCeroSeContabilizaYUnGrupoSinAsientosDejaSuIdDeControl) {
  // The first group: no adjustment, no depreciation, but a useful life: one entry of 0.
  // The second: no useful life and nothing to adjust: no entry, its rows keep K.
  Renglon cero{.nro = "1", .codigo = "10", .ejercicio = "2025", .costo = "100", .coef = "1", .caVc = "100",
               .depEjercicio = "0", .depAjustada = "0", .difDepAjustada = "0"};
  Renglon sinVida = cero;
  sinVida.nro = "2";
  sinVida.codigo = "11";
  sinVida.cuenta = "1.5.02";
  sinVida.vidaUtil = "0";
  Escribir({cero, sinVida});
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Lineas(), (QStringList{"15|1|5.2.01|D|0|0|00000100", "15|2|1.5.99|H|0|0|00000100"}));
  EXPECT_EQ(Calculos(), (QStringList{"10|0|2025|100|7", "11|0|2025|100|8"}));
  EXPECT_EQ(Controles().size(), 1);
}

TEST_F(ContabilizacionTest, LasVerificacionesRechazanAntesDeEscribirNada) {
  struct Caso {
    const char* nombre;
    std::function<void(std::vector<Renglon>&, CajasAsiento&)> cambiar;
    QString texto;
  };
  const Caso casos[] = {
      {"coefficient 0", [](std::vector<Renglon>& f, CajasAsiento&) { f[1].coef = "0"; }, "coeficiente 0"},
      {"no accumulated account", [](std::vector<Renglon>& f, CajasAsiento&) { f[1].ctaAcumulada = ""; },
       "La cuenta de bienes de uso 1.5.01 no tiene informada la cuenta de Depreciación Acumulada"},
      {"no R.E.I. for an adjusted depreciation alone",
       [](std::vector<Renglon>& f, CajasAsiento& c) {
         f[1].coef = "1";
         f[1].caVc = "1000.00";
         c.CuentaREI = "";
       },
       "Debe Informar la Cuenta R.E.I."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<Renglon> filas = UnBien();
    CajasAsiento antesCajas = cajas;
    c.cambiar(filas, cajas);
    Escribir(filas);
    const QStringList antes = Estado();
    mensajes.shown.clear();
    EXPECT_FALSE(Genera());
    EXPECT_EQ(Estado(), antes);
    ASSERT_FALSE(mensajes.shown.isEmpty());
    EXPECT_TRUE(mensajes.shown.first().text.contains(c.texto)) << mensajes.shown.first().text.toStdString();
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    cajas = antesCajas;
  }
  // The posting sequence asks for the R.E.I. account even with every coefficient 1.
  std::vector<Renglon> filas = UnBien();
  filas[1].coef = "1";
  filas[1].caVc = "1000.00";
  Escribir(filas);
  cajas.CuentaREI = "";
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::OK);
  EXPECT_FALSE(Grabar());
  EXPECT_EQ(mensajes.LastText(), "Debe Informar la Cuenta R.E.I.");
}

// The posting through the ODBC engine (the path SQL Server takes), on a SQLite file
// reached by the SQLite3 ODBC driver: every statement it sends runs there as sent.
TEST_F(ContabilizacionTest, UnaContabilizacionPorOdbc) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  // The suite's receipt-book view, one book of the type's counter without a bound.
  AbrirPorOdbc("MV_ASIENTOS|MV_CALCULO_BIENES|CONTROL_MV_CALCULO|TA_COMPROBANTES|TA_CONFIGURACION|AUX_ERR",
               {"INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', '2025')",
                "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) VALUES ('  AS', "
                "'Asiento', 'CONTABLE', 'A', 99)",
                "CREATE VIEW V_TA_CPTE AS SELECT CODIGO, '   1' AS UNEGOCIO, 1 AS TALONARIO, NULL AS Externo, LETRAS AS "
                "Letras, 1 AS A_SUC_DEFAULT, A_ULTIMO_NRO, 99999999 AS A_NRO_HASTA FROM TA_COMPROBANTES"});
  ASSERT_FALSE(HasFatalFailure());
  asiento.emplace();
  Escribir(UnBien());
  mensajes.shown.clear();
  ASSERT_TRUE(Genera()) << Textos().join('\n').toStdString();
  EXPECT_TRUE(mensajes.shown.isEmpty()) << Textos().join('\n').toStdString();
  EXPECT_EQ(Filas("SELECT \"NUMERO ASIENTO\", SECUENCIA, CUENTA, \"DEBE-HABER\", NUMERO FROM MV_ASIENTOS "
                  "ORDER BY 1, 2"),
            (QStringList{"1|1|1.5.01|D|00000100", "1|2|4.9.01|H|00000100", "2|1|4.9.01|D|00000101",
                         "2|2|1.5.99|H|00000101", "3|1|5.2.01|D|00000102", "3|2|1.5.99|H|00000102"}));
  EXPECT_EQ(Filas("SELECT ID, \"NUMERO ASIENTO\", ANULADO * 1 FROM CONTROL_MV_CALCULO ORDER BY 2"),
            (QStringList{"1|1|0", "1|2|0", "1|3|0"}));
  EXPECT_EQ(Filas("SELECT CODIGO, PERIODO, IDCONTROL FROM MV_CALCULO_BIENES ORDER BY 2"),
            (QStringList{"10|2024|3", "10|2025|1"}));
  EXPECT_EQ(Contador(), "103");
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// On a connection taken for Oracle the posting sends every statement in Oracle's
// form: its rows one per INSERT, the server's date from DUAL.
TEST_F(ContabilizacionTest, EnOracleCadaSentenciaLlegaEnLaFormaDeOracle) {
  Escribir(UnBien());
  mensajes.answers.enqueue(vb::OK);
  QStringList faltas;
  {
    DialectoGrabado oracle(ado::EngineKind::Oracle);
    EXPECT_TRUE(Grabar()) << Textos().join('\n').toStdString();
    EXPECT_FALSE(oracle.Sentencias().isEmpty());
    faltas = oracle.Faltas();
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  EXPECT_EQ(Lineas().size(), 6);
}

}  // namespace
