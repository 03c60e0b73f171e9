// Fixture kind: screen
#pragma once
// The toolbar of a screen that edits one record by its key, tried from its key box as a
// user tries it: its own UtilTav named UtilTav1; GRABAR and CANCELAR off while only the
// key is open and on once a record is (DetalleOn); the function keys reaching it from
// the box that has the focus; CANCELAR asking before it drops a record and then leaving
// the key alone; BORRAR on a key never saved saying there is nothing to delete; GRABAR
// checking the record while the base says it is saving. Each fault is named with its
// screen and the wiring that mends it.
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/util/Mensajes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <utility>

namespace barra_edicion {

// A user who goes on: Yes to a question, Abort at an error box, OK to the rest; every
// box's text is kept.
class SigueAdelante : public MessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    textos << caja.prompt;
    const int botones = caja.style & 0xF;
    if (botones == vb::AbortRetryIgnore) return vb::Abort;
    if (botones == vb::YesNo || botones == vb::YesNoCancel) return vb::Yes;
    if (botones == vb::RetryCancel || botones == vb::OKCancel) return vb::Cancel;
    return vb::OK;
  }
  QString Pedir(const CajaEntrada& caja) override { return caja.defaultText; }
  QStringList textos;
};

// The same, keeping whether the screen's base was saving when a box came up.
class Respuestas : public SigueAdelante {
 public:
  explicit Respuestas(const PantallaEdicion* p) : p_(p) {}
  int Mostrar(const CajaMensaje& caja) override {
    grabando = grabando || p_->Grabando;
    return SigueAdelante::Mostrar(caja);
  }
  bool grabando = false;

 private:
  const PantallaEdicion* p_;
};

inline UtilTav* BarraPropia(QWidget* ventana) {
  for (UtilTav* b : ventana->findChildren<UtilTav*>())
    if (b->window() == ventana) return b;
  return nullptr;
}

