// The import-mask wizard's pages 1 and 2, built and handled here: the header boxes with
// the file kind, separator and text qualifier, and the structure grid with its type and
// format lists.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"

#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"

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

// Qt reports the main Enter key as Qt::Key_Return, a much larger number. ListaEstructura_KeyDown
// swaps it for this carriage-return code before passing the key on to the box.
constexpr int kEnter = 13;


bool Es(const QString& texto, const char* valor) {
  return texto.trimmed().compare(QString::fromUtf8(valor), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- File kind -------------------------------------------------------------------------------

void FrmTA_Interface::OptTipoDatos_Click(int /*Index*/) {
  // The index is not used: both options run this same code, and the state of option 0 alone
  // decides what is shown.
  const bool d = OptTipoDatos[0]->isChecked();
  // Set for either kind, fixed width included, so it records that this handler has run and not
  // which option won.
  delimitadoElegido_ = true;
  FrmSeparadores->setVisible(d);
  OptTipoDatos[0]->setText(d ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  lblLongitud->setVisible(!d);
  MostrarLongitud(!d);
}

// The structure boxes run four to a row: name, type, length, format. Row r therefore starts at box
// 4 * r, and row 2 has its type in box 9 and its length in box 10.
void FrmTA_Interface::MostrarLongitud(bool mostrar) {
  // Delimited files have no widths: each type box spans both columns.
  for (int r = 0; r < 6; ++r) {
    QLineEdit* tipo = brwtxt[4 * r + 1];
    QLineEdit* largo = brwtxt[4 * r + 2];
    // A row already in the wanted state is skipped. Without this, a second call with the same
    // value would add the width to the type box again. Visibility is asked relative to the frame,
    // so the answer holds even while the page itself is not on screen.
    if (largo->isVisibleTo(FrmEstructura) == mostrar && !largo->isHidden() == mostrar) continue;
    // The type box grows by the width box's width, or gives it back.
    const int crece = largo->minimumWidth() + gridEstructura_->horizontalSpacing();
    // With a length box 60 pixels wide and a spacing of 6, hiding it adds 66 to the type box and
    // showing it takes the same 66 back, so the row keeps its total width.
    tipo->setMinimumWidth(tipo->minimumWidth() + (mostrar ? -crece : crece));
    // A widget's span is set when it is added to the layout, so the box is taken out and put back
    // with the new one. It stays a child of the frame meanwhile. Row 0 holds the headings, hence r
    // + 1.
    gridEstructura_->removeWidget(tipo);
    gridEstructura_->addWidget(tipo, r + 1, 1, 1, mostrar ? 1 : 2);
    largo->setVisible(mostrar);
  }
}

// --- Separator ----------------------------------------------------------------------------------

void FrmTA_Interface::ChkOtroSeparador_Click() {
  QLineEdit* otro = txtFields[3];
  if (ChkOtroSeparador->isChecked()) {
    // Enabled before the focus step below, because a disabled box cannot take the focus.
    Seguir([&] { otro->setEnabled(true); });
    Seguir([&] {
      for (QRadioButton* o : OptSeparadores) o->setChecked(false);
    });
    Seguir([&] { Enfocar(otro); });
  } else {
    Seguir([&] { otro->setEnabled(false); });
    Seguir([&] {
      // Without "Otro" the choice falls back to the first option, tabs, so that one separator
      // stays chosen. setChecked does not emit clicked, so OptSeparadores_Click does not run from
      // here.
      for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == 0);
    });
    Seguir([&] { otro->clear(); });
  }
}

void FrmTA_Interface::OptSeparadores_Click(int Index) {
  // The options keep apart by hand (all three go clear under "Otro"); a click on the
  // chosen one leaves it chosen.
  Seguir([&] {
    for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == Index);
  });
  Seguir([&] {
    if (ChkOtroSeparador->isChecked()) {
      // Unticking from code does not emit clicked, so ChkOtroSeparador_Click stays out of it. It
      // would move the choice back to tabs, undoing the option just clicked; the box is therefore
      // disabled and cleared here by hand.
      ChkOtroSeparador->setChecked(false);
      txtFields[3]->setEnabled(false);
    }
  });
  Seguir([&] { txtFields[3]->clear(); });
}

// --- Structure grid --------------------------------------------------------------------------

void FrmTA_Interface::MostrarFilaEstructura(GrillaPaginada& g, int fila, int b) {
  // `fila` is the row in the grid's buffer and `b` the index of that row's first box on screen.
  // Until the row has a name, its type, length and format boxes stay closed.
  const bool sinNombre = g.Buffer.Vacio(fila, 0);
  for (int c = 1; c < 4; ++c) brwtxt[b + c]->setEnabled(!sinNombre);
  const QString tipo = g.Buffer.Texto(fila, 1);
  // A named row with no type yet keeps the state set above, with its format box open.
  if (tipo.isEmpty()) return;
  if (Es(tipo, "texto")) {
    // Text has no format, so the box is closed and emptied. This changes only what is displayed:
    // the buffer is not written here.
    brwtxt[b + 3]->setEnabled(false);
    brwtxt[b + 3]->clear();
  } else if (Es(tipo, "fecha") || Es(tipo, "Numérico")) {
    brwtxt[b + 3]->setEnabled(true);
  }
}

// For a type or format box, a list is laid over the box and takes the focus in its place. What the
// list shows is copied into the box, and brwtxt_LostFocus then hands it to Campo_Valida. For the
// name and length boxes both lists are simply hidden.
void FrmTA_Interface::brwtxt_GotFocus(int Index) {
  QLineEdit* caja = brwtxt[Index];
  const QString campo = Controles::DataField(caja).trimmed();
  QComboBox* lista = nullptr;
  if (campo.compare(QLatin1String("TIPO"), Qt::CaseInsensitive) == 0) lista = CmbTipoDato;
  else if (campo.compare(QLatin1String("FORMATO"), Qt::CaseInsensitive) == 0) lista = CmbFormato;
  if (lista) {
    QComboBox* otra = lista == CmbTipoDato ? CmbFormato : CmbTipoDato;
    const QString antes = caja->text().trimmed();
    // While this is up, the lists' currentIndexChanged handlers do nothing. Filling or positioning
    // a list would otherwise count as a pick and write into a row.
    colocandoLista_ = true;
    otra->hide();
    Superponer(lista, caja);
    // The tag tells the click, key and focus handlers of the list which box it is standing over.
    // It must be right before those handlers can run for this box.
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
    // For a text row the format list is empty, so the format box is emptied here as well.
    if (caja->text() != visto) caja->setText(visto);
    brwtxt_LostFocus(Index);
  } else {
    CmbTipoDato->hide();
    CmbFormato->hide();
  }
  // One array at a time has a current box: the grid keeps the index, and the other arrays get -2,
  // which is below any valid index.
  CampoActualBrw = std::int16_t(Index);
  CampoActual = CampoActualEquiv = CampoActualEquivCta = CampoActualCond = -2;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).trimmed().isEmpty());
  Controles::MarcarFoco(caja, QStringLiteral(" "));
}

