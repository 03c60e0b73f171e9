#include "platform/ui/PantallaEdicion.h"

#include "platform/ui/Rechazo.h"
#include "platform/util/Mensajes.h"

#include <QLineEdit>

const int PantallaEdicion::kBotonesAbandonar = vb::YesNo | vb::Exclamation | vb::DefaultButton2;

PantallaEdicion::~PantallaEdicion() = default;

bool PantallaEdicion::CargarClave(bool hallada, const std::function<bool()>& mostrar,
                                  const std::function<bool()>& limpiar) {
  // The mode is set before the record is shown or cleared: a reset that clears the
  // mode (a new key on a screen that starts over) has the last word.
  Modo = hallada ? ModoEdicion::Modificacion : ModoEdicion::Alta;
  claveNueva_ = !hallada;
  claveNoLeida_ = false;
  if (!Grabando && !(hallada ? mostrar() : limpiar())) return false;
  DetalleOn(true);
  DatosCargados = true;
  return true;
}

void PantallaEdicion::ClaveNoLeida(QLineEdit* caja, const std::function<void()>& reiniciar) {
  if (!Grabando) {
    const QString clave = caja->text();
    reiniciar();
    Modo = ModoEdicion::Ninguno;
    DatosCargados = false;
    claveNueva_ = false;
    caja->setText(clave);
  }
  claveNoLeida_ = true;
  HayError = true;
  Rechazo::Rechazar(caja, TextoCargaIncompleta(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
}

QString PantallaEdicion::TextoCargaIncompleta() {
  return QStringLiteral("El registro no se pudo leer completo: no se graba ni se borra. "
                        "Confirme la clave de nuevo para leerlo.");
}

bool PantallaEdicion::RehusarCargaIncompleta() const {
  if (!claveNoLeida_) return false;
  MsgBox(TextoCargaIncompleta(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
  return true;
}

bool PantallaEdicion::ValidarEnOrden(int cantidad, const std::function<void(int)>& validar) {
  HayError = false;
  for (int i = 0; i < cantidad; ++i) {
    validar(i);
    if (HayError) return false;
  }
  return true;
}

bool PantallaEdicion::Grabar(const std::function<bool()>& validar, const std::function<bool()>& guardar) {
  Grabando = true;
  // The re-check reads the key again: a record still not read whole is not written.
  const bool grabado = validar() && !RehusarCargaIncompleta() && guardar();
  if (grabado) {
    DatosCargados = false;
    claveNueva_ = false;
  }
  Grabando = false;
  return grabado;
}

QString PantallaEdicion::TextoNadaQueBorrar() {
  return QStringLiteral("Este registro todavía no fue grabado: no hay nada que borrar.");
}

void PantallaEdicion::AvisarNadaQueBorrar() {
  MsgBox(TextoNadaQueBorrar(), vb::OKOnly | vb::Information, QStringLiteral("Atención!"));
}

bool PantallaEdicion::Borrar(const std::function<bool()>& guardar, bool confirmar) {
  // Whether the key is stored, and what under it, is not known.
  if (RehusarCargaIncompleta()) return false;
  // A key confirmed as new names nothing stored: there is no removal to confirm or to
  // write, and what was typed stays for the user to save or cancel.
  if (ClaveSinGrabar()) {
    AvisarNadaQueBorrar();
    return false;
  }
  if (confirmar && MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                          vb::YesNo | vb::Exclamation | vb::DefaultButton2, QStringLiteral("Atención!")) != vb::Yes)
    return false;
  // A box refused before BORRAR says nothing about the removal.
  HayError = false;
  Modo = ModoEdicion::Baja;
  return guardar();
}

bool PantallaEdicion::PuedeAbandonar(const QString& pregunta, const QString& titulo, int botones) const {
  return !DatosCargados || MsgBox(pregunta, botones, titulo) == vb::Yes;
}

bool PantallaEdicion::Abandonar(const QString& pregunta, const QString& titulo, int botones) {
  if (!PuedeAbandonar(pregunta, titulo, botones)) return false;
  DatosCargados = false;
  claveNueva_ = false;
  claveNoLeida_ = false;
  return true;
}

bool PantallaEdicion::BotonDeEdicion(const QString& clave, const std::function<bool()>& validar,
                                     const std::function<bool()>& guardar, const std::function<void()>& empezar) {
  if (clave == QLatin1String("CANCELAR")) {
    if (Abandonar(QStringLiteral("¿Está seguro de abandonar la carga de datos?"), QStringLiteral("Atención!!!")))
      empezar();
  } else if (clave == QLatin1String("NUEVO")) {
    empezar();
  } else if (clave == QLatin1String("GRABAR")) {
    if (Grabar(validar, guardar)) empezar();
  } else {
    return false;
  }
  return true;
}
