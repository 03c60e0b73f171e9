// The import-mask wizard's page 5, built and handled here: conditional account
// assignments, a grid of eight rows of six boxes read as a sentence (the value of a field
// goes to an account, on the debit or the credit, when another field is or is not a
// value), with two overlay lists: the file's field names over columns 0 and 3, the
// operator over column 4.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "platform/toolbar/UtilTav.h"
#include "platform/util/Mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

constexpr int kEnter = 13;
// The item a list over a conditions box showed when it was laid there.
constexpr const char* kItemAlAbrir = "ItemAlAbrir";

bool EsCampo(const QLineEdit* caja, const char* dataField) {
  return Controles::DataField(caja).trimmed().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0;
}

// The conditions box a list stands over (the index in its Tag), or nullptr.
QLineEdit* Servida(FrmTA_Interface& f, const QComboBox* lista) {
  const int i = Controles::Tag(lista).toInt();
  return i >= 0 && i < f.brwtxtCond.size() ? f.brwtxtCond[i] : nullptr;
}

// A key from a list runs as that key in its box, the list's choice written first when
// `escribir`.
void TeclaDesdeLista(FrmTA_Interface& f, QComboBox* lista, int KeyCode, int Shift, bool escribir) {
  QLineEdit* caja = Servida(f, lista);
  if (!caja) return;
  if (escribir) caja->setText(lista->currentText());
  const bool enter = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter;
  f.Grilla_KeyDown(f.Condiciones, Controles::Tag(lista).toInt(), enter ? kEnter : KeyCode, Shift);
}

}  // namespace

void FrmTA_Interface::CrearListasCondicion(QWidget* marco) {
  // Read along a row, the tooltips make the condition's sentence.
  const char* encabezados[] = {"El Valor del Campo", "Será Asignado a la cuenta", "Al Debe o al Haber",
                               "Cuando el Campo",    "Sea",                       "Al Valor Destino"};
  const char* cajas[] = {"El valor del Campo Origen", "Será Asignado a la cuenta Destino", "Al Debe o al Haber",
                         "Cuando el Campo Origen",    "Sea",                              "Al Valor Destino"};
  // The grid's headings are the frame's first labels, in column order.
  const QList<QLabel*> titulos = marco->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  for (int c = 0; c < 6; ++c) {
    if (c < titulos.size()) titulos[c]->setToolTip(QString::fromUtf8(encabezados[c]));
    for (int i = c; i < brwtxtCond.size(); i += 6) brwtxtCond[i]->setToolTip(QString::fromUtf8(cajas[c]));
  }

  CmbCampos = new QComboBox(marco);
  CmbCampos->setObjectName(QStringLiteral("CmbCampos"));
  CmbCampos->hide();
  CmbOperador = new QComboBox(marco);
  CmbOperador->setObjectName(QStringLiteral("CmbOperador"));
  CmbOperador->addItems({QStringLiteral("="), QStringLiteral("<>")});
  CmbOperador->hide();
  // Picking an operator writes it at once; moving through the field names does not.
  connect(CmbOperador, &QComboBox::activated, this, [this] { CmbOperador_Click(); });
}

void FrmTA_Interface::OcultarListasCondicion() {
  CmbCampos->hide();
  CmbOperador->hide();
}

void FrmTA_Interface::brwtxtCond_GotFocus(int Index) {
  QLineEdit* caja = brwtxtCond[Index];
  MarcarCajaActual(Condiciones, Index);
  Controles::MarcarFoco(caja, QStringLiteral(" "));

  const bool valor = EsCampo(caja, "VALOR_CAMPO");
  const bool origen = EsCampo(caja, "CAMPO_ORIGEN");
  const bool operador = EsCampo(caja, "OPERADOR");
  colocandoLista_ = true;
  CmbCampos->clear();
  if (valor || origen) {
    // A value to assign is a field no basic-data box takes; the tested field is any.
    for (const QString& nombre : valor ? CamposValor : CamposOrigen)
      if (!nombre.trimmed().isEmpty()) CmbCampos->addItem(nombre.trimmed());
  }
  QComboBox* lista = valor || origen ? CmbCampos : operador ? CmbOperador : nullptr;
  if (!lista) {
    OcultarListasCondicion();
    CmbOperador->setCurrentIndex(-1);
  } else {
    (lista == CmbCampos ? CmbOperador : CmbCampos)->hide();
    Superponer(lista, caja);
    lista->show();
    Controles::SetTag(lista, QString::number(Index));
    const QString texto = caja->text().trimmed();
    const int item = texto.isEmpty() ? 0 : lista->findText(texto);
    lista->setCurrentIndex(item >= 0 ? item : 0);
    lista->setProperty(kItemAlAbrir, lista->currentIndex());
    // Enter in the list moves on from its box's place.
    QWidget::setTabOrder(caja, lista);
  }
  colocandoLista_ = false;
  if (lista) lista->setFocus();

  // The list took the focus: the grid's box is still the current one.
  MarcarCajaActual(Condiciones, Index);
  Controles::MarcarFoco(caja, QStringLiteral(" "));
}