void FrmTA_Interface::brwtxt_KeyDown(int Index, int KeyCode, int Shift) { Grilla_KeyDown(Estructura, Index, KeyCode, Shift); }

// Button 2 is the right button. ConsultaCampo takes no index, so the clicked box is noted as the
// current one before the call.
void FrmTA_Interface::brwtxt_MouseDown(int Index, int Button) {
  CampoActualBrw = std::int16_t(Index);
  CampoActual = CampoActualEquiv = CampoActualEquivCta = CampoActualCond = -2;
  if (Button == 2) ConsultaCampo();
}

// Also called directly from code: after a list handler has put text into a box with setText or
// clear, this call is what passes the change on to Campo_Valida.
void FrmTA_Interface::brwtxt_LostFocus(int Index) { Campo_Valida(brwtxt[Index], Index, false); }

void FrmTA_Interface::AbrirListaDeTipos(const QString& tipo) {
  // A row without a type starts as text, whatever the row before was given: a type is
  // chosen, never inherited.
  const int item = tipo.isEmpty() ? 0 : CmbTipoDato->findText(tipo, Qt::MatchFixedString);
  // The match ignores letter case, so a row holding "TEXTO" finds the item "Texto" at index 0.
  if (item >= 0) CmbTipoDato->setCurrentIndex(item);
  else CmbTipoDato->setCurrentText(tipo);
}

