#include "velmar/projection/VelmProyectado.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/CeldasDelLector.h"
#include "velmar/projection/CeldasRegistro.h"
#include "velmar/projection/DerechosProyeccion.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QLineEdit>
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

// What a save or deletion decides on, locked for the rest of its transaction: the rows
// stored under the name, the table's first row and the definition's header row.
void Bloquear(const QString& nombre, const QString& codigo) {
  gDB().gCnn.Execute(QStringLiteral("UPDATE MA_VELM_PROYECTADO SET NOMBRE = NOMBRE WHERE LTRIM(RTRIM(NOMBRE)) = ?"),
                     QList<Variant>{Variant(nombre)});
  gDB().gCnn.Execute(QStringLiteral("UPDATE MA_VELM_PROYECTADO SET ID = ID WHERE ID = (SELECT MIN(ID) FROM "
                                    "MA_VELM_PROYECTADO)"));
  if (!codigo.isEmpty())
    gDB().gCnn.Execute(QStringLiteral("UPDATE [MA_VELMAR] SET CODIGO = CODIGO WHERE LTRIM(RTRIM(CODIGO)) = ?"),
                       QList<Variant>{Variant(codigo)});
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

// The grid's columns of a saved projection: those its heading row holds up to "TOTAL";
// nothing when none is.
std::optional<int> ColumnasLeidas(ado::Recordset& rs) {
  const int campos = CeldasRegistro::ColumnasDeLaTabla(rs);
  for (int k = 1; k <= campos; ++k)
    if (vbrt::TextoIgual(vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(CeldasRegistro::Columna(k)))),
                         QStringLiteral("TOTAL")))
      return k;
  return std::nullopt;
}

QString SeleccionPorNombre() {
  return QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE LTRIM(RTRIM(NOMBRE)) = ? ORDER BY ID");
}

// Whether the grid holds a projection built or loaded whole: its heading row ends in
// "Total". A build the user cancelled leaves the heading row alone, with nothing to save.
bool GrillaArmada(const QTableWidget* g) {
  return g->rowCount() > 1 && g->columnCount() > 1 &&
         vbrt::TextoIgual(vbrt::Trim(TextMatrix(g, 0, g->columnCount() - 1)), kTotal);
}

// Where the save puts the record of the grid, as CeldasRegistro lays it; nothing when
// it does not fit. Reads the table's columns only.
std::optional<QHash<QPair<int, int>, QString>> CeldasDelRegistro(const QTableWidget* g,
                                                                 const DerechosProyeccion::Registro& registro) {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE 1 = 0"), rs, &gDB().gCnn, 0, 1, -1,
                       true);
  if (!rs.IsOpen()) throw VbError(VbErr::Internal, QStringLiteral("MA_VELM_PROYECTADO"), QStringLiteral("Actualizar_Datos"));
  const std::shared_ptr<void> cerrar(nullptr, [&](void*) { gDB().CierraRecordset(rs); });
  return CeldasRegistro::AlGrabar(
      rs, g->rowCount(), g->columnCount(),
      [&](int fila, int columna) { return !TextoAlmacenado(g, fila, columna).isEmpty(); }, registro);
}

// The rows stored under a name, as they are: a digest of every value of every row (empty
// when there is none), and the record they hold. A database failure raises.
struct Guardada {
  QByteArray huella;
  QString codigo;
  std::optional<CeldasRegistro::Leido> registro;
};
Guardada LeerGuardada(const QString& nombre) {
  Guardada guardada;
  ado::Recordset rs;
  gDB().AbrirRecordset(SeleccionPorNombre(), {Variant(nombre)}, rs, &gDB().gCnn, 2, 1);
  if (!rs.IsOpen()) throw VbError(VbErr::Internal, QStringLiteral("MA_VELM_PROYECTADO"), QStringLiteral("Actualizar_Datos"));
  const std::shared_ptr<void> cerrar(nullptr, [&](void*) { gDB().CierraRecordset(rs); });
  if (rs.Eof()) return guardada;
  QCryptographicHash huella(QCryptographicHash::Sha256);
  guardada.codigo = vbrt::Trim(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Codigo_Velm"))));
  guardada.registro.emplace(rs, static_cast<int>(rs.RecordCount()),
                            ColumnasLeidas(rs).value_or(CeldasRegistro::ColumnasDeLaTabla(rs)));
  for (int r = 0; !rs.Eof(); ++r, rs.MoveNext()) {
    guardada.registro->Fila(rs, r);
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const Variant v = rs(i).Value();
      huella.addData((v.IsNull() ? QStringLiteral("\x1bN") : v.ToString()).toUtf8());
      huella.addData(QByteArrayView("\x1f"));
    }
    huella.addData(QByteArrayView("\x1e"));
  }
  guardada.huella = huella.result();
  return guardada;
}

// The record of the stored rows, as this user reads it.
DerechosProyeccion::Registro RegistroDe(const QString& codigo, const QTableWidget* g, const CeldasRegistro::Leido& leido) {
  // Pieces that make no record still tell its saver by their beginning.
  const QString texto = leido.Texto();
  return DerechosProyeccion::Guardado(codigo, g, texto.isEmpty() ? leido.Comienzo() : texto, leido.MarcaAnterior(),
                                      leido.ConTrozos());
}

