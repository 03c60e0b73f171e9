// The projection grid: its reset, the totals and balances, the group names and the
// cell editor of an amount.
#include "velmar/projection/frm_VelmarP.h"

#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

using namespace GrillaProyeccion;

void frm_VelmarP::MsFlex_Inicializa() {
  // A reset drops any edit in progress: its cell is about to disappear.
  TxtEdit->hide();
  columnaEditada_ = -1;
  filaEditada_ = -1;
  Derechos.reset();
  GrillaProyeccion::MsFlex_Inicializa(MSFlexGrid1);
}

void frm_VelmarP::Calcular_Totales(std::int32_t k) {
  QTableWidget* g = MSFlexGrid1;
  const int n = g->rowCount();
  const int m = g->columnCount();
  if (n > kFilaSaldoInicial && m > 1) CopiarCelda(g, kFilaSaldoInicial, 1, kFilaSaldoInicial, m - 1);
  if (k <= 0) return;
  // Each amount counts as the grid shows it, in whole units: every total and balance is
  // then the sum of the figures in view, though a varied cell keeps its fraction.
  auto Mostrado = [g](int r, int c) { return RedondearImporte(ImporteCelda(g, r, c)); };
  // The row totals read only the period columns, which no pass below writes outside
  // row 2, so one computation serves every pass.
  for (int r = 3; r <= n - 2; ++r) {
    Currency total;
    for (int c = 1; c <= m - 2; ++c) total += Mostrado(r, c);
    SetImporte(g, r, m - 1, total);
  }
  for (int c = k; c <= m - 1; ++c) {
    Currency suma;
    for (int r = 1; r <= n - 2; ++r) suma += Mostrado(r, c);
    const Currency saldo = RedondearImporte(suma);
    if (n >= 1) SetImporte(g, n - 1, c, saldo);
    if (c <= m - 3 && n > kFilaSaldoInicial) SetImporte(g, kFilaSaldoInicial, c + 1, saldo);
  }
}

bool frm_VelmarP::Existe_Nombre(const QString& nombre) const {
  const QTableWidget* g = MSFlexGrid1;
  for (int r = 3; r < g->rowCount(); ++r) {
    if (vbrt::TextoIgual(vbrt::Trim(nombre), vbrt::Trim(TextMatrix(g, r, 0)))) return true;
  }
  return false;
}

void frm_VelmarP::EditarCelda(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyAscii) {
  const int r = grilla->currentRow();
  const int c = grilla->currentColumn();
  if (r < 0 || c < 0) return;
  if (Marcada(grilla, r, c) && !(r == kFilaSaldoInicial && c == 1)) return;
  if (TextMatrix(grilla, r, 0).isEmpty()) return;
  // Labels are kept out of the amount editor: a commit stores an amount, which would
  // wipe out the group and subgroup names the other operations go by.
  if (c == kColumnaEtiqueta) return;
  if (keyAscii >= 0 && keyAscii <= 32) {
    // The cell's text, selected: typing replaces it, the arrows keep it.
    editor->setText(TextMatrix(grilla, r, c));
    editor->selectAll();
  } else {
    editor->setText(QString(QChar(static_cast<char16_t>(keyAscii))));
    editor->setCursorPosition(editor->text().size());
  }
  const QRect celda = grilla->visualRect(grilla->model()->index(r, c));
  const QPoint origen = grilla->viewport()->mapTo(editor->parentWidget(), celda.topLeft());
  editor->setGeometry(QRect(origen, celda.size()));
  columnaEditada_ = c;
  filaEditada_ = r;
  editor->show();
  editor->raise();
  editor->setFocus();
}

