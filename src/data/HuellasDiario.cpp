#include "data/HuellasDiario.h"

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

}  // namespace CuentasOcultas
