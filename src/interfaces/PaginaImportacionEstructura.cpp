// The account-import mask screen's page 2: the file's fields and their lengths.
#include "interfaces/PaginaImportacionEstructura.h"

#include "interfaces/ChequeosMascara.h"
#include "interfaces/FrmTA_Importacion.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/Twips.h"
#include "platform/util/Runtime.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace MascaraImportacion;

// Lays out six rows of two boxes, name and length, as a paged view of the Estructura buffer. Boxes
// go in pairs: box 2r holds the name of visible row r and box 2r + 1 its length, and the drawing
// and the hiding of the length column both count on that. Armar has to run before MostrarLongitud,
// which uses the label and the box widths set there. Validar passes a typed value to ValidarFila
// together with each column's own check.
PaginaImportacionEstructura::PaginaImportacionEstructura(FrmTA_Importacion& pantalla, Controles::ControlArray cajas)
    : PaginaImportacion(pantalla, 2), brwtxt(std::move(cajas)), Estructura(NuevaEstructura()) {}

void PaginaImportacionEstructura::Armar() {
  Etiqueta(this, QStringLiteral("Definición de la estructura del Archivo"), 240, 120, 5000)
      ->setStyleSheet(QStringLiteral("font-weight: bold"));
  Etiqueta(this, QStringLiteral("Nombre del Campo"), 240, 540, 3000);
  lblLongitud = Etiqueta(this, QStringLiteral("Longitud"), 5400, 540, 1000);
  lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
  // Exactly twelve boxes are placed, so the array must hold at least that many. Box 7, for
  // example, gives fila 3 and is odd: it is the length box at 840 + 3 * 330 = 1830, labelled
  // "Longitud 4".
  for (int i = 0; i < 12; ++i) {
    brwtxt[i]->setParent(this);
    const int fila = i / 2;
    // A refusal names the box by its column's heading and its line on the page.
    Rechazo::SetRotulo(brwtxt[i], QStringLiteral("%1 %2")
                                      .arg(i % 2 == 0 ? QStringLiteral("Nombre del Campo") : QStringLiteral("Longitud"))
                                      .arg(fila + 1));
    if (i % 2 == 0) {
      EnTwips::Ubicar(brwtxt[i], 240, 840 + fila * 330, 5100, 315);
      Controles::SetDataField(brwtxt[i], QStringLiteral("NOMBRE"));
      brwtxt[i]->setMaxLength(100);
    } else {
      EnTwips::Ubicar(brwtxt[i], 5400, 840 + fila * 330, 1000, 315);
      Controles::SetDataField(brwtxt[i], QStringLiteral("lONGITUD"));
      brwtxt[i]->setMaxLength(8);
      brwtxt[i]->setAlignment(Qt::AlignRight);
    }
  }
  CmdRetPag = Boton(this, QStringLiteral("CmdRetPag"), QStringLiteral("Rt. Página"), 240, 2940, 1300);
  CmdAvPag = Boton(this, QStringLiteral("CmdAvPag"), QStringLiteral("Av Página"), 1620, 2940, 1300);
  lblPagina = Etiqueta(this, QString(), 3060, 2985, 1800);
  lblPagina->setObjectName(QStringLiteral("lblPagina"));
  for (QLineEdit* caja : brwtxt) VigilarCaja(caja);
  // The buttons and the page label are null until the lines above create them, so the grid comes
  // after them.
  CrearGrilla(brwtxt, 6, 2, &Estructura, CmdAvPag, CmdRetPag, lblPagina, NOMBRE);
  Grilla()->dibujarFila = [this](int fila, int b) {
    brwtxt[b]->setText(vbrt::Trim(Estructura.Campo(fila, NOMBRE)));
    brwtxt[b + 1]->setText(vbrt::Trim(Estructura.Campo(fila, LONGITUD)));
    // A length can be typed only once its row has a name.
    brwtxt[b + 1]->setEnabled(!Estructura.Vacio(fila, NOMBRE));
  };
}

void PaginaImportacionEstructura::MostrarLongitud(bool mostrar) {
  const bool delimitado = !mostrar;
  lblLongitud->setVisible(mostrar);
  // The widths below change by a difference, so a repeated call with the same state would widen or
  // narrow the name boxes again.
  if (delimitado == longitudOculta_) return;
  longitudOculta_ = delimitado;
  for (int i = 0; i < brwtxt.size(); i += 2) {
    QLineEdit* nombre = brwtxt[i];
    QLineEdit* largo = brwtxt[i + 1];
    const int ancho = largo->width();
    // As placed by Armar, 5100 grows to 6100 twips when the length is hidden, and goes back to
    // 5100 when it is shown.
    nombre->resize(nombre->width() + (delimitado ? ancho : -ancho), nombre->height());
    largo->setVisible(mostrar);
  }
}

void PaginaImportacionEstructura::AlMostrar() { brwtxt[0]->setFocus(); }

QString PaginaImportacionEstructura::Validar(QLineEdit* caja, int indice) {
  // The name's check also receives the buffer, while the length's looks at the value alone.
  const QList<ColumnaGrilla> columnas{
      {"NOMBRE", NOMBRE, true, [this](const QString& v) { return ChequeosMascara::NombreEstructura(Estructura, v); }},
      {"LONGITUD", LONGITUD, false, [](const QString& v) { return ChequeosMascara::Longitud(v); }},
  };
  return ValidarFila(caja, indice, columnas);
}
