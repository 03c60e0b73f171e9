// The sheet model's cells: the exact values behind each grid text, shown as the screen shows them.
#include "assets/PlanillaCalculo.h"
#include "assets/PlanillaCalculoInterno.h"

#include "assets/ArchivoPlanilla.h"
#include "assets/NumerosPlanilla.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Runtime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace NumerosPlanilla;
using namespace PlanillaCalculoInterno;

namespace {

// Every coefficient shows its four decimals, whatever text the file keeps for it.
QString ComoCoeficiente(const QString& texto) { return EsNumero(texto) ? Coeficiente(Importe(texto)) : texto; }

}  // namespace

PlanillaCalculo::Exacta PlanillaCalculo::Exacta::Monto(Currency valor) {
  Exacta e;
  // Held as the hundredths its text shows, which is what the text reads back as.
  const std::int64_t raw = valor.Raw();
  const std::int64_t centesimos = static_cast<std::int64_t>((static_cast<std::uint64_t>(raw < 0 ? -raw : raw) + 50) / 100);
  e.valor_ = Currency::FromRaw((raw < 0 ? -centesimos : centesimos) * (Currency::Scale / 100));
  e.separador_ = SeparadorDecimal().unicode();
  return e;
}

PlanillaCalculo::Exacta PlanillaCalculo::Exacta::Corta(QStringView texto) {
  Exacta e;
  if (texto.size() > static_cast<qsizetype>(e.letras_.size())) {
    e.texto_ = texto.toString();
  } else {
    std::copy(texto.utf16(), texto.utf16() + texto.size(), e.letras_.begin());
    e.corta_ = static_cast<unsigned char>(texto.size());
  }
  return e;
}

const QString& PlanillaCalculo::Exacta::Texto() const {
  if (texto_.isNull()) {
    if (separador_ != 0) {
      LugarFormato lugar;
      texto_ = Formato(valor_, QChar(separador_), lugar).toString();
    } else if (corta_ != kLarga) {
      texto_ = QStringView(letras_.data(), corta_).toString();
    }
  }
  return texto_;
}

QStringView PlanillaCalculo::Exacta::Vista(LugarFormato& lugar) const {
  if (texto_.isNull()) {
    if (separador_ != 0) return Formato(valor_, QChar(separador_), lugar);
    if (corta_ != kLarga) return QStringView(letras_.data(), corta_);
  }
  return texto_;
}

Currency PlanillaCalculo::Exacta::Valor() const {
  if (separador_ != 0) return valor_;
  LugarFormato lugar;
  return Importe(Vista(lugar));
}

Currency PlanillaCalculo::Exacta::Inicial() const {
  // The text of an amount is digits, its mark and two decimals: the number it begins
  // with is the double nearest to the amount, which the quotient of its exact
  // ten-thousandths gives (both operands exact, the division rounded once). That
  // holds while the mark is one the reader takes and the ten-thousandths fit a
  // double's mantissa; otherwise the text is read.
  constexpr std::int64_t kExactos = std::int64_t{1} << 53;
  if (separador_ != 0 && (separador_ == u'.' || QChar(separador_) == SeparadorDecimal()) && valor_.Raw() < kExactos &&
      valor_.Raw() > -kExactos)
    return Currency::FromDouble(static_cast<double>(valor_.Raw()) / static_cast<double>(Currency::Scale));
  LugarFormato lugar;
  return Currency::FromDouble(NumeroInicial(Vista(lugar)));
}

bool PlanillaCalculo::Exacta::EsNumero() const {
  if (separador_ != 0) return true;
  LugarFormato lugar;
  const QStringView t = Vista(lugar).trimmed();
  return !t.isEmpty() && NumerosPlanilla::EsNumero(t);
}

void PlanillaCalculoInterno::EscribirMonto(RegPlanilla& registro, RegPlanilla::Campo campo, Currency v,
                                           char separador) {
  const std::int64_t raw = v.Raw();
  std::uint64_t centesimos =
      (raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw)) / (Currency::Scale / 100);
  char texto[32];
  char* fin = texto + sizeof texto;
  char* p = fin;
  const bool negativo = raw < 0 && centesimos != 0;
  *--p = static_cast<char>('0' + centesimos % 10);
  *--p = static_cast<char>('0' + centesimos / 10 % 10);
  *--p = separador;
  centesimos /= 100;
  do {
    *--p = static_cast<char>('0' + centesimos % 10);
    centesimos /= 10;
  } while (centesimos != 0);
  if (negativo) *--p = '-';
  registro.AsignarAscii(campo, QByteArrayView(p, fin - p));  // digits, a sign and the ASCII mark
}

