#include "OrdenTexto.h"

#include "SqliteDialectInternal.h"

#include <QString>

namespace ado {
namespace {

using SqliteDialect::detail::CompareWeights;

template <class Vista>
Vista SinBlancosFinales(Vista t) {
  qsizetype n = t.size();
  while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
  return t.first(n);
}

// The code points of a text, one by one, -1 past its end.
struct CodigosLatin1 {
  QLatin1StringView t;
  qsizetype i = 0;
  std::int64_t operator()() { return i < t.size() ? std::int64_t(static_cast<unsigned char>(t[i++].toLatin1())) : -1; }
};
struct CodigosUtf16 {
  QString copia;  // a UTF-8 text is read once into UTF-16; the others are walked in place
  QStringView t;
  qsizetype i = 0;
  std::int64_t operator()() {
    if (i >= t.size()) return -1;
    const QChar c = t[i++];
    if (c.isHighSurrogate() && i < t.size() && t[i].isLowSurrogate()) return QChar::surrogateToUcs4(c, t[i++]);
    return c.unicode();
  }
};

CodigosLatin1 Codigos(QLatin1StringView t) { return {SinBlancosFinales(t)}; }
CodigosUtf16 Codigos(QStringView t) { return {QString(), SinBlancosFinales(t)}; }
template <bool B>
CodigosUtf16 Codigos(QBasicUtf8StringView<B> t) {
  CodigosUtf16 c{t.toString(), {}};
  c.t = SinBlancosFinales(QStringView(c.copia));
  return c;
}

}  // namespace

int CompararTextos(QAnyStringView a, QAnyStringView b) {
  return a.visit([&](auto x) {
    return b.visit([&](auto y) {
      auto cx = Codigos(x);
      auto cy = Codigos(y);
      // Walked through references: a reader that copied its text must not be copied
      // away from it.
      return CompareWeights([&] { return cx(); }, [&] { return cy(); });
    });
  });
}

// The very functions the embedded engine's collations run.
int CompararTextosUtf8(std::string_view a, std::string_view b) {
  return SqliteDialect::detail::CompareText(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

int CompararFechasUtf8(std::string_view a, std::string_view b) {
  return SqliteDialect::detail::CompareDateText(a.data(), static_cast<int>(a.size()), b.data(),
                                                static_cast<int>(b.size()));
}

}  // namespace ado
