// Test kind: unit
// Whether an account takes entries is decided in one place, AlmacenContable::ImputacionDe.
// The scan reads every file under src/ and finds each read of what decides it: the
// title, retired and blocked marks of an account's row, the chart's TITULO,
// DADA_DE_BAJA and BLOQUEO columns named in a statement or a formula, and an existence
// check asked for the title mark. Each must be the rule itself or be listed below with
// its reason; a check written anew, which would let a blocked or hidden account pass
// somewhere, fails here.
#include "support/CodigoFuente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

enum class Lectura { Marca, Columna, TituloPedido, BloqueadaAdmitida };

const char* Nombre(Lectura l) {
  switch (l) {
    case Lectura::Marca: return "a mark of the account's row";
    case Lectura::Columna: return "a deciding column in a statement";
    case Lectura::TituloPedido: return "an existence check asked for the title mark";
    case Lectura::BloqueadaAdmitida: return "a blocked account taken as one that takes entries";
  }
  return "";
}

struct Hallazgo {
  QString archivo;
  Lectura lectura;
  int linea;
};

// The reads of what decides whether an account takes entries, in one file's code.
QList<Hallazgo> Hallazgos(const QString& archivo, const QString& texto) {
  const QString codigo = SinComentarios(texto);
  static const QRegularExpression marca(QStringLiteral(R"((->|\.)\s*(marcaTitulo|marcaBaja|marcaBloqueo)\b)"));
  static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
  static const QRegularExpression columna(QStringLiteral(R"(\b(TITULO|DADA_DE_BAJA|BLOQUEO)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
  // A variable's address as the second argument asks for the title mark (Tipo).
  static const QRegularExpression tituloPedido(
      QStringLiteral(R"(\bExisteCuentas\s*\([^,;()]*(\([^;()]*\))?[^,;()]*,\s*&)"));
  static const QRegularExpression bloqueada(QStringLiteral(R"(==\s*(\w+::)*Imputacion::Bloqueada\b)"));
  auto linea = [&](qsizetype posicion) { return static_cast<int>(codigo.left(posicion).count(QLatin1Char('\n'))) + 1; };
  QList<Hallazgo> hallazgos;
  for (auto it = marca.globalMatch(codigo); it.hasNext();)
    hallazgos.append({archivo, Lectura::Marca, linea(it.next().capturedStart())});
  for (auto it = literal.globalMatch(codigo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (columna.match(m.captured()).hasMatch()) hallazgos.append({archivo, Lectura::Columna, linea(m.capturedStart())});
  }
  for (auto it = tituloPedido.globalMatch(codigo); it.hasNext();)
    hallazgos.append({archivo, Lectura::TituloPedido, linea(it.next().capturedStart())});
  for (auto it = bloqueada.globalMatch(codigo); it.hasNext();)
    hallazgos.append({archivo, Lectura::BloqueadaAdmitida, linea(it.next().capturedStart())});
  return hallazgos;
}

struct Permitido {
  const char* archivo;  // under src/
  Lectura lectura;
  const char* razon;
};

// Every reader other than the rule, and why it may read what it reads.
const Permitido kPermitidos[] = {
    {"accounting/AlmacenContable.cpp", Lectura::Marca, "the rule itself, ImputacionDe"},
    {"accounting/AlmacenContable.cpp", Lectura::Columna,
     "the row the rule decides on, and the lists the lookups and listings offer (never a check of a typed account)"},
    {"accounting/KTDLLCuentas.cpp", Lectura::Marca, "ExisteCuentas hands the stored title mark to its caller (Tipo)"},
    {"accounting/KTDLLCuentas.cpp", Lectura::TituloPedido,
     "the chart's structure rules: the account above a new one must be a title, not one that takes entries"},
    {"accounting/KTDLLCuentas.cpp", Lectura::Columna, "the structure rules' message naming a title account"},
    {"accounting/KTDLLCuentas.cpp", Lectura::BloqueadaAdmitida,
     "CuentaImputable answers as the suite's service always has: its callers, the subledger and voucher-type range "
     "checks, read configuration, not a posting, where a blocked account's row stays an account row with its "
     "DEBE-HABER"},
    {"interfaces/ChequeosMascara.cpp", Lectura::TituloPedido,
     "the account-import mask's title account wants a title, which takes no entries"},
    {"chartside/frmTA_RANGOS_DATOS_ADIC.cpp", Lectura::TituloPedido,
     "an additional-data range's bound is no posting: it takes any account that is not a title, a blocked one too"},
    {"accounting/KTDLLArbol.cpp", Lectura::Columna, "the chart tree's lists of accounts, not a check"},
    {"app/KTStuffContableCuentas.cpp", Lectura::Columna, "the account lookups' conditions, not a check"},
    {"lookup/Lib_ClsCons3.cpp", Lectura::Columna, "the account lookup's default condition, not a check"},
    {"chartside/frmTA_TITCOPIADORESVarias.cpp", Lectura::Columna,
     "the copy-book title's listing of the accounts in its range, not a check"},
    {"chartside/AlmacenTablasPlan.cpp", Lectura::Columna,
     "the VAT book marks only accounts that are not titles, as the listing of its accounts shows them"},
};

bool Permite(const Hallazgo& h) {
  for (const Permitido& p : kPermitidos)
    if (h.lectura == p.lectura && h.archivo == QLatin1String(p.archivo)) return true;
  return false;
}

QList<Hallazgo> HallazgosDeFuentes() {
  const QDir raiz(QStringLiteral(VELMAR_SOURCE_DIR "/src"));
  QList<Hallazgo> hallazgos;
  QDirIterator it(raiz.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) continue;
    hallazgos += Hallazgos(raiz.relativeFilePath(ruta), QString::fromUtf8(f.readAll()));
  }
  return hallazgos;
}

TEST(ReglaImputacionFuentes, CadaLecturaDeLoQueDecideLaImputacionEsLaReglaOTieneSuRazon) {
  const QList<Hallazgo> hallazgos = HallazgosDeFuentes();
  ASSERT_FALSE(hallazgos.isEmpty()) << "the scan read no source under " VELMAR_SOURCE_DIR "/src";
  QSet<QString> usados;
  for (const Hallazgo& h : hallazgos) {
    EXPECT_TRUE(Permite(h)) << h.archivo.toStdString() << ":" << h.linea << ": " << Nombre(h.lectura)
                            << " outside AlmacenContable::ImputacionDe; ask the rule instead";
    usados.insert(h.archivo + QString::number(static_cast<int>(h.lectura)));
  }
  // A reason left over from code that is gone would let a new reader pass unseen.
  for (const Permitido& p : kPermitidos)
    EXPECT_TRUE(usados.contains(QLatin1String(p.archivo) + QString::number(static_cast<int>(p.lectura))))
        << p.archivo << " is listed for " << Nombre(p.lectura) << " but reads nothing of it";
}

// Planted: a box that checks the marks itself, a statement that filters on them, an
// existence check asked for the title and a blocked account let through are each caught, in a file no reason lists;
// the same words in a comment, the rule asked and an existence check without the
// title mark are not.
TEST(ReglaImputacionFuentes, LaLecturaPlantadaFueraDeLaReglaSeEncuentra) {
  const QString plantado = QStringLiteral(
      "void Caja::Valida(const QString& t) {\n"
      "  const auto cuenta = AlmacenContable::LeerCuenta(t);\n"
      "  if (cuenta && cuenta->marcaBloqueo.ToLong() == 0) Aceptar();\n"
      "  rs.Open(QStringLiteral(\"SELECT * FROM MA_CUENTAS WHERE Bloqueo = 0 AND CODIGO = ?\"));\n"
      "  Variant titulo;\n"
      "  if (gContable().ExisteCuentas(vbrt::Trim(t), &titulo)) Aceptar();\n"
      "  if (gContable().ImputacionDeCuenta(t) == AlmacenContable::Imputacion::Bloqueada) Aceptar();\n"
      "}\n");
  const QList<Hallazgo> hallados = Hallazgos(QStringLiteral("assets/Plantado.cpp"), plantado);
  QList<Lectura> lecturas;
  for (const Hallazgo& h : hallados) {
    EXPECT_FALSE(Permite(h)) << h.linea;
    lecturas << h.lectura;
  }
  EXPECT_EQ(lecturas,
            (QList<Lectura>{Lectura::Marca, Lectura::Columna, Lectura::TituloPedido, Lectura::BloqueadaAdmitida}));
  EXPECT_EQ(hallados.value(0).linea, 3);

  const QString limpio = QStringLiteral(
      "// the BLOQUEO column and cuenta->marcaBaja are the rule's to read\n"
      "bool Caja::Valida(const QString& t) {\n"
      "  if (!gContable().ExisteCuentas(t)) return false;\n"
      "  if (!gContable().ExisteCuentas(t, nullptr, &nombre)) return false;\n"
      "  return gContable().ImputacionDeCuenta(t) == AlmacenContable::Imputacion::Imputable;\n"
      "}\n");
  EXPECT_TRUE(Hallazgos(QStringLiteral("assets/Plantado.cpp"), limpio).isEmpty());
}

}  // namespace
