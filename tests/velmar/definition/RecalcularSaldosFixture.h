// Fixture kind: database
#pragma once
// The balance rebuild on a real embedded database: gDB() is connected to it and
// message boxes are scripted. A case writes the small definition it needs.
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Currency.h"
#include "support/BaseConectadaFixture.h"
#include "support/Fixtures.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class RecalcularSaldosFixture : public BaseConectadaFixture {
 protected:
  explicit RecalcularSaldosFixture(TempDatabase::Contenido contenido = TempDatabase::SoloEsquema)
      : BaseConectadaFixture(contenido) {}

  void SetUp() override {
    AbrirBase();
  }

  void TearDown() override {
    CerrarBase();
  }

  struct Fila {
    QString grupo;
    QString subgrupo;
    QStringList cuentas;
  };

  // A definition: header with the given periods (missing ones empty), one subgroup
  // row (blank account) and one row per account for each Fila, and the principal
  // accounts.
  void Definicion(const QString& codigo, const QStringList& periodos, const std::vector<Fila>& filas,
                  const QStringList& principales) {
    QString columnas = QStringLiteral("CODIGO, NOMBRE");
    QString marcas = QStringLiteral("?, ?");
    QList<Variant> valores{Variant(codigo), Variant(QStringLiteral("Prueba"))};
    for (int n = 1; n <= 12; ++n) {
      columnas += QStringLiteral(", [Periodo %1]").arg(n);
      marcas += QStringLiteral(", ?");
      valores << (n <= periodos.size() ? Variant(periodos[n - 1]) : Variant::Null());
    }
    Cn().Execute(QStringLiteral("INSERT INTO [MA_VELMAR] (%1) VALUES (%2)").arg(columnas, marcas), valores);
    const QString detalle = QStringLiteral(
        "INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) VALUES (?, ?, ?, ?)");
    for (const Fila& f : filas) {
      Cn().Execute(detalle, {Variant(codigo), Variant(f.grupo), Variant(f.subgrupo), Variant(QString(14, ' '))});
      for (const QString& c : f.cuentas)
        Cn().Execute(detalle, {Variant(codigo), Variant(f.grupo), Variant(f.subgrupo), Variant(c)});
    }
    for (const QString& c : principales)
      Cn().Execute(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES (?, ?)"),
                   {Variant(codigo), Variant(c)});
  }

  static QStringList Meses2025() {
    QStringList p;
    for (int n = 1; n <= 12; ++n) p << QStringLiteral("%1/2025").arg(n, 2, 10, QLatin1Char('0'));
    return p;
  }

  // Balance n of the account row (the first one when the definition holds it twice).
  Currency Saldo(const QString& codigo, const QString& cuenta, int n, const QString& subgrupo = QString()) {
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT SALDOPERIODO%1 FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = ? AND CUENTA = ?").arg(n);
    QList<Variant> v{Variant(codigo), Variant(cuenta)};
    if (!subgrupo.isEmpty()) {
      sql += QStringLiteral(" AND NOMBRE_SUBGRUPO = ?");
      v << Variant(subgrupo);
    }
    rs.Open(sql + QStringLiteral(" ORDER BY ID"), &Cn(), v);
    EXPECT_FALSE(rs.Eof()) << cuenta.toStdString();
    return rs.Eof() ? Currency() : rs.Value(QStringLiteral("SALDOPERIODO%1").arg(n)).ToCurrency();
  }

  // Every balance of the definition, row by row, period by period.
  std::vector<Currency> Saldos(const QString& codigo) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM = ? ORDER BY ID"), &Cn(),
            {Variant(codigo)});
    std::vector<Currency> out;
    for (; !rs.Eof(); rs.MoveNext())
      for (int n = 1; n <= 12; ++n) out.push_back(rs.Value(QStringLiteral("SALDOPERIODO%1").arg(n)).ToCurrency());
    return out;
  }

  long Contar(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, &Cn());
    return static_cast<long>(rs.Value(QStringLiteral("N")).ToLong());
  }

  bool ErrorEn(const QString& rutina) const {
    for (const auto& s : mensajes.shown)
      if (s.text.contains(rutina)) return true;
    return false;
  }
};
