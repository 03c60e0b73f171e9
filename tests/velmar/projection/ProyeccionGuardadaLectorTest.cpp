// Test kind: screen
// A projection saved by an administrator and opened by a user whose chart hides the
// accounts of one of its subgroups and a principal account: he is shown his own
// figures, as his fresh build of the same definition gives them, wherever an account
// he does not see could have made the saved ones, and never those the administrator's
// rights built; every other cell stays as saved, what was typed on it included. A
// projection he saved himself opens exactly as he saved it, after his own edits and
// after new journal entries, and stays his to save over and delete.
#include "velmar/projection/ProyeccionLectorFixture.h"

namespace {

using namespace proyeccion_lector;

TEST_F(ProyeccionDeOtroLector, SinDerechosVeSusCifrasYNoLasDeQuienLaGrabo) {
  ASSERT_TRUE(gDB().gEsAdmin);
  const QList<QStringList> delAdministrador = Construida(true);
  Caja(0)->setText(QStringLiteral("PROYECCION 2026"));
  Caja(1)->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  frm_->Modo = ModoEdicion::Alta;
  Actualizar_Datos(*frm_);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  ComoUsuario("LUIS", false);
  Construida(false);
  // His own build as it comes, nothing typed.
  SetTextMatrix(Grilla(), Fila(kSueldos), 13, QString());
  frm_->Calcular_Totales(1);
  const QList<QStringList> propia = Celdas();
  const int ventas = Fila(kVentas);
  // The case means something: the administrator's sales and opening balance are not his.
  ASSERT_FALSE(delAdministrador[ventas][1].isEmpty());
  ASSERT_NE(delAdministrador[kFilaSaldoInicial][1], propia[kFilaSaldoInicial][1]);
  EXPECT_EQ(propia[ventas], QStringList{kVentas} + QStringList(propia[ventas].size() - 1));

  // Opened by name, the projection shows his own figures everywhere: the hidden
  // accounts' subgroup empty, every subgroup's real months and his opening balance as
  // his rights give them, and the totals that follow; every projected month empty (it
  // was typed over real months the hidden accounts reached). He is told, naming nothing.
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("PROYECCION 2026")), propia);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral(
                                   "Algunas cifras de la proyección guardada no son las que dan los saldos de su "
                                   "usuario: se muestran las suyas, sin lo proyectado sobre las otras.")});
  // His own projection, saved and opened again, comes back as he saved it.
  Caja(0)->setText(QStringLiteral("PROPIA"));
  Caja(1)->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  frm_->Modo = ModoEdicion::Alta;
  Actualizar_Datos(*frm_);
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("PROPIA")), propia);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  // The administrator, on the same file, still opens what he saved.
  ComoUsuario("ADMIN", true);
  EXPECT_EQ(Abierta(QStringLiteral("PROYECCION 2026")), delAdministrador);
}

