// Test kind: unit
// The record a saved projection keeps of who saved it and what its figures were built
// under: read back whole from the cells it was cut into, or not at all.
#include "velmar/projection/DerechosProyeccion.h"

#include <gtest/gtest.h>

namespace {

using namespace DerechosProyeccion;

Registro Ejemplo() {
  Registro r;
  r.sal = QStringLiteral("0a1b2c3d");
  r.dueno = QStringLiteral("00112233aabb");
  r.cuentas = {Cuenta{QStringLiteral("aaaaaaaaaa"), 'F', QString(), true, {}},
               Cuenta{QStringLiteral("bbbbbbbbbb"), 'N', QString(), false, {5}},
               Cuenta{QStringLiteral("cccccccccc"), 'P', QStringLiteral("12345678"), true, {6, 11}}};
  return r;
}

bool Iguales(const Registro& a, const Registro& b) {
  if (a.sal != b.sal || a.dueno != b.dueno || a.lista != b.lista || a.cuentas.size() != b.cuentas.size()) return false;
  for (int i = 0; i < a.cuentas.size(); ++i) {
    const Cuenta& x = a.cuentas[i];
    const Cuenta& y = b.cuentas[i];
    if (x.id != y.id || x.estado != y.estado || x.huella != y.huella || x.principal != y.principal ||
        x.filas != y.filas)
      return false;
  }
  return true;
}

TEST(RegistroProyeccion, SeLeeEnteroDeLasCeldasEnQueSeCortoONoSeLee) {
  const QString texto = Texto(Ejemplo());
  const struct {
    const char* caso;
    QList<int> anchos;
    bool cabe;
  } casos[] = {
      {"una celda ancha", {4000}, true},
      {"celdas angostas, una demasiado angosta en medio", {20, 5, 20, 20, 20, 20, 20, 20, 20, 20, 20}, true},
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
    EXPECT_TRUE(Iguales(*leido, Ejemplo()));
  }
  // Cut short (a piece lost), or no record: nothing is taken from it.
  EXPECT_FALSE(DeTexto(texto.chopped(3)));
  EXPECT_FALSE(DeTexto(QStringLiteral("Total")));
  EXPECT_FALSE(DeTexto(QString()));
  // The short form keeps the owner and says it holds no list.
  const std::optional<Registro> breve = DeTexto(TextoBreve(Ejemplo()));
  ASSERT_TRUE(breve);
  EXPECT_EQ(breve->dueno, Ejemplo().dueno);
  EXPECT_FALSE(breve->lista);
  EXPECT_TRUE(breve->cuentas.isEmpty());
}

}  // namespace
