// Fixture kind: screen
#pragma once
// The projection screen on the demo company, with the users who save and open
// projections: the administrator and users whose synonyms narrow what they read.
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/PantallaProyeccionFixture.h"
#include "velmar/projection/VelmProyectado.h"

#include "data/DB_Dll.h"
#include "schema/EscritorDiario.h"
#include "support/UsuarioSinDerechos.h"

#include <QDate>

using namespace GrillaProyeccion;

namespace proyeccion_lector {

namespace cu = DemoEmpresa::cuentas;

inline const QString kVentas = QStringLiteral("01 - Ventas al Contado");
inline const QString kSueldos = QStringLiteral("02 - Sueldos");
inline const QString kImpuestos = QStringLiteral("01 - Impuestos");
inline const QString kFin = QStringLiteral("03/2027");

class ProyeccionDeOtroLector : public PantallaProyeccionFixture {
 protected:
  // Both accounts of "Ventas al Contado" and one principal account, hidden from the
  // user without rights; the session starts as the administrator.
  void AntesDeCrear() override {
    prueba::UsuarioSinDerechos(archivo_, {cu::Ventas, cu::IvaDebito, cu::CajaChica}, true);
  }

  // gDB()'s user from now on: who he connected as, and whether he is an administrator.
  void ComoUsuario(const char* nombre, bool administrador) {
    gDB().gUsuario = QString::fromLatin1(nombre);
    gDB().gEsAdmin = administrador;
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

  // The widest projection the table takes (`columnas` of them, heading and "Total"
  // included), built by him with figures typed in its first and last month; its cells.
  QList<QStringList> LaMasAnchaTecleada(int columnas) {
    MsFlex_Inicializa(Grilla());
    Caja(2)->setText(QDate(2026, 1, 1).addMonths(columnas - 3).toString(QStringLiteral("MM/yyyy")));
    Asignar_Datos(*frm_, QString::fromLatin1(DemoEmpresa::kCodigoVelmar));
    EXPECT_EQ(Grilla()->columnCount(), columnas);
    Teclear(kSueldos, 1, "1234567");
    Teclear(kSueldos, columnas - 2, "7000");
    frm_->Calcular_Totales(1);
    return Celdas();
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

}  // namespace proyeccion_lector