// The one source of the layouts for each type. LlenarFormatos fills the list from it, and
// CmbTipoDato_Click uses it to decide whether a row's old format still goes with its new type.
// Text and unknown types give an empty list.
QStringList FrmTA_Interface::FormatosDe(const QString& tipo) {
  if (Es(tipo, "FECHA"))
    return {"DD-MM-AA", "DD-MM-AAAA", "DD/MM/AA", "DD/MM/AAAA", "DDMMAA", "DDMMAAAA", "MM-DD-AA",
            "MM-DD-AAAA", "MM/DD/AA", "MM/DD/AAAA", "MMDDAA", "MMDDAAAA", "AAMMDD", "AAAAMMDD"};
  if (Es(tipo, "NUMÉRICO")) return {QStringLiteral("S.Dec(Punto)"), QStringLiteral("S.Dec(Coma)")};
  return {};
}

void FrmTA_Interface::CmbTipoDato_Click() {
  const int i = Controles::Tag(CmbTipoDato).toInt();
  // The format box lies two places to the right of the type box, so both indexes must be inside
  // the array. A tag of 5 means row 1, with the type in box 5 and the format in box 7.
  if (i < 0 || i + 2 >= brwtxt.size()) return;
  QLineEdit* tipo = brwtxt[i];
  QLineEdit* formato = brwtxt[i + 2];
  const QString elegido = CmbTipoDato->currentText();
  tipo->setText(elegido);
  // A layout of another type does not go with the one picked: the row keeps no format
  // it does not show.
  if (!FormatosDe(elegido).contains(formato->text().trimmed()) && !formato->text().isEmpty()) {
    // For example, a row with Fecha and DD/MM/AA that is changed to Numérico loses its format,
    // since only the two decimal layouts go with numbers. Picking Fecha again keeps it. The
    // emptied box is validated on its own, because clear() alone does not do so.
    formato->clear();
    brwtxt_LostFocus(i + 2);
  }
  // What is picked is in the row at once, whatever the focus does next.
  brwtxt_LostFocus(i);
}

// Runs on a pick by the user and on an index change outside colocandoLista_. One pick may arrive
// through both signals, in which case the second run writes the same text again.
void FrmTA_Interface::CmbFormato_Click() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 0 || i >= brwtxt.size()) return;
  brwtxt[i]->setText(CmbFormato->currentText());
  brwtxt_LostFocus(i);
}

void FrmTA_Interface::LlenarFormatos(int i, const QString& actual) {
  // Expects the index of a format box, whose type is two boxes to the left. Anything below 2 would
  // read before the start of the array.
  if (i < 2 || i >= brwtxt.size()) return;
  const QString tipo = brwtxt[i - 2]->text().trimmed();
  // The earlier value is put back at the end rather than false: brwtxt_GotFocus calls this with
  // the flag already up and still needs it afterwards.
  const bool antes = colocandoLista_;
  colocandoLista_ = true;
  CmbFormato->clear();
  const QStringList formatos = FormatosDe(tipo);
  CmbFormato->addItems(formatos);
  // A format that suits the type is kept. Otherwise the type's default is taken: DDMMAAAA for a
  // date, the first item, S.Dec(Punto), for a number. A date row with an empty format therefore
  // comes up as DDMMAAAA, and one with DD/MM/AA stays as it is.
  if (formatos.contains(actual)) CmbFormato->setCurrentText(actual);
  else if (Es(tipo, "FECHA")) CmbFormato->setCurrentText(QStringLiteral("DDMMAAAA"));
  else if (!formatos.isEmpty()) CmbFormato->setCurrentIndex(0);
  if (Es(tipo, "TEXTO")) brwtxt[i]->clear();
  colocandoLista_ = antes;
}

