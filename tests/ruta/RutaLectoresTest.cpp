// Every reader of accounts and journal lines goes through the data object's route:
// for a user without rights and with confidentiality on, an account that the
// synonyms hide is never shown; for an administrator it is. On a connection taken
// for Oracle, no statement reaches the engine in SQL Server's dialect.
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/SqlText.h"
#include "platform/ui/Listados.h"
#include "purges/Depuracion.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/Asignar_Datos.h"

#include <QDialog>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>

namespace {

class RutaLectores : public ContableFixture {
 protected:
  explicit RutaLectores(TempDatabase::Contenido contenido = TempDatabase::ConDemo) : ContableFixture(contenido) {}

  void SetUp() override {
    ContableFixture::SetUp();
    // The account with most lines of the year: every reader meets it.
    oculta = LeerTexto(QStringLiteral("SELECT TRIM(CUENTA) FROM MV_ASIENTOS GROUP BY TRIM(CUENTA) "
                                      "ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
    ASSERT_FALSE(oculta.isEmpty());
    // The synonyms hide it, as the server's do for a user without rights.
    for (const char* tabla : {"MA_CUENTAS", "MV_ASIENTOS"}) {
      const QString columna = QLatin1String(tabla) == QLatin1String("MA_CUENTAS") ? "CODIGO" : "CUENTA";
      Crudo(QStringLiteral("DROP VIEW SS_%1").arg(QLatin1String(tabla)));
      Crudo(QStringLiteral("CREATE VIEW SS_%1 AS SELECT * FROM %1 WHERE TRIM(%2) <> '%3'")
                .arg(QLatin1String(tabla), columna, oculta));
    }
    gDB().ReintentaConectar();  // the program's connection reads the new views
    ASSERT_TRUE(gDB().gOpenFlag);
    gContable().gUsuarioLogeado = QStringLiteral("ana");
    // The monthly balances start from the year before, closed.
    fixtures::AgregarEjercicio(Cn(), 2024, QDate(2024, 1, 1), QDate(2024, 12, 31));
  }

  void TearDown() override {
    DB_Dll::Confidencialidad = [] { return false; };
    ContableFixture::TearDown();
  }

  // Straight on the file, past the program's route.
 public:
  void Crudo(const QString& sql) {
    QSqlQuery q(base->Db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  QString LeerTexto(const QString& sql) {
    QSqlQuery q(base->Db());
    if (!q.exec(sql) || !q.next()) return QString();
    return q.value(0).toString();
  }
  QStringList Columna(const QString& sql) {
    QSqlQuery q(base->Db());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList r;
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
  }

  void ComoUsuario(bool administrador) {
    gDB().gEsAdmin = administrador;
    DB_Dll::Confidencialidad = [] { return true; };
  }

  QString oculta;
};

// A reader runs and gives the accounts it shows. A maintenance run that shows no
// account gives instead the accounts it was to clear and left: none, whoever runs it.
struct Lector {
  const char* nombre;
  std::function<QStringList(RutaLectores&)> correr;
  bool muestraCuentas = true;
};

QStringList Mayor(RutaLectores& f, bool esMayor, QStringList centros = {}) {
  gContable().gCcostos = centros;
  gContable().GeneraAuxiliarMayor(QStringLiteral("2025"), QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"),
                                  esMayor, !centros.isEmpty(), gContable().gCcostos, Variant(), Variant(), Variant(),
                                  Variant());
  return f.Columna(QStringLiteral("SELECT CUENTA FROM AUX_MAYORES WHERE TRIM(Usuario) = 'ana'"));
}

// The readers, each as the program runs it.
std::vector<Lector> Lectores() {
  return {
      {"mayor", [](RutaLectores& f) { return Mayor(f, true); }},
      {"balance", [](RutaLectores& f) { return Mayor(f, false); }},
      {"mayor por centros de costo",
       [](RutaLectores& f) {
         // The demo company has no cost-centre lines: the lines of the year go to centre 1.
         f.Crudo(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
         f.Crudo(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, FECHA, [NUMERO ASIENTO], "
                                "Secuencia, Tipo_Reg, Mes_Operativo, [DEBE-HABER], IMPORTE) SELECT '1', PERIODO, "
                                "CUENTA, FECHA, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, MES_OPERATIVO, [DEBE-HABER], "
                                "IMPORTE FROM MV_ASIENTOS"));
         return Mayor(f, true, {QStringLiteral("1")});
       }},
      {"saldos mensuales",
       [](RutaLectores& f) {
         // Every account adjustable, so each one with lines has its months.
         f.Crudo(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 1, BIENES = 0, CODIGO_DEPREC_ACUMULADA = NULL"));
         gContable().GeneraAuxiliarSaldosMensuales(QStringLiteral("01/2025"), QStringLiteral("12/2025"), false);
         return f.Columna(QStringLiteral("SELECT Cuenta FROM AUX_SALDOSMENSUALES WHERE TRIM(Usuario) = 'ana'"));
       }},
      {"subdiarios",
       [](RutaLectores& f) {
         const QString tipo = f.LeerTexto(QStringLiteral("SELECT TIPO_REG FROM MV_ASIENTOS WHERE TRIM(CUENTA) = '%1' "
                                                         "AND TRIM(TIPO_REG) <> '' LIMIT 1").arg(f.oculta));
         QString desde = QStringLiteral("01/01/2025"), hasta = QStringLiteral("31/12/2025");
         Lbc_Asiento a;
         a.GeneraAuxiliarSubdiarios(desde, hasta, tipo);
         return f.Columna(QStringLiteral("SELECT cuenta_D FROM AUX_SUBDIARIOS UNION SELECT cuenta_H FROM AUX_SUBDIARIOS"));
       }},
      {"saldos de Velmar",
       [](RutaLectores& f) {
         // The account is the one counterpart of the definition, every other one principal:
         // each entry through it gives control rows on it.
         f.Crudo(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
         f.Crudo(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) SELECT 'FF2025', CODIGO "
                                "FROM MA_CUENTAS WHERE TITULO = 0 AND TRIM(CODIGO) <> '%1'").arg(f.oculta));
         f.Crudo(QStringLiteral("DELETE FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) = '%1'").arg(f.oculta));
         f.Crudo(QStringLiteral("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) "
                                "SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, '%1' FROM [MA_VELM-DETALLE] "
                                "WHERE TRIM(CUENTA) <> '' LIMIT 1").arg(f.oculta));
         EXPECT_TRUE(KtVelmRp::ArmarSaldosVelm(QStringLiteral("FF2025")));
         return f.Columna(QStringLiteral("SELECT CUENTA FROM MA_VELM_CONTROL"));
       }},
      {"proyeccion de Velmar",
       [](RutaLectores& f) {
         // The opening balance is the sum over the principal accounts: with the account
         // among them it shows when the sum moves.
         const QString otra = f.LeerTexto(QStringLiteral("SELECT TRIM(CUENTA) FROM MV_ASIENTOS WHERE "
                                                         "ES_SALDO_APERTURA = 1 AND TRIM(CUENTA) <> '%1' LIMIT 1")
                                              .arg(f.oculta));
         const auto saldo = [&](const QStringList& principales) {
           f.Crudo(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
           for (const QString& c : principales)
             f.Crudo(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES ('FF2025', "
                                    "'%1')").arg(c));
           return ObtieneSaldoInicial(QStringLiteral("FF2025"), QStringLiteral("01/2025")).ToCurrency();
         };
         const Currency sinOculta = saldo({otra});
         QStringList vistas;
         if (sinOculta != Currency()) vistas << otra;
         if (saldo({otra, f.oculta}) != sinOculta) vistas << f.oculta;
         return vistas;
       }},
      {"planillas de bienes de uso",
       [](RutaLectores& f) {
         // An asset of the year booked on the account, and one on another account.
         const QString otra = f.LeerTexto(QStringLiteral("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE TITULO = 0 AND "
                                                         "TRIM(CODIGO) <> '%1' LIMIT 1").arg(f.oculta));
         f.Crudo(QStringLiteral("DELETE FROM MA_BIENES"));
         for (const auto& [codigo, cuenta] : {std::pair{1, f.oculta}, std::pair{2, otra}})
           f.Crudo(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                                  "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                                  "Valor_Recupero) VALUES (%1, 'Bien', '%2', '%2', '%2', '2025-03-01 00:00:00', 10, "
                                  "2025, 1000, 1000, 10, 0)").arg(codigo).arg(cuenta));
         PlanillaCalculo planilla;
         CajasGeneracion cajas{QString(), QString(), QStringLiteral("12")};
         auto& mensajes = dynamic_cast<ScriptedMessageService&>(Messages());
         const qsizetype antes = mensajes.shown.size();
         GeneracionPlanillas::GeneraPlanillas(planilla, QStringLiteral("0"), QStringLiteral("99999999999"), cajas);
         // The user without rights is told how many assets were left out, never which.
         const bool oculto = gDB().Ruta(QStringLiteral("SELECT * FROM MA_CUENTAS")).contains(QLatin1String("SS_"));
         if (oculto) {
           EXPECT_EQ(mensajes.shown.size(), antes + 1);
           if (mensajes.shown.size() == antes + 1) {
             EXPECT_EQ(mensajes.shown.last().text, "La planilla deja fuera 1 bien de uso imputado a una cuenta que su "
                                                   "usuario no puede ver: no se realizarán sus asientos.");
             EXPECT_FALSE(mensajes.shown.last().text.contains(f.oculta));
             mensajes.shown.removeLast();
           }
         }
         QStringList vistas;
         if (planilla.ArchivoPlanillas.isEmpty()) return vistas;
         ArchivoPlanilla archivo;
         archivo.Abrir(planilla.ArchivoPlanillas);
         for (qint64 n = 1; n <= archivo.CantidadRegistros(); ++n)
           vistas << archivo.Leer(n).Recortado(RegPlanilla::Cuenta_Contable);
         archivo.Cerrar();
         QFile::remove(planilla.ArchivoPlanillas);
         return vistas;
       }},
      {"busquedas",
       [](RutaLectores& f) {
         QStringList vistas;
         if (gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), f.oculta, QStringLiteral("CODIGO"))) vistas << f.oculta;
         vistas << gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), f.oculta, QStringLiteral("CODIGO"),
                                    QStringLiteral("CODIGO")).ToString().trimmed();
         ado::Recordset rs;
         gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"), rs);
         for (; !rs.Eof(); rs.MoveNext()) vistas << rs.Value(QStringLiteral("CODIGO")).ToString().trimmed();
         return vistas;
       }},
      {"listado de cuentas",
       [](RutaLectores&) {
         // A listing opens its own connection on the program's connection text.
         QDialog* ventana = Listados::MostrarPlanilla(
             QStringLiteral("select CODIGO,DESCRIPCION,DV from ma_cuentas where TITULO = 0"), gDB().gConnString);
         QStringList vistas;
         auto* grilla = ventana->findChild<QTableWidget*>(QStringLiteral("grdPlanilla"));
         for (int i = 0; grilla && i < grilla->rowCount(); ++i)
           if (grilla->item(i, 0)) vistas << grilla->item(i, 0)->text().trimmed();
         delete ventana;
         return vistas;
       }},
      // Last: it clears the first half of the year's journal.
      {"depuracion de asientos",
       [](RutaLectores& f) {
         // Its batches are a tenth of the lines it counts; the last statement takes the
         // rest, so the count decides the batches, never which lines go.
         EXPECT_TRUE(Depuracion::DepuraAsientos(QDate(2025, 7, 1)));
         return f.Columna(QStringLiteral("SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE FECHA < '2025-07-01'"));
       },
       false},
  };
}

// The demo company as a server's database holds it: the suite's tables alone, the
// program taking every server path on it. Each reader gives, to an administrator,
// the rows it gives on the embedded file.
class RutaLectoresServidor : public RutaLectores {
 protected:
  RutaLectoresServidor() : RutaLectores(TempDatabase::ServidorDemo) {}

