// Test kind: database
// The subledger journal work table over seeded random journals full of odd rows
// (fiscal years and types with blanks or in small letters, months and numbers kept
// as text, fractions or numbers past a double's exact whole numbers, entries of
// several years with the same month and number, lines outside the range, dates
// without their time or missing, null texts, amounts of no cents, sides neither
// debit nor credit, accounts with blanks or not in the chart), each run's
// rows, every column as stored, against the digest the work table has always held
// for them, and over the demo company's own journal.
#include "AsientosDemoFixture.h"
#include "support/HuellaTabla.h"

#include "entries/AuxiliarSubdiarios.h"
#include "support/TodoONada.h"

#include <QSqlQuery>
#include <random>

namespace {

template <typename T, std::size_t N>
const T& Uno(std::mt19937& g, const T (&opciones)[N]) {
  return opciones[std::uniform_int_distribution<std::size_t>(0, N - 1)(g)];
}

Variant Valor(const char* t) { return t ? Variant(QString::fromUtf8(t)) : Variant::Null(); }

class SubdiariosSemillas : public AsientosDemoFixture {
 protected:
  void SetUp() override {
    AsientosDemoFixture::SetUp();
    KTStuffContable::gUsuarioSesion = QStringLiteral("ana ");
  }

  // `asientos` entries of one to seven lines each, from `semilla`.
  void Llenar(unsigned semilla, int asientos) {
    Sql(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    static const char* const periodos[] = {"2025", "2025", "2025", "2024", "2025 ", "2026"};
    static const char* const tipos[] = {"VT", "VT", "VT", "vt", "VT  ", " VT", "CO"};
    static const char* const cuentas[] = {"1101", "1101 ", " 1101", "2", "4101", "ZZ99", "", nullptr};
    static const char* const textos[] = {"Venta", "Cobro ", "", nullptr, "Ñandú"};
    static const char* const comprobantes[] = {"FA", "fa ", "", nullptr, "Ñ"};
    static const char* const lados[] = {"D", "D", "D", "H", "H", "H", "d", "H ", "X", nullptr};
    static const char* const letras[] = {"A", "a", "", nullptr, "Ñ"};
    static const char* const horas[] = {" 00:00:00", " 00:00:00", "", " 10:30:00"};
    for (int a = 0; a < asientos; ++a) {
      const Variant periodo = Valor(Uno(g, periodos)), tipo = Valor(Uno(g, tipos));
      const int m = n(1, 12);
      const Variant mes = n(0, 15) == 0 ? Variant(QString::number(m)) : Variant(m);
      const int k = n(1, asientos / 4 + 2);
      const Variant numero = n(0, 15) == 0 ? Variant(QString::number(k)) : Variant(k);
      const int anio = n(0, 4) == 0 ? 2024 : 2025;
      for (int s = 1, lineas = n(1, 7); s <= lineas; ++s) {
        const int q = n(0, 19);
        // Most lines carry their entry's date; some another day of the year, some none.
        const Variant fecha = q == 0 ? Variant::Null()
                                     : Variant(QStringLiteral("%1-%2-%3%4")
                                                   .arg(q == 1 ? 2026 : anio)
                                                   .arg(q < 4 ? n(1, 12) : m, 2, 10, QLatin1Char('0'))
                                                   .arg(n(1, 28), 2, 10, QLatin1Char('0'))
                                                   .arg(QString::fromUtf8(Uno(g, horas))));
        const Variant importe = n(0, 12) == 0 ? Variant(0) : Variant(n(-999, 999999) / 100.0);
        Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                    "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Cabimporte, Detalle, TC, "
                                    "SUCURSAL, NUMERO, LETRA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {periodo, mes, numero, tipo, Variant(n(1, 9)), Valor(Uno(g, cuentas)), fecha,
                      Valor(Uno(g, lados)), importe, Variant(n(0, 99999) / 100.0),
                      Valor(Uno(g, textos)), Valor(Uno(g, comprobantes)),
                      n(0, 9) == 0 ? Variant::Null() : Variant(QStringLiteral("%1").arg(n(1, 3), 4, 10, QLatin1Char('0'))),
                      Variant(QStringLiteral("%1").arg(n(1, 999), 8, 10, QLatin1Char('0'))), Valor(Uno(g, letras))});
      }
    }
  }

