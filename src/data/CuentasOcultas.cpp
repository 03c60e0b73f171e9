#include "data/CuentasOcultas.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCryptographicHash>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace CuentasOcultas {

namespace {

// Every count below reads past the user's synonyms under the alias TODAS, and only the
// count leaves the database.
long long Contar(ado::Connection& cn, const QString& sentencia, const QList<Variant>& valores = {}) {
  ado::Recordset rs = cn.Execute(sentencia, valores);
  return rs.Eof() ? 0LL : static_cast<long long>(rs.Value(QStringLiteral("FILAS")).ToLong());
}

}  // namespace

bool PlanAcotado() {
  // Without a connection nothing is read at all, so nothing is narrowed either.
  if (gDB().gEsAdmin || gDB().gCnn.State() != ado::adStateOpen) return false;
  return Contar(gDB().gCnn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MA_CUENTAS TODAS WHERE TODAS.CODIGO "
                                           "NOT IN (SELECT V.CODIGO FROM ") +
                                PlanDelUsuario() + QStringLiteral(" V)")) > 0;
}

bool DiarioPorSinonimo() {
  return !gDB().gEsAdmin && gDB().gCnn.State() == ado::adStateOpen && DB_Dll::Confidencialidad &&
         DB_Dll::Confidencialidad();
}

bool DiarioAcotado() {
  if (!DiarioPorSinonimo()) return false;
  ado::Connection& cn = gDB().gCnn;
  return Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MV_ASIENTOS TODAS")) >
         Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM MV_ASIENTOS"));
}

bool UsuarioAcotado() { return PlanAcotado() || DiarioAcotado(); }

QString PlanDelUsuario() {
  const QString plan = QStringLiteral("MA_CUENTAS");
  if (gDB().gEsAdmin) return plan;
  for (const auto& [tabla, sinonimo] : gDB().Protegidos(DB_Dll::NombrePrograma ? DB_Dll::NombrePrograma().toUpper()
                                                                                : QString()))
    if (tabla == plan) return sinonimo;
  return plan;
}

QString CuentaVisible(const QString& columna) {
  const QString plan = PlanDelUsuario();
  return QStringLiteral("(%1 IN (SELECT VIS_C.CODIGO FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) IN (SELECT "
                        "LTRIM(RTRIM(VIS_C.CODIGO)) FROM %2 VIS_C) OR LTRIM(RTRIM(%1)) NOT IN (SELECT "
                        "LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) OR %1 IS NULL)")
      .arg(columna, plan);
}

bool CuentaOculta(ado::Connection& cn, const QString& cuenta) {
  return FilasOcultas(cn, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("CODIGO"),
                      QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) = ?"), {Variant(cuenta.trimmed())}) > 0;
}

namespace {

// The codes a few hundred at a time, each run with its own placeholders: servers cap
// the values one statement binds.
// `tal`: the codes bound as given (a stored spelling, leading blanks kept).
void PorTandas(const QStringList& cuentas, const std::function<void(const QString& marcas, const QList<Variant>& valores)>& tanda,
               bool tal = false) {
  constexpr int kTanda = 500;
  for (int i = 0; i < cuentas.size(); i += kTanda) {
    QStringList marcas;
    QList<Variant> valores;
    for (const QString& c : cuentas.mid(i, kTanda)) {
      marcas << QStringLiteral("?");
      valores << Variant(tal ? c : c.trimmed());
    }
    tanda(marcas.join(QLatin1Char(',')), valores);
  }
}

}  // namespace

QSet<QString> OcultasPorElPlan(ado::Connection& cn, const QStringList& cuentas) {
  QSet<QString> ocultas;
  if (gDB().gEsAdmin || cuentas.isEmpty()) return ocultas;
  PorTandas(cuentas, [&](const QString& marcas, const QList<Variant>& valores) {
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT DISTINCT LTRIM(RTRIM(TODAS.CODIGO)) AS CUENTA FROM "
                                                  "@Admin_MA_CUENTAS TODAS WHERE LTRIM(RTRIM(TODAS.CODIGO)) IN (%1) "
                                                  "AND NOT ")
                                       .arg(marcas) +
                                       CuentaVisible(QStringLiteral("TODAS.CODIGO")),
                                   valores);
    for (; !rs.Eof(); rs.MoveNext()) ocultas.insert(rs.Value(QStringLiteral("CUENTA")).ToString().trimmed());
  });
  return ocultas;
}

