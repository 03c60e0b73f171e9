// Fixture kind: database
#pragma once
// A program folder and an embedded demo database in a temporary folder, with the
// start-up module, the data-access object and the message service reset around
// each test. The program's end is recorded, never carried out.
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/util/Mensajes.h"
#include "platform/util/ArchivosIni.h"
#include "schema/EsquemaEmbebido.h"
#include "support/VariableDeEntorno.h"

#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

class AppFixture : public ::testing::Test {
 protected:
  // The demo database is built once and copied for each test.
  static QString Plantilla() {
    static QTemporaryDir dir;
    static QString ruta;
    if (ruta.isEmpty()) {
      ruta = dir.path() + "/plantilla.db";
      EsquemaEmbebido::CrearArchivo(ruta, true);
    }
    return ruta;
  }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    carpeta_ = dir_.path() + "/";
    ado::SetEmbeddedFolder(dir_.path());
    EsquemaEmbebido::Registrar();
    KTStuffContable::SetCarpetaPrograma(carpeta_);
    KTStuffContable::SetNombrePrograma("velmar");
    KTStuffContable::SetManejadorFin([this](int) { ++finales_; });
    ArchivosIni::SetCarpetas({carpeta_});
    temp_ = std::make_unique<VariableDeEntorno>("TEMP", dir_.path().toLocal8Bit());
    SetMessageService(&mensajes_);
  }


  // The demo database as the embedded file of that catalogue name.
  QString CopiarDemo(const QString& catalogo = "VELMAR") {
    const QString destino = carpeta_ + catalogo + ".db";
    QFile::remove(destino);
    EXPECT_TRUE(QFile::copy(Plantilla(), destino));
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return destino;
  }

  // Opens the demo database on gDB() as start-up would, without the start-up itself.
  void Conectar(const QString& catalogo = "VELMAR") {
    CopiarDemo(catalogo);
    ASSERT_TRUE(KTStuffContable::IniciarSesion("@DbName=" + catalogo + ";@Usuario=ADMIN;"));
    mensajes_.shown.clear();
  }

  // Hands `trabajo` a separate handle over the same file (not yet opened), and drops
  // the handle afterwards.
  static void OtraConexion(const QString& archivo, const std::function<void(QSqlDatabase&)>& trabajo) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "app_fixture_check");
      db.setDatabaseName(archivo);
      trabajo(db);
    }
    QSqlDatabase::removeDatabase("app_fixture_check");
  }

  // A query on a separate handle over the same file, to check what was written.
  QList<QStringList> Filas(const QString& archivo, const QString& sql) {
    QList<QStringList> filas;
    OtraConexion(archivo, [&](QSqlDatabase& db) {
      EXPECT_TRUE(db.open());
      SqliteDialect::Install(db);
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
      while (q.next()) {
        QStringList fila;
        for (int i = 0; i < q.record().count(); ++i) fila << q.value(i).toString();
        filas << fila;
      }
    });
    return filas;
  }

  QStringList Textos() const {
    QStringList t;
    for (const auto& s : mensajes_.shown) t << s.text;
    return t;
  }

  QTemporaryDir dir_;
  QString carpeta_;
  std::unique_ptr<VariableDeEntorno> temp_;
  ScriptedMessageService mensajes_;
  int finales_ = 0;
};
