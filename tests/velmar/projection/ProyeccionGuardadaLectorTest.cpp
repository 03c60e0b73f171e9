// Test kind: screen
// A projection saved by an administrator and opened by a user whose chart hides the
// accounts of one of its subgroups and a principal account: he is shown his own
// figures, as his fresh build of the same definition gives them, wherever an account
// he does not see could have made the saved ones, and never those the administrator's
// rights built; every other cell stays as saved, what was typed on it included. A
// projection he saved himself opens exactly as he saved it, after his own edits and
// after new journal entries, and stays his to save over and delete.
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/PantallaProyeccionFixture.h"
#include "velmar/projection/VelmProyectado.h"

#include "schema/EscritorDiario.h"
#include "support/UsuarioSinDerechos.h"

using namespace GrillaProyeccion;

namespace {

namespace cu = DemoEmpresa::cuentas;

const QString kVentas = QStringLiteral("01 - Ventas al Contado");
const QString kSueldos = QStringLiteral("02 - Sueldos");
const QString kImpuestos = QStringLiteral("01 - Impuestos");
const QString kFin = QStringLiteral("03/2027");

class ProyeccionDeOtroLector : public PantallaProyeccionFixture {
 protected:
  // Both accounts of "Ventas al Contado" and one principal account, hidden from the
  // user without rights; the session starts as the administrator.
  void AntesDeCrear() override {
    prueba::UsuarioSinDerechos(archivo_, {cu::Ventas, cu::IvaDebito, cu::CajaChica}, true);
  }

  // A fresh build of the demo definition up to kFin, as its reader's rights give it,
  // with an amount typed into a projected month of the subgroup he sees, and of the
  // one whose accounts he does not when asked.
  QList<QStringList> Construida(bool tambienVentas) {
    MsFlex_Inicializa(Grilla());
    Caja(2)->setText(kFin);
    Asignar_Datos(*frm_, QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
    SetImporte(Grilla(), Fila(kSueldos), 13, Currency::FromText(QStringLiteral("7000")));
    if (tambienVentas) SetImporte(Grilla(), Fila(kVentas), 13, Currency::FromText(QStringLiteral("5000")));
    frm_->Calcular_Totales(13);
    return Celdas();
  }

  int Fila(const QString& etiqueta) {
    for (int r = 0; r < Grilla()->rowCount(); ++r)
      if (TextMatrix(Grilla(), r, 0).trimmed() == etiqueta) return r;
    ADD_FAILURE() << etiqueta.toStdString();
    return 0;
  }

  QList<QStringList> Abierta(const QString& nombre) {
    MsFlex_Inicializa(Grilla());
    AsignaVelmProyectado(*frm_, nombre);
    return Celdas();
  }

  void Teclear(const QString& etiqueta, int columna, const char* importe) {
    const int fila = etiqueta.isEmpty() ? kFilaSaldoInicial : Fila(etiqueta);
    SetImporte(Grilla(), fila, columna, Currency::FromText(QString::fromLatin1(importe)));
  }

  // The grid saved (adding, replacing) or deleted under the name, as the toolbar's
  // keys run it after their checks.
  void Actuar(const QString& nombre, ModoEdicion modo) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
    Caja(2)->setText(kFin);
    frm_->Modo = modo;
    frm_->HayError = false;
    mensajes_.shown.clear();
    if (modo == ModoEdicion::Baja) mensajes_.answers.enqueue(vb::Yes);
    Actualizar_Datos(*frm_);
    mensajes_.answers.clear();
  }

  QList<QStringList> Guardada(const QString& nombre) {
    return Filas(archivo_, "SELECT * FROM MA_VELM_PROYECTADO WHERE NOMBRE = '" + nombre + "' ORDER BY ID");
  }

  // A new entry of the demo year's March, on accounts every user sees: wages paid
  // from the bank.
  void AsientoNuevo() {
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      ASSERT_TRUE(db.transaction());
      AsientoDiario a;
      a.fecha = QDate(DemoEmpresa::kAnio, 3, 20);
      a.tc = QStringLiteral("  AS");
      a.letra = QStringLiteral("X");
      a.detalle = QStringLiteral("Sueldos de marzo, segunda quincena");
      a.lineas = {{QString::fromLatin1(cu::Sueldos), 5000000, QLatin1Char('D')},
                  {QString::fromLatin1(cu::BancoNacion), 5000000, QLatin1Char('H')}};
      EscritorDiario(db).Escribir(a);
      ASSERT_TRUE(db.commit());
    });
  }
};

