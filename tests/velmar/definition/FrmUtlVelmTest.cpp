// Test kind: screen
// The copy of a definition's structure under a new code, driven through its screen.
#include "support/AppFixture.h"
#include "support/SentenciaRehusada.h"
#include "data/Transaccion.h"
#include "platform/ado/Engine.h"
#include "platform/ui/Progreso.h"
#include "velmar/definition/FrmUtlVelm.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The one definition the fixture data starts with: the tests below count a single header in
// MA_VELMAR before any copy is made.
const QString kFuente = QStringLiteral("FF2025");
const QString kAviso = QStringLiteral("Aviso al operador");

// Records, with every box, the progress window's title and visibility at that moment.
class MensajesConProgreso : public ScriptedMessageService {
 public:
  QStringList titulosProgreso;
  QList<bool> progresoVisible;
  int Mostrar(const CajaMensaje& caja) override {
    // The window may not exist when a box is raised, so the pointer is tested before both uses; a
    // missing window records an empty title and false.
    QDialog* v = Progreso::Ventana();
    titulosProgreso << (v ? v->windowTitle() : QString());
    progresoVisible << (v && v->isVisible());
    // The base class answers only after the window's state is stored, so entry n of both lists
    // belongs to box n of shown.
    return ScriptedMessageService::Mostrar(caja);
  }
};

// Opens the copy screen on the VELMAR database and drives it as a user would: choose a line, type
// the new code, press CmdAceptar. The boxes raised land in mensajes, which also hands back the
// answers queued beforehand, so a test must enqueue its answers before the action that asks.
// Results are then read from the database by SQL rather than from the screen.
class CopiaVelmarTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    // Set before the screen is built, so a box raised while it loads is recorded too instead of
    // waiting for a user.
    SetMessageService(&mensajes);
    archivo = carpeta_ + "VELMAR.db";
    pantalla = std::make_unique<FrmUtlVelm>();
    pantalla->show();
  }
  void TearDown() override {
    pantalla.reset();
  }

  // Finds the line by the code stored with the item, not by its text. The text is code, hyphen and
  // name, so a code that itself holds a hyphen could not be cut out of it reliably.
  void Elegir(const QString& codigo) {
    for (int i = 0; i < pantalla->LstVelm->count(); ++i)
      if (pantalla->LstVelm->item(i)->data(Qt::UserRole).toString().trimmed() == codigo) {
        pantalla->LstVelm->setCurrentRow(i);
        return;
      }
    // FAIL marks the test as failed and leaves this helper only; the caller goes on with its next
    // statement.
    FAIL() << "no line for " << codigo.toStdString();
  }
  // The keys are added to whatever the box already holds. A successful copy empties it, but a
  // refused one can leave the code there, so a test that tries again after a refusal has to clear
  // the box first.
  void Copiar(const QString& origen, const QString& nuevo) {
    Elegir(origen);
    QTest::keyClicks(pantalla->txtfields[0], nuevo);
    QTest::mouseClick(pantalla->CmdAceptar, Qt::LeftButton);
  }
  // The table and column go into the SQL as given, so columna may also be an expression such as
  // LTRIM(CODIGO_VELM). The code is not escaped: one with an apostrophe would break the statement.
  int Cuantas(const QString& tabla, const QString& columna, const QString& codigo) {
    // A query without rows gives an empty string here, which toInt turns into 0.
    return Filas(archivo, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(tabla, columna, codigo))
        .value(0)
        .value(0)
        .toInt();
  }
  // Every row of a definition, without its code and without ID, in a stable order.
  QList<QList<QStringList>> Definicion(const QString& codigo) {
    // Position 0 holds the groups, 1 the detail rows and 2 the principal accounts; tests index the
    // result by these numbers.
    QList<QList<QStringList>> todo;
    todo.append(Filas(archivo, QStringLiteral("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = '%1' "
                                          "ORDER BY NOMBRE").arg(codigo)));
    // Ordered by ID, unlike the other two lists, so comparing two definitions also compares the
    // sequence in which their detail rows were numbered.
    todo.append(Filas(archivo, QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] "
                                          "WHERE CODIGO_VELM = '%1' ORDER BY ID").arg(codigo)));
    todo.append(Filas(archivo, QStringLiteral("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM = '%1' "
                                          "ORDER BY CUENTA").arg(codigo)));
    return todo;
  }
  // Gives 14 fields: 0 is the name, 1 is MODIFICADO and 1 + n is period n, so period 12 sits at
  // 13. With no such header the list is empty, and value() on it yields an empty string.
  QStringList Cabecera(const QString& codigo) {
    QString sql = QStringLiteral("SELECT NOMBRE, MODIFICADO");
    for (int n = 1; n <= 12; ++n) sql += QStringLiteral(", \"Periodo %1\"").arg(n);
    return Filas(archivo, sql + QStringLiteral(" FROM [MA_VELMAR] WHERE CODIGO = '%1'").arg(codigo)).value(0);
  }

  MensajesConProgreso mensajes;
  QString archivo;
  std::unique_ptr<FrmUtlVelm> pantalla;
};

