/*
 * Replaces a typed character by sending the box a second key press and swallowing the first.
 * Everything else goes on to the base class: other events, keys whose text is not exactly one
 * character, and characters the mapping leaves alone.
 */
#include "app/FiltroMayusculas.h"

#include "app/LBM_Common.h"

#include <QCoreApplication>
#include <QKeyEvent>

FiltroMayusculas* FiltroMayusculas::Instalar(QObject* caja) {
  auto* filtro = new FiltroMayusculas(caja);
  caja->installEventFilter(filtro);
  return filtro;
}

bool FiltroMayusculas::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if (text.size() != 1) return QObject::eventFilter(watched, event);
  const QChar typed = text.at(0);
  const auto code = LBM_Common::MayusculaTecla(static_cast<std::int16_t>(typed.unicode()));
  // Going back through uint16_t undoes the signed cast above: U+AC00 goes in as -21504 and returns
  // as 0xAC00.
  const QChar result(static_cast<char16_t>(static_cast<std::uint16_t>(code)));
  if (result == typed) return QObject::eventFilter(watched, event);
  // The box gets the same key with the replaced character; the filter lets that one
  // through because it maps to itself.
  QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(result),
                     key->isAutoRepeat(), static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(watched, &replaced);
  // Stops the original key; otherwise the box would take both letters.
  return true;
}
