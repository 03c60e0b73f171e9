#pragma once
// The embedded database's tables, views and indexes, and the demo company that a
// new embedded database receives. Everything is built from the DDL kept in the
// resources of this library (schema/sql/*.sql), the one source of the schema for
// the program, its tests and its benchmarks.
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace ado {
class Connection;
}

namespace EsquemaEmbebido {

// The DDL statements in the order they must run (tables before the views on them).
QStringList Sentencias();

// Builds every table, view and index on an open, empty embedded database and,
// with conDemo, loads the demo company. The DDL runs through Connection::Execute.
void Crear(ado::Connection& cn, bool conDemo);

// The same on a Qt handle on which SqliteDialect::Install has already run: for
// fixtures and tools that make database files without a program connection.
void Crear(QSqlDatabase& db, bool conDemo);

// Makes a new database file at path with the schema (and the demo company).
// Raises VbError when the file exists already or cannot be written.
void CrearArchivo(const QString& path, bool conDemo);

// Installs Crear(c, true) as the creator of new embedded database files.
void Registrar();

}  // namespace EsquemaEmbebido
