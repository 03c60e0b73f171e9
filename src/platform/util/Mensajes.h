#pragma once
// Every message box, confirmation and input box of the program goes through one
// service, so tests can answer them from a script and read what was shown.
// Buttons, icons and answers keep the runtime's numbering. The service is an
// interface without widgets: the Qt dialogs behind it (platform/ui/Mensajes.h) are
// installed at start-up, so code below the screens needs no user-interface library.
#include <QList>
#include <QQueue>
#include <QString>
#include <memory>

namespace vb {
// Buttons (low three bits of the style)
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
// Icons
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
// The error box of the error contract: Abort, Retry and Ignore under the critical icon.
constexpr int CajaError = AbortRetryIgnore + Critical;
// Default button
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
// A question whose "Sí" (or "Aceptar") destroys something: deleting, purging, annulling.
// Its safe answer ("No", else "Cancelar") becomes the default button, so Enter never
// confirms it.
constexpr int Destructiva = 1 << 24;
// Answers
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
// The answers of the buttons a style offers, in the order they are shown.
QList<int> ButtonsOf(int style);
// The position among them of the style's default button.
int DefaultIndex(int style);
}  // namespace vb

// One message box as the program asks for it.
struct CajaMensaje {
  QString prompt;
  QString title;
  int style = 0;
  // The caption of the screen's box whose entry the message refuses; empty otherwise.
  QString campo;
  // A driver's or engine's own text, kept folded under "Detalles"; empty otherwise.
  QString detalles;
};

// One input box: the typed text is refused past `maxLength` characters (0: no limit).
struct CajaEntrada {
  QString prompt;
  QString title;
  QString defaultText;
  int maxLength = 0;
};

// A service shows the two kinds of box; the calls below only say which box they want,
// so every service (dialogs, test script, watchers) answers each kind in one place.
class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a box and returns the answer (vb::OK .. vb::No).
  virtual int Mostrar(const CajaMensaje& caja) = 0;
  // Returns the typed text; a cancelled box gives the empty text, as the runtime does.
  virtual QString Pedir(const CajaEntrada& caja) = 0;

  int MsgBox(const QString& prompt, int style, const QString& title) { return Mostrar({prompt, title, style, {}, {}}); }
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return Pedir({prompt, title, defaultText, 0});
  }
  // The entry takes no more than `maxLength` characters (a column's width).
  QString InputBoxLimitado(const QString& prompt, const QString& title, const QString& defaultText, int maxLength) {
    return Pedir({prompt, title, defaultText, maxLength});
  }
  // A box that refuses what was typed in one of the screen's boxes: the text as the
  // screen words it, and the caption of the refused box on a line of its own.
  int MsgBoxCampo(const QString& prompt, int style, const QString& title, const QString& campo) {
    return Mostrar({prompt, title, style, campo, {}});
  }
  int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title) {
    return Mostrar({prompt, title, style, {}, detalles});
  }
};

// The answer a box gives when the user only presses Enter: its default button.
int RespuestaPorDefecto(int style);

// The test service: answers from queues and records every box it was asked to show.
// With the answer queue empty it gives the box's default button, except that a box
// offering Retry never gets Retry by default (a test would loop for ever).
class ScriptedMessageService : public MessageService {
 public:
  struct Shown {
    QString title;
    QString text;
    int style = 0;
    bool input = false;
    int maxLength = 0;  // an input box's limit; 0 when it has none
    QString campo;      // the caption of the refused box; empty for other boxes
    QString detalles;   // the text folded under "Detalles"; empty for other boxes
  };
  QQueue<int> answers;
  QQueue<QString> inputs;
  QList<Shown> shown;

  int Mostrar(const CajaMensaje& caja) override;
  // The scripted text is typed into the box: what goes past its limit is refused.
  QString Pedir(const CajaEntrada& caja) override;

  // The text of the last box shown, or the empty text.
  QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// The service in use: one a test installed, else the program's standard one.
MessageService& Messages();
// Installs a service (the program keeps ownership); nullptr goes back to the standard one.
void SetMessageService(MessageService* service);
// The program's standard service (the dialogs), installed once at start-up. Without
// one, a box answers its default button (never Retry) unseen.
void SetStandardMessageService(MessageService* service);

// The runtime's MsgBox and InputBox, routed through the service in use.
int MsgBox(const QString& prompt, int style = vb::OKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// A refusal naming the refused box by its caption (see MessageService::MsgBoxCampo).
int MsgBoxCampo(const QString& prompt, const QString& campo, int style = vb::OKOnly,
                const QString& title = QString());
// A box with the details folded under "Detalles" (see MessageService::MsgBoxDetalles).
int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style = vb::OKOnly,
                   const QString& title = QString());
// The line that names the box under a refusal's text.
QString LineaCampo(const QString& campo);
// An input box that takes no more than `maxLength` characters.
QString InputBoxLimitado(const QString& prompt, const QString& title, int maxLength);
