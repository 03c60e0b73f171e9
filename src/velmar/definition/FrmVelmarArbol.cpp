// The definition editor: the tree of groups, subgroups and accounts, the list of
// accounts that can be placed and the principal accounts.
//
// Node keys begin with the node's kind: "D" root, "G|" group, "SG|" subgroup,
// "CSG|" account; the rest only keeps keys unique. The texts carry the data.
#include "velmar/definition/FrmVelmar.h"

#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/EntornoUi.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QLineEdit>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Role under which a node's key is kept in column 0, apart from the visible text. The text can
// therefore be edited or given a sign while the key stays as it was until code writes a new one.
constexpr int kClaveRol = Qt::UserRole;
constexpr long kClaveDuplicada = 35602;

const QString kSinPrincipales =
    QStringLiteral("Aún no ha definido Cuentas Principales,Defínalas y Vuelva a Intentarlo");

// The account code of a list line: the text before its first "-".
QString CodigoDeLinea(const QString& linea) { return linea.section(QLatin1Char('-'), 0, 0).trimmed(); }

QString Descripcion(const QString& codigo) {
  return AlmacenContable::DescripcionCuenta(codigo).ToString();
}

// Builds the number that opens a group's or subgroup's text, padded with a zero to two digits: 4
// gives "04 - ", five characters in all. Prefijo recognises this same shape again when a node is
// renamed.
QString Numero(int n) { return QStringLiteral("%1 - ").arg(n, 2, 10, QLatin1Char('0')); }

// Runs a step of an adding procedure: a duplicate key ends it silently (false), any
// other error goes to the error contract.
bool PasoAgregar(Procedimiento& p, bool& duplicada, const std::function<void()>& paso) {
  // The catch sits inside the step, so a duplicate key ends the step normally and is known only by
  // the flag; the test of the flag after the step turns it into false. Another error number is
  // thrown on and reaches Paso.
  return p.Paso([&] {
    try {
      paso();
    } catch (const VbError& e) {
      if (e.Number() != kClaveDuplicada) throw;
      duplicada = true;
    }
  }) && !duplicada;
}

// The number prefix ("04 - ") a group's or subgroup's text begins with, or nothing.
QString Prefijo(const QString& texto) {
  static const QRegularExpression prefijo(QStringLiteral(R"(^\d\d - )"));
  const auto m = prefijo.match(texto.trimmed());
  return m.hasMatch() ? m.captured(0) : QString();
}

// The sign a group's text carries, "(+)" or "(-)", or nothing.
QString Signo(const QString& texto) {
  // "(+)" is tried first, so a text that carried both signs would count as positive. CambiarSigno
  // searches in the same order.
  for (const QString& s : {QStringLiteral("(+)"), QStringLiteral("(-)")})
    if (texto.contains(s, Qt::CaseInsensitive)) return s;
  return QString();
}

}  // namespace

// Works on the caller's string: a name that is too long may come back trimmed, while one that fits
// keeps its blanks. With a limit of 51, a name of 51 letters and one trailing blank is cut to 51
// and accepted; one of 52 letters shows the message and gives false, and the caller decides
// whether to ask again.
bool FrmVelmar::NombreCabe(QString& nombre, int largo, const QString& campo) {
  // Blanks around a name that would not fit otherwise are dropped.
  if (nombre.size() > largo) nombre = nombre.trimmed();
  if (nombre.size() <= largo) return true;
  MsgBox(AlmacenVelmar::TextoExcedido(campo, largo), vb::Exclamation, QStringLiteral("Aviso al Operador"));
  return false;
}

// --- Node helpers ---------------------------------------------------------------------------

QString FrmVelmar::Clave(const QTreeWidgetItem* nodo) {
  // A null node gives an empty key. The tests on the key's first letter then fail, which is how
  // the callers cover the case of nothing selected.
  return nodo ? nodo->data(0, kClaveRol).toString() : QString();
}

