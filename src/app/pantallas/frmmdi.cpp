/*
 * Shows a list of options and hands back the code of the one picked. AgregarOpcion fills the
 * visible list and the hidden list of codes side by side; the accept button, a double click and
 * Enter in the list all end in Elegir, which turns the selected row into pMenu and accepts, or
 * sets Cancelar and rejects when nothing is selected.
 */
#include "app/pantallas/frmmdi.h"

#include "app/pantallas/CommonDialog.h"

#include "platform/ui/TeclasPantalla.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmmdi::frmmdi(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmmdi"));
  setWindowTitle(QStringLiteral("Menú Provisorio Operacional del Sistema"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(594, 428);

  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // labels are never edited
  ListView1->installEventFilter(this);
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  // Without this, QDialog could make the button its default and Enter pressed elsewhere in the
  // dialog would click it.
  CmdAceptar->setAutoDefault(false);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setAutoDefault(false);
  TeclasPantalla::Instalar(this, {});  // Enter on a focused button presses it
  DlgCmd1 = new CommonDialog(this);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(CmdAceptar);
  botones->addWidget(CmdCancelar);
  botones->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListView1);
  layout->addLayout(botones);

  connect(CmdAceptar, &QPushButton::clicked, this, &frmmdi::Elegir);
  connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { Elegir(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] {
    Cancelar = true;
    reject();
  });
}

frmmdi& frmmdi::Instancia() {
  static frmmdi* instancia = new frmmdi;
  return *instancia;
}

// The code's position in codigos_ must equal the item's row, since Elegir looks it up by row;
// sorting the list or removing a row alone would return the wrong code.
void frmmdi::AgregarOpcion(const QString& codigo, const QString& texto) {
  codigos_ << codigo;
  auto* item = new QListWidgetItem(texto, ListView1);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  // The first option is current from the start, so Enter alone chooses it.
  if (ListView1->count() == 1) ListView1->setCurrentItem(item);
}

void frmmdi::Elegir() {
  // An item can be current without being selected, for instance after a Ctrl+click clears it; that
  // counts as no choice and gives -1.
  const int fila = ListView1->currentItem() && ListView1->currentItem()->isSelected()
                       ? ListView1->currentRow()
                       : -1;
  if (fila < 0 || fila >= codigos_.size()) {
    Cancelar = true;
    reject();
    return;
  }
  pMenu = codigos_.at(fila);
  accept();
}

bool frmmdi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      Elegir();
      // Returning true keeps the key from the list and from the dialog, so one press chooses once.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