// What is wrong with the toolbar of the record screen `p`, whose key box is `clave`;
// `nueva` is a key no record of it has. The screen is left with its key alone.
inline QStringList Faltas(const QString& nombre, PantallaEdicion* p, QLineEdit* clave, const QString& nueva) {
  QStringList faltas;
  auto falta = [&](const QString& que, const QString& arreglo) {
    faltas << nombre + QStringLiteral(": ") + que + QStringLiteral(": ") + arreglo +
                  QStringLiteral(" (ARCHITECTURE.md, \"How to add a screen\", step 3)");
  };
  UtilTav* barra = BarraPropia(p);
  if (!barra || barra->objectName() != QLatin1String("UtilTav1")) {
    falta(barra ? QStringLiteral("its toolbar is named \"%1\"").arg(barra->objectName())
                : QStringLiteral("has no toolbar (UtilTav) of its own"),
          QStringLiteral("give it a UtilTav named UtilTav1 whose AccionBarra is connected to its UtilTav1_AccionBarra"));
    return faltas;
  }
  MessageService* antes = &Messages();
  Respuestas usuario(p);
  SetMessageService(&usuario);
  bool detalleMal = false;  // said once: every step after it would say it again
  auto detalle = [&](const QString& que) {
    if (!std::exchange(detalleMal, true))
      falta(que, QStringLiteral("its DetalleOn(false) turns GRABAR and CANCELAR off for the key alone, DetalleOn(true) "
                                "on for the open record"));
  };
  auto abrir = [&] {
    QApplication::setActiveWindow(p);
    clave->setFocus();
    clave->selectAll();
    QTest::keyClicks(clave, nueva);
    QTest::keyClick(clave, Qt::Key_Return);
    QApplication::processEvents();
    usuario.textos.clear();
    usuario.grabando = false;
    return p->ClaveSinGrabar() && p->DatosCargados;
  };
  // The key of `boton` pressed where the focus is; false when it never reached the screen.
  bool teclasPerdidas = false, sinRespuesta = false;
  auto pulsar = [&](const char* boton, const std::function<bool()>& llego) {
    QApplication::setActiveWindow(p);
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : p, static_cast<Qt::Key>(UtilTav::TeclaDe(QLatin1String(boton))));
    QApplication::processEvents();
    if (llego()) return true;
    const QString tecla = QKeySequence(UtilTav::TeclaDe(QLatin1String(boton))).toString();
    barra->Boton(QLatin1String(boton))->click();
    QApplication::processEvents();
    if (llego()) {
      if (!std::exchange(teclasPerdidas, true))
        falta(QStringLiteral("%1 (%2) pressed in %3 never reaches its toolbar")
                  .arg(tecla, QLatin1String(boton), foco ? foco->objectName() : QStringLiteral("the window")),
            QStringLiteral("hand the window's keys to it: TeclasPantalla::Instalar(this, ..., [this](int tecla) { "
                           "return UtilTav1->ProcesarTecla(tecla); })"));
    } else {
      sinRespuesta = true;
      falta(QStringLiteral("its toolbar's %1 does nothing").arg(QLatin1String(boton)),
            QStringLiteral("connect UtilTav1's AccionBarra to its UtilTav1_AccionBarra, which hands CANCELAR, NUEVO and "
                           "GRABAR to BotonDeEdicion and runs BORRAR through Borrar"));
    }
    return false;
  };
  auto soltar = [&] {
    for (int i = 0; i < 2 && p->DatosCargados && barra->HabilitaCancelar(); ++i) {
      barra->Boton(QStringLiteral("CANCELAR"))->click();
      QApplication::processEvents();
    }
  };

  if (barra->HabilitaGrabar() || barra->HabilitaCancelar())
    detalle(QStringLiteral("with only its key box open, its toolbar offers GRABAR or CANCELAR"));
  if (!abrir()) {
    // The key box is the key-box checks' business (step 8).
    SetMessageService(antes);
    return faltas;
  }
  if (!barra->HabilitaGrabar() || !barra->HabilitaCancelar())
    detalle(QStringLiteral("with a new record open, its toolbar does not offer GRABAR and CANCELAR"));

  if (pulsar("CANCELAR", [&] { return !usuario.textos.isEmpty() || !p->DatosCargados; })) {
    if (usuario.textos.isEmpty())
      falta(QStringLiteral("CANCELAR dropped the record without asking"),
            QStringLiteral("hand CANCELAR to BotonDeEdicion, which asks before dropping what was typed"));
    else if (p->DatosCargados || p->Modo != ModoEdicion::Ninguno)
      falta(QStringLiteral("CANCELAR, answered Yes, left the record open"),
            QStringLiteral("hand CANCELAR to BotonDeEdicion, which starts the screen afresh"));
    else if (barra->HabilitaGrabar() || barra->HabilitaCancelar())
      detalle(QStringLiteral("after CANCELAR, its toolbar still offers GRABAR or CANCELAR"));
  }
  soltar();
  if (sinRespuesta) {
    // Nothing the toolbar raises reaches the screen: its other buttons would say the same.
    SetMessageService(antes);
    return faltas;
  }

  if (abrir() && barra->HabilitaBorrar() &&
      pulsar("BORRAR", [&] { return !usuario.textos.isEmpty() || !p->DatosCargados; }) &&
      usuario.textos != QStringList{PantallaEdicion::TextoNadaQueBorrar()})
    falta(QStringLiteral("BORRAR on a key never saved said \"%1\"").arg(usuario.textos.join(QStringLiteral("\" and \""))),
          QStringLiteral("run BORRAR through PantallaEdicion::Borrar, which tells the user there is nothing to delete"));
  soltar();

  // The new record's boxes left empty: GRABAR checks them through the base, which
  // any refusal then comes from while it says it is saving.
  if (abrir() && barra->HabilitaGrabar() &&
      pulsar("GRABAR", [&] { return !usuario.textos.isEmpty() || !p->DatosCargados; }) && !usuario.textos.isEmpty() &&
      !usuario.grabando)
    falta(QStringLiteral("GRABAR refused its empty record (\"%1\") outside the base's save")
              .arg(usuario.textos.join(QStringLiteral("\" and \""))),
          QStringLiteral("hand GRABAR to BotonDeEdicion, whose PantallaEdicion::Grabar checks the boxes, then writes"));
  soltar();
  SetMessageService(antes);
  return faltas;
}

}  // namespace barra_edicion