void SumaDeLineas::Agregar(const std::array<quint64, 2>& huella) {
  ++lineas;
  for (std::size_t i = 0; i < suma.size(); ++i) suma[i] += huella[i];
}

void SumaDeLineas::Sumar(const SumaDeLineas& otra) {
  lineas += otra.lineas;
  for (std::size_t i = 0; i < suma.size(); ++i) suma[i] += otra.suma[i];
}

QByteArray SumaDeLineas::Huella(const QByteArray& sal) const {
  QByteArray datos = sal;
  datos += '|' + QByteArray::number(lineas);
  for (quint64 v : suma) datos += '|' + QByteArray::number(v, 16);
  return QCryptographicHash::hash(datos, QCryptographicHash::Sha256);
}

namespace {

// A journal line's account as the rebuild matches it.
QString ClaveCuenta(const QString& cuenta) { return cuenta.trimmed().toUpper(); }

// A stored code as the database tells codes apart: the blanks that pad it on the right
// and letter case aside, so a group read past the synonym and through it is the same.
QString Grafia(const QString& cuenta) {
  qsizetype n = cuenta.size();
  while (n > 0 && cuenta[n - 1] == QLatin1Char(' ')) --n;
  return cuenta.left(n).toUpper();
}

}  // namespace

// Two independent 64-bit FNV-1a walks over the texts, so that sums of them tell sets
// of lines apart; each text is taken trimmed, as its UTF-16 code units.
std::array<quint64, 2> HuellaDeLinea(const ado::RowView& f, const ColumnasClave& columnas) {
  std::array<quint64, 2> h{14695981039346656037ULL, 14695981039346656037ULL ^ 0x9E3779B97F4A7C15ULL};
  const auto agregar = [&](char16_t c) {
    h[0] = (h[0] ^ c) * 1099511628211ULL;
    h[1] = (h[1] ^ (c + 0x5bdU)) * 0x100000001B3ULL;
    h[1] ^= h[1] >> 29;
  };
  // The blanks QString::trimmed takes off, among ASCII.
  const auto blanco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (int c : columnas) {
    // Millions of lines are read: a key that is plain ASCII is walked where the
    // engine holds it, with no QString made.
    std::string_view ascii;
    ado::RowView::Digitos digitos;
    if (f.TextAscii(c, ascii, digitos)) {
      while (!ascii.empty() && blanco(ascii.front())) ascii.remove_prefix(1);
      while (!ascii.empty() && blanco(ascii.back())) ascii.remove_suffix(1);
      for (char ch : ascii) agregar(static_cast<char16_t>(ch));
    } else {
      const QString texto = f.Text(c).trimmed();
      for (QChar ch : texto) agregar(ch.unicode());
    }
    agregar(u'|');
  }
  // The last bits mixed through the whole word.
  for (quint64& v : h) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
  }
  return h;
}

