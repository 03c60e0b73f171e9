// The account-import mask screen's page 3: the file fields of the account's data, with
// the field-name combo over them, and the VAT-condition equivalences.
#include "interfaces/PaginaImportacionDatos.h"

#include "data/DB_Dll.h"
#include "interfaces/ChequeosMascara.h"
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"
#include "interfaces/PaginaImportacionDefinicion.h"
#include "interfaces/PaginaImportacionEstructura.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/Twips.h"
#include "platform/util/Runtime.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ImportacionCuentas;
using namespace MascaraImportacion;

// Ties each required datum of an account to a named field of the imported file, and maps VAT
// values read from that file to conditions of the system. One combo serves the four file-field
// boxes: focus on a box lays it over that box, and a choice is written back at once, so checks
// read the boxes and not the combo. The equivalence boxes show one page of the rows in
// EquivCondIva, which ValidarFila fills. Armar has to run before the other methods, because it
// creates the combo and sets the DataField names that tell the boxes apart.
PaginaImportacionDatos::PaginaImportacionDatos(FrmTA_Importacion& pantalla, Controles::ControlArray cajas)
    : PaginaImportacion(pantalla, 3), EquivTxt(std::move(cajas)), EquivCondIva(NuevaEquivalencia()) {}

// The order counts: ArmarEquivalencias creates the paging buttons and the page label, so it must
// come before CrearGrilla, which receives those pointers by value.
void PaginaImportacionDatos::Armar() {
  TomarCajas({3, 4, 5, 6});
  auto* datos = new QGroupBox(QStringLiteral("Datos Obligatorios"), this);
  datos->setObjectName(QStringLiteral("FrmDatosObligatorios"));
  EnTwips::Ubicar(datos, 120, 60, 8000, 1620);
  const char* campos[4] = {"CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT", "CAMPO_CONDIVA"};
  for (int k = 0; k < 4; ++k) {
    // Two boxes to a line: k = 3 gives left 4080 and top 930, so its caption stands there and its
    // box at 6030, 900.
    const int left = k % 2 == 0 ? 120 : 4080;
    const int top = k < 2 ? 300 : 930;
    Etiqueta(datos, ChequeosMascara::RotuloCampoArchivo(QString::fromLatin1(campos[k])), left, top, 1900);
    QLineEdit* caja = cajas_[k];
    caja->setParent(datos);
    EnTwips::Ubicar(caja, left + 1950, top - 30, 1800, 315);
    Controles::SetDataField(caja, QString::fromLatin1(campos[k]));
  }
  // The combo must exist before the first control is watched, since eventFilter goes through
  // CmbFields for whatever event it gets.
  CmbFields = new QComboBox(datos);
  CmbFields->setObjectName(QStringLiteral("CmbFields"));
  CmbFields->setEditable(true);
  CmbFields->setInsertPolicy(QComboBox::NoInsert);
  // Editable but read-only: the combo can show a text that is not in its list, yet nobody can type
  // one.
  CmbFields->lineEdit()->setReadOnly(true);
  // A double click on the text reaches the inner line edit and not the combo, so both are watched.
  Vigilar(CmbFields->lineEdit());
  CmbFields->hide();
  connect(CmbFields, &QComboBox::activated, this, [this] { CmbFields_Escribir(); });
  ArmarEquivalencias();
  for (QLineEdit* caja : cajas_ + EquivTxt) VigilarCaja(caja);
  Vigilar(CmbFields);
  CrearGrilla(EquivTxt, 3, 3, &EquivCondIva, CmdAvPagina, CmdRetPagina, lblpagina2, Codigo_Leido);
  // b is the index of the row's first box. The description is not stored: it is worked out from
  // the code just put in the middle box, so that box must be filled first.
  Grilla()->dibujarFila = [this](int fila, int b) {
    EquivTxt[b]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Codigo_Leido)));
    EquivTxt[b + 1]->setText(vbrt::Trim(EquivCondIva.Campo(fila, Equivalencia)));
    EquivTxt[b + 2]->setText(ChequeosMascara::DescripcionCondIva(EquivTxt[b + 1]->text()));
    EquivTxt[b + 2]->setEnabled(false);
  };
}

