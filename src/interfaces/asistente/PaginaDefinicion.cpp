// The import-mask wizard's page 1: the header boxes, the file kind with its separators
// and text qualifier, their checks and their columns of the definition's header row.
#include "interfaces/asistente/PaginaDefinicion.h"

#include "data/DB_Dll.h"
#include "data/FilaLeida.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaEstructura.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

using namespace ArmadoAsistente;

namespace {

// The key code for Enter that Consultar hands to txtFields_KeyDown, so that a value taken from the
// pick list goes on as if it had been typed and confirmed.
constexpr int kEnter = 13;

}  // namespace

// The four boxes are made before the panels because both builders take them over: CrearEncabezado
// moves boxes 0 to 2 into the header frame, and CrearSeparadores moves box 3 beside "Otro".
PaginaDefinicion::PaginaDefinicion(FrmTA_Interface& asistente) : PaginaAsistente(asistente, 1) {
  auto* v = new QVBoxLayout(this);
  v->addLayout(Titulo(QStringLiteral("Definición de Interface"), 1, this));
  txtFields = Controles::CrearArreglo(this, QStringLiteral("txtFields"), 4);
  v->addWidget(CrearEncabezado());
  v->addWidget(CrearTipoDatos());
  v->addStretch();
}

// --- File kind and separator --------------------------------------------------------------------

void PaginaDefinicion::OptTipoDatos_Click(int /*Index*/) {
  // The state is read from the buttons and the index is ignored, so a caller in code must check
  // the option first and then call this, as Cargar does.
  const bool d = OptTipoDatos[0]->isChecked();
  FrmSeparadores->setVisible(d);
  OptTipoDatos[0]->setText(d ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  // Delimited files have no widths.
  f.PagEstructura->MostrarLongitud(!d);
}

// True for fixed-width files. The two kinds are one exclusive pair, so the second button alone
// answers for both.
bool PaginaDefinicion::AnchoFijo() const { return OptTipoDatos[1]->isChecked(); }

// Keeps the "Otro" box and the three options opposed: ticking frees the box and clears the
// options, and unticking locks and empties the box. The handler hangs on clicked, which setChecked
// does not emit, so code that changes the tick has to run it as well.
void PaginaDefinicion::ChkOtroSeparador_Click() {
  QLineEdit* otro = txtFields[3];
  if (ChkOtroSeparador->isChecked()) {
    // Enabling comes before the focus step below, since Qt gives no focus to a disabled widget.
    Seguir([&] { otro->setEnabled(true); });
    Seguir([&] {
      // All three can go clear only because CrearSeparadores turned autoExclusive off; Qt would
      // otherwise keep the last checked button of the group checked.
      for (QRadioButton* o : OptSeparadores) o->setChecked(false);
    });
    Seguir([&] { Enfocar(otro); });
  } else {
    Seguir([&] { otro->setEnabled(false); });
    Seguir([&] {
      // With "Otro" gone some separator must still be chosen, so the first option, the tab, takes
      // over.
      for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == 0);
    });
    Seguir([&] { otro->clear(); });
  }
}

void PaginaDefinicion::OptSeparadores_Click(int Index) {
  // The options keep apart by hand (all three go clear under "Otro"); a click on the
  // chosen one leaves it chosen.
  Seguir([&] {
    // Every button is set, the clicked one included, because a click on a checked button that is
    // not exclusive has just unchecked it. With Index 1 the three end as off, on, off.
    for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == Index);
  });
  Seguir([&] {
    if (ChkOtroSeparador->isChecked()) {
      // Unticking from code emits no clicked, so ChkOtroSeparador_Click does not run. That is
      // needed here, as it would select the first option over the one just clicked; the box is
      // therefore disabled by hand on the next line.
      ChkOtroSeparador->setChecked(false);
      txtFields[3]->setEnabled(false);
    }
  });
  Seguir([&] { txtFields[3]->clear(); });
}

// --- Boxes -------------------------------------------------------------------------------------

void PaginaDefinicion::CajaEnfocada(int Index) {
  QLineEdit* caja = txtFields[Index];
  // Consultar later reads this index to know which header box the query is for.
  f.CampoActual = std::int16_t(Index);
  f.CampoActualBrw = f.CampoActualEquiv = f.CampoActualEquivCta = -2;
  // A box has a query when its Tag is not blank. CrearEncabezado tags the name and the subdiario,
  // and leaves the file name's Tag empty.
  f.UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).trimmed().isEmpty());
  // The header boxes take typing: the basic data's field list is put away.
  f.PagBasicos->OcultarListaDeCampos();
}

