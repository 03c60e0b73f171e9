// The calculation-sheet screen's grid: a page of the sheets on show, its columns, the
// cell editor of the adjusted cost and the keys of the boxes, the grid and the editor.
#include "assets/FrmCalculo_Bienes.h"
#include "assets/FrmCalculo_BienesInterno.h"

#include "assets/GeneracionPlanillas.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

using namespace CalculoBienes;

namespace {

// Windows virtual key codes, not Qt's. The event filter translates the Qt keys into these before
// calling EditKeyCode and MSFlexGrid1_KeyPress.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;

}  // namespace

void FrmCalculo_Bienes::MsFlex_Inicializa() {
  TxtEdit->hide();
  // Held up while the code itself changes the cells, as in MostrarPagina, and lowered as soon as
  // the grid is stable again.
  moviendo_ = true;
  MSFlexGrid1->clear();
  MSFlexGrid1->setRowCount(0);
  MSFlexGrid1->setColumnCount(PlanillaCalculo::Columnas);
  moviendo_ = false;
  const auto& anchos = AnchosColumnas();
  for (int c = 0; c < PlanillaCalculo::Columnas; ++c) {
    MSFlexGrid1->setColumnWidth(c, Px(anchos[c]));
    // The columns from ColGrabado on are hidden but still filled: MSFlexGrid1_KeyPress reads
    // ColGrabado to decide whether a row may be edited.
    MSFlexGrid1->setColumnHidden(c, c >= PlanillaCalculo::ColGrabado);
  }
  AjustarColumnas();
}

// Measures the texts now in the grid, so it has to run after they are set; MostrarPagina calls it
// once its cells are filled.
void FrmCalculo_Bienes::AjustarColumnas() {
  // The designed widths were measured for another system's fonts: a column is as
  // wide as its longest text at the font in use needs, never narrower than designed.
  const auto& anchos = AnchosColumnas();
  const QFontMetrics medida = MSFlexGrid1->fontMetrics();
  // Room around the text: the style's focus margin plus one pixel on both sides, and the width of
  // one digit to spare.
  const int margen = 2 * (MSFlexGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid1) + 1) +
                     medida.horizontalAdvance(QLatin1Char('0'));
  int x = MSFlexGrid1->x() + MSFlexGrid1->frameWidth();
  int total = 0;
  // Goes over the columns that have a title label; x carries the left edge of the next one,
  // starting just inside the grid's frame.
  for (int c = 0; c < static_cast<int>(lblTitulo.size()); ++c) {
    int ancho = Px(anchos[c]);
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
      if (const QTableWidgetItem* item = MSFlexGrid1->item(r, c))
        ancho = std::max(ancho, medida.horizontalAdvance(item->text()) + margen);
    MSFlexGrid1->setColumnWidth(c, ancho);
    // The titles stand over their columns.
    lblTitulo[c]->setGeometry(x, lblTitulo[c]->y(), ancho, lblTitulo[c]->height());
    x += ancho;
    total += ancho;
  }
  // The heading shared by the depreciation columns spans from the first title's left edge to the
  // last one's right edge: titles at 300 and 380, the last 70 wide, give a width of 150. It comes
  // after the loop because it reads the positions just set.
  if (QLabel* grupo = FrmDetalle->findChild<QLabel*>(QStringLiteral("lblDepreciaciones"))) {
    const QLabel* primera = lblTitulo[PlanillaCalculo::ColDepEjercicio];
    const QLabel* ultima = lblTitulo[PlanillaCalculo::ColDepAcumulada];
    grupo->setGeometry(primera->x(), grupo->y(), ultima->x() + ultima->width() - primera->x(), grupo->height());
  }
  // The window widens by what the columns need beyond the grid.
  const int necesario = total + 2 * MSFlexGrid1->frameWidth() + MSFlexGrid1->verticalScrollBar()->sizeHint().width();
  // If the columns need 820 and the grid has 780, the window grows by 40. A negative difference is
  // ignored, so the window is never made narrower here.
  const int falta = necesario - MSFlexGrid1->width();
  if (falta > 0) resize(width() + falta, height());
}

