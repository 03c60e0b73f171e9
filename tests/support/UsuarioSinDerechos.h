// Fixture kind: database
#pragma once
// A company file whose user is one without rights, as the suite makes him: his chart
// and journal views (SS_MA_CUENTAS, SS_MV_ASIENTOS) hiding the accounts given, not an
// administrator, and the confidentiality turned on (or, asked, off: the route still
// reads his chart through its view); or, for the other side of a case, the same file
// read by an administrator. Run on the file before the program connects to it.
#include "platform/ado/SqliteDialect.h"
#include "support/VistasSinCuentas.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace prueba {

inline void UsuarioSinDerechos(const QString& archivo, const QStringList& ocultas, bool administrador = false,
                               bool confidencialidad = true) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("usuario_sin_derechos"));
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    SqliteDialect::Install(db);
    const QStringList pasos = VistasSinCuentas(ocultas) + QStringList{
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'")
            .arg(confidencialidad ? QStringLiteral("SI") : QStringLiteral("NO")),
        QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(administrador ? 1 : 0),
    };
    for (const QString& sql : pasos) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("usuario_sin_derechos"));
}

}  // namespace prueba