void PaginaImportacionDatos::ArmarEquivalencias() {
  auto* equiv = new QGroupBox(QStringLiteral("Equivalencias de Condiciones de IVA"), this);
  equiv->setObjectName(QStringLiteral("FrmEquivalencias"));
  EnTwips::Ubicar(equiv, 120, 1740, 8000, 2340);
  const char* encabezados[3] = {"Valor Leido", "Equiv.", "Descripcion"};
  Etiqueta(equiv, QString::fromLatin1(encabezados[0]), 120, 300, 2500);
  Etiqueta(equiv, QString::fromLatin1(encabezados[1]), 2700, 300, 800);
  Etiqueta(equiv, QString::fromLatin1(encabezados[2]), 3600, 300, 3000);
  const char* columnas[3] = {"Codigo_Leido", "equivalencia", "Descripcion"};
  const int lefts[3] = {120, 2700, 3600}, anchos[3] = {2520, 840, 4200}, largos[3] = {100, 4, 0};
  for (int i = 0; i < 9; ++i) {
    const int c = i % 3;
    EquivTxt[i]->setParent(equiv);
    // A refusal names the box by its column's heading and its line on the page.
    Rechazo::SetRotulo(EquivTxt[i], QStringLiteral("%1 %2").arg(QString::fromLatin1(encabezados[c])).arg(i / 3 + 1));
    // Box i stands in column i % 3 and line i / 3: i = 4 is the middle column of the second line,
    // at left 2700 and top 570 + 330 = 900.
    EnTwips::Ubicar(EquivTxt[i], lefts[c], 570 + (i / 3) * 330, anchos[c], 315);
    Controles::SetDataField(EquivTxt[i], QString::fromLatin1(columnas[c]));
    // A length of 0 means that no limit is set, as for the description, which the user cannot
    // edit.
    if (largos[c]) EquivTxt[i]->setMaxLength(largos[c]);
    if (c == 1) Controles::SetTag(EquivTxt[i], QStringLiteral("TA_CONDIVA"));
  }
  CmdRetPagina = Boton(equiv, QStringLiteral("CmdRetPagina"), QStringLiteral("Rt. Página"), 120, 1620, 1300);
  CmdAvPagina = Boton(equiv, QStringLiteral("CmdAvPagina"), QStringLiteral("Av Página"), 1500, 1620, 1300);
  lblpagina2 = Etiqueta(equiv, QString(), 2940, 1665, 1800);
  lblpagina2->setObjectName(QStringLiteral("lblpagina2"));
}

void PaginaImportacionDatos::AlMostrar() {
  f.txtFields[Controles::IndiceCampo(QStringLiteral("CAMPO_CODIGO"), f.txtFields)]->setFocus();
}

// --- Checks and lookups ----------------------------------------------------------------------

QString PaginaImportacionDatos::Validar(QLineEdit* caja, int indice) {
  // Equivalence boxes branch off first, because the header path below takes indice as a position
  // in f.txtFields.
  if (EquivTxt.contains(caja)) return ValidarEquivalencia(caja, indice);
  const QString valor = vbrt::Trim(caja->text());
  const QString campo = Controles::DataField(caja);
  if (!EsCampoArchivo(campo)) return {};
  // Empty boxes skip the duplicate test; otherwise two fields not yet filled in would refuse each
  // other.
  if (!valor.isEmpty() && Campo_Repetido(indice)) return QStringLiteral("Campo ya Informado");
  return ChequeosMascara::CampoArchivo(campo, valor, {});
}

