// Test kind: screen
// A saved projection stays its saver's whatever the administrator changes later: he
// saves over it and deletes it; it opens whole after he gains rights, and after he
// loses some only its real months take his own figures, his projected months staying
// as he typed them.
// Another user's is shown to a reader cell by cell by what he may read now, in his
// chart and in his journal, and is not his to replace or delete unless he may read
// all of it as saved.
#include "velmar/projection/ProyeccionConDuenoFixture.h"

#include "velmar/projection/DerechosProyeccion.h"

#include "support/Fixtures.h"
#include "support/OtroPuesto.h"

#include <QCryptographicHash>

namespace {

using namespace proyeccion_lector;

// His own "MIA", typed on a real month, on projected months of a subgroup he sees and
// of one whose accounts he does not, and on the opening balance: after each change the
// administrator makes, what must stay as typed stays, what the newly hidden accounts
// reach is his own, and he saves over it and deletes it.
TEST_F(ProyeccionConDueno, LaSuyaTrasCadaCambioDelAdministrador) {
  const QStringList suyas{cu::Ventas, cu::IvaDebito, cu::CajaChica, cu::AmortRodados};
  Vistas(suyas);
  // 7.000 in 01/2027 of the wages, from the build.
  const QList<QStringList> suya = Grabada(
      "LUIS", false, QStringLiteral("MIA"),
      {{kSueldos, 1, "1234567"}, {kVentas, 13, "5000"}, {kImpuestos, 14, "222"}, {QString(), 1, "123456"}});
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
      // His own build now in the real months, the newly hidden account having reached
      // them; every projected month as he typed it, and the opening balance too unless
      // a principal account is the one.
      Construida(false);
      Teclear(kVentas, 13, "5000");
      Teclear(kImpuestos, 14, "222");
      if (caso.queda == Queda::SinSueldos) Teclear(QString(), 1, "123456");
      frm_->Calcular_Totales(1);
      esperada = Celdas();
      ASSERT_NE(esperada[Fila(kSueldos)][1], QStringLiteral("1.234.567"));
    }
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("MIA"));
    EXPECT_EQ(abierta, esperada);
    if (caso.queda == Queda::Entera) EXPECT_EQ(Textos(), QStringList());
    else EXPECT_TRUE(AvisoAlDueno(Textos(), {kSueldos})) << Textos().join('\n').toStdString();
    EXPECT_EQ(abierta[Fila(kSueldos)][1] == QStringLiteral("1.234.567"), caso.queda == Queda::Entera);
    EXPECT_EQ(abierta[Fila(kSueldos)][13], QStringLiteral("7.000"));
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
    guardadas.insert(QString::fromLatin1(nombre),
                     Grabada(quien, admin, QString::fromLatin1(nombre), {{kImpuestos, 13, "222"}}, true));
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
      // His own real months, built from his own books; the projected months, typed over
      // real months what he reads otherwise reached, empty.
      const QList<QStringList> propia = Construida(false);
      for (int c = 1; c <= 12; ++c) EXPECT_EQ(abierta[Fila(kCobranzas)][c], propia[Fila(kCobranzas)][c]) << c;
      EXPECT_TRUE(abierta[Fila(kImpuestos)][13].isEmpty());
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
  EXPECT_TRUE(AvisoAlDueno(Textos(), {kCobranzas})) << Textos().join('\n').toStdString();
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
  const QList<QStringList> suya = Grabada("LUIS", false, QStringLiteral("VIEJA"), {{kSueldos, 1, "1234567"}});
  ASSERT_FALSE(frm_->HayError);
  // As an older save left it: no record.
  for (int k = 1; k <= ColumnasGuardables(); ++k)
    Sql(QStringLiteral("UPDATE MA_VELM_PROYECTADO SET COLUMNA%1 = '' WHERE COLUMNA%1 LIKE '#P3:%'").arg(k));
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

