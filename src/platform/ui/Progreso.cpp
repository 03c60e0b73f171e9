#include "platform/ui/Progreso.h"

#include "platform/util/EstadoPrograma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class VentanaProgreso : public QDialog {
 public:
  explicit VentanaProgreso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProgreso"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    linea1_ = new QLabel(this);
    linea1_->setObjectName(QStringLiteral("lblLinea1"));
    linea2_ = new QLabel(this);
    linea2_->setObjectName(QStringLiteral("lblLinea2"));
    cantidad_ = new QLabel(this);
    cantidad_->setObjectName(QStringLiteral("lblCantidad"));
    for (QLabel* l : {linea1_, linea2_, cantidad_}) {
      l->setMinimumWidth(360);
      l->setTextFormat(Qt::PlainText);
      layout->addWidget(l);
    }
    // No total is known: a busy bar says the work goes on.
    auto* barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barProgreso"));
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    layout->addWidget(barra);
    botones_ = new QHBoxLayout;
    botones_->addStretch();
    layout->addLayout(botones_);
  }

  void Preparar(const QString& titulo, bool permiteCancelar) {
    setWindowTitle(titulo);
    cancelado_ = false;
    permiteCancelar_ = permiteCancelar;
    linea1_->clear();
    linea2_->clear();
    cantidad_->clear();
    if (permiteCancelar && !cancelar_) {
      cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
      cancelar_->setObjectName(QStringLiteral("cmdCancelar"));
      cancelar_->setAutoDefault(false);
      botones_->addWidget(cancelar_);
      connect(cancelar_, &QPushButton::clicked, this, [this] { Cancelar(); });
    }
    if (cancelar_) {
      cancelar_->setVisible(permiteCancelar);
      cancelar_->setEnabled(permiteCancelar);
    }
  }

  void Mostrar(const QString& l1, const QString& l2, const QString& cantidad) {
    linea1_->setText(l1);
    linea2_->setText(l2);
    cantidad_->setText(cantidad);
  }

  bool Cancelado() const { return cancelado_; }

  // Escape and the window's close box count as Cancel where it is allowed; the
  // window never goes away under the running operation.
  void reject() override { Cancelar(); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    Cancelar();
    event->ignore();
  }

 private:
  void Cancelar() {
    if (!permiteCancelar_) return;
    cancelado_ = true;
    if (cancelar_) cancelar_->setEnabled(false);
  }

  QLabel* linea1_;
  QLabel* linea2_;
  QLabel* cantidad_;
  QHBoxLayout* botones_;
  QPushButton* cancelar_ = nullptr;
  bool cancelado_ = false;
  bool permiteCancelar_ = false;
};

QPointer<VentanaProgreso> g_ventana;

int g_pasos = 0;

void ProcesarEventos() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window and the wait cursor, behind the progress service.
class ServicioVentana : public Progreso::Servicio {
 public:
  void Abrir(const QString& titulo, bool permiteCancelar) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // A window of its own: parented to a screen it would go with that screen (a
    // listing closed meanwhile, say) while the operation still runs.
    if (!g_ventana) g_ventana = new VentanaProgreso(nullptr);
    g_pasos = 0;
    g_ventana->Preparar(titulo, permiteCancelar);
    g_ventana->show();
    g_ventana->raise();
    ProcesarEventos();
  }

  void Avanzar(bool& cancelado, const QString& linea1, const QString& linea2, const QString& cantidad) override {
    if (!g_ventana) return;
    ++g_pasos;
    g_ventana->Mostrar(linea1, linea2, cantidad);
    ProcesarEventos();
    // The window may have gone with its parent while events ran.
    if (g_ventana && g_ventana->Cancelado()) cancelado = true;
  }

  void SetVisible(bool visible) override {
    if (!g_ventana) return;
    g_ventana->setVisible(visible);
    if (visible) ProcesarEventos();
  }

  bool Visible() const override { return g_ventana && g_ventana->isVisible(); }

  void Terminar() override {
    if (!g_ventana) return;
    VentanaProgreso* ventana = g_ventana;
    g_ventana = nullptr;
    ventana->hide();
    ventana->deleteLater();
  }

  int PasosMostrados() const override { return g_pasos; }

  void RelojDeArena(bool on) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor()) {
      QApplication::restoreOverrideCursor();
    }
  }
};

}  // namespace

namespace Progreso {

QDialog* Ventana() { return g_ventana; }

}  // namespace Progreso

void InstalarProgresoVentana() {
  static ServicioVentana servicio;
  Progreso::Instalar(&servicio);
}

namespace {
// A window left open goes with the rest of the program's state.
const bool gVentanaUnida = EstadoPrograma::Unir([] { Progreso::Terminar(); });
}  // namespace
