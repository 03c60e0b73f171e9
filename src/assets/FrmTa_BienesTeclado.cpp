// The fixed-asset account screen: the grid's cell editor and the keys and mouse of the
// grid and its edit box.
#include "assets/FrmTa_Bienes.h"

#include "app/KTStuffContable.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/EventoPantalla.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace {
constexpr int kEnter = 13;

// The tests take both the plain codes that code passes on (13, 27) and the Qt::Key values that
// QKeyEvent::key() gives, so one handler serves both.
bool EsEnter(int tecla) { return tecla == kEnter || tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
bool EsEscape(int tecla) { return tecla == 27 || tecla == Qt::Key_Escape; }
bool EsArriba(int tecla) { return tecla == 38 || tecla == Qt::Key_Up; }
bool EsAbajo(int tecla) { return tecla == 40 || tecla == Qt::Key_Down; }

}  // namespace

// --- Edit box -----------------------------------------------------------------------------------

void FrmTa_Bienes::Brw_Propiedades(int columna) {
  // A column outside Columnas leaves the box bound to the column it had.
  if (columna < 0 || columna >= static_cast<int>(Columnas.size())) return;
  QLineEdit* caja = BrwTxt[0];
  const TipoColumna& c = Columnas[columna];
  Controles::SetDataField(caja, c.CampoDato);
  caja->setEnabled(c.Editable);
  caja->setMaxLength(c.Ancho);
  Controles::SetTag(caja, c.Tabla);
}

void FrmTa_Bienes::UbicarCaja(QLineEdit* caja) {
  // Row() and Col() count the fixed row and column as 0 while the model starts at the first data
  // cell, hence the -1. On a fixed cell the index is invalid and the box stays where it was.
  const QModelIndex indice = FgBienes->model()->index(Row() - 1, Col() - 1);
  if (!indice.isValid()) return;
  const QRect celda = FgBienes->visualRect(indice);
  // visualRect answers in viewport coordinates, and the box is placed in the screen's.
  caja->setGeometry(QRect(FgBienes->viewport()->mapTo(this, celda.topLeft()), celda.size()));
  caja->raise();
}

void FrmTa_Bienes::MostrarCaja(QLineEdit* caja) {
  // The copy for Esc is taken only as the edit opens. A later call with the box on show just
  // places it again, so Esc still goes back to the value before the edit.
  if (caja->isHidden()) {
    filaEditada_ = Row();
    columnaEditada_ = Col();
    celdaAntes_ = TextMatrix(filaEditada_, columnaEditada_);
    lineaAntes_.reset();
    // Left empty when the row has no line in the store yet; DevolverCelda tells an added line by
    // that.
    if (filaEditada_ >= 0 && filaEditada_ <= UltimaLinea()) lineaAntes_ = Lineas[filaEditada_];
  }
  UbicarCaja(caja);
  caja->show();
}

void FrmTa_Bienes::DevolverCelda() {
  // Both are -1 once a cell has been given back, so a second call does nothing until MostrarCaja
  // takes a new copy.
  if (filaEditada_ < 1 || columnaEditada_ < 1) return;
  if (lineaAntes_ && filaEditada_ <= UltimaLinea()) Lineas[filaEditada_] = *lineaAntes_;
  SetTextMatrix(filaEditada_, columnaEditada_, celdaAntes_);
  // A line the edit added to the store is left as an empty one: the repaint shows it.
  if (filaEditada_ <= UltimaLinea() && !lineaAntes_) Asiento_BlanqueaLinea(filaEditada_);
  MostrarLinea(filaEditada_);
  filaEditada_ = columnaEditada_ = -1;
}

// A hidden box is how the other handlers know that no edit is open, so every way out of an edit
// has to pass here after the text has been used.
void FrmTa_Bienes::OcultarCaja(QLineEdit* caja) {
  caja->clear();
  caja->hide();
}