// What a grid's figures were built under goes with them to every save: the builder's
// rights when he built it, or the record's where a projection he opened showed as
// saved, widened by what he reads when he saves. Narrowed while his screen is open (in
// his chart, in his journal, on a principal account), he saves under a new name, over
// his own, or a copy of another's: neither a reader narrowed alike nor he himself is
// shown as saved what was built under the wider rights.
TEST_F(ProyeccionConDueno, LoGrabadoDiceConQueSeArmaronSusCifrasNoConQueSeGrabo) {
  Vistas({cu::AmortRodados});
  Grabada("ADMIN", true, QStringLiteral("DEL ADMINISTRADOR"), {}, true);
  ASSERT_FALSE(frm_->HayError);
  Respaldar();

  enum class Destino { Nuevo, LaSuya, CopiaDeOtro };
  const struct {
    const char* caso;
    QStringList plan;
    bool sinRecibos;
    QString fila;  // the subgroup whose real months the narrowing reaches; empty: the opening balance
  } cambios[] = {
      {"su plan deja de ver Ventas", {cu::AmortRodados, cu::Ventas, cu::IvaDebito}, false, kVentas},
      {"su diario deja de ver las cobranzas", {cu::AmortRodados}, true, kCobranzas},
      {"su plan deja de ver Caja Chica, cuenta principal", {cu::AmortRodados, cu::CajaChica}, false, QString()},
  };
  for (const auto& cambio : cambios)
    for (const auto& [destino, nombreDestino] : {std::pair{Destino::Nuevo, "con un nombre nuevo"},
                                                 std::pair{Destino::LaSuya, "sobre la suya"},
                                                 std::pair{Destino::CopiaDeOtro, "copia de la de otro"}}) {
      SCOPED_TRACE(std::string(cambio.caso) + ", " + nombreDestino);
      Restaurar();
      Vistas({cu::AmortRodados});
      ComoUsuario("ANA", false);
      mensajes_.shown.clear();
      if (destino == Destino::CopiaDeOtro) {
        Abierta(QStringLiteral("DEL ADMINISTRADOR"));
        ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();  // shown as saved
      } else {
        Construida(true);
      }
      if (destino == Destino::LaSuya) {
        Actuar(QStringLiteral("DE ANA"), ModoEdicion::Alta);
        ASSERT_FALSE(frm_->HayError);
      }
      const int fila = cambio.fila.isEmpty() ? kFilaSaldoInicial : Fila(cambio.fila);
      const QStringList armada = Celdas()[fila];

      // The administrator narrows her while her screen is open; she saves.
      Vistas(cambio.plan, cambio.sinRecibos);
      Actuar(QStringLiteral("DE ANA"), destino == Destino::LaSuya ? ModoEdicion::Modificacion : ModoEdicion::Alta);
      ASSERT_FALSE(frm_->HayError) << Textos().join('\n').toStdString();

      for (const char* lector : {"LUIS", "ANA"}) {
        SCOPED_TRACE(lector);
        ComoUsuario(lector, false);
        const QList<QStringList> propia = Construida(false);
        // The case means something: the figure built under her wider rights is not his.
        ASSERT_NE(propia[fila][1], armada[1]);
        mensajes_.shown.clear();
        const QList<QStringList> abierta = Abierta(QStringLiteral("DE ANA"));
        if (QLatin1String(lector) == QLatin1String("ANA")) EXPECT_TRUE(AvisoAlDueno(Textos()));
        else EXPECT_EQ(Textos(), QStringList{kAviso});
        const int meses = cambio.fila.isEmpty() ? 1 : 12;
        for (int c = 1; c <= meses; ++c) EXPECT_EQ(abierta[fila][c], propia[fila][c]) << c;
      }
    }
}

