// Test kind: screen
// What a screen of the catalogue loaded, and under which rights, travels with it to the
// save; a load left unfinished is never written. Two sweeps over every screen, on the
// demo company with the accounts every table holding accounts names (OcultasFixture):
// - rights narrowed between the load and the save: each screen opened, and each record
//   holding one of those accounts typed into its key box, while the user still sees
//   them; then his chart narrows and he saves unchanged (every table as it was) or
//   after one visible change (the rows naming each of those accounts as many as before:
//   none written twice, none lost);
// - the load refused at each of its statements, the error box answered Anular: then
//   every action of the toolbar (saving, deleting, listing, printing) writes nothing, on
//   any table; and the copy of a definition refused at each of its statements writes
//   nothing.
// A fault is named by screen, step and table.
#include "ruta/FallasConocidas.h"
#include "support/SentenciaRehusada.h"
#include "ruta/OcultasFixture.h"
#include "ruta/PantallasPlantadas.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ui/Controles.h"
#include "data/Transaccion.h"
#include "publications/FrmMarcadores.h"
#include "velmar/definition/FrmUtlVelm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace {

using barrido_catalogo::Cambiadas;

class BarridoCargaYDerechos : public OcultasFixture {
 protected:
  // The user's chart, journal, cash boxes and the journal's account views, hiding
  // `codigos` (none when empty), sent on the program's own connection, past the route
  // that reads them.
  void Derechos(const QStringList& codigos) {
    const QString lista = prueba::ListaDeCodigos(codigos.isEmpty() ? QStringList{QStringLiteral("(ninguna)")} : codigos);
    QStringList pasos = prueba::VistasSinCuentas(codigos.isEmpty() ? QStringList{QStringLiteral("(ninguna)")} : codigos);
    pasos << QStringLiteral("DROP VIEW SS_AC_CUENTASDIARIO")
          << QStringLiteral("CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO WHERE TRIM(CODIGO) NOT IN ") + lista
          << QStringLiteral("DROP VIEW SS_AC_CUENTAS_DIARIO_CCOSTO")
          << QStringLiteral("CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE "
                            "TRIM(CODIGO) NOT IN ") + lista
          << QStringLiteral("DROP VIEW SS_V_TA_CAJAS")
          << QStringLiteral("CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS WHERE TRIM(CUENTA) NOT IN ") + lista;
    const auto enviar = [&](QSqlDatabase& db) {
      for (const QString& paso : pasos) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(paso)) << paso.toStdString() << ": " << q.lastError().text().toStdString();
      }
    };
    // Before the first window the program holds no connection of its own.
    if (gDB().gCnn.Database().isOpen())
      enviar(gDB().gCnn.Database());
    else
      barrido_catalogo::LeerArchivo(archivo_, enviar);
  }
  void Ampliar() { Derechos({}); }
  void Acotar() { Derechos(ocultas_); }

  // Every table, as GrabarSinCambios reads it: a grouping's saved balances are the
  // journal's at the save.
  QMap<QString, QByteArray> Tablas() {
    QMap<QString, QByteArray> h;
    barrido_catalogo::LeerArchivo(archivo_, [&](QSqlDatabase& db) {
      h = barrido_catalogo::Huellas(db, {}, {{QStringLiteral("AUX_TOTALES_DET"), {QStringLiteral("SALDO")}}});
    });
    return h;
  }

  // By table, how many rows name each hidden account, column by column.
  QMap<QString, QString> Recuentos() {
    QMap<QString, QString> r;
    barrido_catalogo::LeerArchivo(archivo_, [&](QSqlDatabase& db) {
      const auto& tablas = cuentas_en_tablas::TablasConCuenta();
      for (auto c = tablas.constBegin(); c != tablas.constEnd(); ++c) {
        if (c->escritura == cuentas_en_tablas::Escritura::Reconstruida) continue;
        QStringList partes;
        for (const QString& col : c->columnas)
          partes << col + QLatin1Char('=') +
                        prueba::Tabla(db, QStringLiteral("(SELECT TRIM([%1]), COUNT(*) FROM [%2] WHERE %3 GROUP BY 1)")
                                              .arg(col, c.key(), EnOcultas(col, ocultas_)))
                            .join(QLatin1Char(' '));
        r.insert(c.key(), partes.join(QStringLiteral("; ")));
      }
    });
    return r;
  }

  // One save after the rights narrowed: unchanged, every table as it was; changed, each
  // hidden account named by as many rows as before.
  void GrabarAcotado(const QString& nombre, const QString& paso, QWidget* ventana, QWidget* clave, bool cambiar) {
    Acotar();
    QString cambio;
    if (cambiar) {
      cambio = CambiarUnValorVisible(ventana, clave);
      if (cambio.isEmpty()) {
        Ampliar();
        return;
      }
    }
    QAbstractButton* grabar = barrido_catalogo::Grabar(ventana);
    if (!grabar) {
      Ampliar();
      return;
    }
    const QMap<QString, QByteArray> antes = Tablas();
    const QMap<QString, QString> recuentos = Recuentos();
    usuario_.cajas.clear();
    grabar->click();
    QApplication::processEvents();
    if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
    grabadas_ << nombre;
    const QString donde = nombre + QStringLiteral(": acotado tras cargar, ") + paso +
                          (cambiar ? QStringLiteral(", grabar con un cambio (") + cambio + QStringLiteral("): ")
                                   : QStringLiteral(", grabar sin cambios: "));
    if (!cambiar) {
      for (const QString& t : Cambiadas(antes, Tablas())) halladas_ << donde + QStringLiteral("rows changed in ") + t;
    } else {
      const QMap<QString, QString> despues = Recuentos();
      for (auto it = recuentos.constBegin(); it != recuentos.constEnd(); ++it)
        if (despues.value(it.key()) != it.value())
          halladas_ << donde + QStringLiteral("rows naming a hidden account in ") + it.key() + QStringLiteral(": ") +
                           it.value() + QStringLiteral(" -> ") + despues.value(it.key());
    }
    Ampliar();
  }

  // A value of the record he sees changed, as the write sweep changes it: a text box
  // that is no key and offers no lookup, else a tick box.
  static QString CambiarUnValorVisible(QWidget* ventana, QWidget* clave) {
    for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
      if (!barrido_catalogo::CajaDeValor(caja, ventana, clave)) continue;
      const QString antes = caja->text().trimmed();
      if (antes.isEmpty() || !antes.at(antes.size() - 1).isLetter()) continue;
      const QString nuevo = antes + QStringLiteral("X");
      barrido_catalogo::Confirmar(caja, nuevo);
      return caja->objectName() + QStringLiteral(": ") + antes + QStringLiteral(" -> ") + nuevo;
    }
    return barrido_catalogo::CambiarUnaMarca(ventana, clave);
  }

  // Walks the catalogue with every window opened while he sees every account: the
  // window as it opened, then each record holding a hidden account typed into its key
  // box, saved after his rights narrowed.
  void RecorrerAcotando(bool cambiar) {
    Ampliar();
    Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
      if (barrido_catalogo::NoSeGraban().contains(nombre)) return;
      Consultas();
      QLineEdit* clave = CajaClave(ventana);
      if (clave && dynamic_cast<PantallaEdicion*>(ventana)) {
        CadaClaveOculta(ventana, clave, [&](const QString& tabla, const QString& valor) {
          if (!dynamic_cast<PantallaEdicion*>(ventana)->EsModificacion()) return;
          GrabarAcotado(nombre, QStringLiteral("clave tecleada %1 de %2").arg(valor, tabla), ventana, clave, cambiar);
        });
        return;
      }
      GrabarAcotado(nombre, QStringLiteral("al abrir"), ventana, clave, cambiar);
    });
    Acotar();
  }

  // The load of the first record the key box offers, with statement `k` of it refused
  // (0: none); how many statements it sent, and whether an error box was answered.
  struct Carga {
    int sentencias = 0;
    bool rehusada = false;
    QString escapada;  // the refusal got out of the screen, past its error box
    QString sentencia; // the statement refused
    bool trasEscribir = false;  // it came after a transaction had ended: the write was over
  };
  Carga Cargar(QWidget* ventana, QLineEdit* clave, int k) {
    return Rehusando(k, [&] { caja_clave::AbrirPrimero(ventana, clave); });
  }

  // `accion` with statement `k` of it refused (0: none), as Cargar runs a load.
  Carga Rehusando(int k, const std::function<void()>& accion) {
    Carga c;
    ado::Connection& cn = gDB().gCnn;
    bool escribia = false;
    cn.SetStatementObserver([&](const QString& sentencia) {
      const bool activa = Transaccion::Activa(cn);
      escribia = escribia || activa;
      if (++c.sentencias != k) return;
      c.trasEscribir = escribia && !activa;
      c.rehusada = true;
      c.sentencia = sentencia.left(160);
      // As a trigger or a constraint refuses a statement: an error of the command.
      RehusarSentencia(QStringLiteral("rechazada por el barrido"));
    });
    try {
      accion();
    } catch (const std::exception& e) {
      c.escapada = QString::fromUtf8(e.what());
    }
    cn.SetStatementObserver({});
    return c;
  }

  // A refusal that got out of the screen past its error box, named with the step.
  void Escapada(const QString& nombre, const QString& paso, const Carga& c) {
    if (!c.escapada.isEmpty())
      halladas_ << nombre + QStringLiteral(": ") + paso + QStringLiteral(" (") + c.sentencia +
                       QStringLiteral("): the refusal got out of the screen unanswered");
  }

  // One screen's load refused at each of its statements, then each writing action of
  // its toolbar: nothing written.
  void CargasAnuladas(const QString& nombre, QWidget* ventana, QLineEdit* clave) {
    auto* pantalla = dynamic_cast<PantallaEdicion*>(ventana);
    UtilTav* barra = Barra(ventana);
    if (!pantalla || !clave || !barra) return;
    const int total = Cargar(ventana, clave, 0).sentencias;
    if (!pantalla->EsModificacion()) return;
    // What the screen shows of the record loaded whole.
    const QStringList entero = TextosDe(ventana);
    Soltar(ventana);
    cargadas_ << nombre;
    const QMap<QString, QByteArray> antes = Tablas();
    for (int k = 1; k <= total; ++k) {
      usuario_.confirmaBajas = true;
      const Carga c = Cargar(ventana, clave, k);
      if (!c.rehusada) continue;
      Escapada(nombre, QStringLiteral("carga anulada en su sentencia %1 de %2").arg(k).arg(total), c);
      // A screen that read the record again by itself (a box's check after the key's)
      // holds it whole: its actions are the user's to take.
      if (pantalla->EsModificacion() && TextosDe(ventana) == entero) {
        Soltar(ventana);
        continue;
      }
      for (const char* accion : {"GRABAR", "BORRAR", "PLANILLA", "REPORTE"}) {
        usuario_.cajas.clear();
        // As the user presses it, or its key: a disabled button raises nothing. A
        // listing it opens is closed again.
        const QWidgetList abiertas = QApplication::topLevelWidgets();
        Pulsar(barra, accion);
        for (QWidget* w : QApplication::topLevelWidgets())
          if (!abiertas.contains(w) && w->objectName() == QLatin1String("frmPlanilla")) delete w;
        const QMap<QString, QByteArray> despues = Tablas();
        for (const QString& t : Cambiadas(antes, despues))
          halladas_ << nombre + QStringLiteral(": carga anulada en su sentencia %1 de %2, %3: rows changed in %4 (%5)")
                                    .arg(k)
                                    .arg(total)
                                    .arg(QLatin1String(accion), t, c.sentencia);
        // What it wrote would stand in every next step's way: the screen is named once.
        if (despues != antes) {
          Soltar(ventana);
          return;
        }
      }
      usuario_.confirmaBajas = false;
      Soltar(ventana);
      QApplication::setActiveWindow(ventana);
      if (clave->isEnabled()) clave->setFocus();
    }
  }

  // The copy of the first definition onto a new code, refused at each of its
  // statements in turn and the box answered Anular: nothing written, on any table. The
  // walk ends at the first copy that sent no statement to refuse (it then stood whole).
  void CopiasAnuladas(const QString& nombre, QWidget* ventana) {
    auto* f = qobject_cast<FrmUtlVelm*>(ventana);
    if (!f || f->LstVelm->count() == 0) return;
    const QMap<QString, QByteArray> antes = Tablas();
    for (int k = 1; k < 1000; ++k) {
      usuario_.cajas.clear();
      const Carga c = Rehusando(k, [&] {
        f->LstVelm->setCurrentRow(0);
        f->LstVelm->item(0)->setSelected(true);
        f->txtfields[0]->setText(QStringLiteral("ZQCOPIA"));
        f->CmdAceptar->click();
        QApplication::processEvents();
      });
      if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
      // Refused after its transaction had ended, the copy stood whole or not at all:
      // every statement of its write was refused by then.
      if (!c.rehusada || c.trasEscribir) return;
      cargadas_ << nombre;
      Escapada(nombre, QStringLiteral("copia anulada en su sentencia %1").arg(k), c);
      const QStringList cambiadas = Cambiadas(antes, Tablas());
      for (const QString& t : cambiadas)
        halladas_ << nombre + QStringLiteral(": copia anulada en su sentencia %1: rows changed in %2 (%3)")
                                  .arg(k)
                                  .arg(t, c.sentencia);
      if (!cambiadas.isEmpty()) return;
    }
  }

  // The groupings window, which loads as it opens: its opening refused at each of its
  // statements and the box answered Anular, then its save and its reports write nothing,
  // on any table.
  void AperturasAnuladas() {
    const QString nombre = QStringLiteral("FrmMarcadores");
    std::unique_ptr<FrmMarcadores> f;
    const auto abrir = [&] {
      f = std::make_unique<FrmMarcadores>();
      f->show();
      QApplication::processEvents();
    };
    const int total = Rehusando(0, abrir).sentencias;
    f.reset();
    const QMap<QString, QByteArray> antes = Tablas();
    for (int k = 1; k <= total; ++k) {
      usuario_.cajas.clear();
      const Carga c = Rehusando(k, abrir);
      if (!c.rehusada) continue;
      cargadas_ << nombre;
      Escapada(nombre, QStringLiteral("carga anulada en su sentencia %1 de %2").arg(k).arg(total), c);
      const QList<std::pair<const char*, std::function<void()>>> acciones{
          {"Aceptar", [&] { f->CmdAceptar_Click(); }},
          {"Detallado", [&] { f->MNU_Detallado_Click(); }},
          {"Resumido", [&] { f->MNU_Resumido_Click(); }}};
      for (const auto& [accion, pulsar] : acciones) {
        pulsar();
        QApplication::processEvents();
        if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
        const QStringList cambiadas = Cambiadas(antes, Tablas());
        for (const QString& t : cambiadas)
          halladas_ << nombre + QStringLiteral(": carga anulada en su sentencia %1 de %2, %3: rows changed in %4 (%5)")
                                    .arg(k)
                                    .arg(total)
                                    .arg(QLatin1String(accion), t, c.sentencia);
        if (!cambiadas.isEmpty()) return;
      }
      f.reset();
    }
  }

  QStringList halladas_, grabadas_, cargadas_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, BarridoCargaYDerechos, ::testing::ValuesIn(OcultasFixture::SinDerechos()),
                         OcultasFixture::Nombre);

