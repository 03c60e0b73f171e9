// Fixture kind: screen
#pragma once
// What the sweeps over the catalogue's screens share: a user who answers as one who
// saves, the screens no save sweep can save, the columns a save stamps by design, the
// steps that load a screen's first record as a user loads it, the command that saves
// it, and each table of the file as a digest of its rows.
#include "app/KTStuffContable.h"
#include "catalogo/Catalogo.h"
#include "data/DB_Dll.h"
#include "data/RegistroRuta.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/util/Mensajes.h"
#include "support/DefinicionInterfaz.h"
#include "support/TempDatabase.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMap>
#include <QSqlDatabase>
#include <QTest>
#include <QTreeWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace barrido_catalogo {

// Answers as a user who only saves: yes to a question before a save, never to a
// destructive one, and Abort at an error box.
class SoloGraba : public MessageService {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    textos << caja.prompt;
    const int botones = caja.style & 0xF;
    if (botones == vb::AbortRetryIgnore) return vb::Abort;
    if (botones == vb::YesNo || botones == vb::YesNoCancel) return (caja.style & vb::Destructiva) ? vb::No : vb::Yes;
    if (botones == vb::RetryCancel || botones == vb::OKCancel) return vb::Cancel;
    return vb::OK;
  }
  QString Pedir(const CajaEntrada& caja) override { return caja.defaultText; }
  QStringList textos;
};

// What the sweep does not save, with the reason. Anything else of the catalogue that
// offers no enabled GRABAR and no Aceptar fails the sweep until it is named here.
inline const QMap<QString, QString>& NoSeGraban() {
  static const QMap<QString, QString> lista{
      {"FrmCalculo_Bienes", "its GRABAR posts the year's adjustment and depreciation from sheets built afresh: a "
                            "posting adds journal lines by nature, so it has no unchanged save (the sheet takes the "
                            "assets through the user's view, and the posting is tested with it)"},
      {"frmAnulPlanilla", "its one command annuls a posted sheet control (a reversal with its own refusal), no save"},
      {"FrmTransmisiones", "its one command annuls a received batch (a deletion with its own refusal), no save"},
      {"FrmBiblioGrafia", "Aceptar closes the bibliography, which ends the program: it shows, it saves nothing"},
      {"frmAcceso", "the connection dialog: it connects to a database and saves nothing of the company"},
      {"FrmKT_About", "shows the program's name and version"},
      {"Frm_Splash", "shows the program's name while it starts"},
      {"frmMenus", "holds a context menu of the publications screen"},
      {"FrmMvVentas", "a form kept for the suite's sake, with no data and no behaviour"},
      {"FrmTreeCuentas", "the chart as a tree: it only displays"},
      {"Progreso", "the progress window"},
      {"MsgBox", "a message box"},
      {"InputBox", "an input box"},
      {"QFileDialog", "the file dialog"},
  };
  return lista;
}

// Columns a save writes anew by design whatever it holds, left out of the digests: the
// time a row was rewritten; a Velmar definition's mark of a save after its first (which
// the projection reads to tell its user once that the definition changed); and the row
// number of a table whose save replaces a record's rows whole, which nothing refers to.
inline QStringList Sellos(const QString& tabla) {
  static const QStringList renumeradas{QStringLiteral("MA_VELM-DETALLE"),       QStringLiteral("MA_VELM_PROYECTADO"),
                                       QStringLiteral("TA_INTERFACES_DETALLE"), QStringLiteral("EQ_TC_INTERFACE"),
                                       QStringLiteral("EQ_CTA_INTERFACE"),      QStringLiteral("EQ_COND_INTERFACES")};
  QStringList sellos{QStringLiteral("fechahora_modificacion"), QStringLiteral("MODIFICADO")};
  if (renumeradas.contains(tabla, Qt::CaseInsensitive)) sellos << QStringLiteral("ID");
  return sellos;
}

