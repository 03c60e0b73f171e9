#include "assets/NumerosPlanilla.h"

#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

namespace NumerosPlanilla {

namespace {

const QString kPatron = QStringLiteral("########0.00");

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool EsSeparador(QChar c) { return c == u'.' || c == vbrt::DecimalSeparator(); }

// The text with its decimal mark, point or regional, as the regional separator, so
// that the platform's regional readers take it as the decimal mark and never as
// digit grouping.
QString Regional(const QString& texto) {
  QString t = vbrt::Trim(texto);
  const QChar separador = vbrt::DecimalSeparator();
  if (separador != u'.') t.replace(u'.', separador);
  return t;
}

}  // namespace

Currency Importe(const QString& texto) { return Utilidades::TextoAImporte(Regional(texto)); }

double Doble(const QString& texto) { return Utilidades::TextoADoble(Regional(texto)); }

double NumeroInicial(const QString& texto) {
  const QString t = vbrt::LTrim(texto);
  qsizetype fin = 0;
  if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+')) ++fin;
  const qsizetype inicioDigitos = fin;
  while (fin < t.size() && EsDigito(t[fin])) ++fin;
  bool hayDigitos = fin > inicioDigitos;
  if (fin < t.size() && EsSeparador(t[fin])) {
    qsizetype decimales = fin + 1;
    while (decimales < t.size() && EsDigito(t[decimales])) ++decimales;
    if (decimales > fin + 1) {
      hayDigitos = true;
      fin = decimales;
    }
  }
  return hayDigitos ? Doble(t.left(fin)) : 0.0;
}

bool EsNumero(const QString& texto) {
  const QString t = Regional(texto);
  return !t.isEmpty() && vbrt::IsNumeric(t);
}

QString Formato(Currency valor) { return vbrt::Format(valor, kPatron); }
QString Formato(double valor) { return vbrt::Format(valor, kPatron); }

Currency Redondear(Currency valor) { return valor.Round(2); }
double Redondear(double valor) { return vbrt::Round(valor, 2); }

}  // namespace NumerosPlanilla
