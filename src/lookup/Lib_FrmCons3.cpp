/*
 * Builds the grid lookup window, connects its controls and turns the user's choice into results
 * the caller reads from public members afterwards. Mostrar loads the rows if needed, makes one
 * current, focuses a search box and then runs either the replaceable presenter or exec().
 * Accepting fills the results, cancelling clears them, and the close box leaves them as they were;
 * all three end in QDialog::done. The search boxes, their filter fields and indiceBusqueda_ share
 * one index, the column number, so boxes have to be created in column order.
 */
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
using cons3::T;

// Both return a reference, so what the setters below assign is the same hook that Mostrar and
// CmdNuevo_Click test and call. An empty function selects the built-in behaviour.
Lib_FrmCons3::Presentador& PresentadorActual() { return cons3::GanchoActual<Lib_FrmCons3::Presentador>(); }
Lib_FrmCons3::Lanzador& LanzadorActual() { return cons3::GanchoActual<Lib_FrmCons3::Lanzador>(); }

using cons3::Pasar;
using cons3::Reportar;

}  // namespace

// Static, so the replacement applies to every dialog shown from now on, not to one instance.
// Passing an empty function brings exec() back.
void Lib_FrmCons3::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }
void Lib_FrmCons3::SetLanzador(Lanzador lanzador) { LanzadorActual() = std::move(lanzador); }

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  QFont calibri(QStringLiteral("Calibri"));
  calibri.setPointSizeF(8.25);

  CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
  CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
  CmdNuevo->setGeometry(0, 0, 1095 / T, 375 / T);
  CmdNuevo->setFont(calibri);
  // Push buttons in a QDialog are auto-default and would take over the default role when focused.
  // It is switched off on every button but CmdAceptar, so Aceptar keeps that role.
  CmdNuevo->setAutoDefault(false);
  Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(1080 / T, 0, 6135 / T, 375 / T);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(calibri);
  Label1->setAutoFillBackground(true);
  Label1->setStyleSheet(QStringLiteral("background-color: rgb(255,192,128);"));
  CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
  CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
  CmdTodos->setGeometry(1680 / T, 0, 1455 / T, 375 / T);
  CmdTodos->setFont(calibri);
  CmdTodos->setAutoDefault(false);

  // Parent of both the list and the search boxes, so HScroll1 can shift them together by moving
  // this one widget.
  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  picFields->setGeometry(0, 360 / T, 7200 / T, 4215 / T);
  ListView1 = new ListaConsulta(picFields);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(0, 360 / T, 7335 / T, 3495 / T);
  ListView1->setRootIsDecorated(false);
  // Lets the view measure one row and assume the rest match, which is fast on long results but
  // requires all rows to have the same height.
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // rows are never edited in place
  ListView1->header()->setSectionsClickable(true);
  // A stretched last column would follow the size of the window instead of keeping a width of its
  // own.
  ListView1->header()->setStretchLastSection(false);
  ListView1->setColumnCount(0);
  ListView1->installEventFilter(this);
  // Box 0 exists from construction on: the clamp in Mostrar needs at least one box, and
  // CmdNueva_Click focuses CmbSearch[0]. picFields must already exist, as it becomes the box's
  // parent.
  CrearCaja(0);

  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  HScroll1->setGeometry(0, 4200 / T, 7215 / T, 255 / T);
  HScroll1->setSingleStep(480);
  HScroll1->setPageStep(480);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(15 / T, 4560 / T, 7080 / T, 375 / T);
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(323 / T, 0, 1695 / T, 375 / T);
  CmdAceptar->setDefault(true);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(2760 / T, 0, 1695 / T, 375 / T);
  CmdCancelar->setAutoDefault(false);
  CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
  CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
  CmdNueva->setGeometry(5160 / T, 0, 1695 / T, 375 / T);
  CmdNueva->setAutoDefault(false);
  // Enter on a focused button presses that button, not the default Aceptar.
  TeclasPantalla::Instalar(this, {});
  SeleccionAlEnfocar::Instalar(this);
  // F5 filters by the current search box from the list and the buttons as well.
  for (QWidget* w : {static_cast<QWidget*>(CmdNuevo), static_cast<QWidget*>(CmdTodos),
                     static_cast<QWidget*>(CmdAceptar), static_cast<QWidget*>(CmdCancelar),
                     static_cast<QWidget*>(CmdNueva), static_cast<QWidget*>(HScroll1)})
    w->installEventFilter(this);
  resize(7260 / T, 5115 / T);

  connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
  connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
  connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
  // Takes the same path as Aceptar, so with CheckBoxes on a double click returns the ticked rows,
  // not the row under the mouse.
  connect(ListView1, &ListaConsulta::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { OrdenarColumna(c); });
  // A column widened (by the user, or to show its whole title) takes its search box along.
  connect(ListView1->header(), &QHeaderView::sectionResized, this, [this] { Pasar([&] { CalcularAncho(); }); });
  // Scrolled sideways by its own bar, the list takes its search boxes along.
  connect(ListView1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Pasar([&] { AlinearCajas(); }); });
  // The offset is negative because a growing bar value must slide the content to the left; the
  // vertical position is kept.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Pasar([&] { picFields->move(-v / T, picFields->y()); }); });
  ListView1->header()->setToolTip(QStringLiteral("Un clic en el título, o Ctrl+O, ordena por esa columna"));
  // Sorting by a column without the mouse, from any control of the dialog: the column
  // under the current search box.
  auto* ordenar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(ordenar, &QShortcut::activated, this, [this] {
    // The check is needed because box 0 exists even while the list has no columns.
    if (indiceBusqueda_ >= 0 && indiceBusqueda_ < ListView1->columnCount()) OrdenarColumna(indiceBusqueda_);
  });
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(f12, &QShortcut::activated, this, [this] {
    if (esArticulos_) InformarFaltante();
  });
}

