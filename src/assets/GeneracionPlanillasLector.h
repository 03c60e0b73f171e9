#pragma once
// A statement's rows read by column, as the sheet generation reads the asset
// register: the reader, and the rows of one table handed over asset by asset.
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QHash>
#include <bit>
#include <optional>
#include <utility>
#include <vector>

namespace GeneracionPlanillas::interno {

// The number a text begins with, without its decimals. Codes, years and ordinals are
// plain digits, read here; any other text goes to the runtime's Val.
inline long long Entero(QStringView texto) {
  qsizetype i = 0, n = texto.size();
  while (i < n && texto[i] == u' ') ++i;
  while (n > i && texto[n - 1] == u' ') --n;
  const bool negativo = i < n && texto[i] == u'-';
  if (negativo) ++i;
  if (i == n || n - i > 15) return static_cast<long long>(vbrt::Val(texto.toString()));
  long long valor = 0;
  for (; i < n; ++i) {
    if (texto[i] < u'0' || texto[i] > u'9') return static_cast<long long>(vbrt::Val(texto.toString()));
    valor = valor * 10 + (texto[i].unicode() - u'0');
  }
  return negativo ? -valor : valor;
}

// A code as the generation compares it: its text read as a number.
inline long long CodigoDe(const Variant& v) {
  if (v.Type() == VarType::Integer || v.Type() == VarType::Long) return v.ToLong();
  return Entero(Utilidades::NoNuloTexto(v));
}

// A statement's rows read by column: each name of the list is looked up once and its
// column read by position after, since the generation reads a dozen columns of
// thousands of rows. A name the rows lack fails, when read, as the recordset fails it.
class Lector {
 public:
  Lector(ado::Recordset& rs, std::initializer_list<const char*> nombres) : rs_(rs) {
    ado::Fields campos = rs_.Fields();
    for (const char* n : nombres) {
      const QString nombre = QString::fromLatin1(n);
      int posicion = -1;
      for (int i = 0; i < campos.Count() && posicion < 0; ++i)
        if (campos.Item(i).Name().compare(nombre, Qt::CaseInsensitive) == 0) posicion = i;
      nombres_.append(nombre);
      posiciones_.append(posicion);
      directos_.append(posicion >= 0 && Directo(campos.Item(posicion).Type()));
      if (posicion >= 0) campos_.push_back(campos.Item(posicion));
      else campos_.push_back(std::nullopt);
    }
  }

  // Asignar(campo, recortada ? Recortada(cual) : Vista(cual)) into the record; whole
  // numbers and ASCII texts go in without a text of their own.
  void Poner(int cual, RegPlanilla& registro, RegPlanilla::Campo campo, bool recortada) {
    const ado::Field::Plain v = Plano(cual);
    if (directos_.at(cual) && v.form == ado::Field::Plain::Integer) {
      registro.AsignarNumero(campo, v.integer);
      return;
    }
    if (directos_.at(cual) && v.form == ado::Field::Plain::Text) {
      registro.AsignarUtf8(campo, recortada ? SinBlancos(v.text) : v.text);
      return;
    }
    const QStringView t = Vista(cual, v);
    registro.Asignar(campo, recortada ? SinBlancos(t) : t);
  }

  Variant Valor(int cual) {
    const int posicion = posiciones_.at(cual);
    return posicion >= 0 ? rs_.Fields().Item(posicion).Value() : rs_.Value(nombres_.at(cual));
  }
  // The column's value as text, Null as an empty text.
  QString Texto(int cual) { return Vista(cual).toString(); }
  // A column read as the generation copies values: as text, trimmed.
  QString Columna(int cual) { return Recortada(cual).toString(); }
  // Texto without a string of its own: the view reads from the reader, until its
  // next column is read. A text or whole-number column is read as it is stored.
  QStringView Vista(int cual) { return Vista(cual, Plano(cual)); }
  // Vista of the value `v` just read of the column.
  QStringView Vista(int cual, const ado::Field::Plain& v) {
    using P = ado::Field::Plain;
    if (v.form == P::Null) return QStringView();
    if (directos_.at(cual)) {
      if (v.form == P::Integer) {
        char16_t* fin = lugar_.data() + lugar_.size();
        char16_t* p = fin;
        const bool negativo = v.integer < 0;
        auto n = negativo ? ~static_cast<unsigned long long>(v.integer) + 1 : static_cast<unsigned long long>(v.integer);
        do {
          *--p = static_cast<char16_t>(u'0' + n % 10);
          n /= 10;
        } while (n != 0);
        if (negativo) *--p = u'-';
        return QStringView(p, fin - p);
      }
      texto_.resize(0);
      rs_.Fields().Item(posiciones_.at(cual)).AppendText(texto_);
      return texto_;
    }
    // Amounts are written as they come; a date or a floating number, whose text
    // takes a value made, is written once per value the run meets.
    switch (v.form) {
      case P::Money:
        return NumerosPlanilla::Texto(v.money, lugar_);
      case P::Date: {
        auto it = fechas_.constFind(v.integer);
        if (it == fechas_.constEnd()) it = fechas_.insert(v.integer, Lenta(cual).toString());
        return *it;
      }
      case P::DateText: {
        auto it = textosDeFecha_.constFind(QByteArray::fromRawData(v.text.data(), v.text.size()));
        if (it == textosDeFecha_.constEnd()) it = textosDeFecha_.insert(v.text.toByteArray(), Lenta(cual).toString());
        return *it;
      }
      case P::Double: {
        const auto clave = std::bit_cast<quint64>(v.real);
        auto it = dobles_.constFind(clave);
        if (it == dobles_.constEnd()) it = dobles_.insert(clave, Lenta(cual).toString());
        return *it;
      }
      default:
        return Lenta(cual);
    }
  }
  // The row's asset code, as CodigoDe reads it: a column read as it is stored
  // whose text is plain digits is that number, without a value made.
  long long Codigo(int cual) {
    if (directos_.at(cual)) {
      const ado::Field::Plain v = Plano(cual);
      if (v.form == ado::Field::Plain::Integer && v.integer > -kMaximoLlano && v.integer < kMaximoLlano)
        return v.integer;
      const QStringView t = Vista(cual);
      const qsizetype signo = !t.isEmpty() && t.front() == u'-' ? 1 : 0;
      bool digitos = t.size() > signo && t.size() - signo <= 15;
      for (qsizetype i = signo; i < t.size() && digitos; ++i) digitos = t[i] >= u'0' && t[i] <= u'9';
      if (digitos) return Entero(t);
    }
    return CodigoDe(Valor(cual));
  }
  // Vista without surrounding blanks.
  QStringView Recortada(int cual) { return SinBlancos(Vista(cual)); }

