// Test kind: screen
// A saved projection stays its saver's whatever the administrator changes later: he
// saves over it and deletes it; it opens whole after he gains rights, and after he
// loses some only the cells the newly hidden accounts reach take his own figures.
// Another user's is shown to a reader cell by cell by what he may read now, in his
// chart and in his journal, and is not his to replace or delete unless he may read
// all of it as saved.
#include "velmar/projection/ProyeccionLectorFixture.h"
#include "support/VistasSinCuentas.h"

#include "velmar/projection/DerechosProyeccion.h"

#include <QCryptographicHash>

namespace {

using namespace proyeccion_lector;

const QString kCobranzas = QStringLiteral("02 - Cobranzas");
const QString kAviso = QStringLiteral(
    "Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: se muestran las suyas, sin "
    "lo proyectado sobre las otras.");

class ProyeccionConDueno : public ProyeccionDeOtroLector {
 protected:
  void TearDown() override {
    if (confidencialidad_) DB_Dll::Confidencialidad = *confidencialidad_;
    ProyeccionDeOtroLector::TearDown();
  }

  // His synonyms: the chart without `plan`, the journal without their lines and, asked,
  // without the collection vouchers (type RC).
  void Vistas(const QStringList& plan, bool sinRecibos = false) {
    for (const QString& paso :
         prueba::VistasSinCuentas(plan, true, sinRecibos ? QStringLiteral(" AND COALESCE(TRIM(TC), '') <> 'RC'") : QString()))
      Sql(paso);
  }

  void Confidencialidad(bool on) {
    if (!confidencialidad_) confidencialidad_ = DB_Dll::Confidencialidad;
    DB_Dll::Confidencialidad = [on] { return on; };
  }

  // The saved projections and the definition as they are now, and back.
  void Respaldar() {
    Sql("CREATE TABLE RESPALDO_P AS SELECT * FROM MA_VELM_PROYECTADO");
    Sql("CREATE TABLE RESPALDO_D AS SELECT * FROM [MA_VELM-DETALLE]");
  }
  void Restaurar() {
    Sql("DELETE FROM MA_VELM_PROYECTADO");
    Sql("INSERT INTO MA_VELM_PROYECTADO SELECT * FROM RESPALDO_P");
    Sql("DELETE FROM [MA_VELM-DETALLE]");
    Sql("INSERT INTO [MA_VELM-DETALLE] SELECT * FROM RESPALDO_D");
  }

  // Saving over it and deleting it, as the user now is: both allowed, or both refused
  // with nothing written.
  void ReemplazaYBorra(const QString& nombre, bool permitido) {
    const auto antes = Guardada(nombre);
    Actuar(nombre, ModoEdicion::Modificacion);
    EXPECT_EQ(frm_->HayError, !permitido);
    if (permitido) {
      EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
    } else {
      EXPECT_EQ(Guardada(nombre), antes);
    }
    Actuar(nombre, ModoEdicion::Baja);
    EXPECT_EQ(frm_->HayError, !permitido);
    EXPECT_EQ(Guardada(nombre).isEmpty(), permitido);
  }

  // A definition row of the wages' subgroup for the account.
  void CuentaEnSueldos(const QString& cuenta) {
    Sql("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) SELECT CODIGO_VELM, "
        "NOMBRE_GRUPO, NOMBRE_SUBGRUPO, '" + cuenta + "' FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) = '" +
        QString::fromLatin1(cu::Sueldos) + "'");
  }

