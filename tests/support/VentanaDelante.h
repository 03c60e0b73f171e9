// Fixture kind: screen
#pragma once
// Boxes and dialogs that come up as real windows over the program's, as under a window
// manager: while one is up the program's window is not the active one, and when it
// closes the program's window is made active again and puts the keyboard back where
// Qt's rules say. The answers themselves are scripted.
//
//   CajasEnVentana cajas;  // the program's boxes while it lives
//   cajas.answers.enqueue(vb::Yes);
#include "platform/util/Mensajes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Runs `respuesta` while a window of its own stands over the active one, then brings
// that one back: what a modal dialog does to the window under it.
template <class Respuesta>
auto DelanteDeLaVentana(Respuesta&& respuesta) {
  QPointer<QWidget> debajo = QApplication::activeWindow();
  QWidget caja;
  caja.setWindowTitle(QStringLiteral("Caja"));
  caja.show();
  QApplication::setActiveWindow(&caja);
  QApplication::processEvents();
  auto dada = respuesta();
  caja.hide();
  if (debajo) QApplication::setActiveWindow(debajo);
  QApplication::processEvents();
  return dada;
}

class CajasEnVentana : public ScriptedMessageService {
 public:
  CajasEnVentana() : antes_(&Messages()) { SetMessageService(this); }
  ~CajasEnVentana() override { SetMessageService(antes_); }
  CajasEnVentana(const CajasEnVentana&) = delete;
  CajasEnVentana& operator=(const CajasEnVentana&) = delete;

  int Mostrar(const CajaMensaje& caja) override {
    return DelanteDeLaVentana([&] { return ScriptedMessageService::Mostrar(caja); });
  }
  QString Pedir(const CajaEntrada& caja) override {
    return DelanteDeLaVentana([&] { return ScriptedMessageService::Pedir(caja); });
  }

 private:
  MessageService* antes_;
};
