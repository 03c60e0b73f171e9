// The wizard pages' shared building blocks, apart so each page's file can use them.
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "platform/ui/Rechazo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ArmadoAsistente {

// The literal is read as UTF-8 and the comparison folds accented letters too, so "Numérico" equals
// "NUMÉRICO".
bool Es(const QString& texto, const char* valor) {
  return texto.trimmed().compare(QString::fromUtf8(valor), Qt::CaseInsensitive) == 0;
}

QLabel* Rotulo(const QString& texto, QWidget* padre, const QString& nombre) {
  auto* l = new QLabel(texto, padre);
  if (!nombre.isEmpty()) l->setObjectName(nombre);
  return l;
}

QLabel* Negrita(const QString& texto, QWidget* padre, const QString& nombre) {
  QLabel* l = Rotulo(texto, padre, nombre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

void Ancho(QWidget* w, int caracteres) {
  // With an average character of 7 pixels, 22 characters give 7 * 22 + 12 = 166 pixels.
  w->setMinimumWidth(w->fontMetrics().averageCharWidth() * caracteres + 12);
}

QHBoxLayout* Titulo(const QString& titulo, int numero, QWidget* pagina) {
  auto* fila = new QHBoxLayout;
  // With an empty title only the number is added, and the stretch still pushes it to the right.
  if (!titulo.isEmpty()) fila->addWidget(Negrita(titulo, pagina));
  fila->addStretch();
  fila->addWidget(Negrita(QString::number(numero), pagina, QStringLiteral("lblNumeroPagina_%1").arg(numero)));
  return fila;
}

QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  // In a dialog, Qt would otherwise let Enter in a text box press a nearby button.
  b->setAutoDefault(false);
  return b;
}

QHBoxLayout* Paginador(GrillaPaginada& g, QPushButton* ret, QLabel* lbl, QPushButton* av) {
  g.CmdRetPag = ret;
  g.CmdAvPag = av;
  // The grid's own keys, where the mouse user sees the buttons.
  av->setToolTip(QStringLiteral("Página siguiente (Av Pág)"));
  ret->setToolTip(QStringLiteral("Página anterior (Re Pág)"));
  g.LblPagina = lbl;
  auto* fila = new QHBoxLayout;
  fila->addWidget(ret);
  fila->addStretch();
  fila->addWidget(lbl);
  fila->addStretch();
  fila->addWidget(av);
  // The grid is captured by reference, so it must outlive both buttons. Each connection ends with
  // its own button.
  QObject::connect(ret, &QPushButton::clicked, ret, [&g] { g.RetPag(); });
  QObject::connect(av, &QPushButton::clicked, av, [&g] { g.AvPag(); });
  return fila;
}

void ArmarGrilla(QGridLayout* grid, Controles::ControlArray& cajas, const QStringList& titulos,
                 const QStringList& campos, const QList<int>& anchos, int filas, QWidget* padre, const QString& arreglo,
                 QList<QLabel*>* encabezados) {
  const int n = static_cast<int>(titulos.size());
  for (int c = 0; c < n; ++c) {
    QLabel* l = Rotulo(titulos[c], padre);
    grid->addWidget(l, 0, c);
    grid->setColumnStretch(c, anchos[c]);
    if (encabezados) encabezados->append(l);
  }
  cajas = Controles::CrearArreglo(padre, arreglo, filas * n);
  for (int r = 0; r < filas; ++r)
    for (int c = 0; c < n; ++c) {
      // Boxes are numbered along the rows: with four columns, row 2 and column 3 give box 11.
      // Handlers elsewhere rely on this order to find the neighbours of a box.
      QLineEdit* caja = cajas[r * n + c];
      Controles::SetDataField(caja, campos[c]);
      Rechazo::SetRotulo(caja, QStringLiteral("%1 %2").arg(titulos[c]).arg(r + 1));
      Ancho(caja, anchos[c]);
      // With this policy Qt opens no menu of its own and the right button press reaches the box
      // itself.
      caja->setContextMenuPolicy(Qt::PreventContextMenu);
      grid->addWidget(caja, r + 1, c);
    }
}

}  // namespace ArmadoAsistente
