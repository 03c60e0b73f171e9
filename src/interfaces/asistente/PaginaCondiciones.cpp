// The import-mask wizard's page 5: the conditions grid with its field-name and operator
// lists, the checks of its rows and their detail table.
#include "interfaces/asistente/PaginaCondiciones.h"

#include "app/KTStuffContable.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

constexpr int kEnter = 13;
// The item a list over a conditions box showed when it was laid there.
constexpr const char* kItemAlAbrir = "ItemAlAbrir";

bool EsCampo(const QLineEdit* caja, const char* dataField) { return Es(Controles::DataField(caja), dataField); }

}  // namespace

PaginaCondiciones::PaginaCondiciones(FrmTA_Interface& asistente)
    : PaginaAsistente(asistente, 5),
      Condiciones({{"VALOR_CAMPO", 100},
                   {"ASIGNADO_A_CUENTA", 15},
                   {"AL_DEBE_O_HABER", 1},
                   {"CAMPO_ORIGEN", 100},
                   {"OPERADOR", 10},
                   {"VALOR_CAMPO_ORIGEN", 100}},
                  8, 600, 6) {
  auto* v = new QVBoxLayout(this);
  v->addLayout(Titulo(QString(), 5, this));
  auto* marco = new QGroupBox(QStringLiteral("Asignación de Cuentas"), this);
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
  Condiciones.Cajas = brwtxtCond;
  Condiciones.AlCambiarPagina = [this] { OcultarListasCondicion(); };
  v->addWidget(marco);
  v->addStretch();
}

void PaginaCondiciones::CrearListasCondicion(QWidget* marco) {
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

// --- Field-name lists ------------------------------------------------------------------------

void PaginaCondiciones::ArmarCamposCondicion() {
  CamposValor = QStringList{QString()};
  CamposOrigen = QStringList{QString()};
  auto agregar = [](QStringList& lista, const QString& nombre) {
    lista.last() = nombre;
    lista.append(QString());
  };
  // The fields the basic-data boxes name, read once rather than for each structure row.
  const QStringList nombrados = f.PagBasicos->CamposNombrados();
  const BufferFilas& estructura = f.PagEstructura->Estructura.Buffer;
  for (int r = 1; r <= estructura.UltimaFila(); ++r) {
    if (estructura.Vacio(r, 0)) continue;
    const QString nombre = estructura.Valor(r, 0);
    if (!nombrados.contains(nombre.trimmed(), Qt::CaseInsensitive)) agregar(CamposValor, nombre);
    agregar(CamposOrigen, nombre);
  }
}

// --- Boxes and lists ---------------------------------------------------------------------------

void PaginaCondiciones::OcultarListasCondicion() {
  CmbCampos->hide();
  CmbOperador->hide();
}

void PaginaCondiciones::GrillaEnfocada(GrillaPaginada& g, int Index) {
  QLineEdit* caja = brwtxtCond[Index];
  MarcarCajaActual(g, Index);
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
  MarcarCajaActual(g, Index);
  Controles::MarcarFoco(caja, QStringLiteral(" "));
}

int PaginaCondiciones::GrillaCaracter(GrillaPaginada& /*g*/, QLineEdit* /*caja*/, int codigo) {
  // Conditions only follow the capitals setting.
  return KTStuffContable::MayusculaTecla(std::int16_t(codigo));
}

QLineEdit* PaginaCondiciones::Servida(const QComboBox* lista) const {
  const int i = Controles::Tag(lista).toInt();
  return i >= 0 && i < brwtxtCond.size() ? brwtxtCond[i] : nullptr;
}

void PaginaCondiciones::TeclaDesdeLista(QComboBox* lista, int KeyCode, bool escribir) {
  QLineEdit* caja = Servida(lista);
  if (!caja) return;
  if (escribir) caja->setText(lista->currentText());
  const bool enter = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter;
  Grilla_KeyDown(Condiciones, Controles::Tag(lista).toInt(), enter ? kEnter : KeyCode);
}

void PaginaCondiciones::CmbOperador_Click() {
  if (QLineEdit* caja = Servida(CmbOperador)) caja->setText(CmbOperador->currentText());
}

void PaginaCondiciones::ListaCondicion_Tabular(QComboBox* lista) {
  // Tab keeps what the list shows, as Enter does, in a row the user is filling: one
  // that holds something already, or where the user moved through the list. Passing
  // through an untouched empty row leaves it empty.
  QLineEdit* caja = Servida(lista);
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
  f.Campo_Valida(caja, i, false);
}

bool PaginaCondiciones::EventoDeLista(QComboBox* lista, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        ListaCondicion_Tabular(lista);
        return true;
      }
      if (Controles::EsTeclaConfirmar(k)) {
        TeclaDesdeLista(lista, k, true);
        return true;
      }
      // The list stands where its box is and holds the focus for it: the grid's paging
      // and row-insert keys reach the grid as from the box.
      if (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Insert) {
        TeclaDesdeLista(lista, k, false);
        return true;
      }
      // Only the arrows move through the list; nothing is typed.
      return !(k == Qt::Key_Up || k == Qt::Key_Down);
    }
    case QEvent::MouseButtonDblClick:
      // Confirms the box as it is: only Enter writes the list's choice.
      TeclaDesdeLista(lista, kEnter, false);
      return true;
    default:
      return false;
  }
}

