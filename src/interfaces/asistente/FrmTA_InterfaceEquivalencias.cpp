// The import-mask wizard's page 4: voucher-type and account equivalences, two grids of
// five rows of (value read from the file, this system's code). What the boxes share
// with the conditions grid (current box, mouse) is here too.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "app/KTStuffContable.h"
#include "platform/toolbar/UtilTav.h"

#include <QLineEdit>

void FrmTA_Interface::MarcarCajaActual(GrillaPaginada& grilla, int Index) {
  CampoActual = CampoActualBrw = -2;
  CampoActualEquiv = &grilla == &EquivTC ? std::int16_t(Index) : std::int16_t(-2);
  CampoActualEquivCta = &grilla == &EquivCta ? std::int16_t(Index) : std::int16_t(-2);
  CampoActualCond = &grilla == &Condiciones ? std::int16_t(Index) : std::int16_t(-2);
  if (Index >= 0 && Index < grilla.Cajas.size())
    UtilTav1->SetHabilitaConsultar(!Controles::Tag(grilla.Cajas[Index]).trimmed().isEmpty());
}

void FrmTA_Interface::EquivTxt_GotFocus(int Index) {
  MarcarCajaActual(EquivTC, Index);
  Controles::MarcarFoco(EquivTxt[Index], QStringLiteral(" "));
}

void FrmTA_Interface::EquivTxtCta_GotFocus(int Index) {
  MarcarCajaActual(EquivCta, Index);
  Controles::MarcarFoco(EquivTxtCta[Index], QStringLiteral(" "));
}

void FrmTA_Interface::GrillaDetalle_MouseDown(GrillaPaginada& grilla, int Index, int Button) {
  // Only the current-box variables: the lookup button stays as the focus left it.
  const bool consultar = UtilTav1->HabilitaConsultar();
  MarcarCajaActual(grilla, Index);
  UtilTav1->SetHabilitaConsultar(consultar);
  if (Button == 2) ConsultaCampo();
}

int FrmTA_Interface::GrillaDetalle_KeyPress(GrillaPaginada& grilla, QLineEdit* caja, int KeyAscii) {
  // Voucher types are codes: the box's entry rules, then capitals when the
  // configuration asks for them. Accounts are taken as typed; conditions only follow
  // the capitals setting.
  if (&grilla == &EquivCta) return KeyAscii;
  if (&grilla == &EquivTC) Controles::FiltrarTecla(caja, KeyAscii);
  if (KeyAscii == 0) return 0;
  return KTStuffContable::MayusculaTecla(std::int16_t(KeyAscii));
}
