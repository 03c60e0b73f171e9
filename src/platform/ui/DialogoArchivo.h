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

class QFileDialog;
class QWidget;

namespace DialogoArchivo {

// Every file dialog of the program is Qt's own, the same on every desktop, in Spanish
// whatever the machine's language (Qt's translations, and the file list's type, size
// and date columns written by the program), with its columns wide enough for what
// they show. Prepare a dialog built by hand (the catalogue's picture of it) with it.
void Preparar(QFileDialog& dialogo);
// Shows such a dialog modally; returns the chosen file, or "" when cancelled.
QString Elegir(QWidget* padre, const QString& titulo, const QString& inicial, const QString& filtroQt, bool guardar);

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
