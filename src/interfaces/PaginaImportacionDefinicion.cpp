// The account-import mask screen's page 1: the name, the title account, the file kind,
// the separator and the qualifier.
#include "interfaces/PaginaImportacionDefinicion.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "interfaces/ChequeosMascara.h"
#include "interfaces/MascaraImportacion.h"
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"
#include "interfaces/PaginaImportacionDatos.h"
#include "interfaces/PaginaImportacionEstructura.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Twips.h"
#include "platform/util/Runtime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace ImportacionCuentas;

// Edits the general part of a mask: its name, title account, file kind, separator and text
// qualifier. The separator has two forms that exclude each other, an option with a character code
// or a text typed in box 2, and code 0 stands for the typed one both in Cargar and in Poner. The
// click handlers keep the option buttons, the check box and box 2 in step; since setChecked does
// not emit clicked, code that changes a button must do the rest of the handler's work itself. The
// file kind also decides what page 2 shows, and page 3 reads it through AnchoFijo.
PaginaImportacionDefinicion::PaginaImportacionDefinicion(FrmTA_Importacion& pantalla)
    : PaginaImportacion(pantalla, 1) {}

// Takes header boxes 0 to 2, so on this page a position in cajas_ is also the index in
// f.txtFields.
void PaginaImportacionDefinicion::Armar() {
  TomarCajas({0, 1, 2});
  Etiqueta(this, QStringLiteral("Definición de Importación"), 240, 120, 4000)->setStyleSheet(
      QStringLiteral("font-weight: bold"));
  Etiqueta(this, QStringLiteral("Nombre:"), 240, 600, 2400);
  cajas_[0]->setParent(this);
  EnTwips::Ubicar(cajas_[0], 2700, 570, 3000, 300);
  Etiqueta(this, QStringLiteral("Cuenta título que Actualiza:"), 240, 1020, 2400);
  cajas_[1]->setParent(this);
  EnTwips::Ubicar(cajas_[1], 2700, 990, 1800, 300);
  lblDescCuentas = Etiqueta(this, QStringLiteral("..."), 4620, 1020, 3400);
  lblDescCuentas->setObjectName(QStringLiteral("lblDescCuentas"));

  auto* tipos = new QButtonGroup(this);
  // Index 1 is fixed width and index 0 is delimited; AnchoFijo, Cargar and Poner rely on this
  // order.
  OptTipoDatos[1] = new QRadioButton(QStringLiteral("De &Ancho fijo"), this);
  OptTipoDatos[0] = new QRadioButton(QStringLiteral("&Delimitado :"), this);
  EnTwips::Ubicar(OptTipoDatos[1], 240, 1560, 2400, 285);
  EnTwips::Ubicar(OptTipoDatos[0], 240, 1920, 2400, 285);
  for (int i : {0, 1}) {
    OptTipoDatos[i]->setObjectName(QStringLiteral("OptTipoDatos_%1").arg(i));
    // The tag is the letter that Poner stores as Tipo_Archivo, so it must agree with the test for
    // F in Cargar.
    Controles::SetTag(OptTipoDatos[i], i == 1 ? QStringLiteral("F") : QStringLiteral("D"));
    tipos->addButton(OptTipoDatos[i], i);
    connect(OptTipoDatos[i], &QRadioButton::clicked, this, [this] { OptTipoDatos_Click(); });
  }
  // No clicked signal comes from this call, so the separator group is hidden by hand further down
  // to match the fixed-width start.
  OptTipoDatos[1]->setChecked(true);

  FrmSeparadores = new QGroupBox(this);
  FrmSeparadores->setObjectName(QStringLiteral("FrmSeparadores"));
  EnTwips::Ubicar(FrmSeparadores, 2700, 1500, 5300, 1320);
  const char* titulos[3] = {"Tabuladores", "Punto y coma (;)", "Coma (,)"};
  for (int i = 0; i < 3; ++i) {
    OptSeparadores[i] = new QRadioButton(QString::fromLatin1(titulos[i]), FrmSeparadores);
    OptSeparadores[i]->setObjectName(QStringLiteral("OptSeparadores_%1").arg(i));
    // Poner reads the code back from this text, so the tag has to remain a plain number.
    Controles::SetTag(OptSeparadores[i], QString::number(kCodigosSeparador[i]));
    EnTwips::Ubicar(OptSeparadores[i], 120, 120 + i * 360, 2400, 285);
    connect(OptSeparadores[i], &QRadioButton::clicked, this, [this, i] { OptSeparadores_Click(i); });
  }
  OptSeparadores[0]->setChecked(true);
  ChkOtroSeparador = new QCheckBox(QStringLiteral("Otro"), FrmSeparadores);
  ChkOtroSeparador->setObjectName(QStringLiteral("ChkOtroSeparador"));
  EnTwips::Ubicar(ChkOtroSeparador, 2760, 120, 1200, 285);
  connect(ChkOtroSeparador, &QCheckBox::clicked, this, [this] { ChkOtroSeparador_Click(); });
  cajas_[2]->setParent(FrmSeparadores);
  EnTwips::Ubicar(cajas_[2], 2760, 480, 600, 300);
  // Box 2 is enabled only together with the Otro check box, which starts unticked.
  cajas_[2]->setEnabled(false);
  FrmSeparadores->hide();

  Etiqueta(this, QStringLiteral("Calificador de Texto"), 240, 3060, 2400);
  CmbCalificador = new QComboBox(this);
  CmbCalificador->setObjectName(QStringLiteral("CmbCalificador"));
  CmbCalificador->setEditable(true);
  CmbCalificador->setInsertPolicy(QComboBox::NoInsert);
  CmbCalificador->addItems({QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("     ")});
  Controles::SetDataField(CmbCalificador, QStringLiteral("Calificador"));
  EnTwips::Ubicar(CmbCalificador, 2700, 3030, 900, 315);

  const char* campos[3] = {"nombre", "CUENTA", "SEPARADOR"};
  // Validar, Consultar and CajaSeparador find the boxes by these names, not by position.
  for (int i = 0; i < 3; ++i) Controles::SetDataField(cajas_[i], QString::fromLatin1(campos[i]));
  Controles::SetTag(cajas_[0], QStringLiteral("TA_IMPORTACUENTAS"));
  // Consultar offers a lookup only for boxes with a tag; the separator box gets none here.
  Controles::SetTag(cajas_[1], QStringLiteral("MA_CUENTAS"));
  cajas_[1]->setMaxLength(15);
  for (QLineEdit* caja : cajas_) VigilarCaja(caja);
}