// The list can get the focus without going through its box, so it is filled again for the type the
// row has now. The box is written and validated only if the list ends up showing something else.
void FrmTA_Interface::CmbFormato_GotFocus() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 2 || i >= brwtxt.size()) return;
  LlenarFormatos(i, brwtxt[i]->text().trimmed());
  const QString visto = CmbFormato->currentText().trimmed();
  if (brwtxt[i]->text() != visto) {
    brwtxt[i]->setText(visto);
    brwtxt_LostFocus(i);
  }
}

// A key pressed in a list is treated as pressed in the box beneath it, so both move through the
// grid alike. Only Return is translated; other codes go through unchanged, and the shift state is
// always passed as 0.
void FrmTA_Interface::ListaEstructura_KeyDown(QComboBox* lista, int KeyCode) {
  const int i = Controles::Tag(lista).toInt();
  if (i >= 0 && i < brwtxt.size()) brwtxt_KeyDown(i, KeyCode == Qt::Key_Return ? kEnter : KeyCode, 0);
}

// --- Building pages 1 and 2 -------------------------------------------------------------------

QWidget* FrmTA_Interface::CrearPagina1() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_0"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Definición de Interface"), 1, pagina));

  // All 23 boxes of the array are made here, page 3's included: 0 to 2 are the header, 3 the other
  // separator, 4 to 12 the basic data and 13 to 22 the VAT book. The page 3 builders index into
  // the array, so this page must be built first.
  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 23);
  v->addWidget(CrearEncabezado(pagina));
  v->addWidget(CrearTipoDatos(pagina));
  v->addStretch();
  return pagina;
}

QFrame* FrmTA_Interface::CrearEncabezado(QWidget* pagina) {
  FrmEncabezado = new QFrame(pagina);
  FrmEncabezado->setObjectName(QStringLiteral("FrmEncabezado"));
  FrmEncabezado->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(FrmEncabezado);
  const QString rotulos[] = {QStringLiteral("Nombre:"), QStringLiteral("Actualiza Subdiario :"),
                             QStringLiteral("Nombre de Archivo Origen:")};
  const QString campos[] = {QStringLiteral("nombre"), QStringLiteral("subdiario"), QStringLiteral("Nombre_Archivo")};
  const QString tags[] = {QStringLiteral("MA_INTERFACES"), QStringLiteral("MA_SUBDIARIOS"), QString()};
  const int anchos[] = {30, 6, 50};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* caja = txtFields[i];
    // The array was created under the wizard, so each box moves to the frame that lays it out.
    caja->setParent(FrmEncabezado);
    Controles::SetDataField(caja, campos[i]);
    Controles::SetTag(caja, tags[i]);
    Ancho(caja, anchos[i]);
    QLabel* l = Rotulo(rotulos[i], FrmEncabezado);
    l->setBuddy(caja);
    Rechazo::SetRotulo(caja, rotulos[i]);
    g->addWidget(l, i, 0);
    // The subdiary box takes one column and leaves column 2 of its row to the description label.
    // The other two boxes span both columns.
    g->addWidget(caja, i, 1, 1, i == 1 ? 1 : 2, Qt::AlignLeft);
  }
  lblDescSubdiario = Rotulo(QStringLiteral("..."), FrmEncabezado, QStringLiteral("lblDescSubdiario"));
  g->addWidget(lblDescSubdiario, 1, 2);
  g->setColumnStretch(2, 1);
  return FrmEncabezado;
}

