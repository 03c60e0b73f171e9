// The import-mask wizard's page 2: the structure grid with its type and layout lists,
// the checks of its rows and their detail table.
#include "interfaces/asistente/PaginaEstructura.h"

#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/Procedimiento.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

constexpr int kEnter = 13;

// The leading number of a text, as a width typed by hand reads ("12 " or "8a" count,
// anything else is 0).
int Numero(const QString& texto) {
  const QString t = texto.trimmed();
  int n = 0;
  for (const QChar c : t) {
    if (!c.isDigit() || n > 100000) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

PaginaEstructura::PaginaEstructura(FrmTA_Interface& asistente)
    : PaginaAsistente(asistente, 2),
      Estructura({{"NOMBRE", 100}, {"TIPO", 20}, {"LONGITUD", 4}, {"FORMATO", 20}}, 6, 600, 4) {
  auto* v = new QVBoxLayout(this);
  v->addLayout(Titulo(QStringLiteral("Definición de la estructura del Archivo de Origen"), 2, this));
  FrmEstructura = new QFrame(this);
  FrmEstructura->setObjectName(QStringLiteral("FrmEstructura"));
  FrmEstructura->setFrameShape(QFrame::StyledPanel);
  gridEstructura_ = new QGridLayout(FrmEstructura);
  QList<QLabel*> titulos;
  ArmarGrilla(gridEstructura_, brwtxt,
              {QStringLiteral("Nombre del Campo"), QStringLiteral("Tipo"), QStringLiteral("Longitud"),
               QStringLiteral("Formato")},
              {QStringLiteral("NOMBRE"), QStringLiteral("TIPO"), QStringLiteral("lONGITUD"), QStringLiteral("FORMATO")},
              {30, 12, 6, 16}, 6, FrmEstructura, QStringLiteral("brwtxt"), &titulos);
  lblLongitud = titulos[2];
  lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
  for (int r = 0; r < 6; ++r) {
    brwtxt[4 * r]->setMaxLength(100);
    brwtxt[4 * r + 1]->setMaxLength(10);
    brwtxt[4 * r + 1]->setReadOnly(true);
    brwtxt[4 * r + 2]->setMaxLength(8);
    brwtxt[4 * r + 2]->setAlignment(Qt::AlignRight);
  }
  v->addWidget(FrmEstructura);

  CmbTipoDato = new QComboBox(FrmEstructura);
  CmbTipoDato->setObjectName(QStringLiteral("CmbTipoDato"));
  CmbTipoDato->addItems({QStringLiteral("Texto"), QStringLiteral("Fecha"), QStringLiteral("Numérico")});
  CmbTipoDato->hide();
  CmbFormato = new QComboBox(FrmEstructura);
  CmbFormato->setObjectName(QStringLiteral("CmbFormato"));
  CmbFormato->hide();
  for (QComboBox* lista : {CmbTipoDato, CmbFormato}) {
    connect(lista, &QComboBox::activated, this, [this, lista] {
      lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
    connect(lista, &QComboBox::currentIndexChanged, this, [this, lista] {
      if (!colocandoLista_) lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
  }

  v->addLayout(Paginador(Estructura, Boton(QStringLiteral("Rt. Página"), QStringLiteral("CmdRetPag"), this),
                         lblPagina = Rotulo(QStringLiteral("Página: 1"), this, QStringLiteral("lblPagina")),
                         Boton(QStringLiteral("Av Página"), QStringLiteral("CmdAvPag"), this)));
  v->addStretch();

  Estructura.Cajas = brwtxt;
  Estructura.Mostrar = [this](GrillaPaginada& g, int fila, int b) { MostrarFilaEstructura(g, fila, b); };
  ConectarClaves(Estructura);
}

// --- Rows ----------------------------------------------------------------------------------

void PaginaEstructura::MostrarLongitud(bool mostrar) {
  lblLongitud->setVisible(mostrar);
  for (int r = 0; r < 6; ++r) {
    QLineEdit* tipo = brwtxt[4 * r + 1];
    QLineEdit* largo = brwtxt[4 * r + 2];
    if (largo->isVisibleTo(FrmEstructura) == mostrar && !largo->isHidden() == mostrar) continue;
    // The type box grows by the width box's width, or gives it back.
    const int crece = largo->minimumWidth() + gridEstructura_->horizontalSpacing();
    tipo->setMinimumWidth(tipo->minimumWidth() + (mostrar ? -crece : crece));
    gridEstructura_->removeWidget(tipo);
    gridEstructura_->addWidget(tipo, r + 1, 1, 1, mostrar ? 1 : 2);
    largo->setVisible(mostrar);
  }
}

void PaginaEstructura::MostrarFilaEstructura(GrillaPaginada& g, int fila, int b) {
  const bool sinNombre = g.Buffer.Vacio(fila, 0);
  for (int c = 1; c < 4; ++c) brwtxt[b + c]->setEnabled(!sinNombre);
  const QString tipo = g.Buffer.Texto(fila, 1);
  if (tipo.isEmpty()) return;
  if (Es(tipo, "texto")) {
    brwtxt[b + 3]->setEnabled(false);
    brwtxt[b + 3]->clear();
  } else if (Es(tipo, "fecha") || Es(tipo, "Numérico")) {
    brwtxt[b + 3]->setEnabled(true);
  }
}

void PaginaEstructura::AbrirFila(GrillaPaginada& /*g*/, int b) {
  brwtxt[b + 1]->setEnabled(true);
  brwtxt[b + 2]->setEnabled(true);
  brwtxt[b + 3]->setEnabled(!Es(brwtxt[b + 1]->text(), "texto"));
}

QStringList PaginaEstructura::NombresDeCampos() const {
  QStringList nombres;
  for (int r = 1; r <= Estructura.Buffer.UltimaFila(); ++r)
    if (!Estructura.Buffer.Vacio(r, 0)) nombres << Estructura.Buffer.Texto(r, 0);
  return nombres;
}

// --- Boxes and lists -------------------------------------------------------------------------

void PaginaEstructura::GrillaEnfocada(GrillaPaginada& g, int Index) {
  QLineEdit* caja = brwtxt[Index];
  const QString campo = Controles::DataField(caja).trimmed();
  QComboBox* lista = nullptr;
  if (Es(campo, "TIPO")) lista = CmbTipoDato;
  else if (Es(campo, "FORMATO")) lista = CmbFormato;
  if (lista) {
    QComboBox* otra = lista == CmbTipoDato ? CmbFormato : CmbTipoDato;
    const QString antes = caja->text().trimmed();
    colocandoLista_ = true;
    otra->hide();
    Superponer(lista, caja);
    Controles::SetTag(lista, QString::number(Index));
    // The format list is built for this row's type before it shows anything, so that it
    // never shows (and the box never takes) a layout of the row it served before.
    if (lista == CmbFormato) LlenarFormatos(Index, antes);
    else AbrirListaDeTipos(antes);
    lista->show();
    lista->setFocus();
    colocandoLista_ = false;
    // The list lies over the box: the box, and the row behind it, hold what it shows.
    const QString visto = lista->currentText().trimmed();
    if (caja->text() != visto) caja->setText(visto);
    brwtxt_LostFocus(Index);
  } else {
    CmbTipoDato->hide();
    CmbFormato->hide();
  }
  MarcarCajaActual(g, Index);
  Controles::MarcarFoco(caja, QStringLiteral(" "));
}

void PaginaEstructura::GrillaClic(GrillaPaginada& g, int Index, int Button) {
  f.MarcarActual(&g, Index);
  if (Button == 2) f.ConsultaCampo();
}

void PaginaEstructura::Consultar() {
  if (f.CampoActualBrw >= 0 && f.CampoActualBrw < brwtxt.size()) ConsultarCuenta(Estructura, f.CampoActualBrw);
}

bool PaginaEstructura::UltimaCaja(const GrillaPaginada& g, int Index) const {
  // The row's layout box may be shut: its width box ends the page too.
  return Index >= (g.FilasPorPagina - 1) * g.CajasPorFila + 2;
}

bool PaginaEstructura::SiguienteEnGrilla(GrillaPaginada& g, int Index) {
  // A list laid over the box holds the focus, and the list stands outside the boxes'
  // order: the next box is the next one of the grid that can take a value.
  if (QApplication::focusWidget() == g.Cajas[Index]) return false;
  for (int i = Index + 1; i < g.Cajas.size(); ++i)
    if (g.Cajas[i]->isEnabled() && !g.Cajas[i]->isHidden()) {
      g.Cajas[i]->setFocus();
      return true;
    }
  return false;
}

void PaginaEstructura::brwtxt_LostFocus(int Index) { f.Campo_Valida(brwtxt[Index], Index, false); }

bool PaginaEstructura::EventoDeLista(QComboBox* lista, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        const int i = Controles::Tag(lista).toInt();
        if (i >= 0 && i < brwtxt.size()) brwtxt_LostFocus(i);
        return true;
      }
      if (Controles::EsTeclaConfirmar(k)) {
        ListaEstructura_KeyDown(lista, k);
        return true;
      }
      // Only the arrows move through the list.
      return !(k == Qt::Key_Up || k == Qt::Key_Down);
    }
    case QEvent::FocusIn:
      // Back from its own drop-down the list is already the row's: rebuilding it then
      // would drop the item just clicked.
      if (lista == CmbFormato && !colocandoLista_ &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        CmbFormato_GotFocus();
      return false;
    case QEvent::MouseButtonDblClick:
      ListaEstructura_KeyDown(lista, kEnter);
      return true;
    default:
      return false;
  }
}

void PaginaEstructura::AbrirListaDeTipos(const QString& tipo) {
  // A row without a type starts as text, whatever the row before was given: a type is
  // chosen, never inherited.
  const int item = tipo.isEmpty() ? 0 : CmbTipoDato->findText(tipo, Qt::MatchFixedString);
  if (item >= 0) CmbTipoDato->setCurrentIndex(item);
  else CmbTipoDato->setCurrentText(tipo);
}

QStringList PaginaEstructura::FormatosDe(const QString& tipo) {
  if (Es(tipo, "FECHA"))
    return {"DD-MM-AA", "DD-MM-AAAA", "DD/MM/AA", "DD/MM/AAAA", "DDMMAA", "DDMMAAAA", "MM-DD-AA",
            "MM-DD-AAAA", "MM/DD/AA", "MM/DD/AAAA", "MMDDAA", "MMDDAAAA", "AAMMDD", "AAAAMMDD"};
  if (Es(tipo, "NUMÉRICO")) return {QStringLiteral("S.Dec(Punto)"), QStringLiteral("S.Dec(Coma)")};
  return {};
}

void PaginaEstructura::CmbTipoDato_Click() {
  const int i = Controles::Tag(CmbTipoDato).toInt();
  if (i < 0 || i + 2 >= brwtxt.size()) return;
  QLineEdit* tipo = brwtxt[i];
  QLineEdit* formato = brwtxt[i + 2];
  const QString elegido = CmbTipoDato->currentText();
  tipo->setText(elegido);
  // A layout of another type does not go with the one picked: the row keeps no format
  // it does not show.
  if (!FormatosDe(elegido).contains(formato->text().trimmed()) && !formato->text().isEmpty()) {
    formato->clear();
    brwtxt_LostFocus(i + 2);
  }
  // What is picked is in the row at once, whatever the focus does next.
  brwtxt_LostFocus(i);
}

void PaginaEstructura::CmbFormato_Click() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 0 || i >= brwtxt.size()) return;
  brwtxt[i]->setText(CmbFormato->currentText());
  brwtxt_LostFocus(i);
}

void PaginaEstructura::LlenarFormatos(int i, const QString& actual) {
  if (i < 2 || i >= brwtxt.size()) return;
  const QString tipo = brwtxt[i - 2]->text().trimmed();
  const bool antes = colocandoLista_;
  colocandoLista_ = true;
  CmbFormato->clear();
  const QStringList formatos = FormatosDe(tipo);
  CmbFormato->addItems(formatos);
  if (formatos.contains(actual)) CmbFormato->setCurrentText(actual);
  else if (Es(tipo, "FECHA")) CmbFormato->setCurrentText(QStringLiteral("DDMMAAAA"));
  else if (!formatos.isEmpty()) CmbFormato->setCurrentIndex(0);
  if (Es(tipo, "TEXTO")) brwtxt[i]->clear();
  colocandoLista_ = antes;
}

void PaginaEstructura::CmbFormato_GotFocus() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 2 || i >= brwtxt.size()) return;
  LlenarFormatos(i, brwtxt[i]->text().trimmed());
  const QString visto = CmbFormato->currentText().trimmed();
  if (brwtxt[i]->text() != visto) {
    brwtxt[i]->setText(visto);
    brwtxt_LostFocus(i);
  }
}