// Collects the nodes by recursion, each parent before its children. The pointers belong to the
// tree, so a list taken before a node is deleted must not be used afterwards.
QList<QTreeWidgetItem*> FrmVelmar::Nodos() const {
  QList<QTreeWidgetItem*> todos;
  std::function<void(QTreeWidgetItem*)> recorrer = [&](QTreeWidgetItem* n) {
    todos << n;
    for (int i = 0; i < n->childCount(); ++i) recorrer(n->child(i));
  };
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) recorrer(TreeView1->topLevelItem(i));
  return todos;
}

// Walks the whole tree and compares keys exactly, letter case included. It gives nullptr when no
// node has the key, which callers use to learn whether the root "D" exists yet.
QTreeWidgetItem* FrmVelmar::Nodo(const QString& clave) const {
  for (QTreeWidgetItem* n : Nodos())
    if (Clave(n) == clave) return n;
  return nullptr;
}

QTreeWidgetItem* FrmVelmar::NodoSeleccionado() const { return TreeView1->currentItem(); }

// The key is checked before the node is created, so a refused add leaves the tree as it was.
// Building the item with its parent, or with the tree itself, appends it last and hands its
// ownership to the tree.
QTreeWidgetItem* FrmVelmar::AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                                        int imagen) {
  if (Nodo(clave)) throw VbError(kClaveDuplicada, QStringLiteral("La clave no es única en la colección"));
  auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView1);
  nodo->setData(0, kClaveRol, clave);
  nodo->setText(0, texto);
  static const QStyle::StandardPixmap iconos[] = {QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon,
                                                  QStyle::SP_FileIcon};
  // `imagen` counts from 1: 1 is the group icon, 2 the subgroup's and 3 the account's. A number
  // outside that range leaves the node without an icon instead of reading past the array.
  if (imagen >= 1 && imagen <= 3) nodo->setIcon(0, QApplication::style()->standardIcon(iconos[imagen - 1]));
  return nodo;
}

// Counts the nodes whose key begins with "G" and gives the next number: with three groups the
// result is "04 - ". Subgroups and accounts are not counted, since their keys begin with "S" and
// "C".
QString FrmVelmar::NumeroGrupo() const {
  int grupos = 0;
  for (QTreeWidgetItem* n : Nodos())
    if (Clave(n).startsWith(QLatin1Char('G'), Qt::CaseInsensitive)) ++grupos;
  return Numero(grupos + 1);
}

// A group's direct children are its subgroups, so their count plus one is the next number,
// starting again at "01 - " in each group. `Grupo` must not be null.
QString FrmVelmar::NumeroSubGrupo(const QTreeWidgetItem* Grupo) { return Numero(Grupo->childCount() + 1); }

// --- Account lists ------------------------------------------------------------------------------

void FrmVelmar::CargarCuentasDisponibles(const QString& Exclusion, bool Lanzar) {
  QList<AlmacenContable::CuentaNombrada> cuentas;
  if (Lanzar) {
    // With `Lanzar` an error leaves the method here, before the list is cleared, so the lines
    // already shown stay.
    cuentas = AlmacenContable::LeerCuentasImputables(AlmacenContable::Fallo::Lanzar, true);
  } else {
    try {
      cuentas = AlmacenContable::LeerCuentasImputables(AlmacenContable::Fallo::Caja, true);
    } catch (...) {
      // After a reported failure the method goes on with `cuentas` empty, so the list ends up
      // cleared and not showing old lines.
      Utilidades::InformarError(Procedimiento::ErrorActual(), 0, QStringLiteral("CargarCuentasDisponibles"));
    }
  }
  lstCuentas->clear();
  QStringList lineas;
  // `Exclusion` holds codes between bars, such as "|1101||2101|". Searching for the code with both
  // its bars keeps account 11 from being dropped because 1101 is in the string.
  for (const AlmacenContable::CuentaNombrada& c : cuentas)
    if (!Exclusion.contains(QLatin1Char('|') + c.codigo + QLatin1Char('|'), Qt::CaseInsensitive))
      lineas << c.codigo + QStringLiteral(" - ") + c.descripcion;
  lstCuentas->addItems(lineas);
}

