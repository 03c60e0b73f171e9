#pragma once
// The embedded database's tables, views and indexes, and the demo company that a
// new embedded database receives. Everything is built from the DDL kept in the
// resources of this library (schema/sql/*.sql), the one source of the schema for
// the program, its tests and its benchmarks.
#include <QString>
#include <QStringList>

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
// The statements of one step alone, and the files they come from (to name the step).
QStringList SentenciasDelPaso(int version);
QString NombrePaso(int version);

// Brings an open embedded database up to VersionActual() in one transaction: a file
// without a version that holds the accounting tables counts as version 1. Raises
// VbError, with the database untouched, for a file of a newer version than the
// program knows, and for a step that fails (the message names the step; the whole
// upgrade is rolled back). Does nothing on other engines.
void Actualizar(ado::Connection& cn);

// Builds every table, view and index on an open, empty embedded database and,
// with conDemo, loads the demo company. The DDL runs through Connection::Execute.
void Crear(ado::Connection& cn, bool conDemo);

// Makes a new database file at path with the schema (and the demo company) the one
// way the program makes its files: a program connection opened on a new file, its
// creator running Crear. Tests, benchmarks and tools make theirs with it. Raises
// VbError when the file exists already or cannot be written.
void CrearArchivo(const QString& path, bool conDemo);

// Installs Crear(c, true) as the creator of new embedded database files, and
// Actualizar as the upgrader of existing ones.
void Registrar();

}  // namespace EsquemaEmbebido
