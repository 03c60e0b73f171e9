// Test kind: database
// What a user's chart hides is answered by what his synonyms hide as the route reads
// them: his chart always (the confidentiality switch on or off), his journal only with
// the switch on. An administrator, and a user whose synonyms hide nothing, are never
// narrowed; the visible-account condition means the same in a statement that also
// reads the journal, where the route leaves the statement whole while the switch is off.
#include "BaseDatosPrueba.h"
#include "data/CuentasOcultas.h"
#include "platform/ado/Recordset.h"
#include "support/Fixtures.h"

#include <QSqlError>

namespace {

struct Caso {
  const char* nombre;
  bool administrador;
  bool confidencialidad;
  const char* planOculta;    // the account his chart's synonym leaves out ("" for none)
  const char* diarioOculta;  // the account whose lines his journal's synonym leaves out
  bool planAcotado;
  bool usuarioAcotado;
  bool ocultaVentas;          // CuentaOculta of 4101, as stored and typed with blanks
  int lineasVisibles;         // journal lines CuentaVisible keeps, of the four
  int detallesVisibles;       // grouping rows CuentaVisible keeps, of the five
  long long lineasOcultas;    // LineasDiarioOcultas over the whole journal
};

const Caso kCasos[] = {
    {"Administrador", true, true, "4101", "4101", false, false, false, 4, 5, 0},
    {"SinDerechosConfidencialidadActiva", false, true, "4101", "4101", true, true, true, 2, 3, 2},
    {"SinDerechosConfidencialidadApagada", false, false, "4101", "", true, true, true, 2, 3, 2},
    {"PlanQueNoOcultaNada", false, true, "", "", false, false, false, 4, 5, 0},
    {"SoloElDiarioOcultaConConfidencialidad", false, true, "", "1101", false, true, false, 4, 5, 2},
    {"SoloElDiarioOcultaSinConfidencialidad", false, false, "", "1101", false, false, false, 4, 5, 0},
};

class CuentasOcultasCasos : public BaseDatosPrueba, public ::testing::WithParamInterface<Caso> {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    gDB().gEsAdmin = true;
    fixtures::AgregarCuenta(gDB().gCnn, "1101", "Caja");
    fixtures::AgregarCuenta(gDB().gCnn, "4101", "Ventas");
    fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 3, 10), {{"1101", "100", 'D'}, {"4101", "100", 'H'}});
    fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 4, 10), {{"1101", "50", 'D'}, {"4101", "50", 'H'}});
    const Caso& c = GetParam();
    for (const QString& sql :
         {QStringLiteral("DROP VIEW SS_MA_CUENTAS"),
          QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TRIM(CODIGO) <> '%1'")
              .arg(QLatin1String(c.planOculta)),
          QStringLiteral("DROP VIEW SS_MV_ASIENTOS"),
          QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE TRIM(CUENTA) <> '%1'")
              .arg(QLatin1String(c.diarioOculta)),
          // A grouping's rows: an account he sees, the hidden one as stored and with
          // blanks, one no longer in the chart, and none.
          QStringLiteral("INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('G', '1101', 1), "
                         "('G', '4101', 2), ('G', ' 4101 ', 3), ('G', '9999', 4), ('G', NULL, 5)")}) {
      QSqlQuery q(base->Db());
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    confidencialidad_ = DB_Dll::Confidencialidad;
    gDB().gEsAdmin = c.administrador;
    DB_Dll::Confidencialidad = [s = c.confidencialidad] { return s; };
  }
  void TearDown() override {
    gDB().gEsAdmin = false;
    DB_Dll::Confidencialidad = confidencialidad_;
    BaseDatosPrueba::TearDown();
  }

  // `sql` selects "COUNT(*) AS N".
  static long long Contar(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? -1 : static_cast<long long>(rs.Value(QStringLiteral("N")).ToLong());
  }

  std::function<bool()> confidencialidad_;
};