TEST_F(CopiaVelmarTest, CopiaTodaLaEstructuraConSaldosEnCeroYAvisaElExito) {
  // Balances and the modified mark of the source must not travel as they are.
  Filas(archivo, "UPDATE [MA_VELM-DETALLE] SET SALDOPERIODO1 = 1234.5, SALDOPERIODO12 = -7 WHERE CODIGO_VELM = 'FF2025'");
  Filas(archivo, "UPDATE [MA_VELMAR] SET MODIFICADO = 1 WHERE CODIGO = 'FF2025'");
  // Taken before the copy, while these are the source's rows only; used below both to tell new IDs
  // from old ones and as the number of detail rows.
  const auto idsFuente = Filas(archivo, "SELECT ID FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = 'FF2025'");

  // Blanks around the code must be dropped: the rows are looked up below under plain CF26. The
  // eight characters typed still fit the box's limit of ten.
  Copiar(kFuente, "  CF26  ");

  // Fatal on purpose: the next lines index shown[0].
  ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.LastText().toStdString();
  EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  EXPECT_EQ(mensajes.shown[0].title, kAviso);
  EXPECT_EQ(mensajes.shown[0].style, vb::Information);
  EXPECT_EQ(Progreso::Ventana(), nullptr);

  const auto copia = Definicion("CF26");
  EXPECT_EQ(copia, Definicion(kFuente));
  // Two empty definitions would be equal as well, so the sizes prove that there was something to
  // copy.
  EXPECT_EQ(copia[0].size(), 3);
  EXPECT_GT(copia[1].size(), 10);
  EXPECT_EQ(copia[2].size(), 4);

  // Starting from the source's header and changing only the name makes the comparison cover
  // MODIFICADO and the twelve periods in one go.
  QStringList esperada = Cabecera(kFuente);
  esperada[0] = QStringLiteral("Copia de Flujo de Fondos 2025");
  EXPECT_EQ(Cabecera("CF26"), esperada);
  // A copy made with the box unticked holds 1 here, the value just given to the source; with the
  // box ticked the copy gets 0, as CopiaConEjercicioTest checks.
  EXPECT_EQ(Cabecera("CF26").value(1), "1");

  EXPECT_EQ(Filas(archivo, "SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = 'CF26' AND "
                           "(SALDOPERIODO1 <> 0 OR SALDOPERIODO12 <> 0)")[0][0], "0");
  // Each copied detail row needs an ID of its own; sharing one with the source would mean the row
  // was moved or reused.
  for (const QStringList& id : Filas(archivo, "SELECT ID FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = 'CF26'"))
    EXPECT_FALSE(idsFuente.contains(id));
  // The source stays as it was.
  EXPECT_EQ(Filas(archivo, "SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = 'FF2025' AND "
                           "SALDOPERIODO1 = 1234.5")[0][0].toInt(), idsFuente.size());

  // Back to the loaded state, with the copy in the list in code order.
  EXPECT_TRUE(pantalla->txtfields[0]->text().isEmpty());
  // The demo definition plus the new one. CF26 sorts before FF2025, so the copy comes first
  // although it was written later.
  ASSERT_EQ(pantalla->LstVelm->count(), 2);
  EXPECT_EQ(pantalla->LstVelm->item(0)->text(), QStringLiteral("CF26-Copia de Flujo de Fondos 2025"));
  EXPECT_EQ(pantalla->LstVelm->item(1)->text(), QStringLiteral("FF2025-Flujo de Fondos 2025"));
  EXPECT_EQ(pantalla->LstVelm->selectedItems().size(), 0);
}

