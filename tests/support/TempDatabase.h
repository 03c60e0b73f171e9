// Fixture kind: database
#pragma once
// A database file of the embedded engine in a temporary folder, built from the
// program's own schema (and, on request, its demo company), with a program
// connection on it. The folder goes away with the fixture.
//
//   TempDatabase base;                         // empty tables
//   TempDatabase demo(TempDatabase::ConDemo);  // the demo company
//   TempDatabase servidor(TempDatabase::ServidorDemo);
//     // the demo company as a server's database holds it: the suite's tables alone,
//     // without what only the embedded schema steps add, opened as a server
//   ado::Connection& cn = base.Cn();
#include "platform/ado/Connection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class TempDatabase {
 public:
  enum Contenido { SoloEsquema, ConDemo, ServidorDemo };

  explicit TempDatabase(Contenido contenido = SoloEsquema);
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // The tables and views the suite's own databases have: what ServidorDemo keeps of
  // the schema's steps (tests/ruta/SoloEmbebido.h checks every other is dropped and
  // named by ARCHITECTURE.md).
  static const QStringList& TablasDeLaSuite();

  QString Folder() const { return dir_.path(); }
  QString Path() const { return path_; }
  // What the program's connection opens this file with.
  QString ConnectionString() const;

  // A program connection on the file, opened on first use and closed with the
  // fixture.
  ado::Connection& Cn() {
    if (!cn_) {
      cn_ = std::shared_ptr<ado::Connection>(new ado::Connection, [](ado::Connection* c) {
        try {
          if (c->State() == ado::adStateOpen) c->Close();
        } catch (...) {
        }
        delete c;
      });
      cn_->Open(ConnectionString());
    }
    return *cn_;
  }

  // A Qt handle on the same file, with the engine's collations and functions, for
  // checks that must not go through the code under test. It is a second
  // connection: read through it only while Cn() has no transaction open.
  QSqlDatabase& Db();

 private:
  QTemporaryDir dir_;
  QString path_;
  QString nombreQt_;
  QSqlDatabase db_;
  std::shared_ptr<ado::Connection> cn_;
};

// Plain reads on a check handle such as TempDatabase::Db(); a statement that fails
// is a test failure that names it.
namespace prueba {
QSqlQuery Consultar(QSqlDatabase& db, const QString& sql);
// The first column of the first row; an invalid QVariant when there is no row.
QVariant Valor(QSqlDatabase& db, const QString& sql);
// Every row of a table or view, each as "COLUMN=value|...", without the columns
// named in `sin` (any case), sorted: two files compare row for row whatever their
// row ids or the order their engine returns.
QStringList Tabla(QSqlDatabase& db, const QString& tabla, const QStringList& sin = {});
}  // namespace prueba