bool frm_VelmarP::FiltrarTeclaEditor(QKeyEvent* event) {
  if (MSFlexGrid1->currentColumn() < 1) return false;
  const QString texto = event->text();
  if (texto.isEmpty()) return false;  // keys without a character (arrows, Home...)
  const QChar ch = texto.at(0);
  // The grid writes amounts with the regional grouping mark, so that mark is typed
  // as itself (what the grid shows can be typed back); the regional decimal
  // separator passes once. Both marks are read by the one rule of the commit.
  if (ch == vbrt::ThousandsSeparator()) return false;
  if (ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == vbrt::DecimalSeparator()) {
    const QString sep = Controles::SeparadorDecimal();
    QString queda = TxtEdit->text();
    if (TxtEdit->hasSelectedText()) queda.remove(TxtEdit->selectionStart(), TxtEdit->selectedText().size());
    if (!vbrt::Trim(queda).contains(sep)) TxtEdit->insert(sep);
    return true;
  }
  if (ch.isDigit() && ch.unicode() < 128) return false;
  if (ch == QLatin1Char('-') || ch.unicode() == 8) return false;
  return true;
}

void frm_VelmarP::ConfirmarEdicion() {
  if (TxtEdit->isHidden() || confirmando_ || columnaEditada_ < 0) return;
  confirmando_ = true;
  const int fila = filaEditada_;
  const int columna = columnaEditada_;
  const QString texto = TxtEdit->text();
  // Hidden first: the refusal's box takes the focus, which would commit again.
  TxtEdit->hide();
  columnaEditada_ = -1;
  filaEditada_ = -1;
  if (fila >= 0 && fila < MSFlexGrid1->rowCount() && columna < MSFlexGrid1->columnCount()) {
    // Read by the program's one rule for typed numbers; what it cannot read, or reads
    // two ways, is refused naming the cell, which keeps its value.
    const QString rotulo = vbrt::Trim(TextMatrix(MSFlexGrid1, fila, 0)) + QStringLiteral(", ") +
                           vbrt::Trim(TextMatrix(MSFlexGrid1, 0, columna));
    const std::optional<Currency> importe =
        Rechazo::LeerNumero(MSFlexGrid1, rotulo, texto, QStringLiteral("Aviso al Operador"));
    if (importe) {
      SetImporte(MSFlexGrid1, fila, columna, RedondearImporte(*importe));
      Calcular_Totales(columna);
    } else {
      // The refused cell stays the current one, whatever move asked for the commit.
      rechazada_ = true;
      MSFlexGrid1->setCurrentCell(fila, columna);
    }
  }
  confirmando_ = false;
}

bool frm_VelmarP::EdicionConfirmada() {
  if (TxtEdit->isHidden()) return true;
  rechazada_ = false;
  ConfirmarEdicion();
  return !rechazada_;
}

void frm_VelmarP::EditKeyCode(QTableWidget* grilla, QLineEdit* editor, std::int16_t keyCode, std::int16_t) {
  // Error 5 (the focus cannot be given right now) is passed over.
  Procedimiento p(QStringLiteral("EditKeyCode"), [](const VbError& e, const QString& rutina) {
    if (e.Number() == 5) return vb::Ignore;
    return Utilidades::InformarError(e, vb::CajaError, rutina);
  });
  rechazada_ = false;
  auto darFocoYConfirmar = [&] {
    p.Paso([&] { grilla->setFocus(); });
    // The grid's focus event commits when the window is active; commit here too, so
    // the value lands in its cell before the current cell moves.
    p.Paso([&] { ConfirmarEdicion(); });
    p.Paso([] { QCoreApplication::processEvents(); });
  };
  switch (keyCode) {
    case 13: {
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        const int c = grilla->currentColumn();
        const int m = grilla->columnCount();
        if (c < m - 1) {
          grilla->setCurrentCell(r, c + 1);
        } else if (r < grilla->rowCount() - 1) {
          grilla->setCurrentCell(r + 1, 1);
        }
      });
      break;
    }
    case 27:
      p.Paso([&] {
        editor->hide();
        columnaEditada_ = -1;
        filaEditada_ = -1;
      });
      p.Paso([&] { grilla->setFocus(); });
      break;
    case 38:
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        if (r > 1) grilla->setCurrentCell(r - 1, grilla->currentColumn());
      });
      break;
    case 40:
      darFocoYConfirmar();
      p.Paso([&] {
        if (rechazada_) return;
        const int r = grilla->currentRow();
        if (r < grilla->rowCount() - 1) grilla->setCurrentCell(r + 1, grilla->currentColumn());
      });
      break;
    default:
      break;
  }
}
