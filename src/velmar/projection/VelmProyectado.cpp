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
  if (pantalla.EsBaja()) {
    if (MsgBox(QStringLiteral("¿Realmente desea eliminar este Velmar Proyectado?"), vb::YesNo + vb::Critical + vb::Destructiva,
               QStringLiteral("Aviso al operador")) != vb::Yes) {
      pantalla.HayError = true;
      return;
    }
  } else if (!pantalla.EsAlta() && !pantalla.EsModificacion()) {
    return;
  }

  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn, p);
  if (!t) {
    pantalla.HayError = true;
    return;
  }
  ado::Recordset rs;
  t->Paso(p, [&] { BorrarFilas(nombre); });
  if (!pantalla.EsBaja()) {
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
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE LTRIM(RTRIM(NOMBRE)) = ? ORDER BY ID"),
                         {Variant(vbrt::Trim(nombre))}, rs, &gDB().gCnn, 2, 1);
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
  p.Paso([&] {
    const int campos = rs.Fields().Count();
    int c = 3;
    for (; c < campos; ++c)
      if (vbrt::TextoIgual(vbrt::Trim(Utilidades::NoNuloTexto(rs(c).Value())), QStringLiteral("TOTAL"))) break;
    columnas = c - 3;
    if (c >= campos) columnas = campos - 3;
  });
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
        // Amounts by the form they were stored in (this one's or an older save's),
        // shown in the grid's amount format whatever the language they were saved under.
        const auto numero = r >= 1 && c >= 1 ? LeerImporteAlmacenado(valor) : std::nullopt;
        if (numero) SetImporte(g, r, c, *numero);
        else SetTextMatrix(g, r, c, valor);
        // An amount no setting could have written stays as it was stored, and the user
        // is told where: it is never taken for 0 without a word.
        if (r >= 1 && c >= 1 && !numero && !vbrt::Trim(valor).isEmpty()) ilegibles.append({r, c, valor});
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
  // The reader sees his own figures where the saved ones were built from accounts his
  // chart hides; none of the grid's may be shown when his could not be rebuilt.
  if (!CifrasDelLector(pantalla, Caja(pantalla.CajaCodigo()))) {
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