void PaginaCondiciones::Consultar() {
  const int i = f.CampoActualCond;
  if (i >= 0 && i < brwtxtCond.size() && EsCampo(brwtxtCond[i], "ASIGNADO_A_CUENTA"))
    ConsultarCuenta(Condiciones, i);
}

// --- Checks ----------------------------------------------------------------------------------

void PaginaCondiciones::Validar(QLineEdit* caja, int indice, bool conMensaje) {
  ValidarCelda(Condiciones, caja, indice, conMensaje, true, [this](const Celda& c) {
    if (c.celda == 0 && c.valor.isEmpty() && !c.existe) return false;
    c.Guardar(c.valor);
    auto rehusar = [&](const char* mensaje) { Rehusar(c.caja, c.conMensaje, QString::fromUtf8(mensaje)); };
    if (c.Es("VALOR_CAMPO")) {
      if (c.valor.isEmpty() && !f.Grabando && c.conMensaje) {
        c.Quitar();
        return false;
      }
    } else if (c.Es("ASIGNADO_A_CUENTA")) {
      if (c.valor.isEmpty()) rehusar("Debe informar una cuenta");
      else if (const char* motivo = MotivoCuenta(c.valor, "La cuenta Ingresada no es Imputable")) rehusar(motivo);
    } else if (c.Es("AL_DEBE_O_HABER")) {
      if (!Es(c.valor, "D") && !Es(c.valor, "H")) rehusar("Debe ingresar D o H");
    } else if (c.Es("CAMPO_ORIGEN")) {
      if (c.valor.compare(c.g.Buffer.Texto(c.fila, 0), Qt::CaseInsensitive) == 0)
        rehusar("Un campo no puede condicionarse a si mismo!!!");
    } else if (c.Es("OPERADOR")) {
      if (c.valor != QLatin1String("=") && c.valor != QLatin1String("<>")) rehusar(" Debe informar el operador ");
    }
    return true;
  });
}

QList<int> PaginaCondiciones::CondicionesSinValor() const {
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

bool PaginaCondiciones::CondicionesSinValorAceptadas() {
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
  f.SSTab1->setCurrentWidget(this);
  const int caja = MostrarFila(Condiciones, filas.first()) +
                   Condiciones.Buffer.IndiceCampo(QStringLiteral("VALOR_CAMPO_ORIGEN"));
  brwtxtCond[caja]->setFocus();
  return false;
}

bool PaginaCondiciones::ValidaParaGrabar() {
  return PaginaAsistente::ValidaParaGrabar() && CondicionesSinValorAceptadas();
}

// --- Reset, load and save ----------------------------------------------------------------------

QList<TablaDeGrilla> PaginaCondiciones::Tablas() const {
  return {{const_cast<GrillaPaginada*>(&Condiciones),
          "EQ_COND_INTERFACES",
          {"Valor_Campo", "Asignado_A_Cuenta", "Al_Debe_O_Haber", "Campo_Origen", "Operador", "Valor_Campo_Origen"},
          5,
          true,
          "Asignado_A_Cuenta"}};
}

void PaginaCondiciones::Reiniciar() {
  PaginaAsistente::Reiniciar();
  CamposValor = QStringList{QString()};
  CamposOrigen = QStringList{QString()};
}

void PaginaCondiciones::LimpiarDetalle() { Controles::LimpiarCampos(this, 0, QStringLiteral("BrwTXTCond")); }

void PaginaCondiciones::AlMostrar() {
  // The first box's focus handling fills its list from these.
  ArmarCamposCondicion();
  Enfocar(brwtxtCond[0]);
}

QList<QWidget*> PaginaCondiciones::OrdenTabulacion() const {
  QList<QWidget*> orden;
  for (QLineEdit* c : brwtxtCond) orden << c;
  return orden << Condiciones.CmdRetPag << Condiciones.CmdAvPag;
}
