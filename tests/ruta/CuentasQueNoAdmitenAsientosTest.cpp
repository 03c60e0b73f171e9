// Test kind: screen
// Every box and every posting that takes an account asks the one rule, so none lets
// through an account that cannot take entries: one outside the chart, a title, a
// retired, a blocked one, or one the chart of a user without rights hides from him.
// Each entry point meets each of them on the demo company, with its own words; a
// good account passes.
#include "accounting/ContableFixture.h"
#include "accounting/KTDLL.h"
#include "assets/AsientosFixture.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/AnularControl.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/FrmCalculo_Bienes.h"
#include "assets/FrmTa_Bienes.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "interfaces/asistente/PaginaAsistente.h"
#include "platform/ui/Controles.h"
#include "platform/util/Runtime.h"
#include "schema/DemoEmpresa.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <functional>

namespace {

// The wizard's equivalence and condition boxes both ask this check.
struct ChequeoAsistente : PaginaAsistente {
  using PaginaAsistente::MotivoCuenta;
};

enum Estado { FueraDelPlan, Titulo, DadaDeBaja, Bloqueada, Oculta, kEstados };
const char* const kNombresEstado[] = {"outside the chart", "a title", "retired", "blocked", "hidden from the user"};

class CuentasQueNoAdmitenAsientos : public ContableFixture {
 protected:
  void SetUp() override {
    ContableFixture::SetUp();
    vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
    for (const char* cuenta : AsientosFixture::kCuentas)
      fixtures::AgregarCuenta(Cn(), QString::fromLatin1(cuenta), QStringLiteral("Cuenta"));
    KTStuffContable::gUsuarioSesion = QStringLiteral("ANA");
    KTStuffContable::gUNegocio = QStringLiteral("   1");
    admin_ = gDB().gEsAdmin;
    confidencialidad_ = DB_Dll::Confidencialidad;
  }
  void TearDown() override {
    Abrir();
    ContableFixture::TearDown();
  }

  // The account made unable to take entries in that way (outside the chart: a code
  // no account has). Gives the code to type.
  QString Cerrar(Estado estado, const QString& cuenta) {
    const QList<Variant> codigo{Variant(cuenta)};
    switch (estado) {
      case FueraDelPlan: return QStringLiteral("ZZ99");
      case Titulo: gDB().gCnn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET TITULO = 1 WHERE TRIM(CODIGO) = ?"), codigo); break;
      case DadaDeBaja:
        gDB().gCnn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET DADA_DE_BAJA = 1 WHERE TRIM(CODIGO) = ?"), codigo);
        break;
      case Bloqueada: gDB().gCnn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET BLOQUEO = 1 WHERE TRIM(CODIGO) = ?"), codigo); break;
      case Oculta:
        gDB().gCnn.Execute(QStringLiteral("DROP VIEW SS_MA_CUENTAS"));
        gDB().gCnn.Execute(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) <> '%1'")
                               .arg(cuenta));
        gDB().gEsAdmin = false;
        DB_Dll::Confidencialidad = [] { return true; };
        break;
      case kEstados: break;
    }
    abierta_ = cuenta;
    return cuenta;
  }

  // Every account open again, seen by the administrator.
  void Abrir() {
    gDB().gEsAdmin = admin_;
    DB_Dll::Confidencialidad = confidencialidad_;
    if (abierta_.isEmpty()) return;
    gDB().gCnn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET TITULO = 0, DADA_DE_BAJA = 0, BLOQUEO = 0 WHERE TRIM(CODIGO) = ?"),
                       {Variant(abierta_)});
    gDB().gCnn.Execute(QStringLiteral("DROP VIEW SS_MA_CUENTAS"));
    gDB().gCnn.Execute(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS"));
    abierta_.clear();
  }

 public:
  // The first message shown since the last call, or empty.
  QString Mensaje() {
    const QString texto = mensajes.shown.isEmpty() ? QString() : mensajes.shown.first().text;
    mensajes.shown.clear();
    return texto;
  }

  // The posting's summary is answered with OK.
  void AceptarResumen() { mensajes.answers.enqueue(vb::OK); }