QString PaginaImportacionDatos::ValidarEquivalencia(QLineEdit* caja, int indice) {
  // The read value is judged against page 1's file kind, the CAMPO_CONDIVA box and the structure,
  // so a change in one of these can turn a stored row from accepted to refused. The description
  // column has no entry here, being derived from the code.
  const QList<ColumnaGrilla> columnas{
      {"Codigo_Leido", Codigo_Leido, true,
       [this](const QString& v) {
         const QLineEdit* condIva = f.txtFields[Controles::IndiceCampo(QStringLiteral("CAMPO_CONDIVA"), f.txtFields)];
         return ChequeosMascara::CodigoLeido(v, f.PagDefinicion->AnchoFijo(), condIva->text(),
                                             f.PagEstructura->Estructura);
       }},
      {"Equivalencia", Equivalencia, true, [](const QString& v) { return ChequeosMascara::Equivalencia(v); }},
  };
  return ValidarFila(caja, indice, columnas);
}

bool PaginaImportacionDatos::Campo_Repetido(int Index) const {
  const QString propio = vbrt::Trim(f.txtFields[Index]->text());
  // Compares from the CAMPO_CODIGO box to the end of the array, so a box added after the file
  // fields would join the comparison. A negative start ends the loop at once and answers false.
  for (int i = Controles::IndiceCampo(QStringLiteral("CAMPO_CODIGO"), f.txtFields); i >= 0 && i < f.txtFields.size();
       ++i)
    if (i != Index && vbrt::TextoIgual(vbrt::Trim(f.txtFields[i]->text()), propio)) return true;
  return false;
}

bool PaginaImportacionDatos::Consultar() {
  if (f.CampoActualEquivalencia < 0 ||
      !vbrt::TextoIgual(Controles::DataField(EquivTxt[f.CampoActualEquivalencia]), QStringLiteral("Equivalencia")))
    return false;
  // Copied before the lookup opens, so the answer goes to the box that asked even if the current
  // box changes meanwhile.
  const int indice = f.CampoActualEquivalencia;
  QString respuesta = QStringLiteral("CODIGO");
  // A lookup that ends without an answer still counts as handled, and the box keeps its text.
  if (!gDB().QGridConsulta(MascaraImportacion::ConsultaCondicionesIva(), respuesta, gDB().gConnString)) return true;
  EquivTxt[indice]->setText(vbrt::Trim(respuesta));
  // Setting the text alone does not reach the buffer; the simulated Enter runs the check that
  // stores the value in its row, then moves on.
  Grilla_KeyDown(indice, Qt::Key_Return);
  return true;
}

// --- The field-name combo ------------------------------------------------------------------

void PaginaImportacionDatos::CajaEnfocada(int Index) {
  PaginaImportacion::CajaEnfocada(Index);
  QLineEdit* caja = f.txtFields[Index];
  if (!EsCampoArchivo(Controles::DataField(caja))) {
    CmbFields->hide();
    return;
  }
  // Refilled at each focus, so the list follows changes made to the structure since the last time.
  CargarCmbFields();
  // Box and combo share the same parent group, so the box's geometry can be used without
  // conversion.
  CmbFields->setGeometry(caja->geometry());
  CmbFields->show();
  CmbFields->raise();
  // The link between the combo and its box: writing, confirming and tabbing read this index back.
  CmbFields->setProperty("Indice", Index);
  setTabOrder(caja, CmbFields);
  const QString texto = vbrt::Trim(caja->text());
  // The combo stands for the box: it shows what the box holds, which is what a save
  // stores. An empty box (a stored blank too) stands on the blank choice, highlighted
  // when the list drops down; the first arrow down picks the first name.
  const int elegido = texto.isEmpty() ? CmbFields->count() - 1 : CmbFields->findText(texto);
  CmbFields->setCurrentIndex(elegido);
  // A stored name that the structure no longer has gives -1; its text is still shown, and the box
  // stays unchanged until the user chooses.
  if (elegido < 0) CmbFields->setEditText(texto);
  // Focus comes last because a hidden widget cannot take it.
  CmbFields->setFocus();
}

