/*
 * Shows the file dialog and keeps the chosen path. ShowOpen and ShowSave meet in Mostrar, which
 * takes the oldest queued answer if there is one and otherwise asks DialogoArchivo. The queue is
 * shared by all instances, and the function handed to EstadoPrograma::Unir empties it.
 */
#include "app/pantallas/CommonDialog.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/ui/DialogoArchivo.h"
#include "platform/util/VbError.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QQueue>
#include <optional>

namespace {
// An empty optional stands for "cancelled".
QQueue<std::optional<QString>>& Respuestas() {
  static QQueue<std::optional<QString>> respuestas;
  static const bool unido = EstadoPrograma::Unir([] { respuestas.clear(); });
  (void)unido;
  return respuestas;
}
}  // namespace

CommonDialog::CommonDialog(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("DlgCmd1"));
}

void CommonDialog::ShowOpen() { Mostrar(false); }
void CommonDialog::ShowSave() { Mostrar(true); }

void CommonDialog::Mostrar(bool guardar) {
  std::optional<QString> elegido;
  if (!Respuestas().isEmpty()) {
    elegido = Respuestas().dequeue();
  } else {
    QString inicial = fileName_;
    // An empty or relative name is placed under the initial folder: a.txt with /datos starts at
    // /datos/a.txt. An absolute name ignores the folder.
    if (!initDir_.isEmpty() && (inicial.isEmpty() || QDir::isRelativePath(inicial)))
      inicial = QDir(initDir_).filePath(inicial);
    const QString filtro = DialogoArchivo::FiltroQt(filter_);
    QWidget* padre = QApplication::activeWindow();
    const QString ruta = DialogoArchivo::Elegir(padre, dialogTitle_, inicial, filtro, guardar);
    if (!ruta.isEmpty()) elegido = ruta;
  }
  // A queued empty path counts as cancelled too.
  if (elegido && !elegido->isEmpty()) {
    fileName_ = QDir::toNativeSeparators(*elegido);
    return;
  }
  if (cancelError_) throw VbError(kErrorCancelar, QStringLiteral("Cancel was selected."), QStringLiteral("CommonDialog"));
}

void CommonDialog::ResponderPrueba(const QString& ruta) { Respuestas().enqueue(ruta); }
void CommonDialog::ResponderCanceladoPrueba() { Respuestas().enqueue(std::nullopt); }
