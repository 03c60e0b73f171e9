/*
 * Reads and writes the projection grid's cells and converts amounts between exact values,
 * displayed text and stored text. Cell writers go through Item, which makes a missing item, while
 * readers leave an empty cell without one. An amount cell holds two things, the rounded text and
 * the raw amount under kRolImporte; SetImporte writes both, SetTextMatrix clears the second, and
 * ImporteCelda prefers the exact one and falls back to reading the text. ImporteAlmacenado and
 * LeerImporteAlmacenado form a separate pair that does not depend on regional settings. The
 * marking functions paint with a given colour, and Marcada and Subgrupos later read the structure
 * back from that colour.
 */
#include "velmar/projection/GrillaProyeccion.h"

#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace GrillaProyeccion {

// Asked of the palette at each call. Marcada compares a cell's stored colour with this result, so
// a cell meant to count as marked has to be painted with this very colour.
QColor ColorMarca() { return QApplication::palette().color(QPalette::Inactive, QPalette::ToolTipBase); }

namespace {

// Where an amount cell keeps its exact amount (ten-thousandths).
constexpr int kRolImporte = Qt::UserRole + 1;

// The cell's item, created when the cell has none yet.
QTableWidgetItem* Item(QTableWidget* grilla, int fila, int columna) {
  // Checked before an item is made, so a bad row or column raises 381 and leaves the grid
  // unchanged.
  if (fila < 0 || columna < 0 || fila >= grilla->rowCount() || columna >= grilla->columnCount())
    throw VbError(381, QStringLiteral("Subscript out of range"));
  QTableWidgetItem* item = grilla->item(fila, columna);
  if (!item) {
    item = new QTableWidgetItem;
    // The flags leave out Qt::ItemIsEditable, so the user cannot type straight into a cell created
    // here.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grilla->setItem(fila, columna, item);
  }
  return item;
}

// While it lives, making a cell current does not scroll the grid: painting a row or a
// column walks the current cell to its far end, and the user keeps the periods in
// view that were in view (the first ones after a build) instead of the Total column.
class SinDesplazar {
 public:
  explicit SinDesplazar(QTableWidget* grilla) : grilla_(grilla), antes_(grilla->hasAutoScroll()) {
    grilla_->setAutoScroll(false);
  }
  // Puts back the setting found at construction rather than plain true, so nested uses and grids
  // with scrolling already off keep their state, also when an exception leaves the scope.
  ~SinDesplazar() { grilla_->setAutoScroll(antes_); }
  // A copy would restore the setting a second time, at the end of its own life.
  SinDesplazar(const SinDesplazar&) = delete;
  SinDesplazar& operator=(const SinDesplazar&) = delete;

 private:
  QTableWidget* grilla_;
  bool antes_;
};

}  // namespace

QString TextMatrix(const QTableWidget* grilla, int fila, int columna) {
  if (fila < 0 || columna < 0 || fila >= grilla->rowCount() || columna >= grilla->columnCount())
    throw VbError(381, QStringLiteral("Subscript out of range"));
  const QTableWidgetItem* item = grilla->item(fila, columna);
  // A cell never written has no item and reads as empty text; reading does not create one.
  return item ? item->text() : QString();
}

void SetTextMatrix(QTableWidget* grilla, int fila, int columna, const QString& texto) {
  QTableWidgetItem* item = Item(grilla, fila, columna);
  // An invalid QVariant is what ImporteGuardadoEnCelda takes for "no amount kept". Without this
  // line ImporteCelda would go on returning the former amount under the new text.
  item->setData(kRolImporte, QVariant());
  item->setText(texto);
}

QColor CellBackColor(const QTableWidget* grilla, int fila, int columna) {
  const QTableWidgetItem* item = grilla->item(fila, columna);
  if (!item) return QColor();
  const QBrush fondo = item->background();
  // A brush without style still reports a colour, so the style is tested first; otherwise an
  // unpainted cell would seem to have a background.
  return fondo.style() == Qt::NoBrush ? QColor() : fondo.color();
}

void SetCellBackColor(QTableWidget* grilla, int fila, int columna, const QColor& color) {
  Item(grilla, fila, columna)->setBackground(QBrush(color));
}

bool CellFontBold(const QTableWidget* grilla, int fila, int columna) {
  const QTableWidgetItem* item = grilla->item(fila, columna);
  return item && item->font().bold();
}

