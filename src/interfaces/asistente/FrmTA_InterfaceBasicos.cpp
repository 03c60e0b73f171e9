// The import-mask wizard's page 3, built here, and the header and basic-data boxes: focus,
// keys and mouse, the list of file fields laid over a basic-data box, the voucher number
// in one field or three, the VAT-book boxes, and the field-name lists of the conditions
// grid.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"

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

namespace {

constexpr int kEnter = 13;
// Index of the last of the 23 boxes in txtFields; the confirm key does not move on from it.
constexpr int kUltimaCaja = 22;


// The basic-data boxes whose file field may go to the conditions grid's value column.
const char* const kBasicos[] = {"FECHA_BASICOS",       "TC_BASICOS",          "SUC_BASICOS",
                                "NUM_BASICOS",         "LET_BASICOS",         "IMPORTETOTAL_BASICOS",
                                "VENCIMIENTO_BASICOS", "CUENTA_PRINCIPAL_BASICOS"};

// One VAT box as each book uses it: its caption and its column under purchases, then under sales.
// A null caption means the box is hidden for that book.
struct CajaIva {
  const char* compras;  // caption; nullptr when the purchases book has no such box
  const char* camposCompras;
  const char* ventas;
  const char* camposVentas;
};
// The position is the link to the screen: entry i describes box 13 + i and label i. The same
// column can sit in different boxes, as LIVA_RET_PERC does: box 16 for purchases, box 18 for
// sales. Purchases fill the first seven entries, sales all ten.
const CajaIva kIva[10] = {
    {"Importe Neto Gravado", "LIVA_NETO", "Importe Neto Gravado", "LIVA_NETO"},
    {"Importe Neto No Grvado", "LIVA_NETON", "Importe Neto No Grvado", "LIVA_NETON"},
    {"I.V.A. Crédito F. R.I.", "LIVA_CFRI", "I.V.A. Débito F. R.I.", "LIVA_DFRI"},
    {"I.V.A. Retención/Perc.", "LIVA_RET_PERC", "I.V.A. Débito F. R.N.I.", "LIVA_DFRNI"},
    {"Retención Imp. Ganancias", "LIVA_RET_GANANCIAS", "I.V.A. Débito F. R.N.I. Acrec.", "LIVA_IMPIVAREC"},
    {"Retención Imp. Ing Brutos", "LIVA_RET_IBtoS", "I.V.A. Retención/Perc.", "LIVA_RET_PERC"},
    {"Operaciones Exentas", "LIVA_EXENTO", "Retención Imp. Ing Brutos", "LIVA_RET_IBtoS"},
    {nullptr, nullptr, "Operaciones Exentas", "LIVA_EXENTO"},
    {nullptr, nullptr, "Responsable Monotributo", "LIVA_RM"},
    {nullptr, nullptr, "Consumidores Finales", "LIVA_CF"},
};

}  // namespace

bool FrmTA_Interface::EsCampoBasico(const QString& dataField) {
  const QString f = dataField.trimmed();
  // An empty name counts as basic because Armar_LibrosIva leaves a VAT box without a column when
  // no book uses it.
  if (f.isEmpty() || f.startsWith(QLatin1String("LIVA_"), Qt::CaseInsensitive)) return true;
  for (const char* b : kBasicos)
    if (f.compare(QLatin1String(b), Qt::CaseInsensitive) == 0) return true;
  // The single-field voucher box is tested apart, as it is not one of the names in kBasicos.
  return f.compare(QLatin1String("SUCNUMLET_BASICOS"), Qt::CaseInsensitive) == 0;
}

// --- Boxes -----------------------------------------------------------------------------------

void FrmTA_Interface::txtFields_GotFocus(int Index) {
  QLineEdit* caja = txtFields[Index];
  CampoActual = std::int16_t(Index);
  CampoActualBrw = CampoActualEquiv = CampoActualEquivCta = -2;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).trimmed().isEmpty());
  const QString campo = Controles::DataField(caja);
  // The header boxes take typing; the basic data take a file field from the list.
  if (!EsCampoBasico(campo)) {
    // The list may still lie over the basic-data box that had the focus before.
    CmbFields->hide();
    return;
  }
  // Clearing, filling and positioning the list all change its index. Without the flag,
  // CmbFields_Click would write into the box the list served last, since the tag still names that
  // one.
  colocandoLista_ = true;
  CargarCmbFields();
  // Only the due date gets one more entry, made of 18 blanks, after the entries CargarCmbFields
  // adds.
  if (campo.trimmed().compare(QLatin1String("VENCIMIENTO_BASICOS"), Qt::CaseInsensitive) == 0)
    CmbFields->addItem(QString(18, QLatin1Char(' ')));
  Superponer(CmbFields, caja);
  CmbFields->show();
  // From here on, picks and keys in the list go to this box.
  Controles::SetTag(CmbFields, QString::number(Index));
  const QString texto = caja->text().trimmed();
  // The list stands for the box: it shows what the box holds, which is what a save
  // stores. An empty box shows an empty list, no field chosen yet; the first arrow down
  // picks the first field.
  if (!texto.isEmpty()) CmbFields->setCurrentText(texto);
  else CmbFields->setCurrentIndex(-1);
  CmbFields->setFocus();
  colocandoLista_ = false;
}

