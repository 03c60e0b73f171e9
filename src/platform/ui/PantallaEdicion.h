#pragma once
// The editing screens of one record (a key box, the record's boxes under it, the
// toolbar's NUEVO, GRABAR, BORRAR and CANCELAR) share one state and one way through
// it: the key box decides whether the record is added or changed, GRABAR re-checks
// every box before the write, BORRAR writes the removal, CANCELAR and the close box
// ask before dropping what was typed. A screen derives from this base, keeps its own
// boxes, checks and write, and runs those steps through it, so the state cannot drift
// apart between screens.
//
//   if (clave == QLatin1String("GRABAR")) {
//     if (Grabar([this] { return Datosvalidos(); }, [this] { return Actualizar_Datos(); })) Inicializa();
//   }
#include <QWidget>
#include <functional>

class QLineEdit;

// What the screen is doing with the record its key box names.
enum class ModoEdicion {
  Ninguno,       // no key confirmed (or a new one being typed after a reset)
  Alta,          // the key is new: the save adds the record
  Modificacion,  // the key is stored: the record is shown and the save changes it
  Baja,          // BORRAR is removing it
};

class PantallaEdicion : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  ~PantallaEdicion() override;

  ModoEdicion Modo = ModoEdicion::Ninguno;
  // GRABAR is re-checking the boxes: the key's check sets the mode again but neither
  // loads the record nor clears what was typed.
  bool Grabando = false;
  // A key was confirmed: cancelling or closing asks before dropping what the screen holds.
  bool DatosCargados = false;
  // The last box check refused its box.
  bool HayError = false;

  // Yes and No with No as the default, and a warning icon.
  static const int kBotonesAbandonar;

  bool EsAlta() const { return Modo == ModoEdicion::Alta; }
  bool EsModificacion() const { return Modo == ModoEdicion::Modificacion; }
  bool EsBaja() const { return Modo == ModoEdicion::Baja; }

  // Switches between the key alone (false) and the whole record open for editing (true),
  // with the toolbar's buttons to match.
  virtual void DetalleOn(bool on) = 0;

  // The key on the screen names no stored record: it was confirmed as new and not saved
  // since, whatever mode the screen's reset left (a screen that starts over on a new key
  // clears the mode it set).
  bool ClaveSinGrabar() const { return EsAlta() || (claveNueva_ && !EsModificacion()); }
  // The key's record was not read whole since the key was confirmed: GRABAR and BORRAR
  // refuse.
  bool ClaveSinLeer() const { return claveNoLeida_; }

 protected:
  // The key box was confirmed: a stored key (`hallada`) is shown for change, a new one
  // starts an add with the record's boxes cleared. While GRABAR re-checks, only the mode
  // is set again. Then the record's boxes open and the data count as loaded. False, with
  // the record's boxes left as they were, when showing or clearing gave up.
  bool CargarClave(bool hallada, const std::function<bool()>& mostrar, const std::function<bool()>& limpiar);

  // The key box was confirmed but its record could not be read (the read failed and its
  // box was answered): whether the key is stored is unknown, so nothing is added or
  // changed on a guess. Outside GRABAR's re-check the screen goes back to idle through
  // `reiniciar`, the key typed in `caja` kept; GRABAR's re-check keeps all that was
  // typed. The user is told, the box refused; GRABAR and BORRAR refuse until the key is
  // read whole.
  void ClaveNoLeida(QLineEdit* caja, const std::function<void()>& reiniciar);
  // The record on the screen could not be read again (after a failed save): what is
  // typed stays, and GRABAR and BORRAR refuse until the key is read whole.
  void MarcarCargaIncompleta() { claveNoLeida_ = true; }

  // The checks of boxes 0 to cantidad - 1 in order (`validar` checks one and sets
  // HayError when it refuses it); false at the first refusal.
  bool ValidarEnOrden(int cantidad, const std::function<void(int)>& validar);

  // GRABAR: the boxes are checked with `Grabando` set, then written. True when both
  // passed; the data then no longer count as loaded.
  bool Grabar(const std::function<bool()>& validar, const std::function<bool()>& guardar);

  // BORRAR: asked first ("Confirma la baja de este registro?") when `confirmar`; a No
  // leaves everything as it was. The mode becomes Baja, an earlier refused box is
  // forgotten, and the removal is written; true when it was. A record never saved (its
  // key confirmed as new) has nothing to remove: the user is told so, nothing is asked
  // and the screen keeps what was typed; false.
  bool Borrar(const std::function<bool()>& guardar, bool confirmar);

 public:
  // What the user is told when he deletes a record that was never saved.
  static QString TextoNadaQueBorrar();
  static void AvisarNadaQueBorrar();
  // What the user is told when a record could not be read whole.
  static QString TextoCargaIncompleta();

 protected:
  // True when nothing is loaded, or the user answers Yes to `pregunta` (asked with
  // `botones`; No is the default answer unless they say otherwise): what the screen holds
  // may then go.
  bool PuedeAbandonar(const QString& pregunta, const QString& titulo, int botones = kBotonesAbandonar) const;
  // The same, and the data no longer count as loaded.
  bool Abandonar(const QString& pregunta, const QString& titulo, int botones = kBotonesAbandonar);

  // The toolbar keys a record's screens answer alike: CANCELAR asks before dropping
  // typed data, NUEVO starts afresh, GRABAR saves; `empezar` clears the screen after
  // each of them. False for any other key, which the screen answers itself.
  bool BotonDeEdicion(const QString& clave, const std::function<bool()>& validar,
                      const std::function<bool()>& guardar, const std::function<void()>& empezar);

 private:
  bool claveNueva_ = false;
  bool claveNoLeida_ = false;
  // Tells the user when the record was not read whole; true then.
  bool RehusarCargaIncompleta() const;
};
