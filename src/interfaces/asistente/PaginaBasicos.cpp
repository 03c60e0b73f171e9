// The import-mask wizard's page 3: the basic-data and VAT-book boxes with the list of
// file fields laid over them, the voucher number in one field or three, their checks and
// their columns of the definition's header row.
#include "interfaces/asistente/PaginaBasicos.h"

#include "data/FilaLeida.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Procedimiento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ArmadoAsistente;

namespace {

// The carriage return code passed to txtFields_KeyDown for a confirming key or a double click in
// the list, whichever confirming key was pressed.
constexpr int kEnter = 13;

// The basic-data boxes whose file field may go to the conditions grid's value column.
const char* const kBasicos[] = {"FECHA_BASICOS",       "TC_BASICOS",          "SUC_BASICOS",
                                "NUM_BASICOS",         "LET_BASICOS",         "IMPORTETOTAL_BASICOS",
                                "VENCIMIENTO_BASICOS", "CUENTA_PRINCIPAL_BASICOS"};

// What one VAT box becomes under each book. A null caption goes with a null column, and
// Armar_LibrosIva hides the box in that case.
struct CajaIva {
  const char* compras;  // caption; nullptr when the purchases book has no such box
  const char* camposCompras;
  const char* ventas;
  const char* camposVentas;
};
// Entry i dresses box 13 + i, so a column may sit in different boxes: LIVA_RET_PERC is entry 3
// (box 16) for purchases but entry 5 (box 18) for sales. The book has to be set up before stored
// values are matched to boxes by column.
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

// The basic-data boxes that name a file field: the text for a blank one (empty: refused
// without a word) and the text for one that repeats another box's field.
struct ReglaBasica {
  const char* campo;
  const char* vacio;
  const char* repetido;
};
// VENCIMIENTO_BASICOS has no entry, so Validar accepts it blank or repeated. The VAT columns have
// none either.
constexpr ReglaBasica kReglasBasicas[] = {
    {"FECHA_BASICOS", "", "Campo Informado"},
    {"TC_BASICOS", "Debe informar a que campo se relacionará el tipo de comprobante", "Campo ya Informado"},
    {"SUCNUMLET_BASICOS", "Debe informar a que campo se relacionará el numero de comprobante", "Campo Informado"},
    {"SUC_BASICOS", "Debe informar a que campo se relacionará la Sucursal del comprobante", "Campo Informado"},
    {"NUM_BASICOS", "Debe informar a que campo se relacionará el número de comprobante", "Campo Informado"},
    {"LET_BASICOS", "Debe informar a que campo se relacionará la letra del comprobante", "Campo Informado"},
    {"IMPORTETOTAL_BASICOS", "Debe informar a que campo se relacionará importe total", "Campo ya Informado"},
    {"CUENTA_PRINCIPAL_BASICOS", "Debe informar a que campo será la cuenta principal", "Campo ya Informado"},
};

}  // namespace

// Creates the numbered boxes first, since CrearCajasBasicas and CrearCajasIva only fetch them with
// Txt, move them into the frame and give them their place. Adding them in index order also keeps
// positions in cajas_ in step with box numbers, which CamposNombrados relies on for its range.
PaginaBasicos::PaginaBasicos(FrmTA_Interface& asistente) : PaginaAsistente(asistente, 3) {
  for (int i = kPrimeraCaja; i <= kUltimaCaja; ++i) {
    auto* caja = new QLineEdit(this);
    Controles::AgregarAlArreglo(caja, QStringLiteral("txtFields"), i);
    cajas_.append(caja);
  }
  auto* v = new QVBoxLayout(this);
  v->addLayout(Titulo(QStringLiteral("Datos Básicos Sistema Destino"), 3, this));
  FrmDatosBasicos = new QFrame(this);
  FrmDatosBasicos->setObjectName(QStringLiteral("FrmDatosBasicos"));
  FrmDatosBasicos->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(FrmDatosBasicos);
  auto* g = new QGridLayout;
  h->addLayout(g, 3);
  CrearCajasBasicas(g);
  auto* iva = new QGridLayout;
  h->addLayout(iva, 2);
  CrearCajasIva(iva);

  // One list serves the boxes in turn. Its Tag holds the number of the box it currently stands
  // for, and a choice is written to that box.
  CmbFields = new QComboBox(FrmDatosBasicos);
  CmbFields->setObjectName(QStringLiteral("CmbFields"));
  CmbFields->hide();
  // Qt emits activated when the user picks an entry, even the one already current, which
  // currentIndexChanged would not report.
  connect(CmbFields, &QComboBox::activated, this, [this] { CmbFields_Click(); });
  // This signal also fires when code changes the index, so colocandoLista_ must be true while the
  // list is filled or placed. Otherwise that change would be written into a box as if the user had
  // chosen it.
  connect(CmbFields, &QComboBox::currentIndexChanged, this, [this] {
    if (!colocandoLista_) CmbFields_Click();
  });
  v->addWidget(FrmDatosBasicos);
  v->addStretch();
}

