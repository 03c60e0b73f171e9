// Test kind: screen
// Around a run of GeneraAuxiliarMayor: users kept apart, a second run replacing the
// first, refused statements reaching the error box, the SQL the run relies on, and
// the progress window's Cancel.
#include "MayorFixture.h"
#include "Mayores.h"
#include "support/AlMostrar.h"
#include "data/Transaccion.h"
#include "platform/ui/Progreso.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <limits>
#include <optional>

using mayor::Llamada;

namespace {
QDate D(int dia, int mes) { return QDate(2025, mes, dia); }
}  // namespace


class CorridaTest : public MayorFixture {
 protected:
  void TresCuentas() {
    for (const char* c : {"1101", "2", "4101"}) Agregar({D(10, 3), c, "10", 'D', {}});
  }
  QStringList Cuentas(const QString& usuario = QStringLiteral("ana")) {
    QStringList cuentas;
    for (const mayor::Fila& f : Filas(usuario)) cuentas << f.value(QStringLiteral("CUENTA"));
    return cuentas;
  }
  // A statement the program's own connection could not send in one piece.
  void Directo(const QString& sql) { ASSERT_TRUE(QSqlQuery(base->Db()).exec(sql)); }
  int Preguntas() const {
    int n = 0;
    for (const auto& s : mensajes.shown)
      if (s.text == QStringLiteral("¿Realmente desea Abortar el Proceso?")) {
        EXPECT_EQ(s.style, vb::YesNo | vb::Question);
        ++n;
      }
    return n;
  }
};

TEST_F(CorridaTest, UnaCorridaReemplazaLasFilasAnterioresDelUsuarioYNoTocaOtrosUsuarios) {
  TresCuentas();
  Correr(Llamada(), QStringLiteral("beto"));
  Correr(Llamada(), QStringLiteral("ana "));  // the user is written as given, deleted trimmed
  Llamada balance;
  balance.esMayor = false;
  Correr(balance, QStringLiteral("ana"));
  EXPECT_EQ(Cuentas(QStringLiteral("ana")), (QStringList{"1101", "2", "4101"}));
  EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE Usuario = 'ana' AND Saldo_Periodo IS NULL")).toInt(), 3);
  EXPECT_EQ(Filas(QStringLiteral("beto")).size(), 6);
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  EXPECT_EQ(Progreso::Ventana(), nullptr);
}