namespace {

// The lines of the accounts that `tabla` shows under the condition, read on the
// account index: one statement per few hundred codes, and one for the codes stored
// with a leading blank (by hand or by an import), which sort before every digit and
// letter and which the rebuild counts as the code without it. `columnas` is what each
// row gives `fila`; `agrupar`, the rows grouped by stored spelling. Without `cuentas`
// the condition alone picks the lines, in one statement.
void PorCuenta(ado::Connection& cn, const QString& tabla, const QString& columnas, bool agrupar,
               const QStringList& cuentas, bool conBlancos, const QString& condicion, const QList<Variant>& valores,
               const std::function<void(const ado::RowView&)>& fila) {
  const QString grupo = agrupar ? QStringLiteral(" GROUP BY TODAS.CUENTA") : QString();
  if (cuentas.isEmpty() && conBlancos) {
    cn.ForEachRowView(QStringLiteral("SELECT %1 FROM %2 TODAS WHERE 1 = 1%3%4").arg(columnas, tabla, condicion, grupo),
                      valores, fila);
    return;
  }
  // `tal`: the codes are stored spellings, bound as they are.
  const auto leer = [&](const QStringList& codigos, bool tal) {
    PorTandas(
        codigos,
        [&](const QString& marcas, const QList<Variant>& deCuentas) {
          cn.ForEachRowView(QStringLiteral("SELECT %1 FROM %2 TODAS WHERE TODAS.CUENTA IN (%3)%4%5")
                                .arg(columnas, tabla, marcas, condicion, grupo),
                            deCuentas + valores, fila);
        },
        tal);
  };
  // Codes read without the range of blank-led ones are stored spellings.
  leer(cuentas, !conBlancos);
  if (!conBlancos) return;
  // The blank-led spellings are found first, on the account index alone, and then read
  // as the others are. A range on the account beside the condition's own equalities
  // (a fiscal year) lets a planner without statistics take the condition's index and
  // walk the whole year's lines for the few that are led by a blank. A spelling that
  // is itself one of the codes asked for was read with them.
  QSet<QString> pedidas;
  for (const QString& c : cuentas) pedidas.insert(Grafia(c.trimmed()));
  QStringList grafias;
  cn.ForEachRowView(QStringLiteral("SELECT DISTINCT TODAS.CUENTA AS CUENTA FROM %1 TODAS WHERE TODAS.CUENTA < ?").arg(tabla),
                    {Variant(QStringLiteral("0"))}, [&](const ado::RowView& f) {
                      const QString grafia = f.Text(0);
                      if (!pedidas.contains(Grafia(grafia))) grafias << grafia;
                    });
  leer(grafias, true);
}

// How many lines of each stored spelling (Grafia) of the accounts `tabla` shows under
// the condition, counted by the database on the account index.
QHash<QString, long long> ContadasPorGrafia(ado::Connection& cn, const QString& tabla, const QStringList& cuentas,
                                            const QString& condicion, const QList<Variant>& valores) {
  QHash<QString, long long> n;
  PorCuenta(cn, tabla, QStringLiteral("TODAS.CUENTA AS CUENTA, COUNT(*) AS FILAS"), true, cuentas, true, condicion,
            valores, [&](const ado::RowView& f) { n[Grafia(f.Text(0))] += f.Integer(1); });
  return n;
}

const QString kClaves = QStringLiteral(
    "TODAS.CUENTA AS CUENTA, TODAS.PERIODO AS P, TODAS.TIPO_REG AS T, TODAS.MES_OPERATIVO AS M, "
    "TODAS.[NUMERO ASIENTO] AS N, TODAS.SECUENCIA AS S");

// Per account, on each side (all lines, his lines): how many, and their keys' sum.
using Lados = std::array<SumaDeLineas, 2>;

// A stored spelling looked up as the engine hands it, with no string made.
struct TextoCrudo {
  using is_transparent = void;
  std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};

}  // namespace

void LineasFuera::Sumar(const LineasFuera& otra) {
  SumaDeLineas::Sumar(otra);
  sumada = sumada || otra.sumada;
  suyas.Sumar(otra.suyas);
}