// Moves the four controls to the rightmost left edge among them. With edges at 180, 180, 200 and
// 180, they all go to 200 and the description moves by 20. Their positions compare directly
// because they share the page as parent.
void PaginaImportacionDefinicion::AlinearColumna() {
  const QList<QWidget*> columna{cajas_[0], cajas_[1], FrmSeparadores, CmbCalificador};
  int x = 0;
  for (QWidget* w : columna) x = qMax(x, w->x());
  // Must be taken before the loop moves the boxes; afterwards the difference would be 0 and the
  // description would stay behind.
  const int corrimiento = x - cajas_[1]->x();
  for (QWidget* w : columna) w->move(x, w->y());
  lblDescCuentas->move(lblDescCuentas->x() + corrimiento, lblDescCuentas->y());
  // The moves may push the description past the page's edge, so the widths are adjusted again at
  // the end.
  AjustarAlTexto(this);
}

// --- File kind and separators ---------------------------------------------------------

bool PaginaImportacionDefinicion::AnchoFijo() const { return OptTipoDatos[1]->isChecked(); }

bool PaginaImportacionDefinicion::OtroSeparador() const { return ChkOtroSeparador->isChecked(); }

// Looks the box up by its DataField, so it can be used only after Armar has set the names.
QLineEdit* PaginaImportacionDefinicion::CajaSeparador() const {
  return f.txtFields[Controles::IndiceCampo(QStringLiteral("separador"), f.txtFields)];
}

