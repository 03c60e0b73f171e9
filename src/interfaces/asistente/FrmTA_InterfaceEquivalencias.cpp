// The import-mask wizard's page 4, built and handled here: voucher-type and account
// equivalences, two grids of five rows of (value read from the file, this system's code).
// What the boxes share with the conditions grid (current box, mouse) is here too.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "app/KTStuffContable.h"
#include "platform/toolbar/UtilTav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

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

// --- Building page 4 ------------------------------------------------------------------------

QWidget* FrmTA_Interface::CrearPagina4() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_3"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QString(), 4, pagina));
  auto* marco = new QGroupBox(QStringLiteral("Equivalencias"), pagina);
  marco->setObjectName(QStringLiteral("FrmEquivalencias"));
  auto* h = new QHBoxLayout(marco);
  struct Lado {
    GrillaPaginada* grilla;
    Controles::ControlArray* cajas;
    QString titulo, arreglo, segunda, tag, ret, av, lbl;
    int largo;
  };
  const Lado lados[] = {
      {&EquivTC, &EquivTxt, QStringLiteral("Tipos de Comprobantes"), QStringLiteral("EquivTxt"),
       QStringLiteral("Equiv."), QStringLiteral("TA_COMPROBANTES"), QStringLiteral("CmdRetPagina"),
       QStringLiteral("CmdAvPagina"), QStringLiteral("lblpagina2"), 4},
      {&EquivCta, &EquivTxtCta, QStringLiteral("Cuentas"), QStringLiteral("EquivTxtCta"), QStringLiteral("Cuenta"),
       QStringLiteral("MA_CUENTAS"), QStringLiteral("CmdRetPaginaCta"), QStringLiteral("CmdAvPaginaCta"),
       QStringLiteral("lblPagina3"), 15},
  };
  for (const Lado& l : lados) {
    auto* col = new QVBoxLayout;
    col->addWidget(Negrita(l.titulo, marco));
    auto* g = new QGridLayout;
    ArmarGrilla(g, *l.cajas, {QStringLiteral("Valor Leido"), l.segunda},
                {QStringLiteral("codigo_leido"), QStringLiteral("equivalencia")}, {24, l.largo + 2}, 5, marco,
                l.arreglo);
    for (int r = 0; r < 5; ++r) {
      (*l.cajas)[2 * r]->setMaxLength(100);
      (*l.cajas)[2 * r + 1]->setMaxLength(l.largo);
      Controles::SetTag((*l.cajas)[2 * r + 1], l.tag);
    }
    col->addLayout(g);
    QLabel* lbl = Rotulo(QStringLiteral("Página: 1"), marco, l.lbl);
    (l.lbl == QLatin1String("lblpagina2") ? lblpagina2 : lblPagina3) = lbl;
    col->addLayout(Paginador(*l.grilla, Boton(QStringLiteral("Rt. Página"), l.ret, marco), lbl,
                             Boton(QStringLiteral("Av Página"), l.av, marco)));
    col->addStretch();
    h->addLayout(col);
  }
  v->addWidget(marco);
  v->addStretch();
  return pagina;
}
