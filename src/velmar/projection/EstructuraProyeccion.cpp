/*
 * Changes the rows and amounts of the projection grid in place. Structure is read from the grid
 * itself: a mark in column 0 makes a row a group, and the unmarked, labelled rows under it are its
 * subgroups, up to the next mark or blank label. The toolbar adds and removes both. A right-click
 * on an amount stores it and opens a menu whose handler varies it later, so the click must come
 * first; on a label it opens the menu that varies the whole row.
 */
#include "velmar/projection/EstructuraProyeccion.h"
#include "platform/util/EstadoPrograma.h"

#include "accounting/KTDLL.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QMenu>
#include <QTableWidget>

using namespace GrillaProyeccion;

namespace {

// The cell text a right-click remembered for the calculator (the runtime kept the
// text itself, so "Cancelar" gives the cell's own text back).
QString& ImporteRecordado() {
  static QString texto;
  static const bool unido = EstadoPrograma::Unir([] { texto.clear(); });
  (void)unido;
  return texto;
}

QString Etiqueta(int numero, const QString& nombre) {
  return vbrt::Format(static_cast<double>(numero), QStringLiteral("00")) + QStringLiteral(" - ") + nombre;
}

QString Label(const QTableWidget* g, int r) { return TextMatrix(g, r, 0); }

void NuevaFila(QTableWidget* g, int fila, const QString& etiqueta) {
  g->insertRow(fila);
  SetTextMatrix(g, fila, 0, etiqueta);
}

// The end row of the selection: in the widget the current cell moves with the
// selection's end, so it is the current row.
int FilaFin(const QTableWidget* g) { return g->currentRow(); }

}  // namespace

void AgregarGrupo(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const QString nombre =
      InputBox(QStringLiteral("Ingrese el Nombre del Grupo"), QStringLiteral("Velmar - Proyectado"), QString());
  if (vbrt::Trim(nombre).isEmpty()) return;
  if (pantalla.Existe_Nombre(nombre)) {
    MsgBox(QStringLiteral("El nombre ingresado ya fue asignado a un Grupo o a un Subgrupo, Ingrese otro, y vuelva a "
                          "intentarlo"),
           vb::Critical, QStringLiteral(" AVISO AL OPERADOR"));
    return;
  }
  const int n = g->rowCount();
  int grupos = 0;
  // The marks above the last two rows number the new group, which goes in right before those two.
  // With 12 rows, rows 4 to 9 are counted and the group enters at row 10; two marks make it "03 -
  // ".
  for (int r = 4; r <= n - 3; ++r)
    if (Marcada(g, r, 0)) ++grupos;
  const int fila = n - 2 < 0 ? 0 : n - 2;
  NuevaFila(g, fila, Etiqueta(grupos + 1, nombre));
  // insertRow brings bare cells, so the last column is marked again to cover the new row. The
  // row's own mark is what makes it a group for the count above, AgregarSubGrupo and QuitarGrupo.
  Marcar_Columna(g, g->columnCount() - 1, ColorMarca());
  Marcar_Fila(g, fila, ColorMarca());
}

// Asks for name after name and adds a subgroup for each, until a blank answer or a name already
// taken; those added before stay.
void AgregarSubGrupo(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int r = g->currentRow();
  if (g->currentColumn() != 0 || !Marcada(g, r, 0) || r < 3 || r >= g->rowCount() - 2) return;
  const int grupo = FilaFin(g);
  while (true) {
    const QString nombre =
        InputBox(QStringLiteral("Ingrese el Nombre del Subgrupo"), QStringLiteral("Velmar Proyectado"), QString());
    if (vbrt::Trim(nombre).isEmpty()) return;
    // Finds the first row past the group's subgroups, so a new one goes last. With the group at
    // row 5 and subgroups at 6 and 7 it stops at 8, and 1 + (8 - 6) numbers it 03. Rows enter
    // below the group, so `grupo` stays right for the next round.
    int s = grupo + 1;
    while (s < g->rowCount() && !vbrt::Trim(Label(g, s)).isEmpty() && !Marcada(g, s, 0)) ++s;
    const int cuenta = 1 + (s - (grupo + 1));
    const QString etiqueta = Etiqueta(cuenta, nombre);
    if (pantalla.Existe_Nombre(etiqueta)) {
      MsgBox(QStringLiteral("El Grupo que desea Agregar ya existe!!!"), vb::Critical,
             QStringLiteral("Aviso al operador!!!"));
      return;
    }
    NuevaFila(g, s, etiqueta);
    Marcar_Columna(g, g->columnCount() - 1, ColorMarca());
  }
}

void QuitarGrupo(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int actual = g->currentRow();
  if (g->currentColumn() != 0 || actual < 3 || actual >= g->rowCount() - 2 || !Marcada(g, actual, 0)) return;
  if (MsgBox(QStringLiteral("Realmente desea Eliminar este grupo, y todos sus subgrupos"), vb::YesNo + vb::Question + vb::Destructiva,
             QString()) != vb::Yes)
    return;
  const int r = FilaFin(g);
  // With the group's row gone, its first subgroup stands at the same index, so r stays put while
  // rows are removed. A blank label, another group or the end of the grid stops it.
  g->removeRow(r);
  while (r < g->rowCount() && !vbrt::Trim(Label(g, r)).isEmpty() && !Marcada(g, r, 0)) g->removeRow(r);
  pantalla.Calcular_Totales(1);
}

