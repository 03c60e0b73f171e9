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

}  // namespace
