// The lookup list's searching: the search boxes, the filter and the order of a column, and the keys of the list.
#include "lookup/Lib_FrmCons3.h"
#include "platform/util/ErroresIgnorados.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "lookup/Lib_FrmCons3Interno.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextStream>
#include <cmath>
#include <vector>

namespace {

using cons3::CI;
using cons3::Pasar;
using cons3::Reportar;

// The number a text begins with, a point as decimal separator; 0 when none.
double ValorNumerico(const QString& texto) {
  // Reading stops at the first character that doesn't fit: "12.5 kg" gives 12.5, ".5" gives 0.5
  // and "-3" gives -3. Blank text and text that starts with a letter have no match and give 0.
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
  const auto m = re.match(texto);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace

// Columns count from 1 here, as IndiceColumna returns them, while the row's cells count from 0. An
// empty row or a column below 1 gives an empty text.
QString Lib_FrmCons3::ValorColumna(const FilaConsulta& fila, int columna) const {
  if (!fila || columna < 1) return QString();
  return fila->text(columna - 1);
}

// Walks the rows in the order shown, Fuente turning each list position into the row number that
// Texto takes. The result is the position of the first match counted from 1, so 0 is free to mean
// none. Clave counts columns from 0, and a negative one falls back to the first.
long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor) {
  const QString buscado = QueValor.trimmed();
  const int columna = Clave <= 0 ? 0 : int(Clave);
  const ModeloConsulta* modelo = ListView1->Modelo();
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    if (modelo->Texto(modelo->Fuente(i), columna).EmpiezaCon(buscado, CI)) return i + 1;
  }
  return 0;
}

// Matches the titles on show, not the statement's field names: a PRECIO1 column that Encolumnar
// retitled is found by its new title only. Case and outer blanks don't count, and the first of two
// equal titles wins. The result counts from 1, with 0 for none, so callers subtract 1 before
// touching a cell.
int Lib_FrmCons3::IndiceColumna(const QString& Columna) {
  const QString buscada = Columna.trimmed();
  const FilaConsulta cabecera = ListView1->headerItem();
  for (int k = 0; k < ListView1->columnCount(); ++k)
    if (cabecera->text(k).trimmed().compare(buscada, CI) == 0) return k + 1;
  return 0;
}

void Lib_FrmCons3::BusquedaIncremental(int indice) {
  Pasar([&] {
    // A box and its column share the same index, so the box's number serves as the search column.
    // With no match the current row stays where it was.
    const long fila = Busqueda(indice, CmbSearch[indice]->currentText().trimmed());
    if (fila <= 0) return;
    const FilaConsulta item = ListView1->topLevelItem(int(fila) - 1);
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
  });
}