  // Lines whose ordering columns hold values of every kind a file may hold: months
  // and numbers as fractions or past a double's exact whole numbers (some meeting as
  // doubles), sequences as fractions, texts or nulls, accounts as numbers or null,
  // types and years in other letters or with blanks. Lines of one entry are written
  // apart from each other, as a journal edited later holds them.
  void LlenarRaros(unsigned semilla, int lineas) {
    Sql(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    std::mt19937 g(semilla);
    const auto n = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(g); };
    const Variant meses[] = {Variant(3), Variant(3), Variant(4), Variant(3.5), Variant(QStringLiteral("3"))};
    const Variant numeros[] = {Variant(1),   Variant(2), Variant(2), Variant(7), Variant(2.25),
                               Variant(9007199254740993LL), Variant(9007199254740992LL), Variant(9007199254740992.0)};
    const Variant secuencias[] = {Variant(1), Variant(1), Variant(2), Variant(1.5), Variant(QStringLiteral("b")),
                                  Variant(QStringLiteral("A"))};
    const Variant cuentas[] = {Variant(QStringLiteral("1101")), Variant(QStringLiteral("1101 ")),
                               Variant(QStringLiteral("abc")),  Variant(QStringLiteral("ABC")),
                               Variant(QStringLiteral("Ñandú")), Variant(2), Variant::Null()};
    const Variant tipos[] = {Variant(QStringLiteral("VT")), Variant(QStringLiteral("vt")), Variant(QStringLiteral("VT  ")),
                             Variant(QStringLiteral(" VT"))};
    const Variant periodos[] = {Variant(QStringLiteral("2025")), Variant(QStringLiteral("2025 ")),
                                Variant(QStringLiteral("2024")), Variant(2025)};
    static const char* const lados[] = {"D", "H", "d", "X"};
    for (int i = 0; i < lineas; ++i) {
      const Variant fecha(QStringLiteral("2025-0%1-%2 00:00:00").arg(n(3, 4)).arg(n(10, 28)));
      Cn().Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                                  "SECUENCIA, CUENTA, FECHA, [DEBE-HABER], IMPORTE, Cabimporte, Detalle, TC, "
                                  "SUCURSAL, NUMERO, LETRA) VALUES (?,?,?,?,?,?,?,?,?,0,?,'FA','0001','00000001','A')"),
                   {Uno(g, periodos), Uno(g, meses), Uno(g, numeros), Uno(g, tipos), Uno(g, secuencias),
                    Uno(g, cuentas), fecha, Valor(Uno(g, lados)), Variant(n(1, 9999) / 100.0),
                    Variant(QStringLiteral("D%1").arg(n(1, 99)))});
    }
  }

  // Every row of the work table, every column but the identity, as stored.
  QString Huella() { return HuellaDeTabla(base->Db(), QStringLiteral("AUX_SUBDIARIOS")); }

  QString Generar(QString desde, QString hasta, const QString& tipo) {
    Lbc_Asiento a;
    a.GeneraAuxiliarSubdiarios(desde, hasta, tipo);
    return Huella();
  }
};

TEST_F(SubdiariosSemillas, LasFilasDeSiempre) {
  struct Caso {
    unsigned semilla;
    int asientos;
    const char* desde;
    const char* hasta;
    const char* huella;
  };
  const Caso casos[] = {
      {1, 60, "01/01/2025", "31/12/2025", "97 bdded654481a54ff"},
      {2, 200, "01/03/2025", "30/09/2025", "192 72a8585eb24fbc27"},
      {3, 200, "", "31/12/2025", "362 f13e57962ca15de0"},
      {4, 700, "15/02/2025", "20/11/2025", "938 4da5b533f2213237"},
  };
  const int antes = entries::LineasPorPaginaSubdiarios();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    Llenar(c.semilla, c.asientos);
    // Any size of the groups the rows are written in gives the same rows.
    for (int pagina : {antes, 5, 64}) {
      entries::LineasPorPaginaSubdiarios() = pagina;
      EXPECT_EQ(Generar(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta), QStringLiteral("VT")).toStdString(),
                std::string(c.huella))
          << pagina;
    }
  }
  entries::LineasPorPaginaSubdiarios() = antes;
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

TEST_F(SubdiariosSemillas, LasFilasDeSiempreConValoresDeTodaClase) {
  struct Caso {
    unsigned semilla;
    int lineas;
    const char* huella;
  };
  const Caso casos[] = {{31, 40, "21 d437f46025e545f0"},
                        {32, 300, "167 c8c4dc6e16c3a357"},
                        {33, 1500, "763 af67f779c0700a9f"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.semilla);
    LlenarRaros(c.semilla, c.lineas);
    EXPECT_EQ(Generar(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), QStringLiteral("VT")).toStdString(),
              std::string(c.huella));
  }
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

// A run of hundreds of rows refused half way, inside a group of rows one statement
// carries: the earlier rows as they were, or the whole run once the refusal is lifted.
TEST_F(SubdiariosSemillas, UnaCorridaLargaRechazadaAMitad) {
  Llenar(4, 700);
  TodoONada::Grabacion g;
  g.preparar = [&] {
    Sql(QStringLiteral("DELETE FROM AUX_SUBDIARIOS"));
    Sql(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D) VALUES ('ana', 'VIEJA')"));
  };
  g.grabar = [&] {
    QString desde = QStringLiteral("15/02/2025"), hasta = QStringLiteral("20/11/2025");
    Lbc_Asiento a;
    a.GeneraAuxiliarSubdiarios(desde, hasta, QStringLiteral("VT"));
  };
  g.filas = [&] { return QStringList{Huella()}; };
  g.preparar();
  g.anteriores = g.filas();
  g.completas = {QStringLiteral("938 4da5b533f2213237")};
  TodoONada::Comprobar(Cn(), QStringLiteral("AUX_SUBDIARIOS"), 120, g, mensajes);
}

// The demo company's journal as it comes, for each of its types.
TEST_F(SubdiariosSemillas, ElDiarioDeLaEmpresaDeDemostracion) {
  QStringList tipos;
  QSqlQuery q(base->Db());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT TRIM(TIPO_REG) FROM MV_ASIENTOS ORDER BY 1")));
  while (q.next()) tipos << q.value(0).toString();
  QStringList huellas;
  for (const QString& tipo : tipos)
    huellas << tipo + QLatin1Char('=') + Generar(QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"), tipo);
  EXPECT_EQ(huellas.join(QLatin1Char(';')).toStdString(), std::string("=1805 a179e85dc78b2d66"));
  EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.LastText().toStdString();
}

}  // namespace
