// Test kind: screen
// The definition editor for a user whose chart hides an account of the demo
// definition's groups and one of its principal accounts, and for an administrator on
// the same company: what the screen shows, and what its saves, deletion and copy keep.
#include "velmar/definition/FrmVelmarFixture.h"
#include "support/VistasSinCuentas.h"

#include "velmar/definition/AlmacenVelmar.h"
#include "platform/util/Procedimiento.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

namespace cu = DemoEmpresa::cuentas;

// Ventas lies in "01 - Ingresos" / "01 - Ventas al Contado" beside IvaDebito; Caja
// Chica is a principal account.
const QStringList kOcultas{QString::fromLatin1(cu::Ventas), QString::fromLatin1(cu::CajaChica)};

// Each test runs twice: with false for a user whose chart hides kOcultas, with true for an
// administrator. Expectations are written as comparisons with Administrador(), so one body states
// both behaviours; a plain EXPECT_TRUE or EXPECT_FALSE holds for both users.
class EditorOcultas : public FrmVelmarFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Administrador() const { return GetParam(); }

  // The views without kOcultas and the confidentiality setting are the same in both runs. The
  // administrator flag is the one thing that differs, so a difference in results comes from the
  // role.
  void AntesDeCrear() override {
    for (const QString& paso : prueba::VistasSinCuentas(kOcultas)) Ejecutar(paso);
    Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'");
    // There is no WHERE clause: the flag goes to every user row, so the test need not know which
    // user the form runs as.
    Ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(Administrador() ? 1 : 0));
  }

  // Every text the screen shows: tree nodes, list lines, boxes and combo entries.
  QStringList TextosEnPantalla() {
    QStringList textos = Arbol();
    // findChildren searches at any depth and also returns widgets that are not visible, so a
    // hidden code left in a list behind another panel is caught too.
    for (QListWidget* l : frm_->findChildren<QListWidget*>())
      for (int i = 0; i < l->count(); ++i) textos << l->item(i)->text();
    for (QLineEdit* c : frm_->findChildren<QLineEdit*>()) textos << c->text();
    // Every entry of a combo is read, not just the current one.
    for (QComboBox* c : frm_->findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
    return textos;
  }

  // The definition's rows of the hidden accounts, everything but the row number.
  QList<QStringList> FilasOcultas(const QString& codigo) {
    // Builds a quoted SQL list from the codes; two codes a and b give ('a', 'b').
    const QString lista = "('" + kOcultas.join(QStringLiteral("', '")) + "')";
    QString saldos;
    for (int n = 1; n <= 12; ++n) saldos += QStringLiteral(", SALDOPERIODO%1").arg(n);
    // 'D' rows come from the detail with their twelve balances. 'P' rows come from the principal
    // accounts, padded with two empty texts and twelve zeros, because both halves of a UNION need
    // the same 16 columns. UNION ALL keeps duplicates, and the fixed order lets two calls be
    // compared directly. With the balances included, a save that wrote a hidden row again with
    // other balances would show up.
    return Filas("SELECT 'D', NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA" + saldos + " FROM [MA_VELM-DETALLE] WHERE "
                 "TRIM(CODIGO_VELM) = '" + codigo + "' AND TRIM(CUENTA) IN " + lista +
                 " UNION ALL SELECT 'P', CUENTA, '', ''" + QString(", 0").repeated(12) +
                 " FROM MA_VELM_CTAS_PRINCIPALES WHERE TRIM(CODIGO_VELM) = '" + codigo + "' AND TRIM(CUENTA) IN " +
                 lista + " ORDER BY 1, 2, 3, 4");
  }

  QList<QStringList> TodasLasFilas(const QString& codigo) {
    // Leaves the balances out: this compares the structure, that is which account lies in which
    // group and subgroup.
    return Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" +
                 codigo + "' ORDER BY 1, 2, 3");
  }

  bool TieneCuenta(const QString& codigo, const QString& cuenta) {
    // Looks in the detail alone, so being a principal account does not count.
    return Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" + codigo +
                  "' AND TRIM(CUENTA) = '" + cuenta + "'") > 0;
  }
};