QGroupBox* FrmTA_Interface::CrearTipoDatos(QWidget* pagina) {
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de datos Originales"), pagina);
  tipo->setObjectName(QStringLiteral("FrmTipoDatos"));
  auto* gt = new QHBoxLayout(tipo);
  auto* clases = new QVBoxLayout;
  gt->addLayout(clases);
  OptTipoDatos[0] = new QRadioButton(QStringLiteral("&Delimitado :"), tipo);
  OptTipoDatos[1] = new QRadioButton(QStringLiteral("De &Ancho fijo"), tipo);
  const QString tagsTipo[] = {QStringLiteral("D"), QStringLiteral("F")};
  for (int i = 0; i < 2; ++i) {
    OptTipoDatos[i]->setObjectName(QStringLiteral("OptTipoDatos_%1").arg(i));
    Controles::SetTag(OptTipoDatos[i], tagsTipo[i]);
    clases->addWidget(OptTipoDatos[i]);
    // clicked fires on a user's click and not on setChecked, so code that changes the option has
    // to run the handler itself.
    connect(OptTipoDatos[i], &QRadioButton::clicked, this, [this, i] { OptTipoDatos_Click(i); });
  }
  // The caption grows to "&Delimitado por:" once chosen: room for it from the start.
  OptTipoDatos[0]->setMinimumWidth(OptTipoDatos[0]->sizeHint().width() +
                                   OptTipoDatos[0]->fontMetrics().horizontalAdvance(QStringLiteral(" por")));
  // Fixed width is the starting kind. No handler runs for it, which is why CrearSeparadores hides
  // its own panel to match.
  OptTipoDatos[1]->setChecked(true);
  clases->addStretch();
  gt->addWidget(CrearSeparadores(tipo));
  CrearCalificador(tipo, gt);
  gt->addStretch();
  return tipo;
}

QWidget* FrmTA_Interface::CrearSeparadores(QWidget* tipo) {
  FrmSeparadores = new QWidget(tipo);
  FrmSeparadores->setObjectName(QStringLiteral("FrmSeparadores"));
  auto* gs = new QGridLayout(FrmSeparadores);
  gs->setContentsMargins(0, 0, 0, 0);
  const QString seps[] = {QStringLiteral("Tabuladores"), QStringLiteral("Punto y coma (;)"), QStringLiteral("Coma (,)")};
  // Each tag is the character code of the separator its option names: 9 for the tab, 59 for the
  // semicolon, 44 for the comma.
  const QString tagsSep[] = {QStringLiteral("9"), QStringLiteral("59"), QStringLiteral("44")};
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i] = new QRadioButton(seps[i], FrmSeparadores);
    OptSeparadores[i]->setObjectName(QStringLiteral("OptSeparadores_%1").arg(i));
    // The three can all be clear (while "Otro" is ticked): the screen keeps them apart.
    OptSeparadores[i]->setAutoExclusive(false);
    Controles::SetTag(OptSeparadores[i], tagsSep[i]);
    gs->addWidget(OptSeparadores[i], i, 0);
    connect(OptSeparadores[i], &QRadioButton::clicked, this, [this, i] { OptSeparadores_Click(i); });
  }
  OptSeparadores[0]->setChecked(true);
  ChkOtroSeparador = new QCheckBox(QStringLiteral("Otro"), FrmSeparadores);
  ChkOtroSeparador->setObjectName(QStringLiteral("ChkOtroSeparador"));
  connect(ChkOtroSeparador, &QCheckBox::clicked, this, [this] { ChkOtroSeparador_Click(); });
  auto* filaOtro = new QHBoxLayout;
  filaOtro->addWidget(ChkOtroSeparador);
  // Box 3 of the shared array, which CrearPagina1 has to create before this runs. It stays
  // disabled until "Otro" is ticked.
  QLineEdit* otro = txtFields[3];
  otro->setParent(FrmSeparadores);
  Controles::SetDataField(otro, QStringLiteral("SEPARADOR"));
  Rechazo::SetRotulo(otro, QStringLiteral("Otro"));
  Ancho(otro, 4);
  otro->setEnabled(false);
  // Maximum equal to minimum fixes the width, so the layout cannot stretch the box.
  otro->setMaximumWidth(otro->minimumWidth());
  filaOtro->addWidget(otro);
  filaOtro->addStretch();
  gs->addLayout(filaOtro, 3, 0);
  gs->setRowStretch(4, 1);
  FrmSeparadores->hide();
  return FrmSeparadores;
}