TEST_F(CopiaVelmarTest, ElProgresoLlevaElTituloYUnFalloDejaTodoSinCopiar) {
  // The last table of the copy refuses the new rows: nothing of the copy may stay.
  Filas(archivo, "CREATE TRIGGER rechazo BEFORE INSERT ON MA_VELM_CTAS_PRINCIPALES WHEN NEW.CODIGO_VELM = 'ROTO' "
                 "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
  // Answers the error box. The notice that nothing was saved follows as a second box.
  mensajes.answers.enqueue(vb::Abort);

  Copiar(kFuente, "ROTO");

  ASSERT_EQ(mensajes.shown.size(), 2);
  EXPECT_EQ(mensajes.shown[1].text, Transaccion::TextoNadaGrabado());
  EXPECT_TRUE(mensajes.shown[0].text.contains("rechazada")) << mensajes.shown[0].text.toStdString();
  // The title shows that the window still existed when the error box came up, so the false below
  // means hidden, not absent. Left visible, it could cover the box.
  EXPECT_EQ(mensajes.titulosProgreso.value(0), QStringLiteral("Copia de Estructura de Velmar"));
  EXPECT_FALSE(mensajes.progresoVisible.value(0));
  // The header table names its code column CODIGO and the other three CODIGO_VELM, hence the pairs
  // split at the bar.
  for (const char* t : {"[MA_VELMAR]|CODIGO", "[MA_VELM-GRUPO]|CODIGO_VELM", "[MA_VELM-DETALLE]|CODIGO_VELM",
                        "MA_VELM_CTAS_PRINCIPALES|CODIGO_VELM"}) {
    const QStringList p = QString::fromLatin1(t).split('|');
    EXPECT_EQ(Cuantas(p[0], p[1], "ROTO"), 0) << t;
  }
  // Level 0 means the failed copy closed its transaction; one left open would swallow whatever is
  // written next.
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  // The code is left in the box for another try.
  EXPECT_EQ(pantalla->txtfields[0]->text(), "ROTO");
}

TEST_F(CopiaVelmarTest, UnReemplazoQueFallaConservaLaDefinicionAnterior) {
  // Makes the definition that is to be replaced. It has to come before the trigger, which would
  // refuse this copy too.
  Copiar(kFuente, "VIEJ");
  ASSERT_EQ(mensajes.LastText(), QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  const auto antes = Definicion("VIEJ");
  Filas(archivo, "CREATE TRIGGER rechazo BEFORE INSERT ON [MA_VELM-GRUPO] WHEN NEW.CODIGO_VELM = 'VIEJ' "
                 "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
  mensajes.shown.clear();
  // Yes goes to the question about replacing, Abort to the error box that the trigger causes.
  mensajes.answers.enqueue(vb::Yes);
  mensajes.answers.enqueue(vb::Abort);

  // Lower case still meets the existing VIEJ: the three boxes counted below are the question, the
  // error and the notice that nothing was saved.
  Copiar(kFuente, "viej");

  ASSERT_EQ(mensajes.shown.size(), 3);
  EXPECT_EQ(mensajes.LastText(), Transaccion::TextoNadaGrabado());
  // Whatever the replacement had already removed must be back after the rollback.
  EXPECT_EQ(Definicion("VIEJ"), antes);
  EXPECT_EQ(Cabecera("VIEJ").value(0), QStringLiteral("Copia de Flujo de Fondos 2025"));
}

// One refused attempt: what the user does before pressing CmdAceptar and the message he must get.
struct Rechazo {
  // Becomes the test's name, so it may hold letters, digits and underscores only.
  const char* caso;
  // False leaves the list without a chosen line.
  bool elegir;
  const char* codigo;
  // Holds accented letters, which is why the test reads it with fromUtf8.
  const char* texto;
};

// WithParamInterface adds the parameter alone, since the fixture already derives from the test
// class.
class CopiaRechazadaTest : public CopiaVelmarTest, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(CopiaRechazadaTest, MuestraSuMensajeYNoEscribeNada) {
  const Rechazo r = GetParam();
  if (r.elegir) Elegir(kFuente);
  QTest::keyClicks(pantalla->txtfields[0], r.codigo);
  QTest::mouseClick(pantalla->CmdAceptar, Qt::LeftButton);

  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(r.texto));
  EXPECT_EQ(mensajes.shown[0].title, kAviso);
  EXPECT_EQ(mensajes.shown[0].style, vb::Critical);
  // The single header and, below, the single code in the detail are the demo definition's; a
  // second of either would be a partial copy.
  EXPECT_EQ(Filas(archivo, "SELECT COUNT(*) FROM [MA_VELMAR]")[0][0], "1");
  EXPECT_EQ(Filas(archivo, "SELECT COUNT(DISTINCT CODIGO_VELM) FROM [MA_VELM-DETALLE]")[0][0], "1");
}

// A code of blanks counts as none. " ff2025 " is refused as the source itself, so the comparison
// ignores outer blanks and case.
INSTANTIATE_TEST_SUITE_P(
    Casos, CopiaRechazadaTest,
    ::testing::Values(
        Rechazo{"SinCodigo", true, "", "Debe Informar el Nuevo código al que copiará la Estructura de Velmar"},
        Rechazo{"CodigoEnBlanco", true, "   ", "Debe Informar el Nuevo código al que copiará la Estructura de Velmar"},
        Rechazo{"SinLinea", false, "NUEV", "Debe seleccionar una estructura!!!"},
        Rechazo{"SobreSiMisma", true, " ff2025 ", "No puede copiar una estructura sobre sí misma"}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(CopiaVelmarTest, EnterEnLaCajaVaciaAvisaSinCopiar) {
  Elegir(kFuente);
  // Enter in the box runs the same check as the button for an empty code, and HayError stays set
  // afterwards.
  QTest::keyClick(pantalla->txtfields[0], Qt::Key_Return);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            QStringLiteral("Debe Informar el Nuevo código al que copiará la Estructura de Velmar"));
  EXPECT_TRUE(pantalla->HayError);
}

TEST_F(CopiaVelmarTest, CodigoExistenteNoDejaTodoComoEstaba) {
  Copiar(kFuente, "OTRA");
  // A fresh copy equals its source, so replacing it would go unnoticed. Another name and a missing
  // group 03 make OTRA differ from FF2025.
  Filas(archivo, "UPDATE [MA_VELMAR] SET NOMBRE = 'Mia' WHERE CODIGO = 'OTRA'");
  Filas(archivo, "DELETE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = 'OTRA' AND NOMBRE LIKE '03%'");
  const auto antes = Definicion("OTRA");
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::No);

  Copiar(kFuente, " OTRA ");

  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text,
            QStringLiteral("El código informado ya existe, ¿Desea reemplazar la estructura del Velmar informado? "));
  EXPECT_EQ(mensajes.shown[0].style, vb::YesNo + vb::Question + vb::Destructiva);
  // The default must be No, so that a careless Enter does not overwrite a definition.
  EXPECT_EQ(RespuestaPorDefecto(mensajes.shown[0].style), vb::No);
  EXPECT_EQ(Definicion("OTRA"), antes);
  EXPECT_EQ(Cabecera("OTRA").value(0), "Mia");
}

// The read of whether the new code is taken, refused by the database and its box
// answered Anular or Omitir: the code is taken neither for new nor for his, so the
// definition under it is not replaced (nor asked about) and nothing is written.
TEST_F(CopiaVelmarTest, UnaLecturaRehusadaDelCodigoNuevoNoCopiaNada) {
  // As in the previous test, OTRA is made to differ from its source, so an unwanted replacement
  // would show.
  Copiar(kFuente, "OTRA");
  Filas(archivo, "UPDATE [MA_VELMAR] SET NOMBRE = 'Mia' WHERE CODIGO = 'OTRA'");
  Filas(archivo, "DELETE FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM = 'OTRA' AND NOMBRE LIKE '03%'");
  const auto antes = Definicion("OTRA");
  for (const int respuesta : {vb::Abort, vb::Ignore}) {
    SCOPED_TRACE(respuesta);
    // Called with the text of each statement; only the lookup of the code in MA_VELMAR is refused,
    // the rest of the screen's SQL runs.
    gDB().gCnn.SetStatementObserver([](const QString& sentencia) {
      if (!sentencia.contains(QLatin1String("SELECT CODIGO FROM [MA_VELMAR] WHERE"), Qt::CaseInsensitive)) return;
      RehusarSentencia(QStringLiteral("lectura rehusada"));
    });
    mensajes.shown.clear();
    // More answers than the one box expected: a box that came back again would get the same
    // answer, and the count below would tell.
    for (int i = 0; i < 4; ++i) mensajes.answers.enqueue(respuesta);
    // The first round can leave OTRA in the box, and typing would append to it.
    pantalla->txtfields[0]->clear();
    Copiar(kFuente, "OTRA");
    gDB().gCnn.SetStatementObserver({});
    // Drops the answers nobody asked for, so the second round is not fed with Abort.
    mensajes.answers.clear();
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.LastText().toStdString();
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("lectura rehusada"))) << mensajes.LastText().toStdString();
    EXPECT_EQ(Definicion("OTRA"), antes);
    EXPECT_EQ(Cabecera("OTRA").value(0), "Mia");
  }
}

