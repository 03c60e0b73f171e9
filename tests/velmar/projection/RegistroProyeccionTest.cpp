// Test kind: unit
// The record a saved projection keeps of who saved it and what its figures were built
// under: read back whole from the cells it was cut into, or not at all; small enough
// for the widest projection on the narrowest columns a server may have.
#include "velmar/projection/DerechosProyeccion.h"
#include "velmar/projection/RegistroProyeccion.h"

#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace DerechosProyeccion;

// A record of n accounts: most read whole, one in ten hidden, `parciales` with lines
// left out, one in a hundred principal; places as a save gives them (below n * 512),
// one in seven sharing the place of the account before it, as two codes may.
Registro Ejemplo(int n, int parciales) {
  QRandomGenerator azar(n);
  Registro r;
  r.sal = QStringLiteral("0a1b2c3d");
  r.dueno = QStringLiteral("00112233aabb");
  r.conjunto = QStringLiteral("99887766ff");
  r.tecleadas = QSet<int>{7, 40};
  quint64 anterior = 0;
  for (int i = 0; i < n; ++i) {
    const quint64 lugar = i > 0 && i % 7 == 0 ? anterior : azar.bounded(static_cast<quint64>(n) << 9);
    anterior = lugar;
    Cuenta c;
    c.id = QString::number(lugar);
    c.estado = i < parciales ? 'P' : i % 10 == 0 ? 'N' : 'F';
    if (c.estado == 'P') c.huella = QStringLiteral("%1").arg(azar.generate(), 8, 16, QLatin1Char('0'));
    c.principal = i % 100 == 1;
    r.cuentas << c;
  }
  // The journal's counters at the save, in every other one.
  if (n % 2 == 0)
    r.contadores = QList<Contador>{{2026, 1, QStringLiteral("  AS"), 120}, {2026, 2, QStringLiteral("  RC"), 7},
                                   {2025, 13, QString(), 0}, {2026, 2, QStringLiteral("  AS"), 4294967295LL}};
  // Equal places keep the order they were given in.
  std::stable_sort(r.cuentas.begin(), r.cuentas.end(),
                   [](const Cuenta& a, const Cuenta& b) { return a.id.toULongLong() < b.id.toULongLong(); });
  return r;
}