void PaginaEstructura::ListaEstructura_KeyDown(QComboBox* lista, int KeyCode) {
  const int i = Controles::Tag(lista).toInt();
  if (i >= 0 && i < brwtxt.size()) Grilla_KeyDown(Estructura, i, KeyCode == Qt::Key_Return ? kEnter : KeyCode);
}

// --- Checks ----------------------------------------------------------------------------------

bool PaginaEstructura::Nombre_Repetido(const QString& Nombre) const {
  int veces = 0;
  for (int r = 1; r <= Estructura.Buffer.UltimaFila(); ++r)
    if (Estructura.Buffer.Texto(r, 0).compare(Nombre.trimmed(), Qt::CaseInsensitive) == 0) ++veces;
  return veces > 1;
}

bool PaginaEstructura::LargoExcedido(const QString& nombre, const QString& valor) const {
  // No field named yet: the blank rows of the structure are no limit.
  if (nombre.trimmed().isEmpty()) return false;
  const BufferFilas& b = Estructura.Buffer;
  for (int r = 1; r <= b.UltimaFila(); ++r)
    if (b.Texto(r, 0).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0 && valor.size() > Numero(b.Texto(r, 2)))
      return true;
  return false;
}

void PaginaEstructura::Validar(QLineEdit* caja, int indice, bool conMensaje) {
  ValidarCelda(Estructura, caja, indice, conMensaje, false, [this](const Celda& c) {
    if (c.Es("NOMBRE")) {
      if (c.valor.isEmpty()) {
        // An emptied name takes its row away; a row never reached is left alone.
        if (!c.existe) return false;
        c.Guardar(c.valor);
        if (!f.Grabando) c.Quitar();
        return false;
      }
      c.Guardar(c.valor);
      if (Nombre_Repetido(c.valor))
        Rehusar(c.caja, c.conMensaje, QStringLiteral("El nombre de este campo ya fue informado"));
    } else if (c.Es("TIPO") || c.Es("LONGITUD")) {
      if (c.valor.isEmpty()) Rehusar(c.caja, c.conMensaje, QStringLiteral("Debe informar la longitud"));
      else c.Guardar(c.valor);
    } else {
      c.Guardar(c.valor);
    }
    return true;
  });
}

// --- Reset, load and save ----------------------------------------------------------------------

QList<TablaDeGrilla> PaginaEstructura::Tablas() const {
  return {{const_cast<GrillaPaginada*>(&Estructura), "TA_INTERFACES_DETALLE",
          {"Nombre_CAMPO", "TIPO_DATO", "Longitud", "Formato"}, 0, true}};
}

void PaginaEstructura::LimpiarDetalle() { Controles::LimpiarCampos(this, 0, QStringLiteral("brwtxt")); }

void PaginaEstructura::AlMostrar() { Enfocar(brwtxt[0]); }

QList<QWidget*> PaginaEstructura::OrdenTabulacion() const {
  QList<QWidget*> orden;
  for (QLineEdit* c : brwtxt) orden << c;
  orden << Estructura.CmdRetPag << Estructura.CmdAvPag;
  return orden;
}