TEST_F(CopiaVelmarTest, CodigoExistenteSiReemplazaLaDefinicionEntera) {
  Copiar(kFuente, "OTRA");
  Filas(archivo, "UPDATE [MA_VELMAR] SET NOMBRE = 'Mia' WHERE CODIGO = 'OTRA'");
  // A group the source lacks and, below, a principal account stored under the code with a leading
  // blank: both are leftovers that a full replacement has to remove.
  Filas(archivo, "INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) VALUES ('OTRA', '04 - Sobrante')");
  Filas(archivo, "INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES (' OTRA', '99')");
  mensajes.shown.clear();
  mensajes.answers.enqueue(vb::Yes);

  Copiar(kFuente, "OTRA");

  ASSERT_EQ(mensajes.shown.size(), 2);
  EXPECT_EQ(mensajes.shown[1].text, QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  EXPECT_EQ(Definicion("OTRA"), Definicion(kFuente));
  // Definicion compares the exact code and would miss the row under ' OTRA'. With LTRIM a
  // surviving leftover would make this 5 instead of 4.
  EXPECT_EQ(Cuantas("MA_VELM_CTAS_PRINCIPALES", "LTRIM(CODIGO_VELM)", "OTRA"), 4);
  EXPECT_EQ(Filas(archivo, "SELECT COUNT(*) FROM [MA_VELMAR] WHERE CODIGO = 'OTRA'")[0][0], "1");
  EXPECT_EQ(Cabecera("OTRA").value(0), QStringLiteral("Copia de Flujo de Fondos 2025"));
}

// A fiscal year as set in TA_CONFIGURACION and the periods that a copy with the box ticked must
// get from it.
struct Ejercicio {
  const char* caso;
  const char* desde;
  const char* hasta;
  const char* primero;
  const char* ultimo;
  // How many of the twelve periods are filled, counted from the first.
  int llenos;
};

class CopiaConEjercicioTest : public CopiaVelmarTest, public ::testing::WithParamInterface<Ejercicio> {};

TEST_P(CopiaConEjercicioTest, TomaLosPeriodosDelEjercicioActual) {
  const Ejercicio e = GetParam();
  Filas(archivo, QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '[FECHA DESDE]'").arg(e.desde));
  Filas(archivo, QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '[FECHA HASTA]'").arg(e.hasta));
  // With the source marked 1, the 0 expected in the copy cannot have come from it.
  Filas(archivo, "UPDATE [MA_VELMAR] SET MODIFICADO = 1 WHERE CODIGO = 'FF2025'");

  QTest::mouseClick(pantalla->ChkOpcion, Qt::LeftButton);
  ASSERT_TRUE(pantalla->ChkOpcion->isChecked());
  Copiar(kFuente, "EJER");

  ASSERT_EQ(mensajes.LastText(), QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  const QStringList cab = Cabecera("EJER");
  EXPECT_EQ(cab.value(0), QStringLiteral("Copia de Flujo de Fondos 2025"));
  EXPECT_EQ(cab.value(1), "0");  // the table's default, not the source's mark
  EXPECT_EQ(cab.value(2), QString::fromLatin1(e.primero));
  // Period n is at 1 + n: with six months filled, position 7 is period 6, 08/2024.
  EXPECT_EQ(cab.value(1 + e.llenos), QString::fromLatin1(e.ultimo));
  // Periods past the end of the fiscal year stay empty instead of keeping the source's month.
  for (int n = e.llenos + 1; n <= 12; ++n) EXPECT_TRUE(cab.value(1 + n).isEmpty()) << n;
  EXPECT_EQ(Definicion("EJER"), Definicion(kFuente));
  // The tick box keeps its state after the copy.
  EXPECT_TRUE(pantalla->ChkOpcion->isChecked());
  EXPECT_EQ(pantalla->ChkOpcion->text(), "SI");
}

// The last case spans fifteen months, January 2024 to March 2025; only twelve columns exist, so
// the periods stop at 12/2024.
INSTANTIATE_TEST_SUITE_P(Casos, CopiaConEjercicioTest,
                         ::testing::Values(Ejercicio{"JulioAJunio", "01/07/2004", "30/06/2005", "07/2004", "06/2005", 12},
                                           Ejercicio{"SeisMeses", "01/03/2024", "31/08/2024", "03/2024", "08/2024", 6},
                                           Ejercicio{"MasLargo", "01/01/2024", "31/03/2025", "01/2024", "12/2024", 12}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(CopiaVelmarTest, FechaDelEjercicioInvalidaVaAlErrorYNoCopia) {
  // The closing date is needed only when the box is ticked, so its absence matters to this copy
  // alone.
  Filas(archivo, "DELETE FROM TA_CONFIGURACION WHERE CLAVE = '[FECHA HASTA]'");
  QTest::mouseClick(pantalla->ChkOpcion, Qt::LeftButton);
  mensajes.answers.enqueue(vb::Abort);
  Copiar(kFuente, "EJER");
  // A single box, the error: unlike a write that fails half way, no notice about nothing being
  // saved follows.
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_NE(mensajes.shown[0].text, QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  EXPECT_EQ(Cuantas("[MA_VELMAR]", "CODIGO", "EJER"), 0);
  EXPECT_EQ(Cuantas("[MA_VELM-GRUPO]", "CODIGO_VELM", "EJER"), 0);
}

TEST_F(CopiaVelmarTest, LaCasillaMuestraNoSiYNo) {
  // The starting caption is "No"; once clicked on and off again it reads "NO", so the two
  // spellings are distinct states of the text.
  EXPECT_EQ(pantalla->ChkOpcion->text(), "No");
  QTest::mouseClick(pantalla->ChkOpcion, Qt::LeftButton);
  EXPECT_EQ(pantalla->ChkOpcion->text(), "SI");
  QTest::mouseClick(pantalla->ChkOpcion, Qt::LeftButton);
  EXPECT_EQ(pantalla->ChkOpcion->text(), "NO");
}

TEST_F(CopiaVelmarTest, NombreLargoSeCortaAlAnchoDeLaColumna) {
  Filas(archivo, QStringLiteral("UPDATE [MA_VELMAR] SET NOMBRE = '%1' WHERE CODIGO = 'FF2025'")
                     .arg(QString(45, QLatin1Char('x'))));
  // The name was changed behind the open screen, so the screen is initialised again before
  // copying.
  pantalla->Inicializa();
  Copiar(kFuente, "LARG");
  // "Copia de " takes 9 characters, which leaves 41 of the 45 x's within a column of 50.
  EXPECT_EQ(Cabecera("LARG").value(0), QStringLiteral("Copia de ") + QString(41, QLatin1Char('x')));
}

TEST_F(CopiaVelmarTest, UnCodigoConGuionOApostrofoSeCopiaEntero) {
  // The apostrophe has to survive every statement of the copy, and the hyphen is the same sign
  // that separates code and name in the list.
  Copiar(kFuente, "A-B'C");
  ASSERT_EQ(mensajes.LastText(), QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  mensajes.shown.clear();
  // The line shows "A-B'-...": the copy still takes the whole stored code.
  Copiar("A-B'C", "Z1");
  ASSERT_EQ(mensajes.LastText(), QStringLiteral("La copia de estructura se realizó con éxito!!!"));
  EXPECT_EQ(Definicion("Z1"), Definicion(kFuente));
  // Copying a copy puts the prefix on again; at 38 characters the name is still under the limit.
  EXPECT_EQ(Cabecera("Z1").value(0), QStringLiteral("Copia de Copia de Flujo de Fondos 2025"));
}

}  // namespace

namespace {

// The new-code box takes no more than a definition code holds; a code put there by
// other means than typing, longer than that, is refused by name before the copy.
TEST_F(CopiaVelmarTest, ElCodigoNuevoNoPasaDeSuColumna) {
  EXPECT_EQ(pantalla->txtfields[0]->maxLength(), 10);
  QTest::keyClicks(pantalla->txtfields[0], "ABCDEFGHIJKL");
  EXPECT_EQ(pantalla->txtfields[0]->text(), QStringLiteral("ABCDEFGHIJ"));
  // Typing stops at ten characters, and setText obeys maxLength too, so the limit is lifted to get
  // twelve into the box.
  pantalla->txtfields[0]->setMaxLength(32767);
  pantalla->txtfields[0]->setText(QStringLiteral("ABCDEFGHIJKL"));
  Elegir(kFuente);
  QTest::mouseClick(pantalla->CmdAceptar, Qt::LeftButton);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("El código no puede tener más de 10 caracteres."));
  EXPECT_EQ(Filas(archivo, "SELECT COUNT(*) FROM [MA_VELMAR]")[0][0], "1");
}

}  // namespace
