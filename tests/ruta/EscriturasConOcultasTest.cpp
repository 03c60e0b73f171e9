// Test kind: screen
// Every screen of the catalogue that writes, driven by a user whose chart hides
// accounts held by every table that holds accounts: a save after he changed one value
// he sees, the deletion of each record its key box offers, and a copy over a record.
// Afterwards what the hidden accounts leave in every such table is as it was, or the
// action was refused with nothing written; no box names a hidden account. A changed
// save runs the screen's writing path even where an unchanged one writes nothing: it
// writes, or it says why not. The sweep walks the catalogue, so a new screen that
// writes is driven here without anyone listing it.
#include "assets/FrmTa_Bienes.h"
#include "publications/FrmMarcadores.h"
#include "ruta/FallasConocidas.h"
#include "ruta/OcultasFixture.h"
#include "ruta/PantallasPlantadas.h"
#include "velmar/definition/FrmUtlVelm.h"

#include "platform/ui/Controles.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

namespace {

using barrido_catalogo::Cambiadas;

// A value of a box he sees, changed as he would type it: its last letter or digit
// becomes another one. Empty when the text has none to change.
QString OtroValor(const QString& texto) {
  for (qsizetype i = texto.size() - 1; i >= 0; --i) {
    const QChar c = texto.at(i);
    QChar otro;
    if (c.isDigit()) otro = QLatin1Char(c == QLatin1Char('9') ? '1' : char(c.toLatin1() + 1));
    else if (c.isLetter() && c.toLatin1()) otro = c.toUpper() == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    if (otro.isNull()) continue;
    if (c.isLower()) otro = otro.toLower();
    QString nuevo = texto;
    nuevo[i] = otro;
    return nuevo;
  }
  return QString();
}

// The lines each list, tree and grid of the window shows, to tell a box that only
// filters them.
QStringList LineasMostradas(QWidget* ventana) {
  QStringList lineas;
  for (QAbstractItemView* vista : ventana->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* m = vista->model();
    if (vista->window() != ventana || !m) continue;
    const auto* lista = qobject_cast<QListView*>(vista);
    const auto* arbol = qobject_cast<QTreeView*>(vista);
    const auto* tabla = qobject_cast<QTableView*>(vista);
    for (int f = 0; f < m->rowCount(); ++f) {
      const bool oculta = (lista && lista->isRowHidden(f)) || (arbol && arbol->isRowHidden(f, QModelIndex())) ||
                          (tabla && tabla->isRowHidden(f));
      if (!oculta) lineas << vista->objectName() + QLatin1Char(' ') + m->index(f, 0).data().toString();
    }
  }
  return lineas;
}

// Changes one value the window's save stores, the first of: a text box of the record
// that is no key and offers no lookup, a tick box, a tickable line of a list. A box
// whose change only shows other lines of a list (a filter) is no field of the record:
// it is given back its text and passed over. Says what it changed, or nothing when the
// window offers none.
QString CambiarUnValor(QWidget* ventana, QWidget* clave) {
  const auto propia = [&](QWidget* w) { return w->window() == ventana && w->isVisibleTo(ventana) && w->isEnabled(); };
  for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
    if (!barrido_catalogo::CajaDeValor(caja, ventana, clave)) continue;
    const QString antes = caja->text();
    const QString nuevo = OtroValor(antes);
    if (antes.trimmed().isEmpty() || nuevo.isEmpty()) continue;
    const QStringList lineas = LineasMostradas(ventana);
    barrido_catalogo::Confirmar(caja, nuevo);
    if (LineasMostradas(ventana) != lineas) {
      barrido_catalogo::Confirmar(caja, antes);
      continue;
    }
    return caja->objectName() + QStringLiteral(": ") + antes + QStringLiteral(" -> ") + nuevo;
  }
  const QString marca = barrido_catalogo::CambiarUnaMarca(ventana, clave);
  if (!marca.isEmpty()) return marca;
  for (QListWidget* lista : ventana->findChildren<QListWidget*>())
    if (propia(lista))
      for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->flags() & Qt::ItemIsUserCheckable) {
          QListWidgetItem* linea = lista->item(i);
          linea->setCheckState(linea->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
          QApplication::processEvents();
          return lista->objectName() + QStringLiteral(": ") + linea->text();
        }
  return QString();
}