void FrmVelmar::OptTCuenta_Click(int /*Index*/) {
  lstCuentas->clear();
  // For the available accounts, the codes already in the tree and those of the principal list are
  // joined into the exclusion string. With 1101 in the tree and 2101 as principal it becomes
  // "|1101||2101|".
  if (OptTCuenta[0]->isChecked()) {
    QString exclusion = QStringLiteral("|");
    for (QTreeWidgetItem* n : Nodos())
      if (Clave(n).startsWith(QStringLiteral("CSG"), Qt::CaseInsensitive))
        exclusion += n->text(0).trimmed() + QLatin1Char('|');
    exclusion += QLatin1Char('|');
    for (int i = 0; i < LstCuentasPrincipales->count(); ++i)
      exclusion += CodigoDeLinea(LstCuentasPrincipales->item(i)->text()) + QLatin1Char('|');
    CargarCuentasDisponibles(exclusion);
  } else {
    // For the shared accounts, the list is filled from the tree itself, not from the chart of
    // accounts. An account placed under several subgroups yields the same line each time, and
    // NoEstaEnLista lets it in once.
    for (QTreeWidgetItem* n : Nodos()) {
      if (!Clave(n).startsWith(QStringLiteral("CSG"), Qt::CaseInsensitive)) continue;
      const QString linea = n->text(0).trimmed() + QStringLiteral(" - ") + Descripcion(n->text(0).trimmed());
      if (Entorno::NoEstaEnLista(linea, lstCuentas)) lstCuentas->addItem(linea);
    }
  }
}

// --- Tree toolbar ---------------------------------------------------------------------------------

void FrmVelmar::Toolbar1_ButtonClick(int Button) {
  // Without a principal account none of the six buttons acts, removals included.
  if (LstCuentasPrincipales->count() == 0) {
    MsgBox(kSinPrincipales, vb::Critical, QStringLiteral("Aviso al operador"));
    return;
  }
  // Until the name is confirmed the tree has no root to add to.
  if (Button <= 3 && !Nodo(QStringLiteral("D"))) {
    MsgBox(QStringLiteral("Confirme el código y el nombre del Velmar con Enter antes de agregar grupos o cuentas"),
           vb::Exclamation, QStringLiteral("Aviso al Operador"));
    // Sends the user to the box that still needs attention: the code when it is blank, otherwise
    // the name.
    txtfields[txtfields[0]->text().trimmed().isEmpty() ? 0 : 1]->setFocus();
    return;
  }
  // With nothing selected `nodo` is null and `clave` empty. The removal cases test the key's first
  // letter before they touch `nodo`, so that test must stay ahead of any use of the pointer.
  QTreeWidgetItem* nodo = NodoSeleccionado();
  const QString clave = Clave(nodo);
  switch (Button) {
    case 1:
      CmdAddGrupo_Click();
      break;
    case 2:
      CmdAddSubgrupo();
      break;
    case 3:
      lstCuentas_DblClick();
      break;
    case 4:
      if (!clave.startsWith(QLatin1Char('G'), Qt::CaseInsensitive)) return;
      // The question is asked only when there are children to lose; an empty group goes at once.
      // Deleting the item also deletes everything below it and takes it out of the tree.
      if (nodo->childCount() > 0 &&
          MsgBox(QStringLiteral("Si elimina un Grupo tambien se eliminarán todos los subgrupos "),
                 vb::YesNo | vb::Question | vb::Destructiva, QStringLiteral(" Confirmación ")) != vb::Yes)
        return;
      delete nodo;
      break;
    case 5:
      // "S" matches subgroups alone, as an account's key begins with "C" although it contains the
      // subgroup's key.
      if (!clave.startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) return;
      if (nodo->childCount() > 0 &&
          MsgBox(QStringLiteral("Si elimina un Subgrupo tambien se eliminarán todas las cuentas asociadas a el!!!"),
                 vb::YesNo | vb::Question | vb::Destructiva, QStringLiteral(" Confirmación ")) != vb::Yes)
        return;
      delete nodo;
      break;
    case 6: {
      if (!clave.startsWith(QLatin1Char('C'), Qt::CaseInsensitive)) return;
      // The code is copied before the node is deleted, because the line that goes back to the
      // account list is built from it.
      const QString codigo = nodo->text(0).trimmed();
      lstCuentas->addItem(codigo + QStringLiteral(" - ") + Descripcion(codigo));
      delete nodo;
      break;
    }
    default:
      break;
  }
}

