#pragma once
// The utility library's listing window (the screens' "PLANILLA"): the rows of a
// query in a grid, in a window of their own that stays open beside the screen.
//
// The program has one connection, owned by the data-access object, which hands it
// over at start-up with SetConexionActiva; listings (and Controles::PrepararCampos)
// read through it. Without it, a connection text that is a connection string opens
// a connection of the listing's own for the call.
//
// Window "frmPlanilla", grid "grdPlanilla" (a QTableWidget with the columns' names as
// headers and one row per row read).
#include "platform/util/AjustesListados.h"

#include "platform/util/Variant.h"

#include <QList>
#include <QString>

class QDialog;

namespace ado {
class Connection;
}

namespace Listados {

// The program's connection (nullptr to forget it); the caller keeps ownership.
void SetConexionActiva(ado::Connection* conexion);
ado::Connection* ConexionActiva();

// Lists the rows of `origen`, a SELECT statement or a bare table name (every row and
// column of it). Called as (origen, title) or (origen, connection text, title): a
// second argument is a connection text when it has the form of one ("key=value;...";
// see EsTextoDeConexion)
// and a title otherwise. A failing query raises its error in the caller and shows no
// window. Returns the window (it deletes itself when closed).
QDialog* MostrarPlanilla(const QString& origen, const QString& conexionOTitulo = QString(),
                         const QString& titulo = QString());
// The same for a SELECT whose "?" placeholders take `valores`, in order.
QDialog* MostrarPlanilla(const QString& origen, const QList<Variant>& valores, const QString& conexionOTitulo,
                         const QString& titulo = QString());

// True for a text of the form "key=value;..." (a connection string: at least one
// "key=value" item and a ";").
bool EsTextoDeConexion(const QString& texto);

}  // namespace Listados