  std::optional<std::function<bool()>> confidencialidad_;
};

// His own "MIA", typed on a real month, on projected months of a subgroup he sees and
// of one whose accounts he does not, and on the opening balance: after each change the
// administrator makes, what must stay as typed stays, what the newly hidden accounts
// reach is his own, and he saves over it and deletes it.
TEST_F(ProyeccionConDueno, LaSuyaTrasCadaCambioDelAdministrador) {
  const QStringList suyas{cu::Ventas, cu::IvaDebito, cu::CajaChica, cu::AmortRodados};
  Vistas(suyas);
  ComoUsuario("LUIS", false);
  Construida(false);  // 7.000 in 01/2027 of the wages
  Teclear(kSueldos, 1, "1234567");
  Teclear(kVentas, 13, "5000");
  Teclear(kImpuestos, 14, "222");
  Teclear(QString(), 1, "123456");
  frm_->Calcular_Totales(1);
  const QList<QStringList> suya = Celdas();
  Actuar(QStringLiteral("MIA"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  Respaldar();

  const QString nueva = QStringLiteral("52010101009");
  enum class Queda { Entera, SinSueldos, SinInicial };
  const struct {
    const char* caso;
    QStringList ocultas;
    std::function<void()> cambio;
    Queda queda;
  } casos[] = {
      {"gana IVA Debito", {cu::Ventas, cu::CajaChica, cu::AmortRodados}, {}, Queda::Entera},
      {"gana Caja Chica", {cu::Ventas, cu::IvaDebito, cu::AmortRodados}, {}, Queda::Entera},
      {"fila de una cuenta que no ve", suyas, [&] { CuentaEnSueldos(cu::AmortRodados); }, Queda::Entera},
      {"cuenta nueva oculta en la definicion", suyas + QStringList{nueva},
       [&] {
         Sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('" + nueva + "', 'Cargas Sociales')");
         CuentaEnSueldos(nueva);
       },
       Queda::Entera},
      {"quita la fila de IVA Debito", suyas,
       [&] { Sql("DELETE FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) = '" + QString::fromLatin1(cu::IvaDebito) + "'"); },
       Queda::Entera},
      {"oculta Sueldos", suyas + QStringList{cu::Sueldos}, {}, Queda::SinSueldos},
      {"oculta Banco Provincia", suyas + QStringList{cu::BancoProvincia}, {}, Queda::SinInicial},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Vistas(caso.ocultas);
    if (caso.cambio) caso.cambio();
    QList<QStringList> esperada = suya;
    if (caso.queda != Queda::Entera) {
      // His own build now, with what he typed where no newly hidden account reaches.
      Construida(false);
      if (caso.queda == Queda::SinSueldos) {
        SetTextMatrix(Grilla(), Fila(kSueldos), 13, QString());
        Teclear(QString(), 1, "123456");
      }
      Teclear(kVentas, 13, "5000");
      Teclear(kImpuestos, 14, "222");
      frm_->Calcular_Totales(1);
      esperada = Celdas();
      ASSERT_NE(esperada[Fila(kSueldos)][1], QStringLiteral("1.234.567"));
    }
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("MIA"));
    EXPECT_EQ(abierta, esperada);
    EXPECT_EQ(Textos(), caso.queda == Queda::Entera ? QStringList() : QStringList{kAviso});
    EXPECT_EQ(abierta[Fila(kSueldos)][1] == QStringLiteral("1.234.567"), caso.queda == Queda::Entera);
    EXPECT_EQ(abierta[Fila(kSueldos)][13] == QStringLiteral("7.000"), caso.queda != Queda::SinSueldos);
    EXPECT_EQ(abierta[kFilaSaldoInicial][1] == QStringLiteral("123.456"), caso.queda != Queda::SinInicial);
    EXPECT_EQ(abierta[Fila(kVentas)][13], QStringLiteral("5.000"));
    EXPECT_EQ(abierta[Fila(kImpuestos)][14], QStringLiteral("222"));
    ReemplazaYBorra(QStringLiteral("MIA"), true);
    Restaurar();
    Sql("DELETE FROM MA_CUENTAS WHERE CODIGO = '" + nueva + "'");
  }
}

// Another's projection, read by users whose chart or journal is narrowed, with the
// confidentiality on and off: shown as saved and his to replace exactly when he reads
// all its saver read; otherwise what he reads otherwise is his own, and it is refused.
TEST_F(ProyeccionConDueno, LaDeOtroSegunLoQueLeeEnSuPlanYEnSuDiario) {
  // The administrator's, and that of a user whose chart hides nothing of the definition
  // and who read the whole journal when she saved it.
  Vistas({cu::AmortRodados});
  QMap<QString, QList<QStringList>> guardadas;
  for (const auto& [nombre, quien, admin] : {std::tuple{"DEL ADMINISTRADOR", "ADMIN", true},
                                             std::tuple{"DE ANA", "ANA", false}}) {
    ComoUsuario(quien, admin);
    Construida(true);
    Teclear(kImpuestos, 13, "222");
    frm_->Calcular_Totales(1);
    guardadas.insert(QString::fromLatin1(nombre), Celdas());
    Actuar(QString::fromLatin1(nombre), ModoEdicion::Alta);
    ASSERT_FALSE(frm_->HayError);
  }
  // The case means something: the collections of January are there.
  ASSERT_EQ(guardadas.first()[Fila(kCobranzas)][1], QStringLiteral("1.728.562"));
  Respaldar();

  const struct {
    const char* lector;
    QStringList plan;
    bool sinRecibos;
    bool confidencialidad;
    const char* guardada;
    bool comoSeGrabo;
  } casos[] = {
      {"LUIS", {cu::AmortRodados}, true, true, "DEL ADMINISTRADOR", false},
      {"LUIS", {cu::AmortRodados}, true, true, "DE ANA", false},
      {"LUIS", {cu::AmortRodados}, true, false, "DEL ADMINISTRADOR", true},
      {"LUIS", {cu::Ventas, cu::IvaDebito, cu::CajaChica}, false, false, "DEL ADMINISTRADOR", false},
      {"LUIS", {cu::Ventas, cu::IvaDebito, cu::CajaChica}, false, true, "DE ANA", false},
      {"LUIS", {cu::AmortRodados}, false, true, "DE ANA", true},
  };
  for (const auto& caso : casos) {
    const QString nombre = QString::fromLatin1(caso.guardada);
    SCOPED_TRACE(nombre.toStdString() + (caso.sinRecibos ? " sin recibos" : "") +
                 (caso.confidencialidad ? " con" : " sin") + " confidencialidad " + caso.plan.join(' ').toStdString());
    Vistas(caso.plan, caso.sinRecibos);
    Confidencialidad(caso.confidencialidad);
    ComoUsuario(caso.lector, false);
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(nombre);
    EXPECT_EQ(Textos(), caso.comoSeGrabo ? QStringList() : QStringList{kAviso});
    if (caso.comoSeGrabo) {
      EXPECT_EQ(abierta, guardadas.value(nombre));
    } else {
      // His own real months, built from his own books; the month typed on a subgroup
      // all of whose accounts he reads as its saver did stays.
      const QList<QStringList> propia = Construida(false);
      for (int c = 1; c <= 12; ++c) EXPECT_EQ(abierta[Fila(kCobranzas)][c], propia[Fila(kCobranzas)][c]) << c;
      EXPECT_EQ(abierta[Fila(kImpuestos)][13], QStringLiteral("222"));
      if (caso.sinRecibos) {
        EXPECT_NE(abierta[Fila(kCobranzas)][1], QStringLiteral("1.728.562"));
      }
    }
    ReemplazaYBorra(nombre, caso.comoSeGrabo);
    Restaurar();
  }

  // The journal narrowed for her too: her own is rebuilt where she reads less now, and
  // stays hers to replace and delete.
  Vistas({cu::AmortRodados}, true);
  Confidencialidad(true);
  ComoUsuario("ANA", false);
  mensajes_.shown.clear();
  EXPECT_NE(Abierta(QStringLiteral("DE ANA")), guardadas.value(QStringLiteral("DE ANA")));
  EXPECT_EQ(Textos(), QStringList{kAviso});
  ReemplazaYBorra(QStringLiteral("DE ANA"), true);
  // The administrator reads everything: never refused.
  ComoUsuario("ADMIN", true);
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("DEL ADMINISTRADOR")), guardadas.value(QStringLiteral("DEL ADMINISTRADOR")));
  EXPECT_TRUE(mensajes_.shown.isEmpty());
  ReemplazaYBorra(QStringLiteral("DEL ADMINISTRADOR"), true);
}