// Tells CajaEnfocada whether the field list may cover a box. A blank column name counts as basic
// too, and names are compared without regard to case.
bool PaginaBasicos::EsCampoBasico(const QString& dataField) {
  const QString f = dataField.trimmed();
  if (f.isEmpty() || f.startsWith(QLatin1String("LIVA_"), Qt::CaseInsensitive)) return true;
  for (const char* b : kBasicos)
    if (f.compare(QLatin1String(b), Qt::CaseInsensitive) == 0) return true;
  return f.compare(QLatin1String("SUCNUMLET_BASICOS"), Qt::CaseInsensitive) == 0;
}

// IndiceCampo answers with a position in cajas_, not a box number, so the result indexes cajas_
// directly and not through Txt. A column that no box stands for at the moment, such as LIVA_RM
// while the purchases book is set, gives a null text.
QString PaginaBasicos::CampoDe(const QString& dataField) const {
  const int i = Controles::IndiceCampo(dataField, cajas_);
  return i >= 0 ? cajas_[i]->text().trimmed() : QString();
}

QStringList PaginaBasicos::CamposNombrados() const {
  QStringList nombrados;
  const int primera = Controles::IndiceCampo(QStringLiteral("FECHA_BASICOS"), cajas_);
  const int ultima = Controles::IndiceCampo(QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), cajas_);
  // Runs from box 4 to box 11 in cajas_ order, blank boxes included; box 12 lies past the end. If
  // either column is not found its position is negative and the list comes back empty.
  for (int i = primera; i >= 0 && i <= ultima; ++i) nombrados << cajas_[i]->text().trimmed();
  return nombrados;
}

// --- Boxes and the list of file fields --------------------------------------------------------

void PaginaBasicos::CajaEnfocada(int Index) {
  QLineEdit* caja = Txt(Index);
  f.CampoActual = std::int16_t(Index);
  // Just one box is current across the page and the grids: -2 is no box index, so the grids'
  // current boxes are forgotten here.
  f.CampoActualBrw = f.CampoActualEquiv = f.CampoActualEquivCta = -2;
  f.UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).trimmed().isEmpty());
  const QString campo = Controles::DataField(caja);
  if (!EsCampoBasico(campo)) {
    CmbFields->hide();
    return;
  }
  // Raised before the list is refilled, because its Tag still names the box visited before.
  // Without it, the index changes of clear and addItems would be written into that earlier box.
  colocandoLista_ = true;
  CargarCmbFields();
  // The due date gets a second blank entry after the usual one. CmbFields_Click trims what it
  // writes, so either of them leaves the box empty.
  if (Es(campo, "VENCIMIENTO_BASICOS")) CmbFields->addItem(QString(18, QLatin1Char(' ')));
  Superponer(CmbFields, caja);
  CmbFields->show();
  Controles::SetTag(CmbFields, QString::number(Index));
  const QString texto = caja->text().trimmed();
  // The list stands for the box: it shows what the box holds, which is what a save
  // stores. An empty box stands on the blank choice, so that the arrows pick from
  // there (down is the first field) and Tab leaves the box as empty as it came.
  if (texto.isEmpty()) CmbFields->setCurrentIndex(ItemEnBlanco());
  else CmbFields->setCurrentText(texto);
  // Keys now go to the list and are handled in EventoDeLista. The flag is lowered only afterwards,
  // so showing the list over a box does not change the box's text.
  CmbFields->setFocus();
  colocandoLista_ = false;
}