  // Every reader in turn, as an administrator: what each shows, sorted, and the
  // rows it left in the work tables.
  QList<QStringList> Correr() {
    QList<QStringList> vistos;
    for (const Lector& l : Lectores()) {
      SCOPED_TRACE(l.nombre);
      ComoUsuario(true);
      QStringList vistas = l.correr(*this);
      vistas.sort();
      vistos << vistas;
      for (const char* tabla : {"AUX_MAYORES", "AUX_SUBDIARIOS", "AUX_SALDOSMENSUALES"})
        vistos << QStringList{QLatin1String(tabla), LeerTexto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)))};
      EXPECT_EQ(Cn().TransactionLevel(), 0);
    }
    vistos << QStringList{LeerTexto(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"))};
    vistos << Numerar();
    for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    mensajes.shown.clear();
    return vistos;
  }

  // Voucher numbering: each type's proposal, its counter advanced by the program, and
  // the proposal that follows.
  QStringList Numerar() {
    QStringList numeros;
    for (const QString& codigo : Columna(QStringLiteral("SELECT CODIGO FROM TA_COMPROBANTES ORDER BY CODIGO"))) {
      QString tc = codigo, suc, nro, letra = QStringLiteral("A"), unidad;
      bool modifica = false;
      bool verificar = true;
      Obtener_Nro_Comprobante(tc, suc, nro, letra, modifica, verificar, unidad);
      EXPECT_TRUE(gContable().GrabaUltimoCpte(codigo, QStringLiteral("CONTABLE"), suc,
                                              QString::number(nro.toInt() + 1), letra));
      QString tc2 = codigo, suc2, nro2, letra2 = letra, unidad2;
      Obtener_Nro_Comprobante(tc2, suc2, nro2, letra2, modifica, verificar, unidad2);
      numeros << QStringList{codigo, suc, nro, letra, suc2, nro2, letra2}.join(QLatin1Char('|'));
    }
    EXPECT_FALSE(numeros.isEmpty());
    return numeros;
  }
};

