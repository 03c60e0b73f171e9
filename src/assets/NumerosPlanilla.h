#pragma once
// How the calculation sheet reads and writes its numbers. The sheet file and the
// grid hold numbers written with the regional decimal separator next to fixed texts
// written with a point ("1.00", "1", "0.0"), and never any digit grouping, so every
// number read here accepts both the point and the regional separator as the decimal
// mark: a comma setting gives the figures of a point one.
#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace NumerosPlanilla {

// Room for the text of any amount.
using LugarFormato = std::array<char16_t, 32>;

// An amount (four decimals, half to even); blank or not a number gives 0.
Currency Importe(QStringView texto);
// A double; blank or not a number gives 0.
double Doble(QStringView texto);
// The number the text begins with (after blanks: a sign, digits, a decimal mark and
// digits), reading stops at the first other character; 0 when it begins with none.
double NumeroInicial(QStringView texto);
// True when the whole text, blanks aside, is a number.
bool EsNumero(QStringView texto);
// Importe(texto) when EsNumero(texto), read in one pass; nothing otherwise.
std::optional<Currency> ImporteDeNumero(QStringView texto);

// "########0.00": no grouping, at least one integer digit, two decimals, the regional
// separator, an exact half away from zero.
QString Formato(Currency valor);
QString Formato(double valor);
// Formato(valor) with the given decimal mark, written into `lugar`, which the view
// reads from: an amount goes into a sheet record without a string of its own.
QStringView Formato(Currency valor, QChar separador, LugarFormato& lugar);
// The decimal mark the sheet's numbers are written with now.
QChar SeparadorDecimal();
// Formato(Doble(texto)).
QString FormatoDeTexto(QStringView texto);
// The runtime's text of an amount (CStr): its decimals without trailing zeros, the
// regional separator, no grouping.
QString Texto(Currency valor);
// The same, written into `lugar`, which the view reads from.
QStringView Texto(Currency valor, LugarFormato& lugar);
// A coefficient as the sheet shows it: its four decimals, the regional separator, no
// grouping ("1,0000", "1,2547").
QString Coeficiente(Currency valor);

// The runtime's text of a date value of the years 1000 to 9999 (CStr), as the sheet
// copies dates: "dd/mm/yyyy", with " hh:nn:ss" when it has a time of day.
QString TextoDeFecha(const QDateTime& fecha);

// Two decimals, an exact half to the even digit.
Currency Redondear(Currency valor);
double Redondear(double valor);

// While one lives on this thread, the sheet's numbers take the regional decimal
// separator as it was when the first one was made, instead of asking the system at
// every number: a generation or a posting reads and writes hundreds of thousands of
// them, and the setting does not change in the middle of one.
class SeparadorFijo {
 public:
  SeparadorFijo();
  // The given mark instead, whatever any other fixed, until this one goes: what was
  // read under one mark is read later under the same.
  explicit SeparadorFijo(QChar separador);
  ~SeparadorFijo();
  SeparadorFijo(const SeparadorFijo&) = delete;
  SeparadorFijo& operator=(const SeparadorFijo&) = delete;

 private:
  QChar anterior_;
  bool restaurar_ = false;
};

}  // namespace NumerosPlanilla
