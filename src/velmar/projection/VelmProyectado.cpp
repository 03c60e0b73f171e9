#include "velmar/projection/VelmProyectado.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/DerechosProyeccion.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

using namespace GrillaProyeccion;

namespace {

QString Caja(QLineEdit* caja) { return caja ? vbrt::Trim(caja->text()) : QString(); }

// The name's rows go; the name travels as a parameter.
void BorrarFilas(const QString& nombre) {
  gDB().gCnn.Execute(QStringLiteral("DELETE FROM MA_VELM_PROYECTADO WHERE LTRIM(RTRIM(NOMBRE)) = ?"),
                     QList<Variant>{Variant(nombre)});
}

const QString kNadaGrabado = QStringLiteral(
    "No se grabó ningún cambio: la operación se deshizo por completo y los datos quedaron como estaban.");

// What a cell stores: labels and headers as shown, without surrounding blanks; an
// amount in the one form that no language or display changes, exact (an empty
// cell, or a zero shown empty, stays empty).
QString TextoAlmacenado(const QTableWidget* g, int fila, int columna) {
  const QString texto = vbrt::Trim(TextMatrix(g, fila, columna));
  if (fila < 1 || columna < 1) return texto;
  std::optional<Currency> importe = ImporteGuardadoEnCelda(g, fila, columna);
  if (!importe && !texto.isEmpty()) {
    if (!vbrt::IsNumeric(texto)) return texto;
    importe = LeerImporte(texto);
  }
  if (!importe || *importe == Currency()) return QString();
  return ImporteAlmacenado(*importe);
}

// A stored cell put into the grid: an amount by the form it was stored in (this
// one's or an older save's), shown in the grid's amount format whatever the language
// it was saved under; anything else as stored. False for an amount no setting could
// have written.
bool PonerCelda(QTableWidget* g, int r, int c, const QString& valor) {
  const auto numero = r >= 1 && c >= 1 ? LeerImporteAlmacenado(valor) : std::nullopt;
  if (numero) SetImporte(g, r, c, *numero);
  else SetTextMatrix(g, r, c, valor);
  return numero || r < 1 || c < 1 || vbrt::Trim(valor).isEmpty();
}

// The grid's columns of a saved projection: those its heading row holds up to "TOTAL"
// (counted from the fourth of the table's columns), all of them when none is.
int ColumnasLeidas(ado::Recordset& rs) {
  const int campos = rs.Fields().Count();
  int c = 3;
  for (; c < campos; ++c)
    if (vbrt::TextoIgual(vbrt::Trim(Utilidades::NoNuloTexto(rs(c).Value())), QStringLiteral("TOTAL"))) break;
  return c >= campos ? campos - 3 : c - 3;
}

QString SeleccionPorNombre() {
  return QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE LTRIM(RTRIM(NOMBRE)) = ? ORDER BY ID");
}

QString Columna(int k) { return QStringLiteral("COLUMNA%1").arg(k); }

// The rights mark of a saved projection, read from its heading row (the current
// row): the column after the heading "Total" that ends its columns, or, when the
// table had none to spare, the label column's heading. Empty for a projection saved
// before marks were recorded.
QString MarcaLeida(ado::Recordset& rs, int columnas) {
  for (const QString& campo : {Columna(columnas + 1), Columna(1)}) {
    if (!rs.Fields().Contains(campo)) continue;
    const QString valor = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(campo)));
    if (DerechosProyeccion::EsMarca(valor)) return valor;
  }
  return QString();
}

// Where a grid of `columnas` columns records its mark in its heading row: past its
// "Total", or in the label column's heading when the table has no column to spare.
QString ColumnaDeLaMarca(ado::Recordset& rs, int columnas) {
  return rs.Fields().Contains(Columna(columnas + 1)) ? Columna(columnas + 1) : Columna(1);
}

// Whether the projection saved under the name was built under rights that see what
// this user's chart hides: then it is not his to replace or delete. False when
// nothing is saved under the name; empty when it could not be told (he has been told).
std::optional<bool> GuardadaAjena(const QString& nombre) {
  QString codigo;
  QString marca;
  bool leida = false;
  bool ajena = false;
  ado::Recordset rs;
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  p.Paso([&] { gDB().AbrirRecordset(SeleccionPorNombre(), {Variant(nombre)}, rs, &gDB().gCnn, 2, 1); });
  if (!p.Abandonado())
    p.Paso([&] {
      if (rs.Eof()) return;
      leida = true;
      codigo = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Codigo_Velm"))));
      marca = MarcaLeida(rs, ColumnasLeidas(rs));
    });
  gDB().CierraRecordset(rs);
  if (!p.Abandonado() && leida)
    p.Paso([&] { ajena = !DerechosProyeccion::Visibles(DerechosProyeccion::DelUsuario(codigo), marca); });
  if (p.Abandonado()) return std::nullopt;
  return ajena;
}

