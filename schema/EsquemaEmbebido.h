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
// The schema version this program builds, and the statements of the steps after a
// given version.
int VersionActual();
QStringList SentenciasDesde(int version);
QString SentenciaVersion(int version);

// Brings an open embedded database up to VersionActual() in one transaction: a file
// without a version that holds the accounting tables counts as version 1. Raises
// VbError, with the database untouched, for a file of a newer version than the
// program knows. Does nothing on other engines.
void Actualizar(ado::Connection& cn);

// Builds every table, view and index on an open, empty embedded database and,
// with conDemo, loads the demo company. The DDL runs through Connection::Execute.
void Crear(ado::Connection& cn, bool conDemo);

// The same on a Qt handle on which SqliteDialect::Install has already run: for
// fixtures and tools that make database files without a program connection.
void Crear(QSqlDatabase& db, bool conDemo);

// Makes a new database file at path with the schema (and the demo company).
// Raises VbError when the file exists already or cannot be written.
void CrearArchivo(const QString& path, bool conDemo);

// Installs Crear(c, true) as the creator of new embedded database files, and
// Actualizar as the upgrader of existing ones.
void Registrar();

}  // namespace EsquemaEmbebido