TEST_F(CorridaTest, UnInsertRechazadoLlegaAlAvisoDeErrorYDejaLaTablaAnteriorComoEstaba) {
  TresCuentas();
  Llamada balance;
  balance.esMayor = false;
  const struct {
    const char* modo;
    Llamada llamada;
    QStringList anteriores;
    qint64 ordenar = std::numeric_limits<qint64>::max();
  } modos[] = {
      {"ledger", Llamada(), {"1101", "1101", "2", "2", "4101", "4101"}},
      {"ledger, the period's lines sorted once", Llamada(), {"1101", "1101", "2", "2", "4101", "4101"}, 1},
      {"trial balance", balance, {"1101", "2", "4101"}},
  };
  for (const auto& m : modos) {
    SCOPED_TRACE(m.modo);
    MayoresAuxiliares::MayorLineasParaOrdenar() = m.ordenar;
    Correr(m.llamada);
    ASSERT_EQ(Cuentas(), m.anteriores);
    Directo(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON AUX_MAYORES WHEN NEW.CUENTA = '2' "
                           "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    Agregar({D(12, 3), "10", "1", 'D', {}});  // the new run would differ from the earlier one
    // Whatever the answer, the run's rows go and the earlier table stays, marked
    // complete as it was; the user hears that nothing was written.
    for (const int respuesta : {int(vb::Abort), int(vb::Ignore), int(vb::Cancel)}) {
      SCOPED_TRACE(respuesta);
      mensajes.shown.clear();
      mensajes.answers = QQueue<int>({respuesta});
      Correr(m.llamada);
      EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarMayor")));
      EXPECT_EQ(Cuentas(), m.anteriores);
      ASSERT_FALSE(mensajes.shown.isEmpty());
      EXPECT_EQ(mensajes.LastText(), Transaccion::TextoNadaGrabado());
      EXPECT_EQ(Cn().TransactionLevel(), 0);
      EXPECT_EQ(Progreso::Ventana(), nullptr);
      gContable().gUsuarioLogeado = QStringLiteral("ana");
      EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
    }
    // Retried once the refusal is lifted: the run replaces the table whole.
    AlMostrar a;
    a.antes = [&] { Cn().Execute(QStringLiteral("DROP TRIGGER rechazo")); };
    a.answers = QQueue<int>({vb::Retry});
    SetMessageService(&a);
    Correr(m.llamada);
    SetMessageService(&mensajes);
    EXPECT_EQ(a.shown.size(), 1);
    const QStringList todas = Cuentas();
    EXPECT_EQ(todas.count(QStringLiteral("10")), m.llamada.esMayor ? 2 : 1);
    EXPECT_EQ(todas.count(QStringLiteral("2")), m.llamada.esMayor ? 2 : 1);
    Sql(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE CUENTA = '10'"));
  }
}

TEST_F(CorridaTest, UnDeleteRechazadoTerminaLaCorridaAntesDeEscribirNadaSalvoConReintentar) {
  TresCuentas();
  Correr(Llamada());
  ASSERT_EQ(Filas().size(), 6);
  Directo(QStringLiteral("CREATE TRIGGER rechazo BEFORE DELETE ON AUX_MAYORES BEGIN SELECT RAISE(ABORT, 'no'); END"));
  for (const int respuesta : {vb::Abort, vb::Ignore, vb::Cancel}) {
    SCOPED_TRACE(respuesta);
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({respuesta});
    Correr(Llamada());
    EXPECT_TRUE(ErrorEn(QStringLiteral("GeneraAuxiliarMayor")));
    // Every account once: the old rows, never the new ones beside them.
    EXPECT_EQ(Cuentas(), (QStringList{"1101", "1101", "2", "2", "4101", "4101"}));
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    EXPECT_EQ(Progreso::Ventana(), nullptr);
  }
  // Retried once the delete can go through: the run replaces the rows.
  Agregar({D(11, 3), "10", "5", 'D', {}});
  AlMostrar m;
  m.antes = [&] { Cn().Execute(QStringLiteral("DROP TRIGGER rechazo")); };
  m.answers = QQueue<int>({vb::Retry});
  SetMessageService(&m);
  Correr(Llamada());
  SetMessageService(&mensajes);
  EXPECT_EQ(m.shown.size(), 1);
  EXPECT_EQ(Cuentas(), (QStringList{"10", "10", "1101", "1101", "2", "2", "4101", "4101"}));
}

// A run is marked complete only once its last row is written: while it writes, and
// after a run left at an error box, the reader refuses the table with its message.
TEST_F(CorridaTest, ElLectorRechazaUnaCorridaQueNoLlegoASuFin) {
  TresCuentas();
  const QString aviso = QStringLiteral(
      "El último proceso que generó AUX_MAYORES para el usuario ana no terminó: los datos están incompletos. "
      "Vuelva a generarlos antes de imprimir.");
  gContable().gUsuarioLogeado = QStringLiteral("ana");
  EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));  // never built: nothing to refuse

  std::optional<bool> aMitad;
  ProgresoConstructor::AntesDeAvanzar() = [&](const QString& linea2) {
    if (linea2 == QLatin1String("4101") && !aMitad) aMitad = Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES"));
  };
  mensajes.shown.clear();
  Correr(Llamada());
  ProgresoConstructor::AntesDeAvanzar() = nullptr;
  ASSERT_TRUE(aMitad.has_value());
  EXPECT_FALSE(*aMitad);
  ASSERT_EQ(mensajes.shown.size(), 1);
  EXPECT_EQ(mensajes.shown[0].text, aviso);
  EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Aviso al operador"));
  mensajes.shown.clear();
  EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
  EXPECT_TRUE(mensajes.shown.isEmpty());

  // Left at the error box of a refused row: the earlier complete table stays.
  Directo(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON AUX_MAYORES WHEN NEW.CUENTA = '2' "
                         "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
  mensajes.answers = QQueue<int>({vb::Abort});
  Correr(Llamada());
  EXPECT_EQ(Cuentas(), (QStringList{"1101", "1101", "2", "2", "4101", "4101"}));
  mensajes.shown.clear();
  EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
  EXPECT_TRUE(mensajes.shown.isEmpty());
  Directo(QStringLiteral("DROP TRIGGER rechazo"));

  // A mark left begun (a run an earlier version left half written) is refused, each
  // user with a run of his own.
  const QString cortada = QStringLiteral("UPDATE AUX_CORRIDAS SET Completa = 0, Fin = NULL WHERE Usuario = 'ana'");
  Sql(cortada);
  EXPECT_FALSE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
  EXPECT_EQ(mensajes.LastText(), aviso);
  gContable().gUsuarioLogeado = QStringLiteral("beto");
  EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("aux_mayores")));

  // Every mode marks its end: the trial balance, the opening-only run and the
  // cost-centre ledger.
  Llamada balance;
  balance.esMayor = false;
  Llamada apertura;
  apertura.desde = apertura.hasta = QStringLiteral("01/05/2025");
  const std::function<void()> modos[] = {
      [&] { Correr(balance); },
      [&] { Correr(apertura); },
      [&] {
        QStringList centros;
        Mayores().GeneraAuxiliarMayor(Pedido2025(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), true, true), centros);
      },
  };
  for (const auto& modo : modos) {
    Sql(cortada);
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    ASSERT_FALSE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
    modo();
    EXPECT_TRUE(Mayores().AuxiliarCompleto(QStringLiteral("AUX_MAYORES")));
  }
}

