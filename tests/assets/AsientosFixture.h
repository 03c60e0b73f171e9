// Fixture kind: database
#pragma once
// What the posting and the annulment tests share: fiscal years 2024 and 2025 with
// 2025 active, the voucher type "AS" numbering letter A from 99, the session's user
// and business unit, the journal-entry services object, and a hook on the error box.
#include "BienesFixture.h"
#include "PlanillaFixture.h"
#include "assets/ContabilizacionPlanilla.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/AdoPaths.h"
#include "platform/ado/Recordset.h"
#include "schema/EsquemaEmbebido.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <optional>
#include <vector>

class Respuesta;

class AsientosFixture : public BienesFixture {
 public:
  static constexpr const char* kCuentas[] = {"1.5.01", "1.5.02", "1.5.03", "1.5.99", "5.2.01", "4.9.01"};

 protected:
  void SetUp() override {
    BienesFixture::SetUp();
    Ejercicios(2024, 2025);
    fixtures::AgregarConfiguracion(Cn(), "PERIODO", "2025");
    Ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) "
             "VALUES ('  AS', 'Asiento', 'CONTABLE', 'A', 99)");
    // The accounts the cases' sheets post to: the asset accounts, their depreciation
    // accounts and the R.E.I. account.
    for (const char* cuenta : kCuentas) fixtures::AgregarCuenta(Cn(), QString::fromLatin1(cuenta), QStringLiteral("Cuenta"));
    KTStuffContable::gUsuarioSesion = QStringLiteral("ANA");
    KTStuffContable::gUNegocio = QStringLiteral("   1");
    asiento.emplace();
  }

 public:
  // A saved row of 2024 and a new row of 2025 with an adjustment of 1.2: the
  // adjusted cost 200 above the cost, the adjusted depreciation 40 and 240 of the year.
  static std::vector<Renglon> UnBien(const QString& nro = "1", const QString& codigo = "10",
                                     const QString& cuenta = "1.5.01") {
    Renglon guardada{.nro = nro, .periodos = "1", .codigo = codigo, .cuenta = cuenta, .ejercicio = "2024",
                     .fechaCierre = "31/12/2024", .costo = "1000.00", .coef = "1", .caVc = "1000.00",
                     .recupero = "100.00", .depEjercicio = "200.00", .depAjustada = "0.00", .depAcumulada = "200.00",
                     .difDepAjustada = "0.00", .grabado = "-1", .idControl = "3"};
    Renglon nueva = guardada;
    nueva.periodos = "2";
    nueva.ejercicio = "2025";
    nueva.fechaCierre = "31/12/2025";
    nueva.coef = "1.2";
    nueva.caVc = "1200.00";
    nueva.depEjercicio = "240.00";
    nueva.depAjustada = "240.00";
    nueva.depAcumulada = "480.00";
    nueva.difDepAjustada = "40.00";
    nueva.grabado = "0";
    return {guardada, nueva};
  }

 protected:

  QString Escribir(const std::vector<Renglon>& renglones) {
    ArchivoPlanilla archivo;
    ruta = archivo.Crear(hojas.path(), QTime::currentTime());
    for (const Renglon& r : renglones) archivo.Agregar(ARegistro(r));
    return ruta;
  }

  QStringList Filas(const QString& sql) {
    QStringList filas;
    ado::Recordset rs = Cn().Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields().Item(i).Value().ToString();
      filas << f.join(QLatin1Char('|'));
    }
    return filas;
  }

  // gDB() on a SQLite file reached through the SQLite3 ODBC driver (the path SQL
  // Server takes), holding the tables named (a regular expression's alternatives)
  // without the embedded engine's collations, which the driver does not know.
  void AbrirPorOdbc(const QString& tablas, const QStringList& sentencias) {
    const QString archivo = hojas.filePath("odbc.db");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "asientos_odbc");
      db.setDatabaseName(archivo);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      // The chart always, and the synonym a user without rights reads it through:
      // the posting checks the sheet's accounts against it.
      for (const QString& s : EsquemaEmbebido::Sentencias())
        if (s.contains(QRegularExpression("CREATE (TABLE|VIEW) (IF NOT EXISTS )?(" + tablas + "|MA_CUENTAS|SS_MA_CUENTAS)\\b"))) {
          ASSERT_TRUE(q.exec(QString(s).remove(QRegularExpression("\\s+COLLATE\\s+\\w+")))) << s.toStdString();
        }
      for (const char* cuenta : kCuentas)
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('%1', 'Cuenta', 0)")
                               .arg(QLatin1String(cuenta))));
      for (const QString& sql : sentencias) ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    QSqlDatabase::removeDatabase("asientos_odbc");
    ResetGlobalContable();
    ResetGlobalDB();
    gDB().OpenServerADODB(false, 3, "Driver=" + adotest::SqliteOdbcDriver() + ";Database=" + archivo + ";", true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    asiento.emplace();
  }

  QString Contador() { return Filas("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES").value(0); }

  // The trigger RECHAZA, whose body refuses a write (a body holds a ";": it goes in
  // through a handle of its own).
  void Rechazar(const char* disparador) {
    {
      QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "disparador");
      otra.setDatabaseName(base->Path());
      ASSERT_TRUE(otra.open());
      QSqlQuery q(otra);
      ASSERT_TRUE(q.exec(QString::fromUtf8(disparador)));
    }
    QSqlDatabase::removeDatabase("disparador");
  }

  // Runs a write with its error box answered `respuesta` (Retry drops RECHAZA first, so
  // the write then goes through), the boxes recorded in `r`; no transaction stays open.
  bool Respondiendo(int respuesta, Respuesta& r, const std::function<bool()>& escribir);

  // Two account groups of one asset each posted: control 1 (entries 1 to 3, vouchers
  // 100 to 102) and control 2 (entries 4 to 6, vouchers 103 to 105), on a type without
  // a receipt book of its own (the shipped view shows one book of branch 1 on its
  // counter); the counter at 106.
  void DosGruposContabilizados() {
    Ejecutar("UPDATE TA_COMPROBANTES SET A_SUC_DEFAULT = 1 WHERE CODIGO = '  AS'");
    std::vector<Renglon> filas = UnBien("1", "10", "1.5.01");
    for (const Renglon& r : UnBien("2", "11", "1.5.02")) filas.push_back(r);
    Escribir(filas);
    CajasAsiento cajas{"4.9.01", "AS", "0001", "00000100", "A", "31/12/2025"};
    ASSERT_TRUE(ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, *asiento));
  }

  std::optional<Lbc_Asiento> asiento;
  QString ruta;  // the sheet file last written
};