void FrmTA_Interface::txtFields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
  // Anything but a confirming key is left to the box or list itself.
  if (!Controles::EsTeclaConfirmar(KeyCode)) return;
  Seguir([&] { Campo_Valida(txtFields[Index], Index, true); });
  Seguir([&] {
    // The box was validated just above. If that raised an error the focus stays where it is, so
    // the value can be corrected.
    if (HayError || Index == kUltimaCaja) return;
    if (!CmbFields->hasFocus()) {
      Controles::SiguienteCampo(KeyCode);
      return;
    }
    // From the list over a box the focus goes on as from the box: to the next box of
    // the array that can take it.
    const int paso = KeyCode == Qt::Key_Up ? -1 : 1;
    // The walk follows array order, not the order on screen, and skips boxes that cannot take the
    // focus. While the voucher number is a single field, boxes 6 to 8 are hidden, so going down
    // from box 5 leads to box 9; box 12 comes after 11. Boxes on a page that is not showing are
    // skipped too, because isVisible is false for them.
    for (int j = Index + paso; j >= 0 && j < txtFields.size(); j += paso)
      if (txtFields[j]->isVisible() && txtFields[j]->isEnabled()) {
        txtFields[j]->setFocus();
        return;
      }
  });
}

void FrmTA_Interface::txtFields_MouseDown(int Index, int Button) {
  // Noted before ConsultaCampo, which takes no index. Button 2 is the right button.
  CampoActual = std::int16_t(Index);
  CampoActualBrw = -2;
  if (Button == 2) ConsultaCampo();
}

// --- The list of file fields ----------------------------------------------------------------

void FrmTA_Interface::CargarCmbFields() {
  // txtFields_GotFocus calls this with the flag already raised, so the earlier value is restored
  // at the end instead of false.
  const bool antes = colocandoLista_;
  colocandoLista_ = true;
  CmbFields->clear();
  // Buffer rows count from 1. Rows without a name are left out, as there is nothing to refer to
  // them by.
  for (int r = 1; r <= Estructura.Buffer.UltimaFila(); ++r)
    if (!Estructura.Buffer.Vacio(r, 0)) CmbFields->addItem(Estructura.Buffer.Texto(r, 0));
  // A last, blank entry lets the user take a field back out of the box.
  CmbFields->addItem(QStringLiteral(" "));
  colocandoLista_ = antes;
}

void FrmTA_Interface::CmbFields_Click() {
  const int i = Controles::Tag(CmbFields).toInt();
  // The text is stored as the list has it, so the blank entry leaves a single space. Readers of
  // these boxes trim the text first.
  if (i >= 0 && i < txtFields.size()) txtFields[i]->setText(CmbFields->currentText());
}

void FrmTA_Interface::CmbFields_KeyDown(int KeyCode, int /*Shift*/) {
  const int i = Controles::Tag(CmbFields).toInt();
  // Return becomes the carriage-return code, and the key is then handled as if pressed in the box
  // under the list. txtFields_KeyDown sees that the list has the focus and moves on by box index.
  if (i >= 0 && i < txtFields.size()) txtFields_KeyDown(i, KeyCode == Qt::Key_Return ? kEnter : KeyCode, 0);
}