void FrmTa_Bienes::EditarCelda(QTableWidget* grilla, QLineEdit* caja, int& tecla) {
  const int fila = Row(), columna = Col();
  // Enter on a filled or optional cell just moves on. On an empty mandatory cell it falls through
  // and, 13 being within 0 to 32, opens the box on the cell's text.
  if (tecla == kEnter) {
    if (!(Columnas[columna].Obligatoria && TextMatrix(fila, columna).trimmed().isEmpty())) {
      MSFlex_EditKeyCode(grilla, caja, kEnter, 0);
      return;
    }
  }
  // The fixed row and column hold no data.
  if (fila < 1 || columna < 1 || !Columnas[columna].Editable) return;
  // Codes up to 32 keep the cell's text with the cursor at its end; a higher one replaces it.
  // Typing A (65) over "120" opens the box with "A" and the cursor after it.
  if (tecla >= 0 && tecla <= 32) {
    caja->setText(TextMatrix(fila, columna));
    caja->setCursorPosition(static_cast<int>(caja->text().size()));
  } else {
    caja->setText(QString(QChar(static_cast<char16_t>(tecla))));
    caja->setCursorPosition(1);
  }
  Brw_Propiedades(columna);
  MostrarCaja(caja);
  if (caja->isEnabled()) caja->setFocus();
  Controles::FiltrarTecla(caja, tecla);
}

// Focus reaching the grid is what stores an open edit: FgBienes_GotFocus writes the box into the
// current cell and hides it. Callers therefore come here before they move Row or Col.
void FrmTa_Bienes::EnfocarGrilla(QTableWidget* grilla) {
  grilla->setFocus();
  // Without an active window Qt delivers no focus event: its handling runs here.
  if (!grilla->hasFocus()) FgBienes_GotFocus();
}

void FrmTa_Bienes::SiguienteFila(QTableWidget* grilla) {
  EnfocarGrilla(grilla);
  QCoreApplication::processEvents();
  // Rows() counts the fixed row. With 5 rows, row 3 moves to 4 in the same column; from row 4 a
  // sixth row is added and the cursor goes to its column 1.
  if (Row() <= Rows() - 2) {
    SetRow(Row() + 1);
  } else {
    SetRows(Rows() + 1);
    SetRow(Rows() - 1);
    SetCol(1);
  }
}

void FrmTa_Bienes::SiguienteColumna(QTableWidget* grilla) {
  EnfocarGrilla(grilla);
  const int ultima = static_cast<int>(Columnas.size()) - 1;
  int columna = Col();
  if (columna == ultima) {
    SiguienteFila(grilla);
    // The search below adds one before it looks, so 0 makes it begin at column 1 of the new row.
    columna = 0;
  }
  // Stops at the last column even when that is not editable. With columns 1 and 2 editable and 4
  // the last, leaving 2 reaches 4, and the test below goes on to column 1 of the next row.
  do {
    ++columna;
  } while (columna < ultima && !Columnas[columna].Editable);
  SetCol(columna);
  if (columna == ultima && !Columnas[ultima].Editable) {
    SiguienteFila(grilla);
    SetCol(1);
  }
}

void FrmTa_Bienes::MSFlex_EditKeyCode(QTableWidget* grilla, QLineEdit* caja, int tecla, int /*shift*/) {
  // Error 5 goes on with the next step; any other leaves silently.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (...) {
      return Procedimiento::ErrorActual().Number() == VbErr::InvalidProcedureCall;
    }
  };
  // A key that matches none of the branches leaves this true, so the scrolling step at the end
  // still runs.
  bool seguir = true;
  if (EsEscape(tecla)) {
    seguir = paso([&] {
      // The cell is given back and the box hidden before the grid takes the focus. The other way
      // round, FgBienes_GotFocus would find the box on show and write the abandoned text into the
      // cell.
      if (!caja->isHidden()) DevolverCelda();
    }) && paso([&] { OcultarCaja(caja); }) && paso([&] { EnfocarGrilla(grilla); });
  } else if (EsEnter(tecla)) {
    seguir = paso([&] { SiguienteColumna(grilla); });
  } else if (EsArriba(tecla)) {
    seguir = paso([&] { EnfocarGrilla(grilla); }) && paso([&] { QCoreApplication::processEvents(); }) &&
             paso([&] {
               if (Row() > 1) SetRow(Row() - 1);
             });
  } else if (EsAbajo(tecla)) {
    seguir = paso([&] { SiguienteFila(grilla); });
  }
  if (!seguir) return;
  // The current cell's lower edge below the middle of the grid: one row further down.
  paso([&] {
    const QModelIndex indice = grilla->model()->index(Row() - 1, Col() - 1);
    if (!indice.isValid()) return;
    const QRect celda = grilla->visualRect(indice);
    const int arriba = grilla->viewport()->y() + celda.top();
    // In a grid 300 high, a cell whose lower edge is at 155 scrolls (310 is over 300) and one at
    // 145 does not.
    if (grilla->height() < 2 * (arriba + celda.height())) SetTopRow(TopRow() + 1);
  });
}