// Whether the stored projection is another user's that holds figures this user may
// not read as saved: then it is not his to replace or delete. His own never is, nor any
// to the administrator, whether or not its record can be read. Reads his chart and
// journal.
enum class Ajenidad { Suya, Ajena, AjenaIlegible };
Ajenidad Ajena(const Guardada& guardada) {
  if (!guardada.registro) return Ajenidad::Suya;
  const DerechosProyeccion::Registro r = RegistroDe(guardada.codigo, nullptr, *guardada.registro);
  if (DerechosProyeccion::EsDelUsuario(r) || gDB().gEsAdmin || DerechosProyeccion::Leer(guardada.codigo, r).todo)
    return Ajenidad::Suya;
  return r.ilegible ? Ajenidad::AjenaIlegible : Ajenidad::Ajena;
}

void Rehusada(frm_VelmarP& pantalla, Ajenidad ajenidad) {
  pantalla.HayError = true;
  QString texto;
  if (ajenidad == Ajenidad::AjenaIlegible)
    texto = pantalla.EsBaja() ? QStringLiteral("La proyección guardada con este nombre tiene dañado el registro de los "
                                               "permisos con que se armaron sus cifras: solo quien la grabó o el "
                                               "administrador pueden eliminarla.")
                              : QStringLiteral("Ya hay una proyección guardada con este nombre y el registro de los "
                                               "permisos con que se armaron sus cifras está dañado: solo quien la "
                                               "grabó o el administrador pueden reemplazarla. Grabe la suya con otro "
                                               "nombre.");
  else
    texto = pantalla.EsBaja()
                ? QStringLiteral("La proyección guardada con este nombre tiene cifras que no son las que dan los saldos "
                                 "de su usuario: no puede eliminarla.")
                : QStringLiteral("Ya hay una proyección guardada con este nombre, con cifras que no son las que dan los "
                                 "saldos de su usuario: no puede reemplazarla. Grabe la suya con otro nombre.");
  MsgBox(texto + QStringLiteral("\n\n") + kNadaGrabado, vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al operador"));
}

// Who saves it and what the grid's figures were built under go with it, so whoever
// opens it later is shown what he may read of it: worked out from his chart and his
// journal before the save takes the database, and placed in the table's cells as
// their widths allow. Nothing when it could not be had or does not fit (he has been
// told, and nothing is written).
std::optional<QHash<QPair<int, int>, QString>> RegistroQueCabe(frm_VelmarP& pantalla, Procedimiento& p,
                                                               const QString& codigo) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  DerechosProyeccion::Registro registro;
  std::optional<QHash<QPair<int, int>, QString>> celdas;
  p.Paso([&] { registro = DerechosProyeccion::AlGrabar(codigo, g, pantalla.Derechos.get()); });
  if (!p.Abandonado()) p.Paso([&] { celdas = CeldasDelRegistro(g, registro); });
  if (p.Abandonado() || !celdas) pantalla.HayError = true;
  if (p.Abandonado()) {
    Transaccion::AvisarNadaGrabado(pantalla.windowTitle());
    return std::nullopt;
  }
  if (!celdas)
    MsgBox(QStringLiteral("La proyección no se puede grabar: lo que debe guardarse de los permisos con que se "
                          "armaron sus cifras no cabe en las columnas de la tabla de proyecciones.") +
               QStringLiteral("\n\n") + kNadaGrabado,
           vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
  return celdas;
}

// A stored projection whose heading row has no "Total": nothing of it can be told from
// what the user typed, and it is refused in plain words.
void SinTotal() {
  MsgBox(QStringLiteral("La proyección guardada con este nombre no tiene la columna \"Total\" en su fila de "
                        "títulos: no se puede abrir."),
         vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
}

void RehusarSinArmar(frm_VelmarP& pantalla) {
  pantalla.HayError = true;
  const QString texto =
      QStringLiteral("No hay ninguna proyección armada para grabar: confirme el Periodo Fin para armarla.");
  // The box the text sends him to takes the keyboard, where he can still confirm it;
  // a loaded projection's end month is closed, and the box alone speaks.
  QLineEdit* fin = pantalla.CajaPeriodoFin();
  if (fin && fin->isEnabled())
    Rechazo::Rechazar(fin, texto, vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
  else
    MsgBox(texto, vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
}

}  // namespace

QString ConsultaProyecciones() {
  return QStringLiteral("SELECT NOMBRE FROM MA_VELM_PROYECTADO GROUP BY NOMBRE ORDER BY NOMBRE");
}

int ColumnasGuardables() {
  ado::Recordset rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_VELM_PROYECTADO WHERE 1 = 0"), rs, &gDB().gCnn, 0, 1, -1,
                       true);
  if (!rs.IsOpen()) return 0;
  const int columnas = CeldasRegistro::ColumnasDeLaTabla(rs);
  gDB().CierraRecordset(rs);
  return columnas;
}

void Actualizar_Datos(frm_VelmarP& pantalla) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  const QString nombre = Caja(pantalla.CajaNombre());
  const QString codigo = Caja(pantalla.CajaCodigo());
  const QString periodoFin = Caja(pantalla.CajaPeriodoFin());
  if (!pantalla.EsBaja() && !pantalla.EsAlta() && !pantalla.EsModificacion()) return;
  if (!pantalla.EsBaja() && !GrillaArmada(g)) return RehusarSinArmar(pantalla);

  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  const auto nadaGrabado = [&] {
    pantalla.HayError = true;
    Transaccion::AvisarNadaGrabado(pantalla.windowTitle());
  };
  std::optional<QHash<QPair<int, int>, QString>> celdasRegistro;
  if (!pantalla.EsBaja() && !(celdasRegistro = RegistroQueCabe(pantalla, p, codigo))) return;

  bool preguntado = false;
  for (int vuelta = 1;; ++vuelta) {
    // Another's saved projection holding figures he may not read as saved is refused
    // whole, naming nothing; decided on what is stored, read with his rights outside
    // the save's transaction.
    Guardada antes;
    Ajenidad ajena = Ajenidad::Suya;
    p.Paso([&] {
      antes = LeerGuardada(nombre);
      ajena = Ajena(antes);
    });
    if (p.Abandonado()) return nadaGrabado();
    if (ajena != Ajenidad::Suya) return Rehusada(pantalla, ajena);
    if (pantalla.EsBaja() && !preguntado) {
      if (MsgBox(QStringLiteral("¿Realmente desea eliminar este Velmar Proyectado?"),
                 vb::YesNo + vb::Critical + vb::Destructiva, QStringLiteral("Aviso al operador")) != vb::Yes) {
        pantalla.HayError = true;
        return;
      }
      preguntado = true;
    }

    const std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn, p);
    if (!t) {
      pantalla.HayError = true;
      return;
    }
    // What it decided on must be what is stored now: a save or deletion that waited
    // on another workstation, which may have saved under the name meanwhile, decides
    // again.
    // Locked before it is read, on every engine: the rows under the name, and the
    // table's first row and the definition's header, which every save of a name not
    // yet stored takes too, so two saves of one new name run one after the other.
    QByteArray ahora;
    t->Paso(p, [&] { Bloquear(nombre, codigo); });
    t->Paso(p, [&] { ahora = LeerGuardada(nombre).huella; });
    if (!t->Fallida() && ahora != antes.huella) {
      t->Deshacer();
      if (vuelta < 5) continue;
      return nadaGrabado();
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
            for (auto c = celdasRegistro->constBegin(); c != celdasRegistro->constEnd(); ++c)
              if (c.key().first == i) rs(CeldasRegistro::Columna(c.key().second)) = Variant(c.value());
            rs(QStringLiteral("Grupo")) = Variant(Marcada(g, i, 0));
          });
        });
      }
    }
    if (rs.State() != ado::adStateClosed && rs.EditMode() == ado::adEditAdd) rs.CancelUpdate();
    gDB().CierraRecordset(rs);
    if (!t->Confirmar()) nadaGrabado();
    return;
  }
}