// A box of the record the sweeps may change: its window's own, shown and open, no key,
// offering no lookup, not the editor of a combo, a spin box or a list's cell.
inline bool CajaDeValor(QLineEdit* caja, QWidget* ventana, QWidget* clave) {
  return caja->window() == ventana && caja->isVisibleTo(ventana) && caja->isEnabled() && caja != clave &&
         !caja->isReadOnly() && Controles::Tag(caja).trimmed().isEmpty() &&
         !qobject_cast<QComboBox*>(caja->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(caja->parentWidget()) &&
         !(caja->parentWidget() && qobject_cast<QAbstractItemView*>(caja->parentWidget()->parentWidget()));
}

// The first tick box of the window's own, shown and open, that is not the key, clicked
// as a user does; its name, or nothing when the window has none.
inline QString CambiarUnaMarca(QWidget* ventana, QWidget* clave) {
  for (QCheckBox* marca : ventana->findChildren<QCheckBox*>())
    if (marca->window() == ventana && marca->isVisibleTo(ventana) && marca->isEnabled() && marca != clave) {
      marca->click();
      QApplication::processEvents();
      return marca->objectName();
    }
  return QString();
}

// A box typed and confirmed as a user does.
inline void Confirmar(QLineEdit* caja, const QString& texto) {
  caja->setFocus();
  caja->clear();
  QTest::keyClicks(caja, texto);
  QTest::keyClick(caja, Qt::Key_Return);
  QApplication::processEvents();
}

// Steps a screen needs before the sweep loads its first record, by screen: the demo
// company holds none of its records, and the screen's own save stores one as the
// program stores it (naming a hidden account), for the sweep to load and save again.
using Preparacion = std::function<void(QWidget* ventana, const QStringList& ocultas)>;
inline const QMap<QString, Preparacion>& Preparaciones() {
  static const QMap<QString, Preparacion> pasos{
      // A projection of the first definition built to its proposed end month and saved.
      {"frm_VelmarP",
       [](QWidget* ventana, const QStringList&) {
         auto* f = dynamic_cast<frm_VelmarP*>(ventana);
         ASSERT_TRUE(f);
         Confirmar(f->CajaNombre(), QStringLiteral("PROYECCION"));
         f->CajaCodigo()->setFocus();
         f->UtilTav1->Boton(QStringLiteral("CONSULTAR"))->click();
         QApplication::processEvents();
         Confirmar(f->CajaPeriodoFin(), f->CajaPeriodoFin()->text());
         ASSERT_GT(f->MSFlexGrid1->rowCount(), 1);
         f->UtilTav1->Boton(QStringLiteral("GRABAR"))->click();
         QApplication::processEvents();
         // Then opened again from the name box's lookup, as a user reopens it.
         QTest::mouseClick(f->CajaNombre(), Qt::RightButton);
         QApplication::processEvents();
       }},
      {"FrmTA_Interface",
       [](QWidget* ventana, const QStringList& ocultas) {
         auto* f = dynamic_cast<FrmTA_Interface*>(ventana);
         ASSERT_TRUE(f);
         f->Modo = ModoEdicion::Alta;
         // Named apart from any definition a sweep's fixture plants.
         definiciones::Escribir(*f, QStringLiteral("COMPRAS"));
         // A subledger of the demo company, which the save checks.
         f->CajaEncabezado(1)->setText(
             gDB().gCnn.Execute(QStringLiteral("SELECT MIN(CODIGO) FROM MA_SUBDIARIOS"))(0).Value().ToString());
         definiciones::Llenar(f->PagEquivalencias->EquivCta, {{"V1", ocultas.value(0)}, {"V2", ocultas.value(2)}});
         f->Actualizar_Datos();
         ASSERT_FALSE(f->HayError);
       }},
  };
  return pasos;
}

// Who the program runs as: its database user and session user, whether he is an
// administrator, and the confidentiality switch as the route reads it.
inline QString QuienCorre() {
  return QStringLiteral("%1 (session %2, %3, confidentiality %4)")
      .arg(gDB().gUsuario, KTStuffContable::gUsuarioSesion,
           gDB().gEsAdmin ? QStringLiteral("administrator") : QStringLiteral("no administrator"),
           DB_Dll::Confidencialidad && DB_Dll::Confidencialidad() ? QStringLiteral("on") : QStringLiteral("off"));
}

// The step `paso` that gives the screen `nombre` its first record, run as the sweep
// runs it: as the user the sweep walks the catalogue as, so the record it stores is his
// own. Empty when every statement it sent, and the program after it, ran as him;
// otherwise what to do.
inline QString Preparar(const QString& nombre, const Preparacion& paso, QWidget* ventana, const QStringList& ocultas) {
  const QString barrido = QuienCorre();
  QStringList otros;
  const auto previo = RegistroRuta::CambiarSentencia(nullptr);
  RegistroRuta::CambiarSentencia([&](const QString& sentencia) {
    if (previo) previo(sentencia);
    if (const QString quien = QuienCorre(); quien != barrido && !otros.contains(quien)) otros << quien;
  });
  paso(ventana, ocultas);
  RegistroRuta::CambiarSentencia(previo);
  if (const QString quien = QuienCorre(); quien != barrido && !otros.contains(quien)) otros << quien;
  if (otros.isEmpty()) return {};
  return nombre + QStringLiteral(": its step in Preparaciones() (tests/ruta/BarridoCatalogo.h) ran as ") +
         otros.join(QStringLiteral(" and as ")) + QStringLiteral(", while the sweep walks the catalogue as ") + barrido +
         QStringLiteral(": take out what changes the program's user, so the record it stores is the sweep's user's own "
                        "and saved again by him (ARCHITECTURE.md, \"How to add a screen\", step 6)");
}

// A record's screen (PantallaEdicion) about to be saved unchanged must hold a stored
// record: in any other mode its save stores nothing or is refused, and the sweep would
// pass without having saved a thing. Empty when it holds one, when it is no record's
// screen, or when Preparaciones() gives it its own steps; otherwise what to do.
inline QString SinRegistroQueGrabar(const QString& nombre, QWidget* ventana) {
  const auto* p = dynamic_cast<const PantallaEdicion*>(ventana);
  if (!p || p->EsModificacion() || Preparaciones().contains(nombre)) return {};
  return nombre + QStringLiteral(": a record's screen with no stored record to save unchanged (the lookup of its key "
                                 "offered none): the demo company holds none of its records, and Preparaciones() in "
                                 "tests/ruta/BarridoCatalogo.h gives it no steps; add its entry there, storing its "
                                 "first record as the program stores it, naming a hidden account (ARCHITECTURE.md, "
                                 "\"How to add a screen\", step 6)");
}

// The lookup takes its first row, as a user who opens the first record it offers.
inline void ElegirPrimera() {
  Lib_FrmCons3::SetPresentador([](Lib_FrmCons3& d) {
    if (d.ListView1->topLevelItemCount() > 0) d.ListView1->setCurrentItem(d.ListView1->topLevelItem(0));
    d.CmdAceptar_Click();
  });
  Lib_FrmCons3Tree::SetPresentador([](Lib_FrmCons3Tree& d) {
    // The tree's first node is its root, which names no record.
    if (d.Nodos().size() > 1) d.TreeV->setCurrentItem(d.Nodos().at(1));
    d.CmdAceptar_Click();
  });
}

// A screen that edits one record opens on its key box with its lookup offered: the
// lookup's first record, confirmed in the key box, is what a user would load.
inline void CargarPrimerRegistro(QWidget* ventana) {
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    if (barra->window() == ventana && barra->HabilitaConsultar()) {
      barra->Boton(QStringLiteral("CONSULTAR"))->click();
      QApplication::processEvents();
      return;
    }
}

// The command that saves what the window shows: its toolbar's GRABAR when enabled,
// else an enabled Aceptar button; null when it offers neither.
inline QAbstractButton* Grabar(QWidget* ventana) {
  for (UtilTav* barra : ventana->findChildren<UtilTav*>())
    if (barra->window() == ventana && barra->HabilitaGrabar()) return barra->Boton(QStringLiteral("GRABAR"));
  for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
    if (b->window() == ventana && b->objectName().compare(QLatin1String("CmdAceptar"), Qt::CaseInsensitive) == 0 &&
        b->isEnabled() && b->isVisibleTo(ventana))
      return b;
  return nullptr;
}

// Every table of the file, each as a digest of its rows, without the stamps; `filas`
// narrows a table to the rows it gives a condition for (" WHERE ...") and leaves out
// those it gives none for, when set.
// `masSellos` leaves out, by table, columns a sweep's own saves write anew by design.
inline QMap<QString, QByteArray> Huellas(QSqlDatabase& db,
                                         const std::function<std::optional<QString>(const QString&)>& filas = {},
                                         const QMap<QString, QStringList>& masSellos = {}) {
  QMap<QString, QByteArray> huellas;
  QStringList tablas;
  QSqlQuery q = prueba::Consultar(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                     "name NOT LIKE 'sqlite_%' ORDER BY name"));
  while (q.next()) tablas << q.value(0).toString();
  q.finish();
  for (const QString& tabla : tablas) {
    const std::optional<QString> condicion = filas ? filas(tabla) : std::optional<QString>(QString());
    if (!condicion) continue;
    const QStringList contenido = prueba::Tabla(db, QLatin1Char('[') + tabla + QLatin1Char(']') + *condicion,
                                                Sellos(tabla) + masSellos.value(tabla));
    huellas.insert(tabla, QCryptographicHash::hash(contenido.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256));
  }
  return huellas;
}