void SetCellFontBold(QTableWidget* grilla, int fila, int columna, bool negrita) {
  QTableWidgetItem* item = Item(grilla, fila, columna);
  QFont f = item->font();
  f.setBold(negrita);
  item->setFont(f);
}

bool Marcada(const QTableWidget* grilla, int fila, int columna) {
  const QColor c = CellBackColor(grilla, fila, columna);
  return c.isValid() && c == ColorMarca();
}

// Walks column 0 from row 4 to row n-3, carrying the last marked label along. In a grid of 10 rows
// it looks at rows 4 to 7, and a grid with only its header row gives an empty list. A subgroup
// found before any marked label gets an empty group.
QList<FilaSubgrupo> Subgrupos(const QTableWidget* grilla) {
  QList<FilaSubgrupo> filas;
  if (!grilla) return filas;
  QString grupo;
  for (int r = kPrimeraFilaGrupos; r <= grilla->rowCount() - 3; ++r) {
    const QString etiqueta = vbrt::Trim(TextMatrix(grilla, r, 0));
    if (etiqueta.isEmpty()) continue;
    if (Marcada(grilla, r, 0)) grupo = etiqueta;
    else filas.append(FilaSubgrupo{r, grupo, etiqueta});
  }
  return filas;
}

Currency RedondearImporte(Currency importe) { return importe.Round(0); }

QString FormatoImporte(Currency importe) {
  const Currency redondo = RedondearImporte(importe);
  // The test is on the rounded amount, so 0.4 shows as blank just like zero, while SetImporte
  // still keeps the 0.4.
  if (redondo == Currency()) return QString();
  return vbrt::Format(redondo, kFormatoImporte);
}

QString FormatoImporteExacto(Currency importe) {
  // Whole amounts get a format of their own because "#,##0.####" would leave a bare decimal mark
  // behind the last digit.
  return vbrt::Format(importe, importe == importe.Round(0) ? QStringLiteral("#,##0") : QStringLiteral("#,##0.####"));
}

Currency LeerImporte(const QString& texto) { return Utilidades::TextoAImporte(texto); }

std::optional<Currency> LeerImporteEscrito(const QString& texto) {
  const Utilidades::NumeroTecleado n = Utilidades::LeerNumeroTecleado(texto);
  // Blank and unreadable must stay apart for the caller: the first is an amount of zero, the
  // second gives no value at all.
  if (n.estado == Utilidades::LecturaNumero::Vacio) return Currency();
  if (n.estado != Utilidades::LecturaNumero::Numero) return std::nullopt;
  return n.valor;
}

void SetImporte(QTableWidget* grilla, int fila, int columna, Currency importe) {
  QTableWidgetItem* item = Item(grilla, fila, columna);
  item->setText(FormatoImporte(importe));
  // Stored as the raw integer, so no rounding happens on the way in or out; ImporteGuardadoEnCelda
  // rebuilds it with FromRaw.
  item->setData(kRolImporte, QVariant::fromValue<qlonglong>(importe.Raw()));
}

std::optional<Currency> ImporteGuardadoEnCelda(const QTableWidget* grilla, int fila, int columna) {
  if (fila < 0 || columna < 0 || fila >= grilla->rowCount() || columna >= grilla->columnCount())
    throw VbError(381, QStringLiteral("Subscript out of range"));
  const QTableWidgetItem* item = grilla->item(fila, columna);
  if (!item) return std::nullopt;
  const QVariant v = item->data(kRolImporte);
  if (!v.isValid()) return std::nullopt;
  return Currency::FromRaw(v.toLongLong());
}

Currency ImporteCelda(const QTableWidget* grilla, int fila, int columna) {
  if (const auto exacto = ImporteGuardadoEnCelda(grilla, fila, columna)) return *exacto;
  return LeerImporte(TextMatrix(grilla, fila, columna));
}

void CopiarCelda(QTableWidget* grilla, int fila, int columna, int filaDestino, int columnaDestino) {
  // Taken before the write, since SetTextMatrix clears the amount kept in the target, which may be
  // this same cell.
  const std::optional<Currency> importe = ImporteGuardadoEnCelda(grilla, fila, columna);
  SetTextMatrix(grilla, filaDestino, columnaDestino, TextMatrix(grilla, fila, columna));
  if (importe)
    Item(grilla, filaDestino, columnaDestino)->setData(kRolImporte, QVariant::fromValue<qlonglong>(importe->Raw()));
}