INSTANTIATE_TEST_SUITE_P(Usuarios, CuentasOcultasCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_P(CuentasOcultasCasos, CadaPreguntaSeRespondeComoLaRutaLeeSusSinonimos) {
  const Caso& c = GetParam();
  ado::Connection& cn = gDB().gCnn;
  EXPECT_EQ(CuentasOcultas::PlanAcotado(), c.planAcotado);
  EXPECT_EQ(CuentasOcultas::UsuarioAcotado(), c.usuarioAcotado);
  EXPECT_EQ(CuentasOcultas::CuentaOculta(cn, QStringLiteral("4101")), c.ocultaVentas);
  EXPECT_EQ(CuentasOcultas::CuentaOculta(cn, QStringLiteral(" 4101 ")), c.ocultaVentas);
  EXPECT_FALSE(CuentasOcultas::CuentaOculta(cn, QStringLiteral("1101")));
  // An account in no chart at all is not hidden: nobody can see it to hide.
  EXPECT_FALSE(CuentasOcultas::CuentaOculta(cn, QStringLiteral("9999")));
  // The condition in a statement of the journal, which the route leaves whole with the
  // switch off, and in one of a table without a synonym.
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM @Admin_MV_ASIENTOS WHERE ") +
                   CuentasOcultas::CuentaVisible(QStringLiteral("CUENTA"))),
            c.lineasVisibles);
  EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) AS N FROM AUX_TOTALES_DET D WHERE ") +
                   CuentasOcultas::CuentaVisible(QStringLiteral("D.CUENTA"))),
            c.detallesVisibles);
  EXPECT_EQ(CuentasOcultas::FilasOcultas(cn, QStringLiteral("AUX_TOTALES_DET"), QStringLiteral("CUENTA"),
                                         QStringLiteral(" WHERE NOMBRE_GRUPO = ?"), {Variant(QStringLiteral("G"))}),
            5 - c.detallesVisibles);
  EXPECT_EQ(CuentasOcultas::LineasDiarioOcultas(cn, QString(), {}), c.lineasOcultas);
  EXPECT_EQ(CuentasOcultas::LineasDiarioOcultas(cn, QStringLiteral(" WHERE FECHA < ?"),
                                                {Variant(QDate(2025, 4, 1))}),
            c.lineasOcultas / 2);
  // What his journal synonym leaves out, by account: only with the switch on.
  const QHash<QString, CuentasOcultas::LineasFuera> fuera = CuentasOcultas::LineasFueraPorCuenta(
      cn, {QStringLiteral("1101"), QStringLiteral("4101")}, QString(), {}, {QStringLiteral("1101"), QStringLiteral("4101")});
  const bool diarioAcotado = !c.administrador && c.confidencialidad && *c.diarioOculta;
  EXPECT_EQ(fuera.keys(), diarioAcotado ? QList<QString>{QString::fromLatin1(c.diarioOculta)} : QList<QString>{});
  if (diarioAcotado) {
    EXPECT_EQ(fuera.value(QString::fromLatin1(c.diarioOculta)).lineas, 2);
  }
  EXPECT_TRUE(mensajes.shown.isEmpty());
}

// The lines his journal synonym leaves out of an account, whatever blanks or letter
// case its code is stored with: counted, and their keys summed into a digest that two
// synonyms leaving out the same lines share, and that other lines change.
class LineasFuera : public BaseDatosPrueba {};