void AsignaVelmProyectado(frm_VelmarP& pantalla, const QString& nombre) {
  QTableWidget* g = pantalla.MSFlexGrid1;
  pantalla.Derechos.reset();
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

  std::optional<int> columnas;
  int filas = 0;
  std::optional<CeldasRegistro::Leido> registro;
  p.Paso([&] { columnas = ColumnasLeidas(rs); });
  if (!p.Abandonado() && !columnas) SinTotal();
  if (p.Abandonado() || !columnas) return cerrar();
  p.Paso([&] { filas = static_cast<int>(rs.RecordCount()); });
  p.Paso([&] { registro.emplace(rs, filas, *columnas); });
  p.Paso([&] {
    g->setRowCount(filas);
    g->setColumnCount(*columnas);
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
    for (int c = 0; c < *columnas && !p.Abandonado(); ++c) {
      p.Paso([&] {
        // No piece of a record shows, wherever it lies and whether or not it is whole.
        QString valor = Utilidades::NoNuloTexto(rs.Value(CeldasRegistro::Columna(c + 1)));
        if (CeldasRegistro::EsDelRegistro(valor)) valor.clear();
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
  if (!p.Abandonado() && filas > 0 && *columnas > 0) {
    p.Paso([&] {
      Marcar_Columna(g, *columnas - 1, ColorMarca());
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
  p.Paso([&] { guardado = RegistroDe(Caja(pantalla.CajaCodigo()), g, *registro); });
  if (p.Abandonado()) return;
  if (guardado->ilegible && (gDB().gEsAdmin || DerechosProyeccion::EsDelUsuario(*guardado)))
    MsgBox(QStringLiteral("El registro de los permisos con que se armaron las cifras de esta proyección está dañado y "
                          "no se puede leer: se muestran las cifras que dan los saldos de su usuario donde él no lee "
                          "todo. Puede grabarla de nuevo o eliminarla."),
           vb::OKOnly + vb::Exclamation, QStringLiteral("Aviso al Operador"));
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
