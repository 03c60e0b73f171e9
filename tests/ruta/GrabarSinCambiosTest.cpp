// Test kind: screen
// Every screen and dialog of the catalogue that saves (the toolbar's GRABAR, or its
// Aceptar), opened on the demo company and saved without a change, leaves every
// table as it was: for a user whose chart hides accounts that every table holding
// accounts names (OcultasFixture), with the confidentiality switch on and off, and for
// an administrator. A screen that opens with nothing to save is loaded as a user loads
// it: the first record its key box's lookup offers; a screen whose records the file
// lacks first stores one by a step of its own, kept in one table by screen.
// The sweep walks the catalogue, so a new screen is saved here without anyone listing
// it; one it cannot save is named below with the reason.
#include "catalogo/Catalogo.h"
#include "ruta/BarridoCatalogo.h"
#include "ruta/OcultasFixture.h"

namespace {

using namespace barrido_catalogo;

// The hidden accounts are planted in every table that holds accounts as the other
// sweeps plant them (OcultasFixture).
class GrabarSinCambios : public OcultasFixture {
 protected:
  // Every table of the file, each as a digest of its rows. A grouping's save stores each
  // account's balance as the journal gives it at the save, so the planted figures, no
  // balances of the journal, are left out here; the writes' sweep holds the hidden
  // accounts' saved balances to what they were.
  // `sinTabla` leaves a table out.
  QMap<QString, QByteArray> Huellas(const QString& sinTabla = QString()) {
    QMap<QString, QByteArray> h;
    const auto filas = [&](const QString& tabla) -> std::optional<QString> {
      if (tabla.compare(sinTabla, Qt::CaseInsensitive) == 0) return std::nullopt;
      return QString();
    };
    LeerArchivo(archivo_, [&](QSqlDatabase& db) {
      h = barrido_catalogo::Huellas(db, filas, {{QStringLiteral("AUX_TOTALES_DET"), {QStringLiteral("SALDO")}}});
    });
    return h;
  }
};

INSTANTIATE_TEST_SUITE_P(Usuarios, GrabarSinCambios, ::testing::Values(UsuarioDelBarrido{true, false},
                                                                       UsuarioDelBarrido{false, false},
                                                                       UsuarioDelBarrido{true, true}),
                         OcultasFixture::Nombre);

TEST_P(GrabarSinCambios, CadaPantallaGrabadaSinCambiosDejaCadaTablaComoEstaba) {
  QStringList grabadas, sinGrabar, sinRegistro, cambios;
  QMap<QString, QByteArray> tecleadas;  // every table, as the last typed record's save left it
  const QString sinTabla = GetParam().administrador ? QStringLiteral("MA_VELM_PROYECTADO") : QString();
  ElegirPrimera();
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    if (NoSeGraban().contains(nombre)) return;
    // Each record holding a hidden account, its key typed into the key box whatever the
    // box's lookup offers, saved unchanged: every row of every table stays, the hidden
    // accounts' and the rest. The administrator's save of the projection another user
    // saved records him as its saver, by design, so that table is left out for him.
    CadaClaveOculta(ventana, CajaClave(ventana), [&](const QString& tabla, const QString& valor) {
      QAbstractButton* guardar = Grabar(ventana);
      if (!dynamic_cast<PantallaEdicion*>(ventana)->EsModificacion() || !guardar) return;
      // What one save leaves is what the next finds: the tables are read once a save.
      if (tecleadas.isEmpty()) tecleadas = Huellas(sinTabla);
      guardar->click();
      QApplication::processEvents();
      if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
      const QMap<QString, QByteArray> despues = Huellas(sinTabla);
      for (const QString& t : Cambiadas(std::exchange(tecleadas, despues), despues))
        cambios << nombre + QStringLiteral(" (clave tecleada ") + valor + QStringLiteral(" de ") + tabla +
                       QStringLiteral("): rows changed in ") + t;
    });
    // The sweep's own steps below write; the next screen's typed keys read afresh.
    tecleadas.clear();
    Soltar(ventana);
    QAbstractButton* grabar = Grabar(ventana);
    if (!grabar) {
      if (Preparaciones().contains(nombre))
        if (const QString falta = Preparar(nombre, Preparaciones()[nombre], ventana, ocultas_); !falta.isEmpty())
          sinRegistro << falta;
      grabar = Grabar(ventana);
    }
    if (!grabar) {
      CargarPrimerRegistro(ventana);
      grabar = Grabar(ventana);
    }
    if (!grabar) {
      // A record's screen that loaded no record offers no save: the step it misses is
      // its first record, not a reason in NoSeGraban().
      if (const QString falta = SinRegistroQueGrabar(nombre, ventana); !falta.isEmpty())
        sinRegistro << falta;
      else
        sinGrabar << nombre;
      return;
    }
    if (const QString falta = SinRegistroQueGrabar(nombre, ventana); !falta.isEmpty()) {
      sinRegistro << falta;
      return;
    }
    // The user is the one the case makes: the rewrite hides the accounts from him alone.
    const bool oculta = gDB().Ruta(QStringLiteral("SELECT * FROM MA_CUENTAS")).contains(QLatin1String("SS_MA_CUENTAS"));
    EXPECT_EQ(oculta, !GetParam().administrador) << nombre.toStdString();
    const QMap<QString, QByteArray> antes = Huellas();
    grabar->click();
    QApplication::processEvents();
    // A screen that closes after its save ends the program, as its last window; the
    // next one starts as the program starts it again.
    if (KTStuffContable::ProgramaTerminado()) KTStuffContable::ReiniciarEstado();
    grabadas << nombre;
    for (const QString& tabla : Cambiadas(antes, Huellas())) cambios << nombre + QStringLiteral(": ") + tabla;
  });
  EXPECT_TRUE(sinGrabar.isEmpty()) << "no GRABAR nor Aceptar, and not named in NoSeGraban() (tests/ruta/BarridoCatalogo.h) "
                                      "with the reason it offers no save: "
                                   << sinGrabar.join(' ').toStdString();
  EXPECT_TRUE(sinRegistro.isEmpty()) << sinRegistro.join('\n').toStdString();
  EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString() << "\n" << usuario_.textos.join('\n').toStdString();
  for (const char* nombre : {"FrmTa_Bienes", "Frm_LibrosIva", "frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES",
                             "FrmTA_Importacion", "frmTA_RANGOS_DATOS_ADIC", "FrmTA_Interface"}) EXPECT_TRUE(grabadas.contains(QLatin1String(nombre))) << nombre;
}