void FrmTA_Interface::ArmarCamposCondicion() {
  // Both lists always end in one blank entry. Adding a name fills that blank and appends a new
  // one: after "Fecha" and "Importe" the list is "Fecha", "Importe", blank. With no fields at all,
  // just the blank remains.
  CamposValor = QStringList{QString()};
  CamposOrigen = QStringList{QString()};
  auto agregar = [](QStringList& lista, const QString& nombre) {
    lista.last() = nombre;
    lista.append(QString());
  };
  // The fields the basic-data boxes name, read once rather than for each structure row.
  QStringList nombrados;
  const int primera = IndiceTxt(QStringLiteral("FECHA_BASICOS"));
  const int ultima = IndiceTxt(QStringLiteral("CUENTA_PRINCIPAL_BASICOS"));
  // Covers boxes 4 to 11, hidden ones included, so text left in a hidden box would still count as
  // a field in use. A negative first index skips the loop.
  for (int i = primera; i >= 0 && i <= ultima; ++i) nombrados << txtFields[i]->text().trimmed();
  for (int r = 1; r <= Estructura.Buffer.UltimaFila(); ++r) {
    if (Estructura.Buffer.Vacio(r, 0)) continue;
    const QString nombre = Estructura.Buffer.Valor(r, 0);
    // A field already given to a basic-data box is not offered as a value but can still be an
    // origin. If "Importe" stands in the total box, it appears in CamposOrigen only. Letter case
    // and outer blanks make no difference.
    if (!nombrados.contains(nombre.trimmed(), Qt::CaseInsensitive)) agregar(CamposValor, nombre);
    agregar(CamposOrigen, nombre);
  }
}

// --- Voucher number -----------------------------------------------------------------------------

void FrmTA_Interface::chkNroComprobante_Click() {
  // The two layouts of the voucher number share the same grid cells, so one set has to be hidden
  // whenever the other is shown. Ticked means three boxes (6, 7 and 8), unticked means box 12 with
  // its format list.
  const bool varios = chkNroComprobante->isChecked();
  Seguir([&] { chkNroComprobante->setText(varios ? QStringLiteral("Varios") : QStringLiteral("Uno")); });
  Seguir([&] {
    for (int i : {6, 7, 8}) txtFields[i]->setVisible(varios);
  });
  Seguir([&] { txtFields[12]->setVisible(!varios); });
  Seguir([&] { lblTitulo13->setText(varios ? QStringLiteral("Sucursal") : QStringLiteral("Comprobante")); });
  Seguir([&] {
    lblTitulo17->setVisible(varios);
    lblTitulo18->setVisible(varios);
  });
  Seguir([&] {
    CmbFormatoComprobante->setVisible(!varios);
    lblTitulo20->setVisible(!varios);
  });
  if (varios) {
    // The side being hidden is emptied, so that it does not go on holding a field the user can no
    // longer see. The focus goes last, once the target box is visible and able to take it.
    Seguir([&] { txtFields[12]->clear(); });
    Seguir([&] { Enfocar(txtFields[6]); });
  } else {
    Seguir([&] {
      // ArmarCamposCondicion reads these three boxes whether or not they are shown, so their old
      // fields would otherwise stay missing from CamposValor.
      for (int i : {6, 7, 8}) txtFields[i]->clear();
    });
    // Box 12's own focus handling then lays the field list over it.
    Seguir([&] { Enfocar(txtFields[12]); });
  }
}

void FrmTA_Interface::CmbFormatoComprobante_Click() {
  // The tag carries the text of the layout picked.
  Controles::SetTag(CmbFormatoComprobante, CmbFormatoComprobante->currentText());
}

void FrmTA_Interface::CmbFormatoComprobante_GotFocus() {
  // A list that cannot be typed into shows its item whole, already marked: nothing
  // more to select.
}

// --- VAT books -----------------------------------------------------------------------------------

void FrmTA_Interface::ChkAfectaLibros_Click() {
  // Ticking only opens the choice of book; the boxes appear once CmbLibrosTipo_Click runs.
  if (ChkAfectaLibros->isChecked()) {
    CmbLibrosTipo->setEnabled(true);
    return;
  }
  CmbLibrosTipo->setEnabled(false);
  // An empty book name matches neither book, so all ten boxes are emptied and hidden.
  Armar_LibrosIva(QString());
  // The field list may be lying over one of the boxes that have just gone.
  CmbFields->hide();
}

// Picking the book that is already chosen also comes through here, and it empties the boxes again.
void FrmTA_Interface::CmbLibrosTipo_Click() { Armar_LibrosIva(CmbLibrosTipo->currentText()); }

void FrmTA_Interface::Armar_LibrosIva(const QString& Tipo) {
  const QString t = Tipo.trimmed();
  const bool compras = t.compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0;
  const bool ventas = t.compare(QLatin1String("Ventas"), Qt::CaseInsensitive) == 0;
  for (int i = 0; i < 10; ++i) {
    QLineEdit* caja = txtFields[13 + i];
    QLabel* rotulo = lblIva[i];
    const CajaIva& c = kIva[i];
    // Entry 7 shows both cases: under purchases its caption is null and box 20 is hidden, under
    // sales it becomes "Operaciones Exentas".
    const char* titulo = compras ? c.compras : ventas ? c.ventas : nullptr;
    const char* campo = compras ? c.camposCompras : ventas ? c.camposVentas : nullptr;
    // Emptied on each change of book, since the box may now stand for another column and the old
    // field would end up under it.
    caja->clear();
    // A box the book does not use keeps no column: a hidden box never stands for one
    // that a shown box holds.
    Controles::SetDataField(caja, campo ? QString::fromLatin1(campo) : QString());
    rotulo->setText(titulo ? QString::fromUtf8(titulo) : QString());
    Rechazo::SetRotulo(caja, rotulo->text());
    caja->setVisible(titulo != nullptr);
    rotulo->setVisible(titulo != nullptr);
  }
}

