// The purge of old movements and the received batches, on the embedded demo company.
#include "app/AppFixture.h"
#include "accounting/KTDLL.h"
#include "data/DB_Dll.h"
#include "purges/Depuracion.h"
#include "purges/FrmDep.h"
#include "purges/FrmTransmisiones.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class Purges : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
  }
  void Sql(const QString& sql, const QList<Variant>& p = {}) { gDB().gCnn.Execute(sql, p); }
  // Schema objects with a body (triggers) go through a handle of their own.
  void Disparador(const QString& sql) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "purges_ddl");
      db.setDatabaseName(carpeta_ + "VELMAR.db");
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    QSqlDatabase::removeDatabase("purges_ddl");
  }
  long Contar(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return static_cast<long>(rs.Fields().Item(0).Value().ToLong());
  }
  QString Valor(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? QStringLiteral("<none>") : rs.Fields().Item(0).Value().ToString();
  }
  void Linea(const QString& fecha, int asiento, int secuencia, const QString& numero, int transmision = 0,
             int contabilizado = 0) {
    Sql("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", TIPO_REG, SECUENCIA, CUENTA, FECHA, "
        "\"DEBE-HABER\", IMPORTE, TC, SUCURSAL, NUMERO, LETRA, NRO_TRANSMISION, CONTABILIZADO) "
        "VALUES ('2024', 1, ?, 'TEST', ?, '1110101', ?, 'D', 10, 'FC', '0001', ?, 'A', ?, ?)",
        {asiento, secuencia, fecha, numero, transmision, contabilizado});
  }
  void EjercicioCerrado(int periodo, bool cerrado = true, bool cierre = false) {
    Sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, \"Fecha Desde\", \"fecha hasta\", CERRADO, CANCELACION, CIERRE) "
        "VALUES (?, ?, ?, ?, ?, 0, ?)",
        {periodo, QStringLiteral("Ejercicio %1").arg(periodo), QStringLiteral("%1-01-01 00:00:00").arg(periodo),
         QStringLiteral("%1-12-31 00:00:00").arg(periodo), cerrado ? 1 : 0, cierre ? 1 : 0});
  }
  // Movements on both sides of 31/12/2024 in every table the purge touches.
  void Movimientos() {
    for (int i = 1; i <= 25; ++i) Linea(QStringLiteral("15/06/2024"), 900 + i, 1, QStringLiteral("%1").arg(i, 8, 10, QChar('0')));
    Linea(QStringLiteral("31/12/2024"), 990, 1, QStringLiteral("00000990"));
    Linea(QStringLiteral("02/01/2025"), 991, 1, QStringLiteral("00000991"));
    Sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000001','A')");
    Sql("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1110101','FC','0001','00000991','A')");
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000001A','10/10/2024')");
    Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('FC','000100000002A','10/01/2025')");
    for (const char* t : {"V_MV_CPTEINSUMOS", "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS", "V_MV_CPTEDOC"}) {
      Sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000001A')").arg(t));
      Sql(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('FC','000100000002A')").arg(t));
    }
    Sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000001A','10/10/2024')");
    Sql("INSERT INTO C_MV_CPTE (TC, CUENTA, IDCOMPROBANTE, FECHA) VALUES ('FC','P1','000100000002A','10/01/2025')");
    for (const char* t : {"C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS"}) {
      Sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000001A')").arg(t));
      Sql(QStringLiteral("INSERT INTO %1 (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC','P1','000100000002A')").arg(t));
    }
  }
  void Stock(const QString& fecha, const QString& articulo, const QString& deposito, double cantidad, int anulado = 0,
             const QString& tc = QStringLiteral("RE"), const QString& id = QStringLiteral("000100000001R")) {
    Sql("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, "
        "IDDEPOSITO, ANULADO) VALUES (?, ?, 1, ?, ?, ?, 'UN', ?, ?, ?)",
        {tc, id, fecha, articulo, QStringLiteral("Artículo ") + articulo, cantidad, deposito, anulado});
  }
  void TipoSI() {
    Sql("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION) VALUES ('  SI', 'Saldo inicial')");
  }
  // A screen answered from the script, never shown.
  std::unique_ptr<FrmDep> Pantalla() {
    auto f = std::make_unique<FrmDep>();
    return f;
  }
};

