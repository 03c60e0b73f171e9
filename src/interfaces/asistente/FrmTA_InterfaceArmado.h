#pragma once
// The building blocks every page of the import-mask wizard lays out with, so that the
// pages built in their own files look and behave alike.
#include "interfaces/asistente/GrillaPaginada.h"
#include "platform/ui/Controles.h"

#include <QList>
#include <QString>
#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace ArmadoAsistente {

// A text, trimmed, is that value (a DataField, a type, a book), letter case aside.
bool Es(const QString& texto, const char* valor);

// Sets a check box or option from code; its click handler runs when the tick changes,
// as a user's click would run it.
template <typename Boton, typename Click>
void Marcar(Boton* b, bool marcado, Click click) {
  if (b->isChecked() == marcado) return;
  b->setChecked(marcado);
  click();
}

QLabel* Rotulo(const QString& texto, QWidget* padre, const QString& nombre = QString());
QLabel* Negrita(const QString& texto, QWidget* padre, const QString& nombre = QString());
// A box wide enough for `caracteres` average characters of its font.
void Ancho(QWidget* w, int caracteres);
// The page's title on the left and its number, in bold, on the right.
QHBoxLayout* Titulo(const QString& titulo, int numero, QWidget* pagina);
QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre);
// The page controls of a grid: back, label, forward.
QHBoxLayout* Paginador(GrillaPaginada& g, QPushButton* ret, QLabel* lbl, QPushButton* av);
// The boxes of a grid under their headings, row by row.
void ArmarGrilla(QGridLayout* grid, Controles::ControlArray& cajas, const QStringList& titulos,
                 const QStringList& campos, const QList<int>& anchos, int filas, QWidget* padre, const QString& arreglo,
                 QList<QLabel*>* encabezados = nullptr);

}  // namespace ArmadoAsistente