void PaginaDefinicion::Consultar() {
  // Looks up a value for the current header box. An index outside txtFields, a box with a blank
  // Tag or a DataField without a query here ends it with nothing changed.
  const int indice = f.CampoActual;
  if (indice < 0 || indice >= txtFields.size()) return;
  QLineEdit* caja = txtFields[indice];
  if (Controles::Tag(caja).trimmed().isEmpty()) return;
  const QString campo = Controles::DataField(caja);
  QString sql, columna;
  if (Es(campo, "subdiario")) {
    sql = AlmacenInterfaz::ConsultaSubdiarios();
    // The variable serves both ways: it goes into QGridConsulta as the name of the column wanted
    // and, after a choice, holds the chosen value that is written to the box.
    columna = QStringLiteral("CODIGO");
  } else if (Es(campo, "Nombre")) {
    sql = AlmacenInterfaz::ConsultaNombres();
    columna = QStringLiteral("NOMBRE");
  } else {
    return;
  }
  // Closed without a choice, the pick list leaves the box as it was and confirms
  // nothing: the column's name is no answer.
  if (!gDB().QGridConsulta(sql, columna, gDB().gConnString)) return;
  caja->setText(columna.trimmed());
  txtFields_KeyDown(indice, kEnter);
}

// --- Checks ----------------------------------------------------------------------------------

void PaginaDefinicion::Validar(QLineEdit* caja, int /*indice*/, bool conMensaje) {
  // Only the name and the subdiario have checks on this page; the source file name and the
  // separator pass through here untouched.
  const QString campo = Controles::DataField(caja);
  const QString valor = caja->text().trimmed();
  if (Es(campo, "nombre")) ValidarNombre(caja, valor, conMensaje);
  else if (Es(campo, "subdiario")) ValidarSubdiario(caja, valor, conMensaje);
}

// There are three outcomes besides an empty name: a failed search refuses the box, a definition
// found confirms the name as known, and one not found confirms it as new.
void PaginaDefinicion::ValidarNombre(QLineEdit* caja, const QString& valor, bool conMensaje) {
  if (valor.isEmpty()) return Rehusar(caja, conMensaje, QStringLiteral("Debe informar un Nombre"));
  const Busqueda b = Buscar([&] { return AlmacenInterfaz::LeerDefinicion(f.NombreTabla, valor).has_value(); });
  // Without an answer the name is neither new nor known: taking it for new would save a
  // second definition over the first.
  if (b == Busqueda::Fallo) return Rehusar(caja, false, QString());
  // The argument tells the wizard whether the name belongs to a stored definition (true) or starts
  // a new one (false).
  f.NombreConfirmado(b == Busqueda::Hallada);
}

// The description doubles as the proof that the code exists: whatever leaves it empty, be it an
// empty code, a search without a hit or a blank description, ends in a refusal.
void PaginaDefinicion::ValidarSubdiario(QLineEdit* caja, const QString& valor, bool conMensaje) {
  QString descripcion;
  if (!valor.isEmpty()) {
    std::optional<QString> leida;
    // The lambda stores what it read and reports whether there was anything, so leida is
    // dereferenced only after a hit.
    if (Buscar([&] { return (leida = AlmacenInterfaz::DescripcionSubdiario(valor)).has_value(); }) ==
        Busqueda::Hallada)
      descripcion = *leida;
  }
  // The label is set before any refusal, so a rejected code never stays beside the description of
  // the previous one.
  lblDescSubdiario->setText(descripcion.isEmpty() ? QStringLiteral("...") : descripcion);
  if (!descripcion.isEmpty()) return;
  Rehusar(caja, conMensaje,
          valor.isEmpty() ? QStringLiteral("Debe informar un subdiario")
                          : QStringLiteral("El subdiario informado es incorrecto"));
}

bool PaginaDefinicion::PuedeDejarse() {
  // The result of Revisar is not used here: the base class decides whether the page may be left.
  // ValidaParaGrabar, in contrast, returns that result itself.
  Revisar(0, 3);
  return PaginaAsistente::PuedeDejarse();
}

bool PaginaDefinicion::ValidaParaGrabar() { return Revisar(0, 3); }

// --- Reset, load and save ----------------------------------------------------------------------