// findText matches the whole text by default, so the 18-blank entry of the due date is not
// mistaken for this one. With three file fields the answer is 3, right after the names at 0 to 2.
int PaginaBasicos::ItemEnBlanco() const { return CmbFields->findText(QStringLiteral(" ")); }

void PaginaBasicos::CargarCmbFields() {
  // CajaEnfocada calls this with the flag already raised. Restoring the earlier value, instead of
  // setting false, keeps the guard up until the Tag names the new box and the index is set.
  const bool antes = colocandoLista_;
  colocandoLista_ = true;
  CmbFields->clear();
  CmbFields->addItems(f.PagEstructura->NombresDeCampos());
  CmbFields->addItem(QStringLiteral(" "));
  colocandoLista_ = antes;
}

void PaginaBasicos::OcultarListaDeCampos() { CmbFields->hide(); }

void PaginaBasicos::CmbFields_Click() {
  // The blank choice leaves the box empty.
  const int i = Controles::Tag(CmbFields).toInt();
  // A Tag outside the page's boxes writes nothing. This is the path by which a choice reaches a
  // box, and the box is what the checks and the save read.
  if (i >= kPrimeraCaja && i <= kUltimaCaja) Txt(i)->setText(CmbFields->currentText().trimmed());
}

// Up goes back and any other key goes forward. Boxes that are hidden or disabled are passed over:
// with the voucher number in one field, Enter on box 5 skips 6, 7 and 8 and lands on 9.
bool PaginaBasicos::SiguienteDesdeLista(int Index, int KeyCode) {
  if (!CmbFields->hasFocus()) return false;
  // From the list over a box the focus goes on as from the box: to the next box of the
  // array that can take it.
  const int paso = KeyCode == Qt::Key_Up ? -1 : 1;
  for (int j = Index + paso; j >= kPrimeraCaja && j <= kUltimaCaja; j += paso)
    if (Txt(j)->isVisible() && Txt(j)->isEnabled()) {
      Txt(j)->setFocus();
      break;
    }
  // The key counts as handled even when no further box can take the focus, which then stays on the
  // list.
  return true;
}

bool PaginaBasicos::EventoDeLista(QComboBox* /*lista*/, QEvent* event) {
  const int i = Controles::Tag(CmbFields).toInt();
  // With no box behind the list, key presses are swallowed and other events take their normal
  // course.
  if (i < kPrimeraCaja || i > kUltimaCaja) return event->type() == QEvent::KeyPress;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      const int k = ke->key();
      if (Controles::EsTeclaConfirmar(k)) {
        // Confirming in the list is confirming in the box: the value is already there, so the box
        // is checked with messages and the focus then moves on through SiguienteDesdeLista.
        txtFields_KeyDown(i, kEnter);
        return true;
      }
      // From the blank choice at the end, down is the first field again.
      if (k == Qt::Key_Down && !(ke->modifiers() & Qt::AltModifier) && CmbFields->count() > 0 &&
          CmbFields->currentIndex() == CmbFields->count() - 1) {
        // The guard flag is down here, so this change of index also writes the first field into
        // the box, just as an arrow key does.
        CmbFields->setCurrentIndex(0);
        return true;
      }
      // Only the arrows move through the list; Tab leaves it as it is.
      return !(k == Qt::Key_Up || k == Qt::Key_Down);
    }
    case QEvent::MouseButtonDblClick:
      txtFields_KeyDown(i, kEnter);
      return true;
    default:
      return false;
  }
}

// --- Voucher number and VAT books --------------------------------------------------------------

void PaginaBasicos::chkNroComprobante_Click() {
  // Checked means branch, number and letter in boxes 6, 7 and 8; unchecked means box 12 with its
  // format. The two sets share grid cells, so exactly one may be visible. Besides the user's
  // click, Cargar and TrasCargar run this, so it must give the same result when repeated.
  const bool varios = chkNroComprobante->isChecked();
  Seguir([&] { chkNroComprobante->setText(varios ? QStringLiteral("Varios") : QStringLiteral("Uno")); });
  Seguir([&] {
    for (int i : {6, 7, 8}) Txt(i)->setVisible(varios);
  });
  Seguir([&] { Txt(12)->setVisible(!varios); });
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
    // The set going out of use is emptied because Campo_Repetido reads boxes whether they are
    // shown or not: a field left in hidden box 12 would make the same field in box 6 count as
    // repeated.
    Seguir([&] { Txt(12)->clear(); });
    Seguir([&] { Enfocar(Txt(6)); });
  } else {
    Seguir([&] {
      for (int i : {6, 7, 8}) Txt(i)->clear();
    });
    // Box 12's own focus handling then lays the field list over it.
    Seguir([&] { Enfocar(Txt(12)); });
  }
}