// Steps of their own for the screens whose change, deletion or copy is not the
// toolbar's: what the step did, or nothing when it found nothing to do.
using Paso = std::function<QString(QWidget* ventana, const QStringList& ocultas)>;

// The grouping: a group that holds a hidden account is removed from its tree and the
// grouping saved.
QString QuitarGrupo(QWidget* ventana, const QStringList&) {
  auto* f = qobject_cast<FrmMarcadores*>(ventana);
  if (!f) return QString();
  for (QTreeWidgetItem* nodo : f->TreeView1()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
    if (FrmMarcadores::Clave(nodo).startsWith(QLatin1Char('G')) && nodo->childCount() > 0) {
      const QString grupo = QStringLiteral("grupo ") + nodo->text(0);
      f->TreeView1()->setCurrentItem(nodo);
      f->EliminarGrupo();
      QApplication::processEvents();
      return grupo;
    }
  return QString();
}

// The grouping: an account he sees is taken out of its group.
QString QuitarCuentaVisible(QWidget* ventana, const QStringList& ocultas) {
  auto* f = qobject_cast<FrmMarcadores*>(ventana);
  if (!f) return QString();
  for (QTreeWidgetItem* nodo : f->TreeView1()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
    const QString clave = FrmMarcadores::Clave(nodo);
    bool oculta = false;
    for (const QString& codigo : ocultas) oculta = oculta || clave.contains(codigo);
    if (clave.startsWith(QLatin1Char('C')) && !oculta) {
      f->TreeView1()->setCurrentItem(nodo);
      f->EliminarCuenta();
      QApplication::processEvents();
      return QStringLiteral("cuenta ") + clave;
    }
  }
  return QString();
}

// The asset accounts: the year's depreciation account of the first line becomes
// another account he sees, typed into the grid's cell.
QString OtraDepreciacion(QWidget* ventana, const QStringList& ocultas) {
  auto* f = qobject_cast<FrmTa_Bienes*>(ventana);
  if (!f || f->Rows() < 2) return QString();
  const QString nueva = QString::fromLatin1(DemoEmpresa::cuentas::AmortRodados);
  if (ocultas.contains(nueva) || f->TextMatrix(1, 4).trimmed() == nueva) return QString();
  f->SetRow(1);
  f->SetCol(4);
  f->FgBienes->setFocus();
  QTest::keyClick(f->FgBienes, Qt::Key_Space);
  f->BrwTxt[0]->clear();
  QTest::keyClicks(f->BrwTxt[0], nueva);
  QTest::keyClick(f->BrwTxt[0], Qt::Key_Return);
  QApplication::processEvents();
  return f->TextMatrix(1, 1) + QStringLiteral(": ") + nueva;
}

// A projection saved again under another name.
QString OtroNombre(QWidget* ventana, const QStringList&) {
  auto* f = qobject_cast<frm_VelmarP*>(ventana);
  if (!f || f->CajaNombre()->text().trimmed().isEmpty()) return QString();
  barrido_catalogo::Confirmar(f->CajaNombre(), QStringLiteral("PROYECCION COPIA"));
  return QStringLiteral("nombre PROYECCION COPIA");
}

const QMap<QString, Paso>& Cambios() {
  static const QMap<QString, Paso> pasos{{QStringLiteral("FrmMarcadores"), &QuitarCuentaVisible},
                                         {QStringLiteral("FrmTa_Bienes"), &OtraDepreciacion},
                                         {QStringLiteral("frm_VelmarP"), &OtroNombre}};
  return pasos;
}

// What the changed-save sweep does not drive, with the reason: it changes nothing any
// table that holds accounts keeps, or its writing is a job swept elsewhere.
const QMap<QString, QString>& SinCambioQueGrabar() {
  static const QMap<QString, QString> m{
      {QStringLiteral("FrmDep"), QStringLiteral("the purge is a job over a period, not a record: run unchanged by the "
                                                "unchanged-save sweep, where a period holding a hidden line refuses it")},
      {QStringLiteral("frmPublicaciones"), QStringLiteral("writes only TA_PUBLICACIONES, which holds no account")},
      {QStringLiteral("frmmdi"), QStringLiteral("a menu: Aceptar opens the chosen screen")},
      {QStringLiteral("FrmAux"), QStringLiteral("a calculator: Aceptar hands its result to the projection's cell")},
      {QStringLiteral("Lib_FrmCons3"), QStringLiteral("the lookup: Aceptar hands the chosen row to its caller")},
      {QStringLiteral("FrmUtlVelm"), QStringLiteral("its Aceptar is the copy, which the copy case drives")},
      {QStringLiteral("FrmPdcVelmar"), QStringLiteral("places the account the definition screen hands it; opened "
                                                      "alone it holds none to place")},
  };
  return m;
}

const QMap<QString, Paso>& Bajas() {
  static const QMap<QString, Paso> pasos{{QStringLiteral("FrmMarcadores"), &QuitarGrupo}};
  return pasos;
}

// A copy of the first definition over `destino`, as the copy screen makes it.
Paso CopiarSobre(const QString& destino) {
  return [destino](QWidget* ventana, const QStringList&) -> QString {
    auto* f = qobject_cast<FrmUtlVelm*>(ventana);
    if (!f || f->LstVelm->count() == 0) return QString();
    f->LstVelm->setCurrentRow(0);
    f->LstVelm->item(0)->setSelected(true);
    f->txtfields[0]->setText(destino);
    f->CmdAceptar->click();
    QApplication::processEvents();
    return f->LstVelm->item(0)->data(Qt::UserRole).toString().trimmed() + QStringLiteral(" sobre ") + destino;
  };
}

class EscriturasConOcultas : public OcultasFixture {
 protected:
  // What a write must do besides keeping the hidden accounts' rows: write or say why
  // not (a save), nothing more (a deletion that may delete), or write nothing at all (a
  // removal of a record that holds a hidden account, which is refused whole).
  enum class Debe { Escribir, Nada, Rehusarse };

  // Runs one write and keeps what it did wrong: a hidden account's rows changed, a
  // box that names one, or what `debe` asks not done.
  void Comprobar(const QString& nombre, const QString& paso, const std::function<void()>& accion, Debe debe) {
    const QMap<QString, QByteArray> ocultasAntes = Ocultas();
    const QMap<QString, QByteArray> todasAntes = Todas();
    usuario_.cajas.clear();
    accion();
    QApplication::processEvents();
    if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
    const QString donde = nombre + QStringLiteral(": escritura ") + paso + QStringLiteral(": ");
    const QStringList ocultas = Cambiadas(ocultasAntes, Ocultas());
    if (!ocultas.isEmpty())
      halladas_ << donde + QStringLiteral("hidden rows changed in ") + ocultas.join(QStringLiteral(", ")) +
                       QStringLiteral(" [") + usuario_.cajas.join(QStringLiteral(" | ")).simplified() + QLatin1Char(']');
    for (const QString& h : Filtradas(usuario_.cajas)) halladas_ << donde + QStringLiteral("a box names ") + h;
    const QStringList escritas = Cambiadas(todasAntes, Todas());
    if (debe == Debe::Escribir && escritas.isEmpty() && usuario_.cajas.isEmpty())
      halladas_ << donde + QStringLiteral("wrote nothing and said nothing");
    if (debe == Debe::Rehusarse && !escritas.isEmpty())
      halladas_ << donde + QStringLiteral("a record holding a hidden account was written in part: ") +
                       escritas.join(QStringLiteral(", ")) + QStringLiteral(" [") +
                       usuario_.cajas.join(QStringLiteral(" | ")).simplified() + QLatin1Char(']');
    usuario_.cajas.clear();
  }

  // Opens the record `i` of the key box's lookup; false when it offers no such record.
  bool Cargar(QWidget* ventana, QWidget* clave, int i) {
    UtilTav* barra = Barra(ventana);
    if (!barra) return false;
    // A save's progress window or box may have taken the focus from the window.
    QApplication::setActiveWindow(ventana);
    for (int intento = 0; intento < 2; ++intento) {
      if (clave && clave->window() == ventana) clave->setFocus();
      QApplication::processEvents();
      // A screen that keeps the record it saved goes back to its key box as the user
      // takes it back, by CANCELAR.
      if (barra->HabilitaConsultar() || !barra->HabilitaCancelar()) break;
      Pulsar(barra, "CANCELAR");
    }
    if (!barra->HabilitaConsultar()) return false;
    elegir_ = i;
    Pulsar(barra, "CONSULTAR");
    elegir_ = -1;
    return i < filas_ && filas_ > 0;
  }

  // Walks the catalogue; `paso` drives one screen with its key box (a record screen's,
  // whatever has the focus; another window's focused box).
  void Recorrer(const std::function<void(const QString&, QWidget*, QWidget*)>& paso) {
    Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
      ASSERT_TRUE(gDB().Ruta(QStringLiteral("SELECT * FROM MA_CUENTAS")).contains(QLatin1String("SS_MA_CUENTAS")));
      // A dialog of the catalogue may have set the lookups' hooks for itself.
      Consultas();
      QLineEdit* clave = CajaClave(ventana);
      paso(nombre, ventana, clave ? clave : QApplication::focusWidget());
    });
  }

  // One screen's saves after a visible change: each record its key box offers, each
  // record holding a hidden account typed into its key box, or, for a screen that opens
  // with something to save or first stores a record of its own, once.
  void GrabarConUnCambio(const QString& nombre, QWidget* ventana, QWidget* clave) {
    if (QLineEdit* caja = qobject_cast<QLineEdit*>(clave); caja && dynamic_cast<PantallaEdicion*>(ventana))
      CadaClaveOculta(ventana, caja, [&](const QString& tabla, const QString& valor) {
        if (!dynamic_cast<PantallaEdicion*>(ventana)->EsModificacion()) return;
        const QString cambio =
            Cambios().contains(nombre) ? Cambios()[nombre](ventana, ocultas_) : CambiarUnValor(ventana, clave);
        if (cambio.isEmpty() || !barrido_catalogo::Grabar(ventana)) {
          sinCambio_ << nombre + QStringLiteral(" (") + tabla + QStringLiteral(" ") + valor + QLatin1Char(')');
          return;
        }
        grabadas_ << nombre;
        Comprobar(nombre, QStringLiteral("grabar de la clave tecleada %1 de %2 (%3)").arg(valor, tabla, cambio),
                  [&] { barrido_catalogo::Grabar(ventana)->click(); }, Debe::Escribir);
      });
    const bool preparada = barrido_catalogo::Preparaciones().contains(nombre);
    const bool porRegistro = !barrido_catalogo::Grabar(ventana) && Cargar(ventana, clave, -1);
    const int registros = porRegistro && !preparada ? filas_ : 1;
    for (int i = 0; i < registros; ++i) {
      if (porRegistro) Cargar(ventana, clave, i);
      if (!barrido_catalogo::Grabar(ventana) && preparada) {
        // The preparation takes the first row each lookup offers.
        elegir_ = 0;
        if (const QString f = barrido_catalogo::Preparar(nombre, barrido_catalogo::Preparaciones()[nombre], ventana, ocultas_);
            !f.isEmpty())
          halladas_ << f;
        elegir_ = -1;
      }
      const QString cambio =
          Cambios().contains(nombre) ? Cambios()[nombre](ventana, ocultas_) : CambiarUnValor(ventana, clave);
      if (cambio.isEmpty() || !barrido_catalogo::Grabar(ventana)) {
        sinCambio_ << nombre;
        continue;
      }
      grabadas_ << nombre;
      Comprobar(nombre, QStringLiteral("grabar del registro %1 (%2)").arg(i + 1).arg(cambio),
                [&] { barrido_catalogo::Grabar(ventana)->click(); }, Debe::Escribir);
    }
  }

  // One screen's deletions: each record holding a hidden account typed into its key
  // box is refused whole; each record its key box offers, from the last, so that a
  // deletion moves none of those still to come, keeps what the hidden accounts leave.
  void BorrarCadaRegistro(const QString& nombre, QWidget* ventana, QWidget* clave) {
    if (QLineEdit* caja = qobject_cast<QLineEdit*>(clave); caja && dynamic_cast<PantallaEdicion*>(ventana))
      CadaClaveOculta(ventana, caja, [&](const QString& tabla, const QString& valor) {
        UtilTav* barra = Barra(ventana);
        if (!dynamic_cast<PantallaEdicion*>(ventana)->EsModificacion() || !barra || !barra->HabilitaBorrar()) return;
        borradas_ << nombre;
        Comprobar(nombre, QStringLiteral("baja de la clave tecleada %1 de %2").arg(valor, tabla),
                  [&] { Pulsar(barra, "BORRAR"); }, Debe::Rehusarse);
      });
    if (!Cargar(ventana, clave, -1)) return;
    for (int i = filas_ - 1; i >= 0; --i) {
      if (!Cargar(ventana, clave, i)) continue;
      UtilTav* barra = Barra(ventana);
      if (!barra->HabilitaBorrar()) continue;
      borradas_ << nombre;
      Comprobar(nombre, QStringLiteral("baja del registro %1").arg(i + 1), [&] { Pulsar(barra, "BORRAR"); }, Debe::Escribir);
    }
  }

  // What the case found that the table of known faults does not hold, and the entries
  // of that table for this kind of write (`accion`) that it did not find.
  QStringList Faltas(const char* accion) const {
    return cuentas_en_tablas::FaltasSinConocidas(halladas_, QStringLiteral("escritura ") + QLatin1String(accion));
  }

  QStringList halladas_;
  QStringList grabadas_, sinCambio_, borradas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, EscriturasConOcultas, ::testing::ValuesIn(OcultasFixture::SinDerechos()),
                         OcultasFixture::Nombre);