INSTANTIATE_TEST_SUITE_P(Usuarios, EditorOcultas, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Administrador" : "SinDerechos"); });

TEST_P(EditorOcultas, LaPantallaMuestraSoloLasCuentasDeSuPlan) {
  Escribir(0, DemoEmpresa::kCodigoVelmar);
  ASSERT_TRUE(frm_->EsModificacion());
  const QStringList textos = TextosEnPantalla();
  for (const QString& oculta : kOcultas) {
    // A substring match, since tree and list texts may hold more than the bare code.
    const bool visto = std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return t.contains(oculta); });
    EXPECT_EQ(visto, Administrador()) << oculta.toStdString();
  }
  // A hidden account must not come up as one missing from the chart either, for both users.
  for (const QString& t : textos) EXPECT_FALSE(t.contains(QStringLiteral("no está en el plan"))) << t.toStdString();
  // IvaDebito shares its subgroup with the hidden Ventas, so finding it shows that the subgroup
  // was loaded and just the one line left out. Six blanks are the indent of an account: two per
  // level below the root.
  EXPECT_TRUE(Arbol().contains(QStringLiteral("      ") + cu::IvaDebito));
  EXPECT_TRUE(EnLista(frm_->LstCuentasPrincipales, cu::CajaCentral));
}

TEST_P(EditorOcultas, GrabarConservaLasFilasOcultasYEscribeLosCambiosVisibles) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  const QList<QStringList> ocultas = FilasOcultas(codigo);
  // One detail row for Ventas and one principal row for Caja Chica. Without this check, two empty
  // lists would compare equal below and prove nothing.
  ASSERT_EQ(ocultas.size(), 2);
  const QList<QStringList> todas = TodasLasFilas(codigo);

  // Unchanged.
  Escribir(0, codigo);
  Boton("GRABAR");
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  EXPECT_EQ(FilasOcultas(codigo), ocultas);
  EXPECT_EQ(TodasLasFilas(codigo), todas);

  // One account added and one taken out of the subgroup that holds the hidden one.
  Escribir(0, codigo);
  Seleccionar(QStringLiteral("01 - Ventas al Contado"));
  ElegirCuenta(frm_->lstCuentas, cu::Rodados);
  // Button 3 places the account chosen in the list under the selected subgroup; button 6 below
  // takes out the selected account.
  frm_->Toolbar1_ButtonClick(3);
  Seleccionar(QString::fromLatin1(cu::IvaDebito));
  frm_->Toolbar1_ButtonClick(6);
  Boton("GRABAR");
  ASSERT_TRUE(mensajes_.shown.isEmpty()) << mensajes_.LastText().toStdString();
  // The hidden row must survive, balances included, although the subgroup around it was edited.
  EXPECT_EQ(FilasOcultas(codigo), ocultas);
  EXPECT_TRUE(TieneCuenta(codigo, cu::Rodados));
  EXPECT_FALSE(TieneCuenta(codigo, cu::IvaDebito));
}

TEST_P(EditorOcultas, QuitarElGrupoDeUnaCuentaOcultaSeRechaza) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  const QList<QStringList> todas = TodasLasFilas(codigo);
  const QString aviso = QStringLiteral("Un grupo o subgrupo que quitó o renombró contiene cuentas que su usuario no "
                                       "puede ver. No se grabó ningún cambio.");
  Escribir(0, codigo);
  Seleccionar(QStringLiteral("01 - Ingresos (+)"));
  // Answers the question asked on removing a group that has subgroups. The removal happens on the
  // screen; the refusal is expected later, from the save.
  Respuestas({vb::Yes});
  frm_->Toolbar1_ButtonClick(4);
  // Drops the removal question, so that what is checked below comes from the save alone.
  mensajes_.shown.clear();
  Boton("GRABAR");
  EXPECT_EQ(MostradoTexto(aviso), !Administrador());
  // Refused, the save must leave every row as it was; accepted, the group's rows are gone and the
  // lists differ.
  EXPECT_EQ(TodasLasFilas(codigo) == todas, !Administrador());
  // The refusal may say that hidden accounts exist but not which ones.
  for (const auto& m : mensajes_.shown)
    for (const QString& oculta : kOcultas) EXPECT_FALSE(m.text.contains(oculta)) << m.text.toStdString();
}