// Keeps asking for groups until the answer is blank, so several can be added in one go. A failed
// step or a duplicate key ends the round as well.
void FrmVelmar::CmdAddGrupo_Click() {
  Procedimiento p(QStringLiteral("CmdAddGrupo_Click"));
  bool duplicada = false;
  for (;;) {
    QString respuesta;
    if (!p.Paso([&] {
          respuesta = InputBox(QStringLiteral("Ingrese el nombre del nuevo grupo del Velmar "),
                               QStringLiteral("Velmar de Operaciones"), QString());
        }))
      return;
    if (respuesta.trimmed().isEmpty()) return;
    // The stored name holds the number, the name and room for a sign; a longer name
    // is refused and asked again rather than cut.
    if (!NombreCabe(respuesta, largoGrupo_ - 9, QStringLiteral("El nombre del grupo"))) continue;
    if (!PasoAgregar(p, duplicada, [&] {
          QTreeWidgetItem* raiz = Nodo(QStringLiteral("D"));
          // Without a root (the name not confirmed yet) there is nowhere to add.
          if (!raiz) throw VbError(35601, QStringLiteral("No se encontró el elemento"));
          // The number is worked out anew in each round, after the previous group was added, so a
          // first group "01 - " is followed by "02 - ".
          const QString numero = NumeroGrupo();
          AgregarNodo(raiz, QStringLiteral("G|") + numero + respuesta + QLatin1Char('|'), numero + respuesta, 1);
        }))
      return;
  }
}

// Works like CmdAddGrupo_Click, but under the selected group, which is fixed before the loop and
// receives each subgroup added. A selected node of another kind ends it without a message.
void FrmVelmar::CmdAddSubgrupo() {
  QTreeWidgetItem* grupo = NodoSeleccionado();
  if (!grupo || grupo->text(0).isEmpty()) {
    MsgBox(QStringLiteral("Debe Seleccionar un Grupo"), vb::Critical, QStringLiteral("Aviso al Operador"));
    return;
  }
  if (!Clave(grupo).startsWith(QLatin1Char('G'), Qt::CaseInsensitive)) return;
  Procedimiento p(QStringLiteral("CmdAddSubgrupo"));
  bool duplicada = false;
  for (;;) {
    QString respuesta;
    if (!p.Paso([&] {
          respuesta =
              InputBox(QStringLiteral("Ingrese el Nombre del subGrupo"), QStringLiteral("Nuevo SubGrupo"),
                       grupo->text(0).mid(4));
        }))
      return;
    if (respuesta.trimmed().isEmpty()) return;
    // Five characters are held back for the number alone, since subgroups get no room for a sign:
    // 60 leaves 55 for the name.
    if (!NombreCabe(respuesta, largoSubgrupo_ - 5, QStringLiteral("El nombre del subgrupo"))) continue;
    if (!PasoAgregar(p, duplicada, [&] {
          grupo->setExpanded(true);
          const QString numero = NumeroSubGrupo(grupo);
          // The new key is "S" before the group's own key, then the new text: under "G|01 -
          // Ventas|" the subgroup "01 - Contado" gets "SG|01 - Ventas|01 - Contado|". The same
          // name may therefore stand in two groups.
          AgregarNodo(grupo, QLatin1Char('S') + Clave(grupo) + numero + respuesta + QLatin1Char('|'),
                      numero + respuesta, 2);
          // Keeps the group selected, so that another press of the toolbar button adds to the same
          // group.
          TreeView1->setCurrentItem(grupo);
        }))
      return;
  }
}

