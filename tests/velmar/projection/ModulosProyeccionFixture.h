// Fixture kind: screen
#pragma once
// The projection screen on the demo company with the build, structure, save and
// export modules joined to it, and a few real balances on the demo definition.
#include "accounting/KTDLL.h"
#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/EstructuraProyeccion.h"
#include "velmar/projection/FrmAux.h"
#include "velmar/projection/ModulosProyeccion.h"
#include "velmar/projection/PantallaProyeccionFixture.h"
#include "velmar/projection/VelmProyectado.h"
#include "velmar/definition/KtVelmRp.h"

#include <QStringList>
#include <functional>
#include <optional>

class ModulosProyeccionFixture : public PantallaProyeccionFixture {
 protected:
  void SetUp() override {
    PantallaProyeccionFixture::SetUp();
    FrmAux::Instalar();
    // The build works out its reader's balances as the program does; the figures a
    // case lays down (Saldos()) then stand in for what the demo journal gives.
    SetCalculoSaldos([this](const QString& codigo, const CuentasOcultas::LineasQueCuentan* digerir) {
      return Calculados(codigo, digerir);
    });
  }

  // Balances on the demo definition's account rows: Ventas al Contado holds two
  // account rows, so 1000.25 each sums 2000.5 in month 1 (2000, half to even);
  // Sueldos holds one, -1500.5 in month 3 (-1500); Cobranzas 2.5 in month 12 (2).
  void Saldos() {
    cifras_ = {{QStringLiteral("01 - Ventas al Contado"), 1, Currency::FromText(QStringLiteral("1000.25"))},
               {QStringLiteral("02 - Sueldos"), 3, Currency::FromText(QStringLiteral("-1500.5"))},
               {QStringLiteral("02 - Cobranzas"), 12, Currency::FromText(QStringLiteral("2.5"))}};
  }

  // The program's own computation of the reader's balances (KtVelmRp::CalcularSaldos,
  // the journal read as the build reads it), after `antesDeCalcular_` when a case sets
  // it (false: none could be had), with each account row's figures those laid down.
  std::optional<KtVelmRp::SaldosCalculados> Calculados(const QString& codigo,
                                                      const CuentasOcultas::LineasQueCuentan* digerir = nullptr) {
    if (antesDeCalcular_ && !antesDeCalcular_()) return std::nullopt;
    std::optional<KtVelmRp::SaldosCalculados> calculados =
        KtVelmRp::CalcularSaldos(codigo, QStringLiteral("Asignar_Datos"), digerir);
    if (!calculados) return calculados;
    for (int i = 0; i < calculados->Saldos.size(); ++i) {
      const AlmacenVelmar::FilaSaldos& fila = calculados->Definicion.Filas.at(i);
      SaldosVelmar laid{};
      if (!fila.Cuenta.trimmed().isEmpty())
        for (const Cifra& c : cifras_)
          if (fila.Subgrupo.trimmed() == c.subgrupo) laid[c.mes - 1] = c.importe;
      calculados->Saldos[i] = laid;
    }
    return calculados;
  }

  struct Cifra {
    QString subgrupo;
    int mes;
    Currency importe;
  };
  QList<Cifra> cifras_;
  std::function<bool()> antesDeCalcular_;

  // The grid built from FF2025 up to the end month, as the screen's build runs it.
  void Construir(const QString& fin = QStringLiteral("03/2027")) {
    Saldos();
    GrillaProyeccion::MsFlex_Inicializa(Grilla());
    Caja(2)->setText(fin);
    Asignar_Datos(*frm_, QStringLiteral("FF2025"));
  }

  // The screen's save of a new projection of FF2025 under `nombre`, run directly.
  void Grabar(const QString& nombre) {
    Caja(0)->setText(nombre);
    Caja(1)->setText(QStringLiteral("FF2025"));
    frm_->Modo = ModoEdicion::Alta;
    frm_->HayError = false;
    Actualizar_Datos(*frm_);
  }

  QString T(int r, int c) { return GrillaProyeccion::TextMatrix(Grilla(), r, c); }
  bool M(int r, int c) { return GrillaProyeccion::Marcada(Grilla(), r, c); }
  QStringList Columna0() {
    QStringList l;
    for (int r = 0; r < Grilla()->rowCount(); ++r) l << T(r, 0);
    return l;
  }
  int Fila(const QString& etiqueta) { return static_cast<int>(Columna0().indexOf(etiqueta)); }
  void Actual(int r, int c) { Grilla()->setCurrentCell(r, c); }
};