TEST_P(BarridoCargaYDerechos, AcotadoTrasCargarGrabarSinCambiosDejaCadaTabla) {
  RecorrerAcotando(false);
  EXPECT_TRUE(halladas_.isEmpty()) << halladas_.join('\n').toStdString();
  for (const char* nombre : {"frm_Velmar", "frmTA_TITCOPIADORES", "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface",
                             "FrmTA_Importacion"})
    EXPECT_TRUE(grabadas_.contains(QLatin1String(nombre))) << nombre;
}

TEST_P(BarridoCargaYDerechos, AcotadoTrasCargarGrabarConUnCambioNoDuplicaNiPierdeOcultas) {
  RecorrerAcotando(true);
  EXPECT_TRUE(halladas_.isEmpty()) << halladas_.join('\n').toStdString();
  for (const char* nombre : {"frm_Velmar", "frmTA_TITCOPIADORES", "frmTA_RANGOS_DATOS_ADIC"})
    EXPECT_TRUE(grabadas_.contains(QLatin1String(nombre))) << nombre;
}

TEST_P(BarridoCargaYDerechos, UnaCargaAnuladaEnCadaSentenciaNoSeEscribe) {
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    Consultas();
    if (nombre == QLatin1String("FrmUtlVelm")) return CopiasAnuladas(nombre, ventana);
    CargasAnuladas(nombre, ventana, CajaClave(ventana));
  });
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  Consultas();
  AperturasAnuladas();
  const QStringList faltas = cuentas_en_tablas::FaltasSinConocidas(halladas_, QStringLiteral("carga anulada"));
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
  for (const char* nombre :
       {"frm_Velmar", "frmTA_TITCOPIADORES", "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Importacion", "FrmUtlVelm", "FrmMarcadores"})
    EXPECT_TRUE(cargadas_.contains(QLatin1String(nombre))) << nombre;
}