bool Iguales(const Registro& a, const Registro& b) {
  if (a.version != b.version || a.sal != b.sal || a.dueno != b.dueno || a.conjunto != b.conjunto || a.lista != b.lista ||
      a.tecleadas != b.tecleadas || a.contadores != b.contadores || a.cuentas.size() != b.cuentas.size())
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
  // Read, never written: a save writes the current version.
  EXPECT_TRUE(Texto(*leido).startsWith(QLatin1Char('4')));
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

// Version 3, stored by earlier builds: the same bits without the head's own check, its
// accounts read back as written, of version 3; a piece changed, nothing.
TEST(RegistroProyeccion, LosDeLaVersionTresSeLeen) {
  const Registro actual = Ejemplo(40, 3);
  const QString texto4 = Texto(actual);
  ASSERT_TRUE(texto4.startsWith(QLatin1Char('4')));
  const QString cuerpo4 = texto4.left(texto4.lastIndexOf(QLatin1Char('.')));
  // Without the counters, which it did not keep.
  QString resto = cuerpo4.mid(25);
  ASSERT_GE(resto.indexOf(QLatin1Char('~')), 0);
  resto.truncate(resto.indexOf(QLatin1Char('~')));
  const QString cuerpo3 = QStringLiteral("3") + cuerpo4.mid(1, 20) + resto;
  const QString texto3 = cuerpo3 + QStringLiteral(".") + Digerir(QString(), QStringLiteral("R"), cuerpo3, 8);
  const std::optional<Registro> leido = DeTexto(Unir(*Trozos(texto3, QList<int>(40, 30))));
  ASSERT_TRUE(leido);
  Registro esperado = actual;
  esperado.version = 3;
  esperado.contadores.reset();
  EXPECT_TRUE(Iguales(*leido, esperado));
  // Counters in a version 3 record: none of its own.
  const QString conContadores = cuerpo3 + cuerpo4.mid(cuerpo4.indexOf(QLatin1Char('~')));
  EXPECT_FALSE(DeTexto(conContadores + QStringLiteral(".") + Digerir(QString(), QStringLiteral("R"), conContadores, 8)));
  QString cambiado = texto3;
  cambiado[40] = cambiado[40] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_FALSE(DeTexto(cambiado));
}

// A record whose body was damaged is no record, but its head still tells who saved it
// when the head is whole; a head changed tells nobody.
TEST(RegistroProyeccion, UnoDanadoDiceQuienLoGraboSiSuCabezaEstaEntera) {
  const QString texto = Texto(Ejemplo(30, 2));
  QString cuerpoDanado = texto;
  cuerpoDanado[35] = cuerpoDanado[35] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_FALSE(DeTexto(cuerpoDanado));
  const std::optional<Registro> cabeza = CabezaDeTexto(cuerpoDanado);
  ASSERT_TRUE(cabeza);
  EXPECT_EQ(cabeza->dueno, QStringLiteral("00112233aabb"));
  EXPECT_EQ(cabeza->sal, QStringLiteral("0a1b2c3d"));
  EXPECT_TRUE(CabezaDeTexto(texto.left(25)));
  QString cabezaDanada = texto;
  cabezaDanada[12] = cabezaDanada[12] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  EXPECT_FALSE(CabezaDeTexto(cabezaDanada));
  EXPECT_FALSE(DeTexto(cabezaDanada));
  EXPECT_FALSE(CabezaDeTexto(texto.left(24)));
  EXPECT_FALSE(CabezaDeTexto(QStringLiteral("S0a1b2c3d;U00112233aabb;*.")));
}

// Seeded: definitions of 20 to 2,000 accounts, with places as a save gives them and a
// few codes made to share a place with another. Read back against the definition it was
// saved from (its codes in any order and spelling), each recorded account answers to
// exactly its own code, where the earlier rule (every code at its place answers to it)
// judged both codes of an equal place by the wider state; elsewhere the two agree. With
// the definition changed since, each account answers only to codes at its place, its own
// among them while the chart holds it.
TEST(RegistroProyeccion, CadaCuentaDelConjuntoGuardadoSeReconoceExactamente) {
  int compartidas = 0;
  for (int semilla = 1; semilla <= 40; ++semilla) {
    SCOPED_TRACE(semilla);
    QRandomGenerator azar(static_cast<quint32>(semilla));
    const int n = semilla % 10 == 0 ? 2000 : 20 + static_cast<int>(azar.bounded(400));
    const QString sal = QStringLiteral("%1").arg(azar.generate(), 8, 16, QLatin1Char('0'));
    const auto nuevo = [&] { return QStringLiteral("1%1").arg(azar.bounded(1000000000U), 10, 10, QLatin1Char('0')); };
    QStringList codigos;
    QSet<QString> usados;
    QSet<quint64> lugares;
    while (codigos.size() < n - 3) {
      const QString c = nuevo();
      if (usados.contains(c)) continue;
      usados.insert(c);
      codigos << c;
      lugares.insert(Lugar(sal, c, n));
    }
    // Three codes at a place already taken.
    while (codigos.size() < n) {
      const QString c = nuevo();
      if (usados.contains(c) || !lugares.contains(Lugar(sal, c, n))) continue;
      usados.insert(c);
      codigos << c;
    }
    QStringList orden = codigos;
    std::sort(orden.begin(), orden.end());
    Registro r;
    r.sal = sal;
    r.dueno = QStringLiteral("00112233aabb");
    r.conjunto = Conjunto(sal, codigos);
    r.tecleadas.emplace();
    QHash<QString, char> estados;
    for (const QString& c : orden) {
      const char e = "FFFNP"[azar.bounded(5)];
      estados.insert(c, e);
      r.cuentas << Cuenta{QString::number(Lugar(sal, c, n)), e, e == 'P' ? QStringLiteral("0badcafe") : QString(),
                          azar.bounded(50) == 0, {}};
    }
    std::stable_sort(r.cuentas.begin(), r.cuentas.end(),
                     [](const Cuenta& a, const Cuenta& b) { return a.id.toULongLong() < b.id.toULongLong(); });
    const std::optional<Registro> leido = DeTexto(Texto(r));
    ASSERT_TRUE(leido);
    // Whose each recorded account is, by the order the save gives them.
    QStringList deCada;
    {
      QMap<QPair<quint64, QString>, int> porLugar;
      for (const QString& c : codigos) porLugar.insert({Lugar(sal, c, n), c}, 0);
      for (auto p = porLugar.constBegin(); p != porLugar.constEnd(); ++p) deCada << p.key().second;
    }
    ASSERT_EQ(deCada.size(), leido->cuentas.size());

    // The definition it was saved from, shuffled, some codes with trailing blanks.
    QStringList definicion = codigos;
    std::shuffle(definicion.begin(), definicion.end(), std::mt19937(static_cast<unsigned>(semilla)));
    for (int i = 0; i < definicion.size(); i += 5) definicion[i] += QStringLiteral("  ");
    bool plan = false;
    const Correspondencia exacta = Hallar(*leido, definicion, [&] {
      plan = true;
      return QStringList();
    });
    EXPECT_FALSE(plan);
    QHash<QString, QStringList> anterior;  // the earlier rule: every code at the place
    for (const QString& c : codigos) anterior[QString::number(Lugar(sal, c, n))] << c;
    for (int i = 0; i < leido->cuentas.size(); ++i) {
      ASSERT_EQ(exacta.codigosDe.at(i), QStringList{deCada.at(i)}) << i;
      EXPECT_EQ(leido->cuentas.at(i).estado, estados.value(deCada.at(i)));
      const QStringList& viejos = anterior.value(leido->cuentas.at(i).id);
      EXPECT_TRUE(viejos.contains(deCada.at(i)));
      if (viejos.size() > 1) ++compartidas;
    }

    // The definition changed: one account out of it (still in the chart), one new.
    QStringList cambiada = codigos;
    const QString fuera = cambiada.takeAt(static_cast<int>(azar.bounded(cambiada.size())));
    cambiada << nuevo();
    QStringList elPlan = codigos + cambiada;
    for (int i = 0; i < 200; ++i) elPlan << nuevo();
    const Correspondencia cambiadaH = Hallar(*leido, cambiada, [&] { return elPlan; });
    for (int i = 0; i < leido->cuentas.size(); ++i) {
      const QStringList& a = cambiadaH.codigosDe.at(i);
      EXPECT_TRUE(a.contains(deCada.at(i))) << i;
      for (const QString& c : a) EXPECT_EQ(QString::number(Lugar(sal, c, n)), leido->cuentas.at(i).id);
    }
    EXPECT_TRUE(cambiadaH.escritas.contains(fuera));
  }
  // Equal places were met: the case the earlier rule got wrong.
  EXPECT_GE(compartidas, 40 * 4);
}

// More accounts than a record can count is no record: the save is stopped by it.
TEST(RegistroProyeccion, MasCuentasDeLasQueCuentaNoEsRegistro) {
  Registro r = Ejemplo(10, 0);
  r.cuentas = QList<Cuenta>(65536, r.cuentas.first());
  EXPECT_TRUE(Texto(r).isEmpty());
  r.cuentas.removeLast();
  EXPECT_FALSE(Texto(r).isEmpty());
}

}  // namespace