TEST_F(Purges, PorEjercicioBorraHastaElCierreYDejaLoDemas) {
  EjercicioCerrado(2024);
  Movimientos();
  TipoSI();
  Stock("10/05/2024", "A1", "1", 10);
  Stock("11/05/2024", "A1", "1", -3);
  Stock("12/05/2024", "A1", "2", 4);
  Stock("13/05/2024", "A1", "1", 100, 1);
  Stock("05/01/2025", "A1", "1", 7);
  const long demo2025 = Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA > '31/12/2024'");

  auto f = Pantalla();
  ASSERT_TRUE(f->PorEjercicio());
  ASSERT_EQ(f->txtFields->count(), 1);
  f->txtFields->setEditText("2024");
  mensajes_.shown.clear();
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f->CmdAceptar->click();

  ASSERT_GE(mensajes_.shown.size(), 2);
  EXPECT_EQ(mensajes_.shown.first().title, "Aviso al operador");
  EXPECT_EQ(mensajes_.shown.first().style, vb::YesNo | vb::Information);
  EXPECT_EQ(mensajes_.shown.last().text,
            "        El proceso finalizó con éxito!!!        \rLuego del proceso de depuración es recomendable realizar "
            "una compactación de la base de datos.");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA <= '31/12/2024'"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA > '31/12/2024'"), demo2025);
  EXPECT_EQ(Valor("SELECT GROUP_CONCAT(NUMERO) FROM MV_ASIENTOS WHERE TIPO_REG = 'TEST'"), "00000991");
  EXPECT_EQ(Valor("SELECT NUMERO FROM MV_APLICACION"), "00000991");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_APLICACION"), 1);
  for (const char* t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "V_MV_CPTE_OBSERV", "V_MV_CPTETAREAS", "V_MV_CPTEDOC", "C_MV_CPTE",
                        "C_MV_CPTEINSUMOS", "C_MV_CPTE_OBSERV", "C_MV_CPTETAREAS"}) {
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(IDCOMPROBANTE) FROM %1").arg(t)), "000100000002A") << t;
  }
  // Opening balances per article and deposit, the annulled movement left out.
  EXPECT_EQ(Valor("SELECT GROUP_CONCAT(IDDEPOSITO || ':' || CANTIDAD || ':' || SECUENCIA, ' ') FROM "
                  "(SELECT * FROM V_MV_STOCK WHERE TC = 'SI' ORDER BY SECUENCIA)"),
            "1:7.0:1 2:4.0:2");
  EXPECT_EQ(Valor("SELECT DISTINCT IDCOMPROBANTE || '|' || CONTROLADOPOR FROM V_MV_STOCK WHERE TC = 'SI'"),
            "000100000001X|Depuracion");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC <> 'SI'"), 1);
  EXPECT_EQ(Valor("SELECT FECHA FROM V_MV_STOCK WHERE TC <> 'SI'"), "05/01/2025");
  // The operating window is back and the date of the purge is kept.
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERDESDE'"), "01/01/2025");
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"), "31/12/2025");
  EXPECT_EQ(Valor("SELECT GRUPO || '|' || VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAULTIMADEPURACION'"),
            "DATOS|31/12/2024");
  EXPECT_EQ(f->PBDepurar->value(), 10);

  // A second run finds nothing more, and the next opening voucher would be the second.
  mensajes_.shown.clear();
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText().left(20), "        El proceso f");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA > '31/12/2024'"), demo2025);
}

