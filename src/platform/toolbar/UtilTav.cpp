#include "platform/toolbar/UtilTav.h"

#include <QHBoxLayout>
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

const DefBoton kBotones[] = {
    {"NUEVO", "&Nuevo", Qt::Key_F2, 113, QStyle::SP_FileIcon},
    {"GRABAR", "&Grabar", Qt::Key_F5, 116, QStyle::SP_DialogSaveButton},
    {"CONSULTAR", "C&onsultar", Qt::Key_F3, 114, QStyle::SP_FileDialogContentsView},
    {"BORRAR", "&Borrar", Qt::Key_F6, 117, QStyle::SP_TrashIcon},
    {"PLANILLA", "&Planilla", Qt::Key_F7, 118, QStyle::SP_FileDialogDetailedView},
    {"REPORTE", "&Reporte", Qt::Key_F8, 119, QStyle::SP_FileDialogInfoView},
    {"CANCELAR", "Ca&ncelar", Qt::Key_F9, 120, QStyle::SP_DialogCancelButton},
    {"CERRAR", "C&errar", Qt::Key_F10, 121, QStyle::SP_DialogCloseButton},
};
constexpr int kCantidad = static_cast<int>(sizeof(kBotones) / sizeof(kBotones[0]));
}  // namespace

UtilTav::UtilTav(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("UtilTav1"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  for (int i = 0; i < kCantidad; ++i) {
    const DefBoton& b = kBotones[i];
    auto* boton = new QToolButton(this);
    boton->setObjectName(QStringLiteral("btn") + QLatin1String(b.clave));
    boton->setText(QString::fromUtf8(b.titulo));
    boton->setToolTip(QStringLiteral("%1 (F%2)")
                          .arg(QString::fromUtf8(b.titulo).remove(QLatin1Char('&')))
                          .arg(b.tecla - Qt::Key_F1 + 1));
    boton->setIcon(style()->standardIcon(b.icono));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setFocusPolicy(Qt::NoFocus);  // the screen's boxes keep the focus
    connect(boton, &QToolButton::clicked, this, [this, i] { Pulsar(i); });
    layout->addWidget(boton);
    botones_.append(boton);
  }
  layout->addStretch();
}

const QStringList& UtilTav::Claves() {
  static const QStringList claves = [] {
    QStringList l;
    for (const DefBoton& b : kBotones) l << QLatin1String(b.clave);
    return l;
  }();
  return claves;
}

int UtilTav::TeclaDe(const QString& clave) {
  for (const DefBoton& b : kBotones) {
    if (clave.compare(QLatin1String(b.clave), Qt::CaseInsensitive) == 0) return b.tecla;
  }
  return 0;
}

QToolButton* UtilTav::Boton(const QString& clave) const {
  const int i = Claves().indexOf(clave.trimmed().toUpper());
  return i < 0 ? nullptr : botones_[i];
}

bool UtilTav::Habilitado(int i) const { return botones_[i]->isEnabledTo(this); }

void UtilTav::Habilitar(int i, bool on) { botones_[i]->setEnabled(on); }

void UtilTav::Pulsar(int i) {
  // A button disabled meanwhile (or the whole bar) raises nothing.
  if (!botones_[i]->isEnabled()) return;
  const QString clave = Claves()[i];
  emit AccionBarra(clave);
}

bool UtilTav::ProcesarTecla(int keyCode) {
  for (int i = 0; i < kCantidad; ++i) {
    if (keyCode != kBotones[i].tecla && keyCode != kBotones[i].teclaRuntime) continue;
    if (!botones_[i]->isEnabled()) return false;
    Pulsar(i);
    return true;
  }
  return false;
}

void UtilTav::SetStyleBar(bool flat) {
  flat_ = flat;
  for (QToolButton* b : botones_) b->setAutoRaise(flat);
}