// --- Events -------------------------------------------------------------------------------------

void FrmTa_Bienes::FgBienes_Click() {
  CampoActual = 0;
  // The clamp keeps the index within 0 to 4, so Columnas must hold at least five entries.
  const TipoColumna& c = Columnas[std::clamp(Col(), 0, 4)];
  UtilTav1->SetHabilitaConsultar(c.Editable && !c.Tabla.trimmed().isEmpty());
}

void FrmTa_Bienes::FgBienes_EnterCell() {
  CampoActual = 0;
  UtilTav1->SetHabilitaConsultar(!Columnas[std::clamp(Col(), 0, 4)].Tabla.trimmed().isEmpty());
  // The row being left is drawn again while FilaActual still names it; a move within one row draws
  // it only once, below.
  if (Row() != FilaActual) MostrarLinea(FilaActual);
  FilaActual = Row();
  Brw_Propiedades(Col());
  MostrarLinea(FilaActual);
}

void FrmTa_Bienes::FgBienes_GotFocus() {
  CampoActual = 0;
  UtilTav1->SetHabilitaConsultar(!Columnas[std::clamp(Col(), 0, 4)].Tabla.trimmed().isEmpty());
  QLineEdit* caja = BrwTxt[0];
  if (caja->isHidden()) return;
  // The text is stored here without Campo_Valida; the confirming keys have run it in
  // BrwTxt_KeyDown before the focus moves.
  if (Row() >= 1 && Col() >= 1) SetTextMatrix(Row(), Col(), caja->text());
  OcultarCaja(caja);
}

// The cell left comes as arguments because Row() and Col() may already name the new one.
void FrmTa_Bienes::FgBienes_LeaveCell(int fila, int columna) {
  QLineEdit* caja = BrwTxt[0];
  if (caja->isHidden()) return;
  SetTextMatrix(fila, columna, caja->text());
  Campo_Valida(caja, 0, false);
  OcultarCaja(caja);
}

void FrmTa_Bienes::CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior) {
  Evento(QStringLiteral("FgBienes_RowColChange"), [&] {
    // Leaving goes before entering: FgBienes_EnterCell binds the box to the new column, and
    // Campo_Valida has to see it still bound to the old one. A negative index means there is no
    // such cell.
    if (filaAnterior >= 0 && columnaAnterior >= 0) FgBienes_LeaveCell(filaAnterior + 1, columnaAnterior + 1);
    if (fila >= 0 && columna >= 0) FgBienes_EnterCell();
  });
}

void FrmTa_Bienes::FgBienes_KeyPress(int& tecla) { EditarCelda(FgBienes, BrwTxt[0], tecla); }

void FrmTa_Bienes::FgBienes_DblClick() {
  // 32 counts as a key that keeps the text, so a double click edits the present value.
  int tecla = 32;
  EditarCelda(FgBienes, BrwTxt[0], tecla);
}

void FrmTa_Bienes::FgBienes_Scroll() {
  if (desplazando_ || BrwTxt[0]->isHidden()) return;
  // The box does not move with the cells, so scrolling ends the edit as Enter does. A further
  // scroll from SetTopRow finds the box hidden and returns above.
  MSFlex_EditKeyCode(FgBienes, BrwTxt[0], kEnter, 0);
}