void Lib_FrmCons3::Filtrar(int indice) {
  // A caller-filled list has no statement to narrow.
  if (SQL.trimmed().isEmpty()) return;
  QComboBox* caja = CmbSearch.value(indice);
  if (!caja) return;
  // A text refused here leaves the box, the statement and the rows as they are.
  if (!filtro_.Admite(caja->currentText(), SQL)) return;
  Pasar([&] {
    // A statement this filter did not build (the first F5, or after "Nueva Busqueda")
    // is the caller's own: cut it afresh; otherwise narrow the parts already kept.
    if (!filtro_.Describe(SQL)) filtro_.Partir(SQL, {QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY")});
    sqlBase_ = filtro_.Base();
    sqlOrden_ = filtro_.Cola();
    // The columns of a derived table have no table before them.
    QString prefijo;
    // The prefix ties the field to the article table named in the statement. When both names occur
    // the second test wins, and with neither the field goes bare.
    if (!filtro_.Derivada()) {
      if (sqlBase_.contains(QStringLiteral("stk_ma_articulos."), CI)) prefijo = QStringLiteral("stk_ma_articulos.");
      if (sqlBase_.contains(QStringLiteral("v_ma_articulos."), CI)) prefijo = QStringLiteral("v_ma_articulos.");
    }
    QString texto = caja->currentText();
    // The user's own wildcards (a blank with the LIKE setting, else "*") join pieces
    // that are matched as typed.
    QStringList trozos;
    if (CfgUsaConsultaLIKE) {
      trozos = texto.split(QLatin1Char(' '));
    } else {
      // The pieces are cut before the asterisks are replaced, so "CHA*10" gives "CHA" and "10"
      // with no % in them. Only the box shows "CHA%10", and its signals are blocked so that this
      // rewrite sets off nothing connected to them.
      trozos = texto.split(QLatin1Char('*'));
      texto.replace(QLatin1Char('*'), QLatin1Char('%'));
      const QSignalBlocker b(caja);
      caja->setEditText(texto);
    }
    // The condition uses the field name kept by Encolumnar, not the title, which may differ. This
    // comes before the box is emptied and SQL replaced: if it throws, the typed text and the old
    // statement both remain.
    const QString nuevo =
        filtro_.Agregar(UsarUDBC ? gDBConsulta() : gDB(), prefijo + camposCajas_.value(indice), trozos, CfgUsaConsultaLIKE);
    caja->setEditText(QString());
    // Cargar runs SQL with the values filtro_ holds for it, so the two have to move on together.
    // Keeping the narrowed statement also lets the next F5 narrow it further.
    SQL = nuevo;
    sqlBase_ = nuevo;
  });
  Cargar();
}

void Lib_FrmCons3::OrdenarColumna(int columna) {
  Pasar([&] {
    // One direction flag serves all the columns, and each call flips it, even when the column
    // changes. Flag and column are kept because Cargar sorts by them again when OrdenarPorLwv is
    // set.
    descendente_ = !descendente_;
    columnaOrden_ = columna;
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(columna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    ListView1->sortItems(columna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The row the user stood on moved with the sort: it is brought back into view.
    if (const FilaConsulta actual = ListView1->currentItem()) ListView1->scrollToItem(actual);
  });
}

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event) {
  // Only the search boxes are expected to carry this property, and its value is their index in
  // CmbSearch; its absence sends the event down the other branches.
  const QVariant indiceProp = watched->property("indice");
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // F5 away from the search boxes (each filters by itself): by the current one.
    if (k->key() == Qt::Key_F5 && !indiceProp.isValid()) {
      Filtrar(indiceBusqueda_);
      return true;
    }
  }
  if (indiceProp.isValid()) {
    const int indice = indiceProp.toInt();
    if (event->type() == QEvent::FocusIn) {
      // Remembered after the focus leaves, so that F5 pressed elsewhere and keys typed on the list
      // still go to the last box used.
      indiceBusqueda_ = indice;
      CmbSearch[indice]->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(0,255,255); }"));
    } else if (event->type() == QEvent::FocusOut) {
      CmbSearch[indice]->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      switch (k->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
          // The key is used up by the change of focus: the box doesn't step through its entries,
          // and the list moves only from the next press.
          ListView1->setFocus();
          return true;
        case Qt::Key_F5:
          Filtrar(indice);
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // The row the search landed on is the one picked.
          if (CmbSearch[indice]->view() && CmbSearch[indice]->view()->isVisible()) break;
          CmdAceptar_Click();
          return true;
        default:
          break;
      }
    }
  } else if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    TeclaLista(k);
    // TeclaLista answers through the accepted flag: a key it leaves unaccepted returns false here
    // and reaches the list's own handling.
    return k->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

// The order of the branches matters: Space marks a row when there are check boxes and is search
// text otherwise, and Shift+Insert has to be tested before plain Insert. A key counts as handled
// unless a branch clears the flag.
void Lib_FrmCons3::TeclaLista(QKeyEvent* k) {
  Procedimiento p(QStringLiteral("ListView1_KeyDown"), Reportar);
  const int tecla = k->key();
  const bool shift = k->modifiers() & Qt::ShiftModifier;
  const FilaConsulta fila = ListView1->currentItem();
  k->setAccepted(true);
  if (tecla == Qt::Key_Space && CheckBoxes) {
    k->setAccepted(false);  // the list toggles the focused row itself
  } else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
    p.Paso([&] { CmdAceptar_Click(); });
  } else if (tecla == Qt::Key_Insert && shift && UsaCantidades) {
    p.Paso([&] {
      const int col = IndiceColumna(QStringLiteral("Cantidad"));
      if (!fila || col < 1) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Falta la columna Cantidad"));
      const QString r = InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"),
                                 fila->text(col - 1));
      const double v = ValorNumerico(r);
      // Any number but 0 marks the row, a negative one too. Zero, or an answer that doesn't begin
      // with a number, unmarks it and resets the cell.
      if (v != 0) {
        fila->setText(col - 1, QString::number(v, 'f', 2));
        fila->setCheckState(0, Qt::Checked);
      } else {
        fila->setText(col - 1, QStringLiteral("0.00"));
        fila->setCheckState(0, Qt::Unchecked);
      }
    });
  } else if (tecla == Qt::Key_Insert && UsaCantidades) {
    p.Paso([&] { CambiarCantidad(fila, 1); });
  } else if (tecla == Qt::Key_Delete && !shift && UsaCantidades) {
    p.Paso([&] { CambiarCantidad(fila, -1); });
  } else if (tecla >= 47 && tecla <= 93) {
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + QChar(tecla));
      // With the focus moved, the following keys are typed straight into the box.
      caja->setFocus();
    });
  } else if (tecla == Qt::Key_Space) {
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + QLatin1Char(' '));
      caja->setFocus();
    });
  } else if (const QString texto = k->text();
             !texto.isEmpty() && texto.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Letters with accents, the Ñ and the keypad's digits search as the other keys do.
    p.Paso([&] {
      QComboBox* caja = CmbSearch.value(indiceBusqueda_);
      caja->setEditText(caja->currentText() + texto.toUpper());
      caja->setFocus();
    });
  } else {
    k->setAccepted(false);
  }
}

// Insert passes 1 and Delete -1. Raising marks the row whatever the result; lowering leaves the
// mark alone while something remains. From 1, Delete reaches 0, so the row is unmarked and the
// cell reset to "0.00"; from 0 it gives -1 and ends the same way, so lowering never leaves a
// negative quantity.
void Lib_FrmCons3::CambiarCantidad(const FilaConsulta& fila, double delta) {
  const int col = IndiceColumna(QStringLiteral("Cantidad"));
  if (!fila || col < 1) throw VbError(VbErr::InvalidProcedureCall, QStringLiteral("Falta la columna Cantidad"));
  const double v = ValorNumerico(fila->text(col - 1)) + delta;
  fila->setText(col - 1, QLocale::system().toString(v, 'f', 1));
  if (delta > 0) {
    fila->setCheckState(0, Qt::Checked);
  } else if (ValorNumerico(fila->text(col - 1)) <= 0) {
    fila->setCheckState(0, Qt::Unchecked);
    fila->setText(col - 1, QStringLiteral("0.00"));
  }
}