QHash<QString, LineasFuera> LineasFueraPorCuenta(ado::Connection& cn, const QStringList& cuentas,
                                                 const QString& condicion, const QList<Variant>& valores,
                                                 const QSet<QString>& sumadas, bool porCuenta) {
  QHash<QString, LineasFuera> fuera;
  if (cuentas.isEmpty() || !DiarioPorSinonimo()) return fuera;
  QSet<QString> pedidas;
  for (const QString& c : cuentas) pedidas.insert(ClaveCuenta(c));
  const QString tablas[2] = {QStringLiteral("@Admin_MV_ASIENTOS"), QStringLiteral("MV_ASIENTOS")};
  // The accounts the statements name: all of them, or, read by the condition alone,
  // none (every line it picks comes, and the accounts are told apart here).
  const QStringList nombradas = porCuenta ? cuentas : QStringList();
  // A line is his when his synonym shows the same line: its entry's key, sequence and
  // account. Each side is read once on the account index and nothing is kept of a
  // line: what his synonym leaves out of an account is the difference of the counts
  // and of the sums of the keys (no line is looked for in his view).
  // Every account summed has its place before the first line is read, so that a line
  // finds it by the account's stored spelling, looked up once.
  QHash<QString, Lados> lados;
  for (const QString& c : pedidas)
    if (sumadas.contains(c)) lados.insert(c, Lados{});
  std::unordered_map<std::string, Lados*, TextoCrudo, std::equal_to<>> porTexto;
  const auto sumar = [&](int lado, const QStringList& codigos, bool conBlancos) {
    PorCuenta(cn, tablas[lado], kClaves, false, codigos, conBlancos, condicion, valores, [&](const ado::RowView& f) {
      std::string_view texto;
      ado::RowView::Digitos digitos;
      Lados* ls = nullptr;
      if (f.TextAscii(0, texto, digitos)) {
        auto t = porTexto.find(texto);
        if (t == porTexto.end()) {
          const auto l = lados.find(ClaveCuenta(QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()))));
          t = porTexto.emplace(std::string(texto), l == lados.end() ? nullptr : &*l).first;
        }
        ls = t->second;
      } else {
        const auto l = lados.find(ClaveCuenta(f.Text(0)));
        if (l != lados.end()) ls = &*l;
      }
      if (!ls) return;
      (*ls)[static_cast<std::size_t>(lado)].Agregar(HuellaDeLinea(f));
    });
  };
  bool todas = true;
  for (const QString& c : pedidas) todas = todas && sumadas.contains(c);
  if (todas) {
    // Every account's keys wanted: the sums count the lines too.
    for (int lado = 0; lado < 2; ++lado) sumar(lado, nombradas, true);
  } else {
    // Counted first by stored spelling; the keys only of the spellings of the accounts
    // asked for that have lines left out.
    QHash<QString, long long> porGrafia[2];
    for (int lado = 0; lado < 2; ++lado)
      if (porCuenta)
        porGrafia[lado] = ContadasPorGrafia(cn, tablas[lado], nombradas, condicion, valores);
      else
        PorCuenta(cn, tablas[lado], QStringLiteral("TODAS.CUENTA AS CUENTA"), false, nombradas, true, condicion, valores,
                  [&](const ado::RowView& f) {
                    const QString grafia = Grafia(f.Text(0));
                    if (pedidas.contains(ClaveCuenta(grafia))) ++porGrafia[lado][grafia];
                  });
    // An account summed has every spelling summed, so that its lines he reads are all
    // in its sums too, not only those of the spellings with lines left out.
    QSet<QString> conFuera;
    for (auto t = porGrafia[0].constBegin(); t != porGrafia[0].constEnd(); ++t) {
      const QString clave = ClaveCuenta(t.key());
      const long long faltan = t.value() - porGrafia[1].value(t.key());
      if (!pedidas.contains(clave) || faltan <= 0) continue;
      if (sumadas.contains(clave)) conFuera.insert(clave);
      else fuera[clave].lineas += faltan;
    }
    QStringList aSumar;
    for (auto t = porGrafia[0].constBegin(); t != porGrafia[0].constEnd(); ++t)
      if (conFuera.contains(ClaveCuenta(t.key()))) aSumar << t.key();
    for (int lado = 0; lado < 2 && !aSumar.isEmpty(); ++lado) sumar(lado, aSumar, false);
  }
  for (auto l = lados.constBegin(); l != lados.constEnd(); ++l) {
    const SumaDeLineas& todasLas = l.value()[0];
    const SumaDeLineas& suyas = l.value()[1];
    if (todasLas.lineas <= suyas.lineas) continue;
    LineasFuera& f = fuera[l.key()];
    f.lineas = todasLas.lineas - suyas.lineas;
    f.sumada = true;
    for (std::size_t i = 0; i < 2; ++i) f.suma[i] = todasLas.suma[i] - suyas.suma[i];
    f.suyas = suyas;
  }
  return fuera;
}

