// Test kind: screen
// A projection saved by an administrator and opened by a user whose chart hides the
// accounts of one of its subgroups and a principal account: he is shown his own
// figures, as his fresh build of the same definition gives them, and never those
// the administrator's rights built; what was typed on accounts he sees stays.
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/PantallaProyeccionFixture.h"
#include "velmar/projection/VelmProyectado.h"

#include "support/UsuarioSinDerechos.h"

using namespace GrillaProyeccion;

namespace {

namespace cu = DemoEmpresa::cuentas;

const QString kVentas = QStringLiteral("01 - Ventas al Contado");
const QString kSueldos = QStringLiteral("02 - Sueldos");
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

  QList<QStringList> Celdas() {
    QList<QStringList> t;
    for (int r = 0; r < Grilla()->rowCount(); ++r) {
      QStringList fila;
      for (int c = 0; c < Grilla()->columnCount(); ++c) fila << TextMatrix(Grilla(), r, c).trimmed();
      t << fila;
    }
    return t;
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
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  const auto guardada = [&](const QString& nombre) {
    return Filas(archivo_, "SELECT * FROM MA_VELM_PROYECTADO WHERE NOMBRE = '" + nombre + "' ORDER BY ID");
  };
  const auto actuar = [&](const QString& nombre, ModoEdicion modo) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(codigo);
    frm_->Modo = modo;
    frm_->HayError = false;
    mensajes_.shown.clear();
    if (modo == ModoEdicion::Baja) mensajes_.answers.enqueue(vb::Yes);
    Actualizar_Datos(*frm_);
    mensajes_.answers.clear();
  };
  Construida(true);
  actuar(QStringLiteral("PROYECCION 2026"), ModoEdicion::Alta);
  const auto delAdministrador = guardada(QStringLiteral("PROYECCION 2026"));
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
    actuar(QStringLiteral("PROYECCION 2026"), caso.modo);
    EXPECT_TRUE(frm_->HayError);
    EXPECT_EQ(Textos(), QStringList{caso.texto});
    EXPECT_EQ(guardada(QStringLiteral("PROYECCION 2026")), delAdministrador);
    EXPECT_EQ(Filas(archivo_, control), controlAntes);
  }

  // His own: saved, saved again over itself, deleted.
  Construida(false);
  for (const ModoEdicion modo : {ModoEdicion::Alta, ModoEdicion::Modificacion}) {
    actuar(QStringLiteral("PROPIA"), modo);
    EXPECT_FALSE(frm_->HayError);
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  }
  EXPECT_FALSE(guardada(QStringLiteral("PROPIA")).isEmpty());
  actuar(QStringLiteral("PROPIA"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(guardada(QStringLiteral("PROPIA")).isEmpty());

  // The administrator deletes what he saved.
  gDB().gEsAdmin = true;
  actuar(QStringLiteral("PROYECCION 2026"), ModoEdicion::Baja);
  EXPECT_FALSE(frm_->HayError);
  EXPECT_TRUE(guardada(QStringLiteral("PROYECCION 2026")).isEmpty());
}

}  // namespace
