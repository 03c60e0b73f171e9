/*
 * Finds a form's boxes by the array name and index in their object names, and keeps on each box,
 * as dynamic properties, the column it shows, the characters it takes and its place in the tab
 * order. Filling, sizing and filtering read those properties at the moment of the call, so they
 * must be set first. Nothing here connects to a signal: the key and focus helpers act when a
 * caller hands them a key, a character or a box. Apart from the widgets themselves, the only thing
 * that changes from call to call is the counter that settles ties in the tab order.
 */
#include "platform/ui/Controles.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Listados.h"
#include "platform/util/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

namespace {

const char* const kDataField = "DataField";
const char* const kTag = "Tag";
const char* const kFormato = "Formato";
const char* const kTabIndex = "TabIndex";
// Order in which OrdenTabulacion numbered a widget, to settle ties.
const char* const kTabSecuencia = "_TabSecuencia";

const QRegularExpression& NombreElemento() {
  // The first group is greedy, so only the last underscore splits the name: "txt_Otros_12" gives
  // "txt_Otros" and 12. A name without digits after that underscore belongs to no array.
  static const QRegularExpression re(QStringLiteral("^(.+)_(\\d+)$"));
  return re;
}

QString PropiedadTexto(const QObject* o, const char* nombre) {
  return o ? o->property(nombre).toString() : QString();
}

// Each widget named as an element of the array, with its index.
QList<QPair<int, QWidget*>> Elementos(const QWidget* pantalla, const QString& array) {
  QList<QPair<int, QWidget*>> salida;
  if (!pantalla) return salida;
  const QString buscado = array.trimmed();
  // The widgets come in the order of the object tree, not by index, so callers must place or
  // filter them by the index returned with each one.
  for (QWidget* w : pantalla->findChildren<QWidget*>()) {
    const auto m = NombreElemento().match(w->objectName());
    if (!m.hasMatch()) continue;
    if (m.captured(1).compare(buscado, Qt::CaseInsensitive) != 0) continue;
    salida.append({m.captured(2).toInt(), w});
  }
  return salida;
}

bool AceptaFoco(const QWidget* w) {
  // A widget with a focus proxy is passed over because setFocus on it would land on the proxy, not
  // on the widget chosen.
  return w && w->isEnabled() && w->isVisible() && !w->focusProxy() &&
         (w->focusPolicy() & Qt::TabFocus);
}

// The focused widget's text with its selection removed, and where typing inserts.
void TextoAlEscribir(const QWidget* caja, QString& resto, int& posicion) {
  resto.clear();
  posicion = 0;
  if (const auto* e = qobject_cast<const QLineEdit*>(caja)) {
    resto = e->text();
    posicion = e->cursorPosition();
    if (e->hasSelectedText()) {
      // Typing replaces the selection, so the rules must judge the text as it will be left: with
      // "-12" selected whole, the rest is empty and the position 0, and a new minus is accepted.
      posicion = e->selectionStart();
      resto.remove(e->selectionStart(), e->selectedText().size());
    }
  }
}

}  // namespace