QHash<QString, long long> LineasDeTodos(ado::Connection& cn, const QStringList& cuentas, const QString& condicion,
                                        const QList<Variant>& valores) {
  QHash<QString, long long> lineas;
  // No read runs without codes: it would take every line.
  if (cuentas.isEmpty()) return lineas;
  QSet<QString> pedidas;
  for (const QString& c : cuentas) pedidas.insert(ClaveCuenta(c));
  const QHash<QString, long long> porGrafia =
      ContadasPorGrafia(cn, QStringLiteral("@Admin_MV_ASIENTOS"), cuentas, condicion, valores);
  for (auto g = porGrafia.constBegin(); g != porGrafia.constEnd(); ++g)
    if (pedidas.contains(ClaveCuenta(g.key()))) lineas[ClaveCuenta(g.key())] += g.value();
  return lineas;
}

SumasPorCuenta::SumasPorCuenta(const LineasQueCuentan& regla, const QStringList& cuentas) : regla_(regla) {
  // Every account has its place before the first line, so the places stay put.
  for (const QString& c : cuentas) sumas_.insert(ClaveCuenta(c), SumaDeLineas{});
}

SumaDeLineas* SumasPorCuenta::De(const QString& cuenta) {
  auto t = porTexto_.constFind(cuenta);
  if (t == porTexto_.constEnd()) {
    const auto s = sumas_.find(ClaveCuenta(cuenta));
    t = porTexto_.insert(cuenta, s == sumas_.end() ? nullptr : &*s);
  }
  return *t;
}

void SumasPorCuenta::Linea(const ado::RowView& f, const Columnas& columnas, SumaDeLineas& suma,
                           const QDate& dia) const {
  // As the statements of LineasQueCuentan pick them: the months by date, the fiscal
  // year's opening entries outside them.
  bool entra = dia.isValid() && dia >= regla_.desde && dia < regla_.hasta;
  if (!entra && f.Integer(columnas.apertura) == 1) {
    const QString periodo = f.Text(columnas.periodo);
    entra = !periodo.isNull() && periodo.trimmed() == regla_.ejercicio;
  }
  if (!entra) return;
  if (regla_.soloContar) ++suma.lineas;
  else suma.Agregar(HuellaDeLinea(f, columnas.clave));
}

void SumasPorCuenta::Vaciar() {
  for (SumaDeLineas& s : sumas_) s = SumaDeLineas{};
}

long long FilasOcultas(ado::Connection& cn, const QString& tabla, const QString& columna, const QString& condicion,
                       const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
  return Contar(cn,
                QStringLiteral("SELECT COUNT(*) AS FILAS FROM (SELECT %1 AS CUENTA_O FROM %2 TODAS%3) O WHERE NOT ")
                        .arg(columna, tabla, condicion) +
                    CuentaVisible(QStringLiteral("O.CUENTA_O")),
                valores);
}

long long LineasDiarioOcultas(ado::Connection& cn, const QString& condicion, const QList<Variant>& valores) {
  if (gDB().gEsAdmin) return 0;
  return Contar(cn, QStringLiteral("SELECT COUNT(*) AS FILAS FROM @Admin_MV_ASIENTOS TODAS") + condicion, valores) -
         Contar(cn,
                QStringLiteral("SELECT COUNT(*) AS FILAS FROM (SELECT CUENTA AS CUENTA_O FROM MV_ASIENTOS%1) O WHERE ")
                        .arg(condicion) +
                    CuentaVisible(QStringLiteral("O.CUENTA_O")),
                valores);
}