QString ImporteAlmacenado(Currency importe) {
  const std::int64_t raw = importe.Raw();
  const bool negativo = raw < 0;
  // The magnitude as unsigned: the most negative amount has no positive counterpart.
  const std::uint64_t magnitud = negativo ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  const std::uint64_t enteros = magnitud / Currency::Scale;
  const std::uint64_t fraccion = magnitud % Currency::Scale;
  QString texto = negativo ? QStringLiteral("-") : QString();
  texto += QString::number(enteros) + QLatin1Char('.');
  // The fraction counts ten-thousandths, so a multiple of 100 is whole cents. A raw -125000 gives
  // 12 and 5000, written "-12.50"; a raw 1235 gives 0 and 1235, written "0.1235". The zero padding
  // keeps 5 cents as "05".
  if (fraccion % 100 == 0) texto += QStringLiteral("%1").arg(fraccion / 100, 2, 10, QLatin1Char('0'));
  else texto += QStringLiteral("%1").arg(fraccion, 4, 10, QLatin1Char('0'));
  return texto;
}

namespace {

// "1,234,567" or, as India groups, "12,34,567": one to three leading digits (one or two
// before pairs; never a lone 0), the groups after it, the last of three digits.
bool Agrupado(const QString& parte, QChar marca) {
  const QStringList grupos = parte.split(marca);
  if (grupos.size() < 2 || grupos[0].isEmpty() || grupos[0].size() > 3 || grupos[0] == QLatin1String("0"))
    return false;
  if (grupos.last().size() != 3) return false;
  // Pairs only as India writes them, with a comma.
  bool deTres = true, dePares = marca == QLatin1Char(',') && grupos[0].size() <= 2;
  // Only the middle groups are looked at, as the first and last are already checked. "845,660" has
  // none and passes; "12,34,567" fails as threes but passes as pairs.
  for (int i = 1; i + 1 < grupos.size(); ++i) {
    deTres = deTres && grupos[i].size() == 3;
    dePares = dePares && grupos[i].size() == 2;
  }
  return deTres || dePares;
}

// The marks that group digits and nothing else, as regional settings write them: the
// apostrophe and the right single quote (Switzerland), the blank, the no-break and the
// narrow no-break space (France, Scandinavia...).
bool EsMarcaDeGrupo(QChar c) {
  return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char(' ') || c == QChar(0x00A0) ||
         c == QChar(0x202F);
}

}  // namespace