// Also serves the toolbar's third button. It needs a principal account, a selected subgroup and a
// current line in the account list; without a line it ends silently.
void FrmVelmar::lstCuentas_DblClick() {
  if (LstCuentasPrincipales->count() == 0) {
    MsgBox(kSinPrincipales, vb::Critical, QStringLiteral("Aviso al Operador"));
    return;
  }
  QTreeWidgetItem* subgrupo = NodoSeleccionado();
  if (!subgrupo || subgrupo->text(0).isEmpty()) {
    MsgBox(QStringLiteral("Debe Seleccionar un SubGrupo"), vb::Critical, QStringLiteral("Aviso al Operador"));
    TreeView1->viewport()->update();
    return;
  }
  if (!Clave(subgrupo).startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) {
    TreeView1->viewport()->update();
    return;
  }
  QListWidgetItem* linea = lstCuentas->currentItem();
  if (!linea || linea->text().trimmed().isEmpty()) return;
  const QString codigo = CodigoDeLinea(linea->text());
  Procedimiento p(QStringLiteral("LstCuentas_DblClick"));
  bool duplicada = false;
  if (!PasoAgregar(p, duplicada, [&] {
        subgrupo->setExpanded(true);
        // The key joins "C", the subgroup's key and the code, as in "CSG|01 - Ventas|01 -
        // Contado|1101|". The same account is thus refused twice in one subgroup but accepted in
        // another. The node's text is the bare code, which other methods read back.
        AgregarNodo(subgrupo, QLatin1Char('C') + Clave(subgrupo) + codigo + QLatin1Char('|'), codigo, 3);
      }))
    return;
  int indice = 0;
  // Only an available account leaves the list once placed; a shared one stays and can be placed
  // again. takeItem gives up the list's ownership, hence the delete.
  if (OptTCuenta[0]->isChecked()) {
    indice = lstCuentas->row(linea);
    delete lstCuentas->takeItem(indice);
  }
  // The line that followed the placed one stays selected; past the end, none is.
  if (lstCuentas->count() > 1) {
    // If the last of three lines, row 2, was placed, two remain and row 2 no longer exists, so
    // nothing is selected. For shared accounts `indice` is still 0 and the first line becomes
    // current.
    if (indice < lstCuentas->count())
      lstCuentas->setCurrentRow(indice);
    else
      lstCuentas->setCurrentItem(nullptr);
  } else {
    lstCuentas->setCurrentItem(nullptr);
  }
}

// --- Group sign and renaming -------------------------------------------------------------------------

void FrmVelmar::CambiarSigno(const QString& Signo) {
  // Changes the text of the selected node, whatever its kind: the restriction to groups is made
  // where the sign menu opens. The key is not rebuilt.
  QTreeWidgetItem* nodo = NodoSeleccionado();
  if (!nodo) return;
  QString t = nodo->text(0).trimmed();
  int i = t.indexOf(QStringLiteral("(+)"), 0, Qt::CaseInsensitive);
  if (i < 0) i = t.indexOf(QStringLiteral("(-)"), 0, Qt::CaseInsensitive);
  if (i < 0) {
    // Without a sign, room is made at the end: "01 - Ventas" has 11 characters, so `i` is 12, five
    // blanks are added and "(+)" replaces positions 12 to 14, leaving one blank before it. An
    // existing sign is replaced where it stands.
    i = t.size() + 1;  // 0-based position of length + 2
    t += QStringLiteral("     ");
  }
  t.replace(i, 3, Signo.trimmed());
  nodo->setText(0, t);
}

// The root and the accounts keep their text. A group or subgroup can be renamed only while it has
// no children, because the children's keys are built from its own and would no longer match.
bool FrmVelmar::TreeView1_BeforeLabelEdit() {
  QTreeWidgetItem* nodo = NodoSeleccionado();
  if (!nodo) return false;
  const QString clave = Clave(nodo);
  if (clave.startsWith(QLatin1Char('D'), Qt::CaseInsensitive) ||
      clave.startsWith(QLatin1Char('C'), Qt::CaseInsensitive))
    return false;
  return nodo->childCount() == 0;
}