// A saved projection another user's rights built holds figures this user may not
// see: he neither deletes it nor saves his own over it; the box names nothing and
// nothing is written. His own saved projection he saves again and deletes.
TEST_F(ProyeccionDeOtroLector, SinDerechosNoBorraNiReemplazaLaQueGraboOtroYSiLaSuya) {
  Construida(true);
  Actuar(QStringLiteral("PROYECCION 2026"), ModoEdicion::Alta);
  const auto delAdministrador = Guardada(QStringLiteral("PROYECCION 2026"));
  ASSERT_GT(delAdministrador.size(), 10);

  ComoUsuario("LUIS", false);
  const QString nadaGrabado = QStringLiteral(
      "\n\nNo se grabó ningún cambio: la operación se deshizo por completo y los datos quedaron como estaban.");
  const struct {
    ModoEdicion modo;
    QString texto;
  } casos[] = {
      {ModoEdicion::Baja, "La proyección guardada con este nombre tiene cifras que no son las que dan los saldos de su "
                          "usuario: no puede eliminarla." + nadaGrabado},
      {ModoEdicion::Modificacion, "Ya hay una proyección guardada con este nombre, con cifras que no son las que dan "
                                  "los saldos de su usuario: no puede reemplazarla. Grabe la suya con otro nombre." +
                                      nadaGrabado},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto.toStdString());
    Construida(false);
    // Nor the stored balances his check rebuilds to compare.
    const QString control = QStringLiteral("SELECT * FROM MA_VELM_CONTROL ORDER BY 1, 2, 3, 4, 5, 6, 7");
    const auto controlAntes = Filas(archivo_, control);
    Actuar(QStringLiteral("PROYECCION 2026"), caso.modo);
    EXPECT_TRUE(frm_->HayError);
    EXPECT_EQ(Textos(), QStringList{caso.texto});
    EXPECT_EQ(Guardada(QStringLiteral("PROYECCION 2026")), delAdministrador);
    EXPECT_EQ(Filas(archivo_, control), controlAntes);
  }

  // His own: saved, saved again over itself, deleted.
  Construida(false);
  for (const ModoEdicion modo : {ModoEdicion::Alta, ModoEdicion::Modificacion}) {
    Actuar(QStringLiteral("PROPIA"), modo);
    EXPECT_FALSE(frm_->HayError);
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  }
  EXPECT_FALSE(Guardada(QStringLiteral("PROPIA")).isEmpty());
  Actuar(QStringLiteral("PROPIA"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(Guardada(QStringLiteral("PROPIA")).isEmpty());

  // The administrator deletes what he saved.
  ComoUsuario("ADMIN", true);
  Actuar(QStringLiteral("PROYECCION 2026"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(Guardada(QStringLiteral("PROYECCION 2026")).isEmpty());
}

}  // namespace

namespace {

using namespace proyeccion_lector;

// His own projection: what he typed on a real month, on a projected one and on the
// opening balance comes back exactly, with no word, also after a new journal entry
// changes the balances his rights give; he saves it again and deletes it.
TEST_F(ProyeccionDeOtroLector, SinDerechosAbreLaSuyaComoLaGraboYLaReemplazaYBorra) {
  ComoUsuario("LUIS", false);
  Construida(false);
  Teclear(kSueldos, 1, "1234567");
  Teclear(kSueldos, 13, "7000");
  Teclear(QString(), 1, "123456");
  frm_->Calcular_Totales(1);
  const QList<QStringList> suya = Celdas();
  ASSERT_EQ(suya[Fila(kSueldos)][1], QStringLiteral("1.234.567"));
  ASSERT_EQ(suya[kFilaSaldoInicial][1], QStringLiteral("123.456"));
  Actuar(QStringLiteral("MIA1"), ModoEdicion::Alta);
  ASSERT_FALSE(frm_->HayError);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("MIA1")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  // The new entry moves his March wages: the balances his rights give now differ
  // from those he saved, and his projection still opens as he saved it.
  AsientoNuevo();
  const QList<QStringList> despues = Construida(false);
  ASSERT_NE(despues[Fila(kSueldos)][3], suya[Fila(kSueldos)][3]);
  mensajes_.shown.clear();
  EXPECT_EQ(Abierta(QStringLiteral("MIA1")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  // Opened, edited and saved over itself; opened again as saved; deleted.
  Teclear(kSueldos, 14, "8000");
  frm_->Calcular_Totales(1);
  const QList<QStringList> editada = Celdas();
  Actuar(QStringLiteral("MIA1"), ModoEdicion::Modificacion);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Abierta(QStringLiteral("MIA1")), editada);
  Actuar(QStringLiteral("MIA1"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_EQ(mensajes_.shown.size(), 1);  // the question alone
  EXPECT_TRUE(Guardada(QStringLiteral("MIA1")).isEmpty());
}

// A projection as wide as the table holds leaves no column past its "Total" for the
// rights it was built under: they go in its heading row's label cell, which opens
// empty, and it is his as any other of his.
TEST_F(ProyeccionDeOtroLector, LaSuyaMasAnchaTambienEsSuya) {
  ComoUsuario("LUIS", false);
  const int columnas = ColumnasGuardables();
  ASSERT_GE(columnas, 16);
  const QList<QStringList> suya = LaMasAnchaTecleada(columnas);
  ASSERT_EQ(Grilla()->columnCount(), columnas);
  Actuar(QStringLiteral("ANCHA"), ModoEdicion::Alta);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Abierta(QStringLiteral("ANCHA")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  Actuar(QStringLiteral("ANCHA"), ModoEdicion::Modificacion);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// An administrator's projection opened by users whose charts hide different accounts:
// a cell no hidden account can reach shows as saved, what he typed included; every
// real month (the rebuild can move any subgroup's by an account hidden anywhere in the
// definition), every projected month (typed over those) and, with a hidden principal
// account, the opening balance take the reader's own figures; the totals follow. A
// chart that hides nothing of the definition sees all of it as saved.
TEST_F(ProyeccionDeOtroLector, SoloLoQueLasOcultasAlcanzanSeReemplaza) {
  ASSERT_TRUE(gDB().gEsAdmin);
  Construida(true);
  Teclear(kImpuestos, 6, "111");   // a real month, 06/2026
  Teclear(kImpuestos, 13, "222");  // a projected month, 01/2027
  Teclear(QString(), 1, "123456");
  frm_->Calcular_Totales(1);
  const QList<QStringList> delAdministrador = Celdas();
  Actuar(QStringLiteral("DEL ADMINISTRADOR"), ModoEdicion::Alta);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  const QStringList otrosIngresos{cu::Intereses, cu::Sueldos, cu::AmortRodados, cu::CajaChica};
  const QStringList sinPrincipal{cu::Intereses, cu::Sueldos, cu::AmortRodados};
  const QStringList fueraDeLaDefinicion{cu::AmortRodados};
  const struct {
    QStringList ocultas;
    QStringList conOcultas;  // subgroups holding a hidden account
    bool principal;          // a principal account hidden
  } casos[] = {
      {{cu::Ventas, cu::IvaDebito, cu::CajaChica}, {kVentas}, true},
      {otrosIngresos, {QStringLiteral("03 - Otros Ingresos"), kSueldos}, true},
      {sinPrincipal, {QStringLiteral("03 - Otros Ingresos"), kSueldos}, false},
      {fueraDeLaDefinicion, {}, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.ocultas.join(QLatin1Char(' ')).toStdString());
    ComoUsuario("ADMIN", true);
    prueba::UsuarioSinDerechos(archivo_, caso.ocultas);
    ComoUsuario("LUIS", false);
    const bool nada = caso.conOcultas.isEmpty() && !caso.principal;
    // What he is owed: his own build, with the saved cells no hidden account reaches.
    QList<QStringList> esperada = delAdministrador;
    if (!nada) {
      Construida(false);
      // The fresh build comes with 7.000 typed on the wages; every projected month was
      // typed over real months a hidden account reached.
      SetTextMatrix(Grilla(), Fila(kSueldos), 13, QString());
      if (!caso.principal) Teclear(QString(), 1, "123456");
      frm_->Calcular_Totales(1);
      esperada = Celdas();
      ASSERT_NE(esperada[Fila(kImpuestos)][6], QStringLiteral("111"));
    }
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("DEL ADMINISTRADOR"));
    EXPECT_EQ(abierta, esperada);
    EXPECT_EQ(abierta[Fila(kImpuestos)][13] == QStringLiteral("222"), nada);
    EXPECT_EQ(abierta[Fila(kImpuestos)][6] == QStringLiteral("111"), nada);
    EXPECT_EQ(abierta[kFilaSaldoInicial][1] == QStringLiteral("123.456"), !caso.principal);
    EXPECT_EQ(mensajes_.shown.size(), nada ? 0 : 1);
    // Built under rights that see what his chart hides, it is not his to replace or
    // delete; with nothing of it hidden from him, it is.
    const auto antes = Guardada(QStringLiteral("DEL ADMINISTRADOR"));
    Actuar(QStringLiteral("DEL ADMINISTRADOR"), ModoEdicion::Modificacion);
    EXPECT_EQ(frm_->HayError, !nada);
    if (!nada) {
      EXPECT_EQ(Guardada(QStringLiteral("DEL ADMINISTRADOR")), antes);
    }
  }
}

}  // namespace

namespace {

using namespace proyeccion_lector;

// A build cancelled while it works out the balances leaves the heading row alone:
// there is nothing to save, and the save says so, writing nothing. A stored projection
// whose heading row has no "Total" is refused in plain words, never an error number.
TEST_F(ProyeccionDeOtroLector, SinProyeccionArmadaNadaSeGrabaYSinTotalNoSeAbre) {
  ComoUsuario("LUIS", false);
  MsFlex_Inicializa(Grilla());
  Caja(2)->setText(kFin);
  SetCalculoSaldos([](const QString&, const CuentasOcultas::LineasQueCuentan*) -> std::optional<KtVelmRp::SaldosCalculados> {
    return std::nullopt;
  });
  Asignar_Datos(*frm_, QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  SetCalculoSaldos(nullptr);
  ASSERT_EQ(Grilla()->rowCount(), 1);
  for (const ModoEdicion modo : {ModoEdicion::Alta, ModoEdicion::Modificacion}) {
    Actuar(QStringLiteral("CANCELADA"), modo);
    EXPECT_TRUE(frm_->HayError);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral(
                            "No hay ninguna proyección armada para grabar: confirme el Periodo Fin para armarla.")});
    EXPECT_TRUE(Guardada(QStringLiteral("CANCELADA")).isEmpty());
  }

  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  Sql("INSERT INTO MA_VELM_PROYECTADO (NOMBRE, Codigo_Velm, Periodo_Fin, COLUMNA1, COLUMNA2, Grupo) VALUES ('SIN TOTAL', '" +
      codigo + "', '03/2027', '', '01/2026', 0), ('SIN TOTAL', '" + codigo + "', '03/2027', 'Ventas', '100', 0)");
  mensajes_.shown.clear();
  Abierta(QStringLiteral("SIN TOTAL"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral(
                          "La proyección guardada con este nombre no tiene la columna \"Total\" en su fila de títulos: "
                          "no se puede abrir.")});
  EXPECT_EQ(Grilla()->rowCount(), 1);
  // Nor is there anything to save over it.
  Actuar(QStringLiteral("SIN TOTAL"), ModoEdicion::Modificacion);
  EXPECT_TRUE(frm_->HayError);
  EXPECT_EQ(Guardada(QStringLiteral("SIN TOTAL")).size(), 2);
}

}  // namespace
