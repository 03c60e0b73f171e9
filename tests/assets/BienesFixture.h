#pragma once
// The asset register on an empty company file, one line per row: fiscal years, index
// values, asset accounts, assets, improvements and stored calculation rows. gDB() and
// gContable() work on it, the current fiscal year is 2025, numbers use a point, and
// sheet files go to a folder of the case's own (TEMP).
//
//   Ejercicios(2022, 2025);
//   Indice(2025, 12, 150);
//   CuentaDeBienes("1.5.01", "1");
//   AgregarBien({.codigo = 10, .compra = "2022-05-10"});
#include "accounting/ContableFixture.h"
#include "platform/util/Runtime.h"
#include "support/VariableDeEntorno.h"

#include <QDir>

class BienesFixture : public ContableFixture {
 protected:
  BienesFixture() : ContableFixture(TempDatabase::SoloEsquema) {}

  void SetUp() override {
    ContableFixture::SetUp();
    vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  }

  void Ejecutar(const QString& sql, const QList<Variant>& valores = {}) { gDB().gCnn.Execute(sql, valores); }

  // Calendar years; the ones before 2025 closed.
  void Ejercicios(int desde, int hasta) {
    for (int y = desde; y <= hasta; ++y) fixtures::AgregarEjercicio(Cn(), y, QDate(y, 1, 1), QDate(y, 12, 31), y < 2025);
  }

  // One series' value of a month; the other series of the month keep theirs.
  void Indice(int anio, int mes, const Variant& valor, int serie = 1) {
    Ejecutar(QStringLiteral("INSERT INTO MA_INDAJUSTE (MES, [AÑO]) VALUES (?, ?) ON CONFLICT DO NOTHING"),
             {Variant(mes), Variant(anio)});
    Ejecutar(QStringLiteral("UPDATE MA_INDAJUSTE SET INDICE%1 = ? WHERE MES = ? AND [AÑO] = ?").arg(serie),
             {valor, Variant(mes), Variant(anio)});
  }

  void CuentaDeBienes(const QString& codigo, const QString& indice) {
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, BIENES, AJUSTE, INDICE) "
                            "VALUES (?, 'Bienes', 0, 1, 1, ?)"),
             {Variant(codigo), Variant(indice)});
  }

  struct Bien {
    int codigo = 1;
    const char* cuenta = "1.5.01";
    const char* compra = "2025-01-01";  // the fiscal year of acquisition is its year
    const char* porcentaje = "20";
    const char* costo = "1000";
    const char* recupero = "100";
    int vidaUtil = 5;
    const char* baja = nullptr;
  };
  void AgregarBien(const Bien& b) {
    Ejecutar(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                            "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                            "Valor_Recupero, Fecha_Baja) VALUES (?, 'Bien', ?, '5.2.01', '1.5.99', ?, ?, ?, ?, ?, ?, ?, ?)"),
             {Variant(b.codigo), Variant(b.cuenta), Variant(b.compra), Variant(b.porcentaje),
              Variant(QString::fromLatin1(b.compra).left(4).toInt()), Variant(b.costo), Variant(b.costo),
              Variant(b.vidaUtil), Variant(b.recupero), b.baja ? Variant(b.baja) : Variant::Null()});
  }

  void AgregarNovedad(int codigo, int id, const char* fecha, const char* costo = "500", const char* porcentaje = "10") {
    Ejecutar(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, DESCRIPCION, Porcentaje, COSTO, FECHA, "
                            "PERIODO) VALUES (?, ?, 'Mejora', ?, ?, ?, ?)"),
             {Variant(codigo), Variant(id), Variant(porcentaje), Variant(costo), Variant(fecha),
              Variant(QString::fromLatin1(fecha).left(4).toInt())});
  }

  // A stored row as a posting leaves it.
  struct Guardada {
    int codigo = 1;
    int id = 0;
    int periodo = 2023;
    const char* costo = "1000";
    const char* coeficiente = "1";
    const char* caVc = "1000";
    const char* recupero = "100";
    const char* depEjercicio = "180";
    const char* depAcumulada = "180";
    const char* depAjustada = "0";
    const char* meses = "12  ";
    int idControl = 7;
  };
  void AgregarGuardada(const Guardada& g) {
    Ejecutar(QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, FECHA_CIERRE, "
                            "PERIODO_DE_CALCULO, COSTO, COEFICIENTE, CA_VC, Valor_Recupero, PORCENTAJE_DEP, "
                            "DEP_EJERCICIO, DEP_ACUMULADA, DEP_AJUSTADA, DIF_DEP_AJUSTADA, IDCONTROL) "
                            "VALUES (?, ?, '1.5.01', ?, ?, ?, ?, ?, ?, ?, 20, ?, ?, ?, 0, ?)"),
             {Variant(g.codigo), Variant(g.id), Variant(g.periodo), Variant(QStringLiteral("%1-12-31").arg(g.periodo)),
              g.meses ? Variant(g.meses) : Variant::Null(), Variant(g.costo), Variant(g.coeficiente), Variant(g.caVc),
              Variant(g.recupero), Variant(g.depEjercicio), Variant(g.depAcumulada), Variant(g.depAjustada),
              Variant(g.idControl)});
  }

  // The sheet files in the TEMP folder.
  QStringList ArchivosDeHojas() const { return QDir(hojas.path()).entryList({QStringLiteral("*.TVM")}, QDir::Files); }

  QTemporaryDir hojas;
  VariableDeEntorno temp{"TEMP", hojas.path().toUtf8()};
};