void FrmTA_Interface::ListaCondicion_Tabular(QComboBox* lista) {
  // Tab keeps what the list shows, as Enter does, in a row the user is filling: one
  // that holds something already, or where the user moved through the list. Passing
  // through an untouched empty row leaves it empty.
  QLineEdit* caja = Servida(*this, lista);
  if (!caja) return;
  const int i = Controles::Tag(lista).toInt();
  const QString elegido = lista->currentText().trimmed();
  if (elegido.isEmpty()) return;
  if (caja->text().trimmed() != elegido) {
    bool empezada = lista->currentIndex() != lista->property(kItemAlAbrir).toInt();
    const int primera = i - i % Condiciones.CajasPorFila;
    for (int c = 0; c < Condiciones.CajasPorFila && !empezada; ++c)
      empezada = !brwtxtCond[primera + c]->text().trimmed().isEmpty();
    if (!empezada) return;
    caja->setText(elegido);
  }
  // Into the row, as leaving the box would store it (a pick may have written the box
  // alone).
  Campo_Valida(caja, i, false);
}

QList<int> FrmTA_Interface::CondicionesSinValor() const {
  // The save keeps a condition by the value it compares with: a row with anything
  // else typed but that is left out.
  QList<int> filas;
  const int valor = Condiciones.Buffer.IndiceCampo(QStringLiteral("VALOR_CAMPO_ORIGEN"));
  for (int fila = 1; fila <= Condiciones.Buffer.UltimaFila(); ++fila) {
    if (!Condiciones.Buffer.Vacio(fila, valor)) continue;
    for (int c = 0; c < Condiciones.CajasPorFila; ++c)
      if (c != valor && !Condiciones.Buffer.Vacio(fila, c)) {
        filas << fila;
        break;
      }
  }
  return filas;
}

bool FrmTA_Interface::CondicionesSinValorAceptadas() {
  const QList<int> filas = CondicionesSinValor();
  if (filas.isEmpty()) return true;
  QStringList numeros;
  for (int f : filas) numeros << QString::number(f);
  QString lista = numeros.join(QStringLiteral(", "));
  if (numeros.size() > 1) lista = numeros.mid(0, numeros.size() - 1).join(QStringLiteral(", ")) + " y " + numeros.last();
  const QString texto =
      numeros.size() == 1
          ? QStringLiteral("La condición de la fila %1 no tiene Valor Destino y no se grabará.").arg(lista)
          : QStringLiteral("Las condiciones de las filas %1 no tienen Valor Destino y no se grabarán.").arg(lista);
  if (MsgBox(texto + QStringLiteral("\n\n¿Graba de todos modos?"), vb::YesNo + vb::Exclamation + vb::DefaultButton2,
             QStringLiteral("Atención!")) == vb::Yes)
    return true;
  // Back to the first such row, on its page, in the box that lacks the value.
  const int fila = filas.first();
  SSTab1->setCurrentIndex(4);
  const int pagina = (fila - 1) / Condiciones.FilasPorPagina + 1;
  if (Condiciones.Pagina != pagina) {
    Condiciones.Pagina = pagina;
    if (Condiciones.AlCambiarPagina) Condiciones.AlCambiarPagina();
    Condiciones.MostrarPagina();
    Condiciones.HabilitaAvPag();
    Condiciones.HabilitaRetPag();
  }
  const int caja = (fila - 1) % Condiciones.FilasPorPagina * Condiciones.CajasPorFila +
                   Condiciones.Buffer.IndiceCampo(QStringLiteral("VALOR_CAMPO_ORIGEN"));
  brwtxtCond[caja]->setFocus();
  return false;
}

