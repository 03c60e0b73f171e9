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
#include "velmar/projection/CeldasDelLector.h"
#include "velmar/projection/DerechosProyeccion.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <optional>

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

// How many COLUMNAn columns the table has.
int CamposColumna(ado::Recordset& rs) {
  int k = 0;
  while (rs.Fields().Contains(Columna(k + 1))) ++k;
  return k;
}

// The cells a saved projection's record may take, (grid row, COLUMNA number), in the
// order its pieces go: past "Total" in every row, where the load never looks; then the
// heading's label cell and the blank layout rows (under the heading, under the opening
// balance, before the closing one), which hold nothing of the grid and which the load
// empties.
QList<QPair<int, int>> Lugares(int filas, int columnas, int campos) {
  QList<QPair<int, int>> lugares;
  for (int r = 0; r < filas; ++r)
    for (int k = columnas + 1; k <= campos; ++k) lugares.append({r, k});
  if (filas > 0 && columnas > 0) lugares.append({0, 1});
  QList<int> enBlanco;
  for (int r : {1, 3, filas - 2})
    if (r > 0 && r < filas && !enBlanco.contains(r)) enBlanco << r;
  for (int r : enBlanco)
    for (int k = 1; k <= columnas; ++k) lugares.append({r, k});
  return lugares;
}

// Where the save puts the record of the grid: (grid row, COLUMNA number) and the piece,
// each cut to its column's width as the table defines it. The whole record when it
// fits, else the owner alone (figures taken as built under full rights), else nothing.
QHash<QPair<int, int>, QString> CeldasDelRegistro(ado::Recordset& rs, const QTableWidget* g,
                                                  const DerechosProyeccion::Registro& registro) {
  QList<QPair<int, int>> lugares;
  QList<int> anchos;
  for (const auto& l : Lugares(g->rowCount(), g->columnCount(), CamposColumna(rs))) {
    if (l.second <= g->columnCount() && !TextoAlmacenado(g, l.first, l.second - 1).isEmpty()) continue;
    lugares << l;
    const long ancho = rs.Fields().Item(Columna(l.second)).DefinedSize();
    anchos << static_cast<int>(std::clamp<long>(ancho, 0, 4000));
  }
  QHash<QPair<int, int>, QString> celdas;
  for (const QString& texto : {DerechosProyeccion::Texto(registro), DerechosProyeccion::TextoBreve(registro)}) {
    const std::optional<QStringList> trozos = DerechosProyeccion::Trozos(texto, anchos);
    if (!trozos) continue;
    for (int i = 0; i < trozos->size(); ++i)
      if (!trozos->at(i).isEmpty()) celdas.insert(lugares.at(i), trozos->at(i));
    break;
  }
  return celdas;
}

// A saved projection's record as its rows hold it, gathered row by row.
class RegistroLeido {
 public:
  RegistroLeido(int filas, int columnas, int campos) : columnas_(columnas) {
    const QList<QPair<int, int>> lugares = Lugares(filas, columnas, campos);
    for (int i = 0; i < lugares.size(); ++i) porFila_[lugares[i].first].append({lugares[i].second, i});
  }
  // The current row of rs, grid row `fila`.
  void Fila(ado::Recordset& rs, int fila) {
    for (const auto& [k, orden] : porFila_.value(fila)) {
      const QString valor = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(Columna(k))));
      if (DerechosProyeccion::EsTrozo(valor)) {
        trozos_.insert(orden, valor);
        if (k <= columnas_) celdas_.insert({fila, k - 1});
      }
    }
    // The mark older saves recorded in the heading row.
    if (fila == 0)
      for (int k : {columnas_ + 1, 1}) {
        if (!rs.Fields().Contains(Columna(k))) continue;
        const QString valor = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(Columna(k))));
        if (!DerechosProyeccion::EsMarcaAnterior(valor)) continue;
        marcaAnterior_ = valor;
        if (k == 1) celdas_.insert({0, 0});
        break;
      }
  }
  QString Texto() const { return DerechosProyeccion::Unir(trozos_.values()); }
  const QString& MarcaAnterior() const { return marcaAnterior_; }
  // The grid cells that held the record, which show nothing.
  bool EsDelRegistro(int fila, int columna) const { return celdas_.contains({fila, columna}); }

 private:
  int columnas_;
  QHash<int, QList<QPair<int, int>>> porFila_;
  QMap<int, QString> trozos_;
  QSet<QPair<int, int>> celdas_;
  QString marcaAnterior_;
};