void PaginaImportacionDefinicion::OptTipoDatos_Click() {
  const bool delimitado = OptTipoDatos[0]->isChecked();
  FrmSeparadores->setVisible(delimitado);
  OptTipoDatos[0]->setText(delimitado ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  // Field lengths matter only for a fixed-width file, so page 2 shows them just for that kind.
  f.PagEstructura->MostrarLongitud(!delimitado);
}

void PaginaImportacionDefinicion::ChkOtroSeparador_Click() {
  QLineEdit* caja = CajaSeparador();
  const bool otro = ChkOtroSeparador->isChecked();
  // Comes before the focus call below, since a disabled box cannot take the focus.
  Intentar(kSoloPantalla, [&] { caja->setEnabled(otro); });
  if (otro) {
    // No option may stay chosen beside a typed separator: Poner would store that option's code
    // instead of 0.
    Intentar(kSoloPantalla, [this] { ElegirSeparador(0); });
    Intentar(kSoloPantalla, [&] { caja->setFocus(); });
  } else {
    // Unticking falls back to the first option, so that a delimited file is not left without a
    // separator.
    Intentar(kSoloPantalla, [this] { OptSeparadores[0]->setChecked(true); });
    Intentar(kSoloPantalla, [&] { caja->clear(); });
  }
}

void PaginaImportacionDefinicion::OptSeparadores_Click(int index) {
  CajaSeparador()->clear();
  if (ChkOtroSeparador->isChecked()) {
    // This does not run ChkOtroSeparador_Click, so box 2 is disabled here; running it would also
    // choose the first option over the one just clicked.
    ChkOtroSeparador->setChecked(false);
    cajas_[2]->setEnabled(false);
  }
  OptSeparadores[index]->setChecked(true);
}

void PaginaImportacionDefinicion::ElegirSeparador(int codigo) {
  for (int i = 0; i < 3; ++i) {
    // An auto-exclusive group refuses to uncheck its chosen button, so exclusivity is lifted while
    // each option is set. Without this, code 0 could not clear the group.
    OptSeparadores[i]->setAutoExclusive(false);
    OptSeparadores[i]->setChecked(kCodigosSeparador[i] == codigo);
    OptSeparadores[i]->setAutoExclusive(true);
  }
}

// --- Load, save and checks ----------------------------------------------------------------

void PaginaImportacionDefinicion::Reiniciar() { lblDescCuentas->setText(QStringLiteral("...")); }

void PaginaImportacionDefinicion::Cargar(const MascaraImportacion::Cabecera& c) {
  // A stored kind other than F loads as delimited.
  OptTipoDatos[c.Tipo_Archivo == QLatin1String("F") ? 1 : 0]->setChecked(true);
  // Called by hand because setChecked emits no clicked; it shows or hides the separators and
  // updates page 2.
  OptTipoDatos_Click();
  PaginaImportacion::Cargar(c);
  CmbCalificador->setEditText(c.Calificador);
  // Code 0 ticks Otro, enables box 2 and leaves the options clear; another code does the reverse
  // and chooses its option.
  ChkOtroSeparador->setChecked(c.separadorCodigo == 0);
  cajas_[2]->setEnabled(c.separadorCodigo == 0);
  ElegirSeparador(c.separadorCodigo);
  cajas_[2]->setText(c.Caja(QStringLiteral("SEPARADOR")));
}

void PaginaImportacionDefinicion::Poner(MascaraImportacion::Cabecera& c) const {
  PaginaImportacion::Poner(c);
  c.Calificador = CmbCalificador->currentText();
  c.Tipo_Archivo = vbrt::Trim(Controles::Tag(AnchoFijo() ? OptTipoDatos[1] : OptTipoDatos[0]));
  // Stays 0 when no option is chosen, which is the state ticking Otro leaves; loading that 0 ticks
  // Otro again.
  c.separadorCodigo = 0;
  for (QRadioButton* o : OptSeparadores)
    if (o->isChecked()) c.separadorCodigo = vbrt::Trim(Controles::Tag(o)).toInt();
}

void PaginaImportacionDefinicion::AlMostrar() { cajas_[0]->setFocus(); }

bool PaginaImportacionDefinicion::PuedeDejarse() {
  for (int i = 0; i < cajas_.size(); ++i) {
    // Goes through the screen's Campo_Valida and not straight to Validar, because the outcome is
    // read from f.HayError.
    f.Campo_Valida(cajas_[i], i, true);
    if (f.HayError) break;
  }
  return !f.HayError;
}

QString PaginaImportacionDefinicion::Validar(QLineEdit* caja, int /*indice*/) {
  const QString valor = vbrt::Trim(caja->text());
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("nombre"))) {
    // The name is handed to the screen and no refusal comes back from here; the separator box has
    // no rule and passes at the end.
    f.ConfirmarNombre(valor);
  } else if (vbrt::TextoIgual(campo, QStringLiteral("CUENTA"))) {
    // A stored title account the user's chart hides is not shown: left empty, the box
    // keeps it.
    if (valor.isEmpty()) {
      // Only an empty account gets this test, which goes by the mask name now in box 0. If the
      // stored account is hidden, the box passes before the account rule can refuse it.
      Procedimiento p(QStringLiteral("Campo_Valida"));
      const bool oculta = p.Valor<bool>(
          [&] { return MascaraImportacion::CuentaOculta(gDB().gCnn, f.txtFields[0]->text()).has_value(); });
      if (oculta) {
        lblDescCuentas->setText(QStringLiteral("..."));
        return {};
      }
    }
    QString descripcion;
    const QString mensaje = ChequeosMascara::Cuenta(valor, descripcion);
    // The description is replaced on a refusal too, so the text of the previous account does not
    // remain beside the new value.
    lblDescCuentas->setText(descripcion);
    return mensaje;
  }
  return {};
}