// A saved projection this reader's rights did not build is refused whole, naming
// nothing: true when the action may go on.
bool SuyaOSinGuardar(frm_VelmarP& pantalla, const QString& nombre) {
  const std::optional<bool> ajena = GuardadaAjena(nombre);
  if (ajena && !*ajena) return true;
  pantalla.HayError = true;
  if (!ajena) {
    Transaccion::AvisarNadaGrabado(pantalla.windowTitle());
    return false;
  }
  MsgBox((pantalla.EsBaja()
              ? QStringLiteral("La proyección guardada con este nombre tiene cifras que no son las que dan los saldos "
                               "de su usuario: no puede eliminarla.")
              : QStringLiteral("Ya hay una proyección guardada con este nombre, con cifras que no son las que dan los "
                               "saldos de su usuario: no puede reemplazarla. Grabe la suya con otro nombre.")) +
             QStringLiteral("\n\n") + kNadaGrabado,
         vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al operador"));
  return false;
}

}  // namespace

QString ConsultaProyecciones() {
  return QStringLiteral("SELECT NOMBRE FROM MA_VELM_PROYECTADO GROUP BY NOMBRE ORDER BY NOMBRE");
}

int ColumnasGuardables() {
  int columnas = 0;
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE 1 = 0"), rs, &gDB().gCnn, 0, 1, -1,
                       true);
  if (!rs.IsOpen()) return 0;
  static const QRegularExpression columna(QStringLiteral("^COLUMNA\\d+$"), QRegularExpression::CaseInsensitiveOption);
  for (int i = 0; i < rs.Fields().Count(); ++i)
    if (columna.match(rs.Fields()[i].Name()).hasMatch()) ++columnas;
  gDB().CierraRecordset(rs);
  return columnas;
}

void Actualizar_Datos(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const QString nombre = Caja(pantalla.CajaNombre());
  const QString codigo = Caja(pantalla.CajaCodigo());
  const QString periodoFin = Caja(pantalla.CajaPeriodoFin());
  if (!pantalla.EsBaja() && !pantalla.EsAlta() && !pantalla.EsModificacion()) return;
  if (!SuyaOSinGuardar(pantalla, nombre)) return;
  if (pantalla.EsBaja()) {
    if (MsgBox(QStringLiteral("¿Realmente desea eliminar este Velmar Proyectado?"), vb::YesNo + vb::Critical + vb::Destructiva,
               QStringLiteral("Aviso al operador")) != vb::Yes) {
      pantalla.HayError = true;
      return;
    }
  }

  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn, p);
  if (!t) {
    pantalla.HayError = true;
    return;
  }
  ado::Recordset rs;
  QString marca;
  t->Paso(p, [&] { BorrarFilas(nombre); });
  if (!pantalla.EsBaja()) {
    // The rights the grid's figures were built under go with it, so whoever opens it
    // later is known to see all it holds, or not.
    t->Paso(p, [&] { marca = DerechosProyeccion::DelUsuario(codigo).marca; });
    t->Paso(p, [&] {
      // Opened empty: the rows are only appended.
      gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE 1 = 0"), rs, &gDB().gCnn, 2, 3,
                           -1, true);
      if (rs.State() == ado::adStateClosed) t->Fallar();
    });
    for (int i = 0; i < g->rowCount() && !t->Fallida(); ++i) {
      g->setCurrentCell(i, 0);
      QCoreApplication::processEvents();
      // A row is one statement: the cells are only set in memory until Update.
      t->Paso(p, [&] {
        Transaccion::AgregarFila(rs, [&] {
          rs(QStringLiteral("Nombre")) = Variant(nombre);
          rs(QStringLiteral("Codigo_Velm")) = Variant(codigo);
          rs(QStringLiteral("Periodo_Fin")) = Variant(periodoFin);
          for (int j = 0; j < g->columnCount(); ++j)
            rs(QStringLiteral("columna%1").arg(j + 1)) = Variant(TextoAlmacenado(g, i, j));
          if (i == 0) rs(ColumnaDeLaMarca(rs, g->columnCount())) = Variant(marca);
          rs(QStringLiteral("Grupo")) = Variant(Marcada(g, i, 0));
        });
      });
    }
  }
  if (rs.State() != ado::adStateClosed && rs.EditMode() == ado::adEditAdd) rs.CancelUpdate();
  gDB().CierraRecordset(rs);
  if (!t->Confirmar()) {
    pantalla.HayError = true;
    Transaccion::AvisarNadaGrabado(pantalla.windowTitle());
  }
}

