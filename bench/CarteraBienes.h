#pragma once
// The asset register the sheet benchmark runs on, also what the tests check the
// sheets' results on: five fiscal years (2021 to 2025, the earlier ones closed), a
// monthly index, two asset accounts with their depreciation accounts, and the given
// number of assets, a third of them with an improvement and half with their earlier
// years stored.
//
//   QSqlDatabase db = ...;  // on a company file with the program's schema
//   cartera::Llenar(db, 5000);
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

namespace cartera {

constexpr int kPrimerAnio = 2021;
constexpr int kAnio = 2025;

inline void Ejecutar(QSqlQuery& q, const QVariantList& valores) {
  for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
  if (!q.exec()) throw std::runtime_error((q.lastQuery() + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// The register, in one transaction, on a database that has none of it yet.
inline void Llenar(QSqlDatabase& db, int bienes) {
  db.transaction();
  QSqlQuery q(db);
  q.prepare(QStringLiteral("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', ?)"));
  Ejecutar(q, {QString::number(kAnio)});
  q.prepare(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, \"Fecha Desde\", \"fecha hasta\", CERRADO) "
                           "VALUES (?, ?, ?, ?)"));
  for (int y = kPrimerAnio; y <= kAnio; ++y)
    Ejecutar(q, {y, QStringLiteral("%1-01-01").arg(y), QStringLiteral("%1-12-31").arg(y), y < kAnio ? 1 : 0});
  q.prepare(QStringLiteral("INSERT INTO MA_INDAJUSTE (MES, [AÑO], INDICE1) VALUES (?, ?, ?)"));
  for (int y = kPrimerAnio; y <= kAnio; ++y)
    for (int m = 1; m <= 12; ++m) Ejecutar(q, {m, y, 100 + 3 * (12 * (y - kPrimerAnio) + m - 1)});
  const QStringList cuentas{QStringLiteral("12010101001"), QStringLiteral("12010201001")};
  q.prepare(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, BIENES, AJUSTE, INDICE) VALUES (?, 'Bienes', 1, 1, '1')"));
  for (const QString& c : cuentas) Ejecutar(q, {c});
  // The depreciation accounts and the posting's counterpart are in the chart too: a
  // sheet naming an account outside it is not posted.
  q.prepare(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES (?, 'Cuenta')"));
  for (const char* c : {"52040101001", "12010101901", "12010301001"}) Ejecutar(q, {QString::fromLatin1(c)});
  q.prepare(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS, A_ULTIMO_NRO) "
                           "VALUES ('  AS', 'Asiento', 'CONTABLE', 'A', 99)"));
  Ejecutar(q, {});

  QSqlQuery bien(db), novedad(db), guardada(db);
  bien.prepare(QStringLiteral("INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA_CONTABLE, Cuenta_Ejercicio, "
                              "Cuenta_Acumulada, Fecha_Compra, Porcentaje, PERIODO, importe, COSTO, Vida_Util, "
                              "Valor_Recupero) VALUES (?, 'Bien', ?, '52040101001', '12010101901', ?, ?, ?, ?, ?, 5, ?)"));
  novedad.prepare(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, Porcentaje, COSTO, FECHA, PERIODO) "
                                 "VALUES (?, 1, 20, 5000, ?, ?)"));
  guardada.prepare(QStringLiteral("INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, CUENTA, PERIODO, FECHA_CIERRE, "
                                  "PERIODO_DE_CALCULO, COSTO, COEFICIENTE, CA_VC, Valor_Recupero, PORCENTAJE_DEP, "
                                  "DEP_EJERCICIO, DEP_ACUMULADA, DEP_AJUSTADA, DIF_DEP_AJUSTADA, IDCONTROL) "
                                  "VALUES (?, 0, ?, ?, ?, '12  ', ?, 1, ?, 0, 20, ?, ?, 0, 0, ?)"));
  for (int codigo = 1; codigo <= bienes; ++codigo) {
    const int anioCompra = kPrimerAnio + codigo % 5;
    const QString cuenta = cuentas[codigo % 2];
    const int costo = 10000 + codigo;
    Ejecutar(bien, {codigo, cuenta, QStringLiteral("%1-%2-15").arg(anioCompra).arg(1 + codigo % 12, 2, 10, QLatin1Char('0')),
                    20, anioCompra, costo, costo, costo / 10});
    if (codigo % 3 == 0) Ejecutar(novedad, {codigo, QStringLiteral("%1-06-01").arg(std::min(anioCompra + 1, kAnio)),
                                            std::min(anioCompra + 1, kAnio)});
    // Half the assets have their earlier years stored.
    if (codigo % 2 == 0)
      for (int y = anioCompra; y < kAnio; ++y) {
        const double acumulada = 0.18 * costo * (y - anioCompra + 1);
        Ejecutar(guardada, {codigo, cuenta, y, QStringLiteral("%1-12-31").arg(y), costo, costo, 0.18 * costo,
                            acumulada, y});
      }
  }
  db.commit();
}

}  // namespace cartera