  // Every asset account of the chart with its two depreciation accounts.
  QString CuentasDeBienes() {
    QStringList filas;
    QSqlQuery q(base->Db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT CODIGO, BIENES, CODIGO_DEPREC_ACUMULADA, CODIGO_DEPREC_EJERCICIO FROM "
                                      "MA_CUENTAS ORDER BY CODIGO")));
    while (q.next())
      filas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|');
    return filas.join('\n');
  }

  // The journal's lines and the controls' annulled marks, counted.
  QString DiarioYMarcas() {
    return Leer(QStringLiteral("SELECT COUNT(*) || '|' || (SELECT SUM(ANULADO) FROM CONTROL_MV_CALCULO) FROM MV_ASIENTOS"))
        .toString();
  }

  long long LineasDelDiario() {
    return Leer(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")).toLongLong();
  }

  QTemporaryDir hojas;

 private:
  QString abierta_;
  bool admin_ = false;
  std::function<bool()> confidencialidad_;
};

// Runs an entry point with that account: what it said (empty when it took it).
using Entrada = std::function<QString(CuentasQueNoAdmitenAsientos&, const QString&)>;

QString CajaDelCalculo(CuentasQueNoAdmitenAsientos& f, const char* campo, const QString& cuenta) {
  FrmCalculo_Bienes pantalla;
  f.Mensaje();
  QLineEdit* caja = pantalla.Caja(QString::fromLatin1(campo));
  EXPECT_NE(caja, nullptr) << campo;
  if (!caja) return QStringLiteral("no box");
  caja->setText(cuenta);
  std::int16_t indice = 0;
  pantalla.Campo_Valida(indice, caja);
  const QString mensaje = f.Mensaje();
  EXPECT_EQ(pantalla.HayError, !mensaje.isEmpty()) << mensaje.toStdString();
  return mensaje;
}

// A cell of the first line of the asset-accounts screen, confirmed as its box does.
QString CeldaDeBienes(CuentasQueNoAdmitenAsientos& f, const char* campo, const QString& cuenta) {
  FrmTa_Bienes pantalla;
  f.Mensaje();
  pantalla.FilaActual = 1;
  auto* caja = qobject_cast<QLineEdit*>(pantalla.BrwTxt[0]);
  EXPECT_NE(caja, nullptr);
  if (!caja) return QStringLiteral("no box");
  Controles::SetDataField(caja, QString::fromLatin1(campo));
  caja->setText(cuenta);
  pantalla.Campo_Valida(caja, 0, true);
  const QString mensaje = f.Mensaje();
  EXPECT_EQ(pantalla.HayError, !mensaje.isEmpty()) << mensaje.toStdString();
  return mensaje;
}

// The save of the asset-accounts screen with one account of its first line changed
// (as a line loaded or pasted holds it, past the cell's check): refused naming the
// account's cell, with nothing written, or saved.
QString GrabarBienes(CuentasQueNoAdmitenAsientos& f, QString FrmTa_Bienes::LineaBien::*columna, const QString& cuenta) {
  FrmTa_Bienes pantalla;
  f.Mensaje();
  EXPECT_GE(pantalla.Lineas.size(), 2);
  if (pantalla.Lineas.size() < 2) return QStringLiteral("no line");
  pantalla.Lineas[1].*columna = cuenta;
  const QString antes = f.CuentasDeBienes();
  const bool grabado = pantalla.Grabar();
  const QString mensaje = f.Mensaje();
  if (!grabado) {
    EXPECT_EQ(f.CuentasDeBienes(), antes);
  }
  return grabado ? QString() : mensaje;
}

// The posting of one asset whose entries need the R.E.I. account: refused before it
// writes anything, or posted.
QString Contabilizacion(CuentasQueNoAdmitenAsientos& f, const QString& cuenta) {
  QString ruta;
  {
    ArchivoPlanilla archivo;
    ruta = archivo.Crear(f.hojas.path(), QTime(10, 0));
    for (const Renglon& r : AsientosFixture::UnBien()) archivo.Agregar(ARegistro(r));
  }
  CajasAsiento cajas{cuenta, "AS", "0001", "00000001", "X", "31/12/2025"};
  Lbc_Asiento asiento;
  const long long antes = f.LineasDelDiario();
  f.Mensaje();
  f.AceptarResumen();
  const bool hecho = ContabilizacionPlanilla::GeneraAsientos(ruta, cajas, asiento);
  QFile::remove(ruta);
  const QString mensaje = f.Mensaje();
  EXPECT_EQ(f.LineasDelDiario(), hecho ? antes + 6 : antes) << mensaje.toStdString();
  return hecho ? QString() : mensaje;
}

