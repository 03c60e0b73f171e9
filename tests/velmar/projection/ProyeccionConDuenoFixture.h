// Fixture kind: screen
#pragma once
// Saved projections with their owners: users whose synonyms narrow their chart and
// journal, what the administrator changes between a save and an opening, and the
// table's columns as narrow as a server may have them.
#include "velmar/projection/ProyeccionLectorFixture.h"
#include "support/VistasSinCuentas.h"

#include <functional>
#include <optional>

namespace proyeccion_lector {

inline const QString kCobranzas = QStringLiteral("02 - Cobranzas");
inline const QString kAviso = QStringLiteral(
    "Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: se muestran las suyas, sin "
    "lo proyectado sobre las otras.");

inline const QString kAvisoDueno = QStringLiteral(
    "Algunas cifras de la proyección guardada no son las que dan los saldos de su usuario: en los meses reales de "
    "estas filas se muestran las suyas; los meses proyectados quedan como los grabó.");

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

  // One amount typed on the grid: the row's label (empty: the opening balance), the
  // column, the amount.
  struct Tecleo {
    QString fila;
    int columna;
    const char* importe;
  };
  // `quien` builds the demo definition (with 5.000 on the sales' first projected month
  // too, asked), types `tecleos` and saves it under `nombre`: the cells he saved.
  QList<QStringList> Grabada(const char* quien, bool admin, const QString& nombre, const QList<Tecleo>& tecleos = {},
                             bool tambienVentas = false) {
    ComoUsuario(quien, admin);
    Construida(tambienVentas);
    for (const Tecleo& t : tecleos) Teclear(t.fila, t.columna, t.importe);
    if (!tecleos.isEmpty()) frm_->Calcular_Totales(1);
    const QList<QStringList> celdas = Celdas();
    Actuar(nombre, ModoEdicion::Alta);
    EXPECT_FALSE(frm_->HayError) << Textos().join('\n').toStdString();
    return celdas;
  }

  // The notice its owner is given when some real months show his balances now: its
  // opening, and the rows named.
  static bool AvisoAlDueno(const QStringList& textos, const QStringList& filas = {}) {
    if (textos.size() != 1 || !textos.first().startsWith(kAvisoDueno)) return false;
    for (const QString& f : filas)
      if (!textos.first().split(QLatin1Char('\n')).contains(f)) return false;
    return true;
  }

  std::optional<std::function<bool()>> confidencialidad_;
};

// A table whose COLUMNA columns are as narrow as a server may have them (the longest
// label of the demo definition fits; the older 50-character mark did not): the record is
// cut to fit every cell, and the owner reads back from it.
inline constexpr int kAncho = 40;

class ProyeccionEnColumnasAngostas : public ProyeccionConDueno {
 protected:
  // How many COLUMNA columns, and how wide.
  virtual int Columnas() const { return 50; }
  virtual int Ancho() const { return kAncho; }
  void AntesDeCrear() override {
    ProyeccionConDueno::AntesDeCrear();
    QStringList columnas;
    for (int k = 1; k <= Columnas(); ++k)
      columnas << QStringLiteral("COLUMNA%1 VARCHAR(%2) COLLATE TEXTO").arg(k).arg(Ancho());
    Sql("DROP TABLE MA_VELM_PROYECTADO");
    Sql("CREATE TABLE MA_VELM_PROYECTADO (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOMBRE VARCHAR(50) COLLATE TEXTO NOT "
        "NULL, Codigo_Velm VARCHAR(10) COLLATE TEXTO, Periodo_Fin VARCHAR(7) COLLATE TEXTO, " +
        columnas.join(QStringLiteral(", ")) + ", Grupo BIT DEFAULT 0)");
  }
};

}  // namespace proyeccion_lector
