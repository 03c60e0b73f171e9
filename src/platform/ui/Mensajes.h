#pragma once
// Every message box, confirmation and input box of the program goes through one
// service, so tests can answer them from a script and read what was shown.
// Buttons, icons and answers keep the runtime's numbering.
#include <QList>
#include <QQueue>
#include <QString>
#include <memory>

class QWidget;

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
}  // namespace vb

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a box and returns the answer (vb::OK .. vb::No).
  virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
  // Returns the typed text; a cancelled box gives the empty text, as the runtime does.
  virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
  // The same box whose entry takes no more than `maxLength` characters (a column's
  // width). By default the typed text is cut there.
  virtual QString InputBoxLimitado(const QString& prompt, const QString& title, const QString& defaultText,
                                   int maxLength) {
    return InputBox(prompt, title, defaultText).left(maxLength);
  }
  // A box that refuses what was typed in one of the screen's boxes: the text as the
  // screen words it, and the caption of the refused box on a line of its own.
  virtual int MsgBoxCampo(const QString& prompt, int style, const QString& title, const QString& campo);
  // A box whose `detalles` (a driver's or engine's own text) stay folded under
  // "Detalles" below the message.
  virtual int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title);
};

// The answer a box gives when the user only presses Enter: its default button.
int RespuestaPorDefecto(int style);

// The real service: Qt dialogs, modal over the active window.
class DialogMessageService : public MessageService {
 public:
  int MsgBox(const QString& prompt, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString InputBoxLimitado(const QString& prompt, const QString& title, const QString& defaultText,
                           int maxLength) override;
  int MsgBoxCampo(const QString& prompt, int style, const QString& title, const QString& campo) override;
  int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title) override;

  // The window a box belongs to: the modal dialog in front, else the active window,
  // else the program's visible main window. The box is centred on it.
  static QWidget* VentanaDuena();

  // The least width of a box titled `title`: its whole title fits in the title bar.
  static int AnchoParaTitulo(const QString& title);

 private:
  int Mostrar(const QString& prompt, const QString& detalle, int style, const QString& title,
              const QString& detalles = QString());
};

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

  int MsgBox(const QString& prompt, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  // The scripted text is typed into a box of that limit: what goes past it is refused.
  QString InputBoxLimitado(const QString& prompt, const QString& title, const QString& defaultText,
                           int maxLength) override;
  int MsgBoxCampo(const QString& prompt, int style, const QString& title, const QString& campo) override;
  int MsgBoxDetalles(const QString& prompt, const QString& detalles, int style, const QString& title) override;

  // The text of the last box shown, or the empty text.
  QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// The service in use; the real one unless a test installed another.
MessageService& Messages();
// Installs a service (the program keeps ownership); nullptr goes back to the real one.
void SetMessageService(MessageService* service);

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