 private:
  // Entero reads up to fifteen digits itself.
  static constexpr long long kMaximoLlano = 1'000'000'000'000'000LL;

  template <typename Texto>
  static Texto SinBlancos(Texto t) {
    qsizetype i = 0, n = t.size();
    while (i < n && t[i] == u' ') ++i;
    while (n > i && t[n - 1] == u' ') --n;
    return t.sliced(i, n - i);
  }
  // Vista of a column read as a value: an amount and a date have texts of the
  // sheet's own.
  QStringView Lenta(int cual) {
    const Variant v = Valor(cual);
    if (v.Type() == VarType::Currency) return NumerosPlanilla::Texto(v.ToCurrency(), lugar_);
    if (v.Type() == VarType::Date) {
      const QDateTime fecha = v.ToDate();
      if (fecha.date().year() >= 1000 && fecha.date().year() <= 9999) {
        texto_ = NumerosPlanilla::TextoDeFecha(fecha);
        return texto_;
      }
    }
    texto_ = Utilidades::NoNuloTexto(v);
    return texto_;
  }
  ado::Field::Plain Plano(int cual) const {
    const std::optional<ado::Field>& campo = campos_[static_cast<size_t>(cual)];
    return campo ? campo->PlainValue() : ado::Field::Plain();
  }

  // Text and whole-number columns give their text as stored, the same that their
  // value's text would be; amounts and dates have texts of the sheet's own.
  static bool Directo(ado::DataType tipo) {
    switch (tipo) {
      case ado::adChar: case ado::adWChar: case ado::adVarChar: case ado::adLongVarChar: case ado::adVarWChar:
      case ado::adLongVarWChar: case ado::adSmallInt: case ado::adInteger: case ado::adTinyInt: case ado::adBigInt:
        return true;
      default:
        return false;
    }
  }

  ado::Recordset& rs_;
  QStringList nombres_;
  QList<int> posiciones_;
  QList<bool> directos_;
  std::vector<std::optional<ado::Field>> campos_;
  // The text of each date and floating number met, by how it is kept.
  QHash<qint64, QString> fechas_;
  QHash<QByteArray, QString> textosDeFecha_;
  QHash<quint64, QString> dobles_;
  QString texto_;
  NumerosPlanilla::LugarFormato lugar_;
};

// The rows of one table for every asset of the range, read by one statement in the
// assets' order and handed over asset by asset: one statement per sheet would cost
// more than everything else the generation does.
class PorBien {
 public:
  PorBien(ado::Recordset rs, std::initializer_list<const char*> columnas)
      : rs_(std::move(rs)), lector_(rs_, columnas) {}
  PorBien(const PorBien&) = delete;
  PorBien& operator=(const PorBien&) = delete;
  // The rows of the asset, in the statement's order, read into the first entries
  // of `filas`, each filled in place by `leer`: the entries are kept from asset to
  // asset, so a row read takes no new room. Gives how many rows the asset has; the
  // cursor then stands on the next asset's first row.
  template <typename Fila, typename Leer>
  size_t Llenar(long long codigo, std::vector<Fila>& filas, Leer leer) {
    size_t n = 0;
    // Every reader's first column is the asset's code.
    for (; !rs_.Eof() && lector_.Codigo(0) == codigo; rs_.MoveNext()) {
      if (n == filas.size()) filas.emplace_back();
      leer(lector_, filas[n++]);
    }
    return n;
  }

 private:
  ado::Recordset rs_;
  Lector lector_;
};

}  // namespace GeneracionPlanillas::interno