// Copies the page loaded in Planilla to the grid and the header labels. It reads nothing from the
// cells, so an edit must reach Planilla before this runs or it is overwritten.
void FrmCalculo_Bienes::MostrarPagina() {
  const int cantidad = Planilla.CantidadFilas();
  // Taken before the rows are touched, since emptying the grid loses the current cell. It is
  // restored below only if its row still exists in the new page.
  const int fila = MSFlexGrid1->currentRow(), columna = MSFlexGrid1->currentColumn();
  moviendo_ = true;
  if (MSFlexGrid1->rowCount() != cantidad) {
    // Going through zero discards the old items, so the loop creates them afresh; with the same
    // number of rows the items are reused and just their text changes.
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setRowCount(cantidad);
  }
  for (int r = 0; r < cantidad; ++r) {
    for (int c = 0; c < PlanillaCalculo::Columnas; ++c) {
      QTableWidgetItem* item = MSFlexGrid1->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        const bool centrada = c == PlanillaCalculo::ColFechaCierre || c == PlanillaCalculo::ColPeriodoCalculo;
        item->setTextAlignment((centrada ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        MSFlexGrid1->setItem(r, c, item);
      }
      item->setText(Planilla.Celda(r, c));
    }
    MSFlexGrid1->setRowHidden(r, Planilla.FilaOculta(r));
  }
  if (fila >= 0 && fila < cantidad) MSFlexGrid1->setCurrentCell(fila, columna);
  moviendo_ = false;
  AjustarColumnas();
  // Set after the rows exist, because a scroll bar clamps its value to the range it has at that
  // moment.
  MSFlexGrid1->verticalScrollBar()->setValue(Planilla.FilaSuperior());

  const PlanillaCalculo::Cabecera& cab = Planilla.Encabezado();
  lblCodigo->setText(cab.lblCodigo);
  lblID->setText(cab.lblID);
  lblCta_Identificacion->setText(cab.lblCta_Identificacion);
  lblDepreciacion->setText(cab.lblDepreciacion);
  lblDepreciacionAcumulada->setText(cab.lblDepreciacionAcumulada);
  lblPagina->setText(cab.lblPagina);
  lblPlanilla->setText(cab.lblPlanilla);
  lblDadoDeBaja->setText(cab.lblDadoDeBaja);
  // The sheet file holds codes only; the name comes from the asset register.
  QString nombre;
  // The name starts empty, so a lookup that assigns nothing clears the label instead of leaving
  // the previous asset's name under the new code.
  Procedimiento(QStringLiteral("Cargar_Pagina")).Paso([&] {
    nombre = GeneracionPlanillas::NombreDelBien(cab.lblCodigo, cab.lblID);
  });
  lblDescripcion->setText(nombre);
  lblDescripcion->setToolTip(nombre);
  AcomodarCabecera(true);
}

void FrmCalculo_Bienes::Cargar_Pagina(const QString& nroPlanilla) {
  // A clean-up of this program's files may have taken the file away since.
  if (!QFile::exists(Planilla.ArchivoPlanillas)) return;
  // Planilla has to hold the new page before it is shown. When the file is gone neither step runs
  // and the page on screen stays as it was.
  Planilla.Cargar_Pagina(nroPlanilla);
  MostrarPagina();
}

// --- Cell editor --------------------------------------------------------------------------------

void FrmCalculo_Bienes::MSFlexGrid1_KeyPress(int& tecla) {
  const int fila = MSFlexGrid1->currentRow();
  if (fila < 0) return;
  const QTableWidgetItem* grabado = MSFlexGrid1->item(fila, PlanillaCalculo::ColGrabado);
  // A row with -1 in its hidden ColGrabado column is closed to editing, and the key is dropped
  // without opening the editor.
  if (grabado && vbrt::Trim(grabado->text()) == QStringLiteral("-1")) return;
  EditarCelda(MSFlexGrid1, TxtEdit, tecla);
}

void FrmCalculo_Bienes::EditarCelda(QTableWidget* grilla, QLineEdit* caja, int tecla) {
  const int fila = grilla->currentRow();
  // The adjusted cost can be edited in the last row alone: with five rows, only row 4 passes.
  if (grilla->currentColumn() != PlanillaCalculo::ColCaVc || fila < 0 || grilla->rowCount() != fila + 1) return;
  // Enter, space and the control characters open the editor on the present value with the cursor
  // at its end; any other key replaces the value with that character.
  if (tecla >= 0 && tecla <= 32) {
    const QTableWidgetItem* item = grilla->item(fila, PlanillaCalculo::ColCaVc);
    caja->setText(item ? item->text() : QString());
    caja->setCursorPosition(static_cast<int>(caja->text().size()));
  } else {
    caja->setText(QString(QChar(static_cast<char16_t>(tecla))));
    caja->setCursorPosition(1);
  }
  const QRect celda = grilla->visualRect(grilla->model()->index(fila, PlanillaCalculo::ColCaVc));
  // The editor is not a child of the viewport, so the cell's corner is converted to the
  // coordinates of the editor's parent. mapTo requires that parent to be an ancestor of the
  // viewport.
  caja->setGeometry(QRect(grilla->viewport()->mapTo(caja->parentWidget(), celda.topLeft()), celda.size()));
  caja->setFont(grilla->font());
  // From here the visible editor means an edit in progress: MSFlexGrid1_GotFocus and
  // MSFlexGrid1_LeaveCell do nothing while it is hidden.
  caja->show();
  caja->raise();
  caja->setFocus();
}

// Returning the focus to the grid is what stores the edit, through MSFlexGrid1_GotFocus, so this
// is more than a cosmetic step.
void FrmCalculo_Bienes::EnfocarGrilla() {
  MSFlexGrid1->setFocus();
  // Without an active window Qt delivers no focus event: its handling runs here.
  if (!MSFlexGrid1->hasFocus()) MSFlexGrid1_GotFocus();
}

void FrmCalculo_Bienes::EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int /*shift*/) {
  Procedimiento p(QStringLiteral("EditKeyCode"), PasarPorAlto5);
  // Stores the edit before any movement. MSFlexGrid1_GotFocus writes to the current row, so moving
  // first would take the value to the wrong place.
  auto volver = [&] {
    p.Paso([&] { EnfocarGrilla(); });
    p.Paso([] { QCoreApplication::processEvents(); });
  };
  switch (tecla) {
    case kEnter:
      volver();
      p.Paso([&] {
        const int fila = grilla->currentRow(), columna = grilla->currentColumn();
        // Enter moves one column to the right; from the last column it goes to column 1 of the
        // next row, and in the last row it stays put.
        if (columna == PlanillaCalculo::Columnas - 1) {
          if (fila + 1 < grilla->rowCount()) grilla->setCurrentCell(fila + 1, 1);
        } else {
          grilla->setCurrentCell(fila, columna + 1);
        }
      });
      break;
    case kEscape:
      // Hidden before the grid takes the focus: MSFlexGrid1_GotFocus then finds no editor open and
      // the typed text is dropped. The reverse order would store it.
      p.Paso([&] { caja->hide(); });
      p.Paso([&] { EnfocarGrilla(); });
      break;
    case kArriba:
      volver();
      p.Paso([&] {
        if (grilla->currentRow() > 0) grilla->setCurrentCell(grilla->currentRow() - 1, grilla->currentColumn());
      });
      break;
    case kAbajo:
      volver();
      p.Paso([&] {
        if (grilla->currentRow() < grilla->rowCount() - 1)
          grilla->setCurrentCell(grilla->currentRow() + 1, grilla->currentColumn());
      });
      break;
    default:
      break;
  }
}

