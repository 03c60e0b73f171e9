// Fixture kind: database
#pragma once
// Records what the program's connection would send to another server while a test
// runs on the embedded file: each statement is routed once more as if the connection
// were Oracle (or SQL Server) and kept with its values, while the embedded engine runs
// it routed as usual. The faults are read from the kept statements with the SQL lexer.
#include "platform/ado/Connection.h"
#include "platform/util/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DialectoGrabado {
 public:
  struct Sentencia {
    QString texto;
    QList<Variant> valores;
  };

  // Installs the recording on gDB()'s connection, as `motor` (Oracle or SqlServer).
  explicit DialectoGrabado(ado::EngineKind motor);
  // Puts the data object's own route back.
  ~DialectoGrabado();
  DialectoGrabado(const DialectoGrabado&) = delete;
  DialectoGrabado& operator=(const DialectoGrabado&) = delete;

  const QList<Sentencia>& Sentencias() const { return sentencias_; }
  // Every fault of the recorded statements, one line each with its statement.
  QStringList Faltas() const;

 private:
  ado::EngineKind motor_;
  ado::EngineKind propio_ = ado::EngineKind::None;  // the data object's own, put back at the end
  QList<Sentencia> sentencias_;
  QHash<QString, QString> comoMotor_;  // the routed text the engine runs -> as the marked server gets it
};

// What Oracle would refuse or read otherwise in a statement with these values: SQL
// Server's functions and names, dates left as texts, comparisons with an empty text
// (written or bound), a SELECT without FROM, a DELETE of a joined table, several rows
// in one VALUES, an owner prefix, a name longer than Oracle takes.
QStringList FaltasOracle(const QString& sentencia, const QList<Variant>& valores = {});
// A date written in a form SQL Server reads by its language settings (day first or
// year-month-day with dashes): only 'yyyymmdd' reads the same everywhere.
QStringList FaltasSqlServer(const QString& sentencia);
