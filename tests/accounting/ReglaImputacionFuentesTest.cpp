// Test kind: unit
// Whether an account takes entries is decided in one place, AlmacenContable::ImputacionDe.
// The scan reads every file under src/ and finds each read of what decides it: the
// title, retired and blocked marks of an account's row, the chart's TITULO,
// DADA_DE_BAJA and BLOQUEO columns named in a statement or a formula, and an existence
// check asked for the title mark. Each must be the rule itself or be listed below with
// its reason; a check written anew, which would let a blocked or hidden account pass
// somewhere, fails here.
#include "support/PiezasCodigo.h"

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
  QString funcion;  // the function it stands in, as its definition names it
};

// How many values an account's row (FilaCuenta) holds: a structured binding of as many
// names unpacks its marks without naming them.
int CamposDeFilaCuenta() {
  static const int campos = [] {
    QFile f(QStringLiteral(VELMAR_SOURCE_DIR "/src/accounting/AlmacenContable.h"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression fila(QStringLiteral(R"(struct\s+FilaCuenta\s*\{([^}]*)\})"));
    const QString cuerpo = fila.match(SinComentarios(QString::fromUtf8(f.readAll()))).captured(1);
    static const QRegularExpression campo(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*(?=[,;]))"));
    int n = 0;
    for (auto it = campo.globalMatch(cuerpo); it.hasNext(); it.next()) ++n;
    return n;
  }();
  return campos;
}

// The reads of what decides whether an account takes entries, in one file's code.
QList<Hallazgo> Hallazgos(const QString& archivo, const QString& texto) {
  const QString codigo = SinComentarios(texto);
  static const QRegularExpression marca(QStringLiteral(R"((->|\.)\s*(marcaTitulo|marcaBaja|marcaBloqueo)\b)"));
  static const QRegularExpression columna(QStringLiteral(R"(\b(TITULO|DADA_DE_BAJA|BLOQUEO)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
  // A variable's address as the second argument asks for the title mark (Tipo).
  static const QRegularExpression tituloPedido(
      QStringLiteral(R"(\bExisteCuentas\s*\([^,;()]*(\([^;()]*\))?[^,;()]*,\s*&)"));
  static const QRegularExpression bloqueada(QStringLiteral(R"(==\s*(\w+::)*Imputacion::Bloqueada\b)"));
  // auto [a, b, ...] = fila; auto& [...]: the names it binds.
  static const QRegularExpression enlace(QStringLiteral(R"(\bauto\s*&{0,2}\s*\[([^\]]*)\])"));
  const QList<FuncionDefinida> funciones = FuncionesDefinidas(texto);
  auto linea = [&](qsizetype posicion) { return static_cast<int>(codigo.left(posicion).count(QLatin1Char('\n'))) + 1; };
  QList<Hallazgo> hallazgos;
  auto anotar = [&](Lectura l, int n) {
    QString funcion;
    for (const FuncionDefinida& f : funciones)
      if (f.primera <= n && n <= f.ultima) funcion = f.nombre;
    hallazgos.append({archivo, l, n, funcion});
  };
  for (auto it = marca.globalMatch(codigo); it.hasNext();) anotar(Lectura::Marca, linea(it.next().capturedStart()));
  for (auto it = enlace.globalMatch(codigo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).split(QLatin1Char(',')).size() == CamposDeFilaCuenta()) anotar(Lectura::Marca, linea(m.capturedStart()));
  }
  // Every literal, a raw one over several lines too, its adjacent pieces joined.
  const QList<Pieza> piezas = Piezas(codigo);
  for (qsizetype i = 0; i < piezas.size(); ++i) {
    if (piezas[i].tipo != Pieza::Texto) continue;
    QString junto = piezas[i].texto;
    const int n = piezas[i].linea;
    while (i + 1 < piezas.size() && piezas[i + 1].tipo == Pieza::Texto) junto += piezas[++i].texto;
    if (columna.match(junto).hasMatch()) anotar(Lectura::Columna, n);
  }
  for (auto it = tituloPedido.globalMatch(codigo); it.hasNext();)
    anotar(Lectura::TituloPedido, linea(it.next().capturedStart()));
  for (auto it = bloqueada.globalMatch(codigo); it.hasNext();)
    anotar(Lectura::BloqueadaAdmitida, linea(it.next().capturedStart()));
  return hallazgos;
}

struct Permitido {
  const char* archivo;  // under src/
  const char* funcion;  // the function that reads; another function of the file is refused
  Lectura lectura;
  const char* razon;
};

// Every reader other than the rule, function by function, and why it may read what it
// reads. A function of a listed file that is not listed is refused: a new one that
// hands a deciding column to a caller elsewhere is a new reader. An empty function is
// the file's own constants.
const char* const kListas = "the row the rule decides on, and the lists the lookups and listings offer (never a check of a typed account)";
const Permitido kPermitidos[] = {
    {"accounting/AlmacenContable.cpp", "ImputacionDe", Lectura::Marca, "the rule itself"},
    {"accounting/AlmacenContable.cpp", "ImputacionSinBloqueo", Lectura::Marca,
     "the rule without the blocked mark, for CuentaImputable: the subledger and voucher-type range checks read "
     "configuration, not a posting, where a blocked account's row stays an account row with its DEBE-HABER and a "
     "blocked title stays a title"},
    {"accounting/AlmacenContable.cpp", "LeerCuenta", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "LeerCuentasImputables", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "LeerColumnaDeCuenta", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "LeerCuentasConDato", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "ConsultaCuentasImputables", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "ConsultaCuentasDeBienes", Lectura::Columna, kListas},
    {"accounting/AlmacenContable.cpp", "PlanillaCuentasLibroIva", Lectura::Columna, kListas},
    {"accounting/KTDLLCuentas.cpp", "KTDLL::ExisteCuentaSegun", Lectura::Marca,
     "ExisteCuentas of both services hands the stored title mark to its caller (Tipo)"},
    {"accounting/KTDLLCuentas.cpp", "KTDLL::ValidaImputable", Lectura::TituloPedido,
     "the chart's structure rules: the account above a new one must be a title, not one that takes entries"},
    {"accounting/KTDLLCuentas.cpp", "KTDLL::ValidaTitulo", Lectura::TituloPedido,
     "the chart's structure rules: the account above a new one must be a title, not one that takes entries"},
    {"accounting/KTDLLCuentas.cpp", "KTDLL::ValidaImputable", Lectura::Columna,
     "the structure rules' message naming a title account"},
    {"accounting/KTDLLCuentas.cpp", "KTDLL::ValidaTitulo", Lectura::Columna,
     "the structure rules' message naming a title account"},
    {"interfaces/ChequeosMascara.cpp", "Cuenta", Lectura::TituloPedido,
     "the account-import mask's title account wants a title, which takes no entries"},
    {"chartside/frmTA_RANGOS_DATOS_ADIC.cpp", "frmTA_RANGOS_DATOS_ADIC::ValidarCuenta", Lectura::TituloPedido,
     "an additional-data range's bound is no posting: it takes any account that is not a title, a blocked one too"},
    {"accounting/KTDLLArbol.cpp", "KTDLL::ArmarTreeVAutomatico", Lectura::Columna,
     "the chart tree's lists of accounts, not a check"},
    {"app/KTStuffContableCuentas.cpp", "ConsultarCuentas", Lectura::Columna,
     "the account lookups' conditions, not a check"},
    {"lookup/Lib_ClsCons3.cpp", "Lib_ClsCons3::ArmarSentencia", Lectura::Columna,
     "the account lookup's default condition, not a check"},
    {"chartside/frmTA_TITCOPIADORESVarias.cpp", "", Lectura::Columna,
     "the copy-book title's listing of the accounts in its range, not a check"},
    {"chartside/AlmacenTablasPlan.cpp", "MarcarEnLibro", Lectura::Columna,
     "the VAT book marks only accounts that are not titles, as the listing of its accounts shows them"},
};

bool Permite(const Hallazgo& h) {
  for (const Permitido& p : kPermitidos)
    if (h.lectura == p.lectura && h.archivo == QLatin1String(p.archivo) && h.funcion == QLatin1String(p.funcion))
      return true;
  return false;
}

QString Clave(const QString& archivo, const QString& funcion, Lectura l) {
  return archivo + QLatin1Char('/') + funcion + QLatin1Char('/') + QString::number(static_cast<int>(l));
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
    EXPECT_TRUE(Permite(h)) << h.archivo.toStdString() << ":" << h.linea << ": " << h.funcion.toStdString() << ": "
                            << Nombre(h.lectura) << " outside AlmacenContable::ImputacionDe; ask the rule instead";
    usados.insert(Clave(h.archivo, h.funcion, h.lectura));
  }
  // A reason left over from code that is gone would let a new reader pass unseen.
  for (const Permitido& p : kPermitidos)
    EXPECT_TRUE(usados.contains(Clave(QLatin1String(p.archivo), QLatin1String(p.funcion), p.lectura)))
        << p.archivo << " " << p.funcion << " is listed for " << Nombre(p.lectura) << " but reads nothing of it";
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

// Planted in a new file, or as a new function of a file the list allows, each way of
// reading what decides the posting fails the check.
TEST(ReglaImputacionFuentes, CadaFormaPlantadaDeLeerLasMarcasSeEncuentra) {
  const struct {
    const char* archivo;
    const char* codigo;
    Lectura lectura;
    int linea;
  } casos[] = {
      {"assets/Plantado.cpp",
       "bool Caja::Valida() {\n  rs.Open(QStringLiteral(R\"(\n    SELECT CODIGO\n    FROM MA_CUENTAS\n"
       "    WHERE BLOQUEO = 0)\"));\n}\n",
       Lectura::Columna, 2},
      {"assets/Plantado.cpp",
       "bool Caja::Valida(const QString& t) {\n  const auto cuenta = AlmacenContable::LeerCuenta(t);\n"
       "  const auto& [titulo, descripcion, bienes, ajuste, baja, bloqueo] = *cuenta;\n  return EsCero(bloqueo);\n}\n",
       Lectura::Marca, 3},
      {"accounting/AlmacenContable.cpp", "QString ColumnaDeBloqueo() {\n  return QStringLiteral(\"BLOQUEO\");\n}\n",
       Lectura::Columna, 2},
      {"accounting/AlmacenContable.cpp",
       "bool BloqueadaAqui(const FilaCuenta& c) {\n  return !EsCero(c.marcaBloqueo);\n}\n", Lectura::Marca, 2},
      {"assets/Plantado.cpp",
       "QString Caja::Filtro() {\n  return QStringLiteral(\"DADA_\" \"DE_BAJA = 0\");\n}\n", Lectura::Columna, 2},
  };
  for (const auto& c : casos) {
    const QList<Hallazgo> hallados = Hallazgos(QLatin1String(c.archivo), QString::fromUtf8(c.codigo));
    ASSERT_EQ(hallados.size(), 1) << c.codigo;
    EXPECT_EQ(hallados[0].lectura, c.lectura) << c.codigo;
    EXPECT_EQ(hallados[0].linea, c.linea) << c.codigo;
    EXPECT_FALSE(Permite(hallados[0])) << c.codigo;
  }
}

}  // namespace