// --- Building page 3 ------------------------------------------------------------------------

QWidget* FrmTA_Interface::CrearPagina3() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_2"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Datos Básicos Sistema Destino"), 3, pagina));
  FrmDatosBasicos = new QFrame(pagina);
  FrmDatosBasicos->setObjectName(QStringLiteral("FrmDatosBasicos"));
  FrmDatosBasicos->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(FrmDatosBasicos);
  auto* g = new QGridLayout;
  // Stretches of 3 and 2 give the basic data three fifths of the spare width and the VAT boxes the
  // rest.
  h->addLayout(g, 3);
  // Takes its boxes from txtFields, so page 1 must have been built already.
  CrearCajasBasicas(g);
  auto* iva = new QGridLayout;
  h->addLayout(iva, 2);
  CrearCajasIva(iva);

  // A child of the same frame as the boxes it covers, and created after they were moved there, so
  // Qt stacks it above them.
  CmbFields = new QComboBox(FrmDatosBasicos);
  CmbFields->setObjectName(QStringLiteral("CmbFields"));
  CmbFields->hide();
  connect(CmbFields, &QComboBox::activated, this, [this] { CmbFields_Click(); });
  // Index changes made while the list is being filled or placed are ignored; a user's pick arrives
  // through activated in any case.
  connect(CmbFields, &QComboBox::currentIndexChanged, this, [this] {
    if (!colocandoLista_) CmbFields_Click();
  });
  v->addWidget(FrmDatosBasicos);
  v->addStretch();
  return pagina;
}