// Expects the node to hold its old text still, since the number and the sign are taken from there.
// Renaming "01 - Ventas (+)" to "Cobros" gives "01 - Cobros (+)" and the key "G|01 - Cobros (+)|".
// Key and text are written together at the end, so a refusal changes neither.
void FrmVelmar::TreeView1_AfterLabelEdit(bool& Cancel, QString NewString) {
  QTreeWidgetItem* nodo = NodoSeleccionado();
  if (!nodo) return;
  const QString clave = Clave(nodo);
  QString nueva;
  if (clave.startsWith(QLatin1Char('C'), Qt::CaseInsensitive)) {
    Cancel = true;
    return;
  }
  const bool esGrupo = clave.startsWith(QLatin1Char('G'), Qt::CaseInsensitive);
  if (!esGrupo && !clave.startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) return;
  // The typed text is the new name: the number stays in front (the save renumbers by
  // its first two characters) and a group keeps its sign unless a sign was typed.
  const QString anterior = nodo->text(0);
  NewString = NewString.trimmed();
  if (Prefijo(NewString).isEmpty()) NewString = Prefijo(anterior) + NewString;
  if (esGrupo && Signo(NewString).isEmpty() && !Signo(anterior).isEmpty())
    NewString += QLatin1Char(' ') + Signo(anterior);
  // Measured after the number and the sign were put back, so the limit applies to the whole text
  // that the node will hold.
  if (!NombreCabe(NewString, LargoNombreNodo(nodo),
                  esGrupo ? QStringLiteral("El nombre del grupo") : QStringLiteral("El nombre del subgrupo"))) {
    Cancel = true;
    return;
  }
  if (clave.startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
    nueva = QStringLiteral("SG|") + (nodo->parent() ? nodo->parent()->text(0) : QString()) + QLatin1Char('|') +
            NewString + QLatin1Char('|');
  else if (clave.startsWith(QLatin1Char('G'), Qt::CaseInsensitive))
    nueva = QStringLiteral("G|") + NewString + QLatin1Char('|');
  else
    return;
  // A key already taken by another node is refused, as an add of it would be.
  QTreeWidgetItem* otro = Nodo(nueva);
  // Finding the node itself is no clash: that happens when the text is confirmed unchanged.
  if (otro && otro != nodo) {
    Cancel = true;
    return;
  }
  nodo->setData(0, kClaveRol, nueva);
  nodo->setText(0, NewString);
}

// An account node shows only its code, so its description is looked up and put in the caption
// below the tree; for other nodes the caption is reset to dots.
void FrmVelmar::TreeView1_NodeClick(QTreeWidgetItem* Node) {
  if (Clave(Node).startsWith(QLatin1Char('C'), Qt::CaseInsensitive))
    lbldescCuenta->setText(Descripcion(NodoSeleccionado() ? NodoSeleccionado()->text(0).trimmed()
                                                          : Node->text(0).trimmed()));
  else
    lbldescCuenta->setText(QStringLiteral("...."));
}

// --- Principal accounts ----------------------------------------------------------------------------------

bool FrmVelmar::EsCuentaPrincipal(const QString& Linea) const {
  // Compares the whole line, code and description, without regard to case or outer blanks. A line
  // with the same code but another description does not count as equal.
  for (int i = 0; i < LstCuentasPrincipales->count(); ++i)
    if (LstCuentasPrincipales->item(i)->text().trimmed().compare(Linea.trimmed(), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Moves the current line from the account list to the principal list, which also keeps it from
// being offered twice. The text is copied before its item is deleted.
void FrmVelmar::CmdAgregarCuentaP_Click() {
  QListWidgetItem* linea = lstCuentas->currentItem();
  if (!linea || linea->text().isEmpty() || EsCuentaPrincipal(linea->text())) return;
  LstCuentasPrincipales->addItem(linea->text().trimmed());
  delete lstCuentas->takeItem(lstCuentas->row(linea));
}

void FrmVelmar::CmdQuitarCuentaP_Click() {
  QListWidgetItem* linea = LstCuentasPrincipales->currentItem();
  if (!linea || linea->text().trimmed().isEmpty()) return;
  // The last principal account may go only while the tree has at most its root. One group already
  // makes two nodes, and the removal is refused.
  if (LstCuentasPrincipales->count() == 1 && Nodos().size() > 1) {
    MsgBox(QStringLiteral("Al menos debe haber definida una cuenta Principal"), vb::Critical,
           QStringLiteral("Aviso al Operador"));
    return;
  }
  lstCuentas->addItem(linea->text());
  delete LstCuentasPrincipales->takeItem(LstCuentasPrincipales->row(linea));
}