// Whether the projection saved under the name is another user's that holds figures
// this user may not read as saved: then it is not his to replace or delete. His own
// never is. False when nothing is saved under the name; empty when it could not be
// told (he has been told). `actual`: what he reads of the screen's definition, read
// already.
std::optional<bool> GuardadaAjena(const QString& nombre, const DerechosProyeccion::LecturaActual* actual) {
  QString codigo;
  std::optional<RegistroLeido> registro;
  bool ajena = false;
  ado::Recordset rs;
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  p.Paso([&] { gDB().AbrirRecordset(SeleccionPorNombre(), {Variant(nombre)}, rs, &gDB().gCnn, 2, 1); });
  if (!p.Abandonado())
    p.Paso([&] {
      if (rs.Eof()) return;
      codigo = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Codigo_Velm"))));
      registro.emplace(static_cast<int>(rs.RecordCount()), ColumnasLeidas(rs), CamposColumna(rs));
      for (int r = 0; !rs.Eof(); ++r, rs.MoveNext()) registro->Fila(rs, r);
    });
  gDB().CierraRecordset(rs);
  if (!p.Abandonado() && registro)
    p.Paso([&] {
      const DerechosProyeccion::Registro r =
          DerechosProyeccion::Guardado(codigo, nullptr, registro->Texto(), registro->MarcaAnterior());
      ajena = !DerechosProyeccion::EsDelUsuario(r) &&
              !(actual ? DerechosProyeccion::Leer(codigo, r, *actual) : DerechosProyeccion::Leer(codigo, r)).todo;
    });
  if (p.Abandonado()) return std::nullopt;
  return ajena;
}

// Another's saved projection holding figures this reader may not read as saved is
// refused whole, naming nothing: true when the action may go on.
bool SuyaOSinGuardar(frm_VelmarP& pantalla, const QString& nombre,
                     const DerechosProyeccion::LecturaActual* actual = nullptr) {
  const std::optional<bool> ajena = GuardadaAjena(nombre, actual);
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
  // What he reads of the definition, his chart and his journal, is read once and
  // before the transaction: it checks whose the saved projection is and goes into the
  // record, and nothing reads the journal while the write lock is held.
  std::optional<DerechosProyeccion::LecturaActual> actual;
  DerechosProyeccion::Registro registro;
  if (!pantalla.EsBaja()) {
    Procedimiento lectura(QStringLiteral("Actualizar_Datos"));
    lectura.Paso([&] {
      actual = DerechosProyeccion::LeerActual(codigo);
      registro = DerechosProyeccion::DelUsuario(codigo, g, *actual);
    });
    if (lectura.Abandonado()) {
      pantalla.HayError = true;
      Transaccion::AvisarNadaGrabado(pantalla.windowTitle());
      return;
    }
  }
  if (!SuyaOSinGuardar(pantalla, nombre, actual ? &*actual : nullptr)) return;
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
  QHash<QPair<int, int>, QString> celdasRegistro;
  t->Paso(p, [&] { BorrarFilas(nombre); });
  if (!pantalla.EsBaja()) {
    // Who saved it and what the grid's figures were built under (the record read
    // above) go with it, so whoever opens it later is shown what he may read of it.
    t->Paso(p, [&] {
      // Opened empty: the rows are only appended.
      gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE 1 = 0"), rs, &gDB().gCnn, 2, 3,
                           -1, true);
      if (rs.State() == ado::adStateClosed) t->Fallar();
    });
    t->Paso(p, [&] { celdasRegistro = CeldasDelRegistro(rs, g, registro); });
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
          for (auto c = celdasRegistro.constBegin(); c != celdasRegistro.constEnd(); ++c)
            if (c.key().first == i) rs(Columna(c.key().second)) = Variant(c.value());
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
  std::optional<RegistroLeido> registro;
  p.Paso([&] { columnas = ColumnasLeidas(rs); });
  p.Paso([&] { filas = static_cast<int>(rs.RecordCount()); });
  p.Paso([&] { registro.emplace(filas, columnas, CamposColumna(rs)); });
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
    p.Paso([&] { registro->Fila(rs, r); });
    for (int c = 0; c < columnas && !p.Abandonado(); ++c) {
      p.Paso([&] {
        // A cell holding the record shows nothing.
        const QString valor = registro->EsDelRegistro(r, c)
                                  ? QString()
                                  : Utilidades::NoNuloTexto(rs.Value(QStringLiteral("COLUMNA%1").arg(c + 1)));
        // An amount no setting could have written stays as it was stored, and the user
        // is told where: it is never taken for 0 without a word.
        if (!PonerCelda(g, r, c, valor)) ilegibles.append({r, c, valor});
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
  // He is shown his own figures where accounts he now reads otherwise than its saver
  // reached the saved ones; none of the grid's may be shown when his could not be
  // rebuilt.
  std::optional<DerechosProyeccion::Registro> guardado;
  p.Paso([&] {
    guardado = DerechosProyeccion::Guardado(Caja(pantalla.CajaCodigo()), g, registro->Texto(), registro->MarcaAnterior());
  });
  if (p.Abandonado()) return;
  if (!CifrasDelLector(pantalla, Caja(pantalla.CajaCodigo()), *guardado)) {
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