// Filters one character for the cost: setting the key to 0 swallows it. It looks at single
// characters; whether the whole text is a number is for CostoTecleado to decide.
void FrmCalculo_Bienes::TxtEdit_KeyPress(int& tecla) {
  const QChar c(static_cast<char16_t>(tecla));
  if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
    const QString separador = Controles::SeparadorDecimal();
    // Both the comma and the point give the system's decimal separator, so either key serves; a
    // second separator is swallowed.
    tecla = vbrt::Trim(TxtEdit->text()).contains(separador) ? 0 : separador.at(0).unicode();
  } else if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && tecla != 8) {
    tecla = 0;
  }
}

void FrmCalculo_Bienes::MSFlexGrid1_GotFocus() {
  if (TxtEdit->isHidden()) return;
  const int fila = MSFlexGrid1->currentRow();
  const QString texto = TxtEdit->text();
  // Hidden before the text is judged, so if the focus reaches the grid again meanwhile, the same
  // edit is not handled twice.
  TxtEdit->hide();
  if (fila < 0 || fila >= Planilla.CantidadFilas()) return;
  const std::optional<QString> importe = CostoTecleado(texto);
  if (!importe) return;
  // The change goes through Planilla and the whole page is then shown again, so other cells it
  // alters appear as well.
  Planilla.CambiarCostoAjustado(fila, *importe);
  MostrarPagina();
}

// Nullopt means refused, and the caller leaves the cell alone. An empty text is a valid answer and
// comes back as it is, which empties the cell.
std::optional<QString> FrmCalculo_Bienes::CostoTecleado(const QString& texto) {
  // The program's one rule for typed numbers: what it cannot read, or reads two ways,
  // is refused naming the column, and the cell keeps its value.
  if (vbrt::Trim(texto).isEmpty()) return texto;
  const QString rotulo = QString::fromUtf8(kTitulos[PlanillaCalculo::ColCaVc].ayuda);
  const std::optional<Currency> importe =
      Rechazo::LeerNumero(MSFlexGrid1, rotulo, texto, QStringLiteral("Aviso al Operador"));
  if (!importe) return std::nullopt;
  return vbrt::CStr(*importe);
}

