// The import-mask wizard's page 4: the voucher-type and account equivalence grids, the
// checks of their rows and their detail tables.
#include "interfaces/asistente/PaginaEquivalencias.h"

#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaDefinicion.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "platform/util/Procedimiento.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

// Builds the page's two grids from one description and checks their rows, the first column holding
// a value read and the second the code it maps to. A validated box goes through Validar to
// ValidarTipo or ValidarCuenta, which store it in the grid's row buffer before judging it. A
// refused value has therefore already been stored. The length limit for values read comes from two
// other pages, and the form's Grabando flag holds back the removal of rows. Tablas links each
// buffer to its detail table.
constexpr int kEnter = 13;
const char* const kLargo = "El largo del codigo no puede ser mayor al informado en la estructura de Archivo";

}  // namespace

PaginaEquivalencias::PaginaEquivalencias(FrmTA_Interface& asistente)
    : PaginaAsistente(asistente, 4),
      EquivTC({{"codigo_leido", 100}, {"equivalencia", 4}}, 5, 600, 2),
      EquivCta({{"codigo_leido", 100}, {"equivalencia", 15}}, 5, 600, 2) {
  auto* v = new QVBoxLayout(this);
  v->addLayout(Titulo(QString(), 4, this));
  auto* marco = new QGroupBox(QStringLiteral("Equivalencias"), this);
  marco->setObjectName(QStringLiteral("FrmEquivalencias"));
  auto* h = new QHBoxLayout(marco);
  // Holds pointers to the page's members, so the loop below fills the real box arrays and page
  // labels rather than copies.
  struct Lado {
    GrillaPaginada* grilla;
    Controles::ControlArray* cajas;
    QLabel** etiqueta;
    QString titulo, arreglo, segunda, tag, ret, av, lbl;
    int largo;
  };
  // The last figure of each side, 4 or 15, repeats the size given to "equivalencia" in that grid's
  // buffer above; change the two together.
  const Lado lados[] = {
      {&EquivTC, &EquivTxt, &lblpagina2, QStringLiteral("Tipos de Comprobantes"), QStringLiteral("EquivTxt"),
       QStringLiteral("Equiv."), QStringLiteral("TA_COMPROBANTES"), QStringLiteral("CmdRetPagina"),
       QStringLiteral("CmdAvPagina"), QStringLiteral("lblpagina2"), 4},
      {&EquivCta, &EquivTxtCta, &lblPagina3, QStringLiteral("Cuentas"), QStringLiteral("EquivTxtCta"),
       QStringLiteral("Cuenta"), QStringLiteral("MA_CUENTAS"), QStringLiteral("CmdRetPaginaCta"),
       QStringLiteral("CmdAvPaginaCta"), QStringLiteral("lblPagina3"), 15},
  };
  for (const Lado& l : lados) {
    auto* col = new QVBoxLayout;
    col->addWidget(Negrita(l.titulo, marco));
    auto* g = new QGridLayout;
    ArmarGrilla(g, *l.cajas, {QStringLiteral("Valor Leido"), l.segunda},
                {QStringLiteral("codigo_leido"), QStringLiteral("equivalencia")}, {24, l.largo + 2}, 5, marco,
                l.arreglo);
    // Each row takes two consecutive boxes, the value read at 2r and its code at 2r+1: row 3 uses
    // boxes 6 and 7. The 5 is also the row count given to both grids and to ArmarGrilla.
    for (int r = 0; r < 5; ++r) {
      (*l.cajas)[2 * r]->setMaxLength(100);
      (*l.cajas)[2 * r + 1]->setMaxLength(l.largo);
      Controles::SetTag((*l.cajas)[2 * r + 1], l.tag);
    }
    col->addLayout(g);
    *l.etiqueta = Rotulo(QStringLiteral("Página: 1"), marco, l.lbl);
    col->addLayout(Paginador(*l.grilla, Boton(QStringLiteral("Rt. Página"), l.ret, marco), *l.etiqueta,
                             Boton(QStringLiteral("Av Página"), l.av, marco)));
    col->addStretch();
    h->addLayout(col);
    // Must follow ArmarGrilla, which fills the box array; the Mostrar hook reaches its boxes
    // through this member.
    l.grilla->Cajas = *l.cajas;
    // A row opens its code box once it holds a value read.
    l.grilla->Mostrar = [](GrillaPaginada& g, int fila, int b) {
      // Here fila is the buffer row and b the index of the row's first box, so b + 1 is the code
      // box.
      g.Cajas[b + 1]->setEnabled(!g.Buffer.Vacio(fila, 0));
    };
    ConectarClaves(*l.grilla);
  }
  v->addWidget(marco);
  v->addStretch();
}

// --- Boxes ---------------------------------------------------------------------------------------

void PaginaEquivalencias::GrillaEnfocada(GrillaPaginada& g, int Index) {
  MarcarCajaActual(g, Index);
  Controles::MarcarFoco(g.Cajas[Index], QStringLiteral(" "));
}

int PaginaEquivalencias::GrillaCaracter(GrillaPaginada& g, QLineEdit* caja, int codigo) {
  // Voucher types are codes: the box's entry rules, then capitals when the
  // configuration asks for them. Accounts are taken as typed.
  if (&g == &EquivCta) return codigo;
  return PaginaAsistente::GrillaCaracter(g, caja, codigo);
}