void PlanillaCalculo::Exacta::Escribir(RegPlanilla& registro, RegPlanilla::Campo c) const {
  // An amount with an ASCII mark, what a recalculated page writes back, goes in as
  // its bytes: Formato of a whole number of hundredths.
  if (texto_.isNull() && separador_ >= 0x20 && separador_ < 0x7F) {
    EscribirMonto(registro, c, valor_, static_cast<char>(separador_));
    return;
  }
  LugarFormato lugar;
  registro.Asignar(c, Vista(lugar));
}

const QList<PlanillaCalculo::Fila>& PlanillaCalculo::Filas() const {
  if (!vistaVigente_) {
    vista_.clear();
    vista_.reserve(CantidadFilas());
    for (int r = 0; r < CantidadFilas(); ++r) {
      Fila& f = vista_.emplace_back();
      for (int c = 0; c < Columnas; ++c) {
        f.celdas[static_cast<size_t>(c)] = Celda(r, c);
        f.exactos[static_cast<size_t>(c)] = Exacto(r, c);
      }
      f.oculta = FilaOculta(r);
    }
    vistaVigente_ = true;
  }
  return vista_;
}

const QString& PlanillaCalculo::Celda(int fila, int columna) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  switch (f.muestra(k)) {
    case Muestra::Exacto:
      return f.exacto(k).Texto();
    case Muestra::Coeficiente:
      f.celda(k) = ComoCoeficiente(f.exacto(k).Texto());
      f.muestra(k) = Muestra::Propia;
      break;
    case Muestra::Propia:
      break;
  }
  return f.celda(k);
}

const QString& PlanillaCalculo::Exacto(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Texto();
}

void PlanillaCalculo::SetCelda(int fila, int columna, const QString& texto) {
  vistaVigente_ = false;
  Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  f.Reemplazar(k);
  f.exacto(k) = Exacta(texto);
  f.muestra(k) = columna == ColCoeficiente ? Muestra::Coeficiente : Muestra::Exacto;
}

Currency PlanillaCalculo::Valor(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Valor();
}

Currency PlanillaCalculo::Inicial(int fila, int columna) const {
  return filas_.at(static_cast<size_t>(fila)).exacto(static_cast<size_t>(columna)).Inicial();
}

void PlanillaCalculo::Poner(int fila, int columna, Currency valor) {
  vistaVigente_ = false;
  Renglon& f = filas_[static_cast<size_t>(fila)];
  const auto k = static_cast<size_t>(columna);
  if (columna == ColCoeficiente || columna == ColPorcentaje) {
    QString texto = TextoDeTasa(columna, valor);
    f.Reemplazar(k);
    f.celda(k) = columna == ColPorcentaje ? ComoTasa(texto) : ComoCoeficiente(texto);
    f.muestra(k) = Muestra::Propia;
    f.exacto(k) = Exacta(std::move(texto));
    return;
  }
  // Amounts are money: two decimals, an exact half to the even digit.
  f.Reemplazar(k);
  f.exacto(k) = Exacta::Monto(Redondear(valor));
  f.muestra(k) = Muestra::Exacto;
}

QString PlanillaCalculo::TextoDeTasa(int columna, Currency valor) {
  // Rates keep their decimals, as many as the file's six characters hold.
  const int ancho =
      RegPlanilla::Definicion(columna == ColCoeficiente ? RegPlanilla::COEFICIENTE : RegPlanilla::PORCENTAJE_DEP).ancho;
  QString texto = columna == ColPorcentaje ? ComoTasa(valor) : Texto(valor);
  for (int d = 3; texto.size() > ancho && d >= 0; --d) texto = Texto(valor.Round(d));
  return texto;
}

double PlanillaCalculo::NumeroDeCelda(int fila, int columna) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  const auto k = static_cast<size_t>(columna);
  if (f.muestra(k) != Muestra::Exacto) return NumeroInicial(Celda(fila, columna));
  LugarFormato lugar;
  return NumeroInicial(f.exacto(k).Vista(lugar));
}

bool PlanillaCalculo::FilaAbierta(int fila) const {
  const Renglon& f = filas_.at(static_cast<size_t>(fila));
  if (f.muestra(ColGrabado) != Muestra::Exacto) return EsAbierta(Celda(fila, ColGrabado));
  LugarFormato lugar;
  return EsAbierta(f.exacto(ColGrabado).Vista(lugar));
}

void PlanillaCalculo::Limpiar() {
  ArchivoPlanillas.clear();
  rutaHojas_.clear();
  hojas_.clear();
  CantidadPlanillas = 0;
  filas_.clear();
  vistaVigente_ = false;
  cabecera_ = Cabecera();
  cabeceraPendiente_.reset();
  paginaPendiente_.reset();
  filaSuperior_ = 0;
}

QString PlanillaCalculo::MensajeCostoCero() {
  return QStringLiteral(
      "El Costo del Bien al Inicio es 0: no se puede calcular el coeficiente de ajuste. "
      "El CA ó VC no se modifica.");
}
