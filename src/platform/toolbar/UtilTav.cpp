/*
 * Builds the toolbar from one table, whose order fixes the index of each button. The header's
 * Habilita properties use those indexes as plain numbers, 0 for NUEVO to 7 for CERRAR, so
 * reordering the table means changing them too. Keys are not bound here: the screen passes them to
 * ProcesarTecla.
 */
#include "platform/toolbar/UtilTav.h"

#include <QStyle>
#include <QToolButton>

namespace {
struct DefBoton {
  const char* clave;
  const char* titulo;
  int tecla;           // Qt key code
  int teclaRuntime;    // the runtime's code of the same key
  QStyle::StandardPixmap icono;
};

// Each caption marks a letter of its own: two buttons sharing one would make Alt+letter
// only move between them instead of pressing either.
const DefBoton kBotones[] = {
    {"NUEVO", "&Nuevo", Qt::Key_F2, 113, QStyle::SP_FileIcon},
    {"GRABAR", "&Grabar", Qt::Key_F5, 116, QStyle::SP_DialogSaveButton},
    {"CONSULTAR", "C&onsultar", Qt::Key_F3, 114, QStyle::SP_FileDialogContentsView},
    {"BORRAR", "&Borrar", Qt::Key_F6, 117, QStyle::SP_TrashIcon},
    {"PLANILLA", "&Planilla", Qt::Key_F7, 118, QStyle::SP_FileDialogDetailedView},
    {"REPORTE", "&Reporte", Qt::Key_F8, 119, QStyle::SP_FileDialogInfoView},
    {"CANCELAR", "Cance&lar", Qt::Key_F9, 120, QStyle::SP_DialogCancelButton},
    {"CERRAR", "C&errar", Qt::Key_F10, 121, QStyle::SP_DialogCloseButton},
};
constexpr int kCantidad = static_cast<int>(sizeof(kBotones) / sizeof(kBotones[0]));
}  // namespace

UtilTav::UtilTav(QWidget* parent) : BarraBotones(QStringLiteral("UtilTav1"), parent) {
  for (const DefBoton& b : kBotones) {
    const QString titulo = QString::fromUtf8(b.titulo);
    QToolButton* boton = AgregarBoton(QLatin1String(b.clave), titulo);
    // Qt numbers its function keys in sequence, so F5 less F1 plus 1 gives 5, and "&Grabar" gets
    // the tip "Grabar (F5)".
    boton->setToolTip(QStringLiteral("%1 (F%2)")
                          .arg(QString(titulo).remove(QLatin1Char('&')))
                          .arg(b.tecla - Qt::Key_F1 + 1));
    boton->setIcon(style()->standardIcon(b.icono));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  }
  TerminarFila();
}

const QStringList& UtilTav::Claves() {
  static const QStringList claves = ClavesDe(kBotones);
  return claves;
}

// Ignores letter case but, unlike Boton, does not trim blanks.
int UtilTav::TeclaDe(const QString& clave) {
  for (const DefBoton& b : kBotones) {
    if (clave.compare(QLatin1String(b.clave), Qt::CaseInsensitive) == 0) return b.tecla;
  }
  return 0;
}

// Asks for the state relative to the bar, so a button left enabled still reads true while the bar
// or its window is disabled.
bool UtilTav::Habilitado(int i) const { return Botones()[i]->isEnabledTo(this); }

void UtilTav::Habilitar(int i, bool on) { Botones()[i]->setEnabled(on); }

bool UtilTav::ProcesarTecla(int keyCode) {
  for (int i = 0; i < kCantidad; ++i) {
    // A matching key ends the search with Pulsar's answer, so the key of a disabled button returns
    // false like an unknown one.
    if (keyCode == kBotones[i].tecla || keyCode == kBotones[i].teclaRuntime) return Pulsar(i);
  }
  return false;
}