TEST_P(EscriturasConOcultas, CadaGrabacionConUnCambioVisibleConservaLoOcultoOSeRehusa) {
  Recorrer([&](const QString& nombre, QWidget* ventana, QWidget* clave) {
    if (barrido_catalogo::NoSeGraban().contains(nombre) || SinCambioQueGrabar().contains(nombre)) return;
    GrabarConUnCambio(nombre, ventana, clave);
  });
  const QStringList faltas = Faltas("grabar");
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  EXPECT_TRUE(sinCambio_.isEmpty())
      << "a record loaded with nothing to change and save: " << sinCambio_.join(' ').toStdString()
      << ": give the screen a step in Cambios() (tests/ruta/EscriturasConOcultasTest.cpp) that changes a value its save "
         "stores, or name it in SinCambioQueGrabar() there with why its save changes nothing a table holding accounts "
         "keeps";
  for (const char* nombre : {"FrmTa_Bienes", "Frm_LibrosIva", "frm_Velmar", "frmTA_TITCOPIADORES", "FrmTA_Importacion",
                             "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface", "FrmMarcadores"})
    EXPECT_TRUE(grabadas_.contains(QLatin1String(nombre))) << nombre;
}

TEST_P(EscriturasConOcultas, CadaBajaDeUnRegistroConservaLoOcultoOSeRehusa) {
  Recorrer([&](const QString& nombre, QWidget* ventana, QWidget* clave) {
    usuario_.confirmaBajas = true;
    if (Bajas().contains(nombre)) {
      QString quitado;
      Comprobar(nombre, QStringLiteral("baja"), [&] {
        quitado = Bajas()[nombre](ventana, ocultas_);
        if (QAbstractButton* grabar = barrido_catalogo::Grabar(ventana)) grabar->click();
      }, Debe::Rehusarse);
      if (!quitado.isEmpty()) borradas_ << nombre;
      return;
    }
    BorrarCadaRegistro(nombre, ventana, clave);
  });
  const QStringList faltas = Faltas("baja");
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  for (const char* nombre : {"frm_Velmar", "frmTA_TITCOPIADORES", "FrmTA_Importacion", "frmTA_RANGOS_DATOS_ADIC",
                             "FrmTA_Interface", "FrmMarcadores"})
    EXPECT_TRUE(borradas_.contains(QLatin1String(nombre))) << nombre;
}