void PaginaEquivalencias::Consultar() {
  auto esEquivalencia = [](const QLineEdit* caja) {
    return Controles::DataField(caja).compare(QLatin1String("Equivalencia"), Qt::CaseInsensitive) == 0;
  };
  // An index outside its grid, such as a negative one, means that grid has no current box. Voucher
  // types are tried first, so accounts are consulted only when the voucher index is out of range.
  const int tc = f.CampoActualEquiv, cta = f.CampoActualEquivCta;
  if (tc >= 0 && tc < EquivTxt.size()) {
    QLineEdit* caja = EquivTxt[tc];
    if (!esEquivalencia(caja)) return;
    // Goes in as the name of the column wanted and comes back holding the code picked.
    QString columna = QStringLiteral("CODIGO");
    if (!gDB().QGridConsulta(AlmacenContable::ConsultaComprobantes(), columna, gDB().gConnString)) return;
    caja->setText(columna.trimmed());
    // Replays Enter on the box, so a picked code follows the same path as a typed one.
    Grilla_KeyDown(EquivTC, tc, kEnter);
  } else if (cta >= 0 && cta < EquivTxtCta.size()) {
    if (esEquivalencia(EquivTxtCta[cta])) ConsultarCuenta(EquivCta, cta);
  }
}

// --- Checks ----------------------------------------------------------------------------------

bool PaginaEquivalencias::LargoExcedido(const QString& campoBasico, const QString& valor) const {
  // A delimited file sets no limit. For a fixed-width one, the basic-data box gives the field's
  // name and the structure page its width: with width 4, "12345" is too long and "1234" passes.
  return f.PagDefinicion->AnchoFijo() && f.PagEstructura->LargoExcedido(f.PagBasicos->CampoDe(campoBasico), valor);
}

void PaginaEquivalencias::Validar(QLineEdit* caja, int indice, bool conMensaje) {
  if (EquivTxt.contains(caja))
    ValidarCelda(EquivTC, caja, indice, conMensaje, false, [this](const Celda& c) { return ValidarTipo(c); });
  else if (EquivTxtCta.contains(caja))
    ValidarCelda(EquivCta, caja, indice, conMensaje, false, [this](const Celda& c) { return ValidarCuenta(c); });
}

bool PaginaEquivalencias::ValidarTipo(const Celda& c) {
  const BufferFilas& b = c.g.Buffer;
  if (c.celda == 0 && c.valor.isEmpty()) {
    // True when the row does not exist or its value read is null, as opposed to an empty text that
    // was stored.
    const bool nunca = !c.existe || b.Valor(c.fila, 0).isNull();
    // Emptying the box of a row that still holds a value, say "FA", removes nothing: the row is
    // shown again from the buffer. Removal needs a stored blank, or a row never filled when
    // conMensaje is set, and never happens during Grabando.
    if (!f.Grabando && ((!nunca && b.Vacio(c.fila, 0)) || (nunca && c.conMensaje))) c.Quitar();
    else if (c.existe) c.g.MostrarFila(c.fila);
    return false;
  }
  c.Guardar(c.valor);
  if (c.celda == 0) {
    if (LargoExcedido(QStringLiteral("TC_BASICOS"), c.valor)) Rehusar(c.caja, c.conMensaje, QString::fromUtf8(kLargo));
    return true;
  }
  // An empty code counts as not found without a search, so it is refused with the same message as
  // an unknown one.
  const Busqueda hay =
      c.valor.isEmpty() ? Busqueda::Ninguna : Buscar([&] { return AlmacenContable::ExisteComprobante(c.valor); });
  // A failed search says nothing about the code, so the box is refused without a message.
  if (hay == Busqueda::Fallo) Rehusar(c.caja, false, QString());
  else if (hay == Busqueda::Ninguna)
    Rehusar(c.caja, c.conMensaje, QStringLiteral("El codigo de comprobante ingresado no existe"));
  return true;
}

bool PaginaEquivalencias::ValidarCuenta(const Celda& c) {
  // Unlike in ValidarTipo, emptying the value read of an existing account row stores the blank and
  // then removes the row, unless Grabando is set. A row that does not exist is left alone.
  if (c.celda == 0 && c.valor.isEmpty() && !c.existe) return false;
  c.Guardar(c.valor);
  if (c.celda == 0) {
    if (c.valor.isEmpty()) {
      if (!f.Grabando) c.Quitar();
      return false;
    }
    if (LargoExcedido(QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), c.valor))
      Rehusar(c.caja, c.conMensaje, QString::fromUtf8(kLargo));
  } else if (const char* motivo = MotivoCuenta(c.valor, "Debe informar una cuenta imputable")) {
    Rehusar(c.caja, c.conMensaje, QString::fromUtf8(motivo));
  }
  return true;
}

// --- Reset, load and save ----------------------------------------------------------------------

QList<TablaDeGrilla> PaginaEquivalencias::Tablas() const {
  // The casts are needed because this method is const while the descriptors take non-const grid
  // pointers. Column names follow buffer order: value read, then code.
  auto* tc = const_cast<GrillaPaginada*>(&EquivTC);
  auto* cta = const_cast<GrillaPaginada*>(&EquivCta);
  return {{tc, "EQ_TC_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, 0, false},
          {cta, "EQ_CTA_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, 0, false, "CODIGO_SISTEMA"}};
}

void PaginaEquivalencias::LimpiarDetalle() {
  Controles::LimpiarCampos(this, 0, QStringLiteral("equivtxt"));
  Controles::LimpiarCampos(this, 0, QStringLiteral("equivtxtCTA"));
}

QList<QWidget*> PaginaEquivalencias::OrdenTabulacion() const {
  QList<QWidget*> orden;
  for (QLineEdit* c : EquivTxt) orden << c;
  for (QLineEdit* c : EquivTxtCta) orden << c;
  // The paging buttons come after the boxes of both grids, so tabbing passes from the last voucher
  // code straight to the first account value.
  return orden << EquivTC.CmdRetPag << EquivTC.CmdAvPag << EquivCta.CmdRetPag << EquivCta.CmdAvPag;
}