void QuitarSubGrupo(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int r = g->currentRow();
  if (r < 0 || Marcada(g, r, g->currentColumn()) || r <= 3 || r == g->rowCount() - 2) return;
  if (MsgBox(QStringLiteral("Realmente desea Eliminar este sub-grupo"), vb::YesNo + vb::Question + vb::Destructiva, QString()) !=
      vb::Yes)
    return;
  g->removeRow(FilaFin(g));
  pantalla.Calcular_Totales(1);
}

// Removes the current row alone and without asking; a group removed this way leaves its subgroups
// in the grid. Row 2, the second row from the end and rows with a blank label are refused.
void QuitarFila(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int r = g->currentRow();
  if (r < 0 || r == 2 || r == g->rowCount() - 2 || vbrt::Trim(Label(g, r)).isEmpty()) return;
  g->removeRow(r);
  pantalla.Calcular_Totales(1);
}

void Toolbar1_ButtonClick(frm_VelmarP& pantalla, int indice) {
  switch (indice) {
    case 1: AgregarGrupo(pantalla); break;
    case 2: AgregarSubGrupo(pantalla); break;
    case 3: QuitarGrupo(pantalla); break;
    case 4: QuitarSubGrupo(pantalla); break;
    default: break;
  }
}

void MSFlexGrid1_MouseDown(frm_VelmarP& pantalla, int button, int /*shift*/, int x, int y) {
  if (button != 2) return;
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int r = g->currentRow();
  const int c = g->currentColumn();
  if (r < 0 || c < 0) return;
  if (c == g->columnCount() - 1 || Marcada(g, r, c)) return;
  // Where the click fell, or the cell the menu key opened it for.
  const QPoint donde = g->viewport()->mapToGlobal(QPoint(x, y));
  if (c == 0) {
    if (vbrt::Trim(Label(g, r)).isEmpty()) return;
    if (pantalla.MNU_Calculo_SG) pantalla.MNU_Calculo_SG->popup(donde);
    return;
  }
  const QString texto = TextMatrix(g, r, c);
  if (vbrt::Trim(texto).isEmpty()) return;
  // The cell's exact amount: the calculator varies what the cell holds, not the
  // whole units it shows.
  pantalla.ImporteCalculo = ImporteCelda(g, r, c);
  // Stored before the menu opens because popup returns at once: the handler reads this text later,
  // when an entry is picked.
  ImporteRecordado() = FormatoImporteExacto(pantalla.ImporteCalculo);
  if (pantalla.MNU_Calculo) pantalla.MNU_Calculo->popup(donde);
}

void MNU_Calculo_Variacion_Click(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  // CalculoAux fills `calculo` by reference. When FrmAux answers it, Cancelar gives back the
  // amount passed in, so the cell is written again with what it held and no test for a cancel is
  // needed.
  Variant importe(ImporteRecordado());
  Variant calculo(Currency{});
  gContable().CalculoAux(importe, calculo);
  const int r = g->currentRow();
  const int c = g->currentColumn();
  // The varied amount is shown like every amount of the grid; the cell keeps it exact.
  pantalla.ResultadoCalculo = Utilidades::NoNuloImporte(calculo);
  SetImporte(g, r, c, pantalla.ResultadoCalculo);
  pantalla.Calcular_Totales(c);
  ImporteRecordado() = QStringLiteral("0");
  pantalla.ImporteCalculo = Currency();
  pantalla.ResultadoCalculo = Currency();
}

void MNU_Calculo_SubGrupo_Click(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const int r = g->currentRow();
  const QString respuesta =
      InputBox(QStringLiteral("Ingrese el Porcentaje de Variacion para el ") + QLatin1Char('\r') +
                   QStringLiteral("Sub-Grupo ") + TextMatrix(g, r, g->currentColumn()),
               QStringLiteral("Porcentaje de Variacion"), QStringLiteral("0"));
  if (vbrt::Trim(respuesta).isEmpty()) return;
  // The percentage is read whole by the program's one rule for typed numbers: "10,5"
  // is ten and a half, never ten. A text it reads two ways is refused saying so.
  const QString rotulo = QStringLiteral("Porcentaje de Variacion");
  const Utilidades::NumeroTecleado p = Utilidades::LeerNumeroTecleado(respuesta);
  if (p.estado == Utilidades::LecturaNumero::Ambiguo) {
    Rechazo::Rechazar(g, rotulo, Utilidades::MotivoNumeroRechazado(respuesta, p), vb::Exclamation,
                      QStringLiteral("Error de Carga"));
    return;
  }
  // Zero is turned away with the texts that are no number. The box opens on "0", so accepting it
  // untouched ends here and no cell changes.
  if (p.estado != Utilidades::LecturaNumero::Numero || p.valor == Currency()) {
    Rechazo::Rechazar(g, rotulo, QStringLiteral("Debe ser numerico!"), vb::Information,
                      QStringLiteral("Error de Carga"));
    return;
  }
  const Currency porcentaje = p.valor;
  // Column 0 is the label and the last column is left to the totals. A cell is skipped only when
  // it shows nothing and holds zero, so an amount behind a blank text is varied too.
  for (int i = 1; i <= g->columnCount() - 2; ++i) {
    if (vbrt::Trim(TextMatrix(g, r, i)).isEmpty() && ImporteCelda(g, r, i) == Currency()) continue;
    const Currency a = ImporteCelda(g, r, i);
    // The variation keeps four decimals: 1500.50 at 10.5 gives 157.5525, so the cell holds
    // 1658.0525.
    const Currency nuevo = a + (a * porcentaje / Currency::FromInt(100)).Round(4);
    SetImporte(g, r, i, nuevo);
    pantalla.Calcular_Totales(i);
  }
}