// Works by narrowing: the sign goes first, then marks that can only group, and then the point and
// comma are told apart. What remains is rebuilt with a point as decimal mark for Currency::Parse.
// "1.357,4" ends as "1357.4" and "2.160.702" as "2160702".
std::optional<Currency> LeerImporteAlmacenado(const QString& texto) {
  QString t = texto.trimmed();
  bool negativo = false;
  // The minus sign, or the typographic one some settings write.
  auto menos = [](QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); };
  // One sign is taken, in front or behind. A second one stays in the text and is refused by the
  // character check further down, so "-5-" gives nothing.
  if (!t.isEmpty() && menos(t.front())) {
    negativo = true;
    t = t.mid(1).trimmed();
  } else if (!t.isEmpty() && menos(t.back())) {
    negativo = true;
    t.chop(1);
    t = t.trimmed();
  }
  if (t.isEmpty()) return std::nullopt;
  // A grouping mark that is never a decimal mark: the digits before the decimal mark (a
  // point or a comma after the last group, if any) are grouped by it, and it goes.
  QChar grupoPropio;
  for (const QChar ch : t) {
    if (!EsMarcaDeGrupo(ch)) continue;
    // Two different grouping marks in one text, as in "1'234 567", give nothing.
    if (!grupoPropio.isNull() && ch != grupoPropio) return std::nullopt;
    grupoPropio = ch;
  }
  if (!grupoPropio.isNull()) {
    // The decimal mark is searched only after the last grouping mark. In "1'234.50" it is the
    // point, the part before it passes Agrupado, and the text goes on as "1234.50".
    const int ultimo = t.lastIndexOf(grupoPropio);
    int decimal = -1;
    for (int i = ultimo + 1; i < t.size(); ++i)
      if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
        if (decimal >= 0) return std::nullopt;
        decimal = i;
      }
    const QString entero = decimal < 0 ? t : t.left(decimal);
    if (!Agrupado(entero, grupoPropio)) return std::nullopt;
    t = QString(entero).remove(grupoPropio) + (decimal < 0 ? QString() : t.mid(decimal));
  }
  // isDigit also accepts digits of other scripts, hence the limit to codes below 128.
  for (const QChar ch : t)
    if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.') && ch != QLatin1Char(',')) return std::nullopt;
  const int ultimoPunto = t.lastIndexOf(QLatin1Char('.'));
  const int ultimaComa = t.lastIndexOf(QLatin1Char(','));
  QString entero = t;
  QString decimales;
  if (ultimoPunto >= 0 && ultimaComa >= 0) {
    // Both marks: the last is the decimal mark, the other groups the digits before it.
    const int donde = qMax(ultimoPunto, ultimaComa);
    const QChar grupo = donde == ultimoPunto ? QLatin1Char(',') : QLatin1Char('.');
    entero = t.left(donde);
    decimales = t.mid(donde + 1);
    if (decimales.contains(QLatin1Char('.')) || decimales.contains(QLatin1Char(',')) || !Agrupado(entero, grupo))
      return std::nullopt;
    entero.remove(grupo);
  } else if (ultimoPunto >= 0 || ultimaComa >= 0) {
    const QChar marca = ultimoPunto >= 0 ? QLatin1Char('.') : QLatin1Char(',');
    // A single kind of mark is grouping when the groups fit, so "845,660" is 845660. Otherwise one
    // lone mark is decimal: "0.250" fails Agrupado for its lone 0 and reads 0.25. Several marks
    // that do not group, as in "1,234,56", give nothing.
    if (grupoPropio.isNull() && Agrupado(t, marca)) {
      entero = t;
      entero.remove(marca);
    } else if (t.count(marca) == 1) {
      entero = t.left(t.indexOf(marca));
      decimales = t.mid(t.indexOf(marca) + 1);
    } else {
      return std::nullopt;
    }
  }
  // A mark alone, such as ".", leaves both parts empty; with one part present, ".5" becomes "0.5"
  // and "12." becomes "12".
  if (entero.isEmpty() && decimales.isEmpty()) return std::nullopt;
  QString plano = (negativo ? QStringLiteral("-") : QString()) + (entero.isEmpty() ? QStringLiteral("0") : entero);
  if (!decimales.isEmpty()) plano += QLatin1Char('.') + decimales;
  bool ok = false;
  const Currency valor = Currency::Parse(plano, &ok);
  if (!ok) return std::nullopt;
  return valor;
}

void Marcar_Fila(QTableWidget* grilla, int fila, const QColor& color) {
  Procedimiento p(QStringLiteral("Marcar_Fila"));
  const SinDesplazar quieta(grilla);
  // A grid without a current cell reports column -1, which is replaced by 0.
  p.Paso([&] { grilla->setCurrentCell(fila, grilla->currentColumn() < 0 ? 0 : grilla->currentColumn()); });
  // Each cell is two separate steps of p, and the loop ends early once p reports itself abandoned,
  // leaving the later columns unpainted.
  for (int c = 0; c < grilla->columnCount() && !p.Abandonado(); ++c) {
    p.Paso([&] { grilla->setCurrentCell(fila, c); });
    p.Paso([&] { SetCellBackColor(grilla, fila, c, color); });
  }
}

void Marcar_Columna(QTableWidget* grilla, int columna, const QColor& color) {
  const SinDesplazar quieta(grilla);
  // Starts at the opening-balance row, so the header and the blank row under it keep their
  // background.
  for (int r = 2; r < grilla->rowCount(); ++r) {
    grilla->setCurrentCell(r, columna);
    SetCellBackColor(grilla, r, columna, color);
  }
}

void MsFlex_Inicializa(QTableWidget* grilla) {
  // Empties the cells before resizing, because the header row survives setRowCount and would
  // otherwise keep old texts, colours and amounts. Column 0 gets no header text.
  grilla->clearContents();
  grilla->setColumnCount(kColumnasIniciales);
  grilla->setRowCount(kFilasIniciales);
  grilla->setCurrentCell(0, 0);
  for (int i = 1; i < kColumnasIniciales; ++i)
    SetTextMatrix(grilla, 0, i, kEncabezadoPeriodo + QString::number(i));
}

}  // namespace GrillaProyeccion