// Hands `leer` a handle of its own on the file, opened with the engine's collations
// and functions, to read what a screen left there.
inline void LeerArchivo(const QString& archivo, const std::function<void(QSqlDatabase&)>& leer) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("barrido_catalogo"));
    db.setDatabaseName(archivo);
    EXPECT_TRUE(db.open());
    SqliteDialect::Install(db);
    leer(db);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("barrido_catalogo"));
}

// The catalogue ready to be walked by a user who answers as `respuestas`, and its
// lookups and answers given back afterwards (`antes`: the fixture's own service).
inline void AbrirCatalogo(MessageService* respuestas) {
  SetMessageService(respuestas);
  Catalogo::InstalarDialogos();
  Catalogo::RegistrarPantallas();
}
inline void CerrarCatalogo(MessageService* antes) {
  Lib_FrmCons3::SetPresentador(nullptr);
  Lib_FrmCons3Tree::SetPresentador(nullptr);
  SetMessageService(antes);
}

// The tables whose digests differ.
inline QStringList Cambiadas(const QMap<QString, QByteArray>& antes, const QMap<QString, QByteArray>& despues) {
  QStringList cambiadas;
  for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
    if (despues.value(it.key()) != it.value()) cambiadas << it.key();
  return cambiadas;
}

}  // namespace barrido_catalogo