TEST_F(CorridaTest, CancelarEnLaSegundaDeTresCuentas) {
  TresCuentas();
  const struct {
    int respuesta;
    QStringList cuentas;
  } casos[] = {
      {vb::Yes, {"1101", "1101"}},
      {vb::No, {"1101", "1101", "2", "2", "4101", "4101"}},
  };
  // Account by account from the journal, and from the period's lines sorted once.
  for (const qint64 ordenar : {std::numeric_limits<qint64>::max(), qint64{1}})
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    SCOPED_TRACE(ordenar);
    MayoresAuxiliares::MayorLineasParaOrdenar() = ordenar;
    mensajes.shown.clear();
    mensajes.answers = QQueue<int>({c.respuesta});
    QString tituloAlReanudar;
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString& linea2) {
      if (linea2 == QLatin1String("2") && tituloAlReanudar.isNull()) {
        tituloAlReanudar = QStringLiteral("");
        auto* cancelar = Progreso::Ventana()->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        ASSERT_NE(cancelar, nullptr);
        QTest::mouseClick(cancelar, Qt::LeftButton);
      } else if (linea2 == QLatin1String("2") && Progreso::Ventana()) {
        tituloAlReanudar = Progreso::Ventana()->windowTitle();
      }
    };
    Correr(Llamada());
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_EQ(Cuentas(), c.cuentas);
    if (c.respuesta == vb::No) { EXPECT_EQ(tituloAlReanudar, QStringLiteral("Generando Reporte de Cuentas")); }
    EXPECT_EQ(Progreso::Ventana(), nullptr);
    EXPECT_EQ(Cn().TransactionLevel(), 0);
    // The sorted lines go with the run, however it ends.
    EXPECT_EQ(Cn().Execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'LINEAS_MAYOR'"))
                  .Fields().Item(0).Value().ToLong(), 0);
  }
}

TEST_F(CorridaTest, UnMayorLegalNoOfreceCancelarYElTituloSigueAlModo) {
  TresCuentas();
  const struct {
    bool esMayor;
    Variant copiadores, legal;
    const char* titulo;
    const char* linea1;
    bool cancelar;
  } casos[] = {
      {true, Variant(), Variant(), "Generando Reporte de Cuentas", "Generando Reporte de Cuentas", true},
      {true, Variant(true), Variant(), "Generando Reporte Copiadores", "Generando Reporte Copiadores", true},
      {true, Variant(), Variant(true), "Generando Reporte de Cuentas", "Procesando", false},
      {false, Variant(), Variant(true), "Generando Balance de Sumas y Saldos", "Procesando", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    QString titulo, linea1;
    bool cancelar = false;
    ProgresoConstructor::AntesDeAvanzar() = [&](const QString&) {
      QDialog* v = Progreso::Ventana();
      titulo = v->windowTitle();
      cancelar = v->findChild<QPushButton*>(QStringLiteral("cmdCancelar")) &&
                 v->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->isVisible();
    };
    Llamada l;
    l.esMayor = c.esMayor;
    l.todosLosCopiadores = c.copiadores;
    l.esArchivoLegal = c.legal;
    Correr(l);
    EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(cancelar, c.cancelar);
  }
}

TEST_F(CorridaTest, ElSqlQueEnviaLaCorridaCorreEnElMotorEmbebido) {
  // Dates at both ends of the period, bracketed names, a "d" side and amounts whose
  // sum a floating-point total would miss.
  Agregar({D(28, 2), "1101", "0.1", 'D', {}});
  Agregar({D(1, 3), "1101", "0.1", 'd', {}});
  Agregar({D(1, 3), "1101", "0.2", 'D', {}});
  Agregar({D(31, 3), "1101", "0.0001", 'H', {}});
  Agregar({D(1, 4), "1101", "5", 'H', {}});
  Llamada l;
  l.esMayor = false;
  Correr(l);
  EXPECT_EQ(Filas(), (QList<mayor::Fila>{Balance("1101", "0.1", "0.3", "0.0001", "0.3999")}));
  // The statements themselves, on the program's connection.
  gDB().gCnn.Execute(QStringLiteral("DELETE AUX_MAYORES WHERE USUARIO = 'ana'"));
  EXPECT_TRUE(Filas().isEmpty());
}