// Hidden while the dialog is whole: the list's header and scroll bars call back into it as
// they hide, which Qt's own destructor would do after this part is gone.
Lib_FrmCons3::~Lib_FrmCons3() { hide(); }

// Creates one search box and appends it to CmbSearch. Call it with 0, 1, 2... in order: the
// position in the list equals indice only then, and any box after the first needs a predecessor
// for the tab order.
QComboBox* Lib_FrmCons3::CrearCaja(int indice) {
  auto* caja = new QComboBox(picFields);
  caja->setObjectName(QStringLiteral("CmbSearch_%1").arg(indice));
  caja->setEditable(true);
  // Without this, Enter in an editable combo would add the typed text to its drop-down list.
  caja->setInsertPolicy(QComboBox::NoInsert);
  caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  caja->setGeometry(0, 0, 1815 / T, 315 / T);
  caja->setProperty("indice", indice);
  caja->installEventFilter(this);
  // An event may reach the combo or the line edit inside it, so both carry the filter and the
  // index that tells which column they belong to.
  if (caja->lineEdit()) {
    caja->lineEdit()->setProperty("indice", indice);
    caja->lineEdit()->installEventFilter(this);
  }
  // Two signals are needed: choosing the entry already shown leaves the text unchanged and fires
  // only activated. Choosing a different one can fire both, so the search has to tolerate running
  // twice.
  connect(caja, &QComboBox::editTextChanged, this, [this, indice] { BusquedaIncremental(indice); });
  connect(caja, &QComboBox::activated, this, [this, indice] { BusquedaIncremental(indice); });
  if (indice > 0) {
    caja->hide();
    // last() is still the previous box here, because the new one is appended afterwards; swapping
    // the two would chain the box to itself.
    QWidget::setTabOrder(CmbSearch.last(), caja);
  }
  CmbSearch << caja;
  // Only ever grows, so field names already set survive. With one entry, creating box 3 resizes
  // the list to four, and the added entries are empty strings.
  if (camposCajas_.size() <= indice) camposCajas_.resize(indice + 1);
  if (indice == 0) camposCajas_[0] = QStringLiteral("IdArticulo");
  return caja;
}

// --- Showing -------------------------------------------------------------------------------