void PaginaDefinicion::Reiniciar() { lblDescSubdiario->setText(QStringLiteral("...")); }

void PaginaDefinicion::LimpiarDetalle() { Controles::LimpiarCampos(this, 1, QStringLiteral("txtfields")); }

void PaginaDefinicion::AlMostrar() { Enfocar(txtFields[0]); }

void PaginaDefinicion::Cargar(Procedimiento& p, const FilaLeida& encabezado, const QString& /*nombre*/) {
  p.Paso([&] {
    // Only "F" selects fixed width; any other content, an empty column included, loads as
    // delimited.
    const int elegido = Es(Columna(encabezado, QStringLiteral("Tipo_Archivo")), "F") ? 1 : 0;
    if (!OptTipoDatos[elegido]->isChecked()) {
      OptTipoDatos[elegido]->setChecked(true);
      // setChecked emits no clicked, so the handler is called by hand to show or hide the
      // separators and the structure's widths. When the option is already checked the page is
      // taken to match it, and nothing runs.
      OptTipoDatos_Click(elegido);
    }
  });
  // Box 3 is bound to the separator column too, so this comes before the step that decides between
  // "Otro" and the options and has the last word on that box.
  CargarControles(p, {txtFields[0], txtFields[1], txtFields[2], txtFields[3], CmbCalificador}, encabezado);
  p.Paso([&] {
    const QString s = Columna(encabezado, QStringLiteral("Separador"));
    // Only blanks are trimmed: a tab is a separator of its own.
    const QString t = vbrt::Trim(s);
    static const QString opciones = QStringLiteral("\t;,");  // in the options' order
    QLineEdit* otro = txtFields[3];
    // The size test comes first, so front() is never asked of an empty string. A ";" is found at
    // position 1 and picks the second option; "|" is not in the list and goes to "Otro", as does
    // an empty or longer separator.
    if (t.size() != 1 || !opciones.contains(t.front())) {
      Marcar(ChkOtroSeparador, true, [this] { ChkOtroSeparador_Click(); });
      // The untrimmed text is written, so a separator made of blanks still shows in the box as it
      // was stored.
      otro->setText(s);
      return;
    }
    Marcar(ChkOtroSeparador, false, [this] { ChkOtroSeparador_Click(); });
    otro->clear();
    const int elegido = static_cast<int>(opciones.indexOf(t.front()));
    // This follows the unticking of "Otro", because ChkOtroSeparador_Click selects the first
    // option and would undo the choice if it ran afterwards.
    for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == elegido);
  });
}

void PaginaDefinicion::PonerEncabezado(FilaEncabezado& fila) const {
  for (const QRadioButton* o : OptTipoDatos)
    if (o->isChecked()) fila.Poner(QStringLiteral("Tipo_Archivo"), Controles::Tag(o).trimmed());
  for (const QRadioButton* o : OptSeparadores)
    if (o->isChecked())
      fila.Poner(QStringLiteral("SEPARADOR"), QString(QChar(Controles::Tag(o).trimmed().toInt())));
  PonerControles(fila, {txtFields[0], txtFields[1], txtFields[2], txtFields[3], CmbCalificador});
}

QList<QWidget*> PaginaDefinicion::OrdenTabulacion() const {
  // Box 3 is held back from the other text boxes and follows its tick box below, in the order seen
  // on screen.
  QList<QWidget*> orden{txtFields[0], txtFields[1], txtFields[2], OptTipoDatos[0], OptTipoDatos[1]};
  for (QRadioButton* o : OptSeparadores) orden << o;
  orden << ChkOtroSeparador << txtFields[3] << CmbCalificador;
  return orden;
}

// --- Building --------------------------------------------------------------------------------