TEST_F(RutaLectoresServidor, EnLaBaseDelServidorCadaLectorDaLasMismasFilasQueEnElArchivo) {
  ASSERT_EQ(Cn().Kind(), ado::EngineKind::SqlServer);
  EXPECT_TRUE(LeerTexto(QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('AUX_CORRIDAS', 'TA_TALONARIOS')"))
                  .isEmpty());
  const QList<QStringList> servidor = Correr();
  // The same readers on the embedded demo company.
  TearDown();
  contenido_ = TempDatabase::ConDemo;
  ResetGlobalContable();
  ResetGlobalDB();
  SetUp();
  ASSERT_EQ(Cn().Kind(), ado::EngineKind::Sqlite);
  const QList<QStringList> embebido = Correr();
  ASSERT_EQ(servidor.size(), embebido.size());
  for (qsizetype i = 0; i < servidor.size(); ++i) EXPECT_EQ(servidor[i], embebido[i]) << i;
}

TEST_F(RutaLectores, LaCuentaOcultaNoSeMuestraSinDerechosYSiAlAdministrador) {
  for (const Lector& l : Lectores()) {
    for (const bool administrador : {false, true}) {
      SCOPED_TRACE(std::string(l.nombre) + (administrador ? " (administrador)" : " (sin derechos)"));
      ComoUsuario(administrador);
      const QStringList vistas = l.correr(*this);
      if (l.muestraCuentas) {
        EXPECT_FALSE(vistas.isEmpty());
        EXPECT_EQ(vistas.contains(oculta), administrador) << vistas.join(' ').toStdString();
      } else {
        EXPECT_TRUE(vistas.isEmpty()) << vistas.join(' ').toStdString();
      }
      EXPECT_EQ(Cn().TransactionLevel(), 0);
    }
  }
  for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The constructs of SQL Server's dialect that Oracle's rewriting replaces.
QStringList DialectoSqlServer(const QString& sentencia) {
  QStringList hallados;
  for (const SqlText::Token& t : SqlText::Tokenize(sentencia)) {
    if (t.kind == SqlText::Token::Bracket) hallados << t.text;
    if (t.kind != SqlText::Token::Word) continue;
    for (const char* palabra : {"TOP", "ISNULL", "CONVERT", "LEN", "SUBSTRING"})
      if (t.IsWord(palabra)) hallados << t.text;
  }
  return hallados;
}

TEST_F(RutaLectores, EnOracleNingunaSentenciaLlegaEnElDialectoDeSqlServer) {
  ComoUsuario(false);
  // Taken for Oracle: each statement's Oracle text is kept, and the engine, which is
  // SQLite, runs the same statement routed without the dialect.
  QStringList enviadas;
  gDB().gMotor = ado::EngineKind::Oracle;
  gDB().gCnn.SetStatementHook([&](const QString& sentencia) {
    enviadas << gDB().Ruta(sentencia);
    gDB().gMotor = ado::EngineKind::Sqlite;
    const QString ejecutada = gDB().Ruta(sentencia);
    gDB().gMotor = ado::EngineKind::Oracle;
    return ejecutada;
  });
  for (const Lector& l : Lectores()) {
    SCOPED_TRACE(l.nombre);
    const int antes = enviadas.size();
    l.correr(*this);
    EXPECT_GT(enviadas.size(), antes);
  }
  gDB().gMotor = ado::EngineKind::Sqlite;
  for (const QString& s : enviadas) EXPECT_TRUE(DialectoSqlServer(s).isEmpty()) << s.toStdString();
}

}  // namespace
