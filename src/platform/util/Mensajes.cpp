/*
 * Sends message and input boxes to the service in use and works out the answer of a box nobody
 * sees. The free functions fill in a missing title and call Messages(), which prefers the
 * installed service, then the standard one, then an unseen fallback. The service's helpers pack
 * their arguments into one struct for Mostrar or Pedir. Both service pointers are plain shared
 * globals, so installing a service affects the next box asked for.
 */
#include "platform/util/Mensajes.h"
#include "platform/util/EstadoPrograma.h"

#include <QCoreApplication>

namespace {
MessageService* g_service = nullptr;
MessageService* g_standard = nullptr;
// The reset drops the installed service and leaves the standard one, so boxes go back to the
// dialogs.
const bool g_serviceUnido = EstadoPrograma::Unir([] { g_service = nullptr; });

QString AppTitle() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("Velmar") : name;
}

// What a box nobody sees answers: its default button, but never Retry (nobody would
// ever stop retrying).
int RespuestaSinVer(int style) {
  const int answer = RespuestaPorDefecto(style);
  if (answer != vb::Retry) return answer;
  // Abort/Retry/Ignore with DefaultButton2 would answer Retry and gives Abort; Retry/Cancel gives
  // Cancel.
  return vb::ButtonsOf(style).contains(vb::Abort) ? vb::Abort : vb::Cancel;
}

// The service of a program that installed none: every box answers unseen.
class Unseen : public MessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override { return RespuestaSinVer(caja.style); }
  QString Pedir(const CajaEntrada& caja) override { return caja.defaultText; }
};
}  // namespace

namespace vb {

QList<int> ButtonsOf(int style) {
  switch (style & 7) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
  }
}

int DefaultIndex(int style) {
  // A destructive style overrides the default-button bits: YesNo and OKCancel both give position
  // 1. With neither No nor Cancel on offer, the bits decide.
  if (style & Destructiva) {
    const QList<int> answers = ButtonsOf(style);
    if (answers.contains(No)) return int(answers.indexOf(No));
    if (answers.contains(Cancel)) return int(answers.indexOf(Cancel));
  }
  if (style & DefaultButton3) return 2;
  if (style & DefaultButton2) return 1;
  return 0;
}

}  // namespace vb

int RespuestaPorDefecto(int style) {
  const QList<int> offered = vb::ButtonsOf(style);
  // A style can name a position it does not offer, such as DefaultButton3 with YesNo (position 2
  // of two buttons); the first button then answers.
  return offered.value(vb::DefaultIndex(style), offered.first());
}

MessageService& Messages() {
  static Unseen unseen;
  if (g_service) return *g_service;
  return g_standard ? *g_standard : unseen;
}

void SetMessageService(MessageService* service) { g_service = service; }
void SetStandardMessageService(MessageService* service) { g_standard = service; }

int MsgBox(const QString& prompt, int style, const QString& title) {
  return Messages().MsgBox(prompt, style, title.isEmpty() ? AppTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return Messages().InputBox(prompt, title.isEmpty() ? AppTitle() : title, defaultText);
}

QString InputBoxLimitado(const QString& prompt, const QString& title, int maxLength) {
  return Messages().InputBoxLimitado(prompt, title.isEmpty() ? AppTitle() : title, QString(), maxLength);
}

int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title) {
  return Messages().MsgBoxDetalles(prompt, detalles, style, title.isEmpty() ? AppTitle() : title);
}

QString LineaCampo(const QString& campo) { return QStringLiteral("Campo: %1").arg(campo); }

int MsgBoxCampo(const QString& prompt, const QString& campo, int style, const QString& title) {
  return Messages().MsgBoxCampo(prompt, style, title.isEmpty() ? AppTitle() : title, campo);
}

int ScriptedMessageService::Mostrar(const CajaMensaje& caja) {
  // Recorded before an answer is chosen, so the box is listed whether the queue or the default
  // answers it.
  shown.append({caja.title, caja.prompt, caja.style, false, 0, caja.campo, caja.detalles});
  if (!answers.isEmpty()) return answers.dequeue();
  return RespuestaSinVer(caja.style);
}

QString ScriptedMessageService::Pedir(const CajaEntrada& caja) {
  shown.append({caja.title, caja.prompt, 0, true, caja.maxLength, QString(), QString()});
  const QString typed = inputs.isEmpty() ? caja.defaultText : inputs.dequeue();
  // The limit cuts the default text as well as a scripted one.
  return caja.maxLength > 0 ? typed.left(caja.maxLength) : typed;
}
