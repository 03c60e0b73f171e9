#include "data/LoteInsercion.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Procedimiento.h"

#include <algorithm>

namespace {

// Rows one statement carries where statements travel: within SQL Server's limits of
// a thousand rows and 2,100 values a statement.
constexpr int kFilasPorSentencia = 50;
constexpr int kValoresPorSentencia = 2000;

// The VALUES list of a one-row INSERT ("(?, ?, ?)"), or nothing when the text is not one.
QString ListaDeValores(const QString& sentencia) {
  const qsizetype donde = sentencia.lastIndexOf(QLatin1String("VALUES"), -1, Qt::CaseInsensitive);
  if (donde < 0) return QString();
  const QString lista = sentencia.mid(donde + 6).trimmed();
  if (!lista.startsWith(QLatin1Char('(')) || !lista.endsWith(QLatin1Char(')'))) return QString();
  return lista;
}

}  // namespace

LoteInsercion::LoteInsercion(ado::Connection& cn, QString sentencia) : cn_(cn), sentencia_(std::move(sentencia)) {}

LoteInsercion::~LoteInsercion() = default;

int LoteInsercion::FilasPorSentencia() {
  if (porSentencia_ > 0) return porSentencia_;
  porSentencia_ = 1;
  const QString lista = ListaDeValores(sentencia_);
  const int valores = static_cast<int>(lista.count(QLatin1Char('?')));
  if ((cn_.RoundTripPerStatement() || agruparSiempre_) && gDB().VariasFilasPorValues() && valores > 0) {
    porSentencia_ = std::clamp(kValoresPorSentencia / valores, 1, kFilasPorSentencia);
    if (porSentencia_ > 1) {
      QString texto = sentencia_;
      for (int i = 1; i < porSentencia_; ++i) texto += QStringLiteral(", ") + lista;
      varias_ = std::make_unique<ado::Command>(cn_, texto);
    }
  }
  una_ = std::make_unique<ado::Command>(cn_, sentencia_);
  return porSentencia_;
}

void LoteInsercion::Enviar() {
  const std::size_t n = static_cast<std::size_t>(FilasPorSentencia());
  // Whole groups first, then the rest one row a statement: a retry finds the same
  // groups, since only whole statements count as written.
  if (varias_) {
    QList<Variant> valores;
    while (pendientes_.size() - escritas_ >= n) {
      valores.clear();
      for (std::size_t i = escritas_; i < escritas_ + n; ++i) valores += pendientes_[i];
      varias_->Execute(valores);
      escritas_ += n;
    }
  }
  while (escritas_ < pendientes_.size()) {
    una_->Execute(pendientes_[escritas_]);
    ++escritas_;
  }
  pendientes_.clear();
  escritas_ = 0;
}

bool LoteInsercion::Escribir(Transaccion& t, Procedimiento& p) {
  if (Pendientes() == 0) return !t.Fallida();
  const bool ok = t.Paso(p, [&] { Enviar(); });
  // A save that failed writes nothing more: its rows go with it.
  pendientes_.clear();
  escritas_ = 0;
  return ok;
}

std::vector<QList<Variant>> LoteInsercion::PorEscribir() const {
  return std::vector<QList<Variant>>(pendientes_.begin() + static_cast<std::ptrdiff_t>(escritas_), pendientes_.end());
}
