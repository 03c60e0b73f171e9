/*
 * Runs a query and copies its rows into a grid window that stays open without blocking the caller.
 * MostrarPlanilla sorts its text arguments into connection and title, picks the connection, opens
 * a forward-only recordset and lets Ventana read it to the end. The window holds plain text
 * copies, so the recordset and a connection opened for the call can go before the user looks at
 * it. The shared state is the active connection, which has to be set before a listing can use it.
 */
#include "platform/ui/Listados.h"
#include "platform/util/EstadoPrograma.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
struct Estado {
  ado::Connection* activa = nullptr;
};
Estado& S() {
  static Estado estado;
  // Runs once, on the first call to S(); the lambda needs no capture because estado is static.
  static const bool unido = EstadoPrograma::Unir([] { estado = Estado{}; });
  (void)unido;
  return estado;
}

// A bare table name (bracketed or not, with an optional owner) is listed whole.
QString Consulta(const QString& origen) {
  const QString texto = origen.trimmed();
  // One or more dotted parts with no spaces outside brackets: "dbo.Clientes" matches and gets a
  // SELECT, while a statement such as "SELECT a FROM b" does not and is returned trimmed. The
  // Unicode option lets accented letters and ñ count as \w.
  static const QRegularExpression kNombre(
      QStringLiteral("^(\\[[^\\]]+\\]|[\\w$#-]+)(\\.(\\[[^\\]]+\\]|[\\w$#-]+))*$"),
      QRegularExpression::UseUnicodePropertiesOption);
  if (!kNombre.match(texto).hasMatch()) return texto;
  QString nombre = texto;
  // A hyphen in a name needs brackets in SQL ("MA_VELM-GRUPO").
  if (!nombre.contains(QLatin1Char('[')) && nombre.contains(QLatin1Char('-'))) {
    nombre = QLatin1Char('[') + nombre + QLatin1Char(']');
  }
  return QStringLiteral("SELECT * FROM ") + nombre;
}

QDialog* Ventana(ado::Recordset& rs, const QString& titulo) {
  auto* ventana = new QDialog(QApplication::activeWindow());
  ventana->setObjectName(QStringLiteral("frmPlanilla"));
  ventana->setAttribute(Qt::WA_DeleteOnClose);
  ventana->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Planilla") : titulo);
  ventana->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ventana->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(ventana);
  auto* grilla = new QTableWidget(ventana);
  grilla->setObjectName(QStringLiteral("grdPlanilla"));
  grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  grilla->setAlternatingRowColors(true);

  // Taken once before the loop; Item(c).Value() is then read again after each MoveNext for the
  // current row.
  ado::Fields campos = rs.Fields();
  QStringList titulos;
  for (int c = 0; c < campos.Count(); ++c) titulos << campos.Item(c).Name();
  grilla->setColumnCount(titulos.size());
  grilla->setHorizontalHeaderLabels(titulos);
  int fila = 0;
  while (!rs.Eof()) {
    // The row has to exist before setItem can place a cell in it.
    grilla->insertRow(fila);
    for (int c = 0; c < campos.Count(); ++c) {
      const Variant v = campos.Item(c).Value();
      auto* item = new QTableWidgetItem(v.IsNull() ? QString() : v.ToString());
      // Numbers line up on the right; a null value becomes an empty cell.
      if (v.IsNumber() && v.Type() != VarType::Boolean) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      grilla->setItem(fila, c, item);
    }
    ++fila;
    rs.MoveNext();
  }
  // Measured after the rows are in, so the widths suit the data as well as the headers.
  grilla->resizeColumnsToContents();
  layout->addWidget(grilla);

  auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, ventana);
  botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
  botones->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdCerrar"));
  // The Close button has the reject role, so its click arrives as rejected; close() then triggers
  // WA_DeleteOnClose.
  QObject::connect(botones, &QDialogButtonBox::rejected, ventana, &QDialog::close);
  layout->addWidget(botones);
  ventana->resize(720, 480);
  return ventana;
}
}  // namespace

namespace Listados {

// Only the pointer is kept, so it must be replaced or set to nullptr before that connection is
// destroyed.
void SetConexionActiva(ado::Connection* conexion) { S().activa = conexion; }
ado::Connection* ConexionActiva() { return S().activa; }

bool EsTextoDeConexion(const QString& texto) {
  // The text must begin with a key=value item and contain a ";": "DSN=ventas;" passes, "Saldo=0"
  // lacks the ";" and "Altas; bajas" lacks the "=".
  static const QRegularExpression kPar(QStringLiteral("^\\s*[A-Za-z@][\\w @.]*\\s*=[^;]*(;|$)"));
  return kPar.match(texto).hasMatch() && texto.contains(QLatin1Char(';'));
}

QDialog* MostrarPlanilla(const QString& origen, const QString& conexionOTitulo, const QString& titulo) {
  return MostrarPlanilla(origen, {}, conexionOTitulo, titulo);
}

QDialog* MostrarPlanilla(const QString& origen, const QList<Variant>& valores, const QString& conexionOTitulo,
                         const QString& titulo) {
  QString textoConexion;
  QString tituloVentana = titulo;
  if (EsTextoDeConexion(conexionOTitulo)) {
    textoConexion = conexionOTitulo;
  } else if (tituloVentana.isEmpty()) {
    // A second argument that is no connection text serves as title only when `titulo` is empty;
    // otherwise it is dropped.
    tituloVentana = conexionOTitulo;
  }
  if (textoConexion.isEmpty()) textoConexion = Conexion();

  // Declared before rs so that it is destroyed after it. It is opened only when there is no active
  // connection, which wins even over a connection text given by the caller.
  ado::Connection propia;
  ado::Recordset rs;
  ado::Connection* conexion = S().activa;
  if (!conexion) {
    if (textoConexion.isEmpty()) {
      throw VbError(ado::err::InvalidConnection,
                    QStringLiteral("No hay una conexión abierta para la planilla."));
    }
    propia.Open(textoConexion);
    conexion = &propia;
  }
  if (valores.isEmpty())
    rs.Open(Consulta(origen), conexion, ado::adOpenForwardOnly, ado::adLockReadOnly);
  else
    rs.Open(Consulta(origen), conexion, valores, ado::adOpenForwardOnly, ado::adLockReadOnly);
  // An Open that throws leaves before this point, so no window has been created.
  QDialog* ventana = Ventana(rs, tituloVentana);
  rs.Close();
  ventana->show();
  return ventana;
}

}  // namespace Listados