QFrame* PaginaDefinicion::CrearEncabezado() {
  FrmEncabezado = new QFrame(this);
  FrmEncabezado->setObjectName(QStringLiteral("FrmEncabezado"));
  FrmEncabezado->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(FrmEncabezado);
  const QString rotulos[] = {QStringLiteral("Nombre:"), QStringLiteral("Actualiza Subdiario :"),
                             QStringLiteral("Nombre de Archivo Origen:")};
  // The arrays run in step with txtFields 0 to 2. These names are what Consultar and Validar go by
  // to tell the boxes apart, so a change here must be matched there.
  const QString campos[] = {QStringLiteral("nombre"), QStringLiteral("subdiario"), QStringLiteral("Nombre_Archivo")};
  const QString tags[] = {QStringLiteral("MA_INTERFACES"), QStringLiteral("MA_SUBDIARIOS"), QString()};
  const int anchos[] = {30, 6, 50};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* caja = txtFields[i];
    caja->setParent(FrmEncabezado);
    Controles::SetDataField(caja, campos[i]);
    Controles::SetTag(caja, tags[i]);
    Ancho(caja, anchos[i]);
    QLabel* l = Rotulo(rotulos[i], FrmEncabezado);
    l->setBuddy(caja);
    Rechazo::SetRotulo(caja, rotulos[i]);
    g->addWidget(l, i, 0);
    // The subdiario's box takes one column and leaves column 2 of its row to the description
    // label; the other two boxes span both.
    g->addWidget(caja, i, 1, 1, i == 1 ? 1 : 2, Qt::AlignLeft);
  }
  lblDescSubdiario = Rotulo(QStringLiteral("..."), FrmEncabezado, QStringLiteral("lblDescSubdiario"));
  g->addWidget(lblDescSubdiario, 1, 2);
  g->setColumnStretch(2, 1);
  return FrmEncabezado;
}

QGroupBox* PaginaDefinicion::CrearTipoDatos() {
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de datos Originales"), this);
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
    connect(OptTipoDatos[i], &QRadioButton::clicked, this, [this, i] { OptTipoDatos_Click(i); });
  }
  // The caption grows to "&Delimitado por:" once chosen: room for it from the start.
  OptTipoDatos[0]->setMinimumWidth(OptTipoDatos[0]->sizeHint().width() +
                                   OptTipoDatos[0]->fontMetrics().horizontalAdvance(QStringLiteral(" por")));
  // Fixed width is the starting kind and agrees with the separators panel, which CrearSeparadores
  // leaves hidden. Cargar relies on that agreement when it skips the handler for an option already
  // checked.
  OptTipoDatos[1]->setChecked(true);
  clases->addStretch();
  gt->addWidget(CrearSeparadores(tipo));
  CrearCalificador(tipo, gt);
  gt->addStretch();
  return tipo;
}

QWidget* PaginaDefinicion::CrearSeparadores(QWidget* tipo) {
  FrmSeparadores = new QWidget(tipo);
  FrmSeparadores->setObjectName(QStringLiteral("FrmSeparadores"));
  auto* gs = new QGridLayout(FrmSeparadores);
  gs->setContentsMargins(0, 0, 0, 0);
  const QString seps[] = {QStringLiteral("Tabuladores"), QStringLiteral("Punto y coma (;)"), QStringLiteral("Coma (,)")};
  // Character codes in decimal, read back by PonerEncabezado. Their order, tab, semicolon, comma,
  // must stay that of the string in Cargar, which turns a position into an option.
  const QString tagsSep[] = {QStringLiteral("9"), QStringLiteral("59"), QStringLiteral("44")};
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i] = new QRadioButton(seps[i], FrmSeparadores);
    OptSeparadores[i]->setObjectName(QStringLiteral("OptSeparadores_%1").arg(i));
    // The three can all be clear (while "Otro" is ticked): the page keeps them apart.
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
  QLineEdit* otro = txtFields[3];
  otro->setParent(FrmSeparadores);
  Controles::SetDataField(otro, QStringLiteral("SEPARADOR"));
  Rechazo::SetRotulo(otro, QStringLiteral("Otro"));
  Ancho(otro, 4);
  // "Otro" starts unticked, so its box starts locked, the same state ChkOtroSeparador_Click leaves
  // on unticking.
  otro->setEnabled(false);
  otro->setMaximumWidth(otro->minimumWidth());
  filaOtro->addWidget(otro);
  filaOtro->addStretch();
  gs->addLayout(filaOtro, 3, 0);
  gs->setRowStretch(4, 1);
  FrmSeparadores->hide();
  return FrmSeparadores;
}

void PaginaDefinicion::CrearCalificador(QWidget* tipo, QHBoxLayout* gt) {
  auto* calif = Rotulo(QStringLiteral("Calificador de Texto"), tipo);
  CmbCalificador = new QComboBox(tipo);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  // Editable, so a qualifier that is not among the items can be typed.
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
  // The gap is measured in characters of the label's font, so it grows with the text size.
  gt->addSpacing(calif->fontMetrics().averageCharWidth() * 4);
  gt->addLayout(columnaCalif);
}