void PaginaBasicos::CmbFormatoComprobante_Click() {
  Controles::SetTag(CmbFormatoComprobante, CmbFormatoComprobante->currentText());
}

// Checking only enables the choice of book; the VAT boxes appear once a book is picked. The
// enabled state matters beyond looks, since PonerEncabezado goes by it to store LIVA_TIPO.
void PaginaBasicos::ChkAfectaLibros_Click() {
  if (ChkAfectaLibros->isChecked()) {
    CmbLibrosTipo->setEnabled(true);
    return;
  }
  CmbLibrosTipo->setEnabled(false);
  Armar_LibrosIva(QString());
  // The field list may be lying over a VAT box that has just been hidden.
  CmbFields->hide();
}

// Connected to activated, so picking "Compras" builds its boxes even though it is already the
// entry shown.
void PaginaBasicos::CmbLibrosTipo_Click() { Armar_LibrosIva(CmbLibrosTipo->currentText()); }

// Gives boxes 13 to 22 the captions and columns of the book; a text that is neither book, such as
// the null one from ChkAfectaLibros_Click, hides them all. Their contents are lost on each call,
// since a box can change meaning: box 16 is LIVA_RET_PERC for purchases and LIVA_DFRNI for sales.
// Stored values must therefore be loaded after it.
void PaginaBasicos::Armar_LibrosIva(const QString& Tipo) {
  const bool compras = Es(Tipo, "Compras");
  const bool ventas = Es(Tipo, "Ventas");
  for (int i = 0; i < 10; ++i) {
    QLineEdit* caja = Txt(13 + i);
    QLabel* rotulo = lblIva[i];
    const CajaIva& c = kIva[i];
    const char* titulo = compras ? c.compras : ventas ? c.ventas : nullptr;
    const char* campo = compras ? c.camposCompras : ventas ? c.camposVentas : nullptr;
    caja->clear();
    // A box the book does not use keeps no column: a hidden box never stands for one
    // that a shown box holds.
    Controles::SetDataField(caja, campo ? QString::fromLatin1(campo) : QString());
    // Captions hold accented letters and are read as UTF-8, while the column names are plain
    // ASCII.
    rotulo->setText(titulo ? QString::fromUtf8(titulo) : QString());
    // The label kept for refusals has to follow the caption, as the same box is named differently
    // in each book.
    Rechazo::SetRotulo(caja, rotulo->text());
    caja->setVisible(titulo != nullptr);
    rotulo->setVisible(titulo != nullptr);
  }
}

// --- Checks ----------------------------------------------------------------------------------