void FrmTA_Interface::CrearCajasBasicas(QGridLayout* g) {
  // Takes a box that already exists in the array, moves it to this frame and gives it its column,
  // caption and width. It does not place it in the grid, so the voucher boxes can use it as well.
  auto caja = [this](int i, const QString& campo, const QString& rotulo) {
    QLineEdit* c = txtFields[i];
    c->setParent(FrmDatosBasicos);
    Controles::SetDataField(c, campo);
    Rechazo::SetRotulo(c, rotulo);
    Ancho(c, 22);
    return c;
  };
  int fila = 0;
  // One caption and one box on a row of their own, the box spanning the five columns that the
  // voucher row splits up.
  auto simple = [&](int i, const QString& campo, const QString& rotulo) {
    QLabel* l = Rotulo(rotulo, FrmDatosBasicos);
    l->setBuddy(caja(i, campo, rotulo));
    g->addWidget(l, fila, 0);
    g->addWidget(txtFields[i], fila, 1, 1, 5);
    ++fila;
  };
  simple(4, QStringLiteral("FECHA_BASICOS"), QStringLiteral("1.- Fecha"));
  simple(5, QStringLiteral("TC_BASICOS"), QStringLiteral("2.- Tipo de Comprobante"));

  auto* pregunta = Rotulo(QStringLiteral("¿El número de comprobante es un solo campo o varios?"), FrmDatosBasicos);
  chkNroComprobante = new QCheckBox(QStringLiteral("Uno"), FrmDatosBasicos);
  chkNroComprobante->setObjectName(QStringLiteral("chkNroComprobante"));
  // The caption later changes to "Varios", so the room is reserved now and the row does not shift.
  chkNroComprobante->setMinimumWidth(chkNroComprobante->sizeHint().width() +
                                     chkNroComprobante->fontMetrics().horizontalAdvance(QStringLiteral("arios")));
  connect(chkNroComprobante, &QCheckBox::clicked, this, [this] { chkNroComprobante_Click(); });
  g->addWidget(pregunta, fila, 0, 1, 4);
  g->addWidget(chkNroComprobante, fila, 4, 1, 2);
  ++fila;
  // The voucher number: one field with its layout, or branch, number and letter.
  lblTitulo13 = Rotulo(QStringLiteral("Comprobante"), FrmDatosBasicos, QStringLiteral("lblTitulo_13"));
  // This label alternates between "Comprobante" and "Sucursal"; the width of the longer one is
  // held so the boxes beside it stay put.
  lblTitulo13->setMinimumWidth(lblTitulo13->fontMetrics().horizontalAdvance(QStringLiteral("Comprobante")) + 4);
  lblTitulo17 = Rotulo(QStringLiteral("Número"), FrmDatosBasicos, QStringLiteral("lblTitulo_17"));
  lblTitulo18 = Rotulo(QStringLiteral("Letra"), FrmDatosBasicos, QStringLiteral("lblTitulo_18"));
  lblTitulo20 = Rotulo(QStringLiteral("Formato"), FrmDatosBasicos, QStringLiteral("lblTitulo_20"));
  g->addWidget(lblTitulo13, fila, 0);
  // Boxes 12 and 6 share this cell, as the Letra and Formato labels share column 4, and box 8 and
  // the format list column 5. chkNroComprobante_Click shows one of each pair.
  g->addWidget(caja(12, QStringLiteral("SUCNUMLET_BASICOS"), QStringLiteral("Comprobante")), fila, 1);
  g->addWidget(caja(6, QStringLiteral("SUC_BASICOS"), QStringLiteral("Sucursal")), fila, 1);
  g->addWidget(lblTitulo17, fila, 2);
  g->addWidget(caja(7, QStringLiteral("NUM_BASICOS"), QStringLiteral("Número")), fila, 3);
  g->addWidget(lblTitulo18, fila, 4);
  g->addWidget(lblTitulo20, fila, 4);
  g->addWidget(caja(8, QStringLiteral("LET_BASICOS"), QStringLiteral("Letra")), fila, 5);
  // Replaces the minimum of 22 characters set by `caja`, because up to three of these boxes stand
  // side by side.
  for (int i : {6, 7, 8, 12}) Ancho(txtFields[i], 12);
  CmbFormatoComprobante = new QComboBox(FrmDatosBasicos);
  CmbFormatoComprobante->setObjectName(QStringLiteral("CmbFormatoComprobante"));
  Controles::SetDataField(CmbFormatoComprobante, QStringLiteral("FORMATO_SUC_NUM_LET"));
  g->addWidget(CmbFormatoComprobante, fila, 5);
  connect(CmbFormatoComprobante, &QComboBox::activated, this, [this] { CmbFormatoComprobante_Click(); });
  ++fila;
  simple(9, QStringLiteral("IMPORTETOTAL_BASICOS"), QStringLiteral("4.- Importe Total"));
  simple(10, QStringLiteral("VENCIMIENTO_BASICOS"), QStringLiteral("5.- Vencimiento"));
  simple(11, QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), QStringLiteral("6.- Cuenta Pricipal"));
  // The empty row below takes the spare height, keeping the boxes together at the top.
  g->setRowStretch(fila, 1);
}

void FrmTA_Interface::CrearCajasIva(QGridLayout* iva) {
  ChkAfectaLibros = new QCheckBox(QStringLiteral("¿Afecta Libros de I.V.A.?"), FrmDatosBasicos);
  ChkAfectaLibros->setObjectName(QStringLiteral("ChkAfectaLibros"));
  connect(ChkAfectaLibros, &QCheckBox::clicked, this, [this] { ChkAfectaLibros_Click(); });
  CmbLibrosTipo = new QComboBox(FrmDatosBasicos);
  CmbLibrosTipo->setObjectName(QStringLiteral("CmbLibrosTipo"));
  connect(CmbLibrosTipo, &QComboBox::activated, this, [this] { CmbLibrosTipo_Click(); });
  iva->addWidget(ChkAfectaLibros, 0, 0);
  iva->addWidget(CmbLibrosTipo, 0, 1);
  // Wide enough for the longest caption of either book.
  QString masLargo = QStringLiteral("I.V.A. Débito F. R.N.I. Acrec.");
  // Row 0 holds the check box and the book list, so entry i goes to row i + 1.
  for (int i = 0; i < 10; ++i) {
    lblIva[i] = Rotulo(QString(), FrmDatosBasicos, QStringLiteral("lblIva_%1").arg(i));
    lblIva[i]->setMinimumWidth(lblIva[i]->fontMetrics().horizontalAdvance(masLargo) + 4);
    QLineEdit* c = txtFields[13 + i];
    c->setParent(FrmDatosBasicos);
    Ancho(c, 18);
    lblIva[i]->setBuddy(c);
    iva->addWidget(lblIva[i], i + 1, 0);
    iva->addWidget(c, i + 1, 1);
    // Label and box start hidden, without caption or column. Armar_LibrosIva supplies both and
    // shows the pair when the chosen book uses it.
    lblIva[i]->hide();
    c->hide();
  }
  iva->setRowStretch(11, 1);
}