void Lib_FrmCons3::PrimeraFilaActual() {
  // Some row is always current, so Enter (or Down and Enter) picks what the user sees
  // highlighted; the first row when nothing was found yet.
  if (ListView1->currentItem() || ListView1->topLevelItemCount() == 0) return;
  // In single-selection mode this also selects the row, so Aceptar finds it through
  // selectedItems().
  ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

// Skips the load when the caller has already run Cargar. Otherwise SQL and the other public
// settings must be in place before this call. With exec() it returns only once the dialog has
// ended.
void Lib_FrmCons3::Mostrar() {
  if (!cargado_) Cargar();
  Pasar([&] { PrimeraFilaActual(); });
  // Typing goes straight to the search box of the first column shown, which finds as
  // it is typed into.
  indiceBusqueda_ = std::clamp(ListView1->header()->logicalIndex(0), 0, int(CmbSearch.size()) - 1);
  // A header without columns gives logical index -1, which the clamp turns into box 0. With five
  // boxes, an index of 7 would become 4.
  CmbSearch[indiceBusqueda_]->setFocus();
  if (PresentadorActual())
    PresentadorActual()(*this);
  else
    exec();
}

// Escape arrives here through QDialog, so it clears the results exactly as the Cancelar button
// does.
void Lib_FrmCons3::reject() { CmdCancelar_Click(); }

void Lib_FrmCons3::closeEvent(QCloseEvent* event) {
  // The close box sets no result: the dialog only unloads.
  Descargar();
  // QDialog's own closeEvent would call reject() and so clear the results; it is deliberately not
  // called.
  event->accept();
  QDialog::done(QDialog::Rejected);
}

// --- Choice ------------------------------------------------------------------------------------

void Lib_FrmCons3::CmdAceptar_Click() {
  // The work is split into steps of one Procedimiento, and its Abandonado() decides at the end
  // whether the dialog may close.
  Procedimiento p(QStringLiteral("CmdAceptar_Click"), Reportar);
  if (CheckBoxes) {
    p.Paso([&] {
      // With no column requested, the title of the first column stands in, so the next step has
      // something to look up.
      if (CampoDevuelto.isEmpty()) CampoDevuelto = ListView1->headerItem()->text(0);
    });
    p.Paso([&] {
      // Values are added to whatever Valores already holds. With rows A, B and C and only A and C
      // ticked, two values are appended in list order; if the column is not found they are empty
      // strings. ValorDevuelto is not touched in this mode.
      if (!Valores) Valores = QStringList();
      const int col = IndiceColumna(CampoDevuelto);
      QString ultimo;
      for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const FilaConsulta fila = ListView1->topLevelItem(i);
        if (fila->checkState(0) != Qt::Checked) continue;
        if (col > 0) ultimo = ValorColumna(fila, col);
        Valores->append(ultimo);
      }
    });
  } else {
    FilaConsulta fila;
    p.Paso([&] {
      const auto seleccion = ListView1->selectedItems();
      // The current row is the fallback when nothing is selected. If there is none either, no
      // result is written and the dialog still ends as accepted.
      fila = seleccion.isEmpty() ? ListView1->currentItem() : seleccion.first();
    });
    if (fila) {
      // Kept outside both steps on purpose, since a title that is not found repeats the last value
      // read. With CmpsDevueltos holding CODIGO and NOMBRE and a row 7, ANA, Valores gains 7 and
      // ANA; a blank CampoDevuelto then leaves ANA in ValorDevuelto.
      QString ultimo;
      p.Paso([&] {
        if (!CmpsDevueltos) return;
        if (!Valores) Valores = QStringList();
        for (const QString& titulo : *CmpsDevueltos) {
          const int col = IndiceColumna(titulo);
          if (col > 0) ultimo = ValorColumna(fila, col);
          Valores->append(ultimo);
        }
      });
      p.Paso([&] {
        const int col = CampoDevuelto.trimmed().isEmpty() ? 0 : IndiceColumna(CampoDevuelto);
        if (col > 0) ultimo = ValorColumna(fila, col);
      });
      p.Paso([&] { ValorDevuelto = ultimo; });
    }
  }
  // An abandoned procedure leaves the dialog open, so the user can try again or cancel.
  if (p.Abandonado()) return;
  QDialog::done(QDialog::Accepted);
}

void Lib_FrmCons3::CmdCancelar_Click() {
  // ValorDevuelto becomes an empty string, while the two lists lose their value altogether, which
  // a caller can tell apart from an empty list.
  ValorDevuelto = QString();
  CmpsDevueltos.reset();
  Valores.reset();
  QDialog::done(QDialog::Rejected);
}