TEST_F(LineasFuera, CadaGrafiaDeLaCuentaCuentaYLaHuellaSigueALasLineas) {
  struct Vista {
    const char* nombre;
    const char* deja;  // the condition of the lines his synonym shows
    long long fuera;   // lines of 4101 left out
    int huella;        // views with the same number leave out the same lines
  };
  const Vista vistas[] = {
      {"SinAbrilDeVentas", "NOT (MES_OPERATIVO = 4 AND TRIM(CUENTA) = '4101')", 2, 1},
      {"LoMismoDichoDeOtroModo", "TRIM(CUENTA) <> '4101' OR MES_OPERATIVO <> 4", 2, 1},
      {"SinMarzoDeVentas", "NOT (MES_OPERATIVO = 3 AND TRIM(CUENTA) = '4101')", 1, 2},
      {"TodoElDiario", "1 = 1", 0, 0},
  };
  fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 3, 10), {{"1101", "100", 'D'}, {"4101", "100", 'H'}});
  // April's sales lines stored with blanks around the code and in lower case.
  fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 4, 10), {{"1101", "50", 'D'}, {" 4101 ", "30", 'H'}, {"4101", "20", 'h'}});
  gDB().gCnn.Execute(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = ' 4101  ' WHERE CUENTA = ' 4101 '"));
  gDB().gCnn.Execute(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = ' 1101' WHERE MES_OPERATIVO = 4 AND CUENTA = '1101'"));
  const QStringList cuentas{QStringLiteral("4101"), QStringLiteral("1101")};
  const QString desde = QStringLiteral(" AND TODAS.FECHA >= ?");
  // All the lines, as a reader who counted his own elsewhere takes them: each spelling
  // counted once, with its account.
  const QHash<QString, long long> todas =
      CuentasOcultas::LineasDeTodos(gDB().gCnn, cuentas, desde, {Variant(QDate(2025, 1, 1))});
  EXPECT_EQ(todas, (QHash<QString, long long>{{QStringLiteral("1101"), 2}, {QStringLiteral("4101"), 3}}));
  CuentasOcultas::SumaDeLineas ventas;
  gDB().gCnn.ForEachRowView(QStringLiteral("SELECT CUENTA, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], "
                                           "SECUENCIA FROM MV_ASIENTOS WHERE UPPER(TRIM(CUENTA)) = '4101'"),
                            {}, [&](const ado::RowView& f) { ventas.Agregar(CuentasOcultas::HuellaDeLinea(f)); });
  const bool admin = gDB().gEsAdmin;
  const auto confidencialidad = DB_Dll::Confidencialidad;
  gDB().gEsAdmin = false;
  DB_Dll::Confidencialidad = [] { return true; };
  QHash<int, QByteArray> huellas;
  for (const Vista& v : vistas) {
    gDB().gCnn.Execute(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
    gDB().gCnn.Execute(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE ") +
                       QLatin1String(v.deja));
    const auto fuera = CuentasOcultas::LineasFueraPorCuenta(gDB().gCnn, cuentas, desde, {Variant(QDate(2025, 1, 1))},
                                                            {QStringLiteral("4101")});
    EXPECT_FALSE(fuera.contains(QStringLiteral("1101"))) << v.nombre;
    EXPECT_EQ(fuera.value(QStringLiteral("4101")).lineas, v.fuera) << v.nombre;
    if (v.fuera == 0) continue;
    // What is left out and what he reads are all the lines, key by key, whichever
    // spellings lost lines.
    CuentasOcultas::SumaDeLineas suyasYFuera = fuera.value(QStringLiteral("4101")).suyas;
    suyasYFuera.Sumar(fuera.value(QStringLiteral("4101")));
    EXPECT_EQ(suyasYFuera.lineas, ventas.lineas) << v.nombre;
    EXPECT_EQ(suyasYFuera.suma, ventas.suma) << v.nombre;
    const QByteArray h = fuera.value(QStringLiteral("4101")).Huella("sal");
    for (auto o = huellas.constBegin(); o != huellas.constEnd(); ++o)
      EXPECT_EQ(o.value() == h, o.key() == v.huella) << v.nombre;
    huellas.insert(v.huella, h);
    EXPECT_NE(fuera.value(QStringLiteral("4101")).Huella("otra sal"), h) << v.nombre;
  }
  gDB().gEsAdmin = admin;
  DB_Dll::Confidencialidad = confidencialidad;
}

// A row that hands its values only as Text, as an engine without a raw reading does.
class SoloTexto final : public ado::RowView {
 public:
  explicit SoloTexto(const ado::RowView& f) : f_(f) {}
  int Count() const override { return f_.Count(); }
  Variant Value(int column) const override { return f_.Value(column); }
  QString Text(int column) const override { return f_.Text(column); }

 private:
  const ado::RowView& f_;
};

// A line's key digests the same whether the engine hands its texts as ASCII in place
// or only as Text: keys padded with blanks and tabs, past ASCII, without a fiscal year,
// and numbers stored as whole, negative, huge or fractional.
TEST_F(LineasFuera, LaHuellaDeUnaLineaNoDependeDeComoLaEntregaElMotor) {
  fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 3, 10), {{"1101", "100", 'D'}, {"4101", "100", 'H'}});
  fixtures::AgregarAsiento(gDB().gCnn, QDate(2025, 4, 10), {{"1101", "50", 'D'}, {"4101", "30", 'H'}, {"4101", "20", 'H'}});
  const char* raras[] = {
      "UPDATE MV_ASIENTOS SET TIPO_REG = ' fc\t' WHERE ID = (SELECT MIN(ID) FROM MV_ASIENTOS)",
      "UPDATE MV_ASIENTOS SET TIPO_REG = 'ÑA ', PERIODO = NULL WHERE ID = (SELECT MIN(ID) + 1 FROM MV_ASIENTOS)",
      "UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = 5.5, PERIODO = ' 25 ' WHERE ID = (SELECT MIN(ID) + 2 FROM MV_ASIENTOS)",
      "UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = -3, SECUENCIA = 9007199254740993 WHERE ID = (SELECT MIN(ID) + 3 "
      "FROM MV_ASIENTOS)",
  };
  for (const char* sql : raras) gDB().gCnn.Execute(QString::fromUtf8(sql));
  int enSuSitio = 0;
  int filas = 0;
  QSet<QPair<quint64, quint64>> distintas;
  gDB().gCnn.ForEachRowView(
      QStringLiteral("SELECT CUENTA, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA FROM MV_ASIENTOS"), {},
      [&](const ado::RowView& f) {
        const std::array<quint64, 2> h = CuentasOcultas::HuellaDeLinea(f);
        EXPECT_EQ(h, CuentasOcultas::HuellaDeLinea(SoloTexto(f))) << f.Text(2).toStdString();
        bool ascii = true;
        for (int c = 1; c <= 5; ++c) {
          std::string_view t;
          ado::RowView::Digitos d;
          ascii = ascii && f.TextAscii(c, t, d);
        }
        enSuSitio += ascii ? 1 : 0;
        ++filas;
        distintas.insert({h[0], h[1]});
      });
  // Both readings were tried, and no two lines share a digest.
  EXPECT_GT(enSuSitio, 0);
  EXPECT_LT(enSuSitio, filas);
  EXPECT_EQ(distintas.size(), filas);
}

// Every table the program's list names is one of the file's, with the columns named.
TEST(CuentasOcultasLista, CadaTablaDeLaListaEstaEnElEsquemaConSusColumnas) {
  TempDatabase base(TempDatabase::ConDemo);
  QStringList faltas;
  for (auto t = CuentasOcultas::TablasConCuenta().constBegin(); t != CuentasOcultas::TablasConCuenta().constEnd(); ++t) {
    QSqlQuery q(base.Db());
    if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t.key()))) {
      faltas << t.key();
      continue;
    }
    QStringList columnas;
    while (q.next()) columnas << q.value(0).toString().toUpper();
    if (columnas.isEmpty()) faltas << t.key();
    for (const QString& columna : t.value())
      if (!columnas.contains(columna.toUpper())) faltas << t.key() + QLatin1Char('.') + columna;
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(' ').toStdString();
}

}  // namespace