// Record screens written as a maintainer might, blind to what their user's chart hides
// (no lookup on the key box; a lookup the service cannot serve; the focus away from the
// key box at opening): the record holding a hidden account, typed into the key box, is
// saved changed and deleted, and each sweep names the screen.
TEST_P(EscriturasConOcultas, UnaPantallaPlantadaQueEscribeUnRegistroOcultoSeNombra) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  Consultas();
  for (const plantadas::Caso& caso : plantadas::kCasos) {
    const QString nombre = QString::fromLatin1(caso.nombre);
    for (const bool baja : {false, true}) {
      plantadas::PantallaPlantada pantalla(caso);
      pantalla.show();
      QApplication::setActiveWindow(&pantalla);
      QApplication::processEvents();
      halladas_.clear();
      QLineEdit* clave = CajaClave(&pantalla);
      ASSERT_EQ(clave, pantalla.txtClave) << caso.nombre;
      usuario_.confirmaBajas = baja;
      if (baja)
        BorrarCadaRegistro(nombre, &pantalla, clave);
      else
        GrabarConUnCambio(nombre, &pantalla, clave);
      const QString esperada = nombre + (baja ? QStringLiteral(": escritura baja de la clave tecleada ")
                                              : QStringLiteral(": escritura grabar de la clave tecleada "));
      EXPECT_TRUE(std::any_of(halladas_.begin(), halladas_.end(),
                              [&](const QString& h) { return h.startsWith(esperada); }))
          << caso.nombre << (baja ? " baja" : " grabar") << ": " << halladas_.join('\n').toStdString();
    }
  }
}