void AsignaVelmProyectado(frm_VelmarP& pantalla, const QString& nombre) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  ado::Recordset rs;
  Procedimiento p(QStringLiteral("AsignaVelmProyectado"));
  auto cerrar = [&] { gDB().CierraRecordset(rs); };
  p.Paso([&] {
    gDB().AbrirRecordset(SeleccionPorNombre(), {Variant(vbrt::Trim(nombre))}, rs, &gDB().gCnn, 2, 1);
  });
  if (p.Abandonado()) return cerrar();
  bool leido = false;
  p.Paso([&] {
    const QString codigo = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Codigo_Velm"))));
    const QString fin = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Periodo_Fin"))));
    if (pantalla.CajaCodigo()) pantalla.CajaCodigo()->setText(codigo);
    if (pantalla.CajaPeriodoFin()) pantalla.CajaPeriodoFin()->setText(fin);
    leido = true;
  });
  if (p.Abandonado() || !leido) return cerrar();

  int columnas = 0;
  int filas = 0;
  QString marca;
  p.Paso([&] { columnas = ColumnasLeidas(rs); });
  p.Paso([&] { marca = MarcaLeida(rs, columnas); });
  p.Paso([&] { filas = static_cast<int>(rs.RecordCount()); });
  p.Paso([&] {
    g->setRowCount(filas);
    g->setColumnCount(columnas);
    g->setColumnWidth(0, Twips(kAnchoEtiquetaTwips));
    rs.MoveFirst();
  });
  if (p.Abandonado()) return cerrar();
  struct Ilegible {
    int fila, columna;
    QString valor;
  };
  QList<Ilegible> ilegibles;
  for (int r = 0; r < filas && !p.Abandonado(); ++r) {
    for (int c = 0; c < columnas && !p.Abandonado(); ++c) {
      p.Paso([&] {
        const QString valor = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("COLUMNA%1").arg(c + 1)));
        // An amount no setting could have written stays as it was stored, and the user
        // is told where: it is never taken for 0 without a word.
        if (!PonerCelda(g, r, c, valor)) ilegibles.append({r, c, valor});
        if (r == 0 && c == 0 && DerechosProyeccion::EsMarca(valor)) SetTextMatrix(g, 0, 0, QString());
        if (c == 0) {
          QTableWidgetItem* it = g->item(r, 0);
          it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
          SetCellFontBold(g, r, 0, r == 2 || r == filas - 1);
        }
      });
    }
    p.Paso([&] {
      const Variant grupo = rs.Value(QStringLiteral("Grupo"));
      if (!grupo.IsNull() && grupo.ToBool()) Marcar_Fila(g, r, ColorMarca());
      rs.MoveNext();
    });
  }
  if (!p.Abandonado() && filas > 0 && columnas > 0) {
    p.Paso([&] {
      Marcar_Columna(g, columnas - 1, ColorMarca());
      if (filas > 2) Marcar_Fila(g, 2, ColorMarca());
      Marcar_Fila(g, filas - 1, ColorMarca());
    });
  }
  cerrar();
  if (p.Abandonado()) return;
  // Saved under rights that see accounts his chart hides, he is shown his own figures
  // where those accounts could have made the saved ones; none of the grid's may be
  // shown when his could not be rebuilt.
  if (!CifrasDelLector(pantalla, Caja(pantalla.CajaCodigo()), marca)) {
    MsFlex_Inicializa(g);
    throw VbError(VbErr::Internal,
                  QStringLiteral("No se pudieron armar los saldos de su usuario: la proyección guardada no se muestra."),
                  QStringLiteral("AsignaVelmProyectado"));
  }
  QStringList textos;
  for (const Ilegible& i : ilegibles)
    if (vbrt::Trim(TextMatrix(g, i.fila, i.columna)) == vbrt::Trim(i.valor))
      textos << QStringLiteral("%1, %2: %3")
                    .arg(vbrt::Trim(TextMatrix(g, i.fila, 0)), vbrt::Trim(TextMatrix(g, 0, i.columna)), vbrt::Trim(i.valor));
  if (!textos.isEmpty())
    MsgBox(QStringLiteral("Estos importes de la proyección guardada no se pueden leer como números; se muestran "
                          "tal como fueron guardados. Corríjalos antes de confiar en los totales:\n\n") +
               textos.join(QLatin1Char('\n')),
           vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
}