void Lib_FrmCons3::CmdNueva_Click() {
  // F5 narrows SQL, so the original statement must be back before Cargar reads it.
  Pasar([&] { SQL = sqlOriginal_; });
  Pasar([&] { Cargar(); });
  Pasar([&] { CmbSearch[0]->setFocus(); });
}

void Lib_FrmCons3::CmdNuevo_Click() {
  Pasar([&] {
    // The table decides which maintenance module opens, ignoring case and outer spaces. Customers
    // and suppliers share one module and differ only in the parameter, 1 or 0. V_TA_RUBROS,
    // V_TA_UNIDAD and any table not listed keep the defaults: the general tables module with the
    // table name as parameter.
    const QString t = tablaConsulta_.trimmed();
    auto es = [&](const char* n) { return t.compare(QLatin1String(n), CI) == 0; };
    QString opcion = QStringLiteral("SHELL:V_TA_TABLAS");
    QString parametro = tablaConsulta_;
    if (es("V_TA_RUBROS") || es("V_TA_UNIDAD")) {
    } else if (es("VT_CLIENTES")) {
      opcion = QStringLiteral("SHELL:V_MA_CLIENTES");
      parametro = QStringLiteral("1");
    } else if (es("VT_PROVEEDORES")) {
      opcion = QStringLiteral("SHELL:V_MA_CLIENTES");
      parametro = QStringLiteral("0");
    } else if (es("V_TA_Tecnicos")) {
      opcion = QStringLiteral("SHELL:V_TA_Tecnicos");
      parametro.clear();
    } else if (es("V_TA_VENDEDORES")) {
      opcion = QStringLiteral("SHELL:V_TA_VENDEDORES");
      parametro.clear();
    } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
      opcion = QStringLiteral("SHELL:V_MA_ARTICULOS");
      parametro.clear();
    }
    // Nothing is reloaded after the launch, so a record added there appears only once the
    // statement is run again.
    if (LanzadorActual()) {
      LanzadorActual()(opcion, parametro);
    } else {
      long tarea = 0;
      KTStuffContable::EjecutarModulo(opcion, parametro, tarea);
    }
  });
}

void Lib_FrmCons3::CmdTodos_Click() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const FilaConsulta fila = ListView1->topLevelItem(i);
    // Inverts each row on its own rather than ticking them all: with A ticked and B not, the
    // result is B ticked and A not.
    fila->setCheckState(0, fila->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

void Lib_FrmCons3::InformarFaltante() {
  // Repeats the test made by the F12 shortcut, because this method is public and can be called
  // directly.
  if (!esArticulos_) return;
  const auto seleccion = ListView1->selectedItems();
  const FilaConsulta fila = seleccion.isEmpty() ? ListView1->currentItem() : seleccion.first();
  if (!fila) return;
  const QString codigo = ValorColumna(fila, IndiceColumna(QStringLiteral("idarticulo")));
  const QString descripcion = ValorColumna(fila, IndiceColumna(QStringLiteral("Descripcion")));
  const int r = MsgBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ') +
                           descripcion.trimmed() + QStringLiteral("\r\n") + QStringLiteral("como un faltante de stock?"),
                       vb::YesNo | vb::Question, QStringLiteral("Atención!"));
  if (r != vb::Yes) return;
  // A refused insert is said: the user asked for the report and must not think it was
  // made. Another workstation holding the database gives the busy box; giving up there
  // reports nothing, and F12 asks again.
  Procedimiento p(QStringLiteral("InformarFaltante"));
  Transaccion::Escribir(gDB().gCnn, p, [&] {
    // Values travel as parameters, so quotes in a description cannot break the statement. The date
    // is passed as text, and the code goes through AlinearDerecha with 25 instead of being trimmed
    // as in the question.
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                                      "VALUES (?, ?, ?, ?)"),
                       {Variant(Variant(QDateTime::currentDateTime()).ToString()),
                        Variant(Utilidades::AlinearDerecha(codigo, 25)), Variant(descripcion.trimmed()),
                        Variant(gDB().gUsuario)});
  });
}
