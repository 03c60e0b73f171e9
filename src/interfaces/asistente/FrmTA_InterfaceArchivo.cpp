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
    colocandoLista_ = true;
    if (!caja->text().trimmed().isEmpty()) lista->setCurrentText(caja->text().trimmed());
    lista->show();
    otra->hide();
    Superponer(lista, caja);
    Controles::SetTag(lista, QString::number(Index));
    lista->setFocus();
    caja->setText(lista->currentText().trimmed());
    colocandoLista_ = false;
    // The box's leaving and the list's own focus handling run once the box's focus
    // handling has finished, so the box is checked with the text it now holds.
    brwtxt_LostFocus(Index);
    if (lista == CmbFormato) CmbFormato_GotFocus();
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

void FrmTA_Interface::CmbTipoDato_Click() {
  const int i = Controles::Tag(CmbTipoDato).toInt();
  if (i >= 0 && i < brwtxt.size()) brwtxt[i]->setText(CmbTipoDato->currentText());
}

void FrmTA_Interface::CmbFormato_Click() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i >= 0 && i < brwtxt.size()) brwtxt[i]->setText(CmbFormato->currentText());
}

void FrmTA_Interface::CmbFormato_GotFocus() {
  const int i = Controles::Tag(CmbFormato).toInt();
  if (i < 2 || i >= brwtxt.size()) return;
  const QString tipo = brwtxt[i - 2]->text().trimmed();
  colocandoLista_ = true;
  CmbFormato->clear();
  if (Es(tipo, "FECHA")) {
    CmbFormato->addItems({"DD-MM-AA", "DD-MM-AAAA", "DD/MM/AA", "DD/MM/AAAA", "DDMMAA", "DDMMAAAA", "MM-DD-AA",
                          "MM-DD-AAAA", "MM/DD/AA", "MM/DD/AAAA", "MMDDAA", "MMDDAAAA", "AAMMDD", "AAAAMMDD"});
    const QString actual = brwtxt[i]->text().trimmed();
    CmbFormato->setCurrentText(actual.isEmpty() ? QStringLiteral("DDMMAAAA") : actual);
  } else if (Es(tipo, "NUMÉRICO")) {
    CmbFormato->addItems({QStringLiteral("S.Dec(Punto)"), QStringLiteral("S.Dec(Coma)")});
    CmbFormato->setCurrentIndex(0);
  } else if (Es(tipo, "TEXTO")) {
    brwtxt[i]->clear();
  }
  colocandoLista_ = false;
  // The box holds what the list now shows, the layout of this row's type, and not
  // what the list held for the row before.
  if (CmbFormato->count() > 0 && brwtxt[i]->text().trimmed() != CmbFormato->currentText()) {
    brwtxt[i]->setText(CmbFormato->currentText());
    brwtxt_LostFocus(i);
  }
}

void FrmTA_Interface::ListaEstructura_KeyDown(QComboBox* lista, int KeyCode) {
  const int i = Controles::Tag(lista).toInt();
  if (i >= 0 && i < brwtxt.size()) brwtxt_KeyDown(i, KeyCode == Qt::Key_Return ? kEnter : KeyCode, 0);
}