// The annulment of a control whose entry posted one line on that account and one on
// a good one: refused before it writes anything (journal, control's mark, counter), or
// the entry reversed.
QString Anulacion(CuentasQueNoAdmitenAsientos& f, const QString& cuenta) {
  ado::Connection& cn = gDB().gCnn;
  cn.Execute(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE PERIODO = '2025' AND MES_OPERATIVO = 12 AND "
                            "[NUMERO ASIENTO] IN (990, 991)"));
  cn.Execute(QStringLiteral("DELETE FROM CONTROL_MV_CALCULO WHERE ID = 990"));
  cn.Execute(QStringLiteral("INSERT INTO CONTROL_MV_CALCULO (ID, FECHA, RESPONSABLE, PERIODO, MES_OPERATIVO, "
                            "[NUMERO ASIENTO], CUENTA, ANULADO) VALUES (990, '2025-12-31 00:00:00', 'ANA', '2025', "
                            "12, 990, '1.5.01', 0)"));
  const QString linea = QStringLiteral(
      "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA, CUENTA, FECHA, "
      "[DEBE-HABER], IMPORTE, TC, SUCURSAL, NUMERO, LETRA) VALUES ('2025', 12, 990, '    ', ?, ?, "
      "'2025-12-31 00:00:00', ?, 100, 'FCC', '0001', '00000001', 'A')");
  cn.Execute(linea, {Variant(1), Variant(cuenta), Variant(QStringLiteral("D"))});
  cn.Execute(linea, {Variant(2), Variant(QStringLiteral("1.5.01")), Variant(QStringLiteral("H"))});
  const QString antes = f.DiarioYMarcas();
  f.Mensaje();
  Lbc_Asiento asiento;
  QString id = QStringLiteral("990");
  const bool hecho = AnularControl::Anular_Control(id, asiento);
  const QString mensaje = f.Mensaje();
  if (!hecho) {
    EXPECT_EQ(f.DiarioYMarcas(), antes);
  }
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
  return hecho ? QString() : mensaje;
}

QString Siempre(bool imputable) { return imputable ? QString() : QStringLiteral("no imputable"); }

struct Caso {
  const char* nombre;
  const char* cuenta;  // the good account the entry point takes
  Entrada entrada;
  QStringList mensajes;  // by Estado
};