bool PaginaBasicos::Campo_Repetido(int Index) const {
  const QString propio = Txt(Index)->text().trimmed();
  // Compares with boxes up to 12, hidden ones included; the VAT boxes are left out and may reuse a
  // field. Blank boxes match each other here, so Validar asks only once it knows the value is not
  // blank.
  for (int i = kPrimeraCaja; i <= 12; ++i) {
    // The due date may well be read from the same field as another date.
    if (i == Index || Es(Controles::DataField(Txt(i)), "VENCIMIENTO_BASICOS")) continue;
    if (Txt(i)->text().trimmed().compare(propio, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// Applies the one rule whose column the box stands for and then stops; a box whose column has no
// rule passes. Blank is tested before repetition, so an empty box gets the message for a missing
// field.
void PaginaBasicos::Validar(QLineEdit* caja, int indice, bool conMensaje) {
  const QString campo = Controles::DataField(caja);
  const QString valor = caja->text().trimmed();
  for (const ReglaBasica& r : kReglasBasicas) {
    if (!Es(campo, r.campo)) continue;
    if (valor.isEmpty()) Rehusar(caja, conMensaje, QString::fromUtf8(r.vacio));
    else if (Campo_Repetido(indice)) Rehusar(caja, conMensaje, QString::fromUtf8(r.repetido));
    return;
  }
}

bool PaginaBasicos::PuedeDejarse() {
  // The one-field voucher number (box 12) is left to the check before a save.
  Revisar(kPrimeraCaja, 11);
  // The result of Revisar is not used directly: a refusal leaves HayError set, and the base class
  // answers by the last check.
  return PaginaAsistente::PuedeDejarse();
}

// Unlike PuedeDejarse this reaches box 12. Revisar takes visible boxes only, so the voucher set
// not in use is not demanded.
bool PaginaBasicos::ValidaParaGrabar() { return Revisar(kPrimeraCaja, kUltimaCaja); }

// --- Reset, load and save ----------------------------------------------------------------------

void PaginaBasicos::Reiniciar() {
  for (int i = 13; i <= kUltimaCaja; ++i) Txt(i)->hide();
  for (QLabel* l : lblIva) l->hide();
  // setChecked does not emit clicked, so ChkAfectaLibros_Click does not run and the book list has
  // to be disabled separately.
  ChkAfectaLibros->setChecked(false);
  CmbLibrosTipo->setEnabled(false);
}

// Besides emptying the boxes, this fills the format list, which CrearCajasBasicas creates without
// entries. It has to run before a stored format can be selected in it.
void PaginaBasicos::LimpiarDetalle() {
  Seguir([this] { Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields")); });
  Seguir([this] {
    colocandoLista_ = true;
    CmbFormatoComprobante->clear();
    CmbFormatoComprobante->addItems({QStringLiteral("SSSS-NNNNNNNN-L"), QStringLiteral("SSSS-L-NNNNNNNN"),
                                     QStringLiteral("L-SSSS-NNNNNNNN"), QStringLiteral("L-NNNNNNNN-SSSS"),
                                     QStringLiteral("NNNNNNNN-L-SSSS"), QStringLiteral("NNNNNNNN-SSSS-L")});
    // The first layout, SSSS-NNNNNNNN-L, is the choice until the user or a loaded definition sets
    // another.
    CmbFormatoComprobante->setCurrentIndex(0);
    colocandoLista_ = false;
  });
}

void PaginaBasicos::AlMostrar() { Enfocar(Txt(kPrimeraCaja)); }

// The order matters: the book and the voucher switch come first because their handlers clear boxes
// and, for the book, assign the columns. Only then can CargarControles match each stored value to
// its box; run earlier, its values would be wiped.
void PaginaBasicos::Cargar(Procedimiento& p, const FilaLeida& encabezado, const QString& /*nombre*/) {
  p.Paso([&] {
    const QString libro = Columna(encabezado, QStringLiteral("LIVA_TIPO")).trimmed();
    // The handler is passed along because checking the box from code does not emit clicked.
    Marcar(ChkAfectaLibros, !libro.isEmpty(), [this] { ChkAfectaLibros_Click(); });
    if (libro.isEmpty()) return;
    CmbLibrosTipo->setEnabled(true);
    // Told apart as the save tells them (Es): a book stored in other capitals shows as
    // itself, never as the choice left from the record shown before.
    CmbLibrosTipo->setCurrentIndex(CmbLibrosTipo->findText(libro, Qt::MatchFixedString));
    Armar_LibrosIva(libro);
  });
  p.Paso([&] {
    // No stored SUCNUMLET_BASICOS means the number is kept in three fields, so the switch is
    // checked; a stored one selects the single box 12.
    Marcar(chkNroComprobante, Columna(encabezado, QStringLiteral("SUCNUMLET_BASICOS")).trimmed().isEmpty(),
           [this] { chkNroComprobante_Click(); });
  });
  QList<QWidget*> controles;
  for (QLineEdit* c : cajas_) controles << c;
  CargarControles(p, controles << CmbFormatoComprobante, encabezado);
}

// Runs the switch's handler once more with the values in place, to settle what is visible and
// where the focus goes. It clears only the set not in use: with three fields that is box 12, whose
// column was blank in the record.
void PaginaBasicos::TrasCargar(Procedimiento& p) {
  p.Paso([&] { chkNroComprobante_Click(); });
}

// Each control is stored under the column it carries at that moment, so the VAT boxes follow the
// book last set by Armar_LibrosIva. Controls hidden by code stay out, which keeps the unused
// voucher set from being written.
void PaginaBasicos::PonerEncabezado(FilaEncabezado& fila) const {
  QList<QWidget*> controles;
  for (QLineEdit* c : cajas_) controles << c;
  PonerControles(fila, controles << CmbFormatoComprobante);
  // The VAT-book boxes carry their columns only once a book was chosen; the book's
  // name goes with them.
  if (CmbLibrosTipo->isEnabled())
    fila.Poner(QStringLiteral("LIVA_TIPO"),
               Es(CmbLibrosTipo->currentText(), "Compras") ? QStringLiteral("Compras") : QStringLiteral("Ventas"));
}

// Box 12 follows 11 by number although it sits higher on the page, beside its format. The VAT
// boxes come after the book list that makes them appear. Hidden boxes are listed as well.
QList<QWidget*> PaginaBasicos::OrdenTabulacion() const {
  QList<QWidget*> orden;
  for (int i = kPrimeraCaja; i <= 12; ++i) orden << Txt(i);
  orden << CmbFormatoComprobante << chkNroComprobante << ChkAfectaLibros << CmbLibrosTipo;
  for (int i = 13; i <= kUltimaCaja; ++i) orden << Txt(i);
  return orden;
}

// --- Building --------------------------------------------------------------------------------

void PaginaBasicos::CrearCajasBasicas(QGridLayout* g) {
  // Dresses a box that already exists: moves it into the frame and sets its column, refusal label
  // and width. The helper simple below adds a caption and a grid row of its own, while the voucher
  // row places its boxes by hand.
  auto caja = [this](int i, const QString& campo, const QString& rotulo) {
    QLineEdit* c = Txt(i);
    c->setParent(FrmDatosBasicos);
    Controles::SetDataField(c, campo);
    Rechazo::SetRotulo(c, rotulo);
    Ancho(c, 22);
    return c;
  };
  int fila = 0;
  auto simple = [&](int i, const QString& campo, const QString& rotulo) {
    QLabel* l = Rotulo(rotulo, FrmDatosBasicos);
    l->setBuddy(caja(i, campo, rotulo));
    g->addWidget(l, fila, 0);
    // Spans columns 1 to 5, the width the voucher row divides among its boxes and captions.
    g->addWidget(Txt(i), fila, 1, 1, 5);
    ++fila;
  };
  simple(4, QStringLiteral("FECHA_BASICOS"), QStringLiteral("1.- Fecha"));
  simple(5, QStringLiteral("TC_BASICOS"), QStringLiteral("2.- Tipo de Comprobante"));

  auto* pregunta = Rotulo(QStringLiteral("¿El número de comprobante es un solo campo o varios?"), FrmDatosBasicos);
  chkNroComprobante = new QCheckBox(QStringLiteral("Uno"), FrmDatosBasicos);
  chkNroComprobante->setObjectName(QStringLiteral("chkNroComprobante"));
  // The caption changes between "Uno" and "Varios". Reserving the width of "Uno" plus "arios"
  // leaves room for the longer one, so the row does not shift when it is switched.
  chkNroComprobante->setMinimumWidth(chkNroComprobante->sizeHint().width() +
                                     chkNroComprobante->fontMetrics().horizontalAdvance(QStringLiteral("arios")));
  // clicked comes only from the user, so code that sets the check must run the handler itself.
  connect(chkNroComprobante, &QCheckBox::clicked, this, [this] { chkNroComprobante_Click(); });
  g->addWidget(pregunta, fila, 0, 1, 4);
  g->addWidget(chkNroComprobante, fila, 4, 1, 2);
  ++fila;
  // The voucher number: one field with its layout, or branch, number and letter.
  lblTitulo13 = Rotulo(QStringLiteral("Comprobante"), FrmDatosBasicos, QStringLiteral("lblTitulo_13"));
  lblTitulo13->setMinimumWidth(lblTitulo13->fontMetrics().horizontalAdvance(QStringLiteral("Comprobante")) + 4);
  lblTitulo17 = Rotulo(QStringLiteral("Número"), FrmDatosBasicos, QStringLiteral("lblTitulo_17"));
  lblTitulo18 = Rotulo(QStringLiteral("Letra"), FrmDatosBasicos, QStringLiteral("lblTitulo_18"));
  lblTitulo20 = Rotulo(QStringLiteral("Formato"), FrmDatosBasicos, QStringLiteral("lblTitulo_20"));
  g->addWidget(lblTitulo13, fila, 0);
  g->addWidget(caja(12, QStringLiteral("SUCNUMLET_BASICOS"), QStringLiteral("Comprobante")), fila, 1);
  // Placed in the same cell as box 12. Columns 4 and 5 are shared likewise, by the letter and the
  // format, and chkNroComprobante_Click decides which of each pair is seen.
  g->addWidget(caja(6, QStringLiteral("SUC_BASICOS"), QStringLiteral("Sucursal")), fila, 1);
  g->addWidget(lblTitulo17, fila, 2);
  g->addWidget(caja(7, QStringLiteral("NUM_BASICOS"), QStringLiteral("Número")), fila, 3);
  g->addWidget(lblTitulo18, fila, 4);
  g->addWidget(lblTitulo20, fila, 4);
  g->addWidget(caja(8, QStringLiteral("LET_BASICOS"), QStringLiteral("Letra")), fila, 5);
  for (int i : {6, 7, 8, 12}) Ancho(Txt(i), 12);
  CmbFormatoComprobante = new QComboBox(FrmDatosBasicos);
  CmbFormatoComprobante->setObjectName(QStringLiteral("CmbFormatoComprobante"));
  // With a column of its own the format is loaded and stored in the same way as the boxes.
  Controles::SetDataField(CmbFormatoComprobante, QStringLiteral("FORMATO_SUC_NUM_LET"));
  g->addWidget(CmbFormatoComprobante, fila, 5);
  connect(CmbFormatoComprobante, &QComboBox::activated, this, [this] { CmbFormatoComprobante_Click(); });
  ++fila;
  simple(9, QStringLiteral("IMPORTETOTAL_BASICOS"), QStringLiteral("4.- Importe Total"));
  simple(10, QStringLiteral("VENCIMIENTO_BASICOS"), QStringLiteral("5.- Vencimiento"));
  simple(11, QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), QStringLiteral("6.- Cuenta Pricipal"));
  // fila is now 7, an empty row that takes the spare height and keeps the others together at the
  // top.
  g->setRowStretch(fila, 1);
}

// Lays out the VAT boxes without captions or columns, which Armar_LibrosIva supplies once a book
// is chosen; until then they stay hidden.
void PaginaBasicos::CrearCajasIva(QGridLayout* iva) {
  ChkAfectaLibros = new QCheckBox(QStringLiteral("¿Afecta Libros de I.V.A.?"), FrmDatosBasicos);
  ChkAfectaLibros->setObjectName(QStringLiteral("ChkAfectaLibros"));
  connect(ChkAfectaLibros, &QCheckBox::clicked, this, [this] { ChkAfectaLibros_Click(); });
  CmbLibrosTipo = new QComboBox(FrmDatosBasicos);
  CmbLibrosTipo->setObjectName(QStringLiteral("CmbLibrosTipo"));
  CmbLibrosTipo->addItems({QStringLiteral("Compras"), QStringLiteral("Ventas")});
  CmbLibrosTipo->setCurrentIndex(0);
  CmbLibrosTipo->setEnabled(false);
  connect(CmbLibrosTipo, &QComboBox::activated, this, [this] { CmbLibrosTipo_Click(); });
  iva->addWidget(ChkAfectaLibros, 0, 0);
  iva->addWidget(CmbLibrosTipo, 0, 1);
  // Wide enough for the longest caption of either book.
  QString masLargo = QStringLiteral("I.V.A. Débito F. R.N.I. Acrec.");
  for (int i = 0; i < 10; ++i) {
    lblIva[i] = Rotulo(QString(), FrmDatosBasicos, QStringLiteral("lblIva_%1").arg(i));
    lblIva[i]->setMinimumWidth(lblIva[i]->fontMetrics().horizontalAdvance(masLargo) + 4);
    QLineEdit* c = Txt(13 + i);
    c->setParent(FrmDatosBasicos);
    Ancho(c, 18);
    lblIva[i]->setBuddy(c);
    // Row 0 holds the check box and the book list, so box 13 + i goes to row i + 1.
    iva->addWidget(lblIva[i], i + 1, 0);
    iva->addWidget(c, i + 1, 1);
    lblIva[i]->hide();
    c->hide();
  }
  // The boxes end at row 10; the empty row 11 takes up the remaining height.
  iva->setRowStretch(11, 1);
}