// A maintainer's new record screen whose side table the demo company leaves empty, and
// that Preparaciones() does not prepare, is named with the step that gives it a record;
// loaded with a stored record, or prepared, it is saved as any other.
class PantallaPlantada : public PantallaEdicion {
 public:
  void DetalleOn(bool) override {}
};

TEST(PreparacionFaltante, UnaPantallaDeRegistroSinRegistroNiPreparacionSeNombra) {
  PantallaPlantada p;
  for (const ModoEdicion modo : {ModoEdicion::Ninguno, ModoEdicion::Alta}) {
    p.Modo = modo;
    const QString falta = SinRegistroQueGrabar(QStringLiteral("FrmTA_Lado"), &p);
    EXPECT_TRUE(falta.startsWith(QLatin1String("FrmTA_Lado: ")) && falta.contains(QLatin1String("Preparaciones()")))
        << falta.toStdString();
  }
  EXPECT_TRUE(SinRegistroQueGrabar(QStringLiteral("FrmTA_Interface"), &p).isEmpty());
  p.Modo = ModoEdicion::Modificacion;
  EXPECT_TRUE(SinRegistroQueGrabar(QStringLiteral("FrmTA_Lado"), &p).isEmpty());
  QWidget otra;
  EXPECT_TRUE(SinRegistroQueGrabar(QStringLiteral("FrmKT_About"), &otra).isEmpty());
}

// A maintainer's preparations of a side table's first record, naming a hidden account:
// one that stores it as the administrator, since its user may not, and one that leaves
// the program another session's user, are named with the step; the one that stores it
// as the sweep's user is not.
class PreparacionAjena : public AppFixture {};

TEST_F(PreparacionAjena, UnaPreparacionQueNoCorreComoElUsuarioDelBarridoSeNombra) {
  Conectar();
  gDB().gEsAdmin = false;
  const QString sesion = KTStuffContable::gUsuarioSesion;
  const auto guardar = [](const QString& codigo, const QStringList& ocultas) {
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES "
                                      "(?, 'Caja', ?, ?, '')"),
                       {Variant(codigo), Variant(ocultas.value(0)), Variant(ocultas.value(0))});
  };
  const struct {
    const char* caso;
    Preparacion paso;
    const char* como;  // how the program ran apart from the sweep; none when empty
  } casos[] = {
      {"as the sweep's user", [&](QWidget*, const QStringList& o) { guardar(QStringLiteral("  95"), o); }, ""},
      {"as the administrator",
       [&](QWidget*, const QStringList& o) {
         gDB().gEsAdmin = true;
         guardar(QStringLiteral("  96"), o);
         gDB().gEsAdmin = false;
       },
       ", administrator,"},
      {"left as another",
       [&](QWidget*, const QStringList& o) {
         KTStuffContable::gUsuarioSesion = QStringLiteral("OTRO");
         guardar(QStringLiteral("  97"), o);
       },
       "(session OTRO,"},
  };
  QWidget ventana;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString falta = Preparar(QStringLiteral("FrmTA_Lado"), c.paso, &ventana, {QStringLiteral("11010101001")});
    KTStuffContable::gUsuarioSesion = sesion;
    if (!*c.como) {
      EXPECT_TRUE(falta.isEmpty()) << falta.toStdString();
      continue;
    }
    EXPECT_TRUE(falta.startsWith(QLatin1String("FrmTA_Lado: its step in Preparaciones() (tests/ruta/BarridoCatalogo.h) ran "
                                               "as ")) &&
                falta.contains(QLatin1String(c.como)) && falta.endsWith(QLatin1String("step 6)")))
        << falta.toStdString();
  }
}

}  // namespace