// Rows saved before owners were recorded: without a mark they count as built under
// full rights (whose saver is nobody's own); with the older mark his chart matches, as
// built hiding what his chart hides. Saving under another name always works.
TEST_F(ProyeccionConDueno, LasGrabadasAntesSinDuenoConocido) {
  const QStringList suyas{cu::Ventas, cu::IvaDebito, cu::CajaChica};
  Vistas(suyas);
  ComoUsuario("LUIS", false);
  Construida(false);
  Teclear(kSueldos, 1, "1234567");
  frm_->Calcular_Totales(1);
  const QList<QStringList> suya = Celdas();
  Actuar(QStringLiteral("VIEJA"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError);
  // As an older save left it: no record.
  for (int k = 1; k <= ColumnasGuardables(); ++k)
    Sql(QStringLiteral("UPDATE MA_VELM_PROYECTADO SET COLUMNA%1 = '' WHERE COLUMNA%1 LIKE '#PROY2:%'").arg(k));
  ASSERT_TRUE(Filas(archivo_, "SELECT * FROM MA_VELM_PROYECTADO WHERE COLUMNA1 LIKE '#%' OR COLUMNA18 LIKE '#%'")
                  .isEmpty());
  Respaldar();
  // The older mark: a digest of the definition's accounts the saver's chart hid.
  QStringList ocultas{cu::CajaChica, cu::IvaDebito, cu::Ventas};
  std::sort(ocultas.begin(), ocultas.end());
  const QString marca =
      QStringLiteral("#DERECHOS:") +
      QString::fromLatin1(
          QCryptographicHash::hash(ocultas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex().left(40));

  const struct {
    const char* caso;
    QString marca;
    const char* usuario;
    bool comoSeGrabo;
  } casos[] = {
      {"sin marca, el administrador", QString(), "ADMIN", true},
      {"sin marca, quien la grabo", QString(), "LUIS", false},
      {"con la marca de su plan", marca, "LUIS", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Restaurar();
    if (!caso.marca.isEmpty())
      Sql("UPDATE MA_VELM_PROYECTADO SET COLUMNA18 = '" + caso.marca + "' WHERE ID = (SELECT MIN(ID) FROM MA_VELM_PROYECTADO)");
    ComoUsuario(caso.usuario, QLatin1String(caso.usuario) == QLatin1String("ADMIN"));
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("VIEJA"));
    EXPECT_EQ(abierta == suya, caso.comoSeGrabo);
    EXPECT_EQ(Textos(), caso.comoSeGrabo ? QStringList() : QStringList{kAviso});
    EXPECT_EQ(abierta[Fila(kSueldos)][1] == QStringLiteral("1.234.567"), caso.comoSeGrabo);
    // Under another name, always.
    Actuar(QStringLiteral("OTRA"), ModoEdicion::Alta);
    EXPECT_FALSE(frm_->HayError);
    EXPECT_FALSE(Guardada(QStringLiteral("OTRA")).isEmpty());
    ReemplazaYBorra(QStringLiteral("VIEJA"), caso.comoSeGrabo);
  }
}

// A table whose COLUMNA columns are as narrow as a server may have them (the longest
// label of the demo definition fits; the older 50-character mark did not): the record is
// cut to fit every cell, and the owner reads back from it.
constexpr int kAncho = 40;

class ProyeccionEnColumnasAngostas : public ProyeccionConDueno {
 protected:
  void AntesDeCrear() override {
    ProyeccionConDueno::AntesDeCrear();
    QStringList columnas;
    for (int k = 1; k <= 50; ++k) columnas << QStringLiteral("COLUMNA%1 VARCHAR(%2) COLLATE TEXTO").arg(k).arg(kAncho);
    Sql("DROP TABLE MA_VELM_PROYECTADO");
    Sql("CREATE TABLE MA_VELM_PROYECTADO (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOMBRE VARCHAR(50) COLLATE TEXTO NOT "
        "NULL, Codigo_Velm VARCHAR(10) COLLATE TEXTO, Periodo_Fin VARCHAR(7) COLLATE TEXTO, " +
        columnas.join(QStringLiteral(", ")) + ", Grupo BIT DEFAULT 0)");
  }
};

TEST_F(ProyeccionEnColumnasAngostas, ElDuenoSeLeeDeCeldasAngostas) {
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica});
  ComoUsuario("LUIS", false);
  Construida(false);
  Teclear(kSueldos, 1, "1234567");
  frm_->Calcular_Totales(1);
  const QList<QStringList> suya = Celdas();
  Actuar(QStringLiteral("MIA"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError) << Textos().join('\n').toStdString();
  QStringList largas;
  for (int k = 1; k <= 50; ++k)
    for (const QStringList& f : Filas(archivo_, QStringLiteral("SELECT COLUMNA%1 FROM MA_VELM_PROYECTADO").arg(k)))
      if (DerechosProyeccion::EsTrozo(f.value(0)) && f.value(0).size() > kAncho) largas << f.value(0);
  EXPECT_TRUE(largas.isEmpty()) << largas.join(' ').toStdString();
  // Split over several cells.
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE COLUMNA19 LIKE '#PROY2:%'"),
            QList<QStringList>{{QStringLiteral("1")}});
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("MIA")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  Respaldar();

  // Sueldos hidden since: his own still, another's with the same rights not.
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica, cu::Sueldos});
  for (const auto& [quien, suyaEs] : {std::pair{"ANA", false}, std::pair{"LUIS", true}}) {
    SCOPED_TRACE(quien);
    ComoUsuario(quien, false);
    Abierta(QStringLiteral("MIA"));
    ReemplazaYBorra(QStringLiteral("MIA"), suyaEs);
    Restaurar();
  }
}

}  // namespace