void FrmTA_Interface::CmbCampos_KeyDown(int KeyCode, int Shift) { TeclaDesdeLista(*this, CmbCampos, KeyCode, Shift, true); }

// Confirms the box as it is: only Enter writes the list's choice.
void FrmTA_Interface::CmbCampos_DblClick() { TeclaDesdeLista(*this, CmbCampos, kEnter, 0, false); }

void FrmTA_Interface::CmbOperador_Click() {
  if (QLineEdit* caja = Servida(*this, CmbOperador)) caja->setText(CmbOperador->currentText());
}

void FrmTA_Interface::CmbOperador_KeyDown(int KeyCode, int Shift) {
  TeclaDesdeLista(*this, CmbOperador, KeyCode, Shift, true);
}

void FrmTA_Interface::CmbOperador_DblClick() { TeclaDesdeLista(*this, CmbOperador, kEnter, 0, false); }

bool FrmTA_Interface::ListaCondicion_Evento(QComboBox* lista, QEvent* event) {
  const bool campos = lista == CmbCampos;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (Controles::EsTeclaConfirmar(k)) {
        campos ? CmbCampos_KeyDown(k, 0) : CmbOperador_KeyDown(k, 0);
        return true;
      }
      // The list stands where its box is and holds the focus for it: the grid's paging
      // and row-insert keys reach the grid as from the box.
      if (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Insert) {
        TeclaDesdeLista(*this, lista, k, 0, false);
        return true;
      }
      // Only the arrows move through the list (and Tab leaves it); nothing is typed.
      return !(k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Tab || k == Qt::Key_Backtab);
    }
    case QEvent::MouseButtonDblClick:
      campos ? CmbCampos_DblClick() : CmbOperador_DblClick();
      return true;
    default:
      return false;
  }
}

// --- Building page 5 ------------------------------------------------------------------------

QWidget* FrmTA_Interface::CrearPagina5() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_4"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QString(), 5, pagina));
  auto* marco = new QGroupBox(QStringLiteral("Asignación de Cuentas"), pagina);
  marco->setObjectName(QStringLiteral("frmdetalle"));
  auto* col = new QVBoxLayout(marco);
  auto* g = new QGridLayout;
  ArmarGrilla(g, brwtxtCond,
              {QStringLiteral("Campo Origen"), QStringLiteral("Cuenta"), QStringLiteral("D-H"),
               QStringLiteral("Campo Origen"), QStringLiteral("Operador"), QStringLiteral("Valor Destino")},
              {QStringLiteral("VALOR_CAMPO"), QStringLiteral("ASIGNADO_A_CUENTA"), QStringLiteral("AL_DEBE_O_HABER"),
               QStringLiteral("CAMPO_ORIGEN"), QStringLiteral("OPERADOR"), QStringLiteral("VALOR_CAMPO_ORIGEN")},
              {16, 12, 3, 16, 6, 16}, 8, marco, QStringLiteral("brwtxtCond"));
  const int largos[] = {100, 15, 1, 100, 2, 100};
  const QString tags[] = {QStringLiteral("MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), QString(), QStringLiteral(" "),
                          QString(), QString()};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) {
      brwtxtCond[6 * r + c]->setMaxLength(largos[c]);
      Controles::SetTag(brwtxtCond[6 * r + c], tags[c]);
    }
  for (int r = 0; r < 8; ++r) brwtxtCond[6 * r + 4]->setAlignment(Qt::AlignCenter);
  col->addLayout(g);
  lblPaginaCond = Rotulo(QStringLiteral("PÁGINA:"), marco, QStringLiteral("lblPaginaCond"));
  col->addLayout(Paginador(Condiciones, Boton(QStringLiteral("Ret.Pag."), QStringLiteral("CmdRetPagCond"), marco),
                           lblPaginaCond, Boton(QStringLiteral("Av.Pag."), QStringLiteral("CmdAvPagCond"), marco)));
  CrearListasCondicion(marco);
  Condiciones.AlCambiarPagina = [this] { OcultarListasCondicion(); };
  v->addWidget(marco);
  v->addStretch();
  return pagina;
}