namespace Controles {

// --- Control arrays ---------------------------------------------------------------

ControlArray CrearArreglo(QWidget* parent, const QString& array, int count) {
  // The boxes belong to the parent through Qt's ownership; the list only points at them and must
  // not be used after they are deleted.
  ControlArray cajas;
  for (int i = 0; i < count; ++i) {
    auto* caja = new QLineEdit(parent);
    AgregarAlArreglo(caja, array, i);
    cajas.append(caja);
  }
  return cajas;
}

void AgregarAlArreglo(QWidget* box, const QString& array, int index) {
  if (!box) return;
  box->setObjectName(QStringLiteral("%1_%2").arg(array.trimmed()).arg(index));
}

ControlArray Arreglo(const QWidget* screen, const QString& array) {
  ControlArray cajas;
  for (const auto& [indice, w] : Elementos(screen, array)) {
    auto* caja = qobject_cast<QLineEdit*>(w);
    if (!caja) continue;
    // The list grows to fit whichever index turns up: finding 3 first makes four places, and 0 to
    // 2 stay nullptr unless their boxes appear later. Callers must therefore test each entry.
    if (cajas.size() <= indice) cajas.resize(indice + 1, nullptr);
    cajas[indice] = caja;
  }
  return cajas;
}

int IndiceDe(const QObject* box) {
  if (!box) return -1;
  const auto m = NombreElemento().match(box->objectName());
  return m.hasMatch() ? m.captured(2).toInt() : -1;
}

QString NombreArreglo(const QObject* box) {
  if (!box) return QString();
  const auto m = NombreElemento().match(box->objectName());
  return m.hasMatch() ? m.captured(1) : QString();
}

// --- Control properties -------------------------------------------------------------

QString DataField(const QObject* control) { return PropiedadTexto(control, kDataField); }
void SetDataField(QObject* control, const QString& campo) {
  if (control) control->setProperty(kDataField, campo);
}
QString Tag(const QObject* control) { return PropiedadTexto(control, kTag); }
void SetTag(QObject* control, const QString& tag) {
  if (control) control->setProperty(kTag, tag);
}
QString Formato(const QObject* control) { return PropiedadTexto(control, kFormato); }
void SetFormato(QObject* control, const QString& formato) {
  if (control) control->setProperty(kFormato, formato);
}

// --- Operations ----------------------------------------------------------------------

int IndiceCampo(const QString& nombre, const ControlArray& cajas) {
  const QString buscado = nombre.trimmed();
  for (int i = 0; i < cajas.size(); ++i) {
    // The comparison also holds between two empty texts, so an empty name returns the first box
    // that has no DataField.
    if (cajas[i] && DataField(cajas[i]).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

int IndiceCampo(const ControlArray& cajas, const QString& nombre) { return IndiceCampo(nombre, cajas); }

void LimpiarCampos(QWidget* pantalla, int desde, const QString& array) {
  // It goes through the widgets themselves and not through Arreglo, which keeps only line edits
  // and would drop the combo boxes and multi-line texts of the array.
  for (const auto& [indice, w] : Elementos(pantalla, array)) {
    if (indice < desde) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->clear();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->isEditable()) c->setEditText(QString());
      else c->setCurrentIndex(-1);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      p->clear();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
      t->clear();
    }
  }
}

void MostrarRegistro(const ControlArray& cajas, ado::Recordset& registro) {
  if (registro.Bof() || registro.Eof()) {
    throw VbError(ado::err::NoCurrentRecord,
                  QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
  }
  // Read every value first, so a failing read leaves every box as it was.
  ado::Fields campos = registro.Fields();
  QList<QPair<QLineEdit*, QString>> textos;
  for (QLineEdit* caja : cajas) {
    if (!caja) continue;
    const QString campo = DataField(caja).trimmed();
    if (campo.isEmpty() || !campos.Contains(campo)) continue;
    const Variant valor = campos.Item(campo).Value();
    textos.append({caja, valor.IsNull() ? QString() : valor.ToString()});
  }
  for (const auto& [caja, texto] : textos) caja->setText(texto);
}

namespace {
// The maximum lengths of a table's text columns, by column name in upper case.
QHash<QString, int> LargosDe(const QString& tabla, ado::Connection& conexion) {
  QString nombre = tabla.trimmed();
  // The brackets belong to SQL syntax and not to the table's name: "[Mis Datos]" is looked up as
  // "Mis Datos".
  if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']'))) {
    nombre = nombre.mid(1, nombre.size() - 2);
  }
  ado::Recordset columnas =
      conexion.OpenSchema(ado::adSchemaColumns, {QString(), QString(), nombre});
  QHash<QString, int> largos;
  while (!columnas.Eof()) {
    const Variant largo = columnas.Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
    // Columns without a character length, such as numbers and dates, stay out of the table, so
    // LargoColumna gives 0 for them and PrepararCampos leaves their boxes alone.
    if (!largo.IsNull() && !largo.IsEmpty()) {
      const QString columna = columnas.Value(QStringLiteral("COLUMN_NAME")).ToString();
      largos.insert(columna.trimmed().toUpper(), static_cast<int>(largo.ToLong()));
    }
    columnas.MoveNext();
  }
  return largos;
}
}  // namespace

int LargoColumna(const QString& tabla, const QString& columna, ado::Connection& conexion) {
  return LargosDe(tabla, conexion).value(columna.trimmed().toUpper(), 0);
}

void PrepararCampos(const ControlArray& cajas, const QString& tabla, ado::Connection& conexion) {
  const QHash<QString, int> largos = LargosDe(tabla, conexion);
  for (QLineEdit* caja : cajas) {
    if (!caja) continue;
    const auto it = largos.constFind(DataField(caja).trimmed().toUpper());
    // A limit of 0 would let nothing be typed, so only positive lengths are applied. Qt cuts text
    // already in the box when it is longer than the new limit.
    if (it != largos.constEnd() && *it > 0) caja->setMaxLength(*it);
  }
}

void PrepararCampos(const ControlArray& cajas, const QString& tabla, const QString& textoConexion) {
  if (ado::Connection* activa = Listados::ConexionActiva()) {
    PrepararCampos(cajas, tabla, *activa);
    return;
  }
  ado::Connection propia;
  propia.Open(textoConexion);
  PrepararCampos(cajas, tabla, propia);
}

