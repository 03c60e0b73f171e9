// Fixture kind: screen
#pragma once
// A voucher-import definition typed into the wizard as a user would leave it: a
// fixed-width file with "|" under "Otro", the voucher number in three fields, the
// sales VAT book, and rows in every grid (a blank structure row and a condition with
// no value to compare, which are not stored).
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaCondiciones.h"
#include "interfaces/asistente/PaginaDefinicion.h"
#include "interfaces/asistente/PaginaEquivalencias.h"
#include "interfaces/asistente/PaginaEstructura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace definiciones {

// Rows of a grid's buffer from row 1, then the grid's page shown again.
inline void Llenar(GrillaPaginada& g, const QList<QStringList>& filas) {
  for (int r = 0; r < filas.size(); ++r) {
    g.Buffer.AmpliarHasta(r + 2);
    for (int c = 0; c < filas[r].size(); ++c) g.Buffer.Escribir(r + 1, c, filas[r][c]);
  }
  g.MostrarPagina();
}

inline void Tildar(QCheckBox* c) {
  if (!c->isChecked()) c->click();
}

inline void Escribir(FrmTA_Interface& f, const QString& nombre) {
  f.CajaEncabezado(0)->setText(nombre);
  f.CajaEncabezado(1)->setText(QStringLiteral(" 1"));
  f.CajaEncabezado(2)->setText(QStringLiteral("ventas.txt"));
  f.PagDefinicion->OptTipoDatos[1]->click();
  Tildar(f.PagDefinicion->ChkOtroSeparador);
  f.CajaEncabezado(3)->setText(QStringLiteral("|"));
  f.PagDefinicion->CmbCalificador->setCurrentIndex(1);
  Tildar(f.PagBasicos->chkNroComprobante);
  f.CajaEncabezado(6)->setText(QStringLiteral("SUC"));
  Tildar(f.PagBasicos->ChkAfectaLibros);
  f.PagBasicos->CmbLibrosTipo->setCurrentText(QStringLiteral("Ventas"));
  f.PagBasicos->CmbLibrosTipo_Click();
  f.CajaEncabezado(13)->setText(QStringLiteral("NETO"));
  f.CajaEncabezado(15)->setText(QStringLiteral("IVA"));
  Llenar(f.PagEstructura->Estructura, {{"FECHA", "Fecha", "8", "DDMMAAAA"}, {"SUC", "Texto", "4", ""}, {}, {"NETO", "Numérico", "12", "S.Dec(Punto)"}});
  Llenar(f.PagEquivalencias->EquivTC, {{"01", "  FC"}});
  Llenar(f.PagEquivalencias->EquivCta, {{"V1", "4.1.01"}, {"V2", ""}});
  Llenar(f.PagCondiciones->Condiciones, {{"NETO", "4.1.02", "H", "SUC", "=", "0002"}, {"NETO", "4.1.03", "D", "SUC", "<>", ""}});
}

}  // namespace definiciones
