#pragma once
// The utility library's open-file dialog: set the title and the filter, call
// MostrarAbrir, then read NombreArchivo and Cancelado.
//
// The filter keeps the runtime's syntax, pairs of description and patterns joined by
// "|" ("Texto (*.txt)|*.txt|Todos (*.*)|*.*", several patterns joined by ";"); it is
// turned into a Qt filter, where "*.*" means every file.
//
// Tests never see the dialog: ResponderPrueba/ResponderCanceladoPrueba queue the
// answers that the next MostrarAbrir calls take instead of showing it.
#include <QString>

namespace DialogoArchivo {

void SetTitulo(const QString& titulo);
QString Titulo();
void SetFiltro(const QString& filtro);
QString Filtro();
// Folder the dialog opens in; empty: the dialog's own choice.
void SetCarpetaInicial(const QString& carpeta);

// Shows the modal open-file dialog. Afterwards NombreArchivo is the chosen file (full
// path) and Cancelado false, or NombreArchivo is empty and Cancelado true.
void MostrarAbrir();
QString NombreArchivo();
bool Cancelado();

// The runtime filter as a Qt name filter ("Texto (*.txt);;Todos (*)").
QString FiltroQt(const QString& filtro);

// Test hooks: the next MostrarAbrir answers with this path, or as cancelled.
void ResponderPrueba(const QString& ruta);
void ResponderCanceladoPrueba();

}  // namespace DialogoArchivo