TEST_F(CuentasQueNoAdmitenAsientos, CadaEntradaAplicaLaReglaALaCuenta) {
  using namespace DemoEmpresa::cuentas;
  const QString noImputable = QStringLiteral("no imputable");
  auto rei = [](const char* cuenta, const char* motivo) {
    return QStringLiteral("La cuenta R.E.I. %1 %2: no se pueden realizar sus asientos. No se realizó ningún asiento.")
        .arg(QString::fromLatin1(cuenta), QString::fromUtf8(motivo));
  };
  const QStringList posting{rei("ZZ99", "no está en el plan de cuentas"),
                            rei("4.9.01", "es una cuenta título, que no admite asientos"),
                            rei("4.9.01", "está dada de baja"), rei("4.9.01", "está bloqueada"),
                            rei("4.9.01", "no está en el plan de cuentas")};
  const QStringList calculo{"Código de Cuenta Inexistente", "La Cuenta debe ser imputable", "Código de Cuenta Inexistente",
                            "La Cuenta está bloqueada", "Código de Cuenta Inexistente"};
  const QStringList bienes{"Cuenta Inexistente", "La cuenta es una cuenta título, que no admite asientos",
                           "La cuenta está dada de baja", "La cuenta está bloqueada", "Cuenta Inexistente"};
  const QStringList asistente{"La cuenta ingresada no existe", "Debe informar una cuenta imputable",
                              "La cuenta ingresada no existe", "La cuenta ingresada está bloqueada",
                              "La cuenta ingresada no existe"};
  auto anula = [](const char* cuenta, const char* motivo) {
    return QStringLiteral("La cuenta %1 %2: no se pueden realizar los asientos de la anulación.\r\nNo se anuló el "
                          "control: ")
               .arg(QString::fromLatin1(cuenta), QString::fromUtf8(motivo)) +
           Transaccion::TextoNadaGrabado();
  };
  const QStringList anulacion{
      anula("ZZ99", "no está en el plan de cuentas"), anula(Rei, "es una cuenta título, que no admite asientos"),
      anula(Rei, "está dada de baja"), anula(Rei, "está bloqueada"),
      QStringLiteral("El control 990 tiene asientos de cuentas que su usuario no puede ver: no se puede anular!!!")};
  const Caso casos[] = {
      {"the posting's R.E.I. account", "4.9.01", Contabilizacion, posting},
      {"the R.E.I. check of the posting", "4.9.01",
       [](CuentasQueNoAdmitenAsientos&, const QString& c) { return ContabilizacionPlanilla::RechazoCuentaREI(c); },
       posting},
      {"the calculation screen's R.E.I. box", Rei,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CajaDelCalculo(f, "CuentaREI", c); }, calculo},
      {"the calculation screen's first asset account", Rodados,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CajaDelCalculo(f, "CuentaDesde", c); }, calculo},
      {"the calculation screen's last asset account", Muebles,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CajaDelCalculo(f, "CuentaHasta", c); }, calculo},
      {"the asset-accounts screen's asset account", Deudores,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CeldaDeBienes(f, "CUENTA", c); }, bienes},
      {"the asset-accounts screen's accumulated depreciation", AmortAcumMuebles,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CeldaDeBienes(f, "codigo_deprec_acumulada", c); },
       bienes},
      {"the asset-accounts screen's depreciation of the year", AmortMuebles,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return CeldaDeBienes(f, "codigo_deprec_ejercicio", c); },
       bienes},
      {"the asset-accounts screen's save, asset account", Deudores,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) { return GrabarBienes(f, &FrmTa_Bienes::LineaBien::CodigoCuenta, c); },
       bienes},
      {"the asset-accounts screen's save, accumulated depreciation", AmortAcumMuebles,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) {
         return GrabarBienes(f, &FrmTa_Bienes::LineaBien::CodigoDeprecAcumulada, c);
       },
       bienes},
      {"the asset-accounts screen's save, depreciation of the year", AmortMuebles,
       [](CuentasQueNoAdmitenAsientos& f, const QString& c) {
         return GrabarBienes(f, &FrmTa_Bienes::LineaBien::CodigoDeprecEjercicio, c);
       },
       bienes},
      {"the import wizard's account boxes", Ventas,
       [](CuentasQueNoAdmitenAsientos&, const QString& c) {
         const char* motivo = ChequeoAsistente::MotivoCuenta(c, "Debe informar una cuenta imputable");
         return motivo ? QString::fromUtf8(motivo) : QString();
       },
       asistente},
      {"the sheet-control annulment", Rei, Anulacion, anulacion},
      // The suite's service for the subledger and voucher-type ranges: configuration,
      // where a blocked account is still an account row.
      {"KTDLL::CuentaImputable", Rei,
       [](CuentasQueNoAdmitenAsientos&, const QString& c) { return Siempre(gContable().CuentaImputable(c)); },
       {noImputable, noImputable, noImputable, QString(), noImputable}},
      {"Lbc_Asiento::CuentaImputable", Rei,
       [](CuentasQueNoAdmitenAsientos&, const QString& c) {
         Lbc_Asiento asiento;
         QString cuenta = c;
         return Siempre(asiento.CuentaImputable(cuenta));
       },
       {noImputable, noImputable, noImputable, noImputable, noImputable}},
  };
  for (const Caso& caso : casos) {
    const QString buena = QString::fromLatin1(caso.cuenta);
    for (int e = 0; e < kEstados; ++e) {
      SCOPED_TRACE(std::string(caso.nombre) + ", " + kNombresEstado[e]);
      const QString cuenta = Cerrar(static_cast<Estado>(e), buena);
      EXPECT_EQ(caso.entrada(*this, cuenta), caso.mensajes.value(e));
      Abrir();
    }
    SCOPED_TRACE(std::string(caso.nombre) + ", the account open");
    EXPECT_EQ(caso.entrada(*this, buena), QString());
  }
}

}  // namespace
