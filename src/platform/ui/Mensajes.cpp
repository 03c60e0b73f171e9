#include "platform/ui/Mensajes.h"

#include "platform/ui/DialogoArchivo.h"
#include "platform/util/PedirArchivo.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Procedimiento.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

using vb::ButtonsOf;
using vb::DefaultIndex;

namespace {

// A box answers to Alt and a button's letter, never to the letter alone: the user who
// was typing into the screen when it came up would answer it with his next word.
class SinLetraSola : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool letra = (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) || (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9);
    if (letra && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void InstalarMensajesDialogo() {
  static DialogMessageService dialogos;
  SetStandardMessageService(&dialogos);
  Procedimiento::SetInformePredeterminado(
      [](const VbError& e, const QString& r) { return Utilidades::InformarError(e, vb::CajaError, r); });
  PedirArchivo::Instalar([](const QString& titulo, const QString& filtro) {
    DialogoArchivo::SetTitulo(titulo);
    DialogoArchivo::SetFiltro(filtro);
    DialogoArchivo::MostrarAbrir();
    return DialogoArchivo::NombreArchivo();
  });
}

QWidget* DialogMessageService::VentanaDuena() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* activa = QApplication::activeWindow()) return activa;
  // Under a window manager the program's window may not be active yet (or any more)
  // when a box comes up: the box still belongs to it, not to the middle of the screen.
  QWidget* duena = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized() || (w->windowFlags() & Qt::Popup) == Qt::Popup) continue;
    if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen) continue;
    if (!duena || (w->isModal() && !duena->isModal())) duena = w;
  }
  return duena;
}

int DialogMessageService::AnchoParaTitulo(const QString& title) {
  QFont negrita = QApplication::font();
  negrita.setBold(true);
  const QFontMetrics fm(negrita);
  // Room for the title bar's icon and its three buttons, in the font's own measure.
  return fm.horizontalAdvance(title) + 8 * fm.height();
}

int DialogMessageService::Mostrar(const CajaMensaje& caja) {
  const QString& prompt = caja.prompt;
  const QString& title = caja.title;
  const int style = caja.style;
  QMessageBox box(VentanaDuena());
  box.setWindowTitle(title);
  box.setText(prompt);
  box.setInformativeText(caja.campo.isEmpty() ? QString() : LineaCampo(caja.campo));
  box.setDetailedText(caja.detalles);
  // A text laid out in lines of its own keeps them whole: the box grows to its widest
  // line instead of wrapping a phrase in the middle. A line wider than a box can be
  // (Qt never makes one wider than the screen less 480 points, nor than 1000, on a
  // screen wider than 1024) wraps between its words inside the box, never past its
  // edge: the icon and the margins take their share of that width.
  if (auto* etiqueta = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    int ancho = 0;
    static const QRegularExpression kFinDeLinea(QStringLiteral("\r\n|\r|\n"));
    for (const QString& linea : prompt.split(kFinDeLinea))
      ancho = std::max(ancho, etiqueta->fontMetrics().horizontalAdvance(linea));
    const QScreen* pantalla = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int pantallaAncho = pantalla ? pantalla->availableGeometry().width() : 1024;
    const int anchoCaja = pantallaAncho <= 1024 ? pantallaAncho : std::min(pantallaAncho - 480, 1000);
    const int tope = std::max(200, anchoCaja - 12 * etiqueta->fontMetrics().averageCharWidth() - 64);
    etiqueta->setMinimumWidth(std::min(ancho + 8, tope));
  }
  switch (style & 0x70) {
    case vb::Critical: box.setIcon(QMessageBox::Critical); break;
    case vb::Question: box.setIcon(QMessageBox::Question); break;
    case vb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Each button answers to Alt and its underlined letter as well.
  static const QMap<int, QPair<QString, QMessageBox::ButtonRole>> kButtons = {
      {vb::OK, {QStringLiteral("&Aceptar"), QMessageBox::AcceptRole}},
      {vb::Cancel, {QStringLiteral("&Cancelar"), QMessageBox::RejectRole}},
      {vb::Abort, {QStringLiteral("&Anular"), QMessageBox::RejectRole}},
      {vb::Retry, {QStringLiteral("&Reintentar"), QMessageBox::AcceptRole}},
      {vb::Ignore, {QStringLiteral("&Omitir"), QMessageBox::AcceptRole}},
      {vb::Yes, {QStringLiteral("&Sí"), QMessageBox::YesRole}},
      {vb::No, {QStringLiteral("&No"), QMessageBox::NoRole}},
  };
  const QList<int> answers = ButtonsOf(style);
  QList<QAbstractButton*> buttons;
  for (int answer : answers) {
    const auto& def = kButtons[answer];
    buttons << box.addButton(def.first, def.second);
  }
  const int def = DefaultIndex(style);
  if (def < buttons.size()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[def]));
  // Escape gives Cancel where there is one, No in a Yes/No box, else the only button.
  if (answers.contains(vb::Cancel)) box.setEscapeButton(buttons[answers.indexOf(vb::Cancel)]);
  else if (answers.contains(vb::No)) box.setEscapeButton(buttons[answers.indexOf(vb::No)]);
  else if (answers.size() == 1) box.setEscapeButton(buttons[0]);
  // The window manager draws the title with its own (often bold) font beside its icon
  // and buttons: a box as narrow as a short text would cut its title.
  if (auto* botonera = box.findChild<QDialogButtonBox*>()) botonera->setMinimumWidth(AnchoParaTitulo(title));
  SinLetraSola sinLetraSola;
  box.installEventFilter(&sinLetraSola);
  box.exec();
  const int index = buttons.indexOf(box.clickedButton());
  if (index < 0) return answers.contains(vb::Cancel) ? vb::Cancel : answers.last();
  return answers[index];
}

QString DialogMessageService::Pedir(const CajaEntrada& caja) {
  QInputDialog box(VentanaDuena());
  box.setWindowTitle(caja.title);
  box.setLabelText(caja.prompt);
  if (caja.maxLength > 0) {
    box.setTextValue(caja.defaultText.left(caja.maxLength));
    if (auto* entrada = box.findChild<QLineEdit*>()) entrada->setMaxLength(caja.maxLength);
  } else {
    box.setTextValue(caja.defaultText);
  }
  // Nor an input box as narrow as its prompt: the prompt's line takes the room.
  if (auto* etiqueta = box.findChild<QLabel*>()) etiqueta->setMinimumWidth(AnchoParaTitulo(caja.title));
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
