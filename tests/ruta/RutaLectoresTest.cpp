// Test kind: screen
// Every reader of accounts and journal lines goes through the data object's route:
// for a user without rights and with confidentiality on, an account that the
// synonyms hide is never shown; for an administrator it is. On a connection taken
// for Oracle, every statement reaches the engine in Oracle's form; taken for SQL
// Server, every date reads the same in any language.
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "assets/AnularControl.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/AsientosFixture.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/frmAnulPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"
#include "auxledgers/MayoresAuxiliares.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/SqlText.h"
#include "catalogo/Catalogo.h"
#include "platform/ado/Connection.h"
#include "app/KTStuffContable.h"
#include "assets/FrmTa_Bienes.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "publications/AlmacenPublicaciones.h"
#include "support/DialectoGrabado.h"
#include "platform/ui/Listados.h"
#include "platform/util/ArchivosIni.h"
#include "publications/FrmMarcadores.h"
#include "purges/Depuracion.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"
#include "interfaces/MascaraImportacion.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "support/DefinicionInterfaz.h"
#include "support/MascaraEjemplo.h"
#include "support/MovimientosDepurables.h"
#include "ruta/SoloEmbebido.h"
#include "schema/EsquemaEmbebido.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/Asignar_Datos.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include <optional>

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

  // Every stored balance of the definitions and every control row, one text a row.
  QStringList Guardados() {
    QStringList saldos;
    for (int n = 1; n <= 12; ++n) saldos << QStringLiteral("quote(SALDOPERIODO%1)").arg(n);
    return Columna(QStringLiteral("SELECT ID || '|' || CUENTA || '|' || ") + saldos.join(QStringLiteral(" || '|' || ")) +
                   QStringLiteral(" FROM [MA_VELM-DETALLE] ORDER BY ID")) +
           Columna(QStringLiteral("SELECT quote(CODIGO_VELM) || quote(NOMBRE_GRUPO) || quote(NOMBRE_SUBGRUPO) || "
                                  "quote(PERIODO) || quote(CUENTA) || quote(IMPORTE) || quote([DEBE-HABER]) "
                                  "FROM MA_VELM_CONTROL ORDER BY 1"));
  }

  // The accounts of the demo definition's rows that hold a balance of the user's own,
  // worked out for him from what he may read.
  QStringList CuentasConCifras() {
    const std::optional<KtVelmRp::SaldosCalculados> suyos =
        KtVelmRp::CalcularSaldos(QStringLiteral("FF2025"), QStringLiteral("Asignar_Datos"));
    QStringList cuentas;
    EXPECT_TRUE(suyos.has_value());
    for (int i = 0; suyos && i < suyos->Saldos.size(); ++i)
      if (suyos->Saldos.at(i) != SaldosVelmar{}) cuentas << suyos->Definicion.Filas.at(i).Cuenta.trimmed();
    return cuentas;
  }

  // A postable account other than the hidden one.
  QString OtraCuenta() {
    return LeerTexto(QStringLiteral("SELECT TRIM(CODIGO) FROM MA_CUENTAS WHERE TITULO = 0 AND TRIM(CODIGO) <> '%1' "
                                    "ORDER BY CODIGO LIMIT 1").arg(oculta));
  }

  // The demo definition with the account as the one counterpart, every other one
  // principal: each entry through it gives control rows on it.
  void VelmarConLaCuenta() {
    Crudo(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
    Crudo(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) SELECT 'FF2025', CODIGO "
                         "FROM MA_CUENTAS WHERE TITULO = 0 AND TRIM(CODIGO) <> '%1'").arg(oculta));
    Crudo(QStringLiteral("DELETE FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) = '%1'").arg(oculta));
    Crudo(QStringLiteral("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) "
                         "SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, '%1' FROM [MA_VELM-DETALLE] "
                         "WHERE TRIM(CUENTA) <> '' LIMIT 1").arg(oculta));
  }

  // That definition with its balances stored by the administrator's update, whoever the
  // user is; what it stored.
  QStringList GuardadosPorElAdministrador() {
    VelmarConLaCuenta();
    const bool administrador = gDB().gEsAdmin;
    gDB().gEsAdmin = true;
    EXPECT_TRUE(KtVelmRp::ArmarSaldosVelm(QStringLiteral("FF2025")));
    gDB().gEsAdmin = administrador;
    return Guardados();
  }

  // A received batch of that number with a line on each account, dated in 2025.
  void Recepcion(int numero, const QStringList& cuentas) {
    Crudo(QStringLiteral("INSERT INTO TESTIGO_RECEPCION (ID, Fecha_Hora, Usuario, Archivo, Registros_Leidos, "
                         "Registros_Ignorados, Total_Lineas) VALUES (%1, '2025-02-01 10:00:00', 'ADMIN', 'r.txt', %2, "
                         "0, %2)").arg(numero).arg(cuentas.size()));
    int secuencia = 0;
    for (const QString& cuenta : cuentas)
      Crudo(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA, "
                           "CUENTA, FECHA, [DEBE-HABER], IMPORTE, TC, SUCURSAL, NUMERO, LETRA, NRO_TRANSMISION) VALUES "
                           "('2025', 2, 9001, 'RC', %1, '%2', '2025-02-03 00:00:00', 'D', 10, 'FC', '0001', '00000123', "
                           "'A', %3)").arg(++secuencia).arg(cuenta).arg(numero));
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
  MayoresAuxiliares(gContable())
      .GeneraAuxiliarMayor({QStringLiteral("2025"), QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), esMayor,
                            !centros.isEmpty()},
                           gContable().gCcostos);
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
         MayoresAuxiliares(gContable())
             .GeneraAuxiliarSaldosMensuales(QStringLiteral("01/2025"), QStringLiteral("12/2025"), false);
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
         // The administrator's update stores the definition's balances; the user's own
         // update stores them only when nothing is hidden from him. Refused, it says so,
         // naming nothing, and the stored rows stay the administrator's.
         const QStringList guardadas = f.GuardadosPorElAdministrador();
         const bool administrador = gDB().gEsAdmin;
         auto& mensajes = dynamic_cast<ScriptedMessageService&>(Messages());
         const qsizetype antes = mensajes.shown.size();
         EXPECT_EQ(KtVelmRp::ArmarSaldosVelm(QStringLiteral("FF2025")), administrador);
         if (!administrador && mensajes.shown.size() == antes + 1) {
           EXPECT_TRUE(mensajes.shown.last().text.startsWith(QStringLiteral("Su usuario no puede ver todas las cuentas")));
           EXPECT_FALSE(mensajes.shown.last().text.contains(f.oculta));
           mensajes.shown.removeLast();
         }
         EXPECT_EQ(mensajes.shown.size(), antes);
         if (administrador) return f.Columna(QStringLiteral("SELECT CUENTA FROM MA_VELM_CONTROL"));
         // What he is shown instead: his own figures.
         EXPECT_EQ(f.Guardados(), guardadas);
         return f.CuentasConCifras();
       }},
      {"saldos de Velmar que muestra la proyeccion",
       [](RutaLectores& f) {
         // Stored last by the administrator, the balances are not what a user without
         // rights is shown: his are worked out from what he may read, and nothing is
         // stored. The accounts given are those of the rows with a figure of his.
         const QStringList guardadas = f.GuardadosPorElAdministrador();
         const QStringList vistas = f.CuentasConCifras();
         EXPECT_EQ(f.Guardados(), guardadas);
         return vistas;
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
      {"agrupaciones",
       [](RutaLectores& f) {
         // A grouping saved with the account and another one: 990 and 10.
         const QString otra = f.OtraCuenta();
         f.Crudo(QStringLiteral("DELETE FROM AUX_TOTALES"));
         f.Crudo(QStringLiteral("DELETE FROM AUX_TOTALES_DET"));
         f.Crudo(QStringLiteral("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-GRUPO')"));
         f.Crudo(QStringLiteral("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-GRUPO', '%1', "
                                "990), ('01-GRUPO', '%2', 10)").arg(f.oculta, otra));
         FrmMarcadores m;
         QStringList vistas;
         for (QTreeWidgetItemIterator it(m.TreeView1()); *it; ++it) {
           const QString clave = FrmMarcadores::Clave(*it);
           if (clave.startsWith(QLatin1Char('C'))) vistas << clave.section(QLatin1Char('|'), 2, 2);
         }
         for (int i = 0; i < m.lstCuentas()->count(); ++i)
           vistas << m.lstCuentas()->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed();
         // The group's total shows the account's balance too.
         const Currency total = m.lObtieneSumatoriaGrupo(QStringLiteral("01-GRUPO"));
         EXPECT_TRUE(total == Currency::FromInt(10) || total == Currency::FromInt(1000)) << total.ToDouble();
         if (total != Currency::FromInt(10)) vistas << f.oculta;
         return vistas;
       }},
      {"anulacion de planillas",
       [](RutaLectores& f) {
         // A posted calculation of the account and one of another account.
         const QString otra = f.OtraCuenta();
         f.Crudo(QStringLiteral("DELETE FROM CONTROL_MV_CALCULO"));
         f.Crudo(QStringLiteral("INSERT INTO CONTROL_MV_CALCULO (ID, FECHA, RESPONSABLE, PERIODO, MES_OPERATIVO, "
                                "[NUMERO ASIENTO], CUENTA, ANULADO) VALUES (1, '2025-12-31 00:00:00', 'ADMIN', '2025', "
                                "12, 1, '%1', 0), (2, '2025-12-31 00:00:00', 'ADMIN', '2025', 12, 2, '%2', 0)")
                     .arg(f.oculta, otra));
         frmAnulPlanilla a;
         QStringList vistas;
         const auto lista = [&] {
           for (int i = 0; i < a.ListView1->topLevelItemCount(); ++i) vistas << a.ListView1->topLevelItem(i)->text(3).trimmed();
         };
         for (QTreeWidgetItemIterator it(a.TreeView1); *it; ++it) {
           a.TreeView1_NodeClick(*it);
           lista();
         }
         // Asked for by its number, the control of the account lists nothing either.
         a.ListView1->clear();
         QString id = QStringLiteral("1");
         a.Cargar_Control(id);
         lista();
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
// program taking every server path on it. Every reader and every job that writes
// gives, to an administrator, what it gives on the embedded file: the same accounts
// shown and the same rows left in each table it writes.
class RutaLectoresServidor : public RutaLectores {
 protected:
  RutaLectoresServidor() : RutaLectores(TempDatabase::ServidorDemo) {}

  // Columns that only the embedded file has (letter R's counters), and the moment a
  // row was written.
  static QStringList SinR(QStringList otras = {}) {
    return otras << "R_SUC_DEFAULT" << "R_ULTIMO_NRO" << "R_NRO_DESDE" << "R_NRO_HASTA" << "VenceR";
  }

 public:
  // What a run leaves, by "job: table" (or "job" for what it shows), each a sorted list.
  using Huella = QMap<QString, QStringList>;

  struct Tabla {
    QString nombre;
    QStringList sin;  // columns left out of the comparison
  };
  // A job that writes, as the program runs it, and the tables it writes. It gives
  // what it shows, and takes the boxes it shows on the way.
  struct Escritura {
    const char* nombre;
    std::function<QStringList(RutaLectoresServidor&)> correr;
    std::vector<Tabla> tablas;
  };

  QStringList Numerar();
  static std::vector<Escritura> Escrituras();

  Huella Correr() {
    Huella h;
    const auto tomar = [&](const QString& trabajo, const Tabla& t) {
      h[trabajo + QStringLiteral(": ") + t.nombre] = prueba::Tabla(base->Db(), t.nombre, t.sin);
    };
    for (const Lector& l : Lectores()) {
      SCOPED_TRACE(l.nombre);
      ComoUsuario(true);
      QStringList vistas = l.correr(*this);
      vistas.sort();
      h[QLatin1String(l.nombre)] = vistas;
      for (const char* tabla : {"AUX_MAYORES", "AUX_SUBDIARIOS", "AUX_SALDOSMENSUALES"}) tomar(l.nombre, {tabla, {"ID"}});
      EXPECT_EQ(Cn().TransactionLevel(), 0);
    }
    for (const Escritura& e : Escrituras()) {
      SCOPED_TRACE(e.nombre);
      ComoUsuario(true);
      h[QLatin1String(e.nombre)] = e.correr(*this);
      for (const Tabla& t : e.tablas) tomar(e.nombre, t);
      EXPECT_EQ(Cn().TransactionLevel(), 0);
    }
    for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    mensajes.shown.clear();
    return h;
  }

  // The boxes a job shows on the way, taken off the record; their texts.
  QStringList Mostrados() {
    QStringList textos;
    for (const auto& m : mensajes.shown) textos << m.text.trimmed();
    mensajes.shown.clear();
    return textos;
  }

  // The journal-entry services of the posting and its annulment.
  std::optional<Lbc_Asiento> asiento;
};

// Voucher numbering: each type's proposal, its counter advanced by the program, and
// the proposal that follows.
QStringList RutaLectoresServidor::Numerar() {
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

std::vector<RutaLectoresServidor::Escritura> RutaLectoresServidor::Escrituras() {
  const Tabla comprobantes{"TA_COMPROBANTES", SinR({"fechahora_modificacion"})};
  const Tabla diario{"MV_ASIENTOS", {"ID", "Cotizacion", "FECHAHORA_GRABACION"}};
  const Tabla controles{"CONTROL_MV_CALCULO", {"FECHA"}};
  const Tabla calculos{"MV_CALCULO_BIENES", {"ID"}};
  std::vector<Tabla> depuradas;
  for (const QString& t : depurables::kTablas) depuradas.push_back({t, {"ID", "Cotizacion"}});
  depuradas.push_back({"TA_CONFIGURACION", {}});
  depuradas.push_back(comprobantes);
  return {
      {"numeracion de comprobantes", [](RutaLectoresServidor& f) { return f.Numerar(); },
       {comprobantes, {"V_TA_CPTE", SinR()}}},
      {"contabilizacion de bienes de uso",
       [](RutaLectoresServidor& f) {
         // Two account groups of one asset each, posted with the demo's voucher type
         // "AS" from the number its counter proposes.
         for (const char* cuenta : AsientosFixture::kCuentas)
           fixtures::AgregarCuenta(f.Cn(), QString::fromLatin1(cuenta), QStringLiteral("Cuenta"));
         f.Crudo(QStringLiteral("DELETE FROM CONTROL_MV_CALCULO"));
         KTStuffContable::gUsuarioSesion = QStringLiteral("ANA");
         KTStuffContable::gUNegocio = QStringLiteral("   1");
         vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
         std::vector<Renglon> filas = AsientosFixture::UnBien(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1.5.01"));
         for (const Renglon& r : AsientosFixture::UnBien(QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("1.5.02")))
           filas.push_back(r);
         QString ruta;
         {
           ArchivoPlanilla archivo;
           ruta = archivo.Crear(f.carpeta.path(), QTime(10, 0));
           for (const Renglon& r : filas) archivo.Agregar(ARegistro(r));
         }
         CajasAsiento cajas{"4.9.01", "AS", "0001", "00000001", "X", "31/12/2025"};
         f.asiento.emplace();
         EXPECT_TRUE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *f.asiento));
         QFile::remove(ruta);
         return QStringList{cajas.NUMERO};
       },
       {diario, controles, calculos, comprobantes}},
      {"anulacion de la contabilizacion",
       [](RutaLectoresServidor& f) {
         QString control = f.LeerTexto(QStringLiteral("SELECT MIN(ID) FROM CONTROL_MV_CALCULO"));
         EXPECT_TRUE(AnularControl::Anular_Control(control, *f.asiento));
         return f.Mostrados();
       },
       {diario, controles, calculos, comprobantes}},
      {"anulacion de recepcion",
       [](RutaLectoresServidor& f) {
         // Two batches whose lines share every column of the journal's line identity
         // but the batch: the one annulled goes whole, the other stays.
         const QStringList cuentas{f.oculta, f.OtraCuenta()};
         f.Recepcion(50, cuentas);
         f.Recepcion(51, cuentas);
         FrmTransmisiones pantalla;
         EXPECT_TRUE(pantalla.Anular_Transmision(50));
         return f.Mostrados();
       },
       {diario, {"TESTIGO_RECEPCION", {}}}},
      {"mayor por aplicacion",
       [](RutaLectoresServidor& f) {
         // A voucher of the account with two applications and one without any.
         const QString cuenta = f.LeerTexto(QStringLiteral("SELECT TRIM(CUENTA) FROM MV_ASIENTOS WHERE TRIM(TC) <> '' "
                                                           "AND ESRESUMEN = 0 AND FECHA >= '2025-01-01' GROUP BY "
                                                           "TRIM(CUENTA) ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
         f.Crudo(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE, TCO_ORIGEN, "
                                "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) SELECT CUENTA, TC, SUCURSAL, NUMERO, LETRA, "
                                "IMPORTE / 2, 'FC', '0001', N, 'A' FROM (SELECT CUENTA, TC, SUCURSAL, NUMERO, LETRA, "
                                "IMPORTE FROM MV_ASIENTOS WHERE TRIM(CUENTA) = '%1' AND TRIM(TC) <> '' AND FECHA >= "
                                "'2025-01-01' ORDER BY FECHA, TC, SUCURSAL, NUMERO LIMIT 1) CROSS JOIN (SELECT "
                                "'00000001' AS N UNION ALL SELECT '00000002')").arg(cuenta));
         MayoresAuxiliares::PedidoMayor pedido(QStringLiteral("2025"), QStringLiteral("01/01/2025"),
                                               QStringLiteral("31/12/2025"));
         pedido.CuentaDesde = Variant(cuenta);
         pedido.CuentaHasta = Variant(cuenta);
         pedido.CtaPorAplicacion = true;
         gContable().gCcostos.clear();
         MayoresAuxiliares(gContable()).GeneraAuxiliarMayor(pedido, gContable().gCcostos);
         EXPECT_NE(f.LeerTexto(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE TRIM(AP_NUMERO) = '00000002'")),
                   "0");
         return f.Mostrados();
       },
       {{"AUX_MAYORES", {"ID"}}}},
      {"mascaras de importacion",
       [](RutaLectoresServidor& f) {
         using namespace MascaraImportacion;
         // Two masks saved, then the first saved again with one structure row.
         BufferCajas estructura = NuevaEstructura(), equivalencias = NuevaEquivalencia();
         estructura.SetCampo(1, NOMBRE, QStringLiteral("COD"));
         estructura.SetCampo(1, LONGITUD, QStringLiteral("12"));
         estructura.SetCampo(2, NOMBRE, QStringLiteral("DESC"));
         equivalencias.SetCampo(1, Codigo_Leido, QStringLiteral("RI"));
         equivalencias.SetCampo(1, Equivalencia, QStringLiteral("1"));
         for (const char* nombre : {"O'Brien", "Ventas"})
           EXPECT_TRUE(Grabar(f.Cn(), mascaras::Ejemplo(QString::fromLatin1(nombre)), estructura, equivalencias,
                              QStringLiteral("Interfaz de Cuentas")));
         BufferCajas una = NuevaEstructura();
         una.SetCampo(1, NOMBRE, QStringLiteral("X"));
         EXPECT_TRUE(Grabar(f.Cn(), mascaras::Ejemplo(QStringLiteral("O'Brien")), una, NuevaEquivalencia(), QString()));
         // The wizard's voucher-import definition saved, then loaded back and saved
         // again with a field less.
         FrmTA_Interface asistente;
         asistente.Modo = ModoEdicion::Alta;
         definiciones::Escribir(asistente, QStringLiteral("Ventas D'Or"));
         asistente.Actualizar_Datos();
         EXPECT_FALSE(asistente.HayError);
         asistente.CajaEncabezado(0)->setText(QStringLiteral("Ventas D'Or"));
         asistente.Asignar_Datos();
         EXPECT_TRUE(asistente.EsModificacion());
         asistente.PagEstructura->Estructura.Buffer.BorrarFila(2);
         asistente.Actualizar_Datos();
         EXPECT_FALSE(asistente.HayError);
         return f.Mostrados();
       },
       {{"TA_IMPORTACUENTAS", {}},
        {"TA_IMPORTACUENTASDETALLE", {}},
        {"EQ_CONDIVA_IMPORTACION", {}},
        {"TA_INTERFACES", {"ID"}},
        {"TA_INTERFACES_DETALLE", {"ID"}},
        {"EQ_TC_INTERFACE", {"ID"}},
        {"EQ_CTA_INTERFACE", {"ID"}},
        {"EQ_COND_INTERFACES", {"ID"}}}},
      // Last: it clears what was before 2025.
      {"depuracion por ejercicio",
       [](RutaLectoresServidor& f) {
         // The year 2024 closed, with movements in every table the purge touches, and
         // the opening-balance type its stock step needs.
         f.Crudo(QStringLiteral("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = '2024'"));
         depurables::Movimientos(f.Cn());
         depurables::TipoSI(f.Cn());
         FrmDep d;
         EXPECT_TRUE(d.PorEjercicio());
         d.txtFields->setEditText(QStringLiteral("2024"));
         f.mensajes.answers.enqueue(vb::Yes);
         d.CmdAceptar->click();
         const QStringList mostrados = f.Mostrados();
         EXPECT_TRUE(!mostrados.isEmpty() && mostrados.last().startsWith(QStringLiteral("El proceso finalizó con éxito")))
             << mostrados.join('\n').toStdString();
         return mostrados;
       },
       depuradas},
  };
}

TEST_F(RutaLectoresServidor, EnLaBaseDelServidorCadaTrabajoMuestraYEscribeLasMismasFilasQueEnElArchivo) {
  ASSERT_EQ(Cn().Kind(), ado::EngineKind::SqlServer);
  // The suite's tables alone: no run marks, no receipt books, no counters of letter
  // R; V_TA_CPTE the suite's own view, which nothing writes through.
  EXPECT_TRUE(LeerTexto(QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('AUX_CORRIDAS', 'TA_TALONARIOS') "
                                       "OR (type = 'trigger' AND tbl_name = 'V_TA_CPTE')"))
                  .isEmpty());
  EXPECT_EQ(LeerTexto(QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'V_TA_CPTE'")), "view");
  EXPECT_TRUE(LeerTexto(QStringLiteral("SELECT name FROM pragma_table_info('TA_COMPROBANTES') WHERE name LIKE 'R\\_%' "
                                       "ESCAPE '\\'"))
                  .isEmpty());
  // Nor the columns the embedded schema adds to the suite's tables: the journal has
  // no ID, the program tells its lines apart by their identity.
  for (const char* tabla : {"MV_ASIENTOS", "MV_ASIENTOSCCOSTO", "EQ_TC_INTERFACE", "AUX_MAYORES"})
    EXPECT_TRUE(LeerTexto(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE name = 'ID'").arg(tabla)).isEmpty())
        << tabla;
  const Huella servidor = Correr();
  // The same jobs on the embedded demo company.
  asiento.reset();
  TearDown();
  contenido_ = TempDatabase::ConDemo;
  ResetGlobalContable();
  ResetGlobalDB();
  SetUp();
  ASSERT_EQ(Cn().Kind(), ado::EngineKind::Sqlite);
  const Huella embebido = Correr();
  EXPECT_EQ(servidor.keys(), embebido.keys());
  for (auto it = servidor.cbegin(); it != servidor.cend(); ++it) {
    const QStringList otro = embebido.value(it.key());
    if (it.value() == otro) continue;
    // The rows only one side has, a few of each.
    QStringList soloServidor, soloArchivo;
    for (const QString& fila : it.value())
      if (!otro.contains(fila) && soloServidor.size() < 5) soloServidor << fila;
    for (const QString& fila : otro)
      if (!it.value().contains(fila) && soloArchivo.size() < 5) soloArchivo << fila;
    ADD_FAILURE() << it.key().toStdString() << ": " << it.value().size() << " rows on the server, " << otro.size()
                  << " on the file\n  server only: " << soloServidor.join("\n    ").toStdString()
                  << "\n  file only: " << soloArchivo.join("\n    ").toStdString();
  }
  // Every job wrote what it is there to write.
  for (const char* clave :
       {"mayor: AUX_MAYORES", "balance: AUX_MAYORES", "mayor por centros de costo: AUX_MAYORES",
        "saldos mensuales: AUX_SALDOSMENSUALES", "subdiarios: AUX_SUBDIARIOS", "numeracion de comprobantes",
        "contabilizacion de bienes de uso: CONTROL_MV_CALCULO", "mascaras de importacion: TA_IMPORTACUENTASDETALLE",
        "mascaras de importacion: TA_INTERFACES_DETALLE", "mascaras de importacion: EQ_COND_INTERFACES",
        "anulacion de recepcion: TESTIGO_RECEPCION", "mayor por aplicacion: AUX_MAYORES",
        "depuracion por ejercicio: V_MV_STOCK"})
    EXPECT_FALSE(servidor.value(QLatin1String(clave)).isEmpty()) << clave;
  const auto controles = [&](const char* trabajo) {
    return servidor.value(QLatin1String(trabajo) + QStringLiteral(": CONTROL_MV_CALCULO")).join(' ');
  };
  EXPECT_TRUE(controles("contabilizacion de bienes de uso").contains("ANULADO=0"));
  EXPECT_TRUE(controles("anulacion de la contabilizacion").contains("ANULADO=1"));
  EXPECT_NE(servidor.value("contabilizacion de bienes de uso: MV_ASIENTOS"),
            servidor.value("anulacion de la contabilizacion: MV_ASIENTOS"));
  // The batch annulled is gone and marked with a 1; the other one stays whole.
  const QString diario = servidor.value("anulacion de recepcion: MV_ASIENTOS").join(' ');
  EXPECT_FALSE(diario.contains("NRO_TRANSMISION=50|"));
  EXPECT_EQ(diario.count("NRO_TRANSMISION=51|"), 2);
  const QString lotes = servidor.value("anulacion de recepcion: TESTIGO_RECEPCION").join(' ');
  EXPECT_TRUE(lotes.contains("ANULADA=1") && lotes.contains("ID=50|")) << lotes.toStdString();
}

// The schema step that makes an object ("NAME") or a column ("TABLE.COLUMN").
QString PasoQueHace(const QString& nombre) {
  const QString tabla = QRegularExpression::escape(nombre.section(QLatin1Char('.'), 0, 0));
  const QString crear = QStringLiteral(R"(CREATE\s+(?:TABLE|VIEW|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?[\["]?)") + tabla +
                        QStringLiteral(R"([\]"]?(?![\w-]))");
  QList<QRegularExpression> formas;
  if (nombre.contains(QLatin1Char('.')))
    formas << QRegularExpression(QStringLiteral(R"(ALTER\s+TABLE\s+[\["]?)") + tabla + QStringLiteral(R"([\]"]?\s+ADD\s+(?:COLUMN\s+)?)") +
                                     QRegularExpression::escape(nombre.section(QLatin1Char('.'), 1)) + QStringLiteral(R"(\b)"),
                                 QRegularExpression::CaseInsensitiveOption);
  formas << QRegularExpression(crear, QRegularExpression::CaseInsensitiveOption);
  for (const QRegularExpression& forma : formas)
    for (int v = EsquemaEmbebido::VersionActual(); v >= 1; --v)
      for (const QString& s : EsquemaEmbebido::SentenciasDelPaso(v))
        if (s.contains(forma)) return QStringLiteral("step %1, %2").arg(v).arg(EsquemaEmbebido::NombrePaso(v));
  return QStringLiteral("no schema step");
}

// Whatever a schema step makes is either the suite's, and the server fixture keeps it,
// or the embedded file's alone, dropped there and named by the page with what the
// program does on a server without it: the two files are compared, object by object
// and column by column.
TEST_F(RutaLectoresServidor, LoQueSoloTieneElArchivoFaltaEnElServidorYLoNombraLaPagina) {
  TempDatabase archivo(TempDatabase::ConDemo);
  QFile pagina(QStringLiteral(VELMAR_SOURCE_DIR "/ARCHITECTURE.md"));
  ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
  const QSet<QString> nombres = soloembebido::NombresDeLaPagina(QString::fromUtf8(pagina.readAll()));
  ASSERT_TRUE(nombres.contains(QStringLiteral("AUX_CORRIDAS")));
  const soloembebido::Esquema servidor = soloembebido::Leer(base->Db());
  const QStringList fuera = soloembebido::LoQueNoCuadra(soloembebido::Leer(archivo.Db()), servidor, nombres,
                                                        TempDatabase::TablasDeLaSuite(), PasoQueHace);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
}

// A side table a maintainer adds in a new step: left in the server fixture and off the
// page, dropped there but off the page, or named by the page but kept there, it is
// named with its step and what to do; dropped and named, or one of the suite's, it passes.
TEST(SoloEmbebido, UnaTablaNuevaSinDecidirDondeEstaSeNombraConSuPaso) {
  using soloembebido::Esquema;
  const auto paso = [](const QString& n) {
    return n.startsWith(QLatin1String("TA_LADO")) ? QStringLiteral("step 15, 16_lado.sql") : QStringLiteral("step 1");
  };
  Esquema servidor;
  servidor.objetos = {{"MA_CUENTAS", "table"}};
  servidor.columnas = {{"MA_CUENTAS", {"CODIGO"}}};
  Esquema archivo = servidor;
  archivo.objetos.insert("TA_LADO", "table");
  archivo.columnas.insert("TA_LADO", {"CUENTA"});
  Esquema ambos = archivo;
  const QStringList suite{"MA_CUENTAS"};
  const struct {
    const char* caso;
    const Esquema& servidor;
    QSet<QString> pagina;
    QStringList suite;
    const char* dice;  // empty: it passes
  } casos[] = {
      {"kept on the server, off the page", ambos, {}, suite, "table TA_LADO (made by step 15, 16_lado.sql): kept in the server fixture"},
      {"dropped on the server, off the page", servidor, {}, suite,
       "table TA_LADO (made by step 15, 16_lado.sql): only the embedded file has it"},
      {"named, yet kept on the server", ambos, {"TA_LADO"}, suite,
       "table TA_LADO (made by step 15, 16_lado.sql): named by ARCHITECTURE.md's \"What only the embedded file has\", "
       "yet the server fixture keeps it: drop it in kSoloEmbebido"},
      {"dropped and named", servidor, {"TA_LADO"}, suite, ""},
      {"the suite's own", ambos, {}, {"MA_CUENTAS", "TA_LADO"}, ""},
      {"the suite's, yet dropped", servidor, {}, {"MA_CUENTAS", "TA_LADO"}, "the server fixture drops it"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QStringList fuera = soloembebido::LoQueNoCuadra(archivo, c.servidor, c.pagina, c.suite, paso);
    if (QByteArray(c.dice).isEmpty()) {
      EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
    } else {
      ASSERT_EQ(fuera.size(), 1) << fuera.join('\n').toStdString();
      EXPECT_TRUE(fuera[0].contains(QLatin1String(c.dice))) << fuera[0].toStdString();
    }
  }
  // A column a step adds to a suite table: named by the page's table of columns, or named.
  archivo.columnas["MA_CUENTAS"].insert("ID_LADO");
  EXPECT_EQ(soloembebido::LoQueNoCuadra(archivo, servidor, {"TA_LADO"}, suite, paso).join('\n').toStdString(),
            "column MA_CUENTAS.ID_LADO (made by step 1): only the embedded file has it, and ARCHITECTURE.md's \"What "
            "only the embedded file has\" or its table of columns does not name it: add it there with what the program "
            "uses instead");
  EXPECT_TRUE(soloembebido::LoQueNoCuadra(archivo, servidor, {"TA_LADO", "MA_CUENTAS.ID_LADO"}, suite, paso).isEmpty());
  // A view over that table shows the column too: the table's row names it for the view,
  // and a view over another table does not.
  for (Esquema* e : {&archivo, &servidor}) e->objetos.insert("SS_MA_CUENTAS", "view");
  archivo.columnas["SS_MA_CUENTAS"] = {"CODIGO", "ID_LADO"};
  servidor.columnas["SS_MA_CUENTAS"] = {"CODIGO"};
  const QStringList conVista{"MA_CUENTAS", "SS_MA_CUENTAS"};
  archivo.fuentes["SS_MA_CUENTAS"] = {"MA_CUENTAS"};
  EXPECT_TRUE(soloembebido::LoQueNoCuadra(archivo, servidor, {"TA_LADO", "MA_CUENTAS.ID_LADO"}, conVista, paso).isEmpty());
  archivo.fuentes["SS_MA_CUENTAS"] = {"TA_LADO"};
  EXPECT_EQ(soloembebido::LoQueNoCuadra(archivo, servidor, {"TA_LADO", "MA_CUENTAS.ID_LADO"}, conVista, paso).join('\n').toStdString(),
            "column SS_MA_CUENTAS.ID_LADO (made by step 1): only the embedded file has it, and ARCHITECTURE.md's \"What "
            "only the embedded file has\" or its table of columns does not name it: add it there with what the program "
            "uses instead");
  // The page's first cells: an object, a column, and a bare column after its table's.
  EXPECT_EQ(soloembebido::NombresDeLaPagina(
                "**What only the embedded file has.** x\n\n| object | step | without it |\n|---|---|---|\n"
                "| `TA_LADO` (side) | `16_lado.sql` | `MA_CUENTAS` read instead |\n"
                "| `TA_X.A`, `B` | y | z |\n\n## How to add a screen\n| `TA_NO` | | |\n"),
            (QSet<QString>{"TA_LADO", "TA_X.A", "B", "TA_X.B"}));
}

// A batch with a line on an account the user's chart hides is refused whole to him,
// without naming the account: nothing of it leaves the journal and it is not marked.
// An administrator annuls it whole, the mark stored as 1.
TEST_F(RutaLectores, LaRecepcionConUnaCuentaOcultaSeAnulaEnteraONoSeAnula) {
  Recepcion(50, {OtraCuenta(), oculta});
  const auto lineas = [&] {
    return LeerTexto(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 50"));
  };
  const auto marca = [&] { return LeerTexto(QStringLiteral("SELECT COALESCE(ANULADA, 'nula') FROM TESTIGO_RECEPCION")); };
  ComoUsuario(false);
  {
    FrmTransmisiones f;
    ASSERT_EQ(f.ListView1->topLevelItemCount(), 1);
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    mensajes.answers.enqueue(vb::Yes);
    f.CmdAnular->click();
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown.last().text,
              "La Recepción 50 tiene registros de cuentas que su usuario no puede ver: no se puede anular!!!");
    EXPECT_FALSE(mensajes.shown.last().text.contains(oculta));
    EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
  }
  EXPECT_EQ(lineas(), "2");
  EXPECT_EQ(marca(), "nula");
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  mensajes.shown.clear();

  ComoUsuario(true);
  FrmTransmisiones f;
  EXPECT_TRUE(f.Anular_Transmision(50));
  EXPECT_EQ(lineas(), "0");
  EXPECT_EQ(marca(), "1");
  EXPECT_TRUE(mensajes.shown.isEmpty());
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

// Saved by a user without rights, the grouping keeps the accounts he does not see,
// with their group and balance, for those who may see them.
TEST_F(RutaLectores, LaAgrupacionGrabadaSinDerechosConservaLasCuentasQueNoVe) {
  const QString otra = OtraCuenta();
  Crudo(QStringLiteral("DELETE FROM AUX_TOTALES"));
  Crudo(QStringLiteral("DELETE FROM AUX_TOTALES_DET"));
  Crudo(QStringLiteral("INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-GRUPO'), ('02-VACIO')"));
  Crudo(QStringLiteral("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-GRUPO', '%1', 990), "
                       "('01-GRUPO', '%2', 10)").arg(oculta, otra));
  ComoUsuario(false);
  {
    FrmMarcadores m;
    EXPECT_EQ(m.Nodo(QStringLiteral("CG|01-GRUPO|%1|").arg(oculta)), nullptr);
    EXPECT_TRUE(m.Actualizar_Datos());
  }
  QStringList grupos = Columna(QStringLiteral("SELECT DESCRIPCION FROM AUX_TOTALES"));
  grupos.sort();
  EXPECT_EQ(grupos, (QStringList{"01-GRUPO", "02-VACIO"}));
  EXPECT_EQ(Columna(QStringLiteral("SELECT SALDO FROM AUX_TOTALES_DET WHERE TRIM(CUENTA) = '%1'").arg(oculta)),
            QStringList{"990"});
  EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM AUX_TOTALES_DET WHERE TRIM(CUENTA) = '%1'").arg(otra)),
            QStringList{"1"});
  ComoUsuario(true);
  FrmMarcadores m;
  EXPECT_NE(m.Nodo(QStringLiteral("CG|01-GRUPO|%1|").arg(oculta)), nullptr);
  EXPECT_NE(m.Nodo(QStringLiteral("CG|01-GRUPO|%1|").arg(otra)), nullptr);
  EXPECT_EQ(Cn().TransactionLevel(), 0);
}

// --- No reader misses the synonyms ----------------------------------------------------------

// The tables a user without rights reads through their synonyms only.
const QStringList kProtegidas = {"MA_CUENTAS", "MV_ASIENTOS",      "V_TA_DEPOSITO",           "V_TA_FAMILIAS",
                                 "V_TA_CAJAS", "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO"};
// Tables that hold an account's lines or figures and have no synonym of their own: a
// statement that reads one narrows it through a synonym. (The AUX_ work tables of the
// ledgers hold the user's own rows, which their builders fill through the synonyms.)
const QStringList kConCifras = {"MV_ASIENTOSCCOSTO", "MA_BIENES",      "MV_CALCULO_BIENES", "CONTROL_MV_CALCULO",
                                "AUX_TOTALES_DET",   "MA_VELM_CONTROL", "MV_APLICACION"};

// A stretch of a statement allowed to read a protected table itself, and why.
struct Permiso {
  const char* fragmento;
  const char* razon;
};
const Permiso kPermisos[] = {
    {"EXISTS (SELECT 1 FROM MA_CUENTAS VIS_T WHERE",
     "asks only whether the account is in the chart at all, so that one since removed keeps showing"},
    {"FROM MA_CUENTAS TODAS", "CuentasOcultas counts the chart's rows past the user's synonym: only a count is read"},
    {"FROM MV_ASIENTOS TODAS", "CuentasOcultas counts the journal's lines past the user's synonym: only a count is read"},
    {"FROM MV_ASIENTOS EJERCICIOS",
     "the balance rebuild finds which fiscal years the journal holds past the user's synonym: only a year is read, "
     "never a line"},
    {"IN (SELECT LTRIM(RTRIM(CODIGO)) FROM MA_CUENTAS)",
     "asks only whether the account is in the chart at all, so that one outside it stays as for an administrator, "
     "or counts those the user's chart hides"},
};

// The tables and views a statement reads (not the ones it writes, empties or
// defines), in upper case.
QStringList Leidas(const QString& sentencia) {
  std::vector<SqlText::Token> t;
  for (const SqlText::Token& k : SqlText::Tokenize(sentencia))
    if (!k.IsTrivia()) t.push_back(k);
  QStringList leidas;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != SqlText::Token::Word && t[i].kind != SqlText::Token::Bracket) continue;
    QString nombre = t[i].text.toUpper();
    if (t[i].kind == SqlText::Token::Bracket) nombre = nombre.mid(1, nombre.size() - 2);
    // A qualified column names its table, read or written, where it stands itself.
    if (i + 1 < t.size() && t[i + 1].IsPunct(".")) continue;
    // An owner in front: the word before the owner decides.
    size_t j = i;
    if (j >= 2 && t[j - 1].IsPunct(".")) j -= 2;
    const QString antes = j >= 1 ? t[j - 1].text.toUpper() : QString();
    const QString antes2 = j >= 2 ? t[j - 2].text.toUpper() : QString();
    const bool destino = antes == "INTO" || antes == "UPDATE" || antes == "TABLE" || antes == "VIEW" ||
                         antes == "DELETE" || (antes == "FROM" && antes2 == "DELETE");
    if (!destino) leidas << nombre;
  }
  return leidas;
}

// What a statement sent for a user without rights reads past the synonyms; empty
// when nothing.
QStringList PasaPorAlto(QString sentencia) {
  // The embedded engine's own collation clauses take no part.
  sentencia.replace(QLatin1String(" COLLATE TEXTO"), QString(), Qt::CaseInsensitive);
  for (const Permiso& p : kPermisos) sentencia.replace(QLatin1String(p.fragmento), QString(), Qt::CaseInsensitive);
  const QStringList leidas = Leidas(sentencia);
  QStringList faltas;
  for (const QString& tabla : kProtegidas)
    if (leidas.contains(tabla)) faltas << QStringLiteral("lee %1 en lugar de SS_%1").arg(tabla);
  bool conSinonimo = false;
  for (const QString& l : leidas) conSinonimo = conSinonimo || l.startsWith(QLatin1String("SS_"));
  for (const QString& tabla : kConCifras)
    if (leidas.contains(tabla) && !conSinonimo) faltas << QStringLiteral("lee %1 sin pasar por un sinónimo").arg(tabla);
  return faltas;
}

TEST(RutaPasaPorAlto, ReconoceLoQueUnaSentenciaLee) {
  const struct {
    const char* sentencia;
    QStringList faltas;
  } casos[] = {
      {"SELECT * FROM SS_MA_CUENTAS WHERE CODIGO = ?", {}},
      {"SELECT * FROM MA_CUENTAS", {"lee MA_CUENTAS en lugar de SS_MA_CUENTAS"}},
      {"SELECT SUM(SALDO) FROM AUX_TOTALES_DET", {"lee AUX_TOTALES_DET sin pasar por un sinónimo"}},
      {"SELECT D.SALDO FROM AUX_TOTALES_DET D JOIN SS_MA_CUENTAS C ON C.CODIGO = D.CUENTA", {}},
      {"UPDATE MA_CUENTAS SET TipoVista = ? WHERE MA_CUENTAS.CODIGO = ?", {}},
      {"DELETE FROM MV_ASIENTOS WHERE FECHA < ?", {}},
      {"INSERT INTO dbo.MV_ASIENTOS (CUENTA) SELECT CUENTA FROM SS_MV_ASIENTOS", {}},
      {"INSERT INTO AUX_MAYORES (CUENTA) SELECT CUENTA FROM MV_ASIENTOS", {"lee MV_ASIENTOS en lugar de SS_MV_ASIENTOS"}},
      {"SELECT 1 FROM SS_MA_CUENTAS C WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS VIS_T WHERE 1 = 1)", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(PasaPorAlto(c.sentencia), c.faltas) << c.sentencia;
}

// The whole program as a user without rights, with confidentiality on: every screen
// and dialog opened, every reader and builder run. The statement observer sees every
// statement, as the engine will run it; none may read a protected table past its
// synonym, nor an account's figures without one, unless a permission says why.
class RutaTodasLasLecturas : public RutaLectores {
 protected:
  void SetUp() override {
    RutaLectores::SetUp();
    // ana, without rights, may start this program; confidentiality is on.
    Crudo(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, NOMBRE_COMPLETO, Administrador, UNegocio) VALUES ('ana', "
                         "'Ana', 0, '   1')"));
    for (const char* tarea : {"VELMAR", "MENU"})
      Crudo(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ana', '%1')").arg(QLatin1String(tarea)));
    fixtures::AgregarConfiguracion(Cn(), QStringLiteral("SS_CONFIDENCIALIDAD"), QStringLiteral("SI"));
    ado::SetEmbeddedFolder(base->Folder());
    KTStuffContable::SetCarpetaPrograma(carpeta.path());
    KTStuffContable::SetNombrePrograma(QStringLiteral("velmar"));
    KTStuffContable::SetManejadorFin([](int) {});
    ArchivosIni::SetCarpetas({carpeta.path()});
  }
  void TearDown() override {
    gDB().gCnn.SetStatementObserver(nullptr);
    ado::SetEmbeddedFolder(QString());
    RutaLectores::TearDown();
  }
};

TEST_F(RutaTodasLasLecturas, SinDerechosNingunaSentenciaPasaPorAltoLosSinonimos) {
  QStringList sentencias;
  // What an administrator sends on the way (a reader of the table rebuilds as one
  // first) is his to send.
  gDB().gCnn.SetStatementObserver([&](const QString& s) {
    if (!gDB().gEsAdmin) sentencias << s;
  });
  Catalogo::InstalarDialogos();
  Catalogo::RegistrarPantallas();
  QStringList abiertas;
  Catalogo::Recorrer(QStringLiteral("@DbName=velmar;@Usuario=ana;"),
                     [&](const QString& nombre, QWidget*) { abiertas << nombre; });
  EXPECT_FALSE(gDB().gEsAdmin);
  EXPECT_TRUE(DB_Dll::Confidencialidad && DB_Dll::Confidencialidad());
  EXPECT_GT(abiertas.size(), 10) << abiertas.join(' ').toStdString();
  for (const Lector& l : Lectores()) {
    SCOPED_TRACE(l.nombre);
    ComoUsuario(false);
    l.correr(*this);
  }
  gDB().gCnn.SetStatementObserver(nullptr);

  QStringList leidas;
  for (const QString& s : sentencias) {
    leidas << Leidas(s);
    const QStringList faltas = PasaPorAlto(s);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("; ").toStdString() << "\n" << s.toStdString();
  }
  // Every table the synonyms stand for, and every table of an account's figures that
  // the program reads, was read: the run reaches them all.
  for (const QString& tabla : QStringList{"SS_MA_CUENTAS", "SS_MV_ASIENTOS", "MV_ASIENTOSCCOSTO", "MA_BIENES",
                                          "CONTROL_MV_CALCULO", "AUX_TOTALES_DET", "MA_VELM-DETALLE"})
    EXPECT_TRUE(leidas.contains(tabla)) << tabla.toStdString();
}

// The services whose statements SQL Server's dialect once kept from Oracle, beyond
// the readers: each as the program runs it.
std::vector<Lector> Servicios() {
  return {
      {"arbol de familias",
       [](RutaLectores& f) {
         f.Crudo(QStringLiteral("INSERT INTO TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('Z1','Uno'),('Z101','Uno "
                                "uno'),('Z2','Dos')"));
         Lib_FrmCons3Tree t;
         t.SQL = QStringLiteral("select * from V_TA_FAMILIAS");
         t.Cargar();
         return QStringList{t.Nodo(QStringLiteral("AZ101")) ? QStringLiteral("Z101") : QString()};
       }},
      {"agrupaciones",
       [](RutaLectores&) {
         AlmacenPublicaciones::VaciarAgrupacion(gDB().gCnn);
         return QStringList{QString::number(AlmacenPublicaciones::LargoReferencia(QStringLiteral("TA_PUBLICACIONES")))};
       }},
      {"asientos",
       [](RutaLectores&) {
         Lbc_Asiento a;
         return QStringList{QString::number(gContable().AsientoResumenAnulado(QStringLiteral("1"), QStringLiteral("03-12"))),
                            QString::number(a.AsientoResumenAnulado(QStringLiteral("1"), QStringLiteral("03-12")))};
       }},
      {"fecha del servidor", [](RutaLectores&) { return QStringList{KTStuffContable::FechaServidor().toString()}; }},
      {"cuentas de bienes de uso",
       [](RutaLectores& f) {
         const QStringList hojas = f.Columna(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY "
                                                            "CODIGO LIMIT 3"));
         FrmTa_Bienes bienes;
         bienes.Lineas = {{}, {hojas.value(0), QStringLiteral("Rodados"), hojas.value(1), hojas.value(2)}};
         EXPECT_TRUE(bienes.Actualizar_Datos());
         return f.Columna(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE BIENES = 1"));
       }},
  };
}

// Every statement the readers and services send, routed as for the server `motor`
// while they run on the embedded file; the faults found in them.
QStringList FaltasAlCorrer(RutaLectores& f, ado::EngineKind motor) {
  DialectoGrabado grabado(motor);
  std::vector<Lector> todos = Servicios();
  for (Lector& l : Lectores()) todos.push_back(std::move(l));
  for (const Lector& l : todos) {
    SCOPED_TRACE(l.nombre);
    const qsizetype antes = grabado.Sentencias().size();
    l.correr(f);
    EXPECT_GT(grabado.Sentencias().size(), antes);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  }
  return grabado.Faltas();
}

// On a connection taken for Oracle no statement reaches the engine in a form Oracle
// refuses or reads otherwise: SQL Server's functions, names and owners, dates as
// texts, comparisons with an empty text written or bound, a SELECT without FROM, the
// DELETE of a joined table, several rows in one VALUES.
TEST_F(RutaLectores, EnOracleCadaSentenciaLlegaEnLaFormaDeOracle) {
  ComoUsuario(false);
  const QStringList faltas = FaltasAlCorrer(*this, ado::EngineKind::Oracle);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

// On SQL Server every date is written year first, which reads the same whatever the
// server's language.
TEST_F(RutaLectores, EnSqlServerCadaFechaSeLeeIgualEnCualquierIdioma) {
  ComoUsuario(false);
  const QStringList faltas = FaltasAlCorrer(*this, ado::EngineKind::SqlServer);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  for (const auto& m : mensajes.shown) ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

// The rules the two tests above read with, on statements of each kind.
TEST(FaltasDeDialecto, ElLexicoNoMiraDentroDeLosLiterales) {
  EXPECT_TRUE(FaltasOracle(QStringLiteral("SELECT 'TOP 1 LEN(x) dbo.t 20250101x' AS A FROM DUAL")).isEmpty());
  EXPECT_EQ(FaltasOracle(QStringLiteral("SELECT LEN(A) FROM T WHERE F < '20250101' AND B <> ''")).size(), 3);
  EXPECT_EQ(FaltasOracle(QStringLiteral("UPDATE T SET A = '' WHERE B = ?"), {Variant(QString())}).size(), 1);
  EXPECT_TRUE(FaltasOracle(QStringLiteral("UPDATE T SET A = ? WHERE B = TO_DATE('20250101','YYYYMMDD')"),
                           {Variant(QString())})
                  .isEmpty());
  EXPECT_EQ(FaltasOracle(QStringLiteral("DELETE T FROM (SELECT 1 FROM DUAL) X")).size(), 1);
  EXPECT_EQ(FaltasOracle(QStringLiteral("INSERT INTO T VALUES (1), (2)")).size(), 1);
  EXPECT_EQ(FaltasOracle(QStringLiteral("SELECT getdate() AS F")).size(), 2);
  EXPECT_EQ(FaltasSqlServer(QStringLiteral("SELECT * FROM T WHERE F < '01/02/2025' OR F > '2025-02-01'")).size(), 2);
  EXPECT_TRUE(FaltasSqlServer(QStringLiteral("SELECT * FROM T WHERE F < '20250201' AND C = '1.1.01'")).isEmpty());
}

}  // namespace
