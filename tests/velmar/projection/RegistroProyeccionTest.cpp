// Test kind: unit
// The record a saved projection keeps of who saved it and what its figures were built
// under: read back whole from the cells it was cut into, or not at all; small enough
// for the widest projection on the narrowest columns a server may have.
#include "velmar/projection/DerechosProyeccion.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using namespace DerechosProyeccion;

// A record of n accounts: most read whole, one in ten hidden, `parciales` with lines
// left out, one in a hundred principal; places as a save gives them (below n * 512).
Registro Ejemplo(int n, int parciales) {
  QRandomGenerator azar(n);
  Registro r;
  r.sal = QStringLiteral("0a1b2c3d");
  r.dueno = QStringLiteral("00112233aabb");
  r.conjunto = QStringLiteral("99887766ff");
  r.tecleadas = QSet<int>{7, 40};
  QSet<quint64> usados;
  for (int i = 0; i < n; ++i) {
    quint64 lugar = 0;
    do lugar = azar.bounded(static_cast<quint64>(n) << 9);
    while (usados.contains(lugar));
    usados.insert(lugar);
    Cuenta c;
    c.id = QString::number(lugar);
    c.estado = i < parciales ? 'P' : i % 10 == 0 ? 'N' : 'F';
    if (c.estado == 'P') c.huella = QStringLiteral("%1").arg(azar.generate(), 8, 16, QLatin1Char('0'));
    c.principal = i % 100 == 1;
    r.cuentas << c;
  }
  std::sort(r.cuentas.begin(), r.cuentas.end(),
            [](const Cuenta& a, const Cuenta& b) { return a.id.toULongLong() < b.id.toULongLong(); });
  return r;
}

bool Iguales(const Registro& a, const Registro& b) {
  if (a.sal != b.sal || a.dueno != b.dueno || a.conjunto != b.conjunto || a.lista != b.lista ||
      a.tecleadas != b.tecleadas || a.cuentas.size() != b.cuentas.size())
    return false;
  for (int i = 0; i < a.cuentas.size(); ++i) {
    const Cuenta& x = a.cuentas[i];
    const Cuenta& y = b.cuentas[i];
    if (x.id != y.id || x.estado != y.estado || x.huella != y.huella || x.principal != y.principal ||
        x.filas != y.filas)
      return false;
  }
  return true;
}

// The cells the widest projection leaves it (48 months on 50 columns): the heading's
// label cell and three blank rows of 50 cells, 40 characters wide.
QList<int> CeldasDeLaMasAncha() { return QList<int>(1 + 3 * 50, 40); }

TEST(RegistroProyeccion, SeLeeEnteroDeLasCeldasEnQueSeCortoONoSeLee) {
  const QString texto = Texto(Ejemplo(12, 2));
  const struct {
    const char* caso;
    QList<int> anchos;
    bool cabe;
  } casos[] = {
      {"una celda ancha", {4000}, true},
      {"celdas angostas, una demasiado angosta en medio", QList<int>{20, 4, 20} + QList<int>(30, 20), true},
      {"no alcanzan", {20, 20}, false},
      {"sin celdas", {}, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const std::optional<QStringList> trozos = Trozos(texto, caso.anchos);
    ASSERT_EQ(trozos.has_value(), caso.cabe);
    if (!trozos) continue;
    for (int i = 0; i < trozos->size(); ++i) {
      EXPECT_LE(trozos->at(i).size(), caso.anchos.at(i));
      EXPECT_TRUE(trozos->at(i).isEmpty() || EsTrozo(trozos->at(i)));
    }
    const std::optional<Registro> leido = DeTexto(Unir(*trozos));
    ASSERT_TRUE(leido);
    EXPECT_TRUE(Iguales(*leido, Ejemplo(12, 2)));
  }

  // A piece lost, one more, one changed, or no record: nothing is taken from it.
  const QStringList trozos = *Trozos(texto, QList<int>(40, 12));
  ASSERT_GE(trozos.size(), 4);
  QStringList sinUno = trozos;
  sinUno.removeAt(2);
  QStringList conOtro = trozos;
  conOtro.insert(2, trozos.at(1));
  QStringList cambiado = trozos;
  cambiado[1] = cambiado[1].left(cambiado[1].size() - 1) + (cambiado[1].endsWith(QLatin1Char('A')) ? "B" : "A");
  for (const QStringList& malo : {sinUno, conOtro, cambiado}) EXPECT_FALSE(DeTexto(Unir(malo)));
  EXPECT_FALSE(DeTexto(texto.chopped(1)));
  EXPECT_FALSE(DeTexto(QStringLiteral("Total")));
  EXPECT_FALSE(DeTexto(QString()));
}

// The widest projection the screen makes, on columns of 40 characters, holds the
// record of a definition of 2,000 accounts, with a few hundred read in part.
TEST(RegistroProyeccion, DosMilCuentasCabenEnLaMasAnchaSobreColumnasDeCuarenta) {
  for (const auto& [cuentas, parciales] : {std::pair{2000, 0}, std::pair{2000, 150}, std::pair{1, 1}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(cuentas) + " cuentas, " + std::to_string(parciales) + " en parte");
    const Registro r = Ejemplo(cuentas, parciales);
    const std::optional<QStringList> trozos = Trozos(Texto(r), CeldasDeLaMasAncha());
    ASSERT_TRUE(trozos) << Texto(r).size();
    const std::optional<Registro> leido = DeTexto(Unir(*trozos));
    ASSERT_TRUE(leido);
    EXPECT_TRUE(Iguales(*leido, r));
  }
}

// Records saved by the earlier version are read as they were written; one cut short
// or with a piece of another kind is none.
TEST(RegistroProyeccion, LosDeLaVersionAnteriorSeLeenEnterosONoSeLeen) {
  const QString texto = QStringLiteral("S0a1b2c3d;U00112233aabb;aaaaaaaaaaF*;bbbbbbbbbbN-5;cccccccccc"
                                       "P12345678*-6-11.");
  const std::optional<QStringList> trozos = Trozos(texto, QList<int>(12, 20));
  ASSERT_TRUE(trozos);
  for (const QString& t : *trozos) EXPECT_TRUE(t.startsWith(QStringLiteral("#PROY2:")));
  const std::optional<Registro> leido = DeTexto(Unir(*trozos));
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->version, 2);
  ASSERT_EQ(leido->cuentas.size(), 3);
  EXPECT_EQ(leido->cuentas[2].huella, QStringLiteral("12345678"));
  EXPECT_EQ(leido->cuentas[2].filas, (QList<int>{6, 11}));
  EXPECT_TRUE(leido->cuentas[0].principal);
  EXPECT_FALSE(leido->tecleadas);
  EXPECT_EQ(Texto(*leido), texto);
  // The short form: the owner, built under full rights.
  const std::optional<Registro> breve = DeTexto(QStringLiteral("S0a1b2c3d;U00112233aabb;*."));
  ASSERT_TRUE(breve);
  EXPECT_FALSE(breve->lista);
  // Cut inside an account, or a piece of this version among them.
  EXPECT_FALSE(DeTexto(texto.left(40) + QStringLiteral(".")));
  QStringList mezclados = *trozos;
  mezclados[1] = QStringLiteral("#P3:") + mezclados[1].mid(7);
  EXPECT_TRUE(Unir(mezclados).isEmpty());
}

}  // namespace