TEST_F(ProyeccionDeOtroLector, SinDerechosVeSusCifrasYNoLasDeQuienLaGrabo) {
  ASSERT_TRUE(gDB().gEsAdmin);
  const QList<QStringList> delAdministrador = Construida(true);
  Caja(0)->setText(QStringLiteral("PROYECCION 2026"));
  Caja(1)->setText(QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  frm_->Modo = ModoEdicion::Alta;
  Actualizar_Datos(*frm_);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();

  gDB().gEsAdmin = false;
  const QList<QStringList> propia = Construida(false);
  const int ventas = Fila(kVentas);
  // The case means something: the administrator's sales and opening balance are not his.
  ASSERT_FALSE(delAdministrador[ventas][1].isEmpty());
  ASSERT_NE(delAdministrador[kFilaSaldoInicial][1], propia[kFilaSaldoInicial][1]);
  EXPECT_EQ(propia[ventas], QStringList{kVentas} + QStringList(propia[ventas].size() - 1));

  // Opened by name, the projection shows his own figures everywhere: the hidden
  // accounts' subgroup empty (what was typed there was typed on their figures), the
  // subgroups their entries reached and his opening balance as his rights give them,
  // and the totals that follow; the month typed on a subgroup whose figures are his
  // stays as saved. He is told, naming nothing.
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
  gDB().gEsAdmin = true;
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

  gDB().gEsAdmin = false;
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
  gDB().gEsAdmin = true;
  Actuar(QStringLiteral("PROYECCION 2026"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(Guardada(QStringLiteral("PROYECCION 2026")).isEmpty());
}

}  // namespace

namespace {

// His own projection: what he typed on a real month, on a projected one and on the
// opening balance comes back exactly, with no word, also after a new journal entry
// changes the balances his rights give; he saves it again and deletes it.
TEST_F(ProyeccionDeOtroLector, SinDerechosAbreLaSuyaComoLaGraboYLaReemplazaYBorra) {
  gDB().gEsAdmin = false;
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
  gDB().gEsAdmin = false;
  const int columnas = ColumnasGuardables();
  ASSERT_GE(columnas, 16);
  MsFlex_Inicializa(Grilla());
  Caja(2)->setText(QDate(2026, 1, 1).addMonths(columnas - 3).toString(QStringLiteral("MM/yyyy")));
  Asignar_Datos(*frm_, QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
  ASSERT_EQ(Grilla()->columnCount(), columnas);
  Teclear(kSueldos, 1, "1234567");
  Teclear(kSueldos, columnas - 2, "7000");
  frm_->Calcular_Totales(1);
  const QList<QStringList> suya = Celdas();
  Actuar(QStringLiteral("ANCHA"), ModoEdicion::Alta);
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(Abierta(QStringLiteral("ANCHA")), suya);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  Actuar(QStringLiteral("ANCHA"), ModoEdicion::Modificacion);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
}

// An administrator's projection opened by users whose charts hide different accounts:
// a cell no hidden account can reach shows as saved, what he typed included; a real
// month of a subgroup (the rebuild can move any subgroup's by an account hidden
// anywhere in the definition), the projected months of a subgroup holding a hidden
// account and, with a hidden principal account, the opening balance take the reader's
// own figures; the totals follow. A chart that hides nothing of the definition sees
// all of it as saved.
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
    gDB().gEsAdmin = true;
    prueba::UsuarioSinDerechos(archivo_, caso.ocultas);
    gDB().gEsAdmin = false;
    const bool nada = caso.conOcultas.isEmpty() && !caso.principal;
    // What he is owed: his own build, with the saved cells no hidden account reaches.
    QList<QStringList> esperada = delAdministrador;
    if (!nada) {
      Construida(false);
      Teclear(kImpuestos, 13, "222");
      if (!caso.conOcultas.contains(kVentas)) Teclear(kVentas, 13, "5000");
      // The fresh build comes with 7.000 typed on the wages.
      if (caso.conOcultas.contains(kSueldos)) SetTextMatrix(Grilla(), Fila(kSueldos), 13, QString());
      if (!caso.principal) Teclear(QString(), 1, "123456");
      frm_->Calcular_Totales(1);
      esperada = Celdas();
      ASSERT_NE(esperada[Fila(kImpuestos)][6], QStringLiteral("111"));
    }
    mensajes_.shown.clear();
    const QList<QStringList> abierta = Abierta(QStringLiteral("DEL ADMINISTRADOR"));
    EXPECT_EQ(abierta, esperada);
    EXPECT_EQ(abierta[Fila(kImpuestos)][13], QStringLiteral("222"));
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