void FrmTa_Bienes::BrwTxt_GotFocus(int /*indice*/) {
  CampoActual = 0;
  Brw_Propiedades(Col());
}

void FrmTa_Bienes::BrwTxt_KeyDown(int indice, int tecla, int shift) {
  QLineEdit* caja = BrwTxt[CampoActual];
  if (caja->isHidden()) MostrarCaja(caja);
  if (!Controles::EsTeclaConfirmar(tecla)) return;
  int enter = kEnter;
  Controles::FiltrarTecla(caja, enter);
  Campo_Valida(caja, indice, true);
  // A rejected value keeps the box open on its cell; nothing has moved yet.
  if (HayError) return;
  MSFlex_EditKeyCode(FgBienes, caja, tecla, shift);
}

void FrmTa_Bienes::BrwTxt_KeyPress(int /*indice*/, int& tecla) {
  Controles::FiltrarTecla(BrwTxt[0], tecla);
  tecla = KTStuffContable::MayusculaTecla(static_cast<std::int16_t>(tecla));
}

void FrmTa_Bienes::BrwTxt_MouseDown(int /*indice*/, int boton) {
  if (boton == 2) ConsultaCampo();
}

bool FrmTa_Bienes::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* caja = BrwTxt.value(0);
  if (event->type() == QEvent::KeyPress && (watched == caja || watched == FgBienes)) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // The screen sees every key first: the toolbar's shortcuts.
    if (UtilTav1->ProcesarTecla(ke->key())) return true;
    const QString texto = ke->text();
    // Keys that give no single character, such as the arrows, become -1 and fail the range tests
    // below.
    const int caracter = texto.size() == 1 ? texto.at(0).unicode() : -1;
    if (watched == caja) {
      // Esc gives up the edit: the cell is given back, whatever the check said of it.
      if (EsEscape(ke->key())) {
        Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { MSFlex_EditKeyCode(FgBienes, caja, 27, 0); });
        return true;
      }
      if (Controles::EsTeclaConfirmar(ke->key())) {
        Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { BrwTxt_KeyDown(0, ke->key(), int(ke->modifiers())); });
        return true;
      }
      Evento(QStringLiteral("BrwTxt_KeyDown"), [&] { BrwTxt_KeyDown(0, ke->key(), int(ke->modifiers())); });
      // Control characters, such as Backspace (8) and Delete (127), go to the edit box unfiltered.
      if (caracter < 32 || caracter == 127) return false;
      int tecla = caracter;
      BrwTxt_KeyPress(0, tecla);
      // A changed key is inserted here and the original swallowed: if 97 comes back as 65, "A"
      // goes in. Zero or less drops the key, and an unchanged one is left to the edit box.
      if (tecla != caracter) {
        if (tecla > 0) caja->insert(QString(QChar(static_cast<char16_t>(tecla))));
        return true;
      }
      return false;
    }
    if (EsEnter(ke->key()) || (caracter >= 32 && caracter != 127)) {
      // Both Enter keys become 13, the only form EditarCelda tests for.
      int tecla = EsEnter(ke->key()) ? kEnter : caracter;
      Evento(QStringLiteral("FgBienes_KeyPress"), [&] { FgBienes_KeyPress(tecla); });
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::FocusIn) {
    // Nothing is returned here, so Qt's own focus handling still follows.
    if (watched == FgBienes) Evento(QStringLiteral("FgBienes_GotFocus"), [this] { FgBienes_GotFocus(); });
    else if (watched == caja) BrwTxt_GotFocus(0);
  } else if (event->type() == QEvent::MouseButtonPress && watched == caja) {
    auto* me = static_cast<QMouseEvent*>(event);
    Brw_Propiedades(Col());
    if (me->button() == Qt::RightButton) {
      Evento(QStringLiteral("BrwTxt_MouseDown"), [&] { BrwTxt_MouseDown(0, 2); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