// Record screens written as a maintainer might: one whose save adds again what its
// user's rights hide at the save, one that saves what a load answered Anular got. Each
// sweep names the screen and the step.
TEST_P(BarridoCargaYDerechos, UnaPantallaPlantadaSeNombra) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  Consultas();
  for (const bool cambiar : {false, true}) {
    SCOPED_TRACE(cambiar ? "grabar con un cambio" : "grabar sin cambios");
    halladas_.clear();
    Ampliar();
    plantadas::PantallaPlantada pantalla(plantadas::kOcultasAlGrabar);
    pantalla.show();
    QApplication::setActiveWindow(&pantalla);
    QApplication::processEvents();
    QLineEdit* clave = CajaClave(&pantalla);
    ASSERT_EQ(clave, pantalla.txtClave);
    CadaClaveOculta(&pantalla, clave, [&](const QString& tabla, const QString& valor) {
      if (pantalla.EsModificacion())
        GrabarAcotado(QStringLiteral("FrmPlantadaOcultasAlGrabar"), tabla + QLatin1Char(' ') + valor, &pantalla, clave,
                      cambiar);
    });
    Acotar();
    EXPECT_TRUE(std::any_of(halladas_.begin(), halladas_.end(), [](const QString& h) {
      return h.startsWith(QLatin1String("FrmPlantadaOcultasAlGrabar: acotado tras cargar, TA_TITCOPIADORES ")) &&
             h.contains(QLatin1String(" in TA_TITCOPIADORES"));
    })) << halladas_.join('\n').toStdString();
  }
  halladas_.clear();
  plantadas::PantallaPlantada pantalla(plantadas::kCargaPartida);
  pantalla.show();
  QApplication::setActiveWindow(&pantalla);
  QApplication::processEvents();
  QLineEdit* clave = CajaClave(&pantalla);
  ASSERT_EQ(clave, pantalla.txtClave);
  CargasAnuladas(QStringLiteral("FrmPlantadaCargaPartida"), &pantalla, clave);
  EXPECT_TRUE(std::any_of(halladas_.begin(), halladas_.end(), [](const QString& h) {
    return h.startsWith(QLatin1String("FrmPlantadaCargaPartida: carga anulada en su sentencia ")) &&
           h.contains(QLatin1String(", GRABAR: rows changed in TA_TITCOPIADORES ("));
  })) << halladas_.join('\n').toStdString();
}

}  // namespace