// The other side of the above: built and saved under a journal that leaves lines out, it
// opens as saved for her and for a reader whose journal leaves out the same lines, new
// entries they both read or not, and an entry posted since that neither reads; a line
// of an entry that was there when she saved, left out since, gives each of them his own.
TEST_F(ProyeccionConDueno, LaArmadaConElDiarioAcotadoSigueSiendoLaSuya) {
  Vistas({cu::AmortRodados}, true);
  Confidencialidad(true);
  const QList<QStringList> suya = Grabada("ANA", false, QStringLiteral("DE ANA"), {{kCobranzas, 1, "1234567"}});
  ASSERT_FALSE(frm_->HayError);
  const auto abiertaPor = [&](const char* usuario) {
    ComoUsuario(usuario, false);
    mensajes_.shown.clear();
    return Abierta(QStringLiteral("DE ANA"));
  };
  for (const char* usuario : {"ANA", "LUIS"}) {
    EXPECT_EQ(abiertaPor(usuario), suya) << usuario;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << usuario << ": " << mensajes_.LastText().toStdString();
  }
  fixtures::AgregarAsiento(gDB().gCnn, QDate(DemoEmpresa::kAnio, 3, 10), {{cu::CajaChica, 100, 'D'}, {cu::Ventas, 100, 'H'}});
  EXPECT_EQ(abiertaPor("LUIS"), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  const int recibo = fixtures::AgregarAsiento(gDB().gCnn, QDate(DemoEmpresa::kAnio, 3, 11),
                                              {{cu::CajaChica, 50, 'D'}, {cu::Ventas, 50, 'H'}});
  const QString anio = QString::number(DemoEmpresa::kAnio);
  Sql(QStringLiteral("UPDATE MV_ASIENTOS SET TC = 'RC' WHERE [NUMERO ASIENTO] = %1 AND PERIODO = '%2' AND "
                     "MES_OPERATIVO = 3 AND IMPORTE = 50")
          .arg(recibo)
          .arg(anio));
  // A collection posted after the save, which neither of them reads: nothing changes.
  for (const char* usuario : {"ANA", "LUIS"}) {
    EXPECT_EQ(abiertaPor(usuario), suya) << usuario;
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << usuario << ": " << mensajes_.LastText().toStdString();
  }
  // A line of an entry that was there when she saved it, left out of their journal
  // since: each of them is shown his own, on the safe side.
  Sql(QStringLiteral("UPDATE MV_ASIENTOS SET TC = 'RC' WHERE ID = (SELECT MIN(ID) FROM MV_ASIENTOS WHERE TRIM(CUENTA) "
                     "= '%1' AND PERIODO = '%2' AND MES_OPERATIVO = 2 AND ES_SALDO_APERTURA = 0 AND "
                     "COALESCE(TRIM(TC), '') <> 'RC')")
          .arg(QString::fromLatin1(cu::Ventas), anio));
  for (const char* usuario : {"ANA", "LUIS"}) {
    EXPECT_NE(abiertaPor(usuario)[Fila(kVentas)], suya[Fila(kVentas)]) << usuario;
    if (QLatin1String(usuario) == QLatin1String("ANA")) EXPECT_TRUE(AvisoAlDueno(Textos(), {kVentas}));
    else EXPECT_EQ(Textos(), QStringList{kAviso}) << usuario;
  }
}

// A definition with no principal account allocates nothing, and working out a reader's
// figures reads no journal line: that read tells nothing of the lines he reads. Another's
// projection of it opens as saved for a reader whose synonyms leave nothing out, with the
// confidentiality on.
TEST_F(ProyeccionConDueno, SinCuentasPrincipalesLaDeOtroSeMuestraComoSeGuardo) {
  Vistas({});
  Sql(QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES"));
  const QList<QStringList> guardada = Grabada("ADMIN", true, QStringLiteral("SIN PRINCIPALES"));
  ASSERT_FALSE(frm_->HayError);
  Confidencialidad(true);
  ComoUsuario("LUIS", false);
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("SIN PRINCIPALES")), guardada);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// Whose a projection is, as the suite's user table tells its users apart: letter case
// and trailing blanks do not count there, a leading blank does.
TEST_F(ProyeccionConDueno, ElDuenoEsElMismoUsuarioDeLaTablaDeUsuarios) {
  Vistas({cu::AmortRodados});
  Grabada("LUIS", false, QStringLiteral("MIA"));
  ASSERT_FALSE(frm_->HayError);
  Respaldar();
  // Narrowed since: only its owner may still replace and delete it.
  Vistas({cu::AmortRodados, cu::Sueldos});
  for (const auto& [quien, suya] : {std::pair{"LUIS", true}, std::pair{"luis  ", true}, std::pair{" LUIS", false},
                                    std::pair{"LUISA", false}}) {
    SCOPED_TRACE(std::string("'") + quien + "'");
    Restaurar();
    ComoUsuario(quien, false);
    ReemplazaYBorra(QStringLiteral("MIA"), suya);
  }
}

// Two workstations: a save or a deletion that waited on the busy box decides on what is
// stored when it runs. Another workstation saving the administrator's under the name
// meanwhile makes it his, refused; nothing changed meanwhile, it goes on; given up
// there, nothing is written.
TEST_F(ProyeccionConDueno, LaQueEsperoOtroPuestoDecideSobreLoGuardadoCuandoCorre) {
  Vistas({cu::AmortRodados});
  ComoUsuario("ADMIN", true);
  Construida(true);
  Actuar(QStringLiteral("X"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError);
  Sql("CREATE TABLE DEL_OTRO AS SELECT * FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'X'");
  const QList<QStringList> delOtro = Filas(archivo_, "SELECT * FROM DEL_OTRO ORDER BY ID");
  Vistas({cu::AmortRodados, cu::Ventas, cu::IvaDebito});
  ComoUsuario("LUIS", false);
  gDB().gCnn.SetCommandTimeout(1);  // the wait on the other writer, kept short here

  enum class Queda { Suya, DelOtro, Nada };
  const struct {
    const char* caso;
    ModoEdicion modo;
    bool suyaAntes;
    bool otroGraba;
    int respuesta;  // to the busy box
    Queda queda;
    const char* aviso;  // how the box that tells him begins; empty: none
  } casos[] = {
      {"nueva; mientras, otro graba la suya", ModoEdicion::Alta, false, true, vb::Retry, Queda::DelOtro,
       "Ya hay una proyección guardada con este nombre"},
      {"nueva; nadie graba mientras", ModoEdicion::Alta, false, false, vb::Retry, Queda::Suya, ""},
      {"sobre la suya; mientras, otro la reemplaza", ModoEdicion::Modificacion, true, true, vb::Retry, Queda::DelOtro,
       "Ya hay una proyección guardada con este nombre"},
      {"borra la suya; mientras, otro la reemplaza", ModoEdicion::Baja, true, true, vb::Retry, Queda::DelOtro,
       "La proyección guardada con este nombre"},
      {"borra la suya; nadie graba mientras", ModoEdicion::Baja, true, false, vb::Retry, Queda::Nada, ""},
      {"nueva; la abandona en la caja", ModoEdicion::Alta, false, false, vb::Cancel, Queda::Nada, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Sql("DELETE FROM MA_VELM_PROYECTADO");
    Construida(false);
    if (caso.suyaAntes) {
      Actuar(QStringLiteral("X"), ModoEdicion::Alta);
      ASSERT_FALSE(frm_->HayError);
    }
    Construida(false);
    SetImporte(Grilla(), Fila(kSueldos), 14, Currency::FromText(QStringLiteral("999")));
    OtroPuesto otro(gDB().gConnString);
    OcupadaHastaQueTermine m;
    if (caso.respuesta == vb::Retry)
      m.antes = [&] {
        if (caso.otroGraba) {
          otro.Cn().Execute(QStringLiteral("DELETE FROM MA_VELM_PROYECTADO WHERE NOMBRE = 'X'"));
          otro.Cn().Execute(QStringLiteral("INSERT INTO MA_VELM_PROYECTADO SELECT * FROM DEL_OTRO"));
          otro.Cn().CommitTrans();
        } else {
          otro.Terminar();
        }
      };
    if (caso.modo == ModoEdicion::Baja) m.answers.enqueue(vb::Yes);
    if (caso.respuesta != vb::Retry) m.answers.enqueue(caso.respuesta);
    Caja(0)->setText(QStringLiteral("X"));
    Caja(1)->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
    Caja(2)->setText(kFin);
    frm_->Modo = caso.modo;
    frm_->HayError = false;
    SetMessageService(&m);
    Actualizar_Datos(*frm_);
    SetMessageService(&mensajes_);
    otro.Terminar();
    EXPECT_EQ(m.CajasOcupada(), 1);
    EXPECT_EQ(gDB().gCnn.TransactionLevel(), 0);
    EXPECT_EQ(frm_->HayError, caso.queda != Queda::Suya && !(caso.modo == ModoEdicion::Baja && caso.queda == Queda::Nada &&
                                                             caso.respuesta == vb::Retry));
    const QList<QStringList> x = Guardada(QStringLiteral("X"));
    switch (caso.queda) {
      case Queda::DelOtro: EXPECT_EQ(x, delOtro); break;
      case Queda::Suya:
        ASSERT_FALSE(x.isEmpty());
        EXPECT_NE(x, delOtro);
        EXPECT_EQ(Abierta(QStringLiteral("X"))[Fila(kSueldos)][14], QStringLiteral("999"));
        break;
      case Queda::Nada: EXPECT_TRUE(x.isEmpty()); break;
    }
    const QString aviso = QString::fromUtf8(caso.aviso);
    bool dicho = aviso.isEmpty();
    for (const auto& caja : m.shown) dicho = dicho || caja.text.startsWith(aviso);
    EXPECT_TRUE(dicho) << m.LastText().toStdString();
  }
}

TEST_F(ProyeccionEnColumnasAngostas, ElDuenoSeLeeDeCeldasAngostas) {
  Vistas({cu::Ventas, cu::IvaDebito, cu::CajaChica});
  const QList<QStringList> suya = Grabada("LUIS", false, QStringLiteral("MIA"), {{kSueldos, 1, "1234567"}});
  ASSERT_FALSE(frm_->HayError);
  QStringList largas;
  for (int k = 1; k <= 50; ++k)
    for (const QStringList& f : Filas(archivo_, QStringLiteral("SELECT COLUMNA%1 FROM MA_VELM_PROYECTADO").arg(k)))
      if (DerechosProyeccion::EsTrozo(f.value(0)) && f.value(0).size() > kAncho) largas << f.value(0);
  EXPECT_TRUE(largas.isEmpty()) << largas.join(' ').toStdString();
  // Split over several cells.
  EXPECT_EQ(Filas(archivo_, "SELECT COUNT(*) FROM MA_VELM_PROYECTADO WHERE COLUMNA19 LIKE '#P3:%'"),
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


// The widest projection the screen makes (48 months: every column the table has) of a
// definition of 2,000 accounts, on columns of 40 characters: its record fits, reads
// back whole, and still tells the one account among them its owner no longer reads.
TEST_F(ProyeccionEnColumnasAngostas, DosMilCuentasEnLaMasAnchaCaben) {
  Sql("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000) INSERT INTO MA_CUENTAS "
      "(CODIGO, DESCRIPCION) SELECT '88' || printf('%05d', I), 'Cuenta ' || I FROM N");
  Sql("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) SELECT D.CODIGO_VELM, "
      "D.NOMBRE_GRUPO, D.NOMBRE_SUBGRUPO, C.CODIGO FROM MA_CUENTAS C, (SELECT * FROM [MA_VELM-DETALLE] WHERE "
      "TRIM(CUENTA) = '" + QString::fromLatin1(cu::Sueldos) + "' LIMIT 1) D WHERE C.CODIGO LIKE '88%'");
  // One in a hundred of them hidden from him, and `mas` besides.
  const auto vistas = [&](const QString& mas) {
    const QString fuera = QStringLiteral("TRIM(COLUMNA) IN ('") + QString::fromLatin1(cu::Ventas) + "', '" +
                          QString::fromLatin1(cu::IvaDebito) + "', '" + mas + "') OR TRIM(COLUMNA) LIKE '88%00'";
    Sql("DROP VIEW SS_MA_CUENTAS");
    Sql("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE NOT (" +
        QString(fuera).replace("COLUMNA", "CODIGO") + ")");
    Sql("DROP VIEW SS_MV_ASIENTOS");
    Sql("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE NOT (" +
        QString(fuera).replace("COLUMNA", "CUENTA") + ")");
  };
  vistas(QString());
  ComoUsuario("LUIS", false);
  const int columnas = ColumnasGuardables();
  ASSERT_EQ(columnas, 50);
  SetCalculoSaldos(nullptr);
  const QList<QStringList> suya = LaMasAnchaTecleada(columnas);
  ASSERT_EQ(Grilla()->columnCount(), columnas);
  Actuar(QStringLiteral("DOS MIL"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError) << Textos().join('\n').toStdString();
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("DOS MIL")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  // One more of them hidden since: his own figures where it reached, and he is told.
  vistas(QStringLiteral("8801234"));
  const QList<QStringList> abierta = Abierta(QStringLiteral("DOS MIL"));
  EXPECT_TRUE(AvisoAlDueno(Textos(), {kSueldos})) << Textos().join('\n').toStdString();
  // Its projected months are his, as typed.
  EXPECT_EQ(abierta[Fila(kSueldos)][columnas - 2], QStringLiteral("7.000"));
  EXPECT_NE(abierta[Fila(kSueldos)][1], QStringLiteral("1.234.567"));
}

}  // namespace
