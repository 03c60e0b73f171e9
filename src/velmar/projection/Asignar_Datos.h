#pragma once
// A fresh projection built from a Velmar definition: the definition's months one
// year ahead, continued month by month up to the end month; the first twelve months
// of every subgroup hold its reader's real balances, worked out from what he may read,
// and the first month opens with the opening entries of the definition's principal
// accounts.
#include "platform/util/Currency.h"
#include "platform/util/Variant.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"
#include "velmar/projection/GrillaProyeccion.h"

class frm_VelmarP;

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QTableWidget;

// Builds the screen's grid for the definition (the grid must hold the header row
// alone, as MsFlex_Inicializa leaves it), up to the end month of the screen's
// "Periodo Fin" box. Sets the change mode. The real balances are worked out for the
// user who reads them, from what he may read (his chart and, with the
// confidentiality on, his journal), and never stored: the stored balances are the
// definition's, written by the balance update alone, and a reader with fewer rights
// would leave his narrowed figures as every reader's. An account his chart hides
// contributes nothing he is shown. The build writes nothing.
void Asignar_Datos(frm_VelmarP& pantalla, const QString& codigo);

// A reader's own figures of a definition, rebuilt with his rights: the real balances
// of each subgroup (by ClaveSubgrupo) and his opening balance.
struct CifrasPropias {
  std::optional<DefinicionVelmar> definicion;  // set by the caller
  QHash<QString, QList<Currency>> subgrupos;
  Currency inicial;
};
// His real balances, `meses` of each subgroup, and his opening balance. False when
// they could not be had (he has been told). `contadas`: how many of each account's
// lines the read of his journal took (see KtVelmRp::SaldosCalculados::Suyas), counted
// only, with no digest of their keys.
bool CifrasDeSuUsuario(const QString& codigo, int meses, CifrasPropias& propias,
                       QHash<QString, CuentasOcultas::SumaDeLineas>* contadas = nullptr);
// A subgroup's key: its group's and its own name, as the grid's labels show them.
QString ClaveSubgrupo(const QString& grupo, const QString& subgrupo);
// How the build works out its reader's real balances: KtVelmRp::CalcularSaldos, unless
// `calcular` is given (a test's: the same computation, with figures of its own laid
// over; nullopt: none could be had, and no figure is shown); nullptr: the program's
// own. Undone when the program's state is reset.
using CalculoSaldos = std::function<std::optional<KtVelmRp::SaldosCalculados>(
    const QString& codigo, const CuentasOcultas::LineasQueCuentan* digerir)>;
void SetCalculoSaldos(CalculoSaldos calcular);

// Debit minus credit of the opening entries of the definition's principal accounts
// that the user's chart shows, in the fiscal year holding the period ("mm/yyyy"), as
// his journal shows them; Empty when abandoned.
Variant ObtieneSaldoInicial(const QString& codigo, const QString& periodo);
// The fiscal-year number (MV_EJERCICIOS.Periodo) holding the month, or "".
QString Periodo_Fecha(const QString& periodo);

// The period headers of a definition's months ("MM/YYYY" texts, empty ones ending
// the list) moved one year ahead and continued up to the end month. Raises VbError
// 13 for a month that is not a period.
QStringList EncabezadosProyeccion(const QStringList& periodosDefinicion, const QString& periodoFin);