TEST_F(Purges, ElEjercicioAbiertoNoSeOfreceYLaRespuestaNoNoBorra) {
  EjercicioCerrado(2024, false, true);  // CIERRE only: listed, refused by the check
  Movimientos();
  const long antes = Contar("SELECT COUNT(*) FROM MV_ASIENTOS");
  auto f = Pantalla();
  ASSERT_EQ(f->txtFields->count(), 1);
  EXPECT_EQ(f->txtFields->itemText(0), "2024");
  f->txtFields->setEditText("2025");
  mensajes_.shown.clear();
  f->Campo_Valida(f->txtFields);
  EXPECT_EQ(mensajes_.LastText(), "El Ejercicio a depurar debe estar cerrado");
  f->txtFields->setEditText("2024");
  f->Campo_Valida(f->txtFields);
  EXPECT_EQ(mensajes_.LastText(), "El Ejercicio a depurar debe estar cerrado");
  EXPECT_EQ(mensajes_.shown.last().style, vb::Critical);
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador");
  EXPECT_EQ(f->lblDesc->text(), "Ejercicio 2024  (Fecha Fin del Ejercicio: 31/12/2024)");
  f->txtFields->setEditText("1999");
  f->Campo_Valida(f->txtFields);
  EXPECT_EQ(mensajes_.LastText(), "Ejercicio inexistente!!!");
  f->txtFields->setEditText("");
  f->Campo_Valida(f->txtFields);
  EXPECT_EQ(mensajes_.LastText(), "Debe ingresar código de ejercicio");

  f->txtFields->setEditText("2024");
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::No);
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Depuración Cancelada!!!");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes);

  // A typed year that names no row deletes nothing.
  f->txtFields->setEditText("1999");
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Ejercicio inexistente!!!");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes);

  f->txtFields->setEditText(" ");
  mensajes_.shown.clear();
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe informar el número de ejercicio a depurar");
}

TEST_F(Purges, SinEjercicioCerradoDepuraHastaUnaFecha) {
  Movimientos();
  auto f = Pantalla();
  EXPECT_FALSE(f->PorEjercicio());
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_EQ(mensajes_.shown.first().text,
            "Atención, No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración hasta una "
            "determinada fecha!!!");
  EXPECT_FALSE(f->txtFields->isEnabled());
  EXPECT_TRUE(f->txtFecha->isEnabled());
  EXPECT_EQ(f->lblDesc->text(),
            "No se ha detectado ningún ejercicio cerrado... Puede realizar la depuración hasta una determinada fecha!!!");
  const long antes = Contar("SELECT COUNT(*) FROM MV_ASIENTOS");
  f->txtFecha->setText("31/02/2020");
  mensajes_.shown.clear();
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe informar una fecha válida hasta donde quiere depurar!!!");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes);
  f->Campo_Valida(f->txtFecha);
  EXPECT_EQ(mensajes_.LastText(), "Debe ingresar una fecha válida!!!");

  // Quotes typed in the box never reach a statement.
  f->txtFecha->setText("1/1/2025'--");
  f->CmdAceptar->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe informar una fecha válida hasta donde quiere depurar!!!");

  f->txtFecha->setText("30/06/2024");
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f->CmdAceptar->click();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA <= '30/06/2024'"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes - 25);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_CPTE"), 2);
}

TEST_F(Purges, UnLoteQueFallaDejaLaTablaEnteraYSigueElProximoPaso) {
  Movimientos();
  // A trigger refuses deleting one qualifying observation row: the step rolls back whole.
  Disparador("CREATE TRIGGER NO_BORRAR BEFORE DELETE ON V_MV_CPTE_OBSERV WHEN OLD.IDCOMPROBANTE = '000100000001A' "
      "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  EXPECT_FALSE(Depuracion::DepuraVCpteObserv("31/12/2024"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_CPTE_OBSERV"), 2);
  EXPECT_TRUE(Depuracion::DepuraVCpteTareas("31/12/2024"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_CPTETAREAS"), 1);
  // No transaction was left open.
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Purges, ElDiarioQueFallaVuelveAtrasYRestauraLaVentana) {
  Movimientos();
  Disparador("CREATE TRIGGER NO_BORRAR BEFORE DELETE ON MV_ASIENTOS WHEN OLD.NUMERO = '00000990' "
      "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  const long antes = Contar("SELECT COUNT(*) FROM MV_ASIENTOS");
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Ignore);
  EXPECT_FALSE(Depuracion::DepuraAsientos("31/12/2024"));
  ASSERT_FALSE(mensajes_.shown.isEmpty());
  EXPECT_TRUE(mensajes_.shown.last().text.startsWith("Se ha producido el siguiente error:"));
  EXPECT_EQ(mensajes_.shown.last().style, vb::AbortRetryIgnore | vb::Critical);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS"), antes);
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"), "31/12/2025");
  EXPECT_EQ(Valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAULTIMADEPURACION'"), "<none>");
}

TEST_F(Purges, StockQueFallaNoDejaSaldosNiBorra) {
  TipoSI();
  Stock("10/05/2024", "A1", "1", 10);
  Stock("10/05/2024", "A2", "1", 5);
  Disparador("CREATE TRIGGER NO_SI BEFORE INSERT ON V_MV_STOCK WHEN NEW.IDARTICULO = 'A1' AND NEW.TC = 'SI' "
      "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  EXPECT_FALSE(Depuracion::DepuraStock("31/12/2024"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'SI'"), 0);
}

TEST_F(Purges, StockSinTipoSIAvisaYNoToca) {
  Stock("10/05/2024", "A1", "1", 10);
  EXPECT_FALSE(Depuracion::DepuraStock("31/12/2024"));
  EXPECT_EQ(mensajes_.LastText(), "DEBE DAR DE ALTA EN TABLA DE COMPROBANTES EL CODIGO SI PARA SALDO INICIAL...");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM V_MV_STOCK"), 1);
}

TEST(PurgesComprobante, SiguienteNumeroDeSaldoInicial) {
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI(""), "000100000001X");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000100000001X"), "000100000002X");
  EXPECT_EQ(Depuracion::SiguienteComprobanteSI("000300000099B"), "000300000100B");
}