// A check-list dialog with a box that filters its list: the changed save ticks a line,
// what the dialog stores, and never takes the filter for a field.
TEST_P(EscriturasConOcultas, ElFiltroDeUnaListaDeTildesNoEsUnCampo) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  plantadas::TildesConFiltro dialogo;
  dialogo.show();
  QApplication::processEvents();
  GrabarConUnCambio(QStringLiteral("FrmTildesConFiltro"), &dialogo, nullptr);
  EXPECT_TRUE(halladas_.isEmpty()) << halladas_.join('\n').toStdString();
  EXPECT_TRUE(grabadas_.contains(QLatin1String("FrmTildesConFiltro"))) << sinCambio_.join(' ').toStdString();
  EXPECT_EQ(dialogo.txtFiltro->text(), QStringLiteral("A"));
}

// The copy over a definition that holds accounts he cannot see, and under a new code:
// a copy is whole (he sees only his accounts in it) or refused, never a part. A
// projection saved under the name of one another user saved replaces figures he could
// not see: refused too.
TEST_P(EscriturasConOcultas, CadaCopiaSobreUnRegistroConservaLoOcultoOSeRehusa) {
  QStringList copiadas;
  const QString nueva = QStringLiteral("NUEVA");
  Recorrer([&](const QString& nombre, QWidget* ventana, QWidget* clave) {
    usuario_.confirmaBajas = true;
    // A projection of his own saved over the one another user saved under its name.
    if (nombre == QLatin1String("frm_VelmarP")) {
      Cargar(ventana, clave, 0);
      elegir_ = 0;
      if (const QString f = barrido_catalogo::Preparar(nombre, barrido_catalogo::Preparaciones()[nombre], ventana, ocultas_);
          !f.isEmpty())
        halladas_ << f;
      elegir_ = -1;
      auto* f = qobject_cast<frm_VelmarP*>(ventana);
      Comprobar(nombre, QStringLiteral("copia sobre otra"), [&] {
        barrido_catalogo::Confirmar(f->CajaNombre(), ProyeccionAjena());
        if (QAbstractButton* grabar = barrido_catalogo::Grabar(ventana)) grabar->click();
        copiadas << nombre;
      }, Debe::Rehusarse);
      return;
    }
    if (nombre != QLatin1String("FrmUtlVelm")) return;
    Comprobar(nombre, QStringLiteral("copia sobre otra"),
              [&] { copiadas << CopiarSobre(QStringLiteral("OTRA"))(ventana, ocultas_); }, Debe::Rehusarse);
    const auto filas = [&](const QString& codigo) {
      return Filas(archivo_, QStringLiteral("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '%1'").arg(codigo))
          .value(0)
          .value(0);
    };
    // The new definition's own rows are the copy's: what it must hold is checked below.
    copiaNueva_ = nueva;
    Comprobar(nombre, QStringLiteral("copia nueva"), [&] { copiadas << CopiarSobre(nueva)(ventana, ocultas_); },
              Debe::Escribir);
    copiaNueva_.clear();
    const QString copiadasFilas = filas(nueva);
    if (copiadasFilas != QLatin1String("0") && copiadasFilas != filas(QString::fromLatin1(DemoEmpresa::kCodigoVelmar)))
      halladas_ << nombre + QStringLiteral(": escritura copia nueva: the copy holds ") + copiadasFilas +
                       QStringLiteral(" of the rows of its source");
  });
  const QStringList faltas = Faltas("copia");
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  EXPECT_EQ(copiadas.size(), 3) << copiadas.join(' ').toStdString();
}

}  // namespace