void OrdenTabulacion(const ControlArray& cajas, int& contador) {
  static int secuencia = 0;
  QWidget* ventana = nullptr;
  for (int i = 0; i < cajas.size(); ++i) {
    if (!cajas[i]) continue;
    // A hole in the array still uses up its number: from 5, with box 1 missing, boxes 0 and 2 get
    // 5 and 7.
    cajas[i]->setProperty(kTabIndex, contador + i);
    cajas[i]->setProperty(kTabSecuencia, ++secuencia);
    // The first box found decides the window whose chain is rebuilt, so the array's boxes must
    // already be placed in their final window.
    if (!ventana) ventana = cajas[i]->window();
  }
  if (!ventana) return;
  QList<QWidget*> orden;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (w->property(kTabIndex).isValid()) orden.append(w);
  }
  // When two arrays are both numbered from 0, each index is shared by two boxes and the one
  // numbered later goes first: B0, A0, B1, A1 if B was numbered after A.
  std::stable_sort(orden.begin(), orden.end(), [](const QWidget* a, const QWidget* b) {
    const int ia = a->property(kTabIndex).toInt(), ib = b->property(kTabIndex).toInt();
    if (ia != ib) return ia < ib;
    return a->property(kTabSecuencia).toInt() > b->property(kTabSecuencia).toInt();
  });
  // Each pair starts with the widget that ended the one before, as setTabOrder needs to build a
  // single chain.
  for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

void OrdenTabulacion(const ControlArray& cajas) {
  int contador = 0;
  OrdenTabulacion(cajas, contador);
}

bool EsTeclaConfirmar(int tecla) {
  return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == 13;
}

bool SiguienteCampo(int tecla, QWidget* desde) {
  bool adelante;
  if (EsTeclaConfirmar(tecla) || tecla == Qt::Key_Down) adelante = true;
  else if (tecla == Qt::Key_Up) adelante = false;
  else return false;
  QWidget* actual = desde ? desde : QApplication::focusWidget();
  if (!actual) return false;
  QWidget* w = actual;
  for (;;) {
    w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
    // The focus chain is a ring, so coming back to the start means that no other widget can take
    // the focus; without this test the loop would not end.
    if (!w || w == actual) return false;
    if (w->window() == actual->window() && AceptaFoco(w)) break;
  }
  // The tab reasons make a line edit select its text on entry, just as the Tab key does.
  w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void FiltrarTecla(const QWidget* caja, QChar& caracter) {
  if (caracter.unicode() < 32 || caracter.unicode() == 127) return;
  const QString formato = Formato(caja).trimmed().toUpper();
  if (formato.isEmpty()) return;
  // Compared against '0' to '9' and not with isDigit, which would also accept the digits of other
  // scripts.
  const bool digito = caracter >= QLatin1Char('0') && caracter <= QLatin1Char('9');
  QString resto;
  int posicion = 0;
  TextoAlEscribir(caja, resto, posicion);
  // A minus can only go in front of everything and only once: with the cursor at the start of
  // "-12" and nothing selected, it is refused.
  const bool menosPermitido = posicion == 0 && !resto.contains(QLatin1Char('-'));
  if (formato == QLatin1String("NUMERICO")) {
    if (!digito) caracter = QChar(0);
  } else if (formato == QLatin1String("ENTERO")) {
    if (!digito && !(caracter == QLatin1Char('-') && menosPermitido)) caracter = QChar(0);
  } else if (formato == QLatin1String("DECIMAL")) {
    const QChar separador = vbrt::DecimalSeparator();
    if (caracter == QLatin1Char('.') || caracter == QLatin1Char(',')) {
      // Where the system uses a comma, a point typed after "12" becomes a comma, and in "12,5" it
      // is refused unless the selection covers the existing comma.
      caracter = resto.contains(separador) ? QChar(0) : separador;
    } else if (!digito && !(caracter == QLatin1Char('-') && menosPermitido)) {
      caracter = QChar(0);
    }
  } else if (formato == QLatin1String("FECHA")) {
    if (!digito && caracter != QLatin1Char('/')) caracter = QChar(0);
  } else if (formato == QLatin1String("MAYUSCULAS")) {
    caracter = caracter.toUpper();
  }
}

void FiltrarTecla(const QWidget* caja, int& codigo) {
  // Such codes do not fit in a QChar and pass unchanged; the cast would turn Qt's Return,
  // 0x01000004, into character 4.
  if (codigo < 0 || codigo > 0xFFFF) return;
  QChar c(static_cast<char16_t>(codigo));
  FiltrarTecla(caja, c);
  codigo = c.unicode();
}

void MarcarFoco(QWidget* caja, const QString& /*texto*/) {
  if (auto* e = qobject_cast<QLineEdit*>(caja)) {
    e->selectAll();
  } else if (auto* c = qobject_cast<QComboBox*>(caja)) {
    // Only an editable combo box has a line edit, so the others have nothing to select.
    if (c->lineEdit()) c->lineEdit()->selectAll();
  }
}

QString SeparadorDecimal() { return QString(vbrt::DecimalSeparator()); }

}  // namespace Controles