// Answers the busy box with Retry once, after the other workstation's save ended.
class Ocupada : public ScriptedMessageService {
 public:
  std::function<void()> terminar;
  int Mostrar(const CajaMensaje& caja) override {
    const int r = ScriptedMessageService::Mostrar(caja);
    if (caja.title == QLatin1String("Base de datos ocupada") && terminar) {
      terminar();
      terminar = nullptr;
      return vb::Retry;
    }
    return r;
  }
};

// A hook on the error box: what the user does before answering.
class Respuesta : public ScriptedMessageService {
 public:
  std::function<int(const Shown&)> alError;
  int Mostrar(const CajaMensaje& caja) override {
    const int r = ScriptedMessageService::Mostrar(caja);
    if ((caja.style & 7) == vb::AbortRetryIgnore && alError) return alError(shown.last());
    return r;
  }
};

inline bool AsientosFixture::Respondiendo(int respuesta, Respuesta& r, const std::function<bool()>& escribir) {
  SetMessageService(&r);
  r.alError = [this, respuesta](const ScriptedMessageService::Shown&) {
    if (respuesta == vb::Retry) Ejecutar("DROP TRIGGER RECHAZA");
    return respuesta;
  };
  const bool ok = escribir();
  SetMessageService(&mensajes);
  EXPECT_EQ(Cn().TransactionLevel(), 0);
  return ok;
}