// Stores an edit still open when the current cell changes. The cell left comes in the arguments,
// because the grid's current cell may already be another.
void FrmCalculo_Bienes::MSFlexGrid1_LeaveCell(int fila, int columna) {
  if (TxtEdit->isHidden()) return;
  const QString texto = TxtEdit->text();
  TxtEdit->hide();
  // The page may have fewer rows by now than when the editor was opened; a row that no longer
  // exists is not written.
  if (fila < Planilla.CantidadFilas()) {
    const std::optional<QString> importe = CostoTecleado(texto);
    if (!importe) return;
    Planilla.SetCelda(fila, columna, *importe);
    // Updates just this item, without showing the page again as MSFlexGrid1_GotFocus does.
    if (QTableWidgetItem* item = MSFlexGrid1->item(fila, columna)) item->setText(*importe);
  }
}

// --- Keys --------------------------------------------------------------------------------------

bool FrmCalculo_Bienes::eventFilter(QObject* watched, QEvent* event) {
  const int indice = Controles::IndiceDe(watched);
  // The index alone is not enough: the object must be the very box stored at that position.
  const bool esCaja = indice >= 0 && indice < txtFields.size() && txtFields[indice] == watched;
  if (event->type() == QEvent::FocusIn) {
    if (esCaja)
      Procedimiento(QStringLiteral("txtfields_GotFocus")).Paso([&] { txtfields_GotFocus(indice); });
    else if (watched == MSFlexGrid1)
      Procedimiento(QStringLiteral("MSFlexGrid1_GotFocus")).Paso([this] { MSFlexGrid1_GotFocus(); });
    // Focus events are acted upon but never consumed, so the widget still does its own handling.
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* ke = static_cast<QKeyEvent*>(event);
  const QString texto = ke->text();
  // Keys that give no single character, such as the arrows, become -1 and so fall below 32 in the
  // tests that follow.
  const int caracter = texto.size() == 1 ? texto.at(0).unicode() : -1;
  const bool enter = Controles::EsTeclaConfirmar(ke->key());

  if (esCaja) {
    bool consumida = enter;
    Procedimiento(QStringLiteral("txtfields_KeyDown")).Paso([&] {
      txtfields_KeyDown(indice, ke->key(), int(ke->modifiers()));
    });
    // Enter is consumed here, since txtfields_KeyDown has already checked the box and moved on;
    // control keys are left for the box itself to handle.
    if (consumida || caracter < 32 || caracter == 127) return consumida;
    int tecla = caracter;
    Procedimiento(QStringLiteral("txtfields_KeyPress")).Paso([&] { txtfields_KeyPress(indice, tecla); });
    if (tecla == caracter) return false;
    // A changed key, such as "a" turned into "A", is inserted by hand and the original event
    // consumed; otherwise both characters would appear. A key of 0 inserts nothing.
    if (tecla > 0) txtFields[indice]->insert(QString(QChar(static_cast<char16_t>(tecla))));
    return true;
  }
  if (watched == TxtEdit) {
    int codigo = enter ? kEnter : 0;
    if (ke->key() == Qt::Key_Escape) codigo = kEscape;
    if (ke->key() == Qt::Key_Up) codigo = kArriba;
    if (ke->key() == Qt::Key_Down) codigo = kAbajo;
    // These keys end or move the edit, so they are taken before the line edit can use them.
    if (codigo) {
      EditKeyCode(MSFlexGrid1, TxtEdit, codigo, int(ke->modifiers()));
      return true;
    }
    // Keys without a printable character go straight to the line edit. Backspace is the exception:
    // it passes through TxtEdit_KeyPress, which leaves it unchanged, and so reaches the line edit
    // as well.
    if (caracter < 32 && caracter != 8) return false;
    int tecla = caracter;
    Procedimiento(QStringLiteral("TxtEdit_KeyPress")).Paso([&] { TxtEdit_KeyPress(tecla); });
    if (tecla == caracter) return false;
    if (tecla > 0) TxtEdit->insert(QString(QChar(static_cast<char16_t>(tecla))));
    return true;
  }
  if (watched == MSFlexGrid1) {
    // The toolbar has first call on the grid's keys; what it does not take may open the editor or,
    // having no character, is left to the grid for moving about.
    if (UtilTav1->ProcesarTecla(ke->key())) return true;
    if (!enter && (caracter < 32 || caracter == 127)) return false;
    int tecla = enter ? kEnter : caracter;
    Procedimiento(QStringLiteral("MSFlexGrid1_KeyPress")).Paso([&] { MSFlexGrid1_KeyPress(tecla); });
    // Consumed even when no editor opened, so that the table does not start its own search by
    // typed text.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