void PaginaImportacionDefinicion::CajaEnfocada(int Index) {
  PaginaImportacion::CajaEnfocada(Index);
  // The combo belongs to page 3's boxes and must not stay up once a box here has the focus. Page 3
  // must already be laid out, as the combo is used without a null test.
  f.PagDatos->CmbFields->hide();
}

bool PaginaImportacionDefinicion::Consultar() {
  // False tells the caller that the current box is not this page's to look up: there is no current
  // box, or it has no tag.
  if (f.CampoActual < 0 || Controles::Tag(f.txtFields[f.CampoActual]).isEmpty()) return false;
  QLineEdit* caja = f.txtFields[f.CampoActual];
  const int indice = f.CampoActual;
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("Nombre"))) {
    QString respuesta = QStringLiteral("NOMBRE");
    // Closed without a choice, the lookup leaves the box as it was.
    if (!gDB().QGridConsulta(MascaraImportacion::ConsultaNombres(), respuesta, gDB().gConnString)) return true;
    caja->setText(respuesta);
    // The simulated Enter checks the chosen name as if it had been typed and lets the focus move
    // on.
    txtFields_KeyDown(indice, Qt::Key_Return);
  } else if (vbrt::TextoIgual(campo, QStringLiteral("Cuenta"))) {
    QString respuesta;
    KTStuffContable::ConsultarCuentas(respuesta, false, true);
    // An empty answer means no account was chosen; the box keeps its text and the lookup still
    // counts as handled.
    if (respuesta.isEmpty()) return true;
    caja->setText(respuesta);
    txtFields_KeyDown(indice, Qt::Key_Return);
  }
  return true;
}