// ---------------------------------------------------------------- received batches

class Recepciones : public Purges {
 protected:
  void Lote(int id, const Variant& anulada) {
    Sql("INSERT INTO TESTIGO_RECEPCION (ID, Fecha_Hora, Usuario, Archivo, Registros_Leidos, Registros_Ignorados, "
        "Total_Lineas, ANULADA) VALUES (?, '01/02/2025 10:00:00', 'ADMIN', 'a.txt', 3, 0, 3, ?)",
        {id, anulada});
  }
  QTreeWidgetItem* Elegir(FrmTransmisiones& f, int fila) {
    QTreeWidgetItem* i = f.ListView1->topLevelItem(fila);
    f.ListView1->setCurrentItem(i);
    f.ListView1_ItemClick(i);
    return i;
  }
};

TEST_F(Recepciones, ListaVaciaPideElegir) {
  FrmTransmisiones f;
  EXPECT_EQ(f.ListView1->columnCount(), 8);
  EXPECT_EQ(f.ListView1->headerItem()->text(7), "ANULADA");
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
  EXPECT_TRUE(f.CmdAnular->isEnabled());
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(), "Debe seleccionar la Recepción a anular");
}

TEST_F(Recepciones, AnulaUnLoteYLoMarca) {
  Lote(7, Variant());
  Lote(8, Variant(true));
  Linea("03/02/2025", 801, 1, "00000123", 7);
  Linea("03/02/2025", 801, 2, "00000124", 7);
  Linea("03/02/2025", 802, 1, "00000125", 8);
  FrmTransmisiones f;
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
  EXPECT_EQ(f.ListView1->topLevelItem(1)->text(7), "SI");
  Elegir(f, 1);
  EXPECT_FALSE(f.CmdAnular->isEnabled());
  Elegir(f, 0);
  EXPECT_TRUE(f.CmdAnular->isEnabled());

  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::No);
  f.CmdAnular->click();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 7"), 2);

  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 7"), 0) << Textos().join("|").toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 8"), 1);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "SI");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);

  // Once more: its lines are gone.
  Elegir(f, 0);
  f.CmdAnular->setEnabled(true);
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(), "La Recepción seleccionada no tiene registros");
  EXPECT_EQ(mensajes_.shown.last().title, "Aviso al operador!!!");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Recepciones, UnaLineaResumidaImpideAnularYVuelveTodoAtras) {
  Lote(9, Variant(false));
  Linea("03/02/2025", 801, 1, "00000123", 9);
  Linea("03/02/2025", 801, 2, "00000124", 9, 45);
  FrmTransmisiones f;
  Elegir(f, 0);
  mensajes_.answers.clear(); mensajes_.answers.enqueue(vb::Yes);
  f.CmdAnular->click();
  EXPECT_EQ(mensajes_.LastText(),
            "No se puede Anular esta Recepción ya se ha realizado el asiento resumen correspondiente de los mismos "
            "(Asiento Resumen 45)");
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = 9"), 2);
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(7), "NO");
  EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
}

TEST_F(Recepciones, ElLanzadorAbreLaDepuracion) {
  FrmDep::Instalar();
  gContable().Depuraciones();
  bool abierta = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FrmDep" && w->isVisible()) {
      abierta = true;
      w->hide();
      w->deleteLater();
    }
  EXPECT_TRUE(abierta);
}

}  // namespace