void PaginaImportacionDatos::CargarCmbFields() {
  const BufferCajas& estructura = f.PagEstructura->Estructura;
  CmbFields->clear();
  for (int fila = 1; fila <= estructura.Fin(); ++fila)
    if (!estructura.Vacio(fila, NOMBRE)) CmbFields->addItem(vbrt::Trim(estructura.Campo(fila, NOMBRE)));
  // The blank must stay last: CajaEnfocada and the keys reach it as count - 1.
  CmbFields->addItem(QStringLiteral(" "));
}

void PaginaImportacionDatos::CmbFields_Escribir() {
  // The blank choice leaves the box empty: the save then stores what it stores for any
  // box left empty.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice >= 0 && indice < f.txtFields.size()) f.txtFields[indice]->setText(vbrt::Trim(CmbFields->currentText()));
}

// Setting the index from code does not emit activated, so the box has to be written here. An index
// outside the list changes nothing.
void PaginaImportacionDatos::CmbFields_Elegir(int item) {
  if (item < 0 || item >= CmbFields->count()) return;
  CmbFields->setCurrentIndex(item);
  CmbFields_Escribir();
}

// True swallows the key, false lets the combo act on it. With two names and the blank, n is 3:
// Down goes 0, 1, 2 and back to 0, while Up stops at 0.
bool PaginaImportacionDatos::CmbFields_KeyDown(const QKeyEvent* ke) {
  const int k = ke->key();
  const int n = CmbFields->count();
  const int actual = CmbFields->currentIndex();
  const bool alt = ke->modifiers() & Qt::AltModifier;
  if (Controles::EsTeclaConfirmar(k)) {
    txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
  } else if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier; both go backwards.
    CmbFields_Tabular(k == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
  } else if (k == Qt::Key_F4 || (alt && (k == Qt::Key_Down || k == Qt::Key_Up))) {
    return false;  // the combo drops its list down
  } else if (k == Qt::Key_Down || k == Qt::Key_Up) {
    // From the blank at the end (or nothing chosen) down is the first name again.
    if (k == Qt::Key_Down) CmbFields_Elegir(actual < 0 || actual == n - 1 ? 0 : actual + 1);
    else CmbFields_Elegir(actual < 0 ? n - 1 : qMax(0, actual - 1));
  } else if (k == Qt::Key_Home || k == Qt::Key_PageUp) {
    CmbFields_Elegir(0);
  } else if (k == Qt::Key_End || k == Qt::Key_PageDown || k == Qt::Key_Delete || k == Qt::Key_Backspace) {
    CmbFields_Elegir(n - 1);
  }
  // Nothing is typed into it.
  return true;
}

void PaginaImportacionDatos::CmbFields_Tabular(bool atras) {
  // The combo stands in for its box: Tab goes on from the box's place in the order.
  const int indice = CmbFields->property("Indice").toInt();
  if (indice < 0 || indice >= f.txtFields.size()) return;
  QWidget* caja = f.txtFields[indice];
  QWidget* w = caja;
  // The focus chain is a ring, so coming back to the box means no other control can take the
  // focus. The limit of 1000 steps ends the walk if the box is never met again.
  for (int paso = 0; paso < 1000; ++paso) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    // Skips the combo and its inner parts, which would trap Tab on the same field, and controls
    // that cannot take the focus, such as the disabled description boxes.
    if (w == CmbFields || CmbFields->isAncestorOf(w) || w->window() != window() || !w->isEnabled() || !w->isVisible() ||
        !(w->focusPolicy() & Qt::TabFocus))
      continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

bool PaginaImportacionDatos::eventFilter(QObject* watched, QEvent* event) {
  if (watched != CmbFields && watched != CmbFields->lineEdit()) return PaginaImportacion::eventFilter(watched, event);
  // Key presses end here according to CmbFields_KeyDown; other events, except the double click, go
  // on to the combo untouched.
  if (event->type() == QEvent::KeyPress) return CmbFields_KeyDown(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::MouseButtonDblClick) {
    txtFields_KeyDown(CmbFields->property("Indice").toInt(), Qt::Key_Return, true);
    return true;
  }
  return false;
}
