#pragma once
// Which postable accounts belong to one of the two VAT books. Every postable account
// is listed with a check box, ticked when its book column is set; "&Aceptar" rewrites
// that column of MA_CUENTAS from the ticks in one transaction, and refuses (nothing
// saved, the ticks kept) when a ticked account already belongs to the other book: an
// account is in one VAT book at most.
#include "chartside/DialogoTildes.h"

class UtilTav;

class Frm_LibrosIva : public DialogoTildes {
  Q_OBJECT
 public:
  // Escompras: the purchases book when true, the sales book otherwise.
  explicit Frm_LibrosIva(bool Escompras, QWidget* parent = nullptr);

  // The launcher's screen: one window per book, modeless.
  static void Instalar();

  bool Escompras() const { return escompras_; }
  UtilTav* UtilTav1() const { return barra_; }

  void Cargar_LibroIVA(const QString& columna);
  void HabilitarBotones(bool valor);
  void CmdAceptar_Click() override;
  void UtilTav1_AccionBarra(const QString& Clave);

  // The statement and title of the listing "PLANILLA" shows.
  QString SentenciaPlanilla() const;
  QString TituloPlanilla() const;

 private:
  void Form_Load();

  bool escompras_;
  QString columna_;
  QString otraColumna_;
  UtilTav* barra_ = nullptr;
};
