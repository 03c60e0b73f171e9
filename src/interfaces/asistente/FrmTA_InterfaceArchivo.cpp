// The import-mask wizard's file layout: the file kind, separator and text qualifier of
// page 1, and the structure grid of page 2 with its type and format lists.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "platform/toolbar/UtilTav.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/util/ErroresIgnorados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int kEnter = 13;


bool Es(const QString& texto, const char* valor) {
  return texto.trimmed().compare(QString::fromUtf8(valor), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- File kind -------------------------------------------------------------------------------

void FrmTA_Interface::OptTipoDatos_Click(int /*Index*/) {
  const bool d = OptTipoDatos[0]->isChecked();
  delimitadoElegido_ = true;
  FrmSeparadores->setVisible(d);
  OptTipoDatos[0]->setText(d ? QStringLiteral("&Delimitado por:") : QStringLiteral("&Delimitado"));
  lblLongitud->setVisible(!d);
  MostrarLongitud(!d);
}

void FrmTA_Interface::MostrarLongitud(bool mostrar) {
  // Delimited files have no widths: each type box spans both columns.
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

// --- Separator ----------------------------------------------------------------------------------

void FrmTA_Interface::ChkOtroSeparador_Click() {
  QLineEdit* otro = txtFields[3];
  if (ChkOtroSeparador->isChecked()) {
    Seguir([&] { otro->setEnabled(true); });
    Seguir([&] {
      for (QRadioButton* o : OptSeparadores) o->setChecked(false);
    });
    Seguir([&] { Enfocar(otro); });
  } else {
    Seguir([&] { otro->setEnabled(false); });
    Seguir([&] {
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
      ChkOtroSeparador->setChecked(false);
      txtFields[3]->setEnabled(false);
    }
  });
  Seguir([&] { txtFields[3]->clear(); });
}

// --- Structure grid --------------------------------------------------------------------------

void FrmTA_Interface::MostrarFilaEstructura(GrillaPaginada& g, int fila, int b) {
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

void FrmTA_Interface::brwtxt_GotFocus(int Index) {
  QLineEdit* caja = brwtxt[Index];
  const QString campo = Controles::DataField(caja).trimmed();
  QComboBox* lista = nullptr;
  if (campo.compare(QLatin1String("TIPO"), Qt::CaseInsensitive) == 0) lista = CmbTipoDato;
  else if (campo.compare(QLatin1String("FORMATO"), Qt::CaseInsensitive) == 0) lista = CmbFormato;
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
  CampoActualBrw = std::int16_t(Index);
  CampoActual = CampoActualEquiv = CampoActualEquivCta = CampoActualCond = -2;
  UtilTav1->SetHabilitaConsultar(!Controles::Tag(caja).trimmed().isEmpty());
  Controles::MarcarFoco(caja, QStringLiteral(" "));
}

void FrmTA_Interface::brwtxt_KeyDown(int Index, int KeyCode, int Shift) { Grilla_KeyDown(Estructura, Index, KeyCode, Shift); }

void FrmTA_Interface::brwtxt_MouseDown(int Index, int Button) {
  CampoActualBrw = std::int16_t(Index);
  CampoActual = CampoActualEquiv = CampoActualEquivCta = CampoActualCond = -2;
  if (Button == 2) ConsultaCampo();
}

void FrmTA_Interface::brwtxt_LostFocus(int Index) { Campo_Valida(brwtxt[Index], Index, false); }

void FrmTA_Interface::AbrirListaDeTipos(const QString& tipo) {
  // A row without a type starts as text, whatever the row before was given: a type is
  // chosen, never inherited.
  const int item = tipo.isEmpty() ? 0 : CmbTipoDato->findText(tipo, Qt::MatchFixedString);
  if (item >= 0) CmbTipoDato->setCurrentIndex(item);
  else CmbTipoDato->setCurrentText(tipo);
}

QStringList FrmTA_Interface::FormatosDe(const QString& tipo) {
  if (Es(tipo, "FECHA"))
    return {"DD-MM-AA", "DD-MM-AAAA", "DD/MM/AA", "DD/MM/AAAA", "DDMMAA", "DDMMAAAA", "MM-DD-AA",
            "MM-DD-AAAA", "MM/DD/AA", "MM/DD/AAAA", "MMDDAA", "MMDDAAAA", "AAMMDD", "AAAAMMDD"};
  if (Es(tipo, "NUMÉRICO")) return {QStringLiteral("S.Dec(Punto)"), QStringLiteral("S.Dec(Coma)")};
  return {};
}

void FrmTA_Interface::CmbTipoDato_Click() {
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

void FrmTA_Interface::CmbFormato_Click() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 0 || i >= brwtxt.size()) return;
  brwtxt[i]->setText(CmbFormato->currentText());
  brwtxt_LostFocus(i);
}

void FrmTA_Interface::LlenarFormatos(int i, const QString& actual) {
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

void FrmTA_Interface::ListaEstructura_KeyDown(QComboBox* lista, int KeyCode) {
  const int i = Controles::Tag(lista).toInt();
  if (i >= 0 && i < brwtxt.size()) brwtxt_KeyDown(i, KeyCode == Qt::Key_Return ? kEnter : KeyCode, 0);
}