const QMap<QString, QStringList>& TablasConCuenta() {
  const auto l = [](std::initializer_list<const char*> columnas) {
    QStringList r;
    for (const char* c : columnas) r << QString::fromLatin1(c);
    return r;
  };
  const QStringList plan = l({"CODIGO", "CodigoOpcional", "CODIGO_DEPREC_ACUMULADA", "CODIGO_DEPREC_EJERCICIO"});
  static const QMap<QString, QStringList> m{
      // The chart, the journal and the views of them the suite's synonyms narrow.
      {QStringLiteral("MA_CUENTAS"), plan},
      {QStringLiteral("SS_MA_CUENTAS"), plan},
      {QStringLiteral("MV_ASIENTOS"), l({"CUENTA", "CABCUENTA"})},
      {QStringLiteral("SS_MV_ASIENTOS"), l({"CUENTA", "CABCUENTA"})},
      {QStringLiteral("AC_CUENTASDIARIO"), l({"CODIGO"})},
      {QStringLiteral("SS_AC_CUENTASDIARIO"), l({"CODIGO"})},
      {QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), l({"CODIGO"})},
      {QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), l({"CODIGO"})},
      {QStringLiteral("V_TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("SS_V_TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("TA_CAJAS"), l({"CUENTA"})},
      {QStringLiteral("TA_BANCOS"), l({"CUENTA"})},
      {QStringLiteral("V_TA_BANCOS"), l({"CUENTA"})},
      // The chart's side tables.
      {QStringLiteral("MA_CUENTASADIC"), l({"CODIGO"})},
      {QStringLiteral("MA_SUBDIARIOS"), l({"CUENTA", "CUENTA-DESDE", "CUENTA-HASTA"})},
      {QStringLiteral("TA_CUENTAS_COMPROBANTES"), l({"CUENTA", "CUENTA-DESDE", "CUENTA-HASTA"})},
      {QStringLiteral("TA_TITCOPIADORES"), l({"DESDE", "HASTA"})},
      {QStringLiteral("TA_RANGOS_DATOS_ADIC"), l({"CUENTA-DESDE", "CUENTA-HASTA"})},
      // The Velmar; a saved projection holds figures built from accounts, naming none.
      {QStringLiteral("MA_VELM-DETALLE"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_CTAS_PRINCIPALES"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_CONTROL"), l({"CUENTA"})},
      {QStringLiteral("MA_VELM_PROYECTADO"), {}},
      // Fixed assets.
      {QStringLiteral("MA_BIENES"), l({"CUENTA_CONTABLE", "Cuenta_Ejercicio", "Cuenta_Acumulada"})},
      {QStringLiteral("MV_CALCULO_BIENES"), l({"CUENTA"})},
      {QStringLiteral("CONTROL_MV_CALCULO"), l({"CUENTA"})},
      // The ledgers' work tables and the cost-centre lines.
      {QStringLiteral("AUX_MAYORES"), l({"CUENTA"})},
      {QStringLiteral("AUX_SALDOSMENSUALES"), l({"Cuenta"})},
      {QStringLiteral("AUX_SUBDIARIOS"), l({"cuenta_D", "cuenta_H"})},
      {QStringLiteral("MV_ASIENTOSCCOSTO"), l({"CUENTA"})},
      // Import masks and definitions.
      {QStringLiteral("TA_IMPORTACUENTAS"), l({"CUENTA"})},
      {QStringLiteral("EQ_CTA_INTERFACE"), l({"CODIGO_SISTEMA"})},
      {QStringLiteral("EQ_COND_INTERFACES"), l({"Asignado_A_Cuenta"})},
      // The grouping, and the movement tables the purge empties.
      {QStringLiteral("AUX_TOTALES_DET"), l({"CUENTA"})},
      {QStringLiteral("MV_APLICACION"), l({"CUENTA"})},
      {QStringLiteral("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTE"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTEINSUMOS"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTE_OBSERV"), l({"CUENTA"})},
      {QStringLiteral("C_MV_CPTETAREAS"), l({"CUENTA"})},
  };
  return m;
}

}  // namespace CuentasOcultas