TEST_P(EditorOcultas, BorrarUnaDefinicionConCuentasOcultasSeRechaza) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  Escribir(0, codigo);
  Respuestas({vb::Yes});
  Boton("BORRAR");
  EXPECT_EQ(MostradoTexto(QStringLiteral("El Velmar contiene cuentas que su usuario no puede ver y no puede eliminarse.")),
            !Administrador());
  // The rows themselves are counted, so a refusal that showed its message after deleting would
  // still fail.
  EXPECT_EQ(DefinicionFilas(codigo) > 0, !Administrador());
}

TEST_P(EditorOcultas, LaCopiaLlevaCadaFilaSinNombrarLoOcultoYNoReemplazaLoOculto) {
  const QString codigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  Procedimiento p(QStringLiteral("Prueba"));
  QStringList avances;
  // Calls the store directly, without the form, and collects each progress text for the checks
  // below.
  ASSERT_TRUE(AlmacenVelmar::Copiar(codigo, QStringLiteral("CP01"), std::nullopt, p,
                                    [&](const QString& texto) { avances << texto; }));
  // The whole definition, whoever copies it; its progress names nothing he cannot see.
  EXPECT_EQ(TodasLasFilas(QStringLiteral("CP01")), TodasLasFilas(codigo));
  EXPECT_EQ(Filas("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM = 'CP01' ORDER BY 1"),
            Filas("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM = '" + codigo + "' ORDER BY 1"));
  EXPECT_EQ(FilasOcultas(QStringLiteral("CP01")).size(), FilasOcultas(codigo).size());
  const auto nombrada = [&](const QString& cuenta) {
    return std::any_of(avances.begin(), avances.end(), [&](const QString& t) { return t.contains(cuenta); });
  };
  // Nothing is asked of the administrator's run here: whether progress names detail accounts is
  // left open. The checks below require it for principal accounts.
  for (const QString& oculta : kOcultas) EXPECT_TRUE(Administrador() || !nombrada(oculta)) << oculta.toStdString();
  // The principal accounts' progress names each one its user sees.
  EXPECT_TRUE(nombrada(QString::fromLatin1(cu::CajaCentral)));
  EXPECT_EQ(nombrada(QString::fromLatin1(cu::CajaChica)), Administrador());
  // Opened, the copy shows him only his own accounts.
  Escribir(0, QStringLiteral("CP01"));
  ASSERT_TRUE(frm_->EsModificacion());
  const QStringList textos = TextosEnPantalla();
  for (const QString& oculta : kOcultas)
    EXPECT_EQ(std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return t.contains(oculta); }),
              Administrador())
        << oculta.toStdString();
  EXPECT_TRUE(TieneCuenta(QStringLiteral("CP01"), cu::IvaDebito));
  // Copied over a definition that holds hidden accounts.
  const int antes = DefinicionFilas(codigo);
  // The first copy shows that hidden rows in the source do not stop a copy, so the refusal here
  // comes from those in the target. No progress function is passed this time.
  EXPECT_EQ(AlmacenVelmar::Copiar(QStringLiteral("CP01"), codigo, std::nullopt, p), Administrador());
  if (!Administrador()) {
    // A refused copy must not have cleared the target first.
    EXPECT_EQ(DefinicionFilas(codigo), antes);
  }
}

}  // namespace
