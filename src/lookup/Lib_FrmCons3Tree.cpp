/*
 * Builds a tree of codes from the rows of a statement, lets the user find, pick or tick nodes, and
 * leaves the result in ValorDevuelto or Valores. Cargar picks one of two loaders by the text of
 * SQL; both read the rows first, grow the nodes under a detached root and hand that root to the
 * view at the end. nodos_, porClave_ and porPliegue_ point at the same nodes, so they are filled
 * and emptied together. SQL and CheckBoxes must be set before Cargar, and Mostrar shows the dialog
 * without loading it.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "data/DB_Dll.h"
#include "lookup/Cons3Comun.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
// The key is kept in a data role of its own, apart from the visible text, so ClaveNodo can give it
// back without parsing "code - description".
constexpr int kRolClave = Qt::UserRole + 1;

Lib_FrmCons3Tree::Presentador& PresentadorActual() { return cons3::GanchoActual<Lib_FrmCons3Tree::Presentador>(); }

using cons3::Pasar;
using cons3::Reportar;

// A key with every character case-folded on its own: the fold keeps the length, so
// the folded prefixes of a key are the prefixes of its fold, and two keys begin one
// another ignoring case exactly when their folds do.
QString Plegada(const QString& clave) {
  QString r;
  r.reserve(clave.size());
  for (const char32_t c : clave.toUcs4()) {
    // Folding one character at a time leaves "ß" as it is, where folding a whole string would turn
    // it into "ss" and shift the positions that PadreAutomatico cuts at.
    const char32_t f = QChar::toCaseFolded(c);
    // A character beyond the first 65536 goes back as its two UTF-16 units, so lengths here are
    // counted in the same units as QString::left.
    if (QChar::requiresSurrogates(f)) {
      r.append(QChar(QChar::highSurrogate(f)));
      r.append(QChar(QChar::lowSurrogate(f)));
    } else {
      r.append(QChar(static_cast<char16_t>(f)));
    }
  }
  return r;
}

// relativo matters to the family loader alone: Null there hangs the row from the root. The
// automatic loader finds the parent by prefix and does not read it.
struct Fila {
  Variant codigo, descripcion, relativo;
};

// The key of the node a family hangs from: the root, or its relative's.
QString ClavePadre(const Fila& f) {
  return f.relativo.IsNull() ? QStringLiteral("A") : QStringLiteral("A") + f.relativo.ToString();
}

// The rows in an order that places every parent before its children, whatever order
// the engine gave them in: a row waits until its parent has been placed. A row whose
// parent never comes keeps its place among those left at the end.
QList<Fila> PadresPrimero(const QList<Fila>& filas) {
  QList<Fila> orden;
  QSet<QString> colocados{QStringLiteral("A")};
  QList<Fila> pendientes = filas;
  bool avanza = true;
  // With rows 0101 (relative 01) and 01 (no relative), the first pass places 01 and holds back
  // 0101, and the second places 0101. A code counts as placed at once, so rows already in order
  // need a single pass. A pass that places nothing ends the loop, which keeps a cycle or a missing
  // parent from looping forever.
  while (!pendientes.isEmpty() && avanza) {
    avanza = false;
    QList<Fila> siguen;
    for (const Fila& f : pendientes) {
      if (colocados.contains(ClavePadre(f))) {
        orden << f;
        colocados.insert(QStringLiteral("A") + f.codigo.ToString());
        avanza = true;
      } else {
        siguen << f;
      }
    }
    pendientes = siguen;
  }
  // The leftovers are returned rather than dropped, so that ArmarTreeVFamilias raises its "Element
  // not found" error for them.
  return orden + pendientes;
}

}  // namespace

void Lib_FrmCons3Tree::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // This gives 394 by 317 pixels. Qt holds back the resize event of a hidden widget until it is
  // shown, so resizeEvent does not run before the children below exist.
  resize(5910 / 15, 4755 / 15);
  CmbSearch_0 = new QComboBox(this);
  CmbSearch_0->setObjectName(QStringLiteral("CmbSearch_0"));
  CmbSearch_0->setEditable(true);
  CmbSearch_0->setInsertPolicy(QComboBox::NoInsert);
  CmbSearch_0->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  CmbSearch_0->setGeometry(4, 4, 380, 22);
  // Both the combo and its inner line edit are watched, so a key is handled whichever of the two
  // receives it.
  CmbSearch_0->installEventFilter(this);
  if (CmbSearch_0->lineEdit()) CmbSearch_0->lineEdit()->installEventFilter(this);
  TreeV = new QTreeWidget(this);
  TreeV->setObjectName(QStringLiteral("TreeV"));
  TreeV->setHeaderHidden(true);
  TreeV->setGeometry(4, 30, 380, 210);
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setDefault(true);
  CmdAceptar->setGeometry(4, 250, 110, 25);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setAutoDefault(false);
  CmdCancelar->setGeometry(138, 250, 110, 25);
  CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), this);
  CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
  CmdNueva->setAutoDefault(false);
  CmdNueva->setGeometry(272, 250, 110, 25);
  // Enter on a focused button presses that button, not the default Aceptar.
  TeclasPantalla::Instalar(this, {});
  SeleccionAlEnfocar::Instalar(this);
  // F5 filters from the tree and the buttons as well as from the search box.
  for (QWidget* w : {static_cast<QWidget*>(TreeV), static_cast<QWidget*>(CmdAceptar),
                     static_cast<QWidget*>(CmdCancelar), static_cast<QWidget*>(CmdNueva)})
    w->installEventFilter(this);

  connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
  connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
  connect(CmbSearch_0, &QComboBox::editTextChanged, this, [this] { BusquedaIncremental(); });
  connect(CmbSearch_0, &QComboBox::activated, this, [this] { BusquedaIncremental(); });
  connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo, int) { CopiarMarca(nodo); });
}

// The body runs before Qt deletes the child widgets, so TreeV can still be used here. A root that
// did not reach the view has no other owner and is freed by this call.
Lib_FrmCons3Tree::~Lib_FrmCons3Tree() { Pasar([&] { LimpiarArbol(); }); }

QString Lib_FrmCons3Tree::ClaveNodo(const QTreeWidgetItem* nodo) {
  return nodo ? nodo->data(0, kRolClave).toString() : QString();
}

QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString& clave) const { return porClave_.value(clave); }

void Lib_FrmCons3Tree::LimpiarArbol() {
  const QSignalBlocker b(TreeV);
  // A detached root belongs to this class and takes its children with it when deleted; an attached
  // one belongs to the view, and clear() deletes it. The containers hold plain pointers, so they
  // must be emptied in the same call.
  if (QTreeWidgetItem* raiz = nodos_.value(0); raiz && !raiz->treeWidget()) delete raiz;
  TreeV->clear();
  nodos_.clear();
  porClave_.clear();
  porPliegue_.clear();
}

void Lib_FrmCons3Tree::Registrar(QTreeWidgetItem* nodo, const QString& clave) {
  nodo->setData(0, kRolClave, clave);
  nodos_ << nodo;
  porClave_.insert(clave, nodo);
  const QString plegada = Plegada(clave);
  // Of the keys that differ only in case, the first one keeps the entry; a plain insert would hand
  // later children to the newest one.
  if (!porPliegue_.contains(plegada)) porPliegue_.insert(plegada, nodo);
}

QTreeWidgetItem* Lib_FrmCons3Tree::PadreAutomatico(const QString& clave) const {
  if (nodos_.isEmpty()) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
  const QString plegada = Plegada(clave);
  // Tries the whole key, then drops one unit at a time from the end. With nodes A, A01 and A0102,
  // the code 010203 tries a010203 and a01020, then finds a0102. The root's key "A" begins the keys
  // the loader passes, so a code without a nearer ancestor ends up under the root.
  for (qsizetype largo = plegada.size(); largo > 0; --largo)
    if (const auto n = porPliegue_.constFind(plegada.left(largo)); n != porPliegue_.cend()) return *n;
  return nodos_.first();
}

// The tree grows off the view, which takes it whole in ColgarRaiz: one insertion
// for the view instead of one per row.
QTreeWidgetItem* Lib_FrmCons3Tree::AgregarRaiz() {
  auto* raiz = new QTreeWidgetItem(QStringList{QStringLiteral("Consulta...")});
  Registrar(raiz, QStringLiteral("A"));
  // Setting a check state is what gives an item its box, so a change of CheckBoxes after loading
  // shows only once the tree is rebuilt.
  if (CheckBoxes) raiz->setCheckState(0, Qt::Unchecked);
  return raiz;
}

void Lib_FrmCons3Tree::ColgarRaiz() {
  QTreeWidgetItem* raiz = nodos_.value(0);
  if (!raiz || raiz->treeWidget()) return;
  const QSignalBlocker b(TreeV);
  TreeV->addTopLevelItem(raiz);
  // An item can be expanded only after it belongs to a view, hence after addTopLevelItem.
  raiz->setExpanded(true);
  // The first code is current, so Enter picks it; the root stands for no choice.
  TreeV->setCurrentItem(raiz->childCount() > 0 ? raiz->child(0) : raiz);
}

QTreeWidgetItem* Lib_FrmCons3Tree::AgregarNodo(QTreeWidgetItem* padre, const QString& codigo, const QString& descripcion) {
  const QString clave = QStringLiteral("A") + codigo;
  // Checked before the item is created, so a repeated code leaves neither a stray node nor a
  // changed container. The match is exact: codes that differ in case are separate nodes.
  if (Nodo(clave)) throw VbError(35602, QStringLiteral("Key is not unique in collection"));
  const QSignalBlocker b(TreeV);
  auto* nodo = new QTreeWidgetItem(padre, {codigo + QStringLiteral(" - ") + descripcion});
  Registrar(nodo, clave);
  if (CheckBoxes) nodo->setCheckState(0, Qt::Unchecked);
  return nodo;
}

void Lib_FrmCons3Tree::Cargar() {
  Procedimiento p(QStringLiteral("FORM_LOAD"), Reportar);
  // Loading starts from an empty list, so ticks returned by an earlier use do not mix with the new
  // ones.
  p.Paso([&] { Valores = QStringList(); });
  p.Paso([&] { LimpiarArbol(); });
  p.Paso([&] {
    if (SQL.contains(QStringLiteral("v_ta_familias"), CI))
      ArmarTreeVFamilias();
    else
      ArmarTreeVAutomatico();
  });
  Pasar([&] { Utilidades::CentrarFormulario(this, false); });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
  Procedimiento p(QStringLiteral("ArmarTreeVFamilias"), Reportar);
  QList<Fila> filas;
  p.Paso([&] {
    LimpiarArbol();
    AgregarRaiz();
  });
  p.Paso([&] {
    // The subquery takes the highest IdFamilia that sorts before the row's own and is shorter.
    // Among 01, 0101 and 0102, the row 0102 gets 01, because 0101 is just as long. The new text
    // still contains v_ta_familias, so a later Cargar or CmdNueva_Click takes this branch again.
    SQL = QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
          QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
          QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ") +
          QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");
    ado::Recordset rs;
    gDB().AbrirRecordset(SQL, rs, nullptr, 0, 1, -1, true);
    // This leaves the step, not the method: with no rows read, the loop below does nothing and the
    // root is hung alone.
    if (!rs.IsOpen()) return;
    while (!rs.Eof()) {
      filas << Fila{rs.Fields()[0].Value(), rs.Fields()[1].Value(), rs.Fields()[2].Value()};
      rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
  });
  filas = PadresPrimero(filas);
  // Each row is a step of its own, and Abandonado is asked between rows, so an abandoned load
  // stops adding nodes but still hangs what it has.
  for (int i = 0; i < filas.size() && !p.Abandonado(); ++i) {
    p.Paso([&] {
      const Fila& f = filas[i];
      QTreeWidgetItem* nodoPadre = Nodo(ClavePadre(f));
      if (!nodoPadre) throw VbError(35601, QStringLiteral("Element not found"));
      AgregarNodo(nodoPadre, f.codigo.ToString(), Utilidades::NoNuloTexto(f.descripcion));
    });
  }
  Pasar([&] { ColgarRaiz(); });
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
  Procedimiento p(QStringLiteral("ArmarTreeVAutomatico"), Reportar);
  QList<Fila> filas;
  p.Paso([&] {
    LimpiarArbol();
    AgregarRaiz();
  });
  p.Paso([&] {
    ado::Recordset rs;
    gDB().AbrirRecordset(SQL, filtro_.Valores(SQL), rs, nullptr, 0, 1, true);
    if (!rs.IsOpen()) return;
    const int cuenta = rs.Fields().Count();
    while (!rs.Eof()) {
      // A statement with a single column gives an empty description, and its nodes read "code - ".
      filas << Fila{rs.Fields()[0].Value(), cuenta > 1 ? rs.Fields()[1].Value() : Variant(QString()), Variant()};
      rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
  });
  for (int i = 0; i < filas.size() && !p.Abandonado(); ++i) {
    p.Paso([&] {
      // The root counts as a node, so 32767 codes fit and the next one raises the error.
      if (nodos_.size() > 32767) throw VbError(6, QStringLiteral("Overflow"));
      const QString codigo = filas[i].codigo.ToString();  // a Null code is an error
      AgregarNodo(PadreAutomatico(QStringLiteral("A") + codigo), codigo, Utilidades::NoNuloTexto(filas[i].descripcion));
    });
  }
  Pasar([&] { ColgarRaiz(); });
}

void Lib_FrmCons3Tree::BusquedaIncremental() {
  Pasar([&] {
    const QString texto = CmbSearch_0->currentText();
    // Nodes are tried in the order they were added and the first match wins. An empty text matches
    // the root, which comes first, so clearing the box moves the selection back to "no choice".
    for (QTreeWidgetItem* n : nodos_) {
      const QString t = n->text(0);
      // The node's text is cut at its first hyphen: "01 - Pan" is found by "0" or by "pa". The
      // root's text has no hyphen and is treated as a description.
      const int guion = t.indexOf(QLatin1Char('-'));
      const QString codigo = guion < 0 ? QString() : t.left(guion).trimmed();
      const QString descripcion = (guion < 0 ? t : t.mid(guion + 1)).trimmed();
      if (codigo.startsWith(texto, CI) || descripcion.startsWith(texto, CI)) {
        TreeV->setCurrentItem(n);
        TreeV->scrollToItem(n);
        return;
      }
    }
  });
}

void Lib_FrmCons3Tree::Filtrar() {
  if (!filtro_.Admite(CmbSearch_0->currentText(), SQL)) return;
  Pasar([&] {
    columnaCaja_ = QStringLiteral("Descripcion");
    // The caller's statement is cut once; later filters narrow the kept parts.
    if (!filtro_.Describe(SQL)) filtro_.Partir(SQL, {QStringLiteral("ORDER BY")});
    sqlOrden_ = filtro_.Cola();
    SQL = filtro_.Agregar(gDB(), columnaCaja_, {CmbSearch_0->currentText()}, true);
    sqlBase_ = SQL;
  });
  Pasar([&] {
    // Without the blocker, emptying the box would start BusquedaIncremental on a tree that Cargar
    // is about to replace.
    const QSignalBlocker b(CmbSearch_0);
    CmbSearch_0->setEditText(QString());
  });
  Cargar();
}

bool Lib_FrmCons3Tree::eventFilter(QObject* watched, QEvent* event) {
  if (watched != CmbSearch_0 && watched != CmbSearch_0->lineEdit() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
    Filtrar();
    return true;
  }
  if ((watched == CmbSearch_0 || watched == CmbSearch_0->lineEdit()) && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_F5:
        Filtrar();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The node the search landed on is the one picked.
        if (CmbSearch_0->view() && CmbSearch_0->view()->isVisible()) break;
        CmdAceptar_Click();
        return true;
      case Qt::Key_Down:
      case Qt::Key_Up:
      case Qt::Key_PageDown:
      case Qt::Key_PageUp:
        // The key is used up in moving the focus, so the first press keeps the node the search
        // found and the next one moves from there.
        TreeV->setFocus();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Rebuilds from SQL as it now stands, including what a loader or Filtrar put there. Unlike Cargar,
// it neither resets Valores nor centres the window.
void Lib_FrmCons3Tree::CmdNueva_Click() {
  Pasar([&] {
    if (SQL.contains(QStringLiteral("v_ta_familias"), CI))
      ArmarTreeVFamilias();
    else
      ArmarTreeVAutomatico();
  });
}

void Lib_FrmCons3Tree::CmdAceptar_Click() {
  Procedimiento p(QStringLiteral("CmdAceptar_Click"), Reportar);
  const QString campo = CampoDevuelto.trimmed().toUpper();
  // A row whose read failed (at its box) is not taken as absent: the choice is not
  // handed back, and the dialog stays for the user to accept again or cancel.
  bool fallida = false;
  auto existe = [&fallida](const QString& tabla, const QString& codigo, const QString& columna, ado::Recordset& rs) {
    bool fallo = false;
    const bool hallado = gDB().ExisteEnTabla(tabla, codigo, columna, &rs, Variant(ado::adBSTR), QString(), true, &fallo);
    // Failures add up across calls, so one failed read among many ticked nodes is enough to hold
    // back the whole choice.
    fallida = fallida || fallo;
    return hallado;
  };
  const Variant valorAntes = ValorDevuelto;
  const auto valoresAntes = Valores;
  if (!CheckBoxes) {
    p.Paso([&] {
      QTreeWidgetItem* nodo = TreeV->currentItem();
      if (!nodo) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
      // Drops the leading "A" of the key; the root's key leaves an empty code.
      const QString codigo = ClaveNodo(nodo).mid(1);
      ado::Recordset rs;
      bool hallado = false;
      if (campo == QLatin1String("IDFAMILIA"))
        hallado = existe(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo, QStringLiteral("IDFAMILIA"), rs);
      else if (campo == QLatin1String("IDPOSICION"))
        hallado = existe(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), rs);
      else if (campo == QLatin1String("CODIGO")) {
        hallado = existe(QStringLiteral("TA_CCOSTO"), codigo, QStringLiteral("CODIGO"), rs);
        if (!hallado) {
          // The recordset is closed before the second table is tried with the same object.
          if (rs.IsOpen()) gDB().CierraRecordset(rs);
          hallado = existe(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("CODIGO"), rs);
        }
      } else {
        // With another field name ValorDevuelto keeps its earlier value, and the dialog still
        // closes as accepted.
        return;
      }
      ValorDevuelto = hallado ? Utilidades::NoNulo(rs.Value(CampoDevuelto)) : Variant(QString());
      if (rs.IsOpen()) gDB().CierraRecordset(rs);
    });
  } else {
    p.Paso([&] {
      if (!Valores) Valores = QStringList();
      for (QTreeWidgetItem* n : nodos_) {
        if (n->checkState(0) != Qt::Checked) continue;
        const QString codigo = ClaveNodo(n).mid(1);
        if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
          // These codes come straight from the key without a query; a position is looked up, and
          // the value stored in its row is what gets returned.
          Valores->append(codigo.trimmed());
        } else if (campo == QLatin1String("IDPOSICION")) {
          ado::Recordset rs;
          if (existe(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), rs))
            Valores->append(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("IDPOSICION"))));
          if (rs.IsOpen()) gDB().CierraRecordset(rs);
        }
      }
    });
  }
  if (fallida) {
    // Undoes a partial result: codes appended before the failed read would otherwise appear twice
    // after the next Aceptar.
    ValorDevuelto = valorAntes;
    Valores = valoresAntes;
    return;
  }
  if (p.Abandonado()) return;
  QDialog::done(QDialog::Accepted);
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
  ValorDevuelto = QString();
  // No list at all means cancelled, while an accepted dialog with nothing ticked returns an empty
  // list.
  Valores.reset();
  QDialog::done(QDialog::Rejected);
}

// Esc and the window's close button arrive here, so they clear the results as Cancelar does. The
// click handler ends with done(), which does not call reject() again.
void Lib_FrmCons3Tree::reject() { CmdCancelar_Click(); }

void Lib_FrmCons3Tree::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A sizable window: the box spans it, the tree takes the room, the buttons keep to
  // the bottom.
  const int margen = 4, alto = CmdAceptar->height();
  CmbSearch_0->resize(std::max(0, width() - 2 * margen), CmbSearch_0->height());
  // At 394 by 317 with buttons 25 high, the button row sits at 288 and the tree, starting at 30,
  // gets 254. The max(0, ...) keeps sizes from going negative in a very small window.
  const int abajo = height() - alto - margen;
  TreeV->setGeometry(margen, TreeV->y(), std::max(0, width() - 2 * margen), std::max(0, abajo - margen - TreeV->y()));
  CmdAceptar->move(margen, abajo);
  CmdCancelar->move((width() - CmdCancelar->width()) / 2, abajo);
  CmdNueva->move(width() - CmdNueva->width() - margen, abajo);
}

void Lib_FrmCons3Tree::CopiarMarca(QTreeWidgetItem* nodo) {
  // setCheckState below raises itemChanged, which leads back here; the flag and the signal blocker
  // keep the copy from starting itself again for each child.
  if (copiando_ || !CheckBoxes || !nodo) return;
  copiando_ = true;
  const QSignalBlocker b(TreeV);
  // Six generations below the node follow it; deeper ones keep their state.
  QList<QTreeWidgetItem*> generacion{nodo};
  for (int g = 0; g < 6 && !generacion.isEmpty(); ++g) {
    QList<QTreeWidgetItem*> siguiente;
    for (QTreeWidgetItem* padre : generacion)
      for (int i = 0; i < padre->childCount(); ++i) {
        // A parent was already set in the previous round, so its state is the one first clicked,
        // ticked or not. Marks travel downwards only; ancestors are left as they are.
        padre->child(i)->setCheckState(0, padre->checkState(0));
        siguiente << padre->child(i);
      }
    generacion = siguiente;
  }
  copiando_ = false;
}

void Lib_FrmCons3Tree::Mostrar() {
  // Typing goes straight to the search box, which finds as it is typed into.
  CmbSearch_0->setFocus();
  // A presenter set through SetPresentador takes the place of the modal loop, and it applies to
  // every dialog of this class.
  if (PresentadorActual())
    PresentadorActual()(*this);
  else
    exec();
}
