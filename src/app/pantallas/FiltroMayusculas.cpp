#include "app/pantallas/FiltroMayusculas.h"

#include "app/LBM_Common.h"

#include "platform/util/Mensajes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

FiltroMayusculas* FiltroMayusculas::Instalar(QObject* caja) {
  auto* filtro = new FiltroMayusculas(caja);
  caja->installEventFilter(filtro);
  if (auto* linea = qobject_cast<QLineEdit*>(caja)) {
    // Typed keys never bring a control character (the box itself drops them), but a
    // paste or a drop does: the edit is undone, whatever it was.
    filtro->aceptado_ = linea->text();
    connect(linea, &QLineEdit::textChanged, filtro, [filtro](const QString& texto) {
      if (!TieneControl(texto)) filtro->aceptado_ = texto;
    });
    connect(linea, &QLineEdit::textEdited, filtro, [filtro, linea](const QString& texto) {
      if (TieneControl(texto)) filtro->Rechazar(linea, texto);
    });
  }
  return filtro;
}

bool FiltroMayusculas::TieneControl(const QString& texto) {
  for (const QChar c : texto)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

QString FiltroMayusculas::TextoControl() {
  return QStringLiteral("El texto no puede contener caracteres de control (como el carácter nulo o el de escape): "
                        "el campo quedó como estaba.");
}

void FiltroMayusculas::Rechazar(QLineEdit* caja, const QString& editado) {
  // The caret goes back to where the edit began.
  const int posicion = std::max(0, caja->cursorPosition() - static_cast<int>(editado.size() - aceptado_.size()));
  caja->setText(aceptado_);
  caja->setCursorPosition(std::min(posicion, static_cast<int>(aceptado_.size())));
  MsgBox(TextoControl(), vb::Exclamation, QStringLiteral("Aviso al operador..."));
}

bool FiltroMayusculas::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if (text.size() != 1) return QObject::eventFilter(watched, event);
  const QChar typed = text.at(0);
  const auto code = LBM_Common::MayusculaTecla(static_cast<std::int16_t>(typed.unicode()));
  const QChar result(static_cast<char16_t>(static_cast<std::uint16_t>(code)));
  if (result == typed) return QObject::eventFilter(watched, event);
  // The box gets the same key with the replaced character; the filter lets that one
  // through because it maps to itself.
  QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(result),
                     key->isAutoRepeat(), static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(watched, &replaced);
  return true;
}