void FrmTA_Interface::CrearCalificador(QWidget* tipo, QHBoxLayout* gt) {
  auto* calif = Rotulo(QStringLiteral("Calificador de Texto"), tipo);
  CmbCalificador = new QComboBox(tipo);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  // Editable, so a qualifier that is not in the list can be typed. The third item consists of
  // blanks only.
  CmbCalificador->setEditable(true);
  CmbCalificador->addItems({QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("     ")});
  CmbCalificador->setCurrentIndex(0);
  Controles::SetDataField(CmbCalificador, QStringLiteral("Calificador"));
  Rechazo::SetRotulo(CmbCalificador, calif->text());
  Ancho(CmbCalificador, 8);
  calif->setBuddy(CmbCalificador);
  auto* columnaCalif = new QVBoxLayout;
  columnaCalif->addWidget(calif);
  columnaCalif->addWidget(CmbCalificador);
  columnaCalif->addStretch();
  gt->addSpacing(calif->fontMetrics().averageCharWidth() * 4);
  gt->addLayout(columnaCalif);
}

QWidget* FrmTA_Interface::CrearPagina2() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Pagina_1"));
  auto* v = new QVBoxLayout(pagina);
  v->addLayout(Titulo(QStringLiteral("Definición de la estructura del Archivo de Origen"), 2, pagina));
  FrmEstructura = new QFrame(pagina);
  FrmEstructura->setObjectName(QStringLiteral("FrmEstructura"));
  FrmEstructura->setFrameShape(QFrame::StyledPanel);
  // Kept as a member because MostrarLongitud later moves the type boxes within this layout.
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
    // The user cannot type a type, only pick one from the list laid over the box. setText from
    // code still works on a read-only box.
    brwtxt[4 * r + 1]->setReadOnly(true);
    brwtxt[4 * r + 2]->setMaxLength(8);
    brwtxt[4 * r + 2]->setAlignment(Qt::AlignRight);
  }
  v->addWidget(FrmEstructura);

  CmbTipoDato = new QComboBox(FrmEstructura);
  CmbTipoDato->setObjectName(QStringLiteral("CmbTipoDato"));
  // Items go in before the signals are connected, so filling the list triggers no handler. The
  // format list stays empty until LlenarFormatos knows the row's type.
  CmbTipoDato->addItems({QStringLiteral("Texto"), QStringLiteral("Fecha"), QStringLiteral("Numérico")});
  CmbTipoDato->hide();
  CmbFormato = new QComboBox(FrmEstructura);
  CmbFormato->setObjectName(QStringLiteral("CmbFormato"));
  CmbFormato->hide();
  for (QComboBox* lista : {CmbTipoDato, CmbFormato}) {
    // activated reports a user's pick even when it is the item already showing;
    // currentIndexChanged reports changes of index from any cause. The second one therefore needs
    // the colocandoLista_ guard and the first does not.
    connect(lista, &QComboBox::activated, this, [this, lista] {
      lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
    connect(lista, &QComboBox::currentIndexChanged, this, [this, lista] {
      if (!colocandoLista_) lista == CmbTipoDato ? CmbTipoDato_Click() : CmbFormato_Click();
    });
  }

  v->addLayout(Paginador(Estructura, Boton(QStringLiteral("Rt. Página"), QStringLiteral("CmdRetPag"), pagina),
                         lblPagina = Rotulo(QStringLiteral("Página: 1"), pagina, QStringLiteral("lblPagina")),
                         Boton(QStringLiteral("Av Página"), QStringLiteral("CmdAvPag"), pagina)));
  v->addStretch();
  return pagina;
}
